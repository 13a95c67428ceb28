#include "core/db.h"
#include <QRandomGenerator>
#include <QThread>
#include <algorithm>
#include <utility>
#include <list>
#include "core/dates.h"
#include "core/prompts.h"
#include "core/sqltext.h"
#include "core/textwidths.h"
#include <QHash>
#include <QRegularExpression>
#include <QMutex>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSet>

namespace {
QHash<QString, int> g_txDepth;
QHash<QString, bool> g_rollbackOnly; // an inner step gave up: the outer commit must fail
QHash<QString, QString> g_failedStep; // why, when a statement of the transaction failed
// The money rows the open transaction has locked, for the lock order.
struct HeldLocks {
    QSet<QString> loans, customers;
    QString lastLoan, lastCustomer; // the highest code locked of each
    bool counters = false;          // a numbering counter is locked: nothing of the above follows
};
QHash<QString, HeldLocks> g_held;
QStringList g_lockOrderBreaks;
bool g_lockOrderStrict = false;
void forgetLocks(const QString& conn) { g_held.remove(conn); }
// A lock taken out of the order: recorded, and refused when the check is strict.
void lockOrderBroken(const QString& what)
{
    if (g_lockOrderBreaks.size() < 100) g_lockOrderBreaks << what;
    if (g_lockOrderStrict) throw DbError(QStringLiteral("Lock order broken: ") + what);
}
// ExecLater's statements, not yet sent.
struct SqlStatement {
    QString sql;
    QVariantList binds;
};
QHash<QString, QVector<SqlStatement>> g_waiting;
// Waiting statements past this many are sent without waiting for a next statement.
constexpr int kMostWaiting = 64;
// The statements a joined run has prepared on the server (by text), per connection.
struct ServerStatements {
    QHash<QString, QString> names;
    int made = 0;
};
QHash<QString, ServerStatements> g_serverStatements;
constexpr int kMostServerStatements = 512;
QHash<QString, QVector<std::function<void()>>> g_afterCommit;
void runAfterCommit(const QString& conn)
{
    const QVector<std::function<void()>> work = g_afterCommit.take(conn);
    for (const auto& w : work) w();
}
QHash<QString, QString> g_sources;
QHash<QString, qint64> g_roundTrips; // statements and runs sent, commits and rollbacks
// PostgreSQL's time inside the open transaction, where it stays the time the transaction began.
QHash<QString, QDateTime> g_transactionNow;
QHash<QString, QString> g_openFailures; // why the last opening of a connection failed
QDateTime g_fixedNow;

QString errorText(const QSqlError& e)
{
    QString t = e.text().trimmed();
    if (t.isEmpty()) t = e.databaseText().trimmed();
    if (t.isEmpty()) t = e.driverText().trimmed();
    return t.isEmpty() ? QStringLiteral("unknown database error") : t;
}

// A statement failed. On PostgreSQL the server has then ended the open transaction's work
// (every later statement is refused): its commit must fail, naming the first cause.
DbError statementFailed(const QString& conn, const QString& why);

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

QSqlDatabase checkedHandle(const QString& name)
{
    if (!QSqlDatabase::contains(name)) throw DbError(notOpenText(name));
    QSqlDatabase db = QSqlDatabase::database(name, false);
    if (!db.isOpen()) throw DbError(notOpenText(name));
    return db;
}

bool isSqlite(const QSqlDatabase& db) { return db.driverName() == QLatin1String("QSQLITE"); }

// Prepared statements kept per connection, keyed by their text, the least recently used
// dropped past the bound. A statement is taken out while it runs and put back, finished
// (no open cursor, no lock held), only when it ran well.
constexpr int kCachedStatements = 256;
struct StatementCache {
    const QSqlDriver* driver = nullptr;
    std::list<std::pair<QString, QSqlQuery>> lru; // most recent first
    QHash<QString, std::list<std::pair<QString, QSqlQuery>>::iterator> byText;
};
// Never destroyed: at exit the drivers may be gone before it.
QHash<QString, StatementCache>& g_statements = *new QHash<QString, StatementCache>;

void dropStatements(const QString& conn) { g_statements.remove(conn); }

QSqlQuery preparedStatement(const QString& conn, const QSqlDatabase& db, const QString& sql, bool* reused)
{
    StatementCache& c = g_statements[conn];
    if (c.driver != db.driver()) {
        c.lru.clear();
        c.byText.clear();
        c.driver = db.driver();
    }
    const auto it = c.byText.find(sql);
    if (it != c.byText.end()) {
        QSqlQuery q = std::move(it.value()->second);
        c.lru.erase(it.value());
        c.byText.erase(it);
        *reused = true;
        return q;
    }
    *reused = false;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.prepare(sql)) throw statementFailed(conn, errorText(q.lastError()));
    return q;
}

void keepStatement(const QString& conn, const QString& sql, QSqlQuery&& q)
{
    q.finish();
    const auto found = g_statements.find(conn);
    if (found == g_statements.end() || found->driver != q.driver()) return;
    StatementCache& c = *found;
    c.lru.emplace_front(sql, std::move(q));
    c.byText.insert(sql, c.lru.begin());
    while (int(c.lru.size()) > kCachedStatements) {
        c.byText.remove(c.lru.back().first);
        c.lru.pop_back();
    }
}

