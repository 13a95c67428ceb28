// The SMS screens' boxes: widths of their columns, Tab out of the message box, leave checks
// only when the user moves on, and a too-long value refused by name with nothing written.
#include "smsfixture.h"
#include "sms/smsqueue.h"
#include "sms/smstemplates.h"
#include "sms/ui/SMSTemplatefrm.h"
#include "sms/ui/SMSfrm.h"
#include "support/responder.h"
#include "support/screens.h"
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <functional>
#include <memory>

namespace {
// Reads either kind of text box, so that one loop can compare both. Pass only a QLineEdit or a
// QPlainTextEdit; another widget fails both casts.
QString textOf(QWidget* box)
{
    if (auto* e = qobject_cast<QLineEdit*>(box)) return e->text();
    return qobject_cast<QPlainTextEdit*>(box)->toPlainText();
}
}

class SmsWidthTest : public SmsTest {};

TEST_F(SmsWidthTest, TypingStopsAtTheColumnsWidth)
{
    using Screen = std::function<std::unique_ptr<QDialog>()>;
    // Each case builds its own screen, so no text from an earlier case counts towards the width.
    const Screen templates = [] { return std::make_unique<SMSTemplatefrm>(); };
    const Screen sms = [] { return std::make_unique<SMSfrm>(); };
    struct Case { const char* what; Screen screen; const char* box; int width; };
    const Case cases[] = {
        {"template", templates, "TID", 50},
        {"template", templates, "TName", 50},
        {"template", templates, "SMSContent", 300},
        {"sms", sms, "TID", 50},
    };
    ScriptedResponder r;
    for (const Case& c : cases) {
        const auto screen = c.screen();
        auto* box = screen->findChild<QWidget*>(QString::fromLatin1(c.box));
        ASSERT_TRUE(box) << c.box;
        // Types five characters too many; the box must keep the first ones and ignore the rest.
        // For TID that is 55 typed and 50 kept.
        QTest::keyClicks(box, QString(c.width + 5, QLatin1Char('x')));
        EXPECT_EQ(textOf(box), QString(c.width, QLatin1Char('x'))) << c.what << " " << c.box;
    }
}

TEST_F(SmsWidthTest, TabLeavesTheMessageBoxAndLeaveChecksRunOnlyOnMovingOn)
{
    ScriptedResponder r;
    SMSTemplatefrm f;
    // The window must be active, or the focus moves below would not happen.
    ASSERT_TRUE(showActive(f));
    auto* content = f.findChild<QPlainTextEdit*>(QStringLiteral("SMSContent"));
    auto* tid = f.findChild<QLineEdit*>(QStringLiteral("TID"));
    content->setFocus();
    QTest::keyClicks(content, QStringLiteral("Hi"));
    // Tab must move the focus on and leave no tab character in the message.
    QTest::keyClick(content, Qt::Key_Tab);
    EXPECT_EQ(content->toPlainText(), QStringLiteral("Hi"));
    EXPECT_NE(QApplication::focusWidget(), content);

    tid->setFocus();
    QTest::keyClicks(tid, QStringLiteral("NONE"));
    f.findChild<QLineEdit*>(QStringLiteral("TName"))->setFocus(); // the program moves the focus
    // The box holds an unknown code, but the user did not leave it himself, so nothing may be
    // asked or reported yet.
    EXPECT_TRUE(r.prompts().isEmpty()) << r.lastText().toStdString();
    tid->setFocus();
    QTest::keyClick(tid, Qt::Key_Tab);
    // Comparing the whole list, not just the last text, shows that the check ran exactly once.
    EXPECT_EQ(r.texts(), QStringList{QStringLiteral("SMS Template ID NONE not found")});
}

TEST_F(SmsWidthTest, ATooLongValueIsRefusedByNameWithNothingWritten)
{
    ScriptedResponder r;
    SMSTemplatefrm f;
    auto* name = f.findChild<QLineEdit*>(QStringLiteral("TName"));
    // Lifts the box's own limit of 50, as setText would otherwise cut the name and the check made
    // on saving would never see 51 characters.
    name->setMaxLength(32767);
    name->setText(QString(51, QLatin1Char('x')));
    f.findChild<QPlainTextEdit*>(QStringLiteral("SMSContent"))->setPlainText(QStringLiteral("Hi"));
    r.answer(MsgResYes);
    f.findChild<QPushButton*>(QStringLiteral("SaveCmd"))->click();
    EXPECT_EQ(r.lastText(), QStringLiteral("an error occur during saving SMS Template\nTName is too long: 51 characters, the database holds 50"));
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT COUNT(*) FROM SMSMast"), {}, ConnName::Sms), QStringLiteral("0"));

    // The queue: one message too long for its column keeps every row of the batch out.
    const SmsQueueOutcome q = QueueSms({{QStringLiteral("C1"), QStringLiteral("Ali"), QStringLiteral("L1"), QStringLiteral("HQ"),
                                         QStringLiteral("60123"), QStringLiteral("Hi")},
                                        {QStringLiteral("C2"), QStringLiteral("Abu"), QStringLiteral("L2"), QStringLiteral("HQ"),
                                         QStringLiteral("60124"), QString(1001, QLatin1Char('x'))}});
    // The first row is valid on its own, yet it may not be stored without the second: 1001
    // characters against a column of 1000 refuse the whole batch.
    EXPECT_FALSE(q.ok);
    EXPECT_EQ(q.error, QStringLiteral("SMSMsg is too long: 1001 characters, the database holds 1000"));
    EXPECT_EQ(queued(), 0);
}

