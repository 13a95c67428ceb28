// The identity-number lookup over customers and guarantors of two companies, the webcam
// window without a camera, and the photo browser's preview fit.
#include "identfixture.h"
#include "core/language.h"
#include "core/ui/modal.h"
#include "identity/ui/PhotoBrowseFrm.h"
#include "identity/ui/WebCam.h"
#include "identity/ui/frmNIC.h"
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QCameraDevice>
#include <QMediaDevices>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {
// Customer C1's number, which also appears as first or second guarantor on loans of other
// customers.
const QString kIc = QStringLiteral("800101-14-5555");
}

// Three customers and six loans, chosen so that one number is borrower, first guarantor and second
// guarantor across two companies. The login globals are set for each test, which may then change
// them.
class NicTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        const auto cust = [](const char* id, const char* comp, const char* name, const char* nic, const char* oic = "") {
            Exec("INSERT INTO CustMast (CustID, CompCode, CustName, CustNIC, CustOIC, CustOthIC) VALUES (?, ?, ?, ?, ?, '')",
                 {id, comp, name, nic, oic});
        };
        cust("C1", "HQ", "TAN AH KOW", "800101-14-5555");
        cust("C2", "HQ", "LIM MEI", "700101-10-1111");
        cust("C3", "BR", "RAJ KUMAR", "650101-08-2222", "A555");
        // The bound order differs from the parameter order: g1oic goes in before g2. The next due
        // date is one month after the loan date, and the amounts are the same for each loan.
        const auto loan = [](const char* id, const char* cust, const char* comp, const char* date, const char* old,
                             const char* g1, const char* g2, const char* g1oic = "") {
            Exec("INSERT INTO LoanMast (LoanID, CustID, CompCode, TrxDate, NextDueDate, LoanAmt, LoanBal, LoanGroupID, "
                 "OldLoanCode, GuarantorName, GuarantorNIC, GuarantorOIC, GuarantorOthIC, GuarantorName2, GuarantorNIC2, "
                 "GuarantorOIC2, GuarantorOthIC2) VALUES (?, ?, ?, ?, ?, 1000.50, 800, 'PINJAMAN SEMASA', ?, 'G ONE', ?, ?, '', "
                 "'G TWO', ?, '', '')",
                 {id, cust, comp, QDate::fromString(date, "yyyy-MM-dd"), QDate::fromString(date, "yyyy-MM-dd").addMonths(1),
                  old, g1, g1oic, g2});
        };
        loan("C1-001", "C1", "HQ", "2024-02-01", "", "", "");
        loan("C1-002", "C1", "BR", "2024-01-15", "", "", "");
        loan("C1-003", "C1", "HQ", "2023-05-01", "OLD9", "800101-14-5555", ""); // borrower and guarantor
        loan("C2-001", "C2", "HQ", "2024-03-01", "", "800101-14-5555", "800101-14-5555"); // both guarantors: one row
        loan("C3-001", "C3", "BR", "2024-04-01", "", "", "800101-14-5555");
        loan("C2-002", "C2", "HQ", "2024-05-01", "", "", "990909-09-9999"); // only a second guarantor
        CurrentUserID = "CLERK";
        CurrentUserLevel = 1;
        CurrentCompCode = "HQ";
        UserCompanyList.clear();
    }
    // Finds a control by its object name. The form owns it, so the pointer must not be used after
    // the form is gone.
    template <class T> static T* w(QWidget& f, const char* name) { return f.findChild<T*>(QString::fromLatin1(name)); }
    // Reads one column from top to bottom, so a comparison covers the row order as well as the
    // contents.
    static QStringList column(QWidget& f, int col)
    {
        QStringList out;
        auto* g = w<QTableWidget>(f, "Vsd");
        for (int r = 0; r < g->rowCount(); ++r) out << g->item(r, col)->text();
        return out;
    }
};

