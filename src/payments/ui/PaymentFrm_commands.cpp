// The repayment screen's commands: prints, clearing, lookups, calendar, STR, and the operations no control invokes.
#include "payments/ui/PaymentFrm.h"
#include "ui_PaymentFrm.h"
#include "core/checks.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "core/settings.h"
#include "core/sqltext.h"
#include "core/ui/CalendarFrm.h"
#include "core/ui/menuactions.h"
#include "core/ui/openers.h"
#include "core/ui/modal.h"
#include "lookup/ui/PopupFrm.h"
#include "payments/savecmd/receipt.h"
#include "reports/engine/ui/reportengine.h"
#include "reports/engine/ui/reportpreview.h"
#include <QApplication>

namespace {
// These handlers turn the boxes on the screen into report prints, lookups, calendar picks and
// checks, and write the answers back into the same boxes. A picked payment or loan ID goes into
// its box first and then through LoadPaymentRecord or LoadPaymentLoan, which read the ID from
// there. Receipt and CDD form share one report engine, and HandOverText carries the date to and
// from the calendar. The arithmetic and the database reads sit in free functions, often of the
// same name and called with a leading ::, while the methods here gather inputs, show messages and
// apply results.
const QString S(const char* s) { return QString::fromUtf8(s); }
}

void PaymentFrm::CmdPrint_Click()
{
    const QString payId = ui->PayID->text().trimmed();
    if (payId.isEmpty()) {
        QApplication::beep();
        return;
    }
    // Declared outside the try block because the template choice further down needs it. A database
    // error in the stored check or in the setting read ends the command before the report engine
    // is touched.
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
    // The engine is shared with SSCommand6_Click, so connection, selection, report file and
    // parameter are set again before each run; one left out would keep its value from the previous
    // print.
    cr2_->setConnect(ConnName::Kestrel);
    cr2_->setSelectionFormula(PaymentReceiptSelection(payId));
    cr2_->setReportFileName(t.reportFile);
    cr2_->setParameterField(0, t.parameter);
    cr2_->run();
}

// Clearing comes first: it empties the code lists and the status and enables PayID, and the fill
// then restores the lists, the CASH default and, in the new-payment mode, the lock on PayID.
void PaymentFrm::CmdClear_Click()
{
    ClearPaymentForm();
    FillPaymentCombos();
}

// ---- Buttons ----

void PaymentFrm::SearchCmd1_Click()
{
    const QString picked = PickFromLookup(this, LookupRequest{S("PaymentPop"), QString(), S("PayID")});
    // A cancelled lookup returns an empty text and leaves the payment on the screen untouched.
    if (picked.isEmpty()) return;
    ui->PayID->setText(picked);
    LoadPaymentRecord();
}

// The box is enabled again before the pick goes in because an earlier load disabled it.
// LoadPaymentLoan disables it once more when the new loan is accepted.
void PaymentFrm::SearchCmd2_Click()
{
    const QString picked = PickFromLookup(this, LookupRequest{S("LoanPop"), QString(), S("LoanID")});
    if (picked.isEmpty()) return;
    // Another loan comes onto the screen through the lookup.
    ui->LoanID->setEnabled(true);
    ui->LoanID->setText(picked);
    LoadPaymentLoan();
}

void PaymentFrm::Command2_Click()
{
    // The lookup is opened for the loan on the screen and the picked due date is not taken over,
    // so no box changes.
    PickFromLookup(this, LookupRequest{S("SchPop"), ui->LoanID->text(), S("DueDate")});
}

void PaymentFrm::SSCommand5_Click()
{
    const QString cust = ui->CustID->text();
    // Without a customer, or when no opener for the report is registered, the button does nothing
    // and asks nothing.
    if (cust.isEmpty() || !HasStrOpener()) return;
    if (MsgBox(S("Confirm to report AML/CFT STR to Bank Negara ?"), MsgYesNo | MsgExclamation, caption()) != MsgResYes) return;
    const StrOpening opening{cust, PaymentAmlaId, QString(), ui->PayID->text()};
    // The ID handed back replaces the stored one, so a second click passes the linked report on.
    // No result leaves the earlier ID in place.
    if (const auto linked = OpenStrReport(this, opening)) PaymentAmlaId = *linked;
}

void PaymentFrm::SSCommand6_Click()
{
    const QString payId = ui->PayID->text();
    if (payId.isEmpty()) {
        QApplication::beep();
        return;
    }
    cr2_->setConnect(ConnName::Kestrel);
    // The ID is quoted before it enters the selection formula, so it stands there as a text value.
    cr2_->setSelectionFormula(S("{PaymentMast.PayID}=") + QuoteSql(payId));
    cr2_->setReportFileName(S("CDD2.rpt"));
    cr2_->setParameterField(0, S("RptID;;True"));
    cr2_->run();
}

