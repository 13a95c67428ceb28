/*
 * Edits one drawdown of a loan, starting from the ids that other code leaves in the HandOver
 * globals before the dialog is built. The constructor fills the bank list, then loads either an
 * existing drawdown or just its loan; loading a drawdown loads the loan first and lays the saved
 * values over the loan's proposals. Saving checks the fields and the loan ceiling, writes the
 * record, posts it to accounting when that link is on, and closes. Deleting takes the posting away
 * again and leaves an empty form open. A loan with payments against it has both buttons switched
 * off through loanPaid_.
 */
#include "servicing/collect/ui/Drawdown.h"
#include "acclink/callers.h"
#include "acclink/postings.h"
#include "core/ui/firstbox.h"
#include "core/datecheck.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/format.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "core/settings.h"
#include "core/ui/CalendarFrm.h"
#include "core/ui/lists_ui.h"
#include "core/ui/screenrules.h"
#include "servicing/collect/drawdown.h"
#include "ui_Drawdown.h"
#include <QKeyEvent>

namespace {
const QString kTitle = QStringLiteral("Loan Progressive Drawdown");
}

Drawdown::Drawdown(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::Drawdown>())
{
    ui->setupUi(this);
    TabMovesFocus(this);
    LimitToColumns(this, QStringLiteral("DrawDownMast"));
    // The filter lets Backspace take a chosen bank back to none.
    ui->Bank->installEventFilter(this);
    // Blank text passes here because the save makes its own check that a date is present. Bad text
    // stays in the box, with the focus put back on it.
    OnLeave(ui->TrxDate, [this] {
        const QString t = ui->TrxDate->text().trimmed();
        if (t.isEmpty()) return;
        if (const auto d = ParseTypedDate(t)) {
            ui->TrxDate->setText(d->toString(QStringLiteral("dd-MM-yyyy")));
            return;
        }
        MsgBox(QStringLiteral("Invalid Date"), MsgCritical, kTitle);
        ui->TrxDate->setFocus();
    });
    OnLeave(ui->DrawDownAmt, [this] {
        const QString t = ui->DrawDownAmt->text().trimmed();
        if (t.isEmpty()) return;
        if (const auto m = Money::parse(t)) {
            ui->DrawDownAmt->setText(m->toDisplay());
            return;
        }
        MsgBox(QStringLiteral("Invalid Amount"), MsgCritical, kTitle);
        ui->DrawDownAmt->setFocus();
    });
    connect(ui->CalSearch, &QPushButton::clicked, this, [this] { PickDateInto(ui->TrxDate); });
    connect(ui->SaveCmd, &QPushButton::clicked, this, &Drawdown::SaveCmd_Click);
    connect(ui->CmdDelete, &QPushButton::clicked, this, &Drawdown::CmdDelete_Click);
    connect(ui->CmdClear, &QPushButton::clicked, this, &Drawdown::ClearDrawdownForm);
    connect(ui->Command1, &QPushButton::clicked, this, &QDialog::reject);

    ui->UserID->setText(CurrentUserID);
    // The list has to be filled before anything is loaded, since LoadDrawdown picks the bank by
    // searching the list's texts.
    ui->Bank->setEnabled(FillList(ui->Bank, QStringLiteral("BankMast"), QStringLiteral("BankCode"), false));
    ui->Bank->setCurrentIndex(-1);
    // A drawdown id wins over a loan id when both are set, and with neither the form opens with no
    // loan.
    if (!HandOverDrawdownID.isEmpty()) {
        ui->SID->setText(HandOverDrawdownID);
        if (!LoadDrawdown()) {
            ui->SaveCmd->setEnabled(false);
            ui->CmdDelete->setEnabled(false);
        }
    } else if (!HandOverDrawdownLoanID.isEmpty()) {
        ui->LoanID->setText(HandOverDrawdownLoanID);
        if (!LoadDrawdownLoan()) {
            MsgBox(QStringLiteral("Loan ") + HandOverDrawdownLoanID + QStringLiteral(" not found"), MsgCritical, kTitle);
            ui->SaveCmd->setEnabled(false);
            ui->CmdDelete->setEnabled(false);
        }
    }
    FocusFirstBoxOnOpen(this);
}

Drawdown::~Drawdown() = default;

