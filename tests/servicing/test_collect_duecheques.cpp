/*
 * Checks code lookup, the due list and the cheque register against rows written through the
 * fixture. A typed code leads to a loan or a customer, the due list is read within date, customer,
 * loan and user-level limits, and cheques go through add, update and remove. The cheque tests
 * share CollectCheques, which sets up two loans of one customer and builds entries whose sequence
 * number names the stored row to change. User level and user ID are globals, so a test sets them
 * before the read they govern.
 */
#include "collectfixture.h"
#include "core/language.h"
#include "servicing/collect/cheques.h"
#include "servicing/collect/duedate.h"

TEST_F(CollectTest, AnIdentityNumberTypedAsTheLoanTakesTheCustomersNewestLoan)
{
    addLoan("HQ0001-001", "HQ", "HQ0001", "MONTH", D("01-01-2025"), D("01-02-2025"));
    addLoan("HQ0001-003", "HQ", "HQ0001", "MONTH", D("01-06-2026"), D("01-07-2026"));
    // Added last but dated between the other two, so taking the last row inserted would give this
    // loan instead of the one dated 01-06-2026. ALT-9 is a second code stored with the loan; it
    // names one loan directly, so the note stays empty.
    addLoan("HQ0001-002", "HQ", "HQ0001", "MONTH", D("01-03-2026"), D("01-04-2026"), "1000", "0", "ALT-9");
    struct Case { const char* typed; const char* loan; const char* note; };
    const Case cases[] = {
        {"800101-01-1111", "HQ0001-003", "IC No 800101-01-1111 has 3 loan(s), newest loan HQ0001-003 taken"},
        {"ALT-9", "HQ0001-002", ""},
        {"HQ0001-001", "HQ0001-001", ""},
    };
    for (const Case& c : cases) {
        const DueCodeCheck r = CheckDueLoanCode(c.typed);
        EXPECT_TRUE(r.found) << c.typed;
        EXPECT_EQ(r.LoanID.toStdString(), c.loan);
        EXPECT_EQ(r.CustID, "HQ0001");
        EXPECT_EQ(r.CustName, "TAN AH KOW");
        EXPECT_EQ(r.note.toStdString(), c.note);
    }
    EXPECT_FALSE(CheckDueLoanCode("NOTHING").found);
    // A code stored with a loan also leads to its customer: ALT-9 sits on HQ0001-002, hence
    // HQ0001.
    EXPECT_EQ(CheckDueCustomerCode("ALT-9").CustID, "HQ0001");
    EXPECT_EQ(CheckDueCustomerCode("810202-02-2222").CustID, "BR0001");
    EXPECT_FALSE(CheckDueCustomerCode("NOTHING").found);
}

