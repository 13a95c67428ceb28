#pragma once
// The payment reader's rules: the due schedule rows of running loans up to a pay-until
// date, each with the loan's next planned payment proposed as pay date and amount.
#include "core/money.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

// One row of the reader grid (also the rows a bank collection file gives).
struct BatchPayDueRow {
    int no = 0;                  // position in the query result (the running number for a bank row)
    QString loanId;
    QString compCode;
    QString loanDate;            // dd-MM-yyyy
    QString custName;
    Money loanAmt;
    QString repayment;           // "12 X 1,000.00"
    Money loanBal;
    int schId = 0;
    QString dueDate;             // dd-MM-yyyy
    QString payDate;             // dd-MM-yyyy or empty
    Money amount;
    bool ticked = true;
    QString status = QStringLiteral("PINJAMAN SEMASA");
    QString payId;
    QString errMsg;
    QString seqNo;               // the planned payment's SeqNo, empty when none
    QString refNo;               // a bank record's reference number, empty for a due row
    QString recordKey;           // a bank record's key (BankRecordKey), empty for a due row
    QString remarks;             // a bank record's remark
};

// The loan group whose loans are read.
inline const QString kBatchPayRunningGroup = QStringLiteral("PINJAMAN SEMASA");

// A loan's unposted planned payment.
struct BatchPayPlanned {
    QString payDate;             // dd-MM-yyyy or empty
    Money amount;
    QString seqNo;
};

// The loan's unposted planned payments (PayID ''), in SeqNo order; with the
// PaymentReaderOldMethod setting only those due in the month of payUntil. Throws DbError.
QVector<BatchPayPlanned> UnpostedPlannedPayments(const QString& loanId, const QDate& payUntil);
// The first of them (FindPlannedPayment); empty date, 0 and empty SeqNo when none.
BatchPayPlanned FindPlannedPayment(const QString& loanId, const QDate& payUntil);

// With AutoChangePayDate: a pay date on a Sunday or holiday moves forward day by day
// until one may be used. An empty date stays empty. Throws DbError.
QString MovePayDatePastHolidays(const QString& payDate);

// The due rows (LoadDueRows): compCode empty applies the user's company scope. Read lists
// each loan once with its earliest due row; Read All lists every due row and takes the
// row's own due date as pay date. Each planned payment is offered once: a loan's due rows
// take its unposted planned payments in turn, and rows beyond them get none. Throws DbError.
QVector<BatchPayDueRow> LoadDueRows(const QString& compCode, const QDate& payUntil, bool readAll);

// The Status column's choices: every LoanGroupID in order. Throws DbError.
QStringList LoanGroupChoices();
