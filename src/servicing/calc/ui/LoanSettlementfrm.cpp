/*
 * Runs the dialog that settles a loan or deletes a settlement posted earlier. A loan number goes
 * through LoadLoan, which shows the loan and enables Command1; a payment number goes through
 * LoadSettlement, which shows the posted payment beside the loan's figures without it and enables
 * Command4. Both call ClearScreen before filling in, so the two buttons are not live together.
 * SettleCmd_Click and DeleteCmd_Click build their input from the boxes plus custId_ and schId_, so
 * the texts on screen are the working data and a load has to come first.
 */
#include "servicing/calc/ui/LoanSettlementfrm.h"
#include "ui_LoanSettlementfrm.h"
#include "core/datecheck.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/format.h"
#include "core/globals.h"
#include "core/lists.h"
#include "core/logs.h"
#include "core/prompts.h"
#include "core/ui/CalendarFrm.h"
#include "core/ui/modal.h"
#include "core/ui/screenrules.h"
#include "lookup/ui/PopupFrm.h"
#include "servicing/calc/settlement.h"
#include <QHeaderView>

namespace {
QString S(const char* t) { return QString::fromUtf8(t); }
QString money(const Recordset& rs, const char* col) { return rs.money(0, col).toDisplay(); }
// Empty or unreadable text counts as zero, so a caller that must tell "nothing typed" from "0" has
// to look at the text itself.
Money boxMoney(const QString& text) { return Money::parse(text.trimmed()).value_or(Money()); }
}

// Prepares the grid and fixed texts, then wires the boxes and buttons. The grid's ten headers
// stand in the same order as the cells FillPaymentGrid writes, so a column is added or moved in
// both places.
LoanSettlementfrm::LoanSettlementfrm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::LoanSettlementfrm>())
{
    ui->setupUi(this);
    ui->Label1->setBuddy(ui->PayID);
    ui->Label2->setBuddy(ui->LoanID);
    ui->Label5->setBuddy(ui->PayDate);
    ui->Label6->setBuddy(ui->Payment);
    QTableWidget* g = ui->PaymentRecordDG;
    g->setColumnCount(10);
    g->setHorizontalHeaderLabels({tr("Payment ID"), tr("Schedule"), tr("Payment Date"), tr("Payment"), tr("Interest"), tr("Drag Int"),
                                  tr("Charges"), tr("Discount"), tr("Balance"), tr("Status")});
    g->verticalHeader()->setVisible(false);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The opener's title in English; the Chinese window keeps its own name.
    const QString name = ChineseLanguage ? tr("Loan Settlement") : ActionTitle;
    ui->lbl->setText(name);
    setWindowTitle(name + S(" - ") + CurrentCompDesc);
    ui->PaymentStatus->setText(S("ACTIVE"));
    ui->UserID->setText(CurrentUserID);
    ui->DiscAmt->setText(S("0.00"));
    ui->IntAmt->setText(S("0.00"));
    // Both actions start disabled because neither has a record to work on; LoadLoan enables the
    // first and LoadSettlement the second.
    ui->Command1->setEnabled(false);
    ui->Command4->setEnabled(false);

    // A read-only box means a settlement is on screen, and loading the loan would replace it.
    // After LoadLoan the box stays editable, so leaving it again reads the loan afresh and empties
    // the date and payment.
    OnLeave(ui->LoanID, [this] {
        if (!ui->LoanID->text().trimmed().isEmpty() && !ui->LoanID->isReadOnly()) LoadLoan();
    });
    // A typed number that cannot be loaded clears the whole screen and brings the cursor back. The
    // lookup button below ignores the result instead, so a failed pick leaves the other boxes as
    // they were.
    OnLeave(ui->PayID, [this] {
        if (ui->PayID->text().trimmed().isEmpty() || ui->PayID->isReadOnly()) return;
        if (!LoadSettlement(true)) {
            ClearScreen();
            ui->PayID->setFocus();
        }
    });
    OnLeave(ui->PayDate, [this] { checkPayDate(); });
    OnLeave(ui->Payment, [this] { checkPayment(); });
    connect(ui->SearchCmd2, &QPushButton::clicked, this, [this] {
        const QString picked = PickFromLookup(this, LookupRequest{S("LoanPop"), QString(), S("LoanID")});
        if (!picked.isEmpty()) {
            ui->LoanID->setText(picked);
            LoadLoan();
        }
    });
    connect(ui->Command3, &QPushButton::clicked, this, [this] {
        const QString picked = PickFromLookup(this, S("SettlePop"));
        if (!picked.isEmpty()) {
            ui->PayID->setText(picked);
            LoadSettlement(false);
        }
    });
    connect(ui->CalSearch2, &QPushButton::clicked, this, [this] { PickDateInto(ui->PayDate); });
    connect(ui->Command1, &QPushButton::clicked, this, &LoanSettlementfrm::SettleCmd_Click);
    connect(ui->Command4, &QPushButton::clicked, this, &LoanSettlementfrm::DeleteCmd_Click);
    connect(ui->Command5, &QPushButton::clicked, this, &LoanSettlementfrm::ClearScreen);
    connect(ui->Command2, &QPushButton::clicked, this, &QDialog::reject);
}

