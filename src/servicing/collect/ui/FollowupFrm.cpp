/*
 * Records follow-up calls on loans and shows which calls are due. A loan enters the form from a
 * row of the due list, a typed code or a lookup, and each way fills in the contacts and the loan's
 * history. Opening a history row puts it in the same entry fields, locked and in another colour;
 * Command2 turns them back into a new entry. HisDate is the shared mark between the two states:
 * filled, it makes the save refuse. After a save or an unknown code, ResetFollowUpScreen empties
 * the form and reloads the lists.
 */
#include "servicing/collect/ui/FollowupFrm.h"
#include "core/ui/firstbox.h"
#include "core/datecheck.h"
#include "core/dates.h"
#include "core/format.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "core/ui/CalendarFrm.h"
#include "core/ui/lists_ui.h"
#include "core/ui/openers.h"
#include "core/ui/screenrules.h"
#include "servicing/collect/ui/collectui.h"
#include "ui_FollowupFrm.h"
#include <QApplication>
#include <QKeyEvent>

namespace {
// Yellow marks a new entry, red a history row that is only being viewed.
const char* kYellow = "background-color: rgb(255, 255, 192);";
const char* kRed = "background-color: rgb(255, 192, 192);";
}

FollowupFrm::FollowupFrm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::FollowupFrm>())
{
    ui->setupUi(this);
    LimitToColumns(this, QStringLiteral("FollowUpMast"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    TabMovesFocus(this);
    // Must be set before ResetFollowUpScreen below, which builds the window title from it.
    prefix_ = tr("Follow Up - ");
    ui->HisLoanID->installEventFilter(this);
    // The upper-casing comes first so that the lookup uses the code as shown. A blank code is not
    // looked up.
    OnLeave(ui->HisLoanID, [this] {
        ui->HisLoanID->setText(ui->HisLoanID->text().toUpper());
        if (!ui->HisLoanID->text().trimmed().isEmpty()) LoadFollowUpLoan();
    });
    OnLeave(ui->NextCall, [this] {
        const QString t = ui->NextCall->text().trimmed();
        if (t.isEmpty()) return;
        if (const auto d = ParseTypedDate(t)) {
            ui->NextCall->setText(d->toString(QStringLiteral("dd-MM-yyyy")));
            return;
        }
        MsgBox(tr("Invalid date, Please Check!"), MsgCritical, ActionTitle);
        ui->NextCall->setFocus();
    });
    // A new page size takes effect through a fresh read of the due list.
    connect(ui->iLimit, &QComboBox::currentIndexChanged, this, [this] {
        due_.setLimit(ui->iLimit->currentText().toInt());
        LoadDueCallList();
    });
    // The list is read again only when the pager could move, so pressing the button at the end of
    // the list costs nothing.
    connect(ui->Command5, &QPushButton::clicked, this, [this] {
        if (due_.next()) LoadDueCallList();
    });
    connect(ui->Command6, &QPushButton::clicked, this, [this] {
        if (due_.prev()) LoadDueCallList();
    });
    connect(ui->NextCallDG, &QTableWidget::cellDoubleClicked, this, [this] { takeDueRow(); });
    connect(ui->FollowUpDG, &QTableWidget::cellDoubleClicked, this, [this] { showHistoryRow(); });
    // The picked code is looked up directly, because setting the text does not trigger the leave
    // handler.
    connect(ui->SearchCmd, &QPushButton::clicked, this, [this] {
        const QString picked = OpenLookup(this, {QStringLiteral("LoanPop")});
        if (picked.isEmpty()) return;
        ui->HisLoanID->setText(picked);
        LoadFollowUpLoan();
    });
    connect(ui->Command1, &QPushButton::clicked, this, [this] { PickDateInto(ui->NextCall); });
    connect(ui->SaveCmd, &QPushButton::clicked, this, &FollowupFrm::SaveCmd_Click);
    connect(ui->Command2, &QPushButton::clicked, this, &FollowupFrm::Command2_Click);
    connect(ui->Command3, &QPushButton::clicked, this, [this] {
        if (ui->HisCustID->text().isEmpty()) {
            MsgBox(tr("No Customer Code found"), MsgCritical, ActionTitle);
            return;
        }
        // The globals carry the customer to the opened screen and are cleared once the call
        // returns, so no later screen picks them up.
        HandOverText = QStringLiteral("Edit Customer");
        HandOverCustID = ui->HisCustID->text();
        CollectOpen(QStringLiteral("NewCustFrm"));
        HandOverCustID.clear();
        HandOverText.clear();
    });
    connect(ui->Command4, &QPushButton::clicked, this, [this] {
        if (ui->HisLoanID->text().isEmpty()) return;
        HandOverText = QStringLiteral("Edit Loan");
        HandOverLoanID = ui->HisLoanID->text();
        CollectOpen(QStringLiteral("NewLoanFrm"));
        HandOverLoanID.clear();
        HandOverText.clear();
    });
    connect(ui->CancelCmd, &QPushButton::clicked, this, &QDialog::reject);

    {
        // Without the blocker, selecting the entry could fire the handler above and read the due
        // list once more before the screen is reset.
        const QSignalBlocker block(ui->iLimit);
        ui->iLimit->setCurrentIndex(0);
    }
    // Set by hand, as the blocked signal does not pass the limit on. It has to precede the reset,
    // which does the first read.
    due_.setLimit(6);
    ResetFollowUpScreen();
    FocusFirstBoxOnOpen(this);
}

FollowupFrm::~FollowupFrm() { HandOverText.clear(); }

void FollowupFrm::showError(const QString& what, const QString& error)
{
    MsgBox(QStringLiteral("an error occur during ") + what + QLatin1Char('\n') + error, MsgCritical, ActionTitle);
}

void FollowupFrm::setEntryColours(bool history)
{
    const QString sheet = QString::fromLatin1(history ? kRed : kYellow);
    for (QWidget* w : std::initializer_list<QWidget*>{ui->HisDate, ui->HisTime, ui->HisLoanID, ui->HisStatus, ui->NextCall,
                                                     ui->HisUserID, ui->HisRemarks})
        w->setStyleSheet(sheet);
}

// Starts from the application palette, so passing false brings back the normal text colour. Red
// marks a loan taken from the due list, normal one that was looked up.
void FollowupFrm::setLoanTextColour(bool red)
{
    QPalette p = QApplication::palette();
    if (red) p.setColor(QPalette::Text, Qt::red);
    for (QWidget* w : std::initializer_list<QWidget*>{ui->LoanID, ui->CustName, ui->Contact1, ui->Contact2, ui->Contact3,
                                                     ui->Contact4, ui->HisDate, ui->HisTime, ui->HisLoanID, ui->NextCall,
                                                     ui->HisUserID, ui->HisRemarks, ui->FollowUpDG})
        w->setPalette(p);
}

// Locks saving and changing the loan while a history row is on view. Date, remarks and status
// boxes are not disabled by this.
void FollowupFrm::setEntryEnabled(bool on)
{
    ui->SaveCmd->setEnabled(on);
    ui->SearchCmd->setEnabled(on);
    ui->HisLoanID->setEnabled(on);
}

// Fields are emptied before the lists load, so the history read at the end runs with an empty loan
// code rather than the previous one.
void FollowupFrm::ResetFollowUpScreen()
{
    try {
        const QDateTime now = ServerNow();
        // The AP part makes this a 12-hour clock: 14:05 shows as 02:05 PM.
        setWindowTitle(prefix_ + now.toString(QStringLiteral("dd-MM-yyyy")) + QLatin1Char(' ')
                       + now.time().toString(QStringLiteral("hh:mm AP")));
    } catch (const DbError&) {
        // Failing to get the server time costs only the date in the title; the reset goes on.
        setWindowTitle(prefix_);
    }
    ClearFollowUpFields();
    FillFollowUpStatusList();
    LoadDueCallList();
    LoadFollowUpHistory();
}

void FollowupFrm::ClearFollowUpFields()
{
    for (QLineEdit* e : {ui->LoanID, ui->CustID, ui->HisCustID, ui->CustName, ui->Contact1, ui->Contact2, ui->Contact3,
                         ui->Contact4, ui->HisDate, ui->HisTime, ui->HisLoanID, ui->NextCall, ui->HisUserID})
        e->clear();
    ui->HisRemarks->clear();
    // Clearing a combo box removes its entries as well as the selection, so FillFollowUpStatusList
    // has to run afterwards.
    ui->HisStatus->clear();
    setEntryEnabled(true);
    setEntryColours(false);
}

void FollowupFrm::FillFollowUpStatusList()
{
    ui->HisStatus->setEnabled(FillList(ui->HisStatus, QStringLiteral("HisStatusMast"), QStringLiteral("HisStatusID"), false));
    // Starting without a selection makes the user choose a status, because the save refuses an
    // index below zero.
    ui->HisStatus->setCurrentIndex(-1);
}

// After a failed reload the message is shown, and the grid and label are still redrawn from what
// due_ holds.
void FollowupFrm::LoadDueCallList()
{
    LookupResult res = due_.reload();
    if (!res.ok) {
        showError(QStringLiteral("reading follow up record"), res.error);
    }
    const Recordset& rows = due_.rows();
    ui->NextCallDG->clearContents();
    ui->NextCallDG->setRowCount(rows.rowCount());
    for (int r = 0; r < rows.rowCount(); ++r)
        CollectSetRow(ui->NextCallDG, r,
                      {FormatDate(rows.value(r, 0)), FormatDate(rows.value(r, 1)), rows.text(r, 2), rows.text(r, 3), rows.text(r, 4)});
    ui->Label8->setText(due_.label());
}

// On a failed read the recordset stays empty, so the grid is emptied instead of showing another
// loan's history.
void FollowupFrm::LoadFollowUpHistory()
{
    Recordset h;
    try {
        h = ReadFollowUpHistory(ui->HisLoanID->text());
    } catch (const DbError& e) {
        showError(QStringLiteral("reading follow up record"), e.text());
    }
    ui->FollowUpDG->clearContents();
    ui->FollowUpDG->setRowCount(h.rowCount());
    for (int r = 0; r < h.rowCount(); ++r) {
        const auto t = h.dateTime(r, QStringLiteral("HisTime"));
        // The cell order matters to showHistoryRow, which reads date, time, remarks, status, user
        // and next call back from cells 0, 1, 3, 4, 5 and 6. A missing time gives a blank cell.
        CollectSetRow(ui->FollowUpDG, r,
                      {FormatDate(h.value(r, QStringLiteral("HisDate"))), t ? t->time().toString(QStringLiteral("h:mm:ss AP")) : QString(),
                       h.text(r, QStringLiteral("LoanID")), h.text(r, QStringLiteral("HisRemarks")), h.text(r, QStringLiteral("HisStatus")),
                       h.text(r, QStringLiteral("UserID")), FormatDate(h.value(r, QStringLiteral("NextCall")))});
    }
}

// Copies the loan and customer name from cells 2 and 4 of the row, then reads the phone numbers by
// loan id. With no current row it beeps and leaves the form alone.
void FollowupFrm::takeDueRow()
{
    const int row = ui->NextCallDG->currentRow();
    if (row < 0 || row >= ui->NextCallDG->rowCount()) {
        QApplication::beep();
        return;
    }
    const QString loan = CollectCellText(ui->NextCallDG, row, 2);
    ui->LoanID->setText(loan);
    ui->CustName->setText(CollectCellText(ui->NextCallDG, row, 4));
    try {
        FollowUpContact c;
        if (ReadFollowUpContact(loan, c)) {
            ui->Contact1->setText(c.Tel1);
            ui->Contact2->setText(c.Tel2);
            ui->Contact3->setText(c.HP1);
            ui->Contact4->setText(c.HP2);
            ui->CustID->setText(c.CustID);
            ui->HisCustID->setText(c.CustID);
        }
    } catch (const DbError& e) {
        showError(QStringLiteral("reading customer record"), e.text());
    }
    // Reached after a failed contact read too, so the loan is still ready for an entry. The
    // history read below takes its code from this box.
    ui->HisLoanID->setText(loan);
    LoadFollowUpHistory();
    setLoanTextColour(true);
}

// Expects a code that is not blank; the callers check that first. A read error keeps the form open
// as it stands, while a code that is not accepted resets the whole screen.
void FollowupFrm::LoadFollowUpLoan()
{
    const QString code = ui->HisLoanID->text().trimmed();
    BusyCursor busy;
    try {
        QString cust;
        const FollowUpLoanCheck check = CheckFollowUpLoan(code, &cust);
        if (check != FollowUpLoanCheck::Found) {
            busy.restore();
            // One result names the typed code in its message, any other result gets the general
            // message.
            if (check == FollowUpLoanCheck::NotFound)
                MsgBox(tr("Invalid Loan Code %1").arg(code), MsgCritical, ActionTitle);
            else
                MsgBox(tr("Laon ID not found"), MsgCritical, ActionTitle);
            // The reset also empties the code box, which is why the message uses the copy held in
            // code.
            ResetFollowUpScreen();
            // The code box keeps the focus: no command runs on the emptied screen.
            ui->HisLoanID->setFocus();
            return;
        }
        ui->HisCustID->setText(cust);
        ui->CustID->setText(cust);
        ui->LoanID->setText(code);
        FollowUpContact c;
        if (ReadFollowUpContact(code, c)) {
            ui->Contact1->setText(c.Tel1);
            ui->Contact2->setText(c.Tel2);
            ui->Contact3->setText(c.HP1);
            ui->Contact4->setText(c.HP2);
            // The customer id from the contact record replaces the one from the check in this box;
            // HisCustID keeps the check's.
            ui->CustID->setText(c.CustID);
            ui->CustName->setText(c.CustName);
        }
    } catch (const DbError& e) {
        busy.restore();
        showError(QStringLiteral("reading loan record"), e.text());
        return;
    }
    LoadFollowUpHistory();
    setLoanTextColour(false);
}

bool FollowupFrm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->HisLoanID && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Looked up as typed; leaving the box upper-cases it.
            if (!ui->HisLoanID->text().trimmed().isEmpty()) LoadFollowUpLoan();
            // Enter is consumed even for a blank code; passed on, it could press the dialog's
            // default button.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Shows a past call in the entry fields. Without a current row it beeps and unlocks the entry
// controls.
void FollowupFrm::showHistoryRow()
{
    const int row = ui->FollowUpDG->currentRow();
    if (row < 0 || row >= ui->FollowUpDG->rowCount()) {
        QApplication::beep();
        setEntryEnabled(true);
        return;
    }
    // A filled date is what makes SaveCmd_Click treat the form as history.
    ui->HisDate->setText(CollectCellText(ui->FollowUpDG, row, 0));
    ui->HisTime->setText(CollectCellText(ui->FollowUpDG, row, 1));
    ui->HisRemarks->setPlainText(CollectCellText(ui->FollowUpDG, row, 3));
    // A status that has since left the list is not found, and the box then shows no selection.
    ui->HisStatus->setCurrentIndex(ui->HisStatus->findText(CollectCellText(ui->FollowUpDG, row, 4)));
    ui->HisUserID->setText(CollectCellText(ui->FollowUpDG, row, 5));
    ui->NextCall->setText(CollectCellText(ui->FollowUpDG, row, 6));
    setEntryEnabled(false);
    setEntryColours(true);
}

// Starts a new entry for the loan on screen: emptying HisDate lets the save through again, and the
// loan and customer are copied back from the upper fields because the entry may hold others. The
// contacts stay.
void FollowupFrm::Command2_Click()
{
    for (QLineEdit* e : {ui->HisDate, ui->HisTime, ui->HisUserID, ui->NextCall}) e->clear();
    ui->HisRemarks->clear();
    ui->HisLoanID->setText(ui->LoanID->text());
    ui->HisCustID->setText(ui->CustID->text());
    ui->HisStatus->clear();
    FillFollowUpStatusList();
    LoadFollowUpHistory();
    setEntryEnabled(true);
    setEntryColours(false);
}

// Checks run in turn and stop at the first failure, most of them moving the focus to the box
// concerned. Nothing is written before the user confirms.
void FollowupFrm::SaveCmd_Click()
{
    if (!ui->HisDate->text().isEmpty()) {
        MsgBox(tr("History data are not allow to change"), MsgCritical, ActionTitle);
        return;
    }
    if (ui->HisLoanID->text().trimmed().isEmpty()) {
        MsgBox(tr("Loan ID is require"), MsgCritical, ActionTitle);
        ui->HisLoanID->setFocus();
        return;
    }
    if (ui->HisStatus->currentIndex() < 0 || ui->HisStatus->currentText().isEmpty()) {
        MsgBox(tr("Status is require"), MsgCritical, ActionTitle);
        ui->HisStatus->setFocus();
        return;
    }
    // Blank and unreadable dates both end here, as neither gives a value to save.
    const auto next = ParseTypedDate(ui->NextCall->text());
    if (!next) {
        MsgBox(tr("Next call is require"), MsgCritical, ActionTitle);
        ui->NextCall->setFocus();
        return;
    }
    if (ui->HisRemarks->toPlainText().isEmpty()) {
        MsgBox(tr("Remarks is require"), MsgCritical, ActionTitle);
        ui->HisRemarks->setFocus();
        return;
    }
    if (MsgBox(tr("Confirm to save Follow Up record?"), MsgYesNo | MsgInformation, ActionTitle) != MsgResYes) return;
    FollowUpSaveOutcome o;
    {
        BusyCursor busy;
        o = SaveFollowUpRecord({ui->HisLoanID->text().trimmed(), ui->HisStatus->currentText(), ui->HisRemarks->toPlainText(), *next});
    }
    if (!o.ok) {
        showError(QStringLiteral("saving record"), o.error);
        return;
    }
    // The date and time returned by the save stay visible behind the message box; the reset after
    // it wipes them.
    ui->HisDate->setText(o.HisDate.toString(QStringLiteral("dd-MM-yyyy")));
    ui->HisTime->setText(o.HisTime.time().toString(QStringLiteral("hh:mm:ss AP")));
    ui->HisUserID->setText(CurrentUserID);
    MsgBox(tr("Record save"), MsgInformation, ActionTitle);
    // Reads the due list again, so it reflects the call just saved, and leaves the form empty for
    // the next loan.
    ResetFollowUpScreen();
}
