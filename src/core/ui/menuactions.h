#pragma once
// What each menu item of the main window opens, keyed by the item's control name.
// A subsystem registers the items whose screens it builds; an item without an action
// stays hidden.
#include <QString>
#include <QStringList>
#include <functional>

using MenuAction = std::function<void()>;
void RegisterMenuAction(const QString& controlName, MenuAction action);
MenuAction FindMenuAction(const QString& controlName);
bool HasMenuAction(const QString& controlName);
// Every registered control name, sorted.
QStringList RegisteredMenuActions();
