// The loan rebuild on the database.
#include "core/db.h"
#include "core/dates.h"
#include "core/prompts.h"
#include "schedule/rebuild.h"
#include "schedule/rebuild_db.h"
#include "schedule/schedule.h"
#include <QHash>
#include <algorithm>
#include "support/responder.h"
#include "support/testdb.h"
#include "support/values.h"

namespace {

// Amounts are compared as their SQL text, so a failed check prints both amounts readably. The
// expected literal goes through M and toSql as well, so "500" matches however many decimals toSql
// writes.
std::string str(Money m) { return m.toSql().toStdString(); }
#define EXPECT_M(actual, expected) EXPECT_EQ(str(actual), str(M(expected)))

QString S(const char* s) { return QString::fromLatin1(s); }
QVariant money(const char* s) { return M(s).toSql(); }

// Reads the first column of the first row. When no row matches, it returns a default Money instead
// of failing, so a mistyped key shows up as a wrong amount and not as an error.
Money moneyOf(const QString& sql, const QVariantList& binds = {})
{
    const Recordset rs = OpenQuery(sql, binds);
    return rs.rowCount() ? rs.money(0, rs.columns().first()) : Money();
}

// Returns nullopt when no row matches, so a test that expects no date should also know that the
// row exists.
std::optional<QDate> dateOf(const QString& sql, const QVariantList& binds = {})
{
    const Recordset rs = OpenQuery(sql, binds);
    return rs.rowCount() ? rs.date(0, rs.columns().first()) : std::nullopt;
}

// Every column the rebuild writes, as text, for comparing two rebuilds.
QStringList snapshot(const QString& loanId)
{
    QStringList out;
    // Appends one text line per row, in query order. Snapshots are compared position by position,
    // so the queries that can return several rows need their ORDER BY.
    auto dump = [&](const QString& sql) {
        const Recordset rs = OpenQuery(sql, {loanId});
        for (int r = 0; r < rs.rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < rs.columnCount(); ++c) {
                const QVariant v = rs.value(r, c);
                // Anything that parses as an amount is rewritten through toSql, so two spellings
                // of one number do not count as a difference. Nulls and other text keep their
                // plain string form.
                const auto m = Money::parse(v.toString());
                cells << ((m && !v.isNull()) ? m->toSql() : v.toString());
            }
            out << cells.join(QLatin1Char('|'));
        }
    };
    dump(S("SELECT SchID, PayableAmt, CapitalAmt, InterestAmt, Payment, CapitalPayment, InterestPayment, LoanBal, "
           "PayExtra, FIntAmt FROM SchMast WHERE LoanID = ? ORDER BY SchID"));
    dump(S("SELECT PayID, OldLoanBal, NewLoanBal, IntPay, CapPay FROM PaymentMast WHERE LoanID = ? ORDER BY PayID"));
    dump(S("SELECT ChargeID, PType, ChargeAmt, LateAmt, ChargeDesc, UserID FROM ChargeMast WHERE LoanID = ? "
           "ORDER BY ChargeID, PType"));
    dump(S("SELECT TotPay, TotCharge, TotDiscAmt, LoanBal, PayExtra, LastPaymentNo, LoanGroupID, TotCollectorAmt, "
           "TotInt, TotLoanInt FROM LoanMast WHERE LoanID = ?"));
    return out;
}

} // namespace

// Fixture for one loan whose rows are inserted by hand and then rebuilt. The helpers put
// deliberately wrong values in the columns the rebuild has to fill, so an expectation can only
// hold if the rebuild really wrote it. A test adds the loan first, then its schedule, payments and
// charges, calls RebuildLoan, and reads single columns back through the value helpers.
class RebuildLoanDb : public DbTest {
protected:
    // The tests form payment ids by adding a suffix such as -001 to this id.
    const QString loan = S("C0001-001");

