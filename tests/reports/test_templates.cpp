// Report templates: the shipped ones load; a faulty one is refused with its reason.
#include "core/db.h"
#include "reports/engine/engine.h"
#include "reports/engine/template.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Exercises report templates in three stages: finding and loading a JSON file by report name,
// parsing JSON handed over as bytes, and building SQL with its bind values from the result.
// Loading or parsing fills a ReportTemplate, which BuildReportQuery then combines with a selection
// formula and optional parameters. Failures come back as false with a message in err, and many
// checks compare that wording, so rewording a message means changing it here too. The tests have
// no database fixture: SQL is compared as text and not run. Some read the shipped templates,
// others write small ones into a temporary folder or build them from string pieces.
QString shippedTemplates()
{
    // The build has to define KESTREL_REPORT_TEMPLATES as a quoted string literal, because
    // QStringLiteral works only on a literal at compile time.
    return QStringLiteral(KESTREL_REPORT_TEMPLATES);
}

// Reads the "report" value straight from the JSON, without the loader, then checks the round trip:
// the name must lead back to this same file name, and loading by that name must give a template
// that carries it. A template renamed on disk but not inside, or the other way round, fails here.
TEST(ReportTemplates, EveryShippedTemplateLoadsUnderItsReportName)
{
    const QDir dir(shippedTemplates());
    const QStringList files = dir.entryList({QStringLiteral("*.json")}, QDir::Files);
    // QDir gives an empty list for a folder that does not exist, and the loop below would then
    // pass having checked nothing.
    ASSERT_FALSE(files.isEmpty());
    for (const QString& f : files) {
        if (f.endsWith(QLatin1String(".base.json"))) continue;  // shared parts, no report of their own
        SCOPED_TRACE(f.toStdString());
        QFile file(dir.filePath(f));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Malformed JSON gives a null document, and the chain of calls then ends in an empty
        // string instead of a crash. The next assertion therefore catches a broken file as well as
        // one without a report name.
        const QString name = QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("report")).toString();
        ASSERT_FALSE(name.isEmpty());
        EXPECT_EQ(TemplateFileNameFor(name), f) << "one file per report name";
        ReportTemplate t;
        QString err;
        ASSERT_TRUE(LoadReportTemplate({dir.path()}, name, &t, &err)) << err.toStdString();
        EXPECT_EQ(t.reportName, name);
    }
}

// The first loop gives four spellings of one report file, and each must reach the same template.
// The second part loads a variant that stands on another template yet keeps its own report name
// and title.
TEST(ReportTemplates, FindsATemplateByTheReportFileWhateverItsFolderOrCase)
{
    ReportTemplate t;
    QString err;
    // Both kinds of slash matter: on Linux a backslash is an ordinary character in a file name, so
    // the folder in "C:\Kestrel\Payment Receipt.rpt" would not be dropped by a plain path split
    // there.
    for (const char* given : {"Payment Receipt.rpt", "C:\\Kestrel\\Payment Receipt.rpt", "/opt/kestrel/Payment Receipt.rpt",
                              "payment receipt.RPT"}) {
        SCOPED_TRACE(given);
        ASSERT_TRUE(LoadReportTemplate({shippedTemplates()}, QString::fromUtf8(given), &t, &err)) << err.toStdString();
        EXPECT_EQ(t.title, QStringLiteral("Official Receipt"));
        EXPECT_FALSE(t.chinese);
    }
    // PaymentListC.rpt is built on PaymentList.rpt, as the missing-file cases further down show.
    // The checks make sure that the base's name and title do not replace the variant's own.
    ASSERT_TRUE(LoadReportTemplate({shippedTemplates()}, QStringLiteral("PaymentListC.rpt"), &t, &err)) << err.toStdString();
    EXPECT_TRUE(t.chinese);
    EXPECT_EQ(t.reportName, QStringLiteral("PaymentListC.rpt"));
    EXPECT_EQ(t.displayTitle(), QStringLiteral("付款报告"));

    // The message carries the file name without its folder. An empty name gets a message of its
    // own, since there is no file to name.
    EXPECT_FALSE(LoadReportTemplate({shippedTemplates()}, QStringLiteral("C:\\Kestrel\\NoSuchReport.rpt"), &t, &err));
    EXPECT_EQ(err, QStringLiteral("There is no report template for NoSuchReport.rpt."));
    EXPECT_FALSE(LoadReportTemplate({shippedTemplates()}, QString(), &t, &err));
    EXPECT_EQ(err, QStringLiteral("No report file is set."));
}

