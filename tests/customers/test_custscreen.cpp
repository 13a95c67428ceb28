/*
 * Drives the customer screen the way a user does and checks what it shows, asks and stores. The
 * mode, and for some tests a customer to load, is handed over through globals that must be set
 * before the form is built. Fields are then filled by name and the event handlers called directly.
 * Message boxes are answered by a ScriptedResponder, whose answers must be queued before the call
 * that asks, and modal windows by an interceptor. User rights and the handed-over customer are
 * globals too, so several tests change or clear them on the way.
 */
#include "custfixture.h"
#include "core/language.h"
#include "core/logs.h"
#include "core/ui/modal.h"
#include "customers/ui/NewCustFrm.h"
#include "customers/ui/menus.h"
#include "core/ui/menuactions.h"
#include "lookup/secrets.h"
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTableWidget>
#include <QLabel>
#include <QFile>
#include "users/password.h"

namespace {
// Answers the co-signature window with a user ID and password (or leaves it refused).
class CoSign {
public:
    // The interceptor is installed for the lifetime of the object, and the one found before is
    // kept for the destructor. Objects that overlap must therefore end in reverse order of
    // creation.
    CoSign(QString user, QString pw) : user_(std::move(user)), pw_(std::move(pw))
    {
        // The lambda holds this, so the object must stay where it was built while the interceptor
        // is installed.
        previous_ = SetModalInterceptor([this](QDialog& d) -> std::optional<int> {
            // Counted before the window's name is looked at, so shown includes any other modal
            // window and a check for 0 means that no window opened at all.
            ++shown;
            if (d.objectName() != QLatin1String("frmUserSignIn")) return 0;
            // An empty user ID plays the user who closes the window: 0 is the rejected result of a
            // QDialog.
            if (user_.isEmpty()) return 0;
            d.findChild<QLineEdit*>("UserID")->setText(user_);
            // The box named UserDept is the one that takes the password.
            d.findChild<QLineEdit*>("UserDept")->setText(pw_);
            // Called by name through Qt's meta-object system. The result is 1 even when the
            // password is wrong, so the screen has to judge the sign-in by more than the dialog's
            // result; the edit test relies on that for its refusal.
            QMetaObject::invokeMethod(&d, "Command1_Click");
            return 1;
        });
    }
    // Puts back the earlier interceptor, without which later windows would call into a destroyed
    // object.
    ~CoSign() { SetModalInterceptor(previous_); }
    int shown = 0;
private:
    QString user_, pw_;
    ModalInterceptor previous_;
};

// These helpers find a child by object name and type; both must match, as findChild gives null
// otherwise and the callers use the result directly.
QLineEdit* edit(NewCustFrm& f, const char* n) { return f.findChild<QLineEdit*>(n); }
QComboBox* combo(NewCustFrm& f, const char* n) { return f.findChild<QComboBox*>(n); }
QPushButton* button(NewCustFrm& f, const char* n) { return f.findChild<QPushButton*>(n); }
}

// Adds two ways to get a customer: fillNew types one into the form, to go through the screen's
// checks and save, while addCustomer writes a row straight into the table for tests that start
// from an existing one.
class CustScreenTest : public CustTest {
protected:
    // Fills what the form does not preset and the save asks for. The race must be chosen here
    // because the form starts with none.
    void fillNew(NewCustFrm& f)
    {
        f.setFieldText("CustName", "TAN AH KOW");
        f.setFieldText("CustGender", "MALE");
        f.setFieldText("CustRace", "CHINESE");
        f.setFieldText("CustNIC", "800101-14-5555");
    }
    // Inserts past the save, so no number is drawn and the HQ counter does not move. Several fixed
    // values are expected later: 2500 loads as "2,500.00", 2024-01-02 as "02-01-2024", and CREATOR
    // must survive an edit by someone else. No birth date is stored.
    void addCustomer(const char* id, const char* comp, const char* name, const char* nic = "")
    {
        Exec("INSERT INTO CustMast (CustID, CompCode, CustName, CustNIC, CustGender, CustRace, AreaCode, Employer, CompCatCode, "
             "TrxDate, CustStatus, CustCompIncome, CreditLimit, UserID) VALUES (?, ?, ?, ?, 'MALE', 'MALAY', 'PERSONAL', 'Private', "
             "'NIL', '2024-01-02', 'ACTIVE', 2500, 0, 'CREATOR')",
             {QString::fromLatin1(id), QString::fromLatin1(comp), QString::fromLatin1(name), QString::fromLatin1(nic)});
    }
};

