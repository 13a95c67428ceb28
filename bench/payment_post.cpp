// Posting payments one at a time through the payment writer (numbers, row, rebuild of the
// loan and its customer in one transaction) into one DAILY loan of 2,400 instalments, on
// SQLite or KESTREL_BENCH_SOURCE. KESTREL_BENCH_PAYMENTS sets the count (2,400 by default).
// Prints the time of the first and of the last payment beside the floor of reading the
// loan's schedule rows and payments once, and the time of each tenth of the run.
#include "bench_source.h"
#include "core/catalog.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/settings.h"
#include "loans/record/loansave.h"
#include "payments/paymentrebuild.h"
#include "payments/paymentsave.h"
#include "schedule/rebuild_db.h"
#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {
const QStringList kTables = {"LoanMast", "SchMast", "SchMast2", "PaymentMast", "ChargeMast", "NumberMast", "CustMast",
                             "CompMast", "ChqMast", "SalesmanMast", "PaymentList", "Systemast"};
using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

PaymentFields paymentOf(const QString& loanId, int i)
{
    const QString day = QDate(2024, 3, 2).addDays(i).toString(QStringLiteral("dd-MM-yyyy"));
    return PaymentFields{{"LoanID", loanId}, {"CustID", "C1"}, {"SchID", QString::number(i + 1)}, {"PayDate", day},
                         {"CollectInfoID", "CASH"}, {"PayAmt", "10.00"}, {"InstalAmt", "10.00"}, {"Bank", "CASH"},
                         {"SalesmanID", "NIL"}, {"PaymentStatus", "ACTIVE"}, {"LastDueDate", day}, {"NextDueDate", day},
                         {"LampiranStatus", "PINJAMAN SEMASA"}};
}
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    OpenBenchDatabase(dir.path(), kTables);
    for (const QString& t : kTables) CreateTableIfMissing(t, ConnName::Kestrel);
    for (const char* c : {"OrgDueDate", "LastDownDate"}) AddColumnIfMissing(QStringLiteral("LoanMast"), QString::fromLatin1(c), ConnName::Kestrel);
    Exec(QStringLiteral("CREATE UNIQUE INDEX UX_PaymentMast_ReceiptNo ON PaymentMast (CompCode, ReceiptNo) "
                        "WHERE CompCode IS NOT NULL AND ReceiptNo IS NOT NULL AND ReceiptNo <> ''"));
    const int n = qEnvironmentVariableIsSet("KESTREL_BENCH_PAYMENTS") ? qEnvironmentVariableIntValue("KESTREL_BENCH_PAYMENTS") : 2400;
    CurrentUserID = QStringLiteral("BENCH");
    CurrentUserLevel = 5;
    Exec(QStringLiteral("INSERT INTO CompMast (CompCode, CompDesc, YarelReceiptNo) VALUES ('HQ', 'BENCH', '0')"));
    Exec(QStringLiteral("INSERT INTO CustMast (CustID, CompCode, CustName, TotLoan, TotLoanBal, TotTopUpAmt, TotLoanAmt2) "
                        "VALUES ('C1', 'HQ', 'BENCH', 0, 0, 0, 0)"));

    // One DAILY loan of n instalments of 10.00.
    const QString amount = QString::number(10 * n);
    LoanSaveInput in;
    in.fields = LoanFields{{"CompCode", "HQ"}, {"CustID", "C1"}, {"TrxDate", "01-03-2024"}, {"LoanAmt", amount},
                           {"LoanAmt2", amount}, {"TopUpAmt", "0"}, {"InsRate", "0"}, {"LoanTerm", QString::number(n)},
                           {"LoanTerm2", "0"}, {"LoanTypeID", "DAILY"}, {"NextDueDate", "02-03-2024"},
                           {"FirstPayment", "10.00"}, {"InstallmentAmt", "10.00"}, {"InstallmentAmt2", "10.00"},
                           {"LastPayment", "10.00"}, {"LoanBal", amount}, {"DragLoan", "0"}, {"LoanType", "Unsecured"},
                           {"LoanPurpose", "FLAT"}, {"SalesmanID", "NIL"}, {"SalesmanComm", "0"}, {"SpecialSch", "0"},
                           {"LoanStatus", "ACTIVE"}, {"PayOutAmt", "0"}, {"Bank", "CASH"},
                           {"LateChargePerDay", "0"}};
    in.mode = QStringLiteral("New Loan");
    const LoanSaveOutcome loan = SaveLoan(in);
    if (!loan.ok) qFatal("loan: %s", qPrintable(loan.error));
    {
        Transaction tx;
        RebuildPaymentLoan(loan.loanId);
        tx.commit();
    }

    QVector<double> each;
    each.reserve(n);
    const auto start = Clock::now();
    for (int i = 0; i < n; ++i) {
        PaymentSaveInput p;
        p.mode = QStringLiteral("New Payment");
        p.fields = paymentOf(loan.loanId, i);
        const auto t = Clock::now();
        const PaymentSaveOutcome o = SavePaymentRecord(p);
        each << msSince(t);
        if (!o.ok) qFatal("payment %d: %s", i + 1, qPrintable(o.error));
    }
    const double total = msSince(start);

    // The floor: reading the loan's rows once (the best of a few reads).
    double floor = 1e18;
    for (int r = 0; r < 5; ++r) {
        const auto t = Clock::now();
        Transaction tx;
        const auto rows = ReadLoanRebuildRows(loan.loanId, Conn2());
        tx.commit();
        floor = std::min(floor, msSince(t));
        if (!rows || rows->input.payments.size() != n) qFatal("the loan's rows were not read back");
    }
    // A single payment's time is noisy: the last one is the median of the last 25.
    QVector<double> tail(each.end() - std::min(n, 25), each.end());
    std::sort(tail.begin(), tail.end());
    const double last = tail[tail.size() / 2];
    printf("payments: %d\nfirst payment: %.2f ms\npayment %d (median of the last %d): %.2f ms\n", n, each.first(), n,
           int(tail.size()), last);
    printf("floor, reading the loan's %d schedule rows and %d payments once: %.2f ms\nlast payment / floor: %.2f\n", n, n,
           floor, last / floor);
    printf("whole run: %.1f s\ntime of each tenth of the run (s):", total / 1000);
    const int tenth = std::max(1, n / 10);
    for (int s = 0; s < n; s += tenth) {
        double sum = 0;
        for (int i = s; i < std::min(n, s + tenth); ++i) sum += each[i];
        printf(" %.2f", sum / 1000);
    }
    printf("\n");
    return 0;
}
