/*
 * Reads the unpaid schedule rows of one company and works out what to propose for each. The query
 * brings back the loan's terms next to the row's balance, so the charges can then be computed
 * without the database: the caller hands a row's loan type, dates, rates and amounts to
 * ProposeDueCharges together with today's date. Neither step writes anything, and the result
 * depends on its arguments alone.
 */
#include "batchpay/paymentdue.h"
#include "core/dates.h"
#include "core/db.h"
#include <cmath>

QVector<PaymentDueRow> ListPaymentDueRows(const PaymentDueFilter& f)
{
    // Both joins are inner, so a schedule row whose loan or customer is gone is left out. A row
    // with nothing left to pay is dropped here by the balance test.
    QString sql = QStringLiteral(
        "SELECT s.LoanID, s.SchID, s.DueDate, s.PayableAmt - s.Payment AS Balance, c.CustName, c.OldCode, l.LoanTypeID, "
        "l.OfferDays, l.LateChargePerDay, l.LoanBal, l.DragLoan, l.Memo5, l.InsRate, l.LoanAmt "
        "FROM (SchMast s INNER JOIN LoanMast l ON l.LoanID = s.LoanID) INNER JOIN CustMast c ON c.CustID = l.CustID "
        "WHERE s.DueDate <= ? AND s.PayableAmt - s.Payment > 0 AND l.CompCode = ?");
    // The values are bound by position: each optional condition must add its placeholder and its
    // value in the same step, or all later values shift.
    QVariantList binds{f.dateTo, f.compCode};
    if (f.dateFrom.isValid()) {
        sql += QStringLiteral(" AND s.DueDate >= ?");
        binds << f.dateFrom;
    }
    if (!f.bank.isEmpty()) {
        sql += QStringLiteral(" AND l.Bank = ?");
        binds << f.bank;
    }
    if (!f.loanGroup.isEmpty()) {
        sql += QStringLiteral(" AND l.LoanGroupID = ?");
        binds << f.loanGroup;
    }
    // The sort column comes from this fixed set and never from the filter's own text, because it
    // is joined into the statement. An unknown sorting falls back to the customer name.
    QString order = QStringLiteral("c.CustName");
    if (f.sorting == QLatin1String("Loan ID")) order = QStringLiteral("l.LoanID");
    else if (f.sorting == QLatin1String("Alt Code")) order = QStringLiteral("l.OldLoanCode");
    else if (f.sorting == QLatin1String("Due Date")) order = QStringLiteral("s.DueDate");
    sql += QStringLiteral(" ORDER BY ") + order;
    const Recordset rs = OpenQuery(sql, binds);
    QVector<PaymentDueRow> out;
    out.reserve(rs.rowCount());
    for (int r = 0; r < rs.rowCount(); ++r) {
        PaymentDueRow d;
        d.loanId = rs.text(r, "LoanID");
        d.oldCode = rs.text(r, "OldCode");
        d.schId = int(rs.integer(r, "SchID"));
        d.dueDate = rs.date(r, "DueDate").value_or(QDate());
        d.custName = rs.text(r, "CustName");
        d.balance = rs.money(r, "Balance");
        d.payment = rs.money(r, "Memo5");
        d.loanTypeId = rs.text(r, "LoanTypeID");
        d.offerDays = int(rs.integer(r, "OfferDays"));
        d.lateChargePerDay = rs.money(r, "LateChargePerDay");
        d.loanBal = rs.money(r, "LoanBal");
        d.dragLoan = int(rs.integer(r, "DragLoan"));
        d.insRate = rs.number(r, "InsRate");
        d.loanAmt = rs.money(r, "LoanAmt");
        out.push_back(d);
    }
    return out;
}

std::optional<DueCharges> ProposeDueCharges(const QString& loanType, const QDate& today, const QDate& dueDate,
                                            const Money& lateChargePerDay, int offerDays, const Money& loanBal,
                                            int dragLoan, double insRate, const Money& loanAmt)
{
    // ListPaymentDueRows gives an invalid date for a due date it cannot read; such a row gets no
    // proposal.
    if (!today.isValid() || !dueDate.isValid()) return std::nullopt;
    DueCharges c;
    c.days = int(dueDate.daysTo(today));
    const QString type = NormalizeIntervalWord(loanType);
    // Steps back from today a month at a time and counts each step that does not pass the due
    // date. Due 15-01 and today 15-03: 15-02 and 15-01 both count, 15-12 stops, so 1 + 2 = 3
    // periods. A due date less than a month back, or still ahead, gives 1.
    if (type == QLatin1String("MONTH")) {
        c.periods = 1;
        QDate d = today;
        for (;;) {
            d = d.addMonths(-1);
            if (dueDate > d) break;
            ++c.periods;
        }
    } else {
        // A type such as 10DAYS carries its length in front of the word. Text that is no number
        // turns into 0 and is refused below, which also keeps the division from a zero length.
        int length = 0;
        if (type == QLatin1String("WEEK")) length = 7;
        else if (type == QLatin1String("DAILY")) length = 1;
        else if (type.endsWith(QLatin1String("DAYS"))) length = type.left(type.size() - 4).toInt();
        if (length <= 0) return std::nullopt;
        // The started period counts: 10 days of WEEK give 1.43 + 1 = 2.43, cut to 2. A row due in
        // 3 days gives -0.43 + 1 = 0.57, cut to 0, and so no interest.
        const double ratio = std::round(double(c.days) / length * 100.0) / 100.0;
        c.periods = int(std::trunc(ratio + 1.0));
    }
    // With 10 days, 3 grace days and 2.00 per day the charge is 7 x 2.00 = 14.00. Within the grace
    // days, or on a loan without a balance, it stays 0.
    const int overdue = c.days - offerDays;
    if (overdue > 0 && loanBal > Money()) c.lateCharge = lateChargePerDay * overdue;
    if (dragLoan > 0 && c.periods > 0 && loanBal > Money()) {
        // Two periods at a rate of 1.5 on 1,000.00 give 2 x 1.5 x 1,000 / 100 = 30.00. Rounding to
        // cents comes once, on the finished product.
        const Money base = dragLoan == 2 ? loanAmt : loanBal;
        c.interest = Money::fromDouble(double(c.periods) * insRate * base.toDouble() / 100.0).roundHalfAway(2);
    }
    return c;
}
