/*
 * Builds the lookup popup, the code-table list and editor, the company master and the company
 * profile without a user, and works them through their controls' object names. A test first
 * prepares rows, the sign-in and the shared globals such as ActionTitle, SetupEditMode and the
 * language, because the screens take their titles, rules and captions from these. It then clicks,
 * types or calls the screen's methods and compares the widgets and the stored rows.
 * ScriptedResponder records the message boxes and gives the answers, which must be set before the
 * action that asks. Where one screen opens another, a modal interceptor answers in place of the
 * nested dialog.
 */
#include "fixture.h"
#include "core/language.h"
#include "core/install.h"
#include "core/settings.h"
#include "core/ui/menuactions.h"
#include "core/ui/modal.h"
#include "core/ui/openers.h"
#include "core/globals.h"
#include "lookup/ui/CompCodeFrm.h"
#include "lookup/ui/CompProfileFrm.h"
#include "lookup/ui/PopupFrm.h"
#include "lookup/ui/SetupFrm.h"
#include "lookup/ui/SetupModifyFrm.h"
#include "lookup/ui/menus.h"
#include "support/responder.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QHeaderView>
#include <QTableWidget>
#include <QTest>

namespace {
// A control of a screen by its object name.
template <class T> T* C(QObject& screen, const char* name)
{
    // The lookup goes by class as well as name, so a control of another type under the same name
    // is also reported as missing. The report names the control before the null result goes back
    // to the caller.
    T* w = screen.findChild<T*>(QString::fromLatin1(name));
    if (!w) ADD_FAILURE() << "no control " << name;
    return w;
}
// Reads column 0 from top to bottom, so a comparison with this list checks the order of the rows
// as well as which rows are there. It reads the items themselves and also works while the grid is
// hidden or the popup was never shown.
QStringList gridKeys(PopupFrm& f)
{
    QStringList out;
    for (int r = 0; r < C<QTableWidget>(f, "PopUpDG")->rowCount(); ++r) out << C<QTableWidget>(f, "PopUpDG")->item(r, 0)->text();
    return out;
}
// Both ends are included: states(1, 3) gives S001, S002, S003. The padding to three digits makes
// text order equal to number order up to S999, which the page checks need when the popup sorts by
// key. A start above the end gives an empty list.
QStringList states(int from, int to)
{
    QStringList out;
    for (int i = from; i <= to; ++i) out << QStringLiteral("S%1").arg(i, 3, 10, QLatin1Char('0'));
    return out;
}
}

// Shares the state rows and the clean-up of the interceptor among the screen tests. The popup
// tests use states because their keys can be computed, so the expected page is just a range of
// numbers.
class ScreenTest : public LookupDbTest {
protected:
    // Numbering starts at 1 on every call, so a second call in one test would insert the same keys
    // again. With n = 3 it stores S001 to S003, named State 1 to State 3.
    void addStates(int n)
    {
        Transaction tx;
        for (int i = 1; i <= n; ++i)
            InsertRow(QStringLiteral("eState"), {"StateCode", "StateName"},
                      {states(i, i).first(), QStringLiteral("State %1").arg(i)});
        tx.commit();
    }
    void TearDown() override
    {
        // The interceptors set by the tests capture local variables by reference. One left in
        // place would use dead variables when a later test opens a dialog, so it goes here even if
        // a failed assertion ended the test early.
        SetModalInterceptor({});
        LookupDbTest::TearDown();
    }
};

TEST_F(ScreenTest, PopupPagesByTheButtons)
{
    // A hundred rows make five pages of 20, enough to go forward three times and back once without
    // reaching the last page.
    addStates(100);
    signIn(2, QStringLiteral("A"));
    ActionTitle = QStringLiteral("State");
    const LookupRequest req{QStringLiteral("eStatePop")};
    ScriptedResponder responder;
    PopupFrm f(req);
    EXPECT_EQ(gridKeys(f), states(1, 20));
    // The number is the end of the page, not its start: the first page of 20 reads 20. Three steps
    // forward give 20 + 3 * 20 = 80, which stands for rows 61 to 80.
    EXPECT_EQ(C<QLabel>(f, "Label8")->text(), QStringLiteral("Limit From 20"));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("State Popup - A Sdn"));
    for (int i = 0; i < 3; ++i) C<QPushButton>(f, "Command2")->click();
    EXPECT_EQ(C<QLabel>(f, "Label8")->text(), QStringLiteral("Limit From 80"));
    EXPECT_EQ(gridKeys(f), states(61, 80));
    // One step back takes the end from 80 to 60, so rows 41 to 60 are listed.
    C<QPushButton>(f, "Command3")->click();
    EXPECT_EQ(gridKeys(f), states(41, 60));
    // A new limit returns to the first page; with no company chosen it runs no query.
    C<QComboBox>(f, "iLimit")->setCurrentText(QStringLiteral("50"));
    // The paging state and the grid differ for a while here: the offset is already the end of a
    // first page of 50, but the old rows stay until SearchCmd runs the query.
    EXPECT_EQ(f.paging().offset, 50);
    EXPECT_EQ(gridKeys(f), states(41, 60));
    C<QPushButton>(f, "SearchCmd")->click();
    EXPECT_EQ(gridKeys(f), states(1, 50));
    C<QPushButton>(f, "Command3")->click(); // first page: nothing
    // On the first page the offset equals the limit. Another step back would make it 50 - 50 = 0,
    // a page before the first row, so it has to stay at 50.
    EXPECT_EQ(f.paging().offset, 50);
    EXPECT_TRUE(responder.prompts().isEmpty());
    // The paging controls of a paged mode are shown; the company combo is not.
    EXPECT_FALSE(C<QPushButton>(f, "Command2")->isHidden());
    EXPECT_TRUE(C<QComboBox>(f, "CompCode")->isHidden());
}

