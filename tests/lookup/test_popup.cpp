/*
 * Tests the lookup popup's queries end to end: rows are inserted, a user is signed in, and the
 * rows a request brings back are compared with a known list. PopupTest::run turns its arguments
 * into a LookupRequest for RunLookupQuery, and keys reduces the LookupResult to its first column,
 * so most checks cover order, count and duplicates at once. A request's offset is the position
 * where the page ends, not where it starts, so 20 with a limit of 20 is the first page.
 * SeekPagingTest adds RunLookupPage, which carries a LookupPageState from page to page, and holds
 * each page against the one read by its offset. The signed-in level and companies shape the
 * results, so signIn has to come before the query it is meant to affect.
 */
#include "fixture.h"
#include "lookup/popup.h"
#include "core/sqltext.h"
#include <QRegularExpression>
#include <algorithm>

namespace {
// Reads column 0 of each row as text, keeping row order and repeats. A record listed twice
// therefore shows up as a repeated key and fails the comparison.
QStringList keys(const LookupResult& r)
{
    QStringList out;
    for (int i = 0; i < r.rows.rowCount(); ++i) out << r.rows.text(i, 0);
    return out;
}
// Pads the number to three digits, so code(7) is S007. The padding makes text order equal number
// order up to 999, which the paging tests rely on when they expect codes in sequence.
QString code(int i) { return QStringLiteral("S%1").arg(i, 3, 10, QLatin1Char('0')); }
// Both ends are included: codes(6, 25) holds 20 entries. When from is greater than to, the list is
// empty.
QStringList codes(int from, int to)
{
    QStringList out;
    for (int i = from; i <= to; ++i) out << code(i);
    return out;
}
}

class PopupTest : public LookupDbTest {
protected:
    // Inserts S001 up to the nth code in one transaction. With no name given each state gets its
    // own, such as "State S001"; a given name is shared by all rows, which makes every name equal.
    // Numbering restarts at S001 on each call, so a second call in one test needs the table
    // emptied first.
    void addStates(int n, const QString& name = QString())
    {
        Transaction tx;
        for (int i = 1; i <= n; ++i)
            InsertRow(QStringLiteral("eState"), {"StateCode", "StateName"},
                      {code(i), name.isEmpty() ? QStringLiteral("State ") + code(i) : name});
        tx.commit();
    }
    // They keep their value from one call of run to the next, so a test that moves on to another
    // mode has to set or clear them itself.
    QString param1_, param2_; // the parameters run passes with the mode
    // The defaults ask for the first page of 20 with no search, no sort entry chosen (-1) and no
    // company picked. A failed query is reported with EXPECT, which doesn't stop the test, so the
    // caller still gets the result and its own comparison may fail as well.
    LookupResult run(const QString& mode, qint64 offset = 20, int limit = 20, const QString& search = QString(),
                     int sort = -1, const QString& combo = QString())
    {
        LookupRequest r;
        r.mode = mode;
        r.offset = offset;
        r.limit = limit;
        r.search = search;
        r.sortIndex = sort;
        r.companyText = combo;
        r.param1 = param1_;
        r.param2 = param2_;
        LookupResult res = RunLookupQuery(r);
        EXPECT_TRUE(res.ok) << mode.toStdString() << ": " << res.error.toStdString();
        return res;
    }
};

TEST(LookupPaging, NextPrevAndLimit)
{
    // The offset starts at 20, one limit, so three steps forward give 80 and one back gives 60.
    // Changing the limit returns to the first page, whose offset equals the new limit: 50, not 60
    // or 100.
    LookupPaging p;
    EXPECT_EQ(p.label(), QStringLiteral("Limit From 20"));
    p.next(); p.next(); p.next();
    EXPECT_EQ(p.offset, 80);
    EXPECT_TRUE(p.prev());
    EXPECT_EQ(p.offset, 60);
    p.setLimit(50);
    EXPECT_EQ(p.offset, 50);
    EXPECT_FALSE(p.prev()); // first page: nothing
    EXPECT_EQ(p.offset, 50);
    // The offset never overflows, however often Next is pressed.
    p.offset = LookupPaging::kMaxOffset - 10;
    // The limit is still 50 here, so a full step would pass the maximum by 40. The offset stays
    // where it was rather than being cut down to the maximum, which would leave it off the page
    // grid.
    p.next();
    EXPECT_EQ(p.offset, LookupPaging::kMaxOffset - 10);
    EXPECT_GT(p.offset, 32767);
}

TEST_F(PopupTest, PagesFollowTheWorkedExamples)
{
    // first and last are the numbers of the states expected on the page. The page ends at the
    // smaller of offset and row count, but not before the first page is full, and reaches back by
    // the limit. With 45 rows, limit 20 and offset 60 it ends at 45 and starts at 26.
    struct Case { int rows, limit; qint64 offset; int first, last; };
    const Case cases[] = {
        {100, 20, 20, 1, 20},   // opening
        {100, 20, 80, 61, 80},  // Next three times
        {100, 20, 60, 41, 60},  // then Prev
        {100, 50, 50, 1, 50},   // limit 50
        {45, 20, 40, 21, 40},
        {45, 20, 60, 26, 45},   // past the end: the last 20
        {45, 20, 100, 26, 45},  // and again while the offset grows
        {10, 20, 40, 1, 10},    // fewer rows than the limit
    };
    int have = 0;
    for (const Case& c : cases) {
        // Rows are rebuilt when the count differs from the previous case, so neighbouring cases
        // with the same count share one set. The delete has to come first because addStates starts
        // again at S001.
        if (c.rows != have) {
            Exec(QStringLiteral("DELETE FROM eState"));
            addStates(c.rows);
            have = c.rows;
        }
        const LookupResult r = run(QStringLiteral("eStatePop"), c.offset, c.limit);
        EXPECT_EQ(keys(r), codes(c.first, c.last)) << c.rows << " rows, offset " << c.offset;
        EXPECT_EQ(r.visibleColumns, 2);
    }
}

TEST_F(PopupTest, SearchOnPageThreeShowsTheLastMatches)
{
    addStates(60);
    // 25 states hold "Match" in their name.
    Exec(QStringLiteral("UPDATE eState SET StateName = 'Match' WHERE StateCode <= 'S025'"));
    // The search is in lower case while the stored name is "Match", so this also needs matching
    // without regard to case. Offset 60 lies past the 25 matches, so the page is the last 20 of
    // them, S006 to S025, rather than an empty one.
    const LookupResult r = run(QStringLiteral("eStatePop"), 60, 20, QStringLiteral("match"));
    EXPECT_EQ(keys(r), codes(6, 25));
}

TEST_F(PopupTest, EqualSortKeysNeitherSkipNorRepeatAcrossPages)
{
    // With every name the same, the chosen sort leaves the order open, and the code as tie-break
    // is what fixes it. Without it an engine could order the equal rows differently for each page,
    // and rows would be lost or repeated.
    addStates(50, QStringLiteral("Same"));
    QStringList seen;
    // The offsets 20, 40 and 60 give the rows 1-20, 21-40 and 31-50. Dropping the first ten of the
    // last page leaves 41-50, so the three parts join into 1-50 with no gap.
    for (qint64 off = 20; off <= 60; off += 20) {
        const QStringList page = keys(run(QStringLiteral("eStatePop"), off, 20, QString(), 1));
        if (off == 60) seen << page.mid(10); // the last page overlaps the one before by design
        else seen << page;
    }
    EXPECT_EQ(seen, codes(1, 50));
}

