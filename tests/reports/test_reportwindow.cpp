// The report window: its catalogue, filter model, selection formula, print step and screen.
#include "aml/amla.h"
#include "core/language.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/logs.h"
#include "core/settings.h"
#include "core/ui/modal.h"
#include "core/ui/workstation.h"
#include "lookup/popup.h"
#include "lookup/ui/PopupFrm.h"
#include "reports/window/catalogue.h"
#include "reports/window/filtermodel.h"
#include "reports/window/printstep.h"
#include "reports/window/ui/ReportFrm.h"
#include "support/responder.h"
#include "support/testdb.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Compares whole names with letter case, so "loanmastlist.rpt" does not match "LoanMastList.rpt".
// An empty list of names gives false.
bool in(const QString& f, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (f == QLatin1String(n)) return true;
    return false;
}

QString S(const char* t) { return QString::fromUtf8(t); }

// The window's controls, by object name.
struct Controls {
    // The pointers belong to the window they were found in. A Controls must not be used after that
    // window is destroyed, so each test keeps the two in one scope.
    QLineEdit *DateFrom, *DateTo, *IDFrom, *IDTo;
    QToolButton *SearchCmd1, *SearchCmd2, *CalSearchFr, *CalSearchTo;
    QComboBox* ListCombo;
    QListWidget *List1, *List2;
    QPushButton *InSingle, *InAll, *OutSingle, *OutAll, *SaveCmd, *CancelCmd;
    QCheckBox *Check1, *Check2, *Check3, *Check4;
    QLabel* LoanLBL;
};
// Fills a Controls from a window by looking up each child by object name and widget type. A child
// that is renamed, or changed to another type, comes back as a null pointer, and the first use of
// it in a test then crashes rather than fails with a message.
Controls ctl(QWidget& w)
{
    // The first argument carries a type and no value: a null pointer of type T* goes in, decltype
    // takes T from it, and findChild is asked for exactly that class.
    auto f = [&w](auto* type, const char* name) { return w.findChild<std::remove_pointer_t<decltype(type)>*>(QString::fromLatin1(name)); };
// The member name doubles as the object name: K(QLineEdit, DateFrom) becomes a findChild for a
// QLineEdit called "DateFrom".
#define K(T, n) f(static_cast<T*>(nullptr), #n)
    // This is aggregate initialisation, so the values must stand in the order in which Controls
    // declares its members. Swapping two of the same type, such as DateFrom and DateTo, would
    // still compile and make the tests read the wrong box.
    return {K(QLineEdit, DateFrom), K(QLineEdit, DateTo), K(QLineEdit, IDFrom), K(QLineEdit, IDTo),
            K(QToolButton, SearchCmd1), K(QToolButton, SearchCmd2), K(QToolButton, CalSearchFr), K(QToolButton, CalSearchTo),
            K(QComboBox, ListCombo), K(QListWidget, List1), K(QListWidget, List2),
            K(QPushButton, InSingle), K(QPushButton, InAll), K(QPushButton, OutSingle), K(QPushButton, OutAll),
            K(QPushButton, SaveCmd), K(QPushButton, CancelCmd),
            K(QCheckBox, Check1), K(QCheckBox, Check2), K(QCheckBox, Check3), K(QCheckBox, Check4), K(QLabel, LoanLBL)};
#undef K
}

// Records what the print step gives the engine; templates exist unless listed as missing.
class RecordingEngine : public ReportTarget {
public:
    // One finished call of run(), copied by value. Reports that print more than once leave one
    // record per template, in printing order.
    struct RunRecord {
        QString file, formula, title, connect;
        QStringList params;
    };
    void setReportFileName(const QString& f) override { file_ = f; }
    QString reportFileName() const override { return file_; }
    void setSelectionFormula(const QString& f) override { formula_ = f; }
    QString selectionFormula() const override { return formula_; }
    void setWindowTitle(const QString& t) override { title_ = t; }
    QString windowTitle() const override { return title_; }
    void setConnect(const QString& c) override { connect_ = c; }
    // Slots may be set in any order. The list grows with empty texts up to the slot asked for:
    // setting slot 2 on an empty list makes three entries, of which the first two are empty.
    void setParameterField(int slot, const QString& text) override
    {
        while (slots_.size() <= slot) slots_ << QString();
        slots_[slot] = text;
    }
    // A slot beyond the end reads as an empty text, the same as one that was skipped.
    QString parameterField(int slot) const override { return slots_.value(slot); }
    // The name is compared exactly as the caller passes it, so an entry in missing has to be spelt
    // the way the print step asks for it.
    bool templateExists(const QString& f) const override { return !missing.contains(f); }
    bool run() override
    {
        // The state is copied here, so later setter calls do not alter earlier records. The folder
        // is cut from the file name to let tests compare plain template names. The setters' values
        // are not reset after a run: a second run on the same engine still carries the formula and
        // slots of the first unless they are set again.
        runs << RunRecord{QFileInfo(file_).fileName(), formula_, title_, connect_, slots_};
        // Running does not fail here, so when RunPrintStep returns false with this engine, the
        // refusal came from a check before the engine ran.
        return true;
    }
    QSet<QString> missing;
    QList<RunRecord> runs;
private:
    QString file_, formula_, title_, connect_;
    QStringList slots_;
};

// The names under which the print step looks up its data preparations. SetUp registers a
// substitute for each; a name left out here would make the reports that need it stop with "not
// available in this version".
const char* kPreparations[] = {"PrepareDailyCollection", "PrepareStatementOfAccount", "PrepareSummaryFigures", "PrepareAccountReport",
                               "PrepareNewLampiran", "PrepareLampiranB", "PrepareLampiranB1"};

// Gives each window test a small database, a signed-in user, a fixed server clock and substitute
// preparations. Much of this is global state that the window and the print step read directly, so
// a test that needs another level, language or file sets the global before it builds the window or
// the state.
class ReportWindowTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // An assertion or skip in the base SetUp returns from that function and not from this one.
        // Without this check the inserts below would run with no usable database.
        if (IsSkipped() || HasFatalFailure()) return;
        // A01 and B02 get different limits, 10000 and 5000 against 25000 and 7500, which lets the
        // threshold cases tell from the printed parameter which company was used. C03 has no AMLA
        // values at all.
        Exec(S("INSERT INTO CompMast (CompCode, CompDesc, AMLA, AMLALoan, AMLAPayment) VALUES ('A01', 'Alpha', '1', 10000, 5000)"));
        Exec(S("INSERT INTO CompMast (CompCode, CompDesc, AMLA, AMLALoan, AMLAPayment) VALUES ('B02', 'Beta', '1', 25000, 7500)"));
        Exec(S("INSERT INTO CompMast (CompCode, CompDesc) VALUES ('C03', 'Gamma')"));
        Exec(S("INSERT INTO CashBookCat (CatCode) VALUES ('RENT')"));
        Exec(S("INSERT INTO CashBookCat (CatCode) VALUES ('WAGE')"));
        CurrentUserID = S("U1");
        // Level 5 is above the levels that must choose a company. Tests of the company rule lower
        // it to 3 or less.
        CurrentUserLevel = 5;
        CurrentCompCode = S("A01");
        CurrentCompDesc = S("Alpha");
        ActionTitle = S("Loan Report");
        // The key is part of the staging formulas, so tests that compare whole formulas contain
        // this exact text.
        WorkstationKey = S("02:00:00:00:00:01");
        // Today is 15-06-2024 for whatever asks the server clock, which the Date To checks rely
        // on. The day log is named by the machine's own date instead, so the log tests use
        // QDate::currentDate().
        Db::setServerNowForTesting(QDateTime(QDate(2024, 6, 15), QTime(10, 0)));
        prepared.clear();
        for (const char* p : kPreparations)
            RegisterReportPreparation(S(p), [this, p](const PreparationArgs& a) {
                // The substitute notes its name and the company it was given, then reports
                // success, so the print step goes on to the engine without any staged data.
                prepared << S(p) + S(" ") + a.company;
                return true;
            });
    }
    void TearDown() override
    {
        // The registered functions hold a pointer to this fixture, which is destroyed after the
        // test. Left in place, a later print would call into a dead object.
        ClearReportPreparations();
        Db::setServerNowForTesting(QDateTime());
        DbTest::TearDown();
    }
    // The window's state for a file as a user leaves it: dates, the first company chosen.
    ReportWindowState state(const QString& file, const QString& from = S("01-01-2024"), const QString& to = S("31-01-2024"))
    {
        ReportWindowState st;
        st.reportFile = file;
        st.caption = ActionTitle + S(" - ") + CurrentCompDesc;
        st.dateFrom = from;
        st.dateTo = to;
        const ReportSetup* s = FindReportSetup(file);
        // The lists are read under the user level and company list in force now. A test that
        // lowers the level afterwards changes the rule applied at printing and not the companies
        // already on offer.
        st.model = LoadFilterModel(s, file);
        // Moves row 0 of category 0 to the chosen side, which is A01 with the companies of SetUp.
        // A last category of -1 means the set-up has no lists, and then there is nothing to move.
        if (st.model.ListCategoryLast >= 0) MoveOne(st.model, 0, 0, true);
        const QVector<OptionBox> boxes = OptionBoxesFor(s, file);
        // Index 0 stands for Check1 and index 3 for Check4. The default ticks are taken over as
        // well, so a report whose box starts ticked prints here as it would from an untouched
        // window.
        for (int i = 0; i < 4; ++i) {
            st.shown[i] = boxes[i].shown;
            st.ticked[i] = boxes[i].ticked;
        }
        return st;
    }
    QStringList prepared;
};

