/*
 * Decides what the signed-in user may see and do, querying the database anew for CurrentUserID on
 * each call. ApplyMenuRights turns UserAccess rows, company values and install settings into
 * visible menu items, so sign-in must have set CurrentUserID and CurrentCompCode before it runs.
 * The yes/no checks turn a database error into a refusal, whereas ReadUserDigest lets it through
 * and StoreUserDigest hands back its text. Passwords are compared and stored as PasswordDigest
 * output, held in the column UserDept.
 */
#include "users/rights.h"
#include "core/access.h"
#include "core/companyvalues.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/install.h"
#include "core/logs.h"
#include "core/prompts.h"
#include "core/settings.h"
#include "core/menus.h"
#include "shell/startup.h"
#include "users/attempts.h"
#include "users/password.h"
#include "users/signin.h"
#include <QFileInfo>
#include <QSet>

void ApplyMenuRights(MenuState& m)
{
    // Counts rows per menu name instead of keeping a set, because one item below depends on the
    // exact number of rows.
    QHash<QString, int> grants;
    try {
        const Recordset rs = OpenQuery(QStringLiteral("SELECT MenuList FROM UserAccess WHERE ") + SameUserIdSql(), {CurrentUserID});
        for (int i = 0; i < rs.rowCount(); ++i) grants[rs.text(i, 0)] += 1;
    } catch (const DbError&) {
        // no grants readable: every granted item is hidden
    }
    for (const QString& n : GrantedMenuItems()) {
        const int count = grants.value(n);
        // Two rows for CheckICMnu give a count of 2 and hide it, while two rows for another item
        // still show it. A name without rows counts as 0.
        m.setMenuVisible(n, n == QLatin1String("CheckICMnu") ? count == 1 : count >= 1);
    }
    // The login company's AML/CFT values, whatever the AMLA setting; a failed read is off.
    LoadCompanyValues(CurrentCompCode);
    // Read only after LoadCompanyValues, so that the flag belongs to the company just loaded and
    // not to an earlier one.
    const bool amla = CompanyAMLAOn;
    const bool manager = UserMayKeepAMLASetup();
    m.setMenuVisible(QStringLiteral("AMLADescMnu"), manager);
    // A manager sees these even while the company's AMLA flag is off; other users see them only
    // while it is on.
    for (const char* n : {"t1", "CDDLoanMnu", "CDDPaymentMnu", "LoanThresholdMnu", "PaymentThresholdMnu"})
        m.setMenuVisible(QString::fromLatin1(n), amla || manager);
    m.setMenuVisible(QStringLiteral("DataExportMnu"), Sys.DataExportFlag);
    m.setMenuVisible(QStringLiteral("PaymentReaderMnu"), Sys.PaymentReader);
    m.setMenuVisible(QStringLiteral("DailyBatchMnu"), !DailyBatchProgram().isEmpty());
    const QString maintenance = InstallSetting(QStringLiteral("MaintenanceUserID")).trimmed();
    // The test for an empty setting comes first: with no maintenance user configured, nobody gets
    // this item.
    m.setMenuVisible(QStringLiteral("LinkDBMnu"), !maintenance.isEmpty() && SameUserId(CurrentUserID, maintenance));
}

bool CheckOwnPassword(const QString& digest)
{
    try {
        const Recordset rs = OpenQuery(QStringLiteral("SELECT UserDept FROM UserMast WHERE ") + SameUserIdSql(), {CurrentUserID});
        // The comparison is exact, letter case included, so the caller must pass a digest in the
        // form PasswordDigest writes.
        return rs.rowCount() > 0 && rs.text(0, 0) == digest;
    } catch (const DbError&) {
        return false;
    }
}

QStringList RightsColumns()
{
    // CheckUserAccess accepts only the names listed here, so a new rights column is refused until
    // it is added.
    return {QStringLiteral("AccessLoan"), QStringLiteral("AccessPayment"), QStringLiteral("AllowEdit"), QStringLiteral("AllowDelete"),
            QStringLiteral("AllowDisc"), QStringLiteral("AllowCreditLimit"), QStringLiteral("Special"), QStringLiteral("FollowUpFlag")};
}

