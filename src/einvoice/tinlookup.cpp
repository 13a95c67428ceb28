/*
 * Finds a taxpayer number from an identity type and value by asking the tax authority's service.
 * ChooseTaxCredentials picks the client id and secret that the caller puts into the request;
 * LookupTin trades them for a token through fetchToken when it holds none, then searches with it.
 * The token is the state that ties the steps together: a failed search empties it, which makes the
 * next round fetch a new one. When the caller supplies the token string, a good token also serves
 * later lookups.
 */
#include "einvoice/tinlookup.h"
#include "core/db.h"
#include "core/prompts.h"
#include "einvoice/transfer.h"
#include "einvoice/webclient.h"
#include "lookup/secrets.h"

TaxCredentials ChooseTaxCredentials(const QString& code)
{
    // Customer codes are tried first, so a code that exists as both a customer and a company is
    // taken as the customer's.
    QString comp = QueryValue(QStringLiteral("SELECT CompCode FROM CustMast WHERE CustID = ?"), {code});
    if (comp.isEmpty()) comp = code;
    TaxCredentials c;
    const Recordset rs = OpenQuery(QStringLiteral("SELECT MyTaxClientID, MyTaxClientSecret FROM CompMast WHERE CompCode = ?"), {comp});
    if (!rs.isEmpty()) {
        c.clientId = rs.text(0, QStringLiteral("MyTaxClientID"));
        QString err;
        const auto secret = DecryptSecret(rs.text(0, QStringLiteral("MyTaxClientSecret")), &err);
        // The secret is read before the client id is tested, so an unreadable one throws even
        // where the installation's pair would have been used.
        if (!secret) throw DbError(err);
        c.clientSecret = *secret;
    }
    // Id and secret are replaced together, so a company's secret is not paired with the
    // installation's id.
    if (c.clientId.isEmpty()) {
        c.clientId = EInvSetting(QStringLiteral("Getclient_id"));
        c.clientSecret = EInvSetting(QStringLiteral("Getclient_secret"));
    }
    return c;
}

namespace {
// A token into token; false (after its one message) when none could be had.
bool fetchToken(const TinLookupRequest& q, QString& token)
{
    const QString url = EInvSetting(QStringLiteral("GetTokenURL"));
    if (url.isEmpty()) {
        MsgBox(QStringLiteral("Missing get Token URL"), MsgCritical, q.title);
        return false;
    }
    const HttpReply r = SendHttpRequest(url, QStringLiteral("POST"),
                                        FormBody({{QStringLiteral("grant_type"), QStringLiteral("client_credentials")},
                                                  {QStringLiteral("scope"), QStringLiteral("InvoicingAPI")},
                                                  {QStringLiteral("client_id"), q.credentials.clientId},
                                                  {QStringLiteral("client_secret"), q.credentials.clientSecret}}),
                                        QString(), QStringLiteral("form"));
    // No reply and a reply without access_token both leave token empty, and since this may be the
    // caller's own string, an old token does not survive a failed fetch.
    token = r.arrived ? ReplyMember(r.body, "access_token").value_or(QString()) : QString();
    if (token.isEmpty()) {
        // No response at all: its reason (a refused certificate, say) follows on a line of its own.
        MsgBox(QStringLiteral("Fail to get Token") + (r.arrived ? QString() : QLatin1Char('\n') + r.error), MsgCritical, q.title);
        return false;
    }
    return true;
}
}

void LookupTin(const TinLookupRequest& q, QString& tinBox)
{
    QString local;
    // Works on the caller's string directly when there is one, so clearing or renewing the token
    // here is seen by the next lookup.
    QString& token = q.token ? *q.token : local;
    try {
        for (int searches = 0;; ) {
            // Tested before the token is fetched: after the fourth failed search the counter is 4,
            // so the loop ends without asking for a token that no search would use.
            if (searches > 3) {
                MsgBox(QStringLiteral("Fail to get TIN, Please try later"), MsgCritical, q.title);
                return;
            }
            // A failed fetch ends the lookup at once, since fetchToken has already shown its
            // message; only searches are repeated.
            if (token.isEmpty() && !fetchToken(q, token)) return;
            ++searches;
            const QString url = EInvSetting(QStringLiteral("GetTINURL"));
            if (url.isEmpty()) {
                MsgBox(QStringLiteral("Missing get TIN URL"), MsgCritical, q.title);
                return;
            }
            // The address is tested before the request because the token travels with it; a
            // non-empty text is the reason for refusal.
            if (const QString refused = RefusedEInvUrl(url); !refused.isEmpty()) {
                MsgBox(refused, MsgCritical, q.title);
                return;
            }
            // Both values are encoded, so an ampersand or a blank in an identity number cannot
            // split or cut the query.
            const QString query = QStringLiteral("?idType=") + FormEncode(q.idType) + QStringLiteral("&idValue=")
                                  + FormEncode(q.idValue);
            const HttpReply r = SendHttpRequest(url + query, QStringLiteral("GET"), QString(), token, QStringLiteral("form"));
            if (q.replyBox) *q.replyBox = r.body;
            if (!r.arrived || r.body.isEmpty()) {
                token.clear();
                continue;
            }
            const auto doc = ParseReply(r.body);
            if (doc && doc->is_object()) {
                const QString tin = JsonMemberText(*doc, "tin").value_or(QString());
                // An object without a tin counts as a failed search, like an empty reply, and is
                // retried with a new token. A reply that is no JSON object is not retried.
                if (tin.isEmpty()) {
                    token.clear();
                    continue;
                }
                tinBox = tin;
            }
            if (tinBox.isEmpty()) MsgBox(r.body, MsgCritical, q.title);
            return;
        }
    } catch (const DbError& e) {
        MsgBox(e.text(), MsgCritical, q.title);
    }
}
