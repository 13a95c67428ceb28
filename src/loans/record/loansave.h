#pragma once
// Booking a loan and what follows from it: the save of a new or edited loan with its
// schedule, counters and totals in one transaction; close, reopen and delete; the totals
// of the customer and the salesmen recomputed from the stored loans; the postings of a
// saved loan to the accounting package.
#include "loans/record/loanrecord.h"
#include "core/money.h"
#include "schedule/schedule.h"
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

// The loan number of a customer's LoanNo counter: 0 counts as 1.
qint64 LoanNumberOfCounter(qint64 stored);
// A loan number padded to three digits (longer numbers stay whole).
QString PadLoanNumber(qint64 n);

// Sets the customer's TotLoan, TotLoanBal, TotTopUpAmt and TotLoanAmt2 to the sums of the
// customer's stored loans. Runs on the shared connection inside the caller's transaction; a
// customer without a row is skipped. Throws DbError.
void RecomputeCustomerLoanTotals(const QString& custId);

// A loan's part of its salesman's TotAccComm: the salesman and commission its row holds.
struct LoanCommission {
    QString salesmanId;
    Money comm;
};
// The commission part of a stored loan (none for a loan without a row); read under the
// loan's lock.
std::optional<LoanCommission> StoredLoanCommission(const QString& loanId);
// Moves TotAccComm by a loan's change: its part before comes off its salesman then, its part
// after goes on its salesman now (TotAccComm = TotAccComm + ?, in salesman code order; a
// salesman without a row is skipped). Throws DbError.
void MoveLoanCommission(const std::optional<LoanCommission>& before, const std::optional<LoanCommission>& after);

// The refusal of a save's check: its message, the field that gets the focus and the title.
struct LoanCheckResult {
    QString message;
    QString field;              // the field that gets the focus ("" for none)
    bool captionTitle = false;  // titled with the window caption, else with the mode
    bool ok() const { return message.isEmpty(); }
};

struct LoanSaveInput {
    LoanFields fields;                 // LoanMast columns as the screen holds them; LoanID empty for a new loan
    QString mode;                      // "New Loan" or "Edit Loan" (day-log word)
    bool amla = false;                 // the AMLA setting: the AML/CFT columns are written
    bool termsEditable = true;         // no drawdown yet: the schedule is built again
    bool schChanged = false;           // "New Schedule": the grid's amounts go over the built rows
    QVector<SpecialScheduleCell> specialSchedule;
    QString importedAppId;             // an application imported into a new loan
    QString pendingGuarantorPhoto[2];  // staged guarantor photos
    QString unreadablePin;             // a stored PIN this workstation cannot read, kept while none is typed
};

struct LoanSaveOutcome {
    bool ok = false;
    bool created = false;
    QString loanId;                    // the code saved; empty again after a rolled-back new loan
    QString error;                     // the driver's description or the refusal
    int scheduleRows = 0;
    std::optional<Money> flexiLastPayment;
    QString pic[2];                    // the guarantor photo paths stored (empty when none was)
    LoanCheckResult refusal;           // the record check that refused the save (nothing stored)
};

// SaveLoan: the record passes CheckLoanRequiredFields and CheckLoanRecord first (the loan row
// locked first for a stored loan); a refusal stores nothing and comes back in refusal.
// A new loan gets its code from the customer's counter (a counter row is made
// for a customer without one), its own counter row and its creation columns; a stored loan
// is rewritten and must exist (BankBook, ATMCardNo and ATMPinNo are kept unless the fields
// carry them; a PIN is stored encrypted). The schedule (a new loan, or while the terms are
// editable), the special-schedule amounts, the application mark, the totals and the audit
// row go into the same transaction, tried again whole when another workstation's save stood
// in the way; with the terms locked the stored LoanBal and NextDueDate stay as the payments
// left them. The day-log line follows the commit; a failure rolls everything back and writes
// mode + " - error Rollback 0 - " + the description.
LoanSaveOutcome SaveLoan(const LoanSaveInput& in);

// Schedule terms read from the loan's fields. False with the message when they cannot be read.
bool LoanScheduleTerms(const LoanFields& f, ScheduleTerms& terms, QString* error = nullptr);

struct LoanRecordOutcome {
    bool ok = false;
    QString error;
    Money balance;                     // close: the balance parked; reopen: the balance restored
};
// CloseLoanRecord: status CLOSED, CloseBal := LoanBal, LoanBal := 0, totals recomputed.
LoanRecordOutcome CloseLoanRecord(const QString& loanId, const QString& mode);
// ReopenLoanRecord: status ACTIVE, LoanBal := CloseBal, CloseBal := 0, totals recomputed.
LoanRecordOutcome ReopenLoanRecord(const QString& loanId, const QString& mode);

