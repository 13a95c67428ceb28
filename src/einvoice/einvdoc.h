#pragma once
// E-invoice documents as the intermediary takes them: the message text form, the reading of
// a reply's uuid, the cancel and status requests.
#include "core/money.h"
#include "einvoice/webclient.h"
#include <QString>
#include <optional>

// A member written as in a message ("name": value).
QString EInvMember(const char* name, const EInvJson& value);

// The price of one unit: the amount divided by the quantity, rounded to cents (the amount
// itself for a quantity of 0 or less).
Money EInvUnitPrice(Money amount, qint64 quantity);

// The quantity and unit price of a document line, so that quantity x unit price is the
// line's amount (in cents) exactly: its own quantity when the amount divides into whole cents
// by it (49.50 over 3: 3 at 16.50), else 1 at the whole amount (1,000.00 over 3: 1 at 1000).
struct EInvLinePrice {
    qint64 quantity = 1;
    Money unitPrice;
};
EInvLinePrice EInvLinePricing(Money amount, qint64 quantity);

// The uuid a reply gives: its "uuid" member as text, whatever its length. Empty for a reply
// that is no object, lacks the member or holds blanks or quotes in it.
QString ReplyUuid(const QString& reply);

// The cancel request body.
QString EInvCancelBody();
// The status request body for one uuid.
QString EInvStatusBody(const QString& uuid);

struct StatusReply {
    bool readable = false;     // an error reply or an object with a "data" array holding an element
    bool errorReply = false;   // the service's {"message": ...}
    QString uuid, status, url; // the first element of "data"
};
StatusReply ReadStatusReply(const QString& reply);

// The search of the status endpoint for a document by its number, for a document whose
// submission got no answer: {"document_number": ["P1"]}. The service answers as for a
// status request; an empty "data" array means it holds no document of that number.
QString EInvLookupBody(const QString& documentNumber);
enum class LookupOutcome { Found, NotFound, Unclear };
struct LookupReply {
    LookupOutcome outcome = LookupOutcome::Unclear;
    QString uuid;   // Found: the uuid of the first element of that document number
};
// Unclear for an error reply, an unreadable one, or elements none of which is that document
// with a uuid: only NotFound lets the document be sent again.
LookupReply ReadLookupReply(const QString& reply, const QString& documentNumber);

// The day-log line of an exchange: its label and the text (secrets blanked out).
void LogEInvExchange(const QString& label, const QString& text);
