#include "loans/record/ui/NewLoanFrm.h"
#include "ui_NewLoanFrm.h"
#include "aml/amla.h"
#include "core/format.h"
#include "core/globals.h"
#include "core/lists.h"
#include "core/logs.h"
#include "core/prompts.h"
#include "core/settings.h"
#include "core/ui/captions.h"
#include "core/ui/closeguard.h"
#include "core/ui/creditgauge.h"
#include "core/ui/lists_ui.h"
#include "core/ui/menuactions.h"
#include "core/ui/modal.h"
#include "core/ui/tabkeys.h"
#include "customers/custload.h"
#include "customers/custloans.h"
#include "loans/record/loanload.h"
#include "loans/record/loanrecord.h"
#include "loans/parties/ui/LoanPartiesPart.h"
#include "lookup/ui/PopupFrm.h"
#include "reports/window/ui/frmPrinting.h"
#include <QHeaderView>
#include <QKeyEvent>
#include <QPixmap>
#include <QSignalBlocker>

namespace {
const QStringList kGuarantorFields = {
    "GuarantorName", "GuarantorNIC", "GuarantorOIC", "GuarantorOthIC", "GuarantorRelationship", "GuarantorComp",
    "GuarantorCompBiz", "GuarantorCompPos", "GuarantorCompIncome", "GuarantorCompAdd1", "GuarantorCompAdd2",
    "GuarantorCompAdd3", "GuarantorCompPostCode", "GuarantorCompCity", "GuarantorCompState", "GuarantorRace",
    "GuarantorGender", "GuarantorCompTel1", "GuarantorCompFax1", "GuarantorHP1", "GuarantorMN"};

// The guarantor column of a field and slot: GuarantorCompAdd1 slot 1 is GuarantorCompAdd12.
QString guarantorColumn(const QString& fieldName, int slot) { return slot == 0 ? fieldName : fieldName + QLatin1Char('2'); }
QString slotName(const QString& fieldName, int slot) { return fieldName + QLatin1Char('_') + QString::number(slot); }

// Locked in the close, open and delete modes: disabled and light red.
const QStringList kModeLockedRed = {
    "CustID", "TrxDate", "LoanAmt", "TopUpAmt", "LoanAmt2", "InsRate", "DepositAmt2", "LoanTerm", "LoanTerm3",
    "LoanTerm2", "FirstPayment", "InstallmentAmt", "LastPayment", "LoanTypeID", "OfferDays", "AdvertiseID",
    "LoanGroupID", "SalesmanID", "SalesmanComm", "NextDueDate", "Bank", "BankBranch", "LateChargePerDay", "IntType",
    "Memo1", "Memo2", "Memo3", "Memo4", "Memo5", "LoanPurpose", "CompCode"};
const QStringList kModeLockedGuarantor = {
    "GuarantorName", "GuarantorNIC", "GuarantorOIC", "GuarantorRelationship", "GuarantorComp", "GuarantorCompBiz",
    "GuarantorCompPos", "GuarantorCompIncome", "GuarantorCompAdd1", "GuarantorCompAdd2", "GuarantorCompAdd3",
    "GuarantorCompPostCode", "GuarantorCompCity", "GuarantorCompState", "GuarantorRace", "GuarantorGender",
    "GuarantorCompTel1", "GuarantorCompFax1", "GuarantorHP1"};
// Disabled, colour unchanged.
const QStringList kModeDisabled = {"SearchCmd2", "SaveCmd", "Command3", "Command5", "SchChanged",
                                   "TermInt", "OathsAmt", "LegalFee", "MiscAmt"};
// Light red, left enabled.
const QStringList kModeRedOnly = {"PayOutAmt", "PayOutAmt2", "NextCall", "OldLoanCode", "Introducer", "IntroducerAmt"};

// The terms and fees that a loan with drawdowns keeps.
const QStringList kTermFields = {"LoanAmt", "LoanAmt2", "TopUpAmt", "InsRate", "LoanTerm", "LoanTerm2", "LoanTerm3",
                                 "FirstPayment", "InstallmentAmt", "LastPayment", "LoanTypeID", "NextDueDate",
                                 "DepositAmt", "ProcessFee", "TermInt", "OathsAmt", "LegalFee", "MiscAmt"};

const QStringList kPaymentHeadersZh = {"号", "还账代号", "收据号码", "还账日期", "还账数额", "还本", "还利", "余额",
                                       "备忘录"};
const QStringList kScheduleHeadersZh = {"期", "还账日期", "应付", "本钱", "利息", "总还款", "已还本", "已还利",
                                        "每期余额", "余额", "额外还款"};

void setHeaders(QTableWidget* g, const QStringList& heads)
{
    g->setColumnCount(int(heads.size()));
    g->setHorizontalHeaderLabels(heads);
}

void fillGrid(QTableWidget* g, const QVector<QStringList>& rows)
{
    g->setRowCount(0);
    g->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size() && c < g->columnCount(); ++c) g->setItem(r, c, new QTableWidgetItem(rows[r][c]));
}

// A column as the screen shows it "as stored": amounts and rates in their plain number form.
QString storedText(const Recordset& rs, const QString& col)
{
    const QVariant v = rs.value(0, col);
    if (v.isNull()) return QString();
    switch (LoanColumnKindOf(col)) {
    case LoanColumnKind::Amount: return FormatPlainAmount(v);
    case LoanColumnKind::Rate: {
        bool ok = false;
        const double d = v.toString().toDouble(&ok);
        return ok ? QString::number(d, 'g', 15) : v.toString();
    }
    case LoanColumnKind::Count:
    case LoanColumnKind::CountText: return FormatCount(v);
    default: return rs.text(0, col);
    }
}
}

