#include "core/db.h"
#include "core/dbinternal.h"
#include "core/packedrows.h"
#include "core/sqlitedirect.h"
#include "core/dates.h"
#include "core/prompts.h"
#include "core/textwidths.h"
#include "core/sqltext.h"
#include <QHash>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <utility>

namespace dbdetail {
QHash<QString, int> g_txDepth;
QHash<QString, bool> g_rollbackOnly; // an inner step gave up: the outer commit must fail
QHash<QString, QString> g_failedStep; // why, when a statement of the transaction failed
// ExecLater's statements, not yet sent.
QHash<QString, QVector<SqlStatement>> g_waiting;
// The statements a joined run has prepared on the server (by text), per connection.
QHash<QString, ServerStatements> g_serverStatements;
QHash<QString, QString> g_sources;
QHash<QString, qint64> g_roundTrips;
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

bool isSqlite(const QSqlDatabase& db) { return db.driverName() == QLatin1String("QSQLITE"); }
} // namespace dbdetail

using namespace dbdetail;

namespace {
// Prepared statements kept per connection, by their text. One is put back finished (no open
// cursor, no lock held).
struct StatementCache {
    const QSqlDriver* driver = nullptr;
    KeptByText<QSqlQuery> kept;
};
// Never destroyed: at exit the drivers may be gone before it.
QHash<QString, StatementCache>& g_statements = *new QHash<QString, StatementCache>;
const auto dropQuery = [](QSqlQuery&) {};

QSqlQuery preparedStatement(const QString& conn, const QSqlDatabase& db, const QString& sql, bool* reused)
{
    StatementCache& c = g_statements[conn];
    if (c.driver != db.driver()) {
        c.kept.clear(dropQuery);
        c.driver = db.driver();
    }
    if (std::optional<QSqlQuery> q = c.kept.take(sql)) {
        *reused = true;
        return std::move(*q);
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
    found->kept.put(sql, std::move(q), dropQuery);
}

// A statement that changes tables: kept statements may no longer fit them.
bool changesSchema(const QString& sql)
{
    static const QRegularExpression ddl(QStringLiteral("^\\s*(CREATE|ALTER|DROP)\\b"), QRegularExpression::CaseInsensitiveOption);
    return sql.contains(ddl);
}

// Some drivers cut a text at a NUL without a word: it is refused whole instead.
void refuseNul(const QVariant& v)
{
    if (v.typeId() == QMetaType::QString && static_cast<const QString*>(v.constData())->contains(QChar(0)))
        throw DbError(QStringLiteral("A text holds a NUL character and cannot be stored: %1")
                          .arg(v.toString().replace(QChar(0), QStringLiteral("\\0")).left(60)));
}

void bindAll(QSqlQuery& q, const QVariantList& binds)
{
    for (int i = 0; i < binds.size(); ++i) {
        refuseNul(binds.at(i));
        q.bindValue(i, binds.at(i));
    }
}

// A statement with binds on a connection whose statements run through SQLite's own
// interface: there, with its rows (read whole) or the rows it changed; nullopt elsewhere.
std::optional<Recordset> runDirect(const QString& sql, const QVariantList& binds, const QString& conn, bool rows,
                                   int* changes)
{
    if (g_waiting.contains(conn)) return std::nullopt;
    const QSqlDatabase db = checkedHandle(conn);
    if (!sqliteDirect(db)) return std::nullopt;
    RefuseTooLongBoundText(sql, binds);
    for (const QVariant& v : binds) refuseNul(v);
    return directRun(conn, db, sql, binds, rows, changes);
}
}

void dbdetail::dropStatements(const QString& conn)
{
    g_statements.remove(conn);
    dropDirectStatements(conn);
    forgetPackedColumns(conn);
}

namespace {
// Whether two names of one length are the same without regard to case: ASCII compared here,
// any other character left to Qt's comparison.
bool sameName(const QString& a, const QString& b)
{
    const QChar* x = a.constData();
    const QChar* y = b.constData();
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t p = x[i].unicode(), q = y[i].unicode();
        if (p == q) continue;
        if (p >= 128 || q >= 128) return a.compare(b, Qt::CaseInsensitive) == 0;
        const char16_t lp = (p >= u'A' && p <= u'Z') ? char16_t(p + 32) : p;
        const char16_t lq = (q >= u'A' && q <= u'Z') ? char16_t(q + 32) : q;
        if (lp != lq) return false;
    }
    return true;
}
}

