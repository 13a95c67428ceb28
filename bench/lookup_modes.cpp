// The loan-scale lookup modes at 100,000 loans a company (4 companies; two loans a
// customer, a tenth booked in another company; a fifth of the loans settled; payments one
// a loan, a tenth of them settlements): page 1,000 (offset 20,000) of each mode read afresh
// by the window's path (RunLookupPage with no page on screen, as a search, sort or company
// change on a deep page does), for each sort, the company combo set ("A") and empty at
// level 4 (every company), with and without the settled loans; and a search typed there
// beside its floor, one scan of what it searches (the rows of the mode's FROM in scope,
// each tested against the pattern once). Each page is checked once against the same page
// counted off from the start. The cases run in turn, round after round, a search beside
// its floor; medians with their spread. The goal: every page under 100 ms, every search
// within 1.3x its floor.
// KESTREL_BENCH_SOURCE: a server (see bench_source.h); KESTREL_BENCH_REPS: rounds (7);
// KESTREL_BENCH_LOANS: loans a company (100000).
#include "bench_source.h"
#include "core/catalog.h"
#include "core/db.h"
#include "core/dialect.h"
#include "core/globals.h"
#include "lookup/popup.h"
#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

const char* const kCompanies[] = {"A", "B", "C", "D"};
constexpr int kLimit = 20;
constexpr qint64 kDeep = 20000; // page 1,000