NewLoanFrm::NewLoanFrm(QWidget* parent) : QDialog(parent), ui(new Ui::NewLoanFrm)
{
    ui->setupUi(this);
    ui->DragLoan->addItems({"Personal Loan", "Flexi Loan"});
    ui->LoanType->addItems({"Secured", "Unsecured"});
    ui->DragIntType->addItems({"Interest Pay First", "Interest Pay Later"});
    ui->LoanPurpose->addItems({"FLAT", "REDUCING"});
    ui->TitleType->addItems({"Individual", "Master", "Strata"});
    ui->LandStatus->addItems({"Freehold", "Leasehold"});
    ui->PropertyType->addItems({"First party", "Third Party", "Assignment"});
    ui->PropertyStatus->addItems({"Completed", "Under Construction"});
    ui->ValuerFrom->addItems({"S&P", "Valuation"});
    for (int s = 0; s < 2; ++s) findChild<QComboBox*>(slotName("GuarantorGender", s))->addItems({"MALE", "FEMALE"});
    for (QComboBox* c : {ui->LoanType, ui->DragIntType, ui->TitleType, ui->LandStatus, ui->PropertyType,
                         ui->PropertyStatus, ui->ValuerFrom})
        c->setCurrentIndex(-1);
    for (int s = 0; s < 2; ++s) findChild<QComboBox*>(slotName("GuarantorGender", s))->setCurrentIndex(-1);
    ui->TitleType->setEditText(QString());

    setHeaders(ui->vsd, LoanChequeHeaders());
    setHeaders(ui->DrawDownDG, LoanDrawdownHeaders());
    setHeaders(ui->SchDG, LoanScheduleHeaders());
    setupPaymentRecords();
    setHeaders(ui->Vsd2, {"Description", "Detail", "State", "Remarks"});
    ui->InsRate2->setVisible(false);
    ui->lblInsRate2->setVisible(false);
    ui->Command5->setVisible(false);
    ui->Command9->setVisible(false);
    ui->Command4->setVisible(HasMenuAction(QStringLiteral("PaymentFrm")));
    for (QWidget* w : findChildren<QLineEdit*>()) w->setMinimumWidth(60);

    connect(ui->Command1, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->CmdNew, &QPushButton::clicked, this, &NewLoanFrm::CmdNew_Click);
    connect(ui->CmdClear, &QPushButton::clicked, this, &NewLoanFrm::CmdClear_Click);
    connect(ui->CmdPrint, &QPushButton::clicked, this, &NewLoanFrm::CmdPrint_Click);
    connect(ui->SaveCmd, &QPushButton::clicked, this, &NewLoanFrm::SaveCmd_Click);
    connectScheduleGrid();
    connect(ui->SearchCmd1, &QPushButton::clicked, this, &NewLoanFrm::SearchCmd1_Click);
    connect(ui->LoanID, &QLineEdit::textChanged, this, &NewLoanFrm::LoanID_Change);
    connect(ui->LoanType, &QComboBox::currentIndexChanged, this, &NewLoanFrm::LoanType_Click);
    connect(ui->DragLoan, &QComboBox::currentIndexChanged, this, &NewLoanFrm::DragLoan_Click);
    connect(ui->CompCode, &QComboBox::currentIndexChanged, this, &NewLoanFrm::CompCode_Click);
    connect(ui->LoanBal, &QLineEdit::textChanged, ui->LoanBal2, &QLineEdit::setText);
    for (int s = 0; s < 2; ++s)
        connect(findChild<QLineEdit*>(slotName("Pic1", s)), &QLineEdit::textChanged, this, [this, s](const QString& path) {
            QPixmap p;
            findChild<QLabel*>(slotName("jpnpic", s))->setPixmap(!path.isEmpty() && p.load(path) ? p : QPixmap());
        });
    for (QWidget* w : {static_cast<QWidget*>(ui->LoanID), static_cast<QWidget*>(ui->CollateralID)})
        w->installEventFilter(this);
    // The guarantors, second applicant, attorney, side checks, application import, linked
    // windows and the checklist and cheque grids.
    new LoanPartiesPart(this);
    connectFieldRules();
    fitGridColumns();
    SkipHiddenPages(ui->SSTab1);
    Form_Load();
    GuardUnsavedTyping(this);
}

NewLoanFrm::~NewLoanFrm() = default;

QWidget* NewLoanFrm::field(const QString& name) const { return findChild<QWidget*>(name); }

QString NewLoanFrm::fieldText(const QString& name) const
{
    QWidget* w = field(name);
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        if (!e->inputMask().isEmpty()) {
            QString bare = e->text();
            bare.remove(QLatin1Char('-'));
            return bare.trimmed().isEmpty() ? QString() : e->text().trimmed();
        }
        return e->text();
    }
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return p->toPlainText();
    if (auto* b = qobject_cast<QCheckBox*>(w)) return b->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    return QString();
}

void NewLoanFrm::setFieldText(const QString& name, const QString& text)
{
    QWidget* w = field(name);
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(text);
    else if (auto* c = qobject_cast<QComboBox*>(w)) setListValue(c, text);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) p->setPlainText(text);
    else if (auto* b = qobject_cast<QCheckBox*>(w)) b->setChecked(text.trimmed() == QLatin1String("1"));
}

void NewLoanFrm::setListValue(QComboBox* box, const QString& value)
{
    if (box->isEditable()) {
        const int i = box->findText(value, Qt::MatchFixedString | Qt::MatchCaseSensitive);
        if (i >= 0) box->setCurrentIndex(i);
        else box->setEditText(value);
        return;
    }
    if (value.isEmpty()) { box->setCurrentIndex(-1); return; }
    int i = box->findText(value, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (i < 0) {
        // A stored value the list does not offer is kept, so a save does not lose it.
        box->addItem(value);
        i = box->count() - 1;
    }
    box->setCurrentIndex(i);
}

void NewLoanFrm::paint(QWidget* w, int r, int g, int b)
{
    w->setStyleSheet(QStringLiteral("background-color: rgb(%1, %2, %3);").arg(r).arg(g).arg(b));
}

void NewLoanFrm::setCaptionFromMode()
{
    setWindowTitle(LoanScreenMode + QStringLiteral(" - ") + CurrentCompDesc);
    ui->LoanLBL->setText(LoanScreenMode);
}

void NewLoanFrm::fitGridColumns()
{
    for (QTableWidget* g : findChildren<QTableWidget*>()) {
        g->horizontalHeader()->setStretchLastSection(false);
        g->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    }
}

// A caption set in English while the screen shows Chinese (the save's mode change) gets the
// Chinese mode word.
void NewLoanFrm::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() != QEvent::WindowTitleChange || !ChineseLanguage) return;
    const QString title = windowTitle();
    for (const QString& mode : {LoanMode::New, LoanMode::Edit, LoanMode::Close, LoanMode::Open, LoanMode::Delete})
        if (title.startsWith(mode + QStringLiteral(" - "))) {
            setWindowTitle(LoanModeWordZh(mode) + title.mid(mode.size()));
            return;
        }
}

// ---- Load, unload, modes ----

