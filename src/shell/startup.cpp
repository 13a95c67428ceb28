/*
 * Prepares a start of the program: finds and fills the program folder, keeps a second copy from
 * running, seeds an empty database and starts the daily batch. ResolveProgramFolder gives the
 * folder that PrepareProgramFolder and InstallReportTemplates can work on. SeedDemoDatabase writes
 * nothing until its tables exist, and DailyBatchProgram depends on ReportPath being set. Failures
 * of the lock, the folder, the seeding and the batch start come back as null or false with a text;
 * LockSingleInstance also shows it to the user.
 */
#include "shell/startup.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/install.h"
#include "core/prompts.h"
#include "core/protect.h"
#include "core/menus.h"
#include "core/userid.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

QString DefaultInstanceLockPath(const QString& programFolder)
{
    // The user's own runtime folder (no other user can make files there), else the program folder.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // An empty programFolder, as in the call from AcquireSingleInstance, means the folder of the
    // executable.
    if (folder.isEmpty()) folder = programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder;
    return QDir(folder).filePath(QStringLiteral("kestrel.lock"));
}

// The caller must keep the returned object for as long as the program runs: destroying a QLockFile
// releases the lock and lets another copy start.
std::unique_ptr<QLockFile> AcquireSingleInstance(const QString& lockPath, QString* error)
{
    const QString path = lockPath.isEmpty() ? DefaultInstanceLockPath() : lockPath;
    QDir().mkpath(QFileInfo(path).absolutePath()); // a program folder not made yet
    auto lock = std::make_unique<QLockFile>(path);
    // Zero also turns off expiry by age, so a copy that has been running for hours keeps its lock.
    lock->setStaleLockTime(0); // a lock left by a crashed copy is taken over (its process is gone)
    if (lock->tryLock(0)) return lock;
    // LockFailedError means that another process holds the lock; other errors, such as no
    // permission to write, get the text with the path.
    if (error)
        *error = lock->error() == QLockFile::LockFailedError
            ? kAlreadyRunningMessage
            : QStringLiteral("Kestrel cannot make its lock file ") + QDir::toNativeSeparators(path);
    return nullptr;
}

std::unique_ptr<QLockFile> LockSingleInstance(const QString& lockPath)
{
    QString why;
    auto lock = AcquireSingleInstance(lockPath, &why);
    if (!lock) MsgBox(why, MsgExclamation, QStringLiteral("Kestrel"));
    return lock;
}

QString ResolveProgramFolder(const QStringList& arguments, const QString& applicationDir)
{
    // Starts at 1 because the first argument is the program's own name. The first --home form
    // found wins over the environment variable, and a last --home with no value after it is passed
    // over.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        if (a == QLatin1String("--home") && i + 1 < arguments.size()) return QDir(arguments.at(i + 1)).absolutePath();
        // "--home=" has 7 characters, so --home=/srv/app gives /srv/app.
        if (a.startsWith(QLatin1String("--home="))) return QDir(a.mid(7)).absolutePath();
    }
    const QString env = qEnvironmentVariable("KESTREL_HOME");
    if (!env.isEmpty()) return QDir(env).absolutePath();
    return QDir(applicationDir).absolutePath();
}

bool PrepareProgramFolder(const QString& folder, const QString& sampleDir, QString* error)
{
    QDir dir(folder);
    // One of the two files is enough to count as set up. The false then comes without an error
    // text, which is how a caller can tell it from a failure.
    if (dir.exists(QStringLiteral("company.ini")) || dir.exists(QStringLiteral("kestrel.ini"))) return false;
    if (!QDir().mkpath(folder)) {
        if (error) *error = QStringLiteral("Cannot create the program folder ") + QDir::toNativeSeparators(folder);
        return false;
    }
    for (const char* name : {"company.ini", "MenuList.ini", "kestrel.ini"}) {
        const QString n = QString::fromLatin1(name);
        const QString target = dir.filePath(n);
        // A MenuList.ini already there is kept; QFile::copy would fail on an existing target
        // instead of replacing it.
        if (QFile::exists(target)) continue;
        if (!QFile::copy(sampleDir + QLatin1Char('/') + n, target)) {
            if (error) *error = QStringLiteral("Cannot copy ") + n + QStringLiteral(" to ") + QDir::toNativeSeparators(folder);
            return false;
        }
        RestrictToOwnerAndGroup(target);
    }
    MakeRestrictedFolder(dir.filePath(QStringLiteral("logs")));
    MakeRestrictedFolder(dir.filePath(QStringLiteral("Photo")));
    return true;
}

