/*
 * Runs the database layer against a live test database: statements, transactions, row locks,
 * document numbers, audit rows, settings, upgrade steps and the guard for read-only queries.
 * Statements go through calls such as Exec, OpenQuery or ExecuteSql, and a surrounding Transaction
 * decides whether their work stays. Several tests open a second connection or start worker
 * processes to act as another workstation. Where engines differ, Db::kind() picks or skips the
 * checks. Globals such as Sys, DataSourceName and CurrentUserID are shared with the code under
 * test, so a test sets them before the call that reads them.
 */
#include "core/db.h"
#include "core/dbstartup.h"
#include "core/packedrows.h"
#include "core/install.h"
#include "core/dates.h"
#include "core/sqltext.h"
#include "core/globals.h"
#include "core/logs.h"
#include "core/numbering.h"
#include "core/settings.h"
#include "core/upgrade.h"
#include "support/responder.h"
#include "support/testdb.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <optional>

// Adds nothing to DbTest, but its name is part of the gtest filter that
// AServerByDataSourceNameLeavesFailuresToTheProgram passes to its child process, so renaming it
// means changing that filter too.
class CoreDb : public DbTest {};

TEST_F(CoreDb, QueriesAndStatements)
{
    // The value goes in as a bind, so its apostrophe needs no quoting; reading it back unchanged
    // shows that it was not mangled on the way.
    Exec(QStringLiteral("INSERT INTO Systemast (Param, Value) VALUES (?, ?)"), {QStringLiteral("X1"), QStringLiteral("O'Neil")});
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT Value FROM Systemast WHERE Param = ") + QuoteSql(QStringLiteral("X1"))),
              QStringLiteral("O'Neil"));
    // A query that finds no row gives an empty string and does not throw, so a caller of
    // QueryValue cannot tell a missing row from an empty value.
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT Value FROM Systemast WHERE Param = 'none'")), QString());
    const Recordset rs = OpenQuery(QStringLiteral("SELECT Param, Value FROM Systemast WHERE Param = 'X1'"));
    ASSERT_EQ(rs.rowCount(), 1);
    EXPECT_EQ(rs.text(0, QStringLiteral("VALUE")), QStringLiteral("O'Neil")); // names compare without case
    EXPECT_THROW(OpenQuery(QStringLiteral("SELECT nosuch FROM Systemast")), DbError);
    // Both texts hold a semicolon inside quotes. A batch cut at every semicolon would break them
    // into pieces, so the split has to follow the quotes.
    ExecBatch(QStringLiteral("INSERT INTO Systemast (Param, Value) VALUES ('A;1', 'x');INSERT INTO Systemast (Param, Value) VALUES ('B', 'y;z')"));
    EXPECT_EQ(ReadSetting(QStringLiteral("B")), QStringLiteral("y;z"));
    EXPECT_TRUE(TableExists(QStringLiteral("NumberMast")));
    EXPECT_FALSE(TableExists(QStringLiteral("NoSuchTable")));
    EXPECT_TRUE(ColumnExists(QStringLiteral("NumberMast"), QStringLiteral("PaymentNo")));
}

TEST_F(CoreDb, ExecuteSqlReportsFailure)
{
    ScriptedResponder r;
    // An update that matches no row still counts as success; only a statement the database refuses
    // gives false.
    EXPECT_TRUE(ExecuteSql(QStringLiteral("UPDATE Systemast SET Value = 'v' WHERE Param = 'none'")));
    EXPECT_FALSE(ExecuteSql(QStringLiteral("UPDATE NoSuchTable SET x = 1")));
    ASSERT_EQ(r.prompts().size(), 1);
    EXPECT_TRUE(r.lastText().startsWith(QStringLiteral("an error occur during process\n")));
    EXPECT_EQ(r.lastTitle(), QStringLiteral("Update1Feld"));
    // Only the bits under the mask 0x70 are compared with MsgCritical, so other bits set in the
    // style do not affect the check.
    EXPECT_EQ(r.prompts().last().style & 0x70, int(MsgCritical));
    // The false argument silences the prompt, not the result: the call still returns false while
    // the number of prompts stays at one.
    EXPECT_FALSE(ExecuteSql(QStringLiteral("UPDATE NoSuchTable SET x = 1"), false));
    EXPECT_EQ(r.prompts().size(), 1);
}

TEST_F(CoreDb, ExecuteSqlIsAllOrNothing)
{
    ScriptedResponder r;
    // The two markers are filled by one arg() call with two values, which gives every use two
    // different keys.
    const QString good = QStringLiteral("INSERT INTO Systemast (Param, Value) VALUES ('%1', '1');"
                                        "INSERT INTO Systemast (Param, Value) VALUES ('%2', '1')");
    const QString bad = QStringLiteral("INSERT INTO Systemast (Param, Value) VALUES ('%1', '1');INSERT INTO NoSuchTable VALUES (1)");
    // The argument is spliced into the IN list as it stands, so callers pass the codes already
    // quoted, such as 'X2','X3'.
    auto count = [](const char* params) {
        return QueryValue(QStringLiteral("SELECT COUNT(*) FROM Systemast WHERE Param IN (%1)").arg(QString::fromLatin1(params)));
    };
    // A failing second statement takes the first one with it.
    EXPECT_FALSE(ExecuteSql(bad.arg(QStringLiteral("X1")), false));
    EXPECT_EQ(count("'X1'"), QStringLiteral("0"));
    // ExecuteSql opened a transaction of its own for the batch, and it must be closed after the
    // failure, or later statements would silently join it.
    EXPECT_FALSE(InTransaction());
    // Inside the caller's transaction the statements join it.
    {
        Transaction tx;
        EXPECT_TRUE(ExecuteSql(good.arg(QStringLiteral("X2"), QStringLiteral("X3"))));
        EXPECT_TRUE(InTransaction());
        // ExecuteSql has already returned true here, yet X2 and X3 must vanish: inside a caller's
        // transaction its success is only provisional until that caller commits.
        tx.rollback();
    }
    EXPECT_EQ(count("'X2','X3'"), QStringLiteral("0"));
    {
        Transaction tx;
        EXPECT_TRUE(ExecuteSql(good.arg(QStringLiteral("X4"), QStringLiteral("X5"))));
        tx.commit();
    }
    EXPECT_EQ(count("'X4','X5'"), QStringLiteral("2"));
    // A failure inside it dooms the caller's commit.
    {
        Transaction tx;
        Exec(QStringLiteral("INSERT INTO Systemast (Param, Value) VALUES ('X6', '1')"));
        EXPECT_FALSE(ExecuteSql(bad.arg(QStringLiteral("X7")), false));
        // X6 was inserted without trouble by a separate Exec, but the failed batch belongs to the
        // same transaction. Letting this commit through would store half of the caller's work, so
        // it throws and X6 goes as well.
        EXPECT_THROW(tx.commit(), DbError);
    }
    EXPECT_EQ(count("'X6','X7'"), QStringLiteral("0"));
    // The failing calls asked for silence and the successful ones have nothing to say, so the
    // responder must have seen no prompt in the whole test.
    EXPECT_TRUE(r.prompts().isEmpty());
}

TEST_F(CoreDb, ClosedStoresSayWhatSetsThemUp)
{
    // The audit store is closed first so that it can take its place among the stores that are not
    // open. The message for each must name the store in words a user knows and the setting that
    // leads to it.
    Db::close(ConnName::Audit);
    const struct { QString conn; const char* what; const char* setting; } cases[] = {
        {ConnName::Audit, "audit log database", "AuditDataSource"},
        {ConnName::Sms, "SMS database", "SMSServer"},
        {ConnName::Accounting, "accounting package's database", "AccountingDataSource"},
        {ConnName::Linked, "linked database", "LinkDB setting"},
        {ConnName::Central, "central configuration database", "CentralDataSource"},
        {ConnName::CardReader, "card reader's database", "MyKadDatabase"},
    };
    for (const auto& c : cases) {
        QString text;
        try {
            OpenQuery(QStringLiteral("SELECT 1"), {}, c.conn);
        } catch (const DbError& e) {
            text = e.text();
        }
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.what))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.setting))) << text.toStdString();
        // The message is meant for the person at the screen, so the technical word "connection"
        // must not slip into it.
        EXPECT_FALSE(text.contains(QStringLiteral("connection"))) << text.toStdString();
        // A write to a closed store must throw as a read does; it must not run on some other store
        // that happens to be open.
        EXPECT_THROW(Exec(QStringLiteral("DELETE FROM Systemast"), {}, c.conn), DbError);
    }
    // A store that failed to open says why.
    QString err;
    // The failed open has to be remembered: the next query on that store repeats the same error
    // text after its usual message, so the cause is not lost between the start and the first use.
    ASSERT_FALSE(Db::open(ConnName::Accounting, home_ + QStringLiteral("/no/such/folder/Accounting.db"), &err));
    try {
        OpenQuery(QStringLiteral("SELECT 1"), {}, ConnName::Accounting);
        ADD_FAILURE() << "the accounting store is not open";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.text().endsWith(QStringLiteral("\nIt could not be opened: ") + err)) << e.text().toStdString();
    }
}

// Four processes edit the same customer row 25 times each. If two of them read the same total and
// both wrote back their own sum, one edit would be lost and the total would end below 4 * 25 =
// 100.
TEST_F(CoreDb, TwoWorkstationsEditOneCustomer)
{
    Exec(QStringLiteral("INSERT INTO CustMast (CustID, CustName, TotLoan) VALUES ('C0001', 'TAN', 0)"));
    const int workers = 4, each = 25;
    QList<QProcess*> procs;
    // All the workers are started before the first is waited for; waiting inside this loop would
    // run them one after another and nothing would collide.
    for (int i = 0; i < workers; ++i) {
        auto* p = new QProcess;
        p->start(QStringLiteral(EDIT_WORKER), {DataSourceName, QStringLiteral("C0001"), QString::number(each)});
        procs << p;
    }
    for (auto* p : procs) {
        // An expectation and not an assertion, so that after one failed worker the loop still
        // waits for the others and deletes them.
        EXPECT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        delete p;
    }
    EXPECT_EQ(OpenQuery(QStringLiteral("SELECT TotLoan FROM CustMast WHERE CustID = 'C0001'")).integer(0, QStringLiteral("TotLoan")),
              workers * each);
}

TEST_F(CoreDb, TransactionsRollBackAndJoin)
{
    {
        Transaction outer;
        Exec(QStringLiteral("INSERT INTO Systemast (Param, Value) VALUES ('T1', '1')"));
        {
            Transaction inner; // joins the outer one
            Exec(QStringLiteral("INSERT INTO Systemast (Param, Value) VALUES ('T2', '1')"));
            // The inner commit succeeds but makes nothing permanent, because only the outermost
            // transaction can commit. T2 therefore disappears with T1 when outer ends without a
            // commit.
            inner.commit();
        }
        EXPECT_TRUE(InTransaction());
        // no commit: both rows go
    }
    EXPECT_FALSE(InTransaction());
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT COUNT(*) FROM Systemast WHERE Param IN ('T1','T2')")), QStringLiteral("0"));
    {
        Transaction tx;
        Exec(QStringLiteral("INSERT INTO Systemast (Param, Value) VALUES ('T3', '1')"));
        tx.commit();
    }
    EXPECT_EQ(ReadSetting(QStringLiteral("T3")), QStringLiteral("1"));
}