TEST_F(PopupTest, SearchTextIsABoundPatternWithItsWildcards)
{
    // The four names differ just where a pattern could go wrong. "0 %" needs a blank after the 0,
    // which "100% sure" lacks. If [x] were read as a set of characters, it would also match the
    // plain x in A2 and A4.
    InsertRow(QStringLiteral("eState"), {"StateCode", "StateName"}, {QStringLiteral("A1"), QStringLiteral("100% sure")});
    InsertRow(QStringLiteral("eState"), {"StateCode", "StateName"}, {QStringLiteral("A2"), QStringLiteral("100 x sure")});
    InsertRow(QStringLiteral("eState"), {"StateCode", "StateName"}, {QStringLiteral("A3"), QStringLiteral("O'Neil [x]_y")});
    InsertRow(QStringLiteral("eState"), {"StateCode", "StateName"}, {QStringLiteral("A4"), QStringLiteral("ONeil xx y!")});
    struct Case { const char* search; QStringList expected; };
    const Case cases[] = {
        {"0%", {"A1", "A2"}},       // % matches any sequence
        {"0 %", {"A2"}},
        {"o'neil", {"A3"}},         // a quote is matched as itself
        {"[x]", {"A3"}},
        {"_y", {"A3", "A4"}},       // _ matches any one character
        {"y!", {"A4"}},             // the escape character matches itself
        {"sure", {"A1", "A2"}},
        {"'; DROP TABLE eState; --", {}},
    };
    // Each search runs on the first page with no sort entry, so the expected lists are in code
    // order.
    for (const Case& c : cases)
        EXPECT_EQ(keys(run(QStringLiteral("eStatePop"), 20, 20, QString::fromUtf8(c.search))), c.expected) << c.search;
    // The last search contains a DROP statement. The table still being there shows that the text
    // was compared as data and not run as SQL.
    EXPECT_TRUE(TableExists(QStringLiteral("eState")));
}

TEST_F(PopupTest, CompanyFilterDecisionTable)
{
    // TrxID 1, 2 and 3 belong to the companies A, B and C in that order, so an expected key
    // directly names the company that was let through.
    int id = 1;
    for (const char* c : {"A", "B", "C"})
        InsertRow(QStringLiteral("PersonalExp"), {"TrxID", "CompCode", "UserID"}, {id++, QString::fromLatin1(c), QStringLiteral("U")});
    // The cases fix the order of the rules: a chosen company comes first, then level 4 and up sees
    // everything, then level 3 uses its allowed list, and the lower level falls back to the login
    // company. The list is accepted with double or single quotes around its codes.
    struct Case { int level; const char* list; const char* login; const char* combo; QStringList expected; };
    const Case cases[] = {
        {2, "", "A", "B", {"2"}},                 // a chosen company wins
        {4, "", "A", "", {"1", "2", "3"}},        // level 4 and up, no company: all
        {5, "", "", "", {"1", "2", "3"}},
        {3, "\"A\",\"C\"", "A", "", {"1", "3"}},  // the allowed list
        {3, "'B','C'", "A", "", {"2", "3"}},
        {2, "", "B", "", {"2"}},                  // the login company
    };
    for (const Case& c : cases) {
        signIn(c.level, QString::fromLatin1(c.login), QString::fromLatin1(c.list));
        EXPECT_EQ(keys(run(QStringLiteral("ExpPop"), 20, 20, QString(), -1, QString::fromLatin1(c.combo))), c.expected)
            << "level " << c.level << " list " << c.list << " combo " << c.combo;
    }
}

TEST_F(PopupTest, CompanyComboEntriesFollowTheScope)
{
    for (const char* c : {"A", "B", "C"}) addCompany(QString::fromLatin1(c));
    // Level 4 gets a blank entry ahead of the companies. Picking it leaves the request's company
    // text empty, which at this level means all companies.
    signIn(4, QStringLiteral("A"));
    EXPECT_EQ(LookupCompanyEntries(), (QStringList{QString(), "A", "B", "C"}));
    // The allowed list replaces the full set and there is no blank entry, so C is left out
    // although it exists.
    signIn(3, QStringLiteral("A"), QStringLiteral("\"A\",\"B\""));
    EXPECT_EQ(LookupCompanyEntries(), (QStringList{"A", "B"}));
    // An empty list still offers the login company.
    signIn(1, QStringLiteral("C"));
    EXPECT_EQ(LookupCompanyEntries(), (QStringList{"C"}));
}

TEST_F(PopupTest, CustomersOfTheCompanyOrWithALoanBookedInIt)
{
    // The arguments after the name are the loan count, the balance and the old code. The four
    // customers cover a positive, zero and negative balance and a loan count of 0, and their old
    // codes Z, A, M, B are in a different order from their customer codes.
    addCustomer(QStringLiteral("C1"), QStringLiteral("A"), QStringLiteral("Ali"), 3, 100, QStringLiteral("Z"));
    addCustomer(QStringLiteral("C2"), QStringLiteral("B"), QStringLiteral("Bob"), 1, 0, QStringLiteral("A"));
    addCustomer(QStringLiteral("C3"), QStringLiteral("B"), QStringLiteral("Cat"), 0, 50, QStringLiteral("M"));
    addCustomer(QStringLiteral("C4"), QStringLiteral("A"), QStringLiteral("Dan"), 2, -5, QStringLiteral("B"));
    // Three loans in one company would list C1 three times if the query simply joined the loans,
    // so they test that a customer appears once.
    for (int i = 1; i <= 3; ++i) addLoan(QStringLiteral("L1%1").arg(i), QStringLiteral("C1"), QStringLiteral("A"));
    // C2 belongs to company B and reaches A's list through this loan alone. C3's loan is booked in
    // C, so C3 stays out of A's list.
    addLoan(QStringLiteral("L21"), QStringLiteral("C2"), QStringLiteral("A"), 0, QStringLiteral("OLD-77"));
    addLoan(QStringLiteral("L31"), QStringLiteral("C3"), QStringLiteral("C"), 10, QStringLiteral("OLD-88"));
    signIn(4, QStringLiteral("A"));

    // Three loans: listed once; another company's customer with a loan in A: listed; C3 not.
    LookupResult r = run(QStringLiteral("CustPop"), 20, 20, QString(), -1, QStringLiteral("A"));
    EXPECT_EQ(keys(r), (QStringList{"C1", "C2", "C4"}));
    EXPECT_EQ(r.visibleColumns, 10);
    // The debt word.
    EXPECT_EQ(r.rows.text(0, 8), QStringLiteral("OWING"));
    // C2 has a balance of 0 and C4 of -5. Both count as settled, so the word OWING needs a balance
    // above zero.
    EXPECT_EQ(r.rows.text(1, 8), QStringLiteral("SETTLED"));
    EXPECT_EQ(r.rows.text(2, 8), QStringLiteral("SETTLED"));
    // Every customer, once, with no company chosen.
    r = run(QStringLiteral("CustPop"));
    EXPECT_EQ(keys(r), (QStringList{"C1", "C2", "C3", "C4"}));
    // The loan count is tested before the balance: C3 has a balance of 50, yet reads NO LOAN
    // because its count is 0.
    EXPECT_EQ(r.rows.text(2, 8), QStringLiteral("NO LOAN")); // TotLoan 0 with a balance
    // An old loan code finds the customer only through a loan in the chosen company.
    EXPECT_EQ(keys(run(QStringLiteral("CustPop"), 20, 20, QStringLiteral("old-77"), -1, QStringLiteral("A"))), (QStringList{"C2"}));
    // C3 itself belongs to B, but the loan holding OLD-88 is booked in C. The old code is searched
    // among the loans of the chosen company, so B finds nothing.
    EXPECT_EQ(keys(run(QStringLiteral("CustPop"), 20, 20, QStringLiteral("OLD-88"), -1, QStringLiteral("B"))), QStringList{});
    EXPECT_EQ(keys(run(QStringLiteral("CustPop"), 20, 20, QStringLiteral("OLD-88"), -1, QStringLiteral("C"))), (QStringList{"C3"}));
    // "Code" orders by OldCode, which is not shown.
    EXPECT_EQ(keys(run(QStringLiteral("CustPop"), 20, 20, QString(), 3)), (QStringList{"C2", "C4", "C3", "C1"}));
    // Sort entry 1 orders by name: Ali, Bob, Cat, Dan. Entry 3 above orders by old code, A, B, M,
    // Z, which gives C2, C4, C3, C1.
    EXPECT_EQ(keys(run(QStringLiteral("CustPop"), 20, 20, QString(), 1)), (QStringList{"C1", "C2", "C3", "C4"}));
}

