#pragma once
// AML/CFT: the company's switches and cash thresholds, screening of identity numbers
// against the central screening list, the reason lists and the upload template.
#include "core/money.h"
#include <QString>
#include <QStringList>

// The current AML/CFT values (CompanyAMLAOn ... CompanyAMLACompCode) are process-wide
// values of core/globals.h: those of the company last passed to LoadCompanyAMLA.
#include "core/globals.h"

// Back to the start values (off and 0, no company).
void ResetCompanyAMLA();

// Loads the current values from the company's CompMast row and returns CompanyAMLAOn.
// A company without a row (or a failing read) sets every value off and 0 and gives false,
// so no value of another company is left in force. error receives a read failure.
bool LoadCompanyAMLA(const QString& compCode, QString* error = nullptr);
// Hands these values to core's company values (loaded at sign-in and at print, cleared at
// sign-out).
void RegisterAmlCompanyValues();


// The central store (screening list AMLAMast, upload templates DataExport), opened for
// each use from kestrel.ini's CentralDataSource (CentralUser, CentralPassword).
bool OpenCentralStore(QString* error = nullptr);
void CloseCentralStore();

enum class ScreeningOutcome {
    NotScreened,   // switches off or no number given: nothing was contacted
    Clear,         // the number is not on the list
    Listed,        // on the list; the user has been warned
    Unavailable,   // the central list could not be reached or read; the user has been told
};

// Screens the first non-empty of the three numbers (new IC by NRIC, old or other IC by
// PassportNo). True when it is listed (the hit message has been shown). With compCode,
// the values of that company are loaded first. A central store that cannot be reached
// shows a message and gives false with the outcome Unavailable.
bool ScreenAMLAMast(const QString& newIC, const QString& oldIC, const QString& otherIC,
                    const QString& compCode = QString(), ScreeningOutcome* outcome = nullptr);

// The entries of the reason drop-down: the distinct non-empty AMLACode values of the
// table (LoanMast or PaymentMast) together with the AMLADesc texts of the list SID,
// a blank first when asked. listed receives whether the query gave any row.
// Throws DbError, or SqlValueError when table is not a plain table name.
QStringList AMLACodeListEntries(const QString& table, const QString& listSid, bool blankFirst, bool* listed = nullptr);

// The stored statement of the upload template named by the IDEAL setting, read from the
// central DataExport; its Quote value goes into quote. Empty when the setting is empty
// (quote untouched) or on failure (message shown, quote untouched).
QString GetIdealUploadStatement(QString& quote);

// Ten passes replacing every two spaces by one, then spaces trimmed at both ends.
QString CollapseSpaces(const QString& text);
