#include "lookup/ui/CompCodeFrm.h"
#include "core/access.h"
#include "core/ui/firstbox.h"
#include "core/ui/tabkeys.h"
#include "ui_CompCodeFrm.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "core/settings.h"
#include "core/ui/modal.h"
#include "core/checks.h"
#include "core/ui/screenrules.h"
#include "lookup/secrets.h"
#include "lookup/ui/PopupFrm.h"
#include <QApplication>
#include <QEventLoop>
#include <QTimer>

CompCodeFrm::CompCodeFrm(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::CompCodeFrm>())
{
    ui_->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    amla_ = Sys.AMLA;
    waitAfterWrongCode = [](int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    };
    ui_->SSTab1->setTabVisible(1, amla_);
    SkipHiddenPages(ui_->SSTab1);
    ui_->Frame1->setEnabled(CompanySettingsEditable());
    ui_->ECust->setEnabled(Sys.EInv || Sys.EInvoicingOn);
    ui_->SSTab1->setCurrentIndex(0);
    // The menu's title, translated when it is this screen's own.
    const QString title = tr(ActionTitle.toUtf8().constData());
    setWindowTitle(title);
    ui_->CompLbl->setText(title);

    connect(ui_->CompCode, &QLineEdit::textChanged, this, [this](const QString& t) { ui_->SearchCmd->setEnabled(t.isEmpty()); });
    OnLeave(ui_->CompCode, [this] { leaveCode(); });
    EnterMovesOn(ui_->CompCode);
    OnLeave(ui_->AMLALoan, [this] { leaveThreshold(ui_->AMLALoan); });
    OnLeave(ui_->AMLAPayment, [this] { leaveThreshold(ui_->AMLAPayment); });
    TabMovesFocus(this);
    // A secret is stored encrypted: its box holds what still fits its column once encrypted.
    LimitToColumns(this, QStringLiteral("CompMast"), {{QStringLiteral("ClientSecret"), QString()},
                                                      {QStringLiteral("MyTaxClientSecret"), QString()}});
    for (QLineEdit* secret : {ui_->ClientSecret, ui_->MyTaxClientSecret})
        LimitLength(secret, SecretClearRoom(TextColumnSize(QStringLiteral("CompMast"), secret->objectName())));
    connect(ui_->SaveCmd, &QPushButton::clicked, this, &CompCodeFrm::SaveCmdClick);
    connect(ui_->DeleteCmd, &QPushButton::clicked, this, &CompCodeFrm::DeleteCmdClick);
    connect(ui_->CmdClear, &QPushButton::clicked, this, [this] {
        ClearCompanyForm(QString());
        ApplyCompanyScope();
    });
    connect(ui_->CancelCmd, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->Command1, &QPushButton::clicked, this, &CompCodeFrm::unlockCredentials);
    connect(ui_->SearchCmd, &QPushButton::clicked, this, [this] {
        const QString picked = PickFromLookup(this, QStringLiteral("CompPop"));
        if (!picked.isEmpty()) {
            ui_->CompCode->setText(picked);
            LoadCompanyRecord();
        }
    });
    connect(ui_->ECust, &QPushButton::clicked, this, [this] {
        if (ui_->CompCode->text().isEmpty() || !OpenECustMastScreen) return;
        HandOverCustID = ui_->CompCode->text();
        OpenECustMastScreen();
        HandOverCustID.clear();
    });
    ui_->DeleteCmd->setEnabled(false);
    ui_->SearchCmd->setEnabled(true);
    ApplyCompanyScope();
    FocusFirstBoxOnOpen(this);
}

CompCodeFrm::~CompCodeFrm() = default;

QString CompCodeFrm::caption() const { return windowTitle(); }

void CompCodeFrm::setCredentialsLocked(bool locked)
{
    ui_->ClientID->setEnabled(!locked);
    ui_->ClientSecret->setEnabled(!locked);
}

void CompCodeFrm::ApplyCompanyScope()
{
    if (!UserSeesAllCompanies()) {
        ui_->CompCode->setText(CurrentCompCode);
        leaveCode();
    }
    setCredentialsLocked(true);
}

void CompCodeFrm::leaveCode()
{
    if (!ui_->CompCode->isEnabled() || ui_->CompCode->text().isEmpty()) return;
    ui_->CompCode->setText(NormaliseCompanyCode(ui_->CompCode->text()));
    LoadCompanyRecord();
}

