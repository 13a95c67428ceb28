// Every pair of money operations at once, on loans of one shared customer in one company:
// two workstation processes (started once, reused for every pair) are each told one
// operation at a time. No operation may fail, none may take a lock out of the order of
// core/db.h (checked strictly in the workers), and on PostgreSQL the server may count no
// deadlock for the database, since a retried deadlock is hidden from the clerk.
#include "pay_fixture.h"
#include "backoffice/cashbook.h"
#include "batchpay/batchpost.h"
#include "batchpay/quickpay.h"
#include "customers/custdelete.h"
#include "customers/custsave.h"
#include "payments/paymentdelete.h"
#include "returns/npl.h"
#include "servicing/calc/settlement.h"
#include "servicing/charges/chargedocs.h"
#include "servicing/charges/latecharges.h"
#include "servicing/collect/drawdown.h"
#include "servicing/collect/extend.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSet>
#include <QHash>
#include <QProcess>
#include <QThread>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

namespace {
const QString kCust = QStringLiteral("HQ0001");
const QString kPayDate = QStringLiteral("15-04-2024");
// These names are the words sent to a worker: runOperation() needs a branch for each, prepare()
// one where the operation needs something made ready, and the busy test's table an entry. With 19
// names the pair test runs 19 * 20 = 380 rounds.
const char* const kOperations[] = {"payment",        "payment-delete",  "settlement",     "settlement-delete", "batch-row",
                                   "bank-record",    "quick-payment",   "loan-save",      "loan-close",        "loan-reopen",
                                   "loan-delete",    "customer-save",   "customer-delete", "drawdown",         "extension",
                                   "charge-document", "late-charge-reversal", "npl-move", "cash-book"};

// A new twelve-month loan of 1,000.00 of the customer, as the loan screen fills it.
LoanSaveInput newLoan(const QString& custId)
{
    // The figures must agree with one another: 1,000.00 at 12% flat for twelve months owes
    // 1,120.00, which is eleven instalments of 93.33 (1,026.63) and a last one of 93.37.
    LoanSaveInput in;
    in.fields = LoanFields{{"CompCode", "HQ"},         {"CustID", custId},          {"TrxDate", "01-03-2024"},
                           {"LoanAmt", "1000"},        {"LoanAmt2", "1000"},        {"TopUpAmt", "0.00"},
                           {"InsRate", "12"},          {"LoanTerm", "12"},          {"LoanTerm2", "0"},
                           {"LoanTypeID", "MONTH"},    {"NextDueDate", "01-04-2024"}, {"FirstPayment", "93.33"},
                           {"InstallmentAmt", "93.33"}, {"LastPayment", "93.37"},   {"InstallmentAmt2", "93.33"},
                           {"LoanBal", "1120"},        {"DragLoan", "0"},           {"LoanType", "Unsecured"},
                           {"LoanPurpose", "FLAT"},    {"SalesmanID", "S1"},        {"SalesmanComm", "0"},
                           {"SpecialSch", "0"},        {"AgreementPrint", "0"},     {"LoanStatus", "ACTIVE"},
                           {"PayOutAmt", "0"},         {"Bank", "CASH"},            {"LateChargePerDay", "0"}};
    in.mode = QStringLiteral("New Loan");
    return in;
}

// An empty text means success to the callers, so a failure that brings no text of its own is given
// one.
QString failure(bool ok, const QString& error) { return ok ? QString() : (error.isEmpty() ? QStringLiteral("failed") : error); }

// One operation of a workstation, by name and arguments; "" when it saved, else what it showed.
QString runOperation(const QStringList& a)
{
    // value() gives an empty string past the end of the list, so operations with fewer arguments
    // need no check here.
    const QString op = a.value(0), x = a.value(1), y = a.value(2);
    if (op == "payment") {
        PaymentSaveInput in;
        in.mode = QStringLiteral("New Payment");
        in.fields = NewPaymentFieldsOf(x, kCust, kPayDate, QStringLiteral("1.00"));
        const auto o = SavePaymentRecord(in);
        return failure(o.ok, o.message);
    }
    if (op == "payment-delete") {
        const auto o = DeletePaymentRecord(x, QStringLiteral("Delete Payment"));
        return failure(o.ok, o.message);
    }
    if (op == "settlement") {
        // As the screen loads the loan, outside the save.
        const Recordset l = OpenQuery(QStringLiteral("SELECT LoanBal, NextDueDate FROM LoanMast WHERE LoanID = ?"), {x});
        SettlementPostInput in;
        in.LoanID = x;
        in.CustID = kCust;
        in.CompCode = QStringLiteral("HQ");
        in.PayDate = QDate(2024, 4, 15);
        // The whole balance is settled. It is read before the save starts, so it is only as fresh
        // as that query.
        in.LoanBal = in.settleAmount = l.money(0, "LoanBal");
        in.NextDueDate = l.date(0, "NextDueDate").value_or(QDate());
        const auto o = PostSettlement(in);
        return failure(o.ok, o.error);
    }
    if (op == "settlement-delete") {
        SettlementDeleteInput in;
        in.PayID = x;
        in.LoanID = y;
        in.CustID = kCust;
        const auto o = DeleteSettlement(in);
        return failure(o.ok, o.error);
    }
    if (op == "batch-row") {
        const auto o = PostBatchPayment({x, kPayDate, QStringLiteral("1.00"), true, QString(), QString(), QString(), QString()},
                                        QStringLiteral("Batch Payment"));
        return failure(o.posted, o.message);
    }
    if (op == "bank-record") {
        QVector<BatchPayOutcome> outcomes;
        // The key y goes into both the reference and the row's last field, so prepare() hands out
        // a new one each round. The outcome is read with value(0), which stays within bounds if
        // the list comes back empty.
        PostTickedRows({{x, kPayDate, QStringLiteral("1.00"), true, QString(), QString(), QStringLiteral("REF ") + y, y}},
                       QStringLiteral("Bank Payment"), outcomes);
        return failure(outcomes.value(0).posted, outcomes.value(0).message);
    }
    if (op == "quick-payment") {
        QuickPayInput in;
        in.loanId = x;
        in.payment = QStringLiteral("1.00");
        in.bank = QStringLiteral("CASH");
        in.caption = QStringLiteral("Payment Due");
        const auto o = PostQuickPayment(in);
        return failure(o.ok, o.message);
    }
    if (op == "loan-save") {
        const auto o = SaveLoan(newLoan(kCust));
        return failure(o.ok, o.error);
    }
    if (op == "loan-close") {
        const auto o = CloseLoanRecord(x, QStringLiteral("Close Loan"));
        return failure(o.ok, o.error);
    }
    if (op == "loan-reopen") {
        const auto o = ReopenLoanRecord(x, QStringLiteral("Open Loan"));
        return failure(o.ok, o.error);
    }
    if (op == "loan-delete") {
        const auto o = DeleteLoanRecord(x, 0, QStringLiteral("Delete Loan"), {QStringLiteral("HQ"), "1000", "0", "01-03-2024"});
        return failure(o.ok, o.error);
    }
    if (op == "customer-save") {
        CustomerSaveInput in;
        in.fields = {{"CustID", kCust},       {"CompCode", "HQ"},         {"CustName", "TAN AH KOW"}, {"CustStatus", "ACTIVE"},
                     {"TrxDate", "01-03-2024"}, {"CreditLimit", "0.00"}};
        in.mode = QStringLiteral("Edit Customer");
        const auto o = SaveCustomerRecord(in);
        return failure(o.ok, o.error);
    }
    if (op == "customer-delete") {
        const auto o = DeleteCustomerRecord(x, QStringLiteral("Delete Customer"));
        return failure(o.ok, o.error);
    }
    if (op == "drawdown") {
        DrawdownSaveInput in;
        in.LoanID = x;
        in.TrxDate = QDate(2024, 3, 5);
        in.DrawDownAmt = *Money::parse(QStringLiteral("1.00"));
        const auto o = SaveDrawdown(in);
        // Either text may explain why nothing was saved, so both are joined; if both are empty,
        // failure() puts its own word in.
        return failure(o.ok, o.error + o.refusal);
    }
    if (op == "extension") {
        // The schedule is read as an argument, so before ShiftSchedule() starts. Only the word
        // "back" turns the direction round; anything else shifts forward.
        const auto o = ShiftSchedule(x, QStringLiteral("MONTH"), ReadExtendSchedule(x), y == QLatin1String("back"));
        return failure(o.ok, o.error + o.refusal);
    }
    if (op == "charge-document") {
        ChargeDocument d;
        d.LoanID = x;
        d.PType = kChargeInvoice;
        d.TrxDate = QDate(2024, 3, 5);
        d.ChargeAmt = *Money::parse(QStringLiteral("2.00"));
        d.ChargeDesc = QStringLiteral("Legal fee");
        const auto o = SaveChargeDocument(d, false);
        return failure(o.ok, o.error);
    }
    if (op == "late-charge-reversal") {
        const auto o = SaveLateChargeReversal({{x, y == QLatin1String("reverse")}});
        // An ok that changed no charge, or more than one, counts as a failure too: the call names
        // one charge, so the operation would not have done the work the pair is meant to test. The
        // count in the text keeps it from being empty.
        return o.ok && o.changed == 1 ? QString() : failure(false, o.error + QStringLiteral(" (%1 changed)").arg(o.changed));
    }
    if (op == "npl-move") {
        const auto o = ReclassifyOverdueLoans(QStringLiteral("HQ"), QDate(2099, 12, 31), QStringLiteral("DALAM PROSES DAPAT BALIK"));
        return failure(o.error.isEmpty(), o.error);
    }
    if (op == "cash-book") {
        const auto o = SaveCashBookEntry({QString(), QStringLiteral("HQ"), QDateTime(QDate(2024, 4, 15), QTime(10, 0)),
                                          QStringLiteral("Cash In"), QStringLiteral("Fee"), QString(),
                                          *Money::parse(QStringLiteral("1.00")), QString()});
        return failure(o.ok, o.error);
    }
    // A name with no branch is answered as a failure, so a misspelt or newly added operation
    // cannot pass unnoticed.
    return QStringLiteral("no operation ") + op;
}

// A workstation: a process of this test program running LockPairsWorker.
class Workstation {
public:
    // The child is this same executable, filtered down to the worker test. The environment
    // variable both carries the data source and keeps that test from skipping itself, so it must
    // be set before start().
    explicit Workstation(const QString& dataSource)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KESTREL_LOCKPAIRS_WORKER"), dataSource);
        p_.setProcessEnvironment(env);
        p_.setProcessChannelMode(QProcess::SeparateChannels);
        p_.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=LockPairsWorker.RunsOperations")});
    }
    ~Workstation()
    {
        // Closing the channel ends the worker's input, so its read loop stops and it closes its
        // connection by itself; kill() is for a worker still busy after 30 seconds. After finish()
        // the wait returns false at once, and kill() then finds no process running.
        p_.closeWriteChannel();
        if (!p_.waitForFinished(30000)) p_.kill();
    }
    bool started() { return p_.waitForStarted(); }
    // The worker's server backend (0 on SQLite), told first.
    int backend()
    {
        // Takes the worker's first PAIR- line, so it must be called once, before anything is sent.
        // -1 means that another line or none came, which the test refuses by asking for a pid of 0
        // or more.
        const QString line = nextLine();
        return line.startsWith(QLatin1String("PAIR-PID ")) ? line.mid(9).toInt() : -1;
    }
    // Whether the answer has come (without waiting for it).
    bool answered()
    {
        // No event loop runs here, so a wait of zero is what lets QProcess take in bytes already
        // in the pipe. The line itself is left for answer() to read.
        p_.waitForReadyRead(0);
        return p_.canReadLine();
    }
    // Tabs part the arguments and a newline ends the operation, as the worker splits them, so no
    // argument may contain either.
    void send(const QStringList& operation) { p_.write((operation.join(QLatin1Char('\t')) + QLatin1Char('\n')).toUtf8()); }
    // The worker's answer to what it was sent: "" when saved.
    QString answer()
    {
        // Must be called once for each send(): an answer left unread would be taken for that of
        // the next round. When the worker has died or stays silent, the line is empty and its
        // error output is added to explain why.
        const QString line = nextLine();
        if (line.startsWith(QLatin1String("PAIR-OK"))) return QString();
        if (line.startsWith(QLatin1String("PAIR-FAILED "))) return line.mid(12);
        return QStringLiteral("no answer: ") + line + QString::fromUtf8(p_.readAllStandardError());
    }
    void finish()
    {
        p_.closeWriteChannel();
        p_.waitForFinished(30000);
    }
private:
    QString nextLine()
    {
        for (;;) {
            // The 60 seconds apply to each wait for more output, not to the answer as a whole. The
            // test framework prints to the same channel, so lines without the PAIR- mark are
            // passed over.
            while (!p_.canReadLine())
                if (!p_.waitForReadyRead(60000)) return QString();
            const QString line = QString::fromUtf8(p_.readLine()).trimmed();
            if (line.startsWith(QLatin1String("PAIR-"))) return line;
        }
    }
    QProcess p_;
};

