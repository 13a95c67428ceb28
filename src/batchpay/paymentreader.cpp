/*
 * Builds the grid of due rows by pairing two lists that are read separately: the schedule rows
 * still due and the loan's planned payments without a PayID. LoadDueRows walks the schedule rows
 * grouped by loan, fetches the planned payments once when a new loan starts, and hands them out
 * one after another. The SeqNo that goes along ties the grid row to its planned payment. Pay dates
 * are moved off Sundays and holidays last, when the setting asks for it.
 */
#include "batchpay/paymentreader.h"
#include "core/access.h"
#include "core/checks.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/format.h"
#include "core/lists.h"
#include "core/settings.h"

namespace {
QString dmy(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : QString(); }
}

QVector<BatchPayPlanned> UnpostedPlannedPayments(const QString& loanId, const QDate& payUntil)
{
    // A null PayID counts as unposted just as an empty one does.
    QString sql = QStringLiteral("SELECT PayDate, PayAmt, SeqNo FROM PaymentList WHERE LoanID = ? AND COALESCE(PayID, '') = ''");
    QVariantList binds{loanId};
    if (Sys.PaymentReaderOldMethod) {
        if (!payUntil.isValid()) return {};
        // The whole calendar month of payUntil, including days after it: 20-02-2024 gives
        // 01-02-2024 to 29-02-2024. Without a valid date there is no month, hence the empty result
        // above.
        const QDate first(payUntil.year(), payUntil.month(), 1);
        sql += QStringLiteral(" AND DueDate >= ? AND DueDate <= ?");
        binds << first << first.addMonths(1).addDays(-1);
    }
    sql += QStringLiteral(" ORDER BY SeqNo");
    const Recordset rs = OpenQuery(sql, binds);
    QVector<BatchPayPlanned> out;
    out.reserve(rs.rowCount());
    for (int r = 0; r < rs.rowCount(); ++r)
        out.push_back({FormatDate(rs.value(r, "PayDate")), rs.money(r, "PayAmt"), rs.text(r, "SeqNo")});
    return out;
}

BatchPayPlanned FindPlannedPayment(const QString& loanId, const QDate& payUntil)
{
    const auto all = UnpostedPlannedPayments(loanId, payUntil);
    return all.isEmpty() ? BatchPayPlanned{} : all.first();
}

// Text that does not parse comes back unchanged, and a parsed date is written out again as
// dd-MM-yyyy. Sunday 05-05-2024 becomes 06-05-2024, or 07-05-2024 if that Monday is a holiday.
// When the limit of 366 steps is reached, the date arrived at is returned as it is.
QString MovePayDatePastHolidays(const QString& payDate)
{
    if (payDate.trimmed().isEmpty()) return payDate;
    auto d = ParseDate(payDate);
    if (!d) return payDate;
    // A year of holidays in a row would be a broken calendar; stop there.
    for (int i = 0; i < 366 && CheckPaymentHoliday(dmy(*d), false, false); ++i) *d = d->addDays(1);
    return dmy(*d);
}

QVector<BatchPayDueRow> LoadDueRows(const QString& compCode, const QDate& payUntil, bool readAll)
{
    QVector<BatchPayDueRow> out;
    if (!payUntil.isValid()) return out;
    // The customer is joined with LEFT JOIN, so a due row stays in the list with an empty name
    // when its customer is not found.
    QString sql = QStringLiteral(
        "SELECT l.LoanID, l.CompCode, l.TrxDate, l.LoanAmt, l.LoanBal, l.LoanTerm, l.FirstPayment, c.CustName, "
        "s.SchID, s.DueDate, s.PayableAmt - s.Payment AS Outstanding "
        "FROM SchMast s INNER JOIN LoanMast l ON l.LoanID = s.LoanID LEFT JOIN CustMast c ON c.CustID = s.CustID "
        "WHERE l.LoanGroupID = ? AND s.DueDate <= ? AND l.LoanBal > 0");
    QVariantList binds{kBatchPayRunningGroup, payUntil};
    if (!compCode.isEmpty()) {
        sql += QStringLiteral(" AND l.CompCode = ?");
        binds << compCode;
    } else {
        const SqlCondition scope = UserSeesCompanyCondition(QStringLiteral("l.CompCode"));
        if (!scope.isEmpty()) {
            sql += QStringLiteral(" AND ") + scope.sql;
            binds += scope.binds;
        }
    }
    // With the setting off, schedule rows that are already paid in full are listed too, as long as
    // the loan has a balance.
    if (Sys.PayToDate) sql += QStringLiteral(" AND s.PayableAmt - s.Payment > 0");
    // The order carries the loop below: a loan's rows must be adjacent for the change of loan to
    // be seen, and the earliest due row must come first because Read keeps just that one.
    sql += QStringLiteral(" ORDER BY l.CompCode, l.LoanID, s.DueDate");
    const Recordset rs = OpenQuery(sql, binds);

    QString lastLoan;
    QVector<BatchPayPlanned> planned;
    int offered = 0;
    for (int r = 0; r < rs.rowCount(); ++r) {
        const QString loan = rs.text(r, "LoanID");
        // The first row is tested by position, since lastLoan starts empty and could equal an
        // empty loan ID.
        const bool newLoan = r == 0 || loan != lastLoan;
        if (!readAll && !newLoan) continue;
        if (newLoan) {
            // Read once per loan, with the counter set back in the same step; a counter left over
            // from the previous loan would skip this loan's first planned payments.
            planned = UnpostedPlannedPayments(loan, payUntil);
            offered = 0;
            lastLoan = loan;
        }
        BatchPayDueRow row;
        // Counted over the query result, skipped rows included: when the first loan has three due
        // rows, Read numbers its row 1 and the next loan's row 4.
        row.no = r + 1;
        row.loanId = loan;
        row.compCode = rs.text(r, "CompCode");
        row.loanDate = FormatDate(rs.value(r, "TrxDate"));
        row.custName = rs.text(r, "CustName");
        row.loanAmt = rs.money(r, "LoanAmt");
        row.repayment = rs.text(r, "LoanTerm") + QStringLiteral(" X ") + rs.money(r, "FirstPayment").toDisplay();
        row.loanBal = rs.money(r, "LoanBal");
        row.schId = int(rs.integer(r, "SchID"));
        row.dueDate = FormatDate(rs.value(r, "DueDate"));
        // With three due rows and two planned payments, the first two rows take them in SeqNo
        // order and the third gets amount 0 and no SeqNo. Handing one out twice would let two grid
        // rows claim the same planned payment.
        const BatchPayPlanned match = offered < planned.size() ? planned.at(offered++) : BatchPayPlanned{};
        // Read All replaces the date alone; amount and SeqNo still come from the planned payment.
        row.payDate = readAll ? row.dueDate : match.payDate;
        row.amount = match.amount;
        row.seqNo = match.seqNo;
        if (Sys.AutoChangePayDate) row.payDate = MovePayDatePastHolidays(row.payDate);
        out.push_back(row);
    }
    return out;
}

QStringList LoanGroupChoices()
{
    const Recordset rs = OpenQuery(QStringLiteral("SELECT LoanGroupID FROM LoanGroupMast ORDER BY LoanGroupID"));
    QStringList out;
    for (int r = 0; r < rs.rowCount(); ++r) out << rs.text(r, 0);
    return out;
}
