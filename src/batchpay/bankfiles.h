#pragma once
// Readers of the bank collection files: the bank's fixed-width text file ("PBB") and the
// JomPay report. Each keeps the records whose reference is an existing loan and gives
// them as reader rows (pay date, amount, the loan's company and customer), with the status
// stored for the record; every line it skips is listed with its reason.
//
// A record is known by what it holds, never by the file's name and line: neither format
// carries a reference of its own for a record, so its key is a digest of its text with its
// date, amount and account (BankRecordKey). The batch posting stores the key with the
// payment in BankRecord, inside the payment's transaction, so a record is posted once
// whatever file brings it.
#include "batchpay/paymentreader.h"
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

// The bank whose text file the reader reads.
inline const QString kBankTextFileBank = QStringLiteral("PBB");

struct BankFileError {
    QString text;
};

// One record of a file, before the loan lookup.
struct BankFileRecord {
    int line = 0;           // the line of the file it came from, from 1
    QDate payDate;
    QString amountText;     // hundredths of the currency unit, as the file holds them
    QString reference;      // the payer reference (a loan code)
    QString text;           // the line as the file holds it, trailing blanks cut
    int occurrence = 1;     // 2, 3, ... for a later line of the file that holds the same
    QString key;            // BankRecordKey
};

// A line a reader passed over.
struct BankFileSkip {
    int line = 0;
    QString reason;
};

// "Line 7: Invalid date 2024-13-05".
QString BankFileSkipText(const BankFileSkip& s);

// The fields of one bank text line; nullopt for a line that is not a credit record or has
// no valid date or no reference, with the reason in *reason.
std::optional<BankFileRecord> ParseBankTextLine(const QString& line, int lineNo, QString* reason = nullptr);
// A JomPay file's records: the header's date applies to every detail line. A header without
// a valid date throws BankFileError.
QVector<BankFileRecord> ParseJomPayLines(const QStringList& lines, QVector<BankFileSkip>* skipped = nullptr);
QVector<BankFileRecord> ParseBankTextLines(const QStringList& lines, QVector<BankFileSkip>* skipped = nullptr);

// A record's key: the SHA-256 digest (hex) of its text, date, amount, account and
// occurrence, so that two equal lines of one file stay two records.
QString BankRecordKey(const BankFileRecord& r);

// A file's lines, decoded from its single-byte code page. Throws BankFileError.
QStringList ReadBankFileLines(const QString& path);

// The reference number of a record: the file's name, "-" and the record's line number in the
// file written with at least three digits. It names the record on the screen; its identity
// is the key.
QString BankRecordRefNo(const QString& fileName, int line);

// The records whose reference is an existing loan, as reader rows: the loan, its company,
// date, customer, amount and balance; pay date and amount from the record; the PaymentReader
// remarks of the reference number; the stored status of the record (BankRecordStatusOf);
// unticked once it has a PayID or an error other than "Payment Done". no is the running
// number of kept records. A record naming no loan is added to *skipped. Throws DbError, and
// BankFileError for a kept record whose amount is no number.
QVector<BatchPayDueRow> BankRecordsToRows(const QString& fileName, const QVector<BankFileRecord>& records,
                                          QVector<BankFileSkip>* skipped = nullptr);

// What the posting stores of a bank record.
struct BankRecordPost {
    QString key;
    QString refNo;
    QString loanId;
    QString payDate;        // dd-MM-yyyy
    QString amount;         // "#,##0.00"
};

struct BankRecordStatus {
    QString payId;          // the payment posted for the record; empty when none
    QString errMsg;         // "Payment Done", the last failure, or empty
};

// The record's status: its BankRecord row; without one, a PaymentReader row of the reference
// number (stored before records had keys) counts only when its payment is still there and
// holds the record's loan, pay date and amount. Throws DbError.
BankRecordStatus BankRecordStatusOf(const QString& key, const QString& refNo, const QString& loanId, const QDate& payDate,
                                    const Money& amount);

// Marks the record posted with the payment, inside the payment's transaction, at the
// server's time (at, or read now when invalid). A record
// posted already (by another file, batch or workstation) throws DbError "Bank record
// already posted - Payment ID " + its payment, so the payment is not stored. Throws DbError.
void MarkBankRecordPosted(const BankRecordPost& r, const QString& payId, const QDateTime& at = {});
// Records a failed posting of the record (its own transaction); a posted record keeps its
// payment. Throws DbError.
void RecordBankRecordFailure(const BankRecordPost& r, const QString& errMsg);
