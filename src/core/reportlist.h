#pragma once
// Document-set lists (ReportList/<name>) and loan facts the report screens ask for.
#include <QString>
#include <QVector>

struct ReportListRecord {
    QString title;          // document title
    QString reportFile;     // report file
    QString selectionField; // selection field
};
constexpr int kReportListRecords = 51;

// Reads program folder/ReportList/<fileName>: records of three comma-separated items. The
// result has 51 records (empty where none was read); on any failure (missing or unreadable
// file, an unsafe name, an incomplete last record, more than 51 records) it is empty.
QVector<ReportListRecord> ReadReportList(const QString& fileName);
// False only when the loan's LoanType is "Secured" (true also for a loan that does not exist
// or cannot be read).
bool IsUnsecuredLoan(const QString& loanId);
