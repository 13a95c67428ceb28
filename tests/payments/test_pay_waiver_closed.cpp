// The batch late charges a payment waived, through later edits and deletions of it, and
// payments on a closed loan by every route that stores one.
#include "pay_fixture.h"
#include "batchpay/batchpost.h"
#include "batchpay/quickpay.h"
#include "loans/record/loanload.h"
#include "payments/paymentdelete.h"
#include "payments/paymentwaiver.h"
#include "payments/paymentrebuild.h"
#include "servicing/calc/settlement.h"
#include "servicing/charges/latecharges.h"

namespace {
class PayWaiverKept : public PayTest {
protected:
    // A 'Batch' charge as the daily batch program leaves it, OrgAmt and WaivePayID as given
    // (a null QVariant stores null).
    static void addCharge(const char* id, const QDate& day, const char* amount, const QVariant& orgAmt, const QVariant& waivePayId,
                          const QString& loan)
    {
        Exec("INSERT INTO ChargeMast (ChargeID, TrxDate, LoanID, CustID, CompCode, DueDate, PType, ChargeAmt, OrgAmt, WaivePayID) "
             "VALUES (?, ?, ?, 'HQ0001', 'HQ', '2024-04-01', 'Batch', ?, ?, ?)",
             {QString::fromLatin1(id), day, loan, QString::fromLatin1(amount), orgAmt, waivePayId});
    }
    // Every stored column of the loan's charges, nulls told apart from empty texts.
    static QStringList charges(const QString& loan)
    {
        QStringList out;
        const Recordset rs = OpenQuery("SELECT * FROM ChargeMast WHERE LoanID = ? ORDER BY ChargeID", {loan});
        for (int r = 0; r < rs.rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < rs.columnCount(); ++c) {
                const QVariant v = rs.value(r, c);
                const auto money = Money::fromText(rs.text(r, c));
                row << (v.isNull() ? QStringLiteral("null") : money ? money->toSql() : QLatin1Char('\'') + rs.text(r, c) + QLatin1Char('\''));
            }
            out << row.join(QLatin1Char('|'));
        }
        return out;
    }
    static QString owed(const char* id)
    {
        const Recordset rs = OpenQuery("SELECT ChargeAmt, OrgAmt, WaivePayID FROM ChargeMast WHERE ChargeID = ?", {QString::fromLatin1(id)});
        return rs.money(0, "ChargeAmt").toPlain() + "/" + rs.money(0, "OrgAmt").toPlain() + "/" +
               (rs.isNull(0, "WaivePayID") ? QStringLiteral("null") : rs.text(0, "WaivePayID"));
    }
    // A payment of 10-04-2024 (next due date 01-05-2024) that waives what its screen listed.
    PaymentSaveOutcome payWaiving(const QString& loan = QString())
    {
        const QString l = loan.isEmpty() ? loan_ : loan;
        PaymentSaveInput in = payment("10-04-2024", "93.33", l);
        in.fields["NextDueDate"] = "01-05-2024";
        QStringList shown;
        for (const PaymentBatchCharge& c : FindBatchChargesToWaive(l, QDate(2024, 4, 10), QDate(2024, 5, 1))) shown << c.chargeId;
        in.waiver = PaymentChargeWaiver{shown, QDate(2024, 4, 10), QDate(2024, 5, 1)};
        return SavePaymentRecord(in);
    }
};
}

