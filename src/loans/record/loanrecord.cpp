/*
 * Turns a loan's values, held as text under their column names, into the column lists and SQL for
 * LoanMast. The insert list is the base: the update list is drawn from it by leaving out the
 * creation columns, so both keep one order. LoanColumnKindOf sorts a column into a kind, and the
 * two value writers, one for SQL literals and one for bound values, both switch on that kind. A
 * column added to the lists therefore also needs its kind set, or it is written as plain text.
 */
#include "loans/record/loanrecord.h"
#include "core/sqltext.h"
#include "core/dates.h"
#include "core/money.h"
#include <QSet>

namespace {
// Gives one guarantor's column names by adding the suffix to each base name: an empty suffix gives
// "GuarantorName", "2" gives "GuarantorName2". A name added to the base list therefore needs both
// columns in the table.
QStringList guarantorColumns(const QString& suffix)
{
    static const QStringList base = {
        "GuarantorName", "GuarantorNIC", "GuarantorOIC", "GuarantorOthIC", "GuarantorRelationship", "GuarantorComp",
        "GuarantorCompBiz", "GuarantorCompPos", "GuarantorCompIncome", "GuarantorCompAdd1", "GuarantorCompAdd2",
        "GuarantorCompAdd3", "GuarantorCompPostCode", "GuarantorCompCity", "GuarantorCompState", "GuarantorRace",
        "GuarantorGender", "GuarantorCompTel1", "GuarantorCompFax1", "GuarantorHP1", "GuarantorMN"};
    QStringList out;
    for (const QString& c : base) out << c + suffix;
    return out;
}
}

const QStringList& LoanMastColumns()
{
    // Built once, on the first call, and kept for the life of the program, so callers may hold the
    // reference. The position of a name matters only in that the insert writes its values in the
    // same order.
    static const QStringList cols = [] {
        QStringList c = {"LoanID", "CompCode", "CustID", "TrxDate", "LoanAmt", "LoanAmt2", "TopUpAmt", "InsRate",
                         "PayOutAmt", "DepositAmt", "LoanTerm", "ProcessFee", "LoanTypeID", "OfferDays", "FirstPayment",
                         "InstallmentAmt", "LastPayment", "NextDueDate", "IntType", "LateChargePerDay", "DragLoan"};
        c << guarantorColumns(QString()) << guarantorColumns(QStringLiteral("2"));
        c << QStringList{"SalesmanID", "SalesmanComm", "AdvertiseID", "LoanStatus", "LoanGroupID", "TotPay", "TotInt",
                         "TotCharge", "LoanBal", "TotDiscAmt", "LastPaymentDate", "TotCollectorAmt", "Bank", "BankBranch",
                         "Memo1", "Memo2", "Memo3", "Memo4", "Memo5", "LoanPurpose", "Introducer", "IntroducerAmt",
                         "LoanDuration", "OldLoanCode", "AgreementNo", "AgreementPrint", "NumberToText", "BankBook",
                         "ATMCardNo", "ATMPinNo", "NextCall", "LastPaymentNo", "UserID", "CloseBal", "SchChanged",
                         "LoanType", "DragIntType", "StampingDate", "Pic1", "Pic2", "DateCreated", "CollateralID",
                         "LoanTerm2", "InstallmentAmt2", "LastPayment2", "PayOutAmt2", "InsRate2", "TermInt", "OathsAmt",
                         "LegalFee", "MiscAmt", "DepositAmt2", "PayExtra", "SIBank", "SIBankBranch",
                         "SIBankContactPerson", "SIBankContactNo", "SIBankNo", "SIBankAmt", "SIBankDate",
                         "ForceSalesAmt", "ValuerName", "IntDate", "ValuerFrom", "ValuationDate", "PropertyStatus",
                         "PropertyAdd1", "PropertyType", "BuiltUpArea", "LandArea", "LandStatus", "LeaseHoldExpDate",
                         "ExpectRental", "TitleType", "TitleNo", "Mukim", "LotNoPTNo", "District", "SectionNo", "State",
                         "PurchasePrice", "PropertyLand", "BumiPrice", "Construction", "InsuranceComp", "SumInsured",
                         "CustID2", "CustName2", "CustNIC2", "CustAdd12", "MRTA", "LoanTerm3", "SpecialSch", "StopInt",
                         "OwnerName", "EndTermIntDate"};
        return c;
    }();
    return cols;
}

