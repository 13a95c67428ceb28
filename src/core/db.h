#pragma once
// Named connections, recordsets read into memory, statements and transactions.
// Database failures throw DbError carrying the driver's description; the callers
// that face a screen catch it and return their outcome.
#include "core/dialect.h"
#include "core/money.h"
#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <optional>
#include <stdexcept>

class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& msg) : std::runtime_error(msg.toStdString()), text_(msg) {}
    const QString& text() const { return text_; }
private:
    QString text_;
};

// The text of a caught failure: a DbError's or SqlValueError's message, else what().
inline QString ErrorText(const std::exception& e) { return QString::fromStdString(e.what()); }

// Connection names. KestrelConn and Conn2 are one physical connection.
namespace ConnName {
inline const QString Kestrel = QStringLiteral("KestrelConn");
inline const QString Audit = QStringLiteral("Conn3");
inline const QString Sms = QStringLiteral("smsconn");
inline const QString Accounting = QStringLiteral("AED");
inline const QString Linked = QStringLiteral("LinkDB");
inline const QString Central = QStringLiteral("AMLA");
inline const QString CardReader = QStringLiteral("MyKad64");
inline const QString Photo = QStringLiteral("photo");
}

namespace Db {
// Opens (or reopens) a named connection on a data source: a path ending in ".db",
// or "sqlite:" + path, is an SQLite file; anything else is an ODBC data source name
// or an ODBC connection string. A PostgreSQL connection reads string literals in the
// standard form (a backslash is a plain character) whatever the server's setting.
bool open(const QString& name, const QString& dataSource, QString* error = nullptr,
          const QString& user = QString(), const QString& password = QString());
void close(const QString& name);
bool isOpen(const QString& name);
QSqlDatabase handle(const QString& name = ConnName::Kestrel);
DbKind kind(const QString& name = ConnName::Kestrel);
// The data source text a connection was opened with.
QString dataSource(const QString& name = ConnName::Kestrel);
bool isSqliteSource(const QString& dataSource);
// For tests: a fixed server time (an invalid value restores the real one).
void setServerNowForTesting(const QDateTime& dt);
}

// The shared business connection.
inline QString Conn2() { return ConnName::Kestrel; }

// A query's rows, read into memory: the row count is known before reading.
class Recordset {
public:
    int rowCount() const { return int(rows_.size()); }
    bool isEmpty() const { return rows_.isEmpty(); }
    int columnCount() const { return int(columns_.size()); }
    const QStringList& columns() const { return columns_; }
    // Column index by name, compared without regard to case; -1 when absent.
    int indexOf(const QString& column) const;
    QVariant value(int row, int col) const;
    QVariant value(int row, const QString& col) const;
    bool isNull(int row, const QString& col) const { return value(row, col).isNull(); }
    // Null gives the empty text.
    QString text(int row, int col) const;
    QString text(int row, const QString& col) const;
    Money money(int row, const QString& col) const { return Money::fromVariant(value(row, col)); }
    double number(int row, const QString& col) const;
    qint64 integer(int row, const QString& col) const;
    std::optional<QDate> date(int row, const QString& col) const;
    std::optional<QDateTime> dateTime(int row, const QString& col) const;

    // Built by OpenQuery.
    void setColumns(QStringList c) { columns_ = std::move(c); }
    void addRow(QVector<QVariant> r) { rows_.push_back(std::move(r)); }

private:
    QStringList columns_;
    QVector<QVector<QVariant>> rows_;
};

// Runs a query (numbers read at full precision). Throws DbError.
Recordset OpenQuery(const QString& sql, const QVariantList& binds = {}, const QString& conn = ConnName::Kestrel);
// Runs one action statement; returns the rows affected (-1 when unknown). Throws DbError.
int Exec(const QString& sql, const QVariantList& binds = {}, const QString& conn = ConnName::Kestrel);
// Runs several statements joined by ";" (outside quotes), one by one in one transaction
// (joining the caller's when one is open): all or nothing. Throws DbError.
void ExecBatch(const QString& sql, const QString& conn = ConnName::Kestrel);
// Splits a ";"-joined text into statements, leaving ";" inside quotes alone.
QStringList SplitStatements(const QString& sql);
// A statement stored outside the program (a return or export query) run on the business database, read only: one SELECT (or WITH) alone, in
// a transaction that cannot write and is rolled back. Throws DbError, also for a statement
// that could write.
Recordset RunReadOnlyQuery(const QString& sql);
// The guard of RunReadOnlyQuery for a database kind: whether the statement only reads, judged
// without its comments, quoted texts and quoted names; *run gets the text to run (its comments
// and closing ";" left out).
bool JudgeReadOnlyStatement(const QString& sql, DbKind kind, QString* run = nullptr);
// Runs a query and hands its rows to row one at a time, in order, keeping none of them: for
// results too large to read into memory. On PostgreSQL they come through a cursor, chunkRows
// at a time, inside a transaction (the caller's when one is open). columns gets the column
// names before the first row. Throws DbError; what a callback throws stops the read and goes
// on to the caller.
void ForEachRow(const QString& sql, const QVariantList& binds, const QString& conn,
                const std::function<void(const QStringList& columns)>& columns,
                const std::function<void(QVector<QVariant>& row)>& row, int chunkRows = 500);
