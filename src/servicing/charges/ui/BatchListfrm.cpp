#include "servicing/charges/ui/BatchListfrm.h"
#include "servicing/charges/latecharges.h"
#include "servicing/charges/ui/chargeskit.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "core/ui/menuactions.h"
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
QTableWidget* listGrid(QDialog* d, const char* name, const QString& caption, const QStringList& heads)
{
    auto* g = ChgNamed<QTableWidget>(d, name);
    g->setColumnCount(int(heads.size()));
    g->setHorizontalHeaderLabels(heads);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setAccessibleName(caption);
    return g;
}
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
    ChargeChanged = false;
    open();
    HandOverChargeID.clear();
    return ChargeChanged;
}
QPushButton* cancelButton(QDialog* d)
{
    auto* b = ChgButton(d, "Command1", QStringLiteral("Command1"));
    QObject::connect(b, &QPushButton::clicked, d, &QDialog::reject);
    return b;
}
}

BatchListfrm::BatchListfrm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("BatchListfrm"));
    setWindowTitle(QStringLiteral("Batch Listing"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    DG = listGrid(this, "DG", QStringLiteral("Batch Listing"),
                  {QStringLiteral("Batch ID"), QStringLiteral("Loan ID"), QStringLiteral("Batch Date"), QStringLiteral("Due Date"),
                   QStringLiteral("Amount")});
    DG->setToolTip(QStringLiteral("Double click for detail"));
    Command1 = cancelButton(this);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(ChgLabel(this, "Label1", QStringLiteral("Batch Listing")));
    outer->addWidget(DG);
    outer->addWidget(Command1);
    connect(DG, &QTableWidget::cellDoubleClicked, this, &BatchListfrm::DG_DblClick);
    QList<BatchListLine> rows;
    try {
        rows = BatchListLines(HandOverBatchQuery);
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("an error occur during retrieve late charge\n") + e.text(), MsgCritical, windowTitle());
    }
    DG->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        setRow(DG, r, {rows[r].ChargeID, rows[r].LoanID, rows[r].TrxDate, rows[r].DueDate, rows[r].ChargeAmt});
}

void BatchListfrm::DG_DblClick()
{
    if (DG->rowCount() == 0 || DG->currentRow() < 0) return;
    const QTableWidgetItem* id = DG->item(DG->currentRow(), 0);
    openChargeDocument(id ? id->text() : QString());
}

LoanLateChargefrm::LoanLateChargefrm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("LoanLateChargefrm"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    loan_ = HandOverLoanID;
    setWindowTitle(QStringLiteral("Late Charge - ") + loan_);
    LateChargeMonth = HandOverChargeID;
    ChargesDG = listGrid(this, "ChargesDG", QStringLiteral("Late Interest"),
                         {QStringLiteral("ID"), QStringLiteral("Date"), QStringLiteral("Amount"), QStringLiteral("Incur Date"),
                          QStringLiteral("Description"), QStringLiteral("Type")});
    Command1 = cancelButton(this);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(ChgLabel(this, "Label1", QStringLiteral("Late Interest")));
    outer->addWidget(ChargesDG);
    outer->addWidget(Command1);
    connect(ChargesDG, &QTableWidget::cellDoubleClicked, this, &LoanLateChargefrm::ChargesDG_DblClick);
    LoadMonthLateCharges();
}

void LoanLateChargefrm::LoadMonthLateCharges()
{
    QList<MonthLateCharge> rows;
    try {
        rows = MonthLateCharges(loan_, LateChargeMonth);
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("an error occur during retrieve late charge\n") + e.text(), MsgCritical, windowTitle());
    }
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
