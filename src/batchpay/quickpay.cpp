/*
 * Turns the amounts typed for one due row into a complete set of payment fields and stores them as
 * a new cash payment. The loan, the schedule row to pay and the next due date are read first; a
 * failure there ends the call before anything is written. SavePaymentRecord then stores the
 * payment, and only after it succeeds is the accounting posting made, from the values the writer
 * returned. QuickPayRepayment is plain arithmetic on display texts and fills two of the fields.
 */
#include "batchpay/quickpay.h"
#include "acclink/callers.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/format.h"
#include "core/money.h"
#include "core/settings.h"
#include "payments/paymentsave.h"

namespace {
// Empty or unreadable text counts as 0 and raises no error.
Money amountOf(const QString& text) { return Money::parse(text.trimmed()).value_or(Money()); }
QString dmy(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : QString(); }
}

void QuickPayRepayment(const QString& payment, const QString& interest, const QString& lateCharge,
                       const QString& withdrawal, QString& repaymentAmt, QString& bankinReturn)
{
    // The test is on the text, not on its value: a withdrawal of "0.00" is still computed with,
    // and gives a negative return.
    if (withdrawal.trimmed().isEmpty()) {
        repaymentAmt = bankinReturn = Money().toDisplay();
        return;
    }
    // Payment 500.00, interest 20.00 and late charge 10.00 make 530.00; a withdrawal of 600.00
    // then returns 70.00. A withdrawal smaller than the sum gives a negative return.
    const Money rep = amountOf(payment) + amountOf(interest) + amountOf(lateCharge);
    repaymentAmt = rep.toDisplay();
    bankinReturn = (amountOf(withdrawal) - rep).toDisplay();
}

