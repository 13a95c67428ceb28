// The mode query of one run: the SELECT of a mode, counted off to its page or sought
// from a row (the seek kinds of LookupSeek), and its run on the mode's connection.
#include "lookup/popup.h"
#include "lookup/popup_internal.h"
#include "core/globals.h"
#include "core/sqltext.h"
#include <QHash>
#include <algorithm>
#include <optional>

using namespace LookupInternal;

namespace {

QString columnSql(const LookupColumn& c, DbKind k)
{
    QString e = c.expr;
    if (e == kLoanTermText)
        e = Dialect::concat(k, {Dialect::castText(k, QStringLiteral("l.InstallmentAmt")), QStringLiteral("' X '"),
                                Dialect::castText(k, QStringLiteral("l.LoanTerm"))});
    return c.alias.isEmpty() ? e : e + QStringLiteral(" AS ") + c.alias;
}

// The order's terms without the key again among the tie-breaks: there it orders nothing more,
// and it keeps SQLite from using an index that holds the key but not as its table's unique key.
QStringList withoutKeyRepeated(QStringList order, const QString& key)
{
    if (!order.isEmpty()) order.erase(std::remove(order.begin() + 1, order.end(), key), order.end());
    return order;
}

QString orderList(const QString& prefix, int ties, const char* dir)
{
    QStringList parts;
    parts << prefix + QStringLiteral("SortKey_") + QLatin1String(dir);
    for (int i = 0; i < ties; ++i) parts << prefix + QStringLiteral("TieKey%1_").arg(i) + QLatin1String(dir);
    return parts.join(QStringLiteral(", "));
}

} // namespace