bool Drawdown::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->Bank && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Backspace) {
        ui->Bank->setCurrentIndex(-1);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Drawdown::setButtons()
{
    ui->SaveCmd->setEnabled(!loanPaid_);
    ui->CmdDelete->setEnabled(!loanPaid_);
}

// Needs LoanID filled in first. A missing loan and a failed read both return false before any
// field has changed, and only the failed read shows a message here.
bool Drawdown::LoadDrawdownLoan()
{
    DrawdownLoanInfo l;
    try {
        BusyCursor busy;
        if (!ReadDrawdownLoan(ui->LoanID->text(), l)) return false;
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("an error occur during reading loan record") + QLatin1Char('\n') + e.text(), MsgCritical, kTitle);
        return false;
    }
    ui->CustID->setText(l.CustID);
    ui->LoanAmt->setText(l.LoanAmt.toDisplay());
    ui->LoanDate->setText(FormatDate(l.TrxDate));
    ui->CompCode->setText(l.CompCode);
    scheme_ = l.DragLoan;
    // Proposes what is still undrawn: a loan of 10,000.00 with 4,000.00 drawn puts 6,000.00 in the
    // box.
    ui->DrawDownAmt->setText((l.LoanAmt - l.drawn).toDisplay());
    ui->Payee->setText(l.CustName);
    ui->CustName->setText(l.CustName);
    const QString stamping = FormatDate(l.StampingDate);
    // The stamping date is the preferred proposal, and the loan's own date stands in when there is
    // none to show.
    ui->TrxDate->setText(!stamping.isEmpty() ? stamping : FormatDate(l.TrxDate));
    loanPaid_ = l.TotPay > Money();
    setButtons();
    return true;
}

// Needs SID filled in first, and returns false with the form untouched if the record is missing or
// cannot be read.
bool Drawdown::LoadDrawdown()
{
    DrawdownRecord r;
    try {
        BusyCursor busy;
        if (!ReadDrawdown(ui->SID->text(), r)) return false;
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("an error occur during reading drawdown record") + QLatin1Char('\n') + e.text(), MsgCritical, kTitle);
        return false;
    }
    ui->LoanID->setText(r.LoanID);
    // Has to run before the lines below: it writes proposals into the date, amount and payee
    // boxes, which the saved values must then replace. It also sets the buttons for the loan.
    LoadDrawdownLoan();
    ui->TrxDate->setText(FormatDate(r.TrxDate));
    ui->DrawDownAmt->setText(r.DrawDownAmt.toDisplay());
    // Index -1 means no bank. A saved bank that is not in the list ends up the same way, because
    // findText returns -1 for it.
    ui->Bank->setCurrentIndex(r.Bank.isEmpty() ? -1 : ui->Bank->findText(r.Bank));
    ui->ChqNo->setText(r.ChqNo);
    ui->Remarks->setPlainText(r.Remarks);
    ui->Payee->setText(r.Payee);
    return true;
}

// Loan, customer and payee stay, so a further drawdown of the same loan can be typed in. With SID
// emptied, the delete button does nothing.
void Drawdown::ClearDrawdownForm()
{
    // A loan that has taken payments keeps its drawdowns: Save stays as the loan left it.
    ui->SaveCmd->setEnabled(!loanPaid_);
    ui->SID->clear();
    ui->TrxDate->clear();
    ui->DrawDownAmt->clear();
    ui->ChqNo->clear();
    ui->Remarks->clear();
    ui->Bank->setCurrentIndex(-1);
}

