#include "payments/ui/PaymentFrm.h"
#include "core/ui/closeguard.h"
#include "core/ui/tabkeys.h"
#include "ui_PaymentFrm.h"
#include "aml/ui/amlalists.h"
#include "core/checks.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/format.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "core/settings.h"
#include "core/sqltext.h"
#include "core/ui/CalendarFrm.h"
#include "core/ui/captions.h"
#include "core/ui/lists_ui.h"
#include "core/ui/menuactions.h"
#include "core/ui/modal.h"
#include "core/ui/screenrules.h"
#include "core/logs.h"
#include "lookup/ui/PopupFrm.h"
#include "payments/savecmd/receipt.h"
#include "payments/savecmd/savecheck.h"
#include "payments/paymentdelete.h"
#include "payments/paymentsave.h"
#include "payments/paymentwaiver.h"
#include "payments/settlementcheck.h"
#include "users/ui/frmUserSignIn.h"
#include "reports/engine/ui/reportengine.h"
#include "reports/engine/ui/reportpreview.h"
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QTimer>

namespace {
const QString S(const char* s) { return QString::fromUtf8(s); }

// Locked in "Delete Payment": disabled and light red.
const QStringList kDeleteLockedRed = {
    "PayDate", "CollectInfoID", "PayAmt", "InstalAmt", "PayExtra", "IntAmt", "ChargeAmt", "DiscAmt", "SalesmanID",
    "SalesmanComm", "NextDueDate", "Bank", "ChqNo", "CollectorAmt", "TopUpAmt", "TopTerm", "TopAmt", "Memo1", "Memo2",
    "Memo3", "WithdrawDate", "BankOpenBal", "WithdrawAmt", "RepaymentAmt", "BankinReturn", "BankCloseBal"};
// Disabled in "Delete Payment", colour unchanged.
const QStringList kDeleteDisabled = {"DragInt", "IntChargeAmt", "Memo5", "CalSearch", "Command3"};

// Boxes the user types into (light yellow); the others are read-only (light red).
const QStringList kEditable = {
    "PayID", "LoanID", "PayDate", "PayableAmt", "DragInt", "IntChargeAmt", "TotPay", "PayAmt", "IntAmt", "DiscAmt",
    "LastDueDate", "NextDueDate", "ReceiptNo", "Memo3", "SalesmanComm", "Memo1", "AMLADesc"};
const QStringList kReadOnly = {"AltCode", "CustID", "CustName", "LoanAmt", "OldLoanBal", "NewLoanBal", "ActPayable",
                               "OutDragAmt", "OutIntAmt", "DragIntType", "SchID", "LoanTerm", "InsRate",
                               "LateChargePerDay", "PaymentStatus", "UserID"};
// Boxes where the focus selects the whole text.
const QStringList kSelectAll = {"TotPay", "PayAmt", "IntAmt", "DiscAmt", "DragInt", "IntChargeAmt", "InstalAmt",
                                "PayExtra", "ChargeAmt", "CollectorAmt"};

bool isEditOrDelete(const QString& mode) { return mode == PaymentMode::Edit || mode == PaymentMode::Delete; }
}

PaymentFrm::PaymentFrm(QWidget* parent) : QDialog(parent), ui_(new Ui::PaymentFrm)
{
    ui_->setupUi(this);
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    ui_->DragLoan->addItems({S("HP"), S("Term Loan")});
    ui_->DragLoan->setCurrentIndex(-1);
    ui_->DragLoan->setEnabled(false);
    ui_->HiddenBoxes->setVisible(false);
    ui_->WithdrawBoxes->setVisible(false);
    ui_->ListCmd->setVisible(false);
    ui_->PaymentRecordDG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui_->PaymentRecordDG->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (const QString& n : kEditable) paint(field(n), false);
    for (const QString& n : kReadOnly) paint(field(n), true);
    // A cheque number may be typed as well as picked.
    ui_->ChqNo->setEditable(true);
    LimitToColumns(this, S("PaymentMast"));
    TabMovesFocus(this);
    cr2_ = new ReportEngine(this);
    cr2_->setWindowTitle(S("Payment Report"));

    connect(ui_->Command1, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->SaveCmd, &QPushButton::clicked, this, &PaymentFrm::SaveCommand);
    connect(ui_->CmdClear, &QPushButton::clicked, this, &PaymentFrm::CmdClear_Click);
    connect(ui_->CmdPrint, &QPushButton::clicked, this, &PaymentFrm::CmdPrint_Click);
    // The late charges found for the pay date, in the batch listing.
    connect(ui_->ListCmd, &QPushButton::clicked, this, [] {
        if (const MenuAction open = FindMenuAction(QStringLiteral("BatchListfrm"))) open();
    });
    connect(ui_->SearchCmd1, &QPushButton::clicked, this, &PaymentFrm::SearchCmd1_Click);
    connect(ui_->SearchCmd2, &QPushButton::clicked, this, &PaymentFrm::SearchCmd2_Click);
    connect(ui_->CalSearch, &QPushButton::clicked, this, &PaymentFrm::CalSearch_Click);
    connect(ui_->Command2, &QPushButton::clicked, this, &PaymentFrm::Command2_Click);
    connect(ui_->Command3, &QPushButton::clicked, this, [this] { PickDateInto(ui_->WithdrawDate); });
    connect(ui_->SSCommand5, &QPushButton::clicked, this, &PaymentFrm::SSCommand5_Click);
    connect(ui_->SSCommand6, &QPushButton::clicked, this, &PaymentFrm::SSCommand6_Click);
    connect(ui_->PayID, &QLineEdit::textChanged, this, &PaymentFrm::PayID_Change);
    connectRules();
    SkipHiddenPages(ui_->SSTab1);
    Form_Load();
    GuardUnsavedTyping(this);
}

PaymentFrm::~PaymentFrm() = default;

QWidget* PaymentFrm::field(const QString& name) const { return findChild<QWidget*>(name); }

void PaymentFrm::paint(QWidget* w, bool readOnlyColour)
{
    if (!w) return;
    w->setStyleSheet(readOnlyColour ? S("background-color: rgb(255, 192, 192);") : S("background-color: rgb(255, 255, 192);"));
}

QString PaymentFrm::fieldText(const QString& name) const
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
    return QString();
}

void PaymentFrm::setFieldText(const QString& name, const QString& text)
{
    QWidget* w = field(name);
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(text);
    else if (auto* c = qobject_cast<QComboBox*>(w)) setListValue(c, text);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) p->setPlainText(text);
}

