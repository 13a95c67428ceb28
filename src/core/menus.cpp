/*
 * Holds the main menu as one flat list in menu order, each entry naming its parent, and the name
 * lists that decide which entries are shown. Builder fills the list once; MainMenuItems keeps it
 * and FindMenuItem looks an entry up by name. Names are the keys throughout and are repeated as
 * plain text in the lists, so a rename must be made in each place. Captions stay in their source
 * text and are translated when asked for. ShowAllMenus and ResetSignInMenus only set flags in a
 * MenuState and leave the list itself unchanged.
 */
#include "core/menus.h"
#include <QCoreApplication>
#include <QSet>

namespace {
using K = MenuItemDef::Kind;

// Collects the entries in the order of the calls. Each helper returns a reference to the entry
// just added, so that a call can set one more field on it. Use that reference in the same
// statement: the next append may move the list's storage and leave it dangling.
struct Builder {
    QList<MenuItemDef> items;
    // en: the English caption, marked for the "MainMenu" translation context.
    MenuItemDef& add(K kind, const char* name, const char* parent, const char* en)
    {
        // Fields not set here keep the defaults of MenuItemDef, and the helpers below fill in what
        // their kind of entry needs.
        MenuItemDef d;
        d.kind = kind;
        d.name = QString::fromUtf8(name);
        d.parent = QString::fromUtf8(parent);
        // Decoded as UTF-8 to match MenuCaption, which turns the caption back into UTF-8 to look
        // up its translation.
        d.caption = QString::fromUtf8(en);
        items.append(d);
        return items.last();
    }
    MenuItemDef& menu(const char* name, const char* parent, const char* en) { return add(K::Menu, name, parent, en); }
    // A separator has a name like any other entry, so it can be shown and hidden by that name (see
    // t1).
    MenuItemDef& sep(const char* name, const char* parent) { return add(K::Separator, name, parent, ""); }
    // An item that sets ActionTitle.
    MenuItemDef& item(const char* name, const char* parent, const char* en, const char* title)
    {
        MenuItemDef& d = add(K::Item, name, parent, en);
        // A null title leaves setsTitle as it was, so choosing the entry is not marked as changing
        // the title; the two entries of the signed-out menu use this.
        if (title) { d.setsTitle = true; d.actionTitle = QString::fromUtf8(title); }
        return d;
    }
    // An item that only shows a text in panel 1.
    MenuItemDef& panel(const char* name, const char* parent, const char* en, const char* text)
    {
        // Goes through add and not item, so the entry has a panel text but no ActionTitle.
        MenuItemDef& d = add(K::Item, name, parent, en);
        d.panelText = QString::fromUtf8(text);
        return d;
    }
    // A record screen opened in a mode.
    MenuItemDef& mode(const char* name, const char* parent, const char* en, const char* word)
    {
        // The same word serves as ActionTitle and as the text handed to the screen, for example
        // "New Loan". It is not marked for translation, so code that compares it sees the same
        // word in either language.
        MenuItemDef& d = item(name, parent, en, word);
        d.handOverText = QString::fromUtf8(word);
        return d;
    }
    // A report of the report window; zhVariant: it has a Chinese layout.
    MenuItemDef& report(const char* name, const char* parent, const char* en, const char* title,
                        const char* file, bool zhVariant)
    {
        // zhVariant promises that a second file exists beside this one, under the name
        // ReportFileFor builds. Pass true only when that file is delivered too.
        MenuItemDef& d = item(name, parent, en, title);
        d.reportFile = QString::fromUtf8(file);
        d.reportHasChinese = zhVariant;
        return d;
    }
    // A code-table entry under System > Setting.
    // The menu shows the kind, which is also the ActionTitle; cap is marked for "SetupCaption".
    MenuItemDef& setup(const char* name, const char* kind, const char* cap)
    {
        // The parent is fixed, so SetupMnu must keep its name. kind is passed twice: as the
        // caption, which gets translated, and as the ActionTitle, which stays as written.
        MenuItemDef& d = item(name, "SetupMnu", kind, kind);
        d.setupCaption = QString::fromUtf8(cap);
        return d;
    }
};

// Each submenu is added before the entries that name it as parent, so a reader of the list can
// build the menus in one pass; keep that order when adding one. QT_TRANSLATE_NOOP hands its text
// through unchanged and only marks it for the translation tools, so its context must be the one
// MenuCaption or SetupCaption looks in.
QList<MenuItemDef> buildItems()
{
    Builder b;
    // Nobody signed in.
    b.menu("System2Mnu", "", QT_TRANSLATE_NOOP("MainMenu", "&System"));
    b.item("UserLoginMnu", "System2Mnu", QT_TRANSLATE_NOOP("MainMenu", "&Sign In"), nullptr);
    b.sep("System2Sep1", "System2Mnu");
    // Named apart from ExitMnu of the System menu, because lookup and visibility go by name and
    // two entries of one name would share a single flag.
    b.item("Exit2Mnu", "System2Mnu", QT_TRANSLATE_NOOP("MainMenu", "E&xit"), nullptr);

    b.menu("CustomerMnu", "", QT_TRANSLATE_NOOP("MainMenu", "&Customer"));
    b.mode("NewCustMnu", "CustomerMnu", QT_TRANSLATE_NOOP("MainMenu", "&New Customer"), "New Customer");
    b.mode("EditCustMnu", "CustomerMnu", QT_TRANSLATE_NOOP("MainMenu", "&Edit Customer"), "Edit Customer");
    // Hidden by design, but named in AllMenusSet and so also in GrantedMenuItems: ShowAllMenus
    // turns it on and ResetSignInMenus hides it again.
    b.mode("DelCustMnu", "CustomerMnu", QT_TRANSLATE_NOOP("MainMenu", "&Delete Customer"), "Delete Customer").designVisible = false;
    b.item("RefererDetailMnu", "CustomerMnu", QT_TRANSLATE_NOOP("MainMenu", "&Referer Detail"), "Referer Detail").designVisible = false;
    // In AllMenusSet but left out of GrantedMenuItems, and named in AdminOnlyMenus. DQMnu below is
    // treated the same way.
    b.item("CustInq", "CustomerMnu", QT_TRANSLATE_NOOP("MainMenu", "Customer &Inquiry"), "Customer Inquiry").designVisible = false;
    // A panel entry, so choosing it carries a text for panel 1 and no title.
    b.panel("CheckICMnu", "CustomerMnu", QT_TRANSLATE_NOOP("MainMenu", "&Check &IC"), "Check IC").designVisible = false;

    b.menu("LoanMnu", "", QT_TRANSLATE_NOOP("MainMenu", "&Loan"));
    b.mode("NewLoanMnu", "LoanMnu", QT_TRANSLATE_NOOP("MainMenu", "&New Loan"), "New Loan");
    b.mode("EditLoanMnu", "LoanMnu", QT_TRANSLATE_NOOP("MainMenu", "&Edit Loan"), "Edit Loan");
    // This name and OpenLoan have no "Mnu" ending; the lists below spell them the same way.
    b.mode("CloseLoan", "LoanMnu", QT_TRANSLATE_NOOP("MainMenu", "&Close Loan"), "Close Loan");
    b.mode("OpenLoan", "LoanMnu", QT_TRANSLATE_NOOP("MainMenu", "&Open Loan"), "Open Loan");
    b.mode("DeleteLoanMnu", "LoanMnu", QT_TRANSLATE_NOOP("MainMenu", "&Delete Loan"), "Delete Loan");
    b.sep("LoanSep1", "LoanMnu");
    b.item("ExtendLoanMnu", "LoanMnu", QT_TRANSLATE_NOOP("MainMenu", "E&xtend Schedule"), "Extend Schedule");
    // Added without a title, panel text or mode word, so the name is all that tells a handler what
    // was chosen.
    b.add(K::Item, "LoanCalcMnu", "LoanMnu", QT_TRANSLATE_NOOP("MainMenu", "&Loan Calculation"));
    b.item("DueDateInq", "LoanMnu", QT_TRANSLATE_NOOP("MainMenu", "D&ue Date Inquiry"), "Due Date Inquiry").designVisible = false;
    b.item("DQMnu", "LoanMnu", QT_TRANSLATE_NOOP("MainMenu", "Data &Query"), "Data Query").designVisible = false;
    // The name is spelled this way in AllMenusSet too. Changing one of them alone would leave the
    // entry without its flag.
    b.item("FolloUpMnu", "LoanMnu", QT_TRANSLATE_NOOP("MainMenu", "&Follow Up"), "Follow Up");

    b.menu("PaymentMnu", "", QT_TRANSLATE_NOOP("MainMenu", "&Payment"));
    b.mode("NewPaymentMnu", "PaymentMnu", QT_TRANSLATE_NOOP("MainMenu", "&New Payment"), "New Payment");
    b.mode("EditPaymentMnu", "PaymentMnu", QT_TRANSLATE_NOOP("MainMenu", "&Edit Payment"), "Edit Payment");
    b.mode("DelPaymentMnu", "PaymentMnu", QT_TRANSLATE_NOOP("MainMenu", "&Delete Payment"), "Delete Payment");
    b.item("LoanSettleMnu", "PaymentMnu", QT_TRANSLATE_NOOP("MainMenu", "&Loan Settlement"), "Loan Settlement").designVisible = false;
    b.sep("PaymentSep1", "PaymentMnu");
    // The title and the file name are separate values: the title can be reworded without touching
    // the file, but the file name must match the report on disk.
    b.report("PaymentReceiptMnu", "PaymentMnu", QT_TRANSLATE_NOOP("MainMenu", "Payment &Receipt"), "Payment Receipt", "Payment Receipt.rpt", false);
    b.panel("RestructureReceiptNo", "PaymentMnu", QT_TRANSLATE_NOOP("MainMenu", "Restructure Receipt No"), "Restructure Receipt No");
    b.item("LastReceiptNo", "PaymentMnu", QT_TRANSLATE_NOOP("MainMenu", "Update Last Receipt No"), "Update Last Receipt No");

    b.menu("ReportsMnu", "", QT_TRANSLATE_NOOP("MainMenu", "&Reports"));
    b.menu("MasterRptMnu", "ReportsMnu", QT_TRANSLATE_NOOP("MainMenu", "&Master Reports"));
    // With a Chinese layout, so ReportFileFor turns this file into "CustMastListC.rpt" when
    // Chinese is asked for.
    b.report("CustRptMnu", "MasterRptMnu", QT_TRANSLATE_NOOP("MainMenu", "&Customer Report"), "Customer Report", "CustMastList.rpt", true);
    b.report("RefereRptMnu", "MasterRptMnu", QT_TRANSLATE_NOOP("MainMenu", "&Referer Report"), "Referer Report", "RefererList.rpt", true);
    b.report("CompCodeRptMnu", "MasterRptMnu", QT_TRANSLATE_NOOP("MainMenu", "C&ompany Code Report"), "Company Code Report", "CompCodeList.rpt", false);
    // Hidden by design and one of the AdminOnlyMenus, like its code table AreaCodeMnu. The lists
    // use this same spelling of the name.
    b.report("AreaCodeRtMnu", "MasterRptMnu", QT_TRANSLATE_NOOP("MainMenu", "&Area Code Report"), "Area Code Report", "AreaCodeList.rpt", false).designVisible = false;
    b.report("SalesmanRptMnu", "MasterRptMnu", QT_TRANSLATE_NOOP("MainMenu", "&Salesman Report"), "Salesman Report", "SalesmanList.rpt", false);
    b.report("AdvRptMnu", "MasterRptMnu", QT_TRANSLATE_NOOP("MainMenu", "A&dvertisement Report"), "Advertisement Report", "AdvertiseList.rpt", false);
    b.report("LoanTypeRptMnu", "MasterRptMnu", QT_TRANSLATE_NOOP("MainMenu", "Loan Repa&yment Report"), "Loan Repayment Report", "LoanTypeList.rpt", false);
    b.report("LoanStatRptMnu", "MasterRptMnu", QT_TRANSLATE_NOOP("MainMenu", "Loan S&tatus Report"), "Loan Status Report", "LoanStatusList.rpt", false);
    b.report("ColInfoRptMnu", "MasterRptMnu", QT_TRANSLATE_NOOP("MainMenu", "Co&llection Type Report"), "Collection Type Report", "CollectInfoList.rpt", false);
    b.report("CompCatRptMnu", "MasterRptMnu", QT_TRANSLATE_NOOP("MainMenu", "Company Cate&gory Report"), "Company Category Report", "CompCatList.rpt", false);
    b.report("BankCodeRptMnu", "MasterRptMnu", QT_TRANSLATE_NOOP("MainMenu", "&Bank Code Report"), "Bank Code Report", "BankList.rpt", false);

    b.menu("TranRptMnu", "ReportsMnu", QT_TRANSLATE_NOOP("MainMenu", "&Transaction Reports"));
    b.report("LoanRptMnu", "TranRptMnu", QT_TRANSLATE_NOOP("MainMenu", "&Loan Report"), "Loan Report", "LoanMastList.rpt", true);
    b.report("LoanRptByCust", "TranRptMnu", QT_TRANSLATE_NOOP("MainMenu", "Loan Report By &Customer"), "Loan Report By Customer", "CustLoanMastList.rpt", true);
    // Shares the title "Loan Report" with LoanRptMnu, so a title does not identify a report; tell
    // them apart by name or file. PayRptMnu and PayRpt2Mnu share one as well.
    b.report("LoanRpt2Mnu", "TranRptMnu", QT_TRANSLATE_NOOP("MainMenu", "Loan Report &2"), "Loan Report", "LoanMastList2.rpt", true);
    b.report("LoanRptCreatedDateMnu", "TranRptMnu", QT_TRANSLATE_NOOP("MainMenu", "Loan Report By Date Created"), "Loan Report By Date Created", "LoanCreatedDate.rpt", true);
    b.report("LoanSchRptMnu", "TranRptMnu", QT_TRANSLATE_NOOP("MainMenu", "Loan &Schedule Report"), "Loan Schedule Report", "LoanSchList.rpt", true);
    b.report("LoanCollRptMnu", "TranRptMnu", QT_TRANSLATE_NOOP("MainMenu", "Loan C&ollateral Report"), "Loan Collateral Report", "LoanCollateral.rpt", true);
    b.report("LoanGuarantorRptMnu", "TranRptMnu", QT_TRANSLATE_NOOP("MainMenu", "Loan &Guarantor Report"), "Loan Guarantor Report", "LoanGuarantorList.rpt", true);
    b.report("CustLoanListMnu", "TranRptMnu", QT_TRANSLATE_NOOP("MainMenu", "Customer Loan L&ist"), "Customer Loan List", "CustLoanList.rpt", false);
    b.sep("TranSep1", "TranRptMnu");
    b.report("PayRptMnu", "TranRptMnu", QT_TRANSLATE_NOOP("MainMenu", "&Payment Report"), "Payment Report", "PaymentList.rpt", true);
    b.report("PaymentRptLoanMnu", "TranRptMnu", QT_TRANSLATE_NOOP("MainMenu", "Payment Report By Lo&an"), "Payment Report By Loan", "LoanPaymentList.rpt", true);
    b.report("PayRpt2Mnu", "TranRptMnu", QT_TRANSLATE_NOOP("MainMenu", "Payment Report 2"), "Payment Report", "PaymentList2.rpt", true);
    b.report("PaymentRptByCreatedDateMnu", "TranRptMnu", QT_TRANSLATE_NOOP("MainMenu", "Payment Report By Date Created"), "Payment Report By Date Created", "PaymentCreatedDate.rpt", true);
    b.report("ChargeList1RptMnu", "TranRptMnu", QT_TRANSLATE_NOOP("MainMenu", "C&harges Report"), "Charges Report", "ChargeList.rpt", false);

    b.menu("AnaRptMnu", "ReportsMnu", QT_TRANSLATE_NOOP("MainMenu", "&Analysis Reports"));
    b.report("DueDateRpt", "AnaRptMnu", QT_TRANSLATE_NOOP("MainMenu", "&Due Date Report"), "Due Date Report", "DueDate.rpt", true);
    // Hidden by design while DueDateSumm3, with the same title, is shown. Both are in AllMenusSet,
    // so after ShowAllMenus both appear.
    b.report("DueDateSumm2", "AnaRptMnu", QT_TRANSLATE_NOOP("MainMenu", "Due Date Summary &2"), "Due Date Summary", "DueDate2.rpt", true).designVisible = false;
    b.report("DueDateSumm3", "AnaRptMnu", QT_TRANSLATE_NOOP("MainMenu", "Due Date Summary &3"), "Due Date Summary", "DueDate3.rpt", true);
    b.report("OutBalMnu", "AnaRptMnu", QT_TRANSLATE_NOOP("MainMenu", "&Outstanding Balance"), "Outstanding Balance", "Outstanding.rpt", true);
    b.report("OutBal2Mnu", "AnaRptMnu", QT_TRANSLATE_NOOP("MainMenu", "Outstanding Balance 2"), "Outstanding Balance", "Outstanding2.rpt", true);
    b.report("UnsettleIntRpt", "AnaRptMnu", QT_TRANSLATE_NOOP("MainMenu", "&Unsettled Interest"), "Unsettled Interest", "OustandingInt.rpt", true);
    b.report("ExpectCollMnu", "AnaRptMnu", QT_TRANSLATE_NOOP("MainMenu", "&Expected Collection"), "Expected Collection", "ExpectedCollection.rpt", false);
    b.report("StaffCommRptMnu", "AnaRptMnu", QT_TRANSLATE_NOOP("MainMenu", "&Staff Commission"), "Staff Commission Report", "LoanCommList.rpt", true);
    b.report("ChqRptMnu", "AnaRptMnu", QT_TRANSLATE_NOOP("MainMenu", "&Cheque Report"), "Cheque Report", "ChqMastList.rpt", true);
    b.report("LoanChqRptMnu", "AnaRptMnu", QT_TRANSLATE_NOOP("MainMenu", "&Loan Cheque Report"), "Loan Cheque Report", "LoanChqMastList.rpt", true);
    b.report("ReminderRptMnu", "AnaRptMnu", QT_TRANSLATE_NOOP("MainMenu", "&Reminder Letter"), "Reminder Letter", "Reminder.rpt", false);
    b.report("DailyReport", "AnaRptMnu", QT_TRANSLATE_NOOP("MainMenu", "Dail&y Collection"), "Daily Collection", "DailyCollection.rpt", true);
    // Hidden by design, but part of AllMenusSet and of GrantedMenuItems, so it can be shown by
    // either.
    b.report("AgreeRpt", "AnaRptMnu", QT_TRANSLATE_NOOP("MainMenu", "&Agreement"), "Agreement", "Agree1.rpt", false).designVisible = false;
    b.report("AuditLogsMnu", "AnaRptMnu", QT_TRANSLATE_NOOP("MainMenu", "Aud&it Logs"), "Audit Logs", "AuditLogs.rpt", false);
    b.sep("AnaSep1", "AnaRptMnu");
    b.report("CashBookRpt", "AnaRptMnu", QT_TRANSLATE_NOOP("MainMenu", "Cas&h Book Report"), "Cash Book Report", "CashBook.rpt", true);
    b.report("PersonalExpRptMnu", "AnaRptMnu", QT_TRANSLATE_NOOP("MainMenu", "Personal Expenses Report"), "Expenses Report", "PersonalExpReport.rpt", true);
    b.report("ExpRptByCreatedDateMnu", "AnaRptMnu", QT_TRANSLATE_NOOP("MainMenu", "Expenses Report By Date Crea&ted"), "Expenses", "PersonalExpCreatedDate.rpt", false);
    b.report("BuyGoldRptMnu", "AnaRptMnu", QT_TRANSLATE_NOOP("MainMenu", "Buy &Gold Report"), "Loan Type Report", "BuyGoldList.rpt", true);
    b.report("SellGoldRptMnu", "AnaRptMnu", QT_TRANSLATE_NOOP("MainMenu", "Sell Gold Re&port"), "Sell Gold Report", "SellGoldList.rpt", true);
    // Qt draws a doubled ampersand as a single one where a text is read for shortcut letters; a
    // lone one would mark the next character instead.
    b.report("SummaryPnLRptMnu", "AnaRptMnu", QT_TRANSLATE_NOOP("MainMenu", "Summary P/L"), "Summary P && L", "SummaryPnL.rpt", false);
    b.report("SummaryBSRptMnu", "AnaRptMnu", QT_TRANSLATE_NOOP("MainMenu", "Summary B/S"), "Summary P && L", "SummaryBS.rpt", false);
    b.report("SMSSentCompMnu", "AnaRptMnu", QT_TRANSLATE_NOOP("MainMenu", "SMS By Company"), "SMS By Company", "SMSCompList.rpt", false);
    b.report("SMSSentHPMnu", "AnaRptMnu", QT_TRANSLATE_NOOP("MainMenu", "SMS By HP"), "SMS By HP Report", "SMSHPList.rpt", false);
    // This separator is listed in RuleMenuItems with the four reports under it, so that the line
    // can be shown or hidden along with them and does not end the menu on its own.
    b.sep("t1", "AnaRptMnu");
    b.report("CDDLoanMnu", "AnaRptMnu", QT_TRANSLATE_NOOP("MainMenu", "CDD Loan"), "CDD Loan", "CDD.rpt", false);
    b.report("CDDPaymentMnu", "AnaRptMnu", QT_TRANSLATE_NOOP("MainMenu", "CDD Payment"), "CDD Payment", "CDD2.rpt", false);
    b.report("LoanThresholdMnu", "AnaRptMnu", QT_TRANSLATE_NOOP("MainMenu", "Loan Exceed Threshold"), "Loan Exceed Threshold", "LoanExceedThreshold.rpt", false);
    b.report("PaymentThresholdMnu", "AnaRptMnu", QT_TRANSLATE_NOOP("MainMenu", "Payment Exceed Threshold"), "Payment Exceed Threshold", "PaymentExceedThreshold.rpt", false);

    // The name has no "Mnu" ending and is all lower case. Lookups are case-sensitive, so the
    // children and AllMenusSet must repeat it exactly.
    b.menu("erpt", "ReportsMnu", QT_TRANSLATE_NOOP("MainMenu", "&Easy Reports"));
    b.report("YearRpt", "erpt", QT_TRANSLATE_NOOP("MainMenu", "Lampiran &B"), "Yealy Loan Report", "YearlyLoan.rpt", false);
    b.report("RekodRpt", "erpt", QT_TRANSLATE_NOOP("MainMenu", "Lampiran B&1"), "Rekod Transaksi", "RekodTrans.rpt", false);
    b.report("NewLampiranMnu", "erpt", QT_TRANSLATE_NOOP("MainMenu", "New Lampiran"), "New Lampiran", "NewLampiran.rpt", false);
    b.report("LejarRpt", "erpt", QT_TRANSLATE_NOOP("MainMenu", "&Lejar Akaun"), "Lejar Akaun", "LejarAkuan.rpt", false);

    b.menu("UtilitiesMnu", "", QT_TRANSLATE_NOOP("MainMenu", "&Other"));
    // The caption speaks of management and the title of control; the title is what a handler
    // receives, so it need not follow the caption.
    b.item("ChqMastMnu", "UtilitiesMnu", QT_TRANSLATE_NOOP("MainMenu", "C&heque Management"), "Cheque Control").designVisible = false;
    b.item("CashBookMnu", "UtilitiesMnu", QT_TRANSLATE_NOOP("MainMenu", "Cash Book"), "Cash Book").designVisible = false;
    b.item("RecalCB", "UtilitiesMnu", QT_TRANSLATE_NOOP("MainMenu", "Recalculate Cash Book"), "Recalculate Cash Book").designVisible = false;
    b.sep("UtilSep1", "UtilitiesMnu");
    b.item("PaymentDueMnu", "UtilitiesMnu", QT_TRANSLATE_NOOP("MainMenu", "&Payment Due"), "Payment Due").designVisible = false;
    b.item("PersonalExpMnu", "UtilitiesMnu", QT_TRANSLATE_NOOP("MainMenu", "Personal Expenses"), "Expenses");
    b.item("SellGoldMnu", "UtilitiesMnu", QT_TRANSLATE_NOOP("MainMenu", "&Sell Gold"), "Sell Gold");
    // Added without an ActionTitle and with panelKeepsTitle set on the returned reference.
    // SMSFunctionMnu is the one other entry built this way.
    b.add(K::Item, "SuppMnu", "UtilitiesMnu", QT_TRANSLATE_NOOP("MainMenu", "S&upplier Profile")).panelKeepsTitle = true;
    b.item("SuppTransMnu", "UtilitiesMnu", QT_TRANSLATE_NOOP("MainMenu", "Supplier &Transactions"), "Supplier Transactions");
    b.sep("UtilSep2", "UtilitiesMnu");
    b.item("LateChargeInvMnu", "UtilitiesMnu", QT_TRANSLATE_NOOP("MainMenu", "Late Charges Invoice"), "Late Charges Invoice");
    // The spelling of the name is repeated in AllMenusSet and has to stay the same in both.
    b.add(K::Item, "LateChargeReveralMnu", "UtilitiesMnu", QT_TRANSLATE_NOOP("MainMenu", "Late Charges Reversal"));
    b.add(K::Item, "DirecDebitMnu", "UtilitiesMnu", QT_TRANSLATE_NOOP("MainMenu", "Direct Debit"));
    // Named in AllMenusSet and in RuleMenuItems but kept out of GrantedMenuItems, so a user's
    // grants do not cover it. DailyBatchMnu and LinkDBMnu follow the same pattern.
    b.item("PaymentReaderMnu", "UtilitiesMnu", QT_TRANSLATE_NOOP("MainMenu", "Payment Reader"), "Payment Receipt");
    b.item("LampiranB1Mnu", "UtilitiesMnu", QT_TRANSLATE_NOOP("MainMenu", "Lampiran B1"), "Lampiran B1 Process");
    // Not in AllMenusSet, so ShowAllMenus leaves it alone; GrantedMenuItems adds it by hand,
    // together with EInvMenu and SelfBillMnu.
    b.panel("NPLLoanMnu", "UtilitiesMnu", QT_TRANSLATE_NOOP("MainMenu", "NPL Loan"), "NPL Loan");
    // Found in RuleMenuItems alone, so neither ShowAllMenus nor the list of grants reaches it.
    b.item("DataExportMnu", "UtilitiesMnu", QT_TRANSLATE_NOOP("MainMenu", "Data Export"), "Data Export");
    b.sep("UtilSep3", "UtilitiesMnu");
    b.add(K::Item, "SMSFunctionMnu", "UtilitiesMnu", QT_TRANSLATE_NOOP("MainMenu", "SMS Master")).panelKeepsTitle = true;
    b.item("SMSTemplateMnu", "UtilitiesMnu", QT_TRANSLATE_NOOP("MainMenu", "SMS Template Setup"), "SMS Template");
    b.item("EInvMenu", "UtilitiesMnu", QT_TRANSLATE_NOOP("MainMenu", "&E-Invoicing Sumssion"), "E-Invocing");
    b.item("SelfBillMnu", "UtilitiesMnu", QT_TRANSLATE_NOOP("MainMenu", "E-Invocing Sell-&Bill"), "E-Invocing Sell-Bill");
    b.sep("UtilSep4", "UtilitiesMnu");
    b.item("DailyBatchMnu", "UtilitiesMnu", QT_TRANSLATE_NOOP("MainMenu", "Daily Batch"), "Daily Batch");
    b.add(K::Item, "AccLinkMnu", "UtilitiesMnu", QT_TRANSLATE_NOOP("MainMenu", "AutoCount Linked")).designVisible = false;
    b.panel("LinkDBMnu", "UtilitiesMnu", QT_TRANSLATE_NOOP("MainMenu", "Link DB Code"), "Link DB Code");
    // The small m in "mnu" belongs to the key: looking up "ChangePasswordMnu" finds nothing.
    b.item("ChangePasswordmnu", "UtilitiesMnu", QT_TRANSLATE_NOOP("MainMenu", "&Change User Password"), "Change User Password");

    b.menu("SystemMnu", "", QT_TRANSLATE_NOOP("MainMenu", "S&ystem"));
    // Builder::setup writes this name as the parent of the code tables, so a rename has to be made
    // there as well.
    b.menu("SetupMnu", "SystemMnu", QT_TRANSLATE_NOOP("MainMenu", "&Setting"));
    // Built with item and not setup, because it has no setup caption: it is not one of the code
    // tables.
    b.item("CompanyCodeMnu", "SetupMnu", QT_TRANSLATE_NOOP("MainMenu", "&Company Code Setup"), "Company Code Setup");
    // The two texts differ on purpose of use: the menu and the ActionTitle say "Races Setup",
    // while SetupCaption gives "Race Setup".
    b.setup("RacesMnu", QT_TRANSLATE_NOOP("MainMenu", "Races Setup"), QT_TRANSLATE_NOOP("SetupCaption", "Race Setup"));
    b.setup("AreaCodeMnu", QT_TRANSLATE_NOOP("MainMenu", "Area Code"), QT_TRANSLATE_NOOP("SetupCaption", "Area Code Setup")).designVisible = false;
    b.setup("SalesmanIDMnu", QT_TRANSLATE_NOOP("MainMenu", "Salesman ID"), QT_TRANSLATE_NOOP("SetupCaption", "Salesman Setup"));
    b.setup("AdvertisementCodeMnu", QT_TRANSLATE_NOOP("MainMenu", "Advertisement Code"), QT_TRANSLATE_NOOP("SetupCaption", "Advertisement Setup"));
    b.setup("ColTypeMnu", QT_TRANSLATE_NOOP("MainMenu", "Collection Type"), QT_TRANSLATE_NOOP("SetupCaption", "Collection Type Setup"));
    // Name and caption part ways here: LoanTypeMnu shows "Loan Repayment", and the entry showing
    // "Loan Type" is GoldTypeMnu below. Go by the name when changing either.
    b.setup("LoanTypeMnu", QT_TRANSLATE_NOOP("MainMenu", "Loan Repayment"), QT_TRANSLATE_NOOP("SetupCaption", "Loan Repayment Setup"));
    b.setup("LoanStatusMnu", QT_TRANSLATE_NOOP("MainMenu", "Loan Status"), QT_TRANSLATE_NOOP("SetupCaption", "Loan Status"));
    // The source text of this setup caption is itself Chinese, so it is what appears in any
    // language that has no translation for it. The caption "Follow Up" is also close to that of
    // FolloUpMnu, which is a different entry.
    b.setup("HisStatusMnu", QT_TRANSLATE_NOOP("MainMenu", "Follow Up"), QT_TRANSLATE_NOOP("SetupCaption", "追帐状况"));
    b.setup("CompCatMnu", QT_TRANSLATE_NOOP("MainMenu", "Company Category"), QT_TRANSLATE_NOOP("SetupCaption", "Company Category"));
    b.setup("CBCatMnu", QT_TRANSLATE_NOOP("MainMenu", "Cash Book Category"), QT_TRANSLATE_NOOP("SetupCaption", "Cash Book Category"));
    b.setup("GoldTypeMnu", QT_TRANSLATE_NOOP("MainMenu", "Loan Type"), QT_TRANSLATE_NOOP("SetupCaption", "Loan Type Setup"));
    b.setup("CollateralSetupMnu", QT_TRANSLATE_NOOP("MainMenu", "Collateral Type"), QT_TRANSLATE_NOOP("SetupCaption", "Collateral Type Setup"));
    b.setup("BankSetupMnu", QT_TRANSLATE_NOOP("MainMenu", "Bank Setup"), QT_TRANSLATE_NOOP("SetupCaption", "Bank Setup"));
    b.setup("OwnerNameMnu", QT_TRANSLATE_NOOP("MainMenu", "Power of Attorney"), QT_TRANSLATE_NOOP("SetupCaption", "Power of Attorney Setup"));
    b.sep("SetupSep1", "SetupMnu");
    b.item("AccLinkSetupMnu", "SetupMnu", QT_TRANSLATE_NOOP("MainMenu", "Acc Link Setup"), "Account Link Setup");
    b.item("AMLADescMnu", "SetupMnu", QT_TRANSLATE_NOOP("MainMenu", "AML/CFT Description Setup"), "AML/CFT Description Setup");
    // Not part of AllMenusSet; GrantedMenuItems appends it, so it can be granted although
    // ShowAllMenus does not set it.
    b.add(K::Item, "UpdateEInvSettingMnu", "SetupMnu", QT_TRANSLATE_NOOP("MainMenu", "Update EInvoicing Code"));
    b.item("UserMnu", "SystemMnu", QT_TRANSLATE_NOOP("MainMenu", "&User Setup"), "User Setup");
    b.item("ChineseLan", "SystemMnu", QT_TRANSLATE_NOOP("MainMenu", "Chinese &Language"), "Chinese Language").designVisible = false;
    b.sep("SystemSep1", "SystemMnu");
    // Sign Out and Exit carry no title, so choosing them does not ask for a change of ActionTitle.
    b.add(K::Item, "UserLogoutMnu", "SystemMnu", QT_TRANSLATE_NOOP("MainMenu", "Sign &Out"));
    b.add(K::Item, "ExitMnu", "SystemMnu", QT_TRANSLATE_NOOP("MainMenu", "E&xit"));

    b.menu("AboutMnu", "", QT_TRANSLATE_NOOP("MainMenu", "&About"));
    b.item("CompPro", "AboutMnu", QT_TRANSLATE_NOOP("MainMenu", "&Company Profile"), "Vendor Information").designVisible = false;
    b.add(K::Item, "AboutBoxMnu", "AboutMnu", QT_TRANSLATE_NOOP("MainMenu", "&About Kestrel"));
    b.add(K::Item, "TermsMnu", "AboutMnu", QT_TRANSLATE_NOOP("MainMenu", "&Terms and Conditions"));
    return b.items;
}
}

