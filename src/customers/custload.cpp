/*
 * Turns the typed text into a customer code, reads that customer's row and decides whether the
 * user may open it. The lookup's foundByIC result is also an input of the company check. Database
 * errors pass to the caller, except when the AMLA status is stored.
 */
#include "customers/custload.h"
#include "core/access.h"
#include "core/globals.h"
#include "core/lists.h"
#include <QCoreApplication>

ResolvedCustomer ResolveCustomerCode(const QString& text, const QString& compCode)
{
    ResolvedCustomer r{text, false};
    Recordset rs = OpenQuery(QStringLiteral("SELECT CustID FROM LoanMast WHERE OldLoanCode = ? AND CompCode = ?"),
                             {text, compCode});
    if (rs.rowCount() >= 1) { r.custId = rs.text(0, "CustID"); return r; }
    rs = OpenQuery(QStringLiteral("SELECT CustID FROM CustMast WHERE CompCode = ? AND OldCode = ?"), {compCode, text});
    if (rs.rowCount() >= 1) { r.custId = rs.text(0, "CustID"); return r; }
    rs = OpenQuery(QStringLiteral("SELECT CustID FROM CustMast WHERE CompCode = ? AND (CustNIC = ? OR CustOIC = ? OR CustOthIC = ?)"),
                   {compCode, text, text, text});
    // Only this last lookup sets the flag, so a text that also matches an old code counts as found
    // by code.
    if (rs.rowCount() >= 1) { r.custId = rs.text(0, "CustID"); r.foundByIC = true; }
    return r;
}

Recordset ReadCustomerRow(const QString& custId)
{
    return OpenQuery(QStringLiteral("SELECT * FROM CustMast WHERE CustID = ?"), {custId});
}

bool CustomerCompanyRefused(const QString& rowCompCode, bool loansTotalZero, bool foundByIC)
{
    // Either exemption settles it before the user's company access is asked about.
    if (!loansTotalZero || foundByIC) return false;
    return !UserMayAccessCompany(rowCompCode);
}

QString CustomerNotFoundMessage(const QString& custId)
{
    // The code is filled in after translating, so the lookup text stays constant.
    return QCoreApplication::translate("CustomerRecord", "Customer ID %1 not found").arg(custId);
}

QString CustomerRefusedMessage() { return QCoreApplication::translate("CustomerRecord", "Customer not found"); }

bool MarkCustomerAMLA(const QString& custId)
{
    try {
        Exec(QStringLiteral("UPDATE CustMast SET CustStatus = 'AMLA' WHERE CustID = ?"), {custId});
        // True means the statement ran; a code matching no row also gives true.
        return true;
    } catch (const DbError&) {
        return false;
    }
}
