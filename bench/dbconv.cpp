// Conversion of a large legacy data file (10,000 customers, 20,000 loans, 400,000 payments)
// on SQLite, rebuild included, beside a bare insert of the same rows.
#include "bench_source.h"
#include "core/catalog.h"
#include "core/globals.h"
#include "core/loanledger.h"
#include "core/loannameorder.h"
#include "dbconv/convert.h"
#include "legacydata.h"
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
// Times the import of a generated legacy file against a plain insert of as many rows into the same
// tables, and reports both speeds and their ratio. The file and the tables are made before the
// timed loop. Inside it the bare insert goes first and is rolled back, so that it leaves no rows
// for the import. Each has its own timer, and a failure in either ends the benchmark with an
// error. The sizes come from the environment, with defaults for unset variables.
int envInt(const char* name, int dflt) { return qEnvironmentVariableIsSet(name) ? qEnvironmentVariableIntValue(name) : dflt; }

void BM_ConvertLegacyFile(benchmark::State& state)
{
    const int customers = envInt("KESTREL_BENCH_CUSTOMERS", 10000);
    const int loans = envInt("KESTREL_BENCH_LOANS", 20000);
    const int payments = envInt("KESTREL_BENCH_PAYMENTS", 400000);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("legacy.mdb"));
    QString err;
    if (!WriteLargeLegacyFile(file, customers, loans, payments, &err)) { state.SkipWithError(qPrintable(err)); return; }
    QStringList tables;
    for (const TableDef* t : Catalog::instance().tables(Store::Business)) tables << t->name;
    OpenBenchDatabase(dir.path(), tables);
    ReportPath = dir.path(); // the day log of the run, not the current folder's
    for (const QString& t : tables) CreateTableIfMissing(t, ConnName::Kestrel);
    // Installed once the tables exist and before either timing, so that both sides meet the same
    // schema.
    InstallLoanLedger();
    InstallLoanNameOrder();
    const qint64 rowsTotal = qint64(customers) + loans + payments;
    // The library times the whole loop body, bare insert and import together; the separate figures
    // are in the counters set at its end.
    for (auto _ : state) {
        // Bare insert of as many rows of the same width into the same tables, the floor.
        QElapsedTimer bare;
        bare.start();
        {
            Transaction tx;
            const QList<QPair<QString, int>> widths = {{QStringLiteral("CustMast"), customers},
                                                       {QStringLiteral("LoanMast"), loans},
                                                       {QStringLiteral("PaymentMast"), payments}};
            for (const auto& [table, n] : widths) {
                const TableDef* td = Catalog::instance().table(table);
                QStringList cols, marks;
                QVariantList values;
                for (const ColumnDef& c : td->columns) {
                    if (c.identity) continue;
                    cols << c.name;
                    marks << QStringLiteral("?");
                    switch (c.type) {
                    case ColType::Text: case ColType::Memo: values << QStringLiteral("x"); break;
                    case ColType::DateTime: values << QDate(2020, 1, 1); break;
                    case ColType::Money: case ColType::Decimal: values << QStringLiteral("1.0000"); break;
                    default: values << 0; break;
                    }
                }
                QSqlQuery q(Db::handle());
                q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
                for (int i = 0; i < n; ++i) {
                    // The first column that is not an identity gets a new text for each row
                    // (BARE0, BARE1), since a repeated key would be refused; it must therefore be
                    // a text column.
                    values[0] = QStringLiteral("BARE%1").arg(i);
                    for (int k = 0; k < values.size(); ++k) q.bindValue(k, values[k]);
                    if (!q.exec()) { state.SkipWithError("bare insert failed"); return; }
                }
            }
            tx.rollback();
        }
        // Read after the rollback, so the bare time holds the cost of undoing the rows and no
        // commit.
        const double bareSecs = bare.nsecsElapsed() / 1e9;

        int captions = 0, steps = 0, rowTicks = 0;
        LegacyImportProgress prog;
        QElapsedTimer stepTimer;
        stepTimer.start();
        QString last;
        // A caption's time is known only when the next arrives: if B comes 3 s after A, A is
        // printed then with 3.0 s. The first call finds last empty and prints nothing.
        prog.caption = [&](const QString& c) {
            if (!last.isEmpty()) fprintf(stderr, "  %-50s %6.1f s\n", qPrintable(last), stepTimer.nsecsElapsed() / 1e9);
            stepTimer.restart();
            last = c;
            ++captions;
        };
        prog.step = [&](int) { ++steps; };
        prog.rows = [&](int) { ++rowTicks; };
        LegacyImportOptions opt;
        opt.compCode = QStringLiteral("KL");
        opt.fileName = file;
        opt.clearData = true;
        opt.password = kFixturePassword;
        QElapsedTimer t;
        t.start();
        const LegacyImportOutcome out = ImportLegacyData(opt, prog);
        const double secs = t.nsecsElapsed() / 1e9;
        // The final caption has no successor to print it. This comes before the outcome is tested,
        // so a failed import still shows the stage it reached.
        fprintf(stderr, "  %-50s %6.1f s\n", qPrintable(last), stepTimer.nsecsElapsed() / 1e9);
        if (!out.ok) { state.SkipWithError(qPrintable(out.error)); return; }
        // For example, 430,000 rows in 86 s are 5,000 a second; a bare insert of 21.5 s gives
        // 20,000 and a ratio of 4.
        state.counters["rows_per_s"] = rowsTotal / secs;
        state.counters["bare_rows_per_s"] = rowsTotal / bareSecs;
        state.counters["ratio"] = secs / bareSecs;
        fprintf(stderr, "converted %lld rows in %.1f s (%.0f rows/s, rebuild included; %d loans rebuilt, %lld failed); "
                        "bare insert %.1f s (%.0f rows/s); ratio %.2f; progress: %d captions, %d steps, %d row ticks\n",
                rowsTotal, secs, rowsTotal / secs, out.loansRebuilt, qint64(out.rebuildFailures.size()), bareSecs,
                rowsTotal / bareSecs, secs / bareSecs, captions, steps, rowTicks);
    }
}
}
// One iteration is fixed, since the library would otherwise choose the count and might repeat the
// whole conversion.
BENCHMARK(BM_ConvertLegacyFile)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