TEST(CoreRetry, WhichFailuresAreTriedAgain)
{
    // The decision rests on the error text alone, with wordings from the three engines. A
    // deadlock, a serialization conflict or a locked file may pass on another try; a duplicate key
    // or a missing column would fail in the same way again, and an empty text gives no ground for
    // retrying.
    const struct {
        const char* error;
        bool retried;
    } cases[] = {
        {"ERROR: deadlock detected;\nError while executing the query", true},
        {"ERROR: could not serialize access due to concurrent update", true},
        {"database is locked Unable to fetch row", true},
        {"Transaction (Process ID 57) was chosen as the deadlock victim", true},
        {"ERROR: duplicate key value violates unique constraint", false},
        {"no such column: LoanBal", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsRetryableFailure(QString::fromLatin1(c.error)), c.retried) << c.error;
}

// The order of core/db.h, checked as the locks are taken, on either engine: loans in code
// order, then customers in code order, then counters; a lock already held sends nothing and
// breaks nothing.
TEST_F(CoreDb, LocksOutOfTheMoneyOrderAreRecordedAndRefusedWhenStrict)
{
    // The counter steps below lock this row. No loans or customers are inserted by the test, so
    // the order is judged by the codes asked for and not by rows found.
    Exec(QStringLiteral("INSERT INTO NumberMast (CustID, LoanNo, PaymentNo) VALUES ('HQ#R', '0', '0')"));
    using Step = std::function<void()>;
    // The lambdas keep the bare pointer to the code. That works because every code is a string
    // literal, which outlives the steps.
    const auto loan = [](const char* id) { return Step([id] { LockLoanRow(QString::fromLatin1(id)); }); };
    const auto cust = [](const char* id) { return Step([id] { LockCustomerRow(QString::fromLatin1(id)); }); };
    const Step counter = [] { LockCounterRow(QStringLiteral("HQ#R"), ConnName::Kestrel); };
    // The field breaks is how many times the sequence leaves the order. In the second case L1 and
    // C1 come again after the counter, yet count 0 because the transaction already holds them.
    const struct {
        const char* name;
        QVector<Step> steps;
        int breaks;
    } cases[] = {
        {"loans, customers, counter", {loan("L1"), loan("L2"), cust("C1"), cust("C2"), counter}, 0},
        {"held rows again after the counter", {loan("L1"), cust("C1"), counter, loan("L1"), cust("C1")}, 0},
        {"loans out of code order", {loan("L2"), loan("L1")}, 1},
        {"a loan after a customer", {loan("L1"), cust("C1"), loan("L2")}, 1},
        {"customers out of code order", {cust("C2"), cust("C1")}, 1},
        {"a customer after a counter", {loan("L1"), counter, cust("C1")}, 1},
        {"a loan after a counter", {counter, loan("L1")}, 1},
    };
    for (const auto& c : cases) {
        // Reading the breaks also empties the list, so this call throws away anything left over
        // and the count after the commit belongs to this case alone.
        TakeLockOrderBreaks();
        {
            Transaction tx;
            for (const Step& s : c.steps) s();
            // Without strict mode a break is only recorded: the transaction still commits, and the
            // list is read afterwards.
            tx.commit();
        }
        EXPECT_EQ(TakeLockOrderBreaks().size(), c.breaks) << c.name;
        // Strict, the break fails the transaction.
        SetLockOrderStrict(true);
        bool refused = false;
        try {
            Transaction tx;
            for (const Step& s : c.steps) s();
            tx.commit();
        } catch (const DbError& e) {
            // The prefix is checked so that a DbError of another kind is not mistaken for the
            // refusal.
            refused = e.text().startsWith(QStringLiteral("Lock order broken: "));
        }
        // Strict mode is a switch outside the transaction and would carry over into the next case,
        // whose first half needs it off. It is reset here, after the catch, so a refusal does not
        // skip it.
        SetLockOrderStrict(false);
        TakeLockOrderBreaks();
        EXPECT_EQ(refused, c.breaks > 0) << c.name;
    }
    // A new transaction starts with nothing held.
    {
        Transaction tx;
        // The counter comes last in the order, so a loan taken later in the same transaction would
        // be a break. The next block starts with loans and must give none, which shows that the
        // commit forgot the counter.
        counter();
        tx.commit();
    }
    {
        Transaction tx;
        // The codes are handed over in the wrong order on purpose: these calls must sort them
        // before locking. The empty customer code must not cause a break either.
        LockLoanRows({QStringLiteral("L2"), QStringLiteral("L1")});
        LockCustomerRows({QStringLiteral("C2"), QStringLiteral("C1"), QString()});
        tx.commit();
    }
    EXPECT_EQ(TakeLockOrderBreaks(), QStringList());
}

TEST(CoreRetry, TheClerkSeesTheBusyMessageForABusyDatabaseOnly)
{
    const QString busy = LoanBusyMessage(QStringLiteral("L1"));
    EXPECT_EQ(busy, QStringLiteral("Loan ID L1 is being saved at another workstation, please try again"));
    // ShownFailure replaces the database's words with the busy message only when the failure is
    // one worth retrying. Other errors must come through as they are, because telling the clerk to
    // try again would hide a fault that no retry cures.
    EXPECT_EQ(ShownFailure(QStringLiteral("ERROR: deadlock detected;\nError while executing the query"), busy), busy);
    EXPECT_EQ(ShownFailure(QStringLiteral("database is locked Unable to fetch row"), busy), busy);
    EXPECT_EQ(ShownFailure(QStringLiteral("no such column: LoanBal"), busy), QStringLiteral("no such column: LoanBal"));
}

TEST_F(CoreDb, ARetriedTransactionRunsWholeAgainAndOnlyItsLastTryStays)
{
    int tries = 0;
    RetryTransaction([&] {
        // The Transaction is created inside the retried function, so a throw destroys it
        // uncommitted and the next try starts with a new one. Opened outside, it would join all
        // the tries and R1 and R2 could not be taken back separately.
        Transaction tx;
        ++tries;
        // Each try stores its own key, so the rows show which tries survived: R1 and R2 are rolled
        // back and only R3 remains.
        Exec(QStringLiteral("INSERT INTO Systemast (Param, Value) VALUES (?, '1')"), {QStringLiteral("R%1").arg(tries)});
        if (tries < 3) throw DbError(QStringLiteral("ERROR: deadlock detected"));
        tx.commit();
    });
    EXPECT_EQ(tries, 3);
    // In LIKE the underscore stands for exactly one character, so the pattern covers R1, R2 and R3
    // alike.
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT Param FROM Systemast WHERE Param LIKE 'R_'")), QStringLiteral("R3"));
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT COUNT(*) FROM Systemast WHERE Param LIKE 'R_'")), QStringLiteral("1"));

    // A failure no other try can mend is thrown at once.
    tries = 0;
    EXPECT_THROW(RetryTransaction([&] {
        Transaction tx;
        ++tries;
        throw DbError(QStringLiteral("no such column: LoanBal"));
    }), DbError);
    // One try only: the missing column would be missing the next time too, so the error passes
    // straight to the caller.
    EXPECT_EQ(tries, 1);

    // Joined to an open transaction, the outermost caller retries.
    tries = 0;
    {
        // With a transaction already open, running the inner function again could not restore the
        // work done before it. The failure is busy-like and would normally be retried, but here it
        // has to pass out after one try so that the owner of the transaction can repeat the whole.
        Transaction outer;
        EXPECT_THROW(RetryTransaction([&] {
            ++tries;
            throw DbError(QStringLiteral("ERROR: deadlock detected"));
        }), DbError);
    }
    EXPECT_EQ(tries, 1);

    // Every try busy: the last failure reaches the caller.
    tries = 0;
    EXPECT_THROW(RetryTransaction([&] {
        ++tries;
        throw DbError(QStringLiteral("database is locked"));
    }), DbError);
    // After the last permitted try the original DbError is rethrown; the loop neither goes on for
    // ever nor ends quietly as if the work had been stored.
    EXPECT_EQ(tries, kTransactionTries);
}

TEST_F(CoreDb, TheLoanRowLockHoldsOtherWorkstationsOff)
{
    // The check relies on locks on single rows, which SQLite does not have.
    if (Db::kind() == DbKind::SQLite) GTEST_SKIP() << "SQLite locks the whole file when a transaction begins";
    Exec(QStringLiteral("INSERT INTO LoanMast (LoanID, CustID) VALUES ('L0001-001', 'C0001')"));
    QString error;
    // A second connection to the same database plays the other workstation, since one connection
    // is not blocked by its own locks.
    ASSERT_TRUE(Db::open(QStringLiteral("other"), Db::dataSource(), &error)) << error.toStdString();
    Transaction tx;
    LockLoanRow(QStringLiteral("L0001-001"));
    // NOWAIT makes the server refuse at once. A plain FOR UPDATE would wait for a lock held by
    // this same thread, and the test would never go on.
    EXPECT_THROW(OpenQuery(QStringLiteral("SELECT 1 FROM LoanMast WHERE LoanID = 'L0001-001' FOR UPDATE NOWAIT"), {},
                           QStringLiteral("other")),
                 DbError);
    // Another loan is free.
    Exec(QStringLiteral("INSERT INTO LoanMast (LoanID, CustID) VALUES ('L0001-002', 'C0001')"));
    // A second call in the transaction keeps the lock it holds.
    LockLoanRow(QStringLiteral("L0001-001"));
    tx.commit();
    // The same query that failed a moment ago now passes, so the commit released the row.
    EXPECT_NO_THROW(OpenQuery(QStringLiteral("SELECT 1 FROM LoanMast WHERE LoanID = 'L0001-001' FOR UPDATE NOWAIT"), {},
                              QStringLiteral("other")));
    // The next transaction takes it afresh, also after one that was rolled back.
    for (const bool commit : {false, true}) {
        // If the record of held locks outlived its transaction, LockLoanRow would believe the row
        // was still held and send nothing; the other connection would then get the row and the
        // expected throw would not come. The pass that rolls back runs first, so the second pass
        // tests the start after a rollback.
        Transaction next;
        LockLoanRow(QStringLiteral("L0001-001"));
        EXPECT_THROW(OpenQuery(QStringLiteral("SELECT 1 FROM LoanMast WHERE LoanID = 'L0001-001' FOR UPDATE NOWAIT"), {},
                               QStringLiteral("other")),
                     DbError);
        if (commit) next.commit();
        else next.rollback();
    }
    // Closes the second connection, which was opened under a name of this test's own.
    Db::close(QStringLiteral("other"));
}

TEST_F(CoreDb, AFailedStatementFailsItsTransactionOnTheServer)
{
    // The test is about a server, where one failed statement ends the usefulness of the whole
    // transaction; SQLite lets the rest go on.
    if (Db::kind() == DbKind::SQLite) GTEST_SKIP() << "SQLite takes back only the failed statement";
    Exec(QStringLiteral("INSERT INTO LoanMast (LoanID, CustID) VALUES ('L0001-001', 'C0001')"));
    Transaction tx;
    Exec(QStringLiteral("INSERT INTO LoanMast (LoanID, CustID) VALUES (?, ?)"), {QStringLiteral("L0001-002"), QStringLiteral("C0001")});
    // A caller that catches the failure and goes on cannot commit what the server has given up.
    EXPECT_THROW(Exec(QStringLiteral("INSERT INTO LoanMast (LoanID, CustID) VALUES (?, ?)"),
                      {QStringLiteral("L0001-001"), QStringLiteral("C0001")}),
                 DbError);
    try {
        // PostgreSQL answers a COMMIT of a failed transaction by rolling back without reporting an
        // error. The layer therefore has to notice the earlier failure and throw, or the caller
        // would believe that L0001-002 was stored.
        tx.commit();
        ADD_FAILURE() << "the commit of a failed transaction succeeded";
    } catch (const DbError& e) {
        // The message must say both what became of the work and why: the roll-back and the
        // duplicate key that caused it.
        EXPECT_TRUE(e.text().contains(QStringLiteral("rolled back"))) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(QStringLiteral("duplicate key"), Qt::CaseInsensitive)) << e.text().toStdString();
    }
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT COUNT(*) FROM LoanMast")).toInt(), 1);
    // The next transaction starts clean.
    Transaction again;
    // The object tx is still in scope here. This can be a fresh transaction only if the failed
    // commit ended the old one; otherwise the insert would join work the server has given up.
    Exec(QStringLiteral("INSERT INTO LoanMast (LoanID, CustID) VALUES (?, ?)"), {QStringLiteral("L0001-003"), QStringLiteral("C0001")});
    again.commit();
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT COUNT(*) FROM LoanMast")).toInt(), 2);
}

