#pragma once
// Installation settings of kestrel.ini beside company.ini (program folder), in its section
// [Kestrel]. The file is read as it stands on every call.
#include <QString>
#include <QStringList>

// The value of a key of kestrel.ini, or the default when it is missing.
QString InstallSetting(const QString& key, const QString& defaultValue = QString());
// Writes one key: only that key's line changes (or one line is added); comments and every
// other line stay. The file is replaced whole or not at all. False (with the reason) when
// it cannot be written.
// The workstation's single-byte code page: the CodePage key, Windows-1252 when unset.
inline const char* kCodePageKey = "CodePage";
QString WorkstationCodePage();
bool SetInstallSetting(const QString& key, const QString& value, QString* error = nullptr);
QString InstallIniPath();

// The files the program brings for the program folder (report templates, document lists) are
// installed from sourceRoot/<folder> into programFolder/<folder> for each folder named. A file
// the folder lacks is installed; a file the program installed and nobody changed since is
// replaced by a newer one; a file changed here (or put here by hand) is kept, and today's day
// log says so once for each newer copy not installed. What was installed is remembered in
// programFolder/installed-files.txt (path, SHA-256 of the installed copy or "-" for a file the
// program never installed, SHA-256 of a newer copy not installed). Files are written 0640,
// folders 0750.
struct ShippedFilesOutcome {
    QStringList installed, updated, kept, failed;   // paths below the program folder
};
inline const QString kInstalledFilesManifest = QStringLiteral("installed-files.txt");
ShippedFilesOutcome InstallShippedFiles(const QString& sourceRoot, const QString& programFolder, const QStringList& folders);
