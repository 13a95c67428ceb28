#pragma once
// The repayment entry's rules, behind the payment screen: loading a loan and a payment with
// their refusals, the field checks and their messages, the balance preview, the split of a
// total payment, the same-month warning, and the operations that work on its figures alone.
#include "core/money.h"
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

// The screen's three modes.
namespace PaymentMode {
inline const QString New = QStringLiteral("New Payment");
inline const QString Edit = QStringLiteral("Edit Payment");
inline const QString Delete = QStringLiteral("Delete Payment");
}
// "Edit Payment" and "Delete Payment": the modes that work on a stored payment.
inline bool PaymentModeIsEditOrDelete(const QString& mode) { return mode == PaymentMode::Edit || mode == PaymentMode::Delete; }

// ---- Loading the loan -----------------------------------------------------------------

// Control texts by control name, as the screen shows them.
using PaymentFieldTexts = QHash<QString, QString>;

struct PaymentLoanLoad {
    enum Outcome { Loaded, NotFound, NoAccess, NotActive, Failed } outcome = NotFound;
    QString loanId;            // the loan's real code (an old code resolved)
    QString message;           // the refusal's text in the current language
    QString compCode;
    QString custId;
    int dragLoan = 0;          // 0 "HP", 1 "Term Loan"
    bool settled = false;      // balance 0 or less
    bool amlaTab = false;      // the AML/CFT tab is shown
    bool strEnabled = false;   // the report button is enabled
    PaymentFieldTexts fields;  // the loan's figures
    QStringList cheques;       // post-dated cheques not yet used, in SeqNo order
    QVector<QStringList> history;
};

// The loan whose code or old code was typed. An old code resolves within the login company;
// a user without one (the built-in administrator) resolves it among the companies visible
// to him when exactly one loan carries it.
PaymentLoanLoad ReadPaymentLoan(const QString& typedCode, const QString& mode);

// The current schedule row: the first row in due-date order not paid exactly, else the last
// row; nullopt for a loan without rows. Throws DbError.
std::optional<int> FindCurrentScheduleRow(const QString& loanId);

// The figures of one schedule row. LastDueDate is given only when the row sets it (an HP
// loan, or a Term Loan in "New Payment"); NextDueDate is the next row's due date or the
// due date the box then holds (shownLastDueDate when the row does not set it).
PaymentFieldTexts ReadPaymentScheduleRow(const QString& loanId, int schId, int dragLoan, const QString& mode,
                                         const QString& shownLastDueDate);

// The customer's name, or nullopt when the customer is not stored. Throws DbError.
std::optional<QString> PaymentCustomerName(const QString& custId);
QString PaymentCustomerNotFoundText(const QString& custId);
QString PaymentLoanSettledText();

// The history grid's headings in the current language, and the rows of a loan.
QStringList PaymentHistoryHeaders();
QVector<QStringList> ReadPaymentHistory(const QString& loanId);

// ---- Loading a payment ----------------------------------------------------------------

struct PaymentRecordLoad {
    enum Outcome { Loaded, NotFound, NoAccess, Failed } outcome = NotFound;
    QString message;           // the refusal's text
    QString statusWarning;     // a status other than ACTIVE; Save is locked
    bool settlement = false;   // a settlement payment; Save is locked
    QString loanId, custId, compCode, amlaId, status;
    PaymentFieldTexts fields;  // the stored payment's boxes (filled over the loan's)
    Money oldLoanBal, newLoanBal;
    Money payAmt;              // the stored instalment part
    bool lampiranWasEmpty = false;
};
PaymentRecordLoad ReadPaymentRecord(const QString& payId, const QString& mode);
QString PaymentSettlementLockedText();

// The new-balance box of "Delete Payment": the loan's balance less the payment's instalment part.
QString DeleteModeNewBalance(const QString& oldLoanBalText, const QString& payAmtText);

// ---- Field rules ----------------------------------------------------------------------

// An amount as typed (thousands separators allowed); nullopt when it is not a number.
std::optional<Money> PaymentAmountOf(const QString& text);
// A part of a payment as typed: an amount from 0 (no part of a payment is negative, as the
// save has it); nullopt otherwise.
std::optional<Money> PaymentPartOf(const QString& text);

struct PaymentCheckResult {
    bool ok = true;
    QString message;
    static PaymentCheckResult pass() { return {}; }
    static PaymentCheckResult fail(const QString& m) { return {false, m}; }
};

// The payment amount rule (a negative amount is refused as one that is not a number). allowance is the stored PayAmt of the payment being edited (0 for
// a new one); only a Term Loan above the balance asks the ceiling (the database).
PaymentCheckResult CheckPaymentAmount(const QString& loanId, const QString& payAmtText, const QString& oldLoanBalText,
                                      int dragLoan, const Money& allowance);
// "Invalid Date, Please check" unless empty or a date in the range of PaymentDateInRange.
PaymentCheckResult CheckPaymentDateText(const QString& text);
// Dates typed or stored on a payment lie from 01-01-1901 to 31-12-2100.
bool PaymentDateInRange(const QDate& d);
// Whether the user may pay a loan of (or edit a payment of) the company: level 4 and above,
// the login company or one of the user's companies.
bool PaymentCompanyAllowed(const QString& compCode);
// "You Cannot Access Company " + the code.
QString PaymentCompanyRefusedText(const QString& compCode);
// The pay date against the loan's date (the loan must be loaded).
PaymentCheckResult CheckPayDateAgainstLoan(const QString& payDateText, const QString& loanId);
QString PayDateBeforeLoanText();
// The messages of the other field rules.
QString InvalidAmountText();          // PayAmt, SalesmanComm, CollectorAmt
QString InvalidLateInterestText();    // IntAmt
QString InvalidPayableText();         // PayableAmt
QString InvalidRefundDepositText();   // ChargeAmt
QString InvalidDataText();            // MPayment
QString PaymentCountExceededText(int count);

