/*
 * Declares the back-office tables: check lists, cash book, personal expenses, gold purchases and
 * collateral, suppliers, yearly figures and export definitions. Each c.add call hands the
 * catalogue a name, a store, columns from Cols, key columns and indexes from Ix. Most tables carry
 * CompCode, and many indexes start with it so that one company's rows lie together. DataExport is
 * declared twice, once for each of two stores.
 */
#include "core/schema.h"

namespace {
// Shortens the many QString literals below; the text is read as Latin-1, so names should stay
// plain ASCII.
const QString S(const char* s) { return QString::fromLatin1(s); }
}

void DeclareBackOfficeTables(Catalog& c)
{
    // There is no key, so the same type and sequence number can occur twice; the index only helps
    // to read a list in order.
    c.add({S("CheckListMast"), Store::Business, Cols({"CheckListType:t20", "CheckListDesc:t255", "CheckListSeq:i"}),
           {}, {}, {Ix(S("IX_CheckListMast_Type"), S("CheckListType, CheckListSeq"))}, {}});
    // Description and sequence are stored again next to the customer, so a customer's row can be
    // read without CheckListMast.
    c.add({S("CheckListTrans"), Store::Business, Cols({
        "CheckListType:t20", "CustID:t50", "CheckListDesc:t255", "Detail:t255", "Checked:i", "Remarks:t255",
        "CheckListSeq:i"}),
           {}, {}, {Ix(S("IX_CheckListTrans_CustID"), S("CustID, CheckListType, CheckListSeq"))}, {}});

    c.add({S("CashBook"), Store::Business, Cols({
        "DocID:id", "CompCode:t50", "TranDate:d", "TranType:t20", "TranDesc:t100", "TranMemo:t255", "TranAmt:m",
        "CashBal:m", "BankBal:m", "CatCode:t50", "CBType:t1"}),
           {S("DocID")}, {}, {Ix(S("IX_CashBook_CompCode"), S("CompCode, TranDate"))}, {}});
    // The indexes come in pairs. With a company given, CompCode leads and the rows follow in
    // TrxDate, UserID or TrxID order; without one, TrxDate or UserID leads and CompCode comes
    // last, where it can still be read from the index.
    c.add({S("PersonalExp"), Store::Business, Cols({
        "TrxID:id", "CompCode:t50", "UserID:t50", "TrxDate:d", "TrxDesc:t255", "DebitAmt:m", "CreditAmt:m",
        "CreatedDate:d", "ModifiedDate:d", "ModifiedBy:t50", "CBCat:t50", "Bank:t50", "ChqNo:t50"}),
           {S("TrxID")}, {},
           // The expense lookup's orders with the company and without.
           {Ix(S("IX_PersonalExp_CompCode"), S("CompCode, TrxDate, TrxID")), Ix(S("IX_PersonalExp_CompTrx"), S("CompCode, TrxID")),
            Ix(S("IX_PersonalExp_CompUser"), S("CompCode, UserID, TrxID")), Ix(S("IX_PersonalExp_TrxDate"), S("TrxDate, TrxID, CompCode")),
            Ix(S("IX_PersonalExp_UserID"), S("UserID, TrxID, CompCode"))},
           {}});

    // LoanID alone is the key, so a purchase has one row here, and its number cannot be reused by
    // another company.
    c.add({S("GoldTransMast"), Store::Business, Cols({
        "LoanID:t50!", "CompCode:t50", "CustID:t50", "TrxDate:d", "TotEstAmt:m", "TotAmt:m", "OtherAmt:m",
        "PayAmt:m", "UserID:t50", "DateCreated:d", "Remarks:t100"}),
           {S("LoanID")}, {},
           // The gold purchase lookup's orders with the company and without, holding the customer.
           {Ix(S("IX_GoldTransMast_TrxDate"), S("TrxDate")), Ix(S("IX_GoldTransMast_CustID"), S("CustID, LoanID, CompCode")),
            Ix(S("IX_GoldTransMast_CompLoan"), S("CompCode, LoanID, CustID")), Ix(S("IX_GoldTransMast_LoanCust"), S("LoanID, CustID"))},
           {}});
    // Each gold purchase with its customer's name and its company, kept by triggers
    // (core/loannameorder.cpp), which its step makes with it: the purchases by name and by code.
    c.add({S("GoldNameOrder"), Store::Business, Cols({"LoanID:t50!", "CustID:t50", "CompCode:t50", "CustName:t255"}),
           {S("LoanID")}, {},
           {Ix(S("IX_GoldNameOrder_CompName"), S("CompCode, CustName, LoanID")), Ix(S("IX_GoldNameOrder_Name"), S("CustName, LoanID, CompCode")),
            Ix(S("IX_GoldNameOrder_CompLoan"), S("CompCode, LoanID")), Ix(S("IX_GoldNameOrder_CustID"), S("CustID"))},
           S("GoldNameOrder")});
    // Lines are numbered within a loan, so the key needs both LoanID and SeqNo and both are not
    // null. The sale columns sit on the same row and may stay null. Weight uses the money type
    // like the amounts.
    c.add({S("LoanCollateral"), Store::Business, Cols({
        "LoanID:t50!", "CompCode:t50", "CustID:t50", "SeqNo:i!", "GoldID:t50", "GoldDesc:t255", "Qty:i",
        "UnitPrice:m", "Weight:m", "TotalAmt:m", "LoanAmt:m", "Remarks:t255", "SoldDate:d", "SoldAmt:m",
        "SoldRemarks:t255", "SoldUserID:t50"}),
           {S("LoanID"), S("SeqNo")}, {}, {}, {}});

    c.add({S("SupplierMast"), Store::Business, Cols({
        "SuppID:t50!", "CompCode:t50", "SuppName:t100", "TrxDate:d", "Add1:t100", "Add2:t100", "Add3:t100",
        "Add4:t100", "Tel1:t50", "Tel2:t50", "Remark:t255", "UserID:t50", "DateCreated:d"}),
           {S("SuppID")}, {}, {Ix(S("IX_SupplierMast_SuppName"), S("SuppName"))}, {}});
    // A transaction can name a supplier, a loan and a customer; the first two have an index of
    // their own, so lookups by CustID alone have none to lean on.
    c.add({S("SupplierTrans"), Store::Business, Cols({
        "TransID:t50!", "SuppID:t50", "LoanID:t50", "CustID:t50", "CompCode:t50", "TrxDate:d", "TransDesc:t255",
        "TransType:t20", "TransAmt:m", "UserID:t50", "DateCreated:d"}),
           {S("TransID")}, {},
           {Ix(S("IX_SupplierTrans_SuppID"), S("SuppID, TrxDate")), Ix(S("IX_SupplierTrans_LoanID"), S("LoanID")),
            Ix(S("IX_SupplierTrans_CompTrans"), S("CompCode, TransID"))},
           {}});

    // Figures of each workstation's last statistics run, every value a text.
    QList<ColumnDef> yearly = Cols({"CompCode:t50", "year:t10", "FromDate:t20", "ToDate:t20"});
    // Numbers are padded to two digits, giving field01 to field36, so code that builds these names
    // must pad them too: field1 does not exist.
    for (int i = 1; i <= 36; ++i)
        yearly << Col::text(QStringLiteral("field%1").arg(i, 2, 10, QLatin1Char('0')), 50);
    // The workstation whose run the row holds.
    yearly << Col::text(QStringLiteral("pcname"), 50);
    // The table has neither key nor index, so nothing in its declaration stops two rows for the
    // same company, year and workstation.
    c.add({S("YearlyLoanMast"), Store::Business, yearly, {}, {}, {}, {}});

    // Both DataExport declarations share this list, so a column added here reaches both stores.
    // FromDate and ToDate are one-character texts here, not dates as the names suggest.
    const QList<ColumnDef> exportCols = Cols({"SID:t100!", "FromDate:t1", "ToDate:t1", "SQLStatement:x", "ExportHeader:t1"});
    c.add({S("DataExport"), Store::Business, exportCols, {S("SID")}, S("PK_DataExport"), {}, S("DataExportFlag")});
    // The maker's copy also says whether every exported value is quoted.
    c.add({S("DataExport"), Store::Central, exportCols + Cols({"Quote:t1"}), {S("SID")}, S("PK_DataExport"), {}, {}});
}
