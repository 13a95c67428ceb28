/*
 * Checks the renumbering of stored receipts, in the running R series and in the monthly one, and
 * how later payments carry on from the counters it leaves. Tests put payments straight into the
 * table with chosen dates and numbers, call RenumberReceipts, then compare the numbers in the
 * order the payments were added. Counters are rows of NumberMast keyed by company and series, and
 * they hold the last number given. The last test sets that counter by hand and also covers the
 * reading of typed whole numbers.
 */
#include "pay_fixture.h"
#include "payments/receiptseries.h"

namespace {
class PayReceipts : public PayTest {
protected:
    // A payment of the company with a receipt number, entered at the given minute.
    void add(const QString& comp, const QDate& d, const QString& receipt, int minute = 0)
    {
        const QString id = QStringLiteral("P%1").arg(++n_, 4, 10, QLatin1Char('0'));
        // The minute goes into DateCreated alone, which lets a test set the order of entry within
        // one day apart from the order of its add calls.
        Exec("INSERT INTO PaymentMast (PayID, LoanID, CompCode, PayDate, DateCreated, ReceiptNo) VALUES (?, ?, ?, ?, ?, ?)",
             {id, loan_, comp, d, QDateTime(d, QTime(9, minute)).toString("yyyy-MM-dd hh:mm:ss"), receipt});
        ids_ << id;
    }
    static QString receipt(const QString& id) { return value("SELECT ReceiptNo FROM PaymentMast WHERE PayID = ?", {id}); }
    // Lists the numbers in the order of the add calls, not by date, so an expected list lines up
    // with the calls above it.
    QStringList receipts() const
    {
        QStringList out;
        for (const QString& id : ids_) out << receipt(id);
        return out;
    }
    static ReceiptRenumberOutcome run(const QDate& start, const QString& from = QString(), bool monthly = false,
                                      const QString& comp = QStringLiteral("HQ"))
    {
        return RenumberReceipts({comp, start, from, monthly});
    }
    static QString counter(const QString& key) { return value("SELECT LoanNo FROM NumberMast WHERE CustID = ?", {key}); }
    int n_ = 0;
    QStringList ids_;
};
}

TEST_F(PayReceipts, TheRSeriesGoesOnAfterTheHighestNumericRNumberBeforeTheStart)
{
    add("HQ", QDate(2024, 6, 3), "R0457");
    add("HQ", QDate(2024, 6, 4), "R12A");     // hand-typed, not a number: left out
    add("HQ", QDate(2024, 6, 5), "R");
    add("HQ", QDate(2024, 7, 2), "X-1", 30);  // renumbered by date, then entry
    add("HQ", QDate(2024, 7, 2), "R0001", 10);
    add("HQ", QDate(2024, 7, 1), "");
    add("BR", QDate(2024, 7, 1), "R0005");    // another company: untouched
    const ReceiptRenumberOutcome o = run(QDate(2024, 7, 1));
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    EXPECT_EQ(o.renumbered, 3);
    // The highest R number before 1 July is 457. The 1 July payment gets R0458, then on 2 July the
    // one entered at 09:10 gets R0459 and the one at 09:30 gets R0460, though it was added first.
    EXPECT_EQ(receipts(), (QStringList{"R0457", "R12A", "R", "R0460", "R0459", "R0458", "R0005"}));
    // The counter ends on the last number given, so the next payment would try 461.
    EXPECT_EQ(counter("HQ#R"), "460");
}

TEST_F(PayReceipts, StartFromAndTheNumbersPastTenThousand)
{
    struct Case {
        const char* before;
        const char* from;
        const char* first;
    };
    // Four digits are a minimum width, so 9999 goes on to R10000, and R10012 counts as a number
    // above it. A start number is the last one used and wins over the stored numbers: 100 gives
    // R0101 even after R0457, and 12.0 is read as 12. With neither, the series begins at R0001.
    const Case cases[] = {{"R9999", "", "R10000"}, {"R10012", "", "R10013"}, {"R0457", "100", "R0101"}, {"", "", "R0001"},
                          {"R0457", "12.0", "R0013"}};
    for (const Case& c : cases) {
        Exec("DELETE FROM PaymentMast");
        // The table was just emptied, so the list must be too; ids_.last() is then the July
        // payment of this case. The counter n_ runs on, which keeps the payment IDs distinct.
        ids_.clear();
        add("HQ", QDate(2024, 6, 1), QString::fromLatin1(c.before));
        add("HQ", QDate(2024, 7, 1), "");
        ASSERT_TRUE(run(QDate(2024, 7, 1), QString::fromLatin1(c.from)).ok) << c.first;
        EXPECT_EQ(receipt(ids_.last()), QLatin1String(c.first)) << c.before << " from " << c.from;
    }
    EXPECT_EQ(run(QDate(2024, 7, 1), "R12").message, "Number are required");
    EXPECT_EQ(run(QDate()).message, "Date are required");
}

