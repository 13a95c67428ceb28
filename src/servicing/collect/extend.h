#pragma once
// Moving a loan's outstanding repayments by one period: Extend (later) and Cut Short (earlier).
#include "core/money.h"
#include <QDate>
#include <QString>
#include <QVector>
#include <optional>

// The loan as the extension screen shows it.
struct ExtendLoanInfo {
    QString LoanID, CompCode, CustName, LoanTerm, LoanTypeID;
};
enum class ExtendLoanFind { Found, NotFound, OtherCompany };
// Reads the loan with its customer; OtherCompany when it is not of CurrentCompCode.
// Throws DbError.
ExtendLoanFind ReadExtendLoan(const QString& loanId, ExtendLoanInfo& out);

// One row of the listed schedule.
struct ExtendScheduleRow {
    int SchID = 0;
    QDate DueDate;
    Money PayableAmt, Payment;
    std::optional<Money> Balance; // PayableAmt - Payment; none when either is null
};
// The loan's SchMast rows in SchID order (none for an empty code). Throws DbError.
QVector<ExtendScheduleRow> ReadExtendSchedule(const QString& loanId);

// A row's new due date: one period on from its own stored date (a MONTH step keeps the day,
// or takes the month's last day where the day does not exist). Nullopt when the word is no
// interval.
std::optional<QDate> ShiftedDueDate(const QString& intervalWord, const QDate& due, bool backward);

// A schedule row whose interest a move changes: a Flexi Loan's period interest follows the
// days since the previous due date (a MONTH row the days of its due month), so the row
// moved away from a row that stays charges more days (or fewer).
struct ExtendInterestChange {
    int SchID = 0;
    Money before, after;
};
// The rows whose interest the move would change, by SchID: the loan replayed with its
// dates as they are against the same with the moved dates. Empty when nothing moves, the
// move is refused, or no interest changes (a Personal Loan keeps its amounts). Throws DbError.
QVector<ExtendInterestChange> ExtendInterestChanges(const QString& loanId, const QString& intervalWord,
                                                    const QVector<ExtendScheduleRow>& rows, bool backward);
// The lines the confirmation shows first when interest changes.
QString ExtendInterestChangeText(const QVector<ExtendInterestChange>& changes);

struct ShiftOutcome {
    bool ok = false;
    int moved = 0;           // rows whose date changed
    QDate nextDue;           // the first moved row's new date (LoanMast NextDueDate and NextCall)
    QVector<ExtendInterestChange> interest; // rows whose interest changed (the loan was rebuilt)
    QString refusal;         // a rule that stopped the move (nothing written)
    QString error;           // the driver's description (rolled back)
};
// ShiftSchedule: every listed row with a balance other than 0 moves by one period, in one
// transaction with the loan's row locked first; the first moved row also sets LoanMast
// NextDueDate and NextCall. A Cut Short that would put a row on or before the loan date, or
// on or before the date of an earlier row that stays (paid), is refused, as is a move that
// would put a row outside the typed-date range. When the new dates
// change interest, the loan and its customer are rebuilt in the same transaction, so that
// the stored amounts are the ones the dates give.
ShiftOutcome ShiftSchedule(const QString& loanId, const QString& intervalWord,
                           const QVector<ExtendScheduleRow>& rows, bool backward);
