#pragma once
// Process-wide values: sign-in state, installation values, start-up values and
// the hand-over values between a caller and the modal screen it opens.
#include "core/money.h"
#include <QString>
#include <QStringList>

// Sign-in state (set at sign-in, cleared at sign-out or a failed sign-in).
inline QString CurrentUserID;
inline int CurrentUserLevel = 0;        // 0 nobody, 1 Clerk, 2 Supervisor, 3 Manager, 4 Admin, 5 built-in administrator
inline QString CurrentUserName;
inline QString CurrentCompCode;
inline QString CurrentCompDesc;
inline QString UserCompanyList;         // "'A','B'" quoted, comma-joined, for SQL
inline bool UserAllowEdit = false;
inline bool UserAllowDelete = false;
inline bool UserAllowDisc = false;
inline bool UserAllowCreditLimit = false;
inline bool UserSpecial = false;
inline bool UserFollowUpFlag = false;
inline QString WorkstationKey;

// Installation values from company.ini.
inline QString CompanyName;
inline bool ChineseLanguage = false;
inline QString InstalledAt;
inline QString CompanyProfileKey;
inline QString WorkstationProfile;
inline QString DataSourceName;
inline QString DatabaseCode;
inline QString AccLinkAllowed;
inline QString MyKadReaderPath;

// Start-up values.
inline QString ReportPath;              // the program folder, no trailing separator
inline QString PhotoRoot;               // ReportPath + "/Photo"
inline QString MyKadReaderFolder;

// Hand-over values.
inline QString HandOverText;
inline QString HandOverCustID;
inline QString HandOverLoanID;
inline QString HandOverPayID;
inline QString HandOverAppID;
inline QString HandOverScheme;
inline bool DataChanged = false;
inline bool PaymentSaved = false;
inline bool SettlementQuote = false;
inline QString ActionTitle;
inline QString ReportFileName;
// The document-printing hand-over: the list ("loan" or "gold") and the record it prints.
inline QString PrintListName;
inline QString PrintLoanID;
inline bool SupervisorApproved = false;
// Identity capture: the number handed to the identity-number lookup, the webcam frame
// handed back by the webcam window, the picture handed into and back from the photo browser.
inline QString HandOverIC;
inline QString WebCamImagePath;
inline QString BrowsePhotoPath;
// The loan screen's linked windows: credit note and drawdown.
inline QString HandOverChargeKind;
inline QString HandOverChargeID;
inline bool ChargeChanged = false;
inline QString HandOverDrawdownID;
inline QString HandOverDrawdownLoanID;
inline bool DrawdownChanged = false;
// The settlement quote handed to the payment screen: [0] "1" for a Flexi Loan, [1] the
// settlement date, [2] the total less the other payment, [3] the instalment payment, [4] the
// settlement amount, [5] the other payment, [6] "0". The opener empties it afterwards.
inline QStringList SettlementQuoteTexts;
// The Payment Due list's row handed to its quick payment and to the payment screen:
// [0] Payment, [1] Interest, [2] Late Charge, [3] Withdrawal (display texts), [4] a payment ID.
// All five are empty while no Payment Due list is open.
inline QStringList QuickPayValues = QStringList(5);

// The AML/CFT values of the company last loaded (LoadCompanyAMLA), and the company they
// belong to (empty before the first load).
inline bool CompanyAMLAOn = false;
inline bool CompanyAMLACheckIC = false;
inline Money CompanyAMLALoanLimit;
inline Money CompanyAMLAPaymentLimit;
inline bool CompanyAMLAWarningOnly = false;
inline bool CompanyDisableSTR = false;
inline QString CompanyAMLACompCode;

// The tax authority's identity token of the taxpayer lookups, kept for the whole run.
inline QString TaxIdentityToken;

// The code-table windows: the caption handed by the setup menus, and "New" or "Edit"
// handed by the list window to the editor.
inline QString CodeTableCaption;
inline QString SetupEditMode;

// The waivable late charges the payment screen found (ChargeIDs), listed by the batch listing.
inline QStringList HandOverBatchChargeIDs;

// Clears the sign-in state.
void ResetSignInState();
// Clears the hand-over values.
void ResetHandOver();
// Resets every process-wide value, settings included (tests use it).
void ResetProcessValues();
