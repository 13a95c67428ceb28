/*
 * Runs the profile reader, the catalogue reader and the start-up functions against real files in
 * temporary folders. ReadCompanyProfile fills a CompanyProfile, and ApplyCompanyProfile turns it
 * into process-wide values such as DataSourceName, so the test that applies one resets them before
 * and after. The lock and file mode tests change XDG_RUNTIME_DIR and the umask, which the whole
 * process shares, and put them back.
 */
#include "core/globals.h"
#include "shell/profile.h"
#include "shell/startup.h"
#include "shell/ui/kestrelapp.h"
#include "support/responder.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {
// Returns the full path so that a call can be nested in the reader's arguments. The QFile closes
// as it goes out of scope, so the text is on disk before the reader opens it.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& text)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text);
    return path;
}
// Ten values, one per line. The eighth is blank and still counts, otherwise the reader path and
// the last flag would each move up one place.
const char* goodProfile = "Demo Credit\nKuala Lumpur\nDEMO\n1\nWS01\nkestrel.db\nKESTREL\n\n/opt/reader/MyKadReader.exe\n1\n";
}

TEST(CompanyProfileFile, ReadsTheTenValuesInOrder)
{
    QTemporaryDir dir;
    CompanyProfile p;
    QString err;
    ASSERT_TRUE(ReadCompanyProfile(writeFile(dir, QStringLiteral("company.ini"), goodProfile), &p, &err)) << err.toStdString();
    EXPECT_EQ(p.companyName, QStringLiteral("Demo Credit"));
    EXPECT_EQ(p.companyProfileKey, QStringLiteral("DEMO"));
    EXPECT_EQ(p.databaseCode, QStringLiteral("KESTREL"));
    EXPECT_EQ(p.accLinkFlag, QStringLiteral("1"));
    ResetProcessValues();
    ApplyCompanyProfile(p, dir.path());
    EXPECT_TRUE(ChineseLanguage);
    EXPECT_EQ(DataSourceName, dir.path() + QStringLiteral("/kestrel.db")); // a relative file sits in the program folder
    EXPECT_EQ(ReportPath, dir.path());
    EXPECT_TRUE(MyKadReaderFolder.isEmpty()); // no reader program there: the reader-database mode
    QDir().mkpath(dir.filePath(QStringLiteral("reader")));
    // The reader folder is taken from the path only when the program file exists, so one is
    // created here. The folder keeps its closing slash.
    p.cardReaderPath = writeFile(dir, QStringLiteral("reader/MyKadReader.exe"), "x");
    ApplyCompanyProfile(p, dir.path());
    EXPECT_EQ(MyKadReaderFolder, dir.path() + QStringLiteral("/reader/"));
    EXPECT_EQ(PhotoRoot, dir.path() + QStringLiteral("/Photo"));
    EXPECT_EQ(AccLinkAllowed, QStringLiteral("1"));
    // A connection string must pass through unchanged, while kestrel.db above gained the program
    // folder in front.
    p.dataSource = QStringLiteral("DSN=Kestrel;UID=x");
    ApplyCompanyProfile(p, dir.path());
    EXPECT_EQ(DataSourceName, QStringLiteral("DSN=Kestrel;UID=x"));
    ResetProcessValues();
}

