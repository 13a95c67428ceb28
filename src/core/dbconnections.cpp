#include "core/db.h"
#include "core/dbinternal.h"
#include "core/loanledger.h"
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

using namespace dbdetail;

namespace {
// What a closed store is and what sets it up, in words for staff.
QString notOpenWords(const QString& name)
{
    if (name == ConnName::Kestrel)
        return QStringLiteral("The business database is not open: check the data source in company.ini and start the program again.");
    if (name == ConnName::Audit)
        return QStringLiteral("The audit log database is not open: set AuditDataSource in kestrel.ini (without it, the "
                              "database code followed by \"-Logs\" beside the business database is used).");
    if (name == ConnName::Sms)
        return QStringLiteral("The SMS database is not open: set the SMS server in the SMSServer setting "
                              "(or SmsDataSource in kestrel.ini).");
    if (name == ConnName::Accounting)
        return QStringLiteral("The accounting package's database is not open: switch the link on with the LinkAcc "
                              "setting (and the accounting-link flag of company.ini) and set AccountingDataSource in "
                              "kestrel.ini.");
    if (name == ConnName::Linked)
        return QStringLiteral("The linked database is not open: set its data source in the LinkDB setting.");
    if (name == ConnName::Central)
        return QStringLiteral("The central configuration database is not open: set CentralDataSource in kestrel.ini.");
    if (name == ConnName::CardReader)
        return QStringLiteral("The card reader's database is not open: set its file in the MyKadDatabase setting.");
    if (name == ConnName::Photo)
        return QStringLiteral("The identity-card photo database is not open: identity-card reading is not set up "
                              "on this workstation.");
    return QStringLiteral("The database %1 is not open.").arg(name);
}

// The same, with why its last opening failed.
QString notOpenText(const QString& name)
{
    const QString why = g_openFailures.value(name);
    return notOpenWords(name) + (why.isEmpty() ? QString() : QStringLiteral("\nIt could not be opened: ") + why);
}

} // namespace

QSqlDatabase dbdetail::checkedHandle(const QString& name)
{
    if (!QSqlDatabase::contains(name)) throw DbError(notOpenText(name));
    QSqlDatabase db = QSqlDatabase::database(name, false);
    if (!db.isOpen()) throw DbError(notOpenText(name));
    return db;
}

namespace {
// The PostgreSQL ODBC driver by default sets a savepoint before every statement in a
// transaction, one more round trip each, to take back a failed statement alone. Here a
// failed statement fails its whole transaction (statementFailed), so the driver is told
// to leave errors to the program, unless the connection string chooses otherwise.
bool namesPostgresDriver(const QString& ds)
{
    static const QRegularExpression driver(QStringLiteral("(^|;)\\s*DRIVER\\s*=\\s*\\{?[^;}]*postgres"),
                                           QRegularExpression::CaseInsensitiveOption);
    return ds.contains(driver);
}
bool choosesRollbackLevel(const QString& ds)
{
    static const QRegularExpression protocol(QStringLiteral("(^|;)\\s*PROTOCOL\\s*="), QRegularExpression::CaseInsensitiveOption);
    return ds.contains(protocol);
}
QString withErrorsLeftToProgram(QString ds)
{
    // A bare data source name (or .dsn file) stays first: the Qt driver names it DSN (FILEDSN).
    if (!ds.trimmed().endsWith(QLatin1Char(';'))) ds += QLatin1Char(';');
    return ds + QStringLiteral("Protocol=7.4-0;");
}
} // namespace

namespace Db {

bool isSqliteSource(const QString& ds)
{
    return ds.startsWith(QLatin1String("sqlite:"), Qt::CaseInsensitive) || ds.endsWith(QLatin1String(".db"), Qt::CaseInsensitive);
}

bool open(const QString& name, const QString& ds, QString* error, const QString& user, const QString& password)
{
    close(name);
    QSqlDatabase db;
    if (isSqliteSource(ds)) {
        const QString path = ds.startsWith(QLatin1String("sqlite:"), Qt::CaseInsensitive) ? ds.mid(7) : ds;
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=15000"));
    } else {
        db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name);
        db.setDatabaseName(namesPostgresDriver(ds) && !choosesRollbackLevel(ds) ? withErrorsLeftToProgram(ds) : ds);
        if (!user.isEmpty()) db.setUserName(user);
        if (!password.isEmpty()) db.setPassword(password);
    }
    const auto failed = [&] {
        const QString why = errorText(db.lastError());
        if (error) *error = why;
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        g_openFailures.insert(name, why);
        return false;
    };
    if (!db.open()) return failed();
    if (!isSqlite(db) && db.driver()->dbmsType() == QSqlDriver::PostgreSQL && !namesPostgresDriver(ds)
        && !choosesRollbackLevel(ds)) {
        // A data source name that turned out to be PostgreSQL: opened again with the option.
        db.close();
        db.setDatabaseName(withErrorsLeftToProgram(ds));
        if (!db.open()) return failed();
    }
    g_sources.insert(name, ds);
    g_txDepth.insert(name, 0);
    g_openFailures.remove(name);
    if (isSqlite(db)) {
        QSqlQuery q(db);
        q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        q.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
        // 64 MB of pages kept by the connection (the default 2 MB re-reads a deep list's pages from the system).
        q.exec(QStringLiteral("PRAGMA cache_size=-65536"));
    }
    for (const QString& sql : Dialect::sessionSetup(kind(name))) {
        QSqlQuery q(db);
        if (!q.exec(sql)) {
            const QString why = errorText(q.lastError());
            if (error) *error = why;
            q = QSqlQuery();
            db = QSqlDatabase();
            close(name);
            g_openFailures.insert(name, why);
            return false;
        }
    }
    return true;
}

void close(const QString& name)
{
    dropStatements(name);
    ForgetLoanLedgerSeen(name);
    g_waiting.remove(name);
    g_serverStatements.remove(name);
    if (!QSqlDatabase::contains(name)) return;
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen()) db.close();
    }
    QSqlDatabase::removeDatabase(name);
    g_sources.remove(name);
    g_txDepth.remove(name);
    g_openFailures.remove(name);
}

bool isOpen(const QString& name)
{
    return QSqlDatabase::contains(name) && QSqlDatabase::database(name, false).isOpen();
}

QSqlDatabase handle(const QString& name) { return checkedHandle(name); }

DbKind kind(const QString& name)
{
    if (!QSqlDatabase::contains(name)) return DbKind::SQLite;
    QSqlDatabase db = QSqlDatabase::database(name, false);
    if (db.driverName() == QLatin1String("QSQLITE")) return DbKind::SQLite;
    if (db.driverName() == QLatin1String("QPSQL")) return DbKind::PostgreSQL;
    switch (db.driver()->dbmsType()) {
    case QSqlDriver::PostgreSQL: return DbKind::PostgreSQL;
    case QSqlDriver::SQLite: return DbKind::SQLite;
    default: return DbKind::SqlServer;
    }
}

QString dataSource(const QString& name) { return g_sources.value(name); }

void setServerNowForTesting(const QDateTime& dt) { g_fixedNow = dt; }
}
