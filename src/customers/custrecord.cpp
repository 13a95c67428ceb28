/*
 * Holds the column lists of the customer and referrer tables and the kind of value each customer
 * column takes, from which SQL statements and their bound values can be built. The update list is
 * derived from the insert list, so a column added there is also updated unless it is skipped by
 * name. Each list is built on first use and returned by reference. The PIN functions pass the
 * protection itself to the secrets helpers.
 */
#include "customers/custrecord.h"
#include "lookup/secrets.h"
#include <QSet>

// The order is part of the contract: an insert takes both its column names and its values from
// this list. A new column that is not plain text also has to be added to CustColumnKindOf.
const QStringList& CustMastColumns()
{
    static const QStringList cols = {
        "CustID", "TrxDate", "CompCode", "CustName", "CustNickName", "CustNIC", "CustOIC", "CustOthIC", "CustGender",
        "CustRace", "AreaCode", "Employer", "TotLoan", "TotLoanAmt2", "TotLoanBal", "TotTopUpAmt", "CustAdd1",
        "CustAdd2", "CustAdd3", "CustPostCode", "CustState", "CustCity", "CustTel1", "CustTel2", "CustFax", "CustHP1",
        "CustHP2", "CustStatus", "CustComp", "CustCompBiz", "CustCompPos", "CustCompIncome", "CustCompAdd1",
        "CustCompAdd2", "CustCompAdd3", "CustCompPostCode", "CustCompTel1", "CustCompTel2", "CustCompFax",
        "CustCompName2", "CustCompPos2", "CustCompWork2", "CustSpouseName", "CustSpouseNIC", "CustSpouseOIC",
        "CustSpouseComp", "CustSpouseCompBiz", "CustSpouseCompPos", "CustSpouseCompIncome", "CustSpouseCompAdd1",
        "CustSpouseCompAdd2", "CustSpouseCompAdd3", "CustSpouseCompCity", "CustSpouseCompState",
        "CustSpouseCompPostCode", "CustSpouseCompTel1", "CustSpouseCompFax1", "CustSpouseHP1", "CustSpouseRace",
        "CustSpouseGender", "CustSpouseDOB", "Pic1", "Pic2", "Pic3", "Pic4", "Pic5", "Pic6", "CustVehicleNo",
        "CustVehicleModel", "CustChild", "CompCatCode", "UserID", "DOB", "HouseStatus", "JobType", "StartWorkDate",
        "EndWorkDate", "SalaryDate", "ATMCardNo", "ATMPinNo", "BankAccNo", "BankTransferName", "BankCagaran", "Remark",
        "DateCreated", "MaritalStatus", "WargaNegara", "MotherName", "OldCode", "CompNo", "email", "CustSpouseemail",
        "PreLanguage", "Academic", "HouseLiving", "CreditLimit", "CreditLimitType"};
    return cols;
}

// Names are matched exactly, and one that is not listed counts as Text. SalaryDate is such a case:
// despite its name it is handled as text.
CustColumnKind CustColumnKindOf(const QString& column)
{
    static const QSet<QString> amounts = {"TotLoan", "TotLoanAmt2", "TotLoanBal", "TotTopUpAmt", "CustCompIncome",
                                          "CustSpouseCompIncome", "CreditLimit"};
    static const QSet<QString> dates = {"TrxDate", "CustSpouseDOB", "DOB", "StartWorkDate", "EndWorkDate"};
    if (amounts.contains(column)) return CustColumnKind::Amount;
    if (dates.contains(column)) return CustColumnKind::Date;
    if (column == QLatin1String("CustChild")) return CustColumnKind::Whole;
    if (column == QLatin1String("DateCreated")) return CustColumnKind::DateTime;
    return CustColumnKind::Text;
}

const QStringList& CustMastUpdateColumns()
{
    static const QStringList cols = [] {
        // The seven skipped names keep an edit from overwriting the key, the loan totals and the
        // record of who created the customer and when.
        static const QSet<QString> skip = {"CustID", "TotLoan", "TotLoanAmt2", "TotLoanBal", "TotTopUpAmt", "UserID",
                                           "DateCreated"};
        QStringList out;
        for (const QString& c : CustMastColumns())
            if (!skip.contains(c)) out << c;
        return out;
    }();
    return cols;
}

// Positions matter here. RefererCompIncome is at index 7, and SaveCustomerRecord binds that index
// as an amount, so a column put before it means changing that index too.
const QStringList& RefererColumns()
{
    static const QStringList cols = {"RefererName", "RefererNIC", "RefererOIC", "RefererRelationship", "RefererComp",
                                     "RefererCompBiz", "RefererCompPos", "RefererCompIncome", "RefererCompAdd1",
                                     "RefererCompAdd2", "RefererCompAdd3", "RefererCompTel1", "RefererCompFax1",
                                     "RefererHP1", "Refereremail"};
    return cols;
}

// Callers must test for nullopt before storing, as an empty PIN is a valid result.
std::optional<QString> ProtectPin(const QString& typedPin, const QString& unreadable, QString* error)
{
    return StoreHeldSecret(typedPin, unreadable, error);
}

std::optional<QString> RevealPin(const QString& stored, QString* error)
{
    // A value without the encrypted form is returned unchanged and leaves error untouched, so only
    // encrypted values can fail here.
    if (!IsEncryptedSecret(stored)) return stored;
    return DecryptSecret(stored, error);
}
