#pragma once
// Lists filled from tables, the user's companies and small text rules.
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>
#include "core/db.h"

// The codes of UserCompanyList ("A","B" or 'A','B'), without their quotes.
QStringList UserCompanyCodes();
// True when the code is one of the codes of UserCompanyList (case ignored); false for an empty list.
bool CompanyInUserList(const QString& compCode);

// A condition on columns ("" = no condition) with its bound values.
struct SqlCondition {
    QString sql;
    QVariantList binds;
    bool isEmpty() const { return sql.isEmpty(); }
};

// Upper case while the CapLock setting is on.
QString ApplyCapLock(const QString& text);
// Appends the line and CR LF to folder/fileName (created when missing). False when it cannot be written.
bool AppendTextLine(const QString& line, const QString& folder, const QString& fileName, QString* error = nullptr);

// True when no LinkAccMast row of the link IDs has an empty account code (IDs without a row
// pass). Throws DbError.
bool CheckAccountLinks(const QStringList& linkIds);
// The same with the IDs as a quoted, comma-joined IN list ("'ARINV','ARCN'"); the items are
// read out of the text and bound, never placed into the SQL.
bool CheckAccountLinks(const QString& quotedInList);

// The values of one column of a table in ascending order (null as ""). Table and column must
// be plain identifiers (SqlValueError otherwise). Throws DbError.
enum class ListScope { All, UserCompanies };
QStringList ListColumnValues(const QString& table, const QString& column, const QString& conn = ConnName::Kestrel,
                             ListScope scope = ListScope::All);
// The entries a list gets: FillList (blank first when asked), FillListForUser (CompMast rows
// limited by the company scoping rule) and FillListWithAll ("ALL" first for CompMast).
enum class ListFill { Plain, ForUser, WithAll };
QStringList ListEntries(const QString& table, const QString& column, bool blankFirst, ListFill kind = ListFill::Plain,
                        const QString& conn = ConnName::Kestrel);

// Fills one category of a (category, row) text table from a column. No row: false, nothing
// changes. Otherwise rowCount is raised to the number of rows read and the values go to rows
// 0, 1, 2 ... of the category; for CompMast only the companies the user may see are written.
bool FillArrayList(QVector<QStringList>& table, const QString& tableName, const QString& column, int category,
                   int& rowCount);