// --- Selection formula

TEST(SelectionFormula, BuildsTheTextsOfTheFilters)
{
    // A model built by hand, without the catalogue or a database. The variants below are copies of
    // it that differ in the chosen values, the date field or the number of categories.
    FilterModel loan;
    loan.DateFieldRef = S("{LoanMast.TrxDate}");
    loan.CodeFieldRef = S("{LoanMast.LoanID}");
    loan.ListFieldRefs = {S("{LoanMast.CompCode}"), S("{LoanMast.LoanTypeID}"), S("{CustMast.AreaCode}")};
    loan.ListCaptions = {S("Company Code"), S("Loan Type"), S("Customer Type")};
    // Both numbers are last indexes and not counts: 2 stands for three categories, and 2 for three
    // rows in each of them.
    loan.ListCategoryLast = 2;
    loan.ListRowCount = 2;
    loan.CompanyScoped = true;
    // Makes a model with the given chosen values, one list per category. Each list is padded with
    // empty texts to three rows to agree with ListRowCount, so {A, B} becomes {A, B, ""}; the
    // expected formulas show that the empty rows are left out.
    auto with = [&](QVector<QStringList> selected) {
        FilterModel m = loan;
        m.SelectedItems = std::move(selected);
        for (QStringList& r : m.SelectedItems)
            while (r.size() < 3) r << QString();
        m.AvailableItems = m.SelectedItems;
        return m;
    };
    const FilterModel ab = with({{S("A"), S("B")}, {}, {}});
    const FilterModel none = with({{}, {}, {}});
    const FilterModel twoGroups = with({{S("A")}, {}, {S("T1"), S("T2"), S("T3")}});
    const FilterModel quoted = with({{S("O'Brien")}, {}, {}});
    FilterModel noLists = loan;
    // -1 means no list categories at all, although the field names and captions are still filled
    // in. The formula must then stop after the date part.
    noLists.ListCategoryLast = -1;
    FilterModel due = with({{S("A")}, {}, {}});
    due.DateFieldRef = S("{LoanMast.NextDueDate}");

    // One row is one call of BuildSelectionFormula. The expected texts are compared character by
    // character, doubled and trailing spaces included, so a change of spacing in the builder shows
    // up here. The model pointers refer to the locals above.
    struct Case {
        const char* name;
        const char* file;
        const FilterModel* model;
        const char *from, *to, *idFrom, *idTo;
        int level;
        bool ok;
        const char *formula, *caption, *idToAfter;
    } cases[] = {
        {"the worked example", "LoanMastList.rpt", &ab, "01-01-2024", "31-01-2024", "", "", 4, true,
         "{LoanMast.TrxDate} >= DateTime (2024, 1, 1, 00, 00, 00) and {LoanMast.TrxDate} <= DateTime (2024, 1, 31, 23, 59, 59)  and  "
         "({LoanMast.CompCode} = 'A'  or {LoanMast.CompCode} = 'B' ) ",
         "From 01-01-2024 to 31-01-2024  (Company Code - A, B) ", ""},
        {"no leading zeros; a single day", "LoanMastList.rpt", &none, "05-01-2024", "05-01-2024", "", "", 4, true,
         "{LoanMast.TrxDate} >= DateTime (2024, 1, 5, 00, 00, 00) and {LoanMast.TrxDate} <= DateTime (2024, 1, 5, 23, 59, 59) ",
         "From 05-01-2024 to 05-01-2024", ""},
        {"code from alone fills code to", "LoanMastList.rpt", &none, "01-01-2024", "31-01-2024", "C100", "", 4, true,
         "{LoanMast.TrxDate} >= DateTime (2024, 1, 1, 00, 00, 00) and {LoanMast.TrxDate} <= DateTime (2024, 1, 31, 23, 59, 59)  and "
         "{LoanMast.LoanID} >= 'C100' and {LoanMast.LoanID} <= 'C100' ",
         "From 01-01-2024 to 31-01-2024 From C100 - C100", "C100"},
        {"code to alone adds nothing", "LoanMastList.rpt", &none, "01-01-2024", "31-01-2024", "", "C900", 4, true,
         "{LoanMast.TrxDate} >= DateTime (2024, 1, 1, 00, 00, 00) and {LoanMast.TrxDate} <= DateTime (2024, 1, 31, 23, 59, 59) ",
         "From 01-01-2024 to 31-01-2024", "C900"},
        {"order: date, code, groups", "LoanMastList.rpt", &twoGroups, "01-01-2024", "31-01-2024", "L1", "L9", 4, true,
         "{LoanMast.TrxDate} >= DateTime (2024, 1, 1, 00, 00, 00) and {LoanMast.TrxDate} <= DateTime (2024, 1, 31, 23, 59, 59)  and "
         "{LoanMast.LoanID} >= 'L1' and {LoanMast.LoanID} <= 'L9'  and  ({LoanMast.CompCode} = 'A' )  and  "
         "({CustMast.AreaCode} = 'T1'  or {CustMast.AreaCode} = 'T2'  or {CustMast.AreaCode} = 'T3' ) ",
         "From 01-01-2024 to 31-01-2024 From L1 - L9  (Company Code - A)   (Customer Type - T1, T2, T3) ", "L9"},
        {"a quote is doubled in the formula only", "LoanMastList.rpt", &quoted, "01-01-2024", "31-01-2024", "O'1", "", 4, true,
         "{LoanMast.TrxDate} >= DateTime (2024, 1, 1, 00, 00, 00) and {LoanMast.TrxDate} <= DateTime (2024, 1, 31, 23, 59, 59)  and "
         "{LoanMast.LoanID} >= 'O''1' and {LoanMast.LoanID} <= 'O''1'  and  ({LoanMast.CompCode} = 'O''Brien' ) ",
         "From 01-01-2024 to 31-01-2024 From O'1 - O'1  (Company Code - O'Brien) ", "O'1"},
        {"no categories", "LateInterest.rpt", &noLists, "01-01-2024", "31-01-2024", "", "", 4, true,
         "{LoanMast.TrxDate} >= DateTime (2024, 1, 1, 00, 00, 00) and {LoanMast.TrxDate} <= DateTime (2024, 1, 31, 23, 59, 59) ",
         "From 01-01-2024 to 31-01-2024", ""},
        {"due date with an open start", "DueDate.rpt", &due, "", "31-01-2024", "", "", 3, true,
         "{LoanMast.NextDueDate} <= DateTime (2024, 1, 31, 23, 59, 59)  and  ({LoanMast.CompCode} = 'A' ) ",
         "As at 31-01-2024  (Company Code - A) ", ""},
        {"due dates join with AND", "DueDate3C.rpt", &due, "01-01-2024", "31-01-2024", "", "", 4, true,
         "{LoanMast.NextDueDate} >= DateTime (2024, 1, 1, 00, 00, 00) AND {LoanMast.NextDueDate} <= DateTime (2024, 1, 31, 23, 59, 59)  and  "
         "({LoanMast.CompCode} = 'A' ) ",
         "From 01-01-2024 to 31-01-2024  (Company Code - A) ", ""},
        {"DueDate2 is not a due-date form", "DueDate2.rpt", &due, "01-01-2024", "31-01-2024", "", "", 4, true,
         "{LoanMast.NextDueDate} >= DateTime (2024, 1, 1, 00, 00, 00) and {LoanMast.NextDueDate} <= DateTime (2024, 1, 31, 23, 59, 59)  and  "
         "({LoanMast.CompCode} = 'A' ) ",
         "From 01-01-2024 to 31-01-2024  (Company Code - A) ", ""},
        {"level 3 without a company is refused", "LoanMastList.rpt", &none, "01-01-2024", "31-01-2024", "", "", 3, false, "", "", ""},
        {"a typed code naming a company field does not count", "LoanMastList.rpt", &none, "01-01-2024", "31-01-2024",
         "{X.CompCode}", "", 3, false, "", "", "{X.CompCode}"},
        {"level 3 with a company prints", "LoanMastList.rpt", &ab, "01-01-2024", "31-01-2024", "", "", 3, true,
         "{LoanMast.TrxDate} >= DateTime (2024, 1, 1, 00, 00, 00) and {LoanMast.TrxDate} <= DateTime (2024, 1, 31, 23, 59, 59)  and  "
         "({LoanMast.CompCode} = 'A'  or {LoanMast.CompCode} = 'B' ) ",
         "From 01-01-2024 to 31-01-2024  (Company Code - A, B) ", ""},
    };
    for (const Case& c : cases) {
        SelectionInput in;
        in.reportFile = S(c.file);
        in.dateFrom = S(c.from);
        in.dateTo = S(c.to);
        in.idFrom = S(c.idFrom);
        in.idTo = S(c.idTo);
        in.model = c.model;
        // With the same model and dates, level 4 prints and level 3 is refused when no company is
        // chosen, so the level alone can decide a case.
        in.userLevel = c.level;
        const SelectionOutcome out = BuildSelectionFormula(in);
        EXPECT_EQ(out.ok, c.ok) << c.name;
        EXPECT_EQ(out.formula, S(c.formula)) << c.name;
        EXPECT_EQ(out.caption, S(c.caption)) << c.name;
        // Code To is handed back even when the selection is refused. In the case with Code From
        // "{X.CompCode}" and an empty Code To, the formula and caption are empty but idTo already
        // holds "{X.CompCode}".
        EXPECT_EQ(out.idTo, S(c.idToAfter)) << c.name;
    }
    // The staging column and the audit log's misspelt column count as company fields.
    FilterModel staged = none;
    // No list value is chosen in this model, so the company rule can be met by nothing but the
    // name of the date field.
    staged.DateFieldRef = S("{MasterReport.s10}");
    SelectionInput in;
    in.reportFile = S("DailyCollection.rpt");
    in.dateFrom = S("01-01-2024");
    in.dateTo = S("02-01-2024");
    in.model = &staged;
    in.userLevel = 1;
    EXPECT_TRUE(BuildSelectionFormula(in).ok);
    // The input holds a pointer to staged and no copy, so changing the model is enough and the
    // second call reads the new field.
    staged.DateFieldRef = S("{TransLogs.ConmpCode}");
    EXPECT_TRUE(BuildSelectionFormula(in).ok);
}

