/*
 * Checks what a signed-in user may do and which companies the user may reach, by level, login
 * company and company list. The rules read the user from process-wide values, so each case sets
 * those first and then calls the rules. Company access is tested in two forms that have to agree:
 * yes or no for one code, and an SQL condition with its bind values for a query. Expected results
 * stand in tables, and a failing row is identified by the level, list or code streamed after the
 * check.
 */
#include "core/access.h"
#include "core/globals.h"
#include "core/sqltext.h"
#include <gtest/gtest.h>

namespace {
// Sets all three values together, so that a case in a loop never runs with the login company or
// list of the case before it.
void signIn(int level, const char* comp, const char* list)
{
    CurrentUserLevel = level;
    CurrentCompCode = QString::fromUtf8(comp);
    UserCompanyList = QString::fromUtf8(list);
}

class Access : public ::testing::Test {
protected:
    // Reset on both sides of a test: the values outlive the fixture, and a level left behind would
    // change the answers of later tests.
    void SetUp() override { ResetProcessValues(); }
    void TearDown() override { ResetProcessValues(); }
};
}

TEST_F(Access, LevelGrants)
{
    // The grants mostly grow with the level: 3 adds deleting, AMLA setup and collateral below the
    // loan, 4 adds all companies and lending below the floor, 5 adds the company profile.
    // ownCheques breaks the pattern, being a restriction that holds for level 1 alone, so it
    // cannot be tested as "at least level n".
    struct Case { int level; bool allCompanies, belowFloor, del, amla, collateral, profile, ownCheques; };
    const Case cases[] = {
        {0, false, false, false, false, false, false, false},
        {1, false, false, false, false, false, false, true},
        {2, false, false, false, false, false, false, false},
        {3, false, false, true, true, true, false, false},
        {4, true, true, true, true, true, false, false},
        {5, true, true, true, true, true, true, false},
    };
    for (const auto& c : cases) {
        CurrentUserLevel = c.level;
        EXPECT_EQ(UserSeesAllCompanies(), c.allCompanies) << c.level;
        EXPECT_EQ(UserMayLendBelowRateFloor(), c.belowFloor) << c.level;
        EXPECT_EQ(UserMayDeleteRecords(), c.del) << c.level;
        EXPECT_EQ(UserMayKeepAMLASetup(), c.amla) << c.level;
        EXPECT_EQ(UserMayTakeCollateralBelowLoan(), c.collateral) << c.level;
        EXPECT_EQ(UserMayEditCompanyProfile(), c.profile) << c.level;
        EXPECT_EQ(UserFindsOwnChequesOnly(), c.ownCheques) << c.level;
        // The level given as an argument wins over the signed-in one.
        EXPECT_EQ(UserSeesAllCompanies(c.level), c.allCompanies);
    }
    // A user may grant up to and including the own level: at 3, granting 3 or 1 passes and 4 is
    // refused.
    CurrentUserLevel = 3;
    EXPECT_TRUE(UserMayGrantLevel(3));
    EXPECT_TRUE(UserMayGrantLevel(1));
    EXPECT_FALSE(UserMayGrantLevel(4));
}

// The three company rules side by side: sees (lists), access (loads, choices), login only.
TEST_F(Access, CompanyRules)
{
    // The list holds quoted codes separated by commas, in double or single quotes. With login KL
    // and the list "PJ","JB", the code KL is not seen but may be accessed, while PJ is both seen
    // and accessed but fails the login rule.
    struct Case { int level; const char* login; const char* list; const char* code; bool sees, access, login_; };
    const Case cases[] = {
        // Admin and above: every company, whatever the list.
        {4, "KL", "", "ZZ", true, true, true},
        {5, "KL", "\"PJ\"", "ZZ", true, true, true},
        // Below 4, empty list: the login company only, letter case and spaces ignored.
        {3, "KL", "", "KL", true, true, true},
        {1, "KL", "", "kl", true, true, true},
        {1, "KL", "", " KL ", true, true, true},
        {1, "KL", "", "PJ", false, false, false},
        {1, "KL", "", "", false, false, false},
        // Below 4 with a list: the list; the login company counts for access only.
        {2, "KL", "\"PJ\",\"JB\"", "pj", true, true, false},
        {2, "KL", "\"PJ\",\"JB\"", "KL", false, true, true},
        {2, "KL", "\"PJ\",\"JB\"", "kl", false, true, true},
        {2, "KL", "\"PJ\",\"JB\"", "ZZ", false, false, false},
        {2, "KL", "'PJ'", "PJ", true, true, false},
    };
    for (const auto& c : cases) {
        signIn(c.level, c.login, c.list);
        const QString code = QString::fromUtf8(c.code);
        EXPECT_EQ(UserSeesCompany(code), c.sees) << c.level << c.list << "/" << c.code;
        EXPECT_EQ(UserMayAccessCompany(code), c.access) << c.level << c.list << "/" << c.code;
        EXPECT_EQ(UserLoginCompanyAllows(code), c.login_) << c.level << c.list << "/" << c.code;
    }
}