    // TotPay 123, LoanBal 456 and the 2030 due date are placeholders that match no real schedule
    // here. A test that still finds the 2030 date afterwards shows that the rebuild left
    // NextDueDate alone. The tests pass dragLoan 0 for personal loans and 1 for flexi loans.
    void addLoan(int dragLoan, const char* loanAmt, const char* group = "PINJAMAN SEMASA")
    {
        Exec(S("INSERT INTO LoanMast (LoanID, CustID, CompCode, DragLoan, InsRate, InstallmentAmt2, SpecialSch, "
               "LoanGroupID, LoanAmt, NextDueDate, TotPay, LoanBal) VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?)"),
             {loan, S("C0001"), S("KL"), dragLoan, 12.0, money("888.49"), S(group), money(loanAmt), QDate(2030, 1, 1),
              money("123"), money("456")});
    }
    // PayableAmt is derived as interest plus capital, so a row always starts consistent. The
    // stalePaid amount goes into Payment only; its split into capital and interest stays 0, and
    // the rebuild must replace it.
    void addRow(int id, QDate due, const char* interest, const char* capital, const char* stalePaid = "0")
    {
        const Money payable = M(interest) + M(capital);
        Exec(S("INSERT INTO SchMast (SchID, LoanID, CustID, DueDate, PayableAmt, CapitalAmt, InterestAmt, IntChargeAmt, "
               "IntAmt, Payment, CapitalPayment, InterestPayment, DragInt, DragIntPaid, LateInt, LoanBal, PayExtra, "
               "IntDate, FIntAmt) VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, ?, 0, 0, 0, 0, 0, 0, 0, ?, 0)"),
             {id, loan, S("C0001"), due, payable.toSql(), money(capital), money(interest), money(stalePaid), due});
    }
    // The balance and split columns (OldLoanBal, NewLoanBal, IntPay, CapPay) are not set here,
    // because they are results of the rebuild. DateCreated gets an odd time of day so that a test
    // can see it carried over to the charge row.
    void addPayment(const QString& id, QDate date, const char* instal, const char* intAmt = "0")
    {
        Exec(S("INSERT INTO PaymentMast (PayID, LoanID, CustID, PayDate, InstalAmt, PayExtra, IntAmt, ChargeAmt, DiscAmt, "
               "TopAmt, TopTerm, UserID, DateCreated, PaymentStatus) VALUES (?, ?, ?, ?, ?, 0, ?, 0, 0, 0, 0, ?, ?, ?)"),
             {id, loan, S("C0001"), date, money(instal), money(intAmt), S("CLERK"), QDateTime(date, QTime(9, 30, 15)),
              S("Active")});
    }
    void addCharge(const char* id, const char* type, const char* amt)
    {
        Exec(S("INSERT INTO ChargeMast (ChargeID, TrxDate, LoanID, CustID, CompCode, ChargeAmt, PType) "
               "VALUES (?, ?, ?, ?, ?, ?, ?)"),
             {S(id), QDate(2024, 1, 1), loan, S("C0001"), S("KL"), money(amt), S(type)});
    }
    // Three monthly rows of interest 100.00 and capital 400.00, with a stale paid side.
    void personalLoan()
    {
        // The loan amount is the capital alone, 3 x 400 = 1200. The rows add up to 1500 with
        // interest, and that is the balance a personal loan opens with in these tests.
        addLoan(0, "1200");
        for (int i = 1; i <= 3; ++i) addRow(i, QDate(2024, 1, 15).addMonths(i - 1), "100", "400", "999");
    }
    // Column names cannot be bound as parameters, so they are put into the text with arg, while
    // the loan id stays a bound value.
    Money loanValue(const char* col) { return moneyOf(S("SELECT %1 FROM LoanMast WHERE LoanID = ?").arg(S(col)), {loan}); }
    QString loanText(const char* col) { return QueryValue(S("SELECT %1 FROM LoanMast WHERE LoanID = ?").arg(S(col)), {loan}); }
    std::optional<QDate> loanDate(const char* col)
    {
        return dateOf(S("SELECT %1 FROM LoanMast WHERE LoanID = ?").arg(S(col)), {loan});
    }
    Money rowValue(int id, const char* col)
    {
        return moneyOf(S("SELECT %1 FROM SchMast WHERE LoanID = ? AND SchID = ?").arg(S(col)), {loan, id});
    }
    Money payValue(const QString& id, const char* col)
    {
        return moneyOf(S("SELECT %1 FROM PaymentMast WHERE PayID = ?").arg(S(col)), {id});
    }
};

TEST_F(RebuildLoanDb, UnknownLoanWritesNothingAndSaysNothing)
{
    ScriptedResponder r;
    EXPECT_FALSE(RebuildLoan(S("NO-SUCH")));
    EXPECT_TRUE(r.prompts().isEmpty());
    EXPECT_FALSE(InTransaction());
}

