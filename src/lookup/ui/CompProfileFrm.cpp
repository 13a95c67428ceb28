#include "lookup/ui/CompProfileFrm.h"
#include "core/access.h"
#include "ui_CompProfileFrm.h"
#include "core/ui/firstbox.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "core/ui/screenrules.h"
#include "lookup/profile.h"
#include <QApplication>

CompProfileFrm::CompProfileFrm(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::CompProfileFrm>())
{
    ui_->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The menu's title, translated when it is this screen's own.
    const QString title = tr(ActionTitle.toUtf8().constData());
    setWindowTitle(title + QStringLiteral(" - ") + CurrentCompDesc);
    ui_->CompLbl->setText(title);
    LimitToColumns(this, QStringLiteral("CompanyProfile"));
    const ProfileLoad l = LoadCompanyProfile(CompanyProfileKey);
    if (!l.ok) MsgBox(l.error, MsgCritical, ActionTitle);
    if (l.matches == 1) {
        const QList<QLineEdit*> b = boxes();
        for (int i = 0; i < b.size() && i < l.values.size(); ++i) b.at(i)->setText(l.values.at(i));
    }
    ui_->SaveCmd->setEnabled(UserMayEditCompanyProfile());
    connect(ui_->SaveCmd, &QPushButton::clicked, this, &CompProfileFrm::SaveCmdClick);
    connect(ui_->CancelCmd, &QPushButton::clicked, this, &QDialog::reject);
    FocusFirstBoxOnOpen(this);
}

CompProfileFrm::~CompProfileFrm() = default;

QList<QLineEdit*> CompProfileFrm::boxes() const
{
    return {ui_->CompanyName, ui_->RegNo, ui_->CompAdd1, ui_->CompAdd2, ui_->CompAdd3, ui_->CompTel1, ui_->CompTel2,
            ui_->CompFax1, ui_->CompFax2, ui_->ContactPerson, ui_->CompHP1, ui_->CompHP2, ui_->CompWebsite, ui_->Compemail};
}

void CompProfileFrm::SaveCmdClick()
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
