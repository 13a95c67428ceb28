/*
 * Searches due repayments by date range, customer and loan, and shows them in a grid whose rows
 * open the customer or loan screen. Codes are checked when their box is left or when a lookup
 * returns one, and a good code is written back with the customer's name. Nothing is read into the
 * grid until the process button is pressed; clearing empties the grid through the same
 * LoadDueRows. Other screens receive their record through the HandOver globals, which are set just
 * before the call and cleared right after it.
 */
#include "servicing/collect/ui/DueDateFrm.h"
#include "core/datecheck.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/format.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "core/ui/CalendarFrm.h"
#include "core/ui/openers.h"
#include "core/ui/screenrules.h"
#include "servicing/collect/duedate.h"
#include "servicing/collect/ui/collectui.h"
#include "ui_DueDateFrm.h"
#include <QMouseEvent>

DueDateFrm::DueDateFrm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::DueDateFrm>())
{
    ui->setupUi(this);
    // These flags leave a title bar without a close button, so CmdExit is the visible way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    ui->Label6->setStyleSheet(QStringLiteral("color: red;"));
    ui->LblCustName->setFrameShape(QFrame::Box);
    // A label has no double-click signal, so the event filter catches it.
    ui->LblCustName->installEventFilter(this);
    // The Chinese caption names the company as well.
    if (ChineseLanguage) setWindowTitle(tr("Due Date Inquiry") + QStringLiteral(" - ") + CurrentCompDesc);
    OnLeave(ui->DateFrom, [this] { checkDateBox(ui->DateFrom); });
    OnLeave(ui->DateTo, [this] { checkDateBox(ui->DateTo); });
    OnLeave(ui->CustID, [this] {
        if (!ui->CustID->text().trimmed().isEmpty()) CheckDueCustomerCode();
    });
    OnLeave(ui->LoanID, [this] {
        if (!ui->LoanID->text().trimmed().isEmpty()) CheckDueLoanCode();
    });
    connect(ui->CalSearchFr, &QPushButton::clicked, this, [this] { PickDateInto(ui->DateFrom); });
    connect(ui->CalSearchTo, &QPushButton::clicked, this, [this] { PickDateInto(ui->DateTo); });
    // Setting the text from code does not count as leaving the box, so the check has to be called
    // here. A cancelled lookup changes nothing.
    auto lookup = [this](const QString& mode, QLineEdit* box, bool customer) {
        const QString picked = OpenLookup(this, {mode});
        if (picked.isEmpty()) return;
        box->setText(picked);
        if (customer) CheckDueCustomerCode();
        else CheckDueLoanCode();
    };
    // The helper is captured by value because it is a local of the constructor and is gone by the
    // time the button is clicked.
    connect(ui->SearchCmd, &QPushButton::clicked, this, [this, lookup] { lookup(QStringLiteral("CustPop"), ui->CustID, true); });
    connect(ui->SearchCmd1, &QPushButton::clicked, this, [this, lookup] { lookup(QStringLiteral("LoanPop"), ui->LoanID, false); });
    connect(ui->CmdProcess, &QPushButton::clicked, this, [this] { LoadDueRows(false); });
    connect(ui->CmdClear, &QPushButton::clicked, this, &DueDateFrm::ClearDueCriteria);
    connect(ui->CmdExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->dg, &QTableWidget::cellDoubleClicked, this, &DueDateFrm::openRow);
}

// Clears the hand-over text so that a screen opened later does not find a leftover.
DueDateFrm::~DueDateFrm() { HandOverText.clear(); }

// Rewrites a readable date as dd-MM-yyyy. Blank is accepted, since a search may leave a date out;
// bad text stays for correction.
void DueDateFrm::checkDateBox(QLineEdit* box)
{
    const QString t = box->text().trimmed();
    if (t.isEmpty()) return;
    if (const auto d = ParseTypedDate(t)) {
        box->setText(d->toString(QStringLiteral("dd-MM-yyyy")));
        return;
    }
    MsgBox(tr("Invalid Date"), MsgCritical, windowTitle());
    box->setFocus();
}

// False means the code is unconfirmed. An unknown code is cleared together with the name, while
// after a failed read the typed code stays so it can be tried again.
bool DueDateFrm::CheckDueCustomerCode()
{
    const QString text = ui->CustID->text().trimmed();
    BusyCursor busy;
    DueCodeCheck c;
    try {
        // The leading :: picks the free function; without it the name would resolve to this
        // method, which takes no argument.
        c = ::CheckDueCustomerCode(text);
    } catch (const DbError& e) {
        // The normal cursor must be back before the message box waits for the user.
        busy.restore();
        MsgBox(QStringLiteral("an error occur during reading customer record") + QLatin1Char('\n') + e.text(), MsgCritical, windowTitle());
        return false;
    }
    busy.restore();
    if (!c.found) {
        MsgBox(tr("Customer ID %1 not found").arg(text), MsgCritical, ActionTitle);
        ui->CustID->clear();
        ui->LblCustName->clear();
        ui->CustID->setFocus();
        return false;
    }
    ui->CustID->setText(c.CustID);
    ui->LblCustName->setText(c.CustName);
    return true;
}

