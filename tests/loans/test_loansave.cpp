/*
 * Runs loan saves, closes, reopens and deletions against a database and then reads the tables back
 * with plain SQL, so the checks rest on what was stored and not only on the returned outcome.
 * Small query helpers turn the stored text into counts and money, and the fixture adds two
 * salesmen with zero commission to the base data. Edits start from the stored row turned back into
 * screen fields, are changed in one or two places and saved again. Late failures are forced by a
 * trigger that refuses updates of the customer, which must be dropped before a save can succeed.
 * One test starts worker processes to make saves compete, and the last checks the posting rule
 * without the fixture.
 */
#include "loanfixture.h"
#include "loansave_fields.h"
#include "core/dialect.h"
#include "loans/record/loanload.h"
#include "loans/record/loansave.h"
#include "schedule/rebuild.h"
#include "core/logs.h"
#include <QProcess>
#include <functional>

namespace {
// The table and condition are spliced into the SQL text, while values belong in b and are bound to
// the question marks. An empty list suits a condition that already holds its literals.
int count(const QString& table, const QString& where, const QVariantList& b)
{
    return QueryValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where), b).toInt();
}
// A result that does not parse as money reads as Money(), the zero amount. A check against zero
// therefore cannot tell a stored 0 from a value that failed to parse.
Money money(const QString& sql, const QVariantList& b = {}) { return Money::parse(QueryValue(sql, b)).value_or(Money()); }
// The column name goes straight into the SQL, because a column cannot be bound as a value. It
// reads customer HQ0001 only; tests with another customer query CustMast themselves.
Money custTotal(const char* col)
{
    return money(QStringLiteral("SELECT %1 FROM CustMast WHERE CustID = 'HQ0001'").arg(QString::fromLatin1(col)));
}
Money comm(const char* s) { return money("SELECT TotAccComm FROM SalesmanMast WHERE SalesmanID = ?", {QString::fromLatin1(s)}); }
// Dereferences the parse result without a check, so pass only literals that are well-formed
// amounts.
Money m(const char* t) { return *Money::parse(QString::fromLatin1(t)); }

// The tables that must hold no row of a new loan once its save has been rolled back.
const char* kLoanTables[] = {"LoanMast", "SchMast", "SchMast2", "PaymentList"};
}

// Fixture for the tests that need stored loans. It builds on the base data, where HQ0001 owns two
// loans of 5,000.00, HQ0001-001 and BR0001-001, each with a balance of 5,900.00.
class LoanSave : public LoanTest {
protected:
    void SetUp() override
    {
        LoanTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be tested here before any SQL runs.
        if (IsSkipped() || HasFatalFailure()) return;
        // Both salesmen start from zero, so a commission read later in a test is what the saves
        // added, unless the test sets another start itself.
        Exec("INSERT INTO SalesmanMast (SalesmanID, SalesmanName, TotAccComm, TotPayComm) VALUES ('S1', 'ALI', 0, 0)");
        Exec("INSERT INTO SalesmanMast (SalesmanID, SalesmanName, TotAccComm, TotPayComm) VALUES ('S2', 'ABU', 0, 0)");
    }
    // Books a loan in New mode and hands back the whole outcome. It asserts nothing, so the caller
    // must check ok before using loanId.
    static LoanSaveOutcome saveNew(const QString& cust, const QString& salesman = "S1", const QString& c = "20")
    {
        LoanSaveInput in;
        in.fields = NewLoanOf(cust, salesman, c);
        in.mode = LoanMode::New;
        return SaveLoan(in);
    }
    // The stored row as the screen's fields hold it after a load.
    static LoanFields storedFields(const QString& loanId)
    {
        const Recordset rs = ReadLoanRow(loanId);
        LoanFields f;
        for (const QString& c : LoanMastColumns()) {
            const QVariant v = rs.value(0, c);
            // A null column becomes an empty string and not a missing key. The difference matters,
            // since the columns removed below are meant to be missing.
            if (v.isNull()) f[c] = QString();
            else if (LoanColumnKindOf(c) == LoanColumnKind::Date) f[c] = rs.date(0, c) ? rs.date(0, c)->toString("dd-MM-yyyy") : QString();
            else f[c] = rs.text(0, c);
        }
        // These three are taken out so that the save receives no value for them. The edit test
        // relies on this to show that columns absent from the fields keep their stored values and
        // are not blanked.
        f.remove("BankBook");
        f.remove("ATMCardNo");
        f.remove("ATMPinNo");
        return f;
    }
};

