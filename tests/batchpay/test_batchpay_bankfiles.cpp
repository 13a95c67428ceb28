#include "batchpay_fixture.h"
#include "batchpay/bankfiles.h"
#include "batchpay/batchpost.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
QString fixture(const char* name)
{
    return QFileInfo(QStringLiteral(__FILE__)).absoluteDir().filePath(QStringLiteral("fixtures/") + QString::fromLatin1(name));
}

class BankFiles : public BatchPayTest {
protected:
    void SetUp() override
    {
        BatchPayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        a_ = bookLoan("HQ0001");
        b_ = bookLoan("HQ0002");
        br_ = bookLoan("BR0001", "BR");
        ASSERT_EQ(a_, "HQ0001-001");
        ASSERT_EQ(br_, "BR0001-001");
    }
    static QVector<BatchPayDueRow> read(const char* name, bool jomPay)
    {
        const QStringList lines = ReadBankFileLines(fixture(name));
        return BankRecordsToRows(QString::fromLatin1(name), jomPay ? ParseJomPayLines(lines) : ParseBankTextLines(lines));
    }
    QString a_, b_, br_;
};
}

TEST_F(BankFiles, TheBankTextFileFillsTheReaderColumns)
{
    const auto rows = read("pbb_collection.txt", false);
    // Credit lines with a date and an existing loan, in file order: no debit, blank, short,
    // unknown-loan or impossible-date line.
    ASSERT_EQ(rows.size(), 4);
    struct Want {
        const char* loan;
        const char* comp;
        const char* payDate;
        const char* amount;
        const char* refNo;
    };
    const Want want[] = {{"HQ0001-001", "HQ", "03-06-2024", "93.33", "pbb_collection.txt-002"},
                         {"HQ0002-001", "HQ", "05-06-2024", "123.45", "pbb_collection.txt-006"},
                         {"BR0001-001", "BR", "06-06-2024", "1,500.00", "pbb_collection.txt-009"},
                         {"HQ0001-001", "HQ", "07-06-2024", "93.33", "pbb_collection.txt-010"}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rows[i].no, i + 1);
        EXPECT_EQ(rows[i].loanId, want[i].loan);
        EXPECT_EQ(rows[i].compCode, want[i].comp);
        EXPECT_EQ(rows[i].custName, "TAN AH KOW");
        EXPECT_EQ(rows[i].loanDate, "01-03-2024");
        EXPECT_EQ(rows[i].payDate, want[i].payDate);
        EXPECT_EQ(rows[i].amount.toDisplay(), want[i].amount);
        EXPECT_EQ(rows[i].refNo, want[i].refNo);
        EXPECT_TRUE(rows[i].ticked);
        EXPECT_TRUE(rows[i].dueDate.isEmpty());
        EXPECT_TRUE(rows[i].seqNo.isEmpty());
    }
}

TEST_F(BankFiles, TheJomPayHeaderDateAppliesToEveryDetailLine)
{
    const auto rows = read("jompay_collection.txt", true);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].loanId, a_);
    EXPECT_EQ(rows[0].payDate, "10-06-2024");
    EXPECT_EQ(rows[0].amount, m("93.33"));
    EXPECT_EQ(rows[0].refNo, "jompay_collection.txt-002");
    EXPECT_EQ(rows[1].loanId, br_);
    EXPECT_EQ(rows[1].payDate, "10-06-2024");
    EXPECT_EQ(rows[1].amount, m("200.50"));
    EXPECT_EQ(rows[1].refNo, "jompay_collection.txt-004");
    try {
        read("jompay_bad_header.txt", true);
        ADD_FAILURE() << "a header without a date must end the reading";
    } catch (const BankFileError& e) {
        EXPECT_FALSE(e.text.isEmpty());
    }
    try {
        ReadBankFileLines(fixture("no_such_file.txt"));
        ADD_FAILURE() << "a missing file must end the reading";
    } catch (const BankFileError&) {
    }
}

