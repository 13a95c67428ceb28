/*
 * Checks a payment before it is saved or deleted, and posts a saved one over the accounting
 * connection. CheckPaymentSave works on the box texts of its input: a failing check returns at
 * once, so the first one decides the message. Amounts are read through one object that remembers
 * the first unreadable box, and defaults go into the same texts that later checks read. Questions
 * to the user go through the hooks. PostPaymentAccounts is a separate step that belongs after the
 * save has been committed.
 */
#include "payments/savecmd/savecheck.h"
#include "acclink/callers.h"
#include "acclink/postings.h"
#include "core/checks.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/format.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "core/settings.h"
#include "payments/paymentsave.h"
#include <QCoreApplication>

namespace {
QString S(const char* s) { return QString::fromUtf8(s); }

using Result = PaymentSaveCheckResult;

Result refusal(Result::Step step, const QString& message, bool captionTitle = false, const QString& focus = QString())
{
    Result r;
    r.step = step;
    r.message = message;
    r.captionTitle = captionTitle;
    r.focus = focus;
    return r;
}

// The amounts the checks compare: an empty box counts as 0; a box that holds no number
// stops the save on that box.
struct Amounts {
    // A reference, so an amount read after the defaults are filled in sees the new text.
    const PaymentFieldTexts& boxes;
    QString bad;
    Money operator()(const char* name)
    {
        const QString t = boxes.value(S(name)).trimmed();
        if (t.isEmpty()) return Money();
        if (const auto m = PaymentAmountOf(t)) return *m;
        // Only the first unreadable box is kept, and it is never cleared. The call still returns
        // 0, so bad has to be tested before a refusal or a pass rests on the amount.
        if (bad.isEmpty()) bad = S(name);
        return Money();
    }
};

void fillDefault(PaymentFieldTexts& b, const char* name, const QString& value)
{
    // A box of blanks counts as empty and is replaced; a typed "0" stays.
    if (b.value(S(name)).trimmed().isEmpty()) b[S(name)] = value;
}
}

QString PaymentAmlaAlertText(const Money& total, const Money& limit, bool warningOnly)
{
    // The limit itself is still allowed: with a limit of 1000.00, a total of 1000.00 gives no
    // alert and 1000.01 gives one.
    if (total <= limit) return QString();
    return S("AML/CFT Alert!") + QLatin1Char('\n') + S("Payment Amount RM") + total.toDisplay() +
           S(" more than BNM Cash Threshold Amount RM") + limit.toDisplay() + QLatin1Char('\n') +
           (warningOnly ? S("Please fill CDD Form Manually") : S("Please fill in the Source of Fund Explaination"));
}

