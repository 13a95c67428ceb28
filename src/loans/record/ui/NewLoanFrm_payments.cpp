// The payment records tab: the payment grid with its ticks, the Delete key and the double
// click, the charges grids, and the "&Payment" button.
#include "loans/record/ui/NewLoanFrm.h"
#include "ui_NewLoanFrm.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "core/ui/menuactions.h"
#include "core/ui/modal.h"
#include "loans/record/loanload.h"
#include "schedule/customertotals.h"
#include "schedule/rebuild.h"
#include "users/rights.h"
#include "users/ui/AccessPasswordFrm.h"
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Shows a loan's payments and charges in grids and opens the entry forms for the chosen row.
// setupPaymentRecords builds the grids and wires the clicks, and fillPaymentRecords puts the rows
// into them. The handlers pass their choice to the other forms through the HandOver globals, set
// just before the form opens, and learn from PaymentSaved and ChargeChanged whether something was
// changed there. A change ends in reloadLoan, which clears the screen and loads the same loan
// again.
QTableWidget* chargesGrid(QWidget* tab, const char* name)
{
    auto* caption = new QLabel(NewLoanFrm::tr("Late Interest & Others Charges / Payments & CN"), tab);
    caption->setObjectName(QLatin1String(name) + QStringLiteral("Caption"));
    auto* g = new QTableWidget(tab);
    g->setObjectName(QLatin1String(name));
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    const QStringList heads = LoanChargeHeaders();
    g->setColumnCount(int(heads.size()));
    g->setHorizontalHeaderLabels(heads);
    // The tab already owns the caption and the grid as their parent; the layout only places them.
    // On a tab without a vertical box layout they exist but are not arranged.
    if (auto* l = qobject_cast<QVBoxLayout*>(tab->layout())) {
        l->addWidget(caption);
        l->addWidget(g);
    }
    return g;
}

void fillCharges(QTableWidget* g, const QVector<QStringList>& rows)
{
    // Going down to zero rows deletes the old items. With the new count alone they would stay, and
    // a row with fewer texts than the grid has columns would show old text in its last cells.
    g->setRowCount(0);
    g->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size() && c < g->columnCount(); ++c) g->setItem(r, c, new QTableWidgetItem(rows[r][c]));
}
}

void NewLoanFrm::setupPaymentRecords()
{
    QTableWidget* g = ui->PaymentRecordDG;
    const QStringList heads = LoanPaymentRecordHeaders();
    g->setColumnCount(int(heads.size()));
    g->setHorizontalHeaderLabels(heads);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Sends the grid's events through this form's eventFilter before the grid handles them itself.
    g->installEventFilter(this);
    // The signal's row and column are dropped because the handler reads the grid's current row.
    connect(g, &QTableWidget::cellDoubleClicked, this, [this](int, int) { PaymentRecordDG_DblClick(); });
    // Both grids must be made before the loop at the end of this method, which looks them up by
    // these names to connect their double clicks.
    chargesGrid(ui->tab5, "ChargesDG2");
    chargesGrid(ui->tab6, "ChargesDG");
    connect(ui->Command4, &QPushButton::clicked, this, &NewLoanFrm::Command4_Click);
    // The charge documents: a new invoice, and each charge grid's row opened.
    auto* invoice = new QPushButton(tr("In&voice"), this);
    invoice->setObjectName(QStringLiteral("cmdInvoice"));
    // Qt makes push buttons in a dialog auto-default, so that Enter can press them; this one is
    // taken out of that.
    invoice->setAutoDefault(false);
    ui->buttonRow->insertWidget(ui->buttonRow->indexOf(ui->Command4) + 1, invoice);
    invoice->setVisible(HasMenuAction(QStringLiteral("Invoicefrm")));
    connect(invoice, &QPushButton::clicked, this, &NewLoanFrm::cmdInvoice_Click);
    for (const char* n : {"ChargesDG2", "ChargesDG"}) {
        auto* g = findChild<QTableWidget*>(QLatin1String(n));
        connect(g, &QTableWidget::cellDoubleClicked, this, [this, g](int, int) { ChargesDG_DblClick(g); });
    }
}

void NewLoanFrm::cmdInvoice_Click()
{
    const MenuAction open = FindMenuAction(QStringLiteral("Invoicefrm"));
    if (ui->LoanID->text().isEmpty() || !open) return;
    // The HandOver values must be set before open(), which takes no arguments. The empty charge ID
    // means that no existing charge is named.
    HandOverLoanID = ui->LoanID->text();
    HandOverChargeKind = QStringLiteral("Invoice");
    HandOverChargeID.clear();
    open();
    HandOverLoanID.clear();
    reloadLoan();
}

void NewLoanFrm::ChargesDG_DblClick(QTableWidget* g)
{
    if (g->currentRow() < 0) return;
    g->setCurrentCell(g->currentRow(), 0);
    const QTableWidgetItem* key = g->item(g->currentRow(), 0);
    const QString k = key ? key->text() : QString();
    // The key in column 0 decides which form opens. A key such as 2024-03 is a month and goes to
    // the late charge form together with the loan ID; 2024-3 or INV-12 does not match and goes to
    // the invoice form as a charge ID.
    static const QRegularExpression month(QStringLiteral("^\\d{4}-\\d{2}$"));
    if (month.match(k).hasMatch()) {
        const MenuAction open = FindMenuAction(QStringLiteral("LoanLateChargefrm"));
        if (!open) return;
        HandOverChargeID = k;
        HandOverLoanID = ui->LoanID->text();
        open();
        HandOverLoanID.clear();
        HandOverChargeID.clear();
    } else {
        const MenuAction open = FindMenuAction(QStringLiteral("Invoicefrm"));
        if (!open) return;
        HandOverChargeID = k;
        // Cleared before the invoice form opens, so that a true value afterwards comes from this
        // visit.
        ChargeChanged = false;
        open();
        HandOverChargeID.clear();
    }
    if (ChargeChanged) reloadLoan();
}

