#pragma once
// Repayment schedules: the rows a loan's terms give (LoanScheduleRules), and the
// writer that stores them in SchMast, SchMast2, PaymentList and LoanMast.
#include "core/money.h"
#include <QDate>
#include <QString>
#include <QVector>
#include <optional>

// DragLoan list index.
enum class LoanScheme { Personal = 0, Flexi = 1 };
// LoanPurpose list index: how a Personal Loan spreads its interest.
enum class InterestSpread { Flat = 0, Reducing = 1 };

// A loan's terms as the schedule reads them.
struct ScheduleTerms {
    QString LoanID;
    QString CustID;
    LoanScheme scheme = LoanScheme::Personal;       // DragLoan
    InterestSpread spread = InterestSpread::Flat;   // LoanPurpose
    bool secured = false;        // LoanType "Secured": capped rate 12, otherwise 18
    Money LoanAmt;
    double InsRate = 0;          // percent a year
    int LoanTerm = 0;            // instalments that repay capital (T >= 1)
    int LoanTerm2 = 0;           // interest-only instalments ahead of them (T2 >= 0)
    QString LoanTypeID;          // "MONTH", "WEEK", "DAILY" or n + "DAYS"
    QDate NextDueDate;           // first due date
    Money InstallmentAmt;        // Personal Loan instalment
    Money InstallmentAmt2;       // Flexi Loan instalment
    Money LastPayment;           // last instalment (Personal Loan)
    Money LoanBal;               // loan balance; written on every row, Flexi start balance
    bool SpecialSch = false;     // "Special Schedule": restore the kept copy instead
};

// One SchMast row, columns in table order.
struct ScheduleRow {
    int SchID = 0;
    QString LoanID;
    QString CustID;
    QDate DueDate;
    Money PayableAmt;
    Money CapitalAmt;
    Money InterestAmt;
    Money IntChargeAmt;
    Money IntAmt;
    Money Payment;
    Money CapitalPayment;
    Money InterestPayment;
    Money DragInt;
    Money DragIntPaid;
    Money LateInt;
    Money LoanBal;
    Money PayExtra;
    QDate IntDate;
    Money FIntAmt;
};

struct GeneratedSchedule {
    QVector<ScheduleRow> rows;
    Money TotLoanInt;                      // sum of InterestAmt
    QDate OrgDueDate;                      // first due date
    std::optional<Money> flexiLastPayment; // a Flexi Loan's last instalment (LastPayment)
};

// Empty when the terms can be scheduled, else the message that refuses them.
QString CheckScheduleTerms(const ScheduleTerms& terms);
// Empty when every due date is a date inside the typed range (datecheck.h), else the
// message naming the first instalment outside it.
QString CheckScheduleDueDates(const QVector<QDate>& dueDates);

// LoanScheduleRules: the rows of the terms. False with the message when refused, also when
// a due date would leave the typed range. A Special Schedule is not computed here (see
// BuildLoanSchedule).
bool GenerateSchedule(const ScheduleTerms& terms, GeneratedSchedule& out, QString* error = nullptr);

// The due dates of n rows from the first one; MONTH keeps the first due day where the
// month has it (31-01, 29-02, 31-03, 30-04, ...). Empty when the word is not an interval.
QVector<QDate> ScheduleDueDates(const QString& intervalWord, const QDate& firstDue, int count);

// FlexiPeriodInterest: r2(days x (rate x balance / 100) / 365). The generation charges
// each row the days of PeriodInterestDays (periodinterest.h): a MONTH row the days of
// its due month, any other interval the days since the previous due date.
Money FlexiPeriodInterest(Money balance, double rate, int days);
// The same with the days of the due date's month.
Money FlexiMonthInterest(Money balance, double rate, const QDate& due);

// The loan screen's fields as texts (lists by index).
struct ScheduleFieldTexts {
    QString LoanID, CustID;
    int DragLoan = 0;      // 0 Personal Loan, 1 Flexi Loan
    int LoanPurpose = 0;   // 0 FLAT, 1 REDUCING
    int LoanType = 1;      // 0 Secured, 1 Unsecured
    QString LoanAmt, InsRate, LoanTerm, LoanTerm2, LoanTypeID, NextDueDate;
    QString InstallmentAmt, InstallmentAmt2, LastPayment, LoanBal;
    bool SpecialSch = false;
};
// Reads the fields into terms; false with the message of the first field that cannot be read.
bool ScheduleTermsFromFields(const ScheduleFieldTexts& f, ScheduleTerms& terms, QString* error = nullptr);

// Terms read from a loan's stored LoanMast row: the first due date is OrgDueDate (NextDueDate
// when it has none) and LoanBal is the stored balance, which a caller that regenerates a
// Flexi Loan from its amount replaces by LoanAmt. False with the message when the loan is missing.
bool LoadScheduleTerms(const QString& loanId, ScheduleTerms& terms, QString* error = nullptr);

// Outcome of a schedule write.
struct ScheduleWriteResult {
    bool ok = false;
    QString error;                         // the driver's description or the refusal
    int rows = 0;                          // SchMast rows written
    bool restored = false;                 // a Special Schedule was put back from SchMast2
    std::optional<Money> flexiLastPayment; // for the screen's LastPayment field
};

// BuildLoanSchedule: in one transaction (joining the caller's when one is open), replaces
// the loan's SchMast rows by the generated ones, updates LoanMast TotLoanInt and OrgDueDate
// (and a Flexi Loan's LastPayment), keeps the copy in SchMast2 and regenerates PaymentList.
// A Special Schedule gets the rows of its SchMast2 copy back and nothing else changes.
// A loan without its LoanMast row is refused ("Loan ID ... not found") either way.
// On failure nothing of the loan's previous schedule is changed.
ScheduleWriteResult BuildLoanSchedule(const ScheduleTerms& terms);
// Writes an already generated schedule the same way (no Special Schedule handling); rows
// whose due dates CheckScheduleDueDates refuses are not written.
ScheduleWriteResult WriteLoanSchedule(const ScheduleTerms& terms, const GeneratedSchedule& schedule);

// DeleteLoanSchedule: deletes the loan's SchMast rows when loanSaveOk; nothing otherwise.
bool DeleteLoanSchedule(const QString& loanId, bool loanSaveOk, QString* error = nullptr);

// SaveRestoreScheduleCopy on Conn2; throws DbError.
//  save: SchMast2 := the loan's SchMast amounts;
//  restoreAmounts (not save): SchMast rows take their amounts back from SchMast2;
//  neither: SchMast rows inserted from SchMast2.
void SaveRestoreScheduleCopy(const QString& loanCode, bool restoreAmounts, bool save);

// One row of the special-schedule grid: column 0 SchID, 2 PayableAmt, 3 CapitalAmt (texts
// as shown, "1,250.00" accepted).
struct SpecialScheduleCell {
    QString SchID;
    QString PayableAmt;
    QString CapitalAmt;
};
// SaveSpecialSchedule: writes the grid's amounts over the loan's SchMast rows, in one
// transaction; a cell that is not a number, or a row number the loan does not have,
// refuses the whole write.
bool SaveSpecialSchedule(const QString& loanId, const QVector<SpecialScheduleCell>& grid,
                         QString* error = nullptr);