// On a server, a third workstation holding the rows every operation of the company may need
// (the customer's row, the company's counters and its row) while both operations start: each
// goes as far as it can and waits, so that both hold what they took first when the rows
// are let go at once. Two operations that take their locks in opposite orders then meet
// in a deadlock every time, not by chance.
class Gate {
public:
    // A connection under its own name, so that the locks belong to a session apart from the
    // fixture's and from both workers'.
    explicit Gate(const QString& dataSource) { ok_ = Db::open(name_, dataSource); }
    ~Gate() { Db::close(name_); }
    void close()
    {
        // Ends whatever an earlier round may have left open, so each round starts with a new
        // transaction. The row locks taken below last until that transaction ends.
        RollbackTrans(name_);
        if (!ok_ || !BeginTrans(name_)) return;
        OpenQuery(QStringLiteral("SELECT 1 FROM CustMast WHERE CustID = ? FOR UPDATE"), {kCust}, name_);
        // Takes the row named HQ itself and those beginning with HQ#; in LIKE the # is an ordinary
        // character.
        OpenQuery(QStringLiteral("SELECT 1 FROM NumberMast WHERE CustID LIKE 'HQ#%' OR CustID = 'HQ' FOR UPDATE"), {}, name_);
        OpenQuery(QStringLiteral("SELECT 1 FROM CompMast WHERE CompCode = 'HQ' FOR UPDATE"), {}, name_);
    }
    // Let go once both workstations are done or waiting (or after a while).
    void openWhenWaiting(Workstation& a, int pidA, Workstation& b, int pidB)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 3000) {
            const bool doneA = a.answered(), doneB = b.answered();
            if (doneA && doneB) break;
            // pg_blocking_pids() lists the sessions a backend waits for, so a non-empty list means
            // it is stuck on a lock, whether the gate's or the other workstation's. Only the pid
            // comes from the activity view, and both workers live through the whole test, so a
            // view kept for the length of the transaction does no harm.
            const Recordset rs = OpenQuery(QStringLiteral("SELECT pid FROM pg_stat_activity WHERE pid IN (?, ?) "
                                                          "AND cardinality(pg_blocking_pids(pid)) > 0"),
                                           {pidA, pidB}, name_);
            QSet<int> waiting;
            for (int r = 0; r < rs.rowCount(); ++r) waiting.insert(int(rs.integer(r, "pid")));
            // A side that needs none of the held rows may finish at once while the other waits:
            // done and waiting count alike, or such a round would last the full three seconds.
            if ((doneA || waiting.contains(pidA)) && (doneB || waiting.contains(pidB))) break;
            QThread::msleep(2);
        }
        // Ending the transaction frees all the held rows in one step, which lets both sides go on
        // together.
        RollbackTrans(name_);
    }
