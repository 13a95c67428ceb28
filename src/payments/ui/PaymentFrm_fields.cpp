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
const QString S(const char* s) { return QString::fromUtf8(s); }

// Boxes where the focus selects the whole text.
const QStringList kSelectAll = {"TotPay", "PayAmt", "IntAmt", "DiscAmt", "DragInt", "IntChargeAmt", "InstalAmt",
                                "PayExtra", "ChargeAmt", "CollectorAmt"};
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
    // The total follows a discount as it follows the amounts: it is the cash handed over.
    OnLeave(ui_->DiscAmt, [this] {
        if (!ui_->LoanID->text().isEmpty()) RecalcTotalPayment();
    });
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
    if (!ui_->PayID->isEnabled() || !PaymentModeIsEditOrDelete(PaymentScreenMode)) return;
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
    const PaymentSplit s =
        SplitTotalPayment(*total, ui_->DragIntType->text(), PaymentAmountOf(ui_->DiscAmt->text()).value_or(Money()));
    ui_->IntAmt->setText(s.intAmt);
    ui_->PayAmt->setText(s.payAmt);
    PayAmt_LostFocus();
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
