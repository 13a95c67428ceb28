// Core's screen helpers driven by real keys and clicks, and the test support's guards.
#include "core/prompts.h"
#include "core/ui/modal.h"
#include "core/ui/screenrules.h"
#include "support/responder.h"
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <gtest/gtest-spi.h>

namespace {
// A small window: two line boxes, an editable list, a multi-line box and a default button.
class Form : public QDialog {
public:
    // The default initializers below run before this body, so the five widgets exist when the
    // layout takes them. Adding them reparents them to the dialog, which then deletes them. The
    // order of the loop also gives the tab order the tests count on: a, b, list, memo, ok.
    Form()
    {
        auto* l = new QVBoxLayout(this);
        for (QWidget* w : {static_cast<QWidget*>(a), static_cast<QWidget*>(b), static_cast<QWidget*>(list),
                           static_cast<QWidget*>(memo), static_cast<QWidget*>(ok)})
            l->addWidget(w);
        a->setObjectName(QStringLiteral("CustName"));
        b->setObjectName(QStringLiteral("CustNIC"));
        list->setObjectName(QStringLiteral("HouseStatus"));
        memo->setObjectName(QStringLiteral("CustAdd1"));
        list->setEditable(true);
        list->addItems({QStringLiteral("RENT"), QStringLiteral("OWNER")});
        ok->setDefault(true);
        // Connected before a test can add its own slot, so pressed goes up first when a test also
        // listens to clicked.
        connect(ok, &QPushButton::clicked, this, [this] { ++pressed; });
    }
    // Activation arrives through the event loop, so this waits for it and returns false on
    // timeout. Tests assert the result because focus checks mean nothing while another window is
    // active.
    bool showActive()
    {
        show();
        activateWindow();
        return QTest::qWaitFor([this] { return QApplication::activeWindow() == this; });
    }
    QLineEdit* a = new QLineEdit;
    QLineEdit* b = new QLineEdit;
    QComboBox* list = new QComboBox;
    QPlainTextEdit* memo = new QPlainTextEdit;
    QPushButton* ok = new QPushButton(QStringLiteral("OK"));
    int pressed = 0;
};

// Null when no widget of the application has the focus. An editable combo box reports itself here,
// not its inner line edit, which hands its focus to the list.
QWidget* focused() { return QApplication::focusWidget(); }
}

TEST(ScreenRules, LeaveChecksRunOnlyWhenTheUserMovesOn)
{
    Form f;
    int leftA = 0, leftList = 0;
    // The counters are captured by reference and read after each move. Expected values are running
    // totals, so one extra or missing call shows up in the checks that follow.
    OnLeave(f.a, [&] { ++leftA; });
    OnLeave(f.list, [&] { ++leftList; });
    ASSERT_TRUE(f.showActive());
    f.a->setFocus();

    QTest::keyClick(f.a, Qt::Key_Tab);
    EXPECT_EQ(leftA, 1);
    EXPECT_EQ(focused(), f.b);
    f.a->setFocus(); // the program moving the focus
    QTest::keyClick(f.a, Qt::Key_Backtab);
    EXPECT_EQ(leftA, 2);
    // Brings the focus back to a once more. The total of 3 after the next click shows that none of
    // these setFocus calls onto a counted as leaving it.
    f.a->setFocus();
    QTest::mouseClick(f.b, Qt::LeftButton);
    EXPECT_EQ(leftA, 3);
    EXPECT_EQ(focused(), f.b);

    // Another window taking the focus is not a move on; the box has it back afterwards.
    f.a->setFocus();
    {
        // The inner scope destroys this dialog before the form is activated again, so it cannot
        // keep the activation.
        QDialog other;
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&other] { return QApplication::activeWindow() == &other; }));
    }
    f.activateWindow();
    // Reading the focus before the form is active again would not show the box that gets it back.
    ASSERT_TRUE(QTest::qWaitFor([&f] { return QApplication::activeWindow() == &f; }));
    EXPECT_EQ(leftA, 3);
    EXPECT_EQ(focused(), f.a);

    // The list's own drop-down is not a move on either; its line edit is part of it.
    f.list->setFocus();
    f.list->showPopup();
    f.list->hidePopup();
    EXPECT_EQ(leftList, 0);
    // The key goes to the inner line edit, yet the rule set on the list has to answer it.
    QTest::keyClick(f.list->lineEdit(), Qt::Key_Tab);
    EXPECT_EQ(leftList, 1);
    EXPECT_EQ(focused(), f.memo);
}

