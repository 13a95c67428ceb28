/*
 * Registers the loan screen's menu actions, which pass the mode to the screen through global
 * hand-over values and run it as a modal form that lives for one showing.
 */
#include "loans/record/ui/menus.h"
#include "core/globals.h"
#include "core/ui/menuactions.h"
#include "core/ui/modal.h"
#include "loans/record/ui/NewLoanFrm.h"

namespace {
void showLoanScreen()
{
    NewLoanFrm frm;
    ShowModal(frm);
}

void openLoanScreen(const QString& mode)
{
    // The mode must be set and leftover codes cleared before the form is built, so it starts
    // without an earlier loan or customer.
    HandOverText = mode;
    HandOverLoanID.clear();
    HandOverCustID.clear();
    showLoanScreen();
    HandOverText.clear();
}
}

void RegisterLoanMenuActions()
{
    RegisterMenuAction(QStringLiteral("NewLoanMnu"), [] { openLoanScreen(QStringLiteral("New Loan")); });
    RegisterMenuAction(QStringLiteral("EditLoanMnu"), [] { openLoanScreen(QStringLiteral("Edit Loan")); });
    RegisterMenuAction(QStringLiteral("CloseLoan"), [] { openLoanScreen(QStringLiteral("Close Loan")); });
    RegisterMenuAction(QStringLiteral("OpenLoan"), [] { openLoanScreen(QStringLiteral("Open Loan")); });
    RegisterMenuAction(QStringLiteral("DeleteLoanMnu"), [] { openLoanScreen(QStringLiteral("Delete Loan")); });
    // Callers set the mode and the loan or customer themselves and clear them afterwards.
    RegisterMenuAction(QStringLiteral("NewLoanFrm"), [] { showLoanScreen(); });
}
