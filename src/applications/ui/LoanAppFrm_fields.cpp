// The loan application screen's field rules: the calculator, the approval steps and the leave checks.
#include "applications/ui/LoanAppFrm.h"
#include "ui_LoanAppFrm.h"
#include "applications/appcalc.h"
#include "applications/appchecks.h"
#include "applications/appparties.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "core/ui/modal.h"
#include "users/ui/frmUserSignIn.h"
#include <QTimer>

// ---- Calculator ----

void LoanAppFrm::CalculateInstallment(bool showMessages)
{
    // The free function reads its inputs from this structure and writes its results back into it,
    // so the boxes change only through the lines below.
    ApplicationTerms t;
    t.LoanAmt = valueOf(ui->LoanAmt);
    t.InsRate = valueOf(ui->InsRate);
    t.LoanTerm = valueOf(ui->LoanTerm);
    t.LoanTerm3 = valueOf(ui->LoanTerm3);
    t.NextDueDate = valueOf(ui->NextDueDate);
    t.LoanTypeID = ui->LoanTypeID->currentText();
    // The index is -1 while no loan kind is chosen, and it is passed on as such.
    t.DragLoan = ui->DragLoan->currentIndex();
    const AppCalcOutcome out = ::CalculateInstallment(t);
    // The three results are written together or not at all, so they never mix two calculations.
    if (out.done) {
        ui->InstallmentAmt->setText(t.InstallmentAmt);
        ui->LastPayment->setText(t.LastPayment);
        ui->LoanBal->setText(t.LoanBal);
        return;
    }
    if (showMessages && !out.message.isEmpty()) MsgBox(out.message, MsgCritical, caption());
}

void LoanAppFrm::ComputeTotalLoanAmount()
{
    // Starts from the present amount. Writing through setBoxText drops the pair of the old amount,
    // which valueOf would otherwise hand to the next calculation in place of the new total.
    QString total = valueOf(ui->LoanAmt);
    if (::ComputeTotalLoanAmount(valueOf(ui->LoanAmt2), valueOf(ui->TopUpAmt), total)) setBoxText(ui->LoanAmt, total);
}

void LoanAppFrm::DragLoan_Click() { CalculateInstallment(false); }

// ---- Approval ----

void LoanAppFrm::AppStatus_Click()
{
    const StatusStamp s = AppStatusPicked(ui->AppStatus->currentText(), CurrentUserID, GetServerDate(true));
    // User and date are both written at every pick, so the stamp of the previous choice does not
    // survive.
    ui->ApprovedUser->setText(s.user);
    ui->ApprovalDate->setText(s.date);
}

void LoanAppFrm::AppStatus2_Click()
{
    // The second step is judged together with the first status, which is why both texts are
    // passed.
    const StatusStamp s = AppStatus2Picked(ui->AppStatus2->currentText(), ui->AppStatus->currentText(), CurrentUserID,
                                           GetServerDate(true));
    if (!s.accepted) {
        MsgBox(s.message, MsgCritical, caption());
        // Setting the index by code does not raise activated, so this handler is not entered
        // again.
        ui->AppStatus2->setCurrentIndex(-1);
    }
    ui->ApprovedUser2->setText(s.user);
    ui->ApprovalDate2->setText(s.date);
}

// ---- Leave checks ----

void LoanAppFrm::refocus(QWidget* w)
{
    // The leave rule runs while the focus is still on its way to another control. Waiting for the
    // event loop lets that finish first, so the box can take the focus back.
    QTimer::singleShot(0, w, [w] { w->setFocus(); });
}

bool LoanAppFrm::leaveTermsField(const QString& name)
{
    QLineEdit* box = line(name);
    const AppFieldCheck c = CheckApplicationField(name, valueOf(box));
    // setBoxText removes the old pair, so it has to run before the new one is stored; the other
    // way round it would delete the new one.
    setBoxText(box, c.text);
    // A pair is kept only if the two texts differ. With "5000" typed and "5,000.00" shown the
    // calculator goes on using "5000".
    if (c.accepted && c.value != c.text) shownForms_.insert(box, {c.value, c.text});
    if (!c.accepted) {
        MsgBox(c.message, MsgCritical, c.actionTitle ? ActionTitle : caption());
        refocus(box);
        return false;
    }
    // The total comes first because the calculation after it reads LoanAmt. An emptied box does
    // not start that calculation, except LoanAmt2.
    if (c.total) ComputeTotalLoanAmount();
    // A changed total loan amount or first due date recalculates too, so the instalments
    // always belong to the terms shown.
    if (c.calculate || name == QLatin1String("LoanAmt") || name == QLatin1String("NextDueDate"))
        if (!box->text().trimmed().isEmpty() || name == QLatin1String("LoanAmt2")) CalculateInstallment(false);
    // At index 0, Personal Loan, the second term follows the first. The pair is copied along with
    // the text, so valueOf gives the same typed value for both boxes.
    if (c.copyTerm && ui->DragLoan->currentIndex() == 0) {
        setBoxText(ui->LoanTerm3, ui->LoanTerm->text());
        if (const auto it = shownForms_.constFind(ui->LoanTerm); it != shownForms_.cend())
            shownForms_.insert(ui->LoanTerm3, *it);
    }
    return true;
}

bool LoanAppFrm::leaveCollateralValue()
{
    const CollateralCheck c = CheckCollateralValue(ui->Memo4->text(), valueOf(ui->LoanAmt), CurrentUserLevel);
    ui->Memo4->setText(c.text);
    switch (c.kind) {
    case CollateralCheck::Pass: return true;
    // The value is emptied and the clerk moves on.
    case CollateralCheck::LoanAmountMissing: MsgBox(c.message, MsgCritical, caption()); return true;
    case CollateralCheck::Invalid: MsgBox(c.message, MsgCritical, caption()); refocus(ui->Memo4); return false;
    // The only kind that goes on past the switch: the value is acceptable if a supervisor signs
    // for it.
    case CollateralCheck::AskCosign: break;
    }
    if (MsgBox(c.message, MsgYesNo | MsgExclamation, caption()) != MsgResYes) {
        refocus(ui->Memo4);
        return false;
    }
    // The flag is global and may still be true from an earlier sign-in. It is cleared first so
    // that closing the dialog without signing counts as a refusal.
    SupervisorApproved = false;
    {
        frmUserSignIn sign(this);
        ShowModal(sign);
    }
    if (SupervisorApproved) return true;
    MsgBox(QString::fromLatin1(kAuthorisedFailed), MsgCritical, caption());
    refocus(ui->Memo4);
    return false;
}

bool LoanAppFrm::LinkCust_LostFocus()
{
    const QString code = ui->LinkCust->text();
    // The box is optional, so leaving it empty passes without a lookup.
    if (code.isEmpty()) return true;
    bool found = false;
    try {
        // A database error leaves found false, so a code that could not be looked up holds the
        // focus just like an unknown one.
        found = CustomerExists(code);
    } catch (const DbError&) {}
    if (found) return true;
    MsgBox(QStringLiteral("Customer ID ") + code + QStringLiteral(" not found"), MsgCritical, caption());
    refocus(ui->LinkCust);
    return false;
}
