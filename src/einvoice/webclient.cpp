/*
 * Sends requests through libcurl and turns what comes back into an HttpReply, with helpers that
 * build message bodies beforehand and read replies afterwards. The function table from Curl
 * supplies the libcurl calls, and collect gathers the body while easy_perform runs. Callers look
 * at arrived first, then at status, since an HTTP error also counts as an arrived reply.
 * ParseReply is the common gate for the reply readers, and log text goes through RedactSecrets
 * before it is written.
 */
#include "einvoice/webclient.h"
#include "core/curl.h"
#include "core/install.h"
#include "core/logs.h"
#include <QRegularExpression>
#include <QUrl>
#include <memory>

namespace {
// The flag is needed because stopping from collect reaches the caller as a plain write error,
// which has other causes too.
struct Received {
    std::string body;
    bool tooLarge = false;
};

// Called once per chunk, possibly many times. The limit is inclusive: with 1,048,000 bytes held, a
// chunk of 576 still fits and one of 577 stops the transfer.
size_t collect(char* data, size_t size, size_t n, void* out)
{
    auto* r = static_cast<Received*>(out);
    if (r->body.size() + size * n > size_t(kEInvReplyMax)) {
        r->tooLarge = true;
        return 0;  // libcurl stops the transfer
    }
    r->body.append(data, size * n);
    return size * n;
}

// A missing, non-numeric, zero or negative setting gives the fallback. Zero must not get through,
// because libcurl reads a CURLOPT_TIMEOUT of 0 as no limit.
long seconds(const char* key, long fallback)
{
    bool ok = false;
    const long v = InstallSetting(QString::fromLatin1(key)).toLong(&ok);
    return ok && v > 0 ? v : fallback;
}
}

QString RefusedEInvUrl(const QString& url)
{
    // The text itself must begin with the scheme: libcurl guesses one for an address without.
    const QUrl u(url);
    if (url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive) && u.isValid() && !u.host().isEmpty())
        return QString();
    // User name, password, query and fragment are left out of a valid address, as the message may
    // be displayed or logged.
    const QString shown = u.isValid() ? u.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment)
                                      : url.left(80);
    return QStringLiteral("E-Invoicing address must begin with https://, nothing sent to: ") + shown;
}

