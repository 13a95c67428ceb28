#pragma once
// Document-set printing: the documents of a list file that apply to one record, and the
// printing of the ticked ones through a report engine.
#include "core/reportlist.h"
#include "reports/window/printstep.h"
#include <QDate>
#include <functional>

struct DocumentSetRow {
    QString title, reportFile, selectionField;
};

// The listed documents for the record: an empty title ends the list; record 1 only for a
// loan that is not secured, record 2 only for a secured loan (neither for a key that is no
// loan); CDD documents only while the AML/CFT switch of the record's company is on.
QVector<DocumentSetRow> DocumentSetRows(const QVector<ReportListRecord>& records, const QString& key);

// What printing needs from the screen.
struct DocumentSetHooks {
    std::function<QDate(const QDate& today)> pickInvoiceDate;   // the calendar; today when cancelled
    std::function<void()> openStatement;                        // the report window for the statement
};

// Prints the ticked rows in order (destination 1 printer, 0 window). The parameter slots are
// emptied before each document, so none gets another's parameters.
void PrintDocumentSet(const QVector<DocumentSetRow>& ticked, const QString& key, bool toPrinter, ReportTarget& engine,
                      const DocumentSetHooks& hooks, const QString& caption);
