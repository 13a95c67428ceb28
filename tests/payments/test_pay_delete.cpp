#include "pay_fixture.h"
#include "core/dialect.h"
#include "payments/paymentdelete.h"
#include "payments/paymentwaiver.h"
#include <algorithm>
#include <random>

namespace {
class PayDelete : public PayTest {
protected:
    static void addCheque(const QString& loan, const QString& no)
    {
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
        for (int r = 0; r < c.rowCount(); ++r) out << c.text(r, 0) + "|" + c.text(r, 1) + "|" + (c.isNull(r, "PayDate") ? "null" : "d");
        out << QueryValue("SELECT COUNT(*) FROM PaymentMast");
        return out;
    }
};
}

// Posting a payment and deleting it again gives back the loan, its schedule, its charges,
// its customer and its cheques as they were, whatever payments the loan already has.
TEST_F(PayDelete, PostThenDeleteGivesTheStateBefore)
{
    std::mt19937 rng(20261226);
    for (int i = 0; i < 8; ++i) addCheque(loan_, QStringLiteral("C%1").arg(i));
    for (int d = 2; d <= 60; d += 7) addBatchCharge(QStringLiteral("B%1").arg(d), loan_, QDate(2024, 4, 1).addDays(d), "3.50");
    {
        Transaction tx;
        RebuildPaymentLoan(loan_);
        tx.commit();
    }
    const int rounds = 12;
    for (int round = 0; round < rounds; ++round) {
        const QDate date = QDate(2024, 4, 1).addDays(int(rng() % 200));
        const QString dateText = date.toString("dd-MM-yyyy");
        const QStringList before = loanState();
        const QStringList chqBefore = chequesAndPayments();
        const Money amount = Money::fromCents(1000 + rng() % 30000);
        PaymentSaveInput in = payment(dateText, amount.toPlain());
        in.fields["DiscAmt"] = Money::fromCents(rng() % 500).toPlain();
        // The instalment part and the extra make up the payment.
        const Money extra = (rng() % 3 == 0) ? Money::fromCents(rng() % 5000) : Money();
        in.fields["PayExtra"] = std::min(extra, amount).toPlain();
        in.fields["InstalAmt"] = (amount - std::min(extra, amount)).toPlain();
        in.fields["SchID"] = QString::number(1 + rng() % 12);
        in.fields["ChqNo"] = QStringLiteral("C%1").arg(rng() % 8);
        const QDate next = date.addMonths(1);
        QStringList shown;
        for (const PaymentBatchCharge& c : FindBatchChargesToWaive(loan_, date, next)) shown << c.chargeId;
        in.waiver = PaymentChargeWaiver{shown, date, next};
        const PaymentSaveOutcome o = SavePaymentRecord(in);
        ASSERT_TRUE(o.ok) << o.error.toStdString();
        EXPECT_EQ(o.chargesWaived, shown.size());
        ASSERT_NE(loanState(), before);
        const PaymentDeleteOutcome d = DeletePaymentRecord(o.payId, "Delete Payment");
        ASSERT_TRUE(d.ok) << d.error.toStdString();
        EXPECT_EQ(d.chargesRestored, shown.size());
        EXPECT_EQ(loanState(), before) << "round " << round;
        EXPECT_EQ(chequesAndPayments(), chqBefore) << "round " << round;
        // Every other round keeps a payment, so later rounds run over a paid loan.
        if (round % 2 == 1) ASSERT_TRUE(SavePaymentRecord(payment(dateText, "40")).ok);
    }
}

