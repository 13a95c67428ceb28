#include "core/globals.h"
#include "core/ui/menuactions.h"
#include "core/ui/modal.h"
#include "identity/ui/ReadMyKadfrm.h"
#include "identity/ui/frmNIC.h"

void RegisterIdentityMenuActions()
{
    InstallMyKadWaitScreen();
    // The identity-number inquiry: from its menu, and by its name for the screens that open it.
    const auto inquiry = [] {
        frmNIC frm;
        ShowModal(frm);
    };
    RegisterMenuAction(QStringLiteral("CheckICMnu"), inquiry);
    RegisterMenuAction(QStringLiteral("frmNIC"), inquiry);
}
