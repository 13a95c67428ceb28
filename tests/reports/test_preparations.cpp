// The staging preparations and the document-set printing, on one fixture of two companies
// and three loans.
#include "core/db.h"
#include "core/globals.h"
#include "reports/window/catalogue.h"
#include "reports/window/docset.h"
#include "reports/window/filtermodel.h"
#include "reports/window/preparations.h"
#include "reports/window/printstep.h"
#include "reports/window/ui/frmPrinting.h"
#include "reports/engine/ui/reportengine.h"
#include "reports/engine/ui/reportpreview.h"
#include "reports/window/ui/ReportFrm.h"
#include "shell/startup.h"
#include "shell/ui/kestrelapp.h"
#include <QApplication>
#include <QPointer>
#include <QWindow>
#include <QCheckBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include "support/responder.h"
#include "support/testdb.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

namespace {

QString S(const char* t) { return QString::fromUtf8(t); }

// Records the engine's settings and each run.
class Engine : public ReportTarget {
public:
    // A copy of the settings at the moment of the run, so later changes to the engine do not alter
    // what was recorded.
    struct Run { QString file, formula; QStringList params; int destination; };
    void setReportFileName(const QString& f) override { file_ = f; }
    QString reportFileName() const override { return file_; }
    void setSelectionFormula(const QString& f) override { formula_ = f; }
    QString selectionFormula() const override { return formula_; }
    void setWindowTitle(const QString& t) override { title = t; }
    QString windowTitle() const override { return title; }
    void setConnect(const QString&) override {}
    // Slots may be set in any order: setting slot 2 first pads 0 and 1 with empty strings. run()
    // does not clear them, so a slot left by one document stays visible in the next run unless the
    // caller empties it.
    void setParameterField(int slot, const QString& text) override
    {
        while (params.size() <= slot) params << QString();
        params[slot] = text;
    }
    // A slot beyond the end reads as an empty string, the same as one that was never set.
    QString parameterField(int slot) const override { return params.value(slot); }
    // Lets the print step go on without template files on disk.
    bool templateExists(const QString&) const override { return true; }
    void setDestination(int d) override { destination = d; }
    bool run() override
    {
        // Keeps the file name without its folder, so tests need not know where the templates are
        // installed.
        runs << Run{QFileInfo(file_).fileName(), formula_, params, destination};
        return true;
    }
    QString title;
    QStringList params;
    // -1 means that no destination has been set yet.
    int destination = -1;
    QList<Run> runs;
private:
    QString file_, formula_;
};

// One staging row: its texts and amounts by column name.
struct Row {
    QMap<QString, QString> t;
    // A column that is not there reads as an empty string, while a database null reads as "null"
    // (see rows), so the two can be told apart.
    QString operator[](const char* c) const { return t.value(S(c)); }
};

// Gives each test the same small set of books and reads the staging table back as text. KL1
// carries the payments, charges and schedule of company A01; KL2 is a secured loan without
// payments; KL3 belongs to B02 and shows whether companies are kept apart.
class PreparationTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or fatal failure in the base only leaves the base's own SetUp. Without this check
        // the inserts would go on with no usable database.
        if (IsSkipped() || HasFatalFailure()) return;
        CurrentUserID = S("U1");
        CurrentUserLevel = 5;
        CurrentCompCode = S("A01");
        CurrentCompDesc = S("Alpha");
        ActionTitle = S("Statement of Account");
        // Staging rows are stored per workstation; rows() selects by this same key.
        WorkstationKey = S("02:00:00:00:00:01");
        // Pins the server's clock, so that "today" is 15 June 2024 in the reminder date checked
        // further down.
        Db::setServerNowForTesting(QDateTime(QDate(2024, 6, 15), QTime(10, 0)));
        const char* sql[] = {
            "INSERT INTO CompMast (CompCode, CompDesc, AMLA) VALUES ('A01', 'Alpha', '1')",
            "INSERT INTO CompMast (CompCode, CompDesc, AMLA) VALUES ('B02', 'Beta', '0')",
            "INSERT INTO CustMast (CustID, CompCode, CustName, AreaCode) VALUES ('C1', 'A01', 'Ali', 'N1')",
            "INSERT INTO CustMast (CustID, CompCode, CustName, AreaCode) VALUES ('C2', 'A01', 'Bee', 'N2')",
            "INSERT INTO CustMast (CustID, CompCode, CustName, AreaCode) VALUES ('C3', 'B02', 'Chan', NULL)",
            "INSERT INTO LoanMast (LoanID, CompCode, CustID, TrxDate, LoanAmt, LoanAmt2, PayOutAmt, TotLoanInt, LoanType, UserID) "
            "VALUES ('KL1', 'A01', 'C1', '2024-01-10', 1000, 1100, 950, 300, 'Unsecured', 'U1')",
            "INSERT INTO LoanMast (LoanID, CompCode, CustID, TrxDate, LoanAmt, LoanAmt2, PayOutAmt, TotLoanInt, LoanType, UserID) "
            "VALUES ('KL2', 'A01', 'C2', '2024-02-05', 2000, 2200, 2000, 0, 'Secured', 'U1')",
            "INSERT INTO LoanMast (LoanID, CompCode, CustID, TrxDate, LoanAmt, LoanAmt2, PayOutAmt, TotLoanInt, LoanType, UserID) "
            "VALUES ('KL3', 'B02', 'C3', '2024-03-01', 500, 550, 500, 0, '', 'U1')",
            "INSERT INTO DrawDownMast (SID, LoanID, TrxDate, CompCode, DrawDownAmt, UserID) VALUES ('D1', 'KL1', '2024-01-10', 'A01', 1000, 'U1')",
            "INSERT INTO DrawDownMast (SID, LoanID, TrxDate, CompCode, DrawDownAmt, UserID) VALUES ('D2', 'KL2', '2024-02-05', 'A01', 2000, 'U1')",
            "INSERT INTO DrawDownMast (SID, LoanID, TrxDate, CompCode, DrawDownAmt, UserID) VALUES ('D3', 'KL3', '2024-03-01', 'B02', 500, 'U1')",
            // A payment with a discount before February, one with a null part by cheque, one of the other company.
            "INSERT INTO PaymentMast (PayID, LoanID, CustID, PayDate, CollectInfoID, TopUpAmt, PayAmt, IntAmt, ChargeAmt, DiscAmt, "
            "CollectorAmt, NewLoanBal, IntPay, CapPay, PayExtra, CompCode, UserID) "
            "VALUES ('P1', 'KL1', 'C1', '2024-01-31', 'CASH', 0, 100, 10, 0, 5, 0, 1200, 30, 70, 0, 'A01', 'U1')",
            "INSERT INTO PaymentMast (PayID, LoanID, CustID, PayDate, CollectInfoID, Bank, ChqNo, TopUpAmt, PayAmt, IntAmt, ChargeAmt, "
            "DiscAmt, CollectorAmt, NewLoanBal, IntPay, CapPay, PayExtra, CompCode, UserID) "
            "VALUES ('P2', 'KL1', 'C1', '2024-02-29', 'CHEQUE', 'MBB', '123', 0, 100, NULL, 2, 0, 0, 1100, 30, 70, 0, 'A01', 'U2')",
            "INSERT INTO PaymentMast (PayID, LoanID, CustID, PayDate, CollectInfoID, TopUpAmt, PayAmt, IntAmt, ChargeAmt, DiscAmt, "
            "CollectorAmt, NewLoanBal, IntPay, CapPay, PayExtra, CompCode, UserID) "
            "VALUES ('P3', 'KL3', 'C3', '2024-03-15', 'CASH', 0, 50, 5, 0, 0, 0, 450, 5, 50, 0, 'B02', 'U1')",
            "INSERT INTO ChargeMast (ChargeID, TrxDate, LoanID, CompCode, ChargeAmt, PType, BatchDate) VALUES ('CH1', '2024-02-10', 'KL1', 'A01', 3, 'Batch', '2024-02-10')",
            "INSERT INTO ChargeMast (ChargeID, TrxDate, LoanID, CompCode, ChargeAmt, PType, BatchDate) VALUES ('CH2', '2024-02-20', 'KL1', 'A01', 4, 'Batch', '2024-02-20')",
            "INSERT INTO ChargeMast (ChargeID, TrxDate, LoanID, CompCode, ChargeAmt, PType, ChargeDesc) VALUES ('CH3', '2024-02-15', 'KL1', 'A01', 20, 'Invoice', 'Legal')",
            "INSERT INTO ChargeMast (ChargeID, TrxDate, LoanID, CompCode, ChargeAmt, PType, ChargeDesc) VALUES ('CH4', '2024-03-01', 'KL1', 'A01', -50, 'Credit Note', 'Refund')",
            "INSERT INTO SchMast (SchID, LoanID, DueDate, CapitalAmt, InterestAmt) VALUES (1, 'KL1', '2024-02-10', 333.33, 100)",
            "INSERT INTO SchMast (SchID, LoanID, DueDate, CapitalAmt, InterestAmt) VALUES (2, 'KL1', '2024-03-10', 333.33, 100)",
            "INSERT INTO SchMast (SchID, LoanID, DueDate, CapitalAmt, InterestAmt) VALUES (3, 'KL1', '2024-04-10', 333.34, 100)",
            "INSERT INTO PersonalExp (CompCode, UserID, TrxDate, TrxDesc, DebitAmt, CreditAmt) VALUES ('A01', 'U1', '2024-03-05', 'Stationery', 0, 30)",
        };
        // Run in the order listed, companies and customers before the loans and movements that
        // refer to them.
        for (const char* q : sql) Exec(S(q));
    }
    void TearDown() override
    {
        // The registered preparations and the pinned clock outlive the fixture object, so they are
        // put back here before the base cleans up.
        ClearReportPreparations();
        Db::setServerNowForTesting(QDateTime());
        DbTest::TearDown();
    }
    // The window's state for a file with the given companies chosen.
    ReportWindowState state(const QString& file, const QString& from, const QString& to, const QStringList& companies = {})
    {
        ReportWindowState st;
        st.reportFile = file;
        st.caption = ActionTitle + S(" - ") + CurrentCompDesc;
        st.dateFrom = from;
        st.dateTo = to;
        st.model = LoadFilterModel(FindReportSetup(file), file);
        // The company list is the first category of the filter model. An empty list sets no limit:
        // the statement tests that pass none also find KL3 of B02.
        if (!st.model.SelectedItems.isEmpty()) SetCategoryValues(st.model.SelectedItems[0], companies, st.model.ListRowCount);
        return st;
    }
    // Holds pointers to st and eng without owning them, so both must outlive the call. A
    // preparation may write back into st, as the statement does with idTo. An empty date text
    // becomes an invalid QDate.
    PreparationArgs args(ReportWindowState& st, Engine* eng = nullptr)
    {
        PreparationArgs a;
        a.dateFrom = QDate::fromString(st.dateFrom, S("dd-MM-yyyy"));
        a.dateTo = QDate::fromString(st.dateTo, S("dd-MM-yyyy"));
        a.state = &st;
        a.engine = eng;
        return a;
    }
    // This workstation's rows of the report by recordid (a repeated recordid gets "#2").
    QMap<QString, Row> rows(const QString& file)
    {
        // MasterReport is shared by all reports and workstations, so both keys are needed to see
        // just this set.
        const Recordset r = OpenQuery(S("SELECT * FROM MasterReport WHERE pcname = ? AND reportname = ?"), {WorkstationKey, file});
        QMap<QString, Row> out;
        for (int i = 0; i < r.rowCount(); ++i) {
            Row row;
            for (int c = 0; c < r.columnCount(); ++c) {
                const QString col = r.columns()[c].toLower();
                const QVariant v = r.value(i, c);
                // The kind of a column is told by its name: c and up to two more characters is an
                // amount, d and one more a date, anything else text. The null check comes first
                // because the date branch reads through its result without testing it.
                if (v.isNull()) row.t[col] = S("null");
                else if (col.startsWith(QLatin1Char('c')) && col.size() <= 3) row.t[col] = r.money(i, r.columns()[c]).toPlain();
                else if (col.startsWith(QLatin1Char('d')) && col.size() == 2) row.t[col] = r.date(i, r.columns()[c])->toString(S("yyyy-MM-dd"));
                else row.t[col] = v.toString();
            }
            // Inserting into a QMap replaces an equal key, which would hide a duplicate row. A
            // repeat therefore gets "#2", a third one "#2#2".
            QString key = row[ "recordid"];
            while (out.contains(key)) key += S("#2");
            out.insert(key, row);
        }
        return out;
    }
    // The closing balance of a loan's statement: debits less credits of all its lines.
    Money balance(const QString& file, const QString& loan)
    {
        Money b;
        // In statement rows s10 holds the loan number, so one set can be summed loan by loan.
        for (const Row& r : rows(file))
            if (r["s10"] == loan) b = b + *Money::fromText(r["c1"]) - *Money::fromText(r["c2"]);
        return b;
    }
};

