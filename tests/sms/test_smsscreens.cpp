/*
 * Drives the SMS, template and reminder screens as a user would, with mouse clicks and typed keys
 * on controls found by object name. A ScriptedResponder stands in for the message boxes: it gives
 * the answers prepared with answer() and keeps the texts and titles shown. Each test then compares
 * the grid, the boxes and the rows of SMSList or SMSMast with what the last click should have
 * done. An answer has to be prepared before the click that asks for it.
 */
#include "smsfixture.h"
#include "core/language.h"
#include "core/ui/modal.h"
#include "sms/smsmerge.h"
#include "sms/ui/Reminderfrm.h"
#include "sms/ui/SMSTemplatefrm.h"
#include "sms/ui/SMSfrm.h"
#include "support/responder.h"
#include <QComboBox>
#include <QLabel>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {
// A wrong name and a wrong widget type both give null, and the failure names the control before
// the caller touches the pointer. ADD_FAILURE is used because the ASSERT macros only work in
// functions returning void.
template <class T> T* C(QObject& screen, const char* name)
{
    T* w = screen.findChild<T*>(QString::fromLatin1(name));
    if (!w) ADD_FAILURE() << "no control " << name;
    return w;
}
// Sends real mouse events, so a disabled button does nothing, as for a user.
void click(QObject& screen, const char* name) { QTest::mouseClick(C<QPushButton>(screen, name), Qt::LeftButton); }
}

// Adds two staff members with usable numbers to the SMS fixture, one in each company, for the
// tests that fill the list from UserMast.
class SmsScreenTest : public SmsTest {
protected:
    void SetUp() override
    {
        SmsTest::SetUp();
        // A skip or fatal failure in the base SetUp does not end this function by itself; without
        // the return the insert would run with no database ready.
        if (IsSkipped() || HasFatalFailure()) return;
        Exec(QStringLiteral("INSERT INTO UserMast (UserID, UserName, CompCode, UserLevel, UserHP1) VALUES "
                            "('A1', 'Aminah', 'HQ', 'Clerk', '012-5555555'), ('A3', 'Chong', 'BR', 'Manager', '0127777777')"));
    }
    void TearDown() override
    {
        // Clears the interceptor before the base class takes down its part, so that no handler for
        // modal windows is carried into the next test.
        SetModalInterceptor({});
        SmsTest::TearDown();
    }
};

TEST_F(SmsScreenTest, SendTwiceQueuesEachTickedRowOnce)
{
    ScriptedResponder r;
    SMSfrm f;
    f.show();
    // The SMS type serves as the index in the box, so the entries of SMSCat must stay in the order
    // of the enum values.
    C<QComboBox>(f, "SMSCat")->setCurrentIndex(SmsStaff);
    // No company chosen means all companies, which is why both the HQ and the BR member are
    // listed.
    C<QComboBox>(f, "CompCode")->setCurrentIndex(-1);
    QTest::keyClicks(C<QPlainTextEdit>(f, "SMSContent"), QStringLiteral("Hi {Staff Name}"));
    click(f, "SSCommand1");
    EXPECT_EQ(r.lastText(), QStringLiteral("Process completed"));
    QTableWidget* g = C<QTableWidget>(f, "vsd");
    ASSERT_EQ(g->rowCount(), 2);
    EXPECT_EQ(g->item(0, SmsCol::Content)->text(), QStringLiteral("Hi Aminah"));
    EXPECT_EQ(g->item(0, SmsCol::Length)->text(), QStringLiteral("9"));
    // Nothing ticked: nothing queued, and still "SMS sent".
    click(f, "SendCmd");
    EXPECT_EQ(r.lastText(), QStringLiteral("SMS sent"));
    EXPECT_EQ(queued(), 0);
    click(f, "CmdCheckAll");
    click(f, "SendCmd");
    // The second click finds the rows still in the grid but already sent, so the count stays at 2.
    click(f, "SendCmd");
    EXPECT_EQ(queued(), 2);
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT LoanID FROM SMSList WHERE CustID = 'A3'"), {}, ConnName::Sms), QStringLiteral("Manager"));
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT HP FROM SMSList WHERE CustID = 'A1'"), {}, ConnName::Sms), QStringLiteral("60125555555"));
    // A new list of the same recipients is a new send.
    r.answer(MsgResYes);
    // Processing again builds new rows that do not remember the earlier send, so ticking them
    // queues the same people once more.
    click(f, "SSCommand1");
    click(f, "CmdCheckAll");
    r.answer(MsgResNo);
    click(f, "SendCmd");
    EXPECT_EQ(queued(), 2);
    // The No above stopped the send but left the ticks in place, so this click needs no new
    // ticking and brings the count from 2 to 4.
    click(f, "SendCmd");
    EXPECT_EQ(queued(), 4);
}