void PaymentFrm::setListValue(QComboBox* box, const QString& value)
{
    if (box->isEditable()) {
        const int i = box->findText(value, Qt::MatchFixedString | Qt::MatchCaseSensitive);
        if (i >= 0) box->setCurrentIndex(i);
        else box->setEditText(value);
        return;
    }
    if (value.isEmpty()) {
        box->setCurrentIndex(-1);
        return;
    }
    int i = box->findText(value, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (i < 0) {
        // A stored code the list does not offer is still shown, so a save keeps it.
        box->addItem(value);
        i = box->count() - 1;
    }
    box->setCurrentIndex(i);
}

QString PaymentFrm::caption() const { return PaymentScreenMode + S(" - ") + CurrentCompDesc; }

int PaymentFrm::dragLoan() const { return ui_->DragLoan->currentIndex() == 1 ? 1 : 0; }

void PaymentFrm::refuseField(QWidget* box, const QString& message, const QString& title)
{
    MsgBox(message, MsgCritical, title.isEmpty() ? PaymentScreenMode : title);
    if (box && box->isEnabled()) box->setFocus(Qt::OtherFocusReason);
}

// ---- Load, unload, modes ----

void PaymentFrm::Form_Load()
{
    PaymentEditAuthorised = false;
    if (!HandOverText.isEmpty()) PaymentScreenMode = HandOverText;
    setWindowTitle(caption());
    ui_->PaymentLbl->setText(PaymentScreenMode);
    ui_->SSTab1->setCurrentIndex(0);
    ui_->SSTab1->setTabVisible(3, false);
    applyModeLocks();
    if (ChineseLanguage) ApplyChineseCaptions();
    ui_->PaymentRecordDG->setColumnCount(12);
    ui_->PaymentRecordDG->setHorizontalHeaderLabels(PaymentHistoryHeaders());
    FillPaymentCombos();
    if (HandOverText.isEmpty()) return;
    ui_->LoanID->setText(HandOverLoanID);
    if (!HandOverLoanID.isEmpty()) LoadPaymentLoan();
    ui_->PayID->setText(HandOverPayID);
    if (!HandOverPayID.isEmpty()) LoadPaymentRecord();
    if (SettlementQuoteTexts.value(0).isEmpty()) return;
    settlementHandOver();
}

void PaymentFrm::applyModeLocks()
{
    const QString& m = PaymentScreenMode;
    if (m == PaymentMode::New) {
        ui_->PayID->setEnabled(false);
        ui_->SearchCmd1->setEnabled(false);
        ui_->SearchCmd2->setEnabled(true);
        ui_->Command2->setEnabled(true);
        ui_->MPayment->setEnabled(true);
    } else if (isEditOrDelete(m)) {
        ui_->LoanID->setEnabled(false);
        ui_->SearchCmd1->setEnabled(true);
        ui_->SearchCmd2->setEnabled(false);
        ui_->Command2->setEnabled(false);
        ui_->SaveCmd->setEnabled(false);
        ui_->MPayment->setEnabled(false);
    }
    if (m != PaymentMode::Delete) return;
    ui_->SaveCmd->setText(S("&Delete"));
    for (const QString& n : kDeleteLockedRed)
        if (QWidget* w = field(n)) {
            w->setEnabled(false);
            paint(w, true);
        }
    for (const QString& n : kDeleteDisabled)
        if (QWidget* w = field(n)) w->setEnabled(false);
}

void PaymentFrm::Form_Unload()
{
    if (unloaded_) return;
    unloaded_ = true;
    ClearPaymentForm();
    HandOverText.clear();
    PaymentEditAuthorised = false;
}

void PaymentFrm::done(int r)
{
    Form_Unload();
    QDialog::done(r);
}

void PaymentFrm::settlementHandOver()
{
    const PaymentSettlementFill fill = SettlementQuoteFill(SettlementQuoteTexts);
    for (const auto& [box, text] : fill.boxes) setFieldText(box, text);
    settlementLoan_ = ui_->LoanID->text();
    settlementFlexi_ = SettlementQuoteTexts.value(0) == QLatin1String("1");
    settlementInstal_ = PaymentAmountOf(SettlementQuoteTexts.value(3)).value_or(Money());
    if (fill.preview) PreviewNewBalance();
    batchChargesForPayDate();
}

void PaymentFrm::batchChargesForPayDate()
{
    waiverChargeIds_.clear();
    HandOverBatchChargeIDs.clear();
    waiverPayDate_ = fieldText(S("PayDate"));
    waiverNextDueDate_ = fieldText(S("NextDueDate"));
    const auto pay = ParseDate(waiverPayDate_), next = ParseDate(waiverNextDueDate_);
    QVector<PaymentBatchCharge> charges;
    try {
        BusyCursor busy;
        if (pay && next) charges = FindBatchChargesToWaive(ui_->LoanID->text(), *pay, *next);
    } catch (const DbError& e) {
        MsgBox(e.text(), MsgCritical, PaymentScreenMode);
    }
    for (const PaymentBatchCharge& c : charges) waiverChargeIds_ << c.chargeId;
    PendingChargeWaiver = waiverChargeIds_.join(QLatin1Char(','));
    HandOverBatchChargeIDs = waiverChargeIds_;
    if (!charges.isEmpty()) ui_->ListCmd->setText(BatchChargesFoundCaption(int(charges.size())));
    ui_->ListCmd->setVisible(!charges.isEmpty());
}

// The boxes the save command's checks read, by control name.
namespace {
const char* const kCheckedBoxes[] = {
    "LoanID", "PayID", "CustID", "CustName", "PayDate", "Bank", "ChqNo", "AMLACode", "PayAmt", "IntAmt", "CollectorAmt",
    "ChargeAmt", "DiscAmt", "InstalAmt", "PayExtra", "TopAmt", "TopUpAmt", "TopTerm", "OldLoanBal", "NewLoanBal", "PayOutAmt",
    "LampiranStatus", "IntChargeAmt", "SalesmanComm", "MPayment", "PayableAmt", "SalesmanID", "CollectInfoID"};
}

void PaymentFrm::SaveCommand()
{
    const QString mode = PaymentScreenMode;
    PaymentSaveCheckInput in;
    in.mode = mode;
    for (const char* n : kCheckedBoxes) in.boxes[S(n)] = fieldText(S(n));
    const PaymentFieldTexts before = in.boxes;
    in.dragLoan = dragLoan();
    in.allowance = PaymentOldAmounts.value(0);
    in.userId = CurrentUserID;
    in.userAllowDisc = UserAllowDisc;
    in.userAllowEdit = UserAllowEdit;
    in.editAuthorised = PaymentEditAuthorised;
    in.amlaChecked = Sys.AMLA && CompanyAMLAOn && ui_->SSTab1->isTabVisible(3);
    in.amlaWarningOnly = CompanyAMLAWarningOnly;
    in.amlaPaymentLimit = CompanyAMLAPaymentLimit;
    PaymentSaveHooks hooks;
    hooks.coSign = [this] {
        SupervisorApproved = false;
        frmUserSignIn sign(this);
        ShowModal(sign);
        return SupervisorApproved;
    };
    hooks.payDateAllowed = [this] { return PayDateAllowedForSave(); };
    const PaymentSaveCheckResult c = CheckPaymentSave(in, hooks);
    if (in.editAuthorised) PaymentEditAuthorised = true;
    for (auto it = in.boxes.cbegin(); it != in.boxes.cend(); ++it)
        if (before.value(it.key()) != it.value()) setFieldText(it.key(), it.value());
    if (!c.ok()) {
        if (!c.message.isEmpty()) {
            if (c.amlaBox) MsgBox(c.message, MsgOkOnly | MsgExclamation, S("AML/CFT Alert"));
            else MsgBox(c.message, MsgCritical, c.captionTitle ? caption() : mode);
        }
        if (c.tab >= 0) ui_->SSTab1->setCurrentIndex(c.tab);
        if (!c.focus.isEmpty())
            if (QWidget* w = field(c.focus); w && w->isEnabled()) w->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!c.amlaWarning.isEmpty()) MsgBox(c.amlaWarning, MsgOkOnly | MsgExclamation, S("AML/CFT Alert"));
    QApplication::beep();
    if (mode == PaymentMode::New) saveShownPayment(true);
    else if (mode == PaymentMode::Edit) saveShownPayment(false);
    else if (mode == PaymentMode::Delete) deleteShownPayment();
}

void PaymentFrm::saveShownPayment(bool isNew)
{
    const QString mode = PaymentScreenMode;
    if (MsgBox(PaymentConfirmText(mode, ui_->PayID->text()), MsgYesNo | MsgQuestion, mode) != MsgResYes) return;
    if (isNew) PaymentSaveOk = true;
    PaymentSaveInput w;
    for (const QString& col : PaymentMastInsertColumns(Sys.AMLA)) w.fields[col] = fieldText(col);
    w.fields[S("PayID")] = isNew ? QString() : ui_->PayID->text();
    w.fields[S("CompCode")] = PaymentLoanCompCode;
    w.fields[S("PaymentStatus")] = ui_->PaymentStatus->text();
    if (Sys.AMLA) w.fields[S("AMLAID")] = PaymentAmlaId;
    w.newPayment = isNew;
    w.mode = mode;
    w.amla = Sys.AMLA;
    if (isNew && !waiverChargeIds_.isEmpty())
        w.waiver = PaymentChargeWaiver{waiverChargeIds_, ParseDate(waiverPayDate_).value_or(QDate()),
                                       ParseDate(waiverNextDueDate_).value_or(QDate())};
    // A settlement is stored only when the rebuilt loan owes nothing more.
    if (isNew && !settlementLoan_.isEmpty() && settlementLoan_ == ui_->LoanID->text())
        w.inTransaction = [loan = settlementLoan_](const QString&) {
            if (const auto why = SettlementShortfall(loan)) throw DbError(*why);
        };
    PaymentSaveOutcome o;
    {
        BusyCursor busy;
        o = SavePaymentRecord(w);
    }
    if (!o.ok) {
        // Nothing of a rolled-back save is shown as stored: the ID box stays as it was.
        PaymentSaveOk = false;
        MsgBox(o.message, MsgCritical, o.receiptInUse || o.captionTitle ? caption() : mode);
        if (!o.field.isEmpty())
            if (QWidget* w = field(o.field); w && w->isEnabled() && w->isVisible()) w->setFocus(Qt::OtherFocusReason);
        return;
    }
    PaymentSaveOk = true;
    PaymentSaved = true;
    DataChanged = true;
    PaymentEditAuthorised = true;
    const QString payId = o.payId;
    {
        const QSignalBlocker b(ui_->PayID);
        ui_->PayID->setText(payId);
    }
    ui_->ReceiptNo->setText(o.receiptNo);
    postSavedPayment(isNew);
    const QString done = PaymentDoneText(mode, payId);
    if (isNew) QApplication::beep();
    WriteDayLogLine(PaymentSaveLogText(mode, payId, false));
    if (!isNew) QApplication::beep();
    MsgBox(done, MsgInformation, mode);
    showSavedPayment(payId, isNew);
}

void PaymentFrm::postSavedPayment(bool isNew)
{
    PaymentPostingLink p;
    p.payId = ui_->PayID->text();
    p.payDate = fieldText(S("PayDate"));
    p.custId = ui_->CustID->text();
    p.custName = ui_->CustName->text();
    p.bank = fieldText(S("Bank"));
    p.chqNo = fieldText(S("ChqNo"));
    p.payAmt = ui_->PayAmt->text();
    p.intAmt = ui_->IntAmt->text();
    p.collectorAmt = ui_->CollectorAmt->text();
    p.chargeAmt = ui_->ChargeAmt->text();
    p.discAmt = ui_->DiscAmt->text();
    p.newPayment = isNew;
    PostPaymentAccounts(p, caption());
}

void PaymentFrm::showSavedPayment(const QString& payId, bool firstTab)
{
    ClearPaymentForm();
    FillPaymentCombos();
    ui_->PayID->setText(payId);
    LoadPaymentRecord();
    ui_->SaveCmd->setEnabled(false);
    if (firstTab) ui_->SSTab1->setCurrentIndex(0);
}

void PaymentFrm::deleteShownPayment()
{
    const QString mode = PaymentScreenMode;
    const QString payId = ui_->PayID->text();
    if (MsgBox(PaymentConfirmText(mode, payId), MsgYesNo | MsgQuestion, mode) != MsgResYes) return;
    PaymentSaveOk = true;
    PaymentDeleteOutcome o;
    {
        BusyCursor busy;
        o = DeletePaymentRecord(payId, mode);
    }
    if (!o.ok) {
        PaymentSaveOk = false;
        MsgBox(o.message, MsgCritical, mode);
        return;
    }
    const QString done = PaymentDoneText(mode, payId);
    WriteDayLogLine(PaymentSaveLogText(mode, payId, true));
    QApplication::beep();
    MsgBox(done, MsgInformation, mode);
    ClearPaymentForm();
    FillPaymentCombos();
}

void PaymentFrm::CmdPrint_Click()
{
    const QString payId = ui_->PayID->text().trimmed();
    if (payId.isEmpty()) {
        QApplication::beep();
        return;
    }
    QString orSetting;
    try {
        // Only a stored payment has a receipt: an ID typed or left in the box prints nothing.
        if (!PaymentIsStored(payId)) {
            MsgBox(PaymentReceiptNotFoundText(payId), MsgCritical, PaymentScreenMode);
            return;
        }
        orSetting = ReadReceiptTemplateSetting();
    } catch (const DbError& e) {
        MsgBox(e.text(), MsgCritical, PaymentScreenMode);
        return;
    }
    const PaymentReceiptTemplate t = ChoosePaymentReceipt(ReportPath, Sys.OldReceipt, orSetting);
    cr2_->setConnect(ConnName::Kestrel);
    cr2_->setSelectionFormula(PaymentReceiptSelection(payId));
    cr2_->setReportFileName(t.reportFile);
    cr2_->setParameterField(0, t.parameter);
    cr2_->run();
}

void PaymentFrm::FindLoanCheque()
{
    const QString chq = ui_->ChqNo->currentText().trimmed();
    if (chq.isEmpty()) return;
    PaymentChequeLookup c;
    try {
        c = LookupLoanCheque(ui_->LoanID->text(), chq);
    } catch (const DbError& e) {
        MsgBox(e.text(), MsgCritical, PaymentScreenMode);
        return;
    }
    if (c.outcome == PaymentChequeLookup::NotFound) return;
    if (c.outcome == PaymentChequeLookup::Used) {
        MsgBox(ChequeReusedText(c.status), MsgCritical, PaymentScreenMode);
        {
            QSignalBlocker b(ui_->ChqNo);
            ui_->ChqNo->setCurrentIndex(-1);
            ui_->ChqNo->clearEditText();
        }
        ui_->ChqNo->setFocus(Qt::OtherFocusReason);
        return;
    }
    setFieldText(S("Bank"), c.bank);
    setFieldText(S("CollectInfoID"), S("CHEQUE"));
    // The cheque's amount is the total payment: split as a typed total is, charges first.
    ui_->TotPay->setText(c.amount.toDisplay());
    if (ui_->PayID->text().isEmpty()) {
        TotPay_LostFocus();
        return;
    }
    ui_->PayAmt->setText(c.amount.toDisplay());
    PayAmt_LostFocus();
}

bool PaymentFrm::PayDateAllowedForSave()
{
    return !CheckPaymentHoliday(fieldText(S("PayDate")), true, true);
}

// ---- Lists and reset ----

void PaymentFrm::fillCode(QComboBox* list, const char* table, const char* column)
{
    QSignalBlocker b(list);
    if (!FillList(list, S(table), S(column), false)) list->setEnabled(false);
    list->setCurrentIndex(-1);
}

void PaymentFrm::FillPaymentCombos()
{
    BusyCursor busy;
    fillCode(ui_->SalesmanID, "SalesmanMast", "SalesmanID");
    fillCode(ui_->CollectInfoID, "CollectInfoMast", "CollectInfoID");
    fillCode(ui_->Bank, "BankMast", "BankCode");
    fillCode(ui_->LampiranStatus, "LoanGroupMast", "LoanGroupID");
    if (PaymentScreenMode == PaymentMode::New) {
        ui_->PaymentStatus->setText(S("ACTIVE"));
        ui_->PayID->setEnabled(false);
    } else if (PaymentScreenMode == PaymentMode::Delete) {
        ui_->PaymentStatus->setText(S("VOID"));
        ui_->PayID->setEnabled(true);
    }
    ui_->CollectInfoID->setCurrentIndex(ui_->CollectInfoID->findText(S("CASH")));
    OutstandingInterestAsked = false;
    if (Sys.AMLA) {
        QSignalBlocker b(ui_->AMLACode);
        FillAMLACodeList(ui_->AMLACode, S("PaymentMast"), S("1"), true);
    }
}

void PaymentFrm::ClearPaymentForm()
{
    const QSignalBlocker blockPay(ui_->PayID);
    PaymentEditAuthorised = false;
    settlementLoan_.clear();
    // A cleared screen of "Edit Payment" or "Delete Payment" has no payment to save until one is loaded.
    ui_->SaveCmd->setEnabled(!isEditOrDelete(PaymentScreenMode));
    loadedPayId_.clear();
    PendingChargeWaiver.clear();
    ui_->PayID->clear();
    ui_->PayID->setEnabled(true);
    ui_->LoanID->clear();
    ui_->LoanID->setEnabled(true);
    for (const char* n : {"PayAmt", "InstalAmt", "PayExtra", "Memo5"}) field(S(n))->setEnabled(true);
    for (const char* n : {"IntDate", "SchID", "CustID", "CustName", "PayDate", "IntType", "LoanTerm", "TopUpAmt", "TopTerm",
                          "TopAmt", "InstalAmt", "PayExtra", "OutDragAmt", "OutIntAmt", "TotPay", "PayAmt", "IntAmt",
                          "ChargeAmt", "DiscAmt", "SalesmanComm", "NextDueDate", "PaymentStatus", "PayableAmt",
                          "IntChargeAmt", "DragInt", "MPayment", "InsRate", "AltCode", "Memo1", "Memo2", "Memo3",
                          "NewLoanBal", "OldLoanBal", "LoanType", "CollectorAmt", "LastDueDate", "LateChargePerDay",
                          "LoanAmt", "UserID", "Memo5", "PayOutAmt", "ActPayable", "WithdrawDate", "BankOpenBal",
                          "WithdrawAmt", "RepaymentAmt", "BankinReturn", "BankCloseBal", "ReceiptNo"})
        setFieldText(S(n), QString());
    for (const char* n : {"TopUpAmt", "TopTerm", "TopAmt"}) field(S(n))->setEnabled(false);
    for (QComboBox* c : {ui_->CollectInfoID, ui_->Bank, ui_->ChqNo, ui_->SalesmanID, ui_->LampiranStatus}) {
        QSignalBlocker b(c);
        c->clear();
    }
    ui_->ChqNo->clearEditText();
    waiverChargeIds_.clear();
    HandOverBatchChargeIDs.clear();
    waiverPayDate_.clear();
    waiverNextDueDate_.clear();
    ui_->Command2->setEnabled(false);
    ui_->DragLoan->setCurrentIndex(-1);
    PaymentLoanCompCode.clear();
    ui_->OutDragAmt->setText(S("0"));
    ui_->OutIntAmt->setText(S("0"));
    OutstandingInterestAsked = false;
    if (Sys.AMLA) {
        QSignalBlocker b(ui_->AMLACode);
        ui_->AMLACode->setCurrentIndex(-1);
        ui_->AMLACode->setEditText(QString());
        ui_->AMLADesc->clear();
        PaymentAmlaId.clear();
    }
    for (int i = 0; i < 8; ++i) PaymentOldAmounts[i] = Money();
    PaymentOldCodes = QStringList(3);
}

void PaymentFrm::CmdClear_Click()
{
    ClearPaymentForm();
    FillPaymentCombos();
}

// ---- Loading the loan ----

void PaymentFrm::applyFields(const PaymentFieldTexts& f)
{
    for (auto it = f.cbegin(); it != f.cend(); ++it) setFieldText(it.key(), it.value());
}

void PaymentFrm::fillHistory(const QVector<QStringList>& rows)
{
    QTableWidget* g = ui_->PaymentRecordDG;
    g->setRowCount(0);
    g->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size() && c < g->columnCount(); ++c) {
            auto* item = new QTableWidgetItem(rows[r][c]);
            if (c >= 4 && c <= 10) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            g->setItem(r, c, item);
        }
}

