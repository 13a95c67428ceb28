/*
 * Reads a recipient file and pairs its items as name and number. The splitter walks the text once
 * with a single index and treats commas and line ends alike, so a pair may sit on one line or on
 * two. The reader then takes the items two by two.
 */
#include "sms/smstextfile.h"
#include <QFile>
#include <QStringDecoder>

QVector<QString> SplitSmsTextItems(const QString& text)
{
    QVector<QString> items;
    const qsizetype n = text.size();
    qsizetype i = 0;
    auto isBlank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    auto isEnd = [](QChar c) { return c == QLatin1Char('\n') || c == QLatin1Char('\r'); };
    while (i < n) {
        while (i < n && (isBlank(text[i]) || isEnd(text[i]))) ++i;   // blank lines and leading blanks
        if (i >= n) break;
        QString item;
        if (text[i] == QLatin1Char('"')) {
            // The line "Lee, Ann",0123 gives the items Lee, Ann and 0123. Without a closing quote
            // the item runs to the end of the text.
            const qsizetype close = text.indexOf(QLatin1Char('"'), i + 1);
            item = text.mid(i + 1, (close < 0 ? n : close) - i - 1);
            i = close < 0 ? n : close + 1;
            while (i < n && text[i] != QLatin1Char(',') && !isEnd(text[i])) ++i;  // up to the separator
        } else {
            const qsizetype start = i;
            while (i < n && text[i] != QLatin1Char(',') && !isEnd(text[i])) ++i;
            item = text.mid(start, i - start).trimmed();
        }
        // Takes a single comma, so "a,,b" yields an empty item between a and b, while a comma at
        // the very end adds none.
        if (i < n && text[i] == QLatin1Char(',')) ++i;
        items << item;
    }
    return items;
}

SmsRecipientFile ReadSmsTextFile(const QString& path)
{
    SmsRecipientFile out;
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        out.ok = false;
        out.error = path.isEmpty() ? QStringLiteral("No file chosen") : f.errorString();
        return out;
    }
    const QVector<QString> items = SplitSmsTextItems(QString::fromUtf8(f.readAll()));
    // Five items give two pairs; the fifth is left over and is reported below.
    for (qsizetype k = 0; k + 1 < items.size(); k += 2) out.pairs.append({items[k], items[k + 1]});
    if (items.size() % 2) {
        out.ok = false;
        out.error = QStringLiteral("Input past end of file");
    }
    return out;
}
