#include "core/globals.h"
#include "shell/profile.h"
#include "shell/startup.h"
#include "shell/ui/kestrelapp.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& text)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text);
    return path;
}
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
    p.cardReaderPath = writeFile(dir, QStringLiteral("reader/MyKadReader.exe"), "x");
    ApplyCompanyProfile(p, dir.path());
    EXPECT_EQ(MyKadReaderFolder, dir.path() + QStringLiteral("/reader/"));
    EXPECT_EQ(PhotoRoot, dir.path() + QStringLiteral("/Photo"));
    EXPECT_EQ(AccLinkAllowed, QStringLiteral("1"));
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
    for (int n = 0; n < 10; ++n) { // a file that ends before value n
        const QString text = QStringList(lines.mid(0, n)).join(QLatin1Char('\n')) + (n ? QStringLiteral("\n") : QString());
        err.clear();
        EXPECT_FALSE(ReadCompanyProfile(writeFile(dir, QStringLiteral("p%1.ini").arg(n), text.toUtf8()), &p, &err)) << n;
        EXPECT_TRUE(err.contains(names.at(n))) << err.toStdString();
    }
    QByteArray emptyKey = goodProfile;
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
    ASSERT_TRUE(ReadMenuCatalog(writeFile(dir, QStringLiteral("a.ini"),
                                          "\"NewCustMnu\",\"New Customer\",\"新顾客\"\nEditCustMnu, Edit, 更改\n\n[end]\nLoanMnu,Loan,贷款\n"),
                                &list, &err));
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list.at(0).chinese, QStringLiteral("新顾客"));
    EXPECT_EQ(list.at(1).english, QStringLiteral("Edit"));
    QByteArray many;
    for (int i = 0; i < 150; ++i) many += "M" + QByteArray::number(i) + ",e,c\n";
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
    first.reset();
    EXPECT_TRUE(AcquireSingleInstance(lockPath));

    qunsetenv("KESTREL_HOME");
    EXPECT_EQ(ResolveProgramFolder({QStringLiteral("kestrel"), QStringLiteral("--home"), dir.path()}, QStringLiteral("/x")), dir.path());
    EXPECT_EQ(ResolveProgramFolder({QStringLiteral("kestrel")}, QStringLiteral("/x")), QStringLiteral("/x"));
    qputenv("KESTREL_HOME", dir.path().toUtf8());
    EXPECT_EQ(ResolveProgramFolder({QStringLiteral("kestrel")}, QStringLiteral("/x")), dir.path());
    qunsetenv("KESTREL_HOME");

    InitShellResources();
    const QString home = dir.filePath(QStringLiteral("demo"));
    QString err;
    EXPECT_TRUE(PrepareProgramFolder(home, QString::fromLatin1(SampleFilesFolder), &err)) << err.toStdString();
    CompanyProfile p;
    EXPECT_TRUE(ReadCompanyProfile(home + QStringLiteral("/company.ini"), &p, &err)) << err.toStdString();
    QList<MenuCatalogEntry> cat;
    EXPECT_TRUE(ReadMenuCatalog(home + QStringLiteral("/MenuList.ini"), &cat, &err));
    EXPECT_EQ(cat.size(), 114);
    EXPECT_TRUE(QFile::exists(home + QStringLiteral("/kestrel.ini")));
    QFile::remove(home + QStringLiteral("/company.ini"));
    EXPECT_FALSE(PrepareProgramFolder(home, QString::fromLatin1(SampleFilesFolder), &err)); // not a first start any more
    EXPECT_FALSE(QFile::exists(home + QStringLiteral("/company.ini")));
}