// The list keeps to the login company whatever the user's level or list; the name is looked
// up in every company.
TEST_F(NicTest, OpenedWithANumberListsTheLoansOfTheLoginCompanyOnly)
{
    // For HQ, loans as borrower come first, then those as guarantor, older ones first in each
    // group. C1-003 appears twice, once in each role; C2-001 names the number as both guarantors
    // but appears once; C1-002 is left out because it belongs to BR. A non-empty old code follows
    // in brackets.
    const struct { int level; const char* list; const char* comp; QStringList loans; } cases[] = {
        {1, "", "HQ", {"C1-003 (OLD9)", "C1-001", "C1-003 (OLD9)", "C2-001"}},
        {1, "'BR'", "HQ", {"C1-003 (OLD9)", "C1-001", "C1-003 (OLD9)", "C2-001"}},
        {4, "", "HQ", {"C1-003 (OLD9)", "C1-001", "C1-003 (OLD9)", "C2-001"}},
        {5, "'HQ'", "BR", {"C1-002", "C3-001"}},
        {5, "", "", {"C9-001"}},   // an empty login company: the loans without a company
    };
    // Added here, not in SetUp, as only the case with an empty login company expects it.
    Exec("INSERT INTO LoanMast (LoanID, CustID, CompCode, TrxDate, GuarantorNIC) VALUES ('C9-001', 'C1', '', '2024-06-01', '')");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " " + c.list + " " + c.comp);
        ScriptedResponder r;
        CurrentUserLevel = c.level;
        UserCompanyList = QString::fromLatin1(c.list);
        CurrentCompCode = QString::fromLatin1(c.comp);
        // The number and the login globals must be set before the form is built: the constructor
        // takes the number over and fills the list without a click on Go.
        HandOverIC = kIc;
        frmNIC f;
        EXPECT_EQ(w<QLineEdit>(f, "CustIC")->text(), kIc);
        // Found for the BR login as well, although customer C1 belongs to HQ.
        EXPECT_EQ(w<QLineEdit>(f, "CustName")->text(), "TAN AH KOW");
        EXPECT_EQ(column(f, 2), c.loans);
        for (const QString& comp : column(f, 1)) EXPECT_EQ(comp, c.comp);
        EXPECT_TRUE(r.prompts().isEmpty()) << r.lastText().toStdString();
    }
}

TEST_F(NicTest, RowsCarryTheirTypeColourAndAmounts)
{
    HandOverIC = kIc;
    frmNIC f;
    EXPECT_EQ(column(f, 0), QStringList({"1", "2", "3", "4"}));
    EXPECT_EQ(column(f, 5), QStringList({"Self Loan", "Self Loan", "Guarantor", "Guarantor"}));
    // The name shown is the borrower's, also on guarantor rows: C2-001 gives LIM MEI, not the
    // guarantor looked up.
    EXPECT_EQ(column(f, 6), QStringList({"TAN AH KOW", "TAN AH KOW", "TAN AH KOW", "LIM MEI"}));
    EXPECT_EQ(column(f, 3).first(), "01-05-2023");
    // One month after the loan date of 01-05-2023 in the column before.
    EXPECT_EQ(column(f, 4).first(), "01-06-2023");
    EXPECT_EQ(column(f, 7).first(), "1,000.50");
    EXPECT_EQ(column(f, 8).first(), "800.00");
    EXPECT_EQ(column(f, 9).first(), "PINJAMAN SEMASA");
    auto* g = w<QTableWidget>(f, "Vsd");
    // Rows 2 and 3 are the guarantor rows. The colour is checked on row 2 and starts after the
    // running number, so column 0 keeps no brush, and neither does a borrower's row.
    EXPECT_EQ(g->item(2, 1)->background().color(), QColor(255, 192, 192));
    EXPECT_EQ(g->item(2, 0)->background().style(), Qt::NoBrush);
    EXPECT_EQ(g->item(0, 1)->background().style(), Qt::NoBrush);
}

TEST_F(NicTest, NameComesFromCustomerThenGuarantorsOfAnyCompany)
{
    // C2-002 has 990909-09-9999 only as its second guarantor, which gives G TWO. A555 is the old
    // number of customer C3, so the search is not limited to the new one.
    const struct { const char* ic; int level; const char* name; } cases[] = {
        {"990909-09-9999", 1, "G TWO"},     // only a second guarantor's
        {"650101-08-2222", 1, "RAJ KUMAR"}, // a customer of another company: the name is not limited
        {"650101-08-2222", 4, "RAJ KUMAR"},
        {"a555", 4, "RAJ KUMAR"},           // typed in lower case: upper-cased on leaving
        {"nobody", 4, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ic);
        ScriptedResponder r;
        CurrentUserLevel = c.level;
        // With nothing handed over, the form opens empty and the number has to be typed.
        HandOverIC.clear();
        frmNIC f;
        f.show();
        f.activateWindow();
        // Leaving the field starts the lookup, and focus changes are only delivered in an active
        // window; without the wait the Tab could have no effect.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        auto* ic = w<QLineEdit>(f, "CustIC");
        ic->setFocus();
        QTest::keyClicks(ic, QString::fromLatin1(c.ic));
        QTest::keyClick(ic, Qt::Key_Tab);
        EXPECT_EQ(ic->text(), QString::fromLatin1(c.ic).toUpper());
        EXPECT_EQ(w<QLineEdit>(f, "CustName")->text(), c.name);
        // The name is looked up on leaving the field, but the loans are listed only on Go.
        EXPECT_EQ(w<QTableWidget>(f, "Vsd")->rowCount(), 0); // leaving lists nothing
        EXPECT_TRUE(r.prompts().isEmpty());
    }
}

