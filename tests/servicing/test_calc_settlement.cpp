// Posting a settlement and deleting it again.
#include "core/db.h"
#include "core/globals.h"
#include "payments/paymentnumbers.h"
#include "schedule/customertotals.h"
#include "schedule/rebuild.h"
#include "servicing/calc/settlement.h"
#include "support/responder.h"
#include "support/testdb.h"
#include "support/values.h"
#include "calc_fixture.h"
#include <gtest/gtest.h>

namespace {
// Calls PostSettlement and DeleteSettlement without a screen and checks that a settlement clears a
// loan, that deleting it restores the loan, and that a refusal or failure changes nothing. The
// proof is mostly a snapshot of the loan's stored values as text, taken before and after and
// compared whole. SettlementDb supplies a loan owing 270 and ready-made inputs; a deletion input
// is read from the stored payment, so a posting must come first. The last test checks the
// arithmetic of the deletion on plain amounts, with no database.
QString S(const char* s) { return QString::fromLatin1(s); }

// Every column a posting, a deletion or a rebuild writes, as text.
QStringList snapshot(const QString& loan)
{
    QStringList out;
    // Each query must have exactly one placeholder, because the loan number is the only value
    // bound.
    auto dump = [&](const QString& sql) {
        const Recordset rs = OpenQuery(sql, {loan});
        for (int r = 0; r < rs.rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < rs.columnCount(); ++c) {
                const QVariant v = rs.value(r, c);
                const auto m = Money::fromText(v.toString());
                // Numbers are rewritten in one form, so a value stored back with other decimals or
                // leading zeros, such as a counter of 002 and 2, still compares equal. NULL stays
                // an empty cell and so differs from zero.
                cells << ((m && !v.isNull()) ? m->toSql() : v.toString());
            }
            out << cells.join(QLatin1Char('|'));
        }
    };
    dump(S("SELECT SchID, PayableAmt, Payment, CapitalPayment, InterestPayment, IntChargeAmt, IntAmt, LoanBal FROM SchMast "
           "WHERE LoanID = ? ORDER BY SchID"));
    dump(S("SELECT PayID, PayAmt, OldLoanBal, NewLoanBal, ReceiptNo FROM PaymentMast WHERE LoanID = ? ORDER BY PayID"));
    dump(S("SELECT TotPay, TotInt, TotDiscAmt, LoanBal, NextDueDate, LastPaymentNo, LastPaymentDate, LoanGroupID "
           "FROM LoanMast WHERE LoanID = ?"));
    // The customer is found through the loan, as the loan number is the only value at hand.
    dump(S("SELECT c.TotLoanBal, c.TotLoan FROM CustMast c WHERE c.CustID = (SELECT CustID FROM LoanMast WHERE LoanID = ?)"));
    // The payment counter of a loan sits in NumberMast under the loan number, although the column
    // is called CustID.
    dump(S("SELECT LoanNo FROM NumberMast WHERE CustID = ?"));
    return out;
}
} // namespace

class SettlementDb : public DbTest {
protected:
    const QString loan = S("C1-001");
    // Being a member, it is in place for the whole test, SetUp included, and catches every prompt
    // the calls raise.
    ScriptedResponder responder;

    void SetUp() override
    {
        DbTest::SetUp();
        CurrentUserID = S("CLERK");
        AddSettlementFixture(loan);
        if (HasFatalFailure()) return;
        // The amounts in the tests are worked out from this balance, so a changed fixture stops
        // here and not in puzzling results later.
        ASSERT_EQ(QueryValue(S("SELECT LoanBal FROM LoanMast WHERE LoanID = ?"), {loan}).toDouble(), 270);
    }

