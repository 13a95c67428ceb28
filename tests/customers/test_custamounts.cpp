// The customer's typed incomes are stored as their boxes show them: two decimals, halves away
// from zero, full-width digits read as ASCII.
#include "custfixture.h"

TEST_F(CustTest, TypedIncomesAreStoredAtTwoDecimals)
{
    struct Case {
        const char* typed;
        int64_t cents;
    };
    const Case cases[] = {{"3,000.555", 300056}, {"1200.004", 120000}, {"０.１２５", 13}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        CustomerSaveInput in;
        in.fields = validForm();
        CheckCustomerForm(in.fields, false, false);
        in.mode = "New Customer";
        in.fields["CustCompIncome"] = QString::fromUtf8(c.typed);
        in.fields["CustSpouseCompIncome"] = QString::fromUtf8(c.typed);
        const auto o = SaveCustomerRecord(in);
        ASSERT_TRUE(o.ok) << o.error.toStdString();
        const Recordset rs = OpenQuery("SELECT CustCompIncome, CustSpouseCompIncome FROM CustMast WHERE CustID = ?", {o.custId});
        ASSERT_EQ(rs.rowCount(), 1);
        EXPECT_EQ(rs.money(0, "CustCompIncome"), Money::fromCents(c.cents));
        EXPECT_EQ(rs.money(0, "CustSpouseCompIncome"), Money::fromCents(c.cents));
    }
}
