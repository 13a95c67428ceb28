/*
 * Shows the installation's company profile in a row of text boxes and writes it back. The
 * constructor loads the values and SaveCmd_Click saves them, both pairing box and column purely by
 * position through boxes(). The dialog stays open after a save.
 */
#include "lookup/ui/CompProfileFrm.h"
#include "core/access.h"
#include "ui_CompProfileFrm.h"
#include "core/ui/firstbox.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "core/ui/screenrules.h"
#include "lookup/profile.h"
#include <QApplication>

CompProfileFrm::CompProfileFrm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::CompProfileFrm>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The menu's title, translated when it is this screen's own.
    const QString title = tr(ActionTitle.toUtf8().constData());
    setWindowTitle(title + QStringLiteral(" - ") + CurrentCompDesc);
    ui->CompLbl->setText(title);
    LimitToColumns(this, QStringLiteral("CompanyProfile"));
    const ProfileLoad l = LoadCompanyProfile(CompanyProfileKey);
    if (!l.ok) MsgBox(l.error, MsgCritical, ActionTitle);
    // With no row, or more than one, values is empty and the boxes stay blank.
    if (l.matches == 1) {
        const QList<QLineEdit*> b = boxes();
        // Bounded by both lists, so a shorter one leaves boxes untouched instead of reading past
        // its end.
        for (int i = 0; i < b.size() && i < l.values.size(); ++i) b.at(i)->setText(l.values.at(i));
    }
    ui->SaveCmd->setEnabled(UserMayEditCompanyProfile());
    connect(ui->SaveCmd, &QPushButton::clicked, this, &CompProfileFrm::SaveCmd_Click);
    connect(ui->CancelCmd, &QPushButton::clicked, this, &QDialog::reject);
    FocusFirstBoxOnOpen(this);
}

CompProfileFrm::~CompProfileFrm() = default;

// The order must match CompanyProfileColumns(): swapping two boxes here would load and save their
// texts under each other's column.
QList<QLineEdit*> CompProfileFrm::boxes() const
{
    return {ui->CompanyName, ui->RegNo, ui->CompAdd1, ui->CompAdd2, ui->CompAdd3, ui->CompTel1, ui->CompTel2,
            ui->CompFax1, ui->CompFax2, ui->ContactPerson, ui->CompHP1, ui->CompHP2, ui->CompWebsite, ui->Compemail};
}

void CompProfileFrm::SaveCmd_Click()
{
    QApplication::beep();
    if (MsgBox(tr("Confirm to save record ?"),
               MsgYesNo | MsgQuestion, ActionTitle) != MsgResYes)
        return;
    QStringList values;
    for (QLineEdit* e : boxes()) values << e->text();
    const ProfileSave s = SaveCompanyProfile(CompanyProfileKey, values);
    if (!s.ok) {
        MsgBox(s.message, MsgCritical, ActionTitle);
        return;
    }
    MsgBox(tr("Company Profile Saved"), MsgInformation,
           ActionTitle);
}
