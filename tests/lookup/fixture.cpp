/*
 * Builds the schema and the rows that the lookup and master-data tests run on. LookupDbTest::SetUp
 * calls EnsureLookupTables, which hands EnsureTable a short column list for each table, and
 * typeSql turns the letter after each colon into a column type for the database behind the
 * connection. The add... helpers fill in plausible values and go through InsertRow, so the tables
 * must be there before a row is added. No transaction is opened here: a test that wants several
 * rows committed together wraps the calls in its own Transaction.
 */
#include "fixture.h"

namespace {
// Only the date type depends on the database, since PostgreSQL has no DATETIME type.
QString typeSql(const QString& t, DbKind k)
{
    if (t == QLatin1String("M")) return QStringLiteral("DECIMAL(19,4)");
    if (t == QLatin1String("I")) return QStringLiteral("INTEGER");
    if (t == QLatin1String("D")) return k == DbKind::PostgreSQL ? QStringLiteral("TIMESTAMP") : QStringLiteral("DATETIME");
    // T lands here, and so does a missing or unknown letter: a mistyped suffix gives a text
    // column, not an error.
    return QStringLiteral("VARCHAR(255)");
}
}

// The column list must not be empty when the table has to be created, because the default key is
// taken from its first entry. Table and column names go into the SQL unquoted, as written.
void EnsureTable(const QString& table, const QStringList& columns, const QStringList& keys, const QString& conn)
{
    const DbKind k = Db::kind(conn);
    if (TableExists(table, conn)) {
        // Only the names are compared. A column already there keeps its type even if the list
        // gives another letter, and the table keeps its own primary key, so the keys argument has
        // no effect on this path.
        for (const QString& c : columns) {
            const QString name = c.section(QLatin1Char(':'), 0, 0);
            // Adding a column that exists would be an error, so each one is looked up first; this
            // also lets the function run again on the same table.
            if (!ColumnExists(table, name, conn))
                Exec(Dialect::addColumn(k, table, name + QLatin1Char(' ') + typeSql(c.section(QLatin1Char(':'), 1, 1), k)), {},
                     conn);
        }
        return;
    }
    QStringList defs;
    // Each entry is split at the colon: "LoanAmt:M" becomes "LoanAmt DECIMAL(19,4)".
    for (const QString& c : columns)
        defs << c.section(QLatin1Char(':'), 0, 0) + QLatin1Char(' ') + typeSql(c.section(QLatin1Char(':'), 1, 1), k);
    const QStringList pk = keys.isEmpty() ? QStringList{columns.first().section(QLatin1Char(':'), 0, 0)} : keys;
    // A key list holding just "-" asks for a table with no primary key, so that rows may repeat.
    // With no keys given, a list starting "CustID:T" ends in PRIMARY KEY (CustID).
    if (pk != QStringList{QStringLiteral("-")}) defs << QStringLiteral("PRIMARY KEY (") + pk.join(QLatin1Char(',')) + QLatin1Char(')');
    Exec(QStringLiteral("CREATE TABLE ") + table + QStringLiteral(" (") + defs.join(QStringLiteral(", ")) + QLatin1Char(')'), {},
         conn);
}

