#pragma once
// The loan rebuild: re-amortise a Flexi schedule, replay every payment onto the
// schedule rows, rewrite the payments' balances, the "Payment" charge rows and the
// loan's totals. ReplayLoan works on the rows in memory; RebuildLoan reads them from
// the shared connection and writes the result back in one transaction. A payment added
// after every stored one, or the last one taken away, may be replayed on the loan's tail
// alone, from the state the last rebuild stored (PlanLoanTail, ReplayLoanFrom).
#include "core/money.h"
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVector>
#include <optional>

// The LoanMast values the rebuild reads.
struct RebuildLoanTerms {
    QString LoanID;
    QString CustID;
    QString CompCode;
    QString DragLoan;        // "0" Personal Loan; anything else follows the Flexi rules
    QString LoanTypeID;      // repayment interval: the days of interest of a period
    Money InsRate;           // as stored; used rounded to two decimals
    Money InstallmentAmt2;
    bool SpecialSch = false;
    QString LoanGroupID;
    Money LoanAmt;           // taken as stored
};

// A SchMast row: the amounts as stored.
struct RebuildSchRow {
    int SchID = 0;
    QDate DueDate;           // null when the row has none
    Money PayableAmt;
    Money CapitalAmt;
    Money InterestAmt;
    Money Payment;
    Money CapitalPayment;
    Money InterestPayment;
    Money LoanBal;
    Money PayExtra;
    Money FIntAmt;
    // Bit k: amount k (PayableAmt first, FIntAmt last) was null as read, where the engine's
    // rows say so (SQLite). Not part of the row's value.
    quint16 NullAmounts = 0;
    bool operator==(const RebuildSchRow& o) const
    {
        return SchID == o.SchID && DueDate == o.DueDate && PayableAmt == o.PayableAmt && CapitalAmt == o.CapitalAmt
               && InterestAmt == o.InterestAmt && Payment == o.Payment && CapitalPayment == o.CapitalPayment
               && InterestPayment == o.InterestPayment && LoanBal == o.LoanBal && PayExtra == o.PayExtra
               && FIntAmt == o.FIntAmt;
    }
};

// A SchMast2 row (the kept copy of a schedule's amounts).
struct RebuildSchCopy {
    int SchID = 0;
    Money PayableAmt;
    Money CapitalAmt;
    Money InterestAmt;
    Money LoanBal;
    Money FIntAmt;
};

// A PaymentMast row: what the replay reads, and the four columns it writes.
struct RebuildPayment {
    QString PayID;
    QDate PayDate;
    Money InstalAmt;
    Money PayExtra;
    Money IntAmt;
    Money ChargeAmt;
    Money DiscAmt;
    Money TopAmt;
    Money TopTerm;
    QString UserID;
    QDateTime DateCreated;   // read only for a payment with late interest (IntAmt)
    // Written by the replay.
    Money OldLoanBal;
    Money NewLoanBal;
    Money IntPay;
    Money CapPay;
};

// A ChargeMast row. The replay reads PType and ChargeAmt of the loan's other
// charges and makes the "Payment" rows whole.
struct RebuildCharge {
    QString ChargeID;
    QDate TrxDate;
    QString LoanID;
    QString CustID;
    QString CompCode;
    QDate DueDate;
    Money LateAmt;
    Money LateInt;
    Money ChargeAmt;
    QString ChargeDesc;
    QString UserID;
    QDateTime DateCreated;
    QString PType;
    bool operator==(const RebuildCharge&) const = default;
};

// The LoanMast values the rebuild writes.
struct RebuildLoanTotals {
    Money LoanBal;
    Money TotPay;
    Money TotCharge;
    Money TotDiscAmt;
    Money PayExtra;
    QDate LastPaymentDate;              // null when no payment
    QString LastPaymentNo;              // empty when no payment
    std::optional<QDate> NextDueDate;   // the first unpaid row's; none: every row paid (left alone)
    QString LoanGroupID;
    Money TotCollectorAmt;
    Money TotInt;
    std::optional<Money> TotLoanInt;    // none: the loan has no schedule row (null)
};

struct LoanRebuildInput {
    RebuildLoanTerms loan;
    QVector<RebuildSchRow> schedule;
    // Read for a Flexi Loan: a Special Schedule's amounts; otherwise which of the rows without
    // capital are grace rows (interest-only as generated), and their interest.
    QVector<RebuildSchCopy> scheduleCopy;
    QVector<RebuildPayment> payments;      // any order
    QVector<RebuildCharge> otherCharges;   // the loan's charges other than "Payment" rows
};

struct LoanRebuildResult {
    QVector<RebuildSchRow> schedule;       // by DueDate (then SchID)
    QVector<RebuildPayment> payments;      // in replay order
    QVector<RebuildCharge> paymentCharges; // the loan's new "Payment" rows
    RebuildLoanTotals totals;
};