// Built on the first call and kept until the program ends, so references and pointers into the
// list stay valid. As the list holds source texts, a change of language needs no rebuilding.
const QList<MenuItemDef>& MainMenuItems()
{
    static const QList<MenuItemDef> items = buildItems();
    return items;
}

// Returns a pointer into the shared list, which the caller must not delete, or null for a name the
// menu does not have. The match is exact, including case.
const MenuItemDef* FindMenuItem(const QString& name)
{
    // Maps each name to its position, built once from the finished list. If two entries had the
    // same name the later one would win, and the earlier could not be found, so names must stay
    // unique.
    static const QHash<QString, int> index = [] {
        QHash<QString, int> h;
        const auto& items = MainMenuItems();
        for (int i = 0; i < items.size(); ++i) h.insert(items.at(i).name, i);
        return h;
    }();
    const int i = index.value(name, -1);
    return i < 0 ? nullptr : &MainMenuItems().at(i);
}

// The top menus of a signed-in user. System2Mnu is left out because it belongs to the signed-out
// state, and AboutMnu is not listed either.
QStringList SignedInTopMenus()
{
    return {QStringLiteral("CustomerMnu"), QStringLiteral("LoanMnu"), QStringLiteral("PaymentMnu"),
            QStringLiteral("ReportsMnu"), QStringLiteral("UtilitiesMnu"), QStringLiteral("SystemMnu")};
}

