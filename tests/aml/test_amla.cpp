/*
 * Covers the AML/CFT checks around loans and payments. LoadCompanyAMLA copies a company's switches
 * and limits from CompMast into global variables, and ScreenAMLAMast relies on those globals to
 * decide whether to look a number up in the central list. The central store is opened from the
 * CentralDataSource setting for each use and closed again, so the tests keep it closed and steer
 * the lookup through that setting. Further tests cover the reason lists, the statement fetched for
 * the IDEAL upload and the collapsing of spaces.
 */
#include "aml/amla.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/install.h"
#include "core/settings.h"
#include "core/sqltext.h"
#include "shell/menus.h"
#include "support/responder.h"
#include "support/testdb.h"
#include "users/rights.h"
#include "users/signin.h"
#include <functional>

namespace {
// The warning text separates its lines with carriage return and line feed, and the tests compare
// it character by character.
const QString kCrLf = QStringLiteral("\r\n");

// Prepares two companies and a central list. Both companies have AML/CFT on, but only A checks IC
// numbers; B has the IC check off, warns only and has STR disabled. The list holds an NRIC entry,
// a passport entry and two entries that share one NRIC.
class AmlTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The loaded company values are globals that outlive a test, so they are cleared both here
        // and in TearDown.
        ResetCompanyAMLA();
        addCompany("A", "1", "1", "50000.005", "10000", "0", "0");
        addCompany("B", "1", "0", "20000", "3000", "1", "1");
        QString err;
        ASSERT_TRUE(db_->open(ConnName::Central, Store::Central, true, &err)) << err.toStdString();
        listed("R-1", "ALI BIN ABU", "800101-14-5555", "", "Wanted for fraud");
        listed("R-2", "O'NEIL", "", "A1234567", "");
        listed("R-3", "TWIN ONE", "900202-10-1111", "", "first");
        listed("R-4", "TWIN TWO", "900202-10-1111", "", "second");
        // The data source has to be read while the connection is open. After that the store is
        // closed, so each call under test must open it through the setting.
        centralSource_ = db_->dataSource(ConnName::Central);
        Db::close(ConnName::Central);
        SetInstallSetting(QStringLiteral("CentralDataSource"), centralSource_);
    }
    void TearDown() override
    {
        ResetCompanyAMLA();
        DbTest::TearDown();
    }
    // The order of the arguments is AML/CFT switch, IC check, loan limit, payment limit, warning
    // only, STR disabled.
    static void addCompany(const char* code, const char* on, const char* checkIc, const char* loan, const char* pay,
                           const char* warn, const char* str)
    {
        // The two limits are written into the statement as number literals, so only five of the
        // seven columns have placeholders. The bound values skip the limits and continue with the
        // warning switch.
        Exec(QStringLiteral("INSERT INTO CompMast (CompCode, AMLA, AMLACheckIC, AMLALoan, AMLAPayment, AMLAWarning, DisableSTR) "
                            "VALUES (?, ?, ?, ") + SqlNumber(QString::fromLatin1(loan)) + QStringLiteral(", ")
                 + SqlNumber(QString::fromLatin1(pay)) + QStringLiteral(", ?, ?)"),
             {QString::fromLatin1(code), QString::fromLatin1(on), QString::fromLatin1(checkIc), QString::fromLatin1(warn),
              QString::fromLatin1(str)});
    }
    // Absent numbers are stored as empty texts, not NULL; the screening must not treat such an
    // entry as a match for an empty number.
    static void listed(const char* ref, const char* name, const char* nric, const char* passport, const char* info)
    {
        Exec(QStringLiteral("INSERT INTO AMLAMast (RefNo, Name, NRIC, PassportNo, OtherInformation) VALUES (?, ?, ?, ?, ?)"),
             {QString::fromLatin1(ref), QString::fromLatin1(name), QString::fromLatin1(nric), QString::fromLatin1(passport),
              QString::fromLatin1(info)},
             ConnName::Central);
    }
    // Kept so that a test that has pointed the setting at a missing path can restore the working
    // list.
    QString centralSource_;
};

