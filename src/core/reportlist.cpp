/*
 * Reads document-set lists from the ReportList folder and tells whether a loan counts as
 * unsecured. ReadReportList checks the name, splits each line with splitItems, and groups the
 * collected items in threes into a result of fixed length. Both public functions turn failures
 * into a return value: an empty list, or true for the loan.
 */
#include "core/reportlist.h"
#include "core/db.h"
#include "core/globals.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// The items of one line: comma-separated, an item in double quotes may hold commas.
QStringList splitItems(const QString& line)
{
    // The line "A, ""B""",x.rpt,F gives three items: A, "B" then x.rpt then F. Quoted items keep
    // their blanks and others are trimmed. A quote opens an item only when nothing but blanks
    // precede it, and text between a closing quote and the next comma is dropped.
    QStringList items;
    QString cur;
    bool quoted = false, wasQuoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c == '"') {
                if (i + 1 < line.size() && line.at(i + 1) == '"') { cur += c; ++i; }
                else quoted = false;
            } else cur += c;
        } else if (c == '"' && cur.trimmed().isEmpty()) {
            quoted = wasQuoted = true;
            cur.clear();
        } else if (c == ',') {
            items << (wasQuoted ? cur : cur.trimmed());
            cur.clear();
            wasQuoted = false;
        } else if (!wasQuoted) {
            cur += c;
        }
    }
    // The last item has no comma after it, so a line ending in a comma yields an empty last item.
    items << (wasQuoted ? cur : cur.trimmed());
    return items;
}
}

QVector<ReportListRecord> ReadReportList(const QString& fileName)
{
    const QString name = fileName.trimmed();
    if (name.isEmpty() || name.contains('/') || name.contains('\\') || name == QLatin1String("..")
        || name == QLatin1String("."))
        return {};
    const QString home = ReportPath.isEmpty() ? QDir::currentPath() : ReportPath;
    QFile f(QDir(home).filePath(QStringLiteral("ReportList/") + name));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    QStringList items;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).remove('\r').remove('\n');
        if (line.trimmed().isEmpty()) continue;
        // Items run on across lines, so one record may be spread over several of them.
        items << splitItems(line);
    }
    if (f.error() != QFile::NoError) return {};
    // One stray item rejects the whole file, as it would shift all records after it: 7 items leave
    // a remainder of 1.
    if (items.size() % 3 != 0 || items.size() / 3 > kReportListRecords) return {};
    // A readable file without items still gives 51 blank records, so an empty vector means
    // failure.
    QVector<ReportListRecord> out(kReportListRecords);
    for (int r = 0; r < items.size() / 3; ++r) out[r] = {items.at(3 * r), items.at(3 * r + 1), items.at(3 * r + 2)};
    return out;
}

bool IsUnsecuredLoan(const QString& loanId)
{
    try {
        // The comparison is exact, so "secured" in lower case counts as unsecured.
        return QueryValue(QStringLiteral("SELECT LoanType FROM LoanMast WHERE LoanID = ?"), {loanId}) != QLatin1String("Secured");
    } catch (const DbError&) {
        return true;
    }
}
