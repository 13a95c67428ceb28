// The repayment screen's loading: modes, lists, clearing, a loan and a payment read in, the pay date's batch charges.
#include "payments/ui/PaymentFrm.h"
#include "core/ui/controltext.h"
#include "ui_PaymentFrm.h"
#include "aml/ui/amlalists.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/format.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "core/settings.h"
#include "core/ui/lists_ui.h"
#include "payments/paymentwaiver.h"
#include <QApplication>
#include <QSignalBlocker>

namespace {
// A loan or a stored payment is read from the database into the boxes, and the mode word decides
// which boxes are open and whether saving is possible. Form_Load takes the mode and IDs handed
// over in globals, locks the controls, fills the lists and then loads. LoadPaymentRecord runs
// LoadPaymentLoan first and lays the payment's own values over the loan's. A refused load clears
// the screen and refills the lists, in that order. loadedPayId_ marks the payment on the screen,
// and the old amounts and codes kept here serve as the values before a change.
const QString S(const char* s) { return QString::fromUtf8(s); }

// Locked in "Delete Payment": disabled and light red.
const QStringList kDeleteLockedRed = {
    "PayDate", "CollectInfoID", "PayAmt", "InstalAmt", "PayExtra", "IntAmt", "ChargeAmt", "DiscAmt", "SalesmanID",
    "SalesmanComm", "NextDueDate", "Bank", "ChqNo", "CollectorAmt", "TopUpAmt", "TopTerm", "TopAmt", "Memo1", "Memo2",
    "Memo3", "WithdrawDate", "BankOpenBal", "WithdrawAmt", "RepaymentAmt", "BankinReturn", "BankCloseBal"};
// Disabled in "Delete Payment", colour unchanged.
const QStringList kDeleteDisabled = {"DragInt", "IntChargeAmt", "Memo5", "CalSearch", "Command3"};
}

// ---- Load, unload, modes ----

void PaymentFrm::Form_Load()
{
    PaymentEditAuthorised = false;
    // With no word handed over, the static mode from the previous opening stays in force.
    if (!HandOverText.isEmpty()) PaymentScreenMode = HandOverText;
    setWindowTitle(caption());
    ui->PaymentLbl->setText(banner());
    ui->SSTab1->setCurrentIndex(0);
    ui->SSTab1->setTabVisible(3, false);
    // The locks go on before any load, because loading switches Save on or off according to its
    // own result and must have the last word.
    applyModeLocks();
    ui->PaymentRecordDG->setColumnCount(12);
    ui->PaymentRecordDG->setHorizontalHeaderLabels(PaymentHistoryHeaders());
    FillPaymentCombos();
    // An opening without a mode word ignores the loan and payment IDs that may still stand in the
    // globals.
    if (HandOverText.isEmpty()) return;
    ui->LoanID->setText(HandOverLoanID);
    // The loan goes in before the payment, and a payment handed over as well loads its own loan
    // again, so the payment decides what is shown.
    if (!HandOverLoanID.isEmpty()) LoadPaymentLoan();
    ui->PayID->setText(HandOverPayID);
    if (!HandOverPayID.isEmpty()) LoadPaymentRecord();
    if (SettlementQuoteTexts.value(0).isEmpty()) return;
    settlementHandOver();
}

void PaymentFrm::applyModeLocks()
{
    const QString& m = PaymentScreenMode;
    if (m == PaymentMode::New) {
        ui->PayID->setEnabled(false);
        ui->SearchCmd1->setEnabled(false);
        ui->SearchCmd2->setEnabled(true);
        ui->Command2->setEnabled(true);
        ui->MPayment->setEnabled(true);
    } else if (PaymentModeIsEditOrDelete(m)) {
        ui->LoanID->setEnabled(false);
        ui->SearchCmd1->setEnabled(true);
        ui->SearchCmd2->setEnabled(false);
        ui->Command2->setEnabled(false);
        // Save stays off until LoadPaymentRecord has brought in a payment that may be changed or
        // deleted.
        ui->SaveCmd->setEnabled(false);
        ui->MPayment->setEnabled(false);
    }
    // Delete builds on the locks it shares with Edit: the amounts become read-only facts, and the
    // save button takes the delete caption.
    if (m != PaymentMode::Delete) return;
    ui->SaveCmd->setText(tr("&Delete"));
    for (const QString& n : kDeleteLockedRed)
        if (QWidget* w = field(n)) {
            w->setEnabled(false);
            paint(w, true);
        }
    for (const QString& n : kDeleteDisabled)
        if (QWidget* w = field(n)) w->setEnabled(false);
}