const QStringList& LoanMastAmlaColumns()
{
    static const QStringList cols = {"AMLACode", "AMLADesc", "AMLAID"};
    return cols;
}

const QStringList& LoanMastCreationColumns()
{
    static const QStringList cols = {"LoanID", "TotPay", "TotInt", "TotCharge", "TotDiscAmt", "TotCollectorAmt",
                                     "LastPaymentDate", "LastPaymentNo", "UserID", "CloseBal", "DateCreated", "PayExtra",
                                     "IntDate"};
    return cols;
}

const QStringList& LoanMastUpdateColumns()
{
    static const QStringList cols = [] {
        // Both iterators must belong to one list. They do because the function returns a reference
        // to its static list, not a fresh copy.
        const QSet<QString> skip(LoanMastCreationColumns().cbegin(), LoanMastCreationColumns().cend());
        QStringList out;
        // Walking the insert list keeps its order. LoanID is among the skipped names, so a rewrite
        // does not set the key it searches by.
        for (const QString& c : LoanMastColumns())
            if (!skip.contains(c)) out << c;
        return out;
    }();
    return cols;
}

QStringList LoanMastInsertColumns(bool amla)
{
    return amla ? LoanMastColumns() + LoanMastAmlaColumns() : LoanMastColumns();
}

QStringList LoanMastUpdateColumns(bool amla)
{
    return amla ? LoanMastUpdateColumns() + LoanMastAmlaColumns() : LoanMastUpdateColumns();
}

// Names are matched exactly, case included, and a name found nowhere falls through to Text. A
// number or date column missing from these sets would be quoted as it was typed instead of being
// parsed.
LoanColumnKind LoanColumnKindOf(const QString& column)
{
    static const QSet<QString> amounts = {
        "LoanAmt", "LoanAmt2", "TopUpAmt", "PayOutAmt", "DepositAmt", "ProcessFee", "FirstPayment", "InstallmentAmt",
        "LastPayment", "GuarantorCompIncome", "GuarantorCompIncome2", "SalesmanComm", "TotPay", "TotInt", "TotCharge",
        "LoanBal", "TotDiscAmt", "TotCollectorAmt", "IntroducerAmt", "CloseBal", "InstallmentAmt2", "LastPayment2",
        "PayOutAmt2", "TermInt", "OathsAmt", "LegalFee", "MiscAmt", "DepositAmt2", "PayExtra", "SIBankAmt",
        "ForceSalesAmt", "BuiltUpArea", "LandArea", "ExpectRental", "PurchasePrice", "PropertyLand", "BumiPrice",
        "Construction", "SumInsured"};
    static const QSet<QString> rates = {"InsRate", "LateChargePerDay", "InsRate2"};
    static const QSet<QString> counts = {"OfferDays", "LoanTerm2", "LoanTerm3"};
    static const QSet<QString> dates = {"TrxDate", "NextDueDate", "LastPaymentDate", "LoanDuration", "NextCall",
                                        "StampingDate", "IntDate", "SIBankDate", "ValuationDate", "LeaseHoldExpDate",
                                        "StopInt", "EndTermIntDate"};
    if (amounts.contains(column)) return LoanColumnKind::Amount;
    if (rates.contains(column)) return LoanColumnKind::Rate;
    if (counts.contains(column)) return LoanColumnKind::Count;
    if (dates.contains(column)) return LoanColumnKind::Date;
    // LoanTerm is a count stored as text, unlike LoanTerm2 and LoanTerm3, which are in the counts
    // set and are written as numbers.
    if (column == QLatin1String("LoanTerm")) return LoanColumnKind::CountText;
    if (column == QLatin1String("SchChanged")) return LoanColumnKind::Flag;
    if (column == QLatin1String("AgreementPrint") || column == QLatin1String("SpecialSch")) return LoanColumnKind::FlagText;
    if (column == QLatin1String("DragLoan")) return LoanColumnKind::IndexText;
    if (column == QLatin1String("DateCreated")) return LoanColumnKind::DateTime;
    return LoanColumnKind::Text;
}

