/*
 * Loads e-invoice lines into grid rows, sends the ticked documents to the service, asks for their
 * status and keeps EInvMast in step. RetrieveEInvoices fills the rows; SubmitEInvoices and
 * GetEInvStatus write their results back into the cells. A document is the set of rows with the
 * same ID cell and is handled once per run. Sending depends on an order: the unknown-outcome mark
 * is committed before the request, then a uuid replaces it, a refusal clears it, and otherwise it
 * stays, so that the next run looks the document up first.
 */
#include "einvoice/einvexport.h"
#include "aml/amla.h"
#include "core/dates.h"
#include "core/format.h"
#include "core/sqltext.h"
#include "einvoice/einvdoc.h"
#include "einvoice/webclient.h"
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

namespace {
struct GridColumn {
    const char* header;
    int width;
};
// Entries stand in the order of the EInvCol values, since headers and widths are read by position.
// An entry too many fails to compile, but a missing one only leaves the last header null, so a new
// column must go into both at the same place.
const GridColumn kGrid[EInvCol::Count] = {
    {"No", 5}, {"ID", 34}, {"No", 0}, {"Invoice Date", 13}, {"Customer ID", 14}, {"Customer Name", 46},
    {"Company", 8}, {"Loan ID", 19}, {"Sch ID", 0}, {"Inv Type", 0}, {"Tax Code", 0}, {"Description", 23},
    {"Amount", 9}, {"Qty", 0}, {"Proceed", 7}, {"tin", 27}, {"CustTypeID", 0}, {"CustType", 0}, {"CustName", 0},
    {"Phone", 0}, {"Email", 0}, {"Address", 0}, {"Postcode", 0}, {"City", 0}, {"State", 0}, {"Country", 0},
    {"Status", 14}, {"uuid", 46}, {"OldID", 0}, {"Olduuic", 0}, {"Msg", 0},
};

// Amount cells hold display text, so the thousands separators go first: "1,234.50" is parsed as
// 1234.50. The copy is needed because remove() changes the string in place.
std::optional<Money> amountOf(const QString& text)
{
    QString t = text;
    return Money::parse(t.remove(QLatin1Char(',')).trimmed());
}

// The lines of every document number in the grid, by first appearance.
QVector<int> linesOf(const QVector<ExportRow>& rows, const QString& id)
{
    QVector<int> out;
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].cell(EInvCol::ID) == id) out << i;
    return out;
}

// The pointers lead into the rows vector itself and hold only while it is not resized or
// reallocated; callers build them afresh for each call instead of keeping them.
QVector<const ExportRow*> pointers(const QVector<ExportRow>& rows, const QVector<int>& idx)
{
    QVector<const ExportRow*> out;
    for (int i : idx) out << &rows[i];
    return out;
}

EInvJson text(const ExportRow& r, int c) { return EInvText(r.cell(c)); }

const QString kOutcomeUnknown = QStringLiteral("Sent, outcome unknown");

// The line added to a run's error when a document's request got no answer.
QString unknownLine(const QString& id)
{
    return QLatin1Char('\n') + id + QStringLiteral(": sent, outcome unknown; it is looked up by its number before it is sent again");
}

QString notRecordedLine(const QString& what, const QString& id, const QString& uuid, const QString& err)
{
    return QStringLiteral("EInvMast not recorded (%1) for %2, uuid %3: %4").arg(what, id, uuid, err);
}
}

QStringList EInvGridHeaders()
{
    QStringList out;
    for (const auto& c : kGrid) out << QString::fromLatin1(c.header);
    return out;
}

QVector<int> EInvGridWidths()
{
    QVector<int> out;
    for (const auto& c : kGrid) out << c.width;
    return out;
}

// Looks at this one line, and an unreadable amount counts as no credit note. BuildEInvDocument
// decides by the total of the whole document instead.
bool ExportRow::isCreditNote() const
{
    const auto a = amountOf(cell(EInvCol::Amount));
    return a && *a < Money();
}

// Cancelling needs a uuid to name the document, sending needs that there is none yet. A credit
// note must also have the uuid of its original, without which BuildEInvDocument refuses it.
bool ExportRow::canTick(bool cancelMode) const
{
    if (cancelMode) return !cell(EInvCol::Uuid).isEmpty();
    if (!cell(EInvCol::Uuid).isEmpty()) return false;
    return !isCreditNote() || !cell(EInvCol::OldUuid).isEmpty();
}