int Recordset::indexOf(const QString& column) const
{
    // Names of another length never match: only the others are compared.
    const qsizetype n = column.size();
    for (int i = 0; i < columns_.size(); ++i) {
        const QString& c = columns_.at(i);
        if (c.size() == n && sameName(c, column)) return i;
    }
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
QSqlQuery execJoined(const QVector<SqlStatement>& all, const QString& conn, QVector<int>* results,
                     QVector<std::optional<PackedColumns>>* packed = nullptr)
{
    QSqlDatabase db = checkedHandle(conn);
    ServerStatements& made = g_serverStatements[conn];
    QString text;
    QVariantList binds;
    QHash<QString, QString> fresh;
    // The server's plans for its kept statements are made once, not for each run's values:
    // these statements find their rows by key, where a plan for the values costs more to make
    // than it saves (and the server would keep making one for the first five runs). The
    // setting lasts for the run only; a run that fails takes it back with its transaction.
    text += QStringLiteral("SET plan_cache_mode = force_generic_plan;\n");
    int place = 1;
    const QHash<QString, PackedColumns>& known = packedColumns(conn);
    for (const SqlStatement& s : all) {
        // A marked SELECT whose columns are known is sent packed, where its rows are read.
        std::optional<PackedColumns> pack;
        if (packed && isMarkedPacked(s.sql))
            if (const auto it = known.constFind(s.sql); it != known.constEnd()) pack = *it;
        if (packed) packed->push_back(pack);
        const QString sql = pack ? packedText(s.sql) : s.sql;
        QString name = made.names.value(sql, fresh.value(sql));
        if (name.isEmpty() && made.names.size() < kMostServerStatements) {
            name = QStringLiteral("kestrel_s%1").arg(++made.made);
            fresh.insert(sql, name);
            text += QStringLiteral("PREPARE ") + name + QStringLiteral(" AS ") + numberedMarkers(sql) + QStringLiteral(";\n");
            ++place;
        }
        if (name.isEmpty()) {
            text += sql;
        } else {
            text += QStringLiteral("EXECUTE ") + name;
            if (!s.binds.isEmpty()) text += QLatin1Char('(') + SqlPlaceholders(int(s.binds.size())) + QLatin1Char(')');
        }
        text += QStringLiteral(";\n");
        binds += s.binds;
        *results << place++;
    }
    text += QStringLiteral("RESET plan_cache_mode;\n");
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
    if (!binds.isEmpty()) {
        if (std::optional<Recordset> rs = runDirect(sql, binds, conn, true, nullptr)) return std::move(*rs);
        return runPrepared(sql, binds, conn, read);
    }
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
    if (!binds.isEmpty()) {
        int changes = -1;
        if (runDirect(sql, binds, conn, false, &changes)) return changes;
        return runPrepared(sql, binds, conn, [](QSqlQuery& q) { return q.numRowsAffected(); });
    }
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
    // Checked before the waiting statements are taken, so that a refusal loses none of them.
    for (const auto& s : queries) RefuseTooLongBoundText(s.first, s.second);
    if (queries.size() == 1 && g_waiting.value(conn).isEmpty()) // alone it runs as a kept statement
        return {OpenQuery(queries.first().first, queries.first().second, conn)};
    QVector<SqlStatement> all = g_waiting.take(conn);
    const int waiting = int(all.size());
    for (const auto& s : queries) all.push_back({s.first, s.second});
    QVector<int> results;
    QVector<std::optional<PackedColumns>> packed;
    QSqlQuery q = execJoined(all, conn, &results, &packed);
    int at = 0;
    for (int i = waiting; i < all.size(); ++i) {
        toResult(q, &at, results.at(i), conn);
        if (packed.at(i)) {
            out << unpackedRows(q, *packed.at(i), conn);
            continue;
        }
        out << readAll(q, conn);
        // A marked SELECT's columns, as the driver gave them, for its next runs.
        if (isMarkedPacked(all.at(i).sql))
            if (auto c = learnedColumns(out.last())) packedColumns(conn).insert(all.at(i).sql, std::move(*c));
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

namespace {
// The time a query of Dialect::selectNow gave.
QDateTime serverTimeOf(const Recordset& rs)
{
    const auto dt = rs.rowCount() ? DateTimeFromVariant(rs.value(0, 0)) : std::nullopt;
    if (!dt) throw DbError(QStringLiteral("The server did not give its date"));
    return *dt;
}
}

QDateTime ServerNow(const QString& conn)
{
    if (g_fixedNow.isValid()) return g_fixedNow;
    // SQLite runs in this process: its clock is this machine's, as datetime('now',
    // 'localtime') gives it, to the second.
    if (Db::kind(conn) == DbKind::SQLite) {
        const QDateTime local = QDateTime::currentDateTime();
        return QDateTime(local.date(), QTime(local.time().hour(), local.time().minute(), local.time().second()));
    }
    const bool constant = InTransaction(conn) && Db::kind(conn) == DbKind::PostgreSQL;
    if (constant && g_transactionNow.contains(conn)) return g_transactionNow.value(conn);
    // Kept prepared like a statement with binds: a save asks for it every time.
    const QDateTime dt = serverTimeOf(runPrepared(Dialect::selectNow(Db::kind(conn)), {}, conn,
                                                  [&conn](QSqlQuery& q) { return readAll(q, conn); }));
    if (constant) g_transactionNow.insert(conn, dt);
    return dt;
}

void NoteServerNow(const QDateTime& now, const QString& conn)
{
    if (InTransaction(conn) && Db::kind(conn) == DbKind::PostgreSQL && now.isValid()) g_transactionNow.insert(conn, now);
}

QVector<Recordset> OpenQueriesAndServerNow(const QVector<QPair<QString, QVariantList>>& queries, QDateTime* now,
                                           const QString& conn)
{
    if (g_fixedNow.isValid() || Db::kind(conn) != DbKind::PostgreSQL) {
        // Without a server (or with the tests' fixed time) the time is ServerNow's.
        QVector<Recordset> out;
        for (const auto& q : queries) out << OpenQuery(q.first, q.second, conn);
        *now = ServerNow(conn);
        return out;
    }
    QVector<QPair<QString, QVariantList>> all = queries;
    all.push_back({Dialect::selectNow(Db::kind(conn)), {}});
    QVector<Recordset> out = OpenQueries(all, conn);
    *now = serverTimeOf(out.takeLast());
    NoteServerNow(*now, conn);
    return out;
}

QDate ServerToday(const QString& conn) { return ServerNow(conn).date(); }

QString GetServerDate(bool withTime)
{
    const QDateTime now = ServerNow();
    return now.toString(withTime ? QStringLiteral("dd-MM-yyyy hh:mm:ss") : QStringLiteral("dd-MM-yyyy"));
}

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
