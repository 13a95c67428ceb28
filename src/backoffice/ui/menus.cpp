#include "backoffice/ui/CashBookFrm.h"
#include "core/globals.h"
#include "core/ui/menuactions.h"
#include "core/ui/modal.h"

// The menu items of the back office screens.
void RegisterBackOfficeMenuActions()
{
    RegisterMenuAction(QStringLiteral("CashBookMnu"), [] {
        ActionTitle = QStringLiteral("Cash Book");
        CashBookFrm f;
        ShowModal(f);
    });
}