// A cancel run uses one stored statement whatever the submit method; the other runs have one for
// each method.
QString EInvExportKey(const QString& sendType, const QString& submitMethod)
{
    if (sendType == QLatin1String("Cancel")) return QStringLiteral("QVX-Cancel");
    return QStringLiteral("QVX-") + submitMethod;
}

// Returns the statement ready to run, or an empty text with the reason in why. The opened flag
// follows the central store, so that it is closed once on every path: right after the query, or
// below the catch when the query throws.
QString GetExportStatement(const QDate& from, const QDate& to, const QString& compCode, const QString& key, QString* why)
{
    QString err;
    bool opened = false;
    try {
        if (!OpenCentralStore(&err)) throw DbError(err);
        opened = true;
        const Recordset rs = OpenQuery(QStringLiteral("SELECT SQLStatement FROM DataExport WHERE SID = ?"), {key}, ConnName::Central);
        CloseCentralStore();
        opened = false;
        if (rs.isEmpty()) {
            if (why) *why = QStringLiteral("No stored statement ") + key;
            return QString();
        }
        QString s = rs.text(0, 0);
        // The marks are replaced in the text itself, at every occurrence and with regard to case,
        // so a statement may use one several times but must spell it exactly like this.
        s.replace(QStringLiteral("@FromDate"), SqlDate(from));
        s.replace(QStringLiteral("@ToDate"), SqlDate(to));
        s.replace(QStringLiteral("@CompCode"), QuoteSql(compCode));
        if (s.trimmed().isEmpty() && why) *why = QStringLiteral("No stored statement ") + key;
        return s;
    } catch (const DbError& e) {
        err = e.text();
    }
    if (opened) CloseCentralStore();
    if (why) *why = err;
    return QString();
}

