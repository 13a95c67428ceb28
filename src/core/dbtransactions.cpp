/*
 * Keeps one counted transaction per connection: BeginTrans, CommitTrans and RollbackTrans nest by
 * a depth, and the database sees only the outermost begin and its end. Transaction ties this to a
 * scope, and an inner step that fails sets a rollback-only flag that turns the outermost commit
 * into a rollback. Work handed to AfterCommit waits for a successful commit and is dropped on a
 * rollback. The last functions tell passing lock conflicts from other errors and space out the
 * retries.
 */
#include "core/db.h"
#include "core/dbinternal.h"
#include "core/sqlitedirect.h"
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QThread>
#include <algorithm>

using namespace dbdetail;

namespace {
QHash<QString, QVector<std::function<void()>>> g_afterCommit;
void runAfterCommit(const QString& conn)
{
    // The list leaves the hash before any of it runs, so work that opens a transaction of its own
    // starts with an empty list.
    const QVector<std::function<void()>> work = g_afterCommit.take(conn);
    for (const auto& w : work) w();
}
// Its failure is not read: the transaction is over either way.
void rollback(const QString& conn, QSqlDatabase& db)
{
    if (sqliteDirect(db))
        directCommand(conn, db, QStringLiteral("ROLLBACK"), nullptr);
    else
        db.rollback();
}
} // namespace

DbError dbdetail::statementFailed(const QString& conn, const QString& why)
{
    // After one failed statement PostgreSQL refuses the rest of the transaction, and its COMMIT
    // only rolls back. The flag makes CommitTrans report that as a failure, and the first error is
    // kept because later ones merely follow from it.
    if (InTransaction(conn) && Db::kind(conn) == DbKind::PostgreSQL && !g_rollbackOnly.value(conn)) {
        g_rollbackOnly[conn] = true;
        g_failedStep.insert(conn, why);
    }
    return DbError(why);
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
                CountRoundTrip(conn);
                if (sqliteDirect(db)) {
                    if (!directCommand(conn, db, QStringLiteral("BEGIN IMMEDIATE"), error)) return false;
                } else {
                    QSqlQuery q(db);
                    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
                        if (error) *error = errorText(q.lastError());
                        return false;
                    }
                }
            } else if (!db.transaction()) {
                if (error) *error = errorText(db.lastError());
                return false;
            }
            // Only an outermost begin clears the leftovers of the previous transaction; a nested
            // one must keep the flag, locks and waiting statements.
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
    // A commit with nothing open counts as success and sends nothing.
    if (depth <= 0) { depth = 0; return true; }
    if (depth > 1) { --depth; return true; }
    // Passing false keeps Qt from reopening a closed connection, whose new session would not hold
    // this transaction.
    QSqlDatabase db = QSqlDatabase::database(conn, false);
    forgetLocks(conn);
    if (g_rollbackOnly.value(conn)) {
        CountRoundTrip(conn);
        rollback(conn, db);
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
        // Waiting statements belong to the transaction, so they go out before COMMIT. If one
        // fails, the commit below is skipped and everything is rolled back.
        RunWaitingStatements(conn);
    } catch (const DbError& e) {
        waitingFailed = e.text();
    }
    if (waitingFailed.isEmpty()) CountRoundTrip(conn);
    const bool direct = sqliteDirect(db);
    QString commitFailed;
    const auto commit = [&] {
        if (!direct) return db.commit();
        return directCommand(conn, db, QStringLiteral("COMMIT"), &commitFailed, "Unable to commit transaction");
    };
    if (!waitingFailed.isEmpty() || !commit()) {
        if (error)
            *error = !waitingFailed.isEmpty() ? waitingFailed : direct ? commitFailed.trimmed() : errorText(db.lastError());
        g_failedStep.remove(conn);
        g_rollbackOnly[conn] = false;
        CountRoundTrip(conn);
        rollback(conn, db);
        depth = 0;
        g_afterCommit.remove(conn);
        return false;
    }
    // The depth drops to 0 first, so that the work run next sees no open transaction and can begin
    // a real one.
    depth = 0;
    runAfterCommit(conn);
    return true;
}

void RollbackTrans(const QString& conn)
{
    int& depth = g_txDepth[conn];
    if (depth <= 0) { depth = 0; return; }
    // An inner rollback undoes nothing by itself; it dooms the whole transaction, which ends at
    // the outermost call.
    if (depth > 1) { --depth; g_rollbackOnly[conn] = true; return; }
    QSqlDatabase db = QSqlDatabase::database(conn, false);
    CountRoundTrip(conn);
    rollback(conn, db);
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
    // Only the object that found no open transaction begins and ends one; an inner object leaves
    // the depth alone.
    outer_ = !InTransaction(conn);
    if (outer_) {
        QString err;
        if (!BeginTrans(conn, &err)) throw DbError(err);
    }
}

Transaction::~Transaction()
{
    // Leaving the scope without a commit, as when an exception passes, rolls back or dooms the
    // outer transaction.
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
    // Set before the call because a failed CommitTrans has already rolled back, and the destructor
    // must not do so again.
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

bool IsRetryableFailure(const QString& error)
{
    // Matched as parts of the message, in any letter case.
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
    // The random share keeps workstations that collided from retrying in step: attempt 1 waits 10
    // to 49 ms, attempt 5 and later 10 to 649 ms.
    QThread::msleep(ulong(10 + QRandomGenerator::global()->bounded(ceiling)));
}

QString BusyMessage(const QString& what)
{
    return what + QStringLiteral(" is being saved at another workstation, please try again");
}


QString ShownFailure(const QString& error, const QString& busy) { return IsRetryableFailure(error) ? busy : error; }