// A statement that changes tables: kept statements may no longer fit them.
bool changesSchema(const QString& sql)
{
    static const QRegularExpression ddl(QStringLiteral("^\\s*(CREATE|ALTER|DROP)\\b"), QRegularExpression::CaseInsensitiveOption);
    return sql.contains(ddl);
}

void bindAll(QSqlQuery& q, const QVariantList& binds)
{
    for (int i = 0; i < binds.size(); ++i) {
        const QVariant& v = binds.at(i);
        // Some drivers cut a text at a NUL without a word: refuse it whole instead.
        if (v.typeId() == QMetaType::QString && v.toString().contains(QChar(0)))
            throw DbError(QStringLiteral("A text holds a NUL character and cannot be stored: %1")
                              .arg(v.toString().replace(QChar(0), QStringLiteral("\\0")).left(60)));
        q.bindValue(i, v);
    }
}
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

DbError statementFailed(const QString& conn, const QString& why)
{
    if (InTransaction(conn) && Db::kind(conn) == DbKind::PostgreSQL && !g_rollbackOnly.value(conn)) {
        g_rollbackOnly[conn] = true;
        g_failedStep.insert(conn, why);
    }
    return DbError(why);
}
}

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

int Recordset::indexOf(const QString& column) const
{
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_.at(i).compare(column, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QVariant Recordset::value(int row, int col) const
{
    if (row < 0 || row >= rows_.size() || col < 0 || col >= columns_.size()) return QVariant();
    return rows_.at(row).at(col);
}

QVariant Recordset::value(int row, const QString& col) const
{
    const int c = indexOf(col);
    if (c < 0) throw DbError(QStringLiteral("Item cannot be found in the collection: %1").arg(col));
    return value(row, c);
}

QString Recordset::text(int row, int col) const
{
    const QVariant v = value(row, col);
    return v.isNull() ? QString() : v.toString();
}

QString Recordset::text(int row, const QString& col) const
{
    const QVariant v = value(row, col);
    return v.isNull() ? QString() : v.toString();
}

double Recordset::number(int row, const QString& col) const
{
    const QVariant v = value(row, col);
    if (v.isNull()) return 0.0;
    QString t = v.toString();
    t.remove(QLatin1Char(','));
    return t.toDouble();
}

qint64 Recordset::integer(int row, const QString& col) const
{
    const QVariant v = value(row, col);
    if (v.isNull()) return 0;
    bool ok = false;
    qint64 n = v.toString().trimmed().toLongLong(&ok);
    if (!ok) n = qint64(RoundToWhole(v.toString().toDouble()));
    return n;
}

std::optional<QDate> Recordset::date(int row, const QString& col) const { return DateFromVariant(value(row, col)); }
std::optional<QDateTime> Recordset::dateTime(int row, const QString& col) const { return DateTimeFromVariant(value(row, col)); }

namespace {
Recordset readAll(QSqlQuery& q, const QString& conn)
{
    Recordset rs;
    if (!q.isSelect()) return rs; // an action statement: no rows
    const QSqlRecord rec = q.record();
    QStringList cols;
    for (int i = 0; i < rec.count(); ++i) cols << rec.fieldName(i);
    rs.setColumns(cols);
    while (q.next()) {
        QVector<QVariant> row(rec.count());
        for (int i = 0; i < rec.count(); ++i) row[i] = q.value(i);
        rs.addRow(std::move(row));
    }
    if (q.lastError().isValid()) throw statementFailed(conn, errorText(q.lastError()));
    return rs;
}

// The text with its "?" markers numbered $1, $2, ... (quoted texts and names left alone).
QString numberedMarkers(const QString& sql)
{
    QString out;
    out.reserve(sql.size() + 16);
    int n = 0;
    QChar quote;
    for (const QChar c : sql) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('?')) {
            out += QLatin1Char('$') + QString::number(++n);
            continue;
        }
        out += c;
    }
    return out;
}

// Statements run in one round trip, each as a statement prepared on the server (made by the
// same run the first time its text is met), their markers bound as the driver writes
// values. results[i] is the place of statement i's result among the run's results.
QSqlQuery execJoined(const QVector<SqlStatement>& all, const QString& conn, QVector<int>* results)
{
    QSqlDatabase db = checkedHandle(conn);
    ServerStatements& made = g_serverStatements[conn];
    QString text;
    QVariantList binds;
    QHash<QString, QString> fresh;
    int place = 0;
    for (const SqlStatement& s : all) {
        QString name = made.names.value(s.sql, fresh.value(s.sql));
        if (name.isEmpty() && made.names.size() < kMostServerStatements) {
            name = QStringLiteral("kestrel_s%1").arg(++made.made);
            fresh.insert(s.sql, name);
            text += QStringLiteral("PREPARE ") + name + QStringLiteral(" AS ") + numberedMarkers(s.sql) + QStringLiteral(";\n");
            ++place;
        }
        if (name.isEmpty()) {
            text += s.sql;
        } else {
            text += QStringLiteral("EXECUTE ") + name;
            if (!s.binds.isEmpty()) text += QLatin1Char('(') + SqlPlaceholders(int(s.binds.size())) + QLatin1Char(')');
        }
        text += QStringLiteral(";\n");
        binds += s.binds;
        *results << place++;
    }
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.prepare(text)) throw statementFailed(conn, errorText(q.lastError()));
    bindAll(q, binds);
    // A run that failed may have made some of its statements or not: their names are not
    // used again.
    CountRoundTrip(conn);
    if (!q.exec()) throw statementFailed(conn, errorText(q.lastError()));
    for (auto it = fresh.cbegin(); it != fresh.cend(); ++it) made.names.insert(it.key(), it.value());
    return q;
}

