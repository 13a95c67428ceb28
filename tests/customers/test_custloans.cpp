/*
 * Checks what the loan tab reads, shows and opens for customer C1, whose three loans sit in HQ, BR
 * and KL. SetUp writes those rows before each test. ReadCustomerLoans picks rows by
 * CurrentUserLevel and UserCompanyList, so a test sets these first. FillCustomerLoans puts the
 * result in a grid, and the click and open functions take the loan code from that grid's current
 * row. Openers pass their arguments through the HandOver globals, and lambdas registered as menu
 * actions stand in for the real screens.
 */
#include "customers/custloans.h"
#include "customers/ui/NewCustFrm_loans.h"
#include "test_custloans_fixture.h"
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QTableWidget>

namespace {
QStringList codes(const CustomerLoanList& l)
{
    QStringList out;
    for (const auto& r : l.rows) out << r.loanId;
    return out;
}
}

class CustLoansTest : public CustTabTest {
protected:
    void SetUp() override
    {
        CustTabTest::SetUp();
        // A skip or fatal failure in the base SetUp ends only that function, so it is tested again
        // here before any row is written.
        if (IsSkipped() || HasFatalFailure()) return;
        addCustomer("C1", "HQ");
        // HQ owing, BR settled, KL owing.
        addLoan({"C1-001", "C1", "HQ", "5000", "4800", "2750.50", "2000", "100", "50", "300", "20", "10", "0", 12, "1000"});
        addLoan({"C1-002", "C1", "BR", "3000", "3000", "0", "3300", "0", "0", "0", "0", "0", "500", 6, "550",
                 "PINJAMAN SELESAI"});
        // 1005 paid on 1000 leaves the balance at -5, the case that is not owing yet stays listed
        // when settled loans are hidden. The status is left out, so it keeps the default PINJAMAN
        // SEMASA.
        addLoan({"C1-003", "C1", "KL", "1000", "1000", "-5", "1005", "0", "0", "0", "0", "0", "0", 10, "100.5"});
    }
};

TEST_F(CustLoansTest, CompanyRuleAndTheIdentityNumberException)
{
    // Levels 1 and 2 are held to companies: the allowed list when there is one, else
    // CurrentCompCode, which the fixture sets to HQ. Levels 4 and 5 lift that limit, and so does
    // foundByIC at level 1.
    struct Case { int level; const char* list; bool foundByIC; QStringList expected; };
    const Case cases[] = {
        {1, "", false, {"C1-001"}},                          // home company only
        {1, "'BR'", false, {"C1-002"}},                      // the allowed list, not the home company
        {2, "\"BR\",\"KL\"", false, {"C1-002", "C1-003"}},   // double-quoted list
        {4, "", false, {"C1-001", "C1-002", "C1-003"}},      // admin sees all
        {5, "", false, {"C1-001", "C1-002", "C1-003"}},
        {1, "", true, {"C1-001", "C1-002", "C1-003"}},       // found by IC: every company
        {1, "'HQ') OR (1=1", false, {}},                     // a list text never becomes SQL
    };
    for (const Case& c : cases) {
        CurrentUserLevel = c.level;
        UserCompanyList = QString::fromLatin1(c.list);
        const auto l = ReadCustomerLoans("C1", c.foundByIC, false);
        ASSERT_TRUE(l.has_value()) << c.list;
        EXPECT_EQ(codes(*l), c.expected) << c.level << " " << c.list << " " << c.foundByIC;
    }
}

