/*
 * Asks for a password and hands back only its digest: OK digests the text, empties the box and
 * accepts, and AskOwnPasswordDigest returns what the dialog then holds.
 */
#include "users/ui/AccessPasswordFrm.h"
#include "ui_accesspasswordfrm.h"
#include "core/ui/modal.h"
#include "core/globals.h"
#include "users/password.h"

AccessPasswordFrm::AccessPasswordFrm(QWidget* parent) : QDialog(parent), ui(new Ui::AccessPasswordFrm)
{
    ui->setupUi(this);
    ui->CmdOK->setEnabled(false);
    ui->CmdOK->setDefault(true);
    connect(ui->Text1, &QLineEdit::textChanged, this, [this](const QString& t) { ui->CmdOK->setEnabled(!t.isEmpty()); });
    connect(ui->Text1, &QLineEdit::returnPressed, this, [this] { if (ui->CmdOK->isEnabled()) CmdOK_Click(); });
    connect(ui->CmdOK, &QPushButton::clicked, this, &AccessPasswordFrm::CmdOK_Click);
    connect(ui->CmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here because unique_ptr needs the complete Ui class to delete it.
AccessPasswordFrm::~AccessPasswordFrm() = default;

void AccessPasswordFrm::CmdOK_Click()
{
    if (ui->Text1->text().isEmpty()) return;
    digest_ = PasswordDigest(ui->Text1->text());
    ui->Text1->clear();
    accept();
}

std::optional<QString> AskOwnPasswordDigest(QWidget* parent)
{
    // Returning by value copies the digest before this local dialog is destroyed.
    AccessPasswordFrm pw(parent);
    ShowModal(pw);
    return pw.digest();
}
