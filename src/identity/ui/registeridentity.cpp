#include "core/globals.h"
#include "core/ui/menuactions.h"
#include "core/ui/modal.h"
#include "identity/ui/ReadMyKadfrm.h"
#include "identity/ui/frmNIC.h"

void RegisterIdentityMenuActions()
{
    InstallMyKadWaitScreen();
    RegisterMenuAction(QStringLiteral("CheckICMnu"), [] {
        frmNIC frm;
        ShowModal(frm);
    });
}