// The number of the loan's PaymentMast rows. Throws DbError.
int CountLoanPayments(const QString& loanId);
// DeleteLoanRecord: removes the loan's rows from every table keyed by the loan code
// (payments, loan, charges, payment list, drawdowns, cheques, follow-ups, its own counter,
// schedule and its copy) and recomputes the totals, in one transaction. agreedPayments is
// the payment count the user agreed to delete: a different count found inside the
// transaction refuses the delete. The audit row is queued in the same transaction.
struct LoanDeleteAudit {
    QString compCode, loanAmt, payOutAmt, trxDate;
};
LoanRecordOutcome DeleteLoanRecord(const QString& loanId, int agreedPayments, const QString& mode,
                                   const LoanDeleteAudit& audit);
// The day-log line of a record screen's rollback: mode + " - error Rollback 0 - " + text.
QString LoanRollbackLogText(const QString& mode, const QString& error);

// ---- Postings of a saved loan ----
struct LoanPosting {
    QString loanID, trxDate, custID, custName, bank;
    bool personalLoan = true;
    QString termInt, depositAmt, oathsAmt, legalFee, processFee, miscAmt;
    bool operator==(const LoanPosting&) const = default;
};
// Whether a save must post: always for a new loan; for an edit only when a posted value
// (date, customer, bank, scheme or a charge, compared as amounts) differs from the loan as loaded.
bool LoanPostingNeeded(bool created, const std::optional<LoanPosting>& loaded, const LoanPosting& now);
// The invoice, its seven lines and the charge payment, all or nothing on the accounting
// connection. Only while LinkAcc is "1" (true, nothing posted, otherwise). A refused posting
// leaves none of the document and shows "Alert !!" LF "Loan ID ... from ... not linked".
bool PostLoanCharges(const LoanPosting& p, const QString& caption);

// The required fields of the save, in order, with the defaults that complete a loan and
// the grace-period copies. The first refusal (in the language set), or an empty message.
LoanCheckResult CheckLoanSaveFields(LoanFields& f);
// The required fields of CheckLoanSaveFields alone: the record is left as it is.
LoanCheckResult CheckLoanRequiredFields(const LoanFields& f);
// The values of a loan record before it is written, whatever the screen did: the user's
// access to the loan's company, to the customer's and (for a stored loan) to the company
// it is stored under; every number reads, is not negative and lies in its range; terms,
// grace periods and offer days are whole; every date lies in the typed range; when the
// save builds the schedule from the terms (scheduleBuilt), its due dates stay in that range
// and the instalments tally with the terms: LoanBal as the calculator gives it, the
// instalment and the last payment adding up to what the calculator's do (a Flexi Loan: its
// level instalment), each to the cent. Values of a stored loan that the record leaves as
// stored are not checked again. The first refusal, or an empty message. Throws DbError.
LoanCheckResult CheckLoanRecord(const LoanFields& f, bool scheduleBuilt);
// The total interest in per cent (rate / 12 x term), and its warning when above 100; "" otherwise.
QString LoanTotalInterestWarning(const LoanFields& f);
// The instalment total against the loan plus its flat interest (rate / 12 x amount / 100 x
// term): the warning when the instalments come to more, "" otherwise.
QString LoanInstalmentTotalWarning(const LoanFields& f);
// The rate floor of a new Flexi Loan (DragLoan "1"): a rate (InsRate) below the LowInt
// setting. message is "" when the rate is not below it or the rule does not apply; refused
// when the user may not lend below the floor, otherwise the clerk is asked.
struct LoanRateFloorCheck {
    QString message;
    bool refused = false;
};
LoanRateFloorCheck CheckLoanRateFloor(const LoanFields& f, bool newLoan);
// The AML/CFT cash threshold of a loan amount (above the limit; equal passes). message is the
// warning to show ("" for none); stop ends the save on the AML/CFT tab; purpose is the loan
// purpose code to fill in silently ("" for none).
struct LoanAmlaCheck {
    QString message;
    bool stop = false;
    QString purpose;
};
LoanAmlaCheck CheckLoanAmlaThreshold(const QString& loanAmt, const QString& amlaCode, Money limit, bool warningOnly,
                                     const QString& autoPurpose);

// The repayment text of a schedule's payables in due order: "RM <amount> X <count>" and CR LF
// for each run of equal neighbouring amounts; "" for no rows.
QString RepaymentMemoText(const QVector<Money>& payables);
// Writes the loan's repayment text (LoanMast.Memo3); a failed write is logged and gives false.
bool StoreRepaymentMemo(const QString& loanId, const QString& text);
