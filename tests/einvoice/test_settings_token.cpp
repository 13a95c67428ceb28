/*
 * Checks what has to be in place before an invoice can be sent: settings and code tables copied
 * from a central database, the seller block with its intermediary token, and the lookup of a
 * taxpayer number. The transfer tests fill a central store, close it, and let the transfer find it
 * through the CentralDataSource setting. The token and lookup tests talk to the test server and
 * count its requests, which shows when a token is fetched, reused or dropped. ScriptedResponder
 * answers and records the message boxes, so silence is tested as well as wording. Cases in one
 * table share a server and a database, so the token and lookup loops restore the addresses they
 * change.
 */
#include "fixture.h"
#include "core/ui/menuactions.h"
#include "core/upgrade.h"
#include "einvoice/seller.h"
#include "einvoice/tinlookup.h"
#include "einvoice/transfer.h"
#include "einvoice/ui/menus.h"
#include "support/responder.h"
#include <QJsonArray>
#include <QUrlQuery>

// Central and local rows differ on purpose of comparison: state 10 is central and state 99 is
// local, so a single query tells whether a transfer took place.
class TransferTest : public EInvTest {
protected:
    void SetUp() override
    {
        EInvTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        QString err;
        ASSERT_TRUE(db_->open(ConnName::Central, Store::Central, true, &err)) << err.toStdString();
        // Table and column names cannot be bound as SQL parameters, so they are put into the text;
        // the two values are bound.
        auto put = [](const char* table, const char* a, const char* b, const QString& x, const QString& y) {
            Exec(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)").arg(QString::fromLatin1(table), QString::fromLatin1(a), QString::fromLatin1(b)),
                 {x, y}, ConnName::Central);
        };
        put("Systemast", "Param", "Value", QStringLiteral("GetTINURL"), QStringLiteral("https://central/tin"));
        put("Systemast", "Param", "Value", QStringLiteral("Getclient_secret"), QStringLiteral("central-secret"));
        // The local store gets a different value for this same key below. A transfer must leave
        // the local one in place.
        put("Systemast", "Param", "Value", QStringLiteral("GetEInvAPICN"), QStringLiteral("https://central/cn"));
        // The apostrophe would end a string literal if the copy pasted values into its SQL, so it
        // has to arrive unchanged.
        put("eState", "StateCode", "StateName", QStringLiteral("10"), QStringLiteral("Pulau Pinang's"));
        put("eCountry", "CountryCode", "CountryName", QStringLiteral("MYS"), QStringLiteral("MALAYSIA"));
        put("eTax", "TaxCode", "TaxName", QStringLiteral("06"), QStringLiteral("Not Applicable"));
        SetInstallSetting(QStringLiteral("CentralDataSource"), db_->dataSource(ConnName::Central));
        // The transfer opens the central connection itself and must leave it closed, which the
        // tests check afterwards.
        Db::close(ConnName::Central);
        WriteSetting(QStringLiteral("GetEInvAPICN"), QStringLiteral("local-cn"));
        // Fixtures that switch the upgrades off stop here without local code rows, since their
        // tests run the upgrade steps themselves.
        if (!runUpgrades_) return;
        Exec(QStringLiteral("INSERT INTO eState (StateCode, StateName) VALUES ('99', 'OLD')"));
        Exec(QStringLiteral("INSERT INTO eMiscCode (MiscCode, MiscName) VALUES ('00000', 'NOT APPLICABLE')"));
    }
    // Joins the first two columns of each row as "code=name". The rows come in the order of the
    // query, and the queries here have no ORDER BY, so a test expecting several rows would have to
    // add one.
    static QStringList rows(const QString& sql)
    {
        QStringList out;
        const Recordset rs = OpenQuery(sql);
        for (int r = 0; r < rs.rowCount(); ++r) out << rs.text(r, 0) + QLatin1Char('=') + rs.text(r, 1);
        return out;
    }
};

