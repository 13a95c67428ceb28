/*
 * Stores named SQL statements and turns their results into CSV files. An export goes from
 * LoadExportStatement() through FillExportPlaceholders() and RunExportStatement() to
 * ExportCsvLines(), and WriteExportCsv() then puts the lines in a file named by
 * ExportCsvFileName(). The steps don't call one another, so the caller must chain them. Loading
 * and running let DbError through, while saving and deleting catch it and report through their
 * error argument.
 */
#include "returns/dataexport.h"
#include "core/access.h"
#include "core/globals.h"
#include "core/install.h"
#include "core/protect.h"
#include "core/lists.h"
#include "core/sqltext.h"
#include "core/db.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringEncoder>

namespace {
QString S(const char* t) { return QString::fromUtf8(t); }
QString flag(bool b) { return b ? S("1") : S("0"); }
}

bool CanEditDataExport() { return CurrentUserID == QLatin1String(kDataExportEditorUser); }

QStringList ExportStatementNames()
{
    const Recordset rs = OpenQuery(S("SELECT SID FROM DataExport ORDER BY SID"));
    QStringList out;
    for (int r = 0; r < rs.rowCount(); ++r) out << rs.text(r, 0);
    return out;
}

ExportStatement LoadExportStatement(const QString& sid)
{
    ExportStatement s;
    s.sid = sid;
    const Recordset rs = OpenQuery(S("SELECT SQLStatement, FromDate, ToDate, ExportHeader FROM DataExport WHERE SID = ?"), {sid});
    // A missing name comes back with its sid, found false and the struct's defaults, so header is
    // then true.
    if (rs.isEmpty()) return s;
    s.found = true;
    s.sql = rs.text(0, 0);
    s.fromDate = rs.text(0, 1) == QLatin1String("1");
    s.toDate = rs.text(0, 2) == QLatin1String("1");
    s.header = rs.text(0, 3).trimmed() == QLatin1String("1");
    return s;
}

QString ExportStatementRefusal(const ExportStatement& s)
{
    if (s.sid.trimmed().isEmpty()) return S("Data export name required");
    for (const QChar c : s.sid)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) return S("Invalid character in text, please check");
    if (s.sql.trimmed().isEmpty()) return S("SQL statement required");
    return QString();
}

bool SaveExportStatement(const ExportStatement& s, QString* error)
{
    if (const QString why = ExportStatementRefusal(s); !why.isEmpty()) {
        if (error) *error = why;
        return false;
    }
    try {
        Transaction t;
        // The name comes last because both statements bind it last, in the WHERE of the UPDATE and
        // as the final column of the INSERT, so one list serves both.
        const QVariantList values{s.sql, flag(s.fromDate), flag(s.toDate), flag(s.header), s.sid};
        if (!QueryValue(S("SELECT SID FROM DataExport WHERE SID = ?"), {s.sid}).isEmpty())
            Exec(S("UPDATE DataExport SET SQLStatement = ?, FromDate = ?, ToDate = ?, ExportHeader = ? WHERE SID = ?"), values);
        else
            Exec(S("INSERT INTO DataExport (SQLStatement, FromDate, ToDate, ExportHeader, SID) VALUES (?, ?, ?, ?, ?)"), values);
        t.commit();
        return true;
    } catch (const DbError& e) {
        if (error) *error = e.text();
        return false;
    }
}

int DeleteExportStatement(const QString& sid, QString* error)
{
    try {
        // A result of 0 means no such name and is not an error; -1 is kept for a failure.
        return Exec(S("DELETE FROM DataExport WHERE SID = ?"), {sid});
    } catch (const DbError& e) {
        if (error) *error = e.text();
        return -1;
    }
}

// Codes A and B give " and l.CompCode in ('A','B') ". The text begins with "and" and uses the
// alias l, so the stored statement needs a condition before "@gcc" and a table under that alias.
QString DefaultCompanyFilter()
{
    if (UserSeesAllCompanies()) return QString();
    const QStringList codes = UserCompanyCodes();
    if (!codes.isEmpty()) {
        QStringList q;
        for (const QString& c : codes) q << QuoteSql(c);
        return S(" and l.CompCode in (") + q.join(S(",")) + S(") ");
    }
    return S(" and l.CompCode=") + QuoteSql(CurrentCompCode) + S(" ");
}