    // Builds an input that is accepted as it stands; tests change single fields to get a refusal.
    // The balance and due date play the part of values a screen loaded earlier, and the balance is
    // compared with the stored one when posting.
    SettlementPostInput post(const char* amount = "220")
    {
        SettlementPostInput in;
        in.LoanID = loan;
        in.CustID = S("C1");
        in.CompCode = S("HQ");
        in.PayDate = D("15-03-2024");
        in.settleAmount = M(amount);
        in.LoanBal = M("270");
        in.NextDueDate = D("29-02-2024");
        return in;
    }
    // Works only while the payment is still stored, since the amounts and the schedule number come
    // from its row. The loan number is the fixture's, so a test on another loan must overwrite it.
    SettlementDeleteInput deletion(const QString& payId)
    {
        const Recordset rs = OpenQuery(S("SELECT SchID, PayAmt, DiscAmt, IntAmt, NextDueDate FROM PaymentMast WHERE PayID = ?"), {payId});
        SettlementDeleteInput d;
        d.PayID = payId;
        d.LoanID = loan;
        d.CustID = S("C1");
        d.SchID = int(rs.integer(0, "SchID"));
        d.PayAmt = rs.money(0, "PayAmt");
        d.DiscAmt = rs.money(0, "DiscAmt");
        d.IntAmt = rs.money(0, "IntAmt");
        d.NextDueDate = rs.date(0, "NextDueDate").value_or(QDate());
        return d;
    }
    // A column name cannot be bound as a parameter, so it is put into the SQL text. NULL reads as
    // zero.
    Money loanMoney(const char* col) { return Money::fromText(QueryValue(S("SELECT %1 FROM LoanMast WHERE LoanID = ?").arg(S(col)), {loan})).value_or(Money()); }
};

TEST_F(SettlementDb, PostAndDeleteRestoreTheLoanExactly)
{
    const QStringList before = snapshot(loan);
    const SettlementOutcome o = PostSettlement(post("220"));
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    EXPECT_EQ(o.PayID, loan + S("-002"));
    const Recordset p = OpenQuery(S("SELECT PayAmt, DiscAmt, PayableAmt, OldLoanBal, NewLoanBal, SchID, ReceiptNo, DateCreated, "
                                    "UserID, SalesmanID, CollectInfoID FROM PaymentMast WHERE PayID = ?"), {o.PayID});
    ASSERT_EQ(p.rowCount(), 1);
    // The payment is stored at the full 270 it clears, with the rebate of 50 beside it; the money
    // received is the difference, 220.
    EXPECT_EQ(p.money(0, "PayAmt"), M("270"));
    EXPECT_EQ(p.money(0, "DiscAmt"), M("50"));
    EXPECT_EQ(p.money(0, "PayableAmt"), M("270"));
    EXPECT_EQ(p.money(0, "OldLoanBal"), M("270"));
    EXPECT_EQ(p.money(0, "NewLoanBal"), Money());
    EXPECT_EQ(p.integer(0, "SchID"), 2);
    EXPECT_EQ(p.text(0, "ReceiptNo"), "R0002");   // R0001 is in use
    EXPECT_TRUE(p.dateTime(0, "DateCreated").has_value());
    EXPECT_EQ(p.text(0, "UserID"), "CLERK");
    EXPECT_EQ(p.text(0, "SalesmanID"), "NIL");
    // The rebuild inside the posting keeps the loan settled.
    EXPECT_EQ(loanMoney("LoanBal"), Money());
    EXPECT_EQ(loanMoney("TotPay"), M("400"));
    EXPECT_EQ(loanMoney("TotDiscAmt"), M("50"));
    EXPECT_EQ(QueryValue(S("SELECT LastPaymentNo FROM LoanMast WHERE LoanID = ?"), {loan}), o.PayID);
    // The settlement has to fill the schedule rows as well as the loan total, because the rebuild
    // works the loan out again from them.
    EXPECT_EQ(QueryValue(S("SELECT COUNT(*) FROM SchMast WHERE LoanID = ? AND Payment <> PayableAmt"), {loan}).toInt(), 0);
    // Every row paid: the next due date is the one the settlement wrote (the loan's as loaded).
    EXPECT_EQ(OpenQuery(S("SELECT NextDueDate FROM LoanMast WHERE LoanID = ?"), {loan}).date(0, "NextDueDate"), D("29-02-2024"));
    // The fallback is 1 and not zero, so a missing customer total cannot pass for a cleared one.
    EXPECT_EQ(Money::fromText(QueryValue(S("SELECT TotLoanBal FROM CustMast WHERE CustID = 'C1'"))).value_or(M("1")), Money());

    const SettlementOutcome d = DeleteSettlement(deletion(o.PayID));
    ASSERT_TRUE(d.ok) << d.error.toStdString();
    // The snapshot includes the payment counter and the customer totals, so the deletion has to
    // put these back as well as the loan.
    EXPECT_EQ(snapshot(loan), before);
    // Success raises no prompt; the result comes back only in the returned outcome.
    EXPECT_TRUE(responder.prompts().isEmpty()) << responder.lastText().toStdString();
}

