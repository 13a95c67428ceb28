#include "core/dates.h"
#include <QRegularExpression>

namespace {
const QRegularExpression& dayFirstRe()
{
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*(\d{1,2})[-/.](\d{1,2})[-/.](\d{4})(?:[ T](\d{1,2}):(\d{2})(?::(\d{2}))?\s*([AaPp][Mm])?)?\s*$)"));
    return re;
}
const QRegularExpression& isoRe()
{
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*(\d{4})-(\d{1,2})-(\d{1,2})(?:[ T](\d{1,2}):(\d{2})(?::(\d{2})(?:\.\d+)?)?)?\s*(?:Z|[+-]\d{2}(?::?\d{2})?)?\s*$)"));
    return re;
}
}

std::optional<QDateTime> ParseDateTime(const QString& text)
{
    int y, m, d, hh = 0, mm = 0, ss = 0;
    QString ampm;
    auto match = dayFirstRe().match(text);
    if (match.hasMatch()) {
        d = match.captured(1).toInt();
        m = match.captured(2).toInt();
        y = match.captured(3).toInt();
        hh = match.captured(4).toInt();
        mm = match.captured(5).toInt();
        ss = match.captured(6).toInt();
        ampm = match.captured(7).toUpper();
    } else {
        match = isoRe().match(text);
        if (!match.hasMatch()) return std::nullopt;
        y = match.captured(1).toInt();
        m = match.captured(2).toInt();
        d = match.captured(3).toInt();
        hh = match.captured(4).toInt();
        mm = match.captured(5).toInt();
        ss = match.captured(6).toInt();
    }
    if (!ampm.isEmpty()) {
        if (hh < 1 || hh > 12) return std::nullopt;
        if (ampm == QLatin1String("AM") && hh == 12) hh = 0;
        else if (ampm == QLatin1String("PM") && hh != 12) hh += 12;
    }
    const QDate date(y, m, d);
    const QTime time(hh, mm, ss);
    if (!date.isValid() || !time.isValid()) return std::nullopt;
    return QDateTime(date, time);
}

std::optional<QDate> ParseDate(const QString& text)
{
    auto dt = ParseDateTime(text);
    if (!dt) return std::nullopt;
    return dt->date();
}

std::optional<QDateTime> DateTimeFromVariant(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return std::nullopt;
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().isValid() ? std::optional(QDateTime(v.toDate(), QTime(0, 0))) : std::nullopt;
    case QMetaType::QDateTime:
        return v.toDateTime().isValid() ? std::optional(v.toDateTime()) : std::nullopt;
    default:
        return ParseDateTime(v.toString());
    }
}

std::optional<QDate> DateFromVariant(const QVariant& v)
{
    auto dt = DateTimeFromVariant(v);
    if (!dt) return std::nullopt;
    return dt->date();
}

std::optional<LoanInterval> ParseIntervalWord(const QString& input)
{
    const QString w = input.trimmed().toUpper();
    if (w == QLatin1String("MONTH")) return LoanInterval{LoanInterval::Month, 0};
    if (w == QLatin1String("WEEK")) return LoanInterval{LoanInterval::Week, 0};
    if (w == QLatin1String("DAILY")) return LoanInterval{LoanInterval::Daily, 0};
    if (w.size() > 4 && w.endsWith(QLatin1String("DAYS"))) {
        const QString n = w.left(w.size() - 4).trimmed();
        bool ok = false;
        const int days = n.toInt(&ok);
        for (QChar c : n)
            if (!c.isDigit()) ok = false;
        if (ok && days >= 1 && days <= 36600) return LoanInterval{LoanInterval::Days, days};
    }
    return std::nullopt;
}

QDate AddInterval(const LoanInterval& iv, const QDate& base, bool backwards)
{
    const int sign = backwards ? -1 : 1;
    switch (iv.kind) {
    case LoanInterval::Month: return base.addMonths(sign); // QDate clamps to the month's last day
    case LoanInterval::Week: return base.addDays(7 * sign);
    case LoanInterval::Daily: return base.addDays(sign);
    case LoanInterval::Days: return base.addDays(qint64(iv.days) * sign);
    }
    return base;
}

bool AddLoanInterval(const QString& word, const QDate& base, QDate& result, bool backwards, QString* error)
{
    const auto iv = ParseIntervalWord(word);
    if (!iv || !base.isValid()) {
        if (error)
            *error = !base.isValid() ? QStringLiteral("Invaid Date, please check")
                                     : QStringLiteral("Invalid repayment interval \"%1\"").arg(word);
        return false;
    }
    result = AddInterval(*iv, base, backwards);
    return true;
}

int DaysInMonth(int month, int year)
{
    const QDate d(year, month, 1);
    return d.isValid() ? d.daysInMonth() : 0;
}
