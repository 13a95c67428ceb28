#pragma once
// A grid's cell editor is no box with a leave rule: a command first commits what it holds.
class QAbstractItemView;

// Commits the cell being typed in, as leaving it does, so the grid's own cell check runs
// before the command: false when that check showed a message, and the command must stop.
// Nothing happens (true) when no editor of the grid holds the focus.
bool CommitCellEditor(QAbstractItemView* grid);
