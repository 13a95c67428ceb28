/*
 * Reads two text files of the installation and puts the profile into the program's global values.
 * ReadCompanyProfile fills a CompanyProfile by line position, and ApplyCompanyProfile then copies
 * it to the globals, settling the language, a relative database file and the card reader folder on
 * the way. ReadMenuCatalog works apart from these and turns comma-separated lines into catalogue
 * entries. Both readers share readLines, which takes the files as UTF-8, and report failure by
 * returning false, with a text when the caller passes an error pointer.
 */
#include "shell/profile.h"
#include "core/language.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/photos.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

// The order is the line order of the file and must match the fields array in ReadCompanyProfile,
// which pairs the two by index.
QStringList CompanyProfileValueNames()
{
    return {QStringLiteral("company name"), QStringLiteral("installation place"), QStringLiteral("company profile key"),
            QStringLiteral("language flag"), QStringLiteral("workstation profile"), QStringLiteral("ODBC data source"),
            QStringLiteral("database code"), QStringLiteral("report path"), QStringLiteral("card reader program path"),
            QStringLiteral("accounting link flag")};
}

namespace {
QStringList readLines(const QString& path, bool* ok)
{
    QFile f(path);
    *ok = f.open(QIODevice::ReadOnly | QIODevice::Text);
    QStringList lines;
    // ok tells a file that did not open from an empty one; both give an empty list.
    if (!*ok) return lines;
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) lines << in.readLine();
    return lines;
}
}

bool ReadCompanyProfile(const QString& path, CompanyProfile* out, QString* error)
{
    bool ok = false;
    const QStringList lines = readLines(path, &ok);
    if (!ok) {
        if (error) *error = QStringLiteral("Installation profile not found: ") + QDir::toNativeSeparators(path);
        return false;
    }
    const QStringList names = CompanyProfileValueNames();
    // The line count is also the index of the first missing value: with 7 lines, index 7 is the
    // report path.
    if (lines.size() < names.size()) {
        if (error) *error = QStringLiteral("Installation profile company.ini: the ") + names.at(lines.size()) + QStringLiteral(" is missing");
        return false;
    }
    QString* fields[] = {&out->companyName, &out->installedAt, &out->companyProfileKey, &out->languageFlag,
                         &out->workstationProfile, &out->dataSource, &out->databaseCode, &out->reportPath,
                         &out->cardReaderPath, &out->accLinkFlag};
    for (int i = 0; i < names.size(); ++i) *fields[i] = lines.at(i).trimmed();
    // Blank lines count as values, so eight of the ten may be empty; the key and the data source
    // may not.
    if (out->companyProfileKey.isEmpty()) {
        if (error) *error = QStringLiteral("Installation profile company.ini: the company profile key is empty");
        return false;
    }
    if (out->dataSource.isEmpty()) {
        if (error) *error = QStringLiteral("Installation profile company.ini: the ODBC data source is empty");
        return false;
    }
    return true;
}

bool IsChineseFlag(const QString& flag)
{
    const QString f = flag.trimmed();
    return f == QLatin1String("1") || f.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0
        || f.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0 || f.compare(QLatin1String("Chinese"), Qt::CaseInsensitive) == 0;
}

void ApplyCompanyProfile(const CompanyProfile& p, const QString& programFolder)
{
    CompanyName = p.companyName;
    InstalledAt = p.installedAt;
    CompanyProfileKey = p.companyProfileKey;
    SetLanguage(IsChineseFlag(p.languageFlag));
    WorkstationProfile = p.workstationProfile;
    DataSourceName = p.dataSource;
    if (Db::isSqliteSource(p.dataSource)) {
        const bool prefixed = p.dataSource.startsWith(QLatin1String("sqlite:"), Qt::CaseInsensitive);
        // Drops the 7 characters of "sqlite:". With the program folder /srv/app,
        // sqlite:data/loans.db becomes /srv/app/data/loans.db; an absolute path leaves
        // DataSourceName as the profile wrote it.
        const QString file = prefixed ? p.dataSource.mid(7) : p.dataSource;
        if (QFileInfo(file).isRelative())
            DataSourceName = QDir(programFolder).absoluteFilePath(file);
    }
    DatabaseCode = p.databaseCode;
    AccLinkAllowed = p.accLinkFlag;
    MyKadReaderPath = p.cardReaderPath;
    // The folder of the reader program when it is there, ending with a separator; empty
    // selects the reader-database mode.
    const QFileInfo reader(p.cardReaderPath);
    MyKadReaderFolder = !p.cardReaderPath.isEmpty() && reader.isFile() ? reader.absolutePath() + QLatin1Char('/') : QString();
    ReportPath = programFolder;
    PhotoRoot = DefaultPhotoRoot();
}

namespace {
// Splits one record line into fields: commas separate, double quotes enclose.
QStringList splitRecord(const QString& line)
{
    QStringList fields;
    QString cur;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == QLatin1Char('"')) {
            // Inside quotes a doubled quote stands for one and the second is skipped: "Say
            // ""Hi""",x gives the fields Say "Hi" and x.
            if (quoted && i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"')) { cur += c; ++i; }
            else quoted = !quoted;
        } else if (c == QLatin1Char(',') && !quoted) {
            fields << cur.trimmed();
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The last field has no comma after it, so it is added here.
    fields << cur.trimmed();
    return fields;
}
}

bool ReadMenuCatalog(const QString& path, QList<MenuCatalogEntry>* out, QString* error)
{
    out->clear();
    bool ok = false;
    const QStringList lines = readLines(path, &ok);
    if (!ok) {
        if (error) *error = QStringLiteral("Menu catalogue not found: ") + QDir::toNativeSeparators(path);
        return false;
    }
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty()) continue;
        const QStringList f = splitRecord(line);
        if (f.value(0).compare(QLatin1String("[end]"), Qt::CaseInsensitive) == 0) break;
        if (f.value(0).isEmpty()) continue;
        // value() gives an empty string past the end, so a record with two fields gets an empty
        // Chinese caption.
        out->append({f.value(0), f.value(1), f.value(2)});
    }
    return true;
}
