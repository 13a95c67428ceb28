// The statement of account closes on what the loan owes: its balance, the interest of a
// Flexi Loan fallen due and not paid, and the charges still unpaid. Both statement
// preparations, from any start date, on a hand-made ledger.
#include "core/db.h"
#include "core/globals.h"
#include "core/money.h"
#include "reports/window/catalogue.h"
#include "reports/window/filtermodel.h"
#include "reports/window/preparations.h"
#include "reports/window/printstep.h"
#include "support/testdb.h"

namespace {

class StatementBalance : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        WorkstationKey = QStringLiteral("02:00:00:00:00:07");
        ActionTitle = QStringLiteral("Statement of Account");
        const char* sql[] = {
            "INSERT INTO CompMast (CompCode, CompDesc) VALUES ('A01', 'Alpha')",
            "INSERT INTO CustMast (CustID, CompCode, CustName) VALUES ('C1', 'A01', 'Ali')",
            // A Flexi Loan of 1,000.00: its balance is the principal left.
            "INSERT INTO LoanMast (LoanID, CompCode, CustID, TrxDate, DragLoan, LoanAmt, PayOutAmt, TotLoanInt, LoanBal) "
            "VALUES ('FX1', 'A01', 'C1', '2024-03-01', '1', 1000, 1000, 27, 660)",
            "INSERT INTO DrawDownMast (SID, LoanID, TrxDate, CompCode, DrawDownAmt, UserID) VALUES ('D1', 'FX1', '2024-03-01', 'A01', 1000, 'U1')",
            "INSERT INTO SchMast (SchID, LoanID, DueDate, CapitalAmt, InterestAmt) VALUES (1, 'FX1', '2024-04-01', 330, 10)",
            "INSERT INTO SchMast (SchID, LoanID, DueDate, CapitalAmt, InterestAmt) VALUES (2, 'FX1', '2024-05-01', 331, 9)",
            "INSERT INTO SchMast (SchID, LoanID, DueDate, CapitalAmt, InterestAmt) VALUES (3, 'FX1', '2024-06-01', 339, 8)",
            // Instalment 1 on its day; instalment 2 ahead of its day, with 4.00 of late interest no
            // charge stood against, which a batch charge of 6.00 raised later does not cover again.
            "INSERT INTO PaymentMast (PayID, LoanID, CustID, PayDate, PayAmt, IntAmt, ChargeAmt, DiscAmt, CollectorAmt, OldLoanBal, "
            "NewLoanBal, IntPay, CapPay, PayExtra, CompCode) VALUES ('FX1-001', 'FX1', 'C1', '2024-04-01', 340, 0, 0, 0, 0, 1000, 670, 10, 330, 0, 'A01')",
            "INSERT INTO PaymentMast (PayID, LoanID, CustID, PayDate, PayAmt, IntAmt, ChargeAmt, DiscAmt, CollectorAmt, OldLoanBal, "
            "NewLoanBal, IntPay, CapPay, PayExtra, CompCode) VALUES ('FX1-002', 'FX1', 'C1', '2024-04-20', 19, 4, 0, 0, 0, 670, 660, 9, 10, 0, 'A01')",
            "INSERT INTO ChargeMast (ChargeID, TrxDate, BatchDate, LoanID, CompCode, ChargeAmt, PType) VALUES ('B1', '2024-04-25', '2024-04-25', 'FX1', 'A01', 6, 'Batch')",
        };
        for (const char* q : sql) Exec(QString::fromLatin1(q));
    }
    Money closing(bool instalments, const QDate& from, const QDate& to, QStringList* texts = nullptr)
    {
        ReportWindowState st;
        st.reportFile = QStringLiteral("StatementList.rpt");
        st.caption = ActionTitle;
        st.model = LoadFilterModel(FindReportSetup(st.reportFile), st.reportFile);
        PreparationArgs a;
        a.dateFrom = from;
        a.dateTo = to;
        a.state = &st;
        EXPECT_TRUE(instalments ? PrepareStatementInstalmentInterest(a) : PrepareStatementOfAccount(a));
        const Recordset rs = OpenQuery(QStringLiteral("SELECT s1, c1, c2 FROM MasterReport WHERE pcname = ? AND s10 = 'FX1'"), {WorkstationKey});
        Money b;
        for (int r = 0; r < rs.rowCount(); ++r) {
            b = b + rs.money(r, "c1") - rs.money(r, "c2");
            if (texts) *texts << rs.text(r, 0) + QLatin1Char(' ') + rs.money(r, "c1").toPlain();
        }
        return b;
    }
};

} // namespace

TEST_F(StatementBalance, ClosesOnWhatTheLoanOwes)
{
    struct Case { QDate to; const char* owed; } cases[] = {
        // After instalment 1: the balance.
        {QDate(2024, 4, 10), "670.00"},
        // Instalment 2's interest paid ahead is charged with it; its late interest is raised by it.
        {QDate(2024, 4, 20), "660.00"},
        // The batch charge is owed besides.
        {QDate(2024, 4, 30), "666.00"},
        // Instalment 2's interest was charged when paid; instalment 3's fell due and is not paid.
        {QDate(2024, 6, 15), "674.00"},
    };
    for (const Case& c : cases)
        for (bool instalments : {false, true})
            for (const QDate& from : {QDate(2024, 3, 1), QDate(2024, 4, 2), QDate(2024, 4, 21)}) {
                if (from > c.to) continue;
                SCOPED_TRACE(c.to.toString("dd-MM-yyyy").toStdString() + (instalments ? " by instalment" : "") + " from " +
                             from.toString("dd-MM-yyyy").toStdString());
                EXPECT_EQ(closing(instalments, from, c.to).toPlain(), QString::fromLatin1(c.owed));
            }
    QStringList texts;
    closing(false, QDate(2024, 3, 1), QDate(2024, 6, 15), &texts);
    texts.sort();
    EXPECT_EQ(texts, (QStringList{"Balance BF 0.00", "Interest for April 2024 10.00", "Interest for June 2024 8.00",
                                  "Interest in Advance 9.00", "Late Interest and Charges 4.00", "Loan Drawdown 1000.00",
                                  "Overdue Interest for 25-04-2024 6.00", "Payment 0.00", "Payment 0.00"}));
}
