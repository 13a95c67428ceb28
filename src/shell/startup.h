#pragma once
// Start-up steps of the program that need no window.
#include "core/install.h"
#include <QLocale>
#include <QLockFile>
#include <QString>
#include <QStringList>
#include <memory>

inline const QString kAlreadyRunningMessage = QStringLiteral("Kestrel is already running on this workstation.");
// One copy per workstation: holds the lock while it lives. Null when another copy holds it
// (or the lock cannot be made), with the reason.
std::unique_ptr<QLockFile> AcquireSingleInstance(const QString& lockPath = QString(), QString* error = nullptr);
// AcquireSingleInstance that tells the user, in a message box, why this copy ends.
std::unique_ptr<QLockFile> LockSingleInstance(const QString& lockPath = QString());
// kestrel.lock in the user's runtime folder; where there is none, in the program folder.
QString DefaultInstanceLockPath(const QString& programFolder = QString());


// The program folder: --home DIR, else KESTREL_HOME, else the program's own folder.
QString ResolveProgramFolder(const QStringList& arguments, const QString& applicationDir);

// First start (no company.ini and no kestrel.ini in the folder): copies the sample files
// from sampleDir (company.ini, MenuList.ini, kestrel.ini). True when it copied them.
bool PrepareProgramFolder(const QString& folder, const QString& sampleDir, QString* error);
// Installs the report templates ("reports") and document lists ("ReportList") of sampleDir into
// the program folder and brings them up to date, keeping those the lender changed
// (InstallShippedFiles).
ShippedFilesOutcome InstallReportTemplates(const QString& folder, const QString& sampleDir);

// Fills a new business database with the demo rows: one company, one administrator with every
// grant, and the code-table rows that the screens default to or check for (only while CompMast
// is empty). Throws nothing; false with a text.
bool SeedDemoDatabase(QString* error);

// The daily batch program under the program folder, or "" when it is not there.
QString DailyBatchProgram();
// Starts the daily batch program with a date, without waiting. False when it is missing
// or cannot start.
bool StartDailyBatch(const QString& program, const QString& date, QString* error);