// Moves a joined run's query from result *at to result place.
void toResult(QSqlQuery& q, int* at, int place, const QString& conn)
{
    for (; *at < place; ++*at)
        if (!q.nextResult())
            throw statementFailed(conn, q.lastError().isValid() ? errorText(q.lastError())
                                                                : QStringLiteral("A statement of a joined run gave no result"));
}

// The waiting statements with the statement sql, in one round trip; read takes the last
// one's outcome.
template <class Read> auto runWithWaiting(const QString& sql, const QVariantList& binds, const QString& conn, Read&& read)
{
    QVector<SqlStatement> all = g_waiting.take(conn);
    all.push_back({sql, binds});
    QVector<int> results;
    QSqlQuery q = execJoined(all, conn, &results);
    int at = 0;
    toResult(q, &at, results.last(), conn);
    return read(q);
}

// Runs a statement with binds through the connection's kept statements; read takes its rows
// before the statement is finished. A kept statement that fails outside a transaction is
// tried once more freshly prepared (the tables may have changed under it); one that fails
// is never kept.
template <class Read> auto runPrepared(const QString& sql, const QVariantList& binds, const QString& conn, Read&& read)
{
    RefuseTooLongBoundText(sql, binds);
    if (g_waiting.contains(conn)) return runWithWaiting(sql, binds, conn, read);
    for (int attempt = 0;; ++attempt) {
        QSqlDatabase db = checkedHandle(conn);
        bool reused = false;
        QSqlQuery q = preparedStatement(conn, db, sql, &reused);
        bindAll(q, binds);
        CountRoundTrip(conn);
        if (!q.exec()) {
            const QString why = errorText(q.lastError());
            if (reused && attempt == 0 && !InTransaction(conn) && !IsRetryableFailure(why)) continue;
            throw statementFailed(conn, why);
        }
        auto out = read(q);
        keepStatement(conn, sql, std::move(q));
        return out;
    }
}
}

Recordset OpenQuery(const QString& sql, const QVariantList& binds, const QString& conn)
{
    const auto read = [&conn](QSqlQuery& q) { return readAll(q, conn); };
    if (!binds.isEmpty()) return runPrepared(sql, binds, conn, read);
    RunWaitingStatements(conn);
    QSqlDatabase db = checkedHandle(conn);
    // Run directly: on a server one round trip, where a statement prepared first takes three.
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    CountRoundTrip(conn);
    if (!q.exec(sql)) throw statementFailed(conn, errorText(q.lastError()));
    return read(q);
}

int Exec(const QString& sql, const QVariantList& binds, const QString& conn)
{
    if (!binds.isEmpty()) return runPrepared(sql, binds, conn, [](QSqlQuery& q) { return q.numRowsAffected(); });
    RunWaitingStatements(conn);
    QSqlDatabase db = checkedHandle(conn);
    if (changesSchema(sql)) {
        dropStatements(conn);
        // Plans the server keeps are made again by it; their names stay taken.
        g_serverStatements[conn].names.clear();
    }
    QSqlQuery q(db);
    CountRoundTrip(conn);
    if (!q.exec(sql)) throw statementFailed(conn, errorText(q.lastError()));
    return q.numRowsAffected();
}

QVector<Recordset> OpenQueries(const QVector<QPair<QString, QVariantList>>& queries, const QString& conn)
{
    QVector<Recordset> out;
    if (Db::kind(conn) != DbKind::PostgreSQL || queries.isEmpty()) {
        for (const auto& s : queries) out << OpenQuery(s.first, s.second, conn);
        return out;
    }
    QVector<SqlStatement> all = g_waiting.take(conn);
    const int waiting = int(all.size());
    for (const auto& s : queries) all.push_back({s.first, s.second});
    QVector<int> results;
    QSqlQuery q = execJoined(all, conn, &results);
    int at = 0;
    for (int i = waiting; i < all.size(); ++i) {
        toResult(q, &at, results.at(i), conn);
        out << readAll(q, conn);
    }
    return out;
}

void ExecLater(const QString& sql, const QVariantList& binds, const QString& conn)
{
    if (!InTransaction(conn) || Db::kind(conn) != DbKind::PostgreSQL) {
        Exec(sql, binds, conn);
        return;
    }
    RefuseTooLongBoundText(sql, binds);
    QVector<SqlStatement>& waiting = g_waiting[conn];
    waiting.push_back({sql, binds});
    if (waiting.size() >= kMostWaiting) RunWaitingStatements(conn);
}