TEST_F(SettlementDb, AFailedRebuildRollsThePostingBack)
{
    const QStringList before = snapshot(loan);
    // The rebuild runs inside the posting, so taking away a table it needs makes it fail after the
    // posting has begun.
    Exec(S("ALTER TABLE ChargeMast RENAME TO ChargeMastAway"));
    const SettlementOutcome o = PostSettlement(post());
    // Put back before any assertion, so that an early exit cannot leave the table renamed.
    Exec(S("ALTER TABLE ChargeMastAway RENAME TO ChargeMast"));
    EXPECT_FALSE(o.ok);
    EXPECT_FALSE(o.error.isEmpty());
    ASSERT_FALSE(responder.prompts().isEmpty());
    EXPECT_EQ(responder.prompts().first().title, "Rebuild Loan");
    EXPECT_EQ(snapshot(loan), before);
    EXPECT_EQ(QueryValue(S("SELECT COUNT(*) FROM PaymentMast WHERE settlement = ?"), {true}).toInt(), 0);
}

TEST_F(SettlementDb, AFailedRebuildRollsTheDeletionBack)
{
    const SettlementOutcome o = PostSettlement(post());
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    // Taken after the posting: a failed deletion must leave the loan settled, not half way back to
    // its earlier state.
    const QStringList posted = snapshot(loan);
    Exec(S("ALTER TABLE ChargeMast RENAME TO ChargeMastAway"));
    const SettlementOutcome d = DeleteSettlement(deletion(o.PayID));
    Exec(S("ALTER TABLE ChargeMastAway RENAME TO ChargeMast"));
    EXPECT_FALSE(d.ok);
    EXPECT_EQ(snapshot(loan), posted);
}

TEST_F(SettlementDb, ALoanWithoutUnpaidRowsIsNotSettled)
{
    // Only the schedule rows are changed; the stored balance stays at 270 and still matches the
    // input, so the refusal comes from the lack of unpaid rows.
    Exec(S("UPDATE SchMast SET Payment = PayableAmt WHERE LoanID = ?"), {loan});
    const QStringList before = snapshot(loan);
    const SettlementOutcome o = PostSettlement(post());
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(snapshot(loan), before);
    EXPECT_EQ(QueryValue(S("SELECT COUNT(*) FROM PaymentMast")).toInt(), 1);
}

TEST_F(SettlementDb, AnAmountAboveTheBalanceIsRefused)
{
    EXPECT_EQ(SettlementRebate(M("270"), M("270")), Money());
    // Paying the exact balance gives a rebate of zero, while one cent more gives no value at all,
    // so callers can tell the two apart.
    EXPECT_FALSE(SettlementRebate(M("270"), M("270.01")).has_value());
    const SettlementOutcome o = PostSettlement(post("270.01"));
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.error, "Payment Amount cannot more than Loan Balance");
}

TEST_F(SettlementDb, APayDateOutsideTheTypedRangeIsRefusedBeforeAnythingIsWritten)
{
    struct Case { const char* name; QDate payDate; const char* refusal; };
    // An empty refusal means the date is accepted. Both ends of the range are allowed, and a date
    // that does not exist gets the same message as no date, not the one for a date out of range.
    const Case cases[] = {
        {"first day", D("01-01-1901"), ""},
        {"last day", D("31-12-2100"), ""},
        {"day before", D("31-12-1900"), "Invalid Date"},
        {"day after", D("01-01-2101"), "Invalid Date"},
        {"not a date", D("30-02-2024"), "Date is require"},
        {"none", QDate(), "Date is require"},
    };
    const QStringList before = snapshot(loan);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettlementPostInput in = post();
        in.PayDate = c.payDate;
        const SettlementOutcome o = PostSettlement(in);
        EXPECT_EQ(o.ok, !*c.refusal);
        EXPECT_EQ(o.error, S(c.refusal));
        if (o.ok) {
            EXPECT_EQ(OpenQuery(S("SELECT PayDate FROM PaymentMast WHERE PayID = ?"), {o.PayID}).date(0, "PayDate"), c.payDate);
            // An accepted settlement is deleted at once, so each case starts from the same loan
            // and the snapshot check below holds for all of them.
            ASSERT_TRUE(DeleteSettlement(deletion(o.PayID)).ok);
        }
        EXPECT_EQ(snapshot(loan), before);
        EXPECT_EQ(QueryValue(S("SELECT COUNT(*) FROM PaymentMast WHERE settlement = ?"), {true}).toInt(), 0);
    }
}

