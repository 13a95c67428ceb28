/*
 * Checks that DeletePaymentRecord takes back what SavePaymentRecord did, and that a refused or
 * failed deletion changes nothing. Most tests take text snapshots, post, delete and compare:
 * loanState covers the loan, schedule, charges and customer, and the list helpers here cover
 * cheques, salesmen and the remaining payments. Batch charges are inserted directly, so a rebuild
 * has to follow them before the first snapshot. The later tests cover unknown IDs, a database
 * error during the deletion and the audit row.
 */
#include "pay_fixture.h"
#include "batchpay/batchpost.h"
#include "core/dialect.h"
#include "payments/paymentdelete.h"
#include "payments/paymentwaiver.h"
#include <algorithm>
#include "sms/smslists.h"
#include <random>

namespace {
class PayDelete : public PayTest {
protected:
    static void addCheque(const QString& loan, const QString& no)
    {
        // An unused cheque has an empty PayID and no PayDate, and a deletion has to bring it back
        // to that.
        Exec("INSERT INTO ChqMast (LoanID, ChqNo, ChqAmt, ChqStatus, PayID) VALUES (?, ?, 50, 'PENDING', '')", {loan, no});
    }
    static void addBatchCharge(const QString& id, const QString& loan, const QDate& d, const char* amount)
    {
        Exec("INSERT INTO ChargeMast (ChargeID, TrxDate, LoanID, PType, ChargeAmt, OrgAmt) VALUES (?, ?, ?, 'Batch', ?, 0)",
             {id, d, loan, QString::fromLatin1(amount)});
    }
    static QStringList chequesAndPayments()
    {
        QStringList out;
        const Recordset c = OpenQuery("SELECT ChqNo, PayID, PayDate FROM ChqMast ORDER BY ChqNo");
        // PayDate is reduced to null or d, since only its presence matters here: null before the
        // payment and null again after the deletion.
        for (int r = 0; r < c.rowCount(); ++r) out << c.text(r, 0) + "|" + c.text(r, 1) + "|" + (c.isNull(r, "PayDate") ? "null" : "d");
        out << QueryValue("SELECT COUNT(*) FROM PaymentMast");
        return out;
    }
    // Every stored column of the salesmen's totals and of the payments left.
    static QStringList salesmenAndPayments()
    {
        // The payments are read with SELECT *, so a column added to PaymentMast later is compared
        // too. Values are compared as plain text, without the money form that loanState applies.
        QStringList out;
        for (const char* sql : {"SELECT SalesmanID, TotAccComm, TotPayComm FROM SalesmanMast ORDER BY SalesmanID",
                                "SELECT * FROM PaymentMast ORDER BY PayID"}) {
            const Recordset rs = OpenQuery(QString::fromLatin1(sql));
            for (int r = 0; r < rs.rowCount(); ++r) {
                QStringList row;
                for (int c = 0; c < rs.columnCount(); ++c) row << (rs.value(r, c).isNull() ? QStringLiteral("null") : rs.text(r, c));
                out << row.join(QLatin1Char('|'));
            }
        }
        return out;
    }
    QString flexiLoan()
    {
        LoanTerms t;
        t.scheme = 1;
        t.amount = QStringLiteral("2000");
        return bookLoan("HQ0001", t);
    }
};
}

