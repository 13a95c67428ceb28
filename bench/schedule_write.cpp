// Schedule generation and write of many loans on SQLite, against a bare insert of the
// same rows. KESTREL_BENCH_LOANS sets the number of loans (10,000 by default).
#include "bench_source.h"
#include "core/catalog.h"
#include "core/db.h"
#include "core/sqltext.h"
#include "schedule/calculators.h"
#include "schedule/schedule.h"
#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

namespace {

struct Fixture {
    QTemporaryDir dir;
    QVector<ScheduleTerms> loans;
    int64_t totalRows = 0;

    Fixture()
    {
        OpenBenchDatabase(dir.path(), {QStringLiteral("LoanMast"), QStringLiteral("SchMast"), QStringLiteral("SchMast2"),
                                       QStringLiteral("PaymentList")});
        for (const char* t : {"LoanMast", "SchMast", "SchMast2", "PaymentList"})
            CreateTableIfMissing(QLatin1String(t), ConnName::Kestrel);
        AddColumnIfMissing(QStringLiteral("LoanMast"), QStringLiteral("OrgDueDate"), ConnName::Kestrel);

        const int n = qEnvironmentVariableIsSet("KESTREL_BENCH_LOANS") ? qEnvironmentVariableIntValue("KESTREL_BENCH_LOANS")
                                                                      : 10000;
        const char* words[] = {"MONTH", "MONTH", "WEEK", "14DAYS", "DAILY"};
        Transaction tx;
        for (int i = 0; i < n; ++i) {
            // Terms from 12 to 360 instalments, spread evenly.
            const int term = 12 + (i * 7919) % 349;
            InstalmentFields f;
            f.LoanAmt = QString::number(1000 + (i % 97) * 250);
            f.InsRate = i % 3 ? QStringLiteral("18") : QStringLiteral("12");
            f.LoanTerm = f.LoanTerm3 = QString::number(term);
            f.LoanTerm2 = QString::number(i % 5 == 0 ? 2 : 0);
            f.DragLoan = i % 4 == 0 ? 1 : 0;
            CalcInstalments(f, 2);
            ScheduleTerms t;
            t.LoanID = QStringLiteral("B%1-001").arg(i, 5, 10, QLatin1Char('0'));
            t.CustID = QStringLiteral("B%1").arg(i, 5, 10, QLatin1Char('0'));
            t.scheme = f.DragLoan ? LoanScheme::Flexi : LoanScheme::Personal;
            t.spread = i % 2 ? InterestSpread::Reducing : InterestSpread::Flat;
            t.secured = i % 3 == 0;
            t.LoanAmt = *ParseAmountText(f.LoanAmt);
            t.InsRate = *ParseRateText(f.InsRate);
            t.LoanTerm = term;
            t.LoanTerm2 = f.LoanTerm2.toInt();
            t.LoanTypeID = QString::fromLatin1(words[i % 5]);
            t.NextDueDate = QDate(2024, 1, 1 + i % 31);
            t.InstallmentAmt = *ParseAmountText(f.InstallmentAmt);
            t.InstallmentAmt2 = t.InstallmentAmt;
            t.LastPayment = *ParseAmountText(f.LastPayment);
            t.LoanBal = *ParseAmountText(f.LoanBal);
            loans << t;
            totalRows += t.LoanTerm + t.LoanTerm2;
            Exec(QStringLiteral("INSERT INTO LoanMast (LoanID,CustID,LoanAmt) VALUES (?,?,?)"),
                 {t.LoanID, t.CustID, t.LoanAmt.toSql()});
        }
        tx.commit();
    }

    void clearSchedules()
    {
        Transaction tx;
        for (const char* t : {"SchMast", "SchMast2", "PaymentList"})
            Exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        tx.commit();
    }
};

Fixture& fixture()
{
    static std::unique_ptr<Fixture> f(new Fixture);
    return *f;
}

// Generation and the whole write: SchMast, LoanMast totals, SchMast2 copy, PaymentList;
// one transaction per loan.
void BM_GenerateAndWrite(benchmark::State& state)
{
    Fixture& fx = fixture();
    int64_t rows = 0;
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fx.clearSchedules();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        for (const ScheduleTerms& t : fx.loans) {
            const ScheduleWriteResult r = BuildLoanSchedule(t);
            if (!r.ok) {
                state.SkipWithError(qPrintable(r.error));
                return;
            }
            rows += r.rows;
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["rows"] = double(fx.totalRows);
    state.counters["rows_per_second"] = double(rows) / seconds;
}

// Generation alone, in memory.
void BM_GenerateOnly(benchmark::State& state)
{
    Fixture& fx = fixture();
    int64_t rows = 0;
    GeneratedSchedule g;
    for (auto _ : state) {
        for (const ScheduleTerms& t : fx.loans) {
            GenerateSchedule(t, g);
            rows += g.rows.size();
            benchmark::DoNotOptimize(g.TotLoanInt);
        }
    }
    state.counters["rows_per_second"] = benchmark::Counter(double(rows), benchmark::Counter::kIsRate);
}

// The floor: the same rows, already generated, inserted into SchMast with one prepared
// statement, one transaction per loan.
void BM_BareInsert(benchmark::State& state)
{
    Fixture& fx = fixture();
    QVector<GeneratedSchedule> all(fx.loans.size());
    for (int i = 0; i < fx.loans.size(); ++i) GenerateSchedule(fx.loans[i], all[i]);
    int64_t rows = 0;
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fx.clearSchedules();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        QSqlQuery q(Db::handle());
        q.prepare(QStringLiteral(
            "INSERT INTO SchMast (SchID,LoanID,CustID,DueDate,PayableAmt,CapitalAmt,InterestAmt,IntChargeAmt,IntAmt,"
            "Payment,CapitalPayment,InterestPayment,DragInt,DragIntPaid,LateInt,LoanBal,PayExtra,IntDate,FIntAmt) "
            "VALUES (?,?,?,?,?,?,?,0,0,0,0,0,0,0,0,?,0,?,?)"));
        for (const GeneratedSchedule& g : all) {
            Transaction tx;
            for (const ScheduleRow& r : g.rows) {
                q.bindValue(0, r.SchID);
                q.bindValue(1, r.LoanID);
                q.bindValue(2, r.CustID);
                q.bindValue(3, r.DueDate.toString(Qt::ISODate));
                q.bindValue(4, r.PayableAmt.toSql());
                q.bindValue(5, r.CapitalAmt.toSql());
                q.bindValue(6, r.InterestAmt.toSql());
                q.bindValue(7, r.LoanBal.toSql());
                q.bindValue(8, r.IntDate.toString(Qt::ISODate));
                q.bindValue(9, r.FIntAmt.toSql());
                if (!q.exec()) {
                    state.SkipWithError("insert failed");
                    return;
                }
            }
            tx.commit();
            rows += g.rows.size();
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["rows"] = double(rows);
    state.counters["rows_per_second"] = double(rows) / seconds;
}

} // namespace

BENCHMARK(BM_GenerateOnly)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BareInsert)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_GenerateAndWrite)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Db::close(ConnName::Kestrel);
    return 0;
}
