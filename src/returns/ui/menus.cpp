/*
 * Ties three menu names to the dialogs they open, and has RegisterReturnPreparations add its own
 * entries first.
 */
#include "core/globals.h"
#include "core/ui/menuactions.h"
#include "core/ui/modal.h"
#include "returns/lampiran.h"
#include "returns/ui/LampiranB1.h"
#include "returns/ui/NPLExportfrm.h"
#include "returns/ui/NPLLoanFrm.h"
#include <QApplication>

void RegisterReturnsMenuActions()
{
    RegisterReturnPreparations();
    // The dialog lives on the handler's stack, so each call starts with a new one, destroyed after
    // ShowModal returns. ActionTitle is set before the dialog is constructed.
    RegisterMenuAction(QStringLiteral("LampiranB1Mnu"), [] {
        ActionTitle = QStringLiteral("Lampiran B1 Process");
        LampiranB1 f(QApplication::activeWindow());
        ShowModal(f);
    });
    RegisterMenuAction(QStringLiteral("NPLLoanMnu"), [] {
        NPLLoanFrm f(QApplication::activeWindow());
        ShowModal(f);
    });
    RegisterMenuAction(QStringLiteral("DataExportMnu"), [] {
        ActionTitle = QStringLiteral("Data Export");
        NPLExportfrm f(QApplication::activeWindow());
        ShowModal(f);
    });
}