TEST(ScreenRules, ACheckThatShowsAMessageRunsOnceAndLeavesTheNextBoxAlone)
{
    // Must be alive before the message box appears: with no responder, a prompt counts as a test
    // failure, as the TestSupport tests at the end show.
    ScriptedResponder r;
    r.takeFocus(true);
    Form f;
    int leftB = 0;
    OnLeave(f.a, [&] {
        MsgBox(QStringLiteral("Invalid New IC, Please check"), MsgCritical, QStringLiteral("New Customer"));
        // Tab has already headed for b when the check pulls the focus back. That return trip takes
        // the focus from b, and it must not count as the user leaving b.
        f.a->setFocus();
    });
    OnLeave(f.b, [&] { ++leftB; });
    ASSERT_TRUE(f.showActive());
    f.a->setFocus();
    QTest::keyClick(f.a, Qt::Key_Tab);
    // Comparing the whole list, not just its content, proves the message appeared exactly once.
    EXPECT_EQ(r.texts(), QStringList{QStringLiteral("Invalid New IC, Please check")});
    EXPECT_EQ(leftB, 0);
    EXPECT_EQ(focused(), f.a);
}

TEST(ScreenRules, TabLeavesAMultiLineBox)
{
    Form f;
    // Set on the form, yet it has to reach the memo inside it. By default a QPlainTextEdit takes
    // Tab as text, which would leave a tab character after "1 JALAN" and the focus in place.
    TabMovesFocus(&f);
    ASSERT_TRUE(f.showActive());
    f.memo->setFocus();
    QTest::keyClicks(f.memo, QStringLiteral("1 JALAN"));
    QTest::keyClick(f.memo, Qt::Key_Tab);
    EXPECT_EQ(f.memo->toPlainText(), QStringLiteral("1 JALAN"));
    EXPECT_EQ(focused(), f.ok);
    f.memo->setFocus();
    QTest::keyClick(f.memo, Qt::Key_Backtab);
    EXPECT_EQ(focused(), f.list);
    EXPECT_EQ(f.memo->toPlainText(), QStringLiteral("1 JALAN"));
}

