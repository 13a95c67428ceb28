// Keyboard use and captions of every window the program opens: no two controls of one
// window share an Alt+letter, and in Chinese every caption has a Chinese text and keeps
// its Alt+letter.
#include "app/wiring.h"
#include "core/language.h"
#include "core/globals.h"
#include "core/settings.h"
#include "core/ui/CalendarFrm.h"
#include "core/ui/menuactions.h"
#include "core/ui/modal.h"
#include "lookup/codetables.h"
#include "lookup/ui/PopupFrm.h"
#include "lookup/ui/SetupModifyFrm.h"
#include "reports/engine/ui/reportpreview.h"
#include "shell/menus.h"
#include "shell/ui/MainFrm.h"
#include "shell/ui/ShellScreens.h"
#include "support/responder.h"
#include "support/testdb.h"
#include "users/ui/AccessPasswordFrm.h"
#include "users/ui/frmUserSignIn.h"
#include "applications/ui/LoanAppFrm.h"
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <functional>

namespace {

// "&Save" gives "Alt+S" and so does "储存(&S)", which lets the tests compare letters across the two
// languages. A text without an ampersand, or with just the doubled "&&" that draws one, gives an
// empty string.
QString mnemonicOf(const QString& text) { return QKeySequence::mnemonic(text).toString(); }

// What answers Alt+letter in the window as it stands: buttons and check boxes, labels
// with a buddy, group boxes and tabs, each with its mnemonic.
QMultiMap<QString, QString> mnemonicOwners(QWidget* win)
{
    // A multimap, because one key may have several owners: a plain map would keep the last one and
    // hide the clash that sharedMnemonics looks for.
    QMultiMap<QString, QString> owners;
    auto add = [&](const QString& text, const QString& who) {
        const QString m = mnemonicOf(text);
        if (!m.isEmpty()) owners.insert(m, who + QStringLiteral(" \"") + text + QLatin1Char('"'));
    };
    // isVisibleTo asks whether the control would show if the window did, so this works on a window
    // that has not been shown. Controls on a tab page other than the current one count as hidden,
    // which is why the callers turn the pages.
    for (QAbstractButton* b : win->findChildren<QAbstractButton*>())
        if (b->isVisibleTo(win)) add(b->text(), b->objectName());
    // A label passes its Alt+letter on to its buddy. Without a buddy the letter leads nowhere and
    // cannot clash, so such a label is left out.
    for (QLabel* l : win->findChildren<QLabel*>())
        if (l->buddy() && l->isVisibleTo(win)) add(l->text(), l->objectName());
    for (QGroupBox* g : win->findChildren<QGroupBox*>())
        if (g->isVisibleTo(win)) add(g->title(), g->objectName());
    // A tab bar draws its tabs itself, so they are not child widgets and have to be read by index.
    // The bar usually has no telling name of its own; the report names its parent, which is the
    // tab widget.
    for (QTabBar* t : win->findChildren<QTabBar*>())
        if (t->isVisibleTo(win))
            for (int i = 0; i < t->count(); ++i)
                if (t->isTabVisible(i)) add(t->tabText(i), t->parentWidget()->objectName() + QStringLiteral(" tab"));
    return owners;
}

// Runs check with every page of every tab widget shown in turn.
QStringList onEveryPage(QWidget* win, const std::function<QStringList()>& check)
{
    // This first run covers a window without tabs and the state in which a window with tabs opens.
    QStringList problems = check();
    for (QTabWidget* tw : win->findChildren<QTabWidget*>()) {
        // The page is put back before the next tab widget is turned, so one tab widget moves at a
        // time and combinations are not tried. Two tab widgets of 3 and 2 pages give 1 + 3 + 2 = 6
        // runs of the check.
        const int keep = tw->currentIndex();
        for (int i = 0; i < tw->count(); ++i) {
            tw->setCurrentIndex(i);
            problems << check();
        }
        tw->setCurrentIndex(keep);
    }
    // A clash between controls outside the tabs turns up again on each page; it is reported once.
    problems.removeDuplicates();
    return problems;
}

// Gives one line per shared key, and an empty list when no two controls on a page share one.
// Controls on different pages of a tab widget may use the same letter, since they are never
// visible together.
QStringList sharedMnemonics(QWidget* win)
{
    return onEveryPage(win, [win] {
        QStringList problems;
        const QMultiMap<QString, QString> owners = mnemonicOwners(win);
        // uniqueKeys gives a key with three owners once, so the clash makes one line that names
        // all three.
        for (const QString& key : owners.uniqueKeys()) {
            const QStringList who = owners.values(key);
            if (who.size() > 1) problems << key + QStringLiteral(": ") + QStringList(who).join(QStringLiteral(", "));
        }
        return problems;
    });
}

// The Alt+letter of every button and tab, by control.
QMap<QString, QString> lettersByControl(QWidget* win)
{
    // No visibility test here, so hidden controls and all pages are read in one pass and no page
    // has to be turned.
    QMap<QString, QString> letters;
    // The object name is the key because it stays the same when the language changes, unlike the
    // caption. Unnamed buttons would all fall on the same empty key, so they are left out.
    for (QAbstractButton* b : win->findChildren<QAbstractButton*>())
        if (!b->objectName().isEmpty()) letters.insert(b->objectName(), mnemonicOf(b->text()));
    // Tabs have no object names, so the tab widget's name and the index stand in, as in "Tabs tab
    // 0". The order of the tabs must therefore be the same in both languages.
    for (QTabWidget* t : win->findChildren<QTabWidget*>())
        for (int i = 0; i < t->count(); ++i)
            letters.insert(t->objectName() + QStringLiteral(" tab %1").arg(i), mnemonicOf(t->tabText(i)));
    return letters;
}

// Controls whose Chinese caption lost the Alt+letter of the English one.
QStringList lostLetters(const QMap<QString, QString>& english, const QMap<QString, QString>& chinese)
{
    QStringList lost;
    // Goes by the English letters: a control without one in English may gain one in Chinese
    // unnoticed. A control that is missing from the Chinese map reads as an empty letter and is
    // reported as lost.
    for (auto it = english.cbegin(); it != english.cend(); ++it)
        if (!it.value().isEmpty() && chinese.value(it.key()) != it.value())
            lost << it.key() + QStringLiteral(" ") + it.value() + QStringLiteral(" became \"") + chinese.value(it.key()) + QLatin1Char('"');
    return lost;
}

// A caption in English letters only, codes such as "IC", "SMS" or "AML/CFT" aside.
bool untranslated(QString text)
{
    static const QRegularExpression cjk(QStringLiteral("[\\x{3400}-\\x{9fff}]"));
    // The word boundaries make a code count just as a whole word: "IC" is taken out of "New IC",
    // while the same letters inside a longer word stay.
    static const QRegularExpression code(QStringLiteral("\\b(IC|SMS|AML/CFT|MOHA|STR|ATM|PA|ID|CDD|NRIC|hh:mm)\\b"));
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    text.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
    text.remove(QLatin1Char('&'));
    // One Chinese character is enough to pass the whole caption, so "AML/CFT 说明设定" is accepted
    // whatever Latin letters stand beside it.
    if (text.contains(cjk)) return false;
    // What is left after the codes decides: "PA No." still has "No." and is reported, while "SMS"
    // leaves nothing and "12" never had a letter.
    text.remove(code);
    return text.contains(latin);
}

// Captions without a Chinese text; dataLabels hold values, not captions.
QStringList englishCaptions(QWidget* win, const QStringList& dataLabels = {})
{
    // The lambda holds references to win, dataLabels and its own locals. That is sound because
    // onEveryPage runs it before it returns and does not keep it.
    return onEveryPage(win, [&] {
    QStringList found;
    auto check = [&](const QString& text, const QString& who) {
        // dataLabels is matched against the caption here and against the object name of labels
        // below, so one list can hold both kinds of entry. A button, tab or heading can be excused
        // by its text alone.
        if (untranslated(text) && !dataLabels.contains(text)) found << who + QStringLiteral(" \"") + text + QLatin1Char('"');
    };
    // Names that begin with "qt_" belong to widgets that Qt builds inside its own controls; their
    // texts are not the program's captions.
    for (QLabel* l : win->findChildren<QLabel*>())
        if (l->isVisibleTo(win) && !dataLabels.contains(l->objectName()) && !l->objectName().startsWith(QLatin1String("qt_")))
            check(l->text(), l->objectName());
    for (QAbstractButton* b : win->findChildren<QAbstractButton*>())
        if (b->isVisibleTo(win) && !b->objectName().startsWith(QLatin1String("qt_"))) check(b->text(), b->objectName());
    // Group boxes and tabs are read without a visibility test, so a title needs its Chinese text
    // even while it is hidden.
    for (QGroupBox* g : win->findChildren<QGroupBox*>()) check(g->title(), g->objectName());
    for (QTabWidget* t : win->findChildren<QTabWidget*>())
        for (int i = 0; i < t->count(); ++i) check(t->tabText(i), t->objectName() + QStringLiteral(" tab"));
    for (QTableView* v : win->findChildren<QTableView*>()) {
        // A view without a model has no headings to read, and headings that are switched off are
        // not seen by the clerk.
        if (!v->model() || v->horizontalHeader()->isHidden()) continue;
        for (int c = 0; c < v->model()->columnCount(); ++c)
            if (!v->isColumnHidden(c))
                check(v->model()->headerData(c, Qt::Horizontal).toString(), v->objectName() + QStringLiteral(" heading"));
    }
    // A tree widget keeps its headings in its header item rather than in a separate model, so they
    // need a loop of their own.
    for (QTreeWidget* t : win->findChildren<QTreeWidget*>())
        for (int c = 0; c < t->columnCount(); ++c)
            if (!t->isColumnHidden(c)) check(t->headerItem()->text(c), t->objectName() + QStringLiteral(" heading"));
    return found;
    });
}

// Puts each problem on its own indented line. The separator stands between entries only, so the
// messages below write "\n  " before the first one themselves.
QString joined(const QStringList& l) { return l.join(QStringLiteral("\n  ")); }

// Gives each test a database with one company and one administrator, and sets the sign-in globals
// by hand, so that menu actions can open their windows without the sign-in screen.
class KeyboardTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or a fatal failure in the base class only leaves that function; without this test
        // the inserts below would run with no database prepared.
        if (IsSkipped() || HasFatalFailure()) return;
        RegisterAllMenuActions();
        Exec(QStringLiteral("INSERT INTO CompMast (CompCode, CompDesc, AMLA) VALUES ('HQ', 'Head Office', '1')"));
        Exec(QStringLiteral("INSERT INTO UserMast (UserID, UserName, CompCode, UserLevel) VALUES ('ADM1', 'Admin One', 'HQ', 'Admin')"));
        CurrentUserID = QStringLiteral("ADM1");
        CurrentUserName = QStringLiteral("Admin One");
        // The same level that the built-in administrator gets on signing in, as test_mainfrm.cpp
        // checks.
        CurrentUserLevel = 5;
        CurrentCompCode = QStringLiteral("HQ");
        CurrentCompDesc = QStringLiteral("Head Office");
        UserAllowCreditLimit = true;
    }
    void TearDown() override
    {
        // The language is a process-wide value and the loops below end in Chinese, so it must go
        // back to English or the next test would start in Chinese.
        SetLanguage(false);
        DbTest::TearDown();
    }
    // Saves a picture of the window when KESTREL_SCREENSHOT_DIR names a folder.
    static void shoot(QWidget& w, const QString& name)
    {
        const QString dir = qEnvironmentVariable("KESTREL_SCREENSHOT_DIR");
        if (dir.isEmpty()) return;
        const QString tag = ChineseLanguage ? QStringLiteral("zh") : QStringLiteral("en");
        auto* tabs = w.findChild<QTabWidget*>();
        if (!tabs) {
            w.grab().save(QDir(dir).filePath(QStringLiteral("kb_%1_%2.png").arg(name, tag)));
            return;
        }
        // One picture per page, for example kb_EditCustMnu_zh_tab0.png. This turns pages and ends
        // on the first one, so callers run it after their checks.
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            w.grab().save(QDir(dir).filePath(QStringLiteral("kb_%1_%2_tab%3.png").arg(name, tag).arg(i)));
        }
        tabs->setCurrentIndex(0);
    }
    // The window's problems in the current language.
    static QStringList problemsOf(QWidget& w, const QStringList& dataLabels = {})
    {
        QStringList p;
        for (const QString& s : sharedMnemonics(&w)) p << QStringLiteral("shared mnemonic ") + s;
        // Captions are examined in Chinese only; in English an English caption is what belongs
        // there. Shared letters are looked for in both languages.
        if (ChineseLanguage)
            for (const QString& s : englishCaptions(&w, dataLabels)) p << QStringLiteral("no Chinese caption ") + s;
        return p;
    }
};

