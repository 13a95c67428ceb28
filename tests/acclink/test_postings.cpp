/*
 * Checks the ten functions that post masters, documents and document lines to the TM_ staging
 * tables on the accounting connection. Each takes its values as a list of strings in a fixed
 * order, converts dates and amounts, and reports success as a bool. Masters and headers replace
 * the row with the same key, and an invoice header also deletes the lines of its document, so
 * lines have to be posted after their header. A failed posting leaves the tables unchanged, ends
 * its transaction and shows exactly one error box. The tests read the tables back as rows joined
 * with "|".
 */
#include "fixture.h"
#include "support/responder.h"
#include <functional>

namespace {
using PostFn = std::function<bool(const QStringList&)>;

TEST_F(AccLinkTest, EachOperationWritesItsRowWithDateAndAmountForms)
{
    // Each case pairs the strings handed over with the row expected in the table. Dates go in as
    // day-month-year and are stored as 2024-01-31; an empty date becomes NULL. Amounts lose their
    // thousands separators and get two decimals, so "1,234.50" is stored as 1234.50, "-12.5" as
    // -12.50 and an empty text as 0.00.
    const struct {
        const char* table;
        PostFn post;
        QStringList values;
        QString stored;
    } cases[] = {
        {"TM_Debtor", PostDebtor,
         {"C001", "O'Neil", "", "800101-14-5555", "1 Jalan A", "", "", "", "012", "013", "03", ""},
         "C001|O'Neil||800101-14-5555|1 Jalan A||||012|013|03|"},
        {"TM_Creditor", PostCreditor, {"S001", "Supplier", "", "", "A1", "A2", "A3", "A4", "T1", "", "T2", ""},
         "S001|Supplier|||A1|A2|A3|A4|T1||T2|"},
        {"TM_ARInvoice", PostARInvoice, {"L001", "31-01-2024", "C001", "1,234.50"}, "L001|2024-01-31|C001|1234.50"},
        {"TM_ARInvoiceDTL", PostARInvoiceLine, {"L001", "4000", "Stamp Fee for O'Neil", ""}, "L001|4000|Stamp Fee for O'Neil|0.00"},
        {"TM_ARPayment", PostARPayment, {"P001", "", "C001", "Installment", "CASH", "CHQ1", "-12.5"},
         "P001|<null>|C001|Installment|CASH|CHQ1|-12.50"},
        {"TM_ARCN", PostARCreditNote, {"P001", "01-02-2024", "C001", "Discount on Interest", "5000", "", "10"},
         "P001|2024-02-01|C001|Discount on Interest|5000||10.00"},
        {"TM_APInvoice", PostAPInvoice, {"T001", "29-02-2024", "S001", "99.99"}, "T001|2024-02-29|S001|99.99"},
        {"TM_APInvoiceDTL", PostAPInvoiceLine, {"T001", "6000", "Invoice - x", "99.99"}, "T001|6000|Invoice - x|99.99"},
        {"TM_APPayment", PostAPPayment, {"T002", "01-03-2024", "S001", "Payment - x", "CASH", "", "50"},
         "T002|2024-03-01|S001|Payment - x|CASH||50.00"},
        {"TM_APCN", PostAPCreditNote, {"T003", "02-03-2024", "S001", "Credit Note - x", "6100", "", "1,000"},
         "T003|2024-03-02|S001|Credit Note - x|6100||1000.00"},
    };
    ScriptedResponder r;
    for (const auto& c : cases) {
        const QString table = QString::fromLatin1(c.table);
        QStringList values = c.values;
        // One value more than the function needs is no error; the surplus is dropped and must not
        // appear in the stored row.
        values << QStringLiteral("ignored extra");
        EXPECT_TRUE(c.post(values)) << c.table << " " << r.lastText().toStdString();
        // The two master tables are keyed by account number and have no DocNo, so the column to
        // sort by depends on the table.
        const QString key = table.startsWith(QLatin1String("TM_Debtor")) || table.startsWith(QLatin1String("TM_Creditor"))
            ? QStringLiteral("AccNo") : QStringLiteral("DocNo");
        // Each table is used by one case only, so the whole table must consist of this single row.
        EXPECT_EQ(staged(table, key), QStringList{c.stored}) << c.table;
    }
    EXPECT_TRUE(r.prompts().isEmpty());
}

TEST_F(AccLinkTest, MastersAndDocumentsReplaceTheirRowLinesAccumulate)
{
    ScriptedResponder r;
    // A debtor takes twelve values, and the trailing ones have to be passed even when they are
    // empty.
    const QStringList debtor = {"C001", "First", "", "", "", "", "", "", "", "", "", ""};
    ASSERT_TRUE(PostDebtor(debtor));
    QStringList second = debtor;
    second[1] = QStringLiteral("Second");
    // The account number is unchanged, so this posting replaces the first row and "Second" is the
    // only name left.
    ASSERT_TRUE(PostDebtor(second));
    EXPECT_EQ(staged(QStringLiteral("TM_Debtor"), QStringLiteral("AccNo")), QStringList{QStringLiteral("C001|Second||||||||||")});

    // Lines posted before a header are removed by it; the same line twice stays twice.
    ASSERT_TRUE(PostARInvoiceLine({"L1", "4000", "old line", "5"}));
    // A line of another document is present as well, to show that the header's delete is limited
    // to its own document number.
    ASSERT_TRUE(PostARInvoiceLine({"L2", "4000", "other document", "7"}));
    ASSERT_TRUE(PostARInvoice({"L1", "01-01-2024", "C001", "10"}));
    EXPECT_EQ(staged(QStringLiteral("TM_ARInvoiceDTL")), QStringList{QStringLiteral("L2|4000|other document|7.00")});
    // Nothing identifies a single line, so posting the same one again adds a second row. A caller
    // that repeats a document must send the header first, or the lines are doubled.
    ASSERT_TRUE(PostARInvoiceLine({"L1", "4000", "line", "10"}));
    ASSERT_TRUE(PostARInvoiceLine({"L1", "4000", "line", "10"}));
    // Sorting by document and description fixes the order of the rows for the comparison.
    EXPECT_EQ(staged(QStringLiteral("TM_ARInvoiceDTL"), QStringLiteral("DocNo, Description")),
              (QStringList{QStringLiteral("L1|4000|line|10.00"), QStringLiteral("L1|4000|line|10.00"),
                           QStringLiteral("L2|4000|other document|7.00")}));
    // Posting the header again updates its date and amount and removes both lines of L1. They are
    // not restored, so the caller has to post them again.
    ASSERT_TRUE(PostARInvoice({"L1", "02-01-2024", "C001", "20"}));
    EXPECT_EQ(staged(QStringLiteral("TM_ARInvoice")), QStringList{QStringLiteral("L1|2024-01-02|C001|20.00")});
    EXPECT_EQ(staged(QStringLiteral("TM_ARInvoiceDTL")), QStringList{QStringLiteral("L2|4000|other document|7.00")});
    EXPECT_TRUE(r.prompts().isEmpty());
}

TEST_F(AccLinkTest, FailingPostingRollsBackAndShowsItsBox)
{
    // These rows share their document numbers with the failing postings below. A delete that was
    // not rolled back would therefore be visible as a missing row.
    ASSERT_TRUE(PostAPInvoice({"T1", "01-01-2024", "S1", "10"}));
    ASSERT_TRUE(PostAPInvoiceLine({"T1", "6000", "line", "10"}));
    ASSERT_TRUE(PostARCreditNote({"D1", "01-01-2024", "C1", "cn", "5000", "", "3"}));
    const QStringList invoiceBefore = staged(QStringLiteral("TM_APInvoice"));
    const QStringList linesBefore = staged(QStringLiteral("TM_APInvoiceDTL"));
    const QStringList cnBefore = staged(QStringLiteral("TM_ARCN"));

    // The cases fail for different reasons: text in an amount, a day that February does not have,
    // three values where a credit note takes seven, and an amount with two decimal points. The
    // title names the kind of posting, while the first line of the message is common to all.
    const struct {
        const char* label;
        PostFn post;
        QStringList values;
        QString title;
    } cases[] = {
        {"amount not a number after the deletes", PostAPInvoice, {"T1", "01-02-2024", "S1", "ten"}, "Creditor Invoice"},
        {"date not a date", PostAPInvoice, {"T1", "31-02-2024", "S1", "10"}, "Creditor Invoice"},
        {"too few values", PostARCreditNote, {"D1", "01-01-2024", "C1"}, "Debtor Credit Note"},
        {"line: amount not a number", PostAPInvoiceLine, {"T1", "6000", "x", "1.2.3"}, "Creditor Invoice Detail"},
    };
    for (const auto& c : cases) {
        // A new responder for each case starts the prompt count at zero, so one box per failure
        // can be checked.
        ScriptedResponder r;
        EXPECT_FALSE(c.post(c.values)) << c.label;
        ASSERT_EQ(r.prompts().size(), 1) << c.label;
        EXPECT_TRUE(r.lastText().startsWith(QStringLiteral("an error occur on linkage to accounting system\n"))) << c.label;
        EXPECT_EQ(r.lastTitle(), c.title) << c.label;
        EXPECT_EQ(r.prompts().first().style & 0x70, int(MsgCritical));
        // A transaction left open would take in the next posting on this connection, so it must
        // have ended before the function returns.
        EXPECT_FALSE(InTransaction(ConnName::Accounting)) << c.label;
        // All three tables are compared after every case, because an invoice header touches its
        // lines too and a failure must not affect other documents.
        EXPECT_EQ(staged(QStringLiteral("TM_APInvoice")), invoiceBefore) << c.label;
        EXPECT_EQ(staged(QStringLiteral("TM_APInvoiceDTL")), linesBefore) << c.label;
        EXPECT_EQ(staged(QStringLiteral("TM_ARCN")), cnBefore) << c.label;
    }
}

TEST_F(AccLinkTest, StatementRefusedByTheStoreRestoresTheDeletedHeader)
{
    ASSERT_TRUE(PostARInvoice({"L1", "01-01-2024", "C1", "10"}));
    // The header's delete has run when the lines' delete is refused.
    Exec(QStringLiteral("DROP TABLE TM_ARInvoiceDTL"), {}, ConnName::Accounting);
    // Created after the setup posting, so it records only the box of the failing call.
    ScriptedResponder r;
    EXPECT_FALSE(PostARInvoice({"L1", "02-01-2024", "C1", "20"}));
    ASSERT_EQ(r.prompts().size(), 1);
    EXPECT_EQ(r.lastTitle(), QStringLiteral("Debtor Invoice"));
    // PostgreSQL refuses further statements in a transaction after an error until it is rolled
    // back. The payment below can succeed only if that has happened.
    EXPECT_FALSE(InTransaction(ConnName::Accounting));
    // The old date and the amount of 10.00 are back, so the header's delete was undone together
    // with the failed statement.
    EXPECT_EQ(staged(QStringLiteral("TM_ARInvoice")), QStringList{QStringLiteral("L1|2024-01-01|C1|10.00")});
    // The connection is usable for the next posting.
    EXPECT_TRUE(PostARPayment({"P1", "01-01-2024", "C1", "x", "", "", "1"}));
}

TEST_F(AccLinkTest, ValuesAreBoundAndChangeNoStatement)
{
    ScriptedResponder r;
    // This text is used as an account number. If it were inserted into the statement as written,
    // its condition would be true for every row.
    const QString hostile = QStringLiteral("' OR 1=1 --");
    ASSERT_TRUE(PostDebtor({"C001", "Kept", "", "", "", "", "", "", "", "", "", ""}));
    // Quotes, a semicolon, comment dashes and a backslash appear in different values, and each has
    // to arrive in the table as plain text.
    ASSERT_TRUE(PostDebtor({hostile, "x'); DELETE FROM TM_Debtor; --", "", "", "", "", "", "", "", "", "", "a\\'b"}));
    // The second posting under the same key first deletes the old row. It must match that key
    // literally: "Again" replaces one row and C001 stays.
    ASSERT_TRUE(PostDebtor({hostile, "Again", "", "", "", "", "", "", "", "", "", ""}));
    QStringList debtors = staged(QStringLiteral("TM_Debtor"), QStringLiteral("AccNo"));
    debtors.sort();   // the server's collation may order punctuation otherwise
    EXPECT_EQ(debtors, (QStringList{hostile + QStringLiteral("|Again||||||||||"), QStringLiteral("C001|Kept||||||||||")}));

    ASSERT_TRUE(PostARInvoice({"L1", "01-01-2024", "C001", "10"}));
    ASSERT_TRUE(PostARInvoiceLine({"L1", "4000", "line", "10"}));
    // The header's delete also covers the lines of its document. Read as a condition, this number
    // would match all lines, so the line of L1 must still be there afterwards.
    ASSERT_TRUE(PostARInvoice({"X' OR '1'='1", "01-01-2024", hostile, "5"}));
    EXPECT_EQ(staged(QStringLiteral("TM_ARInvoiceDTL")), QStringList{QStringLiteral("L1|4000|line|10.00")});
    QStringList invoices = staged(QStringLiteral("TM_ARInvoice"));
    invoices.sort();
    EXPECT_EQ(invoices,
              (QStringList{QStringLiteral("L1|2024-01-01|C001|10.00"), QStringLiteral("X' OR '1'='1|2024-01-01|") + hostile + QStringLiteral("|5.00")}));
    EXPECT_TRUE(r.prompts().isEmpty());
}

TEST_F(AccLinkTest, AmountsFollowTheTypedAmountRule)
{
    // Full-width digits and separators count as ordinary ones, but the Arabic digit is refused.
    // Blanks mean zero, and half a cent is rounded away from zero, so -0.005 becomes -0.01.
    const struct {
        const char* amount;
        const char* stored;   // nullptr: refused with the error box
    } cases[] = {
        {"１，２３４．５０", "1234.50"},   // full-width typing
        {"  ", "0.00"},
        {"-0.005", "-0.01"},
        {"1e-312", nullptr},            // exponents are no typed amount
        {"1e999", nullptr},
        {"٣", nullptr},
        {"100,000,000,000", nullptr},   // beyond the amount range
    };
    for (const auto& c : cases) {
        ScriptedResponder r;
        // The table contains characters outside Latin-1, so the amount must be decoded as UTF-8; a
        // Latin-1 conversion would change the typed text.
        const bool ok = PostARPayment({"P1", "01-01-2024", "C1", "x", "", "", QString::fromUtf8(c.amount)});
        EXPECT_EQ(ok, c.stored != nullptr) << c.amount;
        if (c.stored) {
            // All accepted cases post document P1, and each replaces the one before, so a single
            // row is expected every time.
            EXPECT_EQ(staged(QStringLiteral("TM_ARPayment")), QStringList{QStringLiteral("P1|2024-01-01|C1|x|||") + QString::fromLatin1(c.stored)})
                << c.amount;
            EXPECT_TRUE(r.prompts().isEmpty()) << c.amount;
        } else {
            ASSERT_EQ(r.prompts().size(), 1) << c.amount;
            // The message repeats the typed text unchanged, and an amount beyond the range gets
            // the same wording as text that is no number.
            EXPECT_EQ(r.lastText(), QStringLiteral("an error occur on linkage to accounting system\n\"") + QString::fromUtf8(c.amount)
                                        + QStringLiteral("\" is not a number"));
        }
    }
}

TEST_F(AccLinkTest, ClosedAccountingConnectionFailsEveryPostingOnce)
{
    Db::close(ConnName::Accounting);
    const PostFn posts[] = {PostDebtor, PostCreditor, PostARInvoice, PostARInvoiceLine, PostARPayment,
                            PostARCreditNote, PostAPInvoice, PostAPInvoiceLine, PostAPPayment, PostAPCreditNote};
    // Titles are matched to the functions by index, so both arrays must be kept in the same order.
    // The debtor invoice line shares the title of its header, while the creditor line has one of
    // its own.
    const char* titles[] = {"Create / Edit Debtor", "Creditor Profile", "Debtor Invoice", "Debtor Invoice", "Debtor Payment",
                            "Debtor Credit Note", "Creditor Invoice", "Creditor Invoice Detail", "Creditor Payment",
                            "Creditor Credit Note"};
    ScriptedResponder r;
    for (int i = 0; i < 10; ++i) {
        // Twelve values are as many as the longest posting takes, so none of the functions can
        // fail for lack of values.
        EXPECT_FALSE(posts[i](QStringList(12, QStringLiteral("1"))));
        // The responder is shared by all ten calls. The count must therefore rise by exactly one
        // per posting, which excludes a second box from the same failure.
        ASSERT_EQ(r.prompts().size(), i + 1);
        EXPECT_EQ(r.lastTitle(), QString::fromLatin1(titles[i]));
        EXPECT_TRUE(r.lastText().startsWith(QStringLiteral("an error occur on linkage to accounting system\n")));
    }
}
}