void PaymentFrm::ClearPaymentLoan()
{
    ui_->LoanID->clear();
    ui_->CustID->clear();
    ui_->CustName->clear();
    PaymentLoanCompCode.clear();
}

void PaymentFrm::ShowPaymentCustomer()
{
    const QString cust = ui_->CustID->text();
    std::optional<QString> name;
    try {
        name = PaymentCustomerName(cust);
    } catch (const DbError& e) {
        MsgBox(e.text(), MsgCritical, PaymentScreenMode);
        return;
    }
    if (name) ui_->CustName->setText(*name);
    else MsgBox(PaymentCustomerNotFoundText(cust), MsgCritical, PaymentScreenMode);
}

void PaymentFrm::refuseLoan(bool focusPayDate)
{
    ui_->Command2->setEnabled(false);
    ClearPaymentLoan();
    ClearPaymentForm();
    FillPaymentCombos();
    fillHistory({});
    if (focusPayDate && ui_->PayDate->isEnabled()) ui_->PayDate->setFocus(Qt::OtherFocusReason);
}

void PaymentFrm::LoadPaymentLoan()
{
    BusyCursor busy;
    const PaymentLoanLoad r = ReadPaymentLoan(ui_->LoanID->text().trimmed(), PaymentScreenMode);
    if (r.outcome != PaymentLoanLoad::Loaded) {
        busy.restore();
        MsgBox(r.message, MsgCritical, PaymentScreenMode);
        refuseLoan(r.outcome == PaymentLoanLoad::NotFound);
        return;
    }
    {
        const QSignalBlocker b(ui_->LoanID);
        ui_->LoanID->setText(r.loanId);
    }
    applyFields(r.fields);
    ui_->DragLoan->setCurrentIndex(r.dragLoan);
    ui_->InstalAmt->setReadOnly(r.dragLoan == 0);
    ui_->PayExtra->setReadOnly(r.dragLoan == 0);
    ShowPaymentCustomer();
    PaymentLoanCompCode = r.compCode;
    if (Sys.AMLA) {
        ui_->SSTab1->setTabVisible(3, r.amlaTab);
        ui_->SSCommand5->setEnabled(r.strEnabled);
    } else {
        ui_->SSTab1->setTabVisible(3, false);
    }
    ui_->LoanID->setEnabled(false);
    if (PaymentScreenMode == PaymentMode::New) {
        if (r.settled) {
            busy.restore();
            MsgBox(PaymentLoanSettledText(), MsgOkOnly | MsgQuestion, PaymentScreenMode);
        }
        // A settled loan takes no payment.
        ui_->SaveCmd->setEnabled(!r.settled);
    }
    {
        QSignalBlocker b(ui_->ChqNo);
        ui_->ChqNo->clear();
        ui_->ChqNo->addItems(r.cheques);
        ui_->ChqNo->setCurrentIndex(-1);
    }
    try {
        ui_->SchID->clear();
        if (const auto sch = FindCurrentScheduleRow(r.loanId)) {
            ui_->SchID->setText(QString::number(*sch));
            applyFields(ReadPaymentScheduleRow(r.loanId, *sch, r.dragLoan, PaymentScreenMode, fieldText(S("LastDueDate"))));
        }
    } catch (const DbError& e) {
        MsgBox(e.text(), MsgCritical, PaymentScreenMode);
    }
    if (PaymentScreenMode == PaymentMode::New && r.dragLoan == 1) {
        const auto last = ParseDate(fieldText(S("LastDueDate")));
        QDate next;
        if (last && AddLoanInterval(ui_->LoanType->text(), *last, next, false)) ui_->NextDueDate->setText(FormatDate(QVariant(next)));
    }
    fillHistory(r.history);
    if (ui_->PayDate->isEnabled()) ui_->PayDate->setFocus(Qt::OtherFocusReason);
}

