// The payment screen's loads: the loan with its refusals and figures, the stored payment with
// its refusals and locks, the modes and the reset.
#include "screenfixture.h"
#include "core/language.h"
#include "core/ui/menuactions.h"
#include "lookup/ui/PopupFrm.h"

// Drives the payment screen's loads against stored loans, payments and schedule rows, then reads
// the boxes, prompts and button states. A loan code fills a new payment; a payment ID fills Edit
// and Delete, which keep Save disabled until that load succeeds. Prompts go to a
// ScriptedResponder, and where a test opens a popup or a menu item a modal interceptor answers the
// dialog, so nothing waits for a user. The user's level, company and special right are read by the
// loads, so a test that changes them does so before it opens the form.
void RegisterPaymentMenuActions();

namespace {
// An empty shownId stands for more than the box's text: LoanID stays open for another try, and the
// customer, grid and status are those of an empty screen.
struct LoanCase {
    const char* name;
    const char* typed;
    int level;
    const char* loginComp;
    const char* companyList;
    const char* message;   // the one prompt expected, "" for none
    const char* shownId;   // LoanID after the load ("" = refused and cleared)
    bool saveEnabled;
};
}

TEST_F(PaymentScreenTest, LoanLoadsAndRefusals)
{
    // Two rules meet here. Below level 4 the loan's company must be the login company or stand, in
    // quotes, in the user's list. An old code is looked up within the login company even at level
    // 5, so OLD-9 is not found from HQ, but it loads BR0001-001 when there is no login company.
    const LoanCase cases[] = {
        {"own code", "HQ0001-001", 5, "HQ", "", "", "HQ0001-001", true},
        {"lower case", "hq0001-001", 5, "HQ", "", "", "HQ0001-001", true},
        {"old code of the login company", "OLD-7", 3, "HQ", "", "", "HQ0001-001", true},
        {"old code of another company", "OLD-9", 5, "HQ", "", "Loan ID OLD-9 not found", "", true},
        {"old code, built-in administrator without company", "OLD-9", 5, "", "", "", "BR0001-001", true},
        {"unknown code", "NOPE", 5, "HQ", "", "Loan ID NOPE not found", "", true},
        {"company outside the user's reach", "BR0001-001", 3, "HQ", "", "Loan ID not found", "", true},
        {"company in the user's list", "BR0001-001", 3, "HQ", "'BR'", "", "BR0001-001", true},
        {"level 4 sees every company", "BR0001-001", 4, "HQ", "", "", "BR0001-001", true},
        {"closed loan", "HQ0001-003", 5, "HQ", "", "No payment for CLOSED loan", "", true},
        {"settled loan", "HQ0001-002", 5, "HQ", "", "Loan settled, cannot make payment", "HQ0001-002", false},
    };
    for (const LoanCase& c : cases) {
        SCOPED_TRACE(c.name);
        // These values decide what the load may reach, so they are set before the form opens.
        CurrentUserLevel = c.level;
        CurrentCompCode = QString::fromLatin1(c.loginComp);
        UserCompanyList = QString::fromLatin1(c.companyList);
        ScriptedResponder r;
        auto f = open(PaymentMode::New);
        // Setting the text presses no key and leaves no box, so the load is called directly.
        ctl<QLineEdit>(*f, "LoanID")->setText(QString::fromLatin1(c.typed));
        f->LoadPaymentLoan();
        const QStringList expected = *c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{};
        EXPECT_EQ(r.texts(), expected);
        if (*c.message) EXPECT_EQ(r.lastTitle(), PaymentMode::New);
        EXPECT_EQ(text(*f, "LoanID"), QString::fromLatin1(c.shownId));
        // A loaded loan locks its ID, a refused one leaves it open. The settled loan counts as
        // loaded: it stays on the screen with its ID locked, and the disabled SaveCmd is what
        // stops the payment.
        EXPECT_EQ(ctl<QLineEdit>(*f, "LoanID")->isEnabled(), !*c.shownId);
        EXPECT_EQ(ctl<QPushButton>(*f, "SaveCmd")->isEnabled(), c.saveEnabled);
        if (!*c.shownId) {
            EXPECT_EQ(ctl<QTableWidget>(*f, "PaymentRecordDG")->rowCount(), 0);
            EXPECT_EQ(text(*f, "CustID"), QString());
            EXPECT_EQ(text(*f, "PaymentStatus"), "ACTIVE");
        }
    }
}

