#include "batchpay_fixture.h"
#include "batchpay/bankfiles.h"
#include "batchpay/batchpost.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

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
    // The rows of a fixture or of any file; the skipped lines in line order.
    static QVector<BatchPayDueRow> readPath(const QString& path, bool jomPay, QStringList* skippedText = nullptr)
    {
        const QStringList lines = ReadBankFileLines(path);
        QVector<BankFileSkip> skipped;
        const auto rows = BankRecordsToRows(QFileInfo(path).fileName(),
                                            jomPay ? ParseJomPayLines(lines, &skipped) : ParseBankTextLines(lines, &skipped), &skipped);
        std::stable_sort(skipped.begin(), skipped.end(), [](const BankFileSkip& a, const BankFileSkip& b) { return a.line < b.line; });
        if (skippedText) {
            skippedText->clear();
            for (const auto& sk : skipped) *skippedText << BankFileSkipText(sk);
        }
        return rows;
    }
    static QVector<BatchPayDueRow> read(const char* name, bool jomPay, QStringList* skipped = nullptr)
    {
        return readPath(fixture(name), jomPay, skipped);
    }
    // The rows as the posting takes them; force ticks every row, as a clerk could by hand.
    static QVector<BatchPayPostRow> postRows(const QVector<BatchPayDueRow>& rows, bool force = false)
    {
        QVector<BatchPayPostRow> post;
        for (const auto& r : rows)
            post.push_back({r.loanId, r.payDate, r.amount.toDisplay(), force || r.ticked, r.status, r.seqNo, r.refNo, r.recordKey});
        return post;
    }
    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A credit line of the bank text file.
    static QByteArray creditLine(const char* date8, const char* cents11, const char* loan)
    {
        QByteArray l(90, ' ');
        l.replace(0, 10, "PBB0000001");
        l.replace(10, 8, date8);
        l.replace(31, 11, cents11);
        l[42] = 'C';
        const QByteArray ref(loan);
        l.replace(64, ref.size(), ref);
        return l + "\r\n";
    }
    QString a_, b_, br_;
};
}