TEST_F(CollectTest, TheDueListHoldsUnpaidRowsNewestFirstWithinTheBounds)
{
    addLoan("L1", "HQ", "HQ0001", "MONTH", D("01-01-2027"), D("31-01-2027"));
    // The payments 100, 40 and 120 settle row 1, leave row 2 part-paid and overpay row 3, while
    // row 4 has none. Only rows 2 and 4 may appear in the list.
    addRows("L1", "HQ0001", {D("31-01-2027"), D("28-02-2027"), D("31-03-2027"), D("30-04-2027")}, {"100", "40", "120"});
    addLoan("B1", "BR", "BR0001", "MONTH", D("01-01-2027"), D("31-01-2027"));
    addRows("B1", "BR0001", {D("31-01-2027")});
    // f holds first due date, last due date, customer and loan, in that order; an empty field sets
    // no bound. Both dates are inclusive, as 28-02-2027 to 30-04-2027 returns the rows of both
    // days. The customer outranks the loan: BR0001 together with L1 gives the row of B1.
    struct Case { DueRowsFilter f; int level; QStringList dues; };
    const Case cases[] = {
        {{}, 3, {"30-04-2027", "28-02-2027"}},
        {{}, 4, {"30-04-2027", "28-02-2027", "31-01-2027"}},
        {{D("28-02-2027"), D("30-04-2027"), {}, {}}, 3, {"30-04-2027", "28-02-2027"}},
        {{{}, D("28-02-2027"), {}, {}}, 3, {"28-02-2027"}},
        {{D("01-03-2027"), {}, {}, {}}, 3, {"30-04-2027"}},
        {{{}, {}, "BR0001", "L1"}, 4, {"31-01-2027"}},
        {{{}, {}, {}, "B1"}, 4, {"31-01-2027"}},
    };
    for (const Case& c : cases) {
        // The level decides which companies are read: level 3 leaves out the BR row due
        // 31-01-2027, level 4 includes it.
        CurrentUserLevel = c.level;
        const Recordset rs = ReadDueRows(c.f);
        QStringList got;
        for (int r = 0; r < rs.rowCount(); ++r) got << rs.date(r, "DueDate")->toString("dd-MM-yyyy");
        EXPECT_EQ(got, c.dues);
    }
    CurrentUserLevel = 3;
    const Recordset rs = ReadDueRows({});
    // Row 1 is the one due 28-02-2027, since the newest comes first: 100 less the 40 paid leaves
    // 60.
    EXPECT_EQ(rs.money(1, "Balance"), M("60"));
}

class CollectCheques : public CollectTest {
protected:
    void SetUp() override
    {
        CollectTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so without
        // this test the inserts would go on against a fixture that is not ready.
        if (IsSkipped() || HasFatalFailure()) return;
        addLoan("L1", "HQ", "HQ0001", "MONTH", D("01-01-2027"), D("31-01-2027"), "1000", "0", "OLD-1", "CLERK1");
        // L2 takes the fixture's default user and has no old code, in contrast to L1 with OLD-1
        // and CLERK1; the register lookup test depends on the difference.
        addLoan("L2", "HQ", "HQ0001", "MONTH", D("01-01-2027"), D("31-01-2027"));
    }
    // The bank is lower case, so a stored MAYBANK shows that saving upper-cases it. A seq of 0
    // goes with a cheque not yet stored; update and remove need the SeqNo of their row.
    static ChequeEntry entry(const char* loan, const char* no, const char* amt = "100", qint64 seq = 0)
    {
        return {loan, no, "maybank", D("31-01-2027"), M(amt), seq};
    }
    // Looks up by loan and number together, because two loans may each hold a cheque of the same
    // number.
    static qint64 seqOf(const char* loan, const char* no)
    {
        return QueryValue("SELECT SeqNo FROM ChqMast WHERE LoanID = ? AND ChqNo = ?", {loan, no}).toLongLong();
    }
    static QString payIdOf(const char* loan, const char* no)
    {
        return QueryValue("SELECT PayID FROM ChqMast WHERE LoanID = ? AND ChqNo = ?", {loan, no});
    }
};