TEST(CompanyProfileFile, BadProfilesNameTheProblem)
{
    QTemporaryDir dir;
    CompanyProfile p;
    QString err;
    EXPECT_FALSE(ReadCompanyProfile(dir.filePath(QStringLiteral("none.ini")), &p, &err));
    EXPECT_TRUE(err.startsWith(QStringLiteral("Installation profile not found"))) << err.toStdString();
    const QStringList lines = QString::fromLatin1(goodProfile).split(QLatin1Char('\n'));
    const QStringList names = CompanyProfileValueNames();
    ASSERT_EQ(names.size(), 10);
    // With n = 3 the file holds the first three lines and the error must name names.at(3), the
    // fourth value. With n = 8 the blank eighth line is present, so the ninth value is the one
    // reported. With n = 0 the file is empty.
    for (int n = 0; n < 10; ++n) { // a file that ends before value n
        const QString text = QStringList(lines.mid(0, n)).join(QLatin1Char('\n')) + (n ? QStringLiteral("\n") : QString());
        err.clear();
        EXPECT_FALSE(ReadCompanyProfile(writeFile(dir, QStringLiteral("p%1.ini").arg(n), text.toUtf8()), &p, &err)) << n;
        EXPECT_TRUE(err.contains(names.at(n))) << err.toStdString();
    }
    QByteArray emptyKey = goodProfile;
    // Two spaces must count as an empty key. The replacement is case-sensitive, so "Demo Credit"
    // on the first line stays as it is.
    emptyKey.replace("DEMO", "  ");
    EXPECT_FALSE(ReadCompanyProfile(writeFile(dir, QStringLiteral("k.ini"), emptyKey), &p, &err));
    EXPECT_EQ(err, QStringLiteral("Installation profile company.ini: the company profile key is empty"));
    EXPECT_FALSE(IsChineseFlag(QStringLiteral("0")));
    EXPECT_TRUE(IsChineseFlag(QStringLiteral("True")));
}

TEST(MenuCatalogFile, RecordsUpToEndAnyNumber)
{
    QTemporaryDir dir;
    QList<MenuCatalogEntry> list;
    QString err;
    // Covers quoted and bare fields, spaces after commas and a blank line between records. LoanMnu
    // comes after [end] and must not be read, which leaves two entries.
    ASSERT_TRUE(ReadMenuCatalog(writeFile(dir, QStringLiteral("a.ini"),
                                          "\"NewCustMnu\",\"New Customer\",\"新顾客\"\nEditCustMnu, Edit, 更改\n\n[end]\nLoanMnu,Loan,贷款\n"),
                                &list, &err));
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list.at(0).chinese, QStringLiteral("新顾客"));
    EXPECT_EQ(list.at(1).english, QStringLiteral("Edit"));
    QByteArray many;
    for (int i = 0; i < 150; ++i) many += "M" + QByteArray::number(i) + ",e,c\n";
    // The list still holds the two entries from the first read, so a size of exactly 150 also
    // shows that a read replaces the old content. The failed read further down must leave it empty
    // as well.
    ASSERT_TRUE(ReadMenuCatalog(writeFile(dir, QStringLiteral("b.ini"), many), &list, &err));
    ASSERT_EQ(list.size(), 150); // the file ends the list, not a count
    EXPECT_EQ(list.last().controlName, QStringLiteral("M149"));
    EXPECT_FALSE(ReadMenuCatalog(dir.filePath(QStringLiteral("none.ini")), &list, &err));
    EXPECT_TRUE(list.isEmpty());
}

TEST(StartUp, SingleInstanceDateOrderAndFolder)
{
    QTemporaryDir dir;
    const QString lockPath = dir.filePath(QStringLiteral("k.lock"));
    auto first = AcquireSingleInstance(lockPath);
    ASSERT_TRUE(first);
    EXPECT_FALSE(AcquireSingleInstance(lockPath)); // a second copy ends
    // Destroying the holder releases the lock, so the same path can be taken again in the same
    // process.
    first.reset();
    EXPECT_TRUE(AcquireSingleInstance(lockPath));

    // A value inherited from the shell would override the /x fallback, so the variable is cleared
    // first. The three calls show the option, then the fallback, then the variable taking the
    // place of the fallback.
    qunsetenv("KESTREL_HOME");
    EXPECT_EQ(ResolveProgramFolder({QStringLiteral("kestrel"), QStringLiteral("--home"), dir.path()}, QStringLiteral("/x")), dir.path());
    EXPECT_EQ(ResolveProgramFolder({QStringLiteral("kestrel")}, QStringLiteral("/x")), QStringLiteral("/x"));
    qputenv("KESTREL_HOME", dir.path().toUtf8());
    EXPECT_EQ(ResolveProgramFolder({QStringLiteral("kestrel")}, QStringLiteral("/x")), dir.path());
    qunsetenv("KESTREL_HOME");

    InitShellResources();
    const QString home = dir.filePath(QStringLiteral("demo"));
    QString err;
    // The demo folder does not exist yet, which makes this a first start: the folder is created
    // and filled from the sample files.
    EXPECT_TRUE(PrepareProgramFolder(home, QString::fromLatin1(SampleFilesFolder), &err)) << err.toStdString();
    CompanyProfile p;
    EXPECT_TRUE(ReadCompanyProfile(home + QStringLiteral("/company.ini"), &p, &err)) << err.toStdString();
    QList<MenuCatalogEntry> cat;
    EXPECT_TRUE(ReadMenuCatalog(home + QStringLiteral("/MenuList.ini"), &cat, &err));
    EXPECT_EQ(cat.size(), 114);
    EXPECT_TRUE(QFile::exists(home + QStringLiteral("/kestrel.ini")));
    // Only the profile is removed and the folder stays. Preparing it again must fail and not put
    // the sample profile into a folder already in use.
    QFile::remove(home + QStringLiteral("/company.ini"));
    EXPECT_FALSE(PrepareProgramFolder(home, QString::fromLatin1(SampleFilesFolder), &err)); // not a first start any more
    EXPECT_FALSE(QFile::exists(home + QStringLiteral("/company.ini")));
}

