/*
 * Drives the lookup layer (code tables, company records and their secrets, the credential gate,
 * the company profile) and compares what it returns with what ends up in the tables. Database
 * tests usually call a save, update or remove function and then read the row back with plain SQL,
 * so the stored form is checked apart from the loader. The signed-in user, the language flag and
 * the install settings are shared state, set before the call that depends on them. Steps inside a
 * test build on the rows left by earlier steps, so their order matters.
 */
#include "fixture.h"
#include "core/catalog.h"
#include "core/language.h"
#include "core/install.h"
#include "core/settings.h"
#include "lookup/codetables.h"
#include "lookup/company.h"
#include "lookup/profile.h"
#include "lookup/secrets.h"
#include <QRegularExpression>

// Adds nothing to its base; it gives the database tests a suite name of their own.
class MastersTest : public LookupDbTest {};

// Adding or dropping a kind changes the count and fails here. The cases below sample five of the
// fourteen.
TEST(CodeTables, CatalogueOfFourteenKinds)
{
    EXPECT_EQ(CodeTableKinds().size(), 14);
    // The kind is the lookup key and need not equal the caption: "Races Setup" is captioned "Race
    // Setup". Some kinds have one caption for both languages, as the last case shows.
    struct Case { const char* kind; const char* table; const char* en; const char* zh; };
    const Case cases[] = {
        {"Races Setup", "CustRaceMast", "Race Setup", "种族设定"},
        {"Follow Up", "HisStatusMast", "追帐状况", "追帐状况"},
        {"Company Category", "CampanyCategory", "Company Category", "公司种类"},
        {"Loan Type", "GoldTypeMast", "Loan Type Setup", "贷款类型"},
        {"Power of Attorney", "OwnerMast", "Power of Attorney Setup", "Power of Attorney Setup"},
    };
    for (const Case& c : cases) {
        const CodeTableKind* k = FindCodeTableKind(QString::fromUtf8(c.kind));
        // Stops the test on an unknown kind, because the next lines dereference the pointer.
        ASSERT_TRUE(k) << c.kind;
        EXPECT_EQ(k->table, QString::fromUtf8(c.table));
        EXPECT_EQ(CodeTableCaptionFor(*k), QString::fromUtf8(c.en));
        // The caption follows the language flag at the time of the call, so the same kind gives
        // both texts. The flag goes back to English inside the loop because the next case starts
        // with its English caption.
        SetLanguage(true);
        EXPECT_EQ(CodeTableCaptionFor(*k), QString::fromUtf8(c.zh));
        SetLanguage(false);
    }
    EXPECT_FALSE(FindCodeTableKind(QStringLiteral("races setup"))); // compared exactly
}

// Codes go through NormaliseCode before ValidRepaymentCode, so lower case input passes: "14days"
// becomes "14DAYS", which is a valid form.
TEST(CodeTables, RepaymentCodes)
{
    const CodeTableKind& k = *FindCodeTableKind(QStringLiteral("Loan Repayment"));
    struct Case { const char* typed; bool valid; };
    // Valid forms are the words MONTH, WEEK and DAILY, or a whole number above zero directly
    // followed by DAYS. Blanks and tabs are not trimmed away, so "WEEK " fails where "WEEK"
    // passes. The last two cases use digits from other scripts, which a general Unicode digit test
    // would let through.
    const Case cases[] = {{"month", true}, {"14days", true}, {"WEEK", true}, {"DAILY", true}, {"DAYS", false},
                          {"WEEKLY", false}, {"7DAY", false}, {"XDAYS", false}, {"0DAYS", false}, {"-7DAYS", false},
                          {"1.5DAYS", false}, {"WEEK ", false}, {" MONTH", false}, {"7 DAYS", false},
                          {"7DAYS ", false}, {"7\tDAYS", false}, {"٣DAYS", false}, {"７DAYS", false}};
    for (const Case& c : cases)
        EXPECT_EQ(ValidRepaymentCode(NormaliseCode(k, QString::fromUtf8(c.typed))), c.valid) << c.typed;
    EXPECT_EQ(NormaliseCode(k, QStringLiteral("month")), QStringLiteral("MONTH"));
    // Upper-casing depends on the kind: owner names keep the case they were typed in, and
    // CodeRulesOfSomeKinds relies on that to keep two names apart.
    EXPECT_EQ(NormaliseCode(*FindCodeTableKind(QStringLiteral("Power of Attorney")), QStringLiteral("Tan")), QStringLiteral("Tan"));
}