// ---- Loading a payment ----

void PaymentFrm::LoadPaymentRecord()
{
    BusyCursor busy;
    const QString payId = ui_->PayID->text().trimmed();
    const PaymentRecordLoad r = ReadPaymentRecord(payId, PaymentScreenMode);
    if (r.outcome != PaymentRecordLoad::Loaded) {
        busy.restore();
        MsgBox(r.message, MsgCritical, PaymentScreenMode);
        ClearPaymentForm();
        FillPaymentCombos();
        return;
    }
    bool locked = false;
    if (!r.statusWarning.isEmpty()) {
        MsgBox(r.statusWarning, MsgCritical, PaymentScreenMode);
        locked = true;
    }
    ui_->LoanID->setText(r.loanId);
    if (r.settlement) {
        QApplication::beep();
        MsgBox(PaymentSettlementLockedText(), MsgInformation, PaymentScreenMode);
        locked = true;
    }
    if (locked) ui_->SaveCmd->setEnabled(false);
    ui_->CustID->setText(r.custId);
    LoadPaymentLoan();
    const bool loanLoaded = !ui_->LoanID->text().isEmpty();
    {
        const QSignalBlocker b(ui_->PayID);
        ui_->PayID->setText(payId);
    }
    PaymentLoanCompCode = r.compCode;
    PaymentFieldTexts f = r.fields;
    const QString amlaCode = f.take(S("AMLACode"));
    applyFields(f);
    if (Sys.AMLA) {
        // Disabled while the stored code goes in, so the typing rule leaves it in place.
        const bool wasEnabled = ui_->AMLACode->isEnabled();
        ui_->AMLACode->setEnabled(false);
        setListValue(ui_->AMLACode, amlaCode);
        ui_->AMLACode->setEnabled(wasEnabled);
        PaymentAmlaId = r.amlaId;
    }
    ui_->PayID->setEnabled(false);
    if (PaymentScreenMode == PaymentMode::Delete) {
        ui_->NewLoanBal->setText(DeleteModeNewBalance(ui_->OldLoanBal->text(), ui_->PayAmt->text()));
        StorePaymentOldValues();
    } else if (PaymentScreenMode == PaymentMode::Edit) {
        StorePaymentOldValues();
    }
    loadedPayId_ = payId;
    if (isEditOrDelete(PaymentScreenMode) && !locked && loanLoaded) ui_->SaveCmd->setEnabled(true);
}