TEST_F(CustLoansTest, RowsTotalsAndHideRule)
{
    CurrentUserLevel = 4;
    auto l = ReadCustomerLoans("C1", false, false);
    ASSERT_TRUE(l);
    ASSERT_EQ(l->rows.size(), 3);
    // Refers into l, which is assigned again below, so r must not be used after that.
    const CustomerLoanRow& r = l->rows[0];
    EXPECT_EQ(r.compCode, "HQ");
    EXPECT_EQ(r.loanDate, "01-02-2024");
    EXPECT_EQ(r.loanAmt, "5,000.00");
    EXPECT_EQ(r.capital, "4,800.00");
    EXPECT_EQ(r.term, "12 X 1,000.00");
    EXPECT_EQ(r.totPaid, "2,050.00"); // (2000 + 100) - 50
    EXPECT_EQ(r.balance, "2,750.50");
    EXPECT_EQ(r.status, "PINJAMAN SEMASA");
    EXPECT_TRUE(r.owing);
    EXPECT_FALSE(l->rows[1].owing);  // 0
    EXPECT_FALSE(l->rows[2].owing);  // below 0
    EXPECT_EQ(l->rows[2].term, "10 X 100.50");
    // PnL: (2000+100+300+20+10-50-4800) + (3300-3000) + (1005-1000) = -2420 + 300 + 5
    EXPECT_EQ(l->totals.pnl, "-2,115.00");
    EXPECT_EQ(l->totals.totLoan, "9,000.00");
    EXPECT_EQ(l->totals.totLoanBal, "2,745.50");
    // Sums the paid-out capital, 4800 + 3000 + 1000, where totLoan sums the loan amounts, 5000 +
    // 3000 + 1000.
    EXPECT_EQ(l->totals.totLoanAmt2, "8,800.00");
    EXPECT_EQ(l->totals.totTopUpAmt, "500.00");

    // Hidden settled loans still count in the totals.
    l = ReadCustomerLoans("C1", false, true);
    ASSERT_TRUE(l);
    EXPECT_EQ(codes(*l), QStringList({"C1-001", "C1-003"}));
    EXPECT_EQ(l->totals.totLoan, "9,000.00");

    // Every listed loan settled and hidden: empty list, totals 0.00.
    CurrentUserLevel = 1;
    // Only C1-002 is in reach now. Once it is hidden no row is left, and then its 3000 does not
    // count either, unlike the case above where other rows remained.
    UserCompanyList = "'BR'";
    l = ReadCustomerLoans("C1", false, true);
    ASSERT_TRUE(l);
    EXPECT_TRUE(l->rows.isEmpty());
    EXPECT_EQ(l->totals.totLoan, "0.00");
    EXPECT_EQ(l->totals.pnl, "0.00");
    // Unticked: the settled loan and its totals come back.
    l = ReadCustomerLoans("C1", false, false);
    EXPECT_EQ(l->totals.totLoan, "3,000.00");
    EXPECT_EQ(l->totals.pnl, "300.00");
}

TEST_F(CustLoansTest, CustomerWithoutLoansAndTheGrid)
{
    addCustomer("C2", "HQ");
    const auto none = ReadCustomerLoans("C2", false, false);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->rows.isEmpty());
    EXPECT_EQ(none->totals.totLoanBal, "0.00");

    QTableWidget vsd;
    QLineEdit tot, cap, bal, pnl, top, drag, late, alimit;
    QProgressBar p1;
    // Filled by position, so the pointers must stand in the order the struct declares its members.
    CustomerLoanWidgets w{&vsd, &tot, &cap, &bal, &pnl, &top, &drag, &late, &alimit, &p1};
    CurrentUserLevel = 4;
    ASSERT_TRUE(FillCustomerLoans(w, "C1", false, false, "Edit Customer"));
    ASSERT_EQ(vsd.rowCount(), 3);
    EXPECT_EQ(vsd.columnCount(), 11);
    EXPECT_EQ(vsd.item(0, 0)->text(), "1");
    EXPECT_EQ(vsd.item(2, 0)->text(), "3");
    EXPECT_EQ(vsd.currentRow(), 2); // the last row
    const QColor red(255, 192, 192);
    EXPECT_NE(vsd.item(0, 0)->background().color(), red); // the number keeps the grid's colour
    for (int c = 1; c <= 10; ++c) EXPECT_EQ(vsd.item(0, c)->background().color(), red) << c;
    EXPECT_NE(vsd.item(1, 5)->background().color(), red);
    EXPECT_EQ(tot.text(), "9,000.00");
    EXPECT_EQ(pnl.text(), "-2,115.00");
    EXPECT_EQ(drag.text(), "0.00");

    // The same widgets still hold C1's rows and totals, so this shows that an empty result clears
    // them.
    FillCustomerLoans(w, "C2", false, false, "Edit Customer");
    EXPECT_EQ(vsd.rowCount(), 0);
    EXPECT_EQ(tot.text(), "0.00");
    EXPECT_EQ(bal.text(), "0.00");
}

