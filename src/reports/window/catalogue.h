#pragma once
// The report catalogue: per report file, the filters, lookup, list categories and option
// boxes the report window offers.
#include <QString>
#include <QStringList>
#include <QVector>

enum class CategorySource { Company, Table, Fixed };

struct ReportCategory {
    QString caption;
    QString fieldRef;               // "{LoanMast.CompCode}"
    CategorySource source = CategorySource::Fixed;
    QString table, column;          // Table
    QStringList values;             // Fixed
};

// One rule on an option box (Check1 .. Check4), applied in catalogue order.
struct OptionRule {
    QStringList files;              // empty: every file of the set-up
    int box = 1;                    // 1..4
    QString caption;                // empty: the design caption stays; shown translated
    bool shown = true;
    bool ticked = false;
    bool enabled = true;
};

struct ReportSetup {
    int number = 0;
    QStringList files;
    QString lookup;                 // the lookup mode of the code boxes' search buttons
    QString dateField;
    QStringList dateFieldFiles;     // files whose date field is dateField2
    QString dateField2;
    QString codeField;              // empty: none
    bool numericCodes = false;      // the code field holds numbers: the range compares numbers
    bool dates = true, codes = true, lookups = true, lists = true;
    QStringList codesFiles;         // with codes false: files that still show the code boxes
    QStringList noCodesFiles;       // with codes true: files that show none
    QString idFromCaption, idToCaption;  // own captions of the code labels
    QVector<ReportCategory> categories;
    int rows = 1;                   // start value of ListRowCount
    QVector<OptionRule> options;

    QString dateFieldFor(const QString& file) const { return dateFieldFiles.contains(file) ? dateField2 : dateField; }
    bool showsCodes(const QString& file) const { return codes ? !noCodesFiles.contains(file) : codesFiles.contains(file); }
};

// Every set-up, in catalogue order.
const QVector<ReportSetup>& ReportCatalogue();
// The set-up naming the file (compared exactly); nullptr when none does.
const ReportSetup* FindReportSetup(const QString& reportFile);
// Every file name the catalogue names.
QStringList ReportCatalogueFiles();

// The state of the four option boxes for a file: caption, shown, ticked, enabled.
struct OptionBox {
    QString caption;
    bool shown = false, ticked = false, enabled = true;
};
// Design captions: "With Photo", "Summary", "Summary", "With Loan ID" (translated where the
// window has one), then the set-up's rules for the file.
QVector<OptionBox> OptionBoxesFor(const ReportSetup* s, const QString& reportFile);
