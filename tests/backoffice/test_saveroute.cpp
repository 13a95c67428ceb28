// The back-office screens' saves run by their Alt letters (a click where the save has none)
// while the focus is still in a box or grid cell holding a bad value: the value is refused,
// nothing is stored and the focus stays where it was typed.
#include "backoffice/cashbook.h"
#include "backoffice/expenses.h"
#include "backoffice/gold.h"
#include "backoffice/suppliers.h"
#include "backoffice/ui/CashBookFrm.h"
#include "backoffice/ui/FrmBuyGold.h"
#include "backoffice/ui/FrmSellGold.h"
#include "backoffice/ui/PersonalEpxFrm.h"
#include "backoffice/ui/SuppTransfrm.h"
#include "backoffice/ui/Supplierfrm.h"
#include "fixture.h"
#include "support/test_saveroute.h"
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>

// Stores one buy, supplier, supplier document, expense and cash-book entry, and offers functions
// that build a screen already holding one of them or a new record typed in full. Those functions
// are static so that a case table can name them as plain functions; with no test object to reach,
// they read the record numbers from static members.
class BackOfficeSaveRouteTest : public BackOfficeTest {
protected:
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The category, gold type and customer go in first, as the records below refer to them by
        // code.
        Exec(QStringLiteral("INSERT INTO CashBookCat (CatCode, CatDesc) VALUES ('GEN', 'General')"));
        Exec(QStringLiteral("INSERT INTO GoldTypeMast (GoldID, GoldDesc) VALUES ('916', '916')"));
        Exec(QStringLiteral("INSERT INTO CustMast (CustID, CustName) VALUES ('C1', 'TAN AH KOW')"));
        GoldBuy b;
        b.CompCode = QStringLiteral("HQ");
        b.CustID = QStringLiteral("C1");
        b.UserID = QStringLiteral("U1");
        b.TrxDate = QDateTime(QDate(2024, 3, 5), QTime(9, 0));
        GoldLine l;
        l.GoldID = QStringLiteral("916");
        l.GoldDesc = QStringLiteral("RING");
        l.LoanAmt = Money::fromWhole(20);
        b.lines << l;
        // Total and paid both equal the single line's 20.
        b.TotAmt = b.PayAmt = Money::fromWhole(20);
        buy_ = SaveGoldBuy(b).LoanID;
        Supplier s;
        s.CompCode = QStringLiteral("HQ");
        s.SuppName = QStringLiteral("ACME");
        s.TrxDate = QDate(2024, 3, 1);
        s.UserID = QStringLiteral("U1");
        supp_ = SaveSupplier(s).SuppID;
        SupplierTransRow t;
        // The document belongs to the supplier just saved, so the supplier's save has to come
        // first.
        t.SuppID = supp_;
        t.CompCode = QStringLiteral("HQ");
        t.TrxDate = QDate(2024, 3, 2);
        t.TransDesc = QStringLiteral("PAPER");
        t.TransType = QStringLiteral("Invoice");
        t.TransAmt = Money::fromWhole(100);
        t.UserID = QStringLiteral("U1");
        trans_ = SaveSupplierTrans(t).TransID;
        ExpenseRow e;
        e.CompCode = QStringLiteral("HQ");
        e.UserID = QStringLiteral("U1");
        e.TrxDate = QDate(2024, 3, 3);
        e.TrxDesc = QStringLiteral("LUNCH");
        e.CreditAmt = Money::fromWhole(30);
        e.CBCat = QStringLiteral("GEN");
        e.Bank = QStringLiteral("CASH");
        expense_ = SaveExpense(e, {}).TrxID;
        CashBookEntry c;
        c.CompCode = QStringLiteral("HQ");
        c.TranDate = QDateTime(QDate(2024, 3, 4), QTime(10, 0));
        // Takes the first type on offer; value(0) gives an empty string rather than reading past
        // the end if the list is empty.
        c.TranType = CashBookTypes().value(0);
        c.TranDesc = QStringLiteral("FLOAT");
        c.TranAmt = Money::fromWhole(50);
        c.CatCode = QStringLiteral("GEN");
        cash_ = SaveCashBookEntry(c).DocID;
        // A failed save would leave its number empty and the screens below would open without
        // their record. A fatal failure here keeps the test body from running.
        ASSERT_FALSE(buy_.isEmpty() || supp_.isEmpty() || trans_.isEmpty() || expense_.isEmpty() || cash_.isEmpty());
    }
    // The screen builders leave their numbers in these globals, so they are emptied before the
    // next test.
    void TearDown() override
    {
        HandOverSuppID.clear();
        HandOverTransID.clear();
        HandOverLoanID.clear();
        BackOfficeTest::TearDown();
    }
    // Numbers of the stored records, written anew by each SetUp.
    static inline QString buy_, supp_, trans_, expense_, cash_;

    // The buy screen takes its loan number from the hand-over global, which is therefore set
    // before the screen is built.
    static std::unique_ptr<QWidget> storedBuy()
    {
        ActionTitle = QStringLiteral("Buy Gold");
        HandOverLoanID = buy_;
        return std::make_unique<FrmBuyGold>();
    }
    // The buy's gold sold on the day it was bought, listed for the sale.
    static std::unique_ptr<QWidget> goldForSale()
    {
        ActionTitle = QStringLiteral("Sell Gold");
        auto f = std::make_unique<FrmSellGold>();
        f->DateFrom->setText(QStringLiteral("05-03-2024"));
        f->DateTo->setText(QStringLiteral("05-03-2024"));
        // The search must run before the screen is returned, because the cases open an editor in
        // row 0 of the list. The dates are both the buy's own day, so its ring is found.
        f->CmdGo->click();
        return f;
    }
    static std::unique_ptr<QWidget> storedSupplier()
    {
        ActionTitle = QStringLiteral("Supplier");
        auto f = std::make_unique<Supplierfrm>();
        f->SuppID->setText(supp_);
        // Setting the text does not leave the box, so the load that Tab would bring is called
        // directly. The expense and cash-book builders do the same.
        f->LoadSupplier();
        return f;
    }
    // A new supplier typed in full.
    static std::unique_ptr<QWidget> newSupplier()
    {
        // The required fields are filled with good values, so that a refusal can only come from
        // the one bad value the case types in.
        ActionTitle = QStringLiteral("Supplier");
        auto f = std::make_unique<Supplierfrm>();
        f->TrxDate->setText(QStringLiteral("05-03-2024"));
        f->SuppName->setText(QStringLiteral("NEW CO"));
        return f;
    }
    // A new document of the supplier typed in full.
    static std::unique_ptr<QWidget> newDocument()
    {
        ActionTitle = QStringLiteral("Supplier Transaction");
        HandOverSuppID = supp_;
        // A case that opened the stored document leaves its number here; without this line the new
        // document would open as that one.
        HandOverTransID.clear();
        auto f = std::make_unique<SuppTransfrm>();
        f->TrxDate->setText(QStringLiteral("05-03-2024"));
        f->TransType->setCurrentIndex(f->TransType->findText(QStringLiteral("Invoice")));
        f->TransAmt->setText(QStringLiteral("10.00"));
        f->TransDesc->setPlainText(QStringLiteral("INK"));
        return f;
    }
    // Unlike the new document, this hands over both numbers, so the screen opens on the stored
    // invoice of 100.
    static std::unique_ptr<QWidget> storedDocument()
    {
        ActionTitle = QStringLiteral("Supplier Transaction");
        HandOverSuppID = supp_;
        HandOverTransID = trans_;
        return std::make_unique<SuppTransfrm>();
    }
    static std::unique_ptr<QWidget> storedExpense()
    {
        ActionTitle = QStringLiteral("Expenses");
        auto f = std::make_unique<PersonalEpxFrm>();
        f->TrxID->setText(expense_);
        f->LoadExpense();
        return f;
    }
    static std::unique_ptr<QWidget> storedCashEntry()
    {
        ActionTitle = QStringLiteral("Cash Book");
        auto f = std::make_unique<CashBookFrm>();
        // The number box is found by its object name, which has to stay CashBookNo: findChild
        // gives null for a name it cannot find.
        f->findChild<QLineEdit*>("CashBookNo")->setText(cash_);
        f->LoadCashBookEntry();
        return f;
    }
};

