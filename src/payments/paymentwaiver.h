#pragma once
// The batch late-charge waiver of a new payment: the loan's 'Batch' charges raised after the
// pay date up to the next due date (compared by day) keep their amount in OrgAmt and are
// set to 0, marked with the payment that waived them (WaivePayID) and with what OrgAmt and
// WaivePayID held before (PreWaiveOrgAmt, PreWaivePayID), so that the payment's deletion
// gives each back exactly as it stood. An edit of the payment keeps its waiver.
#include "core/money.h"
#include "payments/paymentsave.h"
#include <QDate>
#include <QString>
#include <QVector>

struct PaymentBatchCharge {
    QString chargeId;
    QString loanId;
    QDate trxDate;
    QDate dueDate;
    Money chargeAmt;
};

// The charges a payment of that pay date would waive, in ChargeID order. None when either
// date is missing. Throws DbError.
QVector<PaymentBatchCharge> FindBatchChargesToWaive(const QString& loanId, const QDate& payDate, const QDate& nextDueDate);
// The caption of the list button: the count + " Late Charge Found".
QString BatchChargesFoundCaption(int count);

// Waives the listed charges that are still in range and unwaived; returns how many. Runs
// inside the caller's transaction. Throws DbError.
int WaiveBatchCharges(const QString& loanId, const QString& payId, const PaymentChargeWaiver& waiver);
// Gives back the charges the payment waived and that are still waived (ChargeAmt := OrgAmt,
// OrgAmt and WaivePayID as before the waiver, nulls included); returns how many. One given
// back meanwhile keeps its amount and only loses the payment's mark. Runs inside the
// caller's transaction. Throws DbError.
int RestoreWaivedCharges(const QString& payId);
