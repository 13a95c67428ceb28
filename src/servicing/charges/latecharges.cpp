/*
 * Reads late-charge rows of ChargeMast and the payments keyed in after their due date, and moves
 * charges between standing and reversed. The readers turn query rows into structs, some with typed
 * values for further work and some with text ready to show, and let DbError escape.
 * SaveLateChargeReversal is the one writer: it shifts the amount between ChargeAmt and OrgAmt, has
 * the loan's collector total recomputed before the commit, and reports a DbError in its result
 * instead of throwing it.
 */
#include "servicing/charges/latecharges.h"
#include "servicing/charges/chargedocs.h"
#include "core/db.h"
#include "core/format.h"
#include "core/prompts.h"
#include <QSet>

namespace {
QString day(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

QList<LateChargeLine> lines(const Recordset& rs)
{
    QList<LateChargeLine> out;
    for (int i = 0; i < rs.rowCount(); ++i) {
        LateChargeLine l;
        l.ChargeID = rs.text(i, QStringLiteral("ChargeID"));
        l.LoanID = rs.text(i, QStringLiteral("LoanID"));
        // A null date becomes an invalid QDate, which the charge grid shows as an empty cell.
        l.TrxDate = rs.date(i, QStringLiteral("TrxDate")).value_or(QDate());
        l.DueDate = rs.date(i, QStringLiteral("DueDate")).value_or(QDate());
        l.ChargeAmt = rs.money(i, QStringLiteral("ChargeAmt"));
        l.OrgAmt = rs.money(i, QStringLiteral("OrgAmt"));
        out << l;
    }
    return out;
}
const QString kLineSelect = QStringLiteral("SELECT ChargeID, LoanID, TrxDate, DueDate, ChargeAmt, OrgAmt FROM ChargeMast "
                                           "WHERE LoanID = ? AND PType = 'Batch'");
}

QList<LateEntryPayment> ListLateEntryPayments(const QDate& from, const QDate& to)
{
    QList<LateEntryPayment> out;
    if (!from.isValid() || !to.isValid()) return out;
    // The upper bound is the start of the day after to, so times within the last day count: with
    // to = 2024-03-31 a payment created on the 31st at 17:45 passes DateCreated < 2024-04-01. The
    // inner joins drop a payment that has no customer or loan row.
    const Recordset rs = OpenQuery(
        QStringLiteral("SELECT p.PayID, p.LoanID, c.CustName, l.OldLoanCode, l.Memo5, p.PayDate, p.DateCreated, p.LastDueDate, "
                       "p.PayAmt, p.IntAmt, p.DiscAmt FROM PaymentMast p INNER JOIN CustMast c ON c.CustID = p.CustID "
                       "INNER JOIN LoanMast l ON l.LoanID = p.LoanID "
                       "WHERE p.DateCreated >= ? AND p.DateCreated < ? AND p.DateCreated > p.LastDueDate "
                       "ORDER BY p.PayDate, p.LoanID"),
        {day(from), day(to.addDays(1))});
    for (int i = 0; i < rs.rowCount(); ++i) {
        LateEntryPayment p;
        p.PayID = rs.text(i, QStringLiteral("PayID"));
        p.LoanID = rs.text(i, QStringLiteral("LoanID"));
        p.CustName = rs.text(i, QStringLiteral("CustName"));
        // LotNo needs both parts and stays empty if either is null; "A12" and "7" give "A12 (7)".
        if (!rs.isNull(i, QStringLiteral("OldLoanCode")) && !rs.isNull(i, QStringLiteral("Memo5")))
            p.LotNo = rs.text(i, QStringLiteral("OldLoanCode")) + QStringLiteral(" (") + rs.text(i, QStringLiteral("Memo5")) + QLatin1Char(')');
        p.PayDate = FormatDate(rs.value(i, QStringLiteral("PayDate")));
        p.ServerDate = FormatDate(rs.value(i, QStringLiteral("DateCreated")));
        p.DueDate = FormatDate(rs.value(i, QStringLiteral("LastDueDate")));
        // Principal plus interest less discount: 500.00 + 20.00 - 5.00 shows as 515.00.
        p.Amount = (rs.money(i, QStringLiteral("PayAmt")) + rs.money(i, QStringLiteral("IntAmt")) - rs.money(i, QStringLiteral("DiscAmt")))
                       .toDisplay();
        out << p;
    }
    return out;
}

QList<LateChargeLine> PeriodLateCharges(const QString& loanId, const QDate& from, const QDate& to)
{
    // The dates are not tested here; the form passes only dates that ParseDate accepted. ChargeID
    // settles the order of charges on the same day.
    return lines(OpenQuery(kLineSelect + QStringLiteral(" AND TrxDate >= ? AND TrxDate < ? ORDER BY TrxDate, ChargeID"),
                           {loanId, day(from), day(to.addDays(1))}));
}

QList<LateChargeLine> LoanLateCharges(const QString& loanId)
{
    return lines(OpenQuery(kLineSelect + QStringLiteral(" ORDER BY TrxDate, ChargeID"), {loanId}));
}

LateChargeReversalSave SaveLateChargeReversal(const QList<LateChargeReversalMark>& marks)
{
    LateChargeReversalSave out;
    BusyCursor busy;
    try {
        // Tried again whole when another workstation's save of one of the loans stood in the way.
        RetryTransaction([&] {
            // The lambda may run more than once while out lives outside it, so each attempt must
            // count from 0.
            out.changed = 0;
            Transaction tx;
            // The loans' rows first, in code order as every writer of several loans takes them
            // (a charge's loan never changes), then the charges.
            QStringList loans;
            for (const LateChargeReversalMark& m : marks) {
                // An ID that is unknown or not a 'Batch' row gives no loan to lock, and its update
                // below matches nothing.
                const QString loan = QueryValue(QStringLiteral("SELECT LoanID FROM ChargeMast WHERE ChargeID = ? AND PType = 'Batch'"), {m.ChargeID});
                if (!loan.isEmpty() && !loans.contains(loan)) loans << loan;
            }
            // Without one common order, two saves that hold loans L1 and L2 in opposite order
            // could wait for each other.
            loans.sort();
            for (const QString& l : loans) LockLoanRow(l);
            for (const LateChargeReversalMark& m : marks) {
                // A standing 12.50 with OrgAmt 0 becomes 0 with OrgAmt 12.50, and the restore
                // turns it back. The receiving column is assigned first, so the amount survives
                // even where a database evaluates the assignments from left to right. The amount
                // tests make a repeated mark harmless: a second reversal finds ChargeAmt 0 and
                // cannot overwrite OrgAmt with it.
                const int n = m.reverse
                    ? Exec(QStringLiteral("UPDATE ChargeMast SET OrgAmt = ChargeAmt, ChargeAmt = 0 "
                                          "WHERE ChargeID = ? AND PType = 'Batch' AND ChargeAmt > 0"),
                           {m.ChargeID})
                    : Exec(QStringLiteral("UPDATE ChargeMast SET ChargeAmt = OrgAmt, OrgAmt = 0 "
                                          "WHERE ChargeID = ? AND PType = 'Batch' AND COALESCE(ChargeAmt, 0) = 0 AND OrgAmt > 0"),
                           {m.ChargeID});
                if (n > 0) out.changed += n;
            }
            // This must follow the updates, as the total is summed from the rows just changed.
            for (const QString& l : loans) RecomputeCollectorTotal(l);
            tx.commit();
            out.ok = true;
        });
    } catch (const DbError& e) {
        out.ok = false;
        out.error = ShownFailure(e.text(), BusyMessage(QStringLiteral("The late charges")));
        // A failed attempt may already have counted rows, none of which were committed.
        out.changed = 0;
    }
    return out;
}

QDate LateChargeMonthFirst(const QString& month)
{
    return QDate::fromString(month + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
}

QDate LateChargeMonthLast(const QString& month)
{
    const QDate f = LateChargeMonthFirst(month);
    // Stepping back from the next month's first day gives the right length: 2024-02 goes to
    // 2024-03-01, then 2024-02-29.
    return f.isValid() ? f.addMonths(1).addDays(-1) : QDate();
}

QList<MonthLateCharge> MonthLateCharges(const QString& loanId, const QString& month)
{
    QList<MonthLateCharge> out;
    const QDate first = LateChargeMonthFirst(month), last = LateChargeMonthLast(month);
    // The last day is valid whenever the first is, so one test covers both.
    if (!first.isValid()) return out;
    const Recordset rs = OpenQuery(QStringLiteral("SELECT ChargeID, TrxDate, ChargeAmt, ChargeDesc, PType, DueDate FROM ChargeMast "
                                                  "WHERE LoanID = ? AND PType = 'Batch' AND TrxDate >= ? AND TrxDate < ? "
                                                  "ORDER BY TrxDate, ChargeID"),
                                   {loanId, day(first), day(last.addDays(1))});
    for (int i = 0; i < rs.rowCount(); ++i)
        out << MonthLateCharge{rs.text(i, QStringLiteral("ChargeID")), FormatDate(rs.value(i, QStringLiteral("TrxDate"))),
                               FormatMoney(rs.value(i, QStringLiteral("ChargeAmt"))), FormatDate(rs.value(i, QStringLiteral("DueDate"))),
                               rs.text(i, QStringLiteral("ChargeDesc")), rs.text(i, QStringLiteral("PType"))};
    return out;
}

QList<BatchListLine> BatchListLines(const QStringList& chargeIds)
{
    QList<BatchListLine> out;
    // One query per ID keeps the caller's order, and an ID given twice is listed twice.
    for (const QString& id : chargeIds) {
        const Recordset rs = OpenQuery(
            QStringLiteral("SELECT ChargeID, LoanID, TrxDate, DueDate, ChargeAmt FROM ChargeMast WHERE ChargeID = ?"), {id});
        if (rs.rowCount() == 0) continue;
        out << BatchListLine{rs.text(0, QStringLiteral("ChargeID")), rs.text(0, QStringLiteral("LoanID")),
                             FormatDate(rs.value(0, QStringLiteral("TrxDate"))), FormatDate(rs.value(0, QStringLiteral("DueDate"))),
                             FormatMoney(rs.value(0, QStringLiteral("ChargeAmt")))};
    }
    return out;
}