// --- Statement of account

TEST_F(PreparationTest, StatementLinesAndBroughtForward)
{
    ReportWindowState st = state(S("StatementList.rpt"), S("01-02-2024"), S("31-03-2024"), {S("A01")});
    st.idFrom = S("KL1");
    ASSERT_TRUE(PrepareStatementOfAccount(args(st)));
    // With idTo left empty, the preparation closes the range at idFrom, so the statement covers
    // KL1 alone.
    EXPECT_EQ(st.idTo, S("KL1"));
    const auto r = rows(S("StatementList.rpt"));
    // The six are the brought forward line, P2, its charge line P2+c, CH3, CH4 and one overdue
    // interest line that joins CH1 and CH2.
    ASSERT_EQ(r.size(), 6) << r.keys().join(S(",")).toStdString();
    // Drawdown, loan interest and the January payment with its discount are brought forward,
    // with the late interest that payment raised (no charge stood against it).
    const Row bf = r.value(S("#-KL1"));
    EXPECT_EQ(bf["s1"], S("Balance BF"));
    EXPECT_EQ(bf["d1"], S("2024-01-31"));
    EXPECT_EQ(bf["d2"], S("2024-03-31"));
    // 1000 drawn + 300 loan interest + 10 late interest from P1. Less the 110 credited, this
    // leaves 1200, which is the NewLoanBal stored with P1.
    EXPECT_EQ(bf["c1"], S("1310.00"));
    EXPECT_EQ(bf["c2"], S("110.00"));  // 105 handed over + 5 discount
    EXPECT_EQ(bf["c7"], S("300.00"));
    EXPECT_EQ(bf["c8"], S("1000.00"));
    EXPECT_EQ(bf["c10"], S("70.00"));
    EXPECT_EQ(bf["c14"], S("5.00"));
    // A null part of a payment counts as 0.
    const Row p = r.value(S("P2"));
    EXPECT_EQ(p["s2"], S("Cheque MBB 123"));
    EXPECT_EQ(p["c2"], S("102.00"));
    EXPECT_EQ(p["d1"], S("2024-02-29"));
    // The charge taken with it is raised by it.
    EXPECT_EQ(r.value(S("P2+c"))["s1"], S("Late Interest and Charges"));
    EXPECT_EQ(r.value(S("P2+c"))["c1"], S("2.00"));
    EXPECT_EQ(r.value(S("CH3"))["s1"], S("Invoice - Legal"));
    EXPECT_EQ(r.value(S("CH3"))["c1"], S("20.00"));
    const Row cn = r.value(S("CH4"));
    EXPECT_EQ(cn["s1"], S("CN - Refund"));
    EXPECT_EQ(cn["c1"], S("0.00"));
    // A negative charge moves to the credit column with its sign turned, while c11 keeps it
    // signed, so charges can be totalled from that one column.
    EXPECT_EQ(cn["c2"], S("50.00"));
    EXPECT_EQ(cn["c11"], S("-50.00"));
    // The key is month, year and loan: 2, 2024 and KL1. The batch charges of one month share a
    // line, 3 + 4 = 7, dated by the last of them.
    const Row od = r.value(S("22024KL1"));
    EXPECT_EQ(od["s1"], S("Overdue Interest 10-02-2024 - 20-02-2024"));
    EXPECT_EQ(od["c1"], S("7.00"));
    EXPECT_EQ(od["d1"], S("2024-02-20"));
    EXPECT_EQ(od["s11"], S("null"));
}

