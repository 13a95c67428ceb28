/*
 * Posts a loan's early settlement, takes one back, and reads what the settlement screens show.
 * PostSettlement computes what the loan owes on the day, records it as one PaymentMast row flagged
 * settlement, with the part not received as discount, and marks the unpaid schedule rows paid.
 * DeleteSettlement starts from that stored row and reverses the amounts, so what one writes the
 * other must be able to undo. Both run in a retried transaction, lock the loan before the
 * customer, and rebuild both before the commit. A failure is thrown as DbError inside and returned
 * as text in the outcome.
 */
#include "servicing/calc/settlement.h"
#include "core/access.h"
#include "core/datecheck.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/logs.h"
#include "payments/paymentnumbers.h"
#include "payments/paymentrebuild.h"
#include "payments/paymentsave.h"
#include "servicing/charges/settlement.h"
#include "schedule/customertotals.h"
#include "schedule/rebuild.h"
#include <QVector>

namespace {
// An invalid date is bound as a NULL that still carries the date type.
QVariant dateOrNull(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate)); }

// The running number after the last "-" of a payment code; -1 when there is none.
qint64 payIdNumber(const QString& payId, const QString& loanId)
{
    // The code must begin with this loan's own ID and a dash, which lets the ID hold dashes
    // itself: for loan L-5, "L-5-12" gives 12. Anything but a number after that gives -1.
    if (!payId.startsWith(loanId + QLatin1Char('-'))) return -1;
    bool ok = false;
    const qint64 n = payId.mid(loanId.size() + 1).toLongLong(&ok);
    return ok ? n : -1;
}

// Turns a false result into an exception, so the callers' transaction is left before its commit
// and the postings made ahead of the rebuild are undone with it.
void rebuildBoth(const QString& loanId, const QString& custId)
{
    if (!RebuildLoan(loanId)) throw DbError(QStringLiteral("The loan %1 could not be rebuilt; nothing was saved").arg(loanId));
    if (!RebuildCustomer(custId))
        throw DbError(QStringLiteral("The customer %1 could not be rebuilt; nothing was saved").arg(custId));
}

// What the clerk sees of a failure: the busy message once the tries are spent; the day log
// keeps the driver's text.
QString shownFailure(const QString& error, const QString& loanId)
{
    const QString shown = ShownFailure(error, LoanBusyMessage(loanId));
    // Logged only when the clerk gets a different text, since the driver's wording would otherwise
    // be lost.
    if (shown != error) WriteDayLogLine(QStringLiteral("Settlement - error Rollback 0 - ") + error);
    return shown;
}

// A closed loan's balance is parked in CloseBal: no settlement is posted or taken back on it.
void refuseClosedLoan(const QString& loanId)
{
    // Called after the loan's row is locked, so the status read here is the one the rest of the
    // transaction works on.
    const QString status = QueryValue(QStringLiteral("SELECT LoanStatus FROM LoanMast WHERE LoanID = ?"), {loanId});
    if (IsClosedLoanStatus(status)) throw DbError(ClosedLoanPaymentText(status));
}
}

// A balance of 1,000.00 settled with 950.00 gives 50.00, and an equal amount gives zero; nullopt
// means the offer exceeds the balance, which PostSettlement refuses.
std::optional<Money> SettlementRebate(Money loanBal, Money settleAmount)
{
    if (settleAmount > loanBal) return std::nullopt;
    return loanBal - settleAmount;
}

