// A planned payment is never below 0, on the grid or in the save, and is kept at two decimals.
#include "batchpay_fixture.h"
#include "batchpay/plannedlist.h"
#include "batchpay/ui/PaymentListFrm.h"
#include "support/test_saveroute.h"

class PlannedAmountTest : public BatchPayTest {
protected:
    void SetUp() override
    {
        BatchPayTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it is
        // checked here before a loan is booked.
        if (IsSkipped() || HasFatalFailure()) return;
        loan_ = bookLoan("HQ0001");
    }
    void TearDown() override
    {
        // plannedList leaves the loan ID in a global, which is emptied here so that the next test
        // does not inherit it.
        HandOverLoanID.clear();
        BatchPayTest::TearDown();
    }
    // Static because plannedList runs without a fixture instance: the case table holds it as a
    // plain function.
    static inline QString loan_;
    static std::unique_ptr<QWidget> plannedList()
    {
        HandOverLoanID = loan_;
        return std::make_unique<PaymentListFrm>();
    }
};

TEST_F(PlannedAmountTest, ANegativePaymentTypedBeforeTheSaveLetterIsRefused)
{
    // Both indexes count from 0, so this opens the second row's payment cell.
    auto cell = [](QWidget& w) { return OpenCellEditor(w.findChild<QTableWidget*>("vsd"), 1, 3); };
    const QStringList planned{QStringLiteral("PaymentList")};
    const SaveRouteCase cases[] = {
        {"negative payment", plannedList, "vsd", "-5", "Command1", "Invalid amount", planned, cell},
        {"negative payment with separators", plannedList, "vsd", "-1,000.00", "Command1", "Invalid amount", planned, cell},
    };
    for (const SaveRouteCase& c : cases) ExpectSaveRefused(c);
}

TEST_F(PlannedAmountTest, TheSaveRefusesANegativePaymentAndKeepsTwoDecimals)
{
    QVector<PlannedPaymentRow> rows = LoadPlannedList(loan_);
    // Stops the test when there is no second row, since rows[1] is indexed below.
    ASSERT_GE(rows.size(), 2);
    const QStringList before = TableRows(QStringLiteral("PaymentList"));
    rows[1].payAmt = QStringLiteral("-5");
    QString error;
    EXPECT_FALSE(SavePlannedList(loan_, rows, &error));
    EXPECT_EQ(error, QStringLiteral("Invalid amount"));
    EXPECT_EQ(TableRows(QStringLiteral("PaymentList")), before);

    // Only the refused amount is replaced. The half cent goes up: 10.005 is stored as 10.01, and
    // rows[1] is read back as SeqNo 2.
    rows[1].payAmt = QStringLiteral("10.005");
    ASSERT_TRUE(SavePlannedList(loan_, rows, &error)) << error.toStdString();
    EXPECT_EQ(money("SELECT PayAmt FROM PaymentList WHERE LoanID = ? AND SeqNo = 2", {loan_}), m("10.01"));
}