// Posting a payment and deleting it again gives back the loans, their schedules, charges,
// customer, salesmen, the other payments and the cheques as they were, whatever payments
// the loans already have: payments that pay late charges, carry commission, charge and
// interest columns, discounts and extra principal, on a Personal and a Flexi Loan.
TEST_F(PayDelete, PostThenDeleteGivesTheStateBefore)
{
    // The fixed seed makes the run repeatable. Adding or moving a call of rng changes the values
    // drawn after it.
    std::mt19937 rng(20261226);
    const QString loans[] = {loan_, flexiLoan()};
    // The eight cheques belong to loan_, which is why only payments of that loan name one below.
    for (int i = 0; i < 8; ++i) addCheque(loan_, QStringLiteral("C%1").arg(i));
    // d runs 2, 9 and so on to 58, so each loan gets nine charges of 3.50, 31.50 in all, dated
    // from 3 April to 29 May 2024.
    for (const QString& loan : loans)
        for (int d = 2; d <= 60; d += 7)
            addBatchCharge(QStringLiteral("B%1-%2").arg(loan).arg(d), loan, QDate(2024, 4, 1).addDays(d), "3.50");
    {
        // The rebuild brings the inserted charges into the totals now. Otherwise a later rebuild
        // could do so between two snapshots, and they would differ for a reason that has nothing
        // to do with the payment.
        Transaction tx;
        for (const QString& loan : loans) RebuildPaymentLoan(loan);
        RebuildPaymentCustomer("HQ0001");
        tx.commit();
    }
    // Gives 0.00 up to one cent below the limit, so cents(500) ends at 4.99.
    auto cents = [&](int upTo) { return Money::fromCents(rng() % upTo).toPlain(); };
    const int rounds = 16;
    // Even rounds use the Personal Loan and odd rounds the Flexi Loan. The extra payment at the
    // end stays when round % 4 is 2 or 3, so both loans fill up alike: rounds 2, 6, 10 and 14 for
    // the first, 3, 7, 11 and 15 for the second.
    for (int round = 0; round < rounds; ++round) {
        const QString loan = loans[round % 2];
        const QDate date = QDate(2024, 4, 1).addDays(int(rng() % 200));
        const QString dateText = date.toString("dd-MM-yyyy");
        const QStringList before = loanState(loan), others = salesmenAndPayments();
        const QStringList chqBefore = chequesAndPayments();
        // Payments run from 10.00 to 309.99, for loan_ from a part of one 93.33 instalment to more
        // than three of them.
        const Money amount = Money::fromCents(1000 + rng() % 30000);
        PaymentSaveInput in = payment(dateText, amount.toPlain(), loan);
        in.fields["DiscAmt"] = cents(500);
        // The instalment part and the extra make up the payment.
        const Money extra = (rng() % 3 == 0) ? Money::fromCents(rng() % 5000) : Money();
        // The extra is capped at the payment so that InstalAmt cannot fall below zero: 12.00 paid
        // with an extra of 40.00 gives PayExtra 12.00 and InstalAmt 0.00.
        in.fields["PayExtra"] = std::min(extra, amount).toPlain();
        in.fields["InstalAmt"] = (amount - std::min(extra, amount)).toPlain();
        in.fields["IntAmt"] = cents(2000);
        in.fields["IntChargeAmt"] = cents(2000);
        in.fields["DragInt"] = cents(9000);
        in.fields["CollectorAmt"] = cents(800);
        in.fields["ChargeAmt"] = cents(300);
        in.fields["SalesmanID"] = "S1";
        in.fields["SalesmanComm"] = cents(4000);
        in.fields["SchID"] = QString::number(1 + rng() % 12);
        // The payments that stay name no cheque, so each of C0 to C7 is free again when a later
        // round draws it.
        if (loan == loan_) in.fields["ChqNo"] = QStringLiteral("C%1").arg(rng() % 8);
        const QDate next = date.addMonths(1);
        QStringList shown;
        // The waiver carries the charges found together with the two dates used to find them. When
        // none are found, the save and the deletion both have to report 0.
        for (const PaymentBatchCharge& c : FindBatchChargesToWaive(loan, date, next)) shown << c.chargeId;
        in.waiver = PaymentChargeWaiver{shown, date, next};
        const PaymentSaveOutcome o = SavePaymentRecord(in);
        ASSERT_TRUE(o.ok) << o.error.toStdString();
        EXPECT_EQ(o.chargesWaived, shown.size());
        // If the save changed nothing, the comparison after the deletion would pass without
        // proving anything.
        ASSERT_NE(loanState(loan), before);
        const PaymentDeleteOutcome d = DeletePaymentRecord(o.payId, "Delete Payment");
        ASSERT_TRUE(d.ok) << d.error.toStdString();
        EXPECT_EQ(d.chargesRestored, shown.size());
        EXPECT_EQ(loanState(loan), before) << "round " << round;
        EXPECT_EQ(salesmenAndPayments(), others) << "round " << round;
        EXPECT_EQ(chequesAndPayments(), chqBefore) << "round " << round;
        // Every other round keeps a payment, so later rounds run over a paid loan.
        if (round % 4 >= 2) ASSERT_TRUE(SavePaymentRecord(payment(dateText, "40", loan)).ok);
    }
}

