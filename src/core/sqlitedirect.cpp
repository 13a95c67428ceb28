#include "core/sqlitedirect.h"
#include "core/dates.h"
#include "core/dbinternal.h"
#include <QCoreApplication>
#include <QDateTime>
#include <QHash>
#include <QSqlDriver>
#include <utility>

#if defined(Q_OS_UNIX) && __has_include(<sqlite3.h>) && __has_include(<dlfcn.h>)
#define KESTREL_SQLITE_DIRECT 1
#include <dlfcn.h>
#include <sqlite3.h>
#endif

namespace dbdetail {

#ifdef KESTREL_SQLITE_DIRECT
namespace {
// The functions of the SQLite library the driver calls.
struct Api {
    // Each member takes its signature from sqlite3.h, so calls are checked by the compiler while
    // the address is found at run time. A function added here also needs its line in lookUp, or it
    // stays null without being noticed.
    decltype(&sqlite3_prepare16_v2) prepare;
    decltype(&sqlite3_step) step;
    decltype(&sqlite3_reset) reset;
    decltype(&sqlite3_finalize) finalize;
    decltype(&sqlite3_clear_bindings) clearBindings;
    decltype(&sqlite3_bind_parameter_count) paramCount;
    decltype(&sqlite3_bind_null) bindNull;
    decltype(&sqlite3_bind_int) bindInt;
    decltype(&sqlite3_bind_int64) bindInt64;
    decltype(&sqlite3_bind_double) bindDouble;
    decltype(&sqlite3_bind_text16) bindText16;
    decltype(&sqlite3_bind_text) bindText;
    decltype(&sqlite3_bind_blob) bindBlob;
    decltype(&sqlite3_column_count) columnCount;
    decltype(&sqlite3_column_name16) columnName16;
    decltype(&sqlite3_column_type) columnType;
    decltype(&sqlite3_column_int64) columnInt64;
    decltype(&sqlite3_column_double) columnDouble;
    decltype(&sqlite3_column_text16) columnText16;
    decltype(&sqlite3_column_text) columnText;
    decltype(&sqlite3_column_bytes16) columnBytes16;
    decltype(&sqlite3_column_blob) columnBlob;
    decltype(&sqlite3_column_bytes) columnBytes;
    decltype(&sqlite3_errmsg16) errmsg16;
    decltype(&sqlite3_changes) changes;
};

// The functions looked up through the driver's own library (and what it loaded): found only
// where they are the ones it calls. Null when any is missing.
const Api* lookUp(const QSqlDriver* driver)
{
    {
        if (qEnvironmentVariable("KESTREL_SQLITE_DIRECT") == QLatin1String("0")) return nullptr;
        Dl_info info{};
        // The driver's class lives in the plugin: its first word points into the plugin's code.
        if (!dladdr(*reinterpret_cast<void* const*>(driver), &info) || !info.dli_fname) return nullptr;
        // RTLD_NOLOAD gives a handle only to a library already in memory. Loading another copy
        // would mean a second SQLite working on a handle it did not open.
        void* plugin = dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
        if (!plugin) return nullptr;
        // Static because the returned pointer is kept for the rest of the run.
        static Api a;
        bool all = true;
        // One missing name clears the flag for good, so callers test a single pointer and never
        // the separate functions.
        auto get = [&](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(plugin, name));
            all = all && fn;
        };
        get(a.prepare, "sqlite3_prepare16_v2");
        get(a.step, "sqlite3_step");
        get(a.reset, "sqlite3_reset");
        get(a.finalize, "sqlite3_finalize");
        get(a.clearBindings, "sqlite3_clear_bindings");
        get(a.paramCount, "sqlite3_bind_parameter_count");
        get(a.bindNull, "sqlite3_bind_null");
        get(a.bindInt, "sqlite3_bind_int");
        get(a.bindInt64, "sqlite3_bind_int64");
        get(a.bindDouble, "sqlite3_bind_double");
        get(a.bindText16, "sqlite3_bind_text16");
        get(a.bindText, "sqlite3_bind_text");
        get(a.bindBlob, "sqlite3_bind_blob");
        get(a.columnCount, "sqlite3_column_count");
        get(a.columnName16, "sqlite3_column_name16");
        get(a.columnType, "sqlite3_column_type");
        get(a.columnInt64, "sqlite3_column_int64");
        get(a.columnDouble, "sqlite3_column_double");
        get(a.columnText16, "sqlite3_column_text16");
        get(a.columnText, "sqlite3_column_text");
        get(a.columnBytes16, "sqlite3_column_bytes16");
        get(a.columnBlob, "sqlite3_column_blob");
        get(a.columnBytes, "sqlite3_column_bytes");
        get(a.errmsg16, "sqlite3_errmsg16");
        get(a.changes, "sqlite3_changes");
        dlclose(plugin); // the driver keeps it loaded
        return all ? &a : nullptr;
    }
}
const Api* g_api = nullptr;
// Remembers that the lookup was made, even when it failed, so a null g_api is not looked up again
// at every statement.
bool g_looked = false;
const Api* apiFor(const QSqlDriver* driver)
{
    // A null driver does not use up the one lookup. The first real driver settles the answer for
    // all later connections.
    if (!g_looked && driver) {
        g_looked = true;
        g_api = lookUp(driver);
    }
    return g_api;
}

sqlite3* handleOf(const QSqlDatabase& db)
{
    const QVariant h = db.driver()->handle();
    // The variant holds a driver-specific pointer type, so its name is compared before the cast;
    // another type gives null and the caller stays with the driver.
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(h.constData());
}

// A plain holder without a destructor: letting one go out of scope does not release stmt. Each
// path must end in keep or in finalize.
struct Kept {
    sqlite3_stmt* stmt = nullptr;
    QStringList columns;
    QByteArray texts; // the bound ASCII texts as bytes, until the statement is reset
};
// The statements kept per connection, by text, put back reset; one dropped is finalized.
struct Cache {
    // The handle the statements were prepared on, compared in cacheOf to notice a connection
    // reopened under the same name.
    sqlite3* handle = nullptr;
    KeptByText<Kept> kept;
};
// Never destroyed: its statements are finalized before the application ends.
QHash<QString, Cache>& g_cache = *new QHash<QString, Cache>;

void finalize(Kept& k)
{
    if (g_api) g_api->finalize(k.stmt);
}
void finalizeAll(Cache& c) { c.kept.clear(finalize); }

// Runs as the application object is destroyed. Clearing the hash alone would lose the statements
// without finalizing them.
void finalizeEverything()
{
    for (Cache& c : g_cache) finalizeAll(c);
    g_cache.clear();
}

QString messageOf(const Api& a, sqlite3* h)
{
    // SQLite owns this text and a later call on the connection may replace it, so it is copied at
    // once; call this before finalizing the failed statement.
    return QString(reinterpret_cast<const QChar*>(a.errmsg16(h)));
}
// A failure as the Qt driver words it: SQLite's message, then the driver's words.
QString worded(const QString& database, const QString& driver)
{
    // With one side empty the other stands alone, without a stray space.
    if (database.isEmpty()) return driver;
    return driver.isEmpty() ? database : database + QLatin1Char(' ') + driver;
}
// The context is the Qt driver's own, so an installed Qt translation applies to these words too.
QString resultWords(const char* words) { return QCoreApplication::translate("QSQLiteResult", words); }

// Whether the driver would bind the value as null.
bool boundNull(const QVariant& v)
{
    if (v.isNull()) return true;
    // In Qt 6 a variant holding a null QString is not itself null, so the value inside is asked.
    // An empty but non-null text is still bound as text.
    switch (v.typeId()) {
    case QMetaType::QString: return static_cast<const QString*>(v.constData())->isNull();
    case QMetaType::QByteArray: return static_cast<const QByteArray*>(v.constData())->isNull();
    case QMetaType::QDateTime: return static_cast<const QDateTime*>(v.constData())->isNull();
    case QMetaType::QDate: return static_cast<const QDate*>(v.constData())->isNull();
    case QMetaType::QTime: return static_cast<const QTime*>(v.constData())->isNull();
    default: return false;
    }
}

// Copies an ASCII text's characters to bytes (its UTF-8); false, with to undefined, when
// one is not ASCII.
bool asciiBytes(const QChar* from, qsizetype n, char* to)
{
    // Collects the bits of all characters, so one test at the end replaces a branch for each. "A"
    // (0x41) with "é" (0xE9) gives 0xE9, which is not below 0x80.
    char16_t any = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = from[i].unicode();
        any |= c;
        to[i] = char(c);
    }
    return any < 0x80;
}

