#include "core/catalog.h"
#include "core/db.h"
#include "core/schema.h"
#include "core/dialect.h"
#include "core/loannameorder.h"
#include "core/settings.h"
#include "core/upgrade.h"
#include "support/testdb.h"
#include <QMap>
#include <QStringList>

namespace {

// Every column of a table as the database reports it: lower-case name -> type text.
QMap<QString, QString> DbColumns(const QString& table, const QString& conn)
{
    QMap<QString, QString> out;
    Recordset rs;
    if (Db::kind(conn) == DbKind::SQLite) {
        rs = OpenQuery(QStringLiteral("SELECT name, type FROM pragma_table_info('%1')").arg(table), {}, conn);
    } else {
        rs = OpenQuery(QStringLiteral("SELECT column_name, data_type || '(' || COALESCE(character_maximum_length, numeric_precision, 0) "
                                      "|| ',' || COALESCE(numeric_scale, 0) || ')' FROM information_schema.columns "
                                      "WHERE table_schema = current_schema() AND table_name = '%1'").arg(table.toLower()),
                       {}, conn);
    }
    for (int r = 0; r < rs.rowCount(); ++r) out.insert(rs.text(r, 0).toLower(), rs.text(r, 1).toLower());
    return out;
}

// The whole shape of a store: table -> its columns with their types.
QMap<QString, QMap<QString, QString>> Shape(Store store, const QString& conn)
{
    QMap<QString, QMap<QString, QString>> out;
    for (const TableDef* t : Catalog::instance().tables(store))
        if (TableExists(t->name, conn)) out.insert(t->name.toLower(), DbColumns(t->name, conn));
    return out;
}

QStringList Missing(Store store, const QString& conn)
{
    QStringList out;
    for (const TableDef* t : Catalog::instance().tables(store)) {
        if (!TableExists(t->name, conn)) {
            out << t->name;
            continue;
        }
        const auto cols = DbColumns(t->name, conn);
        for (const ColumnDef& c : t->columns)
            if (!cols.contains(c.name.toLower())) out << t->name + QLatin1Char('.') + c.name;
    }
    return out;
}

QStringList CatalogueNames(const QString& table)
{
    QStringList out;
    const TableDef* t = Catalog::instance().table(table);
    if (t)
        for (const auto& c : t->columns) out << c.name;
    return out;
}

QMap<QString, QString> Settings()
{
    QMap<QString, QString> out;
    const Recordset rs = OpenQuery(QStringLiteral("SELECT Param, Value FROM Systemast"));
    for (int r = 0; r < rs.rowCount(); ++r) out.insert(rs.text(r, 0), rs.text(r, 1));
    return out;
}

struct HookCalls {
    static inline QList<int> parts;
    static inline QList<bool> taxTableThere;
    static void record(int p)
    {
        parts << p;
        taxTableThere << TableExists(QStringLiteral("eTax"));
    }
};

const QStringList kCustMast = {
    "CustID", "TrxDate", "CompCode", "CustName", "CustNickName", "CustNIC", "CustOIC", "CustOthIC",
    "CustGender", "CustRace", "AreaCode", "Employer", "TotLoan", "TotLoanAmt2", "TotLoanBal", "TotTopUpAmt",
    "CustAdd1", "CustAdd2", "CustAdd3", "CustPostCode", "CustState", "CustCity", "CustTel1", "CustTel2",
    "CustFax", "CustHP1", "CustHP2", "CustStatus", "CustComp", "CustCompBiz", "CustCompPos", "CustCompIncome",
    "CustCompAdd1", "CustCompAdd2", "CustCompAdd3", "CustCompPostCode", "CustCompTel1", "CustCompTel2",
    "CustCompFax", "CustCompName2", "CustCompPos2", "CustCompWork2", "CustSpouseName", "CustSpouseNIC",
    "CustSpouseOIC", "CustSpouseComp", "CustSpouseCompBiz", "CustSpouseCompPos", "CustSpouseCompIncome",
    "CustSpouseCompAdd1", "CustSpouseCompAdd2", "CustSpouseCompAdd3", "CustSpouseCompCity",
    "CustSpouseCompState", "CustSpouseCompPostCode", "CustSpouseCompTel1", "CustSpouseCompFax1",
    "CustSpouseHP1", "CustSpouseRace", "CustSpouseGender", "CustSpouseDOB", "Pic1", "Pic2", "Pic3", "Pic4",
    "Pic5", "Pic6", "CustVehicleNo", "CustVehicleModel", "CustChild", "CompCatCode", "UserID", "DOB",
    "HouseStatus", "JobType", "StartWorkDate", "EndWorkDate", "SalaryDate", "ATMCardNo", "ATMPinNo",
    "BankAccNo", "BankTransferName", "BankCagaran", "Remark", "DateCreated", "MaritalStatus", "WargaNegara",
    "MotherName", "OldCode", "CompNo", "email", "CustSpouseemail", "PreLanguage", "Academic", "HouseLiving",
    "CreditLimit", "CreditLimitType"};

const QStringList kAppMast = {
    "AppID", "LoanID", "CustID", "TrxDate", "NextDueDate", "LoanAmt2", "TopUpAmt", "LoanAmt", "LoanTypeID",
    "LoanType", "DragLoan", "LoanPurpose", "InsRate", "LoanTerm", "InstallmentAmt", "LastPayment", "TermInt",
    "LoanBal", "CollateralID", "Memo2", "Memo4", "ValuerFrom", "PropertyType", "PropertyStatus", "BuiltUpArea",
    "LandArea", "LandStatus", "LeaseHoldExpDate", "PropertyAdd1", "ValuerName", "ValuationDate",
    "ForceSalesAmt", "ExpectRental", "AppStatus", "AppStatus2", "ApprovedUser", "ApprovedUser2",
    "ApprovalDate", "ApprovalDate2", "Remarks", "UserID", "DateCreated", "TitleType", "TitleNo", "Mukim",
    "LotNoPTNo", "District", "SectionNo", "State", "PurchasePrice", "PropertyLand", "BumiPrice",
    "Construction", "InsuranceComp", "SumInsured", "MRTA", "Opt1", "Opt2", "Opt3", "Opt4", "Opt5", "OtherCond",
    "LoanTerm3", "MS"};

// The columns the loan save inserts, in its order.
const QStringList kLoanMastInsert = {
    "LoanID", "CompCode", "CustID", "TrxDate", "LoanAmt", "LoanAmt2", "TopUpAmt", "InsRate", "PayOutAmt",
    "DepositAmt", "LoanTerm", "ProcessFee", "LoanTypeID", "OfferDays", "FirstPayment", "InstallmentAmt",
    "LastPayment", "NextDueDate", "IntType", "LateChargePerDay", "DragLoan", "GuarantorName", "GuarantorNIC",
    "GuarantorOIC", "GuarantorOthIC", "GuarantorRelationship", "GuarantorComp", "GuarantorCompBiz",
    "GuarantorCompPos", "GuarantorCompIncome", "GuarantorCompAdd1", "GuarantorCompAdd2", "GuarantorCompAdd3",
    "GuarantorCompPostCode", "GuarantorCompCity", "GuarantorCompState", "GuarantorRace", "GuarantorGender",
    "GuarantorCompTel1", "GuarantorCompFax1", "GuarantorHP1", "GuarantorMN", "GuarantorName2", "GuarantorNIC2",
    "GuarantorOIC2", "GuarantorOthIC2", "GuarantorRelationship2", "GuarantorComp2", "GuarantorCompBiz2",
    "GuarantorCompPos2", "GuarantorCompIncome2", "GuarantorCompAdd12", "GuarantorCompAdd22",
    "GuarantorCompAdd32", "GuarantorCompPostCode2", "GuarantorCompCity2", "GuarantorCompState2",
    "GuarantorRace2", "GuarantorGender2", "GuarantorCompTel12", "GuarantorCompFax12", "GuarantorHP12",
    "GuarantorMN2", "SalesmanID", "SalesmanComm", "AdvertiseID", "LoanStatus", "LoanGroupID", "TotPay",
    "TotInt", "TotCharge", "LoanBal", "TotDiscAmt", "LastPaymentDate", "TotCollectorAmt", "Bank", "BankBranch",
    "Memo1", "Memo2", "Memo3", "Memo4", "Memo5", "LoanPurpose", "Introducer", "IntroducerAmt", "LoanDuration",
    "OldLoanCode", "AgreementNo", "AgreementPrint", "NumberToText", "BankBook", "ATMCardNo", "ATMPinNo",
    "NextCall", "LastPaymentNo", "UserID", "CloseBal", "SchChanged", "LoanType", "DragIntType", "StampingDate",
    "Pic1", "Pic2", "DateCreated", "CollateralID", "LoanTerm2", "InstallmentAmt2", "LastPayment2",
    "PayOutAmt2", "InsRate2", "TermInt", "OathsAmt", "LegalFee", "MiscAmt", "DepositAmt2", "PayExtra",
    "SIBank", "SIBankBranch", "SIBankContactPerson", "SIBankContactNo", "SIBankNo", "SIBankAmt", "SIBankDate",
    "ForceSalesAmt", "ValuerName", "IntDate", "ValuerFrom", "ValuationDate", "PropertyStatus", "PropertyAdd1",
    "PropertyType", "BuiltUpArea", "LandArea", "LandStatus", "LeaseHoldExpDate", "ExpectRental", "TitleType",
    "TitleNo", "Mukim", "LotNoPTNo", "District", "SectionNo", "State", "PurchasePrice", "PropertyLand",
    "BumiPrice", "Construction", "InsuranceComp", "SumInsured", "CustID2", "CustName2", "CustNIC2",
    "CustAdd12", "MRTA", "LoanTerm3", "SpecialSch", "StopInt", "OwnerName", "EndTermIntDate"};

const QStringList kSchMast = {
    "SchID", "LoanID", "CustID", "DueDate", "PayableAmt", "CapitalAmt", "InterestAmt", "IntChargeAmt", "IntAmt",
    "Payment", "CapitalPayment", "InterestPayment", "DragInt", "DragIntPaid", "LateInt", "LoanBal", "PayExtra",
    "IntDate", "FIntAmt"};

const QStringList kPaymentMast = {
    "PayID", "LoanID", "CustID", "SchID", "PayDate", "CollectInfoID", "TopUpAmt", "PayAmt", "IntAmt", "ChargeAmt",
    "DiscAmt", "Bank", "ChqNo", "SalesmanID", "SalesmanComm", "LastDueDate", "NextDueDate", "PaymentStatus",
    "PayableAmt", "IntChargeAmt", "DragInt", "Memo1", "Memo2", "Memo3", "Memo5", "OldLoanBal", "NewLoanBal",
    "CollectorAmt", "DeletePayID", "UserID", "settlement", "CompCode", "WithdrawDate", "BankOpenBal", "WithdrawAmt",
    "RepaymentAmt", "BankinReturn", "BankCloseBal", "TopTerm", "TopAmt", "DateCreated", "InstalAmt", "PayExtra",
    "ReceiptNo", "LampiranStatus", "AMLACode", "AMLADesc", "AMLAID", "IntPay", "CapPay", "DragLoan", "OldPayID"};

class SchemaTest : public DbTest {};

class OldSchemaTest : public DbTest {
protected:
    OldSchemaTest() { runUpgrades_ = false; }
};

} // namespace

