#pragma once
// The loan screen's term calculators: instalments from amount, rate and terms; the
// last instalment from the balance; the loan amount from the instalments; the fees
// from the loan amount; the balance from the instalments. Texts in, texts out: the
// screen copies its fields in, calls, and copies the changed fields back.
#include "core/money.h"
#include <QString>
#include <optional>

// An amount or rate text as a number ("1,250.00" accepted); nullopt when it is not one.
std::optional<Money> ParseAmountText(const QString& text);
std::optional<double> ParseRateText(const QString& text);
// A whole number from a field (halves to even); nullopt when the text is not a number.
std::optional<int> ParseWholeText(const QString& text);
// An amount as plain number text: no separators, no trailing zeros (1234.5, 97).
QString PlainAmountText(Money m);

// Fields that CalcInstalments reads and writes.
struct InstalmentFields {
    // read
    QString LoanAmt, InsRate, LoanTerm, LoanTerm2, LoanTerm3;
    QString LoanTypeID;           // repayment interval: a Flexi Loan's rate per period (empty: MONTH)
    int DragLoan = 0;             // 0 Personal Loan, 1 Flexi Loan, -1 no scheme chosen
    // written
    QString FirstPayment, InstallmentAmt, LastPayment, LoanBal, PayOutAmt2;
};

struct CalcOutcome {
    bool done = false;
    QString message;              // why nothing was computed ("" for a silent skip)
};

// CalcInstalments. When an input is missing or cannot be read, nothing is written and
// the message is returned (the screen shows it when its show-messages flag is set).
// roundedInstallment: decimals of a Personal Loan's first instalment.
CalcOutcome CalcInstalments(InstalmentFields& f, int roundedInstallment);

// CalcLastPayment: LastPayment := LoanBal - InstallmentAmt x (T - 1) ("#,##0.00").
// False, and no change, when LoanBal or LoanTerm is empty, 0 or not a number.
bool CalcLastPayment(const QString& LoanBal, const QString& InstallmentAmt, const QString& LoanTerm,
                     QString& LastPayment);

// Fields that CalcLoanAmount reads and writes.
struct LoanAmountFields {
    QString LastPayment, InstallmentAmt, FirstPayment, LoanTypeID, LoanTerm;
    QString InsRate;              // written as "18" when no loan type was chosen
    int LoanType = -1;            // 0 Secured, 1 Unsecured, -1 none (then 1 is chosen)
    QString LoanAmt;              // written
};
// CalcLoanAmount: the loan amount whose flat interest over the term, added to it,
// makes the instalments' total (raised to the next multiple of 10 unless exact to the cent).
CalcOutcome CalcLoanAmount(LoanAmountFields& f);

// CalcAutoFees: ProcessFee and DepositAmt as the fee rates' percentages of LoanAmt;
// a fee whose rate is not numeric keeps its value. Nothing when LoanAmt is empty.
void CalcAutoFees(const QString& LoanAmt, const QString& AutoProcessingFeeRate,
                  const QString& AutoStampingFeeRate, QString& ProcessFee, QString& DepositAmt);

// CalcLoanBalance: FirstPayment + InstallmentAmt x (LoanTerm - 2) + LastPayment - TotPay,
// as plain number text; a term of 1 is one instalment, LastPayment - TotPay. nullopt when
// one of them is not a number.
std::optional<QString> CalcLoanBalance(const QString& FirstPayment, const QString& InstallmentAmt,
                                       const QString& LoanTerm, const QString& LastPayment,
                                       const QString& TotPay);
