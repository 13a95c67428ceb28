#include "users/ui/ChangePasswordfrm.h"
#include "ui_changepasswordfrm.h"
#include "core/ui/captions.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "users/password.h"
#include "users/rights.h"
#include "users/signin.h"

namespace {
QString tr2(const char* en, const char* zh) { return ChineseLanguage ? QString::fromUtf8(zh) : QString::fromUtf8(en); }
}

ChangePasswordfrm::ChangePasswordfrm(QWidget* parent) : QDialog(parent), ui(new Ui::ChangePasswordfrm)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    if (ChineseLanguage) ApplyChineseCaptions();
    try {
        const Recordset rs = OpenQuery(QStringLiteral("SELECT UserName FROM UserMast WHERE ") + SameUserIdSql(), {CurrentUserID}, Conn2());
        if (rs.rowCount() > 0) setWindowTitle(ActionTitle + QStringLiteral(" - ") + rs.text(0, 0));
    } catch (const DbError&) {
        // the design caption stays
    }
    connect(ui->CmdSave, &QPushButton::clicked, this, &ChangePasswordfrm::CmdSave_Click);
    connect(ui->CmdExit, &QPushButton::clicked, this, &QDialog::accept);
}

ChangePasswordfrm::~ChangePasswordfrm() = default;

QLineEdit* ChangePasswordfrm::txt(int index) const
{
    return index == 0 ? ui->txt_0 : index == 1 ? ui->txt_1 : ui->txt_2;
}

void ChangePasswordfrm::ApplyChineseCaptions()
{
    ui->Label1->setText(QStringLiteral("现有密码"));
    ui->Label4->setText(QStringLiteral("新密码"));
    ui->Label5->setText(QStringLiteral("重填密码"));
    SetChineseCaption(ui->CmdSave, QStringLiteral("储存"));
    SetChineseCaption(ui->CmdExit, QStringLiteral("退出"));
}

void ChangePasswordfrm::CmdSave_Click()
{
    // A refusal puts the focus in the box it is about.
    auto refuse = [this](int box, const char* en, const char* zh) {
        MsgBox(tr2(en, zh), MsgCritical, ActionTitle);
        txt(box)->setFocus(Qt::OtherFocusReason);
        txt(box)->selectAll();
    };
    switch (CheckPasswordEntries(txt(0)->text(), txt(1)->text(), txt(2)->text())) {
    case PasswordEntry::CurrentEmpty: return refuse(0, "Current Password is require", "需要现有密码");
    case PasswordEntry::NewEmpty: return refuse(1, "New Password is require", "需要新密码");
    case PasswordEntry::ConfirmEmpty: return refuse(2, "Confirm Password is require", "需要重填密码");
    case PasswordEntry::Mismatch: return refuse(2, "Password mismatch", "密码不相配");
    case PasswordEntry::Ok: break;
    }
    ChangeOwnPassword();
}

void ChangePasswordfrm::ChangeOwnPassword()
{
    QString stored;
    bool found = false;
    try {
        found = ReadUserDigest(CurrentUserID, &stored);
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("an error occur during reading user password\n") + e.text(), MsgCritical, windowTitle());
        return;
    }
    if (!found) {
        MsgBox(ChineseLanguage ? QStringLiteral("用户 ") + CurrentUserID + QStringLiteral(" 找不到")
                               : QStringLiteral("User ") + CurrentUserID + QStringLiteral(" not found"),
               MsgCritical, windowTitle());
        return;
    }
    if (PasswordDigest(txt(0)->text()) != stored) {
        MsgBox(tr2("Invalid Current password", "现有密码不正确"), MsgCritical, windowTitle());
        txt(0)->setFocus(Qt::OtherFocusReason);
        txt(0)->selectAll();
        return;
    }
    if (MsgBox(tr2("Confirm to change password?", "确定更换密码?"), MsgYesNo | MsgInformation, windowTitle()) != MsgResYes) return;
    if (!SavePasswordDigest()) return;
    MsgBox(tr2("Password change successfully", "密码成功更改"), MsgInformation, ActionTitle);
    ClearPasswordFields();
}

bool ChangePasswordfrm::SavePasswordDigest()
{
    BusyCursor busy;
    QString err;
    const bool ok = StoreUserDigest(CurrentUserID, txt(1)->text(), &err);
    busy.restore();
    if (!ok) MsgBox(QStringLiteral("an error occur during saving user password\n") + err, MsgCritical, ActionTitle);
    return ok;
}

void ChangePasswordfrm::ClearPasswordFields()
{
    for (int i = 0; i < 3; ++i) txt(i)->clear();
}
