#pragma once
// Installation settings of kestrel.ini beside company.ini (program folder), in its section
// [Kestrel]. The file is read as it stands on every call.
#include <QString>

// The value of a key of kestrel.ini, or the default when it is missing.
QString InstallSetting(const QString& key, const QString& defaultValue = QString());
// Writes one key: only that key's line changes (or one line is added); comments and every
// other line stay. The file is replaced whole or not at all. False (with the reason) when
// it cannot be written.
bool SetInstallSetting(const QString& key, const QString& value, QString* error = nullptr);
QString InstallIniPath();