// Checks, one column at a time, that a row holding a code is counted as a use of it and blocks its
// removal.
TEST_F(MastersTest, ReferenceCountsByKind)
{
    // The columns and values run in parallel: the first pair identifies the row, the second puts
    // the code in the column under test.
    struct Case { const char* kind; const char* table; QStringList cols; QVariantList vals; };
    // Seventeen cases cover all fourteen kinds. A kind that is used in more than one column
    // appears once for each, such as Races Setup through CustRace and GuarantorRace2, so a column
    // left out of the count cannot hide behind the other.
    const Case cases[] = {
        {"Races Setup", "CustMast", {"CustID", "CustRace"}, {"C1", "X'Y"}},
        {"Races Setup", "LoanMast", {"LoanID", "GuarantorRace2"}, {"L1", "X'Y"}},
        {"Area Code", "CustMast", {"CustID", "AreaCode"}, {"C1", "X'Y"}},
        {"Salesman ID", "PaymentMast", {"PayID", "SalesmanID"}, {"P1", "X'Y"}},
        {"Salesman ID", "LoanMast", {"LoanID", "SalesmanID"}, {"L1", "X'Y"}},
        {"Advertisement Code", "LoanMast", {"LoanID", "AdvertiseID"}, {"L1", "X'Y"}},
        {"Collection Type", "PaymentMast", {"PayID", "CollectInfoID"}, {"P1", "X'Y"}},
        {"Loan Repayment", "LoanMast", {"LoanID", "LoanTypeID"}, {"L1", "X'Y"}},
        {"Loan Status", "LoanMast", {"LoanID", "LoanGroupID"}, {"L1", "X'Y"}},
        {"Follow Up", "FollowUpMast", {"LoanID", "HisStatus"}, {"L1", "X'Y"}},
        {"Company Category", "CustMast", {"CustID", "CompCatCode"}, {"C1", "X'Y"}},
        {"Cash Book Category", "PersonalExp", {"TrxID", "CBCat"}, {1, "X'Y"}},
        {"Loan Type", "LoanMast", {"LoanID", "LoanPurpose"}, {"L1", "X'Y"}},
        {"Collateral Type", "LoanMast", {"LoanID", "CollateralID"}, {"L1", "X'Y"}},
        {"Bank Setup", "DrawDownMast", {"SID", "Bank"}, {"D1", "X'Y"}},
        {"Bank Setup", "PaymentMast", {"PayID", "Bank"}, {"P1", "X'Y"}},
        {"Power of Attorney", "LoanMast", {"LoanID", "OwnerName"}, {"L1", "X'Y"}},
    };
    for (const Case& c : cases) {
        const CodeTableKind& k = *FindCodeTableKind(QString::fromLatin1(c.kind));
        // The quote inside the code would break a statement that pasted it between quotes. The
        // zero count also shows that nothing from the case before is left over.
        EXPECT_EQ(CodeReferenceCount(k, QStringLiteral("X'Y")), 0) << c.kind;
        EXPECT_TRUE(CodeRemovable(k, QStringLiteral("X'Y"))) << c.kind;
        InsertRow(QString::fromLatin1(c.table), c.cols, c.vals);
        EXPECT_EQ(CodeReferenceCount(k, QStringLiteral("X'Y")), 1) << c.kind << " via " << c.table;
        EXPECT_FALSE(CodeRemovable(k, QStringLiteral("X'Y"))) << c.kind;
        // The next case may use the same code and kind in another table, as the two Salesman ID
        // cases do, so its count has to start from zero again.
        Exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(c.table));
    }
    // No row here was given NIL as its bank, so the refusal comes from the code itself and not
    // from the reference count.
    EXPECT_FALSE(CodeRemovable(*FindCodeTableKind(QStringLiteral("Bank Setup")), QStringLiteral("NIL")));
}

