/*
 * Retrieves a company's documents of a period into rows_, shows them in a grid, submits the ticked
 * ones and asks their status. rows_ is the master and the table its picture: actions change rows_
 * and redraw through showRows, and only the tick boxes feed back from the table. ctx_ carries the
 * settings, the supplier block, the token and the send type to the export calls. The order is
 * company, retrieve, export; retrieving locks the send type and the method until the grid is
 * cleared.
 */
#include "einvoice/ui/EInvFrm.h"
#include "ui_EInvFrm.h"
#include "core/datecheck.h"
#include "core/dates.h"
#include "core/format.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "core/ui/CalendarFrm.h"
#include "core/ui/lists_ui.h"
#include "core/ui/menuactions.h"
#include "core/ui/screenrules.h"
#include "einvoice/seller.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {
const QString kCaption = QStringLiteral("E-Invoicing Data Export");
// Pink marks a sent row and light blue a failed one.
const QColor kSent(255, 192, 192);
const QColor kFailed(192, 192, 255);
}

EInvFrm::EInvFrm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::EInvFrm>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // These public pointers are short names for widgets that the dialog owns; they must not be
    // deleted and end with it.
    CustLbl = ui->CustLbl;
    DateFromLbl = ui->DateFromLbl;
    DateToLbl = ui->DateToLbl;
    Label1 = ui->Label1;
    Label2 = ui->Label2;
    DateFrom = ui->DateFrom;
    DateTo = ui->DateTo;
    CalSearchFr = ui->CalSearchFr;
    CalSearchTo = ui->CalSearchTo;
    CompCode = ui->CompCode;
    SendType = ui->SendType;
    SubmitMethod = ui->SubmitMethod;
    C3 = ui->C3;
    SSFrame1 = ui->SSFrame1;
    SaveCmd = ui->SaveCmd;
    CmdPrint = ui->CmdPrint;
    CmdStatus = ui->CmdStatus;
    CmdClear = ui->CmdClear;
    CancelCmd = ui->CancelCmd;
    Frame1 = ui->Frame1;
    vsd = ui->vsd;
    Msg = ui->Msg;
    Msg->hide();

    OnLeave(DateFrom, [this] { checkDate(DateFrom); });
    OnLeave(DateTo, [this] { checkDate(DateTo); });
    EnterMovesOn(DateFrom);
    EnterMovesOn(DateTo);
    TabMovesFocus(this);
    connect(CalSearchFr, &QPushButton::clicked, this, [this] { PickDateInto(DateFrom); });
    connect(CalSearchTo, &QPushButton::clicked, this, [this] { PickDateInto(DateTo); });
    connect(C3, &QCheckBox::clicked, this, &EInvFrm::allClicked);
    connect(SendType, &QComboBox::currentIndexChanged, this, &EInvFrm::layOutGrid);
    connect(SaveCmd, &QPushButton::clicked, this, &EInvFrm::SaveCmd_Click);
    connect(CmdPrint, &QPushButton::clicked, this, &EInvFrm::CmdPrint_Click);
    connect(CmdStatus, &QPushButton::clicked, this, &EInvFrm::CmdStatus_Click);
    connect(CmdClear, &QPushButton::clicked, this, &EInvFrm::clearGrid);
    connect(CancelCmd, &QPushButton::clicked, this, &EInvFrm::CancelCmd_Click);
    // itemChanged also fires when the code sets items; cellClicked tells the two apart by
    // filling_.
    connect(vsd, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) { cellClicked(item->row(), item->column()); });
    connect(vsd, &QTableWidget::cellDoubleClicked, this, &EInvFrm::cellDoubleClicked);

    // Load.
    try {
        // A database error here is passed over, and the screen opens with ctx_ filled as far as it
        // got.
        LoadExportSettings(ctx_);
    } catch (const DbError&) {
    }
    FillListForUser(CompCode, QStringLiteral("CompMast"), QStringLiteral("CompCode"), false);
    // The selection is emptied before the handler is connected, so that filling the list does not
    // start a company pick.
    CompCode->setCurrentIndex(-1);
    connect(CompCode, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0) companyPick();
    });
    // This selection fires the first companyPick. A current company that is not in the list gives
    // -1, which changes nothing and starts no pick.
    CompCode->setCurrentIndex(CompCode->findText(CurrentCompCode));
    SendType->setCurrentIndex(0);
    SubmitMethod->setCurrentIndex(0);
}

