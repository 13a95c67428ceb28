#pragma once
// The report engine's rules: its settings (as a print control keeps them), the data query
// a template and a selection formula give, and the pages a report lays out into.
// Painting, the preview window and the printer are in engine/ui.
#include "core/db.h"
#include "reports/engine/rows.h"
#include "reports/engine/template.h"
#include <QDateTime>
#include <QMap>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>

enum class ReportDestination { Window = 0, Printer = 1, File = 2 };

// The settings of one engine. Each keeps its value until it is set again.
struct ReportSettings {
    QString reportFileName;                 // full path or file name; its file name is the report's key
    QString selectionFormula;
    QString windowTitle;
    QString connect = ConnName::Kestrel;    // a connection name (or the data source text of the business connection)
    QStringList parameterFields;            // slot i: "name;value;True"; empty text = unused
    ReportDestination destination = ReportDestination::Window;
    QString printFileName;                  // the PDF file of ReportDestination::File
    QString printerName;                    // empty: the default printer
    QString templateFolder;                 // empty: ReportPath + "/reports"

    // Slot i, growing the list as needed.
    void setParameterField(int index, const QString& text);
};

// Where templates are looked for, in order.
QStringList ReportTemplateFolders(const ReportSettings& s);

struct ReportQuery {
    QString sql;
    QVariantList binds;
    QString connection;
};
// SELECT of the template's stored fields (each as ReportTemplate::columnAlias of its index)
// over its tables and joins, with the formula's condition, ordered by the groups and then the
// template's order.
// Aggregate fields and the template's own conditions read the report parameters.
// Given read (by field), only the fields it marks are columns of the query.
bool BuildReportQuery(const ReportTemplate& t, const QString& formula, const QString& connection,
                      ReportQuery* out, QString* error, const QMap<QString, ParamValue>& params = {},
                      const QVector<bool>* read = nullptr);

// The band an item was laid out in.
enum class BandKind { ReportHeader, PageHeader, GroupHeader, Detail, GroupFooter, ReportFooter, PageFooter };

// A laid-out report: pages of positioned items, in millimetres from the page's top left.
struct LaidItem {
    ItemKind kind = ItemKind::Text;          // Text, Line, Box or Picture
    QRectF rect;
    QString text;
    double fontSize = 9;
    bool bold = false, italic = false, wrap = false;
    ItemAlign align = ItemAlign::Left;
    double lineWidth = 0.3;
    QString imagePath;                       // Picture: the file; empty when it is missing
    QByteArray imageData;                    // Picture of a record's column: the image's bytes
    QString pagePattern;                     // text with %1 (page) and %2 (pages), filled when all pages are known
    ItemKind origin = ItemKind::Text;        // the template item's kind: a caption, a record's field, a total ...
    DisplayForm form = DisplayForm::Text;    // how its value is shown
    BandKind band = BandKind::Detail;
};
struct LaidPage {
    QVector<LaidItem> items;
};
struct LaidReport {
    QString reportName;
    QString title;                           // the template's title (in the variant's language)
    QString windowTitle;                     // the engine's window title
    QString pageSize = QStringLiteral("A4");
    bool landscape = false;
    QSizeF pageSizeMm{210, 297};
    QString fontFamily;
    QVector<LaidPage> pages;
    int recordCount = 0;
    // All texts of a page, in placing order (tests read them).
    QStringList pageTexts(int page) const;
};

// How much room a text takes in a font: its widest line on one line, and its height once
// wrapped into a width (at word boundaries, or anywhere in a word longer than the width), in
// millimetres. The painting side sets it, as it knows the fonts; until then the layout
// estimates from the font size.
struct ReportTextStyle {
    QString family;
    double size = 9;                         // points
    bool bold = false, italic = false;
};
struct ReportTextMeasure {
    std::function<double(const QString& text, const ReportTextStyle& style)> width;
    std::function<double(const QString& text, const ReportTextStyle& style, double width)> height;
};
void SetReportTextMeasure(ReportTextMeasure m);
const ReportTextMeasure& CurrentReportTextMeasure();

// The fields a layout of the template reads, by field: those its items, groups and conditions
// name, and those the computed ones among them are worked out from.
QVector<bool> ReportFieldsRead(const ReportTemplate& t);

struct LayoutInput {
    QString windowTitle;
    QDateTime printedAt;
    QString companyName;
    QString programFolder;                   // pictures are below it
    QMap<QString, ParamValue> params;        // lower-case names
};
// Everything of a laid-out report but its pages and its record count: what a printer's page
// is set up from.
LaidReport ReportHead(const ReportTemplate& t, const LayoutInput& in);

// Lays out rows read by the template's query (its stored fields' columns, by alias). A text
// that does not fit its box wraps and the box grows (CurrentReportTextMeasure measures it).
// Records are read forward, a record and the one before it at a time; where a header shows
// totals of the records after it, a pass over the rows works them out first. Throws DbError
// when the rows cannot be read back.
LaidReport LayoutReport(const ReportTemplate& t, const Recordset& rows, const LayoutInput& in);
LaidReport LayoutReport(const ReportTemplate& t, ReportRows& rows, const LayoutInput& in);

// Receives each page of a report once it is complete, its page numbers filled, in order
// (index from 0); false stops the layout.
using ReportPageSink = std::function<bool(const LaidPage& page, int index)>;
// Lays the report out as LayoutReport does, handing each page on as it is done and keeping
// none: when a page shows how many pages there are, a pass that counts them comes first.
// False when the sink stopped it. Throws DbError when the rows cannot be read back.
bool LayoutReportPages(const ReportTemplate& t, ReportRows& rows, const LayoutInput& in, const ReportPageSink& sink);

// A report's template, its inputs and its records, read once.
struct ReportData {
    ReportTemplate t;
    LayoutInput in;
    std::unique_ptr<ReportRowSpool> rows;
    LaidReport head() const;   // ReportHead with the record count
};
// Finds the template, types the parameters and reads the data (into a spool, a chunk at a
// time). False with *error; never throws.
bool ReadReportData(const ReportSettings& s, ReportData* out, QString* error);

struct ReportOutcome {
    bool ok = false;
    QString error;
    LaidReport report;
};
// Reads the data as ReadReportData does and lays the whole report out.
// Never throws; a failure comes back with its message.
ReportOutcome PrepareReport(const ReportSettings& s);
