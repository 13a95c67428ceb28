/*
 * Sends real requests through SendHttpRequest to the fixture's scripted server and checks the
 * HttpReply, then checks the JSON, amount, form and day-log helpers directly. In the network tests
 * the answers for a path are scripted first, the request is sent, and the server's list of
 * received requests shows what went over the wire. That list and the script belong to the server,
 * so loops that count requests or read the first one call reset() at the start of each pass. The
 * install settings are shared too: a test sets the time limit or CA file it needs before it sends.
 */
#include "fixture.h"
#include "einvoice/webclient.h"
#include "core/logs.h"
#include <QFile>
#include <QJsonArray>
#include <QTcpServer>
#include <QTest>

namespace {
QString header(const QJsonObject& request, const char* name)
{
    const QJsonObject h = request.value(QStringLiteral("headers")).toObject();
    for (auto it = h.begin(); it != h.end(); ++it)
        if (it.key().compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return it.value().toString();
    return QStringLiteral("<none>");
}
}

using WebClientTest = EInvTest;

TEST_F(WebClientTest, HeadersFollowTheContentKindAndTheToken)
{
    // Kind and token work independently of each other. The kind is matched exactly: "json" sets a
    // Content-Type while "JSON" sets none. An empty token leaves Authorization out altogether, and
    // the space inside "t 2" is passed on as it stands.
    struct Case {
        const char* kind;
        const char* token;
        const char* contentType;
        const char* authorization;
    } cases[] = {
        {"json", "", "application/json", "<none>"},
        {"form", "abc", "application/x-www-form-urlencoded", "Bearer abc"},
        {"JSON", "", "<none>", "<none>"},
        {"", "t 2", "<none>", "Bearer t 2"},
    };
    for (const Case& c : cases) {
        // Without this the second pass would find two recorded requests and fail the count below.
        server().reset();
        const HttpReply r = SendHttpRequest(server().url(QStringLiteral("/inter/status")), QStringLiteral("post"),
                                            QStringLiteral("{\"uuid\": [\"U1\"]}"), QString::fromLatin1(c.token),
                                            QString::fromLatin1(c.kind));
        ASSERT_TRUE(r.arrived) << r.error.toStdString();
        const QJsonArray got = server().requests();
        ASSERT_EQ(got.size(), 1);
        const QJsonObject req = got.first().toObject();
        SCOPED_TRACE(c.kind);
        // The method was given as "post", so this also checks that it is put into capitals before
        // it is sent.
        EXPECT_EQ(req.value(QStringLiteral("method")).toString(), QStringLiteral("POST"));
        EXPECT_EQ(header(req, "Content-Type"), QString::fromLatin1(c.contentType));
        EXPECT_EQ(header(req, "Authorization"), QString::fromLatin1(c.authorization));
    }
}

TEST_F(WebClientTest, GoodReplyAndHttpErrorComeBackWithTheirStatus)
{
    HttpReply r = SendHttpRequest(server().url(QStringLiteral("/inter/token")), QStringLiteral("POST"),
                                  FormBody({{QStringLiteral("grant_type"), QStringLiteral("client_credentials")},
                                            {QStringLiteral("client_id"), QStringLiteral("inter-id")},
                                            {QStringLiteral("client_secret"), QStringLiteral("inter-secret")}}),
                                  QString(), QStringLiteral("form"));
    // arrived says only that a whole reply came back. The HTTP status is judged separately, which
    // is why the 401 and 500 below also count as arrived.
    ASSERT_TRUE(r.arrived);
    EXPECT_EQ(r.status, 200);
    // ReplyMember gives an optional, and an empty optional never equals a QString. The comparison
    // therefore also proves that the body was read as a JSON object.
    EXPECT_EQ(ReplyMember(r.body, "access_token"), QStringLiteral("tok-inter-id"));

    // A 401 with a JSON error object is a reply like any other: access_token reads as empty.
    r = SendHttpRequest(server().url(QStringLiteral("/inter/token")), QStringLiteral("POST"),
                        QStringLiteral("grant_type=client_credentials&client_id=inter-id&client_secret=wrong"), QString(),
                        QStringLiteral("form"));
    ASSERT_TRUE(r.arrived);
    EXPECT_EQ(r.status, 401);
    // An object without a usable access_token gives an empty text, not an empty optional, so a
    // caller can tell this from a body that is not a JSON object.
    EXPECT_EQ(ReplyMember(r.body, "access_token"), QString());

    // The body of a failing status is handed over unchanged even when it is not JSON, so the
    // server's own words remain available to the caller.
    server().script(QStringLiteral("/tin"), {answer(500, QStringLiteral("<html>Server Error</html>"))});
    r = SendHttpRequest(server().url(QStringLiteral("/tin")), QStringLiteral("GET"), QString(), QStringLiteral("x"), QString());
    ASSERT_TRUE(r.arrived);
    EXPECT_EQ(r.status, 500);
    EXPECT_EQ(r.body, QStringLiteral("<html>Server Error</html>"));
}

TEST_F(WebClientTest, NoResponseIsAFailureNotAText)
{
    // Timed out.
    SetInstallSetting(QStringLiteral("EInvTimeout"), QStringLiteral("1"));
    // The server holds back for 3 seconds, longer than the time limit of 1 set above, so the
    // client is the one that gives up.
    server().script(QStringLiteral("/tin"), {QJsonObject{{QStringLiteral("mode"), QStringLiteral("timeout")}, {QStringLiteral("seconds"), 3}}});
    HttpReply r = SendHttpRequest(server().url(QStringLiteral("/tin")), QStringLiteral("GET"), QString(), QString(), QString());
    EXPECT_FALSE(r.arrived);
    // A failure explains itself in error and leaves body empty, so the explanation cannot be taken
    // for something the service replied.
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_TRUE(r.body.isEmpty());

    // Connection dropped without an answer.
    server().script(QStringLiteral("/tin"), {QJsonObject{{QStringLiteral("mode"), QStringLiteral("close")}}});
    r = SendHttpRequest(server().url(QStringLiteral("/tin")), QStringLiteral("GET"), QString(), QString(), QString());
    EXPECT_FALSE(r.arrived);

    // Nobody listening.
    r = SendHttpRequest(QStringLiteral("https://127.0.0.1:1/x"), QStringLiteral("GET"), QString(), QString(), QString());
    EXPECT_FALSE(r.arrived);
}

TEST_F(WebClientTest, AReplyLargerThanAnyRealOneIsRefusedUnread)
{
    // A generous time limit, so that the size limit and not the clock ends the large transfers
    // below.
    SetInstallSetting(QStringLiteral("EInvTimeout"), QStringLiteral("30"));
    const QString path = QStringLiteral("/inter/status");
    auto send = [&] { return SendHttpRequest(server().url(path), QStringLiteral("post"), QStringLiteral("{}"), QStringLiteral("tok-1"),
                                             QStringLiteral("json")); };
    // The largest reply read (1 MB), and one byte more.
    const int most = 1024 * 1024;
    // Two quotes and 1048574 letters make exactly 1048576 bytes. The text is plain ASCII, so the
    // character count checked below equals the byte count on the wire.
    const QString largest = QLatin1Char('"') + QString(most - 2, QLatin1Char('x')) + QLatin1Char('"');
    // The two answers are used in order: the first send gets the largest reply allowed, the second
    // gets the same text with one blank more, 1048577 bytes.
    server().script(path, {answer(200, largest), answer(200, largest + QLatin1Char(' '))});
    HttpReply r = send();
    ASSERT_TRUE(r.arrived) << r.error.toStdString();
    EXPECT_EQ(r.body.size(), most);
    r = send();
    EXPECT_FALSE(r.arrived);
    // A reply over the limit is dropped whole. A shortened body could otherwise be read as a
    // complete one.
    EXPECT_TRUE(r.body.isEmpty());
    EXPECT_EQ(r.error, QStringLiteral("The web service's reply is larger than 1024 KB, more than any reply it gives: it was not read"));

    // A flood, with its length told first or not: the client stops reading long before its end.
    for (const bool declare : {true, false}) {
        // With the length declared, the client can refuse from the header alone; without it, the
        // client has to count the bytes as they come in. Both ways must end in the same error.
        SCOPED_TRACE(declare);
        server().reset();
        // 256 shifted left by 20 is 268435456 bytes, 256 times the limit.
        const qint64 bytes = qint64(256) << 20;
        server().script(path, {QJsonObject{{QStringLiteral("mode"), QStringLiteral("flood")}, {QStringLiteral("bytes"), bytes},
                                           {QStringLiteral("declare"), declare}}});
        r = send();
        EXPECT_FALSE(r.arrived);
        EXPECT_TRUE(r.error.startsWith(QStringLiteral("The web service's reply is larger than 1024 KB"))) << r.error.toStdString();
        // The server notes what it sent once the client has gone.
        EXPECT_TRUE(QTest::qWaitFor([&] { return server().requests().first().toObject().contains(QStringLiteral("sent")); }, 10000));
        // The bound is a loose quarter, 64 MB, because bytes waiting in the socket buffers count
        // as sent although the client never read them.
        EXPECT_LT(server().requests().first().toObject().value(QStringLiteral("sent")).toDouble(), double(bytes) / 4);
    }
}

TEST_F(WebClientTest, ACertificateTheCaFileDoesNotTrustIsRefused)
{
    // The first setting names a CA file that does not vouch for the server, the second is empty.
    // An empty setting must not switch the certificate check off. Each request carries a
    // client_secret, so the refusal has to come before the body is sent.
    for (const QString& ca : {server().otherCaFile(), QString()}) {
        SetInstallSetting(QStringLiteral("EInvCAFile"), ca);
        const HttpReply r = SendHttpRequest(server().url(QStringLiteral("/inter/token")), QStringLiteral("POST"),
                                            QStringLiteral("client_secret=inter-secret"), QString(), QStringLiteral("form"));
        EXPECT_FALSE(r.arrived) << ca.toStdString();
    }
    SetInstallSetting(QStringLiteral("EInvCAFile"), server().caFile());
    EXPECT_TRUE(server().requests().isEmpty()) << "nothing reached the server past the refused handshake";
}

TEST_F(WebClientTest, OnlyHttpsAddressesAreSent)
{
    // A plain listener: a request in clear would reach it.
    QTcpServer plain;
    // No port is given, so the system picks a free one, and the addresses below are built from it.
    ASSERT_TRUE(plain.listen(QHostAddress::LocalHost));
    const QString hostPort = QStringLiteral("127.0.0.1:%1").arg(plain.serverPort());
    // Covers http in small and capital letters, no scheme, a leading blank, another scheme, https
    // without a host, and an empty address. The blank case shows that the address is not trimmed
    // into a valid one.
    const QString refused[] = {QStringLiteral("http://") + hostPort + QStringLiteral("/inter/token"),
                               QStringLiteral("HTTP://") + hostPort + QStringLiteral("/x?client_secret=inter-secret"),
                               hostPort + QStringLiteral("/x"),
                               QStringLiteral(" https://") + hostPort + QStringLiteral("/x"),
                               QStringLiteral("ftp://") + hostPort + QStringLiteral("/x"),
                               QStringLiteral("https:///x"),
                               QString()};
    for (const QString& url : refused) {
        SCOPED_TRACE(url.toStdString());
        const HttpReply r = SendHttpRequest(url, QStringLiteral("POST"), QStringLiteral("client_secret=inter-secret"),
                                            QStringLiteral("tok-1"), QStringLiteral("form"));
        EXPECT_FALSE(r.arrived);
        EXPECT_TRUE(r.error.startsWith(QStringLiteral("E-Invoicing address must begin with https://, nothing sent to: ")))
            << r.error.toStdString();
        // The error quotes the refused address, and the second address has a client_secret in its
        // query, so that part must be left out or masked.
        EXPECT_FALSE(r.error.contains(QStringLiteral("inter-secret")));
    }
    EXPECT_FALSE(plain.waitForNewConnection(200)) << "nothing was sent in clear";

    // The scheme in capitals is still https.
    QString upper = server().url(QStringLiteral("/inter/status"));
    // Replaces just the five letters of "https"; the host, port and path stay as the server gave
    // them.
    upper.replace(0, 5, QStringLiteral("HTTPS"));
    EXPECT_TRUE(SendHttpRequest(upper, QStringLiteral("post"), QStringLiteral("{\"uuid\": [\"U1\"]}"), QStringLiteral("tok-1"),
                                QStringLiteral("json")).arrived);
}

TEST(EInvJsonForms, ReadingReplies)
{
    // ReplyMember has three outcomes. A reply that is not a JSON object, such as an array, HTML,
    // broken JSON or nothing, gives nullopt. An object whose member is missing or null gives an
    // empty text. Otherwise the value comes back as text, so the number 42 reads as "42".
    struct Case {
        const char* reply;
        std::optional<QString> tin;
    } cases[] = {
        {R"({"tin": "IG123"})", QStringLiteral("IG123")},
        {R"(  {"tin": null})", QString()},
        {R"({"other": 1})", QString()},
        {R"({"tin": 42})", QStringLiteral("42")},
        {R"([{"tin": "IG1"}])", std::nullopt},
        {"<html><body>Bad gateway</body></html>", std::nullopt},
        {"{not json", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ReplyMember(QString::fromUtf8(c.reply), "tin"), c.tin) << c.reply;
}

TEST(EInvJsonForms, QuoteJsonText)
{
    EXPECT_EQ(QuoteJsonText(QStringLiteral("say \"hi\"")), QStringLiteral("\"say \\\"hi\\\"\""));
    EXPECT_EQ(QuoteJsonText(QStringLiteral("a\nb\\c\t")), QStringLiteral("\"a\\nb\\\\c\\t\""));
    EXPECT_EQ(QuoteJsonText(QString(QChar(1))), QStringLiteral("\"\\u0001\""));
    // A null value becomes an empty JSON string, not the word null.
    EXPECT_EQ(QuoteJsonText(QVariant()), QStringLiteral("\"\""));
    EXPECT_EQ(QuoteJsonText(QStringLiteral("Jalan Ampang 雪兰莪")), QStringLiteral("\"Jalan Ampang 雪兰莪\""));
}

TEST(EInvJsonForms, FormatEInvAmount)
{
    // Amounts are rounded to two decimals and then lose their trailing zeros: "150.50" becomes
    // 150.5 and 0.004 becomes 0. Halves go away from zero, so "-0.005" becomes -0.01. Thousands
    // commas in a text are accepted, and a null value counts as 0.
    struct Case {
        QVariant amount;
        const char* written;
    } cases[] = {
        {150, "150"},
        {QStringLiteral("150.00"), "150"},
        {150.5, "150.5"},
        {QStringLiteral("150.50"), "150.5"},
        {QStringLiteral("1234.56"), "1234.56"},
        {-20, "-20"},
        {QStringLiteral("10.10"), "10.1"},
        {0.004, "0"},
        {QVariant(), "0"},
        {QStringLiteral("1000.00"), "1000"},
        {QStringLiteral("100.05"), "100.05"},
        {QStringLiteral("1,234.50"), "1234.5"},
        {QStringLiteral("-0.005"), "-0.01"},
    };
    for (const Case& c : cases) {
        const auto m = FormatEInvAmount(c.amount);
        // Stops the test here when there is no amount, because the next line dereferences the
        // optional.
        ASSERT_TRUE(m) << c.written;
        EXPECT_EQ(EInvAmountJson(*m).dump(), std::string(c.written)) << c.amount.toString().toStdString();
    }
    // An empty text is not an amount, unlike the null value in the table, which is written as 0.
    EXPECT_FALSE(FormatEInvAmount(QStringLiteral("")));
    EXPECT_FALSE(FormatEInvAmount(QStringLiteral("abc")));
}

TEST(EInvJsonForms, FormEncoding)
{
    // Letters, digits and - . _ * pass unchanged, and a blank becomes a plus sign. Anything else
    // is written as its UTF-8 bytes in capital hex, so é gives two groups, %C3%A9.
    EXPECT_EQ(FormEncode(QStringLiteral("A-b._*9")), QStringLiteral("A-b._*9"));
    EXPECT_EQ(FormEncode(QStringLiteral("a b&c=d")), QStringLiteral("a+b%26c%3Dd"));
    EXPECT_EQ(FormEncode(QStringLiteral("é+/")), QStringLiteral("%C3%A9%2B%2F"));
    // FormBody keeps the order of the pairs and encodes the values before joining them; the = and
    // & it adds itself stay plain.
    EXPECT_EQ(FormBody({{QStringLiteral("grant_type"), QStringLiteral("client_credentials")}, {QStringLiteral("client_id"), QStringLiteral("a b")}}),
              QStringLiteral("grant_type=client_credentials&client_id=a+b"));
}

TEST_F(WebClientTest, SecretsNeverReachTheDayLog)
{
    // The same secrets in the shapes a log line can take: form fields, JSON members in several
    // spellings, nested objects, a query string and Authorization headers. Values holding an
    // escaped quote check that masking does not stop at that quote and leave the rest readable,
    // and userPassword is a bare number without quotes.
    const QString lines[] = {
        QStringLiteral("POST grant_type=client_credentials&client_id=inter-id&client_secret=inter-secret&x=1"),
        QStringLiteral("{\"client_secret\": \"inter-secret\", \"ClientSecret\":\"inter-secret\", \"MyTaxClientSecret\": \"a\\\"inter-secret\"}"),
        QStringLiteral("Authorization: Bearer tok-inter-secret"),
        QStringLiteral("{\"access_token\": \"tok-inter-secret\", \"token_type\": \"Bearer\"}"),
        QStringLiteral("{\"refresh_token\":\"inter-secret-r\", \"id_token\" : \"inter-secret-i\", \"expires_in\": 3600}"),
        QStringLiteral("{\"username\": \"u1\", \"password\": \"inter-secret\", \"Password\":\"x\\\"inter-secret\", \"pin\": 1}"),
        QStringLiteral("{\"user\": {\"pwd\": \"inter-secret\", \"userPassword\": 12345}}"),
        QStringLiteral("{\"tokens\": {\"AccessToken\": \"inter-secret\", \"refreshToken\": \"inter-secret\"}}"),
        QStringLiteral("grant_type=refresh_token&refresh_token=inter-secret&id_token=inter-secret&password=inter-secret&client_id=inter-id"),
        QStringLiteral("GET /tin?access_token=inter-secret&idValue=1"),
        QStringLiteral("Authorization: Basic aW96MHVkp8XuaeC6"),
    };
    for (const QString& l : lines) ASSERT_TRUE(WriteEInvDayLog(l));
    QFile f(DayLogPath(QDate::currentDate()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString log = QString::fromUtf8(f.readAll());
    // The numeric password and the Basic credential do not contain the word "inter-secret", so
    // each is looked for by itself.
    for (const char* secret : {"inter-secret", "12345", "aW96MHVkp8XuaeC6"})
        EXPECT_FALSE(log.contains(QString::fromLatin1(secret))) << secret << "\n" << log.toStdString();
    // What is not secret stays.
    for (const char* kept : {"client_id=inter-id", "&x=1", "\"token_type\": \"Bearer\"", "\"expires_in\": 3600",
                             "grant_type=refresh_token&", "\"username\": \"u1\"", "\"pin\": 1", "idValue=1"})
        EXPECT_TRUE(log.contains(QString::fromLatin1(kept))) << kept;
}
