#pragma once
// Texts bound to a row write against the widths of their columns in the table catalogue:
// every engine refuses a text longer than its column the same way, naming the column.
#include <QString>
#include <QVariantList>
#include <optional>

struct ColumnTooLong;

// The first text bound to a catalogue text column of an "INSERT INTO t (cols) VALUES (...)"
// or "UPDATE t SET col = ?, ..." that is longer than the column (in characters). Other
// statements, expressions and unknown tables or columns are left alone.
std::optional<ColumnTooLong> FindTooLongBoundText(const QString& sql, const QVariantList& binds);
// Throws DbError with ColumnTooLongMessage for such a text.
void RefuseTooLongBoundText(const QString& sql, const QVariantList& binds);