TEST_F(LoanSave, NewLoanWritesEveryTableAndTheTotalsFromTheStoredLoans)
{
    // The counter is set behind the stored loans on purpose: 000 would lead to code 001, which
    // HQ0001-001 already uses.
    Exec("INSERT INTO NumberMast (CustID, LoanNo, PaymentNo) VALUES ('HQ0001', '000', '000')");
    const LoanSaveOutcome o = saveNew("HQ0001");
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    // 001 is taken by a stored loan, so the counter moves past it.
    EXPECT_EQ(o.loanId, "HQ0001-002");
    EXPECT_TRUE(o.created);
    EXPECT_EQ(value("SELECT LoanNo FROM NumberMast WHERE CustID = 'HQ0001'"), "003");
    // NumberMast also holds a row keyed by the loan code itself, created with the loan, beside the
    // row keyed by the customer.
    EXPECT_EQ(value("SELECT LoanNo FROM NumberMast WHERE CustID = 'HQ0001-002'"), "001");
    EXPECT_EQ(value("SELECT PaymentNo FROM NumberMast WHERE CustID = 'HQ0001-002'"), "001");
    EXPECT_EQ(value("SELECT LoanStatus FROM LoanMast WHERE LoanID = 'HQ0001-002'"), "ACTIVE");
    EXPECT_EQ(value("SELECT UserID FROM LoanMast WHERE LoanID = 'HQ0001-002'"), "ADM1");
    EXPECT_EQ(money("SELECT LoanAmt FROM LoanMast WHERE LoanID = 'HQ0001-002'"), m("1000"));
    // One row for each of the 12 months in all three schedule tables.
    for (const char* t : {"SchMast", "SchMast2", "PaymentList"})
        EXPECT_EQ(count(t, "LoanID = ?", {o.loanId}), 12) << t;
    EXPECT_EQ(money("SELECT TotLoanInt FROM LoanMast WHERE LoanID = 'HQ0001-002'"), m("120"));
    // Two stored loans of 5,000.00 (balance 5,900.00 each) and the new one.
    EXPECT_EQ(custTotal("TotLoan"), m("11000"));
    EXPECT_EQ(custTotal("TotLoanAmt2"), m("11000"));
    // 5,900.00 + 5,900.00 + 1,120.00, the last being the new loan's 1,000.00 plus its 120.00
    // interest.
    EXPECT_EQ(custTotal("TotLoanBal"), m("12920"));
    EXPECT_EQ(custTotal("TotTopUpAmt"), m("0"));
    EXPECT_EQ(comm("S1"), m("20"));
}

// The stored counter is the number the next loan takes, and the save leaves it one higher. 000
// counts as 001. Three digits are a minimum width and not a limit: 099 gives -099 and leaves 100,
// while 999 gives -999 and leaves 1000.
TEST_F(LoanSave, LoanCodesFollowTheCustomersCounter)
{
    struct Case { const char* stored; const char* code; const char* after; } cases[] = {
        {"000", "-001", "002"}, {"001", "-001", "002"}, {"099", "-099", "100"}, {"999", "-999", "1000"}, {"1000", "-1000", "1001"},
        {nullptr, "-001", "002"}, // a customer without a counter gets one
    };
    int i = 0;
    for (const auto& c : cases) {
        // A fresh customer for each case, K1 to K6, so that no loan or counter of an earlier case
        // affects the code.
        const QString cust = QStringLiteral("K%1").arg(++i);
        addCustomer(qPrintable(cust), "HQ", "KOH", "ACTIVE");
        // The null case inserts no counter row, which leaves it to the save to create one.
        if (c.stored) Exec("INSERT INTO NumberMast (CustID, LoanNo, PaymentNo) VALUES (?, ?, '000')", {cust, QString::fromLatin1(c.stored)});
        const LoanSaveOutcome o = saveNew(cust);
        ASSERT_TRUE(o.ok) << o.error.toStdString();
        EXPECT_EQ(o.loanId, cust + QString::fromLatin1(c.code));
        EXPECT_EQ(value("SELECT LoanNo FROM NumberMast WHERE CustID = ?", {cust}), QString::fromLatin1(c.after));
    }
}

