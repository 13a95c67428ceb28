// The repayment screen: construction, field access, captions, the save command and the settlement quote taken over.
#include "payments/ui/PaymentFrm.h"
#include "core/ui/controltext.h"
#include "core/ui/firstbox.h"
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

// Boxes the user types into (light yellow); the others are read-only (light red).
const QStringList kEditable = {
    "PayID", "LoanID", "PayDate", "PayableAmt", "DragInt", "IntChargeAmt", "TotPay", "PayAmt", "IntAmt", "DiscAmt",
    "LastDueDate", "NextDueDate", "ReceiptNo", "Memo3", "SalesmanComm", "Memo1", "AMLADesc"};
// The names in both lists have to match the widgets' object names: field() finds nothing for a
// wrong one, and the box is then skipped without a message. This list is used twice, for the
// colour and for taking the boxes out of the Tab order.
const QStringList kReadOnly = {"AltCode", "CustID", "CustName", "LoanAmt", "OldLoanBal", "NewLoanBal", "ActPayable",
                               "OutDragAmt", "OutIntAmt", "DragIntType", "SchID", "LoanTerm", "InsRate",
                               "LateChargePerDay", "PaymentStatus", "UserID"};
}

// The widgets have to exist before the rest can look them up, so setupUi comes first. Form_Load
// runs after the signals are connected, so a change it makes to a connected box reaches that box's
// handler.
PaymentFrm::PaymentFrm(QWidget* parent) : QDialog(parent), ui(new Ui::PaymentFrm)
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    ui->DragLoan->addItems({S("HP"), S("Term Loan")});
    // Adding items to an empty combo selects the first one, so the selection is cleared again.
    // Until a loan type is set, dragLoan() gives 0.
    ui->DragLoan->setCurrentIndex(-1);
    ui->DragLoan->setEnabled(false);
    // Boxes inside a hidden container are still found by name, so fieldText and setFieldText go on
    // working for them.
    ui->HiddenBoxes->setVisible(false);
    ui->WithdrawBoxes->setVisible(false);
    ui->ListCmd->setVisible(false);
    ui->PaymentRecordDG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui->PaymentRecordDG->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (const QString& n : kEditable) paint(field(n), false);
    for (const QString& n : kReadOnly) paint(field(n), true);
    // Tab runs through the boxes the clerk types into, down the left column and then the
    // right: read-only boxes and the lookup, calendar and schedule buttons (reached by their
    // Alt letters or a click) are no stops.
    for (const QString& n : kReadOnly)
        if (QWidget* w = field(n)) w->setFocusPolicy(Qt::ClickFocus);
    // The buttons are of different classes, so the casts give the braced list one common element
    // type.
    for (QWidget* w : {static_cast<QWidget*>(ui->SearchCmd1), static_cast<QWidget*>(ui->SearchCmd2),
                       static_cast<QWidget*>(ui->CalSearch), static_cast<QWidget*>(ui->Command2),
                       static_cast<QWidget*>(ui->Command3)})
        w->setFocusPolicy(Qt::ClickFocus);
    // A cheque number may be typed as well as picked.
    ui->ChqNo->setEditable(true);
    LimitToColumns(this, S("PaymentMast"));
    TabMovesFocus(this);
    cr2_ = new ReportEngine(this);
    cr2_->setWindowTitle(S("Payment Report"));

    connect(ui->Command1, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->SaveCmd, &QPushButton::clicked, this, &PaymentFrm::SaveCommand);
    connect(ui->CmdClear, &QPushButton::clicked, this, &PaymentFrm::CmdClear_Click);
    connect(ui->CmdPrint, &QPushButton::clicked, this, &PaymentFrm::CmdPrint_Click);
    // The late charges found for the pay date, in the batch listing.
    connect(ui->ListCmd, &QPushButton::clicked, this, [] {
        // If no menu action of that name is found, the click does nothing.
        if (const MenuAction open = FindMenuAction(QStringLiteral("BatchListfrm"))) open();
    });
    connect(ui->SearchCmd1, &QPushButton::clicked, this, &PaymentFrm::SearchCmd1_Click);
    connect(ui->SearchCmd2, &QPushButton::clicked, this, &PaymentFrm::SearchCmd2_Click);
    connect(ui->CalSearch, &QPushButton::clicked, this, &PaymentFrm::CalSearch_Click);
    connect(ui->Command2, &QPushButton::clicked, this, &PaymentFrm::Command2_Click);
    connect(ui->Command3, &QPushButton::clicked, this, [this] { PickDateInto(ui->WithdrawDate); });
    connect(ui->SSCommand5, &QPushButton::clicked, this, &PaymentFrm::SSCommand5_Click);
    connect(ui->SSCommand6, &QPushButton::clicked, this, &PaymentFrm::SSCommand6_Click);
    // textChanged also fires when code sets the box, not just when the user types. Code that must
    // not set off PayID_Change has to block the signal, as saveShownPayment does.
    connect(ui->PayID, &QLineEdit::textChanged, this, &PaymentFrm::PayID_Change);
    connectRules();
    SkipHiddenPages(ui->SSTab1);
    Form_Load();
    FocusFirstBoxOnOpen(this);
}

