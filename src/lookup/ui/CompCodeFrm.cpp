/*
 * Runs the dialog in which a company record is looked up, edited, saved and deleted. Leaving the
 * code box or picking from the lookup leads to LoadCompanyRecord, which fills the boxes or empties
 * them for a new code; saving goes back through readForm into SaveCompany. After a save, a delete
 * or a clear, ClearCompanyForm has to run before ApplyCompanyScope, which reloads the login
 * company for users tied to it. The enabled state of the code box doubles as the sign that no
 * record is loaded. Secrets this workstation cannot read travel beside the boxes in two members.
 */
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

// The order inside matters: amla_ and the connections must be in place before ApplyCompanyScope
// near the end, because that call may already load a record.
CompCodeFrm::CompCodeFrm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::CompCodeFrm>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    amla_ = Sys.AMLA;
    // A nested event loop instead of a sleep: the window keeps painting while key presses and
    // clicks are held back until the timer ends it.
    waitAfterWrongCode = [](int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    };
    ui->SSTab1->setTabVisible(1, amla_);
    SkipHiddenPages(ui->SSTab1);
    ui->Frame1->setEnabled(CompanySettingsEditable());
    ui->ECust->setEnabled(Sys.EInv || Sys.EInvoicingOn);
    ui->SSTab1->setCurrentIndex(0);
    // The menu's title, translated when it is this screen's own.
    const QString title = tr(ActionTitle.toUtf8().constData());
    setWindowTitle(title);
    ui->CompLbl->setText(title);

    // The lookup is offered only while no code is typed; clearing the code brings the button back.
    connect(ui->CompCode, &QLineEdit::textChanged, this, [this](const QString& t) { ui->SearchCmd->setEnabled(t.isEmpty()); });
    OnLeave(ui->CompCode, [this] { leaveCode(); });
    EnterMovesOn(ui->CompCode);
    OnLeave(ui->AMLALoan, [this] { leaveThreshold(ui->AMLALoan); });
    OnLeave(ui->AMLAPayment, [this] { leaveThreshold(ui->AMLAPayment); });
    TabMovesFocus(this);
    // A secret is stored encrypted: its box holds what still fits its column once encrypted.
    LimitToColumns(this, QStringLiteral("CompMast"), {{QStringLiteral("ClientSecret"), QString()},
                                                      {QStringLiteral("MyTaxClientSecret"), QString()}});
    // The object name of each box is also its column name, so renaming a box in the form breaks
    // the size lookup.
    for (QLineEdit* secret : {ui->ClientSecret, ui->MyTaxClientSecret})
        LimitLength(secret, SecretClearRoom(TextColumnSize(QStringLiteral("CompMast"), secret->objectName())));
    connect(ui->SaveCmd, &QPushButton::clicked, this, &CompCodeFrm::SaveCmd_Click);
    connect(ui->DeleteCmd, &QPushButton::clicked, this, &CompCodeFrm::DeleteCmd_Click);
    connect(ui->CmdClear, &QPushButton::clicked, this, [this] {
        ClearCompanyForm(QString());
        ApplyCompanyScope();
    });
    connect(ui->CancelCmd, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->Command1, &QPushButton::clicked, this, &CompCodeFrm::unlockCredentials);
    connect(ui->SearchCmd, &QPushButton::clicked, this, [this] {
        const QString picked = PickFromLookup(this, QStringLiteral("CompPop"));
        if (!picked.isEmpty()) {
            ui->CompCode->setText(picked);
            LoadCompanyRecord();
        }
    });
    connect(ui->ECust, &QPushButton::clicked, this, [this] {
        // OpenECustMastScreen may be unset, and calling an empty std::function throws.
        if (ui->CompCode->text().isEmpty() || !OpenECustMastScreen) return;
        HandOverCustID = ui->CompCode->text();
        OpenECustMastScreen();
        // The code is handed over in a global, so it is emptied as soon as the screen returns and
        // cannot reach a later opening.
        HandOverCustID.clear();
    });
    ui->DeleteCmd->setEnabled(false);
    ui->SearchCmd->setEnabled(true);
    ApplyCompanyScope();
    FocusFirstBoxOnOpen(this);
}

// Defined here, where the Ui class is complete: unique_ptr needs the full type to delete it, and
// the header only declares it.
CompCodeFrm::~CompCodeFrm() = default;

QString CompCodeFrm::caption() const { return windowTitle(); }

void CompCodeFrm::setCredentialsLocked(bool locked)
{
    ui->ClientID->setEnabled(!locked);
    ui->ClientSecret->setEnabled(!locked);
}

// Puts the form into its starting state for this user. leaveCode does nothing while the code box
// is disabled, so after a loaded record ClearCompanyForm must have enabled it again. The
// credential boxes end up locked for all users.
void CompCodeFrm::ApplyCompanyScope()
{
    if (!UserSeesAllCompanies()) {
        ui->CompCode->setText(CurrentCompCode);
        leaveCode();
    }
    setCredentialsLocked(true);
}