TEST(StartUp, TheLockIsInTheUsersOwnRuntimeFolder)
{
    QTemporaryDir runtime;
    // Mode 700, the owner-only access that the XDG specification asks of a runtime folder.
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    // Not in the shared temporary folder, where another user could make it first.
    EXPECT_EQ(DefaultInstanceLockPath(QStringLiteral("/opt/kestrel")), runtime.filePath(QStringLiteral("kestrel.lock")));
    auto first = AcquireSingleInstance();
    ASSERT_TRUE(first);
    EXPECT_TRUE(QFile::exists(runtime.filePath(QStringLiteral("kestrel.lock"))));
    // A second copy says so in a message box, then ends.
    {
        // The responder records the prompts raised during its scope, so the message can be checked
        // without a real box. The lock in first is still held, which is why LockSingleInstance
        // fails here and succeeds after the reset below.
        ScriptedResponder r;
        EXPECT_FALSE(LockSingleInstance());
        ASSERT_EQ(r.prompts().size(), 1);
        EXPECT_EQ(r.lastText(), QStringLiteral("Kestrel is already running on this workstation."));
        EXPECT_EQ(r.lastTitle(), QStringLiteral("Kestrel"));
        EXPECT_EQ(r.prompts().first().style & MsgExclamation, MsgExclamation);
    }
    first.reset();
    {
        ScriptedResponder r;
        EXPECT_TRUE(LockSingleInstance());
        EXPECT_TRUE(r.prompts().isEmpty());
    }
    // qgetenv gives a null array for an unset variable and an empty one for a variable set to
    // nothing, so isNull restores the exact earlier state.
    if (saved.isNull()) qunsetenv("XDG_RUNTIME_DIR");
    else qputenv("XDG_RUNTIME_DIR", saved);
}

TEST(StartUp, AFirstStartsFilesAreOwnerAndGroupOnly)
{
    // Under umask 022 new files would normally end up as 644 and folders as 755. Finding 640 and
    // 750 therefore shows that the start-up code narrows the access itself.
    const mode_t before = ::umask(022);
    QTemporaryDir dir;
    InitShellResources();
    const QString home = dir.filePath(QStringLiteral("demo"));
    QString err;
    // The result is kept so that the umask can be restored before ASSERT_TRUE, which leaves the
    // test at once on failure.
    const bool prepared = PrepareProgramFolder(home, QString::fromLatin1(SampleFilesFolder), &err);
    ::umask(before);
    ASSERT_TRUE(prepared) << err.toStdString();
    // The mask drops the file type bits, so a regular file with mode 0100640 gives "640". A file
    // that is not there gives "missing", which fails the comparison with a readable text.
    auto mode = [](const QString& path) {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? QString::number(st.st_mode & 0777, 8) : QStringLiteral("missing");
    };
    for (const char* f : {"company.ini", "MenuList.ini", "kestrel.ini"})
        EXPECT_EQ(mode(home + QLatin1Char('/') + QLatin1String(f)), QStringLiteral("640")) << f;
    EXPECT_EQ(mode(home + QStringLiteral("/logs")), QStringLiteral("750"));
    EXPECT_EQ(mode(home + QStringLiteral("/Photo")), QStringLiteral("750"));
}
