#pragma once
// The web client of e-invoicing: one request operation, the JSON value forms and the
// reading of replies.
#include "core/money.h"
#include <QString>
#include <QVariant>
#include <nlohmann/json.hpp>
#include <optional>

// A message in its fixed member order.
using EInvJson = nlohmann::ordered_json;

struct HttpReply {
    bool arrived = false;   // false: no response at all (unreachable, broken, timed out, TLS refused)
    long status = 0;        // the HTTP status code, beside the body
    QString body;           // the body as sent, read as UTF-8
    QString error;          // why no response arrived
};

// The message refusing an address that is not https:// (with a host); empty for a good one.
QString RefusedEInvUrl(const QString& url);

// The largest reply read: a reply of the services is a few KB at most.
inline constexpr long kEInvReplyMax = 1024 * 1024;

// One request, only to an https:// address (any other fails unsent). Content kind "json" or "form" (matched exactly) sets the Content-Type; a
// non-empty bearer token adds "Authorization: Bearer ...". The server's certificate is
// always verified, against kestrel.ini's EInvCAFile when it names one; EInvConnectTimeout
// and EInvTimeout (seconds, kestrel.ini) bound the connection and the whole transfer. A reply
// larger than kEInvReplyMax is not read: the transfer stops there, and nothing arrived.
HttpReply SendHttpRequest(const QString& url, const QString& method, const QString& body,
                          const QString& bearerToken, const QString& contentKind);

// A value as a JSON string token: null gives "".
QString QuoteJsonText(const QVariant& value);
// An amount rounded to cents ("0.00" then ".00" removed): null gives 0; nullopt for a
// value that is not a number (the empty text included).
std::optional<Money> FormatEInvAmount(const QVariant& amount);
// An amount as a JSON number in its shortest form (150, 150.5, -20).
EInvJson EInvAmountJson(Money amount);
// A text value of a message: null gives the empty string.
EInvJson EInvText(const QVariant& value);

// The form encoding of one value: letters, digits and "-._*" kept, a blank as "+",
// every other UTF-8 byte as %XX.
QString FormEncode(const QString& value);
// name=value pairs joined by "&", each value form-encoded.
QString FormBody(const QList<QPair<QString, QString>>& pairs);

// A reply read as a document: an object or array when the text begins (after white
// space) with "{" or "["; nullopt for any other text or a text that does not parse.
std::optional<nlohmann::json> ParseReply(const QString& reply);
// A member of an object reply as text: missing or null reads as empty, a number as its
// text. nullopt when the reply is not an object (a failed look-up).
std::optional<QString> ReplyMember(const QString& reply, const char* name);
std::optional<QString> JsonMemberText(const nlohmann::json& doc, const char* name);
// Whether a reply is the service's refusal of the request, which therefore took nothing: a
// client error status (not 408, 409, 425 or 429) with a JSON object that holds no uuid and
// says why (a non-empty message, error or errors member). An error page of a gateway, an
// unreadable text, a time-out or a server error is none.
bool IsRefusalReply(long status, const QString& body);

// A text for the day log with every secret, token and password blanked out: form pairs and
// JSON members whose name ends in secret, token, password or pwd (any letter case), and the
// credentials of Bearer and Basic authorization.
QString RedactSecrets(const QString& text);
// One day-log line of an e-invoice exchange, secrets blanked out.
bool WriteEInvDayLog(const QString& text);
