/*
 * Turns the signed-in user's level, login company and allowed list into yes-or-no answers and into
 * SQL conditions that follow the same rules. Each condition builder checks the column name first,
 * returns an empty condition for a user who sees every company, and otherwise binds the company
 * codes through inCondition. The level tests are thresholds, so a higher level keeps what a lower
 * one may do; the Clerk test alone is an equality.
 */
#include "core/access.h"
#include "core/sqltext.h"

namespace {
bool isColumnRef(const QString& column)
{
    // "l.CompCode" gives two parts and passes if both are identifiers; "a.b.c" gives three and is
    // refused.
    const QStringList parts = column.split('.');
    if (parts.size() > 2) return false;
    for (const auto& p : parts)
        if (!IsSqlIdentifier(p)) return false;
    return true;
}

// A column name cannot be a bound value and is joined into the SQL text, so every condition
// builder calls this before anything else.
void requireColumn(const QString& column)
{
    if (!isColumnRef(column)) throw SqlValueError(QStringLiteral("Invalid column: ") + column);
}

bool isLoginCompany(const QString& compCode)
{
    const QString code = compCode.trimmed();
    // Without the empty test a blank code would match a blank login company.
    return !code.isEmpty() && code.compare(CurrentCompCode.trimmed(), Qt::CaseInsensitive) == 0;
}

// Needs at least one code, since an empty list would give "IN ()"; two codes give "IN (?,?)" with
// two binds in the same order.
SqlCondition inCondition(const QString& column, const QStringList& codes)
{
    SqlCondition c;
    if (codes.size() == 1) {
        c.sql = column + QStringLiteral(" = ?");
        c.binds << codes.first();
        return c;
    }
    QStringList marks;
    for (const auto& code : codes) {
        marks << QStringLiteral("?");
        c.binds << code;
    }
    c.sql = column + QStringLiteral(" IN (") + marks.join(',') + ')';
    return c;
}
}

bool UserSeesAllCompanies(int level) { return level >= UserLevel::Admin; }
bool UserMayLendBelowRateFloor(int level) { return level >= UserLevel::Admin; }
bool UserMayDeleteRecords(int level) { return level >= UserLevel::Manager; }
bool UserMayKeepAMLASetup(int level) { return level >= UserLevel::Manager; }
bool UserMayTakeCollateralBelowLoan(int level) { return level >= UserLevel::Manager; }
bool UserMayEditCompanyProfile(int level) { return level >= UserLevel::BuiltInAdmin; }
bool UserFindsOwnChequesOnly(int level) { return level == UserLevel::Clerk; }
bool UserMayChooseCompany() { return UserSeesAllCompanies() || !UserCompanyCodes().isEmpty(); }

bool UserSeesCompany(const QString& compCode)
{
    if (UserSeesAllCompanies()) return true;
    // A non-empty list decides alone: a login company that is not on it is not seen here, unlike
    // in UserMayAccessCompany.
    if (!UserCompanyCodes().isEmpty()) return CompanyInUserList(compCode);
    return isLoginCompany(compCode);
}

SqlCondition UserSeesCompanyCondition(const QString& column)
{
    requireColumn(column);
    if (UserSeesAllCompanies()) return {};
    const QStringList codes = UserCompanyCodes();
    if (codes.isEmpty()) return inCondition(column, {CurrentCompCode});
    SqlCondition c = inCondition(column, codes);
    // Only the text changes for a single code; the value bound by inCondition stays.
    if (codes.size() == 1) c.sql = column + QStringLiteral(" IN (?)");
    return c;
}

bool UserMayAccessCompany(const QString& compCode)
{
    return UserSeesAllCompanies() || isLoginCompany(compCode) || CompanyInUserList(compCode);
}

SqlCondition UserMayAccessCompanyCondition(const QString& column)
{
    requireColumn(column);
    if (UserSeesAllCompanies()) return {};
    QStringList codes = UserCompanyCodes();
    bool listed = false;
    for (const auto& c : codes)
        if (isLoginCompany(c)) listed = true;
    // Added only when the list lacks it, so the login company is not bound twice and inCondition
    // gets at least one code.
    if (!listed) codes.prepend(CurrentCompCode);
    return inCondition(column, codes);
}

bool UserLoginCompanyAllows(const QString& compCode)
{
    return UserSeesAllCompanies() || isLoginCompany(compCode);
}

SqlCondition UserLoginCompanyCondition(const QString& column)
{
    requireColumn(column);
    if (UserSeesAllCompanies()) return {};
    return inCondition(column, {CurrentCompCode});
}

bool UserMayGrantLevel(int level) { return level <= CurrentUserLevel; }