void RunWaitingStatements(const QString& conn)
{
    if (!g_waiting.contains(conn)) return;
    const QVector<SqlStatement> all = g_waiting.take(conn);
    if (all.isEmpty()) return;
    if (all.size() == 1) { // alone it runs as a kept statement
        runPrepared(all.first().sql, all.first().binds, conn, [](QSqlQuery&) { return 0; });
        return;
    }
    QVector<int> results;
    QSqlQuery q = execJoined(all, conn, &results);
    int at = 0;
    toResult(q, &at, results.last(), conn);
}

QStringList SplitStatements(const QString& sql)
{
    QStringList out;
    QString cur;
    bool inQuote = false;
    for (QChar c : sql) {
        if (c == QLatin1Char('\'')) inQuote = !inQuote;
        if (c == QLatin1Char(';') && !inQuote) {
            if (!cur.trimmed().isEmpty()) out << cur.trimmed();
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.trimmed().isEmpty()) out << cur.trimmed();
    return out;
}

void ExecBatch(const QString& sql, const QString& conn)
{
    Transaction tx(conn);
    for (const QString& s : SplitStatements(sql)) Exec(s, {}, conn);
    tx.commit();
}

QString QueryValue(const QString& sql, const QVariantList& binds, const QString& conn)
{
    const Recordset rs = OpenQuery(sql, binds, conn);
    if (rs.rowCount() < 1 || rs.columnCount() < 1) return QString();
    return rs.text(0, 0);
}

bool ExecuteSql(const QString& sql, bool showError, QString* error)
{
    BusyCursor busy;
    try {
        ExecBatch(sql, ConnName::Kestrel);
        return true;
    } catch (const DbError& e) {
        if (error) *error = e.text();
        busy.restore();
        if (showError)
            MsgBox(QStringLiteral("an error occur during process\n") + e.text(), MsgCritical, QStringLiteral("Update1Feld"));
        return false;
    }
}

bool TableExists(const QString& table, const QString& conn)
{
    try {
        return !OpenQuery(Dialect::tableExistsQuery(Db::kind(conn)), {table}, conn).isEmpty();
    } catch (const DbError&) {
        return false;
    }
}

bool ColumnExists(const QString& table, const QString& column, const QString& conn)
{
    try {
        return !OpenQuery(Dialect::columnExistsQuery(Db::kind(conn)), {table, column}, conn).isEmpty();
    } catch (const DbError&) {
        return false;
    }
}

QDateTime ServerNow(const QString& conn)
{
    if (g_fixedNow.isValid()) return g_fixedNow;
    const bool constant = InTransaction(conn) && Db::kind(conn) == DbKind::PostgreSQL;
    if (constant && g_transactionNow.contains(conn)) return g_transactionNow.value(conn);
    // Kept prepared like a statement with binds: a save asks for it every time.
    const Recordset rs = runPrepared(Dialect::selectNow(Db::kind(conn)), {}, conn,
                                     [&conn](QSqlQuery& q) { return readAll(q, conn); });
    const auto dt = rs.rowCount() ? DateTimeFromVariant(rs.value(0, 0)) : std::nullopt;
    if (!dt) throw DbError(QStringLiteral("The server did not give its date"));
    if (constant) g_transactionNow.insert(conn, *dt);
    return *dt;
}

void NoteServerNow(const QDateTime& now, const QString& conn)
{
    if (InTransaction(conn) && Db::kind(conn) == DbKind::PostgreSQL && now.isValid()) g_transactionNow.insert(conn, now);
}

QVector<Recordset> OpenQueriesAndServerNow(const QVector<QPair<QString, QVariantList>>& queries, QDateTime* now,
                                           const QString& conn)
{
    if (g_fixedNow.isValid() || Db::kind(conn) != DbKind::PostgreSQL) {
        // One by one: a joined run of a single statement the server has prepared is refused
        // by the driver (its markers cannot be typed in EXECUTE).
        QVector<Recordset> out;
        for (const auto& q : queries) out << OpenQuery(q.first, q.second, conn);
        *now = ServerNow(conn);
        return out;
    }
    QVector<QPair<QString, QVariantList>> all = queries;
    all.push_back({Dialect::selectNow(Db::kind(conn)), {}});
    QVector<Recordset> out = OpenQueries(all, conn);
    const Recordset rs = out.takeLast();
    const auto dt = rs.rowCount() ? DateTimeFromVariant(rs.value(0, 0)) : std::nullopt;
    if (!dt) throw DbError(QStringLiteral("The server did not give its date"));
    NoteServerNow(*dt, conn);
    *now = *dt;
    return out;
}

QDate ServerToday(const QString& conn) { return ServerNow(conn).date(); }

QString GetServerDate(bool withTime)
{
    const QDateTime now = ServerNow();
    return now.toString(withTime ? QStringLiteral("dd-MM-yyyy hh:mm:ss") : QStringLiteral("dd-MM-yyyy"));
}

bool BeginTrans(const QString& conn, QString* error)
{
    try {
        QSqlDatabase db = checkedHandle(conn);
        int& depth = g_txDepth[conn];
        if (depth == 0) {
            if (isSqlite(db)) {
                // Take the write lock at once: a transaction that read first could not
                // wait for another workstation's write and would fail as locked.
                QSqlQuery q(db);
                CountRoundTrip(conn);
                if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
                    if (error) *error = errorText(q.lastError());
                    return false;
                }
            } else if (!db.transaction()) {
                if (error) *error = errorText(db.lastError());
                return false;
            }
            g_rollbackOnly[conn] = false;
            g_failedStep.remove(conn);
            forgetLocks(conn);
            g_waiting.remove(conn);
            g_transactionNow.remove(conn);
        }
        ++depth;
        return true;
    } catch (const DbError& e) {
        if (error) *error = e.text();
        return false;
    }
}