void NewLoanFrm::Form_Load()
{
    ui->SSTab1->setCurrentIndex(0);
    for (int t : {1, 2, 7, 8, 9}) ui->SSTab1->setTabVisible(t, false);
    ui->Command9->setVisible(Sys.CalcAmt);
    ui->Command8->setVisible(Sys.PaymentReader);
    LoanEditAuthorised = false;
    if (UserSpecial) {
        for (QWidget* w : {static_cast<QWidget*>(ui->lblOwnerName), static_cast<QWidget*>(ui->OwnerName),
                           static_cast<QWidget*>(ui->LoanAmt), static_cast<QWidget*>(ui->TopUpAmt),
                           static_cast<QWidget*>(ui->Command5), static_cast<QWidget*>(ui->InsRate)})
            w->setVisible(false);
        ui->InsRate2->setVisible(true);
        ui->lblInsRate2->setVisible(true);
    }
    if (!HandOverText.isEmpty()) {
        LoanScreenMode = HandOverText;
        ui->LoanID->setText(HandOverLoanID);
        ui->CustID->setText(HandOverCustID);
    }
    setCaptionFromMode();
    FillLoanCombos();
    if (LoanScreenMode == LoanMode::New) {
        CmdNew_Click();
        ui->CustID->setText(HandOverCustID);
        CustID_LostFocus();
        ui->DragLoan->setCurrentIndex(0);
        DragLoan_Click();
    } else if (LoanScreenMode == LoanMode::Edit) {
        if (!ui->LoanID->text().isEmpty()) LoadLoan();
    } else if (LoanScreenMode == LoanMode::Close || LoanScreenMode == LoanMode::Open || LoanScreenMode == LoanMode::Delete) {
        ui->SaveCmd->setText(LoanScreenMode == LoanMode::Close  ? QStringLiteral("Close")
                             : LoanScreenMode == LoanMode::Open ? QStringLiteral("Open")
                                                                : QStringLiteral("&Delete"));
        setModeLocks(true);
        if (!ui->LoanID->text().isEmpty()) LoadLoan();
    }
    if (ChineseLanguage) ApplyChineseCaptions();
}

void NewLoanFrm::setModeLocks(bool on)
{
    modeLocked_ = on;
    auto apply = [&](QWidget* w, bool disable, bool red) {
        if (!w) return;
        if (disable) w->setEnabled(!on);
        if (red) {
            if (on) paint(w, 255, 192, 192);
            else w->setStyleSheet(QString());
        }
    };
    for (const QString& n : kModeLockedRed) apply(field(n), true, true);
    for (const QString& n : kModeLockedGuarantor)
        for (int s = 0; s < 2; ++s) apply(field(slotName(n, s)), true, true);
    for (const QString& n : kModeDisabled) apply(field(n), true, false);
    for (const QString& n : kModeRedOnly) apply(field(n), false, true);
}

void NewLoanFrm::FillLoanCombos()
{
    BusyCursor busy;
    {
        QSignalBlocker b(ui->IntType);
        ui->IntType->clear();
        ui->IntType->addItems({"%", "$"});
        ui->IntType->setCurrentIndex(1);
    }
    ui->LoanType->setCurrentIndex(1);
    LoanType_Click();
    auto fill = [](QComboBox* list, const char* table, const char* column) {
        QSignalBlocker b(list);
        if (!FillList(list, QString::fromLatin1(table), QString::fromLatin1(column), false)) list->setEnabled(false);
        list->setCurrentIndex(-1);
    };
    fill(ui->LoanTypeID, "LoanTypeMast", "LoanTypeID");
    fill(ui->SalesmanID, "SalesmanMast", "SalesmanID");
    fill(ui->AdvertiseID, "AdvertiseMast", "AdvertiseID");
    fill(ui->LoanGroupID, "LoanGroupMast", "LoanGroupID");
    fill(ui->CollateralID, "CollateralMast", "CollateralID");
    fill(ui->Bank, "BankMast", "BankCode");
    fill(ui->OwnerName, "OwnerMast", "OwnerName");
    {
        QSignalBlocker b(ui->CompCode);
        ui->CompCode->clear();
        QStringList companies;
        try {
            companies = LoanCompanyEntries();
        } catch (const DbError& e) {
            WriteDayLogLine(LoanScreenMode + QStringLiteral(" - ") + e.text());
        }
        ui->CompCode->addItems(companies);
        if (companies.size() <= 1) ui->CompCode->setEnabled(false);
        ui->CompCode->setCurrentIndex(ui->CompCode->findText(CurrentCompCode));
        if (CurrentUserLevel < 4 && UserCompanyCodes().isEmpty()) ui->CompCode->setEnabled(false);
    }
    setListValue(ui->LoanTypeID, QStringLiteral("MONTH"));
    for (int s = 0; s < 2; ++s) {
        auto* race = findChild<QComboBox*>(slotName("GuarantorRace", s));
        QSignalBlocker b(race);
        if (!FillList(race, QStringLiteral("CustRaceMast"), QStringLiteral("CustRaceID"), true)) race->setEnabled(false);
        race->setCurrentIndex(0);
    }
    LoadLoanCheckList(true);
    if (Sys.AMLA) {
        QSignalBlocker b(ui->AMLACode);
        ui->AMLACode->clear();
        ui->AMLACode->addItems(AMLACodeListEntries(QStringLiteral("LoanMast"), QStringLiteral("0"), true));
    }
    if (Sys.AutoProcessingFeeRate.isEmpty()) {
        ui->ProcessFee->setEnabled(true);
        paint(ui->ProcessFee, 255, 255, 192);
    }
    if (Sys.AutoStampingFeeRate.isEmpty()) {
        ui->DepositAmt->setEnabled(true);
        paint(ui->DepositAmt, 255, 255, 192);
    }
}

void NewLoanFrm::CmdNew_Click()
{
    ClearLoanForm();
    LoadPaymentRecords();
    LoadDrawdowns();
    // A new loan is typed in full: the locks and the button caption of the close, open and
    // delete modes do not carry over to it.
    if (modeLocked_) setModeLocks(false);
    ui->SaveCmd->setText(QStringLiteral("&Save"));
    if (ChineseLanguage) SetChineseCaption(ui->SaveCmd, QStringLiteral("储存"));
    FillLoanCombos();
    ui->LoanID->setEnabled(false);
    paint(ui->LoanID, 255, 192, 192);
    ui->CustID->setEnabled(true);
    ui->SearchCmd2->setEnabled(true);
    ui->LoanStatus->setText(QStringLiteral("ACTIVE"));
    LoanScreenMode = LoanMode::New;
    setCaptionFromMode();
    if (ChineseLanguage) {
        ui->LoanLBL->setText(LoanModeWordZh(LoanScreenMode));
        setWindowTitle(LoanModeWordZh(LoanScreenMode) + QStringLiteral(" - ") + CurrentCompDesc);
    }
    ui->SaveCmd->setEnabled(true);
    if (!HandOverCustID.isEmpty()) {
        ui->CustID->setText(HandOverCustID);
        CustID_LostFocus();
    }
}

void NewLoanFrm::CmdClear_Click()
{
    LoanEditAuthorised = false;
    ClearLoanForm();
    LoadPaymentRecords();
    LoadDrawdowns();
    FillLoanCombos();
}

void NewLoanFrm::Form_Unload()
{
    if (unloaded_) return;
    unloaded_ = true;
    ClearLoanForm();
    HandOverText.clear();
    LoanEditAuthorised = false;
}

