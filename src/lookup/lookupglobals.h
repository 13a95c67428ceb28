#pragma once
// Process-wide values of the code-table windows.
#include <QString>

inline QString CodeTableCaption;   // set by the setup menus
inline QString SetupEditMode;      // "New" or "Edit", set by the list window for the editor
