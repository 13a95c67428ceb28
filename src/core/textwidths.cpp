/*
 * Reads INSERT and UPDATE statements just far enough to pair each lone ? with the catalogue column
 * it is written to, then measures the bound texts against those columns. slotsOf chooses the
 * parser by the statement's first word and keeps the result per thread and statement text, so a
 * repeated statement only needs its binds measured. A bind's number is its place among the ?
 * marks, counted from zero, so the parsers also have to count the marks they do not check. A
 * statement they cannot follow gives no slots and is left alone.
 */
#include "core/textwidths.h"
#include "core/catalog.h"
#include "core/checks.h"
#include "core/db.h"
#include <QHash>
#include <QRegularExpression>
#include <QVector>

namespace {
// A bound text and the column it is written to.
struct Slot {
    // Zero-based place among the ? marks of the whole statement, which is also the index into the
    // bind list.
    int bind = 0;
    // The catalogue's spelling of the name, not the statement's.
    QString column;
    int size = 0;
};

// Drops one enclosing pair of quotes, brackets or backticks, then keeps what follows the last dot:
// both [CompCode] and l.CompCode give CompCode.
QString bareName(QString name)
{
    name = name.trimmed();
    // The size test keeps a single quote character from being taken as both ends of a pair.
    if (name.size() >= 2 && ((name.front() == QLatin1Char('"') && name.back() == QLatin1Char('"')) ||
                             (name.front() == QLatin1Char('[') && name.back() == QLatin1Char(']')) ||
                             (name.front() == QLatin1Char('`') && name.back() == QLatin1Char('`'))))
        name = name.mid(1, name.size() - 2);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.mid(dot + 1);
}

// Splits at the commas outside brackets and quotes.
QStringList splitTopLevel(const QString& text)
{
    QStringList out;
    QString cur;
    int depth = 0;
    QChar quote;
    for (const QChar c : text) {
        if (!quote.isNull()) {
            // A doubled quote closes the literal and at once reopens it, so 'a''b' stays in one
            // piece.
            if (c == quote) quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            --depth;
        } else if (c == QLatin1Char(',') && depth == 0) {
            // For "?, f(?, ?), 'a,b'" only two commas get here, which makes three items.
            out << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    // The last item has no comma after it; an empty text therefore gives one empty item.
    out << cur;
    return out;
}

// The placeholders of a text, outside quotes.
int placeholders(const QString& text)
{
    int n = 0;
    QChar quote;
    for (const QChar c : text) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('?')) {
            ++n;
        }
    }
    return n;
}

// The position of the bracket that closes the one at open, or -1.
qsizetype closing(const QString& text, qsizetype open)
{
    // The bracket at open raises this to 1, so the first return to 0 is its partner.
    int depth = 0;
    QChar quote;
    for (qsizetype i = open; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')') && --depth == 0) {
            return i;
        }
    }
    return -1;
}

// Takes only a value that is a bare ?. In an expression such as UPPER(?) the stored text need not
// have the bound text's length, so it is not measured.
void addSlot(QVector<Slot>& found, const TableDef* t, const QString& column, const QString& value, int bind)
{
    if (value.trimmed() != QLatin1String("?")) return;
    const ColumnDef* c = t->column(bareName(column));
    if (c && c->type == ColType::Text && c->size > 0) found.push_back({bind, c->name, c->size});
}