void CompCodeFrm::LoadCompanyRecord()
{
    const CompanyLoad l = LoadCompany(ui_->CompCode->text(), amla_);
    if (!l.ok) {
        MsgBox(l.error, MsgCritical, ActionTitle);
        return;
    }
    if (!l.found) {
        ClearCompanyForm(QStringLiteral("New"));
        // Below level 4 the login company stays the only code (loaded once, no loop).
        if (!UserSeesAllCompanies()) ui_->CompCode->setEnabled(false);
        setCredentialsLocked(true);
        return;
    }
    const CompanyRecord& r = l.record;
    ui_->CompCode->setText(r.CompCode);
    ui_->CompDesc->setText(r.CompDesc);
    ui_->Address->setPlainText(r.Address);
    ui_->AreaCode->setText(r.AreaCode);
    ui_->PersonInCharge->setText(r.PersonInCharge);
    ui_->Tel1->setText(r.Tel1);
    ui_->Tel2->setText(r.Tel2);
    ui_->Fax->setText(r.Fax);
    ui_->HP1->setText(r.HP1);
    ui_->HP2->setText(r.HP2);
    ui_->CompNo->setText(r.CompNo);
    ui_->LicenseNo->setText(r.LicenseNo);
    ui_->email->setText(r.email);
    ui_->CompanyType->setCurrentIndex(qMax(0, ui_->CompanyType->findText(r.CompanyType)));
    ui_->ICNo->setText(r.ICNo);
    ui_->YarelReceiptNo->setChecked(r.YarelReceiptNo);
    // A company that loans or other rows still carry cannot be deleted.
    ui_->DeleteCmd->setEnabled(l.loanCount == 0 && l.uses.isEmpty());
    if (amla_) {
        ui_->AMLA->setChecked(r.AMLA);
        ui_->AMLACheckIC->setChecked(r.AMLACheckIC);
        ui_->AMLAWarning->setChecked(r.AMLAWarning);
        ui_->DisableSTR->setChecked(r.DisableSTR);
        ui_->AMLALoan->setText(r.AMLALoan);
        ui_->AMLAPayment->setText(r.AMLAPayment);
        ui_->AMLAOfficer->setText(r.AMLAOfficer);
    }
    ui_->SQLPath->setText(r.SQLPath);
    ui_->ClientID->setText(r.ClientID);
    ui_->ClientSecret->setText(r.ClientSecret);
    ui_->MyTaxClientID->setText(r.MyTaxClientID);
    ui_->MyTaxClientSecret->setText(r.MyTaxClientSecret);
    clientSecretUnreadable_ = r.ClientSecretUnreadable;
    myTaxSecretUnreadable_ = r.MyTaxClientSecretUnreadable;
    ui_->CompCode->setEnabled(false);
}

void CompCodeFrm::ClearCompanyForm(const QString& mode)
{
    if (mode != QLatin1String("New")) ui_->CompCode->clear();
    for (QLineEdit* e : {ui_->CompDesc, ui_->AreaCode, ui_->PersonInCharge, ui_->Tel1, ui_->Tel2, ui_->Fax, ui_->HP1,
                         ui_->HP2, ui_->CompNo, ui_->LicenseNo, ui_->email, ui_->ICNo, ui_->SQLPath, ui_->ClientID,
                         ui_->ClientSecret, ui_->MyTaxClientID, ui_->MyTaxClientSecret})
        e->clear();
    clientSecretUnreadable_.clear();
    myTaxSecretUnreadable_.clear();
    ui_->Address->clear();
    ui_->YarelReceiptNo->setChecked(false);
    ui_->CompanyType->setCurrentIndex(0);
    if (amla_) {
        for (QCheckBox* c : {ui_->AMLA, ui_->AMLACheckIC, ui_->AMLAWarning, ui_->DisableSTR}) c->setChecked(false);
        ui_->AMLALoan->clear();
        ui_->AMLAPayment->clear();
        ui_->AMLAOfficer->clear();
    }
    ui_->DeleteCmd->setEnabled(false);
    ui_->CompCode->setEnabled(true);
}

bool CompCodeFrm::leaveThreshold(QLineEdit* box)
{
    const auto shown = FormatThreshold(box->text());
    if (!shown) {
        MsgBox(kInvalidAmountMessage, MsgCritical, caption());
        box->setFocus();
        return false;
    }
    box->setText(*shown);
    return true;
}

