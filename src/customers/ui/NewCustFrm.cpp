#include "customers/ui/NewCustFrm.h"
#include "core/ui/closeguard.h"
#include "ui_NewCustFrm.h"
#include "core/ui/captions.h"
#include "acclink/callers.h"
#include "aml/amla.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/format.h"
#include "core/globals.h"
#include "core/lists.h"
#include "core/logs.h"
#include "core/photos.h"
#include "core/prompts.h"
#include "core/settings.h"
#include "core/ui/CalendarFrm.h"
#include "core/ui/creditgauge.h"
#include "core/ui/lists_ui.h"
#include "core/ui/modal.h"
#include "core/ui/screenrules.h"
#include "customers/custload.h"
#include "customers/custloans.h"
#include "customers/custsave.h"
#include "customers/identity.h"
#include "customers/ui/NewCustFrm_loans.h"
#include "customers/ui/NewCustFrm_webcam.h"
#include "customers/ui/NewCustFrm_wiring.h"
#include "lookup/ui/CompCodeFrm.h" // OpenECustMastScreen
#include "users/rights.h"
#include "users/ui/AccessPasswordFrm.h"
#include "users/ui/frmUserSignIn.h"
#include <QApplication>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

namespace {
const QStringList kStatuses = {"ACTIVE", "BAD DEBT", "BLACKLIST", "REJECT", "KIV", "AMLA"};
const QStringList kEmployers = {"Government", "Private", "Own Business", "Unemployment", "Student"};

// Fields tidied when they are left.
const QStringList kCapLockFields = {
    "CustAdd2", "CustAdd3", "CustCity", "CustState", "CustTel1", "CustTel2", "CustFax", "CustHP1", "CustHP2",
    "MotherName", "HouseStatus", "BankCagaran", "CustCompAdd1", "CustCompAdd2", "CustCompAdd3", "CustVehicleNo",
    "CustVehicleModel", "CustSpouseComp", "CustSpouseCompBiz", "CustSpouseCompPos", "CustSpouseCompAdd1",
    "CustSpouseCompAdd2", "CustSpouseCompAdd3", "CustSpouseCompTel1", "CustSpouseCompFax1", "CustSpouseHP1", "Remark",
    "RefererRelationship", "RefererComp", "RefererCompBiz", "RefererCompPos", "RefererCompAdd1", "RefererCompAdd2",
    "RefererCompAdd3", "RefererCompTel1", "RefererCompFax1", "RefererHP1"};
const QStringList kUpperFields = {"CustNickName", "CustComp", "CustCompBiz", "CustCompName2", "CustCompPos2",
                                  "CustSpouseName", "RefererName"};
const QStringList kCollapseFields = {"CustName", "CustAdd1", "CustCompPos"};
}

NewCustFrm::NewCustFrm(QWidget* parent) : QDialog(parent), ui(new Ui::NewCustFrm)
{
    ui->setupUi(this);
    saveCaption_ = ui->SaveCmd->text();
    ui->CustStatus->addItems(kStatuses);
    ui->OldCode->addItems({"Bumi", "Non Bumi", "Foreigner"});
    ui->OldCode->setCurrentIndex(-1);
    ui->OldCode->setEnabled(false);
    for (int i = 0; i <= 20; ++i) ui->CustChild->addItem(QString::number(i));
    ui->PreLanguage->addItems({"", "English", "BM", "Mandarin"});
    ui->MaritalStatus->addItems({"", "SINGLE", "IN RELATIONSHIP", "ENGAGED", "MARRIED", "DIVORCED", "WIDOW"});
    ui->HouseStatus->addItems({"", "RENT", "OWNER", "GOVERNMENT", "EMPLOYER", "PARENT", "MORTGAGE"});
    ui->BankCagaran->addItems({"", "MOTHER", "FATHER", "SPOUSE", "SISTER", "BROTHER"});
    ui->WargaNegara->addItems({"", "MALAYSIAN"});
    ui->JobType->addItems({"Main Applicant", "Co-Applicant", "Guarantor"});
    ui->Academic->addItems({"", "Primary", "Secondary", "Certificate", "Diploma", "Pre-U Level/A Level", "Degree",
                            "Master", "Doctorate"});
    ui->CreditLimitType->addItems({"", "Full Settled", "Installment"});
    ui->LinkType->addItems({"Applicant", "Guarantor", "Chargor"});
    for (QComboBox* c : {ui->PreLanguage, ui->MaritalStatus, ui->JobType, ui->CreditLimitType, ui->LinkType})
        c->setCurrentIndex(-1);
    ui->CustCompPos->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z ]*")), ui->CustCompPos));
    ui->CompNo->setEnabled(false);
    ui->CreditLimit->setEnabled(false);
    ui->CreditLimitType->setEnabled(false);
    ui->RefLV->setSelectionMode(QAbstractItemView::SingleSelection);
    paint(ui->CustID, 255, 255, 192);

    connect(ui->SaveCmd, &QPushButton::clicked, this, &NewCustFrm::SaveCmd_Click);
    connect(ui->CmdClear, &QPushButton::clicked, this, &NewCustFrm::CmdClear_Click);
    connect(ui->CancelCmd, &QPushButton::clicked, this, &NewCustFrm::CancelCmd_Click);
    connect(ui->CmdDelete, &QPushButton::clicked, this, &NewCustFrm::CmdDelete_Click);
    connect(ui->CalSearch, &QPushButton::clicked, this, &NewCustFrm::CalSearch_Click);
    connect(ui->Command1, &QPushButton::clicked, this, [this] { PickDateInto(ui->StartWorkDate); });
    connect(ui->Command8, &QPushButton::clicked, this, [this] { PickDateInto(ui->EndWorkDate); });
    connect(ui->Command2, &QPushButton::clicked, this, &NewCustFrm::Command2_Click);
    // The identity-card buttons: customer, spouse, referrer (NewCustFrm_card.cpp).
    const QList<QPushButton*> cardButtons = {ui->cmdCardReader_0, ui->cmdCardReader_1, ui->cmdCardReader_2};
    for (int i = 0; i < cardButtons.size(); ++i)
        connect(cardButtons[i], &QPushButton::clicked, this, [this, i] { CustScreen_CardReader(*this, i); });
    connect(ui->ECust, &QPushButton::clicked, this, &NewCustFrm::ECust_Click);
    connect(ui->AddEditCmd, &QPushButton::clicked, this, &NewCustFrm::AddEditCmd_Click);
    connect(ui->Command22, &QPushButton::clicked, this, &NewCustFrm::Command22_Click);
    connect(ui->Command21, &QPushButton::clicked, this, &NewCustFrm::Command21_Click);
    connect(ui->RefLV, &QTreeWidget::itemClicked, this, &NewCustFrm::RefLV_Click);
    connect(ui->AreaCode, &QComboBox::currentIndexChanged, this, &NewCustFrm::AreaCode_Click);
    connect(ui->CompCode, &QComboBox::currentIndexChanged, this, &NewCustFrm::CompCode_Click);
    connect(ui->CustStatus, &QComboBox::currentIndexChanged, this, &NewCustFrm::CustStatus_Click);
    connect(ui->CustID, &QLineEdit::textChanged, this, &NewCustFrm::CustID_Change);
    connect(ui->RefererOIC, &QLineEdit::textChanged, this, &NewCustFrm::RefererOIC_Change);
    const QList<QLineEdit*> pics = {ui->Pic1, ui->Pic2, ui->Pic3, ui->Pic4, ui->Pic5, ui->Pic6};
    for (int i = 0; i < pics.size(); ++i)
        connect(pics[i], &QLineEdit::textChanged, this, [this, i] { PicChanged(i + 1); });
    connect(&Timer1, &QTimer::timeout, this, &NewCustFrm::Timer1_Timer);

    // ---- Loan tab, photo slots, documents grid, applications and the linked import ----
    ConnectCustomerScreenParts(*this);
    ConnectCustomerScreenCapture(*this);
    // ---- end ----

    // Leave checks: they run when the user moves on from the box.
    auto leave = [this](const char* name, std::function<void()> check) { OnLeave(field(QString::fromLatin1(name)), std::move(check)); };
    leave("CustID", [this] { CustID_LostFocus(); });
    leave("CustNIC", [this] { CustNIC_LostFocus(); });
    leave("CustOIC", [this] { CustOIC_LostFocus(); });
    leave("CustOthIC", [this] { CustOthIC_LostFocus(); });
    leave("DOB", [this] { DOB_LostFocus(); });
    leave("CustSpouseNIC", [this] { CustSpouseNIC_LostFocus(); });
    leave("CustSpouseOIC", [this] { CustSpouseOIC_LostFocus(); });
    leave("CustSpouseDOB", [this] { CustSpouseDOB_LostFocus(); });
    leave("RefererNIC", [this] { RefererNIC_LostFocus(); });
    leave("RefererOIC", [this] { RefererOIC_LostFocus(); });
    leave("RefererCompIncome", [this] { RefererCompIncome_LostFocus(); });
    leave("LinkApp", [this] { LinkApp_LostFocus(); });
    for (const char* n : {"CustCompIncome", "CustSpouseCompIncome"})
        leave(n, [this, n] { IncomeBox_LostFocus(QString::fromLatin1(n)); });
    for (const char* n : {"TrxDate", "StartWorkDate", "EndWorkDate", "WargaNegara"})
        leave(n, [this, n] { DateField_LostFocus(QString::fromLatin1(n)); });
    for (const QString& n : kCapLockFields + kUpperFields + kCollapseFields)
        OnLeave(field(n), [this, n] { FieldRule_LostFocus(n); });
    // Keys of the code box and of the two lists that Backspace empties.
    for (QWidget* w : {static_cast<QWidget*>(ui->CustID), static_cast<QWidget*>(ui->CustSpouseGender),
                       static_cast<QWidget*>(ui->PreLanguage)})
        w->installEventFilter(this);
    TabMovesFocus(this);
    LimitToColumns(this, QStringLiteral("CustMast"));
    LimitToColumns(this, QStringLiteral("RefererMast"));
    Form_Load();
    GuardUnsavedTyping(this);
}