TEST_F(PaymentScreenTest, LoanRefusalsInChinese)
{
    SetLanguage(true);
    ScriptedResponder r;
    auto f = open(PaymentMode::New);
    for (const char* code : {"NOPE", "HQ0001-003", "HQ0001-002"}) {
        ctl<QPushButton>(*f, "CmdClear")->click();
        ctl<QLineEdit>(*f, "LoanID")->setText(QString::fromLatin1(code));
        f->LoadPaymentLoan();
    }
    EXPECT_EQ(r.texts(), (QStringList{QString::fromUtf8("贷款代号 NOPE 找不到"), QString::fromUtf8("不可付款 CLOSED 贷款"),
                                      QString::fromUtf8("贷款已还清，再还账吗？")}));
}

TEST_F(PaymentScreenTest, LoanFiguresOfTheCurrentScheduleRow)
{
    ScriptedResponder r;
    // A cheque is free when its PayID is empty or NULL; both kinds have to reach the list, and
    // C-USED, which has a payment, must not.
    Exec("INSERT INTO ChqMast (LoanID, ChqNo, PayID) VALUES ('HQ0001-001', 'C-2', '')");
    Exec("INSERT INTO ChqMast (LoanID, ChqNo, PayID) VALUES ('HQ0001-001', 'C-USED', 'HQ0001-001-001')");
    Exec("INSERT INTO ChqMast (LoanID, ChqNo, PayID) VALUES ('HQ0001-001', 'C-3', NULL)");
    auto f = open(PaymentMode::New, "HQ0001-001");
    EXPECT_TRUE(r.texts().isEmpty()) << r.texts().join("|").toStdString();
    // Row 2 of the schedule is the current one. LastDueDate is that row's own due date and
    // NextDueDate the following row's. No amount is entered yet, so NewLoanBal still equals
    // OldLoanBal, 1,000.00.
    const QList<QPair<const char*, const char*>> expected = {
        {"CustID", "HQ0001"},        {"CustName", "TAN AH KOW"},   {"AltCode", "OLD-7"},
        {"LoanAmt", "5,000.00"},     {"OldLoanBal", "1,000.00"},   {"NewLoanBal", "1,000.00"},
        {"SchID", "2"},              {"LastDueDate", "01-05-2024"}, {"NextDueDate", "01-06-2024"},
        {"PayableAmt", "350.00"},    {"ActPayable", "250.00"},     {"OutDragAmt", "300.00"},
        {"DragInt", "220.00"},       {"OutIntAmt", "50.00"},       {"IntChargeAmt", "30.00"},
        {"DragIntType", "50.00"},    {"InsRate", "12.3456"},       {"LoanTerm", "350 X 12 MONTH"},
        {"LateChargePerDay", "1.50"}, {"TotPay", "0.00"},          {"PayAmt", "0"},
        {"IntAmt", "0"},             {"DiscAmt", "0"},             {"PayOutAmt", "5,000.00"},
        {"LoanType", "MONTH"},       {"IntType", "$"},             {"SalesmanComm", "0"},
        {"DragLoan", "HP"},          {"CollectInfoID", "CASH"},    {"PaymentStatus", "ACTIVE"}};
    for (const auto& [name, value] : expected) EXPECT_EQ(text(*f, name), QString::fromUtf8(value)) << name;
    EXPECT_FALSE(ctl<QLineEdit>(*f, "LoanID")->isEnabled());
    EXPECT_TRUE(ctl<QPushButton>(*f, "SaveCmd")->isEnabled());
    // The box is locked for this loan; the Flexi loan in LoanVariants leaves it editable.
    EXPECT_TRUE(ctl<QLineEdit>(*f, "InstalAmt")->isReadOnly());
    QStringList cheques;
    for (int i = 0; i < ctl<QComboBox>(*f, "ChqNo")->count(); ++i) cheques << ctl<QComboBox>(*f, "ChqNo")->itemText(i);
    EXPECT_EQ(cheques, (QStringList{"C-2", "C-3"}));
    QTableWidget* g = ctl<QTableWidget>(*f, "PaymentRecordDG");
    // Stops here on a wrong count, because item() returns null for a row that does not exist and
    // the next lines dereference it.
    ASSERT_EQ(g->rowCount(), 3);
    EXPECT_EQ(g->horizontalHeaderItem(1)->text(), "OR No");
    EXPECT_EQ(g->item(0, 0)->text(), "HQ0001-001-001");
    EXPECT_EQ(g->item(0, 1)->text(), "R0001");
    EXPECT_EQ(g->item(0, 3)->text(), "03-04-2024");
    EXPECT_EQ(g->item(0, 4)->text(), "350.00");
    EXPECT_EQ(g->item(0, 10)->text(), "1,000.00");
    EXPECT_EQ(g->item(0, 11)->text(), "paid");
    EXPECT_TRUE(ctl<QLineEdit>(*f, "PayDate")->hasFocus());
}