TEST_F(CollectCheques, ACheckThatAPaymentUsedStaysUsed)
{
    // A payId of nullptr skips the payment check, which the last step needs because its row is
    // gone; an empty string demands a row with no payment.
    struct Step { const char* what; ChequeResult result; const char* payId; int rows; };
    // Lifecycle of cheque 1001 of L1.
    const Step steps[] = {
        {"add", ChequeResult::Done, "", 1},
        {"add again", ChequeResult::Exists, "", 1},
        {"pay", ChequeResult::Done, "L1-001", 1},
        {"update", ChequeResult::Done, "L1-001", 1},
        {"remove", ChequeResult::Used, "L1-001", 1},
        {"release", ChequeResult::Done, "", 1},
        {"remove", ChequeResult::Done, nullptr, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        const QByteArray w(s.what);
        ChequeOutcome o;
        // The pay and release steps write the table directly and return no outcome, so Done is
        // preset for them; the other steps overwrite it.
        o.result = ChequeResult::Done;
        if (w.startsWith("add")) {
            o = AddCheque(entry("L1", "1001"));
        } else if (w == "pay") {
            Exec("UPDATE ChqMast SET PayID = 'L1-001', PayDate = ? WHERE LoanID = 'L1' AND ChqNo = '1001'", {D("31-01-2027")});
        } else if (w == "release") {
            Exec("UPDATE ChqMast SET PayID = '', PayDate = NULL WHERE LoanID = 'L1' AND ChqNo = '1001'");
        } else if (w == "update") {
            // A used cheque may change its amount and keeps its PayID, whereas removal answers
            // Used until the release step empties PayID.
            o = UpdateCheque(entry("L1", "1001", "150", seqOf("L1", "1001")));
        } else {
            o = RemoveCheque(entry("L1", "1001", "100", seqOf("L1", "1001")));
        }
        EXPECT_EQ(o.result, s.result) << o.error.toStdString();
        EXPECT_EQ(count("SELECT COUNT(*) FROM ChqMast WHERE LoanID = 'L1'"), s.rows);
        if (s.payId) EXPECT_EQ(payIdOf("L1", "1001").toStdString(), s.payId);
    }
    // The same number on another loan is a cheque of its own.
    EXPECT_EQ(AddCheque(entry("L2", "1001")).result, ChequeResult::Done);
    EXPECT_EQ(QueryValue("SELECT ChqBank FROM ChqMast WHERE LoanID = 'L2'"), "MAYBANK");
    EXPECT_EQ(QueryValue("SELECT ChqStatus FROM ChqMast WHERE LoanID = 'L2'"), "NEW");
}

TEST_F(CollectCheques, AChequeDateOutsideTheTypedRangeIsRefusedBeforeAnythingIsWritten)
{
    ASSERT_EQ(AddCheque(entry("L1", "S1")).result, ChequeResult::Done);
    const QString invalid = "Invalid Date, Please check";
    const QString required = "Cheque No, Cheque Amount, Cheque Date and Bank is required";
    struct Case { const char* name; bool update; bool chinese; QDate date; QString refusal; };
    // The range runs from 01-01-1901 to 31-12-2100, both days accepted. 29-02-2027 does not exist,
    // so it counts as missing and gets the required text, not the invalid one. The accepted update
    // has to stay last: it sets S1 to 150, and the check after each refusal expects 100.
    const Case cases[] = {
        {"first day", false, false, D("01-01-1901"), ""},
        {"last day", false, false, D("31-12-2100"), ""},
        {"day before", false, false, D("31-12-1900"), invalid},
        {"day after", false, false, D("01-01-2101"), invalid},
        {"day after, Chinese", false, true, D("01-01-2101"), "日期不正确，请检查"},
        {"not a date", false, false, D("29-02-2027"), required},
        {"update, day before", true, false, D("31-12-1900"), invalid},
        {"update, none, Chinese", true, true, QDate(), "需要支票号码，支票数额，支票日期，银行"},
        {"update, first day", true, false, D("01-01-1901"), ""},
    };
    int added = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int rows = count("SELECT COUNT(*) FROM ChqMast");
        const QString storedDate = QueryValue("SELECT ChqDate FROM ChqMast WHERE ChqNo = 'S1'");
        // Each add takes a fresh number, 1 to 6, so no refusal can come from a duplicate. Updates
        // go to S1 with 150, which would show if a refused one were written.
        ChequeEntry e = c.update ? entry("L1", "S1", "150", seqOf("L1", "S1")) : entry("L1", QByteArray::number(++added).constData());
        e.ChqDate = c.date;
        SetLanguage(c.chinese);
        const ChequeOutcome o = c.update ? UpdateCheque(e) : AddCheque(e);
        SetLanguage(false);
        EXPECT_EQ(o.result, c.refusal.isEmpty() ? ChequeResult::Done : ChequeResult::Failed);
        EXPECT_EQ(o.error, c.refusal);
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(OpenQuery("SELECT ChqDate FROM ChqMast WHERE LoanID = 'L1' AND ChqNo = ?", {e.ChqNo}).date(0, "ChqDate"), c.date);
        } else {
            EXPECT_EQ(count("SELECT COUNT(*) FROM ChqMast"), rows);
            EXPECT_EQ(QueryValue("SELECT ChqDate FROM ChqMast WHERE ChqNo = 'S1'"), storedDate);
            EXPECT_EQ(money("SELECT ChqAmt FROM ChqMast WHERE ChqNo = 'S1'"), M("100"));
        }
    }
    // S1 plus the adds on the first and last day; the four refused adds left no row.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ChqMast"), 3);
}