// Follows the same path as leaving the date box: holiday question, waiver reset, batch charges for
// the new date, same-month warning. A change to one path usually belongs in PayDate_LostFocus too.
void PaymentFrm::CalSearch_Click()
{
    HandOverText = fieldText(S("PayDate"));
    {
        CalendarFrm cal(this);
        ShowModal(cal);
    }
    ui->PayDate->setText(HandOverText);
    // Form_Load reads this same global as the mode word, so a date left in it would be taken for a
    // mode at the next opening.
    HandOverText.clear();
    const QString pay = fieldText(S("PayDate"));
    if (CheckPaymentHoliday(pay, true, true)) ui->PayDate->setFocus(Qt::OtherFocusReason);
    PendingChargeWaiver.clear();
    if (!ui->LoanID->text().isEmpty()) batchChargesForPayDate();
    if (!CheckSameMonthPayment()) ui->PayDate->setFocus(Qt::OtherFocusReason);
}

// ---- The screen's operations that no control invokes ----

void PaymentFrm::StepPaymentRecord(const QString& direction)
{
    std::optional<QString> id;
    try {
        // The step goes forward for exactly "Next"; another word, whatever its spelling, steps the
        // other way.
        id = ::StepPaymentRecord(ui->PayID->text(), direction == QLatin1String("Next"));
    } catch (const DbError& e) {
        MsgBox(e.text(), MsgCritical, PaymentScreenMode);
        return;
    }
    // No neighbouring payment: the screen keeps the current one, because clearing starts after
    // this test.
    if (!id) {
        QApplication::beep();
        return;
    }
    ClearPaymentForm();
    FillPaymentCombos();
    ui->PayID->setText(*id);
    LoadPaymentRecord();
}

void PaymentFrm::CheckInstalmentSplit()
{
    const PaymentInstalmentSplit s = ::CheckInstalmentSplit(ui->InstalAmt->text(), ui->PayExtra->text(), ui->PayAmt->text());
    // The split is written back even when it is refused, so the boxes show the figures that the
    // message speaks of.
    ui->InstalAmt->setText(s.instalAmt);
    ui->PayExtra->setText(s.payExtra);
    if (!s.tooMuch) return;
    MsgBox(InstalmentSplitTooMuchText(), MsgCritical, caption());
    PreviewNewBalance();
}

// Returns true when the check passes. A refusal and a database error both show their message and
// return false, so a caller can't take a failed read for a pass.
bool PaymentFrm::CheckDepositRefund()
{
    BusyCursor busy;
    try {
        const PaymentCheckResult c = ::CheckDepositRefund(ui->LoanID->text(), ui->PayID->text(), ui->ChargeAmt->text());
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
    // A date that can't be read is passed as an invalid QDate, and a rate that is not a number as
    // 0.
    ui->Memo5->setText(::CalcLateChargeMemo(last.value_or(QDate()), pay.value_or(QDate()), ui->ActPayable->text(),
                                             ui->LateChargePerDay->text().toDouble()));
}

void PaymentFrm::CalcOverdueCharges(bool lateCharge, bool interest)
{
    PaymentOverdueInputs in;
    in.payableAmt = ui->PayableAmt->text();
    in.lastDueDate = fieldText(S("LastDueDate"));
    in.payDate = fieldText(S("PayDate"));
    in.collectInfoId = ui->CollectInfoID->currentText();
    in.loanType = ui->LoanType->text();
    in.intType = ui->IntType->text();
    in.oldLoanBal = ui->OldLoanBal->text();
    in.newLoanBal = ui->NewLoanBal->text();
    in.insRate = ui->InsRate->text();
    in.dragIntType = ui->DragIntType->text();
    in.outDragAmt = ui->OutDragAmt->text();
    in.lateChargePerDay = ui->LateChargePerDay->text().toDouble();
    in.dragLoan = dragLoan();
    in.payAmtEnabled = ui->PayAmt->isEnabled();
    in.offerDays = PaymentLoanOfferDays(ui->LoanID->text());
    const PaymentOverdueResult r = ::CalcOverdueCharges(in, lateCharge, interest);
    // When the calculation did not run, the boxes keep what they hold. After a run, just the
    // values it returned are written, so an absent one does not blank its box.
    if (!r.ran) return;
    if (r.intChargeAmt) ui->IntChargeAmt->setText(*r.intChargeAmt);
    if (r.dragInt) ui->DragInt->setText(*r.dragInt);
    if (r.nextDueDate) ui->NextDueDate->setText(*r.nextDueDate);
    if (OutstandingInterestAsked || !r.askOutstandingInterest) return;
    // Yes holds the next due date at the last one, sets DragInt to 0 and locks PayAmt;
    // ClearPaymentForm unlocks it again.
    if (MsgBox(OutstandingInterestQuestion(), MsgYesNo, S("Payment")) == MsgResYes) {
        ui->NextDueDate->setText(fieldText(S("LastDueDate")));
        ui->DragInt->setText(S("0"));
        ui->PayAmt->setEnabled(false);
    }
    // Set after either answer, so the question comes once for a payment. Clearing the form or
    // refilling the lists allows it again.
    OutstandingInterestAsked = true;
}
