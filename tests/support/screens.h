#pragma once
// Driving a window as a clerk does: real key presses into the active window.
#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

// Shows the window and waits until it is the active one, so that keys and focus reach it.
[[nodiscard]] inline bool showActive(QWidget& w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    w.activateWindow();
    return QTest::qWaitFor([&w] { return QApplication::activeWindow() == &w; });
}

// Replaces a box's text by typing, then leaves the box with key (Tab unless given).
inline void typeAndLeave(QLineEdit* box, const QString& text, Qt::Key key = Qt::Key_Tab)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
    QTest::keyClick(box, key);
}

// Edits one grid cell: F2 opens its editor, the text replaces the cell's, Return commits it.
inline void typeCell(QTableWidget* grid, int row, int col, const QString& text)
{
    grid->setFocus();
    grid->setCurrentCell(row, col);
    QTest::keyClick(grid, Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, grid) << "no editor at " << row << "," << col;
    if (auto* line = qobject_cast<QLineEdit*>(editor)) line->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The editor commits on a queued call, and a refusal is shown after that.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}