// Runs through the life of two bank codes. The later counts depend on the earlier steps: two rows
// are added, one is kept because a loan uses it, the other is removed.
TEST_F(MastersTest, AddChangeAndRemoveCodes)
{
    const CodeTableKind& bank = *FindCodeTableKind(QStringLiteral("Bank Setup"));
    EXPECT_TRUE(AddCodeRow(bank, QStringLiteral("MBB"), QStringLiteral("Maybank"), QString()).ok);
    EXPECT_TRUE(AddCodeRow(bank, QStringLiteral("CIMB"), QString(), QString()).ok);
    // A duplicate is reported through the outcome, with the kind and the code in the message, and
    // adds no second row.
    CodeWriteOutcome dup = AddCodeRow(bank, QStringLiteral("MBB"), QStringLiteral("Again"), QString());
    EXPECT_FALSE(dup.ok);
    EXPECT_EQ(dup.message, QStringLiteral("Bank Setup MBB existed"));
    SetLanguage(true);
    EXPECT_EQ(AddCodeRow(bank, QStringLiteral("MBB"), QString(), QString()).message, QStringLiteral("Bank Setup MBB 已存在"));
    // Not every kind has a translated message: for Follow Up the text stays English even with the
    // Chinese flag on.
    const CodeTableKind& follow = *FindCodeTableKind(QStringLiteral("Follow Up"));
    ASSERT_TRUE(AddCodeRow(follow, QStringLiteral("CALL"), QString(), QString()).ok);
    EXPECT_EQ(AddCodeRow(follow, QStringLiteral("CALL"), QString(), QString()).message, QStringLiteral("Follow Up CALL existed"));
    SetLanguage(false);
    // Listed by bank code; the empty description is an empty text.
    Recordset rs = LoadCodeTable(bank);
    ASSERT_EQ(rs.rowCount(), 2);
    // MBB was added first, so finding CIMB in row 0 shows that the order comes from the code and
    // not from insertion.
    EXPECT_EQ(rs.text(0, QStringLiteral("BankCode")), QStringLiteral("CIMB"));
    // CIMB was added with a null QString, which must reach the column as empty text and not as a
    // database null.
    EXPECT_FALSE(rs.isNull(0, QStringLiteral("BankName")));
    // A change writes the description only.
    EXPECT_TRUE(UpdateCodeRow(bank, QStringLiteral("MBB"), QStringLiteral("Malayan Banking"), QString()).ok);
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT BankName FROM BankMast WHERE BankCode = 'MBB'")), QStringLiteral("Malayan Banking"));
    // A code that came into use after the editor opened is not removed.
    ASSERT_TRUE(CodeRemovable(bank, QStringLiteral("MBB")));
    InsertRow(QStringLiteral("LoanMast"), {"LoanID", "Bank"}, {"L1", "MBB"});
    // The true result of CodeRemovable above is out of date once the loan exists. RemoveCodeRow
    // therefore has to count the uses again itself and not rely on what its caller checked
    // earlier.
    const CodeWriteOutcome rm = RemoveCodeRow(bank, QStringLiteral("MBB"));
    EXPECT_FALSE(rm.ok);
    EXPECT_TRUE(rm.message.contains(QStringLiteral("in use")));
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT COUNT(*) FROM BankMast WHERE BankCode = 'MBB'")), QStringLiteral("1"));
    EXPECT_TRUE(RemoveCodeRow(bank, QStringLiteral("CIMB")).ok);
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT COUNT(*) FROM BankMast")), QStringLiteral("1"));
}

