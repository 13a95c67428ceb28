#pragma once
// The print step of the report window: checks, data preparations, template choice,
// selection formula, parameter slots, the day-log line and the run, driving a report
// engine through ReportTarget.
#include "reports/window/filtermodel.h"
#include <QDate>
#include <QString>
#include <array>
#include <functional>

// The engine settings the print step sets; each keeps its value until set again.
class ReportTarget {
public:
    virtual ~ReportTarget() = default;
    virtual void setReportFileName(const QString& f) = 0;
    virtual QString reportFileName() const = 0;
    virtual void setSelectionFormula(const QString& f) = 0;
    virtual QString selectionFormula() const = 0;
    virtual void setWindowTitle(const QString& t) = 0;
    virtual QString windowTitle() const = 0;
    virtual void setConnect(const QString& c) = 0;
    virtual void setParameterField(int slot, const QString& text) = 0;
    virtual QString parameterField(int slot) const = 0;
    // Whether a template exists for the report file name (no folder).
    virtual bool templateExists(const QString& reportFile) const = 0;
    // Why the report file cannot be printed, naming the file that is missing or unusable (the
    // template or one of its bases); empty when it can.
    virtual QString templateProblem(const QString& reportFile) const
    {
        return templateExists(reportFile) ? QString() : QStringLiteral("There is no report template for %1.").arg(reportFile);
    }
    virtual bool run() = 0;
    // Why the last run failed; empty when it did not or the engine does not say.
    virtual QString lastError() const { return QString(); }
    // 1 printer, 0 window; set by the document-set printing only.
    virtual void setDestination(int) {}
};

// What the window holds when the user prints.
struct ReportWindowState {
    QString reportFile;                  // ReportFileName
    QString caption;                     // the window's caption
    QString dateFrom, dateTo, idFrom, idTo;
    FilterModel model;
    std::array<bool, 4> ticked{};        // Check1 .. Check4
    std::array<bool, 4> shown{};
    int shownCategory = 0;               // ListCombo's index: List2 shows its chosen values
};

// A data preparation: the print step calls it by name and goes on only on true.
struct PreparationArgs {
    QDate dateFrom, dateTo;
    QString company;                     // the first chosen company
    ReportWindowState* state = nullptr;
    ReportTarget* engine = nullptr;
};
using ReportPreparation = std::function<bool(const PreparationArgs&)>;
void RegisterReportPreparation(const QString& name, ReportPreparation p);
ReportPreparation FindReportPreparation(const QString& name);
void ClearReportPreparations();

// The staging key formula of a report on this workstation.
QString StagingKeyFormula(const QString& reportFile);
// Deletes this workstation's staging set of the report. False with *error.
bool DeleteStagingSet(const QString& reportFile, QString* error = nullptr);

// A template variant: "LoanMastList.rpt" + "3" gives "LoanMastList3.rpt".
QString TemplateVariant(const QString& reportFile, const QString& suffix);

// The print step. True when the engine ran.
bool RunPrintStep(ReportWindowState& st, ReportTarget& engine);

// The customer's first photo as a file, or empty (the default picture).
QString CustomerPhotoFile(const QString& custId);
