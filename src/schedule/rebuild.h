#pragma once
// The loan rebuild: re-amortise a Flexi schedule, replay every payment onto the
// schedule rows, rewrite the payments' balances, the "Payment" charge rows and the
// loan's totals. ReplayLoan works on the rows in memory; RebuildLoan reads them from
// the shared connection and writes the result back in one transaction.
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
    bool operator==(const RebuildSchRow&) const = default;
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
    std::optional<QDate> NextDueDate;   // the first unpaid row's, else the last row's; none: no dated row (left alone)
    QString LoanGroupID;
    Money TotCollectorAmt;
    Money TotInt;
    std::optional<Money> TotLoanInt;    // none: the loan has no schedule row (null)
};

struct LoanRebuildInput {
    RebuildLoanTerms loan;
    QVector<RebuildSchRow> schedule;
    QVector<RebuildSchCopy> scheduleCopy;  // read only for a Flexi Loan with a Special Schedule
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

// Rebuilds the loan on the shared connection in one transaction. False when the loan
// code is not in LoanMast (nothing written, no message) or after a database error
// (rolled back, message "an error occur during rebuild loan, ..." titled "Rebuild Loan").
bool RebuildLoan(const QString& LoanID);