PaymentFrm::~PaymentFrm() = default;

// Searches all child widgets, whatever tab or container they sit in, and gives null for an unknown
// name. Code that uses the widget directly has to test for that.
QWidget* PaymentFrm::field(const QString& name) const { return findChild<QWidget*>(name); }

void PaymentFrm::paint(QWidget* w, bool readOnlyColour)
{
    if (!w) return;
    w->setStyleSheet(readOnlyColour ? S("background-color: rgb(255, 192, 192);") : S("background-color: rgb(255, 255, 192);"));
}

QString PaymentFrm::fieldText(const QString& name) const { return ControlText(field(name)); }

void PaymentFrm::setFieldText(const QString& name, const QString& text) { SetControlText(field(name), text); }

QString PaymentFrm::caption() const { return PaymentScreenMode + S(" - ") + CurrentCompDesc; }

// Any index other than 1 gives 0, the empty selection of -1 included, so an unset loan type is
// treated as "HP" by the save checks.
int PaymentFrm::dragLoan() const { return ui->DragLoan->currentIndex() == 1 ? 1 : 0; }

void PaymentFrm::refuseField(QWidget* box, const QString& message, const QString& title)
{
    // The message comes first and the focus after it, so the user returns to the box in question
    // once the message is closed. A disabled box is left alone.
    MsgBox(message, MsgCritical, title.isEmpty() ? PaymentScreenMode : title);
    if (box && box->isEnabled()) box->setFocus(Qt::OtherFocusReason);
}

// ---- Captions ----

QString PaymentFrm::banner() const
{
    if (PaymentScreenMode == PaymentMode::New) return tr("New Payment");
    if (PaymentScreenMode == PaymentMode::Edit) return tr("Edit Payment");
    if (PaymentScreenMode == PaymentMode::Delete) return tr("Delete Payment");
    // A mode without a translated banner is shown as its own text.
    return PaymentScreenMode;
}

// ---- The settlement quote taken over ----

void PaymentFrm::settlementHandOver()
{
    // The boxes are filled before anything else, because the loan ID and the old balance below are
    // read back from them. The settlement members are set before the previews, which work from
    // them.
    const PaymentSettlementFill fill = SettlementQuoteFill(SettlementQuoteTexts);
    for (const auto& [box, text] : fill.boxes) setFieldText(box, text);
    settlementLoan_ = ui->LoanID->text();
    settlementFlexi_ = SettlementQuoteTexts.value(0) == QLatin1String("1");
    // value() gives an empty text when the quote list is too short, and an unreadable amount
    // becomes 0, so an incomplete quote leaves a quoted instalment of 0.
    settlementInstal_ = PaymentAmountOf(SettlementQuoteTexts.value(3)).value_or(Money());
    settlementInterest_ =
        SettlementQuotedInterest(SettlementQuoteTexts, PaymentAmountOf(ui->OldLoanBal->text()).value_or(Money()));
    // PreviewNewBalance ends in previewSettlementBalance for a Flexi Loan, so the second branch is
    // needed only when the fill asks for no preview.
    if (fill.preview) PreviewNewBalance();
    else if (settlementFlexi_) previewSettlementBalance();
    // The total is the cash the borrower hands over for the settlement.
    RecalcTotalPayment();
    batchChargesForPayDate();
}

