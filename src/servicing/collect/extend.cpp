/*
 * Moves a loan's outstanding repayments by one interval, later or earlier, and keeps the interest
 * in step with the new dates. planShift works out the new dates and the refusals without writing,
 * and interestChanges replays the loan in memory to find which rows would charge differently.
 * ExtendInterestChanges runs the two as a preview for the confirmation; ShiftSchedule runs them
 * again under the loan's lock and then writes dates, next due date and, where needed, the rebuilt
 * amounts in one transaction. The caller passes in the rows, in the SchID order of
 * ReadExtendSchedule.
 */
#include "servicing/collect/extend.h"
#include "core/datecheck.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/format.h"
#include "core/globals.h"
#include "payments/paymentrebuild.h"
#include "schedule/rebuild_db.h"
#include "schedule/schedule.h"
#include <QCoreApplication>
#include <QHash>
#include <QMap>

ExtendLoanFind ReadExtendLoan(const QString& loanId, ExtendLoanInfo& out)
{
    const Recordset rs = OpenQuery(QStringLiteral(
        "SELECT l.CompCode, l.LoanTerm, l.LoanTypeID, c.CustName FROM LoanMast l "
        "INNER JOIN CustMast c ON c.CustID = l.CustID WHERE l.LoanID = ?"), {loanId});
    if (rs.isEmpty()) return ExtendLoanFind::NotFound;
    out.LoanID = loanId;
    out.CompCode = rs.text(0, QStringLiteral("CompCode"));
    out.CustName = rs.text(0, QStringLiteral("CustName"));
    out.LoanTerm = rs.text(0, QStringLiteral("LoanTerm"));
    out.LoanTypeID = rs.text(0, QStringLiteral("LoanTypeID"));
    // The details are filled in before this test, so the caller has the loan's company and
    // customer for OtherCompany too.
    if (out.CompCode != CurrentCompCode) return ExtendLoanFind::OtherCompany;
    return ExtendLoanFind::Found;
}

QVector<ExtendScheduleRow> ReadExtendSchedule(const QString& loanId)
{
    QVector<ExtendScheduleRow> out;
    if (loanId.isEmpty()) return out;
    const Recordset rs = OpenQuery(QStringLiteral(
        "SELECT SchID, DueDate, PayableAmt, Payment FROM SchMast WHERE LoanID = ? ORDER BY SchID"), {loanId});
    for (int r = 0; r < rs.rowCount(); ++r) {
        ExtendScheduleRow row;
        row.SchID = int(rs.integer(r, QStringLiteral("SchID")));
        row.DueDate = rs.date(r, QStringLiteral("DueDate")).value_or(QDate());
        row.PayableAmt = rs.money(r, QStringLiteral("PayableAmt"));
        row.Payment = rs.money(r, QStringLiteral("Payment"));
        // Balance stays unset when either amount is null, and planShift then leaves the row where
        // it is.
        if (!rs.isNull(r, QStringLiteral("PayableAmt")) && !rs.isNull(r, QStringLiteral("Payment")))
            row.Balance = row.PayableAmt - row.Payment;
        out << row;
    }
    return out;
}

std::optional<QDate> ShiftedDueDate(const QString& intervalWord, const QDate& due, bool backward)
{
    QDate out;
    if (!due.isValid() || !AddLoanInterval(intervalWord, due, out, backward)) return std::nullopt;
    return out;
}

