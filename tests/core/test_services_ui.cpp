/*
 * Checks the parts that touch widgets: filling lists, the company box, selection and caret,
 * opening documents, and the real message and input boxes. ServicesUi runs on a test database with
 * three companies and records prompts through a ScriptedResponder. WidgetPromptTest installs the
 * window handler instead, so real dialogs open. These block the caller, which is why the code that
 * inspects and closes a dialog is queued on a timer before the call that opens it.
 */
#include "core/db.h"
#include "core/language.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "core/ui/documents.h"
#include "core/ui/lists_ui.h"
#include "core/ui/widgetprompts.h"
#include "support/responder.h"
#include "support/testdb.h"
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

namespace {
// Turns the box into a plain list, so that one comparison covers entries, order and count.
QStringList items(const QComboBox& c)
{
    QStringList out;
    for (int i = 0; i < c.count(); ++i) out << c.itemText(i);
    return out;
}
}

// Records the URLs the desktop is asked to open, instead of starting a program.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // The desktop service calls this by its name through the meta-object system, so it has to stay
    // a slot in a Q_OBJECT class, and the .moc include at the end has to stay as well.
    void open(const QUrl& u) { urls << u; }
};

class ServicesUi : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Returning from the base SetUp does not end this one, so the inserts must be held back
        // when there is no usable database.
        if (IsSkipped() || HasFatalFailure()) return;
        for (const char* c : {"PJ", "KL", "JB"})
            Exec(QStringLiteral("INSERT INTO CompMast (CompCode, CompDesc) VALUES (?, 'x')"), {QString::fromLatin1(c)});
    }
};

TEST_F(ServicesUi, FillListsReplaceTheirEntries)
{
    QComboBox combo;
    // An entry from before, which must be gone after the fill.
    combo.addItem(QStringLiteral("old"));
    EXPECT_TRUE(FillList(&combo, QStringLiteral("CompMast"), QStringLiteral("CompCode"), true));
    EXPECT_EQ(items(combo), (QStringList{QString(), QStringLiteral("JB"), QStringLiteral("KL"), QStringLiteral("PJ")}));
    CurrentUserLevel = 2;
    CurrentCompCode = QStringLiteral("KL");
    UserCompanyList = QStringLiteral("\"PJ\"");
    EXPECT_TRUE(FillListForUser(&combo, QStringLiteral("CompMast"), QStringLiteral("CompCode"), false));
    EXPECT_EQ(items(combo), QStringList{QStringLiteral("PJ")});
    EXPECT_TRUE(FillListWithAll(&combo, QStringLiteral("CompMast"), QStringLiteral("CompCode")));
    EXPECT_EQ(items(combo).first(), QStringLiteral("ALL"));
    QListWidget list;
    EXPECT_TRUE(FillList(&list, QStringLiteral("CompMast"), QStringLiteral("CompCode"), false));
    EXPECT_EQ(list.count(), 3);
    // An empty table or an unreadable one: false, the list emptied (the blank entry kept).
    Exec(QStringLiteral("DELETE FROM CompMast"));
    // False reports that no rows were found, but the blank entry asked for is still there.
    EXPECT_FALSE(FillList(&combo, QStringLiteral("CompMast"), QStringLiteral("CompCode"), true));
    EXPECT_EQ(items(combo), QStringList{QString()});
    EXPECT_FALSE(FillList(&list, QStringLiteral("NoSuchTable"), QStringLiteral("x"), false));
    EXPECT_EQ(list.count(), 0);
    // A malformed name gives false here, whereas ListEntries throws SqlValueError.
    EXPECT_FALSE(FillList(&list, QStringLiteral("CompMast x"), QStringLiteral("CompCode"), false));
    // No SMS database: false, nothing thrown.
    EXPECT_FALSE(FillSmsList(&combo, true));
}

