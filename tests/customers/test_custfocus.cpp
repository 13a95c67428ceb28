// The customer screen driven by keys and clicks: its leave checks, boxes and captions.
#include "custfixture.h"
#include "support/screens.h"
#include "core/ui/modal.h"
#include "customers/ui/NewCustFrm.h"
#include "users/password.h"
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest/QTest>

namespace {
QLineEdit* edit(NewCustFrm& f, const char* n) { return f.findChild<QLineEdit*>(QString::fromLatin1(n)); }
QWidget* focused() { return QApplication::focusWidget(); }


// Types into a box as the user does: the box takes the focus first.
void typeInto(QWidget* box, const QString& text)
{
    box->setFocus();
    QTest::keyClicks(box, text);
}

// WCAG contrast of two colours.
double contrast(QColor a, QColor b)
{
    auto lum = [](QColor c) {
        auto ch = [](double v) { v /= 255.0; return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * ch(c.red()) + 0.7152 * ch(c.green()) + 0.0722 * ch(c.blue());
    };
    const double x = lum(a), y = lum(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}
}

class CustFocusTest : public CustTest {
protected:
    void addCustomer(const char* id, const char* nic, const char* oic)
    {
        Exec("INSERT INTO CustMast (CustID, CompCode, CustName, CustNIC, CustOIC, CustGender, CustRace, AreaCode, Employer, "
             "CompCatCode, TrxDate, CustStatus) VALUES (?, 'HQ', 'ONE', ?, ?, 'MALE', 'MALAY', 'PERSONAL', 'Private', 'NIL', "
             "'2024-01-02', 'ACTIVE')",
             {QString::fromLatin1(id), QString::fromLatin1(nic), QString::fromLatin1(oic)});
    }
    void fillNew(NewCustFrm& f)
    {
        f.setFieldText("CustName", "TAN AH KOW");
        f.setFieldText("CustGender", "MALE");
        f.setFieldText("CustRace", "CHINESE");
    }
};

TEST_F(CustFocusTest, LeaveChecksRunWhenTheUserMovesOnNotWhenAMessageTakesTheFocus)
{
    addCustomer("HQ0001", "800101-14-5555", "A123");
    ScriptedResponder r;
    r.takeFocus(true); // every message box takes the focus, as on the desktop
    HandOverText = "New Customer";
    NewCustFrm f;
    ASSERT_TRUE(showActive(f));
    QLineEdit* nic = edit(f, "CustNIC");
    QLineEdit* oic = edit(f, "CustOIC");
    oic->setText("A123"); // another customer's Old IC: its leave check would say so

    // A bad New IC and Tab: one message, the focus back in the New IC, the Old IC untouched.
    typeInto(nic, "85A315-10-1234");
    QTest::keyClick(nic, Qt::Key_Tab);
    EXPECT_EQ(r.texts(), QStringList{"Invalid New IC, Please check"});
    EXPECT_EQ(focused(), nic);

    // Leaving the Old IC runs its check: another customer's number is told once and kept,
    // so leaving it again (here by a click elsewhere) moves on.
    const QString held = QString("Old IC A123 is belong to HQ customer HQ0001") + QChar(10) + "ONE";
    oic->setFocus();
    r.clear();
    QTest::keyClick(oic, Qt::Key_Tab);
    EXPECT_EQ(r.texts(), QStringList{held});
    EXPECT_EQ(focused(), oic);
    r.clear();
    QTest::mouseClick(edit(f, "CustName"), Qt::LeftButton);
    EXPECT_TRUE(r.prompts().isEmpty());
    EXPECT_EQ(focused(), edit(f, "CustName"));

    // A good New IC and Tab: its date of birth, and the focus moves on.
    nic->clear();
    r.clear();
    typeInto(nic, "850315-10-1234");
    QTest::keyClick(nic, Qt::Key_Tab);
    EXPECT_TRUE(r.prompts().isEmpty());
    EXPECT_EQ(f.fieldText("DOB"), "15-03-1985");
    EXPECT_EQ(focused(), oic);
}

TEST_F(CustFocusTest, AddressesTakeTabAsAMoveAndBoxesHoldWhatTheirColumnsHold)
{
    ScriptedResponder r;
    HandOverText = "New Customer";
    NewCustFrm f;
    ASSERT_TRUE(showActive(f));
    for (const char* name : {"CustAdd1", "RefererCompAdd1"}) {
        auto* box = f.findChild<QPlainTextEdit*>(QString::fromLatin1(name));
        typeInto(box, "12 JALAN MAWAR");
        QTest::keyClick(box, Qt::Key_Tab);
        EXPECT_EQ(box->toPlainText(), "12 JALAN MAWAR") << name;
        EXPECT_NE(focused(), box) << name;
    }
    struct Case { const char* box; int size; };
    for (const Case& c : {Case{"CustName", 255}, Case{"CustOIC", 50}, Case{"CustHP1", 50}, Case{"Remark", 255},
                          Case{"RefererName", 255}, Case{"email", 100}, Case{"CustAdd1", 255}}) {
        QWidget* box = f.findChild<QWidget*>(QString::fromLatin1(c.box));
        f.setFieldText(c.box, QString());
        typeInto(box, QString(c.size + 20, QLatin1Char('A')));
        EXPECT_EQ(f.fieldText(c.box).size(), c.size) << c.box;
    }
    auto* house = f.findChild<QComboBox*>("HouseStatus");
    typeInto(house, QString(70, QLatin1Char('B')));
    EXPECT_EQ(house->currentText().size(), 50);
}

TEST_F(CustFocusTest, SaveChecksTheIdentityNumbersAgain)
{
    ScriptedResponder r;
    HandOverText = "New Customer";
    struct Case { const char* box; const char* typed; const char* message; bool captionTitle; };
    const Case cases[] = {
        {"CustNIC", "85A315-10-1234", "Invalid New IC, Please check", false},
        {"CustNIC", "851332-10-1234", "Invalid New IC, Please check", false},
        {"DOB", "01-01-2030", "Invalid Date", false}, // after the server date: a negative age
        {"DOB", "01-01-0001", "Invalid Date", false},
        {"CustSpouseNIC", "8503", "Invalid New IC format, Please check", false},
        {"CustSpouseDOB", "11-06-2024", "Invalid date", true},
    };
    for (const Case& c : cases) {
        NewCustFrm f;
        ASSERT_TRUE(showActive(f));
        fillNew(f);
        f.setFieldText(c.box, QString::fromLatin1(c.typed)); // a leave check passed by
        r.clear();
        QTest::mouseClick(f.findChild<QPushButton*>("SaveCmd"), Qt::LeftButton);
        EXPECT_EQ(r.texts(), QStringList{QString::fromLatin1(c.message)}) << c.box << " " << c.typed;
        EXPECT_EQ(r.lastTitle(), c.captionTitle ? f.windowTitle() : QString("New Customer")) << c.box;
        EXPECT_EQ(focused(), f.findChild<QWidget*>(QString::fromLatin1(c.box))) << c.box;
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM CustMast"), 0);
}

TEST_F(CustFocusTest, SaveWarnsOfAnIdentityNumberHeldInTheCompany)
{
    addCustomer("HQ0001", "800101-14-5555", "");
    // The built-in administrator: no sign-in company, so the New IC is typed before the company.
    CurrentUserID = "ADMIN";
    CurrentUserLevel = 5;
    CurrentCompCode.clear();
    ScriptedResponder r;
    HandOverText = "New Customer";
    NewCustFrm f;
    ASSERT_TRUE(showActive(f));
    fillNew(f);
    typeInto(edit(f, "CustNIC"), "800101-14-5555");
    QTest::keyClick(edit(f, "CustNIC"), Qt::Key_Tab);
    EXPECT_TRUE(r.prompts().isEmpty()); // no company yet: nothing to compare with
    f.setFieldText("CompCode", "HQ");
    r.answer(MsgResOk);
    r.answer(MsgResNo);
    QTest::mouseClick(f.findChild<QPushButton*>("SaveCmd"), Qt::LeftButton);
    const QString held = QString("New IC 800101-14-5555 is belong to HQ customer HQ0001") + QChar(10) + "ONE";
    ASSERT_EQ(r.texts(), QStringList({held, "Confirm to save ?"}));
    EXPECT_EQ(r.prompts().first().style & 0x70, int(MsgInformation));
    EXPECT_EQ(count("SELECT COUNT(*) FROM CustMast"), 1);
    // Told, the user may still save it.
    r.clear();
    r.answer(MsgResOk);
    r.answer(MsgResYes);
    QTest::mouseClick(f.findChild<QPushButton*>("SaveCmd"), Qt::LeftButton);
    EXPECT_EQ(r.texts(), QStringList({held, "Confirm to save ?", "Customer ID HQ0002 saved"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM CustMast WHERE CustNIC = '800101-14-5555'"), 2);
}

TEST_F(CustFocusTest, TheSavedCodeReadsBlackOnItsColour)
{
    ScriptedResponder r;
    HandOverText = "New Customer";
    NewCustFrm f;
    ASSERT_TRUE(showActive(f));
    fillNew(f);
    r.answer(MsgResYes);
    QTest::mouseClick(f.findChild<QPushButton*>("SaveCmd"), Qt::LeftButton);
    ASSERT_EQ(r.lastText(), "Customer ID HQ0001 saved");
    QLineEdit* code = edit(f, "CustID");
    EXPECT_FALSE(code->isEnabled());
    const QImage img = code->grab().toImage();
    const QColor background = img.pixelColor(img.width() / 2, 3);
    EXPECT_EQ(background, QColor(255, 192, 192));
    QColor darkest = background;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y).lightness() < darkest.lightness()) darkest = img.pixelColor(x, y);
    EXPECT_GE(contrast(darkest, background), 7.0) << darkest.name().toStdString();
}

TEST_F(CustFocusTest, TheButtonCaptionFollowsTheMode)
{
    addCustomer("HQ0001", "", "");
    CurrentUserLevel = 3;
    UserAllowEdit = true;
    ScriptedResponder r;
    HandOverText = "Delete Customer";
    HandOverCustID = "HQ0001";
    NewCustFrm f;
    HandOverCustID.clear();
    ASSERT_TRUE(showActive(f));
    auto* save = f.findChild<QPushButton*>("SaveCmd");
    f.setFieldText("CustID", "HQ0001");
    f.LoadCustomer();
    EXPECT_EQ(save->text(), "&Delete");
    r.answer(MsgResYes);
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_EQ(r.lastText(), "Customer ID HQ0001 deleted");
    EXPECT_EQ(f.windowTitle(), "Edit Customer - Head Office");
    EXPECT_EQ(save->text(), "&Save");
    // It saves now: the save's checks answer, not the delete's question.
    r.clear();
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(r.texts(), QStringList{"Custome Name is required"});
}

// A plain date box takes the date as a masked box does, run together or with dashes, and
// shows it dd-mm-yyyy when left with Tab; a text that is no date is still refused.
TEST_F(CustFocusTest, DateBoxesTakeTheFormsOfTheMaskedBoxes)
{
    ScriptedResponder r;
    HandOverText = "New Customer";
    NewCustFrm f;
    ASSERT_TRUE(showActive(f));
    struct Case { const char* box; const char* typed; const char* shown; const char* message; } cases[] = {
        {"DOB", "01031985", "01-03-1985", nullptr},
        {"DOB", "1-3-1985", "01-03-1985", nullptr},
        {"CustSpouseDOB", "02021960", "02-02-1960", nullptr},
        {"StartWorkDate", "15062020", "15-06-2020", nullptr},
        {"EndWorkDate", "31122023", "31-12-2023", nullptr},
        {"EndWorkDate", "31022023", "31022023", "Invalid date"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        r.clear();
        QLineEdit* box = edit(f, c.box);
        ASSERT_TRUE(box);
        for (QWidget* w = box; w && w->parentWidget(); w = w->parentWidget())
            if (auto* pages = qobject_cast<QStackedWidget*>(w->parentWidget())) pages->setCurrentWidget(w);
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, QString::fromLatin1(c.typed));
        QTest::keyClick(box, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(box->text(), QString::fromLatin1(c.shown)) << c.typed;
        if (c.message) EXPECT_EQ(r.texts(), QStringList{QString::fromLatin1(c.message)}) << c.typed;
        else EXPECT_TRUE(r.texts().isEmpty()) << c.typed << ": " << r.texts().join("|").toStdString();
    }
}
