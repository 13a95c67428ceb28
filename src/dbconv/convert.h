#pragma once
// The import of a legacy data file into the business database under a typed company code.
#include <QString>
#include <QStringList>
#include <functional>

struct LegacyImportOptions {
    QString compCode;
    QString fileName;
    bool clearData = false;
    bool expensesOnly = false;
    QString password; // the legacy file's password (kestrel.ini)
};

// What the run shows while it goes: the caption, the step bar (P1, 16 steps) and the row
// bar (P2). Any of them may be empty.
struct LegacyImportProgress {
    std::function<void(const QString&)> caption;
    std::function<void(int)> step;
    std::function<void(int)> rowsMax;
    std::function<void(int)> rows;
};

struct LegacyImportOutcome {
    bool ok = false;          // the import was committed
    QString caption;          // the caption when the run ended (the failing step's one on failure)
    QString error;            // the reason of a failure
    int loansRebuilt = 0;
    QStringList rebuildFailures; // loan codes and customer codes whose rebuild failed
};

// The kestrel.ini key of the legacy file's password.
inline const QString kLegacyPasswordKey = QStringLiteral("LegacyFilePassword");

// The company code, file and options are checked by the screen. Clear Data and every table
// step run in one transaction: a failure leaves the database as it was. The imported loans
// and customers are rebuilt after the commit, each in its own transaction.
LegacyImportOutcome ImportLegacyData(const LegacyImportOptions& opt, const LegacyImportProgress& progress = {});

// "SELECT CompCode FROM CompMast WHERE CompCode=?": whether the company exists.
bool CompanyCodeExists(const QString& compCode);
