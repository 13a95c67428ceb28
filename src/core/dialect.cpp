/*
 * Builds the SQL text that differs between SQLite, PostgreSQL and SQL Server, so that callers pass
 * a DbKind instead of branching themselves. The functions only return strings and run nothing;
 * their one shared state is the fixed set of reserved words behind quoteName. Apart from the few
 * functions that quote names themselves, arguments go into the text as given, so callers must pass
 * finished SQL fragments and bind values through placeholders. An empty result means that the
 * engine needs no such statement or clause.
 */
#include "core/dialect.h"
#include "core/format.h"
#include <algorithm>
#include <QSet>

namespace {
// The words SQL Server reserves (its reserved keywords; ODBC's own list aside).
const QSet<QString>& sqlServerReserved()
{
    // Built once, on first use. The words are in capitals, so a lookup must convert its name to
    // capitals first.
    static const QSet<QString> words = [] {
        QSet<QString> s;
        for (const char* w : {
            "ADD", "ALL", "ALTER", "AND", "ANY", "AS", "ASC", "AUTHORIZATION", "BACKUP", "BEGIN", "BETWEEN",
            "BREAK", "BROWSE", "BULK", "BY", "CASCADE", "CASE", "CHECK", "CHECKPOINT", "CLOSE", "CLUSTERED",
            "COALESCE", "COLLATE", "COLUMN", "COMMIT", "COMPUTE", "CONSTRAINT", "CONTAINS", "CONTAINSTABLE",
            "CONTINUE", "CONVERT", "CREATE", "CROSS", "CURRENT", "CURRENT_DATE", "CURRENT_TIME",
            "CURRENT_TIMESTAMP", "CURRENT_USER", "CURSOR", "DATABASE", "DBCC", "DEALLOCATE", "DECLARE",
            "DEFAULT", "DELETE", "DENY", "DESC", "DISK", "DISTINCT", "DISTRIBUTED", "DOUBLE", "DROP", "DUMP",
            "ELSE", "END", "ERRLVL", "ESCAPE", "EXCEPT", "EXEC", "EXECUTE", "EXISTS", "EXIT", "EXTERNAL",
            "FETCH", "FILE", "FILLFACTOR", "FOR", "FOREIGN", "FREETEXT", "FREETEXTTABLE", "FROM", "FULL",
            "FUNCTION", "GOTO", "GRANT", "GROUP", "HAVING", "HOLDLOCK", "IDENTITY", "IDENTITYCOL",
            "IDENTITY_INSERT", "IF", "IN", "INDEX", "INNER", "INSERT", "INTERSECT", "INTO", "IS", "JOIN", "KEY",
            "KILL", "LEFT", "LIKE", "LINENO", "LOAD", "MERGE", "NATIONAL", "NOCHECK", "NONCLUSTERED", "NOT",
            "NULL", "NULLIF", "OF", "OFF", "OFFSETS", "ON", "OPEN", "OPENDATASOURCE", "OPENQUERY", "OPENROWSET",
            "OPENXML", "OPTION", "OR", "ORDER", "OUTER", "OVER", "PERCENT", "PIVOT", "PLAN", "PRECISION",
            "PRIMARY", "PRINT", "PROC", "PROCEDURE", "PUBLIC", "RAISERROR", "READ", "READTEXT", "RECONFIGURE",
            "REFERENCES", "REPLICATION", "RESTORE", "RESTRICT", "RETURN", "REVERT", "REVOKE", "RIGHT",
            "ROLLBACK", "ROWCOUNT", "ROWGUIDCOL", "RULE", "SAVE", "SCHEMA", "SECURITYAUDIT", "SELECT",
            "SEMANTICKEYPHRASETABLE", "SEMANTICSIMILARITYDETAILSTABLE", "SEMANTICSIMILARITYTABLE",
            "SESSION_USER", "SET", "SETUSER", "SHUTDOWN", "SOME", "STATISTICS", "SYSTEM_USER", "TABLE",
            "TABLESAMPLE", "TEXTSIZE", "THEN", "TO", "TOP", "TRAN", "TRANSACTION", "TRIGGER", "TRUNCATE",
            "TRY_CONVERT", "TSEQUAL", "UNION", "UNIQUE", "UNPIVOT", "UPDATE", "UPDATETEXT", "USE", "USER",
            "VALUES", "VARYING", "VIEW", "WAITFOR", "WHEN", "WHERE", "WHILE", "WITH", "WITHIN", "WRITETEXT"})
            s.insert(QString::fromLatin1(w));
        return s;
    }();
    return words;
}
}

