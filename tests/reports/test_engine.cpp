// The report engine end to end: data from the database, a PDF's text, the preview window,
// settings kept between runs, and failures that never reach SQL or end the program.
#include "support/pdftext.h"
#include "core/catalog.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/sqltext.h"
#include "reports/engine/engine.h"
#include "reports/engine/ui/reportengine.h"
#include "reports/engine/ui/reportpreview.h"
#include "support/responder.h"
#include "support/testdb.h"
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs reports from template to finished output against a small, fixed set of payments and checks
// what comes out. The fixture fills the tables and points one engine at a template folder; a test
// then goes one of two ways. Either it sets the engine up, calls run() and reads back the PDF or
// preview window, or it passes a copy of the engine's settings to PrepareReport and inspects the
// record count and page texts directly. Expected counts and totals are worked out from the rows
// inserted in SetUp, so changing one of those rows changes the numbers in several tests. Settings
// stay on the engine between runs within a test, so each run inherits what the previous one left.
QString shippedTemplates()
{
    // QStringLiteral works on a literal at compile time, so the macro must expand to a quoted
    // path, not to a bare word or a variable.
    return QStringLiteral(KESTREL_REPORT_TEMPLATES);
}

// Runs a command-line tool on one file and gives back its standard output. A tool that is not
// installed, or is still running after 30 seconds, gives an empty string, so the contains() checks
// on the result fail instead of being skipped. The exit code is not looked at. The file goes as a
// separate argument, so blanks in its path need no quoting.
QString toolOutput(const QString& program, const QString& file)
{
    QProcess p;
    p.start(program, {file});
    if (!p.waitForFinished(30000)) return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Selects January 2024 from its first second to its last. Of the six payments in SetUp it takes
// four: those of 5, 10, 20 and 31 January. The ones dated 31 December 2023 and 1 February 2024 sit
// just outside either end.
const char* kJanuary = "{PaymentMast.PayDate} >= DateTime (2024, 1, 1, 00, 00, 00) and {PaymentMast.PayDate} <= DateTime (2024, 1, 31, 23, 59, 59) ";

// Shared ground for the report tests: two companies, four customers, six payments and an engine
// that reads the shipped templates. GoogleTest builds a new fixture object for each test, so
// engine settings made in one test do not reach the next.
class ReportEngineTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be asked about here; otherwise the statements below would run without the database the
        // base was to prepare.
        if (IsSkipped() || HasFatalFailure()) return;
        CompanyName = QStringLiteral("Kestrel Credit Sdn Bhd");
        // These column lists are used only when the table does not exist yet; createTable leaves
        // an existing table as it is. A column added here therefore has no effect where the
        // catalogue already defines the table.
        createTable(QStringLiteral("CompMast"), {Col::text(QStringLiteral("CompCode"), 20), Col::text(QStringLiteral("CompDesc"), 100),
                                                 Col::text(QStringLiteral("Address"), 255), Col::text(QStringLiteral("CompNo"), 50),
                                                 Col::text(QStringLiteral("Tel1"), 50)});
        createTable(QStringLiteral("CustMast"), {Col::text(QStringLiteral("CustID"), 20), Col::text(QStringLiteral("CustName"), 100),
                                                 Col::text(QStringLiteral("CompCatCode"), 20)});
        createTable(QStringLiteral("PaymentMast"),
                    {Col::text(QStringLiteral("PayID"), 30), Col::text(QStringLiteral("LoanID"), 30), Col::text(QStringLiteral("CustID"), 20),
                     Col::text(QStringLiteral("CompCode"), 20), Col::text(QStringLiteral("UserID"), 20), Col::dateTime(QStringLiteral("PayDate")),
                     Col::text(QStringLiteral("ReceiptNo"), 30), Col::text(QStringLiteral("CollectInfoID"), 20), Col::text(QStringLiteral("Bank"), 20),
                     Col::text(QStringLiteral("ChqNo"), 20), Col::money(QStringLiteral("PayAmt")), Col::money(QStringLiteral("IntAmt")),
                     Col::money(QStringLiteral("ChargeAmt")), Col::money(QStringLiteral("DiscAmt")), Col::money(QStringLiteral("CollectorAmt")),
                     Col::money(QStringLiteral("NewLoanBal")),
                     Col::dateTime(QStringLiteral("NextDueDate")), Col::text(QStringLiteral("Memo1"), 255), Col::text(QStringLiteral("AMLACode"), 100)});
        exec(QStringLiteral("INSERT INTO CompMast (CompCode, CompDesc, Address, CompNo, Tel1) VALUES ('HQ', 'Kestrel Credit Sdn Bhd', "
                            "'12 Jalan Bunga Raya, 50000 Kuala Lumpur', '123456-K', '03-2141 8888')"));
        exec(QStringLiteral("INSERT INTO CompMast (CompCode, CompDesc, Address, CompNo, Tel1) VALUES ('BR', 'Kestrel Credit (Ipoh)', '8 Jalan Sultan Idris', '123456-K', '05-254 1111')"));
        // The names are chosen for their trouble: O'Brien needs its quote escaped in SQL and in
        // formulas, and the Chinese name must survive the database, the layout and the PDF fonts.
        // C003 and C004 each have one payment in January, so both names must show up in the
        // January list.
        for (const auto& [id, name] : {std::pair{"C001", "Tan Ah Kow"}, {"C002", "Siti Aminah"}, {"C003", "O'Brien Lee"}, {"C004", "陈大文"}})
            exec(QStringLiteral("INSERT INTO CustMast (CustID, CustName, CompCatCode) VALUES (%1, %2, 'GEN')")
                     .arg(QuoteSql(QString::fromUtf8(id)), QuoteSql(QString::fromUtf8(name))));
        // HQ's January payments are this one and the next two: 500.00 + 500.00 + 1,250.75 =
        // 2,250.75, with interest 20.00 + 12.25 = 32.25 and discount 5.50. With BR's 300.00 the
        // January grand total is 2,550.75.
        payment("HQ-0001-001", "HQ-0001", "C001", "HQ", SqlDate(QDate(2024, 1, 5)), "R0001", "CASH", "500.00", "20.00", "0", "4500.00");
        payment("HQ-0001-002", "HQ-0001", "C001", "HQ", SqlDate(QDate(2024, 1, 20)), "R0002", "CHEQUE", "500.00", "0", "5.50", "4000.00");
        // The one payment of the six stored with a time of day. A range that stopped at midnight
        // on 31 January, or a day compared by plain equality, would lose it, and the date tests
        // lean on that.
        payment("HQ-0002-001", "HQ-0002", "C004", "HQ", SqlDateTime(QDateTime(QDate(2024, 1, 31), QTime(15, 30))), "R0003", "CASH", "1250.75",
                "12.25", "0", "8749.25");
        payment("BR-0001-001", "BR-0001", "C003", "BR", SqlDate(QDate(2024, 1, 10)), "R0101", "CASH", "300.00", "0", "0", "0");
        // Falls one day after the January range, as the next payment falls one day before it.
        // Their amounts, 999.99 and 777.77, occur nowhere else in the set, so finding one in a
        // January report means the filter let it through.
        payment("BR-0002-001", "BR-0002", "C002", "BR", SqlDate(QDate(2024, 2, 1)), "R0102", "CASH", "999.99", "0", "0", "100.00");
        payment("HQ-0003-001", "HQ-0003", "C002", "HQ", SqlDate(QDate(2023, 12, 31)), "R0000", "CASH", "777.77", "0", "0", "100.00");
        engine_.setTemplateFolder(shippedTemplates());
        // With prompts off, a failed run shows itself only through run()'s result and lastError().
        // The test of failures turns them on again for itself.
        engine_.setShowErrors(false);
    }

    // Creates a table unless it is already there, running in order each statement that
    // CreateTableSql gives for the kind of database in use. More than one statement may come back,
    // hence the loop.
    void createTable(const QString& name, const QList<ColumnDef>& cols)
    {
        if (TableExists(name)) return;  // the catalogue has it
        TableDef t;
        t.name = name;
        t.columns = cols;
        for (const QString& sql : CreateTableSql(t, Db::kind())) exec(sql);
    }

    // Runs one statement and turns a DbError into a test failure that quotes the SQL. The failure
    // is not fatal: the caller goes on, so later failures may only be the result of the first one
    // reported.
    void exec(const QString& sql)
    {
        try {
            Exec(sql);
        } catch (const DbError& e) {
            ADD_FAILURE() << sql.toStdString() << ": " << e.text().toStdString();
        }
    }

    // Inserts one payment. The date comes as finished SQL text from SqlDate or SqlDateTime and
    // goes in unquoted, while the other texts are quoted here and the amounts pass through
    // SqlNumber. ChargeAmt is stored as 0; CollectorAmt is left out of the column list and so
    // stays null unless the table gives it a default, a case the receipt test relies on.
    void payment(const char* id, const char* loan, const char* cust, const char* comp, const QString& date, const char* receipt,
                 const char* collect, const char* pay, const char* intAmt, const char* disc, const char* bal)
    {
        // The values go in by two arg() calls because one call takes at most nine strings. The
        // first fills %1 to %9, the second the lowest markers left, %10 to %12. Adding a column
        // means renumbering the markers and keeping both calls in step with them.
        exec(QStringLiteral("INSERT INTO PaymentMast (PayID, LoanID, CustID, CompCode, UserID, PayDate, ReceiptNo, CollectInfoID, Bank, ChqNo, "
                            "PayAmt, IntAmt, ChargeAmt, DiscAmt, NewLoanBal, NextDueDate, Memo1, AMLACode) VALUES (%1, %2, %3, %4, 'CLERK1', %5, %6, %7, "
                            "'CASH', '', %8, %9, 0, %10, %11, %12, 'Paid at counter', '')")
                 .arg(QuoteSql(QString::fromUtf8(id)), QuoteSql(QString::fromUtf8(loan)), QuoteSql(QString::fromUtf8(cust)),
                      QuoteSql(QString::fromUtf8(comp)), date, QuoteSql(QString::fromUtf8(receipt)), QuoteSql(QString::fromUtf8(collect)),
                      SqlNumber(QString::fromUtf8(pay)), SqlNumber(QString::fromUtf8(intAmt)))
                 .arg(SqlNumber(QString::fromUtf8(disc)), SqlNumber(QString::fromUtf8(bal)), SqlDate(QDate(2024, 2, 28))));
    }

    // Lays a report out without sending it anywhere. It works on a copy of the settings, so the
    // engine keeps its own report name and formula, but everything else set on the engine, such as
    // the template folder, window title and parameter slots, applies here too.
    ReportOutcome prepare(const QString& report, const QString& formula)
    {
        ReportSettings s = engine_.settings();
        s.reportFileName = report;
        s.selectionFormula = formula;
        return PrepareReport(s);
    }

    // Runs the report through the engine into a PDF in the test's folder and returns the text read
    // back from it. A failed run is recorded with the engine's message and gives an empty string.
    // The report name, formula, File destination and file name all stay set on the engine
    // afterwards. Calls that use the default name write to the same out.pdf.
    QString pdfOf(const QString& report, const QString& formula, const QString& name = QStringLiteral("out.pdf"))
    {
        const QString file = home_ + QLatin1Char('/') + name;
        engine_.setReportFileName(report);
        engine_.setSelectionFormula(formula);
        engine_.setDestination(ReportDestination::File);
        engine_.setPrintFileName(file);
        if (!engine_.run()) {
            ADD_FAILURE() << engine_.lastError().toStdString();
            return QString();
        }
        return PdfText(file);
    }

    // Keeps its settings from one run to the next. A test that runs it more than once has to set
    // again whatever should differ.
    ReportEngine engine_;
};