// Reads the schedule as it stands, so it has to run before the rows are marked paid. It changes
// nothing itself and throws when the loan is missing.
SettlementSplit SettlementSplitOf(const QString& loanId, const QDate& payDate)
{
    SettlementSplit sp;
    const Recordset loan = OpenQuery(QStringLiteral("SELECT DragLoan, LoanBal FROM LoanMast WHERE LoanID = ?"), {loanId});
    if (loan.isEmpty()) throw DbError(QStringLiteral("Loan record %1 not found").arg(loanId));
    const Money bal = loan.money(0, "LoanBal").roundHalfAway(2);
    // Only "0" is a Personal Loan; any other stored text, a blank included, takes the Flexi path.
    sp.flexi = loan.text(0, "DragLoan").trimmed() != QLatin1String("0");
    if (!sp.flexi) {
        // A Personal Loan's balance is what its rows still ask.
        sp.instalAmt = sp.payAmt = bal;
        return sp;
    }
    // A Flexi Loan's balance is its capital: the rows due by the pay date (and a row already
    // part paid) are paid whole, the rest of the capital goes as extra principal, which
    // leaves the later rows nothing to carry.
    const Recordset rows = OpenQuery(QStringLiteral("SELECT DueDate, PayableAmt, Payment, CapitalAmt, CapitalPayment FROM SchMast "
                                                    "WHERE LoanID = ? ORDER BY DueDate, SchID"),
                                     {loanId});
    Money capital;
    for (int r = 0; r < rows.rowCount(); ++r) {
        const Money payable = rows.money(r, "PayableAmt").roundHalfAway(2), paid = rows.money(r, "Payment").roundHalfAway(2);
        if (paid >= payable) continue;
        const auto due = rows.date(r, "DueDate");
        // A row without a due date counts as due. A later row is skipped only while nothing has
        // been paid on it.
        if (due && *due > payDate && paid.isZero()) continue;
        sp.instalAmt += payable - paid;
        // Collects the unpaid capital of the chosen rows, so that the extra principal below does
        // not count it twice.
        capital += rows.money(r, "CapitalAmt").roundHalfAway(2) - rows.money(r, "CapitalPayment").roundHalfAway(2);
    }
    // With a balance of 1,000.00 and one due row of 340.02 holding 329.83 capital, the extra is
    // 670.17 and the total 1,010.19, the balance plus the interest due. The floor of zero covers
    // rows that carry more capital than the balance.
    sp.payExtra = Money::max(bal - capital, Money());
    sp.payAmt = sp.instalAmt + sp.payExtra;
    return sp;
}

