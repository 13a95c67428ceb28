#include "users/rights.h"
#include "aml/amla.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/install.h"
#include "core/logs.h"
#include "core/prompts.h"
#include "core/settings.h"
#include "shell/menus.h"
#include "users/attempts.h"
#include "users/password.h"
#include "users/signin.h"
#include <QFileInfo>
#include <QSet>

QStringList AllMenusSet()
{
    return QStringLiteral(
        "SetupMnu CompPro CompanyCodeMnu RacesMnu AreaCodeMnu SalesmanIDMnu AdvertisementCodeMnu LoanTypeMnu LoanStatusMnu "
        "ColTypeMnu CustomerMnu NewCustMnu EditCustMnu RefererDetailMnu DelCustMnu LoanMnu NewLoanMnu EditLoanMnu CloseLoan "
        "OpenLoan DeleteLoanMnu PaymentMnu NewPaymentMnu EditPaymentMnu DelPaymentMnu ReportsMnu MasterRptMnu CustRptMnu "
        "RefereRptMnu CompCodeRptMnu AreaCodeRtMnu SalesmanRptMnu AdvRptMnu LoanTypeRptMnu LoanStatRptMnu ColInfoRptMnu "
        "TranRptMnu LoanRptMnu LoanRptByCust PayRptMnu PaymentRptLoanMnu AnaRptMnu DueDateRpt CashBookRpt OutBalMnu "
        "StaffCommRptMnu ChqRptMnu LoanChqRptMnu UtilitiesMnu CashBookMnu ChqMastMnu UserMnu ChineseLan ExtendLoanMnu RecalCB "
        "UnsettleIntRpt AgreeRpt DueDateSumm2 DueDateSumm3 ExpectCollMnu FolloUpMnu CustInq CBCatMnu ReminderRptMnu DQMnu "
        "DueDateInq PaymentReceiptMnu PersonalExpMnu PersonalExpRptMnu DailyReport CompCatMnu CompCatRptMnu erpt LejarRpt "
        "RekodRpt YearRpt LoanRpt2Mnu PayRpt2Mnu GoldTypeMnu CollateralSetupMnu BuyGoldRptMnu LoanCollRptMnu SellGoldMnu "
        "SellGoldRptMnu LoanGuarantorRptMnu CheckICMnu CustLoanListMnu LoanRptCreatedDateMnu PaymentRptByCreatedDateMnu "
        "ExpRptByCreatedDateMnu LoanSchRptMnu OutBal2Mnu BankSetupMnu BankCodeRptMnu LoanCalcMnu ChargeList1RptMnu AuditLogsMnu "
        "SuppTransMnu SummaryPnLRptMnu SummaryBSRptMnu SuppMnu DailyBatchMnu LateChargeInvMnu LateChargeReveralMnu DirecDebitMnu "
        "AccLinkSetupMnu OwnerNameMnu NewLampiranMnu SMSFunctionMnu SMSTemplateMnu SMSSentCompMnu SMSSentHPMnu LinkDBMnu "
        "PaymentReaderMnu").split(QLatin1Char(' '));
}

QStringList GrantedMenuItems()
{
    static const QSet<QString> notGranted{QStringLiteral("CompPro"), QStringLiteral("AreaCodeMnu"), QStringLiteral("AreaCodeRtMnu"),
                                          QStringLiteral("CustInq"), QStringLiteral("DQMnu"), QStringLiteral("DailyBatchMnu"),
                                          QStringLiteral("LinkDBMnu"), QStringLiteral("PaymentReaderMnu")};
    QStringList out;
    for (const QString& n : AllMenusSet())
        if (!notGranted.contains(n)) out << n;
    out << QStringLiteral("UpdateEInvSettingMnu") << QStringLiteral("HisStatusMnu") << QStringLiteral("RestructureReceiptNo")
        << QStringLiteral("LastReceiptNo") << QStringLiteral("LampiranB1Mnu")
        // shown by grant as well
        << QStringLiteral("EInvMenu") << QStringLiteral("SelfBillMnu") << QStringLiteral("NPLLoanMnu");
    return out;
}

