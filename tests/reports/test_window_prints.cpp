// What the report window prints, through the real engine and the shipped templates: every
// report it opens prints with its catalogue's filters; the Lampiran B return shows its amounts
// as amounts; an agreement's clauses keep their lines on any device.
#include "core/db.h"
#include "core/globals.h"
#include "core/menus.h"
#include "reports/engine/engine.h"
#include "reports/engine/ui/reportengine.h"
#include "reports/engine/ui/reportpreview.h"
#include "reports/window/catalogue.h"
#include "reports/window/filtermodel.h"
#include "reports/window/preparations.h"
#include "reports/window/printstep.h"
#include "returns/lampiran.h"
#include "support/pdftext.h"
#include "support/responder.h"
#include "support/testdb.h"
#include <QDate>
#include <QFileInfo>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString S(const char* t) { return QString::fromUtf8(t); }

// Lays out every run of the print step with the shipped templates and keeps the outcome.
class LayingEngine : public ReportTarget {
public:
    struct Run {
        QString file, formula;
        ReportOutcome outcome;
    };
    void setReportFileName(const QString& f) override { s_.reportFileName = f; }
    QString reportFileName() const override { return s_.reportFileName; }
    void setSelectionFormula(const QString& f) override { s_.selectionFormula = f; }
    QString selectionFormula() const override { return s_.selectionFormula; }
    void setWindowTitle(const QString& t) override { s_.windowTitle = t; }
    QString windowTitle() const override { return s_.windowTitle; }
    void setConnect(const QString& c) override { s_.connect = c; }
    void setParameterField(int slot, const QString& text) override { s_.setParameterField(slot, text); }
    QString parameterField(int slot) const override { return s_.parameterFields.value(slot); }
    bool templateExists(const QString& f) const override { return templateProblem(f).isEmpty(); }
    QString templateProblem(const QString& f) const override
    {
        ReportTemplate t;
        QString err;
        return LoadReportTemplate({S(KESTREL_REPORT_TEMPLATES)}, f, &t, &err) ? QString() : err;
    }
    bool run() override
    {
        ReportSettings s = s_;
        s.templateFolder = S(KESTREL_REPORT_TEMPLATES);
        runs << Run{QFileInfo(s.reportFileName).fileName(), s.selectionFormula, PrepareReport(s)};
        return runs.last().outcome.ok;
    }
    QString lastError() const override { return runs.isEmpty() ? QString() : runs.last().outcome.error; }
    QList<Run> runs;

private:
    ReportSettings s_;
};

class WindowPrints : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        QString err;
        ASSERT_TRUE(db_->open(ConnName::Sms, Store::Sms, true, &err)) << err.toStdString();
        CompanyName = S("Kestrel Credit Sdn Bhd");
        CurrentUserID = S("U1");
        CurrentUserLevel = 5;
        CurrentCompCode = S("HQ");
        CurrentCompDesc = S("Head Office");
        ActionTitle = S("Report");
        WorkstationKey = S("02:00:00:00:00:01");
        RegisterStagingPreparations();
        RegisterReturnPreparations();
        try {
            Exec(S("INSERT INTO CompMast (CompCode, CompDesc, CompNo, Address) VALUES ('HQ', 'Head Office', '123456-A', '1 JALAN SATU')"));
            Exec(S("INSERT INTO CustMast (CustID, CompCode, CustName, CustNIC, CustAdd1, AreaCode, CustRace, TrxDate) "
                   "VALUES ('C001', 'HQ', 'TAN AH KOW', '800101-01-1111', '2 JALAN DUA', 'PERSONAL', 'MALAY', ?)"),
                 {QDate(2024, 3, 1)});
            Exec(S("INSERT INTO LoanMast (LoanID, CompCode, CustID, TrxDate, DateCreated, NextDueDate, LoanAmt, TotLoanInt, LoanBal, "
                   "InstallmentAmt, LoanTerm, InsRate, LoanType, LoanTypeID) "
                   "VALUES ('L0001', 'HQ', 'C001', ?, ?, ?, 1234.5, 222.21, 1000, 121.39, 12, 18, 'Unsecured', 'MONTH')"),
                 {QDate(2024, 3, 1), QDate(2024, 3, 1), QDate(2024, 4, 1)});
            Exec(S("INSERT INTO AMLATrans (TrxID, CompCode, TrxDate, Name1, CrimeDesc) VALUES ('STR0001', 'HQ', ?, 'ALI BIN ABU', 'Cash')"),
                 {QDate(2024, 3, 2)});
        } catch (const DbError& e) {
            FAIL() << e.text().toStdString();
        }
    }
    void TearDown() override
    {
        ClearReportPreparations();
        DbTest::TearDown();
    }

    // The window's state for a file as its load leaves it, with a date range typed and the
    // company chosen.
    static ReportWindowState state(const QString& file, const QString& from, const QString& to)
    {
        ReportWindowState st;
        st.reportFile = file;
        st.caption = S("Report - Head Office");
        st.dateFrom = from;
        st.dateTo = to;
        const ReportSetup* s = FindReportSetup(file);
        st.model = LoadFilterModel(s, file);
        if (st.model.ListCategoryLast >= 0) MoveOne(st.model, 0, 0, true);
        const QVector<OptionBox> boxes = OptionBoxesFor(s, file);
        for (int i = 0; i < 4; ++i) {
            st.shown[i] = boxes[i].shown;
            st.ticked[i] = boxes[i].ticked;
        }
        return st;
    }
};