TEST_F(CoreDb, NextDocumentNoPadsAndCounts)
{
    // The counter row is found by office and prefix, here KL#DL, and is created on first use. The
    // last argument only decides whether the office code is put in front of the number, so both
    // calls draw on one counter: 0001, then 0002.
    EXPECT_EQ(NextDocumentNo(QStringLiteral("DL"), QStringLiteral("KL"), true), QStringLiteral("KL#DL0001"));
    EXPECT_EQ(NextDocumentNo(QStringLiteral("DL"), QStringLiteral("KL"), false), QStringLiteral("DL0002"));
    // Only LoanNo counts; PaymentNo in the same row must stay at 0.
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT PaymentNo FROM NumberMast WHERE CustID = 'KL#DL'")), QStringLiteral("0"));
    Exec(QStringLiteral("UPDATE NumberMast SET LoanNo = '9999' WHERE CustID = 'KL#DL'"));
    // Four digits are a minimum width and not a limit: 9999 is followed by 10000, without being
    // cut or starting again.
    EXPECT_EQ(NextDocumentNo(QStringLiteral("DL"), QStringLiteral("KL"), false), QStringLiteral("DL10000"));
    // A rolled-back save gives its number back.
    {
        Transaction tx;
        // The number is taken inside the caller's transaction, so the roll-back returns the
        // counter to where it was and the next call gives SB0001 again, leaving no gap.
        EXPECT_EQ(NextDocumentNo(QStringLiteral("SB"), QStringLiteral("KL"), false), QStringLiteral("SB0001"));
        tx.rollback();
    }
    EXPECT_EQ(NextDocumentNo(QStringLiteral("SB"), QStringLiteral("KL"), false), QStringLiteral("SB0001"));
    // An empty or null counter counts as 0 on every database.
    Exec(QStringLiteral("INSERT INTO NumberMast (CustID, LoanNo, PaymentNo) VALUES ('KL#E1', '', '0')"));
    Exec(QStringLiteral("INSERT INTO NumberMast (CustID, LoanNo, PaymentNo) VALUES ('KL#E2', NULL, '0')"));
    // The result is the prefix E1 followed by 0001: an empty counter is read as 0 and raised to 1.
    // The NULL counter gives the same for E2, with the office code in front.
    EXPECT_EQ(NextDocumentNo(QStringLiteral("E1"), QStringLiteral("KL"), false), QStringLiteral("E10001"));
    EXPECT_EQ(NextDocumentNo(QStringLiteral("E2"), QStringLiteral("KL"), true), QStringLiteral("KL#E20001"));
}

// Four processes draw 25 numbers each from one counter and print them one to a line. Two processes
// reading the counter before either writes it would print the same number.
TEST_F(CoreDb, NumbersAreUniqueAcrossProcesses)
{
    const int workers = 4, each = 25;
    QList<QProcess*> procs;
    for (int i = 0; i < workers; ++i) {
        auto* p = new QProcess;
        p->start(QStringLiteral(NUMBERING_WORKER), {DataSourceName, QString::number(each)});
        procs << p;
    }
    QStringList all;
    for (auto* p : procs) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        all << QString::fromLatin1(p->readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        delete p;
    }
    // The total is checked before the duplicates are removed, so that a missing number and a
    // repeated one give different failures.
    ASSERT_EQ(all.size(), workers * each);
    all.removeDuplicates();
    EXPECT_EQ(all.size(), workers * each);
    // The counter must end at exactly 100, so no number was skipped either.
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT LoanNo FROM NumberMast WHERE CustID = 'KL#OR'")), QString::number(workers * each));
}

