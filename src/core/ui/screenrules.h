#pragma once
// What every screen does with its boxes: leave checks that run only when the user moves on,
// Tab out of multi-line boxes, Enter to the next box, and box widths from the table catalogue.
#include <QHash>
#include <QString>
#include <Qt>
#include <functional>
class QWidget;

// True for the focus changes by which the user moves on inside a window: Tab, Backtab, a
// click elsewhere, a mnemonic. A message box or another window taking the focus, a popup or
// menu opening, and the program moving the focus are not.
bool IsMoveOn(Qt::FocusReason reason);

// Runs check when the user leaves the box by moving on (IsMoveOn). An editable combo box is
// one box with its line edit. Checks given for one box run in the order given.
void OnLeave(QWidget* box, std::function<void()> check);

// Tab and Backtab in every multi-line box inside the window move the focus instead of
// typing a tab.
void TabMovesFocus(QWidget* window);

// Return or Enter in the box moves the focus on as Tab does, instead of pressing the
// window's default button.
void EnterMovesOn(QWidget* box);

// Gives every text box inside the window whose name is a text column of the table the width
// of that column: line edits, editable combo boxes and multi-line boxes. Boxes named
// otherwise can be mapped to their column (box name -> column). Masked boxes keep their mask.
void LimitToColumns(QWidget* window, const QString& table, const QHash<QString, QString>& otherBoxes = {});
// One box and its column; a size of 0 or less leaves the box unlimited.
void LimitToColumn(QWidget* box, const QString& table, const QString& column);
void LimitLength(QWidget* box, int size);
