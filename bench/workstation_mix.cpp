// Eight workstations on one loan: four post payments, four post each payment and delete it
// again, every one its own process on its own connection, as the counter clerks of one branch
// do; with the round trips to the database a payment and a deletion take (counted by core). Run on an SQLite file and, when KESTREL_BENCH_SOURCE names one, on that server database;
// prints each engine's failures (saves that reached the clerk as an error) and time, and the
// server's time beside SQLite's; then the same workstations one at a time, so that the time
// the workstations spent waiting on one another shows apart from the work itself.
// KESTREL_BENCH_EACH sets the payments of each workstation (25 by default). The program runs
// itself as each workstation (--workstation).
#include "bench_source.h"
#include "core/catalog.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/settings.h"
#include "core/upgrade.h"
#include "loans/record/loansave.h"
#include "payments/paymentdelete.h"
#include "payments/paymentrebuild.h"
#include "payments/paymentsave.h"
#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;
double seconds(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

PaymentFields paymentOf(const QString& loanId, const QString& custId)
{
    return PaymentFields{{"LoanID", loanId},          {"CustID", custId},            {"SchID", "1"},
                         {"PayDate", "15-04-2024"},   {"CollectInfoID", "CASH"},     {"TopUpAmt", "0.00"},
                         {"PayAmt", "1.00"},          {"IntAmt", "0"},               {"ChargeAmt", "0"},
                         {"DiscAmt", "0"},            {"Bank", "CASH"},              {"ChqNo", ""},
                         {"SalesmanID", "NIL"},       {"SalesmanComm", "0"},         {"LastDueDate", "01-04-2024"},
                         {"NextDueDate", "01-05-2024"}, {"PaymentStatus", "ACTIVE"}, {"PayableAmt", "0"},
                         {"IntChargeAmt", "0"},       {"DragInt", "0"},              {"Memo1", ""},
                         {"Memo2", ""},               {"Memo3", ""},                 {"Memo5", "0"},
                         {"OldLoanBal", "0"},         {"NewLoanBal", "0"},           {"CollectorAmt", "0"},
                         {"WithdrawDate", ""},        {"BankOpenBal", "0"},          {"WithdrawAmt", "0"},
                         {"RepaymentAmt", "0"},       {"BankinReturn", "0"},         {"BankCloseBal", "0"},
                         {"TopTerm", "0"},            {"TopAmt", "0.00"},            {"InstalAmt", "1.00"},
                         {"PayExtra", "0"},           {"ReceiptNo", ""},             {"LampiranStatus", "PINJAMAN SEMASA"}};
}

// One workstation: waits for "go" on its input, then saves (and deletes) its payments.
// Prints "FAILED <message>" for each save or deletion that failed, then
// "DONE <saved> <deleted> <failed> <seconds>".
int workstation(const QString& source, const QString& loanId, int each, bool deleteEach)
{
    QString err;
    if (!Db::open(ConnName::Kestrel, source, &err) || !LoadSettings(&err)) {
        fprintf(stderr, "%s\n", qPrintable(err));
        return 1;
    }
    CurrentUserID = QStringLiteral("WS%1").arg(QCoreApplication::applicationPid());
    CurrentUserLevel = 5;
    CurrentCompCode = QueryValue(QStringLiteral("SELECT CompCode FROM LoanMast WHERE LoanID = ?"), {loanId});
    const QString custId = QueryValue(QStringLiteral("SELECT CustID FROM LoanMast WHERE LoanID = ?"), {loanId});
    printf("READY\n");
    fflush(stdout);
    char line[16];
    if (!fgets(line, sizeof line, stdin)) return 1;
    int saved = 0, deleted = 0, failed = 0;
    qint64 saveTrips = 0, deleteTrips = 0;
    const auto t0 = Clock::now();
    for (int i = 0; i < each; ++i) {
        PaymentSaveInput in;
        in.mode = QStringLiteral("New Payment");
        in.fields = paymentOf(loanId, custId);
        const qint64 before = RoundTrips();
        const PaymentSaveOutcome o = SavePaymentRecord(in);
        saveTrips += RoundTrips() - before;
        if (!o.ok) {
            ++failed;
            printf("FAILED %s\n", qPrintable(QString(o.error).replace(QLatin1Char('\n'), QLatin1Char(' '))));
            continue;
        }
        ++saved;
        if (!deleteEach) continue;
        const qint64 beforeDelete = RoundTrips();
        const PaymentDeleteOutcome d = DeletePaymentRecord(o.payId, QStringLiteral("Delete Payment"));
        deleteTrips += RoundTrips() - beforeDelete;
        if (!d.ok) {
            ++failed;
            printf("FAILED %s\n", qPrintable(QString(d.error).replace(QLatin1Char('\n'), QLatin1Char(' '))));
            continue;
        }
        ++deleted;
    }
    printf("DONE %d %d %d %.3f %lld %lld\n", saved, deleted, failed, seconds(t0), (long long)saveTrips, (long long)deleteTrips);
    fflush(stdout);
    return 0;
}

struct MixResult {
    int saved = 0, deleted = 0, failed = 0;
    qint64 saveTrips = 0, deleteTrips = 0; // round trips of the saves and deletions, tries included
    double wall = 0;        // from "go" to the last workstation's end
    double slowest = 0;     // the longest workstation's own time
    QStringList failures;   // the first few messages
    bool consistent = false;
    QString check;
};

// Makes the business database on the open connection and books one twelve-month loan.
QString prepare()
{
    CreateBaseTables(Store::Business, ConnName::Kestrel);
    QString err;
    if (!RunUpgradeSteps({}, &err)) qFatal("upgrade steps: %s", qPrintable(err));
    LoadSettings();
    Sys.AMLA = false;
    CurrentUserID = QStringLiteral("BENCH");
    CurrentUserLevel = 5;
    Exec(QStringLiteral("INSERT INTO CompMast (CompCode, CompDesc, AMLA, AMLACheckIC, YarelReceiptNo) VALUES ('HQ', 'Branch', '0', '0', '0')"));
    Exec(QStringLiteral("INSERT INTO LoanTypeMast (LoanTypeID) VALUES ('MONTH')"));
    Exec(QStringLiteral("INSERT INTO SalesmanMast (SalesmanID, SalesmanName, TotAccComm, TotPayComm) VALUES ('S1', 'B', 0, 0)"));
    Exec(QStringLiteral("INSERT INTO CustMast (CustID, CompCode, CustName, CustStatus, CreditLimit, TotLoan, TotLoanBal, TotTopUpAmt) "
                        "VALUES ('HQ0001', 'HQ', 'BENCH', 'ACTIVE', 0, 0, 0, 0)"));
    LoanSaveInput in;
    in.fields = LoanFields{{"CompCode", "HQ"},          {"CustID", "HQ0001"},         {"TrxDate", "01-03-2024"},
                           {"LoanAmt", "1000"},         {"LoanAmt2", "1000"},         {"TopUpAmt", "0.00"},
                           {"InsRate", "12"},           {"LoanTerm", "12"},           {"LoanTerm2", "0"},
                           {"LoanTypeID", "MONTH"},     {"NextDueDate", "01-04-2024"}, {"FirstPayment", "93.33"},
                           {"InstallmentAmt", "93.33"}, {"LastPayment", "93.37"},     {"InstallmentAmt2", "93.33"},
                           {"LoanBal", "1120"},         {"DragLoan", "0"},            {"LoanType", "Unsecured"},
                           {"LoanPurpose", "FLAT"},     {"SalesmanID", "S1"},         {"SalesmanComm", "0"},
                           {"SpecialSch", "0"},         {"AgreementPrint", "0"},      {"LoanStatus", "ACTIVE"},
                           {"PayOutAmt", "0"},          {"Bank", "CASH"},             {"LateChargePerDay", "0"}};
    in.mode = QStringLiteral("New Loan");
    const LoanSaveOutcome o = SaveLoan(in);
    if (!o.ok) qFatal("loan not booked: %s", qPrintable(o.error));
    Transaction tx;
    RebuildPaymentLoan(o.loanId);
    RebuildPaymentCustomer(QStringLiteral("HQ0001"));
    tx.commit();
    return o.loanId;
}

// The eight workstations at once, or (oneAtATime) each after the one before has finished:
// the same work without any waiting on one another.
MixResult runMix(const QString& program, const QString& source, const QString& loanId, int each, bool oneAtATime)
{
    MixResult r;
    std::vector<std::unique_ptr<QProcess>> procs;
    for (int i = 0; i < 8; ++i) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList args{QStringLiteral("--workstation"), source, loanId, QString::number(each)};
        if (i >= 4) args << QStringLiteral("--delete");
        p->start(program, args);
        procs.push_back(std::move(p));
    }
    // Every workstation signed in before the clock starts.
    for (auto& p : procs) {
        while (!p->canReadLine())
            if (!p->waitForReadyRead(60000)) qFatal("a workstation did not start");
        if (p->readLine().trimmed() != "READY") qFatal("a workstation failed to sign in");
    }
    auto finish = [](QProcess& p) {
        if (p.state() != QProcess::NotRunning && !p.waitForFinished(600000)) qFatal("a workstation did not finish");
        if (p.exitCode() != 0) qFatal("a workstation stopped with %d", p.exitCode());
    };
    const auto t0 = Clock::now();
    for (auto& p : procs) {
        p->write("go\n");
        p->waitForBytesWritten(10000);
        if (oneAtATime) finish(*p);
    }
    for (auto& p : procs) finish(*p);
    r.wall = seconds(t0);
    for (auto& p : procs) {
        const QStringList lines = QString::fromUtf8(p->readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString& l : lines) {
            if (l.startsWith(QLatin1String("FAILED ")) && r.failures.size() < 5) r.failures << l.mid(7);
            if (!l.startsWith(QLatin1String("DONE "))) continue;
            const QStringList f = l.split(QLatin1Char(' '));
            r.saved += f.value(1).toInt();
            r.deleted += f.value(2).toInt();
            r.failed += f.value(3).toInt();
            r.slowest = std::max(r.slowest, f.value(4).toDouble());
            r.saveTrips += f.value(5).toLongLong();
            r.deleteTrips += f.value(6).toLongLong();
        }
    }
    // What was committed adds up: the kept payments and the loan's total paid.
    const int kept = QueryValue(QStringLiteral("SELECT COUNT(*) FROM PaymentMast WHERE LoanID = ?"), {loanId}).toInt();
    const Money totPay = Money::fromText(QueryValue(QStringLiteral("SELECT TotPay FROM LoanMast WHERE LoanID = ?"), {loanId}))
                             .value_or(Money());
    r.consistent = kept == r.saved - r.deleted && totPay == Money::fromText(QStringLiteral("1")).value_or(Money()) * kept;
    r.check = QStringLiteral("%1 payments kept, TotPay %2").arg(kept).arg(totPay.toDisplay());
    return r;
}

