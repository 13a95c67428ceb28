// The loan screen's checklist and cheque grids: their cell rules, loading and the Insert and Delete keys.
#include "loans/parties/ui/LoanPartiesPart.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "loans/parties/loanparties.h"
#include "loans/record/ui/NewLoanFrm.h"
#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <QTableWidget>

namespace {
// Cell edits of a grid: whether a cell may be edited, and what follows an edit.
class GridRules : public QStyledItemDelegate {
public:
    // Both hooks are optional: without canEdit each cell follows its own flags, and without edited
    // nothing follows an edit.
    std::function<bool(const QModelIndex&)> canEdit;
    std::function<void(const QModelIndex&, const QString& before)> edited;
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        // A null editor tells the view not to start editing, so the refusal comes before anything
        // is typed.
        if (canEdit && !canEdit(i)) return nullptr;
        // Keeps the text from before the edit, so that a refused value can be put back.
        before_ = i.data().toString();
        return QStyledItemDelegate::createEditor(parent, o, i);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& i) const override
    {
        // The model is written first because the edited hook reads the new text from the cell.
        QStyledItemDelegate::setModelData(editor, model, i);
        if (edited) edited(i, before_);
    }

private:
    // Mutable because Qt declares createEditor const; one value is enough, as the view's edit
    // starts and commits on the same cell.
    mutable QString before_;
};

// A cell without an item reads as empty text.
QString cell(QTableWidget* g, int r, int c) { return g->item(r, c) ? g->item(r, c)->text() : QString(); }
void setCell(QTableWidget* g, int r, int c, const QString& t)
{
    if (!g->item(r, c)) g->setItem(r, c, new QTableWidgetItem(t));
    else g->item(r, c)->setText(t);
}
void setTick(QTableWidget* g, int r, int state)
{
    // A new item replaces the old one, which the table deletes.
    auto* it = new QTableWidgetItem;
    // Without the editable flag no text editor opens over the tick; it changes by its check box
    // alone.
    it->setFlags((it->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
    // 1 is ticked and any other value, such as the default 2, is not.
    it->setCheckState(state == 1 ? Qt::Checked : Qt::Unchecked);
    g->setItem(r, 3, it);
}

const QStringList kCheckListHeaders = {"No", "Documents", "Detail", "Tick", "Remarks"};
}

void LoanPartiesPart::setupGrids()
{
    checklist_ = f_->findChild<QTableWidget*>(QStringLiteral("Vsd2"));
    cheques_ = f_->findChild<QTableWidget*>(QStringLiteral("vsd"));
    if (checklist_) {
        checklist_->setColumnCount(5);
        checklist_->setHorizontalHeaderLabels(kCheckListHeaders);
        auto* d = new GridRules(checklist_);
        d->canEdit = [this](const QModelIndex& i) {
            // A document name can be typed while its cell is empty, as in a newly inserted row;
            // once filled it is locked. Other columns are not restricted here.
            return !(i.column() == 1 && !cell(checklist_, i.row(), 1).isEmpty());
        };
        checklist_->setItemDelegate(d);
        checklist_->installEventFilter(this);
    }
    if (cheques_) {
        auto* d = new GridRules(cheques_);
        // The Pay ID is read from the row at each attempt, so a cheque is locked as soon as it has
        // one.
        d->canEdit = [this](const QModelIndex& i) { return ChequeCellEditable(i.column(), cell(cheques_, i.row(), ChqColPayID)); };
        d->edited = [this](const QModelIndex& i, const QString& before) {
            // The outcome is written with setCell, which goes past the delegate, so correcting the
            // cell does not start this check again.
            const ChequeCellOutcome o = ChequeCellAfterEdit(i.column(), cell(cheques_, i.row(), i.column()));
            if (!o.message.isEmpty()) {
                MsgBox(o.message, MsgCritical, caption());
                setCell(cheques_, i.row(), i.column(), before);
            } else {
                setCell(cheques_, i.row(), i.column(), o.text);
            }
        };
        cheques_->setItemDelegate(d);
        cheques_->installEventFilter(this);
    }
}

// Replaces the grid's rows with the loan's checklist or the template. A failed read counts as an
// empty list: the grid ends up empty and the result is false, as for a loan with no rows.
bool LoanPartiesPart::LoadLoanCheckList(bool tmpl)
{
    if (!checklist_) return false;
    QVector<CheckListRow> rows;
    try {
        rows = ReadLoanCheckList(f_->fieldText(QStringLiteral("LoanID")), tmpl);
    } catch (const DbError&) {
        rows.clear();
    }
    // Dropping to zero rows first deletes the old items, so none survives into the new list.
    checklist_->setRowCount(0);
    checklist_->setHorizontalHeaderLabels({tr("No", "checklist"), tr("Documents", "checklist"), tr("Detail", "checklist"),
                                           tr("Tick", "checklist"), tr("Remarks", "checklist")});
    checklist_->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        setCell(checklist_, r, 0, QString::number(r + 1));
        setCell(checklist_, r, 1, rows[r].desc);
        setCell(checklist_, r, 2, rows[r].detail);
        setTick(checklist_, r, rows[r].checked);
        setCell(checklist_, r, 4, rows[r].remarks);
    }
    return !rows.isEmpty();
}

