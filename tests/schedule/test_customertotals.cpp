// The customer's loan totals.
#include "core/db.h"
#include "core/prompts.h"
#include "schedule/customertotals.h"
#include "support/responder.h"
#include "support/testdb.h"
#include "support/values.h"

namespace {

// Compares amounts as text, so a failed check prints both figures.
std::string str(Money m) { return m.toSql().toStdString(); }
#define EXPECT_M(actual, expected) EXPECT_EQ(str(actual), str(M(expected)))
QString S(const char* s) { return QString::fromLatin1(s); }

} // namespace

// Rounding comes after the sum: 100.0025 + 0.0025 = 100.005 gives 100.01, whereas rounding each
// loan first would give 100.00. Halves go away from zero, so -0.005 becomes -0.01.
TEST(CustomerTotals, SumsRoundedHalfAway)
{
    struct Case { QVector<CustomerLoanAmounts> loans; const char* loan; const char* topUp; const char* bal; };
    const Case cases[] = {
        {{{M("5000"), M("0"), M("0")}, {M("3000"), M("500"), M("2750.50")}}, "8000", "500", "2750.50"},
        {{}, "0", "0", "0"},
        {{{M("100.0025"), M("0.0025"), M("-0.005")}, {M("0.0025"), M("0.0025"), M("0")}}, "100.01", "0.01", "-0.01"},
    };
    for (const Case& c : cases) {
        const CustomerTotals t = SumCustomerLoans(c.loans);
        EXPECT_M(t.TotLoan, c.loan);
        EXPECT_M(t.TotTopUpAmt, c.topUp);
        EXPECT_M(t.TotLoanBal, c.bal);
    }
}

class CustomerTotalsDb : public DbTest {
protected:
    void addCustomer(const char* id)
    {
        // The totals start as 1, 2 and 3, values no loan adds up to, so a customer the rebuild
        // skipped can be told from one it wrote.
        Exec(S("INSERT INTO CustMast (CustID, TotLoan, TotTopUpAmt, TotLoanBal) VALUES (?, 1, 2, 3)"), {S(id)});
    }
    void addLoan(const char* id, const char* cust, const char* amt, const char* topUp, const char* bal)
    {
        Exec(S("INSERT INTO LoanMast (LoanID, CustID, LoanAmt, TopUpAmt, LoanBal) VALUES (?, ?, ?, ?, ?)"),
             {S(id), S(cust), M(amt).toSql(), M(topUp).toSql(), M(bal).toSql()});
    }
    // A customer without a row reads as zero totals, so a check for zeros proves something just
    // when the row exists.
    CustomerTotals totalsOf(const char* id)
    {
        const Recordset rs = OpenQuery(S("SELECT TotLoan, TotTopUpAmt, TotLoanBal FROM CustMast WHERE CustID = ?"), {S(id)});
        if (rs.rowCount() < 1) return {};
        return {rs.money(0, S("TotLoan")), rs.money(0, S("TotTopUpAmt")), rs.money(0, S("TotLoanBal"))};
    }
};

TEST_F(CustomerTotalsDb, TotalsFromEveryLoan)
{
    addCustomer("C1");
    addCustomer("C2");
    addCustomer("C3");
    addLoan("C1-001", "C1", "5000", "0", "0"); // settled, still counted
    addLoan("C1-002", "C1", "3000", "500", "2750.50");
    addLoan("C2-001", "C2", "700", "0", "700");
    Exec(S("INSERT INTO LoanMast (LoanID, CustID) VALUES ('C1-003', 'C1')")); // nulls count as 0

    ScriptedResponder r;
    EXPECT_TRUE(RebuildCustomer(S("C1")));
    EXPECT_M(totalsOf("C1").TotLoan, "8000");
    EXPECT_M(totalsOf("C1").TotTopUpAmt, "500");
    EXPECT_M(totalsOf("C1").TotLoanBal, "2750.50");
    EXPECT_M(totalsOf("C2").TotLoan, "1"); // untouched

    // The stored 1, 2, 3 must be overwritten with zeros, not left because there was nothing to
    // sum.
    EXPECT_TRUE(RebuildCustomer(S("C3"))); // no loans
    EXPECT_EQ(totalsOf("C3"), CustomerTotals{});

    // An unknown or empty id is a success with nothing to do: no prompt, and no other customer's
    // totals change.
    EXPECT_TRUE(RebuildCustomer(S("NOBODY")));
    EXPECT_TRUE(RebuildCustomer(QString()));
    EXPECT_M(totalsOf("C2").TotLoanBal, "3");
    EXPECT_TRUE(r.prompts().isEmpty());
    EXPECT_FALSE(InTransaction());
}

TEST_F(CustomerTotalsDb, FailureShowsMessageAndKeepsTotals)
{
    addCustomer("C1");
    addLoan("C1-001", "C1", "5000", "0", "10");
    // Without this column the new totals cannot be stored, which forces the failure path.
    Exec(S("ALTER TABLE CustMast DROP COLUMN TotTopUpAmt"));
    ScriptedResponder r;
    EXPECT_FALSE(RebuildCustomer(S("C1")));
    ASSERT_EQ(r.prompts().size(), 1);
    // Matches the beginning alone, as more text follows the line break.
    EXPECT_TRUE(r.lastText().startsWith(S("an error occur during rebuild customer, Please contact software vendor\n")));
    EXPECT_EQ(r.lastTitle(), S("Rebuild Customer"));
    EXPECT_EQ(r.prompts().first().style & MsgCritical, MsgCritical);
    EXPECT_FALSE(InTransaction());
    // totalsOf would fail here because it selects the dropped column, so a count checks that
    // TotLoan is still 1 and not 5000.
    EXPECT_EQ(QueryValue(S("SELECT COUNT(*) FROM CustMast WHERE CustID = 'C1' AND TotLoan = 1")), S("1"));
}