TEST_F(CoreDb, DayLogLines)
{
    CurrentUserID = QStringLiteral("ALI");
    EXPECT_EQ(DayLogPath(QDate(2024, 1, 31)), home_ + QStringLiteral("/logs/log31-01-2024.log"));
    // Asking for the path must not create the folder, while the write that follows has to create
    // it before it can open the file.
    ASSERT_FALSE(QDir(home_ + QStringLiteral("/logs")).exists());
    ASSERT_TRUE(WriteDayLogLine(QStringLiteral("New Customer - Customer ID C0001 saved")));
    QFile f(DayLogPath(QDate::currentDate()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString line = QString::fromUtf8(f.readAll()).trimmed();
    // The line carries the date and time on a 12-hour clock with AM or PM, then the user, then the
    // text. The anchors at both ends refuse anything else on the line, a second entry included.
    static const QRegularExpression re(QStringLiteral(R"(^\[\d{2}-\d{2}-\d{4} \d{2}:\d{2}:\d{2} [AP]M\] \[ALI\] New Customer - Customer ID C0001 saved$)"));
    EXPECT_TRUE(re.match(line).hasMatch()) << line.toStdString();
}

TEST_F(CoreDb, AuditRowsOnlyWhileSwitchedOn)
{
    CurrentUserID = QStringLiteral("ALI");
    // With the switch off the call must leave no row at all in the audit store. The same switch is
    // then turned on, and the row that follows must be the only one.
    Sys.TransLogs = false;
    WriteAuditLog(QStringLiteral("Edit"), QStringLiteral("Expenses"), QStringLiteral("KL"), QStringLiteral("E1"), {});
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT COUNT(*) FROM TransLogs"), {}, ConnName::Audit), QStringLiteral("0"));
    Sys.TransLogs = true;
    WriteAuditRow(QStringLiteral("Edit"), QStringLiteral("Loan"), QStringLiteral("KL"), QStringLiteral("L1"), QStringLiteral("r"));
    const Recordset rs = OpenQuery(QStringLiteral("SELECT UserID, ConmpCode, Type, Module, TrxID, Remarks, TrxDate FROM TransLogs"), {}, ConnName::Audit);
    ASSERT_EQ(rs.rowCount(), 1);
    EXPECT_EQ(rs.text(0, QStringLiteral("UserID")), QStringLiteral("ALI"));
    // The column really is spelled ConmpCode in the table, so the name has to be used as it
    // stands.
    EXPECT_EQ(rs.text(0, QStringLiteral("ConmpCode")), QStringLiteral("KL"));
    EXPECT_TRUE(rs.dateTime(0, QStringLiteral("TrxDate")).has_value());
    // A row that cannot be written leaves its trace in the day log.
    Db::close(ConnName::Audit);
    // The change being audited is already done, so a failed audit write must not throw. It goes to
    // the day log with the action, module and record id, enough to find what the audit lacks.
    WriteAuditRow(QStringLiteral("Edit"), QStringLiteral("Loan"), QStringLiteral("KL"), QStringLiteral("L2"), QStringLiteral("r"));
    QFile f(DayLogPath(QDate::currentDate()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString log = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(log.contains(QStringLiteral("Audit row not written (Edit Loan L2): The audit log database is not open")))
        << log.toStdString();
}

TEST_F(CoreDb, ADatabaseWithoutTheAuditQueueStillCommitsAndAuditsAfterward)
{
    // Without this table a row cannot wait beside the change it belongs to. On a server an insert
    // that failed on the missing table would doom the whole transaction, so the loan can be
    // committed only if the absence is met in some other way.
    Exec(QStringLiteral("DROP TABLE TransLogsQueue"));
    Sys.TransLogs = true;
    {
        Transaction tx;
        Exec(QStringLiteral("INSERT INTO LoanMast (LoanID, CustID) VALUES (?, ?)"), {QStringLiteral("L1"), QStringLiteral("C1")});
        WriteAuditRow(QStringLiteral("Create"), QStringLiteral("Loan"), QStringLiteral("KL"), QStringLiteral("L1"), QStringLiteral("r"));
        EXPECT_NO_THROW(tx.commit());
    }
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT COUNT(*) FROM LoanMast")), QStringLiteral("1"));
    // The audit row still arrives, once the commit is through.
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT TrxID FROM TransLogs"), {}, ConnName::Audit), QStringLiteral("L1"));
}

// The audit store is a separate database and cannot share a commit with the business data. The row
// is therefore first written to a queue table inside the business transaction, so both stay or go
// together, and is moved across after the commit.
TEST_F(CoreDb, AnAuditRowIsQueuedWithItsChangeAndMovedOnceItCommitted)
{
    CurrentUserID = QStringLiteral("ALI");
    Sys.TransLogs = true;
    auto audited = [] { return QueryValue(QStringLiteral("SELECT COUNT(*) FROM TransLogs"), {}, ConnName::Audit); };
    auto queued = [] { return QueryValue(QStringLiteral("SELECT COUNT(*) FROM TransLogsQueue")); };
    {
        // Rolled back: neither the change nor its row.
        Transaction tx;
        WriteAuditRow(QStringLiteral("Create"), QStringLiteral("Payment"), QStringLiteral("KL"), QStringLiteral("P1"), QStringLiteral("r"));
        // The block ends without a commit. The queued row, visible until now, must go with the
        // transaction and never reach the audit store.
        EXPECT_EQ(queued(), QStringLiteral("1"));
    }
    EXPECT_EQ(queued(), QStringLiteral("0"));
    EXPECT_EQ(audited(), QStringLiteral("0"));
    {
        Transaction tx;
        WriteAuditRow(QStringLiteral("Create"), QStringLiteral("Payment"), QStringLiteral("KL"), QStringLiteral("P2"), QStringLiteral("r"));
        EXPECT_EQ(audited(), QStringLiteral("0")); // not before the commit
        // The commit itself triggers the move: right after it the queue is empty and P2 is in the
        // audit store, with no call to MoveQueuedAuditRows.
        tx.commit();
    }
    EXPECT_EQ(queued(), QStringLiteral("0"));
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT TrxID FROM TransLogs"), {}, ConnName::Audit), QStringLiteral("P2"));

    // A stop right after the commit (here: the audit store closed) leaves the row queued in the
    // business database; the next start moves it.
    const QString auditSource = Db::dataSource(ConnName::Audit);
    Db::close(ConnName::Audit);
    {
        Transaction tx;
        WriteAuditRow(QStringLiteral("Delete"), QStringLiteral("Payment"), QStringLiteral("KL"), QStringLiteral("P3"), QStringLiteral("r"));
        // The commit must succeed although the audit store is closed; the row stays in the queue,
        // as the count of 1 shows.
        tx.commit();
    }
    EXPECT_EQ(queued(), QStringLiteral("1"));
    QString error;
    ASSERT_TRUE(Db::open(ConnName::Audit, auditSource, &error)) << error.toStdString();
    EXPECT_EQ(MoveQueuedAuditRows(), 1);
    EXPECT_EQ(queued(), QStringLiteral("0"));
    const Recordset rs = OpenQuery(QStringLiteral("SELECT UserID, Type, TrxID, TrxDate FROM TransLogs WHERE TrxID = 'P3'"), {},
                                   ConnName::Audit);
    ASSERT_EQ(rs.rowCount(), 1);
    // The user, the type and the date must come through the queue unchanged in kind, as the row is
    // moved later than it was written.
    EXPECT_EQ(rs.text(0, QStringLiteral("UserID")), QStringLiteral("ALI"));
    EXPECT_EQ(rs.text(0, QStringLiteral("Type")), QStringLiteral("Delete"));
    EXPECT_TRUE(rs.dateTime(0, QStringLiteral("TrxDate")).has_value());
    // A second call finds nothing, so a row that was moved has left the queue and is not audited
    // twice.
    EXPECT_EQ(MoveQueuedAuditRows(), 0);
}

TEST_F(CoreDb, ATextWithANulIsRefusedWholeNotCut)
{
    // The length is given because without it the conversion would stop at the NUL and the test
    // would send plain AB. Passed on as a string that ends at its first NUL, the text would be
    // stored cut short; the whole statement must be refused instead.
    const QString typed = QString::fromUtf16(u"AB\u0000CD", 5);
    EXPECT_THROW(Exec(QStringLiteral("INSERT INTO Systemast (Param, Value) VALUES ('N1', ?)"), {typed}), DbError);
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT COUNT(*) FROM Systemast WHERE Param = 'N1'")), QStringLiteral("0"));
}

TEST_F(CoreDb, ServerDate)
{
    const QString d = GetServerDate(false);
    EXPECT_TRUE(ParseDate(d).has_value()) << d.toStdString();
    EXPECT_EQ(d.size(), 10);
    // A fixed clock makes the full text predictable. Day, month, hour, minute and second are all
    // single digits or distinct values, so a missing leading zero or swapped parts would show.
    Db::setServerNowForTesting(QDateTime(QDate(2024, 1, 31), QTime(9, 8, 7)));
    EXPECT_EQ(GetServerDate(true), QStringLiteral("31-01-2024 09:08:07"));
}

TEST_F(CoreDb, PagedSelectNeitherSkipsNorRepeats)
{
    // All 25 rows carry the same Value, so sorting by it alone would leave their order open and a
    // row could turn up on two pages or on none. Param as the second sort key settles it.
    for (int i = 0; i < 25; ++i)
        Exec(QStringLiteral("INSERT INTO Systemast (Param, Value) VALUES (?, ?)"), {QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("same")});
    QStringList seen;
    // The pages hold 10, 10, 5 and 0 rows; the last one checks that reading past the end gives no
    // rows and no error.
    for (int page = 0; page < 4; ++page) {
        const Recordset rs = OpenQuery(Dialect::pagedSelect(Db::kind(), QStringLiteral("Param"),
            QStringLiteral("Systemast WHERE Value = 'same'"), QStringLiteral("Value, Param"), page * 10, 10));
        for (int i = 0; i < rs.rowCount(); ++i) seen << rs.text(i, 0);
    }
    EXPECT_EQ(seen.size(), 25);
    seen.removeDuplicates();
    EXPECT_EQ(seen.size(), 25);
}

TEST_F(CoreDb, LikeMatchesLiterally)
{
    Exec(QStringLiteral("INSERT INTO Systemast (Param, Value) VALUES ('L1', '50% off')"));
    Exec(QStringLiteral("INSERT INTO Systemast (Param, Value) VALUES ('L2', '50 cents off')"));
    // Unescaped, the % in the search text would match anything, and "0% OFF" would then find "50
    // cents off" as well. Only L1 may be found, which also shows that letter case is ignored.
    const Recordset rs = OpenQuery(QStringLiteral("SELECT Param FROM Systemast WHERE ") + Dialect::ciLike(Db::kind(), QStringLiteral("Value")),
                                   QVariantList{LikeContains(QStringLiteral("0% OFF"))});
    ASSERT_EQ(rs.rowCount(), 1);
    EXPECT_EQ(rs.text(0, 0), QStringLiteral("L1"));
}

TEST_F(CoreDb, MoneyRoundTripsExactly)
{
    Exec(QStringLiteral("CREATE TABLE MoneyProbe (Amt DECIMAL(19,4))"));
    Exec(QStringLiteral("INSERT INTO MoneyProbe (Amt) VALUES (") + Money::parse(QStringLiteral("123456789.1234"))->toSql() + QStringLiteral(")"));
    const Recordset rs = OpenQuery(QStringLiteral("SELECT Amt FROM MoneyProbe"));
    // The raw value counts ten-thousandths, so 123456789.1234 must come back as 1234567891234 with
    // no digit lost on the way through the DECIMAL column.
    EXPECT_EQ(rs.money(0, QStringLiteral("Amt")).raw(), 1234567891234LL);
}

TEST_F(CoreDb, SettingNamesIgnoreLetterCase)
{
    WriteSetting(QStringLiteral("GetTokenurl"), QStringLiteral("https://a"));
    // The second write differs only in letter case and must replace the first row. Two rows would
    // leave it open which address a later read finds.
    WriteSetting(QStringLiteral("GetTokenURL"), QStringLiteral("https://b"));
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT COUNT(*) FROM Systemast WHERE UPPER(Param) = 'GETTOKENURL'")), QStringLiteral("1"));
    EXPECT_EQ(ReadSetting(QStringLiteral("gettokenurl")), QStringLiteral("https://b"));
}

TEST_F(CoreDb, SettingsDefaults)
{
    // These values come from the settings the fixture loaded, before the test writes any of its
    // own.
    EXPECT_TRUE(Sys.AMLA);            // empty or missing: on
    EXPECT_EQ(Sys.LowInt, QStringLiteral("0"));
    EXPECT_EQ(Sys.RoundedInstallment, 2);
    WriteSetting(QStringLiteral("AMLA"), QStringLiteral("0"));
    // A text that is no number falls back to the default 2. The later 0 is a number and has to be
    // kept, so the fallback cannot simply treat zero as missing.
    WriteSetting(QStringLiteral("RoundedInstallment"), QStringLiteral("x"));
    WriteSetting(QStringLiteral("LinkAcc"), QStringLiteral("1"));
    ASSERT_TRUE(LoadSettings());
    EXPECT_FALSE(Sys.AMLA);
    EXPECT_EQ(Sys.RoundedInstallment, 2);
    EXPECT_TRUE(Sys.LinkAcc.isEmpty()); // the installation does not allow the link
    // The link needs two consents: the setting in the database and this value of the installation.
    // The row was already 1 at the first load and takes effect only now that both agree.
    AccLinkAllowed = QStringLiteral("1");
    WriteSetting(QStringLiteral("RoundedInstallment"), QStringLiteral("0"));   // a number, even 0, is kept
    ASSERT_TRUE(LoadSettings());
    EXPECT_EQ(Sys.LinkAcc, QStringLiteral("1"));
    EXPECT_EQ(Sys.RoundedInstallment, 0);
}

TEST_F(CoreDb, UpgradeStepRunsOnceAndRollsBack)
{
    int runs = 0;
    // The step's name doubles as the setting that marks it done. The second call must return false
    // without running the function, where CREATE TABLE would fail on the existing table.
    UpgradeStep ok{QStringLiteral("ProbeStep"), {}, [&] { ++runs; Exec(QStringLiteral("CREATE TABLE ProbeT (A INT)")); }};
    EXPECT_TRUE(RunUpgradeStep(ok));
    EXPECT_FALSE(RunUpgradeStep(ok));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(ReadSetting(QStringLiteral("ProbeStep")), QStringLiteral("1"));
    UpgradeStep bad{QStringLiteral("BadStep"), {}, [&] {
        Exec(QStringLiteral("INSERT INTO Systemast (Param, Value) VALUES ('Partial', '1')"));
        Exec(QStringLiteral("INSERT INTO NoSuchTable VALUES (1)"));
    }};
    // The first insert works and the second fails. Both the row and the step's mark must be rolled
    // back, so a later start finds the step still to do and no half-finished data in its way.
    EXPECT_THROW(RunUpgradeStep(bad), DbError);
    EXPECT_EQ(ReadSetting(QStringLiteral("Partial")), QString());
    EXPECT_EQ(ReadSetting(QStringLiteral("BadStep")), QString());
}

TEST_F(CoreDb, FailedInnerStepDoomsTheOuterCommit)
{
    Transaction outer;
    Exec(QStringLiteral("INSERT INTO Systemast (Param, Value) VALUES ('R1', '1')"));
    {
        // The inner transaction ends without a commit while the outer goes on. Its work cannot be
        // undone separately, so the outer commit must refuse and R1 is lost along with R2.
        Transaction inner;
        Exec(QStringLiteral("INSERT INTO Systemast (Param, Value) VALUES ('R2', '1')"));
        // gives up without committing
    }
    EXPECT_THROW(outer.commit(), DbError);
    // The refused commit also ends the transaction. The object outer is still in scope when next
    // is created, and next must not join it.
    EXPECT_FALSE(InTransaction());
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT COUNT(*) FROM Systemast WHERE Param IN ('R1','R2')")), QStringLiteral("0"));
    // The next transaction starts clean.
    Transaction next;
    Exec(QStringLiteral("INSERT INTO Systemast (Param, Value) VALUES ('R3', '1')"));
    next.commit();
    EXPECT_EQ(ReadSetting(QStringLiteral("R3")), QStringLiteral("1"));
}

// Each module's remarks: labels, order, stored/new pairs and their forms, and both halves
// new when the record is not there.
TEST_F(CoreDb, AuditRemarksPerModule)
{
    const QDate d(2024, 1, 31);
    Exec(QStringLiteral("INSERT INTO CustMast (CustID, CustName, CustNIC, CustOIC, CustOthIC, TrxDate) VALUES (?, ?, ?, ?, ?, ?)"),
         {QStringLiteral("C1"), QStringLiteral("TAN"), QStringLiteral("800101-14-5555"), QStringLiteral("A1"), QString(), d});
    Exec(QStringLiteral("INSERT INTO LoanMast (LoanID, TrxDate, LoanAmt, PayOutAmt) VALUES ('L1', ?, 10000, 9500.5)"), {d});
    Exec(QStringLiteral("INSERT INTO PaymentMast (PayID, PayDate, PayAmt, CollectorAmt, IntAmt, DiscAmt) VALUES ('P1', ?, 1234.5, 0, 12, 0.5)"), {d});
    Exec(QStringLiteral("INSERT INTO PersonalExp (TrxDesc, DebitAmt, CreditAmt, TrxDate) VALUES ('Rent', 250.5, 0, ?)"), {d});
    // The expense id is assigned by the database, so it has to be read back before the case can
    // name it.
    const QString expId = QueryValue(QStringLiteral("SELECT MAX(TrxID) FROM PersonalExp"));
    Exec(QStringLiteral("INSERT INTO ChargeMast (ChargeID, TrxDate, ChargeAmt) VALUES ('CH1', ?, 80)"), {d});
    Exec(QStringLiteral("INSERT INTO DrawDownMast (SID, TrxDate, DrawDownAmt, Payee) VALUES ('DD1', ?, 3000, 'ALI')"), {d});

    // The entries of values follow the order of the module's screen, so the date comes last for a
    // customer or a loan but first for an invoice. stored is the expected text when the record
    // exists, missing the one when it does not.
    struct Case { const char* module; QString id; QStringList values; const char* stored; const char* missing; };
    const Case cases[] = {
        {"Customer", QStringLiteral("C1"), {"TAN AH", "800101-14-5555", "", "X9", "01-02-2024"},
         "Date 31-01-2024/01-02-2024, Customer Name TAN/TAN AH, New IC 800101-14-5555/800101-14-5555, Old IC A1/, Other IC /X9",
         "Date 01-02-2024/01-02-2024, Customer Name TAN AH/TAN AH, New IC 800101-14-5555/800101-14-5555, Old IC /, Other IC X9/X9"},
        {"Loan", QStringLiteral("L1"), {"12000", "9500.5", "01-02-2024"},
         "Date 31-01-2024/01-02-2024, Loan Amount 10,000.00/12,000.00, Capital 9,500.50/9,500.50",
         "Date 01-02-2024/01-02-2024, Loan Amount 12,000.00/12,000.00, Capital 9,500.50/9,500.50"},
        {"Payment", QStringLiteral("P1"), {"1000", "0", "12", "0", "31-01-2024"},
         "Date 31-01-2024/31-01-2024, Payment Amount 1,234.50/1,000.00, Flexi Interest 0.00/0.00, Late Charge 12.00/12.00, Discount 0.50/0.00",
         "Date 31-01-2024/31-01-2024, Payment Amount 1,000.00/1,000.00, Flexi Interest 0.00/0.00, Late Charge 12.00/12.00, Discount 0.00/0.00"},
        {"Expenses", expId, {"Rent May", "300", "0", "01-02-2024"},
         "Date 31-01-2024/01-02-2024, Desc Rent/Rent May, Debit 250.5/300.00, Credit 0/0.00",
         "Date 01-02-2024/01-02-2024, Desc Rent May/Rent May, Debit 300.00/300.00, Credit 0.00/0.00"},
        {"Invoice", QStringLiteral("CH1"), {"01-02-2024", "90"},
         "Date 31-01-2024/01-02-2024, Amt 80.00/90.00", "Date 01-02-2024/01-02-2024, Amt 90.00/90.00"},
        {"Credit Note", QStringLiteral("CH1"), {"01-02-2024", "90"},
         "Date 31-01-2024/01-02-2024, Amt 80.00/90.00", "Date 01-02-2024/01-02-2024, Amt 90.00/90.00"},
        {"Batch", QStringLiteral("CH1"), {"01-02-2024", "90"},
         "Date 31-01-2024/01-02-2024, Amt 80.00/90.00", "Date 01-02-2024/01-02-2024, Amt 90.00/90.00"},
        {"Drawdown", QStringLiteral("DD1"), {"01-02-2024", "3500", "ALI BIN"},
         "Date 31-01-2024/01-02-2024, Amt 3,000.00/3,500.00, Payee ALI/ALI BIN",
         "Date 01-02-2024/01-02-2024, Amt 3,500.00/3,500.00, Payee ALI BIN/ALI BIN"},
    };
    for (const auto& c : cases) {
        const QString m = QString::fromLatin1(c.module);
        // Each pair is stored/new: a loan of 10000 edited to 12000 reads 10,000.00/12,000.00.
        // Expenses differ, as the stored half keeps its plain form, 250.5/300.00. Fields that did
        // not change are listed too.
        EXPECT_EQ(AuditRemarks(m, c.id, c.values).toStdString(), c.stored) << c.module;
        // No record has the id 99999, so there is no stored half to show and the new value fills
        // both sides, with its formatting: 300.00/300.00 for the expense.
        EXPECT_EQ(AuditRemarks(m, QStringLiteral("99999"), c.values).toStdString(), c.missing) << c.module;
    }
}

TEST_F(CoreDb, SmsStoreFollowsItsSettings)
{
    // DataSourceName is a global that the rest of the program reads, so it is kept here and put
    // back at the end.
    const QString saved = DataSourceName;
    Sys.SMSServer = QStringLiteral("smshost");
    DataSourceName = QStringLiteral("DRIVER={PostgreSQL Unicode};SERVER=127.0.0.1;PORT=5432;UID=u;");
    // With a driver string only the server is exchanged and the database added; the port and the
    // user stay. A bare data source name is first wrapped as DSN=, and a file path leads to SMS.db
    // in the same folder.
    EXPECT_EQ(SmsStoreSource(), QStringLiteral("DRIVER={PostgreSQL Unicode};SERVER=smshost;PORT=5432;UID=u;DATABASE=SMS"));
    DataSourceName = QStringLiteral("KestrelDSN");
    EXPECT_EQ(SmsStoreSource(), QStringLiteral("DSN=KestrelDSN;DATABASE=SMS;SERVER=smshost"));
    EXPECT_EQ(SideStoreSource(QStringLiteral("AuditDataSource"), QStringLiteral("KT-Logs")), QStringLiteral("DSN=KestrelDSN;DATABASE=KT-Logs"));
    DataSourceName = home_ + QStringLiteral("/kestrel.db");
    EXPECT_EQ(SmsStoreSource(), home_ + QStringLiteral("/SMS.db"));
    SetInstallSetting(QStringLiteral("SmsDataSource"), QStringLiteral("DSN=Sms2"));
    // An explicit installation setting wins over whatever would be derived from the main source.
    EXPECT_EQ(SmsStoreSource(), QStringLiteral("DSN=Sms2"));
    // An existing database key is found whatever its letter case and replaced where it stands, not
    // added a second time. The braces keep the semicolon in the name from ending the value early.
    EXPECT_EQ(WithOdbcDatabase(QStringLiteral("DSN=a;Database=old;UID=u"), QStringLiteral("x;y")), QStringLiteral("DSN=a;DATABASE={x;y};UID=u"));
    DataSourceName = saved;
}

// A database as it stands before its first start: no settings rows, no upgrade yet.
class CoreStartup : public DbTest {
protected:
    // Set in the constructor because DbTest::SetUp runs after it and must already find the
    // upgrades switched off.
    CoreStartup() { runUpgrades_ = false; }
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so this
        // line would still run; the test leaves db_ alone unless the set-up went through. The
        // setting points the start-up code at the test's own audit store.
        if (!IsSkipped() && !HasFatalFailure()) SetInstallSetting(QStringLiteral("AuditDataSource"), db_->dataSource(ConnName::Audit));
    }
};

TEST_F(CoreStartup, SettingsLoadAroundTheUpgradeSteps)
{
    // The missing row is the precondition: it proves that the value found after the start was
    // inserted by the start itself.
    ASSERT_EQ(ReadSetting(QStringLiteral("IDEAL")), QString());
    WriteSetting(QStringLiteral("LinkAcc"), QStringLiteral("1"));
    QString err;
    ASSERT_TRUE(StartDatabase({}, &err)) << err.toStdString();
    EXPECT_TRUE(Sys.AMLA);
    EXPECT_EQ(ReadSetting(QStringLiteral("AMLA")), QStringLiteral("1"));
    EXPECT_TRUE(Sys.EInvoicingOn);
    EXPECT_TRUE(Sys.LinkAcc.isEmpty());                // the installation does not allow the link
    EXPECT_EQ(ReadSetting(QStringLiteral("IDEAL")), QStringLiteral("IDEAL UPLOAD"));
    // Settings are read before some of the upgrade steps insert their rows, so this one is in the
    // table but not yet in Sys. The second start reads the row and switches it on. Changing the
    // order of loading and upgrading would change this result.
    EXPECT_FALSE(Sys.IDEAL);                           // read before its row was inserted
    ASSERT_TRUE(StartDatabase({}, &err)) << err.toStdString();
    EXPECT_TRUE(Sys.IDEAL);                            // on from the next start
}

// Statements with binds are kept prepared per connection and run again by their text.
class CoreStatements : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        Exec(QStringLiteral("CREATE TABLE CacheT (K VARCHAR(10) NOT NULL PRIMARY KEY, V INTEGER)"));
    }
    // One text serves all the inserts, because a kept statement is found again by its text; a
    // small difference in wording would prepare a new one and miss what these tests are about.
    static const QString& insert()
    {
        static const QString s = QStringLiteral("INSERT INTO CacheT (K, V) VALUES (?, ?)");
        return s;
    }
    static qint64 count(const QString& conn = ConnName::Kestrel)
    {
        // The condition is there to give the statement a bind, since only statements with binds
        // are kept prepared. Rows in which V is NULL or negative would not be counted.
        return OpenQuery(QStringLiteral("SELECT COUNT(*) AS N FROM CacheT WHERE V >= ?"), {0}, conn).integer(0, QStringLiteral("N"));
    }
};

TEST_F(CoreStatements, ARepeatedStatementReadsFreshRows)
{
    const QString select = QStringLiteral("SELECT K, V FROM CacheT WHERE V >= ? ORDER BY K");
    // The first run finds no rows. The same text is run again after the inserts and must read the
    // table anew and not repeat the empty answer.
    EXPECT_TRUE(OpenQuery(select, {0}).isEmpty());
    EXPECT_EQ(Exec(insert(), {QStringLiteral("A"), 1}), 1);
    EXPECT_EQ(Exec(insert(), {QStringLiteral("B"), 2}), 1);
    Recordset rs = OpenQuery(select, {0});
    ASSERT_EQ(rs.rowCount(), 2);
    EXPECT_EQ(rs.columnCount(), 2);
    EXPECT_EQ(rs.text(1, QStringLiteral("K")), QStringLiteral("B"));
    // Same statement, other value: with 2 in place of 0 only B is left, so the bind of the earlier
    // run must not linger.
    rs = OpenQuery(select, {2});
    ASSERT_EQ(rs.rowCount(), 1);
    EXPECT_EQ(rs.integer(0, QStringLiteral("V")), 2);
    EXPECT_EQ(Exec(QStringLiteral("UPDATE CacheT SET V = V + ? WHERE K = ?"), {10, QStringLiteral("A")}), 1);
    EXPECT_EQ(Exec(QStringLiteral("UPDATE CacheT SET V = V + ? WHERE K = ?"), {10, QStringLiteral("none")}), 0);
    // A now holds 1 + 10 = 11 and B still 2, so both pass V >= 2, and A comes first in the order
    // by K.
    rs = OpenQuery(select, {2});
    ASSERT_EQ(rs.rowCount(), 2);
    EXPECT_EQ(rs.integer(0, QStringLiteral("V")), 11);
    // A column added to the table reaches a statement kept before, also inside a
    // transaction (where a failed try could not be made again).
    const QString star = QStringLiteral("SELECT * FROM CacheT WHERE K = ?");
    EXPECT_EQ(OpenQuery(star, {QStringLiteral("A")}).columnCount(), 2);
    Transaction tx;
    // Run once inside the transaction before the table changes, so a kept statement with two
    // columns exists when the column is added. On PostgreSQL running an old plan whose result type
    // has changed is an error, and in a transaction that error would end the work.
    EXPECT_EQ(OpenQuery(star, {QStringLiteral("A")}).columnCount(), 2);
    Exec(QStringLiteral("ALTER TABLE CacheT ADD W INTEGER"));
    EXPECT_EQ(OpenQuery(star, {QStringLiteral("A")}).columnCount(), 3);
    tx.commit();
    EXPECT_EQ(OpenQuery(star, {QStringLiteral("A")}).columnCount(), 3);
}

TEST_F(CoreStatements, AFailedStatementDoesNotSpoilTheNext)
{
    Exec(insert(), {QStringLiteral("A"), 1});
    // The failed run must leave the kept statement usable: the next call uses the same text with
    // another key and has to store its row.
    EXPECT_THROW(Exec(insert(), {QStringLiteral("A"), 2}), DbError); // the key is taken
    EXPECT_EQ(Exec(insert(), {QStringLiteral("B"), 2}), 1);
    EXPECT_EQ(count(), 2);
    // Inside a transaction: the failure takes the transaction down, and the statement runs
    // again once it is rolled back.
    {
        Transaction tx;
        Exec(insert(), {QStringLiteral("C"), 3});
        EXPECT_THROW(Exec(insert(), {QStringLiteral("A"), 3}), DbError);
        // SQLite would keep C after the failed insert, while a server has given up the whole
        // transaction. Rolling back brings both to the same state, two rows.
        tx.rollback();
    }
    EXPECT_EQ(count(), 2);
    {
        Transaction tx;
        Exec(insert(), {QStringLiteral("C"), 3});
        EXPECT_EQ(count(), 3);
        tx.commit();
    }
    EXPECT_EQ(count(), 3);
}

TEST_F(CoreStatements, AReopenedConnectionRunsItsStatementsAgain)
{
    const QString other = QStringLiteral("other");
    QString error;
    // The tests of reopening use a connection of their own, so the default one, which the fixture
    // needs, stays open throughout.
    ASSERT_TRUE(Db::open(other, Db::dataSource(), &error)) << error.toStdString();
    Exec(insert(), {QStringLiteral("A"), 1}, other);
    EXPECT_EQ(count(other), 1);
    Db::close(other);
    // The statement was kept while the connection was open. It must go with the close, so the
    // count throws and does not answer through a dead handle.
    EXPECT_THROW(count(other), DbError);
    ASSERT_TRUE(Db::open(other, Db::dataSource(), &error)) << error.toStdString();
    Exec(insert(), {QStringLiteral("B"), 1}, other);
    EXPECT_EQ(count(other), 2);
    // Opened again over an open connection.
    ASSERT_TRUE(Db::open(other, Db::dataSource(), &error)) << error.toStdString();
    // Opening a name that is already open replaces the connection beneath it. Statements kept for
    // the old one must not be run on the new one, and the count of 2 shows that the query works
    // there.
    EXPECT_EQ(count(other), 2);
    Db::close(other);
}

TEST_F(CoreStatements, AReadHoldsNothingOpen)
{
    // Several rows are needed, so that a read which stopped after the first one would still have
    // some to fetch.
    for (int i = 0; i < 5; ++i) Exec(insert(), {QStringLiteral("R%1").arg(i), i});
    const QString other = QStringLiteral("other");
    QString error;
    ASSERT_TRUE(Db::open(other, Db::dataSource(), &error)) << error.toStdString();
    // Read here, write there: this connection sees the write and can write after it.
    EXPECT_EQ(OpenQuery(QStringLiteral("SELECT K FROM CacheT WHERE V >= ? ORDER BY K"), {0}).rowCount(), 5);
    EXPECT_EQ(count(), 5);
    {
        // On SQLite a read that is not finished keeps its lock on the file and could block this
        // commit from the second connection. The counts go from 5 to 6 and, after the write on the
        // first connection, to 7, each read by the other side.
        Transaction tx(other);
        Exec(insert(), {QStringLiteral("X"), 9}, other);
        tx.commit();
    }
    EXPECT_EQ(count(), 6);
    {
        Transaction tx;
        Exec(insert(), {QStringLiteral("Y"), 9});
        tx.commit();
    }
    EXPECT_EQ(count(other), 7);
    Db::close(other);
    // Nothing of the kept statements stands in the way of dropping the table.
    EXPECT_NO_THROW(Exec(QStringLiteral("DROP TABLE CacheT")));
}

// The read-only guard judges the statement as each database reads it: its comments, quoted
// texts and quoted names do not count, anything that could write still does.
TEST(ReadOnlyGuard, JudgesTheStatementNotItsCommentsOrQuotedNames)
{
    const DbKind L = DbKind::SQLite, P = DbKind::PostgreSQL, M = DbKind::SqlServer;
    struct Case {
        const char* sql;
        // The engines on which the row is checked. The same text can be harmless on one and a
        // write on another, so a few texts appear twice with opposite results.
        std::initializer_list<DbKind> kinds;
        bool reads;
        const char* run;   // the text run; nullptr: not checked
    };
    // The last rows turn on each engine's quoting. In SQL Server the doubled ]] keeps DELETE
    // inside the name; in SQLite the name ends at the first ] and DELETE follows a semicolon. For
    // 'x\', 'y; ...' a backslash that escapes the quote would end the first text later and leave
    // the DELETE outside, so PostgreSQL refuses it, while the other two read two plain texts.
    const Case cases[] = {
        {"SELECT LoanID FROM LoanMast -- delete these later", {L, P, M}, true, "SELECT LoanID FROM LoanMast"},
        {"SELECT Value AS \"Set\" FROM Systemast", {L, P, M}, true, nullptr},
        {"SELECT Value AS [Set] FROM Systemast", {L, M}, true, nullptr},
        {"SELECT Value AS Set FROM Systemast", {L, P, M}, true, nullptr},
        {"SELECT CompCode /* ; */ FROM CompMast", {L, P, M}, true, "SELECT CompCode   FROM CompMast"},
        {"SELECT 'update; drop' AS note, \"insert into\" FROM CompMast;", {L, P, M}, true,
         "SELECT 'update; drop' AS note, \"insert into\" FROM CompMast"},
        {"SELECT 1 /* a /* nested */ comment */", {P, M}, true, nullptr},
        {"(SELECT 1) ;; ", {L, P, M}, true, "(SELECT 1)"},
        {"SELECT $$ delete $$ AS t", {P}, true, nullptr},
        // Refused: a second statement, a write, or a text the guard cannot read to its end.
        {"SELECT 1; DELETE FROM LoanMast", {L, P, M}, false, nullptr},
        {"SELECT 1 /* x */; DELETE FROM LoanMast", {L, P, M}, false, nullptr},
        {"SELECT 1 -- a comment ends with its line\n; DELETE FROM LoanMast", {L, P, M}, false, nullptr},
        {"/* SELECT */ DELETE FROM LoanMast", {L, P, M}, false, nullptr},
        {"DELETE FROM LoanMast -- SELECT", {L, P, M}, false, nullptr},
        {"SELECT 'it''s'; DELETE FROM LoanMast", {L, P, M}, false, nullptr},
        {"SELECT 1 DELETE FROM LoanMast", {L, P, M}, false, nullptr},
        {"SELECT * INTO Copy FROM LoanMast", {L, P, M}, false, nullptr},
        {"SELECT * FROM LoanMast FOR UPDATE", {L, P, M}, false, nullptr},
        {"WITH x AS (DELETE FROM EInvMast RETURNING *) SELECT * FROM x", {L, P, M}, false, nullptr},
        {"SELECT 1 SET NOCOUNT ON", {L, P, M}, false, nullptr},
        {"SELECT 'open", {L, P, M}, false, nullptr},
        {"SELECT 1 /* open", {L, P, M}, false, nullptr},
        // SQLite ends a comment at the first */; the others nest them.
        {"SELECT 1 /* /* */ ; DELETE FROM LoanMast; /* */", {L, P, M}, false, nullptr},
        // A PostgreSQL E'' text escapes its quote; a dollar text holds quotes.
        {"SELECT E'\\'' ; DELETE FROM LoanMast; SELECT ''", {P}, false, nullptr},
        {"SELECT $$ ' $$ ; DELETE FROM LoanMast; --'", {P}, false, nullptr},
        // Where a backslash may or may not escape, both readings must agree.
        {"SELECT 'x\\', 'y; DELETE FROM LoanMast; --'", {P}, false, nullptr},
        {"SELECT 'x\\', 'y; DELETE FROM LoanMast; --'", {L, M}, true, nullptr},
        // SQL Server doubles ] inside a bracketed name, SQLite does not.
        {"SELECT [a]]; DELETE] FROM t", {M}, true, nullptr},
        {"SELECT [a]]; DELETE] FROM t", {L}, false, nullptr},
    };
    for (const Case& c : cases)
        for (DbKind k : c.kinds) {
            // Declared afresh for every engine, so a text left by the previous judgement cannot
            // satisfy the comparison.
            QString run;
            EXPECT_EQ(JudgeReadOnlyStatement(QString::fromUtf8(c.sql), k, &run), c.reads) << c.sql << " on " << int(k);
            if (c.run) EXPECT_EQ(run.toStdString(), c.run) << " on " << int(k);
        }
}

TEST_F(CoreDb, ReadOnlyQueryRunsStatementsWithCommentsAndQuotedNames)
{
    Exec(QStringLiteral("INSERT INTO Systemast (Param, Value) VALUES ('X1', 'one')"));
    for (const char* sql : {"SELECT Value FROM Systemast WHERE Param = 'X1' -- delete these later",
                            "SELECT Value AS \"Set\" FROM Systemast WHERE Param = 'X1'",
                            "SELECT Value /* ; */ FROM Systemast WHERE Param = 'X1';"}) {
        Recordset rs;
        // Assigned inside the macro because a throw has to be reported with the statement that
        // caused it; the recordset is declared outside so that its rows can be checked afterwards.
        ASSERT_NO_THROW(rs = RunReadOnlyQuery(QString::fromUtf8(sql))) << sql;
        ASSERT_EQ(rs.rowCount(), 1) << sql;
        EXPECT_EQ(rs.text(0, 0), QStringLiteral("one")) << sql;
    }
    for (const char* sql : {"SELECT 1 /* x */; DELETE FROM Systemast", "/* SELECT */ DELETE FROM Systemast",
                            "SELECT 1 -- x\n; UPDATE Systemast SET Value = 'two'"})
        EXPECT_THROW(RunReadOnlyQuery(QString::fromUtf8(sql)), DbError) << sql;
    // The value is still "one", so neither the deletes nor the update hidden behind comments
    // reached the table.
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT Value FROM Systemast WHERE Param = 'X1'")), QStringLiteral("one"));
    // The connection writes again afterwards.
    Exec(QStringLiteral("UPDATE Systemast SET Value = 'two' WHERE Param = 'X1'"));
    // A read-only state left on the connection by the earlier calls would make this update fail or
    // have no effect.
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT Value FROM Systemast WHERE Param = 'X1'")), QStringLiteral("two"));
}

TEST_F(CoreDb, WritesSentLaterKeepTheirOrderAndTheirFailures)
{
    const auto count = [] { return QueryValue(QStringLiteral("SELECT COUNT(*) FROM LoanMast")).toInt(); };
    // In order with the next statement, which sees them; at once outside a transaction.
    ExecLater(QStringLiteral("INSERT INTO LoanMast (LoanID, CustID) VALUES (?, ?)"), {QStringLiteral("L1"), QStringLiteral("C1")});
    // The query must not overtake the waiting insert: with no transaction open the row is already
    // there.
    EXPECT_EQ(count(), 1);
    {
        Transaction tx;
        ExecLater(QStringLiteral("INSERT INTO LoanMast (LoanID, CustID) VALUES (?, ?)"), {QStringLiteral("L2"), QStringLiteral("C1")});
        ExecLater(QStringLiteral("UPDATE LoanMast SET CustID = ? WHERE LoanID = ?"), {QStringLiteral("C2"), QStringLiteral("L2")});
        // Two writes wait when this query is sent. They have to run first and in the order given,
        // since the update finds L2 only after its insert.
        EXPECT_EQ(QueryValue(QStringLiteral("SELECT CustID FROM LoanMast WHERE LoanID = ?"), {QStringLiteral("L2")}),
                  QStringLiteral("C2"));
        // Still waiting at the commit: sent with it.
        ExecLater(QStringLiteral("INSERT INTO LoanMast (LoanID, CustID) VALUES (?, ?)"), {QStringLiteral("L3"), QStringLiteral("C1")});
        tx.commit();
    }
    EXPECT_EQ(count(), 3);
    // A failure is thrown by the statement it goes with, or by the commit; nothing stays.
    for (const bool byCommit : {false, true}) {
        Transaction tx;
        ExecLater(QStringLiteral("INSERT INTO LoanMast (LoanID, CustID) VALUES (?, ?)"), {QStringLiteral("L4"), QStringLiteral("C1")});
        // ExecLater stands inside the try as well, because the duplicate key may be reported
        // there, by the following query or by the commit. Which of them throws is left open;
        // reaching ADD_FAILURE is the only wrong result.
        try {
            ExecLater(QStringLiteral("INSERT INTO LoanMast (LoanID, CustID) VALUES (?, ?)"), {QStringLiteral("L1"), QStringLiteral("C1")});
            if (!byCommit) QueryValue(QStringLiteral("SELECT COUNT(*) FROM LoanMast WHERE CustID = ?"), {QStringLiteral("C1")});
            tx.commit();
            ADD_FAILURE() << "a duplicate key was stored";
        } catch (const DbError&) {
        }
    }
    // L4 was valid in both rounds but shared its transaction with the duplicate L1, so it must be
    // gone too.
    EXPECT_EQ(count(), 3);
    // A step's own commit sends its statements: it meets its own failure.
    {
        Transaction outer;
        bool met = false;
        try {
            Transaction step;
            ExecLater(QStringLiteral("INSERT INTO LoanMast (LoanID, CustID) VALUES (?, ?)"), {QStringLiteral("L1"), QStringLiteral("C1")});
            // The inner commit makes nothing permanent, but it does send what is waiting. Without
            // that the duplicate key would surface only at the outer commit or in a later,
            // unrelated statement, and the step could not react to it.
            step.commit();
        } catch (const DbError&) {
            met = true;
        }
        EXPECT_TRUE(met);
        // Catching the step's error does not rescue the transaction: the outer commit still has to
        // refuse.
        EXPECT_THROW(outer.commit(), DbError);
    }
    EXPECT_EQ(count(), 3);
}

TEST_F(CoreDb, AQueryReadAloneTogetherRunsEveryTime)
{
    Exec(QStringLiteral("INSERT INTO LoanMast (LoanID, CustID) VALUES ('L1', 'C1')"));
    const QPair<QString, QVariantList> one{QStringLiteral("SELECT COUNT(*) AS N FROM LoanMast WHERE LoanID = ?"), {QStringLiteral("L1")}};
    for (int round = 0; round < 2; ++round) {
        // Repeated runs of one query must not return an earlier result or fail on the statement
        // kept from the run before, first outside a transaction and then inside one.
        for (int again = 0; again < 3; ++again) EXPECT_EQ(OpenQueries({one}).at(0).integer(0, "N"), 1) << round << again;
        Transaction tx;
        for (int again = 0; again < 3; ++again) EXPECT_EQ(OpenQueries({one}).at(0).integer(0, "N"), 1) << round << again;
        tx.commit();
    }
}

TEST_F(CoreDb, QueriesReadTogetherSeeOneAnother)
{
    Exec(QStringLiteral("INSERT INTO LoanMast (LoanID, CustID) VALUES ('L1', 'C1')"));
    // The list mixes a write with reads that depend on it, and the results come back by position.
    // The value "C?" and the quoted '?' both hold the marker character: counting it as a bind
    // would shift the values of the statements that follow.
    const QVector<QPair<QString, QVariantList>> queries{
        {QStringLiteral("UPDATE LoanMast SET CustID = ? WHERE LoanID = ?"), {QStringLiteral("C?"), QStringLiteral("L1")}},
        // A marker inside a quoted text is a character, not a value.
        {QStringLiteral("SELECT CustID, '?' AS Mark FROM LoanMast WHERE LoanID = ? AND CustID <> '?'"), {QStringLiteral("L1")}},
        {QStringLiteral("SELECT COUNT(*) AS N FROM LoanMast WHERE CustID = ?"), {QStringLiteral("C?")}}};
    // Twice in one transaction, then in the next one, and after a run that failed: a
    // statement made on the server is used again only when its run went through.
    for (int round = 0; round < 4; ++round) {
        Transaction tx;
        // This text is first used in the round that fails, so any trace of it left on the client
        // describes a statement the server may never have kept. Round 3 then runs it again and
        // must get its row.
        const QPair<QString, QVariantList> firstMet{QStringLiteral("SELECT COUNT(*) AS N FROM LoanMast WHERE LoanID = ?"),
                                                    {QStringLiteral("L1")}};
        if (round == 2) {
            EXPECT_THROW(OpenQueries({queries.at(2), firstMet, {QStringLiteral("SELECT COUNT(*) FROM NoSuchTable WHERE X = ?"), {1}}}),
                         DbError);
            // The failed run has ended the transaction's usefulness, so it is rolled back and the
            // checks below are skipped for this round.
            tx.rollback();
            continue;
        }
        // The order differs from the failed round, so a kept statement has to be found by its text
        // and not by its place in the list.
        if (round == 3) EXPECT_EQ(OpenQueries({firstMet, queries.at(2)}).at(0).integer(0, "N"), 1);
        for (int again = 0; again < 2; ++again) {
            const QVector<Recordset> rs = OpenQueries(queries);
            ASSERT_EQ(rs.size(), 3);
            // The update returns no rows but still fills its place, so the second and third
            // results keep their positions.
            EXPECT_TRUE(rs.at(0).isEmpty());
            ASSERT_EQ(rs.at(1).rowCount(), 1);
            EXPECT_EQ(rs.at(1).text(0, "CustID"), QStringLiteral("C?"));
            EXPECT_EQ(rs.at(1).text(0, "Mark"), QStringLiteral("?"));
            EXPECT_EQ(rs.at(2).integer(0, "N"), 1);
        }
        tx.commit();
    }
}

// A joined run's statements are planned once on a server, and only they: a search run after
// one, whether it went through or failed, in a transaction or not, is planned for its values.
TEST_F(CoreDb, AJoinedRunsPlanSettingEndsWithTheRun)
{
    // The setting read below, plan_cache_mode, belongs to PostgreSQL.
    if (Db::kind() != DbKind::PostgreSQL) GTEST_SKIP() << "a server's plans";
    Exec(QStringLiteral("INSERT INTO LoanMast (LoanID, CustID) VALUES ('L1', 'C1')"));
    const QPair<QString, QVariantList> count{QStringLiteral("SELECT COUNT(*) AS N FROM LoanMast WHERE LoanID = ?"), {QStringLiteral("L1")}};
    const QPair<QString, QVariantList> failing{QStringLiteral("SELECT COUNT(*) FROM NoSuchTable WHERE X = ?"), {1}};
    // Asks the server itself for the setting in force, so a change left behind by a joined run
    // would show.
    const auto mode = [] { return QueryValue(QStringLiteral("SHOW plan_cache_mode")); };
    const QString before = mode();
    ASSERT_FALSE(before.isEmpty());
    for (const bool inTransaction : {false, true}) {
        for (const bool fails : {false, true}) {
            // The optional lets one loop body run with and without a transaction; it is filled
            // only in the second pass.
            std::optional<Transaction> tx;
            if (inTransaction) tx.emplace();
            if (fails) {
                EXPECT_THROW(OpenQueries({count, failing}), DbError);
                // The server refuses statements in a failed transaction, so the setting can be
                // read only after the roll-back.
                if (tx) tx->rollback();
            } else {
                const QVector<Recordset> rs = OpenQueries({count, count});
                EXPECT_EQ(rs.at(1).integer(0, "N"), 1);
                if (tx) {
                    // Checked before the commit as well: a setting that lasted until the end of
                    // the transaction would pass the check after it and still affect the searches
                    // made in between.
                    EXPECT_EQ(mode(), before) << "inside the transaction";
                    tx->commit();
                }
            }
            EXPECT_EQ(mode(), before) << inTransaction << fails;
        }
    }
}

// A SELECT read packed gives the rows, names and values (with their types) that it gives
// read plainly: on its first run, which finds its columns, and on the runs after.
TEST_F(CoreDb, ARowReadPackedIsTheRowReadPlainly)
{
    if (Db::kind() != DbKind::PostgreSQL) GTEST_SKIP() << "rows are packed on a server only";
    Exec(QStringLiteral("CREATE TABLE PackProbe (K INTEGER PRIMARY KEY, Amt DECIMAL(19,4), Big BIGINT, Word VARCHAR(60), "
                        "Day DATE, At TIMESTAMP, Flag SMALLINT, Blob BYTEA)"));
    // Made of characters that need care when a row travels as one text: quotes, a backslash, a
    // tab, a line end, braces and commas, and characters outside ASCII, the last of which takes
    // two UTF-16 units.
    const QString word = QString::fromUtf8("O'Neil \"q\" \\ tab\tline\n\xe4\xb8\xad \xf0\x9f\x98\x80 {a:1}, end");
    Exec(QStringLiteral("INSERT INTO PackProbe (K, Amt, Big, Word, Day, At, Flag, Blob) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
         {1, QStringLiteral("-123456789012345.6789"), qint64(1) << 40, word, QDate(2024, 2, 29),
          QDateTime(QDate(2024, 3, 2), QTime(10, 5, 6, 789)), 1, QByteArray("\x00\x01\xff", 3)});
    // A row of NULLs next to a row with an empty text and a zero amount: packed reading has to
    // keep these apart.
    Exec(QStringLiteral("INSERT INTO PackProbe (K) VALUES (2)"));
    Exec(QStringLiteral("INSERT INTO PackProbe (K, Amt, Word, At) VALUES (3, 0, '', ?)"), {QDateTime(QDate(2025, 1, 1), QTime(0, 0))});
    // The query also has computed columns, whose types cannot be looked up in the table's
    // definition. The amount bound above has 19 digits, more than a double can hold, so passing it
    // through a floating-point number would show.
    const QString select =
        QStringLiteral("SELECT K, Amt, Big, Word, Day, At, Flag, Blob, Amt * 2 AS Twice, Word || '!' AS Joined, "
                       "COUNT(*) OVER () AS Rows_ FROM PackProbe WHERE K >= ? ORDER BY K");
    const Recordset plain = OpenQuery(select, {1});
    ASSERT_EQ(plain.rowCount(), 3);
    // An assertion inside a lambda returns only from the lambda, so the loop below would go on to
    // its next run after a mismatch.
    const auto same = [&](const Recordset& rs, int run) {
        ASSERT_EQ(rs.columns(), plain.columns()) << run;
        ASSERT_EQ(rs.rowCount(), plain.rowCount()) << run;
        for (int r = 0; r < rs.rowCount(); ++r)
            for (int c = 0; c < rs.columnCount(); ++c) {
                SCOPED_TRACE(testing::Message() << "run " << run << " row " << r << " " << rs.columns().at(c).toStdString());
                // The type is compared on its own because two QVariants of different numeric types
                // can still compare equal.
                EXPECT_EQ(rs.value(r, c).metaType(), plain.value(r, c).metaType());
                EXPECT_EQ(rs.value(r, c).isNull(), plain.value(r, c).isNull());
                EXPECT_EQ(rs.value(r, c), plain.value(r, c));
            }
    };
    // The first run has to find out the columns and later ones may use what it found, so the same
    // comparison is made three times. The count in front makes the packed select part of a joined
    // run.
    for (int run = 0; run < 3; ++run) {
        Transaction tx;
        const QVector<Recordset> rs = OpenQueries({{QStringLiteral("SELECT COUNT(*) AS N FROM PackProbe WHERE K = ?"), {1}},
                                                   {ReadPacked(select), {1}}});
        same(rs.at(1), run);
        tx.commit();
    }
    // No rows: the columns all the same.
    const QVector<Recordset> none = OpenQueries({{QStringLiteral("SELECT COUNT(*) AS N FROM PackProbe WHERE K = ?"), {1}},
                                                 {ReadPacked(select), {9}}});
    EXPECT_EQ(none.at(1).rowCount(), 0);
}

TEST(PackedRows, ReadsFlatJsonObjectsAndRefusesTheRest)
{
    struct Case {
        const char* json;
        bool ok;
        QVector<std::optional<QString>> values;
    };
    const Case cases[] = {
        {R"({"a":1,"b":"x","c":null,"d":-1.50,"e":true})", true, {QStringLiteral("1"), QStringLiteral("x"), std::nullopt, QStringLiteral("-1.50"), QStringLiteral("true")}},
        {R"({})", true, {}},
        {R"({ "a" : "q\"\\\/\n\t\u0041\ud83d\ude00" , "b":"" })", true, {QString::fromUtf8("q\"\\/\n\tA\xf0\x9f\x98\x80"), QString()}},
        {R"({"a":"cut)", false, {}},
        {R"({"a":1,)", false, {}},
        {R"([1,2])", false, {}},
        {R"({"a":"\x"})", false, {}},
        {R"({"a":})", false, {}},
    };
    for (const Case& c : cases) {
        QVector<std::optional<QString>> v;
        EXPECT_EQ(dbdetail::jsonRowValues(QString::fromUtf8(c.json), &v), c.ok) << c.json;
        // The values are compared only for an accepted row; after a refusal nothing is expected of
        // what the list holds.
        if (c.ok) EXPECT_EQ(v, c.values) << c.json;
    }
}

