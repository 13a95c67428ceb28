/*
 * Wraps a marked SELECT so that PostgreSQL sends each row as one JSON text, then rebuilds the
 * typed rows from it. JSON does not tell a date from a text, so the column names and types must
 * first be learned from a plain result of the same statement by learnedColumns. After that
 * packedText gives the statement to send, and unpackedRows splits each row with jsonRowValues and
 * converts each value with valueOfType. The learned columns are kept per connection and statement
 * text until they are forgotten. Text that does not fit its learned type raises an error instead
 * of giving a guessed value.
 */
#include "core/packedrows.h"
#include "core/dates.h"
#include "core/dbinternal.h"
#include <QDateTime>
#include <QSqlError>

namespace dbdetail {
namespace {
// The mark is an SQL comment, so a marked statement can also be sent unchanged, as it must be
// while its columns are still being learned.
const QString kMark = QStringLiteral("/* packed */ ");

// The outer key is the connection and the inner one the statement's text.
QHash<QString, QHash<QString, PackedColumns>>& known()
{
    static QHash<QString, QHash<QString, PackedColumns>> k;
    return k;
}

// This list and the cases of valueOfType must agree: a type accepted here without a conversion
// there would be learned and then fail on its first value that is not null.
bool supported(QMetaType t)
{
    switch (t.id()) {
    case QMetaType::QString:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
    case QMetaType::Double:
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
    case QMetaType::QByteArray: return true;
    default: return false;
    }
}

// "yyyy-MM-dd" at the text's start.
std::optional<QDate> dateAt(const QString& t)
{
    if (t.size() < 10 || t.at(4) != QLatin1Char('-') || t.at(7) != QLatin1Char('-')) return std::nullopt;
    const int y = DigitsAt(t, 0, 4), m = DigitsAt(t, 5, 2), d = DigitsAt(t, 8, 2);
    if (y < 0 || m < 0 || d < 0) return std::nullopt;
    // Digits in the right places may still be no date: "2023-02-30" ends as nullopt.
    const QDate date(y, m, d);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

// "hh:mm:ss" at from, its fraction of a second cut to milliseconds (as the driver's time
// structures give it); *end past what was read.
std::optional<QTime> timeAt(const QString& t, qsizetype from, qsizetype* end)
{
    if (t.size() < from + 8 || t.at(from + 2) != QLatin1Char(':') || t.at(from + 5) != QLatin1Char(':')) return std::nullopt;
    const int h = DigitsAt(t, from, 2), mi = DigitsAt(t, from + 3, 2), s = DigitsAt(t, from + 6, 2);
    if (h < 0 || mi < 0 || s < 0) return std::nullopt;
    qsizetype at = from + 8;
    int ms = 0;
    if (at < t.size() && t.at(at) == QLatin1Char('.')) {
        ++at;
        // The weight of the next digit in milliseconds. ".1234567" adds 100, 20 and 3 for 123;
        // place is then 0 and the other digits are passed over without counting. ".5" gives 500.
        int place = 100;
        for (; at < t.size() && t.at(at).isDigit(); ++at, place /= 10)
            if (place > 0) ms += place * (t.at(at).unicode() - u'0');
    }
    *end = at;
    const QTime time(h, mi, s, ms);
    return time.isValid() ? std::optional<QTime>(time) : std::nullopt;
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    return -1;
}

// A JSON text at *at (past its opening quote); false when it is cut off.
bool jsonString(QStringView t, qsizetype* at, QString* out)
{
    // The caller reuses the same string for one value after another, so the old text must go
    // first.
    out->clear();
    for (qsizetype i = *at; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c == QLatin1Char('"')) {
            *at = i + 1;
            return true;
        }
        if (c != QLatin1Char('\\')) {
            out->append(c);
            continue;
        }
        if (++i >= t.size()) return false;
        switch (t.at(i).unicode()) {
        case u'"': out->append(QLatin1Char('"')); break;
        case u'\\': out->append(QLatin1Char('\\')); break;
        case u'/': out->append(QLatin1Char('/')); break;
        case u'b': out->append(QChar(u'\b')); break;
        case u'f': out->append(QChar(u'\f')); break;
        case u'n': out->append(QChar(u'\n')); break;
        case u'r': out->append(QChar(u'\r')); break;
        case u't': out->append(QChar(u'\t')); break;
        case u'u': {
            if (i + 4 >= t.size()) return false;
            int v = 0;
            for (int k = 1; k <= 4; ++k) {
                const int d = hexDigit(t.at(i + k));
                if (d < 0) return false;
                v = v * 16 + d;
            }
            out->append(QChar(char16_t(v))); // a pair of surrogates comes as two of these
            i += 4;
            break;
        }
        default: return false;
        }
    }
    // The text ended before a closing quote.
    return false;
}

void skipSpaces(QStringView t, qsizetype* at)
{
    while (*at < t.size() && t.at(*at).isSpace()) ++*at;
}
} // namespace

bool isMarkedPacked(const QString& sql) { return sql.startsWith(kMark); }

QString packedText(const QString& sql)
{
    // The mark is cut off and the SELECT becomes a subquery, so it must be valid inside
    // parentheses: a closing semicolon would break it.
    return QStringLiteral("SELECT row_to_json(r_)::text FROM (") + sql.mid(kMark.size()) + QStringLiteral(") r_");
}

std::optional<PackedColumns> learnedColumns(const Recordset& rs)
{
    // Types are read from the values of the first row, so an empty result teaches nothing.
    if (rs.isEmpty()) return std::nullopt;
    PackedColumns c;
    c.names = rs.columns();
    for (int i = 0; i < rs.columnCount(); ++i) {
        // The driver gives a null text (or number read as one) untyped, other nulls typed.
        QMetaType t = rs.value(0, i).metaType();
        if (!t.isValid()) t = QMetaType::fromType<QString>();
        // One column of another type rules out packing for the whole statement.
        if (!supported(t)) return std::nullopt;
        c.types << t;
    }
    return c;
}

// Reads the object from left to right and keeps values by position. Keys are checked for form but
// then dropped, so two columns of the same name keep both their values, which a map by key would
// merge. {"a":1,"b":null,"a":"x"} gives "1", nullopt and "x".
bool jsonRowValues(QStringView t, QVector<std::optional<QString>>* values)
{
    values->clear();
    qsizetype at = 0;
    skipSpaces(t, &at);
    if (at >= t.size() || t.at(at) != QLatin1Char('{')) return false;
    ++at;
    skipSpaces(t, &at);
    if (at < t.size() && t.at(at) == QLatin1Char('}')) return true;
    QString key, value;
    for (;;) {
        skipSpaces(t, &at);
        if (at >= t.size() || t.at(at) != QLatin1Char('"')) return false;
        ++at;
        if (!jsonString(t, &at, &key)) return false;
        skipSpaces(t, &at);
        if (at >= t.size() || t.at(at) != QLatin1Char(':')) return false;
        ++at;
        skipSpaces(t, &at);
        if (at >= t.size()) return false;
        if (t.at(at) == QLatin1Char('"')) {
            ++at;
            if (!jsonString(t, &at, &value)) return false;
            values->push_back(value);
        } else {
            // A number, true, false or null: its text up to the next separator.
            const qsizetype from = at;
            while (at < t.size() && t.at(at) != QLatin1Char(',') && t.at(at) != QLatin1Char('}') && !t.at(at).isSpace()) ++at;
            const QStringView word = t.mid(from, at - from);
            if (word.isEmpty()) return false;
            // Only the bare word is a null; a quoted "null" came through the branch above and
            // stays a text.
            if (word == u"null") values->push_back(std::nullopt);
            else values->push_back(word.toString());
        }
        skipSpaces(t, &at);
        if (at >= t.size()) return false;
        if (t.at(at) == QLatin1Char('}')) return true;
        if (t.at(at) != QLatin1Char(',')) return false;
        ++at;
    }
}

namespace {
// The text read by one of QString's number readers, as a value; nullopt when it is not one.
template <class T> std::optional<QVariant> numberOf(const QString& t, T (QString::*read)(bool*, int) const)
{
    // The reader reports overflow through ok as well, so "3000000000" read by toInt gives nullopt
    // and not a wrapped number.
    bool ok = false;
    const T v = (t.*read)(&ok, 10);
    return ok ? std::optional<QVariant>(QVariant::fromValue(v)) : std::nullopt;
}
}

// Each case takes the whole text or nothing, so a column whose type has changed since it was
// learned shows up as nullopt where its new text does not fit.
std::optional<QVariant> valueOfType(const QString& t, QMetaType type)
{
    switch (type.id()) {
    case QMetaType::QString: return QVariant(t);
    case QMetaType::Int: return numberOf(t, &QString::toInt);
    case QMetaType::UInt: return numberOf(t, &QString::toUInt);
    case QMetaType::LongLong: return numberOf(t, &QString::toLongLong);
    case QMetaType::ULongLong: return numberOf(t, &QString::toULongLong);
    case QMetaType::Bool:
        if (t == QLatin1String("true")) return QVariant(true);
        if (t == QLatin1String("false")) return QVariant(false);
        return std::nullopt;
    case QMetaType::Double: {
        bool ok = false;
        const double v = t.toDouble(&ok);
        return ok ? std::optional<QVariant>(v) : std::nullopt;
    }
    case QMetaType::QDate: {
        const auto d = dateAt(t);
        // The length test refuses a date followed by a time, which dateAt alone would accept by
        // its first ten characters.
        if (!d || t.size() != 10) return std::nullopt;
        return QVariant(*d);
    }
    case QMetaType::QTime: {
        qsizetype end = 0;
        const auto time = timeAt(t, 0, &end);
        if (!time || end != t.size()) return std::nullopt;
        return QVariant(QTime(time->hour(), time->minute(), time->second())); // the driver's times keep no fraction
    }
    case QMetaType::QDateTime: {
        const auto d = dateAt(t);
        // The shortest form has 19 characters: ten for the date, the T at index 10, and eight for
        // the time from index 11.
        if (!d || t.size() < 19 || t.at(10) != QLatin1Char('T')) return std::nullopt;
        qsizetype end = 0;
        const auto time = timeAt(t, 11, &end);
        if (!time || end != t.size()) return std::nullopt; // a zone's offset is not one of these
        return QVariant(QDateTime(*d, *time));
    }
    case QMetaType::QByteArray: {
        // The bytes come as \x and two hex digits each: "\x4142" gives 4 * 16 + 1 = 65 and then
        // 66. The even length is what keeps i + 1 inside the text in the loop.
        if (!t.startsWith(QLatin1String("\\x")) || t.size() % 2 != 0) return std::nullopt;
        QByteArray b;
        b.reserve((t.size() - 2) / 2);
        for (qsizetype i = 2; i < t.size(); i += 2) {
            const int hi = hexDigit(t.at(i)), lo = hexDigit(t.at(i + 1));
            if (hi < 0 || lo < 0) return std::nullopt;
            b.append(char(hi * 16 + lo));
        }
        return QVariant(b);
    }
    default: return std::nullopt;
    }
}

Recordset unpackedRows(QSqlQuery& q, const PackedColumns& columns, const QString& conn)
{
    Recordset rs;
    rs.setColumns(columns.names);
    QVector<std::optional<QString>> values;
    const qsizetype n = columns.types.size();
    while (q.next()) {
        const QString text = q.value(0).toString();
        // Values are matched to columns by position alone, so a row with another count than was
        // learned is refused before anything can land in the wrong column.
        if (!jsonRowValues(text, &values) || values.size() != n)
            throw statementFailed(conn, QStringLiteral("A packed row could not be read: %1").arg(text.left(200)));
        QVector<QVariant> row(n);
        for (qsizetype i = 0; i < n; ++i) {
            if (!values.at(i)) {
                const QMetaType t = columns.types.at(i);
                // Mirrors what learnedColumns met: a null text is an untyped QVariant, any other
                // null keeps its column's type.
                row[i] = t.id() == QMetaType::QString ? QVariant() : QVariant(t);
                continue;
            }
            const auto v = valueOfType(*values.at(i), columns.types.at(i));
            if (!v)
                throw statementFailed(conn, QStringLiteral("A packed value is not a %1: %2")
                                                .arg(QString::fromLatin1(columns.types.at(i).name()), values.at(i)->left(200)));
            row[i] = *v;
        }
        rs.addRow(std::move(row));
    }
    // next() returns false at the end and on an error alike. Without this check a read that broke
    // off would pass for a shorter result.
    if (q.lastError().isValid()) throw statementFailed(conn, errorText(q.lastError()));
    return rs;
}

// Asking for an unknown connection creates its empty entry. The reference must not be used after
// forgetPackedColumns on the same connection, which removes what it points to.
QHash<QString, PackedColumns>& packedColumns(const QString& conn) { return known()[conn]; }
void forgetPackedColumns(const QString& conn) { known().remove(conn); }
} // namespace dbdetail

QString ReadPacked(const QString& select, const QString& conn)
{
    // Other engines get the SELECT without the mark, so isMarkedPacked is false for it.
    return Db::kind(conn) == DbKind::PostgreSQL ? dbdetail::kMark + select : select;
}
