/*
 * Drives the customer screen without showing it: rows are put into the database by SQL, the mode
 * and customer code are handed over in globals, and widgets found by object name are clicked or
 * filled. The results are then read both from the widgets and from the database. HandOverText and
 * HandOverCustID must be set before NewCustFrm is constructed, because its load already uses them.
 * Message boxes are answered and recorded by a ScriptedResponder, other dialogs by the modal
 * interceptor, and the file picker by a hook.
 */
#include "customers/ui/NewCustFrm.h"
#include "customers/ui/NewCustFrm_photos.h"
#include "core/ui/modal.h"
#include "lookup/ui/PopupFrm.h"
#include <QDialog>
#include "test_custloans_fixture.h"
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QTabWidget>
#include <QTreeWidget>

// Gives the tests customer C1 of company HQ with one owing loan, one settled loan and one payment,
// together with the lookup rows and a picture file.
class CustTabScreenTest : public CustTabTest {
protected:
    void SetUp() override
    {
        CustTabTest::SetUp();
        // A skip or a fatal failure in the base SetUp leaves just that function, so this one has
        // to look for it and stop before it uses a database that may not be there.
        if (IsSkipped() || HasFatalFailure()) return;
        for (const char* r : {"MALAY", "CHINESE"})
            Exec("INSERT INTO CustRaceMast (CustRaceID, CustRaceDesc) VALUES (?, ?)", {QString::fromLatin1(r), QString::fromLatin1(r)});
        for (const char* a : {"PERSONAL", "COMPANY"})
            Exec("INSERT INTO AreaMast (AreaCode, AreaDesc) VALUES (?, ?)", {QString::fromLatin1(a), QString::fromLatin1(a)});
        Exec("INSERT INTO CampanyCategory (CompCatCode, CompCatDesc) VALUES ('NIL', 'NIL')");
        // These are globals that outlive a test, so they are set afresh here.
        // BrowsedPhotoNeedsAnEditableModeAndTheEditRight, for one, turns UserAllowEdit off and
        // does not turn it on again.
        Sys.AMLA = false;
        Sys.IDEAL = false;
        UserAllowEdit = true;
        addCustomer("C1", "HQ", "TAN", "800101-14-5555");
        Exec("UPDATE CustMast SET CustStatus = 'ACTIVE', AreaCode = 'PERSONAL' WHERE CustID = 'C1'");
        // The last value is what is still owed: 1,000 on C1-001 and nothing on C1-002, which makes
        // C1-002 the settled loan that the HideSettledLoan box leaves out of the list.
        addLoan({"C1-001", "C1", "HQ", "5000", "5000", "1000"});
        addLoan({"C1-002", "C1", "HQ", "2000", "2000", "0"});
        Exec("INSERT INTO PaymentMast (PayID, LoanID, CustID, PayAmt) VALUES ('C1-001-001', 'C1-001', 'C1', 100)");
        picture_ = home_ + "/p.png";
        // It has to be a real image, as the photo code refuses a file whose content is no picture.
        // Four by four pixels are enough for that.
        QImage img(4, 4, QImage::Format_RGB32);
        img.fill(Qt::red);
        ASSERT_TRUE(img.save(picture_, "PNG"));
    }
    void TearDown() override
    {
        // The hook is global and the tests' lambdas capture this fixture, so it is dropped before
        // the fixture object is destroyed.
        SetPickFileHook({});
        // SearchLoadsThePickedCustomer hands over no code and expects an empty screen; a C1 left
        // from an earlier test would load a customer there.
        HandOverCustID.clear();
        CustTabTest::TearDown();
    }
    QString picture_;
};