TEST_F(RebuildLoanDb, PersonalLoanRewritten)
{
    personalLoan();
    // The 25 is interest charged on the payment, apart from the 450 instalment. It lowers no
    // schedule row and becomes a "Payment" charge of -25 instead.
    addPayment(loan + S("-001"), QDate(2024, 1, 14), "450", "25");
    addPayment(loan + S("-002"), QDate(2024, 2, 14), "60");
    addCharge("C0001-001-OLD", "Payment", "-70"); // stale: every rebuild writes these again
    addCharge("KL#INV0001", "Invoice", "60");
    addCharge("KL#CN0001", "Credit Note", "-15");
    addCharge("B1", "Batch Loan Interest", "99");

    ScriptedResponder r;
    ASSERT_TRUE(RebuildLoan(loan));
    EXPECT_TRUE(r.prompts().isEmpty());

    // Row 1 needs 500. The first payment gives 450, of which 100 is interest and 350 capital; the
    // second gives the missing 50. Its last 10 goes to row 2, interest first.
    EXPECT_M(rowValue(1, "Payment"), "500");
    EXPECT_M(rowValue(1, "InterestPayment"), "100");
    EXPECT_M(rowValue(1, "CapitalPayment"), "400");
    // The row balance counts interest too: 1500 - 500 = 1000 after row 1, then 990 after the 10 on
    // row 2. The unpaid row 3 carries 990 forward.
    EXPECT_M(rowValue(1, "LoanBal"), "1000");
    EXPECT_M(rowValue(2, "Payment"), "10");
    EXPECT_M(rowValue(2, "InterestPayment"), "10");
    EXPECT_M(rowValue(2, "LoanBal"), "990");
    EXPECT_M(rowValue(3, "Payment"), "0");
    EXPECT_M(rowValue(3, "LoanBal"), "990");
    EXPECT_M(rowValue(3, "PayableAmt"), "500");

    // Each payment starts from the balance the one before it left: 1500 - 450 = 1050, then 1050 -
    // 60 = 990.
    EXPECT_M(payValue(loan + S("-001"), "OldLoanBal"), "1500");
    EXPECT_M(payValue(loan + S("-001"), "NewLoanBal"), "1050");
    EXPECT_M(payValue(loan + S("-001"), "IntPay"), "100");
    EXPECT_M(payValue(loan + S("-001"), "CapPay"), "350");
    EXPECT_M(payValue(loan + S("-002"), "NewLoanBal"), "990");
    // The second payment spans two rows, 50 of capital on row 1 and 10 of interest on row 2.
    EXPECT_M(payValue(loan + S("-002"), "IntPay"), "10");
    EXPECT_M(payValue(loan + S("-002"), "CapPay"), "50");

    const Recordset ch = OpenQuery(S("SELECT ChargeID, TrxDate, DueDate, CustID, CompCode, LateAmt, LateInt, ChargeAmt, "
                                     "ChargeDesc, UserID, DateCreated FROM ChargeMast WHERE LoanID = ? AND PType = 'Payment'"),
                                   {loan});
    // Just one row: the old -70 charge is gone, and the second payment, with no interest amount,
    // produces none.
    ASSERT_EQ(ch.rowCount(), 1);
    EXPECT_EQ(ch.text(0, S("ChargeID")), loan + S("-001"));
    EXPECT_EQ(ch.date(0, S("TrxDate")), QDate(2024, 1, 14));
    EXPECT_EQ(ch.date(0, S("DueDate")), QDate(2024, 1, 14));
    EXPECT_EQ(ch.text(0, S("CustID")), S("C0001"));
    EXPECT_EQ(ch.text(0, S("CompCode")), S("KL"));
    EXPECT_M(ch.money(0, S("LateAmt")), "-25");
    EXPECT_M(ch.money(0, S("ChargeAmt")), "-25");
    EXPECT_M(ch.money(0, S("LateInt")), "0");
    EXPECT_EQ(ch.text(0, S("ChargeDesc")), S("Payment Received"));
    EXPECT_EQ(ch.text(0, S("UserID")), S("CLERK"));
    EXPECT_EQ(ch.dateTime(0, S("DateCreated")), QDateTime(QDate(2024, 1, 14), QTime(9, 30, 15)));
    // The new "Payment" row plus the invoice, the credit note and the batch interest, which the
    // rebuild must leave in place.
    EXPECT_EQ(QueryValue(S("SELECT COUNT(*) FROM ChargeMast WHERE LoanID = ?"), {loan}), S("4"));

    // 450 + 60; the 25 of charged interest is not part of it.
    EXPECT_M(loanValue("TotPay"), "510");
    EXPECT_M(loanValue("LoanBal"), "990");
    // Only the invoice of 60 counts here; the "Batch Loan Interest" charge of 99 stays out.
    EXPECT_M(loanValue("TotCollectorAmt"), "60");
    // The credit note of -15 and the new payment charge of -25.
    EXPECT_M(loanValue("TotInt"), "-40");
    EXPECT_M(loanValue("TotLoanInt"), "300");
    EXPECT_M(loanValue("TotCharge"), "0");
    // The due date of row 2, the first row not paid in full.
    EXPECT_EQ(loanDate("NextDueDate"), QDate(2024, 2, 15));
    EXPECT_EQ(loanDate("LastPaymentDate"), QDate(2024, 2, 14));
    EXPECT_EQ(loanText("LastPaymentNo"), loan + S("-002"));
    EXPECT_EQ(loanText("LoanGroupID"), S("PINJAMAN SEMASA"));

    // A second rebuild changes nothing.
    const QStringList first = snapshot(loan);
    // This run reads what the first one wrote. It must start the paid amounts from zero and
    // replace its own "Payment" charges, or payments and charges would count twice.
    ASSERT_TRUE(RebuildLoan(loan));
    EXPECT_EQ(snapshot(loan), first);

    // Paying the rest settles the loan; with every row paid its next due date stays as it was.
    addPayment(loan + S("-003"), QDate(2024, 3, 14), "990");
    // 990 is exactly what is left: 490 on row 2 and 500 on row 3.
    ASSERT_TRUE(RebuildLoan(loan));
    EXPECT_M(loanValue("LoanBal"), "0");
    EXPECT_EQ(loanText("LoanGroupID"), S("PINJAMAN SELESAI"));
    EXPECT_EQ(loanDate("NextDueDate"), QDate(2024, 2, 15));
}