// Runs once per form, guarded by unloaded_, so a second call can't clear globals that another
// opening may have set meanwhile.
void PaymentFrm::Form_Unload()
{
    if (unloaded_) return;
    unloaded_ = true;
    ClearPaymentForm();
    HandOverText.clear();
    PaymentEditAuthorised = false;
}

// Accepting, rejecting and closing the dialog all end here, which makes it the one place where the
// unload step is sure to run.
void PaymentFrm::done(int r)
{
    Form_Unload();
    QDialog::done(r);
}

void PaymentFrm::batchChargesForPayDate()
{
    // The previous date's charges are dropped first, so a failed read or an unreadable date ends
    // with an empty waiver and not with the old one.
    waiverChargeIds_.clear();
    HandOverBatchChargeIDs.clear();
    waiverPayDate_ = fieldText(S("PayDate"));
    waiverNextDueDate_ = fieldText(S("NextDueDate"));
    const auto pay = ParseDate(waiverPayDate_), next = ParseDate(waiverNextDueDate_);
    QVector<PaymentBatchCharge> charges;
    try {
        BusyCursor busy;
        // Both dates bound the search; with either one unreadable no search is made and the list
        // button is hidden.
        if (pay && next) charges = FindBatchChargesToWaive(ui->LoanID->text(), *pay, *next);
    } catch (const DbError& e) {
        MsgBox(e.text(), MsgCritical, PaymentScreenMode);
    }
    for (const PaymentBatchCharge& c : charges) waiverChargeIds_ << c.chargeId;
    // The same IDs are kept in three forms: a list for this form, a text joined by commas (A1 and
    // A2 give "A1,A2") and a global list for other screens. They must change together.
    PendingChargeWaiver = waiverChargeIds_.join(QLatin1Char(','));
    HandOverBatchChargeIDs = waiverChargeIds_;
    if (!charges.isEmpty()) ui->ListCmd->setText(BatchChargesFoundCaption(int(charges.size())));
    ui->ListCmd->setVisible(!charges.isEmpty());
}

// ---- Lists and reset ----

void PaymentFrm::fillCode(QComboBox* list, const char* table, const char* column)
{
    // Signals are blocked because filling changes the current entry. A list that could not be
    // filled is disabled, and none starts with a choice made.
    QSignalBlocker b(list);
    if (!FillList(list, S(table), S(column), false)) list->setEnabled(false);
    list->setCurrentIndex(-1);
}

void PaymentFrm::FillPaymentCombos()
{
    BusyCursor busy;
    fillCode(ui->SalesmanID, "SalesmanMast", "SalesmanID");
    fillCode(ui->CollectInfoID, "CollectInfoMast", "CollectInfoID");
    fillCode(ui->Bank, "BankMast", "BankCode");
    fillCode(ui->LampiranStatus, "LoanGroupMast", "LoanGroupID");
    // Edit has no branch: its status comes from the payment loaded. The lock on PayID is repeated
    // here because ClearPaymentForm enables the box.
    if (PaymentScreenMode == PaymentMode::New) {
        ui->PaymentStatus->setText(S("ACTIVE"));
        ui->PayID->setEnabled(false);
    } else if (PaymentScreenMode == PaymentMode::Delete) {
        ui->PaymentStatus->setText(S("VOID"));
        ui->PayID->setEnabled(true);
    }
    // CASH is the default way of payment. If the list lacks it, findText gives -1 and nothing is
    // selected.
    ui->CollectInfoID->setCurrentIndex(ui->CollectInfoID->findText(S("CASH")));
    OutstandingInterestAsked = false;
    if (Sys.AMLA) {
        QSignalBlocker b(ui->AMLACode);
        FillAMLACodeList(ui->AMLACode, S("PaymentMast"), S("1"), true);
    }
}