// Two templates are used: one for the whole shape of the query, and one with a computed field for
// what must stay out of the SQL.
TEST(ReportTemplates, TheQueryComesFromDeclaredTablesJoinsAndFields)
{
    ReportTemplate t;
    QString err;
    ASSERT_TRUE(LoadReportTemplate({shippedTemplates()}, QStringLiteral("PaymentList.rpt"), &t, &err)) << err.toStdString();
    ReportQuery q;
    // The formula's field name is translated to the declared column and its literal becomes a
    // bind: {PaymentMast.CompCode} = 'HQ' turns into p.CompCode = ? with HQ in q.binds.
    ASSERT_TRUE(BuildReportQuery(t, QStringLiteral("{PaymentMast.CompCode} = 'HQ'"), ConnName::Kestrel, &q, &err)) << err.toStdString();
    // Each column is aliased f plus its place in the field list, counted from 0, so adding or
    // moving a field in the template shifts the numbers after it.
    EXPECT_TRUE(q.sql.startsWith(QStringLiteral("SELECT p.PayID AS f0, p.LoanID AS f1,"))) << q.sql.toStdString();
    // Compared as one piece from FROM to ORDER BY, so the order of joins counts as well. The joins
    // are LEFT joins: a payment whose customer, company or loan record is missing still appears in
    // the list.
    EXPECT_TRUE(q.sql.contains(QStringLiteral(" FROM PaymentMast p LEFT JOIN CustMast c ON c.CustID = p.CustID LEFT JOIN CompMast m ON m.CompCode = p.CompCode LEFT JOIN LoanMast l ON l.LoanID = p.LoanID WHERE p.CompCode = ? ORDER BY p.CompCode, p.PayDate, p.PayID")))
        << q.sql.toStdString();
    EXPECT_EQ(q.binds, QVariantList{QStringLiteral("HQ")});
    // A formula may use only fields the template declares. ChargeMast is not among this report's
    // tables, so the query is refused before any SQL could be run.
    EXPECT_FALSE(BuildReportQuery(t, QStringLiteral("{ChargeMast.ChargeAmt} > 0"), ConnName::Kestrel, &q, &err));
    EXPECT_EQ(err, QStringLiteral("The selection formula names the field {ChargeMast.ChargeAmt}, which this report does not have."));

    // A computed field is no column of the query, and selects nothing.
    ASSERT_TRUE(LoadReportTemplate({shippedTemplates()}, QStringLiteral("Payment Receipt.rpt"), &t, &err)) << err.toStdString();
    // With an empty formula the query must still build. The computed total stays out of the SQL,
    // while the stored CollectorAmt is read. The alias is checked only up to its "f", so the
    // field's position is left open.
    ASSERT_TRUE(BuildReportQuery(t, QString(), ConnName::Kestrel, &q, &err)) << err.toStdString();
    EXPECT_FALSE(q.sql.contains(QStringLiteral("TotalReceived"))) << q.sql.toStdString();
    EXPECT_TRUE(q.sql.contains(QStringLiteral("p.CollectorAmt AS f"))) << q.sql.toStdString();
    // The field is declared this time, so the reason differs from the one for an unknown field:
    // its value exists only after the records are read, too late for a WHERE clause.
    EXPECT_FALSE(BuildReportQuery(t, QStringLiteral("{Receipt.TotalReceived} > 0"), ConnName::Kestrel, &q, &err));
    EXPECT_EQ(err, QStringLiteral("The selection formula names the field {Receipt.TotalReceived}, which the report computes: records are "
                                  "selected by stored fields."));
}