// Labels that show values rather than captions, and the texts that Chinese screens show
// in English by design ("Result Limit" of the lookup window, the Power of Attorney list).
const QStringList kDataLabels = {
    QStringLiteral("GridCaption"),  QStringLiteral("Label8"),       QStringLiteral("Result Limit"),
    QStringLiteral("Power of Attorney Setup"), QStringLiteral("Kestrel"),
    // The report window's option boxes and return figures keep the report set-up's English captions.
    QStringLiteral("Hide Settled Loan"), QStringLiteral("Capital && Interest"), QStringLiteral("With Reason only"),
    QStringLiteral("Settlement"), QStringLiteral("60 Columns"), QStringLiteral("Without Interest"),
    QStringLiteral("Page Break by Month"), QStringLiteral("Last Balance"), QStringLiteral("With Loan ID"),
    QStringLiteral("Include Interest"), QStringLiteral("IDFromLbl"), QStringLiteral("IDToLbl"),
    // The cash book keeps these two labels English.
    QStringLiteral("Transaction No"), QStringLiteral("Category"),
    // The payment screen keeps these captions English, and "OR No" over its receipt numbers.
    QStringLiteral("Payment Code"), QStringLiteral("Outstanding Charges"), QStringLiteral("Source of Funds"),
    QStringLiteral("Further Describe"), QStringLiteral("&Printing"), QStringLiteral("Submit STR"), QStringLiteral("Su&bmit STR"), QStringLiteral("OR No"),
};
// Menu entries whose Chinese caption is the English name by design (the returns' own names).
const QStringList kEnglishMenuNames = {QStringLiteral("Lampiran B"), QStringLiteral("Lampiran B1"), QStringLiteral("New Lampiran"),
                                       QStringLiteral("Lejar Akaun")};