TEST_F(PopupTest, LoanColumnsAndTheSettledBox)
{
    addCustomer(QStringLiteral("C1"), QStringLiteral("A"));
    // The balances 0, -3 and 40 stand on both sides of the settled test, which hides a balance of
    // exactly 0 and keeps a negative one.
    addLoan(QStringLiteral("L1"), QStringLiteral("C1"), QStringLiteral("A"), 0);
    addLoan(QStringLiteral("L2"), QStringLiteral("C1"), QStringLiteral("A"), -3);
    addLoan(QStringLiteral("L3"), QStringLiteral("C1"), QStringLiteral("A"), 40);
    Exec(QStringLiteral("UPDATE LoanMast SET DragLoan = 1, LoanType = 'Secured' WHERE LoanID = 'L1'"));
    Exec(QStringLiteral("UPDATE LoanMast SET DragLoan = 1, LoanType = NULL WHERE LoanID = 'L3'"));
    signIn(2, QStringLiteral("A"));
    // The request is built by hand because run has no argument for hideSettled. Offset and limit
    // keep the defaults of LookupRequest.
    LookupRequest req;
    req.mode = QStringLiteral("LoanPop");
    req.hideSettled = true;
    LookupResult r = RunLookupQuery(req);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(keys(r), (QStringList{"L2", "L3"}));  // balance 0 hidden, negative shown
    EXPECT_EQ(r.visibleColumns, 12);
    // Instalment " X " term; scheme word; security letter.
    EXPECT_TRUE(r.rows.text(0, 6).startsWith(QStringLiteral("500"))) << r.rows.text(0, 6).toStdString();
    // Only the two ends of the text are checked, so the number of decimals shown after 500 is left
    // open.
    EXPECT_TRUE(r.rows.text(0, 6).endsWith(QStringLiteral(" X 12"))) << r.rows.text(0, 6).toStdString();
    // Row 0 is L2, whose DragLoan was not touched, and it shows the scheme word. Row 1 is L3,
    // where DragLoan is 1, and its cell is empty.
    EXPECT_EQ(r.rows.text(0, 8), QStringLiteral("Personal Loan"));
    EXPECT_EQ(r.rows.text(0, 9), QStringLiteral("J"));
    EXPECT_EQ(r.rows.text(1, 8), QString());
    EXPECT_EQ(r.rows.text(1, 9), QStringLiteral("K")); // empty type
    req.hideSettled = false;
    r = RunLookupQuery(req);
    EXPECT_EQ(keys(r), (QStringList{"L1", "L2", "L3"}));
    // With the settled loan back in the list every row moves down by one, so row 0 is now L1,
    // whose type is Secured. A secured type and a null type both give K.
    EXPECT_EQ(r.rows.text(0, 9), QStringLiteral("K")); // secured
    // The raw value has to pass through LookupCellText with its own column, since the column
    // decides the format. Here that adds the thousands separator and two decimals.
    EXPECT_EQ(LookupCellText(FindLookupMode(QStringLiteral("LoanPop"))->columns.at(5), r.rows.value(0, 5)),
              QStringLiteral("1,000.00"));
}

TEST_F(PopupTest, ApplicationsReadyForALoan)
{
    // Each row after A1 breaks one condition: A2 has a second status that isn't approved, A3
    // already has a loan, A*4 has a star in its code, and A5 belongs to another customer.
    const QStringList cols{"AppID", "CustID", "LoanID", "AppStatus", "AppStatus2"};
    InsertRow(QStringLiteral("AppMast"), cols, {"A1", "C1", "", "Approved", "Approved"});
    InsertRow(QStringLiteral("AppMast"), cols, {"A2", "C1", "", "Approved", "Pending"});
    InsertRow(QStringLiteral("AppMast"), cols, {"A3", "C1", "L9", "Approved", "Approved"});
    InsertRow(QStringLiteral("AppMast"), cols, {"A*4", "C1", "", "Approved", "Approved"});
    InsertRow(QStringLiteral("AppMast"), cols, {"A5", "C2", "", "Approved", "Approved"});
    param2_ = QStringLiteral("C1");
    EXPECT_EQ(keys(run(QStringLiteral("AppPop"))), (QStringList{"A1"}));
    param2_.clear();
    // Without a customer in param2 the statuses and the loan code no longer matter, so A2 and A3
    // appear. The search isn't applied either, as "zzz" occurs in none of the rows. The code with
    // a star still stays out.
    EXPECT_EQ(keys(run(QStringLiteral("AppPop"), 20, 20, QStringLiteral("zzz"))), (QStringList{"A1", "A2", "A3", "A5"}));
}

