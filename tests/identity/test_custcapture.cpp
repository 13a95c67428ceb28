// The customer screen's webcam captures (photo slots 2 to 5, F4 on the documents grid) and
// its identity-number lookup buttons, with the webcam window answered by the test.
#include "core/ui/modal.h"
#include "customers/test_custloans_fixture.h"
#include "customers/ui/NewCustFrm.h"
#include "identity/ui/WebCam.h"
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

// Takes the place of the user for modal dialogs. The webcam window is answered according to
// snapshot_, and other dialogs go to opened, which rejects them unless a test replaces it. shown_
// counts webcam windows, including those left without a picture.
class CustCaptureTest : public CustTabTest {
protected:
    void SetUp() override
    {
        CustTabTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        addCustomer("A0012", "HQ", "TAN", "900101-14-5678");
        UserAllowEdit = true;
        // The interceptor is global, so the one in force before is kept and put back in TearDown.
        previous_ = SetModalInterceptor([this](QDialog& d) -> std::optional<int> {
            auto* cam = qobject_cast<WebCam*>(&d);
            if (!cam) return opened(d);
            ++shown_;
            if (!snapshot_) return QDialog::Rejected;
            QImage frame(64, 48, QImage::Format_RGB32);
            frame.fill(Qt::green);
            if (!cam->saveFrame(frame)) return QDialog::Rejected;
            // The path is noted here because the screen empties WebCamImagePath once it has used
            // the picture; the tests need it later to check that the working file is gone.
            captures_ << WebCamImagePath;
            return QDialog::Accepted;
        });
    }
    void TearDown() override
    {
        SetModalInterceptor(previous_);
        UserAllowEdit = false;
        CustTabTest::TearDown();
    }
    // Working files the captures left in the program folder.
    QStringList leftOver() const { return QDir(home_).entryList({"tempimage*"}, QDir::Files); }
    std::function<std::optional<int>(QDialog&)> opened = [](QDialog&) { return std::optional<int>(QDialog::Rejected); };
    bool snapshot_ = true;
    int shown_ = 0;
    QStringList captures_;
    ModalInterceptor previous_;
};

TEST_F(CustCaptureTest, WebcamButtonsPutTheSnapshotIntoTheirSlot)
{
    ScriptedResponder r;
    HandOverText = "Edit Customer";
    HandOverCustID = "A0012";
    NewCustFrm f;
    // The form takes the customer from the hand-over globals while it is constructed. They must be
    // set before that line, and the ID is cleared afterwards so that it does not linger for
    // another form.
    HandOverCustID.clear();
    f.show();
    ASSERT_EQ(f.fieldText("CustID"), "A0012");
    auto* pic3 = f.findChild<QLineEdit*>("Pic3");
    QTest::mouseClick(f.findChild<QPushButton*>("WebCamCmd_3"), Qt::LeftButton);
    ASSERT_EQ(shown_, 1);
    const QString target = PhotoRoot + "/HQ/A0012-3.jpg";
    EXPECT_EQ(pic3->text(), target);
    // No save was clicked: the button writes the path to the customer's record at once.
    EXPECT_EQ(QueryValue("SELECT Pic3 FROM CustMast WHERE CustID = 'A0012'"), target);
    QImageReader stored(target);
    // The slot's file is named .jpg but holds a bitmap. Judging by content keeps the reader from
    // relying on the extension.
    stored.setDecideFormatFromContent(true);
    EXPECT_EQ(stored.format(), "bmp"); // copied as taken, under the slot's name
    EXPECT_EQ(stored.size(), QSize(64, 48));
    EXPECT_FALSE(f.findChild<QLabel*>("ImgPic1")->pixmap().isNull());
    EXPECT_FALSE(QFile::exists(captures_.value(0)));
    EXPECT_TRUE(leftOver().isEmpty()) << leftOver().join(' ').toStdString();
    EXPECT_TRUE(WebCamImagePath.isEmpty());

    // Exit in the webcam window: the slot and the record stay as they were.
    snapshot_ = false;
    QTest::mouseClick(f.findChild<QPushButton*>("WebCamCmd_5"), Qt::LeftButton);
    // The window did open a second time, so the unchanged slot comes from leaving it and not from
    // a button that did nothing.
    EXPECT_EQ(shown_, 2);
    EXPECT_TRUE(f.fieldText("Pic5").isEmpty());
    // COALESCE makes a NULL column and an empty one look alike, since either means no photo.
    EXPECT_EQ(QueryValue("SELECT COALESCE(Pic5, '') FROM CustMast WHERE CustID = 'A0012'"), "");
    EXPECT_FALSE(QFile::exists(PhotoRoot + "/HQ/A0012-5.jpg"));

    // Each button fills its own slot.
    snapshot_ = true;
    // Slot 3 was filled above; these are the remaining three.
    for (int slot : {2, 4, 5}) {
        QTest::mouseClick(f.findChild<QPushButton*>(QString("WebCamCmd_%1").arg(slot)), Qt::LeftButton);
        EXPECT_EQ(f.fieldText(QString("Pic%1").arg(slot)), PhotoRoot + QString("/HQ/A0012-%1.jpg").arg(slot));
    }
    EXPECT_TRUE(leftOver().isEmpty());
}

