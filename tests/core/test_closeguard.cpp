// The unsaved-typing question of data-entry windows, driven by real keys and clicks.
#include "core/globals.h"
#include "core/prompts.h"
#include "core/ui/closeguard.h"
#include "support/responder.h"
#include "support/testdb.h"
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>

namespace {
// A record window: a name, a list, a remark and a tick; Save (says so), a refused save (an
// error message), Clear, a calendar-like helper that fills the date, and Close.
class RecordForm : public QDialog {
public:
    RecordForm()
    {
        setWindowTitle(QStringLiteral("New Customer - Head Office"));
        auto* l = new QVBoxLayout(this);
        list->addItems({QStringLiteral("RENT"), QStringLiteral("OWNER")});
        list->setCurrentIndex(-1);
        for (QWidget* w : std::initializer_list<QWidget*>{name, date, list, memo, tick, save, refuse, clear, helper, close})
            l->addWidget(w);
        connect(save, &QPushButton::clicked, this, [] { MsgBox(QStringLiteral("Customer ID C1 saved"), MsgInformation); });
        connect(refuse, &QPushButton::clicked, this, [] { MsgBox(QStringLiteral("Customer Name is required"), MsgCritical); });
        connect(clear, &QPushButton::clicked, this, [this] {
            name->clear();
            date->clear();
            memo->clear();
        });
        connect(helper, &QPushButton::clicked, this, [this] { date->setText(QStringLiteral("01-04-2024")); });
        connect(close, &QPushButton::clicked, this, &QDialog::reject);
        GuardUnsavedTyping(this);
    }
    bool showActive()
    {
        show();
        activateWindow();
        return QTest::qWaitFor([this] { return QApplication::activeWindow() == this; });
    }
    void escape() { QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : this, Qt::Key_Escape); }
    QLineEdit* name = new QLineEdit;
    QLineEdit* date = new QLineEdit;
    QComboBox* list = new QComboBox;
    QPlainTextEdit* memo = new QPlainTextEdit;
    QCheckBox* tick = new QCheckBox(QStringLiteral("Blacklist"));
    QPushButton* save = new QPushButton(QStringLiteral("&Save"));
    QPushButton* refuse = new QPushButton(QStringLiteral("&Refused Save"));
    QPushButton* clear = new QPushButton(QStringLiteral("C&lear"));
    QPushButton* helper = new QPushButton(QStringLiteral("C&alendar"));
    QPushButton* close = new QPushButton(QStringLiteral("&Close"));
};

void typeInto(QWidget* box, const QString& text)
{
    box->setFocus();
    QTest::keyClicks(box, text);
}

const QString kQuestion = QStringLiteral("Confirm to exit without saving ?");
}

TEST(CloseGuard, EscapeWithoutTypingClosesAtOnce)
{
    ScriptedResponder r;
    RecordForm f;
    f.name->setText(QStringLiteral("SET BY THE PROGRAM"));
    ASSERT_TRUE(f.showActive());
    f.name->setFocus();
    f.escape();
    EXPECT_TRUE(r.prompts().isEmpty());
    EXPECT_FALSE(f.isVisible());
}

// Typing in each kind of box: No keeps the window with the typing, Yes closes it.
TEST(CloseGuard, TypingAsksBeforeEscapeClosesAndNoKeepsTheWindow)
{
    const std::function<void(RecordForm&)> typings[] = {
        [](RecordForm& f) { typeInto(f.name, QStringLiteral("TAN")); },
        [](RecordForm& f) { typeInto(f.memo, QStringLiteral("NO 1 JALAN")); },
        [](RecordForm& f) {
            f.list->setFocus();
            QTest::keyClick(f.list, Qt::Key_Down);
        },
        [](RecordForm& f) { QTest::mouseClick(f.tick, Qt::LeftButton, {}, QPoint(5, 5)); },
    };
    int n = 0;
    for (const auto& type : typings) {
        ScriptedResponder r;
        RecordForm f;
        ASSERT_TRUE(f.showActive());
        type(f);
        ASSERT_TRUE(HasUnsavedTyping(&f)) << "typing " << n;
        r.answer(MsgResNo);
        f.escape();
        ASSERT_EQ(r.texts(), QStringList{kQuestion}) << "typing " << n;
        EXPECT_EQ(r.lastTitle(), f.windowTitle());
        EXPECT_EQ(r.prompts().first().style, MsgYesNo | MsgExclamation | MsgDefaultButton2);
        EXPECT_TRUE(f.isVisible()) << "typing " << n;
        r.answer(MsgResYes);
        f.escape();
        EXPECT_EQ(r.prompts().size(), 2);
        EXPECT_FALSE(f.isVisible()) << "typing " << n;
        ++n;
    }
}

