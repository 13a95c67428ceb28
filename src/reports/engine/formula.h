#pragma once
// Selection formulas: the record condition a caller hands the report engine, such as
//   {LoanMast.TrxDate} >= DateTime (2024, 1, 1, 00, 00, 00) and ({LoanMast.CompCode} = 'A' or ...)
// read into a tree and turned into an SQL condition over the template's declared fields.
// Every literal becomes a bound value; the SQL text holds only declared column names,
// operators, parentheses and placeholders.
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

class FormulaError : public std::runtime_error {
public:
    explicit FormulaError(const QString& msg) : std::runtime_error(msg.toStdString()), text_(msg) {}
    const QString& text() const { return text_; }
private:
    QString text_;
};

enum class FieldType { Text, Number, Money, Date, DateTime };
QString FieldTypeName(FieldType t);

// What a field reference stands for: a column expression "alias.Column" and its kind.
struct FormulaField {
    QString sql;
    FieldType type = FieldType::Text;
};
// Looks a field up by "Table.Column" (as written between the braces); nullptr when unknown.
using FieldResolver = std::function<const FormulaField*(const QString& name)>;

struct FormulaSqlCondition {
    QString sql;          // empty: no condition (every record)
    QVariantList binds;   // one per "?", in order
};

// What a formula may hold: parentheses and NOT inside one another at most this deep, and
// at most this many comparisons. Both keep the translated condition inside what every
// database's parser takes, and the reading inside any thread's stack.
constexpr int kMaxFormulaNesting = 10;
constexpr int kMaxFormulaConditions = 900;

// The tree of a formula. A chain of one operator is one node ("a or b or c": Or with three
// children), never a node inside a node of its own kind.
struct FormulaNode {
    enum Kind { And, Or, Not, Compare } kind = Compare;
    std::vector<std::unique_ptr<FormulaNode>> children; // And/Or: two or more; Not: 1
    // Compare:
    QString op;                // "=", "<>", "<", ">", "<=", ">="
    struct Operand {
        enum Kind { Field, Text, Number, Date, DateTime } kind = Text;
        QString text;          // Field: "Table.Column"; Text: the value; Number: its digits
        double number = 0;
        bool integral = false;
        qint64 integer = 0;
        QDateTime when;        // Date / DateTime
    } left, right;
};

// Reads a formula; an empty (or blank) formula gives nullptr. Throws FormulaError, also for
// a formula nested or long beyond the limits above.
std::unique_ptr<FormulaNode> ParseSelectionFormula(const QString& formula);
// Reads a formula and translates it through the fields. Throws FormulaError for a
// formula that does not read, names an unknown field, or compares unlike kinds.
FormulaSqlCondition TranslateSelectionFormula(const QString& formula, const FieldResolver& fields);

// Value formulas: what a template computes from a record, and the conditions that show or
// hide its items and bands, such as
//   If (DaysBetween ({SchMast.DueDate}, {?ToDay}) > 0, Max (0, SchMast.PayableAmt - Aging.Paid), 0)
// A field is written Table.Column (braces optional), a report parameter {?Name}. Numbers are
// exact amounts (four decimals); dates are calendar days. Functions: DaysBetween (from, to)
// and MonthsBetween (from, to) (whole months: the last month counts once its day is reached,
// or the month's last day when it is shorter; negative when "to" is earlier), If (condition,
// then, else), Max, Min, Abs and, in a band's condition, Sum (field) over the band's records.
// Comparisons (=, <>, <, >, <=, >=) of numbers or of dates, joined by and, or, not.
enum class ValueKind { Number, Date, Truth };

struct ValueNode {
    enum Kind { Number, Field, Param, Call, Add, Sub, Neg, Compare, And, Or, Not } kind = Number;
    qint64 raw = 0;            // Number: ten-thousandths
    QString name;              // Field: "Table.Column"; Param: its name; Call: the function, as canonically written
    QString op;                // Compare
    int field = -1;            // Field (and Sum's argument): the field's index, set when checked
    ValueKind type = ValueKind::Number;  // set when checked
    std::vector<std::unique_ptr<ValueNode>> args;
};

// Reads a value formula; blank gives nullptr. Throws FormulaError with the reason.
std::unique_ptr<ValueNode> ParseValueFormula(const QString& text);

// What the names of a formula stand for. Each function throws FormulaError with its reason
// for a name it refuses.
struct ValueNames {
    std::function<std::pair<int, ValueKind>(const QString& field)> field;  // index and kind
    std::function<ValueKind(const QString& param)> param;
    bool sums = false;                                                     // Sum (field) allowed
};
// Checks the kinds of a formula and resolves its names; gives the kind of its value.
// Throws FormulaError.
ValueKind CheckValueFormula(ValueNode& node, const ValueNames& names);

// A value while a formula is worked out: a number, a date, a truth, or nothing (a date not
// given, a difference of such dates).
struct FormulaValue {
    enum Kind { Null, Number, Date, Truth } kind = Null;
    qint64 raw = 0;       // Number: ten-thousandths; Truth: 0 or 1
    QDate date;
};
struct ValueSource {
    std::function<FormulaValue(int field)> field;
    std::function<FormulaValue(const QString& param)> param;
    std::function<FormulaValue(int field)> sum;
};
// Works a checked formula out. A number field that is null counts as 0 (the source gives
// that); a comparison with nothing is false, arithmetic with nothing gives nothing.
FormulaValue EvaluateValueFormula(const ValueNode& node, const ValueSource& source);

int DaysBetween(const QDate& from, const QDate& to);
int MonthsBetween(const QDate& from, const QDate& to);
