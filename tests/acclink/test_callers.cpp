/*
 * Runs the PostSaved functions against the databases of AccLinkTest and compares the staged rows,
 * the results and the message boxes. CallerTest first maps each link ID to an account named after
 * it, so a wrong account shows in the row's text. A ScriptedResponder is created before the
 * postings whose prompts are examined. A posting that should pass quietly leaves its list empty; a
 * refused one shows the posting's own box and then the screen's warning.
 */
#include "acclink/callers.h"
#include "fixture.h"
#include "support/responder.h"

namespace {
const QString kCaption = QStringLiteral("Screen Caption");

class CallerTest : public AccLinkTest {
protected:
    void SetUp() override
    {
        AccLinkTest::SetUp();
        // Tested again at this level, because the return in the base SetUp ends only that function
        // and the mapping needs an open database.
        if (IsSkipped() || HasFatalFailure()) return;
        const char* ids[] = {"HP", "TL", "MRTA", "Stamp", "Fire", "Legal", "Process", "Misc", "ARINV", "ARCN", "APINV", "APCN"};
        // The index starts at 0 and SeqNo at 1: HP is stored as 1 with account A-HP, APCN as 12
        // with A-APCN.
        for (int i = 0; i < 12; ++i) mapAccount(i + 1, QString::fromLatin1(ids[i]), QStringLiteral("A-") + QString::fromLatin1(ids[i]));
        mapAccount(21, QStringLiteral("PD"), QStringLiteral("A-PD"));
    }
    // Builds a value of an exact length, with a different character for each field, so that
    // swapped fields are noticed as well as wrong cuts.
    static QString rep(char c, int n) { return QString(n, QLatin1Char(c)); }
};

TEST_F(CallerTest, CustomerAndSupplierValuesAreCutToThePackagesLengths)
{
    ScriptedResponder r;
    // The lengths lie above or exactly at the limits: 100 is cut to 80, 30 to 25, both 60s to 40
    // and 50, and 51 to 50, while the value of 50 must arrive whole.
    ASSERT_TRUE(PostSavedCustomer({"C1", rep('N', 100), rep('9', 30), rep('A', 60), rep('1', 60), rep('2', 50), rep('3', 51)}, kCaption));
    EXPECT_EQ(staged(QStringLiteral("TM_Debtor"), QStringLiteral("AccNo")),
              QStringList{QStringLiteral("C1|") + rep('N', 80) + QStringLiteral("||") + rep('9', 25) + QLatin1Char('|') + rep('A', 40)
                          + QStringLiteral("||||") + rep('1', 50) + QLatin1Char('|') + rep('2', 50) + QLatin1Char('|') + rep('3', 50)
                          + QLatin1Char('|')});
    // The supplier limits differ from the customer's: 81 is cut to 80, 41 and 45 to 40, and 25 to
    // 20, while the value of 20 stays whole.
    ASSERT_TRUE(PostSavedSupplier({"S1", rep('S', 81), rep('a', 41), "b", "c", rep('d', 45), rep('7', 25), rep('8', 20)}, kCaption));
    EXPECT_EQ(staged(QStringLiteral("TM_Creditor"), QStringLiteral("AccNo")),
              QStringList{QStringLiteral("S1|") + rep('S', 80) + QStringLiteral("|||") + rep('a', 40) + QStringLiteral("|b|c|")
                          + rep('d', 40) + QLatin1Char('|') + rep('7', 20) + QStringLiteral("||") + rep('8', 20) + QLatin1Char('|')});
    EXPECT_TRUE(r.prompts().isEmpty());
}

TEST_F(CallerTest, LoanPostsInvoiceSevenLinesAndChargePayment)
{
    ScriptedResponder r;
    // The charges add up to 100 + 1000.50 + 0 + 20 + 30.25 + 0 = 1150.75: the thousands comma is
    // accepted and the empty amount counts as zero.
    LoanLink l{"L1", "15-03-2024", "C1", "ALI BIN ABU", "MBB", true, "100", "1,000.50", "", "20", "30.25", "0"};
    ASSERT_TRUE(PostSavedLoan(l, kCaption));
    EXPECT_EQ(staged(QStringLiteral("TM_ARInvoice")), QStringList{QStringLiteral("L1|2024-03-15|C1|1150.75")});
    // The loan's own line carries 0.00, as the invoice covers the charges only. Rows come sorted
    // by account, and A-MRTA before A-Misc relies on the database comparing upper case before
    // lower case.
    EXPECT_EQ(staged(QStringLiteral("TM_ARInvoiceDTL"), QStringLiteral("SalesAccountNo")),
              (QStringList{QStringLiteral("L1|A-Fire|Fire Insurance for ALI BIN ABU|0.00"),
                           QStringLiteral("L1|A-HP|Loan for ALI BIN ABU|0.00"),
                           QStringLiteral("L1|A-Legal|Legal Fee for ALI BIN ABU|20.00"),
                           QStringLiteral("L1|A-MRTA|MRTA for ALI BIN ABU|100.00"),
                           QStringLiteral("L1|A-Misc|Misc Charges for ALI BIN ABU|0.00"),
                           QStringLiteral("L1|A-Process|Processing Fee for ALI BIN ABU|30.25"),
                           QStringLiteral("L1|A-Stamp|Stamp Fee for ALI BIN ABU|1000.50")}));
    // The payment carries the same total as the invoice.
    EXPECT_EQ(staged(QStringLiteral("TM_ARPayment")), QStringList{QStringLiteral("L1|2024-03-15|C1|Loan Charges for ALI BIN ABU|MBB||1150.75")});

    // Order of the lines, the Flexi Loan account and the 50-character descriptions.
    l.personalLoan = false;
    l.custName = rep('X', 60);
    // Calls LoanInvoiceLines directly, since rows read back from the table are sorted and would
    // not show the order in which the lines are built.
    const QList<QStringList> lines = LoanInvoiceLines(l);
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines.at(0).at(1), QStringLiteral("A-TL"));
    // "Loan for " takes 9 characters, which leaves 41 of the 60 in the name. The other prefixes
    // are at least as long, so every line is cut to exactly 50.
    EXPECT_EQ(lines.at(0).at(2), QStringLiteral("Loan for ") + rep('X', 41));
    EXPECT_EQ(lines.at(6).at(1), QStringLiteral("A-Misc"));
    for (const QStringList& line : lines) EXPECT_EQ(line.at(2).size(), 50);
    EXPECT_TRUE(r.prompts().isEmpty());
}

