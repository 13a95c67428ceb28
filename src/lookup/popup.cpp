#include "lookup/popup.h"
#include <map>
#include "core/catalog.h"
#include "core/format.h"
#include "core/globals.h"
#include "core/lists.h"
#include "core/sqltext.h"
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QRegularExpression>

namespace {

using Fmt = LookupFormat;
using Al = LookupAlign;

LookupColumn col(const QString& expr, const QString& en, const QString& zh = QString(), Fmt f = Fmt::None,
                 Al a = Al::Default, const QString& alias = QString())
{
    return {expr, alias, en, zh, f, a};
}
LookupColumn money(const QString& expr, const QString& en, const QString& zh = QString())
{
    return col(expr, en, zh, Fmt::Money, Al::Right);
}
LookupColumn date(const QString& expr, const QString& en, const QString& zh = QString())
{
    return col(expr, en, zh, Fmt::Date);
}

// Marker replaced at build time by the dialect's text form of the instalment and term.
const QString kLoanTermText = QStringLiteral("{LOAN_TERM_TEXT}");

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
    const SqlCondition c = CompanyScopeCondition(column);
    if (!c.isEmpty()) w.add(c.sql, c.binds);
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
    } else if (CurrentUserLevel <= 3) {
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
}

QList<LookupColumn> customerColumns(bool linked)
{
    const QString debt = linked
        ? QStringLiteral("CASE WHEN c.TotLoan <= 0 THEN 'NO LOAN' WHEN c.TotLoanBal <= 0 THEN 'SETTLED' ELSE 'OWING' END")
        : QStringLiteral("CASE WHEN c.TotLoan = 0 THEN 'NO LOAN' WHEN c.TotLoanBal <= 0 THEN 'SETTLED' ELSE 'OWING' END");
    return {col(QStringLiteral("c.CustID"), QStringLiteral("Cust ID"), QStringLiteral("顾客代号")),
            col(QStringLiteral("c.CustName"), QStringLiteral("Cust Name"), QStringLiteral("顾客姓名")),
            col(QStringLiteral("c.CustNIC"), QStringLiteral("New IC"), QStringLiteral("新身份证")),
            col(QStringLiteral("c.CustOIC"), QStringLiteral("Old IC"), QStringLiteral("旧身份证")),
            linked ? col(QStringLiteral("c.CustOthIC"), QStringLiteral("Other IC"), QStringLiteral("其他身份证"))
                   : col(QStringLiteral("c.CustOthIC"), QStringLiteral("File No"), QStringLiteral("`文件号码")),
            col(QStringLiteral("c.CompCode"), QStringLiteral("Company"), QStringLiteral("公司")),
            date(QStringLiteral("c.TrxDate"), QStringLiteral("Date"), QStringLiteral("日期")),
            col(QStringLiteral("c.CustStatus"), QStringLiteral("Status"), QStringLiteral("详情")),
            col(debt, QStringLiteral("Debt"), QStringLiteral("财务"), Fmt::None, Al::Default, QStringLiteral("Debt")),
            col(QStringLiteral("c.Remark"), QStringLiteral("Remark"), QStringLiteral("备忘录"))};
}

LookupMode codeTableMode(const QString& key, const QString& table, const QString& code, const QString& name,
                         const QString& codeHead, const QString& nameHead)
{
    LookupMode m;
    m.key = key;
    m.from = table;
    m.columns = {col(code, codeHead), col(name, nameHead)};
    m.searchColumns = {code, name};
    m.sorts = {{codeHead, code}, {nameHead, name}};
    m.defaultKey = code;
    m.tieBreak = {code};
    m.showSearch = true;
    return m;
}

