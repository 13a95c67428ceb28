/*
 * Checks the follow-up list and the saving of calls with the server time pinned to 20-12-2026
 * 14:05:09. FollowUpDueList keeps its page between calls: reload reads the current page, while
 * next and prev move it and return false at either end with the rows unchanged. SaveFollowUpRecord
 * stores a history row and the loan's NextCall together, and that date then decides whether the
 * loan is still due. The user's company list is a global that limits both the list and a typed
 * loan code.
 */
#include "collectfixture.h"
#include "core/language.h"
#include "servicing/collect/followup.h"

namespace {
QStringList loanCodes(const Recordset& rs)
{
    QStringList out;
    // Column 2 of the due list holds the loan code.
    for (int r = 0; r < rs.rowCount(); ++r) out << rs.text(r, 2);
    return out;
}
// F<from> down to F<to>: the list's order, latest NextCall first.
QStringList codes(int from, int to)
{
    QStringList out;
    // Two digits with a leading zero, so codes(4, 1) is F04, F03, F02, F01.
    for (int i = from; i >= to; --i) out << QStringLiteral("F%1").arg(i, 2, 10, QLatin1Char('0'));
    return out;
}
}

class CollectFollowUp : public CollectTest {
protected:
    void SetUp() override
    {
        CollectTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Today decides which loans are due and what date a call is stored under, so fixed
        // expectations need a fixed clock.
        Db::setServerNowForTesting(QDateTime(D("20-12-2026"), QTime(14, 5, 9)));
    }
    void TearDown() override
    {
        // The pinned time does not belong to the test object and would outlive it, so an empty
        // QDateTime replaces it before the base class tears down.
        Db::setServerNowForTesting(QDateTime());
        CollectTest::TearDown();
    }
    // n due loans F01..Fn, F01 with the earliest NextCall.
    void addDueLoans(int n, const QString& comp = "HQ")
    {
        for (int i = 1; i <= n; ++i) {
            const QString id = QStringLiteral("F%1").arg(i, 2, 10, QLatin1Char('0'));
            addLoan(id, comp, "HQ0001", "MONTH", D("01-01-2026"), D("01-02-2026"));
            // F01 gets 02-12-2026 and F10 gets 11-12-2026. All are due while n is at most 19: F19
            // falls on the pinned day itself, F20 would lie after it.
            Exec("UPDATE LoanMast SET NextCall = ? WHERE LoanID = ?", {D("01-12-2026").addDays(i), id});
        }
    }
};

TEST_F(CollectFollowUp, TheListShowsTheLatestNextCallFirstAndPagesToItsLastPageWithoutRepeatingRows)
{
    addDueLoans(10);
    // limitFrom is the page number times the page size, not a count of rows: at 6 a page the
    // second page gives 12, though the list holds 10.
    struct Step { const char* action; QStringList rows; qint64 limitFrom; bool moved; };
    const Step steps[] = {
        {"open", codes(10, 5), 6, true},
        {"next", codes(4, 1), 12, true},
        {"next", codes(4, 1), 12, false},  // the last page: nothing further
        {"reload", codes(4, 1), 12, true},
        {"prev", codes(10, 5), 6, true},
        {"prev", codes(10, 5), 6, false},  // the first page
        {"next", codes(4, 1), 12, true},
    };
    FollowUpDueList list;
    // One list object serves all steps, so each starts on the page the former left and their order
    // matters.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.action);
        bool moved = true;
        const QByteArray a(s.action);
        LookupResult res;
        if (a == "open" || a == "reload") {
            res = list.reload();
            ASSERT_TRUE(res.ok) << res.error.toStdString();
        } else {
            moved = a == "next" ? list.next(&res) : list.prev(&res);
        }
        EXPECT_EQ(moved, s.moved);
        EXPECT_EQ(loanCodes(list.rows()), s.rows);
        EXPECT_EQ(list.limitFrom(), s.limitFrom);
    }
    EXPECT_EQ(list.total(), 10);
}

TEST_F(CollectFollowUp, APageOfAListThatBecameShorterGivesWayToTheLastPage)
{
    addDueLoans(13);
    FollowUpDueList list;
    list.setLimit(6);
    ASSERT_TRUE(list.reload().ok);
    ASSERT_TRUE(list.next());
    ASSERT_TRUE(list.next());
    EXPECT_EQ(loanCodes(list.rows()), codes(1, 1));
    // Thirteen loans make pages of 6, 6 and 1. With three calls put after today ten loans remain,
    // the third page lies beyond the end, and reload falls back to the page ending at 12.
    Exec("UPDATE LoanMast SET NextCall = ? WHERE LoanID IN ('F11', 'F12', 'F13')", {D("25-12-2026")});
    ASSERT_TRUE(list.reload().ok);
    EXPECT_EQ(list.limitFrom(), 12);
    EXPECT_EQ(loanCodes(list.rows()), codes(4, 1));
}

