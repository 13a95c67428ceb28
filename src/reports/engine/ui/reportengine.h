#pragma once
// The report engine object a screen prints through: its settings stay until set again;
// run() renders the report to a preview window, a printer or a PDF file.
#include "reports/engine/engine.h"
#include <QList>
#include <QObject>
#include <QPointer>

class QPagedPaintDevice;
class QPainter;
class QPrinter;
class ReportPreviewWindow;

// Paints one laid-out page on a device whose page is the whole paper (no margins).
void PaintReportPage(QPainter& p, const LaidReport& r, int page, QPagedPaintDevice* device);
// Paints every page, starting a new device page between them.
bool PaintReport(const LaidReport& r, QPagedPaintDevice* device, QString* error);
// Writes the report as a PDF file.
bool WriteReportPdf(const LaidReport& r, const QString& fileName, QString* error);
// Sends the report to a printer (empty name: the default one).
bool PrintReport(const LaidReport& r, const QString& printerName, QString* error);
// The same of a report's data: its pages laid out and painted one at a time, none kept.
// pages gets how many were written.
bool WriteReportPdf(const ReportData& d, const QString& fileName, QString* error, int* pages = nullptr);
bool PrintReport(const ReportData& d, const QString& printerName, QString* error);
// Sets a printer's paper to the report's page.
void SetupPrinterPage(QPrinter& printer, const LaidReport& r);

class ReportEngine : public QObject {
    Q_OBJECT
public:
    explicit ReportEngine(QObject* parent = nullptr);
    ~ReportEngine() override;

    void setReportFileName(const QString& f) { s_.reportFileName = f; }
    void setSelectionFormula(const QString& f) { s_.selectionFormula = f; }
    void setWindowTitle(const QString& t) { s_.windowTitle = t; }
    void setConnect(const QString& c) { s_.connect = c; }
    void setParameterField(int index, const QString& text) { s_.setParameterField(index, text); }
    void setDestination(ReportDestination d) { s_.destination = d; }
    void setDestination(int d) { s_.destination = d == 1 ? ReportDestination::Printer : d == 2 ? ReportDestination::File : ReportDestination::Window; }
    void setPrintFileName(const QString& f) { s_.printFileName = f; }
    void setPrinterName(const QString& n) { s_.printerName = n; }
    void setTemplateFolder(const QString& f) { s_.templateFolder = f; }
    // Failures are shown in a message box unless switched off (they are always in lastError()).
    void setShowErrors(bool on) { showErrors_ = on; }

    const ReportSettings& settings() const { return s_; }
    QString parameterField(int index) const { return s_.parameterFields.value(index); }

    // Produces the report at its destination. False with lastError() on a failure; the
    // program goes on.
    bool run();
    QString lastError() const { return lastError_; }
    // The preview window of the last run to the window, while it is open.
    ReportPreviewWindow* lastPreview() const { return lastPreview_; }

private:
    bool fail(const QString& text);

    ReportSettings s_;
    bool showErrors_ = true;
    QString lastError_;
    QPointer<ReportPreviewWindow> lastPreview_;
};
