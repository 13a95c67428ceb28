#pragma once
// Suspicious transaction reports (AMLATrans): the fixed lists, the prefill from a customer,
// reading a report, and the save with the link from the opener's loan or payment.
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

// A report as its boxes hold it: column name -> text.
using StrReportValues = QMap<QString, QString>;

// Every column in the order the save writes it (TrxID first); insert and update share it.
const QStringList& StrReportColumns();

// The fixed lists, each with its blank first entry.
const QStringList& StrGenderEntries();
// The same entries as the customer screen's marital status, so a customer's value is offered.
const QStringList& StrMaritalStatusEntries();
const QStringList& StrGroundsEntries();

// Address line 1, then CR LF and each of lines 2 and 3 and the postcode when not empty, the
// city after a blank, CR LF and the state when not empty.
QString StrAddressBlock(const QString& add1, const QString& add2, const QString& add3, const QString& postCode,
                        const QString& city, const QString& state);

// A new report's values from the customer (TrxDate the given date text); nullopt when there
// is no such customer. Throws DbError.
std::optional<StrReportValues> StrPrefillFromCustomer(const QString& custId, const QString& today);

// A stored report in its display forms (dates dd-MM-yyyy, the amount "#,##0.00"); nullopt
// when there is no such report. Throws DbError.
std::optional<StrReportValues> ReadStrReport(const QString& trxId);

struct StrSaveInput {
    StrReportValues values;   // TrxID empty: a new report
    QString loanId;           // the loan to link ("" none)
    QString payId;            // the payment to link ("" none)
};
struct StrSaveOutcome {
    bool ok = false;
    bool created = false;
    QString trxId;            // the saved report's reference (empty on failure of a new one)
    QString error;            // the driver's or the check's description on failure
};
// One transaction: the report's insert (its reference drawn inside) or update, then the
// AMLAID of the loan and of the payment. Any failure, a link that finds no row included,
// rolls every step back.
StrSaveOutcome SaveStrReport(const StrSaveInput& in);

// The compliance officer printed on a company's report ("" when none). Throws DbError.
QString StrReportOfficer(const QString& compCode);