TEST_F(CollectFollowUp, LoansOfOneNextCallArePagedByTheirCodeEachOnce)
{
    addDueLoans(8);
    // F08 keeps 09-12-2026 and leads; the other seven share one date and are ordered by loan code,
    // descending. Without that second key a loan could show on two pages or on none.
    Exec("UPDATE LoanMast SET NextCall = ? WHERE LoanID <> 'F08'", {D("05-12-2026")});
    FollowUpDueList list;
    list.setLimit(3);
    ASSERT_TRUE(list.reload().ok);
    QStringList seen = loanCodes(list.rows());
    EXPECT_EQ(seen, codes(8, 6));
    while (list.next()) seen << loanCodes(list.rows());
    EXPECT_EQ(seen, codes(8, 1));
    // Three pages were read, F08 to F06, F05 to F03, then F02 and F01, so one step back is the
    // middle one.
    ASSERT_TRUE(list.prev());
    EXPECT_EQ(loanCodes(list.rows()), codes(5, 3));
    // The same page read afresh, counted off from the start.
    ASSERT_TRUE(list.reload().ok);
    EXPECT_EQ(loanCodes(list.rows()), codes(5, 3));
}

TEST_F(CollectFollowUp, OnlyDueLoansWithABalanceOfTheUsersCompaniesAreListed)
{
    addDueLoans(2);
    // The loans differ in one condition each: TODAY is just due, TOMORROW is a day early, NOCALL
    // has no NextCall, PAID has no balance and BRANCH lies in another company.
    addLoan("TODAY", "HQ", "HQ0001", "MONTH", D("01-01-2026"), D("01-02-2026"));
    addLoan("TOMORROW", "HQ", "HQ0001", "MONTH", D("01-01-2026"), D("01-02-2026"));
    addLoan("NOCALL", "HQ", "HQ0001", "MONTH", D("01-01-2026"), D("01-02-2026"));
    addLoan("PAID", "HQ", "HQ0001", "MONTH", D("01-01-2026"), D("01-02-2026"));
    addLoan("BRANCH", "BR", "BR0001", "MONTH", D("01-01-2026"), D("01-02-2026"));
    Exec("UPDATE LoanMast SET NextCall = ? WHERE LoanID IN ('TODAY', 'PAID', 'BRANCH')", {D("20-12-2026")});
    Exec("UPDATE LoanMast SET NextCall = ? WHERE LoanID = 'TOMORROW'", {D("21-12-2026")});
    Exec("UPDATE LoanMast SET LoanBal = 0 WHERE LoanID = 'PAID'");
    struct Case { int level; const char* list; QStringList rows; };
    // At level 3 a company list takes the place of the user's own company, so 'BR' leaves only
    // BRANCH. At level 4 the HQ loans show with the same list. The quotes are part of the list
    // text.
    const Case cases[] = {
        {3, "", {"F01", "F02", "TODAY"}},
        {3, "'BR'", {"BRANCH"}},
        {4, "'BR'", {"BRANCH", "F01", "F02", "TODAY"}},
    };
    for (const Case& c : cases) {
        CurrentUserLevel = c.level;
        UserCompanyList = QString::fromLatin1(c.list);
        FollowUpDueList list;
        list.setLimit(50);
        ASSERT_TRUE(list.reload().ok);
        QStringList got = loanCodes(list.rows());
        // Sorted by code, as this test is about which loans are listed and not about their order.
        got.sort();
        EXPECT_EQ(got, c.rows) << c.level << c.list;
    }
}

TEST_F(CollectFollowUp, ACallAndTheNextCallAreSavedTogether)
{
    addDueLoans(1);
    const FollowUpCall call{"F01", "PROMISE", "said he'll pay", D("27-12-2026")};
    const FollowUpSaveOutcome o = SaveFollowUpRecord(call);
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    EXPECT_EQ(loanDate("F01", "NextCall"), D("27-12-2026"));
    const Recordset h = ReadFollowUpHistory("F01");
    ASSERT_EQ(h.rowCount(), 1);
    EXPECT_EQ(h.text(0, "HisRemarks"), "said he'll pay");
    EXPECT_EQ(h.date(0, "HisDate"), D("20-12-2026"));
    // Only the time of day counts here; the date part is 30-12-1899, the zero day of OLE dates.
    EXPECT_EQ(h.dateTime(0, "HisTime"), QDateTime(QDate(1899, 12, 30), QTime(14, 5, 9)));
    EXPECT_EQ(h.text(0, "UserID"), "ADM1");
    FollowUpDueList list;
    ASSERT_TRUE(list.reload().ok);
    // The new call on 27-12-2026 is after today, so the loan has left the list.
    EXPECT_EQ(list.rows().rowCount(), 0);
}