// Checks the input, then does all reading and writing in one transaction: lock, compare with the
// screen, split, insert the payment, mark the rows, adjust the totals, rebuild, verify. The out
// fields mean a posted settlement only when ok is true.
SettlementOutcome PostSettlement(const SettlementPostInput& in)
{
    SettlementOutcome out;
    // A missing pay date, or one outside the typed-date range, is refused before anything is read.
    if (!in.PayDate.isValid()) {
        out.error = QStringLiteral("Date is require");
        return out;
    }
    if (!IsTypedDateInRange(in.PayDate)) {
        out.error = QStringLiteral("Invalid Date");
        return out;
    }
    // Only whether a rebate exists matters here; the amount stored as discount is worked out later
    // from the split, which for a Flexi Loan can include interest beyond the balance.
    if (!SettlementRebate(in.LoanBal, in.settleAmount)) {
        out.error = QStringLiteral("Payment Amount cannot more than Loan Balance");
        return out;
    }
    try {
        // Tried again whole when another workstation's save of the loan stood in the way.
        RetryTransaction([&] {
            // A retry runs the whole body again, so numbers drawn by the failed try must not
            // remain in the result.
            out = SettlementOutcome();
            Transaction tx(Conn2());
            // Taken before any figure is read, so the balance compared below cannot be changed by
            // another settlement before the commit. DeleteSettlement locks in the same order;
            // reversing it in one of them could make the two block each other.
            if (!LockPaymentLoan(in.LoanID)) throw DbError(QStringLiteral("Loan record %1 not found").arg(in.LoanID));
            refuseClosedLoan(in.LoanID);
            // Then its customer's, before the schedule rows.
            LockCustomerRow(in.CustID);
            // The balance the screen showed is the loan's still.
            const Money stored = Money::fromText(QueryValue(QStringLiteral("SELECT LoanBal FROM LoanMast WHERE LoanID = ?"),
                                                            {in.LoanID}))
                                     .value_or(Money())
                                     .roundHalfAway(2);
            // Compared at cents, as the screen shows it; a payment saved meanwhile makes the clerk
            // load the loan again.
            if (stored != in.LoanBal.roundHalfAway(2))
                throw DbError(QStringLiteral("Loan balance of %1 is now %2, load the loan again").arg(in.LoanID, stored.toDisplay()));
            const Recordset unpaid = OpenQuery(
                QStringLiteral("SELECT SchID FROM SchMast WHERE LoanID = ? AND PayableAmt <> Payment ORDER BY SchID"), {in.LoanID});
            if (unpaid.isEmpty()) throw DbError(QStringLiteral("Loan %1 has no unpaid schedule").arg(in.LoanID));
            // The lowest unpaid row becomes the payment's SchID. DeleteSettlement later walks the
            // rows from this number up, so it must stay the first row the settlement touches.
            const int schId = int(unpaid.integer(0, "SchID"));
            const SettlementSplit sp = SettlementSplitOf(in.LoanID, in.PayDate);
            // The row pays what the loan owes on the day; the rebate is what was not received.
            const Money rebate = sp.payAmt - in.settleAmount;
            // Drawn after the refusals above, so a settlement they turn away uses up no number.
            out.PayID = DrawPaymentId(in.LoanID);
            out.ReceiptNo = DrawReceiptNo(in.CompCode, in.PayDate);
            const QString bal = in.LoanBal.toSql(), zero = Money().toSql();
            // PayAmt holds the full amount owed, not the money received; the difference is
            // DiscAmt. The balance goes in as OldLoanBal with NewLoanBal zero, and the true
            // settlement flag is what DeleteSettlement and ReadSettlementPayment search by.
            Exec(QStringLiteral(
                     "INSERT INTO PaymentMast (PayID, LoanID, CustID, SchID, PayDate, CollectInfoID, PayAmt, IntAmt, ChargeAmt, "
                     "DiscAmt, Bank, ChqNo, SalesmanID, SalesmanComm, LastDueDate, NextDueDate, PaymentStatus, PayableAmt, "
                     "IntChargeAmt, DragInt, Memo1, Memo2, Memo3, OldLoanBal, NewLoanBal, CollectorAmt, DeletePayID, UserID, "
                     "settlement, CompCode, TopUpAmt, BankOpenBal, WithdrawAmt, RepaymentAmt, BankinReturn, BankCloseBal, "
                     "ReceiptNo, DateCreated, InstalAmt, PayExtra) "
                     "VALUES (?, ?, ?, ?, ?, 'CASH', ?, ?, ?, ?, '', '', 'NIL', ?, ?, ?, ?, ?, ?, ?, '', '', '', ?, ?, ?, '', ?, "
                     "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {out.PayID, in.LoanID, in.CustID, schId, in.PayDate, sp.payAmt.toSql(), in.IntAmt.toSql(), zero, rebate.toSql(),
                  zero, dateOrNull(QDate()), dateOrNull(in.NextDueDate), in.PaymentStatus, bal, in.IntAmt.toSql(), zero, bal,
                  zero, zero, CurrentUserID, true, in.CompCode, zero, zero, zero, zero, zero, zero, out.ReceiptNo,
                  ServerNow().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), sp.instalAmt.toSql(), sp.payExtra.toSql()});
            // Covers the unpaid rows not yet due as well, so nothing is left to collect on the
            // schedule.
            for (int r = 0; r < unpaid.rowCount(); ++r) {
                const QVariant id = unpaid.value(r, "SchID");
                // The interest amount goes on the first row; none leaves its columns as they are.
                if (r == 0 && !in.IntAmt.isZero())
                    Exec(QStringLiteral("UPDATE SchMast SET Payment = PayableAmt, IntChargeAmt = COALESCE(IntChargeAmt, 0) + ?, "
                                        "IntAmt = COALESCE(IntAmt, 0) + ? WHERE LoanID = ? AND SchID = ?"),
                         {in.IntAmt.toSql(), in.IntAmt.toSql(), in.LoanID, id});
                else
                    Exec(QStringLiteral("UPDATE SchMast SET Payment = PayableAmt WHERE LoanID = ? AND SchID = ?"), {in.LoanID, id});
            }
            // The balance is set to zero instead of reduced, because for a Flexi Loan the amount
            // paid also holds interest and differs from the balance. COALESCE keeps a NULL total
            // from swallowing the sum.
            Exec(QStringLiteral("UPDATE LoanMast SET TotPay = COALESCE(TotPay, 0) + ?, TotInt = COALESCE(TotInt, 0) + ?, "
                                "TotDiscAmt = COALESCE(TotDiscAmt, 0) + ?, LoanBal = 0, NextDueDate = ?, LastPaymentNo = ?, "
                                "LastPaymentDate = ? WHERE LoanID = ?"),
                 {sp.payAmt.toSql(), in.IntAmt.toSql(), rebate.toSql(), dateOrNull(in.NextDueDate), out.PayID, in.PayDate, in.LoanID});
            // Takes off the balance, not the amount paid, since the balance is what this loan
            // contributed to the customer's total.
            Exec(QStringLiteral("UPDATE CustMast SET TotLoanBal = COALESCE(TotLoanBal, 0) - ? WHERE CustID = ?"),
                 {in.LoanBal.toSql(), in.CustID});
            rebuildBoth(in.LoanID, in.CustID);
            // Asked after the rebuild and before the commit, so a message from it undoes the whole
            // posting.
            if (const auto why = SettlementShortfall(in.LoanID)) throw DbError(*why);
            tx.commit();
            out.PayAmt = sp.payAmt;
            out.DiscAmt = rebate;
        });
    } catch (const DbError& e) {
        out.error = shownFailure(e.text(), in.LoanID);
        // The number may have been drawn before the failure, and no payment row carries it after
        // the rollback.
        out.ReceiptNo.clear();
        return out;
    }
    out.ok = true;
    return out;
}