// Walks the column list and the value groups side by side. In INSERT INTO T (A, B, C) VALUES (?,
// 5, ?) A gets bind 0, the 5 uses none and C gets bind 1.
QVector<Slot> insertSlots(const QString& sql)
{
    static const QRegularExpression head(QStringLiteral("^\\s*INSERT\\s+INTO\\s+([^\\s(]+)\\s*\\("),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression values(QStringLiteral("^\\s*VALUES\\s*\\("), QRegularExpression::CaseInsensitiveOption);
    QVector<Slot> found;
    const auto m = head.match(sql);
    if (!m.hasMatch()) return found;
    const TableDef* t = Catalog::instance().table(bareName(m.captured(1)));
    if (!t) return found;
    // The pattern ends with the opening bracket, so the last captured character is its position.
    const qsizetype colsOpen = m.capturedEnd(0) - 1;
    const qsizetype colsClose = closing(sql, colsOpen);
    if (colsClose < 0) return found;
    const QStringList cols = splitTopLevel(sql.mid(colsOpen + 1, colsClose - colsOpen - 1));
    const QString rest = sql.mid(colsClose + 1);
    const auto v = values.match(rest);
    if (!v.hasMatch()) return found; // INSERT ... SELECT
    // Runs on across the groups: after a first group (?, ?) the second starts at 2.
    int bind = 0;
    qsizetype open = v.capturedEnd(0) - 1;
    // One group of values after another: VALUES (...), (...).
    while (open >= 0) {
        const qsizetype close = closing(rest, open);
        // An unclosed group discards the slots already found as well.
        if (close < 0) return {};
        const QStringList items = splitTopLevel(rest.mid(open + 1, close - open - 1));
        for (int i = 0; i < items.size(); ++i) {
            if (i < cols.size()) addSlot(found, t, cols.at(i), items.at(i), bind);
            // Counted even for an item that got no slot, otherwise the binds after it would be
            // paired with the wrong columns.
            bind += placeholders(items.at(i));
        }
        qsizetype next = close + 1;
        while (next < rest.size() && rest.at(next).isSpace()) ++next;
        if (next < rest.size() && rest.at(next) == QLatin1Char(',')) {
            // Without another bracket this is -1, which ends the loop.
            open = rest.indexOf(QLatin1Char('('), next);
        } else {
            open = -1;
        }
    }
    return found;
}

// Cuts the SET list out of the statement and splits it into assignments. In UPDATE T SET A =
// UPPER(?), B = ? WHERE C = ? the expression for A uses up bind 0, B gets bind 1 and the WHERE
// part is never reached.
QVector<Slot> updateSlots(const QString& sql)
{
    static const QRegularExpression head(QStringLiteral("^\\s*UPDATE\\s+(\\S+)\\s+SET\\s"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression end(QStringLiteral("\\s(WHERE|FROM|RETURNING)\\s"), QRegularExpression::CaseInsensitiveOption);
    QVector<Slot> found;
    const auto m = head.match(sql);
    // A ? before the SET list would shift the numbers of all that follow.
    if (!m.hasMatch() || placeholders(m.captured(0)) > 0) return found;
    const TableDef* t = Catalog::instance().table(bareName(m.captured(1)));
    if (!t) return found;
    // The assignments end at the first WHERE, FROM or RETURNING outside brackets and quotes.
    QString sets = sql.mid(m.capturedEnd(0));
    int depth = 0;
    QChar quote;
    for (qsizetype i = 0; i < sets.size(); ++i) {
        const QChar c = sets.at(i);
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            --depth;
        } else if (depth == 0 && c.isSpace() && end.match(sets, i, QRegularExpression::NormalMatch,
                                                          QRegularExpression::AnchorAtOffsetMatchOption).hasMatch()) {
            // Marks after the cut come later in the statement, so the numbers before it stay
            // right.
            sets.truncate(i);
            break;
        }
    }
    int bind = 0;
    for (const QString& a : splitTopLevel(sets)) {
        // The first = is the assignment; a later one belongs to the value.
        const qsizetype eq = a.indexOf(QLatin1Char('='));
        if (eq > 0) addSlot(found, t, a.left(eq), a.mid(eq + 1), bind);
        bind += placeholders(a);
    }
    return found;
}

// The reference points into the cache, so finish with it before the next call on the same thread,
// which may add to the cache or clear it.
const QVector<Slot>& slotsOf(const QString& sql)
{
    // Only an INSERT or an UPDATE stores a value: any other statement has no slot, and its
    // text is not looked up.
    static const QVector<Slot> none;
    const QStringView start = QStringView(sql).trimmed().left(7);
    const bool insert = start.startsWith(u"INSERT", Qt::CaseInsensitive);
    if (!insert && !start.startsWith(u"UPDATE", Qt::CaseInsensitive)) return none;
    // One cache per thread, so no lock is needed.
    thread_local QHash<QString, QVector<Slot>> known;
    auto it = known.constFind(sql);
    if (it != known.cend()) return *it;
    // Keeps the cache bounded when statement texts keep varying; it is emptied whole and fills
    // again.
    if (known.size() > 4000) known.clear();
    return *known.insert(sql, insert ? insertSlots(sql) : updateSlots(sql));
}

// Characters as a server counts them: a pair of surrogates is one.
int characters(const QString& text)
{
    // A letter followed by one emoji has size 3 and counts as 2.
    int n = int(text.size());
    for (const QChar c : text)
        if (c.isHighSurrogate()) --n;
    return n;
}
}

std::optional<ColumnTooLong> FindTooLongBoundText(const QString& sql, const QVariantList& binds)
{
    if (binds.isEmpty()) return std::nullopt;
    for (const Slot& s : slotsOf(sql)) {
        // The statement may have more marks than the list has values.
        if (s.bind >= binds.size()) continue;
        const QVariant& v = binds.at(s.bind);
        if (v.typeId() != QMetaType::QString) continue;
        const QString text = v.toString();
        // The size in UTF-16 units is never below the character count, so a text that fits by size
        // needs no counting.
        if (text.size() <= s.size) continue;
        const int length = characters(text);
        if (length > s.size) return ColumnTooLong{s.column, length, s.size};
    }
    return std::nullopt;
}

void RefuseTooLongBoundText(const QString& sql, const QVariantList& binds)
{
    if (const auto tooLong = FindTooLongBoundText(sql, binds)) throw DbError(ColumnTooLongMessage(*tooLong));
}
