#include "users/attempts.h"
#include "core/catalog.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/logs.h"
#include <QCoreApplication>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <optional>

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

qint64 RunAttempt(AttemptKind kind, const QString& userId, const std::function<bool()>& check)
{
    const QString key = keyOf(userId);
    const QString inProcessKey = purpose(kind) + QLatin1Char('/') + key;
    std::optional<bool> passed;   // the check's answer, once it has run
    bool checking = false;
    try {
        ensureTable();
        return RetryTransaction([&]() -> qint64 {
            checking = false;
            Transaction tx(Conn2());
            // The user ID's row, locked until the count is written: the tries of one user ID,
            // on any workstation, take their turn here. A row that a good try removed while
            // this one waited for it is made again.
            const DbKind k = Db::kind(Conn2());
            const QVariantList id{purpose(kind), key};
            for (int i = 0;; ++i) {
                Exec(Dialect::insertIgnore(k, kTable, QStringLiteral("Purpose, UserID, Failures, BlockedUntil"), QStringLiteral("?, ?, 0, 0"),
                                           QStringLiteral("Purpose = ? AND UserID = ?")),
                     k == DbKind::SqlServer ? id + id : id, Conn2());
                if (!OpenQuery(Dialect::lockRows(k, kTable, QStringLiteral("Purpose = ? AND UserID = ?")), id, Conn2()).isEmpty()) break;
                if (i == 5) throw DbError(QStringLiteral("The failed sign-ins of ") + key + QStringLiteral(" cannot be locked"));
            }
            Entry e;
            readEntry(kind, key, &e);
            const qint64 now = nowMs();
            if (!passed) {
                const qint64 wait = e.until - now;
                // A wait longer than any the rule sets comes from a clock that went back: not held.
                if (wait > 0 && wait <= kLongestWaitMs) {
                    tx.commit();
                    return wait;
                }
                checking = true;
                passed = check();
                checking = false;
            }
            if (*passed)
                Exec(QStringLiteral("DELETE FROM UserSignInFailures WHERE Purpose = ? AND UserID = ?"), {purpose(kind), key}, Conn2());
            else
                Exec(QStringLiteral("UPDATE UserSignInFailures SET Failures = Failures + 1, BlockedUntil = ? WHERE Purpose = ? AND UserID = ?"),
                     {now + AttemptDelayMs(e.failures + 1), purpose(kind), key}, Conn2());
            tx.commit();
            inProcess().remove(inProcessKey);
            return 0;
        }, Conn2());
    } catch (const DbError& err) {
        if (checking) throw;   // the check's own failure: nothing is counted
        noteFailure(err);
    }
    // The table cannot be used: the count is kept in this process.
    Entry& e = inProcess()[inProcessKey];
    if (!passed) {
        const qint64 wait = e.until - nowMs();
        if (wait > 0 && wait <= kLongestWaitMs) return wait;
        passed = check();
    }
    if (*passed) {
        inProcess().remove(inProcessKey);
    } else {
        e.failures += 1;
        e.until = nowMs() + AttemptDelayMs(e.failures);
    }
    return 0;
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
    return seconds == 1 ? QCoreApplication::translate("SignIn", "Too many failed tries, please try again in 1 second")
                        : QCoreApplication::translate("SignIn", "Too many failed tries, please try again in %1 seconds").arg(seconds);
}