namespace {
using Moves = QVector<QPair<int, QDate>>;

// The new dates of the rows that move; a refusal leaves none and says why. Throws DbError.
Moves planShift(const QString& loanId, const QString& intervalWord, const QVector<ExtendScheduleRow>& rows, bool backward,
                QString& refusal)
{
    const Recordset loan = OpenQuery(QStringLiteral("SELECT TrxDate FROM LoanMast WHERE LoanID = ?"), {loanId});
    const QDate loanDate = loan.isEmpty() ? QDate() : loan.date(0, QStringLiteral("TrxDate")).value_or(QDate());
    QDate lastKept; // latest date of the rows passed so far that stay
    Moves moves;
    for (const ExtendScheduleRow& r : rows) {
        // Only a missing or zero balance keeps a row in place. An overpaid row moves as well:
        // 100.00 payable with 120.00 paid leaves -20.00, which is not zero.
        if (!r.Balance || r.Balance->isZero()) {
            // The latest date is kept rather than the last one seen, because the rows come in
            // SchID order and their due dates need not rise with it.
            if (r.DueDate.isValid() && (!lastKept.isValid() || r.DueDate > lastKept)) lastKept = r.DueDate;
            continue;
        }
        const auto to = ShiftedDueDate(intervalWord, r.DueDate, backward);
        // Nullopt also comes from a row without a valid due date. In ShiftSchedule the throw
        // leaves the transaction uncommitted and ends up in the outcome's error.
        if (!to) throw DbError(QStringLiteral("Invalid repayment interval \"%1\"").arg(intervalWord));
        if (!IsTypedDateInRange(*to)) {
            refusal = QStringLiteral("Schedule ") + QString::number(r.SchID)
                + (backward ? QStringLiteral(" cannot cut short to ") : QStringLiteral(" cannot extend to "))
                + to->toString(QStringLiteral("dd-MM-yyyy"))
                + (backward ? QStringLiteral(", before ") + FormatDate(FirstTypedDate())
                            : QStringLiteral(", after ") + FormatDate(LastTypedDate()));
            return {};
        }
        // A loan without a stored date skips this rule; the check against the rows that stay still
        // applies.
        if (backward && loanDate.isValid() && *to <= loanDate) {
            refusal = QStringLiteral("Schedule ") + QString::number(r.SchID) + QStringLiteral(" cannot cut short to ")
                + FormatDate(*to) + QStringLiteral(", not after loan date ") + FormatDate(loanDate);
            return {};
        }
        // Equal dates are refused too. With a paid row on 05-03-2024, an unpaid one on 05-04-2024
        // cut short by a month lands on 05-03-2024 and stops the whole move. Only rows listed
        // before this one count.
        if (backward && lastKept.isValid() && *to <= lastKept) {
            refusal = QStringLiteral("Schedule ") + QString::number(r.SchID) + QStringLiteral(" cannot cut short to ")
                + FormatDate(*to) + QStringLiteral(", not after paid schedule dated ") + FormatDate(lastKept);
            return {};
        }
        // The moves keep the order of the rows passed in; ShiftSchedule takes the first of them as
        // the next due date.
        moves << qMakePair(r.SchID, *to);
    }
    return moves;
}

// The loan replayed with its stored dates and with the moved ones, compared row by row.
QVector<ExtendInterestChange> interestChanges(const QString& loanId, const Moves& moves)
{
    QVector<ExtendInterestChange> out;
    if (moves.isEmpty()) return out;
    const auto rows = ReadLoanRebuildRows(loanId, Conn2());
    if (!rows) return out;
    // Works on a copy, since the unmoved input is still needed for the replay it is compared with.
    LoanRebuildInput moved = rows->input;
    QHash<int, QDate> to;
    for (const auto& m : moves) to.insert(m.first, m.second);
    for (RebuildSchRow& r : moved.schedule)
        if (const auto it = to.constFind(r.SchID); it != to.constEnd()) r.DueDate = *it;
    // Both sides are replayed instead of comparing with the stored amounts, so a stored interest
    // that already differs from its replay is not reported as an effect of the move.
    const LoanRebuildResult before = ReplayLoan(rows->input), after = ReplayLoan(moved);
    QMap<int, Money> was;
    for (const RebuildSchRow& r : before.schedule) was.insert(r.SchID, r.InterestAmt);
    // The ordered map gives the changes in SchID order, whatever order the replay returns.
    QMap<int, Money> now;
    for (const RebuildSchRow& r : after.schedule) now.insert(r.SchID, r.InterestAmt);
    for (auto it = now.cbegin(); it != now.cend(); ++it)
        if (was.value(it.key()) != it.value()) out.push_back({it.key(), was.value(it.key()), it.value()});
    return out;
}
}

