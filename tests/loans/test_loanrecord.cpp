/*
 * Checks how a loan's fields become SQL for LoanMast and which stored statuses keep a loan from
 * loading. The column lists fix which values are written and in what order, LoanSqlValue turns
 * each screen text into a literal by its column, and the insert and update statements are then run
 * against the database. That last step uses the loan fixture; the other tests compare return
 * values alone. A change to the column lists has to be matched here and in the table catalog.
 */
#include "loanfixture.h"
#include "core/catalog.h"
#include "loans/record/loanload.h"
#include "loans/record/loanrecord.h"

TEST(LoanRecord, InsertListIsTheStatedOrderAndUpdateLeavesTheCreationColumns)
{
    QStringList expected = {"LoanID", "CompCode", "CustID", "TrxDate", "LoanAmt", "LoanAmt2", "TopUpAmt", "InsRate",
                            "PayOutAmt", "DepositAmt", "LoanTerm", "ProcessFee", "LoanTypeID", "OfferDays",
                            "FirstPayment", "InstallmentAmt", "LastPayment", "NextDueDate", "IntType",
                            "LateChargePerDay", "DragLoan"};
    const QStringList g = {"GuarantorName", "GuarantorNIC", "GuarantorOIC", "GuarantorOthIC", "GuarantorRelationship",
                           "GuarantorComp", "GuarantorCompBiz", "GuarantorCompPos", "GuarantorCompIncome",
                           "GuarantorCompAdd1", "GuarantorCompAdd2", "GuarantorCompAdd3", "GuarantorCompPostCode",
                           "GuarantorCompCity", "GuarantorCompState", "GuarantorRace", "GuarantorGender",
                           "GuarantorCompTel1", "GuarantorCompFax1", "GuarantorHP1", "GuarantorMN"};
    expected << g;
    // The second guarantor repeats the 21 names with a 2 added at the end, so GuarantorCompAdd1
    // becomes GuarantorCompAdd12 and does not collide with GuarantorCompAdd2.
    for (const QString& c : g) expected << c + "2";
    expected << QStringList{"SalesmanID", "SalesmanComm", "AdvertiseID", "LoanStatus", "LoanGroupID", "TotPay", "TotInt",
                            "TotCharge", "LoanBal", "TotDiscAmt", "LastPaymentDate", "TotCollectorAmt", "Bank",
                            "BankBranch", "Memo1", "Memo2", "Memo3", "Memo4", "Memo5", "LoanPurpose", "Introducer",
                            "IntroducerAmt", "LoanDuration", "OldLoanCode", "AgreementNo", "AgreementPrint",
                            "NumberToText", "BankBook", "ATMCardNo", "ATMPinNo", "NextCall", "LastPaymentNo", "UserID",
                            "CloseBal", "SchChanged", "LoanType", "DragIntType", "StampingDate", "Pic1", "Pic2",
                            "DateCreated", "CollateralID", "LoanTerm2", "InstallmentAmt2", "LastPayment2", "PayOutAmt2",
                            "InsRate2", "TermInt", "OathsAmt", "LegalFee", "MiscAmt", "DepositAmt2", "PayExtra",
                            "SIBank", "SIBankBranch", "SIBankContactPerson", "SIBankContactNo", "SIBankNo", "SIBankAmt",
                            "SIBankDate", "ForceSalesAmt", "ValuerName", "IntDate", "ValuerFrom", "ValuationDate",
                            "PropertyStatus", "PropertyAdd1", "PropertyType", "BuiltUpArea", "LandArea", "LandStatus",
                            "LeaseHoldExpDate", "ExpectRental", "TitleType", "TitleNo", "Mukim", "LotNoPTNo",
                            "District", "SectionNo", "State", "PurchasePrice", "PropertyLand", "BumiPrice",
                            "Construction", "InsuranceComp", "SumInsured", "CustID2", "CustName2", "CustNIC2",
                            "CustAdd12", "MRTA", "LoanTerm3", "SpecialSch", "StopInt", "OwnerName", "EndTermIntDate"};
    EXPECT_EQ(LoanMastColumns(), expected);
    // 21 loan columns, 21 for each of the two guarantors and 96 more make 159.
    EXPECT_EQ(LoanMastColumns().size(), 159);
    // With true the three AMLA columns follow the 159, so the positions before them do not move.
    EXPECT_EQ(LoanMastInsertColumns(true).mid(159), (QStringList{"AMLACode", "AMLADesc", "AMLAID"}));
    // 13 fewer than the insert list.
    EXPECT_EQ(LoanMastUpdateColumns().size(), 146);
    for (const QString& c : LoanMastCreationColumns()) EXPECT_FALSE(LoanMastUpdateColumns().contains(c)) << c.toStdString();
    // Every column is one of the table's.
    const TableDef* t = Catalog::instance().table("LoanMast");
    // Stops the test here, because the loop below uses the pointer.
    ASSERT_NE(t, nullptr);
    for (const QString& c : LoanMastInsertColumns(true)) EXPECT_NE(t->column(c), nullptr) << c.toStdString();
}

