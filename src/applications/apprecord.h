#pragma once
// The application row: its columns in insert order, how each enters SQL, the value sets
// of the statuses and roles, the application code and the reading of a stored row.
#include "core/db.h"
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

enum class AppColumnKind { Text, Date, DateTime, Amount, Count, Flag, Position };

// The 64 AppMast columns in insert order.
const QStringList& AppMastColumns();
AppColumnKind AppColumnKindOf(const QString& column);
// The 59 columns every later save writes: all but AppID, LoanID, CustID, UserID and DateCreated.
const QStringList& AppMastUpdateColumns();

// A field's text as the bound value of its column: text as it stands (empty stays empty);
// a date or date-time, null when empty; an amount or count read as typed ("10,000.00"),
// 0 when empty; a flag 0 or 1; a position as its number. nullopt when the text is not of
// the column's form (error names the column).
std::optional<QVariant> AppColumnValue(const QString& column, const QString& text, QString* error = nullptr);

// Value sets.
const QStringList& AppStatusValues();   // "Pending", "Processing", "Approved", "Rejected", "Cancel"
const QStringList& AppStatus2Values();  // "", "Approved", "Rejected"
const QStringList& AppLinkRoles();      // "Applicant", "Guarantor", "Chargor"
// Both steps "Approved" and no loan made from it yet.
bool ApprovedForLending(const QString& appStatus, const QString& appStatus2, const QString& loanId);

// The next application code of the company: company + "#AP" + its series' next number
// (four digits at least), skipping numbers whose code AppMast already holds. Draws inside the
// caller's transaction. Throws DbError.
QString NextApplicationCode(const QString& compCode);
// The company of an application code: the text before its "#".
QString ApplicationCompany(const QString& appId);

// The AppMast row of a code (every column); empty when there is none. Throws DbError.
Recordset ReadApplicationRow(const QString& appId);