TEST_F(LoanSave, FailureAfterTheScheduleRollsEverythingBackAndGivesTheCodeBack)
{
    addCustomer("FX1", "HQ", "FOX", "ACTIVE");
    Exec("INSERT INTO NumberMast (CustID, LoanNo, PaymentNo) VALUES ('FX1', '000', '000')");
    // The application starts with an empty LoanID. The save fills it in, so it is one more write
    // that the rollback has to undo.
    Exec("INSERT INTO AppMast (AppID, CustID, LoanID) VALUES ('HQ#AP0001', 'FX1', '')");
    // The totals run after the schedule write: a trigger makes them fail.
    if (Db::kind() == DbKind::PostgreSQL) {
        // PostgreSQL triggers need a function to call, whereas the other branch can raise the
        // error in the trigger body.
        Exec("CREATE FUNCTION kestrel_boom() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'injected failure'; END $$ LANGUAGE plpgsql");
        Exec("CREATE TRIGGER boom BEFORE UPDATE ON CustMast FOR EACH ROW EXECUTE FUNCTION kestrel_boom()");
    } else {
        Exec("CREATE TRIGGER boom BEFORE UPDATE ON CustMast BEGIN SELECT RAISE(ABORT, 'injected failure'); END");
    }
    LoanSaveInput in;
    in.fields = NewLoanOf("FX1", "S1", "20");
    in.mode = LoanMode::New;
    in.importedAppId = "HQ#AP0001";
    const LoanSaveOutcome o = SaveLoan(in);
    EXPECT_FALSE(o.ok);
    EXPECT_TRUE(o.error.contains("injected failure")) << o.error.toStdString();
    // A failed save reports no loan code, even though one had been worked out before the failure.
    EXPECT_TRUE(o.loanId.isEmpty());
    for (const char* t : kLoanTables) EXPECT_EQ(count(t, "LoanID = 'FX1-001'", {}), 0) << t;
    EXPECT_EQ(count("NumberMast", "CustID = 'FX1-001'", {}), 0);
    // The counter is back at 000, so the code taken by the failed save is free again. The second
    // save below proves it by getting FX1-001.
    EXPECT_EQ(value("SELECT LoanNo FROM NumberMast WHERE CustID = 'FX1'"), "000");
    EXPECT_EQ(value("SELECT LoanID FROM AppMast WHERE AppID = 'HQ#AP0001'"), "");
    EXPECT_EQ(comm("S1"), m("0"));

    // PostgreSQL needs the table name to drop a trigger; the other branch takes the trigger name
    // alone.
    Exec("DROP TRIGGER boom" + QString(Db::kind() == DbKind::PostgreSQL ? " ON CustMast" : ""));
    // The same input is sent again. It can only succeed with the same code if the first attempt
    // left no loan row, counter change or application link behind.
    const LoanSaveOutcome again = SaveLoan(in);
    ASSERT_TRUE(again.ok) << again.error.toStdString();
    EXPECT_EQ(again.loanId, "FX1-001");
    EXPECT_EQ(count("LoanMast", "LoanID = 'FX1-001'", {}), 1);
    EXPECT_EQ(value("SELECT LoanID FROM AppMast WHERE AppID = 'HQ#AP0001'"), "FX1-001");
}

// An edit must find its row and never falls back to creating the loan. No schedule is written for
// the unknown code, and the customer's total keeps its starting 0 because the totals are not
// summed either.
TEST_F(LoanSave, EditOfAMissingLoanChangesNothing)
{
    LoanSaveInput in;
    in.fields = NewLoanOf("HQ0001");
    in.fields["LoanID"] = "HQ0001-009";
    in.mode = LoanMode::Edit;
    const LoanSaveOutcome o = SaveLoan(in);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.error, "Loan ID HQ0001-009 not found");
    EXPECT_EQ(count("SchMast", "LoanID = 'HQ0001-009'", {}), 0);
    EXPECT_EQ(custTotal("TotLoan"), m("0"));
}