// Resend puts the ticked failed rows back to READY and changes nothing else of them: a number
// or text edited in the list stays as queued, and a row without a number is resent too.
TEST_F(SmsScreenTest, ResendChangesOnlyTheStatusOfFailedRows)
{
    // Two rows share the same number, so only the ID can tell them apart; the third has none at
    // all.
    for (const char* hp : {"60121111111", "60121111111", ""})
        Exec(QStringLiteral("INSERT INTO SMSList (CustID, CompCode, HP, SMSMsg, SMSStatus) VALUES ('C1', 'HQ', ?, 'hello', 'FAIL')"),
             {hp}, ConnName::Sms);
    ScriptedResponder r;
    SMSfrm f;
    f.show();
    C<QComboBox>(f, "SMSCat")->setCurrentIndex(SmsResend);
    click(f, "SSCommand1");
    QTableWidget* g = C<QTableWidget>(f, "vsd");
    ASSERT_EQ(g->rowCount(), 3);
    // The ID is hidden from the user but has to stay in the grid, as it is the key by which a row
    // is resent.
    EXPECT_TRUE(g->isColumnHidden(SmsResendCol::ID));
    for (int c : {int(SmsResendCol::Name), int(SmsResendCol::HP), int(SmsResendCol::Content)})
        EXPECT_TRUE(g->item(0, c)->flags() & Qt::ItemIsEditable) << c;
    g->item(0, SmsResendCol::Content)->setText(QStringLiteral("hello again"));
    g->item(0, SmsResendCol::HP)->setText(QStringLiteral("012-999 9999"));
    // The gateway sends the second row meanwhile.
    Exec(QStringLiteral("UPDATE SMSList SET SMSStatus = 'DONE' WHERE SMSID = 2"), {}, ConnName::Sms);
    click(f, "CmdCheckAll");
    // All three rows are ticked, yet the status is looked at again in the table at this moment:
    // row 2 became DONE after the list was made and must not go out twice.
    click(f, "SendCmd");
    EXPECT_EQ(r.lastText(), QStringLiteral("SMS resent"));
    const Recordset rs = OpenQuery(QStringLiteral("SELECT SMSStatus, HP, SMSMsg FROM SMSList ORDER BY SMSID"), {}, ConnName::Sms);
    ASSERT_EQ(rs.rowCount(), 3);
    const auto row = [&rs](int i) { return QStringList{rs.text(i, "SMSStatus"), rs.text(i, "HP"), rs.text(i, "SMSMsg")}.join('/'); };
    EXPECT_EQ(row(0), QStringLiteral("READY/60121111111/hello"));
    EXPECT_EQ(row(1), QStringLiteral("DONE/60121111111/hello"));
    EXPECT_EQ(row(2), QStringLiteral("READY//hello"));
}