// Returns the form to its state before a load, but leaves the code lists empty and PayID and
// LoanID enabled whatever the mode, which is why the callers that keep the form open run
// FillPaymentCombos next.
void PaymentFrm::ClearPaymentForm()
{
    // Keeps the clearing of PayID from being handled as an edit by the user while the other fields
    // are half reset.
    const QSignalBlocker blockPay(ui->PayID);
    PaymentEditAuthorised = false;
    // Drops the settlement quote taken over, so the next loan is not treated as the one being
    // settled.
    settlementLoan_.clear();
    // A cleared screen of "Edit Payment" or "Delete Payment" has no payment to save until one is loaded.
    ui->SaveCmd->setEnabled(!PaymentModeIsEditOrDelete(PaymentScreenMode));
    loadedPayId_.clear();
    PendingChargeWaiver.clear();
    ui->PayID->clear();
    ui->PayID->setEnabled(true);
    ui->LoanID->clear();
    ui->LoanID->setEnabled(true);
    for (const char* n : {"PayAmt", "InstalAmt", "PayExtra", "Memo5"}) field(S(n))->setEnabled(true);
    for (const char* n : {"IntDate", "SchID", "CustID", "CustName", "PayDate", "IntType", "LoanTerm", "TopUpAmt", "TopTerm",
                          "TopAmt", "InstalAmt", "PayExtra", "OutDragAmt", "OutIntAmt", "TotPay", "PayAmt", "IntAmt",
                          "ChargeAmt", "DiscAmt", "SalesmanComm", "NextDueDate", "PaymentStatus", "PayableAmt",
                          "IntChargeAmt", "DragInt", "MPayment", "InsRate", "AltCode", "Memo1", "Memo2", "Memo3",
                          "NewLoanBal", "OldLoanBal", "LoanType", "CollectorAmt", "LastDueDate", "LateChargePerDay",
                          "LoanAmt", "UserID", "Memo5", "PayOutAmt", "ActPayable", "WithdrawDate", "BankOpenBal",
                          "WithdrawAmt", "RepaymentAmt", "BankinReturn", "BankCloseBal", "ReceiptNo"})
        setFieldText(S(n), QString());
    // The top-up boxes are emptied above and stay closed on a cleared form.
    for (const char* n : {"TopUpAmt", "TopTerm", "TopAmt"}) field(S(n))->setEnabled(false);
    for (QComboBox* c : {ui->CollectInfoID, ui->Bank, ui->ChqNo, ui->SalesmanID, ui->LampiranStatus}) {
        QSignalBlocker b(c);
        c->clear();
    }
    ui->ChqNo->clearEditText();
    waiverChargeIds_.clear();
    HandOverBatchChargeIDs.clear();
    waiverPayDate_.clear();
    waiverNextDueDate_.clear();
    ui->Command2->setEnabled(false);
    ui->DragLoan->setCurrentIndex(-1);
    PaymentLoanCompCode.clear();
    ui->OutDragAmt->setText(S("0"));
    ui->OutIntAmt->setText(S("0"));
    OutstandingInterestAsked = false;
    if (Sys.AMLA) {
        QSignalBlocker b(ui->AMLACode);
        ui->AMLACode->setCurrentIndex(-1);
        ui->AMLACode->setEditText(QString());
        ui->AMLADesc->clear();
        PaymentAmlaId.clear();
    }
    for (int i = 0; i < 8; ++i) PaymentOldAmounts[i] = Money();
    PaymentOldCodes = QStringList(3);
}

// ---- Loading the loan ----

void PaymentFrm::applyFields(const PaymentFieldTexts& f)
{
    for (auto it = f.cbegin(); it != f.cend(); ++it) setFieldText(it.key(), it.value());
}

void PaymentFrm::fillHistory(const QVector<QStringList>& rows)
{
    QTableWidget* g = ui->PaymentRecordDG;
    // Going through zero rows discards the old cells, so a shorter row can't show leftovers of the
    // previous loan.
    g->setRowCount(0);
    g->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size() && c < g->columnCount(); ++c) {
            auto* item = new QTableWidgetItem(rows[r][c]);
            // Columns 4 to 10, counted from 0, are aligned to the right; the others keep the
            // default.
            if (c >= 4 && c <= 10) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            g->setItem(r, c, item);
        }
}

void PaymentFrm::ClearPaymentLoan()
{
    ui->LoanID->clear();
    ui->CustID->clear();
    ui->CustName->clear();
    PaymentLoanCompCode.clear();
}

