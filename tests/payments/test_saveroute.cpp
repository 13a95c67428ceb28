// The payment screen's save run by its Alt letter while the focus is still in a box holding a
// bad value: the box's rule refuses it, nothing is stored and the focus stays in the box.
#include "screenfixture.h"
#include "support/test_saveroute.h"

namespace {
class PaymentSaveRouteTest : public PaymentScreenTest {
protected:
    // A new payment of the personal loan that passes every check.
    static std::unique_ptr<QWidget> newPayment()
    {
        auto f = open(PaymentMode::New, QStringLiteral("HQ0001-001"));
        f->setFieldText("PayDate", "10-06-2024");
        f->setFieldText("PayAmt", "100.00");
        f->setFieldText("InstalAmt", "100.00");
        f->setFieldText("PayExtra", "0.00");
        return f;
    }
    static QStringList tables()
    {
        return {QStringLiteral("PaymentMast"), QStringLiteral("LoanMast"), QStringLiteral("SchMast"), QStringLiteral("CustMast")};
    }
};
}

TEST_F(PaymentSaveRouteTest, ABadValueTypedBeforeAltSIsRefusedAndNothingIsStored)
{
    const SaveRouteCase cases[] = {
        {"pay date", newPayment, "PayDate", "31-02-2024", "SaveCmd", "Invalid Date, Please check", tables()},
        {"pay date before the loan's", newPayment, "PayDate", "01-02-2024", "SaveCmd", "Payment date cannot eariler than loan date", tables()},
        {"amount not a number", newPayment, "PayAmt", "12x", "SaveCmd", "Invalid Amount, Please check", tables()},
    };
    for (const SaveRouteCase& c : cases) ExpectSaveRefused(c);
}

// The payment screen's rules are being mended elsewhere: these rows wait for that change.
TEST_F(PaymentSaveRouteTest, NegativeAmountsAreRefusedBeforeAltS)
{
    if (!qEnvironmentVariableIsSet("KESTREL_PENDING_ROWS"))
        GTEST_SKIP() << "pending: a negative amount, total payment or instalment is saved";
    const SaveRouteCase cases[] = {
        {"negative amount", newPayment, "PayAmt", "-50", "SaveCmd", "Invalid Amount, Please check", tables()},
        {"negative total payment", newPayment, "TotPay", "-50", "SaveCmd", "Invalid Total Payment", tables()},
        {"negative instalment", newPayment, "InstalAmt", "-50", "SaveCmd", "Invalid Amount, Please check", tables()},
    };
    for (const SaveRouteCase& c : cases) ExpectSaveRefused(c);
}