// A payment of 103.33 that pays a 10.00 late charge and carries a commission of 25.00 and
// the screen's charge columns: its deletion leaves the schedule row, the salesman's total
// and a Flexi Loan's SMS outstanding as they were before it was posted.
TEST_F(PayDelete, DeletingTakesBackOnlyWhatTheSaveRaised)
{
    // The SMS list is asked about this customer below, so the number is filled in first; the check
    // on smsBefore then shows that the loan really is listed.
    Exec("UPDATE CustMast SET CustHP1 = '0123456789' WHERE CustID = 'HQ0001'");
    const QString cases[] = {loan_, flexiLoan()};
    for (const QString& loan : cases) {
        SCOPED_TRACE(loan.toStdString());
        addBatchCharge("LATE-" + loan, loan, QDate(2024, 4, 5), "10");
        {
            Transaction tx;
            RebuildPaymentLoan(loan);
            tx.commit();
        }
        // Shows that the rebuild took the charge into the loan, so the payment has a late charge
        // to pay.
        ASSERT_EQ(money("SELECT TotCollectorAmt FROM LoanMast WHERE LoanID = ?", {loan}), m("10"));
        SmsFilters sms;
        sms.dateTo = QDate(2024, 6, 30);
        // Gives DueAmt from the loan's first row in the list, or an empty string when the loan is
        // not listed.
        auto outstanding = [&] {
            for (const QStringList& row : ListSmsRecipients(sms).rows)
                if (row.value(SmsCol::LoanID) == loan) return row.value(SmsCol::DueAmt);
            return QString();
        };
        const QStringList before = loanState(loan), others = salesmenAndPayments();
        const QString smsBefore = outstanding();
        ASSERT_FALSE(smsBefore.isEmpty());
        // 103.33 is the Personal Loan's instalment of 93.33 plus the late charge of 10.00. The
        // Flexi Loan is paid the same amount.
        PaymentSaveInput in = payment("15-04-2024", "103.33", loan);
        in.fields["IntAmt"] = "10";
        in.fields["IntChargeAmt"] = "10";
        in.fields["DragInt"] = "83.33";
        in.fields["SalesmanID"] = "S1";
        in.fields["SalesmanComm"] = "25";
        const PaymentSaveOutcome o = SavePaymentRecord(in);
        ASSERT_TRUE(o.ok) << o.error.toStdString();
        // Checked between save and deletion: TotInt stands at -10 here, so the deletion has
        // something to take back.
        EXPECT_EQ(money("SELECT TotInt FROM LoanMast WHERE LoanID = ?", {loan}), -m("10"));
        ASSERT_TRUE(DeletePaymentRecord(o.payId, "Delete Payment").ok);
        EXPECT_EQ(loanState(loan), before);
        EXPECT_EQ(salesmenAndPayments(), others);
        // loanState only shows that nothing differs from before; these columns also have to be
        // exactly zero.
        const Recordset row = OpenQuery("SELECT IntChargeAmt, IntAmt, DragInt FROM SchMast WHERE LoanID = ? AND SchID = 1", {loan});
        for (const char* c : {"IntChargeAmt", "IntAmt", "DragInt"}) EXPECT_EQ(row.money(0, c), Money()) << c;
        EXPECT_EQ(money("SELECT TotPayComm FROM SalesmanMast WHERE SalesmanID = 'S1'"), Money());
        EXPECT_EQ(outstanding(), smsBefore);
    }
}

// A payment posted from a planned payment and one posted from a bank record: deleting them
// leaves both unposted, and the next batch posts them again.
TEST_F(PayDelete, ABatchPostedPaymentDeletedCanBePostedAgain)
{
    // bookLoan stores PayOutAmt as 0 by default; here the whole loan counts as drawn down before
    // the batch is posted.
    Exec("UPDATE LoanMast SET PayOutAmt = LoanAmt WHERE LoanID = ?", {loan_});
    // A row names either a planned payment by seqNo or a bank record by refNo. Only the second
    // kind gets a recordKey, the refNo with KEY- in front, by which marks finds it again.
    auto row = [&](const char* seqNo, const char* refNo) {
        BatchPayPostRow r;
        r.loanId = loan_;
        r.payDate = "15-04-2024";
        r.amount = "93.33";
        r.ticked = true;
        r.status = "PINJAMAN SEMASA";
        r.seqNo = QString::fromLatin1(seqNo);
        r.refNo = QString::fromLatin1(refNo);
        if (!r.refNo.isEmpty()) r.recordKey = QStringLiteral("KEY-") + r.refNo;
        return r;
    };
    const QVector<BatchPayPostRow> rows{row("1", ""), row("", "BANK0415.TXT-001")};
    // Three values come from the planned payment and two from the bank record. The first check
    // takes only the first three, as the test itself stores no bank record before posting.
    auto marks = [&] {
        const Recordset p = OpenQuery("SELECT PayID, DateCreated, UserID FROM PaymentList WHERE LoanID = ? AND SeqNo = 1", {loan_});
        const Recordset b = OpenQuery("SELECT PayID, ErrMsg FROM BankRecord WHERE RecordKey = 'KEY-BANK0415.TXT-001'");
        return QStringList{p.text(0, 0), p.value(0, 1).isNull() ? "null" : "stamped", p.text(0, 2), b.text(0, 0), b.text(0, 1)};
    };
    // The loan's planned payments come with its schedule.
    ASSERT_EQ(marks().mid(0, 3), (QStringList{"", "null", ""}));
    // The second pass is the real proof: both rows are posted again only if the deletions of the
    // first pass cleared their marks.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        QVector<BatchPayOutcome> outcomes;
        const BatchPaySummary s = PostTickedRows(rows, "Batch Payment", outcomes);
        ASSERT_EQ(s.posted, 2) << outcomes.value(0).message.toStdString() << " / " << outcomes.value(1).message.toStdString();
        // Outcomes are expected in the order of the rows, the planned payment at 0 and the bank
        // record at 1.
        EXPECT_EQ(marks(), (QStringList{outcomes[0].payId, "stamped", CurrentUserID, outcomes[1].payId, "Payment Done"}));
        for (const BatchPayOutcome& o : outcomes) {
            const PaymentDeleteOutcome d = DeletePaymentRecord(o.payId, "Delete Payment");
            ASSERT_TRUE(d.ok) << d.error.toStdString();
            // Each payment was posted from one source, so each deletion clears one mark and leaves
            // the other payment's alone.
            EXPECT_EQ(d.marksCleared, 1);
        }
        EXPECT_EQ(marks(), (QStringList{"", "null", "", "", ""}));
    }
}