TEST_F(PaymentScreenTest, LoanVariants)
{
    // The blocks share one database and the later ones build on earlier updates, so their order
    // matters.
    ScriptedResponder r;
    {
        SCOPED_TRACE("special right");
        // The right changes LoanAmt from 5,000.00 to 6,000.00 and InsRate from 12.3456 to 18.00,
        // but leaves PayOutAmt alone. It outlives the form, so the block turns it off again for
        // the next ones.
        UserSpecial = true;
        auto f = open(PaymentMode::New, "HQ0001-001");
        EXPECT_EQ(text(*f, "LoanAmt"), "6,000.00");
        EXPECT_EQ(text(*f, "InsRate"), "18.00");
        EXPECT_EQ(text(*f, "PayOutAmt"), "5,000.00");
        UserSpecial = false;
    }
    {
        SCOPED_TRACE("Flexi loan steps one interval past its due date");
        auto f = open(PaymentMode::New, "HQ0001-004");
        EXPECT_EQ(text(*f, "DragLoan"), "Term Loan");
        EXPECT_EQ(text(*f, "LastDueDate"), "15-03-2024");
        EXPECT_EQ(text(*f, "NextDueDate"), "15-04-2024");
        EXPECT_FALSE(ctl<QLineEdit>(*f, "InstalAmt")->isReadOnly());
    }
    {
        SCOPED_TRACE("every row paid: the last one is current");
        // No unpaid row is left, so row 3 becomes current. It has no following row, and
        // NextDueDate falls back to its own date: both boxes read 01-06-2024.
        Exec("UPDATE SchMast SET Payment = PayableAmt WHERE LoanID = 'HQ0001-001'");
        auto f = open(PaymentMode::New, "HQ0001-001");
        EXPECT_EQ(text(*f, "SchID"), "3");
        EXPECT_EQ(text(*f, "NextDueDate"), "01-06-2024");
        EXPECT_EQ(text(*f, "LastDueDate"), "01-06-2024");
    }
    {
        SCOPED_TRACE("a row paid more than payable counts as unpaid");
        // The other rows still have Payment equal to PayableAmt, so row 1 is the one that differs.
        // A row is paid when the two are equal, not when Payment is at least PayableAmt: 360 is
        // above it and the row is current again.
        Exec("UPDATE SchMast SET Payment = 360 WHERE LoanID = 'HQ0001-001' AND SchID = 1");
        auto f = open(PaymentMode::New, "HQ0001-001");
        EXPECT_EQ(text(*f, "SchID"), "1");
    }
    {
        SCOPED_TRACE("a customer missing is told and the load goes on");
        Exec("DELETE FROM CustMast WHERE CustID = 'HQ0001'");
        // The responder is shared by all the blocks; earlier prompts would spoil the exact
        // comparison.
        r.clear();
        auto f = open(PaymentMode::New, "HQ0001-001");
        EXPECT_EQ(r.texts(), QStringList{"Customer ID HQ0001 not found"});
        EXPECT_EQ(text(*f, "OldLoanBal"), "1,000.00");
    }
}