TEST_F(CustLoansTest, PaymentsOfThePickedLoan)
{
    // The second payment is written first, so the order checked below has to come from the read
    // and not from the inserts.
    Exec("INSERT INTO PaymentMast (PayID, LoanID, CustID, ReceiptNo, SchID, PayDate, PayAmt, CapPay, IntPay, IntAmt, "
         "ChargeAmt, DiscAmt, NewLoanBal, Memo1) VALUES ('C1-001-002', 'C1-001', 'C1', 'R2', 2, ?, 1000, 900, 100, 5, 0, 0, 3000, 'two')",
         {QDateTime(QDate(2024, 4, 1), QTime(0, 0))});
    Exec("INSERT INTO PaymentMast (PayID, LoanID, CustID, ReceiptNo, SchID, PayDate, PayAmt, CapPay, IntPay, IntAmt, "
         "ChargeAmt, DiscAmt, NewLoanBal) VALUES ('C1-001-001', 'C1-001', 'C1', 'R1', 1, ?, 1234.5, 1134.5, 100, 0, 0, 0, 4000)",
         {QDateTime(QDate(2024, 3, 1), QTime(0, 0))});
    const auto rows = ReadLoanPayments("C1-001");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], QStringList({"C1-001-001", "R1", "1", "01-03-2024", "1,234.50", "1,134.50", "100.00", "0.00", "0.00",
                                    "0.00", "4,000.00", ""}));
    EXPECT_EQ(rows[1][11], "two");
    EXPECT_TRUE(ReadLoanPayments("C1-002").isEmpty());

    // Clicking a row with a loan code picks it and lists its payments; an empty cell changes nothing.
    QTableWidget vsd, pay;
    CurrentUserLevel = 4;
    FillCustomerLoans({&vsd}, "C1", false, false, "t");
    vsd.setCurrentCell(0, 2);
    QString picked;
    EXPECT_TRUE(LoanGrid_Click(&vsd, &pay, picked, "t"));
    EXPECT_EQ(picked, "C1-001");
    EXPECT_EQ(pay.rowCount(), 2);
    // C1-002 has no payments, so a click that went through would change picked and take pay from 2
    // rows to 0.
    vsd.item(1, 2)->setText("");
    vsd.setCurrentCell(1, 2);
    EXPECT_FALSE(LoanGrid_Click(&vsd, &pay, picked, "t"));
    EXPECT_EQ(picked, "C1-001");
    EXPECT_EQ(pay.rowCount(), 2);
}

TEST_F(CustLoansTest, ApplicationsListedOnceWithoutStarredCodes)
{
    Exec("INSERT INTO AppMast (AppID, CustID, TrxDate, LoanAmt, LoanTerm, InstallmentAmt) VALUES ('HQ0002', 'C1', ?, 8000, 24, 400)",
         {QDateTime(QDate(2024, 5, 2), QTime(0, 0))});
    // HQ0001 carries C9 in AppMast and reaches C1 only through its Guarantor link, so the read
    // must follow AppMastLink and not just AppMast's own CustID.
    Exec("INSERT INTO AppMast (AppID, CustID, LoanAmt, LoanTerm, InstallmentAmt) VALUES ('HQ0001', 'C9', 5000, 12, 450)");
    Exec("INSERT INTO AppMast (AppID, CustID, LoanAmt, LoanTerm, InstallmentAmt) VALUES ('HQ0003*', 'C1', 1, 1, 1)");
    Exec("INSERT INTO AppMastLink (AppID, CustID, AppType) VALUES ('HQ0002', 'C1', 'Applicant')");
    Exec("INSERT INTO AppMastLink (AppID, CustID, AppType) VALUES ('HQ0001', 'C1', 'Guarantor')");
    Exec("INSERT INTO AppMastLink (AppID, CustID, AppType) VALUES ('HQ0003*', 'C1', 'Applicant')");
    // A second link to HQ0002, for another customer, must not list it twice.
    Exec("INSERT INTO AppMastLink (AppID, CustID, AppType) VALUES ('HQ0002', 'C7', 'Guarantor')");
    const auto rows = ReadCustomerApplications("C1");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][0], "HQ0001");
    EXPECT_EQ(rows[1], QStringList({"HQ0002", "02-05-2024", "8,000.00", "24", "400.00"}));
    EXPECT_TRUE(ReadCustomerApplications("").isEmpty());
}