bool isAscii(const unsigned char* p, int n)
{
    // UTF-8 uses bytes of 0x80 and above for every character outside ASCII, so the combined bits
    // settle it.
    unsigned char any = 0;
    for (int i = 0; i < n; ++i) any |= p[i];
    return any < 0x80;
}

// Binds the values as the driver does; the failure's text, empty when all are bound. An ASCII
// text (and a date's ISO text) is bound as the same text in the database's encoding, where
// SQLite would convert it at each use.
QString bindAll(const Api& a, sqlite3* h, Kept& k, const QVariantList& binds)
{
    sqlite3_stmt* s = k.stmt;
    const int count = a.paramCount(s);
    // Checked first, since SQLite treats a parameter left unbound as null and would run the
    // statement without complaint.
    if (count != binds.size()) return resultWords("Parameter count mismatch");
    // Adds up the most bytes the ASCII copies can need: the text "AB" and a date take 2 + 10 = 12,
    // with "AB" at offset 0 and the date at offset 2. Growing the buffer later could move it under
    // pointers SQLite already holds.
    qsizetype textBytes = 0;
    for (const QVariant& v : binds) {
        if (v.userType() == QMetaType::QString) textBytes += static_cast<const QString*>(v.constData())->size();
        else if (v.userType() == QMetaType::QDate) textBytes += 10;
    }
    k.texts.resize(textBytes); // once: the bytes bound stay where they are
    char* bytes = k.texts.data();
    // SQLite counts parameters from 1 and the list from 0, hence i + 1 in each call.
    for (int i = 0; i < count; ++i) {
        const QVariant& v = binds.at(i);
        int rc = SQLITE_OK;
        if (boundNull(v)) {
            rc = a.bindNull(s, i + 1);
        } else {
            switch (v.userType()) {
            case QMetaType::QByteArray: {
                const auto* b = static_cast<const QByteArray*>(v.constData());
                // SQLITE_STATIC makes SQLite keep the pointer without copying, so binds must stay
                // unchanged until keep clears the bindings or the statement is finalized.
                rc = a.bindBlob(s, i + 1, b->constData(), int(b->size()), SQLITE_STATIC);
                break;
            }
            case QMetaType::Int:
            case QMetaType::Bool: rc = a.bindInt(s, i + 1, v.toInt()); break;
            case QMetaType::Double: rc = a.bindDouble(s, i + 1, v.toDouble()); break;
            // An unsigned value such as 3000000000 does not fit a 32-bit int, so it goes through
            // the 64-bit call.
            case QMetaType::UInt:
            case QMetaType::LongLong: rc = a.bindInt64(s, i + 1, v.toLongLong()); break;
            case QMetaType::QDateTime: {
                const QString t = v.toDateTime().toString(Qt::ISODateWithMs);
                // SQLITE_TRANSIENT makes SQLite take its own copy, needed because t is gone at the
                // end of this case.
                rc = a.bindText16(s, i + 1, t.utf16(), int(t.size() * sizeof(QChar)), SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::QDate: {
                // The driver binds a date's ISO text; for the years of four digits it is made
                // here without Qt's formatter.
                char16_t t[10];
                if (WriteIsoDate(*static_cast<const QDate*>(v.constData()), t)) {
                    for (int c = 0; c < 10; ++c) bytes[c] = char(t[c]);
                    rc = a.bindText(s, i + 1, bytes, 10, SQLITE_STATIC);
                    bytes += 10;
                } else {
                    // The ten bytes counted for this date stay unused, which does no harm to the
                    // texts after it.
                    const QString text = v.toString();
                    rc = a.bindText16(s, i + 1, text.utf16(), int(text.size() * sizeof(QChar)), SQLITE_TRANSIENT);
                }
                break;
            }
            case QMetaType::QTime: {
                const QString t = v.toTime().toString(QStringLiteral("hh:mm:ss.zzz"));
                rc = a.bindText16(s, i + 1, t.utf16(), int(t.size() * sizeof(QChar)), SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::QString: {
                // The text lives as long as the binds.
                const auto* t = static_cast<const QString*>(v.constData());
                // bytes moves on only when the copy is used. After a non-ASCII text it stays, and
                // the next text overwrites the partial copy.
                if (asciiBytes(t->constData(), t->size(), bytes)) {
                    rc = a.bindText(s, i + 1, bytes, int(t->size()), SQLITE_STATIC);
                    bytes += t->size();
                } else {
                    rc = a.bindText16(s, i + 1, t->utf16(), int(t->size() * sizeof(QChar)), SQLITE_STATIC);
                }
                break;
            }
            // Types without a case of their own, ULongLong among them, are bound as their text.
            default: {
                const QString t = v.toString();
                rc = a.bindText16(s, i + 1, t.utf16(), int(t.size() * sizeof(QChar)), SQLITE_TRANSIENT);
                break;
            }
            }
        }
        // Stops at the first failure with some parameters already bound; runOnce then finalizes
        // the statement.
        if (rc != SQLITE_OK) return worded(messageOf(a, h), resultWords("Unable to bind parameters"));
    }
    return QString();
}

// A row's values as the driver reads them.
QVector<QVariant> rowOf(const Api& a, sqlite3_stmt* s, int columns)
{
    QVector<QVariant> row;
    row.reserve(columns);
    for (int i = 0; i < columns; ++i) {
        // The type is asked for each value, since an SQLite column may hold different types from
        // row to row. It must come before the reading calls, which can convert the value.
        switch (a.columnType(s, i)) {
        case SQLITE_BLOB: {
            const char* b = static_cast<const char*>(a.columnBlob(s, i));
            row.emplace_back(QByteArray(b, a.columnBytes(s, i)));
            break;
        }
        case SQLITE_INTEGER: row.emplace_back(qint64(a.columnInt64(s, i))); break;
        case SQLITE_FLOAT: row.emplace_back(a.columnDouble(s, i)); break;
        // A null variant that still carries the QString type, so it reads as an empty text.
        case SQLITE_NULL: row.emplace_back(QMetaType::fromType<QString>()); break;
        default: {
            // An ASCII text is read as stored; any other through SQLite's own conversion.
            const unsigned char* u = a.columnText(s, i);
            // Asked after columnText, so the length is that of the UTF-8 form.
            const int n = a.columnBytes(s, i);
            if (u && n > 0 && isAscii(u, n)) {
                row.emplace_back(QString::fromLatin1(reinterpret_cast<const char*>(u), n));
                break;
            }
            const auto* t = static_cast<const QChar*>(a.columnText16(s, i));
            // The length is in bytes and two make one QChar: 6 bytes give 3 characters.
            // columnText16 has to run first, as it does the conversion being measured.
            row.emplace_back(QString(t, a.columnBytes16(s, i) / qsizetype(sizeof(QChar))));
            break;
        }
        }
    }
    return row;
}

// The kept statement of sql, or one freshly prepared; the failure's text in *why.
std::optional<Kept> take(const Api& a, Cache& c, const QString& sql, bool* reused, QString* why)
{
    // The statement leaves the cache while it runs and returns through keep, so the cache holds no
    // statement that is halfway through its rows.
    if (std::optional<Kept> k = c.kept.take(sql)) {
        *reused = true;
        return k;
    }
    *reused = false;
    Kept k;
    const void* tail = nullptr;
    // The length includes the closing zero, which spares SQLite a copy of the text: "SELECT 1" has
    // 8 characters and is passed as 18 bytes.
    if (a.prepare(c.handle, sql.utf16(), int((sql.size() + 1) * sizeof(QChar)), &k.stmt, &tail) != SQLITE_OK) {
        *why = worded(messageOf(a, c.handle), resultWords("Unable to execute statement"));
        a.finalize(k.stmt);
        return std::nullopt;
    }
    // tail points behind the first statement. "COMMIT; " leaves a blank and passes, while "DELETE
    // FROM A; DELETE FROM B" is refused before anything has run.
    if (tail && !QString(static_cast<const QChar*>(tail)).trimmed().isEmpty()) {
        *why = worded(messageOf(a, c.handle), resultWords("Unable to execute multiple statements at a time"));
        a.finalize(k.stmt);
        return std::nullopt;
    }
    // Names are read once and kept with the statement, so a reused one skips this loop. A
    // statement that yields no columns leaves the list empty.
    const int n = a.columnCount(k.stmt);
    for (int i = 0; i < n; ++i)
        k.columns << QString(static_cast<const QChar*>(a.columnName16(k.stmt, i))).remove(QLatin1Char('"'));
    return k;
}

void keep(const Api& a, Cache& c, const QString& sql, Kept&& k)
{
    // The reset ends a run stopped after its first row and lets go of its read lock. Only then are
    // the bindings cleared, which would otherwise point into the caller's values after they are
    // gone.
    a.reset(k.stmt);
    a.clearBindings(k.stmt);
    c.kept.put(sql, std::move(k), finalize);
}

Cache& cacheOf(const QString& conn, sqlite3* h)
{
    // A static initializer runs once, so the clean-up routine is registered a single time however
    // many connections there are.
    static const bool registered = [] {
        qAddPostRoutine(finalizeEverything);
        return true;
    }();
    Q_UNUSED(registered);
    // Creates an empty entry for a new connection. The reference holds only until the hash gains
    // or loses an entry.
    Cache& c = g_cache[conn];
    // A prepared statement works only on the connection that made it, so a changed handle empties
    // the cache.
    if (c.handle != h) {
        finalizeAll(c);
        c.handle = h;
    }
    return c;
}

// One run of the statement; false with *why set when it failed (*database: SQLite's message of a
// failed step), *first whether on its first step.
bool runOnce(const Api& a, Cache& c, const QString& sql, const QVariantList& binds, bool rows, Recordset* out,
             bool* reused, bool* first, QString* why, QString* database = nullptr)
{
    *first = true;
    std::optional<Kept> k = take(a, c, sql, reused, why);
    if (!k) return false;
    const QString bound = bindAll(a, c.handle, *k, binds);
    if (!bound.isEmpty()) {
        *why = bound;
        // Finalized and not kept, so a repeated call has to prepare the text afresh.
        a.finalize(k->stmt);
        return false;
    }
    const int columns = int(k->columns.size());
    Recordset rs;
    if (rows && columns > 0) rs.setColumns(k->columns);
    for (;;) {
        const int rc = a.step(k->stmt);
        if (rc == SQLITE_ROW) {
            *first = false;
            // Without rows wanted, the first row is enough; keep resets the statement afterwards.
            if (!rows) break;
            rs.addRow(rowOf(a, k->stmt, columns));
            continue;
        }
        // Past this check the step has failed. The code may be an extended one, so its low byte is
        // compared: a unique-key failure, 2067, gives 19, which is SQLITE_CONSTRAINT.
        if (rc == SQLITE_DONE) break;
        // A generic failure's own message comes with the reset.
        if ((rc & 0xff) == SQLITE_ERROR || (rc & 0xff) == SQLITE_CONSTRAINT) a.reset(k->stmt);
        // Read before the finalize below, while the connection still holds this failure's message.
        const QString message = messageOf(a, c.handle);
        if (database) *database = message;
        *why = worded(message, resultWords("Unable to fetch row"));
        a.finalize(k->stmt);
        return false;
    }
    keep(a, c, sql, std::move(*k));
    *out = std::move(rs);
    return true;
}
} // namespace

bool sqliteDirect(const QSqlDatabase& db)
{
    // The order matters: isSqlite comes first so that the single lookup in apiFor is spent on an
    // SQLite driver, and the driver is tested before it is used.
    return isSqlite(db) && db.driver() && apiFor(db.driver()) && handleOf(db);
}

Recordset directRun(const QString& conn, const QSqlDatabase& db, const QString& sql, const QVariantList& binds, bool rows,
                    int* changes)
{
    // Relies on sqliteDirect having returned true for this connection; the pointer is not tested
    // again.
    const Api& a = *apiFor(db.driver());
    Cache& c = cacheOf(conn, handleOf(db));
    for (int attempt = 0;; ++attempt) {
        Recordset rs;
        bool reused = false, first = true;
        QString why;
        // Counted inside the loop, so a second attempt counts as another round trip.
        CountRoundTrip(conn);
        if (!runOnce(a, c, sql, binds, rows, &rs, &reused, &first, &why)) {
            // Tries again only when no row had arrived, the statement came from the cache and no
            // transaction is open. The failed one is already finalized, so the second attempt
            // prepares anew. Failures that IsRetryableFailure accepts are thrown at once and left
            // to the caller.
            if (first && reused && attempt == 0 && !InTransaction(conn) && !IsRetryableFailure(why)) continue;
            throw statementFailed(conn, why);
        }
        // SQLite keeps the count of the last INSERT, UPDATE or DELETE, so after a SELECT the
        // number says nothing about this statement.
        if (changes) *changes = a.changes(c.handle);
        return rs;
    }
}

bool directCommand(const QString& conn, const QSqlDatabase& db, const QString& sql, QString* error, const char* failWords)
{
    const Api& a = *apiFor(db.driver());
    Cache& c = cacheOf(conn, handleOf(db));
    Recordset rs;
    bool reused = false, first = true;
    QString why, database;
    // One attempt only. A failure before the first step leaves database empty, and with failWords
    // the error then consists of those words alone.
    if (runOnce(a, c, sql, {}, false, &rs, &reused, &first, &why, &database)) return true;
    // The driver's transaction calls word a failure with SQLite's message and their own words.
    if (error) *error = failWords ? worded(database, QCoreApplication::translate("QSQLiteDriver", failWords)) : why;
    return false;
}

void dropDirectStatements(const QString& conn)
{
    const auto it = g_cache.find(conn);
    if (it == g_cache.end()) return;
    // Must come before the erase, which frees the entry but not its statements. SQLite refuses an
    // ordinary close while statements remain.
    finalizeAll(*it);
    g_cache.erase(it);
}

#else

// Answering false sends callers to the Qt driver.
bool sqliteDirect(const QSqlDatabase&) { return false; }
Recordset directRun(const QString&, const QSqlDatabase&, const QString&, const QVariantList&, bool, int*)
{
    // Reached only when a caller skips the sqliteDirect test.
    throw DbError(QStringLiteral("SQLite's own interface is not built in"));
}
bool directCommand(const QString&, const QSqlDatabase&, const QString&, QString* error, const char*)
{
    if (error) *error = QStringLiteral("SQLite's own interface is not built in");
    return false;
}
void dropDirectStatements(const QString&) {}

#endif

} // namespace dbdetail