// --- Catalogue

TEST(ReportCatalogue, NamesEveryFileOnce)
{
    const QStringList files = ReportCatalogueFiles();
    // 94 names, the six cash-book balance, improvement and income files, and the two letters and
    // two returns that their own screens print
    EXPECT_EQ(files.size(), 104);
    // A set drops repeats, so equal sizes prove that no name is listed twice, even by two
    // different set-ups.
    EXPECT_EQ(QSet<QString>(files.begin(), files.end()).size(), files.size());
    int chinese = 0;
    for (const QString& f : files) {
        EXPECT_TRUE(f.endsWith(S(".rpt"))) << f.toStdString();
        if (f.endsWith(S("C.rpt")) && f != S("CDD.rpt")) ++chinese;
        const ReportSetup* s = FindReportSetup(f);
        // An assertion and not an expectation, because the checks below dereference the pointer.
        ASSERT_TRUE(s) << f.toStdString();
        // The start row count keeps every fixed value.
        for (const ReportCategory& c : s->categories)
            if (c.source == CategorySource::Fixed) EXPECT_GE(s->rows, c.values.size() - 1) << f.toStdString();
        // Every set-up's category 0 is the company's.
        if (!s->categories.isEmpty()) EXPECT_EQ(s->categories[0].source, CategorySource::Company) << f.toStdString();
    }
    EXPECT_EQ(chinese, 33 + 3);
    // One set-up can serve several files, often the English and the Chinese form of a report,
    // which is how 35 set-ups cover 104 names.
    EXPECT_EQ(ReportCatalogue().size(), 35);
    // The search respects letter case. A name in the wrong case gives null, and the window treats
    // it as a file without set-up.
    EXPECT_FALSE(FindReportSetup(S("loanmastlist.rpt")));
}

// Every option box that is shown is one the print step or a preparation reads.
TEST(ReportCatalogue, ShowsOnlyOptionsThatAreApplied)
{
    // Maps a file to the numbers of the boxes it may show, counted from 1 as in Check1. A file
    // that is not in the map must show none, so a newly shown box fails the test until it is
    // entered here.
    const QHash<QString, QSet<int>> read = {
        {S("CustMastList.rpt"), {1}}, {S("CustMastListC.rpt"), {1}}, {S("CustLoanList.rpt"), {1}}, {S("BadDebtListing.rpt"), {1}},
        {S("LoanMastList.rpt"), {1, 2}}, {S("LoanMastListC.rpt"), {1}}, {S("LoanMastList2.rpt"), {1, 2}},
        {S("LoanMastList2C.rpt"), {1, 2}}, {S("LoanCollateral.rpt"), {1}}, {S("LoanCollateralC.rpt"), {1}},
        {S("LoanGuarantorList.rpt"), {1}}, {S("LoanGuarantorListC.rpt"), {1}}, {S("LoanSchList.rpt"), {1}},
        {S("LoanSchListC.rpt"), {1}}, {S("ExpectedCollection.rpt"), {1}}, {S("AgingMonth.rpt"), {1}}, {S("CDD.rpt"), {1}},
        {S("LoanExceedThreshold.rpt"), {1}}, {S("LoanCreatedDate.rpt"), {1}}, {S("LoanCreatedDateC.rpt"), {1}},
        {S("Outstanding2.rpt"), {2}}, {S("Outstanding2C.rpt"), {2}}, {S("PaymentList3.rpt"), {2}}, {S("PaymentList3C.rpt"), {2}},
        {S("PaymentExceedThreshold.rpt"), {1}}, {S("PaymentList.rpt"), {1}}, {S("LejarAkuan.rpt"), {1, 2}},
        {S("RekodTrans.rpt"), {1, 2, 3, 4}}, {S("YearlyLoan.rpt"), {1}},
    };
    for (const QString& f : ReportCatalogueFiles()) {
        const QVector<OptionBox> boxes = OptionBoxesFor(FindReportSetup(f), f);
        // The boxes are indexed from 0 and the map counts from 1. read.value(f) gives an empty set
        // for an unlisted file, which makes the expected state hidden for all four.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(boxes[i].shown, read.value(f).contains(i + 1)) << f.toStdString() << " Check" << i + 1;
    }
    // "Without Interest" informs and cannot be changed.
    const QVector<OptionBox> rekod = OptionBoxesFor(FindReportSetup(S("RekodTrans.rpt")), S("RekodTrans.rpt"));
    EXPECT_TRUE(rekod[0].ticked);
    EXPECT_FALSE(rekod[0].enabled);
    EXPECT_EQ(rekod[3].caption, S("With Loan ID"));
    // The captions are chosen when OptionBoxesFor is called, so the language has to be set before
    // the call. It is global, and the reset below keeps later tests in English.
    SetLanguage(true);
    EXPECT_EQ(OptionBoxesFor(FindReportSetup(S("CustMastListC.rpt")), S("CustMastListC.rpt"))[0].caption, S("打印相片"));
    SetLanguage(false);
}

// A pick from the lookup ends up in Code From and is compared with the set-up's code field. If the
// two named different columns, the report would filter on a value from the wrong table, so each
// lookup is tied to the one column it returns.
TEST(ReportCatalogue, LookupsReturnTheCodeTheirRangeFilters)
{
    const QHash<QString, QString> codeOf = {
        {S("CustPop"), S("{CustMast.CustID}")},       {S("LoanPop"), S("{LoanMast.LoanID}")},
        {S("PaymentPop"), S("{PaymentMast.PayID}")},  {S("ExpPop"), S("{PersonalExp.TrxID}")},
        {S("BuyGoldPop"), S("{GoldTransMast.LoanID}")}, {S("SuppTransPop"), S("{SupplierTrans.TransID}")},
        {S("eInvPop"), S("{EInvMast.EInvID}")},     {S("AMLAPop"), S("{AMLATrans.TrxID}")},
    };
    for (const ReportSetup& s : ReportCatalogue())
        for (const QString& f : s.files) {
            // The statement's code range is read by its preparation, not by a formula.
            if (!s.showsCodes(f) || !s.lookups || s.codeField.isEmpty()) continue;
            // A lookup unknown to the table stops the test here. Without the assertion the next
            // line would compare with an empty text and give a less helpful message.
            ASSERT_TRUE(codeOf.contains(s.lookup)) << f.toStdString() << " " << s.lookup.toStdString();
            EXPECT_EQ(s.codeField, codeOf.value(s.lookup)) << f.toStdString();
        }
    // The supplier-transaction lookup of a report lists every supplier's documents.
    LookupRequest r;
    r.mode = S("SuppTransPop");
    r.param2 = S("ALL");
    const auto q = BuildLookupQuery(r);
    ASSERT_TRUE(q);
    // With "ALL" in the second parameter the supplier does not appear in the SQL at all. With a
    // supplier code in the first parameter and the second one empty, as below, it does.
    EXPECT_FALSE(q->sql.contains(S("SuppID")));
    r.param1 = S("S1");
    r.param2.clear();
    EXPECT_TRUE(BuildLookupQuery(r)->sql.contains(S("SuppID")));
}

// --- Load