TEST_F(AmlTest, LoadCompanyAMLAReadsTheCompanysSwitchesAndLimits)
{
    // The return value tells whether AML/CFT is on for the company, not merely whether the row was
    // found.
    EXPECT_TRUE(LoadCompanyAMLA(QStringLiteral("A")));
    EXPECT_TRUE(CompanyAMLAOn);
    EXPECT_TRUE(CompanyAMLACheckIC);
    EXPECT_FALSE(CompanyAMLAWarningOnly);
    EXPECT_FALSE(CompanyDisableSTR);
    // decimal(18,2) keeps 50000.01 (SQLite keeps the typed value; the limit rounds it to cents).
    EXPECT_EQ(CompanyAMLALoanLimit, Money::fromCents(5000001));
    EXPECT_EQ(CompanyAMLAPaymentLimit, Money::fromWhole(10000));
    EXPECT_EQ(CompanyAMLACompCode, QStringLiteral("A"));

    // Loading another company replaces the earlier values completely; the IC check of A must not
    // remain on for B.
    EXPECT_TRUE(LoadCompanyAMLA(QStringLiteral("B")));
    EXPECT_FALSE(CompanyAMLACheckIC);
    EXPECT_TRUE(CompanyAMLAWarningOnly);
    EXPECT_TRUE(CompanyDisableSTR);
    EXPECT_EQ(CompanyAMLAPaymentLimit, Money::fromWhole(3000));
}

TEST_F(AmlTest, SignInLoadsTheLoginCompanysValues)
{
    // Company A is loaded first on purpose of contrast: the values of B can appear afterwards only
    // if applying the menu rights loads them.
    ASSERT_TRUE(LoadCompanyAMLA(QStringLiteral("A")));
    CurrentUserID = QStringLiteral("CLERK1");
    CurrentUserLevel = 1;
    CurrentCompCode = QStringLiteral("B");
    MenuFlags m;
    ApplyMenuRights(m);
    EXPECT_EQ(CompanyAMLACompCode, QStringLiteral("B"));
    EXPECT_TRUE(CompanyAMLAWarningOnly);
    EXPECT_EQ(CompanyAMLAPaymentLimit, Money::fromWhole(3000));
    // For this level 1 user the loan item is visible and the reason list item is hidden, so the
    // rights distinguish between the AML menu items.
    EXPECT_TRUE(m.menuVisible(QStringLiteral("CDDLoanMnu")));
    EXPECT_FALSE(m.menuVisible(QStringLiteral("AMLADescMnu")));
}

TEST_F(AmlTest, FlagsOtherThanExactlyOneAreOffAndNullLimitsAreZero)
{
    // Only the text "1" switches a flag on. "Y" and "T" look like a yes but count as off, as do
    // "0" and an empty text.
    const char* values[] = {"0", "Y", "", "T"};
    for (const char* v : values) {
        Exec(QStringLiteral("UPDATE CompMast SET AMLA = ?, AMLACheckIC = ?, AMLAWarning = ?, DisableSTR = ?, AMLALoan = NULL, "
                            "AMLAPayment = NULL WHERE CompCode = 'A'"),
             {QString::fromLatin1(v), QString::fromLatin1(v), QString::fromLatin1(v), QString::fromLatin1(v)});
        // The stored row exists in each round; the false result comes from the switch being off.
        EXPECT_FALSE(LoadCompanyAMLA(QStringLiteral("A"))) << v;
        EXPECT_FALSE(CompanyAMLACheckIC || CompanyAMLAWarningOnly || CompanyDisableSTR) << v;
        // A NULL limit is read as zero and causes no failure, so code that uses the limits cannot
        // tell "not set" from a stored zero.
        EXPECT_TRUE(CompanyAMLALoanLimit.isZero() && CompanyAMLAPaymentLimit.isZero()) << v;
    }
    // NULL in the flag columns is tested separately, because the loop binds only real texts.
    Exec(QStringLiteral("UPDATE CompMast SET AMLA = NULL, AMLACheckIC = NULL WHERE CompCode = 'A'"));
    EXPECT_FALSE(LoadCompanyAMLA(QStringLiteral("A")));
    EXPECT_FALSE(CompanyAMLACheckIC);
}