bool CheckUserAccess(const QString& column)
{
    // A column name cannot be a bound parameter and has to be joined into the SQL. The text used
    // is therefore the list's own spelling, not the caller's: "accessloan" becomes "AccessLoan",
    // and a name outside the list ends here without a query.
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
    // Cleared first, so that a non-empty refusal after the call can only be the wait message. A
    // wrong password or a database error returns false with it empty.
    if (refusal) refusal->clear();
    bool approved = false;
    QString coSigner;
    try {
        // The wait, the check and the count are one step per user ID.
        const qint64 wait = RunAttempt(AttemptKind::CoSign, userId, [&] {
            const Recordset rs = OpenQuery(QStringLiteral("SELECT UserID FROM UserMast WHERE ") + SameUserIdSql()
                                               + QStringLiteral(" AND UserDept = ? AND (UserLevel = 'Manager' OR UserLevel = 'Admin')"),
                                           {userId, PasswordDigest(password)});
            // The SQL already filters on digest and level, so a wrong password and too low a level
            // both give zero rows. Two IDs that differ only in letter case and share a password
            // give two rows, which is refused as well.
            approved = rs.rowCount() == 1;
            if (approved) coSigner = rs.text(0, 0);
            // Nobody co-signs their own action.
            if (approved && SameUserId(coSigner, CurrentUserID)) approved = false;
            // Fetches the stored spelling of the ID for the day log; it stays empty for an unknown
            // user, and the log line then leaves out the typed text.
            if (!approved) coSigner = QueryValue(QStringLiteral("SELECT UserID FROM UserMast WHERE ") + SameUserIdSql(), {userId});
            // This result tells RunAttempt whether the attempt counts as a failure.
            return approved;
        });
        // An attempt turned away by the wait returns here, before the day-log lines below.
        if (wait > 0) {
            if (refusal) *refusal = AttemptWaitMessage(wait);
            return false;
        }
    } catch (const DbError& e) {
        WriteDayLogLine(QStringLiteral("Co-signature check failed: ") + e.text());
        return false;
    }
    // The day log names the co-signer only when the typed ID is a user.
    const QString forAction = ActionTitle.isEmpty() ? QString() : QStringLiteral(" for ") + ActionTitle;
    if (approved) WriteDayLogLine(QStringLiteral("Co-signed by ") + coSigner + forAction);
    else if (!coSigner.isEmpty()) WriteDayLogLine(QStringLiteral("Co-signature refused for ") + coSigner + forAction);
    else WriteDayLogLine(QStringLiteral("Co-signature refused for an unknown user ID") + forAction);
    return approved;
}

PasswordEntry CheckPasswordEntries(const QString& current, const QString& fresh, const QString& confirm)
{
    // The first failing test decides: with both new boxes empty the answer is NewEmpty, though the
    // two texts are equal.
    if (current.isEmpty()) return PasswordEntry::CurrentEmpty;
    if (fresh.isEmpty()) return PasswordEntry::NewEmpty;
    if (confirm.isEmpty()) return PasswordEntry::ConfirmEmpty;
    if (fresh != confirm) return PasswordEntry::Mismatch;
    return PasswordEntry::Ok;
}

bool ReadUserDigest(const QString& userId, QString* digest)
{
    const Recordset rs = OpenQuery(QStringLiteral("SELECT UserDept FROM UserMast WHERE ") + SameUserIdSql(), {userId});
    // Without a row, digest keeps its old value, so callers must test the result before using it.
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
        // True means that no DbError was thrown. ChangeOwnPassword finds out beforehand, through
        // ReadUserDigest, whether the user has a row.
        return true;
    } catch (const DbError& e) {
        if (error) *error = e.text();
        return false;
    }
}
