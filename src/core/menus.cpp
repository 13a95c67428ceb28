#include "core/menus.h"
#include <QSet>

namespace {
using K = MenuItemDef::Kind;

struct Builder {
    QList<MenuItemDef> items;
    MenuItemDef& add(K kind, const char* name, const char* parent, const char* en, const char* zh)
    {
        MenuItemDef d;
        d.kind = kind;
        d.name = QString::fromUtf8(name);
        d.parent = QString::fromUtf8(parent);
        d.caption = QString::fromUtf8(en);
        d.captionZh = QString::fromUtf8(zh);
        items.append(d);
        return items.last();
    }
    MenuItemDef& menu(const char* name, const char* parent, const char* en, const char* zh) { return add(K::Menu, name, parent, en, zh); }
    MenuItemDef& sep(const char* name, const char* parent) { return add(K::Separator, name, parent, "", ""); }
    // An item that sets ActionTitle.
    MenuItemDef& item(const char* name, const char* parent, const char* en, const char* zh, const char* title)
    {
        MenuItemDef& d = add(K::Item, name, parent, en, zh);
        if (title) { d.setsTitle = true; d.actionTitle = QString::fromUtf8(title); }
        return d;
    }
    // An item that only shows a text in panel 1.
    MenuItemDef& panel(const char* name, const char* parent, const char* en, const char* zh, const char* text)
    {
        MenuItemDef& d = add(K::Item, name, parent, en, zh);
        d.panelText = QString::fromUtf8(text);
        return d;
    }
    // A record screen opened in a mode.
    MenuItemDef& mode(const char* name, const char* parent, const char* en, const char* zh, const char* word)
    {
        MenuItemDef& d = item(name, parent, en, zh, word);
        d.handOverText = QString::fromUtf8(word);
        return d;
    }
    // A report of the report window; zhVariant: it has a Chinese layout.
    MenuItemDef& report(const char* name, const char* parent, const char* en, const char* zh, const char* title,
                        const char* file, bool zhVariant)
    {
        MenuItemDef& d = item(name, parent, en, zh, title);
        d.reportFile = QString::fromUtf8(file);
        d.reportHasChinese = zhVariant;
        return d;
    }
    // A code-table entry under System > Setting.
    // The menu shows the kind, which is also the ActionTitle.
    MenuItemDef& setup(const char* name, const char* kind, const char* cap, const char* capZh)
    {
        MenuItemDef& d = item(name, "SetupMnu", kind, capZh, kind);
        d.setupCaption = QString::fromUtf8(cap);
        d.setupCaptionZh = QString::fromUtf8(capZh);
        return d;
    }
};

QList<MenuItemDef> buildItems()
{
    Builder b;
    // Nobody signed in.
    b.menu("System2Mnu", "", "&System", "系统");
    b.item("UserLoginMnu", "System2Mnu", "&Sign In", "登入", nullptr);
    b.sep("System2Sep1", "System2Mnu");
    b.item("Exit2Mnu", "System2Mnu", "E&xit", "退出", nullptr);

    b.menu("CustomerMnu", "", "&Customer", "顾客");
    b.mode("NewCustMnu", "CustomerMnu", "&New Customer", "新顾客", "New Customer");
    b.mode("EditCustMnu", "CustomerMnu", "&Edit Customer", "更改顾客", "Edit Customer");
    b.mode("DelCustMnu", "CustomerMnu", "&Delete Customer", "删除顾客", "Delete Customer").designVisible = false;
    b.item("RefererDetailMnu", "CustomerMnu", "&Referer Detail", "介绍人资料", "Referer Detail").designVisible = false;
    b.item("CustInq", "CustomerMnu", "Customer &Inquiry", "顾客查询", "Customer Inquiry").designVisible = false;
    b.panel("CheckICMnu", "CustomerMnu", "&Check &IC", "检查身份证", "Check IC").designVisible = false;

    b.menu("LoanMnu", "", "&Loan", "贷款");
    b.mode("NewLoanMnu", "LoanMnu", "&New Loan", "新贷款", "New Loan");
    b.mode("EditLoanMnu", "LoanMnu", "&Edit Loan", "更改贷款", "Edit Loan");
    b.mode("CloseLoan", "LoanMnu", "&Close Loan", "结束贷款", "Close Loan");
    b.mode("OpenLoan", "LoanMnu", "&Open Loan", "重开贷款", "Open Loan");
    b.mode("DeleteLoanMnu", "LoanMnu", "&Delete Loan", "删除贷款", "Delete Loan");
    b.sep("LoanSep1", "LoanMnu");
    b.item("ExtendLoanMnu", "LoanMnu", "E&xtend Schedule", "延长还账期限", "Extend Schedule");
    b.add(K::Item, "LoanCalcMnu", "LoanMnu", "&Loan Calculation", "贷款计算");
    b.item("DueDateInq", "LoanMnu", "D&ue Date Inquiry", "到期查询", "Due Date Inquiry").designVisible = false;
    b.item("DQMnu", "LoanMnu", "Data &Query", "资料查询", "Data Query").designVisible = false;
    b.item("FolloUpMnu", "LoanMnu", "&Follow Up", "追帐", "Follow Up");

    b.menu("PaymentMnu", "", "&Payment", "还账");
    b.mode("NewPaymentMnu", "PaymentMnu", "&New Payment", "新还账", "New Payment");
    b.mode("EditPaymentMnu", "PaymentMnu", "&Edit Payment", "更改还账", "Edit Payment");
    b.mode("DelPaymentMnu", "PaymentMnu", "&Delete Payment", "删除还账", "Delete Payment");
    b.item("LoanSettleMnu", "PaymentMnu", "&Loan Settlement", "清账", "Loan Settlement").designVisible = false;
    b.sep("PaymentSep1", "PaymentMnu");
    b.report("PaymentReceiptMnu", "PaymentMnu", "Payment &Receipt", "还账收据", "Payment Receipt", "Payment Receipt.rpt", false);
    b.panel("RestructureReceiptNo", "PaymentMnu", "Restructure Receipt No", "重整收据号码", "Restructure Receipt No");
    b.item("LastReceiptNo", "PaymentMnu", "Update Last Receipt No", "更新最后收据号码", "Update Last Receipt No");

    b.menu("ReportsMnu", "", "&Reports", "报告");
    b.menu("MasterRptMnu", "ReportsMnu", "&Master Reports", "主要报告");
    b.report("CustRptMnu", "MasterRptMnu", "&Customer Report", "顾客报告", "Customer Report", "CustMastList.rpt", true);
    b.report("RefereRptMnu", "MasterRptMnu", "&Referer Report", "介绍人报告", "Referer Report", "RefererList.rpt", true);
    b.report("CompCodeRptMnu", "MasterRptMnu", "C&ompany Code Report", "公司报告", "Company Code Report", "CompCodeList.rpt", false);
    b.report("AreaCodeRtMnu", "MasterRptMnu", "&Area Code Report", "地区报告", "Area Code Report", "AreaCodeList.rpt", false).designVisible = false;
    b.report("SalesmanRptMnu", "MasterRptMnu", "&Salesman Report", "售銷員报告", "Salesman Report", "SalesmanList.rpt", false);
    b.report("AdvRptMnu", "MasterRptMnu", "A&dvertisement Report", "广告报告", "Advertisement Report", "AdvertiseList.rpt", false);
    b.report("LoanTypeRptMnu", "MasterRptMnu", "Loan Repa&yment Report", "贷款类型报告", "Loan Repayment Report", "LoanTypeList.rpt", false);
    b.report("LoanStatRptMnu", "MasterRptMnu", "Loan S&tatus Report", "贷款详情报告", "Loan Status Report", "LoanStatusList.rpt", false);
    b.report("ColInfoRptMnu", "MasterRptMnu", "Co&llection Type Report", "收款方式报告", "Collection Type Report", "CollectInfoList.rpt", false);
    b.report("CompCatRptMnu", "MasterRptMnu", "Company Cate&gory Report", "公司种类报告", "Company Category Report", "CompCatList.rpt", false);
    b.report("BankCodeRptMnu", "MasterRptMnu", "&Bank Code Report", "银行报告", "Bank Code Report", "BankList.rpt", false);

    b.menu("TranRptMnu", "ReportsMnu", "&Transaction Reports", "交易报告");
    b.report("LoanRptMnu", "TranRptMnu", "&Loan Report", "贷款报告", "Loan Report", "LoanMastList.rpt", true);
    b.report("LoanRptByCust", "TranRptMnu", "Loan Report By &Customer", "顾客贷款报告", "Loan Report By Customer", "CustLoanMastList.rpt", true);
    b.report("LoanRpt2Mnu", "TranRptMnu", "Loan Report &2", "贷款报告 2", "Loan Report", "LoanMastList2.rpt", true);
    b.report("LoanRptCreatedDateMnu", "TranRptMnu", "Loan Report By Date Created", "贷款报告(建立日期)", "Loan Report By Date Created", "LoanCreatedDate.rpt", true);
    b.report("LoanSchRptMnu", "TranRptMnu", "Loan &Schedule Report", "还账表报告", "Loan Schedule Report", "LoanSchList.rpt", true);
    b.report("LoanCollRptMnu", "TranRptMnu", "Loan C&ollateral Report", "贷款抵押报告", "Loan Collateral Report", "LoanCollateral.rpt", true);
    b.report("LoanGuarantorRptMnu", "TranRptMnu", "Loan &Guarantor Report", "担保人报告", "Loan Guarantor Report", "LoanGuarantorList.rpt", true);
    b.report("CustLoanListMnu", "TranRptMnu", "Customer Loan L&ist", "顾客贷款列表", "Customer Loan List", "CustLoanList.rpt", false);
    b.sep("TranSep1", "TranRptMnu");
    b.report("PayRptMnu", "TranRptMnu", "&Payment Report", "还账报告", "Payment Report", "PaymentList.rpt", true);
    b.report("PaymentRptLoanMnu", "TranRptMnu", "Payment Report By Lo&an", "贷款还账报告", "Payment Report By Loan", "LoanPaymentList.rpt", true);
    b.report("PayRpt2Mnu", "TranRptMnu", "Payment Report 2", "还账报告 2", "Payment Report", "PaymentList2.rpt", true);
    b.report("PaymentRptByCreatedDateMnu", "TranRptMnu", "Payment Report By Date Created", "还账报告(建立日期)", "Payment Report By Date Created", "PaymentCreatedDate.rpt", true);
    b.report("ChargeList1RptMnu", "TranRptMnu", "C&harges Report", "收费报告", "Charges Report", "ChargeList.rpt", false);

    b.menu("AnaRptMnu", "ReportsMnu", "&Analysis Reports", "分析报告");
    b.report("DueDateRpt", "AnaRptMnu", "&Due Date Report", "到期报告", "Due Date Report", "DueDate.rpt", true);
    b.report("DueDateSumm2", "AnaRptMnu", "Due Date Summary &2", "到期简报 2", "Due Date Summary", "DueDate2.rpt", true).designVisible = false;
    b.report("DueDateSumm3", "AnaRptMnu", "Due Date Summary &3", "到期简报 3", "Due Date Summary", "DueDate3.rpt", true);
    b.report("OutBalMnu", "AnaRptMnu", "&Outstanding Balance", "未还余额", "Outstanding Balance", "Outstanding.rpt", true);
    b.report("OutBal2Mnu", "AnaRptMnu", "Outstanding Balance 2", "未还余额 2", "Outstanding Balance", "Outstanding2.rpt", true);
    b.report("UnsettleIntRpt", "AnaRptMnu", "&Unsettled Interest", "未还利息", "Unsettled Interest", "OustandingInt.rpt", true);
    b.report("ExpectCollMnu", "AnaRptMnu", "&Expected Collection", "预计收款", "Expected Collection", "ExpectedCollection.rpt", false);
    b.report("StaffCommRptMnu", "AnaRptMnu", "&Staff Commission", "员工佣金", "Staff Commission Report", "LoanCommList.rpt", true);
    b.report("ChqRptMnu", "AnaRptMnu", "&Cheque Report", "支票报告", "Cheque Report", "ChqMastList.rpt", true);
    b.report("LoanChqRptMnu", "AnaRptMnu", "&Loan Cheque Report", "贷款支票报告", "Loan Cheque Report", "LoanChqMastList.rpt", true);
    b.report("ReminderRptMnu", "AnaRptMnu", "&Reminder Letter", "催款信", "Reminder Letter", "Reminder.rpt", false);
    b.report("DailyReport", "AnaRptMnu", "Dail&y Collection", "每日收款", "Daily Collection", "DailyCollection.rpt", true);
    b.report("AgreeRpt", "AnaRptMnu", "&Agreement", "合约", "Agreement", "Agree1.rpt", false).designVisible = false;
    b.report("AuditLogsMnu", "AnaRptMnu", "Aud&it Logs", "审计记录", "Audit Logs", "AuditLogs.rpt", false);
    b.sep("AnaSep1", "AnaRptMnu");
    b.report("CashBookRpt", "AnaRptMnu", "Cas&h Book Report", "流动资金报告", "Cash Book Report", "CashBook.rpt", true);
    b.report("PersonalExpRptMnu", "AnaRptMnu", "Personal Expenses Report", "个人用费报告", "Expenses Report", "PersonalExpReport.rpt", true);
    b.report("ExpRptByCreatedDateMnu", "AnaRptMnu", "Expenses Report By Date Crea&ted", "用费报告(建立日期)", "Expenses", "PersonalExpCreatedDate.rpt", false);
    b.report("BuyGoldRptMnu", "AnaRptMnu", "Buy &Gold Report", "买金报告", "Loan Type Report", "BuyGoldList.rpt", true);
    b.report("SellGoldRptMnu", "AnaRptMnu", "Sell Gold Re&port", "卖金报告", "Sell Gold Report", "SellGoldList.rpt", true);
    b.report("SummaryPnLRptMnu", "AnaRptMnu", "Summary P/L", "损益简报", "Summary P && L", "SummaryPnL.rpt", false);
    b.report("SummaryBSRptMnu", "AnaRptMnu", "Summary B/S", "资产负债简报", "Summary P && L", "SummaryBS.rpt", false);
    b.report("SMSSentCompMnu", "AnaRptMnu", "SMS By Company", "公司短信报告", "SMS By Company", "SMSCompList.rpt", false);
    b.report("SMSSentHPMnu", "AnaRptMnu", "SMS By HP", "手机短信报告", "SMS By HP Report", "SMSHPList.rpt", false);
    b.sep("t1", "AnaRptMnu");
    b.report("CDDLoanMnu", "AnaRptMnu", "CDD Loan", "CDD 贷款", "CDD Loan", "CDD.rpt", false);
    b.report("CDDPaymentMnu", "AnaRptMnu", "CDD Payment", "CDD 还账", "CDD Payment", "CDD2.rpt", false);
    b.report("LoanThresholdMnu", "AnaRptMnu", "Loan Exceed Threshold", "贷款超过限额", "Loan Exceed Threshold", "LoanExceedThreshold.rpt", false);
    b.report("PaymentThresholdMnu", "AnaRptMnu", "Payment Exceed Threshold", "还账超过限额", "Payment Exceed Threshold", "PaymentExceedThreshold.rpt", false);

    b.menu("erpt", "ReportsMnu", "&Easy Reports", "简易报告");
    b.report("YearRpt", "erpt", "Lampiran &B", "Lampiran B", "Yealy Loan Report", "YearlyLoan.rpt", false);
    b.report("RekodRpt", "erpt", "Lampiran B&1", "Lampiran B1", "Rekod Transaksi", "RekodTrans.rpt", false);
    b.report("NewLampiranMnu", "erpt", "New Lampiran", "New Lampiran", "New Lampiran", "NewLampiran.rpt", false);
    b.report("LejarRpt", "erpt", "&Lejar Akaun", "Lejar Akaun", "Lejar Akaun", "LejarAkuan.rpt", false);

    b.menu("UtilitiesMnu", "", "&Other", "其他");
    b.item("ChqMastMnu", "UtilitiesMnu", "C&heque Management", "支票管理", "Cheque Control").designVisible = false;
    b.item("CashBookMnu", "UtilitiesMnu", "Cash Book", "流动资金", "Cash Book").designVisible = false;
    b.item("RecalCB", "UtilitiesMnu", "Recalculate Cash Book", "重算流动资金", "Recalculate Cash Book").designVisible = false;
    b.sep("UtilSep1", "UtilitiesMnu");
    b.item("PaymentDueMnu", "UtilitiesMnu", "&Payment Due", "到期还账", "Payment Due").designVisible = false;
    b.item("PersonalExpMnu", "UtilitiesMnu", "Personal Expenses", "个人用费", "Expenses");
    b.item("SellGoldMnu", "UtilitiesMnu", "&Sell Gold", "卖金", "Sell Gold");
    b.add(K::Item, "SuppMnu", "UtilitiesMnu", "S&upplier Profile", "供应商资料").panelKeepsTitle = true;
    b.item("SuppTransMnu", "UtilitiesMnu", "Supplier &Transactions", "供应商交易", "Supplier Transactions");
    b.sep("UtilSep2", "UtilitiesMnu");
    b.item("LateChargeInvMnu", "UtilitiesMnu", "Late Charges Invoice", "迟付费发票", "Late Charges Invoice");
    b.add(K::Item, "LateChargeReveralMnu", "UtilitiesMnu", "Late Charges Reversal", "迟付费撤销");
    b.add(K::Item, "DirecDebitMnu", "UtilitiesMnu", "Direct Debit", "直接扣账");
    b.item("PaymentReaderMnu", "UtilitiesMnu", "Payment Reader", "还账读取", "Payment Receipt");
    b.item("LampiranB1Mnu", "UtilitiesMnu", "Lampiran B1", "Lampiran B1", "Lampiran B1 Process");
    b.panel("NPLLoanMnu", "UtilitiesMnu", "NPL Loan", "不良贷款", "NPL Loan");
    b.item("DataExportMnu", "UtilitiesMnu", "Data Export", "资料输出", "Data Export");
    b.sep("UtilSep3", "UtilitiesMnu");
    b.add(K::Item, "SMSFunctionMnu", "UtilitiesMnu", "SMS Master", "短信").panelKeepsTitle = true;
    b.item("SMSTemplateMnu", "UtilitiesMnu", "SMS Template Setup", "短信模板设定", "SMS Template");
    b.item("EInvMenu", "UtilitiesMnu", "&E-Invoicing Sumssion", "电子发票提交", "E-Invocing");
    b.item("SelfBillMnu", "UtilitiesMnu", "E-Invocing Sell-&Bill", "电子自开发票", "E-Invocing Sell-Bill");
    b.sep("UtilSep4", "UtilitiesMnu");
    b.item("DailyBatchMnu", "UtilitiesMnu", "Daily Batch", "每日批处理", "Daily Batch");
    b.add(K::Item, "AccLinkMnu", "UtilitiesMnu", "AutoCount Linked", "AutoCount 连接").designVisible = false;
    b.panel("LinkDBMnu", "UtilitiesMnu", "Link DB Code", "连接数据库代码", "Link DB Code");
    b.item("ChangePasswordmnu", "UtilitiesMnu", "&Change User Password", "更换用户密码", "Change User Password");

    b.menu("SystemMnu", "", "S&ystem", "系统");
    b.menu("SetupMnu", "SystemMnu", "&Setting", "设定");
    b.item("CompanyCodeMnu", "SetupMnu", "&Company Code Setup", "公司设定", "Company Code Setup");
    b.setup("RacesMnu", "Races Setup", "Race Setup", "种族设定");
    b.setup("AreaCodeMnu", "Area Code", "Area Code Setup", "地区设定").designVisible = false;
    b.setup("SalesmanIDMnu", "Salesman ID", "Salesman Setup", "售銷員设定");
    b.setup("AdvertisementCodeMnu", "Advertisement Code", "Advertisement Setup", "广告设定");
    b.setup("ColTypeMnu", "Collection Type", "Collection Type Setup", "收款方式设定");
    b.setup("LoanTypeMnu", "Loan Repayment", "Loan Repayment Setup", "贷款类型设定");
    b.setup("LoanStatusMnu", "Loan Status", "Loan Status", "贷款详情设定");
    b.setup("HisStatusMnu", "Follow Up", "追帐状况", "追帐状况");
    b.setup("CompCatMnu", "Company Category", "Company Category", "公司种类");
    b.setup("CBCatMnu", "Cash Book Category", "Cash Book Category", "流动资金种类");
    b.setup("GoldTypeMnu", "Loan Type", "Loan Type Setup", "贷款类型");
    b.setup("CollateralSetupMnu", "Collateral Type", "Collateral Type Setup", "抵押类型设置");
    b.setup("BankSetupMnu", "Bank Setup", "Bank Setup", "银行设定");
    b.setup("OwnerNameMnu", "Power of Attorney", "Power of Attorney Setup", "Power of Attorney Setup").captionZh = QStringLiteral("授权书设定");
    b.sep("SetupSep1", "SetupMnu");
    b.item("AccLinkSetupMnu", "SetupMnu", "Acc Link Setup", "账户连接设定", "Account Link Setup");
    b.item("AMLADescMnu", "SetupMnu", "AML/CFT Description Setup", "AML/CFT 说明设定", "AML/CFT Description Setup");
    b.add(K::Item, "UpdateEInvSettingMnu", "SetupMnu", "Update EInvoicing Code", "更新电子发票代码");
    b.item("UserMnu", "SystemMnu", "&User Setup", "用户设定", "User Setup");
    b.item("ChineseLan", "SystemMnu", "Chinese &Language", "中文", "Chinese Language").designVisible = false;
    b.sep("SystemSep1", "SystemMnu");
    b.add(K::Item, "UserLogoutMnu", "SystemMnu", "Sign &Out", "登出");
    b.add(K::Item, "ExitMnu", "SystemMnu", "E&xit", "退出");

    b.menu("AboutMnu", "", "&About", "关于");
    b.item("CompPro", "AboutMnu", "&Company Profile", "公司资料设置", "Vendor Information").designVisible = false;
    b.add(K::Item, "AboutBoxMnu", "AboutMnu", "&About Kestrel", "关于 Kestrel");
    b.add(K::Item, "TermsMnu", "AboutMnu", "&Terms and Conditions", "使用条款");
    return b.items;
}
}