TEST(ScreenRules, EnterMovesOnInsteadOfPressingTheDefaultButton)
{
    Form f;
    int leftA = 0;
    EnterMovesOn(f.a);
    OnLeave(f.a, [&] { ++leftA; });
    ASSERT_TRUE(f.showActive());
    f.a->setFocus();
    QTest::keyClicks(f.a, QStringLiteral("CASH"));
    // QDialog answers an Enter that its line edit leaves unhandled by clicking the default button,
    // so pressed staying 0 shows the key was consumed before that.
    QTest::keyClick(f.a, Qt::Key_Return);
    EXPECT_EQ(focused(), f.b);
    EXPECT_EQ(f.pressed, 0);
    EXPECT_EQ(leftA, 1);
    f.a->setFocus();
    // The keypad key has its own code, Key_Enter, separate from Key_Return, so both need a check.
    QTest::keyClick(f.a, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(focused(), f.b);
    EXPECT_EQ(f.pressed, 0);
    // A box without the rule: Enter presses the default button as before.
    QTest::keyClick(f.b, Qt::Key_Return);
    EXPECT_EQ(f.pressed, 1);
}

namespace {
// The routes by which a clerk runs a window's command while still typing in a box.
enum class Route { AltLetter, EnterOnDefault, Click, Shortcut };
// How the box's leave rule answers.
enum class Rule { Accepts, SaysNo, ShowsMessageAndKeepsFocus };

// One row of the table: how the command is started, how the box answers, and whether the button's
// click must then go through. The name labels failures in the trace.
struct CommandCase {
    const char* name;
    Route route;
    Rule rule;
    bool commandRuns;
};

// The three key routes send their key to the box, so the focus has no reason to move by itself.
// The click goes to the button and would take the focus with it. AltLetter needs a caption with
// the letter S marked, and Shortcut needs F5 set on the button.
void runCommand(Form& f, Route route)
{
    switch (route) {
    case Route::AltLetter: QTest::keyClick(f.a, Qt::Key_S, Qt::AltModifier); break;
    case Route::EnterOnDefault: QTest::keyClick(f.a, Qt::Key_Return); break;
    case Route::Click: QTest::mouseClick(f.ok, Qt::LeftButton); break;
    case Route::Shortcut: QTest::keyClick(f.a, Qt::Key_F5); break;
    }
    QTest::qWait(150); // an Alt letter clicks after the button's short animation
}
}

TEST(ScreenRules, ACommandFirstRunsTheRuleOfTheBoxBeingTypedIn)
{
    const CommandCase cases[] = {
        {"Alt letter, accepted", Route::AltLetter, Rule::Accepts, true},
        {"Alt letter, refused", Route::AltLetter, Rule::SaysNo, false},
        {"Alt letter, refused by message", Route::AltLetter, Rule::ShowsMessageAndKeepsFocus, false},
        {"Enter on the default button, accepted", Route::EnterOnDefault, Rule::Accepts, true},
        {"Enter on the default button, refused", Route::EnterOnDefault, Rule::ShowsMessageAndKeepsFocus, false},
        {"click, accepted", Route::Click, Rule::Accepts, true},
        {"click, refused", Route::Click, Rule::ShowsMessageAndKeepsFocus, false},
        {"click, refused without a message", Route::Click, Rule::SaysNo, false},
        {"shortcut key, accepted", Route::Shortcut, Rule::Accepts, true},
        {"shortcut key, refused", Route::Shortcut, Rule::SaysNo, false},
    };
    // A fresh form and responder for each row keep focus, counters and recorded messages from
    // leaking into the next case.
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedResponder r;
        Form f;
        f.ok->setText(QStringLiteral("&Save"));
        // Must follow setText, which sets the shortcut from the marked letter and would overwrite
        // F5.
        if (c.route == Route::Shortcut) f.ok->setShortcut(QKeySequence(Qt::Key_F5)); // in place of the letter
        int checked = 0;
        QString seenByCommand;
        // The rule computes what the command stores: the command must see its result.
        OnLeaveRule(f.a, [&] {
            ++checked;
            switch (c.rule) {
            // Typing 20000 in a puts "20000.00" in b, which the click handler below reads. A
            // command that ran before the rule would see an empty b.
            case Rule::Accepts: f.b->setText(f.a->text() + QStringLiteral(".00")); return true;
            case Rule::SaysNo: return false;
            case Rule::ShowsMessageAndKeepsFocus:
                MsgBox(QStringLiteral("Invalid Amount"), MsgCritical, QStringLiteral("New Loan"));
                f.a->setFocus();
                // Returns true although the box was refused. The refusal shows only in the focus
                // being back on a, so the return value alone cannot decide whether the command
                // runs.
                return true;
            }
            return true;
        });
        QObject::connect(f.ok, &QPushButton::clicked, &f, [&] { seenByCommand = f.b->text(); });
        ASSERT_TRUE(f.showActive());
        f.a->setFocus();
        QTest::keyClicks(f.a, QStringLiteral("20000"));
        runCommand(f, c.route);
        // A click both moves the focus and starts a command, two occasions to run the rule, yet it
        // must run once. A second run would repeat the message.
        EXPECT_EQ(checked, 1);
        EXPECT_EQ(f.pressed, c.commandRuns ? 1 : 0);
        if (c.commandRuns) EXPECT_EQ(seenByCommand, QStringLiteral("20000.00"));
        if (!c.commandRuns) EXPECT_EQ(focused(), f.a);
        // After a key route the focus stays in the box even when the rule accepts. An accepted
        // click is left out because the button may take the focus.
        if (c.route != Route::Click) EXPECT_EQ(focused(), f.a);
    }
}

