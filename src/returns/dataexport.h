#pragma once
// The data exporter's rules: stored statements of DataExport, their placeholders, the
// read-only run and the CSV file.
#include "core/db.h"
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

// The grant (UserAccess.MenuList) that gives a user the statement editor.
inline const char* kDataExportEditorGrant = "DataExportEditor";
// True when the signed-in user holds the editor grant. False on a read failure.
bool CanEditDataExport();

struct ExportStatement {
    QString sid, sql;
    bool fromDate = false, toDate = false, header = true;
    bool found = false;
};
// Every stored name, ascending. Throws DbError.
QStringList ExportStatementNames();
// The stored statement of the name (found false when there is none). Throws DbError.
ExportStatement LoadExportStatement(const QString& sid);
// Inserts or updates the statement in one transaction. False with the driver's text.
bool SaveExportStatement(const ExportStatement& s, QString* error);
// Deletes the statement; rows deleted, -1 with the driver's text on failure.
int DeleteExportStatement(const QString& sid, QString* error);

// The "@gcc" text when no company is chosen: every company from level 4, else the
// allowed list, else the login company; each code one quoted literal.
QString DefaultCompanyFilter();
// Replaces "@FromDate", "@ToDate" and "@gcc" (case-sensitive, every occurrence, in that order).
QString FillExportPlaceholders(const QString& sql, const QDate& from, const QDate& to, const QString& company,
                               const QString& defaultFilter);

// Runs the statement read only (one SELECT, nothing it could write is kept). Throws DbError.
Recordset RunExportStatement(const QString& sql);

// One CSV field: quoted when asked or when it holds a comma, quote or line break, inner
// quotes doubled; a text that a spreadsheet would run as a formula (= + - @ first, other
// than a plain number) gets a leading apostrophe.
QString CsvField(const QString& text, bool quoteAll);
// The lines of the result: the header line (only with a row and the flag), then one per row.
QStringList ExportCsvLines(const Recordset& rs, bool header, bool quoteAll);
// The file name of an export: the statement's name (path characters and leading dots made harmless; "Data
// Export" when empty) + "-" + hhmmss + ".csv".
QString ExportCsvFileName(const QString& sid, const QTime& time);
// Writes the lines into a new file in the folder (a name already taken gets "-2", "-3" ...);
// the path written, or empty with *error.
QString WriteExportCsv(const QStringList& lines, const QString& folder, const QString& fileName, QString* error);
