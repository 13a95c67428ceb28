/*
 * Tests saving, editing and deleting the drawdowns of a loan against a real database, using the
 * loan and query helpers of the shared fixture. Most tests add one loan of 1000, send drawdowns
 * through SaveDrawdown or DeleteDrawdown, then compare the outcome with the rows in DrawDownMast
 * and the running total in LoanMast.PayOutAmt. The two must agree after a success and stay
 * untouched after a refusal. The concurrency test starts this same executable twice, and the last
 * test is the body of those child processes, reporting back through printed lines.
 */
#include "collectfixture.h"
#include "core/dates.h"
#include "core/logs.h"
#include "servicing/collect/drawdown.h"
#include <QCoreApplication>
#include <QProcess>

namespace {
// An empty sid asks for a new drawdown; a stored SID makes the save an edit of that row. Tests
// change single fields of the result when they need another date.
DrawdownSaveInput drawdown(const QString& loan, const char* amt, const QString& sid = QString())
{
    DrawdownSaveInput in;
    in.SID = sid;
    in.LoanID = loan;
    in.TrxDate = D("05-01-2027");
    in.DrawDownAmt = M(amt);
    in.Payee = "TAN AH KOW";
    // Date, amount and payee as text, in the same order as the values handed to DeleteDrawdown and
    // AuditRemarks below.
    in.auditValues = {"05-01-2027", QString::fromLatin1(amt), "TAN AH KOW"};
    return in;
}

// One row of the limit table: the amounts already drawn, the amount tried, and the expected
// outcome. An accepted case has an empty refusal.
struct LimitCase {
    const char* name;
    QVector<const char*> before;  // drawdowns saved first
    const char* amount;
    bool ok;
    const char* refusal;
};
// The limit is inclusive: 400 + 500 + 100 reaches 1000 and passes, while 100.01 makes 1000.01 and
// is refused. The refusal texts are compared exactly, so they must match the production messages
// letter for letter.
const LimitCase kLimitCases[] = {
    {"UpToTheLoanAmount", {"400", "500"}, "100", true, ""},
    {"OneCentOver", {"400", "500"}, "100.01", false, "Drawdown amount cannot more than loan amount"},
    {"WholeAmountAtOnce", {}, "1000", true, ""},
    {"Negative", {"400"}, "-50", false, "Drawdown amount cannot be negative"},
    {"Zero", {}, "0", false, "Drawdown amount is requured"},
};
}

class CollectDrawdownLimit : public CollectTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(CollectDrawdownLimit, TheLoansDrawdownsNeverPassItsAmount)
{
    const LimitCase& c = GetParam();
    addLoan("L1", "HQ", "HQ0001", "MONTH", D("01-01-2027"), D("31-01-2027"), "1000");
    Money sum;
    for (const char* b : c.before) {
        ASSERT_TRUE(SaveDrawdown(drawdown("L1", b)).ok);
        // Kept as Money, so the expected total is added up independently of the database.
        sum += M(b);
    }
    const DrawdownOutcome o = SaveDrawdown(drawdown("L1", c.amount));
    EXPECT_EQ(o.ok, c.ok) << o.error.toStdString();
    EXPECT_EQ(o.refusal.toStdString(), c.refusal);
    // A refused amount is left out of the sum, so the two checks below also prove that a refusal
    // changed neither the loan's total nor its drawdown rows.
    if (c.ok) sum += M(c.amount);
    EXPECT_EQ(money("SELECT PayOutAmt FROM LoanMast WHERE LoanID = 'L1'"), sum);
    EXPECT_EQ(OtherDrawdownsTotal("L1"), sum);
}

