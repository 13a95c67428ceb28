/*
 * Checks what an installation keeps on disk: that kestrel.ini is edited line by line and reads
 * back exactly, that files and folders the program makes are closed to other users, and that
 * passwords stay out of messages and logs. Most tests point the global ReportPath at a temporary
 * folder, let the program write there and then compare the bytes or the mode bits. These globals
 * and the umask belong to the whole process, so tests that change them reset them or put them
 * back. StoreLogins builds on the database fixture, as its settings come from Systemast as well as
 * from the ini file.
 */
#include "aml/amla.h"
#include "core/db.h"
#include "core/dbstartup.h"
#include "core/globals.h"
#include "core/install.h"
#include "core/lists.h"
#include "core/ui/workstation.h"
#include "core/logs.h"
#include "core/photos.h"
#include "core/protect.h"
#include "core/settings.h"
#include "support/testdb.h"
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sys/stat.h>

namespace {
// A missing file gives a marker text, so it cannot pass for an empty one in a comparison.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Opening for writing empties an existing file but keeps its permissions, so a test that cares
// about the mode sets it after this call.
void writeAll(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// The permission bits of a file or folder, as octal text ("640").
std::string mode(const QString& path)
{
    // Only the nine permission bits are kept and printed in base 8, so a regular file with st_mode
    // 0100640 gives "640". A path that cannot be read gives "missing", which fails a comparison
    // with a clear text.
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return "missing";
    return QString::number(st.st_mode & 0777, 8).toStdString();
}

// A workstation's usual umask, whatever the test runner has.
class Umask022 {
public:
    // umask() returns the value it replaces, and the destructor puts that back even when an ASSERT
    // leaves the test early. Under 022 a plainly created file gets 666 less 022, which is 644, so
    // a "640" in these tests must come from the program.
    Umask022() : old_(::umask(022)) {}
    ~Umask022() { ::umask(old_); }
private:
    mode_t old_;
};
}

class KestrelIni : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetProcessValues();
        // The program folder, where kestrel.ini is looked for; ini() has to name the same file.
        ReportPath = dir_.path();
    }
    void TearDown() override { ResetProcessValues(); }
    QString ini() const { return dir_.filePath(QStringLiteral("kestrel.ini")); }
    QTemporaryDir dir_;
};