// Windows that have English captions only, in both languages.
const QStringList kEnglishOnlyWindows = {QStringLiteral("EInvFrm"), QStringLiteral("SelfBillFrm"),
                                          QStringLiteral("BatchLinkfrm"), QStringLiteral("LoanCalcfrm"),
                                          QStringLiteral("SIProcessfrm"), QStringLiteral("ISSetupfrm"),
                                          QStringLiteral("AccessDB"), QStringLiteral("RecalcReceiptNo"),
                                          QStringLiteral("ReceiptNoFrm"), QStringLiteral("PaymentReaderfrm"),
                                          QStringLiteral("SMSTemplatefrm"), QStringLiteral("frmUserSignIn"),
                                          QStringLiteral("AMLADescFrm"), QStringLiteral("LinkAccSetupfrm"),
                                          QStringLiteral("LampiranB1"), QStringLiteral("NPLLoanFrm"),
                                          QStringLiteral("NPLExportfrm"), QStringLiteral("FrmSellGold"),
                                          QStringLiteral("Supplierfrm"), QStringLiteral("SuppTransfrm"),
                                          QStringLiteral("Drawdown"), QStringLiteral("SetupFrm")};

// Menu items that open no window of their own.
const QStringList kNoWindow = {QStringLiteral("ExitMnu"), QStringLiteral("Exit2Mnu"), QStringLiteral("UserLogoutMnu"),
                               QStringLiteral("DailyBatchMnu"), QStringLiteral("AccLinkMnu"),
                               QStringLiteral("UpdateEInvSettingMnu")};