TEST_F(ReportWindowTest, CompanyCategoryFollowsTheUsersCompanies)
{
    const ReportSetup* s = FindReportSetup(S("LoanMastList.rpt"));
    // The list is the stored text of quoted codes, in single or double quotes. An empty list at
    // level 3 falls back to the user's current company, A01, while level 4 gets all three. The
    // result follows the order of the codes and not that of the list: "C03","B02" gives B02, C03.
    struct Case { int level; const char* list; QStringList expected; } cases[] = {
        {3, "", {S("A01")}},
        {3, "'B02','C03'", {S("B02"), S("C03")}},
        {3, "\"C03\",\"B02\"", {S("B02"), S("C03")}},
        {4, "", {S("A01"), S("B02"), S("C03")}},
    };
    for (const Case& c : cases) {
        CurrentUserLevel = c.level;
        UserCompanyList = S(c.list);
        const FilterModel m = LoadFilterModel(s, S("LoanMastList.rpt"));
        EXPECT_EQ(CategoryValues(m.AvailableItems[0]), c.expected) << c.level << " " << c.list;
        // The last index of eleven categories. The number belongs to the set-up, so it must stay
        // 10 however many companies the user may see.
        EXPECT_EQ(m.ListCategoryLast, 10);
        // A freshly loaded model has nothing chosen, so a report is not narrowed before the user
        // moves a value.
        for (const QStringList& rows : m.SelectedItems) EXPECT_TRUE(CategoryValues(rows).isEmpty());
    }
}

// Checks that a list is loaded in full whatever its source or length, and that moving it across
// and back loses and reorders nothing.
TEST_F(ReportWindowTest, FixedListsAndLongCodeTablesAreKeptWhole)
{
    CurrentUserLevel = 3;
    UserCompanyList.clear();
    const FilterModel cash = LoadFilterModel(FindReportSetup(S("CashBook.rpt")), S("CashBook.rpt"));
    // Category 1 comes from the set-up's fixed values and category 2 from the CashBookCat rows of
    // SetUp.
    EXPECT_EQ(CategoryValues(cash.AvailableItems[1]), (QStringList{S("Bank In"), S("Bank Out"), S("Cash In"), S("Cash Out")}));
    EXPECT_EQ(CategoryValues(cash.AvailableItems[2]), (QStringList{S("RENT"), S("WAGE")}));
    // A code table longer than 201 rows fills its list.
    BeginTrans();
    // The codes run from S000 to S249. The zeros in front make text order equal number order, so
    // the first chosen value can be checked as S000 below.
    for (int i = 0; i < 250; ++i) Exec(S("INSERT INTO SalesmanMast (SalesmanID) VALUES (?)"), {S("S%1").arg(i, 3, 10, QChar('0'))});
    CommitTrans();
    const FilterModel loans = LoadFilterModel(FindReportSetup(S("LoanMastList.rpt")), S("LoanMastList.rpt"));
    EXPECT_EQ(CategoryValues(loans.AvailableItems[10]).size(), 250);
    FilterModel m = loans;
    // True moves from available to chosen, false moves back. Both change the model in place, which
    // is why a copy is used and loans keeps the lists as they were loaded.
    MoveAll(m, 10, true);
    EXPECT_EQ(CategoryValues(m.SelectedItems[10]).size(), 250);
    EXPECT_EQ(CategoryValues(m.SelectedItems[10]).first(), S("S000"));
    MoveAll(m, 10, false);
    EXPECT_EQ(CategoryValues(m.AvailableItems[10]), CategoryValues(loans.AvailableItems[10]));
}

// Each set-up shows its own controls.
TEST_F(ReportWindowTest, EachSetUpLoadsItsControls)
{
    for (const QString& f : ReportCatalogueFiles()) {
        // The window takes its report from this global when it is built, so the name has to be set
        // before the constructor runs.
        ReportFileName = f;
        RecordingEngine eng;
        // The engine is declared before the window, so the window is destroyed first and does not
        // outlive the engine it points to.
        ReportFrm w(nullptr, &eng);
        const ReportSetup* s = FindReportSetup(f);
        Controls c_w = ctl(w); auto* u = &c_w;
        // isHidden() tells whether the control itself was hidden. The window is not shown in this
        // loop, so isVisible() would be false for each control and prove nothing.
        EXPECT_EQ(!u->DateFrom->isHidden(), s->dates) << f.toStdString();
        EXPECT_EQ(!u->IDFrom->isHidden(), s->showsCodes(f)) << f.toStdString();
        EXPECT_EQ(!u->SearchCmd1->isHidden(), s->showsCodes(f) && s->lookups) << f.toStdString();
        EXPECT_EQ(u->ListCombo->count(), s->lists ? s->categories.size() : 0) << f.toStdString();
        EXPECT_EQ(!u->List1->isHidden(), s->lists) << f.toStdString();
        EXPECT_EQ(w.model().DateFieldRef, s->dateFieldFor(f)) << f.toStdString();
        // The search button asks the lookup for the set-up's mode; the pick fills the box.
        if (!u->SearchCmd1->isHidden()) {
            ScriptedResponder r;
            LookupRequest seen;
            // Stands in for the user while the search button opens its modal window. A PopupFrm
            // has its request recorded and "K1" picked, and 1 is returned as the accepted result.
            // For another dialog nullopt leaves the decision to the usual handling.
            const ModalInterceptor previous = SetModalInterceptor([&](QDialog& d) -> std::optional<int> {
                auto* p = qobject_cast<PopupFrm*>(&d);
                if (!p) return std::nullopt;
                seen = p->request();
                p->pick(S("K1"));
                return 1;
            });
            u->SearchCmd1->click();
            // The interceptor refers to locals of this block, so the previous one must be back in
            // place before they go out of scope.
            SetModalInterceptor(previous);
            EXPECT_EQ(seen.mode, s->lookup) << f.toStdString();
            EXPECT_EQ(seen.param1, QString()) << f.toStdString();
            // The supplier lookup would otherwise need a supplier code, which the report window
            // does not have, so the window asks for "ALL".
            EXPECT_EQ(seen.param2, s->lookup == S("SuppTransPop") ? S("ALL") : QString()) << f.toStdString();
            EXPECT_EQ(u->IDFrom->text(), S("K1")) << f.toStdString();
        }
        // The comparison is by file name because the window may give the engine a path with a
        // folder.
        EXPECT_EQ(QFileInfo(eng.reportFileName()).fileName(), f);
    }
    // The date field shows which set-up was loaded. The two flags tell whether Check2 is shown as
    // "As at" and whether Check1 is shown as "Settlement"; a hidden box and one with another
    // caption both count as false.
    struct Case { const char* file; const char* date; bool asAt; bool settlement; } cases[] = {
        {"ExpectedCollection.rpt", "{SchMast.DueDate}", false, false},
        {"LoanMastList.rpt", "{LoanMast.TrxDate}", true, false},
        {"LoanMastListC.rpt", "{LoanMast.TrxDate}", false, false},
        {"PaymentList.rpt", "{PaymentMast.PayDate}", false, true},
        {"PaymentListC.rpt", "{PaymentMast.PayDate}", false, false},
        {"CBIncome.rpt", "{CashBook.TranDate}", false, false},
    };
    for (const Case& c : cases) {
        ReportFileName = S(c.file);
        ReportFrm w;
        EXPECT_EQ(w.model().DateFieldRef, S(c.date)) << c.file;
        EXPECT_EQ(!ctl(w).Check2->isHidden() && ctl(w).Check2->text() == S("As at"), c.asAt) << c.file;
        EXPECT_EQ(!ctl(w).Check1->isHidden() && ctl(w).Check1->text() == S("Settlement"), c.settlement) << c.file;
    }
    // The due-date set-up offers "Customer Type" twice.
    ReportFileName = S("DueDate.rpt");
    ReportFrm due;
    EXPECT_EQ(ctl(due).ListCombo->itemText(2), S("Customer Type"));
    EXPECT_EQ(ctl(due).ListCombo->itemText(8), S("Customer Type"));
    // A name that differs in letter case gets no set-up: banner and buttons only.
    ReportFileName = S("loanmastlist.rpt");
    ReportFrm none;
    EXPECT_TRUE(ctl(none).DateFrom->isHidden());
    EXPECT_TRUE(ctl(none).ListCombo->isHidden());
    EXPECT_FALSE(ctl(none).SaveCmd->isHidden());
    EXPECT_EQ(none.windowTitle(), S("Loan Report - Alpha"));
    EXPECT_EQ(ctl(none).LoanLBL->text(), S("Loan Report"));
}

