// Schedule generation and write of many loans, loan by loan (each loan's rows are
// generated, written and dropped before the next, so memory stays flat), against the
// floor of bare prepared INSERTs of the same rows into the same three tables (SchMast,
// SchMast2, PaymentList). KESTREL_BENCH_LOANS sets the number of loans (10,000 by
// default), KESTREL_BENCH_REPS the rounds (5): each round writes every loan through every
// case, a loan of each in turn (each case under loan codes of its own), into the tables
// emptied before the round. The summary gives each case's median and spread,
// the writer against its fastest floor, and on SQLite the bytes each wrote a loan.
#include "bench_source.h"
#include "rounds.h"
#include "core/catalog.h"
#include "core/db.h"
#include "core/loanledger.h"
#include "core/sqltext.h"
#include "schedule/calculators.h"
#include "schedule/schedule.h"
#include <QCoreApplication>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <sys/resource.h>

namespace {

int loanCount()
{
    return qEnvironmentVariableIsSet("KESTREL_BENCH_LOANS") ? qEnvironmentVariableIntValue("KESTREL_BENCH_LOANS") : 10000;
}
int repetitions()
{
    return qEnvironmentVariableIsSet("KESTREL_BENCH_REPS") ? qEnvironmentVariableIntValue("KESTREL_BENCH_REPS") : 5;
}

// The terms of loan i: 12 to 360 instalments spread evenly, every interval and scheme.
ScheduleTerms termsOf(int i)
{
    static const char* const words[] = {"MONTH", "MONTH", "WEEK", "14DAYS", "DAILY"};
    const int term = 12 + (i * 7919) % 349;
    InstalmentFields f;
    f.LoanAmt = QString::number(1000 + (i % 97) * 250);
    f.InsRate = i % 3 ? QStringLiteral("18") : QStringLiteral("12");
    f.LoanTerm = f.LoanTerm3 = QString::number(term);
    f.LoanTerm2 = QString::number(i % 5 == 0 ? 2 : 0);
    f.DragLoan = i % 4 == 0 ? 1 : 0;
    CalcInstalments(f, 2);
    ScheduleTerms t;
    t.LoanID = QStringLiteral("B%1-001").arg(i, 6, 10, QLatin1Char('0'));
    t.CustID = QStringLiteral("B%1").arg(i, 6, 10, QLatin1Char('0'));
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
    return t;
}

struct Fixture {
    QTemporaryDir dir;
    int loans = 0;

    Fixture()
    {
        OpenBenchDatabase(dir.path(), {QStringLiteral("LoanMast"), QStringLiteral("SchMast"), QStringLiteral("SchMast2"),
                                       QStringLiteral("PaymentList"), QStringLiteral("PaymentMast"), QStringLiteral("ChargeMast"),
                                       QStringLiteral("LoanLedger")});
        // The ledger's triggers count every schedule row written, as in a real database.
        for (const char* t : {"LoanMast", "SchMast", "SchMast2", "PaymentList", "PaymentMast", "ChargeMast"})
            CreateTableIfMissing(QLatin1String(t), ConnName::Kestrel);
        InstallLoanLedger();
        AddColumnIfMissing(QStringLiteral("LoanMast"), QStringLiteral("OrgDueDate"), ConnName::Kestrel);
        loans = loanCount();
        Transaction tx;
        QSqlQuery q(Db::handle());
        q.prepare(QStringLiteral("INSERT INTO LoanMast (LoanID,CustID,LoanAmt) VALUES (?,?,?)"));
        for (int i = 0; i < loans; ++i) {
            q.bindValue(0, QStringLiteral("B%1-001").arg(i, 6, 10, QLatin1Char('0')));
            q.bindValue(1, QStringLiteral("B%1").arg(i, 6, 10, QLatin1Char('0')));
            q.bindValue(2, QString::number(1000 + (i % 97) * 250) + QStringLiteral(".0000"));
            if (!q.exec()) qFatal("benchmark data: %s", qPrintable(q.lastError().text()));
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

double peakMegabytes()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

// The bytes the process has written to files so far (its database, its log and SQLite's
// journals of single statements): Linux's count of the process's writes.
double bytesWritten()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("wchar:")) return line.mid(6).trimmed().toDouble();
    return 0;
}

// Generation alone, in memory.
void BM_GenerateOnly(benchmark::State& state)
{
    const int n = loanCount();
    int64_t rows = 0;
    GeneratedSchedule g;
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) {
            GenerateSchedule(termsOf(i), g);
            rows += g.rows.size();
            benchmark::DoNotOptimize(g.TotLoanInt);
        }
    }
    state.counters["rows_per_second"] = benchmark::Counter(double(rows), benchmark::Counter::kIsRate);
    state.counters["peak_MB"] = peakMegabytes();
}