TEST_F(AmlTest, UnknownCompanyLeavesNoValueOfTheCompanyLoadedBefore)
{
    // Loads real values first; without them the checks for false and zero would pass even if
    // nothing had been reset.
    ASSERT_TRUE(LoadCompanyAMLA(QStringLiteral("A")));
    EXPECT_FALSE(LoadCompanyAMLA(QStringLiteral("NOPE")));
    EXPECT_FALSE(CompanyAMLAOn);
    EXPECT_FALSE(CompanyAMLACheckIC);
    EXPECT_TRUE(CompanyAMLALoanLimit.isZero());
    EXPECT_TRUE(CompanyAMLAPaymentLimit.isZero());
    // The requested code is recorded even though no such company exists, so a filled company code
    // is no proof that a row was found.
    EXPECT_EQ(CompanyAMLACompCode, QStringLiteral("NOPE"));
}

TEST_F(AmlTest, ScreeningHitsShowTheExactWarning)
{
    // The first number is compared with the NRIC column, the second and third with the passport
    // column. The text names the kind of number that matched. When the entry has no other
    // information, as with R-2, the message still ends with the two line breaks that would precede
    // it.
    struct Case {
        const char* nic;
        const char* oic;
        const char* othic;
        QString text;
    } cases[] = {
        {"800101-14-5555", "", "",
         QStringLiteral("AML/CFT detected on IC: 800101-14-5555") + kCrLf + kCrLf + QStringLiteral("Ref. No.: R-1") + kCrLf
             + QStringLiteral("Name: ALI BIN ABU") + kCrLf + kCrLf + QStringLiteral("Wanted for fraud")},
        {"", "A1234567", "",
         QStringLiteral("AML/CFT detected on Passport No: A1234567") + kCrLf + kCrLf + QStringLiteral("Ref. No.: R-2") + kCrLf
             + QStringLiteral("Name: O'NEIL") + kCrLf + kCrLf},
        {"", "", "A1234567",
         QStringLiteral("AML/CFT detected on Passport No: A1234567") + kCrLf + kCrLf + QStringLiteral("Ref. No.: R-2") + kCrLf
             + QStringLiteral("Name: O'NEIL") + kCrLf + kCrLf},
    };
    ASSERT_TRUE(LoadCompanyAMLA(QStringLiteral("A")));
    for (const Case& c : cases) {
        ScriptedResponder r;
        ScreeningOutcome o{};
        // With an empty company code the screening uses the values already loaded, here those of
        // company A.
        EXPECT_TRUE(ScreenAMLAMast(QString::fromLatin1(c.nic), QString::fromLatin1(c.oic), QString::fromLatin1(c.othic), {}, &o));
        EXPECT_EQ(o, ScreeningOutcome::Listed);
        ASSERT_EQ(r.prompts().size(), 1);
        EXPECT_EQ(r.lastText(), c.text);
        EXPECT_EQ(r.lastTitle(), QStringLiteral("AML/CFT Screening"));
        // Only the masked bits of the style are compared, so the other bits do not affect the
        // check.
        EXPECT_EQ(r.prompts().first().style & 0x70, int(MsgExclamation));
        EXPECT_FALSE(Db::isOpen(ConnName::Central)) << "the central store is closed after each use";
    }
}

TEST_F(AmlTest, ScreeningWithoutAHit)
{
    ASSERT_TRUE(LoadCompanyAMLA(QStringLiteral("A")));
    ScriptedResponder r;
    ScreeningOutcome o{};
    // A passport number is not looked up among the NRIC values, nor the other way round.
    EXPECT_FALSE(ScreenAMLAMast(QStringLiteral("A1234567"), {}, {}, {}, &o));
    // Clear means the list was consulted and had no match. The return value alone cannot show
    // this, since it is also false when no screening took place.
    EXPECT_EQ(o, ScreeningOutcome::Clear);
    // The outcome argument may be left out when the caller needs only the hit itself.
    EXPECT_FALSE(ScreenAMLAMast({}, QStringLiteral("800101-14-5555"), {}));
    // The number differs from a listed one in its last digit only, so a near match is not
    // reported.
    EXPECT_FALSE(ScreenAMLAMast(QStringLiteral("800101-14-5556"), {}, {}));
    EXPECT_TRUE(r.prompts().isEmpty());
    EXPECT_FALSE(Db::isOpen(ConnName::Central));
}