inline const QString kPaymentChargeType = QStringLiteral("Payment");
inline const QString kBatchLoanInterestType = QStringLiteral("Batch Loan Interest");
inline const QString kGroupCurrent = QStringLiteral("PINJAMAN SEMASA");
inline const QString kGroupSettled = QStringLiteral("PINJAMAN SELESAI");

// Interest of one period on a balance: ((b / 100) x rate / 365) x days, rate rounded
// to two decimals, result to cents half to even, never below 0. The rebuild charges a
// row the days of PeriodInterestDays (periodinterest.h): a MONTH row the days of its
// due month, any other interval the days since the previous row's due date.
Money RebuildPeriodInterest(Money balance, int days, Money insRate);
// The same with the days of the due date's month (0 for a row without a due date).
Money RebuildMonthInterest(Money balance, const QDate& dueDate, Money insRate);

// Replay order of payments: by the text before the last "-", then by the running
// number after it (so "-1000" follows "-999"); codes without a number after their
// last "-" follow the numbered ones of the same prefix, by text.
bool PayIdLess(const QString& a, const QString& b);

// The whole rebuild of one loan over its rows in memory.
LoanRebuildResult ReplayLoan(const LoanRebuildInput& in);

// The state a rebuild stored after the loan's payments, from which a replay of later
// payments goes on.
struct RebuildReplayStart {
    Money LoanBal;                 // the loan balance
    Money ScheduleBal;             // the schedule balance the rows are paid down from
    Money TotPay, TotCharge, TotDiscAmt, PayExtra;
    QDate LastPaymentDate;
    QString LastPaymentNo;
    Money InterestBefore;          // the interest of the loan's rows before the tail's
    Money PaymentChargesCollector; // the stored "Payment" rows: the sum of those above 0
    Money PaymentChargesInt;       // and of those below 0
};

// A loan's tail: the rows from the last one paid in full before the first row the change
// reaches, the payments that follow every stored one, the charges other than "Payment" rows.
struct LoanRebuildTail {
    LoanRebuildInput input;            // the rows as the replay starts from them
    RebuildReplayStart start;
    QVector<RebuildSchRow> storedRows; // the same rows as stored
    QString removedPayId;              // a payment taken away, whose "Payment" row goes with it
};

// What is read of a stored loan to replay new payments on its tail only.
struct RebuildTailRead {
    RebuildLoanTerms loan;
    RebuildLoanTotals stored;              // LoanMast's totals as stored (TotLoanInt none when null)
    std::optional<RebuildPayment> last;    // the stored payment that LoanMast's LastPaymentNo names
    QVector<RebuildPayment> payments;      // the new payments
    // Or none, and the payment taken away: the one LoanMast's LastPaymentNo names, as it was
    // stored; last is then the one replayed before it.
    std::optional<RebuildPayment> removed;
    // The loan's other payments as stored (without the new or the removed one): their number
    // and sums, and those with late interest (IntAmt above 0): their number and the sum of IntAmt.
    int storedPayments = 0;
    Money storedInstalAmt, storedPayExtra, storedChargeAmt, storedDiscAmt;
    int storedLatePayments = 0;
    Money storedIntAmt;
    int storedExtraPayments = 0;           // those with extra principal (PayExtra above 0)
    // The schedule: its rows, those with a due date, the sum of Payment.
    int rowCount = 0, datedRows = 0;
    Money paidOnRows;
    // By SchID, the rows from the one before the first whose Payment is below its PayableAmt
    // (for a payment taken away: before the first its instalment may have reached, counted
    // back from the last), none when there is no such row; and whether every row numbered
    // before them is due no later than the first of them.
    QVector<RebuildSchRow> rows;
    bool earlierRowsDueFirst = false;
    QVector<RebuildCharge> otherCharges;
    // The stored "Payment" rows: their number and the sums of their amounts above and below 0.
    int paymentChargeRows = 0;
    Money paymentChargesAbove, paymentChargesBelow;
};

// The tail replay of the new payments, or without the payment taken away, when what was
// read shows the loan stored as the whole replay of its stored payments leaves it, the new
// payments following them all (the removed one the last of them): the rows before the
// tail's are then the whole replay's as they stand. None otherwise (a Special Schedule,
// rows or totals that are not the replay's, a payment that is not the last, a state the
// stored rows do not tell).
std::optional<LoanRebuildTail> PlanLoanTail(const RebuildTailRead& read);

// The replay of a tail's new payments from its start. Its result holds the tail's rows,
// the new payments and their "Payment" rows, and the loan's totals: exactly what the whole
// replay gives for them.
LoanRebuildResult ReplayLoanFrom(const LoanRebuildTail& tail);

// Rebuilds the loan on the shared connection in one transaction. False when the loan
// code is not in LoanMast (nothing written, no message) or after a database error
// (rolled back, message "an error occur during rebuild loan, ..." titled "Rebuild Loan").
bool RebuildLoan(const QString& LoanID);