TEST_F(SmsScreenTest, ProcessChecksAndTemplatePick)
{
    ScriptedResponder r;
    SMSfrm f;
    f.show();
    f.activateWindow();
    // Focus changes only reach a window that is active, and the template check below hangs on
    // leaving the box.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    // The checks run in a fixed order and stop at the first failure: Date To comes first, and the
    // template is only asked for once the date is there.
    click(f, "SSCommand1");
    EXPECT_EQ(r.lastText(), QStringLiteral("Date To required"));
    QTest::keyClicks(C<QLineEdit>(f, "DateTo"), QStringLiteral("20-03-2024"));
    click(f, "SSCommand1");
    EXPECT_EQ(r.lastText(), QStringLiteral("SMS Template is required"));
    // An unknown template clears the whole screen.
    QLineEdit* tid = C<QLineEdit>(f, "TID");
    tid->setFocus();
    QTest::keyClicks(tid, QStringLiteral("NOPE"));
    // Leaving the box with Tab looks up the code. The date typed above goes too, so after a wrong
    // code the user starts over.
    QTest::keyClick(tid, Qt::Key_Tab);
    EXPECT_EQ(r.lastText(), QStringLiteral("SMS Template ID NOPE not found"));
    EXPECT_TRUE(C<QLineEdit>(f, "DateTo")->text().isEmpty());
    EXPECT_TRUE(tid->text().isEmpty());

    Exec(QStringLiteral("INSERT INTO SMSMast (TID, TName, SMSContent) VALUES ('HQ#S-0001', 'Due', ?)"),
         {QString(170, QLatin1Char('a'))}, ConnName::Sms);
    tid->setFocus();
    QTest::keyClicks(tid, QStringLiteral("HQ#S-0001"));
    QTest::keyClick(tid, Qt::Key_Tab);
    EXPECT_EQ(C<QLineEdit>(f, "TName")->text(), QStringLiteral("Due"));
    // The template is loaded on leaving the box and the length label follows it: 170 characters
    // are over 160 and need two parts.
    EXPECT_EQ(C<QLabel>(f, "LengthLbl")->text(), QStringLiteral("170 (2 SMS)"));
}

TEST_F(SmsScreenTest, TextFileRowsWithUsableNumbers)
{
    const QString path = db_->folder() + QStringLiteral("/list.txt");
    // The file is closed when the lambda ends, so the screen reads the complete text. ASSERT_TRUE
    // leaves only the lambda, not the test.
    auto write = [&](const char* text) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    };
    // Five pairs, mixing quoted and plain items. Lim's number contains a letter, so four rows
    // remain and are numbered 1 to 4 without a gap.
    write("\"Tan, Ali\",\"012-1111111\"\n\"Lim\",\"0122A22222\"\nOng,0123333333\nGoh, +6012 444 4444\n\"Lee\",\"0125555555\"\n");
    ScriptedResponder r;
    SMSfrm f;
    f.show();
    // Takes the place of the file dialog, which would wait for a user.
    f.chooseFile = [&](QWidget*) { return path; };
    C<QComboBox>(f, "SMSCat")->setCurrentIndex(SmsTextFile);
    click(f, "Command4");
    QTest::keyClicks(C<QPlainTextEdit>(f, "SMSContent"), QStringLiteral("{Customer Name} from {Company Name}"));
    click(f, "SSCommand1");
    QTableWidget* g = C<QTableWidget>(f, "vsd");
    ASSERT_EQ(g->rowCount(), 4);
    EXPECT_EQ(g->item(3, SmsCol::No)->text(), QStringLiteral("4"));
    EXPECT_EQ(g->item(0, SmsCol::Content)->text(), QStringLiteral("Tan, Ali from HQ Credit"));
    EXPECT_EQ(g->item(3, SmsCol::HP)->text(), QStringLiteral("60125555555"));
    EXPECT_TRUE(r.lastText().startsWith(QStringLiteral("Conform to process ?")));

    write("\"Tan\",\"0121111111\"\n\"Lim\"\n");
    // The file is read again on every Process, without choosing it anew. It now has three items,
    // so the last name lacks a number: the pair before it stays in the list, and the error is
    // shown after it.
    click(f, "SSCommand1");
    EXPECT_EQ(g->rowCount(), 1);
    EXPECT_TRUE(r.lastText().startsWith(QStringLiteral("an error occur during reading text file\n")));
}

