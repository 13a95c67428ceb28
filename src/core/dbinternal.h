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

namespace dbdetail {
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