TEST_F(ScreenTest, PopupNoRecordsMessageAndPick)
{
    signIn(2, QStringLiteral("A"));
    ActionTitle = QStringLiteral("State");
    const LookupRequest req{QStringLiteral("eStatePop")};
    ScriptedResponder responder;
    {
        PopupFrm f(req);
        // Empty at load: no message, grid hidden, Save disabled.
        EXPECT_TRUE(responder.prompts().isEmpty());
        EXPECT_TRUE(C<QTableWidget>(f, "PopUpDG")->isHidden());
        EXPECT_FALSE(C<QPushButton>(f, "SaveCmd")->isEnabled());
        // A search asked for by the user does report an empty result, unlike the load. The message
        // takes its title from ActionTitle.
        C<QPushButton>(f, "SearchCmd")->click();
        ASSERT_EQ(responder.prompts().size(), 1);
        EXPECT_EQ(responder.lastText(), QStringLiteral("No record(s) found"));
        EXPECT_EQ(responder.lastTitle(), QStringLiteral("State"));
        // The rows are added while the popup is open, so the next search shows that it reads the
        // database again rather than filtering what was loaded.
        addStates(3);
        C<QPushButton>(f, "SearchCmd")->click();
        EXPECT_EQ(gridKeys(f), states(1, 3));
        C<QLineEdit>(f, "SearchString")->setText(QStringLiteral("nothing like it"));
        C<QPushButton>(f, "SearchCmd")->click();
        EXPECT_EQ(responder.prompts().size(), 1); // rows were listed once: no message now
        // Leaving through Command1 must give an empty pick, which callers take as no choice made.
        C<QPushButton>(f, "Command1")->click();
        EXPECT_TRUE(f.picked().isEmpty());
    }
    PopupFrm g(req);
    // Rows count from 0, so row 1 is S002. The current cell is in column 1 on purpose: the pick
    // has to come from the key column whichever column is current.
    C<QTableWidget>(g, "PopUpDG")->setCurrentCell(1, 1);
    C<QPushButton>(g, "SaveCmd")->click();
    EXPECT_EQ(g.picked(), QStringLiteral("S002"));
}

// Enter in the search box runs the search on the page that is shown; Enter on a row picks it.
TEST_F(ScreenTest, PopupEnterSearchesOnThePageAndPicksTheRow)
{
    // Fifty rows leave a third page, 41 to 50, after the second. If Enter wrongly turned the page,
    // there would be other rows to show and the checks below would notice.
    addStates(50);
    signIn(2, QStringLiteral("A"));
    ActionTitle = QStringLiteral("State");
    const LookupRequest req{QStringLiteral("eStatePop")};
    ScriptedResponder responder;
    // Qt reports the main key as Key_Return and the keypad's as Key_Enter, so both are tried, each
    // on a fresh popup because the pick at the end closes it.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        PopupFrm f(req);
        f.show();
        auto* box = C<QLineEdit>(f, "SearchString");
        auto* grid = C<QTableWidget>(f, "PopUpDG");
        C<QPushButton>(f, "Command2")->click();          // the second page
        ASSERT_EQ(gridKeys(f), states(21, 40));
        box->setFocus();
        // S0 occurs in every key from S001 to S050, so the search itself removes nothing and the
        // second page must keep the same rows.
        QTest::keyClicks(box, QStringLiteral("S0"));
        QTest::keyClick(box, key);
        // In a QDialog, Enter in a line edit can also click an auto-default button. An offset
        // still at 40 shows that the paging button was not clicked, and the checks that follow
        // show that the popup neither closed nor picked a row.
        EXPECT_EQ(f.paging().offset, 40) << "Enter turned the page";
        EXPECT_EQ(gridKeys(f), states(21, 40));
        EXPECT_TRUE(f.isVisible());
        EXPECT_TRUE(f.picked().isEmpty());
        grid->setFocus();
        // Row 2 counted from 0 on a page that starts at 21 is S023. The same key that searched in
        // the box now picks, so its effect depends on which control has the focus.
        grid->setCurrentCell(2, 1);
        QTest::keyClick(grid, key);
        EXPECT_EQ(f.picked(), QStringLiteral("S023"));
        EXPECT_EQ(static_cast<QDialog&>(f).result(), QDialog::Accepted);
    }
    EXPECT_TRUE(responder.prompts().isEmpty());
}

