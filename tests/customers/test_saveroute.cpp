// The customer screen's save run by its Alt letter while the focus is still in a box holding
// a bad value: the box's rule refuses it, nothing is stored and the focus stays in the box.
#include "custfixture.h"
#include "customers/ui/NewCustFrm.h"
#include "support/test_saveroute.h"

// Seeds one customer, HQ0001, with valid dates and amounts, so that the value a case types is the
// bad one on the screen.
class CustSaveRouteTest : public CustTest {
protected:
    void SetUp() override
    {
        CustTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Exec("INSERT INTO CustMast (CustID, CompCode, CustName, CustNIC, CustGender, CustRace, AreaCode, Employer, CompCatCode, "
             "TrxDate, DOB, CustSpouseDOB, StartWorkDate, CustStatus, CustCompIncome, CustSpouseCompIncome, CreditLimit, UserID) "
             "VALUES ('HQ0001', 'HQ', 'TAN AH KOW', '800101-14-5555', 'MALE', 'MALAY', 'PERSONAL', 'Private', 'NIL', '2024-01-02', "
             "'1980-01-01', '1982-05-05', '2010-03-01', 'ACTIVE', 2500, 1800, 5000, 'CREATOR')");
        // Both rights are granted because the cases edit an existing customer and two of them type
        // into the credit limit.
        UserAllowEdit = true;
        UserAllowCreditLimit = true;
    }
    // Opens HQ0001 for editing. The two globals tell the screen its mode and customer, so they are
    // set before it is built. Being static, the function can stand in the case table without a
    // fixture object.
    static std::unique_ptr<QWidget> editCustomer()
    {
        HandOverText = QStringLiteral("Edit Customer");
        HandOverCustID = QStringLiteral("HQ0001");
        return std::make_unique<NewCustFrm>();
    }
};

TEST_F(CustSaveRouteTest, ABadValueTypedBeforeAltSIsRefusedAndNothingIsStored)
{
    const QStringList tables{QStringLiteral("CustMast")};
    // Each row gives a label, the opener, the box, the typed text, the button, the expected
    // message and the tables to watch. Several dates lie just outside the range: 31-12-1900 is the
    // last day before 1901 and 01-01-2101 the first after 2100. The income "2,5OO" ends in two
    // letters O, not zeros.
    const SaveRouteCase cases[] = {
        {"date of birth after today", editCustomer, "DOB", "31-12-2030", "SaveCmd", "Invalid Date", tables},
        {"date of birth not a date", editCustomer, "DOB", "31-02-1980", "SaveCmd", "Invalid Date", tables},
        {"spouse's date of birth", editCustomer, "CustSpouseDOB", "30-02-1990", "SaveCmd", "Invalid date", tables},
        {"customer date", editCustomer, "TrxDate", "31-02-2024", "SaveCmd", "Invaid Date, please check", tables},
        {"start of work", editCustomer, "StartWorkDate", "soon", "SaveCmd", "Invalid date format", tables},
        {"customer date after 2100", editCustomer, "TrxDate", "01-01-2101", "SaveCmd", "Invaid Date, please check", tables},
        {"start of work before 1901", editCustomer, "StartWorkDate", "01-01-1899", "SaveCmd", "Invalid date format", tables},
        {"end of work after 2100", editCustomer, "EndWorkDate", "01-01-2101", "SaveCmd", "Invalid date", tables},
        {"date of birth before 1901", editCustomer, "DOB", "31-12-1900", "SaveCmd", "Invalid Date", tables},
        {"New IC", editCustomer, "CustNIC", "85A315-10-1234", "SaveCmd", "Invalid New IC, Please check", tables},
        {"income not a number", editCustomer, "CustCompIncome", "2,5OO", "SaveCmd", "Invalid Amount, Please check", tables},
        {"negative income", editCustomer, "CustCompIncome", "-2500", "SaveCmd", "Invalid Amount, Please check", tables},
        {"negative spouse's income", editCustomer, "CustSpouseCompIncome", "-1800", "SaveCmd", "Invalid Amount, Please check", tables},
        {"credit limit not a number", editCustomer, "CreditLimit", "5k", "SaveCmd", "Invalid amount", tables},
        {"negative credit limit", editCustomer, "CreditLimit", "-5000", "SaveCmd", "Invalid amount", tables},
    };
    for (const SaveRouteCase& c : cases) ExpectSaveRefusedByEveryRoute(c);
}

// Another customer's New IC is no bad value: the box's rule tells it once, and the next Alt+S saves.
TEST_F(CustSaveRouteTest, AnotherCustomersNumberIsToldOnceThenAltSSaves)
{
    // HQ0002 starts without a New IC, so typing the number of HQ0001 makes a second holder in the
    // same company.
    Exec("INSERT INTO CustMast (CustID, CompCode, CustName, CustGender, CustRace, AreaCode, Employer, CompCatCode, TrxDate, "
         "CustStatus, CreditLimit, UserID) VALUES ('HQ0002', 'HQ', 'LIM', 'MALE', 'MALAY', 'PERSONAL', 'Private', 'NIL', "
         "'2024-01-02', 'ACTIVE', 0, 'CREATOR')");
    ScriptedResponder r;
    r.takeFocus(true);
    // Set here rather than through editCustomer, which hands over HQ0001.
    HandOverText = QStringLiteral("Edit Customer");
    HandOverCustID = QStringLiteral("HQ0002");
    NewCustFrm f;
    ASSERT_TRUE(ShowActive(f));
    auto* nic = f.findChild<QLineEdit*>("CustNIC");
    auto* save = f.findChild<QAbstractButton*>("SaveCmd");
    const QString held = QString("New IC 800101-14-5555 is belong to HQ customer HQ0001") + QChar(10) + "TAN AH KOW";
    // Drops whatever was told while the screen opened, so the lists below hold only what the save
    // brings up.
    r.clear();
    TypeAndRunCommand(nic, "800101-14-5555", save);
    EXPECT_EQ(r.texts(), QStringList{held});
    EXPECT_TRUE(HoldsFocus(nic));
    // The one row is HQ0001 itself; a count of two would mean that HQ0002 had been stored already.
    EXPECT_EQ(count("SELECT COUNT(*) FROM CustMast WHERE CustNIC = '800101-14-5555'"), 1);

    r.clear();
    // The letter is read from the button's caption, so the test follows a change of mnemonic.
    QTest::keyClick(nic, MnemonicOf(save->text()).toLower().toLatin1(), Qt::AltModifier);
    QTest::qWait(150);
    // The notice comes once more, but now the save goes on to the question and the result.
    // Comparing the whole list also proves that the notice is not repeated within this save.
    EXPECT_EQ(r.texts(), QStringList({held, "Confirm to save ?", "Customer ID HQ0002 saved"}));
    // Both customers now hold the number: the rule informs, it does not forbid.
    EXPECT_EQ(value("SELECT CustNIC FROM CustMast WHERE CustID = 'HQ0002'"), "800101-14-5555");
}