TEST_F(RebuildLoanDb, PersonalPaidOffByExtraPrincipal)
{
    personalLoan();
    ASSERT_TRUE(RebuildLoan(loan));
    // The rebuild without payments has moved the date from 2030 to the first row, which gives the
    // later check a known starting value.
    ASSERT_EQ(loanDate("NextDueDate"), QDate(2024, 1, 15));
    addPayment(loan + S("-001"), QDate(2024, 1, 14), "500");
    // addPayment stores PayExtra as 0, so the extra principal is set afterwards. The 500 pays row
    // 1, and the extra 1000 covers the two remaining rows of 500.
    Exec(S("UPDATE PaymentMast SET PayExtra = ? WHERE PayID = ?"), {money("1000"), loan + S("-001")});
    ASSERT_TRUE(RebuildLoan(loan));
    EXPECT_M(loanValue("LoanBal"), "0");
    EXPECT_EQ(loanText("LoanGroupID"), S("PINJAMAN SELESAI"));
    // Nothing is due any more: the next due date stays as the loan had it.
    EXPECT_EQ(loanDate("NextDueDate"), QDate(2024, 1, 15));
    for (int i = 2; i <= 3; ++i) {
        EXPECT_M(rowValue(i, "Payment"), "500");
        // The extra is spread over the rows it pays off, 500 each, and is part of their Payment,
        // not added on top of it.
        EXPECT_M(rowValue(i, "PayExtra"), "500");
        EXPECT_M(rowValue(i, "InterestPayment"), "100");
        EXPECT_M(rowValue(i, "CapitalPayment"), "400");
        EXPECT_M(rowValue(i, "LoanBal"), "0");
        EXPECT_M(rowValue(i, "PayableAmt"), "500");
    }
    // For the payment itself the whole extra counts as capital, 400 + 1000, although rows 2 and 3
    // each record 100 of it as interest.
    EXPECT_M(payValue(loan + S("-001"), "CapPay"), "1400");
    const QStringList first = snapshot(loan);
    ASSERT_TRUE(RebuildLoan(loan));
    EXPECT_EQ(snapshot(loan), first);
}

TEST_F(RebuildLoanDb, TotalsStoredInCents)
{
    addLoan(0, "1200");
    // The fractions below a cent are chosen so that the place of rounding shows in the totals.
    for (int i = 1; i <= 3; ++i) addRow(i, QDate(2024, 1, 15).addMonths(i - 1), "100.0049", "400");
    addPayment(loan + S("-001"), QDate(2024, 1, 14), "500", "25.0049");
    addCharge("KL#INV0001", "Invoice", "40.0050");
    addCharge("B1", "Batch", "59.9949");
    addCharge("KL#CN0001", "Credit Note", "-15.0050");
    ASSERT_TRUE(RebuildLoan(loan));
    // As stored, to the last decimal.
    EXPECT_M(loanValue("TotLoanInt"), "300");
    // 40.0050 + 59.9949 = 99.9999, stored as 100.00. A charge of type "Batch" counts here together
    // with the invoice.
    EXPECT_M(loanValue("TotCollectorAmt"), "100");
    // -15.0050 - 25.0049 = -40.0099, stored as -40.01.
    EXPECT_M(loanValue("TotInt"), "-40.01");
    EXPECT_M(loanValue("LoanBal"), "1000");
}

TEST_F(RebuildLoanDb, PaymentsReplayedByRunningNumber)
{
    addLoan(0, "3000");
    for (int i = 1; i <= 3; ++i) addRow(i, QDate(2024, 1, 15).addMonths(i - 1), "0", "1000");
    // Inserted newest first, so insertion order cannot give the right result by chance. Sorting
    // the ids as text would be wrong too, since it puts -1000 before -999.
    addPayment(loan + S("-1000"), QDate(2024, 3, 1), "10");
    addPayment(loan + S("-999"), QDate(2024, 2, 1), "20");
    addPayment(loan + S("-100"), QDate(2024, 1, 1), "30");
    ASSERT_TRUE(RebuildLoan(loan));
    EXPECT_EQ(loanText("LastPaymentNo"), loan + S("-1000"));
    // Replayed as 100, 999, 1000: 3000 - 30 = 2970, then 2950 after the 20 and 2940 after the 10.
    EXPECT_M(payValue(loan + S("-100"), "OldLoanBal"), "3000");
    EXPECT_M(payValue(loan + S("-999"), "OldLoanBal"), "2970");
    EXPECT_M(payValue(loan + S("-1000"), "OldLoanBal"), "2950");
    EXPECT_M(loanValue("LoanBal"), "2940");
}

