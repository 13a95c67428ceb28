// Settlement quotes, charge documents (numbering, totals, audit, postings), the late-charge
// reversal and the late-charge lists, on the rules.
#include "servicing/charges/chargedocs.h"
#include "servicing/charges/latecharges.h"
#include "servicing/charges/settlement.h"
#include "charges_fixture.h"
#include "core/logs.h"
#include "support/responder.h"

namespace {
// Turns a date into year-first text for the charge IDs that MonthListBounds builds, such as
// 2024-02@2024-01-31. The screens and rules show dates day first, so these IDs are not confused
// with an expected date text.
QString day(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }
}

// ---- Settlement quotation ----

class SettlementQuoteTest : public ChargesTest {
protected:
    // The fourth argument of loan() picks the type, 0 for a Personal Loan and 1 for a Flexi Loan,
    // as the load test confirms. The schedule rows take due date, capital, interest, paid capital
    // and paid interest in that order; swapping the last two would change what counts as unpaid
    // interest.
    void SetUp() override
    {
        ChargesTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function alone, so it has
        // to be tested here. Without this line the inserts below would still run on a fixture that
        // was not fully set up.
        if (IsSkipped() || HasFatalFailure()) return;
        // Personal Loan: four rows of 250 + 50, the first paid, 20.00 of the third row's interest paid;
        // Other Charges 30.00 - 10.00.
        loan("PL1", "C1", "HQ", 0, "880", "30", "-10", D("28-02-2027"));
        sch("PL1", 1, D("31-01-2027"), "250", "50", "250", "50");
        // Rows 2 to 4 leave 300, 280 and 300 unpaid, which together make the 880.00 given as the
        // loan balance. Change an amount in one of these rows and the balance and the expected
        // quotes have to move with it.
        sch("PL1", 2, D("28-02-2027"), "250", "50", "0", "0");
        sch("PL1", 3, D("31-03-2027"), "250", "50", "0", "20");
        sch("PL1", 4, D("30-04-2027"), "250", "50", "0", "0");
        // Flexi Loan: balance 1,000.00, Other Charges 100.00; the first row paid, the third part paid.
        loan("FL1", "C2", "HQ", 1, "1000", "100", "0", D("28-02-2027"));
        // The unpaid capital of rows 2 to 4 is 800.00, while the loan balance is 1,000.00. The
        // difference matters: an extra principal worked out from the later rows instead of from
        // the balance would give 600.00 where the first flexi case expects 800.00.
        sch("FL1", 1, D("31-01-2027"), "200", "20", "200", "20");
        sch("FL1", 2, D("28-02-2027"), "200", "16", "0", "0");
        sch("FL1", 3, D("31-03-2027"), "200", "12", "0", "2");
        sch("FL1", 4, D("30-04-2027"), "400", "8", "0", "0");
    }
};

// The load returns display texts, not amounts. Other Charges are the two stored figures added,
// 30.00 + (-10.00) = 20.00, and the total balance adds the loan balance, 880.00 + 20.00 = 900.00.
TEST_F(SettlementQuoteTest, LoadShowsOtherChargesAndTotalBalance)
{
    const SettlementLoanLoad l = LoadSettlementLoan(QStringLiteral("PL1"));
    ASSERT_TRUE(l.ok && l.found) << l.error.toStdString();
    EXPECT_EQ(l.loan.CustName, QStringLiteral("TAN AH KOW"));
    EXPECT_EQ(l.loan.DragLoan, QStringLiteral("Personal Loan"));
    EXPECT_EQ(l.loan.OthBal, QStringLiteral("20.00"));
    EXPECT_EQ(l.loan.TotalBal, QStringLiteral("900.00"));
    EXPECT_EQ(l.loan.NextDueDate, QStringLiteral("28-02-2027"));
    EXPECT_EQ(LoadSettlementLoan(QStringLiteral("FL1")).loan.DragLoan, QStringLiteral("Flexi Loan"));
    // An unknown loan is reported through the found flag, so a caller has to test it before using
    // the loan's texts.
    EXPECT_FALSE(LoadSettlementLoan(QStringLiteral("NOPE")).found);
}

