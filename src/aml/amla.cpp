/*
 * Keeps one company's screening settings in globals, and looks up identity numbers in a list held
 * in a central store. LoadCompanyAMLA fills the globals, and ScreenAMLAMast reloads them when
 * given a company code before it decides whether to search. The central store is opened for a
 * single query and closed again before any message appears, a pattern GetIdealUploadStatement
 * shares for its upload template. A lookup that fails has its own outcome, apart from a search
 * without a match. The code list and the space clean-up use neither the globals nor the central
 * store.
 */
#include "aml/amla.h"
#include "core/companyvalues.h"
#include "core/protect.h"
#include "core/db.h"
#include "core/dbstartup.h"
#include "core/install.h"
#include "core/prompts.h"
#include "core/settings.h"
#include "core/sqltext.h"

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// Only the exact text "1" switches a flag on; anything else reads as off.
bool isOne(const Recordset& rs, const char* col) { return rs.text(0, QLatin1String(col)) == QLatin1String("1"); }

// A threshold as the company screen shows it ("#,##0.00"), read back as money.
Money limitOf(const Recordset& rs, const char* col)
{
    // A threshold that was never entered counts as zero.
    if (rs.isNull(0, QLatin1String(col))) return Money();
    return rs.money(0, QLatin1String(col)).roundHalfAway(2);
}
}

void ResetCompanyAMLA()
{
    CompanyAMLAOn = false;
    CompanyAMLACheckIC = false;
    CompanyAMLALoanLimit = Money();
    CompanyAMLAPaymentLimit = Money();
    CompanyAMLAWarningOnly = false;
    CompanyDisableSTR = false;
    CompanyAMLACompCode.clear();
}

bool LoadCompanyAMLA(const QString& compCode, QString* error)
{
    // Starting from the cleared state keeps a previous company's values from surviving when the
    // row is missing or the read fails.
    ResetCompanyAMLA();
    // Set before the read, so the globals name the requested company even when it has no row.
    CompanyAMLACompCode = compCode;
    try {
        const Recordset rs = OpenQuery(QStringLiteral("SELECT AMLA, AMLACheckIC, AMLALoan, AMLAPayment, AMLAWarning, DisableSTR "
                                                      "FROM CompMast WHERE CompCode = ?"),
                                       {compCode});
        if (rs.isEmpty()) return false;
        CompanyAMLAOn = isOne(rs, "AMLA");
        CompanyAMLACheckIC = isOne(rs, "AMLACheckIC");
        CompanyAMLAWarningOnly = isOne(rs, "AMLAWarning");
        CompanyAMLALoanLimit = limitOf(rs, "AMLALoan");
        CompanyAMLAPaymentLimit = limitOf(rs, "AMLAPayment");
        CompanyDisableSTR = isOne(rs, "DisableSTR");
        // The result is the switch itself, not success: false can also mean that the company has
        // no row or could not be read. Only a failed read sets the error text.
        return CompanyAMLAOn;
    } catch (const DbError& e) {
        // The exception may come after some values were set, so all are cleared again. That clears
        // the code as well, which is why it is put back.
        ResetCompanyAMLA();
        CompanyAMLACompCode = compCode;
        if (error) *error = e.text();
        return false;
    }
}

void RegisterAmlCompanyValues()
{
    // The lambda adapts the loader to a callback that takes just the company code; its result and
    // error text are not passed on.
    RegisterCompanyValues(QStringLiteral("AML/CFT"), [](const QString& compCode) { LoadCompanyAMLA(compCode); }, &ResetCompanyAMLA);
}

bool OpenCentralStore(QString* error)
{
    const QString source = SideStoreSource(QStringLiteral("CentralDataSource"), QStringLiteral("AMLA"));
    RestrictSqliteStore(source);
    return Db::open(ConnName::Central, source, error, InstallSetting(QStringLiteral("CentralUser")),
                    InstallSetting(QStringLiteral("CentralPassword")));
}

void CloseCentralStore() { Db::close(ConnName::Central); }