// One payment is stored first, so that a deletion that hit the wrong row would show in the count
// and in the loan's state. An empty ID and an unknown one give different errors, and the message
// puts the same fixed line ahead of either.
TEST_F(PayDelete, NothingIsDeletedWithoutAStoredPayment)
{
    const PaymentSaveOutcome o = SavePaymentRecord(payment("15-04-2024", "93.33"));
    ASSERT_TRUE(o.ok);
    const QStringList before = loanState();
    for (const QString& id : {QString(), loan_ + "-009"}) {
        const PaymentDeleteOutcome d = DeletePaymentRecord(id, "Delete Payment");
        EXPECT_FALSE(d.ok);
        EXPECT_EQ(d.error, id.isEmpty() ? QStringLiteral("Payment ID required") : QStringLiteral("Payment ID %1 not found").arg(id));
        EXPECT_EQ(d.message, "an error occurs during deleting payment\n" + d.error);
    }
    EXPECT_EQ(loanState(), before);
    EXPECT_EQ(count("PaymentMast"), 1);
}

TEST_F(PayDelete, AFailedDeletionLeavesThePaymentItsChequeAndTheLoan)
{
    addCheque(loan_, "C1");
    PaymentSaveInput in = payment("15-04-2024", "93.33");
    in.fields["ChqNo"] = "C1";
    const PaymentSaveOutcome o = SavePaymentRecord(in);
    ASSERT_TRUE(o.ok);
    // The snapshot is taken after the save and before the trigger exists, so the injected error
    // can only strike the deletion.
    const QStringList before = loanState();
    // The trigger makes any update of a CustMast row fail. PostgreSQL needs a separate trigger
    // function for that, while the other branch raises the error in the trigger body.
    if (Db::kind() == DbKind::PostgreSQL) {
        Exec("CREATE FUNCTION kt_fail_cust() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'injected failure'; END $$ LANGUAGE plpgsql");
        Exec("CREATE TRIGGER kt_fail_cust BEFORE UPDATE ON CustMast FOR EACH ROW EXECUTE FUNCTION kt_fail_cust()");
    } else {
        Exec("CREATE TRIGGER kt_fail_cust BEFORE UPDATE ON CustMast BEGIN SELECT RAISE(ABORT, 'injected failure'); END");
    }
    // Audit rows are switched on so that finding none at the end means something.
    Sys.TransLogs = true;
    ScriptedResponder responder;
    const PaymentDeleteOutcome d = DeletePaymentRecord(o.payId, "Delete Payment");
    EXPECT_FALSE(d.ok);
    EXPECT_TRUE(d.error.contains("injected failure")) << d.error.toStdString();
    EXPECT_EQ(count("PaymentMast"), 1);
    // The cheque still has to name the payment: work done before the error is rolled back together
    // with the rest.
    EXPECT_EQ(value("SELECT PayID FROM ChqMast WHERE ChqNo = 'C1'"), o.payId);
    EXPECT_EQ(loanState(), before);
    // The audit table is read through a connection of its own, which a rollback of the payment's
    // transaction would not cover, so no row may be written there for a failed deletion.
    EXPECT_EQ(QueryValue("SELECT COUNT(*) FROM TransLogs", {}, ConnName::Audit).toInt(), 0);
}

TEST_F(PayDelete, ACommittedDeletionLeavesOneAuditRow)
{
    Sys.TransLogs = true;
    const PaymentSaveOutcome o = SavePaymentRecord(payment("15-04-2024", "93.33"));
    ASSERT_TRUE(o.ok);
    ASSERT_TRUE(DeletePaymentRecord(o.payId, "Delete Payment").ok);
    // The Type condition keeps out a row that the save may have logged under the same payment ID.
    EXPECT_EQ(QueryValue("SELECT COUNT(*) FROM TransLogs WHERE TrxID = ? AND Type = 'Delete'", {o.payId}, ConnName::Audit).toInt(), 1);
}