// Writes a value as a literal inside the SQL text, whereas LoanBoundValue gives it for a
// placeholder. Only the Text kind keeps its outer spaces; the others are trimmed first.
QString LoanSqlValue(const QString& column, const QString& text)
{
    switch (LoanColumnKindOf(column)) {
    case LoanColumnKind::Amount:
    case LoanColumnKind::Rate:
    case LoanColumnKind::Count:
    case LoanColumnKind::Flag: return SqlNumber(text.trimmed());
    case LoanColumnKind::Date: return SqlDate(text.trimmed());
    case LoanColumnKind::DateTime: return SqlDateTime(text.trimmed());
    case LoanColumnKind::CountText:
    case LoanColumnKind::FlagText:
    case LoanColumnKind::IndexText: return QuoteSql(text.trimmed());
    case LoanColumnKind::Text: break;
    }
    return QuoteSql(text);
}

QString LoanInsertSql(const LoanFields& f, bool amla)
{
    const QStringList cols = LoanMastInsertColumns(amla);
    QStringList values;
    // One value for each column, in the same order. A column missing from the fields gives an
    // empty string here, so it is written as its kind's empty value and not left out.
    for (const QString& c : cols) values << LoanSqlValue(c, f.value(c));
    // Both texts go into one arg call, which fills the places in a single pass. With chained
    // calls, a "%2" typed inside a value would be taken for a place to fill.
    return QStringLiteral("INSERT INTO LoanMast (%1) VALUES (%2)")
        .arg(cols.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
}

QString LoanUpdateSql(const LoanFields& f, bool amla)
{
    QStringList sets;
    // Every update column is set, present in the fields or not, so the fields must hold the whole
    // loan: a missing column would overwrite the stored value with an empty one.
    for (const QString& c : LoanMastUpdateColumns(amla)) sets << c + QStringLiteral(" = ") + LoanSqlValue(c, f.value(c));
    return QStringLiteral("UPDATE LoanMast SET %1 WHERE LoanID = %2")
        .arg(sets.join(QStringLiteral(", ")), QuoteSql(f.value(QStringLiteral("LoanID"))));
}

// Reads the text by the column's kind and throws when it cannot be read, naming the column and
// quoting the text as typed. The caller's transaction then ends before anything is sent for that
// row.
QVariant LoanBoundValue(const QString& column, const QString& text)
{
    const QString t = text.trimmed();
    auto refuse = [&](const char* what) {
        return SqlValueError(QStringLiteral("%1: \"%2\" is not %3").arg(column, text, QString::fromLatin1(what)));
    };
    switch (LoanColumnKindOf(column)) {
    case LoanColumnKind::Amount: {
        if (t.isEmpty()) return Money().toSql();
        const auto m = Money::parse(t);
        if (!m) throw refuse("a number");
        return m->toSql();
    }
    case LoanColumnKind::Rate:
    case LoanColumnKind::Count:
    case LoanColumnKind::Flag: {
        if (t.isEmpty()) return 0;
        bool ok = false;
        // Full-width digits are narrowed and commas dropped before reading, so "1,200" is read as
        // 1200.
        QString plain = NarrowFullWidth(t);
        plain.remove(QLatin1Char(','));
        const qint64 n = plain.toLongLong(&ok);
        // A whole number is tried first, so "12" is bound as the integer 12, while "12.5" fails
        // that and is bound as a double.
        if (ok) return n;
        const double d = plain.toDouble(&ok);
        if (!ok) throw refuse("a number");
        return d;
    }
    case LoanColumnKind::Date: {
        // A null that still carries the date type, so the parameter is bound as an empty date and
        // not as a value of no type.
        if (t.isEmpty()) return QVariant(QMetaType::fromType<QDate>());
        const auto d = ParseDate(t);
        if (!d) throw refuse("a date");
        return *d;
    }
    case LoanColumnKind::DateTime: {
        if (t.isEmpty()) return QVariant(QMetaType::fromType<QString>());
        const auto d = ParseDateTime(t);
        if (!d) throw refuse("a date");
        // Bound as text in year-first order. Without an AM/PM mark in the format, "hh" is the
        // 24-hour clock, so 3 pm is written as 15.
        return d->toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    case LoanColumnKind::CountText:
    case LoanColumnKind::FlagText:
    case LoanColumnKind::IndexText: return t;
    case LoanColumnKind::Text: break;
    }
    // Qt binds a null string as SQL NULL. A column absent from the fields gives such a null
    // string, so it is turned into an empty string that is not null.
    return text.isNull() ? QString::fromLatin1("", 0) : text;
}
