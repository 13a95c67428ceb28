#pragma once
// Readers of the bank collection files: the bank's fixed-width text file ("PBB") and the
// JomPay report. Each keeps the records whose reference is an existing loan and gives
// them as reader rows (pay date, amount, the loan's company and customer), with the status
// stored for the record in PaymentReader.
#include "batchpay/paymentreader.h"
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
};

// The fields of one bank text line; nullopt for a line that is not a credit record or has
// no valid date or no reference.
std::optional<BankFileRecord> ParseBankTextLine(const QString& line, int lineNo);
// A JomPay file's records: the header's date applies to every detail line. A header without
// a valid date throws BankFileError.
QVector<BankFileRecord> ParseJomPayLines(const QStringList& lines);
QVector<BankFileRecord> ParseBankTextLines(const QStringList& lines);


// A file's lines, decoded from its single-byte code page. Throws BankFileError.
QStringList ReadBankFileLines(const QString& path);

// The reference number of a record: the file's name, "-" and the record's line number in the
// file written with at least three digits. A record keeps its number when the file is read
// again, whatever the loans then are.
QString BankRecordRefNo(const QString& fileName, int line);

// The records whose reference is an existing loan, as reader rows: the loan, its company,
// date, customer, amount and balance; pay date and amount from the record; the PaymentReader
// remarks, PayID and ErrMsg of the reference number; unticked once it has a PayID or an
// error other than "Payment Done". no is the running number of kept records. Throws DbError,
// and BankFileError for a kept record whose amount is no number.
QVector<BatchPayDueRow> BankRecordsToRows(const QString& fileName, const QVector<BankFileRecord>& records);

// Records a bank row's posting outcome in PaymentReader (kept remarks). Throws DbError.
void RecordBankOutcome(const QString& refNo, const QString& payId, const QString& errMsg);