TEST_F(KestrelIni, OnlyTheKeysLineChanges)
{
    // DemoCompanyCode stands in two sections on purpose: a change meant for [Kestrel] must not
    // touch the one under [Other]. The comments and the blank line are there to be kept.
    const QByteArray before =
        "; Installation settings of this workstation.\n"
        "# Keep this file to its owner.\n"
        "[Kestrel]\n"
        "BuiltInAdminID=SYSADMIN\n"
        "; the demo company\n"
        "DemoCompanyCode=HQ\n"
        "\n"
        "[Other]\n"
        "DemoCompanyCode=ELSEWHERE\n";
    writeAll(ini(), before);
    // after is the whole file as expected, not just the changed line, so a lost comment or a moved
    // line fails too.
    struct Case { const char* key; const char* value; QByteArray after; };
    const Case cases[] = {
        // A key that is there: its line only.
        {"DemoCompanyCode", "KL", QByteArray(before).replace("DemoCompanyCode=HQ\n", "DemoCompanyCode=KL\n")},
        // A new key: one line at the end of the section, before its blank line.
        {"SecretKey", "abc+/=", QByteArray(before).replace("DemoCompanyCode=HQ\n\n", "DemoCompanyCode=HQ\nSecretKey=abc+/=\n\n")},
        // A value other ini readers would cut is quoted.
        {"SmsDataSource", "DRIVER={X};PWD=a\"b", QByteArray(before).replace("DemoCompanyCode=HQ\n\n",
                                                                             "DemoCompanyCode=HQ\nSmsDataSource=\"DRIVER={X};PWD=a\\\"b\"\n\n")},
    };
    for (const Case& c : cases) {
        writeAll(ini(), before);
        QString err;
        ASSERT_TRUE(SetInstallSetting(QString::fromLatin1(c.key), QString::fromLatin1(c.value), &err)) << err.toStdString();
        EXPECT_EQ(readAll(ini()).toStdString(), c.after.toStdString()) << c.key;
        // Reading back undoes the quoting: the file holds PWD=a\"b inside quotes, and the setting
        // is again PWD=a"b.
        EXPECT_EQ(InstallSetting(QString::fromLatin1(c.key)), QString::fromLatin1(c.value)) << c.key;
    }
    EXPECT_EQ(InstallSetting(QStringLiteral("BuiltInAdminID")), QStringLiteral("SYSADMIN"));
    // Windows line ends stay Windows line ends.
    writeAll(ini(), "; c\r\n[Kestrel]\r\nA=1\r\n");
    // Without an error pointer the call has to work as well; the argument can be left out.
    ASSERT_TRUE(SetInstallSetting(QStringLiteral("A"), QStringLiteral("2")));
    EXPECT_EQ(readAll(ini()), QByteArray("; c\r\n[Kestrel]\r\nA=2\r\n"));
    // No file yet: made with the section, owner and group only.
    Umask022 umask;
    // Removed first, because an existing file would keep its own mode and hide the one given to a
    // new file.
    QFile::remove(ini());
    ASSERT_TRUE(SetInstallSetting(QStringLiteral("A"), QStringLiteral("1")));
    EXPECT_EQ(readAll(ini()), QByteArray("[Kestrel]\nA=1\n"));
    EXPECT_EQ(mode(ini()), "640");
    // An existing file keeps its permissions.
    QFile::setPermissions(ini(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // 600 must not be widened to the 640 that a new file gets.
    ASSERT_TRUE(SetInstallSetting(QStringLiteral("A"), QStringLiteral("2")));
    EXPECT_EQ(mode(ini()), "600");
}

TEST_F(KestrelIni, AFileOthersCanReadIsRestrictedWhenWritten)
{
    Umask022 umask;
    // The expected mode is not simply the old one without the bits for others: 666 would then give
    // 660 and 444 would give 440, but both become 640. The 444 file has no write bit at all and
    // must still be updated. 600 is already tighter and stays.
    const struct {
        QFileDevice::Permissions before;
        const char* after;
    } cases[] = {
        {QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther, "640"},
        {QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup
             | QFileDevice::ReadOther | QFileDevice::WriteOther, "640"},
        {QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther, "640"},
        {QFileDevice::ReadOwner | QFileDevice::WriteOwner, "600"},
    };
    for (const char* key : {"SecretKey", "CentralPassword"}) {
        for (const auto& c : cases) {
            // The file of the round before is written again here, which works because both
            // expected modes let the owner write.
            writeAll(ini(), "[Kestrel]\nA=1\n");
            ASSERT_TRUE(QFile::setPermissions(ini(), c.before));
            QString err;
            ASSERT_TRUE(SetInstallSetting(QString::fromLatin1(key), QStringLiteral("s3cret"), &err)) << err.toStdString();
            EXPECT_EQ(mode(ini()), c.after) << key << " from " << std::oct << int(c.before);
            EXPECT_EQ(InstallSetting(QString::fromLatin1(key)), QStringLiteral("s3cret"));
        }
    }
}

TEST_F(KestrelIni, EveryValueReadsBackAsWritten)
{
    // Control characters followed by hex digits are the hard values: in an escape such as \x1 a
    // following "a" could be read as part of the number. The literals are split for the same
    // reason, since "\x01abc" would be one escape to the C++ compiler.
    QStringList values = {
        QStringLiteral("\x01") + QStringLiteral("abc"),
        QString(QChar(0x1f)) + QStringLiteral("F00D"),
        QString(QChar(0)) + QStringLiteral("1"),
        QString(QChar(0x0b)) + QStringLiteral("9") + QString(QChar(0x0c)) + QStringLiteral("e"),
        QString(QChar(0x02)) + QString(QChar(0x03)) + QStringLiteral("a\tb\r\nc"),
        QString(QChar(0x07)) + QStringLiteral("x7") + QString(QChar(0x07)) + QStringLiteral("é中"),
        QStringLiteral(" both ends \\ \"quoted\" ; , "),
        QStringLiteral("\"starts with a quote"),
        QStringLiteral("plain=value+/"),
        QString(),
    };
    // Every control character, before every kind of character that may follow it.
    for (ushort c = 1; c < 0x20; ++c)
        for (const char* after : {"0", "9", "a", "f", "A", "F", "g", "\\", " "})
            values << QString(QChar(c)) + QString::fromLatin1(after);
    // There are 10 values from the list and 31 control characters with 9 followers each, so 289 in
    // all. They share one key, so each write also replaces the value before it.
    for (const QString& v : values) {
        QString err;
        ASSERT_TRUE(SetInstallSetting(QStringLiteral("Value"), v, &err)) << err.toStdString();
        // The default tells an absent key from an empty value, which has to come back as empty and
        // not as "<missing>".
        EXPECT_EQ(InstallSetting(QStringLiteral("Value"), QStringLiteral("<missing>")), v)
            << readAll(ini()).toStdString();
    }
}

TEST_F(KestrelIni, AWriteThatFailsSaysSo)
{
    // A program folder that is a plain file: nothing can be written under it.
    const QString blocker = dir_.filePath(QStringLiteral("file"));
    // A path below a plain file fails for any user, while a folder without write permission would
    // not stop a test run as root.
    writeAll(blocker, "x");
    ReportPath = blocker;
    QString err;
    EXPECT_FALSE(SetInstallSetting(QStringLiteral("SecretKey"), QStringLiteral("k"), &err));
    EXPECT_TRUE(err.startsWith(QStringLiteral("kestrel.ini (") + blocker + QStringLiteral("/kestrel.ini) cannot be written: ")))
        << err.toStdString();
    // The failed write must leave the file that was in the way as it was.
    EXPECT_EQ(readAll(blocker), QByteArray("x"));
}

TEST(NewFiles, WhatTheProgramWritesIsKeptToOwnerAndGroup)
{
    // The umask is process-wide, so the old value is kept here and put back before the checks,
    // whose ASSERT could end the test early.
    const mode_t before = umask(022); // as a desktop session usually sets it
    RestrictNewFiles();
    QTemporaryDir dir;
    const QString folder = QDir(dir.path()).filePath(QStringLiteral("reports"));
    // Folder and files are made after RestrictNewFiles(), because the tighter modes are expected
    // from that call; under 022 alone this folder would be 755.
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(AppendTextLine(QStringLiteral("0123456789,TAN"), folder, QStringLiteral("debit.txt")));
    const QString saved = ReportPath;
    ReportPath = folder;
    // Called for the workstation.key it leaves in ReportPath; the returned key is not needed.
    ReadWorkstationKey();
    ReportPath = saved;
    umask(before);
    struct Case {
        QString path;
        int mode;
    } cases[] = {{folder, 0750},
                 {QDir(folder).filePath(QStringLiteral("debit.txt")), 0640},
                 {QDir(folder).filePath(QStringLiteral("workstation.key")), 0640}};
    for (const Case& c : cases) {
        struct stat st {};
        ASSERT_EQ(stat(QFile::encodeName(c.path).constData(), &st), 0) << c.path.toStdString();
        EXPECT_EQ(int(st.st_mode & 0777), c.mode) << c.path.toStdString();
    }
}

TEST(ConnectionStrings, PasswordsAreMasked)
{
    struct Case { const char* text; const char* shown; };
    // In {a;b}}c} the braces protect the semicolon and }} stands for one brace, so the password is
    // a;b}c and the mask has to cover it whole; stopping at the first semicolon would show the
    // rest. Key case and the spaces around "=" are kept as typed. OLDPWD merely ends in PWD and is
    // left alone, as is a plain file path.
    const Case cases[] = {
        {"DRIVER={PostgreSQL Unicode};SERVER=db;UID=u;PWD=s3cret;", "DRIVER={PostgreSQL Unicode};SERVER=db;UID=u;PWD=***;"},
        {"DSN=Kestrel;pwd = s3cret", "DSN=Kestrel;pwd = ***"},
        {"PWD={a;b}}c};UID=u", "PWD=***;UID=u"},
        {"DSN=x;Password=s3cret;Database=d", "DSN=x;Password=***;Database=d"},
        {"DSN=x;UID=u", "DSN=x;UID=u"},
        {"/srv/kestrel/kestrel.db", "/srv/kestrel/kestrel.db"},
        {"DSN=x;OLDPWD=keep", "DSN=x;OLDPWD=keep"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MaskConnectionString(QString::fromLatin1(c.text)).toStdString(), c.shown) << c.text;
}

TEST(StartUpErrors, TheConnectionStringIsShownWithoutItsPassword)
{
    ResetProcessValues();
    QTemporaryDir dir;
    ReportPath = dir.path();
    // A driver that does not exist makes the open fail without any server, and the string still
    // carries a password that could slip into the message.
    DataSourceName = QStringLiteral("DRIVER={No Such Driver};SERVER=db;UID=kestrel;PWD=Sup3rSecret;");
    QString err;
    EXPECT_FALSE(StartDatabase({}, &err));
    // The whole message is searched, as the text after the first line could repeat the connection
    // string.
    EXPECT_FALSE(err.contains(QStringLiteral("Sup3rSecret"))) << err.toStdString();
    EXPECT_TRUE(err.startsWith(QStringLiteral("Cannot open the database DRIVER={No Such Driver};SERVER=db;UID=kestrel;PWD=***;\n")))
        << err.toStdString();
    CloseDatabases();
    ResetProcessValues();
}

// The stores, the day logs and the photo folders of a fresh program folder.
TEST(PrivateFiles, StoresLogsAndPhotosAreOwnerAndGroupOnly)
{
    // Set before anything is created, so that the modes below do not depend on the test runner.
    Umask022 umask;
    ResetProcessValues();
    QTemporaryDir dir;
    ReportPath = dir.path();
    PhotoRoot = DefaultPhotoRoot();
    // This code goes into the name of the audit store, KT-Logs.db, which is checked below.
    DatabaseCode = QStringLiteral("KT");
    // A plain path instead of a connection string makes the business store a file, whose mode can
    // then be checked.
    DataSourceName = dir.filePath(QStringLiteral("kestrel.db"));
    QString err;
    ASSERT_TRUE(StartDatabase({}, &err)) << err.toStdString();
    EXPECT_EQ(mode(dir.filePath(QStringLiteral("kestrel.db"))), "640");
    // The audit store, made when its first row is written.
    ASSERT_TRUE(OpenDeferredAuditStore());
    EXPECT_EQ(mode(dir.filePath(QStringLiteral("KT-Logs.db"))), "640");
    // The central store beside the business file, made when sign-in first opens it.
    OpenCentralStore();
    CloseCentralStore();
    EXPECT_EQ(mode(dir.filePath(QStringLiteral("AMLA.db"))), "640");
    ASSERT_TRUE(WriteDayLogLine(QStringLiteral("a line")));
    EXPECT_EQ(mode(dir.filePath(QStringLiteral("logs"))), "750");
    EXPECT_EQ(mode(DayLogPath(QDate::currentDate())), "640");
    ASSERT_TRUE(EnsurePhotoFolder(QStringLiteral("HQ")));
    EXPECT_EQ(mode(dir.filePath(QStringLiteral("Photo"))), "750");
    EXPECT_EQ(mode(dir.filePath(QStringLiteral("Photo/HQ"))), "750");
    // The stores are closed so that the next StartDatabase() is a real new start on files that are
    // already there.
    CloseDatabases();
    // A store and a log from an older version are restricted at the next start.
    QFile::setPermissions(DataSourceName, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                              | QFileDevice::ReadOther);
    // Both files are now 644, as others could read them; the start and the next log line have to
    // bring them back to 640.
    QFile::setPermissions(DayLogPath(QDate::currentDate()), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                                | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    ASSERT_TRUE(StartDatabase({}, &err)) << err.toStdString();
    EXPECT_EQ(mode(DataSourceName), "640");
    ASSERT_TRUE(WriteDayLogLine(QStringLiteral("another line")));
    EXPECT_EQ(mode(DayLogPath(QDate::currentDate())), "640");
    CloseDatabases();
    ResetProcessValues();
}

// Logins that kestrel.ini keeps: one still in Systemast is used and the day log says to move it.
class StoreLogins : public DbTest {};

// Each row gives what the two places hold, which one wins and whether the day log has to mention
// it. kestrel.ini wins when it has a value; Systemast is used, with a notice, only when the ini
// file has none.
TEST_F(StoreLogins, PasswordsComeFromKestrelIni)
{
    struct Case { const char* name; const char* inIni; const char* inSystemast; const char* used; bool logged; };
    const Case cases[] = {
        {"ftpPassword", "ini-ftp-pass", "", "ini-ftp-pass", false},
        {"ftpPassword", "ini-ftp-pass", "old-ftp-pass", "ini-ftp-pass", false},
        {"ftpPassword", "", "old-ftp-pass", "old-ftp-pass", true},
        {"SMSPassword", "ini-sms-pass", "old-sms-pass", "ini-sms-pass", false},
        {"SMSPassword", "", "old-sms-pass", "old-sms-pass", true},
        {"SMSPassword", "", "", "", false},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        // Ini file and day log are removed for each row, or a password or notice from the row
        // before would count for this one.
        QFile::remove(InstallIniPath());
        QFile::remove(DayLogPath(QDate::currentDate()));
        // An empty inIni means that the key is not in the file at all, while an empty inSystemast
        // is stored as an empty setting.
        if (*c.inIni) ASSERT_TRUE(SetInstallSetting(name, QString::fromLatin1(c.inIni)));
        WriteSetting(name, QString::fromLatin1(c.inSystemast));
        // Clears the passwords loaded for the row before, so a value that is not loaded now cannot
        // pass as loaded.
        Sys = SystemValues();
        QString err;
        ASSERT_TRUE(LoadSettings(&err)) << err.toStdString();
        const QString used = name == QLatin1String("ftpPassword") ? Sys.ftpPassword : Sys.SMSPassword;
        EXPECT_EQ(used, QString::fromLatin1(c.used)) << c.name << " " << c.inIni << "/" << c.inSystemast;
        // Loaded again in the same start: said once.
        ASSERT_TRUE(LoadSettings(&err));
        // A row without a notice may leave no log file, which counts as an empty log here.
        const QByteArray log = QFile::exists(DayLogPath(QDate::currentDate())) ? readAll(DayLogPath(QDate::currentDate())) : QByteArray();
        const QByteArray line = name.toLatin1() + " is read from Systemast: move it to kestrel.ini (" + name.toLatin1()
            + ") and empty it in Systemast";
        // The settings were loaded twice by now, so an exact count of 1 also shows that the second
        // load did not repeat the notice.
        EXPECT_EQ(log.count(line), c.logged ? 1 : 0) << log.constData();
        // The check is skipped for an empty password, because any text contains the empty string.
        if (*c.inSystemast) EXPECT_FALSE(log.contains(c.inSystemast)) << "the password is in the day log";
    }
}

TEST_F(StoreLogins, PhotoServerTlsSettings)
{
    // TLS is optional until the ini file asks for it. SetInstallSetting() writes the file, and the
    // check on Sys follows after LoadSettings() has read it, with "1" taken as true.
    EXPECT_FALSE(Sys.ftpRequireTLS);
    ASSERT_TRUE(SetInstallSetting(QStringLiteral("ftpRequireTLS"), QStringLiteral("1")));
    ASSERT_TRUE(SetInstallSetting(QStringLiteral("ftpCAFile"), QStringLiteral("/etc/kestrel/ftp-ca.pem")));
    ASSERT_TRUE(LoadSettings());
    EXPECT_TRUE(Sys.ftpRequireTLS);
    EXPECT_EQ(Sys.ftpCAFile, QStringLiteral("/etc/kestrel/ftp-ca.pem"));
}
