#pragma once
// Statements on an SQLite connection run through SQLite's own interface, on the handle the Qt
// driver opened, where the driver's SQLite library can be found (a build whose driver has its
// own hidden copy runs everything through the driver). Statements are kept prepared per
// connection with their column names, and values are bound and read as the Qt driver binds
// and reads them; a failure is worded as the driver words it. Part of the database layer
// (db.cpp, dbtransactions.cpp). KESTREL_SQLITE_DIRECT=0 turns it off.
#include "core/db.h"
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

namespace dbdetail {
// Whether db's statements run through SQLite's own interface.
bool sqliteDirect(const QSqlDatabase& db);
// Runs sql with its binds through the connection's kept statements: with rows, its rows read
// whole; without, its first step only. *changes gets the rows it changed. A kept statement
// that fails outside a transaction is tried once more freshly prepared. Throws DbError.
Recordset directRun(const QString& conn, const QSqlDatabase& db, const QString& sql, const QVariantList& binds, bool rows,
                    int* changes = nullptr);
// Runs a statement without binds or rows (BEGIN IMMEDIATE, COMMIT, ROLLBACK); false with *error
// set as the driver's transaction call words it when failWords is given (its words), else as
// its statement does.
bool directCommand(const QString& conn, const QSqlDatabase& db, const QString& sql, QString* error,
                   const char* failWords = nullptr);
// Finalizes the connection's kept statements (before it is closed).
void dropDirectStatements(const QString& conn);
} // namespace dbdetail
