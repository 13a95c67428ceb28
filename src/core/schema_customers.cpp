/*
 * Adds the customer and loan-application tables to a catalogue, as descriptions of columns, keys
 * and indexes rather than as SQL. The one entry point fills the Catalog passed by reference; it
 * returns nothing and keeps no state between calls. Two codes join the tables: CustID ties
 * referers, documents and applications to a customer, and AppID ties links, history and MRTA rows
 * to an application. None of the definitions passed here states a foreign key, so code that writes
 * the rows has to keep those codes matched.
 */
#include "core/schema.h"

namespace {
// fromLatin1 turns each byte into one character, so literals passed here must stay within Latin-1;
// a UTF-8 letter of two bytes would become two characters. The unnamed namespace lets the other
// schema sources define their own S without a clash at link time, but two of them merged into one
// translation unit would define it twice.
const QString S(const char* s) { return QString::fromLatin1(s); }
}

void DeclareCustomerTables(Catalog& c)
{
    // A spec is a name, a colon and a type: "CustID:t50!" is text of 50 characters, with "!"
    // marking it required. An index serves a search from its leftmost column on, so "CompCode,
    // CustName" gives one company's customers by name but does not help a search by name alone. In
    // IX_CustMast_NameComp, CustID settles the order of equal names, and CompCode comes last just
    // to be read without visiting the row. SalaryDate is text, so it sorts as text, unlike the "d"
    // columns.
    c.add({S("CustMast"), Store::Business, Cols({
        "CustID:t50!", "TrxDate:d", "CompCode:t50", "CustName:t255", "CustNickName:t255", "CustNIC:t50",
        "CustOIC:t50", "CustOthIC:t50", "CustGender:t50", "CustRace:t50", "AreaCode:t50", "Employer:t100",
        "TotLoan:m", "TotLoanAmt2:m", "TotLoanBal:m", "TotTopUpAmt:m", "CustAdd1:t255", "CustAdd2:t255",
        "CustAdd3:t255", "CustPostCode:t50", "CustState:t100", "CustCity:t100", "CustTel1:t50",
        "CustTel2:t50", "CustFax:t50", "CustHP1:t50", "CustHP2:t50", "CustStatus:t50", "CustComp:t255",
        "CustCompBiz:t255", "CustCompPos:t100", "CustCompIncome:m", "CustCompAdd1:t255", "CustCompAdd2:t255",
        "CustCompAdd3:t255", "CustCompPostCode:t50", "CustCompTel1:t50", "CustCompTel2:t50",
        "CustCompFax:t50", "CustCompName2:t255", "CustCompPos2:t100", "CustCompWork2:t100",
        "CustSpouseName:t255", "CustSpouseNIC:t50", "CustSpouseOIC:t50", "CustSpouseComp:t255",
        "CustSpouseCompBiz:t255", "CustSpouseCompPos:t100", "CustSpouseCompIncome:m",
        "CustSpouseCompAdd1:t255", "CustSpouseCompAdd2:t255", "CustSpouseCompAdd3:t255",
        "CustSpouseCompCity:t100", "CustSpouseCompState:t100", "CustSpouseCompPostCode:t50",
        "CustSpouseCompTel1:t50", "CustSpouseCompFax1:t50", "CustSpouseHP1:t50", "CustSpouseRace:t50",
        "CustSpouseGender:t50", "CustSpouseDOB:d", "Pic1:t255", "Pic2:t255", "Pic3:t255", "Pic4:t255",
        "Pic5:t255", "Pic6:t255", "CustVehicleNo:t50", "CustVehicleModel:t100", "CustChild:i",
        "CompCatCode:t50", "UserID:t50", "DOB:d", "HouseStatus:t50", "JobType:t50", "StartWorkDate:d",
        "EndWorkDate:d", "SalaryDate:t50", "ATMCardNo:t50", "ATMPinNo:t255", "BankAccNo:t50",
        "BankTransferName:t255", "BankCagaran:t100", "Remark:t255", "DateCreated:d", "MaritalStatus:t50",
        "WargaNegara:t100", "MotherName:t255", "OldCode:t50", "CompNo:t50", "email:t100",
        "CustSpouseemail:t100", "PreLanguage:t100", "Academic:t50", "HouseLiving:t100", "CreditLimit:m",
        "CreditLimitType:t50", "AppID:t50"}),
           {S("CustID")}, {},
           {Ix(S("IX_CustMast_CustName"), S("CustName")), Ix(S("IX_CustMast_CustNIC"), S("CustNIC")),
            Ix(S("IX_CustMast_CustOIC"), S("CustOIC")), Ix(S("IX_CustMast_CustOthIC"), S("CustOthIC")),
            Ix(S("IX_CustMast_CompCode"), S("CompCode, CustName")), Ix(S("IX_CustMast_CustHP1"), S("CustHP1")),
            // The customer lookup's orders with the company: walked in order, each row's company read from the index;
            // the name of a loan's or payment's customer likewise.
            Ix(S("IX_CustMast_IDComp"), S("CustID, CompCode, CustName")), Ix(S("IX_CustMast_NameComp"), S("CustName, CustID, CompCode")),
            Ix(S("IX_CustMast_CompID"), S("CompCode, CustID")), Ix(S("IX_CustMast_OldCodeComp"), S("OldCode, CustID, CompCode"))},
           {}});
    // No primary key is given, so a customer may have several referers and no key stops the same
    // one being entered twice. The rows are reached by CustID, and the index then yields them in
    // order of RefererName.
    c.add({S("RefererMast"), Store::Business, Cols({
        "CustID:t50", "RefererName:t255", "RefererNIC:t50", "RefererOIC:t50", "RefererRelationship:t100",
        "RefererComp:t255", "RefererCompBiz:t255", "RefererCompPos:t100", "RefererCompIncome:m",
        "RefererCompAdd1:t255", "RefererCompAdd2:t255", "RefererCompAdd3:t255", "RefererCompTel1:t50",
        "RefererCompFax1:t50", "RefererHP1:t50", "Refereremail:t100"}),
           {}, {},
           {Ix(S("IX_RefererMast_CustID"), S("CustID, RefererName")), Ix(S("IX_RefererMast_RefererNIC"), S("RefererNIC"))},
           {}});
    // Also without a primary key: CustID with DocNo is the search order, not a declared identity.
    // Code that numbers a customer's documents must itself avoid giving out a DocNo twice.
    c.add({S("DocumentMast"), Store::Business, Cols({
        "CustID:t50", "DocNo:i", "CompCode:t50", "DocDesc:t255", "DocName:t255", "UserID:t50",
        "DateCreated:d"}),
           {}, {},
           {Ix(S("IX_DocumentMast_CustID"), S("CustID, DocNo"))}, {}});

    // LoanID is not required, so an application can be stored before it has a loan; its index
    // finds the application from the loan. Some types differ from the columns of the same name in
    // LoanMast: BuiltUpArea and LandArea are integers here but money there, and InsRate is money
    // here but "f" there. An area of 1200.5 in LoanMast therefore has no exact counterpart in this
    // table.
    c.add({S("AppMast"), Store::Business, Cols({
        "AppID:t50!", "LoanID:t50", "CustID:t50", "TrxDate:d", "NextDueDate:d", "LoanAmt2:m", "TopUpAmt:m",
        "LoanAmt:m", "LoanTypeID:t50", "LoanType:t50", "DragLoan:i", "LoanPurpose:t50", "InsRate:m",
        "LoanTerm:i", "InstallmentAmt:m", "LastPayment:m", "TermInt:m", "LoanBal:m", "CollateralID:t50",
        "Memo2:t300", "Memo4:m", "ValuerFrom:t100", "PropertyType:t50", "PropertyStatus:t50",
        "BuiltUpArea:i", "LandArea:i", "LandStatus:t50", "LeaseHoldExpDate:d", "PropertyAdd1:t300",
        "ValuerName:t100", "ValuationDate:d", "ForceSalesAmt:m", "ExpectRental:m", "AppStatus:t50",
        "AppStatus2:t50", "ApprovedUser:t50", "ApprovedUser2:t50", "ApprovalDate:d", "ApprovalDate2:d",
        "Remarks:t300", "UserID:t50", "DateCreated:d", "TitleType:t100", "TitleNo:t100", "Mukim:t100",
        "LotNoPTNo:t100", "District:t100", "SectionNo:t100", "State:t100", "PurchasePrice:m",
        "PropertyLand:m", "BumiPrice:m", "Construction:m", "InsuranceComp:t100", "SumInsured:m", "MRTA:t300",
        "Opt1:i", "Opt2:i", "Opt3:i", "Opt4:i", "Opt5:i", "OtherCond:t300", "LoanTerm3:i", "MS:t100"}),
           {S("AppID")}, {},
           {Ix(S("IX_AppMast_CustID"), S("CustID")), Ix(S("IX_AppMast_TrxDate"), S("TrxDate")),
            Ix(S("IX_AppMast_LoanID"), S("LoanID"))},
           {}});
    // The key is the pair, so application A1 can link to customers C1 and C2, but a second row for
    // A1 and C1 is refused. The key serves searches by application; the index on CustID serves the
    // other direction, from a customer to the linked applications.
    c.add({S("AppMastLink"), Store::Business, Cols({"AppID:t50!", "CustID:t50!", "AppType:t50", "Relationship:t100"}),
           {S("AppID"), S("CustID")}, {}, {Ix(S("IX_AppMastLink_CustID"), S("CustID"))}, {}});
    // AppSeq numbers the entries within one application, so A1/1, A1/2 and A2/1 can stand
    // together. The key begins with AppID and so returns a single application's history in
    // sequence without a further index.
    c.add({S("AppHist"), Store::Business, Cols({"AppID:t50!", "AppSeq:i!", "TrxDate:d", "AppDesc:t255", "UserID:t50",
           "DateCreated:d"}),
           {S("AppID"), S("AppSeq")}, {}, {}, {}});
    c.add({S("MRTAMast"), Store::Business, Cols({"AppID:t50!", "AppSeq:i!", "MRTAName:t255", "MRTASumInsured:m",
           "MRTAPremium:m"}),
           {S("AppID"), S("AppSeq")}, {}, {}, {}});
}
