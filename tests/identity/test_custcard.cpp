// The customer screen's card buttons with the stand-in reader.
#include "customers/custfixture.h"
#include "customers/ui/NewCustFrm.h"
#include "core/install.h"
#include "reports/engine/ui/reportpreview.h"
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class CustCardTest : public CustTest {
protected:
    void SetUp() override
    {
        CustTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        const QString folder = home_ + "/reader/";
        QDir().mkpath(folder);
        MyKadReaderPath = folder + "MyKadReader";
        // The folder keeps its closing slash, and the program path above is built by appending to
        // it.
        MyKadReaderFolder = folder;
        ASSERT_TRUE(QFile::copy(QFileInfo(QStringLiteral(__FILE__)).absolutePath() + "/standin_reader.py", MyKadReaderPath));
        QFile(MyKadReaderPath).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QImage img(30, 40, QImage::Format_RGB32);
        img.fill(Qt::darkGreen);
        img.save(home_ + "/card.jpg", "JPEG");
        qputenv("KESTREL_STANDIN_PHOTO", (home_ + "/card.jpg").toLocal8Bit());
        // "good" is the starting mode; a test that wants a failed read changes it before it
        // clicks.
        qputenv("KESTREL_STANDIN_MODE", "good");
    }
    void TearDown() override
    {
        qunsetenv("KESTREL_STANDIN_PHOTO");
        qunsetenv("KESTREL_STANDIN_MODE");
        CustTest::TearDown();
    }
    static void click(NewCustFrm& f, const char* name) { QTest::mouseClick(f.findChild<QPushButton*>(name), Qt::LeftButton); }
};

TEST_F(CustCardTest, NewHolderStartsANewCustomerInTheChosenCompany)
{
    ScriptedResponder r;
    HandOverText = "New Customer";
    NewCustFrm f;
    f.show();
    // The company is chosen before the card is read, and the check on CompCode further down shows
    // that filling in the new holder does not reset it.
    f.setFieldText("CompCode", "BR");
    click(f, "cmdCardReader_0");
    EXPECT_EQ(f.fieldText("CustNIC"), "900101-14-5678");
    EXPECT_EQ(f.fieldText("CustName"), "TAN AH KOW");
    EXPECT_EQ(f.fieldText("CustGender"), "MALE");
    EXPECT_EQ(f.fieldText("CustOIC"), "A1234567");
    EXPECT_EQ(f.fieldText("DOB"), "01-01-1990");
    EXPECT_EQ(f.fieldText("CompCode"), "BR");
    EXPECT_EQ(f.fieldText("CustRace"), "CINA");
    // The race on the card is added to the race table, exactly once, so that the field refers to
    // an existing entry.
    EXPECT_EQ(count("SELECT COUNT(*) FROM CustRaceMast WHERE CustRaceID = 'CINA'"), 1);
    // The customer is not saved yet, so the card photo only waits under its working path.
    EXPECT_EQ(f.PendingCardPhoto, home_ + "/cust0.jpg");
    // The address lines may be joined with either kind of line ending, depending on how the field
    // returns its text, so both are accepted.
    EXPECT_TRUE(f.fieldText("CustAdd1").startsWith("12 JALAN MAWAR\r\nTAMAN BUNGA\r\n43000 KAJANG\r\nSELANGOR")
                || f.fieldText("CustAdd1").startsWith("12 JALAN MAWAR\nTAMAN BUNGA\n43000 KAJANG\nSELANGOR"))
        << f.fieldText("CustAdd1").toStdString();
}

// A card whose holder is on the AML/CFT list: the status is AMLA, locked and pink, so the
// clerk cannot set it back before the save; for a new holder and for the customer shown.
TEST_F(CustCardTest, ListedHolderLocksTheStatusAtAMLA)
{
    Exec("UPDATE CompMast SET AMLA = '1', AMLACheckIC = '1'");
    QString err;
    ASSERT_TRUE(db_->open(ConnName::Central, Store::Central, true, &err)) << err.toStdString();
    Exec("INSERT INTO AMLAMast (RefNo, Name, NRIC, PassportNo, OtherInformation) VALUES ('R-9', 'TAN', '900101-14-5678', '', '')", {},
         ConnName::Central);
    const QString central = db_->dataSource(ConnName::Central);
    // Closed after the list entry is added, so that the lookup has to reach the central store
    // through the CentralDataSource setting made next.
    Db::close(ConnName::Central);
    SetInstallSetting("CentralDataSource", central);
    // Called after the UPDATE above, so that the AMLA flags just set for HQ are the ones loaded.
    LoadCompanyAMLA("HQ");
    Sys.AMLA = true;
    for (bool shown : {false, true}) {
        ScriptedResponder r;
        HandOverText = "New Customer";
        NewCustFrm f;
        f.show();
        f.setFieldText("CompCode", "HQ");
        // The second pass puts the holder's own number on the screen first, so that the card
        // matches the customer shown instead of starting a new one.
        if (shown) {
            f.setFieldText("CustID", "HQ0009");
            f.setFieldText("CustNIC", "900101-14-5678");
        }
        click(f, "cmdCardReader_0");
        EXPECT_TRUE(r.lastText().startsWith("AML/CFT detected on IC: 900101-14-5678")) << shown << r.lastText().toStdString();
        auto* status = f.findChild<QComboBox*>("CustStatus");
        EXPECT_EQ(f.fieldText("CustStatus"), "AMLA") << shown;
        // Setting the value is not enough: an enabled box would let the clerk choose another
        // status.
        EXPECT_FALSE(status->isEnabled()) << shown;
        EXPECT_TRUE(status->styleSheet().contains("rgb(255, 192, 192)")) << shown << status->styleSheet().toStdString();
    }
}