// Moving the start date only shifts lines into or out of the brought forward row, so the closing
// balance must not change. Each pass prepares the same report again; rows left over from the pass
// before would be added to the sum.
TEST_F(PreparationTest, StatementClosesAtTheSameBalanceFromAnyStartDate)
{
    // The starts are picked around the movements: before the first loan, after January, on the day
    // of CH3 with CH1 before it and CH2 after, and on the day of the credit note and of KL3's
    // drawdown.
    const char* starts[] = {"01-01-2024", "01-02-2024", "15-02-2024", "01-03-2024"};
    for (const char* from : starts) {
        ReportWindowState st = state(S("StatementList.rpt"), S(from), S("31-03-2024"));
        ASSERT_TRUE(PrepareStatementOfAccount(args(st))) << from;
        // The balance 1,100 less the 23.00 by which the credit note exceeds the charges.
        EXPECT_EQ(balance(S("StatementList.rpt"), S("KL1")).toPlain(), S("1077.00")) << from;
        // 500 drawn + 5 late interest - 55 paid.
        EXPECT_EQ(balance(S("StatementList.rpt"), S("KL3")).toPlain(), S("450.00")) << from;
    }
}

TEST_F(PreparationTest, OldDatesAreMovementsOfTheirDate)
{
    // Dated long before the loan itself. Such a date must not be taken for an empty one and
    // dropped.
    Exec(S("INSERT INTO PaymentMast (PayID, LoanID, CustID, PayDate, PayAmt, IntAmt, ChargeAmt, DiscAmt, CompCode) "
           "VALUES ('P0', 'KL1', 'C1', '1999-12-31', 10, 0, 0, 0, 'A01')"));
    ReportWindowState st = state(S("StatementList.rpt"), S("01-02-2024"), S("31-03-2024"));
    ASSERT_TRUE(PrepareStatementOfAccount(args(st)));
    // The 110.00 of the earlier test plus this payment of 10.
    EXPECT_EQ(rows(S("StatementList.rpt")).value(S("#-KL1"))["c2"], S("120.00"));
}