// The letters and returns their own screens print, which the report window opens too.
const char* const kScreensPrints[] = {"Reminder2.rpt", "SettlementLetter.rpt", "STR-BNM.rpt", "NPL Report.rpt"};

// Every report the window opens (its catalogue, the menus' reports in both languages, the
// screens' letters and returns) prints from it with the filters its catalogue gives: no date
// condition where the report has no date field, even with the date boxes filled as another
// screen may fill them.
TEST_F(WindowPrints, EveryReportTheWindowOpensPrintsWithItsCataloguesFilters)
{
    ScriptedResponder r;
    QStringList names = ReportCatalogueFiles();
    for (const MenuItemDef& d : MainMenuItems())
        if (!d.reportFile.isEmpty()) names << ReportFileFor(d, false) << ReportFileFor(d, true);
    for (const char* n : kScreensPrints) {
        EXPECT_TRUE(FindReportSetup(S(n))) << n << " has no filters in the catalogue";
        names << S(n);
    }
    names.removeDuplicates();
    for (const QString& f : names) {
        SCOPED_TRACE(f.toStdString());
        ReportWindowState st = state(f, S("01-01-2024"), S("31-12-2024"));
        const ReportSetup* s = FindReportSetup(f);
        // The agreement and the screens' documents are printed for one record.
        if (s && s->showsCodes(f) && (f == S("Agree1.rpt") || s->number >= 33))
            st.idFrom = f == S("STR-BNM.rpt") ? S("STR0001") : S("L0001");
        r.clear();
        LayingEngine eng;
        EXPECT_TRUE(RunPrintStep(st, eng)) << r.texts().join(S(" | ")).toStdString();
        ASSERT_FALSE(eng.runs.isEmpty()) << r.texts().join(S(" | ")).toStdString();
        for (const LayingEngine::Run& run : eng.runs) {
            EXPECT_TRUE(run.outcome.ok) << run.file.toStdString() << ": " << run.outcome.error.toStdString();
            if (!s || !s->dates) EXPECT_FALSE(run.formula.contains(S("DateTime"))) << run.formula.toStdString();
        }
    }
    // The screens' documents print the record chosen.
    const struct {
        const char* file;
        const char* code;
        const char* text;
    } one[] = {{"Reminder2.rpt", "L0001", "TAN AH KOW"}, {"SettlementLetter.rpt", "L0001", "TAN AH KOW"},
               {"STR-BNM.rpt", "STR0001", "ALI BIN ABU"}, {"NPL Report.rpt", "", "Head Office"}};
    for (const auto& c : one) {
        SCOPED_TRACE(c.file);
        ReportWindowState st = state(S(c.file), QString(), QString());
        st.idFrom = S(c.code);
        LayingEngine eng;
        ASSERT_TRUE(RunPrintStep(st, eng));
        ASSERT_EQ(eng.runs.size(), 1);
        ASSERT_TRUE(eng.runs[0].outcome.ok) << eng.runs[0].outcome.error.toStdString();
        EXPECT_EQ(eng.runs[0].outcome.report.recordCount, 1);
        EXPECT_TRUE(eng.runs[0].outcome.report.pageTexts(0).contains(S(c.text)));
    }
}