bool CommitTrans(const QString& conn, QString* error)
{
    int& depth = g_txDepth[conn];
    if (depth <= 0) { depth = 0; return true; }
    if (depth > 1) { --depth; return true; }
    QSqlDatabase db = QSqlDatabase::database(conn, false);
    forgetLocks(conn);
    if (g_rollbackOnly.value(conn)) {
        CountRoundTrip(conn);
        db.rollback();
        depth = 0;
        g_afterCommit.remove(conn);
        g_waiting.remove(conn);
        g_rollbackOnly[conn] = false;
        const QString why = g_failedStep.take(conn);
        if (error)
            *error = QStringLiteral("The transaction was rolled back because one of its steps failed")
                     + (why.isEmpty() ? QString() : QStringLiteral(": ") + why);
        return false;
    }
    QString waitingFailed;
    try {
        RunWaitingStatements(conn);
    } catch (const DbError& e) {
        waitingFailed = e.text();
    }
    if (waitingFailed.isEmpty()) CountRoundTrip(conn);
    if (!waitingFailed.isEmpty() || !db.commit()) {
        if (error) *error = waitingFailed.isEmpty() ? errorText(db.lastError()) : waitingFailed;
        g_failedStep.remove(conn);
        g_rollbackOnly[conn] = false;
        CountRoundTrip(conn);
        db.rollback();
        depth = 0;
        g_afterCommit.remove(conn);
        return false;
    }
    depth = 0;
    runAfterCommit(conn);
    return true;
}

void RollbackTrans(const QString& conn)
{
    int& depth = g_txDepth[conn];
    if (depth <= 0) { depth = 0; return; }
    if (depth > 1) { --depth; g_rollbackOnly[conn] = true; return; }
    QSqlDatabase db = QSqlDatabase::database(conn, false);
    CountRoundTrip(conn);
    db.rollback();
    depth = 0;
    g_afterCommit.remove(conn);
    forgetLocks(conn);
    g_failedStep.remove(conn);
    g_waiting.remove(conn);
}

void AfterCommit(std::function<void()> work, const QString& conn)
{
    if (!work) return;
    if (!InTransaction(conn)) {
        work();
        return;
    }
    g_afterCommit[conn].push_back(std::move(work));
}

bool InTransaction(const QString& conn) { return g_txDepth.value(conn) > 0; }

void CountRoundTrip(const QString& conn) { ++g_roundTrips[conn]; }
qint64 RoundTrips(const QString& conn) { return g_roundTrips.value(conn); }

Transaction::Transaction(const QString& conn) : conn_(conn)
{
    outer_ = !InTransaction(conn);
    if (outer_) {
        QString err;
        if (!BeginTrans(conn, &err)) throw DbError(err);
    }
}

Transaction::~Transaction()
{
    rollback();
}

void Transaction::commit()
{
    if (!outer_) {
        // A step's own statements are sent by its end, so that it meets its own failures.
        RunWaitingStatements(conn_);
        done_ = true;
        return;
    }
    done_ = true;
    QString err;
    if (!CommitTrans(conn_, &err)) throw DbError(err);
}

void Transaction::rollback()
{
    if (done_) return;
    done_ = true;
    if (outer_) RollbackTrans(conn_);
    else if (InTransaction(conn_)) g_rollbackOnly[conn_] = true;
}

namespace {
// Checks and records a loan's lock; false when the transaction holds it already.
bool noteLoanLock(const QString& loanId, const QString& conn)
{
    HeldLocks& h = g_held[conn];
    if (h.loans.contains(loanId)) return false;
    if (h.counters) lockOrderBroken(QStringLiteral("loan %1 after a numbering counter").arg(loanId));
    else if (!h.customers.isEmpty()) lockOrderBroken(QStringLiteral("loan %1 after customer %2").arg(loanId, h.lastCustomer));
    else if (!h.loans.isEmpty() && loanId < h.lastLoan) lockOrderBroken(QStringLiteral("loan %1 after loan %2").arg(loanId, h.lastLoan));
    h.loans.insert(loanId);
    if (loanId > h.lastLoan) h.lastLoan = loanId;
    return true;
}
QString loanLockSql(const QString& conn)
{
    return Dialect::lockRows(Db::kind(conn), QStringLiteral("LoanMast"), QStringLiteral("LoanID = ?"));
}
}

void LockLoanRow(const QString& loanId, const QString& conn)
{
    if (!InTransaction(conn) || !noteLoanLock(loanId, conn) || Db::kind(conn) == DbKind::SQLite) return;
    // Held to the transaction's end: a second call in it has nothing to wait for.
    OpenQuery(loanLockSql(conn), {loanId}, conn);
}

void LockLoanRows(QStringList loanIds, const QString& conn)
{
    loanIds.sort();
    loanIds.removeDuplicates();
    for (const QString& l : loanIds)
        if (!l.isEmpty()) LockLoanRow(l, conn);
}

