#pragma once
// The payment writer: one call that draws the numbers, writes the PaymentMast row, links the
// cheque, waives the batch late charges the user was shown and rebuilds the loan and its
// customer, all in one transaction on the shared connection; the audit row follows the
// commit. The payment screen's save, the batch posting and the quick payment all save
// through it. Accounting postings and the day-log line of a saved payment are the caller's.
#include "core/money.h"
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// PaymentMast columns (by name) as the screen holds them: amounts as typed ("1,234.50"),
// dates as "dd-MM-yyyy".
using PaymentFields = QHash<QString, QString>;

// The columns a payment row is inserted with, in order (the AML/CFT three only with amla).
const QStringList& PaymentMastInsertColumns(bool amla);
// The columns an edit rewrites: the insert's, less PayID, SalesmanComm, UserID, RepaymentAmt
// and DateCreated.
const QStringList& PaymentMastUpdateColumns(bool amla);
// A column's value as it is bound: amounts and counts as numbers (empty gives 0), dates as
// dates (empty gives null), texts as they stand. A value that is no number or date throws
// SqlValueError naming the column.
QVariant PaymentBoundValue(const QString& column, const QString& text);

// The batch late charges a new payment waives: the charges the screen listed to the user
// (ChargeMast.ChargeID) with the pay date and next due date they were listed for. Only those
// of them still in range are waived.
struct PaymentChargeWaiver {
    QStringList chargeIds;
    QDate payDate;
    QDate nextDueDate;
};

class Recordset;
// What fillUnderLock gets: the fields to fill, the loan's row as locked (CompCode, CustID,
// TrxDate, LoanAmt, LoanBal, PayOutAmt and LoanStatus; empty when there is no such loan) and the
// waiver, which it may set.
struct PaymentLockedFill {
    PaymentFields& fields;
    const Recordset& loan;
    std::optional<PaymentChargeWaiver>& waiver;
};

struct PaymentSaveInput {
    PaymentFields fields;          // PayID empty for a new payment
    bool newPayment = true;        // false: rewrite the stored payment fields["PayID"]
    QString mode;                  // "New Payment" or "Edit Payment" (day-log word)
    bool amla = false;             // the AMLA setting: the AML/CFT columns are written
    std::optional<PaymentChargeWaiver> waiver; // new payments only
    // The caller's own writes that are stored with the payment or not at all: run with the
    // payment's ID inside the transaction, after the row, waiver and rebuilds, before the
    // commit. A DbError it throws rolls the whole save back as any failed write does.
    std::function<void(const QString& payId)> inTransaction;
    // Fields the caller takes from the stored loan under its lock (the batch posting): run
    // inside the transaction once the loan's row is locked and read, before any field is
    // used. A text it gives back refuses the save with that message (nothing stored, no log
    // line); a DbError it throws fails it as any failed read does.
    std::function<std::optional<QString>(PaymentLockedFill& fill)> fillUnderLock;
};

// What a posting to the accounting package needs of a committed payment.
struct PaymentPostingValues {
    QString payId, loanId, custId, compCode, receiptNo, bank, collectInfoId;
    QDate payDate;
    Money payAmt, intAmt, collectorAmt, chargeAmt, discAmt;
};

struct PaymentSaveOutcome {
    bool ok = false;
    bool created = false;
    bool receiptInUse = false;     // refused: "Same Receipt No detected - " + receiptNo
    bool refused = false;          // a value of the record was refused before anything was written
    bool captionTitle = false;     // the message is titled with the window's caption, else the mode
    QString field;                 // the box a refusal is about
    QString payId;                 // the drawn ID stays here after a rolled-back new payment
    QString receiptNo;             // the number saved or refused (drawn when none was typed)
    QString error;                 // the driver's description or the refusal
    QString message;               // what the screen shows on failure; empty after a commit
    int chargesWaived = 0;
    PaymentPostingValues posting;  // filled after a commit
};

// SavePaymentRecord. The record is checked before anything is written, whatever the caller
// did: a pay date that is a date from 01-01-1901 to 31-12-2100 and not before the loan's date, the
// other dates in that range, no negative amount, InstalAmt + PayExtra equal to PayAmt (to the
// cent), and a loan (and, for an edit, a stored payment) of a company the user may reach; the
// payment's company is its loan's. A loan whose status is CLOSED takes no payment and has
// none rewritten (nor moved onto or off it): refused with ClosedLoanPaymentText, as the
// payment screen refuses to load it. A refusal stores nothing and carries the message to show.
// A new payment gets its PayID from the loan's counter and, when none was
// typed, its receipt number from the company's series of its pay date; an edit keeps its
// PayID and must name a stored payment. A receipt number another payment of the company
// carries is refused (also when the database's unique key finds it). The cheque link, the
// waiver, the loan's and customer's rebuild (both loans when an edit moves the payment) go
// into the same transaction; an edit keeps the charges its payment waived as they are and
// waives none. The receipt's next due date (NextDueDate) is the one the
// rebuild leaves after the payment: the first unpaid row's, replaying the loan's payments up
// to this one; an edit rewrites it on the payments after it as well. Nothing is stored after a failure; the day log gets mode +
// " - error Rollback ..." and the outcome the message to show.
PaymentSaveOutcome SavePaymentRecord(const PaymentSaveInput& in);

// The first part of a payment below 0 (PayAmt, IntAmt, ChargeAmt, DiscAmt, CollectorAmt,
// InstalAmt, PayExtra, TopUpAmt, TopAmt, TopTerm, SalesmanComm) with its box's message.
struct PaymentPartRefusal {
    QString message, field;
};
std::optional<PaymentPartRefusal> NegativePaymentPart(const PaymentFields& f);

// Whether a loan's status is CLOSED (letter case and spaces aside), and the message that
// refuses a payment on it: "No payment for " + status + " loan".
bool IsClosedLoanStatus(const QString& status);
QString ClosedLoanPaymentText(const QString& status);

// The message of a refused receipt number and of any other failed save.
QString SameReceiptNoMessage(const QString& receiptNo);
QString PaymentSaveErrorMessage(const QString& error);
