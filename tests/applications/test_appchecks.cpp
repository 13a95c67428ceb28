// Field checks, status stamps and the approval locks of the application screen.
#include "applications/appchecks.h"
#include "core/language.h"
#include <gtest/gtest.h>

// Checks the rules behind the application screen without opening it: what a field accepts and
// shows, who is stamped on a status, and which controls stay open. CheckApplicationField returns
// the text to show, the value to keep and flags for the follow-up work, or a message when it
// refuses. CheckCollateralValue, the two status functions and LockByApprovalState get the user or
// level as arguments, so the tests need no signed-in user. The language is the shared state: a
// test that switches to Chinese has to switch back before it ends.
TEST(ApplicationFieldChecks, Messages)
{
    // actionTitle picks the title of the message box: true for the ActionTitle global, false for
    // the window's own title. The display form tests compare the real box with the same rule.
    struct Case { const char* field; const char* text; bool chinese; const char* message; bool actionTitle; };
    // An empty term counts as 0. 0.00004 becomes 0.0000 at four decimals and so gets the zero
    // message, although it is no whole number either; 2.5 gets the message for a wrong value. Some
    // messages, such as the one for ForceSalesAmt, stay English in Chinese mode. The texts are
    // compared letter by letter, spelling included.
    const Case cases[] = {
        {"TrxDate", "31-02-2024", false, "Invalid date, Please check", true},
        {"TrxDate", "x", true, "日期不正确，请检查", true},
        {"NextDueDate", "x", false, "Invalid Date format", true},
        {"LoanAmt2", "abc", false, "Invalid Purchase Amount", true},
        {"LoanAmt2", "abc", true, "买屋数额不正确，请检查", true},
        {"TopUpAmt", "abc", false, "Invalid Depostit Amount", false},
        {"LoanAmt", "abc", false, "Invalid Loan Amt", true},
        {"LoanAmt", "-1", false, "Invalid Loan Amt", true},
        {"InsRate", "-12", false, "Invalid Interest Amount", true},
        {"InsRate", "abc", true, "利息不正确利息，请检查", true},
        {"TermInt", "abc", false, "Invalid Term Interest, Please check", true},
        {"LoanTerm", "", false, "Loan Term cannot in 0", true},
        {"LoanTerm", "0.00004", false, "Loan Term cannot in 0", true},
        {"LoanTerm", "abc", false, "Invalid Loan Term Value", true},
        {"LoanTerm", "2.5", false, "Invalid Loan Term Value", true},
        {"LoanTerm3", "", false, "Bullet Term cannot in 0", true},
        {"LoanTerm3", "", true, "贷款期数不能 0，请检查", true},
        {"LoanTerm3", "abc", false, "Invalid Loan Bullet Term Value", true},
        {"LoanTerm3", "1.5", false, "Invalid Loan Bullet Term Value", true},
        {"ExpectRental", "abc", false, "Invalid amount", false},
        {"ForceSalesAmt", "abc", true, "Invalid amount", false},
        {"PurchasePrice", "abc", false, "Invalid Amount", false},
        {"SumInsured", "abc", false, "Invalid Amount", false},
        {"BuiltUpArea", "abc", false, "Invalid value", false},
        {"ValuationDate", "abc", false, "Invalid Date", false},
        {"LeaseHoldExpDate", "abc", false, "Invalid date", false},
    };
    for (const Case& c : cases) {
        SetLanguage(c.chinese);
        const AppFieldCheck r = CheckApplicationField(c.field, QString::fromUtf8(c.text));
        EXPECT_FALSE(r.accepted) << c.field << " " << c.text;
        EXPECT_EQ(r.message, QString::fromUtf8(c.message)) << c.field << " " << c.text;
        EXPECT_EQ(r.actionTitle, c.actionTitle) << c.field;
        // A refused entry must start neither the total nor the recalculation, or the dependent
        // figures would be worked out from a text that is no number.
        EXPECT_FALSE(r.calculate || r.total) << c.field;
    }
    // The language outlives the test, and the tests after this one expect English messages.
    SetLanguage(false);
    // An empty term is set to 0 and stays 0 after the message.
    EXPECT_EQ(CheckApplicationField("LoanTerm", "").text, "0");
    // A refused text stays as typed.
    EXPECT_EQ(CheckApplicationField("TopUpAmt", "1x").text, "1x");
}