// Runs several queries (each a text and its binds), each read whole, their recordsets in
// order; on a server they go in one round trip, with any statements ExecLater keeps
// waiting (each statement still sees what the ones before it did). Throws DbError.
QVector<Recordset> OpenQueries(const QVector<QPair<QString, QVariantList>>& queries, const QString& conn = ConnName::Kestrel);
// A SELECT's text marked so that OpenQueries reads its rows from a server packed, one text a
// row, which the driver reads at a fraction of the cost of many columns; the rows, columns
// and values are the ones the SELECT itself gives. Unmarked where there is no server.
QString ReadPacked(const QString& select, const QString& conn = ConnName::Kestrel);
// OpenQueries, with the server's current time (as ServerNow gives it) put in *now, on a
// server read in the same round trip. Throws DbError.
QVector<Recordset> OpenQueriesAndServerNow(const QVector<QPair<QString, QVariantList>>& queries, QDateTime* now,
                                           const QString& conn = ConnName::Kestrel);
// An action statement whose outcome the caller does not read. Inside a transaction on a
// server it waits and goes, in its order, with the connection's next statement or with
// the commit, in one round trip; its failure is thrown there and fails the transaction.
// Elsewhere it runs at once. Throws DbError.
void ExecLater(const QString& sql, const QVariantList& binds = {}, const QString& conn = ConnName::Kestrel);
// Sends the statements ExecLater keeps waiting: for code that runs statements on the
// connection's handle itself. Throws DbError.
void RunWaitingStatements(const QString& conn = ConnName::Kestrel);
// First column of the first row as text; empty for no row or null. Throws DbError.
QString QueryValue(const QString& sql, const QVariantList& binds = {}, const QString& conn = ConnName::Kestrel);
// Runs an action text on Conn2 as ExecBatch does; false on failure (nothing of it written), with
// the failure message when showError.
bool ExecuteSql(const QString& sql, bool showError = true, QString* error = nullptr);
bool TableExists(const QString& table, const QString& conn = ConnName::Kestrel);
bool ColumnExists(const QString& table, const QString& column, const QString& conn = ConnName::Kestrel);

// The database server's current date-time.
QDateTime ServerNow(const QString& conn = ConnName::Kestrel);
QDate ServerToday(const QString& conn = ConnName::Kestrel);
// Inside a transaction on PostgreSQL the server's time is the time the transaction began:
// ServerNow asks once a transaction, or takes it from a query of Dialect::selectNow that a
// caller ran with others and notes here.
void NoteServerNow(const QDateTime& now, const QString& conn = ConnName::Kestrel);
// "dd-MM-yyyy", or "dd-MM-yyyy hh:mm:ss" with the flag. Throws DbError.
QString GetServerDate(bool withTime = false);

// Transactions on one connection; on SQLite they take the write lock when they begin, so
// that two workstations wait their turn. A guard opened while a transaction is already
// open joins it: only the outermost guard commits or rolls back. A joined guard that
// ends without its commit makes the outer commit fail (and roll back), so a step that
// gave up is never committed half done; a joined guard's commit sends the statements
// ExecLater keeps waiting. On PostgreSQL a statement that fails inside a transaction
// fails its commit too (the server has given the transaction up), naming the failure.
bool BeginTrans(const QString& conn = ConnName::Kestrel, QString* error = nullptr);
bool CommitTrans(const QString& conn = ConnName::Kestrel, QString* error = nullptr);
void RollbackTrans(const QString& conn = ConnName::Kestrel);
bool InTransaction(const QString& conn = ConnName::Kestrel);

// Round trips to the database on the connection since it was first opened: every statement
// or joined run sent, and every commit and rollback, counts once (on SQLite every statement).
// Code that runs statements on the connection's handle itself counts them with CountRoundTrip.
qint64 RoundTrips(const QString& conn = ConnName::Kestrel);
void CountRoundTrip(const QString& conn = ConnName::Kestrel);

// Runs work once the outermost transaction open on the connection commits (at once when
// none is open); a rollback drops it. Work that fails is its own business: it must not throw.
void AfterCommit(std::function<void()> work, const QString& conn = ConnName::Kestrel);

