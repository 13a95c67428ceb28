/*
 * Matches user IDs ignoring case, in SQL and in memory alike.
 */
#include "core/userid.h"

QString SameUserIdSql(const QString& column) { return QStringLiteral("UPPER(%1) = UPPER(?)").arg(column); }

bool SameUserId(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