TEST_F(AmlTest, OnlyTheFirstNumberIsScreenedAndSeveralRowsGiveOneBox)
{
    ASSERT_TRUE(LoadCompanyAMLA(QStringLiteral("A")));
    ScriptedResponder r;
    // The passport number is on the list, but the first number is filled in and is the only one
    // looked up. The result is therefore no hit.
    EXPECT_FALSE(ScreenAMLAMast(QStringLiteral("111111-11-1111"), QStringLiteral("A1234567"), {}));
    EXPECT_TRUE(r.prompts().isEmpty());
    // R-3 and R-4 share this NRIC, yet the user sees a single box and not one per row.
    EXPECT_TRUE(ScreenAMLAMast(QStringLiteral("900202-10-1111"), {}, {}));
    ASSERT_EQ(r.prompts().size(), 1);
    EXPECT_TRUE(r.lastText().startsWith(QStringLiteral("AML/CFT detected on IC: 900202-10-1111")));
}

TEST_F(AmlTest, SwitchesOffOrNoNumberContactNothing)
{
    // A central store that cannot be opened proves that nothing is contacted.
    SetInstallSetting(QStringLiteral("CentralDataSource"), db_->folder() + QStringLiteral("/missing/dir/central.db"));
    ScriptedResponder r;
    // The same variable is passed to all three calls, and each must set it to NotScreened,
    // whatever it held before.
    ScreeningOutcome o{};
    ASSERT_TRUE(LoadCompanyAMLA(QStringLiteral("B")));   // on, IC check off
    EXPECT_FALSE(ScreenAMLAMast(QStringLiteral("800101-14-5555"), {}, {}, {}, &o));
    EXPECT_EQ(o, ScreeningOutcome::NotScreened);
    // Changing the row is not enough: the switches are read from the globals, so the company has
    // to be loaded again before the change takes effect.
    Exec(QStringLiteral("UPDATE CompMast SET AMLA = '0' WHERE CompCode = 'A'"));
    ASSERT_FALSE(LoadCompanyAMLA(QStringLiteral("A")));  // IC check on, AML/CFT off
    EXPECT_FALSE(ScreenAMLAMast(QStringLiteral("800101-14-5555"), {}, {}, {}, &o));
    EXPECT_EQ(o, ScreeningOutcome::NotScreened);
    // Turns the company fully on again, so the missing numbers are the only remaining reason not
    // to screen.
    Exec(QStringLiteral("UPDATE CompMast SET AMLA = '1' WHERE CompCode = 'A'"));
    ASSERT_TRUE(LoadCompanyAMLA(QStringLiteral("A")));
    EXPECT_FALSE(ScreenAMLAMast({}, {}, {}, {}, &o));
    EXPECT_EQ(o, ScreeningOutcome::NotScreened);
    EXPECT_TRUE(r.prompts().isEmpty());
    // The broken data source would have produced a box if it had been tried; no box and a closed
    // connection confirm that the checks come before the lookup.
    EXPECT_FALSE(Db::isOpen(ConnName::Central));
}

TEST_F(AmlTest, ScreeningLoadsTheValuesOfTheRecordsCompany)
{
    ASSERT_TRUE(LoadCompanyAMLA(QStringLiteral("B")));   // IC check off
    ScriptedResponder r;
    // Passing a company loads its values first. The hit is found only because A checks IC numbers,
    // while B, loaded until now, does not.
    EXPECT_TRUE(ScreenAMLAMast(QStringLiteral("800101-14-5555"), {}, {}, QStringLiteral("A")));
    // The switch of company lasts beyond the call: later code that reads the globals sees A, not
    // the company loaded earlier.
    EXPECT_EQ(CompanyAMLACompCode, QStringLiteral("A"));
    EXPECT_EQ(r.prompts().size(), 1);
    // A company without a row screens nothing, whatever was loaded before.
    EXPECT_FALSE(ScreenAMLAMast(QStringLiteral("800101-14-5555"), {}, {}, QStringLiteral("NOPE")));
    // The count stays at one because the unknown company has everything off, although the number
    // itself is listed.
    EXPECT_EQ(r.prompts().size(), 1);
}