TEST_F(TransferTest, EveryPartAskedForHoldsTheCentralRows)
{
    ScriptedResponder r;
    ASSERT_TRUE(TransferEInvSettingCodes(true, true, true, true, true, true)) << r.texts().join('|').toStdString();
    EXPECT_TRUE(r.prompts().isEmpty());
    // A connection left open would stay behind for the next user of the central store.
    EXPECT_FALSE(Db::isOpen(ConnName::Central));
    EXPECT_EQ(rows(QStringLiteral("SELECT StateCode, StateName FROM eState")), QStringList{QStringLiteral("10=Pulau Pinang's")});
    EXPECT_EQ(rows(QStringLiteral("SELECT MiscCode, MiscName FROM eMiscCode")), QStringList()) << "an empty central table empties the copy";
    EXPECT_EQ(rows(QStringLiteral("SELECT TaxCode, TaxName FROM eTax")), QStringList{QStringLiteral("06=Not Applicable")});
    // The key keeps the central spelling and replaces the local row whatever its letter case.
    EXPECT_EQ(rows(QStringLiteral("SELECT Param, Value FROM Systemast WHERE UPPER(Param) = 'GETTINURL'")),
              QStringList{QStringLiteral("GetTINURL=https://central/tin")});
    EXPECT_EQ(EInvSetting(QStringLiteral("GetTokenURL")), QString()) << "a setting the central store lacks is gone";
    EXPECT_EQ(EInvSetting(QStringLiteral("GetEInvAPICN")), QStringLiteral("local-cn"));
    // The default client secret is kept encrypted and read in clear.
    EXPECT_TRUE(IsEncryptedSecret(ReadSetting(QStringLiteral("Getclient_secret"))));
    // ReadSetting returns the value as stored, EInvSetting the decrypted one; code that needs the
    // secret has to use the latter.
    EXPECT_EQ(EInvSetting(QStringLiteral("Getclient_secret")), QStringLiteral("central-secret"));
}

TEST_F(TransferTest, PartsNotAskedForStayAndAFailureChangesNothing)
{
    ScriptedResponder r;
    // Success is reported although the states were not asked for, and their old local row has to
    // survive.
    ASSERT_TRUE(TransferEInvSettingCodes(false, false, true, false, false, false));
    EXPECT_EQ(rows(QStringLiteral("SELECT StateCode, StateName FROM eState")), QStringList{QStringLiteral("99=OLD")});

    // The central eTax is missing: the whole transfer fails and every part keeps its rows.
    ASSERT_TRUE(Db::open(ConnName::Central, InstallSetting(QStringLiteral("CentralDataSource"))));
    Exec(QStringLiteral("DROP TABLE eTax"), {}, ConnName::Central);
    Db::close(ConnName::Central);
    // Every part is asked for at once. The states could still be copied from the central store,
    // but they must keep 99=OLD because the tax codes fail.
    EXPECT_FALSE(TransferEInvSettingParts(63));
    ASSERT_EQ(r.prompts().size(), 1);
    EXPECT_TRUE(r.lastText().startsWith(QStringLiteral("an error occur during transfering setting code\n")));
    EXPECT_EQ(r.lastTitle(), QStringLiteral("Transfer Setting Code"));
    EXPECT_EQ(rows(QStringLiteral("SELECT StateCode, StateName FROM eState")), QStringList{QStringLiteral("99=OLD")});
    // The central store has no GetTokenURL, so a completed transfer would have removed it. That it
    // is still there shows that the settings were restored as well.
    EXPECT_EQ(EInvSetting(QStringLiteral("GetTokenURL")), server().url(QStringLiteral("/connect/token")));
    EXPECT_FALSE(Db::isOpen(ConnName::Central));

    // The central store cannot be reached.
    SetInstallSetting(QStringLiteral("CentralDataSource"), db_->folder() + QStringLiteral("/no/such/central.db"));
    // Forgets the earlier message, so the count below belongs to this attempt alone.
    r.clear();
    EXPECT_FALSE(TransferEInvSettingParts(1));
    EXPECT_EQ(r.prompts().size(), 1);
}