// One case per mode: the mode lists the fixture's rows and hands back their keys.
TEST_F(PopupTest, EveryModeListsItsRows)
{
    const QDate d(2024, 3, 1);
    addCompany(QStringLiteral("A"));
    addCustomer(QStringLiteral("C1"), QStringLiteral("A"));
    addLoan(QStringLiteral("L1"), QStringLiteral("C1"), QStringLiteral("A"));
    InsertRow(QStringLiteral("AppMast"), {"AppID", "CustID", "LoanID"}, {"AP1", "C1", ""});
    // Schedule 2 falls due in May and schedule 3 in April, so the expected order 3, 2 can come
    // from the due date but not from the code.
    InsertRow(QStringLiteral("SchMast"), {"SchID", "LoanID", "DueDate", "CapitalAmt"}, {2, "L1", QDate(2024, 5, 1), 10});
    InsertRow(QStringLiteral("SchMast"), {"SchID", "LoanID", "DueDate", "CapitalAmt"}, {3, "L1", QDate(2024, 4, 1), 10});
    InsertRow(QStringLiteral("PaymentMast"), {"PayID", "CompCode", "CustID", "PayDate", "PayAmt"}, {"P1", "A", "C1", d, 5});
    InsertRow(QStringLiteral("PaymentMast"), {"PayID", "CompCode", "CustID", "PayDate", "PayAmt"}, {"P2", "A", "NOCUST", d, 5});
    InsertRow(QStringLiteral("PaymentMast"), {"PayID", "CompCode", "CustID", "PayDate", "PayAmt", "settlement"}, {"P3", "A", "C1", d, 50, true});
    InsertRow(QStringLiteral("ChargeMast"), {"ChargeID", "LoanID", "CompCode", "ChargeDesc", "ChargeAmt"}, {"CH1", "L1", "A", "late charge", -1});
    InsertRow(QStringLiteral("ChargeMast"), {"ChargeID", "LoanID", "CompCode", "ChargeDesc", "ChargeAmt"}, {"CH2", "L2", "A", "late", 1});
    // The names run opposite to the user codes: ZED is Aaron and ABE is Zoe. The default order and
    // the name order therefore give different lists.
    InsertRow(QStringLiteral("UserMast"), {"UserID", "UserName", "CompCode"}, {"ZED", "Aaron", "A"});
    InsertRow(QStringLiteral("UserMast"), {"UserID", "UserName", "CompCode"}, {"ABE", "Zoe", "A"});
    InsertRow(QStringLiteral("PersonalExp"), {"TrxID", "CompCode", "TrxDate", "UserID"}, {7, "A", d, "U"});
    // The two entries differ in CBType alone. The popup lists the one of type M and leaves out the
    // one of type A.
    InsertRow(QStringLiteral("CashBook"), {"DocID", "CompCode", "TranDate", "CBType"}, {1, "A", d, "M"});
    InsertRow(QStringLiteral("CashBook"), {"DocID", "CompCode", "TranDate", "CBType"}, {2, "A", d, "A"});
    InsertRow(QStringLiteral("SupplierMast"), {"SuppID", "CompCode", "SuppName", "Add3"}, {"SU1", "A", "Supp", "Jalan Ipoh"});
    InsertRow(QStringLiteral("SupplierTrans"), {"TransID", "SuppID", "CompCode", "TransDesc"}, {"ST1", "SU1", "A", "Invoice 1"});
    InsertRow(QStringLiteral("SupplierTrans"), {"TransID", "SuppID", "CompCode", "TransDesc"}, {"ST2", "SU2", "A", "Invoice 2"});
    InsertRow(QStringLiteral("GoldTransMast"), {"LoanID", "CompCode", "CustID", "TrxDate", "PayAmt"}, {"G1", "A", "C1", d, 9});
    InsertRow(QStringLiteral("AMLATrans"), {"TrxID", "CompCode", "Name1", "Name3"}, {"T1", "A", "X", "Hidden Name"});
    InsertRow(QStringLiteral("eCountry"), {"CountryCode", "CountryName"}, {"MYS", "Malaysia"});
    InsertRow(QStringLiteral("eMiscCode"), {"MiscCode", "MiscName"}, {"M1", "Misc"});
    InsertRow(QStringLiteral("eClass"), {"ClassCode", "ClassName"}, {"K1", "Class"});
    InsertRow(QStringLiteral("eTax"), {"TaxCode", "TaxName"}, {"TX", "Tax"});
    InsertRow(QStringLiteral("eState"), {"StateCode", "StateName"}, {"01", "Johor"});
    // Three lines of one invoice share eInvID, so the expected key appears three times. SeqNo
    // tells the rows apart.
    for (int s = 1; s <= 3; ++s)
        InsertRow(QStringLiteral("EInvMast"), {"eInvID", "SeqNo", "CompCode", "CustID", "InvDesc"}, {"EI1", s, "A", "NOCUST", "line"});
    // SB2 has the earlier date although its code sorts later, so the default order by date and the
    // order of sort entry 0 are opposite.
    InsertRow(QStringLiteral("SelfBillMast"), {"SID", "CompCode", "TrxDate", "SelfBillTaxAmt"}, {"SB2", "A", QDate(2024, 1, 1), 1234.5});
    InsertRow(QStringLiteral("SelfBillMast"), {"SID", "CompCode", "TrxDate", "SelfBillTaxAmt"}, {"SB1", "A", QDate(2024, 2, 1), 1});
    signIn(2, QStringLiteral("A"));

    // A sort of -1 means that no entry is chosen. The search texts are in lower case where the
    // stored text has capitals, as in "ipoh" against "Jalan Ipoh".
    struct Case { const char* mode; const char* search; int sort; QStringList expected; };
    const Case cases[] = {
        {"CustPop", "", -1, {"C1"}},
        {"LoanPop", "", -1, {"L1"}},
        {"AppPop", "", -1, {"AP1"}},
        {"SchPop", "", -1, {"3", "2"}},          // by due date
        {"PaymentPop", "", -1, {"P1", "P3"}},    // a payment without its customer is not listed
        {"SettlePop", "", -1, {"P3"}},           // settlements only
        {"InvPop", "late", -1, {"CH1"}},         // only the loan of param1
        {"UserPop", "", -1, {"ABE", "ZED"}},
        {"UserPop", "", 1, {"ZED", "ABE"}},      // "User Name" orders by name
        {"CompPop", "", -1, {"A"}},
        {"ExpPop", "", -1, {"7"}},
        {"ExpPop", "", 1, {"7"}},                // "User ID" orders by a column not shown
        {"CashBookPop", "", -1, {"1"}},
        {"SuppPop", "ipoh", -1, {"SU1"}},        // any address line
        {"SuppTransPop", "", -1, {"ST1"}},
        {"BuyGoldPop", "", -1, {"G1"}},
        {"AMLAPop", "hidden", -1, {"T1"}},
        {"eStatePop", "", -1, {"01"}},
        {"eCountryPop", "malay", -1, {"MYS"}},
        {"eMiscPop", "", -1, {"M1"}},
        {"eClassPop", "", -1, {"K1"}},
        {"eTaxPop", "", -1, {"TX"}},
        {"eInvPop", "", -1, {"EI1", "EI1", "EI1"}}, // one row per line, customer missing
        {"SelfBillPop", "", -1, {"SB2", "SB1"}},    // by date until a sort entry is chosen
        {"SelfBillPop", "", 0, {"SB1", "SB2"}},
    };
    for (const Case& c : cases) {
        const QString mode = QString::fromLatin1(c.mode);
        // param1 means something different by mode: a supplier for SuppTransPop, and the loan for
        // those modes that list the rows of one loan. The others are run with L1 too.
        param1_ = mode == QLatin1String("SuppTransPop") ? QStringLiteral("SU1") : QStringLiteral("L1");
        // A company is passed just to modes whose rule is Frame. The result of FindLookupMode is
        // used without a check, so each mode in the table has to be a known one.
        const QString combo = FindLookupMode(mode)->company == LookupCompanyRule::Frame ? QStringLiteral("A") : QString();
        EXPECT_EQ(keys(run(mode, 20, 20, QString::fromLatin1(c.search), c.sort, combo)), c.expected) << c.mode;
    }
    const LookupResult sb = run(QStringLiteral("SelfBillPop"), 20, 20, QString(), -1, QStringLiteral("A"));
    EXPECT_EQ(LookupCellText(FindLookupMode(QStringLiteral("SelfBillPop"))->columns.at(4), sb.rows.value(0, 4)),
              QStringLiteral("1,234.50"));
    // A whole list's cells, dates and amounts (some null) in their places, alike on each engine.
    param1_ = QStringLiteral("L1");
    const LookupResult sch = run(QStringLiteral("SchPop"));
    const LookupMode* sm = FindLookupMode(QStringLiteral("SchPop"));
    // The loop below uses one index for both the mode's columns and the recordset's, so the counts
    // have to agree before it starts. Row 0 is schedule 3, the earlier due date, and its unset
    // columns come out as empty text.
    ASSERT_EQ(sch.rows.columnCount(), sm->columns.size());
    QStringList cells;
    for (int c = 0; c < sm->columns.size(); ++c) cells << LookupCellText(sm->columns.at(c), sch.rows.value(0, c));
    EXPECT_EQ(cells, (QStringList{"3", "L1", "01-04-2024", "10.00", "", "", "", "", "", ""}));
    // The table above covers 22 different modes. The other two are LinkDB and SMSMastPop, which
    // read from the side stores and have tests of their own further down, so a new mode needs both
    // a case and a change here.
    EXPECT_EQ(LookupModeKeys().size(), 24);
}

// The settlement posting screen's search: settlement payments with the payment's columns
// and the flag, in the companies in scope.
TEST_F(PopupTest, SettlePopListsSettlementPayments)
{
    const QDate d(2024, 3, 1);
    addCompany(QStringLiteral("A"));
    addCompany(QStringLiteral("B"));
    addCustomer(QStringLiteral("C1"), QStringLiteral("A"));
    addCustomer(QStringLiteral("C2"), QStringLiteral("B"));
    const QStringList cols{"PayID", "CompCode", "CustID", "PayDate", "PayAmt", "IntAmt", "ChargeAmt", "CollectorAmt", "NextDueDate",
                           "PaymentStatus", "settlement"};
    // S1 carries a different amount in each money column, so a swapped column would show. P1 is
    // the same customer's ordinary payment, which the flag has to keep out, and S2 is a settlement
    // in the other company.
    InsertRow(QStringLiteral("PaymentMast"), cols, {"S1", "A", "C1", d, 900, 10, 5, 2.5, QDate(2024, 4, 1), "Settled", true});
    InsertRow(QStringLiteral("PaymentMast"), cols, {"P1", "A", "C1", d, 100, 0, 0, 0, QDate(2024, 4, 1), "", false});
    InsertRow(QStringLiteral("PaymentMast"), cols, {"S2", "B", "C2", d, 300, 0, 0, 0, QDate(2024, 4, 1), "Settled", true});
    const LookupMode* m = FindLookupMode(QStringLiteral("SettlePop"));
    ASSERT_TRUE(m);
    QStringList heads;
    for (const LookupColumn& c : m->columns) heads << c.heading;
    // The order of the headings fixes the column positions used below: 7 is "Flexi Int", filled
    // from CollectorAmt, and 10 is the settlement flag.
    EXPECT_EQ(heads, (QStringList{"Payment ID", "Comp Code", "Cust Name", "Payment Date", "Payment", "Interest", "Other Charge",
                                  "Flexi Int", "Next Due Date", "Status", "Settlement"}));
    signIn(2, QStringLiteral("A"));
    const LookupResult a = run(QStringLiteral("SettlePop"));
    ASSERT_TRUE(a.ok) << a.error.toStdString();
    EXPECT_EQ(keys(a), QStringList{"S1"});
    EXPECT_EQ(LookupCellText(m->columns.at(7), a.rows.value(0, 7)), QStringLiteral("2.50"));
    // The flag is expected as the text 1, whichever way the engine stores a boolean.
    EXPECT_EQ(a.rows.text(0, 10), QStringLiteral("1"));
    // At level 4 with no company chosen the scope widens to both companies, yet the ordinary
    // payment P1 stays out.
    signIn(4, QStringLiteral("A"));
    EXPECT_EQ(keys(run(QStringLiteral("SettlePop"))), (QStringList{"S1", "S2"}));
    EXPECT_EQ(keys(run(QStringLiteral("SettlePop"), 20, 20, QStringLiteral("S2"))), QStringList{"S2"});
}

