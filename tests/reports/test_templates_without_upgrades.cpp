// Every shipped template runs on a database made without the upgrade steps (the
// columns an upgrade step adds are not there).
#include "core/catalog.h"
#include "core/db.h"
#include "reports/engine/engine.h"
#include "reports/engine/template.h"
#include "support/testdb.h"
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

class ShippedTemplatesNoUpgrades : public DbTest {
public:
    ShippedTemplatesNoUpgrades() { runUpgrades_ = false; }
};

TEST_F(ShippedTemplatesNoUpgrades, EveryQueryRuns)
{
    ASSERT_FALSE(ColumnExists(QStringLiteral("PaymentMast"), QStringLiteral("AMLACode")));
    const QDir dir(QStringLiteral(KESTREL_REPORT_TEMPLATES));
    const QStringList files = dir.entryList({QStringLiteral("*.json")}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& f : files) {
        if (f.endsWith(QLatin1String(".base.json"))) continue;  // shared parts, no report of their own
        SCOPED_TRACE(f.toStdString());
        QFile file(dir.filePath(f));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString name = QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("report")).toString();
        ReportTemplate t;
        QString err;
        ASSERT_TRUE(LoadReportTemplate({dir.path()}, name, &t, &err)) << err.toStdString();
        // A table that an upgrade step creates is not there yet: its report waits for it.
        const TableDef* from = Catalog::instance().table(t.fromTable);
        if (from && !from->createdBy.isEmpty()) continue;
        // A template of its own store reads that store.
        const QString conn = t.connection.isEmpty() ? ConnName::Kestrel : t.connection;
        if (!Db::isOpen(conn)) {
            QString openError;
            ASSERT_TRUE(db_->open(conn, from ? from->store : Store::Business, true, &openError)) << openError.toStdString();
        }
        ReportQuery q;
        ASSERT_TRUE(BuildReportQuery(t, QString(), conn, &q, &err)) << err.toStdString();
        EXPECT_NO_THROW(OpenQuery(q.sql, q.binds, conn)) << q.sql.toStdString();
    }
}

} // namespace