// A loan passed on from another screen fills the code and the dates. The loan's own date becomes
// Date From and the server's today becomes Date To: 05-03-2024 to 15-06-2024.
TEST_F(ReportWindowTest, ChineseCaptionAndLoanHandOver)
{
    Exec(S("INSERT INTO LoanMast (LoanID, CompCode, TrxDate) VALUES ('L1', 'A01', ?)"), {QDate(2024, 3, 5)});
    SetLanguage(true);
    ReportFileName = S("StatementList.rpt");
    // The loan is handed over through this global, which the window reads while it is built. It is
    // cleared at the end, or the next test's window would open with the code already filled in.
    PrintLoanID = S("L1");
    {
        ReportFrm w;
        EXPECT_EQ(w.windowTitle(), S("报告表"));
        EXPECT_EQ(ctl(w).LoanLBL->text(), S("报告表"));
        EXPECT_EQ(ctl(w).ListCombo->itemText(0), S("Company Code"));
        EXPECT_EQ(ctl(w).IDFrom->text(), S("L1"));
        // The report is tied to the one loan handed over, so Code To is disabled and the search
        // button is hidden.
        EXPECT_FALSE(ctl(w).IDTo->isEnabled());
        EXPECT_TRUE(ctl(w).SearchCmd1->isHidden());
        EXPECT_EQ(ctl(w).DateFrom->text(), S("05-03-2024"));
        EXPECT_EQ(ctl(w).DateTo->text(), S("15-06-2024"));
    }
    SetLanguage(false);
    // An unknown loan is no error. Its code is still shown, Date From stays empty because there is
    // no loan date to take, and Date To is today as before.
    PrintLoanID = S("NOPE");
    ReportFrm w;
    EXPECT_EQ(ctl(w).IDFrom->text(), S("NOPE"));
    EXPECT_EQ(ctl(w).DateFrom->text(), QString());
    EXPECT_EQ(ctl(w).DateTo->text(), S("15-06-2024"));
    PrintLoanID.clear();
}

// In Chinese the list categories of every report keep their English captions.
TEST_F(ReportWindowTest, ListCategoriesStayEnglishOnChineseScreens)
{
    // Matches any character from U+3400 to U+9FFF, the range of the common Chinese ideographs. It
    // is static so that the pattern is compiled once.
    static const QRegularExpression cjk(S("[\\x{3400}-\\x{9fff}]"));
    SetLanguage(true);
    for (const QString& f : ReportCatalogueFiles()) {
        ReportFileName = f;
        RecordingEngine eng;
        ReportFrm w(nullptr, &eng);
        QComboBox* list = ctl(w).ListCombo;
        ASSERT_EQ(list->count(), w.model().ListCaptions.size()) << f.toStdString();
        for (int i = 0; i < list->count(); ++i) {
            EXPECT_EQ(list->itemText(i), w.model().ListCaptions.value(i)) << f.toStdString();
            EXPECT_FALSE(list->itemText(i).contains(cjk)) << f.toStdString() << ": " << list->itemText(i).toStdString();
        }
    }
    SetLanguage(false);
}

// --- Filter entry, with real events

TEST_F(ReportWindowTest, DateBoxesAreCheckedWhenLeft)
{
    ScriptedResponder r;
    ReportFileName = S("LoanMastList.rpt");
    ReportFrm w;
    w.show();
    w.activateWindow();
    // Keys and focus changes reach a box as they would for a user when the window is active. The
    // checks run as a box loses focus, so without the wait they might not run at all.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    Controls c_w = ctl(w); auto* u = &c_w;
    u->DateFrom->setFocus();
    // Single digits and slashes are accepted as day, month, year: 5/3/2024 becomes 05-03-2024 when
    // the box is left.
    QTest::keyClicks(u->DateFrom, S("5/3/2024"));
    QTest::keyClick(u->DateFrom, Qt::Key_Tab);
    EXPECT_EQ(u->DateFrom->text(), S("05-03-2024"));
    EXPECT_TRUE(r.prompts().isEmpty());
    // A Date To after today is reset to today.
    u->DateTo->setFocus();
    QTest::keyClicks(u->DateTo, S("20-06-2024"));
    QTest::keyClick(u->DateTo, Qt::Key_Tab);
    EXPECT_EQ(r.lastText(), S("Date To cannot greater than today"));
    EXPECT_EQ(r.lastTitle(), S("Loan Report - Alpha"));
    EXPECT_EQ(u->DateTo->text(), S("15-06-2024"));
    // An invalid date: message, the text stays and the focus comes back.
    r.clear();
    u->DateFrom->setFocus();
    // Typing then replaces the date already in the box. Without it the new characters would be
    // added to "05-03-2024".
    u->DateFrom->selectAll();
    QTest::keyClicks(u->DateFrom, S("31-02-2024"));
    QTest::keyClick(u->DateFrom, Qt::Key_Tab);
    // Queued events are handled before the checks, so that a focus change still waiting in the
    // event loop has taken effect.
    QCoreApplication::processEvents();
    // The whole list is compared, so the message must come exactly once. Putting the focus back
    // must not start the check a second time.
    EXPECT_EQ(r.texts(), QStringList{S("Invalid Date")});
    EXPECT_EQ(u->DateFrom->text(), S("31-02-2024"));
    EXPECT_TRUE(u->DateFrom->hasFocus());
    // So is a date outside 01-01-1901 to 31-12-2100.
    r.clear();
    u->DateFrom->selectAll();
    QTest::keyClicks(u->DateFrom, S("01-01-1899"));
    QTest::keyClick(u->DateFrom, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(r.texts(), QStringList{S("Invalid Date")});
    EXPECT_TRUE(u->DateFrom->hasFocus());
    // The due-date reports keep a Date To in the future.
    ReportFileName = S("DueDate.rpt");
    ReportFrm due;
    due.show();
    due.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&due));
    // The first window still holds an invalid date, and activating this one takes the focus from
    // it. Whatever that brought up is cleared here, so the last check sees the prompts of the
    // due-date window alone.
    r.clear();
    ctl(due).DateTo->setFocus();
    QTest::keyClicks(ctl(due).DateTo, S("20-06-2024"));
    QTest::keyClick(ctl(due).DateTo, Qt::Key_Tab);
    EXPECT_EQ(ctl(due).DateTo->text(), S("20-06-2024"));
    EXPECT_TRUE(r.prompts().isEmpty());
}

// Drives the shuttle buttons with real clicks. Moved values are added at the end of the other list
// in the order they had, and each category keeps its own two lists while another one is shown.
TEST_F(ReportWindowTest, ShuttlesMoveValuesAndKeepThemPerCategory)
{
    ReportFileName = S("CashBook.rpt");
    ReportFrm w;
    w.show();
    Controls c_w = ctl(w); auto* u = &c_w;
    // InSingle needs a marked row, InAll needs something available and OutAll needs something
    // chosen. At the start the company list is full, no row is marked and nothing is chosen.
    EXPECT_FALSE(u->InSingle->isEnabled());
    EXPECT_TRUE(u->InAll->isEnabled());
    EXPECT_FALSE(u->OutAll->isEnabled());
    u->ListCombo->setCurrentIndex(1);
    // The list receives its mouse events on the viewport, so the click goes there. Row 2 of Bank
    // In, Bank Out, Cash In, Cash Out is Cash In.
    QTest::mouseClick(u->List1->viewport(), Qt::LeftButton, {}, u->List1->visualItemRect(u->List1->item(2)).center());
    EXPECT_TRUE(u->InSingle->isEnabled());
    QTest::mouseClick(u->InSingle, Qt::LeftButton);
    EXPECT_EQ(u->List2->count(), 1);
    EXPECT_EQ(u->List2->item(0)->text(), S("Cash In"));
    // The marked row has left the list and no other takes its place, so a second click cannot move
    // a value the user did not pick.
    EXPECT_FALSE(u->InSingle->isEnabled());
    QTest::mouseClick(u->InAll, Qt::LeftButton);
    QStringList chosen;
    for (int i = 0; i < u->List2->count(); ++i) chosen << u->List2->item(i)->text();
    // Cash In was moved first and stays on top; the remaining three follow in the order they had
    // in List1.
    EXPECT_EQ(chosen, (QStringList{S("Cash In"), S("Bank In"), S("Bank Out"), S("Cash Out")}));
    EXPECT_EQ(u->List1->count(), 0);
    EXPECT_FALSE(u->InAll->isEnabled());
    u->ListCombo->setCurrentIndex(0);
    EXPECT_EQ(u->List2->count(), 0);
    u->ListCombo->setCurrentIndex(1);
    EXPECT_EQ(u->List2->count(), 4);
    QTest::mouseClick(u->OutAll, Qt::LeftButton);
    // Moving back does not sort again. The list takes the order of the chosen side, with Cash In
    // first.
    EXPECT_EQ(u->List1->item(0)->text(), S("Cash In"));
    EXPECT_EQ(u->List1->count(), 4);
}