TEST_F(NicTest, GoNeedsANumberAndClearEmptiesTheScreen)
{
    ScriptedResponder r;
    HandOverIC.clear();
    frmNIC f;
    f.show();
    QTest::mouseClick(w<QPushButton>(f, "CmdGo"), Qt::LeftButton);
    ASSERT_EQ(r.prompts().size(), 1);
    EXPECT_EQ(r.lastText(), "Customer IC is require");
    EXPECT_EQ(r.lastTitle(), "Customer New IC");
    QTest::keyClicks(w<QLineEdit>(f, "CustIC"), kIc);
    QTest::mouseClick(w<QPushButton>(f, "CmdGo"), Qt::LeftButton);
    // The same four HQ rows as when the number is handed over, so typing it and pressing Go leads
    // to the same list.
    EXPECT_EQ(w<QTableWidget>(f, "Vsd")->rowCount(), 4);
    QTest::mouseClick(w<QPushButton>(f, "CmdClear"), Qt::LeftButton);
    EXPECT_TRUE(w<QLineEdit>(f, "CustIC")->text().isEmpty());
    EXPECT_TRUE(w<QLineEdit>(f, "CustName")->text().isEmpty());
    EXPECT_EQ(w<QTableWidget>(f, "Vsd")->rowCount(), 0);
    // Both messages have the same text, so the earlier one is dropped; otherwise the last check
    // would pass without a new prompt.
    r.clear();
    QTest::mouseClick(w<QPushButton>(f, "CmdGo"), Qt::LeftButton);
    EXPECT_EQ(r.lastText(), "Customer IC is require");
}

TEST_F(NicTest, ChineseCaptionsAndMessage)
{
    ScriptedResponder r;
    // Set before the form is built, so that its captions are made in Chinese.
    SetLanguage(true);
    HandOverIC.clear();
    frmNIC f;
    EXPECT_EQ(f.windowTitle(), "顾客身份证查询");
    EXPECT_EQ(w<QPushButton>(f, "CmdClear")->text(), "清除(&L)");
    EXPECT_EQ(w<QTableWidget>(f, "Vsd")->horizontalHeaderItem(5)->text(), "类别");
    f.CmdGo_Click();
    EXPECT_EQ(r.lastText(), "需要顾客身份证号码");
    // The language is global, and the other tests compare English texts.
    SetLanguage(false);
}

TEST_F(NicTest, ScreenshotsOfTheLookupAndTheWebcamWindow)
{
    const QString dir = qEnvironmentVariable("KESTREL_SCREENSHOT_DIR");
    // Runs only on request: it checks nothing and just leaves pictures in the given folder.
    if (dir.isEmpty()) GTEST_SKIP() << "KESTREL_SCREENSHOT_DIR not set";
    ScriptedResponder r;
    for (bool chinese : {false, true}) {
        SetLanguage(chinese);
        HandOverIC = kIc;
        frmNIC f;
        f.show();
        // No event loop runs in the test, so some rounds are processed by hand to let the window
        // lay out and paint before it is grabbed.
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
        f.grab().save(dir + (chinese ? "/frmNIC_zh.png" : "/frmNIC_en.png"));
    }
    SetLanguage(false);
    WebCam cam;
    cam.show();
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    cam.grab().save(dir + "/WebCam.png");
}

class WebCamTest : public DbTest {};

TEST_F(WebCamTest, NoCameraGivesAClearMessageAndHandsNothingBack)
{
    if (!QMediaDevices::videoInputs().isEmpty()) GTEST_SKIP() << "a camera is connected";
    // A frame of an earlier capture is never handed back.
    QImage old(4, 4, QImage::Format_RGB32);
    old.fill(Qt::red);
    old.save(home_ + "/tempimage.bmp", "BMP");
    ScriptedResponder r;
    // A path left from before, to show that a save without a frame empties it instead of handing
    // it on.
    WebCamImagePath = "stale";
    WebCam cam;
    // The message comes from the constructor, before the window is shown.
    ASSERT_EQ(r.prompts().size(), 1);
    EXPECT_TRUE(r.lastText().startsWith("No webcam found")) << r.lastText().toStdString();
    EXPECT_EQ(r.lastTitle(), "Webcam Image");
    EXPECT_FALSE(cam.cameraConnected());
    cam.show();
    QTest::mouseClick(cam.findChild<QPushButton*>("cmdSave"), Qt::LeftButton);
    EXPECT_TRUE(WebCamImagePath.isEmpty());
    // Save without a camera adds a second message; the Exit click that follows must close the
    // window and leave the path empty.
    EXPECT_EQ(r.prompts().size(), 2);
    QTest::mouseClick(cam.findChild<QPushButton*>("CmdExit"), Qt::LeftButton);
    EXPECT_TRUE(WebCamImagePath.isEmpty());
    EXPECT_FALSE(cam.isVisible());
}

