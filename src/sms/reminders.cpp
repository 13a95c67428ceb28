/*
 * Reads the overdue loans with one query and turns them into numbered rows of display text; a
 * database error comes back in the result instead of being thrown.
 */
#include "sms/reminders.h"
#include "core/db.h"
#include "core/format.h"

OverdueList ListOverdueLoans(const QDate& today)
{
    OverdueList out;
    try {
        // The comparison is strict: with today 10 March, a loan due on the 9th is listed and one
        // due on the 10th is not.
        const Recordset rs = OpenQuery(
            QStringLiteral("SELECT L.LoanID, C.CustName, L.NextDueDate, L.ReminderDate FROM LoanMast L "
                           "INNER JOIN CustMast C ON C.CustID = L.CustID "
                           "WHERE L.LoanBal > 0 AND L.PayOutAmt = L.LoanAmt AND L.NextDueDate < ? "
                           "ORDER BY L.NextDueDate, L.LoanID"),
            {today.toString(QStringLiteral("yyyy-MM-dd"))});
        for (int i = 0; i < rs.rowCount(); ++i)
            out.rows << QStringList{QString::number(i + 1), rs.text(i, QStringLiteral("LoanID")), rs.text(i, QStringLiteral("CustName")),
                                    FormatDate(rs.value(i, QStringLiteral("NextDueDate"))),
                                    FormatDate(rs.value(i, QStringLiteral("ReminderDate")))};
    } catch (const DbError& e) {
        out.ok = false;
        out.error = e.text();
    }
    return out;
}
