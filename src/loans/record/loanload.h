#pragma once
// Finding and reading a loan for the loan screen: the code typed (a loan code or an old
// loan code of the company shown), the company and status refusals, the loan's customer,
// and the rows of its cheque, drawdown and schedule grids.
#include "core/db.h"
#include "core/money.h"
#include <QString>
#include <QStringList>
#include <QVector>

// The five modes of the loan screen.
namespace LoanMode {
inline const QString New = QStringLiteral("New Loan");
inline const QString Edit = QStringLiteral("Edit Loan");
inline const QString Close = QStringLiteral("Close Loan");
inline const QString Open = QStringLiteral("Open Loan");
inline const QString Delete = QStringLiteral("Delete Loan");
}
// The mode as the screen shows it, in the language set (in a translation any other mode
// shares the word of "Edit Loan").
QString LoanModeWord(const QString& mode);

// The LoanID of a loan whose OldLoanCode is the text within the company; empty when none.
// Throws DbError.
QString FindLoanIdByOldCode(const QString& text, const QString& compCode);
// The LoanMast row of a code; an empty recordset when there is none. Throws DbError.
Recordset ReadLoanRow(const QString& loanId);
// A column of the loan row as the screen shows it "as stored": amounts and rates in their
// plain number form, counts as whole numbers, any other column as its text.
QString LoanStoredText(const Recordset& rs, const QString& column);

// Whether the signed-in user may see loans of the company: level 4 and above every company,
// others the login company and the companies of their allowed list.
bool LoanCompanyOpen(const QString& compCode);
// The entries of the loan screen's company list: a blank first, then the CompMast codes the
// user may see, ascending. Throws DbError.
QStringList LoanCompanyEntries();
// Whether a loan of that status is refused in the mode: CLOSED in "New Loan", "Edit Loan" and
// "Close Loan", ACTIVE in "Open Loan", compared exactly.
bool LoanStatusRefused(const QString& mode, const QString& status);

// The refusal messages of the load, in the language set.
QString LoanNotFoundMessage(const QString& code);
QString LoanCompanyRefusedMessage();
QString LoanStatusRefusedMessage(const QString& status);

// The loan's customer from the text of the customer code box: an old loan code of a loan of
// the company first, then a New IC of a customer of the company; otherwise the text itself.
// Throws DbError.
QString ResolveLoanCustomerCode(const QString& text, const QString& compCode);
// The bank and branch of the customer's loan with the highest code other than exceptLoanId;
// bank "CASH" when there is none or it is empty. Throws DbError.
struct LoanBank {
    QString bank, branch;
};
LoanBank LatestCustomerLoanBank(const QString& custId, const QString& exceptLoanId);
// The messages of the customer lookup, in the language set.
QString LoanCustomerNotFoundMessage(const QString& custId);
QString LoanCustomerStatusNote(const QString& status);
QString LoanCustomerStatusRefusal(const QString& status);

// The old loan code check: empty when the code is empty or free within the company; otherwise
// code + " is belong to " + the code found + " " + name + " Loan, Please check". A loan's
// own old code (ownLoanId) does not count. Throws DbError.
QString CheckOldLoanCodeMessage(const QString& code, const QString& compCode, const QString& ownLoanId);

// The grids' headings are in the language set.
// Cheque grid vsd: "No", "Date", "Cheque No", "Bank", "Amount", "Pay ID", "Pay Date", in
// SeqNo order, numbered from 1. Throws DbError.
QStringList LoanChequeHeaders();
QVector<QStringList> ReadLoanCheques(const QString& loanId);

// Drawdown grid DrawDownDG by TrxDate, and the sum of the amounts. Throws DbError.
struct LoanDrawdowns {
    QVector<QStringList> rows; // SID, TrxDate, DrawDownAmt, UserID, Payee, Remarks
    Money total;
};
QStringList LoanDrawdownHeaders();
LoanDrawdowns ReadLoanDrawdowns(const QString& loanId);

// Schedule grid SchDG: the eleven columns of the loan's SchMast rows by SchID. Throws DbError.
QStringList LoanScheduleHeaders();
QVector<QStringList> ReadLoanSchedule(const QString& loanId);

// Payment grid: "No", "Pay ID", "OR No", "Payment Date", "Payment", "Capital", "Interest",
// "Balance", "Remark"; rows by PayID, the first column left for the row number. Throws DbError.
QStringList LoanPaymentRecordHeaders();
QVector<QStringList> ReadLoanPaymentRecords(const QString& loanId);

// Charges grids: "ID", "Date", "Amount", "Incur Date", "Description", "Type". Every charge but
// the batch's late interest is a row; the batch's is one row per month of its TrxDate (ID
// "yyyy-MM", the month's latest date and due date, its sum, "Late Interest"); newest first.
// Throws DbError.
QStringList LoanChargeHeaders();
QVector<QStringList> ReadLoanCharges(const QString& loanId);

// Deletes the loan's payments of the codes in one transaction. Gives the number deleted;
// on a database error nothing is deleted and the error comes back (DbError).
int DeleteLoanPaymentRows(const QString& loanId, const QStringList& payIds);