// The push buttons the clerk can press in the window as it stands (shown, enabled, with a
// caption of letters or digits; "..." and picture buttons aside): each has an Alt+letter, and
// no two share one.
QStringList buttonLetterProblems(QWidget* win)
{
    // \p{L} takes letters of any script, so a Chinese caption counts as well as an English one,
    // while "..." and an empty caption do not.
    static const QRegularExpression caption(QStringLiteral("[\\p{L}\\p{N}]"));
    const auto check = [win] {
        QStringList problems;
        QMultiMap<QString, QString> owners;
        for (QPushButton* b : win->findChildren<QPushButton*>()) {
            // findChildren also reaches into dialogs that are children of this one. Their buttons
            // answer in their own window, so a button whose window is another one is passed over.
            if (b->window() != win || !b->isVisibleTo(win) || !b->isEnabled() || !b->text().contains(caption)) continue;
            const QString letter = mnemonicOf(b->text());
            // Stricter than sharedMnemonics, which lets a control without a letter pass. Here a
            // missing letter is a problem in itself, but only for push buttons.
            if (letter.isEmpty()) problems << QStringLiteral("no Alt letter: ") + b->objectName() + QStringLiteral(" \"") + b->text() + QLatin1Char('"');
            else owners.insert(letter, b->objectName() + QStringLiteral(" \"") + b->text() + QLatin1Char('"'));
        }
        for (const QString& key : owners.uniqueKeys())
            if (owners.count(key) > 1) problems << QStringLiteral("shared ") + key + QStringLiteral(": ") + QStringList(owners.values(key)).join(QStringLiteral(", "));
        return problems;
    };
    // Each page the clerk can open in turn; a hidden page is reached by no key.
    QStringList problems = check();
    // Written out instead of using onEveryPage, because that helper also turns to pages whose tab
    // is hidden.
    for (QTabWidget* tw : win->findChildren<QTabWidget*>()) {
        const int keep = tw->currentIndex();
        for (int i = 0; i < tw->count(); ++i)
            if (tw->isTabVisible(i)) {
                tw->setCurrentIndex(i);
                problems << check();
            }
        tw->setCurrentIndex(keep);
    }
    problems.removeDuplicates();
    return problems;
}

} // namespace

