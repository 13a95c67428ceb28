/*
 * Reads a stored application and turns each column into the text its control shows.
 * ReadApplicationForScreen walks ApplicationLoadOrder and picks a formatter by the kind
 * AppColumnKindOf gives, so the order of the fields comes from that list and not from the row.
 * Database errors are caught here and come back as a result or an empty name.
 */
#include "applications/appload.h"
#include "applications/apprecord.h"
#include "core/db.h"
#include "core/format.h"

// A column left out of this list is never handed to the screen, even when the row holds it.
const QStringList& ApplicationLoadOrder()
{
    static const QStringList order = {
        "AppID", "LoanID", "CustID", "TrxDate", "NextDueDate", "LoanAmt2", "TopUpAmt", "LoanAmt", "LoanTypeID",
        "LoanType", "DragLoan", "LoanPurpose", "InsRate", "LoanTerm", "InstallmentAmt", "LastPayment", "TermInt",
        "LoanBal", "CollateralID", "Memo2", "Memo4", "ValuerFrom", "PropertyType", "BuiltUpArea", "LandArea",
        "LandStatus", "PropertyStatus", "LeaseHoldExpDate", "PropertyAdd1", "ValuerName", "ValuationDate",
        "ForceSalesAmt", "ExpectRental", "UserID", "AppStatus", "AppStatus2", "ApprovedUser", "ApprovedUser2",
        "ApprovalDate", "ApprovalDate2", "Remarks", "TitleType", "TitleNo", "Mukim", "LotNoPTNo", "District",
        "SectionNo", "State", "PurchasePrice", "PropertyLand", "BumiPrice", "Construction", "InsuranceComp",
        "SumInsured", "MRTA", "Opt1", "Opt2", "Opt3", "Opt4", "Opt5", "OtherCond", "LoanTerm3", "MS"};
    return order;
}

ApplicationRead ReadApplicationForScreen(const QString& appId)
{
    ApplicationRead out;
    try {
        const Recordset rs = ReadApplicationRow(appId);
        // A missing row is an ordinary outcome with its own result, kept apart from a failed read.
        if (rs.isEmpty()) {
            out.result = ApplicationRead::NotFound;
            return out;
        }
        for (const QString& c : ApplicationLoadOrder()) {
            const QVariant v = rs.value(0, c);
            QString text;
            switch (AppColumnKindOf(c)) {
            case AppColumnKind::Text: text = NullToEmpty(v); break;
            case AppColumnKind::Date: text = FormatDate(v); break;
            case AppColumnKind::DateTime: text = FormatDateTime(v); break;
            case AppColumnKind::Amount: text = FormatMoney(v); break;
            // These three kinds share the number form, so a flag reaches the screen as a number
            // and not as a word.
            case AppColumnKind::Count:
            case AppColumnKind::Flag:
            case AppColumnKind::Position: text = FormatCount(v); break;
            }
            out.fields.push_back({c, text});
        }
        // This second read can fail after the fields were filled, leaving a Failed result with
        // fields in it. Callers have to test the result before using them.
        out.custName = QueryValue(QStringLiteral("SELECT CustName FROM CustMast WHERE CustID = ?"),
                                  {rs.text(0, QStringLiteral("CustID"))});
        out.result = ApplicationRead::Loaded;
    } catch (const DbError& e) {
        out.result = ApplicationRead::Failed;
        out.error = e.text();
    }
    return out;
}

// A database error is dropped without a message, so the caller cannot tell a failed read from an
// unknown customer.
QString ApplicationCustomerName(const QString& custId)
{
    QString name;
    try {
        name = QueryValue(QStringLiteral("SELECT CustName FROM CustMast WHERE CustID = ?"), {custId});
    } catch (const DbError&) {}
    return name;
}

QString ApplicationNotFoundMessage(const QString& appId)
{
    return QStringLiteral("Application ") + appId + QStringLiteral(" not found");
}

QString ApplicationReadErrorMessage(const QString& description)
{
    return QStringLiteral("an error occur during reading record\n") + description;
}