HttpReply SendHttpRequest(const QString& url, const QString& method, const QString& body,
                          const QString& bearerToken, const QString& contentKind)
{
    // arrived starts false, so each early return below reports that no response came.
    HttpReply reply;
    // Credentials and tokens travel only over TLS: nothing is sent to any other address.
    reply.error = RefusedEInvUrl(url);
    if (!reply.error.isEmpty()) return reply;
    const CurlFunctions* lib = Curl(&reply.error);
    if (!lib) return reply;
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(lib->easy_init(), lib->easy_cleanup);
    if (!curl) {
        reply.error = QStringLiteral("The web client cannot start.");
        return reply;
    }
    // These buffers must outlive easy_perform: libcurl keeps the CURLOPT_POSTFIELDS pointer
    // without copying the bytes.
    const QByteArray u = url.toUtf8();
    const QByteArray m = method.toUpper().toUtf8();
    const QByteArray b = body.toUtf8();
    const QByteArray ca = InstallSetting(QStringLiteral("EInvCAFile")).toUtf8();
    Received received;
    char errorText[CURL_ERROR_SIZE] = {};

    curl_slist* headers = nullptr;
    if (contentKind == QLatin1String("json")) headers = lib->slist_append(headers, "Content-Type: application/json");
    else if (contentKind == QLatin1String("form"))
        headers = lib->slist_append(headers, "Content-Type: application/x-www-form-urlencoded");
    else
        headers = lib->slist_append(headers, "Content-Type:");  // libcurl adds none of its own either
    QByteArray auth;
    if (!bearerToken.isEmpty()) {
        auth = "Authorization: Bearer " + bearerToken.toUtf8();
        headers = lib->slist_append(headers, auth.constData());
    }
    // libcurl's "Expect" is switched off as well.
    headers = lib->slist_append(headers, "Expect:");
    // Ownership is taken after the last append, since each slist_append returns the head to go on
    // with. The list must stay alive through the transfer.
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headerList(headers, lib->slist_free_all);

    CURL* c = curl.get();
    lib->easy_setopt(c, CURLOPT_URL, u.constData());
    // This sets just the method word; the branches below decide how the body is handled. A GET
    // drops any body, an empty POST or PUT sends length 0, and a DELETE without a body matches
    // neither branch.
    lib->easy_setopt(c, CURLOPT_CUSTOMREQUEST, m.constData());
    if (m == "GET") {
        lib->easy_setopt(c, CURLOPT_HTTPGET, 1L);
    } else if (!b.isEmpty() || m == "POST" || m == "PUT") {
        lib->easy_setopt(c, CURLOPT_POSTFIELDS, b.constData());
        lib->easy_setopt(c, CURLOPT_POSTFIELDSIZE, long(b.size()));
    }
    lib->easy_setopt(c, CURLOPT_HTTPHEADER, headers);
    lib->easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    lib->easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ca.isEmpty()) lib->easy_setopt(c, CURLOPT_CAINFO, ca.constData());
    lib->easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
    // A redirect is not followed, so a 3xx status comes back as an ordinary reply and the bearer
    // token goes to no second address.
    lib->easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    lib->easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    lib->easy_setopt(c, CURLOPT_CONNECTTIMEOUT, seconds("EInvConnectTimeout", 15));
    lib->easy_setopt(c, CURLOPT_TIMEOUT, seconds("EInvTimeout", 60));
    // Refuses a reply whose announced length is too large before it is read; collect catches one
    // that announces no length.
    lib->easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(kEInvReplyMax));
    lib->easy_setopt(c, CURLOPT_WRITEFUNCTION, &collect);
    lib->easy_setopt(c, CURLOPT_WRITEDATA, &received);
    lib->easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode rc = lib->easy_perform(c);
    // Tested before the general failure, which would otherwise hide the size limit behind a write
    // error.
    if (received.tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
        reply.error = QStringLiteral("The web service's reply is larger than %1 KB, more than any reply it gives: it was not read")
                          .arg(kEInvReplyMax / 1024);
        return reply;
    }
    if (rc != CURLE_OK) {
        // The buffer holds the detailed reason when libcurl wrote one; if it is empty, the general
        // text of the code is used.
        reply.error = QString::fromUtf8(errorText[0] ? errorText : lib->easy_strerror(rc));
        return reply;
    }
    reply.arrived = true;
    lib->easy_getinfo(c, CURLINFO_RESPONSE_CODE, &reply.status);
    reply.body = QString::fromUtf8(received.body.data(), qsizetype(received.body.size()));
    return reply;
}

EInvJson EInvText(const QVariant& value)
{
    return value.isNull() ? std::string() : value.toString().toStdString();
}

QString QuoteJsonText(const QVariant& value)
{
    return QString::fromStdString(EInvJson(EInvText(value)).dump());
}

std::optional<Money> FormatEInvAmount(const QVariant& amount)
{
    // Null must be handled before the switch, where it would be turned into empty text and parsed
    // as an amount.
    if (amount.isNull() || !amount.isValid()) return Money();
    std::optional<Money> m;
    switch (amount.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        m = Money::fromDouble(amount.toDouble());
        break;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        m = Money::fromWhole(amount.toLongLong());
        break;
    default:
        m = Money::parse(amount.toString().trimmed());
    }
    if (!m) return std::nullopt;
    return m->roundHalfAway(2);
}

EInvJson EInvAmountJson(Money amount)
{
    // Raw units are ten-thousandths: 1500000 becomes the integer 150, and 1505000 the double
    // 150.5. Whole amounts go as integers because a double would be written as 150.0.
    if (amount.raw() % 10000 == 0) return EInvJson(amount.raw() / 10000);
    return EInvJson(amount.toDouble());
}

QString FormEncode(const QString& value)
{
    QString out;
    for (const char ch : value.toUtf8()) {
        // The cast keeps bytes above 127 from being negative where char is signed. For example, "a
        // b&" gives "a+b%26", and é gives "%C3%A9" from its two bytes.
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
            || c == '_' || c == '*')
            out += QLatin1Char(char(c));
        else if (c == ' ')
            out += QLatin1Char('+');
        else
            out += QStringLiteral("%%1").arg(uint(c), 2, 16, QLatin1Char('0')).toUpper();
    }
    return out;
}

