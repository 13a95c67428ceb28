/*
 * Connects the e-invoicing screens to the program's menu when the registration function runs. The
 * handlers run later, and those that open a screen build it on the stack under the window active
 * at that moment, so each dialog lives for one ShowModal call.
 */
#include "einvoice/ui/menus.h"
#include "core/prompts.h"
#include "core/schema.h"
#include "core/ui/menuactions.h"
#include "core/ui/modal.h"
#include "einvoice/transfer.h"
#include "einvoice/ui/ECustMast.h"
#include "einvoice/ui/EInvFrm.h"
#include "einvoice/ui/SelfBillFrm.h"
#include "lookup/ui/CompCodeFrm.h"
#include <QApplication>

void RegisterEInvoiceMenuActions()
{
    InstallEInvoiceHooks();
    OpenECustMastScreen = [] {
        ECustMast f(QApplication::activeWindow());
        ShowModal(f);
    };
    RegisterMenuAction(QStringLiteral("UpdateEInvSettingMnu"), [] {
        QWidget* main = QApplication::activeWindow();
        // activeWindow is null when the program has no active window; the title is then empty.
        const QString title = main ? main->windowTitle() : QString();
        if (MsgBox(QStringLiteral("Confirm to Update eInvoicing Setting ?"), MsgYesNo | MsgExclamation, title) != MsgResYes)
            return;
        // A false result shows no message from this handler.
        if (TransferEInvSettingParts(EInvPartAll))
            MsgBox(QStringLiteral("eInvoicing Setting updated"), MsgInformation, title);
    });
    RegisterMenuAction(QStringLiteral("EInvMenu"), [] {
        EInvFrm f(QApplication::activeWindow());
        ShowModal(f);
    });
    RegisterMenuAction(QStringLiteral("SelfBillMnu"), [] {
        SelfBillFrm f(QApplication::activeWindow());
        ShowModal(f);
    });
}