// The window's close box asks as Esc does; a window the program closes is not asked about.
TEST(CloseGuard, TheCloseBoxAsksToo)
{
    ScriptedResponder r;
    RecordForm f;
    ASSERT_TRUE(f.showActive());
    typeInto(f.name, QStringLiteral("TAN"));
    r.answer(MsgResNo);
    // As the window system sends it (sendEvent would mark it as the program's).
    QCloseEvent box;
    QSpontaneKeyEvent::setSpontaneous(&box);
    QCoreApplication::instance()->notify(&f, &box);
    EXPECT_EQ(r.texts(), QStringList{kQuestion});
    EXPECT_FALSE(box.isAccepted());
    EXPECT_TRUE(f.isVisible());
    // The window's own Close button closes without a question.
    QTest::mouseClick(f.close, Qt::LeftButton);
    EXPECT_EQ(r.prompts().size(), 1);
    EXPECT_FALSE(f.isVisible());
}

// What a button does to the starting point: a save that says so, a clear or a button on a
// window without typing starts afresh; a refused save and a helper leave the typing unsaved.
TEST(CloseGuard, ButtonsThatEndTheTypingAndButtonsThatHelpIt)
{
    struct Case { const char* button; bool typed; bool unsavedAfter; } cases[] = {
        {"save", true, false}, {"clear", true, false}, {"helper", false, false},
        {"refuse", true, true}, {"helper", true, true},
    };
    for (const Case& c : cases) {
        ScriptedResponder r;
        RecordForm f;
        ASSERT_TRUE(f.showActive());
        if (c.typed) typeInto(f.name, QStringLiteral("TAN"));
        QPushButton* b = c.button == std::string("save") ? f.save : c.button == std::string("clear") ? f.clear
                         : c.button == std::string("refuse")                                         ? f.refuse
                                                                                                     : f.helper;
        QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_EQ(HasUnsavedTyping(&f), c.unsavedAfter) << c.button << " " << c.typed;
        if (c.unsavedAfter && c.button == std::string("helper")) {
            // What the helper filled in goes with the typing: retyping the name as it was
            // still leaves the date unsaved.
            f.name->setFocus();
            f.name->selectAll();
            QTest::keyClick(f.name, Qt::Key_Backspace);
            EXPECT_TRUE(HasUnsavedTyping(&f));
        }
    }
    // After a save, new typing counts again; a retyped original does not.
    ScriptedResponder r;
    RecordForm f;
    ASSERT_TRUE(f.showActive());
    typeInto(f.name, QStringLiteral("TAN"));
    QTest::mouseClick(f.save, Qt::LeftButton);
    typeInto(f.name, QStringLiteral("X"));
    EXPECT_TRUE(HasUnsavedTyping(&f));
    QTest::keyClick(f.name, Qt::Key_Backspace);
    EXPECT_FALSE(HasUnsavedTyping(&f));
    // A box the program closed for typing (a loaded record's key) does not count.
    typeInto(f.date, QStringLiteral("C1"));
    f.date->setEnabled(false);
    EXPECT_FALSE(HasUnsavedTyping(&f));
    f.date->setEnabled(true);
    MarkTypingSaved(&f);
    EXPECT_FALSE(HasUnsavedTyping(&f));
}

TEST(CloseGuard, AsksInTheWindowsLanguage)
{
    ChineseLanguage = true;
    {
        ScriptedResponder r;
        RecordForm f;
        ASSERT_TRUE(f.showActive());
        typeInto(f.name, QStringLiteral("TAN"));
        r.answer(MsgResYes);
        f.escape();
        EXPECT_EQ(r.texts(), QStringList{QStringLiteral("资料尚未储存，确定离开吗？")});
        EXPECT_FALSE(f.isVisible());
    }
    {
        // A window with English captions only asks in English.
        ScriptedResponder r;
        QDialog d;
        auto* e = new QLineEdit(&d);
        GuardUnsavedTyping(&d, true);
        d.show();
        typeInto(e, QStringLiteral("X"));
        r.answer(MsgResYes);
        QTest::keyClick(e, Qt::Key_Escape);
        EXPECT_EQ(r.texts(), QStringList{kQuestion});
    }
    ChineseLanguage = false;
}