TEST_F(ServicesUi, CheckCompanyAccess)
{
    ScriptedResponder r;
    ActionTitle = QStringLiteral("New Loan");
    QComboBox box;
    // An editable box can hold a code that is not among its entries.
    box.setEditable(true);
    CurrentUserLevel = 3;
    CurrentCompCode = QStringLiteral("KL");
    UserCompanyList = QStringLiteral("\"PJ\"");
    struct Case { const char* text; bool enabled; int level; bool ok; };
    // Only the last row is refused. A blank text, a disabled box and level 4 pass, and so does the
    // login company KL although the list names only PJ; UserSeesCompany would refuse it in that
    // case.
    const Case cases[] = {{"KL", true, 3, true}, {"pj", true, 3, true}, {"", true, 3, true},
                          {"JB", false, 3, true}, {"JB", true, 4, true}, {"JB", true, 3, false}};
    for (const auto& c : cases) {
        box.setEditText(QString::fromLatin1(c.text));
        box.setEnabled(c.enabled);
        CurrentUserLevel = c.level;
        EXPECT_EQ(CheckCompanyAccess(&box), c.ok) << c.text;
        EXPECT_EQ(box.currentText(), QString::fromLatin1(c.text)); // the box is not changed
    }
    // Six cases but one prompt: access that is granted stays silent.
    ASSERT_EQ(r.prompts().size(), 1);
    EXPECT_EQ(r.lastText(), QStringLiteral("You Cannot Access Company JB"));
    EXPECT_EQ(r.lastTitle(), QStringLiteral("New Loan"));
    EXPECT_EQ(r.prompts().last().style, int(MsgCritical));
    SetLanguage(true);
    // The box still holds JB and the level is 3 from the last row, so the same refusal comes
    // again, now in the other language.
    EXPECT_FALSE(CheckCompanyAccess(&box));
    EXPECT_EQ(r.lastText(), QStringLiteral("您不能进入 JB"));
}

TEST_F(ServicesUi, SelectionAndCaret)
{
    QLineEdit e;
    e.setText(QStringLiteral("12,500.00"));
    e.setCursorPosition(2);
    SelectAllText(&e);
    EXPECT_EQ(e.selectedText(), QStringLiteral("12,500.00"));
    MoveCaretToEnd(&e);
    // "12,500.00" has nine characters, so position 9 is behind the last one. Moving the caret also
    // drops the selection made before.
    EXPECT_EQ(e.cursorPosition(), 9);
    EXPECT_FALSE(e.hasSelectedText());
    QPlainTextEdit t;
    t.setPlainText(QStringLiteral("Dear [CustName],\nline two"));
    MoveCaretToEnd(&t);
    // With two lines of text this means the end of the whole text, not of the first line.
    EXPECT_TRUE(t.textCursor().atEnd());
    SelectAllText(nullptr); // no box: nothing
}

TEST_F(ServicesUi, OpenDocumentOpensOnlyDocumentsAndNamesTheFailure)
{
    UrlCatcher catcher;
    // From here on, file URLs opened through the desktop service go to the catcher, so no outside
    // program starts.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    ScriptedResponder r;
    QTemporaryDir dir;
    // EXPECT is used because ASSERT works only in functions that return nothing, and this one
    // returns the path.
    auto make = [&](const QString& name) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return f.fileName();
    };
    // The space and the upper-case extension check that neither keeps a document from opening.
    const QString pdf = make(QStringLiteral("Salary Slip.PDF"));
    const QString exe = make(QStringLiteral("run.sh"));
    EXPECT_TRUE(OpenDocument(pdf));
    EXPECT_TRUE(OpenDocument(dir.path())); // a folder
    ASSERT_EQ(catcher.urls.size(), 2);
    EXPECT_EQ(catcher.urls[0], QUrl::fromLocalFile(pdf));
    EXPECT_TRUE(r.prompts().isEmpty());
    struct Case { QString path; const char* reason; };
    // The reason depends on how much of the path exists: a missing file in a present folder, a
    // missing folder, or a present file whose type is refused. An empty path counts as a missing
    // file.
    const Case cases[] = {{dir.filePath(QStringLiteral("gone.jpg")), "File not found"},
                          {dir.filePath(QStringLiteral("nofolder/gone.jpg")), "Path not found"},
                          {exe, "No association for file extension"},
                          {QString(), "File not found"}};
    for (const auto& c : cases) {
        EXPECT_FALSE(OpenDocument(c.path));
        EXPECT_EQ(r.lastText(), QString::fromLatin1(c.reason)) << c.path.toStdString();
        EXPECT_EQ(r.lastTitle(), QStringLiteral("Open Documents"));
    }
    // Still the two from above, so no refused path reached the desktop.
    EXPECT_EQ(catcher.urls.size(), 2);
    // The handler is set for the whole process, but the catcher lives only as long as this test.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

// The window-system handler: icon, buttons, default button and title as asked.
class WidgetPromptTest : public ::testing::Test {
protected:
    // SetPromptHandler returns the handler it replaces. Passing an empty one is a way to get hold
    // of the old handler before InstallWidgetPrompts sets its own; TearDown puts the old one back.
    void SetUp() override { previous_ = SetPromptHandler({}); InstallWidgetPrompts(); }
    void TearDown() override { SetPromptHandler(previous_); }
    PromptHandler previous_;
};

