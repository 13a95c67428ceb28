#pragma once
// The Payment Due list's quick payment: one cash payment for the clicked row's loan,
// saved through the payment writer like a payment typed on the payment screen.
#include <QString>

struct QuickPayInput {
    QString loanId;
    QString payment;         // display texts "#,##0.00"; empty counts as 0
    QString interest;
    QString lateCharge;
    QString withdrawal;      // empty: no withdrawal
    QString bank;            // the list's bank filter
    QString caption;         // title of the accounting warning
};

struct QuickPayOutcome {
    bool ok = false;
    QString payId;
    QString message;         // the failure to show
};

// Repayment = Payment + Interest + Late Charge, and the bank-in return = Withdrawal less it,
// both 0 without a withdrawal ("#,##0.00").
void QuickPayRepayment(const QString& payment, const QString& interest, const QString& lateCharge,
                       const QString& withdrawal, QString& repaymentAmt, QString& bankinReturn);

// PostQuickPayment: on the loan's oldest unpaid schedule row (its last row when none is
// unpaid), whichever row of the list was clicked. The Payment in PayAmt and InstalAmt, so the
// rebuild applies it to the schedule; the Interest in DragInt and CollectorAmt (Flexi
// interest, not applied to the schedule); the late charge in IntAmt and IntChargeAmt; the
// loan's balance before the payment in PayableAmt. The payment's receipt number, rebuilds and
// audit row by the writer, then the accounting posting. A missing loan is refused with "Loan
// record not found".
QuickPayOutcome PostQuickPayment(const QuickPayInput& in);
