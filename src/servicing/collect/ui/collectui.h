#pragma once
// Grid filling shared by the collection screens.
#include <QString>
#include <QStringList>
class QTableWidget;
class Recordset;

// Puts the texts in a row of the grid (cells not editable); right-aligns the columns listed.
void CollectSetRow(QTableWidget* grid, int row, const QStringList& texts, const QList<int>& rightColumns = {});
// The grid's text of a cell, empty when there is none.
QString CollectCellText(const QTableWidget* grid, int row, int col);
// Opens a screen registered under the name, with the hand-over the caller set; false when none is.
bool CollectOpen(const QString& actionName);