TEST_F(LoanSave, EditCloseReopenDeleteKeepTheTotalsOfTwoLoans)
{
    // Gives the three columns that storedFields leaves out a recognisable value, so that the edit
    // below can be seen to keep them.
    Exec("UPDATE LoanMast SET BankBook = 'BB-1', ATMCardNo = '4111', ATMPinNo = 'kept-pin' WHERE LoanID = 'HQ0001-001'");
    // The values the save requires: 5,000.00 at 18 per cent over 12 months.
    Exec("UPDATE LoanMast SET NextDueDate = '2024-04-01', FirstPayment = 491.67, InstallmentAmt = 491.67, "
         "LastPayment = 491.63, LateChargePerDay = 18, LoanTerm2 = 0, IntType = '$' WHERE LoanID = 'HQ0001-001'");
    LoanSaveInput in;
    in.fields = storedFields("HQ0001-001");
    // The two amounts are written in different forms, with and without separator and decimals, and
    // both must be stored as 6,000.00.
    in.fields["LoanAmt"] = "6,000.00";
    in.fields["LoanAmt2"] = "6000";
    in.fields["SalesmanID"] = "S2";
    in.fields["SalesmanComm"] = "30";
    // With the terms locked, the raised loan amount is stored but the balance is not worked out
    // again from it.
    in.termsEditable = false;
    in.mode = LoanMode::Edit;
    const LoanSaveOutcome e = SaveLoan(in);
    ASSERT_TRUE(e.ok) << e.error.toStdString();
    EXPECT_FALSE(e.created);
    EXPECT_EQ(value("SELECT BankBook FROM LoanMast WHERE LoanID = 'HQ0001-001'"), "BB-1");
    EXPECT_EQ(value("SELECT ATMCardNo FROM LoanMast WHERE LoanID = 'HQ0001-001'"), "4111");
    EXPECT_EQ(value("SELECT ATMPinNo FROM LoanMast WHERE LoanID = 'HQ0001-001'"), "kept-pin");
    // 6,000.00 for the edited loan plus 5,000.00 for the other one.
    EXPECT_EQ(custTotal("TotLoan"), m("11000"));
    EXPECT_EQ(custTotal("TotLoanAmt2"), m("11000"));
    // Still 5,900.00 twice, since the edit left the balance of the changed loan alone.
    EXPECT_EQ(custTotal("TotLoanBal"), m("11800"));
    EXPECT_EQ(comm("S2"), m("30"));
    EXPECT_EQ(comm("S1"), m("0"));

    // Closing moves the balance from LoanBal to CloseBal and reopening moves it back, so the
    // customer's total falls from 11,800.00 to 5,900.00 and returns. The pair runs twice to show
    // that a round trip leaves nothing behind that would shift the amounts of the next one.
    struct Step { const char* what; Money loanBal, closeBal, totBal; const char* status; } steps[] = {
        {"close", m("0"), m("5900"), m("5900"), "CLOSED"},
        {"reopen", m("5900"), m("0"), m("11800"), "ACTIVE"},
        {"close", m("0"), m("5900"), m("5900"), "CLOSED"},
        {"reopen", m("5900"), m("0"), m("11800"), "ACTIVE"},
    };
    for (const auto& s : steps) {
        const bool close = QByteArray(s.what) == "close";
        const LoanRecordOutcome r = close ? CloseLoanRecord("HQ0001-001", LoanMode::Close) : ReopenLoanRecord("HQ0001-001", LoanMode::Open);
        ASSERT_TRUE(r.ok) << s.what << " " << r.error.toStdString();
        // Both directions report the amount moved, which is the same 5,900.00 whether the loan is
        // being closed or reopened.
        EXPECT_EQ(r.balance, m("5900")) << s.what;
        EXPECT_EQ(money("SELECT LoanBal FROM LoanMast WHERE LoanID = 'HQ0001-001'"), s.loanBal) << s.what;
        EXPECT_EQ(money("SELECT CloseBal FROM LoanMast WHERE LoanID = 'HQ0001-001'"), s.closeBal) << s.what;
        EXPECT_EQ(value("SELECT LoanStatus FROM LoanMast WHERE LoanID = 'HQ0001-001'"), s.status);
        EXPECT_EQ(custTotal("TotLoanBal"), s.totBal) << s.what;
        // Closing and reopening never lower the second loan amounts.
        EXPECT_EQ(custTotal("TotLoanAmt2"), m("11000")) << s.what;
        EXPECT_EQ(custTotal("TotLoan"), m("11000")) << s.what;
    }
    // A second close of a closed loan is refused and changes nothing.
    CloseLoanRecord("HQ0001-001", LoanMode::Close);
    const LoanRecordOutcome twice = CloseLoanRecord("HQ0001-001", LoanMode::Close);
    EXPECT_FALSE(twice.ok);
    // CloseBal must still hold 5,900.00. A second close that ran would have moved the now zero
    // LoanBal over it and lost the amount needed for reopening.
    EXPECT_EQ(money("SELECT CloseBal FROM LoanMast WHERE LoanID = 'HQ0001-001'"), m("5900"));
    ReopenLoanRecord("HQ0001-001", LoanMode::Open);

    // Rows of the loan in every table, and one of the other loan that must stay.
    Exec("INSERT INTO NumberMast (CustID, LoanNo, PaymentNo) VALUES ('HQ0001', '002', '000')");
    // The counter row keyed by the loan code has to go with the loan, while the customer's own row
    // above it has to stay.
    Exec("INSERT INTO NumberMast (CustID, LoanNo, PaymentNo) VALUES ('HQ0001-001', '001', '004')");
    // Both loans get the same set of rows, so a deletion with too wide a condition shows up as
    // missing rows of BR0001-001.
    for (const char* id : {"HQ0001-001", "BR0001-001"}) {
        const QString l = QString::fromLatin1(id);
        Exec("INSERT INTO PaymentMast (PayID, LoanID, PayAmt) VALUES (?, ?, 100)", {l + "-P1", l});
        Exec("INSERT INTO PaymentMast (PayID, LoanID, PayAmt) VALUES (?, ?, 100)", {l + "-P2", l});
        Exec("INSERT INTO ChargeMast (ChargeID, LoanID, ChargeAmt) VALUES (?, ?, 5)", {l + "-C", l});
        Exec("INSERT INTO PaymentList (LoanID, SeqNo) VALUES (?, 1)", {l});
        Exec("INSERT INTO DrawDownMast (SID, LoanID, DrawDownAmt) VALUES (?, ?, 0)", {l + "-D", l});
        Exec("INSERT INTO ChqMast (LoanID, ChqNo) VALUES (?, 'Q1')", {l});
        Exec("INSERT INTO FollowUpMast (LoanID, HisStatus) VALUES (?, 'CALL')", {l});
        Exec("INSERT INTO SchMast (SchID, LoanID) VALUES (1, ?)", {l});
        Exec("INSERT INTO SchMast2 (SchID, LoanID) VALUES (1, ?)", {l});
    }
    const char* tables[] = {"PaymentMast", "LoanMast", "ChargeMast", "PaymentList", "DrawDownMast", "ChqMast",
                            "FollowUpMast", "SchMast", "SchMast2"};
    const LoanDeleteAudit audit{"HQ", "6,000.00", "0.00", "01-03-2024"};
    // Another workstation added a payment after the question named two: refused, nothing changes.
    const LoanRecordOutcome stale = DeleteLoanRecord("HQ0001-001", 1, LoanMode::Delete, audit);
    EXPECT_FALSE(stale.ok);
    EXPECT_EQ(count("LoanMast", "LoanID = 'HQ0001-001'", {}), 1);
    EXPECT_EQ(count("PaymentMast", "LoanID = 'HQ0001-001'", {}), 2);

    // The count is read just before the deletion and is now 2, matching the stored payments, so
    // the same request that was refused with 1 goes through.
    const LoanRecordOutcome d = DeleteLoanRecord("HQ0001-001", CountLoanPayments("HQ0001-001"), LoanMode::Delete, audit);
    ASSERT_TRUE(d.ok) << d.error.toStdString();
    for (const char* t : tables) {
        EXPECT_EQ(count(t, "LoanID = 'HQ0001-001'", {}), 0) << t;
        // At least one, because the base data may hold rows of this loan besides those inserted
        // above.
        EXPECT_GE(count(t, "LoanID = 'BR0001-001'", {}), 1) << t;
    }
    EXPECT_EQ(count("NumberMast", "CustID = 'HQ0001-001'", {}), 0);
    // Deleting a loan does not turn the customer's counter back.
    EXPECT_EQ(value("SELECT LoanNo FROM NumberMast WHERE CustID = 'HQ0001'"), "002");
    EXPECT_EQ(custTotal("TotLoan"), m("5000"));
    EXPECT_EQ(custTotal("TotLoanBal"), m("5900"));
    EXPECT_EQ(custTotal("TotLoanAmt2"), m("5000"));
    // The 30.00 that the edit gave to S2 is taken off again with the loan.
    EXPECT_EQ(comm("S2"), m("0"));
}

