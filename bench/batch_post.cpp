// Posting a day's collections: 10,000 ticked reader rows over 2,000 loans through the batch
// posting, against the same payments posted one by one straight through the payment writer
// (the floor: the batch does that work and a little reading around it), on SQLite or
// KESTREL_BENCH_SOURCE. KESTREL_BENCH_LOANS sets the loans per side (2,000 by default);
// each loan has five due rows. Prints rows per second of each and the ratio of their times,
// wall and processor (the latter steadier on a shared machine, but blind to waits on the disk
// and to a server's work).
#include "batchpay/batchpost.h"
#include "batchpay/paymentreader.h"
#include "bench_source.h"
#include "core/catalog.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/settings.h"
#include "core/upgrade.h"
#include "loans/record/loansave.h"
#include "payments/paymentrebuild.h"
#include "payments/paymentsave.h"
#include <QCoreApplication>
#include <QTemporaryDir>
#include <chrono>
#include <ctime>
#include <cstdio>

namespace {
// Measures what the batch posting costs over bare payment writes. The run books loans of the same
// terms for two companies, HQ and BR, and reads each one's due rows into a list. HQ's list goes
// through the batch posting and BR's through the payment writer, so both sides post equal payments
// on separate loans. Both lists are read before the first post. The two posting lambdas add to
// totals in main, from which the report is worked out.
QString book(const QString& custId, const QString& comp)
{
    LoanSaveInput in;
    // The amounts agree with one another: 1000 plus 12 percent for 12 months is 1120, the LoanBal,
    // and eleven instalments of 93.33 (1026.63) plus the last of 93.37 make 1120.00. Change one
    // and the others must follow.
    in.fields = LoanFields{{"CompCode", comp},          {"CustID", custId},           {"TrxDate", "01-01-2024"},
                           {"LoanAmt", "1000"},         {"LoanAmt2", "1000"},         {"TopUpAmt", "0"},
                           {"InsRate", "12"},           {"LoanTerm", "12"},           {"LoanTerm2", "0"},
                           {"LoanTypeID", "MONTH"},     {"NextDueDate", "01-02-2024"}, {"FirstPayment", "93.33"},
                           {"InstallmentAmt", "93.33"}, {"LastPayment", "93.37"},     {"InstallmentAmt2", "93.33"},
                           {"LoanBal", "1120"},         {"DragLoan", "0"},            {"LoanType", "Unsecured"},
                           {"LoanPurpose", "FLAT"},     {"SalesmanID", "S1"},         {"SalesmanComm", "0"},
                           {"SpecialSch", "0"},         {"LoanStatus", "ACTIVE"},     {"PayOutAmt", "1000"},
                           {"Bank", "CASH"},       {"LateChargePerDay", "0"}};
    in.mode = QStringLiteral("New Loan");
    const LoanSaveOutcome o = SaveLoan(in);
    if (!o.ok) qFatal("loan not booked: %s", qPrintable(o.error));
    // The update needs the loan code the save returned, and the rebuilds of the loan and its
    // customer follow it so that they run on the changed row.
    Exec(QStringLiteral("UPDATE LoanMast SET LoanGroupID = 'PINJAMAN SEMASA', PayOutAmt = LoanAmt WHERE LoanID = ?"), {o.loanId});
    RebuildPaymentLoan(o.loanId);
    RebuildPaymentCustomer(custId);
    return o.loanId;
}
double seconds(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}
double cpuSeconds(std::clock_t c0) { return double(std::clock() - c0) / CLOCKS_PER_SEC; }
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QStringList tables;
    for (const TableDef* t : Catalog::instance().tables(Store::Business)) tables << t->name;
    OpenBenchDatabase(dir.path(), tables);
    CreateBaseTables(Store::Business, ConnName::Kestrel);
    QString err;
    if (!RunUpgradeSteps({}, &err)) qFatal("upgrade steps: %s", qPrintable(err));
    LoadSettings();
    // These are set after LoadSettings, so that a stored value cannot replace the ones fixed here.
    Sys.AMLA = false;
    Sys.PayToDate = true;
    Sys.CheckHoliday = false;
    CurrentUserID = QStringLiteral("BENCH");
    // Level 5 may book for every company, and the run books for both HQ and BR.
    CurrentUserLevel = 5;
    // Only an unset variable gives 2000; text that is no number reads as 0, and then no loan is
    // booked.
    const int loans = qEnvironmentVariableIsSet("KESTREL_BENCH_LOANS") ? qEnvironmentVariableIntValue("KESTREL_BENCH_LOANS") : 2000;
    Exec(QStringLiteral("INSERT INTO CompMast (CompCode, CompDesc, YarelReceiptNo) VALUES ('HQ', 'Batch', '0')"));
    Exec(QStringLiteral("INSERT INTO CompMast (CompCode, CompDesc, YarelReceiptNo) VALUES ('BR', 'Direct', '0')"));
    Exec(QStringLiteral("INSERT INTO LoanTypeMast (LoanTypeID) VALUES ('MONTH')"));
    Exec(QStringLiteral("INSERT INTO LoanGroupMast (LoanGroupID) VALUES ('PINJAMAN SEMASA')"));
    Exec(QStringLiteral("INSERT INTO SalesmanMast (SalesmanID, SalesmanName, TotAccComm, TotPayComm) VALUES ('S1', 'B', 0, 0)"));
    {
        // One transaction spans all the setup rows, which spares SQLite a commit to disk for each.
        // The customers go in first because the loans name them by the same code, company plus
        // five padded digits: 12 gives HQ00012 and BR00012.
        Transaction tx;
        for (int i = 0; i < loans; ++i)
            for (const char* comp : {"HQ", "BR"})
                Exec(QStringLiteral("INSERT INTO CustMast (CustID, CompCode, CustName, TotLoan, TotLoanBal, TotTopUpAmt) "
                                    "VALUES (?, ?, 'BENCH', 0, 0, 0)"),
                     {QStringLiteral("%1%2").arg(QString::fromLatin1(comp)).arg(i, 5, 10, QLatin1Char('0')), QString::fromLatin1(comp)});
        for (int i = 0; i < loans; ++i)
            for (const char* comp : {"HQ", "BR"})
                book(QStringLiteral("%1%2").arg(QString::fromLatin1(comp)).arg(i, 5, 10, QLatin1Char('0')), QString::fromLatin1(comp));
        tx.commit();
    }
    fprintf(stderr, "loans %s, schedule rows %s, running %s\n", qPrintable(QueryValue(QStringLiteral("SELECT COUNT(*) FROM LoanMast"))),
            qPrintable(QueryValue(QStringLiteral("SELECT COUNT(*) FROM SchMast"))),
            qPrintable(QueryValue(QStringLiteral("SELECT COUNT(*) FROM LoanMast WHERE LoanGroupID = 'PINJAMAN SEMASA' AND LoanBal > 0"))));
    const QDate until(2024, 6, 1);
    auto t0 = std::chrono::steady_clock::now();
    const QVector<BatchPayDueRow> due = LoadDueRows(QStringLiteral("HQ"), until, true);
    const double readSecs = seconds(t0);
    QVector<BatchPayPostRow> rows;
    for (const auto& d : due) rows.push_back({d.loanId, d.payDate, d.amount.toDisplay(), true, d.status, d.seqNo, QString()});
    const QVector<BatchPayDueRow> direct = LoadDueRows(QStringLiteral("BR"), until, true);

