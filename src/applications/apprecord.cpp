/*
 * Describes the AppMast row as data: an ordered column list, a kind for each column and the rule
 * that turns a field's text into the value bound for that kind. A save walks one of the two lists,
 * the full one for an insert or the derived one for an update, and passes each text through
 * AppColumnValue, which asks AppColumnKindOf how to read it. The other functions hold the status
 * and role sets, draw and take apart application codes, and read a stored row back.
 */
#include "applications/apprecord.h"
#include "core/dates.h"
#include "core/money.h"
#include "core/numbering.h"
#include "schedule/calculators.h"
#include <QSet>

const QStringList& AppMastColumns()
{
    // The insert takes both its column names and its values from this list, so the two stay in
    // step. A column added here also enters the update unless it is named in the set of
    // AppMastUpdateColumns, and it is bound as text unless AppColumnKindOf knows it.
    static const QStringList cols = {
        "AppID", "LoanID", "CustID", "TrxDate", "NextDueDate", "LoanAmt2", "TopUpAmt", "LoanAmt", "LoanTypeID",
        "LoanType", "DragLoan", "LoanPurpose", "InsRate", "LoanTerm", "InstallmentAmt", "LastPayment", "TermInt",
        "LoanBal", "CollateralID", "Memo2", "Memo4", "ValuerFrom", "PropertyType", "PropertyStatus", "BuiltUpArea",
        "LandArea", "LandStatus", "LeaseHoldExpDate", "PropertyAdd1", "ValuerName", "ValuationDate", "ForceSalesAmt",
        "ExpectRental", "AppStatus", "AppStatus2", "ApprovedUser", "ApprovedUser2", "ApprovalDate", "ApprovalDate2",
        "Remarks", "UserID", "DateCreated", "TitleType", "TitleNo", "Mukim", "LotNoPTNo", "District", "SectionNo",
        "State", "PurchasePrice", "PropertyLand", "BumiPrice", "Construction", "InsuranceComp", "SumInsured", "MRTA",
        "Opt1", "Opt2", "Opt3", "Opt4", "Opt5", "OtherCond", "LoanTerm3", "MS"};
    return cols;
}

AppColumnKind AppColumnKindOf(const QString& column)
{
    static const QSet<QString> amounts = {"LoanAmt2", "TopUpAmt", "LoanAmt", "InsRate", "InstallmentAmt",
                                          "LastPayment", "TermInt", "LoanBal", "Memo4", "ForceSalesAmt",
                                          "ExpectRental", "PurchasePrice", "PropertyLand", "BumiPrice",
                                          "Construction", "SumInsured"};
    static const QSet<QString> counts = {"LoanTerm", "BuiltUpArea", "LandArea", "LoanTerm3"};
    static const QSet<QString> dates = {"TrxDate", "NextDueDate", "LeaseHoldExpDate", "ValuationDate"};
    static const QSet<QString> dateTimes = {"ApprovalDate", "ApprovalDate2", "DateCreated"};
    static const QSet<QString> flags = {"Opt1", "Opt2", "Opt3", "Opt4", "Opt5"};
    if (amounts.contains(column)) return AppColumnKind::Amount;
    if (counts.contains(column)) return AppColumnKind::Count;
    if (dates.contains(column)) return AppColumnKind::Date;
    if (dateTimes.contains(column)) return AppColumnKind::DateTime;
    if (flags.contains(column)) return AppColumnKind::Flag;
    if (column == QLatin1String("DragLoan")) return AppColumnKind::Position;
    // A column found in none of the sets is text, so a new amount or date column must be added
    // above or its text is bound without any check.
    return AppColumnKind::Text;
}

const QStringList& AppMastUpdateColumns()
{
    static const QStringList cols = [] {
        // These are written by the first save and left out of later ones, so an update cannot
        // change them whatever the fields carry.
        static const QSet<QString> once = {"AppID", "LoanID", "CustID", "UserID", "DateCreated"};
        QStringList out;
        for (const QString& c : AppMastColumns())
            if (!once.contains(c)) out << c;
        return out;
    }();
    return cols;
}

std::optional<QVariant> AppColumnValue(const QString& column, const QString& text, QString* error)
{
    // The trimmed text is used to read the typed kinds. A text column keeps its outer spaces, and
    // the refusal quotes the text as it was given.
    const QString t = text.trimmed();
    auto refuse = [&]() -> std::optional<QVariant> {
        if (error) *error = QStringLiteral("%1: \"%2\" cannot be stored").arg(column, text);
        return std::nullopt;
    };
    switch (AppColumnKindOf(column)) {
    case AppColumnKind::Text: return QVariant(text);
    case AppColumnKind::Date: {
        // The null still carries its date type, so a caller can tell the kind of an empty value
        // from its metatype.
        if (t.isEmpty()) return QVariant(QMetaType::fromType<QDate>());
        const auto d = ParseDate(t);
        if (!d) return refuse();
        return QVariant(*d);
    }
    case AppColumnKind::DateTime: {
        if (t.isEmpty()) return QVariant(QMetaType::fromType<QDateTime>());
        const auto d = ParseDateTime(t);
        if (!d) return refuse();
        return QVariant(*d);
    }
    case AppColumnKind::Amount: {
        if (t.isEmpty()) return QVariant(Money().toSql());
        const auto m = Money::parse(t);
        if (!m) return refuse();
        return QVariant(m->toSql());
    }
    case AppColumnKind::Count:
    case AppColumnKind::Position: {
        if (t.isEmpty()) return QVariant(qint64(0));
        const auto n = ParseWholeText(t);
        if (!n) return refuse();
        return QVariant(qint64(*n));
    }
    case AppColumnKind::Flag:
        if (t.isEmpty() || t == QLatin1String("0")) return QVariant(0);
        if (t == QLatin1String("1")) return QVariant(1);
        return refuse();
    }
    return refuse();
}

const QStringList& AppStatusValues()
{
    static const QStringList v = {"Pending", "Processing", "Approved", "Rejected", "Cancel"};
    return v;
}

const QStringList& AppStatus2Values()
{
    static const QStringList v = {"", "Approved", "Rejected"};
    return v;
}

const QStringList& AppLinkRoles()
{
    static const QStringList v = {"Applicant", "Guarantor", "Chargor"};
    return v;
}

bool ApprovedForLending(const QString& appStatus, const QString& appStatus2, const QString& loanId)
{
    return appStatus == QLatin1String("Approved") && appStatus2 == QLatin1String("Approved") && loanId.isEmpty();
}

QString NextApplicationCode(const QString& compCode)
{
    if (compCode.isEmpty()) throw DbError(QStringLiteral("Company Code is required"));
    // A counter left behind its codes (a restored backup) moves past the codes already stored.
    const QString key = compCode + QStringLiteral("#AP");
    // The callback answers whether a number is taken. For company "X" and number 7 it looks for
    // "X#AP0007", so the key and the padding must match the form of the codes in AppMast.
    return NextDocumentNo(QStringLiteral("AP"), compCode, true, [&key](qint64 n) {
        return QueryValue(QStringLiteral("SELECT COUNT(*) FROM AppMast WHERE AppID = ?"), {key + PadNumber(n, 4)}).toInt() > 0;
    });
}

QString ApplicationCompany(const QString& appId)
{
    // "X#AP0007" gives "X"; a code without "#" gives an empty company.
    const int hash = appId.indexOf(QLatin1Char('#'));
    return hash < 0 ? QString() : appId.left(hash);
}

Recordset ReadApplicationRow(const QString& appId)
{
    return OpenQuery(QStringLiteral("SELECT * FROM AppMast WHERE AppID = ?"), {appId});
}