private:
    const QString name_ = QStringLiteral("LockPairsGate");
    bool ok_ = false;
};

// Each side has its own loan for each operation that keeps one, so two operations meet on the rows
// of the customer and the company and not on the same loan, where one could rightly refuse what
// the other had just done.
class LockPairs : public PayTest {
protected:
    void SetUp() override
    {
        PayTest::SetUp();
        // A skip or fatal failure in the base set-up only returns from that function, so it has to
        // be asked for here before any loan is booked.
        if (IsSkipped() || HasFatalFailure()) return;
        // These loans serve every round. An operation comes up 20 times on each side: once with
        // each of the 18 others, and twice with itself. Payments of 1.00 thus take 20.00 from a
        // loan, and the drawdowns draw 20.00 on one of 100,000.
        for (int s = 0; s < 2; ++s) {
            LoanTerms drawn;
            drawn.payOut = drawn.amount;
            LoanTerms undrawn;
            undrawn.amount = QStringLiteral("100000");
            LoanTerms flexi;
            flexi.scheme = 1;
            for (const char* k : {"payment", "payment-delete", "loan-close", "loan-reopen", "charge-document", "late-charge-reversal"})
                loans_[s][k] = bookLoan(kCust);
            for (const char* k : {"batch-row", "bank-record", "quick-payment"}) loans_[s][k] = bookLoan(kCust, drawn);
            loans_[s]["drawdown"] = bookLoan(kCust, undrawn);
            loans_[s]["extension"] = bookLoan(kCust, flexi);
            const QString charge = QStringLiteral("BC%1").arg(s);
            Exec("INSERT INTO ChargeMast (ChargeID, LoanID, CustID, CompCode, PType, TrxDate, ChargeAmt, OrgAmt) "
                 "VALUES (?, ?, ?, 'HQ', 'Batch', '2024-03-20', 5, 0)",
                 {charge, loans_[s]["late-charge-reversal"], kCust});
        }
    }