    // Both run in alternating blocks of 500 rows, each block's first turn swapping, so that
    // neither meets bigger tables or a warmer cache than the other.
    double batchSecs = 0, directSecs = 0, batchCpu = 0, directCpu = 0;
    int directOk = 0;
    BatchPaySummary s;
    QVector<BatchPayOutcome> out;
    // Posts the BR rows from "from" up to but not including "to", clipped to the list, so the last
    // block may be short. A refused payment does not stop the run, it only lowers directOk.
    auto postDirect = [&](qsizetype from, qsizetype to) {
        const auto t = std::chrono::steady_clock::now();
        const std::clock_t c = std::clock();
        for (qsizetype i = from; i < to && i < direct.size(); ++i) {
            const BatchPayDueRow& d = direct.at(i);
            PaymentSaveInput in;
            in.mode = QStringLiteral("New Payment");
            // CustID is the loan code without its last four characters, so this rests on a loan
            // code being the customer code plus exactly four more.
            in.fields = {{"LoanID", d.loanId}, {"CustID", d.loanId.left(d.loanId.size() - 4)}, {"SchID", QString::number(d.schId)},
                         {"PayDate", d.payDate}, {"CollectInfoID", "CASH"}, {"PayAmt", d.amount.toPlain()},
                         {"InstalAmt", d.amount.toPlain()}, {"Bank", "CASH"}, {"ChqNo", ""}, {"SalesmanID", "NIL"},
                         {"PaymentStatus", "ACTIVE"}, {"LastDueDate", d.dueDate}, {"NextDueDate", d.dueDate},
                         {"LampiranStatus", d.status}};
            directOk += SavePaymentRecord(in).ok ? 1 : 0;
        }
        directSecs += seconds(t);
        directCpu += cpuSeconds(c);
    };
    // Posts one block of HQ rows in a single call. The caller clips the end, because mid takes a
    // length; the copy it makes is inside the timed span, as building the input is on the other
    // side.
    auto postBatch = [&](qsizetype from, qsizetype to) {
        const auto t = std::chrono::steady_clock::now();
        const std::clock_t c = std::clock();
        const BatchPaySummary b = PostTickedRows(rows.mid(from, to - from), QStringLiteral("Payment Receipt"), out);
        batchSecs += seconds(t);
        batchCpu += cpuSeconds(c);
        s.posted += b.posted;
        s.failed += b.failed;
    };
    const qsizetype block = 500;
    // The loop runs to the longer list, so neither side loses rows. With 10,000 rows k goes from 0
    // to 19, and each side opens ten blocks.
    for (qsizetype from = 0, k = 0; from < std::max(rows.size(), direct.size()); from += block, ++k) {
        if (k % 2) {
            postDirect(from, from + block);
            postBatch(from, std::min(from + block, rows.size()));
        } else {
            postBatch(from, std::min(from + block, rows.size()));
            postDirect(from, from + block);
        }
    }


    printf("rows: batch %lld (posted %d, failed %d), one by one %lld (posted %d) over %d loans each\n",
           static_cast<long long>(rows.size()), s.posted, s.failed, static_cast<long long>(direct.size()), directOk, loans);
    printf("reading the due rows: %.2f s\n", readSecs);
    // The rates divide by rows handed over, not rows posted, so read them only once the counts
    // above show that nothing failed.
    printf("batch posting:      %8.1f rows/s (%.2f s)\n", rows.size() / batchSecs, batchSecs);
    printf("writer one by one:  %8.1f rows/s (%.2f s)\n", direct.size() / directSecs, directSecs);
    // Above 1 the batch is the slower side: 12 s against 10 s prints 1.200.
    printf("batch / floor time: %.3f\n", batchSecs / directSecs);
    printf("processor time: batch %.2f s, one by one %.2f s, batch / floor %.3f\n", batchCpu, directCpu, batchCpu / directCpu);
    return 0;
}