// An aggregate reads another table's records linked to each record, a date parameter covering
// its whole day; its values are bound ahead of the template's conditions and the formula's.
TEST(ReportTemplates, AnAggregateReadsTheLinkedRecordsUpToADate)
{
    // A.Paid names no "func" and is expected to become a SUM, while A.Next asks for "min". Both
    // link to the outer record through s.LoanID, and both use the parameter ToDate, once as an
    // upper and once as a lower limit.
    const char* json = R"j({"report": "A.rpt",
      "parameters": [{"name": "ToDate", "type": "date"}],
      "data": {"from": {"table": "SchMast", "alias": "s"},
               "joins": [{"table": "LoanMast", "alias": "l", "on": [["l.LoanID", "s.LoanID"]]}],
               "fields": [{"name": "SchMast.SchID", "column": "s.SchID", "type": "number"},
                          {"name": "LoanMast.CompCode", "column": "l.CompCode"},
                          {"name": "A.Paid", "type": "money", "aggregate": {"from": {"table": "PaymentMast", "alias": "x"}, "of": "x.PayAmt + x.DiscAmt",
                             "where": [["x.LoanID", "=", "s.LoanID"], ["x.PayDate", "<=", "{?ToDate}"], ["x.PType", "<>", "'Void'"]]}},
                          {"name": "A.Next", "type": "date", "aggregate": {"func": "min", "from": {"table": "SchMast", "alias": "n"}, "of": "n.DueDate",
                             "where": [["n.LoanID", "=", "s.LoanID"], ["n.DueDate", ">", "{?ToDate}"]]}}],
               "where": [["s.DueDate", "<=", "{?ToDate}"]]}})j";
    ReportTemplate t;
    QString err;
    ASSERT_TRUE(ParseReportTemplate(QByteArray(json), QStringLiteral("A.json"), &t, &err)) << err.toStdString();
    QMap<QString, ParamValue> params;
    // The key is written in lower case although the template says ToDate; that is the form in
    // which the query builder is given parameter names.
    params[QStringLiteral("todate")] = ParamValue{ParamType::Date, QStringLiteral("31-03-2025"), QDate(2025, 3, 31)};
    ReportQuery q;
    ASSERT_TRUE(BuildReportQuery(t, QStringLiteral("{LoanMast.CompCode} = 'HQ' or {LoanMast.CompCode} = 'OT'"), ConnName::Kestrel, &q, &err, params))
        << err.toStdString();
    // Limits move to the next midnight. For 31-03-2025, "<=" becomes "< 2025-04-01", so a payment
    // at 15:00 that day still counts, and ">" becomes ">= 2025-04-01", so an instalment due that
    // day is not taken as the next. COALESCE keeps a null discount from wiping out a sum and gives
    // 0 where there are no payments. The brackets round the OR are needed: AND binds tighter, and
    // without them 'OT' loans would escape the due date condition.
    EXPECT_EQ(q.sql.toStdString(),
              "SELECT s.SchID AS f0, l.CompCode AS f1, (SELECT COALESCE(SUM(COALESCE(x.PayAmt, 0) + COALESCE(x.DiscAmt, 0)), 0) FROM PaymentMast x "
              "WHERE x.LoanID = s.LoanID AND x.PayDate < ? AND x.PType <> ?) AS f2, (SELECT MIN(n.DueDate) FROM SchMast n WHERE n.LoanID = "
              "s.LoanID AND n.DueDate >= ?) AS f3 FROM SchMast s LEFT JOIN LoanMast l ON l.LoanID = s.LoanID WHERE s.DueDate < ? AND "
              "(l.CompCode = ? OR l.CompCode = ?)");
    // Binds are positional and must follow the question marks from left to right: two in the first
    // subquery, one in the second, one in the template's own condition, two in the formula, six in
    // all. The quoted 'Void' of the template is bound as well, without its quotes.
    EXPECT_EQ(q.binds, (QVariantList{QStringLiteral("2025-04-01"), QStringLiteral("Void"), QStringLiteral("2025-04-01"), QStringLiteral("2025-04-01"),
                                     QStringLiteral("HQ"), QStringLiteral("OT")}));
    // A selection formula selects by stored columns only.
    EXPECT_FALSE(BuildReportQuery(t, QStringLiteral("{A.Paid} > 0"), ConnName::Kestrel, &q, &err, params));
    EXPECT_TRUE(err.contains(QStringLiteral("which the report computes"))) << err.toStdString();
}

// Wraps bare JSON members into a complete template named T.rpt. Nothing is escaped or checked, so
// the argument must be valid members without a trailing comma, unless the fault is the point of
// the case.
QByteArray withData(const QString& dataAndBands)
{
    return (QStringLiteral("{\"report\":\"T.rpt\",") + dataAndBands + QStringLiteral("}")).toUtf8();
}

