#pragma once
// What differs between SQLite, PostgreSQL and SQL Server, in one place.
#include <QString>
#include <QStringList>

enum class DbKind { SQLite, PostgreSQL, SqlServer };

// Column types of the table catalogue.
enum class ColType {
    Text,      // nvarchar(size)
    Memo,      // nvarchar(max)
    Int,       // int
    BigInt,    // bigint
    Decimal,   // decimal(size, scale)
    Money,     // decimal(19, 4)
    Float,     // float
    DateTime,  // datetime
    Bit,       // bit
    Blob,      // image / bytea / blob
};

namespace Dialect {
// "SELECT <current server date-time>".
QString selectNow(DbKind k);
// Expression of the current server date-time.
QString nowExpr(DbKind k);
// The rows offset+1 .. offset+count of "SELECT <columns> FROM <rest>" in the order given.
// orderBy must end with a unique key so that pages neither skip nor repeat rows, and must
// name columns of the tables (not aliases of the column list): SQL Server numbers the rows
// with ROW_NUMBER() OVER (ORDER BY ...), and its rows carry one more, last column RowNo_
// (read the columns by name). No DISTINCT in the column list.
QString pagedSelect(DbKind k, const QString& columns, const QString& fromWhere,
                    const QString& orderBy, qint64 offset, qint64 count);
// The first n rows (a column list may start with DISTINCT).
QString topSelect(DbKind k, const QString& columns, const QString& fromWhere,
                  const QString& orderBy, qint64 n);
// a || b || c (SQL Server: a + b + c).
QString concat(DbKind k, const QStringList& parts);
// Case-insensitive LIKE against a bound pattern made by LikeContains/LikeEscape.
QString ciLike(DbKind k, const QString& expr, const QString& placeholder = QStringLiteral("?"));
// Casts.
QString castText(DbKind k, const QString& expr, int size = 50);
// ALTER TABLE ... ADD column.
QString addColumn(DbKind k, const QString& table, const QString& columnDdl);
// Widens a text column; empty when the dialect needs nothing.
QString widenTextColumn(DbKind k, const QString& table, const QString& column, int size);
// Whether a table exists (a query returning one row when it does). Bind the table name.
QString tableExistsQuery(DbKind k);
QString columnExistsQuery(DbKind k);
// INSERT that does nothing when the key exists. SQL Server binds the key twice
// (values, then the NOT EXISTS condition).
QString insertIgnore(DbKind k, const QString& table, const QString& columns, const QString& values,
                     const QString& keyCondition);
// INSERT INTO table (columns) from select (a SELECT ending in its WHERE condition) that leaves
// out the rows whose key the table holds already: keyCondition ties the table's row, named
// "t", to the selected one. On SQLite the rows whose key is taken are ignored, so the statement
// cannot fail half way and keeps no journal of its own; elsewhere NOT EXISTS leaves them out.
QString insertSelectIgnore(DbKind k, const QString& table, const QString& columns, const QString& select,
                           const QString& keyCondition);
// INSERT INTO table (columns) VALUES (values) that gives back the inserted row's returned
// columns (a comma list) as its result.
QString insertReturning(DbKind k, const QString& table, const QString& columns, const QString& values,
                        const QString& returned);
// Length of a text.
QString length(DbKind k, const QString& expr);
// The length of a value as a text column of the dialect counts it against the column's size:
// UTF-16 units on SQL Server (nvarchar), characters elsewhere.
qsizetype columnLength(DbKind k, const QString& value);
// A table or column name as the dialect must write it: SQL Server brackets a word it
// reserves ("Key" gives "[Key]"); every other name, and every name on SQLite and PostgreSQL
// (where the catalogue's names are not reserved), stands as it is.
QString quoteName(DbKind k, const QString& name);
// The names, each through quoteName, joined by the separator.
QString quoteNames(DbKind k, const QStringList& names, const QString& separator = QStringLiteral(", "));
// DDL of a column type.
QString columnType(DbKind k, ColType type, int size = 50, int scale = 0);
// DDL of an identity column; asPrimaryKey when it is the table's whole primary key (SQLite
// can number only such a column).
QString identityColumn(DbKind k, const QString& name, bool asPrimaryKey);
// What follows a CREATE TABLE's column list to fill its pages only to fillFactor percent
// (PostgreSQL: an update then finds room on its row's page and leaves the indexes alone);
// empty elsewhere and for 0.
QString tableStorage(DbKind k, int fillFactor);
// Every (table, column) pair of the connection's own tables, in two columns.
QString allColumnsQuery(DbKind k);
// The names of the same tables, in one column.
QString allTablesQuery(DbKind k);
// A name quoted as an identifier ("a""b").
QString quoteIdentifier(const QString& name);
// CREATE DATABASE of a name (server databases only; empty for SQLite).
QString createDatabase(DbKind k, const QString& name);
// Statements run on every new connection: PostgreSQL reads backslashes in literals as
// plain characters whatever the server's setting.
QStringList sessionSetup(DbKind k);
// "SELECT 1 FROM table WHERE condition" that holds the rows it reads for the transaction's
// writes: FOR UPDATE on PostgreSQL, an update lock on SQL Server. SQLite locks the whole file
// when a transaction begins, so it reads without a lock clause.
QString lockRows(DbKind k, const QString& table, const QString& condition);
// "SELECT 1 ..." with one placeholder: a row when an index of that name exists.
QString indexExistsQuery(DbKind k);
// The hint after a table in FROM that makes the planner read it by the named index: SQLite's
// INDEXED BY; nothing on the others, whose planners take no such hint.
QString indexedBy(DbKind k, const QString& index);
// DROP INDEX text of a table's index.
QString dropIndex(DbKind k, const QString& table, const QString& index);
// DROP TRIGGER IF EXISTS text of a table's trigger (SQLite, PostgreSQL).
QString dropTrigger(DbKind k, const QString& table, const QString& trigger);
// An SQL expression that is 1 while every named trigger is in place (and enabled, on
// PostgreSQL) and 0 otherwise (SQLite, PostgreSQL).
QString triggersInPlace(DbKind k, const QStringList& triggers);
}
