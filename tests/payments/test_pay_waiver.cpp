/*
 * Saves payments that carry a waiver of late charges and reads the ChargeMast rows back to see
 * which were zeroed, linked to the payment or given back. Charges B1 to B8 are laid around a pay
 * date of 15-04-2024 and a next due date of 01-05-2024, so that B3 and B4 alone qualify for the
 * loan. The listing, the save and the delete are each checked against those rows, and the last
 * test makes saves fail before and after the waiver step.
 */
#include "pay_fixture.h"
#include "core/dialect.h"
#include "payments/paymentdelete.h"
#include "payments/paymentwaiver.h"

namespace {
class PayWaiver : public PayTest {
protected:
    void SetUp() override
    {
        PayTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function only, so without
        // this check the inserts would run with no database or loan prepared.
        if (IsSkipped() || HasFatalFailure()) return;
        // Pay date 15-04-2024, next due date 01-05-2024.
        add("B1", loan_, QDateTime(QDate(2024, 4, 15), QTime(0, 0)), "Batch", "5");    // on the pay date
        add("B2", loan_, QDateTime(QDate(2024, 4, 15), QTime(17, 30)), "Batch", "5");  // on the pay date, with a time
        add("B3", loan_, QDateTime(QDate(2024, 4, 16), QTime(0, 0)), "Batch", "6");    // the day after
        add("B4", loan_, QDateTime(QDate(2024, 5, 1), QTime(9, 0)), "Batch", "7");     // on the next due date
        add("B5", loan_, QDateTime(QDate(2024, 5, 2), QTime(0, 0)), "Batch", "8");     // after it
        add("B6", loan_, QDateTime(QDate(2024, 4, 20), QTime(0, 0)), "Invoice", "9");  // another kind
        add("B7", loan_, QDateTime(QDate(2024, 4, 20), QTime(0, 0)), "Batch", "0");    // nothing left to waive
        other_ = bookLoan("HQ0001");
        add("B8", other_, QDateTime(QDate(2024, 4, 20), QTime(0, 0)), "Batch", "4");   // another loan
    }
    // OrgAmt starts at 1, an amount no charge here has, so a waiver that moves ChargeAmt into it
    // shows up.
    static void add(const char* id, const QString& loan, const QDateTime& at, const char* type, const char* amount)
    {
        Exec("INSERT INTO ChargeMast (ChargeID, TrxDate, LoanID, CustID, PType, ChargeAmt, OrgAmt) VALUES (?, ?, ?, 'HQ0001', ?, ?, 1)",
             {QString::fromLatin1(id), at, loan, QString::fromLatin1(type), QString::fromLatin1(amount)});
    }
    // Gives "ChargeAmt/OrgAmt": B3 reads "6.00/1.00" before a waiver and "0.00/6.00" after it.
    static QString charge(const char* id)
    {
        const Recordset rs = OpenQuery("SELECT ChargeAmt, OrgAmt FROM ChargeMast WHERE ChargeID = ?", {QString::fromLatin1(id)});
        return rs.money(0, "ChargeAmt").toPlain() + "/" + rs.money(0, "OrgAmt").toPlain();
    }
    QStringList listed(const QDate& pay = QDate(2024, 4, 15), const QDate& next = QDate(2024, 5, 1)) const
    {
        QStringList ids;
        for (const PaymentBatchCharge& c : FindBatchChargesToWaive(loan_, pay, next)) ids << c.chargeId;
        return ids;
    }
    // The dates must match the defaults of listed(), or the ids shown and the range they are
    // checked against would differ.
    PaymentSaveOutcome payWithWaiver(const QStringList& shown)
    {
        PaymentSaveInput in = payment("15-04-2024", "93.33");
        in.waiver = PaymentChargeWaiver{shown, QDate(2024, 4, 15), QDate(2024, 5, 1)};
        return SavePaymentRecord(in);
    }
    QString other_;
};
}

TEST_F(PayWaiver, TheChargesAfterThePayDayUpToTheNextDueDayAreListedByDay)
{
    // Days are compared, not times: B2 at 17:30 on the pay date stays out, while B4 at 09:00 on
    // the next due date is in.
    EXPECT_EQ(listed(), (QStringList{"B3", "B4"}));
    EXPECT_EQ(BatchChargesFoundCaption(int(listed().size())), "2 Late Charge Found");
    // A null date at either end gives an empty list, not an open range.
    EXPECT_TRUE(listed(QDate(), QDate(2024, 5, 1)).isEmpty());
    EXPECT_TRUE(listed(QDate(2024, 4, 15), QDate()).isEmpty());
}

TEST_F(PayWaiver, ANewPaymentWaivesOnlyTheChargesItsUserWasShown)
{
    // B5 is out of range, B8 another loan's: naming them waives nothing more.
    const QStringList shown = {"B3", "B5", "B8"};
    add("B9", loan_, QDateTime(QDate(2024, 4, 20), QTime(0, 0)), "Batch", "2"); // raised after the list was shown
    const PaymentSaveOutcome o = payWithWaiver(shown);
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    EXPECT_EQ(o.chargesWaived, 1);
    EXPECT_EQ(charge("B3"), "0.00/6.00");
    // B4 and B9 are in range but were not named, so they keep their amounts.
    for (const char* id : {"B1", "B2", "B4", "B5", "B9"}) EXPECT_NE(charge(id).left(4), "0.00") << id;
    EXPECT_EQ(charge("B8"), "4.00/1.00");
    // OrgAmt still at 1.00 shows that the zero charge was passed over, not waived.
    EXPECT_EQ(charge("B7"), "0.00/1.00");
    EXPECT_EQ(value("SELECT WaivePayID FROM ChargeMast WHERE ChargeID = 'B3'"), o.payId);
}