// Headings stay after a search that finds nothing, and every column is as wide as its
// heading and its texts.
TEST_F(ScreenTest, PopupHeadingsStayAndColumnsFitThem)
{
    for (const char* c : {"A"}) addCompany(QString::fromLatin1(c));
    addCustomer(QStringLiteral("C1"), QStringLiteral("A"), QStringLiteral("A CUSTOMER WITH A RATHER LONG NAME"));
    signIn(4, QStringLiteral("A"));
    ScriptedResponder responder;
    // The texts differ in width between the languages, so the fit is measured in both. The
    // language is set before the popup is built, as the headings are made with it.
    for (bool chinese : {false, true}) {
        SetLanguage(chinese);
        const LookupRequest req{QStringLiteral("CustPop")};
        PopupFrm f(req);
        auto* grid = C<QTableWidget>(f, "PopUpDG");
        auto headings = [&] {
            QStringList out;
            // A column without a header item gives an empty string, so the lists keep one entry
            // per column and can be compared by position.
            for (int c = 0; c < grid->columnCount(); ++c)
                out << (grid->horizontalHeaderItem(c) ? grid->horizontalHeaderItem(c)->text() : QString());
            return out;
        };
        // Kept from the first listing, to be compared with the headings after the search that
        // finds nothing.
        const QStringList first = headings();
        ASSERT_GE(first.size(), 7);
        EXPECT_EQ(first.at(0), chinese ? QStringLiteral("顾客代号") : QStringLiteral("Cust ID"));
        // sectionSizeHint is the width the header needs for its own text, so an equal size is
        // enough there. For cells the bare text width is measured, and the column must be strictly
        // wider because the cell also needs a margin. With no rows only the headings are checked.
        auto fits = [&](const char* when) {
            for (int c = 0; c < grid->columnCount(); ++c) {
                EXPECT_GE(grid->horizontalHeader()->sectionSize(c), grid->horizontalHeader()->sectionSizeHint(c))
                    << when << " column " << c;
                for (int r = 0; r < grid->rowCount(); ++r)
                    EXPECT_GT(grid->columnWidth(c), grid->fontMetrics().horizontalAdvance(grid->item(r, c)->text()))
                        << when << " column " << c;
            }
        };
        fits("listed");
        C<QLineEdit>(f, "SearchString")->setText(QStringLiteral("nobody by this name"));
        C<QPushButton>(f, "SearchCmd")->click();
        EXPECT_EQ(grid->rowCount(), 0);
        EXPECT_EQ(headings(), first);
        fits("empty");
    }
}

// The first column of every code table shows its whole heading.
TEST_F(ScreenTest, CodeTableHeadingsFit)
{
    ScriptedResponder responder;
    signIn(4, QStringLiteral("A"));
    for (bool chinese : {false, true}) {
        SetLanguage(chinese);
        // Going through CodeTableKinds() brings a newly added kind under this check without a
        // change here. ActionTitle and CodeTableCaption must be set before SetupFrm is built,
        // since the caption becomes the heading of its first column.
        for (const CodeTableKind& k : CodeTableKinds()) {
            ActionTitle = k.kind;
            CodeTableCaption = CodeTableCaptionFor(k);
            SetupFrm f;
            auto* grid = C<QTableWidget>(f, "DataGrid1");
            ASSERT_EQ(grid->columnCount(), 2);
            EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), CodeTableCaption);
            EXPECT_GE(grid->horizontalHeader()->sectionSize(0), grid->horizontalHeader()->sectionSizeHint(0)) << k.kind.toStdString();
        }
    }
}

TEST_F(ScreenTest, PopupCompanyComboAndChineseLabels)
{
    for (const char* c : {"A", "B"}) addCompany(QString::fromLatin1(c));
    addCustomer(QStringLiteral("C1"), QStringLiteral("A"));
    addCustomer(QStringLiteral("C2"), QStringLiteral("B"));
    signIn(4, QStringLiteral("A"));
    SetLanguage(true);
    const LookupRequest req{QStringLiteral("CustPop")};
    ScriptedResponder responder;
    PopupFrm f(req);
    // The blank entry plus A and B makes three. The combo starts at the signed-in company, so the
    // first listing holds only that company's customer.
    EXPECT_EQ(C<QComboBox>(f, "CompCode")->count(), 3);
    EXPECT_EQ(C<QComboBox>(f, "CompCode")->currentText(), QStringLiteral("A"));
    EXPECT_EQ(gridKeys(f), QStringList{"C1"});
    EXPECT_EQ(C<QLabel>(f, "Label1")->text(), QStringLiteral("公司代号"));
    EXPECT_EQ(C<QLabel>(f, "Label6")->text(), QStringLiteral("排式"));
    EXPECT_EQ(C<QTableWidget>(f, "PopUpDG")->horizontalHeaderItem(0)->text(), QStringLiteral("顾客代号"));
    EXPECT_EQ(C<QLabel>(f, "GridCaption")->text(), QStringLiteral("顾客视览"));
    EXPECT_EQ(C<QComboBox>(f, "SortOrder")->count(), 4);
    // Choosing another company lists again at once, with no click on SearchCmd.
    C<QComboBox>(f, "CompCode")->setCurrentIndex(0); // the blank entry: every company
    EXPECT_EQ(gridKeys(f), (QStringList{"C1", "C2"}));
}

