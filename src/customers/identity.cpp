/*
 * Checks identity numbers, birth dates and amounts typed as text, and finds other customers
 * holding the same number. The functions share no changing state; the current day comes in as an
 * argument, so a date result depends on the arguments alone. The form check guards the birth date
 * derivation, and the general amount check guards the one that also refuses negatives. For
 * duplicates, DuplicateICWarnings drives the lookup and the wording for each number, and a
 * database error passes through to the caller.
 */
#include "customers/identity.h"
#include "core/datecheck.h"
#include "core/db.h"
#include "core/money.h"
#include <QRegularExpression>
#include <QCoreApplication>

bool IsNewICFormat(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^[0-9]{6}-[0-9]{2}-[0-9]{4}$"));
    return re.match(text).hasMatch();
}

std::optional<QDate> BirthDateFromNewIC(const QString& nic, const QDate& today)
{
    if (!IsNewICFormat(nic)) return std::nullopt;
    const int yy = nic.mid(0, 2).toInt();
    const int mm = nic.mid(2, 2).toInt();
    const int dd = nic.mid(4, 2).toInt();
    // The two-digit year is placed first and corrected below. With today 01-06-2025, "270115"
    // gives 15-01-2027, which is still to come, so it becomes 15-01-1927.
    int year = yy < 30 ? 2000 + yy : 1900 + yy;
    QDate d(year, mm, dd);
    if (!d.isValid()) return std::nullopt;
    if (today.isValid() && d > today) {
        const QDate earlier(year - 100, mm, dd);
        // The shifted date needs its own check because 29 February may not exist a century
        // earlier: 2000 is a leap year, 1900 is not.
        if (earlier.isValid()) d = earlier;
        else return std::nullopt;
    }
    return d;
}

bool IsPlausibleBirthDate(const QDate& dob, const QDate& today)
{
    // An invalid today drops only the upper limit; the typed-date range still applies.
    return IsTypedDateInRange(dob) && (!today.isValid() || dob <= today);
}

int AgeOn(const QDate& dob, const QDate& today)
{
    int age = today.year() - dob.year();
    // Born 15-08-1990, the age on 14-08-2020 is 30 less one, 29, and 30 a day later. Someone born
    // on 29 February turns a year older on 1 March in a common year.
    if (today.month() < dob.month() || (today.month() == dob.month() && today.day() < dob.day())) --age;
    return age;
}

QString AgeText(const QString& dobText, const QDate& today)
{
    // Day comes first, then month and four-digit year, so "5/3/1990" is 5 March; the captures are
    // handed to QDate in reverse.
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2})[-/.](\\d{1,2})[-/.](\\d{4})$"));
    const auto m = re.match(dobText.trimmed());
    if (!m.hasMatch()) return QString();
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (!d.isValid()) return QString();
    return QString::number(AgeOn(d, today));
}

bool IsAmountText(const QString& text)
{
    static const QRegularExpression re(
        QStringLiteral("^[-+]?([0-9]{1,3}(,[0-9]{3})+|[0-9]+)?(\\.[0-9]+)?$"));
    const QString t = NarrowFullWidth(text).trimmed();
    if (t.isEmpty()) return false;
    // Every part of the pattern is optional, so a lone "-" would match it; requiring one digit
    // rules that out. "1,234.50" and ".5" match, "12,34" does not.
    bool digit = false;
    for (QChar c : t) digit = digit || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
    // The pattern keeps the grouping strict; the amount rule keeps it within the money range.
    return digit && re.match(t).hasMatch() && Money::parse(t).has_value();
}

bool IsNonNegativeAmountText(const QString& text)
{
    if (!IsAmountText(text)) return false;
    const auto m = Money::parse(NarrowFullWidth(text).trimmed());
    return m && *m >= Money();
}

bool IdentityCheckHook(const QString&, const QString&) { return true; }

namespace {
QString columnOf(const QString& kind)
{
    if (kind == QLatin1String("NIC")) return QStringLiteral("CustNIC");
    if (kind == QLatin1String("OIC")) return QStringLiteral("CustOIC");
    if (kind == QLatin1String("OthIC")) return QStringLiteral("CustOthIC");
    return QString();
}
}

std::optional<DuplicateIC> FindDuplicateIC(const QString& kind, const QString& number, const QString& ownCustId,
                                           const QString& compCode)
{
    const QString col = columnOf(kind);
    // An empty number must stop here, or it would match other customers whose column is blank. The
    // column name is put into the SQL text, so only the fixed names from columnOf may reach it.
    if (col.isEmpty() || number.isEmpty()) return std::nullopt;
    const Recordset rs = OpenQuery(QStringLiteral("SELECT CustID, CustName, CompCode FROM CustMast WHERE %1 = ? "
                                                  "AND CustID <> ? AND CompCode = ? ORDER BY CustID").arg(col),
                                   {number, ownCustId, compCode});
    if (rs.rowCount() < 1) return std::nullopt;
    // With several holders, the one whose code sorts first is reported.
    return DuplicateIC{rs.text(0, "CustID"), rs.text(0, "CustName"), rs.text(0, "CompCode")};
}

QString DuplicateICMessage(const QString& kind, const QString& number, const DuplicateIC& d)
{
    const char* text = kind == QLatin1String("NIC")   ? QT_TRANSLATE_NOOP("CustomerIdentity", "New IC %1 is belong to %2 customer %3\n%4")
                       : kind == QLatin1String("OIC") ? QT_TRANSLATE_NOOP("CustomerIdentity", "Old IC %1 is belong to %2 customer %3\n%4")
                                                      : QT_TRANSLATE_NOOP("CustomerIdentity", "Other IC %1 is belong to %2 customer %3\n%4");
    // The four values go in through one arg call, so a "%1" inside a customer name is not replaced
    // in turn.
    return QCoreApplication::translate("CustomerIdentity", text).arg(number, d.compCode, d.custId, d.custName);
}

QList<DuplicateICWarning> DuplicateICWarnings(const QString& nic, const QString& oic, const QString& othIc,
                                               const QString& ownCustId, const QString& compCode)
{
    QList<DuplicateICWarning> out;
    const QPair<QString, QString> numbers[] = {{QStringLiteral("NIC"), nic}, {QStringLiteral("OIC"), oic},
                                               {QStringLiteral("OthIC"), othIc}};
    for (const auto& [kind, number] : numbers)
        if (const auto d = FindDuplicateIC(kind, number, ownCustId, compCode))
            out.push_back({kind, DuplicateICMessage(kind, number, *d)});
    return out;
}