    // What one side's operation works on this round, made ready beforehand (one workstation).
    QStringList prepare(const QString& op, int side)
    {
        // Runs in the test's own process and returns what runOperation() takes: the name, then its
        // arguments. It also undoes or renews what the last round used up, so that the operation
        // has real work to do each time.
        const QString loan = loans_[side].value(op);
        if (op == "payment" || op == "batch-row" || op == "quick-payment" || op == "drawdown" || op == "charge-document")
            return {op, loan};
        if (op == "payment-delete") {
            // A payment can be deleted only once, so each round records a new one on the same
            // loan.
            const PaymentSaveOutcome o = SavePaymentRecord(payment(kPayDate, "1.00", loan));
            EXPECT_TRUE(o.ok) << o.error.toStdString();
            return {op, o.payId};
        }
        if (op == "settlement") return {op, bookLoan(kCust)};
        if (op == "settlement-delete") {
            const QString l = bookLoan(kCust);
            // The settlement is posted here through the same code as a worker's, and its PayID is
            // then looked up because runOperation() returns only a text.
            const QStringList post{QStringLiteral("settlement"), l};
            EXPECT_EQ(runOperation(post), QString());
            return {op, value("SELECT PayID FROM PaymentMast WHERE LoanID = ? AND settlement = ?", {l, true}), l};
        }
        // The counter is shared by both sides, so the two never send the same key: K1, K2 and so
        // on.
        if (op == "bank-record") return {op, loan, QStringLiteral("K%1").arg(++keys_)};
        if (op == "loan-close" || op == "loan-reopen") {
            // The status is read from the database and not remembered, so the loan is put into the
            // state the operation needs whatever the last round left. It starts open, so the first
            // loan-reopen closes it here first.
            const bool closed = value("SELECT LoanStatus FROM LoanMast WHERE LoanID = ?", {loan}) == QLatin1String("CLOSED");
            if (op == "loan-close" && closed) EXPECT_TRUE(ReopenLoanRecord(loan, "Open Loan").ok);
            if (op == "loan-reopen" && !closed) EXPECT_TRUE(CloseLoanRecord(loan, "Close Loan").ok);
            return {op, loan};
        }
        if (op == "loan-delete") return {op, bookLoan(kCust)};
        if (op == "customer-delete") {
            // The number is padded to three digits, so the first customer is HQ9001 and the next
            // HQ9002. Each gets a loan, so that the deletion has more than the bare customer to
            // deal with.
            const QString c = QStringLiteral("HQ9%1").arg(++customers_, 3, 10, QLatin1Char('0'));
            addCustomer(qPrintable(c), "HQ");
            bookLoan(c);
            return {op, c};
        }
        if (op == "extension") {
            // The direction changes at each call, forward first, so a schedule goes out and back
            // and does not drift over the rounds. It is kept for each side because each has its
            // own loan.
            bool& forward = shifted_[side];
            forward = !forward;
            return {op, loan, forward ? QStringLiteral("forward") : QStringLiteral("back")};
        }
        if (op == "late-charge-reversal") {
            const QString charge = QStringLiteral("BC%1").arg(side);
            // The charge is booked at 5, so the first round finds it above zero and reverses it;
            // once it stands at zero, the next round restores it.
            const bool standing = money("SELECT ChargeAmt FROM ChargeMast WHERE ChargeID = ?", {charge}) > Money();
            return {op, charge, standing ? QStringLiteral("reverse") : QStringLiteral("restore")};
        }
        if (op == "npl-move") {
            // Puts all the customer's loans back into one group, so that a move made in an earlier
            // round does not leave this one with nothing to do.
            Exec("UPDATE LoanMast SET LoanGroupID = 'PINJAMAN SEMASA' WHERE CustID = ?", {kCust});
            return {op};
        }
        return {op};
    }