std::optional<LookupQuery> BuildLookupQuery(const LookupRequest& r)
{
    const LookupMode* m = FindLookupMode(r.mode);
    if (!m) return std::nullopt;
    const DbKind k = Db::kind(m->conn);

    LookupWhere w = modeConditions(m, r, k);

    QStringList cols;
    for (const LookupColumn& c : m->columns) cols << columnSql(c, k);
    const QString key = LookupOrderKey(*m, r.sortIndex);
    QString fromWhere = m->from;
    if (!w.conditions.isEmpty()) fromWhere += QStringLiteral(" WHERE ") + w.conditions.join(QStringLiteral(" AND "));

    LookupQuery q;
    q.conn = m->conn;
    q.binds = w.binds;
    q.visibleColumns = int(m->columns.size());
    // The mode's direction, and its reverse (for the rows before a row, counted from the end).
    const char* asc = m->descending ? " DESC" : " ASC";
    const char* desc = m->descending ? " ASC" : " DESC";
    if (!m->paged) {
        // On PostgreSQL the driver's cost is per value read: the money and date columns of a whole
        // list (shown through their formats, which read texts) come as one text a row.
        if (k == DbKind::PostgreSQL) {
            QStringList plain, packed;
            for (int i = 0; i < m->columns.size(); ++i) {
                const LookupColumn& c = m->columns.at(i);
                // The first column is the pick's key: read as it is.
                if (i > 0 && (c.format == LookupFormat::Money || c.format == LookupFormat::Date)) {
                    q.packedColumns << i;
                    LookupColumn bare = c;
                    bare.alias.clear();
                    packed << QStringLiteral("CAST(") + columnSql(bare, k) + QStringLiteral(" AS TEXT)");
                } else {
                    plain << cols.at(i);
                }
            }
            if (q.packedColumns.size() > 1) {
                cols = plain;
                cols << QStringLiteral("CAST(ARRAY[") + packed.join(QStringLiteral(", ")) + QStringLiteral("] AS TEXT) AS Packed_");
            } else {
                q.packedColumns.clear();
            }
        }
        QStringList order{key};
        for (const QString& t : m->tieBreak)
            if (t != key) order << t;
        q.sql = QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + fromWhere
            + QStringLiteral(" ORDER BY ") + order.join(QLatin1String(asc) + QStringLiteral(", ")) + QLatin1String(asc);
        return q;
    }
    // Rows offset-limit+1 .. offset in the order of the key (the last min(limit, N) rows
    // when the offset passes the N rows that qualify), with the unique key as tie-break.
    QStringList inner = cols;
    inner << key + QStringLiteral(" AS SortKey_");
    QStringList innerOrder{key};
    for (int i = 0; i < m->tieBreak.size(); ++i) {
        inner << m->tieBreak.at(i) + QStringLiteral(" AS TieKey%1_").arg(i);
        innerOrder << m->tieBreak.at(i);
    }
    const int ties = int(m->tieBreak.size());
    const qint64 offset = qBound<qint64>(1, r.offset, LookupPaging::kMaxOffset);
    const int limit = r.limit > 0 ? r.limit : 20;
    if (r.seek == LookupSeek::Keys) {
        const QString orderKey = w.keysFrom.isEmpty() ? key : w.keysOrderKey;
        QStringList keyCols{orderKey + QStringLiteral(" AS SortKey_")};
        for (int i = 0; i < ties; ++i) keyCols << m->tieBreak.at(i) + QStringLiteral(" AS TieKey%1_").arg(i);
        const qint64 first = qMax<qint64>(0, offset - limit - 1);
        // On SQLite "+" keeps the planner from walking an index of the key row by row to
        // the offset (a table scan and a sort read the few columns many times faster);
        // the values and their order are the same. Conditions the index answers walk it.
        QStringList order = innerOrder;
        order.first() = orderKey;
        order = withoutKeyRepeated(order, key);
        if (!w.keysUnion.isEmpty()) {
            // Each part reads the order's columns (each once) in order: the union's merge stops at the page.
            QStringList names, cols, ordinals, outer, outerOrder;
            for (const QString& o : order)
                if (!names.contains(o)) names << o;
            for (int i = 0; i < names.size(); ++i) {
                cols << names.at(i) + QStringLiteral(" AS K%1_").arg(i);
                ordinals << QString::number(i + 1) + QLatin1String(asc);
                outerOrder << QStringLiteral("u.K%1_").arg(i) + QLatin1String(asc);
            }
            outer << QStringLiteral("u.K%1_ AS SortKey_").arg(names.indexOf(orderKey));
            for (int i = 0; i < ties; ++i) outer << QStringLiteral("u.K%1_ AS TieKey%2_").arg(names.indexOf(m->tieBreak.at(i))).arg(i);
            QStringList parts;
            for (const QString& from : w.keysUnion) parts << QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + from;
            q.sql = QStringLiteral("SELECT %1 FROM (%2 ORDER BY %3 LIMIT %4 OFFSET %5) u ORDER BY %6")
                        .arg(outer.join(QStringLiteral(", ")), parts.join(QStringLiteral(" UNION ")), ordinals.join(QStringLiteral(", ")))
                        .arg(offset - first)
                        .arg(first)
                        .arg(outerOrder.join(QStringLiteral(", ")));
            return q;
        }
        if (k == DbKind::SQLite && !w.walkOrderIndex)
            for (QString& o : order) o = QStringLiteral("+") + o;
        // On SQLite CROSS JOIN keeps the tables in the order written: the order key's table is
        // walked by its index and the other looked up for each of its rows (the same rows).
        QString keysFromWhere = fromWhere;
        const QString keyFirst = r.sortIndex >= 0 && r.sortIndex < m->sorts.size() ? m->sorts.at(r.sortIndex).keyFirstFrom : QString();
        if (!w.keysFrom.isEmpty()) {
            keysFromWhere = w.keysFrom;
            if (!w.conditions.isEmpty()) keysFromWhere += QStringLiteral(" WHERE ") + w.conditions.join(QStringLiteral(" AND "));
        } else if (k == DbKind::SQLite && w.walkOrderIndex && !keyFirst.isEmpty()) {
            keysFromWhere = QString(keyFirst).replace(QStringLiteral(" INNER JOIN "), QStringLiteral(" CROSS JOIN "));
            if (!w.conditions.isEmpty()) keysFromWhere += QStringLiteral(" WHERE ") + w.conditions.join(QStringLiteral(" AND "));
        }
        const QString keysOrder = order.join(QLatin1String(asc) + QStringLiteral(", ")) + QLatin1String(asc);
        if (k == DbKind::SQLite && w.keysSortAll) {
            // Kept whole, the rows are put in order by the sorter; read from the start with no order
            // of its own, the outer query takes them in that order.
            q.sql = QStringLiteral("WITH Keys_ AS MATERIALIZED (SELECT %1 FROM %2 ORDER BY %3) SELECT * FROM Keys_ LIMIT %4 OFFSET %5")
                        .arg(keyCols.join(QStringLiteral(", ")), keysFromWhere, keysOrder)
                        .arg(offset - first)
                        .arg(first);
            return q;
        }
        q.sql = Dialect::pagedSelect(k, keyCols.join(QStringLiteral(", ")), keysFromWhere, keysOrder, first, offset - first);
        return q;
    }
    if (r.seek == LookupSeek::CountedPage) {
        if (ties < 1) return std::nullopt;
        // One statement: the order values that qualify, counted, those of the page and the row
        // before it taken off them, and those rows read by their tie-break values.
        QStringList keyCols{key + QStringLiteral(" AS SortKey_")};
        for (int i = 0; i < ties; ++i) keyCols << m->tieBreak.at(i) + QStringLiteral(" AS TieKey%1_").arg(i);
        const QString end = QStringLiteral("(CASE WHEN Count_.RowCount_ < ? THEN Count_.RowCount_ ELSE ? END)");
        const qint64 rows = qint64(limit) + 1;
        QString with;
        if (k == DbKind::SQLite) {
            // Kept once, counted, and sorted with a bound: SQLite numbers rows by keeping them all.
            // The bound is the page's end counted from the nearer end of the rows.
            const QString both = QStringLiteral("SELECT * FROM (SELECT Found_.*, Count_.RowCount_ FROM Found_, Count_ WHERE 2 * ") + end;
            with = QStringLiteral("WITH Found_ AS MATERIALIZED (SELECT ") + keyCols.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
                + fromWhere + QStringLiteral("), Count_ AS MATERIALIZED (SELECT COUNT(*) AS RowCount_ FROM Found_), Page_ AS MATERIALIZED (")
                + both + QStringLiteral(" <= Count_.RowCount_ + ? ORDER BY ") + orderList(QStringLiteral("Found_."), ties, asc)
                + QStringLiteral(" LIMIT (SELECT MIN(?, ") + end + QStringLiteral(") FROM Count_) OFFSET (SELECT MAX(0, ") + end
                + QStringLiteral(" - ?) FROM Count_)) UNION ALL ") + both
                + QStringLiteral(" > Count_.RowCount_ + ? ORDER BY ") + orderList(QStringLiteral("Found_."), ties, desc)
                + QStringLiteral(" LIMIT (SELECT MIN(?, ") + end + QStringLiteral(") FROM Count_) OFFSET (SELECT Count_.RowCount_ - ") + end
                + QStringLiteral(" FROM Count_)))");
            q.binds << offset << offset << rows << rows << offset << offset << offset << offset << rows;
            q.binds << offset << offset << rows << rows << offset << offset << offset << offset;
            // Where the rows come in their order as they are found (an index of the conditions
            // holds it), they are kept in it and the page is read off them: no sort at all.
            q.foundSql = QStringLiteral("SELECT ") + keyCols.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + fromWhere;
            q.inOrderPlan = q.foundSql + QStringLiteral(" ORDER BY ")
                + withoutKeyRepeated(innerOrder, key).join(QLatin1String(asc) + QStringLiteral(", ")) + QLatin1String(asc);
            q.foundBinds = w.binds;
            q.orderedBinds = w.binds;
            q.orderedBinds << rows << offset << offset << offset << offset << rows;
            q.orderedSql = QStringLiteral("WITH Found_ AS MATERIALIZED (") + q.inOrderPlan
                + QStringLiteral("), Count_ AS MATERIALIZED (SELECT COUNT(*) AS RowCount_ FROM Found_), Page_ AS MATERIALIZED ("
                                 "SELECT Found_.*, (SELECT RowCount_ FROM Count_) AS RowCount_ FROM Found_ LIMIT (SELECT MIN(?, ")
                + end + QStringLiteral(") FROM Count_) OFFSET (SELECT MAX(0, ") + end + QStringLiteral(" - ?) FROM Count_))");
        } else {
            // Numbered as they are read; the rows up to the page and the last ones (the last one's
            // number is the count) kept, not every row for a count.
            const QString over = QStringLiteral(" OVER (ORDER BY ") + innerOrder.join(QLatin1String(asc) + QStringLiteral(", "))
                + QLatin1String(asc) + QLatin1Char(')');
            with = QStringLiteral("WITH Found_ AS (SELECT * FROM (SELECT ") + keyCols.join(QStringLiteral(", ")) + QStringLiteral(", ROW_NUMBER()")
                + over + QStringLiteral(" AS RowNo_, LEAD(1, CAST(? AS INTEGER))") + over + QStringLiteral(" AS Tail_ FROM ") + fromWhere
                + QStringLiteral(") n WHERE (n.RowNo_ > ? AND n.RowNo_ <= ?) OR n.Tail_ IS NULL), Count_ AS ")
                // Counted once, not again for each row kept.
                + (k == DbKind::PostgreSQL ? QStringLiteral("MATERIALIZED ") : QString())
                + QStringLiteral("(SELECT MAX(RowNo_) AS RowCount_ FROM Found_), "
                                 "Page_ AS (SELECT Found_.*, Count_.RowCount_ FROM Found_, Count_ WHERE Found_.RowNo_ > ")
                + end + QStringLiteral(" - ? AND Found_.RowNo_ <= ") + end + QLatin1Char(')');
            q.binds.prepend(rows); // the LEAD's, before the conditions'
            q.binds << offset - rows << offset << offset << offset << rows << offset << offset;
        }
        QStringList same;
        for (int i = 0; i < ties; ++i) same << m->tieBreak.at(i) + QStringLiteral(" = Page_.TieKey%1_").arg(i);
        const QString rowsOfPage = QStringLiteral(" SELECT * FROM (SELECT ") + inner.join(QStringLiteral(", "))
            + QStringLiteral(", Page_.RowCount_ AS RowCount_ FROM Page_ CROSS JOIN ") + m->from + QStringLiteral(" WHERE ")
            + same.join(QStringLiteral(" AND ")) + QStringLiteral(") b ORDER BY ") + orderList(QStringLiteral("b."), ties, asc);
        q.sql = with + rowsOfPage;
        if (!q.orderedSql.isEmpty()) q.orderedSql += rowsOfPage;
        return q;
    }
    if (r.seek == LookupSeek::Rows) {
        if (ties != 1 || r.seekKey.isEmpty()) return std::nullopt;
        QStringList marks;
        for (int i = 0; i < r.seekKey.size(); ++i) marks << QStringLiteral("?");
        const QString cond = m->tieBreak.first() + QStringLiteral(" IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
        // Read by the tie-break (never by an index of the order key), then put in order.
        const QString rows = Dialect::topSelect(
            k, inner.join(QStringLiteral(", ")),
            fromWhere + (w.conditions.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + cond, QString(),
            r.seekKey.size());
        q.sql = QStringLiteral("SELECT * FROM (") + rows + QStringLiteral(") b ORDER BY ") + orderList(QStringLiteral("b."), ties, asc);
        q.binds << r.seekKey;
        return q;
    }
    if (r.seek != LookupSeek::Offset) {
        const bool forwards = r.seek == LookupSeek::After;
        const char* dir = forwards ? asc : desc;
        const QString cols = inner.join(QStringLiteral(", "));
        const QString order = innerOrder.join(QLatin1String(dir) + QStringLiteral(", ")) + QLatin1String(dir);
        QString page;
        if (r.seek == LookupSeek::Tail) {
            page = Dialect::topSelect(k, cols, fromWhere, order, limit);
        } else {
            QStringList keys{key};
            keys << m->tieBreak;
            if (r.seekKey.size() != keys.size()) return std::nullopt;
            QList<bool> nullable;
            for (const QString& e : keys) nullable << !keyNeverNull(m->from, e);
            // Descending, the rows after a row are those before it in ascending order.
            const QList<SeekRange> ranges =
                seekRanges(keys, nullable, r.seekKey, forwards != m->descending, k != DbKind::PostgreSQL);
            // Each range read on its own (limit rows at most), then the first limit rows of them all.
            QStringList parts;
            q.binds.clear();
            for (const SeekRange& s : ranges) {
                const QString where = fromWhere + (w.conditions.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + s.cond;
                parts << Dialect::topSelect(k, cols, where, order, limit);
                q.binds << w.binds << s.binds;
            }
            if (parts.size() == 1) {
                page = parts.first();
            } else {
                for (int i = 0; i < parts.size(); ++i)
                    parts[i] = QStringLiteral("SELECT * FROM (") + parts[i] + QStringLiteral(") s%1").arg(i);
                page = Dialect::topSelect(k, QStringLiteral("*"),
                                          QStringLiteral("(") + parts.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(") u"),
                                          orderList(QStringLiteral("u."), ties, dir), limit);
            }
        }
        q.sql = forwards ? page
                         : QStringLiteral("SELECT * FROM (") + page + QStringLiteral(") b ORDER BY ")
                               + orderList(QStringLiteral("b."), ties, asc);
        return q;
    }
    const QString first = Dialect::topSelect(k, inner.join(QStringLiteral(", ")), fromWhere,
                                             innerOrder.join(QLatin1String(asc) + QStringLiteral(", ")) + QLatin1String(asc), offset);
    const QString last = Dialect::topSelect(k, QStringLiteral("*"), QStringLiteral("(") + first + QStringLiteral(") a"),
                                            orderList(QStringLiteral("a."), ties, desc), limit);
    q.sql = QStringLiteral("SELECT * FROM (") + last + QStringLiteral(") b ORDER BY ")
        + orderList(QStringLiteral("b."), ties, asc);
    return q;
}

namespace {

// The texts of a PostgreSQL array's text form, {a,"b c",NULL}: quoted ones with their
// backslash escapes, the unquoted NULL as null. Nothing when the text is not one.
std::optional<QVector<QVariant>> arrayTexts(const QString& s)
{
    QVector<QVariant> out;
    const qsizetype n = s.size();
    if (n < 2 || s.front() != QLatin1Char('{') || s.back() != QLatin1Char('}')) return std::nullopt;
    qsizetype i = 1;
    if (n == 2) return out;
    while (i < n) {
        if (s.at(i) == QLatin1Char('"')) {
            QString v;
            for (++i; i < n && s.at(i) != QLatin1Char('"'); ++i) {
                if (s.at(i) == QLatin1Char('\\')) ++i;
                if (i < n) v += s.at(i);
            }
            if (i >= n) return std::nullopt;
            out << QVariant(v);
            ++i;
        } else {
            const qsizetype start = i;
            while (i < n - 1 && s.at(i) != QLatin1Char(',')) ++i;
            const QString v = s.mid(start, i - start);
            out << (v == QLatin1String("NULL") ? QVariant(QMetaType::fromType<QString>()) : QVariant(v));
        }
        if (i >= n - 1) break;
        if (s.at(i) != QLatin1Char(',')) return std::nullopt;
        ++i;
    }
    return out;
}

// A column's name as the server gives it: its alias, else the column named, in lower case.
QString serverName(const LookupColumn& c)
{
    const QString name = c.alias.isEmpty() ? c.expr.section(QLatin1Char('.'), -1) : c.alias;
    return name.toLower();
}

// The rows of a query whose columns packed were read as one text, each column back in its place.
Recordset unpacked(const Recordset& read, const LookupMode& m, const QList<int>& packed)
{
    Recordset out;
    QStringList names;
    for (int i = 0, plain = 0; i < m.columns.size(); ++i)
        names << (packed.contains(i) ? serverName(m.columns.at(i)) : read.columns().value(plain++));
    out.setColumns(names);
    const int at = read.columnCount() - 1;
    for (int r = 0; r < read.rowCount(); ++r) {
        const std::optional<QVector<QVariant>> texts = arrayTexts(read.text(r, at));
        if (!texts || texts->size() != packed.size()) throw DbError(QStringLiteral("A packed row could not be read."));
        QVector<QVariant> row(m.columns.size());
        for (int i = 0, plain = 0, p = 0; i < m.columns.size(); ++i) row[i] = packed.contains(i) ? texts->at(p++) : read.value(r, plain++);
        out.addRow(std::move(row));
    }
    return out;
}

// Whether SQLite finds the rows that qualify in their order: the plan of their ordered read
// is that of their plain one, with no sort of its own. Asked once for each text; a plan that
// cannot be asked for counts as a sort.
bool foundInOrder(const LookupQuery& q)
{
    static QHash<QString, bool> known;
    const QString key = q.conn + QLatin1Char('\n') + q.inOrderPlan;
    if (const auto it = known.constFind(key); it != known.cend()) return *it;
    auto steps = [&q](const QString& sql) {
        const Recordset rs = OpenQuery(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, q.foundBinds, q.conn);
        QStringList out;
        for (int i = 0; i < rs.rowCount(); ++i) out << rs.text(i, rs.columnCount() - 1);
        return out;
    };
    bool inOrder = false;
    try {
        inOrder = steps(q.inOrderPlan) == steps(q.foundSql);
    } catch (const DbError&) {
    }
    known.insert(key, inOrder);
    return inOrder;
}

} // namespace

LookupResult RunLookupQuery(const LookupRequest& r)
{
    LookupResult res;
    const auto q = BuildLookupQuery(r);
    if (!q) {
        res.error = QStringLiteral("Unknown lookup mode: ") + r.mode;
        return res;
    }
    if (!Db::isOpen(q->conn)) {
        if (q->conn == ConnName::Linked) res.error = QStringLiteral("The linked database is not open.");
        else if (q->conn == ConnName::Sms) res.error = QStringLiteral("The SMS database is not open (no SMS server is set).");
        else res.error = QStringLiteral("The database connection is not open.");
        return res;
    }
    try {
        if (!q->orderedSql.isEmpty() && foundInOrder(*q)) res.rows = OpenQuery(q->orderedSql, q->orderedBinds, q->conn);
        else res.rows = OpenQuery(q->sql, q->binds, q->conn);
        if (!q->packedColumns.isEmpty()) res.rows = unpacked(res.rows, *FindLookupMode(r.mode), q->packedColumns);
        res.visibleColumns = q->visibleColumns;
        res.ok = true;
    } catch (const DbError& e) {
        res.error = e.text();
    } catch (const SqlValueError& e) {
        res.error = e.text();
    }
    return res;
}