namespace Dialect {

// Brackets only a name that SQL Server reserves: "Plan" becomes [Plan] there and stays Plan
// elsewhere. Other names stay bare, which leaves PostgreSQL free to fold them to lower case as it
// did when the table was made with bare names.
QString quoteName(DbKind k, const QString& name)
{
    if (k == DbKind::SqlServer && sqlServerReserved().contains(name.toUpper()))
        return QLatin1Char('[') + name + QLatin1Char(']');
    return name;
}

QString quoteNames(DbKind k, const QStringList& names, const QString& separator)
{
    QStringList out;
    for (const QString& n : names) out << quoteName(k, n);
    return out.join(separator);
}

// Local time, not UTC, on each engine. PostgreSQL gives the start of the transaction, rounded to
// whole seconds, so repeated calls within one transaction agree; GETDATE() keeps fractions of a
// second.
QString nowExpr(DbKind k)
{
    switch (k) {
    case DbKind::SQLite: return QStringLiteral("datetime('now','localtime')");
    case DbKind::PostgreSQL: return QStringLiteral("LOCALTIMESTAMP(0)");
    case DbKind::SqlServer: return QStringLiteral("GETDATE()");
    }
    return {};
}

QString selectNow(DbKind k) { return QStringLiteral("SELECT ") + nowExpr(k); }

// Locks the matching rows until the transaction ends, so it is of use only inside one. SQLite has
// no row locks and gets a plain SELECT; there BeginTrans has already taken the write lock for the
// whole file.
QString lockRows(DbKind k, const QString& table, const QString& condition)
{
    const QString name = quoteName(k, table);
    switch (k) {
    case DbKind::PostgreSQL: return QStringLiteral("SELECT 1 FROM %1 WHERE %2 FOR UPDATE").arg(name, condition);
    case DbKind::SqlServer:
        return QStringLiteral("SELECT 1 FROM %1 WITH (UPDLOCK, ROWLOCK) WHERE %2").arg(name, condition);
    case DbKind::SQLite: break;
    }
    return QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(name, condition);
}

// Offset 20 and count 10 give rows 21 to 30: RowNo_ > 20 AND RowNo_ <= 30 on SQL Server, LIMIT 10
// OFFSET 20 elsewhere. The orderBy text must not be empty, and it should settle ties, or rows may
// move between pages. SQL Server's result carries RowNo_ as an extra last column.
QString pagedSelect(DbKind k, const QString& columns, const QString& fromWhere,
                    const QString& orderBy, qint64 offset, qint64 count)
{
    if (offset < 0) offset = 0;
    if (count < 0) count = 0;
    if (k == DbKind::SqlServer) {
        return QStringLiteral("SELECT * FROM (SELECT %1, ROW_NUMBER() OVER (ORDER BY %3) AS RowNo_ FROM %2) Paged_ "
                              "WHERE RowNo_ > %4 AND RowNo_ <= %5 ORDER BY RowNo_")
            .arg(columns, fromWhere, orderBy).arg(offset).arg(offset + count);
    }
    return QStringLiteral("SELECT %1 FROM %2 ORDER BY %3 LIMIT %4 OFFSET %5")
        .arg(columns, fromWhere, orderBy).arg(count).arg(offset);
}

QString topSelect(DbKind k, const QString& columns, const QString& fromWhere,
                  const QString& orderBy, qint64 n)
{
    // The order is optional; without it, which n rows come back is up to the engine.
    const QString order = orderBy.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + orderBy;
    if (n < 0) n = 0;
    if (k == DbKind::SqlServer) {
        // SELECT DISTINCT TOP n ..., never SELECT TOP n DISTINCT ...
        static const QLatin1String distinct("DISTINCT ");
        const QString cols = columns.trimmed();
        // With columns "DISTINCT a, b" and n = 5 this gives SELECT DISTINCT TOP 5 a, b: the word
        // is cut from the column list and put before TOP.
        if (cols.startsWith(distinct, Qt::CaseInsensitive))
            return QStringLiteral("SELECT DISTINCT TOP %1 %2 FROM %3%4").arg(n).arg(cols.mid(distinct.size()).trimmed(), fromWhere, order);
        return QStringLiteral("SELECT TOP %1 %2 FROM %3%4").arg(n).arg(columns, fromWhere, order);
    }
    return QStringLiteral("SELECT %1 FROM %2%3 LIMIT %4").arg(columns, fromWhere, order).arg(n);
}

// SQL Server's + adds when an operand is a number, so parts that are not text need castText first.
QString concat(DbKind k, const QStringList& parts)
{
    return parts.join(k == DbKind::SqlServer ? QStringLiteral(" + ") : QStringLiteral(" || "));
}

// Both sides are put in capitals because the engines differ in whether LIKE itself minds letter
// case. A literal %, _ or ! in the bound pattern must have ! before it: "50%" is searched for as
// "50!%".
QString ciLike(DbKind, const QString& expr, const QString& placeholder)
{
    return QStringLiteral("UPPER(%1) LIKE UPPER(%2) ESCAPE '!'").arg(expr, placeholder);
}

QString castText(DbKind k, const QString& expr, int size)
{
    // NVARCHAR keeps characters outside the database's code page, which VARCHAR could lose on SQL
    // Server.
    if (k == DbKind::SqlServer) return QStringLiteral("CAST(%1 AS NVARCHAR(%2))").arg(expr).arg(size);
    return QStringLiteral("CAST(%1 AS VARCHAR(%2))").arg(expr).arg(size);
}

QString addColumn(DbKind k, const QString& table, const QString& columnDdl)
{
    // SQL Server's ALTER TABLE takes ADD without the word COLUMN.
    if (k == DbKind::SqlServer) return QStringLiteral("ALTER TABLE %1 ADD %2").arg(table, columnDdl);
    return QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(table, columnDdl);
}

QString widenTextColumn(DbKind k, const QString& table, const QString& column, int size)
{
    switch (k) {
    // SQLite does not enforce the length in VARCHAR(n), so there is nothing to widen and the
    // caller has no statement to run.
    case DbKind::SQLite: return QString();
    case DbKind::PostgreSQL:
        return QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE VARCHAR(%3)").arg(table, column).arg(size);
    case DbKind::SqlServer:
        return QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 NVARCHAR(%3)").arg(table, column).arg(size);
    }
    return {};
}

// Takes the table name as its one bound value and yields a row only when the table is there.
// PostgreSQL stores bare names in lower case, hence lower() on both sides; SQL Server compares by
// its collation.
QString tableExistsQuery(DbKind k)
{
    switch (k) {
    case DbKind::SQLite: return QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND lower(name)=lower(?)");
    case DbKind::PostgreSQL:
        return QStringLiteral("SELECT 1 FROM information_schema.tables WHERE table_schema = current_schema() AND lower(table_name)=lower(?)");
    case DbKind::SqlServer: return QStringLiteral("SELECT 1 FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_NAME = ?");
    }
    return {};
}

// Bind the table name first, then the column name, on each engine.
QString columnExistsQuery(DbKind k)
{
    switch (k) {
    case DbKind::SQLite: return QStringLiteral("SELECT 1 FROM pragma_table_info(?) WHERE lower(name)=lower(?)");
    case DbKind::PostgreSQL:
        return QStringLiteral("SELECT 1 FROM information_schema.columns WHERE table_schema = current_schema() AND lower(table_name)=lower(?) AND lower(column_name)=lower(?)");
    case DbKind::SqlServer:
        return QStringLiteral("SELECT 1 FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = ? AND COLUMN_NAME = ?");
    }
    return {};
}

qsizetype columnLength(DbKind k, const QString& value)
{
    // NVARCHAR(n) counts UTF-16 units, as QString::size() does, so a character outside the basic
    // plane takes two places of the n. The other engines count it as one.
    return k == DbKind::SqlServer ? value.size() : CharacterCount(value);
}

// Inserts one row unless it is already there. SQLite and PostgreSQL rely on the table's unique
// keys and ignore keyCondition, so placeholders in that condition need bound values on SQL Server
// only.
QString insertIgnore(DbKind k, const QString& table, const QString& columns, const QString& values,
                     const QString& keyCondition)
{
    switch (k) {
    case DbKind::SQLite:
        return QStringLiteral("INSERT OR IGNORE INTO %1 (%2) VALUES (%3)").arg(table, columns, values);
    case DbKind::PostgreSQL:
        return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) ON CONFLICT DO NOTHING").arg(table, columns, values);
    case DbKind::SqlServer:
        // The two hints hold the searched key range until the transaction ends, so two sessions
        // cannot both find the row missing and both insert it.
        return QStringLiteral("INSERT INTO %1 (%2) SELECT %3 WHERE NOT EXISTS (SELECT 1 FROM %1 WITH (UPDLOCK, HOLDLOCK) WHERE %4)")
            .arg(table, columns, values, keyCondition);
    }
    return {};
}

