/*
 * Puts process-wide values back to their start state, in steps that can be used alone: the sign-in
 * state, the hand-over values, or both together with the installation and start-up values. A new
 * global needs a line in the matching function, or its value outlives the reset.
 */
#include "core/globals.h"
#include "core/language.h"
#include "core/settings.h"

// WorkstationKey stays as it is here; ResetProcessValues clears it.
void ResetSignInState()
{
    CurrentUserID.clear();
    CurrentUserLevel = 0;
    CurrentUserName.clear();
    CurrentCompCode.clear();
    CurrentCompDesc.clear();
    UserCompanyList.clear();
    UserAllowEdit = UserAllowDelete = UserAllowDisc = UserAllowCreditLimit = false;
    UserSpecial = UserFollowUpFlag = false;
}

void ResetHandOver()
{
    HandOverText.clear();
    HandOverCustID.clear();
    HandOverLoanID.clear();
    HandOverPayID.clear();
    HandOverAppID.clear();
    HandOverScheme.clear();
    DataChanged = PaymentSaved = SettlementQuote = SupervisorApproved = false;
    ActionTitle.clear();
    ReportFileName.clear();
    PrintListName.clear();
    PrintLoanID.clear();
    CodeTableCaption.clear();
    SetupEditMode.clear();
    HandOverIC.clear();
    WebCamImagePath.clear();
    BrowsePhotoPath.clear();
    for (QString* v : {&HandOverChargeKind, &HandOverChargeID, &HandOverDrawdownID, &HandOverDrawdownLoanID})
        v->clear();
    DrawdownChanged = false;
    SettlementQuoteTexts.clear();
    HandOverBatchChargeIDs.clear();
    // Five empty texts, not an empty list, so that indexes 0 to 4 can still be read.
    QuickPayValues = QStringList(5);
}

void ResetProcessValues()
{
    ResetSignInState();
    ResetHandOver();
    WorkstationKey.clear();
    CompanyName.clear();
    SetLanguage(false);
    InstalledAt.clear();
    CompanyProfileKey.clear();
    WorkstationProfile.clear();
    DataSourceName.clear();
    DatabaseCode.clear();
    AccLinkAllowed.clear();
    MyKadReaderPath.clear();
    ReportPath.clear();
    PhotoRoot.clear();
    MyKadReaderFolder.clear();
    CompanyAMLAOn = CompanyAMLACheckIC = CompanyAMLAWarningOnly = CompanyDisableSTR = false;
    CompanyAMLALoanLimit = CompanyAMLAPaymentLimit = Money();
    // An empty code marks the AML values above as belonging to no company.
    CompanyAMLACompCode.clear();
    TaxIdentityToken.clear();
    Sys = SystemValues();
}