void PaymentFrm::previewSettlementBalance()
{
    // Works from the boxes as they stand, with an empty or unreadable one as 0, so InstalAmt and
    // PayExtra have to be set before the call.
    const Money left = SettlementNewBalance(PaymentAmountOf(ui->OldLoanBal->text()).value_or(Money()),
                                            PaymentAmountOf(ui->InstalAmt->text()).value_or(Money()),
                                            PaymentAmountOf(ui->PayExtra->text()).value_or(Money()), settlementInterest_);
    ui->NewLoanBal->setText(left.toDisplay());
}

void PaymentFrm::PreviewNewBalance()
{
    // The leading :: reaches the free function; without it the name would mean this method, which
    // takes no arguments.
    const PaymentBalancePreview p =
        ::PreviewNewBalance(dragLoan(), ui->OldLoanBal->text(), ui->PayAmt->text(), ui->TopAmt->text());
    // Without a computed balance the box keeps its old text, while the two parts below are
    // replaced in either case.
    if (p.newLoanBal) ui->NewLoanBal->setText(*p.newLoanBal);
    ui->InstalAmt->setText(p.instalAmt);
    ui->PayExtra->setText(p.payExtra);
    // A Flexi Loan's settlement keeps its quoted instalment; the rest is extra principal.
    if (!settlementLoan_.isEmpty() && settlementFlexi_) {
        // With a quoted instalment of 300 and PayAmt changed to 1000, the boxes show 300 and 700.
        // They overwrite the general split above, and the balance is then worked out again from
        // them.
        const SettlementPaymentSplit split = SettlementInstalmentSplit(PaymentAmountOf(ui->PayAmt->text()).value_or(Money()),
                                                                       settlementInstal_);
        ui->InstalAmt->setText(split.instalAmt.toDisplay());
        ui->PayExtra->setText(split.payExtra.toDisplay());
        previewSettlementBalance();
    }
}

void PaymentFrm::RecalcTotalPayment()
{
    // When no total can be formed, TotPay keeps its last value.
    if (const auto t = PaymentCashTotal(ui->PayAmt->text(), ui->IntAmt->text(), ui->CollectorAmt->text(),
                                        ui->ChargeAmt->text(), ui->DiscAmt->text()))
        ui->TotPay->setText(*t);
}

// ---- Saving ----

