/*
 * Holds the table of reports the program can print, in groups that share the same selection
 * settings: date field, code field, lookup, list categories and option boxes. build() fills it
 * through small helpers that turn literals into category and option records, and ReportCatalogue()
 * keeps the one result for the life of the program. The other functions search that table by
 * report file name. Option rules are stored with untranslated captions and are turned into the
 * state of four boxes only when OptionBoxesFor() is asked about a report.
 */
#include "reports/window/catalogue.h"
#include <QCoreApplication>

namespace {

QString S(const char* t) { return QString::fromUtf8(t); }

// The helpers below fill ReportCategory by position: caption, report field, source, table, column,
// fixed values. A change to the order of its members has to be followed in each of them. A company
// category needs no table or column, only the field, which differs from report to report.
ReportCategory company(const char* ref) { return {S("Company Code"), S(ref), CategorySource::Company, {}, {}, {}}; }
// A category whose values come from column c of table t, while ref is the report field they apply
// to. The two are given separately because their names can differ, as with {PersonalExp.CBCat} and
// CashBookCat.CatCode.
ReportCategory table(const char* caption, const char* ref, const char* t, const char* c)
{
    return {S(caption), S(ref), CategorySource::Table, S(t), S(c), {}};
}
// A category with its values written here instead of read from a table. They keep the order given.
ReportCategory fixed(const char* caption, const char* ref, std::initializer_list<const char*> values)
{
    ReportCategory k{S(caption), S(ref), CategorySource::Fixed, {}, {}, {}};
    for (const char* v : values) k.values << S(v);
    return k;
}
// This uses {LoanMast.LoanType}, the secured or unsecured text. It is not the field of loanType(),
// which is {LoanMast.LoanTypeID}, nor that of collType(), which is the CollateralID.
ReportCategory collateral(const char* caption = "Collateral") { return fixed(caption, "{LoanMast.LoanType}", {"Secured", "Unsecured"}); }
ReportCategory custStatus()
{
    return fixed("Customer Status", "{CustMast.CustStatus}", {"ACTIVE", "BAD DEBT", "BLACKLIST", "REJECT", "KIV"});
}
ReportCategory users(const char* ref) { return table("User ID", ref, "UserMast", "UserID"); }
// The default is the loan's bank; the payment reports pass {PaymentMast.Bank} instead.
ReportCategory bank(const char* ref = "{LoanMast.Bank}") { return table("Bank", ref, "BankMast", "BankCode"); }
// The customer type is held as an area code, so both the field and the table carry the area name.
ReportCategory custType() { return table("Customer Type", "{CustMast.AreaCode}", "AreaMast", "AreaCode"); }
ReportCategory salesman() { return table("Salesman", "{LoanMast.SalesmanID}", "SalesmanMast", "SalesmanID"); }
ReportCategory compCat() { return table("Company Category", "{CustMast.CompCatCode}", "CampanyCategory", "CompCatCode"); }
ReportCategory loanType() { return table("Loan Type", "{LoanMast.LoanTypeID}", "LoanTypeMast", "LoanTypeID"); }
// What the user sees as loan status is the loan's group, LoanGroupID.
ReportCategory loanStatus() { return table("Loan Status", "{LoanMast.LoanGroupID}", "LoanGroupMast", "LoanGroupID"); }
ReportCategory collType() { return table("Collateral Type", "{LoanMast.CollateralID}", "CollateralMast", "CollateralID"); }

// The five categories that many loan reports begin with. second changes only the caption of the
// AdvertiseID list: the field and table behind it stay the same.
QVector<ReportCategory> loanBase(const char* second = "Get Know")
{
    return {company("{LoanMast.CompCode}"), loanType(), table(second, "{LoanMast.AdvertiseID}", "AdvertiseMast", "AdvertiseID"),
            loanStatus(), compCat()};
}
// Appends b to a copy of a, so the shared loan categories come first and a report's own ones
// follow in the order written.
QVector<ReportCategory> operator+(QVector<ReportCategory> a, const QVector<ReportCategory>& b)
{
    a += b;
    return a;
}
QStringList files(std::initializer_list<const char*> l)
{
    QStringList out;
    for (const char* f : l) out << S(f);
    return out;
}
// One rule for an option box. An empty fs makes it apply to each file of its setup, box counts
// from 1, and an empty caption leaves the box its default text. A rule with shown false hides the
// box but still sets its tick.
OptionRule opt(QStringList fs, int box, const char* caption, bool shown, bool ticked, bool enabled = true)
{
    return {std::move(fs), box, S(caption), shown, ticked, enabled};
}

// Fills the table one setup at a time. s is reused, so each block must begin with s = {};
// otherwise a lookup, an option or a switched-off flag from the block before would carry over.
QVector<ReportSetup> build()
{
    QVector<ReportSetup> c;
    auto add = [&c](ReportSetup s) {
        // The number is the position counted from 1: the first setup is added while the list is
        // empty and gets 0 + 1. Putting a new setup in the middle therefore renumbers those after
        // it.
        s.number = int(c.size()) + 1;
        c << s;
        return &c.last();
    };
    ReportSetup s;

    // 1. Customer profile and referrers. "With Photo" only where the customer list reads it.
    s = {};
    s.files = files({"CustMastList.rpt", "CustMastListC.rpt", "RefererList.rpt", "RefererListC.rpt"});
    s.lookup = S("CustPop"); s.dateField = S("{CustMast.TrxDate}"); s.codeField = S("{CustMast.CustID}"); s.rows = 4;
    s.categories = {company("{CustMast.CompCode}"), table("Customer Race", "{CustMast.CustRace}", "CustRaceMast", "CustRaceID"),
                    custType(), compCat(), custStatus(), salesman()};
    // The caption is empty because "With Photo" is already the default text of box 1.
    s.options = {opt(files({"CustMastList.rpt", "CustMastListC.rpt"}), 1, "", true, false)};
    add(s);

    // 2. Customer loan listing and bad debts: the code range is the customer's, so is the lookup.
    s = {};
    s.files = files({"CustLoanList.rpt", "BadDebtListing.rpt"});
    s.lookup = S("CustPop"); s.dateField = S("{LoanMast.TrxDate}"); s.codeField = S("{CustMast.CustID}"); s.rows = 4;
    s.categories = {company("{LoanMast.CompCode}"), custStatus(), loanStatus(), collateral(), salesman()};
    // No files are named, so the box is offered for both reports, ticked from the start.
    s.options = {opt({}, 1, "Hide Settled Loan", true, true)};
    add(s);

    // 3. Loan report by customer.
    s = {};
    s.files = files({"CustLoanMastList.rpt", "CustLoanMastListC.rpt"});
    // The date range is on the customer's TrxDate, although the company below is taken from the
    // loan.
    s.lookup = S("CustPop"); s.dateField = S("{CustMast.TrxDate}"); s.codeField = S("{CustMast.CustID}"); s.rows = 1;
    s.categories = {company("{LoanMast.CompCode}"), table("Race", "{CustMast.CustRace}", "CustRaceMast", "CustRaceID"), compCat(),
                    collateral(), bank(), salesman()};
    add(s);

    // 4. Loan lists.
    s = {};
    s.files = files({"LoanMastList.rpt", "LoanMastListC.rpt", "LoanMastList2.rpt", "LoanMastList2C.rpt", "LoanCollateral.rpt",
                     "LoanCollateralC.rpt", "LoanGuarantorList.rpt", "LoanGuarantorListC.rpt", "LoanSchList.rpt",
                     "LoanSchListC.rpt", "ExpectedCollection.rpt", "AgingMonth.rpt", "Loan Interest Report.rpt", "CDD.rpt",
                     "LoanExceedThreshold.rpt"});
    s.lookup = S("LoanPop"); s.dateField = S("{LoanMast.TrxDate}");
    // The two are set as a pair: ExpectedCollection.rpt goes with the schedule's due date, while
    // the other files here keep the loan's TrxDate.
    s.dateFieldFiles = files({"ExpectedCollection.rpt"}); s.dateField2 = S("{SchMast.DueDate}");
    s.codeField = S("{LoanMast.LoanID}"); s.rows = 1;
    s.categories = loanBase() + QVector<ReportCategory>{collType(), collateral(), users("{LoanMast.UserID}"), bank(), custType(), salesman()};
    {
        // Starts from the full list of 15 files and takes out three, leaving 12 that offer "Hide
        // Settled Loan". The two schedule lists need box 1 for something else, and the interest
        // report gets no rule at all. The removals work on a copy and leave s.files whole.
        QStringList hide = s.files;
        hide.removeAll(S("LoanSchList.rpt"));
        hide.removeAll(S("LoanSchListC.rpt"));
        hide.removeAll(S("Loan Interest Report.rpt"));
        // The order of these rules counts. LoanExceedThreshold.rpt is still in hide, so it matches
        // two rules for box 1; the later one wins and the box reads "With Reason only", ticked.
        // Moved above the hide rule, it would be overwritten. The doubled ampersand is how a Qt
        // caption shows a single one, as a lone one marks a shortcut key.
        s.options = {opt(files({"LoanSchList.rpt", "LoanSchListC.rpt"}), 1, "Capital && Interest", true, false),
                     opt(hide, 1, "Hide Settled Loan", true, false),
                     opt(files({"LoanMastList2.rpt", "LoanMastList2C.rpt"}), 2, "", true, false),
                     opt(files({"LoanMastList.rpt"}), 2, "As at", true, false),
                     opt(files({"LoanExceedThreshold.rpt"}), 1, "With Reason only", true, true)};
    }
    add(s);

    // 5. Loan report by date created.
    s = {};
    s.files = files({"LoanCreatedDate.rpt", "LoanCreatedDateC.rpt"});
    // Same code field and lookup as the loan lists, but the range is on the day the record was
    // created.
    s.lookup = S("LoanPop"); s.dateField = S("{LoanMast.DateCreated}"); s.codeField = S("{LoanMast.LoanID}"); s.rows = 1;
    s.categories = loanBase() + QVector<ReportCategory>{collType(), collateral(), users("{LoanMast.UserID}"), bank(), salesman()};
    // Ticked at the start, unlike the box of the same name in setup 4.
    s.options = {opt({}, 1, "Hide Settled Loan", true, true)};
    add(s);

    // 6. Salesman commission.
    s = {};
    s.files = files({"LoanCommList.rpt", "LoanCommListC.rpt"});
    s.lookup = S("LoanPop"); s.dateField = S("{LoanMast.TrxDate}"); s.codeField = S("{LoanMast.LoanID}"); s.rows = 1;
    s.categories = loanBase() + QVector<ReportCategory>{collateral(), bank(), salesman()};
    add(s);

    // 7. Unsettled interest.
    s = {};
    s.files = files({"OustandingInt.rpt", "OustandingIntC.rpt"});
    s.lookup = S("LoanPop"); s.dateField = S("{LoanMast.TrxDate}"); s.codeField = S("{LoanMast.LoanID}"); s.rows = 1;
    s.categories = {company("{LoanMast.CompCode}"), loanType(), loanStatus(), compCat()};
    // This rule hides box 1 and still gives it a caption. QT_TRANSLATE_NOOP leaves the text as it
    // is and only marks it for the translation tools; the context must stay the one
    // OptionBoxesFor() translates with.
    s.options = {opt({}, 1, QT_TRANSLATE_NOOP("ReportCatalogue", "Outstanding as at"), false, false, true)};
    add(s);

    // 8. Outstanding balances.
    s = {};
    s.files = files({"Outstanding.rpt", "OutstandingC.rpt", "Outstanding2.rpt", "Outstanding2C.rpt"});
    s.lookup = S("LoanPop"); s.dateField = S("{LoanMast.NextDueDate}"); s.codeField = S("{LoanMast.LoanID}"); s.rows = 1;
    s.categories = {company("{LoanMast.CompCode}"), loanType(), loanStatus(), compCat(), collateral(), bank()};
    // Box 2 keeps its default caption "Summary" and appears through this rule for the two
    // Outstanding2 files alone.
    s.options = {opt(files({"Outstanding2.rpt", "Outstanding2C.rpt"}), 2, "", true, false)};
    add(s);

    // 9. Due dates and reminder letters.
    s = {};
    s.files = files({"DueDate.rpt", "DueDateC.rpt", "DueDate2.rpt", "DueDate2C.rpt", "DueDate3.rpt", "DueDate3C.rpt", "DueDate4.rpt",
                     "DueDate4C.rpt", "DueDate5.rpt", "DueDate5C.rpt", "Reminder.rpt"});
    // The range is on the loan's next due date, not on the date it was made.
    s.lookup = S("LoanPop"); s.dateField = S("{LoanMast.NextDueDate}"); s.codeField = S("{LoanMast.LoanID}"); s.rows = 2;
    s.categories = {company("{LoanMast.CompCode}"), table("Customer Race", "{CustMast.CustRace}", "CustRaceMast", "CustRaceID"),
                    custType(), loanType(), loanStatus(), compCat(), collateral(), bank(), custType(), salesman()};
    add(s);

    // 10. Follow-up.
    s = {};
    s.files = files({"FollowUpDetList.rpt", "FollowUpDetListC.rpt"});
    s.lookup = S("LoanPop"); s.dateField = S("{FollowUpMast.HisDate}"); s.codeField = S("{LoanMast.LoanID}"); s.rows = 1;
    // Shows the AdvertiseID list as "Type Of Loan" in place of "Get Know".
    s.categories = loanBase("Type Of Loan")
                   + QVector<ReportCategory>{table("Follow Up Status", "{HisStatusMast.HisStatusID}", "HisStatusMast", "HisStatusID"),
                                             bank(), salesman()};
    add(s);

    // 11. Charges, invoices, credit notes and their payments.
    s = {};
    s.files = files({"ChargeList.rpt"});
    // The dates are those of the charge, but the codes are loan codes, which is why the lookup is
    // the loan one.
    s.lookup = S("LoanPop"); s.dateField = S("{ChargeMast.TrxDate}"); s.codeField = S("{LoanMast.LoanID}"); s.rows = 4;
    s.categories = loanBase()
                   + QVector<ReportCategory>{collType(), collateral(),
                                             fixed("Transaction Type", "{ChargeMast.PType}",
                                                   {"Batch", "Batch Loan Interest", "Invoice", "Credit Note", "Payment"}),
                                             users("{LoanMast.UserID}"), bank(), custType(), salesman()};
    add(s);

    // 12. Batch late charges invoice.
    s = {};
    s.files = files({"ARInvoice.rpt"});
    s.lookup = S("LoanPop"); s.dateField = S("{ChargeMast.TrxDate}"); s.codeField = S("{LoanMast.LoanID}"); s.rows = 1;
    // The company is the one on the charge, not the one on the loan as in setup 11.
    s.categories = {company("{ChargeMast.CompCode}")};
    add(s);

    // 13. Late interest: no list categories.
    s = {};
    s.files = files({"LateInterest.rpt", "LateInterestC.rpt"});
    // With lists off, categories stays empty, and rows keeps its default.
    s.lookup = S("LoanPop"); s.dateField = S("{LoanMast.TrxDate}"); s.codeField = S("{LoanMast.LoanID}"); s.lists = false;
    add(s);

    // 14. Payment reports.
    s = {};
    s.files = files({"PaymentList.rpt", "PaymentListC.rpt", "PaymentList2.rpt", "PaymentList2C.rpt", "PaymentList3.rpt",
                     "PaymentList3C.rpt", "CDD2.rpt", "PaymentExceedThreshold.rpt"});
    s.lookup = S("PaymentPop"); s.dateField = S("{PaymentMast.PayDate}"); s.codeField = S("{PaymentMast.PayID}"); s.rows = 1;
    // Company, user and bank are taken from the payment, so they can differ from those of the loan
    // it pays.
    s.categories = {company("{PaymentMast.CompCode}"), compCat(),
                    table("Collection Type", "{PaymentMast.CollectInfoID}", "CollectInfoMast", "CollectInfoID"), collateral(),
                    users("{PaymentMast.UserID}"), bank("{PaymentMast.Bank}"), custType(), salesman()};
    // No file is named twice here, so unlike in setup 4 the order of these rules makes no
    // difference.
    s.options = {opt(files({"PaymentList3.rpt", "PaymentList3C.rpt"}), 2, "", true, false),
                 opt(files({"PaymentExceedThreshold.rpt"}), 1, "With Reason only", true, true),
                 opt(files({"PaymentList.rpt"}), 1, "Settlement", true, false)};
    add(s);

    // 15. Payment report by date created.
    s = {};
    s.files = files({"PaymentCreatedDate.rpt", "PaymentCreatedDateC.rpt"});
    // Only the date field sets the range apart from setup 14: the creation date replaces the
    // payment date.
    s.lookup = S("PaymentPop"); s.dateField = S("{PaymentMast.DateCreated}"); s.codeField = S("{PaymentMast.PayID}"); s.rows = 1;
    s.categories = {company("{PaymentMast.CompCode}"), compCat(),
                    table("Collection Type", "{PaymentMast.CollectInfoID}", "CollectInfoMast", "CollectInfoID"), collateral(),
                    users("{PaymentMast.UserID}"), bank("{PaymentMast.Bank}"), salesman()};
    add(s);

    // 16. Payment report by loan.
    s = {};
    s.files = files({"LoanPaymentList.rpt", "LoanPaymentListC.rpt"});
    // Though it reports payments, both the date and the code range are the loan's.
    s.lookup = S("LoanPop"); s.dateField = S("{LoanMast.TrxDate}"); s.codeField = S("{LoanMast.LoanID}"); s.rows = 2;
    s.categories = loanBase() + QVector<ReportCategory>{collateral(), bank(), custType(), salesman()};
    add(s);

    // 17. Payment receipt.
    s = {};
    s.files = files({"Payment Receipt.rpt"});
    s.lookup = S("PaymentPop"); s.dateField = S("{PaymentMast.PayDate}"); s.codeField = S("{PaymentMast.PayID}"); s.rows = 1;
    // The company comes from the customer here, not from the payment.
    s.categories = {company("{CustMast.CompCode}"), custType()};
    add(s);

    // 18. Daily collection: the company is the staging column s10.
    s = {};
    s.files = files({"DailyCollection.rpt", "DailyCollectionC.rpt"});
    // Its rows are staging rows: the date is each row's own date d1.
    s.lookup = S("LoanPop"); s.dateField = S("{MasterReport.d1}"); s.codeField = S("{LoanMast.LoanID}"); s.codes = false; s.rows = 1;
    s.categories = {company("{MasterReport.s10}")};
    add(s);

    // 19. Statement of account and summaries (the summaries without codes).
    s = {};
    s.files = files({"StatementList.rpt", "SummaryPnL.rpt", "SummaryBS.rpt"});
    s.lookup = S("LoanPop"); s.dateField = S("{LoanMast.TrxDate}"); s.rows = 1;
    // StatementList.rpt is left out of this list and so keeps the setting the whole setup has.
    s.noCodesFiles = files({"SummaryPnL.rpt", "SummaryBS.rpt"});
    s.categories = {company("{LoanMast.CompCode}")};
    add(s);

    // 20. Cheques.
    s = {};
    s.files = files({"ChqMastList.rpt", "ChqMastListC.rpt", "LoanChqMastList.rpt", "LoanChqMastListC.rpt"});
    // The dates are the cheque's, while codes and company are the loan's.
    s.lookup = S("LoanPop"); s.dateField = S("{Chqmast.ChqDate}"); s.codeField = S("{LoanMast.LoanID}"); s.rows = 1;
    s.categories = {company("{LoanMast.CompCode}"), compCat()};
    add(s);

    // 21. Account ledger, record of transactions, cash voucher and agreement. "60 Columns"
    // only where a 60-column layout exists.
    s = {};
    s.files = files({"LejarAkuan.rpt", "RekodTrans.rpt", "CashVoucher.rpt", "Agree1.rpt"});
    s.lookup = S("LoanPop"); s.dateField = S("{LoanMast.TrxDate}"); s.codeField = S("{LoanMast.LoanID}"); s.rows = 1;
    s.categories = loanBase();
    // RekodTrans.rpt uses all four boxes. Its box 1 is ticked and disabled, so the user sees
    // "Without Interest" but cannot change it, and its box 4 keeps the default "With Loan ID".
    // LejarAkuan.rpt uses boxes 1 and 2 with captions of its own. The voucher and the agreement
    // match no rule.
    s.options = {opt(files({"LejarAkuan.rpt"}), 1, "60 Columns", true, false),
                 opt(files({"RekodTrans.rpt"}), 1, "Without Interest", true, true, false),
                 opt(files({"RekodTrans.rpt"}), 2, "Page Break by Month", true, false),
                 opt(files({"RekodTrans.rpt"}), 3, "Last Balance", true, false),
                 opt(files({"RekodTrans.rpt"}), 4, "", true, false),
                 opt(files({"LejarAkuan.rpt"}), 2, "Settlement", true, false)};
    add(s);

    // 22. Cash book.
    s = {};
    s.files = files({"CashBook.rpt", "CashBookC.rpt"});
    // codes is off although a code field is named; the company is chosen through the category list
    // instead.
    s.dateField = S("{CashBook.TranDate}"); s.codeField = S("{CashBook.CompCode}"); s.codes = false; s.rows = 3;
    s.categories = {company("{CashBook.CompCode}"), fixed("Trans Type", "{CashBook.TranType}", {"Bank In", "Bank Out", "Cash In", "Cash Out"}),
                    table("Category", "{CashBook.CatCode}", "CashBookCat", "CatCode")};
    add(s);

    // 23. Account report: no code range is read, so no code boxes are shown.
    s = {};
    s.files = files({"AccountReport.rpt", "AccountReportC.rpt"});
    s.dateField = S("{LoanMast.TrxDate}"); s.codes = false; s.rows = 1;
    s.categories = {company("{LoanMast.CompCode}"), bank()};
    // Both boxes are hidden and unticked for either file. Rules may name the boxes in any order,
    // since each is applied by its number.
    s.options = {opt({}, 2, "Landscape", false, false), opt({}, 1, "No Opening", false, false)};
    add(s);

    // 24. Expenses.
    s = {};
    s.files = files({"PersonalExpReport.rpt", "PersonalExpReportC.rpt", "PersonalExpCreatedDate.rpt"});
    s.lookup = S("ExpPop"); s.dateField = S("{PersonalExp.TrxDate}");
    // A pair like the one in setup 4: the created-date report goes with CreatedDate, the other two
    // with TrxDate.
    s.dateFieldFiles = files({"PersonalExpCreatedDate.rpt"}); s.dateField2 = S("{PersonalExp.CreatedDate}");
    // The only setup that marks its codes as numeric. Ordered as text, a range would put 10 before
    // 9.
    s.codeField = S("{PersonalExp.TrxID}"); s.numericCodes = true; s.rows = 1;
    // The categories come from the same CashBookCat table as the cash book's, but apply to the
    // expense's own CBCat field.
    s.categories = {company("{PersonalExp.CompCode}"), table("Category", "{PersonalExp.CBCat}", "CashBookCat", "CatCode"),
                    users("{PersonalExp.UserID}")};
    add(s);

    // 25. Supplier transactions.
    s = {};
    s.files = files({"SuppTrans.rpt"});
    s.lookup = S("SuppTransPop"); s.dateField = S("{SupplierTrans.TrxDate}"); s.codeField = S("{SupplierTrans.TransID}"); s.rows = 2;
    // The types are a fixed list, without the two batch kinds that setup 11 has.
    s.categories = {company("{SupplierTrans.CompCode}"),
                    fixed("Transaction Type", "{SupplierTrans.TransType}", {"Invoice", "Credit Note", "Payment"}),
                    users("{SupplierTrans.UserID}")};
    add(s);

    // 26. Gold bought and sold.
    s = {};
    s.files = files({"BuyGoldList.rpt", "BuyGoldListC.rpt", "SellGoldList.rpt", "SellGoldListC.rpt"});
    // One lookup serves the buying and the selling lists, and the code is the LoanID kept on the
    // gold transaction.
    s.lookup = S("BuyGoldPop"); s.dateField = S("{GoldTransMast.TrxDate}"); s.codeField = S("{GoldTransMast.LoanID}"); s.rows = 1;
    s.categories = {company("{GoldTransMast.CompCode}"), users("{GoldTransMast.UserID}")};
    add(s);

    // 27. Lampiran returns. "Include Interest" only where the return reads it.
    s = {};
    s.files = files({"YearlyLoan.rpt", "NewLampiran.rpt"});
    s.lookup = S("LoanPop"); s.dateField = S("{LoanMast.TrxDate}"); s.codeField = S("{LoanMast.LoanID}"); s.codes = false;
    s.lookups = false; s.rows = 1;
    // codes is off for the setup and codesFiles names the exception, the reverse of setup 19,
    // where noCodesFiles names those without. The two captions relabel the code boxes, which
    // YearlyLoan.rpt uses for its own entries.
    s.codesFiles = files({"YearlyLoan.rpt"}); s.idFromCaption = S("c) ii. Amt"); s.idToCaption = S("d) iii. Cagaran");
    s.categories = {company("{LoanMast.CompCode}")};
    s.options = {opt(files({"YearlyLoan.rpt"}), 1, "Include Interest", true, true)};
    add(s);

    // 28. SMS sent by company: the code boxes are typed.
    s = {};
    s.files = files({"SMSCompList.rpt"});
    // lookups is off while lookup still holds a name; it is the flag that makes the boxes typed.
    s.lookup = S("CustPop"); s.dateField = S("{SMSList.DateSent}"); s.codeField = S("{SMSList.CustID}"); s.lookups = false; s.rows = 4;
    s.categories = {company("{SMSList.CompCode}"), users("{SMSList.UserID}")};
    add(s);

    // 29. SMS by phone number.
    s = {};
    s.files = files({"SMSHPList.rpt"});
    // Unlike setup 28, no code range is offered, and the sending status can be chosen instead.
    s.lookup = S("CustPop"); s.dateField = S("{SMSList.DateSent}"); s.codeField = S("{SMSList.CustID}"); s.codes = false; s.rows = 3;
    s.categories = {company("{SMSList.CompCode}"), users("{SMSList.UserID}"),
                    fixed("SMS Status", "{SMSList.SMSStatus}", {"DONE", "READ", "FAIL"})};
    add(s);

    // 30. User audit logs.
    s = {};
    s.files = files({"AuditLogs.rpt"});
    s.lookup = S("LoanPop"); s.dateField = S("{TransLogs.TrxDate}"); s.codeField = S("{LoanMast.LoanID}"); s.codes = false; s.rows = 8;
    // Company and user are those written in the log entry itself, not those of a loan.
    s.categories = {company("{TransLogs.ConmpCode}"), users("{TransLogs.UserID}"),
                    fixed("Audit Type", "{TransLogs.Type}", {"Create", "Modify", "Delete", "Log In", "Log Out"}),
                    fixed("Module", "{TransLogs.Module}",
                          {"Customer", "Loan", "Payment", "Expenses", "User", "Batch", "Invoice", "Credit Note"})};
    add(s);

    // 31. E-invoice submissions.
    s = {};
    s.files = files({"EInvoicing.rpt"});
    s.lookup = S("eInvPop"); s.dateField = S("{EInvMast.TrxDate}"); s.codeField = S("{EInvMast.EInvID}"); s.rows = 1;
    s.categories = {company("{EInvMast.CompCode}")};
    add(s);

    // 32. Cash-book balance, improvement and income: a date range and the companies.
    s = {};
    s.files = files({"CBBalance.rpt", "CBBalanceC.rpt", "CBImprovement.rpt", "CBImprovementC.rpt", "CBIncome.rpt", "CBIncomeC.rpt"});
    // Neither a lookup nor a code field is set, as codes is off.
    s.dateField = S("{CashBook.TranDate}"); s.codes = false; s.rows = 1;
    s.categories = {company("{CashBook.CompCode}")};
    add(s);

    // 33. Letters of a loan that their screens print, also from the report window: the loan's
    // code and its company, no date range.
    s = {};
    s.files = files({"Reminder2.rpt", "SettlementLetter.rpt"});
    // dates is off, so dateField is left empty.
    s.lookup = S("LoanPop"); s.codeField = S("{LoanMast.LoanID}"); s.dates = false; s.rows = 1;
    s.categories = {company("{LoanMast.CompCode}")};
    add(s);

    // 34. Suspicious transaction report: the report's code and its company.
    s = {};
    s.files = files({"STR-BNM.rpt"});
    s.lookup = S("AMLAPop"); s.codeField = S("{AMLATrans.TrxID}"); s.dates = false; s.rows = 1;
    s.categories = {company("{AMLATrans.CompCode}")};
    add(s);

    // 35. Non-performing loans: the company.
    s = {};
    s.files = files({"NPL Report.rpt"});
    // Dates and codes are both off, which leaves the company as the one thing to select by.
    s.dates = false; s.codes = false; s.rows = 1;
    s.categories = {company("{CompMast.CompCode}")};
    add(s);

    return c;
}

} // namespace

