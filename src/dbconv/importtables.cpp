// The legacy import's table steps: Clear Data, the code tables, the company, the
// customers, loans (with their drawdowns), payments, expenses, referrers and schedules,
// each with its column list.
#include "dbconv/importrun.h"
#include "core/logs.h"
#include "core/numbering.h"
#include "customers/custrecord.h"

namespace LegacyImport {

// Clear Data: the chosen company's rows of the business tables; code tables are shared and
// stay. Rows kept by loan or customer code go first, while their loans and customers are
// still there to name them.
const char* const kClearTables[] = {
    "CashBookCat", "CollectInfoMast", "CompMast", "CustMast", "CustRaceMast", "LoanGroupMast", "LoanMast",
    "LoanTypeMast", "NumberMast", "PaymentMast", "PersonalExp", "RefererMast", "SchMast", "AdvertiseMast",
    "AppHist", "AppMast", "AppMastLink", "ChargeMast", "CheckListTrans", "ChqMast", "DocumentMast",
    "DrawDownMast", "FollowUpMast", "LoanCollateral", "MasterReport", "MonthlyMast", "MRTAMast", "OwnerMast",
    "PaymentList", "SchMast2", "SupplierMast", "SupplierTrans", "YearlyLoanMast"};

// Sorts the listed tables by the columns the catalog gives them: NumberMast has a rule of its own,
// then CompCode decides, then LoanID, then CustID. A table with none of these columns keeps its
// rows, because without them nothing ties a row to the company.
void Run::clear()
{
    // Both subqueries read LoanMast and CustMast at the moment a delete runs, so those two tables
    // must still be full then. Each holds one placeholder, and a statement that uses both binds
    // the company code twice.
    const QString loansOf = S("SELECT LoanID FROM LoanMast WHERE CompCode=?");
    const QString custsOf = S("SELECT CustID FROM CustMast WHERE CompCode=?");
    QStringList byCompany;
    for (const char* n : kClearTables) {
        const QString table = S(n);
        const TableDef* t = Catalog::instance().table(table);
        // A name that the catalog does not know, or whose table this database does not have, is
        // passed over instead of failing the whole clear.
        if (!t || !TableExists(table)) continue;
        // CustID in NumberMast holds more than customer codes: counters() also stores loan keys,
        // the bare company code and the company code followed by "#R". For company "AB" this
        // removes the counters of its loans and customers, "AB" itself and whatever starts with
        // "AB#".
        if (table == QLatin1String("NumberMast")) {
            // The binds follow the placeholders from left to right: the loans' company, the
            // customers' company, the exact code, then the pattern. The "%" is added after
            // LikeEscape so that it stays a wildcard while the company code is matched as written.
            Exec(S("DELETE FROM NumberMast WHERE CustID IN (") + loansOf + S(") OR CustID IN (") + custsOf +
                     S(") OR CustID=? OR CustID LIKE ? ESCAPE '!'"),
                 {comp, comp, comp, LikeEscape(comp + QLatin1Char('#')) + QLatin1Char('%')});
        } else if (t->column(S("CompCode"))) {
            // Only noted here and deleted after the loop. LoanMast and CustMast have CompCode
            // themselves and stand before NumberMast in the list, so deleting them at once would
            // leave the subqueries empty and the counters of their loans and customers behind.
            byCompany << table;
        } else if (t->column(S("LoanID"))) {
            // A table that has both LoanID and CustID is cleared by its loans alone, since this
            // test comes first.
            Exec(S("DELETE FROM ") + table + S(" WHERE LoanID IN (") + loansOf + S(")"), {comp});
        } else if (t->column(S("CustID"))) {
            // Reached only by tables with neither CompCode nor LoanID, so the customer is the one
            // link left to the company.
            Exec(S("DELETE FROM ") + table + S(" WHERE CustID IN (") + custsOf + S(")"), {comp});
        }
    }
    // These deletes look at nothing but the table's own CompCode, so their order among themselves
    // does not matter to the conditions.
    for (const QString& table : byCompany) Exec(S("DELETE FROM ") + table + S(" WHERE CompCode=?"), {comp});
}

// Adds the codes the table does not have yet and leaves the present ones as they are, description
// included, because other companies use the same rows. The progress calls are made here and not
// through perRow because the caller gives the whole caption.
void Run::codeTable(int p1, const QString& table, const QString& code, const QString& desc, const QString& c)
{
    rows(0);
    caption(c);
    step(p1);
    // Starts with the codes in the table and grows with each one added, so it also catches repeats
    // within the file: of two rows "A", "x" and "A", "y", only "x" is stored.
    QSet<QString> have = existing(S("SELECT ") + code + S(" FROM ") + table);
    Insert ins = prepareInsert(table, {code, desc});
    file.forEachRow(table, [&](const LegacyRow& r) {
        const QString k = plainText(r.value(code));
        const QString d = plainText(r.value(desc));
        if (have.contains(k)) return;
        have.insert(k);
        exec(ins, {k, d});
    });
}

// Writes the CompMast row under the company code of this run, not under the code the file has. It
// reports progress itself and sets no row maximum.
void Run::company()
{
    rows(0);
    caption(S("DB Connection - Process CompMast"));
    step(3);
    // The order of this list is the order of the values in exec below. A column added here needs
    // its value at the same place there.
    Insert ins = prepareInsert(S("CompMast"), {S("CompCode"), S("CompDesc"), S("AreaCode"), S("Address"), S("PersonInCharge"),
        S("Tel1"), S("Tel2"), S("Fax"), S("HP1"), S("HP2"), S("CashInHand"), S("CashInBank"), S("CompNo"),
        S("LicenseNo"), S("email"), S("CompanyType"), S("ICNo"), S("YarelReceiptNo"), S("AMLA"), S("AMLACheckIC"),
        S("AMLALoan"), S("AMLAPayment"), S("AMLAWarning"), S("AMLAOfficer"), S("DisableSTR")});
    file.forEachRow(S("CompMast"), [&](const LegacyRow& r) {
        for (const char* c : {"CompCode", "CompDesc", "Address", "PersonIncharge", "Tel1", "Fax", "HP1", "Tel2",
                              "CompNo", "LicenseNo", "HP2", "AreaCode"})
            (void)r[c];
        // The typed company gets the file's company row when it has none of its own.
        if (CompanyCodeExists(comp)) return;
        // Values go in by position, and some file columns land under another name: Tel2 goes to
        // HP2, HP2 to email and AreaCode to CompanyType, while the target's AreaCode takes the
        // company code and its Tel2 stays empty. Both cash balances start at 0, and the last seven
        // columns get fixed settings.
        exec(ins, {comp, plainText(r["CompDesc"]), comp, plainText(r["Address"]), plainText(r["PersonIncharge"]),
                   plainText(r["Tel1"]), S(""), plainText(r["Fax"]), plainText(r["HP1"]), plainText(r["Tel2"]),
                   0, 0, plainText(r["CompNo"]), plainText(r["LicenseNo"]), plainText(r["HP2"]),
                   plainText(r["AreaCode"]), S(""), S("0"), S("1"), S("1"), 3000, 3000, S("0"), S(""), S("0")});
    });
}

// Adds each expense row under this run's company. No key is mapped and nothing looks for rows
// already present, so what was there before stays beside the new rows.
void Run::expenses()
{
    Insert ins = prepareInsert(S("PersonalExp"), {S("CompCode"), S("UserID"), S("TrxDate"), S("TrxDesc"), S("DebitAmt"),
        S("CreditAmt"), S("CreatedDate"), S("ModifiedDate"), S("ModifiedBy"), S("CBCat"), S("Bank"), S("ChqNo")}, true);
    perRow(11, S("PersonalExp"), [&](const LegacyRow& r) {
        // The twelve values must keep the order of the column list. The text beside each date and
        // amount repeats its column name, so the two should be changed together.
        exec(ins, {comp, plainText(r["UserID"]), dateOf(r["TrxDate"], "TrxDate", false), plainText(r["TrxDesc"]),
                   sqlAmount(amountOf(r["DebitAmt"], "DebitAmt")), sqlAmount(amountOf(r["CreditAmt"], "CreditAmt")),
                   dateOf(r["CreatedDate"], "CreatedDate", true), dateOf(r["ModifiedDate"], "ModifiedDate", true),
                   plainText(r["ModifiedBy"]), plainText(r["CBCat"]), plainText(r["Bank"]), plainText(r["ChqNo"])});
    });
    // A batched insert holds rows back until it has enough for one statement. Without this call
    // the last, partly filled lot would not be written.
    flush(ins);
}

// Joins six address parts into one text, skipping the empty ones. The parts "1 Main St", "", "",
// "50000", "Town" and "State" become "1 Main St", "50000 Town" and "State" on three lines.
QString mergeAddress(const LegacyRow& r, const char* const parts[6])
{
    // May be empty. The first part that has text then opens the result, with no separator before
    // it.
    QString m = plainText(r[parts[0]]);
    for (int i = 1; i < 6; ++i) {
        const QString p = plainText(r[parts[i]]);
        if (p.isEmpty()) continue;
        // Part 4 is the city and goes on the same line as the postcode before it. The choice rests
        // on the index alone, so with an empty postcode the city follows the last street line
        // after a space.
        if (!m.isEmpty()) m += i == 4 ? S(" ") : S("\r\n");
        m += p;
    }
    return m;
}


// Turns a PIN from the file into the form that is stored, for customers and loans alike. An empty
// PIN takes the same way as a filled one.
QString protectedPin(const LegacyValue& v)
{
    QString err;
    const auto pin = ProtectPin(plainText(v), QString(), &err);
    // Throwing leaves the row before mappedRow reaches endRow, so a PIN that could not be
    // protected is not stored in its plain form instead.
    if (!pin) throw DbError(err);
    return *pin;
}

// Each entry gives a target column, the form of its value and the file column it comes from.
// AreaCode and CompCatCode trade places between the file and the target, and DateCreated is taken
// from TrxDate. For the columns customers() fills itself, such as CustAdd1, the form and file
// column here are not used.
const Map kCustMap[] = {
    {"CustID", F::Text, "CustID"}, {"CompCode", F::Comp, nullptr}, {"TrxDate", F::Date, "TrxDate"},
    {"CustName", F::Text, "CustName"}, {"CustNickName", F::Text, "CustNickName"}, {"CustNIC", F::Text, "CustNIC"},
    {"CustOIC", F::Text, "CustOIC"}, {"CustOthIC", F::Text, "CustOthIC"}, {"CustGender", F::Text, "CustGender"},
    {"CustRace", F::Text, "CustRace"}, {"AreaCode", F::Text, "CompCatCode"}, {"TotLoan", F::Amount, "TotLoan"},
    {"TotLoanBal", F::Amount, "TotLoanBal"}, {"CustAdd1", F::Text, nullptr}, {"CustAdd2", F::Empty, nullptr},
    {"CustAdd3", F::Empty, nullptr}, {"CustPostCode", F::Empty, nullptr}, {"CustState", F::Empty, nullptr},
    {"CustCity", F::Empty, nullptr}, {"CustTel1", F::Text, "CustTel1"}, {"CustTel2", F::Text, "CustTel2"},
    {"CustFax", F::Text, "CustFax"}, {"CustHP1", F::Text, "CustHP1"}, {"CustHP2", F::Text, "CustHP2"},
    {"CustStatus", F::Text, "CustStatus"}, {"CustComp", F::Text, "CustComp"}, {"CustCompBiz", F::Text, "CustCompBiz"},
    {"CustCompPos", F::Text, "CustCompPos"}, {"CustCompIncome", F::Amount, "CustCompIncome"},
    {"CustCompAdd1", F::Text, nullptr}, {"CustCompAdd2", F::Empty, nullptr}, {"CustCompAdd3", F::Empty, nullptr},
    {"CustCompPostCode", F::Empty, nullptr}, {"CustCompTel1", F::Text, "CustCompTel1"},
    {"CustCompTel2", F::Text, "CustCompTel2"}, {"CustCompFax", F::Text, "CustCompFax"},
    {"CustCompName2", F::Empty, nullptr}, {"CustCompPos2", F::Empty, nullptr}, {"CustCompWork2", F::Empty, nullptr},
    {"CustSpouseName", F::Text, "CustSpouseName"}, {"CustSpouseNIC", F::Text, "CustSpouseNIC"},
    {"CustSpouseOIC", F::Text, "CustSpouseOIC"}, {"CustSpouseComp", F::Text, "CustSpouseComp"},
    {"CustSpouseCompBiz", F::Text, "CustSpouseCompBiz"}, {"CustSpouseCompPos", F::Text, "CustSpouseCompPos"},
    {"CustSpouseCompIncome", F::Amount, "CustSpouseCompIncome"}, {"CustSpouseCompAdd1", F::Text, nullptr},
    {"CustSpouseCompAdd2", F::Empty, nullptr}, {"CustSpouseCompAdd3", F::Empty, nullptr},
    {"CustSpouseCompPostCode", F::Empty, nullptr}, {"CustSpouseCompState", F::Empty, nullptr},
    {"CustSpouseCompCity", F::Empty, nullptr}, {"CustSpouseCompTel1", F::Text, "CustSpouseCompTel1"},
    {"CustSpouseCompFax1", F::Text, "CustSpouseCompFax1"}, {"CustSpouseHP1", F::Text, "CustSpouseHP1"},
    {"CustSpouseRace", F::Empty, nullptr}, {"CustSpouseDOB", F::Null, nullptr}, {"CustSpouseGender", F::Empty, nullptr},
    {"CustSpouseemail", F::Empty, nullptr}, {"Pic1", F::Text, "Pic1"}, {"Pic2", F::Text, "Pic2"},
    {"Pic3", F::Text, "Pic3"}, {"Pic4", F::Text, "Pic4"}, {"Pic5", F::Text, "Pic5"}, {"Pic6", F::Empty, nullptr},
    {"CustVehicleNo", F::Text, "CustVehicleNo"}, {"CustVehicleModel", F::Text, "CustVehicleModel"},
    {"CustChild", F::Count, "CustChild"}, {"UserID", F::Text, "UserID"}, {"Employer", F::Text, "Employer"},
    {"CompCatCode", F::Text, "AreaCode"}, {"OldCode", F::Text, "OldCode"}, {"DOB", F::Date, "DOB"},
    {"HouseStatus", F::Text, "HouseStatus"}, {"ATMCardNo", F::Text, "ATMCardNo"}, {"ATMPinNo", F::Text, "ATMPinNo"},
    {"BankAccNo", F::Text, "BankAccNo"}, {"BankTransferName", F::Text, "BankTransferName"},
    {"BankCagaran", F::Text, "BankCagaran"}, {"Remark", F::Text, "REMARK"}, {"TotLoanAmt2", F::Amount, "TotLoanAmt2"},
    {"JobType", F::Text, "JobType"}, {"StartWorkDate", F::Date, "StartWorkDate"},
    {"EndWorkDate", F::Date, "EndWorkDate"}, {"SalaryDate", F::Text, "SalaryDate"},
    {"TotTopUpAmt", F::Amount, "TotTopUpAmt"}, {"DateCreated", F::Date, "TrxDate"}, {"MaritalStatus", F::Empty, nullptr},
    {"WargaNegara", F::Empty, nullptr}, {"MotherName", F::Empty, nullptr}, {"CompNo", F::Text, "CompNo"},
    {"email", F::Empty, nullptr}, {"PreLanguage", F::Empty, nullptr}, {"AppID", F::Empty, nullptr},
    {"Academic", F::Empty, nullptr}, {"HouseLiving", F::Empty, nullptr}, {"CreditLimit", F::Zero, nullptr},
    {"CreditLimitType", F::Empty, nullptr}};

// mergeAddress relies on this order, with the postcode at index 3 and the city at index 4. The
// merged text goes into CustAdd1, which is why kCustMap leaves the other address columns empty.
const char* const kCustAddr[6] = {"CustAdd1", "CustAdd2", "CustAdd3", "CustPostCode", "CustCity", "CustState"};
// kCustMap has no target column for the employer's city or state, so these two survive only inside
// the merged text of CustCompAdd1.
const char* const kEmpAddr[6] = {"CustCompAdd1", "CustCompAdd2", "CustCompAdd3", "CustCompPostCode", "CustCompCity",
                                 "CustCompState"};
const char* const kSpouseAddr[6] = {"CustSpouseCompAdd1", "CustSpouseCompAdd2", "CustSpouseCompAdd3",
                                    "CustSpouseCompPostCode", "CustSpouseCompCity", "CustSpouseCompState"};

// Keeps the order of the map, so that column i of the insert is entry i of the map. mappedRow and
// fixConstants use one index for both.
template <size_t N> QStringList targets(const Map (&m)[N])
{
    QStringList out;
    for (const Map& x : m) out << S(x.target);
    return out;
}

// For each column of a list, its place among the columns a step fills itself (-1: none).
QVector<int> specials(const QStringList& cols, const QStringList& own)
{
    // The columns A, B, C with the own list C, A give 1, -1, 0. The number is the place in the own
    // list, not in the table, and it is what the step's switch receives. A name that is not among
    // the columns has no effect.
    QVector<int> out;
    for (const QString& c : cols) out << int(own.indexOf(c));
    return out;
}

// Sets up the insert once, then lets mappedRow fill each row from kCustMap and ask the lambda for
// the five columns that need more than a plain conversion.
void Run::customers()
{
    QStringList cols = targets(kCustMap);
    Insert ins = prepareInsert(S("CustMast"), cols, true);
    // The order here numbers the cases of the switch below: CustID is 0 and ATMPinNo is 4.
    // Inserting a name in the middle means renumbering the cases.
    const QVector<int> sp = specials(cols, {S("CustID"), S("CustAdd1"), S("CustCompAdd1"), S("CustSpouseCompAdd1"), S("ATMPinNo")});
    // Needs the list above, since it passes over the columns the step fills itself. What it fixes
    // is bound once for the whole table, and mappedRow skips it on each row.
    fixConstants(ins, kCustMap, sp);
    // -1 means that the file column has not been looked up yet. The vector lives outside the row
    // function so that places found on the first row serve all later ones.
    QVector<int> src(cols.size(), -1);
    perRow(4, S("CustMast"), [&](const LegacyRow& r) {
        mappedRow(ins, kCustMap, sp, src, r, [&](int own) -> QVariant {
            switch (own) {
            // Loans, payments, referrers and schedules read their CustID through the same map,
            // which is what keeps their rows tied to the customer stored here.
            case 0: return custKey(r["CustID"]);
            case 1: return mergeAddress(r, kCustAddr);
            case 2: return mergeAddress(r, kEmpAddr);
            case 3: return mergeAddress(r, kSpouseAddr);
            // Stands for 4, the PIN, the only number of the list without a case of its own.
            default: return protectedPin(r["ATMPinNo"]);
            }
        });
    }, &custKeys);
    // Sends the customers still waiting in the batch. perRow does not do this, as it knows nothing
    // of the insert.
    flush(ins);
}

// Bank, LoanPurpose, LoanType, StampingDate, SpecialSch and the two AMLA texts name no file column
// because loans() supplies them. LoanID, CustID, InsRate and ATMPinNo do name one, but loans()
// fills these as well and the entry's form is not applied. TotLoanInt comes from the file's
// IntLoan.
const Map kLoanMap[] = {
    {"LoanID", F::Text, "LoanID"}, {"CustID", F::Text, "CustID"}, {"CompCode", F::Comp, nullptr},
    {"TrxDate", F::Date, "TrxDate"}, {"LoanAmt", F::Amount, "LoanAmt"}, {"InsRate", F::Text, "InsRate"},
    {"ProcessFee", F::Amount, "ProcessFee"}, {"PayOutAmt", F::Amount, "PayOutAmt"}, {"DepositAmt", F::Amount, "DepositAmt"},
    {"LoanTerm", F::Text, "LoanTerm"}, {"LoanTypeID", F::Text, "LoanTypeID"}, {"FirstPayment", F::Amount, "FirstPayment"},
    {"InstallmentAmt", F::Amount, "InstallmentAmt"}, {"LastPayment", F::Amount, "LastPayment"},
    {"IntType", F::Text, "IntType"}, {"LateChargePerDay", F::Text, "LateChargePerDay"},
    {"NextDueDate", F::Date, "NextDueDate"}, {"OfferDays", F::Amount, "OfferDays"},
    {"GuarantorName", F::Text, "GuarantorName"}, {"GuarantorNIC", F::Text, "GuarantorNIC"},
    {"GuarantorOIC", F::Text, "GuarantorOIC"}, {"GuarantorOthIC", F::Empty, nullptr},
    {"GuarantorRelationship", F::Text, "GuarantorRelationship"}, {"GuarantorComp", F::Text, "GuarantorComp"},
    {"GuarantorCompBiz", F::Text, "GuarantorCompBiz"}, {"GuarantorCompPos", F::Text, "GuarantorCompPos"},
    {"GuarantorCompIncome", F::Amount, "GuarantorCompIncome"}, {"GuarantorCompAdd1", F::Text, "GuarantorCompAdd1"},
    {"GuarantorCompAdd2", F::Text, "GuarantorCompAdd2"}, {"GuarantorCompAdd3", F::Text, "GuarantorCompAdd3"},
    {"GuarantorCompPostCode", F::Empty, nullptr}, {"GuarantorCompCity", F::Empty, nullptr},
    {"GuarantorCompState", F::Empty, nullptr}, {"GuarantorRace", F::Empty, nullptr}, {"GuarantorGender", F::Empty, nullptr},
    {"GuarantorCompTel1", F::Text, "GuarantorCompTel1"}, {"GuarantorCompFax1", F::Text, "GuarantorCompFax1"},
    {"GuarantorHP1", F::Text, "GuarantorHP1"}, {"GuarantorMN", F::Empty, nullptr}, {"GuarantorName2", F::Empty, nullptr},
    {"GuarantorNIC2", F::Empty, nullptr}, {"GuarantorOIC2", F::Empty, nullptr}, {"GuarantorOthIC2", F::Empty, nullptr},
    {"GuarantorRelationship2", F::Empty, nullptr}, {"GuarantorComp2", F::Empty, nullptr},
    {"GuarantorCompBiz2", F::Empty, nullptr}, {"GuarantorCompPos2", F::Empty, nullptr},
    {"GuarantorCompIncome2", F::Zero, nullptr}, {"GuarantorCompAdd12", F::Empty, nullptr},
    {"GuarantorCompAdd22", F::Empty, nullptr}, {"GuarantorCompAdd32", F::Empty, nullptr},
    {"GuarantorCompPostCode2", F::Empty, nullptr}, {"GuarantorCompCity2", F::Empty, nullptr},
    {"GuarantorCompState2", F::Empty, nullptr}, {"GuarantorRace2", F::Empty, nullptr},
    {"GuarantorGender2", F::Empty, nullptr}, {"GuarantorCompTel12", F::Empty, nullptr},
    {"GuarantorCompFax12", F::Empty, nullptr}, {"GuarantorHP12", F::Empty, nullptr}, {"GuarantorMN2", F::Empty, nullptr},
    {"SalesmanID", F::Text, "SalesmanID"}, {"SalesmanComm", F::Amount, "SalesmanComm"},
    {"AdvertiseID", F::Text, "AdvertiseID"}, {"LoanStatus", F::Text, "LoanStatus"}, {"LoanGroupID", F::Text, "LoanGroupID"},
    {"TotPay", F::Amount, "TotPay"}, {"TotInt", F::Amount, "TotInt"}, {"TotCharge", F::Amount, "TotCharge"},
    {"TotCollectorAmt", F::Amount, "TotCollectorAmt"}, {"TotDiscAmt", F::Amount, "TotDiscAmt"},
    {"LoanBal", F::Amount, "LoanBal"}, {"Bank", F::Text, nullptr}, {"BankBranch", F::Text, "BankBranch"},
    {"Memo1", F::Text, "Memo1"}, {"Memo2", F::Text, "Memo2"}, {"Memo4", F::QAmount, "Memo4"}, {"Memo5", F::Empty, nullptr},
    {"LoanPurpose", F::Text, nullptr}, {"LastPaymentNo", F::Text, "LastPaymentNo"},
    {"LastPaymentDate", F::Date, "LastPaymentDate"}, {"UserID", F::Text, "UserID"}, {"Introducer", F::Text, "Introducer"},
    {"IntroducerAmt", F::Amount, "IntroducerAmt"}, {"CloseBal", F::Amount, "CloseBal"}, {"DragLoan", F::Text, "DragLoan"},
    {"LoanDuration", F::Date, "LoanDuration"}, {"OldLoanCode", F::Text, "OldLoanCode"},
    {"AgreementNo", F::Text, "AgreementNo"}, {"AgreementPrint", F::Text, "AgreementPrint"},
    {"NumberToText", F::Text, "NumberToText"}, {"BankBook", F::Text, "BankBook"}, {"ATMCardNo", F::Text, "ATMCardNo"},
    {"ATMPinNo", F::Text, "ATMPinNo"}, {"NextCall", F::Date, "NextCall"}, {"LoanAmt2", F::Amount, "LoanAmt2"},
    {"SchChanged", F::Text, "SchChanged"}, {"TopUpAmt", F::Amount, "TopUpAmt"}, {"LoanType", F::Text, nullptr},
    {"DragIntType", F::Empty, nullptr}, {"StampingDate", F::Date, nullptr}, {"Pic1", F::Empty, nullptr},
    {"Pic2", F::Empty, nullptr}, {"DateCreated", F::Date, "TrxDate"}, {"CollateralID", F::Empty, nullptr},
    {"LoanTerm2", F::Zero, nullptr}, {"InstallmentAmt2", F::Zero, nullptr}, {"LastPayment2", F::Zero, nullptr},
    {"PayOutAmt2", F::Zero, nullptr}, {"InsRate2", F::Zero, nullptr}, {"TermInt", F::Zero, nullptr},
    {"OathsAmt", F::Zero, nullptr}, {"LegalFee", F::Zero, nullptr}, {"MiscAmt", F::Zero, nullptr},
    {"DepositAmt2", F::Zero, nullptr}, {"PayExtra", F::Zero, nullptr}, {"SchAmt", F::Zero, nullptr},
    {"SIBank", F::Empty, nullptr}, {"SIBankBranch", F::Empty, nullptr}, {"SIBankContactPerson", F::Empty, nullptr},
    {"SIBankContactNo", F::Empty, nullptr}, {"SIBankNo", F::Empty, nullptr}, {"SIBankAmt", F::Zero, nullptr},
    {"SIBankDate", F::Null, nullptr}, {"ForceSalesAmt", F::Zero, nullptr}, {"ValuerName", F::Empty, nullptr},
    {"IntDate", F::Null, nullptr}, {"ValuerFrom", F::Empty, nullptr}, {"ValuationDate", F::Null, nullptr},
    {"PropertyStatus", F::Empty, nullptr}, {"PropertyAdd1", F::Empty, nullptr}, {"PropertyType", F::Empty, nullptr},
    {"BuiltUpArea", F::Empty, nullptr}, {"LandArea", F::Empty, nullptr}, {"LandStatus", F::Empty, nullptr},
    {"LeaseHoldExpDate", F::Null, nullptr}, {"ExpectRental", F::Zero, nullptr}, {"TitleType", F::Empty, nullptr},
    {"TitleNo", F::Empty, nullptr}, {"Mukim", F::Empty, nullptr}, {"LotNoPTNo", F::Empty, nullptr},
    {"District", F::Empty, nullptr}, {"SectionNo", F::Empty, nullptr}, {"State", F::Empty, nullptr},
    {"PurchasePrice", F::Zero, nullptr}, {"PropertyLand", F::Zero, nullptr}, {"BumiPrice", F::Zero, nullptr},
    {"Construction", F::Zero, nullptr}, {"InsuranceComp", F::Empty, nullptr}, {"SumInsured", F::Zero, nullptr},
    {"ReminderDate", F::Null, nullptr}, {"ReminderDate2", F::Null, nullptr}, {"MRTA", F::Empty, nullptr},
    {"CustID2", F::Empty, nullptr}, {"CustName2", F::Empty, nullptr}, {"CustNIC2", F::Empty, nullptr},
    {"CustAdd12", F::Empty, nullptr}, {"TotLoanInt", F::Amount, "IntLoan"}, {"LoanTerm3", F::Empty, nullptr},
    {"SpecialSch", F::Text, nullptr}, {"LastDueDate", F::Null, nullptr}, {"EndTermIntDate", F::Null, nullptr},
    {"StopInt", F::Null, nullptr}, {"CreditLimit", F::Zero, nullptr}, {"OwnerName", F::Empty, nullptr},
    {"Memo3", F::Empty, nullptr}, {"AMLACode", F::Text, nullptr}, {"AMLADesc", F::Text, nullptr},
    {"AMLAID", F::Empty, nullptr}};

// Stores two rows for each loan of the file: the loan itself and one drawdown for its full amount.
// Both are batched separately and share the keys worked out at the start of the row.
void Run::loans()
{
    const QStringList cols = targets(kLoanMap);
    Insert ins = prepareInsert(S("LoanMast"), cols, true);
    Insert dd = prepareInsert(S("DrawDownMast"), {S("SID"), S("LoanID"), S("CustID"), S("TrxDate"), S("CompCode"),
        S("DrawDownAmt"), S("Payee"), S("Bank"), S("ChqNo"), S("Remarks"), S("UserID"), S("DateCreated")}, true);
    // Numbers the cases of the switch below from LoanID, 0, to ATMPinNo, 10. The numbers 3, 4 and
    // 7 have no case there, because Bank, LoanPurpose and SpecialSch are fixed before the first
    // row.
    const QVector<int> sp = specials(cols, {S("LoanID"), S("CustID"), S("InsRate"), S("Bank"), S("LoanPurpose"), S("LoanType"),
                                            S("StampingDate"), S("SpecialSch"), S("AMLACode"), S("AMLADesc"), S("ATMPinNo")});
    fixConstants(ins, kLoanMap, sp);
    // fixConstants leaves these three alone because they are in the own list, so they are fixed
    // here. If one were dropped from this loop, mappedRow would ask the lambda for it and the
    // default case would answer with the PIN. interestWord must be set before this step runs.
    for (const auto& [col, value] : {std::pair{S("Bank"), S("CASH")}, {S("LoanPurpose"), interestWord}, {S("SpecialSch"), S("0")}}) {
        const int i = int(cols.indexOf(col));
        fix(ins, i, bound(ins.cols.at(i), value, ins.table));
    }
    QVector<int> src(cols.size(), -1);
    perRow(7, S("LoanMast"), [&](const LegacyRow& r) {
        (void)r["LoanType"];
        // Made before mappedRow because the log line and the drawdown need the new keys too, not
        // only the loan row.
        const QString loanId = loanKey(r["LoanID"]);
        const QString custId = custKey(r["CustID"]);
        mappedRow(ins, kLoanMap, sp, src, r, [&](int own) -> QVariant {
            switch (own) {
            case 0: return loanId;
            case 1: return custId;
            case 2: {
                // The stored rate is twelve times the file's: 1.5 becomes 18. A missing rate does
                // not stop the import but leaves a line in the day log, under the loan's new key,
                // so that it can be found afterwards.
                const LegacyValue& rate = r["InsRate"];
                if (rate.isNull())
                    WriteDayLogLine(QStringLiteral("DB Conversion - loan %1 has no interest rate: imported as 0").arg(loanId));
                return sqlAmount(amountOf(rate, "InsRate") * 12);
            }
            // Only the exact text "Collateral" makes a loan secured. An empty type or another
            // spelling gives "Unsecured".
            case 5: return plainText(r["LoanType"]) == QLatin1String("Collateral") ? S("Secured") : S("Unsecured");
            case 6: {
                // A loan without a stamping date takes its transaction date instead.
                const QVariant st = dateOf(r["StampingDate"], "StampingDate", false);
                return st.isNull() ? dateOf(r["TrxDate"], "TrxDate", false) : st;
            }
            // The two AMLA columns are optional in the file. has() is asked first, and a file
            // without them gives empty text.
            case 8: return r.has(S("AMLACode")) ? plainText(r.value(S("AMLACode"))) : S("");
            case 9: return r.has(S("AMLADesc")) ? plainText(r.value(S("AMLADesc"))) : S("");
            // Only 10, the PIN, comes here, as long as 3, 4 and 7 stay fixed.
            default: return protectedPin(r["ATMPinNo"]);
            }
        });
        // The drawdown has no counterpart in this step's file rows, so its SID is a new document
        // number and not a mapped key.
        const QString sid = NextDocumentNo(S("DL"), comp, true);
        const QVariant trx = dateOf(r["TrxDate"], "TrxDate", false);
        // The drawdown repeats the loan's amount and uses its transaction date twice, as TrxDate
        // and as DateCreated. Payee, bank, cheque number and remarks are left empty.
        exec(dd, {sid, loanId, custId, trx, comp, sqlAmount(amountOf(r["LoanAmt"], "LoanAmt")), S(""), S(""),
                  S(""), S(""), S("OSTREL"), trx});
    }, &loanKeys);
    // Each insert keeps its own waiting rows, so both must be flushed; flushing one does nothing
    // for the other.
    flush(ins);
    flush(dd);
    rows(0);
}

// Some file columns feed two targets: PayAmt also fills InstalAmt, and PayDate also fills
// DateCreated. The file's Memo3 goes to AMLADesc while the target's Memo3 stays empty, and
// LateChargePerDay is kept as an amount in Memo5.
const Map kPayMap[] = {
    {"PayID", F::Text, "PayID"}, {"LoanID", F::Text, "LoanID"}, {"CustID", F::Text, "CustID"}, {"SchID", F::Text, "SchID"},
    {"CompCode", F::Comp, nullptr}, {"PayDate", F::Date, "PayDate"}, {"CollectInfoID", F::Text, "CollectInfoID"},
    {"PayAmt", F::Amount, "PayAmt"}, {"IntAmt", F::Amount, "IntAmt"}, {"ChargeAmt", F::Amount, "ChargeAmt"},
    {"CollectorAmt", F::Amount, "CollectorAmt"}, {"DiscAmt", F::Amount, "DiscAmt"}, {"Bank", F::Text, nullptr},
    {"ChqNo", F::Text, "ChqNo"}, {"SalesmanID", F::Text, "SalesmanID"}, {"SalesmanComm", F::Amount, "SalesmanComm"},
    {"LastDueDate", F::Date, "LastDueDate"}, {"NextDueDate", F::Date, "NextDueDate"},
    {"PaymentStatus", F::Text, "PaymentStatus"}, {"DeletePayID", F::Text, "DeletePayID"},
    {"OldLoanBal", F::Amount, "OldLoanBal"}, {"NewLoanBal", F::Amount, "NewLoanBal"}, {"PayableAmt", F::Amount, "PayableAmt"},
    {"IntChargeAmt", F::Amount, "IntChargeAmt"}, {"DragInt", F::Amount, "DragInt"}, {"Memo1", F::Text, "Memo1"},
    {"Memo2", F::Text, "Memo2"}, {"Memo3", F::Empty, nullptr}, {"Memo5", F::Amount, "LateChargePerDay"},
    {"UserID", F::Text, "UserID"}, {"DragLoan", F::Text, "DragLoan"}, {"Settlement", F::Text, "Settlement"},
    {"WithdrawDate", F::Date, "WithdrawDate"}, {"BankOpenBal", F::Amount, "BankOpenBal"},
    {"WithdrawAmt", F::Amount, "WithdrawAmt"}, {"RepaymentAmt", F::Amount, "RepaymentAmt"},
    {"BankinReturn", F::Amount, "BankinReturn"}, {"BankCloseBal", F::Amount, "BankCloseBal"},
    {"TopUpAmt", F::Amount, "TopUpAmt"}, {"TopTerm", F::Zero, nullptr}, {"TopAmt", F::Zero, nullptr},
    {"DateCreated", F::Date, "PayDate"}, {"InstalAmt", F::Amount, "PayAmt"}, {"PayExtra", F::Zero, nullptr},
    {"ReceiptNo", F::Text, "ReceiptNo"}, {"IntPay", F::Amount, "IntPay"}, {"CapPay", F::Amount, "CapPay"},
    {"LampiranStatus", F::Text, "LampiranStatus"}, {"AMLACode", F::Empty, nullptr}, {"AMLADesc", F::Text, "Memo3"},
    {"AMLAID", F::Empty, nullptr}};

// Works like customers(), but its keys depend on an earlier step: loans() must have filled
// loanKeys for payKey to find a payment's loan.
void Run::payments()
{
    const QStringList cols = targets(kPayMap);
    Insert ins = prepareInsert(S("PaymentMast"), cols, true);
    // Numbers the cases from PayID, 0, to ReceiptNo, 5. Number 3, Bank, has no case because it is
    // fixed below.
    const QVector<int> sp = specials(cols, {S("PayID"), S("LoanID"), S("CustID"), S("Bank"), S("DeletePayID"), S("ReceiptNo")});
    fixConstants(ins, kPayMap, sp);
    const int bank = int(cols.indexOf(S("Bank")));
    // Must come before the rows. Bank is in the own list, so fixConstants skips it, and left
    // unfixed it would reach the default case and receive a receipt number.
    fix(ins, bank, bound(ins.cols.at(bank), S("CASH"), ins.table));
    QVector<int> src(cols.size(), -1);
    perRow(10, S("PaymentMast"), [&](const LegacyRow& r) {
        (void)r["Memo3"];
        mappedRow(ins, kPayMap, sp, src, r, [&](int own) -> QVariant {
            switch (own) {
            // If loan "L5" was given the key "L9", payment "L5-2" asks for the key "L9-2". payKey
            // only looks the loan up and does not create its key; when none is found, the payment
            // code is mapped by itself.
            case 0: return payKey(plainText(r["PayID"]));
            case 1: return loanKey(r["LoanID"]);
            case 2: return custKey(r["CustID"]);
            case 4: {
                // Names another payment, so it goes through payKey as PayID does and follows that
                // payment to its new key. An empty value stays empty, as a key made for it would
                // point to a payment that does not exist.
                const QString d = plainText(r["DeletePayID"]);
                return d.isEmpty() ? d : payKey(d);
            }
            default: {
                // Receipt numbers have a map of their own, apart from the payment keys and from
                // the pool shared by customers and loans, so the same text may occur in both. A
                // payment without a receipt keeps an empty number.
                const QString d = plainText(r["ReceiptNo"]);
                return d.isEmpty() ? d : receiptKeys.map(comp, opt.clearData, d, "ReceiptNo");
            }
            }
        });
    }, &payKeys);
    flush(ins);
}

// Stores the referrers under their customer's mapped key, with the three address lines of the file
// gathered into the first address column.
void Run::referrers()
{
    Insert ins = prepareInsert(S("RefererMast"), {S("CustID"), S("RefererName"), S("RefererNIC"), S("RefererOIC"),
        S("RefererRelationship"), S("RefererComp"), S("RefererCompBiz"), S("RefererCompPos"), S("RefererCompIncome"),
        S("RefererCompAdd1"), S("RefererCompAdd2"), S("RefererCompAdd3"), S("RefererCompTel1"), S("RefererCompFax1"),
        S("RefererHP1"), S("Refereremail")}, true);
    perRow(12, S("RefererMast"), [&](const LegacyRow& r) {
        // Joins the lines without leaving gaps: "A", "" and "C" become "A" and "C" on two lines.
        // mergeAddress does not fit here, as it expects six parts with a postcode and a city.
        QString addr = plainText(r["RefererCompAdd1"]);
        for (const char* c : {"RefererCompAdd2", "RefererCompAdd3"}) {
            const QString line = plainText(r[c]);
            if (line.isEmpty()) continue;
            if (!addr.isEmpty()) addr += S("\r\n");
            addr += line;
        }
        // The second and third address columns are written empty because their text is already in
        // addr; filling them too would show those lines twice. Refereremail has no source here and
        // is left empty.
        exec(ins, {custKey(r["CustID"]), plainText(r["RefererName"]), plainText(r["RefererNIC"]), plainText(r["RefererOIC"]),
                   plainText(r["RefererRelationship"]), plainText(r["RefererComp"]), plainText(r["RefererCompBiz"]),
                   plainText(r["RefererCompPos"]), sqlAmount(amountOf(r["RefererCompIncome"], "RefererCompIncome")), addr,
                   S(""), S(""), plainText(r["RefererCompTel1"]), plainText(r["RefererCompFax1"]),
                   plainText(r["RefererHP1"]), S("")});
    });
    flush(ins);
}

// Copies the payment schedule, with the loan and customer codes turned into the keys the earlier
// steps gave them.
void Run::schedules()
{
    Insert ins = prepareInsert(S("SchMast"), {S("SchID"), S("LoanID"), S("CustID"), S("DueDate"), S("PayableAmt"),
        S("CapitalAmt"), S("InterestAmt"), S("IntChargeAmt"), S("IntAmt"), S("Payment"), S("CapitalPayment"),
        S("InterestPayment"), S("DragInt"), S("DragIntPaid"), S("LateInt"), S("LoanBal"), S("PayExtra"), S("IntDate"),
        S("FIntAmt")}, true);
    perRow(13, S("SchMast"), [&](const LegacyRow& r) {
        // Uses one name both to read the column and to label the amount, so it serves only columns
        // called the same in the file and in SchMast. The amount is passed on as it is, and exec
        // converts it to the column's type.
        auto a = [&](const char* c) { return QVariant::fromValue(amountOf(r[c], c)); };
        const QVariant due = dateOf(r["DueDate"], "DueDate", false);
        // SchID is copied unchanged, as kPayMap does for payments, so a payment still names the
        // right schedule line; mapping it in one place only would break that link. The due date
        // also serves as IntDate, and LateInt, PayExtra and FIntAmt start at 0.
        exec(ins, {plainText(r["SchID"]), loanKey(r["LoanID"]), custKey(r["CustID"]), due, a("PayableAmt"),
                   a("CapitalAmt"), a("InterestAmt"), a("IntChargeAmt"), a("IntAmt"), a("Payment"), a("CapitalPayment"),
                   a("InterestPayment"), a("DragInt"), a("DragIntPaid"), 0, a("LoanBal"), 0, due, 0});
    });
    // Sends the last schedule rows, which would otherwise stay in the batch when ins goes out of
    // scope.
    flush(ins);
}

} // namespace LegacyImport
