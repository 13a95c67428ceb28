/*
 * Fills and reads table cells and opens screens by their registered action name for the collection
 * screens.
 */
#include "servicing/collect/ui/collectui.h"
#include "core/ui/menuactions.h"
#include <QTableWidget>

void CollectSetRow(QTableWidget* grid, int row, const QStringList& texts, const QList<int>& rightColumns)
{
    // Texts beyond the last column are dropped: five texts in a four-column grid fill columns 0 to
    // 3. The grid owns the items it is given.
    for (int c = 0; c < texts.size() && c < grid->columnCount(); ++c) {
        auto* item = new QTableWidgetItem(texts.at(c));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        if (rightColumns.contains(c)) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->setItem(row, c, item);
    }
}

QString CollectCellText(const QTableWidget* grid, int row, int col)
{
    const QTableWidgetItem* item = grid->item(row, col);
    return item ? item->text() : QString();
}

bool CollectOpen(const QString& actionName)
{
    const MenuAction open = FindMenuAction(actionName);
    if (!open) return false;
    open();
    return true;
}
