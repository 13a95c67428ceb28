#pragma once
// The benchmarks' database: KESTREL_BENCH_SOURCE (a data source as Db::open takes it,
// e.g. the PostgreSQL test server's connection string), else an SQLite file in the
// given folder. On a server the benchmark's tables are dropped first, unless
// KESTREL_BENCH_FILLED asks for those a run left.
#include "core/dates.h"
#include "core/db.h"
#include <QDir>
#include <QStringList>

inline void OpenBenchDatabase(const QString& folder, const QStringList& tables)
{
    PinLocalTimeZone(); // as the application does at its start
    const QString source = qEnvironmentVariable("KESTREL_BENCH_SOURCE");
    const QString ds = source.isEmpty() ? QDir(folder).filePath(QStringLiteral("bench.db")) : source;
    QString err;
    if (!Db::open(ConnName::Kestrel, ds, &err)) qFatal("cannot open the benchmark database: %s", qPrintable(err));
    if (!source.isEmpty() && !qEnvironmentVariableIsSet("KESTREL_BENCH_FILLED"))
        for (const QString& t : tables) Exec(QStringLiteral("DROP TABLE IF EXISTS ") + t);
    fprintf(stderr, "engine: %s\n", Db::kind() == DbKind::SQLite ? "SQLite" : "server");
}
