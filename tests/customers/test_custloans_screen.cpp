#include "customers/ui/NewCustFrm.h"
#include "customers/ui/NewCustFrm_photos.h"
#include "customers/ui/NewCustFrm_wiring.h"
#include "core/ui/modal.h"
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

class CustTabScreenTest : public CustTabTest {
protected:
    void SetUp() override
    {
        CustTabTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        for (const char* r : {"MALAY", "CHINESE"})
            Exec("INSERT INTO CustRaceMast (CustRaceID, CustRaceDesc) VALUES (?, ?)", {QString::fromLatin1(r), QString::fromLatin1(r)});
        for (const char* a : {"PERSONAL", "COMPANY"})
            Exec("INSERT INTO AreaMast (AreaCode, AreaDesc) VALUES (?, ?)", {QString::fromLatin1(a), QString::fromLatin1(a)});
        Exec("INSERT INTO CampanyCategory (CompCatCode, CompCatDesc) VALUES ('NIL', 'NIL')");
        Sys.AMLA = false;
        UserAllowEdit = true;
        addCustomer("C1", "HQ", "TAN", "800101-14-5555");
        Exec("UPDATE CustMast SET CustStatus = 'ACTIVE', AreaCode = 'PERSONAL' WHERE CustID = 'C1'");
        addLoan({"C1-001", "C1", "HQ", "5000", "5000", "1000"});
        addLoan({"C1-002", "C1", "HQ", "2000", "2000", "0"});
        Exec("INSERT INTO PaymentMast (PayID, LoanID, CustID, PayAmt) VALUES ('C1-001-001', 'C1-001', 'C1', 100)");
        picture_ = home_ + "/p.png";
        QImage img(4, 4, QImage::Format_RGB32);
        img.fill(Qt::red);
        ASSERT_TRUE(img.save(picture_, "PNG"));
    }
    void TearDown() override
    {
        SetPickFileHook({});
        HandOverCustID.clear();
        CustTabTest::TearDown();
    }
    QString picture_;
};

TEST_F(CustTabScreenTest, LoanTabPhotosDocumentsAndDeleteOnTheScreen)
{
    ScriptedResponder resp;
    HandOverText = "Edit Customer";
    HandOverCustID = "C1";
    NewCustFrm f; // its load lists the loans
    auto* vsd = f.findChild<QTableWidget*>("vsd");
    auto* pay = f.findChild<QTableWidget*>("PaymentRecordDG");
    ASSERT_TRUE(vsd && pay);
    // Buttons of screens that are not there stay hidden.
    EXPECT_TRUE(f.findChild<QPushButton*>("CmdPay")->isHidden());
    EXPECT_TRUE(f.findChild<QPushButton*>("CmdBuyGold")->isHidden());

    ASSERT_TRUE(f.findChild<QCheckBox*>("HideSettledLoan")->isChecked());
    ASSERT_EQ(vsd->rowCount(), 1); // the settled loan is hidden
    EXPECT_EQ(f.fieldText("TotLoan"), "7,000.00");
    f.findChild<QCheckBox*>("HideSettledLoan")->click(); // unticked: every loan
    ASSERT_EQ(vsd->rowCount(), 2);
    emit vsd->cellClicked(0, 2);
    vsd->setCurrentCell(0, 2);
    emit vsd->cellClicked(0, 2);
    EXPECT_EQ(f.SelectedLoanID, "C1-001");
    EXPECT_EQ(pay->rowCount(), 1);

    // Browse for slot 3: stored at once.
    SetPickFileHook([this](QWidget*, const QString&, const QString&, const QString&) { return picture_; });
    f.findChild<QPushButton*>("Command5")->click();
    EXPECT_EQ(f.fieldText("Pic3"), PhotoRoot + "/HQ/C1-3.jpg");
    EXPECT_EQ(QueryValue("SELECT Pic3 FROM CustMast WHERE CustID = 'C1'"), PhotoRoot + "/HQ/C1-3.jpg");
    EXPECT_FALSE(f.findChild<QLabel*>("ImgPic1")->pixmap().isNull());

    // A missing card photo raises the fetch flag through the change rule.
    f.setFieldText("Pic1", PhotoRoot + "/HQ/C1.jpg");
    EXPECT_TRUE(f.CardPhotoFetchPending);
    f.setFieldText("Pic1", "");
    EXPECT_FALSE(f.CardPhotoFetchPending);

    // The documents grid answers its keys.
    auto* docs = f.findChild<QTableWidget*>("vsd3");
    QKeyEvent ins(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
    QApplication::sendEvent(docs, &ins);
    EXPECT_EQ(docs->rowCount(), 1);
    EXPECT_EQ(docs->item(0, 0)->text(), "1 ");

    // Delete: everything goes and the screen is cleared in "Edit Customer".
    f.CustomerScreenMode = "Delete Customer";
    f.DeleteCustomer();
    EXPECT_TRUE(resp.texts().contains("Customer ID C1 deleted"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM CustMast WHERE CustID = 'C1'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM LoanMast"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM PaymentMast"), 0);
    EXPECT_EQ(f.CustomerScreenMode, "Edit Customer");
    EXPECT_EQ(f.fieldText("CustID"), "");
    EXPECT_EQ(vsd->rowCount(), 0);
    EXPECT_EQ(f.fieldText("TotLoan"), "0.00");
}

TEST_F(CustTabScreenTest, SearchLoadsThePickedCustomer)
{
    ScriptedResponder resp;
    HandOverText = "Edit Customer";
    NewCustFrm f;
    QString answer, mode;
    SetModalInterceptor([&](QDialog&) -> std::optional<int> {
        mode = PopupMode;
        HandOverText = answer;
        return 1;
    });
    f.findChild<QPushButton*>("SearchCmd")->click(); // closed without a choice
    EXPECT_EQ(mode, "CustPop");
    EXPECT_EQ(f.fieldText("CustID"), "");
    answer = "C1";
    f.findChild<QPushButton*>("SearchCmd")->click();
    SetModalInterceptor({});
    EXPECT_EQ(f.fieldText("CustID"), "C1");
    EXPECT_EQ(f.fieldText("CustName"), "TAN");
    EXPECT_EQ(f.findChild<QTableWidget*>("vsd")->rowCount(), 1);
}
