// The lookup modes as data: each mode's table, columns, sort entries, company rule, search
// columns, fixed conditions and captions; the registry of the modes other subsystems add;
// the grid's texts of a mode (caption, headings, cells).
#include "lookup/popup.h"
#include "lookup/popup_internal.h"
#include "core/db.h"
#include "core/format.h"
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <map>

using namespace LookupInternal;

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
                   {QStringLiteral("Cust Name"), QStringLiteral("c.CustName"),
                    QStringLiteral("CustMast c INNER JOIN LoanMast l ON c.CustID = l.CustID")}};
        m.defaultKey = QStringLiteral("l.LoanID");
        m.tieBreak = {QStringLiteral("l.LoanID")};
        m.caption = QStringLiteral("Loan Popup");
        m.captionZh = QStringLiteral("贷款视览");
        m.showCompany = m.showCompanyLabel = m.showSearch = m.showHideLoan = true;
        m.fixed = [](const LookupRequest& r, LookupWhere& w) {
            if (r.hideSettled) w.add(QStringLiteral("l.LoanBal <> 0"));
            // The code and date orders have an index with the company and without, the name order
            // the customers' names (each customer's loans read from the index of their code): a deep page walks it.
            // A search reads every row's text whatever the order.
            w.walkOrderIndex = r.search.isEmpty();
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
            // Every application: a deep page walks the key's index; one customer's are read by the customer's.
            w.walkOrderIndex = r.param2.isEmpty();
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
                   {QStringLiteral("Cust Name"), QStringLiteral("CustMast.CustName"),
                    QStringLiteral("CustMast INNER JOIN PaymentMast ON CustMast.CustID = PaymentMast.CustID")},
                   {QStringLiteral("Pay Date"), QStringLiteral("PaymentMast.PayDate")}};
        m.defaultKey = QStringLiteral("PaymentMast.PayID");
        m.tieBreak = {QStringLiteral("PaymentMast.PayID")};
        m.caption = QStringLiteral("Payment Popup");
        m.captionZh = QStringLiteral("还账视览");
        m.showCompany = m.showCompanyLabel = m.showSearch = true;
        // Each order has an index with the company and without, holding the customer and the
        // settlement flag; the name order the customers' names, each customer's payments read from
        // the index of their code: a deep page walks it. A search reads every row's text whatever the order.
        m.fixed = [](const LookupRequest& r, LookupWhere& w) { w.walkOrderIndex = r.search.isEmpty(); };
        put(m);
        // The settlement payments alone, with their flag; the settlement posting screen's search.
        m.key = QStringLiteral("SettlePop");
        m.columns << col(QStringLiteral("PaymentMast.settlement"), QStringLiteral("Settlement"), QStringLiteral("清账"));
        m.caption = QStringLiteral("Settlement Popup");
        m.captionZh = QStringLiteral("清账视览");
        m.fixed = [](const LookupRequest& r, LookupWhere& w) {
            w.add(QStringLiteral("PaymentMast.settlement = ?"), {true});
            // Settlements are few: by name they are read and sorted rather than sought customer by customer.
            w.walkOrderIndex = r.search.isEmpty() && LookupOrderKey(*FindLookupMode(r.mode), r.sortIndex) != QLatin1String("CustMast.CustName");
        };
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
        // Each order has an index with the company and without: a deep page walks it.
        m.fixed = [](const LookupRequest&, LookupWhere& w) { w.walkOrderIndex = true; };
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
            // Every supplier's: a deep page walks the key's index (with the company or without).
            else w.walkOrderIndex = r.search.isEmpty();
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
        // The code order has an index with the company and without, holding the customer: a deep
        // page walks it. Purchases are fewer than customers: by name they are read and sorted.
        m.fixed = [](const LookupRequest& r, LookupWhere& w) {
            w.walkOrderIndex = r.search.isEmpty() && LookupOrderKey(*FindLookupMode(r.mode), r.sortIndex) != QLatin1String("C.CustName");
        };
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
        // Each order has an index with the company and without: a deep page walks it.
        m.fixed = [](const LookupRequest& r, LookupWhere& w) { w.walkOrderIndex = r.search.isEmpty(); };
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
        // Each order has an index with the company and without: a deep page walks it.
        m.fixed = [](const LookupRequest& r, LookupWhere& w) { w.walkOrderIndex = r.search.isEmpty(); };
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
        // Each order has an index with the company and without: a deep page walks it.
        m.fixed = [](const LookupRequest& r, LookupWhere& w) { w.walkOrderIndex = r.search.isEmpty(); };
        put(m);
    }
    return out;
}

const QHash<QString, LookupMode>& catalogue()
{
    static const QHash<QString, LookupMode> c = buildCatalogue();
    return c;
}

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

QString LookupCaption(const LookupMode& m, bool chinese)
{
    return chinese && !m.captionZh.isEmpty() ? m.captionZh : m.caption;
}

QStringList LookupHeadings(const LookupMode& m, bool chinese)
{
    QStringList headings;
    for (const LookupColumn& c : m.columns)
        headings << ((chinese && !c.headingZh.isEmpty()) ? c.headingZh : c.heading);
    return headings;
}

void RegisterLookupMode(const LookupMode& mode)
{
    if (catalogue().contains(mode.key)) return;
    addedModes().insert_or_assign(mode.key, mode);
}
