#pragma once
// The payment save command's rules: its checks in their order with their messages, the
// defaults it puts into empty boxes, the AML/CFT cash threshold, the postings to the
// accounting package of a saved payment and its day-log line.
#include "core/money.h"
#include "payments/entry/paymententry.h"
#include <QString>
#include <functional>

struct PaymentSaveCheckInput {
    QString mode;
    PaymentFieldTexts boxes;     // the screen's boxes by control name; the defaults are filled in
    int dragLoan = 0;            // 0 "HP", 1 "Term Loan"
    Money allowance;             // the stored instalment part of the loaded payment (0 for a new one)
    QString userId;
    bool userAllowDisc = false;
    bool userAllowEdit = false;
    bool editAuthorised = false; // a co-signature already given for this payment
    // The AML/CFT cash threshold applies while the setting and the company's switch are on and
    // the AML/CFT tab is shown.
    bool amlaChecked = false;
    bool amlaWarningOnly = false;
    Money amlaPaymentLimit;
};

struct PaymentSaveHooks {
    // The co-signature window: true when a Manager or Admin signed.
    std::function<bool()> coSign;
    // The Sunday and holiday question asked again: false stops the save (the question was its message).
    std::function<bool()> payDateAllowed;
};

struct PaymentSaveCheckResult {
    enum Step {
        Passed, NoLoan, NoAmount, NotDrawnDown, NoDiscountRight, NoEditRight, OverBalance, OverCeiling, NotTally,
        NoDate, PayDateRefused, NoPayment, SourceOfFundsNeeded, BadAmount, Failed
    } step = Passed;
    QString message;             // empty: no box (NoAmount, PayDateRefused)
    bool captionTitle = false;   // titled with the window caption, else with the mode
    bool amlaBox = false;        // the AML/CFT alert box (exclamation, "AML/CFT Alert")
    QString focus;               // the box that takes the focus
    int tab = -1;                // the tab brought forward
    QString amlaWarning;         // Passed: the alert shown before the confirmation (warning-only company)
    bool editAuthorised = false; // after the checks: a co-signature covers this payment
    bool ok() const { return step == Passed; }
};

// Runs the checks in their order, filling the defaults into in.boxes as it goes (they stay
// when a later check refuses); after the defaults, outside "Delete Payment", a part of the
// payment below 0 is refused with its box's message. The ceiling of a Term Loan reads the
// database.
PaymentSaveCheckResult CheckPaymentSave(PaymentSaveCheckInput& in, const PaymentSaveHooks& hooks);

// The alert of the AML/CFT cash threshold; "" when the cash total (PayAmt + IntAmt +
// CollectorAmt + ChargeAmt - DiscAmt) is not above the limit.
QString PaymentAmlaAlertText(const Money& total, const Money& limit, bool warningOnly);

// The day-log line's text: mode + " - Collection ID " + payId + " Saved" (" Deleted").
QString PaymentSaveLogText(const QString& mode, const QString& payId, bool deleted);

// The postings of a committed payment while the LinkAcc setting is "1": the payment, then
// its discount's credit note (a new payment only with a discount above 0, an edit always),
// in one transaction on the accounting connection, so that a refused credit note takes the
// payment's posting back with it. A failure shows "Alert !!" ... " not linked" titled with the
// caption and gives false; the saved payment stands.
struct PaymentPostingLink {
    QString payId, payDate, custId, custName, bank, chqNo;
    QString payAmt, intAmt, collectorAmt, chargeAmt, discAmt;
    bool newPayment = true;
};
bool PostPaymentAccounts(const PaymentPostingLink& p, const QString& caption);
