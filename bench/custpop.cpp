// The customer lookup on 100,000 customers with 200,000 loans (SQLite): the first page
// as the window opens and the next page.
#include "bench_source.h"
#include "core/catalog.h"
#include "core/db.h"
#include "core/globals.h"
#include "lookup/popup.h"
#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int kCustomers = 100000;
constexpr int kLoans = 200000;
const char* const kCompanies[] = {"A", "B", "C", "D"};

void Fill()
{
    Transaction tx;
    QSqlQuery cust(Db::handle());
    cust.prepare(QStringLiteral("INSERT INTO CustMast (CustID, CustName, CustNIC, CompCode, TotLoan, TotLoanBal, OldCode, CustHP1) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 0; i < kCustomers; ++i) {
        const QString id = QStringLiteral("C%1").arg(i, 6, 10, QLatin1Char('0'));
        cust.addBindValue(id);
        cust.addBindValue(QStringLiteral("Customer %1").arg((i * 7919) % kCustomers));
        cust.addBindValue(QStringLiteral("%1").arg(800000000000LL + i));
        cust.addBindValue(QString::fromLatin1(kCompanies[i % 4]));
        cust.addBindValue(2);
        cust.addBindValue(i % 3 == 0 ? 0 : 1000);
        cust.addBindValue(QStringLiteral("OC%1").arg(i));
        cust.addBindValue(QStringLiteral("01%1").arg(i));
        if (!cust.exec()) throw DbError(cust.lastError().text());
    }
    QSqlQuery loan(Db::handle());
    loan.prepare(QStringLiteral("INSERT INTO LoanMast (LoanID, CustID, CompCode, LoanBal, OldLoanCode) VALUES (?, ?, ?, ?, ?)"));
    for (int i = 0; i < kLoans; ++i) {
        const int c = i / 2;
        loan.addBindValue(QStringLiteral("L%1").arg(i, 7, 10, QLatin1Char('0')));
        loan.addBindValue(QStringLiteral("C%1").arg(c, 6, 10, QLatin1Char('0')));
        // Most loans in the customer's company, some booked in another one.
        loan.addBindValue(QString::fromLatin1(kCompanies[(c + (i % 10 == 0 ? 1 : 0)) % 4]));
        loan.addBindValue(i % 5 == 0 ? 0 : 500);
        loan.addBindValue(QStringLiteral("OLD%1").arg(i));
        if (!loan.exec()) throw DbError(loan.lastError().text());
    }
    tx.commit();
    Exec(QStringLiteral("ANALYZE"));
}

struct Store {
    QTemporaryDir dir;
    Store()
    {
        OpenBenchDatabase(dir.path(), {QStringLiteral("CustMast"), QStringLiteral("LoanMast"), QStringLiteral("CompMast")});
        CreateBaseTables(::Store::Business, ConnName::Kestrel);
        Fill();
        CurrentUserID = QStringLiteral("U1");
        CurrentUserLevel = 2;
        CurrentCompCode = QStringLiteral("A");
    }
};

Store& store()
{
    static Store s;
    return s;
}

void RunPage(benchmark::State& state, qint64 offset, const QString& combo)
{
    store();
    LookupRequest r;
    r.mode = QStringLiteral("CustPop");
    r.companyText = combo;
    r.offset = offset;
    r.limit = 20;
    for (auto _ : state) {
        const LookupResult res = RunLookupQuery(r);
        if (!res.ok || res.rows.rowCount() != 20) state.SkipWithError(qPrintable(res.error));
        benchmark::DoNotOptimize(res.rows.rowCount());
    }
}

void BM_CustPopFirstPage(benchmark::State& s) { RunPage(s, 20, QStringLiteral("A")); }
void BM_CustPopNextPage(benchmark::State& s) { RunPage(s, 40, QStringLiteral("A")); }
void BM_CustPopFirstPageLoginScope(benchmark::State& s) { RunPage(s, 20, QString()); }

} // namespace

BENCHMARK(BM_CustPopFirstPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CustPopNextPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CustPopFirstPageLoginScope)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
