// Booking loans through the loan save (counter, loan row, schedule, totals, audit) against
// the schedule writer alone on the same terms, on SQLite or KESTREL_BENCH_SOURCE.
// KESTREL_BENCH_LOANS sets the number of loans of each side (20,000 by default),
// KESTREL_BENCH_REPS the rounds they are booked in (40): each round books a block of
// loans, a loan through each side in turn. Prints each side's time a loan and the ratio.
#include "bench_source.h"
#include "rounds.h"
#include "core/catalog.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/loanledger.h"
#include "core/loannameorder.h"
#include "loans/record/loansave.h"
#include "schedule/calculators.h"
#include "schedule/schedule.h"
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>

namespace {
const QStringList kTables = {"LoanMast", "SchMast", "SchMast2", "PaymentList", "NumberMast", "CustMast", "SalesmanMast", "PaymentMast", "ChargeMast", "LoanLedger", "LoanNameOrder"};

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

// A new, empty database (its tables dropped first on a server), with the customers and the
// salesman the loans name.
void freshDatabase(const QString& folder)
{
    QDir().mkpath(folder);
    OpenBenchDatabase(folder, kTables);
    for (const QString& t : kTables) CreateTableIfMissing(t, ConnName::Kestrel);
    InstallLoanLedger();
    InstallLoanNameOrder();
    AddColumnIfMissing(QStringLiteral("LoanMast"), QStringLiteral("OrgDueDate"), ConnName::Kestrel);
    Transaction tx;
    for (int c = 0; c < 2500; ++c)
        Exec(QStringLiteral("INSERT INTO CustMast (CustID, CompCode, CustName, TotLoan, TotLoanBal, TotTopUpAmt, TotLoanAmt2) "
                            "VALUES (?, 'HQ', 'BENCH', 0, 0, 0, 0)"),
             {QStringLiteral("C%1").arg(c, 5, 10, QLatin1Char('0'))});
    Exec(QStringLiteral("INSERT INTO SalesmanMast (SalesmanID, SalesmanName, TotAccComm, TotPayComm) VALUES ('S1', 'S', 0, 0)"));
    tx.commit();
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    CurrentUserLevel = 5; // books for every company
    const int n = qEnvironmentVariableIsSet("KESTREL_BENCH_LOANS") ? qEnvironmentVariableIntValue("KESTREL_BENCH_LOANS") : 20000;
    const int rounds = std::max(1, qEnvironmentVariableIsSet("KESTREL_BENCH_REPS") ? qEnvironmentVariableIntValue("KESTREL_BENCH_REPS") : 40);
    const int block = std::max(1, n / rounds);
    QVector<LoanFields> loans;
    for (int i = 0; i < block * rounds; ++i) loans << loanOf(i);
    freshDatabase(dir.path());

    // Both sides book into the one database, taking turns a loan at a time, so that each
    // meets the tables at the same size and the machine in the same state; a round is a
    // block of loans of each.
    bench::Rounds r;
    bench::Tally tally;
    const auto floorLoan = [&](int i) {
        // The floor: the loan's bare row and its schedule, in one transaction.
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
    };
    const auto saveLoan = [&](int i) {
        LoanSaveInput in;
        in.fields = loans[i];
        in.mode = QStringLiteral("New Loan");
        const LoanSaveOutcome o = SaveLoan(in);
        if (!o.ok) qFatal("save of loan %d: %s", i, qPrintable(o.error));
    };
    for (int round = 0, i = 0; round < rounds; ++round) {
        for (int k = 0; k < block; ++k, ++i) {
            if (i % 2) tally.time("loan save", [&] { saveLoan(i); });
            tally.time("schedule write", [&] { floorLoan(i); });
            if (i % 2 == 0) tally.time("loan save", [&] { saveLoan(i); });
        }
        tally.recordInto(r);
    }
    std::printf("\nloan save of %d loans beside the schedule write alone (%s), %d rounds of %d loans, a loan of each in turn;\n"
                "milliseconds a loan, median (min-max):\n",
                block * rounds, Db::kind() == DbKind::SQLite ? "SQLite" : "server", rounds, block);
    r.printCase("schedule write", block);
    r.printCase("loan save", block);
    r.printGoal("loan save / schedule write", "loan save", "schedule write", "<= 1.1x", block);
    Db::close(ConnName::Kestrel);
    return 0;
}