TEST(ApplicationFieldChecks, AcceptedEntries)
{
    // shown: the text the field shows afterwards; value: what it keeps (as typed where the
    // display form only shows it).
    struct Case { const char* field; const char* text; const char* shown; const char* value; bool total, calculate, copyTerm; };
    // 20000.125 shows as 20,000.13, so the display form rounds a half up; half to even would give
    // 20,000.12. The kept value stays as typed, except for fields such as TopUpAmt and the dates
    // TrxDate and ValuationDate, which take over the formatted text. Rates above 100 are accepted.
    // An emptied LoanAmt2 passes and still asks for the total and the calculation, and LoanTerm
    // alone asks for its value to be copied to the bullet term.
    const Case cases[] = {
        {"TrxDate", "5/3/2024", "05-03-2024", "05-03-2024", false, false, false},
        {"NextDueDate", "5/3/2024", "05-03-2024", "5/3/2024", false, false, false},
        {"TopUpAmt", "1500", "1,500.00", "1,500.00", true, true, false},
        {"LoanAmt2", "10000", "10,000.00", "10000", true, true, false},
        {"LoanAmt2", "", "", "", true, true, false},
        {"LoanAmt", "20000.125", "20,000.13", "20000.125", false, false, false},
        {"InsRate", "12", "12.00", "12", false, true, false},
        {"InsRate", "12.375", "12.38", "12.375", false, true, false},
        {"InsRate", "100", "100.00", "100", false, true, false},
        {"InsRate", "100.01", "100.01", "100.01", false, true, false},
        {"InsRate", "900", "900.00", "900", false, true, false},
        {"LoanTerm", "12", "12", "12", false, true, true},
        {"LoanTerm3", "12", "12", "12", false, true, false},
        {"TermInt", "50.5", "50.5", "50.5", false, false, false},
        {"ExpectRental", "1234.5", "1,234.50", "1,234.50", false, false, false},
        {"BuiltUpArea", "1500", "1,500", "1,500", false, false, false},
        {"ValuationDate", "1/2/2024", "01-02-2024", "01-02-2024", false, false, false},
        {"PropertyLand", "", "", "", false, false, false},
    };
    for (const Case& c : cases) {
        const AppFieldCheck r = CheckApplicationField(c.field, QString::fromLatin1(c.text));
        EXPECT_TRUE(r.accepted) << c.field << " " << c.text << ": " << r.message.toStdString();
        EXPECT_EQ(r.text, c.shown) << c.field << " " << c.text;
        EXPECT_EQ(r.value, c.value) << c.field << " " << c.text;
        EXPECT_EQ(r.total, c.total) << c.field;
        EXPECT_EQ(r.calculate, c.calculate) << c.field;
        EXPECT_EQ(r.copyTerm, c.copyTerm) << c.field;
    }
}

TEST(ApplicationFieldChecks, CollateralValue)
{
    struct Case { const char* value; const char* loan; int level; CollateralCheck::Kind kind; const char* text; const char* message; };
    // A value equal to the loan passes, one below it asks for a cosigner at levels 0 to 2 and
    // passes from level 3 on. Without a loan amount there is nothing to compare with, and the
    // entered 9000 is dropped from the text; an unreadable value stays for correction.
    const Case cases[] = {
        {"", "10,000.00", 1, CollateralCheck::Pass, "", ""},
        {"9000", "", 1, CollateralCheck::LoanAmountMissing, "", "Loan Amount is required"},
        {"abc", "10,000.00", 1, CollateralCheck::Invalid, "abc", "Invalid Value"},
        {"10000", "10,000.00", 1, CollateralCheck::Pass, "10,000.00", ""},
        {"9000", "10,000.00", 1, CollateralCheck::AskCosign, "9,000.00", kCollateralQuestion},
        {"9000", "10,000.00", 2, CollateralCheck::AskCosign, "9,000.00", kCollateralQuestion},
        {"9000", "10,000.00", 0, CollateralCheck::AskCosign, "9,000.00", kCollateralQuestion},
        {"9000", "10,000.00", 3, CollateralCheck::Pass, "9,000.00", ""},
        {"9000", "10,000.00", 5, CollateralCheck::Pass, "9,000.00", ""},
    };
    for (const Case& c : cases) {
        const CollateralCheck r = CheckCollateralValue(c.value, c.loan, c.level);
        EXPECT_EQ(r.kind, c.kind) << c.value << " " << c.loan << " " << c.level;
        EXPECT_EQ(r.text, c.text) << c.value;
        EXPECT_EQ(r.message, QString::fromLatin1(c.message)) << c.value;
    }
    SetLanguage(true);
    EXPECT_EQ(CheckCollateralValue("abc", "1", 1).message, "数额不正确");
    SetLanguage(false);
}