// Replaces the content of rows. A failure part of the way returns false with the rows read until
// then still in place, so the caller must look at the result before using them.
bool RetrieveEInvoices(const RetrieveRequest& request, QVector<ExportRow>& rows, QString* error)
{
    rows.clear();
    const QString key = EInvExportKey(request.sendType, request.submitMethod);
    QString why;
    const QString statement = GetExportStatement(request.from, request.to, request.compCode, key, &why);
    try {
        // Thrown so that a missing statement takes the same way out as a failing query.
        if (statement.trimmed().isEmpty()) throw DbError(why.isEmpty() ? QStringLiteral("No stored statement ") + key : why);
        const Recordset rs = RunReadOnlyQuery(statement);
        WriteEInvDayLog(statement + QStringLiteral(" - ") + QString::number(rs.rowCount()));
        static const char* required[] = {"eInvID", "SeqNo", "TrxDate", "CustID", "CustName", "CompCode", "LoanID",
                                         "SchID", "InvType", "TaxType", "InvDesc", "InvAmt", "Qty", "tin",
                                         "CustTypeID", "CustType", "Phone", "Email", "Address", "Postcode", "City",
                                         "State", "Country"};
        // Checked before the first row is built, so that a stored statement lacking a column is
        // reported by the column's name even when it returns no rows.
        for (const char* c : required)
            if (rs.indexOf(QString::fromLatin1(c)) < 0)
                throw DbError(QStringLiteral("The stored statement gives no column ") + QString::fromLatin1(c));
        for (int i = 0; i < rs.rowCount(); ++i) {
            ExportRow row;
            auto t = [&](const char* c) { return NullToEmpty(rs.value(i, QString::fromLatin1(c))); };
            auto n = [&](const char* c) { return FormatCount(rs.value(i, QString::fromLatin1(c))); };
            row.cells[EInvCol::No] = QString::number(i + 1);
            row.cells[EInvCol::ID] = t("eInvID");
            row.cells[EInvCol::SeqNo] = n("SeqNo");
            // Date and Amount are kept as formatted text and parsed back when the line is written
            // to EInvMast, so FormatDate must stay readable for ParseDate, and FormatMoney for
            // Money::parse once the commas are gone.
            row.cells[EInvCol::Date] = FormatDate(rs.value(i, QStringLiteral("TrxDate")));
            row.cells[EInvCol::CustID] = t("CustID");
            row.cells[EInvCol::CustName] = t("CustName");
            row.cells[EInvCol::Company] = t("CompCode");
            row.cells[EInvCol::LoanID] = n("LoanID");
            row.cells[EInvCol::SchID] = n("SchID");
            row.cells[EInvCol::InvType] = t("InvType");
            row.cells[EInvCol::TaxCode] = t("TaxType");
            row.cells[EInvCol::Desc] = t("InvDesc");
            row.cells[EInvCol::Amount] = FormatMoney(rs.value(i, QStringLiteral("InvAmt")));
            row.cells[EInvCol::Qty] = n("Qty");
            row.cells[EInvCol::Tin] = t("tin");
            row.cells[EInvCol::CustTypeID] = t("CustTypeID");
            row.cells[EInvCol::CustType] = t("CustType");
            row.cells[EInvCol::BuyerName] = t("CustName");
            row.cells[EInvCol::Phone] = t("Phone");
            row.cells[EInvCol::Email] = t("Email");
            row.cells[EInvCol::Address] = t("Address");
            row.cells[EInvCol::Postcode] = t("Postcode");
            row.cells[EInvCol::City] = t("City");
            row.cells[EInvCol::State] = t("State");
            row.cells[EInvCol::Country] = t("Country");
            const QString id = row.cells[EInvCol::ID];
            row.cells[EInvCol::Uuid] = QueryValue(QStringLiteral("SELECT uuid FROM EInvMast WHERE eInvID = ? ORDER BY SeqNo"), {id});
            row.cells[EInvCol::Status] =
                QueryValue(QStringLiteral("SELECT LHDNStatus FROM EInvMast WHERE eInvID = ? ORDER BY SeqNo"), {id});
            // A document that was marked before its request and never got a uuid shows the unknown
            // outcome in place of its stored status.
            if (row.cells[EInvCol::Uuid].isEmpty()
                && !QueryValue(QStringLiteral("SELECT eInvID FROM EInvMast WHERE eInvID = ? AND SendState = ?"), {id, kSendStateUnknown}).isEmpty())
                row.cells[EInvCol::Status] = kOutcomeUnknown;
            // A credit note needs its original. The ID is looked for among the payments, then
            // among the charges, and the first table that holds it gives the old number. The
            // separate existence query tells a missing record from one whose old number is empty:
            // a payment without an OldPayID does not lead on to ChargeMast. If the original has no
            // uuid, OldUuid stays empty and the row cannot be ticked.
            if (row.isCreditNote()) {
                QString oldId;
                bool found = true;
                if (!QueryValue(QStringLiteral("SELECT PayID FROM PaymentMast WHERE PayID = ?"), {id}).isEmpty())
                    oldId = QueryValue(QStringLiteral("SELECT OldPayID FROM PaymentMast WHERE PayID = ?"), {id});
                else if (!QueryValue(QStringLiteral("SELECT ChargeID FROM ChargeMast WHERE ChargeID = ?"), {id}).isEmpty())
                    oldId = QueryValue(QStringLiteral("SELECT OldChargeID FROM ChargeMast WHERE ChargeID = ?"), {id});
                else
                    found = false;
                if (found) {
                    row.cells[EInvCol::OldID] = oldId;
                    if (!oldId.isEmpty())
                        row.cells[EInvCol::OldUuid] =
                            QueryValue(QStringLiteral("SELECT uuid FROM EInvMast WHERE eInvID = ? ORDER BY SeqNo"), {oldId});
                }
            }
            rows << row;
        }
        return true;
    } catch (const DbError& e) {
        if (error) *error = e.text();
        return false;
    }
}

// Fills only the five addresses and leaves the rest of the context, such as sendType, token and
// supplierBlock, as the caller set it. Both sides of the comparison are upper-cased, so the case
// of Param in the table does not matter.
void LoadExportSettings(ExportContext& ctx)
{
    auto v = [](const char* p) {
        return QueryValue(QStringLiteral("SELECT Value FROM Systemast WHERE UPPER(Param) = ?"), {QString::fromLatin1(p).toUpper()});
    };
    ctx.invoiceUrl = v("GetEInvAPIInv");
    ctx.creditNoteUrl = v("GetEInvAPICN");
    ctx.consolidatedUrl = v("GetEInvAPIConsolidated");
    ctx.cancelUrl = v("GetEInvAPICancel");
    ctx.statusUrl = v("GetEInvAPIStatus");
}

// The numbers are grid rows, not documents. Rows that could not be recorded are counted among the
// succeeded ones as well, because the service did take them.
QString RunCountsText(const RunCounts& counts)
{
    QString t = QStringLiteral("%1 row(s) succeeded, %2 failed").arg(counts.succeeded).arg(counts.failed);
    if (counts.notRecorded > 0)
        t += QStringLiteral("\n%1 row(s) sent but not recorded here: their uuid is in the day log").arg(counts.notRecorded);
    return t;
}