// The company, customer and loan tables are made on whichever connection is given, the remaining
// ones on Kestrel alone. Add a table above the early return if the linked database needs it too.
void EnsureLookupTables(const QString& conn)
{
    EnsureTable(QStringLiteral("CompMast"),
                {"CompCode:T", "CompDesc:T", "Address:T", "AreaCode:T", "PersonInCharge:T", "Tel1:T", "Tel2:T", "Fax:T",
                 "HP1:T", "HP2:T", "CompNo:T", "LicenseNo:T", "CashInHand:M", "CashInBank:M", "email:T", "CompanyType:T",
                 "ICNo:T", "YarelReceiptNo:T", "SQLPath:T", "AMLA:T", "AMLACheckIC:T", "AMLALoan:M", "AMLAPayment:M",
                 "AMLAWarning:T", "AMLAOfficer:T", "DisableSTR:T", "ClientID:T", "ClientSecret:T", "MyTaxClientID:T",
                 "MyTaxClientSecret:T"},
                {}, conn);
    EnsureTable(QStringLiteral("CustMast"),
                {"CustID:T", "CustName:T", "CustNIC:T", "CustOIC:T", "CustOthIC:T", "CustHP1:T", "CustHP2:T", "OldCode:T",
                 "CompCode:T", "TrxDate:D", "CustStatus:T", "TotLoan:M", "TotLoanBal:M", "Remark:T", "CustRace:T",
                 "AreaCode:T", "CompCatCode:T"},
                {}, conn);
    EnsureTable(QStringLiteral("LoanMast"),
                {"LoanID:T", "CustID:T", "CompCode:T", "OldLoanCode:T", "TrxDate:D", "LoanAmt:M", "InstallmentAmt:M",
                 "LoanTerm:I", "LoanBal:M", "DragLoan:I", "LoanType:T", "PayOutAmt:M", "LoanGroupID:T", "GuarantorRace:T",
                 "GuarantorRace2:T", "SalesmanID:T", "AdvertiseID:T", "LoanTypeID:T", "LoanPurpose:T", "CollateralID:T",
                 "Bank:T", "OwnerName:T"},
                {}, conn);
    // The linked customer lookup's test calls this for ConnName::Linked and fills only customers
    // and loans there. Past this line conn is Kestrel, which is why the calls below leave it to
    // the default.
    if (conn != ConnName::Kestrel) return;
    EnsureTable(QStringLiteral("AppMast"),
                {"AppID:T", "CustID:T", "LoanID:T", "AppStatus:T", "AppStatus2:T", "TrxDate:D", "NextDueDate:D",
                 "LoanAmt2:M", "TopUpAmt:M", "LoanAmt:M", "TermInt:M", "DragLoan:I", "InsRate:M", "LoanTerm:I",
                 "InstallmentAmt:M", "ApprovedUser:T", "ApprovedUser2:T"});
    // Keyed by loan and number together, so two loans can each have a row with SchID 1.
    EnsureTable(QStringLiteral("SchMast"),
                {"SchID:I", "LoanID:T", "DueDate:D", "CapitalAmt:M", "InterestAmt:M", "PayableAmt:M", "CapitalPayment:M",
                 "InterestPayment:M", "Payment:M", "LateInt:M"},
                {QStringLiteral("LoanID"), QStringLiteral("SchID")});
    EnsureTable(QStringLiteral("PaymentMast"),
                {"PayID:T", "CompCode:T", "CustID:T", "PayDate:D", "PayAmt:M", "IntAmt:M", "ChargeAmt:M", "CollectorAmt:M",
                 "NextDueDate:D", "PaymentStatus:T", "ReceiptNo:T", "SalesmanID:T", "CollectInfoID:T", "Bank:T"});
    EnsureTable(QStringLiteral("ChargeMast"),
                {"ChargeID:T", "TrxDate:D", "LoanID:T", "CompCode:T", "ChargeAmt:M", "ChargeDesc:T", "PType:T"});
    EnsureTable(QStringLiteral("UserMast"), {"UserID:T", "UserName:T", "CompCode:T", "UserLevel:T", "UserDept:T"});
    EnsureTable(QStringLiteral("PersonalExp"),
                {"TrxID:I", "TrxDate:D", "CompCode:T", "TrxDesc:T", "DebitAmt:M", "CreditAmt:M", "CBCat:T", "UserID:T"});
    EnsureTable(QStringLiteral("CashBook"),
                {"DocID:I", "CompCode:T", "TranDate:D", "TranAmt:M", "TranType:T", "TranDesc:T", "TranMemo:T", "CBType:T"});
    EnsureTable(QStringLiteral("SupplierMast"),
                {"SuppID:T", "TrxDate:D", "CompCode:T", "SuppName:T", "Add1:T", "Add2:T", "Add3:T", "Add4:T", "Tel1:T",
                 "Tel2:T"});
    EnsureTable(QStringLiteral("SupplierTrans"),
                {"TransID:T", "SuppID:T", "TrxDate:D", "CompCode:T", "TransType:T", "TransDesc:T", "TransAmt:M"});
    // When the table is made here LoanID is its primary key, which an upsert with ON CONFLICT
    // (LoanID) needs.
    EnsureTable(QStringLiteral("GoldTransMast"), {"LoanID:T", "CompCode:T", "CustID:T", "TrxDate:D", "PayAmt:M"});
    EnsureTable(QStringLiteral("AMLATrans"),
                {"TrxID:T", "TrxDate:D", "CompCode:T", "Name1:T", "Name2:T", "Name3:T", "Nationality:T", "NRIC:T",
                 "OldIC:T", "OthIC:T"});
    EnsureTable(QStringLiteral("eState"), {"StateCode:T", "StateName:T"});
    EnsureTable(QStringLiteral("eCountry"), {"CountryCode:T", "CountryName:T"});
    EnsureTable(QStringLiteral("eMiscCode"), {"MiscCode:T", "MiscName:T"});
    EnsureTable(QStringLiteral("eClass"), {"ClassCode:T", "ClassName:T"});
    EnsureTable(QStringLiteral("eTax"), {"TaxCode:T", "TaxName:T"});
    // The pair is the key, so one eInvID can have several rows that differ in SeqNo.
    EnsureTable(QStringLiteral("EInvMast"),
                {"eInvID:T", "SeqNo:I", "TrxDate:D", "CompCode:T", "CustID:T", "InvDesc:T", "InvAmt:M", "uuid:T",
                 "LHDNStatus:T"},
                {QStringLiteral("eInvID"), QStringLiteral("SeqNo")});
    EnsureTable(QStringLiteral("SelfBillMast"),
                {"SID:T", "InvoiceNo:T", "TrxDate:D", "CompCode:T", "SuppName:T", "SelfBillTaxAmt:M", "SelfBillAmt:M",
                 "SelfBillStatus:T", "SuppTin:T", "uuid:T"});
    // No key, so the same LoanID can be stored more than once.
    EnsureTable(QStringLiteral("FollowUpMast"), {"LoanID:T", "HisStatus:T"}, {QStringLiteral("-")});
    EnsureTable(QStringLiteral("DrawDownMast"), {"SID:T", "Bank:T"});
    EnsureTable(QStringLiteral("CompanyProfile"),
                {"Key:T", "CompanyName:T", "RegNo:T", "CompAdd1:T", "CompAdd2:T", "CompAdd3:T", "CompTel1:T", "CompTel2:T",
                 "CompFax1:T", "CompFax2:T", "ContactPerson:T", "CompHP1:T", "CompHP2:T", "CompWebsite:T", "Compemail:T"},
                {QStringLiteral("-")});
    EnsureTable(QStringLiteral("CustRaceMast"), {"CustRaceID:T", "CustRaceDesc:T"});
    EnsureTable(QStringLiteral("AreaMast"), {"AreaCode:T", "AreaDesc:T"});
    EnsureTable(QStringLiteral("SalesmanMast"), {"SalesmanID:T", "SalesmanName:T", "TotAccComm:M", "TotPayComm:M"});
    EnsureTable(QStringLiteral("AdvertiseMast"), {"AdvertiseID:T", "AdvertiseDesc:T"});
    EnsureTable(QStringLiteral("CollectInfoMast"), {"CollectInfoID:T", "CollectInfoDesc:T"});
    EnsureTable(QStringLiteral("LoanTypeMast"), {"LoanTypeID:T", "LoanTypeDesc:T"});
    EnsureTable(QStringLiteral("LoanGroupMast"), {"LoanGroupID:T", "LoanGroupDesc:T"});
    EnsureTable(QStringLiteral("HisStatusMast"), {"HisStatusID:T", "HisStatusDesc:T"});
    EnsureTable(QStringLiteral("CampanyCategory"), {"CompCatCode:T", "CompCatDesc:T"});
    EnsureTable(QStringLiteral("CashBookCat"), {"CatCode:T", "CatDesc:T"});
    EnsureTable(QStringLiteral("GoldTypeMast"), {"GoldID:T", "GoldDesc:T"});
    EnsureTable(QStringLiteral("CollateralMast"), {"CollateralID:T", "CollateralDesc:T"});
    EnsureTable(QStringLiteral("BankMast"), {"BankCode:T", "BankName:T"});
    EnsureTable(QStringLiteral("OwnerMast"), {"OwnerName:T", "OwnerIC:T", "PANo:T"});
}