TEST_F(CustLoansTest, CreditLimitEntryAndGauge)
{
    struct Case { const char* text; CreditLimitEntry::Kind kind; const char* shown; };
    // The whole text has to be a number, which is why 12a fails. Thousands commas are accepted, a
    // valid amount comes back with commas and two decimals, and other texts come back as typed.
    for (const Case& c : {Case{"", CreditLimitEntry::Empty, ""}, Case{"1500", CreditLimitEntry::Valid, "1,500.00"},
                          Case{"2,500.5", CreditLimitEntry::Valid, "2,500.50"}, Case{"abc", CreditLimitEntry::Invalid, "abc"},
                          Case{"12a", CreditLimitEntry::Invalid, "12a"}}) {
        const auto e = CheckCreditLimitText(c.text);
        EXPECT_EQ(e.kind, c.kind) << c.text;
        EXPECT_EQ(e.text, QString::fromLatin1(c.shown)) << c.text;
    }

    // Schedule capital of C1's loans: C1-001 still owing, C1-002 settled.
    Exec("INSERT INTO SchMast (SchID, LoanID, CustID, CapitalAmt, CapitalPayment) VALUES (1, 'C1-001', 'C1', 600, 600)");
    Exec("INSERT INTO SchMast (SchID, LoanID, CustID, CapitalAmt, CapitalPayment) VALUES (2, 'C1-001', 'C1', 400, 0)");
    // C1-002 has a balance of 0, so type 1 leaves its 3000 out and counts 600 + 400 = 1000. Type 2
    // counts capital less repayment: 600 - 600 plus 400 - 0, and 3000 - 3000 here, which gives
    // 400.
    Exec("INSERT INTO SchMast (SchID, LoanID, CustID, CapitalAmt, CapitalPayment) VALUES (1, 'C1-002', 'C1', 3000, 3000)");
    ScriptedResponder resp;
    QLineEdit limit, alimit;
    QComboBox type;
    type.addItems({"", "Full Settled", "Installment"});
    QProgressBar p1;
    // Available is the limit less the used capital: 1500 - 1000 = 500, 1500 - 400 = 1100, and 800
    // - 1000 = -200 is raised to 0.
    struct Gauge { const char* limit; int type; const char* available; };
    const Gauge gauges[] = {
        {"1500", 0, "0.00"},       // blank type: full gauge
        {"0", 1, "0.00"},          // no limit
        {"1500", 1, "500.00"},     // capital of loans with a balance: 1000
        {"1500", 2, "1,100.00"},   // capital not yet repaid: 400
        {"800", 1, "0.00"},        // used above the limit: never below 0
    };
    for (const Gauge& g : gauges) {
        limit.setText(g.limit);
        type.setCurrentIndex(g.type);
        ASSERT_TRUE(CreditLimit_LostFocus(&limit, &type, &alimit, &p1, "C1", "Edit Customer - Head Office"));
        EXPECT_EQ(alimit.text(), QString::fromLatin1(g.available)) << g.limit << " " << g.type;
        // Without a limit or a type there is no ratio to draw, so the bar stands at 1 of 1. A
        // QProgressBar with a range of 0 to 0 would show as busy instead.
        if (g.type == 0 || QString::fromLatin1(g.limit) == "0") {
            EXPECT_EQ(p1.maximum(), 1);
            EXPECT_EQ(p1.value(), 1);
        }
    }
    EXPECT_TRUE(resp.prompts().isEmpty());
    EXPECT_EQ(limit.text(), "800.00");

    limit.setText("12x");
    EXPECT_FALSE(CreditLimit_LostFocus(&limit, &type, &alimit, &p1, "C1", "Edit Customer - Head Office"));
    EXPECT_EQ(resp.lastText(), "Invalid amount") << resp.texts().join("|").toStdString() << resp.prompts().size();
    EXPECT_EQ(resp.lastTitle(), "Edit Customer - Head Office");
    EXPECT_EQ(limit.text(), "12x");

    // The type click turns an empty limit into "0".
    limit.clear();
    type.setCurrentIndex(1);
    CreditLimitType_Click(&limit, &type, &alimit, &p1, "C1");
    EXPECT_EQ(limit.text(), "0");
    EXPECT_EQ(alimit.text(), "0.00");
}

