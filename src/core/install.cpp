#include "core/install.h"
#include "core/globals.h"
#include <QDir>
#include <QSettings>

QString InstallIniPath()
{
    return (ReportPath.isEmpty() ? QDir::currentPath() : ReportPath) + QStringLiteral("/kestrel.ini");
}

QString InstallSetting(const QString& key, const QString& defaultValue)
{
    QSettings ini(InstallIniPath(), QSettings::IniFormat);
    const QVariant v = ini.value(QStringLiteral("Kestrel/") + key);
    return v.isValid() ? v.toString() : defaultValue;
}

void SetInstallSetting(const QString& key, const QString& value)
{
    QSettings ini(InstallIniPath(), QSettings::IniFormat);
    ini.setValue(QStringLiteral("Kestrel/") + key, value);
    ini.sync();
}