TEST_F(CustCardTest, NoCompanyNoCardAndSpouse)
{
    ScriptedResponder r;
    HandOverText = "New Customer";
    NewCustFrm f;
    f.show();
    f.setFieldText("CompCode", "");
    click(f, "cmdCardReader_1");
    EXPECT_EQ(r.lastText(), "Please Select Company Code");
    f.setFieldText("CompCode", "HQ");
    // The reader takes its mode from the environment it is started with, so the mode can change
    // between two clicks on the same form.
    qputenv("KESTREL_STANDIN_MODE", "fail");
    r.clear();
    click(f, "cmdCardReader_1");
    EXPECT_EQ(r.lastText(), "No Info Obtained From The Device");
    // A failed read leaves the spouse fields untouched.
    EXPECT_TRUE(f.fieldText("CustSpouseNIC").isEmpty());
    qputenv("KESTREL_STANDIN_MODE", "good");
    click(f, "cmdCardReader_1");
    EXPECT_EQ(f.fieldText("CustSpouseNIC"), "900101-14-5678");
    EXPECT_EQ(f.fieldText("CustSpouseName"), "TAN AH KOW");
    EXPECT_EQ(f.fieldText("CustSpouseDOB"), "01-01-1990");
    // The spouse's photo is cust1.jpg and the holder's is cust0.jpg, so the two waiting photos do
    // not overwrite each other.
    EXPECT_EQ(f.PendingSpouseCardPhoto, home_ + "/cust1.jpg");
}

// As at a workstation: no store is open before the card is read, the shipped template is in
// the program folder, and the print shows the card just stored.
TEST_F(CustCardTest, CardPrintShowsTheCardItStored)
{
    QString err;
    const QString store = db_->newDataSource(QStringLiteral("photo"), &err);
    ASSERT_FALSE(store.isEmpty()) << err.toStdString();
    ASSERT_TRUE(SetInstallSetting(QStringLiteral("PhotoDataSource"), store, &err)) << err.toStdString();
    // Guards the point of the test: were the store already open, the print would not show that the
    // screen opens it by itself.
    ASSERT_FALSE(Db::isOpen(ConnName::Photo));
    const QString shipped = QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../../data/reports/");
    QDir(home_).mkpath(QStringLiteral("reports"));
    // MyKadList.json is copied together with the two base templates, as the report is laid out
    // from all of them.
    for (const char* t : {"MyKadList.json", "doc.base.json", "list.base.json"})
        ASSERT_TRUE(QFile::copy(shipped + QLatin1String(t), home_ + QStringLiteral("/reports/") + QLatin1String(t))) << t;
    Exec("INSERT INTO Systemast (Param, Value) VALUES ('PrintMyKad', '1')");
    ScriptedResponder r;
    HandOverText = "New Customer";
    {
        NewCustFrm f;
        f.show();
        f.setFieldText("CompCode", "HQ");
        // The answer is queued before the click, because the question is asked while the click is
        // still being handled.
        r.answer(MsgResYes);
        click(f, "cmdCardReader_0");
        EXPECT_EQ(r.texts(), QStringList{"Print MyKad Information ?"});
        QStringList texts;
        // The preview is a window of its own and not a child of the form, so it is looked for
        // among the application's top-level widgets.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<ReportPreviewWindow*>(w)) {
                texts << p->report().pageTexts(0);
                // Closed here, so that no preview stays open after the test.
                p->close();
            }
        EXPECT_TRUE(texts.contains("TAN AH KOW")) << texts.join(" | ").toStdString();
        // The print shows the number without dashes, as it is stored, whereas the screen shows
        // 900101-14-5678.
        EXPECT_TRUE(texts.contains("900101145678")) << texts.join(" | ").toStdString();
        EXPECT_TRUE(texts.contains("Head Office")) << texts.join(" | ").toStdString();
    }
    // The form is destroyed at the end of the block above, before its photo store is closed.
    Db::close(ConnName::Photo);
}

TEST_F(CustCardTest, CardPrintAsksTheEngineForMyKadList)
{
    QString err;
    // Opened by the test itself here, because the checks below query CustPhoto directly.
    ASSERT_TRUE(db_->open(ConnName::Photo, Store::Photo, true, &err)) << err.toStdString();
    Exec("INSERT INTO Systemast (Param, Value) VALUES ('PrintMyKad', '1')");
    ScriptedResponder r;
    HandOverText = "New Customer";
    NewCustFrm f;
    f.show();
    f.setFieldText("CompCode", "HQ");
    // No: nothing stored, nothing printed.
    r.answer(MsgResNo);
    click(f, "cmdCardReader_0");
    EXPECT_EQ(r.texts(), QStringList{"Print MyKad Information ?"});
    EXPECT_EQ(QueryValue("SELECT COUNT(*) FROM CustPhoto", {}, ConnName::Photo).toInt(), 0);
    // Yes: the card is stored and the print is asked for; its template is not there yet.
    r.clear();
    f.CmdClear_Click();
    // The clear empties the form, so the company is chosen again before the next card is read.
    f.setFieldText("CompCode", "HQ");
    r.answer(MsgResYes);
    click(f, "cmdCardReader_0");
    // No condition is needed in the query: answering No stored nothing, so this card is the only
    // row.
    EXPECT_EQ(QueryValue("SELECT IC FROM CustPhoto", {}, ConnName::Photo), "900101145678");
    // The first prompt is the print question and the second is the notice about the template. The
    // notice shows that the request got as far as the report engine under the right name.
    ASSERT_EQ(r.prompts().size(), 2) << r.texts().join(" | ").toStdString();
    EXPECT_EQ(r.prompts()[1].text, "There is no report template for MyKadList.rpt.");
    // The screen is still filled after the print.
    EXPECT_EQ(f.fieldText("CustName"), "TAN AH KOW");
}
