/*
 * Turns date texts into QDate and QDateTime and back, and steps dates by a repayment interval.
 * Text goes through parseParts, which tries the fixed-length forms by position first and the two
 * patterns after them; ParseDate drops the time it finds, ParseDateTime keeps it. The variant
 * readers take date values directly and parse other types as text. An interval word is normalised,
 * turned into a LoanInterval and then applied by AddInterval.
 */
#include "core/dates.h"
#include "core/money.h"
#include <QFileInfo>
#include <QRegularExpression>

namespace {
const QRegularExpression& dayFirstRe()
{
    // Compiled once and shared by later calls. The time and AM/PM are optional, but the year needs
    // four digits, so "01-02-24" matches neither pattern.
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

int DigitsAt(QStringView t, qsizetype from, int count)
{
    if (from < 0 || from + count > t.size()) return -1;
    int v = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = t.at(i).unicode();
        if (c < u'0' || c > u'9') return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

namespace {

// The stored forms "yyyy-MM-dd" and "yyyy-MM-dd hh:mm:ss", read without a pattern.
bool parseStored(const QString& t, QDate& date, QTime& time)
{
    // These two lengths also guarantee that the fixed positions read below exist. A true result
    // means only that the shape fits; the caller checks that the date is real.
    if (t.size() != 10 && t.size() != 19) return false;
    if (t.at(4) != QLatin1Char('-') || t.at(7) != QLatin1Char('-')) return false;
    const int y = DigitsAt(t, 0, 4), m = DigitsAt(t, 5, 2), d = DigitsAt(t, 8, 2);
    if (y < 0 || m < 0 || d < 0) return false;
    date = QDate(y, m, d);
    time = QTime(0, 0);
    if (t.size() == 19) {
        if ((t.at(10) != QLatin1Char(' ') && t.at(10) != QLatin1Char('T')) || t.at(13) != QLatin1Char(':') || t.at(16) != QLatin1Char(':'))
            return false;
        const int hh = DigitsAt(t, 11, 2), mm = DigitsAt(t, 14, 2), ss = DigitsAt(t, 17, 2);
        if (hh < 0 || mm < 0 || ss < 0) return false;
        time = QTime(hh, mm, ss);
    }
    return true;
}

// The typed form "dd-MM-yyyy" (each separator "-", "/" or "."), read without the pattern.
bool parseDayFirst(const QString& t, QDate& date, QTime& time)
{
    if (t.size() != 10) return false;
    const auto separator = [&t](int i) {
        const char16_t c = t.at(i).unicode();
        return c == u'-' || c == u'/' || c == u'.';
    };
    if (!separator(2) || !separator(5)) return false;
    const int d = DigitsAt(t, 0, 2), m = DigitsAt(t, 3, 2), y = DigitsAt(t, 6, 4);
    if (d < 0 || m < 0 || y < 0) return false;
    date = QDate(y, m, d);
    time = QTime(0, 0);
    return true;
}

// The run-together form "ddMMyyyy" that masked date boxes take as typed. Only years of
// the typed range are read, so a "yyyyMMdd" text is never taken for one.
bool parseRunTogether(const QString& t, QDate& date, QTime& time)
{
    if (t.size() != 8) return false;
    const int d = DigitsAt(t, 0, 2), m = DigitsAt(t, 2, 2), y = DigitsAt(t, 4, 4);
    // In a "yyyyMMdd" text the last four digits are month and day, at most 1231, which is below
    // 1901: "20241225" would give the year 1225 and is refused.
    if (d < 0 || m < 0 || y < kEmptyDateYear || y > 2100) return false;
    date = QDate(y, m, d);
    time = QTime(0, 0);
    return true;
}

// Full-width digits and separators read as their ASCII forms; any other non-ASCII digit is
// refused (the patterns' \d and DigitsAt take ASCII digits only).
bool parseParts(const QString& typed, QDate& date, QTime& time)
{
    const QString text = NarrowFullWidth(typed);
    // Once a fixed form matches, its verdict is final: "2024-02-30" is refused here and not passed
    // on to the patterns.
    if (parseStored(text, date, time)) return date.isValid() && time.isValid();
    if (parseDayFirst(text, date, time)) return date.isValid();
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return false; // an empty box: no pattern takes it
    if (parseRunTogether(trimmed, date, time)) return date.isValid();
    int y, m, d, hh = 0, mm = 0, ss = 0;
    QString ampm;
    auto match = dayFirstRe().match(text);
    if (match.hasMatch()) {
        d = match.captured(1).toInt();
        m = match.captured(2).toInt();
        y = match.captured(3).toInt();
        // A group that took no part in the match is empty and toInt gives 0 for it, so a text
        // without a time means midnight.
        hh = match.captured(4).toInt();
        mm = match.captured(5).toInt();
        ss = match.captured(6).toInt();
        ampm = match.captured(7).toUpper();
    } else {
        match = isoRe().match(text);
        if (!match.hasMatch()) return false;
        y = match.captured(1).toInt();
        m = match.captured(2).toInt();
        d = match.captured(3).toInt();
        // A fraction or zone offset is matched but not captured, so the clock time stays as
        // written: "2024-05-01T23:30:00+08:00" gives 23:30.
        hh = match.captured(4).toInt();
        mm = match.captured(5).toInt();
        ss = match.captured(6).toInt();
    }
    // With AM or PM the hour must be 1 to 12: "12:15 AM" becomes 00:15, "12:15 PM" stays 12:15,
    // "3:15 PM" becomes 15:15 and "15:15 PM" is refused.
    if (!ampm.isEmpty()) {
        if (hh < 1 || hh > 12) return false;
        if (ampm == QLatin1String("AM") && hh == 12) hh = 0;
        else if (ampm == QLatin1String("PM") && hh != 12) hh += 12;
    }
    date = QDate(y, m, d);
    time = QTime(hh, mm, ss);
    return date.isValid() && time.isValid();
}
}

void PinLocalTimeZone()
{
#if defined(Q_OS_LINUX)
    if (!qEnvironmentVariableIsSet("TZ") && QFileInfo::exists(QStringLiteral("/etc/localtime")))
        qputenv("TZ", QByteArrayLiteral(":/etc/localtime"));
#endif
}

namespace {
// Takes 0 to 99 only; a larger v would give a first character that is not a digit.
void writeTwo(int v, char16_t* at)
{
    at[0] = char16_t(u'0' + v / 10);
    at[1] = char16_t(u'0' + v % 10);
}
}

bool WriteIsoDate(const QDate& date, char16_t* at)
{
    int y = 0, m = 0, d = 0;
    date.getDate(&y, &m, &d);
    // Tested before the first write, so a refusal leaves the buffer untouched. The bounds keep
    // both halves of the year within two digits: 2024 is written as 20 and 24.
    if (!date.isValid() || y < 1000 || y > 9999) return false;
    writeTwo(y / 100, at);
    writeTwo(y % 100, at + 2);
    at[4] = u'-';
    writeTwo(m, at + 5);
    at[7] = u'-';
    writeTwo(d, at + 8);
    return true;
}

QString StoredDateTimeText(const QDateTime& dt)
{
    if (!dt.isValid()) return QString();
    char16_t text[19];
    // WriteIsoDate refuses years outside 1000 to 9999, so those go through toString.
    if (!WriteIsoDate(dt.date(), text)) return dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    const QTime t = dt.time();
    text[10] = u' ';
    writeTwo(t.hour(), text + 11);
    text[13] = u':';
    writeTwo(t.minute(), text + 14);
    text[16] = u':';
    writeTwo(t.second(), text + 17);
    // The array has no terminator, so the length must be given; the constructor copies the
    // characters out of the local array.
    return QString(reinterpret_cast<const QChar*>(text), 19);
}

std::optional<QDateTime> ParseDateTime(const QString& text)
{
    QDate d;
    QTime t;
    if (!parseParts(text, d, t)) return std::nullopt;
    return QDateTime(d, t);
}

std::optional<QDate> ParseDate(const QString& text)
{
    QDate d;
    QTime t;
    if (!parseParts(text, d, t)) return std::nullopt;
    return d;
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
    if (!v.isValid() || v.isNull()) return std::nullopt;
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().isValid() ? std::optional(v.toDate()) : std::nullopt;
    case QMetaType::QDateTime:
        return v.toDateTime().isValid() ? std::optional(v.toDateTime().date()) : std::nullopt;
    default:
        return ParseDate(v.toString());
    }
}

std::optional<LoanInterval> ParseIntervalWord(const QString& input)
{
    const QString w = NormalizeIntervalWord(input);
    if (w == QLatin1String("MONTH")) return LoanInterval{LoanInterval::Month, 0};
    if (w == QLatin1String("WEEK")) return LoanInterval{LoanInterval::Week, 0};
    if (w == QLatin1String("DAILY")) return LoanInterval{LoanInterval::Daily, 0};
    // The length test refuses a bare "DAYS". "14 DAYS" is read like "14DAYS", since the number
    // part is trimmed.
    if (w.size() > 4 && w.endsWith(QLatin1String("DAYS"))) {
        const QString n = w.left(w.size() - 4).trimmed();
        bool ok = false;
        const int days = n.toInt(&ok);
        // toInt would also accept a sign; this loop refuses "+14DAYS" because of its first
        // character.
        for (QChar c : n)
            if (c.unicode() < '0' || c.unicode() > '9') ok = false;
        if (ok && days >= 1 && days <= 36600) return LoanInterval{LoanInterval::Days, days};
    }
    return std::nullopt;
}

QDate AddInterval(const LoanInterval& iv, const QDate& base, bool backwards)
{
    const int sign = backwards ? -1 : 1;
    switch (iv.kind) {
    // 31-01-2024 goes to 29-02-2024 and from there to 29-03-2024: the 31st is lost when steps are
    // chained.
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
        // A bad date is reported ahead of a bad word, and result keeps its old value on either
        // failure.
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
    // A month or year that QDate does not accept gives 0; month 2 of 2024 gives 29.
    const QDate d(year, month, 1);
    return d.isValid() ? d.daysInMonth() : 0;
}

QString NormalizeIntervalWord(const QString& word)
{
    return word.trimmed().toUpper();
}
