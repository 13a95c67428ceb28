#pragma once
// Rows read packed on PostgreSQL: a SELECT sent as one JSON text a row, which the ODBC driver
// reads at a fraction of the cost of its columns, and made back into the rows, columns and
// values the driver gives the SELECT itself. Used by db.cpp only.
#include "core/db.h"
#include <QMetaType>
#include <QSqlQuery>
#include <QStringList>
#include <QVector>
#include <optional>

namespace dbdetail {
// What the driver gave a statement's columns: their names and the types of their values.
struct PackedColumns {
    QStringList names;
    QVector<QMetaType> types;
};

// Whether sql is a SELECT marked by ReadPacked.
bool isMarkedPacked(const QString& sql);
// The text sent for a marked SELECT whose columns are known.
QString packedText(const QString& sql);
// The columns of a marked statement's result as the driver read it; nullopt when it has no
// row, or a value's type is not one a packed row gives back.
std::optional<PackedColumns> learnedColumns(const Recordset& rs);
// The rows of q, a packed result, as the driver gives them unpacked.
Recordset unpackedRows(QSqlQuery& q, const PackedColumns& columns, const QString& conn);
// Known columns of the connection's marked statements (by their text); forgotten when its
// tables may have changed.
QHash<QString, PackedColumns>& packedColumns(const QString& conn);
void forgetPackedColumns(const QString& conn);

// A packed row's values in order, each a text or nullopt for null; false when it is not
// a flat JSON object.
bool jsonRowValues(QStringView text, QVector<std::optional<QString>>* values);
// A value's text back as the driver gives the type; nullopt when the text is not of it.
std::optional<QVariant> valueOfType(const QString& text, QMetaType type);
} // namespace dbdetail