TEST_F(CustLoansTest, OpenersHandOverAndStayHiddenWithoutTheirScreens)
{
    QWidget top;
    // QWidget deletes its children. These live on the stack after top, so they are destroyed first
    // and detach themselves before top goes.
    QWidget loan(&top), newLoan(&top), pay(&top), app(&top);
    // isVisible is false under a hidden parent, so without this the checks for hidden buttons
    // would pass whatever the function did.
    top.show();
    ShowLoanTabButtons(&loan, &newLoan, &pay, &app);
    EXPECT_FALSE(loan.isVisible());
    EXPECT_FALSE(pay.isVisible());
    EXPECT_FALSE(app.isVisible());

    QTableWidget vsd;
    CurrentUserLevel = 4;
    FillCustomerLoans({&vsd}, "C1", false, false, "t");
    EXPECT_FALSE(OpenCustomerLoan(&vsd)); // no loan screen

    QString seenMode, seenLoan, seenCust, seenScheme;
    bool change = true;
    // Copies the globals while the action runs, because the opener has emptied them by the time it
    // returns. DataChanged plays the part of a save, and change lets the screen close without one.
    RegisterMenuAction("NewLoanFrm", [&] {
        seenMode = HandOverText;
        seenLoan = HandOverLoanID;
        seenCust = HandOverCustID;
        seenScheme = HandOverScheme;
        DataChanged = change;
    });
    ShowLoanTabButtons(&loan, &newLoan, &pay, &app);
    EXPECT_TRUE(loan.isVisible());
    EXPECT_TRUE(newLoan.isVisible());
    EXPECT_FALSE(pay.isVisible());

    // Column 0 holds the row number, so the opener must find the code by the row and not in the
    // current cell.
    vsd.setCurrentCell(1, 0);
    EXPECT_TRUE(OpenCustomerLoan(&vsd));
    EXPECT_EQ(seenMode, "Edit Loan");
    EXPECT_EQ(seenLoan, "C1-002");
    EXPECT_TRUE(HandOverText.isEmpty());
    EXPECT_TRUE(HandOverLoanID.isEmpty());
    change = false;
    EXPECT_FALSE(OpenNewCustomerLoan("C1")); // closed without saving
    EXPECT_EQ(seenMode, "New Loan");
    EXPECT_EQ(seenCust, "C1");
    EXPECT_EQ(seenScheme, "Scheme");
    EXPECT_TRUE(HandOverCustID.isEmpty());
    EXPECT_TRUE(HandOverScheme.isEmpty());

    // Without the AccessLoan right nothing opens.
    Exec("UPDATE UserMast SET AccessLoan = 0 WHERE UserID = 'CLERK1'");
    // change goes back to true so that the false result comes from the missing right, and seenMode
    // is cleared to show whether the action ran.
    seenMode.clear();
    change = true;
    EXPECT_FALSE(OpenCustomerLoan(&vsd));
    EXPECT_TRUE(seenMode.isEmpty());
    // An empty list opens nothing either.
    Exec("UPDATE UserMast SET AccessLoan = 1 WHERE UserID = 'CLERK1'");
    QTableWidget empty;
    EXPECT_FALSE(OpenCustomerLoan(&empty));

    // Payment: nothing until a loan is picked; then the list is refilled with the row kept.
    QString payLoan;
    RegisterMenuAction("PaymentFrm", [&] {
        payLoan = HandOverText + "/" + HandOverLoanID;
        // Lowers the balance as a payment would, from 2750.50 to 2000, which the refill must read:
        // 2000 + 0 - 5 = 1995 in total.
        Exec("UPDATE LoanMast SET LoanBal = 2000 WHERE LoanID = 'C1-001'");
    });
    QTableWidget payments;
    QLineEdit bal;
    CustomerLoanWidgets w{&vsd};
    w.TotLoanBal = &bal;
    EXPECT_FALSE(TakeLoanPayment(w, &payments, "", "C1", false, false, "t"));
    // A fill leaves the last row current, so finding row 0 current afterwards shows that it was
    // put back.
    vsd.setCurrentCell(0, 0);
    EXPECT_TRUE(TakeLoanPayment(w, &payments, "C1-001", "C1", false, false, "t"));
    EXPECT_EQ(payLoan, "New Payment/C1-001");
    EXPECT_EQ(vsd.currentRow(), 0);
    EXPECT_EQ(vsd.item(0, 9)->text(), "2,000.00");
    EXPECT_EQ(bal.text(), "1,995.00");
    EXPECT_TRUE(HandOverLoanID.isEmpty());
}
