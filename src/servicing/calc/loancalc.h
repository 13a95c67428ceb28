#pragma once
// The loan calculator's arithmetic: the instalment figures of what-if terms and their
// schedule, kept as scratch rows of SchMast2 under the calculator's key (company#LC-nnnn).
#include "core/money.h"
#include <QDate>
#include <QString>
#include <QVector>

// DragLoan list index of the calculator.
enum class CalcScheme { HP = 0, TermLoan = 1 };

struct LoanCalcTerms {
    CalcScheme scheme = CalcScheme::HP;
    Money LoanAmt;              // A
    double InsRate = 0;         // r, percent a year
    int LoanTerm = 0;           // n >= 1
    int LoanTerm2 = 0;          // g >= 0, interest-only rows first
    QString LoanTypeID;         // "MONTH", "WEEK", "DAILY" or n + "DAYS"
    QDate NextDueDate;          // F
};

// The figures the screen shows, each as it is shown (two decimals).
struct LoanCalcFigures {
    Money TotalInterest;        // I, four decimals (HP)
    Money InstallmentAmt;
    Money LoanBal;
    Money LastPayment;          // a Term Loan's is the final row's payable after the build
    Money InstallmentAmt2;      // copy of InstallmentAmt
};

struct LoanCalcRow {
    int SchID = 0;
    QDate DueDate;
    Money PayableAmt;
    Money CapitalAmt;
    Money InterestAmt;
    Money LoanBal;
};

// Empty when the terms can be calculated, else the message refusing them.
QString CheckLoanCalcTerms(const LoanCalcTerms& t);

// CalcLoanPayment. Each period is charged the interest of its own length: a MONTH period a
// twelfth of the yearly rate, a WEEK, DAILY or n DAYS period the yearly rate / 365 per day.
LoanCalcFigures CalcLoanPayment(const LoanCalcTerms& t);

// The rows of the terms (BuildCalcSchedule without the database). A Term Loan's
// LastPayment in figures becomes the final row's payable. Interest of a Term Loan row is
// charged by the days of PeriodInterestDays: a MONTH row the days of its due month,
// other intervals the days since the previous due date.
QVector<LoanCalcRow> BuildCalcRows(const LoanCalcTerms& t, LoanCalcFigures& figures);

// The calculator's key of a company: company + "#LC-" + the next number of the series,
// drawn in its own guarded step. Throws DbError.
QString DrawLoanCalcKey(const QString& compCode);

// BuildCalcSchedule: replaces the scratch rows of the key by the terms' rows (CustID = the
// company), in one transaction, and returns them by due date. Throws DbError.
QVector<LoanCalcRow> WriteCalcSchedule(const QString& key, const QString& compCode, const LoanCalcTerms& t,
                                       LoanCalcFigures& figures);
// The stored scratch rows of a key, by due date. Throws DbError.
QVector<LoanCalcRow> ReadCalcSchedule(const QString& key);
// Deletes the scratch rows of a key (nothing for an empty key). Throws DbError.
void DeleteCalcSchedule(const QString& key);
// Deletes every calculator scratch row (keys holding "#LC-"), at start-up, so that rows a
// crashed window left behind do not stay. Returns the rows deleted; -1 after a failure.
int RemoveCalcScratchRows();
