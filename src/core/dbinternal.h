#pragma once
// The database layer's own state, shared by its parts: db.cpp (statements, recordsets,
// streaming), dbconnections.cpp, dbtransactions.cpp (transactions and retries), dblocks.cpp
// and dbreadonly.cpp. Not for use outside them.
#include "core/db.h"
#include <QDateTime>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVariantList>
#include <QVector>
#include <list>
#include <optional>
#include <utility>

namespace dbdetail {
// Prepared statements of one connection kept by their text, the least recently used dropped
// past the bound (each one dropped handed to drop first). A statement is taken out while it
// runs and put back when it ran well.
template <class T> class KeptByText {
public:
    static constexpr int kMost = 256;
    std::optional<T> take(const QString& sql)
    {
        const auto it = byText_.find(sql);
        if (it == byText_.end()) return std::nullopt;
        T t = std::move(it.value()->second);
        lru_.erase(it.value());
        byText_.erase(it);
        return t;
    }
    template <class Drop> void put(const QString& sql, T&& t, Drop&& drop)
    {
        lru_.emplace_front(sql, std::move(t));
        byText_.insert(sql, lru_.begin());
        while (int(lru_.size()) > kMost) {
            byText_.remove(lru_.back().first);
            drop(lru_.back().second);
            lru_.pop_back();
        }
    }
    template <class Drop> void clear(Drop&& drop)
    {
        for (auto& kept : lru_) drop(kept.second);
        lru_.clear();
        byText_.clear();
    }

private:
    std::list<std::pair<QString, T>> lru_; // most recent first
    QHash<QString, typename std::list<std::pair<QString, T>>::iterator> byText_;
};

extern QHash<QString, int> g_txDepth;
extern QHash<QString, bool> g_rollbackOnly; // an inner step gave up: the outer commit must fail
extern QHash<QString, QString> g_failedStep; // why, when a statement of the transaction failed
// ExecLater's statements, not yet sent.
struct SqlStatement {
    QString sql;
    QVariantList binds;
};
extern QHash<QString, QVector<SqlStatement>> g_waiting;
// Waiting statements past this many are sent without waiting for a next statement.
constexpr int kMostWaiting = 64;
// The statements a joined run has prepared on the server (by text), per connection.
struct ServerStatements {
    QHash<QString, QString> names;
    int made = 0;
};
extern QHash<QString, ServerStatements> g_serverStatements;
constexpr int kMostServerStatements = 512;
extern QHash<QString, QString> g_sources;
extern QHash<QString, qint64> g_roundTrips; // statements and runs sent, commits and rollbacks
// PostgreSQL's time inside the open transaction, where it stays the time the transaction began.
extern QHash<QString, QDateTime> g_transactionNow;
extern QHash<QString, QString> g_openFailures; // why the last opening of a connection failed
extern QDateTime g_fixedNow;

QString errorText(const QSqlError& e);
// A statement failed. On PostgreSQL the server has then ended the open transaction's work
// (every later statement is refused): its commit must fail, naming the first cause.
DbError statementFailed(const QString& conn, const QString& why);
// The open connection, or a DbError saying what is not open and why.
QSqlDatabase checkedHandle(const QString& name);
bool isSqlite(const QSqlDatabase& db);
// Forgets the connection's kept prepared statements.
void dropStatements(const QString& conn);
// Forgets the locks the connection's transaction holds (it ended or began).
void forgetLocks(const QString& conn);
} // namespace dbdetail