// The data of kData with a computed field "T.Net" after its two fields.
QString computed(const QString& compute, const QString& more = QString())
{
    // The two-argument arg() fills both places in one pass, so a percent sign inside the
    // computation is left alone. The second argument lands inside the field's object and must
    // begin with a comma, as in ,"type":"text"; left empty, the object closes right after the
    // computation.
    return QStringLiteral("\"data\":{\"from\":{\"table\":\"PaymentMast\",\"alias\":\"p\"},"
                          "\"fields\":[{\"name\":\"PaymentMast.PayID\",\"column\":\"p.PayID\"},"
                          "{\"name\":\"PaymentMast.PayAmt\",\"column\":\"p.PayAmt\",\"type\":\"money\"},"
                          "{\"name\":\"T.Net\",\"compute\":\"%1\"%2}]}")
        .arg(compute, more);
}

// Ends with the data object closed, so a case can append further members such as ,"groups":[...].
// PayID has no type and counts as text, PayAmt is money: one field that can be added up and one
// that cannot.
const char* kData =
    "\"data\":{\"from\":{\"table\":\"PaymentMast\",\"alias\":\"p\"},"
    "\"fields\":[{\"name\":\"PaymentMast.PayID\",\"column\":\"p.PayID\"},{\"name\":\"PaymentMast.PayAmt\",\"column\":\"p.PayAmt\",\"type\":\"money\"}]}";