TEST_F(LoanSave, CommissionMovesByEachChangeOfTheLoan)
{
    // S1 already holds 100.00 earned on loans this book does not list; each step moves only
    // the loan's own part, from the salesman the stored row names.
    Exec("UPDATE SalesmanMast SET TotAccComm = 100 WHERE SalesmanID = 'S1'");
    // An empty total, to show that adding to it gives the commission itself: 7.50 in the second
    // step and not an empty result.
    Exec("UPDATE SalesmanMast SET TotAccComm = NULL WHERE SalesmanID = 'S2'");
    const LoanSaveOutcome o = saveNew("HQ0001", "S1", "20");
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    EXPECT_EQ(comm("S1"), m("120"));

    // Each row gives the salesman and commission to save, then the totals expected for S1 and S2.
    // The steps build on one another: the first takes S1 from 120 to 125, the second takes the
    // whole 25 off S1 and adds 7.50 to S2, the third takes 7.50 off S2, and the last gives S1 100
    // + 12.25.
    struct Step { const char* salesman; const char* comm; const char* s1; const char* s2; } steps[] = {
        {"S1", "25", "125", "0"},     // more commission, same salesman
        {"S2", "7.5", "100", "7.5"},  // moved to a salesman whose total was empty
        {"NIL", "9", "100", "0"},     // a salesman without a row: nothing to add to
        {"S1", "12.25", "112.25", "0"},
    };
    for (const auto& s : steps) {
        LoanSaveInput in;
        // Read anew in every step, so the fields carry what the previous step stored.
        in.fields = storedFields(o.loanId);
        in.fields["SalesmanID"] = s.salesman;
        in.fields["SalesmanComm"] = s.comm;
        in.termsEditable = false;
        in.mode = LoanMode::Edit;
        const LoanSaveOutcome e = SaveLoan(in);
        ASSERT_TRUE(e.ok) << s.salesman << " " << e.error.toStdString();
        EXPECT_EQ(comm("S1"), m(s.s1)) << s.salesman;
        EXPECT_EQ(comm("S2"), m(s.s2)) << s.salesman;
    }
    // Closing and reopening leave the commission where it is; the deletion takes it off.
    ASSERT_TRUE(CloseLoanRecord(o.loanId, LoanMode::Close).ok);
    ASSERT_TRUE(ReopenLoanRecord(o.loanId, LoanMode::Open).ok);
    EXPECT_EQ(comm("S1"), m("112.25"));
    const LoanRecordOutcome d = DeleteLoanRecord(o.loanId, 0, LoanMode::Delete, {"HQ", "1,000.00", "0.00", "01-03-2024"});
    ASSERT_TRUE(d.ok) << d.error.toStdString();
    // Only the loan's own 12.25 is taken off, which leaves the 100.00 that S1 held before the
    // test.
    EXPECT_EQ(comm("S1"), m("100"));
    EXPECT_EQ(comm("S2"), m("0"));
}

