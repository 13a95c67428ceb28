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
