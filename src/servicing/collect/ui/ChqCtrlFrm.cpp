/*
 * Runs the screen on which a loan's cheques are listed, added, amended and removed. LoadChequeLoan
 * checks the typed or picked code, remembers the loan in loanId_ and has showCheques fill the
 * grid, with each row's SeqNo stored in its first cell. Cmd2_Click copies a grid row to the entry
 * boxes and its SeqNo to loadedSeq_, which Cmd3_Click and Cmd4_Click then amend or remove;
 * Cmd1_Click adds a new cheque. The three writers build their entry with readEntry and end in
 * done, which logs, reports, clears the boxes and reads the grid again.
 */
#include "servicing/collect/ui/ChqCtrlFrm.h"
#include "core/ui/firstbox.h"
#include "core/datecheck.h"
#include "core/dates.h"
#include "core/format.h"
#include "core/globals.h"
#include "core/logs.h"
#include "core/prompts.h"
#include "core/ui/openers.h"
#include "core/ui/screenrules.h"
#include "servicing/collect/ui/collectui.h"
#include "ui_ChqCtrlFrm.h"
#include <QApplication>
#include <QKeyEvent>

ChqCtrlFrm::ChqCtrlFrm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::ChqCtrlFrm>())
{
    ui->setupUi(this);
    LimitToColumns(this, QStringLiteral("ChqMast"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(ActionTitle + QStringLiteral(" - ") + CurrentCompDesc);
    // The opener's title in English; the Chinese window keeps its own name.
    ui->ChqLbl->setText(ChineseLanguage ? tr("Cheque Control") : ActionTitle);
    ui->LoanID->installEventFilter(this);
    OnLeave(ui->LoanID, [this] {
        ui->LoanID->setText(ui->LoanID->text().toUpper());
        if (!ui->LoanID->text().trimmed().isEmpty()) LoadChequeLoan();
    });
    OnLeave(ui->ChqDate, [this] {
        const QString t = ui->ChqDate->text().trimmed();
        // An empty date passes here, so the user can move about freely; Cmd1_Click and Cmd3_Click
        // insist on one.
        if (t.isEmpty()) return;
        if (const auto d = ParseTypedDate(t)) {
            ui->ChqDate->setText(d->toString(QStringLiteral("dd-MM-yyyy")));
            return;
        }
        MsgBox(tr("Invalid Date, Please check"), MsgCritical, ActionTitle);
        ui->ChqDate->setFocus();
    });
    OnLeave(ui->ChqAmt, [this] {
        const QString t = ui->ChqAmt->text().trimmed();
        if (t.isEmpty()) return;
        // A cheque is for an amount above nothing.
        if (const auto m = Money::parse(t); m && *m > Money()) {
            ui->ChqAmt->setText(m->toPlain());
            return;
        }
        MsgBox(tr("Invalid Cheque Amount, Please check"), MsgCritical, ActionTitle);
        ui->ChqAmt->setFocus();
    });
    OnLeave(ui->ChqBank, [this] { ui->ChqBank->setText(ui->ChqBank->text().toUpper()); });
    // A number typed anew is no longer the row Edit took.
    connect(ui->ChqNo, &QLineEdit::textEdited, this, [this] {
        loadedSeq_ = 0;
        ui->ChqStatus->clear();
    });
    connect(ui->SearchCmd, &QPushButton::clicked, this, [this] {
        const QString picked = OpenLookup(this, {QStringLiteral("LoanPop")});
        if (picked.isEmpty()) return;
        ui->LoanID->setText(picked);
        // Setting the text does not load the loan by itself, so the picked code is loaded here.
        LoadChequeLoan();
    });
    connect(ui->Cmd1, &QPushButton::clicked, this, &ChqCtrlFrm::Cmd1_Click);
    connect(ui->Cmd2, &QPushButton::clicked, this, &ChqCtrlFrm::Cmd2_Click);
    connect(ui->Cmd3, &QPushButton::clicked, this, &ChqCtrlFrm::Cmd3_Click);
    connect(ui->Cmd4, &QPushButton::clicked, this, &ChqCtrlFrm::Cmd4_Click);
    connect(ui->ExitCmd, &QPushButton::clicked, this, &QDialog::reject);
    ui->ChqDG->setRowCount(0);
    FocusFirstBoxOnOpen(this);
}

// HandOverText is shared beyond this window, so it is emptied here rather than left for the next
// reader.
ChqCtrlFrm::~ChqCtrlFrm() { HandOverText.clear(); }

bool ChqCtrlFrm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->LoanID && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Looked up as typed; leaving the box upper-cases it.
            if (!ui->LoanID->text().trimmed().isEmpty()) LoadChequeLoan();
            // The key is consumed, as QDialog would otherwise take Enter as a press of its default
            // button.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ChqCtrlFrm::failed(const QString& what, const QString& error)
{
    MsgBox(QStringLiteral("an error occur during ") + what + QLatin1Char('\n') + error, MsgCritical, ActionTitle);
}

void ChqCtrlFrm::showCheques()
{
    // Stays empty without a loan or when the read fails, so the grid is emptied rather than left
    // with the rows of an earlier loan.
    Recordset rs;
    if (!loanId_.isEmpty()) {
        try {
            rs = ReadRegisterCheques(loanId_);
        } catch (const DbError& e) {
            failed(QStringLiteral("reading cheque record"), e.text());
        }
    }
    ui->ChqDG->clearContents();
    ui->ChqDG->setRowCount(rs.rowCount());
    for (int r = 0; r < rs.rowCount(); ++r) {
        CollectSetRow(ui->ChqDG, r,
                      {rs.text(r, QStringLiteral("ChqNo")), FormatDate(rs.value(r, QStringLiteral("ChqDate"))),
                       rs.money(r, QStringLiteral("ChqAmt")).toPlain(), rs.text(r, QStringLiteral("ChqBank")),
                       rs.text(r, QStringLiteral("ChqStatus"))},
                      {2});
        // The SeqNo travels unseen with the cheque number's cell; Cmd2_Click reads it back to know
        // which stored row is meant.
        ui->ChqDG->item(r, 0)->setData(Qt::UserRole, rs.integer(r, QStringLiteral("SeqNo")));
    }
}

void ChqCtrlFrm::clearEntry()
{
    for (QLineEdit* e : {ui->ChqNo, ui->ChqDate, ui->ChqAmt, ui->ChqBank, ui->ChqStatus}) e->clear();
    // With the status box cleared as well, nothing can be amended or removed until a row is taken
    // from the grid again.
    loadedSeq_ = 0;
}

void ChqCtrlFrm::ClearChequeScreen()
{
    ui->LoanID->clear();
    ui->LoanDate->clear();
    ui->CustName->clear();
    // Cleared before showCheques, which reads by loanId_ and would otherwise list the old loan's
    // cheques again.
    loanId_.clear();
    custId_.clear();
    ui->GridCaption->clear();
    showCheques();
    clearEntry();
}

void ChqCtrlFrm::LoadChequeLoan()
{
    const QString code = ui->LoanID->text().trimmed();
    ChequeLoan l;
    ChequeLoanFind f;
    try {
        // Lives only inside the try block, so the busy cursor is gone before a message box opens.
        BusyCursor busy;
        f = ReadChequeLoan(code, l);
    } catch (const DbError& e) {
        failed(QStringLiteral("reading loan record"), e.text());
        return;
    }
    if (f == ChequeLoanFind::NotFound) {
        MsgBox(tr("Loan ID not found"), MsgCritical, ActionTitle);
        ClearChequeScreen();
        // The code box keeps the focus: no cheque is added or changed on the cleared screen.
        ui->LoanID->setFocus();
        return;
    }
    if (f == ChequeLoanFind::OtherUsersLoan) {
        MsgBox(tr("No deny in %1's data").arg(l.UserID), MsgCritical, ActionTitle);
        ClearChequeScreen();
        ui->LoanID->setFocus();
        return;
    }
    // Set only after both refusals have returned, so these name a loan that was found and that the
    // user may work on.
    loanId_ = l.LoanID;
    custId_ = l.CustID;
    ui->LoanID->setText(l.LoanID);
    ui->LoanDate->setText(FormatDate(l.TrxDate));
    ui->CustName->setText(l.CustName);
    ui->GridCaption->setText(tr("Cheque for %1").arg(l.LoanID));
    // The form has to define header items for columns 3 and 4, as horizontalHeaderItem returns
    // null for a column without one.
    ui->ChqDG->horizontalHeaderItem(3)->setText(tr("Bank", "loan shown"));
    ui->ChqDG->horizontalHeaderItem(4)->setText(tr("Status", "loan shown"));
    showCheques();
}

// Fills the entry from the boxes. With needAll, a missing or unreadable date or amount, or an
// amount not above zero, gives false and leaves the entry's date and amount unset; without it they
// fall back to an invalid date and a default amount, and the result is always true.
bool ChqCtrlFrm::readEntry(ChequeEntry& e, bool needAll)
{
    // The loaded loan's code goes before the text in the box, which counts only while no loan is
    // loaded.
    e.LoanID = loanId_.isEmpty() ? ui->LoanID->text().trimmed() : loanId_;
    e.ChqNo = ui->ChqNo->text().trimmed();
    e.ChqBank = ui->ChqBank->text().trimmed().toUpper();
    e.SeqNo = loadedSeq_;
    const auto d = ParseTypedDate(ui->ChqDate->text());
    const auto m = Money::parse(ui->ChqAmt->text().trimmed());
    if (needAll && (!d || !m || *m <= Money())) return false;
    e.ChqDate = d.value_or(QDate());
    e.ChqAmt = m.value_or(Money());
    return true;
}

void ChqCtrlFrm::done(const QString& number, const QString& message, const char* logWord)
{
    // logWord carries its own leading space: number 123456 with " added" ends the line in "Cheque
    // No 123456 added".
    WriteDayLogLine(ActionTitle + QStringLiteral(" - Cheque No ") + number + QString::fromLatin1(logWord));
    MsgBox(message, MsgInformation, ActionTitle);
    // Cleared only after a successful write; the failure paths return earlier and leave the typed
    // values for correction.
    clearEntry();
    showCheques();
}

void ChqCtrlFrm::Cmd1_Click()
{
    if (ui->LoanID->text().trimmed().isEmpty()) {
        MsgBox(tr("Loan ID is required"), MsgCritical, ActionTitle);
        return;
    }
    const QString number = ui->ChqNo->text().trimmed();
    ChequeEntry e;
    // The tests run from left to right, so the entry is read only once number and bank are filled
    // in.
    if (number.isEmpty() || ui->ChqBank->text().trimmed().isEmpty() || !readEntry(e, true)) {
        MsgBox(tr("Cheque No, Cheque Amount, Cheque Date and Bank is required"),
               MsgCritical, ActionTitle);
        return;
    }
    if (MsgBox(tr("Add %1 Cheque No ?").arg(number), MsgYesNo | MsgQuestion, ActionTitle) != MsgResYes)
        return;
    // Drops the SeqNo that readEntry took from loadedSeq_: boxes filled from a grid row are added
    // as a new cheque, not tied to that row.
    e.SeqNo = 0;
    const ChequeOutcome o = AddCheque(e);
    if (o.result == ChequeResult::Exists) {
        MsgBox(tr("Cheque No %1 existed").arg(number), MsgCritical, ActionTitle);
        return;
    }
    if (o.result != ChequeResult::Done) {
        failed(QStringLiteral("adding cheque"), o.error);
        return;
    }
    done(number, tr("Cheque No %1 added").arg(number), " added");
}

void ChqCtrlFrm::Cmd2_Click()
{
    const int row = ui->ChqDG->currentRow();
    // currentRow is -1 when no cell is current, and the cell read further down needs a real row.
    if (ui->LoanID->text().trimmed().isEmpty() || ui->ChqDG->rowCount() == 0 || row < 0) {
        QApplication::beep();
        return;
    }
    ui->ChqNo->setText(CollectCellText(ui->ChqDG, row, 0));
    ui->ChqDate->setText(CollectCellText(ui->ChqDG, row, 1));
    ui->ChqAmt->setText(CollectCellText(ui->ChqDG, row, 2));
    ui->ChqBank->setText(CollectCellText(ui->ChqDG, row, 3));
    ui->ChqStatus->setText(CollectCellText(ui->ChqDG, row, 4));
    // Setting the texts above does not trigger the reset tied to typing in ChqNo, so this number
    // stays valid until the user edits the box.
    loadedSeq_ = ui->ChqDG->item(row, 0)->data(Qt::UserRole).toLongLong();
}

void ChqCtrlFrm::Cmd3_Click()
{
    if (ui->LoanID->text().trimmed().isEmpty()) {
        MsgBox(tr("Loan ID is required"), MsgCritical, ActionTitle);
        return;
    }
    const QString number = ui->ChqNo->text().trimmed();
    const QString status = ui->ChqStatus->text();
    ChequeEntry e;
    // Evaluated before the status test, so the entry is complete whenever the code gets past the
    // refusal below.
    const bool filled = !number.isEmpty() && !ui->ChqBank->text().trimmed().isEmpty() && readEntry(e, true);
    if (!filled || status != QLatin1String("NEW")) {
        // An empty status means that no row is taken, and it gets the message about required
        // fields even if all the boxes are filled. Only a status that is present and not NEW is
        // named to the user.
        if (!status.isEmpty() && status != QLatin1String("NEW"))
            MsgBox(tr("Cannot amend or remove cheque status %1").arg(status), MsgCritical, ActionTitle);
        else
            MsgBox(tr("Cheque No, Cheque Amount, Cheque Date and Bank is required"),
                   MsgCritical, ActionTitle);
        return;
    }
    if (MsgBox(tr("Confirm to change cheque No %1 ?").arg(number), MsgYesNo | MsgQuestion, ActionTitle) != MsgResYes)
        return;
    const ChequeOutcome o = UpdateCheque(e);
    if (o.result == ChequeResult::NotFound) {
        MsgBox(tr("Cheque No %1 not found").arg(number), MsgCritical, ActionTitle);
        // The grid still lists a cheque that is no longer stored, so it is read again.
        showCheques();
        return;
    }
    // The status box shows what was read earlier, and the cheque may have changed since. The
    // message therefore names the status returned by UpdateCheque.
    if (o.result == ChequeResult::NotNew) {
        MsgBox(tr("Cannot amend or remove cheque status %1").arg(o.status), MsgCritical, ActionTitle);
        return;
    }
    if (o.result != ChequeResult::Done) {
        failed(QStringLiteral("updating cheque"), o.error);
        return;
    }
    done(number, tr("Cheque No %1 amended").arg(number), " amended");
}

void ChqCtrlFrm::Cmd4_Click()
{
    const QString number = ui->ChqNo->text().trimmed();
    const QString status = ui->ChqStatus->text();
    // Removal asks only for a number and the status NEW; date, amount and bank may be blank or
    // unreadable.
    if (status != QLatin1String("NEW") || number.isEmpty()) {
        if (!status.isEmpty() && status != QLatin1String("NEW"))
            MsgBox(tr("Cannot remove %1 Cheque status").arg(status), MsgCritical, ActionTitle);
        else
            MsgBox(tr("Cheque No, Cheque Amount and Cheque Date is required"),
                   MsgCritical, ActionTitle);
        return;
    }
    if (MsgBox(tr("Confirm to remove Cheque No %1 ?").arg(number), MsgYesNo | MsgQuestion, ActionTitle) != MsgResYes)
        return;
    ChequeEntry e;
    // The result can be ignored, since without needAll the read does not fail.
    readEntry(e, false);
    const ChequeOutcome o = RemoveCheque(e);
    if (o.result == ChequeResult::NotFound) {
        MsgBox(tr("Cheque No %1 not exist").arg(number), MsgCritical, ActionTitle);
        showCheques();
        return;
    }
    // A cheque tied to a payment is refused by RemoveCheque even though the screen shows it as
    // NEW.
    if (o.result == ChequeResult::Used) {
        MsgBox(tr("Cheque No %1 used by payment, cannot remove").arg(number), MsgCritical, ActionTitle);
        return;
    }
    if (o.result == ChequeResult::NotNew) {
        MsgBox(tr("Cannot remove %1 Cheque status").arg(o.status), MsgCritical, ActionTitle);
        return;
    }
    // Results not handled above end here with the error text, so done runs only for a removal that
    // went through.
    if (o.result != ChequeResult::Done) {
        failed(QStringLiteral("removing cheque"), o.error);
        return;
    }
    done(number, tr("Cheque No %1 deleted").arg(number), " deleted");
}
