#pragma once
// The loan tab of the customer screen: the loan list with its totals, the payments of the
// picked loan, the applications grid, the openers of the loan, payment and application
// screens and the credit-limit fields. Functions take the screen's widgets.
#include <QString>
class QComboBox;
class QLineEdit;
class QProgressBar;
class QTableWidget;
class QWidget;

struct CustomerLoanWidgets {
    QTableWidget* vsd = nullptr;
    QLineEdit* TotLoan = nullptr;
    QLineEdit* TotLoanAmt2 = nullptr;
    QLineEdit* TotLoanBal = nullptr;
    QLineEdit* PnL = nullptr;
    QLineEdit* TotTopUpAmt = nullptr;   // optional
    QLineEdit* TotalDragInt = nullptr;  // optional
    QLineEdit* TotalLateInt = nullptr;  // optional
    QLineEdit* ALimit = nullptr;        // optional
    QProgressBar* p1 = nullptr;         // optional
};

// Header row and columns of the three grids.
void SetupCustomerLoanGrid(QTableWidget* vsd);
// The loans grid's header from its format text: "|"-separated headers whose blanks set the widths.
QString CustomerLoanGridFormat();
void ApplyLoanGridFormat(QTableWidget* vsd, const QString& format);
void SetupLoanPaymentGrid(QTableWidget* PaymentRecordDG);
void SetupCustomerApplicationGrid(QTableWidget* AppDG);

// ListCustomerLoans: refills vsd and the totals; the current row ends on the last row.
// A database error shows "an error occur during reading record" with the description.
bool FillCustomerLoans(const CustomerLoanWidgets& w, const QString& custId, bool foundByIdentityNo, bool hideSettled,
                       const QString& title);
// ListLoanPayments and ListCustomerApplications.
void FillLoanPayments(QTableWidget* PaymentRecordDG, const QString& loanId, const QString& title);
void FillCustomerApplications(QTableWidget* AppDG, const QString& custId, const QString& title);

// The loan code of vsd's current row ("" when none).
QString CurrentLoanCode(QTableWidget* vsd);
// Click on vsd: a row with a loan code becomes the picked loan and its payments are listed.
// Returns true when selectedLoanId changed.
bool LoanGrid_Click(QTableWidget* vsd, QTableWidget* PaymentRecordDG, QString& selectedLoanId, const QString& title);

// The screens these buttons open; a button whose screen is not there stays hidden.
bool LoanScreenAvailable();        // "NewLoanFrm"
bool PaymentScreenAvailable();     // "PaymentFrm"
bool ApplicationScreenAvailable(); // "LoanAppFrm"
// Shows or hides CmdLoan, CmdNewLoan_1, CmdPay and CmdBuyGold by the screens available.
void ShowLoanTabButtons(QWidget* CmdLoan, QWidget* CmdNewLoan, QWidget* CmdPay, QWidget* CmdBuyGold);

// CmdLoan_Click: opens the current row's loan in "Edit Loan"; true when the loan screen
// reported a change (the caller reloads the customer).
bool OpenCustomerLoan(QTableWidget* vsd);
// CmdNewLoan index 1: a new loan for the customer; true when a change was reported.
bool OpenNewCustomerLoan(const QString& custId);
// CmdPay_Click: a new payment on the picked loan, then the list is refilled with the current
// row kept and the payments listed again. False when nothing was opened.
bool TakeLoanPayment(const CustomerLoanWidgets& w, QTableWidget* PaymentRecordDG, const QString& selectedLoanId,
                     const QString& custId, bool foundByIdentityNo, bool hideSettled, const QString& title);
// AppDG double click and CmdBuyGold; both relist the applications afterwards.
bool OpenCustomerApplication(QTableWidget* AppDG, const QString& custId, const QString& title);
bool OpenNewCustomerApplication(QTableWidget* AppDG, const QString& custId, const QString& title);

// CreditLimit losing the focus: "Invalid amount" (focus back, text kept) or the display form
// and the gauge. False when the entry was refused.
bool CreditLimit_LostFocus(QLineEdit* CreditLimit, QComboBox* CreditLimitType, QLineEdit* ALimit, QProgressBar* p1,
                           const QString& custId, const QString& caption);
// CreditLimitType clicked: an empty limit becomes "0", then the gauge.
void CreditLimitType_Click(QLineEdit* CreditLimit, QComboBox* CreditLimitType, QLineEdit* ALimit, QProgressBar* p1,
                           const QString& custId);