TEST_F(RebuildLoanDb, NoPaymentsClearsLastPayment)
{
    personalLoan();
    Exec(S("UPDATE LoanMast SET LastPaymentDate = ?, LastPaymentNo = 'X', PayExtra = 5 WHERE LoanID = ?"),
         {QDate(2023, 5, 5), loan});
    // With no payment to replace it, this charge still has to be deleted, which the count of 0
    // below confirms.
    addCharge("C0001-001-OLD", "Payment", "-70");
    ASSERT_TRUE(RebuildLoan(loan));
    EXPECT_FALSE(loanDate("LastPaymentDate").has_value());
    EXPECT_EQ(QueryValue(S("SELECT COUNT(*) FROM LoanMast WHERE LoanID = ? AND LastPaymentNo = ''"), {loan}), S("1"));
    EXPECT_M(loanValue("LoanBal"), "1500");
    EXPECT_M(loanValue("TotPay"), "0");
    EXPECT_M(loanValue("PayExtra"), "0");
    EXPECT_M(loanValue("TotInt"), "0");
    EXPECT_EQ(loanDate("NextDueDate"), QDate(2024, 1, 15));
    EXPECT_EQ(QueryValue(S("SELECT COUNT(*) FROM ChargeMast WHERE LoanID = ?"), {loan}), S("0"));
    for (int i = 1; i <= 3; ++i) {
        EXPECT_M(rowValue(i, "Payment"), "0");
        // Without payments each row carries the full opening balance, and the stale 999 in Payment
        // is cleared.
        EXPECT_M(rowValue(i, "LoanBal"), "1500");
    }
}

TEST_F(RebuildLoanDb, LoanWithoutScheduleHasNullInterestTotal)
{
    addLoan(1, "5000");
    Exec(S("UPDATE LoanMast SET TotLoanInt = 77 WHERE LoanID = ?"), {loan});
    ASSERT_TRUE(RebuildLoan(loan));
    // With no rows to sum, the total becomes null and not 0, so the test asks for null directly.
    // The 77 set above shows that the column was written.
    EXPECT_TRUE(OpenQuery(S("SELECT TotLoanInt FROM LoanMast WHERE LoanID = ?"), {loan}).isNull(0, S("TotLoanInt")));
    // Without a schedule the balance comes from the loan amount.
    EXPECT_M(loanValue("LoanBal"), "5000");
    EXPECT_EQ(loanDate("NextDueDate"), QDate(2030, 1, 1));
}

TEST_F(RebuildLoanDb, FlexiRecomputedAndSpecialRestored)
{
    addLoan(1, "10000");
    // Interest 1 and capital 1 are placeholders. For a flexi loan the rebuild works out both from
    // the loan amount, rate and instalment.
    for (int i = 1; i <= 12; ++i) addRow(i, QDate(2024, 1, 15).addMonths(i - 1), "1", "1");
    ASSERT_TRUE(RebuildLoan(loan));
    // The figures fit interest by actual days over 365: 10000 x 12% x 31/365 = 101.92, leaving
    // 888.49 - 101.92 = 786.57 as capital. Row 2 has 9213.43 x 12% x 29/365 = 87.84, the 29 days
    // from 15 February to 15 March.
    EXPECT_M(rowValue(1, "InterestAmt"), "101.92");
    EXPECT_M(rowValue(1, "CapitalAmt"), "786.57");
    EXPECT_M(rowValue(2, "InterestAmt"), "87.84");
    // The last instalment takes up the rounding: 10000 + 662.27 of interest, less 11 x 888.49,
    // leaves 888.88.
    EXPECT_M(rowValue(12, "PayableAmt"), "888.88");
    EXPECT_M(loanValue("TotLoanInt"), "662.27");

    // A Special Schedule comes back from the kept copy.
    Exec(S("UPDATE LoanMast SET SpecialSch = 1 WHERE LoanID = ?"), {loan});
    // The kept rows differ clearly from the computed ones: eleven of 800 capital and one of 1200
    // make 10000, each with 50 interest.
    for (int i = 1; i <= 12; ++i)
        Exec(S("INSERT INTO SchMast2 (SchID, LoanID, CustID, DueDate, PayableAmt, CapitalAmt, InterestAmt, LoanBal, FIntAmt) "
               "VALUES (?, ?, 'C0001', ?, ?, ?, ?, ?, ?)"),
             {i, loan, QDate(2024, 1, 15).addMonths(i - 1), i == 12 ? money("1250") : money("850"),
              i == 12 ? money("1200") : money("800"), money("50"), money("10000"), money("3")});
    addPayment(loan + S("-001"), QDate(2024, 1, 15), "900");
    ASSERT_TRUE(RebuildLoan(loan));
    // The 900 fills row 1 with 850, and the other 50 covers the interest of row 2.
    EXPECT_M(rowValue(1, "Payment"), "850");
    EXPECT_M(rowValue(2, "Payment"), "50");
    EXPECT_M(rowValue(2, "InterestPayment"), "50");
    EXPECT_M(rowValue(12, "CapitalAmt"), "1200");
    EXPECT_M(rowValue(12, "FIntAmt"), "3");
    // Here the balance counts capital only, 10000 - 800 = 9200, unlike the personal loan, whose
    // balance includes interest.
    EXPECT_M(rowValue(12, "LoanBal"), "9200");
    EXPECT_M(loanValue("LoanBal"), "9200");
    EXPECT_M(loanValue("TotLoanInt"), "600");
}