// Which frame controls each mode shows, its sort entries and its grid caption.
TEST_F(ScreenTest, PopupControlsOfEveryMode)
{
    signIn(4, QStringLiteral("A"));
    ActionTitle = QStringLiteral("Find");
    ScriptedResponder responder; // the side stores are closed: their modes report it
    // The flags give the expected visibility of a control or a group of controls: paged covers the
    // limit box, the paging button and its label, search the text box and its button, sort the
    // combo and its label. The field sorts is the number of sort entries, which is 0 for some
    // modes that still show the combo, such as AppPop.
    struct Case { const char* mode; bool paged, combo, label, search, sort, hideLoan; int sorts; const char* caption; };
    const Case cases[] = {
        {"CustPop", true, true, false, true, true, false, 4, ""},
        {"LinkDB", true, true, true, true, true, false, 3, ""},
        {"LoanPop", true, true, true, true, true, true, 3, "Loan Popup"},
        {"AppPop", true, false, false, true, true, false, 0, "Loans Application"},
        {"SchPop", false, false, false, false, false, false, 0, "Schedule Popup"},
        {"PaymentPop", true, true, true, true, true, false, 3, "Payment Popup"},
        {"SettlePop", true, true, true, true, true, false, 3, "Settlement Popup"},
        {"InvPop", true, false, false, true, true, false, 0, "Inovice Transaction"},
        {"UserPop", false, false, false, false, true, false, 2, "User Management Popup"},
        {"CompPop", false, false, false, false, true, false, 0, ""},
        {"ExpPop", true, true, true, false, true, false, 2, "Expenses"},
        {"CashBookPop", false, false, false, false, false, false, 0, "Cash Book Transaction"},
        {"SuppPop", true, false, false, true, true, false, 0, "Supplier Profiles"},
        {"SuppTransPop", true, false, false, true, true, false, 0, "Supplier Transaction"},
        {"BuyGoldPop", true, true, true, true, true, false, 2, "Loan Popup"},
        {"SMSMastPop", true, false, false, true, false, false, 0, "SMS Template"},
        {"AMLAPop", true, false, false, true, true, false, 3, ""},
        {"eStatePop", true, false, false, true, true, false, 2, ""},
        {"eCountryPop", true, false, false, true, true, false, 2, ""},
        {"eMiscPop", true, false, false, true, true, false, 2, ""},
        {"eClassPop", true, false, false, true, true, false, 2, ""},
        {"eTaxPop", true, false, false, true, true, false, 2, ""},
        {"eInvPop", true, false, false, true, true, false, 2, ""},
        {"SelfBillPop", true, false, false, true, true, false, 3, ""},
    };
    // Ties the table to the list of modes: a mode added there without a row here fails this check
    // instead of going untested.
    EXPECT_EQ(std::size(cases), size_t(LookupModeKeys().size()));
    for (const Case& c : cases) {
        const LookupRequest req{QString::fromLatin1(c.mode)};
        PopupFrm f(req);
        // isHidden() is used because the popup is never shown. isVisible() would be false for
        // every child of an unshown window, while isHidden() tells whether the control itself was
        // hidden.
        EXPECT_EQ(!C<QComboBox>(f, "iLimit")->isHidden(), c.paged) << c.mode;
        EXPECT_EQ(!C<QPushButton>(f, "Command2")->isHidden(), c.paged) << c.mode;
        EXPECT_EQ(!C<QLabel>(f, "Label8")->isHidden(), c.paged) << c.mode;
        EXPECT_EQ(!C<QComboBox>(f, "CompCode")->isHidden(), c.combo) << c.mode;
        EXPECT_EQ(!C<QLabel>(f, "Label1")->isHidden(), c.label) << c.mode;
        EXPECT_EQ(!C<QLineEdit>(f, "SearchString")->isHidden(), c.search) << c.mode;
        EXPECT_EQ(!C<QPushButton>(f, "SearchCmd")->isHidden(), c.search) << c.mode;
        EXPECT_EQ(!C<QComboBox>(f, "SortOrder")->isHidden(), c.sort) << c.mode;
        EXPECT_EQ(!C<QLabel>(f, "Label6")->isHidden(), c.sort) << c.mode;
        EXPECT_EQ(!C<QCheckBox>(f, "HideLoanChk")->isHidden(), c.hideLoan) << c.mode;
        EXPECT_EQ(C<QComboBox>(f, "SortOrder")->count(), c.sorts) << c.mode;
        EXPECT_EQ(C<QLabel>(f, "GridCaption")->text(), QString::fromLatin1(c.caption)) << c.mode;
    }
    // Only the two side-store modes complained.
    EXPECT_EQ(responder.prompts().size(), 2);
}