TEST_F(AmlTest, UnreachableCentralListIsReportedNotPassedAsClean)
{
    ASSERT_TRUE(LoadCompanyAMLA(QStringLiteral("A")));
    // Each case breaks the lookup at a different point: the store cannot be opened, or it opens
    // but has no list table.
    struct Case {
        const char* label;
        std::function<void()> breakIt;
    } cases[] = {
        {"cannot open", [&] { SetInstallSetting(QStringLiteral("CentralDataSource"), db_->folder() + QStringLiteral("/missing/dir/c.db")); }},
        {"list missing", [&] {
             // The first case left the setting on a missing path, so the working source must be
             // restored before the table is dropped.
             SetInstallSetting(QStringLiteral("CentralDataSource"), centralSource_);
             ASSERT_TRUE(Db::open(ConnName::Central, centralSource_));
             Exec(QStringLiteral("DROP TABLE AMLAMast"), {}, ConnName::Central);
             // Closed again so that the screening opens the store itself and fails at the query,
             // not at the connection.
             Db::close(ConnName::Central);
         }},
    };
    for (const Case& c : cases) {
        c.breakIt();
        ScriptedResponder r;
        ScreeningOutcome o{};
        EXPECT_FALSE(ScreenAMLAMast(QStringLiteral("800101-14-5555"), {}, {}, {}, &o)) << c.label;
        // The return value is false, just as for an unlisted number. Callers that must not confuse
        // the two have to look at the outcome.
        EXPECT_EQ(o, ScreeningOutcome::Unavailable) << c.label;
        ASSERT_EQ(r.prompts().size(), 1) << c.label;
        // The box names the number that was not screened, so the user knows which person still has
        // to be checked.
        EXPECT_TRUE(r.lastText().startsWith(QStringLiteral(
            "AML/CFT screening could not reach the central screening list; 800101-14-5555 has not been screened.\n")))
            << c.label;
        EXPECT_EQ(r.lastTitle(), QStringLiteral("AML/CFT Screening"));
        // The store must also be closed on the failing paths, including the one where it had been
        // opened successfully.
        EXPECT_FALSE(Db::isOpen(ConnName::Central)) << c.label;
    }
}

TEST_F(AmlTest, ReasonListMergesStoredCodesAndTheListsTexts)
{
    // The loans supply codes already in use: 'Business' occurs twice and must be listed once, and
    // the empty and NULL codes must add no entry.
    Exec(QStringLiteral("INSERT INTO LoanMast (LoanID, AMLACode) VALUES ('L1', 'Business')"));
    Exec(QStringLiteral("INSERT INTO LoanMast (LoanID, AMLACode) VALUES ('L2', 'Renovation')"));
    Exec(QStringLiteral("INSERT INTO LoanMast (LoanID, AMLACode) VALUES ('L3', '')"));
    Exec(QStringLiteral("INSERT INTO LoanMast (LoanID, AMLACode) VALUES ('L4', NULL)"));
    Exec(QStringLiteral("INSERT INTO LoanMast (LoanID, AMLACode) VALUES ('L5', 'Business')"));
    // SID separates the lists: '0' is requested for loans and '1' for payments, so 'Salary' must
    // not show up among the loan reasons.
    Exec(QStringLiteral("INSERT INTO AMLADesc (SID, AMLADesc) VALUES ('0', 'Business')"));
    Exec(QStringLiteral("INSERT INTO AMLADesc (SID, AMLADesc) VALUES ('0', 'Education')"));
    Exec(QStringLiteral("INSERT INTO AMLADesc (SID, AMLADesc) VALUES ('1', 'Salary')"));

    bool listed = false;
    // The third argument asks for a blank first entry, and the last one reports whether the list
    // has texts for this SID.
    QStringList loan = AMLACodeListEntries(QStringLiteral("LoanMast"), QStringLiteral("0"), true, &listed);
    EXPECT_TRUE(listed);
    ASSERT_FALSE(loan.isEmpty());
    EXPECT_TRUE(loan.first().isEmpty());
    // The blank entry has been checked at its position and is removed before sorting. The order of
    // the other entries is not part of the check.
    loan.removeFirst();
    loan.sort();
    EXPECT_EQ(loan, (QStringList{QStringLiteral("Business"), QStringLiteral("Education"), QStringLiteral("Renovation")}));

    QStringList pay = AMLACodeListEntries(QStringLiteral("PaymentMast"), QStringLiteral("1"), false, &listed);
    EXPECT_TRUE(listed);
    EXPECT_EQ(pay, QStringList{QStringLiteral("Salary")});

    // Nothing exists for SID 7, so the result is the requested blank entry alone and the flag
    // turns false.
    EXPECT_EQ(AMLACodeListEntries(QStringLiteral("PaymentMast"), QStringLiteral("7"), true, &listed), QStringList{QString()});
    EXPECT_FALSE(listed);
    // A table name cannot be bound as a value, so one that is not a plain name is refused with an
    // exception before it reaches a statement.
    EXPECT_THROW(AMLACodeListEntries(QStringLiteral("LoanMast;DROP TABLE x"), QStringLiteral("0"), true), SqlValueError);
}