    // LoanID by side, then by operation name; operations that book afresh or need no loan have no
    // entry and read as empty.
    QHash<QString, QString> loans_[2];
    bool shifted_[2] = {false, false};
    int keys_ = 0, customers_ = 0;
};

qint64 serverDeadlocks()
{
    // Within a transaction the server may go on showing statistics it has already read, so they
    // are dropped before each reading. The count is cumulative and covers the whole database, so
    // only the difference between two readings means anything.
    QueryValue(QStringLiteral("SELECT pg_stat_clear_snapshot()"));
    return QueryValue(QStringLiteral("SELECT deadlocks FROM pg_stat_database WHERE datname = current_database()")).toLongLong();
}
}

TEST_F(LockPairs, EveryPairOfMoneyOperationsAtOnceNeitherFailsNorDeadlocks)
{
    const bool server = Db::kind() == DbKind::PostgreSQL;
    const qint64 deadlocksBefore = server ? serverDeadlocks() : 0;
    Workstation a(DataSourceName), b(DataSourceName);
    ASSERT_TRUE(a.started() && b.started());
    const int pidA = a.backend(), pidB = b.backend();
    ASSERT_TRUE(pidA >= 0 && pidB >= 0);
    std::optional<Gate> gate;
    // Declared after the workstations, so it is destroyed before them: if the test ends early, the
    // held rows are let go before the destructors wait for workers that may need them.
    if (server) gate.emplace(DataSourceName);
    const int n = int(std::size(kOperations));
    // Each pair twice, the sides swapped the second time.
    QStringList failures;
    int rounds = 0;
    for (int i = 0; i < n; ++i) {
        // Starting at i pairs each operation with itself too, and leaves the reversed order to the
        // second turn.
        for (int j = i; j < n; ++j) {
            for (int turn = 0; turn < 2; ++turn) {
                const QString first = QString::fromLatin1(turn ? kOperations[j] : kOperations[i]);
                const QString second = QString::fromLatin1(turn ? kOperations[i] : kOperations[j]);
                // Both sides are made ready before the gate closes. prepare() writes over this
                // process's own connection, and could otherwise wait for rows that only this same
                // thread can let go.
                const QStringList opA = prepare(first, 0), opB = prepare(second, 1);
                if (gate) gate->close();
                // Both are sent before either answer is read; waiting for the first answer here
                // would run the operations one after the other.
                a.send(opA);
                b.send(opB);
                if (gate) gate->openWhenWaiting(a, pidA, b, pidB);
                // Both answers are read even if the first is a failure, so that each worker is
                // ready for the next round.
                const QString whyA = a.answer(), whyB = b.answer();
                if (!whyA.isEmpty()) failures << first + QStringLiteral(" (with ") + second + QStringLiteral("): ") + whyA;
                if (!whyB.isEmpty()) failures << second + QStringLiteral(" (with ") + first + QStringLiteral("): ") + whyB;
                ++rounds;
            }
        }
    }
    // The workers must have ended before the count is read again, since a running backend may not
    // have reported its last deadlocks yet.
    a.finish();
    b.finish();
    EXPECT_EQ(rounds, n * (n + 1));
    EXPECT_EQ(failures, QStringList());
    if (server) {
        // A backend's counts reach the statistics by the time it has ended.
        qint64 deadlocks = serverDeadlocks();
        // Looks for up to one second (20 times 50 ms) and stops as soon as the count moves. A run
        // without deadlocks waits the full second, the price of not missing a late report.
        for (int t = 0; t < 20 && deadlocks == deadlocksBefore; ++t) {
            QThread::msleep(50);
            deadlocks = serverDeadlocks();
        }
        EXPECT_EQ(deadlocks - deadlocksBefore, 0) << "deadlocks the server detected (and the tries hid)";
    }
}