PaymentSaveCheckResult CheckPaymentSave(PaymentSaveCheckInput& in, const PaymentSaveHooks& hooks)
{
    PaymentFieldTexts& b = in.boxes;
    const QString& mode = in.mode;
    auto text = [&](const char* n) { return b.value(S(n)).trimmed(); };
    Amounts amount{b, {}};
    auto badAmount = [&]() { return refusal(Result::BadAmount, InvalidAmountText(), false, amount.bad); };

    if (text("LoanID").isEmpty()) return refusal(Result::NoLoan, S("Loan ID required"), true);
    if (text("PayAmt").isEmpty()) return refusal(Result::NoAmount, QString());
    const Money pay = amount("PayAmt");
    const Money payOut = amount("PayOutAmt");
    const Money disc = amount("DiscAmt");
    if (!amount.bad.isEmpty()) return badAmount();
    // An empty PayOutAmt reads as 0 and is refused like a typed 0. A PayAmt of 0 goes past this
    // check, since other amounts may still make up the payment.
    if (pay > Money() && payOut.isZero())
        return refusal(Result::NotDrawnDown, S("Loan not fully drawdown cannot make payment"), true);
    if (disc > Money() && !in.userAllowDisc)
        return refusal(Result::NoDiscountRight,
                       QCoreApplication::translate("Payment", "User %1 are not allow to save discount payment").arg(in.userId));
    if (mode == PaymentMode::Edit && !in.userAllowEdit && !in.editAuthorised) {
        // Without a coSign hook the edit is refused, whereas a missing payDateAllowed hook below
        // just skips its question. The signature is noted in the input, so it outlasts a refusal
        // by a later check.
        if (!hooks.coSign || !hooks.coSign())
            return refusal(Result::NoEditRight,
                           QCoreApplication::translate("Payment", "User %1 Level not allow to edit or delete payment record")
                               .arg(in.userId));
        in.editAuthorised = true;
    }

    fillDefault(b, "Bank", S("CASH"));
    // An unreadable NewLoanBal counts as 0 here and picks the second text, but amount.bad
    // remembers it and the next test of bad stops the save.
    if (text("LampiranStatus").isEmpty())
        b[S("LampiranStatus")] = amount("NewLoanBal") > Money() ? S("PINJAMAN SEMASA") : S("PINJAMAN SELESAI");
    for (const char* n : {"IntAmt", "DiscAmt", "IntChargeAmt", "CollectorAmt", "SalesmanComm", "ChargeAmt", "MPayment", "PayableAmt"})
        fillDefault(b, n, S("0"));
    fillDefault(b, "SalesmanID", S("NIL"));
    fillDefault(b, "TopUpAmt", S("0.00"));
    fillDefault(b, "TopAmt", S("0.00"));
    fillDefault(b, "TopTerm", S("0"));

    // No part of a payment is negative (the save refuses it too).
    if (mode != PaymentMode::Delete)
        if (const auto n = NegativePaymentPart(b)) return refusal(Result::BadAmount, n->message, false, n->field);

    if (mode != PaymentMode::Delete) {
        const Money oldBal = amount("OldLoanBal");
        if (!amount.bad.isEmpty()) return badAmount();
        // With a balance of 500 and a payment of 600, dragLoan 0 is refused at once. A Term Loan
        // goes on to CheckPaymentCeiling, which takes the allowance into account and hands back
        // the ceiling text for the message.
        if (pay > oldBal) {
            if (in.dragLoan == 0)
                return refusal(Result::OverBalance, QCoreApplication::translate("Payment", "Payment amount cannot more than loan balance amount"),
                               false, S("PayAmt"));
            QString ceiling;
            if (!CheckPaymentCeiling(text("LoanID"), pay, in.allowance, ceiling))
                return refusal(Result::OverCeiling, S("Total payment cannot more than ") + ceiling, false, S("PayAmt"));
        }
    }
    const Money instal = amount("InstalAmt");
    const Money extra = amount("PayExtra");
    if (!amount.bad.isEmpty()) return badAmount();
    // Only a sum above the payment is refused: for a PayAmt of 100, parts of 60 and 50 stop here,
    // while 60 and 40 pass.
    if (instal + extra > pay)
        return refusal(Result::NotTally, QCoreApplication::translate("Payment", "Instalment & Extra not tally with Payment Amount"),
                       true);
    // The date has to parse before the hook asks about it, so the Sunday or holiday question never
    // comes up for an empty or unreadable date.
    if (!ParseDate(text("PayDate"))) return refusal(Result::NoDate, QCoreApplication::translate("Payment", "Date is required"));
    // A Sunday or holiday that the user did not confirm when the date was entered stops here.
    if (hooks.payDateAllowed && !hooks.payDateAllowed()) return refusal(Result::PayDateRefused, QString(), false, S("PayDate"));
    fillDefault(b, "CollectInfoID", S("CASH"));

    const Money intAmt = amount("IntAmt"), collector = amount("CollectorAmt"), charge = amount("ChargeAmt"), top = amount("TopAmt");
    if (!amount.bad.isEmpty()) return badAmount();
    // One amount other than 0 is enough to pass, for example a ChargeAmt of 10 with PayAmt 0. The
    // discount is not in the list, so a discount alone is no payment.
    if (intAmt.isZero() && collector.isZero() && pay.isZero() && charge.isZero() && instal.isZero() && extra.isZero() && top.isZero())
        return refusal(Result::NoPayment, QCoreApplication::translate("Payment", "No payment"));

    Result ok;
    ok.editAuthorised = in.editAuthorised;
    if (in.amlaChecked && mode != PaymentMode::Delete) {
        // With PayAmt 1000, IntAmt 50, CollectorAmt 20, ChargeAmt 10 and DiscAmt 30 the total
        // compared with the limit is 1050.
        const QString alert = PaymentAmlaAlertText(pay + intAmt + collector + charge - disc, in.amlaPaymentLimit, in.amlaWarningOnly);
        if (!alert.isEmpty()) {
            if (in.amlaWarningOnly) {
                // A warning-only company still passes: the alert travels in the result, and the
                // caller shows it before going on.
                ok.amlaWarning = alert;
            } else if (text("AMLACode").isEmpty()) {
                Result r = refusal(Result::SourceOfFundsNeeded, alert, false, S("AMLACode"));
                r.amlaBox = true;
                r.tab = 3;
                r.editAuthorised = in.editAuthorised;
                return r;
            }
        }
    }
    return ok;
}

QString PaymentSaveLogText(const QString& mode, const QString& payId, bool deleted)
{
    return mode + S(" - Collection ID ") + payId + (deleted ? S(" Deleted") : S(" Saved"));
}

bool PostPaymentAccounts(const PaymentPostingLink& p, const QString& caption)
{
    // With the link off there is nothing to post, which counts as success and shows no message.
    if (Sys.LinkAcc != QLatin1String("1")) return true;
    const PaymentLink link{p.payId, p.payDate, p.custId, p.custName, p.bank, p.chqNo,
                           p.payAmt, p.intAmt, p.collectorAmt, p.chargeAmt, p.discAmt, p.newPayment};
    bool ok = false;
    {
        BusyCursor busy;
        QString err;
        if (BeginTrans(ConnName::Accounting, &err)) {
            ok = PostARPayment(PaymentValues(link));
            if (ok) {
                // A discount that is no amount is posted too, so that the posting refuses it.
                const auto disc = PostingAmount(p.discAmt);
                // A new payment without a discount skips the credit note and keeps the result of
                // the payment posting. An edit sends it even at 0.
                if (!p.newPayment || !disc || *disc > Money()) ok = PostARCreditNote(PaymentDiscountValues(link));
            }
            // ok takes the result of the commit, so a failed commit is reported as not linked too.
            // A refusal of either posting ends in the rollback.
            if (ok) ok = CommitTrans(ConnName::Accounting, &err);
            else RollbackTrans(ConnName::Accounting);
        } else {
            // When the transaction cannot start, this box gives the reason, and since ok is still
            // false the "not linked" alert follows it.
            MsgBox(S("an error occur on linkage to accounting system") + QLatin1Char('\n') + err, MsgCritical, S("Debtor Payment"));
        }
    }
    if (!ok)
        MsgBox(S("Alert !!") + QLatin1Char('\n') + S("Payment ID ") + p.payId + S(" from ") + p.custName + S(" not linked"),
               MsgOkOnly | MsgExclamation, caption);
    return ok;
}
