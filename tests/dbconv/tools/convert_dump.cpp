// Converts legacy data files into a new SQLite file, for comparing what a conversion stores
// before and after a change: convert_dump <out.db> <legacy file> [<legacy file> ...]
// (each file is imported under its own company code, KA, KB, ...). With --large C,L,P the
// first file is written first as the benchmark's large file of that many customers, loans
// and payments. compare_stored.sh beside this file dumps every table, sorted.
#include "core/catalog.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/settings.h"
#include "core/upgrade.h"
#include "dbconv/convert.h"
#include "legacydata.h"
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QList<int> large;
    if (args.size() > 1 && args.first() == QLatin1String("--large")) {
        for (const QString& n : args.at(1).split(QLatin1Char(','))) large << n.toInt();
        args = args.mid(2);
    }
    if (args.size() < 2 || (!large.isEmpty() && large.size() != 3)) {
        std::fprintf(stderr, "usage: convert_dump [--large C,L,P] out.db legacy.mdb [legacy.mdb ...]\n");
        return 2;
    }
    QString err;
    if (!large.isEmpty() && !WriteLargeLegacyFile(args.at(1), large[0], large[1], large[2], &err)) {
        std::fprintf(stderr, "%s\n", qPrintable(err));
        return 1;
    }
    QFile::remove(args.at(0));
    const QString audit = args.at(0) + QStringLiteral(".audit.db");
    QFile::remove(audit);
    ResetProcessValues();
    ReportPath = QFileInfo(args.at(0)).absolutePath(); // the day log goes beside the output
    if (!Db::open(ConnName::Kestrel, args.at(0), &err) || !Db::open(ConnName::Audit, audit, &err)) {
        std::fprintf(stderr, "%s\n", qPrintable(err));
        return 1;
    }
    CreateBaseTables(Store::Business, ConnName::Kestrel);
    CreateBaseTables(Store::Audit, ConnName::Audit);
    if (!RunUpgradeSteps({}, &err) || !LoadSettings(&err)) {
        std::fprintf(stderr, "%s\n", qPrintable(err));
        return 1;
    }
    for (int i = 1; i < args.size(); ++i) {
        LegacyImportOptions o;
        o.compCode = QStringLiteral("K") + QChar(u'A' + i - 1);
        o.fileName = args.at(i);
        o.clearData = i == 1;
        o.password = kFixturePassword;
        const LegacyImportOutcome out = ImportLegacyData(o);
        std::fprintf(stderr, "%s: %s, %d loans rebuilt, %lld failures\n", qPrintable(args.at(i)),
                     out.ok ? "ok" : qPrintable(out.error), out.loansRebuilt, qint64(out.rebuildFailures.size()));
        if (!out.ok) return 1;
    }
    return 0;
}
