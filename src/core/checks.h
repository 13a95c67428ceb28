#pragma once
// Checks of the loan and payment screens: credit limit, payment ceiling, holidays, loan date.
#include "core/money.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// Capital the customer already uses against the credit limit: for "Full Settled" the capital
// of the schedule rows of the loans with a balance above 0, otherwise the capital not yet
// repaid on all the customer's loans. A loan code given is left out. Throws DbError.
Money UsedCreditCapital(const QString& custId, const QString& limitType, const QString& excludeLoanId = QString());

// The credit-limit gauge: maximum, value (the used capital capped at the limit) and what is
// still available. An empty type or a zero limit gives the full gauge (1 of 1) and 0.00.
struct CreditGauge {
    bool full = false;
    Money maximum;
    Money value;
    Money available() const { return full ? Money() : maximum - value; }
};
// nullopt with the driver's text on a database error.
std::optional<CreditGauge> ComputeCreditGauge(const QString& custId, const Money& creditLimit,
                                              const QString& limitType, QString* error = nullptr);

// True when the new amount fits the customer's credit limit (or the customer has no limit
// type); false with remaining = limit - capital already used when it does not. A database
// error shows "an error occur during checking credit limit" and gives false.
bool CheckCreditLimit(const QString& custId, const QString& loanId, const Money& newAmount, Money& remaining);

// True when the loan's outstanding schedule amount plus the allowance covers the amount;
// otherwise false with ceilingText = outstanding + allowance as "#,##0.00" (empty text on a
// database error).
bool CheckPaymentCeiling(const QString& loanId, const Money& amount, const Money& allowance, QString& ceilingText);

// True when the date is not before the loan's TrxDate; false for a loan without a date.
bool IsOnOrAfterLoanDate(const QDate& date, const QString& loanId);
bool IsOnOrAfterLoanDate(const QString& dateText, const QString& loanId);

// True = the date must not be used for a payment (a Sunday or a HolidayMast date while the
// CheckHoliday setting is on), asking or telling as the flags say.
bool CheckPaymentHoliday(const QString& dateText, bool ask, bool showMessage);
// The name of the holiday on that date, or nullopt. Throws DbError.
std::optional<QString> HolidayName(const QDate& date);

// Text values against the widths of their columns in the table catalogue.
// The size of a text column; 0 for a column that is not text, has no limit or is unknown.
int TextColumnSize(const QString& table, const QString& column);
// The first value longer than its column, in the order the columns are given.
struct ColumnTooLong {
    QString column;
    int length = 0;   // characters given
    int size = 0;     // characters the column holds
};
std::optional<ColumnTooLong> FindTooLongValue(const QString& table, const QStringList& columns,
                                              const std::function<QString(const QString&)>& valueOf);
// "<column> is too long: <length> characters, the database holds <size>".
QString ColumnTooLongMessage(const ColumnTooLong& c);