// Covers rules that belong to single kinds: case-sensitive owner names, starting totals for a
// salesman, the repayment form and the reserved NIL code.
TEST_F(MastersTest, CodeRulesOfSomeKinds)
{
    const CodeTableKind& owner = *FindCodeTableKind(QStringLiteral("Power of Attorney"));
    EXPECT_TRUE(AddCodeRow(owner, QStringLiteral("Tan"), QStringLiteral("800101"), QStringLiteral("PA1")).ok);
    // Differs from the first name only in case and is still a new row, so the duplicate check must
    // compare owner names exactly.
    EXPECT_TRUE(AddCodeRow(owner, QStringLiteral("TAN"), QStringLiteral("800102"), QStringLiteral("PA2")).ok);
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT PANo FROM OwnerMast WHERE OwnerName = 'Tan'")), QStringLiteral("PA1"));
    EXPECT_TRUE(UpdateCodeRow(owner, QStringLiteral("Tan"), QStringLiteral("800103"), QStringLiteral("PA9")).ok);
    // Joining both columns checks them in one query: the third argument of the update lands in
    // OwnerIC and the fourth in PANo. A null in either would make the whole result null and fail
    // too.
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT OwnerIC || '/' || PANo FROM OwnerMast WHERE OwnerName = 'Tan'")),
              QStringLiteral("800103/PA9"));
    const CodeTableKind& salesman = *FindCodeTableKind(QStringLiteral("Salesman ID"));
    ASSERT_TRUE(AddCodeRow(salesman, QStringLiteral("S1"), QStringLiteral("Ali"), QString()).ok);
    // The commission totals are not passed to AddCodeRow, yet a new salesman row must start with
    // them at zero. The null check below shows that TotPayComm holds a real value.
    EXPECT_EQ(Recordset(OpenQuery(QStringLiteral("SELECT TotAccComm, TotPayComm FROM SalesmanMast"))).money(0, QStringLiteral("TotAccComm")),
              Money());
    EXPECT_FALSE(OpenQuery(QStringLiteral("SELECT TotPayComm FROM SalesmanMast")).isNull(0, QStringLiteral("TotPayComm")));
    // The repayment form is checked again at save.
    const CodeTableKind& repay = *FindCodeTableKind(QStringLiteral("Loan Repayment"));
    // The code is passed straight to AddCodeRow without a call to ValidRepaymentCode, so the
    // refusal has to come from the save.
    const CodeWriteOutcome bad = AddCodeRow(repay, QStringLiteral("WEEKLY"), QString(), QString());
    EXPECT_FALSE(bad.ok);
    EXPECT_EQ(bad.message, QStringLiteral("Invalid code, should be in (NN)DAYS format, (NN) is numeric"));
    EXPECT_TRUE(AddCodeRow(repay, QStringLiteral("14DAYS"), QString(), QString()).ok);
    // A code with a blank is never stored as it was typed.
    for (const QString& blank : {QStringLiteral("WEEK "), QStringLiteral("7 DAYS")})
        EXPECT_EQ(AddCodeRow(repay, blank, QString(), QString()).message, bad.message) << blank.toStdString();
    // Four codes were tried and only 14DAYS was accepted, so one row proves that the refused ones
    // left nothing behind.
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT COUNT(*) FROM LoanTypeMast")), QStringLiteral("1"));
    EXPECT_FALSE(RemoveCodeRow(*FindCodeTableKind(QStringLiteral("Races Setup")), QStringLiteral("NIL")).ok);
}

namespace {
// Gives a record with the AMLA flag on, one amount with a thousands separator, one null amount and
// two clear secrets. The code is taken as given, so that a test can pass untidy input.
CompanyRecord sampleCompany(const QString& code)
{
    CompanyRecord r;
    r.CompCode = code;
    r.CompDesc = QStringLiteral("Kestrel Credit");
    r.AreaCode = QStringLiteral("KCredit");
    r.Address = QStringLiteral("1 Jalan\nIpoh");
    r.CompanyType = QStringLiteral("SDN BHD");
    r.YarelReceiptNo = true;
    r.AMLA = true;
    r.AMLALoan = QStringLiteral("50,000.00");
    r.AMLAPayment = QString();
    r.AMLAOfficer = QStringLiteral("OFF1");
    r.ClientID = QStringLiteral("cid");
    r.ClientSecret = QStringLiteral("s3cret-value");
    r.MyTaxClientSecret = QStringLiteral("tax-secret");
    return r;
}
}