namespace {
// Every write to the table fails as a busy database does: a deadlock on a server, the file
// locked on SQLite.
void makeTableBusy(const QString& table, bool on)
{
    if (Db::kind() == DbKind::PostgreSQL) {
        if (on) {
            // 40P01 is the server's own code for a detected deadlock, so the error looks like a
            // real one by code as well as by text. The function stays behind when the trigger is
            // dropped, hence CREATE OR REPLACE.
            Exec(QStringLiteral("CREATE OR REPLACE FUNCTION kestrel_busy() RETURNS trigger AS $$ BEGIN "
                                "RAISE EXCEPTION 'deadlock detected' USING ERRCODE = '40P01'; END $$ LANGUAGE plpgsql"));
            // Fires for each row, so a statement that touches no row still succeeds; the table
            // must be one where the operation really writes a row.
            Exec(QStringLiteral("CREATE TRIGGER kestrel_busy BEFORE INSERT OR UPDATE OR DELETE ON %1 "
                                "FOR EACH ROW EXECUTE FUNCTION kestrel_busy()").arg(table));
        } else {
            Exec(QStringLiteral("DROP TRIGGER kestrel_busy ON %1").arg(table));
        }
        return;
    }
    // A SQLite trigger takes a single event, so there are three, such as kestrel_busy_INSERT.
    // Their names are unique in the whole database, so dropping one needs no table.
    for (const char* event : {"INSERT", "UPDATE", "DELETE"}) {
        const QString name = QStringLiteral("kestrel_busy_") + QString::fromLatin1(event);
        Exec(on ? QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 BEGIN SELECT RAISE(ABORT, 'database is locked'); END")
                      .arg(name, QString::fromLatin1(event), table)
                : QStringLiteral("DROP TRIGGER %1").arg(name));
    }
}
}