TEST_F(CallerTest, LoanWithoutChargesPostsZeros)
{
    ScriptedResponder r;
    ASSERT_TRUE(PostSavedLoan({"L2", "15-03-2024", "C1", "ALI", "", true, "0", "0", "0", "0", "0", "0"}, kCaption));
    EXPECT_EQ(staged(QStringLiteral("TM_ARInvoice")), QStringList{QStringLiteral("L2|2024-03-15|C1|0.00")});
    // All seven rows share one DocNo, the sort column here, so their order is not fixed and the
    // test looks only at how each row ends.
    const QStringList lines = staged(QStringLiteral("TM_ARInvoiceDTL"));
    ASSERT_EQ(lines.size(), 7);
    for (const QString& line : lines) EXPECT_TRUE(line.endsWith(QStringLiteral("|0.00"))) << line.toStdString();
    EXPECT_EQ(staged(QStringLiteral("TM_ARPayment")), QStringList{QStringLiteral("L2|2024-03-15|C1|Loan Charges for ALI|||0.00")});
}

TEST_F(CallerTest, PaymentAndItsDiscountNote)
{
    ScriptedResponder r;
    // The payment row totals 1000.00 + 50.10 + 0.40 + 9.50 = 1060.00; the discount, 0.00 here,
    // goes to a note of its own.
    PaymentLink p{"P1", "01-04-2024", "C1", "ALI", "CASH", "CHQ9", "1,000.00", "50.10", "0.40", "9.50", "0.00", true};
    ASSERT_TRUE(PostSavedPayment(p, kCaption));
    EXPECT_EQ(staged(QStringLiteral("TM_ARPayment")), QStringList{QStringLiteral("P1|2024-04-01|C1|Installment Payment From ALI|CASH|CHQ9|1060.00")});
    EXPECT_TRUE(staged(QStringLiteral("TM_ARCN")).isEmpty()) << "a new payment without discount posts no credit note";

    p.newPayment = false;   // an edited payment posts its discount note, 0 included
    ASSERT_TRUE(PostSavedPayment(p, kCaption));
    EXPECT_EQ(staged(QStringLiteral("TM_ARCN")), QStringList{QStringLiteral("P1|2024-04-01|C1|Discount on Interest|A-PD||0.00")});

    p.newPayment = true;
    p.discAmt = QStringLiteral("12.34");
    ASSERT_TRUE(PostSavedPayment(p, kCaption));
    // One row and not two: posting P1 again replaces the 0.00 note of the edited payment.
    EXPECT_EQ(staged(QStringLiteral("TM_ARCN")), QStringList{QStringLiteral("P1|2024-04-01|C1|Discount on Interest|A-PD||12.34")});
    EXPECT_TRUE(r.prompts().isEmpty());
}

