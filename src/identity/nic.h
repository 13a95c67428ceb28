#pragma once
// The identity-number lookup: who holds a number (in any company), and the loans of the login
// company in which it is the borrower's or a guarantor's, whatever the user's level.
#include <QString>
#include <QVector>

// The first customer name of the number (new, old or other IC), else the first first
// guarantor's, else the first second guarantor's; empty when none. Throws DbError.
QString LookupNameForIC(const QString& ic);

struct ICLoanRow {
    QString compCode, loanId, trxDate, dueDate, type, custName, loanAmt, loanBal, status;
    bool guarantor = false;
};
// The borrower rows ("Self Loan") then the guarantor rows ("Guarantor"), each by company and
// loan date. Throws DbError.
QVector<ICLoanRow> ListLoansForIC(const QString& ic);
