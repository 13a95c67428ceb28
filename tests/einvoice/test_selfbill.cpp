/*
 * Takes self-billed invoices through saving, submitting, status enquiry and cancelling, and checks
 * both the rows that are stored and the requests the test server receives. The fixture writes the
 * company, its profile and the service addresses first, then loads them into the endpoints that
 * the submit, status and cancel calls share. A test that submits an invoice saves it beforehand,
 * because saving draws the SID under which the service and the database know it. From then on the
 * SelfBillMast row carries the progress in uuid, SelfBillStatus and SendState.
 */
#include "fixture.h"
#include "einvoice/seller.h"
#include "einvoice/selfbill.h"
#include "einvoice/webclient.h"
#include <QJsonArray>

class SelfBillTest : public EInvTest {
protected:
    // The order matters: the settings must be written before LoadSelfBillSettings reads them, and
    // the company and its profile must exist before GetSupplierBlockAndToken looks for them.
    void SetUp() override
    {
        EInvTest::SetUp();
        // A fatal failure or skip in the base only leaves the base's own SetUp, so it has to be
        // tested here before the database is used.
        if (HasFatalFailure() || IsSkipped()) return;
        CurrentUserID = QStringLiteral("ANN");
        addCompany(QStringLiteral("HQ"), QStringLiteral("inter-id"), QStringLiteral("inter-secret"));
        // The word supplier occurs inside the name and the email. The block built from this row is
        // sent as the customer, so a replacement of that word throughout the text would show up as
        // a changed email in the submit test.
        Exec(QStringLiteral("INSERT INTO ECustMast (CustID, TIN, CustTypeID, CustType, MISCCode, CustName, Phone, Email, "
                            "Postcode, City, State, Country, Address) VALUES ('HQ', 'C999', '1234-K', 'BRN', '64920', "
                            "'HQ supplier@x Credit', '+6041234', 'supplier@hq.my', '10000', 'George Town', '07', 'MYS', 'Lebuh 1')"));
        WriteSetting(QStringLiteral("GetEInvAPISelfBill"), server().url(QStringLiteral("/inter/selfbill")));
        WriteSetting(QStringLiteral("GetEInvAPIStatus"), server().url(QStringLiteral("/inter/status")));
        WriteSetting(QStringLiteral("GetEInvAPICancel"), server().url(QStringLiteral("/inter/cancel/")));
        LoadSelfBillSettings(ep_);
        // The token comes back through the second argument, so this one call fills both fields.
        ep_.supplierBlock = GetSupplierBlockAndToken(QStringLiteral("HQ"), ep_.token);
        ASSERT_FALSE(ep_.supplierBlock.isEmpty());
    }
    // Gives an invoice that is not yet saved, so its SID and uuid are empty. Each call returns a
    // fresh copy that a test may alter.
    static SelfBill bill(const QString& comp = QStringLiteral("HQ"))
    {
        SelfBill b;
        b.CompCode = comp;
        b.TrxDate = QDate(2025, 3, 5);
        b.InvoiceNo = QStringLiteral("INV-9");
        b.SuppTin = QStringLiteral("IG777");
        b.SuppIDNo = QStringLiteral("800101145555");
        b.SuppIDType = QStringLiteral("NRIC");
        b.SuppMiscCode = QStringLiteral("00000");
        b.SuppName = QStringLiteral("ABU");
        b.SuppTel = QStringLiteral("+60123");
        // The line break has to become a single space in the request, where the address is
        // expected as "No 1 Jalan 2".
        b.SuppAdd = QStringLiteral("No 1\r\nJalan 2");
        b.SuppPostCode = QStringLiteral("10000");
        b.SuppCity = QStringLiteral("GT");
        b.SuppState = QStringLiteral("07");
        b.SuppCountry = QStringLiteral("MYS");
        b.SelfBillTaxCat = QStringLiteral("06");
        // Four units for 1000.00 at 6 percent give a tax of 60.00; the second line is a deduction
        // of 50.50 without tax.
        b.lines = {{QStringLiteral("Rice"), QStringLiteral("022"), QStringLiteral("06"), 4, Money::fromWhole(6),
                    SelfBillLineTax(Money::fromWhole(1000), Money::fromWhole(6)), Money::fromWhole(1000)},
                   {QStringLiteral("Oil"), QStringLiteral("022"), QStringLiteral("02"), 1, Money(), Money(), Money::fromCents(-5050)}};
        // The head totals follow from the lines: 1000.00 - 50.50 = 949.50 before tax, and 60.00
        // tax.
        for (const auto& l : b.lines) {
            b.SelfBillAmt += l.amt;
            b.SelfBillTaxAmt += l.taxAmt;
        }
        return b;
    }
    SelfBillEndpoints ep_;
};