// The project's write: generation, SchMast, LoanMast totals, SchMast2 copy, PaymentList;
// one transaction per loan.
void writeLoan(int i)
{
    const ScheduleWriteResult r = BuildLoanSchedule(termsOf(i));
    if (!r.ok) qFatal("write: %s", qPrintable(r.error));
}

// An amount as the money columns take it ("-12.3400").
QString moneyText(Money m)
{
    int64_t v = m.raw();
    const bool neg = v < 0;
    uint64_t u = neg ? uint64_t(0) - uint64_t(v) : uint64_t(v);
    char buf[32];
    int p = sizeof buf;
    for (int i = 0; i < 4; ++i) {
        buf[--p] = char('0' + u % 10);
        u /= 10;
    }
    buf[--p] = '.';
    do {
        buf[--p] = char('0' + u % 10);
        u /= 10;
    } while (u);
    if (neg) buf[--p] = '-';
    return QString::fromLatin1(buf + p, int(sizeof buf) - p);
}

// A bare INSERT of rows rows into one table, prepared once for each number of rows.
class BareInsert {
public:
    BareInsert(QString head, int columns) : head_(std::move(head)), columns_(columns) {}
    QSqlQuery& forRows(int rows)
    {
        auto it = q_.find(rows);
        if (it != q_.end()) return *it->second;
        QString one = QStringLiteral("(?");
        for (int c = 1; c < columns_; ++c) one += QStringLiteral(",?");
        one += QLatin1Char(')');
        QString sql = head_;
        for (int r = 0; r < rows; ++r) sql += (r ? QStringLiteral(",") : QString()) + one;
        auto q = std::make_unique<QSqlQuery>(Db::handle());
        if (!q->prepare(sql)) qFatal("floor: %s", qPrintable(q->lastError().text()));
        return *q_.emplace(rows, std::move(q)).first->second;
    }
private:
    QString head_;
    int columns_;
    std::map<int, std::unique_ptr<QSqlQuery>> q_;
};

// The floor: each loan's rows generated, then inserted as they are into SchMast,
// SchMast2 and PaymentList with prepared statements of chunk rows each (1: one row a
// statement), values bound; one transaction per loan. No deletes, no totals.
class BareFloor {
public:
    explicit BareFloor(int chunk) : chunk_(chunk) {}
    // Loan i's rows, under a loan code of the floor's own.
    void loan(int i);
private:
    int chunk_;
    GeneratedSchedule g;
    BareInsert sch{QStringLiteral("INSERT INTO SchMast (SchID,LoanID,CustID,DueDate,PayableAmt,CapitalAmt,InterestAmt,"
                                  "IntChargeAmt,IntAmt,Payment,CapitalPayment,InterestPayment,DragInt,DragIntPaid,LateInt,"
                                  "LoanBal,PayExtra,IntDate,FIntAmt) VALUES "),
                   19};
    BareInsert copy{QStringLiteral("INSERT INTO SchMast2 (SchID,LoanID,CustID,DueDate,PayableAmt,CapitalAmt,InterestAmt,"
                                   "LoanBal,FIntAmt) VALUES "),
                    9};
    BareInsert list{QStringLiteral("INSERT INTO PaymentList (LoanID,SeqNo,DueDate,PayDate,PayAmt,PayID,DateCreated,UserID) "
                                   "VALUES "),
                    8};
};