const QList<MenuItemDef>& MainMenuItems()
{
    static const QList<MenuItemDef> items = buildItems();
    return items;
}

const MenuItemDef* FindMenuItem(const QString& name)
{
    static const QHash<QString, int> index = [] {
        QHash<QString, int> h;
        const auto& items = MainMenuItems();
        for (int i = 0; i < items.size(); ++i) h.insert(items.at(i).name, i);
        return h;
    }();
    const int i = index.value(name, -1);
    return i < 0 ? nullptr : &MainMenuItems().at(i);
}

QStringList SignedInTopMenus()
{
    return {QStringLiteral("CustomerMnu"), QStringLiteral("LoanMnu"), QStringLiteral("PaymentMnu"),
            QStringLiteral("ReportsMnu"), QStringLiteral("UtilitiesMnu"), QStringLiteral("SystemMnu")};
}

QStringList AdminOnlyMenus()
{
    return {QStringLiteral("CompPro"), QStringLiteral("AreaCodeMnu"), QStringLiteral("AreaCodeRtMnu"),
            QStringLiteral("CustInq"), QStringLiteral("DQMnu")};
}

QString ReportFileFor(const MenuItemDef& d, bool chinese)
{
    if (!chinese || !d.reportHasChinese || !d.reportFile.endsWith(QLatin1String(".rpt"))) return d.reportFile;
    return d.reportFile.left(d.reportFile.size() - 4) + QStringLiteral("C.rpt");
}