// One company is inserted, updated with the AML/CFT switch off and updated again with it on. Each
// step relies on the values the one before left in the row.
TEST_F(MastersTest, CompanyInsertAndUpdateRows)
{
    // Level 4 may save companies other than the one signed in; ScopeBelowLevelFour shows the limit
    // below it.
    signIn(4, QStringLiteral("HQ"));
    CompanyRecord r = sampleCompany(QStringLiteral("  kc1 "));
    // The second argument is the AML/CFT switch, not an insert flag: SaveCompany picks insert or
    // update itself and reports the choice in inserted. The code is trimmed and upper-cased on the
    // way, so "  kc1 " is stored as KC1.
    CompanyOutcome o = SaveCompany(r, true);
    ASSERT_TRUE(o.ok) << o.message.toStdString();
    EXPECT_TRUE(o.inserted);
    Recordset rs = OpenQuery(QStringLiteral("SELECT * FROM CompMast WHERE CompCode = 'KC1'"));
    ASSERT_EQ(rs.rowCount(), 1);
    // The cash balances are not set by the sample record; a new row must still start with them
    // filled in.
    EXPECT_EQ(rs.money(0, QStringLiteral("CashInHand")), Money());
    EXPECT_FALSE(rs.isNull(0, QStringLiteral("CashInBank")));
    EXPECT_EQ(rs.text(0, QStringLiteral("YarelReceiptNo")), QStringLiteral("1"));
    EXPECT_EQ(rs.text(0, QStringLiteral("AMLA")), QStringLiteral("1"));
    // The sample leaves this flag unset, and with the switch on it is written as 0 and not as
    // null.
    EXPECT_EQ(rs.text(0, QStringLiteral("AMLACheckIC")), QStringLiteral("0"));
    EXPECT_EQ(rs.money(0, QStringLiteral("AMLALoan")), Money::fromWhole(50000));
    EXPECT_EQ(rs.money(0, QStringLiteral("AMLAPayment")), Money());
    EXPECT_EQ(rs.text(0, QStringLiteral("Address")), QStringLiteral("1 Jalan\nIpoh"));
    // Secrets are stored encrypted and read back clear.
    EXPECT_TRUE(rs.text(0, QStringLiteral("ClientSecret")).startsWith(kSecretPrefix));
    EXPECT_FALSE(rs.text(0, QStringLiteral("MyTaxClientSecret")).contains(QStringLiteral("tax-secret")));
    // The load accepts the code in lower case, like the save.
    CompanyLoad l = LoadCompany(QStringLiteral("kc1"), true);
    ASSERT_TRUE(l.found);
    EXPECT_EQ(l.record.ClientSecret, QStringLiteral("s3cret-value"));
    EXPECT_EQ(l.record.MyTaxClientSecret, QStringLiteral("tax-secret"));
    // Amounts come back as display text: 50,000.00 was stored as the number 50000 and is formatted
    // again here, while the null amount was stored as zero and returns as 0.00.
    EXPECT_EQ(l.record.AMLALoan, QStringLiteral("50,000.00"));
    EXPECT_EQ(l.record.AMLAPayment, QStringLiteral("0.00"));

    // Update with the AML/CFT switch off leaves the AML columns as they are.
    l.record.CompDesc = QStringLiteral("Renamed");
    l.record.AMLA = false;
    // With the switch off this text is neither validated nor written. The save succeeds although
    // the same kind of input is refused with the switch on, as ThresholdsAreNumbers shows.
    l.record.AMLALoan = QStringLiteral("not a number");
    o = SaveCompany(l.record, false);
    ASSERT_TRUE(o.ok) << o.message.toStdString();
    EXPECT_FALSE(o.inserted);
    rs = OpenQuery(QStringLiteral("SELECT * FROM CompMast WHERE CompCode = 'KC1'"));
    EXPECT_EQ(rs.text(0, QStringLiteral("CompDesc")), QStringLiteral("Renamed"));
    EXPECT_EQ(rs.text(0, QStringLiteral("AMLA")), QStringLiteral("1"));
    EXPECT_EQ(rs.money(0, QStringLiteral("AMLALoan")), Money::fromWhole(50000));
    // Insert with the switch off: AML columns null.
    ASSERT_TRUE(SaveCompany(sampleCompany(QStringLiteral("KC2")), false).ok);
    // An insert has no earlier values to leave alone, so the columns stay null here, where the
    // update above kept its 1 and 50000.
    EXPECT_TRUE(OpenQuery(QStringLiteral("SELECT AMLA FROM CompMast WHERE CompCode = 'KC2'")).isNull(0, QStringLiteral("AMLA")));
    // Switches off with the setting on.
    l = LoadCompany(QStringLiteral("KC1"), true);
    // With the setting on, a cleared flag is a real change and is written as 0. The fresh load
    // also replaces the unusable amount text left in the record by the step before.
    l.record.AMLA = false;
    l.record.AMLAWarning = true;
    ASSERT_TRUE(SaveCompany(l.record, true).ok);
    rs = OpenQuery(QStringLiteral("SELECT AMLA, AMLAWarning FROM CompMast WHERE CompCode = 'KC1'"));
    EXPECT_EQ(rs.text(0, 0), QStringLiteral("0"));
    EXPECT_EQ(rs.text(0, 1), QStringLiteral("1"));
}

