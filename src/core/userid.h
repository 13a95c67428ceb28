#pragma once
// User IDs compare without letter case, as on a case-insensitive SQL Server database.
#include <QString>

// The SQL condition that the column holds the user ID bound at its "?".
QString SameUserIdSql(const QString& column = QStringLiteral("UserID"));
bool SameUserId(const QString& a, const QString& b);