NewCustFrm::~NewCustFrm() = default;

QWidget* NewCustFrm::field(const QString& name) const { return findChild<QWidget*>(name); }

QString NewCustFrm::fieldText(const QString& name) const
{
    QWidget* w = field(name);
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        if (!e->inputMask().isEmpty()) {
            QString t = e->text();
            QString bare = t;
            bare.remove(QLatin1Char('-'));
            return bare.trimmed().isEmpty() ? QString() : t.trimmed();
        }
        return e->text();
    }
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return p->toPlainText();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    return QString();
}

void NewCustFrm::setFieldText(const QString& name, const QString& text)
{
    QWidget* w = field(name);
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(text);
    else if (auto* c = qobject_cast<QComboBox*>(w)) setListValue(c, text);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) p->setPlainText(text);
    else if (auto* l = qobject_cast<QLabel*>(w)) l->setText(text);
}

void NewCustFrm::setListValue(QComboBox* box, const QString& value, bool keepWhenUnknown)
{
    if (box->isEditable()) {
        const int i = box->findText(value, Qt::MatchFixedString | Qt::MatchCaseSensitive);
        if (i >= 0) box->setCurrentIndex(i);
        else box->setEditText(value);
        return;
    }
    int i = box->findText(value, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (i < 0) {
        if (keepWhenUnknown) return;
        if (value.isEmpty()) { box->setCurrentIndex(-1); return; }
        // A stored value the list does not offer is kept, so a save does not lose it.
        box->addItem(value);
        i = box->count() - 1;
    }
    box->setCurrentIndex(i);
}

void NewCustFrm::paint(QWidget* w, int r, int g, int b)
{
    // Black text also while the box is disabled (a new customer's code, a locked status).
    w->setStyleSheet(QStringLiteral("background-color: rgb(%1, %2, %3); color: rgb(0, 0, 0);").arg(r).arg(g).arg(b));
}

void NewCustFrm::setCaptionFromMode()
{
    setWindowTitle(CustomerScreenMode + QStringLiteral(" - ") + CurrentCompDesc);
    const QString english = CustomerScreenMode == QLatin1String("Delete Customer") ? QStringLiteral("&Delete") : saveCaption_;
    // The Chinese caption names the button the same in every mode, with the mode's letter.
    ui->SaveCmd->setText(ChineseLanguage ? ChineseCaption(QStringLiteral("储存"), english) : english);
}

// ---- Load, unload, modes ----

void NewCustFrm::Form_Load()
{
    ui->SSTab1->setCurrentIndex(0);
    CustomerEditAuthorised = false;
    ui->ECust->setEnabled(Sys.EInv);
    ui->CmdDelete->setEnabled(CurrentUserLevel >= 3);
    ui->CmdNew->setVisible(!Sys.LinkDB.isEmpty());
    if (UserSpecial) ui->TotLoan->setVisible(false);
    CustomerScreenMode = HandOverText;
    setCaptionFromMode();
    if (CustomerScreenMode == QLatin1String("New Customer")) {
        paint(ui->CustID, 255, 192, 192);
        ui->CustID->setEnabled(false);
    }
    if (ChineseLanguage) ApplyChineseCaptions();
    SetCustomerDefaults();
    // The photo flags are reset before the load, whose photo paths raise them again.
    Timer1.setInterval(1000);
    CardPhotoFetchPending = CardPhotoReloadPending = SpousePhotoFetchPending = SpousePhotoReloadPending = false;
    static const QStringList loadModes = {"Edit Customer", "Follow Up", "Inquiry Customer", "Due Date Inquiry"};
    if (loadModes.contains(CustomerScreenMode)) {
        ui->CustID->setText(HandOverCustID);
        if (!HandOverCustID.isEmpty()) {
            LoadCustomer();
            ui->CustID->setEnabled(false);
        }
    }
    ui->CreditLimit->setEnabled(UserAllowCreditLimit);
    ui->CreditLimitType->setEnabled(UserAllowCreditLimit);
    Timer1.start();
}

void NewCustFrm::Form_Unload()
{
    if (unloaded_) return;
    unloaded_ = true;
    Timer1.stop();
    ClearCustomerForm();
    HandOverText.clear();
    SelectedLoanID.clear();
    CustomerEditAuthorised = false;
}

void NewCustFrm::done(int r)
{
    Form_Unload();
    QDialog::done(r);
}

void NewCustFrm::CancelCmd_Click() { reject(); }

void NewCustFrm::CmdClear_Click()
{
    ClearCustomerForm();
    ListCustomerLoans();
    SetCustomerDefaults();
    paint(ui->CustID, 255, 255, 192);
    ui->CustID->setEnabled(true);
    CustomerScreenMode = QStringLiteral("Edit Customer");
    setCaptionFromMode();
}

void NewCustFrm::StartNewCustomer()
{
    ClearCustomerForm();
    ListCustomerLoans();
    SetCustomerDefaults();
    paint(ui->CustID, 255, 192, 192);
    ui->CustID->setEnabled(false);
    CustomerScreenMode = QStringLiteral("New Customer");
    setCaptionFromMode();
}

void NewCustFrm::CmdDelete_Click()
{
    if (ui->CustID->text().isEmpty()) return;
    PopupParam2.clear();
    {
        AccessPasswordFrm pw(this);
        ShowModal(pw);
    }
    const QString digest = PopupParam2;
    PopupParam2.clear();
    if (digest.isEmpty() || !CheckOwnPassword(digest)) return;
    if (MsgBox(QStringLiteral("Confirm to delete customer ") + ui->CustID->text() + QLatin1Char(' ') + ui->CustName->text() +
                   QStringLiteral(" ?"),
               MsgYesNo | MsgExclamation, caption()) != MsgResYes)
        return;
    DeleteCustomer();
}

void NewCustFrm::SetCustomerTypeCaptions(bool company)
{
    if (ChineseLanguage) {
        ui->Label19->setText(company ? QStringLiteral("联络人") : QStringLiteral("顾客外名"));
        ui->SSTab1->setTabText(0, company ? QStringLiteral("借贷人资料") : QStringLiteral("个人资料"));
        ui->SSTab1->setTabText(1, QStringLiteral("公司资料"));
        return;
    }
    ui->Label19->setText(company ? QStringLiteral("Person Contact") : QStringLiteral("Nick Name"));
    ui->SSTab1->setTabText(0, company ? QStringLiteral("Borrower") : QStringLiteral("Personal"));
    ui->SSTab1->setTabText(1, company ? QStringLiteral("Company Info") : QStringLiteral("Employer Info"));
    ui->Label58->setText(company ? QStringLiteral("Start Operate Date") : QStringLiteral("Start Working Date"));
}

void NewCustFrm::AreaCode_Click()
{
    const bool company = ui->AreaCode->currentText() == QLatin1String("COMPANY");
    if (company) {
        ui->OldCode->setEnabled(true);
        ui->CompNo->setEnabled(true);
    } else {
        ui->OldCode->setCurrentIndex(-1);
        ui->OldCode->setEnabled(false);
        ui->CompNo->clear();
        ui->CompNo->setEnabled(false);
    }
    SetCustomerTypeCaptions(company);
}

void NewCustFrm::CompCode_Click()
{
    if (FoundByIdentityNo || !ui->CompCode->isEnabled()) return;
    CheckCompanyAccess(ui->CompCode);
    if (Sys.AMLA) LoadCompanyAMLA(ui->CompCode->currentText());
}

void NewCustFrm::CustStatus_Click()
{
    QPalette p = ui->Remark->palette();
    p.setColor(QPalette::Text, ui->CustStatus->currentText() == QLatin1String("ACTIVE")
                                   ? QApplication::palette().color(QPalette::Text)
                                   : QColor(255, 0, 0));
    ui->Remark->setPalette(p);
}

void NewCustFrm::CalSearch_Click() { PickDateInto(ui->TrxDate); }

void NewCustFrm::ECust_Click()
{
    if (ui->CustID->text().isEmpty()) return;
    HandOverCustID = ui->CustID->text();
    if (OpenECustMastScreen) OpenECustMastScreen();
    HandOverCustID.clear();
}

// ---- Defaults and clearing ----

void NewCustFrm::SetCustomerDefaults()
{
    BusyCursor busy;
    ui->HideSettledLoan->setChecked(true);
    for (QLineEdit* e : {ui->TotLoan, ui->TotLoanBal, ui->TotLoanAmt2, ui->TotTopUpAmt}) e->setText(QStringLiteral("0.00"));
    setListValue(ui->CustStatus, QStringLiteral("ACTIVE"));
    ui->CustStatus->setEnabled(true);
    paint(ui->CustStatus, 255, 255, 255);
    for (QComboBox* g : {ui->CustGender, ui->CustSpouseGender}) {
        const int sel = g->currentIndex();
        QSignalBlocker b(g);
        while (g->count() < 2) g->addItem(QString());
        g->setItemText(0, QStringLiteral("MALE"));
        g->setItemText(1, QStringLiteral("FEMALE"));
        g->setCurrentIndex(sel);
    }
    {
        QSignalBlocker b(ui->CustRace);
        const bool rows = FillList(ui->CustRace, QStringLiteral("CustRaceMast"), QStringLiteral("CustRaceID"), false);
        ui->CustRace->setEnabled(rows);
        ui->CustRace->setCurrentIndex(ui->CustRace->count() == 1 ? 0 : -1);
    }
    {
        QSignalBlocker b(ui->CompCode);
        const bool rows = FillListForUser(ui->CompCode, QStringLiteral("CompMast"), QStringLiteral("CompCode"), false);
        if (!rows) ui->CompCode->setEnabled(false);
        if (CurrentUserLevel >= 4) ui->CompCode->setEnabled(true);
        else if (Sys.CompCode2.isEmpty()) ui->CompCode->setEnabled(false);
        ui->CompCode->setCurrentIndex(-1);
    }
    ui->CompCode->setCurrentIndex(ui->CompCode->findText(CurrentCompCode));
    {
        QSignalBlocker b(ui->AreaCode);
        ui->AreaCode->setEnabled(FillList(ui->AreaCode, QStringLiteral("AreaMast"), QStringLiteral("AreaCode"), false));
        ui->AreaCode->setCurrentIndex(-1);
    }
    ui->AreaCode->setCurrentIndex(ui->AreaCode->findText(QStringLiteral("PERSONAL")));
    {
        QSignalBlocker b(ui->CompCatCode);
        ui->CompCatCode->setEnabled(
            FillList(ui->CompCatCode, QStringLiteral("CampanyCategory"), QStringLiteral("CompCatCode"), false));
    }
    ui->CompCatCode->setCurrentIndex(ui->CompCatCode->findText(QStringLiteral("NIL")));
    while (ui->Employer->count() < kEmployers.size()) ui->Employer->addItem(QString());
    for (int i = 0; i < kEmployers.size(); ++i) ui->Employer->setItemText(i, kEmployers[i]);
    ui->Employer->setCurrentIndex(1);
    ui->WargaNegara->setCurrentIndex(1);
    try {
        ui->TrxDate->setText(GetServerDate(false));
    } catch (const DbError&) {
        ui->TrxDate->clear();
    }
    DeleteFtpScripts();
}

void NewCustFrm::ClearCustomerForm()
{
    ui->vsd3->setRowCount(0);
    FoundByIdentityNo = false;
    CustomerEditAuthorised = false;
    PendingCardPhoto.clear();
    PendingSpouseCardPhoto.clear();
    SelectedLoanID.clear();
    CardPhotoFetchPending = CardPhotoReloadPending = SpousePhotoFetchPending = SpousePhotoReloadPending = false;
    unreadablePin_.clear();
    warnedIC_.clear();
    ui->CustID->clear();
    ui->CustID->setEnabled(true);
    ui->OldCode->setCurrentIndex(-1);
    ui->OldCode->setEnabled(false);
    ui->CustIDLR->clear();
    ui->TrxDate->clear();
    ui->CompCode->setEnabled(!Sys.CompCode2.isEmpty());
    for (QComboBox* c : {ui->CompCode, ui->CustGender, ui->CustRace, ui->AreaCode, ui->Employer, ui->CompCatCode}) {
        QSignalBlocker b(c);
        c->clear();
    }
    static const QStringList emptied = {
        "CustName", "CustNickName", "CustNIC", "CustOIC", "CustOthIC", "TotLoan", "TotLoanBal", "TotLoanAmt2",
        "TotTopUpAmt", "CustAdd1", "CustAdd2", "CustAdd3", "CustPostCode", "CustState", "CustCity", "CustTel1",
        "CustTel2", "CustFax", "CustHP1", "CustHP2", "CustComp", "CustCompBiz", "CustCompPos", "CustCompIncome",
        "CustCompAdd1", "CustCompAdd2", "CustCompAdd3", "CustCompPostCode", "CustCompTel1", "CustCompTel2",
        "CustCompFax", "CustCompName2", "CustCompPos2", "CustCompWork2", "CustSpouseName", "CustSpouseNIC",
        "CustSpouseOIC", "CustSpouseComp", "CustSpouseCompBiz", "CustSpouseCompPos", "CustSpouseCompIncome",
        "CustSpouseCompAdd1", "CustSpouseCompAdd2", "CustSpouseCompAdd3", "CustSpouseCompPostCode",
        "CustSpouseCompCity", "CustSpouseCompState", "CustSpouseCompTel1", "CustSpouseCompFax1", "CustSpouseHP1",
        "Pic1", "Pic2", "Pic3", "Pic4", "Pic5", "Pic6", "CustVehicleNo", "CustVehicleModel", "UserID", "DOB",
        "StartWorkDate", "EndWorkDate", "SalaryDate", "ATMCardNo", "ATMPinNo", "BankAccNo", "BankTransferName",
        "Remark", "MotherName", "CompNo", "email", "CustSpouseRace", "CustSpouseDOB", "CustSpouseemail",
        "HouseLiving", "LinkApp", "LinkRelation"};
    for (const QString& n : emptied) setFieldText(n, QString());
    setListValue(ui->CustStatus, QStringLiteral("ACTIVE"));
    ui->CustStatus->setEnabled(true);
    paint(ui->CustStatus, 255, 255, 255);
    for (QLineEdit* e : {ui->PnL, ui->TotalDragInt, ui->TotalLateInt}) e->setText(QStringLiteral("0.00"));
    ui->CustChild->setCurrentIndex(0);
    for (QComboBox* c : {ui->WargaNegara, ui->MaritalStatus, ui->JobType, ui->CustSpouseGender, ui->PreLanguage,
                         ui->LinkType, ui->CreditLimitType})
        c->setCurrentIndex(-1);
    for (QComboBox* c : {ui->HouseStatus, ui->BankCagaran, ui->Academic}) {
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    }
    ComputeAge();
    ClearReferrerFields();
    referrers_.clear();
    renderReferrers();
    ui->jpnpic->clear();
    ListLoanPayments(QString());
    ListCustomerApplications(QString());
    ui->CreditLimit->setText(QStringLiteral("0.00"));
}

// ---- Loading ----

void NewCustFrm::LoadCustomer()
{
    CustomerEditAuthorised = false;
    FoundByIdentityNo = false;
    warnedIC_.clear();
    const QString text = ui->CustID->text();
    if (text.isEmpty()) return;
    Recordset rs;
    try {
        const ResolvedCustomer r = ResolveCustomerCode(text, ui->CompCode->currentText());
        FoundByIdentityNo = r.foundByIC;
        ui->CustID->setText(r.custId);
        rs = ReadCustomerRow(r.custId);
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("an error occur during reading record") + QChar(10) + e.text(), MsgCritical, CustomerScreenMode);
        return;
    }
    auto refuse = [this](const QString& msg) {
        MsgBox(msg, MsgCritical, CustomerScreenMode);
        ClearCustomerForm();
        ListCustomerLoans();
        SetCustomerDefaults();
    };
    if (rs.rowCount() < 1) {
        refuse(CustomerNotFoundMessage(ui->CustID->text(), ChineseLanguage));
        return;
    }
    ListCustomerLoans();
    const auto totLoan = Money::parse(ui->TotLoan->text());
    if (CustomerCompanyRefused(rs.text(0, "CompCode"), !totLoan || totLoan->isZero(), FoundByIdentityNo)) {
        refuse(CustomerRefusedMessage(ChineseLanguage));
        return;
    }
    fillFromRow(rs);
    if (Sys.AMLA) {
        if (screenIdentityNumbers(rs.text(0, "CompCode"))) {
            lockStatusAMLA();
            if (!MarkCustomerAMLA(ui->CustID->text()))
                WriteDayLogLine(CustomerScreenMode + QStringLiteral(" - Customer ID ") + ui->CustID->text() +
                                QStringLiteral(" AMLA status not stored"));
        } else {
            ui->CustStatus->setEnabled(true);
            paint(ui->CustStatus, 255, 255, 255);
        }
    }
    ListReferrers();
    ListCustomerApplications(ui->CustID->text());
    ListCustomerDocuments();
    const auto limit = Money::parse(ui->CreditLimit->text());
    ShowCreditLimitGauge(ui->CustID->text(), limit ? *limit : Money(), ui->CreditLimitType->currentText(), ui->ALimit, ui->p1);
    ui->CustID->setEnabled(false);
}