void BareFloor::loan(int i)
{
    const int chunk = chunk_;
    const QVariant noDate(QMetaType::fromType<QDate>());
    const QString empty = QString::fromLatin1("", 0);
    const auto work = [&]() -> int64_t {
        ScheduleTerms t = termsOf(i);
        t.LoanID = QStringLiteral("F%1-").arg(chunk) + t.LoanID;
        if (!GenerateSchedule(t, g)) return -1;
        Transaction tx;
        const auto& rows = g.rows;
        for (int start = 0; start < rows.size(); start += chunk) {
            const int n = std::min<int>(rows.size() - start, chunk);
            QSqlQuery& a = sch.forRows(n);
            QSqlQuery& b = copy.forRows(n);
            QSqlQuery& c = list.forRows(n);
            int at = 0, bt = 0, ct = 0;
            for (int k = start; k < start + n; ++k) {
                const ScheduleRow& r = rows[k];
                const QString payable = moneyText(r.PayableAmt), capital = moneyText(r.CapitalAmt),
                              interest = moneyText(r.InterestAmt), bal = moneyText(r.LoanBal),
                              fint = moneyText(r.FIntAmt);
                a.bindValue(at++, r.SchID);
                a.bindValue(at++, r.LoanID);
                a.bindValue(at++, r.CustID);
                a.bindValue(at++, r.DueDate);
                a.bindValue(at++, payable);
                a.bindValue(at++, capital);
                a.bindValue(at++, interest);
                for (const Money* m : {&r.IntChargeAmt, &r.IntAmt, &r.Payment, &r.CapitalPayment, &r.InterestPayment,
                                       &r.DragInt, &r.DragIntPaid, &r.LateInt})
                    a.bindValue(at++, moneyText(*m));
                a.bindValue(at++, bal);
                a.bindValue(at++, moneyText(r.PayExtra));
                a.bindValue(at++, r.IntDate);
                a.bindValue(at++, fint);

                b.bindValue(bt++, r.SchID);
                b.bindValue(bt++, r.LoanID);
                b.bindValue(bt++, r.CustID);
                b.bindValue(bt++, r.DueDate);
                b.bindValue(bt++, payable);
                b.bindValue(bt++, capital);
                b.bindValue(bt++, interest);
                b.bindValue(bt++, bal);
                b.bindValue(bt++, fint);

                c.bindValue(ct++, r.LoanID);
                c.bindValue(ct++, r.SchID);
                c.bindValue(ct++, r.DueDate);
                c.bindValue(ct++, r.DueDate);
                c.bindValue(ct++, payable);
                c.bindValue(ct++, empty);
                c.bindValue(ct++, noDate);
                c.bindValue(ct++, empty);
            }
            if (!a.exec() || !b.exec() || !c.exec()) return -1;
        }
        tx.commit();
        return rows.size();
    };
    if (work() < 0) qFatal("floor%d: write failed", chunk);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RegisterBenchmark("BM_GenerateOnly", BM_GenerateOnly)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // Each round the three cases write every loan, taking turns a loan at a time (each
    // under its own loan codes), into the same tables, emptied before the round.
    Fixture& fx = fixture();
    BareFloor floor1(1), floor50(50);
    const std::vector<std::pair<std::string, std::function<void(int)>>> cases{
        {"floor1", [&](int i) { floor1.loan(i); }},
        {"floor50", [&](int i) { floor50.loan(i); }},
        {"write", writeLoan}};
    bench::Rounds rounds;
    std::map<std::string, std::vector<double>> written;
    for (int r = 0; r < repetitions(); ++r) {
        fx.clearSchedules();
        bench::Tally tally;
        std::map<std::string, double> bytes;
        for (int i = 0; i < fx.loans; ++i)
            for (size_t k = 0; k < cases.size(); ++k) {
                const auto& [name, work] = cases[(k + i) % cases.size()];
                const double before = bytesWritten();
                tally.time(name, [&] { work(i); });
                bytes[name] += bytesWritten() - before;
            }
        tally.recordInto(rounds);
        for (const auto& [name, b] : bytes) written[name].push_back(b);
    }

    const int loans = fx.loans;
    std::printf("\nschedule write of %d loans (%s), rounds of a loan of each case in turn; milliseconds a loan, median (min-max):\n", loans,
                Db::kind() == DbKind::SQLite ? "SQLite" : "server");
    for (const char* c : {"floor1", "floor50", "write"}) rounds.printCase(c, loans);
    const std::string fastest = rounds.median("floor1") <= rounds.median("floor50") ? "floor1" : "floor50";
    rounds.printGoal("write / fastest floor (" + fastest + ")", "write", fastest, "<= 1.1x", loans);
    if (Db::kind() == DbKind::SQLite) {
        std::printf("  KB written a loan:");
        for (const char* c : {"floor1", "floor50", "write"})
            std::printf("  %s %.1f", c, bench::Median(written[c]) / 1024 / loans);
        std::printf("\n");
    }
    std::printf("  peak memory: %.0f MB\n", peakMegabytes());
    Db::close(ConnName::Kestrel);
    return 0;
}
