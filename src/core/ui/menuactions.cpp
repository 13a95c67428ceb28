/*
 * Keeps one process-wide table from control name to action; registering a name again replaces its
 * action.
 */
#include "core/ui/menuactions.h"
#include <QHash>

namespace {
// Built on first use, so registration during static initialisation also works.
QHash<QString, MenuAction>& actions()
{
    static QHash<QString, MenuAction> a;
    return a;
}
}

void RegisterMenuAction(const QString& controlName, MenuAction action) { actions().insert(controlName, std::move(action)); }
// An unknown name gives an empty function, which must not be called.
MenuAction FindMenuAction(const QString& controlName) { return actions().value(controlName); }
bool HasMenuAction(const QString& controlName) { return actions().contains(controlName); }

QStringList RegisteredMenuActions()
{
    QStringList names = actions().keys();
    names.sort();
    return names;
}