TEST_F(ReportEngineTest, ListPrintsTheSelectedRowsByCompanyWithTotals)
{
    // The window title is also printed on the report, which is why the same text is looked for in
    // the PDF below.
    engine_.setWindowTitle(QStringLiteral("From 01-01-2024 to 31-01-2024"));
    engine_.setParameterField(0, QStringLiteral("RptID;True;True"));
    // The report is named by a full path with a backslash, as well as by bare name further down.
    // Either way the template comes from the engine's template folder.
    const QString text = pdfOf(ReportPath + QStringLiteral("\\PaymentList.rpt"), QString::fromUtf8(kJanuary));
    ASSERT_FALSE(text.isEmpty());
    for (const char* want : {"Kestrel Credit Sdn Bhd", "Payment Report", "From 01-01-2024 to 31-01-2024", "HQ-0001-001", "HQ-0001-002",
                             "HQ-0002-001", "BR-0001-001", "O'Brien Lee", "陈大文", "31-01-2024", "1,250.75", "Total for company",
                             "2,250.75", "32.25", "5.50", "300.00", "Grand total", "2,550.75", "Page 1 of 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(want))) << want << "\n" << text.toStdString();
    // Outside the date range: the day before and the day after.
    EXPECT_FALSE(text.contains(QStringLiteral("HQ-0003-001")));
    EXPECT_FALSE(text.contains(QStringLiteral("BR-0002-001")));
    EXPECT_FALSE(text.contains(QStringLiteral("999.99")));

    // Groups in company order, each followed by its own total.
    const ReportOutcome o = prepare(QStringLiteral("PaymentList.rpt"), QString::fromUtf8(kJanuary));
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    // The January payments: three of HQ and one of BR.
    EXPECT_EQ(o.report.recordCount, 4);
    const QStringList t = o.report.pageTexts(0);
    const int br = t.indexOf(QStringLiteral("Kestrel Credit (Ipoh)"));
    // The search starts at index 2 because the company name is also the heading that opens the
    // page. Searching from 0 would find that heading, ahead of the Ipoh group, and the order check
    // below would fail.
    const int hq = t.indexOf(QStringLiteral("Kestrel Credit Sdn Bhd"), 2);
    ASSERT_GE(br, 0);
    ASSERT_GT(hq, br);
    // Looks for the amount only from the first company total after the Ipoh heading. The single BR
    // payment is also 300.00, so a search from the heading itself would find the detail line and
    // say nothing about the total.
    const int brTotal = t.indexOf(QStringLiteral("300.00"), t.indexOf(QStringLiteral("Total for company"), br));
    EXPECT_LT(brTotal, hq);
    EXPECT_GT(t.indexOf(QStringLiteral("2,250.75")), hq);
    // One total for each company that has records. The texts are compared whole, so the grand
    // total line is not counted.
    EXPECT_EQ(t.count(QStringLiteral("Total for company")), 2);
    // No record selected: the report still prints, with nothing to add up.
    const ReportOutcome none = prepare(QStringLiteral("PaymentList.rpt"), QStringLiteral("{PaymentMast.CompCode} = 'NONE'"));
    // An empty selection is a success, not an error: one page with a grand total of 0.00, and no
    // company total because no group was ever opened.
    ASSERT_TRUE(none.ok) << none.error.toStdString();
    ASSERT_EQ(none.report.pages.size(), 1);
    const QStringList nt = none.report.pageTexts(0);
    EXPECT_TRUE(nt.contains(QStringLiteral("Grand total")));
    EXPECT_TRUE(nt.contains(QStringLiteral("0.00")));
    EXPECT_FALSE(nt.contains(QStringLiteral("Total for company")));
    // Page one: the report header above the column titles.
    EXPECT_LT(t.indexOf(QStringLiteral("Payment Report")), t.indexOf(QStringLiteral("Receipt No")));
}

TEST_F(ReportEngineTest, ChineseVariantPrintsChineseCaptions)
{
    // Same rows and formula as the English list, so the grand total is again 2,550.75; only the
    // captions differ.
    const QString text = pdfOf(QStringLiteral("PaymentListC.rpt"), QString::fromUtf8(kJanuary));
    for (const char* want : {"付款报告", "收据号码", "公司小计", "总计", "第 1 ", "陈大文", "2,550.75"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(want))) << want << "\n" << text.toStdString();
    // An English caption here would mean that the other list's template had been used, or that a
    // caption was left untranslated.
    EXPECT_FALSE(text.contains(QStringLiteral("Grand total")));
    // A4 paper; the Latin texts in DejaVu Sans, the Chinese ones in WenQuanYi Micro Hei, both embedded.
    const QString pdf = home_ + QStringLiteral("/out.pdf");
    // pdfinfo names the paper beside the page size when the size matches a known one. This check
    // and the next one need pdfinfo and pdffonts on the machine; without them the output is empty
    // and the checks fail.
    EXPECT_TRUE(toolOutput(QStringLiteral("pdfinfo"), pdf).contains(QStringLiteral("(A4)"))) << toolOutput(QStringLiteral("pdfinfo"), pdf).toStdString();
    const QString fonts = toolOutput(QStringLiteral("pdffonts"), pdf);
    EXPECT_TRUE(fonts.contains(QStringLiteral("DejaVuSans"))) << fonts.toStdString();
    EXPECT_TRUE(fonts.contains(QStringLiteral("WenQuanYiMicroHei"))) << fonts.toStdString();
    // Keeps a copy for viewing when the variable names a folder; unset or empty, nothing is copied
    // and the test's result is the same. QFile::copy does not replace an existing file, so a copy
    // from an earlier run stays until it is removed.
    const QString shots = qEnvironmentVariable("KESTREL_REPORT_SHOTS");
    if (!shots.isEmpty() && QDir().mkpath(shots)) QFile::copy(home_ + QStringLiteral("/out.pdf"), shots + QStringLiteral("/listC.pdf"));
}

TEST_F(ReportEngineTest, ReceiptPrintsOneRecordWithItsPicture)
{
    // The picture has to be in place before the report is prepared. The loop over the laid-out
    // items below then checks that the receipt refers to this very file.
    QDir(home_).mkpath(QStringLiteral("Image"));
    QImage pic(120, 120, QImage::Format_RGB32);
    pic.fill(QColor(30, 80, 160));
    ASSERT_TRUE(pic.save(home_ + QStringLiteral("/Image/b1.bmp"), "BMP"));
    // For the receipt this parameter is a number, whereas the list test passes True under the same
    // name. The failure test shows a word being refused here.
    engine_.setParameterField(0, QStringLiteral("RptID;0;True"));
    // Every part the payment applies to the loan: instalment, late interest, other charges and
    // Flexi interest; the total received is that less the discount given.
    Exec(QStringLiteral("UPDATE PaymentMast SET ChargeAmt = ?, CollectorAmt = ?, DiscAmt = ? WHERE PayID = ?"),
         {QStringLiteral("3.00"), QStringLiteral("7.50"), QStringLiteral("2.25"), QStringLiteral("HQ-0002-001")});
    // The expected figures come from the amounts just stored: 1,250.75 + 12.25 + 3.00 + 7.50 =
    // 1,273.50 applied to the loan, and less the 2.25 discount 1,271.25 received.
    const QString formula = QStringLiteral("{PaymentMast.PayID}=") + QuoteSql(QStringLiteral("HQ-0002-001"));
    // simplified() turns each run of blanks and line breaks into one blank. Without it a caption
    // and its amount, which stand apart on the page, could not be matched as one text such as
    // "Total received 1,271.25".
    const QString text = pdfOf(ReportPath + QStringLiteral("\\Payment Receipt.rpt"), formula, QStringLiteral("receipt.pdf")).simplified();
    for (const char* want : {"Official Receipt", "Kestrel Credit Sdn Bhd", "12 Jalan Bunga Raya", "R0003", "31-01-2024", "陈大文",
                             "HQ-0002-001", "1,250.75", "12.25", "3.00", "Flexi interest", "7.50", "Applied to loan 1,273.50",
                             "Less discount given 2.25", "Total received 1,271.25",
                             "8,749.25", "28-02-2024", "CLERK1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(want))) << want << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("HQ-0001-001")));
    const QString shots = qEnvironmentVariable("KESTREL_REPORT_SHOTS");  // for a person to look at
    if (!shots.isEmpty() && QDir().mkpath(shots)) QFile::copy(home_ + QStringLiteral("/receipt.pdf"), shots + QStringLiteral("/receipt.pdf"));

    const ReportOutcome o = prepare(QStringLiteral("Payment Receipt.rpt"), formula);
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    ASSERT_EQ(o.report.pages.size(), 1);
    bool picture = false;
    // Paths are compared as QFileInfo, so two spellings of the same file still match. It is enough
    // that one picture on the page is the right one.
    for (const LaidItem& it : o.report.pages[0].items)
        picture = picture || (it.kind == ItemKind::Picture && QFileInfo(it.imagePath) == QFileInfo(home_ + QStringLiteral("/Image/b1.bmp")));
    EXPECT_TRUE(picture);

    // Two receipts selected: one page each.
    const ReportOutcome two = prepare(QStringLiteral("Payment Receipt.rpt"), QStringLiteral("{PaymentMast.LoanID} = 'HQ-0001'"));
    ASSERT_TRUE(two.ok) << two.error.toStdString();
    // Loan HQ-0001 has two payments, which come out in payment order: HQ-0001-001 on the first
    // page and HQ-0001-002 on the second.
    EXPECT_EQ(two.report.pages.size(), 2);
    EXPECT_TRUE(two.report.pageTexts(1).contains(QStringLiteral("HQ-0001-002")));
    // Each its own total; no Flexi interest stored (null) counts as none.
    EXPECT_TRUE(two.report.pageTexts(0).contains(QStringLiteral("520.00")));
    // 500.00 applied, the discount of 5.50 taken from what was received.
    EXPECT_TRUE(two.report.pageTexts(1).contains(QStringLiteral("5.50")));
    EXPECT_TRUE(two.report.pageTexts(1).contains(QStringLiteral("494.50")));
}

// Checks reports whose rows are staged in a table shared by several workstations and several
// reports. Only the key in the formula, workstation plus report name, keeps the sets apart, so the
// rows include one that differs in each half of the key.
TEST_F(ReportEngineTest, StagedReportsPrintOnlyTheirOwnSet)
{
    // A staging template: the report window's date field of this report is the staged date d1.
    const QString folder = home_ + QStringLiteral("/staged");
    ASSERT_TRUE(QDir().mkpath(folder));
    // The template is found by the report's base name: DailyCollection.rpt is looked up as
    // DailyCollection.json.
    QFile tpl(folder + QStringLiteral("/DailyCollection.json"));
    ASSERT_TRUE(tpl.open(QIODevice::WriteOnly));
    // Each field pairs the name a formula uses with the column that is read. LoanMast.TrxDate is
    // mapped to r.d1, so a formula written for the loan table filters on the staged date although
    // no LoanMast table takes part in the query.
    tpl.write(R"({ "report": "DailyCollection.rpt", "title": "Daily Collection",
  "data": { "from": { "table": "MasterReport", "alias": "r" },
    "fields": [ { "name": "MasterReport.pcname", "column": "r.pcname" },
                { "name": "MasterReport.ReportName", "column": "r.reportname" },
                { "name": "MasterReport.recordid", "column": "r.recordid" },
                { "name": "MasterReport.s10", "column": "r.s10" },
                { "name": "MasterReport.c3", "column": "r.c3", "type": "money" },
                { "name": "LoanMast.TrxDate", "column": "r.d1", "type": "date" } ],
    "order": [ "MasterReport.recordid" ] },
  "bands": {
    "detail": { "height": 5, "items": [
      { "type": "field", "field": "MasterReport.recordid", "x": 0, "y": 0, "w": 40, "h": 5 },
      { "type": "field", "field": "MasterReport.c3", "x": 50, "y": 0, "w": 30, "h": 5, "align": "right" } ] },
    "reportFooter": { "height": 6, "items": [
      { "type": "text", "text": "Total collected", "x": 0, "y": 0, "w": 40, "h": 5 },
      { "type": "total", "field": "MasterReport.c3", "x": 50, "y": 0, "w": 30, "h": 5, "align": "right" } ] } } })");
    // Closing writes out what QFile still holds in its buffer. The engine opens the file by itself
    // later and could otherwise find it empty or cut short.
    tpl.close();
    if (!TableExists(QStringLiteral("MasterReport")))
        createTable(QStringLiteral("MasterReport"), {Col::text(QStringLiteral("pcname"), 50), Col::text(QStringLiteral("reportname"), 100),
                                                     Col::text(QStringLiteral("recordid"), 100), Col::text(QStringLiteral("s10"), 255),
                                                     Col::money(QStringLiteral("c3")), Col::dateTime(QStringLiteral("d1"))});
    // R1, R2 and R3 are the set that should print: 100.00 + 50.00 + 20.00 = 170.00. The unwanted
    // rows carry large amounts, so one slipping in would also spoil the total.
    struct Row {
        const char *pc, *report, *id, *comp, *amount;
        QDate day;
    } rows[] = {
        {"AA:BB:CC:00:00:01", "DailyCollection.rpt", "R1", "HQ", "100.00", QDate(2024, 1, 5)},
        {"AA:BB:CC:00:00:01", "DailyCollection.rpt", "R2", "BR", "50.00", QDate(2024, 1, 6)},
        {"AA:BB:CC:00:00:01", "DailyCollection.rpt", "R3", "HQ", "20.00", QDate(2024, 2, 1)},
        {"AA:BB:CC:00:00:02", "DailyCollection.rpt", "X1", "HQ", "999.00", QDate(2024, 1, 5)},   // another workstation
        {"AA:BB:CC:00:00:01", "DailyCollectionC.rpt", "Y1", "HQ", "777.00", QDate(2024, 1, 5)},  // another report
    };
    for (const Row& r : rows)
        exec(QStringLiteral("INSERT INTO MasterReport (pcname, reportname, recordid, s10, c3, d1) VALUES (%1, %2, %3, %4, %5, %6)")
                 .arg(QuoteSql(QString::fromLatin1(r.pc)), QuoteSql(QString::fromLatin1(r.report)), QuoteSql(QString::fromLatin1(r.id)),
                      QuoteSql(QString::fromLatin1(r.comp)), SqlNumber(QString::fromLatin1(r.amount)), SqlDate(r.day)));
    // Replaces the shipped folder for the rest of this test; prepare() picks the change up through
    // the copied settings.
    engine_.setTemplateFolder(folder);
    // Builds the key from the quoted workstation onwards: 'AA:BB:CC:00:00:01' And
    // {MasterReport.ReportName} = 'DailyCollection.rpt'. The caller writes the field name and
    // equals sign in front, which lets the tests spell the field as masterreport.pcname and as
    // MasterReport.pcname; both must find the same field.
    const auto key = [](const char* pc) {
        return QStringLiteral(" And {MasterReport.ReportName} = ").prepend(QuoteSql(QString::fromLatin1(pc)))
            + QuoteSql(QStringLiteral("DailyCollection.rpt"));
    };
    // The staging key alone (the window built no formula), then after the window's own filter.
    const QString keyOnly = QStringLiteral(" {masterreport.pcname} = ") + key("AA:BB:CC:00:00:01");
    const QString text = pdfOf(QStringLiteral("DailyCollection.rpt"), keyOnly, QStringLiteral("staged.pdf"));
    for (const char* want : {"R1", "R2", "R3", "Total collected", "170.00"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(want))) << want << "\n" << text.toStdString();
    for (const char* other : {"X1", "Y1", "999.00", "777.00"})
        EXPECT_FALSE(text.contains(QString::fromLatin1(other))) << other << "\n" << text.toStdString();
    // Each part removes something: the January range drops R3 of 1 February, the company test
    // drops R2, and the key drops X1 and Y1. R1 alone is left.
    const QString filtered = QStringLiteral("{LoanMast.TrxDate} >= DateTime (2024, 1, 1, 00, 00, 00) and {LoanMast.TrxDate} <= "
                                            "DateTime (2024, 1, 31, 23, 59, 59)  and  ({MasterReport.s10} = 'HQ' ) ")
        + QStringLiteral(" and {masterreport.pcname} = ") + key("AA:BB:CC:00:00:01");
    ReportOutcome o = prepare(QStringLiteral("DailyCollection.rpt"), filtered);
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    EXPECT_EQ(o.report.recordCount, 1);
    EXPECT_TRUE(o.report.pageTexts(0).contains(QStringLiteral("R1")));
    // The other workstation sees only its own row of the same report.
    o = prepare(QStringLiteral("DailyCollection.rpt"), QStringLiteral("{MasterReport.pcname}=") + key("AA:BB:CC:00:00:02"));
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    EXPECT_EQ(o.report.recordCount, 1);
    EXPECT_TRUE(o.report.pageTexts(0).contains(QStringLiteral("X1")));
}

// A Date in a formula stands for the whole day, while a DateTime is compared to the second. The
// pairs of cases around 31 January 15:30 show where the two part.
TEST_F(ReportEngineTest, DateConditionsCoverWholeDaysWhateverTheStoredTime)
{
    // The counts are over all six payments, with no date range added. At 15:30 on 31 January, "<="
    // takes that payment and gives 5, "<" leaves it out and gives 4. Being later than midnight on
    // the same day takes it and the one of 1 February, so 2. The amount case finds 777.77, 999.99
    // and 1,250.75 but not the two of exactly 500.00.
    struct Case {
        const char* formula;
        int rows;
    } cases[] = {
        {"{PaymentMast.PayDate} = Date (2024, 1, 31)", 1},           // stored with 15:30
        {"{PaymentMast.PayDate} = Date (2024, 1, 5)", 1},            // stored as a date
        {"{PaymentMast.PayDate} <= DateTime (2024, 1, 31, 15, 30, 00)", 5},
        {"{PaymentMast.PayDate} < DateTime (2024, 1, 31, 15, 30, 00)", 4},
        {"{PaymentMast.PayDate} > DateTime (2024, 1, 31, 00, 00, 00)", 2},
        {"{PaymentMast.PayDate} <> Date (2024, 1, 31)", 5},
        {"{PaymentMast.PayAmt} > 500 and {PaymentMast.PayAmt} <= 1250.75", 3},
        {"{PaymentMast.DiscAmt} = 5.5", 1},
        {"not ({PaymentMast.CompCode} = 'HQ') and {PaymentMast.NewLoanBal} <= 0", 1},
    };
    for (const Case& c : cases) {
        // Names the formula in any failure below, since all cases share the same lines.
        SCOPED_TRACE(c.formula);
        const ReportOutcome o = prepare(QStringLiteral("PaymentList.rpt"), QString::fromUtf8(c.formula));
        ASSERT_TRUE(o.ok) << o.error.toStdString();
        EXPECT_EQ(o.report.recordCount, c.rows);
    }
}

// The day after 31 December 9999 no longer has a four-digit year, so a condition on that day
// cannot be turned into "before the next day" as it can for others. These cases hold each operator
// to the right answer at that edge.
TEST_F(ReportEngineTest, TheLastDayADateCanHaveIsFound)
{
    // Two more payments on the last day, one stored as a date and one at 15:30, make eight in all.
    // Six lie before that day, which is why "<>" and "<" both expect 6.
    payment("HQ-9999-001", "HQ-9999", "C001", "HQ", SqlDate(QDate(9999, 12, 31)), "R9998", "CASH", "10.00", "0", "0", "0");
    payment("HQ-9999-002", "HQ-9999", "C001", "HQ", SqlDateTime(QDateTime(QDate(9999, 12, 31), QTime(15, 30))), "R9999", "CASH", "10.00", "0",
            "0", "0");
    // The last case joins a condition nothing can meet, later than the final second, with one that
    // finds a single payment. It must give 1: the impossible half may not fail the query or
    // swallow the other half.
    struct Case {
        const char* formula;
        int rows;
    } cases[] = {
        {"{PaymentMast.PayDate} >= DateTime (2024, 2, 1, 00, 00, 00) and {PaymentMast.PayDate} <= DateTime (9999, 12, 31, 23, 59, 59) ", 3},
        {"{PaymentMast.PayDate} <= DateTime (9999, 12, 31, 23, 59, 59) ", 8},
        {"{PaymentMast.PayDate} = Date (9999, 12, 31)", 2},
        {"{PaymentMast.PayDate} <> Date (9999, 12, 31)", 6},
        {"{PaymentMast.PayDate} < Date (9999, 12, 31)", 6},
        {"{PaymentMast.PayDate} > Date (9999, 12, 30)", 2},
        {"{PaymentMast.PayDate} > Date (9999, 12, 31)", 0},
        {"{PaymentMast.PayDate} >= DateTime (9999, 12, 31, 15, 30, 00)", 1},
        {"{PaymentMast.PayDate} > DateTime (9999, 12, 31, 23, 59, 59) or {PaymentMast.PayID} = 'HQ-0001-001'", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        const ReportOutcome o = prepare(QStringLiteral("PaymentList.rpt"), QString::fromUtf8(c.formula));
        ASSERT_TRUE(o.ok) << o.error.toStdString();
        EXPECT_EQ(o.report.recordCount, c.rows);
    }
}

// Builds formulas right up to the limits on nesting and number of conditions and has the database
// run them, then goes past each limit. The limits are useful only if whatever they admit can also
// be executed.
TEST_F(ReportEngineTest, LongListsAndTheDeepestFormulasRunOnTheDatabase)
{
    // Joins n terms with "or" inside one pair of parentheses. That pair counts as a nesting level,
    // which the deepest case below has to allow for.
    const auto orList = [](int n, const std::function<QString(int)>& term) {
        QStringList terms;
        for (int i = 0; i < n; ++i) terms << term(i);
        return QStringLiteral(" (") + terms.join(QStringLiteral(" or ")) + QStringLiteral(") ");
    };
    // The first three terms name real payments, the rest ids such as X3 that no row has. A list of
    // three or more terms therefore finds exactly three, and all three lie in January, so adding
    // the date range does not change the count.
    const auto payId = [](int i) {
        static const char* real[] = {"HQ-0001-001", "BR-0001-001", "HQ-0002-001"};
        return QStringLiteral("{PaymentMast.PayID} = '%1' ").arg(i < 3 ? QString::fromLatin1(real[i]) : QStringLiteral("X%1").arg(i));
    };
    // Day i is counted from 1 January 2024. The list finds the five payments from that date on,
    // but not the one of 31 December 2023; the limit must be at least 32 for it to reach 1
    // February.
    const auto day = [](int i) {
        const QDate d = QDate(2024, 1, 1).addDays(i);
        return QStringLiteral("{PaymentMast.PayDate} = Date (%1, %2, %3)").arg(QString::number(d.year()), QString::number(d.month()), QString::number(d.day()));
    };
    // n levels of chains of alternating operators around an inner formula, each level with
    // a day's range and, when asked, a NOT (which counts as a level of its own).
    const auto nested = [](int levels, QString inner, bool withNot) {
        for (int i = 0; i < levels; ++i) {
            const QString wrap = withNot && i % 2 ? QStringLiteral("not (%1)").arg(inner) : QStringLiteral("(%1)").arg(inner);
            inner = (i % 2 ? QStringLiteral("{PaymentMast.PayDate} <> Date (2024, 1, %1) or ").arg(i + 1) : QStringLiteral("{PaymentMast.PayAmt} > 0 and "))
                + wrap;
        }
        return inner;
    };
    // The chain of NOTs below expects one record, which holds only for an even limit: NOTs in
    // pairs cancel out and leave "= 5 January". An odd limit would turn it round and find the
    // other five.
    const int depth = kMaxFormulaNesting;
    // The depths are set to land on the limit. With a NOT at every second level, 20 levels cost 20
    // parentheses and 10 NOTs, 30 in all, hence two thirds of the depth. The last case leaves one
    // level for the list's own parentheses, and its depth - 1 outer conditions plus the list's
    // come to one less than the condition limit.
    struct Case {
        const char* name;
        QString formula;
        int rows;  // -1: only that it runs
    } cases[] = {
        {"a hundred listed values", orList(100, payId), 3},
        {"a hundred listed values after a date range", QString::fromUtf8(kJanuary) + QStringLiteral(" and ") + orList(100, payId), 3},
        {"as many days as a formula may have", orList(kMaxFormulaConditions, day), 5},
        {"alternating chains as deep as allowed", nested(depth, QStringLiteral("{PaymentMast.CompCode} = 'HQ'"), false), -1},
        {"alternating chains and NOTs as deep as allowed", nested(depth * 2 / 3, QStringLiteral("{PaymentMast.CompCode} = 'HQ'"), true), -1},
        {"NOTs as deep as allowed", QStringLiteral("not ").repeated(depth) + QStringLiteral("{PaymentMast.PayDate} = Date (2024, 1, 5)"), 1},
        {"a long list inside the deepest chains", nested(depth - 1, orList(kMaxFormulaConditions - depth, payId), false), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReportOutcome o = prepare(QStringLiteral("PaymentList.rpt"), c.formula);
        ASSERT_TRUE(o.ok) << o.error.toStdString();
        if (c.rows >= 0) EXPECT_EQ(o.report.recordCount, c.rows);
    }
    // Past the limits: the formula's message, and nothing runs.
    const ReportOutcome deep = prepare(QStringLiteral("PaymentList.rpt"),
                                       QStringLiteral("(").repeated(18000) + payId(0) + QStringLiteral(")").repeated(18000));
    // A parser that calls itself for each parenthesis could run out of stack on 18,000 of them and
    // end the program. The depth must be refused with a message instead.
    EXPECT_FALSE(deep.ok);
    EXPECT_TRUE(deep.error.startsWith(QStringLiteral("The selection formula cannot be read: parentheses and NOT are nested more than")))
        << deep.error.toStdString();
    // Only the number of conditions is too great here; the nesting is a single level. The message
    // has to state the actual limit, so the expected text is built from the same constant.
    const ReportOutcome huge = prepare(QStringLiteral("PaymentList.rpt"), orList(15000, payId));
    EXPECT_FALSE(huge.ok);
    EXPECT_EQ(huge.error, QStringLiteral("The selection formula is too long: it has more than %1 conditions.").arg(kMaxFormulaConditions));
}

TEST_F(ReportEngineTest, FormulaTextNeverReachesTheDatabase)
{
    // Values typed into the code boxes, quoted as the screens quote them.
    const QStringList typed = {QStringLiteral("x' OR '1'='1"), QStringLiteral("'; DROP TABLE PaymentMast; --"),
                               QStringLiteral("HQ-0001-001' --"), QStringLiteral("' UNION SELECT CustName FROM CustMast --")};
    // Each value must be taken as one piece of text that matches no payment: the formula is
    // accepted and finds nothing. Had the OR in the first one worked as an operator, all six
    // payments would have come back.
    for (const QString& v : typed) {
        SCOPED_TRACE(v.toStdString());
        const ReportOutcome o = prepare(QStringLiteral("PaymentList.rpt"), QStringLiteral("{PaymentMast.PayID} = ") + QuoteSql(v));
        ASSERT_TRUE(o.ok) << o.error.toStdString();
        EXPECT_EQ(o.report.recordCount, 0);
    }
    // Formulas that do not read give their message and run nothing.
    for (const char* f : {"{PaymentMast.PayID} = 'x'; DELETE FROM PaymentMast", "{PaymentMast.PayID} = x OR 1=1",
                          "{PaymentMast.PayID = 'x' OR 1=1}", "1=1", "{UserMast.Password} <> ''"}) {
        SCOPED_TRACE(f);
        const ReportOutcome o = prepare(QStringLiteral("PaymentList.rpt"), QString::fromUtf8(f));
        EXPECT_FALSE(o.ok);
        // The common opening covers both kinds of refusal: text that does not follow the formula's
        // grammar, and a well-formed condition on a field the template does not list, such as
        // {UserMast.Password}.
        EXPECT_TRUE(o.error.startsWith(QStringLiteral("The selection formula "))) << o.error.toStdString();
    }
    // All six payments are still there, so neither the DROP nor the DELETE in the texts above was
    // carried out.
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT COUNT(*) FROM PaymentMast")), QStringLiteral("6"));
    // A quote inside a value finds the record that holds it.
    const ReportOutcome o = prepare(QStringLiteral("PaymentList.rpt"), QStringLiteral("({CustMast.CustName} = 'O''Brien Lee' ) "));
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    EXPECT_EQ(o.report.recordCount, 1);
}

TEST_F(ReportEngineTest, SettingsStayUntilSetAgain)
{
    // With no folder set, the templates are looked for in one place only, under ReportPath. The
    // fixture's engine has its own folder set, so a fresh ReportSettings is used to see the
    // default.
    EXPECT_EQ(ReportTemplateFolders(ReportSettings{}), QStringList{ReportPath + QStringLiteral("/reports")}) << "the program folder's templates";
    engine_.setReportFileName(QStringLiteral("PaymentList.rpt"));
    engine_.setSelectionFormula(QStringLiteral("{PaymentMast.CompCode} = 'BR'"));
    engine_.setWindowTitle(QStringLiteral("(Company Code - BR)"));
    engine_.setParameterField(0, QStringLiteral("RptID;False;True"));
    // A well-formed slot that the report does not know is passed over, not refused. As slots stay
    // set, one filled for an earlier report must not stop the next.
    engine_.setParameterField(1, QStringLiteral("ToDay;date(2024,01,31);True"));  // not a parameter of this report
    engine_.setDestination(ReportDestination::File);
    engine_.setPrintFileName(home_ + QStringLiteral("/a.pdf"));
    ASSERT_TRUE(engine_.run()) << engine_.lastError().toStdString();
    // The next print changes only the formula: the title, slots and destination stay.
    engine_.setSelectionFormula(QStringLiteral("{PaymentMast.CompCode} = 'HQ'"));
    engine_.setPrintFileName(home_ + QStringLiteral("/b.pdf"));
    ASSERT_TRUE(engine_.run()) << engine_.lastError().toStdString();
    EXPECT_EQ(engine_.parameterField(0), QStringLiteral("RptID;False;True"));
    EXPECT_EQ(engine_.parameterField(1), QStringLiteral("ToDay;date(2024,01,31);True"));
    EXPECT_EQ(engine_.settings().windowTitle, QStringLiteral("(Company Code - BR)"));
    const QString b = PdfText(home_ + QStringLiteral("/b.pdf"));
    // With no date range in the formula the payment of 31 December 2023 belongs in the list. BR's
    // being absent shows that the new formula replaced the old one and was not added to it.
    EXPECT_TRUE(b.contains(QStringLiteral("HQ-0003-001")));
    EXPECT_FALSE(b.contains(QStringLiteral("BR-0001-001")));
    EXPECT_TRUE(b.contains(QStringLiteral("(Company Code - BR)")));
    // An emptied slot is unused.
    engine_.setParameterField(1, QString());
    EXPECT_TRUE(engine_.run()) << engine_.lastError().toStdString();
}

// Goes through the ways a run can fail, and checks that each gives one critical prompt, the same
// text in lastError() and no preview window. Connection failures follow separately, with prompts
// off.
TEST_F(ReportEngineTest, FailuresAreReportedAndNothingIsProduced)
{
    // Collects the prompts that run() puts up once errors are shown, so the test can count and
    // read them.
    ScriptedResponder responder;
    engine_.setShowErrors(true);
    // The prompts take their title from this global, which is compared below.
    ActionTitle = QStringLiteral("Payment Report");
    // Each row gives a value for every setting the loop makes, because anything left out would
    // carry over from the row before. The position in the unclosed text counts from 1:
    // {PaymentMast.PayID} is 19 characters, then blank, equals sign and blank, so the opening
    // quote is number 23.
    struct Case {
        const char* name;
        QString report, formula, slot, printer;
        ReportDestination dest;
        QString file;
        QString message;
    } cases[] = {
        {"no template", QStringLiteral("C:\\K\\NoSuchReport.rpt"), QString(), QString(), QString(), ReportDestination::Window, QString(),
         QStringLiteral("There is no report template for NoSuchReport.rpt.")},
        {"unknown field", QStringLiteral("PaymentList.rpt"), QStringLiteral("{ChargeMast.ChargeAmt} > 0"), QString(), QString(),
         ReportDestination::Window, QString(), QStringLiteral("The selection formula names the field {ChargeMast.ChargeAmt}, which this report does not have.")},
        {"formula does not read", QStringLiteral("PaymentList.rpt"), QStringLiteral("{PaymentMast.PayID} = 'x"), QString(), QString(),
         ReportDestination::Window, QString(), QStringLiteral("The selection formula cannot be read: a quoted text is not closed at position 23.")},
        {"parameter of the wrong kind", QStringLiteral("Payment Receipt.rpt"), QString(), QStringLiteral("RptID;yes;True"), QString(),
         ReportDestination::Window, QString(), QStringLiteral("The report parameter RptID takes a number, not \"yes\".")},
        {"malformed slot", QStringLiteral("Payment Receipt.rpt"), QString(), QStringLiteral("RptID=1"), QString(), ReportDestination::Window,
         QString(), QStringLiteral("The report parameter \"RptID=1\" is not in the form name;value;True.")},
        {"no such printer", QStringLiteral("PaymentList.rpt"), QString(), QString(), QStringLiteral("NoSuchPrinter"),
         ReportDestination::Printer, QString(), QStringLiteral("The printer NoSuchPrinter is not installed on this computer.")},
        {"no PDF file", QStringLiteral("PaymentList.rpt"), QString(), QString(), QString(), ReportDestination::File, QString(),
         QStringLiteral("No file is set for the report PaymentList.rpt.")},
        {"PDF folder missing", QStringLiteral("PaymentList.rpt"), QString(), QString(), QString(), ReportDestination::File,
         home_ + QStringLiteral("/none/x.pdf"), QStringLiteral("the folder does not exist")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the previous case's prompts, so that the count of one below speaks for this run
        // alone.
        responder.clear();
        engine_.setReportFileName(c.report);
        engine_.setSelectionFormula(c.formula);
        engine_.setParameterField(0, c.slot);
        engine_.setPrinterName(c.printer);
        engine_.setDestination(c.dest);
        engine_.setPrintFileName(c.file);
        EXPECT_FALSE(engine_.run());
        // Looks for the message within the error, since the row for the missing PDF folder gives
        // only part of the sentence.
        EXPECT_TRUE(engine_.lastError().contains(c.message)) << engine_.lastError().toStdString();
        // Fatal on purpose: first() below must not be called on an empty list.
        ASSERT_EQ(responder.prompts().size(), 1);
        EXPECT_EQ(responder.lastText(), engine_.lastError());
        EXPECT_EQ(responder.lastTitle(), QStringLiteral("Payment Report"));
        // The style may carry other flags, such as buttons, so only the critical bits are
        // compared.
        EXPECT_EQ(responder.prompts().first().style & MsgCritical, MsgCritical);
        EXPECT_EQ(engine_.lastPreview(), nullptr);
    }
    // The connection a template reads must be open.
    engine_.setShowErrors(false);
    engine_.setConnect(QStringLiteral("NoSuchConnection"));
    // The last case left a File destination in a folder that does not exist. Slot, formula and
    // destination are reset so that the connection is the only thing that can fail.
    engine_.setParameterField(0, QString());
    engine_.setSelectionFormula(QString());
    engine_.setDestination(ReportDestination::Window);
    EXPECT_FALSE(engine_.run());
    EXPECT_EQ(engine_.lastError(), QStringLiteral("The report cannot reach its data: the connection NoSuchConnection is not open."));
    // A connection text that opens nothing is not shown: it may hold a password.
    engine_.setConnect(QStringLiteral("DSN=Other;UID=kestrel;PWD=secret"));
    EXPECT_FALSE(engine_.run());
    EXPECT_EQ(engine_.lastError(), QStringLiteral("The report cannot reach its data: its connection is not open."));
    // The business connection's data source text is taken as that connection.
    engine_.setConnect(Db::dataSource(ConnName::Kestrel));
    // Only the connection has changed since the two failed runs, so success here shows they failed
    // because of it. This run opens a window, which is closed again.
    EXPECT_TRUE(engine_.run()) << engine_.lastError().toStdString();
    if (engine_.lastPreview()) engine_.lastPreview()->close();
}

TEST_F(ReportEngineTest, PreviewWindowShowsPagesZoomsAndSavesPdf)
{
    // Enough rows for several pages.
    for (int i = 0; i < 90; ++i)
        payment(QStringLiteral("HQ-9%1-001").arg(i, 3, 10, QLatin1Char('0')).toUtf8().constData(), "HQ-9", "C001", "HQ",
                SqlDate(QDate(2024, 1, 1 + i % 28)), QStringLiteral("R9%1").arg(i, 3, 10, QLatin1Char('0')).toUtf8().constData(),
                "CASH", "100.00", "1.00", "0", "50.00");
    // The 90 added payments fall on 1 to 28 January, so the January formula selects them together
    // with the four from SetUp: 94 records.
    engine_.setReportFileName(QStringLiteral("PaymentList.rpt"));
    engine_.setSelectionFormula(QString::fromUtf8(kJanuary));
    engine_.setWindowTitle(QStringLiteral("From 01-01-2024 to 31-01-2024"));
    engine_.setDestination(ReportDestination::Window);
    ASSERT_TRUE(engine_.run()) << engine_.lastError().toStdString();
    ReportPreviewWindow* w = engine_.lastPreview();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("From 01-01-2024 to 31-01-2024"));
    const int pages = int(w->report().pages.size());
    // Fatal because the steps below go to page 2 and compare a first page with later ones.
    ASSERT_GE(pages, 2);
    // Lets the window handle its pending show and layout events before its own page count is
    // compared with that of the report.
    QApplication::processEvents();
    EXPECT_EQ(w->pageCount(), pages);
    // Each page has the column titles and its number; the last one the grand total.
    for (int p = 0; p < pages; ++p) {
        const QStringList t = w->report().pageTexts(p);
        EXPECT_TRUE(t.contains(QStringLiteral("Receipt No"))) << p;
        // The total stands on every page, the first included, so it has to be known before any
        // page text is final.
        EXPECT_TRUE(t.contains(QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages))) << p;
        EXPECT_EQ(t.first(), QStringLiteral("Kestrel Credit Sdn Bhd")) << "the heading and column titles open every page";
    }
    EXPECT_TRUE(w->report().pageTexts(pages - 1).contains(QStringLiteral("11,550.75")));  // 2,550.75 + 90 x 100.00
    // Pages are numbered from 1 here, while pageTexts() counts from 0. A number past the end, 99
    // below, goes to the last page instead of being ignored.
    w->setCurrentPage(2);
    EXPECT_EQ(w->currentPage(), 2);
    w->setCurrentPage(99);
    EXPECT_EQ(w->currentPage(), pages);
    w->setZoomPercent(150);
    // The percentage is turned into a factor, 150 into 1.5; the comparison allows for rounding in
    // floating point.
    EXPECT_NEAR(w->zoomFactor(), 1.5, 0.01);
    // Saved while the window stands on its last page at 150 percent, and the file must still be
    // the whole report. The page line and grand total are looked for because they come at its end.
    ASSERT_TRUE(w->saveAsPdf(home_ + QStringLiteral("/preview.pdf")));
    const QString text = PdfText(home_ + QStringLiteral("/preview.pdf"));
    // Both markers have the same number, so a single arg() fills them: with 3 pages the text is
    // "Page 3 of 3".
    EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of %1").arg(pages)));
    EXPECT_TRUE(text.contains(QStringLiteral("11,550.75")));

    // Pictures for a person to look at, when asked for.
    const QString shots = qEnvironmentVariable("KESTREL_REPORT_SHOTS");
    if (!shots.isEmpty()) {
        QDir().mkpath(shots);
        w->setCurrentPage(1);
        w->setZoomPercent(100);
        w->resize(1000, 900);
        // The new size and zoom take effect through events, so they are processed before grab()
        // draws the window into a picture.
        QApplication::processEvents();
        w->grab().save(shots + QStringLiteral("/preview.png"));
        QFile::copy(home_ + QStringLiteral("/preview.pdf"), shots + QStringLiteral("/list.pdf"));
    }
    w->close();
    // Handles what closing the window has queued while the engine and the database are still
    // there; the fixture is taken down right after.
    QApplication::processEvents();
}

} // namespace