// The counter steps back only onto the number the deletion freed.
TEST_F(SettlementDb, DeletionNeverStepsTheCounterOntoANumberInUse)
{
    const SettlementOutcome o = PostSettlement(post());
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    {
        Transaction tx(Conn2());
        // The settlement took -002, so the next draw gives -003. An ordinary payment then uses
        // that number before the settlement is deleted.
        EXPECT_EQ(DrawPaymentId(loan), loan + S("-003"));
        Exec(S("INSERT INTO PaymentMast (PayID, LoanID, CustID, PayAmt, InstalAmt, settlement) VALUES (?, ?, 'C1', 0, 0, ?)"),
             {loan + S("-003"), loan, false});
        tx.commit();
    }
    ASSERT_TRUE(DeleteSettlement(deletion(o.PayID)).ok);
    // The counter holds the next number to give. Stepping back to 2 or 3 here would lead to -003
    // being given twice, so it stays at 4.
    EXPECT_EQ(QueryValue(S("SELECT LoanNo FROM NumberMast WHERE CustID = ?"), {loan}).toInt(), 4);

    // The last number freed is given again.
    Exec(S("DELETE FROM PaymentMast WHERE PayID = ?"), {loan + S("-003")});
    // With -003 gone and the counter back on it, the posting takes -003 and moves on to 4;
    // deleting it brings the counter back to 3, as no later number is in use.
    Exec(S("UPDATE NumberMast SET LoanNo = '003' WHERE CustID = ?"), {loan});
    const SettlementOutcome again = PostSettlement(post());
    ASSERT_TRUE(again.ok) << again.error.toStdString();
    EXPECT_EQ(again.PayID, loan + S("-003"));
    ASSERT_TRUE(DeleteSettlement(deletion(again.PayID)).ok);
    EXPECT_EQ(QueryValue(S("SELECT LoanNo FROM NumberMast WHERE CustID = ?"), {loan}), "3");
}