// Every screen the program registers, opened as its menu item or caller opens it, and the
// windows it opens on its way.
TEST_F(KeyboardTest, EveryRegisteredWindowsButtonsHaveDistinctAltLetters)
{
    // Questions that a window asks while it opens are answered with No, so nothing waits for a
    // person.
    ScriptedResponder r;
    r.answer(MsgResNo);
    QStringList names;
    // A name can be registered with an empty action, as test_mainfrm.cpp does when it passes
    // nullptr; such a name cannot be called and is dropped here.
    for (const QString& n : RegisteredMenuActions())
        if (FindMenuAction(n) && !kNoWindow.contains(n)) names << n;
    // The loops below would pass over an empty list without a single check, so the list must have
    // a fair length first.
    ASSERT_GE(names.size(), 60);
    for (bool chinese : {false, true}) {
        SetLanguage(chinese);
        for (const QString& name : names) {
            QStringList opened;
            // The interceptor takes the place of running the dialog: it examines the window and
            // gives 0, the value of QDialog::Rejected, as its result. One action may open several
            // windows in turn, so it can run more than once for a name.
            auto previous = SetModalInterceptor([&](QDialog& d) -> std::optional<int> {
                opened << QString::fromLatin1(d.metaObject()->className());
                const QStringList p = buttonLetterProblems(&d);
                EXPECT_TRUE(p.isEmpty()) << name.toStdString() << " (" << d.metaObject()->className() << ", "
                                         << (chinese ? "Chinese" : "English") << "):\n  " << joined(p).toStdString();
                return 0;
            });
            // The action is called directly and not through the main window's runMenuItem, which
            // would set these globals, so the test sets them first. Names that are not in the menu
            // table give a null def and set nothing.
            if (const MenuItemDef* def = FindMenuItem(name); def && !def->setupCaption.isEmpty()) {
                ActionTitle = def->actionTitle;
                CodeTableCaption = SetupCaption(*def);
            }
            if (const MenuItemDef* def = FindMenuItem(name); def && !def->reportFile.isEmpty()) {
                ActionTitle = def->actionTitle;
                ReportFileName = ReportFileFor(*def, chinese);
            }
            FindMenuAction(name)();
            // The interceptor refers to opened and name, which end with this turn of the loop, so
            // it has to be taken out before then.
            SetModalInterceptor(previous);
            // An action that returns without opening anything would otherwise count as a window
            // without problems.
            EXPECT_FALSE(opened.isEmpty()) << name.toStdString() << " opened no window";
        }
    }
}