// A server reached through a data source name is opened as one reached through its
// driver: a failed statement ends the transaction's work at once (no savepoint is kept
// before each statement to take it back alone). The driver manager reads the names' file
// once a process, so a second process of this test opens it.
TEST_F(CoreDb, AServerByDataSourceNameLeavesFailuresToTheProgram)
{
    if (Db::kind() == DbKind::SQLite) GTEST_SKIP() << "no data source name for an SQLite file";
    const QString conn = QStringLiteral("bydsn");
    // The test runs in two roles. Started normally it writes a names file and launches this same
    // program again with this variable set; the child takes this branch, does the real checks and
    // returns, so it does not launch another.
    if (qEnvironmentVariableIsSet("KESTREL_TEST_BY_DSN")) {
        QString error;
        ASSERT_TRUE(Db::open(conn, QStringLiteral("kestrel_test"), &error)) << error.toStdString();
        EXPECT_EQ(Db::kind(conn), DbKind::PostgreSQL);
        {
            Transaction tx(conn);
            // The error has to leave the transaction failed. A driver that wrapped each statement
            // in a savepoint would undo just this one, and the next query and the commit would
            // pass.
            EXPECT_THROW(OpenQuery(QStringLiteral("SELECT nosuch FROM LoanMast WHERE LoanID = ?"), {QStringLiteral("L1")}, conn),
                         DbError);
            // The server has given the transaction up: the next statement is refused too.
            EXPECT_THROW(OpenQuery(QStringLiteral("SELECT COUNT(*) FROM LoanMast WHERE LoanID = ?"), {QStringLiteral("L1")}, conn),
                         DbError);
            EXPECT_THROW(tx.commit(), DbError);
        }
        Db::close(conn);
        return;
    }
    QMap<QString, QString> keys;
    for (const QString& part : Db::dataSource().split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // Each part is cut at its first equals sign, so a value that contains one stays whole.
        // Names are put in upper case because the lookups below use that form.
        const int eq = part.indexOf(QLatin1Char('='));
        if (eq > 0) keys.insert(part.left(eq).trimmed().toUpper(), part.mid(eq + 1).trimmed());
    }
    QString driver = keys.value(QStringLiteral("DRIVER"));
    // The braces belong to the connection string's syntax and not to the driver's name, so the
    // names file gets the name without them.
    driver.remove(QLatin1Char('{')).remove(QLatin1Char('}'));
    QTemporaryDir dir;
    QFile ini(dir.filePath(QStringLiteral("odbc.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // All the values go in through one arg() call, so a percent sign followed by a digit in one of
    // them is not taken for a marker.
    ini.write(QStringLiteral("[kestrel_test]\nDriver = %1\nServername = %2\nPort = %3\nDatabase = %4\nUsername = %5\nPassword = %6\n")
                  .arg(driver, keys.value(QStringLiteral("SERVER")), keys.value(QStringLiteral("PORT")),
                       keys.value(QStringLiteral("DATABASE")), keys.value(QStringLiteral("UID")), keys.value(QStringLiteral("PWD")))
                  .toUtf8());
    // Closed before the child starts, so the text has left the buffer by the time the driver
    // manager reads the file.
    ini.close();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // ODBCINI tells unixODBC which file holds the data source names. It is set in the child's
    // environment only.
    env.insert(QStringLiteral("ODBCINI"), ini.fileName());
    env.insert(QStringLiteral("KESTREL_TEST_BY_DSN"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=CoreDb.AServerByDataSourceNameLeavesFailuresToTheProgram")});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString out = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    // The exit code alone is not enough: a filter that matched nothing, or a skipped test, also
    // ends with 0. The line with one passed test shows that the child really ran the checks.
    EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ] 1 test"))) << out.toStdString();
}

TEST(Recordset, FindsTheFirstColumnOfANameWhateverItsCase)
{
    // The first column whose name is the same without regard to case.
    const auto expected = [](const QStringList& cols, const QString& name) {
        for (int i = 0; i < cols.size(); ++i)
            if (cols.at(i).compare(name, Qt::CaseInsensitive) == 0) return i;
        return -1;
    };
    QStringList wide;
    for (int i = 0; i < 40; ++i) wide << QStringLiteral("Col%1").arg(i);
    // The same name stands at 5 and at 30 in different letter case. PayID must give 5 although 30
    // matches exactly, and the longer LastRowPayID must not be taken for it.
    wide[5] = QStringLiteral("payid");
    wide[30] = QStringLiteral("PayID");
    wide[31] = QStringLiteral("LastRowPayID");
    QStringList accented = wide;
    // The list holds a capital É and one of the names asked for has the small é, so ignoring case
    // only for ASCII letters would miss column 12.
    accented[12] = QString::fromUtf8("Jumlah\xc3\x89");
    const QStringList narrow{QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("B"), QStringLiteral("Name")};
    // Col40 lies just past the last of the 40 columns and the empty name belongs to none, so both
    // must give -1.
    const QStringList names{QStringLiteral("PayID"), QStringLiteral("PAYID"), QStringLiteral("col7"), QStringLiteral("COL39"),
                            QStringLiteral("Col40"), QStringLiteral(""), QStringLiteral("lastrowpayid"), QStringLiteral("b"),
                            QStringLiteral("name"), QString::fromUtf8("jumlah\xc3\xa9"), QString::fromUtf8("Jumlah\xc3\x89")};
    for (const QStringList& cols : {wide, accented, narrow}) {
        Recordset rs;
        rs.setColumns(cols);
        for (const QString& n : names) EXPECT_EQ(rs.indexOf(n), expected(cols, n)) << n.toStdString() << " of " << cols.size();
    }
}