bool NewCustFrm::screenIdentityNumbers(const QString& compCode)
{
    // Screened under the customer's own company's switches.
    if (ScreenAMLAMast(ui->CustNIC->text(), QString(), QString(), compCode)) return true;
    if (ScreenAMLAMast(QString(), ui->CustOIC->text(), QString(), compCode)) return true;
    return ScreenAMLAMast(QString(), QString(), ui->CustOthIC->text(), compCode);
}

void NewCustFrm::lockStatusAMLA()
{
    setListValue(ui->CustStatus, QStringLiteral("AMLA"));
    ui->CustStatus->setEnabled(false);
    paint(ui->CustStatus, 255, 192, 192);
}

void NewCustFrm::fillFromRow(const Recordset& rs)
{
    auto t = [&](const char* c) { return rs.text(0, QString::fromLatin1(c)); };
    auto anyDate = [&](const char* c) {
        const auto d = rs.date(0, QString::fromLatin1(c));
        return d ? d->toString(QStringLiteral("dd-MM-yyyy")) : QString();
    };
    auto set = [&](std::initializer_list<const char*> cols) {
        for (const char* c : cols) setFieldText(QString::fromLatin1(c), t(c));
    };
    ui->CustIDLR->setText(ui->CustID->text());
    ui->TrxDate->setText(anyDate("TrxDate"));
    if (Sys.CompCode2.isEmpty()) ui->CompCode->setEnabled(false);
    setListValue(ui->CompCode, t("CompCode"));
    setListValue(ui->OldCode, t("OldCode"));
    set({"CustName", "CustNickName", "CustNIC", "CustOIC", "CustOthIC"});
    set({"CustGender", "CustRace", "AreaCode", "Employer"});
    set({"CustAdd1", "CustAdd2", "CustAdd3", "CustPostCode", "CustState", "CustCity"});
    set({"CustTel1", "CustTel2", "CustFax", "CustHP1", "CustHP2"});
    set({"CustStatus"});
    set({"CustComp", "CustCompBiz", "CustCompPos"});
    ui->CustCompIncome->setText(rs.isNull(0, "CustCompIncome") ? QString() : FormatMoney(rs.value(0, "CustCompIncome")));
    set({"CustCompAdd1", "CustCompAdd2", "CustCompAdd3", "CustCompPostCode", "CustCompTel1", "CustCompTel2",
         "CustCompFax", "CustCompName2", "CustCompPos2", "CustCompWork2"});
    set({"CustSpouseName", "CustSpouseNIC", "CustSpouseOIC", "CustSpouseComp", "CustSpouseCompBiz", "CustSpouseCompPos"});
    ui->CustSpouseCompIncome->setText(rs.isNull(0, "CustSpouseCompIncome") ? QString()
                                                                           : FormatMoney(rs.value(0, "CustSpouseCompIncome")));
    set({"CustSpouseCompAdd1", "CustSpouseCompAdd2", "CustSpouseCompAdd3", "CustSpouseCompPostCode",
         "CustSpouseCompCity", "CustSpouseCompState", "CustSpouseCompTel1", "CustSpouseCompFax1", "CustSpouseHP1"});
    set({"CompCatCode"});
    set({"Pic1", "Pic2", "Pic3", "Pic4", "Pic5", "Pic6"});
    set({"CustVehicleNo", "CustVehicleModel"});
    setListValue(ui->CustChild, rs.isNull(0, "CustChild") ? QStringLiteral("0") : QString::number(rs.integer(0, "CustChild")));
    set({"UserID"});
    ui->DOB->setText(anyDate("DOB"));
    ComputeAge();
    set({"HouseStatus"});
    setListValue(ui->JobType, t("JobType"), true);
    ui->StartWorkDate->setText(anyDate("StartWorkDate"));
    {
        const auto end = rs.date(0, QStringLiteral("EndWorkDate"));
        ui->EndWorkDate->setText(end && end->year() >= 2000 ? end->toString(QStringLiteral("dd-MM-yyyy")) : QString());
    }
    set({"SalaryDate", "ATMCardNo"});
    QString pinError;
    const auto pin = RevealPin(t("ATMPinNo"), &pinError);
    ui->ATMPinNo->setText(pin ? *pin : QString());
    unreadablePin_ = pin ? QString() : t("ATMPinNo");
    if (!pin) WriteDayLogLine(CustomerScreenMode + QStringLiteral(" - Customer ID ") + ui->CustID->text() + QStringLiteral(" - ") + pinError);
    set({"BankAccNo", "BankTransferName", "BankCagaran", "Remark", "MotherName", "CompNo", "email", "CustSpouseRace"});
    set({"CustSpouseGender"});
    ui->CustSpouseDOB->setText(anyDate("CustSpouseDOB"));
    set({"MaritalStatus", "WargaNegara", "CustSpouseemail", "PreLanguage", "Academic", "HouseLiving"});
    ui->CreditLimit->setText(FormatMoney(rs.value(0, "CreditLimit")));
    set({"CreditLimitType"});
}