TEST(ApplicationApproval, StatusStamps)
{
    const QString now = "10-06-2024 10:30:00";
    // Picking a status that counts as a decision records the user and the time; going back to
    // "Pending" clears both, so no stamp is left from a withdrawn decision.
    EXPECT_EQ(AppStatusPicked("Processing", "U1", now).user, "U1");
    EXPECT_EQ(AppStatusPicked("Processing", "U1", now).date, now);
    EXPECT_TRUE(AppStatusPicked("Pending", "U1", now).user.isEmpty());
    EXPECT_TRUE(AppStatusPicked("Pending", "U1", now).date.isEmpty());

    // The arguments are the final status picked, then the recommendation. A final approval needs
    // an approved recommendation, and a refused pick returns empty status, user and date so that
    // none of them is kept.
    const StatusStamp early = AppStatus2Picked("Approved", "Processing", "U2", now);
    EXPECT_FALSE(early.accepted);
    EXPECT_EQ(early.message, "Recommended not approved, please approve before final approve");
    EXPECT_TRUE(early.status.isEmpty() && early.user.isEmpty() && early.date.isEmpty());
    EXPECT_EQ(AppStatus2Picked("Approved", "Approved", "U2", now).user, "U2");
    // A final rejection does not wait for the recommendation: "Rejected" is accepted while the
    // first status is still "Pending".
    EXPECT_EQ(AppStatus2Picked("Rejected", "Pending", "U2", now).user, "U2");
    EXPECT_TRUE(AppStatus2Picked("", "Approved", "U2", now).user.isEmpty());
}

TEST(ApplicationApproval, LocksByState)
{
    // The five flags follow the view and the user in each row. They tell what is open, not what is
    // locked: true means the control can be used. areas stands for F1 and F2, which are expected
    // to change together.
    struct Case {
        const char* loanId; const char* s1; const char* s2; const char* u1; const char* u2;
        const char* user; int level;
        bool appStatus, appStatus2, areas, save, history;
    };
    // While pending, level 2 may recommend, levels 3 and 4 may also decide, and levels 1 and 5 may
    // do neither. Once a user is recorded, the name counts before the level: C1 at level 1 keeps
    // the recommendation he recorded, and M1 at level 3 can't change the one of S1. The same holds
    // for the final decision, which M1 may reopen but A1 at level 4 may not. A loan ID overrides
    // the rest, as the last row shows with a pending application.
    const Case cases[] = {
        // Pending, no approvers: by level.
        {"", "Pending", "", "", "", "C1", 1, false, false, true, true, true},
        {"", "Pending", "", "", "", "S1", 2, true, false, true, true, true},
        {"", "Pending", "", "", "", "M1", 3, true, true, true, true, true},
        {"", "Pending", "", "", "", "A1", 4, true, true, true, true, true},
        {"", "Pending", "", "", "", "ADM", 5, false, false, true, true, true},
        // Processing: only the recorded recommender, whatever the level.
        {"", "Processing", "", "C1", "", "C1", 1, true, false, true, true, true},
        {"", "Processing", "", "S1", "", "M1", 3, false, true, true, true, true},
        {"", "Cancel", "", "S1", "", "ADM", 5, false, false, true, true, true},
        // Approved or Rejected recommendation: areas locked.
        {"", "Approved", "", "S1", "", "M1", 3, false, true, false, true, true},
        {"", "Rejected", "", "S1", "", "S1", 2, true, false, false, true, true},
        // A final decision locks the recommendation, its recorder included.
        {"", "Approved", "Approved", "S1", "M1", "S1", 2, false, false, false, true, true},
        {"", "Approved", "Rejected", "S1", "M1", "M1", 3, false, true, false, true, true},
        {"", "Approved", "Approved", "S1", "M1", "A1", 4, false, false, false, true, true},
        // A loan made from it: everything locked.
        {"HQ0001-1", "Approved", "Approved", "S1", "M1", "M1", 3, false, false, false, false, false},
        {"HQ0001-1", "Pending", "", "", "", "A1", 4, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        const ApprovalView v{c.loanId, c.s1, c.s2, c.u1, c.u2};
        // Every case starts from default locks, so a flag opened for one user can't leak into the
        // next row.
        const ApprovalLocks l = LockByApprovalState(v, ApprovalLocks{}, c.user, c.level);
        const std::string tag = std::string(c.s1) + "/" + c.s2 + " " + c.user + " L" + std::to_string(c.level) + " " + c.loanId;
        EXPECT_EQ(l.AppStatus, c.appStatus) << tag;
        EXPECT_EQ(l.AppStatus2, c.appStatus2) << tag;
        EXPECT_EQ(l.F1, c.areas) << tag;
        EXPECT_EQ(l.F2, c.areas) << tag;
        EXPECT_EQ(l.SaveCmd, c.save) << tag;
        EXPECT_EQ(l.historyEditable, c.history) << tag;
    }
    // Case B leaves the save button as it was.
    ApprovalLocks off;
    // The locks passed in are the starting point. A save button switched off before the call must
    // not come back on, even for a level 3 user with an empty view.
    off.SaveCmd = false;
    EXPECT_FALSE(LockByApprovalState({}, off, "U", 3).SaveCmd);
}
