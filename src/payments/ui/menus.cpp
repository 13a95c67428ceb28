/*
 * Opens the payment screen from named actions; three of them hand over a mode through shared
 * globals, and showPaymentScreen reads nothing itself.
 */
#include "core/globals.h"
#include "core/ui/menuactions.h"
#include "core/ui/modal.h"
#include "payments/ui/PaymentFrm.h"

namespace {
void showPaymentScreen()
{
    PaymentFrm frm;
    ShowModal(frm);
}

void openPaymentScreen(const QString& mode)
{
    HandOverText = mode;
    // Loan, payment and quote texts from an earlier hand-over must be gone before the screen is
    // shown.
    HandOverLoanID.clear();
    HandOverPayID.clear();
    SettlementQuoteTexts.clear();
    showPaymentScreen();
    // Waits for ShowModal to return.
    HandOverText.clear();
}
}

void RegisterPaymentMenuActions()
{
    RegisterMenuAction(QStringLiteral("NewPaymentMnu"), [] { openPaymentScreen(PaymentMode::New); });
    RegisterMenuAction(QStringLiteral("EditPaymentMnu"), [] { openPaymentScreen(PaymentMode::Edit); });
    RegisterMenuAction(QStringLiteral("DelPaymentMnu"), [] { openPaymentScreen(PaymentMode::Delete); });
    // Callers set the mode and the loan, payment or settlement quote themselves and clear them afterwards.
    RegisterMenuAction(QStringLiteral("PaymentFrm"), [] { showPaymentScreen(); });
}