bool ScreenAMLAMast(const QString& newIC, const QString& oldIC, const QString& otherIC, const QString& compCode,
                    ScreeningOutcome* outcome)
{
    // Every return goes through here so that the outcome is filled in each time. The bool is true
    // for Listed alone, so a caller that must tell Clear from Unavailable has to read the outcome.
    auto done = [&](ScreeningOutcome o) {
        if (outcome) *outcome = o;
        return o == ScreeningOutcome::Listed;
    };
    // The reloaded values stay in the globals after the call. An empty code screens with whatever
    // was loaded last.
    if (!compCode.isEmpty()) LoadCompanyAMLA(compCode);
    if (!CompanyAMLAOn || !CompanyAMLACheckIC) return done(ScreeningOutcome::NotScreened);

    QString number;
    bool byNric = false;
    // The first number that is filled in is the only one searched. A new IC is compared with NRIC;
    // an old or other IC is compared with PassportNo.
    if (!newIC.isEmpty()) {
        number = newIC;
        byNric = true;
    } else if (!oldIC.isEmpty()) {
        number = oldIC;
    } else if (!otherIC.isEmpty()) {
        number = otherIC;
    } else {
        return done(ScreeningOutcome::NotScreened);
    }

    QString err;
    Recordset rs;
    bool ok = false;
    {
        // This block ends the wait cursor and closes the store before any of the boxes below can
        // hold them up.
        BusyCursor busy;
        if (OpenCentralStore(&err)) {
            try {
                const QString sql = byNric
                    ? QStringLiteral("SELECT RefNo, Name, NRIC, OtherInformation FROM AMLAMast WHERE NRIC = ?")
                    : QStringLiteral("SELECT RefNo, Name, PassportNo, OtherInformation FROM AMLAMast WHERE PassportNo = ?");
                rs = OpenQuery(sql, {number}, ConnName::Central);
                // Set only after the query has run. An empty rs alone could not tell "no match"
                // from "never searched".
                ok = true;
            } catch (const DbError& e) {
                err = e.text();
            }
        }
        CloseCentralStore();
    }
    if (!ok) {
        MsgBox(QStringLiteral("AML/CFT screening could not reach the central screening list; ") + number
                   + QStringLiteral(" has not been screened.") + QLatin1Char('\n') + err,
               MsgCritical, QStringLiteral("AML/CFT Screening"));
        return done(ScreeningOutcome::Unavailable);
    }
    if (rs.isEmpty()) return done(ScreeningOutcome::Clear);

    // Only the first matching row is shown, even if several carry the number.
    const QString text = (byNric ? QStringLiteral("AML/CFT detected on IC: ") + rs.text(0, QStringLiteral("NRIC"))
                                 : QStringLiteral("AML/CFT detected on Passport No: ") + rs.text(0, QStringLiteral("PassportNo")))
        + kCrLf + kCrLf + QStringLiteral("Ref. No.: ") + rs.text(0, QStringLiteral("RefNo")) + kCrLf
        + QStringLiteral("Name: ") + rs.text(0, QStringLiteral("Name")) + kCrLf + kCrLf
        + rs.text(0, QStringLiteral("OtherInformation"));
    MsgBox(text, MsgExclamation, QStringLiteral("AML/CFT Screening"));
    return done(ScreeningOutcome::Listed);
}

QStringList AMLACodeListEntries(const QString& table, const QString& listSid, bool blankFirst, bool* listed)
{
    // A table name cannot be bound as a parameter and is joined into the statement, so it has to
    // pass as an identifier first.
    if (!IsSqlIdentifier(table)) throw SqlValueError(QStringLiteral("Not a table name: ") + table);
    BusyCursor busy;
    QStringList out;
    if (blankFirst) out << QString();
    // Combines the codes in use in the table with the descriptions listed under the given SID.
    // UNION ALL can return a value from both halves; the outer DISTINCT reduces it to one. Without
    // an ORDER BY, the order is up to the database.
    const Recordset rs = OpenQuery(QStringLiteral("SELECT DISTINCT c.AMLACode FROM (SELECT DISTINCT AMLACode FROM ") + table
                                       + QStringLiteral(" WHERE AMLACode IS NOT NULL AND AMLACode <> '' "
                                                        "UNION ALL SELECT DISTINCT AMLADesc FROM AMLADesc WHERE SID = ?) c"),
                                   {listSid});
    for (int i = 0; i < rs.rowCount(); ++i) out << rs.text(i, 0);
    // Tells whether the query found anything. The blank entry does not count: with blankFirst and
    // no rows, the list has one element and listed is false.
    if (listed) *listed = !rs.isEmpty();
    return out;
}

QString GetIdealUploadStatement(QString& quote)
{
    BusyCursor busy;
    bool opened = false;
    QString err;
    try {
        const QString sid = ReadSetting(QStringLiteral("IDEAL"));
        // An empty setting ends quietly, with no box and quote untouched, unlike the failures
        // below.
        if (sid.isEmpty()) return QString();
        if (!OpenCentralStore(&err)) throw DbError(err);
        // Tells the cleanup after the handler whether a close is still due; the successful path
        // closes the store itself.
        opened = true;
        const Recordset rs = OpenQuery(QStringLiteral("SELECT * FROM DataExport WHERE SID = ?"), {sid}, ConnName::Central);
        if (rs.isEmpty()) throw DbError(QStringLiteral("No upload template ") + sid + QStringLiteral(" in the central DataExport"));
        const QString statement = rs.text(0, QStringLiteral("SQLStatement"));
        const QString q = rs.text(0, QStringLiteral("Quote"));
        CloseCentralStore();
        // Assigned only once everything has been read, so a failure leaves the caller's value as
        // it was.
        quote = q;
        return statement;
    } catch (const DbError& e) {
        err = e.text();
    }
    if (opened) CloseCentralStore();
    busy.restore();
    MsgBox(QStringLiteral("an error occur during retrieve IDEAL Upload detail") + QLatin1Char('\n') + err, MsgCritical,
           QStringLiteral("Ideal KPKT"));
    return QString();
}

QString CollapseSpaces(const QString& text)
{
    QString t = text;
    // Each pass halves a run of spaces, rounding up: 5 become 3, then 2, then 1. Ten passes reduce
    // runs of up to 1024 spaces to a single one.
    for (int i = 0; i < 10; ++i) t.replace(QStringLiteral("  "), QStringLiteral(" "));
    int b = 0;
    int e = t.size();
    while (b < e && t.at(b) == QLatin1Char(' ')) ++b;
    while (e > b && t.at(e - 1) == QLatin1Char(' ')) --e;
    // Only spaces are cut from the ends; tabs and line breaks stay. For a text of nothing but
    // spaces, b meets e and the result is empty.
    return t.mid(b, e - b);
}
