#pragma once
// The settlement quotation: a loan's figures, the quote of one settlement date and the
// hand-over of the first quote to the payment screen.
#include "core/money.h"
#include "payments/settlementcheck.h" // SettlementShortfall, SettlementInstalmentSplit
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

inline const QString kSettlePersonalLoan = QStringLiteral("Personal Loan");
inline const QString kSettleFlexiLoan = QStringLiteral("Flexi Loan");

// The loan fields of the screen, as shown.
struct SettlementLoanView {
    QString LoanID, CustName, OldLoanCode, TrxDate, LoanAmt, DragLoan, InsRate, LoanTerm, InstallmentAmt, LastPayment,
        NextDueDate, LoanBal, OthBal, TotalBal;
    std::optional<QDate> nextDue;   // none when the loan shows no next due date
};
struct SettlementLoanLoad {
    bool ok = true;                 // false: a database failure (error)
    bool found = false;
    QString error;
    SettlementLoanView loan;
};
// The loan and its customer by code (no company test). Other Charges is the sum of the two
// charge totals, each taken to cents as shown; Total Balance is Loan Balance + Other Charges.
SettlementLoanLoad LoadSettlementLoan(const QString& loanId);

// One quote column: the second row, Other Payment, the fourth row and Total Settlement.
struct SettlementColumnQuote {
    Money second, other, fourth, total;
};
// The quote for a settlement date from the shown Loan Balance and Other Charges.
// Personal Loan: R = unpaid interest of the rows due after the date; Payable Amount = Loan
// Balance; Total Settlement = Loan Balance + Other Charges - R; Settlement Disc = R, the
// interest given up, so that the payment (Loan Balance paid, Other Charges as late charges
// paid, the discount taken off) collects exactly the Total Settlement.
// Flexi Loan: over the rows due on or before the date, I = unpaid interest and C = unpaid
// capital; Installment Amt = I + C; Settlement Amt = Loan Balance - C; Total Settlement =
// Loan Balance + Other Charges + I.
// Schedule sums are taken to cents first. nullopt with the error on a database failure.
std::optional<SettlementColumnQuote> ComputeSettlementQuote(const QString& loanId, bool flexi, const QDate& date,
                                                            Money loanBal, Money otherCharges, QString* error = nullptr);

// The second and third dates proposed for a first date: one and two calendar months later
// (the month's last day where the day does not exist).
QDate SettlementDateAfter(const QDate& first, int months);

// An amount as plain number text: no thousands separators, no trailing zeros ("245.6", "100").
QString PlainNumberText(Money m);

// The seven texts handed to the payment screen from the first column as shown.
QStringList SettlementHandOverTexts(bool flexi, const QString& date, const QString& second, const QString& other,
                                    const QString& fourth, const QString& total);

// The refusal of a quote made for another loan than the one loaded.
QString SettlementQuoteOtherLoanText(const QString& loanId);