namespace {
// QString::size() counts this one character as 2, which tells counting characters apart from
// counting UTF-16 units.
const QString kRat = QString::fromUcs4(U"\U0001F400");  // two UTF-16 units
QString as(int n) { return QString(n, QLatin1Char('a')); }
}

TEST_F(SmsWidthTest, TextsAreCutByCharactersNeverInsideOne)
{
    // The template's 300 characters, whatever UTF-16 takes for them.
    const struct {
        // A text of 299 letters and one kRat is 301 units but 300 characters, so it is kept whole.
        // After 300 letters the kRat is dropped entirely, never leaving half of it behind. With
        // 300 of them, 600 units are kept.
        QString given, kept;
    } cases[] = {
        {as(299) + kRat, as(299) + kRat},
        {as(299) + kRat + QStringLiteral("b"), as(299) + kRat},
        {as(300) + kRat, as(300)},
        {kRat.repeated(300), kRat.repeated(300)},
        {kRat.repeated(301), kRat.repeated(300)},
        {as(298) + QStringLiteral("中") + kRat + kRat, as(298) + QStringLiteral("中") + kRat},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given.size());
        const SmsTemplateSave s = SaveSmsTemplate(QString(), QStringLiteral("T"), c.given);
        ASSERT_TRUE(s.ok) << s.error.toStdString();
        EXPECT_EQ(LoadSmsTemplate(s.TID).SMSContent, c.kept);
        // Reads the column directly as well, which shows that the text was cut before storing and
        // not while loading.
        EXPECT_EQ(QueryValue(QStringLiteral("SELECT SMSContent FROM SMSMast WHERE TID = ?"), {s.TID}, ConnName::Sms), c.kept);
    }

    // The queue holds a message of as many characters as its column.
    const QString message = as(999) + kRat;
    // The message is 1001 units long but exactly 1000 characters, so it fits the column and must
    // come back unchanged.
    const SmsQueueOutcome q = QueueSms({{QStringLiteral("C1"), QStringLiteral("Ali"), QStringLiteral("L1"), QStringLiteral("HQ"),
                                         QStringLiteral("60123"), message}});
    ASSERT_TRUE(q.ok) << q.error.toStdString();
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT SMSMsg FROM SMSList"), {}, ConnName::Sms), message);

    // The message boxes of both screens: set whole, or pasted at the end.
    ScriptedResponder r;
    SMSTemplatefrm templates;
    SMSfrm sms;
    for (QDialog* screen : {static_cast<QDialog*>(&templates), static_cast<QDialog*>(&sms)}) {
        auto* box = screen->findChild<QPlainTextEdit*>(QStringLiteral("SMSContent"));
        ASSERT_TRUE(box);
        SCOPED_TRACE(screen->objectName().toStdString());
        // Both screens share the limit of 300 characters, so the second kRat, the 301st, is
        // removed.
        box->setPlainText(as(299) + kRat + kRat);
        EXPECT_EQ(box->toPlainText(), as(299) + kRat);
        box->setPlainText(as(299));
        box->moveCursor(QTextCursor::End);
        // There is room for one more character, so only the first of the two pasted ones stays.
        box->insertPlainText(kRat + kRat);
        EXPECT_EQ(box->toPlainText(), as(299) + kRat);
        // Pasted in the middle: what goes beyond is cut from what was pasted.
        box->setPlainText(as(298) + kRat);
        QTextCursor caret = box->textCursor();
        caret.setPosition(10);
        box->setTextCursor(caret);
        // The box holds 299 characters and the caret stands after the tenth. One pasted kRat fits,
        // giving 10 + 1 + 288 + 1 = 300. The second is dropped, while the text behind the caret,
        // with its own kRat at the end, must not be touched.
        box->insertPlainText(kRat + kRat);
        EXPECT_EQ(box->toPlainText(), as(10) + kRat + as(288) + kRat);
    }
}
