// Conversion of a large legacy data file (10,000 customers, 20,000 loans, 400,000 payments)
// on SQLite, rebuild included, beside a bare insert of the same rows.
#include "bench_source.h"
#include "core/catalog.h"
#include "dbconv/convert.h"
#include "legacydata.h"
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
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
    for (const QString& t : tables) CreateTableIfMissing(t, ConnName::Kestrel);
    const qint64 rowsTotal = qint64(customers) + loans + payments;
    for (auto _ : state) {
        // Bare insert of the same rows (keys only), the floor.
        QElapsedTimer bare;
        bare.start();
        {
            Transaction tx;
            QSqlQuery q(Db::handle());
            q.prepare(QStringLiteral("INSERT INTO MonthlyMast (CompCode, MonthKey) VALUES (?, ?)"));
            for (qint64 i = 0; i < rowsTotal; ++i) {
                q.bindValue(0, QStringLiteral("BR"));
                q.bindValue(1, QString::number(i));
                q.exec();
            }
            tx.rollback();
        }
        const double bareSecs = bare.nsecsElapsed() / 1e9;

        int captions = 0, steps = 0, rowTicks = 0;
        LegacyImportProgress prog;
        prog.caption = [&](const QString&) { ++captions; };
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
        if (!out.ok) { state.SkipWithError(qPrintable(out.error)); return; }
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
BENCHMARK(BM_ConvertLegacyFile)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
