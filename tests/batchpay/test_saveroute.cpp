// The batch payment screens' saves run by their Alt letters while a grid cell still holds a
// bad value being typed: the cell's check refuses it, nothing is stored or posted and the focus
// stays in the grid.
#include "batchpay_fixture.h"
#include "batchpay/ui/PaymentListFrm.h"
#include "batchpay/ui/PaymentReaderfrm.h"
#include "support/test_saveroute.h"
#include <QPushButton>

class BatchSaveRouteTest : public BatchPayTest {
protected:
    void SetUp() override
    {
        BatchPayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        loan_ = bookLoan("HQ0001");
    }
    void TearDown() override
    {
        HandOverLoanID.clear();
        BatchPayTest::TearDown();
    }
    static inline QString loan_;
    static std::unique_ptr<QWidget> plannedList()
    {
        HandOverLoanID = loan_;
        return std::make_unique<PaymentListFrm>();
    }
    // The cheques and instalments due today, read into the grid.
    static std::unique_ptr<QWidget> dueToday()
    {
        auto f = std::make_unique<PaymentReaderfrm>();
        f->findChild<QPushButton*>("SSCommand2")->click();
        return f;
    }
};

TEST_F(BatchSaveRouteTest, ABadCellTypedBeforeTheSaveLetterIsRefusedAndNothingIsStored)
{
    const QStringList planned{QStringLiteral("PaymentList")};
    const QStringList posted{QStringLiteral("PaymentMast"), QStringLiteral("LoanMast"), QStringLiteral("SchMast")};
    auto cell = [](int row, int col) {
        return [row, col](QWidget& w) { return OpenCellEditor(w.findChild<QTableWidget*>("vsd"), row, col); };
    };
    const SaveRouteCase cases[] = {
        {"planned amount", plannedList, "vsd", "1OO", "Command1", "Invalid amount", planned, cell(1, 3)},
        {"planned date", plannedList, "vsd", "31-02-2024", "Command1", "Invalid date", planned, cell(1, 2)},
        {"amount of a payment to post", dueToday, "vsd", "9E", "SSCommand1", "Invalid amount", posted,
         cell(0, PaymentReaderfrm::ColPayment)},
        // Dates outside 01-01-1901 to 31-12-2100.
        {"planned date after 2100", plannedList, "vsd", "01-01-2101", "Command1", "Invalid date", planned, cell(1, 2)},
        {"pay date of a payment to post before 1901", dueToday, "vsd", "01-01-1899", "SSCommand1", "Invalid Date", posted,
         cell(0, PaymentReaderfrm::ColPayDate)},
    };
    for (const SaveRouteCase& c : cases) ExpectSaveRefusedByEveryRoute(c);
}

// A good value still being typed in a cell is what the save stores: the save commits it first.
TEST_F(BatchSaveRouteTest, TheSaveStoresTheCellStillBeingTyped)
{
    ScriptedResponder r;
    auto w = plannedList();
    ASSERT_TRUE(ShowActive(*w));
    auto* save = w->findChild<QAbstractButton*>("Command1");
    QWidget* editor = OpenCellEditor(w->findChild<QTableWidget*>("vsd"), 1, 3);
    ASSERT_TRUE(editor);
    TypeInto(editor, QStringLiteral("193.33"));
    RunCommandFrom(editor, save);
    EXPECT_EQ(r.texts(), QStringList({"Confirm to save Payment Schedule ?", "Payment Schedule saved"}));
    EXPECT_EQ(money("SELECT PayAmt FROM PaymentList WHERE LoanID = ? AND SeqNo = 2", {loan_}), m("193.33"));
}
