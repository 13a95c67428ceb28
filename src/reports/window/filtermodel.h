#pragma once
// The report window's filter model, its load from a catalogue set-up, the list moves, and
// the selection formula with its caption.
#include "reports/window/catalogue.h"
#include <QString>
#include <QStringList>
#include <QVector>

struct FilterModel {
    QString DateFieldRef;
    QString CodeFieldRef;
    bool CodeNumeric = false;            // Code From / Code To are numbers of a number field
    QStringList ListFieldRefs;
    QStringList ListCaptions;            // the ListCombo entries
    QVector<QStringList> AvailableItems; // category x rows 0 .. ListRowCount
    QVector<QStringList> SelectedItems;
    int ListRowCount = 0;
    int ListCategoryLast = -1;
    bool CompanyScoped = false;
};

// The load's steps 3 to 6 for a set-up (nullptr: a file without one): the model, with every
// category filled (the company rule, code tables, fixed values) and both tables cut to
// ListRowCount. A code table of any length is kept whole. Throws DbError.
FilterModel LoadFilterModel(const ReportSetup* setup, const QString& reportFile);

// The values of a category in row order, without the empty rows.
QStringList CategoryValues(const QStringList& rows);
// Writes the values to rows 0, 1, ... and empties the rest (the table grows when needed).
void SetCategoryValues(QStringList& rows, const QStringList& values, int& rowCount);

// The moves between the lists of category c: one value (by its position in the list) or all.
void MoveOne(FilterModel& m, int c, int position, bool toSelected);
void MoveAll(FilterModel& m, int c, bool toSelected);

// The four due-date reports (open start, " AND ", no Date To rule).
bool IsDueDateReport(const QString& reportFile);

struct SelectionInput {
    QString reportFile;
    QString dateFrom, dateTo;            // dd-mm-yyyy or empty
    QString idFrom, idTo;
    const FilterModel* model = nullptr;
    int userLevel = 0;
};
struct SelectionOutcome {
    bool ok = false;                     // false: the company rule refused, or error says why
    QString error;                       // a code range that the code field cannot compare
    QString formula;
    QString caption;
    QString idTo;                        // Code To afterwards (Code From when it was empty)
};
// The selection formula and its caption from the filters, and the company rule.
SelectionOutcome BuildSelectionFormula(const SelectionInput& in);
// "DateTime (2024, 1, 5, 00, 00, 00)" / "..., 23, 59, 59)".
QString FormulaDateTime(const QString& ddmmyyyy, bool endOfDay);