namespace {
// Joining the prompts into one string checks their number and order together. An empty loanShown
// means the load was refused and the screen cleared.
struct PaymentCase {
    const char* name;
    const char* mode;
    const char* payId;
    int level;
    const char* messages;   // prompts joined by "|"
    bool saveEnabled;
    const char* loanShown;
};
}

TEST_F(PaymentScreenTest, PaymentLoadsAndLocks)
{
    // There are two kinds of refusal: a void or settlement payment is shown with its loan but
    // cannot be saved, while an unknown one, or one out of the user's reach, leaves the screen
    // empty. The message for a payment out of reach leaves out the ID, unlike the one for an
    // unknown payment.
    const PaymentCase cases[] = {
        {"active payment to edit", "Edit Payment", "HQ0001-001-001", 5, "", true, "HQ0001-001"},
        {"active payment to delete", "Delete Payment", "HQ0001-001-001", 5, "", true, "HQ0001-001"},
        {"void payment", "Edit Payment", "HQ0001-001-002", 5, "No Edit for VOID record", false, "HQ0001-001"},
        {"void payment to delete", "Delete Payment", "HQ0001-001-002", 5, "No Edit for VOID record", false, "HQ0001-001"},
        {"settlement payment", "Edit Payment", "HQ0001-001-003", 5, "Settlement Payment cannot be edit", false, "HQ0001-001"},
        {"unknown payment", "Edit Payment", "NOPE-001", 5, "Payment ID NOPE-001 not found", false, ""},
        {"company outside the user's reach", "Edit Payment", "BR0001-001-001", 3, "Payment ID not found", false, ""},
        {"level 4 sees every company", "Edit Payment", "BR0001-001-001", 4, "", true, "BR0001-001"},
    };
    for (const PaymentCase& c : cases) {
        SCOPED_TRACE(c.name);
        CurrentUserLevel = c.level;
        ScriptedResponder r;
        auto f = open(QString::fromLatin1(c.mode), {}, QString::fromLatin1(c.payId));
        EXPECT_EQ(r.texts().join('|'), QString::fromUtf8(c.messages));
        EXPECT_EQ(ctl<QPushButton>(*f, "SaveCmd")->isEnabled(), c.saveEnabled);
        EXPECT_EQ(text(*f, "LoanID"), QString::fromLatin1(c.loanShown));
        if (!*c.loanShown) {
            EXPECT_EQ(text(*f, "PayID"), QString());
            EXPECT_TRUE(ctl<QLineEdit>(*f, "PayID")->isEnabled());
        } else {
            EXPECT_EQ(text(*f, "PayID"), QString::fromLatin1(c.payId));
            // The ID is locked once its payment is on the screen, so the two cannot drift apart.
            EXPECT_FALSE(ctl<QLineEdit>(*f, "PayID")->isEnabled());
        }
    }
}