// Esc closes a data-entry window with typing in it, asking nothing.
TEST_F(KeyboardTest, EscapeClosesADataEntryWindowWithTypingInItWithoutAQuestion)
{
    const char* items[] = {"NewCustMnu", "EditCustMnu", "NewLoanMnu", "EditLoanMnu", "NewPaymentMnu", "LoanAppFrm",
                           "Drawdown", "UserMnu", "CashBookMnu", "SuppMnu", "PersonalExpMnu"};
    for (bool chinese : {false, true}) {
        SetLanguage(chinese);
        for (const char* item : items) {
            ScriptedResponder r;
            r.answer(MsgResNo);
            bool checked = false;
            auto previous = SetModalInterceptor([&](QDialog& d) -> std::optional<int> {
                // Only the first window of an item is typed in; one that opens after it is closed
                // at once with 0.
                if (checked) return 0;
                checked = true;
                // Here the dialog is really shown, unlike in the other tests, because focus and
                // the Esc key need an active window.
                d.show();
                d.activateWindow();
                EXPECT_TRUE(QTest::qWaitFor([&d] { return QApplication::activeWindow() == &d; })) << item;
                // Takes the first box that accepts typing. The edit inside a combo box, read-only
                // boxes and password boxes are passed over.
                QLineEdit* box = nullptr;
                for (QLineEdit* e : d.findChildren<QLineEdit*>())
                    if (!box && e->isVisibleTo(&d) && e->isEnabled() && !e->isReadOnly() && e->echoMode() == QLineEdit::Normal &&
                        !qobject_cast<QComboBox*>(e->parentWidget()))
                        box = e;
                if (!box) {
                    ADD_FAILURE() << item << ": no box to type in";
                    return 0;
                }
                box->setFocus();
                QTest::keyClicks(box, QStringLiteral("7"));
                // Proves that the typing arrived; otherwise Esc would be tried on an untouched
                // window and the test would show nothing.
                EXPECT_TRUE(box->text().contains(QLatin1Char('7'))) << item;
                // Drops the messages noted while the window opened, so that the comparison below
                // sees just what Esc brings up.
                r.clear();
                // Sent to the widget that has the focus, as a real key press would be, and not
                // straight to the dialog.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                EXPECT_EQ(r.texts(), QStringList()) << item << " " << box->objectName().toStdString();
                EXPECT_FALSE(d.isVisible()) << item;
                return 0;
            });
            // These globals outlive a window, so a value left by an earlier item would still be
            // there when the next one opens.
            HandOverDrawdownLoanID.clear();
            HandOverDrawdownID.clear();
            FindMenuAction(QString::fromLatin1(item))();
            SetModalInterceptor(previous);
            EXPECT_TRUE(checked) << item << " opened no window";
        }
    }
}