// The rebuild re-computes a weekly Flexi Loan with the days of its periods, read from
// the loan's interval word: exactly the rows the schedule generated.
TEST_F(RebuildLoanDb, FlexiWeeklyKeepsItsGeneratedSchedule)
{
    addLoan(1, "10000");
    Exec(S("UPDATE LoanMast SET LoanTypeID = 'Week', InstallmentAmt2 = ? WHERE LoanID = ?"), {money("204.26"), loan});
    // These terms repeat what the loan row holds. The rebuild reads the row and not this struct,
    // so amount, rate, instalment and interval must agree for the two schedules to match.
    ScheduleTerms t;
    t.LoanID = loan;
    t.CustID = S("C0001");
    t.scheme = LoanScheme::Flexi;
    t.secured = true;
    t.LoanAmt = t.LoanBal = M("10000");
    t.InsRate = 12;
    t.LoanTerm = 52;
    t.LoanTypeID = S("Week");
    t.NextDueDate = QDate(2024, 1, 15);
    t.InstallmentAmt = t.InstallmentAmt2 = M("204.26");
    // Fills both SchMast and the copy in SchMast2, which serves below as the record of what was
    // generated.
    const ScheduleWriteResult w = BuildLoanSchedule(t);
    ASSERT_TRUE(w.ok) << w.error.toStdString();
    const QStringList generated = snapshot(loan);

    ASSERT_TRUE(RebuildLoan(loan));
    // Seven days: 10000 x 12% x 7/365 = 23.01. Counting a month of 31 days would give 101.92.
    EXPECT_M(rowValue(1, "InterestAmt"), "23.01");
    EXPECT_M(loanValue("TotLoanInt"), "621.77");
    // Compares the rebuilt rows with the copy. A join that pairs no rows would also count 0, so
    // the number of copied rows is checked next.
    const Recordset diff = OpenQuery(
        S("SELECT COUNT(*) AS n FROM SchMast s INNER JOIN SchMast2 c ON c.LoanID = s.LoanID AND c.SchID = s.SchID "
          "WHERE s.LoanID = ? AND (s.PayableAmt <> c.PayableAmt OR s.CapitalAmt <> c.CapitalAmt "
          "OR s.InterestAmt <> c.InterestAmt)"),
        {loan});
    EXPECT_EQ(diff.integer(0, S("n")), 0);
    EXPECT_EQ(QueryValue(S("SELECT COUNT(*) FROM SchMast2 WHERE LoanID = ?"), {loan}), S("52"));
    // The first snapshot line is schedule row 1, compared here in its paid and balance columns as
    // well.
    EXPECT_EQ(snapshot(loan).first(), generated.first());
}

TEST_F(RebuildLoanDb, FailureRollsTheWholeRebuildBack)
{
    personalLoan();
    addPayment(loan + S("-001"), QDate(2024, 1, 14), "450", "25");
    addCharge("C0001-001-OLD", "Payment", "-70");
    // The last statement of the rebuild (the loan's totals) fails.
    Exec(S("ALTER TABLE LoanMast DROP COLUMN TotCollectorAmt"));

    ScriptedResponder r;
    EXPECT_FALSE(RebuildLoan(loan));
    ASSERT_EQ(r.prompts().size(), 1);
    EXPECT_TRUE(r.lastText().startsWith(S("an error occur during rebuild loan, Please contact software vendor\n")));
    // The fixed text with its line break is 67 characters long, so more than 70 means that
    // something was appended.
    EXPECT_GT(r.lastText().size(), 70); // the driver's description follows
    EXPECT_EQ(r.lastTitle(), S("Rebuild Loan"));
    // Masked, because the style may carry other flags besides the icon.
    EXPECT_EQ(r.prompts().first().style & MsgCritical, MsgCritical);
    EXPECT_FALSE(InTransaction());

    // The schedule, the payment and the old "Payment" charge row are as they were.
    const Recordset ch = OpenQuery(S("SELECT ChargeID FROM ChargeMast WHERE LoanID = ? AND PType = 'Payment'"), {loan});
    ASSERT_EQ(ch.rowCount(), 1);
    EXPECT_EQ(ch.text(0, 0), S("C0001-001-OLD"));
    // The stale 999 is the proof of the rollback: a rebuild that had kept its schedule writes
    // would have left 450 here.
    EXPECT_M(rowValue(1, "Payment"), "999");
    EXPECT_M(payValue(loan + S("-001"), "NewLoanBal"), "0");
}

