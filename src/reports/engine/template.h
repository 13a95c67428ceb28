#pragma once
// Report templates: one JSON file per report file name (see template.cpp for the format).
#include "reports/engine/formula.h"
#include "reports/engine/params.h"
#include <QPair>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>
#include <vector>

enum class ItemKind { Text, Field, Param, Total, Special, Line, Box, Picture };
enum class DisplayForm { Text, Money, Date, DateTime, Count, Rate };
enum class ItemAlign { Left, Center, Right };

struct TemplateItem {
    ItemKind kind = ItemKind::Text;
    double x = 0, y = 0, w = 0, h = 0;   // mm, from the band's top left
    QString text, textZh;                // Text: caption; also a label for Field/Param/Total
    QStringList fields;                  // Field: one field, or several that are added; Total: one
    QString param;                       // Param
    QString func;                        // Total: "sum" or "count"
    QString special;                     // Special: page, pages, pageOfPages, printDate, printDateTime, title, companyName, reportTitle
    QString path;                        // Picture: below the program folder ("Image\b1.bmp")
    DisplayForm form = DisplayForm::Text;
    bool formGiven = false;
    double fontSize = 0;                 // points; 0 = the template's
    bool bold = false, italic = false, wrap = false;
    ItemAlign align = ItemAlign::Left;
    double lineWidth = 0.3;              // mm, Line and Box
    bool running = false;                // Total in the detail band: from the innermost group's first record to this one
    bool absolute = false;               // Total: without its sign
    bool canGrow = true;                 // a text that does not fit wraps and its box grows
    std::shared_ptr<const ValueNode> when;  // shown only while this holds (over the band's records)
};

struct TemplateBand {
    double height = 0;                   // mm; 0 = no band
    bool newPageAfter = false;
    bool underPageHeader = false;        // report header: on page one below the page header, not above it
    QVector<TemplateItem> items;
    std::shared_ptr<const ValueNode> when;  // printed only while this holds
    bool present() const { return height > 0; }
};

struct TemplateGroup {
    QString field;
    bool byMonth = false;                // a date field: one group per calendar month
    TemplateBand header, footer;
};

// A condition of a query: a column compared with a report parameter, another column or a value.
struct QueryCondition {
    QString column;                      // "alias.Column"
    QString op;                          // =, <>, <, >, <=, >=
    enum Kind { Param, Column, Number, Text } kind = Column;
    QString value;                       // the parameter's name, the other column, the number or the text
};

// A stored field read from the records of another table that belong to this one: the sum, the
// count, the least or the greatest of its columns, e.g. the payments of a loan up to a date.
struct TemplateAggregate {
    QString func;                        // sum, count, min, max
    QString table, alias;
    QVector<QPair<QString, bool>> of;    // "alias.Column" and whether it is taken away (sum); one for min/max
    QVector<QueryCondition> where;       // joined by AND
};

struct TemplateField {
    QString name;     // "Table.Column", as formulas write it
    QString column;   // "alias.Column"; empty for a computed field
    FieldType type = FieldType::Text;
    std::shared_ptr<const ValueNode> compute;  // a computed field: its value formula, as money (exact)
    std::shared_ptr<const TemplateAggregate> aggregate;  // read from another table's records
    bool selected = true;      // false: only selection formulas read it (no column of the rows)
    QString table;             // the table its column belongs to
    bool optional = false;     // a column an upgrade step adds: read as null where it is not there yet
    bool computed() const { return compute != nullptr; }
    // A column of the records that groups, order and selection formulas may use.
    bool plain() const { return !computed() && !aggregate; }
};

struct TemplateJoin {
    QString table, alias;
    bool left = true;
    QVector<QPair<QString, QString>> on;  // "alias.Column" pairs, joined by AND
};

struct OrderKey {
    QString field;
    bool descending = false;
};

struct ReportTemplate {
    QString reportName;            // the report file name it answers to ("Payment Receipt.rpt")
    QString sourceFile;            // the template file read
    QString title, titleZh;
    bool chinese = false;          // the Chinese variant: texts in Chinese where the template has them
    QString pageSize = QStringLiteral("A4");
    bool landscape = false;
    double marginLeft = 15, marginTop = 12, marginRight = 15, marginBottom = 12;
    QString fontFamily = QStringLiteral("DejaVu Sans");   // CJK texts fall back to WenQuanYi Micro Hei
    double fontSize = 9;
    QString connection;            // a named store of its own; empty = the engine's connection
    QString fromTable, fromAlias;
    bool distinct = false;         // SELECT DISTINCT: one record per set of selected values
    QVector<TemplateJoin> joins;
    QVector<TemplateField> fields;
    QVector<QueryCondition> where;  // conditions of every record, besides the selection formula
    QVector<OrderKey> order;
    std::vector<ParamDef> parameters;
    QVector<TemplateGroup> groups;
    TemplateBand reportHeader, pageHeader, detail, reportFooter, pageFooter;

    const TemplateField* field(const QString& name) const;   // case-insensitive
    int fieldIndex(const QString& name) const;
    // The query's column of a stored field ("f" and its index); computed fields have none.
    static QString columnAlias(int fieldIndex) { return QStringLiteral("f%1").arg(fieldIndex); }
    QSizeF pageSizeMm() const;                                // landscape applied
    QString displayTitle() const { return chinese && !titleZh.isEmpty() ? titleZh : title; }
};

// The key of a report file setting: its file name without any folder ("C:\K\Payment Receipt.rpt"
// and "/opt/k/Payment Receipt.rpt" both give "Payment Receipt.rpt").
QString ReportKeyOf(const QString& reportFile);
// The template file of a report name: the name with ".rpt" replaced by ".json".
QString TemplateFileNameFor(const QString& reportFile);

// Reads a template text. False with *error. Bases ("extends") are looked for in the folders.
bool ParseReportTemplate(const QByteArray& json, const QString& sourceName, ReportTemplate* out, QString* error,
                         const QStringList& baseFolders = {});
// Finds and reads the template of a report file in the folders, in order (file names
// compared without regard to case when no exact match exists). False with *error; a name
// with no template gives "There is no report template for <name>".
bool LoadReportTemplate(const QStringList& folders, const QString& reportFile, ReportTemplate* out, QString* error);
