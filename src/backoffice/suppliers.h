#pragma once
// Suppliers (SupplierMast) and their documents (SupplierTrans), with the postings of both
// to the accounting link.
#include "core/money.h"
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// The supplier-document hand-over between the supplier screen and the document screen.
inline QString HandOverSuppID;
inline QString HandOverTransID;
inline bool SuppTransChanged = false;

struct Supplier {
    QString SuppID;   // empty: a new supplier
    QString CompCode, SuppName;
    QDate TrxDate;
    QString Add1, Add2, Add3, Add4, Tel1, Tel2, Remark, UserID;
};
struct SupplierLoad {
    bool ok = true;
    bool found = false;
    QString error;
    Supplier supp;
};
SupplierLoad LoadSupplier(const QString& suppId);

struct SupplierSave {
    bool ok = false;
    bool missing = false;   // the stored supplier is gone (deleted elsewhere)
    QString error;
    QString SuppID;
};
// Updates a stored supplier (its company, creator and creation stay) or inserts a new one
// numbered in its company's "S" series, in one transaction. A missing date, or one outside
// the typed-date range, is refused before anything is written.
SupplierSave SaveSupplier(const Supplier& s);
// The twelve creditor values of a supplier, cut to the staging widths.
QStringList CreditorValues(const Supplier& s);

struct SupplierDelete {
    bool ok = false;
    QString error;
    QStringList transIds;   // the documents deleted with it
};
SupplierDelete DeleteSupplier(const QString& suppId);

struct SupplierTransRow {
    QString TransID, SuppID, LoanID, CustID, CompCode;
    QDate TrxDate;
    QString TransDesc, TransType;
    Money TransAmt;
    QString UserID;
};
QStringList SupplierTransTypes();
// The supplier's documents, by ID.
QList<SupplierTransRow> SupplierTransList(const QString& suppId, QString* error = nullptr);

struct SupplierTransLoad {
    bool ok = true;
    bool found = false;
    bool otherSupplier = false;   // the document belongs to another supplier
    QString error;
    SupplierTransRow row;
};
// The document of an ID, only when it belongs to the supplier given.
SupplierTransLoad LoadSupplierTrans(const QString& transId, const QString& suppId);

// The message of an amount against its type; empty when it passes.
QString CheckSupplierTransAmount(const QString& type, const Money& amount);

struct SupplierTransSave {
    bool ok = false;
    bool missing = false;   // stored document gone, or not the supplier's
    QString error;
    QString TransID;
    QString oldType;        // the stored type before the save (empty for a new document)
};
// Updates the supplier's stored document (its supplier, creator and creation stay) or
// inserts a new one numbered in its company's "T" series, in one transaction. A missing
// date, or one outside the typed-date range, is refused before anything is written.
SupplierTransSave SaveSupplierTrans(const SupplierTransRow& r);

struct SupplierTransDelete {
    bool ok = false;
    bool found = false;
    QString error;
    QString type;
};
SupplierTransDelete DeleteSupplierTrans(const QString& transId, const QString& suppId);

// The staging table a type posts to.
QString PostingTable(const QString& type);
// Posts the document by its type while the link is on: an invoice posts its header and its
// line in one transaction on the accounting store, or nothing. A document whose type changed
// first loses what its old type posted. False when a posting failed (its box was shown).
bool PostSupplierTrans(const SupplierTransRow& r, const QString& suppName, const QString& oldType);
// Takes back what a deleted document posted; false when that failed.
bool UnpostSupplierTrans(const QString& transId, const QString& type);
