/*
 * Draws payment IDs and receipt numbers inside transactions on Conn2() and checks the text drawn
 * and the counter left in NumberMast. The helpers commit each draw, so the next one continues from
 * it, while the rollback test leaves its own transaction uncommitted. Payment IDs count per loan,
 * receipt numbers per company and series prefix, and both pass over numbers already stored in
 * PaymentMast.
 */
#include "support/testdb.h"
#include "core/db.h"
#include "core/settings.h"
#include "payments/paymentnumbers.h"

namespace {
class PaymentNumbers : public DbTest {
protected:
    static QString drawId(const QString& loan)
    {
        Transaction tx(Conn2());
        const QString id = DrawPaymentId(loan);
        tx.commit();
        return id;
    }
    static QString drawReceipt(const QString& comp, const QDate& d)
    {
        Transaction tx(Conn2());
        const QString no = DrawReceiptNo(comp, d);
        tx.commit();
        return no;
    }
    static QString counter(const QString& key)
    {
        return QueryValue(QStringLiteral("SELECT LoanNo FROM NumberMast WHERE CustID = ?"), {key});
    }
};
}

TEST_F(PaymentNumbers, PaymentIdFollowsTheLoanCounter)
{
    struct Case { const char* stored; const char* suffix; const char* after; };
    // The counter holds the next number, not the last one used: 7 gives -007 and leaves 008. A
    // missing row and a zero both start at 1. Three digits is a minimum width, so 999 is followed
    // by 1000.
    const Case cases[] = {{nullptr, "-001", "002"}, {"0", "-001", "002"}, {"000", "-001", "002"},
                          {"7", "-007", "008"},     {"999", "-999", "1000"}, {"1000", "-1000", "1001"}};
    int i = 0;
    for (const Case& c : cases) {
        const QString loan = QStringLiteral("HQ0001-%1").arg(++i, 3, 10, QLatin1Char('0'));
        if (c.stored)
            Exec("INSERT INTO NumberMast (CustID, LoanNo, PaymentNo) VALUES (?, ?, '001')", {loan, QString::fromLatin1(c.stored)});
        EXPECT_EQ(drawId(loan), loan + QLatin1String(c.suffix)) << c.suffix;
        EXPECT_EQ(counter(loan), QLatin1String(c.after)) << c.suffix;
    }
}

TEST_F(PaymentNumbers, ACounterThatIsNoNumberIsRefused)
{
    Exec("INSERT INTO NumberMast (CustID, LoanNo, PaymentNo) VALUES ('L1', 'x7', '001')");
    EXPECT_THROW(drawId("L1"), DbError);
    // The refused draw leaves the bad counter as it was instead of restarting it.
    EXPECT_EQ(counter("L1"), "x7");
}

TEST_F(PaymentNumbers, ARolledBackDrawGivesTheNumberBack)
{
    {
        // Leaves the block without a commit, so both counters roll back and the same two numbers
        // are drawn again below.
        Transaction tx(Conn2());
        EXPECT_EQ(DrawPaymentId("L1"), "L1-001");
        EXPECT_EQ(DrawReceiptNo("HQ", QDate(2026, 12, 14)), "R0001");
    }
    EXPECT_EQ(drawId("L1"), "L1-001");
    EXPECT_EQ(drawReceipt("HQ", QDate(2026, 12, 14)), "R0001");
}

TEST_F(PaymentNumbers, ReceiptSeries)
{
    const QDate d(2026, 12, 14);
    EXPECT_EQ(ReceiptSeriesPrefix(true, true, d), "OR261214-");
    EXPECT_EQ(ReceiptSeriesPrefix(false, true, d), "202612-");
    EXPECT_EQ(ReceiptSeriesPrefix(false, false, d), "R");

    Exec("INSERT INTO CompMast (CompCode, CompDesc, YarelReceiptNo) VALUES ('M1', 'MONTHLY', '1')");
    EXPECT_EQ(drawReceipt("M1", d), "202612-0001");
    EXPECT_EQ(drawReceipt("M1", d.addDays(17)), "202612-0002");  // 31-12 is still December
    // 14-12-2026 plus 18 days is 01-01-2027, so the prefix changes and with it the series.
    EXPECT_EQ(drawReceipt("M1", d.addDays(18)), "202701-0001");  // a new month starts again
    Sys.ORYYMMDD = true;
    EXPECT_EQ(drawReceipt("M1", d), "OR261214-0001");            // the daily series wins
    EXPECT_EQ(drawReceipt("M1", d.addDays(1)), "OR261215-0001");
    Sys.ORYYMMDD = false;
    EXPECT_EQ(drawReceipt("HQ", d), "R0001");                    // every company its own series
}

TEST_F(PaymentNumbers, NumbersInUseAreSkippedAndStayConsumed)
{
    Exec("INSERT INTO PaymentMast (PayID, LoanID, CompCode, ReceiptNo) VALUES ('X-001', 'X', 'HQ', 'R0002')");
    Exec("INSERT INTO PaymentMast (PayID, LoanID, CompCode, ReceiptNo) VALUES ('Y-001', 'Y', 'B2', 'R0001')");
    EXPECT_EQ(drawReceipt("HQ", QDate(2026, 1, 1)), "R0001");  // another company's R0001 does not count
    // R0001 stays consumed although no payment was stored with it, and R0002 is taken by X-001,
    // which leaves R0003.
    EXPECT_EQ(drawReceipt("HQ", QDate(2026, 1, 1)), "R0003");
    EXPECT_TRUE(ReceiptNoInUse("HQ", "R0002", "Z-001"));
    // The last argument names the payment that is asking: X-001 holds R0002 itself, so its own
    // number is no clash.
    EXPECT_FALSE(ReceiptNoInUse("HQ", "R0002", "X-001"));
    // A payment ID already stored is passed over.
    Exec("INSERT INTO PaymentMast (PayID, LoanID, CompCode) VALUES ('L9-001', 'L9', 'HQ')");
    EXPECT_EQ(drawId("L9"), "L9-002");
    EXPECT_EQ(counter("L9"), "003");
}
