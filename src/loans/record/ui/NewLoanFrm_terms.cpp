// The loan screen's terms tab and field rules: leave checks of the codes and terms, what each
// change recomputes, the first due date, the calculator, calendar and schedule buttons.
#include "loans/record/ui/NewLoanFrm.h"
#include "ui_NewLoanFrm.h"
#include "aml/amla.h"
#include "applications/appchecks.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "core/settings.h"
#include "core/ui/CalendarFrm.h"
#include "core/ui/lists_ui.h"
#include "core/ui/menuactions.h"
#include "core/ui/modal.h"
#include "core/ui/screenrules.h"
#include "loans/record/loanfields.h"
#include "loans/record/loanload.h"
#include "lookup/ui/PopupFrm.h"
#include "schedule/calculators.h"
#include "users/rights.h"
#include "users/ui/AccessPasswordFrm.h"
#include "users/ui/frmUserSignIn.h"
#include <QKeyEvent>
#include <QSignalBlocker>

namespace {
// Boxes whose leave check is CheckLoanField followed by the box's own step.
const QStringList kCheckedFields = {
    "LoanAmt", "InsRate", "InsRate2", "LoanTerm", "LoanTerm2", "LoanTerm3", "FirstPayment", "LastPayment", "TrxDate",
    "TopUpAmt", "TermInt", "BuiltUpArea", "LandArea", "ExpectRental", "ForceSalesAmt", "LeaseHoldExpDate", "SumInsured", "ValuationDate",
    "StopInt", "StampingDate", "NextCall", "NextDueDate", "OfferDays", "PayOutAmt", "DepositAmt", "DepositAmt2",
    "ProcessFee", "SalesmanComm"};
// Boxes whose whole text is selected when they take the focus.
const QStringList kSelectAllFields = {"DepositAmt", "FirstPayment", "InsRate", "InsRate2", "LastPayment", "LoanAmt",
                                      "LoanTerm", "TermInt", "TopUpAmt", "TrxDate", "NextCall", "OfferDays",
                                      "OldLoanCode", "PayOutAmt", "ProcessFee"};

// Selects a box's text when it takes the focus; Backspace empties a pick-only list.
class FieldKeys : public QObject {
public:
    using QObject::QObject;
    // One filter object serves both line edits and combo boxes; the cast of the watched object
    // picks the behaviour. Only a handled Backspace is swallowed, while a focus event still goes
    // on to the box after its text is selected.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn) {
            if (auto* e = qobject_cast<QLineEdit*>(watched)) SelectAllText(e);
        } else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Backspace) {
            // An editable list is left out, since Backspace there edits the typed text. Index -1
            // means that nothing is chosen.
            if (auto* c = qobject_cast<QComboBox*>(watched); c && !c->isEditable()) {
                c->setCurrentIndex(-1);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

// The interest of a Personal Loan's grace period, which the calculator leaves to the
// interest-only rows and not to the instalments; 0 without a grace period or when the terms
// cannot be computed.
Money graceInterest(const Ui::NewLoanFrm* ui)
{
    // The calculation runs on a local copy of the fields, so the boxes on the screen stay
    // untouched. LoanTerm3 gets the text of LoanTerm, whatever its own box holds.
    InstalmentFields f;
    f.LoanAmt = ui->LoanAmt->text();
    f.InsRate = ui->InsRate->text();
    f.LoanTerm = f.LoanTerm3 = ui->LoanTerm->text();
    f.LoanTerm2 = ui->LoanTerm2->text();
    f.LoanTypeID = ui->LoanTypeID->currentText();
    f.DragLoan = ui->DragLoan->currentIndex();
    const auto term = ParseWholeText(f.LoanTerm);
    // The term must be at least 1 because the sum below takes term - 1 regular instalments. The
    // calculator comes last in this test, and its results are read only once it reports done.
    if (f.DragLoan != 0 || !term || *term < 1 || !::CalcInstalments(f, Sys.RoundedInstallment).done) return Money();
    const auto bal = ParseAmountText(f.LoanBal), inst = ParseAmountText(f.InstallmentAmt), last = ParseAmountText(f.LastPayment);
    if (!bal || !inst || !last) return Money();
    // The balance less all that the instalments repay. With a balance of 12600, a term of 12, an
    // instalment of 1000 and a last payment of 1000, this gives 12600 - (1000 * 11 + 1000) = 600.
    return *bal - (*inst * (*term - 1) + *last);
}

// An amount text with the grace period's interest added (added < 0: taken off).
QString withGraceInterest(const QString& amount, const Money& added)
{
    // An amount that does not parse is handed back as typed, and so is one with nothing to add,
    // which keeps its formatting.
    const auto m = ParseAmountText(amount);
    return !m || added.isZero() ? amount : PlainAmountText(*m + added);
}
}

// Ties boxes and buttons to their rules: leave rules run when a box is left, change rules also
// when code sets a text. The boxes must exist before this runs, and it belongs in the screen's
// set-up once, since a second call would connect the signals again and run their handlers twice.
void NewLoanFrm::connectFieldRules()
{
    // The form is the filter's parent, so the filter is deleted together with the form.
    auto* keys = new FieldKeys(this);
    for (const QString& n : kSelectAllFields)
        if (QWidget* w = field(n)) w->installEventFilter(keys);
    ui->LandStatus->installEventFilter(keys);
    ui->ValuerFrom->installEventFilter(keys);

    // A disabled LoanID box does not load again when it is left.
    OnLeave(ui->LoanID, [this] {
        if (!ui->LoanID->text().isEmpty() && ui->LoanID->isEnabled()) LoadLoan();
    });
    OnLeave(ui->CustID, [this] { CustID_LostFocus(); });
    OnLeave(ui->OldLoanCode, [this] { OldLoanCode_LostFocus(); });
    OnLeave(ui->Memo4, [this] { Memo4_LostFocus(); });
    // The name is captured by value because the lambda runs long after the loop variable is gone.
    for (const QString& n : kCheckedFields) OnLeave(field(n), [this, n] { FieldLeave(n); });

    // Copies that follow every change, typed or set by the screen.
    connect(ui->FirstPayment, &QLineEdit::textChanged, ui->InstallmentAmt, &QLineEdit::setText);
    // Through this copy a LoanTerm3 of its own lasts only until the term next changes.
    connect(ui->LoanTerm, &QLineEdit::textChanged, ui->LoanTerm3, &QLineEdit::setText);
    connect(ui->Introducer, &QLineEdit::textChanged, this, &NewLoanFrm::Introducer_Change);
    connect(ui->AMLACode, &QComboBox::editTextChanged, this, &NewLoanFrm::AMLACode_Change);
    connect(ui->LoanTypeID, &QComboBox::currentIndexChanged, this, &NewLoanFrm::LoanTypeID_Click);

    connect(ui->Command3, &QPushButton::clicked, this, &NewLoanFrm::Command3_Click);
    connect(ui->Command8, &QPushButton::clicked, this, &NewLoanFrm::Command8_Click);
    connect(ui->Command9, &QPushButton::clicked, this, &NewLoanFrm::Command9_Click);
    connect(ui->CalSearch, &QPushButton::clicked, this, &NewLoanFrm::CalSearch_Click);
    connect(ui->CalSearch2, &QPushButton::clicked, this, &NewLoanFrm::CalSearch2_Click);
    connect(ui->SearchCmd2, &QPushButton::clicked, this, &NewLoanFrm::SearchCmd2_Click);

    TabMovesFocus(this);
    // The guarantor boxes of slot 0 and 1 hold the columns without and with the suffix 2.
    QHash<QString, QString> slotBoxes;
    // The map goes from box name to column name: a box named GuarantorRace_0 stands for the column
    // GuarantorRace, and GuarantorRace_1 for GuarantorRace2. Boxes without either ending are left
    // out of the map.
    for (QWidget* w : findChildren<QWidget*>()) {
        const QString n = w->objectName();
        if (!n.startsWith(QLatin1String("Guarantor"))) continue;
        if (n.endsWith(QLatin1String("_0"))) slotBoxes.insert(n, n.chopped(2));
        else if (n.endsWith(QLatin1String("_1"))) slotBoxes.insert(n, n.chopped(2) + QLatin1Char('2'));
    }
    LimitToColumns(this, QStringLiteral("LoanMast"), slotBoxes);
}

// Checks the box that was left, writes back the text the check returns, and then runs the box's
// own step. A refused value ends here with a message, so the steps below work only with accepted
// text. Names without a branch get the check alone.
void NewLoanFrm::FieldLeave(const QString& name)
{
    QWidget* box = field(name);
    if (!box || !box->isEnabled()) return;
    // An empty grace period becomes 0 before the recompute below reads it.
    if (name == QLatin1String("LoanTerm") && ui->LoanTerm2->text().isEmpty()) ui->LoanTerm2->setText(QStringLiteral("0"));
    const QString typed = fieldText(name);
    const LoanFieldCheck c = CheckLoanField(name, typed);
    // The check's text is written back even when the value is then refused, because this comes
    // before the accepted test.
    if (c.text != typed) setFieldText(name, c.text);
    if (!c.accepted) {
        MsgBox(c.message, MsgCritical, c.captionTitle ? windowTitle() : LoanScreenMode);
        if (c.focusBack) box->setFocus();
        // A top-up that is not a number still leaves the instalments recomputed.
        if (name == QLatin1String("TopUpAmt")) CalcInstalments(false);
        return;
    }
    // Read again, since the check may just have replaced what was typed.
    const QString t = fieldText(name);
    if (name == QLatin1String("LoanAmt")) {
        // The present fee texts go in and the results come back through the same variables, so
        // whatever CalcAutoFees leaves alone is put back as it was.
        QString fee = ui->ProcessFee->text(), stamp = ui->DepositAmt->text();
        ::CalcAutoFees(t, Sys.AutoProcessingFeeRate, Sys.AutoStampingFeeRate, fee, stamp);
        ui->ProcessFee->setText(fee);
        ui->DepositAmt->setText(stamp);
        CalcInstalments(false);
    } else if (name == QLatin1String("InsRate")) {
        // Clearing the rate leaves the instalments as they stand.
        if (t.isEmpty()) return;
        CalcInstalments(false);
        // The late charge takes over the rate only while it is empty, so a charge already entered
        // is kept.
        if (ui->LateChargePerDay->text().isEmpty()) ui->LateChargePerDay->setText(t);
    } else if (name == QLatin1String("LoanTerm")) {
        CalcInstalments(false);
        if (ui->DragLoan->currentIndex() == 0) ui->LoanTerm3->setText(t);
    } else if (name == QLatin1String("LoanTerm2") || name == QLatin1String("LoanTerm3")) {
        // The grace period and a Flexi Loan's bullet term change the terms as the term does.
        CalcInstalments(false);
    } else if (name == QLatin1String("FirstPayment")) {
        if (t.isEmpty()) return;
        // The copy on textChanged has already put the typed first payment into InstallmentAmt, so
        // the last payment is worked out from the new instalment. With a balance of 12600 and a
        // grace interest of 600, CalcLastPayment is given 12000 to repay.
        QString last = ui->LastPayment->text();
        // The instalments repay the balance less the grace period's interest.
        const QString repaid = withGraceInterest(ui->LoanBal->text(), -graceInterest(ui.get()));
        // Both payment boxes stay as they are when no last payment can be computed.
        if (::CalcLastPayment(repaid, ui->InstallmentAmt->text(), ui->LoanTerm->text(), last)) {
            ui->LastPayment->setText(last);
            ui->FirstPayment->setText(ui->InstallmentAmt->text());
        }
    } else if (name == QLatin1String("LastPayment")) {
        if (t.isEmpty()) return;
        // The reverse of the FirstPayment step: the balance is rebuilt from the payments and the
        // grace interest is added back. If the payments come to 12000 and the grace interest is
        // 600, LoanBal shows 12600.
        if (const auto bal = ::CalcLoanBalance(ui->FirstPayment->text(), ui->InstallmentAmt->text(), ui->LoanTerm->text(),
                                               ui->LastPayment->text(), ui->TotPay->text()))
            ui->LoanBal->setText(withGraceInterest(*bal, graceInterest(ui.get())));
    } else if (name == QLatin1String("TrxDate")) {
        // The due date follows the loan date only while the amount can still be edited.
        if (ui->LoanAmt->isEnabled()) setFirstDueDate();
    } else if (name == QLatin1String("TopUpAmt")) {
        CalcInstalments(false);
    }
}

// Copies the terms from the boxes into a struct, lets the free function of the same name compute
// on it, and copies the results back. Every early return comes before the first box is written, so
// a refused or impossible calculation leaves the old figures in place. Without showMessages it
// does so silently, which suits the calls made while the user moves between boxes.
void NewLoanFrm::CalcInstalments(bool showMessages)
{
    const QString caption = windowTitle();
    // An amount, rate, term or grace period the field checks refuse is never computed with.
    for (const char* n : {"LoanAmt", "InsRate", "LoanTerm", "LoanTerm2"}) {
        const QString text = fieldText(QString::fromLatin1(n));
        // An empty box is not refused here; the calculator decides what a missing value means.
        if (text.trimmed().isEmpty()) continue;
        // Only the verdict is used. A text the check would rewrite is not put into the box here;
        // FieldLeave does that.
        const LoanFieldCheck c = CheckLoanField(QString::fromLatin1(n), text);
        if (!c.accepted) {
            if (showMessages) MsgBox(c.message, MsgCritical, caption);
            return;
        }
    }
    InstalmentFields f;
    f.LoanAmt = ui->LoanAmt->text();
    f.InsRate = ui->InsRate->text();
    f.LoanTerm = ui->LoanTerm->text();
    f.LoanTerm2 = ui->LoanTerm2->text();
    f.LoanTerm3 = ui->LoanTerm3->text();
    f.LoanTypeID = ui->LoanTypeID->currentText();
    f.DragLoan = ui->DragLoan->currentIndex();
    f.FirstPayment = ui->FirstPayment->text();
    f.InstallmentAmt = ui->InstallmentAmt->text();
    f.LastPayment = ui->LastPayment->text();
    f.LoanBal = ui->LoanBal->text();
    f.PayOutAmt2 = ui->PayOutAmt2->text();
    // The leading :: is needed, as the plain name would find this method instead of the
    // calculator.
    const CalcOutcome o = ::CalcInstalments(f, Sys.RoundedInstallment);
    if (!o.done) {
        if (showMessages && !o.message.isEmpty()) MsgBox(o.message, MsgCritical, caption);
        return;
    }
    ui->PayOutAmt2->setText(f.PayOutAmt2);
    // The instalment box shows the regular instalment of either scheme.
    ui->FirstPayment->setText(f.DragLoan == 1 ? f.InstallmentAmt : f.FirstPayment);
    ui->InstallmentAmt->setText(f.InstallmentAmt);
    ui->LastPayment->setText(f.LastPayment);
    ui->LoanBal->setText(f.LoanBal);
}

void NewLoanFrm::setFirstDueDate()
{
    // When no date can be worked out from the repayment code and the loan date, the due date
    // already shown is kept.
    if (const auto next = FirstDueDateText(ui->LoanTypeID->currentText(), fieldText(QStringLiteral("TrxDate"))))
        ui->NextDueDate->setText(*next);
}

// Runs on every index change, whether the user picks a row or code sets one. A disabled instalment
// box stops it, so locked terms keep their due date and figures.
void NewLoanFrm::LoanTypeID_Click()
{
    if (!ui->InstallmentAmt->isEnabled()) return;
    setFirstDueDate();
    // A Flexi Loan's rate is charged per repayment period.
    if (!loading_ && ui->DragLoan->currentIndex() == 1) CalcInstalments(false);
}

// Checks the collateral value against the loan amount and the current user's level. A value beyond
// that may need a supervisor to sign in; if this is declined or fails, the value stays in the box
// and the focus returns to it.
void NewLoanFrm::Memo4_LostFocus()
{
    const CollateralCheck c = CheckCollateralValue(ui->Memo4->text(), ui->LoanAmt->text(), CurrentUserLevel);
    const QString caption = windowTitle();
    switch (c.kind) {
    case CollateralCheck::Pass:
        if (c.text != ui->Memo4->text()) ui->Memo4->setText(c.text);
        return;
    case CollateralCheck::LoanAmountMissing:
        MsgBox(c.message, MsgCritical, caption);
        ui->Memo4->clear();
        return;
    case CollateralCheck::Invalid:
        MsgBox(c.message, MsgCritical, caption);
        ui->Memo4->setFocus();
        return;
    case CollateralCheck::AskCosign:
        ui->Memo4->setText(c.text);
        if (MsgBox(c.message, MsgYesNo | MsgExclamation, caption) != MsgResYes) {
            ui->Memo4->setFocus();
            return;
        }
        // Cleared first, so that an approval left by an earlier sign-in does not count for this
        // value. The outcome is read from this global once the dialog has closed.
        SupervisorApproved = false;
        {
            // The inner block destroys the dialog before any failure message is shown.
            frmUserSignIn sign(this);
            ShowModal(sign);
        }
        if (SupervisorApproved) return;
        MsgBox(QString::fromLatin1(kAuthorisedFailed), MsgCritical, caption);
        ui->Memo4->setFocus();
        return;
    }
}

// An introducer's amount makes sense only with a name, so clearing the name sets the amount to 0
// and locks it.
void NewLoanFrm::Introducer_Change()
{
    const bool named = !ui->Introducer->text().isEmpty();
    ui->IntroducerAmt->setEnabled(named);
    if (!named) ui->IntroducerAmt->setText(QStringLiteral("0"));
}

void NewLoanFrm::AMLACode_Change()
{
    if (!Sys.LockAMLAReasonCode || !ui->AMLACode->isEnabled()) return;
    // Only a code picked from the list stays.
    const QString t = ui->AMLACode->currentText();
    // Both the index and the text are compared, because a row can remain current while the typed
    // text no longer matches it.
    if (ui->AMLACode->currentIndex() >= 0 && ui->AMLACode->itemText(ui->AMLACode->currentIndex()) == t) return;
    // Without the blocker, clearing the text would signal editTextChanged and enter this handler
    // again.
    QSignalBlocker b(ui->AMLACode);
    ui->AMLACode->setEditText(QString());
}

// The user asked for this calculation, so unlike the automatic recomputes it shows why it could
// not be done.
void NewLoanFrm::Command3_Click()
{
    CalcInstalments(true);
    ui->SchChanged->setChecked(false);
}

// Works backwards from the payments, term and rate to the loan amount. The calculator may also
// switch the loan type and change the rate; on failure no box changes.
void NewLoanFrm::Command9_Click()
{
    LoanAmountFields f;
    f.LastPayment = ui->LastPayment->text();
    f.InstallmentAmt = ui->InstallmentAmt->text();
    f.FirstPayment = ui->FirstPayment->text();
    f.LoanTypeID = ui->LoanTypeID->currentText();
    f.LoanTerm = ui->LoanTerm->text();
    f.InsRate = ui->InsRate->text();
    f.LoanType = ui->LoanType->currentIndex();
    const int typeBefore = f.LoanType;
    const CalcOutcome o = ::CalcLoanAmount(f);
    if (!o.done) {
        if (!o.message.isEmpty()) MsgBox(o.message, MsgCritical, windowTitle());
        return;
    }
    if (f.LoanType != typeBefore) {
        // Blocked so that a handler of the type list, such as LoanType_Click, does not replace the
        // calculator's rate with 12 or 18 and recompute the instalments.
        QSignalBlocker b(ui->LoanType);
        ui->LoanType->setCurrentIndex(f.LoanType);
        ui->InsRate->setText(f.InsRate);
    }
    // Setting the text is not the same as leaving the box, so FieldLeave does not run and the fees
    // have to be worked out here.
    ui->LoanAmt->setText(f.LoanAmt);
    // The fees follow the amount.
    QString fee = ui->ProcessFee->text(), stamp = ui->DepositAmt->text();
    ::CalcAutoFees(f.LoanAmt, Sys.AutoProcessingFeeRate, Sys.AutoStampingFeeRate, fee, stamp);
    ui->ProcessFee->setText(fee);
    ui->DepositAmt->setText(stamp);
}

// Opens the payment list for the loan shown, once the user has confirmed the own password. Without
// a digest, or with a wrong one, nothing happens.
void NewLoanFrm::Command8_Click()
{
    if (ui->LoanID->text().isEmpty()) return;
    const std::optional<QString> digest = AskOwnPasswordDigest(this);
    if (digest && CheckOwnPassword(*digest)) {
        // The loan ID travels in a global that has to be set before the action runs. It is cleared
        // afterwards so that a screen opened later does not pick it up.
        HandOverLoanID = ui->LoanID->text();
        if (HasMenuAction(QStringLiteral("PaymentListFrm"))) FindMenuAction(QStringLiteral("PaymentListFrm"))();
        HandOverLoanID.clear();
    }
}

void NewLoanFrm::CalSearch_Click()
{
    // When no date is picked, the due date stays too; otherwise the same rule applies as on
    // leaving TrxDate.
    if (!PickDateInto(ui->TrxDate)) return;
    if (ui->LoanAmt->isEnabled()) setFirstDueDate();
}

void NewLoanFrm::CalSearch2_Click() { PickDateInto(ui->NextDueDate); }

void NewLoanFrm::SearchCmd2_Click()
{
    const QString code = PickFromLookup(this, QStringLiteral("CustPop"));
    if (code.isEmpty()) return;
    ui->CustID->setText(code);
    // A code whose customer cannot be loaded is not left in the box.
    if (!LoadLoanCustomer(true)) {
        ui->CustID->clear();
        ui->CustID->setFocus();
    }
}

void NewLoanFrm::CustID_LostFocus()
{
    if (ui->CustID->text().isEmpty() || !ui->CustID->isEnabled()) return;
    // The code is put in upper case before the lookup, so the lookup and the box use the same
    // form.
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
        // An empty message means the code is accepted. A refused code stays in the box for
        // correction, and a database error is reported without moving the focus.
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
    // In the other modes an empty loan ID allows searching but not saving, and a filled one the
    // reverse.
    if (LoanScreenMode == LoanMode::New) return;
    ui->SaveCmd->setEnabled(!ui->LoanID->text().isEmpty());
    ui->SearchCmd1->setEnabled(ui->LoanID->text().isEmpty());
}

// Changing the type overwrites any rate in the box: 12 for Secured, 18 for every other type.
// During loading the recompute is held back.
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
    // The special schedule belongs to index 1 only, so its tick is removed before the box is
    // disabled.
    if (!flexi) ui->SpecialSch->setChecked(false);
    ui->SpecialSch->setEnabled(flexi && LoanTermsEditable);
    if (!loading_) CalcInstalments(false);
    if (!flexi) ui->LoanTerm3->setText(ui->LoanTerm->text());
    // While modeLocked_ is set, the box keeps the enabled state it already has.
    if (!modeLocked_) ui->LoanTerm3->setEnabled(flexi);
}

void NewLoanFrm::CompCode_Click()
{
    if (!ui->CompCode->isEnabled() || loading_) return;
    // The access check comes first, and the AMLA values are then read for the company the list
    // shows after it.
    CheckCompanyAccess(ui->CompCode);
    ShowCompanyAmla();
}

// The company's AML/CFT values, and their tab shown for a company that has them on.
void NewLoanFrm::ShowCompanyAmla()
{
    if (!Sys.AMLA) return;
    // Must come before the next line, which reads CompanyAMLAOn for this company. Tab 9 is counted
    // from 0, so moving tabs in the form means changing this number; hiding a tab does not shift
    // the others.
    LoadCompanyAMLA(ui->CompCode->currentText());
    ui->SSTab1->setTabVisible(9, CompanyAMLAOn);
}