// Lampiran B keeps its figures as the return writes them (".00" for an empty sum); the printed
// return shows every amount as #,##0.00.
TEST_F(WindowPrints, TheLampiranBReturnPrintsAmountsWithADigitBeforeThePoint)
{
    ScriptedResponder r;
    const struct {
        const char *from, *to;
        QStringList amounts;   // printed amounts that must stand on the page
    } cases[] = {
        {"01-01-2023", "31-12-2023", {S("0.00")}},              // nothing lent: every amount is zero
        {"01-01-2024", "31-12-2024", {S("1,234.50"), S("1,456.71"), S("222.21")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        ReportWindowState st = state(S("YearlyLoan.rpt"), S(c.from), S(c.to));
        LayingEngine eng;
        ASSERT_TRUE(RunPrintStep(st, eng)) << r.texts().join(S(" | ")).toStdString();
        ASSERT_EQ(eng.runs.size(), 1);
        ASSERT_TRUE(eng.runs[0].outcome.ok) << eng.runs[0].outcome.error.toStdString();
        const QStringList texts = eng.runs[0].outcome.report.pageTexts(0);
        for (const QString& t : texts) EXPECT_FALSE(t.startsWith(QLatin1Char('.'))) << t.toStdString();
        for (const QString& a : c.amounts) EXPECT_TRUE(texts.contains(a)) << a.toStdString();
    }
    // The stored figures stay as the return writes them.
    EXPECT_EQ(QueryValue(S("SELECT field01 FROM YearlyLoanMast")), S("1,234.50"));
}

// Word boxes of a PDF: the text of each word and its top and bottom, in points.
struct Word {
    QString text;
    double top = 0, bottom = 0;
};
QVector<Word> pdfWords(const QString& pdf)
{
    static const QRegularExpression word(QStringLiteral("<word xMin=\"[0-9.]+\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QVector<Word> out;
    auto it = word.globalMatch(PdfText(pdf, S("-bbox")));
    while (it.hasNext()) {
        const auto m = it.next();
        out << Word{m.captured(3), m.captured(1).toDouble(), m.captured(2).toDouble()};
    }
    return out;
}

// The agreement's first clause takes two lines of its box; painted on a device of another
// resolution (a printer, the preview) it keeps those lines and stands clear of the second.
TEST_F(WindowPrints, AnAgreementsClausesKeepTheirLinesOnEveryDevice)
{
    ReportSettings s;
    s.reportFileName = S("AgreeJ.rpt");
    s.templateFolder = S(KESTREL_REPORT_TEMPLATES);
    s.selectionFormula = S("{LoanMast.LoanID} = 'L0001'");
    const ReportOutcome o = PrepareReport(s);
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    QTemporaryDir dir;
    for (int dpi : {96, 150, 300, 600, 1200}) {
        SCOPED_TRACE(dpi);
        const QString pdf = dir.filePath(QStringLiteral("agree%1.pdf").arg(dpi));
        {
            QPdfWriter w(pdf);
            w.setPageSize(QPageSize(QPageSize::A4));
            w.setPageMargins(QMarginsF(0, 0, 0, 0));
            w.setResolution(dpi);
            QString err;
            ASSERT_TRUE(PaintReport(o.report, &w, &err)) << err.toStdString();
        }
        const QVector<Word> words = pdfWords(pdf);
        double clause1End = -1, clause2Top = -1;
        for (const Word& w : words) {
            if (w.text == QLatin1String("Schedule.") && clause1End < 0) clause1End = w.bottom;
            if (w.text == QLatin1String("2.") && clause2Top < 0) clause2Top = w.top;
        }
        ASSERT_GT(clause1End, 0);
        ASSERT_GT(clause2Top, 0);
        EXPECT_LE(clause1End, clause2Top + 0.5) << "clause 1 ends at " << clause1End << " pt, clause 2 begins at " << clause2Top;
    }
}

} // namespace
