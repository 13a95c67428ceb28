#pragma once
// The company profile: one CompanyProfile row per installation key.
#include "core/dialect.h"
#include <QString>
#include <QStringList>

// The fourteen columns, in the order of the window's boxes.
const QStringList& CompanyProfileColumns();

struct ProfileLoad {
    bool ok = false;
    int matches = 0;          // rows of the key
    QStringList values;       // filled only for exactly one row
    QString error;
};
ProfileLoad LoadCompanyProfile(const QString& key);

struct ProfileSave {
    bool ok = false;
    QString message;
};
// Adds the row of the key, or updates its one row; with more rows for the key nothing is
// written.
ProfileSave SaveCompanyProfile(const QString& key, const QStringList& values);

// The load's and the save's statements as a dialect writes them (values bound: the key last
// in select, count and update, first in insert).
struct CompanyProfileSql {
    QString select, count, insert, update;
};
CompanyProfileSql CompanyProfileStatements(DbKind k);
