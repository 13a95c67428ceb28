#pragma once
// What the program keeps to its own users: files and folders it makes are readable by the
// owner and the group only, and connection strings are shown and logged without password.
#include <QByteArray>
#include <QString>

// Every file and folder the process makes from now on is at most 0640 and 0750 (the umask of
// a POSIX system); the program sets it first thing.
void RestrictNewFiles();
// Files 0640, folders 0750. False when the permissions cannot be set.
bool RestrictToOwnerAndGroup(const QString& path);
// Makes a folder (and the missing folders above it) and restricts every folder it made and
// the folder itself. False when it cannot be made.
bool MakeRestrictedFolder(const QString& path);
// Appends text (line ends as the platform writes them) to a file, making it (and its folder) restricted when missing. False when it
// cannot be written.
bool AppendToRestrictedFile(const QString& path, const QByteArray& data);
// Makes an empty restricted file where none is, and restricts an existing one; for an
// SQLite store also its -wal and -shm files. Nothing for a data source that is no file.
void RestrictSqliteStore(const QString& dataSource);

// The connection string with the value of every PWD= and Password= key replaced by "***"
// (a braced value included). Any other text is returned as it is.
QString MaskConnectionString(const QString& text);
