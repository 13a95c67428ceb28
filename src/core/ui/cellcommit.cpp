#include "core/ui/cellcommit.h"
#include "core/prompts.h"
#include <QAbstractItemView>
#include <QApplication>

bool CommitCellEditor(QAbstractItemView* grid)
{
    // An open editor holds the focus inside the grid.
    const QWidget* editor = QApplication::focusWidget();
    if (!grid || !editor || editor == grid || !grid->isAncestorOf(editor)) return true;
    const int shown = MessagesShown();
    // The editor commits what it holds as it loses the focus to its grid.
    grid->setFocus(Qt::OtherFocusReason);
    return MessagesShown() == shown;
}
