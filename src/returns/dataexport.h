#pragma once
// The data exporter's rules: stored statements of DataExport, their placeholders, the
// read-only run and the CSV file.
#include "core/db.h"
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

// The built-in user who gets the statement editor.
inline const char* kDataExportEditorUser = "YOJ";
// True when the signed-in user is that user (exact, letter case included).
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
// Why the statement cannot be stored, or empty: a blank name ("Data export name required"), a
// name holding a control character, a blank statement ("SQL statement required").
QString ExportStatementRefusal(const ExportStatement& s);
// Inserts or updates the statement in one transaction. False with the refusal, the field's
// message of a text longer than its column, or the driver's text.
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

// One CSV field: between double quotes as it stands when every value is quoted, otherwise
// bare with its commas removed.
QString CsvField(const QString& text, bool quoteAll);
// The lines of the result: the header line (only with a row and the flag), then one per row.
QStringList ExportCsvLines(const Recordset& rs, bool header, bool quoteAll);
// The file name of an export: the statement's name (path characters and leading dots made harmless; "Data
// Export" when empty) + "-" + hhmmss + ".csv".
QString ExportCsvFileName(const QString& sid, const QTime& time);
// Appends the lines, each ended by CR LF, in the code page to folder/fileName (made when
// missing, extended when there). The path written, or empty with *error (an unknown code
// page writes nothing).
QString WriteExportCsv(const QStringList& lines, const QString& folder, const QString& fileName, const QString& codePage,
                       QString* error);
