#pragma once
// The value forms of the legacy import: a legacy value as text, amount and date, the
// column lists' forms (which target column takes which legacy value how), and a value in
// the bound form of its target column. Shared by the import's own files.
#include "core/catalog.h"
#include "core/money.h"
#include "dbconv/legacyfile.h"
#include <QDate>
#include <QString>
#include <QVariant>

namespace LegacyImport {

inline const QString S(const char* s) { return QString::fromLatin1(s); }
inline QVariant nullDate() { return QVariant(QMetaType::fromType<QDate>()); }

QString sqlAmount(Money m);
QString dayText(const QDate& d);
QString plainText(const LegacyValue& v);
Money amountOf(const LegacyValue& v, const char* column);
QVariant dateOf(const LegacyValue& v, const char* column, bool withTime);

// Column lists: the target column and how its value comes from the legacy row.
enum class F { Text, Amount, QAmount, Count, Date, DateTime, Empty, Zero, Null, Comp };
struct Map { const char* target; F form; const char* legacy; };

// The forms whose value is the same on every row.
inline bool constantForm(F f) { return f == F::Empty || f == F::Zero || f == F::Null || f == F::Comp; }

QVariant formValue(const LegacyValue* v, const Map& m, const QString& comp);
// A value in the bound form of its column's type; SqlValueError when it does not convert.
QVariant bound(const ColumnDef* c, const QVariant& v, const QString& table);
QVariant storedValue(const ColumnDef* c, const Map& m, const LegacyValue& v, const QString& comp, const QString& table);

} // namespace LegacyImport