TEST(SchemaCatalogue, MainTablesHoldTheColumnsInOrder)
{
    EXPECT_EQ(CatalogueNames("CustMast").mid(0, 97), kCustMast);
    EXPECT_EQ(kCustMast.size(), 97);
    // The data import also writes the application code of a customer.
    EXPECT_EQ(CatalogueNames("CustMast").mid(97), QStringList{"AppID"});
    EXPECT_EQ(CatalogueNames("SchMast"), kSchMast);
    EXPECT_EQ(CatalogueNames("AppMast"), kAppMast);
    EXPECT_EQ(kAppMast.size(), 64);
    EXPECT_EQ(CatalogueNames("PaymentMast"), kPaymentMast);
    ASSERT_EQ(kLoanMastInsert.size(), 159);
    EXPECT_EQ(CatalogueNames("LoanMast").mid(0, 159), kLoanMastInsert);
    for (const char* added : {"OrgDueDate", "LastDownDate", "AMLACode", "AMLADesc", "AMLAID"})
        EXPECT_TRUE(CatalogueNames("LoanMast").contains(added)) << added;
}

TEST(SchemaCatalogue, SelfBillAndCentralExportTablesHoldTheirColumns)
{
    EXPECT_EQ(CatalogueNames("SelfBillMast"),
              (QStringList{"SID", "TrxDate", "InvoiceNo", "CompCode", "SuppTin", "SuppIDNo", "SuppIDType", "SuppMiscCode",
                           "SuppBankAcc", "SuppSST", "SuppName", "SuppTel", "SuppEmail", "SuppAdd", "SuppPostCode", "SuppCity",
                           "SuppState", "SuppCountry", "SelfBillTaxAmt", "SelfBillTaxCat", "SelfBillAmt", "SelfBillStatus",
                           "uuid", "UserID", "DateCreated", "SendState"}));
    const QStringList local{"SID", "FromDate", "ToDate", "SQLStatement", "ExportHeader"};
    const TableDef* central = nullptr;
    for (const TableDef* t : Catalog::instance().tables(Store::Central))
        if (t->name == QLatin1String("DataExport")) central = t;
    ASSERT_NE(central, nullptr);
    QStringList centralNames;
    for (const auto& c : central->columns) centralNames << c.name;
    EXPECT_EQ(centralNames, local + QStringList{"Quote"});
    EXPECT_EQ(CatalogueNames("DataExport"), local);
}

