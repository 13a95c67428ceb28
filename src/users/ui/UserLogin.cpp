/*
 * Runs the sign-in dialog: the OK button hands both boxes to SignIn, and only an Ok outcome
 * records the success, lets AfterSignIn work on the menus and closes the dialog as accepted. Any
 * other outcome keeps it open for another try.
 */
#include "users/ui/UserLogin.h"
#include "ui_userlogin.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "core/ui/workstation.h"
#include "core/menus.h"
#include "users/signin.h"

UserLogin::UserLogin(MenuState* menus, QWidget* parent) : QDialog(parent), ui(new Ui::UserLogin), menus_(menus)
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    if (!CompanyName.isEmpty()) ui->LoginLbl->setText(CompanyName);
    ui->CmdOK->setDefault(true);
    connect(ui->CmdOK, &QPushButton::clicked, this, &UserLogin::CmdOK_Click);
    connect(ui->CmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

UserLogin::~UserLogin() = default;

void UserLogin::CmdOK_Click()
{
    const SignInResult r = SignIn(ui->UserID->text(), ui->UserDept->text());
    if (r.outcome != SignInOutcome::Ok) {
        ui->UserDept->clear();
        MsgBox(r.message, MsgCritical, windowTitle());
        (r.outcome == SignInOutcome::MissingUserID ? ui->UserID : ui->UserDept)->setFocus();
        return;
    }
    ui->UserDept->clear();
    signedIn_ = true;
    // A null menus_ skips this step, and the sign-in still counts.
    if (menus_) AfterSignIn(*menus_, ReadWorkstationKey());
    accept();
}
