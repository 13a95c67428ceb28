#include "users/attempts.h"
#include "core/catalog.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/logs.h"
#include <QDateTime>
#include <QHash>
#include <QSet>

namespace {
const QString kTable = QStringLiteral("UserSignInFailures");
constexpr int kFreeFailures = 2;     // a mistyped password or two cost nothing
constexpr int kLongestWaitMs = 16000;

struct Entry {
    int failures = 0;
    qint64 until = 0;
};

QString purpose(AttemptKind k) { return k == AttemptKind::SignIn ? QStringLiteral("SignIn") : QStringLiteral("CoSign"); }
QString keyOf(const QString& userId) { return userId.trimmed().toUpper().left(50); }

// Counts kept in this process while the table cannot be used (a server database without it
// and without the right to add it): the wait still holds until the program ends.
QHash<QString, Entry>& inProcess()
{
    static QHash<QString, Entry> h;
    return h;
}

qint64 nowMs()
{
    try {
        const QDateTime now = ServerNow();
        if (now.isValid()) return now.toMSecsSinceEpoch();
    } catch (const DbError&) {
    }
    return QDateTime::currentMSecsSinceEpoch();
}

// The table on this database, added once when it is missing. Throws DbError.
void ensureTable()
{
    static QSet<QString> checked;
    const QString source = Db::dataSource(Conn2());
    if (checked.contains(source)) return;
    CreateTableIfMissing(kTable, Conn2());
    checked.insert(source);
}

void noteFailure(const DbError& e)
{
    static bool noted = false;
    if (noted) return;
    noted = true;
    WriteDayLogLine(QStringLiteral("Failed sign-ins are counted in this program only: ") + e.text());
}

bool readEntry(AttemptKind k, const QString& key, Entry* e)
{
    ensureTable();
    const Recordset rs = OpenQuery(QStringLiteral("SELECT Failures, BlockedUntil FROM UserSignInFailures WHERE Purpose = ? AND UserID = ?"),
                                   {purpose(k), key}, Conn2());
    if (rs.isEmpty()) return false;
    e->failures = int(rs.integer(0, QStringLiteral("Failures")));
    e->until = rs.integer(0, QStringLiteral("BlockedUntil"));
    return true;
}
}

int AttemptDelayMs(int failures)
{
    if (failures <= kFreeFailures) return 0;
    const int n = qMin(failures - kFreeFailures - 1, 4);
    return qMin(1000 * (1 << n), kLongestWaitMs);
}

qint64 AttemptWaitMs(AttemptKind kind, const QString& userId)
{
    const QString key = keyOf(userId);
    Entry e;
    try {
        if (!readEntry(kind, key, &e)) return 0;
    } catch (const DbError& err) {
        noteFailure(err);
        e = inProcess().value(purpose(kind) + QLatin1Char('/') + key);
    }
    const qint64 wait = e.until - nowMs();
    // A wait longer than any the rule sets comes from a clock that went back: not held.
    if (wait <= 0 || wait > kLongestWaitMs) return 0;
    return wait;
}

void RecordFailedAttempt(AttemptKind kind, const QString& userId)
{
    const QString key = keyOf(userId);
    try {
        Entry e;
        const bool stored = readEntry(kind, key, &e);
        e.failures += 1;
        e.until = nowMs() + AttemptDelayMs(e.failures);
        const QString update = QStringLiteral("UPDATE UserSignInFailures SET Failures = ?, BlockedUntil = ? WHERE Purpose = ? AND UserID = ?");
        const QVariantList values{e.failures, e.until, purpose(kind), key};
        if (stored) {
            Exec(update, values, Conn2());
        } else {
            try {
                Exec(QStringLiteral("INSERT INTO UserSignInFailures (Failures, BlockedUntil, Purpose, UserID) VALUES (?, ?, ?, ?)"),
                     values, Conn2());
            } catch (const DbError&) {
                Exec(update, values, Conn2()); // another workstation added the row meanwhile
            }
        }
    } catch (const DbError& err) {
        noteFailure(err);
        Entry& e = inProcess()[purpose(kind) + QLatin1Char('/') + key];
        e.failures += 1;
        e.until = nowMs() + AttemptDelayMs(e.failures);
    }
}

void ClearFailedAttempts(AttemptKind kind, const QString& userId)
{
    const QString key = keyOf(userId);
    inProcess().remove(purpose(kind) + QLatin1Char('/') + key);
    try {
        ensureTable();
        Exec(QStringLiteral("DELETE FROM UserSignInFailures WHERE Purpose = ? AND UserID = ?"), {purpose(kind), key}, Conn2());
    } catch (const DbError& err) {
        noteFailure(err);
    }
}

int FailedAttempts(AttemptKind kind, const QString& userId)
{
    const QString key = keyOf(userId);
    Entry e;
    try {
        if (readEntry(kind, key, &e)) return e.failures;
        return 0;
    } catch (const DbError&) {
        return inProcess().value(purpose(kind) + QLatin1Char('/') + key).failures;
    }
}

QString AttemptWaitMessage(qint64 waitMs)
{
    const qint64 seconds = qMax<qint64>(1, (waitMs + 999) / 1000);
    if (ChineseLanguage) return QStringLiteral("失败次数太多，请 %1 秒后再试").arg(seconds);
    return seconds == 1 ? QStringLiteral("Too many failed tries, please try again in 1 second")
                        : QStringLiteral("Too many failed tries, please try again in %1 seconds").arg(seconds);
}