TEST_F(CollectCheques, TheRowChangedIsTheOneLoaded)
{
    ASSERT_EQ(AddCheque(entry("L1", "A1", "100")).result, ChequeResult::Done);
    ASSERT_EQ(AddCheque(entry("L1", "B2", "200")).result, ChequeResult::Done);
    Exec("UPDATE ChqMast SET ChqStatus = 'BOUNCED' WHERE ChqNo = 'B2'");
    // Loaded A1, the number retyped as B2: A1 changes, B2 stays.
    ChequeEntry e = entry("L1", "B2", "175", seqOf("L1", "A1"));
    EXPECT_EQ(UpdateCheque(e).result, ChequeResult::Done);
    // The row is still found as A1, so the update went by SeqNo and did not take over the retyped
    // number.
    EXPECT_EQ(money("SELECT ChqAmt FROM ChqMast WHERE ChqNo = 'A1'"), M("175"));
    EXPECT_EQ(money("SELECT ChqAmt FROM ChqMast WHERE ChqNo = 'B2'"), M("200"));
    // B2 loaded: its status refuses both.
    const ChequeOutcome u = UpdateCheque(entry("L1", "B2", "1", seqOf("L1", "B2")));
    // Status blocks a cheque independently of payments: B2 has no PayID, yet BOUNCED stops both
    // update and removal, and the outcome hands the status back.
    EXPECT_EQ(u.result, ChequeResult::NotNew);
    EXPECT_EQ(u.status, "BOUNCED");
    EXPECT_EQ(RemoveCheque(entry("L1", "B2", "1", seqOf("L1", "B2"))).result, ChequeResult::NotNew);
    // A row of another loan is not the loaded row of this one.
    EXPECT_EQ(RemoveCheque(entry("L2", "A1", "1", seqOf("L1", "A1"))).result, ChequeResult::NotFound);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ChqMast"), 2);
}

TEST_F(CollectCheques, TheRegisterFindsTheLoanByOldCodeAndKeepsClerksToTheirOwnLoans)
{
    ChequeLoan l;
    EXPECT_EQ(ReadChequeLoan("OLD-1", l), ChequeLoanFind::Found);
    EXPECT_EQ(l.LoanID, "L1");
    EXPECT_EQ(l.CustName, "TAN AH KOW");
    EXPECT_EQ(ReadChequeLoan("NONE", l), ChequeLoanFind::NotFound);
    CurrentUserLevel = 1;
    // The loan is stored with CLERK1, so the comparison of user and loan ignores case.
    CurrentUserID = "clerk1";
    EXPECT_EQ(ReadChequeLoan("L1", l), ChequeLoanFind::Found);
    EXPECT_EQ(ReadChequeLoan("L2", l), ChequeLoanFind::OtherUsersLoan);
    // The loan is filled in even when it is refused, so the caller can tell whose it is.
    EXPECT_EQ(l.UserID, "ADM1");
    // At level 2 the loan's user no longer matters, although the user ID is still clerk1.
    CurrentUserLevel = 2;
    EXPECT_EQ(ReadChequeLoan("L2", l), ChequeLoanFind::Found);
}