// Returns the whole request text, or an empty text with the reason in why. The first line speaks
// for the document: number, buyer, tax category and original are read from it, while each line
// gives its own item. A first pass checks and prices all lines, so nothing is written for a
// document with an unreadable amount or quantity.
QString BuildEInvDocument(const QVector<const ExportRow*>& lines, const QString& supplierBlock, const ExportContext& ctx,
                          QString* endpoint, QString* why)
{
    auto fail = [&](const QString& reason) {
        if (why) *why = reason;
        return QString();
    };
    if (lines.isEmpty()) return fail(QStringLiteral("No line"));
    if (supplierBlock.isEmpty()) return fail(QStringLiteral("Company E-Invoicing not found, cannot process submition"));
    const ExportRow& first = *lines.first();
    Money total;
    QVector<EInvLinePrice> prices;
    QStringList charges, refunds;
    for (const ExportRow* l : lines) {
        const auto a = FormatEInvAmount(l->cell(EInvCol::Amount).remove(QLatin1Char(',')));
        if (!a) return fail(QStringLiteral("Invalid Amount ") + l->cell(EInvCol::Amount));
        bool ok = false;
        const qint64 q = l->cell(EInvCol::Qty).trimmed().toLongLong(&ok);
        if (!ok) return fail(QStringLiteral("Invalid Qty ") + l->cell(EInvCol::Qty));
        const QString shown = l->cell(EInvCol::SeqNo) + QStringLiteral(" (") + l->cell(EInvCol::Amount) + QLatin1Char(')');
        // The signs are gathered to refuse a mix. Items go out without their sign, so lines of
        // 100.00 and -30.00 would list 130.00 against a total of 70.00. A line of zero joins
        // neither list and may stand beside either sign.
        if (*a > Money()) charges << shown;
        if (*a < Money()) refunds << shown;
        // Priced by its size: a line of -49.50 with quantity 3 becomes 3 at 16.50. In a credit
        // note the endpoint and the reference to the original tell the direction, not the figures.
        prices << EInvLinePricing(a->abs(), q);
        total += *a;
    }
    // One document is an invoice or a credit note, never both: its parts must add up.
    if (!charges.isEmpty() && !refunds.isEmpty())
        return fail(QStringLiteral("Document %1 has both positive and negative lines, not sent: positive No %2; negative No %3")
                        .arg(first.cell(EInvCol::ID), charges.join(QStringLiteral(", ")), refunds.join(QStringLiteral(", "))));
    // A total of zero counts as an invoice.
    const bool credit = total < Money();
    const bool hasTin = !first.cell(EInvCol::Tin).isEmpty();
    if (credit && first.cell(EInvCol::OldUuid).isEmpty())
        return fail(QStringLiteral("Credit note without the uuid of its original document"));
    // The sign is tested before the tin, so a credit note goes to its own address with or without
    // one; only an invoice lacking a tin goes to the consolidated address.
    if (endpoint) *endpoint = credit ? ctx.creditNoteUrl : (hasTin ? ctx.invoiceUrl : ctx.consolidatedUrl);

    const EInvJson taxCode = text(first, EInvCol::TaxCode);
    QStringList head;
    head << EInvMember("document_number", text(first, EInvCol::ID)) << EInvMember("document_currency", "MYR");
    if (credit) {
        EInvJson ref;
        ref["reference_number"] = text(first, EInvCol::OldID);
        ref["uuid"] = text(first, EInvCol::OldUuid);
        head << EInvMember("e_invoice_references", EInvJson::array({ref}));
    }
    QStringList tail;
    // The tin also decides the form of the content: without it there is no customer member, and
    // each item carries another classification code and the document number as its description.
    if (hasTin) {
        EInvJson address;
        address["postal_code"] = text(first, EInvCol::Postcode);
        address["city"] = text(first, EInvCol::City);
        address["state_code"] = text(first, EInvCol::State);
        address["country_code"] = text(first, EInvCol::Country);
        address["addresses"] = EInvJson::array({text(first, EInvCol::Address)});
        EInvJson customer;
        customer["tin"] = text(first, EInvCol::Tin);
        customer["identity_number"] = text(first, EInvCol::CustTypeID);
        customer["identity_type"] = text(first, EInvCol::CustType);
        customer["bank_account"] = "";
        customer["sst"] = "";
        customer["registration_name"] = text(first, EInvCol::BuyerName);
        customer["telephone"] = text(first, EInvCol::Phone);
        customer["email"] = text(first, EInvCol::Email);
        customer["address"] = address;
        tail << EInvMember("customer", customer);
    }
    EInvJson tax;
    tax["tax_amount"] = 0;
    tax["category"] = taxCode;
    tail << EInvMember("tax", tax);
    const EInvJson absTotal = EInvAmountJson(total.abs());
    tail << EInvMember("total_tax_exclusive", absTotal) << EInvMember("total_tax_inclusive", absTotal)
         << EInvMember("total_payable", absTotal);
    EInvJson items = EInvJson::array();
    for (int i = 0; i < lines.size(); ++i) {
        const ExportRow& l = *lines[i];
        const EInvLinePrice& p = prices[i];
        EInvJson item;
        item["id"] = std::to_string(i + 1);
        item["quantity"] = p.quantity;
        // Computed back from the pair that is sent, so that quantity, unit price and item total
        // agree with each other.
        item["total_amount_excluding_tax"] = EInvAmountJson(p.unitPrice * p.quantity);
        item["classification_code"] = hasTin ? "016" : "004";
        item["description"] = hasTin ? text(l, EInvCol::Desc) : text(l, EInvCol::ID);
        item["unit_price"] = EInvAmountJson(p.unitPrice);
        EInvJson itemTax;
        itemTax["tax_amount"] = 0;
        itemTax["percent"] = 0;
        itemTax["category"] = text(l, EInvCol::TaxCode);
        item["tax"] = itemTax;
        items.push_back(item);
    }
    tail << EInvMember("items", items);
    // The supplier block is pasted in as ready member text. A comma is put before it but none
    // after it, so the block has to end with its own comma or the request is not valid JSON.
    return QStringLiteral("{\"documents\":[{") + head.join(QLatin1Char(',')) + QLatin1Char(',') + supplierBlock
           + tail.join(QLatin1Char(',')) + QStringLiteral("}]}");
}

