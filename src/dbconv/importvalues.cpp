// The value forms of the legacy import (importvalues.h).
#include "dbconv/importvalues.h"
#include "core/dates.h"
#include "core/sqltext.h"

namespace LegacyImport {

// An amount's exact SQL text, as Money::toSql writes it ("-1234.5678"), in one allocation.
QString sqlAmount(Money m)
{
    const int64_t raw = m.raw();
    uint64_t u = raw < 0 ? uint64_t(0) - uint64_t(raw) : uint64_t(raw);
    char16_t buf[32];
    int pos = 32;
    for (int i = 0; i < 4; ++i, u /= 10) buf[--pos] = char16_t(u'0' + u % 10);
    buf[--pos] = u'.';
    do {
        buf[--pos] = char16_t(u'0' + u % 10);
        u /= 10;
    } while (u);
    if (raw < 0) buf[--pos] = u'-';
    return QString(reinterpret_cast<const QChar*>(buf + pos), 32 - pos);
}

QString dayText(const QDate& d) { return d.toString(S("dd-MM-yyyy")); }

QString plainText(const LegacyValue& v)
{
    switch (v.kind) {
    case LegacyValue::Null: return S(""); // written as the empty text, never as null
    case LegacyValue::Text: return v.text;
    case LegacyValue::Amount: {
        QString s = sqlAmount(v.amount);
        while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.')))) s.chop(1);
        return s;
    }
    case LegacyValue::Number: return QString::number(v.number, 'g', 15);
    case LegacyValue::DateTime:
        if (!v.date.isValid()) return S("");
        return v.seconds == 0 ? dayText(v.date)
                              : dayText(v.date) + QLatin1Char(' ') +
                                    QTime::fromMSecsSinceStartOfDay(v.seconds * 1000).toString(S("hh:mm:ss"));
    }
    return QString();
}

Money amountOf(const LegacyValue& v, const char* column)
{
    switch (v.kind) {
    case LegacyValue::Null: return Money();
    case LegacyValue::Amount: return v.amount;
    case LegacyValue::Number: return Money::fromDouble(v.number);
    case LegacyValue::Text: {
        if (v.text.trimmed().isEmpty()) return Money();
        if (const auto m = Money::parse(v.text.trimmed())) return *m;
        break;
    }
    case LegacyValue::DateTime: break;
    }
    throw SqlValueError(QStringLiteral("%1: \"%2\" is not a number").arg(S(column), plainText(v)));
}

QVariant dateOf(const LegacyValue& v, const char* column, bool withTime)
{
    if (v.kind == LegacyValue::Null) return nullDate();
    if (v.kind == LegacyValue::DateTime) {
        if (v.date.year() < 1901) return nullDate(); // as below
        if (!withTime) return v.date;
        return QDateTime(v.date, QTime::fromMSecsSinceStartOfDay(v.seconds * 1000), Qt::UTC);
    }
    QDateTime dt;
    if (v.kind == LegacyValue::Text) {
        if (v.text.trimmed().isEmpty()) return nullDate();
        const auto d = ParseDateTime(v.text);
        if (!d) throw SqlValueError(QStringLiteral("%1: \"%2\" is not a date").arg(S(column), v.text));
        dt = *d;
    } else {
        throw SqlValueError(QStringLiteral("%1: \"%2\" is not a date").arg(S(column), plainText(v)));
    }
    // The old system's empty dates (before 1901) stay empty; every real date is kept.
    if (dt.date().year() < 1901) return nullDate();
    if (withTime) return dt;
    return dt.date();
}

// The value of a form, of the legacy value (none for a constant form).
QVariant formValue(const LegacyValue* v, const Map& m, const QString& comp)
{
    switch (m.form) {
    case F::Text: return plainText(*v);
    case F::Amount: return QVariant::fromValue(amountOf(*v, m.legacy));
    case F::QAmount: return amountOf(*v, m.legacy).toDisplay();
    case F::Count: return qint64(amountOf(*v, m.legacy).roundHalfAway(0).raw() / 10000);
    case F::Date: return dateOf(*v, m.legacy, false);
    case F::DateTime: return dateOf(*v, m.legacy, true);
    case F::Empty: return S("");
    case F::Zero: return 0;
    case F::Null: return nullDate();
    case F::Comp: return comp;
    }
    return QVariant();
}

QVariant bound(const ColumnDef* c, const QVariant& v, const QString& table)
{
    if (v.metaType() == QMetaType::fromType<Money>()) {
        const Money m = v.value<Money>();
        switch (c->type) {
        case ColType::Int: case ColType::BigInt: case ColType::Bit: return qint64(m.roundHalfAway(0).raw() / 10000);
        case ColType::Float: return m.toDouble();
        default: return sqlAmount(m);
        }
    }
    const auto where = [&] { return table + QLatin1Char('.') + c->name; };
    const bool isDate = v.metaType().id() == QMetaType::QDate || v.metaType().id() == QMetaType::QDateTime;
    switch (c->type) {
    case ColType::Text:
    case ColType::Memo:
        if (isDate) return v.isNull() ? QVariant(QString()) : QVariant(v.toDate().toString(S("dd-MM-yyyy")));
        return v.isNull() ? QVariant(QString()) : QVariant(v.toString());
    case ColType::DateTime:
        if (isDate) {
            if (v.isNull()) return v;
            if (v.metaType().id() == QMetaType::QDate) return v;
            return v.toDateTime().toString(S("yyyy-MM-dd hh:mm:ss"));
        }
        if (v.toString().isEmpty()) return nullDate();
        if (const auto d = ParseDate(v.toString())) return *d;
        throw SqlValueError(QStringLiteral("%1: \"%2\" is not a date").arg(where(), v.toString()));
    case ColType::Int:
    case ColType::BigInt:
    case ColType::Bit: {
        const QString t = v.toString().trimmed();
        if (t.isEmpty()) return 0;
        const auto m = Money::fromText(QString(t).remove(QLatin1Char(',')));
        if (!m) throw SqlValueError(QStringLiteral("%1: \"%2\" is not a number").arg(where(), t));
        return qint64(m->roundHalfAway(0).raw() / 10000);
    }
    case ColType::Money:
    case ColType::Decimal: {
        const QString t = v.toString().trimmed();
        if (t.isEmpty()) return sqlAmount(Money());
        const auto m = Money::fromText(QString(t).remove(QLatin1Char(',')));
        if (!m) throw SqlValueError(QStringLiteral("%1: \"%2\" is not a number").arg(where(), t));
        return sqlAmount(*m);
    }
    case ColType::Float: {
        const QString t = v.toString().trimmed();
        if (t.isEmpty()) return 0.0;
        bool ok = false;
        const double d = QString(t).remove(QLatin1Char(',')).toDouble(&ok);
        if (!ok) throw SqlValueError(QStringLiteral("%1: \"%2\" is not a number").arg(where(), t));
        return d;
    }
    case ColType::Blob: break;
    }
    return v;
}

// bound(c, formValue(&v, m, comp)) without the round trips of the common column types.
QVariant storedValue(const ColumnDef* c, const Map& m, const LegacyValue& v, const QString& comp, const QString& table)
{
    const bool text = c->type == ColType::Text || c->type == ColType::Memo;
    switch (m.form) {
    case F::Text:
        if (text) return plainText(v);
        break;
    case F::Amount: {
        const Money a = amountOf(v, m.legacy);
        switch (c->type) {
        case ColType::Int: case ColType::BigInt: case ColType::Bit: return qint64(a.roundHalfAway(0).raw() / 10000);
        case ColType::Float: return a.toDouble();
        default: return sqlAmount(a);
        }
    }
    case F::Date: {
        const QVariant d = dateOf(v, m.legacy, false);
        if (c->type == ColType::DateTime) return d;
        if (text) return d.isNull() ? QVariant(QString()) : QVariant(dayText(d.toDate()));
        return bound(c, d, table);
    }
    default: break;
    }
    return bound(c, formValue(&v, m, comp), table);
}

} // namespace LegacyImport