// The boxes the save command's checks read, by control name.
namespace {
// Each box that CheckPaymentSave reads or fills has to be listed here. One left out would look
// empty to the checks, and if it has a default, that default would be written over what the screen
// shows.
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
    // This copy lets the code below tell which boxes received a default, so that only those are
    // written back to the screen.
    const PaymentFieldTexts before = in.boxes;
    in.dragLoan = dragLoan();
    in.allowance = PaymentOldAmounts.value(0);
    in.userId = CurrentUserID;
    in.userAllowDisc = UserAllowDisc;
    in.userAllowEdit = UserAllowEdit;
    in.editAuthorised = PaymentEditAuthorised;
    // Index 3 is also the tab that CheckPaymentSave brings forward when the source of funds is
    // missing, so both places have to change together if the tabs are reordered.
    in.amlaChecked = Sys.AMLA && CompanyAMLAOn && ui->SSTab1->isTabVisible(3);
    in.amlaWarningOnly = CompanyAMLAWarningOnly;
    in.amlaPaymentLimit = CompanyAMLAPaymentLimit;
    PaymentSaveHooks hooks;
    hooks.coSign = [this] {
        // Cleared before the window opens, so an approval left from an earlier sign-in cannot
        // count for this payment.
        SupervisorApproved = false;
        frmUserSignIn sign(this);
        ShowModal(sign);
        return SupervisorApproved;
    };
    hooks.payDateAllowed = [this] { return PayDateAllowedForSave(); };
    const PaymentSaveCheckResult c = CheckPaymentSave(in, hooks);
    // Taken over before the result is looked at: if a later check refuses, the next attempt does
    // not ask for the co-signature again.
    if (in.editAuthorised) PaymentEditAuthorised = true;
    // The defaults reach the screen even when the save is refused. They also have to be there
    // before saveShownPayment runs, because it reads its values from the boxes and not from
    // in.boxes.
    for (auto it = in.boxes.cbegin(); it != in.boxes.cend(); ++it)
        if (before.value(it.key()) != it.value()) setFieldText(it.key(), it.value());
    if (!c.ok()) {
        if (!c.message.isEmpty()) {
            if (c.amlaBox) MsgBox(c.message, MsgOkOnly | MsgExclamation, S("AML/CFT Alert"));
            else MsgBox(c.message, MsgCritical, c.captionTitle ? caption() : mode);
        }
        // The tab comes forward before the focus is set, so the box is on the visible page when it
        // takes the focus.
        if (c.tab >= 0) ui->SSTab1->setCurrentIndex(c.tab);
        if (!c.focus.isEmpty())
            if (QWidget* w = field(c.focus); w && w->isEnabled()) w->setFocus(Qt::OtherFocusReason);
        return;
    }
    // This alert does not stop the save; the confirmation question follows it.
    if (!c.amlaWarning.isEmpty()) MsgBox(c.amlaWarning, MsgOkOnly | MsgExclamation, S("AML/CFT Alert"));
    QApplication::beep();
    if (mode == PaymentMode::New) saveShownPayment(true);
    else if (mode == PaymentMode::Edit) saveShownPayment(false);
    else if (mode == PaymentMode::Delete) deleteShownPayment();
}