TEST(LoanRecord, ValueForms)
{
    // The column decides the form, not the look of the text: LoanTerm 12 is quoted while InsRate
    // 18 is bare, and SchChanged is bare while DragLoan is quoted. Amounts lose their thousands
    // commas and dates turn from day first to year first. Empty text gives 0 for a number, null
    // for a date and '' for a text column. A quote inside a text is doubled, so O'NEIL stays one
    // literal.
    struct Case { const char* col; const char* text; const char* sql; } cases[] = {
        {"LoanAmt", "1,234.50", "1234.50"}, {"LoanAmt", "", "0"},         {"InsRate", "18", "18"},
        {"LoanTerm", "12", "'12'"},         {"DragLoan", "1", "'1'"},      {"SpecialSch", "0", "'0'"},
        {"SchChanged", "1", "1"},           {"TrxDate", "01-03-2024", "'2024-03-01'"}, {"NextCall", "", "null"},
        {"CustID", "O'NEIL", "'O''NEIL'"},  {"Memo4", "", "''"},           {"OfferDays", "", "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(LoanSqlValue(c.col, c.text), QString::fromLatin1(c.sql)) << c.col << " " << c.text;
}

class LoanRecordDb : public LoanTest {};

TEST_F(LoanRecordDb, InsertAndUpdateRunOnTheDatabase)
{
    // Most columns are left unset, so the insert also shows that missing fields still give values
    // the table accepts.
    LoanFields f;
    f["LoanID"] = "HQ0001-002"; f["CompCode"] = "HQ"; f["CustID"] = "HQ0001"; f["TrxDate"] = "01-03-2024";
    f["LoanAmt"] = "5,000.00"; f["LoanTerm"] = "12"; f["DragLoan"] = "0"; f["SpecialSch"] = "0"; f["AgreementPrint"] = "0";
    f["SchChanged"] = "0"; f["LoanStatus"] = "ACTIVE"; f["UserID"] = "ADM1"; f["DateCreated"] = "2024-03-01 10:00:00";
    f["AMLACode"] = "P1";
    Exec(LoanInsertSql(f, true));
    EXPECT_EQ(value("SELECT LoanAmt FROM LoanMast WHERE LoanID = 'HQ0001-002'").toDouble(), 5000.0);
    // NextDueDate was not set, and a date without text has to be stored as null and not as an
    // empty string.
    EXPECT_TRUE(value("SELECT COUNT(*) FROM LoanMast WHERE LoanID = 'HQ0001-002' AND NextDueDate IS NULL") == "1");
    // The same record is used again, so LoanID still points the update at the inserted row.
    f["LoanAmt"] = "6000"; f["UserID"] = "OTHER";
    Exec(LoanUpdateSql(f, false));
    EXPECT_EQ(value("SELECT LoanAmt FROM LoanMast WHERE LoanID = 'HQ0001-002'").toDouble(), 6000.0);
    // The record now says OTHER, but UserID is not written by an update, so the user who created
    // the loan stays.
    EXPECT_EQ(value("SELECT UserID FROM LoanMast WHERE LoanID = 'HQ0001-002'"), "ADM1");
    EXPECT_EQ(value("SELECT AMLACode FROM LoanMast WHERE LoanID = 'HQ0001-002'"), "P1");
}

// The status compares exactly: in small letters or with blanks it matches neither value and
// loads in every mode.
TEST(LoanRecord, StatusRefusalComparesExactly)
{
    // CLOSED is refused for Edit, New and Close, and ACTIVE for Open. Delete takes a CLOSED loan.
    // "CLOSED " with its trailing blank is not equal to CLOSED, so Close Loan loads it, and BAD
    // DEBT matches neither word.
    struct Case { const char* mode; const char* status; bool refused; } cases[] = {
        {"Edit Loan", "CLOSED", true},   {"New Loan", "CLOSED", true},     {"Close Loan", "CLOSED", true},
        {"Open Loan", "ACTIVE", true},   {"Open Loan", "CLOSED", false},   {"Delete Loan", "CLOSED", false},
        {"Edit Loan", "closed", false},  {"Close Loan", " Closed ", false}, {"Open Loan", "active", false},
        {"Close Loan", "CLOSED ", false}, {"Edit Loan", "ACTIVE", false},  {"Edit Loan", "BAD DEBT", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LoanStatusRefused(c.mode, c.status), c.refused) << c.mode << " " << c.status;
}