TEST_F(PopupTest, ConfidentialRecordsStayInTheUsersCompanies)
{
    InsertRow(QStringLiteral("AMLATrans"), {"TrxID", "CompCode", "Name1"}, {"T1", "A", "X"});
    InsertRow(QStringLiteral("AMLATrans"), {"TrxID", "CompCode", "Name1"}, {"T2", "B", "X"});
    InsertRow(QStringLiteral("EInvMast"), {"eInvID", "SeqNo", "CompCode"}, {"E1", 1, "A"});
    InsertRow(QStringLiteral("EInvMast"), {"eInvID", "SeqNo", "CompCode"}, {"E2", 1, "B"});
    // The requests in this test pass no company, so the scope comes from the signed-in user alone.
    // At level 2 that is the login company, A.
    signIn(2, QStringLiteral("A"));
    EXPECT_EQ(keys(run(QStringLiteral("AMLAPop"))), (QStringList{"T1"}));
    EXPECT_EQ(keys(run(QStringLiteral("eInvPop"))), (QStringList{"E1"}));
    // At level 3 the allowed list takes the place of the login company and isn't added to it: a
    // user of A with only B on the list sees T2 and not T1.
    signIn(3, QStringLiteral("A"), QStringLiteral("'B'"));
    EXPECT_EQ(keys(run(QStringLiteral("AMLAPop"))), (QStringList{"T2"}));
    signIn(4, QStringLiteral("A"));
    EXPECT_EQ(keys(run(QStringLiteral("eInvPop"))), (QStringList{"E1", "E2"}));
}

// The seek from a row keeps each key's index range: no key is joined to its nulls by
// OR (so that the range stays readable from the index), NOT NULL keys (every tie-break)
// get no null branch at all, and a nullable order key's null rows are a range of their
// own, read only toward the end where the engine puts nulls.
TEST_F(PopupTest, SeekFromARowKeepsIndexRanges)
{
    signIn(4, QStringLiteral("KL"));
    // PostgreSQL puts nulls last in ascending order, while the other engines here put them first.
    // Which direction of seek has to reach the null rows depends on this.
    const bool nullsFirst = Db::kind() != DbKind::PostgreSQL;
    // Finds a null test joined on by OR, with or without a table alias before the column name,
    // since the character set includes the dot.
    static const QRegularExpression orNull(QStringLiteral("OR [\\w.]+ IS NULL"));
    struct Case {
        const char* mode;
        int sort;
        bool nullable;  // the order key's column can be null
    };
    // The nullable flag has to agree with the column behind each sort entry. The same mode occurs
    // with both values, so one mode's query has to take either form depending on the sort.
    const Case cases[] = {{"CustPop", -1, false}, {"CustPop", 1, true}, {"CustPop", 3, true},
                          {"LoanPop", 0, false},  {"LoanPop", 1, true}, {"eInvPop", 0, false},
                          {"eInvPop", 1, true},   {"SelfBillPop", 0, false}};
    for (const Case& c : cases) {
        const LookupMode* m = FindLookupMode(QString::fromLatin1(c.mode));
        ASSERT_TRUE(m);
        for (const bool after : {true, false}) {
            SCOPED_TRACE(QStringLiteral("%1 sort %2 %3").arg(c.mode).arg(c.sort).arg(after ? "after" : "before").toStdString());
            LookupRequest r;
            r.mode = m->key;
            r.sortIndex = c.sort;
            r.seek = after ? LookupSeek::After : LookupSeek::Before;
            // The seek key is the order value followed by one value for each tie-break column. The
            // values are placeholders: the test inspects the SQL text and doesn't run it.
            r.seekKey << QStringLiteral("K1");
            for (int i = 0; i < m->tieBreak.size(); ++i) r.seekKey << QStringLiteral("T1");
            const auto q = BuildLookupQuery(r);
            ASSERT_TRUE(q);
            EXPECT_FALSE(q->sql.contains(orNull)) << q->sql.toStdString();
            const QString key = LookupOrderKey(*m, c.sort);
            // Nulls are sought when the seek moves toward the end that holds them. With nulls
            // first, After gives true != true, so no null test, and Before gives false != true, so
            // one is needed. On PostgreSQL it is the other way round.
            const bool nullsSought = c.nullable && after != nullsFirst;
            EXPECT_EQ(q->sql.contains(key + QStringLiteral(" IS NULL")), nullsSought) << q->sql.toStdString();
            for (const QString& t : m->tieBreak) EXPECT_FALSE(q->sql.contains(t + QStringLiteral(" IS NULL"))) << q->sql.toStdString();
        }
    }
}

TEST_F(PopupTest, SideStoresMustBeOpen)
{
    // Both connections are closed explicitly so that the result doesn't depend on what was open
    // before.
    Db::close(ConnName::Linked);
    Db::close(ConnName::Sms);
    for (const char* mode : {"LinkDB", "SMSMastPop"}) {
        // The request goes straight to RunLookupQuery because run would report the expected
        // failure as an error of its own.
        LookupRequest r;
        r.mode = QString::fromLatin1(mode);
        const LookupResult res = RunLookupQuery(r);
        EXPECT_FALSE(res.ok);
        EXPECT_TRUE(res.error.contains(QStringLiteral("not open"))) << res.error.toStdString();
    }
    LookupRequest none;
    // A request that names no mode yields no query at all, which is tested apart from a known mode
    // whose store is closed.
    EXPECT_FALSE(BuildLookupQuery(none));
}

TEST_F(PopupTest, TemplatesComeFromTheSmsStore)
{
    QString err;
    ASSERT_TRUE(db_->open(ConnName::Sms, Store::Sms, true, &err)) << err.toStdString();
    // The table has to be created on the Sms connection after opening it, and the insert below has
    // to name the same connection, otherwise the row would go to the default one.
    EnsureTable(QStringLiteral("SMSMast"), {"TID:T", "TName:T", "SMSContent:T", "UserID:T"}, {}, ConnName::Sms);
    InsertRow(QStringLiteral("SMSMast"), {"TID", "TName", "SMSContent"}, {"T9", "Reminder", "Please pay"}, ConnName::Sms);
    // The word "pay" occurs in the message text but not in the template's code or name, so this
    // shows that the content is searched as well.
    EXPECT_EQ(keys(run(QStringLiteral("SMSMastPop"), 20, 20, QStringLiteral("pay"))), (QStringList{"T9"}));
    Db::close(ConnName::Sms);
}

TEST_F(PopupTest, LinkedDatabaseCustomersByItsOwnCompanyRule)
{
    QString err;
    ASSERT_TRUE(db_->open(ConnName::Linked, Store::Business, false, &err)) << err.toStdString();
    // The linked connection needs its own lookup tables before the inserts, and each insert names
    // the connection.
    EnsureLookupTables(ConnName::Linked);
    const QStringList cc{"CustID", "CustName", "CompCode", "TotLoan", "TotLoanBal"};
    InsertRow(QStringLiteral("CustMast"), cc, {"K1", "Own A", "A", 1, 5}, ConnName::Linked);
    InsertRow(QStringLiteral("CustMast"), cc, {"K2", "Loan in A", "B", 1, 5}, ConnName::Linked);
    InsertRow(QStringLiteral("CustMast"), cc, {"K3", "Negative", "B", -1, 5}, ConnName::Linked);
    // K2 belongs to B but has two loans booked in A, so it tests both the reach through a loan and
    // that the customer is listed once.
    InsertRow(QStringLiteral("LoanMast"), {"LoanID", "CustID", "CompCode"}, {"LA", "K2", "A"}, ConnName::Linked);
    InsertRow(QStringLiteral("LoanMast"), {"LoanID", "CustID", "CompCode"}, {"LB", "K2", "A"}, ConnName::Linked);
    signIn(2, QStringLiteral("A"));
    // A chosen company tests the customer's own company.
    EXPECT_EQ(keys(run(QStringLiteral("LinkDB"), 20, 20, QString(), -1, QStringLiteral("A"))), (QStringList{"K1"}));
    // No company chosen: a loan booked in the login company, or the customer's own company; once each.
    EXPECT_EQ(keys(run(QStringLiteral("LinkDB"))), (QStringList{"K1", "K2"}));
    // With A as login company and only B on the list, no customer is expected, although K2 and K3
    // belong to B and K2 has loans in A.
    signIn(3, QStringLiteral("A"), QStringLiteral("\"B\""));
    EXPECT_EQ(keys(run(QStringLiteral("LinkDB"))), QStringList{});
    signIn(4, QStringLiteral("A"));
    const LookupResult all = run(QStringLiteral("LinkDB"));
    EXPECT_EQ(keys(all), (QStringList{"K1", "K2", "K3"}));
    // K3 has a loan count of -1 and a balance of 5. The wording treats a negative count like 0, so
    // the balance doesn't make it an owing customer.
    EXPECT_EQ(all.rows.text(2, 8), QStringLiteral("NO LOAN"));
    Db::close(ConnName::Linked);
}