TEST_F(WebCamTest, EachCaptureWritesAFileOfItsOwn)
{
    ScriptedResponder r;
    WebCam cam;
    QImage frame(64, 48, QImage::Format_RGB32);
    frame.fill(Qt::green);
    // The frame is passed in directly, so the test needs no camera.
    ASSERT_TRUE(cam.saveFrame(frame));
    // The next save overwrites the global, so the first path is kept for the comparison and the
    // clean-up.
    const QString first = WebCamImagePath;
    ASSERT_TRUE(cam.saveFrame(frame));
    EXPECT_NE(WebCamImagePath, first);
    EXPECT_TRUE(WebCamImagePath.startsWith(home_ + "/tempimage"));
    EXPECT_EQ(QImage(WebCamImagePath).size(), QSize(64, 48));
    QFile::remove(first);
    QFile::remove(WebCamImagePath);
}

TEST(PhotoBrowser, PreviewFit)
{
    EXPECT_EQ(FitPreviewSize(QSizeF(6475, 3000)), QSizeF(6475, 3000));
    // Over 6475 the width is capped and the height scaled by the same factor: 3000 * 6475 / 6476 =
    // 2999.5368, rounded to two decimals. QSizeF compares almost exactly, so the rounding is part
    // of the expected result. Twice the cap, 12950, halves the height from 20000 to 10000.
    EXPECT_EQ(FitPreviewSize(QSizeF(6476, 3000)), QSizeF(6475, 2999.54));
    EXPECT_EQ(FitPreviewSize(QSizeF(12950, 20000)), QSizeF(6475, 10000));
    EXPECT_EQ(FitPreviewSize(QSizeF(100, 90000)), QSizeF(100, 90000)); // tall: no cap
}

class BrowseTest : public DbTest {};

TEST_F(BrowseTest, PathInAndOut)
{
    ScriptedResponder r;
    QImage img(30, 20, QImage::Format_RGB32);
    img.fill(Qt::blue);
    const QString pic = home_ + "/a.jpg";
    img.save(pic, "JPEG");
    // The name fits a picture but the content does not, so the file can be picked and is refused
    // only when it is loaded.
    QFile bad(home_ + "/b.jpg");
    bad.open(QIODevice::WriteOnly);
    bad.write("no picture");
    bad.close();
    {
        // The constructor checks the path handed in, so the message is there before anything is
        // clicked.
        BrowsePhotoPath = home_ + "/missing.jpg";
        PhotoBrowseFrm f;
        EXPECT_EQ(r.lastText(), "Picture Path not found");
        f.SaveCmd_Click(); // nothing chosen: unchanged
        EXPECT_EQ(BrowsePhotoPath, home_ + "/missing.jpg");
    }
    {
        r.clear();
        BrowsePhotoPath.clear();
        PhotoBrowseFrm f;
        EXPECT_TRUE(r.prompts().isEmpty());
        // The folder has to be set first: File1_Click gets a bare name, and the chosen path is
        // that folder plus the name.
        f.Dir1_Change(home_);
        f.File1_Click("b.jpg");
        EXPECT_EQ(r.lastText(), "Invalid Picture Format");
        // A refused picture does not block the form; a good one can be chosen right after it.
        f.File1_Click("a.jpg");
        EXPECT_EQ(f.chosenPath(), pic);
        f.SaveCmd_Click();
        EXPECT_EQ(BrowsePhotoPath, pic);
    }
    {
        BrowsePhotoPath = pic;
        PhotoBrowseFrm f;
        f.Dir1_Change(home_);
        f.File1_Click("b.jpg");
        // The global path is written by SaveCmd_Click, so leaving through reject keeps the picture
        // that was handed in.
        f.reject(); // Cancel: unchanged
        EXPECT_EQ(BrowsePhotoPath, pic);
    }
}