TEST_F(AmlTest, IdealUploadStatement)
{
    ASSERT_TRUE(Db::open(ConnName::Central, centralSource_));
    // The Quote column is added only where the central store does not have it yet, because adding
    // an existing column would fail.
    if (!ColumnExists(QStringLiteral("DataExport"), QStringLiteral("Quote"), ConnName::Central))
        Exec(QStringLiteral("ALTER TABLE DataExport ADD Quote VARCHAR(1)"), {}, ConnName::Central);
    Exec(QStringLiteral("INSERT INTO DataExport (SID, SQLStatement, Quote) VALUES ('IDEAL UPLOAD', 'SELECT 1', '1')"), {},
         ConnName::Central);
    Db::close(ConnName::Central);

    ScriptedResponder r;
    // The start value makes it visible whether the call wrote to its argument. It must stay "keep"
    // when no statement is returned.
    QString quote = QStringLiteral("keep");
    // With an empty setting the feature counts as not in use: the result is empty and no box
    // appears.
    WriteSetting(QStringLiteral("IDEAL"), QString());
    EXPECT_TRUE(GetIdealUploadStatement(quote).isEmpty());
    EXPECT_EQ(quote, QStringLiteral("keep"));
    EXPECT_TRUE(r.prompts().isEmpty());

    WriteSetting(QStringLiteral("IDEAL"), QStringLiteral("IDEAL UPLOAD"));
    // The setting holds the SID of the row to fetch, and the statement and its quote flag come
    // from that same row.
    EXPECT_EQ(GetIdealUploadStatement(quote), QStringLiteral("SELECT 1"));
    EXPECT_EQ(quote, QStringLiteral("1"));
    EXPECT_TRUE(r.prompts().isEmpty());
    EXPECT_FALSE(Db::isOpen(ConnName::Central));

    quote = QStringLiteral("keep");
    // A setting that names a missing row is an error and not a silent blank. The result is empty
    // as before, but the user is told.
    WriteSetting(QStringLiteral("IDEAL"), QStringLiteral("OTHER"));
    EXPECT_TRUE(GetIdealUploadStatement(quote).isEmpty());
    EXPECT_EQ(quote, QStringLiteral("keep"));
    ASSERT_EQ(r.prompts().size(), 1);
    EXPECT_TRUE(r.lastText().startsWith(QStringLiteral("an error occur during retrieve IDEAL Upload detail\n")));
    EXPECT_EQ(r.lastTitle(), QStringLiteral("Ideal KPKT"));
    EXPECT_EQ(r.prompts().first().style & 0x70, int(MsgCritical));
    EXPECT_FALSE(Db::isOpen(ConnName::Central));
}

TEST(CollapseSpaces, RunsOfSpacesAndEnds)
{
    // Only spaces are affected: those at the ends are removed and runs inside shrink, while tabs
    // and line breaks stay, even at the ends. The reduction has a limit that callers should know:
    // 1024 spaces become one, but 1025 leave two. Text made only of spaces becomes empty.
    const struct {
        QString in, out;
    } cases[] = {
        {QStringLiteral("  ALI   ABU  "), QStringLiteral("ALI ABU")},
        {QStringLiteral("A") + QString(1024, QLatin1Char(' ')) + QStringLiteral("B"), QStringLiteral("A B")},
        {QStringLiteral("A") + QString(1025, QLatin1Char(' ')) + QStringLiteral("B"), QStringLiteral("A  B")},
        {QStringLiteral("\tA  \n B\t"), QStringLiteral("\tA \n B\t")},
        {QString(), QString()},
        {QStringLiteral("    "), QString()},
    };
    for (const auto& c : cases) EXPECT_EQ(CollapseSpaces(c.in), c.out) << c.in.toStdString();
}
}
