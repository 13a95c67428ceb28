/*
 * Reads table columns into lists, narrows them to the companies the user may see, and holds small
 * helpers for text and file lines. ListEntries and FillArrayList both take their values from
 * ListColumnValues, which checks the names and runs the query. The user's company list and the
 * quoted ID list of CheckAccountLinks go through the same splitter, which understands quotes.
 */
#include "core/lists.h"
#include "core/access.h"
#include "core/globals.h"
#include "core/settings.h"
#include "core/sqltext.h"
#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {
QString stripQuotes(QString s)
{
    s = s.trimmed();
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
        s = s.mid(1, s.size() - 2);
    return s;
}

// Splits a comma-joined list of quoted items; a quote inside an item is doubled.
QStringList splitQuotedList(const QString& text)
{
    QStringList out;
    QString cur;
    QChar quote;
    bool any = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!quote.isNull()) {
            if (c == quote) {
                // Inside quotes a comma is plain text and a doubled quote stands for one:
                // 'O''Neil,X','B' gives O'Neil,X and B.
                if (i + 1 < text.size() && text.at(i + 1) == quote) { cur += c; ++i; }
                else quote = QChar();
            } else cur += c;
        } else if (c == '"' || c == '\'') {
            quote = c;
            any = true;
        } else if (c == ',') {
            out << cur.trimmed();
            cur.clear();
            any = false;
        } else cur += c;
    }
    if (!cur.trimmed().isEmpty() || any) out << cur.trimmed();
    // Empty items go, quoted or not: A,,'' gives A alone.
    out.removeAll(QString());
    return out;
}

void requireIdentifier(const QString& name)
{
    if (!IsSqlIdentifier(name)) throw SqlValueError(QStringLiteral("Invalid name: ") + name);
}
}

QStringList UserCompanyCodes()
{
    return splitQuotedList(UserCompanyList);
}

bool CompanyInUserList(const QString& compCode)
{
    if (UserCompanyList.trimmed().isEmpty()) return false;
    const QString code = compCode.trimmed();
    if (code.isEmpty()) return false;
    for (const auto& c : UserCompanyCodes())
        if (c.compare(code, Qt::CaseInsensitive) == 0) return true;
    return false;
}

QString ApplyCapLock(const QString& text)
{
    return Sys.CapLock ? text.toUpper() : text;
}

bool AppendTextLine(const QString& line, const QString& folder, const QString& fileName, QString* error)
{
    QFile f(QDir(folder).filePath(fileName));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) {
        if (error) *error = f.errorString();
        return false;
    }
    // The file is not opened in text mode, so CR LF is written as it stands on every platform.
    const QByteArray data = line.toUtf8() + "\r\n";
    if (f.write(data) != data.size()) {
        if (error) *error = f.errorString();
        return false;
    }
    return true;
}

bool CheckAccountLinks(const QStringList& linkIds)
{
    QStringList ids;
    for (const auto& id : linkIds)
        if (!id.trimmed().isEmpty()) ids << id.trimmed();
    // Blank IDs are dropped first; when none is left the check passes, and no empty IN () reaches
    // the SQL.
    if (ids.isEmpty()) return true;
    QStringList marks;
    QVariantList binds;
    for (const auto& id : ids) {
        marks << QStringLiteral("?");
        binds << id;
    }
    const QString n = QueryValue(QStringLiteral("SELECT COUNT(*) FROM LinkAccMast WHERE LinkID IN (") + marks.join(',')
                                     + QStringLiteral(") AND LinkAccCode = ''"),
                                 binds);
    return n.isEmpty() || n.toLongLong() == 0;
}

bool CheckAccountLinks(const QString& quotedInList)
{
    return CheckAccountLinks(splitQuotedList(quotedInList));
}

QStringList ListColumnValues(const QString& table, const QString& column, const QString& conn, ListScope scope)
{
    // Table and column names cannot be bound like values, so both are checked before they are
    // joined into the SQL text.
    requireIdentifier(table);
    requireIdentifier(column);
    // The company of each row comes along when the rows are limited to the user's companies,
    // which are compared as UserSeesCompany compares them (letter case ignored).
    const bool scoped = scope == ListScope::UserCompanies && !UserSeesAllCompanies();
    // When scoped, CompCode is read as a second column, so the table must have one; the loop tests
    // index 1 and returns index 0.
    QString sql = QStringLiteral("SELECT ") + column + (scoped ? QStringLiteral(", CompCode") : QString()) + QStringLiteral(" FROM ")
        + table + QStringLiteral(" ORDER BY ") + column;
    const Recordset rs = OpenQuery(sql, {}, conn);
    QStringList out;
    out.reserve(rs.rowCount());
    for (int i = 0; i < rs.rowCount(); ++i)
        if (!scoped || UserSeesCompany(rs.text(i, 1))) out << rs.text(i, 0);
    return out;
}

QStringList ListEntries(const QString& table, const QString& column, bool blankFirst, ListFill kind, const QString& conn)
{
    const bool compMast = table.compare(QStringLiteral("CompMast"), Qt::CaseInsensitive) == 0;
    const ListScope scope = (kind == ListFill::ForUser && compMast) ? ListScope::UserCompanies : ListScope::All;
    QStringList values = ListColumnValues(table, column, conn, scope);
    // WithAll takes no notice of blankFirst: CompMast gets ALL in front, another table gets
    // nothing added.
    if (kind == ListFill::WithAll) {
        if (compMast) values.prepend(QStringLiteral("ALL"));
    } else if (blankFirst) {
        values.prepend(QString());
    }
    return values;
}

bool FillArrayList(QVector<QStringList>& table, const QString& tableName, const QString& column, int category,
                   int& rowCount)
{
    if (category < 0) return false;
    const QStringList values = ListColumnValues(tableName, column);
    if (values.isEmpty()) return false;
    // rowCount is shared by the categories and never shrinks: with 5 on entry and 3 values it
    // stays 5, and this category is padded to 5 rows. The other categories keep their length.
    if (rowCount < values.size()) rowCount = int(values.size());
    if (table.size() <= category) table.resize(category + 1);
    QStringList& rows = table[category];
    while (rows.size() < rowCount) rows << QString();
    const bool compMast = tableName.compare(QStringLiteral("CompMast"), Qt::CaseInsensitive) == 0;
    int at = 0;
    for (const auto& v : values) {
        // For CompMast the column itself must hold the company code. A hidden company leaves no
        // gap: of A, B and C with B hidden, rows 0 and 1 get A and C.
        if (compMast && !UserSeesCompany(v)) continue;
        rows[at++] = v;
    }
    return true;
}
