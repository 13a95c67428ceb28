/*
 * Reads and removes the links between applications and customers in AppMastLink. Database errors
 * are not caught here, so callers must handle them.
 */
#include "applications/appparties.h"
#include "core/db.h"

// The inner join leaves out links whose customer is no longer in CustMast.
QVector<ApplicationParty> ListApplicationCustomers(const QString& appId)
{
    QVector<ApplicationParty> out;
    const Recordset rs = OpenQuery(
        QStringLiteral("SELECT l.CustID, c.CustName, l.AppType, l.Relationship FROM AppMastLink l "
                       "INNER JOIN CustMast c ON c.CustID = l.CustID WHERE l.AppID = ? ORDER BY l.CustID"),
        {appId});
    for (int r = 0; r < rs.rowCount(); ++r) out.push_back({rs.text(r, 0), rs.text(r, 1), rs.text(r, 2), rs.text(r, 3)});
    return out;
}

// Only the link goes; the customer's own record stays.
void RemoveApplicationLink(const QString& appId, const QString& custId)
{
    Exec(QStringLiteral("DELETE FROM AppMastLink WHERE AppID = ? AND CustID = ?"), {appId, custId});
}

bool CustomerExists(const QString& custId)
{
    return !OpenQuery(QStringLiteral("SELECT CustID FROM CustMast WHERE CustID = ?"), {custId}).isEmpty();
}

QStringList MrtaInsuredNames(const QString& appId, const QString& custName)
{
    QStringList names;
    const Recordset rs = OpenQuery(
        QStringLiteral("SELECT c.CustName FROM AppMastLink a INNER JOIN CustMast c ON a.CustID = c.CustID "
                       "WHERE a.AppID = ? AND a.AppType = 'Applicant' ORDER BY c.CustName"),
        {appId});
    for (int r = 0; r < rs.rowCount(); ++r) names << rs.text(r, 0);
    // The result is never empty: without a linked 'Applicant' the given name stands in, even when
    // customers of other types are linked.
    if (names.isEmpty()) names << custName;
    return names;
}