struct PaymentBalancePreview {
    std::optional<QString> newLoanBal;  // set for an HP loan only
    QString instalAmt;
    QString payExtra;
};
// HP: NewLoanBal = OldLoanBal - PayAmt + TopAmt; InstalAmt = PayAmt, PayExtra 0.00.
PaymentBalancePreview PreviewNewBalance(int dragLoan, const QString& oldLoanBal, const QString& payAmt,
                                        const QString& topAmt);
// PayAmt + IntAmt as a plain number, or nullopt when either is not a number.
std::optional<QString> RecalcTotalPayment(const QString& payAmt, const QString& intAmt);
// The cash the borrower hands over, as a plain number: PayAmt + IntAmt + CollectorAmt +
// ChargeAmt - DiscAmt (what the payment applies to the loan less its discount). Empty
// CollectorAmt, ChargeAmt and DiscAmt count as 0; nullopt when a box holds no number.
std::optional<QString> PaymentCashTotal(const QString& payAmt, const QString& intAmt, const QString& collectorAmt,
                                        const QString& chargeAmt, const QString& discAmt);

// ---- Split of a total payment ---------------------------------------------------------

struct PaymentSplit {
    QString intAmt;
    QString payAmt;
};
// Charges first: a total above the outstanding charges pays them all and the rest goes to
// the instalment; otherwise the whole total pays charges. Empty charges count as 0.00. The
// total is cash: a discount on the screen is applied to the instalment on top of it.
PaymentSplit SplitTotalPayment(const Money& total, const QString& outstandingCharges, const Money& discount = Money());

// ---- Same-month warning ---------------------------------------------------------------

// The earliest stored payment of the loan within the pay date's month. Throws DbError.
std::optional<QDate> SameMonthPaymentDate(const QString& loanId, const QDate& payDate);
QString SameMonthWarningText(const QDate& earlier);

// ---- Settlement hand-over -------------------------------------------------------------

// The boxes a settlement quote fills, in order, and whether the balance is previewed after.
struct PaymentSettlementFill {
    QVector<QPair<QString, QString>> boxes;
    bool preview = false;
};
PaymentSettlementFill SettlementQuoteFill(const QStringList& quote);
// A Flexi Loan's quote: the interest its instalment part carries (the instalment less the
// capital that the extra principal does not clear), from the loan balance it was quoted on.
Money SettlementQuotedInterest(const QStringList& quote, Money loanBal);
// The balance a Flexi Loan's settlement leaves: the instalment pays the quoted interest
// first, the rest of it and the extra principal come off the balance.
Money SettlementNewBalance(Money oldLoanBal, Money instalAmt, Money payExtra, Money quotedInterest);

// ---- The operations of the screen that work on its figures ----------------------------

// The next or previous stored payment ID after the given one; nullopt when none. Throws DbError.
std::optional<QString> StepPaymentRecord(const QString& payId, bool next);

struct PaymentInstalmentSplit {
    QString instalAmt;
    QString payExtra;
    bool tooMuch = false;   // "Installment and Extra cannot more than Payment Amount"
};
PaymentInstalmentSplit CheckInstalmentSplit(const QString& instalAmt, const QString& payExtra, const QString& payAmt);
QString InstalmentSplitTooMuchText();

// The deposit refund in ChargeAmt against the loan's deposit less what its other payments
// refunded. Throws DbError.
PaymentCheckResult CheckDepositRefund(const QString& loanId, const QString& payId, const QString& chargeAmt);

// Memo5: days late x still payable x late charge rate / 100 / 365, "#,##0.00".
QString CalcLateChargeMemo(const QDate& lastDueDate, const QDate& payDate, const QString& actPayable,
                           double lateChargePerDay);

struct PaymentOverdueInputs {
    QString payableAmt, lastDueDate, payDate, collectInfoId, loanType, intType, oldLoanBal, newLoanBal, insRate,
        dragIntType, outDragAmt;
    double lateChargePerDay = 0;
    int offerDays = 0;
    int dragLoan = 0;
    bool payAmtEnabled = true;
};
struct PaymentOverdueResult {
    bool ran = false;
    std::optional<QString> intChargeAmt;
    std::optional<QString> dragInt;
    std::optional<QString> nextDueDate;
    bool askOutstandingInterest = false;  // OutDragAmt above 0
};
PaymentOverdueResult CalcOverdueCharges(const PaymentOverdueInputs& in, bool lateCharge, bool interest);
// The loan's OfferDays; 0 when it cannot be read.
int PaymentLoanOfferDays(const QString& loanId);
QString OutstandingInterestQuestion();

struct PaymentWithdrawal {
    std::optional<QString> repaymentAmt, bankCloseBal, bankinReturn;
};
// The bank-withdrawal figures; the boxes are given by name.
PaymentWithdrawal CalcWithdrawalBalances(const PaymentFieldTexts& boxes);

// The number of the loan's schedule rows after the row shown. Throws DbError.
int RemainingPaymentCount(const QString& loanId, int schId);

// The hidden instalment and extra boxes: each leaves the other as PayAmt less itself; a
// negative part is refused as one that is not a number.
struct PaymentPartResult {
    QString own;               // the box formatted
    std::optional<QString> other;
    QString message;           // a refusal
};
PaymentPartResult CheckPaymentPart(const QString& text, const QString& payAmt, bool locked, bool isInstalment);

// ---- The save command's words for the payment on the screen ----------------------------

// The confirmation and the outcome of a save or deletion, naming the payment by its ID.
QString PaymentConfirmText(const QString& mode, const QString& payId);
QString PaymentDoneText(const QString& mode, const QString& payId);