TEST_F(LockPairs, AnOperationBusyAtEveryTryShowsTheBusyMessageNeverTheDriversText)
{
    // For each operation, a table it has to write to. The check in the loop stops the test at an
    // operation without an entry, before a trigger is created on a table with no name.
    const QHash<QString, QString> table = {
        {"payment", "PaymentMast"},     {"payment-delete", "PaymentMast"}, {"settlement", "PaymentMast"},
        {"settlement-delete", "PaymentMast"}, {"batch-row", "PaymentMast"}, {"bank-record", "PaymentMast"},
        {"quick-payment", "PaymentMast"}, {"loan-save", "LoanMast"},       {"loan-close", "LoanMast"},
        {"loan-reopen", "LoanMast"},    {"loan-delete", "LoanMast"},       {"customer-save", "CustMast"},
        {"customer-delete", "CustMast"}, {"drawdown", "DrawDownMast"},     {"extension", "SchMast"},
        {"charge-document", "ChargeMast"}, {"late-charge-reversal", "ChargeMast"}, {"npl-move", "LoanMast"},
        {"cash-book", "CashBook"}};
    for (const char* name : kOperations) {
        const QString op = QString::fromLatin1(name);
        ASSERT_TRUE(table.contains(op)) << name;
        // Must come before the table is made busy, since the preparation often writes to that same
        // table.
        const QStringList run = prepare(op, 0);
        makeTableBusy(table.value(op), true);
        SetQuickBackOffForTesting(true);
        const QString shown = runOperation(run);
        SetQuickBackOffForTesting(false);
        makeTableBusy(table.value(op), false);
        EXPECT_TRUE(shown.contains(QStringLiteral(" is being saved at another workstation, please try again"))) << name << ": " << shown.toStdString();
        // These are words from the errors the triggers raise, so finding one means the database's
        // text has come through to the clerk, even beside the right message.
        EXPECT_FALSE(shown.contains(QStringLiteral("deadlock"), Qt::CaseInsensitive) ||
                     shown.contains(QStringLiteral("locked"), Qt::CaseInsensitive))
            << name << ": " << shown.toStdString();
    }
}