void PaymentFrm::saveShownPayment(bool isNew)
{
    const QString mode = PaymentScreenMode;
    // Any answer but Yes leaves the database untouched. Defaults already put into the boxes stay
    // there.
    if (MsgBox(PaymentConfirmText(mode, ui->PayID->text()), MsgYesNo | MsgQuestion, mode) != MsgResYes) return;
    if (isNew) PaymentSaveOk = true;
    PaymentSaveInput w;
    // Column names double as box names here. The assignments that follow have to come after the
    // loop, since they replace what it read for columns whose value is not simply the box text.
    for (const QString& col : PaymentMastInsertColumns(Sys.AMLA)) w.fields[col] = fieldText(col);
    // A new payment goes in without an ID, whatever the box shows; the ID it is stored under comes
    // back in the outcome.
    w.fields[S("PayID")] = isNew ? QString() : ui->PayID->text();
    w.fields[S("CompCode")] = PaymentLoanCompCode;
    w.fields[S("PaymentStatus")] = ui->PaymentStatus->text();
    if (Sys.AMLA) w.fields[S("AMLAID")] = PaymentAmlaId;
    w.newPayment = isNew;
    w.mode = mode;
    w.amla = Sys.AMLA;
    // The waiver goes along only with a new payment that has charges listed for it. A date that
    // cannot be parsed is passed on as a null QDate.
    if (isNew && !waiverChargeIds_.isEmpty())
        w.waiver = PaymentChargeWaiver{waiverChargeIds_, ParseDate(waiverPayDate_).value_or(QDate()),
                                       ParseDate(waiverNextDueDate_).value_or(QDate())};
    // A settlement is stored only when the rebuilt loan owes nothing more.
    if (isNew && !settlementLoan_.isEmpty() && settlementLoan_ == ui->LoanID->text())
        w.inTransaction = [loan = settlementLoan_](const QString&) {
            // The loan ID was copied into the hook, so the test does not depend on the screen's
            // members. Throwing from inside the transaction is what turns an unsettled loan into a
            // failed save.
            if (const auto why = SettlementShortfall(loan)) throw DbError(*why);
        };
    PaymentSaveOutcome o;
    {
        BusyCursor busy;
        // The outcome is declared outside the block, so it is still there after BusyCursor has
        // gone out of scope and the messages appear.
        o = SavePaymentRecord(w);
    }
    if (!o.ok) {
        // Nothing of a rolled-back save is shown as stored: the ID box stays as it was.
        PaymentSaveOk = false;
        MsgBox(o.message, MsgCritical, o.receiptInUse || o.captionTitle ? caption() : mode);
        // Unlike in SaveCommand, no tab is brought forward here, so a box on a page that is not
        // showing is passed over.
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
        // Keeps PayID_Change from running while the stored ID is put in, because the other boxes
        // still have to hold the saved payment for the accounting posting.
        const QSignalBlocker b(ui->PayID);
        ui->PayID->setText(payId);
    }
    ui->ReceiptNo->setText(o.receiptNo);
    // Belongs between setting PayID and showSavedPayment: the posting takes the ID and the amounts
    // from the boxes, which are cleared afterwards. Its failure does not undo the save, so the
    // steps below run regardless.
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
    // The amounts are handed over as typed texts, without parsing, so PostPaymentAccounts can
    // still see a discount that is no number.
    PaymentPostingLink p;
    p.payId = ui->PayID->text();
    p.payDate = fieldText(S("PayDate"));
    p.custId = ui->CustID->text();
    p.custName = ui->CustName->text();
    p.bank = fieldText(S("Bank"));
    p.chqNo = fieldText(S("ChqNo"));
    p.payAmt = ui->PayAmt->text();
    p.intAmt = ui->IntAmt->text();
    p.collectorAmt = ui->CollectorAmt->text();
    p.chargeAmt = ui->ChargeAmt->text();
    p.discAmt = ui->DiscAmt->text();
    p.newPayment = isNew;
    PostPaymentAccounts(p, caption());
}

void PaymentFrm::showSavedPayment(const QString& payId, bool firstTab)
{
    // Clearing comes first and the ID is set just before loading, since clearing later would wipe
    // it. The record shown is then the one read back from storage, not what was typed.
    ClearPaymentForm();
    FillPaymentCombos();
    ui->PayID->setText(payId);
    LoadPaymentRecord();
    // Comes after the load, so the button is off once the saved payment is shown and a second
    // click cannot save it again.
    ui->SaveCmd->setEnabled(false);
    if (firstTab) ui->SSTab1->setCurrentIndex(0);
}

void PaymentFrm::deleteShownPayment()
{
    const QString mode = PaymentScreenMode;
    const QString payId = ui->PayID->text();
    if (MsgBox(PaymentConfirmText(mode, payId), MsgYesNo | MsgQuestion, mode) != MsgResYes) return;
    // Set before the deletion and taken back if it fails, so the flag is true afterwards only for
    // a payment that was deleted.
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
    // The log line is written only after a successful deletion and before the message, so it does
    // not wait for the user to close the box.
    WriteDayLogLine(PaymentSaveLogText(mode, payId, true));
    QApplication::beep();
    MsgBox(done, MsgInformation, mode);
    // With the record gone there is nothing to load again, so the form is left empty with its
    // lists refilled, unlike after a save.
    ClearPaymentForm();
    FillPaymentCombos();
}

bool PaymentFrm::PayDateAllowedForSave()
{
    // CheckPaymentHoliday reports a date that must stop the save, so its answer is turned round
    // for the hook, where true means go on.
    return !CheckPaymentHoliday(fieldText(S("PayDate")), true, true);
}