// ---- Saving ----

void NewCustFrm::SaveCmd_Click()
{
    const bool chinese = ChineseLanguage;
    const QString notAllowed = notAllowedMessage();
    if (!ui->CustID->text().isEmpty() && !authoriseEdit()) return;
    if (CustomerScreenMode == QLatin1String("Delete Customer")) {
        // The same right and question as the Delete button.
        if (ui->CustID->text().isEmpty()) return;
        if (CurrentUserLevel < 3) {
            MsgBox(notAllowed, MsgCritical, CustomerScreenMode);
            return;
        }
        if (MsgBox(QStringLiteral("Confirm to delete customer ") + ui->CustID->text() + QLatin1Char(' ') +
                       ui->CustName->text() + QStringLiteral(" ?"),
                   MsgYesNo | MsgExclamation | MsgDefaultButton2, caption()) != MsgResYes)
            return;
        DeleteCustomer();
        return;
    }
    if (!ui->RefererName->text().isEmpty()) {
        if (MsgBox(chinese ? QStringLiteral("需要储存参考人吗?") : QStringLiteral("Save Unsave Referrer ?"),
                   MsgYesNo | MsgExclamation, CustomerScreenMode) == MsgResYes)
            AddEditCmd_Click();
    }
    CustomerFields f;
    for (const QString& c : CustMastColumns()) f[c] = fieldText(c);
    const CustomerCheckResult check = CheckCustomerForm(f, chinese, Sys.IDEAL);
    for (const char* c : {"CustCompIncome", "CustSpouseCompIncome", "CustChild", "CreditLimit"})
        if (fieldText(QString::fromLatin1(c)).trimmed().isEmpty()) setFieldText(QString::fromLatin1(c), f.value(QString::fromLatin1(c)));
    if (!check.ok()) {
        MsgBox(check.message, MsgCritical, check.captionTitle ? caption() : CustomerScreenMode);
        if (QWidget* w = field(check.field)) w->setFocus();
        return;
    }
    // The identity numbers and dates of birth again: a leave check may have been passed by.
    QDate today;
    try { today = ServerToday(); } catch (const DbError&) {}
    const CustomerCheckResult ids = CheckIdentityAtSave(f, today, chinese);
    if (!ids.ok()) {
        MsgBox(ids.message, MsgCritical, ids.captionTitle ? caption() : CustomerScreenMode);
        if (QWidget* w = field(ids.field)) w->setFocus();
        return;
    }
    // Another customer of the company holding one of the numbers, whatever was typed first.
    try {
        for (const DuplicateICWarning& w : DuplicateICWarnings(f.value("CustNIC"), f.value("CustOIC"), f.value("CustOthIC"),
                                                                ui->CustID->text(), f.value("CompCode"), chinese))
            MsgBox(w.message, MsgInformation, CustomerScreenMode);
    } catch (const DbError&) {
    }
    QApplication::beep();
    if (MsgBox(chinese ? QStringLiteral("确定储存？") : QStringLiteral("Confirm to save ?"), MsgYesNo | MsgQuestion,
               CustomerScreenMode) != MsgResYes)
        return;
    CustomerSaveOk = true;
    SaveCustomer();
    if (!CustomerSaveOk) return;
    PostSavedCustomer(DebtorLink{ui->CustID->text(), ui->CustName->text(), ui->CustNIC->text(), fieldText("CustAdd1"),
                                 ui->CustHP1->text(), ui->CustHP2->text(), ui->CustFax->text()},
                      caption());
    const QString code = ui->CustID->text();
    WriteDayLogLine(CustomerScreenMode + QStringLiteral(" - Customer ID ") + code + QStringLiteral(" saved"));
    MsgBox(chinese ? QStringLiteral("顾客代号 ") + code + QStringLiteral(" 已储存")
                   : QStringLiteral("Customer ID ") + code + QStringLiteral(" saved"),
           MsgInformation, CustomerScreenMode);
}

