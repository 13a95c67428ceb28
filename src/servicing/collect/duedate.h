#pragma once
// The due-date inquiry: code checks of the customer and loan boxes and the unpaid schedule rows.
#include "core/db.h"
#include <QDate>
#include <QString>

struct DueCodeCheck {
    bool found = false;
    QString CustID, CustName, LoanID;
    QString note;        // how a code other than the key was read (shown to the user)
};
// The customer box: a loan's OldLoanCode gives that loan's customer, else a CustNIC its
// customer; then the customer by CustID. Throws DbError.
DueCodeCheck CheckDueCustomerCode(const QString& code);
// The loan box: a loan's OldLoanCode gives that loan, else a customer's CustNIC gives that
// customer's newest loan (latest loan date, then the highest code), which note states; then
// the loan by LoanID with its customer. Throws DbError.
DueCodeCheck CheckDueLoanCode(const QString& code);

struct DueRowsFilter {
    QDate from, to;      // invalid: no bound
    QString CustID;      // wins over LoanID
    QString LoanID;
};
// The unpaid SchMast rows (PayableAmt - Payment above 0) with their loan and customer,
// newest due date first: DueDate, LoanID, OldLoanCode, CustID, CustName, PayableAmt, Payment,
// Balance. Below level 4 only loans of the login company. Throws DbError.
Recordset ReadDueRows(const DueRowsFilter& f);