// Next and Prev seek from the page on screen; every page is the one the offset gives.
// The lists have runs of equal sort keys and nulls (placed as each engine places them),
// and the window turns past the end and back, and from pages read by their offset.
class SeekPagingTest : public PopupTest {
protected:
    // Every cell of a page, order values included.
    static QStringList cells(const LookupResult& r) { return RecordsetLines(r.rows); }
    // Builds a request without param1 and param2, unlike run, so it suits modes that list rows
    // without them. The seek fields are left alone, as RunLookupPage is told the direction through
    // its own argument.
    LookupRequest request(const QString& mode, int sort, int limit, qint64 offset, const QString& combo)
    {
        LookupRequest r;
        r.mode = mode;
        r.sortIndex = sort;
        r.limit = limit;
        r.offset = offset;
        r.companyText = combo;
        return r;
    }
    // The page turned to, checked against the page read by its offset.
    void turn(const LookupRequest& r, LookupPageState& state, LookupTurn how)
    {
        // The caller moves r.offset to the new page before this call, and state still describes
        // the page before it. The same state has to go through successive turns, as that is where
        // a seek starts from. A failed ASSERT leaves just this helper, so the walk goes on to its
        // next page.
        const LookupResult seek = RunLookupPage(r, state, how);
        ASSERT_TRUE(seek.ok) << seek.error.toStdString();
        const LookupResult today = RunLookupQuery(r);
        ASSERT_TRUE(today.ok) << today.error.toStdString();
        EXPECT_EQ(cells(seek), cells(today)) << "offset " << r.offset;
        // Two empty pages would compare as equal, so the page must also hold rows. This applies
        // past the end too, where the last rows are shown again.
        EXPECT_FALSE(seek.rows.isEmpty());
    }
    // Turns through the whole list in both directions, then opens single pages afresh and steps
    // around them. The rows argument only sets how far the walk goes and where it starts again, so
    // it needn't be exact as long as rows plus two limits lies past the end.
    void walk(const QString& mode, int sort, int limit, int rows, const QString& combo = QString())
    {
        SCOPED_TRACE(QStringLiteral("%1 sort %2 limit %3").arg(mode).arg(sort).arg(limit).toStdString());
        LookupPaging p;
        p.setLimit(limit);
        LookupPageState state;
        turn(request(mode, sort, limit, p.offset, combo), state, LookupTurn::Fresh);
        // Going two limits further turns Next past the end more than once. With 97 rows and a
        // limit of 7 the bound is 111, and the last offset reached is 112. Prev then has to find
        // its way back into the list from there.
        const qint64 end = rows + 2 * limit;
        while (p.offset < end) {
            p.next();
            turn(request(mode, sort, limit, p.offset, combo), state, LookupTurn::Next);
        }
        while (p.prev()) turn(request(mode, sort, limit, p.offset, combo), state, LookupTurn::Prev);
        // Every page read afresh (a search, sort or company change on it), and one past the end.
        for (qint64 at = limit; at <= rows + limit; at += limit) {
            // A new state for each page means nothing is carried over, so each one has to be found
            // without a neighbouring page to seek from.
            LookupPageState fresh;
            turn(request(mode, sort, limit, at, combo), fresh, LookupTurn::Fresh);
        }
        // Back and forth from pages read by their offset: in the list, at its end, past it.
        for (qint64 start : {qint64(limit) * 2, qint64(rows / limit) * limit, qint64(rows / limit + 1) * limit,
                             qint64(rows / limit + 3) * limit}) {
            // When the limit exceeds the row count, rows / limit is 0 and this start would be
            // offset 0. That is no page, since the first one ends at the limit. With 97 rows and a
            // limit of 200 the starts are 400, 0, 200 and 600, and the 0 is skipped.
            if (start < limit) continue;
            p.offset = start;
            LookupPageState fresh;
            turn(request(mode, sort, limit, p.offset, combo), fresh, LookupTurn::Fresh);
            // At most three steps back, then five forward, so the walk passes its starting page
            // again and goes beyond it. Prev returning false on the first page ends the backward
            // steps early.
            for (int i = 0; i < 3 && p.prev(); ++i) turn(request(mode, sort, limit, p.offset, combo), fresh, LookupTurn::Prev);
            for (int i = 0; i < 5; ++i) {
                p.next();
                turn(request(mode, sort, limit, p.offset, combo), fresh, LookupTurn::Next);
            }
        }
    }
};

TEST_F(SeekPagingTest, EveryPageBothWaysAsByItsOffset)
{
    signIn(4, QStringLiteral("KL"));
    addCompany(QStringLiteral("KL"));
    addCompany(QStringLiteral("PG"));
    const QString names[] = {QStringLiteral("Ali"), QStringLiteral("Ah Kow"), QStringLiteral("Siti"), QString()};
    // The payment codes below are (i * 37) % 101. As 101 is prime, the codes stay distinct while
    // the count is below 101, and they don't follow the customers: customer 2 gets P074 and
    // customer 4 gets P047.
    const int customers = 97;
    {
        Transaction tx;
        for (int i = 1; i <= customers; ++i) {
            const QString id = QStringLiteral("C%1").arg(i, 4, 10, QLatin1Char('0'));
            // Runs of equal names, company codes and old codes; some names and codes null.
            const QString comp = i % 3 ? QStringLiteral("KL") : QStringLiteral("PG");
            addCustomer(id, comp, QStringLiteral("x"), 0, 0, i % 4 ? QStringLiteral("OC%1").arg(i % 5) : QString());
            // The index runs through all four names: 1 gives the null name, 2 Siti, 3 Ah Kow and 4
            // Ali. Every name, and the null, therefore comes back at each fourth customer.
            const QString name = names[(i * 7) % 4];
            // The customer is first added with a filler name and then updated, so that an empty
            // name can be bound as a typed null. An empty string isn't a null on every engine and
            // would sort differently.
            Exec(QStringLiteral("UPDATE CustMast SET CustName = ? WHERE CustID = ?"),
                 {name.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(name), id});
            // Customers whose number divides by 6 belong to PG and get a loan in KL, so they enter
            // KL's list through the loan alone.
            if (i % 3 == 0 && i % 2 == 0) addLoan(QStringLiteral("L%1").arg(i), id, QStringLiteral("KL"));
            // Payments of customers with equal names, their codes out of the customers' order; some settlements.
            if (i % 2 == 0)
                InsertRow(QStringLiteral("PaymentMast"), {"PayID", "CompCode", "CustID", "PayDate", "PayAmt", "settlement"},
                          {QStringLiteral("P%1").arg((i * 37) % 101, 3, 10, QLatin1Char('0')), i % 4 ? QStringLiteral("KL") : QStringLiteral("PG"),
                           id, QDate(2024, 1, 1 + i % 5), 5, i % 3 != 1});
            // These loans are booked in PG whatever the customer's company. Those of every tenth
            // customer get a null date, the others one of three days, so the date order has both
            // long ties and nulls.
            if (i % 5 == 0) {
                addLoan(QStringLiteral("M%1").arg(i), id, QStringLiteral("PG"));
                Exec(QStringLiteral("UPDATE LoanMast SET TrxDate = ? WHERE LoanID = ?"),
                     {i % 10 ? QVariant(QDate(2024, 1, 1 + i % 3)) : QVariant(QMetaType::fromType<QDate>()),
                      QStringLiteral("M%1").arg(i)});
            }
        }
        tx.commit();
    }
    // Some row counts below are rough. KL's list has 65 customers of its own and 16 of PG with a
    // loan in KL, 81 in all, while 70 is passed. With a limit of 7 the walk still goes to 84, past
    // the end.
    for (int limit : {7, 20}) {
        for (int sort : {-1, 1, 2, 3}) walk(QStringLiteral("CustPop"), sort, limit, customers);
        // The company's customers and those with a loan in it.
        walk(QStringLiteral("CustPop"), 1, limit, 70, QStringLiteral("KL"));
        // A joined list by a date with equal and null dates.
        walk(QStringLiteral("LoanPop"), 1, limit, 30);
        // Joined lists by the customer's name: equal and null names, the loan or payment code breaking ties.
        walk(QStringLiteral("LoanPop"), 2, limit, 30);
        walk(QStringLiteral("LoanPop"), 2, limit, 24, QStringLiteral("PG"));
        walk(QStringLiteral("PaymentPop"), 1, limit, 48);
        walk(QStringLiteral("PaymentPop"), 1, limit, 36, QStringLiteral("KL"));
        walk(QStringLiteral("SettlePop"), 1, limit, 32);
    }
    // This is the case where Next has nowhere to go: each offset is past the end, and each page is
    // the same 97 rows.
    walk(QStringLiteral("CustPop"), 1, 200, customers); // one page holds every row
}

