// The repayment screen's field rules: the leave checks, the payment split, the cheque lookup and the keys of the boxes.
#include "payments/ui/PaymentFrm.h"
#include "ui_PaymentFrm.h"
#include "core/checks.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/prompts.h"
#include "core/settings.h"
#include "core/ui/lists_ui.h"
#include "core/ui/screenrules.h"
#include "payments/savecmd/receipt.h"
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QTimer>

namespace {
// Leaving a box runs its check, which either puts the user back with a message or passes the new
// figure on to the boxes that depend on it. connectRules ties boxes to these checks, and
// eventFilter adds the keys and the text selection. Amounts flow in two directions: a typed total
// is split into interest and payment, while a typed payment or interest updates the total. Text
// set by code does not run a leave rule, so methods that fill a box call the next rule themselves.
// Rules that need a loan do nothing until one is on the screen.
const QString S(const char* s) { return QString::fromUtf8(s); }

// Boxes where the focus selects the whole text.
const QStringList kSelectAll = {"TotPay", "PayAmt", "IntAmt", "DiscAmt", "DragInt", "IntChargeAmt", "InstalAmt",
                                "PayExtra", "ChargeAmt", "CollectorAmt"};
}

// ---- Field rules ----

void PaymentFrm::connectRules()
{
    // These three boxes need their key presses seen before the widget handles them; the boxes of
    // kSelectAll are watched for the focus.
    for (QWidget* w : {static_cast<QWidget*>(ui->PayID), static_cast<QWidget*>(ui->LoanID),
                       static_cast<QWidget*>(ui->LampiranStatus)})
        w->installEventFilter(this);
    for (const QString& n : kSelectAll) field(n)->installEventFilter(this);
    for (const char* n : {"PayDate", "TotPay", "PayAmt", "IntAmt", "DiscAmt", "DragInt", "IntChargeAmt", "PayableAmt",
                          "NextDueDate", "LastDueDate", "ReceiptNo", "Memo3", "SalesmanComm", "Memo1"})
        EnterMovesOn(field(S(n)));

    OnLeave(ui->PayID, [this] {
        // The comparison with the loaded ID keeps a plain pass through the box from reading the
        // payment again and overwriting changes made since.
        if (!ui->PayID->isEnabled() || ui->PayID->text().isEmpty() || ui->PayID->text() == loadedPayId_) return;
        LoadPaymentRecord();
    });
    OnLeave(ui->LoanID, [this] { LoanID_LostFocus(); });
    OnLeave(ui->PayDate, [this] { PayDate_LostFocus(); });
    OnLeave(ui->NextDueDate, [this] {
        const PaymentCheckResult c = CheckPaymentDateText(fieldText(S("NextDueDate")));
        if (!c.ok) refuseField(ui->NextDueDate, c.message);
    });
    OnLeave(ui->PayAmt, [this] { PayAmt_LostFocus(); });
    OnLeave(ui->IntAmt, [this] { IntAmt_LostFocus(); });
    OnLeave(ui->TotPay, [this] { TotPay_LostFocus(); });
    // The total follows a discount as it follows the amounts: it is the cash handed over.
    OnLeave(ui->DiscAmt, [this] {
        if (!ui->LoanID->text().isEmpty()) RecalcTotalPayment();
    });
    OnLeave(ui->ChqNo, [this] { FindLoanCheque(); });
    // For amounts that may stay blank: an empty box passes, and a text that is not an amount is
    // refused with the message given.
    auto optionalAmount = [this](QLineEdit* box, const QString& message) {
        OnLeave(box, [this, box, message] {
            if (box->text().trimmed().isEmpty() || PaymentAmountOf(box->text())) return;
            refuseField(box, message);
        });
    };
    optionalAmount(ui->DragInt, S("Invalid amount"));
    optionalAmount(ui->IntChargeAmt, S("Invalid Amount"));
    OnLeave(ui->PayableAmt, [this] {
        if (!PaymentAmountOf(ui->PayableAmt->text())) refuseField(ui->PayableAmt, InvalidPayableText());
    });
    OnLeave(ui->SalesmanComm, [this] {
        // An empty commission becomes 0 instead of being refused, so later readers find a number
        // in the box.
        if (ui->SalesmanComm->text().trimmed().isEmpty()) ui->SalesmanComm->setText(S("0"));
        else if (!PaymentPartOf(ui->SalesmanComm->text())) refuseField(ui->SalesmanComm, InvalidAmountText());
    });
    // With the lock on, typed characters are wiped so that a code can come from the list alone.
    // textEdited fires for typing and not for text set by code, and the enabled test lets
    // LoadPaymentRecord put a stored code in.
    connect(ui->AMLACode->lineEdit(), &QLineEdit::textEdited, this, [this] {
        if (Sys.LockAMLAReasonCode && ui->AMLACode->isEnabled()) ui->AMLACode->setEditText(QString());
    });

    // The hidden boxes' rules.
    auto part = [this](QLineEdit* box, QLineEdit* other, bool instalment) {
        OnLeave(box, [this, box, other, instalment] {
            const PaymentPartResult r = CheckPaymentPart(box->text(), ui->PayAmt->text(), box->isReadOnly(), instalment);
            box->setText(r.own);
            if (!r.message.isEmpty()) refuseField(box, r.message, caption());
            else if (r.other) other->setText(*r.other);
        });
    };
    part(ui->InstalAmt, ui->PayExtra, true);
    part(ui->PayExtra, ui->InstalAmt, false);
    // Unlike the optional amounts, these become 0 when left empty, and they are not checked before
    // a loan is on the screen.
    auto charge = [this](QLineEdit* box, const QString& message) {
        OnLeave(box, [this, box, message] {
            if (ui->LoanID->text().isEmpty()) return;
            if (box->text().trimmed().isEmpty()) box->setText(S("0"));
            else if (!PaymentPartOf(box->text())) refuseField(box, message);
        });
    };
    charge(ui->ChargeAmt, InvalidRefundDepositText());
    charge(ui->CollectorAmt, InvalidAmountText());
    OnLeave(ui->MPayment, [this] {
        const QString t = ui->MPayment->text().trimmed();
        if (t.isEmpty()) return;
        bool ok = false;
        const double n = t.toDouble(&ok);
        if (!ok) {
            refuseField(ui->MPayment, InvalidDataText());
            return;
        }
        try {
            // The limit is counted from the current schedule row. With 3 payments left, 3 passes
            // and 4 is refused; 3.5 is refused too, because the number is compared as a double.
            const int left = RemainingPaymentCount(ui->LoanID->text(), ui->SchID->text().toInt());
            if (n > left) refuseField(ui->MPayment, PaymentCountExceededText(left));
        } catch (const DbError& e) {
            MsgBox(e.text(), MsgCritical, PaymentScreenMode);
        }
    });
    // An accepted amount is rewritten in display form. With calc set, the balances are worked out
    // again from it; RepaymentAmt and BankOpenBal do this, while the return and closing boxes are
    // results and start no calculation.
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
            // These texts are the calculation's whole input. It sees no widget, so a further
            // amount it should use has to be named here as well.
            for (const char* n : {"CollectorAmt", "PayAmt", "DiscAmt", "ChargeAmt", "IntAmt", "RepaymentAmt", "WithdrawAmt",
                                  "BankOpenBal"})
                b[S(n)] = fieldText(S(n));
            const PaymentWithdrawal w = CalcWithdrawalBalances(b);
            if (w.repaymentAmt) ui->RepaymentAmt->setText(*w.repaymentAmt);
            if (w.bankCloseBal) ui->BankCloseBal->setText(*w.bankCloseBal);
            if (w.bankinReturn) ui->BankinReturn->setText(*w.bankinReturn);
        });
    };
    withdrawal(ui->BankOpenBal, true);
    withdrawal(ui->RepaymentAmt, true);
    withdrawal(ui->BankinReturn, false);
    withdrawal(ui->BankCloseBal, false);
}