void NewLoanFrm::done(int r)
{
    Form_Unload();
    QDialog::done(r);
}

void NewLoanFrm::ClearLoanForm()
{
    QSignalBlocker bl(ui->LoanID);
    ui->LoanID->clear();
    ui->LoanID->setEnabled(true);
    paint(ui->LoanID, 255, 255, 192);
    ui->CreditLimit->setText(QStringLiteral("0"));
    ui->p1->setValue(1);
    ui->SaveCmd->setEnabled(false);
    PendingGuarantorPhoto[0].clear();
    PendingGuarantorPhoto[1].clear();
    LoadedPosting.reset();
    for (const char* n : {"CustID", "CustName", "TrxDate"}) setFieldText(QString::fromLatin1(n), QString());
    ui->LoanAmt->clear();
    ui->LoanAmt->setEnabled(true);
    paint(ui->LoanAmt, 255, 255, 192);
    for (const char* n : {"LoanAmt2", "TopUpAmt", "InsRate2", "PayOutAmt", "DepositAmt", "DepositAmt2", "TermInt",
                          "OathsAmt", "LegalFee", "MiscAmt", "LoanTerm", "ProcessFee", "FirstPayment", "InstallmentAmt",
                          "LastPayment", "OfferDays", "NextDueDate", "SalesmanComm", "BankBranch", "Memo1", "Memo2",
                          "Memo3", "Memo4", "Memo5", "LoanDuration", "OldLoanCode", "AgreementNo", "NumberToText",
                          "NextCall", "LoanID2", "Introducer", "IntroducerAmt", "UserID", "LoanTerm2",
                          "InstallmentAmt2", "LastPayment2", "PayOutAmt2", "SIBank", "SIBankBranch",
                          "SIBankContactPerson", "SIBankContactNo", "SIBankNo", "SIBankAmt", "SIBankDate",
                          "ForceSalesAmt", "ValuerName", "ValuationDate", "PropertyAdd1", "BuiltUpArea", "LandArea",
                          "LeaseHoldExpDate", "ExpectRental", "StampingDate", "TitleNo", "Mukim", "LotNoPTNo",
                          "District", "SectionNo", "State", "PurchasePrice", "PropertyLand", "BumiPrice",
                          "Construction", "InsuranceComp", "SumInsured", "MRTA", "CustID2", "CustName2", "CustNIC2",
                          "CustAdd12", "LoanTerm3", "StopInt", "EndTermIntDate"})
        setFieldText(QString::fromLatin1(n), QString());
    ui->InsRate->setText(QStringLiteral("0"));
    ui->IntType->clear();
    ui->LateChargePerDay->setText(Sys.DefaultLateCharge);
    {
        QSignalBlocker b(ui->DragLoan);
        ui->DragLoan->setCurrentIndex(0);
    }
    ui->LoanTypeID->clear();
    for (int s = 0; s < 2; ++s) {
        for (const QString& n : kGuarantorFields) {
            if (n == QLatin1String("GuarantorRace")) findChild<QComboBox*>(slotName(n, s))->clear();
            else if (n == QLatin1String("GuarantorGender")) findChild<QComboBox*>(slotName(n, s))->setCurrentIndex(-1);
            else setFieldText(slotName(n, s), QString());
        }
        setFieldText(slotName("Pic1", s), QString());
        findChild<QLabel*>(slotName("jpnpic", s))->setPixmap(QPixmap());
    }
    for (QComboBox* c : {ui->SalesmanID, ui->AdvertiseID, ui->LoanGroupID, ui->Bank, ui->CompCode, ui->CollateralID}) {
        QSignalBlocker b(c);
        c->clear();
    }
    for (QLineEdit* e : {ui->TotPay, ui->TotInt, ui->TotCharge, ui->LoanBal, ui->TotCollectorAmt, ui->TotDiscAmt,
                         ui->PayExtra, ui->IntBal})
        e->setText(QStringLiteral("0.00"));
    ui->AgreementPrint->setChecked(false);
    ui->LoanPurpose->setCurrentIndex(0);
    for (QComboBox* c : {ui->ValuerFrom, ui->PropertyStatus, ui->PropertyType, ui->LandStatus, ui->OwnerName}) c->setCurrentIndex(-1);
    ui->SpecialSch->setChecked(false);
    OldAmounts = OldLoanAmounts{Money(), Money(), Money(), Money(), OldAmounts.OldTopUpAmt, QString()};
    ui->SchChanged->setChecked(false);
    {
        QSignalBlocker b(ui->LoanType);
        ui->LoanType->setCurrentIndex(-1);
    }
    ui->DragIntType->setCurrentIndex(-1);
    ui->TitleType->setEditText(QString());
    ui->vsd->setRowCount(0);
    if (Sys.AMLA) {
        ui->AMLACode->setCurrentIndex(-1);
        ui->AMLADesc->clear();
        LoanAmlaId.clear();
    }
    // The emptied code box gives its buttons as an emptied code does: the loan search back.
    bl.unblock();
    LoanID_Change();
}

void NewLoanFrm::refusalEnding()
{
    ClearLoanForm();
    LoadPaymentRecords();
    LoadDrawdowns();
    FillLoanCombos();
}