TEST_F(PreparationTest, StatementWithInstalmentInterest)
{
    // The period starts on the due date of instalment 2, so the first day has to count as inside
    // it.
    ReportWindowState st = state(S("StatementList.rpt"), S("10-03-2024"), S("31-03-2024"));
    st.idFrom = S("KL1");
    ASSERT_TRUE(PrepareStatementInstalmentInterest(args(st)));
    const auto r = rows(S("StatementList.rpt"));
    // Interest is taken from the schedule, one row per instalment, keyed by loan and SchID.
    // Instalment 3 is due on 10 April, after the period, and has no row.
    EXPECT_FALSE(r.contains(S("KL1-i")));
    EXPECT_FALSE(r.contains(S("KL1-3")));
    ASSERT_TRUE(r.contains(S("KL1-2")));
    EXPECT_EQ(r.value(S("KL1-2"))["s1"], S("Interest for March 2024"));
    EXPECT_EQ(r.value(S("KL1-2"))["d1"], S("2024-03-10"));
    EXPECT_EQ(r.value(S("KL1-2"))["c7"], S("100.00"));
    // Instalment 1 and the February overdue interest are brought forward.
    EXPECT_EQ(r.value(S("#-KL1"))["c7"], S("100.00"));
    EXPECT_EQ(r.value(S("#-KL1"))["c11"], S("-11.00"));  // 3 + 4 + 20 - 50, and 10 + 2 raised by the payments
    // Here the credit note lowers the debit total, although on a line of its own, as CH4 above, it
    // stands in the credit column.
    EXPECT_EQ(r.value(S("#-KL1"))["c1"], S("1089.00")); // 1000 + 100 + 20 - 50 + 7 + 12
}

// --- A failing preparation