bool PaymentFrm::eventFilter(QObject* watched, QEvent* event)
{
    // The selection waits for the next turn of the event loop, because the handling of the focus
    // and of a mouse click would otherwise undo it. The box is the timer's context, so nothing
    // runs if it is destroyed first.
    if (event->type() == QEvent::FocusIn) {
        if (auto* e = qobject_cast<QLineEdit*>(watched); e && kSelectAll.contains(e->objectName()))
            QTimer::singleShot(0, e, [e] { SelectAllText(e); });
    } else if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        // The key is consumed even when the box is empty; passed on, Enter would press the
        // dialog's default button.
        if (watched == ui->PayID && enter) {
            if (!ui->PayID->text().isEmpty()) LoadPaymentRecord();
            return true;
        }
        // A successful load disables LoanID, so the leave rule that follows sees a disabled box
        // and does not load the loan a second time.
        if (watched == ui->LoanID && enter) {
            if (!ui->LoanID->text().isEmpty()) LoadPaymentLoan();
            return true;
        }
        // Gives the user a way back to no selection in this list.
        if (watched == ui->LampiranStatus && k->key() == Qt::Key_Backspace) {
            ui->LampiranStatus->setCurrentIndex(-1);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Matters when changing or deleting. With P1 loaded, typing P2 turns Save off, and typing P1 again
// turns it on, without another read of the database.
void PaymentFrm::PayID_Change()
{
    if (!ui->PayID->isEnabled() || !PaymentModeIsEditOrDelete(PaymentScreenMode)) return;
    // Save belongs to the payment loaded; another ID typed waits for its own load.
    ui->SaveCmd->setEnabled(!loadedPayId_.isEmpty() && ui->PayID->text() == loadedPayId_);
}

void PaymentFrm::LoanID_LostFocus()
{
    if (!ui->LoanID->isEnabled() || ui->LoanID->text().isEmpty()) return;
    LoadPaymentLoan();
    // The capital letters are set without signals, so the change of case is not taken for a new
    // entry.
    const QSignalBlocker b(ui->LoanID);
    ui->LoanID->setText(ui->LoanID->text().toUpper());
}

// The checks run from cheap to costly and stop at the first refusal: readable date, then the
// loan's own limits, then holiday, batch charges and same-month payment. An empty date passes
// without a check, and without a loan just the format is tested.
void PaymentFrm::PayDate_LostFocus()
{
    const QString pay = fieldText(S("PayDate"));
    if (pay.isEmpty()) return;
    const PaymentCheckResult date = CheckPaymentDateText(pay);
    if (!date.ok) {
        refuseField(ui->PayDate, date.message);
        return;
    }
    if (ui->LoanID->text().isEmpty()) return;
    const PaymentCheckResult loanDate = CheckPayDateAgainstLoan(pay, ui->LoanID->text());
    if (!loanDate.ok) {
        refuseField(ui->PayDate, loanDate.message, caption());
        return;
    }
    if (CheckPaymentHoliday(pay, true, true)) ui->PayDate->setFocus(Qt::OtherFocusReason);
    // The pending waiver belongs to the previous date, so it is dropped before the charges are
    // looked up for the new one.
    PendingChargeWaiver.clear();
    batchChargesForPayDate();
    if (!CheckSameMonthPayment()) ui->PayDate->setFocus(Qt::OtherFocusReason);
}

bool PaymentFrm::CheckSameMonthPayment()
{
    // The warning concerns a new payment of a known loan. A payment with an ID is skipped, since
    // it could be reported as its own earlier payment.
    if (!ui->PayID->text().isEmpty() || ui->LoanID->text().isEmpty()) return true;
    const auto pay = ParseDate(fieldText(S("PayDate")));
    if (!pay) return true;
    try {
        if (const auto earlier = SameMonthPaymentDate(ui->LoanID->text(), *pay))
            MsgBox(SameMonthWarningText(*earlier), MsgInformation, caption());
    } catch (const DbError& e) {
        MsgBox(e.text(), MsgCritical, caption());
    }
    return true;
}

// Needs a schedule row as well as a loan. A refused amount leaves the balance preview and the
// total as they were.
void PaymentFrm::PayAmt_LostFocus()
{
    if (ui->LoanID->text().isEmpty() || ui->SchID->text().isEmpty()) return;
    // Element 0 is the PayAmt stored by StorePaymentOldValues, which lets the check take account
    // of the amount already booked when a payment is changed. It is zero after the form was
    // cleared.
    const PaymentCheckResult c = CheckPaymentAmount(ui->LoanID->text(), ui->PayAmt->text(), ui->OldLoanBal->text(),
                                                    dragLoan(), PaymentOldAmounts.value(0));
    if (!c.ok) {
        refuseField(ui->PayAmt, c.message);
        return;
    }
    PreviewNewBalance();
    RecalcTotalPayment();
}

void PaymentFrm::IntAmt_LostFocus()
{
    if (ui->LoanID->text().isEmpty()) return;
    // Blank counts as no interest and goes on to the new total; a text that is refused leaves the
    // total alone.
    if (ui->IntAmt->text().trimmed().isEmpty()) ui->IntAmt->setText(S("0"));
    else if (!PaymentPartOf(ui->IntAmt->text())) {
        refuseField(ui->IntAmt, InvalidLateInterestText());
        return;
    }
    RecalcTotalPayment();
}

void PaymentFrm::TotPay_LostFocus()
{
    if (ui->TotPay->text().trimmed().isEmpty()) ui->TotPay->setText(S("0"));
    // A negative total is refused as one that is not a number.
    const auto total = PaymentPartOf(ui->TotPay->text());
    if (!total) {
        refuseField(ui->TotPay, S("Invalid Total Payment"), caption());
        return;
    }
    // A payment that has an ID keeps its booked split; the total is checked but not divided again.
    if (!ui->PayID->text().isEmpty()) return;
    if (ui->DragIntType->text().trimmed().isEmpty()) ui->DragIntType->setText(S("0.00"));
    // A discount that can't be read as an amount counts as zero here, so it does not block the
    // split.
    const PaymentSplit s =
        SplitTotalPayment(*total, ui->DragIntType->text(), PaymentAmountOf(ui->DiscAmt->text()).value_or(Money()));
    ui->IntAmt->setText(s.intAmt);
    ui->PayAmt->setText(s.payAmt);
    // Run by hand because setText starts no leave rule; it checks the new PayAmt and then
    // refreshes the balance and the total.
    PayAmt_LostFocus();
}

void PaymentFrm::FindLoanCheque()
{
    const QString chq = ui->ChqNo->currentText().trimmed();
    if (chq.isEmpty()) return;
    PaymentChequeLookup c;
    try {
        c = LookupLoanCheque(ui->LoanID->text(), chq);
    } catch (const DbError& e) {
        MsgBox(e.text(), MsgCritical, PaymentScreenMode);
        return;
    }
    // An unknown number is accepted as typed: the cheque need not be among the loan's post-dated
    // ones, and no other box changes.
    if (c.outcome == PaymentChequeLookup::NotFound) return;
    if (c.outcome == PaymentChequeLookup::Used) {
        MsgBox(ChequeReusedText(c.status), MsgCritical, PaymentScreenMode);
        {
            // Signals are held back while the used cheque is removed, so emptying the list does
            // not look like another choice by the user.
            QSignalBlocker b(ui->ChqNo);
            ui->ChqNo->setCurrentIndex(-1);
            ui->ChqNo->clearEditText();
        }
        ui->ChqNo->setFocus(Qt::OtherFocusReason);
        return;
    }
    setFieldText(S("Bank"), c.bank);
    setFieldText(S("CollectInfoID"), S("CHEQUE"));
    // The cheque's amount is the total payment: split as a typed total is, charges first.
    ui->TotPay->setText(c.amount.toDisplay());
    if (ui->PayID->text().isEmpty()) {
        TotPay_LostFocus();
        return;
    }
    // TotPay_LostFocus would stop at the existing ID, so the whole cheque goes to PayAmt: a cheque
    // of 500 gives a total and a payment of 500.
    ui->PayAmt->setText(c.amount.toDisplay());
    PayAmt_LostFocus();
}