TEST_F(LoanSave, SpecialScheduleEditsSurviveTheNextRebuild)
{
    LoanSaveInput in;
    in.fields = NewLoanOf("HQ0001");
    in.mode = LoanMode::New;
    // Each edited row below holds the row number, the payable amount and the capital. An ordinary
    // row has 93.33 and 83.33; the last has 93.37 and 83.37 because it takes up the rounding. Row
    // 1 becomes 143.33 and 133.33, row 12 becomes 43.37 and 33.37.
    in.schChanged = true;
    // Row 1 takes 50.00 more and row 12 50.00 less; the capital still adds up to the loan.
    in.specialSchedule = {{"1", "143.33", "133.33"}, {"12", "43.37", "33.37"}};
    const LoanSaveOutcome o = SaveLoan(in);
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    // The rebuild works the schedule out again from the stored loan, which would bring back the
    // even instalments if the edits were not kept as such.
    ASSERT_TRUE(RebuildLoan(o.loanId));
    EXPECT_EQ(money("SELECT PayableAmt FROM SchMast WHERE LoanID = ? AND SchID = 1", {o.loanId}), m("143.33"));
    EXPECT_EQ(money("SELECT CapitalAmt FROM SchMast WHERE LoanID = ? AND SchID = 12", {o.loanId}), m("33.37"));
    // A row that was not edited keeps the ordinary instalment, so the 50.00 is not spread over the
    // others.
    EXPECT_EQ(money("SELECT PayableAmt FROM SchMast WHERE LoanID = ? AND SchID = 2", {o.loanId}), m("93.33"));
}