// Each case puts one fault into an otherwise small template and expects the refusal to name it.
// Several try to slip SQL through a table name, a column, a join or a comparison, because those
// parts end up in the query text and cannot be bound.
TEST(ReportTemplates, RefusesAFaultyTemplateWithItsReason)
{
    const QString d = QString::fromUtf8(kData);
    struct Bad {
        const char* name;
        // Either a whole document, starting with a brace, or only the members to be wrapped by
        // withData().
        QString json;
        // A piece of the expected message. Positions in the computation messages count from 1:
        // PaymentMast.PayAmt fills places 1 to 18 and a blank place 19, so the "*" or the second
        // name stands at position 20.
        const char* reason;
    } cases[] = {
        {"not JSON", QStringLiteral("{\"report\": "), "cannot be read"},
        {"no table", QStringLiteral("\"data\":{\"fields\":[]}"), "the data needs a \"from\" table and alias"},
        {"SQL in a column",
         QStringLiteral("\"data\":{\"from\":{\"table\":\"PaymentMast\",\"alias\":\"p\"},\"fields\":[{\"name\":\"PaymentMast.PayID\",\"column\":\"p.PayID; DROP TABLE x\"}]}"),
         "which is not alias.Column of a declared table"},
        {"column of an undeclared alias",
         QStringLiteral("\"data\":{\"from\":{\"table\":\"PaymentMast\",\"alias\":\"p\"},\"fields\":[{\"name\":\"PaymentMast.PayID\",\"column\":\"q.PayID\"}]}"),
         "which is not alias.Column of a declared table"},
        {"SQL in a table name",
         QStringLiteral("\"data\":{\"from\":{\"table\":\"PaymentMast p, UserMast\",\"alias\":\"p\"},\"fields\":[]}"),
         "the data needs a \"from\" table and alias"},
        {"join on an expression",
         QStringLiteral("\"data\":{\"from\":{\"table\":\"PaymentMast\",\"alias\":\"p\"},\"joins\":[{\"table\":\"CustMast\",\"alias\":\"c\",\"on\":[[\"c.CustID\",\"1 OR 1=1\"]]}],"
                        "\"fields\":[{\"name\":\"PaymentMast.PayID\",\"column\":\"p.PayID\"}]}"),
         "which are not declared columns"},
        {"unknown type",
         QStringLiteral("\"data\":{\"from\":{\"table\":\"PaymentMast\",\"alias\":\"p\"},\"fields\":[{\"name\":\"PaymentMast.PayID\",\"column\":\"p.PayID\",\"type\":\"blob\"}]}"),
         "has the unknown type \"blob\""},
        {"undeclared group field", d + QStringLiteral(",\"groups\":[{\"field\":\"PaymentMast.Nothing\"}]"), "the group field PaymentMast.Nothing is not declared"},
        {"total in the page footer",
         d + QStringLiteral(",\"bands\":{\"pageFooter\":{\"height\":5,\"items\":[{\"type\":\"total\",\"field\":\"PaymentMast.PayAmt\"}]}}"),
         "the page footer cannot hold a total"},
        {"sum of a text",
         d + QStringLiteral(",\"bands\":{\"reportFooter\":{\"height\":5,\"items\":[{\"type\":\"total\",\"field\":\"PaymentMast.PayID\"}]}}"),
         "adds the field PaymentMast.PayID, which is not a number"},
        {"undeclared field shown",
         d + QStringLiteral(",\"bands\":{\"detail\":{\"height\":5,\"items\":[{\"type\":\"field\",\"field\":\"CustMast.CustName\"}]}}"),
         "shows the field CustMast.CustName, which is not declared"},
        {"undeclared parameter shown",
         d + QStringLiteral(",\"bands\":{\"detail\":{\"height\":5,\"items\":[{\"type\":\"param\",\"param\":\"RptID\"}]}}"),
         "shows the parameter RptID, which is not declared"},
        {"picture outside the program folder",
         d + QStringLiteral(",\"bands\":{\"detail\":{\"height\":5,\"items\":[{\"type\":\"picture\",\"path\":\"..\\\\..\\\\etc\\\\x.bmp\"}]}}"),
         "needs a path below the program folder"},
        {"unknown band", d + QStringLiteral(",\"bands\":{\"footer\":{\"height\":5}}"), "the band \"footer\" is not known"},
        {"unknown item", d + QStringLiteral(",\"bands\":{\"detail\":{\"height\":5,\"items\":[{\"type\":\"chart\"}]}}"), "the item type \"chart\""},
        {"computed from an undeclared field", computed(QStringLiteral("PaymentMast.PayAmt - PaymentMast.DiscAmt")),
         "the field T.Net computes with PaymentMast.DiscAmt, which is not declared before it"},
        {"computed from a text", computed(QStringLiteral("PaymentMast.PayAmt + PaymentMast.PayID")),
         "the field T.Net computes with PaymentMast.PayID, which is not a number"},
        {"computed from itself", computed(QStringLiteral("PaymentMast.PayAmt + T.Net")), "computes with T.Net, which is not declared before it"},
        {"computed from an expression", computed(QStringLiteral("PaymentMast.PayAmt * 2")),
         "computes \"PaymentMast.PayAmt * 2\", which cannot be worked out: \"*\" is not allowed at position 20"},
        {"computed without operators", computed(QStringLiteral("PaymentMast.PayAmt PaymentMast.PayAmt")),
         "which cannot be worked out: \"PaymentMast.PayAmt\" is not expected at position 20"},
        {"computed from nothing", computed(QStringLiteral(" ")), "the field T.Net computes nothing"},
        {"computed as a text", computed(QStringLiteral("PaymentMast.PayAmt"), QStringLiteral(",\"type\":\"text\"")),
         "the computed field T.Net must be money or a number"},
        {"computed and read", computed(QStringLiteral("PaymentMast.PayAmt"), QStringLiteral(",\"column\":\"p.PayAmt\"")),
         "the field T.Net has both a column and a computation"},
        {"grouped by a computed field", computed(QStringLiteral("PaymentMast.PayAmt")) + QStringLiteral(",\"groups\":[{\"field\":\"T.Net\"}]"),
         "the group field T.Net is computed, not stored"},
        {"computed from an undeclared parameter", computed(QStringLiteral("DaysBetween ({?Nothing}, {?Nothing})")),
         "the field T.Net computes with the parameter Nothing, which is not declared"},
        {"an aggregate of records linked to nothing",
         QStringLiteral("\"data\":{\"from\":{\"table\":\"LoanMast\",\"alias\":\"l\"},\"fields\":[{\"name\":\"LoanMast.LoanID\",\"column\":\"l.LoanID\"},"
                        "{\"name\":\"A.Paid\",\"aggregate\":{\"from\":{\"table\":\"PaymentMast\",\"alias\":\"x\"},\"of\":\"x.PayAmt\"}}]}"),
         "the field A.Paid reads records that no condition links to this report's"},
        {"an aggregate of another alias's column",
         QStringLiteral("\"data\":{\"from\":{\"table\":\"LoanMast\",\"alias\":\"l\"},\"fields\":[{\"name\":\"LoanMast.LoanID\",\"column\":\"l.LoanID\"},"
                        "{\"name\":\"A.Paid\",\"aggregate\":{\"from\":{\"table\":\"PaymentMast\",\"alias\":\"x\"},\"of\":\"l.LoanAmt\","
                        "\"where\":[[\"x.LoanID\",\"=\",\"l.LoanID\"]]}}]}"),
         "the field A.Paid reads l.LoanAmt, which is not a column of x"},
        {"an aggregate compared with SQL",
         QStringLiteral("\"data\":{\"from\":{\"table\":\"LoanMast\",\"alias\":\"l\"},\"fields\":[{\"name\":\"LoanMast.LoanID\",\"column\":\"l.LoanID\"},"
                        "{\"name\":\"A.Paid\",\"aggregate\":{\"from\":{\"table\":\"PaymentMast\",\"alias\":\"x\"},\"of\":\"x.PayAmt\","
                        "\"where\":[[\"x.LoanID\",\"=\",\"l.LoanID OR 1=1\"]]}}]}"),
         "compares with \"l.LoanID OR 1=1\", which is no parameter, column or value"},
        {"an aggregate grouped",
         QStringLiteral("\"data\":{\"from\":{\"table\":\"LoanMast\",\"alias\":\"l\"},\"fields\":[{\"name\":\"LoanMast.LoanID\",\"column\":\"l.LoanID\"},"
                        "{\"name\":\"A.Paid\",\"aggregate\":{\"from\":{\"table\":\"PaymentMast\",\"alias\":\"x\"},\"of\":\"x.PayAmt\","
                        "\"where\":[[\"x.LoanID\",\"=\",\"l.LoanID\"]]}}]},\"groups\":[{\"field\":\"A.Paid\"}]"),
         "the group field A.Paid is computed, not stored"},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop, so a message left by one case cannot satisfy the check of the
        // next.
        ReportTemplate t;
        QString err;
        // Only the case that is not JSON starts with a brace; wrapping it would change where the
        // text breaks off.
        const QByteArray json = c.json.startsWith(QLatin1Char('{')) ? c.json.toUtf8() : withData(c.json);
        EXPECT_FALSE(ParseReportTemplate(json, QStringLiteral("T.json"), &t, &err));
        EXPECT_TRUE(err.startsWith(QStringLiteral("The report template T.json cannot be "))) << err.toStdString();
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.reason))) << err.toStdString();
    }
    ReportTemplate t;
    QString err;
    // The counterpart to the refusals: the shared data by itself must parse. Otherwise the cases
    // built on it could fail for a fault in that common part.
    EXPECT_TRUE(ParseReportTemplate(withData(d), QStringLiteral("T.json"), &t, &err)) << err.toStdString();
    // A file name is shown as it is, "%1" and all.
    EXPECT_FALSE(ParseReportTemplate("{\"report\": ", QStringLiteral("Rate 5%1.json"), &t, &err));
    EXPECT_TRUE(err.startsWith(QStringLiteral("The report template Rate 5%1.json cannot be read: "))) << err.toStdString();
    // The text {"report": is 10 characters and a blank follows it, so the parser runs out at
    // offset 11, where the value should begin.
    EXPECT_TRUE(err.endsWith(QStringLiteral(" at offset 11."))) << err.toStdString();
}

} // namespace