QString FillExportPlaceholders(const QString& sql, const QDate& from, const QDate& to, const QString& company,
                               const QString& defaultFilter)
{
    QString t = sql;
    // The quotes are added here, so a statement writes @FromDate bare: 5 March 2024 becomes
    // '2024-03-05'. An invalid date becomes an empty literal, ''.
    t.replace(S("@FromDate"), S("'") + from.toString(S("yyyy-MM-dd")) + S("'"), Qt::CaseSensitive);
    t.replace(S("@ToDate"), S("'") + to.toString(S("yyyy-MM-dd")) + S("'"), Qt::CaseSensitive);
    t.replace(S("@gcc"), company.isEmpty() ? defaultFilter : S(" and l.CompCode=") + QuoteSql(company) + S(" "), Qt::CaseSensitive);
    return t;
}

Recordset RunExportStatement(const QString& sql) { return RunReadOnlyQuery(sql); }

QString CsvField(const QString& text, bool quoteAll)
{
    if (quoteAll) return S("\"") + text + S("\"");
    QString t = text;
    // Without quotes a comma would split the field, so 1,234.50 is written as 1234.50.
    return t.remove(QLatin1Char(','));
}

QStringList ExportCsvLines(const Recordset& rs, bool header, bool quoteAll)
{
    QStringList lines;
    auto line = [&](const QStringList& cells) {
        QStringList f;
        for (const QString& c : cells) f << CsvField(c, quoteAll);
        lines << f.join(QLatin1Char(','));
    };
    // A result without rows gives no lines at all, not a lone header.
    if (header && rs.rowCount() > 0) line(rs.columns());
    for (int r = 0; r < rs.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < rs.columnCount(); ++c) cells << rs.text(r, c);
        line(cells);
    }
    return lines;
}

QString ExportCsvFileName(const QString& sid, const QTime& time)
{
    // The name "Loans/2024" at 14:05:09 gives "Loans_2024-140509.csv".
    QString name = sid.trimmed().isEmpty() ? S("Data Export") : sid.trimmed();
    // No folder part can come from the name: separators and the characters a file name
    // cannot hold become "_".
    static const QRegularExpression bad(S("[/\\\\:*?\"<>|\\x00-\\x1f]"));
    name.replace(bad, S("_"));
    // Nor a hidden file: leading dots go.
    while (name.startsWith(QLatin1Char('.'))) name.remove(0, 1);
    // A name made only of dots is empty by now, so the default is needed a second time.
    if (name.isEmpty()) name = S("Data Export");
    return name + S("-") + time.toString(S("HHmmss")) + S(".csv");
}

QString WriteExportCsv(const QStringList& lines, const QString& folder, const QString& fileName, const QString& codePage,
                       QString* error)
{
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        return QString();
    };
    const QDir dir(folder);
    const QString path = dir.absoluteFilePath(fileName);
    // The file's parent must be the folder itself, so even "sub/x.csv" is refused.
    if (QFileInfo(path).absolutePath() != QFileInfo(dir.absolutePath()).absoluteFilePath())
        return fail(S("The file name leaves the folder: ") + fileName);
    QStringEncoder encode(codePage.toLatin1().constData());
    if (!encode.isValid()) return fail(S("Unknown code page ") + codePage);
    QString text;
    for (const QString& l : lines) text += l + S("\r\n");
    // The text is encoded before the file is opened, so an unknown code page leaves no file
    // behind.
    const QByteArray bytes = encode.encode(text);
    // This must be asked before open(), which creates the file. Only a new file has its
    // permissions restricted; an existing one keeps its own.
    const bool fresh = !QFileInfo::exists(path);
    QFile f(path);
    // A second export to the same name is added at the end, including its header line if it has
    // one.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return fail(f.errorString());
    if (fresh) RestrictToOwnerAndGroup(path);
    if (f.write(bytes) != bytes.size()) return fail(f.errorString());
    return path;
}
