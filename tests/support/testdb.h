#pragma once
// Fresh databases for tests: an SQLite file, or a new PostgreSQL database reached through
// ODBC when KESTREL_TEST_BACKEND=pg (the server named by KESTREL_PG_CONNSTR).
#include "core/catalog.h"
#include "core/db.h"
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Failure output: texts in quotes, lists one entry a line.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    for (const QString& s : l) *os << "\n  " << s.toStdString();
}

enum class TestBackend { SQLite, PostgreSQL };
TestBackend CurrentTestBackend();
// The ODBC connection string of the test server (without DATABASE), empty when none.
QString TestServerConnectionString();

// Every cell of the rows as text, one line a row, cells joined by "|" and a null as "<null>".
QStringList RecordsetLines(const Recordset& rs);

class TestDatabase {
public:
    TestDatabase();
    ~TestDatabase();
    // Makes a fresh database and opens it under the connection name. With base tables,
    // the catalogue's base tables of the store are created. False with a message.
    bool open(const QString& connName, Store store, bool baseTables, QString* error);
    // The data source text the connection was opened with.
    QString dataSource(const QString& connName) const;
    QString folder() const { return dir_.path(); }
    // A fresh, empty database's data source (not opened).
    QString newDataSource(const QString& label, QString* error);
private:
    QTemporaryDir dir_;
    QStringList pgDatabases_;
    QStringList opened_;
};

// A test with a fresh business database (base tables, every upgrade step run, settings
// loaded), the program folder in a temporary folder, and clean process-wide values.
class DbTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Set before SetUp runs (in the constructor) to leave the upgrade steps out.
    bool runUpgrades_ = true;
    std::unique_ptr<TestDatabase> db_;
    QString home_;
};