void NewLoanFrm::LoadLoan()
{
    if (loading_) return;
    loading_ = true;
    BusyCursor busy;
    const QString title = LoanScreenMode;
    auto refuse = [&](const QString& text) {
        MsgBox(text, MsgCritical, title);
        refusalEnding();
        loading_ = false;
    };
    try {
        const QString typed = ui->LoanID->text();
        const QString byOld = FindLoanIdByOldCode(typed, ui->CompCode->currentText());
        if (!byOld.isEmpty()) {
            QSignalBlocker b(ui->LoanID);
            ui->LoanID->setText(byOld);
        }
        const Recordset rs = ReadLoanRow(ui->LoanID->text());
        if (rs.isEmpty()) return refuse(LoanNotFoundMessage(ui->LoanID->text(), ChineseLanguage));
        if (!LoanCompanyOpen(rs.text(0, "CompCode"))) return refuse(LoanCompanyRefusedMessage(ChineseLanguage));
        if (LoanScreenMode == LoanMode::New) LoanScreenMode = LoanMode::Edit;
        const QString status = rs.text(0, "LoanStatus");
        if (LoanStatusRefused(LoanScreenMode, status)) return refuse(LoanStatusRefusedMessage(status, ChineseLanguage));

        fillFromRow(rs, 1);
        if (UserSpecial) {
            for (QLineEdit* e : {ui->DepositAmt, ui->DepositAmt2, ui->ProcessFee, ui->TermInt, ui->OathsAmt, ui->LegalFee,
                                 ui->MiscAmt})
                e->setText(QStringLiteral("0"));
            ui->PayOutAmt->setText(ui->LoanAmt2->text());
            for (QWidget* w : {static_cast<QWidget*>(ui->Label44), static_cast<QWidget*>(ui->Label15),
                               static_cast<QWidget*>(ui->Bank), static_cast<QWidget*>(ui->Label16),
                               static_cast<QWidget*>(ui->BankBranch)})
                w->setVisible(false);
        }
        fillFromRow(rs, 2);
        fillFromRow(rs, 3);
        if (Sys.AMLA) {
            ui->AMLACode->setEnabled(false);
            setListValue(ui->AMLACode, rs.text(0, "AMLACode"));
            ui->AMLACode->setEnabled(true);
            ui->AMLADesc->setText(rs.text(0, "AMLADesc"));
            LoanAmlaId = rs.text(0, "AMLAID");
        }
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("an error occur during reading record\n") + e.text(), MsgCritical, title);
        WriteDayLogLine(LoanScreenMode + QStringLiteral(" - ") + e.text());
        loading_ = false;
        return;
    }
    LoadPaymentRecords();
    LoadDrawdowns();
    KeepOldLoanAmounts();
    LoadedPosting = LoanPosting{ui->LoanID->text(), fieldText(QStringLiteral("TrxDate")), ui->CustID->text(), ui->CustName->text(),
                                ui->Bank->currentText(), ui->DragLoan->currentIndex() == 0, ui->TermInt->text(),
                                ui->DepositAmt->text(), ui->OathsAmt->text(), ui->LegalFee->text(), ui->ProcessFee->text(),
                                ui->MiscAmt->text()};
    LoadLoanCheques();
    // A loaded loan's company counts as chosen: its AML/CFT tab and threshold apply.
    ShowCompanyAmla();
    ui->LoanID->setEnabled(false);
    ui->SaveCmd->setEnabled(true);
    paint(ui->CustID, 255, 192, 192);
    ui->CustID->setEnabled(false);
    ui->SearchCmd2->setEnabled(false);
    // The code box was filled without its change rule: the loan search goes with the code.
    LoanID_Change();
    loading_ = false;
    // A loaded loan is the starting point of the unsaved-typing question, however it came.
    MarkTypingSaved(this);
}

void NewLoanFrm::fillFromRow(const Recordset& rs, int part)
{
    auto as = [&](const char* col) { setFieldText(QString::fromLatin1(col), storedText(rs, QString::fromLatin1(col))); };
    auto money = [&](const char* col) { setFieldText(QString::fromLatin1(col), FormatMoney(rs.value(0, QString::fromLatin1(col)))); };
    auto date = [&](const char* col) { setFieldText(QString::fromLatin1(col), FormatDate(rs.value(0, QString::fromLatin1(col)))); };
    auto count = [&](const char* col) { setFieldText(QString::fromLatin1(col), FormatCount(rs.value(0, QString::fromLatin1(col)))); };
    auto text = [&](const char* col) { setFieldText(QString::fromLatin1(col), rs.text(0, QString::fromLatin1(col))); };
    auto list = [&](const char* col) { setListValue(findChild<QComboBox*>(QString::fromLatin1(col)), rs.text(0, QString::fromLatin1(col))); };
    auto tick = [&](const char* col) { setFieldText(QString::fromLatin1(col), QString::number(rs.integer(0, QString::fromLatin1(col)))); };
    if (part == 1) {
        {
            QSignalBlocker b(ui->LoanID);
            ui->LoanID->setText(rs.text(0, "LoanID"));
        }
        ui->CustID->setText(rs.text(0, "CustID"));
        LoadLoanCustomer(false, true);
        date("TrxDate");
        list("CompCode");
        list("LoanTypeID");
        as("OfferDays");
        ui->DragLoan->setCurrentIndex(int(rs.integer(0, "DragLoan")));
        list("LoanType");
        for (const char* c : {"LoanAmt", "LoanAmt2"}) as(c);
        money("TopUpAmt");
        as("InsRate");
        as("InsRate2");
        money("PayOutAmt");
        as("DepositAmt");
        money("DepositAmt2");
        for (const char* c : {"ProcessFee", "TermInt", "OathsAmt", "LegalFee", "MiscAmt"}) as(c);
    } else if (part == 2) {
        for (const char* c : {"LoanTerm", "FirstPayment", "InstallmentAmt", "LastPayment"}) as(c);
        date("NextDueDate");
        list("IntType");
        as("LateChargePerDay");
        for (int s = 0; s < 2; ++s)
            for (const QString& n : kGuarantorFields) {
                const QString col = guarantorColumn(n, s);
                const QString v = n == QLatin1String("GuarantorCompIncome") ? FormatMoney(rs.value(0, col)) : rs.text(0, col);
                if (auto* c = findChild<QComboBox*>(slotName(n, s))) setListValue(c, v);
                else setFieldText(slotName(n, s), v);
            }
        list("SalesmanID");
        as("SalesmanComm");
        list("AdvertiseID");
        text("LoanStatus");
        list("LoanGroupID");
        for (const char* c : {"TotPay", "TotInt", "TotCharge", "LoanBal", "TotDiscAmt", "TotCollectorAmt", "PayExtra"}) as(c);
        const Money intBal = Money::parse(ui->TotCollectorAmt->text()).value_or(Money()) +
                             Money::parse(ui->TotInt->text()).value_or(Money());
        ui->IntBal->setText(intBal.toPlain(2));
        const QString bank = rs.text(0, "Bank");
        if (bank.isEmpty()) setListValue(ui->Bank, QStringLiteral("Cash"));
        else setListValue(ui->Bank, bank);
        text("BankBranch");
        for (const char* c : {"Memo1", "Memo2", "Memo3"}) text(c);
        money("Memo4");
        text("Memo5");
        const QString purpose = rs.text(0, "LoanPurpose");
        if (purpose.isEmpty()) ui->LoanPurpose->setCurrentIndex(0);
        else setListValue(ui->LoanPurpose, purpose);
        text("OldLoanCode");
        if (!LoadLoanCheckList(false)) LoadLoanCheckList(true);
        LoadLoanCustomer(false, true);
    } else {
        ui->LoanID2->setText(ui->LoanID->text());
        text("Introducer");
        as("IntroducerAmt");
        text("UserID");
        date("LoanDuration");
        text("AgreementNo");
        tick("AgreementPrint");
        text("NumberToText");
        date("NextCall");
        tick("SchChanged");
        list("DragIntType");
        date("StampingDate");
        setFieldText(slotName("Pic1", 0), rs.text(0, "Pic1"));
        setFieldText(slotName("Pic1", 1), rs.text(0, "Pic2"));
        list("CollateralID");
        count("LoanTerm2");
        money("InstallmentAmt2");
        money("LastPayment2");
        money("PayOutAmt2");
        for (const char* c : {"SIBank", "SIBankBranch", "SIBankContactPerson", "SIBankContactNo", "SIBankNo"}) text(c);
        money("SIBankAmt");
        date("SIBankDate");
        money("ForceSalesAmt");
        text("ValuerName");
        list("ValuerFrom");
        date("ValuationDate");
        list("PropertyStatus");
        text("PropertyAdd1");
        list("PropertyType");
        count("BuiltUpArea");
        count("LandArea");
        list("LandStatus");
        date("LeaseHoldExpDate");
        money("ExpectRental");
        ui->TitleType->setEditText(rs.text(0, "TitleType"));
        for (const char* c : {"TitleNo", "Mukim", "LotNoPTNo", "District", "SectionNo", "State"}) text(c);
        for (const char* c : {"PurchasePrice", "PropertyLand", "BumiPrice", "Construction"}) money(c);
        text("InsuranceComp");
        money("SumInsured");
        for (const char* c : {"CustID2", "CustName2", "CustNIC2", "CustAdd12", "MRTA"}) text(c);
        count("LoanTerm3");
        ui->SpecialSch->setChecked(rs.text(0, "SpecialSch").trimmed() != QLatin1String("0"));
        date("StopInt");
        list("OwnerName");
        date("EndTermIntDate");
    }
}

