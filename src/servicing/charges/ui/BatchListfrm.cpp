/*
 * Two list dialogs show late-charge rows, and a double click opens the charge-document screen on
 * the row's number. Input arrives through hand-over globals read in the constructors, so a caller
 * must set them before it creates a dialog. The first list is read once from a set of charge
 * numbers. The second is read by loan and month, and is read again when the opened screen reports
 * a change through ChargeChanged.
 */
#include "servicing/charges/ui/BatchListfrm.h"
#include "servicing/charges/latecharges.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "core/ui/menuactions.h"
#include "ui_BatchListfrm.h"
#include "ui_LoanLateChargefrm.h"

namespace {
// The row must already exist: callers set the row count first, because setItem does not add rows.
// The table takes ownership of the new items.
void setRow(QTableWidget* g, int r, const QStringList& cells)
{
    for (int c = 0; c < cells.size(); ++c) g->setItem(r, c, new QTableWidgetItem(cells[c]));
}
// The charge-document screen on a row: true when it saved or deleted something.
bool openChargeDocument(const QString& id)
{
    const MenuAction open = FindMenuAction(QStringLiteral("Invoicefrm"));
    if (!open || id.isEmpty()) return false;
    HandOverChargeID = id;
    // Cleared before the screen opens, so a change left over from an earlier opening is not
    // reported as this one's.
    ChargeChanged = false;
    open();
    // Emptied after use, otherwise the next opening of the charge screen would load this row
    // instead of starting blank.
    HandOverChargeID.clear();
    return ChargeChanged;
}
}

BatchListfrm::BatchListfrm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::BatchListfrm>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    DG = ui->DG;
    Command1 = ui->Command1;
    connect(Command1, &QPushButton::clicked, this, &QDialog::reject);
    connect(DG, &QTableWidget::cellDoubleClicked, this, &BatchListfrm::DG_DblClick);
    QList<BatchListLine> rows;
    try {
        rows = BatchListLines(HandOverBatchChargeIDs);
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("an error occur during retrieve late charge\n") + e.text(), MsgCritical, windowTitle());
    }
    DG->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        setRow(DG, r, {rows[r].ChargeID, rows[r].LoanID, rows[r].TrxDate, rows[r].DueDate, rows[r].ChargeAmt});
}

BatchListfrm::~BatchListfrm() = default;

void BatchListfrm::DG_DblClick()
{
    if (DG->rowCount() == 0 || DG->currentRow() < 0) return;
    const QTableWidgetItem* id = DG->item(DG->currentRow(), 0);
    openChargeDocument(id ? id->text() : QString());
}

LoanLateChargefrm::LoanLateChargefrm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::LoanLateChargefrm>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    loan_ = HandOverLoanID;
    setWindowTitle(QStringLiteral("Late Charge - ") + loan_);
    // The month arrives in HandOverChargeID, which openChargeDocument later overwrites and clears.
    // The reload after a double click therefore depends on this copy.
    LateChargeMonth = HandOverChargeID;
    ChargesDG = ui->ChargesDG;
    Command1 = ui->Command1;
    connect(Command1, &QPushButton::clicked, this, &QDialog::reject);
    connect(ChargesDG, &QTableWidget::cellDoubleClicked, this, &LoanLateChargefrm::ChargesDG_DblClick);
    LoadMonthLateCharges();
}

LoanLateChargefrm::~LoanLateChargefrm() = default;

void LoanLateChargefrm::LoadMonthLateCharges()
{
    QList<MonthLateCharge> rows;
    try {
        rows = MonthLateCharges(loan_, LateChargeMonth);
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("an error occur during retrieve late charge\n") + e.text(), MsgCritical, windowTitle());
    }
    // Dropping to zero rows first discards the old items. After a failed read the list stays
    // empty.
    ChargesDG->setRowCount(0);
    ChargesDG->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const MonthLateCharge& m = rows[r];
        setRow(ChargesDG, r, {m.ChargeID, m.TrxDate, m.ChargeAmt, m.DueDate, m.ChargeDesc, m.PType});
    }
}

void LoanLateChargefrm::ChargesDG_DblClick()
{
    if (ChargesDG->rowCount() == 0 || ChargesDG->currentRow() < 0) return;
    const QTableWidgetItem* id = ChargesDG->item(ChargesDG->currentRow(), 0);
    if (openChargeDocument(id ? id->text() : QString())) LoadMonthLateCharges();
}
