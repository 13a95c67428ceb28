// The seek conditions of a page read from a row of the page beside it: the ranges of rows
// after or before that row on the order key and tie-break, each engine's place for nulls
// kept, and whether an order key can be null.
#include "lookup/popup_internal.h"
#include "core/catalog.h"
#include <QRegularExpression>

namespace {

// The tables of a FROM clause with their aliases; a table is nullable when an outer
// join can give its columns as null. Empty for a clause it cannot read (commas, subqueries).
struct FromTable {
    QString table;
    QString alias;
    bool nullable = false;
};
QList<FromTable> fromTables(const QString& from)
{
    if (from.contains(QLatin1Char(',')) || from.contains(QLatin1Char('('))) return {};
    QList<FromTable> out;
    bool wantTable = true, outer = false, inOn = false, bothSides = false;
    for (const QString& t : from.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString u = t.toUpper();
        if (u == QLatin1String("LEFT") || u == QLatin1String("RIGHT") || u == QLatin1String("FULL")) {
            outer = true;
            if (u != QLatin1String("LEFT")) bothSides = true;
            inOn = false;
        } else if (u == QLatin1String("INNER") || u == QLatin1String("OUTER") || u == QLatin1String("CROSS")) {
            inOn = false;
        } else if (u == QLatin1String("JOIN")) {
            wantTable = true;
            inOn = false;
        } else if (u == QLatin1String("ON")) {
            inOn = true;
        } else if (inOn || u == QLatin1String("AS")) {
        } else if (wantTable) {
            out << FromTable{t, QString(), outer};
            wantTable = outer = false;
        } else if (!out.isEmpty() && out.last().alias.isEmpty()) {
            out.last().alias = t;
        } else {
            return {};
        }
    }
    if (bothSides)
        for (FromTable& f : out) f.nullable = true;
    return out;
}

} // namespace

namespace LookupInternal {

// Whether an order key can never be null: a column, NOT NULL in the catalogue, of a
// table that no outer join can leave out.
bool keyNeverNull(const QString& from, const QString& key)
{
    static const QRegularExpression re(QStringLiteral("^(?:(\\w+)\\.)?(\\w+)$"));
    const QRegularExpressionMatch mt = re.match(key);
    if (!mt.hasMatch()) return false;
    const QString qual = mt.captured(1);
    const QString column = mt.captured(2);
    const ColumnDef* found = nullptr;
    int matches = 0;
    for (const FromTable& f : fromTables(from)) {
        const QString name = f.alias.isEmpty() ? f.table : f.alias;
        if (!qual.isEmpty() && name.compare(qual, Qt::CaseInsensitive) != 0) continue;
        const TableDef* t = Catalog::instance().table(f.table);
        const ColumnDef* c = t ? t->column(column) : nullptr;
        if (!c) continue;
        ++matches;
        found = f.nullable ? nullptr : c;
    }
    return matches == 1 && found && (found->notNull || found->identity);
}

// The rows after (or before) the one whose order values are given, in the order of
// the keys, each engine's place for nulls kept (first on SQLite and SQL Server, last
// on PostgreSQL), as one or two conditions whose rows together are the rows sought.
// A key that can be null gets a null branch only where its nulls are sought; the first
// key's null rows are a range of their own, so that no condition joins a range of the
// key's index to its nulls by OR and each can be read from the index. The non-null
// range of the first key also bounds it, so that an index on it is read from the row on.
QList<SeekRange> seekRanges(const QStringList& keys, const QList<bool>& nullable, const QVariantList& values,
                            bool after, bool nullsFirst)
{
    const bool nullEnd = after ? !nullsFirst : nullsFirst; // nulls lie in the seek's direction
    const QString op = after ? QStringLiteral(" > ?") : QStringLiteral(" < ?");
    // Later than the value on one key; "nothing" for the null at the far end.
    auto beyond = [&](const QString& k, const QVariant& v, bool canBeNull, QVariantList& b) -> QString {
        if (v.isNull()) return nullEnd ? QStringLiteral("1 = 0") : k + QStringLiteral(" IS NOT NULL");
        b << v;
        return canBeNull && nullEnd ? QStringLiteral("(") + k + op + QStringLiteral(" OR ") + k + QStringLiteral(" IS NULL)")
                                    : k + op;
    };
    auto same = [](const QString& k, const QVariant& v, QVariantList& b) -> QString {
        if (v.isNull()) return k + QStringLiteral(" IS NULL");
        b << v;
        return k + QStringLiteral(" = ?");
    };
    // A key repeated later (the order key that is also the tie-break) adds nothing. A null
    // value shows that the key can be null whatever its column says.
    QStringList ks;
    QVariantList vs;
    QList<bool> ns;
    for (int i = 0; i < keys.size(); ++i) {
        if (ks.contains(keys[i])) continue;
        ks << keys[i];
        vs << values[i];
        ns << (nullable[i] || values[i].isNull());
    }
    // Later on the keys after the first.
    QString rest;
    QVariantList restBinds;
    if (ks.size() > 1) {
        rest = beyond(ks.last(), vs.last(), ns.last(), restBinds);
        for (int i = int(ks.size()) - 2; i >= 1; --i) {
            QVariantList bi;
            const QString g = beyond(ks[i], vs[i], ns[i], bi);
            const QString e = same(ks[i], vs[i], bi);
            rest = QStringLiteral("(") + g + QStringLiteral(" OR (") + e + QStringLiteral(" AND ") + rest + QStringLiteral("))");
            bi << restBinds;
            restBinds = bi;
        }
    }
    const QString k0 = ks.first();
    const QVariant& v0 = vs.first();
    QList<SeekRange> out;
    if (!v0.isNull()) {
        SeekRange r;
        if (rest.isEmpty()) {
            r.cond = k0 + op;
            r.binds << v0;
        } else {
            const QString bound = after ? QStringLiteral(" >= ?") : QStringLiteral(" <= ?");
            r.cond = QStringLiteral("(") + k0 + bound + QStringLiteral(" AND (") + k0 + op + QStringLiteral(" OR (") + k0
                + QStringLiteral(" = ? AND ") + rest + QStringLiteral(")))");
            r.binds << v0 << v0 << v0 << restBinds;
        }
        out << r;
        if (ns.first() && nullEnd) out << SeekRange{k0 + QStringLiteral(" IS NULL"), {}};
    } else {
        if (!rest.isEmpty()) out << SeekRange{QStringLiteral("(") + k0 + QStringLiteral(" IS NULL AND ") + rest + QStringLiteral(")"), restBinds};
        if (!nullEnd) out << SeekRange{k0 + QStringLiteral(" IS NOT NULL"), {}};
        if (out.isEmpty()) out << SeekRange{QStringLiteral("1 = 0"), {}};
    }
    return out;
}

} // namespace LookupInternal