TEST_F(BankFiles, TheBankTextFileFillsTheReaderColumns)
{
    QStringList skipped;
    const auto rows = read("pbb_collection.txt", false, &skipped);
    // Credit lines with a date and an existing loan, in file order: no debit, blank, short,
    // unknown-loan or impossible-date line; each of those is listed with its line and reason.
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(skipped, QStringList({"Line 1: Not a credit record", "Line 3: Loan ID NOSUCHLOAN not found",
                                    "Line 4: Not a credit record", "Line 5: Blank line", "Line 7: Not a credit record",
                                    "Line 8: Invalid date 2024-6-31", "Line 11: Invalid date 2024-13-8"}));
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
    QStringList skipped;
    const auto rows = read("jompay_collection.txt", true, &skipped);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(skipped, QStringList({"Line 3: Loan ID NOSUCHLOAN not found", "Line 5: No payer reference"}));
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
    QVector<BatchPayOutcome> out;
    const BatchPaySummary s = PostTickedRows(postRows(read("pbb_collection.txt", false)), "Payment Receipt", out);
    EXPECT_EQ(s.posted, 3);
    EXPECT_EQ(s.failed, 1);
    // A remark kept outside the program under the reference number.
    Exec("INSERT INTO PaymentReader (RefNo, Remarks, PayID, ErrMsg) VALUES ('pbb_collection.txt-009', 'checked', '', '')");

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
    failPayIdWrites("BankRecord", "UPDATE", "RefNo", "pbb_collection.txt-006");
    const QString counterBefore = value("SELECT LoanNo FROM NumberMast WHERE CustID = ?", {b_});
    QVector<BatchPayOutcome> out;
    const BatchPaySummary s = PostTickedRows(postRows(read("pbb_collection.txt", false)), "Payment Receipt", out);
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
    // A posted record's mark carries the user and the server's time.
    const Recordset marks = OpenQuery("SELECT UserID, DateCreated FROM BankRecord WHERE PayID <> '' ORDER BY RefNo");
    ASSERT_EQ(marks.rowCount(), 3);
    const QDateTime server(QDate(2024, 6, 20), QTime(10, 0));
    for (int r = 0; r < marks.rowCount(); ++r) {
        EXPECT_EQ(marks.text(r, "UserID"), "ADM1") << r;
        const QDateTime at = marks.dateTime(r, "DateCreated").value_or(QDateTime());
        EXPECT_GE(at, server) << r;
        EXPECT_LT(at, server.addSecs(60)) << r;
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

// A record is known by what it holds: read again, from a renamed copy, or ticked by hand, it
// is never posted a second time; a new file under an old name posts its own records.
TEST_F(BankFiles, ARecordIsPostedOnceWhateverFileBringsIt)
{
    QVector<BatchPayOutcome> out;
    EXPECT_EQ(PostTickedRows(postRows(read("pbb_collection.txt", false)), "Payment Receipt", out).posted, 4);
    QStringList payIds;
    for (const auto& o : out) payIds << o.payId;
    const int payments = count("PaymentMast");
    ASSERT_EQ(payments, 4);
    const QString counter = value("SELECT LoanNo FROM NumberMast WHERE CustID = ?", {a_});

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile::copy(fixture("pbb_collection.txt"), dir.filePath("june collection copy.txt"));
    for (const QString& path : {fixture("pbb_collection.txt"), dir.filePath("june collection copy.txt")}) {
        const auto rows = readPath(path, false);
        ASSERT_EQ(rows.size(), 4);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(rows[i].payId, payIds[i]) << path.toStdString() << " " << i;
            EXPECT_EQ(rows[i].errMsg, "Payment Done") << i;
            EXPECT_FALSE(rows[i].ticked) << i;
        }
        // Ticked by hand, each is refused and nothing of it is stored.
        const BatchPaySummary s = PostTickedRows(postRows(rows, true), "Payment Receipt", out);
        EXPECT_EQ(s.posted, 0);
        EXPECT_EQ(s.failed, 4);
        EXPECT_EQ(out[0].message, "Bank record already posted - Payment ID " + payIds[0]);
        EXPECT_EQ(count("PaymentMast"), payments);
        EXPECT_EQ(value("SELECT LoanNo FROM NumberMast WHERE CustID = ?", {a_}), counter);
        EXPECT_EQ(value("SELECT PayID FROM BankRecord WHERE RefNo = 'pbb_collection.txt-002'"), payIds[0]);
    }

    // A new file saved under the old name: its new records are posted, two equal lines as two
    // payments; the record it shares with the old file stays posted.
    const QString again = dir.filePath("pbb_collection.txt");
    writeFile(again, creditLine("2024 612", "00000009333", "HQ0001-001") + creditLine("2024 612", "00000009333", "HQ0001-001")
                         + creditLine("2024 6 5", "00000012345", "HQ0002-001")
                         + QByteArray("PBB00000012024 6 5XXXXXXXXXXXXX00000012345C                     HQ0002-001        END\r\n"));
    const auto rows = readPath(again, false);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_TRUE(rows[0].ticked);
    EXPECT_TRUE(rows[1].ticked);
    EXPECT_NE(rows[0].recordKey, rows[1].recordKey);
    EXPECT_TRUE(rows[2].ticked);          // the same payment in another line's text is another record
    EXPECT_EQ(rows[3].payId, payIds[1]);  // line 6 of the old file, as it was
    EXPECT_FALSE(rows[3].ticked);
    const BatchPaySummary s = PostTickedRows(postRows(rows), "Payment Receipt", out);
    EXPECT_EQ(s.posted, 3);
    EXPECT_EQ(s.failed, 0);
    EXPECT_EQ(count("PaymentMast"), payments + 3);
    EXPECT_EQ(count("PaymentMast", "LoanID = ? AND PayDate = ?", {a_, QDate(2024, 6, 12)}), 2);
    EXPECT_EQ(count("BankRecord", "PayID <> ''"), 7);
}

// Postings stored under the reference number alone, before records had keys: one counts for
// the record while its payment holds the record's loan, date and amount.
TEST_F(BankFiles, AnOlderPostingCountsOnlyForTheRecordItPaid)
{
    QVector<BatchPayOutcome> out;
    auto rows = read("pbb_collection.txt", false);
    PostTickedRows(postRows({rows[0], rows[1]}), "Payment Receipt", out);
    ASSERT_TRUE(out[0].posted && out[1].posted);
    Exec("DELETE FROM BankRecord");
    Exec("INSERT INTO PaymentReader (RefNo, Remarks, PayID, ErrMsg) VALUES ('pbb_collection.txt-002', '', ?, 'Payment Done')",
         {out[0].payId});
    // Line 9 names the payment of line 6, which holds another loan.
    Exec("INSERT INTO PaymentReader (RefNo, Remarks, PayID, ErrMsg) VALUES ('pbb_collection.txt-009', '', ?, 'Payment Done')",
         {out[1].payId});
    rows = read("pbb_collection.txt", false);
    EXPECT_EQ(rows[0].payId, out[0].payId);
    EXPECT_FALSE(rows[0].ticked);
    EXPECT_TRUE(rows[1].payId.isEmpty());
    EXPECT_TRUE(rows[2].payId.isEmpty());
    EXPECT_TRUE(rows[2].ticked);
    // Its payment deleted, the record is unposted again.
    Exec("DELETE FROM PaymentMast WHERE PayID = ?", {out[0].payId});
    EXPECT_TRUE(read("pbb_collection.txt", false)[0].ticked);
}

TEST_F(BankFiles, EveryRecordHasAKeyOfWhatItHolds)
{
    QString line = QString::fromLatin1(creditLine("2024 6 3", "00000009333", "HQ0001-001")).trimmed();
    const auto r = ParseBankTextLine(line, 4);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->key.size(), 64);
    // The line number and trailing blanks are not part of it; the text, date and amount are.
    EXPECT_EQ(ParseBankTextLine(line + "   ", 9)->key, r->key);
    EXPECT_NE(ParseBankTextLine(QString(line).replace(0, 10, "PBB0000002"), 4)->key, r->key);
    EXPECT_NE(ParseBankTextLine(QString(line).replace(31, 11, "00000009334"), 4)->key, r->key);
    const auto twice = ParseBankTextLines({line, line});
    ASSERT_EQ(twice.size(), 2);
    EXPECT_EQ(twice[0].key, r->key);
    EXPECT_NE(twice[1].key, r->key);
    EXPECT_EQ(twice[1].occurrence, 2);
    QString why;
    EXPECT_FALSE(ParseBankTextLine(QString(line).replace(14, 2, "13"), 1, &why).has_value());
    EXPECT_EQ(why, "Invalid date 2024-13-3");
    EXPECT_FALSE(ParseBankTextLine(line.left(64), 1, &why).has_value());
    EXPECT_EQ(why, "No payer reference");
}
