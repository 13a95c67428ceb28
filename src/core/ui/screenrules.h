#pragma once
// What every screen does with its boxes: leave checks that run only when the user moves on,
// Tab out of multi-line boxes, Enter to the next box, and box widths from the table catalogue.
#include <QHash>
#include <QString>
#include <Qt>
#include <functional>
class QAbstractButton;
class QWidget;

// True for the focus changes by which the user moves on inside a window: Tab, Backtab, a
// click elsewhere, a mnemonic. A message box or another window taking the focus, a popup or
// menu opening, and the program moving the focus are not.
bool IsMoveOn(Qt::FocusReason reason);

// Runs check when the user leaves the box by moving on (IsMoveOn), and before any command of
// its window runs while the box holds the focus (see CommitFocusedBox). An editable combo box
// is one box with its line edit. Checks given for one box run in the order given.
// A check refuses the box by returning false, or by showing a message and putting the focus
// back in the box; a refusal stops the checks after it and the command. OnLeaveRule takes a
// check that says whether it accepted.
void OnLeave(QWidget* box, std::function<void()> check);
void OnLeaveRule(QWidget* box, std::function<bool()> check);

// Runs the leave checks of the box holding the focus in the window, as if the user moved on,
// and keeps the focus there. False when a check refused: the command must not run.
// Buttons (click, Alt letter, shortcut) and Enter on a window's default button call it
// before they act, through a filter the first OnLeave installs on the application; a
// command run another way calls it first itself.
bool CommitFocusedBox(QWidget* window);
// A button that picks a value for a box (the "..." calendar and lookup buttons, or one whose
// kPicksForBox property is true) runs without that commit: it is how a refused box is mended.
inline constexpr const char* kPicksForBox = "picksForBox";
bool PicksForBox(const QAbstractButton* button);
// A button that leaves what is typed (Close, Cancel, Exit, Back, Clear, in English or Chinese,
// or one whose kLeavesTheTyping property is true) runs without the commit too: a refused box
// never keeps the clerk from closing or clearing the window.
inline constexpr const char* kLeavesTheTyping = "leavesTheTyping";
bool LeavesTheTyping(const QAbstractButton* button);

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
// Refuses the box, on leaving and before a command, while its text holds a control character
// other than tab and line ends (a pasted NUL would cut the stored text on some databases).
void RefuseControlCharacters(QWidget* box);
// True when the text holds a control character other than tab, carriage return and line feed.
bool HasControlCharacters(const QString& text);
// One box and its column; a size of 0 or less leaves the box unlimited. A box of a text
// column also refuses control characters.
void LimitToColumn(QWidget* box, const QString& table, const QString& column);
void LimitLength(QWidget* box, int size);