TEST_F(BankFiles, ARereadAttachesTheStoredStatusesToTheSameRecords)
{
    // Post the file's rows; the outcomes are kept under each record's reference number.
    failPaymentsOf(b_);
    auto rows = read("pbb_collection.txt", false);
    QVector<BatchPayPostRow> post;
    for (const auto& r : rows) post.push_back({r.loanId, r.payDate, r.amount.toDisplay(), r.ticked, r.status, r.seqNo, r.refNo});
    QVector<BatchPayOutcome> out;
    const BatchPaySummary s = PostTickedRows(post, "Payment Receipt", out);
    EXPECT_EQ(s.posted, 3);
    EXPECT_EQ(s.failed, 1);
    Exec("UPDATE PaymentReader SET Remarks = 'checked' WHERE RefNo = 'pbb_collection.txt-009'");

    // Another loan of the file disappears before the file is read again.
    Exec("DELETE FROM LoanMast WHERE LoanID = ?", {a_});
    const auto again = read("pbb_collection.txt", false);
    ASSERT_EQ(again.size(), 2);
    EXPECT_EQ(again[0].refNo, "pbb_collection.txt-006");
    EXPECT_EQ(again[0].loanId, b_);
    EXPECT_TRUE(again[0].payId.isEmpty());
    EXPECT_TRUE(again[0].errMsg.contains("injected failure"));
    EXPECT_FALSE(again[0].ticked);
    EXPECT_EQ(again[1].refNo, "pbb_collection.txt-009");
    EXPECT_EQ(again[1].loanId, br_);
    EXPECT_EQ(again[1].payId, out[2].payId);
    EXPECT_EQ(again[1].errMsg, "Payment Done");
    EXPECT_EQ(again[1].remarks, "checked");
    EXPECT_FALSE(again[1].ticked);
}

TEST_F(BankFiles, ARecordIsMarkedWithItsPaymentOrNotAtAll)
{
    // The database refuses to record a payment for HQ0002's record.
    failPayIdWrites("PaymentReader", "INSERT", "RefNo", "pbb_collection.txt-006");
    const QString counterBefore = value("SELECT LoanNo FROM NumberMast WHERE CustID = ?", {b_});
    QVector<BatchPayPostRow> post;
    for (const auto& r : read("pbb_collection.txt", false))
        post.push_back({r.loanId, r.payDate, r.amount.toDisplay(), r.ticked, r.status, r.seqNo, r.refNo});
    QVector<BatchPayOutcome> out;
    const BatchPaySummary s = PostTickedRows(post, "Payment Receipt", out);
    EXPECT_EQ(s.posted, 3);
    EXPECT_EQ(s.failed, 1);
    EXPECT_FALSE(out[1].posted);
    EXPECT_TRUE(out[1].message.contains("injected failure")) << out[1].message.toStdString();
    EXPECT_EQ(count("PaymentMast", "LoanID = ?", {b_}), 0);
    EXPECT_EQ(value("SELECT LoanNo FROM NumberMast WHERE CustID = ?", {b_}), counterBefore);

    // Read again: the record shows its failure and no payment; the others their payments.
    const auto again = read("pbb_collection.txt", false);
    ASSERT_EQ(again.size(), 4);
    EXPECT_TRUE(again[1].payId.isEmpty());
    EXPECT_TRUE(again[1].errMsg.contains("injected failure"));
    for (int i : {0, 2, 3}) {
        EXPECT_EQ(again[i].payId, out[i].payId) << i;
        EXPECT_EQ(again[i].errMsg, "Payment Done") << i;
        EXPECT_FALSE(again[i].ticked) << i;
    }
}

TEST_F(BankFiles, LinesAreCutAtTheirOwnPositions)
{
    // An amount that is no number ends the reading, but only on a kept record.
    QString line = QString(100, QLatin1Char(' '));
    line.replace(10, 8, "20240603");
    line.replace(31, 11, "00000012X45");
    line[42] = QLatin1Char('C');
    line.replace(64, 10, "HQ0001-001");
    const auto rec = ParseBankTextLine(line, 1);
    ASSERT_TRUE(rec.has_value());
    EXPECT_EQ(rec->payDate, QDate(2024, 6, 3));
    EXPECT_EQ(rec->reference, "HQ0001-001");
    EXPECT_THROW(BankRecordsToRows("x.txt", {*rec}), BankFileError);
    BankFileRecord unknown = *rec;
    unknown.reference = "NOSUCHLOAN";
    EXPECT_TRUE(BankRecordsToRows("x.txt", {unknown}).isEmpty());
    line.replace(31, 11, "00000012345");
    EXPECT_EQ(BankRecordsToRows("x.txt", {*ParseBankTextLine(line, 1)}).first().amount, m("123.45"));
    // The running number keeps three digits and grows past them.
    EXPECT_EQ(BankRecordRefNo("a very long collection file name of the bank for june 2024.txt", 7),
              "a very long collection file name of the bank for june 2024.txt-007");
    EXPECT_EQ(BankRecordRefNo("f.txt", 1234), "f.txt-1234");
}