// Two workstations with two reports each make four staged rows. Closing the window may remove just
// the row with this workstation's key and this report's name.
TEST_F(ReportWindowTest, ClosingDeletesOnlyThisWorkstationsSetOfTheReport)
{
    const QString other = S("02:00:00:00:00:02");
    for (const QString& pc : {WorkstationKey, other})
        for (const char* rpt : {"StatementList.rpt", "SummaryBS.rpt"})
            Exec(S("INSERT INTO MasterReport (pcname, reportname, recordid) VALUES (?, ?, 'r1')"), {pc, S(rpt)});
    ReportFileName = S("StatementList.rpt");
    {
        ReportFrm w;
        w.show();
        QTest::mouseClick(ctl(w).CancelCmd, Qt::LeftButton);
        EXPECT_FALSE(w.isVisible());
    }
    const Recordset left = OpenQuery(S("SELECT pcname, reportname FROM MasterReport ORDER BY pcname, reportname"));
    ASSERT_EQ(left.rowCount(), 3);
    // Sorted by workstation, this one comes first because its key ends in 01. Its remaining row is
    // the other report, and both rows of the other workstation follow.
    EXPECT_EQ(left.text(0, 1), S("SummaryBS.rpt"));
    EXPECT_EQ(left.text(1, 0), other);
    EXPECT_EQ(StagingKeyFormula(S("StatementList.rpt")),
              S("{MasterReport.pcname}='02:00:00:00:00:01' And {MasterReport.ReportName} = 'StatementList.rpt'"));
}

// --- Print step

