/*
 * Gives each test fresh databases, as SQLite files or on a PostgreSQL server as the environment
 * chooses. DbTest::SetUp opens the business and audit stores through a TestDatabase and sets the
 * globals that refer to them, before any upgrade steps run and the settings are loaded. TearDown
 * destroys the TestDatabase, which closes its connections and drops the server databases it
 * created.
 */
#include "support/testdb.h"
#include "core/db.h"
#include "core/dbstartup.h"
#include "core/globals.h"
#include "core/settings.h"
#include "core/upgrade.h"
#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QUuid>

namespace {
QString adminConnName() { return QStringLiteral("test_admin"); }

// Works over one connection to the postgres database, opened on first use and kept for later
// calls, because a database cannot be dropped from a session connected to it.
bool adminExec(const QString& sql, QString* error)
{
    const QString base = TestServerConnectionString();
    if (!Db::isOpen(adminConnName())) {
        if (!Db::open(adminConnName(), WithOdbcDatabase(base, QStringLiteral("postgres")), error)) return false;
    }
    try {
        Exec(sql, {}, adminConnName());
        return true;
    } catch (const DbError& e) {
        if (error) *error = e.text();
        return false;
    }
}
}

TestBackend CurrentTestBackend()
{
    return qEnvironmentVariable("KESTREL_TEST_BACKEND") == QLatin1String("pg") ? TestBackend::PostgreSQL : TestBackend::SQLite;
}

QString TestServerConnectionString() { return qEnvironmentVariable("KESTREL_PG_CONNSTR"); }

TestDatabase::TestDatabase() = default;

TestDatabase::~TestDatabase()
{
    // Connections close first, since PostgreSQL refuses to drop a database that still has
    // sessions. Failed drops are ignored.
    for (const QString& c : opened_) Db::close(c);
    for (const QString& d : pgDatabases_) adminExec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(d), nullptr);
}

QString TestDatabase::newDataSource(const QString& label, QString* error)
{
    static QAtomicInt counter;
    if (CurrentTestBackend() == TestBackend::SQLite)
        return dir_.path() + QLatin1Char('/') + label + QString::number(counter.fetchAndAddRelaxed(1)) + QStringLiteral(".db");
    // The process id separates test runs sharing a server, and the static counter separates calls
    // within one. PostgreSQL folds unquoted names to lower case, so the label is lowered to match
    // the name in the connection string: process 812, counter 2 and label Audit give
    // kt_812_2_audit.
    const QString name = QStringLiteral("kt_%1_%2_%3").arg(QCoreApplication::applicationPid())
                             .arg(counter.fetchAndAddRelaxed(1)).arg(label.toLower());
    if (!adminExec(QStringLiteral("CREATE DATABASE %1").arg(name), error)) return QString();
    pgDatabases_ << name;
    return WithOdbcDatabase(TestServerConnectionString(), name);
}

bool TestDatabase::open(const QString& connName, Store store, bool baseTables, QString* error)
{
    const QString ds = newDataSource(connName, error);
    if (ds.isEmpty()) return false;
    if (!Db::open(connName, ds, error)) return false;
    // Listed before the tables are made, so the destructor closes the connection even if that step
    // fails.
    opened_ << connName;
    if (baseTables) {
        try {
            CreateBaseTables(store, connName);
        } catch (const DbError& e) {
            if (error) *error = e.text();
            return false;
        }
    }
    return true;
}

QString TestDatabase::dataSource(const QString& connName) const { return Db::dataSource(connName); }

void DbTest::SetUp()
{
    // Skipping returns from SetUp with db_ still empty; TearDown runs all the same, and its
    // reset() then does nothing.
    if (CurrentTestBackend() == TestBackend::PostgreSQL && TestServerConnectionString().isEmpty())
        GTEST_SKIP() << "no PostgreSQL test server (KESTREL_PG_CONNSTR)";
    ResetProcessValues();
    db_ = std::make_unique<TestDatabase>();
    home_ = db_->folder();
    ReportPath = home_;
    PhotoRoot = home_ + QStringLiteral("/Photo");
    DatabaseCode = QStringLiteral("KT");
    QString err;
    ASSERT_TRUE(db_->open(ConnName::Kestrel, Store::Business, true, &err)) << err.toStdString();
    ASSERT_TRUE(db_->open(ConnName::Audit, Store::Audit, true, &err)) << err.toStdString();
    DataSourceName = db_->dataSource(ConnName::Kestrel);
    if (runUpgrades_) {
        ASSERT_TRUE(RunUpgradeSteps({}, &err)) << err.toStdString();
    }
    ASSERT_TRUE(LoadSettings(&err)) << err.toStdString();
}

void DbTest::TearDown()
{
    Db::setServerNowForTesting(QDateTime());
    db_.reset();
    ResetProcessValues();
}

QStringList RecordsetLines(const Recordset& rs)
{
    QStringList out;
    for (int r = 0; r < rs.rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < rs.columnCount(); ++c) {
            const QVariant v = rs.value(r, c);
            // The marker keeps NULL apart from an empty string: 5, NULL and an empty text give
            // 5|<null>| as the line.
            row << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        }
        out << row.join(QLatin1Char('|'));
    }
    return out;
}