// Runs a table of bad values through the screens. Each case names the screen builder, the box, the
// value typed, the save button, the message expected and the tables that must stay as they were; a
// grid case adds a function that opens the cell's editor.
TEST_F(BackOfficeSaveRouteTest, ABadValueTypedBeforeTheSaveLetterIsRefusedAndNothingIsStored)
{
    // The tables compared for each kind of record. Gold takes both the buy and its lines, since a
    // half-done save could change either one.
    const QStringList gold{QStringLiteral("GoldTransMast"), QStringLiteral("LoanCollateral")};
    const QStringList suppliers{QStringLiteral("SupplierMast")}, documents{QStringLiteral("SupplierTrans")};
    const QStringList expenses{QStringLiteral("PersonalExp")}, cash{QStringLiteral("CashBook"), QStringLiteral("CompMast")};
    // Makes a cell opener for one column of row 0. The column is captured by value because the
    // returned function is called after cellOf has ended.
    auto cellOf = [](int col) {
        return [col](QWidget& w) { return OpenCellEditor(w.findChild<QTableWidget*>("Vsd2"), 0, col); };
    };
    // The bad amounts 1O0, 2O, 1OO and 5O contain the letter O, so they look like numbers but are
    // not. The date 31-02-2024 has the right form but no such day exists, while 01-01-2101 is a
    // real date one day past the last one accepted.
    const SaveRouteCase cases[] = {
        {"buy date", storedBuy, "TrxDate", "31-02-2024", "SaveCmd", "Invalid Date", gold},
        {"buy's other amount", storedBuy, "OtherAmt", "1O0", "SaveCmd", "Invalid Amount", gold},
        {"buy price of a line", storedBuy, "Vsd2", "2O", "SaveCmd", "Invalid Confirmed Amt", gold, cellOf(FrmBuyGold::ColBuy)},
        {"sold amount of a line", goldForSale, "Vsd2", "abc", "SaveCmd", "Invalid Amount", gold, cellOf(FrmSellGold::ColSoldAmt)},
        {"sold date of a line", goldForSale, "Vsd2", "31-02-2024", "SaveCmd", "Invalid Date", gold, cellOf(FrmSellGold::ColSoldDate)},
        {"supplier date", storedSupplier, "TrxDate", "31-02-2024", "SaveCmd", "Invalid Date", suppliers},
        {"supplier code not stored", newSupplier, "SuppID", "HQ#S9999", "SaveCmd", "Supplier ID HQ#S9999 not found", suppliers},
        {"document amount", storedDocument, "TransAmt", "1OO", "SaveCmd", "Invalid amount", documents},
        {"document date", storedDocument, "TrxDate", "31-02-2024", "SaveCmd", "Invalid Date", documents},
        {"document's loan not stored", newDocument, "LoanID", "NOLOAN", "SaveCmd", "Loan ID NOLOAN not found", documents},
        {"document number not stored", newDocument, "TransID", "HQ#T9999", "SaveCmd", "Record HQ#T9999 not found", documents},
        {"negative expense", storedExpense, "CreditAmt", "-30", "SaveCmd", "Credit Amount cannot less then 0", expenses},
        {"expense date", storedExpense, "ExpDate", "31-02-2024", "SaveCmd", "Invalid Expenses Date", expenses},
        {"expense number not stored", storedExpense, "TrxID", "HQ#E9999", "SaveCmd", "Record not found", expenses},
        {"cash book amount", storedCashEntry, "TranAmt", "5O", "SaveCmd", "Invalid Amount, Please check", cash},
        {"cash book date", storedCashEntry, "TranDate", "31-02-2024", "SaveCmd", "Invalid Date, Please check", cash},
        // Dates outside 01-01-1901 to 31-12-2100.
        {"buy date after 2100", storedBuy, "TrxDate", "01-01-2101 10:00", "SaveCmd", "Invalid Date", gold},
        {"sold date before 1901", goldForSale, "Vsd2", "01-01-1899", "SaveCmd", "Invalid Date", gold, cellOf(FrmSellGold::ColSoldDate)},
        {"supplier date after 2100", storedSupplier, "TrxDate", "01-01-2101", "SaveCmd", "Invalid Date", suppliers},
        {"document date before 1901", storedDocument, "TrxDate", "01-01-1899", "SaveCmd", "Invalid Date", documents},
        {"expense date after 2100", storedExpense, "ExpDate", "01-01-2101", "SaveCmd", "Invalid Expenses Date", expenses},
        {"cash book date before 1901", storedCashEntry, "TranDate", "01-01-1899", "SaveCmd", "Invalid Date, Please check", cash},
    };
    for (const SaveRouteCase& c : cases) ExpectSaveRefusedByEveryRoute(c);
}