TEST(SchemaCatalogue, NamesAreUniqueAndAddedColumnsHaveTheirSteps)
{
    QStringList markers;
    for (const auto& s : UpgradeSteps()) markers << s.marker;
    QStringList indexNames;
    for (const TableDef* t : Catalog::instance().all()) {
        QStringList cols;
        for (const auto& c : t->columns) {
            EXPECT_FALSE(cols.contains(c.name, Qt::CaseInsensitive)) << t->name.toStdString() << "." << c.name.toStdString();
            cols << c.name;
            if (!c.addedBy.isEmpty() && t->store == Store::Business)
                EXPECT_TRUE(markers.contains(c.addedBy)) << c.addedBy.toStdString();
        }
        if (!t->createdBy.isEmpty()) EXPECT_TRUE(markers.contains(t->createdBy)) << t->createdBy.toStdString();
        for (const auto& ix : t->indexes) {
            if (t->store != Store::Business) continue;
            EXPECT_FALSE(indexNames.contains(ix.name, Qt::CaseInsensitive)) << ix.name.toStdString();
            indexNames << ix.name;
            for (const auto& col : ix.columns) EXPECT_NE(t->column(col), nullptr) << ix.name.toStdString();
        }
        for (const auto& k : t->primaryKey) EXPECT_NE(t->column(k), nullptr) << t->name.toStdString();
    }
}

TEST_F(SchemaTest, NewDatabaseHasEveryTableAndColumn)
{
    EXPECT_EQ(Missing(Store::Business, ConnName::Kestrel), QStringList());
    EXPECT_EQ(Missing(Store::Audit, ConnName::Audit), QStringList());
    const auto s = Settings();
    for (const char* m : {"AMLA", "DisableSTR", "OrgDueDate", "OrgDueDate2", "LastDownDate", "CreateSelfBillTable", "SuppCity",
                          "EInv", "EInvCustName", "EInvCancel", "LocalClientSecret", "WideSecrets", "LHDNQR", "DataExportFlag"})
        EXPECT_EQ(s.value(m), "1") << m;
    // An encrypted secret is longer than its clear form.
    const QString secret(200, QLatin1Char('s'));
    EXPECT_NO_THROW(Exec(QStringLiteral("INSERT INTO CompMast (CompCode, ClientSecret, MyTaxClientSecret) VALUES ('SX', ?, ?)"), {secret, secret}));
    EXPECT_EQ(s.value("IDEAL"), "IDEAL UPLOAD");
    EXPECT_TRUE(Sys.AMLA);
    EXPECT_TRUE(Sys.EInvoicingOn);
}

TEST_F(SchemaTest, SideStoresGetTheirTables)
{
    const struct { QString conn; Store store; } stores[] = {
        {ConnName::Sms, Store::Sms}, {ConnName::Photo, Store::Photo}, {ConnName::Accounting, Store::Accounting},
        {ConnName::CardReader, Store::CardReader}, {ConnName::Central, Store::Central}};
    for (const auto& st : stores) {
        QString err;
        ASSERT_TRUE(db_->open(st.conn, st.store, true, &err)) << err.toStdString();
        EXPECT_FALSE(Catalog::instance().tables(st.store).isEmpty());
        EXPECT_EQ(Missing(st.store, st.conn), QStringList()) << st.conn.toStdString();
    }
}