// A missing customer or a database error is reported but does not undo the load: the loan stays on
// the screen with the name box unchanged.
void PaymentFrm::ShowPaymentCustomer()
{
    const QString cust = ui->CustID->text();
    std::optional<QString> name;
    try {
        name = PaymentCustomerName(cust);
    } catch (const DbError& e) {
        MsgBox(e.text(), MsgCritical, PaymentScreenMode);
        return;
    }
    if (name) ui->CustName->setText(*name);
    else MsgBox(PaymentCustomerNotFoundText(cust), MsgCritical, PaymentScreenMode);
}

// The form is left as if freshly cleared, with an empty LoanID. LoadPaymentRecord relies on that
// to see that the loan was refused.
void PaymentFrm::refuseLoan(bool focusPayDate)
{
    ui->Command2->setEnabled(false);
    ClearPaymentLoan();
    ClearPaymentForm();
    FillPaymentCombos();
    fillHistory({});
    if (focusPayDate && ui->PayDate->isEnabled()) ui->PayDate->setFocus(Qt::OtherFocusReason);
}

void PaymentFrm::LoadPaymentLoan()
{
    BusyCursor busy;
    // The mode goes into the read, so whether a loan is accepted can depend on what the user is
    // about to do with it.
    const PaymentLoanLoad r = ReadPaymentLoan(ui->LoanID->text().trimmed(), PaymentScreenMode);
    if (r.outcome != PaymentLoanLoad::Loaded) {
        busy.restore();
        MsgBox(r.message, MsgCritical, PaymentScreenMode);
        refuseLoan(r.outcome == PaymentLoanLoad::NotFound);
        return;
    }
    {
        // The ID comes back in its stored form and replaces the typed one without signals, so it
        // does not count as a new entry.
        const QSignalBlocker b(ui->LoanID);
        ui->LoanID->setText(r.loanId);
    }
    applyFields(r.fields);
    ui->DragLoan->setCurrentIndex(r.dragLoan);
    // With a dragLoan of 0 the two parts of the payment can be seen but not typed; other values
    // open them.
    ui->InstalAmt->setReadOnly(r.dragLoan == 0);
    ui->PayExtra->setReadOnly(r.dragLoan == 0);
    ShowPaymentCustomer();
    PaymentLoanCompCode = r.compCode;
    if (Sys.AMLA) {
        ui->SSTab1->setTabVisible(3, r.amlaTab);
        ui->SSCommand5->setEnabled(r.strEnabled);
    } else {
        ui->SSTab1->setTabVisible(3, false);
    }
    // The loan is fixed from here on. SearchCmd2_Click or a cleared form opens the box again.
    ui->LoanID->setEnabled(false);
    if (PaymentScreenMode == PaymentMode::New) {
        if (r.settled) {
            busy.restore();
            MsgBox(PaymentLoanSettledText(), MsgOkOnly | MsgQuestion, PaymentScreenMode);
        }
        // A settled loan takes no payment.
        ui->SaveCmd->setEnabled(!r.settled);
    }
    {
        // The loan's cheques are offered with none chosen, and without signals, so that filling
        // the list does not start a cheque lookup.
        QSignalBlocker b(ui->ChqNo);
        ui->ChqNo->clear();
        ui->ChqNo->addItems(r.cheques);
        ui->ChqNo->setCurrentIndex(-1);
    }
    try {
        // Emptied first, so a loan with no current row, or a failed search, leaves SchID blank;
        // PayAmt_LostFocus then skips its check.
        ui->SchID->clear();
        if (const auto sch = FindCurrentScheduleRow(r.loanId)) {
            ui->SchID->setText(QString::number(*sch));
            // Runs after the loan's fields are in place, because it reads LastDueDate from the box
            // they filled.
            applyFields(ReadPaymentScheduleRow(r.loanId, *sch, r.dragLoan, PaymentScreenMode, fieldText(S("LastDueDate"))));
        }
    } catch (const DbError& e) {
        MsgBox(e.text(), MsgCritical, PaymentScreenMode);
    }
    // For a new payment of this kind of loan the next due date is one interval of the loan type
    // after the last one, and it replaces what the schedule row put there. An unreadable last date
    // leaves the box alone.
    if (PaymentScreenMode == PaymentMode::New && r.dragLoan == 1) {
        const auto last = ParseDate(fieldText(S("LastDueDate")));
        QDate next;
        if (last && AddLoanInterval(ui->LoanType->text(), *last, next, false)) ui->NextDueDate->setText(FormatDate(QVariant(next)));
    }
    fillHistory(r.history);
    if (ui->PayDate->isEnabled()) ui->PayDate->setFocus(Qt::OtherFocusReason);
}