EInvFrm::~EInvFrm() = default;

QString EInvFrm::caption() const { return kCaption; }

// The old company's rows and token go first, so that its documents cannot be sent with the new
// company's supplier block.
void EInvFrm::companyPick()
{
    clearGrid();
    QString why;
    ctx_.token.clear();
    {
        BusyCursor busy;
        ctx_.supplierBlock = GetSupplierBlockAndToken(CompCode->currentText(), ctx_.token, &why);
    }
    // An empty block is the sign of failure, with the cause in why. Success turns on retrieving
    // only; should CmdPrint still be on from before, it does nothing while rows_ is empty.
    if (!ctx_.supplierBlock.isEmpty()) {
        SaveCmd->setEnabled(true);
        return;
    }
    MsgBox(SupplierFailureText(why), MsgCritical, caption());
    SaveCmd->setEnabled(false);
    CmdPrint->setEnabled(false);
}

// Widths are counted in characters: 12 with an "x" 7 pixels wide gives 84 pixels, and 0 hides the
// column. The widths are read by header index, so both lists must be equally long.
void EInvFrm::layOutGrid()
{
    const QStringList headers = EInvGridHeaders();
    const QVector<int> widths = EInvGridWidths();
    vsd->setColumnCount(int(headers.size()));
    vsd->setHorizontalHeaderLabels(headers);
    const QFontMetrics fm(vsd->font());
    for (int c = 0; c < headers.size(); ++c) {
        vsd->setColumnHidden(c, widths[c] == 0);
        if (widths[c] > 0) vsd->setColumnWidth(c, fm.horizontalAdvance(QLatin1Char('x')) * widths[c]);
    }
}

// Also lifts the lock that retrieving puts on the send type and the method.
void EInvFrm::clearGrid()
{
    rows_.clear();
    showRows();
    vsd->show();
    Msg->hide();
    // setChecked does not emit clicked, so allClicked does not run here.
    C3->setChecked(false);
    SendType->setEnabled(true);
    SubmitMethod->setEnabled(true);
}

// Builds all cells of row r anew; the row must already exist in the table, which takes ownership
// of the items and deletes those they replace.
void EInvFrm::showRow(int r)
{
    const ExportRow& row = rows_[r];
    const bool cancel = SendType->currentText() == QLatin1String("Cancel");
    for (int c = 0; c < EInvCol::Count; ++c) {
        auto* item = new QTableWidgetItem(c == EInvCol::Proceed ? QString() : row.cell(c));
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // Each row shows a box, but the user can turn it only where canTick allows it, which
        // depends on whether the send type is Cancel.
        if (c == EInvCol::Proceed) {
            item->setCheckState(row.ticked ? Qt::Checked : Qt::Unchecked);
            if (row.canTick(cancel)) flags |= Qt::ItemIsUserCheckable;
        }
        if (c == EInvCol::Amount) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        item->setFlags(flags);
        // Column 0 stays unshaded. Failed is tested first, so a failed row that has a uuid shows
        // as failed; a row with a uuid and no failure counts as sent.
        if (c >= 1) {
            if (row.shade == RowShade::Failed) item->setBackground(kFailed);
            else if (row.shade == RowShade::Sent || !row.cell(EInvCol::Uuid).isEmpty()) item->setBackground(kSent);
        }
        vsd->setItem(r, c, item);
    }
}

// filling_ keeps the itemChanged signals of the new items from being taken for the user's ticks.
// Dropping to zero rows first clears the old items.
void EInvFrm::showRows()
{
    filling_ = true;
    vsd->setRowCount(0);
    vsd->setRowCount(int(rows_.size()));
    for (int r = 0; r < rows_.size(); ++r) showRow(r);
    filling_ = false;
}