TEST_F(SchemaTest, SecondStartChangesNothing)
{
    const auto shape = Shape(Store::Business, ConnName::Kestrel);
    const auto settings = Settings();
    for (const auto& s : UpgradeSteps()) {
        const QString value = ReadSetting(s.marker);
        const bool needed = s.neededWith ? s.neededWith(value, ReadAllSettings())
                            : s.needed   ? s.needed(value)
                                         : value != "1";
        EXPECT_FALSE(needed) << s.marker.toStdString();
    }
    QString err;
    ASSERT_TRUE(RunUpgradeSteps({}, &err)) << err.toStdString();
    EXPECT_EQ(Shape(Store::Business, ConnName::Kestrel), shape);
    EXPECT_EQ(Settings(), settings);
}

// The start-up checks for missing tables by their names alone: the same tables as the column read.
TEST_F(SchemaTest, ExistingTablesAreTheTablesOfExistingColumns)
{
    for (const QString& conn : {ConnName::Kestrel, ConnName::Audit}) {
        const auto columns = ExistingColumns(conn);
        const QSet<QString> names(columns.keyBegin(), columns.keyEnd());
        EXPECT_FALSE(names.isEmpty()) << conn.toStdString();
        EXPECT_EQ(ExistingTables(conn), names) << conn.toStdString();
    }
    EXPECT_TRUE(ExistingTables(ConnName::Kestrel).contains(QStringLiteral("loanmast")));
}

TEST_F(SchemaTest, StepsCanRunAgainWithoutTheirMarkers)
{
    // A marker lost after its step ran: the step finds its tables and columns and does not fail.
    const auto shape = Shape(Store::Business, ConnName::Kestrel);
    Exec("DELETE FROM Systemast");
    QString err;
    ASSERT_TRUE(RunUpgradeSteps({}, &err)) << err.toStdString();
    EXPECT_EQ(Shape(Store::Business, ConnName::Kestrel), shape);
}

TEST_F(OldSchemaTest, OldDatabaseUpgradesToTheNewShape)
{
    // Only the base tables: no table an upgrade step creates, no column one adds.
    EXPECT_FALSE(TableExists("AMLATrans"));
    EXPECT_FALSE(TableExists("EInvMast"));
    EXPECT_FALSE(ColumnExists("CompMast", "AMLA"));
    EXPECT_FALSE(ColumnExists("LoanMast", "OrgDueDate"));
    EXPECT_TRUE(TableExists("MasterReport"));

    QString err;
    ASSERT_TRUE(RunUpgradeSteps({}, &err)) << err.toStdString();
    EXPECT_EQ(Missing(Store::Business, ConnName::Kestrel), QStringList());

    TestDatabase fresh;
    ASSERT_TRUE(fresh.open("fresh_schema", Store::Business, true, &err)) << err.toStdString();
    for (const TableDef* t : Catalog::instance().tables(Store::Business))
        if (!t->createdBy.isEmpty()) CreateTableIfMissing(t->name, "fresh_schema");
    for (const TableDef* t : Catalog::instance().tables(Store::Business))
        for (const auto& c : t->columns) AddColumnIfMissing(t->name, c.name, "fresh_schema");
    EXPECT_EQ(Shape(Store::Business, ConnName::Kestrel), Shape(Store::Business, "fresh_schema"));
}

TEST_F(OldSchemaTest, UpgradeGivesExistingRowsTheirDefaults)
{
    Exec("INSERT INTO CompMast (CompCode, CompDesc, CashInHand, CashInBank) VALUES ('HQ', 'Head Office', 0, 0)");
    Exec("INSERT INTO LoanMast (LoanID, CompCode, CustID) VALUES ('C0001-001', 'HQ', 'C0001')");
    Exec("INSERT INTO LoanMast (LoanID, CompCode, CustID) VALUES ('C0001-002', 'HQ', 'C0001')");
    Exec("INSERT INTO SchMast (SchID, LoanID, DueDate) VALUES (2, 'C0001-001', ?)", {QDateTime(QDate(2024, 3, 5), QTime())});
    Exec("INSERT INTO SchMast (SchID, LoanID, DueDate) VALUES (1, 'C0001-001', ?)", {QDateTime(QDate(2024, 2, 5), QTime())});
    Exec("INSERT INTO DrawDownMast (SID, LoanID, TrxDate) VALUES ('HQ#DL0001', 'C0001-001', ?)", {QDateTime(QDate(2024, 1, 2), QTime())});
    Exec("INSERT INTO DrawDownMast (SID, LoanID, TrxDate) VALUES ('HQ#DL0002', 'C0001-001', ?)", {QDateTime(QDate(2024, 1, 9), QTime())});
    Exec("INSERT INTO PaymentMast (PayID, LoanID) VALUES ('C0001-001-001', 'C0001-001')");

    QString err;
    ASSERT_TRUE(RunUpgradeSteps({}, &err)) << err.toStdString();

    Recordset c = OpenQuery("SELECT * FROM CompMast WHERE CompCode='HQ'");
    ASSERT_EQ(c.rowCount(), 1);
    for (const char* col : {"AMLA", "AMLACheckIC", "AMLAWarning", "DisableSTR"}) EXPECT_EQ(c.text(0, col), "0") << col;
    EXPECT_EQ(c.money(0, "AMLALoan"), Money());
    EXPECT_FALSE(c.isNull(0, "AMLALoan"));
    EXPECT_EQ(c.money(0, "AMLAPayment"), Money());
    EXPECT_FALSE(c.isNull(0, "AMLAOfficer"));
    EXPECT_EQ(c.text(0, "AMLAOfficer"), "");
    EXPECT_FALSE(c.isNull(0, "MyTaxClientID"));
    EXPECT_FALSE(c.isNull(0, "MyTaxClientSecret"));
    EXPECT_TRUE(c.isNull(0, "SQLPath"));
    EXPECT_TRUE(c.isNull(0, "ClientID"));
    EXPECT_TRUE(c.isNull(0, "ClientSecret"));

    Recordset l = OpenQuery("SELECT * FROM LoanMast ORDER BY LoanID");
    ASSERT_EQ(l.rowCount(), 2);
    EXPECT_EQ(l.date(0, "OrgDueDate"), QDate(2024, 2, 5));
    EXPECT_EQ(l.date(0, "LastDownDate"), QDate(2024, 1, 9));
    EXPECT_TRUE(l.isNull(1, "OrgDueDate"));
    EXPECT_TRUE(l.isNull(1, "LastDownDate"));
    for (int r = 0; r < 2; ++r)
        for (const char* col : {"AMLACode", "AMLADesc", "AMLAID"}) {
            EXPECT_FALSE(l.isNull(r, col)) << col;
            EXPECT_EQ(l.text(r, col), "") << col;
        }
    Recordset p = OpenQuery("SELECT AMLACode, AMLADesc, AMLAID FROM PaymentMast");
    ASSERT_EQ(p.rowCount(), 1);
    for (const char* col : {"AMLACode", "AMLADesc", "AMLAID"}) EXPECT_FALSE(p.isNull(0, col)) << col;
    EXPECT_EQ(ReadSetting("AMLA"), "1");
}