// Builds the table on the first call and returns the same constant one afterwards. Nothing is
// added later, so pointers to its entries, such as those from FindReportSetup(), stay valid.
const QVector<ReportSetup>& ReportCatalogue()
{
    static const QVector<ReportSetup> c = build();
    return c;
}

// Returns the first setup that lists the file, or null when none does. Case counts:
// "custmastlist.rpt" does not find "CustMastList.rpt". A file listed in two setups would only ever
// get the earlier one.
const ReportSetup* FindReportSetup(const QString& reportFile)
{
    for (const ReportSetup& s : ReportCatalogue())
        if (s.files.contains(reportFile, Qt::CaseSensitive)) return &s;
    return nullptr;
}

// Joins the file lists in catalogue order, without sorting them or removing repeats.
QStringList ReportCatalogueFiles()
{
    QStringList out;
    for (const ReportSetup& s : ReportCatalogue()) out << s.files;
    return out;
}

// Works out the four boxes for one report: defaults first, then each matching rule in turn, so the
// last rule for a box decides. For LoanMastList.rpt, box 1 becomes "Hide Settled Loan" and box 2
// "As at", both shown and unticked, while boxes 3 and 4 stay as they began.
QVector<OptionBox> OptionBoxesFor(const ReportSetup* s, const QString& reportFile)
{
    // Rules number the boxes 1 to 4 and this list 0 to 3, hence the r.box - 1 below; a rule with
    // any other number would index outside it.
    QVector<OptionBox> boxes(4);
    boxes[0].caption = QCoreApplication::translate("ReportCatalogue", "With Photo");
    boxes[1].caption = QCoreApplication::translate("ReportCatalogue", "Summary");
    boxes[2].caption = S("Summary");
    boxes[3].caption = S("With Loan ID");
    // A report without a setup, for which FindReportSetup() gives null, gets the defaults.
    if (!s) return boxes;
    for (const OptionRule& r : s->options) {
        if (!r.files.isEmpty() && !r.files.contains(reportFile)) continue;
        OptionBox& b = boxes[r.box - 1];
        // Translated here and not in build(), because the table is made once and would otherwise
        // keep the language of that moment. The text has to match the caption literal exactly for
        // a translation to be found.
        if (!r.caption.isEmpty()) b.caption = QCoreApplication::translate("ReportCatalogue", r.caption.toUtf8().constData());
        // The three flags are replaced even when the caption is not, so a rule always sets the
        // full state of its box.
        b.shown = r.shown;
        b.ticked = r.ticked;
        b.enabled = r.enabled;
    }
    return boxes;
}