TEST_F(SelfBillTest, SaveDrawsItsIdInsideItsTransaction)
{
    QString err;
    // Numbers run separately for each company, so the first KL invoice is 0001 although HQ has
    // already drawn two.
    SelfBill a = bill(), b = bill(), c = bill(QStringLiteral("KL"));
    ASSERT_TRUE(SaveSelfBill(a, &err)) << err.toStdString();
    ASSERT_TRUE(SaveSelfBill(b, &err));
    ASSERT_TRUE(SaveSelfBill(c, &err));
    EXPECT_EQ(a.SID, QStringLiteral("HQ#SB0001"));
    EXPECT_EQ(b.SID, QStringLiteral("HQ#SB0002"));
    EXPECT_EQ(c.SID, QStringLiteral("KL#SB0001"));
    bool found = false;
    const SelfBill back = LoadSelfBill(a.SID, &found);
    ASSERT_TRUE(found);
    EXPECT_EQ(back.UserID, QStringLiteral("ANN"));
    ASSERT_EQ(back.lines.size(), 2);
    EXPECT_EQ(back.lines[0].taxAmt, Money::fromWhole(60));
    EXPECT_EQ(back.SelfBillAmt, Money::fromCents(94950));

    // A save that fails leaves nothing and gives its number back.
    Exec(QStringLiteral("DROP TABLE SelfBillTrans"));
    // With the line table gone the save cannot complete. The next HQ number would be 0003, so no
    // head row may be left under it.
    SelfBill d = bill();
    EXPECT_FALSE(SaveSelfBill(d, &err));
    EXPECT_TRUE(d.SID.isEmpty());
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT COUNT(*) FROM SelfBillMast WHERE SID = 'HQ#SB0003'")), QStringLiteral("0"));
    // A value longer than its column is refused before anything is written.
    SelfBill e = bill();
    // Eleven characters are too long for the column. The line table is still missing, so a false
    // result alone would prove little; the column name in the message shows that the length check
    // refused it.
    e.SuppMiscCode = QStringLiteral("12345678901");
    EXPECT_FALSE(SaveSelfBill(e, &err));
    EXPECT_TRUE(err.contains(QStringLiteral("SuppMiscCode"))) << err.toStdString();
}

TEST_F(SelfBillTest, ADateOutsideTheTypedRangeIsRefusedBeforeAnythingIsWritten)
{
    SelfBill stored = bill();
    QString err;
    ASSERT_TRUE(SaveSelfBill(stored, &err)) << err.toStdString();
    struct Case { const char* name; bool resave; QDate date; const char* refusal; };
    // The accepted resave has to stay last. It stores the invoice with one line, and the refused
    // cases before it still expect the stored copy to have two.
    const Case cases[] = {
        {"first day", false, QDate(1901, 1, 1), ""},
        {"last day", false, QDate(2100, 12, 31), ""},
        {"day before", false, QDate(1900, 12, 31), "Invalid Date"},
        {"day after", false, QDate(2101, 1, 1), "Invalid Date"},
        {"not a date", false, QDate(2025, 2, 29), "Date required"},
        {"resaved, day after", true, QDate(2101, 1, 1), "Invalid Date"},
        {"resaved, none", true, QDate(), "Date required"},
        {"resaved, last day", true, QDate(2100, 12, 31), ""},
    };
    const auto count = [](const char* table) { return QueryValue(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(table)).toInt(); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int heads = count("SelfBillMast"), lines = count("SelfBillTrans");
        const QDate before = LoadSelfBill(stored.SID, nullptr).TrxDate;
        SelfBill b = c.resave ? stored : bill();
        b.TrxDate = c.date;
        // One line fewer than the stored invoice, so a refused resave that had already replaced
        // the lines would be noticed.
        b.lines.removeLast();
        err.clear();
        // An empty refusal text means that the save must succeed: its first character is the
        // terminating zero.
        EXPECT_EQ(SaveSelfBill(b, &err), !*c.refusal);
        EXPECT_EQ(err, QString::fromLatin1(c.refusal));
        if (*c.refusal) {
            // A refused new invoice must not come back with a SID, while a refused resave keeps
            // the one it had.
            EXPECT_EQ(b.SID, c.resave ? stored.SID : QString());
            EXPECT_EQ(count("SelfBillMast"), heads);
            EXPECT_EQ(count("SelfBillTrans"), lines);
            const SelfBill back = LoadSelfBill(stored.SID, nullptr);
            EXPECT_EQ(back.TrxDate, before);
            EXPECT_EQ(back.lines.size(), 2);
        } else {
            EXPECT_EQ(LoadSelfBill(b.SID, nullptr).TrxDate, c.date);
        }
    }
    // The refused new invoices drew no number.
    SelfBill next = bill();
    ASSERT_TRUE(SaveSelfBill(next, &err));
    // The stored invoice took 0001 and the two accepted new ones 0002 and 0003; resaving draws
    // nothing, so 0004 is next.
    EXPECT_EQ(next.SID, QStringLiteral("HQ#SB0004"));
}

