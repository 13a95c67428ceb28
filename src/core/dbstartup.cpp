#include "core/dbstartup.h"
#include "core/catalog.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/install.h"
#include "core/settings.h"
#include "core/upgrade.h"
#include <QFileInfo>
#include <QRegularExpression>

QString WithOdbcDatabase(const QString& cs, const QString& database)
{
    QString out = cs;
    static const QRegularExpression re(QStringLiteral("(^|;)\\s*DATABASE\\s*=[^;]*"), QRegularExpression::CaseInsensitiveOption);
    if (re.match(out).hasMatch())
        out.replace(re, QStringLiteral("\\1DATABASE=") + database);
    else
        out += (out.endsWith(QLatin1Char(';')) || out.isEmpty() ? QString() : QStringLiteral(";")) + QStringLiteral("DATABASE=") + database;
    return out;
}

QString SideStoreSource(const QString& iniKey, const QString& databaseName)
{
    const QString configured = InstallSetting(iniKey);
    if (!configured.isEmpty()) return configured;
    if (Db::isSqliteSource(DataSourceName)) {
        const QString path = DataSourceName.startsWith(QLatin1String("sqlite:"), Qt::CaseInsensitive) ? DataSourceName.mid(7) : DataSourceName;
        return QFileInfo(path).absolutePath() + QLatin1Char('/') + databaseName + QStringLiteral(".db");
    }
    return WithOdbcDatabase(DataSourceName, databaseName);
}

bool StartDatabase(const std::function<void(int, int, const QString&)>& progress, QString* error)
{
    const int total = 5;
    auto step = [&](int n, const QString& caption) { if (progress) progress(n, total, caption); };
    QString err;
    step(0, QStringLiteral("Connecting to the database"));
    if (!Db::open(ConnName::Kestrel, DataSourceName, &err)) {
        if (error) *error = QStringLiteral("Cannot open the database %1\n%2").arg(DataSourceName, err);
        return false;
    }
    try {
        if (Db::kind() == DbKind::SQLite) CreateBaseTables(Store::Business, ConnName::Kestrel);
        step(1, QStringLiteral("Opening the audit log"));
        const QString auditName = (DatabaseCode.isEmpty() ? QStringLiteral("Kestrel") : DatabaseCode) + QStringLiteral("-Logs");
        const QString auditSource = SideStoreSource(QStringLiteral("AuditDataSource"), auditName);
        if (Db::open(ConnName::Audit, auditSource, &err)) {
            if (Db::kind(ConnName::Audit) == DbKind::SQLite) CreateBaseTables(Store::Audit, ConnName::Audit);
        }
        step(2, QStringLiteral("Loading the settings"));
        if (!LoadSettings(&err)) throw DbError(err);
        const bool idealBefore = Sys.IDEAL;
        step(3, QStringLiteral("Upgrading the database"));
        if (!RunUpgradeSteps({}, &err)) throw DbError(err);
        if (!LoadSettings(&err)) throw DbError(err);
        Sys.IDEAL = idealBefore; // read before the step that inserts its row
        step(4, QStringLiteral("Opening the linked stores"));
        if (!Sys.SMSServer.isEmpty())
            Db::open(ConnName::Sms, SideStoreSource(QStringLiteral("SmsDataSource"), QStringLiteral("SMS")), &err, Sys.SMSID, Sys.SMSPassword);
        if (Sys.LinkAcc == QLatin1String("1"))
            Db::open(ConnName::Accounting, SideStoreSource(QStringLiteral("AccountingDataSource"), QStringLiteral("Accounting")), &err,
                     InstallSetting(QStringLiteral("AccountingUser")), InstallSetting(QStringLiteral("AccountingPassword")));
    } catch (const DbError& e) {
        if (error) *error = e.text();
        return false;
    }
    step(5, QStringLiteral("Ready"));
    return true;
}

void CloseDatabases()
{
    for (const QString& n : {ConnName::Kestrel, ConnName::Audit, ConnName::Sms, ConnName::Accounting, ConnName::Linked,
                             ConnName::Central, ConnName::CardReader, ConnName::Photo})
        Db::close(n);
}
