#include "backoffice/ui/CashBookFrm.h"
#include "backoffice/ui/FrmBuyGold.h"
#include "backoffice/ui/FrmSellGold.h"
#include "backoffice/ui/PersonalEpxFrm.h"
#include "backoffice/ui/Supplierfrm.h"
#include "backoffice/ui/SuppTransfrm.h"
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
    RegisterMenuAction(QStringLiteral("PersonalExpMnu"), [] {
        ActionTitle = QStringLiteral("Expenses");
        PersonalEpxFrm f;
        ShowModal(f);
    });
    RegisterMenuAction(QStringLiteral("SellGoldMnu"), [] {
        ActionTitle = QStringLiteral("Sell Gold");
        FrmSellGold f;
        ShowModal(f);
    });
    RegisterMenuAction(QStringLiteral("SuppMnu"), [] {
        Supplierfrm f;
        ShowModal(f);
    });
    RegisterMenuAction(QStringLiteral("SuppTransMnu"), [] {
        ActionTitle = QStringLiteral("Supplier Transactions");
        SuppTransfrm f;
        ShowModal(f);
    });
    // The buy screen of the customer screen's gold grid: HandOverLoanID / HandOverCustID are
    // set by the opener; DataChanged tells it to reload.
    RegisterMenuAction(QStringLiteral("FrmBuyGold"), [] {
        ActionTitle = QStringLiteral("Buy Gold");
        FrmBuyGold f;
        ShowModal(f);
    });
}
