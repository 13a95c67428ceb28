#pragma once
// Late charges of the daily batch program: the reversal of those raised for days a late-keyed
// payment had already covered, and the two read-only lists.
//
// The daily batch program (outside this system) writes one ChargeMast row per loan and day:
// ChargeID unique, LoanID/CustID/CompCode of the loan, TrxDate the day charged, DueDate the
// due date of the overdue instalment, LateAmt the overdue amount, LateInt the yearly rate,
// ChargeAmt the charge (above 0 while it stands), OrgAmt null or 0, BatchDate the run's date,
// PType "Batch"; rows of PType "Batch Loan Interest" have the same columns and stay out of the
// loan's charge totals. A standing charge has its amount in ChargeAmt; a reversed or waived
// one has ChargeAmt 0 and its former amount in OrgAmt.
#include "core/money.h"
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// A payment keyed in after the due date it paid, as the reversal screen lists it.
struct LateEntryPayment {
    QString PayID, LoanID, CustName, LotNo, PayDate, ServerDate, DueDate, Amount;
};
// Payments keyed in from the start of from to 23:59:59 of to, and later than their
// LastDueDate, by PayDate then LoanID. Throws DbError.
QList<LateEntryPayment> ListLateEntryPayments(const QDate& from, const QDate& to);

struct LateChargeLine {
    QString ChargeID, LoanID;
    QDate TrxDate, DueDate;
    Money ChargeAmt, OrgAmt;    // a null OrgAmt reads 0
};
// The loan's "Batch" rows dated from..to, both days included. Throws DbError.
QList<LateChargeLine> PeriodLateCharges(const QString& loanId, const QDate& from, const QDate& to);
// Every "Batch" row of the loan by TrxDate. Throws DbError.
QList<LateChargeLine> LoanLateCharges(const QString& loanId);

// A row whose "Reverse" mark the user changed.
struct LateChargeReversalMark {
    QString ChargeID;
    bool reverse = false;       // true: reverse it; false: give its amount back
};
struct LateChargeReversalSave {
    bool ok = false;
    QString error;
    int changed = 0;            // rows written
};
// Writes the marks in one transaction. Each row is changed from what it holds now: a reversal
// moves a standing ChargeAmt into OrgAmt; a restore moves OrgAmt back. A row already in the
// wanted state (waived meanwhile by the payment screen, say) is left as it is. Every loan
// touched is locked first (in code order) and gets its TotCollectorAmt recomputed in the same
// transaction.
LateChargeReversalSave SaveLateChargeReversal(const QList<LateChargeReversalMark>& marks);

// The first and last day of a month given as "yyyy-MM"; invalid dates for another text.
QDate LateChargeMonthFirst(const QString& month);
QDate LateChargeMonthLast(const QString& month);

// One row of the month list.
struct MonthLateCharge {
    QString ChargeID, TrxDate, ChargeAmt, DueDate, ChargeDesc, PType;
};
// The loan's "Batch" rows of the month, by TrxDate. Throws DbError.
QList<MonthLateCharge> MonthLateCharges(const QString& loanId, const QString& month);

// One row of the batch listing (the statement the payment screen built).
struct BatchListLine {
    QString ChargeID, LoanID, TrxDate, DueDate, ChargeAmt;
};
// The late charges of the IDs, in their order (an ID no longer stored is left out); no IDs
// list nothing. Throws DbError.
QList<BatchListLine> BatchListLines(const QStringList& chargeIds);