TEST_F(SelfBillTest, SubmitCancelAndStatus)
{
    SelfBill b = bill();
    QString err;
    ASSERT_TRUE(SaveSelfBill(b, &err));
    const SelfBillOutcome s = SubmitSelfBill(b, ep_);
    ASSERT_TRUE(s.ok) << s.error.toStdString();
    EXPECT_TRUE(s.recorded);
    const QJsonArray reqs = server().requestsTo(QStringLiteral("/inter/selfbill"));
    ASSERT_EQ(reqs.size(), 1);
    const QString text = reqs[0].toObject().value(QStringLiteral("body")).toString();
    const EInvJson d = EInvJson::parse(text.toStdString())["documents"][0];
    std::vector<std::string> k;
    for (auto it = d.begin(); it != d.end(); ++it) k.push_back(it.key());
    // The order of the members is compared too, so EInvJson has to keep them as they were sent; a
    // container sorted by key would put customer first.
    EXPECT_EQ(k, (std::vector<std::string>{"document_number", "document_currency", "supplier", "customer", "tax",
                                          "total_tax_exclusive", "total_tax_inclusive", "total_payable", "items"}));
    EXPECT_EQ(d["supplier"]["address"]["addresses"][0], "No 1 Jalan 2");
    EXPECT_FALSE(d["supplier"].contains("business_activity"));
    // In a self-billed invoice the company is the buyer, so its own profile appears as the
    // customer and the other party as the supplier.
    EXPECT_EQ(d["customer"]["tin"], "C999");
    EXPECT_EQ(d["customer"]["email"], "supplier@hq.my");
    // Comparing the dumped text shows that the amount is a JSON number without padding zeros, not
    // a string.
    EXPECT_EQ(d["total_tax_exclusive"].dump(), "949.5");
    // 949.50 before tax plus 60.00 tax.
    EXPECT_EQ(d["total_payable"].dump(), "1009.5");
    // The unit price is derived from the line amount: 1000 / 4 = 250.
    EXPECT_EQ(d["items"][0].dump(), "{\"id\":\"1\",\"quantity\":4,\"total_amount_excluding_tax\":1000,\"classification_code\":\"022\","
                                    "\"description\":\"Rice\",\"unit_price\":250,\"tax\":{\"tax_amount\":60,\"percent\":6,\"category\":\"06\"}}");
    EXPECT_EQ(d["items"][1]["total_amount_excluding_tax"].dump(), "-50.5");
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT uuid FROM SelfBillMast WHERE SID = ?"), {b.SID}), s.value);

    // Resubmission refused.
    b.uuid = s.value;
    // Empties the request log, so that an empty log afterwards proves that the refusal came before
    // any request.
    server().reset();
    EXPECT_FALSE(SubmitSelfBill(b, ep_).ok);
    EXPECT_TRUE(server().requests().isEmpty());

    // Status round trip; a reply about another document stores nothing.
    server().script(QStringLiteral("/inter/status"), {answer(200, QStringLiteral("{\"data\": [{\"uuid\": \"OTHER\", \"status\": \"Invalid\"}]}"))});
    // The one scripted reply is used up by this call; the next call gets the server's normal
    // answer, Valid.
    EXPECT_FALSE(GetSelfBillStatus(b, ep_).ok);
    const SelfBillOutcome st = GetSelfBillStatus(b, ep_);
    EXPECT_TRUE(st.ok && st.recorded);
    EXPECT_EQ(st.value, QStringLiteral("Valid"));
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT SelfBillStatus FROM SelfBillMast WHERE SID = ?"), {b.SID}), QStringLiteral("Valid"));

    // Cancellation is recorded; an empty uuid is refused without a request.
    const SelfBillOutcome c = CancelSelfBill(b, ep_);
    EXPECT_TRUE(c.ok && c.recorded);
    EXPECT_EQ(server().requestsTo(QStringLiteral("/inter/cancel/") + b.uuid).size(), 1);
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT SelfBillStatus FROM SelfBillMast WHERE SID = ?"), {b.SID}), QStringLiteral("Cancelled"));
    // Cancelling changes the status only; the uuid stays, so the row still points to the document
    // at the service.
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT uuid FROM SelfBillMast WHERE SID = ?"), {b.SID}), b.uuid);
    SelfBill none = bill();
    server().reset();
    EXPECT_FALSE(CancelSelfBill(none, ep_).ok);
    EXPECT_TRUE(server().requests().isEmpty());
}