MenuFlags::MenuFlags()
{
    for (const MenuItemDef& d : MainMenuItems()) visible_.insert(d.name, d.designVisible);
}

QStringList AllMenusSet()
{
    return QStringLiteral(
        "SetupMnu CompPro CompanyCodeMnu RacesMnu AreaCodeMnu SalesmanIDMnu AdvertisementCodeMnu LoanTypeMnu LoanStatusMnu "
        "ColTypeMnu CustomerMnu NewCustMnu EditCustMnu RefererDetailMnu DelCustMnu LoanMnu NewLoanMnu EditLoanMnu CloseLoan "
        "OpenLoan DeleteLoanMnu PaymentMnu NewPaymentMnu EditPaymentMnu DelPaymentMnu ReportsMnu MasterRptMnu CustRptMnu "
        "RefereRptMnu CompCodeRptMnu AreaCodeRtMnu SalesmanRptMnu AdvRptMnu LoanTypeRptMnu LoanStatRptMnu ColInfoRptMnu "
        "TranRptMnu LoanRptMnu LoanRptByCust PayRptMnu PaymentRptLoanMnu AnaRptMnu DueDateRpt CashBookRpt OutBalMnu "
        "StaffCommRptMnu ChqRptMnu LoanChqRptMnu UtilitiesMnu CashBookMnu ChqMastMnu UserMnu ChineseLan ExtendLoanMnu RecalCB "
        "UnsettleIntRpt AgreeRpt DueDateSumm2 DueDateSumm3 ExpectCollMnu FolloUpMnu CustInq CBCatMnu ReminderRptMnu DQMnu "
        "DueDateInq PaymentReceiptMnu PersonalExpMnu PersonalExpRptMnu DailyReport CompCatMnu CompCatRptMnu erpt LejarRpt "
        "RekodRpt YearRpt LoanRpt2Mnu PayRpt2Mnu GoldTypeMnu CollateralSetupMnu BuyGoldRptMnu LoanCollRptMnu SellGoldMnu "
        "SellGoldRptMnu LoanGuarantorRptMnu CheckICMnu CustLoanListMnu LoanRptCreatedDateMnu PaymentRptByCreatedDateMnu "
        "ExpRptByCreatedDateMnu LoanSchRptMnu OutBal2Mnu BankSetupMnu BankCodeRptMnu LoanCalcMnu ChargeList1RptMnu AuditLogsMnu "
        "SuppTransMnu SummaryPnLRptMnu SummaryBSRptMnu SuppMnu DailyBatchMnu LateChargeInvMnu LateChargeReveralMnu DirecDebitMnu "
        "AccLinkSetupMnu OwnerNameMnu NewLampiranMnu SMSFunctionMnu SMSTemplateMnu SMSSentCompMnu SMSSentHPMnu LinkDBMnu "
        "PaymentReaderMnu").split(QLatin1Char(' '));
}