QStringList RuleMenuItems()
{
    return {QStringLiteral("t1"), QStringLiteral("AMLADescMnu"), QStringLiteral("CDDLoanMnu"), QStringLiteral("CDDPaymentMnu"),
            QStringLiteral("LoanThresholdMnu"), QStringLiteral("PaymentThresholdMnu"), QStringLiteral("DataExportMnu"),
            QStringLiteral("PaymentReaderMnu"), QStringLiteral("DailyBatchMnu"), QStringLiteral("LinkDBMnu")};
}

void ShowAllMenus(MenuState& m)
{
    for (const QString& n : AllMenusSet()) m.setMenuVisible(n, true);
}

void ResetSignInMenus(MenuState& m)
{
    for (const QStringList& names : {AllMenusSet(), GrantedMenuItems(), RuleMenuItems()})
        for (const QString& n : names)
            if (const MenuItemDef* d = FindMenuItem(n)) m.setMenuVisible(n, d->designVisible);
}

QString DailyBatchProgram()
{
    const QString folder = ReportPath + QStringLiteral("/DailyBatch/");
    for (const char* name : {"DailyBatch.exe", "DailyBatch"}) {
        const QFileInfo fi(folder + QString::fromLatin1(name));
        if (fi.isFile() && fi.isExecutable()) return fi.absoluteFilePath();
    }
    return QString();
}

void ApplyMenuRights(MenuState& m)
{
    QHash<QString, int> grants;
    try {
        const Recordset rs = OpenQuery(QStringLiteral("SELECT MenuList FROM UserAccess WHERE ") + SameUserIdSql(), {CurrentUserID});
        for (int i = 0; i < rs.rowCount(); ++i) grants[rs.text(i, 0)] += 1;
    } catch (const DbError&) {
        // no grants readable: every granted item is hidden
    }
    for (const QString& n : GrantedMenuItems()) {
        const int count = grants.value(n);
        m.setMenuVisible(n, n == QLatin1String("CheckICMnu") ? count == 1 : count >= 1);
    }
    // The login company's AML/CFT values, whatever the AMLA setting; a failed read is off.
    const bool amla = LoadCompanyAMLA(CurrentCompCode);
    const bool manager = CurrentUserLevel >= 3;
    m.setMenuVisible(QStringLiteral("AMLADescMnu"), manager);
    for (const char* n : {"t1", "CDDLoanMnu", "CDDPaymentMnu", "LoanThresholdMnu", "PaymentThresholdMnu"})
        m.setMenuVisible(QString::fromLatin1(n), amla || manager);
    m.setMenuVisible(QStringLiteral("DataExportMnu"), Sys.DataExportFlag);
    m.setMenuVisible(QStringLiteral("PaymentReaderMnu"), Sys.PaymentReader);
    m.setMenuVisible(QStringLiteral("DailyBatchMnu"), !DailyBatchProgram().isEmpty());
    const QString maintenance = InstallSetting(QStringLiteral("MaintenanceUserID")).trimmed();
    m.setMenuVisible(QStringLiteral("LinkDBMnu"), !maintenance.isEmpty() && SameUserId(CurrentUserID, maintenance));
}

bool CheckOwnPassword(const QString& digest)
{
    try {
        const Recordset rs = OpenQuery(QStringLiteral("SELECT UserDept FROM UserMast WHERE ") + SameUserIdSql(), {CurrentUserID});
        return rs.rowCount() > 0 && rs.text(0, 0) == digest;
    } catch (const DbError&) {
        return false;
    }
}

QStringList RightsColumns()
{
    return {QStringLiteral("AccessLoan"), QStringLiteral("AccessPayment"), QStringLiteral("AllowEdit"), QStringLiteral("AllowDelete"),
            QStringLiteral("AllowDisc"), QStringLiteral("AllowCreditLimit"), QStringLiteral("Special"), QStringLiteral("FollowUpFlag")};
}