TEST_F(PayDelete, TheReversalTakesBackTheStoredAmountsAndKeepsEveryScheduleRow)
{
    struct Case {
        const char* name;
        const char* topUpAmt;
        const char* topTerm;
        const char* topAmt;
        Money loanBalChange;         // PayAmt 100 less the top-up effect
        Money rowChange[3];          // PayableAmt of rows 4, 5, 6
    };
    const Case cases[] = {
        {"spread top-up", "0", "3", "50", m("100") - m("150"), {-m("50"), -m("50"), -m("50")}},
        {"plain top-up", "200", "0", "0", m("100") - m("200"), {-m("200"), Money(), Money()}},
        {"no top-up", "0", "0", "0", m("100"), {Money(), Money(), Money()}},
    };
    for (const Case& c : cases) {
        Exec("UPDATE SchMast SET PayableAmt = 40, DragIntPaid = NULL WHERE LoanID = ? AND SchID = 5", {loan_});
        Exec("UPDATE LoanMast SET TotCollectorAmt = NULL, TopUpAmt = 500 WHERE LoanID = ?", {loan_});
        Exec("UPDATE SalesmanMast SET TotPayComm = 300 WHERE SalesmanID = 'S1'");
        auto payable = [&](int s) { return money("SELECT PayableAmt FROM SchMast WHERE LoanID = ? AND SchID = ?", {loan_, s}); };
        const Money loanBal = money("SELECT LoanBal FROM LoanMast WHERE LoanID = ?", {loan_});
        const Money custBal = money("SELECT TotLoanBal FROM CustMast WHERE CustID = 'HQ0001'");
        const Money rows[3] = {payable(4), payable(5), payable(6)};
        PaymentOldValues v;
        v.payId = "X-1";
        v.loanId = loan_;
        v.custId = "HQ0001";
        v.salesmanId = "S1";
        v.schId = 4;
        v.payAmt = m("100");
        v.collectorAmt = m("2");
        v.salesmanComm = m("100");
        v.topUpAmt = *Money::parse(c.topUpAmt);
        v.topTerm = *Money::parse(c.topTerm);
        v.topAmt = *Money::parse(c.topAmt);
        {
            Transaction tx;
            ReversePaymentTotals(v);
            tx.commit();
        }
        EXPECT_EQ(money("SELECT LoanBal FROM LoanMast WHERE LoanID = ?", {loan_}), loanBal + c.loanBalChange) << c.name;
        EXPECT_EQ(money("SELECT TotLoanBal FROM CustMast WHERE CustID = 'HQ0001'"), custBal + c.loanBalChange) << c.name;
        EXPECT_EQ(money("SELECT TopUpAmt FROM LoanMast WHERE LoanID = ?", {loan_}), m("500") - v.topUpAmt) << c.name;
        EXPECT_EQ(money("SELECT TotCollectorAmt FROM LoanMast WHERE LoanID = ?", {loan_}), -m("2")) << c.name;
        for (int s = 0; s < 3; ++s) EXPECT_EQ(payable(4 + s), rows[s] + c.rowChange[s]) << c.name << " row " << 4 + s;
        EXPECT_EQ(count("SchMast", "LoanID = ?", {loan_}), 12) << c.name;
        EXPECT_EQ(money("SELECT TotPayComm FROM SalesmanMast WHERE SalesmanID = 'S1'"), m("200")) << c.name;
    }
}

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
    const QStringList before = loanState();
    if (Db::kind() == DbKind::PostgreSQL) {
        Exec("CREATE FUNCTION kt_fail_cust() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'injected failure'; END $$ LANGUAGE plpgsql");
        Exec("CREATE TRIGGER kt_fail_cust BEFORE UPDATE ON CustMast FOR EACH ROW EXECUTE FUNCTION kt_fail_cust()");
    } else {
        Exec("CREATE TRIGGER kt_fail_cust BEFORE UPDATE ON CustMast BEGIN SELECT RAISE(ABORT, 'injected failure'); END");
    }
    Sys.TransLogs = true;
    ScriptedResponder responder;
    const PaymentDeleteOutcome d = DeletePaymentRecord(o.payId, "Delete Payment");
    EXPECT_FALSE(d.ok);
    EXPECT_TRUE(d.error.contains("injected failure")) << d.error.toStdString();
    EXPECT_EQ(count("PaymentMast"), 1);
    EXPECT_EQ(value("SELECT PayID FROM ChqMast WHERE ChqNo = 'C1'"), o.payId);
    EXPECT_EQ(loanState(), before);
    EXPECT_EQ(QueryValue("SELECT COUNT(*) FROM TransLogs", {}, ConnName::Audit).toInt(), 0);
}

TEST_F(PayDelete, ACommittedDeletionLeavesOneAuditRow)
{
    Sys.TransLogs = true;
    const PaymentSaveOutcome o = SavePaymentRecord(payment("15-04-2024", "93.33"));
    ASSERT_TRUE(o.ok);
    ASSERT_TRUE(DeletePaymentRecord(o.payId, "Delete Payment").ok);
    EXPECT_EQ(QueryValue("SELECT COUNT(*) FROM TransLogs WHERE TrxID = ? AND Type = 'Delete'", {o.payId}, ConnName::Audit).toInt(), 1);
}