void NewLoanFrm::fillPaymentRecords(const QVector<QStringList>& rows, const QVector<QStringList>& charges)
{
    QTableWidget* g = ui->PaymentRecordDG;
    // Emptying the grid first also removes the old ticks, so a tick never carries over to another
    // payment that lands on the same row.
    g->setRowCount(0);
    g->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size() && c < g->columnCount(); ++c) {
            auto* item = new QTableWidgetItem(rows[r][c]);
            // Only the tick of the first column can be changed.
            if (c == 0) {
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
                // Qt draws a tick box only when the item has a check state, so the flag above is
                // not enough by itself.
                item->setCheckState(Qt::Unchecked);
            } else {
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            }
            g->setItem(r, c, item);
        }
    // Both charge grids get the same rows.
    for (const char* n : {"ChargesDG2", "ChargesDG"})
        if (auto* c = findChild<QTableWidget*>(QLatin1String(n))) fillCharges(c, charges);
}

void NewLoanFrm::reloadLoan()
{
    // The ID is copied before CmdClear_Click and put back after it, so that LoadLoan finds the
    // same loan in the box.
    const QString code = ui->LoanID->text();
    CmdClear_Click();
    ui->LoanID->setText(code);
    LoadLoan();
}

void NewLoanFrm::Command4_Click()
{
    if (ui->LoanID->text().isEmpty() || !HasMenuAction(QStringLiteral("PaymentFrm"))) return;
    HandOverText = QStringLiteral("New Payment");
    HandOverLoanID = ui->LoanID->text();
    FindMenuAction(QStringLiteral("PaymentFrm"))();
    HandOverText.clear();
    HandOverLoanID.clear();
    // Runs whatever happened in the payment form, unlike the edit of a payment, which reloads only
    // when PaymentSaved is set.
    reloadLoan();
}

void NewLoanFrm::PaymentRecordDG_DblClick()
{
    QTableWidget* g = ui->PaymentRecordDG;
    if (g->rowCount() < 1 || g->currentRow() < 0 || !HasMenuAction(QStringLiteral("PaymentFrm"))) return;
    if (!CheckUserAccess(QStringLiteral("AccessPayment"))) return;
    // Column 1 holds the payment ID; column 0 is the tick.
    const QTableWidgetItem* id = g->item(g->currentRow(), 1);
    HandOverText = QStringLiteral("Edit Payment");
    HandOverPayID = id ? id->text() : QString();
    PaymentSaved = false;
    FindMenuAction(QStringLiteral("PaymentFrm"))();
    HandOverText.clear();
    HandOverPayID.clear();
    if (!PaymentSaved) return;
    DataChanged = true;
    reloadLoan();
}

void NewLoanFrm::PaymentRecordDG_KeyDown()
{
    // Deleting needs the user's own password first and a confirmation second. An empty digest or a
    // failed check ends here without a message.
    const std::optional<QString> digest = AskOwnPasswordDigest(this);
    if (!digest || !CheckOwnPassword(*digest)) return;
    if (MsgBox(QStringLiteral("Confirm to delete payment ?"), MsgYesNo | MsgExclamation, windowTitle()) != MsgResYes) return;
    if (!DeleteLoanPayments()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The rebuilds follow the delete because they have to work on the payments that remain: the
    // loan first, then its customer.
    RebuildLoan(ui->LoanID->text());
    RebuildCustomer(ui->CustID->text());
    QApplication::restoreOverrideCursor();
    MsgBox(QStringLiteral("Payment deleted successfull"), MsgInformation, windowTitle());
    DataChanged = true;
    reloadLoan();
}

bool NewLoanFrm::DeleteLoanPayments()
{
    QStringList ticked;
    const QTableWidget* g = ui->PaymentRecordDG;
    for (int r = 0; r < g->rowCount(); ++r) {
        const QTableWidgetItem* tick = g->item(r, 0);
        const QTableWidgetItem* id = g->item(r, 1);
        // Only the ticks count, not the selected row. With rows 0 and 2 ticked out of three, the
        // list holds the two IDs from column 1 of those rows.
        if (tick && id && tick->checkState() == Qt::Checked) ticked << id->text();
    }
    QApplication::setOverrideCursor(Qt::BusyCursor);
    try {
        const int n = DeleteLoanPaymentRows(ui->LoanID->text(), ticked);
        QApplication::restoreOverrideCursor();
        // False when no row was deleted, so the caller stops without rebuilding or reporting
        // success.
        return n > 0;
    } catch (const DbError& e) {
        // The override cursor is a stack, so each way out takes off the one pushed above, here
        // before the message waits for the user.
        QApplication::restoreOverrideCursor();
        MsgBox(QStringLiteral("an error occur during delete payment") + QLatin1Char('\n') + e.text(), MsgCritical,
               windowTitle());
        return false;
    }
}