// The exclusion set in GrantedMenuItems repeats these five names. A name added here should be
// added there too when AllMenusSet contains it, or it would still count as one that can be
// granted.
QStringList AdminOnlyMenus()
{
    return {QStringLiteral("CompPro"), QStringLiteral("AreaCodeMnu"), QStringLiteral("AreaCodeRtMnu"),
            QStringLiteral("CustInq"), QStringLiteral("DQMnu")};
}

// Translates at each call, so the result follows the translator installed at that moment; without
// a match Qt returns the source text. A separator's empty caption has nothing to look up and is
// returned as it is.
QString MenuCaption(const MenuItemDef& d)
{
    return d.caption.isEmpty() ? d.caption : QCoreApplication::translate("MainMenu", d.caption.toUtf8().constData());
}

// Uses a context of its own, so one source text can be worded differently in the two places: "Loan
// Status" is both the menu caption and the setup caption of LoanStatusMnu. Entries not made with
// setup give empty text.
QString SetupCaption(const MenuItemDef& d)
{
    return d.setupCaption.isEmpty() ? d.setupCaption
                                    : QCoreApplication::translate("SetupCaption", d.setupCaption.toUtf8().constData());
}

QString ReportFileFor(const MenuItemDef& d, bool chinese)
{
    // Anything short of all three conditions gives the plain file, so a report without a Chinese
    // layout still opens when Chinese is chosen. The ending is compared case-sensitively.
    if (!chinese || !d.reportHasChinese || !d.reportFile.endsWith(QLatin1String(".rpt"))) return d.reportFile;
    // The four characters of ".rpt" are cut and the new ending is put on: "DueDate.rpt" has 11
    // characters, the first 7 are kept, and the result is "DueDateC.rpt".
    return d.reportFile.left(d.reportFile.size() - 4) + QStringLiteral("C.rpt");
}

