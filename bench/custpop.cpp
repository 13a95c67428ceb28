// The customer lookup at 50,000 and 100,000 loans a company (4 companies, two loans a
// customer, a tenth of them booked in another company): the first and next page, a deep
// page (page 1,000, offset 20,000) as counted off from the start, and the window's own
// path (RunLookupPage, which the window's Next and Prev use) turning to page 1,000 from
// the page beside it, by customer code and by name, and reading page 1,000 afresh (as a
// search, sort or company change on it does), checked once against the page counted off.
// A deep page read afresh walks the index of its order (each order has one holding the
// customer's company; LoanMast one of CustID and CompCode) and tests each customer on the
// way. A search has no index to serve it ('%text%' in eight columns): its floor,
// SearchFloor, is one pass over every customer testing the pattern.
#include "bench_source.h"
#include "core/catalog.h"
#include "core/db.h"
#include "core/dialect.h"
#include "core/globals.h"
#include "lookup/popup.h"
#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

const char* const kCompanies[] = {"A", "B", "C", "D"};
constexpr int kLimit = 20;
constexpr qint64 kDeep = 20000; // page 1,000

void Fill(int customers)
{
    const int loans = 2 * customers;
    Transaction tx;
    QSqlQuery cust(Db::handle());
    cust.prepare(QStringLiteral("INSERT INTO CustMast (CustID, CustName, CustNIC, CompCode, TotLoan, TotLoanBal, OldCode, CustHP1) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 0; i < customers; ++i) {
        const QString id = QStringLiteral("C%1").arg(i, 6, 10, QLatin1Char('0'));
        cust.addBindValue(id);
        // Names repeat (every tenth value twice), so that the name order needs its tie-break.
        cust.addBindValue(QStringLiteral("Customer %1").arg(((i * 7919) % customers) / 10 * 10));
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
    for (int i = 0; i < loans; ++i) {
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
    // On PostgreSQL as autovacuum leaves a table: visibility known, so index-only scans stay so.
    Exec(Db::kind() == DbKind::PostgreSQL ? QStringLiteral("VACUUM ANALYZE") : QStringLiteral("ANALYZE"));
}

// The database at one size; a new size drops the old one and fills a new one.
struct Store {
    std::unique_ptr<QTemporaryDir> dir;
    int loansPerCompany = 0;

    void ensure(int perCompany)
    {
        if (perCompany == loansPerCompany) return;
        if (loansPerCompany) Db::close(ConnName::Kestrel);
        dir = std::make_unique<QTemporaryDir>();
        OpenBenchDatabase(dir->path(), {QStringLiteral("CustMast"), QStringLiteral("LoanMast"), QStringLiteral("CompMast")});
        CreateBaseTables(::Store::Business, ConnName::Kestrel);
        // Two loans a customer over four companies: a company has half as many loans as customers overall.
        Fill(2 * perCompany);
        loansPerCompany = perCompany;
        CurrentUserID = QStringLiteral("U1");
        CurrentUserLevel = 2;
        CurrentCompCode = QStringLiteral("A");
        fprintf(stderr, "filled: %d loans a company\n", perCompany);
    }
};

Store& store()
{
    static Store s;
    return s;
}

LookupRequest request(qint64 offset, const QString& combo, int sortIndex)
{
    LookupRequest r;
    r.mode = QStringLiteral("CustPop");
    r.companyText = combo;
    r.sortIndex = sortIndex;
    r.offset = offset;
    r.limit = kLimit;
    return r;
}

// A page counted off from the start (RunLookupQuery).
void BM_Query(benchmark::State& state, int perCompany, qint64 offset, QString combo, int sortIndex)
{
    store().ensure(perCompany);
    const LookupRequest r = request(offset, combo, sortIndex);
    for (auto _ : state) {
        const LookupResult res = RunLookupQuery(r);
        if (!res.ok || res.rows.rowCount() != kLimit) state.SkipWithError(qPrintable(res.error));
        benchmark::DoNotOptimize(res.rows.rowCount());
    }
}

bool sameRows(const Recordset& a, const Recordset& b)
{
    if (a.rowCount() != b.rowCount() || a.columnCount() != b.columnCount()) return false;
    for (int i = 0; i < a.rowCount(); ++i)
        for (int c = 0; c < a.columnCount(); ++c)
            if (a.value(i, c) != b.value(i, c)) return false;
    return true;
}

// The window's turn to page 1,000: Next from page 999 or Prev from page 1,001, the page
// beside it reached as the window reaches it (read afresh, then turned once). The page
// turned to is checked once against the same page counted off from the start.
void BM_Window(benchmark::State& state, int perCompany, LookupTurn turn, int sortIndex)
{
    store().ensure(perCompany);
    const qint64 from = turn == LookupTurn::Next ? kDeep - kLimit : kDeep + kLimit;
    LookupPageState beside;
    RunLookupPage(request(from - kLimit, QStringLiteral("A"), sortIndex), beside, LookupTurn::Fresh);
    RunLookupPage(request(from, QStringLiteral("A"), sortIndex), beside, LookupTurn::Next);
    const LookupRequest r = request(kDeep, QStringLiteral("A"), sortIndex);
    {
        LookupPageState s = beside;
        const LookupResult turned = RunLookupPage(r, s, turn);
        const LookupResult counted = RunLookupQuery(r);
        if (!turned.ok || !counted.ok || !sameRows(turned.rows, counted.rows)) {
            state.SkipWithError("the page turned to differs from the page counted off");
            return;
        }
    }
    for (auto _ : state) {
        LookupPageState s = beside;
        const LookupResult res = RunLookupPage(r, s, turn);
        if (!res.ok || res.rows.rowCount() != kLimit) state.SkipWithError(qPrintable(res.error));
        benchmark::DoNotOptimize(res.rows.rowCount());
    }
}

// Page 1,000 read afresh by the window's path (RunLookupPage with no page on screen).
void BM_Fresh(benchmark::State& state, int perCompany, QString combo, int sortIndex, QString search)
{
    store().ensure(perCompany);
    LookupRequest r = request(kDeep, combo, sortIndex);
    r.search = search;
    {
        LookupPageState s;
        const LookupResult fresh = RunLookupPage(r, s, LookupTurn::Fresh);
        const LookupResult counted = RunLookupQuery(r);
        if (!fresh.ok || !counted.ok || !sameRows(fresh.rows, counted.rows)) {
            state.SkipWithError("the page read afresh differs from the page counted off");
            return;
        }
    }
    for (auto _ : state) {
        LookupPageState s;
        const LookupResult res = RunLookupPage(r, s, LookupTurn::Fresh);
        if (!res.ok || res.rows.rowCount() != kLimit) state.SkipWithError(qPrintable(res.error));
        benchmark::DoNotOptimize(res.rows.rowCount());
    }
}

// The search's floor: every customer's eight columns tested against the pattern once.
void BM_SearchFloor(benchmark::State& state, int perCompany, QString search)
{
    store().ensure(perCompany);
    const DbKind k = Db::kind();
    QStringList tests;
    QVariantList binds;
    for (const char* c : {"CustID", "CustNIC", "CustOIC", "CustOthIC", "CustName", "CustHP1", "CustHP2", "OldCode"}) {
        tests << Dialect::ciLike(k, QString::fromLatin1(c));
        binds << QStringLiteral("%") + search + QStringLiteral("%");
    }
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM CustMast WHERE ") + tests.join(QStringLiteral(" OR "));
    for (auto _ : state) benchmark::DoNotOptimize(QueryValue(sql, binds).toLongLong());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    const QString a = QStringLiteral("A");
    for (const int n : {50000, 100000}) {
        const std::string at = "/" + std::to_string(n) + "_loans_a_company";
        auto unit = [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond); };
        unit(benchmark::RegisterBenchmark(("CustPopFirstPage" + at).c_str(), BM_Query, n, qint64(20), a, -1));
        unit(benchmark::RegisterBenchmark(("CustPopNextPage" + at).c_str(), BM_Query, n, qint64(40), a, -1));
        unit(benchmark::RegisterBenchmark(("CustPopFirstPageLoginScope" + at).c_str(), BM_Query, n, qint64(20), QString(), -1));
        unit(benchmark::RegisterBenchmark(("CustPopDeepPageCounted" + at).c_str(), BM_Query, n, kDeep, a, -1));
        unit(benchmark::RegisterBenchmark(("CustPopDeepPageCountedByName" + at).c_str(), BM_Query, n, kDeep, a, 1));
        unit(benchmark::RegisterBenchmark(("CustPopDeepPageCountedByCompany" + at).c_str(), BM_Query, n, kDeep, QString(), 2));
        unit(benchmark::RegisterBenchmark(("WindowNextToPage1000" + at).c_str(), BM_Window, n, LookupTurn::Next, -1));
        unit(benchmark::RegisterBenchmark(("WindowPrevToPage1000" + at).c_str(), BM_Window, n, LookupTurn::Prev, -1));
        unit(benchmark::RegisterBenchmark(("WindowNextToPage1000ByName" + at).c_str(), BM_Window, n, LookupTurn::Next, 1));
        unit(benchmark::RegisterBenchmark(("WindowPrevToPage1000ByName" + at).c_str(), BM_Window, n, LookupTurn::Prev, 1));
        unit(benchmark::RegisterBenchmark(("WindowFreshPage1000" + at).c_str(), BM_Fresh, n, a, -1, QString()));
        unit(benchmark::RegisterBenchmark(("WindowFreshPage1000ByName" + at).c_str(), BM_Fresh, n, a, 1, QString()));
        unit(benchmark::RegisterBenchmark(("WindowFreshPage1000ByCompany" + at).c_str(), BM_Fresh, n, QString(), 2, QString()));
        unit(benchmark::RegisterBenchmark(("WindowFreshPage1000ByOldCode" + at).c_str(), BM_Fresh, n, a, 3, QString()));
        unit(benchmark::RegisterBenchmark(("WindowFreshPage1000Search" + at).c_str(), BM_Fresh, n, a, -1, QStringLiteral("Customer")));
        unit(benchmark::RegisterBenchmark(("SearchFloor" + at).c_str(), BM_SearchFloor, n, QStringLiteral("Customer")));
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Db::close(ConnName::Kestrel);
    return 0;
}