TEST_F(CallerTest, ChargeDocumentsDrawdownsAndSupplierDocumentsTurnTheirSigns)
{
    ScriptedResponder r;
    // A credit note comes in as -25.00 and is staged as 25.00; the invoice below comes in positive
    // and keeps its sign.
    ASSERT_TRUE(PostSavedChargeDocument({"CN1", "05-04-2024", "C1", "ALI", "Waiver", "-25.00", "Credit Note"}, kCaption));
    EXPECT_EQ(staged(QStringLiteral("TM_ARCN")), QStringList{QStringLiteral("CN1|2024-04-05|C1|Credit Note - Waiver|A-ARCN||25.00")});
    ASSERT_TRUE(PostSavedChargeDocument({"IV1", "05-04-2024", "C1", "ALI", "Late charge", "15.00", "Invoice"}, kCaption));
    EXPECT_EQ(staged(QStringLiteral("TM_ARInvoice")), QStringList{QStringLiteral("IV1|2024-04-05|C1|15.00")});
    EXPECT_EQ(staged(QStringLiteral("TM_ARInvoiceDTL")), QStringList{QStringLiteral("IV1|A-ARINV|Invoice for Late charge|15.00")});

    // The final false selects A-TL, as it does for a loan.
    ASSERT_TRUE(PostSavedDrawdown({"DD1", "06-04-2024", "C1", "ALI", "5,000.00", false}, kCaption));
    // The line of IV1 is still there from the posting above, and DD1 sorts before it.
    EXPECT_EQ(staged(QStringLiteral("TM_ARInvoiceDTL"), QStringLiteral("DocNo")),
              (QStringList{QStringLiteral("DD1|A-TL|Invoice for loan drawdown|5000.00"),
                           QStringLiteral("IV1|A-ARINV|Invoice for Late charge|15.00")}));

    // The supplier side follows the same pattern: the invoice of 300 stays as it is, while the
    // payment of -300 and the credit note of -20 are staged as positive amounts.
    ASSERT_TRUE(PostSavedSupplierTransaction({"T1", "07-04-2024", "S1", "SUPP", "Rent", "300", "Invoice"}, kCaption));
    ASSERT_TRUE(PostSavedSupplierTransaction({"T2", "07-04-2024", "S1", "SUPP", "Rent", "-300", "Payment"}, kCaption));
    ASSERT_TRUE(PostSavedSupplierTransaction({"T3", "07-04-2024", "S1", "SUPP", "Refund", "-20", "Credit Note"}, kCaption));
    EXPECT_EQ(staged(QStringLiteral("TM_APInvoice")), QStringList{QStringLiteral("T1|2024-04-07|S1|300.00")});
    EXPECT_EQ(staged(QStringLiteral("TM_APInvoiceDTL")), QStringList{QStringLiteral("T1|A-APINV|Invoice - Rent|300.00")});
    // CASH is not among the values passed in; the posting supplies it.
    EXPECT_EQ(staged(QStringLiteral("TM_APPayment")), QStringList{QStringLiteral("T2|2024-04-07|S1|Payment - Rent|CASH||300.00")});
    EXPECT_EQ(staged(QStringLiteral("TM_APCN")), QStringList{QStringLiteral("T3|2024-04-07|S1|Credit Note - Refund|A-APCN||20.00")});
    EXPECT_TRUE(r.prompts().isEmpty());
}

TEST_F(CallerTest, UnmappedAccountReachesTheRowAsEmpty)
{
    // Undoes the mapping made in SetUp, so that the discount note finds no account.
    Exec(QStringLiteral("DELETE FROM LinkAccMast WHERE LinkID = 'PD'"));
    ScriptedResponder r;
    ASSERT_TRUE(PostSavedPayment({"P1", "01-04-2024", "C1", "ALI", "", "", "10", "", "", "", "1", true}, kCaption));
    // The account field between the bars is empty where A-PD stood before, and the posting still
    // succeeds.
    EXPECT_EQ(staged(QStringLiteral("TM_ARCN")), QStringList{QStringLiteral("P1|2024-04-01|C1|Discount on Interest|||1.00")});
}