TEST_F(PaymentScreenTest, StoredPaymentFieldsByMode)
{
    ScriptedResponder r;
    {
        auto f = open(PaymentMode::Edit, {}, "HQ0001-001-001");
        EXPECT_EQ(text(*f, "PayAmt"), "350.00");
        EXPECT_EQ(text(*f, "IntAmt"), "20.00");
        EXPECT_EQ(text(*f, "ChargeAmt"), "5.00");
        EXPECT_EQ(text(*f, "TotPay"), "375.00");          // the cash: instalment, late interest and charge
        EXPECT_EQ(text(*f, "OldLoanBal"), "1,350.00");    // the stored balances
        EXPECT_EQ(text(*f, "NewLoanBal"), "1,000.00");
        EXPECT_EQ(text(*f, "PaymentStatus"), "ACTIVE");
        EXPECT_EQ(text(*f, "PayDate"), "03-04-2024");
        EXPECT_EQ(text(*f, "ReceiptNo"), "R0001");
        EXPECT_EQ(text(*f, "LampiranStatus"), "PINJAMAN SEMASA");   // stored empty
        EXPECT_EQ(text(*f, "SchID"), "1");
        EXPECT_EQ(f->PaymentOldAmounts[0], Money::fromWhole(350));
        EXPECT_EQ(f->PaymentOldCodes[2], "CASH");
        EXPECT_EQ(f->PaymentLoanCompCode, "HQ");
        EXPECT_EQ(f->windowTitle(), "Edit Payment - Head Office");
    }
    {
        auto f = open(PaymentMode::Delete, {}, "HQ0001-001-001");
        // The loan's balance now less the payment's instalment part.
        EXPECT_EQ(text(*f, "OldLoanBal"), "1,000.00");
        // 1,000.00 less 350.00; the 20.00 late interest and 5.00 charge do not touch the balance.
        EXPECT_EQ(text(*f, "NewLoanBal"), "650.00");
        // The same payment reads ACTIVE in Edit; Delete shows VOID before anything is saved.
        EXPECT_EQ(text(*f, "PaymentStatus"), "VOID");
        EXPECT_EQ(ctl<QPushButton>(*f, "SaveCmd")->text(), "&Delete");
        for (const char* n : {"PayDate", "PayAmt", "IntAmt", "DiscAmt", "Bank", "ChqNo", "Memo1", "CalSearch", "DragInt"})
            EXPECT_FALSE(f->findChild<QWidget*>(n)->isEnabled()) << n;
        for (const char* n : {"SearchCmd1", "ReceiptNo", "LampiranStatus"})
            EXPECT_TRUE(f->findChild<QWidget*>(n)->isEnabled()) << n;
    }
    EXPECT_TRUE(r.texts().isEmpty()) << r.texts().join("|").toStdString();
}

TEST_F(PaymentScreenTest, PaymentIdTypedIsLoadedByEnterAndLeaving)
{
    ScriptedResponder r;
    auto f = open(PaymentMode::Edit);
    // Opened without an ID, Edit has PayID as the way in: the loan box and its search are off, as
    // the loan comes with the payment.
    EXPECT_FALSE(ctl<QPushButton>(*f, "SaveCmd")->isEnabled());
    EXPECT_FALSE(ctl<QLineEdit>(*f, "LoanID")->isEnabled());
    EXPECT_FALSE(ctl<QPushButton>(*f, "SearchCmd2")->isEnabled());
    QLineEdit* id = ctl<QLineEdit>(*f, "PayID");
    id->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(id, "HQ0001-001-001");
    // Typing alone does not make a payment saveable; its load does.
    EXPECT_FALSE(ctl<QPushButton>(*f, "SaveCmd")->isEnabled());
    // Return loads without the focus leaving the box; typeAndLeave below covers the other way in.
    QTest::keyClick(id, Qt::Key_Return);
    EXPECT_EQ(text(*f, "LoanID"), "HQ0001-001");
    EXPECT_TRUE(ctl<QPushButton>(*f, "SaveCmd")->isEnabled());
    EXPECT_TRUE(r.texts().isEmpty()) << r.texts().join("|").toStdString();

    // Clear: Save waits for the next payment's load.
    ctl<QPushButton>(*f, "CmdClear")->click();
    EXPECT_FALSE(ctl<QPushButton>(*f, "SaveCmd")->isEnabled());
    EXPECT_TRUE(ctl<QLineEdit>(*f, "PayID")->isEnabled());
    // An empty Edit screen has no status, where New shows ACTIVE and Delete VOID.
    EXPECT_EQ(text(*f, "PaymentStatus"), QString());
    typeAndLeave(*f, "PayID", "HQ0001-001-001");
    EXPECT_TRUE(ctl<QPushButton>(*f, "SaveCmd")->isEnabled());
    EXPECT_EQ(text(*f, "PayAmt"), "350.00");
    EXPECT_TRUE(r.texts().isEmpty()) << r.texts().join("|").toStdString();
}

