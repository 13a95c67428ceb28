/*
 * Declares the business store's lookup lists and its company and user tables. The simple lists go
 * through one helper, which gives them a common shape of a required code as the key and a
 * description; wider tables are spelled out. Other tables hold these codes as plain text, so a
 * code's width here has to match the columns that store it. The two user tables are joined by
 * UserID.
 */
#include "core/schema.h"

namespace {
const QString S(const char* s) { return QString::fromLatin1(s); }

// Code columns are 50 characters and descriptions 100, whatever the list. Columns in more come
// after those two, so they cannot change the key. Names go to S unchecked, so they must not be
// null.
void codeTable(Catalog& c, const char* table, const char* code, const char* desc, QList<ColumnDef> more = {})
{
    QList<ColumnDef> cols{Col::text(S(code), 50, true), Col::text(S(desc), 100)};
    cols += more;
    c.add({S(table), Store::Business, cols, {S(code)}, {}, {}, {}});
}
}

void DeclareMasterTables(Catalog& c)
{
    codeTable(c, "CustRaceMast", "CustRaceID", "CustRaceDesc");
    codeTable(c, "AreaMast", "AreaCode", "AreaDesc");
    // The two money totals are not required, so a salesman may have none recorded; code that adds
    // to them must allow for null.
    codeTable(c, "SalesmanMast", "SalesmanID", "SalesmanName", Cols({"TotAccComm:m", "TotPayComm:m"}));
    codeTable(c, "AdvertiseMast", "AdvertiseID", "AdvertiseDesc");
    codeTable(c, "CollectInfoMast", "CollectInfoID", "CollectInfoDesc");
    codeTable(c, "LoanTypeMast", "LoanTypeID", "LoanTypeDesc");
    codeTable(c, "LoanGroupMast", "LoanGroupID", "LoanGroupDesc");
    codeTable(c, "HisStatusMast", "HisStatusID", "HisStatusDesc");
    // The table name must stay spelled as it is, since it is the name in the database. CompCatCode
    // in CustMast has the same 50 characters.
    codeTable(c, "CampanyCategory", "CompCatCode", "CompCatDesc");
    codeTable(c, "CashBookCat", "CatCode", "CatDesc");
    codeTable(c, "GoldTypeMast", "GoldID", "GoldDesc");
    codeTable(c, "CollateralMast", "CollateralID", "CollateralDesc");
    codeTable(c, "BankMast", "BankCode", "BankName");
    // The owner's name is itself the key here, and OwnerIC fills the description's place. Two
    // owners with the same name cannot both be stored, and a renamed owner no longer matches the
    // OwnerName kept on loans.
    codeTable(c, "OwnerMast", "OwnerName", "OwnerIC", Cols({"PANo:t50"}));

    // Columns with an "@" suffix belong to several steps, so one row mixes original fields with
    // those tied to AMLA, DisableSTR, EInvCustName and LocalClientSecret. CompCode is the key, and
    // the lookup indexes of other tables begin with the same code.
    c.add({S("CompMast"), Store::Business, Cols({
        "CompCode:t50!", "CompDesc:t100", "Address:t255", "AreaCode:t50", "PersonInCharge:t100", "Tel1:t50",
        "Tel2:t50", "Fax:t50", "HP1:t50", "HP2:t50", "CompNo:t20", "LicenseNo:t100", "CashInHand:m",
        "CashInBank:m", "email:t50", "CompanyType:t50", "ICNo:t100", "YarelReceiptNo:t1",
        "SQLPath:t100@EInvCustName", "AMLA:t1@AMLA", "AMLACheckIC:t1@AMLA", "AMLALoan:n18.2@AMLA",
        "AMLAPayment:n18.2@AMLA", "AMLAWarning:t1@AMLA", "AMLAOfficer:t100@AMLA", "DisableSTR:t1@DisableSTR",
        "ClientID:t100@EInvCustName", "ClientSecret:t255@EInvCustName", "MyTaxClientID:t100@LocalClientSecret",
        "MyTaxClientSecret:t255@LocalClientSecret"}),
           {S("CompCode")}, {}, {}, {}});

    // Key is the name of a column, not a declared primary key; it is required and indexed for the
    // search.
    c.add({S("CompanyProfile"), Store::Business, Cols({
        "Key:t50!", "CompanyName:t100", "RegNo:t50", "CompAdd1:t255", "CompAdd2:t255", "CompAdd3:t255",
        "CompTel1:t50", "CompTel2:t50", "CompFax1:t50", "CompFax2:t50", "ContactPerson:t100", "CompHP1:t50",
        "CompHP2:t50", "CompWebsite:t100", "Compemail:t100"}),
           {}, {}, {Ix(S("IX_CompanyProfile_Key"), S("Key"))}, {}});

    // Rights are 1 when granted; gcc2 lists the allowed companies, one code per line.
    c.add({S("UserMast"), Store::Business, Cols({
        "UserID:t50!", "UserName:t100", "UserDept:t50", "CompCode:t50", "UserLevel:t20", "UserHP1:t50",
        "gcc2:x", "AllowEdit:i", "AllowDelete:i", "AllowDisc:i", "AllowCreditLimit:i", "Special:i",
        "FollowUpFlag:i", "AccessLoan:i", "AccessPayment:i", "TimeFrom:t5", "TimeTo:t5"}),
           {S("UserID")}, {}, {}, {}});
    // One row stands for one user and one menu entry, so a user with three entries has three rows.
    // The key refuses a repeated pair and finds a user's entries by UserID.
    c.add({S("UserAccess"), Store::Business, Cols({"UserID:t50!", "MenuList:t100!"}),
           {S("UserID"), S("MenuList")}, {}, {}, {}});
    // Failed sign-ins and co-signatures per user ID (upper case): the next try of that ID is
    // refused until BlockedUntil (milliseconds since 1970 by the server's clock).
    c.add({S("UserSignInFailures"), Store::Business, Cols({"Purpose:t10!", "UserID:t50!", "Failures:i", "BlockedUntil:l"}),
           {S("Purpose"), S("UserID")}, {}, {}, {}});
}