bool LockLoanRowIfFound(const QString& loanId, const QString& conn)
{
    if (!InTransaction(conn) || Db::kind(conn) == DbKind::SQLite || g_held.value(conn).loans.contains(loanId)) {
        LockLoanRow(loanId, conn);
        return !OpenQuery(QStringLiteral("SELECT 1 FROM LoanMast WHERE LoanID = ?"), {loanId}, conn).isEmpty();
    }
    noteLoanLock(loanId, conn);
    return !OpenQuery(loanLockSql(conn), {loanId}, conn).isEmpty();
}

Recordset LockLoanRowAndRead(const QString& loanId, const QString& sql, const QVariantList& binds, const QString& conn)
{
    if (!InTransaction(conn) || Db::kind(conn) != DbKind::PostgreSQL || g_held.value(conn).loans.contains(loanId)) {
        LockLoanRow(loanId, conn);
        return OpenQuery(sql, binds, conn);
    }
    noteLoanLock(loanId, conn);
    const QVector<Recordset> rs = OpenQueries({{loanLockSql(conn), {loanId}}, {sql, binds}}, conn);
    return rs.at(1);
}

void LockCustomerRow(const QString& custId, const QString& conn)
{
    if (!InTransaction(conn) || custId.isEmpty()) return;
    HeldLocks& h = g_held[conn];
    if (h.customers.contains(custId)) return;
    if (h.counters) lockOrderBroken(QStringLiteral("customer %1 after a numbering counter").arg(custId));
    else if (!h.customers.isEmpty() && custId < h.lastCustomer)
        lockOrderBroken(QStringLiteral("customer %1 after customer %2").arg(custId, h.lastCustomer));
    h.customers.insert(custId);
    if (custId > h.lastCustomer) h.lastCustomer = custId;
    const DbKind k = Db::kind(conn);
    if (k == DbKind::SQLite) return;
    // Sent with the transaction's next statement: the order stays, the round trip is saved.
    ExecLater(Dialect::lockRows(k, QStringLiteral("CustMast"), QStringLiteral("CustID = ?")), {custId}, conn);
}

void LockCustomerRows(QStringList custIds, const QString& conn)
{
    custIds.sort();
    custIds.removeDuplicates();
    for (const QString& c : custIds) LockCustomerRow(c, conn);
}

void NoteCounterLocked(const QString& conn)
{
    if (InTransaction(conn)) g_held[conn].counters = true;
}

void SetLockOrderStrict(bool on) { g_lockOrderStrict = on; }
QStringList TakeLockOrderBreaks() { return std::exchange(g_lockOrderBreaks, {}); }

bool IsRetryableFailure(const QString& error)
{
    static const char* const kMarks[] = {
        "deadlock",              // PostgreSQL 40P01, SQL Server 1205
        "40P01", "40001",        // SQLSTATEs of a deadlock and a serialization failure
        "could not serialize",   // PostgreSQL
        "database is locked",    // SQLite busy
        "database table is locked",
        "SQLITE_BUSY",
        "lock request time out", // SQL Server 1222
    };
    for (const char* m : kMarks)
        if (error.contains(QLatin1String(m), Qt::CaseInsensitive)) return true;
    return false;
}

namespace {
bool g_quickBackOff = false;
}

void SetQuickBackOffForTesting(bool on) { g_quickBackOff = on; }

void BackOffBeforeRetry(int attempt)
{
    if (g_quickBackOff) {
        QThread::msleep(1);
        return;
    }
    const int ceiling = 20 << std::min(attempt, 5); // 40 ms, 80 ms, ... 640 ms
    QThread::msleep(ulong(10 + QRandomGenerator::global()->bounded(ceiling)));
}

QString BusyMessage(const QString& what)
{
    return what + QStringLiteral(" is being saved at another workstation, please try again");
}

QString LoanBusyMessage(const QString& loanId) { return BusyMessage(QStringLiteral("Loan ID ") + loanId); }

QString ShownFailure(const QString& error, const QString& busy) { return IsRetryableFailure(error) ? busy : error; }

qint64 InsertReturningId(const QString& table, const QStringList& columns, const QVariantList& binds,
                         const QString& idColumn, const QString& conn)
{
    const DbKind k = Db::kind(conn);
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
    QString sql = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + Dialect::quoteNames(k, columns) + QStringLiteral(") ");
    if (k == DbKind::SqlServer)
        sql += QStringLiteral("OUTPUT INSERTED.") + idColumn + QStringLiteral(" VALUES (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    else
        sql += QStringLiteral("VALUES (") + marks.join(QStringLiteral(", ")) + QStringLiteral(") RETURNING ") + idColumn;
    const Recordset rs = OpenQuery(sql, binds, conn);
    if (rs.isEmpty()) throw DbError(QStringLiteral("%1: the new row's %2 was not returned").arg(table, idColumn));
    return rs.integer(0, rs.columns().value(0));
}

namespace {
// A stored statement as one database reads it. run: the text with every comment replaced by a
// space, quoted texts and names kept; code: the same with every quoted text as '' and every
// quoted name as the word q, the part that is judged. ok false: a quote or comment not closed.
struct ReadStatement {
    QString run, code;
    bool ok = true;
};
bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); }