// A search typed on a deep page: the page inside the matches, the last one, past them, and
// none matching, in lists with one tie-break and with two (an invoice's lines), as each
// page is counted off from the start.
TEST_F(SeekPagingTest, SearchOnADeepPageIsThePageCountedOff)
{
    signIn(4, QStringLiteral("KL"));
    addCompany(QStringLiteral("KL"));
    {
        Transaction tx;
        for (int i = 1; i <= 90; ++i) {
            const QString id = QStringLiteral("C%1").arg(i, 4, 10, QLatin1Char('0'));
            addCustomer(id, QStringLiteral("KL"), QStringLiteral("Name %1").arg(i % 7));
            addLoan(QStringLiteral("L%1").arg((i * 37) % 97, 3, 10, QLatin1Char('0')), id, QStringLiteral("KL"));
            for (int line = 1; line <= 1 + i % 2; ++line)
                InsertRow(QStringLiteral("EInvMast"), {"eInvID", "SeqNo", "TrxDate", "CustID", "CompCode", "InvDesc"},
                          {QStringLiteral("E%1").arg(i % 40, 2, 10, QLatin1Char('0')), line + i / 40 * 2, QDate(2024, 1, 1 + i % 4), id,
                           QStringLiteral("KL"), QStringLiteral("Fee %1").arg(i % 3)});
        }
        tx.commit();
    }
    struct Case {
        const char* mode;
        int sort;
        const char* search;
    };
    // The searches differ in how much they match. "name 1" fits 13 customers with one loan each,
    // so even the smallest offset, 14, is past the end, while "name" fits all 90 loans. The text
    // "nobody" fits none, so both ways of reading have to return an empty page.
    const Case cases[] = {{"LoanPop", 2, "name 1"}, {"LoanPop", -1, "name"}, {"LoanPop", 1, "nobody"},
                          {"eInvPop", 1, "fee 1"},  {"eInvPop", -1, "fee"},  {"eInvPop", -1, "nobody"}};
    // The offsets become 14, 35, 91 and 280. Against 90 matches, 91 runs over the end by a single
    // row and 280 is far beyond it.
    const int limit = 7;
    for (const Case& c : cases)
        for (const qint64 offset : {qint64(2 * limit), qint64(5 * limit), qint64(13 * limit), qint64(40 * limit)}) {
            SCOPED_TRACE(QStringLiteral("%1 sort %2 search %3 offset %4").arg(c.mode).arg(c.sort).arg(c.search).arg(offset).toStdString());
            LookupRequest r = request(QString::fromLatin1(c.mode), c.sort, limit, offset, QString());
            r.search = QString::fromLatin1(c.search);
            LookupPageState state;
            // Both r and state are taken by reference, so the caller sets r.offset first and each
            // call goes on from the page the last one left. An ASSERT that fails here returns from
            // the lambda, not from the test.
            auto same = [&](LookupTurn how) {
                const LookupResult seek = RunLookupPage(r, state, how);
                const LookupResult counted = RunLookupQuery(r);
                ASSERT_TRUE(seek.ok && counted.ok) << seek.error.toStdString() << counted.error.toStdString();
                EXPECT_EQ(cells(seek), cells(counted)) << "offset " << r.offset;
                // A page read through a count mustn't pass on a helper column, such as the
                // RowCount_ of the counted page, to its caller.
                EXPECT_EQ(seek.rows.columnCount(), counted.rows.columnCount());
            };
            same(LookupTurn::Fresh);
            // And the pages beside it, from it.
            r.offset = offset - limit;
            // The smallest offset is two limits, so one limit less is still a real page and not 0.
            same(LookupTurn::Prev);
            r.offset = offset;
            same(LookupTurn::Next);
        }
}

// The counted page of a search in one statement: the page and the row before it (the
// first rows when the page is, the last rows past the end), each with the number of matches.
TEST_F(PopupTest, CountedPageIsThePageAndTheRowBeforeItWithTheCount)
{
    {
        // Every third state is named Fee, which gives ten matches, S003 to S030, scattered among
        // rows that don't match. Positions among the matches therefore differ from positions in
        // the table.
        Transaction tx;
        for (int i = 1; i <= 30; ++i)
            InsertRow(QStringLiteral("eState"), {"StateCode", "StateName"}, {code(i), i % 3 ? QStringLiteral("Other") : QStringLiteral("Fee")});
        tx.commit();
    }
    struct Case {
        const char* search;
        qint64 offset;
        QStringList codes;
    };
    // With limit 3 and offset 6 the page is matches 4 to 6, S012 to S018, and S009 comes along as
    // the row before. At offset 3 there is no row before, so three rows come back. Offsets 11 and
    // 30 are both past the ten matches and give the last page with its preceding row.
    const Case cases[] = {{"fee", 6, {"S009", "S012", "S015", "S018"}}, {"fee", 3, {"S003", "S006", "S009"}},
                          {"fee", 30, {"S021", "S024", "S027", "S030"}}, {"fee", 11, {"S021", "S024", "S027", "S030"}},
                          {"nobody", 6, {}}};
    // Both orders expect the same codes, because the matching rows share one name and fall back on
    // the code.
    for (int sort : {-1, 1})
        for (const Case& c : cases) {
            SCOPED_TRACE(QStringLiteral("sort %1 search %2 offset %3").arg(sort).arg(c.search).arg(c.offset).toStdString());
            LookupRequest r;
            r.mode = QStringLiteral("eStatePop");
            r.search = QString::fromLatin1(c.search);
            r.sortIndex = sort;
            r.limit = 3;
            r.offset = c.offset;
            r.seek = LookupSeek::CountedPage;
            const LookupResult res = RunLookupQuery(r);
            ASSERT_TRUE(res.ok) << res.error.toStdString();
            EXPECT_EQ(keys(res), c.codes);
            // The name is compared in upper case, as engines differ in the case they return for
            // column names. The counter has to be the last column, behind those of the mode.
            ASSERT_EQ(res.rows.columns().last().toUpper(), QStringLiteral("ROWCOUNT_"));
            // Each row carries the number of all matches, 10, and not the three or four rows
            // returned. When nothing matches there is no row, so the count can't be read from the
            // result.
            for (int i = 0; i < res.rows.rowCount(); ++i) EXPECT_EQ(res.rows.integer(i, QStringLiteral("RowCount_")), 10);
            // Where it is built (SQLite), the same page read off the rows kept in their order.
            const auto q = BuildLookupQuery(r);
            ASSERT_TRUE(q);
            // The second form of the query is built for some engines only, and its text is empty
            // elsewhere. Where it exists it has to return the same cells in the same order, the
            // count included.
            if (!q->orderedSql.isEmpty())
                EXPECT_EQ(RecordsetLines(OpenQuery(q->orderedSql, q->orderedBinds, q->conn)), RecordsetLines(res.rows));
        }
}