TEST_F(ScreenTest, EditorLabelsAndTitlesInChinese)
{
    SetLanguage(true);
    CurrentCompDesc = QStringLiteral("HQ");
    ScriptedResponder responder;
    struct Case { const char* kind; const char* mode; const char* title; const char* codeLbl; const char* descLbl; };
    // The labels depend on the kind and the title also on the mode: Races Setup is 新种族代号 for New
    // but 种族代号 for Edit. An empty title is expected for Bank Setup in Edit. Follow Up and Power of
    // Attorney keep English texts even in Chinese.
    const Case cases[] = {
        {"Races Setup", "New", "新种族代号", "种族代号", "种族名称"},
        {"Races Setup", "Edit", "种族代号", "种族代号", "种族名称"},
        {"Bank Setup", "Edit", "", "银行代号", "银行名称"},
        {"Loan Type", "New", "新贷款款项", "款项代号", "款项名称"},
        {"Follow Up", "New", "New Follow Up", "Follow Up Code", "Description"},
        {"Follow Up", "Edit", "Edit Follow Up", "Follow Up Code", "Description"},
        {"Power of Attorney", "New", "New Power of Attorney", "Power of Attorney", "Owner IC"},
    };
    for (const Case& c : cases) {
        ActionTitle = QString::fromUtf8(c.kind);
        SetupEditMode = QString::fromLatin1(c.mode);
        SetupModifyFrm e(*FindCodeTableKind(ActionTitle), QString());
        // The window title is put together from the untranslated mode and kind, such as "New Races
        // Setup - HQ", even though the labels inside are Chinese.
        EXPECT_EQ(e.windowTitle(), SetupEditMode + QLatin1Char(' ') + ActionTitle + QStringLiteral(" - HQ")) << c.kind;
        EXPECT_EQ(C<QLabel>(e, "SetupModifyLbl")->text(), QString::fromUtf8(c.title)) << c.kind << c.mode;
        EXPECT_EQ(C<QLabel>(e, "SetupModifyCodeLbl")->text(), QString::fromUtf8(c.codeLbl)) << c.kind;
        EXPECT_EQ(C<QLabel>(e, "SetupModifyDescLbl")->text(), QString::fromUtf8(c.descLbl)) << c.kind;
        EXPECT_EQ(C<QPushButton>(e, "SaveCmd")->text(), QStringLiteral("储存(&S)"));
        // PANo belongs to one kind only and must stay hidden for the others, which use the same
        // form.
        EXPECT_EQ(!C<QLineEdit>(e, "PANo")->isHidden(), ActionTitle == QLatin1String("Power of Attorney")) << c.kind;
    }
    SetupFrm list;
    EXPECT_EQ(list.windowTitle(), QStringLiteral("设定 - HQ"));
}

TEST_F(ScreenTest, CallersAnswerTheLookupThroughShowModal)
{
    addCompany(QStringLiteral("KC"));
    signIn(4, QStringLiteral(""));
    ActionTitle = QStringLiteral("Company Code Setup");
    ScriptedResponder responder;
    QString seenMode;
    // Plays the user's part in the nested popup: it notes the requested mode, picks the first row
    // and reports acceptance. Dialogs of another class return nullopt, so this interceptor does
    // not answer for them.
    SetModalInterceptor([&](QDialog& d) -> std::optional<int> {
        auto* p = qobject_cast<PopupFrm*>(&d);
        if (!p) return std::nullopt;
        seenMode = p->request().mode;
        p->pickRow(0);
        return QDialog::Accepted;
    });
    CompCodeFrm f;
    C<QPushButton>(f, "SearchCmd")->click();
    EXPECT_EQ(seenMode, QStringLiteral("CompPop"));
    // The picked code has gone into the box and its record is loaded. That locks the code, and the
    // company can be deleted because nothing refers to KC yet.
    EXPECT_EQ(C<QLineEdit>(f, "CompCode")->text(), QStringLiteral("KC"));
    EXPECT_FALSE(C<QLineEdit>(f, "CompCode")->isEnabled());
    EXPECT_TRUE(C<QPushButton>(f, "DeleteCmd")->isEnabled());
    // A customer carrying the code keeps the company from being deleted, as a loan does.
    addCustomer(QStringLiteral("C1"), QStringLiteral("KC"));
    // The state of DeleteCmd was set by the first load, before the customer existed. Clearing and
    // loading the same code again makes the screen look for uses once more.
    C<QPushButton>(f, "CmdClear")->click();
    C<QLineEdit>(f, "CompCode")->setText(QStringLiteral("KC"));
    f.LoadCompanyRecord();
    EXPECT_FALSE(C<QLineEdit>(f, "CompCode")->isEnabled());
    EXPECT_FALSE(C<QPushButton>(f, "DeleteCmd")->isEnabled());
}

// The opener the lookup registers hands the request to the window and its pick back;
// closed without a pick it gives nothing.
TEST_F(ScreenTest, RegisteredOpenerCarriesTheRequestAndThePick)
{
    addStates(3);
    signIn(2, QStringLiteral("A"));
    // An empty opener removes whatever is registered, so the next call shows what OpenLookup gives
    // without one: an empty string, the same as for no pick.
    RegisterLookupOpener({});
    EXPECT_EQ(OpenLookup(nullptr, {QStringLiteral("eStatePop")}), QString()); // none registered
    RegisterLookupMenuActions();
    ASSERT_TRUE(HasLookupOpener());
    ScriptedResponder responder;
    LookupRequest seen;
    int row = 1;
    SetModalInterceptor([&](QDialog& d) -> std::optional<int> {
        auto* p = qobject_cast<PopupFrm*>(&d);
        if (!p) return std::nullopt;
        seen = p->request();
        // A negative row stands for a user who closes the popup without choosing.
        if (row < 0) return QDialog::Rejected;
        EXPECT_TRUE(p->pickRow(row));
        // pickRow() ends the dialog itself, so its own result is passed on rather than a fixed
        // Accepted. This checks that picking also accepts.
        return d.result();
    });
    EXPECT_EQ(OpenLookup(nullptr, {QStringLiteral("eStatePop"), QStringLiteral("P1"), QStringLiteral("P2")}),
              QStringLiteral("S002"));
    EXPECT_EQ(seen.mode, QStringLiteral("eStatePop"));
    EXPECT_EQ(seen.param1, QStringLiteral("P1"));
    EXPECT_EQ(seen.param2, QStringLiteral("P2"));
    row = -1;
    // The same interceptor now rejects. The request is stored afresh on each opening, so an empty
    // param1 shows that P1 from the first call was not carried over.
    EXPECT_EQ(OpenLookup(nullptr, {QStringLiteral("eStatePop")}), QString());
    EXPECT_EQ(seen.param1, QString());
    EXPECT_TRUE(responder.prompts().isEmpty());
    SetModalInterceptor({});
    // The opener outlives the test and TearDown clears only the interceptor, so it is removed here
    // to keep later tests independent.
    RegisterLookupOpener({});
}