QVector<Money> SettlementDeleteWalk(Money paidAmount, const QVector<Money>& payments)
{
    QVector<Money> out(payments.size());
    Money remainder = paidAmount;
    for (int i = 0; i < payments.size(); ++i) {
        remainder -= payments[i];
        // Rows before the last keep the zero they were created with; they only use up part of the
        // amount.
        if (i + 1 < payments.size()) continue;
        // What the settlement's own row held before it; an over-subtraction gives 0.
        const Money before = -remainder;
        // Kept between zero and the row's present payment, so taking a settlement back cannot
        // raise what the row shows as paid.
        out[i] = Money::min(Money::max(before, Money()), payments[i]);
    }
    return out;
}

// Undoes PostSettlement from the stored payment, not from amounts the caller passes: it reads the
// row, deletes it, gives the number back where possible, restores the schedule payments, reverses
// the totals and rebuilds.
SettlementOutcome DeleteSettlement(const SettlementDeleteInput& in)
{
    SettlementOutcome out;
    out.PayID = in.PayID;
    try {
        // Tried again whole when another workstation's save of the loan stood in the way.
        RetryTransaction([&] {
            out = SettlementOutcome();
            out.PayID = in.PayID;
            Transaction tx(Conn2());
            // The loan's row first; the settlement is then read as stored, under the lock.
            LockPaymentLoan(in.LoanID);
            LockCustomerRow(in.CustID);
            refuseClosedLoan(in.LoanID);
            const Recordset pay = OpenQuery(QStringLiteral("SELECT LoanID, SchID, PayAmt, DiscAmt, IntAmt, NextDueDate FROM PaymentMast "
                                                           "WHERE PayID = ? AND settlement = ?"),
                                            {in.PayID, true});
            // The loan must match too, because the locks were taken on the loan the caller named.
            if (pay.isEmpty() || pay.text(0, "LoanID") != in.LoanID)
                throw DbError(QStringLiteral("Record not found or this is not Settlement Payment"));
            const int schId = int(pay.integer(0, "SchID"));
            // Read before the delete below, as these amounts drive each reversal that follows.
            const Money payAmt = pay.money(0, "PayAmt"), discAmt = pay.money(0, "DiscAmt"), intAmt = pay.money(0, "IntAmt");
            const QVariant nextDue = dateOrNull(pay.date(0, "NextDueDate").value_or(QDate()));
            Exec(QStringLiteral("DELETE FROM PaymentMast WHERE PayID = ?"), {in.PayID});
            // The counter steps back only onto the number just freed.
            const QString stored = QueryValue(QStringLiteral("SELECT LoanNo FROM NumberMast WHERE CustID = ?"), {in.LoanID});
            bool ok = false;
            const qint64 next = stored.trimmed().toLongLong(&ok);
            const qint64 deleted = payIdNumber(in.PayID, in.LoanID);
            // LoanNo holds the next number to give out. Deleting 12 while it stands at 13 sets it
            // back to 12; at 15 it stays, since stepping back would give out numbers already
            // drawn.
            if (ok && deleted > 0 && next - 1 == deleted)
                Exec(QStringLiteral("UPDATE NumberMast SET LoanNo = ? WHERE CustID = ?"), {QString::number(deleted), in.LoanID});
            // The descending order is what SettlementDeleteWalk relies on: it puts the
            // settlement's own row last. Rows below schId were not touched by the settlement and
            // are left out.
            const Recordset rows = OpenQuery(
                QStringLiteral("SELECT SchID, Payment FROM SchMast WHERE LoanID = ? AND SchID >= ? ORDER BY SchID DESC"),
                {in.LoanID, schId});
            if (rows.isEmpty()) throw DbError(QStringLiteral("Loan %1 has no schedule row %2").arg(in.LoanID).arg(schId));
            QVector<Money> paid;
            for (int r = 0; r < rows.rowCount(); ++r) paid << rows.money(r, "Payment");
            const QVector<Money> back = SettlementDeleteWalk(payAmt, paid);
            for (int r = 0; r < rows.rowCount(); ++r) {
                const bool own = r + 1 == rows.rowCount();
                // The interest comes off the same row PostSettlement added it to, the lowest SchID
                // it marked paid.
                if (own && !intAmt.isZero())
                    Exec(QStringLiteral("UPDATE SchMast SET Payment = ?, IntChargeAmt = COALESCE(IntChargeAmt, 0) - ?, "
                                        "IntAmt = COALESCE(IntAmt, 0) - ? WHERE LoanID = ? AND SchID = ?"),
                         {back[r].toSql(), intAmt.toSql(), intAmt.toSql(), in.LoanID, rows.value(r, "SchID")});
                else
                    Exec(QStringLiteral("UPDATE SchMast SET Payment = ? WHERE LoanID = ? AND SchID = ?"),
                         {back[r].toSql(), in.LoanID, rows.value(r, "SchID")});
            }
            // Adds and subtracts the stored amounts instead of setting values, then leaves the
            // final figures to the rebuild below.
            Exec(QStringLiteral("UPDATE LoanMast SET TotPay = COALESCE(TotPay, 0) - ?, TotInt = COALESCE(TotInt, 0) - ?, "
                                "TotDiscAmt = COALESCE(TotDiscAmt, 0) - ?, NextDueDate = ?, LoanBal = COALESCE(LoanBal, 0) + ? "
                                "WHERE LoanID = ?"),
                 {payAmt.toSql(), intAmt.toSql(), discAmt.toSql(), nextDue, payAmt.toSql(), in.LoanID});
            Exec(QStringLiteral("UPDATE CustMast SET TotLoanBal = COALESCE(TotLoanBal, 0) + ? WHERE CustID = ?"),
                 {payAmt.toSql(), in.CustID});
            rebuildBoth(in.LoanID, in.CustID);
            tx.commit();
        });
    } catch (const DbError& e) {
        out.error = shownFailure(e.text(), in.LoanID);
        return out;
    }
    out.ok = true;
    return out;
}

