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

// Opens the business connection on DataSourceName, the audit store, and the stores the
// settings switch on; creates the missing base tables (all of them in a new database, file
// or server) and the audit store's; loads the settings and runs the upgrade steps.
// An audit store that can be neither opened nor made is reported (a message) while the
// TransLogs setting is on. progress(step, total, caption). False with a message.
bool StartDatabase(const std::function<void(int, int, const QString&)>& progress, QString* error);
// Closes every connection.
void CloseDatabases();