// Checks the amount parser alone first, then that SaveCompany stops on the same input.
TEST_F(MastersTest, ThresholdsAreNumbers)
{
    signIn(4, QStringLiteral("HQ"));
    // A null in shown marks input that must be refused, for which FormatThreshold returns an empty
    // optional.
    struct Case { const char* typed; const char* shown; };
    const Case cases[] = {{"", "0.00"}, {"1234.5", "1,234.50"}, {"1,234", "1,234.00"}, {"abc", nullptr},
                          {"1;DROP TABLE CompMast", nullptr}, {"0) --", nullptr}};
    for (const Case& c : cases) {
        const auto shown = FormatThreshold(QString::fromLatin1(c.typed));
        // The fallback "?" matches no expected text, so an input wrongly refused shows up as a
        // plain mismatch.
        if (c.shown) EXPECT_EQ(shown.value_or(QStringLiteral("?")), QString::fromLatin1(c.shown)) << c.typed;
        else EXPECT_FALSE(shown) << c.typed;
    }
    CompanyRecord r = sampleCompany(QStringLiteral("KC3"));
    r.AMLAPayment = QStringLiteral("1;DROP TABLE CompMast");
    // Only one amount is bad, but the whole save is refused: the message names the amount, and the
    // count below shows that no partial row was written.
    const CompanyOutcome o = SaveCompany(r, true);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.message, kInvalidAmountMessage);
    EXPECT_TRUE(TableExists(QStringLiteral("CompMast")));
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT COUNT(*) FROM CompMast")), QStringLiteral("0"));
}

TEST_F(MastersTest, AClearSecretIsReadAsItIsAndEncryptedAtTheNextSave)
{
    signIn(4, QStringLiteral("HQ"));
    addCompany(QStringLiteral("OLD"));
    // Written by plain SQL to get round the encryption in SaveCompany and leave clear text in the
    // column.
    Exec(QStringLiteral("UPDATE CompMast SET ClientSecret = 'plain-old' WHERE CompCode = 'OLD'"));
    CompanyLoad l = LoadCompany(QStringLiteral("OLD"), true);
    EXPECT_EQ(l.record.ClientSecret, QStringLiteral("plain-old"));
    // Loading and saving is enough to convert the value: the record carries the clear text, and
    // the save encrypts it without any change by the user.
    ASSERT_TRUE(SaveCompany(l.record, true).ok);
    const QString stored = QueryValue(QStringLiteral("SELECT ClientSecret FROM CompMast WHERE CompCode = 'OLD'"));
    EXPECT_TRUE(IsEncryptedSecret(stored));
    EXPECT_EQ(DecryptSecret(stored).value_or(QString()), QStringLiteral("plain-old"));
    // Another installation's key cannot read it, and the stored form is kept.
    SetInstallSetting(kSecretKeySetting, QString::fromLatin1(QByteArray(32, 'k').toBase64()));
    EXPECT_FALSE(DecryptSecret(stored));
    l = LoadCompany(QStringLiteral("OLD"), true);
    // The record was loaded under the wrong key. Saving it must write back exactly the stored
    // text, neither emptied nor encrypted a second time, or the original key could no longer
    // recover the secret.
    ASSERT_TRUE(SaveCompany(l.record, true).ok);
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT ClientSecret FROM CompMast WHERE CompCode = 'OLD'")), stored);
}

TEST_F(MastersTest, ScopeBelowLevelFour)
{
    addCompany(QStringLiteral("A"));
    addCompany(QStringLiteral("B"));
    // The last argument names both A and B, yet at level 3 only the login company A is in scope.
    signIn(3, QStringLiteral("A"), QStringLiteral("\"A\",\"B\""));
    // The scope check ignores case, in line with the upper-casing of codes at save.
    EXPECT_TRUE(CompanyInScope(QStringLiteral("a")));
    EXPECT_FALSE(CompanyInScope(QStringLiteral("B")));
    CompanyRecord r = sampleCompany(QStringLiteral("B"));
    EXPECT_FALSE(SaveCompany(r, true).ok);
    EXPECT_FALSE(DeleteCompany(QStringLiteral("B")).ok);
    // A company that does not exist yet is out of scope as well, so below level 4 a save cannot
    // create one.
    EXPECT_FALSE(SaveCompany(sampleCompany(QStringLiteral("NEW")), true).ok);
    // The same record is accepted once its code is the login company, so the refusal above
    // depended on the code alone.
    r.CompCode = QStringLiteral("A");
    EXPECT_TRUE(SaveCompany(r, true).ok);
    // The login company without a row: found is false, nothing loops.
    signIn(2, QStringLiteral("GONE"));
    const CompanyLoad l = LoadCompany(CurrentCompCode, true);
    // A missing row is not a failed load: ok stays true and only found is false, so callers have
    // to test both.
    EXPECT_TRUE(l.ok);
    EXPECT_FALSE(l.found);
}

