#pragma once
// Report parameters: the engine's numbered slotTexts, each "name;value;True", read and typed
// as the template declares its parameters (text, number, date).
#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

enum class ParamType { Text, Number, Date };

struct ParamDef {
    QString name;
    ParamType type = ParamType::Text;
    QString defaultValue;   // as a slot would give it
    bool defaultToday = false;  // a date that no slot gives is the day the report is printed
    // Bound by the form of the slots' names instead of its own name (a caller that names its
    // slots after what it chose, such as years): the index-th slot, in slot order, whose name
    // matches the pattern; its value, or with captureName the pattern's first group in its name.
    QString match;
    int matchIndex = 1;
    bool captureName = false;
};

struct ParamValue {
    ParamType type = ParamType::Text;
    QString text;           // the value as given
    QVariant value;         // QString, double, or QDate; null when the value was empty
};

struct ParsedSlot {
    QString name;
    QString value;
};

// Splits one slot. The empty text gives nullopt (an unused slot). A text that is not
// name;value;flag sets *error.
std::optional<ParsedSlot> ParseParameterSlot(const QString& slot, QString* error);

// Types one value. Numbers may carry thousands separators; dates are "date(yyyy,mm,dd)",
// dd-mm-yyyy or yyyy-mm-dd. Empty gives a null value. False with *error when the value
// does not fit the type.
bool TypeParameterValue(const ParamDef& def, const QString& value, ParamValue* out, QString* error);

// Types every declared parameter: the last slot naming it (names compared without regard
// to case), or the slot its pattern picks, else its default. Slots naming a parameter the template does not declare are
// left alone. False with *error on a malformed slot or a value that does not fit.
bool ResolveParameters(const std::vector<ParamDef>& defs, const QStringList& slotTexts,
                       QMap<QString, ParamValue>* out, QString* error);