TEST_F(CustScreenTest, NewCustomerModeAndSave)
{
    ScriptedResponder r;
    HandOverText = "New Customer";
    NewCustFrm f;
    EXPECT_EQ(f.windowTitle(), "New Customer - Head Office");
    EXPECT_FALSE(edit(f, "CustID")->isEnabled());
    EXPECT_EQ(f.fieldText("TrxDate"), "10-06-2024");
    EXPECT_EQ(f.fieldText("CompCode"), "HQ");
    EXPECT_EQ(f.fieldText("AreaCode"), "PERSONAL");
    EXPECT_EQ(f.fieldText("Employer"), "Private");
    EXPECT_EQ(f.fieldText("WargaNegara"), "MALAYSIAN");
    EXPECT_EQ(f.fieldText("CustStatus"), "ACTIVE");
    EXPECT_EQ(f.fieldText("CustRace"), ""); // two races: none chosen
    EXPECT_FALSE(button(f, "CmdDelete")->isEnabled()); // a clerk

    // The checks stop the save in order.
    f.SaveCmd_Click();
    EXPECT_EQ(r.lastText(), "Custome Name is required");
    EXPECT_EQ(r.lastTitle(), "New Customer");
    f.setFieldText("CustName", "TAN AH KOW");
    f.SaveCmd_Click();
    // With the name given, the next check in the order speaks up; a save reports one problem at a
    // time.
    EXPECT_EQ(r.lastText(), "Race is required");
    fillNew(f);
    f.setFieldText("CustCompIncome", "abc");
    f.SaveCmd_Click();
    EXPECT_EQ(r.lastText(), "Invalid Customer Income");
    // An empty income is not an error, unlike "abc": the checks turn it into 0.
    f.setFieldText("CustCompIncome", "");
    r.clear();
    r.answer(MsgResNo);
    f.SaveCmd_Click();
    EXPECT_EQ(r.lastText(), "Confirm to save ?");
    // The 0 is on the screen although the question was answered with No, so the checks write their
    // results back before the confirmation is asked.
    EXPECT_EQ(f.fieldText("CustCompIncome"), "0");
    EXPECT_EQ(count("SELECT COUNT(*) FROM CustMast"), 0);

    r.clear();
    // One answer serves two prompts: the confirmation takes it, while the closing message needs
    // none.
    r.answer(MsgResYes);
    f.SaveCmd_Click();
    ASSERT_EQ(r.texts(), QStringList({"Confirm to save ?", "Customer ID HQ0001 saved"}));
    EXPECT_EQ(f.fieldText("CustID"), "HQ0001");
    EXPECT_EQ(f.CustomerScreenMode, "New Customer");
    // The clerk has no edit right, but a customer just created on this screen counts as
    // authorised. This is what lets the second save below pass without a co-signature.
    EXPECT_TRUE(f.CustomerEditAuthorised);
    EXPECT_EQ(value("SELECT CustName FROM CustMast WHERE CustID = 'HQ0001'"), "TAN AH KOW");
    // The log file goes by the machine's current date, not by the 10-06-2024 that the screen shows
    // as its transaction date.
    QFile log(DayLogPath(QDate::currentDate()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains("[CLERK1] New Customer - Customer ID HQ0001 saved"));

    // A second save updates the new customer without a co-signature.
    CoSign none{QString(), QString()};
    r.clear();
    r.answer(MsgResYes);
    f.setFieldText("CustNickName", "AH KOW");
    f.SaveCmd_Click();
    EXPECT_EQ(none.shown, 0);
    // The form is still in "New Customer" mode, yet the filled code makes this save an update: one
    // row remains and no second number is drawn.
    EXPECT_EQ(count("SELECT COUNT(*) FROM CustMast"), 1);
    EXPECT_EQ(value("SELECT CustNickName FROM CustMast WHERE CustID = 'HQ0001'"), "AH KOW");
}

// A save that fails after its confirmation must leave neither rows, nor a used number, nor a code
// on the screen. A code left behind would make the next attempt look like a change to an existing
// customer.
TEST_F(CustScreenTest, RolledBackNewCustomerIsNumberedAgain)
{
    ScriptedResponder r;
    HandOverText = "New Customer";
    NewCustFrm f;
    fillNew(f);
    auto* docs = f.findChild<QTableWidget*>("vsd3");
    docs->setRowCount(1);
    // The last cell is the document's date and time. It cannot be read as one, and this makes the
    // save fail after the user has confirmed it.
    const QStringList cells = {"1 ", "IC", "HQ#D0001.pdf", "CLERK1", "bad date"};
    // The table takes ownership of the items, so they are not deleted here.
    for (int c = 0; c < 5; ++c) docs->setItem(0, c, new QTableWidgetItem(cells[c]));
    r.answer(MsgResYes);
    f.SaveCmd_Click();
    // Two prompts: the confirmation, then the error. The error's text after the line break is left
    // out of the comparison.
    ASSERT_EQ(r.prompts().size(), 2);
    EXPECT_TRUE(r.lastText().startsWith(QString("An error occur durint saving customer record") + QChar(10)));
    EXPECT_FALSE(f.CustomerSaveOk);
    EXPECT_EQ(f.fieldText("CustID"), "");
    docs->item(0, 4)->setText("01-06-2024 09:00:00");
    r.clear();
    r.answer(MsgResYes);
    f.SaveCmd_Click();
    // The retry gets HQ0001, so the number drawn by the failed save was given back with the
    // rollback.
    EXPECT_EQ(r.lastText(), "Customer ID HQ0001 saved");
    EXPECT_EQ(count("SELECT COUNT(*) FROM DocumentMast WHERE CustID = 'HQ0001'"), 1);
}

// A user without the edit right may save an existing customer after a second user signs. The
// approval holds for the customer now loaded and is dropped when another is loaded; a user with
// the right is not asked.
TEST_F(CustScreenTest, EditNeedsCoSignatureWithoutTheEditRight)
{
    addCustomer("HQ0001", "HQ", "ONE");
    addCustomer("HQ0002", "HQ", "TWO");
    ScriptedResponder r;
    HandOverText = "Edit Customer";
    HandOverCustID = "HQ0001";
    NewCustFrm f;
    EXPECT_EQ(f.fieldText("CustName"), "ONE");
    EXPECT_FALSE(edit(f, "CustID")->isEnabled());
    {
        // The inner blocks end one CoSign before the next begins, so each count starts from zero
        // and the interceptors do not stack.
        CoSign refused{"MGR1", "wrong"};
        f.SaveCmd_Click();
        EXPECT_EQ(refused.shown, 1);
        // The window was shown and signed with a wrong password; the refusal names the user who is
        // logged in, not the one who tried to sign.
        EXPECT_EQ(r.lastText(), "User CLERK1 Level not allow to edit or delete Customer record");
        EXPECT_FALSE(f.CustomerEditAuthorised);
    }
    {
        CoSign ok{"MGR1", "pw3"};
        f.setFieldText("CustNickName", "UNO");
        r.clear();
        r.answer(MsgResYes);
        f.SaveCmd_Click();
        EXPECT_EQ(ok.shown, 1);
        EXPECT_EQ(r.lastText(), "Customer ID HQ0001 saved");
        r.clear();
        r.answer(MsgResYes);
        f.SaveCmd_Click();
        EXPECT_EQ(ok.shown, 1); // not asked again for the same customer
        // Another customer loaded: asked again.
        f.CmdClear_Click();
        // Clearing and loading HQ0002 drops the approval given for HQ0001, so the count goes from
        // 1 to 2.
        f.setFieldText("CustID", "HQ0002");
        f.LoadCustomer();
        r.clear();
        r.answer(MsgResYes);
        f.SaveCmd_Click();
        EXPECT_EQ(ok.shown, 2);
    }
    EXPECT_EQ(value("SELECT CustNickName FROM CustMast WHERE CustID = 'HQ0001'"), "UNO");
    // An edit keeps the user who created the record, whoever saves or signs it.
    EXPECT_EQ(value("SELECT UserID FROM CustMast WHERE CustID = 'HQ0001'"), "CREATOR");

    // Changed while the form is open: the right takes effect without building the form again.
    UserAllowEdit = true;
    CoSign never{QString(), QString()};
    f.CmdClear_Click();
    f.setFieldText("CustID", "HQ0001");
    f.LoadCustomer();
    r.clear();
    r.answer(MsgResYes);
    f.SaveCmd_Click();
    EXPECT_EQ(never.shown, 0);
    EXPECT_EQ(r.lastText(), "Customer ID HQ0001 saved");
    // This global outlives the test; a form built later would load the customer it names.
    HandOverCustID.clear();
}

// The code box takes more than a customer code: an old loan code, an old customer code, or one of
// three identity numbers also finds the customer. What is found must belong to the user's own
// company.
TEST_F(CustScreenTest, LoadResolutionAndRefusals)
{
    addCustomer("HQ0001", "HQ", "ONE", "800101-14-5555");
    addCustomer("BR0001", "BR", "BRANCH ONE");
    Exec("UPDATE CustMast SET OldCode = 'OLD-7', CustOIC = 'A123', CustOthIC = 'P999' WHERE CustID = 'HQ0001'");
    // L-55 is an old code of the loan, not of the customer, so the lookup has to go through
    // LoanMast to reach HQ0001.
    Exec("INSERT INTO LoanMast (LoanID, CustID, CompCode, OldLoanCode) VALUES ('HQ0001-001', 'HQ0001', 'HQ', 'L-55')");
    ScriptedResponder r;
    HandOverText = "Edit Customer";
    NewCustFrm f;
    EXPECT_TRUE(edit(f, "CustID")->isEnabled());
    struct Case { const char* text; bool ic; };
    // One value for each way of finding the customer; the flag says whether it was an identity
    // number. The last one shows that a code may be typed in lower case.
    for (const Case& c : {Case{"L-55", false}, Case{"OLD-7", false}, Case{"800101-14-5555", true}, Case{"A123", true},
                          Case{"P999", true}, Case{"hq0001", false}}) {
        f.CmdClear_Click();
        f.setFieldText("CustID", QString::fromLatin1(c.text));
        f.CustID_LostFocus();
        EXPECT_EQ(f.fieldText("CustID"), "HQ0001") << c.text;
        EXPECT_EQ(f.fieldText("CustIDLR"), "HQ0001") << c.text;
        EXPECT_EQ(f.FoundByIdentityNo, c.ic) << c.text;
        // The customer has a new IC starting 800101, yet the birth date stays empty: loading shows
        // what is stored and does not work the date out from the IC.
        EXPECT_EQ(f.fieldText("DOB"), "");
        EXPECT_EQ(f.fieldText("TrxDate"), "02-01-2024");
        EXPECT_EQ(f.fieldText("CustCompIncome"), "2,500.00");
        // A load locks the code box, so the screen must be cleared before another code can be
        // typed; each pass of the loop starts with that.
        EXPECT_FALSE(edit(f, "CustID")->isEnabled());
    }
    EXPECT_TRUE(r.prompts().isEmpty());
    f.CmdClear_Click();
    f.setFieldText("CustID", "NOPE");
    f.LoadCustomer();
    EXPECT_EQ(r.lastText(), "Customer ID NOPE not found");
    EXPECT_EQ(r.lastTitle(), "Edit Customer");
    // A failed load empties the code box and brings back the defaults instead of leaving the
    // screen half filled.
    EXPECT_EQ(f.fieldText("CustID"), "");
    EXPECT_EQ(f.fieldText("CompCode"), "HQ"); // defaults set again
    f.setFieldText("CustID", "BR0001");
    f.LoadCustomer();
    // BR0001 exists but belongs to another company. It is refused with a message that does not
    // repeat the code, and nothing from its row reaches the screen.
    EXPECT_EQ(r.lastText(), "Customer not found");
    EXPECT_EQ(f.fieldText("CustName"), "");
}

// Leaving an IC box checks its shape and its date, fills in the birth date and age, and looks for
// another customer of the same company with that number. Ages are counted to the fixture's day,
// 10-06-2024.
TEST_F(CustScreenTest, NewICChecksOnTheScreen)
{
    addCustomer("HQ0001", "HQ", "ONE", "800101-14-5555");
    addCustomer("BR0001", "BR", "TWO", "900101-01-1111");
    ScriptedResponder r;
    HandOverText = "New Customer";
    NewCustFrm f;
    f.setFieldText("CustNIC", "850315-10-1234");
    f.CustNIC_LostFocus();
    // The first six digits are year, month and day: 850315 gives 15-03-1985, and 39 years are
    // complete because the birthday in March has passed.
    EXPECT_EQ(f.fieldText("DOB"), "15-03-1985");
    EXPECT_EQ(f.fieldText("CustAge"), "39");
    EXPECT_TRUE(r.prompts().isEmpty());
    // The shape is right but there is no day 32, so the date and age taken from the previous
    // number are emptied.
    f.setFieldText("CustNIC", "850332-10-1234");
    f.CustNIC_LostFocus();
    EXPECT_EQ(r.lastText(), "Invalid New IC, Please check");
    EXPECT_EQ(r.lastTitle(), "New Customer");
    EXPECT_EQ(f.fieldText("DOB"), "");
    EXPECT_EQ(f.fieldText("CustAge"), "");
    // A date typed by hand, to tell the two failures apart: an IC with the wrong shape, here
    // without dashes, is reported but leaves the date alone.
    f.setFieldText("DOB", "01-01-1990");
    f.setFieldText("CustNIC", "850315101234");
    f.CustNIC_LostFocus();
    EXPECT_EQ(r.lastText(), "Invalid New IC, Please check");
    EXPECT_EQ(f.fieldText("DOB"), "01-01-1990"); // left untouched
    f.setFieldText("CustNIC", "050101-10-1234");
    f.CustNIC_LostFocus();
    // The century is worked out from the two-digit year: 05 becomes 2005, while 85 above became
    // 1985.
    EXPECT_EQ(f.fieldText("DOB"), "01-01-2005");
    EXPECT_EQ(f.fieldText("CustAge"), "19");
    r.clear();
    f.setFieldText("CustNIC", "800101-14-5555");
    f.CustNIC_LostFocus();
    // The duplicate is announced with its owner's code and, after a line break, the name.
    EXPECT_EQ(r.lastText(), QString("New IC 800101-14-5555 is belong to HQ customer HQ0001") + QChar(10) + "ONE");
    r.clear();
    f.setFieldText("CustNIC", "900101-01-1111"); // held only in another company
    f.CustNIC_LostFocus();
    EXPECT_TRUE(r.prompts().isEmpty());
    f.setFieldText("DOB", "31-02-1990");
    f.DOB_LostFocus();
    EXPECT_EQ(r.lastText(), "Invalid Date");
    // Unlike the work dates, which keep a wrong text in the box, a birth date that does not exist
    // is emptied.
    EXPECT_EQ(f.fieldText("DOB"), "");
    // Month 13 and day 32: the shape fits, but no date can be taken from it, so the spouse's birth
    // date stays empty.
    f.setFieldText("CustSpouseNIC", "851332-10-1234");
    f.CustSpouseNIC_LostFocus();
    EXPECT_EQ(f.fieldText("CustSpouseDOB"), "");
    f.setFieldText("CustSpouseNIC", "12345");
    r.clear();
    f.CustSpouseNIC_LostFocus();
    EXPECT_EQ(r.lastText(), "Invalid New IC format, Please check");
    f.setFieldText("RefererNIC", "12");
    f.RefererNIC_LostFocus();
    // The customer, spouse and referrer boxes each have their own wording for a bad IC.
    EXPECT_EQ(r.lastText(), "Invalid New IC");
    // Typing into the code box disables the search and import buttons.
    HandOverText = "Edit Customer";
    NewCustFrm e;
    // Setting the text is enough to switch the buttons; the box does not have to lose focus first.
    e.setFieldText("CustID", "X");
    EXPECT_FALSE(button(e, "SearchCmd")->isEnabled());
    e.setFieldText("CustID", "");
    EXPECT_TRUE(button(e, "SearchCmd")->isEnabled());
}

// Loading a customer compares it again with the central AML list. A match changes the status at
// once, on the screen and in the database, and locks it; an AMLA status without a match is left as
// it is.
TEST_F(CustScreenTest, AmlRescreeningOnLoad)
{
    // Screening is switched on both in the company's row and, further down, in the loaded Sys
    // settings.
    Exec("UPDATE CompMast SET AMLA = '1', AMLACheckIC = '1' WHERE CompCode = 'HQ'");
    addCustomer("HQ0001", "HQ", "ONE", "800101-14-5555");
    Exec("UPDATE CustMast SET CustOIC = 'A1234567', CustOthIC = 'ZZ1' WHERE CustID = 'HQ0001'");
    addCustomer("HQ0002", "HQ", "TWO", "700101-14-5555");
    Exec("UPDATE CustMast SET CustStatus = 'AMLA' WHERE CustID = 'HQ0002'");
    QString err;
    ASSERT_TRUE(db_->open(ConnName::Central, Store::Central, true, &err)) << err.toStdString();
    // The NRIC is empty, so the identity match has to come from the passport number, which equals
    // the CustOIC of HQ0001.
    Exec("INSERT INTO AMLAMast (RefNo, Name, NRIC, PassportNo, OtherInformation) VALUES ('R-2', 'ONE', '', 'A1234567', '')",
         {}, ConnName::Central);
    // The data source is read while the connection is still open, then handed over through the
    // install setting so that the screen can open the central database by itself.
    const QString central = db_->dataSource(ConnName::Central);
    Db::close(ConnName::Central);
    SetInstallSetting("CentralDataSource", central);
    Sys.AMLA = true;
    ScriptedResponder r;
    HandOverText = "Edit Customer";
    HandOverCustID = "HQ0001";
    NewCustFrm f;
    // The customer is loaded while the form is being built, so the warning is already there.
    ASSERT_EQ(r.prompts().size(), 1);
    EXPECT_TRUE(r.lastText().startsWith("AML/CFT detected on Passport No: A1234567"));
    EXPECT_EQ(f.fieldText("CustStatus"), "AMLA");
    EXPECT_FALSE(combo(f, "CustStatus")->isEnabled());
    // Stored without any save by the user.
    EXPECT_EQ(value("SELECT CustStatus FROM CustMast WHERE CustID = 'HQ0001'"), "AMLA");
    f.CmdClear_Click();
    EXPECT_EQ(f.fieldText("CustStatus"), "ACTIVE");
    // The lock belongs to the customer that matched, so clearing the screen has to lift it.
    EXPECT_TRUE(combo(f, "CustStatus")->isEnabled());
    r.clear();
    f.setFieldText("CustID", "HQ0002");
    f.LoadCustomer();
    EXPECT_TRUE(r.prompts().isEmpty());
    EXPECT_EQ(f.fieldText("CustStatus"), "AMLA"); // kept, and open for change
    EXPECT_TRUE(combo(f, "CustStatus")->isEnabled());
    HandOverCustID.clear();
}

// The referrer list is edited in memory, and RefererMast changes only when the customer is saved.
// AddEditCmd_Click adds a row or replaces one depending on the selection, so the selection decides
// what is overwritten.
TEST_F(CustScreenTest, ReferrerListIsAWorkingCopy)
{
    addCustomer("HQ0001", "HQ", "ONE");
    // The null email checks that a missing column value does not stop the row from loading.
    Exec("INSERT INTO RefererMast (CustID, RefererName, RefererCompIncome, Refereremail) VALUES ('HQ0001', 'ZUL', 100, NULL)");
    Exec("INSERT INTO RefererMast (CustID, RefererName, RefererCompIncome) VALUES ('HQ0001', 'AMY', 0)");
    UserAllowEdit = true;
    ScriptedResponder r;
    HandOverText = "Edit Customer";
    HandOverCustID = "HQ0001";
    NewCustFrm f;
    auto* lv = f.findChild<QTreeWidget*>("RefLV");
    ASSERT_EQ(lv->topLevelItemCount(), 2);
    // Loaded by name, not in the order of the inserts: the row inserted second comes first.
    EXPECT_EQ(lv->topLevelItem(0)->text(0), "AMY");
    EXPECT_EQ(lv->topLevelItem(1)->text(7), "100.00");
    // No row may be selected after loading, or the first entry typed would replace it instead of
    // being added.
    EXPECT_TRUE(lv->selectedItems().isEmpty());
    f.AddEditCmd_Click();
    EXPECT_EQ(r.lastText(), "Referrer Name is require");
    f.setFieldText("RefererName", "ben");
    f.FieldRule_LostFocus("RefererName");
    EXPECT_EQ(f.fieldText("RefererName"), "BEN");
    f.AddEditCmd_Click();
    ASSERT_EQ(lv->topLevelItemCount(), 3);
    // New rows go to the end without sorting, and an income left empty becomes "0", while a stored
    // 100 is shown as "100.00".
    EXPECT_EQ(lv->topLevelItem(2)->text(7), "0");
    EXPECT_EQ(f.fieldText("RefererName"), "");
    // Making the row current does not stand in for the mouse click, so the click handler is called
    // next to copy the row into the boxes.
    lv->setCurrentItem(lv->topLevelItem(1));
    f.RefLV_Click();
    EXPECT_EQ(f.fieldText("RefererName"), "ZUL");
    f.setFieldText("RefererRelationship", "FRIEND");
    f.AddEditCmd_Click();
    // With a row selected the entry replaces it: still three rows, and row 1 has the new
    // relationship in column 3.
    EXPECT_EQ(lv->topLevelItemCount(), 3);
    EXPECT_EQ(lv->topLevelItem(1)->text(3), "FRIEND");
    lv->setCurrentItem(lv->topLevelItem(0));
    f.RefLV_Click();
    r.answer(MsgResNo);
    f.Command22_Click();
    EXPECT_EQ(r.lastText(), "Confirm to Remove Referrer AMY ?");
    EXPECT_EQ(lv->topLevelItemCount(), 3);
    r.answer(MsgResYes);
    f.Command22_Click();
    // Rows left in the list: the one loaded second and the one added. The table still holds the
    // two original rows until the save.
    EXPECT_EQ(lv->topLevelItemCount(), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RefererMast WHERE CustID = 'HQ0001'"), 2); // nothing stored yet
    EXPECT_EQ(value("SELECT RefererName FROM RefererMast WHERE CustID = 'HQ0001' ORDER BY RefererName"), "AMY");
    // A typed referrer not yet in the list: "No" leaves it out.
    f.setFieldText("RefererName", "CHAN");
    r.clear();
    // The answers are used in the order queued: No to the question about the unsaved referrer,
    // then Yes to saving the customer.
    r.answer(MsgResNo);
    r.answer(MsgResYes);
    f.SaveCmd_Click();
    ASSERT_EQ(r.texts().value(0), "Save Unsave Referrer ?");
    EXPECT_EQ(r.lastText(), "Customer ID HQ0001 saved");
    const Recordset rs = OpenQuery("SELECT RefererName, RefererRelationship FROM RefererMast WHERE CustID = 'HQ0001' ORDER BY RefererName");
    // The save makes the table equal to the list: the removed referrer is gone, the added one is
    // there, and the one typed but left out was not stored.
    ASSERT_EQ(rs.rowCount(), 2);
    EXPECT_EQ(rs.text(0, "RefererName"), "BEN");
    EXPECT_EQ(rs.text(1, "RefererRelationship"), "FRIEND");
    HandOverCustID.clear();
}

// In delete mode the save button deletes. The edit right does not cover this; the user's level
// does, and it is read at the click, since it is raised here while the form is open.
TEST_F(CustScreenTest, SaveInDeleteModeNeedsTheDeleteRightAndAConfirmation)
{
    addCustomer("HQ0001", "HQ", "ONE");
    UserAllowEdit = true;
    ScriptedResponder r;
    HandOverText = "Delete Customer";
    NewCustFrm f;
    EXPECT_EQ(button(f, "SaveCmd")->text(), "&Delete");
    f.setFieldText("CustID", "HQ0001");
    f.LoadCustomer();
    r.clear();
    f.SaveCmd_Click();
    EXPECT_EQ(r.lastText(), "User CLERK1 Level not allow to edit or delete Customer record");
    CurrentUserLevel = 3;
    r.clear();
    r.answer(MsgResNo);
    f.SaveCmd_Click();
    ASSERT_EQ(r.prompts().size(), 1);
    EXPECT_EQ(r.lastText(), "Confirm to delete customer HQ0001 ONE ?");
    // The question carries the window's title, with the company name, while the message after the
    // delete carries the mode alone.
    EXPECT_EQ(r.lastTitle(), "Delete Customer - Head Office");
    EXPECT_EQ(count("SELECT COUNT(*) FROM CustMast"), 1);
    // Yes: exactly one question, then the delete, its message and a cleared screen.
    r.clear();
    r.answer(MsgResYes);
    f.SaveCmd_Click();
    EXPECT_EQ(r.texts(), QStringList({"Confirm to delete customer HQ0001 ONE ?", "Customer ID HQ0001 deleted"}));
    EXPECT_EQ(r.lastTitle(), "Delete Customer");
    EXPECT_EQ(count("SELECT COUNT(*) FROM CustMast"), 0);
    // After a delete the form goes back to edit mode with an open code box, so another press of
    // the button cannot delete again.
    EXPECT_EQ(f.CustomerScreenMode, "Edit Customer");
    EXPECT_EQ(f.windowTitle(), "Edit Customer - Head Office");
    EXPECT_EQ(f.fieldText("CustID"), "");
    EXPECT_TRUE(edit(f, "CustID")->isEnabled());
}

// The delete button works in another mode than "Delete Customer", but asks for a password before
// the usual question. The button was enabled because the level was set before the form was built.
TEST_F(CustScreenTest, DeleteButtonAsksThePasswordThenOneQuestion)
{
    addCustomer("HQ0001", "HQ", "ONE");
    CurrentUserLevel = 3;
    ScriptedResponder r;
    HandOverText = "Inquiry Customer";
    HandOverCustID = "HQ0001";
    NewCustFrm f;
    ASSERT_TRUE(button(f, "CmdDelete")->isEnabled());
    QString typed = "wrong";
    int passwordShown = 0;
    // typed is captured by reference, so changing it between clicks changes what the window
    // receives without installing a new interceptor.
    auto previous = SetModalInterceptor([&](QDialog& d) -> std::optional<int> {
        if (d.objectName() != QLatin1String("AccessPasswordFrm")) return 0;
        ++passwordShown;
        QTest::keyClicks(d.findChild<QLineEdit*>(QStringLiteral("Text1")), typed);
        // The real window decides: Return triggers its own check, and its result is passed on,
        // unlike CoSign, which returns a fixed 1.
        QTest::keyClick(d.findChild<QLineEdit*>(QStringLiteral("Text1")), Qt::Key_Return);
        return d.result();
    });
    f.CmdDelete_Click(); // another password: silently nothing
    EXPECT_EQ(passwordShown, 1);
    EXPECT_TRUE(r.prompts().isEmpty());
    typed = "pw1";
    r.answer(MsgResNo);
    f.CmdDelete_Click();
    ASSERT_EQ(r.texts(), QStringList({"Confirm to delete customer HQ0001 ONE ?"}));
    EXPECT_EQ(r.lastTitle(), "Inquiry Customer - Head Office");
    EXPECT_EQ(count("SELECT COUNT(*) FROM CustMast"), 1);
    r.clear();
    r.answer(MsgResYes);
    f.CmdDelete_Click();
    // The lambda refers to local variables of this test, so it must be taken out before they go
    // out of scope.
    SetModalInterceptor(previous);
    EXPECT_EQ(r.texts(), QStringList({"Confirm to delete customer HQ0001 ONE ?", "Customer ID HQ0001 deleted"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM CustMast"), 0);
    EXPECT_EQ(f.CustomerScreenMode, "Edit Customer");
    // An empty code box: not even the password is asked.
    f.CmdDelete_Click();
    EXPECT_EQ(passwordShown, 3);
    HandOverCustID.clear();
}

// Leaving a date box checks the date and rewrites it as dd-MM-yyyy. A wrong text is reported but
// stays in the box to be corrected, and an empty box is accepted.
TEST_F(CustScreenTest, DateFieldChecksInBothLanguages)
{
    ScriptedResponder r;
    HandOverText = "New Customer";
    // A null en means that no message is expected; kept is the text that must be in the box
    // afterwards.
    struct Case { const char* field; const char* typed; const char* en; const char* zh; const char* kept; };
    for (bool zh : {false, true}) {
        SetLanguage(zh);
        // Built anew in each pass, after the language has been set.
        NewCustFrm f;
        // "1/3/2020" is read day first and becomes 01-03-2020, the first of March. 31-02-2024 has
        // the right shape but is not a day of the calendar.
        for (const Case& c : {Case{"TrxDate", "31-02-2024", "Invaid Date, please check", "日期不正确，请检查", "31-02-2024"},
                              Case{"StartWorkDate", "1/3/2020", nullptr, nullptr, "01-03-2020"},
                              Case{"StartWorkDate", "soon", "Invalid date format", "日期不正确", "soon"},
                              Case{"EndWorkDate", "x", "Invalid date", "日期不正确", "x"},
                              Case{"TrxDate", "", nullptr, nullptr, ""}}) {
            r.clear();
            f.setFieldText(c.field, QString::fromUtf8(c.typed));
            f.DateField_LostFocus(QString::fromLatin1(c.field));
            if (c.en) {
                EXPECT_EQ(r.lastText(), QString::fromUtf8(zh ? c.zh : c.en)) << c.field;
                // The title is the same in both languages: it is the mode's name, which is not
                // translated.
                EXPECT_EQ(r.lastTitle(), "New Customer");
            } else {
                EXPECT_TRUE(r.prompts().isEmpty()) << c.field;
            }
            EXPECT_EQ(f.fieldText(c.field), QString::fromUtf8(c.kept));
        }
    }
}

// Switching between a company and a person changes captions and which boxes are open, and drops
// values that belong to the other type. The second half checks the rules applied when a text box
// loses focus.
TEST_F(CustScreenTest, CustomerTypeAndStatusHandling)
{
    ScriptedResponder r;
    HandOverText = "New Customer";
    NewCustFrm f;
    f.setFieldText("AreaCode", "COMPANY");
    EXPECT_TRUE(combo(f, "OldCode")->isEnabled());
    EXPECT_EQ(f.findChild<QTabWidget*>("SSTab1")->tabText(0), "Borrower");
    // Company values entered on purpose, to see them emptied by the switch back to PERSONAL; an
    // index of -1 means nothing is chosen in the list.
    f.setFieldText("CompNo", "123-X");
    f.setFieldText("OldCode", "Bumi");
    f.setFieldText("AreaCode", "PERSONAL");
    EXPECT_EQ(f.fieldText("CompNo"), "");
    EXPECT_EQ(combo(f, "OldCode")->currentIndex(), -1);
    EXPECT_EQ(f.findChild<QLabel*>("Label58")->text(), "Start Working Date");
    f.StartNewCustomer();
    f.CmdClear_Click();
    // Clearing leaves new-customer mode: the form becomes an edit screen whose code box can be
    // typed into.
    EXPECT_EQ(f.windowTitle(), "Edit Customer - Head Office");
    EXPECT_TRUE(edit(f, "CustID")->isEnabled());
    // Outer spaces are dropped and inner runs become one space. The rules go by field: the city
    // below keeps its small letters, while the nickname is put in capitals.
    f.setFieldText("CustName", "  TAN   AH  KOW ");
    f.FieldRule_LostFocus("CustName");
    EXPECT_EQ(f.fieldText("CustName"), "TAN AH KOW");
    f.setFieldText("CustCity", "Ipoh");
    f.FieldRule_LostFocus("CustCity");
    EXPECT_EQ(f.fieldText("CustCity"), "Ipoh");
    f.setFieldText("CustNickName", "Kow");
    f.FieldRule_LostFocus("CustNickName");
    EXPECT_EQ(f.fieldText("CustNickName"), "KOW");
    f.setFieldText("CustCompIncome", "12x");
    f.IncomeBox_LostFocus("CustCompIncome");
    EXPECT_EQ(r.lastText(), "Invalid Amount, Please check");
}

// Captions are checked by widget name and column number, so moving a column or renaming a label
// shows up here as a wrong text.
TEST_F(CustScreenTest, ChineseCaptionsOfEachMode)
{
    SetLanguage(true);
    ScriptedResponder r;
    struct Case { const char* mode; const char* title; const char* lbl; const char* save; };
    // The save button keeps the Alt+letter of its English caption ("&Delete" when deleting).
    for (const Case& c : {Case{"New Customer", "新顾客资料 - Head Office", "新顾客资料", "储存(&S)"},
                          Case{"Edit Customer", "顾客资料 - Head Office", "顾客资料", "储存(&S)"},
                          Case{"Delete Customer", "刪除顾客资料 - Head Office", "刪除顾客资料", "储存(&D)"},
                          Case{"Inquiry Customer", "顾客资料 - Head Office", "顾客资料", "储存(&S)"}}) {
        // The mode is handed over in English even when the screen is Chinese; it is a key, and
        // only the captions made from it are translated.
        HandOverText = QString::fromUtf8(c.mode);
        NewCustFrm f;
        EXPECT_EQ(f.windowTitle(), QString::fromUtf8(c.title)) << c.mode;
        EXPECT_EQ(f.findChild<QLabel*>("CustLbl")->text(), QString::fromUtf8(c.lbl));
        EXPECT_EQ(button(f, "SaveCmd")->text(), QString::fromUtf8(c.save));
        EXPECT_EQ(f.findChild<QTabWidget*>("SSTab1")->tabText(0), "个人资料");
        auto* lv = f.findChild<QTreeWidget*>("RefLV");
        // Each heading and label names its own field.
        EXPECT_EQ(QStringList({lv->headerItem()->text(8), lv->headerItem()->text(9), lv->headerItem()->text(10)}),
                  QStringList({"地址", "性别", "种族"}));
        auto* pay = f.findChild<QTableWidget*>("PaymentRecordDG");
        EXPECT_EQ(QStringList({pay->horizontalHeaderItem(1)->text(), pay->horizontalHeaderItem(3)->text(),
                               pay->horizontalHeaderItem(11)->text()}),
                  QStringList({"收据号码", "还账日期", "备忘录"}));
        EXPECT_EQ(f.findChild<QLabel*>("Label12")->text(), "学历");
        EXPECT_EQ(f.findChild<QLabel*>("lblCustPostCode")->text(), "邮区 / 城市");
        EXPECT_EQ(f.findChild<QTableWidget*>("vsd3")->horizontalHeaderItem(2)->text(), "文件名称");
        EXPECT_EQ(f.findChild<QTableWidget*>("vsd")->horizontalHeaderItem(2)->text(), "贷款代号");
    }
    // A fresh form, since the loop's forms are gone, to check a message and a caption that changes
    // with the customer type.
    HandOverText = "New Customer";
    NewCustFrm f;
    f.SaveCmd_Click();
    EXPECT_EQ(r.lastText(), "需要顾客名子");
    f.setFieldText("AreaCode", "COMPANY");
    EXPECT_EQ(f.findChild<QLabel*>("Label19")->text(), "联络人");
}

TEST_F(CustScreenTest, MenuItemsOpenTheirModes)
{
    // The actions must be registered before they can be looked up by menu name.
    RegisterCustomerMenuActions();
    QStringList seen;
    // Stands in for the user: it notes the mode and title of each form as it opens and closes it
    // with 0, so the menu action returns at once.
    auto previous = SetModalInterceptor([&](QDialog& d) -> std::optional<int> {
        auto* f = qobject_cast<NewCustFrm*>(&d);
        if (f) seen << f->CustomerScreenMode + "|" + f->windowTitle();
        return 0;
    });
    for (const char* m : {"NewCustMnu", "EditCustMnu", "DelCustMnu"}) {
        ASSERT_TRUE(HasMenuAction(QString::fromLatin1(m)));
        FindMenuAction(QString::fromLatin1(m))();
        // The action clears the handed-over mode when it is done, so the next form cannot pick it
        // up by mistake.
        EXPECT_TRUE(HandOverText.isEmpty());
    }
    SetModalInterceptor(previous);
    EXPECT_EQ(seen, QStringList({"New Customer|New Customer - Head Office", "Edit Customer|Edit Customer - Head Office",
                                 "Delete Customer|Delete Customer - Head Office"}));
}

// Draws every tab in both languages, which catches a tab that cannot be painted even when no
// pictures are wanted.
TEST_F(CustScreenTest, ScreenshotsOfEveryTab)
{
    // Optional: without this variable the pictures are still made and checked, but not saved.
    const QString dir = qEnvironmentVariable("KESTREL_SCREENSHOT_DIR");
    addCustomer("HQ0001", "HQ", "TAN AH KOW", "800101-14-5555");
    Exec("INSERT INTO RefererMast (CustID, RefererName, RefererRelationship, RefererCompIncome) VALUES ('HQ0001', 'ALI', 'FRIEND', 1500)");
    ScriptedResponder r;
    for (bool zh : {false, true}) {
        SetLanguage(zh);
        HandOverText = "Edit Customer";
        HandOverCustID = "HQ0001";
        NewCustFrm f;
        f.resize(1180, 720);
        auto* tabs = f.findChild<QTabWidget*>("SSTab1");
        for (int i = 0; i < tabs->count(); ++i) {
            // The tab has to be brought to the front first, because grab paints the form as it
            // currently shows.
            tabs->setCurrentIndex(i);
            const QPixmap p = f.grab();
            EXPECT_FALSE(p.isNull());
            // The name carries language and tab number, for example cust_zh_tab0.png, so the
            // second pass does not overwrite the first.
            if (!dir.isEmpty()) p.save(QDir(dir).filePath(QStringLiteral("cust_%1_tab%2.png").arg(zh ? "zh" : "en").arg(i)));
        }
    }
    HandOverCustID.clear();
}
