/*
 * Loads the six direct debit settings into six text boxes when the dialog is built, and writes all
 * six back in one call on save. The index is the only tie between a box, its label and its
 * setting, so the three arrays must keep the same order. Saving stops at the first empty box, and
 * the dialog stays open after a save.
 */
#include "servicing/calc/ui/ISSetupfrm.h"
#include "ui_ISSetupfrm.h"
#include "core/ui/firstbox.h"
#include "core/db.h"
#include "core/prompts.h"
#include "servicing/calc/directdebit.h"

ISSetupfrm::ISSetupfrm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::ISSetupfrm>())
{
    ui->setupUi(this);
    // Must follow setupUi, which creates these widgets, and precede the load, which writes through
    // txt_.
    txt_ = {ui->txt_0, ui->txt_1, ui->txt_2, ui->txt_3, ui->txt_4, ui->txt_5};
    label_ = {ui->Label_0, ui->Label_1, ui->Label_2, ui->Label_3, ui->Label_4, ui->Label_5};
    for (int i = 0; i < 6; ++i) label_[i]->setBuddy(txt_[i]);
    connect(ui->SaveCmd, &QPushButton::clicked, this, &ISSetupfrm::SaveCmd_Click);
    connect(ui->CancelCmd, &QPushButton::clicked, this, &QDialog::reject);
    LoadDirectDebitSetup();
    FocusFirstBoxOnOpen(this);
}

ISSetupfrm::~ISSetupfrm() = default;

void ISSetupfrm::LoadDirectDebitSetup()
{
    BusyCursor busy;
    try {
        const DirectDebitSettings s = ReadDirectDebitSettings();
        for (int i = 0; i < 6; ++i) txt_[i]->setText(s[i]);
    } catch (const DbError& e) {
        // The busy cursor is put back first, so the message box does not open under it.
        busy.restore();
        MsgBox(QStringLiteral("an error occur during reading Direc Debit Setting\n") + e.text(), MsgCritical, windowTitle());
    }
}

void ISSetupfrm::SaveCmd_Click()
{
    DirectDebitSettings s;
    for (int i = 0; i < 6; ++i) {
        // Only a truly empty box is refused: a single space passes and is saved as typed.
        if (txt_[i]->text().isEmpty()) {
            MsgBox(label_[i]->text() + QStringLiteral(" is required, please check !"), MsgCritical, windowTitle());
            txt_[i]->setFocus();
            return;
        }
        s[i] = txt_[i]->text();
    }
    {
        BusyCursor busy;
        try {
            SaveDirectDebitSettings(s);
        } catch (const DbError& e) {
            busy.restore();
            MsgBox(QStringLiteral("an error occur during saving Direct Debit Setting\n") + e.text(), MsgCritical, windowTitle());
            return;
        }
    }
    MsgBox(QStringLiteral("Direct Debit Setting saved"), MsgInformation, windowTitle());
}
