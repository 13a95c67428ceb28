/*
 * Exercises company access, text and file helpers, program launching, report lists, the document
 * picture and a few database rules through their public functions. The tests steer that code with
 * process-wide values such as CurrentUserLevel, UserCompanyList, ReportPath and Sys, so a value
 * must be set before the call that reads it. Tests on Services need no database and call
 * ResetProcessValues on both sides. Tests on ServicesDb insert the rows they need and set the user
 * through signIn. Where a prompt is expected, a ScriptedResponder created before the call records
 * it.
 */
#include "core/access.h"
#include "core/datecheck.h"
#include "core/language.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/lists.h"
#include "core/outside.h"
#include "core/reportlist.h"
#include "core/settings.h"
#include "core/sqltext.h"
#include "core/ui/workstation.h"
#include "support/responder.h"
#include "support/testdb.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

namespace {
// Sets the three values that the company rules read; nothing is looked up. The list is one text of
// quoted codes separated by commas, and an empty list has its own meaning below level 4.
void signIn(int level, const QString& comp, const QString& list)
{
    CurrentUserLevel = level;
    CurrentCompCode = comp;
    UserCompanyList = list;
}

void writeFile(const QString& path, const QByteArray& data)
{
    // QFile::open does not create folders, so the parent path has to exist first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // Without the Text flag the bytes are written as given, so a "\r\n" in the data reaches the
    // reader unchanged. The file is flushed and closed when f goes out of scope, before the code
    // under test reads it.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}
}

class Services : public ::testing::Test {
protected:
    // Resetting on both sides keeps a value such as Sys.CapLock from leaking into the next test,
    // and keeps this test from depending on what ran before it.
    void SetUp() override { ResetProcessValues(); }
    void TearDown() override { ResetProcessValues(); }
};

TEST_F(Services, CompanyInUserListMatchesWholeCodesWithoutCase)
{
    struct Case { const char* list; const char* code; bool in; };
    // "K" and "KLX" would pass a plain substring or prefix match, so they hold the rule that a
    // whole code must match. An empty code is never in a list, either quote character may enclose
    // the items, and spaces around items are ignored.
    const Case cases[] = {
        {"\"KL\",\"PJ\"", "kl", true},  {"\"KL\",\"PJ\"", "PJ", true},   {"\"KL\",\"PJ\"", "K", false},
        {"\"KL\",\"PJ\"", "KLX", false}, {"'KL','PJ'", "pj", true},      {"", "KL", false},
        {"\"KL\"", "", false},           {" \"KL\" , \"PJ\" ", "PJ", true},
    };
    for (const auto& c : cases) {
        UserCompanyList = QString::fromUtf8(c.list);
        // The loop goes on after a failed row, so the list and code are printed to tell which row
        // it was.
        EXPECT_EQ(CompanyInUserList(QString::fromUtf8(c.code)), c.in) << c.list << " / " << c.code;
    }
}

TEST_F(Services, CompanyScopingRule)
{
    // Level 4 and above: every company, no condition.
    signIn(4, QStringLiteral("KL"), QString());
    // ZZ is neither the login company nor in the list, so only the level can let it through.
    EXPECT_TRUE(UserSeesCompany(QStringLiteral("ZZ")));
    EXPECT_TRUE(UserSeesCompanyCondition(QStringLiteral("CompCode")).isEmpty());
    // Below 4 with a list: the list only (the login company too only when listed).
    signIn(3, QStringLiteral("KL"), QStringLiteral("\"PJ\",\"JB\""));
    EXPECT_TRUE(UserSeesCompany(QStringLiteral("pj")));
    EXPECT_FALSE(UserSeesCompany(QStringLiteral("KL")));
    // A table alias in front of the column is accepted. There is one placeholder for each listed
    // code, and the binds keep the order of the list: PJ, then JB.
    SqlCondition c = UserSeesCompanyCondition(QStringLiteral("l.CompCode"));
    EXPECT_EQ(c.sql, QStringLiteral("l.CompCode IN (?,?)"));
    EXPECT_EQ(c.binds, (QVariantList{QStringLiteral("PJ"), QStringLiteral("JB")}));
    // Below 4 with an empty list: the login company only.
    signIn(1, QStringLiteral("KL"), QString());
    EXPECT_TRUE(UserSeesCompany(QStringLiteral("KL")));
    EXPECT_FALSE(UserSeesCompany(QStringLiteral("PJ")));
    c = UserSeesCompanyCondition(QStringLiteral("CompCode"));
    EXPECT_EQ(c.sql, QStringLiteral("CompCode = ?"));
    EXPECT_EQ(c.binds, QVariantList{QStringLiteral("KL")});
    // A column that is not a name is refused.
    EXPECT_THROW(UserSeesCompanyCondition(QStringLiteral("CompCode) OR (1=1")), SqlValueError);
    // A code with a quote in the list stays one bound value.
    signIn(2, QStringLiteral("KL"), QStringLiteral("'O''B'"));
    // Inside a quoted item a doubled quote stands for one quote, so 'O''B' is read as the single
    // code O'B.
    c = UserSeesCompanyCondition(QStringLiteral("CompCode"));
    EXPECT_EQ(c.binds, QVariantList{QStringLiteral("O'B")});
}

TEST_F(Services, CapLockAndAppendTextLine)
{
    EXPECT_EQ(ApplyCapLock(QStringLiteral("Jalan Ampang")), QStringLiteral("Jalan Ampang"));
    Sys.CapLock = true;
    EXPECT_EQ(ApplyCapLock(QStringLiteral("Jalan Ampang")), QStringLiteral("JALAN AMPANG"));

    QTemporaryDir dir;
    // The first call creates the file and the second adds to it, each line ending in "\r\n".
    ASSERT_TRUE(AppendTextLine(QStringLiteral("one"), dir.path(), QStringLiteral("out.txt")));
    ASSERT_TRUE(AppendTextLine(QStringLiteral("two"), dir.path(), QStringLiteral("out.txt")));
    QFile f(dir.filePath(QStringLiteral("out.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("one\r\ntwo\r\n"));
    QString err;
    // A missing folder is not created; the call fails and puts the reason in err.
    EXPECT_FALSE(AppendTextLine(QStringLiteral("x"), dir.filePath(QStringLiteral("missing/folder")), QStringLiteral("a.txt"), &err));
    EXPECT_FALSE(err.isEmpty());
}

TEST_F(Services, PcDateFormatCheckPasses)
{
    // Starts with some text, so that the empty result shows that a passing check clears the
    // message.
    QString msg = QStringLiteral("x");
    EXPECT_TRUE(CheckPcDateFormat(&msg));
    EXPECT_TRUE(msg.isEmpty());
}

TEST_F(Services, MacAddressForm)
{
    // Six raw bytes and a text with dashes both end in the same form: upper-case pairs joined by
    // colons.
    EXPECT_EQ(FormatMacAddress(QByteArray::fromHex("001a2b3c4d5e")), QStringLiteral("00:1A:2B:3C:4D:5E"));
    EXPECT_EQ(FormatMacAddress(QStringLiteral("00-1a-2b-3c-4d-5e")), QStringLiteral("00:1A:2B:3C:4D:5E"));
    // An address that is all zeros or has fewer than six parts gives an empty string, which is how
    // a caller sees that there is no usable address.
    EXPECT_EQ(FormatMacAddress(QStringLiteral("00:00:00:00:00:00")), QString());
    EXPECT_EQ(FormatMacAddress(QStringLiteral("00:1A:2B:3C:4D")), QString());
    EXPECT_EQ(FormatMacAddress(QByteArray::fromHex("0102030405060708")), QString()); // not six bytes
    const QString key = ReadWorkstationKey();
    // The machine running the test may yield no key, so the form is checked only when there is
    // one. Six pairs and five colons make 17 characters, and formatting a finished key again must
    // not change it.
    if (!key.isEmpty()) {
        EXPECT_EQ(key.size(), 17);
        EXPECT_EQ(FormatMacAddress(key), key);
    }
}

TEST_F(Services, RunAndWaitWaitsAndReportsAProgramThatDidNotStart)
{
    QTemporaryDir dir;
    // The space in the name checks that quoting holds through both RunAndWait and the shell it
    // starts.
    const QString marker = dir.filePath(QStringLiteral("done marker"));
    // The program has ended (and written its file) when RunAndWait returns.
    EXPECT_TRUE(RunAndWait(QStringLiteral("sh -c \"sleep 0.3; echo x > '%1'\"").arg(marker)));
    // The program sleeps before it writes, so a call that returned early would find no file here.
    EXPECT_TRUE(QFile::exists(marker));
    // Quoted items stay whole and no shell reads the text.
    const QString odd = dir.filePath(QStringLiteral("a;b"));
    EXPECT_TRUE(RunAndWait(QStringLiteral("touch \"%1\"").arg(odd)));
    EXPECT_TRUE(QFile::exists(odd));
    QString err;
    // The temporary folder holds no such program, so the start itself fails: false, with the
    // reason in err.
    EXPECT_FALSE(RunAndWait(QStringLiteral("\"%1\" Read").arg(dir.filePath(QStringLiteral("MyKadReader.exe"))), &err));
    EXPECT_FALSE(err.isEmpty());
    EXPECT_FALSE(RunAndWait(QString()));
}

TEST_F(Services, ReadReportList)
{
    QTemporaryDir dir;
    ReportPath = dir.path();
    // The rows cover quoted items, bare items with a space after the comma, a blank line, and a
    // comma inside quotes.
    writeFile(dir.filePath(QStringLiteral("ReportList/loan.ini")),
              "\"Agreement\",\"Agree1.rpt\",\"{LoanMast.LoanID}\"\r\n"
              "Schedule, Sch.rpt, {LoanMast.LoanID}\r\n"
              "\r\n"
              "\"Cover, with comma\",\"Cover.rpt\",\"\"\r\n");
    const auto list = ReadReportList(QStringLiteral("loan.ini"));
    // The table has a fixed size however few records the file holds; here three are filled and the
    // others stay blank.
    ASSERT_EQ(list.size(), kReportListRecords);
    EXPECT_EQ(list[0].title, QStringLiteral("Agreement"));
    EXPECT_EQ(list[0].reportFile, QStringLiteral("Agree1.rpt"));
    EXPECT_EQ(list[0].selectionField, QStringLiteral("{LoanMast.LoanID}"));
    EXPECT_EQ(list[1].title, QStringLiteral("Schedule"));
    EXPECT_EQ(list[1].reportFile, QStringLiteral("Sch.rpt"));
    // The blank line takes up no record, so the third entry lands at index 2, and the quoted comma
    // stays part of the title.
    EXPECT_EQ(list[2].title, QStringLiteral("Cover, with comma"));
    EXPECT_EQ(list[2].selectionField, QString());
    EXPECT_TRUE(list[3].title.isEmpty());

    // Failures give an empty table.
    writeFile(dir.filePath(QStringLiteral("ReportList/short.ini")), "\"A\",\"a.rpt\",\"x\"\r\n\"B\",\"b.rpt\"\r\n");
    // The second record has two items instead of three. One bad record empties the whole result,
    // even though the first is good.
    EXPECT_TRUE(ReadReportList(QStringLiteral("short.ini")).isEmpty());
    QByteArray many;
    // Each record is 11 bytes long with its line end. 52 records are one too many for the table;
    // cutting the last 11 bytes below leaves 51, which fit.
    for (int i = 0; i < 52; ++i) many += "T,r.rpt,f\r\n";
    writeFile(dir.filePath(QStringLiteral("ReportList/many.ini")), many);
    EXPECT_TRUE(ReadReportList(QStringLiteral("many.ini")).isEmpty());
    writeFile(dir.filePath(QStringLiteral("ReportList/full.ini")), many.left(many.size() - 11));
    EXPECT_EQ(ReadReportList(QStringLiteral("full.ini")).size(), kReportListRecords);
    EXPECT_TRUE(ReadReportList(QStringLiteral("missing.ini")).isEmpty());
    writeFile(dir.filePath(QStringLiteral("secret.ini")), "a,b,c\r\n");
    // The file exists and its row is well formed, so the empty result comes from the name, which
    // leads out of the ReportList folder.
    EXPECT_TRUE(ReadReportList(QStringLiteral("../secret.ini")).isEmpty());
}

TEST_F(Services, CopyDocumentPicture)
{
    QTemporaryDir dir;
    ReportPath = dir.path();
    ActionTitle = QStringLiteral("Print Documents");
    // Short texts serve as pictures because the copy is compared byte by byte and not decoded. The
    // default picture lies directly under ReportPath. The Image folder does not exist yet, so the
    // first copy has to create it.
    writeFile(dir.filePath(QStringLiteral("b1.bmp")), "default");
    writeFile(dir.filePath(QStringLiteral("Photo/KL/C1.jpg")), "customer");
    ScriptedResponder r;
    EXPECT_TRUE(CopyDefaultDocumentPicture());
    QFile out(dir.filePath(QStringLiteral("Image/b1.bmp")));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_EQ(out.readAll(), QByteArray("default"));
    // The same QFile is opened again after each copy, and an open one cannot be reopened.
    out.close();
    ASSERT_EQ(r.prompts().size(), 1);
    EXPECT_EQ(r.lastText(), QStringLiteral("Press OK when ready"));
    EXPECT_EQ(r.lastTitle(), QStringLiteral("Print Documents"));
    EXPECT_EQ(r.prompts().last().style, int(MsgInformation));

    // A second copy replaces the picture; the Chinese text when the language is set.
    SetLanguage(true);
    // The target keeps the name b1.bmp although the source is a .jpg.
    EXPECT_TRUE(CopyDocumentPicture(dir.filePath(QStringLiteral("Photo/KL/C1.jpg"))));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_EQ(out.readAll(), QByteArray("customer"));
    out.close();
    EXPECT_EQ(r.lastText(), QStringLiteral("Sila Tekan OK"));
    // A missing source: the previous customer's photo does not stay; the default picture
    // takes its place, and the prompt still comes.
    EXPECT_FALSE(CopyDocumentPicture(dir.filePath(QStringLiteral("nothere.jpg"))));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_EQ(out.readAll(), QByteArray("default"));
    out.close();
    // One prompt for each copy so far: the default, the customer's photo and the failed one.
    EXPECT_EQ(r.prompts().size(), 3);
    // Without a default picture either, no picture is left at all.
    ASSERT_TRUE(CopyDocumentPicture(dir.filePath(QStringLiteral("Photo/KL/C1.jpg"))));
    QFile::remove(dir.filePath(QStringLiteral("b1.bmp")));
    EXPECT_FALSE(CopyDocumentPicture(dir.filePath(QStringLiteral("nothere.jpg"))));
    // The customer's photo was copied again just before, so its absence shows that the failed copy
    // removed it.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("Image/b1.bmp"))));
    EXPECT_EQ(r.prompts().size(), 5);
}

// ---- database rules ----

class ServicesDb : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
    }
    // The description is built from the code, so a result shows which column it was read from.
    void addCompanies(const QStringList& codes)
    {
        for (const auto& c : codes)
            Exec(QStringLiteral("INSERT INTO CompMast (CompCode, CompDesc) VALUES (?, ?)"), {c, c + QStringLiteral(" branch")});
    }
};

TEST_F(ServicesDb, ListEntriesFollowTheirKind)
{
    addCompanies({QStringLiteral("PJ"), QStringLiteral("KL"), QStringLiteral("JB")});
    signIn(1, QStringLiteral("KL"), QStringLiteral("\"PJ\",\"JB\""));
    // The plain kind ignores the user, so KL appears although it is not in the list. The flag puts
    // a blank entry first, and the codes come sorted, not in the order of insertion.
    EXPECT_EQ(ListEntries(QStringLiteral("CompMast"), QStringLiteral("CompCode"), true),
              (QStringList{QString(), QStringLiteral("JB"), QStringLiteral("KL"), QStringLiteral("PJ")}));
    // KL is left out even though it is the login company: a list that is not empty decides alone.
    EXPECT_EQ(ListEntries(QStringLiteral("CompMast"), QStringLiteral("CompCode"), false, ListFill::ForUser),
              (QStringList{QStringLiteral("JB"), QStringLiteral("PJ")}));
    EXPECT_EQ(ListEntries(QStringLiteral("CompMast"), QStringLiteral("CompCode"), false, ListFill::WithAll),
              (QStringList{QStringLiteral("ALL"), QStringLiteral("JB"), QStringLiteral("KL"), QStringLiteral("PJ")}));
    // The allowed list matches codes as CompanyInUserList does, without regard to case.
    signIn(1, QStringLiteral("KL"), QStringLiteral("\"pj\""));
    // The filter still works on the company code when another column is the one listed.
    EXPECT_EQ(ListEntries(QStringLiteral("CompMast"), QStringLiteral("CompDesc"), false, ListFill::ForUser),
              (QStringList{QStringLiteral("PJ branch")}));
    signIn(1, QStringLiteral("KL"), QString());
    EXPECT_EQ(ListEntries(QStringLiteral("CompMast"), QStringLiteral("CompCode"), true, ListFill::ForUser),
              (QStringList{QString(), QStringLiteral("KL")}));
    signIn(4, QStringLiteral("KL"), QString());
    EXPECT_EQ(ListEntries(QStringLiteral("CompMast"), QStringLiteral("CompCode"), false, ListFill::ForUser).size(), 3);
    // Another table is not scoped; "ALL" only for CompMast.
    EXPECT_EQ(ListEntries(QStringLiteral("Systemast"), QStringLiteral("Param"), false, ListFill::WithAll).value(0) == QLatin1String("ALL"),
              false);
    // Names are checked before they reach SQL.
    EXPECT_THROW(ListEntries(QStringLiteral("CompMast; DROP TABLE CompMast"), QStringLiteral("CompCode"), false), SqlValueError);
    EXPECT_THROW(ListEntries(QStringLiteral("CompMast"), QStringLiteral("1"), false), SqlValueError);
    // A well-formed name passes the name check, so the database reports the missing table, with a
    // different exception.
    EXPECT_THROW(ListEntries(QStringLiteral("NoSuchTable"), QStringLiteral("x"), false), DbError);
}

TEST_F(ServicesDb, FillArrayListKeepsTheRowCountAndSkipsHiddenCompanies)
{
    addCompanies({QStringLiteral("PJ"), QStringLiteral("KL"), QStringLiteral("JB")});
    signIn(2, QStringLiteral("KL"), QStringLiteral("\"PJ\""));
    QVector<QStringList> table;
    int rows = 1;
    // The user sees only PJ, yet rows grows from 1 to 3, the count of all companies, and the entry
    // is padded with blanks to that width.
    ASSERT_TRUE(FillArrayList(table, QStringLiteral("CompMast"), QStringLiteral("CompCode"), 0, rows));
    EXPECT_EQ(rows, 3);
    ASSERT_EQ(table.size(), 1);
    EXPECT_EQ(table[0], (QStringList{QStringLiteral("PJ"), QString(), QString()}));
    // Level 4 sees every company; another category; a bigger count is kept.
    signIn(4, QStringLiteral("KL"), QString());
    rows = 5;
    // Index 2 makes the table grow to three entries. Five rows were asked for and only three
    // exist, so the count stays 5 and two blanks are added.
    ASSERT_TRUE(FillArrayList(table, QStringLiteral("CompMast"), QStringLiteral("CompCode"), 2, rows));
    EXPECT_EQ(rows, 5);
    ASSERT_EQ(table.size(), 3);
    EXPECT_EQ(table[2], (QStringList{QStringLiteral("JB"), QStringLiteral("KL"), QStringLiteral("PJ"), QString(), QString()}));
    // An empty table changes nothing.
    Exec(QStringLiteral("DELETE FROM CompMast"));
    const auto before = table;
    EXPECT_FALSE(FillArrayList(table, QStringLiteral("CompMast"), QStringLiteral("CompCode"), 0, rows));
    EXPECT_EQ(table, before);
}

TEST_F(ServicesDb, CheckAccountLinks)
{
    Exec(QStringLiteral("INSERT INTO LinkAccMast (SeqNo, LinkID, LinkAccCode) VALUES (1, 'ARINV', '500-000')"));
    Exec(QStringLiteral("INSERT INTO LinkAccMast (SeqNo, LinkID, LinkAccCode) VALUES (2, 'ARCN', '')"));
    EXPECT_TRUE(CheckAccountLinks(QStringLiteral("'ARINV','APINV'"))); // a missing row passes
    // ARCN has a row with a blank code. One such row fails the whole check, although ARINV is in
    // order.
    EXPECT_FALSE(CheckAccountLinks(QStringLiteral("'ARINV','ARCN'")));
    EXPECT_FALSE(CheckAccountLinks(QStringList{QStringLiteral("ARCN")}));
    // The text is read as IDs, never run as SQL.
    EXPECT_TRUE(CheckAccountLinks(QStringLiteral("'x') OR (1=1")));
    Exec(QStringLiteral("DROP TABLE LinkAccMast"));
    // A database failure is thrown and is not mistaken for a missing row, which would pass.
    EXPECT_THROW(CheckAccountLinks(QStringLiteral("'ARINV'")), DbError);
}

TEST_F(ServicesDb, IsUnsecuredLoan)
{
    Exec(QStringLiteral("INSERT INTO LoanMast (LoanID, CustID, LoanType) VALUES ('L1', 'C1', 'Secured')"));
    Exec(QStringLiteral("INSERT INTO LoanMast (LoanID, CustID, LoanType) VALUES ('L2', 'C1', 'Unsecured')"));
    EXPECT_FALSE(IsUnsecuredLoan(QStringLiteral("L1")));
    EXPECT_TRUE(IsUnsecuredLoan(QStringLiteral("L2")));
    // An unknown loan also counts as unsecured, so true does not prove that the loan exists.
    EXPECT_TRUE(IsUnsecuredLoan(QStringLiteral("NONE")));
}