TEST_F(CollectFollowUp, AFailedNextCallUpdateLeavesNoCallRecorded)
{
    addDueLoans(1);
    // With the table renamed the NextCall update has to fail, and the call must then not stay
    // behind on its own.
    Exec("ALTER TABLE LoanMast RENAME TO LoanMastAway");
    const FollowUpSaveOutcome o = SaveFollowUpRecord({"F01", "PROMISE", "x", D("27-12-2026")});
    // Renamed back before the checks, since one of them reads NextCall from LoanMast.
    Exec("ALTER TABLE LoanMastAway RENAME TO LoanMast");
    EXPECT_FALSE(o.ok);
    EXPECT_FALSE(o.error.isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM FollowUpMast"), 0);
    EXPECT_EQ(loanDate("F01", "NextCall"), D("02-12-2026"));
}

TEST_F(CollectFollowUp, ANextCallOutsideTheTypedRangeIsRefusedBeforeAnythingIsWritten)
{
    addDueLoans(1);
    struct Case { const char* name; bool chinese; QDate next; QString refusal; };
    // 32-12-2026 does not exist and counts as no date, so the user is asked for one. A real date
    // outside 01-01-1901 to 31-12-2100 gets the invalid text instead.
    const Case cases[] = {
        {"first day", false, D("01-01-1901"), ""},
        {"last day", false, D("31-12-2100"), ""},
        {"day before", false, D("31-12-1900"), "Invalid date, Please Check!"},
        {"day after", false, D("01-01-2101"), "Invalid date, Please Check!"},
        {"day after, Chinese", true, D("01-01-2101"), "日期不正确"},
        {"not a date", false, D("32-12-2026"), "Next call is require"},
        {"none, Chinese", true, QDate(), "需要下期追账日期"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken anew for each case, because every accepted one adds a call and changes NextCall
        // for those after it.
        const int calls = count("SELECT COUNT(*) FROM FollowUpMast");
        const QDate before = loanDate("F01", "NextCall");
        SetLanguage(c.chinese);
        const FollowUpSaveOutcome o = SaveFollowUpRecord({"F01", "PROMISE", "x", c.next});
        SetLanguage(false);
        EXPECT_EQ(o.ok, c.refusal.isEmpty());
        EXPECT_EQ(o.error, c.refusal);
        EXPECT_EQ(count("SELECT COUNT(*) FROM FollowUpMast"), calls + (c.refusal.isEmpty() ? 1 : 0));
        EXPECT_EQ(loanDate("F01", "NextCall"), c.refusal.isEmpty() ? c.next : before);
    }
}

TEST_F(CollectFollowUp, ATypedLoanCodeMeetsTheCompanyTest)
{
    addLoan("B1", "BR", "BR0001", "MONTH", D("01-01-2026"), D("01-02-2026"));
    addLoan("H1", "HQ", "HQ0001", "MONTH", D("01-01-2026"), D("01-02-2026"));
    QString cust;
    EXPECT_EQ(CheckFollowUpLoan("NOPE"), FollowUpLoanCheck::NotFound);
    // A loan that exists in a company the user cannot open is told apart from a missing code;
    // adding BR to the company list below opens it.
    EXPECT_EQ(CheckFollowUpLoan("B1"), FollowUpLoanCheck::NoAccess);
    EXPECT_EQ(CheckFollowUpLoan("H1", &cust), FollowUpLoanCheck::Found);
    EXPECT_EQ(cust, "HQ0001");
    UserCompanyList = "'BR'";
    EXPECT_EQ(CheckFollowUpLoan("B1"), FollowUpLoanCheck::Found);
    FollowUpContact c;
    ASSERT_TRUE(ReadFollowUpContact("B1", c));
    EXPECT_EQ(c.CustName, "LIM AH MOI");
    EXPECT_EQ(c.Tel1, "03-1111");
    EXPECT_EQ(c.HP1, "012-2222");
}