TEST_F(PayWaiver, AWaivedChargeKeepsItsFirstAmount)
{
    const PaymentSaveOutcome first = payWithWaiver({"B3"});
    ASSERT_TRUE(first.ok);
    const PaymentSaveOutcome second = payWithWaiver({"B3", "B4"});
    ASSERT_TRUE(second.ok);
    // B3 is already at zero and is not counted. Waiving it again would overwrite the 6.00 in
    // OrgAmt with 0.00, and a later delete could not restore it.
    EXPECT_EQ(second.chargesWaived, 1);
    EXPECT_EQ(charge("B3"), "0.00/6.00");
    EXPECT_EQ(value("SELECT WaivePayID FROM ChargeMast WHERE ChargeID = 'B3'"), first.payId);
}

TEST_F(PayWaiver, DeletingThePaymentGivesTheChargesBack)
{
    const PaymentSaveOutcome o = payWithWaiver(listed());
    ASSERT_TRUE(o.ok);
    EXPECT_EQ(charge("B4"), "0.00/7.00");
    const PaymentDeleteOutcome d = DeletePaymentRecord(o.payId, "Delete Payment");
    ASSERT_TRUE(d.ok) << d.error.toStdString();
    EXPECT_EQ(d.chargesRestored, 2);
    EXPECT_EQ(charge("B3"), "6.00/1.00");
    EXPECT_EQ(charge("B4"), "7.00/1.00");
    // The link to the deleted payment must be cleared along with the amount restored.
    EXPECT_EQ(value("SELECT COUNT(*) FROM ChargeMast WHERE ChargeID = 'B4' AND WaivePayID IS NULL"), "1");
}

TEST_F(PayWaiver, AnEditKeepsTheWaiverWhateverItChanges)
{
    const PaymentSaveOutcome o = payWithWaiver(listed());
    ASSERT_TRUE(o.ok);
    PaymentSaveInput edit = storedPayment(o.payId);
    edit.fields["Memo1"] = "same day";
    // An edit never waives anything of its own.
    edit.waiver = PaymentChargeWaiver{{"B5"}, QDate(2024, 5, 1), QDate(2024, 6, 1)};
    PaymentSaveOutcome e = SavePaymentRecord(edit);
    ASSERT_TRUE(e.ok) << e.error.toStdString();
    // B5, dated 02-05-2024, is named and inside the range given, so only its being an edit keeps
    // it from being waived.
    EXPECT_EQ(e.chargesWaived, 0);
    EXPECT_EQ(charge("B3"), "0.00/6.00");
    EXPECT_EQ(charge("B5"), "8.00/1.00");
    // The new pay date falls after B3's 16-04-2024, so B3 would no longer qualify, yet it stays
    // waived.
    edit.fields["PayDate"] = "20-04-2024";
    e = SavePaymentRecord(edit);
    ASSERT_TRUE(e.ok) << e.error.toStdString();
    EXPECT_EQ(charge("B3"), "0.00/6.00");
    EXPECT_EQ(charge("B4"), "0.00/7.00");
}

TEST_F(PayWaiver, AFailedSaveWaivesNothing)
{
    PaymentSaveInput in = payment("15-04-2024", "93.33");
    in.fields["ReceiptNo"] = "T1";
    ASSERT_TRUE(SavePaymentRecord(in).ok);
    in.waiver = PaymentChargeWaiver{listed(), QDate(2024, 4, 15), QDate(2024, 5, 1)};
    PaymentSaveOutcome o = SavePaymentRecord(in); // the same typed receipt number
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.chargesWaived, 0);
    EXPECT_EQ(charge("B3"), "6.00/1.00");
    // A failure after the waiver (the customer's rebuild) takes the waiver back with the payment.
    if (Db::kind() == DbKind::PostgreSQL) {
        Exec("CREATE FUNCTION kt_fail_cust() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'injected failure'; END $$ LANGUAGE plpgsql");
        Exec("CREATE TRIGGER kt_fail_cust BEFORE UPDATE ON CustMast FOR EACH ROW EXECUTE FUNCTION kt_fail_cust()");
    } else {
        Exec("CREATE TRIGGER kt_fail_cust BEFORE UPDATE ON CustMast BEGIN SELECT RAISE(ABORT, 'injected failure'); END");
    }
    ScriptedResponder responder;
    // With the receipt number cleared, the duplicate no longer stops the save, which can then
    // reach the trigger.
    in.fields["ReceiptNo"] = "";
    o = SavePaymentRecord(in);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.chargesWaived, 0);
    EXPECT_EQ(charge("B3"), "6.00/1.00");
    EXPECT_EQ(charge("B4"), "7.00/1.00");
    // The one row is the first payment, saved without a waiver.
    EXPECT_EQ(count("PaymentMast"), 1);
}