QHash<QString, LookupMode> buildCatalogue()
{
    QHash<QString, LookupMode> out;
    auto put = [&out](LookupMode m) { out.insert(m.key, std::move(m)); };

    {
        LookupMode m;
        m.key = QStringLiteral("CustPop");
        m.from = QStringLiteral("CustMast c");
        m.columns = customerColumns(false);
        m.company = LookupCompanyRule::Custom;
        m.sorts = {{QStringLiteral("Cust Code"), QStringLiteral("c.CustID")},
                   {QStringLiteral("Cust Name"), QStringLiteral("c.CustName")},
                   {QStringLiteral("Company"), QStringLiteral("c.CompCode")},
                   {QStringLiteral("Code"), QStringLiteral("c.OldCode")}};
        m.defaultKey = QStringLiteral("c.CustID");
        m.tieBreak = {QStringLiteral("c.CustID")};
        m.captionZh = QStringLiteral("顾客视览");
        m.showCompany = true;
        m.showSearch = true;
        m.custom = [](const LookupRequest& r, LookupWhere& w) { custPopWhere(r, w, Db::kind(ConnName::Kestrel)); };
        put(m);
    }
    {
        LookupMode m;
        m.key = QStringLiteral("LinkDB");
        m.conn = ConnName::Linked;
        m.from = QStringLiteral("CustMast c");
        m.columns = customerColumns(true);
        m.company = LookupCompanyRule::Custom;
        m.sorts = {{QStringLiteral("Cust Code"), QStringLiteral("c.CustID")},
                   {QStringLiteral("Cust Name"), QStringLiteral("c.CustName")},
                   {QStringLiteral("Company"), QStringLiteral("c.CompCode")}};
        m.defaultKey = QStringLiteral("c.CustID");
        m.tieBreak = {QStringLiteral("c.CustID")};
        m.captionZh = QStringLiteral("顾客视览");
        m.showCompany = m.showCompanyLabel = m.showSearch = true;
        m.custom = [](const LookupRequest& r, LookupWhere& w) { linkDbWhere(r, w, Db::kind(ConnName::Linked)); };
        put(m);
    }
    {
        LookupMode m;
        m.key = QStringLiteral("LoanPop");
        m.from = QStringLiteral("LoanMast l INNER JOIN CustMast c ON c.CustID = l.CustID");
        m.columns = {col(QStringLiteral("l.LoanID"), QStringLiteral("Loan ID"), QStringLiteral("贷款代号")),
                     col(QStringLiteral("l.CompCode"), QStringLiteral("Comp"), QStringLiteral("公司代号")),
                     col(QStringLiteral("c.CustName"), QStringLiteral("Cust Name"), QStringLiteral("顾客姓名")),
                     col(QStringLiteral("c.CustNIC"), QStringLiteral("New IC"), QStringLiteral("新身份证")),
                     date(QStringLiteral("l.TrxDate"), QStringLiteral("Loan Date"), QStringLiteral("贷款日期")),
                     money(QStringLiteral("l.LoanAmt"), QStringLiteral("Capital"), QStringLiteral("本钱")),
                     col(kLoanTermText, QStringLiteral("Loan Type"), QStringLiteral("贷款类型"), Fmt::None, Al::Centre,
                         QStringLiteral("LoanTerms")),
                     money(QStringLiteral("l.LoanBal"), QStringLiteral("Balance"), QStringLiteral("余數")),
                     col(QStringLiteral("CASE WHEN l.DragLoan = '0' THEN 'Personal Loan' ELSE '' END"),
                         QStringLiteral("Loan Scheme"), QStringLiteral("贷款类型"), Fmt::None, Al::Default,
                         QStringLiteral("LoanScheme")),
                     col(QStringLiteral("CASE WHEN l.LoanType = 'Unsecured' THEN 'J' ELSE 'K' END"),
                         QStringLiteral("Collateral"), QStringLiteral("抵押"), Fmt::None, Al::Default,
                         QStringLiteral("Security")),
                     money(QStringLiteral("l.PayOutAmt"), QStringLiteral("Drawdown"), QStringLiteral("提取贷款")),
                     col(QStringLiteral("l.LoanGroupID"), QStringLiteral("Loan Status"), QStringLiteral("贷款详情"))};
        m.company = LookupCompanyRule::Frame;
        m.companyColumn = QStringLiteral("l.CompCode");
        m.searchColumns = {QStringLiteral("l.LoanID"), QStringLiteral("l.OldLoanCode"), QStringLiteral("c.CustName"),
                           QStringLiteral("c.CustNIC"), QStringLiteral("c.CustHP1"), QStringLiteral("c.CustHP2")};
        m.sorts = {{QStringLiteral("Loan ID"), QStringLiteral("l.LoanID")},
                   {QStringLiteral("Loan Date"), QStringLiteral("l.TrxDate")},
                   {QStringLiteral("Cust Name"), QStringLiteral("c.CustName")}};
        m.defaultKey = QStringLiteral("l.LoanID");
        m.tieBreak = {QStringLiteral("l.LoanID")};
        m.caption = QStringLiteral("Loan Popup");
        m.captionZh = QStringLiteral("贷款视览");
        m.showCompany = m.showCompanyLabel = m.showSearch = m.showHideLoan = true;
        m.fixed = [](const LookupRequest& r, LookupWhere& w) {
            if (r.hideSettled) w.add(QStringLiteral("l.LoanBal <> 0"));
        };
        put(m);
    }
    {
        LookupMode m;
        m.key = QStringLiteral("AppPop");
        m.from = QStringLiteral("AppMast");
        m.columns = {col(QStringLiteral("AppID"), QStringLiteral("Apps ID")),
                     date(QStringLiteral("TrxDate"), QStringLiteral("Date")),
                     date(QStringLiteral("NextDueDate"), QStringLiteral("Due Date")),
                     money(QStringLiteral("LoanAmt2"), QStringLiteral("Apply Loan")),
                     money(QStringLiteral("TopUpAmt"), QStringLiteral("Finance MRTA")),
                     money(QStringLiteral("LoanAmt"), QStringLiteral("Loan Amount")),
                     money(QStringLiteral("TermInt"), QStringLiteral("MRTA")),
                     col(QStringLiteral("DragLoan"), QStringLiteral("Loan Type")),
                     money(QStringLiteral("InsRate"), QStringLiteral("Int Rate")),
                     col(QStringLiteral("LoanTerm"), QStringLiteral("Tenure"), QString(), Fmt::None, Al::Right),
                     money(QStringLiteral("InstallmentAmt"), QStringLiteral("Instalment")),
                     col(QStringLiteral("ApprovedUser"), QStringLiteral("Recommended")),
                     col(QStringLiteral("ApprovedUser2"), QStringLiteral("Approved"))};
        m.searchApplies = false;
        m.defaultKey = QStringLiteral("AppID");
        m.tieBreak = {QStringLiteral("AppID")};
        m.caption = m.captionZh = QStringLiteral("Loans Application");
        m.showSearch = true;
        m.fixed = [](const LookupRequest& r, LookupWhere& w) {
            w.add(QStringLiteral("AppID NOT LIKE '%*%'"));
            if (!r.param2.isEmpty())
                w.add(QStringLiteral("CustID = ? AND AppStatus = 'Approved' AND AppStatus2 = 'Approved' "
                                     "AND COALESCE(LoanID, '') = ''"),
                      {r.param2});
        };
        put(m);
    }
    {
        LookupMode m;
        m.key = QStringLiteral("SchPop");
        m.paged = false;
        m.from = QStringLiteral("SchMast");
        m.columns = {col(QStringLiteral("SchID"), QStringLiteral("Schedule"), QStringLiteral("数表")),
                     col(QStringLiteral("LoanID"), QStringLiteral("Loan ID"), QStringLiteral("贷款代号")),
                     date(QStringLiteral("DueDate"), QStringLiteral("Due Date"), QStringLiteral("到期")),
                     money(QStringLiteral("CapitalAmt"), QStringLiteral("Capital"), QStringLiteral("本钱")),
                     money(QStringLiteral("InterestAmt"), QStringLiteral("Interest"), QStringLiteral("利息")),
                     money(QStringLiteral("PayableAmt"), QStringLiteral("Payable"), QStringLiteral("应付款")),
                     money(QStringLiteral("CapitalPayment"), QStringLiteral("Cap Paid"), QStringLiteral("还本钱")),
                     money(QStringLiteral("InterestPayment"), QStringLiteral("Int Paid"), QStringLiteral("还利息")),
                     money(QStringLiteral("Payment"), QStringLiteral("Payment"), QStringLiteral("还款數额")),
                     money(QStringLiteral("LateInt"), QStringLiteral("Late Int"), QStringLiteral("罚款利息"))};
        m.defaultKey = QStringLiteral("DueDate");
        m.tieBreak = {QStringLiteral("SchID")};
        m.caption = QStringLiteral("Schedule Popup");
        m.captionZh = QStringLiteral("数表视览");
        m.showSort = false;
        m.fixed = [](const LookupRequest& r, LookupWhere& w) { w.add(QStringLiteral("LoanID = ?"), {r.param1}); };
        put(m);
    }
    {
        LookupMode m;
        m.key = QStringLiteral("PaymentPop");
        m.from = QStringLiteral("PaymentMast INNER JOIN CustMast ON CustMast.CustID = PaymentMast.CustID");
        m.columns = {col(QStringLiteral("PaymentMast.PayID"), QStringLiteral("Payment ID"), QStringLiteral("还账代号")),
                     col(QStringLiteral("PaymentMast.CompCode"), QStringLiteral("Comp Code"), QStringLiteral("公司代号")),
                     col(QStringLiteral("CustMast.CustName"), QStringLiteral("Cust Name"), QStringLiteral("顾客姓名")),
                     date(QStringLiteral("PaymentMast.PayDate"), QStringLiteral("Payment Date"), QStringLiteral("还账日期")),
                     money(QStringLiteral("PaymentMast.PayAmt"), QStringLiteral("Payment"), QStringLiteral("还账")),
                     money(QStringLiteral("PaymentMast.IntAmt"), QStringLiteral("Interest"), QStringLiteral("利息")),
                     money(QStringLiteral("PaymentMast.ChargeAmt"), QStringLiteral("Other Charge"), QStringLiteral("收费")),
                     money(QStringLiteral("PaymentMast.CollectorAmt"), QStringLiteral("Flexi Int"), QStringLiteral("拉数利息")),
                     date(QStringLiteral("PaymentMast.NextDueDate"), QStringLiteral("Next Due Date"), QStringLiteral("下期付款")),
                     col(QStringLiteral("PaymentMast.PaymentStatus"), QStringLiteral("Status"), QStringLiteral("详情"))};
        m.company = LookupCompanyRule::Frame;
        m.companyColumn = QStringLiteral("PaymentMast.CompCode");
        m.searchColumns = {QStringLiteral("CustMast.CustID"), QStringLiteral("CustMast.CustNIC"),
                           QStringLiteral("CustMast.CustName"), QStringLiteral("CustMast.CustHP1"),
                           QStringLiteral("CustMast.CustHP2"), QStringLiteral("PaymentMast.PayID"),
                           QStringLiteral("PaymentMast.ReceiptNo")};
        m.sorts = {{QStringLiteral("Pay Code"), QStringLiteral("PaymentMast.PayID")},
                   {QStringLiteral("Cust Name"), QStringLiteral("CustMast.CustName")},
                   {QStringLiteral("Pay Date"), QStringLiteral("PaymentMast.PayDate")}};
        m.defaultKey = QStringLiteral("PaymentMast.PayID");
        m.tieBreak = {QStringLiteral("PaymentMast.PayID")};
        m.caption = QStringLiteral("Payment Popup");
        m.captionZh = QStringLiteral("还账视览");
        m.showCompany = m.showCompanyLabel = m.showSearch = true;
        put(m);
        // The settlement payments alone, with their flag; the settlement posting screen's search.
        m.key = QStringLiteral("SettlePop");
        m.columns << col(QStringLiteral("PaymentMast.settlement"), QStringLiteral("Settlement"), QStringLiteral("清账"));
        m.caption = QStringLiteral("Settlement Popup");
        m.captionZh = QStringLiteral("清账视览");
        m.fixed = [](const LookupRequest&, LookupWhere& w) { w.add(QStringLiteral("PaymentMast.settlement = ?"), {true}); };
        put(m);
    }
    {
        LookupMode m;
        m.key = QStringLiteral("InvPop");
        m.from = QStringLiteral("ChargeMast");
        m.columns = {col(QStringLiteral("ChargeID"), QStringLiteral("ID")), date(QStringLiteral("TrxDate"), QStringLiteral("Date")),
                     col(QStringLiteral("LoanID"), QStringLiteral("Loan ID")),
                     col(QStringLiteral("CompCode"), QStringLiteral("Company")),
                     money(QStringLiteral("ChargeAmt"), QStringLiteral("Amount")),
                     col(QStringLiteral("ChargeDesc"), QStringLiteral("Description")),
                     col(QStringLiteral("PType"), QStringLiteral("Type"))};
        m.company = LookupCompanyRule::LoginBelow4;
        m.companyColumn = QStringLiteral("CompCode");
        m.searchColumns = {QStringLiteral("ChargeMast.ChargeDesc")};
        m.defaultKey = QStringLiteral("ChargeID");
        m.tieBreak = {QStringLiteral("ChargeID")};
        m.caption = m.captionZh = QStringLiteral("Inovice Transaction");
        m.showSearch = true;
        m.fixed = [](const LookupRequest& r, LookupWhere& w) { w.add(QStringLiteral("LoanID = ?"), {r.param1}); };
        put(m);
    }
    {
        LookupMode m;
        m.key = QStringLiteral("UserPop");
        m.paged = false;
        m.from = QStringLiteral("UserMast");
        m.columns = {col(QStringLiteral("UserID"), QStringLiteral("User ID"), QStringLiteral("用户")),
                     col(QStringLiteral("UserName"), QStringLiteral("User Name"), QStringLiteral("用户姓名")),
                     col(QStringLiteral("CompCode"), QStringLiteral("Company"), QStringLiteral("公司")),
                     col(QStringLiteral("UserLevel"), QStringLiteral("User Level"), QStringLiteral("用户级别"))};
        m.sorts = {{QStringLiteral("User ID"), QStringLiteral("UserID")}, {QStringLiteral("User Name"), QStringLiteral("UserName")}};
        m.defaultKey = QStringLiteral("UserID");
        m.tieBreak = {QStringLiteral("UserID")};
        m.caption = QStringLiteral("User Management Popup");
        m.captionZh = QStringLiteral("用户管理视览");
        put(m);
    }
    {
        LookupMode m;
        m.key = QStringLiteral("CompPop");
        m.paged = false;
        m.from = QStringLiteral("CompMast");
        m.columns = {col(QStringLiteral("CompCode"), QStringLiteral("Company Code"), QStringLiteral("公司代号")),
                     col(QStringLiteral("CompDesc"), QStringLiteral("Company Name"), QStringLiteral("公司名称")),
                     col(QStringLiteral("AreaCode"), QStringLiteral("Company Type"), QStringLiteral("公司类型")),
                     col(QStringLiteral("PersonInCharge"), QStringLiteral("Person Incharge"), QStringLiteral("负责人"))};
        m.defaultKey = QStringLiteral("CompCode");
        m.tieBreak = {QStringLiteral("CompCode")};
        put(m);
    }
    {
        LookupMode m;
        m.key = QStringLiteral("ExpPop");
        m.from = QStringLiteral("PersonalExp");
        m.columns = {col(QStringLiteral("TrxID"), QStringLiteral("ID"), QStringLiteral("代号")),
                     date(QStringLiteral("TrxDate"), QStringLiteral("Date"), QStringLiteral("日期")),
                     col(QStringLiteral("CompCode"), QStringLiteral("Company"), QStringLiteral("组别")),
                     col(QStringLiteral("TrxDesc"), QStringLiteral("Description"), QStringLiteral("用费摘要")),
                     money(QStringLiteral("DebitAmt"), QStringLiteral("Debit"), QStringLiteral("收入数额")),
                     money(QStringLiteral("CreditAmt"), QStringLiteral("Credit"), QStringLiteral("支出数额")),
                     col(QStringLiteral("CBCat"), QStringLiteral("Category"), QStringLiteral("费用类型"))};
        m.company = LookupCompanyRule::Frame;
        m.companyColumn = QStringLiteral("CompCode");
        m.sorts = {{QStringLiteral("Date"), QStringLiteral("TrxDate")}, {QStringLiteral("User ID"), QStringLiteral("UserID")}};
        m.defaultKey = QStringLiteral("TrxID");
        m.tieBreak = {QStringLiteral("TrxID")};
        m.caption = QStringLiteral("Expenses");
        m.captionZh = QStringLiteral("个人用费处理");
        m.showCompany = m.showCompanyLabel = true;
        put(m);
    }
    {
        LookupMode m;
        m.key = QStringLiteral("CashBookPop");
        m.paged = false;
        m.from = QStringLiteral("CashBook");
        m.columns = {col(QStringLiteral("DocID"), QStringLiteral("Trx No")), col(QStringLiteral("CompCode"), QStringLiteral("Company")),
                     date(QStringLiteral("TranDate"), QStringLiteral("Trx Date")),
                     money(QStringLiteral("TranAmt"), QStringLiteral("Amount")),
                     col(QStringLiteral("TranType"), QStringLiteral("Type")), col(QStringLiteral("TranDesc"), QStringLiteral("Desc")),
                     col(QStringLiteral("TranMemo"), QStringLiteral("Memo"))};
        m.company = LookupCompanyRule::LoginBelow4;
        m.companyColumn = QStringLiteral("CompCode");
        m.defaultKey = QStringLiteral("TranDate");
        m.tieBreak = {QStringLiteral("DocID")};
        m.caption = m.captionZh = QStringLiteral("Cash Book Transaction");
        m.showSort = false;
        m.fixed = [](const LookupRequest&, LookupWhere& w) { w.add(QStringLiteral("CBType = 'M'")); };
        put(m);
    }
    {
        LookupMode m;
        m.key = QStringLiteral("SuppPop");
        m.from = QStringLiteral("SupplierMast");
        m.columns = {col(QStringLiteral("SuppID"), QStringLiteral("ID")), date(QStringLiteral("TrxDate"), QStringLiteral("Date")),
                     col(QStringLiteral("CompCode"), QStringLiteral("Company")),
                     col(QStringLiteral("SuppName"), QStringLiteral("Supplier Name")),
                     col(QStringLiteral("Add1"), QStringLiteral("Address")), col(QStringLiteral("Tel1"), QStringLiteral("Tel1"))};
        m.company = LookupCompanyRule::LoginBelow4;
        m.companyColumn = QStringLiteral("CompCode");
        // The address is kept as Add1 to Add4.
        m.searchColumns = {QStringLiteral("SuppName"), QStringLiteral("Add1"), QStringLiteral("Add2"), QStringLiteral("Add3"),
                           QStringLiteral("Add4"), QStringLiteral("Tel1"), QStringLiteral("Tel2")};
        m.defaultKey = QStringLiteral("SuppID");
        m.tieBreak = {QStringLiteral("SuppID")};
        m.caption = m.captionZh = QStringLiteral("Supplier Profiles");
        m.showSearch = true;
        put(m);
    }
    {
        LookupMode m;
        m.key = QStringLiteral("SuppTransPop");
        m.from = QStringLiteral("SupplierTrans");
        m.columns = {col(QStringLiteral("TransID"), QStringLiteral("ID")), date(QStringLiteral("TrxDate"), QStringLiteral("Date")),
                     col(QStringLiteral("CompCode"), QStringLiteral("Company")), col(QStringLiteral("TransType"), QStringLiteral("Type")),
                     col(QStringLiteral("TransDesc"), QStringLiteral("Description")),
                     col(QStringLiteral("TransAmt"), QStringLiteral("Amount"))};
        m.company = LookupCompanyRule::LoginBelow4;
        m.companyColumn = QStringLiteral("CompCode");
        m.searchColumns = {QStringLiteral("TransDesc")};
        m.defaultKey = QStringLiteral("TransID");
        m.tieBreak = {QStringLiteral("TransID")};
        m.caption = m.captionZh = QStringLiteral("Supplier Transaction");
        m.showSearch = true;
        // The report window asks for every supplier's documents with PopupParam2 "ALL".
        m.fixed = [](const LookupRequest& r, LookupWhere& w) {
            if (r.param2 != QLatin1String("ALL")) w.add(QStringLiteral("SuppID = ?"), {r.param1});
        };
        put(m);
    }
    {
        LookupMode m;
        m.key = QStringLiteral("BuyGoldPop");
        m.from = QStringLiteral("GoldTransMast L INNER JOIN CustMast C ON L.CustID = C.CustID");
        m.columns = {col(QStringLiteral("L.LoanID"), QStringLiteral("Loan ID"), QStringLiteral("代号")),
                     col(QStringLiteral("L.CompCode"), QStringLiteral("Comp Code"), QStringLiteral("公司代号")),
                     col(QStringLiteral("C.CustName"), QStringLiteral("Cust Name"), QStringLiteral("顾客姓名")),
                     date(QStringLiteral("L.TrxDate"), QStringLiteral("Date"), QStringLiteral("日期")),
                     money(QStringLiteral("L.PayAmt"), QStringLiteral("Buy Amount"), QStringLiteral("买额")),
                     col(QStringLiteral("C.CustNIC"), QStringLiteral("New IC"), QStringLiteral("身份证"))};
        m.company = LookupCompanyRule::Frame;
        m.companyColumn = QStringLiteral("L.CompCode");
        m.searchColumns = {QStringLiteral("L.LoanID"), QStringLiteral("C.CustName"), QStringLiteral("C.CustNIC"),
                           QStringLiteral("C.CustHP1"), QStringLiteral("C.CustHP2")};
        m.sorts = {{QStringLiteral("Loan ID"), QStringLiteral("L.LoanID")}, {QStringLiteral("Cust Name"), QStringLiteral("C.CustName")}};
        m.defaultKey = QStringLiteral("L.LoanID");
        m.tieBreak = {QStringLiteral("L.LoanID")};
        m.caption = QStringLiteral("Loan Popup");
        m.captionZh = QStringLiteral("贷款视览");
        m.showCompany = m.showCompanyLabel = m.showSearch = true;
        put(m);
    }
    {
        LookupMode m;
        m.key = QStringLiteral("SMSMastPop");
        m.conn = ConnName::Sms;
        m.from = QStringLiteral("SMSMast");
        m.columns = {col(QStringLiteral("TID"), QStringLiteral("ID")), col(QStringLiteral("TName"), QStringLiteral("Description")),
                     col(QStringLiteral("SMSContent"), QStringLiteral("SMS Content")),
                     col(QStringLiteral("UserID"), QStringLiteral("User ID"))};
        m.searchColumns = {QStringLiteral("TName"), QStringLiteral("SMSContent")};
        m.defaultKey = QStringLiteral("TID");
        m.tieBreak = {QStringLiteral("TID")};
        m.caption = m.captionZh = QStringLiteral("SMS Template");
        m.showSearch = true;
        m.showSort = false;
        put(m);
    }
    {
        LookupMode m;
        m.key = QStringLiteral("AMLAPop");
        m.from = QStringLiteral("AMLATrans");
        m.columns = {col(QStringLiteral("AMLATrans.TrxID"), QStringLiteral("Reference No")),
                     date(QStringLiteral("AMLATrans.TrxDate"), QStringLiteral("Report Date")),
                     col(QStringLiteral("AMLATrans.Name1"), QStringLiteral("Suspicios Name")),
                     col(QStringLiteral("AMLATrans.Nationality"), QStringLiteral("Nationality")),
                     col(QStringLiteral("AMLATrans.NRIC"), QStringLiteral("NRIC"))};
        // Confidential: only the user's companies.
        m.company = LookupCompanyRule::Scope;
        m.companyColumn = QStringLiteral("AMLATrans.CompCode");
        m.searchColumns = {QStringLiteral("AMLATrans.Name1"), QStringLiteral("AMLATrans.Name2"), QStringLiteral("AMLATrans.Name3"),
                           QStringLiteral("AMLATrans.NRIC"), QStringLiteral("AMLATrans.OldIC"), QStringLiteral("AMLATrans.OthIC")};
        m.sorts = {{QStringLiteral("Reference No"), QStringLiteral("AMLATrans.TrxID")},
                   {QStringLiteral("Name"), QStringLiteral("AMLATrans.Name1")},
                   {QStringLiteral("Date"), QStringLiteral("AMLATrans.TrxDate")}};
        m.defaultKey = QStringLiteral("AMLATrans.TrxID");
        m.tieBreak = {QStringLiteral("AMLATrans.TrxID")};
        m.showSearch = true;
        put(m);
    }
    put(codeTableMode(QStringLiteral("eStatePop"), QStringLiteral("eState"), QStringLiteral("StateCode"),
                      QStringLiteral("StateName"), QStringLiteral("State Code"), QStringLiteral("State Name")));
    put(codeTableMode(QStringLiteral("eCountryPop"), QStringLiteral("eCountry"), QStringLiteral("CountryCode"),
                      QStringLiteral("CountryName"), QStringLiteral("Country Code"), QStringLiteral("Country Name")));
    put(codeTableMode(QStringLiteral("eMiscPop"), QStringLiteral("eMiscCode"), QStringLiteral("MiscCode"),
                      QStringLiteral("MiscName"), QStringLiteral("Misc Code"), QStringLiteral("Misc Name")));
    put(codeTableMode(QStringLiteral("eClassPop"), QStringLiteral("eClass"), QStringLiteral("ClassCode"),
                      QStringLiteral("ClassName"), QStringLiteral("Class Code"), QStringLiteral("Class Name")));
    put(codeTableMode(QStringLiteral("eTaxPop"), QStringLiteral("eTax"), QStringLiteral("TaxCode"),
                      QStringLiteral("TaxName"), QStringLiteral("Tax Code"), QStringLiteral("Tax Name")));
    {
        LookupMode m;
        m.key = QStringLiteral("eInvPop");
        m.from = QStringLiteral("EInvMast LEFT JOIN CustMast ON EInvMast.CustID = CustMast.CustID");
        m.columns = {col(QStringLiteral("EInvMast.eInvID"), QStringLiteral("EInv ID")),
                     date(QStringLiteral("EInvMast.TrxDate"), QStringLiteral("Date")),
                     col(QStringLiteral("CustMast.CustName"), QStringLiteral("Customer")),
                     col(QStringLiteral("EInvMast.InvDesc"), QStringLiteral("Description")),
                     col(QStringLiteral("EInvMast.InvAmt"), QStringLiteral("Amount")),
                     col(QStringLiteral("EInvMast.uuid"), QStringLiteral("uuid")),
                     col(QStringLiteral("EInvMast.LHDNStatus"), QStringLiteral("Status"))};
        // Confidential: only the user's companies.
        m.company = LookupCompanyRule::Scope;
        m.companyColumn = QStringLiteral("EInvMast.CompCode");
        m.searchColumns = {QStringLiteral("EInvMast.eInvID"), QStringLiteral("CustMast.CustName"),
                           QStringLiteral("EInvMast.uuid"), QStringLiteral("EInvMast.InvDesc")};
        m.sorts = {{QStringLiteral("ID"), QStringLiteral("EInvMast.eInvID")}, {QStringLiteral("Date"), QStringLiteral("EInvMast.TrxDate")}};
        m.defaultKey = QStringLiteral("EInvMast.eInvID");
        m.tieBreak = {QStringLiteral("EInvMast.eInvID"), QStringLiteral("EInvMast.SeqNo")};
        m.showSearch = true;
        put(m);
    }
    {
        LookupMode m;
        m.key = QStringLiteral("SelfBillPop");
        m.from = QStringLiteral("SelfBillMast");
        m.columns = {col(QStringLiteral("SID"), QStringLiteral("ID")), col(QStringLiteral("InvoiceNo"), QStringLiteral("Invoice No")),
                     date(QStringLiteral("TrxDate"), QStringLiteral("Date")),
                     col(QStringLiteral("SuppName"), QStringLiteral("Supplier")),
                     money(QStringLiteral("SelfBillTaxAmt"), QStringLiteral("Tax")),
                     money(QStringLiteral("SelfBillAmt"), QStringLiteral("Amount")),
                     col(QStringLiteral("SelfBillStatus"), QStringLiteral("Status")), col(QStringLiteral("SuppTin"), QStringLiteral("TIN")),
                     col(QStringLiteral("uuid"), QStringLiteral("uuid"))};
        m.company = LookupCompanyRule::Frame;
        m.companyColumn = QStringLiteral("CompCode");
        m.searchColumns = {QStringLiteral("InvoiceNo"), QStringLiteral("SuppName"), QStringLiteral("uuid"),
                           QStringLiteral("SuppTin"), QStringLiteral("SID")};
        m.sorts = {{QStringLiteral("ID"), QStringLiteral("SID")}, {QStringLiteral("Invoice No"), QStringLiteral("InvoiceNo")},
                   {QStringLiteral("Date"), QStringLiteral("TrxDate")}};
        m.defaultKey = QStringLiteral("TrxDate");
        m.tieBreak = {QStringLiteral("SID")};
        m.showSearch = true;
        put(m);
    }
    return out;
}