TEST_F(ScreenTest, CodeEditorRulesAndMessages)
{
    ActionTitle = QStringLiteral("Loan Repayment");
    CodeTableCaption = QStringLiteral("Loan Repayment Setup");
    ScriptedResponder responder;
    const CodeTableKind& k = *FindCodeTableKind(ActionTitle);
    SetupEditMode = QStringLiteral("New");
    SetupModifyFrm e(k, QString());
    // A new entry starts with no code: there is nothing to save, and nothing stored that Command2
    // could delete.
    EXPECT_FALSE(C<QPushButton>(e, "SaveCmd")->isEnabled());
    EXPECT_FALSE(C<QPushButton>(e, "Command2")->isEnabled());
    C<QLineEdit>(e, "SetupModifyCode")->setText(QStringLiteral("weekly"));
    // Any text enables the button. Whether the code is valid is decided only on leaving the box or
    // at the save, not while typing.
    EXPECT_TRUE(C<QPushButton>(e, "SaveCmd")->isEnabled());
    // The text is put in capitals before it is judged, so the box shows WEEKLY even though the
    // code is refused. The false result is the sign of the refusal.
    EXPECT_FALSE(e.leaveCode());
    EXPECT_EQ(C<QLineEdit>(e, "SetupModifyCode")->text(), QStringLiteral("WEEKLY"));
    EXPECT_EQ(responder.lastText(), QStringLiteral("Invalid code, should be in (NN)DAYS format, (NN) is numeric"));
    EXPECT_EQ(responder.lastTitle(), QStringLiteral("Loan Repayment"));
    // The number of messages so far. The same text comes up twice in this test, so only the count
    // can tell a repeated message from one already seen.
    const int told = int(responder.prompts().size());
    e.save(); // the box has just refused it: not told twice, nothing written
    EXPECT_EQ(int(responder.prompts().size()), told);
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT COUNT(*) FROM LoanTypeMast")), QStringLiteral("0"));
    // Has a number but ends in DAY instead of DAYS, so the form is still wrong. The text has
    // changed since the last refusal, so this time the save must speak up and the count rises by
    // one.
    C<QLineEdit>(e, "SetupModifyCode")->setText(QStringLiteral("7day"));
    e.save(); // checked again at save, without leaving the box
    EXPECT_EQ(int(responder.prompts().size()), told + 1);
    EXPECT_EQ(responder.lastText(), QStringLiteral("Invalid code, should be in (NN)DAYS format, (NN) is numeric"));
    EXPECT_EQ(C<QLineEdit>(e, "SetupModifyCode")->text(), QStringLiteral("7DAY"));
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT COUNT(*) FROM LoanTypeMast")), QStringLiteral("0"));
    // A code need not have the DAYS form: MONTH is accepted as a word and stored in capitals.
    C<QLineEdit>(e, "SetupModifyCode")->setText(QStringLiteral("month"));
    C<QLineEdit>(e, "SetupModifyDesc")->setText(QStringLiteral("Monthly"));
    e.save();
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT LoanTypeDesc FROM LoanTypeMast WHERE LoanTypeID = 'MONTH'")), QStringLiteral("Monthly"));
    // A successful save empties the editor for the next entry, which also disables SaveCmd again.
    EXPECT_TRUE(C<QLineEdit>(e, "SetupModifyCode")->text().isEmpty());
    EXPECT_FALSE(C<QPushButton>(e, "SaveCmd")->isEnabled());
    // The form is valid now, so the refusal comes from the row stored just before, and the message
    // names the code.
    C<QLineEdit>(e, "SetupModifyCode")->setText(QStringLiteral("MONTH"));
    e.save();
    EXPECT_EQ(responder.lastText(), QStringLiteral("Loan Repayment MONTH existed"));

    // The list: Edit on an empty table, then the editor of a row in use.
    SetupEditMode.clear();
    Exec(QStringLiteral("DELETE FROM LoanTypeMast"));
    {
        SetupFrm list;
        EXPECT_EQ(list.windowTitle(), QStringLiteral("Loan Repayment Setup - "));
        C<QPushButton>(list, "Command1")->click();
        EXPECT_EQ(responder.lastText(), QStringLiteral("No amendment empty data"));
        EXPECT_EQ(responder.lastTitle(), QString()); // the editor has not been opened yet
        list.close();
    }
    EXPECT_TRUE(HandOverText.isEmpty());
    InsertRow(QStringLiteral("LoanTypeMast"), {"LoanTypeID", "LoanTypeDesc"}, {"WEEK", "Weekly"});
    // The loan makes WEEK a code in use, so the editor opens with Command2 disabled. The code box
    // is locked as well, as it holds the key of the row being edited.
    InsertRow(QStringLiteral("LoanMast"), {"LoanID", "LoanTypeID"}, {"L1", "WEEK"});
    SetupEditMode = QStringLiteral("Edit");
    SetupModifyFrm edit(k, QStringLiteral("WEEK"));
    EXPECT_EQ(C<QLineEdit>(edit, "SetupModifyDesc")->text(), QStringLiteral("Weekly"));
    EXPECT_FALSE(C<QLineEdit>(edit, "SetupModifyCode")->isEnabled());
    EXPECT_FALSE(C<QPushButton>(edit, "Command2")->isEnabled());
}

