#pragma once
// The application screen's checks on leaving a field, its approval steps and its locks.
#include "core/money.h"
#include <QString>

// What leaving a field does with its text.
struct AppFieldCheck {
    bool accepted = true;
    QString text;               // the text the field shows afterwards (as typed when refused)
    QString value;              // the value it keeps: as typed where its display form only
                                // shows it (LoanAmt2, LoanAmt, InsRate, the terms, NextDueDate),
                                // else the text
    QString message;            // the refusal (empty when accepted)
    bool actionTitle = false;   // the message is titled with ActionTitle, else the screen's caption
    bool total = false;         // then ComputeTotalLoanAmount
    bool calculate = false;     // then CalculateInstallment without messages
    bool copyTerm = false;      // then, for a Personal Loan, LoanTerm3 takes the loan term
};
// The check of one field of the terms panel or the property tab (control name). An empty
// field passes, but an empty term becomes 0 and is refused as 0 (a term that is 0 at four
// decimals is 0). Amounts, rates, terms and areas are refused below 0, a term that is
// not whole, dates outside 01-01-1901 to 31-12-2100. An accepted entry shows its display form: amounts "#,##0.00", the rate "0.00",
// terms "0", areas "#,##0", dates "dd-MM-yyyy"; TrxDate, TopUpAmt and the property fields
// are rewritten in it. A field without a check passes unchanged. Messages are in the language set.
AppFieldCheck CheckApplicationField(const QString& field, const QString& text);

// Leaving the collateral value (Memo4) against the total loan amount.
struct CollateralCheck {
    enum Kind { Pass, LoanAmountMissing, Invalid, AskCosign } kind = Pass;
    QString text;               // the value's text afterwards
    QString message;
};
CollateralCheck CheckCollateralValue(const QString& memo4, const QString& loanAmt, int userLevel);
inline const char* kCollateralQuestion = "Collateral value cannot less than loan amount, Authorise ?";
inline const char* kAuthorisedFailed = "Authorised failed";

// The stamps a pick of a status list gives.
struct StatusStamp {
    bool accepted = true;
    QString status;             // the list's text afterwards ("" when refused)
    QString user, date;         // ApprovedUser(2), ApprovalDate(2)
    QString message;
};
StatusStamp AppStatusPicked(const QString& status, const QString& user, const QString& now);
StatusStamp AppStatus2Picked(const QString& status2, const QString& appStatusShown, const QString& user,
                             const QString& now);

// The enabled state of the parts the approval state locks.
struct ApprovalLocks {
    bool AppStatus = false, AppStatus2 = false;
    bool F1 = true, F2 = true;  // the loan-terms and property areas
    bool SaveCmd = true;
    bool historyEditable = true;
};
struct ApprovalView {
    QString LoanID, AppStatus, AppStatus2, ApprovedUser, ApprovedUser2;
};
// LockByApprovalState over the current state of the screen's parts.
ApprovalLocks LockByApprovalState(const ApprovalView& v, ApprovalLocks current, const QString& user, int userLevel);
