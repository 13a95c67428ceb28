/*
 * Lets the signed-in user replace their own password. CmdSave_Click checks the three boxes by
 * themselves, then ChangeOwnPassword compares the current password with the stored digest, asks
 * for confirmation and has SavePasswordDigest write the new one. Each step runs only if the one
 * before succeeded, and the boxes are emptied only at the end, so a refused or failed change keeps
 * the entries for another try.
 */
#include "users/ui/ChangePasswordfrm.h"
#include "ui_changepasswordfrm.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "users/password.h"
#include "users/rights.h"
#include "users/signin.h"

ChangePasswordfrm::ChangePasswordfrm(QWidget* parent) : QDialog(parent), ui(new Ui::ChangePasswordfrm)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    try {
        const Recordset rs = OpenQuery(QStringLiteral("SELECT UserName FROM UserMast WHERE ") + SameUserIdSql(), {CurrentUserID}, Conn2());
        if (rs.rowCount() > 0) setWindowTitle(ActionTitle + QStringLiteral(" - ") + rs.text(0, 0));
    } catch (const DbError&) {
        // the design caption stays
    }
    connect(ui->CmdSave, &QPushButton::clicked, this, &ChangePasswordfrm::CmdSave_Click);
    // Exit has to use accept, because this class overrides reject to do nothing.
    connect(ui->CmdExit, &QPushButton::clicked, this, &QDialog::accept);
}

ChangePasswordfrm::~ChangePasswordfrm() = default;

QLineEdit* ChangePasswordfrm::txt(int index) const
{
    // Index 0 is the current password, 1 the new one and 2 its confirmation; other indexes also
    // give the confirmation box.
    return index == 0 ? ui->txt_0 : index == 1 ? ui->txt_1 : ui->txt_2;
}

void ChangePasswordfrm::CmdSave_Click()
{
    // A refusal puts the focus in the box it is about.
    auto refuse = [this](int box, const QString& message) {
        MsgBox(message, MsgCritical, ActionTitle);
        txt(box)->setFocus(Qt::OtherFocusReason);
        txt(box)->selectAll();
    };
    // Every case but Ok leaves the method, so ChangeOwnPassword starts with three filled boxes and
    // a matching confirmation.
    switch (CheckPasswordEntries(txt(0)->text(), txt(1)->text(), txt(2)->text())) {
    case PasswordEntry::CurrentEmpty: return refuse(0, tr("Current Password is require"));
    case PasswordEntry::NewEmpty: return refuse(1, tr("New Password is require"));
    case PasswordEntry::ConfirmEmpty: return refuse(2, tr("Confirm Password is require"));
    case PasswordEntry::Mismatch: return refuse(2, tr("Password mismatch"));
    case PasswordEntry::Ok: break;
    }
    ChangeOwnPassword();
}

void ChangePasswordfrm::ChangeOwnPassword()
{
    QString stored;
    bool found = false;
    try {
        // The digest is read at the time of saving, so the comparison uses what the table holds
        // now, not when the form opened.
        found = ReadUserDigest(CurrentUserID, &stored);
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("an error occur during reading user password\n") + e.text(), MsgCritical, windowTitle());
        return;
    }
    if (!found) {
        MsgBox(tr("User %1 not found").arg(CurrentUserID), MsgCritical, windowTitle());
        return;
    }
    if (PasswordDigest(txt(0)->text()) != stored) {
        MsgBox(tr("Invalid Current password"), MsgCritical, windowTitle());
        txt(0)->setFocus(Qt::OtherFocusReason);
        txt(0)->selectAll();
        return;
    }
    // Asked only after the current password has proved right; an answer other than Yes leaves the
    // table and the boxes as they are.
    if (MsgBox(tr("Confirm to change password?"), MsgYesNo | MsgInformation, windowTitle()) != MsgResYes) return;
    if (!SavePasswordDigest()) return;
    MsgBox(tr("Password change successfully"), MsgInformation, ActionTitle);
    ClearPasswordFields();
}

bool ChangePasswordfrm::SavePasswordDigest()
{
    BusyCursor busy;
    QString err;
    const bool ok = StoreUserDigest(CurrentUserID, txt(1)->text(), &err);
    // Ends the busy state before the error message, which waits for the user.
    busy.restore();
    if (!ok) MsgBox(QStringLiteral("an error occur during saving user password\n") + err, MsgCritical, ActionTitle);
    return ok;
}

void ChangePasswordfrm::ClearPasswordFields()
{
    for (int i = 0; i < 3; ++i) txt(i)->clear();
}