void PaymentFrm::StorePaymentOldValues()
{
    const char* amounts[] = {"PayAmt",  "IntAmt",   "CollectorAmt", "ChargeAmt", "SalesmanComm", "IntChargeAmt",
                             "DragInt", "DiscAmt", "TopUpAmt",     "TopTerm",   "TopAmt"};
    for (int i = 0; i < 11; ++i) PaymentOldAmounts[i] = PaymentAmountOf(fieldText(S(amounts[i]))).value_or(Money());
    PaymentOldCodes = {ui_->SalesmanID->currentText(), ui_->ChqNo->currentText(), ui_->CollectInfoID->currentText()};
}

// ---- Field rules ----

void PaymentFrm::connectRules()
{
    for (QWidget* w : {static_cast<QWidget*>(ui_->PayID), static_cast<QWidget*>(ui_->LoanID),
                       static_cast<QWidget*>(ui_->LampiranStatus)})
        w->installEventFilter(this);
    for (const QString& n : kSelectAll) field(n)->installEventFilter(this);
    for (const char* n : {"PayDate", "TotPay", "PayAmt", "IntAmt", "DiscAmt", "DragInt", "IntChargeAmt", "PayableAmt",
                          "NextDueDate", "LastDueDate", "ReceiptNo", "Memo3", "SalesmanComm", "Memo1"})
        EnterMovesOn(field(S(n)));

    OnLeave(ui_->PayID, [this] {
        if (!ui_->PayID->isEnabled() || ui_->PayID->text().isEmpty() || ui_->PayID->text() == loadedPayId_) return;
        LoadPaymentRecord();
    });
    OnLeave(ui_->LoanID, [this] { LoanID_LostFocus(); });
    OnLeave(ui_->PayDate, [this] { PayDate_LostFocus(); });
    OnLeave(ui_->NextDueDate, [this] {
        const PaymentCheckResult c = CheckPaymentDateText(fieldText(S("NextDueDate")));
        if (!c.ok) refuseField(ui_->NextDueDate, c.message);
    });
    OnLeave(ui_->PayAmt, [this] { PayAmt_LostFocus(); });
    OnLeave(ui_->IntAmt, [this] { IntAmt_LostFocus(); });
    OnLeave(ui_->TotPay, [this] { TotPay_LostFocus(); });
    OnLeave(ui_->ChqNo, [this] { FindLoanCheque(); });
    auto optionalAmount = [this](QLineEdit* box, const QString& message) {
        OnLeave(box, [this, box, message] {
            if (box->text().trimmed().isEmpty() || PaymentAmountOf(box->text())) return;
            refuseField(box, message);
        });
    };
    optionalAmount(ui_->DragInt, S("Invalid amount"));
    optionalAmount(ui_->IntChargeAmt, S("Invalid Amount"));
    OnLeave(ui_->PayableAmt, [this] {
        if (!PaymentAmountOf(ui_->PayableAmt->text())) refuseField(ui_->PayableAmt, InvalidPayableText());
    });
    OnLeave(ui_->SalesmanComm, [this] {
        if (ui_->SalesmanComm->text().trimmed().isEmpty()) ui_->SalesmanComm->setText(S("0"));
        else if (!PaymentPartOf(ui_->SalesmanComm->text())) refuseField(ui_->SalesmanComm, InvalidAmountText());
    });
    connect(ui_->AMLACode->lineEdit(), &QLineEdit::textEdited, this, [this] {
        if (Sys.LockAMLAReasonCode && ui_->AMLACode->isEnabled()) ui_->AMLACode->setEditText(QString());
    });

    // The hidden boxes' rules.
    auto part = [this](QLineEdit* box, QLineEdit* other, bool instalment) {
        OnLeave(box, [this, box, other, instalment] {
            const PaymentPartResult r = CheckPaymentPart(box->text(), ui_->PayAmt->text(), box->isReadOnly(), instalment);
            box->setText(r.own);
            if (!r.message.isEmpty()) refuseField(box, r.message, caption());
            else if (r.other) other->setText(*r.other);
        });
    };
    part(ui_->InstalAmt, ui_->PayExtra, true);
    part(ui_->PayExtra, ui_->InstalAmt, false);
    auto charge = [this](QLineEdit* box, const QString& message) {
        OnLeave(box, [this, box, message] {
            if (ui_->LoanID->text().isEmpty()) return;
            if (box->text().trimmed().isEmpty()) box->setText(S("0"));
            else if (!PaymentPartOf(box->text())) refuseField(box, message);
        });
    };
    charge(ui_->ChargeAmt, InvalidRefundDepositText());
    charge(ui_->CollectorAmt, InvalidAmountText());
    OnLeave(ui_->MPayment, [this] {
        const QString t = ui_->MPayment->text().trimmed();
        if (t.isEmpty()) return;
        bool ok = false;
        const double n = t.toDouble(&ok);
        if (!ok) {
            refuseField(ui_->MPayment, InvalidDataText());
            return;
        }
        try {
            const int left = RemainingPaymentCount(ui_->LoanID->text(), ui_->SchID->text().toInt());
            if (n > left) refuseField(ui_->MPayment, PaymentCountExceededText(left));
        } catch (const DbError& e) {
            MsgBox(e.text(), MsgCritical, PaymentScreenMode);
        }
    });
    auto withdrawal = [this](QLineEdit* box, bool calc) {
        OnLeave(box, [this, box, calc] {
            if (box->text().trimmed().isEmpty()) return;
            const auto v = PaymentAmountOf(box->text());
            if (!v) {
                refuseField(box, S("Invalid Amount"));
                return;
            }
            box->setText(v->toDisplay());
            if (!calc) return;
            PaymentFieldTexts b;
            for (const char* n : {"CollectorAmt", "PayAmt", "DiscAmt", "ChargeAmt", "IntAmt", "RepaymentAmt", "WithdrawAmt",
                                  "BankOpenBal"})
                b[S(n)] = fieldText(S(n));
            const PaymentWithdrawal w = CalcWithdrawalBalances(b);
            if (w.repaymentAmt) ui_->RepaymentAmt->setText(*w.repaymentAmt);
            if (w.bankCloseBal) ui_->BankCloseBal->setText(*w.bankCloseBal);
            if (w.bankinReturn) ui_->BankinReturn->setText(*w.bankinReturn);
        });
    };
    withdrawal(ui_->BankOpenBal, true);
    withdrawal(ui_->RepaymentAmt, true);
    withdrawal(ui_->BankinReturn, false);
    withdrawal(ui_->BankCloseBal, false);
}