void EInvFrm::cellClicked(int r, int c)
{
    // The user turned a tick box; only rows that may be ticked have one to turn.
    if (filling_ || c != EInvCol::Proceed || r < 0 || r >= rows_.size()) return;
    QTableWidgetItem* item = vsd->item(r, c);
    if (!item || !(item->flags() & Qt::ItemIsUserCheckable)) return;
    // The table already shows the new tick, so only rows_ has to follow.
    rows_[r].ticked = item->checkState() == Qt::Checked;
}

// Unticking clears every row, while ticking touches only those canTick allows.
void EInvFrm::allClicked()
{
    const bool cancel = SendType->currentText() == QLatin1String("Cancel");
    for (ExportRow& r : rows_) {
        if (!C3->isChecked()) r.ticked = false;
        else if (r.canTick(cancel)) r.ticked = true;
    }
    showRows();
}

// Empty passes, so the user can move through the boxes freely; SaveCmd_Click demands both dates. A
// readable date is rewritten, the fifth of March 2024 as 05-03-2024.
bool EInvFrm::checkDate(QLineEdit* box)
{
    if (box->text().trimmed().isEmpty()) return true;
    if (const auto d = ParseTypedDate(box->text())) {
        box->setText(d->toString(QStringLiteral("dd-MM-yyyy")));
        return true;
    }
    MsgBox(tr("Invalid Date"), MsgCritical, ActionTitle);
    box->setFocus();
    return false;
}

// Retrieves the documents of the period into the grid; the export itself is CmdPrint_Click.
void EInvFrm::SaveCmd_Click()
{
    for (auto [box, required] : {std::pair{DateFrom, "From Date required"}, {DateTo, "To Date required"}}) {
        if (box->text().trimmed().isEmpty()) {
            MsgBox(QString::fromLatin1(required), MsgCritical, caption());
            box->setFocus();
            return;
        }
        if (!checkDate(box)) return;
    }
    // Both can be dereferenced because the loop let only filled boxes past that checkDate had
    // read.
    const QDate from = *ParseTypedDate(DateFrom->text()), to = *ParseTypedDate(DateTo->text());
    if (MsgBox(QStringLiteral("Confirm to retrieve Invoice from ") + FormatDate(from) + QStringLiteral(" to ") + FormatDate(to)
                   + QStringLiteral(" ?"),
               MsgYesNo | MsgExclamation, caption())
        != MsgResYes)
        return;
    // Locked because the ticks allowed and the later export depend on the type the rows were
    // retrieved under; clearGrid unlocks them.
    SendType->setEnabled(false);
    SubmitMethod->setEnabled(false);
    if (C3->isChecked()) {
        C3->setChecked(false);
        // Called by hand, as setChecked gives no clicked signal.
        allClicked();
    }
    Msg->hide();
    RetrieveRequest req{from, to, CompCode->currentText(), SendType->currentText(), SubmitMethod->currentText()};
    ctx_.sendType = req.sendType;
    QString err;
    bool ok;
    {
        BusyCursor busy;
        ok = RetrieveEInvoices(req, rows_, &err);
    }
    // Drawn before the result is tested, so the grid matches rows_ after a failure too.
    showRows();
    if (!ok) {
        MsgBox(QStringLiteral("an error occur during process einvoicing") + QLatin1Char('\n') + err, MsgCritical, caption());
        return;
    }
    CmdPrint->setEnabled(true);
}

