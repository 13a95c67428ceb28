/*
 * Tests ParseDate and FormatDate at run time against dates with known answers, and holds typed
 * dates to a fixed range. The first problem found becomes the message; an empty text means
 * success, which CheckPcDateFormat turns into true.
 */
#include "core/datecheck.h"
#include "core/dates.h"
#include "core/format.h"
#include <QDate>

QString PcDateFormatProblem()
{
    // A day above 12 and a day that could be a month, both ways.
    struct Case { const char* text; int y, m, d; };
    static const Case cases[] = {{"25-12-2024", 2024, 12, 25}, {"01-02-2024", 2024, 2, 1}, {"3/4/2025", 2025, 4, 3}};
    for (const auto& c : cases) {
        const auto d = ParseDate(QString::fromLatin1(c.text));
        if (!d || *d != QDate(c.y, c.m, c.d))
            return QStringLiteral("The date conversion does not read dates day first (dd-MM-yyyy).");
        if (FormatDate(QVariant(QDate(c.y, c.m, c.d))) != QDate(c.y, c.m, c.d).toString(QStringLiteral("dd-MM-yyyy")))
            return QStringLiteral("The date conversion does not write dates day first (dd-MM-yyyy).");
    }
    // 25 cannot be a month, so day-first reading must refuse this text. The cases above would not
    // notice a parser that falls back to month first.
    if (ParseDate(QStringLiteral("12-25-2024")))
        return QStringLiteral("The date conversion reads dates month first; they must be read day first (dd-MM-yyyy).");
    return QString();
}

bool CheckPcDateFormat(QString* message)
{
    const QString problem = PcDateFormatProblem();
    // Written on success too, which empties the caller's old text.
    if (message) *message = problem;
    return problem.isEmpty();
}

QDate FirstTypedDate() { return QDate(kEmptyDateYear, 1, 1); }
QDate LastTypedDate() { return QDate(2100, 12, 31); }

bool IsTypedDateInRange(const QDate& date)
{
    return date.isValid() && date >= FirstTypedDate() && date <= LastTypedDate();
}

std::optional<QDate> ParseTypedDate(const QString& text)
{
    const auto d = ParseDate(text.trimmed());
    if (!d || !IsTypedDateInRange(*d)) return std::nullopt;
    return d;
}