QString NewCustFrm::notAllowedMessage() const
{
    return ChineseLanguage ? CurrentUserID + QStringLiteral(" 用户不可更改或删除顾客资料")
                           : QStringLiteral("User ") + CurrentUserID +
                                 QStringLiteral(" Level not allow to edit or delete Customer record");
}

bool NewCustFrm::authoriseEdit()
{
    if (UserAllowEdit || CustomerEditAuthorised) return true;
    SupervisorApproved = false;
    {
        frmUserSignIn sign(this);
        ShowModal(sign);
    }
    if (!SupervisorApproved) {
        MsgBox(notAllowedMessage(), MsgCritical, CustomerScreenMode);
        return false;
    }
    CustomerEditAuthorised = true;
    return true;
}

bool NewCustFrm::PhotoChangeAllowed()
{
    static const QStringList readOnly = {"Inquiry Customer", "Due Date Inquiry", "Delete Customer"};
    if (readOnly.contains(CustomerScreenMode)) {
        MsgBox(QStringLiteral("Photo can not be changed in ") + CustomerScreenMode, MsgExclamation, caption());
        return false;
    }
    return authoriseEdit();
}

void NewCustFrm::SaveCustomer()
{
    CustomerSaveInput in;
    for (const QString& c : CustMastColumns()) in.fields[c] = fieldText(c);
    in.unreadablePin = unreadablePin_;
    in.referrers = referrers_.entries();
    for (int r = 0; r < ui->vsd3->rowCount(); ++r) {
        auto cell = [&](int c) { auto* it = ui->vsd3->item(r, c); return it ? it->text() : QString(); };
        in.documents.push_back({cell(1), cell(2), cell(3), cell(4)});
    }
    in.pendingCardPhoto = PendingCardPhoto;
    in.pendingSpouseCardPhoto = PendingSpouseCardPhoto;
    in.mode = CustomerScreenMode;
    CustomerSaveOutcome out;
    {
        BusyCursor busy;
        out = SaveCustomerRecord(in);
    }
    if (out.cardPhotoStored) ui->Pic1->setText(out.pic1);
    if (out.spouseCardPhotoStored) ui->Pic6->setText(out.pic6);
    if (!out.ok) {
        // A new customer gives its drawn code back: the next Save numbers it again.
        ui->CustID->setText(out.custId);
        MsgBox(QStringLiteral("An error occur durint saving customer record") + QChar(10) + out.error, MsgCritical,
               CustomerScreenMode);
        if (QWidget* w = field(out.field)) w->setFocus();
        CustomerSaveOk = false;
        return;
    }
    ui->CustID->setText(out.custId);
    if (out.cardPhotoStored) PendingCardPhoto.clear();
    if (out.spouseCardPhotoStored) PendingSpouseCardPhoto.clear();
    CustomerEditAuthorised = true;
}

