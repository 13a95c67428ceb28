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

// Opens the business connection on DataSourceName, the audit store, and the stores the
// settings switch on; creates the base tables of a new SQLite file; loads the settings
// and runs the upgrade steps. progress(step, total, caption). False with a message.
bool StartDatabase(const std::function<void(int, int, const QString&)>& progress, QString* error);
// Closes every connection.
void CloseDatabases();