TEST_F(LoanSave, TwoWorkstationsSavingLoansOfOneCustomerGetTheirOwnCodes)
{
    const int workers = 2, each = 8;
    addCustomer("TW1", "HQ", "TWO", "ACTIVE");
    QList<QProcess*> procs;
    // All workers are started before the first is waited for; otherwise the saves would run one
    // after another and never compete. They are separate processes, so each has its own database
    // connection.
    for (int i = 0; i < workers; ++i) {
        auto* p = new QProcess;
        p->start(QStringLiteral(LOANSAVE_WORKER), {DataSourceName, "TW1", QString::number(each)});
        procs << p;
    }
    QStringList all;
    for (auto* p : procs) {
        // Exit code and output are read only after the process has ended. The limit is three
        // minutes per worker.
        ASSERT_TRUE(p->waitForFinished(180000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        // A worker prints one loan code per line.
        all << QString::fromLatin1(p->readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        delete p;
    }
    // The count is checked before and after removing duplicates: the first check finds a lost
    // save, the second finds a code given out twice.
    ASSERT_EQ(all.size(), workers * each);
    all.removeDuplicates();
    EXPECT_EQ(all.size(), workers * each);
    EXPECT_EQ(count("LoanMast", "CustID = 'TW1'", {}), workers * each);
    // 16 loans use 001 to 016, so the counter stands at 017.
    EXPECT_EQ(value("SELECT LoanNo FROM NumberMast WHERE CustID = 'TW1'"), QString::number(workers * each + 1).rightJustified(3, '0'));
    // Every save summed what the other had committed.
    EXPECT_EQ(money("SELECT TotLoan FROM CustMast WHERE CustID = 'TW1'"), m("1000") * (workers * each));
    // 10.00 per loan, 160.00 in all. A save that overwrote the other worker's addition would leave
    // less.
    EXPECT_EQ(comm("S1"), m("10") * (workers * each));
}

namespace {
// A failure late in every save of a loan: the totals' update of the customer is refused.
void refuseCustomerUpdates()
{
    if (Db::kind() == DbKind::PostgreSQL) {
        // OR REPLACE is needed because the function outlives its trigger: allowCustomerUpdates
        // drops only the trigger, and the audit test calls this once per case.
        Exec("CREATE OR REPLACE FUNCTION kt_refuse_cust() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'injected failure'; END $$ LANGUAGE plpgsql");
        Exec("CREATE TRIGGER kt_refuse_cust BEFORE UPDATE ON CustMast FOR EACH ROW EXECUTE FUNCTION kt_refuse_cust()");
    } else {
        Exec("CREATE TRIGGER kt_refuse_cust BEFORE UPDATE ON CustMast BEGIN SELECT RAISE(ABORT, 'injected failure'); END");
    }
}
// Must run before refuseCustomerUpdates is called again, since creating a trigger whose name is in
// use fails.
void allowCustomerUpdates()
{
    Exec(Db::kind() == DbKind::PostgreSQL ? "DROP TRIGGER kt_refuse_cust ON CustMast" : "DROP TRIGGER kt_refuse_cust");
}
// Reads the audit store, which has its own connection. Rows not yet moved there are counted by
// queuedRows instead.
int auditRows(const QString& trxId)
{
    return QueryValue("SELECT COUNT(*) FROM TransLogs WHERE TrxID = ?", {trxId}, ConnName::Audit).toInt();
}
int queuedRows() { return QueryValue("SELECT COUNT(*) FROM TransLogsQueue").toInt(); }
}

// The loan's audit row commits with the loan's save: none for a save that failed after the
// loan row was written, one for a save that committed.
TEST_F(LoanSave, TheAuditRowCommitsWithTheSaveOrNotAtAll)
{
    Sys.TransLogs = true;
    const LoanSaveOutcome booked = saveNew("HQ0001");
    ASSERT_TRUE(booked.ok) << booked.error.toStdString();
    // Clears the row written by booking the loan, so that each case below counts only its own.
    Exec("DELETE FROM TransLogs", {}, ConnName::Audit);
    // Each case runs twice, first with customer updates refused and then allowed. The deletion
    // comes last because the edit needs the booked loan to exist.
    struct Case {
        const char* what;
        const char* type;
        std::function<QString(bool*, QString*)> run; // the loan code it saved, ok and the error
    } cases[] = {
        {"new", "Create",
         [](bool* ok, QString* error) {
             LoanSaveInput in;
             in.fields = NewLoanOf("HQ0001");
             in.mode = LoanMode::New;
             const LoanSaveOutcome o = SaveLoan(in);
             *ok = o.ok;
             *error = o.error;
             // A rolled-back new loan gives its code back: the next one takes it.
             return o.ok ? o.loanId : QStringLiteral("HQ0001-003");
         }},
        {"edit", "Modify",
         [&](bool* ok, QString* error) {
             LoanSaveInput in;
             in.fields = storedFields(booked.loanId);
             in.fields["Memo1"] = "EDITED";
             in.mode = LoanMode::Edit;
             const LoanSaveOutcome o = SaveLoan(in);
             *ok = o.ok;
             *error = o.error;
             return booked.loanId;
         }},
        {"delete", "Delete",
         [&](bool* ok, QString* error) {
             const LoanRecordOutcome o = DeleteLoanRecord(booked.loanId, 0, LoanMode::Delete, {"HQ", "1,000.00", "0.00", "01-03-2024"});
             *ok = o.ok;
             *error = o.error;
             return booked.loanId;
         }},
    };
    for (const Case& c : cases) {
        // Starts as true, so the failure expected below must have been reported by the run itself.
        bool ok = true;
        QString error;
        refuseCustomerUpdates();
        const QString failedId = c.run(&ok, &error);
        EXPECT_FALSE(ok) << c.what;
        EXPECT_TRUE(error.contains("injected failure")) << c.what << " " << error.toStdString();
        EXPECT_EQ(auditRows(failedId), 0) << c.what;
        // The queue is checked as well as the store, because a row left waiting there would reach
        // the store later and record a save that never happened.
        EXPECT_EQ(queuedRows(), 0) << c.what;
        allowCustomerUpdates();
        const QString savedId = c.run(&ok, &error);
        ASSERT_TRUE(ok) << c.what << " " << error.toStdString();
        // For the new loan this compares the real code with the expected HQ0001-003; for the other
        // two it is the booked loan both times.
        EXPECT_EQ(savedId, failedId) << c.what;
        EXPECT_EQ(auditRows(savedId), 1) << c.what;
        EXPECT_EQ(QueryValue("SELECT Type FROM TransLogs WHERE TrxID = ?", {savedId}, ConnName::Audit), c.type) << c.what;
        EXPECT_EQ(queuedRows(), 0) << c.what;
        Exec("DELETE FROM TransLogs", {}, ConnName::Audit);
    }
}

// A stop right after the commit, before the row reached the audit store, loses no row: it
// waits in the business database's queue and is moved at the next start.
TEST_F(LoanSave, AnAuditRowTheStoreDidNotTakeAtTheCommitWaitsInTheQueue)
{
    Sys.TransLogs = true;
    // The data source is kept before closing, as it is needed to open the same store again.
    const QString audit = Db::dataSource(ConnName::Audit);
    Db::close(ConnName::Audit);
    const LoanSaveOutcome o = saveNew("HQ0001");
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    ASSERT_TRUE(DeleteLoanRecord(o.loanId, 0, LoanMode::Delete, {"HQ", "1,000.00", "0.00", "01-03-2024"}).ok);
    // One row for the creation and one for the deletion. Both calls succeed with the audit store
    // closed.
    EXPECT_EQ(QueryValue("SELECT COUNT(*) FROM TransLogsQueue WHERE TrxID = ?", {o.loanId}).toInt(), 2);
    QString err;
    ASSERT_TRUE(Db::open(ConnName::Audit, audit, &err)) << err.toStdString();
    // Returns the number of rows moved, and the queue is empty afterwards.
    EXPECT_EQ(MoveQueuedAuditRows(), 2);
    const Recordset rs = OpenQuery("SELECT Type, Module FROM TransLogs WHERE TrxID = ? ORDER BY Type", {o.loanId}, ConnName::Audit);
    ASSERT_EQ(rs.rowCount(), 2);
    EXPECT_EQ(rs.text(0, "Type") + "/" + rs.text(1, "Type"), "Create/Delete");
    EXPECT_EQ(rs.text(0, "Module"), "Loan");
    EXPECT_EQ(queuedRows(), 0);
}

// With the terms locked an edit rewrites the loan's other columns; the balance and next due
// date stay as another workstation's payment left them after this one loaded the loan.
TEST_F(LoanSave, AnEditWithTheTermsLockedKeepsWhatAPaymentLeftSinceTheLoad)
{
    const LoanSaveOutcome booked = saveNew("HQ0001");
    ASSERT_TRUE(booked.ok) << booked.error.toStdString();
    LoanSaveInput in;
    // Taken before the payment below, so the fields hold the old balance of 1,120.00 and the old
    // due date. Writing them back would undo the payment.
    in.fields = storedFields(booked.loanId);
    in.fields["Memo1"] = "GUARANTOR CALLED";
    in.termsEditable = false;
    in.mode = LoanMode::Edit;
    // Another workstation's payment: the rebuild moved the balance and the next due date.
    Exec("UPDATE LoanMast SET LoanBal = 1026.67, NextDueDate = '2024-05-01' WHERE LoanID = ?", {booked.loanId});
    const LoanSaveOutcome o = SaveLoan(in);
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    EXPECT_EQ(value("SELECT Memo1 FROM LoanMast WHERE LoanID = ?", {booked.loanId}), "GUARANTOR CALLED");
    // 1,120.00 less one instalment of 93.33.
    EXPECT_EQ(money("SELECT LoanBal FROM LoanMast WHERE LoanID = ?", {booked.loanId}), m("1026.67"));
    EXPECT_EQ(QueryValue("SELECT NextDueDate FROM LoanMast WHERE LoanID = ?", {booked.loanId}).left(10), "2024-05-01");
    // The customer's total sums the stored balance.
    EXPECT_EQ(custTotal("TotLoanBal"), m("5900") + m("5900") + m("1026.67"));
}

// A loan paid off keeps the next due date it had; an edit of it saves and keeps it too.
TEST_F(LoanSave, AnEditOfAPaidOffLoanIsSaved)
{
    const LoanSaveOutcome booked = saveNew("HQ0001");
    ASSERT_TRUE(booked.ok) << booked.error.toStdString();
    // Only the first ten characters are compared, the date without any time part. It is read
    // before the payment so that later reads can be held against it.
    const QString due = QueryValue("SELECT NextDueDate FROM LoanMast WHERE LoanID = ?", {booked.loanId}).left(10);
    ASSERT_FALSE(due.isEmpty());
    // A single payment of 1,120.00 covers the 1,000.00 loan and its 120.00 interest.
    Exec("INSERT INTO PaymentMast (PayID, LoanID, CustID, PayDate, InstalAmt, PayExtra, IntAmt, ChargeAmt, DiscAmt, TopAmt, "
         "TopTerm, UserID, DateCreated, PaymentStatus) VALUES (?, ?, 'HQ0001', ?, 1120, 0, 0, 0, 0, 0, 0, 'CLERK', ?, 'Active')",
         {booked.loanId + "-001", booked.loanId, QDate(2024, 3, 20), QDateTime(QDate(2024, 3, 20), QTime(9, 0))});
    // The payment was inserted directly, so the balance reaches zero only once the rebuild has
    // counted it.
    ASSERT_TRUE(RebuildLoan(booked.loanId));
    ASSERT_EQ(money("SELECT LoanBal FROM LoanMast WHERE LoanID = ?", {booked.loanId}), Money());
    EXPECT_EQ(QueryValue("SELECT NextDueDate FROM LoanMast WHERE LoanID = ?", {booked.loanId}).left(10), due);
    // Runs with the terms locked and then open, because open terms must not bring back a balance
    // or move the due date either. The memo differs between the passes, so each check proves its
    // own save.
    for (bool termsEditable : {false, true}) {
        LoanSaveInput in;
        in.fields = storedFields(booked.loanId);
        in.fields["Memo1"] = termsEditable ? "PAID OFF" : "GUARANTOR CALLED";
        in.termsEditable = termsEditable;
        in.mode = LoanMode::Edit;
        const LoanSaveOutcome o = SaveLoan(in);
        ASSERT_TRUE(o.ok) << termsEditable << " " << o.error.toStdString();
        EXPECT_EQ(value("SELECT Memo1 FROM LoanMast WHERE LoanID = ?", {booked.loanId}), in.fields["Memo1"]);
        EXPECT_EQ(money("SELECT LoanBal FROM LoanMast WHERE LoanID = ?", {booked.loanId}), Money()) << termsEditable;
        EXPECT_EQ(QueryValue("SELECT NextDueDate FROM LoanMast WHERE LoanID = ?", {booked.loanId}).left(10), due) << termsEditable;
    }
}

// The first argument forces a posting even when nothing changed, and a missing earlier posting
// does the same. Otherwise the two postings are compared, with amounts compared by value: 10 and
// 10.00 are equal, while a fee of 25 or another bank calls for a new posting.
TEST(LoanPostingRule, AnEditPostsOnlyWhatChanged)
{
    const LoanPosting base{"HQ0001-001", "01-03-2024", "HQ0001", "TAN", "CASH", true, "10", "5", "0", "0", "20", "0"};
    EXPECT_TRUE(LoanPostingNeeded(true, base, base));
    EXPECT_TRUE(LoanPostingNeeded(false, std::nullopt, base));
    EXPECT_FALSE(LoanPostingNeeded(false, base, base));
    LoanPosting same = base;
    same.termInt = "10.00"; // the same amount in another form
    EXPECT_FALSE(LoanPostingNeeded(false, base, same));
    LoanPosting fee = base;
    fee.processFee = "25";
    EXPECT_TRUE(LoanPostingNeeded(false, base, fee));
    LoanPosting bank = base;
    bank.bank = "MBB";
    EXPECT_TRUE(LoanPostingNeeded(false, base, bank));
}