QVector<ExtendInterestChange> ExtendInterestChanges(const QString& loanId, const QString& intervalWord,
                                                    const QVector<ExtendScheduleRow>& rows, bool backward)
{
    QString refusal;
    // The refusal text is dropped here: a refused plan has no moves and so no changes.
    // ShiftSchedule plans again and reports it.
    return interestChanges(loanId, planShift(loanId, intervalWord, rows, backward, refusal));
}

QString ExtendInterestChangeText(const QVector<ExtendInterestChange>& changes)
{
    QStringList lines{QCoreApplication::translate("Extend", "Interest changes with the new due dates:")};
    const int shown = 8;
    for (int i = 0; i < changes.size() && i < shown; ++i) {
        const ExtendInterestChange& c = changes.at(i);
        lines << QCoreApplication::translate("Extend", "Schedule %1: %2 to %3")
                     .arg(QString::number(c.SchID), c.before.toDisplay(), c.after.toDisplay());
    }
    // With 11 changes, 8 are listed and the last line counts the other 3.
    if (changes.size() > shown)
        lines << QCoreApplication::translate("Extend", "and %1 more schedule(s)").arg(changes.size() - shown);
    return lines.join(QLatin1Char('\n'));
}

ShiftOutcome ShiftSchedule(const QString& loanId, const QString& intervalWord,
                           const QVector<ExtendScheduleRow>& rows, bool backward)
{
    ShiftOutcome o;
    try {
        // Tried again whole when another workstation's save of the loan stood in the way.
        RetryTransaction([&] {
            // Each try starts from an empty outcome, so that no refusal or interest list of a
            // rolled-back try remains.
            o = ShiftOutcome();
            Transaction t;
            // Locked before planShift and interestChanges read, so that the plan rests on the loan
            // as it stands when the updates are made.
            LockPaymentLoan(loanId);
            const Moves moves = planShift(loanId, intervalWord, rows, backward, o.refusal);
            // Leaves without a commit; no update has been made at this point.
            if (!o.refusal.isEmpty()) return;
            o.interest = interestChanges(loanId, moves);
            // A change of interest rebuilds the customer's totals too: its row is taken next.
            const QString custId = o.interest.isEmpty()
                ? QString()
                : QueryValue(QStringLiteral("SELECT CustID FROM LoanMast WHERE LoanID = ?"), {loanId});
            if (!custId.isEmpty()) LockCustomerRow(custId);
            for (int i = 0; i < moves.size(); ++i) {
                Exec(QStringLiteral("UPDATE SchMast SET DueDate = ? WHERE LoanID = ? AND SchID = ?"),
                     {moves.at(i).second, loanId, moves.at(i).first});
                // Only the first move sets the loan's own dates, as it belongs to the first
                // outstanding row in the list.
                if (i == 0)
                    Exec(QStringLiteral("UPDATE LoanMast SET NextDueDate = ?, NextCall = ? WHERE LoanID = ?"),
                         {moves.at(i).second, moves.at(i).second, loanId});
            }
            if (!o.interest.isEmpty()) {
                // The rebuild comes after the date updates and before the commit, so new dates and
                // new amounts are stored together or not at all.
                RebuildPaymentLoan(loanId);
                RebuildPaymentCustomer(custId);
            }
            t.commit();
            o.ok = true;
            o.moved = int(moves.size());
            // With nothing outstanding the outcome is still ok, with moved 0 and nextDue invalid.
            if (!moves.isEmpty()) o.nextDue = moves.first().second;
        });
    } catch (const DbError& e) {
        // Clears what the failed try had filled in, leaving the error alone.
        o = ShiftOutcome();
        o.error = ShownFailure(e.text(), LoanBusyMessage(loanId));
    }
    return o;
}