TEST_F(PayReceipts, TheMonthlySeriesResetsOnlyTheMonthsFromTheStartAndRepeatsNoNumber)
{
    Exec("UPDATE CompMast SET YarelReceiptNo = '1' WHERE CompCode = 'HQ'");
    ASSERT_TRUE(CompanyUsesMonthlyReceipts("HQ"));
    // These counters differ from the highest stored number of their month in June and January, so
    // the results show which of the two the run went by.
    Exec("INSERT INTO NumberMast (CustID, LoanNo, PaymentNo) VALUES ('HQ#202405-', '9', '0')");
    Exec("INSERT INTO NumberMast (CustID, LoanNo, PaymentNo) VALUES ('HQ#202406-', '9', '0')");
    Exec("INSERT INTO NumberMast (CustID, LoanNo, PaymentNo) VALUES ('HQ#202501-', '4', '0')");
    Exec("INSERT INTO NumberMast (CustID, LoanNo, PaymentNo) VALUES ('H_#202406-', '3', '0')"); // another company's code
    add("HQ", QDate(2024, 5, 20), "202405-0009");
    add("HQ", QDate(2024, 6, 2), "202406-0001");
    add("HQ", QDate(2024, 6, 3), "202406-0003");  // kept, before the start
    add("HQ", QDate(2024, 6, 15), "X-4", 1);
    add("HQ", QDate(2024, 6, 20), "202406-0009");
    add("HQ", QDate(2024, 7, 1), "202407-0005");
    add("HQ", QDate(2025, 1, 3), "202501-0001");
    const ReceiptRenumberOutcome o = run(QDate(2024, 6, 15), QString(), true);
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    // June keeps 0001 and 0003 from before the 15th, so the two later payments become 0004 and
    // 0005, and the old June counter of 9 plays no part. July has nothing kept and begins at 0001.
    // January 2025 goes on from its counter of 4 to 0005.
    EXPECT_EQ(receipts(), (QStringList{"202405-0009", "202406-0001", "202406-0003", "202406-0004", "202406-0005", "202407-0001",
                                       "202501-0005"}));
    EXPECT_EQ(counter("HQ#202405-"), "9");   // a month before the start keeps its counter
    EXPECT_EQ(counter("HQ#202406-"), "5");
    EXPECT_EQ(counter("H_#202406-"), "3");
    // A new payment of a kept month takes a number no payment holds.
    const PaymentSaveOutcome p = SavePaymentRecord(payment("21-05-2024", "10"));
    ASSERT_TRUE(p.ok) << p.error.toStdString();
    // The May counter stayed at 9, so the next number is 0010 and does not meet the stored
    // 202405-0009.
    EXPECT_EQ(p.receiptNo, "202405-0010");
}

TEST_F(PayReceipts, AFailedRunChangesNoNumberAndNoCounter)
{
    add("HQ", QDate(2024, 6, 3), "R0457");
    add("HQ", QDate(2024, 7, 3), "R0458");
    Exec("INSERT INTO NumberMast (CustID, LoanNo, PaymentNo) VALUES ('HQ#R', 'x', '0')");
    // A counter holding no number of the month's series stops the run.
    Exec("UPDATE CompMast SET YarelReceiptNo = '1' WHERE CompCode = 'HQ'");
    Exec("INSERT INTO NumberMast (CustID, LoanNo, PaymentNo) VALUES ('HQ#202408-', '1', '0')");
    // This payment makes the run reach February 2025, whose counter below cannot be read as a
    // number.
    add("HQ", QDate(2025, 2, 1), "202502-0001");
    Exec("INSERT INTO NumberMast (CustID, LoanNo, PaymentNo) VALUES ('HQ#202502-', 'bad', '0')");
    const QStringList before = receipts();
    const ReceiptRenumberOutcome o = run(QDate(2024, 7, 1), QString(), true);
    EXPECT_FALSE(o.ok);
    EXPECT_TRUE(o.message.startsWith("an error occur during process of restructring payment receipt no\n"));
    // The trouble lies in February 2025, yet the July payment keeps R0458 as well: a run changes
    // all of its numbers or none.
    EXPECT_EQ(receipts(), before);
    EXPECT_EQ(counter("HQ#R"), "x");
    EXPECT_EQ(counter("HQ#202408-"), "1");
}

TEST_F(PayReceipts, TheLastReceiptNumberSetsTheNextOfTheRSeries)
{
    EXPECT_FALSE(LastReceiptNo("HQ").has_value());
    ASSERT_TRUE(SaveLastReceiptNo("HQ", 10));
    EXPECT_EQ(SavePaymentRecord(payment("15-04-2024", "10")).receiptNo, "R0011");
    // The draw of R0011 moved the counter from 10 to 11, so the value read back is the last number
    // given and not the next one.
    EXPECT_EQ(LastReceiptNo("HQ"), 11);
    ASSERT_TRUE(SaveLastReceiptNo("HQ", 500));
    EXPECT_EQ(SavePaymentRecord(payment("15-04-2024", "10")).receiptNo, "R0501");
    // Lower than numbers issued: the save skips the ones in use.
    ASSERT_TRUE(SaveLastReceiptNo("HQ", 10));
    // Set back to 10, the counter leads to 11, which the first payment holds, so the save goes on
    // to 12. The next save then finds 13 free.
    EXPECT_EQ(SavePaymentRecord(payment("15-04-2024", "10")).receiptNo, "R0012");
    EXPECT_EQ(SavePaymentRecord(payment("15-04-2024", "10")).receiptNo, "R0013");
    struct Case { const char* in; const char* out; };
    // Outer blanks, a thousands comma and a zero fraction are dropped. Letters, a minus sign, a
    // real fraction and an empty text give no value, which a null in the second column stands for.
    for (const Case& c : {Case{"12.0", "12"}, Case{" 457 ", "457"}, Case{"1,000", "1000"}, Case{"R12", nullptr},
                          Case{"-3", nullptr}, Case{"1.5", nullptr}, Case{"", nullptr}}) {
        const auto t = WholeNumberText(QString::fromLatin1(c.in));
        if (c.out) EXPECT_EQ(t.value_or("none"), QLatin1String(c.out)) << c.in;
        else EXPECT_FALSE(t.has_value()) << c.in;
    }
}