namespace {
// An empty result is returned as constructed. The row is filled in even when the company is not
// allowed, so callers must look at find before showing it.
SettlementRead settlementRead(const Recordset& rs, bool (*allowed)(const QString&))
{
    SettlementRead r;
    if (rs.isEmpty()) return r;
    r.row = rs;
    r.CompCode = rs.text(0, QStringLiteral("CompCode"));
    r.find = allowed(r.CompCode) ? SettlementFind::Found : SettlementFind::OtherCompany;
    return r;
}
}

// The inner join means a loan whose customer is missing reads as not found.
SettlementRead ReadSettlementLoan(const QString& loanId)
{
    return settlementRead(
        OpenQuery(QStringLiteral("SELECT l.LoanID, l.TrxDate, l.LoanAmt, l.NextDueDate, l.LoanTerm, l.LoanTypeID, l.TotPay, "
                                 "l.LoanBal, l.CompCode, c.CustID, c.CustName, c.CustNIC FROM LoanMast l "
                                 "INNER JOIN CustMast c ON c.CustID = l.CustID WHERE l.LoanID = ?"),
                  {loanId}),
        &UserMayAccessCompany);
}

// An ordinary payment's number finds nothing here, because the flag is part of the condition. The
// company check is a different one from the loan read's, and the customer is the payment's own,
// not the loan's.
SettlementRead ReadSettlementPayment(const QString& payId)
{
    return settlementRead(
        OpenQuery(QStringLiteral("SELECT p.PayID, p.PayDate, p.LoanID, p.CustID, p.PayAmt, p.DiscAmt, p.SchID, p.NextDueDate, "
                                 "p.IntAmt, p.CompCode, l.TrxDate, l.TotPay, l.LoanAmt, l.LoanTerm, l.LoanTypeID, c.CustName, "
                                 "c.CustNIC FROM PaymentMast p INNER JOIN LoanMast l ON l.LoanID = p.LoanID "
                                 "INNER JOIN CustMast c ON c.CustID = p.CustID WHERE p.PayID = ? AND p.settlement = ?"),
                  {payId, true}),
        &UserLoginCompanyAllows);
}

// Lists all of the loan's payments, not just settlements, and makes no company check itself.
Recordset ReadSettlementPaymentRows(const QString& loanId)
{
    return OpenQuery(QStringLiteral("SELECT PayID, SchID, PayDate, PayAmt, IntAmt, CollectorAmt, ChargeAmt, DiscAmt, NewLoanBal, "
                                    "PaymentStatus FROM PaymentMast WHERE LoanID = ? ORDER BY PayID"),
                     {loanId});
}