// Goes by the menu table, not by the registered names. The English round must come first: it
// stores each window's letters, and the Chinese round compares with them.
TEST_F(KeyboardTest, EveryMenuWindowHasDistinctMnemonicsAndChineseCaptions)
{
    ScriptedResponder r;
    r.answer(MsgResNo);
    QStringList items;
    for (const MenuItemDef& d : MainMenuItems())
        if (d.kind == MenuItemDef::Item && HasMenuAction(d.name) && !kNoWindow.contains(d.name)) items << d.name;
    ASSERT_GE(items.size(), 20);
    // Keyed by menu item and window class together, since one item may open several windows and
    // one window may serve several items.
    QHash<QString, QMap<QString, QString>> englishLetters;
    for (bool chinese : {false, true}) {
        SetLanguage(chinese);
        for (const QString& item : items) {
            QStringList opened;
            auto previous = SetModalInterceptor([&](QDialog& d) -> std::optional<int> {
                opened << d.metaObject()->className();
                // Such a window is spared the search for Chinese captions only; shared letters and
                // lost letters are still looked for.
                const bool englishOnly = kEnglishOnlyWindows.contains(QString::fromLatin1(d.metaObject()->className()));
                QStringList p = englishOnly ? sharedMnemonics(&d) : problemsOf(d, kDataLabels);
                const QString key = item + QLatin1Char('/') + QString::fromLatin1(d.metaObject()->className());
                if (!chinese) englishLetters.insert(key, lettersByControl(&d));
                else
                    for (const QString& l : lostLetters(englishLetters.value(key), lettersByControl(&d)))
                        p << QStringLiteral("Chinese caption lost its letter: ") + l;
                EXPECT_TRUE(p.isEmpty()) << item.toStdString() << " (" << d.metaObject()->className() << ", "
                                         << (chinese ? "Chinese" : "English") << "):\n  " << joined(p).toStdString();
                shoot(d, item);
                return 0;
            });
            if (const MenuItemDef* def = FindMenuItem(item); def && !def->setupCaption.isEmpty()) {
                ActionTitle = def->actionTitle;
                CodeTableCaption = SetupCaption(*def);
            }
            // The report window is set up for the item's report file, as the main window does.
            if (const MenuItemDef* def = FindMenuItem(item); def && !def->reportFile.isEmpty()) {
                ActionTitle = def->actionTitle;
                ReportFileName = ReportFileFor(*def, chinese);
            }
            FindMenuAction(item)();
            SetModalInterceptor(previous);
            EXPECT_FALSE(opened.isEmpty()) << item.toStdString() << " opened no window";
        }
    }
}

// The windows that other windows open.
TEST_F(KeyboardTest, InnerWindowsHaveDistinctMnemonicsAndChineseCaptions)
{
    ScriptedResponder r;
    r.answer(MsgResNo);
    QHash<QString, QMap<QString, QString>> englishLetters;
    for (bool chinese : {false, true}) {
        SetLanguage(chinese);
        // The given name, not the class, is the key for the stored letters and for the list of
        // English-only windows, so each window or mode needs a name of its own. A skip list that
        // is passed in replaces kDataLabels entirely.
        auto expectClean = [&](QWidget& w, const char* name, const QStringList& skip = kDataLabels) {
            const bool englishOnly = kEnglishOnlyWindows.contains(QString::fromLatin1(name));
            QStringList p = (englishOnly ? sharedMnemonics(&w) : problemsOf(w, skip)) + buttonLetterProblems(&w);
            if (!chinese) englishLetters.insert(QString::fromLatin1(name), lettersByControl(&w));
            else
                for (const QString& l : lostLetters(englishLetters.value(QString::fromLatin1(name)), lettersByControl(&w)))
                    p << QStringLiteral("Chinese caption lost its letter: ") + l;
            EXPECT_TRUE(p.isEmpty()) << name << (chinese ? " (Chinese)" : " (English)") << ":\n  " << joined(p).toStdString();
            shoot(w, QString::fromLatin1(name));
        };
        // The windows from here on are built directly and never shown; the checks need only
        // isVisibleTo.
        for (const char* mode : {"CustPop", "UserPop", "CompPop", "LoanPop"}) {
            PopupFrm f(LookupRequest{QString::fromLatin1(mode)});
            expectClean(f, mode);
        }
        for (const CodeTableKind& k : CodeTableKinds()) {
            // ActionTitle and SetupEditMode are set before the window is built, because its
            // constructor gets only the kind and a string, not the mode.
            ActionTitle = k.kind;
            for (const char* mode : {"New", "Edit"}) {
                SetupEditMode = QString::fromLatin1(mode);
                SetupModifyFrm f(k, QString());
                // Starts as a copy of kDataLabels, since the list handed to expectClean is used
                // instead of the default one.
                QStringList skip = kDataLabels;
                // Follow Up and Power of Attorney keep their English labels in Chinese.
                if (k.kind == QLatin1String("Follow Up") || k.kind == QLatin1String("Power of Attorney"))
                    skip << QStringLiteral("SetupModifyLbl") << QStringLiteral("SetupModifyCodeLbl")
                         << QStringLiteral("SetupModifyDescLbl") << QStringLiteral("Label1");
                // Kind and mode go into the name, as in "SetupModifyFrm Follow Up New", so each
                // pair has its own English letters. The temporary byte array lives until the call
                // ends, and expectClean makes its own copies of the name.
                expectClean(f, (QStringLiteral("SetupModifyFrm %1 %2").arg(k.kind, SetupEditMode)).toLatin1().constData(), skip);
            }
        }
        {
            CalendarFrm f;
            expectClean(f, "CalendarFrm");
        }
        {
            AccessPasswordFrm f;
            expectClean(f, "AccessPasswordFrm");
        }
        {
            frmUserSignIn f;
            expectClean(f, "frmUserSignIn");
        }
        {
            LoanAppFrm f;
            expectClean(f, "LoanAppFrm");
        }
        {
            LaidReport report;
            // One empty page gives the preview something to hold without running a report.
            report.pages.resize(1);
            ReportPreviewWindow f(report);
            expectClean(f, "ReportPreviewWindow");
        }
    }
}

