/*
 * Holds the declared tables in one shared catalogue and brings a database into line with it. The
 * declarations are filled in on first use; lookups then hand out pointers into the catalogue, and
 * the SQL builders turn a definition into statements for the connection's dialect. Base tables are
 * created without the columns that carry an upgrade marker, and those columns are added later one
 * at a time, together with the indexes they complete. Names are compared without letter case,
 * which is why the sets read from the database hold lower-case names.
 */
#include "core/catalog.h"
#include "core/db.h"
#include <QSqlError>
#include <QSqlQuery>


// The pointer leads into this definition's own list, so it lasts only while that list is
// unchanged; null means no such column.
const ColumnDef* TableDef::column(const QString& n) const
{
    for (const auto& c : columns)
        if (c.name.compare(n, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

QList<ColumnDef> TableDef::baseColumns() const
{
    QList<ColumnDef> out;
    for (const auto& c : columns)
        if (c.addedBy.isEmpty()) out << c;
    return out;
}

namespace Col {
ColumnDef text(const QString& n, int size, bool nn) { ColumnDef c; c.name = n; c.type = ColType::Text; c.size = size; c.notNull = nn; return c; }
ColumnDef memo(const QString& n) { ColumnDef c; c.name = n; c.type = ColType::Memo; return c; }
ColumnDef integer(const QString& n, bool nn) { ColumnDef c; c.name = n; c.type = ColType::Int; c.notNull = nn; return c; }
ColumnDef bigint(const QString& n, bool nn) { ColumnDef c; c.name = n; c.type = ColType::BigInt; c.notNull = nn; return c; }
ColumnDef decimal(const QString& n, int p, int s, bool nn) { ColumnDef c; c.name = n; c.type = ColType::Decimal; c.size = p; c.scale = s; c.notNull = nn; return c; }
ColumnDef money(const QString& n, bool nn) { ColumnDef c; c.name = n; c.type = ColType::Money; c.size = 19; c.scale = 4; c.notNull = nn; return c; }
ColumnDef real(const QString& n) { ColumnDef c; c.name = n; c.type = ColType::Float; return c; }
ColumnDef dateTime(const QString& n, bool nn) { ColumnDef c; c.name = n; c.type = ColType::DateTime; c.notNull = nn; return c; }
ColumnDef bit(const QString& n, bool nn) { ColumnDef c; c.name = n; c.type = ColType::Bit; c.notNull = nn; return c; }
ColumnDef blob(const QString& n) { ColumnDef c; c.name = n; c.type = ColType::Blob; return c; }
ColumnDef identity(const QString& n) { ColumnDef c; c.name = n; c.type = ColType::Int; c.identity = true; c.notNull = true; return c; }
// Takes the column by value, so it can wrap the result of any constructor above and change only
// the marker.
ColumnDef added(ColumnDef c, const QString& marker) { c.addedBy = marker; return c; }
}

Catalog::Catalog() = default;

Catalog& Catalog::instance()
{
    // Built once and never deleted, so table pointers can be kept until the program ends.
    // DeclareAllTables must add through the reference it is given: calling instance() from there
    // would re-enter this unfinished initialisation.
    static Catalog* cat = [] {
        auto* c = new Catalog;
        DeclareAllTables(*c);
        return c;
    }();
    return *cat;
}

void Catalog::add(TableDef t)
{
    // A second declaration with the same name and store replaces the first in its place and so
    // keeps the order; the same name in another store is a separate table.
    for (auto& existing : tables_)
        if (existing.name.compare(t.name, Qt::CaseInsensitive) == 0 && existing.store == t.store) {
            existing = std::move(t);
            return;
        }
    tables_.push_back(std::move(t));
}

// The store is not considered: if two stores declare the same name, the one declared first is
// returned.
const TableDef* Catalog::table(const QString& name) const
{
    for (const auto& t : tables_)
        if (t.name.compare(name, Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

QList<const TableDef*> Catalog::tables(Store store) const
{
    // These point into tables_, so a later add() can leave them dangling; declare everything
    // before taking them.
    QList<const TableDef*> out;
    for (const auto& t : tables_)
        if (t.store == store) out << &t;
    return out;
}

QList<const TableDef*> Catalog::all() const
{
    QList<const TableDef*> out;
    for (const auto& t : tables_) out << &t;
    return out;
}

QString ColumnTypeSql(const ColumnDef& c, DbKind k) { return Dialect::columnType(k, c.type, c.size, c.scale); }

QString ColumnSql(const ColumnDef& c, DbKind k)
{
    // An identity column leaves here, so its default and notNull are not written; the dialect's
    // text has to be complete in itself.
    if (c.identity) return Dialect::identityColumn(k, Dialect::quoteName(k, c.name), false);
    QString s = Dialect::quoteName(k, c.name) + QLatin1Char(' ') + ColumnTypeSql(c, k);
    // The default goes in as raw SQL, so a text default must bring its own quotes. A default of
    // "0" on a notNull column ends in "DEFAULT 0 NOT NULL".
    if (!c.defaultSql.isEmpty()) s += QStringLiteral(" DEFAULT ") + c.defaultSql;
    if (c.notNull) s += QStringLiteral(" NOT NULL");
    return s;
}

QStringList CreateTableSql(const TableDef& t, DbKind k, bool withAdded)
{
    QStringList parts;
    const ColumnDef* identityCol = nullptr;
    for (const auto& c : t.columns) {
        if (!withAdded && !c.addedBy.isEmpty()) continue;
        if (c.identity) identityCol = &c;
        // SQLite numbers rows through an INTEGER PRIMARY KEY column, so there the key belongs in
        // the column's own text. This applies only when the identity column is the whole key or no
        // key is declared.
        if (c.identity && k == DbKind::SQLite && (t.primaryKey.isEmpty() || t.primaryKey == QStringList{c.name}))
            parts << Dialect::identityColumn(k, Dialect::quoteName(k, c.name), true);
        else
            parts << ColumnSql(c, k);
    }
    // Repeats the test made in the loop, so that the key already written with the column is not
    // followed by a constraint; SQLite refuses a second primary key.
    const bool sqliteIdentityPk = identityCol && k == DbKind::SQLite
        && (t.primaryKey.isEmpty() || t.primaryKey == QStringList{identityCol->name});
    if (!t.primaryKey.isEmpty() && !sqliteIdentityPk) {
        const QString name = t.primaryKeyName.isEmpty() ? QStringLiteral("PK_") + t.name : t.primaryKeyName;
        parts << QStringLiteral("CONSTRAINT %1 PRIMARY KEY (%2)").arg(name, Dialect::quoteNames(k, t.primaryKey));
    }
    QStringList out;
    out << QStringLiteral("CREATE TABLE %1 (%2)").arg(t.name, parts.join(QStringLiteral(", "))) + Dialect::tableStorage(k, t.fillFactor);
    for (const auto& ix : t.indexes) {
        // An index is left out when one of its columns is not in this CREATE; AddCatalogColumn
        // makes it once its last column arrives.
        bool present = true;
        for (const auto& col : ix.columns) {
            const ColumnDef* cd = t.column(col);
            if (!cd || (!withAdded && !cd->addedBy.isEmpty())) present = false;
        }
        if (!present) continue;
        out << CreateIndexSql(t.name, ix, k);
    }
    return out;
}

QString CreateIndexSql(const QString& table, const IndexDef& ix, DbKind k)
{
    // The index and table names go in unquoted, unlike the columns, so they must be plain names.
    QString sql = QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                      .arg(ix.unique ? QStringLiteral("UNIQUE ") : QString(), ix.name, table, Dialect::quoteNames(k, ix.columns));
    if (!ix.where.isEmpty()) sql += QStringLiteral(" WHERE ") + ix.where;
    return sql;
}

QHash<QString, QSet<QString>> ExistingColumns(const QString& conn)
{
    // Thousands of rows at each start-up: read straight from the query, not through a Recordset.
    QSqlQuery q(Db::handle(conn));
    // Rows are read once in order, so the driver need not keep those already passed.
    q.setForwardOnly(true);
    if (!q.exec(Dialect::allColumnsQuery(Db::kind(conn)))) throw DbError(q.lastError().text());
    QHash<QString, QSet<QString>> out;
    while (q.next()) out[q.value(0).toString().toLower()].insert(q.value(1).toString().toLower());
    // next() returns false on an error as well as at the end. Without this check a broken read
    // would pass for missing columns, and callers would try to add columns that exist.
    if (q.lastError().isValid()) throw DbError(q.lastError().text());
    return out;
}

QSet<QString> ExistingTables(const QString& conn)
{
    QSet<QString> out;
    const Recordset rs = OpenQuery(Dialect::allTablesQuery(Db::kind(conn)), {}, conn);
    for (int r = 0; r < rs.rowCount(); ++r) out.insert(rs.text(r, 0).toLower());
    return out;
}

void CreateBaseTables(Store store, const QString& conn)
{
    const DbKind k = Db::kind(conn);
    const auto existing = ExistingTables(conn);
    for (const TableDef* t : Catalog::instance().tables(store)) {
        // Tables with a createdBy marker are left to their upgrade step, and existing ones are not
        // touched, even if they lack columns.
        if (!t->createdBy.isEmpty() || existing.contains(t->name.toLower())) continue;
        for (const QString& s : CreateTableSql(*t, k, false)) Exec(s, {}, conn);
    }
}

void CreateTableIfMissing(const QString& table, const QString& conn)
{
    const TableDef* t = Catalog::instance().table(table);
    if (!t) throw DbError(QStringLiteral("No table %1 in the catalogue").arg(table));
    if (TableExists(t->name, conn)) return;
    // The table is created whole, so a later AddColumnIfMissing for one of its added columns finds
    // it and does nothing.
    for (const QString& s : CreateTableSql(*t, Db::kind(conn), true)) Exec(s, {}, conn);
}

void AddColumnIfMissing(const QString& table, const QString& column, const QString& conn)
{
    const TableDef* t = Catalog::instance().table(table);
    // An unknown table and an unknown column both end in null and raise the same error.
    const ColumnDef* c = t ? t->column(column) : nullptr;
    if (!c) throw DbError(QStringLiteral("No column %1.%2 in the catalogue").arg(table, column));
    if (ColumnExists(t->name, c->name, conn)) return;
    AddCatalogColumn(*t, *c, conn);
}

QList<MissingColumn> MissingColumns(const QList<const TableDef*>& tables, const QString& conn,
                                    const std::function<bool(const TableDef&, const ColumnDef&)>& wanted)
{
    QList<MissingColumn> out;
    const auto existing = ExistingColumns(conn);
    for (const TableDef* t : tables) {
        const auto it = existing.constFind(t->name.toLower());
        // An absent table is not reported column by column, as creating it brings its columns.
        if (it == existing.constEnd()) continue;
        // The filter is tested before the call because calling an empty std::function throws. The
        // column is stored as a pointer into the caller's table definition, not as a copy.
        for (const ColumnDef& c : t->columns)
            if (!it->contains(c.name.toLower()) && (!wanted || wanted(*t, c))) out.push_back({t, &c});
    }
    return out;
}

// The order counts: the column must exist before its rows can be filled, and the indexes that use
// it come last.
void AddCatalogColumn(const TableDef& t, const ColumnDef& c, const QString& conn)
{
    const DbKind k = Db::kind(conn);
    ColumnDef plain = c;
    plain.notNull = false; // existing rows have no value yet
    Exec(Dialect::addColumn(k, t.name, ColumnSql(plain, k)), {}, conn);
    // SQL Server leaves existing rows null despite the default.
    if (!c.defaultSql.isEmpty())
        Exec(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %2 IS NULL").arg(t.name, c.name, c.defaultSql), {}, conn);
    for (const auto& ix : t.indexes)
        if (ix.columns.contains(c.name, Qt::CaseInsensitive)) {
            bool all = true;
            // The new column is known to be there, so only the others are looked up. For an index
            // on A and B, adding A while B is missing makes nothing; adding B then finds A and
            // creates the index.
            for (const auto& col : ix.columns)
                if (col.compare(c.name, Qt::CaseInsensitive) != 0 && !ColumnExists(t.name, col, conn)) all = false;
            if (all)
                Exec(CreateIndexSql(t.name, ix, k), {}, conn);
        }
}