TEST(ScreenRules, APickerButtonMendsARefusedBox)
{
    ScriptedResponder r;
    Form f;
    auto* pick = new QPushButton(QStringLiteral("..."), &f);
    f.layout()->addWidget(pick);
    int picked = 0;
    QObject::connect(pick, &QPushButton::clicked, &f, [&] { ++picked; });
    // The same flat refusal stops the "&Save" button in the table above, but this button's click
    // must still arrive.
    OnLeaveRule(f.a, [] { return false; });
    ASSERT_TRUE(f.showActive());
    f.a->setFocus();
    QTest::keyClicks(f.a, QStringLiteral("30022024"));
    QTest::mouseClick(pick, Qt::LeftButton);
    EXPECT_EQ(picked, 1);
}

TEST(ScreenRules, ControlCharactersInTypedTextAreRefused)
{
    // Tab, carriage return and line feed are allowed, so multi-line text passes.
    EXPECT_FALSE(HasControlCharacters(QStringLiteral("1 JALAN\tAMPANG\r\nKL")));
    // The explicit length of 5 counts A, B, the null, C and D. Without it the string would end at
    // the null and hold just "AB".
    EXPECT_TRUE(HasControlCharacters(QString::fromUtf16(u"AB\u0000CD", 5)));
    EXPECT_TRUE(HasControlCharacters(QStringLiteral("A\x1b")));
    ScriptedResponder r;
    Form f;
    f.ok->setText(QStringLiteral("&Save"));
    RefuseControlCharacters(f.a);
    ASSERT_TRUE(f.showActive());
    f.a->setFocus();
    f.a->insert(QString::fromUtf16(u"AB\u0000CD", 5)); // pasted
    QTest::keyClick(f.a, Qt::Key_S, Qt::AltModifier);
    QTest::qWait(150);
    EXPECT_EQ(f.pressed, 0);
    EXPECT_EQ(r.texts(), QStringList{QStringLiteral("Invalid character in text, please check")});
    EXPECT_EQ(focused(), f.a);
    // Replacing the whole text removes the null, so the same Alt+S now goes through and pressed
    // rises from 0 to 1.
    f.a->setText(QStringLiteral("ABCD"));
    QTest::keyClick(f.a, Qt::Key_S, Qt::AltModifier);
    QTest::qWait(150);
    EXPECT_EQ(f.pressed, 1);
}

TEST(ScreenRules, CloseAndClearRunWhileTheBoxIsRefused)
{
    // The captions mark the letter in different places, or not at all, and one is not English, so
    // recognition cannot rest on a single spelling. The rule refuses throughout, as it does for
    // "&Save" in the table test.
    for (const char* caption : {"&Close", "C&lear", "Cancel", "关闭(&C)"}) {
        SCOPED_TRACE(caption);
        ScriptedResponder r;
        Form f;
        f.ok->setText(QString::fromUtf8(caption));
        OnLeaveRule(f.a, [] { return false; });
        ASSERT_TRUE(f.showActive());
        f.a->setFocus();
        QTest::keyClicks(f.a, QStringLiteral("-5000"));
        QTest::mouseClick(f.ok, Qt::LeftButton);
        EXPECT_EQ(f.pressed, 1);
    }
}

TEST(ScreenRules, AFailedCommitLeavesTheNextClickAlone)
{
    ScriptedResponder r;
    Form f;
    bool refuse = true;
    // Reads refuse at call time, so the test can change the answer between the Tab and the click.
    OnLeaveRule(f.a, [&] { return !refuse; });
    ASSERT_TRUE(f.showActive());
    f.a->setFocus();
    QTest::keyClick(f.a, Qt::Key_Tab); // refused by Tab: no command was pending
    refuse = false;
    f.a->setFocus();
    QTest::mouseClick(f.ok, Qt::LeftButton);
    // A refusal remembered from the Tab would swallow this click and leave pressed at 0.
    EXPECT_EQ(f.pressed, 1);
    EXPECT_TRUE(CommitFocusedBox(&f));
}