// ---- Application link ----

void NewCustFrm::LinkApp_LostFocus()
{
    const QString app = ui->LinkApp->text().trimmed();
    if (app.isEmpty()) return;
    bool found = false;
    try { found = ApplicationExists(app); } catch (const DbError&) {}
    if (found) return;
    MsgBox(QStringLiteral("Application ID ") + app + QStringLiteral(" not found"), MsgCritical, caption());
    ui->LinkApp->setFocus();
}

void NewCustFrm::Command2_Click()
{
    const QString cust = ui->CustID->text(), app = ui->LinkApp->text().trimmed();
    if (cust.isEmpty() || app.isEmpty()) return;
    if (ui->LinkRelation->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Relationship is require"), MsgCritical, caption());
        ui->LinkRelation->setFocus();
        return;
    }
    if (ui->LinkType->currentIndex() < 0) {
        MsgBox(QStringLiteral("Applicant / Guarantor is required"), MsgCritical, caption());
        ui->LinkType->setFocus();
        return;
    }
    bool found = false;
    try { found = ApplicationExists(app); } catch (const DbError&) {}
    if (!found) {
        MsgBox(QStringLiteral("Application ID ") + app + QStringLiteral(" not found"), MsgCritical, caption());
        ui->LinkApp->setFocus();
        return;
    }
    const QString error = LinkCustomerApplication(app, cust, ui->LinkType->currentText(), ui->LinkRelation->text());
    if (error.isEmpty()) {
        ListCustomerApplications(cust);
        MsgBox(QStringLiteral("Update done"), MsgInformation, caption());
    } else {
        MsgBox(QStringLiteral("an error occur during update application") + QChar(10) + error, MsgCritical, caption());
    }
    ui->LinkApp->clear();
    ui->LinkRelation->clear();
    ui->LinkType->setCurrentIndex(-1);
}

// ---- Identity numbers ----

void NewCustFrm::ComputeAge()
{
    QDate today;
    if (!ui->DOB->text().isEmpty()) {
        try { today = ServerToday(); } catch (const DbError&) { today = QDate(); }
    }
    ui->CustAge->setText(today.isValid() ? AgeText(ui->DOB->text(), today) : QString());
}

void NewCustFrm::WarnDuplicateIC(const QString& kind)
{
    QLineEdit* box = kind == QLatin1String("NIC") ? ui->CustNIC : kind == QLatin1String("OIC") ? ui->CustOIC
                   : kind == QLatin1String("OthIC") ? ui->CustOthIC : nullptr;
    if (!box) return;
    std::optional<DuplicateIC> d;
    try {
        d = FindDuplicateIC(kind, box->text(), ui->CustID->text(), ui->CompCode->currentText());
    } catch (const DbError&) {
        return;
    }
    if (!d) return;
    // Once per number: the warning informs, and leaving the box again (or a command) goes on.
    if (warnedIC_.value(kind) == box->text()) return;
    warnedIC_[kind] = box->text();
    MsgBox(DuplicateICMessage(kind, box->text(), *d, ChineseLanguage), MsgInformation, CustomerScreenMode);
    box->setFocus();
}

void NewCustFrm::CustID_Change()
{
    const bool empty = ui->CustID->text().isEmpty();
    ui->SearchCmd->setEnabled(empty);
    ui->CmdNew->setEnabled(empty);
}

void NewCustFrm::CustID_LostFocus()
{
    ui->CustID->setText(ui->CustID->text().toUpper());
    if (!ui->CustID->text().isEmpty()) LoadCustomer();
}

void NewCustFrm::CustNIC_LostFocus()
{
    const QString nic = ui->CustNIC->text();
    if (nic.isEmpty()) return;
    const QString bad = ChineseLanguage ? QStringLiteral("新身份证不正确，请检查") : QStringLiteral("Invalid New IC, Please check");
    if (!IsNewICFormat(nic)) {
        MsgBox(bad, MsgCritical, CustomerScreenMode);
        ui->CustNIC->setFocus();
        return;
    }
    QDate today;
    try { today = ServerToday(); } catch (const DbError&) {}
    const auto dob = BirthDateFromNewIC(nic, today);
    ui->DOB->setText(dob ? dob->toString(QStringLiteral("dd-MM-yyyy")) : QString());
    ComputeAge();
    if (!dob) {
        MsgBox(bad, MsgCritical, CustomerScreenMode);
        ui->CustNIC->setFocus();
        return;
    }
    WarnDuplicateIC(QStringLiteral("NIC"));
    if (!IdentityCheckHook(QStringLiteral("CheckIC"), nic)) ui->CustNIC->setFocus();
    if (Sys.AMLA && ScreenAMLAMast(nic, QString(), QString(), ui->CompCode->currentText())) lockStatusAMLA();
}

void NewCustFrm::CustOIC_LostFocus()
{
    if (ui->CustOIC->text().isEmpty()) return;
    ui->CustOIC->setText(ui->CustOIC->text().toUpper());
    WarnDuplicateIC(QStringLiteral("OIC"));
    if (!IdentityCheckHook(QStringLiteral("CheckIC"), ui->CustOIC->text())) ui->CustOIC->setFocus();
    if (Sys.AMLA && ScreenAMLAMast(QString(), ui->CustOIC->text(), QString(), ui->CompCode->currentText())) lockStatusAMLA();
}

void NewCustFrm::CustOthIC_LostFocus()
{
    ui->CustOthIC->setText(ui->CustOthIC->text().toUpper());
    if (!ui->CustOthIC->text().isEmpty()) WarnDuplicateIC(QStringLiteral("OthIC"));
}

void NewCustFrm::DOB_LostFocus()
{
    if (ui->DOB->text().isEmpty()) return;
    QDate today;
    try { today = ServerToday(); } catch (const DbError&) {}
    if (const auto d = ParseDate(ui->DOB->text()); d && IsPlausibleBirthDate(*d, today)) {
        ui->DOB->setText(d->toString(QStringLiteral("dd-MM-yyyy")));
        ComputeAge();
        return;
    }
    MsgBox(ChineseLanguage ? QStringLiteral("日期不正确") : QStringLiteral("Invalid Date"), MsgCritical, CustomerScreenMode);
    ui->DOB->clear();
    ComputeAge();
    // The box keeps the focus: a command waiting on it does not run over the refused date.
    ui->DOB->setFocus();
}