bool CheckUserAccess(const QString& column)
{
    QString known;
    for (const QString& c : RightsColumns())
        if (c.compare(column, Qt::CaseInsensitive) == 0) known = c;
    if (known.isEmpty()) return false;
    try {
        const Recordset rs = OpenQuery(QStringLiteral("SELECT ") + known + QStringLiteral(" as Rst FROM UserMast WHERE ") + SameUserIdSql(),
                                       {CurrentUserID});
        return rs.rowCount() > 0 && rs.text(0, 0).trimmed() == QLatin1String("1");
    } catch (const DbError&) {
        return false;
    }
}

bool CoSignerApproved(const QString& userId, const QString& password, QString* refusal)
{
    if (refusal) refusal->clear();
    if (const qint64 wait = AttemptWaitMs(AttemptKind::CoSign, userId); wait > 0) {
        if (refusal) *refusal = AttemptWaitMessage(wait);
        return false;
    }
    bool approved = false;
    QString coSigner;
    try {
        const Recordset rs = OpenQuery(QStringLiteral("SELECT UserID FROM UserMast WHERE ") + SameUserIdSql()
                                           + QStringLiteral(" AND UserDept = ? AND (UserLevel = 'Manager' OR UserLevel = 'Admin')"),
                                       {userId, PasswordDigest(password)});
        approved = rs.rowCount() == 1;
        if (approved) coSigner = rs.text(0, 0);
        // Nobody co-signs their own action.
        if (approved && SameUserId(coSigner, CurrentUserID)) approved = false;
        if (!approved) coSigner = QueryValue(QStringLiteral("SELECT UserID FROM UserMast WHERE ") + SameUserIdSql(), {userId});
    } catch (const DbError& e) {
        WriteDayLogLine(QStringLiteral("Co-signature check failed: ") + e.text());
        return false;
    }
    if (approved) ClearFailedAttempts(AttemptKind::CoSign, userId);
    else RecordFailedAttempt(AttemptKind::CoSign, userId);
    // The day log names the co-signer only when the typed ID is a user.
    const QString forAction = ActionTitle.isEmpty() ? QString() : QStringLiteral(" for ") + ActionTitle;
    if (approved) WriteDayLogLine(QStringLiteral("Co-signed by ") + coSigner + forAction);
    else if (!coSigner.isEmpty()) WriteDayLogLine(QStringLiteral("Co-signature refused for ") + coSigner + forAction);
    else WriteDayLogLine(QStringLiteral("Co-signature refused for an unknown user ID") + forAction);
    return approved;
}

PasswordEntry CheckPasswordEntries(const QString& current, const QString& fresh, const QString& confirm)
{
    if (current.isEmpty()) return PasswordEntry::CurrentEmpty;
    if (fresh.isEmpty()) return PasswordEntry::NewEmpty;
    if (confirm.isEmpty()) return PasswordEntry::ConfirmEmpty;
    if (fresh != confirm) return PasswordEntry::Mismatch;
    return PasswordEntry::Ok;
}

bool ReadUserDigest(const QString& userId, QString* digest)
{
    const Recordset rs = OpenQuery(QStringLiteral("SELECT UserDept FROM UserMast WHERE ") + SameUserIdSql(), {userId});
    if (rs.rowCount() < 1) return false;
    if (digest) *digest = rs.text(0, 0);
    return true;
}

bool StoreUserDigest(const QString& userId, const QString& newPassword, QString* error)
{
    try {
        Transaction t;
        Exec(QStringLiteral("UPDATE UserMast SET UserDept = ? WHERE ") + SameUserIdSql(), {PasswordDigest(newPassword), userId});
        t.commit();
        return true;
    } catch (const DbError& e) {
        if (error) *error = e.text();
        return false;
    }
}