TEST_F(SmsScreenTest, TemplateScreenSavesAndDeletes)
{
    // Differs from the window title, so the lastTitle checks show that the messages carry the
    // screen's own title.
    ActionTitle = QStringLiteral("SMS Template");
    ScriptedResponder r;
    SMSTemplatefrm f;
    f.show();
    click(f, "SaveCmd");
    EXPECT_EQ(r.lastText(), QStringLiteral("SMS Template Name is required"));
    QTest::keyClicks(C<QLineEdit>(f, "TName"), QStringLiteral("Due"));
    QTest::keyClicks(C<QPlainTextEdit>(f, "SMSContent"), QString(305, QLatin1Char('x')));
    EXPECT_EQ(C<QPlainTextEdit>(f, "SMSContent")->toPlainText().size(), 300);
    // Answers the question asked before saving. The missing name above was refused without needing
    // an answer.
    r.answer(MsgResYes);
    click(f, "SaveCmd");
    EXPECT_EQ(r.lastText(), QStringLiteral("Template HQ#S-0001, saved"));
    EXPECT_EQ(r.lastTitle(), QStringLiteral("SMS Template Setup"));
    // Another user deletes it meanwhile: the delete still reports it deleted.
    Exec(QStringLiteral("DELETE FROM SMSMast"), {}, ConnName::Sms);
    r.answer(MsgResYes);
    click(f, "CmdDelete");
    EXPECT_EQ(r.lastText(), QStringLiteral("SMS HQ#S-0001 Template deleted"));
    EXPECT_EQ(r.lastTitle(), QStringLiteral("SMS Template Setup"));
    // After a delete the screen is empty again, so another save would start a new template.
    EXPECT_TRUE(C<QLineEdit>(f, "TID")->text().isEmpty());
}

// The template screen has English captions only, also with Chinese captions on.
TEST_F(SmsScreenTest, TemplateScreenCaptionsStayEnglish)
{
    // The language is a global setting and has to be on before the screen is built; it is switched
    // back at the end, or later tests would see Chinese captions.
    SetLanguage(true);
    ScriptedResponder r;
    SMSTemplatefrm f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("SMS Template Setup"));
    const std::pair<const char*, const char*> labels[] = {
        {"LoanLBL", "SMS Template"}, {"Label6", "SMS Template"}, {"Label2", "Description"},
        {"Label11", "SMS Content (Max 300 Charactor)"}};
    for (const auto& [name, text] : labels) EXPECT_EQ(C<QLabel>(f, name)->text(), QString::fromLatin1(text)) << name;
    const std::pair<const char*, const char*> buttons[] = {
        {"Command1", "<- Insert"}, {"SearchCmd1", "Search"}, {"SaveCmd", "Save Template"},
        {"CmdDelete", "Delete"}, {"CmdClear", "Clear"}, {"CancelCmd", "Cancel"}};
    // The ampersand only marks the Alt letter, so it is taken out before comparing.
    for (const auto& [name, text] : buttons)
        EXPECT_EQ(C<QPushButton>(f, name)->text().remove(QLatin1Char('&')), QString::fromLatin1(text)) << name;
    SetLanguage(false);
}

TEST_F(SmsScreenTest, ReminderListOnProcess)
{
    customer("C1", "HQ", "Tan", "0121111111");
    loan({"L1", "C1", "HQ", 1000, 1000, 500, QDate(2024, 3, 4)});
    ScriptedResponder r;
    Reminderfrm f;
    f.show();
    // Answering No must leave the list empty; only Yes runs the search.
    r.answer(MsgResNo);
    click(f, "SaveCmd");
    QTableWidget* g = C<QTableWidget>(f, "vsd");
    EXPECT_EQ(g->rowCount(), 0);
    r.answer(MsgResYes);
    click(f, "SaveCmd");
    EXPECT_EQ(r.lastText(), QStringLiteral("Process completed"));
    ASSERT_EQ(g->rowCount(), 1);
    EXPECT_EQ(g->item(0, 1)->text(), QStringLiteral("L1"));
    EXPECT_EQ(g->item(0, 3)->text(), QStringLiteral("04-03-2024"));
}