// Starts with a flag for every entry, menus and separators included, at its designed visibility,
// so a new object matches the menu before anyone signs in.
MenuFlags::MenuFlags()
{
    for (const MenuItemDef& d : MainMenuItems()) visible_.insert(d.name, d.designVisible);
}

QStringList AllMenusSet()
{
    // Adjacent literals are joined into one text and split at single spaces. Each piece but the
    // last must end with a space, or the names on either side of the break would run together, and
    // a doubled space would give an empty name.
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
    // The first five are the AdminOnlyMenus; the last three are in RuleMenuItems, so they are
    // decided there and not by a user's grants.
    static const QSet<QString> notGranted{QStringLiteral("CompPro"), QStringLiteral("AreaCodeMnu"), QStringLiteral("AreaCodeRtMnu"),
                                          QStringLiteral("CustInq"), QStringLiteral("DQMnu"), QStringLiteral("DailyBatchMnu"),
                                          QStringLiteral("LinkDBMnu"), QStringLiteral("PaymentReaderMnu")};
    QStringList out;
    for (const QString& n : AllMenusSet())
        if (!notGranted.contains(n)) out << n;
    // None of these names is in AllMenusSet, so appending them makes no duplicates, and
    // ShowAllMenus does not turn them on.
    out << QStringLiteral("UpdateEInvSettingMnu") << QStringLiteral("HisStatusMnu") << QStringLiteral("RestructureReceiptNo")
        << QStringLiteral("LastReceiptNo") << QStringLiteral("LampiranB1Mnu")
        // shown by grant as well
        << QStringLiteral("EInvMenu") << QStringLiteral("SelfBillMnu") << QStringLiteral("NPLLoanMnu");
    return out;
}