void report(const char* engine, const MixResult& r, const MixResult& alone, int each)
{
    printf("%s: %d saved, %d deleted, %d failures of %d operations; %.2f s (slowest workstation %.2f s); %s%s\n", engine,
           r.saved, r.deleted, r.failed, 8 * each + 4 * each, r.wall, r.slowest, qPrintable(r.check),
           r.consistent ? "" : " (NOT CONSISTENT)");
    for (const QString& f : r.failures) printf("  failure: %s\n", qPrintable(f));
    // Each workstation's saves and deletions, the tries after a busy database included.
    auto trips = [&](const char* how, const MixResult& m) {
        printf("%s round trips %s: %.1f a payment, %.1f a deletion, %.1f an operation (goal for a payment: at most 8)\n",
               engine, how, double(m.saveTrips) / (8 * each), double(m.deleteTrips) / (4 * each),
               double(m.saveTrips + m.deleteTrips) / (12 * each));
    };
    trips("at once", r);
    trips("one at a time", alone);
    printf("%s, the same workstations one at a time: %.2f s, %d failures (at once / one at a time: %.2f)\n", engine, alone.wall,
           alone.failed, r.wall / alone.wall);
}
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("--workstation"))
        return workstation(args.value(2), args.value(3), args.value(4).toInt(), args.value(5) == QLatin1String("--delete"));

    const int each = qEnvironmentVariableIsSet("KESTREL_BENCH_EACH") ? qEnvironmentVariableIntValue("KESTREL_BENCH_EACH") : 25;
    QStringList tables;
    for (const TableDef* t : Catalog::instance().tables(Store::Business)) tables << t->name;
    printf("8 workstations on one loan: 4 post %d payments each, 4 post and delete %d each\n", each, each);

    QTemporaryDir dir;
    MixResult lite[2];
    for (int alone = 0; alone < 2; ++alone) {
        const QString sqlite = dir.filePath(QStringLiteral("mix%1.db").arg(alone));
        QString err;
        if (!Db::open(ConnName::Kestrel, sqlite, &err)) qFatal("cannot open %s: %s", qPrintable(sqlite), qPrintable(err));
        lite[alone] = runMix(app.applicationFilePath(), sqlite, prepare(), each, alone == 1);
        Db::close(ConnName::Kestrel);
    }
    report("SQLite", lite[0], lite[1], each);

    const QString server = qEnvironmentVariable("KESTREL_BENCH_SOURCE");
    if (server.isEmpty()) {
        printf("no KESTREL_BENCH_SOURCE: the server run is left out\n");
        return 0;
    }
    MixResult pg[2];
    for (int alone = 0; alone < 2; ++alone) {
        OpenBenchDatabase(dir.path(), tables);
        pg[alone] = runMix(app.applicationFilePath(), server, prepare(), each, alone == 1);
    }
    report("server", pg[0], pg[1], each);
    printf("server / SQLite time: %.2f at once, %.2f one at a time (goal: 0 failures, at most 2)\n", pg[0].wall / lite[0].wall,
           pg[1].wall / lite[1].wall);
    return 0;
}
