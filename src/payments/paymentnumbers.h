#pragma once
// The numbers a payment is given: its payment ID from the loan's own counter and its
// receipt number from the company's series. Both draw inside the caller's open
// transaction on the shared connection, so a rollback gives the numbers back.
#include "core/db.h"
#include <QDate>
#include <QDateTime>
#include <QString>

// A payment number padded to three digits (longer numbers stay whole).
QString PadPaymentNumber(qint64 n);

// The loan's next payment ID, loan code + "-" + the padded number. The counter is the
// NumberMast row keyed by the loan code, whose LoanNo holds the next number to give (0
// counts as 1); a loan without a row gets one at "002" and its first payment. The row is
// write-locked first, so two workstations queue; an ID already stored is skipped.
// Throws DbError, also for a counter that holds no number.
QString DrawPaymentId(const QString& loanId);

// The prefix of the receipt series of a pay date: "OR" + yyMMdd + "-" when the ORYYMMDD
// setting is on, else yyyyMM + "-" when the company's YarelReceiptNo is "1", else "R".
QString ReceiptSeriesPrefix(bool dailySeries, bool monthlySeries, const QDate& payDate);

// Whether another payment of the company (PayID other than exceptPayId) carries the
// receipt number (an empty exceptPayId excepts none). Throws DbError.
bool ReceiptNoInUse(const QString& compCode, const QString& receiptNo, const QString& exceptPayId);

// The company's next free receipt number for a pay date (ORYYMMDD from Sys, the company
// flag read from CompMast): numbers in use are skipped and stay consumed. Throws DbError.
QString DrawReceiptNo(const QString& compCode, const QDate& payDate);

// A new payment's numbers drawn in one step: its payment ID, its receipt number (drawn when
// typedReceiptNo is empty, else that one checked: receiptInUse), and the server's time. They
// come from the counters as read beforehand without a lock (the columns of
// PaymentCountersRead, read with the loan's row): the counters are locked in their order, and
// the numbers they give and the server's time read with them, on a server in one round trip;
// a counter that moved since, or a number already stored, is drawn again as DrawPaymentId and
// DrawReceiptNo draw it. On SQLite, inside the transaction the loan's row was read in (it
// holds the database's write lock from its start), the counters stand as read and are not
// locked again. On SQL Server (no RETURNING) it is those two steps. Throws DbError.
struct NewPaymentNumbers {
    QString payId, receiptNo;
    bool receiptInUse = false;
    bool chequesHeld = true; // false: no cheque holds the payment ID (as read with the numbers)
    QDateTime now;
};
NewPaymentNumbers DrawNewPaymentNumbers(const QString& loanId, const QString& compCode, const QDate& payDate,
                                        const QString& typedReceiptNo, const Recordset& loanRow);
// Columns for a read of the loan's LoanMast row that DrawNewPaymentNumbers takes the counters
// from, with their binds (before the read's own); empty on SQL Server.
QPair<QString, QVariantList> PaymentCountersRead(const QDate& payDate);
