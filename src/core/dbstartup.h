#pragma once
// The database start-up: connections, base tables of a new file, settings, upgrade steps.
#include <QString>
#include <functional>

// The data source of a side store: kestrel.ini's key when set, else derived from the
// business data source (an SQLite file beside it, or the same ODBC source with another
// database name).
QString SideStoreSource(const QString& iniKey, const QString& databaseName);
// Replaces (or adds) DATABASE= in an ODBC connection string.
QString WithOdbcDatabase(const QString& connectionString, const QString& database);
// Replaces (or adds) SERVER= in an ODBC connection string ("DSN=" put before a bare name).
QString WithOdbcServer(const QString& connectionString, const QString& server);
// The SMS store: kestrel.ini's SmsDataSource when set; beside an SQLite business file an
// SQLite file; else the database "SMS" on the server of the SMSServer setting, reached
// like the business database.
QString SmsStoreSource();

// Opens the business connection on DataSourceName and the stores the settings switch on;
// creates the missing base tables (all of them in a new database, file or server) unless
// the marker of the catalogue's columns shows them all there; reads the settings once,
// runs the upgrade steps on them and loads them again only when a step ran. The audit store
// (its tables made or completed) is opened at start while the TransLogs setting is on or
// queued audit rows wait, else on the first row written to it (OpenDeferredAuditStore).
// An audit store that can be neither opened nor made is reported (a message) while the
// TransLogs setting is on. progress(step, total, caption). False with a message.
bool StartDatabase(const std::function<void(int, int, const QString&)>& progress, QString* error);
// Opens the audit store that the start-up left closed, once; true when it is open. A store
// that cannot be opened gets a day-log line.
bool OpenDeferredAuditStore();
// Closes every connection.
void CloseDatabases();