// The case name becomes part of the test name, so names in the table must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Amounts, CollectDrawdownLimit, ::testing::ValuesIn(kLimitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CollectTest, DrawdownKeysFollowTheCompanyCounterAndAnEditChecksTheOtherDrawdowns)
{
    addLoan("L1", "HQ", "HQ0001", "MONTH", D("01-01-2027"), D("31-01-2027"), "1000");
    const DrawdownOutcome a = SaveDrawdown(drawdown("L1", "600"));
    const DrawdownOutcome b = SaveDrawdown(drawdown("L1", "400"));
    ASSERT_TRUE(a.ok && b.ok);
    EXPECT_EQ(a.SID, "HQ#DL0001");
    EXPECT_EQ(b.SID, "HQ#DL0002");
    // Keeping or lowering an amount passes; raising it past the loan amount does not.
    EXPECT_TRUE(SaveDrawdown(drawdown("L1", "600", a.SID)).ok);
    EXPECT_TRUE(SaveDrawdown(drawdown("L1", "500", a.SID)).ok);
    // An edit is measured against the other drawdowns, not its own old amount: 600.01 + 400 is
    // 1000.01, one cent over.
    EXPECT_EQ(SaveDrawdown(drawdown("L1", "600.01", a.SID)).refusal, DrawdownAboveLoanMessage());
    // The refused edit left the row at 500, so the total is 500 + 400.
    EXPECT_EQ(money("SELECT PayOutAmt FROM LoanMast WHERE LoanID = 'L1'"), M("900"));
    DrawdownRecord r;
    ASSERT_TRUE(ReadDrawdown(a.SID, r));
    EXPECT_EQ(r.DrawDownAmt, M("500"));
    EXPECT_EQ(QueryValue("SELECT UserID FROM DrawDownMast WHERE SID = ?", {a.SID}), "ADM1");

    ASSERT_TRUE(DeleteDrawdown(a.SID, {}).ok);
    EXPECT_EQ(money("SELECT PayOutAmt FROM LoanMast WHERE LoanID = 'L1'"), M("400"));
    ASSERT_TRUE(DeleteDrawdown(b.SID, {}).ok);
    // Checked as text too, so that the column must hold a stored zero after the last delete and
    // not be blank.
    EXPECT_EQ(QueryValue("SELECT PayOutAmt FROM LoanMast WHERE LoanID = 'L1'").isEmpty(), false);
    EXPECT_EQ(money("SELECT PayOutAmt FROM LoanMast WHERE LoanID = 'L1'"), Money());
}