TEST_F(RebuildLoanDb, InsideACallersTransaction)
{
    personalLoan();
    addPayment(loan + S("-001"), QDate(2024, 1, 14), "450");
    ScriptedResponder r;

    // An unknown loan writes nothing and leaves the caller's work to commit.
    {
        // The inner block ends the transaction before the checks that follow, which must see its
        // final state.
        Transaction outer;
        addPayment(loan + S("-002"), QDate(2024, 2, 14), "60");
        EXPECT_FALSE(RebuildLoan(S("NO-SUCH")));
        EXPECT_NO_THROW(outer.commit());
    }
    EXPECT_EQ(QueryValue(S("SELECT COUNT(*) FROM PaymentMast WHERE LoanID = ?"), {loan}), S("2"));
    EXPECT_TRUE(r.prompts().isEmpty());

    // A rebuild that fails half way makes the caller's commit fail: neither stays.
    Exec(S("ALTER TABLE LoanMast DROP COLUMN TotCollectorAmt"));
    {
        Transaction outer;
        addPayment(loan + S("-003"), QDate(2024, 3, 14), "500");
        // The failed rebuild cannot undo only its own part of a shared transaction. It reports
        // once and returns false, and the caller learns from the throwing commit that its own
        // payment is lost too.
        EXPECT_FALSE(RebuildLoan(loan));
        EXPECT_EQ(r.prompts().size(), 1);
        EXPECT_THROW(outer.commit(), DbError);
    }
    EXPECT_FALSE(InTransaction());
    // Payments -001 and -002 remain; -003 went with the failed transaction.
    EXPECT_EQ(QueryValue(S("SELECT COUNT(*) FROM PaymentMast WHERE LoanID = ?"), {loan}), S("2"));
    EXPECT_M(rowValue(1, "Payment"), "999");
    EXPECT_M(payValue(loan + S("-001"), "NewLoanBal"), "0");
}

