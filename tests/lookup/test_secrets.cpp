/*
 * Exercises the key that encrypts stored secrets. The key sits in each workstation's kestrel.ini,
 * while the database holds a check value that tells whether a workstation's key is the right one.
 * The tests move between two program folders by changing the global ReportPath, which decides the
 * kestrel.ini in use, while the database stays the same. They go from EncryptSecret and
 * DecryptSecret up through SaveCompany and LoadCompany to the company screen, so a refusal for a
 * wrong key is followed from its message to the unchanged row.
 */
#include "fixture.h"
#include "core/install.h"
#include "core/settings.h"
#include "lookup/company.h"
#include "lookup/secrets.h"
#include "lookup/ui/CompCodeFrm.h"
#include "support/responder.h"
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace {
// A well-formed key that differs from the database's own: 32 equal bytes in base64, which gives 44
// characters. Different fill characters give different keys.
QString otherKey(char fill) { return QString::fromLatin1(QByteArray(32, fill).toBase64()); }

QByteArray fileText(const QString& path)
{
    // A file that cannot be opened yields a marker instead of empty text, so a failed comparison
    // shows which of the two happened.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
}

// Two workstations of one database: each has its own program folder and kestrel.ini.
class SecretKeyTest : public LookupDbTest {
protected:
    void SetUp() override
    {
        LookupDbTest::SetUp();
        // Taken after the base SetUp, so that atFirst() returns to the folder the fixture itself
        // works with.
        first_ = ReportPath;
    }
    void atFirst() { ReportPath = first_; }
    // Only the folder changes here. The second one starts without a kestrel.ini, so a test that
    // needs a key there must set it after this call.
    void atSecond() { ReportPath = second_.path(); }
    QString check() { return ReadSetting(kSecretKeyCheckSetting); }
    QString first_;
    QTemporaryDir second_;
};

// Starts from a kestrel.ini that has other content and a database without a check value. The first
// EncryptSecret must fill in both, and the second must find them and change neither.
TEST_F(SecretKeyTest, TheFirstSecretMakesTheDatabaseKeyOnce)
{
    QFile ini(InstallIniPath());
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("; this workstation\n[Kestrel]\nMaintenanceUserID=MGR\n");
    // Closing writes the buffered text to disk, so that EncryptSecret finds these lines when it
    // opens the file by itself.
    ini.close();
    ASSERT_TRUE(check().isEmpty());
    const auto stored = EncryptSecret(QStringLiteral("pin-1"));
    ASSERT_TRUE(stored);
    const QString key = InstallSetting(kSecretKeySetting);
    EXPECT_FALSE(key.isEmpty());
    EXPECT_FALSE(check().isEmpty());
    EXPECT_FALSE(check().contains(key)); // the database holds a check value, never the key
    const QByteArray text = fileText(InstallIniPath());
    // The new line must go below the existing ones, with the comment and the other setting kept
    // byte for byte. A rewrite that dropped the comment would fail here.
    EXPECT_TRUE(text.startsWith("; this workstation\n[Kestrel]\nMaintenanceUserID=MGR\nSecretKey=")) << text.constData();
    // Later secrets use the same key; nothing else is written.
    const QString checkBefore = check();
    ASSERT_TRUE(EncryptSecret(QStringLiteral("pin-2")));
    EXPECT_EQ(InstallSetting(kSecretKeySetting), key);
    EXPECT_EQ(check(), checkBefore);
    EXPECT_EQ(DecryptSecret(*stored).value_or(QString()), QStringLiteral("pin-1"));
}

// Each case gives the second workstation a different wrong state of its setting and expects a
// different opening sentence, but the same advice and the path of the file to correct.
TEST_F(SecretKeyTest, AWorkstationWithoutTheDatabaseKeyRefusesAndSaysWhatToCopy)
{
    const auto stored = EncryptSecret(QStringLiteral("pin-1"));
    ASSERT_TRUE(stored);
    const QString key = InstallSetting(kSecretKeySetting);
    const QString databaseCheck = check();

    struct Case { const char* label; QString iniKey; const char* says; };
    const Case cases[] = {
        {"no key", QString(), "This workstation has no key for the secrets of this database."},
        {"another key", otherKey('k'), "The SecretKey setting of kestrel.ini is not the key of this database."},
        {"not a key", QStringLiteral("not base64!"), "The SecretKey setting of kestrel.ini is not a valid key."},
    };
    atSecond();
    for (const Case& c : cases) {
        // Each case starts without the file, so the key set by the previous one cannot decide the
        // result. A null iniKey leaves it absent.
        QFile::remove(InstallIniPath());
        if (!c.iniKey.isNull()) ASSERT_TRUE(SetInstallSetting(kSecretKeySetting, c.iniKey));
        QString err;
        EXPECT_FALSE(EncryptSecret(QStringLiteral("pin-2"), &err)) << c.label;
        EXPECT_TRUE(err.startsWith(QString::fromLatin1(c.says))) << c.label << ": " << err.toStdString();
        EXPECT_TRUE(err.contains(QStringLiteral("Copy the SecretKey line of kestrel.ini"))) << err.toStdString();
        EXPECT_TRUE(err.contains(InstallIniPath())) << err.toStdString();
        // Nothing was made: the database keeps its key, this workstation its setting.
        EXPECT_EQ(check(), databaseCheck) << c.label;
        // For the case without a key this compares with a null QString, which equals an empty one,
        // so it proves that no key was written.
        EXPECT_EQ(InstallSetting(kSecretKeySetting), c.iniKey) << c.label;
        // The first workstation's secret cannot be read here, and the message says why.
        err.clear();
        EXPECT_FALSE(DecryptSecret(*stored, &err)) << c.label;
        EXPECT_TRUE(err.contains(QStringLiteral("Copy the SecretKey line"))) << err.toStdString();
    }
    // Once the line is copied, both workstations share the secrets.
    ASSERT_TRUE(SetInstallSetting(kSecretKeySetting, key));
    EXPECT_EQ(DecryptSecret(*stored).value_or(QString()), QStringLiteral("pin-1"));
    const auto second = EncryptSecret(QStringLiteral("pin-2"));
    ASSERT_TRUE(second);
    atFirst();
    EXPECT_EQ(DecryptSecret(*second).value_or(QString()), QStringLiteral("pin-2"));
}

// A key must reach kestrel.ini before its check value reaches the database. In the other order a
// failed write would leave a check value that no workstation can match, and the attempt from the
// first folder at the end would be refused.
TEST_F(SecretKeyTest, AKeyKestrelIniCannotTakeIsNotMade)
{
    // The program folder is a plain file: kestrel.ini cannot be written there.
    const QString blocker = second_.filePath(QStringLiteral("not-a-folder"));
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    ReportPath = blocker;
    QString err;
    EXPECT_FALSE(EncryptSecret(QStringLiteral("pin-1"), &err));
    EXPECT_TRUE(err.startsWith(QStringLiteral("No key for the secrets of this database was made: kestrel.ini"))) << err.toStdString();
    EXPECT_TRUE(check().isEmpty()); // the database does not know a key that nobody has
    // A workstation that can keep its key makes it.
    atFirst();
    ASSERT_TRUE(EncryptSecret(QStringLiteral("pin-1"), &err)) << err.toStdString();
    EXPECT_FALSE(check().isEmpty());
}

// With no check value in the database, a key already in kestrel.ini is adopted, not replaced. The
// first workstation to encrypt therefore settles the key, and 'b' comes too late after 'a'.
TEST_F(SecretKeyTest, AnInstallationsKeyFromBeforeBecomesTheDatabaseKey)
{
    // Secrets encrypted before the database kept a check value stay readable.
    ASSERT_TRUE(SetInstallSetting(kSecretKeySetting, otherKey('a')));
    ASSERT_TRUE(check().isEmpty());
    const auto stored = EncryptSecret(QStringLiteral("old"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(InstallSetting(kSecretKeySetting), otherKey('a'));
    EXPECT_FALSE(check().isEmpty());
    // A second workstation with its own key from before is refused now.
    atSecond();
    ASSERT_TRUE(SetInstallSetting(kSecretKeySetting, otherKey('b')));
    EXPECT_FALSE(EncryptSecret(QStringLiteral("new")));
}

// Text typed by a user is plain text whatever it looks like. If saving skipped values that begin
// like encrypted ones, the first three cases would be stored as typed and would later fail to
// decrypt or come back as something else.
TEST_F(SecretKeyTest, EveryTypedCompanySecretIsEncrypted)
{
    signIn(4, QStringLiteral("HQ"));
    const auto looksEncrypted = EncryptSecret(QStringLiteral("x"));
    ASSERT_TRUE(looksEncrypted);
    const QString cases[] = {QStringLiteral("enc1:"), QStringLiteral("enc1:abc"), *looksEncrypted, QStringLiteral("plain")};
    int n = 0;
    for (const QString& typed : cases) {
        const QString code = QStringLiteral("S%1").arg(++n);
        CompanyRecord r;
        r.CompCode = code;
        r.AreaCode = QStringLiteral("SMS");
        r.ClientSecret = typed;
        r.MyTaxClientSecret = typed;
        ASSERT_TRUE(SaveCompany(r, false).ok) << typed.toStdString();
        // Reads the columns directly, because LoadCompany decrypts them and would hide a value
        // stored as typed.
        const Recordset rs = OpenQuery(QStringLiteral("SELECT ClientSecret, MyTaxClientSecret FROM CompMast WHERE CompCode = ?"), {code});
        for (int col = 0; col < 2; ++col) {
            const QString stored = rs.text(0, col);
            EXPECT_NE(stored, typed) << "stored as typed: " << typed.toStdString();
            // One decryption must give back exactly what was typed, even when that is itself an
            // encrypted text.
            EXPECT_EQ(DecryptSecret(stored).value_or(QString()), typed);
        }
        const CompanyLoad l = LoadCompany(code, false);
        EXPECT_EQ(l.record.ClientSecret, typed);
        EXPECT_EQ(l.record.MyTaxClientSecret, typed);
    }
}

// LoadCompany puts a stored text it cannot decrypt into ClientSecretUnreadable, and SaveCompany
// writes that back while ClientSecret is empty. Without this, saving any other change from such a
// workstation would wipe the secret.
TEST_F(SecretKeyTest, ASecretThisWorkstationCannotReadIsShownEmptyAndKept)
{
    signIn(4, QStringLiteral("HQ"));
    CompanyRecord r;
    r.CompCode = QStringLiteral("KEEP");
    r.AreaCode = QStringLiteral("SMS");
    r.ClientSecret = QStringLiteral("client-secret");
    ASSERT_TRUE(SaveCompany(r, false).ok);
    const QString stored = QueryValue(QStringLiteral("SELECT ClientSecret FROM CompMast WHERE CompCode = 'KEEP'"));
    // Read while the first folder is still active, since the second one is about to get a
    // different key.
    const QString key = InstallSetting(kSecretKeySetting);
    atSecond();
    ASSERT_TRUE(SetInstallSetting(kSecretKeySetting, otherKey('z')));
    CompanyLoad l = LoadCompany(QStringLiteral("KEEP"), false);
    EXPECT_TRUE(l.record.ClientSecret.isEmpty()); // never its stored form
    EXPECT_EQ(l.record.ClientSecretUnreadable, stored);
    // Saved untouched: written back as it was.
    ASSERT_TRUE(SaveCompany(l.record, false).ok);
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT ClientSecret FROM CompMast WHERE CompCode = 'KEEP'")), stored);
    // A new secret typed here is refused with the setting to copy; the stored one stays.
    l.record.ClientSecret = QStringLiteral("new-secret");
    const CompanyOutcome o = SaveCompany(l.record, false);
    EXPECT_FALSE(o.ok);
    EXPECT_TRUE(o.message.contains(QStringLiteral("SecretKey"))) << o.message.toStdString();
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT ClientSecret FROM CompMast WHERE CompCode = 'KEEP'")), stored);
    // With the database's key the new secret replaces it.
    ASSERT_TRUE(SetInstallSetting(kSecretKeySetting, key));
    // The record still carries the unreadable text next to the new secret, so this also shows that
    // a typed value wins over the kept one.
    ASSERT_TRUE(SaveCompany(l.record, false).ok);
    l = LoadCompany(QStringLiteral("KEEP"), false);
    EXPECT_EQ(l.record.ClientSecret, QStringLiteral("new-secret"));
    EXPECT_TRUE(l.record.ClientSecretUnreadable.isEmpty());
}

TEST_F(SecretKeyTest, TheCompanyScreenKeepsASecretItCannotRead)
{
    signIn(4, QStringLiteral("HQ"));
    CompanyRecord r;
    r.CompCode = QStringLiteral("KEEP");
    r.AreaCode = QStringLiteral("SMS");
    r.ClientSecret = QStringLiteral("client-secret");
    ASSERT_TRUE(SaveCompany(r, Sys.AMLA).ok);
    const QString stored = QueryValue(QStringLiteral("SELECT ClientSecret FROM CompMast WHERE CompCode = 'KEEP'"));
    atSecond();
    ASSERT_TRUE(SetInstallSetting(kSecretKeySetting, otherKey('z')));
    // Set after the move to the second folder, because the setting goes into the kestrel.ini of
    // the current workstation. It must equal the input given before unlockCredentials() below.
    SetInstallSetting(QStringLiteral("CredentialAccessCode"), QStringLiteral("7654321"));
    signIn(3, QStringLiteral("KEEP")); // the screen loads the login company
    ActionTitle = QStringLiteral("Company Code Setup");
    ScriptedResponder responder;
    CompCodeFrm f;
    auto* secret = f.findChild<QLineEdit*>(QStringLiteral("ClientSecret"));
    ASSERT_TRUE(secret);
    EXPECT_EQ(f.findChild<QLineEdit*>(QStringLiteral("CompCode"))->text(), QStringLiteral("KEEP"));
    EXPECT_TRUE(secret->text().isEmpty()); // never the stored form
    // The answer is queued before the click, because click() runs the whole save before it
    // returns.
    responder.answer(MsgResYes);
    f.findChild<QPushButton*>(QStringLiteral("SaveCmd"))->click();
    EXPECT_EQ(responder.lastText(), QStringLiteral("Company Code Save"));
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT ClientSecret FROM CompMast WHERE CompCode = 'KEEP'")), stored);
    // A new secret typed here is refused with the setting to copy.
    responder.input(QStringLiteral("7654321"));
    f.unlockCredentials();
    // The typed text begins like a stored one, yet it must still be encrypted, which this
    // workstation's key does not allow.
    secret->setText(QStringLiteral("enc1:typed"));
    responder.answer(MsgResYes);
    f.findChild<QPushButton*>(QStringLiteral("SaveCmd"))->click();
    EXPECT_TRUE(responder.lastText().contains(QStringLiteral("Copy the SecretKey line of kestrel.ini"))) << responder.lastText().toStdString();
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT ClientSecret FROM CompMast WHERE CompCode = 'KEEP'")), stored);
}