bool NewLoanFrm::LoadLoanCustomer(bool refuseInactive, bool fromLoad)
{
    const QString title = LoanScreenMode;
    try {
        const QString code = ResolveLoanCustomerCode(ui->CustID->text(), ui->CompCode->currentText());
        ui->CustID->setText(code);
        const Recordset rs = ReadCustomerRow(code);
        bool ok = true;
        if (rs.isEmpty()) {
            MsgBox(LoanCustomerNotFoundMessage(code, ChineseLanguage), MsgCritical, title);
            ok = false;
        } else {
            const QString status = rs.text(0, "CustStatus");
            if (status != QLatin1String("ACTIVE")) {
                if (refuseInactive) {
                    MsgBox(LoanCustomerStatusRefusal(status, ChineseLanguage), MsgCritical, title);
                    ok = false;
                } else {
                    MsgBox(LoanCustomerStatusNote(status, ChineseLanguage), MsgCritical, title);
                    ui->CustName->setText(rs.text(0, "CustName"));
                }
            } else {
                ui->CustName->setText(rs.text(0, "CustName"));
                // A stored loan keeps its own company; only a new loan takes the customer's.
                if (!fromLoad) setListValue(ui->CompCode, rs.text(0, "CompCode"));
                ShowCreditLimitGauge(code, Money::parse(FormatMoney(rs.value(0, "CreditLimit"))).value_or(Money()),
                                     rs.text(0, "CreditLimitType"), ui->CreditLimit, ui->p1);
            }
        }
        if (ui->Bank->currentText().isEmpty()) {
            const LoanBank b = LatestCustomerLoanBank(code, ui->LoanID->text());
            setListValue(ui->Bank, b.bank);
            ui->BankBranch->setText(b.branch);
        }
        return ok;
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("an error occur during reading record\n") + e.text(), MsgCritical, title);
        return false;
    }
}

void NewLoanFrm::LoadLoanCheques()
{
    try {
        fillGrid(ui->vsd, ReadLoanCheques(ui->LoanID->text()));
    } catch (const DbError& e) {
        ui->vsd->setRowCount(0);
        WriteDayLogLine(LoanScreenMode + QStringLiteral(" - ") + e.text());
    }
}

void NewLoanFrm::KeepOldLoanAmounts()
{
    auto m = [](QLineEdit* e) { return Money::parse(e->text()).value_or(Money()); };
    OldAmounts = OldLoanAmounts{m(ui->LoanAmt), m(ui->LoanBal), m(ui->SalesmanComm), m(ui->LoanAmt2), m(ui->TopUpAmt),
                                ui->SalesmanID->currentText()};
}

void NewLoanFrm::setTermLocks(bool locked)
{
    for (const QString& n : kTermFields)
        if (QWidget* w = field(n)) {
            w->setEnabled(!locked);
            if (locked) paint(w, 255, 192, 192);
            else paint(w, 255, 255, 192);
        }
    ui->Command3->setEnabled(!locked);
    ui->SchDG->setEnabled(!locked);
    if (locked) ui->SpecialSch->setEnabled(false);
    else ui->SpecialSch->setEnabled(ui->DragLoan->currentIndex() == 1);
}

void NewLoanFrm::LoadPaymentRecords()
{
    const QString loanId = ui->LoanID->text();
    try {
        fillPaymentRecords(ReadLoanPaymentRecords(loanId), ReadLoanCharges(loanId));
        fillGrid(ui->SchDG, loanId.isEmpty() ? QVector<QStringList>() : ReadLoanSchedule(loanId));
    } catch (const DbError& e) {
        WriteDayLogLine(LoanScreenMode + QStringLiteral(" - ") + e.text());
    }
    prepareScheduleGrid();
    ShowScheduleTotals();
    if (ui->PayOutAmt->text().isEmpty()) ui->PayOutAmt->setText(QStringLiteral("0"));
    const Money payOut = Money::parse(ui->PayOutAmt->text()).value_or(Money());
    if (payOut > Money()) {
        setTermLocks(true);
        ui->CompCode->setEnabled(false);
        LoanTermsEditable = false;
    } else if (LoanScreenMode != LoanMode::Delete) {
        if (!modeLocked_) setTermLocks(false);
        LoanTermsEditable = true;
    }
}

void NewLoanFrm::LoadDrawdowns()
{
    try {
        const LoanDrawdowns d = ReadLoanDrawdowns(ui->LoanID->text());
        fillGrid(ui->DrawDownDG, d.rows);
        ui->PayOutAmt->setText(d.total.toDisplay());
    } catch (const DbError& e) {
        WriteDayLogLine(LoanScreenMode + QStringLiteral(" - ") + e.text());
    }
}

bool NewLoanFrm::LoadLoanCheckList(bool tmpl)
{
    auto* parties = findChild<LoanPartiesPart*>(QString(), Qt::FindDirectChildrenOnly);
    return parties && parties->LoadLoanCheckList(tmpl);
}

// ---- Buttons and field handlers ----

void NewLoanFrm::CmdPrint_Click() { OpenDocumentPrinting(this, QStringLiteral("loan"), ui->LoanID->text()); }

void NewLoanFrm::SearchCmd1_Click()
{
    PopupParam2.clear();
    PickFromLookup(this, QStringLiteral("LoanPop"));
    const QString code = HandOverText;
    HandOverText.clear();
    if (code.isEmpty()) return;
    ui->LoanID->setText(code);
    LoadLoan();
}