LoanSettlementfrm::~LoanSettlementfrm() = default;

// QDialog::reject also ends here, so HandOverText is emptied on Command2 and Escape alike and no
// leftover text stays in that shared global after the dialog.
void LoanSettlementfrm::done(int r)
{
    HandOverText.clear();
    QDialog::done(r);
}

// Returns the screen to its unlocked state with no record and both actions disabled. DiscAmt and
// IntAmt are not in the list, so each loader sets them itself. The remembered customer and
// schedule number go too, otherwise a later posting could carry those of the previous record.
void LoanSettlementfrm::ClearScreen()
{
    for (QLineEdit* b : {ui->PayID, ui->PayDate, ui->NextDueDate, ui->CustName, ui->Payment, ui->TrxDate, ui->LoanID,
                         ui->LoanAmt, ui->LoanTerm, ui->LoanTypeID, ui->TotPay, ui->LoanBal, ui->CompCode})
        b->clear();
    custId_.clear();
    schId_ = 0;
    for (QLineEdit* b : {ui->LoanID, ui->PayDate, ui->Payment, ui->PayID}) b->setReadOnly(false);
    ui->SearchCmd2->setEnabled(true);
    ui->CalSearch2->setEnabled(true);
    ui->Command3->setEnabled(true);
    ui->Command1->setEnabled(false);
    ui->Command4->setEnabled(false);
    ui->PaymentRecordDG->setRowCount(0);
}

