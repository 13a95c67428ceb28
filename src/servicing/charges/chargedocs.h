#pragma once
// Charge documents of a loan (ChargeMast): invoices and credit notes written here, late
// charges of the daily batch program shown, edited or deleted, and the loan's two charge
// totals kept in step inside the same transaction.
#include "core/money.h"
#include <QDate>
#include <QString>
#include <QStringList>

inline const QString kChargeInvoice = QStringLiteral("Invoice");
inline const QString kChargeCreditNote = QStringLiteral("Credit Note");
inline const QString kChargeBatch = QStringLiteral("Batch");
inline const QString kChargeBatchLoanInterest = QStringLiteral("Batch Loan Interest");
inline const QString kChargePayment = QStringLiteral("Payment");

struct ChargeDocument {
    QString ChargeID, LoanID, CustID, CompCode, PType, ChargeDesc, UserID;
    QDate TrxDate, DueDate, BatchDate;
    Money ChargeAmt, LateAmt, LateInt;
};

struct ChargeDocumentLoad {
    bool ok = true;      // false: database failure (error)
    bool found = false;
    QString error;
    ChargeDocument doc;
    QString custName;
};
ChargeDocumentLoad LoadChargeDocument(const QString& chargeId);

// The customer and company of a loan, and the customer's name; empty when there is no row.
struct ChargeLoanParties {
    QString CustID, CustName, CompCode;
};
ChargeLoanParties ReadChargeLoanParties(const QString& loanId);

// The sign rule: an empty text for an acceptable amount, else the refusal. 0 is refused for
// every kind; an invoice is above 0, a credit note below 0; other kinds keep their sign.
QString CheckChargeAmount(const QString& kind, Money amount);

struct ChargeDocumentSave {
    bool ok = false;
    bool missing = false;   // the stored row is gone (nothing written)
    bool refused = false;   // no loan, or not a document kind (nothing written)
    QString error;
    QString ChargeID;
};
// Writes the document in one transaction: a new invoice or credit note takes its number
// (company + "#INV" / "#CN" + at least four digits) inside it; a stored row gets its date,
// amount, description, incurred date and amount and rate (kind, loan, customer, company,
// user and creation time stay as stored). The loan's row is locked first; its charge totals
// are recomputed and the audit row ("Create" / "Modify", the kind as module) queued in the
// same transaction, tried again whole when another workstation's save of the loan stood in the way.
// stored: the row was loaded from the database (its ID is then the key).
ChargeDocumentSave SaveChargeDocument(const ChargeDocument& doc, bool stored);

struct ChargeDocumentDelete {
    bool ok = false;
    bool missing = false;
    QString error;
    ChargeDocument doc;     // the row as it was
};
// Deletes the row and recomputes its loan's totals in one transaction that locks the loan's
// row first; the "Delete" audit row with the stored date and amount is queued in it.
ChargeDocumentDelete DeleteChargeDocument(const QString& chargeId);

// The loan's TotCollectorAmt (amounts above 0) and TotInt (amounts below 0) over its charge
// rows, "Batch Loan Interest" left out; 0 without rows. Joins the caller's transaction.
// Throws DbError.
void RecomputeChargeTotals(const QString& loanId);
// Only TotCollectorAmt (the late-charge reversal: late charges are never negative).
void RecomputeCollectorTotal(const QString& loanId);

// Takes a deleted document out of the accounting package by its opposite document under the
// same number: a credit note for an invoice, an invoice for a credit note, dated the day of
// the delete. Only while the accounting link is on; true when nothing had to be posted.
// A refusal shows the posting's message and "Alert !!" titled with the caption.
bool PostChargeDocumentReversal(const ChargeDocument& doc, const QString& custName, const QString& caption);