// A page deep in the customer list read afresh after the company, sort or search changed
// (and the pages beside it), against the list worked out here from the rows: the
// company's customers and those with a loan booked in it, in the order chosen, nulls where
// the engine puts them, the customer code breaking ties.
TEST_F(SeekPagingTest, DeepPageAfterAChangedFilterIsTheListOfTheRows)
{
    addCompany(QStringLiteral("KL"));
    addCompany(QStringLiteral("PG"));
    addCompany(QStringLiteral("JB"));
    const QString comps[] = {QStringLiteral("KL"), QStringLiteral("PG"), QStringLiteral("JB")};
    // The test's own copy of a customer. loanComps and loanOld run in parallel: entry n of each
    // describes loan n, so both have to grow together.
    struct Cust {
        QString id, name, comp, oldCode;
        QStringList loanComps, loanOld;
    };
    QList<Cust> custs;
    {
        Transaction tx;
        for (int i = 1; i <= 240; ++i) {
            Cust c;
            c.id = QStringLiteral("C%1").arg(i, 4, 10, QLatin1Char('0'));
            c.comp = comps[i % 3];
            // The number is padded to two digits so that comparing the names as text here agrees
            // with the engine's order. Every eleventh name is null and the rest repeat, which
            // leaves ties for the customer code to settle.
            c.name = i % 11 ? QStringLiteral("N%1").arg((i * 7) % 40, 2, 10, QLatin1Char('0')) : QString();
            c.oldCode = i % 9 ? QStringLiteral("OC%1").arg(i % 13, 2, 10, QLatin1Char('0')) : QString();
            addCustomer(c.id, c.comp, QStringLiteral("x"), 1, 0, c.oldCode);
            Exec(QStringLiteral("UPDATE CustMast SET CustName = ? WHERE CustID = ?"),
                 {c.name.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(c.name), c.id});
            if (i % 2) c.loanComps << c.comp;
            // The company after the customer's own in comps is used. Customer 5 belongs to JB and
            // has one loan there and one in KL, so it has to appear once in either list.
            if (i % 5 == 0) c.loanComps << comps[(i + 1) % 3]; // a loan booked in another company
            // Some loans' old codes hold the searched text, in whichever company the loan is.
            for (int n = 0; n < c.loanComps.size(); ++n) {
                c.loanOld << (i % 7 == 0 ? QStringLiteral("XN%1").arg(i % 30) : QString());
                addLoan(QStringLiteral("L%1-%2").arg(i).arg(n), c.id, c.loanComps.at(n), 100, c.loanOld.last());
            }
            custs << c;
        }
        tx.commit();
    }
    const bool nullsFirst = Db::kind() != DbKind::PostgreSQL;
    // Works out the full list without the database, so the result can't share a mistake with the
    // query. An empty company means all companies. A customer is taken through the own company or
    // a loan's company, and a search can match the name or the old code of a loan in scope.
    auto expected = [&](const QString& comp, int sort, const QString& search) {
        QList<Cust> in;
        for (const Cust& c : custs) {
            // Any text contains the empty string, so a loan would count as found for an empty
            // search. The flag is therefore set only when there is something to search for.
            bool loanFound = false;
            for (int n = 0; n < c.loanComps.size(); ++n)
                if ((comp.isEmpty() || c.loanComps.at(n) == comp) && c.loanOld.at(n).contains(search, Qt::CaseInsensitive))
                    loanFound = !search.isEmpty();
            if (loanFound
                || ((comp.isEmpty() || c.comp == comp || c.loanComps.contains(comp))
                    && (search.isEmpty() || c.name.contains(search, Qt::CaseInsensitive))))
                in << c;
        }
        // Sort entries 1, 2 and 3 are name, company and old code; anything else orders by customer
        // code. An empty string stands for a null here.
        auto key = [sort](const Cust& c) { return sort == 1 ? c.name : sort == 2 ? c.comp : sort == 3 ? c.oldCode : c.id; };
        // Nulls are placed first or last as the engine does, then the keys are compared, then the
        // customer code. The codes are unique, so there is exactly one right order and pages can
        // be compared row by row.
        std::stable_sort(in.begin(), in.end(), [&](const Cust& a, const Cust& b) {
            const QString ka = key(a), kb = key(b);
            if (ka.isEmpty() != kb.isEmpty()) return ka.isEmpty() == nullsFirst;
            if (ka != kb) return ka < kb;
            return a.id < b.id;
        });
        QStringList ids;
        for (const Cust& c : in) ids << c.id;
        return ids;
    };
    struct Case {
        int level;
        const char* combo;
        int sort;
        const char* search;
    };
    const Case cases[] = {{2, "PG", -1, ""}, {2, "PG", 1, ""}, {2, "JB", 2, ""}, {2, "KL", 3, ""}, {2, "", 2, ""},
                          {2, "", 1, ""},    {4, "", 1, ""},   {4, "", 3, ""},   {2, "PG", 1, "n1"}, {4, "", -1, "n2"}};
    const int limit = 10;
    for (const Case& c : cases) {
        signIn(c.level, QStringLiteral("KL"));
        const QString combo = QString::fromLatin1(c.combo);
        const QString search = QString::fromLatin1(c.search);
        // At level 4 a blank company stays blank and means all. Below that it becomes the login
        // company, KL, so the expected list follows the same scope as the query.
        const QStringList all = expected(c.level >= 4 ? combo : combo.isEmpty() ? QStringLiteral("KL") : combo, c.sort, search);
        SCOPED_TRACE(QStringLiteral("level %1 combo %2 sort %3 search %4 (%5 rows)")
                         .arg(c.level).arg(combo).arg(c.sort).arg(search).arg(all.size()).toStdString());
        // More than two pages of rows are needed so that the smallest offset below, and the page
        // before it, are distinct from the first page.
        ASSERT_GT(all.size(), 2 * limit);
        // Cuts a page out of the expected list by the paging rule: it ends at the offset or at the
        // last row, and holds up to limit rows before that. For 45 rows, limit 10 and offset 60,
        // end is 45 and the slice starts at index 35.
        auto page = [&](qint64 offset) {
            const qint64 end = qMax<qint64>(qMin<qint64>(offset, all.size()), qMin<qint64>(limit, all.size()));
            return all.mid(int(end - qMin<qint64>(limit, end)), int(qMin<qint64>(limit, end)));
        };
        // The three offsets are a page inside the list, the last full page, and one two limits
        // past the end. From the last, Prev is still past the end and has to show the same final
        // rows again.
        for (const qint64 offset : {qint64(3 * limit), qint64(all.size() / limit) * limit, qint64(all.size()) + 2 * limit}) {
            // The window stands deep in the list under another filter, then the filter changes.
            LookupPageState state;
            // The result isn't checked, as this call is there to fill state from company JB
            // ordered by name. The next call gets that state with a different filter, and a row
            // remembered from the old list must not steer it.
            RunLookupPage(request(QStringLiteral("CustPop"), 1, limit, offset, QStringLiteral("JB")), state, LookupTurn::Fresh);
            LookupRequest r = request(QStringLiteral("CustPop"), c.sort, limit, offset, combo);
            r.search = search;
            LookupResult res = RunLookupPage(r, state, LookupTurn::Fresh);
            ASSERT_TRUE(res.ok) << res.error.toStdString();
            EXPECT_EQ(keys(res), page(offset)) << "offset " << offset;
            r.offset = offset - limit;
            // The filter is now unchanged and only the offset moves, so this page may be sought
            // from the one just read. It has to agree with the list all the same.
            res = RunLookupPage(r, state, LookupTurn::Prev);
            ASSERT_TRUE(res.ok) << res.error.toStdString();
            EXPECT_EQ(keys(res), page(offset - limit)) << "offset " << offset - limit;
            r.offset = offset;
            // Returns to the page that was read afresh, this time by seeking forward, and has to
            // find the same rows.
            res = RunLookupPage(r, state, LookupTurn::Next);
            ASSERT_TRUE(res.ok) << res.error.toStdString();
            EXPECT_EQ(keys(res), page(offset)) << "offset " << offset;
        }
    }
}
