/*
 * Turns an application code into what the report engine needs for a print: a template path under
 * ReportPath, a selection formula and three parameter fields. Both print builders read the
 * database at the time of the call and keep nothing between calls, so they show what is stored and
 * not what the screen holds. The letter takes its role names from a shared lookup, and a separate
 * test tells whether the stored final status is "Approved".
 */
#include "applications/appprint.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/sqltext.h"
#include <QDir>

namespace {
QString programFile(const QString& name) { return QDir(ReportPath).filePath(name); }

// The name of the first linked customer of a role, by customer code; "N/A" for none.
QString firstOfRole(const QString& appId, const QString& role)
{
    const Recordset rs = OpenQuery(
        QStringLiteral("SELECT CustID FROM AppMastLink WHERE AppID = ? AND AppType = ? ORDER BY CustID"), {appId, role});
    // A role without links ends here, so the customer lookup below can rely on row 0.
    if (rs.isEmpty()) return QStringLiteral("N/A");
    return QueryValue(QStringLiteral("SELECT CustName FROM CustMast WHERE CustID = ?"), {rs.text(0, 0)});
}
}

ApplicationPrint ApplicationFormPrint(const QString& appId, const QString& custId)
{
    const QString language = QueryValue(QStringLiteral("SELECT PreLanguage FROM CustMast WHERE CustID = ?"), {custId});
    ApplicationPrint p;
    // Just the exact text "Mandarin" picks the second template; an empty or different language
    // falls to the first.
    p.reportFile = programFile(language == QLatin1String("Mandarin") ? QStringLiteral("ApplicationForm2.rpt")
                                                                     : QStringLiteral("ApplicationForm.rpt"));
    p.formula = QStringLiteral("{AppMast.AppID} = ") + QuoteSql(appId);
    p.parameters = {QString(), QString(), QString()};
    return p;
}

ApplicationPrint LetterOfOfferPrint(const QString& appId)
{
    ApplicationPrint p;
    p.reportFile = programFile(QStringLiteral("LetterOffer.rpt"));
    p.formula = QStringLiteral("{AppMastLink.AppID} = ") + QuoteSql(appId) +
                QStringLiteral(" AND {AppMastLink.AppType} <> 'Chargor'");
    // The customers the letter names: its rows (no chargors) whose customer exists.
    const int named = QueryValue(QStringLiteral("SELECT COUNT(*) FROM AppMastLink l INNER JOIN CustMast c ON c.CustID = l.CustID "
                                                "WHERE l.AppID = ? AND l.AppType <> 'Chargor'"),
                                 {appId})
                          .toInt();
    // With two applicants and a guarantor the count is 3 and the letter adds "(AND OTHERS)"; with
    // one applicant and a chargor it is 1 and the middle part stays empty.
    p.parameters = {named > 1 ? QStringLiteral("Join;(AND OTHERS);True") : QStringLiteral("Join;;True"),
                    QStringLiteral("Chargor;") + firstOfRole(appId, QStringLiteral("Chargor")) + QStringLiteral(";True"),
                    QStringLiteral("Guarantor;") + firstOfRole(appId, QStringLiteral("Guarantor")) + QStringLiteral(";True")};
    return p;
}

bool FinalApprovalSaved(const QString& appId)
{
    return QueryValue(QStringLiteral("SELECT AppStatus2 FROM AppMast WHERE AppID = ?"), {appId}) == QLatin1String("Approved");
}
