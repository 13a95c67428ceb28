#pragma once
// A window opens with the focus in its first box open for typing.
class QWidget;

// Puts the focus in the window's first box open for typing (in Tab order); false when none is.
bool FocusFirstBox(QWidget* window);
// Each time the window is shown (not restored from minimised) without the focus in a box open
// for typing, the focus goes to its first one.
void FocusFirstBoxOnOpen(QWidget* window);