TEST_F(CallerTest, RefusedPostingShowsTheBoxThenTheScreensWarning)
{
    // Without the lines table every invoice header fails at its second delete.
    Exec(QStringLiteral("DROP TABLE TM_ARInvoiceDTL"), {}, ConnName::Accounting);
    // Each call is wrapped in a function so that it runs inside the loop, under a responder of its
    // own. The prompt count therefore starts at zero for each case.
    const struct {
        const char* label;
        std::function<bool()> post;
        QString warning;
    } cases[] = {
        {"loan", [] { return PostSavedLoan({"L1", "01-01-2024", "C1", "ALI", "", true, "1", "", "", "", "", ""}, kCaption); },
         QStringLiteral("Alert !!\nLoan ID L1 from ALI not linked")},
        {"charge invoice", [] { return PostSavedChargeDocument({"IV1", "01-01-2024", "C1", "ALI", "x", "5", "Invoice"}, kCaption); },
         QStringLiteral("Alert !!\nInvoice IV1 to ALI not linked")},
        {"drawdown", [] { return PostSavedDrawdown({"DD1", "01-01-2024", "C1", "ALI", "5", true}, kCaption); },
         QStringLiteral("Alert !!\nInvoice DD1 to ALI not linked")},
    };
    for (const auto& c : cases) {
        ScriptedResponder r;
        EXPECT_FALSE(c.post()) << c.label;
        ASSERT_EQ(r.prompts().size(), 2) << c.label;
        EXPECT_EQ(r.prompts().at(0).title, QStringLiteral("Debtor Invoice")) << c.label;
        EXPECT_EQ(r.lastText(), c.warning) << c.label;
        EXPECT_EQ(r.lastTitle(), kCaption);
        // The mask drops the other style bits, so the comparison concerns only those that tell
        // MsgExclamation apart.
        EXPECT_EQ(r.prompts().last().style & 0x70, int(MsgExclamation));
    }
    EXPECT_TRUE(staged(QStringLiteral("TM_ARInvoice")).isEmpty());
    EXPECT_TRUE(staged(QStringLiteral("TM_ARPayment")).isEmpty()) << "no payment after a refused loan invoice";

    // With the connection closed, the three postings below fail for customer, payment and supplier
    // alike. Each shows two prompts, which makes the 6 counted at the end.
    Db::close(ConnName::Accounting);
    ScriptedResponder r;
    EXPECT_FALSE(PostSavedCustomer({"C1", "ALI", "", "", "", "", ""}, kCaption));
    EXPECT_EQ(r.lastText(), QStringLiteral("Alert !!\nDebtor Code C1 ALI not linked"));
    EXPECT_FALSE(PostSavedPayment({"P1", "01-01-2024", "C1", "ALI", "", "", "1", "", "", "", "", true}, kCaption));
    EXPECT_EQ(r.lastText(), QStringLiteral("Alert !!\nPayment ID P1 from ALI not linked"));
    EXPECT_FALSE(PostSavedSupplierTransaction({"T2", "01-01-2024", "S1", "SUPP", "x", "-1", "Payment"}, kCaption));
    EXPECT_EQ(r.lastText(), QStringLiteral("Alert !!\nPayment T2 to SUPP not linked"));
    EXPECT_EQ(r.prompts().size(), 6);
}