// One table at a time holds a row of the company, so each kind of use has to block the deletion on
// its own.
TEST_F(MastersTest, DeleteRefusedWhileRowsUseTheCompany)
{
    signIn(4, QStringLiteral("HQ"));
    // The word is what the user sees: it appears in the uses list of the loaded record and ends
    // the refusal message.
    struct Case { const char* table; QStringList cols; QVariantList vals; const char* word; };
    const Case cases[] = {
        {"LoanMast", {"LoanID", "CompCode"}, {"L1", "X"}, "loans"},
        {"CustMast", {"CustID", "CompCode"}, {"C1", "X"}, "customers"},
        {"UserMast", {"UserID", "CompCode"}, {"U1", "X"}, "users"},
        {"PaymentMast", {"PayID", "CompCode"}, {"P1", "X"}, "payments"},
        {"CashBook", {"DocID", "CompCode"}, {1, "X"}, "cash book entries"},
    };
    addCompany(QStringLiteral("X"));
    for (const Case& c : cases) {
        InsertRow(QString::fromLatin1(c.table), c.cols, c.vals);
        // Comparing with a list of exactly one word also fails if a use from another table is
        // reported.
        EXPECT_EQ(LoadCompany(QStringLiteral("X"), true).uses, QStringList{QString::fromLatin1(c.word)}) << c.table;
        const CompanyOutcome o = DeleteCompany(QStringLiteral("X"));
        EXPECT_FALSE(o.ok) << c.table;
        EXPECT_EQ(o.message, QStringLiteral("Company Code X cannot be deleted, it still has ") + QString::fromLatin1(c.word));
        // Without this the next case would find two uses. The company row itself stays for the
        // whole loop.
        Exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(c.table));
    }
    EXPECT_EQ(LoadCompany(QStringLiteral("X"), true).loanCount, 0);
    // The same call that was refused five times succeeds once the five tables are empty.
    EXPECT_TRUE(DeleteCompany(QStringLiteral("X")).ok);
    EXPECT_FALSE(LoadCompany(QStringLiteral("X"), true).found);
}

TEST_F(MastersTest, CredentialGateAndReadOnlySettings)
{
    CredentialGate gate;
    // Starts at a value that no check below accepts, so a wait that was never written cannot pass
    // for a result.
    int wait = -1;
    EXPECT_FALSE(gate.tryCode(QString(), &wait)); // no code set: nothing unlocks
    SetInstallSetting(QStringLiteral("CredentialAccessCode"), QStringLiteral("1234567"));
    EXPECT_FALSE(gate.tryCode(QStringLiteral("7654321"), &wait));
    const int first = wait;
    EXPECT_FALSE(gate.tryCode(QStringLiteral("1234566"), &wait));
    // Each wrong code in a row makes the wait longer; a right code sets it back to zero, even
    // straight after two failures.
    EXPECT_GT(wait, first);
    EXPECT_GT(first, 0);
    EXPECT_TRUE(gate.tryCode(QStringLiteral("1234567"), &wait));
    EXPECT_EQ(wait, 0);

    EXPECT_TRUE(CompanySettingsEditable()); // no hosting server set
    SetInstallSetting(QStringLiteral("HostingServerName"), QStringLiteral("ftp.host"));
    // The settings become read-only when this account equals the hosting server name, unless the
    // user is the maintenance user. The steps below change one of these conditions at a time.
    Sys.ftpAcc = QStringLiteral("ftp.host");
    CurrentUserID = QStringLiteral("ABC");
    EXPECT_FALSE(CompanySettingsEditable());
    SetInstallSetting(QStringLiteral("MaintenanceUserID"), QStringLiteral("ABC"));
    EXPECT_TRUE(CompanySettingsEditable());
    Sys.ftpAcc = QStringLiteral("other");
    // This user is not the maintenance user, so the settings are editable only because the account
    // no longer matches the hosting server.
    CurrentUserID = QStringLiteral("XYZ");
    EXPECT_TRUE(CompanySettingsEditable());
}