QStringList GrantedMenuItems()
{
    static const QSet<QString> notGranted{QStringLiteral("CompPro"), QStringLiteral("AreaCodeMnu"), QStringLiteral("AreaCodeRtMnu"),
                                          QStringLiteral("CustInq"), QStringLiteral("DQMnu"), QStringLiteral("DailyBatchMnu"),
                                          QStringLiteral("LinkDBMnu"), QStringLiteral("PaymentReaderMnu")};
    QStringList out;
    for (const QString& n : AllMenusSet())
        if (!notGranted.contains(n)) out << n;
    out << QStringLiteral("UpdateEInvSettingMnu") << QStringLiteral("HisStatusMnu") << QStringLiteral("RestructureReceiptNo")
        << QStringLiteral("LastReceiptNo") << QStringLiteral("LampiranB1Mnu")
        // shown by grant as well
        << QStringLiteral("EInvMenu") << QStringLiteral("SelfBillMnu") << QStringLiteral("NPLLoanMnu");
    return out;
}

QStringList RuleMenuItems()
{
    return {QStringLiteral("t1"), QStringLiteral("AMLADescMnu"), QStringLiteral("CDDLoanMnu"), QStringLiteral("CDDPaymentMnu"),
            QStringLiteral("LoanThresholdMnu"), QStringLiteral("PaymentThresholdMnu"), QStringLiteral("DataExportMnu"),
            QStringLiteral("PaymentReaderMnu"), QStringLiteral("DailyBatchMnu"), QStringLiteral("LinkDBMnu")};
}

void ShowAllMenus(MenuState& m)
{
    for (const QString& n : AllMenusSet()) m.setMenuVisible(n, true);
}

void ResetSignInMenus(MenuState& m)
{
    for (const QStringList& names : {AllMenusSet(), GrantedMenuItems(), RuleMenuItems()})
        for (const QString& n : names)
            if (const MenuItemDef* d = FindMenuItem(n)) m.setMenuVisible(n, d->designVisible);
}