QString insertSelectIgnore(DbKind k, const QString& table, const QString& columns, const QString& select,
                           const QString& keyCondition)
{
    if (k == DbKind::SQLite) return QStringLiteral("INSERT OR IGNORE INTO %1 (%2) %3").arg(table, columns, select);
    // The condition is joined on with AND, so the given SELECT must end in its WHERE clause. In
    // keyCondition, t stands for the target table. The test sees the table as it was before the
    // statement, so duplicates within the SELECT itself are not filtered.
    return QStringLiteral("INSERT INTO %1 (%2) %3 AND NOT EXISTS (SELECT 1 FROM %1 t WHERE %4)")
        .arg(table, columns, select, keyCondition);
}

QString insertReturning(DbKind k, const QString& table, const QString& columns, const QString& values,
                        const QString& returned)
{
    if (k == DbKind::SqlServer) {
        // OUTPUT needs a prefix on each column: "ID, Code" becomes inserted.ID, inserted.Code. The
        // split is at every comma, so the list may hold plain column names only.
        QStringList out;
        for (const QString& c : returned.split(QLatin1Char(','))) out << QStringLiteral("inserted.") + c.trimmed();
        return QStringLiteral("INSERT INTO %1 (%2) OUTPUT %3 VALUES (%4)").arg(table, columns, out.join(QStringLiteral(", ")), values);
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4").arg(table, columns, values, returned);
}

QString length(DbKind k, const QString& expr)
{
    // LEN leaves out trailing spaces while LENGTH counts them: 'ab ' has length 2 on SQL Server
    // and 3 elsewhere.
    return (k == DbKind::SqlServer ? QStringLiteral("LEN(%1)") : QStringLiteral("LENGTH(%1)")).arg(expr);
}

// The size is the length of a Text column and the precision of a Decimal one; scale matters to
// Decimal alone, and the other types ignore both.
QString columnType(DbKind k, ColType type, int size, int scale)
{
    const bool ss = k == DbKind::SqlServer;
    switch (type) {
    case ColType::Text: return (ss ? QStringLiteral("NVARCHAR(%1)") : QStringLiteral("VARCHAR(%1)")).arg(size);
    case ColType::Memo: return ss ? QStringLiteral("NVARCHAR(MAX)") : QStringLiteral("TEXT");
    case ColType::Int: return k == DbKind::SQLite ? QStringLiteral("INTEGER") : QStringLiteral("INT");
    case ColType::BigInt: return QStringLiteral("BIGINT");
    case ColType::Decimal: return QStringLiteral("DECIMAL(%1,%2)").arg(size).arg(scale);
    case ColType::Money: return QStringLiteral("DECIMAL(19,4)");
    case ColType::Float: return k == DbKind::PostgreSQL ? QStringLiteral("DOUBLE PRECISION") : QStringLiteral("FLOAT");
    case ColType::DateTime: return k == DbKind::PostgreSQL ? QStringLiteral("TIMESTAMP") : QStringLiteral("DATETIME");
    // SMALLINT lets PostgreSQL compare and store the flag as 0 or 1, as the other engines do; its
    // BOOLEAN would not take bare numbers.
    case ColType::Bit: return k == DbKind::PostgreSQL ? QStringLiteral("SMALLINT") : QStringLiteral("BIT");
    case ColType::Blob:
        return k == DbKind::PostgreSQL ? QStringLiteral("BYTEA") : (ss ? QStringLiteral("VARBINARY(MAX)") : QStringLiteral("BLOB"));
    }
    return {};
}

QString tableStorage(DbKind k, int fillFactor)
{
    // A factor of 100 is PostgreSQL's default for tables and needs no clause; 0 or less counts as
    // not set. The lowest value PostgreSQL accepts is 10, so 5 is raised to 10.
    if (k != DbKind::PostgreSQL || fillFactor <= 0 || fillFactor >= 100) return QString();
    return QStringLiteral(" WITH (fillfactor = %1)").arg(std::max(fillFactor, 10));
}

// With asPrimaryKey, SQLite's text already declares the key, so the table must not declare it
// again; without it the column is a plain integer that does not number itself. The other engines
// ignore the flag and need the key declared separately.
QString identityColumn(DbKind k, const QString& name, bool asPrimaryKey)
{
    switch (k) {
    case DbKind::SQLite:
        return name + (asPrimaryKey ? QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT") : QStringLiteral(" INTEGER"));
    case DbKind::PostgreSQL: return name + QStringLiteral(" INT GENERATED BY DEFAULT AS IDENTITY");
    case DbKind::SqlServer: return name + QStringLiteral(" INT IDENTITY(1,1) NOT NULL");
    }
    return name;
}

// Gives one row per column, table name first. PostgreSQL returns bare-made names in lower case, so
// compare them with the catalogue's names without regard to case.
QString allColumnsQuery(DbKind k)
{
    switch (k) {
    case DbKind::SQLite:
        return QStringLiteral("SELECT m.name, p.name FROM sqlite_master m JOIN pragma_table_info(m.name) p WHERE m.type = 'table'");
    case DbKind::PostgreSQL:
        return QStringLiteral("SELECT table_name, column_name FROM information_schema.columns WHERE table_schema = current_schema()");
    case DbKind::SqlServer:
        return QStringLiteral("SELECT TABLE_NAME, COLUMN_NAME FROM INFORMATION_SCHEMA.COLUMNS");
    }
    return {};
}

// On the two servers the result also lists views, while SQLite's is limited to tables.
QString allTablesQuery(DbKind k)
{
    switch (k) {
    case DbKind::SQLite: return QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'");
    case DbKind::PostgreSQL:
        return QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema()");
    case DbKind::SqlServer: return QStringLiteral("SELECT TABLE_NAME FROM INFORMATION_SCHEMA.TABLES");
    }
    return {};
}

QString quoteIdentifier(const QString& name)
{
    // A quote inside the name is doubled: a"b becomes "a""b". Quoting also makes PostgreSQL keep
    // capitals, so later uses must spell the name the same way.
    return QLatin1Char('"') + QString(name).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QString createDatabase(DbKind k, const QString& name)
{
    // SQLite makes its file when the database is opened. The servers refuse CREATE DATABASE inside
    // a transaction, so run it outside one.
    if (k == DbKind::SQLite) return QString();
    return QStringLiteral("CREATE DATABASE ") + quoteIdentifier(name);
}

QStringList sessionSetup(DbKind k)
{
    // With this setting a backslash in an ordinary '...' literal is just a character, not the
    // start of an escape.
    if (k == DbKind::PostgreSQL) return {QStringLiteral("SET standard_conforming_strings = on")};
    return {};
}

// SQL Server's index names are unique only within a table, so there a match may belong to another
// table.
QString indexExistsQuery(DbKind k)
{
    switch (k) {
    case DbKind::SQLite: return QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='index' AND lower(name)=lower(?)");
    case DbKind::PostgreSQL:
        return QStringLiteral("SELECT 1 FROM pg_indexes WHERE schemaname = current_schema() AND lower(indexname)=lower(?)");
    case DbKind::SqlServer: return QStringLiteral("SELECT 1 FROM sys.indexes WHERE name = ?");
    }
    return {};
}

QString indexedBy(DbKind k, const QString& index)
{
    // Goes directly after the table name. SQLite then fails the statement if the index is missing
    // or cannot be used, rather than choosing another plan.
    return k == DbKind::SQLite ? QStringLiteral(" INDEXED BY ") + index : QString();
}

QString dropIndex(DbKind k, const QString& table, const QString& index)
{
    // An index name belongs to its table on SQL Server, so the table must be given; the others
    // find the index by name alone.
    if (k == DbKind::SqlServer) return QStringLiteral("DROP INDEX %1 ON %2").arg(index, table);
    return QStringLiteral("DROP INDEX %1").arg(index);
}

// PostgreSQL's trigger names belong to a table, hence ON; SQLite's are unique in the database. IF
// EXISTS lets the statement be repeated.
QString dropTrigger(DbKind k, const QString& table, const QString& trigger)
{
    if (k == DbKind::SQLite) return QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(trigger);
    return QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2").arg(trigger, table);
}

// Returns an expression for use inside a larger statement, not a statement of its own.
// PostgreSQL's catalogue holds bare-made names in lower case, while SQLite keeps the spelling used
// at creation and compares it exactly. Triggers that PostgreSQL has switched off do not count.
QString triggersInPlace(DbKind k, const QStringList& triggers)
{
    QStringList names;
    for (const QString& t : triggers) names << QLatin1Char('\'') + (k == DbKind::SQLite ? t : t.toLower()) + QLatin1Char('\'');
    const QString list = names.join(QStringLiteral(", "));
    const QString count = k == DbKind::SQLite
        ? QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' AND name IN (%1)").arg(list)
        : QStringLiteral("SELECT COUNT(*) FROM pg_trigger WHERE tgname IN (%1) AND tgenabled <> 'D'").arg(list);
    // The count must equal the list's size, so name each trigger once: with two names and one
    // trigger present, 1 = 2 fails and the result is 0.
    return QStringLiteral("CASE WHEN (%1) = %2 THEN 1 ELSE 0 END").arg(count).arg(names.size());
}

}