// A workstation of the test above; skipped unless started by it. Reads one operation a line.
TEST(LockPairsWorker, RunsOperations)
{
    const QString ds = qEnvironmentVariable("KESTREL_LOCKPAIRS_WORKER");
    if (ds.isEmpty()) GTEST_SKIP() << "started only by LockPairs";
    QString err;
    ASSERT_TRUE(Db::open(ConnName::Kestrel, ds, &err)) << err.toStdString();
    if (Db::kind() == DbKind::PostgreSQL) {
        // Waits past a short while go to the server's log; a deadlock is found sooner.
        try {
            // Both settings need a privileged user. If the first is refused the second is not
            // tried, and the worker goes on without them.
            Exec(QStringLiteral("SET log_lock_waits = on"));
            Exec(QStringLiteral("SET deadlock_timeout = '100ms'"));
        } catch (const DbError&) {
            // Not a superuser: the server's own settings stand.
        }
    }
    // Has to be the first marked line, as backend() reads it before any operation is sent. Output
    // to a pipe is held in a buffer, so without the flush the parent would wait for a line already
    // printed.
    printf("PAIR-PID %s\n", Db::kind() == DbKind::PostgreSQL ? qPrintable(QueryValue(QStringLiteral("SELECT pg_backend_pid()"))) : "0");
    fflush(stdout);
    // This test has no fixture, so the user, level and company of the session are set by hand
    // before the first operation.
    CurrentUserID = QStringLiteral("WS");
    CurrentUserLevel = 5;
    CurrentCompCode = QStringLiteral("HQ");
    Sys.AMLA = false;
    Sys.ORYYMMDD = false;
    SetLockOrderStrict(true);
    std::string line;
    // Ends when the parent closes its side of the channel.
    while (std::getline(std::cin, line)) {
        const QStringList op = QString::fromStdString(line).split(QLatin1Char('\t'));
        QString why;
        // An exception becomes an answer like any other failure, so the worker lives on and the
        // parent still gets one line for each operation.
        try {
            why = runOperation(op);
        } catch (const std::exception& e) {
            why = QStringLiteral("threw ") + ErrorText(e);
        }
        // Taken after every operation, failed or not. A break turns a successful save into a
        // failure, but does not replace the text of an operation that failed by itself.
        const QStringList breaks = TakeLockOrderBreaks();
        if (why.isEmpty() && !breaks.isEmpty()) why = QStringLiteral("lock order broken: ") + breaks.join(QStringLiteral("; "));
        // The parent reads one line for an answer, so a message of several lines would lose all
        // but its first.
        why.replace(QLatin1Char('\n'), QLatin1Char(' '));
        printf("%s\n", why.isEmpty() ? "PAIR-OK" : qPrintable(QStringLiteral("PAIR-FAILED ") + why));
        fflush(stdout);
    }
    Db::close(ConnName::Kestrel);
}
