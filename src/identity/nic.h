#pragma once
// The identity-number lookup: who holds a number, and the loans in which it is the borrower's
// or a guarantor's, within the companies the user may see (level 4 and above: all; else the
// allowed list, or the login company when the list is empty).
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
