#pragma once
// The installation profile company.ini and the menu catalogue MenuList.ini.
#include <QList>
#include <QString>
#include <QStringList>

struct CompanyProfile {
    QString companyName;
    QString installedAt;
    QString companyProfileKey;
    QString languageFlag;
    QString workstationProfile;
    QString dataSource;
    QString databaseCode;
    QString reportPath;
    QString cardReaderPath;
    QString accLinkFlag;
};

// The names of the ten values, in file order.
QStringList CompanyProfileValueNames();
// Reads the ten values, one a line. False with a message naming the missing value
// (or the missing file, or an empty company-profile key).
bool ReadCompanyProfile(const QString& path, CompanyProfile* out, QString* error);
// True for the language flag's "Chinese" values ("1", "True", "Yes", "Chinese").
bool IsChineseFlag(const QString& flag);
// Sets the installation values; a relative SQLite file is taken from the program folder.
void ApplyCompanyProfile(const CompanyProfile& p, const QString& programFolder);

struct MenuCatalogEntry {
    QString controlName;
    QString english;
    QString chinese;
};
// Reads the records "control name, English caption, Chinese caption" (fields may be in
// double quotes) up to "[end]" or the end of the file, any number of them. False with a
// message when the file is missing.
bool ReadMenuCatalog(const QString& path, QList<MenuCatalogEntry>* out, QString* error);
// The records read at start-up.
inline QList<MenuCatalogEntry> MenuCatalog;