// escapesEverywhere: every quoted text takes backslash escapes (PostgreSQL with standard
// strings off); otherwise only E'...' texts do, on PostgreSQL alone.
ReadStatement readStatement(const QString& sql, DbKind kind, bool escapesEverywhere)
{
    const bool pg = kind == DbKind::PostgreSQL, sqlite = kind == DbKind::SQLite;
    ReadStatement out;
    const int n = int(sql.size());
    int i = 0;
    auto at = [&](int k) { return k < n ? sql[k] : QChar(); };
    while (i < n) {
        const QChar c = sql[i];
        if (c == QLatin1Char('-') && at(i + 1) == QLatin1Char('-')) {
            while (i < n && sql[i] != QLatin1Char('\n')) ++i;
            out.run += QLatin1Char(' ');
            out.code += QLatin1Char(' ');
            continue;
        }
        if (c == QLatin1Char('/') && at(i + 1) == QLatin1Char('*')) {
            // PostgreSQL and SQL Server nest block comments; SQLite ends one at the first */.
            int depth = 1;
            i += 2;
            while (i < n && depth > 0) {
                if (!sqlite && sql[i] == QLatin1Char('/') && at(i + 1) == QLatin1Char('*')) {
                    ++depth;
                    i += 2;
                } else if (sql[i] == QLatin1Char('*') && at(i + 1) == QLatin1Char('/')) {
                    --depth;
                    i += 2;
                } else {
                    ++i;
                }
            }
            if (depth > 0) out.ok = false;
            out.run += QLatin1Char(' ');
            out.code += QLatin1Char(' ');
            continue;
        }
        // A quoted stretch: its opening and closing marks, whether the mark doubled stands for
        // itself, and whether a backslash escapes the next character.
        QString close;
        bool doubled = true, escapes = false, text = false;
        int open = 1;
        if (c == QLatin1Char('\'')) {
            close = c;
            text = true;
            const bool prefixE = pg && i > 0 && (sql[i - 1] == QLatin1Char('E') || sql[i - 1] == QLatin1Char('e'))
                                 && (i < 2 || !isWordChar(sql[i - 2]));
            escapes = pg && (escapesEverywhere || prefixE);
        } else if (c == QLatin1Char('"')) {
            close = c;
        } else if (c == QLatin1Char('[') && !pg) {
            close = QStringLiteral("]");
            doubled = !sqlite;
        } else if (c == QLatin1Char('`') && sqlite) {
            close = c;
        } else if (c == QLatin1Char('$') && pg && (i == 0 || !isWordChar(sql[i - 1]))) {
            // A dollar quote: $$ or $tag$, ended by the same mark.
            int j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('_'))) ++j;
            if (j < n && sql[j] == QLatin1Char('$') && (j == i + 1 || !sql[i + 1].isDigit())) {
                close = sql.mid(i, j - i + 1);
                open = int(close.size());
                doubled = false;
                text = true;
            }
        }
        if (close.isEmpty()) {
            out.run += c;
            out.code += c;
            ++i;
            continue;
        }
        int j = i + open;
        bool closed = false;
        while (j < n) {
            if (escapes && sql[j] == QLatin1Char('\\')) {
                j += 2;
                continue;
            }
            if (QStringView(sql).mid(j).startsWith(close)) {
                if (doubled && QStringView(sql).mid(j + close.size()).startsWith(close)) {
                    j += int(close.size()) * 2;
                    continue;
                }
                j += int(close.size());
                closed = true;
                break;
            }
            ++j;
        }
        if (!closed) {
            out.ok = false;
            j = n;
        }
        out.run += QStringView(sql).mid(i, j - i);
        out.code += text ? QStringLiteral("''") : QStringLiteral(" q ");
        i = j;
    }
    return out;
}
} // namespace

