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

ECustMast::ECustMast(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::ECustMast>())
{
    ui_->setupUi(this);
    LimitToColumns(this, QStringLiteral("ECustMast"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(kCaption);
    for (QLineEdit* box : {ui_->CustID, ui_->CustName}) {
        QPalette p = box->palette();
        p.setColor(QPalette::Base, QColor(255, 192, 192));
        box->setPalette(p);
    }

    connect(ui_->TIN, &QLineEdit::textChanged, this, [this](const QString& t) { ui_->Command1->setEnabled(t.isEmpty()); });
    connect(ui_->MiscCode, &QLineEdit::textChanged, this, [this] { showName(ui_->MiscCode, EInvCode::Misc); });
    connect(ui_->State, &QLineEdit::textChanged, this, [this] { showName(ui_->State, EInvCode::State); });
    connect(ui_->Country, &QLineEdit::textChanged, this, [this] { showName(ui_->Country, EInvCode::Country); });
    connect(ui_->Command3, &QPushButton::clicked, this, [this] { lookup("eMiscPop", ui_->MiscCode); });
    connect(ui_->SearchCmd1, &QPushButton::clicked, this, [this] { lookup("eStatePop", ui_->State); });
    connect(ui_->Command2, &QPushButton::clicked, this, [this] { lookup("eCountryPop", ui_->Country); });
    connect(ui_->Command1, &QPushButton::clicked, this, &ECustMast::GetTinClick);
    connect(ui_->SaveCmd, &QPushButton::clicked, this, &ECustMast::SaveCmdClick);
    connect(ui_->CancelCmd, &QPushButton::clicked, this, &QDialog::reject);
    // The checks run when the user moves on from the box and before a command runs; not
    // when the user goes to Cancel.
    for (QWidget* box : std::initializer_list<QWidget*>{ui_->Address, ui_->MiscCode, ui_->State, ui_->Country, ui_->Email, ui_->Phone})
        OnLeaveRule(box, [this, box] { return QApplication::focusWidget() == ui_->CancelCmd || leaveBox(box); });
    loadProfile();
    ui_->Command1->setEnabled(ui_->TIN->text().isEmpty());
    FocusFirstBoxOnOpen(this);
}

ECustMast::~ECustMast() = default;

QString ECustMast::caption() const { return kCaption; }

void ECustMast::loadProfile()
{
    const QString code = HandOverCustID;
    try {
        credentials_ = ChooseTaxCredentials(code);
        states_ = ReadGuessStates();
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("an error occur during reading customer detail") + QLatin1Char('\n') + e.text(), MsgCritical, caption());
    }
    PartyProfileLoad load;
    {
        BusyCursor busy;
        load = LoadPartyProfile(code, states_);
    }
    for (const QString& e : load.errors)
        MsgBox(QStringLiteral("an error occur during reading customer detail") + QLatin1Char('\n') + e, MsgCritical, caption());
    fill(load.profile);
}

void ECustMast::fill(const PartyProfile& p)
{
    ui_->CustID->setText(p.CustID);
    ui_->TIN->setText(p.TIN);
    ui_->MiscCode->setText(p.MISCCode);
    ui_->Address->setPlainText(p.Address);
    ui_->PostCode->setText(p.Postcode);
    ui_->City->setText(p.City);
    ui_->State->setText(p.State);
    ui_->Country->setText(p.Country);
    ui_->Phone->setText(p.Phone);
    ui_->Email->setText(p.Email);
    ui_->CustType->setCurrentText(p.CustType);
    ui_->CustTypeID->setText(p.CustTypeID);
    ui_->CustName->setText(p.CustName);
}

PartyProfile ECustMast::readForm() const
{
    PartyProfile p;
    p.CustID = ui_->CustID->text();
    p.TIN = ui_->TIN->text();
    p.MISCCode = ui_->MiscCode->text();
    p.Address = ui_->Address->toPlainText();
    p.Postcode = ui_->PostCode->text();
    p.City = ui_->City->text();
    p.State = ui_->State->text();
    p.Country = ui_->Country->text();
    p.Phone = ui_->Phone->text();
    p.Email = ui_->Email->text();
    p.CustType = ui_->CustType->currentText();
    p.CustTypeID = ui_->CustTypeID->text();
    p.CustName = ui_->CustName->text();
    return p;
}

void ECustMast::showName(QLineEdit* box, EInvCode kind)
{
    QLabel* label = kind == EInvCode::Misc ? ui_->Label14 : kind == EInvCode::State ? ui_->Label10 : ui_->Label12;
    QString name;
    try {
        name = EInvCodeName(kind, box->text());
    } catch (const DbError&) {
    }
    label->setText(name);
}

bool ECustMast::leaveCode(QLineEdit* box, EInvCode kind)
{
    box->setText(box->text().trimmed().toUpper());
    if (box->text().isEmpty()) return true;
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
    if (box == ui_->Address) {
        QString a = ui_->Address->toPlainText();
        a.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
        if (a != ui_->Address->toPlainText()) ui_->Address->setPlainText(a);
        return true;
    }
    if (box == ui_->MiscCode) return leaveCode(ui_->MiscCode, EInvCode::Misc);
    if (box == ui_->State) return leaveCode(ui_->State, EInvCode::State);
    if (box == ui_->Country) return leaveCode(ui_->Country, EInvCode::Country);
    if (box == ui_->Email) {
        if (ui_->Email->text().isEmpty() || ui_->Email->text().contains(QLatin1Char('@'))) return true;
        MsgBox(QStringLiteral("Invalid email"), MsgCritical, caption());
        return false;
    }
    if (box == ui_->Phone) {
        QString phone = ui_->Phone->text();
        const QString message = CheckProfilePhone(phone);
        if (phone != ui_->Phone->text()) ui_->Phone->setText(phone);
        if (message.isEmpty()) return true;
        MsgBox(message, MsgCritical, caption());
        return false;
    }
    return true;
}

void ECustMast::lookup(const char* mode, QLineEdit* box)
{
    const QString picked = PickFromLookup(this, QString::fromLatin1(mode));
    if (!picked.isEmpty()) box->setText(picked);
}

void ECustMast::GetTinClick()
{
    QString tin = ui_->TIN->text();
    {
        BusyCursor busy;
        LookupTin({ui_->CustType->currentText(), ui_->CustTypeID->text(), credentials_, &TaxIdentityToken, caption()}, tin);
    }
    ui_->TIN->setText(tin);
}

void ECustMast::SaveCmdClick()
{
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