void NewLoanFrm::CustID_LostFocus()
{
    if (ui->CustID->text().isEmpty() || !ui->CustID->isEnabled()) return;
    ui->CustID->setText(ui->CustID->text().toUpper());
    if (!LoadLoanCustomer(true)) {
        ui->CustID->clear();
        ui->CustID->setFocus();
    }
}

void NewLoanFrm::OldLoanCode_LostFocus()
{
    if (ui->OldLoanCode->text().isEmpty()) return;
    ui->OldLoanCode->setText(ui->OldLoanCode->text().toUpper());
    try {
        const QString m = CheckOldLoanCodeMessage(ui->OldLoanCode->text(), ui->CompCode->currentText(), ui->LoanID->text());
        if (!m.isEmpty()) {
            MsgBox(m, MsgCritical, LoanScreenMode);
            ui->OldLoanCode->setFocus();
        }
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("an error occur during reading record\n") + e.text(), MsgCritical, LoanScreenMode);
    }
}

void NewLoanFrm::LoanID_Change()
{
    if (LoanScreenMode == LoanMode::New) return;
    ui->SaveCmd->setEnabled(!ui->LoanID->text().isEmpty());
    ui->SearchCmd1->setEnabled(ui->LoanID->text().isEmpty());
}

void NewLoanFrm::LoanType_Click()
{
    const QString t = ui->LoanType->currentText();
    ui->InsRate->setText(t == QLatin1String("Secured") ? QStringLiteral("12") : QStringLiteral("18"));
    // The instalments follow the rate the type gives.
    if (!loading_) CalcInstalments(false);
}

void NewLoanFrm::DragLoan_Click()
{
    const bool flexi = ui->DragLoan->currentIndex() == 1;
    if (!flexi) ui->SpecialSch->setChecked(false);
    ui->SpecialSch->setEnabled(flexi && LoanTermsEditable);
    if (!loading_) CalcInstalments(false);
    if (!flexi) ui->LoanTerm3->setText(ui->LoanTerm->text());
    if (!modeLocked_) ui->LoanTerm3->setEnabled(flexi);
}

void NewLoanFrm::CompCode_Click()
{
    if (!ui->CompCode->isEnabled() || loading_) return;
    CheckCompanyAccess(ui->CompCode);
    ShowCompanyAmla();
}

// The company's AML/CFT values, and their tab shown for a company that has them on.
void NewLoanFrm::ShowCompanyAmla()
{
    if (!Sys.AMLA) return;
    LoadCompanyAMLA(ui->CompCode->currentText());
    ui->SSTab1->setTabVisible(9, CompanyAMLAOn);
}