// The rate is a Money value read as percent, so 6.50 means 6.5 percent. 1234.50 at 6 percent is
// 74.07, and a negative amount gives a negative tax. All three results are exact to the cent, so
// rounding is not covered here.
TEST(SelfBillRules, TaxFromTheRate)
{
    EXPECT_EQ(SelfBillLineTax(Money::fromCents(123450), Money::fromWhole(6)), Money::fromCents(7407));
    EXPECT_EQ(SelfBillLineTax(Money::fromWhole(100), Money::fromCents(650)), Money::fromCents(650));
    EXPECT_EQ(SelfBillLineTax(Money::fromWhole(-50), Money::fromWhole(10)), Money::fromWhole(-5));
}

TEST_F(SelfBillTest, AnInvoiceTakenWithoutAnAnswerIsLookedUpNotSentTwice)
{
    // The limit is longer than the 4 s before the server closes the connection, so the attempt
    // ends by the close and not by the client's own timeout.
    SetInstallSetting(QStringLiteral("EInvTimeout"), QStringLiteral("20"));
    SelfBill b = bill();
    QString err;
    ASSERT_TRUE(SaveSelfBill(b, &err)) << err.toStdString();
    // Taken, then the connection closes after 4 s without a reply.
    server().script(QStringLiteral("/inter/selfbill"),
                    {QJsonObject{{QStringLiteral("mode"), QStringLiteral("taken-close")}, {QStringLiteral("seconds"), 4}}});
    SelfBillOutcome s = SubmitSelfBill(b, ep_);
    // False here does not mean that the service lacks the invoice: it took it, and only the answer
    // was lost.
    EXPECT_FALSE(s.sent);
    EXPECT_TRUE(s.error.contains(b.SID + QStringLiteral(": sent, outcome unknown"))) << s.error.toStdString();
    // The mark is kept in the row, and it is what makes a later submit search for the invoice
    // first instead of posting it again.
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT SendState FROM SelfBillMast WHERE SID = ?"), {b.SID}), QStringLiteral("Unknown"));

    // The next try: a search the service cannot answer sends nothing ...
    server().script(QStringLiteral("/inter/status"), {answer(502, QStringLiteral("<html>Bad Gateway</html>"))});
    s = SubmitSelfBill(b, ep_);
    EXPECT_FALSE(s.ok);
    EXPECT_TRUE(s.error.startsWith(QStringLiteral("Sent, outcome unknown, not sent again"))) << s.error.toStdString();
    // ... and one that finds it records its uuid.
    s = SubmitSelfBill(b, ep_);
    const QJsonArray taken = server().accepted().value(b.SID).toArray();
    ASSERT_EQ(taken.size(), 1) << "the service received the invoice once";
    // This covers all three submits: only the first one posted, the other two asked the status
    // address.
    EXPECT_EQ(server().requestsTo(QStringLiteral("/inter/selfbill")).size(), 1);
    EXPECT_TRUE(s.ok && s.recorded) << s.error.toStdString();
    EXPECT_EQ(s.value, taken[0].toString());
    const Recordset m = OpenQuery(QStringLiteral("SELECT uuid, SendState FROM SelfBillMast WHERE SID = ?"), {b.SID});
    EXPECT_EQ(m.text(0, 0), taken[0].toString());
    // Once the uuid is recorded the outcome is known, so the mark has to go back to null.
    EXPECT_TRUE(m.isNull(0, QStringLiteral("SendState")));

    // A refusal clears the mark; a gateway's page keeps it.
    for (const auto& [reply, marked] : {std::pair{answer(400, QStringLiteral("{\"message\": \"Invalid\"}")), false},
                                        std::pair{answer(404, QStringLiteral("<html>Not Found</html>")), true}}) {
        SelfBill c = bill();
        ASSERT_TRUE(SaveSelfBill(c, &err)) << err.toStdString();
        server().script(QStringLiteral("/inter/selfbill"), {reply});
        EXPECT_FALSE(SubmitSelfBill(c, ep_).ok);
        EXPECT_EQ(QueryValue(QStringLiteral("SELECT SendState FROM SelfBillMast WHERE SID = ?"), {c.SID}),
                  marked ? QStringLiteral("Unknown") : QString());
    }
}