// Ticking one line takes in every line of its document. A document that is refused or fails is
// shaded and counted, and the run goes on; false is returned only when the run stops, on a refused
// address or a request without an answer. Documents after that point are left untouched, and the
// counts hold what was done before.
bool SubmitEInvoices(const ExportContext& ctx, QVector<ExportRow>& rows, RunCounts& counts, QString* error)
{
    const bool cancel = ctx.sendType == QLatin1String("Cancel");
    QSet<QString> handled;
    for (int i = 0; i < rows.size(); ++i) {
        if (!rows[i].ticked) continue;
        const QString id = rows[i].cell(EInvCol::ID);
        if (handled.contains(id)) continue;
        handled.insert(id);
        const QVector<int> idx = linesOf(rows, id);
        const int n = int(idx.size());
        auto setAll = [&](int col, const QString& v) {
            for (int k : idx) rows[k].cells[col] = v;
        };
        auto shadeAll = [&](RowShade s) {
            for (int k : idx) rows[k].shade = s;
        };
        auto refuse = [&](const QString& reason) {
            setAll(EInvCol::Msg, reason);
            shadeAll(RowShade::Failed);
            counts.failed += n;
        };
        // A document with a uuid is recorded as sent; a failed record is written to the day log.
        auto sent = [&](const QString& uuid) {
            shadeAll(RowShade::Sent);
            counts.succeeded += n;
            setAll(EInvCol::Uuid, uuid);
            // The grid already has the uuid when the record is written. If writing fails, the
            // document still counts as succeeded, a second run over the same grid refuses it as
            // submitted, and the day log keeps the uuid for repair.
            QString err;
            if (!RecordEInvSubmission(pointers(rows, idx), uuid, &err)) {
                WriteEInvDayLog(notRecordedLine(QStringLiteral("submission"), id, uuid, err));
                setAll(EInvCol::Status, QStringLiteral("Not recorded"));
                counts.notRecorded += n;
            }
        };
        // A uuid on any line stands for the whole document, also when the ticked line has none.
        QString existing;
        for (int k : idx)
            if (existing.isEmpty()) existing = rows[k].cell(EInvCol::Uuid);

        QString url, method, body, why;
        if (!cancel) {
            if (!existing.isEmpty()) {
                refuse(QStringLiteral("Already submitted, uuid ") + existing);
                continue;
            }
            // EInvMast is read again because the grid may be older than a sending made since it
            // was filled. If it cannot be read, the document is not sent.
            EInvSendRecord record;
            if (!ReadEInvSendRecord(id, record, &why)) {
                refuse(QStringLiteral("Not sent: ") + why);
                continue;
            }
            if (!record.uuid.isEmpty()) {
                setAll(EInvCol::Uuid, record.uuid);
                refuse(QStringLiteral("Already submitted, uuid ") + record.uuid);
                continue;
            }
            // Built before the mark is written, so that a document refused for its content leaves
            // no trace of a request that never went out.
            body = BuildEInvDocument(pointers(rows, idx), ctx.supplierBlock, ctx, &url, &why);
            if (body.isEmpty()) {
                refuse(why);
                continue;
            }
            // The address comes from the settings and not from the document, so the run ends here
            // instead of failing row by row. No mark has been written for this document yet in
            // this run.
            if (const QString refused = RefusedEInvUrl(url); !refused.isEmpty()) {
                if (error) *error = refused;
                return false;
            }
            // An earlier request of this document got no answer: the service is asked for the
            // document by its number first, and it is sent again only when the service has none.
            if (record.outcomeUnknown) {
                const QString search = EInvLookupBody(id);
                LogEInvExchange(id, search);
                const HttpReply r = SendHttpRequest(ctx.statusUrl, QStringLiteral("post"), search, ctx.token, QStringLiteral("json"));
                // The mark from the earlier request stays in EInvMast, so the next run starts with
                // this search again.
                if (!r.arrived) {
                    if (error) *error = r.error + unknownLine(id);
                    return false;
                }
                LogEInvExchange(id, r.body);
                setAll(EInvCol::Msg, r.body);
                const LookupReply found = ReadLookupReply(r.body, id);
                // The earlier request did arrive: its uuid is recorded as if the answer had come
                // then, and nothing is sent.
                if (found.outcome == LookupOutcome::Found) {
                    sent(found.uuid);
                    continue;
                }
                // Sending now could create the document twice, so it waits with its mark in place.
                // NotFound alone falls through to the normal sending below.
                if (found.outcome == LookupOutcome::Unclear) {
                    setAll(EInvCol::Status, kOutcomeUnknown);
                    refuse(kOutcomeUnknown + QStringLiteral(", not sent again: the service's search gave ") + r.body.left(300));
                    continue;
                }
            }
            // Written before the request, so that a lost answer leaves a trace.
            if (!MarkEInvSending(pointers(rows, idx), &why)) {
                refuse(QStringLiteral("Not sent: ") + why);
                continue;
            }
            method = QStringLiteral("POST");
        } else {
            if (existing.isEmpty()) {
                refuse(QStringLiteral("Not submitted: no uuid to cancel"));
                continue;
            }
            // The uuid is joined on directly, so cancelUrl must already end with whatever
            // separates the two.
            url = ctx.cancelUrl + QString::fromLatin1(QUrl::toPercentEncoding(existing));
            body = EInvCancelBody();
            method = QStringLiteral("PUT");
        }
        LogEInvExchange(id, body);
        const HttpReply r = SendHttpRequest(url, method, body, ctx.token, QStringLiteral("json"));
        // The run stops here. A submission keeps the mark written above, while a cancellation has
        // none: its row keeps the uuid and can be ticked for cancelling again.
        if (!r.arrived) {
            if (error) *error = cancel ? r.error : r.error + unknownLine(id);
            if (!cancel) setAll(EInvCol::Status, kOutcomeUnknown);
            return false;
        }
        LogEInvExchange(id, r.body);
        setAll(EInvCol::Msg, r.body);
        const QString uuid = ReplyUuid(r.body);
        if (uuid.isEmpty()) {
            shadeAll(RowShade::Failed);
            counts.failed += n;
            if (cancel) continue;
            // Only the service's refusal says the document was not taken; after any other reply
            // (a server error, a gateway's page, a time-out) its outcome stays unknown.
            if (!IsRefusalReply(r.status, r.body)) {
                setAll(EInvCol::Status, kOutcomeUnknown);
            } else if (!ClearEInvSending(id, &why)) {
                WriteEInvDayLog(QStringLiteral("EInvMast not cleared for %1: %2").arg(id, why));
            }
            continue;
        }
        if (!cancel) {
            sent(uuid);
            continue;
        }
        // The uuid from the reply is stored as Canceluuid beside the document's own. The grid
        // keeps the original uuid, so the rows still count as submitted.
        shadeAll(RowShade::Sent);
        counts.succeeded += n;
        setAll(EInvCol::Status, QStringLiteral("Cancelled"));
        QString err;
        if (!RecordEInvCancellation(id, uuid, &err)) {
            WriteEInvDayLog(notRecordedLine(QStringLiteral("cancellation"), id, uuid, err));
            setAll(EInvCol::Status, QStringLiteral("Not recorded"));
            counts.notRecorded += n;
        }
    }
    return true;
}

