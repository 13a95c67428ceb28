#pragma once
// Self-billed invoices (SelfBillMast, SelfBillTrans): their save, load, submission,
// cancellation and status.
#include "core/money.h"
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVector>

struct SelfBillLine {
    QString desc, classCode, taxCode;
    qint64 qty = 1;
    Money taxPer, taxAmt, amt;
};

struct SelfBill {
    QString SID, InvoiceNo, CompCode;
    QDate TrxDate;
    QString SuppTin, SuppIDNo, SuppIDType, SuppMiscCode, SuppBankAcc, SuppSST, SuppName, SuppTel, SuppEmail, SuppAdd,
        SuppPostCode, SuppCity, SuppState, SuppCountry;
    Money SelfBillTaxAmt, SelfBillAmt;
    QString SelfBillTaxCat, SelfBillStatus, uuid, UserID;
    QDateTime DateCreated;
    QVector<SelfBillLine> lines;
};

// The tax of a line from its rate: amount x rate / 100, rounded to cents.
Money SelfBillLineTax(Money amount, Money ratePercent);

// The first text value longer than its column, as its message; empty when all fit.
QString SelfBillTooLong(const SelfBill& bill);

// Stores the invoice and its lines in one transaction; a new invoice (empty SID) draws its
// ID inside it (company#SB0001). On failure nothing is stored and bill.SID is as it was.
// A missing date or one outside the typed-date range is refused before anything is written.
bool SaveSelfBill(SelfBill& bill, QString* error);
// The stored invoice of an ID with its lines; found false when there is none. Throws DbError.
SelfBill LoadSelfBill(const QString& sid, bool* found);

struct SelfBillEndpoints {
    QString submitUrl, statusUrl, cancelUrl, token, supplierBlock;
};
// The endpoints of the self-bill screen from Systemast. Throws DbError.
void LoadSelfBillSettings(SelfBillEndpoints& ep);

// The document sent for a self-bill: the supplier's particulars, the lender as customer.
QString BuildSelfBillDocument(const SelfBill& bill, const QString& supplierBlock);

struct SelfBillOutcome {
    bool sent = false;       // a reply arrived
    bool ok = false;         // the reply gave what was asked (a uuid, a matching status)
    bool recorded = false;   // SelfBillMast holds it
    QString reply;           // the reply text
    QString value;           // the uuid or the status
    QString error;           // why nothing was sent, or why the record failed
};
// Submits a stored invoice that has no uuid yet and records the uuid. The invoice is marked
// sent, outcome unknown (SendState) before the request goes; the mark stays until a reply
// gives its uuid or the service refuses it, and a marked invoice is first looked up by its
// number: one the service has is recorded, not sent again.
SelfBillOutcome SubmitSelfBill(const SelfBill& bill, const SelfBillEndpoints& ep);
// Cancels a submitted invoice; a cancellation with a uuid in its reply records the invoice
// as "Cancelled".
SelfBillOutcome CancelSelfBill(const SelfBill& bill, const SelfBillEndpoints& ep);
// Asks the status of a submitted invoice and records it.
SelfBillOutcome GetSelfBillStatus(const SelfBill& bill, const SelfBillEndpoints& ep);
