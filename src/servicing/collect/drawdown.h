#pragma once
// Progressive drawdowns of a loan (DrawDownMast) and the loan's total drawdown (PayOutAmt).
#include "core/money.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

struct DrawdownLoanInfo {
    QString LoanID, CustID, CustName, CompCode, DragLoan;
    Money LoanAmt, TotPay, drawn;   // drawn: the sum of the loan's drawdowns
    QVariant TrxDate, StampingDate;
};
// The loan with its customer and the sum of its drawdowns; false when there is no such loan.
// Throws DbError.
bool ReadDrawdownLoan(const QString& loanId, DrawdownLoanInfo& out);

struct DrawdownRecord {
    QString SID, LoanID, Bank, ChqNo, Remarks, Payee;
    QVariant TrxDate;
    Money DrawDownAmt;
};
// False when no drawdown has the key. Throws DbError.
bool ReadDrawdown(const QString& sid, DrawdownRecord& out);

// The sum of the loan's drawdowns, without the row of excludeSid. Throws DbError.
Money OtherDrawdownsTotal(const QString& loanId, const QString& excludeSid = QString());

struct DrawdownSaveInput {
    QString SID;          // empty: a new drawdown
    QString LoanID;
    QDate TrxDate;
    Money DrawDownAmt;
    QString Payee, Bank, ChqNo, Remarks;
    QStringList auditValues;  // the texts of date, amount and payee as the window shows them
};
struct DrawdownOutcome {
    bool ok = false;
    QString SID;          // the key written
    QString refusal;      // a rule refused it: nothing written
    QString error;        // the driver's description: rolled back
};
// SaveDrawdown, in one transaction that holds the loan row while it checks: a zero or negative
// amount, a loan that has taken payments and a total above the loan amount are refused; a new
// drawdown takes its key company#DL0001 from the company's counter. PayOutAmt becomes the sum
// of the loan's drawdowns. The audit row is queued in the same transaction, which is tried
// again whole when another workstation's save of the loan stood in the way.
DrawdownOutcome SaveDrawdown(const DrawdownSaveInput& in);
// DeleteDrawdown: the row goes, PayOutAmt becomes the sum of the rest (0 when none), in one
// transaction that holds the loan row first; a loan that has taken payments keeps its
// drawdowns. The audit row (read before the delete) is queued in the same transaction.
DrawdownOutcome DeleteDrawdown(const QString& sid, const QStringList& auditValues);

// The refusal texts.
QString DrawdownAboveLoanMessage();
QString DrawdownNegativeMessage();
QString DrawdownPaidLoanMessage();