TEST_F(CustCaptureTest, WebcamSlotNeedsASavedCustomerAndAnEditableMode)
{
    ScriptedResponder r;
    for (const char* mode : {"New Customer", "Inquiry Customer"}) {
        SCOPED_TRACE(mode);
        r.clear();
        HandOverText = mode;
        // A new customer has no ID yet, while the inquiry needs a stored one to show.
        HandOverCustID = QLatin1String(mode) == QLatin1String("New Customer") ? "" : "A0012";
        NewCustFrm f;
        HandOverCustID.clear();
        f.show();
        QTest::mouseClick(f.findChild<QPushButton*>("WebCamCmd_2"), Qt::LeftButton);
        // The refusal comes before the webcam window opens, so no picture is taken that would have
        // to be thrown away.
        EXPECT_EQ(shown_, 0);
        EXPECT_EQ(r.lastText(), QLatin1String(mode) == QLatin1String("New Customer")
                                    ? QString("Please save Customer Profile first before upload photo")
                                    : QString("Photo can not be changed in Inquiry Customer"));
    }
    EXPECT_EQ(QueryValue("SELECT COALESCE(Pic2, '') FROM CustMast WHERE CustID = 'A0012'"), "");
}

TEST_F(CustCaptureTest, F4AttachesTheSnapshotAsAJpegDocument)
{
    ScriptedResponder r;
    HandOverText = "Edit Customer";
    HandOverCustID = "A0012";
    NewCustFrm f;
    HandOverCustID.clear();
    f.show();
    auto* grid = f.findChild<QTableWidget*>("vsd3");
    ASSERT_TRUE(grid);
    // The grid acts on keys: Insert adds a document row and F4 captures into it, so it is given
    // the focus first.
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Insert);
    ASSERT_EQ(grid->rowCount(), 1);

    // No description yet: refused before the webcam opens, no number drawn.
    QTest::keyClick(grid, Qt::Key_F4);
    EXPECT_EQ(r.lastText(), "Please input description before adding documents");
    EXPECT_EQ(shown_, 0);

    // Column 1 holds the description and column 2 the name of the attached file.
    grid->item(0, 1)->setText("IC COPY");
    // Left without a snapshot: nothing attached, no number drawn.
    snapshot_ = false;
    QTest::keyClick(grid, Qt::Key_F4);
    EXPECT_EQ(shown_, 1);
    EXPECT_TRUE(grid->item(0, 2)->text().isEmpty());

    snapshot_ = true;
    r.clear();
    QTest::keyClick(grid, Qt::Key_F4);
    ASSERT_EQ(shown_, 2);
    // The first number is still D0001 after one refused and one abandoned attempt, so a number is
    // drawn only once there is a picture to attach.
    EXPECT_EQ(grid->item(0, 2)->text(), "HQ#D0001.jpg");
    EXPECT_EQ(grid->item(0, 3)->text(), "CLERK1");
    EXPECT_FALSE(grid->item(0, 4)->text().isEmpty());
    QImageReader stored(PhotoRoot + "/HQ/HQ#D0001.jpg");
    stored.setDecideFormatFromContent(true);
    // Unlike the photo slots, which keep the bitmap, a document is converted to JPEG to match its
    // name.
    EXPECT_EQ(stored.format(), "jpeg");
    EXPECT_EQ(stored.size(), QSize(64, 48));
    EXPECT_FALSE(grid->item(0, 1)->flags() & Qt::ItemIsEditable); // the description is fixed now
    // Entry 0 is the accepted capture; the abandoned one above was never added to the list.
    EXPECT_FALSE(QFile::exists(captures_.value(0)));
    EXPECT_TRUE(leftOver().isEmpty()) << leftOver().join(' ').toStdString();

    // A row with a file keeps it.
    QTest::keyClick(grid, Qt::Key_F4);
    EXPECT_EQ(r.lastText(), "No changes on existing documents");
    // The count stays at 2, so an attached row is refused before the webcam opens.
    EXPECT_EQ(shown_, 2);

    // The next attachment draws the next number; the save keeps both.
    QTest::keyClick(grid, Qt::Key_Insert);
    grid->item(1, 1)->setText("PAYSLIP");
    QTest::keyClick(grid, Qt::Key_F4);
    EXPECT_EQ(grid->item(1, 2)->text(), "HQ#D0002.jpg");
    EXPECT_TRUE(leftOver().isEmpty());
}

TEST_F(CustCaptureTest, IcButtonsOpenTheLookupWithTheirNumber)
{
    ScriptedResponder r;
    QStringList handedOver;
    // HandOverIC is read while the dialog is opening, because the screen empties it again
    // afterwards. Rejecting the dialog lets the click return without a user.
    opened = [&](QDialog& d) -> std::optional<int> {
        handedOver << d.objectName() + ":" + HandOverIC;
        return QDialog::Rejected;
    };
    HandOverText = "Edit Customer";
    HandOverCustID = "A0012";
    NewCustFrm f;
    HandOverCustID.clear();
    f.show();
    f.setFieldText("CustOIC", "A1234567");
    for (const char* b : {"CmdIC_0", "CmdIC_1", "CmdIC_2"})
        QTest::mouseClick(f.findChild<QPushButton*>(b), Qt::LeftButton);
    // The other IC is empty: nothing opens for it.
    EXPECT_EQ(handedOver, (QStringList{"frmNIC:900101-14-5678", "frmNIC:A1234567"}));
    EXPECT_TRUE(HandOverIC.isEmpty());
}