const QHash<QString, LookupMode>& catalogue()
{
    static const QHash<QString, LookupMode> c = buildCatalogue();
    return c;
}

QString columnSql(const LookupColumn& c, DbKind k)
{
    QString e = c.expr;
    if (e == kLoanTermText)
        e = Dialect::concat(k, {Dialect::castText(k, QStringLiteral("l.InstallmentAmt")), QStringLiteral("' X '"),
                                Dialect::castText(k, QStringLiteral("l.LoanTerm"))});
    return c.alias.isEmpty() ? e : e + QStringLiteral(" AS ") + c.alias;
}

QString orderList(const QString& prefix, int ties, const char* dir)
{
    QStringList parts;
    parts << prefix + QStringLiteral("SortKey_") + QLatin1String(dir);
    for (int i = 0; i < ties; ++i) parts << prefix + QStringLiteral("TieKey%1_").arg(i) + QLatin1String(dir);
    return parts.join(QStringLiteral(", "));
}

// The tables of a FROM clause with their aliases; a table is nullable when an outer
// join can give its columns as null. Empty for a clause it cannot read (commas, subqueries).
struct FromTable {
    QString table;
    QString alias;
    bool nullable = false;
};
QList<FromTable> fromTables(const QString& from)
{
    if (from.contains(QLatin1Char(',')) || from.contains(QLatin1Char('('))) return {};
    QList<FromTable> out;
    bool wantTable = true, outer = false, inOn = false, bothSides = false;
    for (const QString& t : from.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString u = t.toUpper();
        if (u == QLatin1String("LEFT") || u == QLatin1String("RIGHT") || u == QLatin1String("FULL")) {
            outer = true;
            if (u != QLatin1String("LEFT")) bothSides = true;
            inOn = false;
        } else if (u == QLatin1String("INNER") || u == QLatin1String("OUTER") || u == QLatin1String("CROSS")) {
            inOn = false;
        } else if (u == QLatin1String("JOIN")) {
            wantTable = true;
            inOn = false;
        } else if (u == QLatin1String("ON")) {
            inOn = true;
        } else if (inOn || u == QLatin1String("AS")) {
        } else if (wantTable) {
            out << FromTable{t, QString(), outer};
            wantTable = outer = false;
        } else if (!out.isEmpty() && out.last().alias.isEmpty()) {
            out.last().alias = t;
        } else {
            return {};
        }
    }
    if (bothSides)
        for (FromTable& f : out) f.nullable = true;
    return out;
}

