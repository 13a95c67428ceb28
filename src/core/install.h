#pragma once
// Installation settings of kestrel.ini beside company.ini (program folder).
#include <QString>

// The value of a key of kestrel.ini, or the default when it is missing.
QString InstallSetting(const QString& key, const QString& defaultValue = QString());
// For tests and the first start: writes one key.
void SetInstallSetting(const QString& key, const QString& value);
QString InstallIniPath();
