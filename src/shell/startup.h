#pragma once
// Start-up steps of the program that need no window.
#include <QLocale>
#include <QLockFile>
#include <QString>
#include <QStringList>
#include <memory>

// One copy per workstation: holds the lock while it lives. Null when another copy holds it.
std::unique_ptr<QLockFile> AcquireSingleInstance(const QString& lockPath = QString());
QString DefaultInstanceLockPath();


// The program folder: --home DIR, else KESTREL_HOME, else the program's own folder.
QString ResolveProgramFolder(const QStringList& arguments, const QString& applicationDir);

// First start (no company.ini and no kestrel.ini in the folder): copies the sample files
// from sampleDir (company.ini, MenuList.ini, kestrel.ini). True when it copied them.
bool PrepareProgramFolder(const QString& folder, const QString& sampleDir, QString* error);
// Copies the shipped report templates that the program folder's "reports" lacks.
void InstallReportTemplates(const QString& folder, const QString& sampleDir);

// Fills a new business database with the demo rows: one company, one administrator with every
// grant, and the code-table rows that the screens default to or check for (only while CompMast
// is empty). Throws nothing; false with a text.
bool SeedDemoDatabase(QString* error);

// Starts the daily batch program with a date, without waiting. False when it is missing
// or cannot start.
bool StartDailyBatch(const QString& program, const QString& date, QString* error);