// Whether an order key can never be null: a column, NOT NULL in the catalogue, of a
// table that no outer join can leave out.
bool keyNeverNull(const QString& from, const QString& key)
{
    static const QRegularExpression re(QStringLiteral("^(?:(\\w+)\\.)?(\\w+)$"));
    const QRegularExpressionMatch mt = re.match(key);
    if (!mt.hasMatch()) return false;
    const QString qual = mt.captured(1);
    const QString column = mt.captured(2);
    const ColumnDef* found = nullptr;
    int matches = 0;
    for (const FromTable& f : fromTables(from)) {
        const QString name = f.alias.isEmpty() ? f.table : f.alias;
        if (!qual.isEmpty() && name.compare(qual, Qt::CaseInsensitive) != 0) continue;
        const TableDef* t = Catalog::instance().table(f.table);
        const ColumnDef* c = t ? t->column(column) : nullptr;
        if (!c) continue;
        ++matches;
        found = f.nullable ? nullptr : c;
    }
    return matches == 1 && found && (found->notNull || found->identity);
}

// One index range of a seek: its condition and binds.
struct SeekRange {
    QString cond;
    QVariantList binds;
};

// The rows after (or before) the one whose order values are given, in the order of
// the keys, each engine's place for nulls kept (first on SQLite and SQL Server, last
// on PostgreSQL), as one or two conditions whose rows together are the rows sought.
// A key that can be null gets a null branch only where its nulls are sought; the first
// key's null rows are a range of their own, so that no condition joins a range of the
// key's index to its nulls by OR and each can be read from the index. The non-null
// range of the first key also bounds it, so that an index on it is read from the row on.
QList<SeekRange> seekRanges(const QStringList& keys, const QList<bool>& nullable, const QVariantList& values,
                            bool after, bool nullsFirst)
{
    const bool nullEnd = after ? !nullsFirst : nullsFirst; // nulls lie in the seek's direction
    const QString op = after ? QStringLiteral(" > ?") : QStringLiteral(" < ?");
    // Later than the value on one key; "nothing" for the null at the far end.
    auto beyond = [&](const QString& k, const QVariant& v, bool canBeNull, QVariantList& b) -> QString {
        if (v.isNull()) return nullEnd ? QStringLiteral("1 = 0") : k + QStringLiteral(" IS NOT NULL");
        b << v;
        return canBeNull && nullEnd ? QStringLiteral("(") + k + op + QStringLiteral(" OR ") + k + QStringLiteral(" IS NULL)")
                                    : k + op;
    };
    auto same = [](const QString& k, const QVariant& v, QVariantList& b) -> QString {
        if (v.isNull()) return k + QStringLiteral(" IS NULL");
        b << v;
        return k + QStringLiteral(" = ?");
    };
    // A key repeated later (the order key that is also the tie-break) adds nothing. A null
    // value shows that the key can be null whatever its column says.
    QStringList ks;
    QVariantList vs;
    QList<bool> ns;
    for (int i = 0; i < keys.size(); ++i) {
        if (ks.contains(keys[i])) continue;
        ks << keys[i];
        vs << values[i];
        ns << (nullable[i] || values[i].isNull());
    }
    // Later on the keys after the first.
    QString rest;
    QVariantList restBinds;
    if (ks.size() > 1) {
        rest = beyond(ks.last(), vs.last(), ns.last(), restBinds);
        for (int i = int(ks.size()) - 2; i >= 1; --i) {
            QVariantList bi;
            const QString g = beyond(ks[i], vs[i], ns[i], bi);
            const QString e = same(ks[i], vs[i], bi);
            rest = QStringLiteral("(") + g + QStringLiteral(" OR (") + e + QStringLiteral(" AND ") + rest + QStringLiteral("))");
            bi << restBinds;
            restBinds = bi;
        }
    }
    const QString k0 = ks.first();
    const QVariant& v0 = vs.first();
    QList<SeekRange> out;
    if (!v0.isNull()) {
        SeekRange r;
        if (rest.isEmpty()) {
            r.cond = k0 + op;
            r.binds << v0;
        } else {
            const QString bound = after ? QStringLiteral(" >= ?") : QStringLiteral(" <= ?");
            r.cond = QStringLiteral("(") + k0 + bound + QStringLiteral(" AND (") + k0 + op + QStringLiteral(" OR (") + k0
                + QStringLiteral(" = ? AND ") + rest + QStringLiteral(")))");
            r.binds << v0 << v0 << v0 << restBinds;
        }
        out << r;
        if (ns.first() && nullEnd) out << SeekRange{k0 + QStringLiteral(" IS NULL"), {}};
    } else {
        if (!rest.isEmpty()) out << SeekRange{QStringLiteral("(") + k0 + QStringLiteral(" IS NULL AND ") + rest + QStringLiteral(")"), restBinds};
        if (!nullEnd) out << SeekRange{k0 + QStringLiteral(" IS NOT NULL"), {}};
        if (out.isEmpty()) out << SeekRange{QStringLiteral("1 = 0"), {}};
    }
    return out;
}

} // namespace

