/*
 * Shows the last receipt number stored for the current company and overwrites it with the one
 * typed. The constructor loads the number through LastReceiptNo, V_LostFocus normalises what is
 * typed, and SaveCmd_Click checks it once more, asks for confirmation and writes it through
 * SaveLastReceiptNo. The dialog stays open after a save.
 */
#include "payments/receiptno/ui/ReceiptNoFrm.h"
#include "ui_ReceiptNoFrm.h"
#include "core/ui/firstbox.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "core/ui/screenrules.h"
#include "payments/receiptseries.h"

ReceiptNoFrm::ReceiptNoFrm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::ReceiptNoFrm>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    try {
        // A company without a usable counter leaves the box as the form set it up, and a database
        // error is shown without stopping the dialog.
        if (const auto n = LastReceiptNo(CurrentCompCode)) ui->V->setText(QString::number(*n));
    } catch (const DbError& e) {
        MsgBox(e.text(), MsgCritical, windowTitle());
    }
    OnLeave(ui->V, [this] { V_LostFocus(); });
    EnterMovesOn(ui->V);
    connect(ui->SaveCmd, &QPushButton::clicked, this, &ReceiptNoFrm::SaveCmd_Click);
    connect(ui->Command1, &QPushButton::clicked, this, &QDialog::reject);
    FocusFirstBoxOnOpen(this);
}

ReceiptNoFrm::~ReceiptNoFrm() = default;

// An empty box may be left freely; SaveCmd_Click is what insists on a value. A valid number is
// rewritten in plain digits, so "1,250" becomes "1250", while a bad one stays for correction and
// gets the focus back.
void ReceiptNoFrm::V_LostFocus()
{
    const QString t = ui->V->text().trimmed();
    if (t.isEmpty()) return;
    if (const auto n = WholeNumberText(t)) {
        ui->V->setText(*n);
        return;
    }
    MsgBox(QStringLiteral("numberic is required"), MsgCritical, windowTitle());
    ui->V->setFocus();
}

void ReceiptNoFrm::SaveCmd_Click()
{
    const QString t = ui->V->text().trimmed();
    if (t.isEmpty()) {
        MsgBox(QStringLiteral("Last Receipt No is required"), MsgCritical, windowTitle());
        ui->V->setFocus();
        return;
    }
    // A number that the leave check has not seen yet (Enter on the button) is refused here.
    const auto n = WholeNumberText(t);
    if (!n) {
        MsgBox(QStringLiteral("numberic is required"), MsgCritical, windowTitle());
        ui->V->setFocus();
        return;
    }
    if (MsgBox(QStringLiteral("Confirm to save ? "), MsgYesNo | MsgExclamation, windowTitle()) != MsgResYes) return;
    QString err;
    bool ok = false;
    {
        BusyCursor busy;
        // n holds plain digits produced by WholeNumberText, not the raw box text, so grouping
        // commas never reach the conversion.
        ok = SaveLastReceiptNo(CurrentCompCode, n->toLongLong(), &err);
    }
    if (!ok) {
        MsgBox(QStringLiteral("an error occur during saving last receipt no") + QLatin1Char('\n') + err, MsgCritical, windowTitle());
        return;
    }
    MsgBox(QStringLiteral("Last Receipt No Saved"), MsgInformation, windowTitle());
}
