#pragma once
// Identity numbers of the customer screen: the New IC form, the date of birth it carries,
// the age, number texts and the warning that another customer holds a number.
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// "######-##-####", every # a digit, the whole text.
bool IsNewICFormat(const QString& text);
// The date of birth of a New IC in the right form (YYMMDD): years 00-29 fall in 2000-2029,
// 30-99 in 1930-1999; a date that would lie after today falls a century earlier.
// nullopt when the digits form no calendar date.
std::optional<QDate> BirthDateFromNewIC(const QString& nic, const QDate& today);
// A date of birth that can be a living person's: a typed date (from 01-01-1901) up to today (no age below 0).
bool IsPlausibleBirthDate(const QDate& dob, const QDate& today);
// Whole years from the date of birth to today (less one while this year's birthday is to come).
int AgeOn(const QDate& dob, const QDate& today);
// The age text of a date-of-birth text ("" when it is not a date).
QString AgeText(const QString& dobText, const QDate& today);
// A number as typed into an amount box: digits with an optional sign, thousands separators
// and a decimal point. The empty text is not a number.
bool IsAmountText(const QString& text);
// An amount as IsAmountText that is not below zero (incomes, credit limits).
bool IsNonNegativeAmountText(const QString& text);

// The identity check hook of the screen: accepts every number.
bool IdentityCheckHook(const QString& kind, const QString& number);

// Another customer of the company holding the number.
struct DuplicateIC {
    QString custId, custName, compCode;
};
// kind "NIC", "OIC" or "OthIC" (nullopt for any other kind, an empty number or no match).
// The customer on the screen (ownCustId) is left out. Throws DbError.
std::optional<DuplicateIC> FindDuplicateIC(const QString& kind, const QString& number, const QString& ownCustId,
                                           const QString& compCode);
// label + number + " is belong to " + company + " customer " + code + LF + name.
QString DuplicateICMessage(const QString& kind, const QString& number, const DuplicateIC& d);

// The warnings for each identity number of a customer (New IC, Old IC, Other IC, in that
// order) that another customer of the company holds; empty when none is. Throws DbError.
struct DuplicateICWarning {
    QString kind;    // "NIC", "OIC" or "OthIC"
    QString message;
};
QList<DuplicateICWarning> DuplicateICWarnings(const QString& nic, const QString& oic, const QString& othIc,
                                               const QString& ownCustId, const QString& compCode);
