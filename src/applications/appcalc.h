#pragma once
// The application's instalment calculator and its total loan amount. Texts in, texts
// out: the screen copies its terms panel in, calls, and copies the results back.
#include "core/money.h"
#include <QDate>
#include <QString>
#include <QVector>

struct ApplicationTerms {
    // read
    QString LoanAmt, InsRate, LoanTerm, LoanTerm3, NextDueDate;
    QString LoanTypeID;     // repayment interval word
    int DragLoan = 0;       // 0 Personal Loan, 1 Flexi Loan, -1 no scheme chosen
    // written
    QString InstallmentAmt, LastPayment, LoanBal;
};

struct AppCalcOutcome {
    bool done = false;      // the three results were written
    QString message;        // why nothing was computed; empty for a silent stop
    QString field;          // the field the message is about
};

// CalculateInstallment. A missing input stops with its "... is required" message; terms
// that cannot be computed (not a number, a term of 0, a bullet term beyond the term, a
// negative amount or rate, an unknown interval) stop with their refusal. No scheme: a
// silent stop. Nothing is written unless the outcome is done.
//  Personal Loan, bullet term 0: flat interest over the term; the last payment takes the
//    remainder of the rounding.
//  Personal Loan, bullet term b: the interest of b periods, paid as b level interest
//    instalments; the last payment is the balance less the other n - 1 instalments, so the
//    payments add up to the balance.
//  Flexi Loan: level payment over b periods at the rate of one period, then a walk over n
//    periods charging each the days of its period; the last payment clears the balance.
AppCalcOutcome CalculateInstallment(ApplicationTerms& t);

// One period of a Flexi Loan's walk.
struct FlexiPeriod {
    QDate due;
    int days = 0;           // days of interest
    Money balance;          // before the period
    Money interest;
    Money payment;
};
// The Flexi walk over n periods from the first due date; empty when the interval word is
// not one.
QVector<FlexiPeriod> FlexiWalk(Money amount, double rate, int n, Money instalment, const QString& intervalWord,
                               const QDate& firstDue);

// ComputeTotalLoanAmount: LoanAmt := LoanAmt2 + TopUpAmt ("#,##0.00") when both hold a
// number; false, and LoanAmt unchanged, otherwise.
bool ComputeTotalLoanAmount(const QString& LoanAmt2, const QString& TopUpAmt, QString& LoanAmt);