QString FormBody(const QList<QPair<QString, QString>>& pairs)
{
    QStringList parts;
    // Names are written unencoded, so they must already suit a form. Encoding the value keeps an
    // "&" or "=" inside it from splitting the pair.
    for (const auto& [name, value] : pairs) parts << name + QLatin1Char('=') + FormEncode(value);
    return parts.join(QLatin1Char('&'));
}

std::optional<nlohmann::json> ParseReply(const QString& reply)
{
    const QString t = reply.trimmed();
    if (t.isEmpty() || (t.front() != QLatin1Char('{') && t.front() != QLatin1Char('['))) return std::nullopt;
    // The false argument turns exceptions off; a parse failure gives a discarded value instead.
    auto doc = nlohmann::json::parse(t.toStdString(), nullptr, false);
    if (doc.is_discarded()) return std::nullopt;
    return doc;
}

bool IsRefusalReply(long status, const QString& body)
{
    // A time-out, a conflict (the document may be there already) or too many requests say
    // nothing of the document; neither does any other form than the service's own.
    if (status < 400 || status > 499 || status == 408 || status == 409 || status == 425 || status == 429) return false;
    const auto doc = ParseReply(body);
    // A uuid means the service may have taken the document, so such a reply is not a refusal
    // whatever else it says.
    if (!doc || !doc->is_object() || doc->contains("uuid")) return false;
    // One filled member is enough: with status 400, an empty message beside errors ["x"] is a
    // refusal, while an empty message alone is not. Numbers and booleans do not count as a reason.
    for (const char* name : {"message", "error", "errors"}) {
        const auto it = doc->find(name);
        if (it == doc->end() || it->is_null()) continue;
        if ((it->is_string() && !it->get<std::string>().empty()) || (it->is_array() && !it->empty())
            || (it->is_object() && !it->empty()))
            return true;
    }
    return false;
}

std::optional<QString> JsonMemberText(const nlohmann::json& doc, const char* name)
{
    if (!doc.is_object()) return std::nullopt;
    const auto it = doc.find(name);
    if (it == doc.end() || it->is_null()) return QString();
    if (it->is_string()) return QString::fromStdString(it->get<std::string>());
    // Other kinds are given as compact JSON: 5 as "5", true as "true", a nested object as its
    // whole text.
    return QString::fromStdString(it->dump());
}

std::optional<QString> ReplyMember(const QString& reply, const char* name)
{
    const auto doc = ParseReply(reply);
    if (!doc) return std::nullopt;
    return JsonMemberText(*doc, name);
}

QString RedactSecrets(const QString& text)
{
    // A name that ends in secret, token, password or pwd: client_secret, ClientSecret,
    // access_token, refresh_token, id_token, password, userPassword, pwd, ...
    static const QString name = QStringLiteral("[A-Za-z0-9_.-]*(?:secret|token|password|passwd|pwd)");
    // The look-behind makes a match start at the beginning of a name, and the value ends at "&",
    // white space or a quote.
    static const QRegularExpression form(QStringLiteral("(?<![A-Za-z0-9_.-])(") + name + QStringLiteral("=)[^&\\s\"]*"),
                                         QRegularExpression::CaseInsensitiveOption);
    // A member's value: a string, or a bare number or word.
    static const QRegularExpression member(QStringLiteral("(\"") + name
                                               + QStringLiteral("\"\\s*:\\s*)(?:\"(?:[^\"\\\\]|\\\\.)*\"|[^\\s,}\\]\"]+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression scheme(QStringLiteral("((?:Bearer|Basic)\\s+)[^\\s\"]+"), QRegularExpression::CaseInsensitiveOption);
    QString t = text;
    // Group 1 is the name with its separator, put back before the asterisks. The name pattern must
    // keep its groups non-capturing, or \1 would still need checking in each expression.
    t.replace(form, QStringLiteral("\\1***"));
    // The replacement is quoted even for a bare value, so "pwd":123 becomes "pwd":"***" and stays
    // valid JSON.
    t.replace(member, QStringLiteral("\\1\"***\""));
    t.replace(scheme, QStringLiteral("\\1***"));
    return t;
}

bool WriteEInvDayLog(const QString& text) { return WriteDayLogLine(RedactSecrets(text)); }