TEST_F(PaymentScreenTest, ClearReturnsTheModesEmptyScreen)
{
    ScriptedResponder r;
    {
        auto f = open(PaymentMode::New, "HQ0001-001");
        ctl<QPushButton>(*f, "CmdClear")->click();
        EXPECT_EQ(text(*f, "PaymentStatus"), "ACTIVE");
        EXPECT_FALSE(ctl<QLineEdit>(*f, "PayID")->isEnabled());
        EXPECT_EQ(text(*f, "PayID"), QString());
        EXPECT_EQ(text(*f, "CollectInfoID"), "CASH");
        // These two go back to "0" and not to empty text, unlike OldLoanBal below.
        EXPECT_EQ(text(*f, "OutDragAmt"), "0");
        EXPECT_EQ(text(*f, "OutIntAmt"), "0");
        EXPECT_EQ(ctl<QComboBox>(*f, "DragLoan")->currentIndex(), -1);
        EXPECT_TRUE(ctl<QLineEdit>(*f, "LoanID")->isEnabled());
        EXPECT_TRUE(ctl<QPushButton>(*f, "SaveCmd")->isEnabled());
        EXPECT_EQ(text(*f, "OldLoanBal"), QString());
    }
    {
        auto f = open(PaymentMode::Delete, {}, "HQ0001-001-001");
        ctl<QPushButton>(*f, "CmdClear")->click();
        EXPECT_EQ(text(*f, "PaymentStatus"), "VOID");
        EXPECT_TRUE(ctl<QLineEdit>(*f, "PayID")->isEnabled());
        EXPECT_FALSE(ctl<QPushButton>(*f, "SaveCmd")->isEnabled());
        // Loading the payment had locked this box; the clear opens it again.
        EXPECT_TRUE(ctl<QLineEdit>(*f, "PayAmt")->isEnabled());
    }
    {
        SCOPED_TRACE("an empty code table leaves its list disabled");
        Exec("DELETE FROM BankMast");
        auto f = open(PaymentMode::New);
        EXPECT_FALSE(ctl<QComboBox>(*f, "Bank")->isEnabled());
        // A bank now exists, but the clear does not bring the list back: it keeps the state it had
        // when the form opened.
        Exec("INSERT INTO BankMast (BankCode) VALUES ('CASH')");
        ctl<QPushButton>(*f, "CmdClear")->click();
        EXPECT_FALSE(ctl<QComboBox>(*f, "Bank")->isEnabled());
    }
}