// A Flexi Loan's balance is its capital: the settlement pays the row due before the settle
// date whole (its interest with it) and the rest of the capital as extra principal, so the
// rebuilt loan owes nothing; the rebate is what was not received. Deleting it gives the loan
// back as it was.
TEST_F(SettlementDb, AFlexiLoanIsSettledToNothingOwing)
{
    const QString flexi = S("C1-002");
    Exec(S("INSERT INTO LoanMast (LoanID, CustID, CompCode, DragLoan, LoanTypeID, InsRate, InstallmentAmt2, SpecialSch, "
           "LoanGroupID, LoanAmt, LoanStatus, NextDueDate, TotPay, TotInt, TotDiscAmt, LoanBal, LoanTerm, TrxDate) "
           "VALUES (?, 'C1', 'HQ', 1, 'MONTH', 12, 100, 0, 'PINJAMAN SEMASA', 360, 'ACTIVE', ?, 0, 0, 0, 360, 4, ?)"),
         {flexi, D("31-01-2024"), D("31-12-2023")});
    for (int k = 1; k <= 4; ++k)
        Exec(S("INSERT INTO SchMast (SchID, LoanID, CustID, DueDate, PayableAmt, CapitalAmt, InterestAmt, Payment) "
               "VALUES (?, ?, 'C1', ?, 0, 0, 0, 0)"),
             {k, flexi, D("31-01-2024").addMonths(k - 1)});
    // The rows go in with zero amounts and the rebuild fills them, so it must run before the first
    // instalment is read.
    ASSERT_TRUE(RebuildLoan(flexi));
    const Money first = Money::fromText(QueryValue(S("SELECT PayableAmt FROM SchMast WHERE LoanID = ? AND SchID = 1"), {flexi})).value_or(Money());
    Exec(S("INSERT INTO PaymentMast (PayID, LoanID, CustID, SchID, PayDate, PayAmt, InstalAmt, PayExtra, IntAmt, ChargeAmt, DiscAmt, "
           "settlement, CompCode, ReceiptNo) VALUES (?, ?, 'C1', 1, ?, ?, ?, 0, 0, 0, 0, ?, 'HQ', 'R0009')"),
         {flexi + S("-001"), flexi, D("31-01-2024"), first.toSql(), first.toSql(), false});
    Exec(S("INSERT INTO NumberMast (CustID, LoanNo, PaymentNo) VALUES (?, '002', '001')"), {flexi});
    // A second rebuild applies the payment just inserted, and the customer totals follow because
    // the snapshot contains them.
    ASSERT_TRUE(RebuildLoan(flexi));
    ASSERT_TRUE(RebuildCustomer(S("C1")));
    const QStringList before = snapshot(flexi);
    auto money = [&](const QString& sql) { return Money::fromText(QueryValue(sql, {flexi})).value_or(Money()); };
    const Money bal = money(S("SELECT LoanBal FROM LoanMast WHERE LoanID = ?"));
    // Row 2 is due on 29-02-2024, before the settle date of 15-03-2024, so its interest is owed on
    // top of the capital.
    const Money dueInterest = money(S("SELECT InterestAmt FROM SchMast WHERE LoanID = ? AND SchID = 2"));
    // With zero interest the check on PayAmt further down would prove nothing about it.
    ASSERT_GT(dueInterest, Money());

    SettlementPostInput in = post();
    in.LoanID = flexi;
    in.LoanBal = bal;
    in.settleAmount = bal - M("10");
    // A balance that is no longer the loan's is refused.
    in.LoanBal = bal + M("1");
    const SettlementOutcome stale = PostSettlement(in);
    EXPECT_FALSE(stale.ok);
    EXPECT_EQ(stale.error, S("Loan balance of %1 is now %2, load the loan again").arg(flexi, bal.toDisplay()));
    EXPECT_EQ(snapshot(flexi), before);
    in.LoanBal = bal;

    const SettlementOutcome o = PostSettlement(in);
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    EXPECT_EQ(o.PayAmt, bal + dueInterest);
    // The rebate comes to 10 plus the interest of the due row: PayAmt is the balance plus that
    // interest, and the balance less 10 was received.
    EXPECT_EQ(o.DiscAmt, o.PayAmt - in.settleAmount);
    EXPECT_EQ(money(S("SELECT LoanBal FROM LoanMast WHERE LoanID = ?")), Money());
    EXPECT_EQ(QueryValue(S("SELECT COUNT(*) FROM SchMast WHERE LoanID = ? AND Payment < PayableAmt"), {flexi}).toInt(), 0);
    EXPECT_EQ(QueryValue(S("SELECT LoanGroupID FROM LoanMast WHERE LoanID = ?"), {flexi}), "PINJAMAN SELESAI");
    const Recordset p = OpenQuery(S("SELECT PayAmt, DiscAmt, InstalAmt, PayExtra FROM PaymentMast WHERE PayID = ?"), {o.PayID});
    EXPECT_EQ(p.money(0, "PayAmt") - p.money(0, "DiscAmt"), in.settleAmount);
    // The amount is split between the instalment and the extra principal with nothing lost.
    EXPECT_EQ(p.money(0, "InstalAmt") + p.money(0, "PayExtra"), p.money(0, "PayAmt"));

    SettlementDeleteInput d = deletion(o.PayID);
    // The helper filled in the fixture's loan number, so it is replaced by the one this payment
    // belongs to.
    d.LoanID = flexi;
    ASSERT_TRUE(DeleteSettlement(d).ok);
    EXPECT_EQ(snapshot(flexi), before);
}

