#pragma once
// The daily text log and the audit rows.
#include <QDate>
#include <QString>
#include <QStringList>

// The head of a day-log line: "[dd-MM-yyyy hh:mm:ss AM] [user] ".
QString DayLogPrefix();
// The day log of a date: program folder/logs/logdd-MM-yyyy.log.
QString DayLogPath(const QDate& date);
// Appends one whole line to today's day log (creates the logs folder when missing).
// False when the file cannot be written.
bool WriteDayLog(const QString& line);
// DayLogPrefix() + text.
bool WriteDayLogLine(const QString& text);

// One TransLogs row while the TransLogs setting is on. Called inside the transaction of the
// change it records, the row is queued in the business database (TransLogsQueue) with the
// change and moved to the audit store once the change commits, so a stop between the two
// loses none; called outside one, it is written at once. The remarks compare the stored
// record (read on the business connection, before the change where the caller passes them)
// with the new values. Errors are swallowed: a row that cannot be written leaves a day-log
// line instead (a queued row stays queued).
void WriteAuditLog(const QString& type, const QString& module, const QString& compCode,
                   const QString& trxId, const QStringList& newValues);
// As WriteAuditLog with the remarks built by the caller (AuditRemarks, read before the change).
void WriteAuditRow(const QString& type, const QString& module, const QString& compCode,
                   const QString& trxId, const QString& remarks);
// Moves every queued audit row to the audit store (after a commit, and at start-up for rows a
// stop left); rows stay queued while the store is closed. Returns how many were moved.
int MoveQueuedAuditRows();
// The remarks of a module: "Date old/new, ..." from the stored row and the new values.
QString AuditRemarks(const QString& module, const QString& trxId, const QStringList& newValues);