QuickPayOutcome PostQuickPayment(const QuickPayInput& in)
{
    QuickPayOutcome out;
    // Declared outside the try block because the save and the accounting posting further down
    // still need the fields and the customer's name.
    PaymentFields f;
    QString custName;
    try {
        const Recordset loan = OpenQuery(QStringLiteral("SELECT l.CustID, l.CompCode, l.LoanBal, l.LoanTypeID, l.DragLoan, c.CustName "
                                                        "FROM LoanMast l LEFT JOIN CustMast c ON c.CustID = l.CustID WHERE l.LoanID = ?"),
                                         {in.loanId});
        if (loan.isEmpty()) {
            out.message = QStringLiteral("Loan record not found");
            return out;
        }
        custName = loan.text(0, "CustName");
        // The loan's oldest unpaid row, else its last: the clicked row gives the amounts only.
        Recordset sch = OpenQuery(QStringLiteral("SELECT SchID, DueDate FROM SchMast "
                                                 "WHERE LoanID = ? AND PayableAmt - Payment > 0 ORDER BY DueDate, SchID"),
                                  {in.loanId});
        // With nothing unpaid, the highest SchID is taken. A loan with no schedule at all goes on
        // with SchID 0 and empty due dates.
        if (sch.isEmpty())
            sch = OpenQuery(QStringLiteral("SELECT SchID, DueDate FROM SchMast WHERE LoanID = ? ORDER BY SchID DESC"), {in.loanId});
        const int schId = sch.isEmpty() ? 0 : int(sch.integer(0, "SchID"));
        const QDate lastDue = sch.isEmpty() ? QDate() : sch.date(0, "DueDate").value_or(QDate());
        // Starts as the current due date and stays so when no later one can be found, for instance
        // on the last schedule row.
        QDate nextDue = lastDue;
        // For these loans the next due date is one interval of the loan type after the current
        // one. Otherwise it is read from the schedule row with the next SchID.
        if (loan.integer(0, "DragLoan") > 0) {
            QDate stepped;
            // The stepped date is taken over only when the call reports success, so a loan type it
            // cannot step keeps the current due date.
            if (lastDue.isValid() && AddLoanInterval(loan.text(0, "LoanTypeID"), lastDue, stepped, false)) nextDue = stepped;
        } else {
            const Recordset n =
                OpenQuery(QStringLiteral("SELECT DueDate FROM SchMast WHERE LoanID = ? AND SchID = ?"), {in.loanId, schId + 1});
            if (!n.isEmpty() && n.date(0, "DueDate")) nextDue = *n.date(0, "DueDate");
        }
        // The instalment is applied to the schedule; the interest (Flexi interest) and the
        // late charge are taken as themselves, never as instalment.
        const Money instalment = amountOf(in.payment);
        // Neither amount lowers the new balance below: with a balance of 5,000.00, a payment of
        // 500.00, interest of 20.00 and a late charge of 10.00, NewLoanBal is 4,500.0000.
        const Money interest = amountOf(in.interest), lateCharge = amountOf(in.lateCharge);
        const Money loanBal = loan.money(0, "LoanBal");
        QString repayment, bankin;
        QuickPayRepayment(in.payment, in.interest, in.lateCharge, in.withdrawal, repayment, bankin);
        // The amounts go in as plain text with four decimals, while RepaymentAmt and BankinReturn
        // keep the display form QuickPayRepayment gave them. PayDate is the server's date, so the
        // workstation's clock has no part in it.
        f = {{"LoanID", in.loanId},
             {"CustID", loan.text(0, "CustID")},
             {"SchID", QString::number(schId)},
             {"PayDate", dmy(ServerToday())},
             {"CollectInfoID", QStringLiteral("CASH")},
             {"PayAmt", instalment.toPlain(4)},
             {"InstalAmt", instalment.toPlain(4)},
             {"IntAmt", lateCharge.toPlain(4)},
             {"IntChargeAmt", lateCharge.toPlain(4)},
             {"DragInt", interest.toPlain(4)},
             {"CollectorAmt", interest.toPlain(4)},
             {"Bank", in.bank.isNull() ? QString::fromLatin1("", 0) : in.bank},
             {"ChqNo", QString::fromLatin1("", 0)},
             {"SalesmanID", QStringLiteral("NIL")},
             {"LastDueDate", dmy(lastDue)},
             {"NextDueDate", dmy(nextDue)},
             {"PaymentStatus", QStringLiteral("ACTIVE")},
             {"PayableAmt", loanBal.toPlain(4)},
             {"OldLoanBal", loanBal.toPlain(4)},
             {"NewLoanBal", (loanBal - instalment).toPlain(4)},
             {"CompCode", loan.text(0, "CompCode")},
             {"WithdrawAmt", amountOf(in.withdrawal).toPlain(4)},
             {"RepaymentAmt", repayment},
             {"BankinReturn", bankin},
             {"LampiranStatus", QString::fromLatin1("", 0)}};
        for (const char* c : {"Memo1", "Memo2", "Memo3"}) f[QString::fromLatin1(c)] = QString::fromLatin1("", 0);
    } catch (const DbError& e) {
        out.message = QStringLiteral("an error occur during quick payment") + QLatin1Char('\n') + e.text();
        return out;
    }
    // Everything up to here has only read. The save stands outside the try block above and reports
    // failure through its outcome.
    PaymentSaveInput save;
    save.fields = f;
    save.newPayment = true;
    save.mode = QStringLiteral("Payment Due");
    save.amla = Sys.AMLA;
    const PaymentSaveOutcome saved = SavePaymentRecord(save);
    if (!saved.ok) {
        // The writer's message goes first; its error text is shown when there is no message.
        out.message = saved.message.isEmpty() ? saved.error : saved.message;
        return out;
    }
    // The payment is stored from this point on, so the outcome is already a success, and what
    // happens in the accounting posting does not change it.
    out.ok = true;
    out.payId = saved.payId;
    // Filled from what the writer reports as posted rather than from the typed texts, so the
    // accounts get the same date, bank and amounts as the payment. The customer's name is the
    // exception and comes from the loan read above.
    PaymentLink link;
    link.payID = saved.payId;
    link.payDate = dmy(saved.posting.payDate);
    link.custID = saved.posting.custId;
    link.custName = custName;
    link.bank = saved.posting.bank;
    link.payAmt = saved.posting.payAmt.toPlain(2);
    link.intAmt = saved.posting.intAmt.toPlain(2);
    link.collectorAmt = saved.posting.collectorAmt.toPlain(2);
    link.chargeAmt = saved.posting.chargeAmt.toPlain(2);
    link.discAmt = saved.posting.discAmt.toPlain(2);
    PostSavedPayment(link, in.caption);
    return out;
}
