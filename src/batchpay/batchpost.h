#pragma once
// The batch posting of the payment reader: each ticked row with an amount becomes one
// payment through the payment writer, in a transaction of its own that also stamps the
// planned payment it came from, so a stored payment never leaves its planned row unposted.
#include "core/money.h"
#include <QDateTime>
#include <QSet>
#include <QString>
#include <QVector>
#include <functional>
#include <optional>

// What the posting reads of a grid row.
struct BatchPayPostRow {
    QString loanId;
    QString payDate;      // dd-MM-yyyy or empty
    QString amount;       // "#,##0.00"
    bool ticked = false;
    QString status;       // LampiranStatus
    QString seqNo;        // the planned payment, empty when none
    QString refNo;        // a bank record's reference number, empty for a due row
    QString recordKey;    // a bank record's key, empty for a due row
};

// A row's outcome: the new payment's ID (empty when nothing was stored) and its message.
struct BatchPayOutcome {
    bool attempted = false; // false: passed over (not ticked, or no amount above 0)
    bool posted = false;
    QString payId;
    QString message;
};

inline const QString kBatchPaymentDone = QStringLiteral("Payment Done");

// Whether a row is posted: ticked with an amount above 0.
bool IsBatchRowPosted(const BatchPayPostRow& row);

// CheckBatchRows: the message of the first ticked row with an amount of 0, or (while
// AutoChangePayDate is off) dated on a Sunday or holiday; nullopt when the batch may go.
// Unticked rows are not looked at.
std::optional<QString> CheckBatchRows(const QVector<BatchPayPostRow>& rows);

// PostBatchPayment: one row through the payment writer (its numbers, insert, cheque link,
// waiver and rebuilds in one transaction, the audit row after its commit), then its
// accounting posting. A row
// without a pay date (or one outside the typed-date range), a missing loan or a loan not fully drawn down is refused with its
// reason and stores nothing. actionTitle starts the day-log line of a failure. With
// loansWithBatchCharges, only those loans are searched for batch late charges to waive.
// inTransaction runs inside the payment's transaction with its ID (the writer's hook): a
// DbError it throws fails the row and stores nothing.
BatchPayOutcome PostBatchPayment(const BatchPayPostRow& row, const QString& actionTitle,
                                 const QSet<QString>* loansWithBatchCharges = nullptr,
                                 const std::function<void(const QString& payId)>& inTransaction = {});

// The planned payment's stamp: PayID, the server's time (at, or read now when invalid) and
// the user. Throws DbError, also when the planned payment carries another payment already
// (posted meanwhile by another workstation).
void StampPlannedPayment(const QString& loanId, const QString& seqNo, const QString& payId, const QDateTime& at = {});

struct BatchPaySummary {
    int posted = 0;
    int failed = 0;
};

// PostTickedRows: posts the rows in order; outcomes gets one entry per row. A posted row's
// planned payment is stamped and a bank record marked posted with the PayID in the
// payment's own transaction, so a failed stamp, or a bank record posted already, fails the
// row and stores nothing; a failed row's planned payment stays unposted and a bank record
// keeps its error.
// progress(done, total) is called after each posted row (total = rows to post).
BatchPaySummary PostTickedRows(const QVector<BatchPayPostRow>& rows, const QString& actionTitle,
                               QVector<BatchPayOutcome>& outcomes,
                               const std::function<void(int, int)>& progress = {});

// "Process completed" with the counts of posted and failed rows.
QString BatchProcessCompletedMessage(const BatchPaySummary& s);
