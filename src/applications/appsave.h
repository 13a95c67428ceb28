#pragma once
// Saving an application: the Save button's checks in their order, the MRTA summary, and the
// row writes (the application, its main-applicant link, its history and MRTA lines) in one
// transaction.
#include <QHash>
#include <QString>
#include <QVector>

// The screen's fields by AppMast column (lists by their text; DragLoan the scheme's
// position, Opt1 to Opt5 "1" or "0").
using ApplicationFields = QHash<QString, QString>;

// The first failing check of the Save button, or an empty message. Fills what the checks
// set on the way: an empty TopUpAmt or TermInt "0.00"; for a new application (no AppID)
// AppStatus "Pending" and an empty AppStatus2.
struct AppSaveCheck {
    QString message;   // empty: every check passed
    QString field;     // the control the message is about
    bool ok() const { return message.isEmpty(); }
};
AppSaveCheck CheckApplicationSave(ApplicationFields& f);

// One line of the history grid (columns 1 to 4) and of the MRTA grid (columns 0 to 2).
struct HistoryLine {
    QString date, desc, user, created;
};
struct MrtaLine {
    QString name, sumInsured, premium;
};

// The stored lines of an application in their grid forms (dates dd-MM-yyyy, stamps
// dd-MM-yyyy hh:mm:ss, amounts #,##0.00), by AppSeq. Throw DbError.
QVector<HistoryLine> ReadApplicationHistory(const QString& appId);
QVector<MrtaLine> ReadMrtaLines(const QString& appId);

// One line per MRTA line: name / sum insured / premium (amounts "#,##0.00", an empty cell an
// empty part), joined by CR LF and cut at 300 characters.
QString BuildMrtaSummary(const QVector<MrtaLine>& lines);

// Replace the stored lines of the application by the lines that have a date (history) or a
// name (MRTA), numbered from 1. A history line keeps the stamp it carries; a line without
// one gets the server time. Run inside the caller's transaction. Throw DbError.
void SaveApplicationHistory(const QString& appId, const QVector<HistoryLine>& lines);
void SaveMrtaList(const QString& appId, const QVector<MrtaLine>& lines);

struct ApplicationSaveInput {
    ApplicationFields fields;
    QVector<HistoryLine> history;
    QVector<MrtaLine> mrta;
};
struct ApplicationSaveOutcome {
    bool ok = false;
    bool created = false;
    QString appId;     // the code saved; empty after a failed first save
    bool refused = false; // a check refused a value: error is the message to show as it is
    QString error;     // the driver's description, or which value cannot be stored
    QString field;     // the AppMast column (or grid) a refusal is about, if one
};
// Writes the application. A new one (empty AppID) draws its code from the company's "AP"
// series inside the transaction, is inserted with all its columns as "Pending" with no
// final status and no approvers, and gets its main-applicant link; a stored one gets the
// update of its editable columns and must exist. History and MRTA lines replace the stored
// ones. Everything commits together or not at all. Values longer than their columns or not
// of their column's form are refused before anything is written, naming the column.
// Whatever the screen did, the record is checked first and refused with the screen's
// message: the Save button's checks; a company (new: CompCode and the customer's; stored:
// the application's) the user may reach; the field checks (no negative amount, rate, term or
// area; dates from 01-01-1901 to 31-12-2100; a whole loan term of at least 1, a whole bullet term of
// 0 or more); a yearly rate of at most 100; history dates in range, MRTA amounts not
// negative; and InstallmentAmt, LastPayment and LoanBal within a cent of what
// CalculateInstallment gives for the terms (nothing is compared while no scheme is chosen,
// and a Flexi Loan's last payment not without an instalment date).
ApplicationSaveOutcome SaveApplicationRecord(const ApplicationSaveInput& in);

QString ApplicationSaveErrorMessage(const QString& description);
