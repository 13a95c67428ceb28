// The legacy import's prepared inserts: one statement of one row or of many, each value
// bound by name and bound again only when it changes, the rest of a many-row batch sent
// row by row.
#include "dbconv/importrun.h"
#include <QSqlError>

namespace LegacyImport {

Run::Insert Run::prepareInsert(const QString& table, const QStringList& columns, bool batched)
{
    const TableDef* t = Catalog::instance().table(table);
    if (!t) throw DbError(QStringLiteral("Unknown table %1").arg(table));
    Insert ins;
    ins.q = QSqlQuery(db());
    ins.table = table;
    for (const QString& c : columns) {
        const ColumnDef* cd = t->column(c);
        if (!cd) throw DbError(QStringLiteral("Unknown column %1.%2").arg(table, c));
        ins.cols << cd;
    }
    const int n = int(columns.size());
    ins.fixed.fill(false, n);
    if (batched) {
        // Within the smallest limit of bound values a statement may carry.
        constexpr int kMaxBinds = 999, kMaxRows = 50;
        ins.rows = qBound(1, kMaxBinds / qMax(1, n), kMaxRows);
    }
    ins.names.reserve(ins.rows * n);
    ins.last.resize(ins.rows * n);
    for (int k = 0; k < ins.rows * n; ++k) ins.names << S(":v") + QString::number(k);
    const QString head = S("INSERT INTO ") + table + S(" (") + columns.join(QLatin1Char(',')) + S(") VALUES ");
    const auto rowMarks = [&](int row) {
        return S("(") + QStringList(ins.names.mid(row * n, n)).join(QLatin1Char(',')) + S(")");
    };
    if (!ins.q.prepare(head + rowMarks(0))) throw DbError(ins.q.lastError().text());
    if (ins.rows > 1) {
        QString multi = head;
        for (int r = 0; r < ins.rows; ++r) multi += (r ? S(",") : QString()) + rowMarks(r);
        ins.multi = QSqlQuery(db());
        if (!ins.multi.prepare(multi)) throw DbError(ins.multi.lastError().text());
    }
    return ins;
}

// Whether two values bind alike: of one type, and equal (a null text is not an empty one).
bool bindsAlike(const QVariant& a, const QVariant& b)
{
    if (a.metaType() != b.metaType()) return false;
    switch (a.typeId()) {
    case QMetaType::QString: {
        const QString& x = *static_cast<const QString*>(a.constData());
        const QString& y = *static_cast<const QString*>(b.constData());
        return x.isNull() == y.isNull() && x == y;
    }
    case QMetaType::QDate: return *static_cast<const QDate*>(a.constData()) == *static_cast<const QDate*>(b.constData());
    case QMetaType::LongLong: return *static_cast<const qlonglong*>(a.constData()) == *static_cast<const qlonglong*>(b.constData());
    case QMetaType::Int: return *static_cast<const int*>(a.constData()) == *static_cast<const int*>(b.constData());
    default: return false;
    }
}

void Run::put(Insert& ins, int col, const QVariant& value)
{
    const int k = ins.rows <= 1 ? col : ins.pendingRows * int(ins.cols.size()) + col;
    QVariant& last = ins.last[k];
    if (bindsAlike(last, value)) return;
    last = value;
    (ins.rows <= 1 ? ins.q : ins.multi).bindValue(ins.names.at(k), value);
}

void Run::endRow(Insert& ins)
{
    if (ins.rows <= 1) {
        if (!ins.q.exec()) throw DbError(ins.q.lastError().text());
        return;
    }
    if (++ins.pendingRows < ins.rows) return;
    ins.pendingRows = 0;
    if (!ins.multi.exec()) throw DbError(ins.multi.lastError().text());
}

void Run::fix(Insert& ins, int col, const QVariant& value)
{
    ins.fixed[col] = true;
    const int n = int(ins.cols.size());
    ins.q.bindValue(ins.names.at(col), value);
    if (ins.rows > 1)
        for (int r = 0; r < ins.rows; ++r) ins.multi.bindValue(ins.names.at(r * n + col), value);
}

void Run::exec(Insert& ins, const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i) put(ins, i, bound(ins.cols.at(i), values.at(i), ins.table));
    endRow(ins);
}

void Run::flush(Insert& ins)
{
    // The rows bound to the many-row statement so far go one by one.
    const int n = int(ins.cols.size());
    for (int r = 0; r < ins.pendingRows; ++r) {
        for (int i = 0; i < n; ++i)
            if (!ins.fixed.at(i)) ins.q.bindValue(ins.names.at(i), ins.multi.boundValue(ins.names.at(r * n + i)));
        if (!ins.q.exec()) throw DbError(ins.q.lastError().text());
    }
    ins.pendingRows = 0;
}

} // namespace LegacyImport