// Values are bound by position, so they must be in the order of the columns and as many. A column
// left out of the list takes the table's default, or null if it has none.
void InsertRow(const QString& table, const QStringList& columns, const QVariantList& values, const QString& conn)
{
    QStringList marks;
    // One mark per column: three columns give VALUES (?,?,?).
    for (int i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
    Exec(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columns.join(QLatin1Char(',')) + QStringLiteral(") VALUES (")
             + marks.join(QLatin1Char(',')) + QLatin1Char(')'),
         values, conn);
}

void LookupDbTest::SetUp()
{
    DbTest::SetUp();
    // A skip or fatal failure in the base SetUp returns only from that function, so without this
    // check the tables would be made on a database that may not be ready. Fixtures derived from
    // this one repeat the check for the same reason.
    if (IsSkipped() || HasFatalFailure()) return;
    EnsureLookupTables();
}

// The description is built as signIn builds CurrentCompDesc, so "KL" is "KL Sdn" in both.
void LookupDbTest::addCompany(const QString& code)
{
    InsertRow(QStringLiteral("CompMast"), {"CompCode", "CompDesc", "AreaCode", "CashInHand", "CashInBank"},
              {code, code + QStringLiteral(" Sdn"), code, 0, 0});
}

// The NIC and phone are derived from the code, so they differ between customers: C1 gets "NICC1"
// and "012C1". An empty name becomes "Name C1", so a test that needs a null name has to update the
// row afterwards.
void LookupDbTest::addCustomer(const QString& id, const QString& comp, const QString& name, double totLoan,
                               double totLoanBal, const QString& oldCode)
{
    InsertRow(QStringLiteral("CustMast"),
              {"CustID", "CustName", "CustNIC", "CompCode", "TotLoan", "TotLoanBal", "OldCode", "CustHP1"},
              {id, name.isEmpty() ? QStringLiteral("Name ") + id : name, QStringLiteral("NIC") + id, comp, totLoan,
               totLoanBal, oldCode, QStringLiteral("012") + id});
}

// Only the balance varies; the amount, instalment and term are fixed and do not follow it. A
// balance of 0 makes a settled loan. The customer is not looked up, so a loan may name one not on
// file, and the totals given to addCustomer are not adjusted.
void LookupDbTest::addLoan(const QString& id, const QString& cust, const QString& comp, double bal,
                           const QString& oldLoanCode)
{
    InsertRow(QStringLiteral("LoanMast"),
              {"LoanID", "CustID", "CompCode", "LoanBal", "OldLoanCode", "InstallmentAmt", "LoanTerm", "DragLoan",
               "LoanType", "LoanAmt", "PayOutAmt"},
              {id, cust, comp, bal, oldLoanCode, 500, 12, 0, QStringLiteral("Unsecured"), 1000, 1000});
}