// A loan longer than one multi-row statement of each kind: what is stored after the
// rebuild is what the replay gives in memory, for every row, payment and charge; and
// a later rebuild that changes only some rows writes exactly those.
TEST_F(RebuildLoanDb, LongLoanWrittenRowByRowAsReplayed)
{
    addLoan(0, "0");
    // The rows come to 233 x 10.10 + 156 x 1.25 = 2548.30, and the payments to 370 x 4.50 + 61 x
    // 0.01 = 1665.61. The loan therefore stays open at 882.69, with room for the 300 paid later.
    const int rows = 233, payments = 431;
    // Every third row has no interest and every odd row a stale paid amount, so neighbouring rows
    // need different writes.
    for (int i = 1; i <= rows; ++i)
        addRow(i, QDate(2024, 1, 15).addDays(7 * (i - 1)), i % 3 ? "1.25" : "0", "10.10", i % 2 ? "999" : "0");
    Transaction tx;
    for (int k = 1; k <= payments; ++k)
        addPayment(loan + S("-") + QString::number(k), QDate(2024, 1, 14).addDays(3 * k), k % 7 ? "4.50" : "0.01",
                   k % 2 ? "0.75" : "0");
    tx.commit();
    addCharge("KL#INV0001", "Invoice", "60");

    // Replays the current rows in memory and writes nothing. It has to run before RebuildLoan, so
    // that the expectation does not come from the result under test.
    auto expected = [&] {
        const auto in = ReadLoanRebuildRows(loan, Conn2());
        return ReplayLoan(in->input);
    };
    // An ASSERT in here leaves only the lambda; the test goes on with its next step.
    auto check = [&](const LoanRebuildResult& want) {
        const auto got = ReadLoanRebuildRows(loan, Conn2());
        ASSERT_TRUE(got);
        QVector<RebuildSchRow> a = got->input.schedule, b = want.schedule;
        // Both lists are sorted by SchID, so the comparison does not depend on the order in which
        // either was produced.
        auto bySch = [](const RebuildSchRow& x, const RebuildSchRow& y) { return x.SchID < y.SchID; };
        std::sort(a.begin(), a.end(), bySch);
        std::sort(b.begin(), b.end(), bySch);
        ASSERT_EQ(a.size(), rows);
        for (int i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << "row " << b[i].SchID;
        QHash<QString, RebuildPayment> stored;
        for (const auto& p : got->input.payments) stored.insert(p.PayID, p);
        ASSERT_EQ(stored.size(), want.payments.size());
        for (const auto& p : want.payments) {
            // A PayID that is not stored gives a default payment here, so it would show up as
            // differing amounts.
            const RebuildPayment s = stored.value(p.PayID);
            EXPECT_EQ(str(s.OldLoanBal), str(p.OldLoanBal)) << p.PayID.toStdString();
            EXPECT_EQ(str(s.NewLoanBal), str(p.NewLoanBal)) << p.PayID.toStdString();
            EXPECT_EQ(str(s.IntPay), str(p.IntPay)) << p.PayID.toStdString();
            EXPECT_EQ(str(s.CapPay), str(p.CapPay)) << p.PayID.toStdString();
        }
        // Id and amount are joined and sorted, which also catches a charge written twice or left
        // behind.
        QStringList storedCharges, wantCharges;
        for (const auto& c : got->paymentCharges) storedCharges << c.ChargeID + S("|") + c.ChargeAmt.toSql();
        for (const auto& c : want.paymentCharges) wantCharges << c.ChargeID + S("|") + c.ChargeAmt.toSql();
        storedCharges.sort();
        wantCharges.sort();
        EXPECT_EQ(storedCharges, wantCharges);
        EXPECT_EQ(got->input.otherCharges.size(), 1);
        EXPECT_M(loanValue("LoanBal"), want.totals.LoanBal.toSql().toLatin1().constData());
    };

    ScriptedResponder r;
    const LoanRebuildResult first = expected();
    ASSERT_EQ(first.payments.size(), payments);
    // The odd-numbered payments carry interest, which makes 216 charges.
    EXPECT_GT(first.paymentCharges.size(), 150);
    ASSERT_TRUE(RebuildLoan(loan));
    check(first);

    // Rows and payments left stale here and there, then rebuilt: those are put right.
    Exec(S("UPDATE SchMast SET Payment = 5 WHERE LoanID = ? AND SchID IN (3, 150, 233)"), {loan});
    Exec(S("UPDATE PaymentMast SET NewLoanBal = 1 WHERE PayID = ?"), {loan + S("-200")});
    ASSERT_TRUE(RebuildLoan(loan));
    check(first);

    // One more payment: the balances from it on change.
    addPayment(loan + S("-1000"), QDate(2027, 1, 1), "300");
    const LoanRebuildResult second = expected();
    ASSERT_TRUE(RebuildLoan(loan));
    check(second);
    EXPECT_TRUE(r.prompts().isEmpty());
}

// Keys and texts with quotes, backslashes, commas and braces are written back unchanged
// (PostgreSQL gets them inside array literals).
TEST_F(RebuildLoanDb, AwkwardKeysAndTextsWrittenBackAsTheyAre)
{
    personalLoan();
    // The id ending in -NULL is plain text and must not turn into a null value on the way back.
    const QStringList ids{loan + S("-\"1\""), loan + S("-a\\b"), loan + S("-{x,y}"), loan + S("-NULL")};
    // Four payments of 500 make 2000 against 1500 due, so the loan is also overpaid. Each has
    // interest of 2.50 and so yields a charge row with the awkward id as its key.
    for (int k = 0; k < ids.size(); ++k) addPayment(ids[k], QDate(2024, 1, 10).addDays(k), "500", "2.50");
    Exec(S("UPDATE PaymentMast SET UserID = ? WHERE PayID = ?"), {S("O'Neil \"Q\""), ids[1]});
    // A missing creation time must survive too; it formats as empty text on both sides of the
    // comparison.
    Exec(S("UPDATE PaymentMast SET DateCreated = NULL WHERE PayID = ?"), {ids[2]});
    ScriptedResponder r;
    ASSERT_TRUE(RebuildLoan(loan));
    const auto got = ReadLoanRebuildRows(loan, Conn2());
    ASSERT_TRUE(got);
    // Replays the rows after the rebuild. This works as an expectation because the replay depends
    // on the payments and not on the results already stored.
    const LoanRebuildResult want = ReplayLoan(got->input);
    QStringList stored, expected;
    for (const auto& c : got->paymentCharges)
        stored << c.ChargeID + S("|") + c.UserID + S("|") + c.ChargeDesc + S("|") + c.LateAmt.toSql() + S("|")
                      + c.DateCreated.toString(S("yyyy-MM-dd hh:mm:ss"));
    for (const auto& c : want.paymentCharges)
        expected << c.ChargeID + S("|") + c.UserID + S("|") + c.ChargeDesc + S("|") + c.LateAmt.toSql() + S("|")
                        + c.DateCreated.toString(S("yyyy-MM-dd hh:mm:ss"));
    stored.sort();
    expected.sort();
    EXPECT_EQ(stored.size(), 4);
    EXPECT_EQ(stored, expected);
    // Looks for the literal name, so the check does not rest only on two values that were both
    // read from the database.
    EXPECT_TRUE(stored.join(S("\n")).contains(S("O'Neil \"Q\"")));
    ASSERT_EQ(want.payments.size(), ids.size());
    // Finds each payment by its own id, which shows that the updates reached the right rows
    // despite the special characters.
    for (const auto& p : want.payments) {
        EXPECT_EQ(str(payValue(p.PayID, "OldLoanBal")), str(p.OldLoanBal)) << p.PayID.toStdString();
        EXPECT_EQ(str(payValue(p.PayID, "NewLoanBal")), str(p.NewLoanBal)) << p.PayID.toStdString();
    }
    EXPECT_TRUE(r.prompts().isEmpty());
}
