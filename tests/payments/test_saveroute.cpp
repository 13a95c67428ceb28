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
    for (const SaveRouteCase& c : cases) ExpectSaveRefusedByEveryRoute(c);
}

// A negative amount or total payment: no part of a payment is below 0.
TEST_F(PaymentSaveRouteTest, NegativeAmountsAreRefusedBeforeAltS)
{
    const SaveRouteCase cases[] = {
        {"negative amount", newPayment, "PayAmt", "-50", "SaveCmd", "Invalid Amount, Please check", tables()},
        {"negative total payment", newPayment, "TotPay", "-50", "SaveCmd", "Invalid Total Payment", tables()},
    };
    for (const SaveRouteCase& c : cases) ExpectSaveRefusedByEveryRoute(c);
}
