/*
 * Stores self-billed invoices with their lines, and submits, cancels and queries them at the
 * e-invoice service. An invoice is saved first, which gives it its SID, and then submitted; the
 * uuid the service returns is what cancelling and status queries need. Around a submission the
 * SendState column holds a mark, committed before the request and removed once the outcome is
 * known, so that an invoice whose answer was lost is looked up before it is sent again. The calls
 * to the service report through SelfBillOutcome, which keeps the service's answer apart from the
 * success of the local record.
 */
#include "einvoice/selfbill.h"
#include "core/checks.h"
#include "core/datecheck.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/numbering.h"
#include "einvoice/einvdoc.h"
#include "einvoice/seller.h"
#include "einvoice/webclient.h"
#include <QUrl>

namespace {
// The columns that insert and update share, with their values.
QList<QPair<QString, QVariant>> headColumns(const SelfBill& b)
{
    // The order here is also the order of the bound values in SaveSelfBill. An invalid date
    // becomes a typed null. uuid, SendState, UserID and DateCreated are left out, so editing an
    // invoice cannot overwrite them; SelfBillStatus is in the list, so a save writes back the
    // status the struct holds.
    return {{QStringLiteral("InvoiceNo"), b.InvoiceNo},
            {QStringLiteral("TrxDate"), b.TrxDate.isValid() ? QVariant(b.TrxDate) : QVariant(QMetaType::fromType<QDate>())},
            {QStringLiteral("CompCode"), b.CompCode},
            {QStringLiteral("SuppTin"), b.SuppTin},
            {QStringLiteral("SuppIDNo"), b.SuppIDNo},
            {QStringLiteral("SuppIDType"), b.SuppIDType},
            {QStringLiteral("SuppMiscCode"), b.SuppMiscCode},
            {QStringLiteral("SuppBankAcc"), b.SuppBankAcc},
            {QStringLiteral("SuppSST"), b.SuppSST},
            {QStringLiteral("SuppName"), b.SuppName},
            {QStringLiteral("SuppTel"), b.SuppTel},
            {QStringLiteral("SuppEmail"), b.SuppEmail},
            {QStringLiteral("SuppAdd"), b.SuppAdd},
            {QStringLiteral("SuppPostCode"), b.SuppPostCode},
            {QStringLiteral("SuppCity"), b.SuppCity},
            {QStringLiteral("SuppState"), b.SuppState},
            {QStringLiteral("SuppCountry"), b.SuppCountry},
            {QStringLiteral("SelfBillTaxAmt"), b.SelfBillTaxAmt.toSql()},
            {QStringLiteral("SelfBillTaxCat"), b.SelfBillTaxCat},
            {QStringLiteral("SelfBillAmt"), b.SelfBillAmt.toSql()},
            {QStringLiteral("SelfBillStatus"), b.SelfBillStatus}};
}

// SendState of an invoice from just before its submission goes until its outcome is known.
const QString kUnknown = QStringLiteral("Unknown");

// An update that touches no row is raised as an error. SubmitSelfBill relies on this: without a
// stored mark it must not send.
void setSendState(const QString& sid, const QVariant& state)
{
    Transaction tx;
    if (Exec(QStringLiteral("UPDATE SelfBillMast SET SendState = ? WHERE SID = ?"), {state, sid}) == 0)
        throw DbError(QStringLiteral("Record not found"));
    tx.commit();
}

// The uuid and the removal of the mark go in one statement, so this write cannot leave the one
// without the other. If it fails, the mark stays and the next submission starts with a lookup.
void recordUuid(const QString& sid, const QString& uuid)
{
    Transaction tx;
    if (Exec(QStringLiteral("UPDATE SelfBillMast SET uuid = ?, SendState = NULL WHERE SID = ?"), {uuid, sid}) == 0)
        throw DbError(QStringLiteral("Record not found"));
    tx.commit();
}

// Leaves uuid alone, so a cancelled invoice keeps it and SubmitSelfBill still refuses it as
// already submitted.
void recordStatus(const QString& sid, const QString& status)
{
    Transaction tx;
    if (Exec(QStringLiteral("UPDATE SelfBillMast SET SelfBillStatus = ? WHERE SID = ?"), {status, sid}) == 0)
        throw DbError(QStringLiteral("Record not found"));
    tx.commit();
}

QString notRecordedLine(const QString& what, const QString& sid, const QString& value, const QString& err)
{
    // The arg overload with several strings replaces all places in one pass, so a "%1" inside the
    // driver's text is not taken for a placeholder.
    return QStringLiteral("SelfBillMast not recorded (%1) for %2: %3: %4").arg(what, sid, value, err);
}
}