TEST_F(PaymentScreenTest, OpenersHandTheModeAndTheKeys)
{
    ScriptedResponder r;
    RegisterPaymentMenuActions();
    QString seen;
    // Stands in for the modal run: it reads the form while it still exists and answers 0, so the
    // opener returns at once. The form has loaded by then, so its boxes and Save state show the
    // result of the load.
    auto previous = SetModalInterceptor([&](QDialog& d) -> std::optional<int> {
        auto* f = qobject_cast<PaymentFrm*>(&d);
        if (!f) return 0;
        seen = f->windowTitle() + "|" + f->fieldText("LoanID") + "|" + f->fieldText("PayID") + "|" +
               (ctl<QPushButton>(*f, "SaveCmd")->isEnabled() ? "save" : "nosave") + "|" + ctl<QPushButton>(*f, "SaveCmd")->text();
        return 0;
    });
    // The seen text is title, loan, payment, Save state and caption, split by "|". A loan handed
    // to New Payment gives "New Payment - Head Office|HQ0001-001||save|&Save", with the payment
    // part empty. The three menu items bring their own mode; PaymentFrm takes it from
    // HandOverText.
    struct Case { const char* item; const char* mode; const char* loan; const char* pay; const char* seen; } cases[] = {
        {"NewPaymentMnu", "", "", "", "New Payment - Head Office|||save|&Save"},
        {"EditPaymentMnu", "", "", "", "Edit Payment - Head Office|||nosave|&Save"},
        {"DelPaymentMnu", "", "", "", "Delete Payment - Head Office|||nosave|&Delete"},
        // The loan screen, the customer screen and the settlement window.
        {"PaymentFrm", "New Payment", "HQ0001-001", "", "New Payment - Head Office|HQ0001-001||save|&Save"},
        // The loan screen's payment grids and the e-invoice list.
        {"PaymentFrm", "Edit Payment", "", "HQ0001-001-001", "Edit Payment - Head Office|HQ0001-001|HQ0001-001-001|save|&Save"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // The opener takes no arguments, so the mode and keys have to be in place before it is
        // called.
        HandOverText = QString::fromLatin1(c.mode);
        HandOverLoanID = QString::fromLatin1(c.loan);
        HandOverPayID = QString::fromLatin1(c.pay);
        FindMenuAction(QString::fromLatin1(c.item))();
        EXPECT_EQ(seen, QString::fromLatin1(c.seen));
        HandOverText.clear();
        HandOverLoanID.clear();
        HandOverPayID.clear();
    }
    // The interceptor refers to seen, a local, so it must not outlive this test.
    SetModalInterceptor(previous);
    EXPECT_TRUE(r.texts().isEmpty()) << r.texts().join("|").toStdString();
}

TEST_F(PaymentScreenTest, LoanCodeTypedIsLoadedByEnterAndLeaving)
{
    ScriptedResponder r;
    // Both keys must end alike: the lower-case code is replaced by the stored one, the loan is
    // locked and the focus is on PayDate.
    for (bool enter : {true, false}) {
        SCOPED_TRACE(enter ? "Enter" : "Tab");
        auto f = open(PaymentMode::New);
        QLineEdit* loan = ctl<QLineEdit>(*f, "LoanID");
        loan->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(loan, "hq0001-001");
        QTest::keyClick(loan, enter ? Qt::Key_Return : Qt::Key_Tab);
        EXPECT_EQ(text(*f, "LoanID"), "HQ0001-001");
        EXPECT_EQ(text(*f, "OldLoanBal"), "1,000.00");
        EXPECT_FALSE(loan->isEnabled());
        EXPECT_TRUE(ctl<QLineEdit>(*f, "PayDate")->hasFocus());
    }
    EXPECT_TRUE(r.texts().isEmpty()) << r.texts().join("|").toStdString();
}

TEST_F(PaymentScreenTest, SearchButtonsPickAndLoad)
{
    ScriptedResponder r;
    QString pick, mode, param1, param2;
    // Plays the clerk in the search popup: it notes what the popup was asked for, then picks the
    // value in pick, or leaves without picking when pick is empty, which is the cancelled search.
    auto previous = SetModalInterceptor([&](QDialog& d) -> std::optional<int> {
        auto* p = qobject_cast<PopupFrm*>(&d);
        if (!p) return 0;
        mode = p->request().mode;
        param1 = p->request().param1;
        param2 = p->request().param2;
        if (!pick.isEmpty()) p->pick(pick);
        return 0;
    });
    {
        auto f = open(PaymentMode::Edit);
        pick.clear();
        ctl<QPushButton>(*f, "SearchCmd1")->click();   // cancelled: nothing changes
        EXPECT_EQ(mode, "PaymentPop");
        EXPECT_EQ(param2, "PayID");
        EXPECT_EQ(text(*f, "PayID"), QString());
        pick = "HQ0001-001-001";
        ctl<QPushButton>(*f, "SearchCmd1")->click();
        EXPECT_EQ(text(*f, "LoanID"), "HQ0001-001");
        EXPECT_TRUE(ctl<QPushButton>(*f, "SaveCmd")->isEnabled());
    }
    {
        auto f = open(PaymentMode::New);
        pick = "HQ0001-004";
        ctl<QPushButton>(*f, "SearchCmd2")->click();
        EXPECT_EQ(mode, "LoanPop");
        EXPECT_EQ(param2, "LoanID");
        EXPECT_EQ(text(*f, "OldLoanBal"), "2,000.00");
        const QString next = text(*f, "NextDueDate");
        // The popup does pick a value here, so the unchanged SchID and NextDueDate show that the
        // result is ignored.
        pick = "7";
        ctl<QPushButton>(*f, "Command2")->click();   // the schedule is only shown
        EXPECT_EQ(mode, "SchPop");
        EXPECT_EQ(param1, "HQ0001-004");
        EXPECT_EQ(param2, "DueDate");
        EXPECT_EQ(text(*f, "SchID"), "1");
        EXPECT_EQ(text(*f, "NextDueDate"), next);
    }
    // The lambda holds references to this test's locals, so the earlier interceptor goes back
    // before they are gone.
    SetModalInterceptor(previous);
    EXPECT_TRUE(r.texts().isEmpty()) << r.texts().join("|").toStdString();
}