// ---- Loading a payment ----

void PaymentFrm::LoadPaymentRecord()
{
    BusyCursor busy;
    // Kept in a local variable because loading the loan may clear the form, and PayID with it.
    const QString payId = ui->PayID->text().trimmed();
    const PaymentRecordLoad r = ReadPaymentRecord(payId, PaymentScreenMode);
    if (r.outcome != PaymentRecordLoad::Loaded) {
        busy.restore();
        MsgBox(r.message, MsgCritical, PaymentScreenMode);
        ClearPaymentForm();
        FillPaymentCombos();
        return;
    }
    // Collects the reasons that forbid saving. The payment is still shown in full, and the flag is
    // needed at the end because the steps between may change the save button.
    bool locked = false;
    if (!r.statusWarning.isEmpty()) {
        MsgBox(r.statusWarning, MsgCritical, PaymentScreenMode);
        locked = true;
    }
    ui->LoanID->setText(r.loanId);
    if (r.settlement) {
        QApplication::beep();
        MsgBox(PaymentSettlementLockedText(), MsgInformation, PaymentScreenMode);
        locked = true;
    }
    if (locked) ui->SaveCmd->setEnabled(false);
    ui->CustID->setText(r.custId);
    LoadPaymentLoan();
    // A refused loan has cleared LoanID, so an empty box here means that the payment has no loan
    // behind it.
    const bool loanLoaded = !ui->LoanID->text().isEmpty();
    {
        // The ID is put back without signals: loadedPayId_ is not set yet, and a change seen now
        // would be compared with the old value.
        const QSignalBlocker b(ui->PayID);
        ui->PayID->setText(payId);
    }
    PaymentLoanCompCode = r.compCode;
    PaymentFieldTexts f = r.fields;
    // Taken out of the map so that applyFields does not write it; the code needs the guarded step
    // below.
    const QString amlaCode = f.take(S("AMLACode"));
    applyFields(f);
    if (Sys.AMLA) {
        // Disabled while the stored code goes in, so the typing rule leaves it in place.
        const bool wasEnabled = ui->AMLACode->isEnabled();
        ui->AMLACode->setEnabled(false);
        SetListValue(ui->AMLACode, amlaCode);
        ui->AMLACode->setEnabled(wasEnabled);
        PaymentAmlaId = r.amlaId;
    }
    ui->PayID->setEnabled(false);
    if (PaymentScreenMode == PaymentMode::Delete) {
        // Shows the balance as it will stand once the payment is gone. It needs OldLoanBal and
        // PayAmt, so it follows applyFields.
        ui->NewLoanBal->setText(DeleteModeNewBalance(ui->OldLoanBal->text(), ui->PayAmt->text()));
        StorePaymentOldValues();
    } else if (PaymentScreenMode == PaymentMode::Edit) {
        StorePaymentOldValues();
    }
    loadedPayId_ = payId;
    // Save opens last and on three conditions: a mode that works on stored payments, no lock found
    // above, and a loan that loaded.
    if (PaymentModeIsEditOrDelete(PaymentScreenMode) && !locked && loanLoaded) ui->SaveCmd->setEnabled(true);
}

// Must run after the payment's fields are in the boxes and before the user changes them, since it
// copies what the boxes show.
void PaymentFrm::StorePaymentOldValues()
{
    const char* amounts[] = {"PayAmt",  "IntAmt",   "CollectorAmt", "ChargeAmt", "SalesmanComm", "IntChargeAmt",
                             "DragInt", "DiscAmt", "TopUpAmt",     "TopTerm",   "TopAmt"};
    // The position in the list is the key: PayAmt is 0 and TopAmt is 10, matching the eleven
    // places declared in the class. PayAmt_LostFocus reads place 0, so a new name belongs at the
    // end. Text that is not an amount is stored as zero.
    for (int i = 0; i < 11; ++i) PaymentOldAmounts[i] = PaymentAmountOf(fieldText(S(amounts[i]))).value_or(Money());
    PaymentOldCodes = {ui->SalesmanID->currentText(), ui->ChqNo->currentText(), ui->CollectInfoID->currentText()};
}