// Rewrites column 0 from the row positions: after the second of four rows is removed, the rest
// read 1, 2, 3.
void LoanPartiesPart::renumber(QTableWidget* grid)
{
    for (int r = 0; r < grid->rowCount(); ++r) setCell(grid, r, 0, QString::number(r + 1));
}

void LoanPartiesPart::checklistKey(int key)
{
    QTableWidget* g = checklist_;
    if (key == Qt::Key_Insert) {
        // The new row goes to the end, wherever the current cell is.
        const int r = g->rowCount();
        g->insertRow(r);
        // Column 3 is left out because setTick gives it its own item.
        for (int c : {0, 1, 2, 4}) setCell(g, r, c, QString());
        setTick(g, r, 2);
        renumber(g);
        return;
    }
    if (g->rowCount() == 0) return;
    // With no current cell the first row is meant.
    const int r = g->currentRow() < 0 ? 0 : g->currentRow();
    const QString doc = cell(g, r, 1);
    // A row without a document name goes at once; a named one needs a Yes.
    if (doc.isEmpty() || MsgBox(QStringLiteral("Confirm to delete checklist ") + doc + QStringLiteral(" ?"),
                                MsgYesNo | MsgExclamation, caption()) == MsgResYes)
        g->removeRow(r);
    renumber(g);
}

void LoanPartiesPart::chequeKey(int key)
{
    QTableWidget* g = cheques_;
    if (key == Qt::Key_Insert) {
        const int r = g->rowCount();
        g->insertRow(r);
        // Items are made for all columns so that the row starts with real, empty cells.
        for (int c = 0; c < g->columnCount(); ++c) setCell(g, r, c, QString());
        renumber(g);
        return;
    }
    if (g->rowCount() == 0) return;
    const int r = g->currentRow() < 0 ? 0 : g->currentRow();
    // A Pay ID marks the cheque as used, and its row must stay; this comes before the question, so
    // the user is not asked in vain.
    if (!cell(g, r, ChqColPayID).isEmpty()) {
        MsgBox(QStringLiteral("cannot delete cheque"), MsgCritical, caption());
        return;
    }
    const QString date = cell(g, r, ChqColDate);
    // An undated row is removed without asking, and the question names a dated cheque by its date.
    if (date.isEmpty() || MsgBox(QStringLiteral("Confirm to delete cheque ") + date + QStringLiteral(" ?"),
                                 MsgYesNo | MsgExclamation, caption()) == MsgResYes)
        g->removeRow(r);
    renumber(g);
}