void Fill(int perCompany)
{
    const int loans = 4 * perCompany;
    const int customers = loans / 2;
    Transaction tx;
    QSqlQuery cust(Db::handle());
    cust.prepare(QStringLiteral("INSERT INTO CustMast (CustID, CustName, CustNIC, CompCode, TotLoan, TotLoanBal, CustHP1) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 0; i < customers; ++i) {
        cust.addBindValue(QStringLiteral("C%1").arg(i, 7, 10, QLatin1Char('0')));
        // Names repeat (every tenth value twice), so that the name order needs its tie-break.
        cust.addBindValue(QStringLiteral("Customer %1").arg(((qint64(i) * 7919) % customers) / 10 * 10));
        cust.addBindValue(QStringLiteral("%1").arg(800000000000LL + i));
        cust.addBindValue(QString::fromLatin1(kCompanies[i % 4]));
        cust.addBindValue(2);
        cust.addBindValue(1000);
        cust.addBindValue(QStringLiteral("01%1").arg(i));
        if (!cust.exec()) throw DbError(cust.lastError().text());
    }
    const QDate day0(2020, 1, 1);
    QSqlQuery loan(Db::handle());
    loan.prepare(QStringLiteral("INSERT INTO LoanMast (LoanID, CustID, CompCode, LoanBal, OldLoanCode, TrxDate, LoanAmt, "
                                "InstallmentAmt, LoanTerm, DragLoan, LoanType, PayOutAmt, LoanGroupID) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    QSqlQuery pay(Db::handle());
    pay.prepare(QStringLiteral("INSERT INTO PaymentMast (PayID, LoanID, CustID, CompCode, PayDate, PayAmt, IntAmt, ChargeAmt, "
                               "CollectorAmt, ReceiptNo, PaymentStatus, settlement) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 0; i < loans; ++i) {
        const int c = i / 2;
        const QString id = QStringLiteral("L%1").arg(i, 7, 10, QLatin1Char('0'));
        const QString custId = QStringLiteral("C%1").arg(c, 7, 10, QLatin1Char('0'));
        const QString comp = QString::fromLatin1(kCompanies[(c + (i % 10 == 0 ? 1 : 0)) % 4]);
        // Dates out of the codes' order, many loans a day.
        const QDateTime date(day0.addDays((qint64(i) * 4099) % 1500), QTime(0, 0));
        loan.addBindValue(id);
        loan.addBindValue(custId);
        loan.addBindValue(comp);
        loan.addBindValue(i % 5 == 0 ? 0 : 500);
        loan.addBindValue(QStringLiteral("OLD%1").arg(i));
        loan.addBindValue(date);
        loan.addBindValue(1000);
        loan.addBindValue(100);
        loan.addBindValue(12);
        loan.addBindValue(QStringLiteral("0"));
        loan.addBindValue(QStringLiteral("Unsecured"));
        loan.addBindValue(0);
        loan.addBindValue(QStringLiteral("PINJAMAN SEMASA"));
        if (!loan.exec()) throw DbError(loan.lastError().text());
        pay.addBindValue(QStringLiteral("P%1").arg(i, 7, 10, QLatin1Char('0')));
        pay.addBindValue(id);
        pay.addBindValue(custId);
        pay.addBindValue(comp);
        pay.addBindValue(QDateTime(day0.addDays((qint64(i) * 6007) % 1500 + 30), QTime(0, 0)));
        pay.addBindValue(100);
        pay.addBindValue(10);
        pay.addBindValue(0);
        pay.addBindValue(0);
        pay.addBindValue(QStringLiteral("R%1").arg(i));
        pay.addBindValue(QStringLiteral("PAID"));
        pay.addBindValue(i % 10 == 3);
        if (!pay.exec()) throw DbError(pay.lastError().text());
    }
    tx.commit();
    // On PostgreSQL as autovacuum leaves a table: visibility known, so index-only scans stay so.
    Exec(Db::kind() == DbKind::PostgreSQL ? QStringLiteral("VACUUM ANALYZE") : QStringLiteral("ANALYZE"));
}

bool sameRows(const Recordset& a, const Recordset& b)
{
    if (a.rowCount() != b.rowCount() || a.columnCount() != b.columnCount()) return false;
    for (int i = 0; i < a.rowCount(); ++i)
        for (int c = 0; c < a.columnCount(); ++c)
            if (a.value(i, c) != b.value(i, c)) return false;
    return true;
}

struct Case {
    std::string name;
    LookupRequest request;
    int level = 2;
    bool search = false;          // then the floor runs beside it
    QString floorSql;
    QVariantList floorBinds;
    std::vector<double> ms, floorMs;
};

double runFresh(const Case& c)
{
    CurrentUserLevel = c.level;
    QElapsedTimer t;
    t.start();
    LookupPageState s;
    const LookupResult res = RunLookupPage(c.request, s, LookupTurn::Fresh);
    const double ms = t.nsecsElapsed() / 1e6;
    if (!res.ok || res.rows.rowCount() != kLimit) qFatal("%s: %s (%d rows)", c.name.c_str(), qPrintable(res.error), int(res.rows.rowCount()));
    return ms;
}

double runFloor(const Case& c)
{
    QElapsedTimer t;
    t.start();
    const qint64 n = QueryValue(c.floorSql, c.floorBinds).toLongLong();
    const double ms = t.nsecsElapsed() / 1e6;
    if (n <= 0) qFatal("%s: the floor found nothing", c.name.c_str());
    return ms;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// One scan of what a mode's search tests: the rows of its FROM in scope, each against the pattern.
void setFloor(Case& c)
{
    const LookupMode* m = FindLookupMode(c.request.mode);
    const DbKind k = Db::kind();
    QStringList tests;
    for (const QString& col : m->searchColumns) {
        tests << Dialect::ciLike(k, col);
        c.floorBinds << QStringLiteral("%") + c.request.search + QStringLiteral("%");
    }
    QStringList where{QStringLiteral("(") + tests.join(QStringLiteral(" OR ")) + QStringLiteral(")")};
    if (!c.request.companyText.isEmpty()) {
        where << m->companyColumn + QStringLiteral(" = ?");
        c.floorBinds << c.request.companyText;
    }
    if (c.request.mode == QLatin1String("LoanPop") && c.request.hideSettled) where << QStringLiteral("l.LoanBal <> 0");
    if (c.request.mode == QLatin1String("SettlePop")) {
        where << QStringLiteral("PaymentMast.settlement = ?");
        c.floorBinds << true;
    }
    c.floorSql = QStringLiteral("SELECT COUNT(*) FROM ") + m->from + QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int reps = qEnvironmentVariableIsSet("KESTREL_BENCH_REPS") ? qEnvironmentVariableIntValue("KESTREL_BENCH_REPS") : 7;
    const int perCompany = qEnvironmentVariableIsSet("KESTREL_BENCH_LOANS") ? qEnvironmentVariableIntValue("KESTREL_BENCH_LOANS") : 100000;
    // KESTREL_BENCH_DIR: the SQLite file's folder, kept and filled once (for trying queries on it).
    QTemporaryDir dir;
    const QString keep = qEnvironmentVariable("KESTREL_BENCH_DIR");
    const bool filled = !keep.isEmpty() && QFile::exists(keep + QStringLiteral("/bench.db"))
        && qEnvironmentVariableIsEmpty("KESTREL_BENCH_SOURCE");
    OpenBenchDatabase(keep.isEmpty() ? dir.path() : keep,
                      {QStringLiteral("CustMast"), QStringLiteral("LoanMast"), QStringLiteral("PaymentMast"), QStringLiteral("CompMast")});
    CreateBaseTables(Store::Business, ConnName::Kestrel);
    if (!filled) {
        QElapsedTimer fill;
        fill.start();
        Fill(perCompany);
        fprintf(stderr, "filled: %d loans a company in %.1f s\n", perCompany, fill.nsecsElapsed() / 1e9);
    }
    CurrentUserID = QStringLiteral("U1");
    CurrentCompCode = QStringLiteral("A");

    struct ModeSorts {
        const char* mode;
        std::vector<const char*> sorts;
        bool settledFilter;
        const char* search;
    };
    const std::vector<ModeSorts> modes = {
        {"LoanPop", {"LoanID", "LoanDate", "CustName"}, true, "Customer 1"},
        {"PaymentPop", {"PayID", "CustName", "PayDate"}, false, "Customer 1"},
        {"SettlePop", {"PayID", "CustName", "PayDate"}, false, "Customer 1"},
    };
    std::vector<Case> cases;
    for (const ModeSorts& ms : modes) {
        for (int s = 0; s < int(ms.sorts.size()); ++s)
            for (const bool all : {false, true})
                for (const bool hide : ms.settledFilter ? std::vector<bool>{true, false} : std::vector<bool>{true}) {
                    Case c;
                    c.name = std::string(ms.mode) + "/" + ms.sorts[s] + (all ? "/every company" : "/company A")
                        + (ms.settledFilter ? (hide ? "/open loans" : "/with settled") : "");
                    c.request.mode = QString::fromLatin1(ms.mode);
                    c.request.companyText = all ? QString() : QStringLiteral("A");
                    c.level = all ? 4 : 2;
                    c.request.sortIndex = s;
                    c.request.hideSettled = hide;
                    c.request.offset = kDeep;
                    c.request.limit = kLimit;
                    cases.push_back(c);
                }
        for (int s = 0; s < int(ms.sorts.size()); ++s) {
            Case c;
            c.name = std::string(ms.mode) + "/" + ms.sorts[s] + "/company A/search";
            c.request.mode = QString::fromLatin1(ms.mode);
            c.request.companyText = QStringLiteral("A");
            c.request.sortIndex = s;
            c.request.search = QString::fromLatin1(ms.search);
            c.request.offset = ms.mode == std::string("SettlePop") ? kDeep / 10 : kDeep;
            c.request.limit = kLimit;
            c.search = true;
            setFloor(c);
            cases.push_back(c);
        }
    }
    // Each page once against the same page counted off from the start.
    for (Case& c : cases) {
        CurrentUserLevel = c.level;
        LookupPageState s;
        const LookupResult fresh = RunLookupPage(c.request, s, LookupTurn::Fresh);
        const LookupResult counted = RunLookupQuery(c.request);
        if (!fresh.ok || !counted.ok || !sameRows(fresh.rows, counted.rows) || fresh.rows.rowCount() != kLimit)
            qFatal("%s: the page read afresh differs from the page counted off (%s%s)", c.name.c_str(),
                   qPrintable(fresh.error), qPrintable(counted.error));
    }
    for (int r = 0; r < reps; ++r)
        for (Case& c : cases) {
            c.ms.push_back(runFresh(c));
            if (c.search) c.floorMs.push_back(runFloor(c));
        }
    std::printf("page read afresh deep in its list, %d loans a company, %s, medians of %d rounds (min-max):\n", perCompany,
                Db::kind() == DbKind::SQLite ? "SQLite" : "server", reps);
    int met = 0, total = 0;
    for (const Case& c : cases) {
        const double m = median(c.ms);
        const double lo = *std::min_element(c.ms.begin(), c.ms.end()), hi = *std::max_element(c.ms.begin(), c.ms.end());
        std::printf("  %-44s %8.1f ms (%.1f-%.1f)", c.name.c_str(), m, lo, hi);
        bool ok = m < 100;
        if (c.search) {
            const double f = median(c.floorMs);
            std::printf("  floor %7.1f ms  %.2fx", f, m / f);
            ok = m <= 1.3 * f;
        }
        std::printf("  %s\n", ok ? "met" : "NOT MET");
        met += ok;
        ++total;
    }
    std::printf("goal: under 100 ms, a search within 1.3x its floor: %d of %d met\n", met, total);
    Db::close(ConnName::Kestrel);
    return 0;
}