bool NewLoanFrm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (watched == ui->CollateralID && k->key() == Qt::Key_Backspace) {
            ui->CollateralID->setCurrentIndex(-1);
            return true;
        }
        if (watched == ui->PaymentRecordDG && k->key() == Qt::Key_Delete) {
            PaymentRecordDG_KeyDown();
            return true;
        }
        if (watched == ui->LoanID && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            if (!ui->LoanID->text().isEmpty()) LoadLoan();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- Captions ----

void NewLoanFrm::ApplyChineseCaptions()
{
    const QString word = LoanModeWordZh(LoanScreenMode);
    ui->LoanLBL->setText(word);
    setWindowTitle(word + QStringLiteral(" - ") + CurrentCompDesc);
    const QStringList tabs = {"贷款资料", "担保人 1", "担保人 2", "其他", "抵押品", "还账记录", "提款", "检查表", "支票", "反洗钱"};
    for (int i = 0; i < tabs.size(); ++i) SetChineseTabCaption(ui->SSTab1, i, tabs[i]);
    // Label33 is the title type of the collateral, not a job position.
    static const QList<QPair<const char*, const char*>> labels = {
        {"Label2", "贷款代号"},
        {"lblCompCode", "公司代号"},
        {"Label1", "顾客代号"},
        {"lblCustName", "顾客姓名"},
        {"lblCreditLimit", "信用额度"},
        {"lblTrxDate", "日期"},
        {"Label7", "还账方式 / 抵押"},
        {"Label8", "贷款计划"},
        {"Label54", "利息计算"},
        {"lblDragIntType", "利息方式"},
        {"lblNextDueDate", "下期还账日期"},
        {"lblNextCall", "下次联络"},
        {"Label4", "盖印日期"},
        {"Label71", "替代代号"},
        {"Label50", "批号"},
        {"lblLoanAmt", "贷款数额"},
        {"lblLoanAmt2", "追加前数额"},
        {"lblTopUpAmt", "追加数额"},
        {"Label35", "年利率 %"},
        {"Label48", "贷款期数"},
        {"lblLoanTerm2", "宽限期"},
        {"lblLoanTerm3", "整付期数"},
        {"Label49", "每期供款"},
        {"lblInstallmentAmt", "定期供款"},
        {"Label44", "最后供款"},
        {"Label84", "贷款余额"},
        {"Label46", "迟付年利率"},
        {"lblOfferDays", "优惠天数"},
        {"Label15", "期满后利息开始日期"},
        {"lblStopInt", "停止利息"},
        {"Label52", "印花税"},
        {"lblDepositAmt2", "按金"},
        {"Label6", "其他"},
        {"Label41", "信用查询费"},
        {"Label16", "律师费"},
        {"Label38", "手续费"},
        {"Label37", "杂费"},
        {"Label36", "总提款"},
        {"Label82", "印花证书号码"},
        {"lblBank", "银行"},
        {"lblNumberToText", "数额文字"},
        {"lblInstallmentAmt2", "储存供款"},
        {"Label19", "备忘录"},
        {"Label11", "J表还账"},
        {"lblCustID2", "第二申请人"},
        {"lblCustName2", "顾客姓名"},
        {"lblCustNIC2", "身份证 / 其他证件"},
        {"lblCustAdd12", "地址"},
        {"Label12", "认识途径"},
        {"lblLoanDuration", "期限日期"},
        {"Label14", "贷款状况"},
        {"Label10", "推销员"},
        {"Label3", "介绍人"},
        {"Label66", "介绍人佣金"},
        {"lblOwnerName", "授权书持有人"},
        {"lblInsRate2", "利率"},
        {"lblLastPayment2", "储存最后供款"},
        {"lblSIBank", "银行"},
        {"lblSIBankBranch", "分行"},
        {"lblSIBankContactPerson", "联络人"},
        {"lblSIBankContactNo", "联络号码"},
        {"lblSIBankNo", "常年指示参考号码"},
        {"lblSIBankAmt", "常年指示数额"},
        {"lblSIBankDate", "常年指示开始日期"},
        {"Label26", "抵押类型"},
        {"Label25", "抵押说明"},
        {"Label23", "抵押市值"},
        {"lblValuerName", "估价师"},
        {"lblValuationDate", "估价日期"},
        {"Label27", "强制出售价值"},
        {"lblExpectRental", "预计租金"},
        {"lblPropertyStatus", "产业状况"},
        {"lblPropertyType", "抵押方式"},
        {"lblPropertyAdd1", "产业地址"},
        {"lblBuiltUpArea", "建筑面积 (平方尺)"},
        {"lblLandArea", "土地面积 (平方尺)"},
        {"lblLandStatus", "土地状况"},
        {"lblLeaseHoldExpDate", "租赁到期日"},
        {"Label33", "地契类型"},
        {"Label32", "地契号码"},
        {"Label31", "县区"},
        {"Label30", "地段号码"},
        {"Label29", "县"},
        {"Label28", "区段号码"},
        {"Label34", "州"},
        {"lblPurchasePrice", "购买价"},
        {"Label74", "土地价值"},
        {"Label56", "土著价"},
        {"Label42", "建筑价值"},
        {"Label57", "保险公司"},
        {"Label61", "保额"},
        {"lblMRTA", "房贷保险"},
        {"Label22", "总提款"},
        {"lblTotPay", "总还款"},
        {"lblTotDiscAmt", "折扣"},
        {"lblLoanBal2", "贷款余额"},
        {"Label45", "迟利息"},
        {"lblTotInt", "已付"},
        {"lblIntBal", "余额"},
        {"lblTotCharge", "收费 / 额外还款"},
        {"SchCaption", "还账表"},
        {"PaymentRecordCaption", "还账资料"},
        {"lblAMLACode", "贷款用途"},
        {"lblAMLADesc", "详细说明"},
        {"lblGuarantorName_0", "姓名"},
        {"lblGuarantorNIC_0", "新身份证"},
        {"lblGuarantorOIC_0", "旧身份证"},
        {"lblGuarantorOthIC_0", "其他证件"},
        {"lblGuarantorRelationship_0", "关系"},
        {"lblGuarantorGender_0", "性别 / 种族"},
        {"lblGuarantorMN_0", "母亲姓名"},
        {"lblGuarantorHP1_0", "手提电话"},
        {"lblGuarantorComp_0", "公司名称"},
        {"lblGuarantorCompBiz_0", "公司行业"},
        {"lblGuarantorCompPos_0", "工作职位"},
        {"lblGuarantorCompIncome_0", "月入"},
        {"lblGuarantorCompAdd1_0", "地址"},
        {"lblGuarantorCompPostCode_0", "邮区 / 城市"},
        {"lblGuarantorCompState_0", "州"},
        {"lblGuarantorCompTel1_0", "电话 / 传真"},
        {"lblPic1_0", "相片"},
        {"lblGuarantorName_1", "姓名"},
        {"lblGuarantorNIC_1", "新身份证"},
        {"lblGuarantorOIC_1", "旧身份证"},
        {"lblGuarantorOthIC_1", "其他证件"},
        {"lblGuarantorRelationship_1", "关系"},
        {"lblGuarantorGender_1", "性别 / 种族"},
        {"lblGuarantorMN_1", "母亲姓名"},
        {"lblGuarantorHP1_1", "手提电话"},
        {"lblGuarantorComp_1", "公司名称"},
        {"lblGuarantorCompBiz_1", "公司行业"},
        {"lblGuarantorCompPos_1", "工作职位"},
        {"lblGuarantorCompIncome_1", "月入"},
        {"lblGuarantorCompAdd1_1", "地址"},
        {"lblGuarantorCompPostCode_1", "邮区 / 城市"},
        {"lblGuarantorCompState_1", "州"},
        {"lblGuarantorCompTel1_1", "电话 / 传真"},
        {"lblPic1_1", "相片"},
    };
    for (const auto& [name, zh] : labels)
        if (auto* l = findChild<QLabel*>(QString::fromLatin1(name))) l->setText(QString::fromUtf8(zh));
    ui->SIFrame->setTitle(QStringLiteral("[ 常年指示 ]"));
    ui->F2->setTitle(QStringLiteral("抵押品"));
    ui->SchDG->setHorizontalHeaderLabels(kScheduleHeadersZh);
    ui->PaymentRecordDG->setHorizontalHeaderLabels(kPaymentHeadersZh);
    for (const char* n : {"ChargesDG2", "ChargesDG"}) {
        if (auto* g = findChild<QTableWidget*>(QLatin1String(n)))
            g->setHorizontalHeaderLabels({"代号", "日期", "数额", "发生日期", "说明", "类别"});
        if (auto* l = findChild<QLabel*>(QLatin1String(n) + QStringLiteral("Caption")))
            l->setText(QStringLiteral("罚利息及其他收费 / 还账及贷项通知单"));
    }
    ui->DrawDownDG->setHorizontalHeaderLabels({"代号", "日期", "数额", "用户", "收款人", "备忘录"});
    ui->vsd->setHorizontalHeaderLabels({"号", "日期", "支票号码", "银行", "数额", "还账代号", "还账日期"});
    static const QList<QPair<const char*, const char*>> buttons = {
        {"SpecialSch", "特别还账表"}, {"SchChanged", "新还账表"}, {"AgreementPrint", "合约"},
        {"Command5", "计算利息"}, {"Command3", "计算供款"}, {"Command9", "计算数额"},
        // The picture buttons (English "...") get a letter with their Chinese text.
        {"CalSearch", "日历(&G)"}, {"CalSearch2", "日历(&E)"}, {"SearchCmd1", "找贷款(&O)"}, {"SearchCmd2", "找顾客(&U)"},
        {"CmdGetGuarantor_0", "从顾客"}, {"CmdGetGuarantor_1", "从顾客"}, {"GetPic_0", "拿相片"}, {"GetPic_1", "拿相片"}, {"CmdNew", "新贷款"},
        {"SaveCmd", "储存"}, {"Command4", "新还账"}, {"cmdInvoice", "发票"}, {"CmdClear", "重新"}, {"CmdPrint", "打印"}, {"Command1", "返回"},
        {"Command8", "还账表"}};
    for (const auto& [name, zh] : buttons) SetChineseCaption(findChild<QAbstractButton*>(QString::fromLatin1(name)), QString::fromUtf8(zh));
    // The save button's mode caption keeps its own word.
    if (LoanScreenMode == LoanMode::Delete) SetChineseCaption(ui->SaveCmd, QStringLiteral("删除"));
    else if (LoanScreenMode == LoanMode::Close) SetChineseCaption(ui->SaveCmd, QStringLiteral("结束"));
    else if (LoanScreenMode == LoanMode::Open) SetChineseCaption(ui->SaveCmd, QStringLiteral("重开"));
}
