#pragma once
// The export of e-invoices: the listed documents, their retrieval through the central store's
// stored statements, their submission or cancellation, their status, and their record in
// EInvMast.
#include "core/db.h"
#include <QString>
#include <QStringList>
#include <QVector>

// The columns of the export grid.
namespace EInvCol {
enum : int {
    No = 0, ID = 1, SeqNo = 2, Date = 3, CustID = 4, CustName = 5, Company = 6, LoanID = 7, SchID = 8, InvType = 9,
    TaxCode = 10, Desc = 11, Amount = 12, Qty = 13, Proceed = 14, Tin = 15, CustTypeID = 16, CustType = 17,
    BuyerName = 18, Phone = 19, Email = 20, Address = 21, Postcode = 22, City = 23, State = 24, Country = 25,
    Status = 26, Uuid = 27, OldID = 28, OldUuid = 29, Msg = 30, Count = 31
};
}
// The headers and widths (in characters; 0 = hidden) of the grid's columns.
QStringList EInvGridHeaders();
QVector<int> EInvGridWidths();

// How a row stands after this screen's last run.
enum class RowShade { Listed, Sent, Failed };

struct ExportRow {
    QStringList cells = QStringList(EInvCol::Count, QString());
    bool ticked = false;
    RowShade shade = RowShade::Listed;
    QString cell(int c) const { return cells.value(c); }
    bool isCreditNote() const;
    // A credit note can be sent only with its earlier document's uuid.
    bool canTick(bool cancelMode) const;
};

// The central store's key of a send type and submit method ("QVX-...").
QString EInvExportKey(const QString& sendType, const QString& submitMethod);
// The stored statement of a key with its placeholders replaced; empty when the key has none
// or the central store cannot be read (why says which).
QString GetExportStatement(const QDate& from, const QDate& to, const QString& compCode, const QString& key,
                           QString* why = nullptr);

struct RetrieveRequest {
    QDate from, to;
    QString compCode, sendType, submitMethod;
};
// Fills rows with the documents of the request. False with the error's text; the rows read
// so far stay.
bool RetrieveEInvoices(const RetrieveRequest& request, QVector<ExportRow>& rows, QString* error);

struct ExportContext {
    QString sendType;   // "Submit" or "Cancel"
    QString invoiceUrl, creditNoteUrl, consolidatedUrl, cancelUrl, statusUrl;
    QString token, supplierBlock;
};
// The endpoints of the export read from Systemast ("" when missing). Throws DbError.
void LoadExportSettings(ExportContext& ctx);

struct RunCounts {
    int succeeded = 0;   // rows
    int failed = 0;      // rows
    int notRecorded = 0; // rows sent well whose local record could not be written
};
// "<n> succeeded, <m> failed" and, when any, the rows not recorded.
QString RunCountsText(const RunCounts& counts);

// The document of the lines of one document number, as sent. endpoint receives its address.
QString BuildEInvDocument(const QVector<const ExportRow*>& lines, const QString& supplierBlock, const ExportContext& ctx,
                          QString* endpoint, QString* why);

// Sends every ticked document (all lines of its number as one document) or cancels it.
// False when a request could not be sent: the run stops there (error receives why).
bool SubmitEInvoices(const ExportContext& ctx, QVector<ExportRow>& rows, RunCounts& counts, QString* error);
// Asks the status of every listed document with a uuid that is not yet Valid or Invalid.
bool GetEInvStatus(const ExportContext& ctx, QVector<ExportRow>& rows, RunCounts& counts, QString* error);

// EInvMast.SendState of a document whose submission was sent and whose outcome is not known.
inline const QString kSendStateUnknown = QStringLiteral("Unknown");
struct EInvSendRecord {
    QString uuid;                // the first line's with one; empty when none
    bool outcomeUnknown = false; // a line is marked sent, outcome unknown
};
// What EInvMast holds of a document number. False with the driver's text.
bool ReadEInvSendRecord(const QString& eInvID, EInvSendRecord& record, QString* error);

// EInvMast writers, each in one transaction, values bound. False with the driver's text.
// Marks every line of the document (adding the lines EInvMast lacks, without a uuid) as sent,
// outcome unknown; committed before the request goes.
bool MarkEInvSending(const QVector<const ExportRow*>& lines, QString* error);
// The outcome is known and nothing was taken: the lines that hold nothing from the service
// (those the mark added) go, and the mark with them.
bool ClearEInvSending(const QString& eInvID, QString* error);
// Sets the uuid on every line (adding missing ones) and clears the mark.
bool RecordEInvSubmission(const QVector<const ExportRow*>& lines, const QString& uuid, QString* error);
bool RecordEInvCancellation(const QString& eInvID, const QString& cancelUuid, QString* error);
bool RecordEInvStatus(const QString& eInvID, const QString& status, const QString& url, QString* error);