// Each check that fails returns with the form as typed, so the user can correct it and save again.
void Drawdown::SaveCmd_Click()
{
    if (ui->TrxDate->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Date is required"), MsgCritical, kTitle);
        return;
    }
    // The text is parsed again because leaving the box with a bad date only warns and does not
    // empty it.
    const auto date = ParseTypedDate(ui->TrxDate->text());
    if (!date) {
        MsgBox(QStringLiteral("Invalid Date"), MsgCritical, kTitle);
        return;
    }
    // A blank amount becomes 0 so that it parses and then meets the message for a zero amount.
    if (ui->DrawDownAmt->text().trimmed().isEmpty()) ui->DrawDownAmt->setText(QStringLiteral("0"));
    const auto amount = Money::parse(ui->DrawDownAmt->text().trimmed());
    if (!amount) {
        MsgBox(QStringLiteral("Invalid Amount"), MsgCritical, kTitle);
        return;
    }
    if (amount->isZero()) {
        MsgBox(QStringLiteral("Drawdown amount is requured"), MsgCritical, kTitle);
        return;
    }
    if (*amount < Money()) {
        MsgBox(DrawdownNegativeMessage(), MsgCritical, kTitle);
        return;
    }
    try {
        const Money loanAmt = Money::parse(ui->LoanAmt->text()).value_or(Money());
        // Reaching the loan amount exactly is allowed: with 7,000.00 in other drawdowns and a loan
        // of 10,000.00, 3,000.00 passes and 3,000.01 is refused. A loan amount that does not parse
        // counts as zero.
        if (OtherDrawdownsTotal(ui->LoanID->text(), ui->SID->text()) + *amount > loanAmt) {
            MsgBox(DrawdownAboveLoanMessage(), MsgCritical, kTitle);
            return;
        }
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("an error occur during reading drawdown record") + QLatin1Char('\n') + e.text(), MsgCritical, kTitle);
        return;
    }
    if (MsgBox(QStringLiteral("Confirm to save record ?"), MsgYesNo | MsgExclamation, kTitle) != MsgResYes) return;

    DrawdownSaveInput in;
    in.SID = ui->SID->text();
    in.LoanID = ui->LoanID->text();
    in.TrxDate = *date;
    in.DrawDownAmt = *amount;
    in.Payee = ui->Payee->text();
    in.Bank = ui->Bank->currentIndex() >= 0 ? ui->Bank->currentText() : QString();
    in.ChqNo = ui->ChqNo->text();
    in.Remarks = ui->Remarks->toPlainText();
    in.auditValues = {ui->TrxDate->text(), ui->DrawDownAmt->text(), ui->Payee->text()};
    DrawdownOutcome o;
    {
        // The inner block ends the busy cursor before a message box can open.
        BusyCursor busy;
        o = SaveDrawdown(in);
    }
    // A refusal carries its own full message, so it is tested ahead of ok and shown without the
    // error wording.
    if (!o.refusal.isEmpty()) {
        MsgBox(o.refusal, MsgCritical, kTitle);
        return;
    }
    if (!o.ok) {
        MsgBox(QStringLiteral("an error occur during saving record") + QLatin1Char('\n') + o.error, MsgCritical, kTitle);
        return;
    }
    if (Sys.LinkAcc == QLatin1String("1")) {
        // The id comes from the save outcome, as a new drawdown has none on screen yet.
        // CmdDelete_Click removes the posting by the drawdown's id.
        ui->SID->setText(o.SID);
        DrawdownLink link;
        link.sid = o.SID;
        link.trxDate = ui->TrxDate->text();
        link.custID = ui->CustID->text();
        link.custName = ui->CustName->text();
        link.drawDownAmt = ui->DrawDownAmt->text();
        link.personalLoan = scheme_ == QLatin1String("0");
        PostSavedDrawdown(link, kTitle);
    }
    // Set once the record is written, so a refused, failed or cancelled save leaves the flag as it
    // was.
    DrawdownChanged = true;
    MsgBox(QStringLiteral("Record saved"), MsgInformation, kTitle);
    accept();
}

// Without an id there is no stored drawdown to delete. On success the dialog stays open, unlike
// after a save.
void Drawdown::CmdDelete_Click()
{
    const QString sid = ui->SID->text();
    if (sid.isEmpty()) return;
    if (MsgBox(QStringLiteral("Confirm to delete drawdown amount ") + ui->DrawDownAmt->text() + QStringLiteral(" dated ")
                   + ui->TrxDate->text() + QStringLiteral(" ?"),
               MsgYesNo | MsgExclamation, kTitle) != MsgResYes)
        return;
    DrawdownOutcome o;
    {
        BusyCursor busy;
        o = DeleteDrawdown(sid, {ui->TrxDate->text(), ui->DrawDownAmt->text(), ui->Payee->text()});
    }
    if (!o.refusal.isEmpty()) {
        MsgBox(o.refusal, MsgCritical, kTitle);
        return;
    }
    if (!o.ok) {
        MsgBox(QStringLiteral("an error occur during deleting record") + QLatin1Char('\n') + o.error, MsgCritical, kTitle);
        return;
    }
    // The invoice posted by the save goes with the drawdown.
    if (Sys.LinkAcc == QLatin1String("1")) RemovePosting(QStringLiteral("TM_ARInvoice"), sid);
    DrawdownChanged = true;
    MsgBox(QStringLiteral("Record deleted "), MsgInformation, kTitle);
    ClearDrawdownForm();
}