// Tax of a line from its amount without tax and a rate in percent. 123.45 at 6 is raw 1234500
// times 60000 = 74070000000; divided by 1000000 this gives 74070, that is 7.4070, and the last
// step makes it 7.41. The product is taken in 128 bits because two 64-bit factors can exceed 64
// bits.
Money SelfBillLineTax(Money amount, Money ratePercent)
{
    // raw(a) * raw(r) / 10000 (rate) / 100 (percent), in ten-thousandths, then to cents.
    const __int128 p = static_cast<__int128>(amount.raw()) * ratePercent.raw();
    const __int128 d = 1000000;
    __int128 q = p / d;
    const __int128 r = p % d;
    // Division truncates toward zero and the remainder takes the sign of p, hence the absolute
    // value and the signed step. For p = -1500000, q is -1 and r is -500000, twice which reaches d
    // in size, so q becomes -2: halves go away from zero for credits and charges alike.
    if (2 * (r < 0 ? -r : r) >= d) q += p < 0 ? -1 : 1;
    return Money::fromRaw(static_cast<int64_t>(q)).roundHalfAway(2);
}

// Gives the message of the first value too long for its column, the head before the lines, or an
// empty string. SaveSelfBill calls it before opening its transaction, so the user gets a message
// naming the place instead of a driver's error.
QString SelfBillTooLong(const SelfBill& bill)
{
    QHash<QString, QString> values;
    for (const auto& [c, v] : headColumns(bill)) values[c] = v.toString();
    QStringList cols;
    // The names are collected apart from the hash because a QHash has no fixed order, and the
    // order of this list should follow headColumns.
    for (const auto& [c, v] : headColumns(bill)) cols << c;
    if (const auto t = FindTooLongValue(QStringLiteral("SelfBillMast"), cols, [&](const QString& c) { return values.value(c); }))
        return ColumnTooLongMessage(*t);
    for (int i = 0; i < bill.lines.size(); ++i) {
        const SelfBillLine& l = bill.lines[i];
        const QHash<QString, QString> lv{{QStringLiteral("SelfBillDesc"), l.desc},
                                         {QStringLiteral("SelfBillClassCode"), l.classCode},
                                         {QStringLiteral("SelfBillTaxCat"), l.taxCode}};
        if (const auto t = FindTooLongValue(QStringLiteral("SelfBillTrans"), lv.keys(), [&](const QString& c) { return lv.value(c); }))
            return QStringLiteral("Item No %1 ").arg(i + 1) + ColumnTooLongMessage(*t);
    }
    return QString();
}

