#include "pay_fixture.h"
#include <QProcess>
#include <QSet>

namespace {
class PayNumbers : public PayTest {
protected:
    // Runs the workers at once; their output lines.
    QStringList runWorkers(const QList<QStringList>& args)
    {
        QList<QProcess*> procs;
        for (const QStringList& a : args) {
            auto* p = new QProcess;
            p->start(QStringLiteral(PAYMENT_WORKER), QStringList{DataSourceName} + a);
            procs << p;
        }
        QStringList lines;
        for (auto* p : procs) {
            EXPECT_TRUE(p->waitForFinished(240000));
            EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
            lines << QString::fromLatin1(p->readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            delete p;
        }
        return lines;
    }
};
}

TEST_F(PayNumbers, TwoWorkstationsPostingAtOnceGetDistinctNumbers)
{
    const int each = 12;
    const QStringList lines = runWorkers({{loan_, QString::number(each)}, {loan_, QString::number(each)}});
    ASSERT_EQ(lines.size(), 2 * each);
    QSet<QString> ids, receipts;
    for (const QString& l : lines) {
        const QStringList p = l.split(QLatin1Char(' '));
        ASSERT_EQ(p.size(), 2) << l.toStdString();
        ids.insert(p[0]);
        receipts.insert(p[1]);
    }
    EXPECT_EQ(ids.size(), 2 * each);
    EXPECT_EQ(receipts.size(), 2 * each);
    for (int i = 1; i <= 2 * each; ++i) {
        EXPECT_TRUE(ids.contains(loan_ + QStringLiteral("-%1").arg(i, 3, 10, QLatin1Char('0')))) << i;
        EXPECT_TRUE(receipts.contains(QStringLiteral("R%1").arg(i, 4, 10, QLatin1Char('0')))) << i;
    }
    EXPECT_EQ(count("PaymentMast", "LoanID = ?", {loan_}), 2 * each);
    // Every rebuild replayed what the other workstation had committed.
    EXPECT_EQ(money("SELECT TotPay FROM LoanMast WHERE LoanID = ?", {loan_}), m("1") * (2 * each));
}

TEST_F(PayNumbers, EightWorkstationsPostingAndDeletingOnOneLoanAllSucceed)
{
    // Four post, four post and delete again: the deletion and the rebuild lock the loan first,
    // so none meets a deadlock, and a busy moment is tried again rather than shown.
    const int each = 6;
    QList<QStringList> args;
    for (int i = 0; i < 4; ++i) args << QStringList{loan_, QString::number(each)};
    for (int i = 0; i < 4; ++i) args << QStringList{loan_, QString::number(each), QStringLiteral("--delete")};
    const QStringList lines = runWorkers(args);
    EXPECT_EQ(lines.filter(QStringLiteral("DELETED ")).size(), 4 * each);
    EXPECT_EQ(count("PaymentMast", "LoanID = ?", {loan_}), 4 * each);
    EXPECT_EQ(money("SELECT TotPay FROM LoanMast WHERE LoanID = ?", {loan_}), m("1") * (4 * each));
}

TEST_F(PayNumbers, TwoWorkstationsTypingOneReceiptNumberStoreItOnce)
{
    // Loans of two customers: nothing but the receipt number holds one workstation behind the other.
    addCustomer("HQ0002", "HQ");
    const QString other = bookLoan("HQ0002");
    const int each = 6;
    const QStringList lines = runWorkers({{loan_, QString::number(each), "T"}, {other, QString::number(each), "T"}});
    ASSERT_EQ(lines.size(), 2 * each);
    int refused = 0;
    for (const QString& l : lines)
        if (l.startsWith("REFUSED ")) ++refused;
    EXPECT_EQ(refused, each);
    for (int i = 0; i < each; ++i)
        EXPECT_EQ(count("PaymentMast", "CompCode = 'HQ' AND ReceiptNo = ?", {QStringLiteral("T%1").arg(i)}), 1) << i;
    EXPECT_EQ(count("PaymentMast"), each);
}

TEST_F(PayNumbers, PaymentOneThousandFollowsNineHundredNinetyNine)
{
    {
        Transaction tx;
        for (int i = 1; i <= 997; ++i)
            Exec("INSERT INTO PaymentMast (PayID, LoanID, CustID, SchID, PayDate, PayAmt, InstalAmt, IntAmt, ChargeAmt, DiscAmt, "
                 "PayExtra, TopUpAmt, TopTerm, TopAmt, CollectorAmt, CompCode, ReceiptNo, PaymentStatus, settlement) "
                 "VALUES (?, ?, 'HQ0001', 1, ?, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 'HQ', ?, 'ACTIVE', 0)",
                 {loan_ + QStringLiteral("-%1").arg(i, 3, 10, QLatin1Char('0')), loan_, QDate(2024, 4, 2), QStringLiteral("B%1").arg(i)});
        Exec("UPDATE NumberMast SET LoanNo = '998' WHERE CustID = ?", {loan_});
        tx.commit();
    }
    QStringList ids;
    for (int i = 0; i < 3; ++i) {
        const PaymentSaveOutcome o = SavePaymentRecord(payment("03-04-2024", "1.00"));
        ASSERT_TRUE(o.ok) << o.error.toStdString();
        ids << o.payId;
    }
    EXPECT_EQ(ids, (QStringList{loan_ + "-998", loan_ + "-999", loan_ + "-1000"}));
    EXPECT_EQ(value("SELECT LoanNo FROM NumberMast WHERE CustID = ?", {loan_}), "1001");
    EXPECT_EQ(value("SELECT LastPaymentNo FROM LoanMast WHERE LoanID = ?", {loan_}), loan_ + "-1000");
    // The replay took -1000 after -999, so its balance before is the balance -999 left.
    EXPECT_EQ(money("SELECT OldLoanBal FROM PaymentMast WHERE PayID = ?", {loan_ + "-1000"}),
              money("SELECT NewLoanBal FROM PaymentMast WHERE PayID = ?", {loan_ + "-999"}));
    EXPECT_EQ(money("SELECT NewLoanBal FROM PaymentMast WHERE PayID = ?", {loan_ + "-1000"}), m("1120") - m("1000"));
    EXPECT_EQ(money("SELECT LoanBal FROM LoanMast WHERE LoanID = ?", {loan_}), m("120"));
}

// One workstation's save of one loan has written everything, its customer's total
// included, and not yet committed, when another workstation saves a payment of the
// customer's other loan (receipt numbers typed, so no series holds one behind the other):
// that save sums the loans once the first has committed, so the customer's total counts
// both payments.
TEST_F(PayNumbers, TwoWorkstationsPostingToTwoLoansOfOneCustomerKeepItsTotals)
{
    const QString other = bookLoan("HQ0001");
    QProcess first;
    first.start(QStringLiteral(PAYMENT_WORKER), {DataSourceName, loan_, "1", "T", "1500"});
    ASSERT_TRUE(first.waitForReadyRead(60000)) << first.readAllStandardError().toStdString();
    ASSERT_EQ(first.readLine().trimmed(), "HOLD");
    PaymentSaveInput in = payment("15-04-2024", "1.00", other);
    in.fields["ReceiptNo"] = "U1";
    const PaymentSaveOutcome o = SavePaymentRecord(in);
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    ASSERT_TRUE(first.waitForFinished(60000));
    ASSERT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
    for (const QString& loan : {loan_, other}) EXPECT_EQ(money("SELECT LoanBal FROM LoanMast WHERE LoanID = ?", {loan}), m("1119"));
    EXPECT_EQ(money("SELECT TotLoanBal FROM CustMast WHERE CustID = 'HQ0001'"), m("2238"));
}
