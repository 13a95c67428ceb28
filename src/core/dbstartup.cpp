#include "core/dbstartup.h"
#include "core/logs.h"
#include "core/catalog.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/install.h"
#include "core/prompts.h"
#include "core/protect.h"
#include "core/settings.h"
#include "core/upgrade.h"
#include <QFileInfo>
#include <optional>
#include <QRegularExpression>

namespace {
// Sets KEY=value in an ODBC connection string (a value with ";" or braces is braced).
QString setOdbcKey(const QString& cs, const QString& key, const QString& value)
{
    QString v = value;
    if (v.contains(QLatin1Char(';')) || v.contains(QLatin1Char('{')) || v.contains(QLatin1Char('}')))
        v = QLatin1Char('{') + QString(v).replace(QStringLiteral("}"), QStringLiteral("}}")) + QLatin1Char('}');
    const QRegularExpression re(QStringLiteral("(^|;)\\s*%1\\s*=[^;]*").arg(key), QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(cs);
    if (m.hasMatch()) {
        QString out = cs;
        out.replace(m.capturedStart(0), m.capturedLength(0), m.captured(1) + key + QLatin1Char('=') + v);
        return out;
    }
    return cs + (cs.endsWith(QLatin1Char(';')) || cs.isEmpty() ? QString() : QStringLiteral(";")) + key + QLatin1Char('=') + v;
}
}

QString WithOdbcDatabase(const QString& cs, const QString& database)
{
    return setOdbcKey(cs, QStringLiteral("DATABASE"), database);
}

QString WithOdbcServer(const QString& cs, const QString& server)
{
    // A bare data source name becomes "DSN=name" so that the added keys are read with it.
    return setOdbcKey(cs.contains(QLatin1Char('=')) ? cs : QStringLiteral("DSN=") + cs, QStringLiteral("SERVER"), server);
}

QString SmsStoreSource()
{
    const QString configured = InstallSetting(QStringLiteral("SmsDataSource"));
    if (!configured.isEmpty() || Db::isSqliteSource(DataSourceName))
        return SideStoreSource(QStringLiteral("SmsDataSource"), QStringLiteral("SMS"));
    // The SMS database "SMS" on the server the SMSServer setting names.
    const QString server = Sys.SMSServer.trimmed();
    QString cs = DataSourceName.contains(QLatin1Char('=')) ? DataSourceName : QStringLiteral("DSN=") + DataSourceName;
    cs = WithOdbcDatabase(cs, QStringLiteral("SMS"));
    return server.isEmpty() ? cs : WithOdbcServer(cs, server);
}

QString SideStoreSource(const QString& iniKey, const QString& databaseName)
{
    const QString configured = InstallSetting(iniKey);
    if (!configured.isEmpty()) return configured;
    if (Db::isSqliteSource(DataSourceName)) {
        const QString path = DataSourceName.startsWith(QLatin1String("sqlite:"), Qt::CaseInsensitive) ? DataSourceName.mid(7) : DataSourceName;
        return QFileInfo(path).absolutePath() + QLatin1Char('/') + databaseName + QStringLiteral(".db");
    }
    // A bare data source name becomes "DSN=name" so that DATABASE= is read with it.
    return WithOdbcDatabase(DataSourceName.contains(QLatin1Char('=')) ? DataSourceName : QStringLiteral("DSN=") + DataSourceName,
                            databaseName);
}

namespace {
// Opens the audit store and makes or completes its tables. The database that the program
// derives beside a server's business database is created when it is missing; a store named
// in kestrel.ini never is. False with the message for staff.
bool openAuditStore(QString* message)
{
    const QString name = (DatabaseCode.isEmpty() ? QStringLiteral("Kestrel") : DatabaseCode) + QStringLiteral("-Logs");
    const bool configured = !InstallSetting(QStringLiteral("AuditDataSource")).isEmpty();
    const QString source = SideStoreSource(QStringLiteral("AuditDataSource"), name);
    auto fail = [&](const QString& why) {
        *message = configured
            ? QStringLiteral("The audit log database named by AuditDataSource in kestrel.ini cannot be opened, so no audit "
                             "rows will be written.\nCorrect AuditDataSource, then start the program again.\n") + why
            : QStringLiteral("The audit log database %1 cannot be opened, so no audit rows will be written.\nSet "
                             "AuditDataSource in kestrel.ini to the audit log database (or let the database user create "
                             "it), then start the program again.\n").arg(name) + why;
        return false;
    };
    QString err;
    RestrictSqliteStore(source);
    bool open = Db::open(ConnName::Audit, source, &err);
    if (!open && !configured && Db::kind() != DbKind::SQLite) {
        QString createErr;
        try {
            Exec(Dialect::createDatabase(Db::kind(), name));
        } catch (const DbError& e) {
            createErr = e.text(); // another workstation may have just made it: try it all the same
        }
        open = Db::open(ConnName::Audit, source, &err);
        if (!open && !createErr.isEmpty()) err = createErr;
    }
    if (!open) return fail(err);
    try {
        Transaction tx(ConnName::Audit);
        CreateBaseTables(Store::Audit, ConnName::Audit);
        for (const MissingColumn& m : MissingColumns(Catalog::instance().tables(Store::Audit), ConnName::Audit))
            AddCatalogColumn(*m.table, *m.column, ConnName::Audit);
        tx.commit();
    } catch (const DbError& e) {
        Db::close(ConnName::Audit);
        return fail(e.text());
    }
    return true;
}
}

namespace {
// The audit store was left closed at start-up until something writes to it.
bool g_auditDeferred = false;

// Whether audit rows wait in the business database's queue (its table made by its step).
bool auditRowsQueued(const SettingRows& settings)
{
    if (settings.value(QStringLiteral("AUDITQUEUE")) != QLatin1String("1")) return false;
    return !QueryValue(Dialect::topSelect(Db::kind(), QStringLiteral("1"), QStringLiteral("TransLogsQueue"), QString(), 1)).isEmpty();
}
}

bool OpenDeferredAuditStore()
{
    if (Db::isOpen(ConnName::Audit)) return true;
    if (!g_auditDeferred) return false;
    g_auditDeferred = false;
    QString problem;
    if (openAuditStore(&problem)) return true;
    WriteDayLogLine(problem);
    return false;
}

bool StartDatabase(const std::function<void(int, int, const QString&)>& progress, QString* error)
{
    const int total = 5;
    auto step = [&](int n, const QString& caption) { if (progress) progress(n, total, caption); };
    QString err;
    step(0, QStringLiteral("Connecting to the database"));
    RestrictSqliteStore(DataSourceName);
    g_auditDeferred = false;
    if (!Db::open(ConnName::Kestrel, DataSourceName, &err)) {
        if (error) *error = QStringLiteral("Cannot open the database %1\n%2").arg(MaskConnectionString(DataSourceName), MaskConnectionString(err));
        return false;
    }
    try {
        // The settings, read once; a new database has no Systemast yet.
        std::optional<SettingRows> settings;
        try {
            settings = ReadAllSettings();
        } catch (const DbError&) {
        }
        // A database whose marker of the catalogue's columns matches has every base table.
        if (!settings || settings->value(CatalogColumnsMarker().toUpper()) != CatalogDigest(*settings)) {
            // A new database, on a server as in a file, gets every base table at once.
            Transaction tx;
            CreateBaseTables(Store::Business, ConnName::Kestrel);
            tx.commit();
            if (!settings) settings = ReadAllSettings();
        }
        step(1, QStringLiteral("Opening the audit log"));
        LoadSettingsFrom(*settings);
        // The audit store is opened while audit rows are written or queued ones wait to be
        // moved; else on the first row written to it.
        QString auditProblem;
        bool auditOpen = false;
        if (Sys.TransLogs || auditRowsQueued(*settings)) auditOpen = openAuditStore(&auditProblem);
        else g_auditDeferred = true;
        step(2, QStringLiteral("Loading the settings"));
        if (!auditOpen && Sys.TransLogs)
            MsgBox(auditProblem, MsgExclamation, CompanyName.isEmpty() ? QStringLiteral("Kestrel") : QStringLiteral("Kestrel - ") + CompanyName);
        const bool idealBefore = Sys.IDEAL;
        step(3, QStringLiteral("Upgrading the database"));
        bool upgraded = false;
        if (!RunUpgradeSteps(*settings, &upgraded, &err)) throw DbError(err);
        // The values the steps wrote.
        if (upgraded && !LoadSettings(&err)) throw DbError(err);
        // Audit rows of changes that committed just before a stop.
        if (auditOpen) MoveQueuedAuditRows();
        Sys.IDEAL = idealBefore; // read before the step that inserts its row
        step(4, QStringLiteral("Opening the linked stores"));
        if (!Sys.SMSServer.isEmpty()) {
            const QString sms = SmsStoreSource();
            RestrictSqliteStore(sms);
            if (Db::open(ConnName::Sms, sms, &err, Sys.SMSID, Sys.SMSPassword) && Db::kind(ConnName::Sms) == DbKind::SQLite)
                CreateBaseTables(Store::Sms, ConnName::Sms);
        }
        if (Sys.LinkAcc == QLatin1String("1")) {
            const QString accounting = SideStoreSource(QStringLiteral("AccountingDataSource"), QStringLiteral("Accounting"));
            RestrictSqliteStore(accounting);
            Db::open(ConnName::Accounting, accounting, &err,
                     InstallSetting(QStringLiteral("AccountingUser")), InstallSetting(QStringLiteral("AccountingPassword")));
        }
    } catch (const DbError& e) {
        if (error) *error = e.text();
        return false;
    }
    step(5, QStringLiteral("Ready"));
    return true;
}

void CloseDatabases()
{
    g_auditDeferred = false;
    for (const QString& n : {ConnName::Kestrel, ConnName::Audit, ConnName::Sms, ConnName::Accounting, ConnName::Linked,
                             ConnName::Central, ConnName::CardReader, ConnName::Photo})
        Db::close(n);
}