// A Flexi Loan settled before its interest-only row is due: the extra principal clears that
// row with the others, and the next rebuild, which no longer knows it for an interest-only
// row, would leave the last row asking less than nothing. The settlement is refused with the
// row that would change, and nothing is stored.
TEST_F(SettlementDb, AFlexiSettlementTheNextRebuildWouldUndoIsRefused)
{
    const QString flexi = S("C1-003");
    Exec(S("INSERT INTO LoanMast (LoanID, CustID, CompCode, DragLoan, LoanTypeID, InsRate, InstallmentAmt2, SpecialSch, "
           "LoanGroupID, LoanAmt, LoanStatus, NextDueDate, TotPay, TotInt, TotDiscAmt, LoanBal, LoanTerm, TrxDate) "
           "VALUES (?, 'C1', 'HQ', 1, 'MONTH', 12, 100, 0, 'PINJAMAN SEMASA', 360, 'ACTIVE', ?, 0, 0, 0, 360, 4, ?)"),
         {flexi, D("31-01-2024"), D("31-12-2023")});
    Exec(S("INSERT INTO SchMast (SchID, LoanID, CustID, DueDate, PayableAmt, CapitalAmt, InterestAmt, Payment) "
           "VALUES (1, ?, 'C1', ?, 3.67, 0, 3.67, 0)"),
         {flexi, D("31-01-2024")});
    // Four rows follow the interest-only one, which makes five in all for a loan term of 4; row 5
    // is the one named in the refusal.
    for (int k = 2; k <= 5; ++k)
        Exec(S("INSERT INTO SchMast (SchID, LoanID, CustID, DueDate, PayableAmt, CapitalAmt, InterestAmt, Payment) "
               "VALUES (?, ?, 'C1', ?, 0, 0, 0, 0)"),
             {k, flexi, D("31-01-2024").addMonths(k - 1)});
    Exec(S("INSERT INTO NumberMast (CustID, LoanNo, PaymentNo) VALUES (?, '001', '001')"), {flexi});
    ASSERT_TRUE(RebuildLoan(flexi));
    ASSERT_TRUE(RebuildCustomer(S("C1")));
    const QStringList before = snapshot(flexi);
    SettlementPostInput in = post();
    in.LoanID = flexi;
    // This is before the first due date of 31-01-2024, so no row is due yet and the whole 360
    // counts as extra principal.
    in.PayDate = D("15-01-2024");
    in.LoanBal = M("360");
    // The full balance is offered and matches the stored one, so neither the amount nor a changed
    // balance can be the cause of the refusal.
    in.settleAmount = M("360");
    const SettlementOutcome o = PostSettlement(in);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.error, S("Loan %1 not settled: schedule 5 changes when the loan is rebuilt").arg(flexi));
    EXPECT_EQ(snapshot(flexi), before);
    EXPECT_EQ(QueryValue(S("SELECT COUNT(*) FROM PaymentMast WHERE LoanID = ?"), {flexi}).toInt(), 0);
}

// The walk starts at the highest schedule row and takes the paid amount back row by row, each time
// no more than the row holds, until the amount is used up. It needs no database, hence the plain
// TEST.
TEST(SettlementWalk, GivesBackWhatTheOwnRowHeldBefore)
{
    struct Case {
        const char* name;
        const char* paid;
        std::vector<const char*> rows;     // highest SchID first
        std::vector<const char*> expected;
    };
    // Traced for the first case: 370 takes 100 from each of the first three rows and the last 70
    // from the fourth, leaving 30. In the third case only 30 can be taken; the rest is dropped and
    // no row goes below zero. In the fourth, 100 is used up on the first row and the second stays
    // whole.
    const Case cases[] = {
        {"rows 8 to 5, row 5 paid 30.00 before", "370", {"100", "100", "100", "100"}, {"0", "0", "0", "30"}},
        {"last row only", "60", {"100"}, {"40"}},
        {"rows no longer hold what the posting wrote", "370", {"0", "0", "0", "30"}, {"0", "0", "0", "0"}},
        {"rows hold more than it", "100", {"100", "100"}, {"0", "100"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVector<Money> rows, expected;
        for (const char* r : c.rows) rows << M(r);
        for (const char* e : c.expected) expected << M(e);
        // The results come back in the order of the input, highest row first, so the expected
        // lists are written that way too.
        EXPECT_EQ(SettlementDeleteWalk(M(c.paid), rows), expected);
    }
}