class Transaction {
public:
    explicit Transaction(const QString& conn = ConnName::Kestrel); // throws DbError when it cannot begin
    ~Transaction();
    void commit(); // throws DbError
    void rollback();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
private:
    QString conn_;
    bool outer_ = false;
    bool done_ = false;
};

// Lock order, for every transaction that writes money (payments and their deletion,
// settlements, batch and bank postings, loan and customer records, drawdowns, extensions,
// charges, NPL moves, the cash book):
//   1. the loans' rows, in code order (LockLoanRow, LockLoanRows);
//   2. then their customers' rows, in code order (LockCustomerRow, LockCustomerRows), taken
//      at once after the loans even when the customer's totals are written only at the end;
//   3. then the other rows: schedule rows, payments, charges, cheques and marks of the loans
//      (which the loan's lock guards: every writer of them holds it), salesmen, companies;
//   4. the numbering counters last (LockCounterRow, NextCounter, NextDocumentNo), right
//      before the rows that carry their numbers: a company's receipt counter is the most
//      shared row of the system, and whoever holds it waits for nothing another holder of
//      it could hold.
// Two workstations then wait their turn instead of each holding a row the other needs.
// Each lock is held until the transaction ends (a second call in it sends nothing); the calls
// do nothing outside a transaction. The order is checked as the locks are taken: a loan or
// customer locked after a counter, a loan after a customer, or codes out of order are recorded
// (TakeLockOrderBreaks), and refused with a DbError while the check is strict.
void LockLoanRow(const QString& loanId, const QString& conn = ConnName::Kestrel);
// The loans, in code order (empty codes left out).
void LockLoanRows(QStringList loanIds, const QString& conn = ConnName::Kestrel);
// LockLoanRow, in the same statement telling whether the loan's row exists.
bool LockLoanRowIfFound(const QString& loanId, const QString& conn = ConnName::Kestrel);
// On a server the customer's lock goes with the transaction's next statement (in its order).
void LockCustomerRow(const QString& custId, const QString& conn = ConnName::Kestrel);
void LockCustomerRows(QStringList custIds, const QString& conn = ConnName::Kestrel);
// LockLoanRow, then a query of what the lock guards (on a server in one round trip).
Recordset LockLoanRowAndRead(const QString& loanId, const QString& sql, const QVariantList& binds,
                             const QString& conn = ConnName::Kestrel);
// Records that the open transaction holds a numbering counter (LockCounterRow does).
void NoteCounterLocked(const QString& conn = ConnName::Kestrel);
// A strict check refuses a lock out of order instead of only recording it (tests).
void SetLockOrderStrict(bool on);
// The locks taken out of order since the last call, each described.
QStringList TakeLockOrderBreaks();

// A failure that a later try of the whole transaction may not meet: a deadlock, a
// serialization failure or a busy (locked) database.
bool IsRetryableFailure(const QString& error);
// How many times a whole transaction is tried before its failure is shown.
inline constexpr int kTransactionTries = 6;
// Waits a short random time before try number `attempt` (1 for the second try), growing
// with each try.
void BackOffBeforeRetry(int attempt);
// For tests: waits of a millisecond.
void SetQuickBackOffForTesting(bool on);
// The busy message: shown when every try of a save met another workstation's, never the
// driver's text. what names the record ("Loan ID L1").
QString BusyMessage(const QString& what);
QString LoanBusyMessage(const QString& loanId);
// What a failure shows the clerk: the busy message for a failure that IsRetryableFailure
// names (the tries are spent by then), else the failure's own text.
QString ShownFailure(const QString& error, const QString& busy);

// Runs body, which opens, does and commits its own Transaction, and runs it again, whole, after
// a short random wait when it fails in a way another try may not (IsRetryableFailure), up to
// kTransactionTries times; then the last failure is thrown. Inside an open transaction it runs
// once: the outermost caller retries.
template <class Body> auto RetryTransaction(Body&& body, const QString& conn = ConnName::Kestrel) -> decltype(body())
{
    if (InTransaction(conn)) return body();
    for (int attempt = 1;; ++attempt) {
        try {
            return body();
        } catch (const DbError& e) {
            if (attempt >= kTransactionTries || InTransaction(conn) || !IsRetryableFailure(e.text())) throw;
        }
        BackOffBeforeRetry(attempt);
    }
}

// Inserts one row and returns the number the database gave its identity column, read from
// the insert itself (never MAX() afterwards). Runs inside the caller's transaction when one
// is open. Throws DbError.
qint64 InsertReturningId(const QString& table, const QStringList& columns, const QVariantList& binds,
                         const QString& idColumn, const QString& conn = ConnName::Kestrel);