namespace {

// A failed ASSERT leaves only this helper, not the calling test, so the test goes on and its load
// is likely to fail too. The file is closed when f goes out of scope, which puts the text on disk
// before the loader reads it.
void writeFile(const QString& path, const char* text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

TEST(ReportTemplateBases, AListExtendsItsBaseAndLaysOutItsColumns)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // "extends": "loans" leads to loans.base.json. The base names no report; it holds the page,
    // data and bands that the files below build on. SalesmanID has "select": false, which lets a
    // formula use it without reading it.
    writeFile(dir.filePath(QStringLiteral("loans.base.json")), R"({
      "page": { "size": "A4", "margins": [12, 10, 12, 10] },
      "data": { "from": { "table": "LoanMast", "alias": "l" }, "distinct": true,
                "joins": [ { "table": "CustMast", "alias": "c", "on": [["c.CustID", "l.CustID"]] } ],
                "fields": [ { "name": "LoanMast.LoanID", "column": "l.LoanID" },
                            { "name": "LoanMast.LoanBal", "column": "l.LoanBal", "type": "money" },
                            { "name": "LoanMast.SalesmanID", "column": "l.SalesmanID", "select": false } ] },
      "bands": { "pageHeader": { "height": 8, "columnCaptions": true,
                                 "items": [ { "type": "line", "x": 0, "y": 7, "w": "page", "h": 0 } ] },
                 "reportFooter": { "height": 6, "columnTotals": true, "totalsY": 0,
                                   "items": [ { "type": "text", "text": "Total", "x": 30, "y": 0, "w": 20, "h": 5, "anchor": "right" } ] } }
    })");
    // The report's own "from" replaces the base's, and LoanMast comes back as a join. It has to
    // keep the alias l, because the base's fields and its customer join are written against l.
    writeFile(dir.filePath(QStringLiteral("Charges.json")), R"({
      "report": "Charges.rpt", "extends": "loans", "title": "Charges",
      "data": { "from": { "table": "ChargeMast", "alias": "h" },
                "joins": [ { "table": "LoanMast", "alias": "l", "on": [["l.LoanID", "h.LoanID"]] } ],
                "fields": [ { "name": "ChargeMast.ChargeAmt", "column": "h.ChargeAmt", "type": "money" } ] },
      "columns": [ { "field": "LoanMast.LoanID", "caption": "Loan", "w": 40 },
                   { "field": "ChargeMast.ChargeAmt", "caption": "Amount", "w": 30, "total": "sum" } ]
    })");
    ReportTemplate t;
    QString err;
    ASSERT_TRUE(LoadReportTemplate({dir.path()}, QStringLiteral("Charges.rpt"), &t, &err)) << err.toStdString();
    // The file's own table first, then the base's joins; the formula-only field is no column.
    ReportQuery q;
    ASSERT_TRUE(BuildReportQuery(t, QStringLiteral("{LoanMast.SalesmanID} = 'S1'"), ConnName::Kestrel, &q, &err)) << err.toStdString();
    // The alias number is the field's place in the merged list, base fields first: LoanID 0,
    // LoanBal 1, SalesmanID 2, ChargeAmt 3. SalesmanID is not selected, so f2 is left out and the
    // later number does not move up. LoanBal is read although no column shows it.
    EXPECT_EQ(q.sql.toStdString(), "SELECT DISTINCT l.LoanID AS f0, l.LoanBal AS f1, h.ChargeAmt AS f3 FROM ChargeMast h LEFT JOIN LoanMast l ON "
                                   "l.LoanID = h.LoanID LEFT JOIN CustMast c ON c.CustID = l.CustID WHERE l.SalesmanID = ?");
    // Captions in the page header, values in a made detail band, the total under its column;
    // "page" widths and right anchors measured between the margins (186 mm).
    ASSERT_EQ(t.pageHeader.items.size(), 3);
    // A4 is 210 mm wide, less margins of 12 mm on each side: 186. The base's line comes first in
    // the band and the two captions are added after it.
    EXPECT_DOUBLE_EQ(t.pageHeader.items[0].w, 186);
    EXPECT_EQ(t.pageHeader.items[2].text, QStringLiteral("Amount"));
    EXPECT_EQ(t.pageHeader.items[2].align, ItemAlign::Right);
    ASSERT_EQ(t.detail.items.size(), 2);
    // The first column takes 40 mm, so the second begins at 40, and its value is set 0.8 mm
    // further in.
    EXPECT_DOUBLE_EQ(t.detail.items[1].x, 40.8);
    // The column entry states no format; the money form follows from the declared type of the
    // field.
    EXPECT_EQ(t.detail.items[1].form, DisplayForm::Money);
    ASSERT_EQ(t.reportFooter.items.size(), 2);
    // With a right anchor, x is the distance from the right margin to the item's right edge: 186 -
    // 30 - 20 = 136.
    EXPECT_DOUBLE_EQ(t.reportFooter.items[0].x, 136);
    EXPECT_EQ(t.reportFooter.items[1].kind, ItemKind::Total);

    // Refused: columns wider than the page, showing a formula-only field, a missing base.
    writeFile(dir.filePath(QStringLiteral("Wide.json")), R"({ "report": "Wide.rpt", "extends": "loans",
      "columns": [ { "field": "LoanMast.LoanID", "caption": "Loan", "w": 100 }, { "field": "LoanMast.LoanBal", "caption": "Bal", "w": 90 } ] })");
    // 100 and 90 make 190 mm, 4 more than the 186 mm between the margins. The load fails with both
    // figures instead of letting a column run off the page.
    EXPECT_FALSE(LoadReportTemplate({dir.path()}, QStringLiteral("Wide.rpt"), &t, &err));
    EXPECT_TRUE(err.endsWith(QStringLiteral("the columns are 190 mm wide, wider than the page's 186 mm."))) << err.toStdString();
    writeFile(dir.filePath(QStringLiteral("Hidden.json")), R"({ "report": "Hidden.rpt", "extends": "loans",
      "columns": [ { "field": "LoanMast.SalesmanID", "caption": "Salesman", "w": 30 } ] })");
    // A field marked "select": false is not in the query's result, so a column showing it would
    // have no value to print.
    EXPECT_FALSE(LoadReportTemplate({dir.path()}, QStringLiteral("Hidden.rpt"), &t, &err));
    EXPECT_TRUE(err.endsWith(QStringLiteral("the detail shows the field LoanMast.SalesmanID, which is for selection only."))) << err.toStdString();
    writeFile(dir.filePath(QStringLiteral("Orphan.json")), R"({ "report": "Orphan.rpt", "extends": "nothing" })");
    EXPECT_FALSE(LoadReportTemplate({dir.path()}, QStringLiteral("Orphan.rpt"), &t, &err));
    // The message names the base file looked for and, in brackets, the report that asked for it.
    EXPECT_EQ(err, QStringLiteral("There is no report template for nothing.base.json (the base of Orphan.rpt)."));
}

