/*
 * Turns an application row of AppMast into field texts for the loan screen and maintains
 * AppMast.LoanID, which tells the loan holding the application; empty or null means free.
 * ApplicationTakenMessage judges the copy read earlier, which can be out of date by the time of
 * the save. MarkApplicationForLoan tests the row itself inside its UPDATE, so its answer is the
 * binding one. Releasing empties the column again, the state that the mark looks for.
 */
#include "loans/parties/appimport.h"
#include "core/db.h"
#include "core/format.h"

namespace {
QString takenText(const QString& appId, const QString& loanId)
{
    return QStringLiteral("Application %1 already imported into Loan ID %2").arg(appId, loanId);
}
}

std::optional<ApplicationImport> ReadApplicationImport(const QString& appId, const QString& custId)
{
    const Recordset rs = OpenQuery(QStringLiteral("SELECT * FROM AppMast WHERE AppID = ?"), {appId});
    if (rs.isEmpty()) return std::nullopt;
    ApplicationImport a;
    a.AppID = rs.text(0, "AppID");
    // Trimmed so that a value of blanks alone counts as free in ApplicationTakenMessage.
    a.LoanID = rs.text(0, "LoanID").trimmed();
    // These helpers read the one row and differ in how they format it. A field added below needs
    // the helper that fits its column, since the screen receives finished text.
    auto text = [&](const char* c) { return rs.text(0, QString::fromLatin1(c)); };
    auto money = [&](const char* c) { return FormatMoney(rs.value(0, QString::fromLatin1(c))); };
    auto date = [&](const char* c) { return FormatDate(rs.value(0, QString::fromLatin1(c))); };
    auto count = [&](const char* c) { return FormatCount(rs.value(0, QString::fromLatin1(c))); };
    auto& t = a.terms;
    // The transaction date comes from GetServerDate, not from the application row.
    t << qMakePair(QStringLiteral("TrxDate"), GetServerDate(false));
    t << qMakePair(QStringLiteral("NextDueDate"), date("NextDueDate"));
    for (const char* c : {"LoanAmt2", "TopUpAmt", "LoanAmt"}) t << qMakePair(QString::fromLatin1(c), money(c));
    t << qMakePair(QStringLiteral("LoanTypeID"), text("LoanTypeID"));
    t << qMakePair(QStringLiteral("LoanType"), text("LoanType"));
    t << qMakePair(QStringLiteral("DragLoan"), QString::number(rs.integer(0, "DragLoan")));
    t << qMakePair(QStringLiteral("InsRate"), money("InsRate"));
    t << qMakePair(QStringLiteral("LoanTerm"), text("LoanTerm"));
    t << qMakePair(QStringLiteral("LoanTerm3"), text("LoanTerm3"));
    t << qMakePair(QStringLiteral("TermInt"), money("TermInt"));
    // These amounts are not read from the application; an import sets them to zero whatever the
    // row holds.
    for (const char* c : {"DepositAmt", "OathsAmt", "LegalFee", "ProcessFee", "MiscAmt", "PayOutAmt"})
        t << qMakePair(QString::fromLatin1(c), QStringLiteral("0"));
    a.LoanPurpose = text("LoanPurpose");
    // The match is exact, including case: "FLAT" sets Scheme, while "Flat" stays in LoanPurpose
    // alone.
    if (a.LoanPurpose == QLatin1String("FLAT") || a.LoanPurpose == QLatin1String("REDUCING")) a.Scheme = a.LoanPurpose;

    auto& c = a.collateral;
    c << qMakePair(QStringLiteral("CollateralID"), text("CollateralID"));
    c << qMakePair(QStringLiteral("Memo2"), text("Memo2"));
    c << qMakePair(QStringLiteral("Memo4"), money("Memo4"));
    for (const char* n : {"PropertyStatus", "ValuerFrom", "PropertyType"}) c << qMakePair(QString::fromLatin1(n), text(n));
    for (const char* n : {"BuiltUpArea", "LandArea"}) c << qMakePair(QString::fromLatin1(n), count(n));
    c << qMakePair(QStringLiteral("LandStatus"), text("LandStatus"));
    c << qMakePair(QStringLiteral("LeaseHoldExpDate"), date("LeaseHoldExpDate"));
    for (const char* n : {"PropertyAdd1", "ValuerName"}) c << qMakePair(QString::fromLatin1(n), text(n));
    c << qMakePair(QStringLiteral("ValuationDate"), date("ValuationDate"));
    for (const char* n : {"ForceSalesAmt", "ExpectRental"}) c << qMakePair(QString::fromLatin1(n), money(n));
    for (const char* n : {"TitleType", "TitleNo", "Mukim", "LotNoPTNo", "District", "SectionNo", "State"})
        c << qMakePair(QString::fromLatin1(n), text(n));
    for (const char* n : {"PurchasePrice", "PropertyLand", "BumiPrice", "Construction"})
        c << qMakePair(QString::fromLatin1(n), money(n));
    c << qMakePair(QStringLiteral("InsuranceComp"), text("InsuranceComp"));
    c << qMakePair(QStringLiteral("SumInsured"), money("SumInsured"));
    c << qMakePair(QStringLiteral("MRTA"), text("MRTA"));

    // Example: with applicants C01, C05 and C09 and custId C05, the first row and so CustID2 is
    // C01.
    const Recordset co = OpenQuery(QStringLiteral("SELECT CustID FROM AppMastLink WHERE AppID = ? AND CustID <> ? "
                                                  "AND AppType = 'Applicant' ORDER BY CustID"),
                                   {appId, custId});
    if (!co.isEmpty()) a.CustID2 = co.text(0, 0);
    return a;
}

QString ApplicationTakenMessage(const ApplicationImport& app, const QString& loanId)
{
    // Example: an application held by L7 gives no message for loan L7, but gives one for L8 or for
    // a loan that has no ID yet.
    if (app.LoanID.isEmpty() || (!loanId.isEmpty() && app.LoanID == loanId)) return QString();
    return takenText(app.AppID, app.LoanID);
}

ApplicationMarkOutcome MarkApplicationForLoan(const QString& appId, const QString& loanId)
{
    ApplicationMarkOutcome o;
    // Only a free application (or one this loan already holds) takes the mark, so two saves
    // racing for one application cannot both win.
    const int n = Exec(QStringLiteral("UPDATE AppMast SET LoanID = ? WHERE AppID = ? AND (COALESCE(LoanID, '') = '' OR LoanID = ?)"),
                       {loanId, appId, loanId});
    if (n == 1) {
        o.ok = true;
        return o;
    }
    // A row with an empty LoanID would have matched the UPDATE, so an empty answer here is read as
    // an application that does not exist. A lost race throws nothing: the caller has to check ok
    // and abandon its transaction itself.
    const QString holder = QueryValue(QStringLiteral("SELECT LoanID FROM AppMast WHERE AppID = ?"), {appId});
    o.message = holder.isEmpty() ? QStringLiteral("Application %1 not found").arg(appId) : takenText(appId, holder);
    return o;
}

void ReleaseApplicationsOfLoan(const QString& loanId)
{
    // One statement frees every application the loan holds; a loan without one matches no row,
    // which is not an error.
    Exec(QStringLiteral("UPDATE AppMast SET LoanID = '' WHERE LoanID = ?"), {loanId});
}