void NewCustFrm::CustSpouseNIC_LostFocus()
{
    const QString nic = fieldText("CustSpouseNIC");
    if (nic.isEmpty()) return;
    if (!IsNewICFormat(nic)) {
        MsgBox(ChineseLanguage ? QStringLiteral("新身份证不正确，请检查") : QStringLiteral("Invalid New IC format, Please check"),
               MsgCritical, CustomerScreenMode);
        ui->CustSpouseNIC->setFocus();
        return;
    }
    QDate today;
    try { today = ServerToday(); } catch (const DbError&) {}
    const auto dob = BirthDateFromNewIC(nic, today);
    ui->CustSpouseDOB->setText(dob ? dob->toString(QStringLiteral("dd-MM-yyyy")) : QString());
    IdentityCheckHook(QStringLiteral("CheckIC"), nic);
}

void NewCustFrm::CustSpouseOIC_LostFocus()
{
    ui->CustSpouseOIC->setText(ui->CustSpouseOIC->text().toUpper());
    if (!ui->CustSpouseOIC->text().isEmpty()) IdentityCheckHook(QStringLiteral("CheckIC"), ui->CustSpouseOIC->text());
}

void NewCustFrm::CustSpouseDOB_LostFocus()
{
    if (ui->CustSpouseDOB->text().isEmpty()) return;
    QDate today;
    try { today = ServerToday(); } catch (const DbError&) {}
    if (const auto d = ParseDate(ui->CustSpouseDOB->text()); d && IsPlausibleBirthDate(*d, today)) {
        ui->CustSpouseDOB->setText(d->toString(QStringLiteral("dd-MM-yyyy")));
        return;
    }
    MsgBox(QStringLiteral("Invalid date"), MsgCritical, caption());
    ui->CustSpouseDOB->clear();
    ui->CustSpouseDOB->setFocus();
}

void NewCustFrm::RefererNIC_LostFocus()
{
    const QString nic = fieldText("RefererNIC");
    if (nic.isEmpty()) return;
    if (!IsNewICFormat(nic)) {
        MsgBox(ChineseLanguage ? QStringLiteral("新身份证不正确") : QStringLiteral("Invalid New IC"), MsgCritical,
               CustomerScreenMode);
        ui->RefererNIC->setFocus();
    }
    IdentityCheckHook(QStringLiteral("CheckIC"), nic);
}

void NewCustFrm::RefererOIC_Change()
{
    const QString up = ui->RefererOIC->text().toUpper();
    if (up != ui->RefererOIC->text()) {
        const int pos = ui->RefererOIC->cursorPosition();
        ui->RefererOIC->setText(up);
        ui->RefererOIC->setCursorPosition(pos);
    }
}

void NewCustFrm::RefererOIC_LostFocus()
{
    if (!ui->RefererOIC->text().isEmpty()) IdentityCheckHook(QStringLiteral("CheckIC"), ui->RefererOIC->text());
}

void NewCustFrm::RefererCompIncome_LostFocus()
{
    const QString t = ui->RefererCompIncome->text();
    if (t.trimmed().isEmpty() || IsAmountText(t)) return;
    MsgBox(ChineseLanguage ? QStringLiteral("月入不正确") : QStringLiteral("Invalid Income"), MsgCritical, CustomerScreenMode);
    ui->RefererCompIncome->setFocus();
}

void NewCustFrm::IncomeBox_LostFocus(const QString& name)
{
    auto* box = qobject_cast<QLineEdit*>(field(name));
    if (!box) return;
    const QString t = box->text();
    if (t.trimmed().isEmpty() || IsNonNegativeAmountText(t)) return;
    MsgBox(ChineseLanguage ? QStringLiteral("数额不正确，请检查") : QStringLiteral("Invalid Amount, Please check"),
           MsgCritical, CustomerScreenMode);
    box->setFocus();
}

void NewCustFrm::FieldRule_LostFocus(const QString& name)
{
    const QString t = fieldText(name);
    QString v = t;
    if (kUpperFields.contains(name)) v = t.toUpper();
    else if (kCollapseFields.contains(name)) v = CollapseSpaces(t);
    else if (kCapLockFields.contains(name)) v = ApplyCapLock(t);
    if (v != t) setFieldText(name, v);
}

// ---- Referrers ----

ReferrerEntry NewCustFrm::referrerFields() const
{
    ReferrerEntry e;
    for (const QString& c : RefererColumns()) e << fieldText(c);
    return e;
}

void NewCustFrm::setReferrerFields(const ReferrerEntry& e)
{
    const QStringList& cols = RefererColumns();
    for (int i = 0; i < cols.size(); ++i) setFieldText(cols[i], e.value(i));
}

void NewCustFrm::renderReferrers()
{
    QSignalBlocker b(ui->RefLV);
    ui->RefLV->clear();
    for (const ReferrerEntry& e : referrers_.entries()) new QTreeWidgetItem(ui->RefLV, e);
    if (referrers_.selected() >= 0) ui->RefLV->setCurrentItem(ui->RefLV->topLevelItem(referrers_.selected()));
    else ui->RefLV->clearSelection();
}

void NewCustFrm::ListReferrers()
{
    try {
        referrers_.setEntries(ReadReferrers(ui->CustID->text()));
    } catch (const DbError&) {
        referrers_.clear();
    }
    renderReferrers();
}

void NewCustFrm::ClearReferrerFields()
{
    setReferrerFields(ReferrerEntry());
    referrers_.unselect();
    ui->RefLV->clearSelection();
}

void NewCustFrm::AddEditCmd_Click()
{
    ReferrerEntry e = referrerFields();
    const QString refusal = referrers_.addOrEdit(e, ChineseLanguage);
    if (!refusal.isEmpty()) {
        MsgBox(refusal, MsgCritical, CustomerScreenMode);
        return;
    }
    renderReferrers();
    ClearReferrerFields();
}

void NewCustFrm::Command22_Click()
{
    QApplication::beep();
    if (MsgBox(ReferrerList::removeQuestion(ui->RefererName->text(), ChineseLanguage), MsgYesNo | MsgQuestion,
               CustomerScreenMode) != MsgResYes)
        return;
    if (referrers_.removeSelected()) {
        renderReferrers();
        ClearReferrerFields();
        return;
    }
    QApplication::beep();
}

void NewCustFrm::Command21_Click() { ClearReferrerFields(); }

void NewCustFrm::RefLV_Click()
{
    if (referrers_.count() == 0) return;
    QTreeWidgetItem* it = ui->RefLV->currentItem();
    if (!it) return; // no entry taken while none is current
    referrers_.select(ui->RefLV->indexOfTopLevelItem(it));
    if (referrers_.selected() < 0) return;
    setReferrerFields(referrers_.entries().at(referrers_.selected()));
    ui->RefererName->setFocus();
}

// ---- Captions ----

