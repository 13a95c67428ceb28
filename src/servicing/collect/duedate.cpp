/*
 * Turns a typed code into a customer or a loan, and lists the instalments that still have a
 * balance. Both checks first try the code as an old loan code, then as an IC number, and last as
 * the key itself, then read the final row to confirm that it exists. ReadDueRows builds its WHERE
 * clause from whichever filters are set.
 */
#include "servicing/collect/duedate.h"
#include "core/access.h"
#include "core/globals.h"

DueCodeCheck CheckDueCustomerCode(const QString& code)
{
    DueCodeCheck c;
    QString cust = code;
    const QString byOld = QueryValue(QStringLiteral("SELECT CustID FROM LoanMast WHERE OldLoanCode = ? ORDER BY LoanID"), {code});
    // The order decides a clash: a code that is both an OldLoanCode and a CustID gives the
    // customer of that old loan.
    if (!byOld.isEmpty()) {
        cust = byOld;
    } else {
        const QString byNic = QueryValue(QStringLiteral("SELECT CustID FROM CustMast WHERE CustNIC = ? ORDER BY CustID"), {code});
        if (!byNic.isEmpty()) cust = byNic;
    }
    const Recordset rs = OpenQuery(QStringLiteral("SELECT CustName, CustID FROM CustMast WHERE CustID = ?"), {cust});
    if (rs.isEmpty()) return c;
    c.found = true;
    c.CustID = rs.text(0, QStringLiteral("CustID"));
    c.CustName = rs.text(0, QStringLiteral("CustName"));
    return c;
}

DueCodeCheck CheckDueLoanCode(const QString& code)
{
    DueCodeCheck c;
    QString loan = code;
    const QString byOld = QueryValue(QStringLiteral("SELECT LoanID FROM LoanMast WHERE OldLoanCode = ? ORDER BY LoanID"), {code});
    if (!byOld.isEmpty()) {
        loan = byOld;
    } else {
        // An IC number can have several loans. The latest TrxDate is taken, and on the same date
        // the higher LoanID.
        const Recordset newest = OpenQuery(QStringLiteral(
            "SELECT l.LoanID, c.CustName FROM LoanMast l INNER JOIN CustMast c ON c.CustID = l.CustID "
            "WHERE c.CustNIC = ? ORDER BY l.TrxDate DESC, l.LoanID DESC"), {code});
        if (!newest.isEmpty()) {
            loan = newest.text(0, QStringLiteral("LoanID"));
            // The user typed an IC number but gets one particular loan, so the note says which one
            // and out of how many; with three loans it reads "has 3 loan(s)".
            if (loan != code)
                c.note = QStringLiteral("IC No ") + code + QStringLiteral(" has ") + QString::number(newest.rowCount())
                    + QStringLiteral(" loan(s), newest loan ") + loan + QStringLiteral(" taken");
        }
    }
    const Recordset rs = OpenQuery(QStringLiteral(
        "SELECT l.CustID, c.CustName, l.LoanID FROM LoanMast l INNER JOIN CustMast c ON c.CustID = l.CustID "
        "WHERE l.LoanID = ?"), {loan});
    if (rs.isEmpty()) {
        c.note.clear();
        return c;
    }
    c.found = true;
    c.CustID = rs.text(0, QStringLiteral("CustID"));
    c.CustName = rs.text(0, QStringLiteral("CustName"));
    c.LoanID = rs.text(0, QStringLiteral("LoanID"));
    return c;
}

Recordset ReadDueRows(const DueRowsFilter& f)
{
    // Payable 500 with 200 paid stays, with a Balance of 300; paid in full or overpaid drops out.
    // A NULL in either amount also drops the row, as the comparison is then not true.
    QStringList where{QStringLiteral("(s.PayableAmt - s.Payment) > 0")};
    QVariantList binds;
    if (!f.CustID.isEmpty()) {
        where << QStringLiteral("s.CustID = ?");
        // The customer takes precedence: when both are set, LoanID is ignored. With neither, the
        // rows of all customers are read.
        binds << f.CustID;
    } else if (!f.LoanID.isEmpty()) {
        where << QStringLiteral("s.LoanID = ?");
        binds << f.LoanID;
    }
    if (f.from.isValid()) {
        where << QStringLiteral("s.DueDate >= ?");
        binds << f.from;
    }
    if (f.to.isValid()) {
        where << QStringLiteral("s.DueDate < ?"); // the whole last day
        // For a last day of 31 March the bound value is 1 April, so a DueDate stored with a time
        // on the 31st is still included.
        binds << f.to.addDays(1);
    }
    if (const SqlCondition c = UserLoginCompanyCondition(QStringLiteral("l.CompCode")); !c.isEmpty()) {
        where << c.sql;
        // Placeholders are matched by position, so each condition's values must be appended in the
        // same order as its text.
        binds << c.binds;
    }
    return OpenQuery(QStringLiteral(
        "SELECT s.DueDate, l.LoanID, l.OldLoanCode, l.CustID, c.CustName, s.PayableAmt, s.Payment, "
        "(s.PayableAmt - s.Payment) AS Balance FROM SchMast s INNER JOIN LoanMast l ON l.LoanID = s.LoanID "
        "INNER JOIN CustMast c ON c.CustID = s.CustID WHERE ") + where.join(QStringLiteral(" AND "))
        + QStringLiteral(" ORDER BY s.DueDate DESC, l.LoanID, s.SchID"), binds);
}