// Menus of the main window: each menu's shown entries have distinct Alt+letters in both
// languages, and the Chinese entries keep them.
TEST_F(KeyboardTest, MainMenusKeepDistinctMnemonicsInChinese)
{
    for (bool chinese : {false, true}) {
        SetLanguage(chinese);
        // Built anew for each language after SetLanguage; a window that already stands keeps its
        // captions until retranslateMenus is called.
        MainFrm m;
        for (const QString& n : SignedInTopMenus()) m.setMenuVisible(n, true);
        // Shows all entries together, which is the hardest case for the letters. The signed-out
        // menu stays hidden because it gives way to the others at sign-in and never shares the bar
        // with them.
        for (const MenuItemDef& d : MainMenuItems()) m.setMenuVisible(d.name, d.name != SignedOutTopMenu);
        auto checkMenu = [&](const QList<QAction*>& actions, const QString& where) {
            QMultiMap<QString, QString> owners;
            for (QAction* a : actions) {
                if (!a->isVisible() || a->isSeparator()) continue;
                const QString key = mnemonicOf(a->text());
                // The table's caption is the English one, so this compares across languages. Each
                // visible entry must carry the name of a table item, since the result of
                // FindMenuItem is used without a test.
                EXPECT_FALSE(key.isEmpty() && !mnemonicOf(FindMenuItem(a->objectName())->caption).isEmpty())
                    << where.toStdString() << ": " << a->text().toStdString() << " lost its Alt+letter";
                // Takes off a "(&B)" at the end of a caption, so that the bare name can be found
                // among the names that stay English.
                QString plain = a->text();
                plain.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
                if (chinese && !kEnglishMenuNames.contains(plain))
                    EXPECT_FALSE(untranslated(a->text())) << where.toStdString() << ": " << a->text().toStdString();
                if (!key.isEmpty()) owners.insert(key, a->text());
            }
            for (const QString& key : owners.uniqueKeys())
                EXPECT_EQ(owners.count(key), 1) << where.toStdString() << " " << key.toStdString() << ": "
                                                << QStringList(owners.values(key)).join(", ").toStdString();
        };
        // The bar and each menu are checked apart: the same letter may serve in two menus, because
        // it is looked up in the one that is open.
        checkMenu(m.menuBar()->actions(), QStringLiteral("menu bar"));
        for (QMenu* menu : m.findChildren<QMenu*>())
            if (menu->menuAction()->isVisible()) checkMenu(menu->actions(), menu->objectName());
    }
}

// Needs no database and no window, so it is a plain TEST. It pins down the rule that the caption
// checks above rest on: codes, numbers and empty texts pass, and an English word beside a code
// does not.
TEST(KeyboardCaptions, UntranslatedCaptionsAreFound)
{
    struct Case { const char* text; bool english; } cases[] = {
        {"&Save", true},       {"储存(&S)", false}, {"IC", false},         {"AML/CFT 说明设定", false},
        {"SMS", false},        {"Postcode / City", true}, {"AML/CFT Setting", true}, {"", false},
        {"12", false},         {"New IC", true},   {"&OK", true},          {"PA No.", true},
    };
    for (const auto& c : cases) EXPECT_EQ(untranslated(QString::fromUtf8(c.text)), c.english) << c.text;
}
