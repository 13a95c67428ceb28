// The loan rebuild on SQLite: one loan of 360 rows with 360 payments, and 10,000 loans of
// 12 to 60 rows in a row, each beside the floor of reading and rewriting the same rows
// with no arithmetic. Argument 1 = the paid side was cleared first (every row must be
// written again), 0 = the loan is already rebuilt. KESTREL_BENCH_LOANS sets the number
// of loans (10,000 by default).
#include "bench_source.h"
#include "core/catalog.h"
#include "core/db.h"
#include "schedule/rebuild.h"
#include "schedule/rebuild_db.h"
#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>

namespace {

const QString kBigLoan = QStringLiteral("BIG-001");

void run(QSqlQuery& q, const QVariantList& binds)
{
    for (int i = 0; i < binds.size(); ++i) q.bindValue(i, binds.at(i));
    if (!q.exec()) qFatal("benchmark data: %s", qPrintable(q.lastError().text()));
}

struct Fixture {
    QTemporaryDir dir;
    QStringList loans;
    int64_t rows = 0;

    Fixture()
    {
        OpenBenchDatabase(dir.path(), {QStringLiteral("LoanMast"), QStringLiteral("SchMast"), QStringLiteral("SchMast2"),
                                       QStringLiteral("PaymentMast"), QStringLiteral("ChargeMast")});
        for (const char* t : {"LoanMast", "SchMast", "SchMast2", "PaymentMast", "ChargeMast"})
            CreateTableIfMissing(QLatin1String(t), ConnName::Kestrel);

        const int n = qEnvironmentVariableIsSet("KESTREL_BENCH_LOANS") ? qEnvironmentVariableIntValue("KESTREL_BENCH_LOANS")
                                                                      : 10000;
        Transaction tx;
        QSqlDatabase db = Db::handle();
        QSqlQuery loan(db), sch(db), pay(db);
        loan.prepare(QStringLiteral("INSERT INTO LoanMast (LoanID, CustID, CompCode, DragLoan, InsRate, InstallmentAmt2, "
                                    "SpecialSch, LoanGroupID, LoanAmt) VALUES (?, ?, 'KL', ?, ?, ?, 0, 'PINJAMAN SEMASA', ?)"));
        sch.prepare(QStringLiteral("INSERT INTO SchMast (SchID, LoanID, CustID, DueDate, PayableAmt, CapitalAmt, InterestAmt, "
                                   "IntChargeAmt, IntAmt, Payment, CapitalPayment, InterestPayment, DragInt, DragIntPaid, "
                                   "LateInt, LoanBal, PayExtra, IntDate, FIntAmt) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, ?, 0)"));
        pay.prepare(QStringLiteral("INSERT INTO PaymentMast (PayID, LoanID, CustID, PayDate, InstalAmt, PayExtra, IntAmt, "
                                   "ChargeAmt, DiscAmt, TopAmt, TopTerm, UserID, DateCreated) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 'BENCH', ?)"));

        // A loan: Flexi (re-amortised by the rebuild) or Personal (flat rows); paidRows
        // instalments paid, every fifth with late interest, some with extra principal.
        auto addLoan = [&](const QString& id, bool flexi, int term, int paidRows, Money amount, double rate) {
            const double i = rate / 1200.0;
            const Money instalment = Money::fromDouble(RoundHalfEven(amount.toDouble() * i / (1 - std::pow(1 + i, -term)), 2));
            const Money flatInterest = Money::fromDouble(RoundHalfEven(amount.toDouble() * rate / 1200.0, 2));
            const Money flatCapital = Money::fromDouble(RoundHalfEven(amount.toDouble() / term, 2));
            const QString cust = id.section(QLatin1Char('-'), 0, 0);
            run(loan, {id, cust, flexi ? 1 : 0, rate, instalment.toSql(), amount.toSql()});
            for (int r = 1; r <= term; ++r) {
                const QDate due = QDate(2000, 1, 15).addMonths(r - 1);
                const Money capital = flexi ? instalment : flatCapital;
                const Money interest = flexi ? Money() : flatInterest;
                run(sch, {r, id, cust, due, (capital + interest).toSql(), capital.toSql(), interest.toSql(), due});
                ++rows;
            }
            for (int p = 1; p <= paidRows; ++p) {
                const QDate on = QDate(2000, 1, 14).addMonths(p - 1);
                const Money paid = flexi ? instalment : flatCapital + flatInterest;
                const Money extra = (flexi && p % 37 == 0) ? Money::fromWhole(500) : Money();
                const Money late = p % 5 == 0 ? Money::fromWhole(12) : Money();
                run(pay, {id + QStringLiteral("-%1").arg(p, 3, 10, QLatin1Char('0')), id, cust, on, paid.toSql(),
                          extra.toSql(), late.toSql(), QDateTime(on, QTime(11, 0))});
            }
            loans << id;
        };

        addLoan(kBigLoan, true, 360, 360, Money::fromWhole(300000), 6.0);
        for (int k = 0; k < n; ++k) {
            const int term = 12 + (k * 7919) % 49;
            addLoan(QStringLiteral("B%1-001").arg(k, 5, 10, QLatin1Char('0')), k % 3 == 0, term, (k * 31) % (term + 1),
                    Money::fromWhole(1000 + (k % 97) * 250), k % 2 ? 18.0 : 12.0);
        }
        tx.commit();
        loans.removeFirst(); // the big loan is measured on its own
        if (!RebuildLoan(kBigLoan)) qFatal("rebuild failed");
        for (const QString& id : loans) RebuildLoan(id);
    }
};

Fixture& fixture()
{
    static std::unique_ptr<Fixture> f(new Fixture);
    return *f;
}

// Clears the paid side of the loans, so that a rebuild must write every row again.
void clearPaidSide(const QString& loanId)
{
    if (loanId.isEmpty()) {
        Exec(QStringLiteral("UPDATE SchMast SET Payment = 0, CapitalPayment = 0, InterestPayment = 0, LoanBal = 0"));
        Exec(QStringLiteral("UPDATE PaymentMast SET OldLoanBal = 0, NewLoanBal = 0, IntPay = 0, CapPay = 0"));
        Exec(QStringLiteral("DELETE FROM ChargeMast WHERE PType = 'Payment'"));
    } else {
        Exec(QStringLiteral("UPDATE SchMast SET Payment = 0, CapitalPayment = 0, InterestPayment = 0, LoanBal = 0 "
                            "WHERE LoanID = ?"), {loanId});
        Exec(QStringLiteral("UPDATE PaymentMast SET OldLoanBal = 0, NewLoanBal = 0, IntPay = 0, CapPay = 0 "
                            "WHERE LoanID = ?"), {loanId});
        Exec(QStringLiteral("DELETE FROM ChargeMast WHERE LoanID = ? AND PType = 'Payment'"), {loanId});
    }
}

// The floor: the rows read and every one written back as read, in one transaction.
void rewriteAsRead(const QString& loanId)
{
    Transaction tx;
    const auto rows = ReadLoanRebuildRows(loanId, ConnName::Kestrel);
    LoanRebuildResult same;
    same.schedule = rows->input.schedule;
    same.payments = rows->input.payments;
    same.paymentCharges = rows->paymentCharges;
    WriteLoanRebuild(*rows, same, ConnName::Kestrel, true);
    tx.commit();
}

void BM_RebuildOneLoan360(benchmark::State& state)
{
    fixture();
    for (auto _ : state) {
        if (state.range(0)) {
            state.PauseTiming();
            clearPaidSide(kBigLoan);
            state.ResumeTiming();
        }
        if (!RebuildLoan(kBigLoan)) state.SkipWithError("rebuild failed");
    }
}
BENCHMARK(BM_RebuildOneLoan360)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_FloorOneLoan360(benchmark::State& state)
{
    fixture();
    for (auto _ : state) rewriteAsRead(kBigLoan);
}
BENCHMARK(BM_FloorOneLoan360)->Unit(benchmark::kMillisecond);

// The replay alone, rows already in memory.
void BM_ReplayOneLoan360InMemory(benchmark::State& state)
{
    fixture();
    const auto rows = ReadLoanRebuildRows(kBigLoan, ConnName::Kestrel);
    for (auto _ : state) benchmark::DoNotOptimize(ReplayLoan(rows->input));
}
BENCHMARK(BM_ReplayOneLoan360InMemory)->Unit(benchmark::kMicrosecond);

// A Personal Loan of n monthly rows replayed in memory, three quarters of its rows paid.
void BM_ReplayPersonalInMemory(benchmark::State& state)
{
    const int n = int(state.range(0));
    LoanRebuildInput in;
    in.loan.LoanID = QStringLiteral("P-1");
    in.loan.DragLoan = QStringLiteral("0");
    in.loan.LoanTypeID = QStringLiteral("MONTH");
    in.loan.InsRate = Money::fromWhole(12);
    in.loan.LoanGroupID = QStringLiteral("PINJAMAN SEMASA");
    for (int i = 0; i < n; ++i) {
        RebuildSchRow r;
        r.SchID = i + 1;
        r.DueDate = QDate(2024, 1, 15).addDays(i);
        r.InterestAmt = Money::fromCents(1000);
        r.CapitalAmt = Money::fromCents(4000);
        r.PayableAmt = r.InterestAmt + r.CapitalAmt;
        in.schedule << r;
    }
    for (int k = 1; k <= n * 3 / 4; ++k) {
        RebuildPayment p;
        p.PayID = QStringLiteral("P-1-%1").arg(k);
        p.PayDate = QDate(2024, 1, 14).addDays(k);
        p.InstalAmt = Money::fromCents(5000);
        in.payments << p;
    }
    for (auto _ : state) benchmark::DoNotOptimize(ReplayLoan(in));
}
BENCHMARK(BM_ReplayPersonalInMemory)->Arg(1000)->Arg(10000)->Arg(36600)->Unit(benchmark::kMillisecond);

void BM_Rebuild10000Loans(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        if (state.range(0)) {
            state.PauseTiming();
            clearPaidSide(QString());
            state.ResumeTiming();
        }
        for (const QString& id : f.loans)
            if (!RebuildLoan(id)) state.SkipWithError("rebuild failed");
    }
    state.counters["loans"] = double(f.loans.size());
}
BENCHMARK(BM_Rebuild10000Loans)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Floor10000Loans(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state)
        for (const QString& id : f.loans) rewriteAsRead(id);
    state.counters["loans"] = double(f.loans.size());
}
BENCHMARK(BM_Floor10000Loans)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