// Submits the rows; nothing is printed.
void EInvFrm::CmdPrint_Click()
{
    if (rows_.isEmpty()) return;
    if (MsgBox(QStringLiteral("Confirm to Export E-Invoicing ?"), MsgYesNo | MsgExclamation, caption()) != MsgResYes) return;
    RunCounts counts;
    QString err;
    bool ok;
    {
        BusyCursor busy;
        ok = SubmitEInvoices(ctx_, rows_, counts, &err);
    }
    // The run works on rows_ itself, so what it had changed before an error is shown as well.
    showRows();
    if (!ok) {
        MsgBox(QStringLiteral("an error occur during exporting eInvoicing") + QLatin1Char('\n') + err, MsgCritical, caption());
        return;
    }
    MsgBox(QStringLiteral("Submission completed") + QLatin1Char('\n') + RunCountsText(counts), MsgInformation, caption());
    // A finished run cannot be repeated on the same rows without a new retrieve. After an error
    // the button stays on for another try.
    CmdPrint->setEnabled(false);
}

// Asks about the rows at hand and leaves the export button as it was.
void EInvFrm::CmdStatus_Click()
{
    if (MsgBox(QStringLiteral("Comfirn to get Status ?"), MsgYesNo | MsgExclamation, caption()) != MsgResYes) return;
    RunCounts counts;
    QString err;
    bool ok;
    {
        BusyCursor busy;
        ok = GetEInvStatus(ctx_, rows_, counts, &err);
    }
    showRows();
    if (!ok) {
        MsgBox(QStringLiteral("an error occur during Get Status") + QLatin1Char('\n') + err, MsgCritical, caption());
        return;
    }
    MsgBox(QStringLiteral("Get Status Complated") + QLatin1Char('\n') + RunCountsText(counts), MsgInformation, caption());
}

void EInvFrm::CancelCmd_Click()
{
    // With the message pane open, the first press only closes the pane; the next one closes the
    // screen.
    if (Msg->isVisible()) {
        Msg->hide();
        return;
    }
    reject();
}

// An ID, customer or loan cell opens the matching edit screen; a double click elsewhere shows the
// row's full message.
void EInvFrm::cellDoubleClicked(int r, int c)
{
    if (r < 0 || r >= rows_.size()) return;
    const ExportRow& row = rows_[r];
    if (c == EInvCol::ID) {
        const QString id = row.cell(EInvCol::ID);
        // An ID can belong to a payment or a charge. Payments are asked first, so an ID found in
        // both tables opens the payment.
        if (!QueryValue(QStringLiteral("SELECT PayID FROM PaymentMast WHERE PayID = ?"), {id}).isEmpty()) {
            if (const MenuAction open = FindMenuAction(QStringLiteral("PaymentFrm"))) {
                // The globals tell the opened screen what to edit. They are cleared once open
                // returns, so that a later opening from the menu does not pick up this record.
                HandOverText = QStringLiteral("Edit Payment");
                HandOverPayID = id;
                open();
                HandOverText.clear();
                HandOverPayID.clear();
            }
        } else if (!QueryValue(QStringLiteral("SELECT ChargeID FROM ChargeMast WHERE ChargeID = ?"), {id}).isEmpty()) {
            if (const MenuAction open = FindMenuAction(QStringLiteral("Invoicefrm"))) {
                HandOverChargeID = id;
                open();
                HandOverText.clear();
                HandOverChargeID.clear();
            }
        }
        return;
    }
    if (c == EInvCol::CustID || c == EInvCol::CustName) {
        HandOverText = QStringLiteral("Edit Customer");
        HandOverCustID = row.cell(EInvCol::CustID);
        // Without such a menu action nothing opens, but the hand-over is cleared all the same.
        if (const MenuAction open = FindMenuAction(QStringLiteral("NewCustFrm"))) open();
        HandOverText.clear();
        HandOverCustID.clear();
        return;
    }
    if (c == EInvCol::LoanID) {
        HandOverText = QStringLiteral("Edit Loan");
        HandOverLoanID = row.cell(EInvCol::LoanID);
        if (const MenuAction open = FindMenuAction(QStringLiteral("NewLoanFrm"))) open();
        HandOverText.clear();
        HandOverLoanID.clear();
        return;
    }
    Msg->setPlainText(row.cell(EInvCol::Msg));
    Msg->show();
    // Brings the pane above the other controls of the form.
    Msg->raise();
}