// The total is balance + other charges - discount. On 28-02-2027 that is 880 + 20 - 80 = 820.00. A
// row due on the quoted date itself is not a later row, so its interest stays payable: moving the
// date to 31-03-2027 takes row 3's 30.00 out of the discount and raises the total by the same
// amount.
TEST_F(SettlementQuoteTest, PersonalLoanQuotesCollectTheTotalSettlement)
{
    struct Case { const char* date; const char* second; const char* fourth; const char* total; };
    // R = unpaid interest of the rows due after the date; Settlement Disc = R.
    const Case cases[] = {
        {"28-02-2027", "880.00", "80.00", "820.00"},   // rows 3 (30.00 unpaid) and 4
        {"31-03-2027", "880.00", "50.00", "850.00"},   // row 4 only
        {"30-04-2027", "880.00", "0.00", "900.00"},    // on the last due date: Total Balance, no discount
        {"15-06-2027", "880.00", "0.00", "900.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        // The caller passes the balance and the other charges in, while the unpaid interest has to
        // come from the stored schedule of the loan ID. The flag says whether the flexi rule
        // applies.
        const auto q = ComputeSettlementQuote(QStringLiteral("PL1"), false, D(c.date), M("880"), M("20"));
        // The result can be empty, and the lines below read through it, so the test must stop here
        // when there is no quote.
        ASSERT_TRUE(q);
        EXPECT_EQ(q->second.toDisplay(), QString::fromLatin1(c.second));
        EXPECT_EQ(q->other.toDisplay(), QStringLiteral("20.00"));
        EXPECT_EQ(q->fourth.toDisplay(), QString::fromLatin1(c.fourth));
        EXPECT_EQ(q->total.toDisplay(), QString::fromLatin1(c.total));
        // The payment screen takes element 3 as the amount paid, 5 as late charges paid and 4
        // as the discount: what it collects is the quoted Total Settlement.
        const QStringList h = SettlementHandOverTexts(false, QString::fromLatin1(c.date), q->second.toDisplay(), q->other.toDisplay(),
                                                      q->fourth.toDisplay(), q->total.toDisplay());
        // For the first case this is 880.00 + 20.00 - 80.00 = 820.00. Swapping elements 3 and 4 in
        // the hand-over would break this sum even though the quote itself stayed right.
        EXPECT_EQ(*Money::parse(h[3]) + *Money::parse(h[5]) - *Money::parse(h[4]), q->total);
    }
}

// With zero other charges the discount is still rows 3 and 4, 30.00 + 50.00, and the total is
// 880.00 - 80.00. The other charges therefore have no part in working out the discount.
TEST_F(SettlementQuoteTest, PersonalLoanWithoutOtherChargesDiscountsTheFutureInterest)
{
    const auto q = ComputeSettlementQuote(QStringLiteral("PL1"), false, D("28-02-2027"), M("880"), Money());
    ASSERT_TRUE(q);
    EXPECT_EQ(q->fourth, M("80"));
    EXPECT_EQ(q->total, M("800"));
}

// A flexi quote takes the unpaid interest and capital of the rows due up to and including the date
// as the instalment part. The extra principal is the balance less that capital: on 31-03-2027 the
// capital is 400.00, so 1,000.00 - 400.00 = 600.00, and 426.00 + 600.00 + 100.00 = 1,126.00. A
// later date costs more only by the interest that has come due, here 10.00 and then 8.00.
TEST_F(SettlementQuoteTest, FlexiLoanQuotes)
{
    struct Case { const char* date; const char* second; const char* fourth; const char* total; };
    const Case cases[] = {
        // On the next due date only row 2 is unpaid: I 16, C 200.
        {"28-02-2027", "216.00", "800.00", "1,116.00"},
        // Row 3 adds 10.00 unpaid interest and 200.00 capital.
        {"31-03-2027", "426.00", "600.00", "1,126.00"},
        {"30-04-2027", "834.00", "200.00", "1,134.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        const auto q = ComputeSettlementQuote(QStringLiteral("FL1"), true, D(c.date), M("1000"), M("100"));
        ASSERT_TRUE(q);
        EXPECT_EQ(q->second.toDisplay(), QString::fromLatin1(c.second));
        EXPECT_EQ(q->other.toDisplay(), QStringLiteral("100.00"));
        EXPECT_EQ(q->fourth.toDisplay(), QString::fromLatin1(c.fourth));
        EXPECT_EQ(q->total.toDisplay(), QString::fromLatin1(c.total));
        // Amount paid = instalment part + extra principal = Loan Balance + I.
        const QStringList h = SettlementHandOverTexts(true, QString::fromLatin1(c.date), q->second.toDisplay(), q->other.toDisplay(),
                                                      q->fourth.toDisplay(), q->total.toDisplay());
        // Element 2 leaves the other charges out, since they travel separately in element 5. On
        // 28-02-2027 it is 1,116.00 - 100.00 = 1,016.00, which must equal 216.00 + 800.00.
        EXPECT_EQ(*Money::parse(h[2]), *Money::parse(h[3]) + *Money::parse(h[4]));
    }
}

// The order of the seven texts is a contract with the payment screen: type flag, date, amount
// paid, instalment part, fourth figure, other charges and a closing 0. The receiver picks them by
// position, so an insertion in the middle would shift the meaning of those after it.
TEST(SettlementHandOver, SevenTextsFromTheFirstColumn)
{
    const QStringList h = SettlementHandOverTexts(true, QStringLiteral("28-02-2027"), QStringLiteral("216.00"), QStringLiteral("100.00"),
                                                  QStringLiteral("29.60"), QStringLiteral("345.60"));
    // The amount paid is 345.60 - 100.00 and comes out as 245.6, without its trailing zero, while
    // the amounts passed straight through keep their two decimals.
    EXPECT_EQ(h, (QStringList{"1", "28-02-2027", "245.6", "216.00", "29.60", "100.00", "0"}));
    // With the parts left empty the amount is still 1000, so element 2 is derived from the total
    // and not from adding up the parts. Empty other charges count as zero, and the thousands comma
    // is dropped.
    EXPECT_EQ(SettlementHandOverTexts(false, {}, {}, {}, {}, QStringLiteral("1,000.00"))[2], QStringLiteral("1000"));
    // A completely empty quote still yields a list whose first element can be read.
    EXPECT_EQ(SettlementHandOverTexts(false, {}, {}, {}, {}, {})[0], QStringLiteral("0"));
}

// The text loses its grouping commas and trailing zeros, and the decimal point too when nothing
// follows it. A zero inside the decimals stays, as in 1234.05, and so does a minus sign.
TEST(SettlementHandOver, PlainNumberText)
{
    struct Case { const char* amount; const char* text; };
    const Case cases[] = {{"245.60", "245.6"}, {"100.00", "100"}, {"1,234.05", "1234.05"}, {"0.00", "0"}, {"-12.50", "-12.5"}};
    for (const Case& c : cases) EXPECT_EQ(PlainNumberText(M(c.amount)), QString::fromLatin1(c.text)) << c.amount;
}

// The day is kept where the target month has it and otherwise cut to that month's last day. Both
// dates must be counted from the first one: chaining from 28-02-2027 would give 28-03-2027 instead
// of the expected 31-03-2027. The last case crosses into the next year.
TEST(SettlementDates, OneAndTwoMonthsLaterKeepTheMonthEnd)
{
    EXPECT_EQ(SettlementDateAfter(D("31-01-2027"), 1), D("28-02-2027"));
    EXPECT_EQ(SettlementDateAfter(D("31-01-2027"), 2), D("31-03-2027"));
    EXPECT_EQ(SettlementDateAfter(D("15-11-2027"), 2), D("15-01-2028"));
}

// ---- Charge documents ----

class ChargeDocTest : public ChargesTest {
protected:
    // The two loans belong to different companies and customers, so a document saved for the wrong
    // one shows up in its number prefix, customer or company code.
    void SetUp() override
    {
        ChargesTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        loan("L1", "C1", "HQ", 0, "900", "0", "0", D("31-03-2024"));
        loan("L2", "C2", "BR", 0, "900", "0", "0", D("31-03-2024"));
    }
    // Builds a new document the way a caller would, leaving the charge ID, the incurred date and
    // the incurred amount unset. The save is expected to fill these: the number from the counter,
    // the other two from the date and amount given here.
    static ChargeDocument doc(const char* loanId, const QString& kind, const char* amount, const char* desc = "Legal fee")
    {
        ChargeDocument d;
        d.LoanID = QString::fromLatin1(loanId);
        d.PType = kind;
        d.TrxDate = D("05-03-2024");
        d.ChargeAmt = M(amount);
        d.ChargeDesc = QString::fromLatin1(desc);
        return d;
    }
    // Switches the accounting link on and gives it an account for invoices and another for credit
    // notes. The two codes differ so that the reversal test can tell which one a posting used.
    void linkOn()
    {
        Sys.LinkAcc = QStringLiteral("1");
        Exec(QStringLiteral("INSERT INTO LinkAccMast (SeqNo, LinkID, LinkAccCode) VALUES (1, 'ARINV', '500-000')"));
        Exec(QStringLiteral("INSERT INTO LinkAccMast (SeqNo, LinkID, LinkAccCode) VALUES (2, 'ARCN', '510-000')"));
    }
};

// The counter is kept per company and kind, so the second HQ invoice gets 0002 while the first BR
// invoice starts again at 0001. The order of the cases matters, because each save moves the
// counter that a later case relies on.
TEST_F(ChargeDocTest, NumbersPerCompanyAndKindInsideTheSave)
{
    struct Case { const char* loan; const QString kind; const char* amount; const char* id; };
    const Case cases[] = {
        {"L1", kChargeInvoice, "20", "HQ#INV0001"},  {"L1", kChargeInvoice, "30", "HQ#INV0002"},
        {"L1", kChargeCreditNote, "-5", "HQ#CN0001"}, {"L2", kChargeInvoice, "20", "BR#INV0001"},
        {"L2", kChargeCreditNote, "-5", "BR#CN0001"},
    };
    for (const Case& c : cases) {
        // The second argument says whether the save is an edit; false asks for a new row and
        // therefore for a new number.
        const ChargeDocumentSave s = SaveChargeDocument(doc(c.loan, c.kind, c.amount), false);
        ASSERT_TRUE(s.ok) << s.error.toStdString();
        EXPECT_EQ(s.ChargeID, QString::fromLatin1(c.id));
    }
    // The new row's fixed values.
    const Recordset rs = OpenQuery(QStringLiteral("SELECT LoanID, CustID, CompCode, DueDate, LateAmt, LateInt, UserID, PType, DateCreated "
                                                  "FROM ChargeMast WHERE ChargeID = 'BR#CN0001'"));
    // The document named only its loan, so the customer and the company code must have been looked
    // up from that loan.
    EXPECT_EQ(rs.text(0, QStringLiteral("CustID")), QStringLiteral("C2"));
    EXPECT_EQ(rs.text(0, QStringLiteral("CompCode")), QStringLiteral("BR"));
    // On a new document the incurred date starts as the document date, and the incurred amount
    // below as the charge amount. Later edits leave both stored values alone.
    EXPECT_EQ(rs.date(0, QStringLiteral("DueDate")), D("05-03-2024"));
    EXPECT_EQ(rs.money(0, QStringLiteral("LateAmt")), M("-5"));
    EXPECT_EQ(rs.money(0, QStringLiteral("LateInt")), Money());
    EXPECT_EQ(rs.text(0, QStringLiteral("UserID")), QStringLiteral("U1"));
    EXPECT_EQ(rs.text(0, QStringLiteral("PType")), kChargeCreditNote);
    EXPECT_FALSE(rs.isNull(0, QStringLiteral("DateCreated")));
    // The 10000th invoice keeps all its digits.
    Exec(QStringLiteral("UPDATE NumberMast SET LoanNo = 9999 WHERE CustID = 'HQ#INV'"));
    // The counter row holds the last number drawn, so 9999 leads to 10000. Four digits is a
    // minimum width for padding and not a limit; cutting to four would give 0000.
    EXPECT_EQ(SaveChargeDocument(doc("L1", kChargeInvoice, "1"), false).ChargeID, QStringLiteral("HQ#INV10000"));
}

// The number is drawn inside the same transaction as the insert, so a rollback undoes both.
// Drawing it beforehand would leave a gap in the numbering after each failed save.
TEST_F(ChargeDocTest, AFailedSaveGivesItsNumberBackAndWritesNoAuditRow)
{
    // The audit must be on, or the count of zero below would prove nothing.
    Sys.TransLogs = true;
    // A row already holds the next number: the insert fails on the key.
    Exec(QStringLiteral("INSERT INTO ChargeMast (ChargeID, LoanID, PType, ChargeAmt) VALUES ('HQ#INV0001', 'L2', 'Invoice', 7)"));
    const ChargeDocumentSave s = SaveChargeDocument(doc("L1", kChargeInvoice, "20"), false);
    EXPECT_FALSE(s.ok);
    EXPECT_FALSE(s.error.isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TransLogs"), {}, ConnName::Audit), 0);
    // The blocking row belongs to L2, so L1's total has to stay at zero unless part of the failed
    // save got through.
    EXPECT_EQ(loanMoney("L1", "TotCollectorAmt"), Money());
    // The number was given back: with the blocking row gone the same number is drawn again.
    Exec(QStringLiteral("DELETE FROM ChargeMast WHERE ChargeID = 'HQ#INV0001'"));
    EXPECT_EQ(SaveChargeDocument(doc("L1", kChargeInvoice, "20"), false).ChargeID, QStringLiteral("HQ#INV0001"));
    // One row in total: the successful save wrote its own, and the failed one left none behind.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TransLogs"), {}, ConnName::Audit), 1);
}

// Zero is refused first and for each kind listed, before the sign is looked at. An invoice must
// then be positive and a credit note negative, while a batch loan interest row may have either
// sign. An empty refusal text means the amount is accepted.
TEST_F(ChargeDocTest, SignRule)
{
    struct Case { QString kind; const char* amount; const char* refusal; };
    const Case cases[] = {
        {kChargeInvoice, "150", ""},
        {kChargeInvoice, "-150", "Invoice should be in positive amount"},
        {kChargeCreditNote, "-150", ""},
        {kChargeCreditNote, "150", "Credit Note should be in negative amount"},
        {kChargeInvoice, "0", "Amount is required"},
        {kChargeCreditNote, "0", "Amount is required"},
        {kChargeBatchLoanInterest, "0", "Amount is required"},
        {kChargeBatchLoanInterest, "-3", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckChargeAmount(c.kind, M(c.amount)), QString::fromLatin1(c.refusal)) << c.kind.toStdString() << " " << c.amount;
}

// The collector total adds late charges and invoices, 30 + 20 = 50; the other total adds payments
// and credit notes, -25 - 10 = -35. The batch loan interest of 5 is in neither. The totals are
// taken from the stored rows, so the three rows inserted directly count as well.
TEST_F(ChargeDocTest, TotalsFollowEverySaveAndDelete)
{
    for (const ServicingBatchChargeRow& r : {ServicingBatchChargeRow{"B1", "L1", D("01-03-2024"), D("29-02-2024"), "30"},
                                             ServicingBatchChargeRow{"P1", "L1", D("02-03-2024"), D("29-02-2024"), "-25", {}, kChargePayment},
                                             ServicingBatchChargeRow{"BLI1", "L1", D("03-03-2024"), D("29-02-2024"), "5", {}, kChargeBatchLoanInterest}})
        batchRow(r);
    const QString inv = SaveChargeDocument(doc("L1", kChargeInvoice, "20"), false).ChargeID;
    const QString cn = SaveChargeDocument(doc("L1", kChargeCreditNote, "-10"), false).ChargeID;
    EXPECT_EQ(loanMoney("L1", "TotCollectorAmt"), M("50"));
    EXPECT_EQ(loanMoney("L1", "TotInt"), M("-35"));
    // An edit changes the amount only; the incurred date and amount keep their stored values.
    ChargeDocumentLoad l = LoadChargeDocument(inv);
    ASSERT_TRUE(l.found);
    // Starting from the loaded document matters: it carries the ID and the stored incurred date
    // that an edit needs.
    l.doc.ChargeAmt = M("45");
    l.doc.TrxDate = D("06-03-2024");
    ASSERT_TRUE(SaveChargeDocument(l.doc, true).ok);
    EXPECT_EQ(chargeMoney(inv, "ChargeAmt"), M("45"));
    EXPECT_EQ(chargeMoney(inv, "LateAmt"), M("20"));
    EXPECT_EQ(LoadChargeDocument(inv).doc.DueDate, D("05-03-2024"));
    // The late charge of 30 plus the edited invoice of 45. Adding the new amount on top of the old
    // one would give 95.
    EXPECT_EQ(loanMoney("L1", "TotCollectorAmt"), M("75"));
    ASSERT_TRUE(DeleteChargeDocument(cn).ok);
    EXPECT_EQ(loanMoney("L1", "TotInt"), M("-25"));
    // A late charge made by the batch can be deleted through the same call as a document keyed in
    // by a user.
    ASSERT_TRUE(DeleteChargeDocument(QStringLiteral("B1")).ok);
    ASSERT_TRUE(DeleteChargeDocument(inv).ok);
    EXPECT_EQ(loanMoney("L1", "TotCollectorAmt"), Money());
    // A loan without rows (L2) gets 0 and 0.
    Exec(QStringLiteral("UPDATE LoanMast SET TotCollectorAmt = 9, TotInt = -9 WHERE LoanID = 'L2'"));
    // The planted 9 and -9 make sure that zeros are really written when the loan has no rows,
    // instead of the old totals being left in place.
    RecomputeChargeTotals(QStringLiteral("L2"));
    EXPECT_EQ(loanMoney("L2", "TotCollectorAmt"), Money());
    EXPECT_EQ(loanMoney("L2", "TotInt"), Money());
}

// A refusal covers a blank or unknown loan, a blank kind and the batch kind, which cannot be
// created as a document here. An edit whose row is gone is reported as missing, a different
// outcome, and must not turn into an insert.
TEST_F(ChargeDocTest, RefusesDocumentsWithoutALoanOrAKindAndUpdatesOfMissingRows)
{
    EXPECT_TRUE(SaveChargeDocument(doc("", kChargeInvoice, "20"), false).refused);
    EXPECT_TRUE(SaveChargeDocument(doc("NOPE", kChargeInvoice, "20"), false).refused);
    EXPECT_TRUE(SaveChargeDocument(doc("L1", QString(), "20"), false).refused);
    EXPECT_TRUE(SaveChargeDocument(doc("L1", kChargeBatch, "20"), false).refused);
    ChargeDocument gone = doc("L1", kChargeInvoice, "20");
    gone.ChargeID = QStringLiteral("HQ#INV0042");
    EXPECT_TRUE(SaveChargeDocument(gone, true).missing);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ChargeMast")), 0);
    // An empty counter table shows that the checks come before a number is drawn.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM NumberMast")), 0);
}

// The accepted range runs from 01-01-1901 to 31-12-2100, both ends included. A date that does not
// exist, such as 30 February, is treated like an absent one and gets the message for a missing
// date, not the one for a date out of range.
TEST_F(ChargeDocTest, DatesOutsideTheTypedRangeAreRefusedBeforeAnythingIsWritten)
{
    Sys.TransLogs = true;
    const QString stored = SaveChargeDocument(doc("L1", kChargeInvoice, "20"), false).ChargeID;
    ASSERT_FALSE(stored.isEmpty());
    struct Case { const char* name; bool edit; QDate date, dueDate; const char* refusal; };
    const Case cases[] = {
        {"first day", false, D("01-01-1901"), {}, ""},
        {"last day", false, D("31-12-2100"), {}, ""},
        {"day before", false, D("31-12-1900"), {}, "Invalid Date"},
        {"day after", false, D("01-01-2101"), {}, "Invalid Date"},
        {"no date", false, D("30-02-2024"), {}, "Date is required"},
        {"edit, first day", true, D("01-01-1901"), D("05-03-2024"), ""},
        {"edit, day after", true, D("01-01-2101"), D("05-03-2024"), "Invalid Date"},
        {"edit, incurred day before", true, D("05-03-2024"), D("31-12-1900"), "Invalid Date"},
        {"edit, no date", true, QDate(), D("05-03-2024"), "Date is required"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int rows = count(QStringLiteral("SELECT COUNT(*) FROM ChargeMast"));
        const int audits = count(QStringLiteral("SELECT COUNT(*) FROM TransLogs"), {}, ConnName::Audit);
        // Read again for each case because an accepted edit changes the stored row: after "edit,
        // first day" the document date is 01-01-1901, and the next cases must compare with that.
        const ChargeDocument before = LoadChargeDocument(stored).doc;
        ChargeDocument d = c.edit ? before : doc("L1", kChargeInvoice, "7");
        d.TrxDate = c.date;
        // A new document takes its incurred date from the document date, so only the edits set
        // one. An edit is refused for a bad incurred date even when the document date is fine.
        if (c.edit) d.DueDate = c.dueDate;
        const ChargeDocumentSave s = SaveChargeDocument(d, c.edit);
        // An empty refusal text has the terminating zero as its first character, so this reads as
        // true when the case expects success.
        EXPECT_EQ(s.ok, !*c.refusal);
        EXPECT_EQ(s.error, QString::fromLatin1(c.refusal));
        if (*c.refusal) {
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ChargeMast")), rows);
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TransLogs"), {}, ConnName::Audit), audits);
            const ChargeDocument after = LoadChargeDocument(stored).doc;
            EXPECT_EQ(after.TrxDate, before.TrxDate);
            EXPECT_EQ(after.DueDate, before.DueDate);
        } else {
            EXPECT_EQ(LoadChargeDocument(s.ChargeID).doc.TrxDate, c.date);
        }
    }
    // The refused new documents drew no number.
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT LoanNo FROM NumberMast WHERE CustID = 'HQ#INV'")).toInt(), 3);
}

// The amounts in the remarks are the old and the new value. A create has no old value and repeats
// the new one, the edit shows 20.00/25.00, and the delete repeats the 25.00 that was stored at
// that moment.
TEST_F(ChargeDocTest, AuditRowsFollowTheCommitAndADeleteShowsTheStoredValues)
{
    Sys.TransLogs = true;
    const QString id = SaveChargeDocument(doc("L1", kChargeInvoice, "20"), false).ChargeID;
    ChargeDocument d = LoadChargeDocument(id).doc;
    d.ChargeAmt = M("25");
    ASSERT_TRUE(SaveChargeDocument(d, true).ok);
    ASSERT_TRUE(DeleteChargeDocument(id).ok);
    // Sorting by type gives Create, Delete, Modify, which is alphabetical and not the order of
    // events; the row indexes below depend on it. The column name ConmpCode has to be spelled as
    // it stands.
    const Recordset rs = OpenQuery(QStringLiteral("SELECT Type, Module, ConmpCode, TrxID, Remarks FROM TransLogs ORDER BY Type"), {}, ConnName::Audit);
    ASSERT_EQ(rs.rowCount(), 3);
    EXPECT_EQ(rs.text(0, 0), QStringLiteral("Create"));
    EXPECT_EQ(rs.text(0, 4), QStringLiteral("Date 05-03-2024/05-03-2024, Amt 20.00/20.00"));
    EXPECT_EQ(rs.text(1, 0), QStringLiteral("Delete"));
    EXPECT_EQ(rs.text(1, 1), QStringLiteral("Invoice"));
    EXPECT_EQ(rs.text(1, 2), QStringLiteral("HQ"));
    EXPECT_EQ(rs.text(1, 4), QStringLiteral("Date 05-03-2024/05-03-2024, Amt 25.00/25.00"));
    EXPECT_EQ(rs.text(2, 0), QStringLiteral("Modify"));
    EXPECT_EQ(rs.text(2, 4), QStringLiteral("Date 05-03-2024/05-03-2024, Amt 20.00/25.00"));
}

// The audit row commits with the document: none when the loan's totals fail after it was
// written, and a committed one waits in the business database's queue while the audit store
// is away (a stop right after the commit loses none).
TEST_F(ChargeDocTest, TheAuditRowCommitsWithTheDocumentOrNotAtAll)
{
    Sys.TransLogs = true;
    // The trigger makes the update of the loan's totals fail, a step that comes late in the save.
    // PostgreSQL needs a function for it, while SQLite takes the statement inline. Only the
    // trigger is dropped afterwards, and CREATE OR REPLACE copes with a function left from an
    // earlier run.
    if (Db::kind() == DbKind::PostgreSQL) {
        Exec(QStringLiteral("CREATE OR REPLACE FUNCTION kt_refuse_loan() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'injected failure'; END $$ LANGUAGE plpgsql"));
        Exec(QStringLiteral("CREATE TRIGGER kt_refuse_loan BEFORE UPDATE ON LoanMast FOR EACH ROW EXECUTE FUNCTION kt_refuse_loan()"));
    } else {
        Exec(QStringLiteral("CREATE TRIGGER kt_refuse_loan BEFORE UPDATE ON LoanMast BEGIN SELECT RAISE(ABORT, 'injected failure'); END"));
    }
    const ChargeDocumentSave failed = SaveChargeDocument(doc("L1", kChargeInvoice, "20"), false);
    EXPECT_FALSE(failed.ok);
    // Checks that the save failed for the injected reason and not because of some earlier refusal,
    // which would leave the rollback untested.
    EXPECT_TRUE(failed.error.contains(QStringLiteral("injected failure"))) << failed.error.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TransLogs"), {}, ConnName::Audit), 0);
    // Both places must be empty: the audit store, and the queue in the business database where the
    // row was written before the failure.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TransLogsQueue")), 0);
    Exec(Db::kind() == DbKind::PostgreSQL ? QStringLiteral("DROP TRIGGER kt_refuse_loan ON LoanMast") : QStringLiteral("DROP TRIGGER kt_refuse_loan"));

    // The source is remembered before the connection is closed, since the same store has to be
    // opened again further down.
    const QString audit = Db::dataSource(ConnName::Audit);
    Db::close(ConnName::Audit);
    const ChargeDocumentSave s = SaveChargeDocument(doc("L1", kChargeInvoice, "20"), false);
    ASSERT_TRUE(s.ok) << s.error.toStdString();
    ASSERT_TRUE(DeleteChargeDocument(s.ChargeID).ok);
    // The save and the delete each leave one row waiting. Neither is held up or refused because
    // the audit store is closed.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TransLogsQueue WHERE TrxID = ?"), {s.ChargeID}), 2);
    QString err;
    ASSERT_TRUE(Db::open(ConnName::Audit, audit, &err)) << err.toStdString();
    EXPECT_EQ(MoveQueuedAuditRows(), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TransLogs WHERE TrxID = ? AND Module = 'Invoice'"), {s.ChargeID}, ConnName::Audit), 2);
}

// The reversal is posted after the row is gone, so it works from the document that the delete
// returns. An invoice is taken back by a credit note and a credit note by an invoice, each under
// the original document number.
TEST_F(ChargeDocTest, DeletedDocumentsAreReversedInTheAccountingPackage)
{
    linkOn();
    ScriptedResponder r;
    const QString inv = SaveChargeDocument(doc("L1", kChargeInvoice, "150"), false).ChargeID;
    const QString cn = SaveChargeDocument(doc("L1", kChargeCreditNote, "-40"), false).ChargeID;
    ChargeDocumentDelete d = DeleteChargeDocument(inv);
    ASSERT_TRUE(d.ok);
    ASSERT_TRUE(PostChargeDocumentReversal(d.doc, QStringLiteral("TAN AH KOW"), QStringLiteral("Invoice")));
    Recordset rs = OpenQuery(QStringLiteral("SELECT DocDate, DebtorCode, Description, DebitAccNo, Amount FROM TM_ARCN WHERE DocNo = ?"), {inv},
                             ConnName::Accounting);
    ASSERT_EQ(rs.rowCount(), 1);
    EXPECT_EQ(rs.text(0, QStringLiteral("DebtorCode")), QStringLiteral("C1"));
    // The reversing credit note uses the invoice account, because that is the account the invoice
    // had gone to. The credit note deleted below uses 510-000 for the same reason.
    EXPECT_EQ(rs.text(0, QStringLiteral("DebitAccNo")), QStringLiteral("500-000"));
    EXPECT_EQ(rs.text(0, QStringLiteral("Description")), QStringLiteral("Credit Note - Reversal of HQ#INV0001"));
    EXPECT_EQ(rs.money(0, QStringLiteral("Amount")), M("150"));
    EXPECT_EQ(rs.date(0, QStringLiteral("DocDate")), D("05-03-2024"));
    d = DeleteChargeDocument(cn);
    ASSERT_TRUE(d.ok);
    ASSERT_TRUE(PostChargeDocumentReversal(d.doc, QStringLiteral("TAN AH KOW"), QStringLiteral("Invoice")));
    rs = OpenQuery(QStringLiteral("SELECT DebtorCode, Total FROM TM_ARInvoice WHERE DocNo = ?"), {cn}, ConnName::Accounting);
    ASSERT_EQ(rs.rowCount(), 1);
    // The stored amount is -40, but the accounting tables take it as a positive figure; the kind
    // of document carries the direction.
    EXPECT_EQ(rs.money(0, QStringLiteral("Total")), M("40"));
    rs = OpenQuery(QStringLiteral("SELECT SalesAccountNo, Amount FROM TM_ARInvoiceDTL WHERE DocNo = ?"), {cn}, ConnName::Accounting);
    ASSERT_EQ(rs.rowCount(), 1);
    EXPECT_EQ(rs.text(0, 0), QStringLiteral("510-000"));
    // Posting must finish without a message box, so a question or error recorded by the responder
    // fails the test and its text is printed.
    EXPECT_TRUE(r.prompts().isEmpty()) << r.texts().join(QStringLiteral(" | ")).toStdString();
}

// ---- Late-charge reversal and lists ----

class LateChargeTest : public ChargesTest {
protected:
    // B4 to B10 are named after their day in March, which makes the expected lists easy to check.
    // X1 has another loan and BLI another kind, so a list that forgets either filter returns one
    // row too many on 06-03.
    void SetUp() override
    {
        ChargesTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        loan("L1", "C1", "HQ", 0, "900", "0", "0", D("31-03-2024"));
        loan("L2", "C2", "HQ", 0, "900", "0", "0", D("31-03-2024"));
        // The daily batch's rows of L1, one a day from 04-03 to 10-03; one of L2.
        for (int d = 4; d <= 10; ++d)
            batchRow({QStringLiteral("B%1").arg(d), QStringLiteral("L1"), QDate(2024, 3, d), D("29-02-2024"), QStringLiteral("12.5")});
        batchRow({QStringLiteral("X1"), QStringLiteral("L2"), D("06-03-2024"), D("29-02-2024"), QStringLiteral("12.5")});
        batchRow({QStringLiteral("BLI"), QStringLiteral("L1"), D("06-03-2024"), D("29-02-2024"), QStringLiteral("3"), {}, kChargeBatchLoanInterest});
        // The rows went in directly, without a save to keep the loan's totals up to date. The
        // seven charges of 12.50 give the 87.50 that the reversal test starts from.
        RecomputeChargeTotals(QStringLiteral("L1"));
    }
};

// The range applies to the moment a payment was keyed in, not to its payment date: L2-001 was paid
// on 30-03 but entered one second into April and is left out. The last day counts in full, so an
// entry at 18:00 on 31-03 is still inside.
TEST_F(LateChargeTest, PaymentsKeyedInLateWithinTheRange)
{
    payment("L1-001", "L1", D("05-03-2024"), QDateTime(D("09-03-2024"), QTime(9, 0)), D("29-02-2024"));
    payment("L1-002", "L1", D("31-03-2024"), QDateTime(D("31-03-2024"), QTime(18, 0)), D("31-03-2024"));   // same day, later in it
    payment("L2-001", "L2", D("30-03-2024"), QDateTime(D("01-04-2024"), QTime(0, 0, 1)), D("29-02-2024"));  // the next month
    payment("L2-002", "L2", D("01-03-2024"), QDateTime(D("01-03-2024"), QTime(8, 0)), D("31-03-2024"));     // before its due date
    const QList<LateEntryPayment> rows = ListLateEntryPayments(D("01-03-2024"), D("31-03-2024"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].PayID, QStringLiteral("L1-001"));
    EXPECT_EQ(rows[0].CustName, QStringLiteral("TAN AH KOW"));
    EXPECT_EQ(rows[0].LotNo, QStringLiteral("L1-OLD (L7)"));
    EXPECT_EQ(rows[0].PayDate, QStringLiteral("05-03-2024"));
    EXPECT_EQ(rows[0].ServerDate, QStringLiteral("09-03-2024"));
    EXPECT_EQ(rows[0].DueDate, QStringLiteral("29-02-2024"));
    EXPECT_EQ(rows[0].Amount, QStringLiteral("310.00"));
    EXPECT_EQ(rows[1].PayID, QStringLiteral("L1-002"));
}

// Of the seven late charges, B4 and B10 lie just outside the range. BLI and X1 lie inside it on
// 06-03, so their absence shows that the kind and the loan are filtered too.
TEST_F(LateChargeTest, PeriodIncludesBothEndDaysAndOnlyBatchRowsOfTheLoan)
{
    const QList<LateChargeLine> rows = PeriodLateCharges(QStringLiteral("L1"), D("05-03-2024"), D("09-03-2024"));
    QStringList ids;
    for (const LateChargeLine& l : rows) ids << l.ChargeID;
    EXPECT_EQ(ids, (QStringList{"B5", "B6", "B7", "B8", "B9"}));
    EXPECT_EQ(rows[0].OrgAmt, Money());   // a null OrgAmt reads 0
    EXPECT_EQ(LoanLateCharges(QStringLiteral("L1")).size(), 7);
}

// Each entry pairs a charge with the wanted state, true for reversed. Reversing moves the amount
// to OrgAmt and leaves zero; giving back does the opposite. A row already in the wanted state must
// be left alone.
TEST_F(LateChargeTest, ReversalWritesOnlyChangedRowsFromWhatTheyHoldNow)
{
    EXPECT_EQ(loanMoney("L1", "TotCollectorAmt"), M("87.5"));
    // The screen listed B5..B9 standing; meanwhile the payment screen waives B6 and B7.
    Exec(QStringLiteral("UPDATE ChargeMast SET OrgAmt = ChargeAmt, ChargeAmt = 0 WHERE ChargeID IN ('B6', 'B7')"));
    // The user reverses B5 and B6 and gives back B9 (which stands).
    LateChargeReversalSave s = SaveLateChargeReversal({{QStringLiteral("B5"), true}, {QStringLiteral("B6"), true}, {QStringLiteral("B9"), false}});
    ASSERT_TRUE(s.ok) << s.error.toStdString();
    // B5 is the one row changed. B6 was already waived; moving its zero amount to OrgAmt a second
    // time would wipe out the 12.50 kept there.
    EXPECT_EQ(s.changed, 1);
    EXPECT_EQ(chargeMoney(QStringLiteral("B5"), "ChargeAmt"), Money());
    EXPECT_EQ(chargeMoney(QStringLiteral("B5"), "OrgAmt"), M("12.5"));
    for (const char* id : {"B6", "B7"}) {
        EXPECT_EQ(chargeMoney(QString::fromLatin1(id), "ChargeAmt"), Money()) << id;
        EXPECT_EQ(chargeMoney(QString::fromLatin1(id), "OrgAmt"), M("12.5")) << id;
    }
    EXPECT_EQ(chargeMoney(QStringLiteral("B9"), "ChargeAmt"), M("12.5"));
    // Four charges still stand, B4, B8, B9 and B10. The direct waiver of B6 and B7 did not touch
    // the total, so this figure shows that the save adds up the rows again.
    EXPECT_EQ(loanMoney("L1", "TotCollectorAmt"), M("50"));
    // Unticked and applied again: back to 12.50 and 0.
    s = SaveLateChargeReversal({{QStringLiteral("B5"), false}});
    ASSERT_TRUE(s.ok);
    EXPECT_EQ(chargeMoney(QStringLiteral("B5"), "ChargeAmt"), M("12.5"));
    EXPECT_EQ(chargeMoney(QStringLiteral("B5"), "OrgAmt"), Money());
    EXPECT_EQ(loanMoney("L1", "TotCollectorAmt"), M("62.5"));
    EXPECT_EQ(loanMoney("L1", "TotInt"), Money());
}

// The cases cover a leap February, an ordinary one and December, whose end borders on the next
// year. Their rows share loan L2 but do not fall into one another's months, so two rows are
// expected each time.
TEST_F(LateChargeTest, MonthListBounds)
{
    struct Case { const char* month; const char* first; const char* last; };
    const Case cases[] = {{"2024-02", "01-02-2024", "29-02-2024"}, {"2023-02", "01-02-2023", "28-02-2023"}, {"2024-12", "01-12-2024", "31-12-2024"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.month);
        EXPECT_EQ(LateChargeMonthFirst(QString::fromLatin1(c.month)), D(c.first));
        EXPECT_EQ(LateChargeMonthLast(QString::fromLatin1(c.month)), D(c.last));
        // Rows on the first and last day are listed, the days either side are not.
        const QDate first = D(c.first), last = D(c.last);
        const QString tag = QString::fromLatin1(c.month);
        for (const QDate& d : {first.addDays(-1), first, last, last.addDays(1)})
            batchRow({tag + QLatin1Char('@') + day(d), QStringLiteral("L2"), d, first, QStringLiteral("1")});
        const QList<MonthLateCharge> rows = MonthLateCharges(QStringLiteral("L2"), tag);
        ASSERT_EQ(rows.size(), 2);
        EXPECT_EQ(rows[0].TrxDate, QString::fromLatin1(c.first));
        EXPECT_EQ(rows[1].TrxDate, QString::fromLatin1(c.last));
        EXPECT_EQ(rows[0].PType, QStringLiteral("Batch"));
    }
    // A month that does not exist gives an empty list instead of running over into the following
    // January.
    EXPECT_TRUE(MonthLateCharges(QStringLiteral("L2"), QStringLiteral("2024-13")).isEmpty());
}

// The listing keeps the order of the IDs it is given. Sorting them as text would put B10 before
// B8, so these two also guard against that. An empty list of IDs gives no lines and must not be
// taken as a request for all charges.
TEST_F(LateChargeTest, BatchListingShowsTheChargesHandedOver)
{
    // The charges the payment screen found, in its order; an ID no longer stored is left out.
    const QList<BatchListLine> rows = BatchListLines({QStringLiteral("B8"), QStringLiteral("GONE"), QStringLiteral("B10")});
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].ChargeID, QStringLiteral("B8"));
    EXPECT_EQ(rows[0].TrxDate, QStringLiteral("08-03-2024"));
    EXPECT_EQ(rows[0].DueDate, QStringLiteral("29-02-2024"));
    EXPECT_EQ(rows[0].ChargeAmt, QStringLiteral("12.50"));
    EXPECT_EQ(rows[1].ChargeID, QStringLiteral("B10"));
    EXPECT_TRUE(BatchListLines({}).isEmpty());
}
