#pragma once
// The table catalogue: every table declared once, CREATE TABLE text made per dialect.
#include "core/dialect.h"
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

struct ColumnDef {
    QString name;
    ColType type = ColType::Text;
    int size = 50;        // text length or decimal precision
    int scale = 0;        // decimal scale
    bool notNull = false;
    bool identity = false;
    QString defaultSql;   // a literal, such as "0" or "''"
    QString addedBy;      // marker of the upgrade step that adds the column; empty = base column
};

struct IndexDef {
    QString name;
    QStringList columns;
    bool unique = false;
    QString where;  // a partial index's condition; empty: every row
};

// Where a table lives.
enum class Store { Business, Audit, Sms, Photo, Accounting, CardReader, Central };

struct TableDef {
    QString name;
    Store store = Store::Business;
    QList<ColumnDef> columns;
    QStringList primaryKey;
    QString primaryKeyName;
    QList<IndexDef> indexes;
    QString createdBy;    // marker of the upgrade step that creates the table; empty = base table
    // Percent of each page a server fills on insert, the rest kept for the rows' updated
    // versions (0: the engine's own); for tables whose rows are rewritten again and again.
    int fillFactor = 0;

    const ColumnDef* column(const QString& name) const;
    // Columns of the table as its base CREATE makes it (without those added later).
    QList<ColumnDef> baseColumns() const;
};

// Short constructors for declarations.
namespace Col {
ColumnDef text(const QString& name, int size, bool notNull = false);
ColumnDef memo(const QString& name);
ColumnDef integer(const QString& name, bool notNull = false);
ColumnDef bigint(const QString& name, bool notNull = false);
ColumnDef decimal(const QString& name, int precision, int scale, bool notNull = false);
ColumnDef money(const QString& name, bool notNull = false);
ColumnDef real(const QString& name);
ColumnDef dateTime(const QString& name, bool notNull = false);
ColumnDef bit(const QString& name, bool notNull = false);
ColumnDef blob(const QString& name);
ColumnDef identity(const QString& name);
// The same column, added by an upgrade step.
ColumnDef added(ColumnDef c, const QString& marker);
}

class Catalog {
public:
    static Catalog& instance();
    void add(TableDef t);
    const TableDef* table(const QString& name) const;
    QList<const TableDef*> tables(Store store) const;
    QList<const TableDef*> all() const;
private:
    Catalog();
    QList<TableDef> tables_;
};

// Declares every table; called once when the catalogue is first used (schema.cpp).
void DeclareAllTables(Catalog& c);

// DDL of a column type and of a whole column.
QString ColumnTypeSql(const ColumnDef& c, DbKind k);
QString ColumnSql(const ColumnDef& c, DbKind k);
// CREATE TABLE and CREATE INDEX statements; withAddedColumns includes the columns that
// upgrade steps add (for tables that an upgrade step creates whole).
QStringList CreateTableSql(const TableDef& t, DbKind k, bool withAddedColumns = false);
// CREATE INDEX text of one of a table's indexes.
QString CreateIndexSql(const QString& table, const IndexDef& ix, DbKind k);
// Creates the missing base tables of a store on a connection. Throws DbError.
void CreateBaseTables(Store store, const QString& conn);
// Creates one catalogue table when it is missing (its added columns included). Throws DbError.
void CreateTableIfMissing(const QString& table, const QString& conn);
// Adds one catalogue column when it is missing. Throws DbError.
void AddColumnIfMissing(const QString& table, const QString& column, const QString& conn);

// The tables of a connection with their columns, names in lower case (one query). Throws DbError.
QHash<QString, QSet<QString>> ExistingColumns(const QString& conn);
// The names of the tables alone, in lower case (one query). Throws DbError.
QSet<QString> ExistingTables(const QString& conn);

// A catalogue column that an existing table lacks.
struct MissingColumn {
    const TableDef* table = nullptr;
    const ColumnDef* column = nullptr;
};
// The columns of the given tables that the connection's tables lack, in catalogue order;
// tables that are not there are left out, and so are columns that wanted refuses (all are
// wanted without it). One query. Throws DbError.
QList<MissingColumn> MissingColumns(const QList<const TableDef*>& tables, const QString& conn,
                                    const std::function<bool(const TableDef&, const ColumnDef&)>& wanted = {});
// Adds a catalogue column to its table: existing rows get its default (null without one),
// and the indexes whose columns are then all there are made. Throws DbError.
void AddCatalogColumn(const TableDef& t, const ColumnDef& c, const QString& conn);
