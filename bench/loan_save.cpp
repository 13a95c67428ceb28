// Booking loans through the loan save (counter, loan row, schedule, totals, audit) against
// the schedule writer alone on the same terms, on SQLite or KESTREL_BENCH_SOURCE.
// KESTREL_BENCH_LOANS sets the number of loans (10,000 by default). Prints loans per
// second of each and the ratio of their times.
#include "bench_source.h"
#include "core/catalog.h"
#include "core/db.h"
#include "core/globals.h"
#include "loans/record/loansave.h"
#include "schedule/calculators.h"
#include "schedule/schedule.h"
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>

namespace {
const QStringList kTables = {"LoanMast", "SchMast", "SchMast2", "PaymentList", "NumberMast", "CustMast", "SalesmanMast"};

LoanFields loanOf(int i)
{
    const int term = 12 + (i * 7919) % 349;
    InstalmentFields c;
    c.LoanAmt = QString::number(1000 + (i % 97) * 250);
    c.InsRate = i % 3 ? QStringLiteral("18") : QStringLiteral("12");
    c.LoanTerm = c.LoanTerm3 = QString::number(term);
    c.LoanTerm2 = QStringLiteral("0");
    c.DragLoan = i % 4 == 0 ? 1 : 0;
    c.LoanTypeID = i % 2 ? QStringLiteral("MONTH") : QStringLiteral("WEEK");
    CalcInstalments(c, 2);
    return LoanFields{{"CompCode", "HQ"}, {"CustID", QStringLiteral("C%1").arg(i % 2500, 5, 10, QLatin1Char('0'))},
                      {"TrxDate", "01-01-2024"}, {"LoanAmt", c.LoanAmt}, {"LoanAmt2", c.LoanAmt}, {"TopUpAmt", "0"},
                      {"InsRate", c.InsRate}, {"LoanTerm", c.LoanTerm}, {"LoanTerm2", "0"},
                      {"LoanTypeID", c.LoanTypeID}, {"NextDueDate", QStringLiteral("%1-02-2024").arg(1 + i % 28, 2, 10, QLatin1Char('0'))},
                      {"FirstPayment", c.InstallmentAmt}, {"InstallmentAmt", c.InstallmentAmt},
                      {"InstallmentAmt2", c.InstallmentAmt}, {"LastPayment", c.LastPayment}, {"LoanBal", c.LoanBal},
                      {"DragLoan", QString::number(c.DragLoan)}, {"LoanType", "Unsecured"}, {"LoanPurpose", "FLAT"},
                      {"SalesmanID", "S1"}, {"SalesmanComm", "10"}, {"SpecialSch", "0"}, {"LoanStatus", "ACTIVE"},
                      {"LateChargePerDay", "0"}};
}

// A new, empty database for one side of the run (the other side's rows gone with its file,
// or with its tables on a server), with the customers and the salesman the loans name.
void freshDatabase(const QString& folder)
{
    Db::close(ConnName::Kestrel);
    QDir().mkpath(folder);
    OpenBenchDatabase(folder, kTables);
    for (const QString& t : kTables) CreateTableIfMissing(t, ConnName::Kestrel);
    AddColumnIfMissing(QStringLiteral("LoanMast"), QStringLiteral("OrgDueDate"), ConnName::Kestrel);
    Transaction tx;
    for (int c = 0; c < 2500; ++c)
        Exec(QStringLiteral("INSERT INTO CustMast (CustID, CompCode, CustName, TotLoan, TotLoanBal, TotTopUpAmt, TotLoanAmt2) "
                            "VALUES (?, 'HQ', 'BENCH', 0, 0, 0, 0)"),
             {QStringLiteral("C%1").arg(c, 5, 10, QLatin1Char('0'))});
    Exec(QStringLiteral("INSERT INTO SalesmanMast (SalesmanID, SalesmanName, TotAccComm, TotPayComm) VALUES ('S1', 'S', 0, 0)"));
    tx.commit();
}
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    CurrentUserLevel = 5;  // books for every company
    const int n = qEnvironmentVariableIsSet("KESTREL_BENCH_LOANS") ? qEnvironmentVariableIntValue("KESTREL_BENCH_LOANS") : 10000;
    QVector<LoanFields> loans;
    for (int i = 0; i < n; ++i) loans << loanOf(i);

    using clock = std::chrono::steady_clock;
    // The floor: each loan's bare row and its schedule, one transaction per loan.
    freshDatabase(dir.filePath(QStringLiteral("floor")));
    auto t0 = clock::now();
    for (int i = 0; i < n; ++i) {
        LoanFields f = loans[i];
        f["LoanID"] = QStringLiteral("W%1").arg(i);
        ScheduleTerms terms;
        if (!LoanScheduleTerms(f, terms)) qFatal("terms of loan %d", i);
        Transaction tx;
        Exec(QStringLiteral("INSERT INTO LoanMast (LoanID, CustID, LoanAmt) VALUES (?, ?, ?)"),
             {f.value("LoanID"), f.value("CustID"), f.value("LoanAmt")});
        const ScheduleWriteResult w = BuildLoanSchedule(terms);
        if (!w.ok) qFatal("schedule of loan %d: %s", i, qPrintable(w.error));
        tx.commit();
    }
    const double floorSec = std::chrono::duration<double>(clock::now() - t0).count();
    // The loan save, from an empty database as well.
    freshDatabase(dir.filePath(QStringLiteral("save")));
    QDir(dir.filePath(QStringLiteral("floor"))).removeRecursively();
    t0 = clock::now();
    for (int i = 0; i < n; ++i) {
        LoanSaveInput in;
        in.fields = loans[i];
        in.mode = QStringLiteral("New Loan");
        const LoanSaveOutcome o = SaveLoan(in);
        if (!o.ok) qFatal("save of loan %d: %s", i, qPrintable(o.error));
    }
    const double saveSec = std::chrono::duration<double>(clock::now() - t0).count();
    printf("loans: %d\nschedule write alone: %.1f loans/s\nloan save: %.1f loans/s\nratio save/schedule: %.2f\n", n,
           n / floorSec, n / saveSec, saveSec / floorSec);
    return 0;
}