// Works like the customer check, but a found loan also fills in its customer, so the next search
// filters on both codes.
bool DueDateFrm::CheckDueLoanCode()
{
    const QString text = ui->LoanID->text().trimmed();
    BusyCursor busy;
    DueCodeCheck c;
    try {
        c = ::CheckDueLoanCode(text);
    } catch (const DbError& e) {
        busy.restore();
        MsgBox(QStringLiteral("an error occur during reading loan record") + QLatin1Char('\n') + e.text(), MsgCritical, windowTitle());
        return false;
    }
    busy.restore();
    if (!c.found) {
        MsgBox(tr("Loan ID %1 not found").arg(text), MsgCritical, ActionTitle);
        ui->LoanID->clear();
        ui->LoanID->setFocus();
        return false;
    }
    ui->CustID->setText(c.CustID);
    ui->LoanID->setText(c.LoanID);
    ui->LblCustName->setText(c.CustName);
    // The note is information only: the loan stays accepted and the method still returns true.
    if (!c.note.isEmpty()) MsgBox(c.note, MsgInformation, ActionTitle);
    return true;
}

// With emptyGrid true the recordset stays empty and the code below clears the grid without reading
// the database.
void DueDateFrm::LoadDueRows(bool emptyGrid)
{
    Recordset rs;
    if (!emptyGrid) {
        DueRowsFilter f;
        // A blank or unreadable date goes into the filter as a null QDate.
        f.from = ParseTypedDate(ui->DateFrom->text()).value_or(QDate());
        f.to = ParseTypedDate(ui->DateTo->text()).value_or(QDate());
        f.CustID = ui->CustID->text().trimmed();
        f.LoanID = ui->LoanID->text().trimmed();
        BusyCursor busy;
        try {
            rs = ReadDueRows(f);
        } catch (const DbError& e) {
            busy.restore();
            MsgBox(QStringLiteral("An error occur during geting schedule record") + QLatin1Char('\n') + e.text(), MsgCritical, windowTitle());
            // Leaving here keeps the rows of the previous search on screen.
            return;
        }
    }
    ui->dg->clearContents();
    ui->dg->setRowCount(rs.rowCount());
    // The first five cells are read by position, so they depend on the column order of
    // ReadDueRows. openRow in turn relies on the loan id being in cell 1 and the customer id in
    // cell 3. The last list names the three money cells.
    for (int r = 0; r < rs.rowCount(); ++r)
        CollectSetRow(ui->dg, r,
                      {FormatDate(rs.value(r, 0)), rs.text(r, 1), rs.text(r, 2), rs.text(r, 3), rs.text(r, 4),
                       rs.money(r, QStringLiteral("PayableAmt")).toDisplay(), rs.money(r, QStringLiteral("Payment")).toDisplay(),
                       rs.money(r, QStringLiteral("Balance")).toDisplay()},
                      {5, 6, 7});
    // Twelve rows give "12 record(s) found"; none, also after clearing, brings back the plain
    // caption.
    ui->GridCaption->setText(rs.rowCount() == 0 ? QStringLiteral(" On Due Loan Record")
                                                : QString::number(rs.rowCount()) + QStringLiteral(" record(s) found"));
}

void DueDateFrm::ClearDueCriteria()
{
    ui->DateFrom->clear();
    ui->DateTo->clear();
    ui->CustID->clear();
    ui->LoanID->clear();
    LoadDueRows(true);
}

// Columns 3 and 4 lead to the customer and the other columns to the loan.
void DueDateFrm::openRow(int row, int col)
{
    if (row < 0 || row >= ui->dg->rowCount()) return;
    if (col == 3 || col == 4) {
        HandOverText = QStringLiteral("Edit Customer");
        HandOverCustID = CollectCellText(ui->dg, row, 3);
        CollectOpen(QStringLiteral("NewCustFrm"));
        // Cleared as soon as CollectOpen returns, so the opened screen must have taken the values
        // by then.
        HandOverText.clear();
        HandOverCustID.clear();
        return;
    }
    const QString loan = CollectCellText(ui->dg, row, 1);
    if (loan.isEmpty()) return;
    HandOverText = QStringLiteral("Edit Loan");
    HandOverLoanID = loan;
    CollectOpen(QStringLiteral("NewLoanFrm"));
    HandOverText.clear();
    HandOverLoanID.clear();
}

bool DueDateFrm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->LblCustName && event->type() == QEvent::MouseButtonDblClick) {
        if (!ui->LblCustName->text().isEmpty() && !ui->CustID->text().isEmpty()) {
            HandOverText = QStringLiteral("Edit Customer");
            HandOverCustID = ui->CustID->text();
            CollectOpen(QStringLiteral("NewCustFrm"));
            HandOverText.clear();
            HandOverCustID.clear();
        }
        // The double-click is consumed even when there is no customer to open.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
