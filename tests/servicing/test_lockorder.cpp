// Every save that changes a loan takes the loan's row before any other row: while another
// workstation holds the loan, the save waits for it holding no lock of another table, so
// that two workstations never each hold a row the other needs. On PostgreSQL, where locks are
// rows; SQLite holds the whole file from the start of each transaction.
#include "charges_fixture.h"
#include "customers/custdelete.h"
#include "loans/record/loanload.h"
#include "loans/record/loansave.h"
#include "returns/npl.h"
#include "servicing/charges/chargedocs.h"
#include "servicing/charges/latecharges.h"
#include "servicing/collect/cheques.h"
#include "servicing/collect/drawdown.h"
#include "servicing/collect/followup.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <functional>

namespace {
// Two processes play two workstations here. The test holds the loan's row on a second connection,
// named by this constant, and starts its own executable again to run one operation against the
// same database. It then asks PostgreSQL which backend waits on the holder and which tables that
// backend has locked, releases the row and checks that the operation went through. TearDown uses
// the same name to close the connection.
const QString kHolder = QStringLiteral("LockHolder");

ChargeDocument invoice()
{
    ChargeDocument d;
    d.LoanID = QStringLiteral("L1");
    d.PType = kChargeInvoice;
    d.TrxDate = D("05-03-2024");
    d.ChargeAmt = M("20");
    d.ChargeDesc = QStringLiteral("Legal fee");
    return d;
}

// The operations, by name; each gives "" when it saved, else what stopped it.
QString runOperation(const QString& name)
{
    // The lambdas are stored by name and only the one asked for is called. Words such as "refused"
    // or "missing" are added to the error because an operation can fail with an empty error text,
    // and an empty result would count as saved.
    const QHash<QString, std::function<QString()>> ops = {
        {"invoice-new", [] { const auto o = SaveChargeDocument(invoice(), false); return o.ok ? QString() : o.error + "refused"; }},
        {"invoice-edit",
         [] {
             // The stored invoice is loaded and only its amount changed, from the 20 inserted by
             // SetUp to 30, so the save runs as an edit of an existing row.
             ChargeDocument d = LoadChargeDocument(QStringLiteral("HQ#INV0009")).doc;
             d.ChargeAmt = M("30");
             const auto o = SaveChargeDocument(d, true);
             return o.ok ? QString() : o.error + "refused";
         }},
        {"invoice-delete", [] { const auto o = DeleteChargeDocument(QStringLiteral("HQ#INV0009")); return o.ok ? QString() : o.error + "missing"; }},
        {"late-charge-reversal", [] { return SaveLateChargeReversal({{QStringLiteral("B1"), true}}).error; }},
        {"drawdown",
         [] {
             DrawdownSaveInput in;
             in.LoanID = QStringLiteral("L1");
             in.TrxDate = D("05-03-2024");
             in.DrawDownAmt = M("100");
             const auto o = SaveDrawdown(in);
             return o.ok ? QString() : o.error + o.refusal;
         }},
        {"follow-up", [] { return SaveFollowUpRecord({QStringLiteral("L1"), QStringLiteral("CALL"), QStringLiteral("x"), D("20-03-2024")}).error; }},
        {"cheque-edit",
         [] {
             const auto o = UpdateCheque({QStringLiteral("L1"), QStringLiteral("Q1"), QStringLiteral("MBB"), D("01-04-2024"), M("50"), 0});
             return o.result == ChequeResult::Done ? QString() : o.error + "not done";
         }},
        {"customer-delete", [] { return DeleteCustomerRecord(QStringLiteral("C1"), QStringLiteral("Delete Customer")).error; }},
        {"npl-move", [] { return ReclassifyOverdueLoans(QStringLiteral("HQ"), D("31-12-2024"), QStringLiteral("DALAM PROSES DAPAT BALIK")).error; }},
        {"loan-close", [] { return CloseLoanRecord(QStringLiteral("L1"), QStringLiteral("Close Loan")).error; }},
        {"loan-delete", [] { return DeleteLoanRecord(QStringLiteral("L1"), 1, QStringLiteral("Delete Loan"), {}).error; }},
        {"loan-payments-delete",
         [] { return DeleteLoanPaymentRows(QStringLiteral("L1"), {QStringLiteral("L1-001")}) == 1 ? QString() : QStringLiteral("none deleted"); }},
    };
    const auto it = ops.constFind(name);
    // An unknown name gives a text, not "", so a mistyped parameter is reported as a failure
    // instead of passing as saved.
    return it == ops.constEnd() ? QStringLiteral("no operation ") + name : (*it)();
}

// Stores one loan, L1 of customer C1, with the rows the operations name: batch row B1, invoice
// HQ#INV0009, cheque Q1 and payment L1-001. An id changed here must be changed in runOperation
// too. The worker reads these rows over its own connection, so they have to be committed before it
// starts.
class LockOrder : public ChargesTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        ChargesTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        loan("L1", "C1", "HQ", 0, "900", "0", "0", D("31-03-2024"));
        Exec(QStringLiteral("UPDATE LoanMast SET LoanGroupID = 'PINJAMAN SEMASA', TotPay = 0, PayOutAmt = 0 WHERE LoanID = 'L1'"));
        sch("L1", 1, D("31-03-2024"), "250", "50", "0", "0");
        batchRow({"B1", "L1", D("01-03-2024"), D("29-02-2024"), "5"});
        Exec(QStringLiteral("INSERT INTO ChargeMast (ChargeID, LoanID, CustID, CompCode, PType, TrxDate, ChargeAmt) "
                            "VALUES ('HQ#INV0009', 'L1', 'C1', 'HQ', 'Invoice', '2024-03-05', 20)"));
        Exec(QStringLiteral("INSERT INTO ChqMast (LoanID, ChqNo, ChqStatus, PayID, ChqAmt) VALUES ('L1', 'Q1', 'NEW', '', 50)"));
        Exec(QStringLiteral("INSERT INTO PaymentMast (PayID, LoanID, CustID, PayAmt) VALUES ('L1-001', 'L1', 'C1', 10)"));
    }
    void TearDown() override
    {
        // The test never closes this connection itself, and an assertion may end it while the row
        // is still locked. Rolling back before the base TearDown keeps any cleanup of LoanMast
        // from waiting on that lock. On SQLite the connection was not opened, so the block is
        // passed over.
        if (Db::isOpen(kHolder)) {
            RollbackTrans(kHolder);
            Db::close(kHolder);
        }
        ChargesTest::TearDown();
    }
};
}

