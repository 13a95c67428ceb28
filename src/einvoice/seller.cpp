/*
 * Builds the supplier member of an e-invoice document from a company's stored profile and, in the
 * same call, asks the intermediary for that company's access token. The two results travel apart:
 * the block is the return value, while the token goes into the caller's string, so a call can
 * renew the token and still return an empty block. A failure's reason goes into why, which
 * SupplierFailureText turns into the message for the user.
 */
#include "einvoice/seller.h"
#include "core/db.h"
#include "einvoice/transfer.h"
#include "einvoice/webclient.h"
#include "lookup/secrets.h"

QString SupplierFailureText(const QString& why)
{
    const QString text = QStringLiteral("Company E-Invoicing not found, cannot process submition");
    // A reason that only repeats the start of the sentence is dropped: "Company E-Invoicing not
    // found" leaves the sentence alone, while "Fail to get Token" goes on a second line.
    if (why.isEmpty() || text.startsWith(why)) return text;
    return text + QLatin1Char('\n') + why;
}

QString OneLineAddress(const QString& address)
{
    QString a = address;
    // Only the pair is replaced; a lone line feed or carriage return stays in the text.
    return a.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
}

QString GetSupplierBlockAndToken(const QString& compCode, QString& token, QString* why)
{
    // Sets the reason and gives the empty result in one step; on success why is not touched, so
    // callers judge by the result.
    auto fail = [&](const QString& reason) {
        if (why) *why = reason;
        return QString();
    };
    try {
        // The left join keeps a profile whose MISCCode has no row in eMiscCode; an inner join
        // would report that company as having no profile.
        const Recordset p = OpenQuery(
            QStringLiteral("SELECT e.TIN, e.CustTypeID, e.CustType, e.MISCCode, m.MiscName, e.CustName, e.Phone, "
                           "e.Email, e.Postcode, e.City, e.State, e.Country, e.Address "
                           "FROM ECustMast e LEFT JOIN eMiscCode m ON e.MISCCode = m.MiscCode WHERE e.CustID = ?"),
            {compCode});
        QString block;
        if (!p.isEmpty()) {
            auto t = [&](const char* c) { return EInvText(p.text(0, QString::fromLatin1(c))); };
            EInvJson address;
            address["postal_code"] = t("Postcode");
            address["city"] = t("City");
            address["state_code"] = t("State");
            address["country_code"] = t("Country");
            address["addresses"] = EInvJson::array({EInvText(OneLineAddress(p.text(0, QStringLiteral("Address"))))});
            EInvJson supplier;
            supplier["tin"] = t("TIN");
            supplier["identity_number"] = t("CustTypeID");
            supplier["identity_type"] = t("CustType");
            supplier["msic_code"] = t("MISCCode");
            supplier["business_activity"] = t("MiscName");
            supplier["bank_account"] = "";
            supplier["sst"] = "";
            supplier["registration_name"] = t("CustName");
            supplier["telephone"] = t("Phone");
            supplier["email"] = t("Email");
            supplier["address"] = address;
            // A fragment, not a document of its own: the key and the trailing comma are added by
            // hand around the dumped object, so another member must follow it.
            block = QStringLiteral("\"supplier\": ") + QString::fromStdString(supplier.dump()) + QLatin1Char(',');
        }

        // A missing profile does not stop the token request; it is judged only at the exits that
        // have no other failure.
        const auto noProfile = [&] { return block.isEmpty() ? fail(QStringLiteral("Company E-Invoicing not found")) : block; };
        // Without the company's row or the token address the token stays as it was.
        const Recordset c = OpenQuery(QStringLiteral("SELECT ClientID, ClientSecret FROM CompMast WHERE CompCode = ?"), {compCode});
        if (c.isEmpty()) return noProfile();
        const QString url = EInvSetting(QStringLiteral("GetTokenInv"));
        if (url.isEmpty()) return noProfile();
        QString err;
        // An unreadable secret ends the call before any request goes out, with the token unchanged
        // and the finished block dropped.
        const auto secret = DecryptSecret(c.text(0, QStringLiteral("ClientSecret")), &err);
        if (!secret) return fail(err);
        const HttpReply r = SendHttpRequest(
            url, QStringLiteral("POST"),
            FormBody({{QStringLiteral("grant_type"), QStringLiteral("client_credentials")},
                      {QStringLiteral("client_id"), c.text(0, QStringLiteral("ClientID"))},
                      {QStringLiteral("client_secret"), *secret}}),
            QString(), QStringLiteral("form"));
        if (!r.arrived) return fail(r.error);
        // An empty reply keeps the token; a reply without access_token (a refusal) empties it.
        if (!r.body.isEmpty()) {
            const auto access = ReplyMember(r.body, "access_token");
            if (!access) return fail(QStringLiteral("Fail to get Token"));
            token = *access;
        }
        return noProfile();
    } catch (const DbError& e) {
        return fail(e.text());
    }
}