// Every catalogue name prints with a recording engine: its template, formula and params.
TEST_F(ReportWindowTest, EveryCatalogueNamePrints)
{
    ScriptedResponder r;
    Exec(S("INSERT INTO LoanMast (LoanID, CompCode, LoanType) VALUES ('L1', 'A01', 'Secured')"));
    // The reports that print with a template of another name. The first follows from the loan
    // inserted above: L1 is Secured, which selects AgreeK.
    const QHash<QString, QString> templateOf = {
        {S("Agree1.rpt"), S("AgreeK.rpt")},
        {S("AccountReportC.rpt"), S("AccountReport.rpt")},
    };
    // These reports print rows prepared for this workstation, so their formula is the staging key
    // alone and carries no date or company filter.
    const QSet<QString> staged = {S("NewLampiran.rpt"), S("AccountReport.rpt"), S("AccountReportC.rpt"), S("StatementList.rpt"),
                                  S("SummaryPnL.rpt"), S("SummaryBS.rpt")};
    for (const QString& f : ReportCatalogueFiles()) {
        RecordingEngine eng;
        ReportWindowState st = state(f);
        // Agree1 is refused without Code From, and so is the customer list when its photo box is
        // ticked.
        if (f == S("Agree1.rpt") || f.startsWith(S("CustMastList"))) st.idFrom = S("L1");
        r.clear();
        EXPECT_TRUE(RunPrintStep(st, eng)) << f.toStdString() << ": " << r.texts().join(S(" | ")).toStdString();
        ASSERT_EQ(eng.runs.size(), 1) << f.toStdString();
        const auto& run = eng.runs[0];
        // A name that is not in templateOf must print with the template of its own name.
        EXPECT_EQ(run.file, templateOf.value(f, f)) << f.toStdString();
        EXPECT_EQ(run.connect, ConnName::Kestrel);
        const QString key = StagingKeyFormula(f);
        // The order of these branches matters. The staged reports and YearlyLoan are taken out
        // first because their formulas hold no date range, whatever their set-up says about dates.
        // The last branch then expects the range of state() at the very start of the formula.
        if (staged.contains(f)) EXPECT_EQ(run.formula, key) << f.toStdString();
        else if (f == S("YearlyLoan.rpt")) EXPECT_TRUE(run.formula.isEmpty());
        else if (!FindReportSetup(f)->dates) EXPECT_FALSE(run.formula.contains(S("DateTime"))) << f.toStdString();
        else EXPECT_TRUE(run.formula.startsWith(st.model.DateFieldRef + S(" >= DateTime (2024, 1, 1, 00, 00, 00)"))) << f.toStdString();
        // The statement, the summaries and Lampiran B build no filter formula; a report without a
        // date range has none in its caption.
        if (!FindReportSetup(f)->dates) EXPECT_FALSE(run.title.contains(S("2024"))) << f.toStdString();
        else if (!in(f, {"YearlyLoan.rpt", "StatementList.rpt", "SummaryPnL.rpt", "SummaryBS.rpt"}))
            EXPECT_TRUE(run.title.startsWith(S("From 01-01-2024 to 31-01-2024"))) << f.toStdString();
        // A parameter is one text of name, value and "True" joined by semicolons, and slot 0 is
        // kept for RptID in each report.
        const QString slot0 = run.params.value(0);
        EXPECT_TRUE(slot0.startsWith(S("RptID;")) && slot0.endsWith(S(";True"))) << f.toStdString();
    }
    QFile log(DayLogPath(QDate::currentDate()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // One line for each successful print, so the count shows both that no print went unlogged and
    // that none was logged twice.
    EXPECT_EQ(QString::fromUtf8(log.readAll()).count(S(" - Report Printed")), ReportCatalogueFiles().size());
}

// Each case starts from the state of a normal print and changes one thing, then checks the
// message, the template and, where given, the formula and parameters. Together they cover the
// refusals and the options that swap the template or add to the formula.
TEST_F(ReportWindowTest, PrintStepBranches)
{
    ScriptedResponder r;
    struct Case {
        const char* name;
        const char* file;
        // Runs after the state is built and before printing. It may be empty, in which case the
        // report prints from its defaults.
        std::function<void(ReportWindowState&)> change;
        const char* message;     // empty: it prints
        // Empty when the report must be refused. The loop derives the expected result of
        // RunPrintStep from this field.
        const char* templ;
        std::function<void(const RecordingEngine::RunRecord&)> check;
    };
    const Case cases[] = {
        {"due date without Date From", "DueDate.rpt", [](ReportWindowState& s) { s.dateFrom.clear(); }, "", "DueDate.rpt",
         [](const auto& run) {
             EXPECT_TRUE(run.formula.startsWith(S("{LoanMast.NextDueDate} <= DateTime (2024, 1, 31, 23, 59, 59) ")));
             // The parameter is made from Date To, with two digits for the month:
             // date(2024,01,31). The formula writes the same day without a leading zero, as
             // DateTime (2024, 1, 31, ...).
             EXPECT_EQ(run.params.value(1), S("ToDay;date(2024,01,31);True"));
         }},
        {"DueDate2 needs Date From", "DueDate2.rpt", [](ReportWindowState& s) { s.dateFrom.clear(); }, "Date From is required", "", {}},
        // The window shows no date boxes for a file without set-up: it prints without a filter.
        {"a file without set-up", "CompCodeList.rpt", [](ReportWindowState& s) { s.dateFrom.clear(); s.dateTo.clear(); }, "",
         "CompCodeList.rpt", [](const auto& run) { EXPECT_TRUE(run.formula.isEmpty()); }},
        {"a letter without a date range", "Reminder2.rpt", [](ReportWindowState& s) { s.idFrom = S("L1"); }, "", "Reminder2.rpt",
         [](const auto& run) {
             // Without a date range the formula starts directly with the code range. Code To was
             // left empty and has been filled from Code From, so both ends are L1.
             EXPECT_EQ(run.formula, S("{LoanMast.LoanID} >= 'L1' and {LoanMast.LoanID} <= 'L1'  and  ({LoanMast.CompCode} = 'A01' ) "));
         }},
        {"Date To", "LoanMastList.rpt", [](ReportWindowState& s) { s.dateTo.clear(); }, "Date To is required", "", {}},
        {"reversed range", "LoanMastList.rpt", [](ReportWindowState& s) { s.dateFrom = S("01-02-2024"); },
         "Date From cannot greater than Date To", "", {}},
        {"Date From before 1901", "LoanMastList.rpt", [](ReportWindowState& s) { s.dateFrom = S("01-01-1899"); }, "Invalid Date", "", {}},
        {"Date To after 2100", "DueDate.rpt", [](ReportWindowState& s) { s.dateTo = S("01-01-2101"); }, "Invalid Date", "", {}},
        {"LoanMastList2 summary without settled loans", "LoanMastList2.rpt",
         [](ReportWindowState& s) { s.ticked[0] = s.ticked[1] = true; }, "", "LoanMastList2S.rpt",
         [](const auto& run) { EXPECT_TRUE(run.formula.endsWith(S(")  and {LoanMast.LoanBal} > 0"))); }},
        {"LoanMastList as at", "LoanMastList.rpt", [](ReportWindowState& s) { s.ticked[1] = true; }, "", "LoanMastList3.rpt",
         [](const auto& run) { EXPECT_EQ(run.params.value(1), S("ToDate;date(2024,01,31);True")); }},
        {"unsettled interest as at Date To", "OustandingInt.rpt", [](ReportWindowState&) {}, "", "OustandingInt.rpt",
         [](const auto& run) { EXPECT_EQ(run.params.value(1), S("ToDay;date(2024,01,31);True")); }},
        {"LoanMastListC has no as-at box", "LoanMastListC.rpt", [](ReportWindowState& s) { s.ticked[1] = true; }, "",
         "LoanMastListC.rpt", [](const auto& run) { EXPECT_EQ(run.params.value(1), QString()); }},
        {"hide settled applies to the guarantor list", "LoanGuarantorList.rpt", [](ReportWindowState& s) { s.ticked[0] = true; }, "",
         "LoanGuarantorList.rpt", [](const auto& run) { EXPECT_TRUE(run.formula.endsWith(S(" and {LoanMast.LoanBal} > 0"))); }},
        {"capital and interest", "LoanSchListC.rpt", [](ReportWindowState& s) { s.ticked[0] = true; }, "", "LoanSchListC2.rpt", {}},
        {"record of transactions", "RekodTrans.rpt", [](ReportWindowState& s) { s.ticked[1] = s.ticked[3] = true; }, "",
         "RekodTrans2.rpt",
         [](const auto& run) {
             // The whole list is compared, so an extra slot fails as well. The last slot passes on
             // Sys.SchInt as it stands, which keeps the case independent of the setting's value.
             EXPECT_EQ(run.params, (QStringList{S("RptID;1;True"), S("ToDay;date(2024,01,31);True"), S("LastBal;0;True"),
                                               S("SchInt;") + Sys.SchInt + S(";True")}));
             // The staging key is joined to the filter with AND here, whereas StatementList and
             // the summaries have the key as their whole formula.
             EXPECT_TRUE(run.formula.endsWith(S(" AND {MasterReport.pcname}='02:00:00:00:00:01' And {MasterReport.ReportName} = 'RekodTrans.rpt'")));
         }},
        {"daily collection key", "DailyCollection.rpt", {}, "", "DailyCollection.rpt",
         [](const auto& run) {
             // This key is spelt differently from the text of StagingKeyFormula: the first table
             // name is in small letters and there are spaces around the equals sign. The expected
             // text is therefore written out.
             EXPECT_TRUE(run.formula.endsWith(S(" and {masterreport.pcname} = '02:00:00:00:00:01' And {MasterReport.ReportName} = 'DailyCollection.rpt'")));
         }},
        {"ledger settlement", "LejarAkuan.rpt", [](ReportWindowState& s) { s.ticked[0] = s.ticked[1] = true; }, "", "LejarAkuan60.rpt",
         [](const auto& run) {
             // With the settlement option the date range applies to the last payment and not to
             // the loan's own date, so TrxDate must be gone from the formula altogether.
             EXPECT_TRUE(run.formula.startsWith(S("{LoanMast.LastPaymentDate} >= ")));
             EXPECT_FALSE(run.formula.contains(S("{LoanMast.TrxDate}")));
             EXPECT_TRUE(run.formula.endsWith(S(" and {LoanMast.LoanBal} <=0 ")));
         }},
        {"payments after which the loan is settled", "PaymentList.rpt", [](ReportWindowState& s) { s.ticked[0] = true; }, "",
         "PaymentList.rpt",
         [](const auto& run) {
             EXPECT_TRUE(run.formula.endsWith(S(" and {PaymentMast.NewLoanBal} <= 0 ")));
             // The marker goes after the list of companies, at the end of the title.
             EXPECT_TRUE(run.title.endsWith(S("A01)  (Settlement)")));
         }},
        {"batch invoice", "ARInvoice.rpt", {}, "", "ARInvoice.rpt",
         [](const auto& run) { EXPECT_EQ(run.params.value(0), S("RptID;Invoice;True")); }},
        {"the chosen company's threshold", "LoanExceedThreshold.rpt",
         [](ReportWindowState& s) { MoveAll(s.model, 0, false); MoveOne(s.model, 0, 0, true); }, "", "LoanExceedThreshold.rpt",
         [](const auto& run) {
             // Shows that a value moved back goes to the end of its list. A01 was chosen at first;
             // after it returns, the list is B02, C03, A01, and moving row 0 chooses B02, whose
             // loan limit is 25000. A01 would have given 10000.
             EXPECT_EQ(run.params.value(1), S("Threshold;25000.00;True"));
             EXPECT_TRUE(run.formula.endsWith(S(" and {LoanMast.AMLACode} <> '' ")));
         }},
        {"payment threshold", "PaymentExceedThreshold.rpt", {}, "", "PaymentExceedThreshold.rpt",
         [](const auto& run) { EXPECT_EQ(run.params.value(1), S("Threshold;5000.00;True")); }},
        {"photo without Code From", "CustMastList.rpt", [](ReportWindowState& s) { s.ticked[0] = true; }, "From ID is required", "", {}},
        {"photo of one customer", "CustMastList.rpt",
         [](ReportWindowState& s) { s.ticked[0] = true; s.idFrom = S("C100"); s.idTo = S("C900"); }, "Press OK when ready",
         "CustMastList.rpt",
         [](const auto& run) { EXPECT_TRUE(run.formula.contains(S("{CustMast.CustID} >= 'C100' and {CustMast.CustID} <= 'C100' "))); }},
        {"agreement without Code From", "Agree1.rpt", {}, "Code From is require", "", {}},
        {"level 3 statement without a company", "StatementList.rpt",
         [](ReportWindowState& s) { CurrentUserLevel = 3; MoveAll(s.model, 0, false); }, "Company Code is require, please check", "", {}},
        {"level 4 statement without a company", "StatementList.rpt", [](ReportWindowState& s) { MoveAll(s.model, 0, false); },
         "Process complete, Press OK to continue", "StatementList.rpt", {}},
        {"Lampiran B needs a company at any level", "YearlyLoan.rpt", [](ReportWindowState& s) { MoveAll(s.model, 0, false); },
         "Company Code is require, please check", "", {}},
        {"company rule", "LoanMastList.rpt", [](ReportWindowState& s) { CurrentUserLevel = 2; MoveAll(s.model, 0, false); },
         "Company code is require", "", {}},
        {"a missing template", "Reminder.rpt", {}, "There is no report template for Reminder.rpt.", "", {}},
    };
    for (const Case& c : cases) {
        // Some cases lower the level, and it is global, so each round starts from 5 again. Those
        // cases do it in change, after state() has loaded the lists.
        CurrentUserLevel = 5;
        r.clear();
        RecordingEngine eng;
        eng.missing = {S("Reminder.rpt")};
        ReportWindowState st = state(S(c.file));
        if (c.change) c.change(st);
        const bool printed = RunPrintStep(st, eng);
        // A non-empty template name means that the report is expected to print.
        EXPECT_EQ(printed, *c.templ != 0) << c.name;
        // A message can also come with a successful print, such as "Press OK when ready", so it is
        // looked for among all texts. A case without a message must not prompt at all.
        if (*c.message) EXPECT_TRUE(r.texts().contains(S(c.message))) << c.name << ": " << r.texts().join(S(" | ")).toStdString();
        else EXPECT_TRUE(r.prompts().isEmpty()) << c.name << ": " << r.texts().join(S(" | ")).toStdString();
        if (!printed) {
            EXPECT_TRUE(eng.runs.isEmpty()) << c.name;
            continue;
        }
        ASSERT_EQ(eng.runs.size(), 1) << c.name;
        EXPECT_EQ(eng.runs[0].file, S(c.templ)) << c.name;
        if (c.check) c.check(eng.runs[0]);
    }
}

// A range of agreements is split by template and not by loan. Three loans give two runs, each with
// the usual formula plus a list of the loans that belong to its template.
TEST_F(ReportWindowTest, AgreementFollowsEachLoanOfTheRange)
{
    ScriptedResponder r;
    Exec(S("INSERT INTO LoanMast (LoanID, CompCode, LoanType) VALUES ('L1', 'A01', 'Secured')"));
    Exec(S("INSERT INTO LoanMast (LoanID, CompCode, LoanType) VALUES ('L2', 'A01', 'Unsecured')"));
    // This loan has no type. It is expected to go with the unsecured one, so L2 and L3 share the
    // AgreeJ run and L1 gets AgreeK.
    Exec(S("INSERT INTO LoanMast (LoanID, CompCode) VALUES ('L3', 'A01')"));
    RecordingEngine eng;
    ReportWindowState st = state(S("Agree1.rpt"));
    st.idFrom = S("L1");
    st.idTo = S("L3");
    ASSERT_TRUE(RunPrintStep(st, eng));
    // The number of runs is checked before they are indexed below.
    ASSERT_EQ(eng.runs.size(), 2);
    EXPECT_EQ(eng.runs[0].file, S("AgreeJ.rpt"));
    EXPECT_TRUE(eng.runs[0].formula.endsWith(S(" and ({LoanMast.LoanID} = 'L2' or {LoanMast.LoanID} = 'L3') ")));
    EXPECT_EQ(eng.runs[1].file, S("AgreeK.rpt"));
    EXPECT_TRUE(eng.runs[1].formula.endsWith(S(" and ({LoanMast.LoanID} = 'L1') ")));
}

TEST_F(ReportWindowTest, ReceiptTemplateAndPreparationsThatAreMissing)
{
    ScriptedResponder r;
    // The setting OR names the receipt template that prints when the old receipt is not chosen.
    Exec(S("INSERT INTO Systemast (Param, Value) VALUES ('OR', 'Official Receipt.rpt')"));
    // An empty setting prints the template named by OR. Any of the other three values selects the
    // old receipt, and the value then decides RptID: "0" gives 0, while "True" and "2" both give
    // 1.
    struct Case { const char* oldReceipt; const char* templ; const char* slot0; } cases[] = {
        {"", "Official Receipt.rpt", "RptID;0;True"},
        {"True", "Payment Receipt Old.rpt", "RptID;1;True"},
        {"0", "Payment Receipt Old.rpt", "RptID;0;True"},
        {"2", "Payment Receipt Old.rpt", "RptID;1;True"},
    };
    for (const Case& c : cases) {
        Sys.OldReceipt = S(c.oldReceipt);
        RecordingEngine eng;
        ReportWindowState st = state(S("Payment Receipt.rpt"));
        ASSERT_TRUE(RunPrintStep(st, eng));
        EXPECT_EQ(eng.runs[0].file, S(c.templ)) << c.oldReceipt;
        EXPECT_EQ(eng.runs[0].params.value(0), S(c.slot0)) << c.oldReceipt;
    }
    Sys.OldReceipt.clear();
    // A preparation that does not exist yet says so and nothing prints.
    ClearReportPreparations();
    for (const char* f : {"StatementList.rpt", "DailyCollection.rpt", "RekodTrans.rpt", "YearlyLoan.rpt"}) {
        r.clear();
        RecordingEngine eng;
        ReportWindowState st = state(S(f));
        EXPECT_FALSE(RunPrintStep(st, eng)) << f;
        EXPECT_TRUE(eng.runs.isEmpty()) << f;
        EXPECT_EQ(r.lastText(), S("The data preparation of %1 is not available in this version.").arg(S(f)));
    }
}

// Fills in and prints from the real window, with the recording engine in place of the real one.
// The same window prints twice, to show that nothing left over from the first print changes the
// second.
TEST_F(ReportWindowTest, PrintingFromTheWindowWritesTheDayLog)
{
    ScriptedResponder r;
    ReportFileName = S("PaymentList.rpt");
    ActionTitle = S("Payment Report");
    RecordingEngine eng;
    ReportFrm w(nullptr, &eng);
    w.show();
    Controls c_w = ctl(w); auto* u = &c_w;
    u->DateFrom->setText(S("01-01-2024"));
    u->DateTo->setText(S("31-01-2024"));
    QTest::mouseClick(u->InAll, Qt::LeftButton);
    // Clicks 8 pixels from the left edge at half height, which is on the box itself. A click in
    // the middle of a wide check box can fall beyond its caption and change nothing.
    QTest::mouseClick(u->Check1, Qt::LeftButton, {}, QPoint(8, u->Check1->height() / 2));
    ASSERT_TRUE(u->Check1->isChecked());
    QTest::mouseClick(u->SaveCmd, Qt::LeftButton);
    QTest::mouseClick(u->SaveCmd, Qt::LeftButton);
    ASSERT_EQ(eng.runs.size(), 2);
    // The title is built again on a reprint, so " (Settlement)" is not doubled.
    EXPECT_EQ(eng.runs[1].title.toStdString(), "From 01-01-2024 to 31-01-2024  (Company Code - A01, B02, C03)  (Settlement)");
    QFile log(DayLogPath(QDate::currentDate()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    // The log line carries the user in brackets and then the action title, which is why the title
    // is set at the start of the test.
    EXPECT_EQ(text.count(S("] [U1] Payment Report - Report Printed")), 2);
}

TEST_F(ReportWindowTest, AMissingBaseIsNamedWhenTheWindowPrints)
{
    // The report's own template is in the program folder, the base it stands on is not.
    QDir(home_).mkpath(S("reports"));
    // The macro is a string literal, so the compiler joins it with the file name. The template is
    // copied to where the program looks for it, below its home folder.
    ASSERT_TRUE(QFile::copy(S(KESTREL_REPORT_TEMPLATES "/PaymentList.json"), home_ + S("/reports/PaymentList.json")));
    ScriptedResponder r;
    ReportFileName = S("PaymentList.rpt");
    ActionTitle = S("Payment Report");
    // No engine is passed, so the window prints with its own and looks for real template files.
    ReportFrm w;
    w.show();
    Controls c = ctl(w);
    c.DateFrom->setText(S("01-01-2024"));
    c.DateTo->setText(S("31-01-2024"));
    QTest::mouseClick(c.InAll, Qt::LeftButton);
    QTest::mouseClick(c.SaveCmd, Qt::LeftButton);
    EXPECT_EQ(r.lastText(), S("There is no report template for payment.base.json (the base of PaymentList.rpt)."));
    EXPECT_EQ(r.lastTitle(), S("Payment Report"));
    QFile log(DayLogPath(QDate::currentDate()));
    // Nothing was printed, so the log file may not exist at all. Failing to open it is as good a
    // result as a log without the line.
    EXPECT_FALSE(log.open(QIODevice::ReadOnly) && QString::fromUtf8(log.readAll()).contains(S("Report Printed")));
}

// Prints twice from one window with the real engine: once with its data and once after the table
// is gone. The first print proves that the templates and filters are in order, so the failure of
// the second can come from the data alone.
TEST_F(ReportWindowTest, APrintTheEngineRefusesIsLoggedAsFailed)
{
    QDir(home_).mkpath(S("reports"));
    // PaymentList stands on a base, and all three files are copied so that the template can be put
    // together in full.
    for (const char* f : {"PaymentList.json", "payment.base.json", "list.base.json"})
        ASSERT_TRUE(QFile::copy(S(KESTREL_REPORT_TEMPLATES "/") + S(f), home_ + S("/reports/") + S(f))) << f;
    ScriptedResponder r;
    ReportFileName = S("PaymentList.rpt");
    ActionTitle = S("Payment Report");
    ReportFrm w;
    w.show();
    Controls c = ctl(w);
    c.DateFrom->setText(S("01-01-2024"));
    c.DateTo->setText(S("31-01-2024"));
    QTest::mouseClick(c.InAll, Qt::LeftButton);
    QTest::mouseClick(c.SaveCmd, Qt::LeftButton);
    EXPECT_TRUE(r.prompts().isEmpty()) << r.texts().join(S(" | ")).toStdString();
    // The data cannot be read now: the engine says why, and the log says the print failed.
    Exec(S("DROP TABLE PaymentMast"));
    QTest::mouseClick(c.SaveCmd, Qt::LeftButton);
    // The failure is reported once, by the engine; the window must not add a message of its own.
    ASSERT_EQ(r.prompts().size(), 1);
    EXPECT_TRUE(r.lastText().startsWith(S("The data of PaymentList.rpt cannot be read"))) << r.lastText().toStdString();
    QFile log(DayLogPath(QDate::currentDate()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    // The first print accounts for the one "Printed" line. The refused one is logged as "Report
    // Failed" with the report's name and the engine's reason, and must not count as printed.
    EXPECT_EQ(text.count(S("] [U1] Payment Report - Report Printed")), 1) << text.toStdString();
    EXPECT_EQ(text.count(S("] [U1] Payment Report - Report Failed - PaymentList.rpt: The data of PaymentList.rpt cannot be read")), 1)
        << text.toStdString();
}

// --- Workstation key

TEST(WorkstationKey, MadeOnceAndKeptInTheProgramFolder)
{
    QTemporaryDir one, two;
    const QString keep = ReportPath;
    // The key file lives in the folder this global names. It is pointed at an empty temporary
    // folder, and the old value is put back at the end for later tests.
    ReportPath = one.path();
    const QString a = ReadWorkstationKey();
    // Six pairs of characters with five separators: 6 x 2 + 5 = 17. Formatting the key again must
    // change nothing, so it is already in its final form.
    EXPECT_EQ(a.size(), 17);
    EXPECT_EQ(FormatMacAddress(a), a);
    EXPECT_EQ(ReadWorkstationKey(), a);
    EXPECT_TRUE(QFileInfo::exists(QDir(one.path()).filePath(S("workstation.key"))));
    ReportPath = two.path();
    // An empty folder holds no key file, so a new key is made there, and it must differ from the
    // first: two installations must not share staged rows.
    EXPECT_NE(ReadWorkstationKey(), a);
    ReportPath = keep;
}

// --- Screenshots (saved when KESTREL_SCREENSHOT_DIR names a folder)

TEST_F(ReportWindowTest, Screenshots)
{
    // Without the variable the windows are still built and drawn in both languages, so the test
    // checks that they can be painted even when no picture is saved.
    const QString dir = qEnvironmentVariable("KESTREL_SCREENSHOT_DIR");
    for (bool chinese : {false, true}) {
        // Set before the window is built, as the captions are chosen then. The last round leaves
        // the language Chinese, so it is set back after the loop.
        SetLanguage(chinese);
        for (const char* f : {"LoanMastList.rpt", "RekodTrans.rpt", "CashBook.rpt"}) {
            ReportFileName = S(f);
            ReportFrm w;
            w.show();
            const QImage shot = w.grab().toImage();
            EXPECT_FALSE(shot.isNull());
            if (!dir.isEmpty())
                shot.save(QDir(dir).filePath(S("ReportFrm_%1_%2.png").arg(QFileInfo(S(f)).baseName(), chinese ? S("zh") : S("en"))));
        }
    }
    SetLanguage(false);
}

} // namespace