void CompCodeFrm::leaveCode()
{
    // A disabled box means a record is loaded; loading it again here would overwrite what was
    // typed since.
    if (!ui->CompCode->isEnabled() || ui->CompCode->text().isEmpty()) return;
    ui->CompCode->setText(NormaliseCompanyCode(ui->CompCode->text()));
    LoadCompanyRecord();
}

// Has three outcomes: a failed read shows the error and leaves the form as it was, an unknown code
// gives an empty form that keeps the code, and a known one fills the boxes and locks the code.
void CompCodeFrm::LoadCompanyRecord()
{
    const CompanyLoad l = LoadCompany(ui->CompCode->text(), amla_);
    if (!l.ok) {
        MsgBox(l.error, MsgCritical, ActionTitle);
        return;
    }
    if (!l.found) {
        // "New" keeps the typed code in its box, as it becomes the code of the new record.
        ClearCompanyForm(QStringLiteral("New"));
        // Below level 4 the login company stays the only code (loaded once, no loop).
        if (!UserSeesAllCompanies()) ui->CompCode->setEnabled(false);
        setCredentialsLocked(true);
        return;
    }
    const CompanyRecord& r = l.record;
    ui->CompCode->setText(r.CompCode);
    ui->CompDesc->setText(r.CompDesc);
    ui->Address->setPlainText(r.Address);
    ui->AreaCode->setText(r.AreaCode);
    ui->PersonInCharge->setText(r.PersonInCharge);
    ui->Tel1->setText(r.Tel1);
    ui->Tel2->setText(r.Tel2);
    ui->Fax->setText(r.Fax);
    ui->HP1->setText(r.HP1);
    ui->HP2->setText(r.HP2);
    ui->CompNo->setText(r.CompNo);
    ui->LicenseNo->setText(r.LicenseNo);
    ui->email->setText(r.email);
    // findText gives -1 for a type that is not in the list; qMax turns that into the first entry.
    ui->CompanyType->setCurrentIndex(qMax(0, ui->CompanyType->findText(r.CompanyType)));
    ui->ICNo->setText(r.ICNo);
    ui->YarelReceiptNo->setChecked(r.YarelReceiptNo);
    // A company that loans or other rows still carry cannot be deleted.
    ui->DeleteCmd->setEnabled(l.loanCount == 0 && l.uses.isEmpty());
    if (amla_) {
        ui->AMLA->setChecked(r.AMLA);
        ui->AMLACheckIC->setChecked(r.AMLACheckIC);
        ui->AMLAWarning->setChecked(r.AMLAWarning);
        ui->DisableSTR->setChecked(r.DisableSTR);
        ui->AMLALoan->setText(r.AMLALoan);
        ui->AMLAPayment->setText(r.AMLAPayment);
        ui->AMLAOfficer->setText(r.AMLAOfficer);
    }
    ui->SQLPath->setText(r.SQLPath);
    ui->ClientID->setText(r.ClientID);
    ui->ClientSecret->setText(r.ClientSecret);
    ui->MyTaxClientID->setText(r.MyTaxClientID);
    ui->MyTaxClientSecret->setText(r.MyTaxClientSecret);
    // Kept beside the boxes because an unreadable secret shows as empty; readForm passes these on,
    // so the save can tell it from a secret that is really empty.
    clientSecretUnreadable_ = r.ClientSecretUnreadable;
    myTaxSecretUnreadable_ = r.MyTaxClientSecretUnreadable;
    // From here on the code cannot be changed, so Save and Delete act on the company that was
    // loaded.
    ui->CompCode->setEnabled(false);
}

// Empties the form for the next record. Any mode other than "New" drops the code too, which also
// turns the search button back on through textChanged.
void CompCodeFrm::ClearCompanyForm(const QString& mode)
{
    if (mode != QLatin1String("New")) ui->CompCode->clear();
    for (QLineEdit* e : {ui->CompDesc, ui->AreaCode, ui->PersonInCharge, ui->Tel1, ui->Tel2, ui->Fax, ui->HP1,
                         ui->HP2, ui->CompNo, ui->LicenseNo, ui->email, ui->ICNo, ui->SQLPath, ui->ClientID,
                         ui->ClientSecret, ui->MyTaxClientID, ui->MyTaxClientSecret})
        e->clear();
    // Must go together with the boxes: a leftover value would be handed to SaveCompany with the
    // next company's record.
    clientSecretUnreadable_.clear();
    myTaxSecretUnreadable_.clear();
    ui->Address->clear();
    ui->YarelReceiptNo->setChecked(false);
    ui->CompanyType->setCurrentIndex(0);
    if (amla_) {
        for (QCheckBox* c : {ui->AMLA, ui->AMLACheckIC, ui->AMLAWarning, ui->DisableSTR}) c->setChecked(false);
        ui->AMLALoan->clear();
        ui->AMLAPayment->clear();
        ui->AMLAOfficer->clear();
    }
    ui->DeleteCmd->setEnabled(false);
    ui->CompCode->setEnabled(true);
}