bool PaymentFrm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (auto* e = qobject_cast<QLineEdit*>(watched); e && kSelectAll.contains(e->objectName()))
            QTimer::singleShot(0, e, [e] { SelectAllText(e); });
    } else if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (watched == ui_->PayID && enter) {
            if (!ui_->PayID->text().isEmpty()) LoadPaymentRecord();
            return true;
        }
        if (watched == ui_->LoanID && enter) {
            if (!ui_->LoanID->text().isEmpty()) LoadPaymentLoan();
            return true;
        }
        if (watched == ui_->LampiranStatus && k->key() == Qt::Key_Backspace) {
            ui_->LampiranStatus->setCurrentIndex(-1);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void PaymentFrm::PayID_Change()
{
    if (!ui_->PayID->isEnabled() || !isEditOrDelete(PaymentScreenMode)) return;
    // Save belongs to the payment loaded; another ID typed waits for its own load.
    ui_->SaveCmd->setEnabled(!loadedPayId_.isEmpty() && ui_->PayID->text() == loadedPayId_);
}

void PaymentFrm::LoanID_LostFocus()
{
    if (!ui_->LoanID->isEnabled() || ui_->LoanID->text().isEmpty()) return;
    LoadPaymentLoan();
    const QSignalBlocker b(ui_->LoanID);
    ui_->LoanID->setText(ui_->LoanID->text().toUpper());
}

void PaymentFrm::PayDate_LostFocus()
{
    const QString pay = fieldText(S("PayDate"));
    if (pay.isEmpty()) return;
    const PaymentCheckResult date = CheckPaymentDateText(pay);
    if (!date.ok) {
        refuseField(ui_->PayDate, date.message);
        return;
    }
    if (ui_->LoanID->text().isEmpty()) return;
    const PaymentCheckResult loanDate = CheckPayDateAgainstLoan(pay, ui_->LoanID->text());
    if (!loanDate.ok) {
        refuseField(ui_->PayDate, loanDate.message, caption());
        return;
    }
    if (CheckPaymentHoliday(pay, true, true)) ui_->PayDate->setFocus(Qt::OtherFocusReason);
    PendingChargeWaiver.clear();
    batchChargesForPayDate();
    if (!CheckSameMonthPayment()) ui_->PayDate->setFocus(Qt::OtherFocusReason);
}

void PaymentFrm::CalSearch_Click()
{
    HandOverText = fieldText(S("PayDate"));
    {
        CalendarFrm cal(this);
        ShowModal(cal);
    }
    ui_->PayDate->setText(HandOverText);
    HandOverText.clear();
    const QString pay = fieldText(S("PayDate"));
    if (CheckPaymentHoliday(pay, true, true)) ui_->PayDate->setFocus(Qt::OtherFocusReason);
    PendingChargeWaiver.clear();
    if (!ui_->LoanID->text().isEmpty()) batchChargesForPayDate();
    if (!CheckSameMonthPayment()) ui_->PayDate->setFocus(Qt::OtherFocusReason);
}

bool PaymentFrm::CheckSameMonthPayment()
{
    if (!ui_->PayID->text().isEmpty() || ui_->LoanID->text().isEmpty()) return true;
    const auto pay = ParseDate(fieldText(S("PayDate")));
    if (!pay) return true;
    try {
        if (const auto earlier = SameMonthPaymentDate(ui_->LoanID->text(), *pay))
            MsgBox(SameMonthWarningText(*earlier), MsgInformation, caption());
    } catch (const DbError& e) {
        MsgBox(e.text(), MsgCritical, caption());
    }
    return true;
}

void PaymentFrm::PayAmt_LostFocus()
{
    if (ui_->LoanID->text().isEmpty() || ui_->SchID->text().isEmpty()) return;
    const PaymentCheckResult c = CheckPaymentAmount(ui_->LoanID->text(), ui_->PayAmt->text(), ui_->OldLoanBal->text(),
                                                    dragLoan(), PaymentOldAmounts.value(0));
    if (!c.ok) {
        refuseField(ui_->PayAmt, c.message);
        return;
    }
    PreviewNewBalance();
    RecalcTotalPayment();
}

void PaymentFrm::IntAmt_LostFocus()
{
    if (ui_->LoanID->text().isEmpty()) return;
    if (ui_->IntAmt->text().trimmed().isEmpty()) ui_->IntAmt->setText(S("0"));
    else if (!PaymentPartOf(ui_->IntAmt->text())) {
        refuseField(ui_->IntAmt, InvalidLateInterestText());
        return;
    }
    RecalcTotalPayment();
}

void PaymentFrm::TotPay_LostFocus()
{
    if (ui_->TotPay->text().trimmed().isEmpty()) ui_->TotPay->setText(S("0"));
    // A negative total is refused as one that is not a number.
    const auto total = PaymentPartOf(ui_->TotPay->text());
    if (!total) {
        refuseField(ui_->TotPay, S("Invalid Total Payment"), caption());
        return;
    }
    if (!ui_->PayID->text().isEmpty()) return;
    if (ui_->DragIntType->text().trimmed().isEmpty()) ui_->DragIntType->setText(S("0.00"));
    const PaymentSplit s = SplitTotalPayment(*total, ui_->DragIntType->text());
    ui_->IntAmt->setText(s.intAmt);
    ui_->PayAmt->setText(s.payAmt);
    PayAmt_LostFocus();
}

void PaymentFrm::PreviewNewBalance()
{
    const PaymentBalancePreview p =
        ::PreviewNewBalance(dragLoan(), ui_->OldLoanBal->text(), ui_->PayAmt->text(), ui_->TopAmt->text());
    if (p.newLoanBal) ui_->NewLoanBal->setText(*p.newLoanBal);
    ui_->InstalAmt->setText(p.instalAmt);
    ui_->PayExtra->setText(p.payExtra);
    // A Flexi Loan's settlement keeps its quoted instalment; the rest is extra principal.
    if (!settlementLoan_.isEmpty() && settlementFlexi_) {
        const SettlementPaymentSplit split = SettlementInstalmentSplit(PaymentAmountOf(ui_->PayAmt->text()).value_or(Money()),
                                                                       settlementInstal_);
        ui_->InstalAmt->setText(split.instalAmt.toDisplay());
        ui_->PayExtra->setText(split.payExtra.toDisplay());
    }
}

void PaymentFrm::RecalcTotalPayment()
{
    if (const auto t = ::RecalcTotalPayment(ui_->PayAmt->text(), ui_->IntAmt->text())) ui_->TotPay->setText(*t);
}

// ---- Buttons ----

void PaymentFrm::SearchCmd1_Click()
{
    PopupParam2 = S("PayID");
    PickFromLookup(this, S("PaymentPop"));
    if (HandOverText.isEmpty()) return;
    ui_->PayID->setText(HandOverText);
    LoadPaymentRecord();
}

void PaymentFrm::SearchCmd2_Click()
{
    PopupParam2 = S("LoanID");
    PickFromLookup(this, S("LoanPop"));
    if (HandOverText.isEmpty()) return;
    // Another loan comes onto the screen through the lookup.
    ui_->LoanID->setEnabled(true);
    ui_->LoanID->setText(HandOverText);
    LoadPaymentLoan();
}

void PaymentFrm::Command2_Click()
{
    PopupParam2 = S("DueDate");
    PopupParam1 = ui_->LoanID->text();
    PickFromLookup(this, S("SchPop"));
}

void PaymentFrm::SSCommand5_Click()
{
    const QString cust = ui_->CustID->text();
    const MenuAction open = FindMenuAction(S("AMLAFrm"));
    if (cust.isEmpty() || !open) return;
    if (MsgBox(S("Confirm to report AML/CFT STR to Bank Negara ?"), MsgYesNo | MsgExclamation, caption()) != MsgResYes) return;
    HandOverSTRCustID = cust;
    HandOverSTRID = PaymentAmlaId;
    HandOverSTRLoanID.clear();
    HandOverSTRPayID = ui_->PayID->text();
    open();
    PaymentAmlaId = HandOverSTRID;
    HandOverSTRCustID.clear();
    HandOverSTRID.clear();
    HandOverSTRLoanID.clear();
    HandOverSTRPayID.clear();
}

void PaymentFrm::SSCommand6_Click()
{
    const QString payId = ui_->PayID->text();
    if (payId.isEmpty()) {
        QApplication::beep();
        return;
    }
    cr2_->setConnect(ConnName::Kestrel);
    cr2_->setSelectionFormula(S("{PaymentMast.PayID}=") + QuoteSql(payId));
    cr2_->setReportFileName(S("CDD2.rpt"));
    cr2_->setParameterField(0, S("RptID;;True"));
    cr2_->run();
}

// ---- Captions ----

void PaymentFrm::ApplyChineseCaptions()
{
    const QString word = PaymentModeWordZh(PaymentScreenMode);
    if (!word.isEmpty()) ui_->PaymentLbl->setText(word);
    const char* tabs[] = {"收款资料", "其他", "收账资料"};
    for (int i = 0; i < 3; ++i) SetChineseTabCaption(ui_->SSTab1, i, S(tabs[i]));
    for (const auto& [name, text] : PaymentLabelCaptionsZh())
        if (auto* l = findChild<QLabel*>(name)) l->setText(text);
    for (const auto& [name, text] : PaymentButtonCaptionsZh())
        if (auto* b = findChild<QAbstractButton*>(name)) SetChineseCaption(b, text);
    // Deleting keeps its own word on the button.
    if (PaymentScreenMode == PaymentMode::Delete) {
        ui_->SaveCmd->setText(S("&Delete"));
        SetChineseCaption(ui_->SaveCmd, S("删除"));
    }
}

// ---- The screen's operations that no control invokes ----

void PaymentFrm::StepPaymentRecord(const QString& direction)
{
    std::optional<QString> id;
    try {
        id = ::StepPaymentRecord(ui_->PayID->text(), direction == QLatin1String("Next"));
    } catch (const DbError& e) {
        MsgBox(e.text(), MsgCritical, PaymentScreenMode);
        return;
    }
    if (!id) {
        QApplication::beep();
        return;
    }
    ClearPaymentForm();
    FillPaymentCombos();
    ui_->PayID->setText(*id);
    LoadPaymentRecord();
}

void PaymentFrm::CheckInstalmentSplit()
{
    const PaymentInstalmentSplit s = ::CheckInstalmentSplit(ui_->InstalAmt->text(), ui_->PayExtra->text(), ui_->PayAmt->text());
    ui_->InstalAmt->setText(s.instalAmt);
    ui_->PayExtra->setText(s.payExtra);
    if (!s.tooMuch) return;
    MsgBox(InstalmentSplitTooMuchText(), MsgCritical, caption());
    PreviewNewBalance();
}

bool PaymentFrm::CheckDepositRefund()
{
    BusyCursor busy;
    try {
        const PaymentCheckResult c = ::CheckDepositRefund(ui_->LoanID->text(), ui_->PayID->text(), ui_->ChargeAmt->text());
        if (c.ok) return true;
        busy.restore();
        MsgBox(c.message, MsgCritical, PaymentScreenMode);
    } catch (const DbError& e) {
        busy.restore();
        MsgBox(e.text(), MsgCritical, PaymentScreenMode);
    }
    return false;
}

void PaymentFrm::CalcLateChargeMemo()
{
    const auto last = ParseDate(fieldText(S("LastDueDate")));
    const auto pay = ParseDate(fieldText(S("PayDate")));
    ui_->Memo5->setText(::CalcLateChargeMemo(last.value_or(QDate()), pay.value_or(QDate()), ui_->ActPayable->text(),
                                             ui_->LateChargePerDay->text().toDouble()));
}

void PaymentFrm::CalcOverdueCharges(bool lateCharge, bool interest)
{
    PaymentOverdueInputs in;
    in.payableAmt = ui_->PayableAmt->text();
    in.lastDueDate = fieldText(S("LastDueDate"));
    in.payDate = fieldText(S("PayDate"));
    in.collectInfoId = ui_->CollectInfoID->currentText();
    in.loanType = ui_->LoanType->text();
    in.intType = ui_->IntType->text();
    in.oldLoanBal = ui_->OldLoanBal->text();
    in.newLoanBal = ui_->NewLoanBal->text();
    in.insRate = ui_->InsRate->text();
    in.dragIntType = ui_->DragIntType->text();
    in.outDragAmt = ui_->OutDragAmt->text();
    in.lateChargePerDay = ui_->LateChargePerDay->text().toDouble();
    in.dragLoan = dragLoan();
    in.payAmtEnabled = ui_->PayAmt->isEnabled();
    try {
        in.offerDays = QueryValue(S("SELECT OfferDays FROM LoanMast WHERE LoanID = ?"), {ui_->LoanID->text()}).toInt();
    } catch (const DbError&) {
        in.offerDays = 0;
    }
    const PaymentOverdueResult r = ::CalcOverdueCharges(in, lateCharge, interest);
    if (!r.ran) return;
    if (r.intChargeAmt) ui_->IntChargeAmt->setText(*r.intChargeAmt);
    if (r.dragInt) ui_->DragInt->setText(*r.dragInt);
    if (r.nextDueDate) ui_->NextDueDate->setText(*r.nextDueDate);
    if (OutstandingInterestAsked || !r.askOutstandingInterest) return;
    if (MsgBox(OutstandingInterestQuestion(), MsgYesNo, S("Payment")) == MsgResYes) {
        ui_->NextDueDate->setText(fieldText(S("LastDueDate")));
        ui_->DragInt->setText(S("0"));
        ui_->PayAmt->setEnabled(false);
    }
    OutstandingInterestAsked = true;
}