TEST_F(CallerTest, UnreadableAmountIsRefusedNotCountedAsZero)
{
    // The sums and sign changes read their parts by the postings' rule: a part that is no
    // amount reaches the posting as it stands, which refuses it.
    EXPECT_EQ(LoanChargeTotal({"L1", "", "", "", "", true, "100", "", "12x", "", "", ""}), QStringLiteral("12x"));
    // Full-width digits are read as numbers, so this is 100 + 12 + 0.5.
    EXPECT_EQ(LoanChargeTotal({"L1", "", "", "", "", true, "100", "", "１２", "", "", "0.5"}), QStringLiteral("112.50"));
    // Index 6 holds the payment's amount, and abc takes the place of the sum with 10.
    EXPECT_EQ(PaymentValues({"P1", "", "", "", "", "", "10", "abc", "", "", "", true}).at(6), QStringLiteral("abc"));

    // The cases differ in what makes the amount unreadable: a trailing letter, an Arabic digit, an
    // exponent and plain text. The Arabic digit is refused although the full-width digits above
    // are read.
    const struct {
        const char* label;
        std::function<bool()> post;
        QString table;
        QString box;
        QString warning;
    } cases[] = {
        {"loan", [] { return PostSavedLoan({"L1", "01-01-2024", "C1", "ALI", "", true, "100", "1,0,0x", "", "", "", ""}, kCaption); },
         QStringLiteral("TM_ARInvoice"), QStringLiteral("Debtor Invoice"), QStringLiteral("Alert !!\nLoan ID L1 from ALI not linked")},
        {"payment", [] { return PostSavedPayment({"P1", "01-01-2024", "C1", "ALI", "", "", "10", "٣", "", "", "", true}, kCaption); },
         QStringLiteral("TM_ARPayment"), QStringLiteral("Debtor Payment"), QStringLiteral("Alert !!\nPayment ID P1 from ALI not linked")},
        {"charge credit note",
         [] { return PostSavedChargeDocument({"CN1", "01-01-2024", "C1", "ALI", "x", "-2e1", "Credit Note"}, kCaption); },
         QStringLiteral("TM_ARCN"), QStringLiteral("Debtor Credit Note"), QStringLiteral("Alert !!\nCredit Note CN1 to ALI not linked")},
        {"supplier payment",
         [] { return PostSavedSupplierTransaction({"T2", "01-01-2024", "S1", "SUPP", "x", "n/a", "Payment"}, kCaption); },
         QStringLiteral("TM_APPayment"), QStringLiteral("Creditor Payment"), QStringLiteral("Alert !!\nPayment T2 to SUPP not linked")},
    };
    for (const auto& c : cases) {
        ScriptedResponder r;
        EXPECT_FALSE(c.post()) << c.label;
        ASSERT_EQ(r.prompts().size(), 2) << c.label;
        EXPECT_EQ(r.prompts().at(0).title, c.box) << c.label;
        // The first box must name the amount as the cause, which tells this refusal from a
        // database failure.
        EXPECT_TRUE(r.prompts().at(0).text.endsWith(QStringLiteral(" is not a number"))) << c.label;
        EXPECT_EQ(r.lastText(), c.warning) << c.label;
        EXPECT_TRUE(staged(c.table).isEmpty()) << c.label;
    }
    // The table named in the loan case holds only the invoice header, so its lines are checked
    // separately.
    EXPECT_TRUE(staged(QStringLiteral("TM_ARInvoiceDTL")).isEmpty());
    EXPECT_TRUE(staged(QStringLiteral("TM_ARCN")).isEmpty());

    // A discount that is no amount is posted, so that its refusal is seen, after the payment.
    ScriptedResponder r;
    // The result follows the payment: it is true although the discount note is refused. Only the
    // note's own box appears, without a screen warning, hence one prompt and one payment row.
    EXPECT_TRUE(PostSavedPayment({"P2", "01-01-2024", "C1", "ALI", "", "", "10", "", "", "", "0..5", true}, kCaption));
    EXPECT_EQ(staged(QStringLiteral("TM_ARPayment")).size(), 1);
    ASSERT_EQ(r.prompts().size(), 1);
    EXPECT_EQ(r.lastTitle(), QStringLiteral("Debtor Credit Note"));
    EXPECT_TRUE(staged(QStringLiteral("TM_ARCN")).isEmpty());
}

TEST_F(CallerTest, LinkSwitchedOffPostsNothing)
{
    // Takes back the 1 set in SetUp. With the link off a posting returns true and shows nothing,
    // so its caller sees no failure.
    Sys.LinkAcc.clear();
    ScriptedResponder r;
    EXPECT_TRUE(PostSavedCustomer({"C1", "ALI", "", "", "", "", ""}, kCaption));
    EXPECT_TRUE(PostSavedLoan({"L1", "01-01-2024", "C1", "ALI", "", true, "1", "", "", "", "", ""}, kCaption));
    EXPECT_TRUE(staged(QStringLiteral("TM_Debtor"), QStringLiteral("AccNo")).isEmpty());
    EXPECT_TRUE(staged(QStringLiteral("TM_ARInvoice")).isEmpty());
    EXPECT_TRUE(r.prompts().isEmpty());
}
}