TEST_F(ScreenTest, RemoveAsksAndCountsAgain)
{
    ActionTitle = QStringLiteral("Bank Setup");
    const CodeTableKind& k = *FindCodeTableKind(ActionTitle);
    InsertRow(QStringLiteral("BankMast"), {"BankCode", "BankName"}, {"MBB", "Maybank"});
    ScriptedResponder responder;
    SetupEditMode = QStringLiteral("Edit");
    SetupModifyFrm e(k, QStringLiteral("MBB"));
    // No row refers to MBB yet, so deleting is offered. The state is worked out when the editor
    // opens and is out of date once DrawDownMast gets its row below.
    ASSERT_TRUE(C<QPushButton>(e, "Command2")->isEnabled());
    responder.answer(MsgResNo);
    e.remove();
    EXPECT_EQ(responder.lastText(), QStringLiteral("Confirm to delete MBB ?"));
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT COUNT(*) FROM BankMast")), QStringLiteral("1"));
    // The new reference comes after the editor has opened, and remove() is called directly. Even
    // with Yes as the answer it must count the uses again and keep the row, or the draw-down would
    // point to a missing bank.
    InsertRow(QStringLiteral("DrawDownMast"), {"SID", "Bank"}, {"D1", "MBB"}); // used meanwhile
    responder.answer(MsgResYes);
    e.remove();
    EXPECT_TRUE(responder.lastText().contains(QStringLiteral("in use")));
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT COUNT(*) FROM BankMast")), QStringLiteral("1"));
}

TEST_F(ScreenTest, CompanyMasterOwnCompanyWithoutARow)
{
    // No row for GONE is inserted, so the own company's code has to come from the sign-in and not
    // from a record.
    signIn(2, QStringLiteral("GONE"));
    ActionTitle = QStringLiteral("Company Code Setup");
    ScriptedResponder responder;
    CompCodeFrm f; // must not load again and again
    EXPECT_EQ(C<QLineEdit>(f, "CompCode")->text(), QStringLiteral("GONE"));
    EXPECT_FALSE(C<QLineEdit>(f, "CompCode")->isEnabled());
    EXPECT_FALSE(C<QPushButton>(f, "DeleteCmd")->isEnabled());
    // For this sign-in Clear must not empty the code, or the user could enter another company's
    // code in its place.
    C<QPushButton>(f, "CmdClear")->click();
    EXPECT_EQ(C<QLineEdit>(f, "CompCode")->text(), QStringLiteral("GONE"));
}

TEST_F(ScreenTest, CompanyMasterSaveAndCredentials)
{
    signIn(4, QStringLiteral("HQ"));
    ActionTitle = QStringLiteral("Company Code Setup");
    SetInstallSetting(QStringLiteral("CredentialAccessCode"), QStringLiteral("7654321"));
    ScriptedResponder responder;
    CompCodeFrm f;
    int waited = 0;
    // Adds up the requested pause instead of waiting, so the test runs at once and can still tell
    // that a wrong access code asked for one.
    f.waitAfterWrongCode = [&](int ms) { waited += ms; };
    EXPECT_EQ(C<QTabWidget>(f, "SSTab1")->isTabVisible(1), Sys.AMLA);
    // The rules are checked in a fixed order and one message is given per click: first AreaCode,
    // then the company code, then the amounts. Each step below mends one field so that the next
    // rule can speak.
    C<QPushButton>(f, "SaveCmd")->click();
    EXPECT_EQ(responder.lastText(), QStringLiteral(" SMS Name is required"));
    C<QLineEdit>(f, "AreaCode")->setText(QStringLiteral("KC"));
    C<QPushButton>(f, "SaveCmd")->click();
    EXPECT_EQ(responder.lastText(), QStringLiteral("Company Code is required"));
    // The spaces and small letters are deliberate: the row is looked up as KC9 after the save, so
    // the code must be trimmed and put in capitals on the way.
    C<QLineEdit>(f, "CompCode")->setText(QStringLiteral(" kc9 "));
    C<QLineEdit>(f, "AMLALoan")->setText(QStringLiteral("abc"));
    C<QPushButton>(f, "SaveCmd")->click();
    EXPECT_EQ(responder.lastText(), QStringLiteral("Invalid amount, please check"));
    C<QLineEdit>(f, "AMLALoan")->setText(QStringLiteral("1000"));
    // Access code: wrong, then right.
    responder.input(QStringLiteral("1111111"));
    f.unlockCredentials();
    // The typed access code must not be readable on the screen. After the wrong one the secret
    // stays locked and a pause has been asked for.
    EXPECT_TRUE(responder.prompts().last().masked);
    EXPECT_EQ(responder.lastText(), QStringLiteral("Access code"));
    EXPECT_FALSE(C<QLineEdit>(f, "ClientSecret")->isEnabled());
    EXPECT_GT(waited, 0);
    responder.input(QStringLiteral("7654321"));
    f.unlockCredentials();
    EXPECT_TRUE(C<QLineEdit>(f, "ClientSecret")->isEnabled());
    // Unlocking allows editing only: the text of the secret is still shown as password characters.
    EXPECT_EQ(C<QLineEdit>(f, "ClientSecret")->echoMode(), QLineEdit::Password);
    C<QLineEdit>(f, "ClientSecret")->setText(QStringLiteral("top"));
    responder.answer(MsgResYes);
    C<QPushButton>(f, "SaveCmd")->click();
    EXPECT_EQ(responder.lastText(), QStringLiteral("Company Code Save"));
    // Compared as a number, since the text form of a stored amount may carry decimals.
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT AMLALoan FROM CompMast WHERE CompCode = 'KC9'")).toDouble(), 1000.0);
    EXPECT_FALSE(C<QLineEdit>(f, "ClientSecret")->isEnabled()); // locked again after the save
}

