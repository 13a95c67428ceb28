/*
 * Declares the e-invoice and self-billing tables, plus the code lists they draw on, in the
 * catalogue it is given. The code lists are built through two helpers and declared twice, once for
 * the business store and once for the central one, so both copies keep the same columns and sizes.
 * Business tables carry a marker naming the step they belong to, "EInv" or "CreateSelfBillTable";
 * the central copies carry none. Invoice headers and lines are joined by their shared leading key
 * column.
 */
#include "core/schema.h"

namespace {
const QString S(const char* s) { return QString::fromLatin1(s); }

// Builds a two-column code list whose code is required and is the sole key column. The key's name
// is derived from the table's: "eState" gives "PK_eState". The marker is used for the business
// store alone, so a caller may pass the same one for either store.
void eCodeTable(Catalog& c, Store store, const char* table, const char* code, int codeSize, const char* name,
                int nameSize, const char* marker)
{
    c.add({S(table), store, {Col::text(S(code), codeSize, true), Col::text(S(name), nameSize)},
           {S(code)}, S("PK_") + S(table), {}, store == Store::Business ? S(marker) : QString()});
}

// A list added here appears in both stores. Adding one directly in DeclareEInvoiceTables instead
// would leave the two sets different.
void eCodeTables(Catalog& c, Store store)
{
    eCodeTable(c, store, "eState", "StateCode", 50, "StateName", 100, "EInv");
    eCodeTable(c, store, "eCountry", "CountryCode", 50, "CountryName", 100, "EInv");
    eCodeTable(c, store, "eMiscCode", "MiscCode", 50, "MiscName", 200, "EInv");
    eCodeTable(c, store, "eClass", "ClassCode", 50, "ClassName", 500, "EInv");
    // Belongs to the self-billing step, unlike the four lists above. Its code is 10 characters,
    // the width of SelfBillTaxCat in the self-bill tables.
    eCodeTable(c, store, "eTax", "TaxCode", 10, "TaxName", 200, "CreateSelfBillTable");
}
}

void DeclareEInvoiceTables(Catalog& c)
{
    eCodeTables(c, Store::Business);

    // Holds one row per customer, as CustID is the whole key. A suffix such as "@EInvCustName"
    // ties a single column to a different step from the table's own "EInv".
    c.add({S("ECustMast"), Store::Business, Cols({
        "CustID:t50!", "TIN:t100", "MISCCode:t50", "Address:t300", "Postcode:t10", "City:t100", "State:t100",
        "Country:t100", "Phone:t50", "Email:t100", "CustType:t50", "CustTypeID:t50",
        "CustName:t200@EInvCustName"}),
           {S("CustID")}, S("PK_ECustMast"), {}, S("EInv")});

    // SeqNo lets one eInvID have several lines. The lookup indexes end in eInvID and SeqNo, which
    // fixes the order of lines sharing a date; IX_EInvMast_TrxDate adds CompCode after them so
    // that the company can be read from the index.
    c.add({S("EInvMast"), Store::Business, Cols({
        "eInvID:t50!", "SeqNo:i!", "TrxDate:d", "CustID:t50", "CompCode:t50", "LoanID:t50", "SchID:t50",
        "InvType:t50", "InvTaxCode:t50", "InvDesc:t200", "InvAmt:n18.2", "InvQty:i",
        "InvStatus:t1@EInvCustName", "uuid:t100@EInvCustName", "tin:t50@EInvCustName",
        "LHDNStatus:t50@EInvCancel", "Canceluuid:t100@EInvCancel", "LHDNQR:t200@LHDNQR",
        // 'Unknown' from just before a submission is sent until its outcome is known; the
        // start-up's catalogue columns add it to older tables.
        "SendState:t10"}),
           {S("eInvID"), S("SeqNo")}, S("PK_EInvMast"),
           {Ix(S("CompCode"), S("CompCode")), Ix(S("CustID"), S("CustID")), Ix(S("LoanID"), S("LoanID")),
            // The e-invoice lookup's orders with the company and without.
            Ix(S("IX_EInvMast_CompInv"), S("CompCode, eInvID, SeqNo")), Ix(S("IX_EInvMast_TrxDate"), S("TrxDate, eInvID, SeqNo, CompCode")), Ix(S("IX_EInvMast_CompDate"), S("CompCode, TrxDate, eInvID, SeqNo"))},
           S("EInv")});

    // SID ends the sort part of the lookup indexes because dates and invoice numbers can repeat;
    // without it, equal values would have no settled order from one page to the next.
    c.add({S("SelfBillMast"), Store::Business, Cols({
        "SID:t50!", "TrxDate:d", "InvoiceNo:t100", "CompCode:t50", "SuppTin:t50", "SuppIDNo:t50",
        "SuppIDType:t10", "SuppMiscCode:t10", "SuppBankAcc:t50", "SuppSST:t50", "SuppName:t100",
        "SuppTel:t50", "SuppEmail:t100", "SuppAdd:t200", "SuppPostCode:t10", "SuppCity:t100",
        "SuppState:t10", "SuppCountry:t10", "SelfBillTaxAmt:n18.2", "SelfBillTaxCat:t10",
        "SelfBillAmt:n18.2", "SelfBillStatus:t50", "uuid:t100", "UserID:t50", "DateCreated:d",
        // 'Unknown' from just before a submission is sent until its outcome is known.
        "SendState:t10"}),
           {S("SID")}, S("PK_SelfBillMast"),
           // The self-billed invoice lookup's orders with the company and without.
           {Ix(S("IX_SelfBillMast_CompCode"), S("CompCode, TrxDate, SID")), Ix(S("IX_SelfBillMast_CompSID"), S("CompCode, SID")),
            Ix(S("IX_SelfBillMast_CompInv"), S("CompCode, InvoiceNo, SID")), Ix(S("IX_SelfBillMast_TrxDate"), S("TrxDate, SID, CompCode")),
            Ix(S("IX_SelfBillMast_InvoiceNo"), S("InvoiceNo, SID, CompCode"))},
           S("CreateSelfBillTable")});
    // SID comes first in the key, so one bill's lines lie together in SeqNo order.
    c.add({S("SelfBillTrans"), Store::Business, Cols({
        "SID:t50!", "SeqNo:i!", "SelfBillQty:i", "SelfBillAmt:n18.2", "SelfBillTaxAmt:n18.2",
        "SelfBillTaxPer:n18.2", "SelfBillTaxCat:t10", "SelfBillClassCode:t10", "SelfBillDesc:t200"}),
           {S("SID"), S("SeqNo")}, S("PK_SelfBillTrans"), {}, S("CreateSelfBillTable")});

    // The maker's central configuration server.
    c.add({S("Systemast"), Store::Central, {Col::text(S("Param"), 50, true), Col::text(S("Value"), 255)},
           {S("Param")}, {}, {}, {}});
    eCodeTables(c, Store::Central);
}