TEST(ScreenRules, BoxesTakeTheWidthOfTheirColumns)
{
    Form f;
    auto* income = new QLineEdit(&f);
    income->setObjectName(QStringLiteral("CustCompIncome")); // an amount: no text width
    auto* other = new QLineEdit(&f); // named otherwise
    other->setObjectName(QStringLiteral("SpouseBox"));
    auto* masked = new QLineEdit(&f); // its mask sets its width
    masked->setObjectName(QStringLiteral("CustSpouseNIC"));
    masked->setInputMask(QStringLiteral("999999-99-9999"));
    auto* unnamed = new QLineEdit(&f);
    // Taken from a fresh box, so the test does not hard-code Qt's default length.
    const int unlimited = QLineEdit().maxLength();
    // The last argument maps a box name to a column name for boxes not named after their column:
    // SpouseBox takes the width of CustSpouseOIC.
    LimitToColumns(&f, QStringLiteral("CustMast"), {{QStringLiteral("SpouseBox"), QStringLiteral("CustSpouseOIC")}});
    EXPECT_EQ(f.a->maxLength(), 255);
    EXPECT_EQ(f.b->maxLength(), 50);
    EXPECT_EQ(f.list->lineEdit()->maxLength(), 50);
    EXPECT_EQ(other->maxLength(), 50);
    // The mask has 6 + 1 + 2 + 1 + 4 = 14 positions, and Qt takes the length from it. The column
    // width must not replace that.
    EXPECT_EQ(masked->maxLength(), 14);
    EXPECT_EQ(masked->inputMask(), QStringLiteral("999999-99-9999"));
    EXPECT_EQ(income->maxLength(), unlimited);
    EXPECT_EQ(unnamed->maxLength(), unlimited);

    // Typed and pasted text stops at the width; what was there stays.
    ASSERT_TRUE(f.showActive());
    f.b->setFocus();
    QTest::keyClicks(f.b, QString(60, QLatin1Char('7')));
    EXPECT_EQ(f.b->text(), QString(50, QLatin1Char('7')));
    f.memo->setFocus();
    QTest::keyClicks(f.memo, QString(250, QLatin1Char('a')));
    // Typing at the start tells the two ways of limiting apart: dropping new text, or cutting the
    // end off the old.
    f.memo->moveCursor(QTextCursor::Start);
    QTest::keyClicks(f.memo, QStringLiteral("NO 12 "));
    // The memo holds 255. With 250 letters in place, five of the six typed characters fit, so the
    // final space is dropped and no "a" is lost.
    EXPECT_EQ(f.memo->toPlainText(), QStringLiteral("NO 12") + QString(250, QLatin1Char('a')));
    f.memo->moveCursor(QTextCursor::End);
    // The memo is already full, so nothing of this insertion may stay, and the size remains 255.
    f.memo->insertPlainText(QStringLiteral("JALAN"));
    EXPECT_EQ(f.memo->toPlainText().size(), 255);
    EXPECT_TRUE(f.memo->toPlainText().startsWith(QStringLiteral("NO 12aaa")));
}

// The test support: a test that meets a prompt or a window nobody answers fails at once
// instead of waiting for a person.
TEST(TestSupport, APromptNobodyExpectedFailsTheTest)
{
    // No responder exists in this test. The macro passes when the statement produces exactly one
    // non-fatal failure whose text contains the given string.
    EXPECT_NONFATAL_FAILURE(MsgBox(QStringLiteral("Confirm to save ?"), MsgYesNo, QStringLiteral("New Customer")),
                            "A prompt nobody expected: message box titled \"New Customer\": Confirm to save ?");
    EXPECT_NONFATAL_FAILURE(InputBox(QStringLiteral("Receipt No")), "A prompt nobody expected: input box");
}

TEST(TestSupport, AModalWindowNobodyAnswersFailsTheTestAndIsClosed)
{
    // The inner check must hold as well: if ShowModal returned anything but Rejected, there would
    // be a second failure, and the macro accepts just one.
    EXPECT_NONFATAL_FAILURE(
        {
            QDialog stray;
            stray.setObjectName(QStringLiteral("StrayFrm"));
            EXPECT_EQ(ShowModal(stray), int(QDialog::Rejected));
        },
        "A modal window nobody answered: QDialog \"StrayFrm\"");
}
