#pragma once
// Data-entry windows ask before they close while what the clerk typed in them is not saved.
#include <QString>
class QWidget;

// Esc and the window's close box ask UnsavedTypingQuestion (No keeps the window open) while
// a box the clerk changed (line, list, multi-line, date and tick boxes that are enabled and
// not read-only) holds another value than at the starting point. The starting point is the
// boxes as they stand when the window shows, and again after each button that ran on a
// window without such typing, replaced the typing (clear, new, load) or reported a success
// (a save or delete ends with an information message). Other buttons (calendar, calculators,
// a refused or declined save) leave the typing unsaved, and what they changed with it. The
// window's own Cancel or Close button closes as before. englishOnly: the window has no
// Chinese captions, so it asks in English.
void GuardUnsavedTyping(QWidget* window, bool englishOnly = false);
// The boxes as they stand become the starting point (a record loaded without a button).
void MarkTypingSaved(QWidget* window);
// True while the guarded window holds typing that is not saved.
bool HasUnsavedTyping(QWidget* window);
QString UnsavedTypingQuestion(bool chinese);
// Puts the focus in the window's first box open for typing (in Tab order); false when none is.
// A guarded window does it when it opens without the focus in such a box.
bool FocusFirstBox(QWidget* window);