// None of these is in GrantedMenuItems, so a grant cannot decide them. The last three are also in
// AllMenusSet, which means that ShowAllMenus turns them on and any rule for them has to be applied
// after it.
QStringList RuleMenuItems()
{
    return {QStringLiteral("t1"), QStringLiteral("AMLADescMnu"), QStringLiteral("CDDLoanMnu"), QStringLiteral("CDDPaymentMnu"),
            QStringLiteral("LoanThresholdMnu"), QStringLiteral("PaymentThresholdMnu"), QStringLiteral("DataExportMnu"),
            QStringLiteral("PaymentReaderMnu"), QStringLiteral("DailyBatchMnu"), QStringLiteral("LinkDBMnu")};
}

// Sets flags to true and clears none: an entry outside the set, such as DataExportMnu, keeps the
// state it had. Entries hidden by design are shown as well, the AdminOnlyMenus among them.
void ShowAllMenus(MenuState& m)
{
    for (const QString& n : AllMenusSet()) m.setMenuVisible(n, true);
}

void ResetSignInMenus(MenuState& m)
{
    // Goes through the three lists so that nothing shown for one user stays for the next. A name
    // in more than one list is simply set to the same designed value again, and a name without a
    // menu entry is skipped, as it has no designed value. Entries in none of the lists are not
    // touched, so code that changes such an entry must restore it itself.
    for (const QStringList& names : {AllMenusSet(), GrantedMenuItems(), RuleMenuItems()})
        for (const QString& n : names)
            if (const MenuItemDef* d = FindMenuItem(n)) m.setMenuVisible(n, d->designVisible);
}