// Captions of the company master name their fields, in both languages.
TEST_F(ScreenTest, CompanyMasterCaptions)
{
    signIn(5, QString());
    ActionTitle = QStringLiteral("Company Code Setup");
    ScriptedResponder responder;
    // The ampersand marks the Alt letter. It is L in both languages, written inside the English
    // word but added in brackets after the Chinese one.
    struct Case { bool chinese; const char* business; const char* postcode; const char* clear; } cases[] = {
        {false, "Business Type", "Postcode / City", "C&lear"},
        {true, "公司行业", "邮区 / 城市", "清除(&L)"},
    };
    for (const Case& c : cases) {
        SetLanguage(c.chinese);
        CompCodeFrm f;
        EXPECT_EQ(C<QLabel>(f, "lblSQLPath")->text(), QString::fromUtf8(c.business));
        EXPECT_EQ(C<QLabel>(f, "lblPostcode")->text(), QString::fromUtf8(c.postcode));
        EXPECT_EQ(C<QPushButton>(f, "CmdClear")->text(), QString::fromUtf8(c.clear));
    }
}

TEST_F(ScreenTest, CompanyProfileSavedByTheBuiltInAdministrator)
{
    CompanyProfileKey = QStringLiteral("K1");
    ActionTitle = QStringLiteral("Vendor Information");
    // The first sign-in may open the screen but not save. That form is closed before the next
    // sign-in, and a new one is built for the user who may.
    signIn(4, QStringLiteral("A"));
    {
        CompProfileFrm f;
        EXPECT_FALSE(C<QPushButton>(f, "SaveCmd")->isEnabled());
    }
    signIn(5, QString());
    ScriptedResponder responder;
    CompProfileFrm f;
    ASSERT_TRUE(C<QPushButton>(f, "SaveCmd")->isEnabled());
    C<QLineEdit>(f, "CompanyName")->setText(QStringLiteral("Kestrel"));
    // The confirmation comes before the write, so No must leave the table empty. The same form is
    // then saved with Yes, which shows that refusing does not spoil the entry.
    responder.answer(MsgResNo);
    C<QPushButton>(f, "SaveCmd")->click();
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT COUNT(*) FROM CompanyProfile")), QStringLiteral("0"));
    responder.answer(MsgResYes);
    C<QPushButton>(f, "SaveCmd")->click();
    EXPECT_EQ(responder.lastText(), QStringLiteral("Company Profile Saved"));
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT CompanyName FROM CompanyProfile WHERE Key = 'K1'")), QStringLiteral("Kestrel"));
}

TEST_F(ScreenTest, MenuItemsOpenTheScreens)
{
    RegisterLookupMenuActions();
    for (const char* m : {"RacesMnu", "AreaCodeMnu", "SalesmanIDMnu", "AdvertisementCodeMnu", "ColTypeMnu", "LoanTypeMnu",
                          "LoanStatusMnu", "HisStatusMnu", "CompCatMnu", "CBCatMnu", "GoldTypeMnu", "CollateralSetupMnu",
                          "BankSetupMnu", "OwnerNameMnu", "CompanyCodeMnu", "CompPro"})
        EXPECT_TRUE(HasMenuAction(QString::fromLatin1(m))) << m;
    QString opened;
    // Notes which screen was about to open and with which globals, then rejects it, so no window
    // waits for a user.
    SetModalInterceptor([&](QDialog& d) -> std::optional<int> {
        opened = QString::fromLatin1(d.metaObject()->className()) + QLatin1Char('/') + ActionTitle + QLatin1Char('/')
            + CodeTableCaption;
        return QDialog::Rejected;
    });
    SetLanguage(true);
    FindMenuAction(QStringLiteral("BankSetupMnu"))();
    // The kind stays English because it is also the key for finding the code table. Only the
    // caption follows the language, which is set before the action runs.
    EXPECT_EQ(opened, QStringLiteral("SetupFrm/Bank Setup/银行设定"));
    ScriptedResponder responder;
    FindMenuAction(QStringLiteral("CompanyCodeMnu"))();
    // Only the beginning is compared, which leaves CodeTableCaption at the end out of this check.
    EXPECT_TRUE(opened.startsWith(QStringLiteral("CompCodeFrm/Company Code Setup")));
}