ShippedFilesOutcome InstallReportTemplates(const QString& folder, const QString& sampleDir)
{
    return InstallShippedFiles(sampleDir, folder, {QStringLiteral("reports"), QStringLiteral("ReportList")});
}

namespace {
// A missing table is passed over, so the other code tables are still filled. Codes already there
// keep their description. Table and column names cannot be bound as parameters and are joined into
// the text, so pass fixed names only.
void insertCodes(const QString& table, const QString& codeCol, const QString& descCol, const QList<QPair<QString, QString>>& rows)
{
    if (!TableExists(table)) return;
    for (const auto& r : rows)
        if (QueryValue(QStringLiteral("SELECT COUNT(*) FROM ") + table + QStringLiteral(" WHERE ") + codeCol + QStringLiteral(" = ?"), {r.first}) == QLatin1String("0"))
            Exec(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + codeCol + QStringLiteral(", ") + descCol
                     + QStringLiteral(") VALUES (?, ?)"),
                 {r.first, r.second});
}
}

bool SeedDemoDatabase(QString* error)
{
    try {
        // Nothing to do counts as success: true comes back when either table is missing or
        // CompMast has a row already, and nothing is written.
        if (!TableExists(QStringLiteral("CompMast")) || !TableExists(QStringLiteral("UserMast"))) return true;
        if (QueryValue(QStringLiteral("SELECT COUNT(*) FROM CompMast")) != QLatin1String("0")) return true;
        const QString comp = InstallSetting(QStringLiteral("DemoCompanyCode"), QStringLiteral("HQ"));
        const QString compName = CompanyName.isEmpty() ? QStringLiteral("Demo Credit Sdn Bhd") : CompanyName;
        // Opened after the checks and committed at the end, so the company, the administrator and
        // the code tables belong to one unit: if a statement throws, commit is not reached.
        Transaction t;
        Exec(QStringLiteral("INSERT INTO CompMast (CompCode, CompDesc, YarelReceiptNo) VALUES (?, ?, '0')"), {comp, compName});
        const QString adminId = InstallSetting(QStringLiteral("DemoAdminID"));
        const QString adminDigest = InstallSetting(QStringLiteral("DemoAdminDigest"));
        // Both settings have to be filled. Without them the company and the code tables are still
        // written, but no administrator.
        if (!adminId.isEmpty() && !adminDigest.isEmpty()
            && QueryValue(QStringLiteral("SELECT COUNT(*) FROM UserMast WHERE ") + SameUserIdSql(), {adminId}) == QLatin1String("0")) {
            // The bound values fill UserID, UserName, UserDept, CompCode and gcc2 in that order:
            // the digest goes to UserDept in upper case and the company code to both of the last
            // two.
            Exec(QStringLiteral("INSERT INTO UserMast (UserID, UserName, UserDept, CompCode, UserLevel, gcc2, AllowEdit, AllowDelete, "
                                "AllowDisc, AllowCreditLimit, Special, FollowUpFlag, AccessLoan, AccessPayment) "
                                "VALUES (?, ?, ?, ?, 'Admin', ?, 1, 1, 1, 1, 0, 0, 1, 1)"),
                 {adminId, QStringLiteral("Administrator"), adminDigest.toUpper(), comp, comp});
            // The demo administrator may open every menu item that a grant shows.
            for (const QString& item : GrantedMenuItems())
                Exec(QStringLiteral("INSERT INTO UserAccess (UserID, MenuList) VALUES (?, ?)"), {adminId, item});
        }
        const QPair<QString, QString> nil{QStringLiteral("NIL"), QStringLiteral("NIL")};
        insertCodes(QStringLiteral("CustRaceMast"), QStringLiteral("CustRaceID"), QStringLiteral("CustRaceDesc"),
                    {nil, {QStringLiteral("MALAY"), QStringLiteral("MALAY")}, {QStringLiteral("CHINESE"), QStringLiteral("CHINESE")},
                     {QStringLiteral("INDIAN"), QStringLiteral("INDIAN")}, {QStringLiteral("OTHERS"), QStringLiteral("OTHERS")}});
        // The customer types: the customer screen's default and the company customer's code.
        insertCodes(QStringLiteral("AreaMast"), QStringLiteral("AreaCode"), QStringLiteral("AreaDesc"),
                    {{QStringLiteral("PERSONAL"), QStringLiteral("PERSONAL")}, {QStringLiteral("COMPANY"), QStringLiteral("COMPANY")}});
        insertCodes(QStringLiteral("SalesmanMast"), QStringLiteral("SalesmanID"), QStringLiteral("SalesmanName"), {nil});
        insertCodes(QStringLiteral("AdvertiseMast"), QStringLiteral("AdvertiseID"), QStringLiteral("AdvertiseDesc"), {nil});
        insertCodes(QStringLiteral("CollectInfoMast"), QStringLiteral("CollectInfoID"), QStringLiteral("CollectInfoDesc"),
                    {nil, {QStringLiteral("CASH"), QStringLiteral("CASH")}, {QStringLiteral("CHEQUE"), QStringLiteral("CHEQUE")}});
        insertCodes(QStringLiteral("LoanTypeMast"), QStringLiteral("LoanTypeID"), QStringLiteral("LoanTypeDesc"),
                    {{QStringLiteral("MONTH"), QStringLiteral("MONTHLY")}, {QStringLiteral("WEEK"), QStringLiteral("WEEKLY")},
                     {QStringLiteral("DAILY"), QStringLiteral("DAILY")}, {QStringLiteral("14DAYS"), QStringLiteral("EVERY 14 DAYS")}});
        insertCodes(QStringLiteral("LoanGroupMast"), QStringLiteral("LoanGroupID"), QStringLiteral("LoanGroupDesc"),
                    {{QStringLiteral("PINJAMAN SEMASA"), QStringLiteral("PINJAMAN SEMASA")},
                     {QStringLiteral("PINJAMAN SELESAI"), QStringLiteral("PINJAMAN SELESAI")}});
        insertCodes(QStringLiteral("HisStatusMast"), QStringLiteral("HisStatusID"), QStringLiteral("HisStatusDesc"), {nil});
        insertCodes(QStringLiteral("CampanyCategory"), QStringLiteral("CompCatCode"), QStringLiteral("CompCatDesc"), {nil});
        insertCodes(QStringLiteral("CashBookCat"), QStringLiteral("CatCode"), QStringLiteral("CatDesc"), {nil});
        insertCodes(QStringLiteral("GoldTypeMast"), QStringLiteral("GoldID"), QStringLiteral("GoldDesc"), {nil});
        insertCodes(QStringLiteral("CollateralMast"), QStringLiteral("CollateralID"), QStringLiteral("CollateralDesc"), {nil});
        // "CASH": the bank of a loan paid out and of a payment made in cash.
        insertCodes(QStringLiteral("BankMast"), QStringLiteral("BankCode"), QStringLiteral("BankName"),
                    {nil, {QStringLiteral("CASH"), QStringLiteral("CASH")}});
        t.commit();
        return true;
    } catch (const DbError& e) {
        // DbError is turned into a text here, so the caller checks the result instead of catching.
        if (error) *error = e.text();
        return false;
    }
}

QString DailyBatchProgram()
{
    // ApplyCompanyProfile sets ReportPath to the program folder, so it has to run first. The .exe
    // name is tried before the plain one, and a file that is not executable is passed over.
    const QString folder = ReportPath + QStringLiteral("/DailyBatch/");
    for (const char* name : {"DailyBatch.exe", "DailyBatch"}) {
        const QFileInfo fi(folder + QString::fromLatin1(name));
        if (fi.isFile() && fi.isExecutable()) return fi.absoluteFilePath();
    }
    return QString();
}

bool StartDailyBatch(const QString& program, const QString& date, QString* error)
{
    // Also covers the empty string that DailyBatchProgram gives when it finds no program.
    if (program.isEmpty() || !QFileInfo(program).isFile()) {
        if (error) *error = QStringLiteral("Daily batch program not found");
        return false;
    }
    // The batch runs on its own, with its program's folder as working folder. True means that it
    // was started, not that it has finished or succeeded.
    if (!QProcess::startDetached(program, {date}, QFileInfo(program).absolutePath())) {
        if (error) *error = QStringLiteral("Cannot start ") + QDir::toNativeSeparators(program);
        return false;
    }
    return true;
}
