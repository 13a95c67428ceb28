// The conditions of a mode query: the search pattern, the company rules (the window's
// combo, the users' companies, the login company), the customer lists' own WHERE, and
// the entries of the window's company combo.
#include "lookup/popup.h"
#include "core/access.h"
#include "lookup/popup_internal.h"
#include "core/globals.h"
#include "core/lists.h"
#include "core/loannameorder.h"
#include "core/sqltext.h"

namespace LookupInternal {

// The typed text anywhere in the column; % and _ typed by the user keep their LIKE
// meaning. The escape character and "[" (a character class on SQL Server only) match
// themselves, so every dialect finds the same rows. Always bound, never in the SQL.
QString searchPattern(const QString& text)
{
    QString t = text;
    t.replace(QLatin1Char('!'), QStringLiteral("!!"));
    t.replace(QLatin1Char('['), QStringLiteral("!["));
    return QLatin1Char('%') + t + QLatin1Char('%');
}

void addSearch(const LookupRequest& r, const QStringList& cols, DbKind k, QString& sql, QVariantList& binds)
{
    QStringList tests;
    for (const QString& c : cols) {
        tests << Dialect::ciLike(k, c);
        binds << searchPattern(r.search);
    }
    sql = QLatin1Char('(') + tests.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

// The frame's company rule on a column: the combo's company, else the scoping rule.
void frameCompany(const LookupRequest& r, const QString& column, LookupWhere& w)
{
    if (!r.companyText.isEmpty()) {
        w.add(column + QStringLiteral(" = ?"), {r.companyText});
        return;
    }
    const SqlCondition c = UserSeesCompanyCondition(column);
    if (!c.isEmpty()) w.add(c.sql, c.binds);
}

namespace {
// Customers in scope by code or name on SQLite, where the loans' name order is kept: those of
// the companies (co, on c.CompCode) and those holding a loan of one, each read in the order
// from its own index and merged (PostgreSQL reads and sorts every row of a union).
bool customerKeysUnion(const LookupRequest& r, const LookupWhere& co, const QString& conn, LookupWhere& w)
{
    const QString key = LookupOrderKey(*FindLookupMode(r.mode), r.sortIndex);
    if (Db::kind(conn) != DbKind::SQLite || r.seek != LookupSeek::Keys || !r.search.isEmpty() || co.conditions.isEmpty()
        || (key != QLatin1String("c.CustID") && key != QLatin1String("c.CustName")) || !LoanNameOrderPresent(conn))
        return false;
    const QString where = QStringLiteral(" WHERE ") + co.conditions.join(QStringLiteral(" AND "));
    w.keysUnion = {QStringLiteral("CustMast c") + where, QStringLiteral("LoanNameOrder c") + where};
    w.binds << co.binds << co.binds;
    return true;
}

QString customerSearchSql(const LookupRequest& r, DbKind k, QVariantList& binds, bool withOldLoanCode)
{
    QStringList cols = {QStringLiteral("c.CustID"), QStringLiteral("c.CustNIC"), QStringLiteral("c.CustOIC"),
                        QStringLiteral("c.CustOthIC"), QStringLiteral("c.CustName"), QStringLiteral("c.CustHP1"),
                        QStringLiteral("c.CustHP2"), QStringLiteral("c.OldCode")};
    if (withOldLoanCode) cols << QStringLiteral("l.OldLoanCode");
    QString sql;
    addSearch(r, cols, k, sql, binds);
    return sql;
}
} // namespace

// Customers of the companies in scope: a customer of such a company, or one holding a
// loan booked in one (the union of the two halves, each customer once).
void custPopWhere(const LookupRequest& r, LookupWhere& w, DbKind k)
{
    LookupWhere custCo, loanCo;
    frameCompany(r, QStringLiteral("c.CompCode"), custCo);
    frameCompany(r, QStringLiteral("l.CompCode"), loanCo);
    const bool search = !r.search.isEmpty();

    QStringList half1;
    QVariantList b1;
    if (!custCo.conditions.isEmpty()) {
        half1 << custCo.conditions;
        b1 << custCo.binds;
    }
    if (search) half1 << customerSearchSql(r, k, b1, false);
    if (half1.isEmpty()) return; // every customer
    if (customerKeysUnion(r, custCo, ConnName::Kestrel, w)) return;

    // A loan of the customer in scope, looked up for each customer the page reads (by
    // LoanMast's CustID index): written as EXISTS the planner may instead read every
    // loan of the company for one page.
    QString loanWhere = QStringLiteral("l.CustID = c.CustID");
    QVariantList b2;
    if (!loanCo.conditions.isEmpty()) {
        loanWhere += QStringLiteral(" AND ") + loanCo.conditions.join(QStringLiteral(" AND "));
        b2 << loanCo.binds;
    }
    if (search) loanWhere += QStringLiteral(" AND ") + customerSearchSql(r, k, b2, true);
    QString half2 = QStringLiteral("(") + Dialect::topSelect(k, QStringLiteral("1"), QStringLiteral("LoanMast l WHERE ")
                                                             + loanWhere, QString(), 1)
                    + QStringLiteral(") IS NOT NULL");
    // Counting off to a deep page tests most customers: the company's loans are then read
    // once (by LoanMast's (CompCode, CustID) index) into a set that each customer is looked up in.
    // On PostgreSQL a search splits the loan half in two: the customer's own text with a loan
    // in scope, or a loan in scope whose old code holds the text (SQLite tests the text of
    // each customer's loans faster than it reads the sets).
    if (r.seek == LookupSeek::Keys && (!search || k == DbKind::PostgreSQL)) {
        const QString inScope = QStringLiteral("c.CustID IN (SELECT l.CustID FROM LoanMast l WHERE ");
        const QString co = loanCo.conditions.join(QStringLiteral(" AND "));
        if (!search) {
            half2 = inScope + co + QLatin1Char(')');
        } else {
            b2.clear();
            QStringList parts;
            if (!co.isEmpty()) {
                parts << QStringLiteral("(") + customerSearchSql(r, k, b2, false) + QStringLiteral(" AND ") + inScope + co
                        + QStringLiteral("))");
                b2 << loanCo.binds;
            }
            parts << inScope + (co.isEmpty() ? QString() : co + QStringLiteral(" AND "))
                    + Dialect::ciLike(k, QStringLiteral("l.OldLoanCode")) + QLatin1Char(')');
            b2 << loanCo.binds << searchPattern(r.search);
            half2 = parts.join(QStringLiteral(" OR "));
        }
    }
    w.add(QStringLiteral("((") + half1.join(QStringLiteral(" AND ")) + QStringLiteral(") OR ") + half2 + QLatin1Char(')'),
          b1 + b2);
    // Each order has an index holding the customer's company: walking the order tests a
    // customer without reading its row. A search reads every row's text whatever the order.
    w.walkOrderIndex = !search;
}

// Customers of the linked database, by its own company rule.
void linkDbWhere(const LookupRequest& r, LookupWhere& w, DbKind k)
{
    if (!r.companyText.isEmpty()) {
        w.add(QStringLiteral("c.CompCode = ?"), {r.companyText});
    } else if (!UserSeesAllCompanies()) {
        const QStringList codes = UserCompanyCodes();
        if (!codes.isEmpty()) {
            QStringList marks;
            QVariantList one;
            for (const QString& code : codes) {
                marks << QStringLiteral("?");
                one << code;
            }
            const QString in = QStringLiteral(" IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
            w.add(QStringLiteral("(EXISTS (SELECT 1 FROM LoanMast l WHERE l.CustID = c.CustID AND l.CompCode") + in
                      + QStringLiteral(") OR (c.TotLoan = 0 AND c.CompCode") + in + QStringLiteral("))"),
                  one + one);
        } else {
            LookupWhere login;
            login.add(QStringLiteral("c.CompCode = ?"), {CurrentCompCode});
            if (customerKeysUnion(r, login, ConnName::Linked, w)) return;
            w.add(QStringLiteral("(EXISTS (SELECT 1 FROM LoanMast l WHERE l.CustID = c.CustID AND l.CompCode = ?) "
                                 "OR c.CompCode = ?)"),
                  {CurrentCompCode, CurrentCompCode});
        }
    }
    if (!r.search.isEmpty()) {
        QVariantList b;
        const QString s = customerSearchSql(r, k, b, false);
        w.add(s, b);
    }
    // Each order has an index holding the customer's company, and a customer's loans are found
    // by the index of their code: walking the order tests a customer without reading its row.
    w.walkOrderIndex = r.search.isEmpty();
}

LookupWhere modeConditions(const LookupMode* m, const LookupRequest& r, DbKind k)
{
    LookupWhere w;
    if (m->custom) {
        m->custom(r, w);
    } else {
        switch (m->company) {
        case LookupCompanyRule::Frame: frameCompany(r, m->companyColumn, w); break;
        case LookupCompanyRule::Scope: {
            const SqlCondition c = UserSeesCompanyCondition(m->companyColumn);
            if (!c.isEmpty()) w.add(c.sql, c.binds);
            break;
        }
        case LookupCompanyRule::LoginBelow4: {
            const SqlCondition c = UserLoginCompanyCondition(m->companyColumn);
            if (!c.isEmpty()) w.add(c.sql, c.binds);
            break;
        }
        case LookupCompanyRule::None:
        case LookupCompanyRule::Custom: break;
        }
        if (m->searchApplies && !m->searchColumns.isEmpty() && !r.search.isEmpty()) {
            QString s;
            QVariantList b;
            addSearch(r, m->searchColumns, k, s, b);
            w.add(s, b);
        }
    }
    if (m->fixed) m->fixed(r, w);
    return w;
}

} // namespace LookupInternal

QStringList LookupCompanyEntries()
{
    return ListEntries(QStringLiteral("CompMast"), QStringLiteral("CompCode"), UserSeesAllCompanies(), ListFill::ForUser);
}