// Runs the registered menu action twice, first answering No and then Yes. No must end after the
// question with the local rows untouched; Yes copies the rows and reports it in a second message.
TEST_F(TransferTest, TheSetupMenuAsksFirst)
{
    RegisterEInvoiceMenuActions();
    const MenuAction update = FindMenuAction(QStringLiteral("UpdateEInvSettingMnu"));
    ASSERT_TRUE(update);
    ScriptedResponder r;
    // The answer has to be queued before the action runs, because the question is asked inside the
    // call.
    r.answer(MsgResNo);
    update();
    EXPECT_EQ(r.texts(), QStringList{QStringLiteral("Confirm to Update eInvoicing Setting ?")});
    EXPECT_EQ(rows(QStringLiteral("SELECT StateCode, StateName FROM eState")), QStringList{QStringLiteral("99=OLD")});
    r.clear();
    r.answer(MsgResYes);
    update();
    EXPECT_EQ(r.texts(), (QStringList{QStringLiteral("Confirm to Update eInvoicing Setting ?"), QStringLiteral("eInvoicing Setting updated")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT StateCode, StateName FROM eState")), QStringList{QStringLiteral("10=Pulau Pinang's")});
}

class StartupTransferTest : public TransferTest {
protected:
    // The flag is set in the constructor because googletest constructs the fixture before it calls
    // SetUp, and SetUp already reads it.
    StartupTransferTest() { runUpgrades_ = false; }
};

TEST_F(StartupTransferTest, TheStartUpStepsRunTheTransferThroughTheHook)
{
    // The hooks must be installed before the steps run, since the transfer is reached only through
    // them.
    InstallEInvoiceHooks();
    ScriptedResponder r;
    QString err;
    ASSERT_TRUE(RunUpgradeSteps({}, &err)) << err.toStdString();
    // At start-up the transfer asks nothing and reports nothing, unlike the menu action, which
    // confirms first.
    EXPECT_TRUE(r.prompts().isEmpty()) << r.texts().join('|').toStdString();
    EXPECT_EQ(EInvSetting(QStringLiteral("GetTINURL")), QStringLiteral("https://central/tin"));
    EXPECT_EQ(rows(QStringLiteral("SELECT TaxCode, TaxName FROM eTax")), QStringList{QStringLiteral("06=Not Applicable")});
}

TEST_F(StartupTransferTest, AnInstallationWithoutACentralStoreStartsQuietly)
{
    InstallEInvoiceHooks();
    // An empty store, and one that does not open at all.
    for (const QString& source : {QStringLiteral("Driver={no such driver};Database=none"),
                                  db_->folder() + QStringLiteral("/empty-central.db")}) {
        // The second round runs the upgrade steps again on a database that has already been
        // through them, so they also have to bear repetition.
        SCOPED_TRACE(source.toStdString());
        SetInstallSetting(QStringLiteral("CentralDataSource"), source);
        ScriptedResponder r;
        QString err;
        // A central store that gives nothing must not fail the upgrade, or the program could not
        // start without one.
        ASSERT_TRUE(RunUpgradeSteps({}, &err)) << err.toStdString();
        EXPECT_TRUE(r.prompts().isEmpty()) << r.texts().join('|').toStdString();
        // The local address must survive: a store without settings is not to be taken as an order
        // to clear them.
        EXPECT_EQ(EInvSetting(QStringLiteral("GetTokenURL")), server().url(QStringLiteral("/connect/token")));
    }
}

// ---- Seller block and intermediary token ----

using SellerTest = EInvTest;

TEST_F(SellerTest, BlockInMemberOrderAndTheCompanysOwnToken)
{
    addCompany(QStringLiteral("HQ"), QStringLiteral("inter-id"), QStringLiteral("inter-secret"));
    // Columns left out of this row, such as the bank account, appear in the block as empty strings
    // and are not dropped. The line break and the quotes test the cleaning and the JSON escaping.
    Exec(QStringLiteral("INSERT INTO ECustMast (CustID, TIN, MISCCode, Address, Postcode, City, State, Country, Phone, Email, CustType, CustTypeID, CustName) "
                        "VALUES ('HQ', 'C123', '99999', ?, '50450', 'KL', '14', 'MYS', '+60312345678', 'a@b.my', 'BRN', '2019010', ?)"),
         {QStringLiteral("No. 1\r\nJalan Ampang"), QStringLiteral("Kestrel \"Credit\"")});
    // Starts with a value, so the check below shows that it was replaced and not merely filled.
    QString token = QStringLiteral("old");
    const QString block = GetSupplierBlockAndToken(QStringLiteral("HQ"), token);
    // The block is a fragment, not a complete JSON document: it begins with its member name and
    // ends with a comma, ready to be placed before further members of an object. The comparison is
    // by text, so member order counts.
    EXPECT_EQ(block.toStdString(),
              R"("supplier": {"tin":"C123","identity_number":"2019010","identity_type":"BRN","msic_code":"99999",)"
              R"("business_activity":"","bank_account":"","sst":"","registration_name":"Kestrel \"Credit\"",)"
              R"("telephone":"+60312345678","email":"a@b.my","address":{"postal_code":"50450","city":"KL",)"
              R"("state_code":"14","country_code":"MYS","addresses":["No. 1 Jalan Ampang"]}},)");
    // The test server builds its token from the client id, which proves that the company's own
    // credentials were used.
    EXPECT_EQ(token, QStringLiteral("tok-inter-id"));
    const QJsonArray sent = server().requestsTo(QStringLiteral("/inter/token"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].toObject().value(QStringLiteral("body")).toString(),
              QStringLiteral("grant_type=client_credentials&client_id=inter-id&client_secret=inter-secret"));
}

// The block comes from the profile alone; the token is replaced only by a reply that is an
// object (emptied when it carries no access_token), and kept when no request goes out or the
// reply is empty. A failed step gives no block and leaves the token as it was.
TEST_F(SellerTest, TheBlockStandsUnlessAStepFailsAndTheTokenIsReplacedOnlyByAReply)
{
    // The companies differ in what they have: HQ has a profile but a wrong secret, B has good
    // credentials but no profile, ZZ has a profile but no company row, and YY has neither.
    addCompany(QStringLiteral("HQ"), QStringLiteral("inter-id"), QStringLiteral("wrong"));
    addCompany(QStringLiteral("B"), QStringLiteral("inter-id"), QStringLiteral("inter-secret"));
    for (const char* comp : {"HQ", "ZZ"})
        Exec(QStringLiteral("INSERT INTO ECustMast (CustID, MISCCode) VALUES (?, '00000')"), {QString::fromLatin1(comp)});
    // The block field says whether a block is expected, and token is the value expected after the
    // call, which starts from "prior". An empty token therefore means emptied, and "prior" means
    // left alone.
    struct Case {
        const char* name;
        const char* comp;
        std::function<void()> arrange;
        bool block;
        const char* token;
    } cases[] = {
        // The intermediary refuses the credentials: the block, and no token.
        {"error reply", "HQ", [] {}, true, ""},
        {"no profile, token still asked", "B", [] {}, false, "tok-inter-id"},
        {"profile without a company row", "ZZ", [] {}, true, "prior"},
        {"unknown company", "YY", [] {}, false, "prior"},
        {"no token URL", "HQ", [] { WriteSetting(QStringLiteral("GetTokenInv"), QString()); }, true, "prior"},
        {"empty reply", "HQ", [] { server().script(QStringLiteral("/inter/token"), {answer(200, QString())}); }, true, "prior"},
        {"garbage", "HQ", [] { server().script(QStringLiteral("/inter/token"), {answer(200, QStringLiteral("<html>"))}); }, false, "prior"},
        {"unreachable", "HQ", [] { WriteSetting(QStringLiteral("GetTokenInv"), QStringLiteral("https://127.0.0.1:1/t")); }, false, "prior"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        QString token = QStringLiteral("prior");
        ScriptedResponder r;
        const QString block = GetSupplierBlockAndToken(QString::fromLatin1(c.comp), token);
        // The profiles hold no TIN, so a good block starts with an empty one; the closing braces
        // and comma show that it is complete.
        if (c.block) EXPECT_TRUE(block.startsWith(QStringLiteral("\"supplier\": {\"tin\":\"\"")) && block.endsWith(QStringLiteral("}},")))
            << block.toStdString();
        else EXPECT_EQ(block, QString());
        EXPECT_EQ(token, QString::fromLatin1(c.token));
        // The function itself shows no message; a failure is seen only in its empty result.
        EXPECT_TRUE(r.prompts().isEmpty());
        // Some cases change this address, so it is put back before the next one.
        WriteSetting(QStringLiteral("GetTokenInv"), server().url(QStringLiteral("/inter/token")));
    }
    // Four cases reach the token address: the error reply, the missing profile, the empty reply
    // and the garbage. ZZ and YY have no credentials to send, one case has no address, and one
    // points elsewhere.
    EXPECT_EQ(server().requestsTo(QStringLiteral("/inter/token")).size(), 4);
}

TEST_F(SellerTest, TheReasonOfAFailedTokenIsShownWithTheMessage)
{
    addCompany(QStringLiteral("HQ"), QStringLiteral("inter-id"), QStringLiteral("inter-secret"));
    Exec(QStringLiteral("INSERT INTO ECustMast (CustID, MISCCode) VALUES ('HQ', '00000')"));
    const QString base = QStringLiteral("Company E-Invoicing not found, cannot process submition");
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString reason;   // a part of the reason shown on the second line
    } cases[] = {
        {"untrusted certificate", [] { SetInstallSetting(QStringLiteral("EInvCAFile"), server().otherCaFile()); },
         QStringLiteral("certificate")},
        {"in clear", [] { WriteSetting(QStringLiteral("GetTokenInv"), QStringLiteral("http://127.0.0.1:1/inter/token")); },
         QStringLiteral("E-Invoicing address must begin with https://")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        QString token, why;
        // The reason comes back through the third argument, and SupplierFailureText sets it on a
        // second line below the general message.
        EXPECT_EQ(GetSupplierBlockAndToken(QStringLiteral("HQ"), token, &why), QString());
        const QString shown = SupplierFailureText(why);
        EXPECT_TRUE(shown.startsWith(base + QLatin1Char('\n'))) << shown.toStdString();
        EXPECT_TRUE(shown.mid(base.size() + 1).contains(c.reason)) << shown.toStdString();
        // Both settings are restored after each case, whichever of them it changed; otherwise the
        // first failure would also hide the second.
        SetInstallSetting(QStringLiteral("EInvCAFile"), server().caFile());
        WriteSetting(QStringLiteral("GetTokenInv"), server().url(QStringLiteral("/inter/token")));
    }
    // Neither case may get a request through: the certificate is rejected before anything is sent,
    // and an address in clear is not called at all.
    EXPECT_TRUE(server().requestsTo(QStringLiteral("/inter/token")).isEmpty());
    // A company without a profile: the message alone.
    EXPECT_EQ(SupplierFailureText(QStringLiteral("Company E-Invoicing not found")), base);
    EXPECT_EQ(SupplierFailureText(QString()), base);
}

// ---- Taxpayer number lookup ----

class TinTest : public EInvTest {
protected:
    // Passes the address of the shared TaxIdentityToken, so a lookup reads the held token from it
    // and writes a new one back. The tests rely on this to see whether a token was kept or
    // dropped.
    TinLookupRequest request(const QString& type = QStringLiteral("NRIC"), const QString& number = QStringLiteral("800101-14-5555"))
    {
        return {type, number, {QStringLiteral("tax-id"), QStringLiteral("tax-secret")}, &TaxIdentityToken, QStringLiteral("Title")};
    }
    // The HTTP status is 200, but an empty number still counts as a failed search.
    static QJsonObject noTin() { return answer(200, QStringLiteral("{\"tin\": \"\"}")); }
};

// The code may name a customer or a company. A customer leads to its company: C1 belongs to HQ and
// gets HQ's credentials, while C2 belongs to B, which has none, and falls back to the general
// ones. An empty code falls back too.
TEST_F(TinTest, CredentialChoiceUsesTheCompanysOwn)
{
    addCompany(QStringLiteral("HQ"), {}, {}, QStringLiteral("comp-tax-id"), QStringLiteral("comp-tax-secret"));
    addCompany(QStringLiteral("B"));
    addCustomer(QStringLiteral("C1"), QStringLiteral("HQ"));
    addCustomer(QStringLiteral("C2"), QStringLiteral("B"));
    struct Case {
        const char* code;
        const char* id;
        const char* secret;
    } cases[] = {
        {"C1", "comp-tax-id", "comp-tax-secret"},
        {"HQ", "comp-tax-id", "comp-tax-secret"},   // a company's own profile
        {"C2", "tax-id", "tax-secret"},
        {"B", "tax-id", "tax-secret"},
        {"", "tax-id", "tax-secret"},
    };
    for (const Case& c : cases) {
        const TaxCredentials t = ChooseTaxCredentials(QString::fromLatin1(c.code));
        EXPECT_EQ(t.clientId, QString::fromLatin1(c.id)) << c.code;
        EXPECT_EQ(t.clientSecret, QString::fromLatin1(c.secret)) << c.code;
    }
}

TEST_F(TinTest, FirstLookupTokenThenSearchAndTheTokenIsReused)
{
    ScriptedResponder r;
    QString tin;
    LookupTin(request(QStringLiteral("PASSPORT"), QStringLiteral("A 12&34")), tin);
    // The test server answers IG and the last six characters of the number, so "A 12&34" gives "IG
    // 12&34". This shows that the space and the ampersand arrived intact.
    EXPECT_EQ(tin, QStringLiteral("IG 12&34"));
    EXPECT_TRUE(r.prompts().isEmpty());
    const QJsonArray tokens = server().requestsTo(QStringLiteral("/connect/token"));
    ASSERT_EQ(tokens.size(), 1);
    EXPECT_EQ(tokens[0].toObject().value(QStringLiteral("body")).toString(),
              QStringLiteral("grant_type=client_credentials&scope=InvoicingAPI&client_id=tax-id&client_secret=tax-secret"));
    const QJsonArray searches = server().requestsTo(QStringLiteral("/tin"));
    ASSERT_EQ(searches.size(), 1);
    // Unencoded, the ampersand would end the value and start another parameter; it travels as %26
    // and the space as a plus sign.
    EXPECT_EQ(searches[0].toObject().value(QStringLiteral("query")).toString(), QStringLiteral("idType=PASSPORT&idValue=A+12%2634"));

    // Emptied so that the result of the first lookup cannot pass for that of the second.
    tin.clear();
    LookupTin(request(), tin);
    EXPECT_EQ(tin, QStringLiteral("IG4-5555"));
    EXPECT_EQ(server().requestsTo(QStringLiteral("/connect/token")).size(), 1) << "the held token is reused";
    EXPECT_EQ(server().requestsTo(QStringLiteral("/tin")).size(), 2);
}

TEST_F(TinTest, FourSearchesEachFailedOneWithAFreshToken)
{
    ScriptedResponder r;
    // Three failures are scripted, two empty numbers and one empty body. The fourth search gets
    // the server's normal answer and succeeds.
    server().script(QStringLiteral("/tin"), {noTin(), noTin(), answer(200, QString())});
    QString tin;
    LookupTin(request(), tin);
    EXPECT_EQ(tin, QStringLiteral("IG4-5555"));
    EXPECT_TRUE(r.prompts().isEmpty());
    // One token for each search: a failed search discards the token, as it might be the cause, and
    // the next one fetches another.
    EXPECT_EQ(server().requestsTo(QStringLiteral("/connect/token")).size(), 4);
    EXPECT_EQ(server().requestsTo(QStringLiteral("/tin")).size(), 4);

    server().reset();
    // Now all four searches fail, a null number counting like an empty one. There is no fifth
    // search, only a single message at the end.
    server().script(QStringLiteral("/tin"), {noTin(), noTin(), noTin(), answer(200, QStringLiteral("{\"tin\": null}"))});
    tin.clear();
    LookupTin(request(), tin);
    EXPECT_EQ(tin, QString());
    EXPECT_EQ(r.texts(), QStringList{QStringLiteral("Fail to get TIN, Please try later")});
    EXPECT_EQ(r.lastTitle(), QStringLiteral("Title"));
    EXPECT_EQ(server().requestsTo(QStringLiteral("/tin")).size(), 4);
    // The last failed search leaves no token behind, so a later lookup has to begin by fetching
    // one.
    EXPECT_EQ(TaxIdentityToken, QString());
}

TEST_F(TinTest, EachFailureShowsOneMessage)
{
    // A message that ends in a line break is only the expected beginning; the others must match in
    // full. The tokenKept field tells whether the token step had already succeeded: a missing TIN
    // address is noticed only after the token was fetched, so the token stays.
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* message;
        bool tokenKept;
    } cases[] = {
        {"token refused", [] {}, "Fail to get Token", false},
        {"token empty", [] { server().script(QStringLiteral("/connect/token"), {answer(200, QString())}); }, "Fail to get Token", false},
        // No response: the reason follows.
        {"token endpoint down", [] { WriteSetting(QStringLiteral("GetTokenURL"), QStringLiteral("https://127.0.0.1:1/t")); }, "Fail to get Token\n", false},
        {"token endpoint in clear", [] { WriteSetting(QStringLiteral("GetTokenURL"), QStringLiteral("http://127.0.0.1:1/t")); },
         "Fail to get Token\nE-Invoicing address must begin with https://, nothing sent to: http://127.0.0.1:1/t", false},
        {"search in clear", [] { WriteSetting(QStringLiteral("GetTINURL"), QStringLiteral("http://127.0.0.1:1/tin")); },
         "E-Invoicing address must begin with https://, nothing sent to: http://127.0.0.1:1/tin", true},
        {"no token URL", [] { WriteSetting(QStringLiteral("GetTokenURL"), QString()); }, "Missing get Token URL", false},
        {"no TIN URL", [] { WriteSetting(QStringLiteral("GetTINURL"), QString()); }, "Missing get TIN URL", true},
        {"plain text reply", [] { server().script(QStringLiteral("/tin"), {answer(502, QStringLiteral("Bad Gateway"))}); }, "Bad Gateway", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        TinLookupRequest q = request();
        // This case is arranged in the request and not on the server, because the request exists
        // only after arrange has run.
        if (QByteArray(c.name) == "token refused") q.credentials.clientSecret = QStringLiteral("wrong");
        // Without this a token kept by an earlier case would be reused, and the token failures
        // would not occur.
        TaxIdentityToken.clear();
        ScriptedResponder r;
        QString tin;
        LookupTin(q, tin);
        ASSERT_EQ(r.texts().size(), 1);
        // The reason after the line break comes from the network layer and may vary, so it only
        // has to be present.
        if (QByteArray(c.message).endsWith('\n'))
            EXPECT_TRUE(r.texts()[0].startsWith(QString::fromLatin1(c.message)) && r.texts()[0].size() > int(strlen(c.message)))
                << r.texts()[0].toStdString();
        else
            EXPECT_EQ(r.texts()[0], QString::fromLatin1(c.message));
        // The mask picks the icon out of the style, so the buttons do not affect the comparison.
        EXPECT_EQ(r.prompts().first().style & 0x70, int(MsgCritical));
        EXPECT_EQ(!TaxIdentityToken.isEmpty(), c.tokenKept);
        EXPECT_EQ(tin, QString());
        // Both addresses are put back, since the next case may depend on the one that this case
        // spoiled.
        WriteSetting(QStringLiteral("GetTokenURL"), server().url(QStringLiteral("/connect/token")));
        WriteSetting(QStringLiteral("GetTINURL"), server().url(QStringLiteral("/tin")));
    }
}

TEST_F(TinTest, AClickOfItsOwnStartsWithoutAToken)
{
    QString mine = QStringLiteral("stale"), reply;
    TinLookupRequest q = request();
    // Without a shared token to point to, the lookup has to fetch one for itself and keep it only
    // for this call.
    q.token = nullptr;
    q.replyBox = &reply;
    // The first search fails, so the retry is covered too: two searches, each with its own token,
    // give the two token requests counted below.
    server().script(QStringLiteral("/tin"), {answer(200, QStringLiteral("{\"tin\": \"\"}"))});
    QString tin;
    ScriptedResponder r;
    LookupTin(q, tin);
    EXPECT_EQ(tin, QStringLiteral("IG4-5555"));
    // The box holds the reply of the last search, not the empty one that came first.
    EXPECT_EQ(reply, QStringLiteral("{\"tin\": \"IG4-5555\"}"));
    EXPECT_EQ(server().requestsTo(QStringLiteral("/connect/token")).size(), 2);
    EXPECT_EQ(TaxIdentityToken, QString()) << "the shared token is not touched";
}