TEST_F(OldSchemaTest, AmlaOffLeavesTheSwitchAndColumnsAlone)
{
    WriteSetting("AMLA", "0");
    QString err;
    ASSERT_TRUE(RunUpgradeSteps({}, &err)) << err.toStdString();
    EXPECT_EQ(ReadSetting("AMLA"), "0");
    EXPECT_FALSE(TableExists("AMLATrans"));
    EXPECT_FALSE(ColumnExists("CompMast", "AMLALoan"));
    EXPECT_FALSE(ColumnExists("PaymentMast", "AMLAID"));
    // The other steps still ran.
    EXPECT_TRUE(TableExists("EInvMast"));
    EXPECT_TRUE(ColumnExists("CompMast", "DisableSTR"));
}

TEST_F(OldSchemaTest, SettingsTransferFindsEveryTableOnANewDatabase)
{
    HookCalls::parts.clear();
    HookCalls::taxTableThere.clear();
    TransferEInvSettingCodesHook = &HookCalls::record;
    QString err;
    const bool ok = RunUpgradeSteps({}, &err);
    TransferEInvSettingCodesHook = nullptr;
    ASSERT_TRUE(ok) << err.toStdString();
    EXPECT_EQ(HookCalls::parts, (QList<int>{EInvPartAll, EInvPartSettings}));
    EXPECT_EQ(HookCalls::taxTableThere, (QList<bool>{true, true}));
}