CompanyRecord CompCodeFrm::readForm() const
{
    CompanyRecord r;
    r.CompCode = NormaliseCompanyCode(ui_->CompCode->text());
    r.CompDesc = ui_->CompDesc->text();
    r.Address = ui_->Address->toPlainText();
    r.AreaCode = ui_->AreaCode->text();
    r.PersonInCharge = ui_->PersonInCharge->text();
    r.Tel1 = ui_->Tel1->text();
    r.Tel2 = ui_->Tel2->text();
    r.Fax = ui_->Fax->text();
    r.HP1 = ui_->HP1->text();
    r.HP2 = ui_->HP2->text();
    r.CompNo = ui_->CompNo->text();
    r.LicenseNo = ui_->LicenseNo->text();
    r.email = ui_->email->text();
    r.CompanyType = ui_->CompanyType->currentText();
    r.ICNo = ui_->ICNo->text();
    r.YarelReceiptNo = ui_->YarelReceiptNo->isChecked();
    r.SQLPath = ui_->SQLPath->text();
    r.AMLA = ui_->AMLA->isChecked();
    r.AMLACheckIC = ui_->AMLACheckIC->isChecked();
    r.AMLAWarning = ui_->AMLAWarning->isChecked();
    r.DisableSTR = ui_->DisableSTR->isChecked();
    r.AMLALoan = ui_->AMLALoan->text();
    r.AMLAPayment = ui_->AMLAPayment->text();
    r.AMLAOfficer = ui_->AMLAOfficer->text();
    r.ClientID = ui_->ClientID->text();
    r.ClientSecret = ui_->ClientSecret->text();
    r.MyTaxClientID = ui_->MyTaxClientID->text();
    r.MyTaxClientSecret = ui_->MyTaxClientSecret->text();
    r.ClientSecretUnreadable = clientSecretUnreadable_;
    r.MyTaxClientSecretUnreadable = myTaxSecretUnreadable_;
    return r;
}

void CompCodeFrm::SaveCmdClick()
{
    const CompanyRecord r = readForm();
    const QString refusal = CompanyFormCheck(r);
    if (!refusal.isEmpty()) {
        MsgBox(refusal, MsgCritical, caption());
        return;
    }
    if (amla_ && (!ParseThreshold(r.AMLALoan) || !ParseThreshold(r.AMLAPayment))) {
        MsgBox(kInvalidAmountMessage, MsgCritical, caption());
        (ParseThreshold(r.AMLALoan) ? ui_->AMLAPayment : ui_->AMLALoan)->setFocus();
        return;
    }
    QApplication::beep();
    if (MsgBox(tr("Confirm to save record ?"),
               MsgYesNo | MsgQuestion, ActionTitle) != MsgResYes)
        return;
    CompanyOutcome o;
    {
        BusyCursor busy;
        o = SaveCompany(r, amla_);
    }
    if (!o.ok) {
        MsgBox(o.message, MsgCritical, caption());
        return;
    }
    MsgBox(tr("Company Code Save"), MsgInformation, ActionTitle);
    ClearCompanyForm(QString());
    ApplyCompanyScope();
}

void CompCodeFrm::DeleteCmdClick()
{
    const QString code = ui_->CompCode->text();
    const QString q = tr("Confirm to delete %1 record ?").arg(code);
    if (MsgBox(q, MsgYesNo | MsgQuestion, ActionTitle) != MsgResYes) return;
    const CompanyOutcome o = DeleteCompany(code);
    if (!o.ok) {
        MsgBox(o.message, MsgCritical, caption());
        return;
    }
    MsgBox(tr("Company Code %1 deleted").arg(code), MsgInformation, ActionTitle);
    ClearCompanyForm(QString());
    ApplyCompanyScope();
}

void CompCodeFrm::unlockCredentials()
{
    bool ok = false;
    const QString answer = InputBox(QStringLiteral("Access code"), caption(), QString(), &ok, true);
    int wait = 0;
    const bool right = ok && gate_.tryCode(answer, &wait);
    setCredentialsLocked(!right);
    if (!right && wait > 0 && waitAfterWrongCode) {
        ui_->Command1->setEnabled(false);
        waitAfterWrongCode(wait);
        ui_->Command1->setEnabled(true);
    }
}

void CompCodeFrm::done(int r)
{
    HandOverText.clear();
    QDialog::done(r);
}