LookupRequest LookupRequest::fromProcess()
{
    LookupRequest r;
    r.mode = PopupMode;
    r.param1 = PopupParam1;
    r.param2 = PopupParam2;
    return r;
}

namespace {
// Modes that other subsystems add for their own paged lists (RegisterLookupMode); a map
// keeps each mode where it is while more are added.
std::map<QString, LookupMode>& addedModes()
{
    static std::map<QString, LookupMode> m;
    return m;
}
const LookupMode* findAddedLookupMode(const QString& key)
{
    const auto it = addedModes().find(key);
    return it == addedModes().end() ? nullptr : &it->second;
}
} // namespace

const LookupMode* FindLookupMode(const QString& key)
{
    const auto& c = catalogue();
    auto it = c.find(key);
    if (it == c.end()) return findAddedLookupMode(key);
    return &it.value();
}

QStringList LookupModeKeys()
{
    QStringList keys = catalogue().keys();
    keys.sort();
    return keys;
}

QString LookupOrderKey(const LookupMode& m, int sortIndex)
{
    if (sortIndex >= 0 && sortIndex < m.sorts.size()) return m.sorts.at(sortIndex).key;
    return m.defaultKey;
}

std::optional<LookupQuery> BuildLookupQuery(const LookupRequest& r)
{
    const LookupMode* m = FindLookupMode(r.mode);
    if (!m) return std::nullopt;
    const DbKind k = Db::kind(m->conn);

    LookupWhere w;
    if (m->custom) {
        m->custom(r, w);
    } else {
        switch (m->company) {
        case LookupCompanyRule::Frame: frameCompany(r, m->companyColumn, w); break;
        case LookupCompanyRule::Scope: {
            const SqlCondition c = CompanyScopeCondition(m->companyColumn);
            if (!c.isEmpty()) w.add(c.sql, c.binds);
            break;
        }
        case LookupCompanyRule::LoginBelow4:
            if (CurrentUserLevel < 4) w.add(m->companyColumn + QStringLiteral(" = ?"), {CurrentCompCode});
            break;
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

    QStringList cols;
    for (const LookupColumn& c : m->columns) cols << columnSql(c, k);
    const QString key = LookupOrderKey(*m, r.sortIndex);
    QString fromWhere = m->from;
    if (!w.conditions.isEmpty()) fromWhere += QStringLiteral(" WHERE ") + w.conditions.join(QStringLiteral(" AND "));

    LookupQuery q;
    q.conn = m->conn;
    q.binds = w.binds;
    q.visibleColumns = int(m->columns.size());
    if (!m->paged) {
        QStringList order{key};
        for (const QString& t : m->tieBreak)
            if (t != key) order << t;
        q.sql = QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + fromWhere
            + QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
        return q;
    }
    // Rows offset-limit+1 .. offset in the order of the key (the last min(limit, N) rows
    // when the offset passes the N rows that qualify), with the unique key as tie-break.
    QStringList inner = cols;
    inner << key + QStringLiteral(" AS SortKey_");
    QStringList innerOrder{key};
    for (int i = 0; i < m->tieBreak.size(); ++i) {
        inner << m->tieBreak.at(i) + QStringLiteral(" AS TieKey%1_").arg(i);
        innerOrder << m->tieBreak.at(i);
    }
    const int ties = int(m->tieBreak.size());
    const qint64 offset = qBound<qint64>(1, r.offset, LookupPaging::kMaxOffset);
    const int limit = r.limit > 0 ? r.limit : 20;
    if (r.seek == LookupSeek::Keys) {
        QStringList keyCols{key + QStringLiteral(" AS SortKey_")};
        for (int i = 0; i < ties; ++i) keyCols << m->tieBreak.at(i) + QStringLiteral(" AS TieKey%1_").arg(i);
        const qint64 first = qMax<qint64>(0, offset - limit - 1);
        // On SQLite "+" keeps the planner from walking an index of the key row by row to
        // the offset (a table scan and a sort read the few columns many times faster);
        // the values and their order are the same. Conditions the index answers walk it.
        QStringList order = innerOrder;
        if (k == DbKind::SQLite && !w.walkOrderIndex)
            for (QString& o : order) o = QStringLiteral("+") + o;
        q.sql = Dialect::pagedSelect(k, keyCols.join(QStringLiteral(", ")), fromWhere,
                                     order.join(QStringLiteral(" ASC, ")) + QStringLiteral(" ASC"), first, offset - first);
        return q;
    }
    if (r.seek == LookupSeek::Rows) {
        if (ties != 1 || r.seekKey.isEmpty()) return std::nullopt;
        QStringList marks;
        for (int i = 0; i < r.seekKey.size(); ++i) marks << QStringLiteral("?");
        const QString cond = m->tieBreak.first() + QStringLiteral(" IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
        // Read by the tie-break (never by an index of the order key), then put in order.
        const QString rows = Dialect::topSelect(
            k, inner.join(QStringLiteral(", ")),
            fromWhere + (w.conditions.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + cond, QString(),
            r.seekKey.size());
        q.sql = QStringLiteral("SELECT * FROM (") + rows + QStringLiteral(") b ORDER BY ") + orderList(QStringLiteral("b."), ties, " ASC");
        q.binds << r.seekKey;
        return q;
    }
    if (r.seek != LookupSeek::Offset) {
        const bool forwards = r.seek == LookupSeek::After;
        const char* dir = forwards ? " ASC" : " DESC";
        const QString cols = inner.join(QStringLiteral(", "));
        const QString order = innerOrder.join(QLatin1String(dir) + QStringLiteral(", ")) + QLatin1String(dir);
        QString page;
        if (r.seek == LookupSeek::Tail) {
            page = Dialect::topSelect(k, cols, fromWhere, order, limit);
        } else {
            QStringList keys{key};
            keys << m->tieBreak;
            if (r.seekKey.size() != keys.size()) return std::nullopt;
            QList<bool> nullable;
            for (const QString& e : keys) nullable << !keyNeverNull(m->from, e);
            const QList<SeekRange> ranges = seekRanges(keys, nullable, r.seekKey, forwards, k != DbKind::PostgreSQL);
            // Each range read on its own (limit rows at most), then the first limit rows of them all.
            QStringList parts;
            q.binds.clear();
            for (const SeekRange& s : ranges) {
                const QString where = fromWhere + (w.conditions.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + s.cond;
                parts << Dialect::topSelect(k, cols, where, order, limit);
                q.binds << w.binds << s.binds;
            }
            if (parts.size() == 1) {
                page = parts.first();
            } else {
                for (int i = 0; i < parts.size(); ++i)
                    parts[i] = QStringLiteral("SELECT * FROM (") + parts[i] + QStringLiteral(") s%1").arg(i);
                page = Dialect::topSelect(k, QStringLiteral("*"),
                                          QStringLiteral("(") + parts.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(") u"),
                                          orderList(QStringLiteral("u."), ties, dir), limit);
            }
        }
        q.sql = forwards ? page
                         : QStringLiteral("SELECT * FROM (") + page + QStringLiteral(") b ORDER BY ")
                               + orderList(QStringLiteral("b."), ties, " ASC");
        return q;
    }
    const QString first = Dialect::topSelect(k, inner.join(QStringLiteral(", ")), fromWhere,
                                             innerOrder.join(QStringLiteral(" ASC, ")) + QStringLiteral(" ASC"), offset);
    const QString last = Dialect::topSelect(k, QStringLiteral("*"), QStringLiteral("(") + first + QStringLiteral(") a"),
                                            orderList(QStringLiteral("a."), ties, " DESC"), limit);
    q.sql = QStringLiteral("SELECT * FROM (") + last + QStringLiteral(") b ORDER BY ")
        + orderList(QStringLiteral("b."), ties, " ASC");
    return q;
}

LookupResult RunLookupQuery(const LookupRequest& r)
{
    LookupResult res;
    const auto q = BuildLookupQuery(r);
    if (!q) {
        res.error = QStringLiteral("Unknown lookup mode: ") + r.mode;
        return res;
    }
    if (!Db::isOpen(q->conn)) {
        if (q->conn == ConnName::Linked) res.error = QStringLiteral("The linked database is not open.");
        else if (q->conn == ConnName::Sms) res.error = QStringLiteral("The SMS database is not open (no SMS server is set).");
        else res.error = QStringLiteral("The database connection is not open.");
        return res;
    }
    try {
        res.rows = OpenQuery(q->sql, q->binds, q->conn);
        res.visibleColumns = q->visibleColumns;
        res.ok = true;
    } catch (const DbError& e) {
        res.error = e.text();
    } catch (const SqlValueError& e) {
        res.error = e.text();
    }
    return res;
}

namespace {

// The order values (SortKey_, TieKey<n>_) of a row of a page.
QVariantList orderValues(const Recordset& rows, int row)
{
    QVariantList out;
    const int sortAt = rows.indexOf(QStringLiteral("SortKey_"));
    if (sortAt < 0) return out;
    out << rows.value(row, sortAt);
    for (int i = 0;; ++i) {
        const int at = rows.indexOf(QStringLiteral("TieKey%1_").arg(i));
        if (at < 0) break;
        out << rows.value(row, at);
    }
    return out;
}

} // namespace

LookupResult RunLookupPage(LookupRequest r, LookupPageState& state, LookupTurn turn)
{
    const LookupMode* m = FindLookupMode(r.mode);
    const int limit = r.limit > 0 ? r.limit : 20;
    const qint64 offset = qBound<qint64>(1, r.offset, LookupPaging::kMaxOffset);
    const bool fromScreen = m && m->paged && state.valid && state.limit == limit && state.rows.rowCount() > 0;
    auto run = [&](LookupSeek seek, const QVariantList& key = {}) {
        r.seek = seek;
        r.seekKey = key;
        return RunLookupQuery(r);
    };
    auto keep = [&](const LookupResult& res, bool aligned) {
        state.valid = res.ok;
        state.rows = res.rows;
        state.offset = offset;
        state.limit = limit;
        state.aligned = res.ok && aligned;
        if (!res.ok) state.total.reset();
        return res;
    };
    // The last min(limit, total) rows: the page of every offset from the total on.
    auto tail = [&] { return keep(run(LookupSeek::Tail), state.total && offset == *state.total); };

    if (fromScreen && turn == LookupTurn::Next && offset == state.offset + limit) {
        if (!state.aligned) {
            // A page read by its offset may lie past the end: then nothing follows it.
            const LookupResult after = run(LookupSeek::After, orderValues(state.rows, state.rows.rowCount() - 1));
            if (!after.ok) return keep(after, false);
            if (after.rows.rowCount() == 0) return tail();
            state.aligned = true; // rows follow it: it ended at its offset
            if (after.rows.rowCount() == limit) return keep(after, true);
            state.total = state.offset + after.rows.rowCount();
            return tail();
        }
        if (state.total && offset > *state.total) return tail();
        const LookupResult after = run(LookupSeek::After, orderValues(state.rows, state.rows.rowCount() - 1));
        if (!after.ok) return keep(after, false);
        if (after.rows.rowCount() == limit) return keep(after, true);
        state.total = state.offset + after.rows.rowCount();
        return tail();
    }
    if (fromScreen && turn == LookupTurn::Prev && offset == state.offset - limit && offset >= limit) {
        if (state.aligned)
            return keep(run(LookupSeek::Before, orderValues(state.rows, 0)), true);
        if (state.total && state.rows.rowCount() == qMin<qint64>(limit, *state.total)) {
            const qint64 total = *state.total;
            if (offset >= total) return tail();
            // The page on screen holds the rows total-limit+1 .. total; the new page ends
            // just before the row after its offset.
            const int at = int(offset - total + limit);
            if (at > 0 && at < state.rows.rowCount())
                return keep(run(LookupSeek::Before, orderValues(state.rows, at)), true);
        }
    }
    if (m && m->paged && offset > limit) {
        // The order values of rows offset-limit .. offset, counted off from the start
        // without the rest of the columns; then the page's rows by their tie-break values,
        // or the limit rows after row offset-limit.
        state.total.reset();
        const LookupResult keys = run(LookupSeek::Keys);
        if (!keys.ok) return keep(keys, false);
        const int n = keys.rows.rowCount();
        if (n == 0) {
            // Fewer rows than offset-limit: the page is the last rows.
            const LookupResult res = run(LookupSeek::Tail);
            if (res.ok && res.rows.rowCount() < limit) state.total = res.rows.rowCount();
            return keep(res, false);
        }
        if (n < limit + 1) {
            state.total = offset - limit - 1 + n;
            return tail();
        }
        const int tieAt = keys.rows.indexOf(QStringLiteral("TieKey0_"));
        const bool oneTie = m->tieBreak.size() == 1 && tieAt >= 0;
        QVariantList tieValues;
        for (int i = 1; oneTie && i < n; ++i) {
            const QVariant v = keys.rows.value(i, tieAt);
            if (v.isNull()) break;
            tieValues << v;
        }
        if (oneTie && tieValues.size() == limit) {
            const LookupResult page = run(LookupSeek::Rows, tieValues);
            if (!page.ok) return keep(page, false);
            if (page.rows.rowCount() == limit) return keep(page, true);
            // Rows changed between the two reads: sought from the row before instead.
        }
        const LookupResult after = run(LookupSeek::After, orderValues(keys.rows, 0));
        if (!after.ok) return keep(after, false);
        if (after.rows.rowCount() == limit) return keep(after, true);
        state.total = offset - limit + after.rows.rowCount();
        return tail();
    }
    // Counted off from the start.
    const LookupResult res = run(LookupSeek::Offset);
    state.total.reset();
    if (res.ok && res.rows.rowCount() < limit) state.total = res.rows.rowCount(); // every row is on it
    // A full first page holds the first rows whatever follows.
    return keep(res, offset == limit && res.rows.rowCount() == limit);
}

QStringList LookupCompanyEntries()
{
    return ListEntries(QStringLiteral("CompMast"), QStringLiteral("CompCode"), CurrentUserLevel >= 4, ListFill::ForUser);
}

void LookupPaging::next()
{
    if (offset <= kMaxOffset - limit) offset += limit;
}

bool LookupPaging::prev()
{
    if (offset <= limit) return false;
    offset -= limit;
    return true;
}

QString LookupCellText(const LookupColumn& c, const QVariant& v)
{
    switch (c.format) {
    case LookupFormat::Money: return v.isNull() ? QString() : FormatMoney(v);
    case LookupFormat::Date: return FormatDate(v);
    case LookupFormat::None: break;
    }
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime) return FormatDate(v);
    return NullToEmpty(v);
}

void RegisterLookupMode(const LookupMode& mode)
{
    if (catalogue().contains(mode.key)) return;
    addedModes().insert_or_assign(mode.key, mode);
}