void NewCustFrm::ApplyChineseCaptions()
{
    const QString mode = CustomerScreenMode;
    const QString title = mode == QLatin1String("New Customer") ? QStringLiteral("新顾客资料")
                        : mode == QLatin1String("Delete Customer") ? QStringLiteral("刪除顾客资料")
                                                                    : QStringLiteral("顾客资料");
    ui->CustLbl->setText(title);
    setWindowTitle(title + QStringLiteral(" - ") + CurrentCompDesc);
    const QStringList tabs = {"个人资料", "公司资料", "配偶人資料", "顾客相照", "贷款资料", "参考人资料"};
    for (int i = 0; i < tabs.size(); ++i) SetChineseTabCaption(ui->SSTab1, i, tabs[i]);
    // Label12, Label60, Label6 and Label42 name their own fields (the older texts named
    // other fields: area, turnover, customer class, refund name).
    static const QList<QPair<const char*, const char*>> labels = {
        {"Label16", "顾客代号"}, {"Label2", "公司代号"}, {"Label3", "顾客姓名"}, {"Label19", "顾客外名"},
        {"Label4", "新/旧身份証"}, {"Label21", "性别/种族"}, {"Label5", "地址"}, {"Label12", "学历"},
        {"Label7", "电话/传真"}, {"Label8", "手提电话"}, {"Label1", "日期"}, {"Label9", "公司名称"},
        {"Label20", "公司行业"}, {"Label22", "工作职位"}, {"Label35", "月入"}, {"Label10", "公司地址"},
        {"Label11", "公司电话"}, {"Label24", "公司传真"}, {"Label29", "公司种类"}, {"Emplbl", "雇主"},
        {"Label58", "开始工作"}, {"Label60", "工作准证到期"}, {"Label6", "可用额度"}, {"Label55", "书信地址"},
        {"Label40", "卡号码"}, {"Label14", "卡密码"}, {"Label53", "抵押"}, {"Label41", "退款银行"},
        {"Label42", "唯一参考号码"}, {"Label56", "备忘录"}, {"Label23", "配偶人姓名"}, {"Label25", "新身份証"},
        {"Label34", "旧身份証"}, {"Label26", "公司名称"}, {"Label27", "公司行业"}, {"Label33", "工作职位"},
        {"Label30", "月入"}, {"Label28", "公司地址"}, {"Label31", "公司电话/传真"}, {"Label32", "手提电话"},
        {"Label39", "小孩"}, {"Label15", "书信地址"}, {"Label63", "州"}, {"Label37", "车牌号码"},
        {"Label38", "气车款式"}, {"Label18", "顾客代号"}, {"Label36", "总額 / 本钱"}, {"Label57", "余额 / 亏盈"},
        {"Label68", "利息余额"}, {"Label69", "迟利息余额"}, {"Label47", "姓名"}, {"Label48", "新身份証"},
        {"Label46", "关系"}, {"Label49", "公司名称"}, {"Label17", "工作职位"}, {"Label54", "旧身份証"},
        {"Label50", "屋主"}, {"Label52", "月入"}, {"Label51", "地址"}, {"Label44", "电话/传真"},
        {"Label45", "手提电话"}, {"Label43", "电子邮件"}, {"Label64", "屋主"}, {"Label66", "婚姻"},
        {"Label65", "公民"},
        {"lblCustStatus", "状况"}, {"lblUserID", "用户"}, {"lblAreaCode", "顾客类型"},
        {"lblOldCode", "土著 / 公司注册号码"}, {"lblCustPostCode", "邮区 / 城市"}, {"lblJobType", "工作类型"},
        {"lblMotherName", "母亲姓名"}, {"lblemail", "电子邮件"}, {"lblPreLanguage", "首选语言"},
        {"lblCreditLimit", "信用额度"}, {"lblCustCompPostCode", "邮区"}, {"lblCustCompName2", "前公司"},
        {"lblCustCompPos2", "前职位"}, {"lblCustCompWork2", "服务年数"}, {"lblSalaryDate", "发薪日"},
        {"lblCustSpouseDOB", "性别/种族/生日"}, {"lblCustSpouseemail", "电子邮件"},
        {"lblCustSpouseCompPostCode", "邮区 / 城市"}, {"lblCustSpouseCompState", "州"},
        {"lblPic6", "配偶身份证相片"}, {"lbljpnpic", "身份证相片"}, {"lblPic1", "相片 1"}, {"lblPic2", "相片 2"},
        {"lblPic3", "相片 3"}, {"lblPic4", "相片 4"}, {"lblPic5", "相片 5"},
        {"lblvsd3", "F3 - 浏览文件 / F4 - 摄像头"}, {"lblAppDG", "申请资料"}, {"lblLinkApp", "连接申请"},
        {"lblRefererCompBiz", "公司行业"}, {"lblRefererCompAdd2", "性别"}, {"lblRefererCompAdd3", "种族"}};
    for (const auto& [name, zh] : labels)
        if (auto* l = findChild<QLabel*>(QString::fromLatin1(name))) l->setText(QString::fromUtf8(zh));
    ui->HideSettledLoan->setText(QStringLiteral("隐藏清账"));
    for (QPushButton* b : {ui->Command3, ui->Command4, ui->Command5, ui->Command6, ui->Command7})
        SetChineseCaption(b, QStringLiteral("找"));
    ApplyLoanGridFormat(ui->vsd, CustomerLoanGridFormat(true));
    auto setHeaders = [](QTableWidget* grid, const QStringList& heads) {
        for (int i = 0; i < heads.size() && i < grid->columnCount(); ++i)
            grid->setHorizontalHeaderItem(i, new QTableWidgetItem(heads[i]));
    };
    const QStringList refHeaders = {"姓名", "新身份証名", "旧身份証", "关系", "公司名称", "公司行业", "工作职位", "月入",
                                    "地址", "性别", "种族", "电话", "传真", "手提电话", "电子邮件"};
    ui->RefLV->setHeaderLabels(refHeaders);
    ui->PaymentRecordCaption->setText(QStringLiteral("还账资料"));
    setHeaders(ui->PaymentRecordDG, {"还账代号", "收据号码", "供期数表", "还账日期", "还账数额", "还本", "还利", "罚利息",
                                     "其他收费", "折扣", "余數", "备忘录"});
    setHeaders(ui->vsd3, {"#", "说明", "文件名称", "用户", "建立日期"});
    setHeaders(ui->AppDG, {"#", "申请日期", "申请贷款", "期数", "还账方式"});
    static const QList<QPair<const char*, const char*>> buttons = {
        {"CalSearch", "日历"}, {"Command1", "日历"}, {"Command8", "日历"}, {"SaveCmd", "储存"},
        {"CmdNewLoan_1", "新贷款"}, {"CmdBuyGold", "申请"}, {"CmdClear", "重新"}, {"CancelCmd", "返回"},
        {"AddEditCmd", "添加/更改"}, {"Command22", "删除"}, {"Command21", "重新"}, {"SearchCmd", "寻找顾客"},
        {"CmdOutStanding", "读取利息余额"}, {"GetPic1", "拿相片"}, {"CmdNew", "新"}, {"CmdDelete", "删除"},
        {"ECust", "电子发票"}, {"CmdLoan", "贷款详情"}, {"CmdPay", "还账"}, {"Command2", "添加连接申请"},
        {"cmdCardReader_0", "读卡"}, {"cmdCardReader_1", "读卡"}, {"cmdCardReader_2", "读卡"}};
    for (const auto& [name, zh] : buttons)
        SetChineseCaption(findChild<QPushButton*>(QString::fromLatin1(name)), QString::fromUtf8(zh));
}

// ---- Events ----

bool NewCustFrm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        const QString name = watched->objectName();
        if ((name == QLatin1String("CustSpouseGender") || name == QLatin1String("PreLanguage")) &&
            k->key() == Qt::Key_Backspace) {
            qobject_cast<QComboBox*>(watched)->setCurrentIndex(-1);
            return true;
        }
        if (name == QLatin1String("CustID") && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
            (CustomerScreenMode == QLatin1String("Delete Customer") || CustomerScreenMode == QLatin1String("Edit Customer")) &&
            !ui->CustID->text().isEmpty()) {
            LoadCustomer();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
