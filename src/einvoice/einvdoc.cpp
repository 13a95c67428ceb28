/*
 * Writes the JSON text of the requests to the e-invoice service, prices document lines and reads
 * the service's replies. Request bodies are built as EInvJson values and turned into text by one
 * recursive writer, so they share one spacing. Replies are parsed and checked member by member; a
 * shape that does not fit gives an empty, unreadable or unclear result for the caller to act on.
 */
#include "einvoice/einvdoc.h"
#include <limits>

namespace {
// Walks objects and arrays itself and leaves only plain values to dump(), which gives a blank
// after each colon and none after commas: {"reason": "Invoice Cancel"}. Keys go through dump()
// too, for their quotes and escapes.
QString written(const EInvJson& v)
{
    if (v.is_object()) {
        QStringList parts;
        for (auto it = v.begin(); it != v.end(); ++it)
            parts << QString::fromStdString(EInvJson(it.key()).dump()) + QStringLiteral(": ") + written(it.value());
        return QLatin1Char('{') + parts.join(QLatin1Char(',')) + QLatin1Char('}');
    }
    if (v.is_array()) {
        QStringList parts;
        for (const auto& e : v) parts << written(e);
        return QLatin1Char('[') + parts.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    return QString::fromStdString(v.dump());
}
}


QString EInvMember(const char* name, const EInvJson& value)
{
    return QString::fromStdString(EInvJson(std::string(name)).dump()) + QStringLiteral(": ") + written(value);
}

Money EInvUnitPrice(Money amount, qint64 quantity)
{
    if (quantity <= 0) return amount;
    // Ten-thousandths divided, then rounded half away from zero to cents.
    const int64_t raw = amount.raw();
    const int64_t q = raw / quantity;
    const int64_t r = raw % quantity;
    int64_t v = q;
    // The remainder carries the sign of the amount, so its size is compared and the step goes away
    // from zero. 20.00 over 3: 200000 / 3 is 66666 remainder 2, 4 >= 3 makes it 66667, which
    // rounds to 6.67.
    if (2 * (r < 0 ? -r : r) >= quantity) v += raw < 0 ? -1 : 1;
    return Money::fromRaw(v).roundHalfAway(2);
}

EInvLinePrice EInvLinePricing(Money amount, qint64 quantity)
{
    const Money cents = amount.roundHalfAway(2);
    const int64_t raw = cents.raw();
    // One cent is 100 raw units, so a remainder of 0 means the unit price is whole cents: 495000 %
    // 300 is 0 for 49.50 over 3, while 10000000 % 300 is 100 for 1,000.00 over 3. The limit on the
    // quantity keeps quantity * 100 from overflowing.
    if (quantity > 0 && quantity <= std::numeric_limits<int64_t>::max() / 100 && raw % (quantity * 100) == 0) return {quantity, Money::fromRaw(raw / quantity)};
    return {1, cents};
}

QString ReplyUuid(const QString& reply)
{
    const auto doc = ParseReply(reply);
    if (!doc || !doc->is_object()) return QString();
    const auto it = doc->find("uuid");
    if (it == doc->end() || !it->is_string()) return QString();
    const QString u = QString::fromStdString(it->get<std::string>());
    if (u.contains(QLatin1Char(' ')) || u.contains(QLatin1Char('"'))) return QString();
    return u;
}

QString EInvCancelBody() { return written(EInvJson{{"reason", "Invoice Cancel"}}); }

QString EInvStatusBody(const QString& uuid)
{
    EInvJson body;
    body["uuid"] = EInvJson::array({uuid.toStdString()});
    return written(body);
}

StatusReply ReadStatusReply(const QString& reply)
{
    StatusReply out;
    // Compares the text right after the first two characters, before any parsing, so a reply with
    // a blank ahead of the member name does not match.
    if (reply.mid(2, 7) == QLatin1String("message")) {
        out.readable = true;
        out.errorReply = true;
        return out;
    }
    const auto doc = ParseReply(reply);
    if (!doc || !doc->is_object()) return out;
    const auto data = doc->find("data");
    if (data == doc->end() || !data->is_array() || data->empty()) return out;
    const auto& first = (*data)[0];
    out.readable = first.is_object();
    out.uuid = JsonMemberText(first, "uuid").value_or(QString());
    out.status = JsonMemberText(first, "status").value_or(QString());
    out.url = JsonMemberText(first, "url").value_or(QString());
    return out;
}

QString EInvLookupBody(const QString& documentNumber)
{
    EInvJson body;
    body["document_number"] = EInvJson::array({documentNumber.toStdString()});
    return written(body);
}

LookupReply ReadLookupReply(const QString& reply, const QString& documentNumber)
{
    LookupReply out;
    if (reply.mid(2, 7) == QLatin1String("message")) return out;
    const auto doc = ParseReply(reply);
    if (!doc || !doc->is_object()) return out;
    const auto data = doc->find("data");
    if (data == doc->end() || !data->is_array()) return out;
    // The one path to NotFound; the other early returns keep the default Unclear, which holds back
    // a second sending.
    if (data->empty()) {
        out.outcome = LookupOutcome::NotFound;
        return out;
    }
    for (const auto& e : *data) {
        if (JsonMemberText(e, "document_number").value_or(QString()) != documentNumber) continue;
        const QString uuid = JsonMemberText(e, "uuid").value_or(QString());
        // An element with an unusable uuid is passed over, so a later one of the same number can
        // still be found.
        if (uuid.isEmpty() || uuid.contains(QLatin1Char(' ')) || uuid.contains(QLatin1Char('"'))) continue;
        out.outcome = LookupOutcome::Found;
        out.uuid = uuid;
        return out;
    }
    return out;
}

void LogEInvExchange(const QString& label, const QString& text) { WriteEInvDayLog(label + QLatin1Char(' ') + text); }
