#include "payments/receiptno/ui/ReceiptNoFrm.h"
#include "ui_ReceiptNoFrm.h"
#include "core/ui/firstbox.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "core/ui/screenrules.h"
#include "payments/receiptseries.h"

ReceiptNoFrm::ReceiptNoFrm(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::ReceiptNoFrm>())
{
    ui_->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    try {
        if (const auto n = LastReceiptNo(CurrentCompCode)) ui_->V->setText(QString::number(*n));
    } catch (const DbError& e) {
        MsgBox(e.text(), MsgCritical, windowTitle());
    }
    OnLeave(ui_->V, [this] { V_LostFocus(); });
    EnterMovesOn(ui_->V);
    connect(ui_->SaveCmd, &QPushButton::clicked, this, &ReceiptNoFrm::SaveCmd_Click);
    connect(ui_->Command1, &QPushButton::clicked, this, &QDialog::reject);
    FocusFirstBoxOnOpen(this);
}

ReceiptNoFrm::~ReceiptNoFrm() = default;

void ReceiptNoFrm::V_LostFocus()
{
    const QString t = ui_->V->text().trimmed();
    if (t.isEmpty()) return;
    if (const auto n = WholeNumberText(t)) {
        ui_->V->setText(*n);
        return;
    }
    MsgBox(QStringLiteral("numberic is required"), MsgCritical, windowTitle());
    ui_->V->setFocus();
}

void ReceiptNoFrm::SaveCmd_Click()
{
    const QString t = ui_->V->text().trimmed();
    if (t.isEmpty()) {
        MsgBox(QStringLiteral("Last Receipt No is required"), MsgCritical, windowTitle());
        ui_->V->setFocus();
        return;
    }
    // A number that the leave check has not seen yet (Enter on the button) is refused here.
    const auto n = WholeNumberText(t);
    if (!n) {
        MsgBox(QStringLiteral("numberic is required"), MsgCritical, windowTitle());
        ui_->V->setFocus();
        return;
    }
    if (MsgBox(QStringLiteral("Confirm to save ? "), MsgYesNo | MsgExclamation, windowTitle()) != MsgResYes) return;
    QString err;
    bool ok = false;
    {
        BusyCursor busy;
        ok = SaveLastReceiptNo(CurrentCompCode, n->toLongLong(), &err);
    }
    if (!ok) {
        MsgBox(QStringLiteral("an error occur during saving last receipt no") + QLatin1Char('\n') + err, MsgCritical, windowTitle());
        return;
    }
    MsgBox(QStringLiteral("Last Receipt No Saved"), MsgInformation, windowTitle());
}