// One SELECT or WITH (a ";" may only end it), without a word that writes or runs something,
// whatever its comments, quoted texts and quoted names hold. A name right after AS is a name.
bool JudgeReadOnlyStatement(const QString& sql, DbKind kind, QString* run)
{
    QVector<ReadStatement> readings{readStatement(sql, kind, false)};
    // Where a text's backslashes may escape or not, both readings must agree and pass.
    if (kind == DbKind::PostgreSQL) readings << readStatement(sql, kind, true);
    static const QRegularExpression alias(QStringLiteral("\\bAS\\s+[A-Za-z_][A-Za-z0-9_$]*"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression lead(QStringLiteral("^\\(*\\s*(SELECT|WITH)\\b"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression words(
        QStringLiteral("\\b(INSERT|UPDATE|DELETE|MERGE|DROP|ALTER|CREATE|TRUNCATE|EXEC|EXECUTE|GRANT|REVOKE|INTO|"
                       "ATTACH|DETACH|PRAGMA|VACUUM|REINDEX|CALL|COPY|LOCK|SET)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tail(QStringLiteral("[;\\s]+$"));
    for (const ReadStatement& r : readings) {
        if (!r.ok || r.run != readings.first().run) return false;
        QString code = r.code;
        const int semi = int(code.indexOf(QLatin1Char(';')));
        if (semi >= 0) {
            if (!code.mid(semi).trimmed().remove(QLatin1Char(';')).trimmed().isEmpty()) return false;
            code = code.left(semi);
        }
        code = code.trimmed();
        code.replace(alias, QStringLiteral("AS q"));
        if (!code.contains(lead) || code.contains(words)) return false;
    }
    if (run) {
        *run = readings.first().run;
        run->remove(tail);
    }
    return true;
}

Recordset RunReadOnlyQuery(const QString& sql)
{
    QString stmt;
    if (!JudgeReadOnlyStatement(sql, Db::kind(), &stmt)) throw DbError(QStringLiteral("The stored statement may only read: one SELECT is allowed"));
    if (InTransaction()) throw DbError(QStringLiteral("The stored statement cannot run inside a save"));
    if (Db::kind() == DbKind::SQLite) {
        Exec(QStringLiteral("PRAGMA query_only = 1"));
        try {
            Recordset rs = OpenQuery(stmt);
            Exec(QStringLiteral("PRAGMA query_only = 0"));
            return rs;
        } catch (...) {
            Exec(QStringLiteral("PRAGMA query_only = 0"));
            throw;
        }
    }
    Transaction tx;
    if (Db::kind() == DbKind::PostgreSQL) Exec(QStringLiteral("SET TRANSACTION READ ONLY"));
    Recordset rs = OpenQuery(stmt);
    tx.rollback();
    return rs;
}

namespace {
QStringList columnsOf(const QSqlQuery& q)
{
    const QSqlRecord rec = q.record();
    QStringList cols;
    for (int i = 0; i < rec.count(); ++i) cols << rec.fieldName(i);
    return cols;
}

// The rows of an executed query to row; how many there were.
int handRows(QSqlQuery& q, int width, const std::function<void(QVector<QVariant>&)>& row)
{
    int n = 0;
    while (q.next()) {
        QVector<QVariant> values(width);
        for (int i = 0; i < width; ++i) values[i] = q.value(i);
        row(values);
        ++n;
    }
    if (q.lastError().isValid()) throw DbError(errorText(q.lastError()));
    return n;
}
}

void ForEachRow(const QString& sql, const QVariantList& binds, const QString& conn,
                const std::function<void(const QStringList& columns)>& columns,
                const std::function<void(QVector<QVariant>& row)>& row, int chunkRows)
{
    QSqlDatabase db = checkedHandle(conn);
    if (Db::kind(conn) != DbKind::PostgreSQL) {
        // A forward-only statement steps through the rows as they are asked for.
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        if (!q.prepare(sql)) throw DbError(errorText(q.lastError()));
        bindAll(q, binds);
        if (!q.exec()) throw DbError(errorText(q.lastError()));
        const QStringList cols = columnsOf(q);
        columns(cols);
        handRows(q, int(cols.size()), row);
        return;
    }
    // The ODBC driver reads a whole result before handing out its first row: a cursor keeps
    // it to one chunk.
    static int serial = 0;
    const QString cursor = QStringLiteral("kestrel_rows_%1").arg(++serial);
    const int chunk = std::max(1, chunkRows);
    bool inCallback = false;
    const auto handOn = [&](QVector<QVariant>& values) {
        inCallback = true;
        row(values);
        inCallback = false;
    };
    Transaction tx(conn);
    try {
        // A cursor is planned for its first rows unless told otherwise, and another plan may
        // give rows of equal sort keys in another order: plan it as the query alone.
        const QString fraction = QueryValue(QStringLiteral("SELECT current_setting('cursor_tuple_fraction')"), {}, conn);
        OpenQuery(QStringLiteral("SELECT set_config('cursor_tuple_fraction', '1', true)"), {}, conn);
        QSqlQuery declare(db);
        if (!declare.prepare(QStringLiteral("DECLARE ") + cursor + QStringLiteral(" NO SCROLL CURSOR FOR ") + sql))
            throw DbError(errorText(declare.lastError()));
        bindAll(declare, binds);
        if (!declare.exec()) throw DbError(errorText(declare.lastError()));
        OpenQuery(QStringLiteral("SELECT set_config('cursor_tuple_fraction', ?, true)"), {fraction}, conn);
        QSqlQuery fetch(db);
        fetch.setForwardOnly(true);
        fetch.setNumericalPrecisionPolicy(QSql::HighPrecision);
        if (!fetch.prepare(QStringLiteral("FETCH FORWARD %1 FROM ").arg(chunk) + cursor)) throw DbError(errorText(fetch.lastError()));
        for (bool first = true;; first = false) {
            if (!fetch.exec()) throw DbError(errorText(fetch.lastError()));
            const QStringList cols = columnsOf(fetch);
            if (first) {
                inCallback = true;
                columns(cols);
                inCallback = false;
            }
            if (handRows(fetch, int(cols.size()), handOn) < chunk) break;
        }
        fetch.finish();
        QSqlQuery close(db);
        if (!close.exec(QStringLiteral("CLOSE ") + cursor)) throw DbError(errorText(close.lastError()));
    } catch (...) {
        // A callback that stopped the read leaves the caller's transaction as it was.
        if (inCallback) {
            QSqlQuery close(db);
            close.exec(QStringLiteral("CLOSE ") + cursor);
            tx.commit();
        }
        throw;
    }
    tx.commit();
}