// Goes over all rows, ticked or not, and asks once for each document that has a uuid. A request
// without an answer or an unreadable reply ends the run with false; an error reply, or one about
// another uuid, only counts the document's rows as failed.
bool GetEInvStatus(const ExportContext& ctx, QVector<ExportRow>& rows, RunCounts& counts, QString* error)
{
    QSet<QString> handled;
    for (int i = 0; i < rows.size(); ++i) {
        const QString uuid = rows[i].cell(EInvCol::Uuid);
        const QString status = rows[i].cell(EInvCol::Status);
        // Valid and Invalid are taken as final, so running this again asks only about the
        // documents still open.
        if (uuid.isEmpty() || status == QLatin1String("Valid") || status == QLatin1String("Invalid")) continue;
        const QString id = rows[i].cell(EInvCol::ID);
        if (handled.contains(id)) continue;
        handled.insert(id);
        const QVector<int> idx = linesOf(rows, id);
        const int n = int(idx.size());
        const QString body = EInvStatusBody(uuid);
        LogEInvExchange(id, body);
        const HttpReply r = SendHttpRequest(ctx.statusUrl, QStringLiteral("post"), body, ctx.token, QStringLiteral("json"));
        if (!r.arrived) {
            if (error) *error = r.error;
            return false;
        }
        LogEInvExchange(id, r.body);
        const StatusReply s = ReadStatusReply(r.body);
        if (!s.readable) {
            if (error) *error = QStringLiteral("Unreadable status reply: ") + r.body.left(200);
            return false;
        }
        if (s.errorReply || s.uuid != uuid) {
            counts.failed += n;
            continue;
        }
        // The grid shows the new status even when recording it fails below; those rows are then
        // counted as succeeded and as not recorded, and the day log has the status.
        for (int k : idx) rows[k].cells[EInvCol::Status] = s.status;
        counts.succeeded += n;
        QString err;
        if (!RecordEInvStatus(id, s.status, s.url, &err)) {
            WriteEInvDayLog(notRecordedLine(QStringLiteral("status ") + s.status, id, uuid, err));
            counts.notRecorded += n;
        }
    }
    return true;
}