// The buy's save itself refuses a buy without a date or dated outside 1901-2100, whatever the
// screen did.
TEST_F(BackOfficeSaveRouteTest, TheBuySaveRefusesABuyWithoutADate)
{
    // SetUp has already stored a buy, so the rows are compared with this copy rather than counted
    // against zero.
    const QStringList before = TableRows(QStringLiteral("GoldTransMast"));
    // An empty QDateTime stands for no date. The other two lie just outside the range: 01-01-2101
    // is the day after the last accepted and 31-12-1900 the day before the first.
    for (const QDateTime& when : {QDateTime(), QDateTime(QDate(2101, 1, 1), QTime(9, 0)), QDateTime(QDate(1900, 12, 31), QTime(9, 0))}) {
        GoldBuy b;
        b.CompCode = QStringLiteral("HQ");
        b.CustID = QStringLiteral("C1");
        b.TrxDate = when;
        // Called without a screen, so the refusal has to come from the save itself and not from a
        // check on a date box.
        const GoldBuySave s = SaveGoldBuy(b);
        EXPECT_FALSE(s.ok) << when.toString().toStdString();
        EXPECT_EQ(s.error, QStringLiteral("Invalid Date"));
    }
    EXPECT_EQ(TableRows(QStringLiteral("GoldTransMast")), before);
}
