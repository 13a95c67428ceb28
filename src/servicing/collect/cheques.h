#pragma once
// The post-dated cheques of a loan (ChqMast) as the cheque register keeps them.
#include "core/db.h"
#include "core/money.h"
#include <QDate>
#include <QString>

// The loan of the register: an OldLoanCode is read as its loan.
struct ChequeLoan {
    QString LoanID, CustID, CustName, UserID;
    QVariant TrxDate;
};
enum class ChequeLoanFind { Found, NotFound, OtherUsersLoan };
// OtherUsersLoan: a Clerk (level 1) and a loan another user entered. Throws DbError.
ChequeLoanFind ReadChequeLoan(const QString& code, ChequeLoan& out);

// The loan's cheques by cheque date: ChqNo, ChqDate, ChqAmt, ChqBank, ChqStatus, PayID, SeqNo.
// Throws DbError.
Recordset ReadRegisterCheques(const QString& loanId);

// A cheque as the entry fields give it, and the row it came from (SeqNo 0: typed by hand).
struct ChequeEntry {
    QString LoanID, ChqNo, ChqBank;
    QDate ChqDate;
    Money ChqAmt;
    qint64 SeqNo = 0;
};
enum class ChequeResult { Done, Exists, NotFound, Used, NotNew, Failed };
struct ChequeOutcome {
    ChequeResult result = ChequeResult::Failed;
    QString status;      // the stored status of a NotNew row
    QString error;       // Failed: the driver's description, or the refusal of the date
};
// AddCheque and UpdateCheque refuse (Failed, nothing written) a cheque date that is missing
// or outside the typed-date range.
// A new row: status "NEW", PayID empty; Exists when the loan has the number.
ChequeOutcome AddCheque(const ChequeEntry& e);
// The date, bank and amount of the row loaded (its SeqNo, or the loan's number when typed by
// hand); PayID and PayDate stay. NotNew when the stored status is not "NEW".
ChequeOutcome UpdateCheque(const ChequeEntry& e);
// Deletes the row loaded, unless a payment used it (Used) or its status is not "NEW".
ChequeOutcome RemoveCheque(const ChequeEntry& e);