// An edit of a payment that waived a charge keeps the waiver, whatever it changes, and
// waives nothing of its own.
TEST_F(PayWaiverKept, AnEditKeepsTheChargesItsPaymentWaived)
{
    addCharge("W15", QDate(2024, 4, 15), "7", 0, QVariant(), loan_);
    addCharge("W20", QDate(2024, 4, 20), "3", 0, QVariant(), loan_);
    const PaymentSaveOutcome o = payWaiving();
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    ASSERT_EQ(o.chargesWaived, 2);
    const QStringList waived = charges(loan_);
    addCharge("W25", QDate(2024, 4, 25), "4", 0, QVariant(), loan_); // raised after the payment
    const QString other = bookLoan("HQ0001");
    struct Case {
        const char* what;
        const char* column;
        QString value;
    };
    const Case cases[] = {
        {"a day later", "PayDate", "11-04-2024"},
        {"a day after the charge", "PayDate", "16-04-2024"},
        {"an earlier day", "PayDate", "02-04-2024"},
        {"another amount", "PayAmt", "50"},
        {"a remark", "Memo1", "typed again"},
        {"another loan", "LoanID", other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PaymentSaveInput edit = storedPayment(o.payId);
        edit.fields[QString::fromLatin1(c.column)] = c.value;
        if (QLatin1String(c.column) == QLatin1String("PayAmt")) edit.fields["InstalAmt"] = c.value;
        const PaymentSaveOutcome e = SavePaymentRecord(edit);
        ASSERT_TRUE(e.ok) << e.error.toStdString();
        EXPECT_EQ(e.chargesWaived, 0);
        EXPECT_EQ(owed("W15"), "0.00/7.00/" + o.payId);
        EXPECT_EQ(owed("W20"), "0.00/3.00/" + o.payId);
        EXPECT_EQ(owed("W25"), "4.00/0.00/null");
        EXPECT_EQ(charges(loan_).mid(0, 2), waived);
    }
}

// Deleting the payment gives each charge it waived back exactly as it stood before the
// payment, every column: amounts, a null or 0 OrgAmt, a null or empty WaivePayID, the mark
// of a payment that waived it once before. A charge not waived by it stays as it is.
TEST_F(PayWaiverKept, ADeletionGivesTheWaivedChargesBackExactly)
{
    addCharge("C1", QDate(2024, 4, 15), "7", 0, QVariant(), loan_);
    addCharge("C2", QDate(2024, 4, 16), "3", 0, QVariant(), loan_);
    addCharge("C3", QDate(2024, 4, 17), "5", QVariant(), QVariant(), loan_);
    addCharge("C4", QDate(2024, 4, 18), "6", 0, QString::fromLatin1(""), loan_);
    // Marked by an earlier payment whose ID the next payment takes again (a deleted settlement
    // steps the counter back).
    addCharge("C5", QDate(2024, 4, 19), "2", 0, QStringLiteral("HQ0001-001-001"), loan_);
    addCharge("C6", QDate(2024, 4, 20), "0", 9, QStringLiteral("HQ0001-001-009"), loan_); // already waived
    addCharge("C7", QDate(2024, 5, 20), "8", 0, QVariant(), loan_);                      // after the next due date
    {
        Transaction tx;
        RebuildPaymentLoan(loan_);
        tx.commit();
    }
    const QStringList before = charges(loan_);
    const QStringList state = loanState();
    const PaymentSaveOutcome o = payWaiving();
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    ASSERT_EQ(o.chargesWaived, 5);
    EXPECT_EQ(owed("C1"), "0.00/7.00/" + o.payId);
    const PaymentDeleteOutcome d = DeletePaymentRecord(o.payId, "Delete Payment");
    ASSERT_TRUE(d.ok) << d.error.toStdString();
    EXPECT_EQ(d.chargesRestored, 5);
    EXPECT_EQ(charges(loan_), before);
    EXPECT_EQ(loanState(), state);

    // The same through the loan screen's deletion of ticked payments.
    const PaymentSaveOutcome again = payWaiving();
    ASSERT_TRUE(again.ok) << again.error.toStdString();
    ASSERT_EQ(DeleteLoanPaymentRows(loan_, {again.payId}), 1);
    EXPECT_EQ(charges(loan_), before);
}

// A charge the late-charge reversal gave back after the payment waived it owes its amount
// after the payment's deletion too (it is not set to 0 again).
TEST_F(PayWaiverKept, AChargeGivenBackMeanwhileKeepsItsAmountWhenThePaymentGoes)
{
    addCharge("R1", QDate(2024, 4, 15), "7", 0, QVariant(), loan_);
    addCharge("R2", QDate(2024, 4, 16), "3", 0, QVariant(), loan_);
    const PaymentSaveOutcome o = payWaiving();
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    const LateChargeReversalSave r = SaveLateChargeReversal({{"R1", false}});
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_EQ(r.changed, 1);
    ASSERT_EQ(owed("R1").left(4), "7.00");
    const PaymentDeleteOutcome d = DeletePaymentRecord(o.payId, "Delete Payment");
    ASSERT_TRUE(d.ok) << d.error.toStdString();
    EXPECT_EQ(d.chargesRestored, 1);
    EXPECT_EQ(owed("R1").left(4), "7.00");
    EXPECT_EQ(owed("R2"), "3.00/0.00/null");
}

namespace {
class PayClosedLoan : public PayTest {
protected:
    void SetUp() override
    {
        PayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Exec("UPDATE LoanMast SET PayOutAmt = LoanAmt WHERE LoanID = ?", {loan_});
        Exec("INSERT INTO ChargeMast (ChargeID, TrxDate, LoanID, CustID, PType, ChargeAmt, OrgAmt) "
             "VALUES ('K1', '2024-04-20', ?, 'HQ0001', 'Batch', 7, 0)",
             {loan_});
        paid_ = SavePaymentRecord(payment("01-04-2024", "93.33"));
        ASSERT_TRUE(paid_.ok) << paid_.error.toStdString();
        const LoanRecordOutcome c = CloseLoanRecord(loan_, "Close Loan");
        ASSERT_TRUE(c.ok) << c.error.toStdString();
        Db::setServerNowForTesting(QDateTime(QDate(2024, 4, 15), QTime(10, 0)));
    }
    void TearDown() override
    {
        Db::setServerNowForTesting(QDateTime());
        PayTest::TearDown();
    }
    // What a payment would change: the loan (CloseBal and status included), its schedule,
    // charges and customer, its payments and the numbering counters.
    QStringList stored() const
    {
        QStringList out = loanState();
        for (const char* sql : {"SELECT LoanStatus, CloseBal, LoanBal FROM LoanMast WHERE LoanID = ?",
                                "SELECT PayID, PayDate, PayAmt, Memo1 FROM PaymentMast WHERE LoanID = ? ORDER BY PayID",
                                "SELECT ChargeID, ChargeAmt, OrgAmt FROM ChargeMast WHERE LoanID = ? ORDER BY ChargeID"}) {
            const Recordset rs = OpenQuery(QString::fromLatin1(sql), {loan_});
            for (int r = 0; r < rs.rowCount(); ++r) {
                QStringList row;
                for (int c = 0; c < rs.columnCount(); ++c) row << rs.text(r, c);
                out << row.join(QLatin1Char('|'));
            }
        }
        // The loan's payment counter and the receipt series.
        const Recordset n = OpenQuery("SELECT CustID, LoanNo FROM NumberMast ORDER BY CustID");
        for (int r = 0; r < n.rowCount(); ++r) out << n.text(r, 0) + "=" + n.text(r, 1);
        return out;
    }
    PaymentSaveOutcome paid_;
};

const QString kClosedRefusal = QStringLiteral("No payment for CLOSED loan");
}

// No route stores a payment on a closed loan: the writer refuses it with the payment
// screen's message, whoever calls it, and the loan, its payments and its parked balance
// stay as the close left them, so that a reopen gives back the balance as it was.
TEST_F(PayClosedLoan, EveryRouteIsRefusedAndTheLoanStaysAsClosed)
{
    const QStringList before = stored();
    const Money parked = money("SELECT CloseBal FROM LoanMast WHERE LoanID = ?", {loan_});
    ASSERT_GT(parked, Money());
    {
        SCOPED_TRACE("payment screen");
        PaymentSaveInput in = payment("15-04-2024", "93.33");
        in.waiver = PaymentChargeWaiver{{"K1"}, QDate(2024, 4, 15), QDate(2024, 5, 1)};
        const PaymentSaveOutcome o = SavePaymentRecord(in);
        EXPECT_FALSE(o.ok);
        EXPECT_TRUE(o.refused);
        EXPECT_EQ(o.message, kClosedRefusal);
        EXPECT_EQ(o.field, "LoanID");
        EXPECT_TRUE(o.payId.isEmpty());
        EXPECT_EQ(stored(), before);
    }
    {
        SCOPED_TRACE("batch and bank records");
        BatchPayPostRow row;
        row.loanId = loan_;
        row.payDate = "15-04-2024";
        row.amount = "93.33";
        row.ticked = true;
        row.status = "PINJAMAN SEMASA";
        for (const char* ref : {"", "BANK0415.TXT-001"}) {
            row.refNo = QString::fromLatin1(ref);
            row.recordKey = row.refNo.isEmpty() ? QString() : QStringLiteral("KEY-") + row.refNo;
            const BatchPayOutcome o = PostBatchPayment(row, "Batch Payment");
            EXPECT_FALSE(o.posted) << ref;
            EXPECT_EQ(o.message, kClosedRefusal) << ref;
        }
        EXPECT_EQ(stored(), before);
    }
    {
        SCOPED_TRACE("quick payment");
        QuickPayInput q;
        q.loanId = loan_;
        q.payment = "93.33";
        const QuickPayOutcome o = PostQuickPayment(q);
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(o.message, kClosedRefusal);
        EXPECT_EQ(stored(), before);
    }
    const LoanRecordOutcome open = ReopenLoanRecord(loan_, "Open Loan");
    ASSERT_TRUE(open.ok) << open.error.toStdString();
    EXPECT_EQ(open.balance, parked);
    // Reopened, it takes payments again.
    EXPECT_TRUE(SavePaymentRecord(payment("15-04-2024", "93.33")).ok);
}

// A payment of a closed loan is neither rewritten, moved nor deleted (the payment screen
// does not load a closed loan in any mode), and no payment is moved onto a closed loan.
TEST_F(PayClosedLoan, ItsPaymentsAreNeitherEditedNorDeleted)
{
    const QString open = bookLoan("HQ0001");
    const PaymentSaveOutcome p = SavePaymentRecord(payment("15-04-2024", "93.33", open));
    ASSERT_TRUE(p.ok) << p.error.toStdString();
    const QStringList before = stored(), openBefore = loanState(open);

    PaymentSaveInput edit = storedPayment(paid_.payId);
    edit.fields["Memo1"] = "edited";
    PaymentSaveOutcome e = SavePaymentRecord(edit);
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(e.message, kClosedRefusal);
    // Moved off the closed loan, or onto it.
    edit.fields["LoanID"] = open;
    e = SavePaymentRecord(edit);
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(e.message, kClosedRefusal);
    edit = storedPayment(p.payId);
    edit.fields["LoanID"] = loan_;
    e = SavePaymentRecord(edit);
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(e.message, kClosedRefusal);

    const PaymentDeleteOutcome d = DeletePaymentRecord(paid_.payId, "Delete Payment");
    EXPECT_FALSE(d.ok);
    EXPECT_EQ(d.error, kClosedRefusal);
    EXPECT_EQ(d.message, kClosedRefusal);
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(loanState(open), openBefore);
    EXPECT_EQ(value("SELECT LoanID FROM PaymentMast WHERE PayID = ?", {p.payId}), open);
    EXPECT_EQ(value("SELECT Memo1 FROM PaymentMast WHERE PayID = ?", {paid_.payId}), "");
}

// A rebuild of a closed loan keeps its balance parked in CloseBal: it neither brings the
// balance back beside the parked one nor moves the customer's total.
TEST_F(PayClosedLoan, ARebuildKeepsTheBalanceParked)
{
    const QStringList before = stored();
    const QString custTotal = value("SELECT TotLoanBal FROM CustMast WHERE CustID = 'HQ0001'");
    {
        Transaction tx;
        RebuildPaymentLoan(loan_);
        RebuildPaymentCustomer("HQ0001");
        tx.commit();
    }
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(money("SELECT LoanBal FROM LoanMast WHERE LoanID = ?", {loan_}), Money());
    EXPECT_EQ(value("SELECT TotLoanBal FROM CustMast WHERE CustID = 'HQ0001'"), custTotal);
    const LoanRecordOutcome open = ReopenLoanRecord(loan_, "Open Loan");
    ASSERT_TRUE(open.ok) << open.error.toStdString();
    EXPECT_EQ(money("SELECT LoanBal FROM LoanMast WHERE LoanID = ?", {loan_}), open.balance);
    EXPECT_GT(open.balance, Money());
}

// The settlement posting neither settles a closed loan nor takes back a settlement of a loan
// closed since, each refused with the payment screen's message and nothing changed.
TEST_F(PayClosedLoan, SettlementsAreNeitherPostedNorTakenBack)
{
    SettlementPostInput in;
    in.LoanID = loan_;
    in.CustID = "HQ0001";
    in.CompCode = "HQ";
    in.PayDate = QDate(2024, 4, 15);
    in.LoanBal = Money();     // as the settlement screen loads a closed loan
    in.settleAmount = Money();
    QStringList before = stored();
    SettlementOutcome o = PostSettlement(in);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.error, kClosedRefusal);
    EXPECT_EQ(stored(), before);

    const QString settled = bookLoan("HQ0001");
    Exec("UPDATE LoanMast SET PayOutAmt = LoanAmt WHERE LoanID = ?", {settled});
    in.LoanID = settled;
    in.LoanBal = money("SELECT LoanBal FROM LoanMast WHERE LoanID = ?", {settled});
    in.settleAmount = in.LoanBal;
    const SettlementOutcome s = PostSettlement(in);
    ASSERT_TRUE(s.ok) << s.error.toStdString();
    ASSERT_TRUE(CloseLoanRecord(settled, "Close Loan").ok);
    const QStringList settledBefore = loanState(settled);
    before = stored();
    SettlementDeleteInput d;
    d.PayID = s.PayID;
    d.LoanID = settled;
    d.CustID = "HQ0001";
    o = DeleteSettlement(d);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.error, kClosedRefusal);
    EXPECT_EQ(loanState(settled), settledBefore);
    EXPECT_EQ(count("PaymentMast", "PayID = ?", {s.PayID}), 1);
    EXPECT_EQ(stored(), before);
}
