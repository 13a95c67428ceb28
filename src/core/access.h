#pragma once
// The sign-in rules that many places test: what each user level grants and which companies a
// user sees, each company rule with its SQL condition beside it.
#include <QString>
#include "core/globals.h"
#include "core/lists.h"

// User levels: 0 nobody, 1 Clerk, 2 Supervisor, 3 Manager, 4 Admin, 5 the built-in administrator.
namespace UserLevel {
enum : int { Nobody = 0, Clerk = 1, Supervisor = 2, Manager = 3, Admin = 4, BuiltInAdmin = 5 };
}

// Admin and above: every company in lists, lookups, loads and reports, and a free choice of it.
bool UserSeesAllCompanies(int level = CurrentUserLevel);
// Admin and above: an interest rate below the lowest-rate setting (LowInt) on a new loan.
bool UserMayLendBelowRateFloor(int level = CurrentUserLevel);
// Manager and above: deleting a customer or a gold purchase.
bool UserMayDeleteRecords(int level = CurrentUserLevel);
// Manager and above: the AML/CFT set-up menus whatever the login company's AML/CFT switch.
bool UserMayKeepAMLASetup(int level = CurrentUserLevel);
// Manager and above: a collateral worth less than the loan without the co-signature question.
bool UserMayTakeCollateralBelowLoan(int level = CurrentUserLevel);
// The built-in administrator only: saving the company profile.
bool UserMayEditCompanyProfile(int level = CurrentUserLevel);
// A Clerk finds only the cheque loans that he keyed himself.
bool UserFindsOwnChequesOnly(int level = CurrentUserLevel);
// A company box the user may change: Admin and above, or a user with an allowed list.
bool UserMayChooseCompany();

// Company codes compare trimmed and without letter case; an empty code is no company.

// The scoping rule (lists, lookups, company drop-downs): Admin and above see every company;
// others the companies of their allowed list, or only the login company when it is empty.
bool UserSeesCompany(const QString& compCode);
// The same as a condition on a company column ("" = none) with its bound values. column is a
// plain or alias-qualified identifier ("l.CompCode"); otherwise SqlValueError.
SqlCondition UserSeesCompanyCondition(const QString& column);

// The access rule (loading a record of a company, choosing a company): Admin and above reach
// every company; others their allowed list and their login company.
bool UserMayAccessCompany(const QString& compCode);
SqlCondition UserMayAccessCompanyCondition(const QString& column);

// The login-company rule (settlements, due-date lists, the company master, some lookups):
// Admin and above every company; others the login company only, the allowed list not counting.
bool UserLoginCompanyAllows(const QString& compCode);
SqlCondition UserLoginCompanyCondition(const QString& column);

// A level the signed-in user may give, and a user of it he may change or remove: his own or below.
bool UserMayGrantLevel(int level);
