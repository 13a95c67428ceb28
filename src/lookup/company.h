#pragma once
// The company master (CompMast): load, save, delete, and the rules of its screen.
#include "core/money.h"
#include <QString>
#include <QStringList>
#include <optional>

struct CompanyRecord {
    QString CompCode, CompDesc, Address, AreaCode, PersonInCharge, Tel1, Tel2, Fax, HP1, HP2, CompNo, LicenseNo,
        email, CompanyType, ICNo;
    bool YarelReceiptNo = false;
    QString SQLPath;
    // AML/CFT group (read and written only while the AMLA setting is on).
    bool AMLA = false, AMLACheckIC = false, AMLAWarning = false, DisableSTR = false;
    QString AMLALoan, AMLAPayment;   // as shown: "#,##0.00"
    QString AMLAOfficer;
    // E-invoice credentials, clear (stored encrypted).
    QString ClientID, ClientSecret, MyTaxClientID, MyTaxClientSecret;
    // The stored form of a secret this workstation's key cannot read (its field is empty):
    // written back as it is while nothing is typed in the field.
    QString ClientSecretUnreadable, MyTaxClientSecretUnreadable;
};

inline const QStringList kCompanyTypes = {QStringLiteral("SDN BHD"), QStringLiteral("BHD"), QStringLiteral("ENTERPRISE"),
                                          QStringLiteral("PARTNERSHIP")};

// Trimmed and upper-cased.
QString NormaliseCompanyCode(const QString& text);
// The threshold as stored: empty is 0; nullopt for text that is not a number, or a negative one.
std::optional<Money> ParseThreshold(const QString& text);
// The threshold as the field shows it after leaving it: empty "0.00"; nullopt as ParseThreshold.
std::optional<QString> FormatThreshold(const QString& text);
inline const QString kInvalidAmountMessage = QStringLiteral("Invalid amount, please check");

struct CompanyLoad {
    bool ok = false;          // false: the query failed (error)
    bool found = false;
    CompanyRecord record;
    qint64 loanCount = 0;
    QStringList uses;         // what still carries the code ("loans", "customers", ...)
    QString error;
};
// The company of a code (code trimmed and upper-cased), with its loan count.
CompanyLoad LoadCompany(const QString& code, bool amla);

struct CompanyOutcome {
    bool ok = false;
    bool inserted = false;
    QString message;          // the refusal or failure text
};
// The first refusal of the save checks, or empty: SMS name, then code.
QString CompanyFormCheck(const CompanyRecord& r);
// Whether the signed-in user may write this company (below level 4 the login company only).
bool CompanyInScope(const QString& code);
// Update of an existing code, insert of a new one (one transaction).
CompanyOutcome SaveCompany(const CompanyRecord& r, bool amla);
// What still carries the company code: "loans", "customers", "users", "payments",
// "cash book entries" (empty when nothing does). Throws DbError.
QStringList CompanyUses(const QString& code);
// Deletes a company that no loan, customer, user, payment or cash row uses.
CompanyOutcome DeleteCompany(const QString& code);

// The second tab is editable unless ftpAcc is the hosting server, except for the
// maintenance user.
bool CompanySettingsEditable();
// The access code that unlocks the intermediary credentials. A wrong answer waits
// longer each time (waitMs receives the wait, 0 for none; tests pass their own).
class CredentialGate {
public:
    bool tryCode(const QString& answer, int* waitMs = nullptr);
    int failures() const { return failures_; }
private:
    int failures_ = 0;
};
