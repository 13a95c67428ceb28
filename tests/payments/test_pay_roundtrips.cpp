// The round trips of a new payment to the server, as core counts them: at most eight, whether
// the loan is replayed whole or on its tail, as many for a long loan as for a short one.
#include "payments/pay_fixture.h"

namespace {
class PaymentRoundTrips : public PayTest {
protected:
    // The round trips of one new payment of 10.00 on the loan, and the payment saved.
    qint64 tripsOf(const QString& loanId, const QString& payDate)
    {
        const qint64 before = RoundTrips();
        const PaymentSaveOutcome o = SavePaymentRecord(payment(payDate, "10.00", loanId));
        const qint64 trips = RoundTrips() - before;
        EXPECT_TRUE(o.ok) << o.error.toStdString();
        return trips;
    }
};
}

TEST_F(PaymentRoundTrips, ANewPaymentTakesAtMostEightOnAServerWhateverTheLoansLength)
{
    // SQLite has no server to go to: there the payments are only saved.
    const bool server = Db::kind() != DbKind::SQLite;
    // A company that has given receipts before (its first draw makes its counter).
    Exec("INSERT INTO NumberMast (CustID, LoanNo, PaymentNo) VALUES ('HQ#R', '0', '0')");
    struct Step {
        const char* what;
        const char* payDate;
    };
    const Step steps[] = {{"the first payment (the whole loan replayed)", "02-03-2024"},
                          {"the second (its tail replayed)", "03-03-2024"},
                          {"the third", "04-03-2024"}};
    const QString shortLoan = bookLoan("HQ0001", QStringLiteral("DAILY"), 20, QStringLiteral("200"));
    const QString longLoan = bookLoan("HQ0001", QStringLiteral("DAILY"), 200, QStringLiteral("2000"));
    for (const Step& s : steps) {
        const int tails = PaymentTailReplays();
        const qint64 shortTrips = tripsOf(shortLoan, QString::fromLatin1(s.payDate));
        const qint64 longTrips = tripsOf(longLoan, QString::fromLatin1(s.payDate));
        EXPECT_EQ(PaymentTailReplays() - tails, s.payDate == steps[0].payDate ? 0 : 2) << s.what;
        if (!server) continue;
        EXPECT_LE(shortTrips, 8) << s.what;
        EXPECT_EQ(longTrips, shortTrips) << s.what;
    }
}