TEST_F(Access, ChooseCompany)
{
    // Below level 4 a single listed company is enough to give a choice, because access then covers
    // PJ as well as the login company KL.
    struct Case { int level; const char* list; bool choose; };
    const Case cases[] = {{4, "", true}, {5, "", true}, {3, "", false}, {1, "", false}, {1, "\"PJ\"", true}};
    for (const auto& c : cases) {
        signIn(c.level, "KL", c.list);
        EXPECT_EQ(UserMayChooseCompany(), c.choose) << c.level << c.list;
    }
}

TEST_F(Access, CompanyConditions)
{
    // An empty condition means no restriction, as for level 4 even when a list is set. Otherwise
    // there is one placeholder for each bind, in the same order, with the login company put first
    // unless the list already has it. So "PJ","JB" gives two binds for sees and three for access,
    // but "kl","PJ" stays at two and keeps the listed spelling.
    struct Case { int level; const char* list; const char* sees; QVariantList seesBinds; const char* access;
                  QVariantList accessBinds; const char* login; };
    const QString KL = QStringLiteral("KL"), PJ = QStringLiteral("PJ"), JB = QStringLiteral("JB");
    const Case cases[] = {
        {4, "\"PJ\"", "", {}, "", {}, ""},
        {1, "", "c.CompCode = ?", {KL}, "c.CompCode = ?", {KL}, "c.CompCode = ?"},
        {1, "\"PJ\",\"JB\"", "c.CompCode IN (?,?)", {PJ, JB}, "c.CompCode IN (?,?,?)", {KL, PJ, JB}, "c.CompCode = ?"},
        {1, "\"PJ\"", "c.CompCode IN (?)", {PJ}, "c.CompCode IN (?,?)", {KL, PJ}, "c.CompCode = ?"},
        // The login company listed is bound once.
        {1, "\"kl\",\"PJ\"", "c.CompCode IN (?,?)", {QStringLiteral("kl"), PJ}, "c.CompCode IN (?,?)",
         {QStringLiteral("kl"), PJ}, "c.CompCode = ?"},
    };
    const QString col = QStringLiteral("c.CompCode");
    for (const auto& c : cases) {
        signIn(c.level, "KL", c.list);
        const SqlCondition s = UserSeesCompanyCondition(col), a = UserMayAccessCompanyCondition(col),
                           l = UserLoginCompanyCondition(col);
        EXPECT_EQ(s.sql, QString::fromUtf8(c.sees)) << c.level << c.list;
        EXPECT_EQ(s.binds, c.seesBinds) << c.level << c.list;
        EXPECT_EQ(a.sql, QString::fromUtf8(c.access)) << c.level << c.list;
        EXPECT_EQ(a.binds, c.accessBinds) << c.level << c.list;
        EXPECT_EQ(l.sql, QString::fromUtf8(c.login)) << c.level << c.list;
        // Level 4 yields no login condition and so has no bind to compare; below it the bind is
        // the login company, whatever the list says.
        if (!l.isEmpty()) EXPECT_EQ(l.binds, QVariantList{KL});
    }
    // The column name becomes part of the SQL text and cannot be bound, so anything but a plain
    // name has to throw. Level 1 is used because its conditions do contain the column, whereas
    // level 4 gets an empty one.
    for (auto f : {&UserSeesCompanyCondition, &UserMayAccessCompanyCondition, &UserLoginCompanyCondition}) {
        signIn(1, "KL", "");
        EXPECT_THROW(f(QStringLiteral("CompCode) OR (1=1")), SqlValueError);
    }
}