TEST_P(LockOrder, TheLoanRowIsTakenBeforeAnyOther)
{
    if (Db::kind() != DbKind::PostgreSQL) GTEST_SKIP() << "row locks: SQLite holds the whole file from the transaction's start";
    // Another workstation holds the loan.
    QString err;
    ASSERT_TRUE(Db::open(kHolder, DataSourceName, &err)) << err.toStdString();
    ASSERT_TRUE(BeginTrans(kHolder, &err)) << err.toStdString();
    // The lock lasts until the transaction ends, so it stays in force while the worker runs. FOR
    // UPDATE blocks updates, deletes and other locking reads of the row, but not plain SELECTs, so
    // an operation may still read the loan before it waits.
    OpenQuery(QStringLiteral("SELECT 1 FROM LoanMast WHERE LoanID = 'L1' FOR UPDATE"), {}, kHolder);
    // The server process number of the holder's connection, matched below against the processes
    // that block others.
    const QString holder = QueryValue(QStringLiteral("SELECT pg_backend_pid()"), {}, kHolder);

    QProcess worker;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KESTREL_LOCKORDER_WORKER", DataSourceName);
    env.insert("KESTREL_LOCKORDER_OPERATION", QString::fromLatin1(GetParam()));
    worker.setProcessEnvironment(env);
    // A separate process is needed because a save waiting for the row blocks its thread, and this
    // thread must stay free to look at the locks and then release the row. The filter keeps the
    // child from running the other tests.
    worker.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=LockOrderWorker.RunsOneOperation"});
    ASSERT_TRUE(worker.waitForStarted());

    // The workstation's backend waiting on the holder.
    QString waiting;
    QElapsedTimer t;
    t.start();
    // Polls for up to 60 seconds. The query runs on the default connection, since the holder's
    // only has to keep its transaction open.
    while (waiting.isEmpty() && t.elapsed() < 60000) {
        waiting = QueryValue(QStringLiteral("SELECT pid FROM pg_stat_activity WHERE datname = current_database() "
                                            "AND ? = ANY(pg_blocking_pids(pid))"),
                             {holder.toInt()});
        // Waiting up to 20 ms for the worker also spaces out the queries. If it ends without ever
        // being seen to wait, the pid stays empty and the assertion below fails with its output.
        if (waiting.isEmpty() && worker.waitForFinished(20)) break; // done without waiting
    }
    ASSERT_FALSE(waiting.isEmpty()) << "the operation did not wait for the loan's row: "
                                    << worker.readAllStandardOutput().toStdString();
    // What it holds meanwhile: locks of tables beyond reading, the loan's own only.
    const Recordset held = OpenQuery(QStringLiteral("SELECT DISTINCT c.relname FROM pg_locks l JOIN pg_class c ON c.oid = l.relation "
                                                    "WHERE l.pid = ? AND l.granted AND c.relkind = 'r' AND l.mode <> 'AccessShareLock' "
                                                    "ORDER BY c.relname"),
                                     {waiting.toInt()});
    // AccessShareLock is left out because plain SELECTs take it. An operation that had already
    // written to ChargeMast would still hold a stronger lock there, so the list would be
    // chargemast, loanmast, and chargemast would remain after the next step.
    QStringList tables;
    for (int i = 0; i < held.rowCount(); ++i) tables << held.text(i, 0);
    // PostgreSQL folds unquoted names to lower case, hence "loanmast".
    tables.removeAll(QStringLiteral("loanmast"));
    EXPECT_EQ(tables, QStringList()) << GetParam();

    // Has to come before the wait for the worker, which cannot go on until the row is free.
    RollbackTrans(kHolder);
    ASSERT_TRUE(worker.waitForFinished(60000));
    const QString out = QString::fromUtf8(worker.readAllStandardOutput());
    EXPECT_EQ(worker.exitCode(), 0) << out.toStdString();
    // The exit code is not enough: the worker prints LOCKORDER-FAILED without failing its own
    // test, and a skipped test also exits with 0.
    EXPECT_TRUE(out.contains("LOCKORDER-SAVED")) << GetParam() << "\n" << out.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Saves, LockOrder,
                         ::testing::Values("invoice-new", "invoice-edit", "invoice-delete", "late-charge-reversal", "drawdown",
                                           "follow-up", "cheque-edit", "customer-delete", "npl-move", "loan-close", "loan-delete",
                                           "loan-payments-delete"),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "invoice-new" becomes "invoice_new". GetParam still gives
                             // the form with hyphens that runOperation looks up.
                             std::string n = info.param;
                             for (char& c : n)
                                 if (c == '-') c = '_';
                             return n;
                         });

// The workstation of the test above; skipped unless started by it.
TEST(LockOrderWorker, RunsOneOperation)
{
    // Set only in the child's environment, so an ordinary run of the whole suite skips this test.
    const QString ds = qEnvironmentVariable("KESTREL_LOCKORDER_WORKER");
    if (ds.isEmpty()) GTEST_SKIP() << "started only by LockOrder.TheLoanRowIsTakenBeforeAnyOther";
    QString err;
    ASSERT_TRUE(Db::open(ConnName::Kestrel, ds, &err)) << err.toStdString();
    // These globals belong to the process, so the values set in the parent do not reach the
    // worker.
    CurrentUserID = QStringLiteral("WS");
    CurrentUserLevel = 5;
    CurrentCompCode = QStringLiteral("HQ");
    const QString why = runOperation(qEnvironmentVariable("KESTREL_LOCKORDER_OPERATION"));
    printf("%s\n", why.isEmpty() ? "LOCKORDER-SAVED" : qPrintable(QStringLiteral("LOCKORDER-FAILED ") + why));
    fflush(stdout);
    Db::close(ConnName::Kestrel);
}
