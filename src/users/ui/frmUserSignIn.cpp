#include "users/ui/frmUserSignIn.h"
#include "ui_frmusersignin.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "users/rights.h"

frmUserSignIn::frmUserSignIn(QWidget* parent) : QDialog(parent), ui(new Ui::frmUserSignIn)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // English captions in either language (no translation for them); the messages are translated.
    connect(ui->Command1, &QPushButton::clicked, this, &frmUserSignIn::Command1_Click);
    connect(ui->Command2, &QPushButton::clicked, this, &QDialog::accept);
}

frmUserSignIn::~frmUserSignIn() = default;

void frmUserSignIn::Command1_Click()
{
    if (ui->UserID->text().isEmpty()) {
        MsgBox(tr("User ID is require"), MsgCritical, windowTitle());
        return;
    }
    if (ui->UserDept->text().isEmpty()) {
        MsgBox(tr("Password is require"), MsgCritical, windowTitle());
        return;
    }
    CheckCoSigner();
}

void frmUserSignIn::CheckCoSigner()
{
    QString refusal;
    SupervisorApproved = CoSignerApproved(ui->UserID->text(), ui->UserDept->text(), &refusal);
    ui->UserDept->clear();
    if (!refusal.isEmpty()) {
        // The user ID is waiting after failed tries: say so and let them try again later.
        MsgBox(refusal, MsgCritical, windowTitle());
        ui->UserDept->setFocus();
        return;
    }
    accept();
}
