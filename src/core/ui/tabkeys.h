#pragma once
// The page keys of a tab widget never reach a hidden page.
class QTabWidget;

// Ctrl+Tab and Ctrl+Shift+Tab, and the arrow keys on the tab bar, move to the next or
// previous page that is shown and enabled, skipping hidden pages (Qt's own moves skip only
// disabled pages).
void SkipHiddenPages(QTabWidget* tabs);