// A missing file is named as it is: the template, the one a variant stands on, or a base.
TEST(ReportTemplates, TheMessageNamesTheFileThatIsMissing)
{
    // The cases copy shipped templates, so they depend on how those files really build on one
    // another. Changing what one of them extends means changing the table below.
    const QDir shipped(shippedTemplates());
    struct Case {
        const char* report;
        // Files copied into an otherwise empty folder; whatever else the report needs is missing
        // there.
        QStringList present;
        // Compared in full. The name in brackets is the file that directly needs the missing one,
        // not always the report requested: PaymentListC.rpt with PaymentList.json present blames
        // PaymentList.rpt for the missing payment.base.json.
        const char* message;
    } cases[] = {
        {"PaymentList.rpt", {}, "There is no report template for PaymentList.rpt."},
        {"PaymentList.rpt", {QStringLiteral("PaymentList.json")}, "There is no report template for payment.base.json (the base of PaymentList.rpt)."},
        {"PaymentListC.rpt", {QStringLiteral("PaymentListC.json"), QStringLiteral("PaymentList.json")},
         "There is no report template for payment.base.json (the base of PaymentList.rpt)."},
        {"PaymentListC.rpt", {QStringLiteral("PaymentListC.json")}, "There is no report template for PaymentList.rpt (the base of PaymentListC.rpt)."},
        // A base that stands on another base.
        {"AgreeJ.rpt", {QStringLiteral("AgreeJ.json"), QStringLiteral("letter.base.json")},
         "There is no report template for loan.base.json (the base of letter.base.json)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        // A new folder for each case, removed at the end of the pass, so files copied for one case
        // cannot fill a gap in the next.
        QTemporaryDir dir;
        // The copy fails if the shipped file is gone or renamed. Without the assertion, that would
        // look like the missing template the case expects.
        for (const QString& f : c.present) ASSERT_TRUE(QFile::copy(shipped.filePath(f), dir.filePath(f))) << f.toStdString();
        ReportTemplate t;
        QString err;
        EXPECT_FALSE(LoadReportTemplate({dir.path()}, QString::fromUtf8(c.report), &t, &err));
        EXPECT_EQ(err.toStdString(), c.message);
    }
}

} // namespace