TEST_F(CollectTest, ADrawdownDateOutsideTheTypedRangeIsRefusedBeforeAnythingIsWritten)
{
    addLoan("L1", "HQ", "HQ0001", "MONTH", D("01-01-2027"), D("31-01-2027"), "1000");
    const DrawdownOutcome stored = SaveDrawdown(drawdown("L1", "100"));
    ASSERT_TRUE(stored.ok);
    struct Case { const char* name; bool edit; QDate date; const char* refusal; };
    // The cases share one database and run in order, so accepted ones add up for the totals at the
    // end. A date that does not exist, such as 31 April, gets the same refusal as no date at all.
    const Case cases[] = {
        {"first day", false, D("01-01-1901"), ""},
        {"last day", false, D("31-12-2100"), ""},
        {"day before", false, D("31-12-1900"), "Invalid Date"},
        {"day after", false, D("01-01-2101"), "Invalid Date"},
        {"not a date", false, D("31-04-2027"), "Date is required"},
        {"edit, day after", true, D("01-01-2101"), "Invalid Date"},
        {"edit, none", true, QDate(), "Date is required"},
        {"edit, last day", true, D("31-12-2100"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // State is captured afresh for each case because earlier accepted cases have changed it.
        const int rows = count("SELECT COUNT(*) FROM DrawDownMast");
        const Money paidOut = money("SELECT PayOutAmt FROM LoanMast WHERE LoanID = 'L1'");
        const QString storedDate = QueryValue("SELECT TrxDate FROM DrawDownMast WHERE SID = ?", {stored.SID});
        // An edit also changes the amount to 150, so a refused edit that wrote anything would show
        // up in PayOutAmt.
        DrawdownSaveInput in = drawdown("L1", c.edit ? "150" : "100", c.edit ? stored.SID : QString());
        in.TrxDate = c.date;
        const DrawdownOutcome o = SaveDrawdown(in);
        // An empty refusal text starts with the terminating zero, so this expects success exactly
        // when no refusal is listed.
        EXPECT_EQ(o.ok, !*c.refusal) << o.error.toStdString();
        EXPECT_EQ(o.refusal.toStdString(), c.refusal);
        if (*c.refusal) {
            EXPECT_EQ(count("SELECT COUNT(*) FROM DrawDownMast"), rows);
            EXPECT_EQ(money("SELECT PayOutAmt FROM LoanMast WHERE LoanID = 'L1'"), paidOut);
            EXPECT_EQ(QueryValue("SELECT TrxDate FROM DrawDownMast WHERE SID = ?", {stored.SID}), storedDate);
        } else {
            DrawdownRecord r;
            ASSERT_TRUE(ReadDrawdown(o.SID, r));
            EXPECT_EQ(DateFromVariant(r.TrxDate), c.date);
        }
    }
    // The first drawdown plus the two accepted new ones; edits add no row. The total is 150 + 100
    // + 100 after the last edit raised the first from 100 to 150.
    EXPECT_EQ(count("SELECT COUNT(*) FROM DrawDownMast"), 3);
    EXPECT_EQ(money("SELECT PayOutAmt FROM LoanMast WHERE LoanID = 'L1'"), M("350"));
}

TEST_F(CollectTest, ALoanWithPaymentsKeepsItsDrawdowns)
{
    addLoan("L1", "HQ", "HQ0001", "MONTH", D("01-01-2027"), D("31-01-2027"), "1000");
    const DrawdownOutcome a = SaveDrawdown(drawdown("L1", "600"));
    ASSERT_TRUE(a.ok);
    // Written straight to the loan, so the test needs no payment of its own.
    Exec("UPDATE LoanMast SET TotPay = 100 WHERE LoanID = 'L1'");
    // Both amounts would fit the loan (600 + 100, or 500 alone), so the limit cannot be what
    // refuses them.
    EXPECT_EQ(SaveDrawdown(drawdown("L1", "100")).refusal, DrawdownPaidLoanMessage());
    EXPECT_EQ(SaveDrawdown(drawdown("L1", "500", a.SID)).refusal, DrawdownPaidLoanMessage());
    EXPECT_EQ(DeleteDrawdown(a.SID, {}).refusal, DrawdownPaidLoanMessage());
    EXPECT_EQ(count("SELECT COUNT(*) FROM DrawDownMast WHERE LoanID = 'L1'"), 1);
    EXPECT_EQ(money("SELECT PayOutAmt FROM LoanMast WHERE LoanID = 'L1'"), M("600"));
}

TEST_F(CollectTest, TheDeleteAuditRowComparesTheStoredDrawdownWithTheWindow)
{
    addLoan("L1", "HQ", "HQ0001", "MONTH", D("01-01-2027"), D("31-01-2027"), "1000");
    const DrawdownOutcome a = SaveDrawdown(drawdown("L1", "600"));
    // The window values differ from the stored ones on purpose: 600 can only come from the row
    // itself.
    ASSERT_TRUE(a.ok);
    // The remarks are read while the row is still there.
    const QString before = AuditRemarks("Drawdown", a.SID, {"06-01-2027", "700.00", "X"});
    EXPECT_TRUE(before.contains("600")) << before.toStdString();
    ASSERT_TRUE(DeleteDrawdown(a.SID, {"06-01-2027", "700.00", "X"}).ok);
    // With the row gone there is nothing left to compare, which is why remarks have to be built
    // before the delete.
    EXPECT_FALSE(AuditRemarks("Drawdown", a.SID, {"06-01-2027", "700.00", "X"}).contains("600"));
}

// The audit row commits with the drawdown: none when the loan's PayOutAmt fails after it
// was written, and a committed one waits in the queue while the audit store is away.
TEST_F(CollectTest, TheAuditRowCommitsWithTheDrawdownOrNotAtAll)
{
    Sys.TransLogs = true;
    addLoan("L1", "HQ", "HQ0001", "MONTH", D("01-01-2027"), D("31-01-2027"), "1000");
    // The loan's lock is an update of itself: the refusal waits for the PayOutAmt written.
    if (Db::kind() == DbKind::PostgreSQL) {
        // Raises only when PayOutAmt really changes, so the locking update passes. IS DISTINCT
        // FROM also compares nulls, and OR REPLACE allows for a function that already exists.
        Exec("CREATE OR REPLACE FUNCTION kt_refuse_payout() RETURNS trigger AS $$ BEGIN "
             "IF NEW.PayOutAmt IS DISTINCT FROM OLD.PayOutAmt THEN RAISE EXCEPTION 'injected failure'; END IF; RETURN NEW; END $$ "
             "LANGUAGE plpgsql");
        Exec("CREATE TRIGGER kt_refuse_payout BEFORE UPDATE ON LoanMast FOR EACH ROW EXECUTE FUNCTION kt_refuse_payout()");
    } else {
        // UPDATE OF fires whenever the column is named in the statement, even with the same value,
        // so the WHEN clause is needed. IS NOT handles nulls.
        Exec("CREATE TRIGGER kt_refuse_payout BEFORE UPDATE OF PayOutAmt ON LoanMast WHEN NEW.PayOutAmt IS NOT OLD.PayOutAmt "
             "BEGIN SELECT RAISE(ABORT, 'injected failure'); END");
    }
    const DrawdownOutcome failed = SaveDrawdown(drawdown("L1", "600"));
    EXPECT_FALSE(failed.ok);
    EXPECT_TRUE(failed.error.contains("injected failure")) << failed.error.toStdString();
    // Neither the audit store nor the queue may keep a row for the save that was rolled back.
    EXPECT_EQ(QueryValue("SELECT COUNT(*) FROM TransLogs", {}, ConnName::Audit).toInt(), 0);
    EXPECT_EQ(QueryValue("SELECT COUNT(*) FROM TransLogsQueue").toInt(), 0);
    // PostgreSQL needs the table name to drop a trigger; SQLite takes the trigger name alone.
    Exec(Db::kind() == DbKind::PostgreSQL ? "DROP TRIGGER kt_refuse_payout ON LoanMast" : "DROP TRIGGER kt_refuse_payout");

    // Read before closing, because the same source is needed to reopen the audit store.
    const QString audit = Db::dataSource(ConnName::Audit);
    Db::close(ConnName::Audit);
    const DrawdownOutcome a = SaveDrawdown(drawdown("L1", "600"));
    ASSERT_TRUE(a.ok) << a.error.toStdString();
    ASSERT_TRUE(DeleteDrawdown(a.SID, {"05-01-2027", "600.00", "TAN AH KOW"}).ok);
    // One row for the save and one for the delete, both committed although the audit store was
    // closed.
    EXPECT_EQ(QueryValue("SELECT COUNT(*) FROM TransLogsQueue WHERE TrxID = ?", {a.SID}).toInt(), 2);
    QString err;
    ASSERT_TRUE(Db::open(ConnName::Audit, audit, &err)) << err.toStdString();
    EXPECT_EQ(MoveQueuedAuditRows(), 2);
    EXPECT_EQ(QueryValue("SELECT COUNT(*) FROM TransLogs WHERE TrxID = ? AND Module = 'Drawdown'", {a.SID}, ConnName::Audit).toInt(), 2);
}

// Two workstations save drawdowns of one loan at the same moment.
TEST_F(CollectTest, TwoWorkstationsTogetherNeverDrawMoreThanTheLoanAmount)
{
    addLoan("L1", "HQ", "HQ0001", "MONTH", D("01-01-2027"), D("31-01-2027"), "1000");
    const int workers = 2, each = 8; // 16 tries of 100.00 against 1,000.00
    QList<QProcess*> procs;
    // Both processes are started before either is waited for, so that their saves can overlap.
    for (int i = 0; i < workers; ++i) {
        auto* p = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Gives the child the same database; the presence of this variable is also what stops it
        // from skipping its test.
        env.insert("KESTREL_DRAWDOWN_WORKER", DataSourceName);
        env.insert("KESTREL_DRAWDOWN_TRIES", QString::number(each));
        p->setProcessEnvironment(env);
        p->start(QCoreApplication::applicationFilePath(), {"--gtest_filter=CollectDrawdownWorker.SavesDrawdowns"});
        procs << p;
    }
    int saved = 0, refused = 0;
    for (auto* p : procs) {
        ASSERT_TRUE(p->waitForFinished(180000));
        const QString out = QString::fromLatin1(p->readAllStandardOutput());
        EXPECT_EQ(p->exitCode(), 0) << out.toStdString() << p->readAllStandardError().toStdString();
        // Each try prints exactly one of the two markers, so counting them gives the outcomes.
        saved += int(out.count("DRAWDOWN-SAVED"));
        refused += int(out.count("DRAWDOWN-REFUSED"));
        delete p;
    }
    // 1,000.00 holds ten drawdowns of 100.00, whichever process makes them; the other six of the
    // sixteen tries must be refused.
    EXPECT_EQ(saved, 10);
    EXPECT_EQ(refused, workers * each - 10);
    EXPECT_EQ(OtherDrawdownsTotal("L1"), M("1000"));
    EXPECT_EQ(money("SELECT PayOutAmt FROM LoanMast WHERE LoanID = 'L1'"), M("1000"));
    // Ten distinct keys show that the two processes never received the same number from the
    // counter.
    EXPECT_EQ(count("SELECT COUNT(DISTINCT SID) FROM DrawDownMast"), 10);
}

// The workstation of the test above; skipped unless started by it.
TEST(CollectDrawdownWorker, SavesDrawdowns)
{
    const QString ds = qEnvironmentVariable("KESTREL_DRAWDOWN_WORKER");
    if (ds.isEmpty()) GTEST_SKIP() << "started only by TwoWorkstationsTogetherNeverDrawMoreThanTheLoanAmount";
    QString err;
    // A plain test without the fixture, so it opens the connection and sets the user itself,
    // leaving the parent's data in place.
    ASSERT_TRUE(Db::open(ConnName::Kestrel, ds, &err)) << err.toStdString();
    CurrentUserID = "WS";
    const int tries = qEnvironmentVariableIntValue("KESTREL_DRAWDOWN_TRIES");
    for (int i = 0; i < tries; ++i) {
        DrawdownOutcome o;
        for (int attempt = 0; attempt < 20; ++attempt) { // a serialization failure is tried again
            o = SaveDrawdown(drawdown("L1", "100"));
            // A refusal comes with an empty error and ends the loop like a success; only a
            // database error is retried, up to 20 times.
            if (o.error.isEmpty()) break;
        }
        // An error that outlasts the retries fails this test, and the parent sees it as a nonzero
        // exit code.
        ASSERT_TRUE(o.error.isEmpty()) << o.error.toStdString();
        printf("%s\n", o.ok ? "DRAWDOWN-SAVED" : "DRAWDOWN-REFUSED");
        fflush(stdout);
    }
    Db::close(ConnName::Kestrel);
}