// Rewrites a valid amount in its display form. A text FormatThreshold refuses stays as typed, and
// the focus returns to its box.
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

// Collects the whole form, also the AMLA boxes when their tab is hidden; SaveCompany gets amla_
// separately. The code is normalised again, so the record does not depend on the leave handler
// having run.
CompanyRecord CompCodeFrm::readForm() const
{
    CompanyRecord r;
    r.CompCode = NormaliseCompanyCode(ui->CompCode->text());
    r.CompDesc = ui->CompDesc->text();
    r.Address = ui->Address->toPlainText();
    r.AreaCode = ui->AreaCode->text();
    r.PersonInCharge = ui->PersonInCharge->text();
    r.Tel1 = ui->Tel1->text();
    r.Tel2 = ui->Tel2->text();
    r.Fax = ui->Fax->text();
    r.HP1 = ui->HP1->text();
    r.HP2 = ui->HP2->text();
    r.CompNo = ui->CompNo->text();
    r.LicenseNo = ui->LicenseNo->text();
    r.email = ui->email->text();
    r.CompanyType = ui->CompanyType->currentText();
    r.ICNo = ui->ICNo->text();
    r.YarelReceiptNo = ui->YarelReceiptNo->isChecked();
    r.SQLPath = ui->SQLPath->text();
    r.AMLA = ui->AMLA->isChecked();
    r.AMLACheckIC = ui->AMLACheckIC->isChecked();
    r.AMLAWarning = ui->AMLAWarning->isChecked();
    r.DisableSTR = ui->DisableSTR->isChecked();
    r.AMLALoan = ui->AMLALoan->text();
    r.AMLAPayment = ui->AMLAPayment->text();
    r.AMLAOfficer = ui->AMLAOfficer->text();
    r.ClientID = ui->ClientID->text();
    r.ClientSecret = ui->ClientSecret->text();
    r.MyTaxClientID = ui->MyTaxClientID->text();
    r.MyTaxClientSecret = ui->MyTaxClientSecret->text();
    r.ClientSecretUnreadable = clientSecretUnreadable_;
    r.MyTaxClientSecretUnreadable = myTaxSecretUnreadable_;
    return r;
}

void CompCodeFrm::SaveCmd_Click()
{
    const CompanyRecord r = readForm();
    const QString refusal = CompanyFormCheck(r);
    if (!refusal.isEmpty()) {
        MsgBox(refusal, MsgCritical, caption());
        return;
    }
    // Checked again at saving, since leaveThreshold only reports a bad amount and does not clear
    // it. With the AMLA tab hidden the amounts are not checked, as the user could not correct
    // them.
    if (amla_ && (!ParseThreshold(r.AMLALoan) || !ParseThreshold(r.AMLAPayment))) {
        MsgBox(kInvalidAmountMessage, MsgCritical, caption());
        (ParseThreshold(r.AMLALoan) ? ui->AMLAPayment : ui->AMLALoan)->setFocus();
        return;
    }
    QApplication::beep();
    if (MsgBox(tr("Confirm to save record ?"),
               MsgYesNo | MsgQuestion, ActionTitle) != MsgResYes)
        return;
    CompanyOutcome o;
    {
        // The inner block ends the busy cursor before any message box opens.
        BusyCursor busy;
        o = SaveCompany(r, amla_);
    }
    if (!o.ok) {
        MsgBox(o.message, MsgCritical, caption());
        return;
    }
    MsgBox(tr("Company Code Save"), MsgInformation, ActionTitle);
    // A successful save empties the form; users tied to the login company get its stored record
    // back from the next call.
    ClearCompanyForm(QString());
    ApplyCompanyScope();
}

void CompCodeFrm::DeleteCmd_Click()
{
    // LoadCompanyRecord enables this button only for a company without loans or other uses and
    // disables the code box, so this is the code that was loaded.
    const QString code = ui->CompCode->text();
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
    // A cancelled prompt never reaches the gate, so it costs no attempt and no wait.
    const bool right = ok && gate_.tryCode(answer, &wait);
    // Anything but the right code locks the boxes, even when an earlier answer had opened them.
    setCredentialsLocked(!right);
    if (!right && wait > 0 && waitAfterWrongCode) {
        // The button is off during the wait, because the nested loop still runs and a second
        // prompt must not start inside it.
        ui->Command1->setEnabled(false);
        waitAfterWrongCode(wait);
        ui->Command1->setEnabled(true);
    }
}

// Accepting and rejecting both end here, so the handed-over text is dropped whichever way the
// dialog closes.
void CompCodeFrm::done(int r)
{
    HandOverText.clear();
    QDialog::done(r);
}