// Replaces the grid's rows with the loan's payments. A DbError is not caught here: the loaders
// report it, while the two actions ignore it because their own work is already done. The table
// owns the items handed to setItem and deletes the old ones when they are replaced.
void LoanSettlementfrm::FillPaymentGrid(const QString& loanId)
{
    const Recordset rs = ReadSettlementPaymentRows(loanId);
    QTableWidget* g = ui->PaymentRecordDG;
    g->setRowCount(rs.rowCount());
    for (int r = 0; r < rs.rowCount(); ++r) {
        const QString cells[] = {rs.text(r, "PayID"), rs.text(r, "SchID"), FormatDate(rs.value(r, "PayDate")),
                                 rs.money(r, "PayAmt").toDisplay(), rs.money(r, "IntAmt").toDisplay(),
                                 rs.money(r, "CollectorAmt").toDisplay(), rs.money(r, "ChargeAmt").toDisplay(),
                                 rs.money(r, "DiscAmt").toDisplay(), rs.money(r, "NewLoanBal").toDisplay(),
                                 rs.text(r, "PaymentStatus")};
        for (int c = 0; c < 10; ++c) g->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
}

// Shows a loan ready to be settled. Returns false after a message when the loan is unknown,
// belongs to another company or cannot be read; the first two also clear the screen.
bool LoanSettlementfrm::LoadLoan()
{
    BusyCursor busy;
    // Kept in a variable because ClearScreen empties the box before the number is used again for
    // the grid.
    const QString code = ui->LoanID->text().trimmed();
    try {
        const SettlementRead read = ReadSettlementLoan(code);
        const Recordset& rs = read.row;
        if (read.find == SettlementFind::NotFound) {
            // The wait cursor is taken off before the message, which would otherwise be answered
            // under it.
            busy.restore();
            MsgBox(tr("Loan record %1 not found").arg(code), MsgCritical, ActionTitle);
            ClearScreen();
            return false;
        }
        const QString comp = read.CompCode;
        if (read.find == SettlementFind::OtherCompany) {
            busy.restore();
            MsgBox(tr("Laon ID %1 belong to company %2").arg(code, comp), MsgCritical, ActionTitle);
            ClearScreen();
            return false;
        }
        // Has to run before the boxes are filled, since it wipes them, and before the locks below,
        // since it unlocks everything.
        ClearScreen();
        ui->LoanID->setText(rs.text(0, "LoanID"));
        ui->CustName->setText(rs.text(0, "CustName") + S(" ") + rs.text(0, "CustNIC"));
        ui->CompCode->setText(comp);
        ui->TrxDate->setText(FormatDate(rs.value(0, "TrxDate")));
        ui->NextDueDate->setText(FormatDate(rs.value(0, "NextDueDate")));
        ui->LoanAmt->setText(money(rs, "LoanAmt"));
        ui->LoanTerm->setText(QString::number(rs.integer(0, "LoanTerm")));
        ui->LoanTypeID->setText(rs.text(0, "LoanTypeID"));
        ui->TotPay->setText(money(rs, "TotPay"));
        ui->LoanBal->setText(money(rs, "LoanBal"));
        ui->DiscAmt->setText(S("0.00"));
        ui->IntAmt->setText(S("0.00"));
        custId_ = rs.text(0, "CustID");
        // A new settlement gets its number from PostSettlement, so none can be typed or looked up
        // until the screen is cleared.
        ui->PayID->setReadOnly(true);
        ui->Command3->setEnabled(false);
        ui->Command1->setEnabled(true);
        FillPaymentGrid(code);
    } catch (const DbError& e) {
        busy.restore();
        MsgBox(S("an error occur during reading record\n") + e.text(), MsgCritical, ActionTitle);
        return false;
    }
    return true;
}

// Shows a posted settlement for viewing or deletion. Its flag is unnamed because the result does
// not depend on it; the callers differ only in what they do on failure. A refused number returns
// before ClearScreen, so what was on screen stays.
bool LoanSettlementfrm::LoadSettlement(bool)
{
    BusyCursor busy;
    const QString code = ui->PayID->text().trimmed();
    try {
        const SettlementRead read = ReadSettlementPayment(code);
        const Recordset& rs = read.row;
        if (read.find == SettlementFind::NotFound) {
            busy.restore();
            MsgBox(tr("Record not found or this is not Settlement Payment"), MsgCritical, ActionTitle);
            return false;
        }
        const QString comp = read.CompCode;
        if (read.find == SettlementFind::OtherCompany) {
            busy.restore();
            MsgBox(tr("Settlement ID %1 belong to company %2").arg(code, comp), MsgCritical, ActionTitle);
            return false;
        }
        ClearScreen();
        const Money payAmt = rs.money(0, "PayAmt"), disc = rs.money(0, "DiscAmt");
        ui->PayID->setText(rs.text(0, "PayID"));
        ui->LoanID->setText(rs.text(0, "LoanID"));
        ui->CustName->setText(rs.text(0, "CustName") + S(" ") + rs.text(0, "CustNIC"));
        ui->CompCode->setText(comp);
        ui->PayDate->setText(FormatDate(rs.value(0, "PayDate")));
        // PayAmt includes the discount, so the money actually paid is the difference: with PayAmt
        // 1000.00 and DiscAmt 100.00 the box shows 900.00.
        ui->Payment->setText((payAmt - disc).toDisplay());
        ui->TrxDate->setText(FormatDate(rs.value(0, "TrxDate")));
        ui->NextDueDate->setText(FormatDate(rs.value(0, "NextDueDate")));
        ui->LoanAmt->setText(money(rs, "LoanAmt"));
        ui->LoanTerm->setText(QString::number(rs.integer(0, "LoanTerm")));
        ui->LoanTypeID->setText(rs.text(0, "LoanTypeID"));
        // Takes the settlement back out of the loan's figures. With TotPay 5000.00 and PayAmt
        // 1000.00 the screen shows 4000.00 paid and a balance of 1000.00. DeleteCmd_Click later
        // reads PayAmt from the LoanBal box, so that box must keep this value.
        ui->TotPay->setText((rs.money(0, "TotPay") - payAmt).toDisplay());
        ui->LoanBal->setText(payAmt.toDisplay());
        ui->DiscAmt->setText(disc.toDisplay());
        ui->IntAmt->setText(money(rs, "IntAmt"));
        custId_ = rs.text(0, "CustID");
        schId_ = int(rs.integer(0, "SchID"));
        // A posted settlement cannot be altered, only deleted, so its inputs are locked. PayID
        // stays open, which lets another number be typed straight away.
        for (QLineEdit* b : {ui->LoanID, ui->PayDate, ui->Payment}) b->setReadOnly(true);
        ui->SearchCmd2->setEnabled(false);
        ui->CalSearch2->setEnabled(false);
        ui->Command4->setEnabled(true);
        FillPaymentGrid(ui->LoanID->text());
    } catch (const DbError& e) {
        busy.restore();
        MsgBox(S("An error occur during reading the record\n") + e.text(), MsgCritical, ActionTitle);
        return false;
    }
    return true;
}

// Rewrites an accepted date as dd-MM-yyyy. An empty box passes, so the user can leave it freely;
// SettleCmd_Click is where the date becomes compulsory.
void LoanSettlementfrm::checkPayDate()
{
    const QString t = ui->PayDate->text().trimmed();
    if (t.isEmpty() || ui->PayDate->isReadOnly()) return;
    if (const auto d = ParseTypedDate(t)) {
        ui->PayDate->setText(d->toString(S("dd-MM-yyyy")));
        return;
    }
    MsgBox(tr("Invalid Date"), MsgCritical, ActionTitle);
    ui->PayDate->setFocus();
}

// Checks the typed payment against the balance and previews the discount it leaves. An empty box
// resets the discount to zero without complaint, and a locked box is skipped so that a loaded
// settlement keeps its stored discount.
void LoanSettlementfrm::checkPayment()
{
    if (ui->Payment->isReadOnly()) return;
    const QString t = ui->Payment->text().trimmed();
    if (t.isEmpty()) {
        ui->DiscAmt->setText(S("0.00"));
        return;
    }
    const auto m = Money::parse(t);
    if (!m) {
        MsgBox(tr("Invalid Amount"), MsgCritical, ActionTitle);
        ui->Payment->setFocus();
        return;
    }
    // The amount is rounded to cents before it is compared. No result means the payment is refused
    // as above the balance; with no loan loaded the balance box is empty and counts as zero.
    const auto rebate = SettlementRebate(boxMoney(ui->LoanBal->text()), m->roundHalfAway(2));
    if (!rebate) {
        MsgBox(tr("Payment Amount cannot more than Loan Balance"), MsgCritical, ActionTitle);
        ui->Payment->setFocus();
        return;
    }
    ui->Payment->setText(m->toDisplay());
    ui->IntAmt->setText(S("0.00"));
    ui->DiscAmt->setText(rebate->toDisplay());
}

// Checks the input, asks for confirmation, posts the settlement and then refreshes the screen.
// Nothing is stored before the user answers yes.
void LoanSettlementfrm::SettleCmd_Click()
{
    if (ui->PayDate->text().trimmed().isEmpty()) {
        MsgBox(tr("Date is require"), MsgCritical, ActionTitle);
        return;
    }
    // An empty box is turned into zero so that it meets the same refusal as a typed 0. Unreadable
    // text ends there as well, because boxMoney makes it zero.
    if (ui->Payment->text().trimmed().isEmpty()) ui->Payment->setText(S("0"));
    const Money amount = boxMoney(ui->Payment->text());
    if (amount.isZero()) {
        MsgBox(tr("Payment is require"), MsgCritical, ActionTitle);
        return;
    }
    // Parsed again although the box was checked on leaving: that check only warns and leaves the
    // wrong text in place.
    const auto payDate = ParseTypedDate(ui->PayDate->text());
    if (!payDate) {
        MsgBox(tr("Invalid Date"), MsgCritical, ActionTitle);
        return;
    }
    const QString shown = ui->Payment->text();
    if (MsgBox(tr("Confirm to Settle Loan Amount %1 ?").arg(shown), MsgYesNo | MsgExclamation, ActionTitle) != MsgResYes)
        return;
    SettlementPostInput in;
    in.LoanID = ui->LoanID->text().trimmed();
    in.CustID = custId_;
    in.CompCode = ui->CompCode->text();
    in.PayDate = *payDate;
    in.settleAmount = amount;
    in.LoanBal = boxMoney(ui->LoanBal->text());
    in.IntAmt = boxMoney(ui->IntAmt->text());
    // A loan without a readable next due date passes on an invalid QDate.
    in.NextDueDate = ParseDate(ui->NextDueDate->text().trimmed()).value_or(QDate());
    in.PaymentStatus = ui->PaymentStatus->text();
    // Declared outside the block so that the cursor guard ends with the posting and the messages
    // below appear under the normal cursor.
    SettlementOutcome o;
    {
        BusyCursor busy;
        o = PostSettlement(in);
    }
    if (!o.ok) {
        MsgBox(S("An error occur during saving record\n") + o.error, MsgCritical, ActionTitle);
        return;
    }
    // The number and discount come from the posting itself and replace the previewed discount.
    ui->PayID->setText(o.PayID);
    ui->DiscAmt->setText(o.DiscAmt.toDisplay());
    // The settlement is already stored here, so a failed refresh must not be shown as a failed
    // settlement; the grid merely keeps its old rows.
    try {
        FillPaymentGrid(in.LoanID);
    } catch (const DbError&) {
    }
    WriteDayLogLine(ActionTitle + S(" Loan ID ") + in.LoanID + S(" Settled"));
    MsgBox(tr("Loan %1 settled").arg(in.LoanID), MsgInformation, ActionTitle);
    // Keeps the same settlement from being posted a second time; another one needs a fresh
    // LoadLoan.
    ui->Command1->setEnabled(false);
}

// Deletes the settlement on screen after confirmation. The input is what LoadSettlement put in the
// boxes, together with custId_ and schId_, so it describes the payment as it was when loaded.
void LoanSettlementfrm::DeleteCmd_Click()
{
    const QString code = ui->PayID->text().trimmed();
    if (MsgBox(tr("Confirm to delete Settlement %1 ?").arg(code), MsgYesNo | MsgExclamation, ActionTitle) != MsgResYes)
        return;
    SettlementDeleteInput in;
    in.PayID = code;
    in.LoanID = ui->LoanID->text().trimmed();
    in.CustID = custId_;
    in.SchID = schId_;
    in.NextDueDate = ParseDate(ui->NextDueDate->text().trimmed()).value_or(QDate());
    // The LoanBal box holds the payment's full PayAmt, discount included; the Payment box holds
    // the smaller amount without it.
    in.PayAmt = boxMoney(ui->LoanBal->text());
    in.DiscAmt = boxMoney(ui->DiscAmt->text());
    in.IntAmt = boxMoney(ui->IntAmt->text());
    SettlementOutcome o;
    {
        BusyCursor busy;
        o = DeleteSettlement(in);
    }
    if (!o.ok) {
        MsgBox(S("An error occur during deleting record\n") + o.error, MsgCritical, ActionTitle);
        return;
    }
    // As after settling, a failed refresh is ignored because the deletion has gone through.
    try {
        FillPaymentGrid(in.LoanID);
    } catch (const DbError&) {
    }
    WriteDayLogLine(ActionTitle + S(" Settlement ID ") + code + S(" deleted"));
    MsgBox(tr("Settlement payment deleted"), MsgInformation, ActionTitle);
    ui->Command4->setEnabled(false);
}