// An empty SID means insert, any other means update. Date and lengths are checked before the
// database is written. On success a new bill carries its SID; UserID and DateCreated are written
// to the row but not set in the struct.
bool SaveSelfBill(SelfBill& bill, QString* error)
{
    const QString badDate = !bill.TrxDate.isValid()              ? QStringLiteral("Date required")
                            : !IsTypedDateInRange(bill.TrxDate) ? QStringLiteral("Invalid Date")
                                                                 : QString();
    if (!badDate.isEmpty()) {
        if (error) *error = badDate;
        return false;
    }
    const QString tooLong = SelfBillTooLong(bill);
    if (!tooLong.isEmpty()) {
        if (error) *error = tooLong;
        return false;
    }
    // A new number is put into the bill before the inserts run. If one fails, the old SID has to
    // come back: with the new one left in, the next save would take the update branch and find no
    // row.
    const QString before = bill.SID;
    try {
        Transaction tx;
        const auto cols = headColumns(bill);
        QStringList names;
        QVariantList binds;
        for (const auto& [c, v] : cols) {
            names << c;
            binds << v;
        }
        if (bill.SID.isEmpty()) {
            bill.SID = NextDocumentNo(QStringLiteral("SB"), bill.CompCode, true);
            // The list is made one longer than needed and cut by mid. SID, the 21 shared columns,
            // uuid, UserID and DateCreated make 25 columns, so names.size() + 4 marks are used,
            // matching the 25 values.
            QStringList marks(names.size() + 5, QStringLiteral("?"));
            Exec(QStringLiteral("INSERT INTO SelfBillMast (SID, ") + names.join(QStringLiteral(", "))
                     + QStringLiteral(", uuid, UserID, DateCreated) VALUES (") + marks.mid(0, names.size() + 4).join(QStringLiteral(", "))
                     + QStringLiteral(")"),
                 QVariantList{bill.SID} + binds + QVariantList{bill.uuid, CurrentUserID, ServerNow()});
        } else {
            QStringList sets;
            for (const QString& c : names) sets << c + QStringLiteral(" = ?");
            // No row updated means the head is gone; throwing here keeps the lines below from
            // being written without one.
            if (Exec(QStringLiteral("UPDATE SelfBillMast SET ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE SID = ?"),
                     binds + QVariantList{bill.SID}) == 0)
                throw DbError(QStringLiteral("Record not found"));
        }
        // The lines are replaced as a whole, so removed or reordered ones leave nothing behind,
        // and SeqNo runs from 1 without gaps. This shares the head's transaction, so lines are not
        // lost when a later insert fails.
        Exec(QStringLiteral("DELETE FROM SelfBillTrans WHERE SID = ?"), {bill.SID});
        for (int i = 0; i < bill.lines.size(); ++i) {
            const SelfBillLine& l = bill.lines[i];
            Exec(QStringLiteral("INSERT INTO SelfBillTrans (SID, SeqNo, SelfBillQty, SelfBillAmt, SelfBillTaxAmt, SelfBillTaxPer, "
                                "SelfBillTaxCat, SelfBillClassCode, SelfBillDesc) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {bill.SID, i + 1, l.qty, l.amt.toSql(), l.taxAmt.toSql(), l.taxPer.toSql(), l.taxCode, l.classCode, l.desc});
        }
        tx.commit();
        return true;
    } catch (const DbError& e) {
        bill.SID = before;
        if (error) *error = e.text();
        return false;
    }
}

// found may be null. For an unknown SID the result is an empty bill, which SaveSelfBill would
// insert as new, so check found first. SendState is not loaded; SubmitSelfBill reads it from the
// table itself. A DbError passes to the caller.
SelfBill LoadSelfBill(const QString& sid, bool* found)
{
    SelfBill b;
    const Recordset rs = OpenQuery(QStringLiteral("SELECT * FROM SelfBillMast WHERE SID = ?"), {sid});
    if (found) *found = !rs.isEmpty();
    if (rs.isEmpty()) return b;
    auto t = [&](const char* c) { return rs.text(0, QString::fromLatin1(c)); };
    b.SID = t("SID");
    b.InvoiceNo = t("InvoiceNo");
    b.CompCode = t("CompCode");
    // A null date becomes an invalid QDate, which SaveSelfBill refuses with "Date required".
    b.TrxDate = rs.date(0, QStringLiteral("TrxDate")).value_or(QDate());
    b.SuppTin = t("SuppTin");
    b.SuppIDNo = t("SuppIDNo");
    b.SuppIDType = t("SuppIDType");
    b.SuppMiscCode = t("SuppMiscCode");
    b.SuppBankAcc = t("SuppBankAcc");
    b.SuppSST = t("SuppSST");
    b.SuppName = t("SuppName");
    b.SuppTel = t("SuppTel");
    b.SuppEmail = t("SuppEmail");
    b.SuppAdd = t("SuppAdd");
    b.SuppPostCode = t("SuppPostCode");
    b.SuppCity = t("SuppCity");
    b.SuppState = t("SuppState");
    b.SuppCountry = t("SuppCountry");
    b.SelfBillTaxAmt = rs.money(0, QStringLiteral("SelfBillTaxAmt"));
    b.SelfBillAmt = rs.money(0, QStringLiteral("SelfBillAmt"));
    b.SelfBillTaxCat = t("SelfBillTaxCat");
    b.SelfBillStatus = t("SelfBillStatus");
    b.uuid = t("uuid");
    b.UserID = t("UserID");
    b.DateCreated = rs.dateTime(0, QStringLiteral("DateCreated")).value_or(QDateTime());
    // The order matters beyond display: BuildSelfBillDocument numbers the items by position, and
    // the next save renumbers SeqNo the same way.
    const Recordset lines = OpenQuery(QStringLiteral("SELECT * FROM SelfBillTrans WHERE SID = ? ORDER BY SeqNo"), {sid});
    for (int i = 0; i < lines.rowCount(); ++i) {
        SelfBillLine l;
        l.desc = lines.text(i, QStringLiteral("SelfBillDesc"));
        l.qty = lines.integer(i, QStringLiteral("SelfBillQty"));
        l.classCode = lines.text(i, QStringLiteral("SelfBillClassCode"));
        l.taxCode = lines.text(i, QStringLiteral("SelfBillTaxCat"));
        l.taxPer = lines.money(i, QStringLiteral("SelfBillTaxPer"));
        l.taxAmt = lines.money(i, QStringLiteral("SelfBillTaxAmt"));
        l.amt = lines.money(i, QStringLiteral("SelfBillAmt"));
        b.lines << l;
    }
    return b;
}

// Fills only the three addresses. The token and supplierBlock must come from elsewhere, and
// SubmitSelfBill refuses to run while supplierBlock is empty. Param is compared in upper case on
// both sides, so its spelling in the table may vary in case.
void LoadSelfBillSettings(SelfBillEndpoints& ep)
{
    auto v = [](const char* p) {
        return QueryValue(QStringLiteral("SELECT Value FROM Systemast WHERE UPPER(Param) = ?"), {QString::fromLatin1(p).toUpper()});
    };
    ep.submitUrl = v("GetEInvAPISelfBill");
    ep.statusUrl = v("GetEInvAPIStatus");
    ep.cancelUrl = v("GetEInvAPICancel");
}

// The roles are turned round in a self-billed invoice: the bill's Supp fields form the supplier,
// and the lender's own block becomes the customer. That block arrives as ready JSON text, which is
// why the document is joined from text pieces and not built as one object.
QString BuildSelfBillDocument(const SelfBill& b, const QString& supplierBlock)
{
    EInvJson address;
    address["postal_code"] = b.SuppPostCode.toStdString();
    address["city"] = b.SuppCity.toStdString();
    address["state_code"] = b.SuppState.toStdString();
    address["country_code"] = b.SuppCountry.toStdString();
    address["addresses"] = EInvJson::array({OneLineAddress(b.SuppAdd).toStdString()});
    EInvJson supplier;
    supplier["tin"] = b.SuppTin.toStdString();
    supplier["identity_number"] = b.SuppIDNo.toStdString();
    supplier["identity_type"] = b.SuppIDType.toStdString();
    supplier["msic_code"] = b.SuppMiscCode.toStdString();
    supplier["bank_account"] = b.SuppBankAcc.toStdString();
    supplier["sst"] = b.SuppSST.toStdString();
    supplier["registration_name"] = b.SuppName.toStdString();
    supplier["telephone"] = b.SuppTel.toStdString();
    supplier["email"] = b.SuppEmail.toStdString();
    supplier["address"] = address;
    // The lender's block under the member name "customer": only the leading name changes.
    QString customer = supplierBlock;
    const QString from = QStringLiteral("\"supplier\"");
    // Replacing only at the very start leaves the word "supplier" alone wherever else it occurs in
    // the block. A block that begins differently goes in unchanged.
    if (customer.startsWith(from)) customer.replace(0, from.size(), QStringLiteral("\"customer\""));
    EInvJson tax;
    tax["tax_amount"] = EInvAmountJson(b.SelfBillTaxAmt);
    tax["category"] = b.SelfBillTaxCat.toStdString();
    // SelfBillAmt is without tax: 100.00 with 6.00 tax gives 106.00, sent both as the inclusive
    // total and as the payable one. The totals come from the head's fields and are not summed from
    // the lines.
    const EInvJson inclusive = EInvAmountJson(b.SelfBillAmt + b.SelfBillTaxAmt);
    // Made an array from the start, so a bill without lines sends [].
    EInvJson items = EInvJson::array();
    for (int i = 0; i < b.lines.size(); ++i) {
        const SelfBillLine& l = b.lines[i];
        EInvJson item;
        item["id"] = std::to_string(i + 1);
        item["quantity"] = l.qty;
        item["total_amount_excluding_tax"] = EInvAmountJson(l.amt);
        item["classification_code"] = l.classCode.toStdString();
        item["description"] = l.desc.toStdString();
        item["unit_price"] = EInvAmountJson(EInvUnitPrice(l.amt, l.qty));
        EInvJson itemTax;
        itemTax["tax_amount"] = EInvAmountJson(l.taxAmt);
        itemTax["percent"] = EInvAmountJson(l.taxPer);
        itemTax["category"] = l.taxCode.toStdString();
        item["tax"] = itemTax;
        items.push_back(item);
    }
    QStringList head{EInvMember("document_number", b.SID.toStdString()), EInvMember("document_currency", "MYR"),
                     EInvMember("supplier", supplier)};
    QStringList tail{EInvMember("tax", tax), EInvMember("total_tax_exclusive", EInvAmountJson(b.SelfBillAmt)),
                     EInvMember("total_tax_inclusive", inclusive), EInvMember("total_payable", inclusive),
                     EInvMember("items", items)};
    // No comma is added between the customer block and the tail, so supplierBlock must end with
    // its own; otherwise the text is not valid JSON.
    return QStringLiteral("{\"documents\":[{") + head.join(QLatin1Char(',')) + QLatin1Char(',') + customer
           + tail.join(QLatin1Char(',')) + QStringLiteral("}]}");
}

// How to read the outcome: error with ok false means it stopped before a usable answer; sent
// without ok means the service answered without a uuid, and reply holds its text while error stays
// empty; ok without recorded means the service has the invoice but the uuid could not be stored
// here. bill is const, so the caller must put value into its own copy, since the test for an
// earlier submission looks at bill.uuid and not at the table.
SelfBillOutcome SubmitSelfBill(const SelfBill& bill, const SelfBillEndpoints& ep)
{
    SelfBillOutcome out;
    // The service took the invoice: its uuid is stored, or the day log says why not.
    const auto recorded = [&] {
        // Uses out.value, so that must be set before the call. A failed write leaves ok true,
        // because the service does hold the invoice; the uuid then goes to the day log.
        try {
            recordUuid(bill.SID, out.value);
            out.recorded = true;
        } catch (const DbError& e) {
            out.error = e.text();
            WriteEInvDayLog(notRecordedLine(QStringLiteral("submission"), bill.SID, QStringLiteral("uuid ") + out.value, e.text()));
        }
        return out;
    };
    if (bill.SID.isEmpty()) {
        out.error = QStringLiteral("Record not saved");
        return out;
    }
    if (!bill.uuid.isEmpty()) {
        out.error = QStringLiteral("Already submitted, uuid ") + bill.uuid;
        return out;
    }
    if (ep.supplierBlock.isEmpty()) {
        out.error = QStringLiteral("Company E-Invoicing not found, cannot process submition");
        return out;
    }
    const QString unknownLine = QLatin1Char('\n') + bill.SID
                                + QStringLiteral(": sent, outcome unknown; it is looked up by its number before it is sent again");
    bool unknown = false;
    try {
        // Read afresh from the table, since the bill in memory does not carry the mark. If it
        // cannot be read, nothing is sent: the invoice might already be with the service and would
        // go twice.
        unknown = QueryValue(QStringLiteral("SELECT SendState FROM SelfBillMast WHERE SID = ?"), {bill.SID}) == kUnknown;
    } catch (const DbError& e) {
        out.error = QStringLiteral("Not sent: ") + e.text();
        return out;
    }
    // An earlier submission got no answer: the service is asked for the invoice by its number
    // first, and it is sent again only when the service has none.
    if (unknown) {
        const QString search = EInvLookupBody(bill.SID);
        LogEInvExchange(bill.SID, search);
        const HttpReply r = SendHttpRequest(ep.statusUrl, QStringLiteral("post"), search, ep.token, QStringLiteral("json"));
        // No answer to the search either, so the mark stays and the next attempt begins with the
        // search again.
        if (!r.arrived) {
            out.error = r.error + unknownLine;
            return out;
        }
        LogEInvExchange(bill.SID, r.body);
        const LookupReply found = ReadLookupReply(r.body, bill.SID);
        // An unreadable result proves neither presence nor absence, so the invoice is not sent
        // again. Any outcome other than this and Found goes on to the submission below.
        if (found.outcome == LookupOutcome::Unclear) {
            out.reply = r.body;
            out.error = QStringLiteral("Sent, outcome unknown, not sent again: the service's search gave ") + r.body.left(300);
            return out;
        }
        // The earlier submission did arrive. Its uuid is taken over as if it had just been
        // returned, and no second request is made.
        if (found.outcome == LookupOutcome::Found) {
            out.sent = true;
            out.reply = r.body;
            out.value = found.uuid;
            out.ok = true;
            return recorded();
        }
    }
    const QString body = BuildSelfBillDocument(bill, ep.supplierBlock);
    // Written before the request, so that a lost answer leaves a trace.
    try {
        // Committed before the request goes; if this fails, the invoice is not sent. From here the
        // mark is removed only by recordUuid or by a refusal.
        setSendState(bill.SID, kUnknown);
    } catch (const DbError& e) {
        out.error = QStringLiteral("Not sent: ") + e.text();
        return out;
    }
    LogEInvExchange(bill.SID, body);
    const HttpReply r = SendHttpRequest(ep.submitUrl, QStringLiteral("POST"), body, ep.token, QStringLiteral("json"));
    // The request may have reached the service even though no reply came back, so the mark is kept
    // on purpose.
    if (!r.arrived) {
        out.error = r.error + unknownLine;
        return out;
    }
    out.sent = true;
    out.reply = r.body;
    LogEInvExchange(bill.SID, r.body);
    // A uuid in the reply is the sole sign of success; the HTTP status is consulted only to
    // recognise a refusal.
    out.value = ReplyUuid(r.body);
    out.ok = !out.value.isEmpty();
    if (!out.ok) {
        // Only the service's refusal says the invoice was not taken.
        if (IsRefusalReply(r.status, r.body)) {
            try {
                setSendState(bill.SID, QVariant(QMetaType::fromType<QString>()));
            } catch (const DbError& e) {
                // Only logged: a mark left behind costs one extra search at the next submission
                // and blocks nothing else.
                WriteEInvDayLog(QStringLiteral("SelfBillMast not cleared for %1: %2").arg(bill.SID, e.text()));
            }
        }
        return out;
    }
    return recorded();
}

// Unlike a submission, a cancellation sets no mark. When no answer comes, the row stays as it was
// and the call can be repeated.
SelfBillOutcome CancelSelfBill(const SelfBill& bill, const SelfBillEndpoints& ep)
{
    SelfBillOutcome out;
    if (bill.uuid.isEmpty()) {
        out.error = QStringLiteral("Not submitted: no uuid to cancel");
        return out;
    }
    const QString body = EInvCancelBody();
    LogEInvExchange(bill.SID, body);
    // The encoded uuid is appended directly, so cancelUrl must already end with whatever separates
    // it from the uuid.
    const HttpReply r = SendHttpRequest(ep.cancelUrl + QString::fromLatin1(QUrl::toPercentEncoding(bill.uuid)),
                                        QStringLiteral("PUT"), body, ep.token, QStringLiteral("json"));
    if (!r.arrived) {
        out.error = r.error;
        return out;
    }
    out.sent = true;
    out.reply = r.body;
    LogEInvExchange(bill.SID, r.body);
    out.ok = !ReplyUuid(r.body).isEmpty();
    if (!out.ok) return out;
    // The status is this fixed text and is not taken from the reply. From here ok stays true even
    // if the write fails; recorded tells the difference.
    out.value = QStringLiteral("Cancelled");
    try {
        recordStatus(bill.SID, out.value);
        out.recorded = true;
    } catch (const DbError& e) {
        out.error = e.text();
        WriteEInvDayLog(notRecordedLine(QStringLiteral("cancellation"), bill.SID, bill.uuid, e.text()));
    }
    return out;
}

SelfBillOutcome GetSelfBillStatus(const SelfBill& bill, const SelfBillEndpoints& ep)
{
    SelfBillOutcome out;
    // Returns with no error text, unlike CancelSelfBill: an invoice without a uuid simply has no
    // status to ask for.
    if (bill.uuid.isEmpty()) return out;
    const QString body = EInvStatusBody(bill.uuid);
    LogEInvExchange(bill.SID, body);
    const HttpReply r = SendHttpRequest(ep.statusUrl, QStringLiteral("post"), body, ep.token, QStringLiteral("json"));
    if (!r.arrived) {
        out.error = r.error;
        return out;
    }
    out.sent = true;
    out.reply = r.body;
    LogEInvExchange(bill.SID, r.body);
    const StatusReply s = ReadStatusReply(r.body);
    // The reply must name the same uuid as the bill, so the status of another document is never
    // written to this invoice. When the test fails, the stored status stays and reply holds the
    // answer.
    out.ok = s.readable && !s.errorReply && !s.uuid.isEmpty() && s.uuid == bill.uuid;
    if (!out.ok) return out;
    out.value = s.status;
    try {
        recordStatus(bill.SID, s.status);
        out.recorded = true;
    } catch (const DbError& e) {
        out.error = e.text();
        WriteEInvDayLog(notRecordedLine(QStringLiteral("status"), bill.SID, s.status, e.text()));
    }
    return out;
}