namespace {
// The lines of a document that EInvMast lacks, with uuid and SendState as given.
void insertMissingLines(const QVector<const ExportRow*>& lines, const QVariant& uuid, const QVariant& sendState)
{
    // The list must hold at least one line, and all its lines must belong to this document.
    const QString id = lines.first()->cell(EInvCol::ID);
    for (const ExportRow* l : lines) {
        const int seq = l->cell(EInvCol::SeqNo).toInt();
        // Checked line by line, so a repeated call adds nothing twice. Lines already there are
        // left as they are; the callers update them first, in the same transaction.
        if (!QueryValue(QStringLiteral("SELECT eInvID FROM EInvMast WHERE eInvID = ? AND SeqNo = ?"), {id, seq}).isEmpty())
            continue;
        // A date that cannot be read is stored as NULL, an unreadable amount as zero.
        const auto date = ParseDate(l->cell(EInvCol::Date));
        const auto amount = amountOf(l->cell(EInvCol::Amount));
        Exec(QStringLiteral("INSERT INTO EInvMast (eInvID, SeqNo, TrxDate, CustID, CompCode, LoanID, SchID, InvType, "
                            "InvTaxCode, InvDesc, InvAmt, InvQty, InvStatus, tin, uuid, SendState) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {id, seq, date ? QVariant(*date) : QVariant(QMetaType::fromType<QDate>()), l->cell(EInvCol::CustID),
              l->cell(EInvCol::Company), l->cell(EInvCol::LoanID), l->cell(EInvCol::SchID), l->cell(EInvCol::InvType),
              l->cell(EInvCol::TaxCode), l->cell(EInvCol::Desc), amount.value_or(Money()).toSql(),
              l->cell(EInvCol::Qty).toInt(), QStringLiteral("1"), l->cell(EInvCol::Tin), uuid, sendState});
    }
}
// A null that still has the text type, so that binding it writes NULL and not an empty text.
const QVariant kNoText = QVariant(QMetaType::fromType<QString>());
}

