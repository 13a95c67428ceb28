/*
 * Ties three menu names to their dialogs. Each action builds its dialog on the stack over the
 * active window and shows it modally, so it is destroyed when ShowModal returns and every opening
 * starts fresh.
 */
#include "core/globals.h"
#include "core/ui/menuactions.h"
#include "core/ui/modal.h"
#include "servicing/calc/ui/LoanCalcfrm.h"
#include "servicing/calc/ui/LoanSettlementfrm.h"
#include "servicing/calc/ui/SIProcessfrm.h"
#include <QApplication>

void RegisterServicingCalcMenuActions()
{
    RegisterMenuAction(QStringLiteral("LoanCalcMnu"), [] {
        LoanCalcfrm f(QApplication::activeWindow());
        ShowModal(f);
    });
    RegisterMenuAction(QStringLiteral("DirecDebitMnu"), [] {
        SIProcessfrm f(QApplication::activeWindow());
        ShowModal(f);
    });
    // The entry itself stays hidden in the main window.
    RegisterMenuAction(QStringLiteral("LoanSettleMnu"), [] {
        LoanSettlementfrm f(QApplication::activeWindow());
        ShowModal(f);
    });
}