TEST_F(CustTabScreenTest, LoanTabPhotosDocumentsAndDeleteOnTheScreen)
{
    // Declared before the screen so that it is in place while the constructor loads, and is
    // destroyed after the screen.
    ScriptedResponder resp;
    HandOverText = "Edit Customer";
    HandOverCustID = "C1";
    NewCustFrm f; // its load lists the loans
    auto* vsd = f.findChild<QTableWidget*>("vsd");
    auto* pay = f.findChild<QTableWidget*>("PaymentRecordDG");
    ASSERT_TRUE(vsd && pay);
    // Buttons of screens that are not there stay hidden.
    for (const char* b : {"CmdLoan", "CmdNewLoan_1", "CmdPay", "CmdBuyGold"})
        EXPECT_TRUE(f.findChild<QPushButton*>(b)->isHidden()) << b;
    // isHidden reports a widget's own hidden state. isVisible would prove nothing here, since it
    // is false for the whole screen as long as the window is not shown.
    EXPECT_TRUE(f.findChild<QWidget*>("SSFrame1")->isHidden());

    ASSERT_TRUE(f.findChild<QCheckBox*>("HideSettledLoan")->isChecked());
    ASSERT_EQ(vsd->rowCount(), 1); // the settled loan is hidden
    // The total counts the hidden loan too: 5,000 + 2,000. Hiding settled loans changes the list
    // and not the sums.
    EXPECT_EQ(f.fieldText("TotLoan"), "7,000.00");
    f.findChild<QCheckBox*>("HideSettledLoan")->click(); // unticked: every loan
    ASSERT_EQ(vsd->rowCount(), 2);
    // Emitting cellClicked does not move the current cell as a mouse click would, so the signal is
    // sent once before and once after setCurrentCell. The single payment row below shows that
    // repeated clicks do not pile up payments.
    emit vsd->cellClicked(0, 2);
    vsd->setCurrentCell(0, 2);
    emit vsd->cellClicked(0, 2);
    EXPECT_EQ(f.SelectedLoanID, "C1-001");
    EXPECT_EQ(pay->rowCount(), 1);

    // Browse for slot 3: stored at once.
    SetPickFileHook([this](QWidget*, const QString&, const QString&, const QString&) { return picture_; });
    // Command5 serves slot 3, as Command4 serves slot 2 in a later test. The picked file is copied
    // to company/customer-slot.jpg under PhotoRoot, and both the field and the column take that
    // new path instead of the picked one.
    f.findChild<QPushButton*>("Command5")->click();
    EXPECT_EQ(f.fieldText("Pic3"), PhotoRoot + "/HQ/C1-3.jpg");
    EXPECT_EQ(QueryValue("SELECT Pic3 FROM CustMast WHERE CustID = 'C1'"), PhotoRoot + "/HQ/C1-3.jpg");
    // ImgPic1 is a shared preview: slot 3 is shown in it here, slot 2 in
    // LoadedCustomerFillsEveryTab.
    EXPECT_FALSE(f.findChild<QLabel*>("ImgPic1")->pixmap().isNull());

    // A missing card photo raises the fetch flag through the change rule.
    f.setFieldText("Pic1", PhotoRoot + "/HQ/C1.jpg");
    // Slot 3's copy has already created the HQ folder, so it is the file C1.jpg alone that cannot
    // be found. Emptying the field afterwards withdraws the request, as there is no path left to
    // fetch.
    EXPECT_TRUE(f.CardPhotoFetchPending);
    f.setFieldText("Pic1", "");
    EXPECT_FALSE(f.CardPhotoFetchPending);

    // The documents grid answers its keys.
    auto* docs = f.findChild<QTableWidget*>("vsd3");
    // sendEvent delivers the event before it returns and does not take ownership, so an event on
    // the stack is fine.
    QKeyEvent ins(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
    QApplication::sendEvent(docs, &ins);
    EXPECT_EQ(docs->rowCount(), 1);
    // The number cell carries a trailing space, and code that compares its text has to allow for
    // it.
    EXPECT_EQ(docs->item(0, 0)->text(), "1 ");

    // Delete: everything goes and the screen is cleared in "Edit Customer".
    f.CustomerScreenMode = "Delete Customer";
    f.DeleteCustomer();
    // The whole list of texts is searched, because the deletion may raise other prompts besides
    // this one.
    EXPECT_TRUE(resp.texts().contains("Customer ID C1 deleted"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM CustMast WHERE CustID = 'C1'"), 0);
    // No customer filter is needed: both loans in the table belong to C1, and the settled one has
    // to go as well even if the list does not show it.
    EXPECT_EQ(count("SELECT COUNT(*) FROM LoanMast"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM PaymentMast"), 0);
    EXPECT_EQ(f.CustomerScreenMode, "Edit Customer");
    EXPECT_EQ(f.fieldText("CustID"), "");
    EXPECT_EQ(vsd->rowCount(), 0);
    // An empty screen shows a formatted zero in the total, not an empty text.
    EXPECT_EQ(f.fieldText("TotLoan"), "0.00");
}

TEST_F(CustTabScreenTest, SearchLoadsThePickedCustomer)
{
    ScriptedResponder resp;
    HandOverText = "Edit Customer";
    NewCustFrm f;
    QString answer, mode;
    // The lambda holds answer and mode by reference, so one interceptor serves both searches: with
    // answer empty nothing is picked, and once it is set to C1 the popup gets that code. Returning
    // 1, QDialog::Accepted, gives the dialog's result without a user.
    SetModalInterceptor([&](QDialog& d) -> std::optional<int> {
        auto* p = qobject_cast<PopupFrm*>(&d);
        if (!p) return 1;
        mode = p->request().mode;
        if (!answer.isEmpty()) p->pick(answer);
        return 1;
    });
    // The popup reports acceptance here although nothing was picked, so the screen has to go by
    // the missing choice and stay empty.
    f.findChild<QPushButton*>("SearchCmd")->click(); // closed without a choice
    EXPECT_EQ(mode, "CustPop");
    EXPECT_EQ(f.fieldText("CustID"), "");
    answer = "C1";
    f.findChild<QPushButton*>("SearchCmd")->click();
    // Removed while the captured locals still exist; a dialog opened later would otherwise run a
    // lambda with dangling references.
    SetModalInterceptor({});
    EXPECT_EQ(f.fieldText("CustID"), "C1");
    EXPECT_EQ(f.fieldText("CustName"), "TAN");
    // A searched customer gets the same loan list as one handed over at opening, with the settled
    // loan hidden.
    EXPECT_EQ(f.findChild<QTableWidget*>("vsd")->rowCount(), 1);
}

// A customer with loans, payments, documents, photos and a credit limit, loaded as the
// screen opens: every grid, total and the gauge are filled from the stored rows.
TEST_F(CustTabScreenTest, LoadedCustomerFillsEveryTab)
{
    // QFile::copy does not create folders, so the company folder has to exist first.
    QDir().mkpath(PhotoRoot + "/HQ");
    const QString slot2 = PhotoRoot + "/HQ/C1-2.jpg";
    ASSERT_TRUE(QFile::copy(picture_, slot2));
    // Race, gender, employer and company category are required by the customer form checks, so the
    // save at the end of this test needs them.
    Exec("UPDATE CustMast SET CustGender = 'MALE', CustRace = 'MALAY', Employer = 'Private', CompCatCode = 'NIL' "
         "WHERE CustID = 'C1'");
    // Pic2 names the file copied above, while nothing has been put at Pic1's path. This gives one
    // photo to show and one to wait for.
    Exec("UPDATE CustMast SET Pic1 = ?, Pic2 = ?, CreditLimit = 10000, CreditLimitType = 'Full Settled', "
         "EndWorkDate = ?, StartWorkDate = ? WHERE CustID = 'C1'",
         {PhotoRoot + "/HQ/C1.jpg", slot2, QDateTime(QDate(1999, 12, 31), QTime(0, 0)), QDateTime(QDate(1998, 3, 1), QTime(0, 0))});
    // The amounts differ so that a wrong column or sign shows in the results. The loan row's
    // 430.00, for instance, is 400 + 50 - 20, with interest and charges left out.
    Exec("UPDATE LoanMast SET TotPay = 400, PayExtra = 50, TotDiscAmt = 20, TotInt = 300, TotCharge = 10, TopUpAmt = 100, "
         "FirstPayment = 500 WHERE LoanID = 'C1-001'");
    Exec("INSERT INTO SchMast (SchID, LoanID, CustID, CapitalAmt) VALUES (1, 'C1-001', 'C1', 3000)");
    Exec("INSERT INTO PaymentMast (PayID, LoanID, CustID, PayAmt, PayDate) VALUES ('C1-001-002', 'C1-001', 'C1', 250, ?)",
         {QDateTime(QDate(2024, 4, 1), QTime(0, 0))});
    // Document 2 is inserted before document 1, so the order checked below cannot come from the
    // order of insertion.
    Exec("INSERT INTO DocumentMast (CustID, DocNo, CompCode, DocDesc, DocName, UserID, DateCreated) "
         "VALUES ('C1', 2, 'HQ', 'PAYSLIP', 'HQ#D0002.pdf', 'CLERK1', ?)", {QDateTime(QDate(2024, 5, 2), QTime(9, 15, 0))});
    Exec("INSERT INTO DocumentMast (CustID, DocNo, CompCode, DocDesc, DocName, UserID, DateCreated) "
         "VALUES ('C1', 1, 'HQ', 'IC COPY', 'HQ#D0001.jpg', 'CLERK1', ?)", {QDateTime(QDate(2024, 5, 1), QTime(8, 0, 0))});
    Exec("INSERT INTO RefererMast (CustID, RefererName, RefererCompIncome) VALUES ('C1', 'ALI', 1500)");
    Exec("INSERT INTO AppMast (AppID, TrxDate, LoanAmt, LoanTerm, InstallmentAmt) VALUES ('A-1', ?, 8000, 24, 400)",
         {QDateTime(QDate(2024, 1, 5), QTime(0, 0))});
    // The application row itself names no customer; this link row is what ties A-1 to C1.
    Exec("INSERT INTO AppMastLink (AppID, CustID, AppType) VALUES ('A-1', 'C1', 'Applicant')");

    ScriptedResponder resp;
    HandOverText = "Edit Customer";
    HandOverCustID = "C1";
    NewCustFrm f;
    f.resize(1180, 720);
    // A clean load raises no prompt. If one does come up, its text is printed with the failure.
    EXPECT_TRUE(resp.prompts().isEmpty()) << resp.lastText().toStdString();

    // Loans: the settled loan hidden; the owing one coloured from column 1 on.
    auto* vsd = f.findChild<QTableWidget*>("vsd");
    ASSERT_EQ(vsd->rowCount(), 1);
    const QStringList row{"1", "HQ", "C1-001", "", "01-02-2024", "5,000.00", "5,000.00", "12 X 500.00", "430.00", "1,000.00",
                          "PINJAMAN SEMASA"};
    for (int c = 0; c < row.size(); ++c) EXPECT_EQ(vsd->item(0, c)->text(), row[c]) << c;
    EXPECT_EQ(vsd->item(0, 1)->background().color(), QColor(255, 192, 192));
    EXPECT_NE(vsd->item(0, 0)->background().color(), QColor(255, 192, 192));
    EXPECT_EQ(vsd->currentRow(), 0);
    // Totals over both loans: (400 + 50 + 300 + 10 - 20) - 7000.
    EXPECT_EQ(f.fieldText("TotLoan"), "7,000.00");
    EXPECT_EQ(f.fieldText("TotLoanAmt2"), "7,000.00");
    EXPECT_EQ(f.fieldText("TotLoanBal"), "1,000.00");
    // Worked out: 400 + 50 + 300 + 10 - 20 = 740, and 740 - 7,000 = -6,260.
    EXPECT_EQ(f.fieldText("PnL"), "-6,260.00");
    EXPECT_EQ(f.fieldText("TotTopUpAmt"), "100.00");
    // The gauge: 10,000 less the 3,000 of schedule capital of the owing loan.
    EXPECT_EQ(f.fieldText("CreditLimit"), "10,000.00");
    EXPECT_EQ(f.fieldText("CreditLimitType"), "Full Settled");
    EXPECT_EQ(f.fieldText("ALimit"), "7,000.00");
    auto* p1 = f.findChild<QProgressBar*>("p1");
    // The bar counts in cents, and its unfilled part is the available limit: 7,000.00 is 700,000.
    EXPECT_EQ(p1->maximum() - p1->value(), 700000);

    // Payments of a clicked loan, in PayID order.
    auto* pay = f.findChild<QTableWidget*>("PaymentRecordDG");
    // The load has already made row 0 current, yet no payments are listed. They appear once a loan
    // is clicked.
    EXPECT_EQ(pay->rowCount(), 0);
    vsd->setCurrentCell(0, 2);
    emit vsd->cellClicked(0, 2);
    ASSERT_EQ(pay->rowCount(), 2);
    EXPECT_EQ(pay->item(1, 0)->text(), "C1-001-002");
    // Dates are shown day first: this is 1 April, not 4 January.
    EXPECT_EQ(pay->item(1, 3)->text(), "01-04-2024");
    EXPECT_EQ(pay->item(1, 4)->text(), "250.00");

    // Applications, documents (by DocNo) and referrers.
    auto* app = f.findChild<QTableWidget*>("AppDG");
    ASSERT_EQ(app->rowCount(), 1);
    EXPECT_EQ(app->item(0, 0)->text(), "A-1");
    EXPECT_EQ(app->item(0, 2)->text(), "8,000.00");
    auto* docs = f.findChild<QTableWidget*>("vsd3");
    ASSERT_EQ(docs->rowCount(), 2);
    EXPECT_EQ(docs->item(0, 0)->text(), "1 ");
    EXPECT_EQ(docs->item(0, 2)->text(), "HQ#D0001.jpg");
    EXPECT_EQ(docs->item(1, 1)->text(), "PAYSLIP");
    EXPECT_EQ(docs->item(1, 4)->text(), "02-05-2024 09:15:00");
    EXPECT_EQ(f.findChild<QTreeWidget*>("RefLV")->topLevelItemCount(), 1);

    // Photos: slot 2 shown in the preview; the missing card photo waits for the timer (the
    // load step resets the flags before the load, not after it).
    EXPECT_FALSE(f.findChild<QLabel*>("ImgPic1")->pixmap().isNull());
    EXPECT_TRUE(f.CardPhotoFetchPending);
    // A work permit that ended before 2000 shows empty; the start date shows whatever its year.
    EXPECT_EQ(f.fieldText("EndWorkDate"), "");
    EXPECT_EQ(f.fieldText("StartWorkDate"), "01-03-1998");

    // A save of the loaded customer writes the documents back numbered 1, 2 and keeps the totals.
    resp.answer(MsgResYes);
    f.SaveCmd_Click();
    EXPECT_EQ(resp.lastText(), "Customer ID C1 saved");
    EXPECT_EQ(QueryValue("SELECT DocName FROM DocumentMast WHERE CustID = 'C1' AND DocNo = 2"), "HQ#D0002.pdf");

    // Saves a picture of the screen for each tab if the variable names a folder. The result of
    // save is not checked, so a folder that cannot be written to does not fail the test.
    const QString dir = qEnvironmentVariable("KESTREL_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        auto* tabs = f.findChild<QTabWidget*>("SSTab1");
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            f.grab().save(QDir(dir).filePath(QStringLiteral("cust_loaded_tab%1.png").arg(i)));
        }
    }
}

// A browsed photo is recorded at once, so the screen checks the mode and the edit right first.
TEST_F(CustTabScreenTest, BrowsedPhotoNeedsAnEditableModeAndTheEditRight)
{
    SetPickFileHook([this](QWidget*, const QString&, const QString&, const QString&) { return picture_; });
    ScriptedResponder resp;
    HandOverCustID = "C1";
    for (const char* mode : {"Inquiry Customer", "Due Date Inquiry"}) {
        // Set before the screen is built, so each round opens a new screen in its own mode.
        HandOverText = QString::fromLatin1(mode);
        NewCustFrm f;
        ASSERT_EQ(f.fieldText("CustID"), "C1");
        // Drops what the load may have said, so the text checked next can come only from the
        // click.
        resp.clear();
        f.findChild<QPushButton*>("Command4")->click();
        EXPECT_EQ(resp.lastText(), QString("Photo can not be changed in ") + mode);
        EXPECT_EQ(f.fieldText("Pic2"), "");
    }
    HandOverText = "Delete Customer";
    {
        NewCustFrm f;
        // In this mode the code is entered and loaded by hand instead of relying on the
        // handed-over one.
        f.setFieldText("CustID", "C1");
        f.LoadCustomer();
        resp.clear();
        f.findChild<QPushButton*>("Command4")->click();
        EXPECT_EQ(resp.lastText(), "Photo can not be changed in Delete Customer");
    }
    // COALESCE lets the check pass for a column that is NULL as well as for one that is empty;
    // either means that no photo was recorded.
    EXPECT_EQ(QueryValue("SELECT COALESCE(Pic2, '') FROM CustMast WHERE CustID = 'C1'"), "");

    // A clerk without the edit right: the supervisor's co-signature is asked; refused, nothing is stored.
    UserAllowEdit = false;
    HandOverText = "Edit Customer";
    NewCustFrm f;
    int signIns = 0;
    // Returns 0, QDialog::Rejected, as if the supervisor had closed the sign-in. Counting by
    // object name shows that the sign-in was asked for once and not repeated.
    SetModalInterceptor([&](QDialog& d) -> std::optional<int> {
        if (d.objectName() == QLatin1String("frmUserSignIn")) ++signIns;
        return 0;
    });
    resp.clear();
    f.findChild<QPushButton*>("Command4")->click();
    SetModalInterceptor({});
    EXPECT_EQ(signIns, 1);
    EXPECT_EQ(resp.lastText(), "User CLERK1 Level not allow to edit or delete Customer record");
    EXPECT_EQ(f.fieldText("Pic2"), "");
    EXPECT_EQ(QueryValue("SELECT COALESCE(Pic2, '') FROM CustMast WHERE CustID = 'C1'"), "");
    // Once co-signed (here: as after a save), the photo goes in.
    f.CustomerEditAuthorised = true;
    // UserAllowEdit is still false, so it is the flag alone that lets this click store the photo.
    f.findChild<QPushButton*>("Command4")->click();
    EXPECT_EQ(QueryValue("SELECT Pic2 FROM CustMast WHERE CustID = 'C1'"), PhotoRoot + "/HQ/C1-2.jpg");
}

// The application link entry of the loan tab.
TEST_F(CustTabScreenTest, LinkApplicationAddsTheLinkOnce)
{
    Exec("INSERT INTO AppMast (AppID, LoanAmt) VALUES ('A-9', 1000)");
    ScriptedResponder resp;
    HandOverText = "Edit Customer";
    HandOverCustID = "C1";
    NewCustFrm f;
    f.setFieldText("LinkApp", "NOPE");
    // Called directly, because a screen that is not shown gets no real change of focus.
    f.LinkApp_LostFocus();
    EXPECT_EQ(resp.lastText(), "Application ID NOPE not found");
    EXPECT_EQ(resp.lastTitle(), "Edit Customer - Head Office");
    f.setFieldText("LinkApp", "A-9");
    resp.clear();
    f.LinkApp_LostFocus();
    EXPECT_TRUE(resp.prompts().isEmpty());
    // The entries are checked in turn, first the relationship and then the applicant or guarantor
    // type. Between the clicks just the field named by the last message is filled, so each click
    // reaches the next check.
    f.Command2_Click();
    EXPECT_EQ(resp.lastText(), "Relationship is require");
    f.setFieldText("LinkRelation", "SELF");
    f.Command2_Click();
    EXPECT_EQ(resp.lastText(), "Applicant / Guarantor is required");
    f.setFieldText("LinkType", "Guarantor");
    // The fields are filled again in each round because a successful link empties them. Round 0
    // stores SELF and round 1 BROTHER, so a single row reading BROTHER proves that the pair of
    // application and customer is not stored twice.
    for (int i = 0; i < 2; ++i) { // the second link replaces the first
        f.setFieldText("LinkApp", "A-9");
        f.setFieldText("LinkRelation", i ? "BROTHER" : "SELF");
        f.setFieldText("LinkType", "Guarantor");
        f.Command2_Click();
        EXPECT_EQ(resp.lastText(), "Update done");
        EXPECT_EQ(f.fieldText("LinkApp"), "");
        EXPECT_EQ(f.fieldText("LinkRelation"), "");
        // Index -1 means nothing is chosen, so the type has to be picked anew for the next link.
        EXPECT_EQ(f.findChild<QComboBox*>("LinkType")->currentIndex(), -1);
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM AppMastLink WHERE AppID = 'A-9' AND CustID = 'C1'"), 1);
    EXPECT_EQ(QueryValue("SELECT Relationship FROM AppMastLink WHERE AppID = 'A-9'"), "BROTHER");
    EXPECT_EQ(f.findChild<QTableWidget*>("AppDG")->rowCount(), 1);
}