// Sums up all lines of the document: the first uuid that is not empty counts, and one marked line
// is enough for an unknown outcome. A document without any line gives an empty record and true,
// which means it can be sent without a search.
bool ReadEInvSendRecord(const QString& eInvID, EInvSendRecord& record, QString* error)
{
    record = {};
    try {
        const Recordset rs = OpenQuery(QStringLiteral("SELECT uuid, SendState FROM EInvMast WHERE eInvID = ? ORDER BY SeqNo"), {eInvID});
        for (int r = 0; r < rs.rowCount(); ++r) {
            if (record.uuid.isEmpty()) record.uuid = rs.text(r, 0);
            if (rs.text(r, 1) == kSendStateUnknown) record.outcomeUnknown = true;
        }
        return true;
    } catch (const DbError& e) {
        if (error) *error = e.text();
        return false;
    }
}

// Marks the lines already there and adds the missing ones with the mark and no uuid, in one
// transaction, so a document is never left partly marked. It must return true before the request
// goes out.
bool MarkEInvSending(const QVector<const ExportRow*>& lines, QString* error)
{
    try {
        Transaction tx;
        const QString id = lines.first()->cell(EInvCol::ID);
        Exec(QStringLiteral("UPDATE EInvMast SET SendState = ? WHERE eInvID = ?"), {kSendStateUnknown, id});
        insertMissingLines(lines, kNoText, kSendStateUnknown);
        tx.commit();
        return true;
    } catch (const DbError& e) {
        if (error) *error = e.text();
        return false;
    }
}

// Undoes MarkEInvSending after a refusal. The delete has to come first because it finds its lines
// by the mark that the update then removes. Lines that hold a uuid, a cancellation, a status or a
// link are kept and only lose the mark.
bool ClearEInvSending(const QString& eInvID, QString* error)
{
    try {
        Transaction tx;
        // Lines that hold nothing from the service are the mark's own.
        Exec(QStringLiteral("DELETE FROM EInvMast WHERE eInvID = ? AND SendState = ? AND COALESCE(uuid, '') = '' "
                            "AND COALESCE(Canceluuid, '') = '' AND COALESCE(LHDNStatus, '') = '' AND COALESCE(LHDNQR, '') = ''"),
             {eInvID, kSendStateUnknown});
        Exec(QStringLiteral("UPDATE EInvMast SET SendState = NULL WHERE eInvID = ?"), {eInvID});
        tx.commit();
        return true;
    } catch (const DbError& e) {
        if (error) *error = e.text();
        return false;
    }
}

bool RecordEInvSubmission(const QVector<const ExportRow*>& lines, const QString& uuid, QString* error)
{
    try {
        Transaction tx;
        const QString id = lines.first()->cell(EInvCol::ID);
        // The uuid and the removal of the mark go into one statement, which covers the lines that
        // MarkEInvSending added. The insert after it serves lines that are still missing.
        Exec(QStringLiteral("UPDATE EInvMast SET uuid = ?, SendState = NULL WHERE eInvID = ?"), {uuid, id});
        insertMissingLines(lines, uuid, kNoText);
        tx.commit();
        return true;
    } catch (const DbError& e) {
        if (error) *error = e.text();
        return false;
    }
}

bool RecordEInvCancellation(const QString& eInvID, const QString& cancelUuid, QString* error)
{
    try {
        Transaction tx;
        const int n = Exec(QStringLiteral("UPDATE EInvMast SET Canceluuid = ?, LHDNStatus = 'Cancelled' WHERE eInvID = ?"),
                           {cancelUuid, eInvID});
        // An update that meets no line would lose the cancellation silently, so it is turned into
        // an error. The catch below passes its text on, and the caller logs it together with the
        // uuid.
        if (n == 0) throw DbError(QStringLiteral("No e-invoice record of ") + eInvID);
        tx.commit();
        return true;
    } catch (const DbError& e) {
        if (error) *error = e.text();
        return false;
    }
}

// Writes status and link to every line of the document. Both are overwritten on each call, so a
// reply without a url empties LHDNQR. As with a cancellation, a document without any line is an
// error.
bool RecordEInvStatus(const QString& eInvID, const QString& status, const QString& url, QString* error)
{
    try {
        Transaction tx;
        const int n = Exec(QStringLiteral("UPDATE EInvMast SET LHDNStatus = ?, LHDNQR = ? WHERE eInvID = ?"), {status, url, eInvID});
        if (n == 0) throw DbError(QStringLiteral("No e-invoice record of ") + eInvID);
        tx.commit();
        return true;
    } catch (const DbError& e) {
        if (error) *error = e.text();
        return false;
    }
}