// Looks only at generated SQL text, so it needs no database and can check the SQL Server form on
// any machine.
TEST(CompanyProfileSql, KeyIsQuotedWhereTheDialectReservesIt)
{
    // SQL Server reserves Key: every statement and the table's DDL bracket it there.
    static const QRegularExpression bareKey(QStringLiteral(R"((?<!\[)\bKey\b(?!\]))"));
    const CompanyProfileSql ss = CompanyProfileStatements(DbKind::SqlServer);
    for (const QString& sql : {ss.select, ss.count, ss.insert, ss.update}) {
        EXPECT_TRUE(sql.contains(QStringLiteral("[Key]"))) << sql.toStdString();
        // The pattern finds Key as a whole word without a bracket on either side, so one bare use
        // fails even when the same statement also has a bracketed one.
        EXPECT_FALSE(bareKey.match(sql).hasMatch()) << sql.toStdString();
    }
    EXPECT_EQ(ss.count, QStringLiteral("SELECT COUNT(*) FROM CompanyProfile WHERE [Key] = ?"));
    EXPECT_TRUE(ss.insert.startsWith(QStringLiteral("INSERT INTO CompanyProfile ([Key],CompanyName,RegNo,")));
    const TableDef* t = Catalog::instance().table(QStringLiteral("CompanyProfile"));
    ASSERT_TRUE(t);
    const QStringList ddl = CreateTableSql(*t, DbKind::SqlServer);
    // The first statement creates the table and the second an index on the key column; both have
    // to quote the name.
    ASSERT_EQ(ddl.size(), 2);
    EXPECT_TRUE(ddl.at(0).contains(QStringLiteral("([Key] NVARCHAR(50) NOT NULL, CompanyName NVARCHAR(100)"))) << ddl.at(0).toStdString();
    EXPECT_TRUE(ddl.at(1).endsWith(QStringLiteral("ON CompanyProfile ([Key])"))) << ddl.at(1).toStdString();
    // The other dialects keep the name as it stands.
    for (DbKind k : {DbKind::SQLite, DbKind::PostgreSQL}) {
        EXPECT_EQ(CompanyProfileStatements(k).count, QStringLiteral("SELECT COUNT(*) FROM CompanyProfile WHERE Key = ?"));
        EXPECT_TRUE(CreateTableSql(*t, k).at(0).contains(QStringLiteral("(Key VARCHAR(50) NOT NULL,")));
    }
    // Only reserved names get brackets, so other columns read the same in all dialects. The match
    // ignores case, and the name keeps the case it was given.
    EXPECT_EQ(Dialect::quoteName(DbKind::SqlServer, QStringLiteral("CompanyName")), QStringLiteral("CompanyName"));
    EXPECT_EQ(Dialect::quoteName(DbKind::SqlServer, QStringLiteral("key")), QStringLiteral("[key]"));
}

TEST_F(MastersTest, CompanyProfileSave)
{
    const QString key = QStringLiteral("KEY1");
    EXPECT_EQ(LoadCompanyProfile(key).matches, 0);
    QStringList v;
    // The values have no names and go to the columns by position, so the list must keep its length
    // and order.
    for (int i = 0; i < 14; ++i) v << QStringLiteral("v%1").arg(i);
    v[3] = QString();
    ASSERT_TRUE(SaveCompanyProfile(key, v).ok);
    ProfileLoad l = LoadCompanyProfile(key);
    ASSERT_EQ(l.matches, 1);
    // Holds for the null entry as well, because Qt treats a null QString and an empty one as
    // equal.
    EXPECT_EQ(l.values, v);
    v[0] = QStringLiteral("Changed");
    ASSERT_TRUE(SaveCompanyProfile(key, v).ok);
    // The second save found the row for the key and updated it, so the count stays at one.
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT COUNT(*) FROM CompanyProfile")), QStringLiteral("1"));
    EXPECT_EQ(LoadCompanyProfile(key).values.first(), QStringLiteral("Changed"));
    // Two rows for the key: shown empty, and neither is overwritten.
    InsertRow(QStringLiteral("CompanyProfile"), {"Key", "CompanyName"}, {key, QStringLiteral("Second")});
    l = LoadCompanyProfile(key);
    EXPECT_EQ(l.matches, 2);
    EXPECT_TRUE(l.values.isEmpty());
    // The list still begins with "Changed", so an update by key alone would rename both rows.
    // Finding "Second" afterwards shows that the save stopped before writing.
    const ProfileSave s = SaveCompanyProfile(key, v);
    EXPECT_FALSE(s.ok);
    EXPECT_FALSE(s.message.isEmpty());
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT COUNT(*) FROM CompanyProfile WHERE CompanyName = 'Second'")), QStringLiteral("1"));
}
