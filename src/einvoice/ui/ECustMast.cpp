/*
 * Edits the e-invoice profile of the party whose code waits in HandOverCustID, which must
 * therefore be set before the dialog is built. The constructor wires the checks and then loads:
 * loadProfile gets the credentials and the state list, reads the profile and hands it to fill.
 * Saving runs the other way, from readForm through the missing-field check and a confirmation to
 * SavePartyProfile. Code boxes show their name while the text changes and are checked against the
 * code tables when the user leaves them.
 */
#include "einvoice/ui/ECustMast.h"
#include "ui_ECustMast.h"
#include "core/ui/firstbox.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "core/ui/modal.h"
#include "core/ui/screenrules.h"
#include "lookup/ui/PopupFrm.h"
#include <QApplication>

namespace {
const QString kCaption = QStringLiteral("Customer Detial - E-Invocing");
}

ECustMast::ECustMast(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::ECustMast>())
{
    ui->setupUi(this);
    LimitToColumns(this, QStringLiteral("ECustMast"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(kCaption);
    for (QLineEdit* box : {ui->CustID, ui->CustName}) {
        QPalette p = box->palette();
        p.setColor(QPalette::Base, QColor(255, 192, 192));
        box->setPalette(p);
    }

    // The TIN search is offered only while the TIN box is empty, so a TIN must be cleared before
    // another can be searched for.
    connect(ui->TIN, &QLineEdit::textChanged, this, [this](const QString& t) { ui->Command1->setEnabled(t.isEmpty()); });
    // textChanged also fires on setText, so fill and lookup refresh the names without calls of
    // their own.
    connect(ui->MiscCode, &QLineEdit::textChanged, this, [this] { showName(ui->MiscCode, EInvCode::Misc); });
    connect(ui->State, &QLineEdit::textChanged, this, [this] { showName(ui->State, EInvCode::State); });
    connect(ui->Country, &QLineEdit::textChanged, this, [this] { showName(ui->Country, EInvCode::Country); });
    connect(ui->Command3, &QPushButton::clicked, this, [this] { lookup("eMiscPop", ui->MiscCode); });
    connect(ui->SearchCmd1, &QPushButton::clicked, this, [this] { lookup("eStatePop", ui->State); });
    connect(ui->Command2, &QPushButton::clicked, this, [this] { lookup("eCountryPop", ui->Country); });
    connect(ui->Command1, &QPushButton::clicked, this, &ECustMast::Command1_Click);
    connect(ui->SaveCmd, &QPushButton::clicked, this, &ECustMast::SaveCmd_Click);
    connect(ui->CancelCmd, &QPushButton::clicked, this, &QDialog::reject);
    // The checks run when the user moves on from the box and before a command runs; not
    // when the user goes to Cancel.
    for (QWidget* box : std::initializer_list<QWidget*>{ui->Address, ui->MiscCode, ui->State, ui->Country, ui->Email, ui->Phone})
        OnLeaveRule(box, [this, box] { return QApplication::focusWidget() == ui->CancelCmd || leaveBox(box); });
    // Loading comes after the connects, so that filling the code boxes also brings up their names.
    loadProfile();
    // A profile without a TIN leaves the box unchanged and fires no textChanged, so the button is
    // set by hand once.
    ui->Command1->setEnabled(ui->TIN->text().isEmpty());
    FocusFirstBoxOnOpen(this);
}

ECustMast::~ECustMast() = default;

QString ECustMast::caption() const { return kCaption; }

void ECustMast::loadProfile()
{
    const QString code = HandOverCustID;
    // A database error is reported but does not stop the load. If the credentials fail, the state
    // list is not read either, and the profile is loaded with states_ as it stands.
    try {
        credentials_ = ChooseTaxCredentials(code);
        states_ = ReadGuessStates();
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("an error occur during reading customer detail") + QLatin1Char('\n') + e.text(), MsgCritical, caption());
    }
    PartyProfileLoad load;
    {
        // The inner block ends the busy cursor before any message box opens.
        BusyCursor busy;
        load = LoadPartyProfile(code, states_);
    }
    // A load can bring several errors and still a profile, so each error is shown and the boxes
    // are filled regardless.
    for (const QString& e : load.errors)
        MsgBox(QStringLiteral("an error occur during reading customer detail") + QLatin1Char('\n') + e, MsgCritical, caption());
    fill(load.profile);
}

void ECustMast::fill(const PartyProfile& p)
{
    ui->CustID->setText(p.CustID);
    ui->TIN->setText(p.TIN);
    ui->MiscCode->setText(p.MISCCode);
    ui->Address->setPlainText(p.Address);
    ui->PostCode->setText(p.Postcode);
    ui->City->setText(p.City);
    ui->State->setText(p.State);
    ui->Country->setText(p.Country);
    ui->Phone->setText(p.Phone);
    ui->Email->setText(p.Email);
    ui->CustType->setCurrentText(p.CustType);
    ui->CustTypeID->setText(p.CustTypeID);
    ui->CustName->setText(p.CustName);
}

// The counterpart of fill: a field added to one must be added to the other, or it is lost on
// saving. Texts are taken as they stand, without trimming.
PartyProfile ECustMast::readForm() const
{
    PartyProfile p;
    p.CustID = ui->CustID->text();
    p.TIN = ui->TIN->text();
    p.MISCCode = ui->MiscCode->text();
    p.Address = ui->Address->toPlainText();
    p.Postcode = ui->PostCode->text();
    p.City = ui->City->text();
    p.State = ui->State->text();
    p.Country = ui->Country->text();
    p.Phone = ui->Phone->text();
    p.Email = ui->Email->text();
    p.CustType = ui->CustType->currentText();
    p.CustTypeID = ui->CustTypeID->text();
    p.CustName = ui->CustName->text();
    return p;
}

// Runs at each change of the text, so a database error only blanks the label instead of
// interrupting the typing with a message.
void ECustMast::showName(QLineEdit* box, EInvCode kind)
{
    QLabel* label = kind == EInvCode::Misc ? ui->Label14 : kind == EInvCode::State ? ui->Label10 : ui->Label12;
    QString name;
    try {
        name = EInvCodeName(kind, box->text());
    } catch (const DbError&) {
    }
    label->setText(name);
}

// Writes the tidied code back before checking it, so " my " is checked and later saved as "MY".
// Empty passes here; missing fields are looked for at saving.
bool ECustMast::leaveCode(QLineEdit* box, EInvCode kind)
{
    box->setText(box->text().trimmed().toUpper());
    if (box->text().isEmpty()) return true;
    // A failed lookup leaves known false, so the code is refused as if it were not in the table.
    bool known = false;
    try {
        known = EInvCodeExists(kind, box->text());
    } catch (const DbError&) {
    }
    if (known) return true;
    MsgBox(InvalidCodeMessage(kind), MsgCritical, caption());
    return false;
}

bool ECustMast::leaveBox(QWidget* box)
{
    if (box == ui->Address) {
        QString a = ui->Address->toPlainText();
        // Makes the address one line: "Lot 1", a line break and "Main Road" become "Lot 1 Main
        // Road". The two-character break goes first, otherwise its carriage return would stay
        // behind.
        a.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
        // Written back only when it differs, because setPlainText drops the undo history and moves
        // the cursor.
        if (a != ui->Address->toPlainText()) ui->Address->setPlainText(a);
        return true;
    }
    if (box == ui->MiscCode) return leaveCode(ui->MiscCode, EInvCode::Misc);
    if (box == ui->State) return leaveCode(ui->State, EInvCode::State);
    if (box == ui->Country) return leaveCode(ui->Country, EInvCode::Country);
    if (box == ui->Email) {
        if (ui->Email->text().isEmpty() || ui->Email->text().contains(QLatin1Char('@'))) return true;
        MsgBox(QStringLiteral("Invalid email"), MsgCritical, caption());
        return false;
    }
    if (box == ui->Phone) {
        QString phone = ui->Phone->text();
        // The check may rewrite phone, so the box takes the changed text even when a message
        // follows.
        const QString message = CheckProfilePhone(phone);
        if (phone != ui->Phone->text()) ui->Phone->setText(phone);
        if (message.isEmpty()) return true;
        MsgBox(message, MsgCritical, caption());
        return false;
    }
    return true;
}

void ECustMast::lookup(const char* mode, QLineEdit* box)
{
    const QString picked = PickFromLookup(this, QString::fromLatin1(mode));
    // An empty pick leaves the box as it was.
    if (!picked.isEmpty()) box->setText(picked);
}

void ECustMast::Command1_Click()
{
    QString tin = ui->TIN->text();
    {
        BusyCursor busy;
        // Works with the shared TaxIdentityToken, where the self-bill screen passes a fresh token
        // for each click.
        LookupTin({ui->CustType->currentText(), ui->CustTypeID->text(), credentials_, &TaxIdentityToken, caption()}, tin);
    }
    ui->TIN->setText(tin);
}

void ECustMast::SaveCmd_Click()
{
    // Taken once, so the values that were checked are the ones saved.
    const PartyProfile p = readForm();
    const QString missing = MissingProfileField(p);
    if (!missing.isEmpty()) {
        MsgBox(missing, MsgCritical, caption());
        return;
    }
    if (MsgBox(QStringLiteral("Confirm to save Customer Detail ?"), MsgYesNo | MsgExclamation, caption()) != MsgResYes) return;
    QString err;
    bool saved = false;
    {
        BusyCursor busy;
        saved = SavePartyProfile(p, &err);
    }
    if (!saved) {
        MsgBox(QStringLiteral("an error occur during saving customer detail") + QLatin1Char('\n') + err, MsgCritical, caption());
        return;
    }
    MsgBox(QStringLiteral("Customer detail saved"), MsgInformation, caption());
}