TEST_F(WidgetPromptTest, MessageBoxShowsWhatWasAsked)
{
    struct Seen { QMessageBox::Icon icon; QString title, text; QStringList buttons; QString def; };
    Seen seen;
    // Must be called before MsgBox, which blocks until the dialog closes. The timer fires inside
    // the dialog's own event loop, notes what is shown and presses a button. NoButton stands for
    // the default button. The button is captured by value, because the parameter is gone when the
    // timer fires.
    auto inspectAndPress = [&seen](QMessageBox::StandardButton press) {
        QTimer::singleShot(0, [&seen, press] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            seen.icon = box->icon();
            seen.title = box->windowTitle();
            seen.text = box->text();
            seen.buttons.clear();
            // The ampersand marks the shortcut key and is removed so that the captions compare as
            // plain words.
            for (auto* b : box->buttons()) seen.buttons << box->button(box->standardButton(b))->text().remove('&');
            seen.def = box->defaultButton() ? box->defaultButton()->text().remove('&') : QString();
            if (press == QMessageBox::NoButton) box->defaultButton()->click();
            else box->button(press)->click();
        });
    };
    inspectAndPress(QMessageBox::No);
    EXPECT_EQ(MsgBox(QStringLiteral("Delete this payment ?"), MsgYesNo | MsgQuestion | MsgDefaultButton2,
                     QStringLiteral("Delete Payment")),
              int(MsgResNo));
    EXPECT_EQ(seen.icon, QMessageBox::Question);
    EXPECT_EQ(seen.title, QStringLiteral("Delete Payment"));
    EXPECT_EQ(seen.text, QStringLiteral("Delete this payment ?"));
    EXPECT_EQ(seen.buttons.size(), 2);
    // MsgDefaultButton2 picks the second button, which is No in a Yes and No box.
    EXPECT_EQ(seen.def, QStringLiteral("No"));

    inspectAndPress(QMessageBox::NoButton); // Enter: the default button
    // The third of Yes, No and Cancel is the default, so pressing it returns Cancel.
    EXPECT_EQ(MsgBox(QStringLiteral("x"), MsgYesNoCancel | MsgExclamation | MsgDefaultButton3), int(MsgResCancel));
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    EXPECT_EQ(seen.buttons.size(), 3);

    inspectAndPress(QMessageBox::NoButton);
    EXPECT_EQ(MsgBox(QStringLiteral("saved"), MsgInformation, QStringLiteral("T")), int(MsgResOk));
    EXPECT_EQ(seen.icon, QMessageBox::Information);
    EXPECT_EQ(seen.buttons.size(), 1);

    inspectAndPress(QMessageBox::Retry);
    EXPECT_EQ(MsgBox(QStringLiteral("x"), MsgRetryCancel | MsgCritical), int(MsgResRetry));
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
}

TEST_F(WidgetPromptTest, EscapeAndInputBox)
{
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // QMessageBox needs an escape button for the Esc key to close it; here that button gives
        // the Cancel result.
        ASSERT_NE(box->escapeButton(), nullptr);
        box->escapeButton()->click();
    });
    EXPECT_EQ(MsgBox(QStringLiteral("Continue ?"), MsgOkCancel), int(MsgResCancel));

    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        // The third argument of InputBox is offered as the starting text. The edited text is what
        // comes back.
        EXPECT_EQ(dlg->textValue(), QStringLiteral("R0001"));
        EXPECT_EQ(dlg->textEchoMode(), QLineEdit::Normal);
        dlg->setTextValue(QStringLiteral("R0002"));
        dlg->accept();
    });
    bool ok = false;
    EXPECT_EQ(InputBox(QStringLiteral("Receipt No"), QStringLiteral("Receipt"), QStringLiteral("R0001"), &ok),
              QStringLiteral("R0002"));
    EXPECT_TRUE(ok);

    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->textEchoMode(), QLineEdit::Password);
        dlg->setTextValue(QStringLiteral("pw"));
        dlg->reject();
    });
    // The last argument hides the typing. After a cancel the typed "pw" is dropped and an empty
    // string returned.
    EXPECT_EQ(InputBox(QStringLiteral("Password"), QString(), QString(), &ok, true), QString());
    // ok was left true by the call before, so false shows that a cancel writes it.
    EXPECT_FALSE(ok);
}

#include "test_services_ui.moc"
