/*
 * Binds the dialog's widgets and wires its buttons: SaveCmd reports an empty DateTo box using the
 * caption of Label4, and Command1 closes the window.
 */
#include "servicing/charges/ui/LateIntfrm.h"
#include "core/prompts.h"
#include "ui_LateIntfrm.h"

LateIntfrm::LateIntfrm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::LateIntfrm>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    DateTo = ui->DateTo;
    Vsd = ui->Vsd;
    CalSearchTo = ui->CalSearchTo;
    SaveCmd = ui->SaveCmd;
    CmdClear = ui->CmdClear;
    Command1 = ui->Command1;
    connect(SaveCmd, &QPushButton::clicked, this, [this] {
        if (DateTo->text().isEmpty()) MsgBox(ui->Label4->text() + QStringLiteral(" is required"), MsgCritical, windowTitle());
    });
    // Calls done() directly, because reject() is overridden with an empty body and would leave the
    // window open.
    connect(Command1, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

LateIntfrm::~LateIntfrm() = default;
