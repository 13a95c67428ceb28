#pragma once
// What differs between SQLite, PostgreSQL and SQL Server, in one place.
#include <QString>
#include <QStringList>

enum class DbKind { SQLite, PostgreSQL, SqlServer };

namespace Dialect {
// "SELECT <current server date-time>".
QString selectNow(DbKind k);
// Expression of the current server date-time.
QString nowExpr(DbKind k);
// The rows offset+1 .. offset+count of "SELECT <columns> FROM <rest>" in the order given.
// orderBy must end with a unique key so that pages neither skip nor repeat rows.
QString pagedSelect(DbKind k, const QString& columns, const QString& fromWhere,
                    const QString& orderBy, qint64 offset, qint64 count);
// The first n rows.
QString topSelect(DbKind k, const QString& columns, const QString& fromWhere,
                  const QString& orderBy, qint64 n);
// a || b || c (SQL Server: a + b + c).
QString concat(DbKind k, const QStringList& parts);
// Case-insensitive LIKE against a bound pattern made by LikeContains/LikeEscape.
QString ciLike(DbKind k, const QString& expr, const QString& placeholder = QStringLiteral("?"));
// Casts.
QString castInt(DbKind k, const QString& expr);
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
// Length of a text.
QString length(DbKind k, const QString& expr);
}