TEST_F(SchemaTest, ColumnsHoldTheLongestValuesWritten)
{
    // A loan imported from an application takes its texts whole; guarantors and their photos
    // come from the customer's row.
    const struct { const char* table; const char* key; const char* column; int length; } cases[] = {
        {"LoanMast", "LoanID", "Memo1", 300},          {"LoanMast", "LoanID", "Memo2", 1000},
        {"LoanMast", "LoanID", "PropertyAdd1", 300},   {"LoanMast", "LoanID", "MRTA", 300},
        {"LoanMast", "LoanID", "CustAdd12", 300},      {"LoanMast", "LoanID", "TitleType", 100},
        {"LoanMast", "LoanID", "TitleNo", 100},        {"LoanMast", "LoanID", "LotNoPTNo", 100},
        {"LoanMast", "LoanID", "SectionNo", 100},      {"LoanMast", "LoanID", "GuarantorMN", 255},
        {"LoanMast", "LoanID", "GuarantorMN2", 255},   {"LoanMast", "LoanID", "Pic1", 255},
        {"LoanMast", "LoanID", "Pic2", 255},           {"LoanMast", "LoanID", "AMLADesc", 1000},
        {"AppMast", "AppID", "Memo2", 300},            {"AppMast", "AppID", "MRTA", 300},
        {"CustMast", "CustID", "MotherName", 255},     {"CustMast", "CustID", "AppID", 50},
        {"CompMast", "CompCode", "AreaCode", 50},      {"CompMast", "CompCode", "CompanyType", 50},
        {"FollowUpMast", "LoanID", "HisRemarks", 1000}, {"AMLATrans", "TrxID", "CrimeDesc", 1000},
        {"SelfBillMast", "SID", "SuppCity", 100},      {"PaymentMast", "PayID", "AMLADesc", 1000},
    };
    int n = 0;
    for (const auto& c : cases) {
        const QString key = QStringLiteral("K%1").arg(++n);
        const QString value(c.length, QLatin1Char('x'));
        EXPECT_NO_THROW(Exec(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)").arg(c.table, c.key, c.column), {key, value}))
            << c.table << "." << c.column;
        EXPECT_EQ(QueryValue(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(c.column, c.table, c.key), {key}), value)
            << c.table << "." << c.column;
    }
    Exec("INSERT INTO SelfBillMast (SID, DateCreated) VALUES ('HQ#SB0001', ?)", {QDateTime(QDate(2025, 1, 2), QTime(9, 30))});
    EXPECT_EQ(OpenQuery("SELECT DateCreated FROM SelfBillMast WHERE SID='HQ#SB0001'").dateTime(0, "DateCreated"),
              std::optional<QDateTime>(QDateTime(QDate(2025, 1, 2), QTime(9, 30))));
}

namespace {
// A transfer that writes, then gives up, as one that cannot reach the central server does.
struct FailingTransfer {
    static inline QList<bool> inTransaction;
    static void run(int)
    {
        inTransaction << InTransaction();
        Transaction tx;
        Exec(QStringLiteral("UPDATE Systemast SET Value = 'half' WHERE Param = 'EInvCancel'"));
        throw DbError(QStringLiteral("central server not reachable"));
    }
};
}

TEST_F(OldSchemaTest, FailedSettingsTransferKeepsTheStepsWork)
{
    FailingTransfer::inTransaction.clear();
    TransferEInvSettingCodesHook = &FailingTransfer::run;
    QString err;
    const bool ok = RunUpgradeSteps({}, &err);
    TransferEInvSettingCodesHook = nullptr;
    ASSERT_TRUE(ok) << err.toStdString();
    EXPECT_EQ(FailingTransfer::inTransaction, (QList<bool>{false, false}));
    EXPECT_EQ(ReadSetting("EInv"), "1");
    EXPECT_EQ(ReadSetting("LHDNQR"), "1");
    EXPECT_EQ(ReadSetting("EInvCancel"), "1");
    EXPECT_TRUE(TableExists("EInvMast"));
    EXPECT_TRUE(TableExists("ECustMast"));
    EXPECT_TRUE(ColumnExists("EInvMast", "LHDNQR"));
    EXPECT_TRUE(Sys.EInvoicingOn);
}

TEST_F(OldSchemaTest, SelfBillTablesTurnedOffLeaveNothingToWiden)
{
    WriteSetting("CreateSelfBillTable", "0");
    QString err;
    ASSERT_TRUE(RunUpgradeSteps({}, &err)) << err.toStdString();
    EXPECT_FALSE(TableExists("SelfBillMast"));
    EXPECT_EQ(ReadSetting("CreateSelfBillTable"), "0");
    EXPECT_EQ(ReadSetting("SuppCity"), "1");
}

TEST_F(OldSchemaTest, IdealAndEInvMarkersKeepTheirValues)
{
    WriteSetting("IDEAL", "CUSTOM");
    WriteSetting("EInv", "1");
    QString err;
    ASSERT_TRUE(RunUpgradeSteps({}, &err)) << err.toStdString();
    EXPECT_EQ(ReadSetting("IDEAL"), "CUSTOM");
    // "EInv" already marked: its tables are not made again by it, the switch is on.
    EXPECT_FALSE(TableExists("ECustMast"));
    EXPECT_TRUE(Sys.EInvoicingOn);
}

TEST_F(OldSchemaTest, OldLoanBookGetsItsSalesmanIndex)
{
    const QString index = QStringLiteral("IX_LoanMast_SalesmanID");
    auto present = [&] { return !OpenQuery(Dialect::indexExistsQuery(Db::kind()), {index}).isEmpty(); };
    ASSERT_TRUE(present()); // a new database has it from the catalogue
    Exec(QStringLiteral("DROP INDEX ") + index);
    ASSERT_FALSE(present());
    QString err;
    ASSERT_TRUE(RunUpgradeSteps({}, &err)) << err.toStdString();
    EXPECT_TRUE(present());
    EXPECT_EQ(ReadSetting(QStringLiteral("LoanSalesmanIndex")), QStringLiteral("1"));
    // Run again without its marker over the index it made.
    Exec(QStringLiteral("DELETE FROM Systemast WHERE Param = 'LoanSalesmanIndex'"));
    ASSERT_TRUE(RunUpgradeSteps({}, &err)) << err.toStdString();
    EXPECT_TRUE(present());
}

TEST_F(SchemaTest, LookupIndexesReachAnExistingDatabase)
{
    const char* const indexes[] = {"IX_LoanMast_CompCust", "IX_CustMast_IDComp", "IX_CustMast_NameComp",
                                   "IX_CustMast_CompID", "IX_CustMast_OldCodeComp"};
    auto exists = [](const char* name) {
        return !OpenQuery(Dialect::indexExistsQuery(Db::kind()), {QString::fromLatin1(name)}).isEmpty();
    };
    for (const char* ix : indexes) {
        EXPECT_TRUE(exists(ix)) << ix;
        Exec(QStringLiteral("DROP INDEX %1").arg(QString::fromLatin1(ix)));
    }
    Exec("DELETE FROM Systemast WHERE UPPER(Param) = 'LOOKUPINDEXES'");
    QString err;
    ASSERT_TRUE(RunUpgradeSteps({}, &err)) << err.toStdString();
    for (const char* ix : indexes) EXPECT_TRUE(exists(ix)) << ix;
    // Its marker gone again, the step finds them in place.
    Exec("DELETE FROM Systemast WHERE UPPER(Param) = 'LOOKUPINDEXES'");
    ASSERT_TRUE(RunUpgradeSteps({}, &err)) << err.toStdString();
}

namespace {
// An index's columns in order, lower case, as the engine reports its definition; empty when missing.
QString columns(const QString& name)
{
    const QString def = Db::kind() == DbKind::PostgreSQL
        ? QueryValue(QStringLiteral("SELECT indexdef FROM pg_indexes WHERE lower(indexname) = lower(?)"), {name})
        : QueryValue(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND lower(name) = lower(?)"), {name});
    // The first parenthesis holds the columns; a partial index's condition follows them.
    const int open = def.indexOf(QLatin1Char('('));
    return open < 0 ? QString() : def.mid(open + 1, def.indexOf(QLatin1Char(')'), open) - open - 1).toLower();
}
} // namespace

TEST_F(SchemaTest, LoanLookupIndexesOnNewAndUpgradedDatabases)
{
    // Each index with its columns in order, as the engine reports its definition.
    const QList<QPair<QString, QString>> indexes = {
        {QStringLiteral("IX_LoanMast_TrxDate"), QStringLiteral("trxdate, loanid, custid, loanbal")},
        {QStringLiteral("IX_LoanMast_CompLoan"), QStringLiteral("compcode, loanid, custid, loanbal")},
        {QStringLiteral("IX_LoanMast_CompDate"), QStringLiteral("compcode, trxdate, loanid, custid, loanbal")}};
    for (const auto& [name, cols] : indexes) EXPECT_EQ(columns(name), cols) << name.toStdString();  // a new database
    // A database made before: the date index on the date alone, the others missing.
    for (const auto& ix : indexes) Exec(QStringLiteral("DROP INDEX ") + ix.first);
    Exec(QStringLiteral("CREATE INDEX IX_LoanMast_TrxDate ON LoanMast (TrxDate)"));
    Exec("DELETE FROM Systemast WHERE UPPER(Param) = 'LOANLOOKUPINDEXES'");
    QString err;
    ASSERT_TRUE(RunUpgradeSteps({}, &err)) << err.toStdString();
    for (const auto& [name, cols] : indexes) EXPECT_EQ(columns(name), cols) << name.toStdString();
    EXPECT_EQ(ReadSetting(QStringLiteral("LoanLookupIndexes")), QStringLiteral("1"));
}

TEST_F(SchemaTest, LaterStepsIndexesOnNewAndUpgradedDatabases)
{
    struct IndexCase {
        QString table, name, columns, before;  // before: the columns of a database made earlier; empty: missing
        QString step = QStringLiteral("LookupOrderIndexes");
    };
    const QList<IndexCase> indexes = {
        {"LoanMast", "IX_LoanMast_CustID", "custid, compcode, loanbal, loanid", "CustID"},
        {"CustMast", "IX_CustMast_IDComp", "custid, compcode, custname", "CustID, CompCode"},
        {"PaymentMast", "IX_PaymentMast_PayDate", "paydate, payid, custid, settlement", "PayDate"},
        {"PaymentMast", "IX_PaymentMast_CustID", "custid, compcode, payid, settlement", "CustID"},
        {"PaymentMast", "IX_PaymentMast_CompCode", "compcode, paydate, payid, custid, settlement", "CompCode, PayDate"},
        {"PaymentMast", "IX_PaymentMast_CompPay", "compcode, payid, custid, settlement", ""},
        {"PaymentMast", "IX_PaymentMast_PayCust", "payid, custid, settlement", ""},
        {"PersonalExp", "IX_PersonalExp_CompCode", "compcode, trxdate, trxid", "CompCode, TrxDate"},
        {"PersonalExp", "IX_PersonalExp_UserID", "userid, trxid, compcode", ""},
        {"GoldTransMast", "IX_GoldTransMast_CompLoan", "compcode, loanid, custid", ""},
        {"SupplierTrans", "IX_SupplierTrans_CompTrans", "compcode, transid", ""},
        {"AMLATrans", "IX_AMLATrans_CompCode", "compcode, trxdate, trxid", "CompCode, TrxDate"},
        {"AMLATrans", "IX_AMLATrans_Name1", "name1, trxid, compcode", ""},
        {"EInvMast", "IX_EInvMast_CompDate", "compcode, trxdate, einvid, seqno", ""},
        {"SelfBillMast", "IX_SelfBillMast_CompCode", "compcode, trxdate, sid", "CompCode, TrxDate"},
        {"SelfBillMast", "IX_SelfBillMast_InvoiceNo", "invoiceno, sid, compcode", ""},
        {"ChqMast", "IX_ChqMast_PayID", "payid", "", "ChequePaymentIndex"},
        {"LoanNameOrder", "IX_LoanNameOrder_CompNameCust", "compcode, custname, custid", "", "CustomerOrderIndexes"},
        {"LoanNameOrder", "IX_LoanNameOrder_CompCust", "compcode, custid", "", "CustomerOrderIndexes"},
        {"GoldTransMast", "IX_GoldTransMast_CustID", "custid, loanid, compcode", "CustID", "CustomerOrderIndexes"},
        {"PaymentMast", "IX_PaymentMast_SettleComp", "compcode, payid, custid, settlement", "", "SettlementIndexes"},
        {"PaymentMast", "IX_PaymentMast_SettlePay", "payid, custid, settlement", "", "SettlementIndexes"},
        {"PaymentMast", "IX_PaymentMast_SettleDate", "paydate, payid, custid, settlement", "", "SettlementIndexes"},
        {"PaymentMast", "IX_PaymentMast_SettleCust", "custid, payid, settlement", "", "SettlementCustomerIndex"}};
    // The tables their own markers make, as a new database has them.
    for (const char* t : {"AMLATrans", "EInvMast", "SelfBillMast"}) CreateTableIfMissing(QString::fromLatin1(t), ConnName::Kestrel);
    // and the loans' name order, which its own step makes.
    QString err;
    ASSERT_TRUE(RunUpgradeSteps({}, &err)) << err.toStdString();
    for (const IndexCase& ix : indexes) EXPECT_EQ(columns(ix.name), ix.columns) << ix.name.toStdString();  // a new database
    // A database made before: the indexes on their old columns, the new ones missing.
    for (const IndexCase& ix : indexes) {
        Exec(QStringLiteral("DROP INDEX ") + ix.name);
        if (!ix.before.isEmpty()) Exec(QStringLiteral("CREATE INDEX %1 ON %2 (%3)").arg(ix.name, ix.table, ix.before));
    }
    for (const IndexCase& ix : indexes) Exec("DELETE FROM Systemast WHERE UPPER(Param) = UPPER(?)", {ix.step});
    ASSERT_TRUE(RunUpgradeSteps({}, &err)) << err.toStdString();
    for (const IndexCase& ix : indexes) {
        EXPECT_EQ(columns(ix.name), ix.columns) << ix.name.toStdString();
        EXPECT_EQ(ReadSetting(ix.step), QStringLiteral("1")) << ix.step.toStdString();
    }
}

TEST_F(SchemaTest, GoldNameOrderOnNewAndUpgradedDatabases)
{
    const QList<QPair<QString, QString>> indexes = {{QStringLiteral("IX_GoldNameOrder_CompName"), QStringLiteral("compcode, custname, loanid")},
                                                    {QStringLiteral("IX_GoldNameOrder_Name"), QStringLiteral("custname, loanid, compcode")},
                                                    {QStringLiteral("IX_GoldNameOrder_CompLoan"), QStringLiteral("compcode, loanid")},
                                                    {QStringLiteral("IX_GoldNameOrder_CustID"), QStringLiteral("custid")}};
    const QStringList triggers = {"TR_GoldTransMast_GoldOrderIns", "TR_GoldTransMast_GoldOrderDel", "TR_GoldTransMast_GoldOrderUpd",
                                  "TR_CustMast_GoldOrderIns",      "TR_CustMast_GoldOrderDel",      "TR_CustMast_GoldOrderUpd"};
    auto kept = [] {
        return RecordsetLines(OpenQuery(QStringLiteral("SELECT LoanID, CustID, CompCode, CustName FROM GoldNameOrder ORDER BY LoanID")));
    };
    // A new database: the table, its indexes and triggers.
    EXPECT_TRUE(TableExists(QStringLiteral("GoldNameOrder")));
    for (const auto& [name, cols] : indexes) EXPECT_EQ(columns(name), cols) << name.toStdString();
    EXPECT_TRUE(GoldNameOrderPresent());
    // A database made before: purchases stored, the table and its triggers missing.
    Exec(QStringLiteral("DROP TABLE GoldNameOrder"));
    for (const QString& t : triggers) Exec(Dialect::dropTrigger(Db::kind(), t.section(QLatin1Char('_'), 1, 1), t));
    ASSERT_FALSE(GoldNameOrderPresent());
    Exec(QStringLiteral("INSERT INTO CustMast (CustID, CustName, CompCode) VALUES ('C1', 'Ali', 'A')"));
    Exec(QStringLiteral("INSERT INTO GoldTransMast (LoanID, CustID, CompCode) VALUES ('G1', 'C1', 'B')"));
    Exec(QStringLiteral("INSERT INTO GoldTransMast (LoanID, CustID, CompCode) VALUES ('G2', 'C2', 'A')"));
    Exec("DELETE FROM Systemast WHERE UPPER(Param) = 'GOLDNAMEORDER'");
    QString err;
    ASSERT_TRUE(RunUpgradeSteps({}, &err)) << err.toStdString();
    for (const auto& [name, cols] : indexes) EXPECT_EQ(columns(name), cols) << name.toStdString();
    EXPECT_TRUE(GoldNameOrderPresent());
    EXPECT_EQ(kept(), QStringList{QStringLiteral("G1|C1|B|Ali")});
    EXPECT_EQ(ReadSetting(QStringLiteral("GoldNameOrder")), QStringLiteral("1"));
    // Kept from then on.
    Exec(QStringLiteral("UPDATE CustMast SET CustName = 'Abu' WHERE CustID = 'C1'"));
    EXPECT_EQ(kept(), QStringList{QStringLiteral("G1|C1|B|Abu")});
}

TEST_F(SchemaTest, PlannedPaymentsAreIndexedByPayIdOnlyOncePosted)
{
    auto definition = [] {
        return Db::kind() == DbKind::PostgreSQL
                   ? QueryValue(QStringLiteral("SELECT indexdef FROM pg_indexes WHERE lower(indexname) = 'ix_paymentlist_payid'"))
                   : QueryValue(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'IX_PaymentList_PayID'"));
    };
    auto partial = [&] { return definition().contains(QStringLiteral("WHERE"), Qt::CaseInsensitive); };
    EXPECT_TRUE(partial()) << definition().toStdString();  // from the catalogue
    // A database made before: the index over every row is made again over the posted ones.
    Exec(QStringLiteral("DROP INDEX IX_PaymentList_PayID"));
    Exec(QStringLiteral("CREATE INDEX IX_PaymentList_PayID ON PaymentList (PayID)"));
    Exec("DELETE FROM Systemast WHERE UPPER(Param) = 'POSTEDPLANINDEX'");
    ASSERT_FALSE(partial());
    QString err;
    ASSERT_TRUE(RunUpgradeSteps({}, &err)) << err.toStdString();
    EXPECT_TRUE(partial()) << definition().toStdString();
    // Posted and unposted rows are both found by what looks for them.
    Exec(QStringLiteral("INSERT INTO PaymentList (LoanID, SeqNo, PayID) VALUES ('L1', 1, 'L1-001'), ('L1', 2, ''), ('L1', 3, NULL)"));
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT COUNT(*) FROM PaymentList WHERE PayID = ? AND PayID <> ''"), {QStringLiteral("L1-001")}),
              QStringLiteral("1"));
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT COUNT(*) FROM PaymentList WHERE LoanID = 'L1' AND COALESCE(PayID, '') = ''")),
              QStringLiteral("2"));
}