TEST_F(PreparationTest, AFailureHalfWayLeavesTheOldSetAndPrintsNothing)
{
    // Without the registration RunPrintStep would have no staging step to fail.
    RegisterStagingPreparations();
    // The table to hide is one that the preparation in question reads, so the failure comes from
    // its own queries.
    struct Case { const char* file; const char* name; const char* drop; } cases[] = {
        {"StatementList.rpt", "statement of account", "ChargeMast"},
        {"DailyCollection.rpt", "daily collection", "PaymentMast"},
        {"SummaryPnL.rpt", "Summary P&L", "PaymentMast"},
        {"AccountReport.rpt", "account report", "PersonalExp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ScriptedResponder responder;
        Engine eng;
        ReportWindowState st = state(S(c.file), S("01-02-2024"), S("31-03-2024"), {S("A01")});
        ASSERT_TRUE(RunPrintStep(st, eng));
        const auto before = rows(S(c.file));
        // An empty first set would make the comparison at the end pass without proving anything.
        ASSERT_FALSE(before.isEmpty());
        // The first run printed; from here on any recorded run would come from the failing one.
        eng.runs.clear();
        responder.clear();
        // Renamed instead of dropped, so the rows survive and the table can be put back.
        Exec(S("ALTER TABLE ") + S(c.drop) + S(" RENAME TO Hidden_"));
        // A wider period than before. Daily collection, for one, would now add KL1 and P1, so a
        // half-written new set would show in the keys.
        st = state(S(c.file), S("01-01-2024"), S("31-03-2024"), {S("A01")});
        EXPECT_FALSE(RunPrintStep(st, eng));
        // Put back before the checks, because the next case may read the same table.
        Exec(S("ALTER TABLE Hidden_ RENAME TO ") + S(c.drop));
        EXPECT_TRUE(eng.runs.isEmpty());
        ASSERT_FALSE(responder.texts().isEmpty());
        EXPECT_TRUE(responder.lastText().startsWith(S("an error occur during process ") + S(c.name) + S(" - ") + S(c.file)))
            << responder.lastText().toStdString();
        // Whatever the failed run removed or wrote has to be undone, leaving the set of the
        // successful run.
        EXPECT_EQ(rows(S(c.file)).keys(), before.keys());
    }
}

// --- Daily collection

TEST_F(PreparationTest, DailyCollectionRowsAndTheirOwnDate)
{
    RegisterStagingPreparations();
    ScriptedResponder responder;
    Engine eng;
    ReportWindowState st = state(S("DailyCollection.rpt"), S("01-02-2024"), S("29-02-2024"));
    ASSERT_TRUE(RunPrintStep(st, eng));
    const auto r = rows(S("DailyCollection.rpt"));
    // Loans are keyed by loan number and payments by payment number, and QMap returns the keys
    // sorted. The January and March movements fall outside the period.
    ASSERT_EQ(r.keys(), (QStringList{S("KL2"), S("P2")}));
    EXPECT_EQ(r.value(S("KL2"))["c1"], S("2000.00"));
    EXPECT_EQ(r.value(S("KL2"))["c2"], S("2000.00"));
    EXPECT_EQ(r.value(S("KL2"))["s10"], S("A01"));
    // 100 + 0 + 2, the money handed over, while c5 below holds the PayAmt of 100 alone.
    EXPECT_EQ(r.value(S("P2"))["c3"], S("102.00"));  // the null interest counts as 0
    EXPECT_EQ(r.value(S("P2"))["c4"], S("1100.00"));
    EXPECT_EQ(r.value(S("P2"))["c5"], S("100.00"));
    EXPECT_EQ(r.value(S("P2"))["s1"], S("KL1"));
    ASSERT_EQ(eng.runs.size(), 1);
    // The selection must use the date of the staging row. P2 was paid in February on a loan of
    // January, so a filter on the loan's date would lose it.
    EXPECT_TRUE(eng.runs[0].formula.contains(S("{MasterReport.d1}"))) << eng.runs[0].formula.toStdString();
    EXPECT_FALSE(eng.runs[0].formula.contains(S("LoanMast")));

    // A global that changes which amount is shown: c2 goes from 2000 to the 2200 stored as
    // LoanAmt2. It is switched off again below, as later tests share it.
    UserSpecial = true;
    // Called directly this time, without printing. The new figure under the plain key KL2 also
    // shows that the first set was replaced and not added to.
    ASSERT_TRUE(PrepareDailyCollection(args(st)));
    EXPECT_EQ(rows(S("DailyCollection.rpt")).value(S("KL2"))["c2"], S("2200.00"));
    UserSpecial = false;
}

// --- Summary figures

TEST_F(PreparationTest, SummaryFiguresPerLoan)
{
    Engine eng;
    ReportWindowState st = state(S("SummaryPnL.rpt"), S("01-02-2024"), S("31-03-2024"), {S("A01")});
    // This preparation needs an engine, since besides the rows it sets report parameters and the
    // window title.
    ASSERT_TRUE(PrepareSummaryFigures(args(st, &eng)));
    EXPECT_EQ(eng.params.value(1), S("Todate;31-03-2024;True"));
    EXPECT_EQ(eng.params.value(2), S("YearEnd;31-12-2024;True"));
    EXPECT_EQ(eng.title, S(" (Company Code - A01) "));
    const auto r = rows(S("SummaryPnL.rpt"));
    // The company filter leaves out KL3. KL2 is listed although it has had no payment.
    ASSERT_EQ(r.keys(), (QStringList{S("KL1"), S("KL2")}));
    const Row k = r.value(S("KL1"));
    EXPECT_EQ(k["s2"], S("N1"));
    EXPECT_EQ(k["c1"], S("1000.00"));
    EXPECT_EQ(k["c2"], S("200.00"));
    EXPECT_EQ(k["c3"], S("200.00"));
    EXPECT_EQ(k["c4"], S("7.00"));
    EXPECT_EQ(k["c5"], S("7.00"));
    EXPECT_EQ(k["c6"], S("1000.00"));
    // Equals the capital parts of P1 and P2, 70 + 70, so the January payment counts although the
    // period starts in February.
    EXPECT_EQ(k["c7"], S("140.00"));
    // No payments gives a zero amount, not a null.
    EXPECT_EQ(r.value(S("KL2"))["c7"], S("0.00"));
}

// --- Account report

TEST_F(PreparationTest, AccountReportLinesAndOpeningPerCompany)
{
    ReportWindowState st = state(S("AccountReport.rpt"), S("01-02-2024"), S("31-03-2024"));
    ASSERT_TRUE(PrepareAccountReport(args(st)));
    const auto r = rows(S("AccountReport.rpt"));
    const Row a = r.value(S("#-A01"));
    EXPECT_EQ(a["s4"], S("OPEN BALANCE"));
    // Opening rows are dated the day before the period starts. Money lent is negative and money
    // received positive: KL1's 1000 went out and P1's 105 came in during January.
    EXPECT_EQ(a["d1"], S("2024-01-31"));
    EXPECT_EQ(a["c2"], S("-1000.00"));
    EXPECT_EQ(a["c3"], S("105.00"));
    // B02 had no movement before February and still gets its opening row, with zero.
    EXPECT_EQ(r.value(S("#-B02"))["c2"], S("0.00"));
    EXPECT_EQ(r.value(S("KL2"))["c2"], S("-2000.00"));
    EXPECT_EQ(r.value(S("KL2"))["c7"], S("2000.00"));
    EXPECT_EQ(r.value(S("KL2"))["s4"], S("Bee"));
    EXPECT_EQ(r.value(S("P2"))["c3"], S("102.00"));
    // The bank and cheque number are added to the customer's name for a payment by cheque.
    EXPECT_EQ(r.value(S("P2"))["s4"], S("Ali (MBB 123)"));
    EXPECT_EQ(r.value(S("P3"))["c3"], S("55.00"));
    // The row is looked for by its description, so the test does not depend on how expenses are
    // keyed.
    bool expense = false;
    for (const Row& row : r)
        if (row["s4"] == QLatin1String("Stationery")) {
            expense = true;
            EXPECT_EQ(row["c4"], S("-30.00"));
        }
    EXPECT_TRUE(expense);
}

// --- Totals by company and user

TEST_F(PreparationTest, TotalsByCompanyAndUser)
{
    // Set to the same name as the state's report file, so the global and the state agree on which
    // report is being prepared.
    ReportFileName = S("CompanyUserTotals.rpt");
    ReportWindowState st = state(S("CompanyUserTotals.rpt"), S("01-02-2024"), S("31-03-2024"));
    ASSERT_TRUE(PrepareCompanyUserTotals(args(st)));
    const auto r = rows(S("CompanyUserTotals.rpt"));
    // The leading space sorts the company's opening row ahead of its user rows. It carries the 950
    // paid out on KL1, where the account report above counts the 1000 lent.
    EXPECT_EQ(r.value(S(" Loan-A01"))["c5"], S("-950.00"));
    EXPECT_EQ(r.value(S(" Loan-A01"))["c1"], S("0.00"));
    // KL2 is secured and lands in c1; KL3 has an empty loan type and lands in c2.
    EXPECT_EQ(r.value(S("Loan-A01-U1"))["c1"], S("2000.00"));
    EXPECT_EQ(r.value(S("Loan-B02-U1"))["c2"], S("500.00"));
    EXPECT_EQ(r.value(S(" Pay-A01"))["c5"], S("105.00"));
    // Payments are split by the user who took them: P2 was entered by U2, so it stands apart from
    // U1's.
    EXPECT_EQ(r.value(S("Pay-A01-U2"))["c3"], S("102.00"));
    EXPECT_EQ(r.value(S("Pay-B02-U1"))["c3"], S("55.00"));
    EXPECT_EQ(r.value(S("Exp-A01-U1"))["c4"], S("30.00"));
    // The expense is of March, so there is nothing earlier to open with. Unlike the account
    // report, no zero row is written for it.
    EXPECT_FALSE(r.contains(S(" Exp-A01")));
    // Dates are required.
    ScriptedResponder responder;
    st.dateFrom.clear();
    EXPECT_FALSE(PrepareCompanyUserTotals(args(st)));
    EXPECT_TRUE(responder.lastText().contains(S("Date From is required")));
    // A refused call leaves the rows of the last successful one as they were.
    EXPECT_EQ(rows(S("CompanyUserTotals.rpt")).size(), r.size());
}

// --- Document sets

TEST_F(PreparationTest, DocumentSetRowsByLoanTypeAndCompanySwitch)
{
    QDir(home_).mkpath(S("ReportList"));
    QFile f(home_ + S("/ReportList/loan.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Each record is a title, a template and the field to select by, which may be empty. The
    // record of empty fields ends the list: Never.rpt after it is expected in none of the cases
    // below.
    f.write("File Cover,FileCover.rpt,{LoanMast.LoanID}\nAgreement,AgreeJ.rpt,{LoanMast.LoanID}\n"
            "Agreement Secured,AgreeK.rpt,{LoanMast.LoanID}\nCDD,CDD.rpt,{LoanMast.LoanID}\nLate Invoice,LateInvoice.rpt,\n"
            ",,\nNever,Never.rpt,\n");
    f.close();
    const QVector<ReportListRecord> list = ReadReportList(S("loan.ini"));
    ASSERT_FALSE(list.isEmpty());
    // G1 has no row in LoanMast. Neither agreement is then offered, because the choice between
    // them depends on the loan's type.
    struct Case { const char* key; QStringList files; } cases[] = {
        {"KL1", {S("FileCover.rpt"), S("AgreeJ.rpt"), S("CDD.rpt"), S("LateInvoice.rpt")}},
        {"KL2", {S("FileCover.rpt"), S("AgreeK.rpt"), S("CDD.rpt"), S("LateInvoice.rpt")}},
        // An empty loan type is unsecured; the company B02 has AML/CFT off, whatever the user's company.
        {"KL3", {S("FileCover.rpt"), S("AgreeJ.rpt"), S("LateInvoice.rpt")}},
        {"G1", {S("FileCover.rpt"), S("CDD.rpt"), S("LateInvoice.rpt")}},
    };
    for (const Case& c : cases) {
        QStringList files;
        for (const DocumentSetRow& d : DocumentSetRows(list, S(c.key))) files << d.reportFile;
        EXPECT_EQ(files, c.files) << c.key;
    }
}

TEST_F(PreparationTest, DocumentSetPrintsEachWithItsOwnSlots)
{
    ScriptedResponder responder;
    // Prepared for the question that the reminder asks before its date is recorded.
    responder.answer(MsgResYes);
    Engine eng;
    int statements = 0;
    DocumentSetHooks hooks;
    // The hooks stand in for the date dialog and the report window, so the set runs through
    // without a user.
    hooks.pickInvoiceDate = [](const QDate&) { return QDate(2024, 5, 20); };
    hooks.openStatement = [&statements] { ++statements; };
    // The order matters: a document with two parameters comes just before ones that set none, and
    // the statement is not last, so printing has to go on after it.
    const QVector<DocumentSetRow> ticked{{S("Agreement"), S("AgreeJ.rpt"), S("{LoanMast.LoanID}")},
                                      {S("Late"), S("LateInvoice.rpt"), QString()},
                                      {S("Reminder"), S("Reminder.rpt"), S("{LoanMast.LoanID}")},
                                      {S("Statement"), S("StatementList.rpt"), QString()},
                                      {S("Cover"), S("FileCover.rpt"), S("{LoanMast.LoanID}")}};
    PrintDocumentSet(ticked, S("KL1"), true, eng, hooks, S("Documents Printing"));
    // Five are ticked but the statement is handed to openStatement instead of being run.
    ASSERT_EQ(eng.runs.size(), 4);
    EXPECT_EQ(eng.runs[0].params.value(0), S("RptID;False;True"));
    EXPECT_EQ(eng.runs[0].formula, S("{LoanMast.LoanID} = 'KL1'"));
    EXPECT_EQ(eng.runs[1].params.value(0), S("TrxDate;date(2024,05,20);True"));
    EXPECT_EQ(eng.runs[1].params.value(1), S("InvNo;-;True"));
    // The invoice covers the month of the chosen day, from its first day up to the end of that
    // day: 1 to 20 May.
    EXPECT_EQ(eng.runs[1].formula, S("{ChargeMast.LoanID}='KL1' AND {ChargeMast.TrxDate} >= DateTime (2024, 5, 1, 00, 00, 00) and "
                                     "{ChargeMast.TrxDate} <= DateTime (2024, 5, 20, 23, 59, 59)"));
    // No document gets the parameters of the one before.
    EXPECT_EQ(eng.runs[2].params.value(0), QString());
    EXPECT_EQ(eng.runs[2].params.value(1), QString());
    EXPECT_EQ(eng.runs[3].file, S("FileCover.rpt"));
    EXPECT_EQ(eng.runs[3].params.value(0), QString());
    // The true passed above chooses destination 1; without it the window test below sees
    // destination 0.
    EXPECT_EQ(eng.runs[3].destination, 1);
    EXPECT_EQ(statements, 1);
    // Opening the statement leaves its name in the global, even though the cover printed after it.
    EXPECT_EQ(ReportFileName, S("StatementList.rpt"));
    // The pinned server day. Only the first ten characters are compared, which drops any time of
    // day.
    EXPECT_EQ(QueryValue(S("SELECT ReminderDate FROM LoanMast WHERE LoanID = 'KL1'")).left(10), S("2024-06-15"));

    // A reminder date that cannot be recorded is reported; the reminder still prints.
    responder.clear();
    responder.answer(MsgResYes);
    eng.runs.clear();
    // G1 is not a loan in the fixture, so there is no row to take the reminder date.
    PrintDocumentSet({{S("Reminder"), S("Reminder2.rpt"), S("{LoanMast.LoanID}")}}, S("G1"), false, eng, hooks, S("Documents Printing"));
    EXPECT_EQ(eng.runs.size(), 1);
    EXPECT_TRUE(responder.lastText().startsWith(S("The reminder date could not be updated")));
}

TEST_F(PreparationTest, DocumentWindowListsTicksAndPrints)
{
    QDir(home_).mkpath(S("ReportList"));
    QFile f(home_ + S("/ReportList/loan.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("File Cover,FileCover.rpt,{LoanMast.LoanID}\nAgreement,AgreeJ.rpt,{LoanMast.LoanID}\nAgreement Secured,AgreeK.rpt,\n");
    f.close();
    ScriptedResponder responder;
    // The window takes its list and loan from these globals, so they must be set before it is
    // built. The name has no ".ini", unlike the one given to ReadReportList.
    PrintListName = S("loan");
    PrintLoanID = S("KL2");
    Engine eng;
    frmPrinting w(nullptr, &eng);
    w.show();
    // Three documents are listed in the file, but KL2 is secured, so AgreeJ.rpt is left out.
    ASSERT_EQ(w.grid()->rowCount(), 2);
    EXPECT_EQ(w.grid()->item(1, 2)->text(), S("AgreeK.rpt"));
    // One click ticks the whole grid, as the two runs below show.
    QTest::mouseClick(w.findChild<QCheckBox*>(S("Check1")), Qt::LeftButton);
    responder.answer(MsgResYes);
    QTest::mouseClick(w.findChild<QPushButton*>(S("SaveCmd")), Qt::LeftButton);
    ASSERT_EQ(eng.runs.size(), 2);
    EXPECT_EQ(eng.runs[0].formula, S("{LoanMast.LoanID} = 'KL2'"));
    // The list gives no field for AgreeK.rpt, so it runs without a selection formula.
    EXPECT_EQ(eng.runs[1].formula, QString());
    EXPECT_EQ(eng.runs[1].destination, 0);
    EXPECT_EQ(responder.prompts().first().text, S("Confirm to print report?"));

    // A list that cannot be read says so and lists nothing.
    PrintListName = S("gold");
    responder.clear();
    // No gold.ini was written for this test. The failure is reported while the window is built; it
    // need not be shown.
    frmPrinting g(nullptr, &eng);
    EXPECT_EQ(g.grid()->rowCount(), 0);
    EXPECT_TRUE(responder.lastText().startsWith(S("an error occur during reading printing code")));
}

// The previews open now: top-level ones and those over a window.
QList<ReportPreviewWindow*> openPreviews()
{
    QList<ReportPreviewWindow*> out;
    // Visibility is tested because a closed preview may still exist as an object for a while.
    for (QWidget* w : QApplication::allWidgets())
        if (auto* p = qobject_cast<ReportPreviewWindow*>(w); p && p->isVisible()) out << p;
    return out;
}

void closePreviews()
{
    // openPreviews returns a list of its own, so closing windows does not disturb the loop. Events
    // are then handled so that the closing is complete before the next count.
    for (ReportPreviewWindow* p : openPreviews()) p->close();
    QApplication::processEvents();
}

TEST_F(PreparationTest, TheShippedLoanListOffersItsDocumentsAndEachPrints)
{
    InitShellResources();
    InstallReportTemplates(home_, QString::fromLatin1(SampleFilesFolder));
    // The list that was just installed, not one written by the test, so a document whose template
    // is missing or unreadable shows up here.
    const QVector<ReportListRecord> list = ReadReportList(S("loan.ini"));
    ASSERT_FALSE(list.isEmpty()) << "ReportList/loan.ini is installed and reads";
    struct Case { const char* key; const char* agreement; const char* notOffered; } cases[] = {
        {"KL1", "AgreeJ.rpt", "AgreeK.rpt"},  // unsecured
        {"KL2", "AgreeK.rpt", "AgreeJ.rpt"},  // secured
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const QVector<DocumentSetRow> rows = DocumentSetRows(list, S(c.key));
        QStringList files;
        for (const DocumentSetRow& d : rows) files << d.reportFile;
        EXPECT_TRUE(files.contains(S(c.agreement)));
        EXPECT_FALSE(files.contains(S(c.notOffered)));
        for (const char* f : {"FilecoverJadualBayaranAkaun.rpt", "Reminder.rpt", "LateInvoice.rpt", "CDD.rpt", "StatementList.rpt"})
            EXPECT_TRUE(files.contains(S(f))) << f;

        // Every document prints through the report engine from the installed templates, with
        // nothing but the documents' own questions on the way.
        ScriptedResponder responder;
        ReportEngine engine;
        // The adapter works on the engine by pointer; declared after it, it is also destroyed
        // before it.
        EngineTarget target(&engine);
        int statements = 0;
        DocumentSetHooks hooks;
        hooks.pickInvoiceDate = [](const QDate&) { return QDate(2024, 2, 29); };
        hooks.openStatement = [&statements] { ++statements; };
        PrintDocumentSet(rows, S(c.key), false, target, hooks, S("Documents Printing"));
        const QStringList asked = {S("Press OK when ready"), S("Confirm to update 1st reminder date as today ?"),
                                   S("Confirm to update 2nd reminder date as today ?")};
        // Any other text, such as an engine error about a template or a formula, fails the test
        // and is printed.
        for (const QString& t : responder.texts()) EXPECT_TRUE(asked.contains(t)) << t.toStdString();
        EXPECT_EQ(statements, 1);
        const QList<ReportPreviewWindow*> previews = openPreviews();
        EXPECT_EQ(previews.size(), rows.size() - 1);  // the statement goes to the report window
        // A preview can open with nothing in it, so the count of windows alone would not prove
        // that the document was laid out.
        for (ReportPreviewWindow* p : previews) EXPECT_FALSE(p->report().pages.isEmpty()) << p->report().reportName.toStdString();
        // Closed before the next loan, whose count of previews would otherwise include these.
        closePreviews();
    }
}

TEST_F(PreparationTest, APreviewAfterAMessageStandsInFrontOfTheModalDocumentWindow)
{
    InitShellResources();
    InstallReportTemplates(home_, QString::fromLatin1(SampleFilesFolder));
    // As a real message box: it takes the focus and is gone before the window system gives the
    // focus back, so no window is active when the report runs.
    QStringList asked;
    // The handler is shared by the whole program, so the old one is kept and put back at the end.
    const PromptHandler previous = SetPromptHandler([&asked](const PromptRequest& r) {
        asked << r.text;
        {
            QDialog box;
            box.setWindowModality(Qt::ApplicationModal);
            box.show();
            box.activateWindow();
            // Waits until the box really has the focus. Otherwise the document window might never
            // lose it, and the case under test would not arise.
            EXPECT_TRUE(QTest::qWaitForWindowActive(&box));
        }
        PromptReply rep;
        // The low three bits of the style tell which buttons are offered: Yes for a yes/no
        // question, OK for the rest.
        rep.result = (r.style & 7) == MsgYesNo ? MsgResYes : MsgResOk;
        return rep;
    });
    PrintListName = S("loan");
    PrintLoanID = S("KL1");
    {
        frmPrinting w;  // with its own report engine
        w.setWindowModality(Qt::ApplicationModal);  // as ShowModal shows it
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        // The collateral file cover (its picture step ends with "Press OK when ready"), then
        // the second reminder (its question first).
        int ticked = 0;
        // Found by template name, so a change in the order of the list does not matter. Column 2
        // holds the file and column 4 the tick.
        for (int r = 0; r < w.grid()->rowCount(); ++r)
            if (w.grid()->item(r, 2)->text() == S("filecovercagaran.rpt") || w.grid()->item(r, 2)->text() == S("Reminder2.rpt")) {
                w.grid()->item(r, 4)->setCheckState(Qt::Checked);
                ++ticked;
            }
        ASSERT_EQ(ticked, 2);
        QTest::mouseClick(w.findChild<QPushButton*>(S("SaveCmd")), Qt::LeftButton);
        // The order shows that each document is handled fully before the next: the cover's message
        // comes before the reminder's question.
        EXPECT_EQ(asked, QStringList({S("Confirm to print report?"), S("Press OK when ready"), S("Confirm to update 2nd reminder date as today ?")}));
        ReportPreviewWindow *cover = nullptr, *reminder = nullptr;
        for (ReportPreviewWindow* p : openPreviews())
            (p->report().reportName == S("filecovercagaran.rpt") ? cover : reminder) = p;
        ASSERT_TRUE(cover && reminder);
        for (ReportPreviewWindow* p : {cover, reminder}) {
            SCOPED_TRACE(p->report().reportName.toStdString());
            // An application-modal window blocks other windows except its own children, so a
            // preview without this parent could not be used while the document window is open.
            EXPECT_EQ(p->parentWidget(), &w);
            EXPECT_EQ(p->windowModality(), Qt::WindowModal);
            ASSERT_NE(p->windowHandle(), nullptr);
            // The window system needs the relation as well, to keep the preview stacked above the
            // document window.
            EXPECT_EQ(p->windowHandle()->transientParent(), w.windowHandle());
        }
        // The last one in front; closing the other leaves it open.
        EXPECT_EQ(QApplication::activeModalWidget(), reminder);
        EXPECT_TRUE(QTest::qWaitForWindowActive(reminder));
        // Becomes null if the preview is deleted, so the check after closing the cover does not
        // touch a dead object.
        const QPointer<ReportPreviewWindow> stays(reminder);
        cover->close();
        QApplication::processEvents();
        EXPECT_TRUE(stays && stays->isVisible());
        // The remaining preview has the document window as its parent, so it is closed before that
        // window goes.
        closePreviews();
        w.hide();
    }
    SetPromptHandler(previous);
}

} // namespace
