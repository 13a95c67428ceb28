#pragma once
// The report engine's preview window: pages, zoom, print, save as PDF.
#include "reports/engine/engine.h"
#include <QDialog>
#include <QList>
#include <QPointer>

class QComboBox;
class QLabel;
class QPrintPreviewWidget;
class QPrinter;
class QSpinBox;

class ReportPreviewWindow : public QDialog {
    Q_OBJECT
public:
    explicit ReportPreviewWindow(const LaidReport& report, QWidget* parent = nullptr);
    ~ReportPreviewWindow() override;

    const LaidReport& report() const { return report_; }
    int currentPage() const;
    int pageCount() const;
    void setCurrentPage(int page);          // 1-based
    void setZoomPercent(int percent);
    double zoomFactor() const;
    // Saves the report as a PDF file; false with a message shown.
    bool saveAsPdf(const QString& fileName);
    // How far down and right a preview opens from the newest one still shown.
    static constexpr int kCascadeStep = 32;

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void printReport();
    void savePdfAs();
    void zoomChosen(int index);
    void pageChanged();

private:
    void paintPages(QPrinter* printer);
    static QList<QPointer<ReportPreviewWindow>>& openPreviews();

    LaidReport report_;
    QPrinter* printer_ = nullptr;
    QPrintPreviewWidget* view_ = nullptr;
    QSpinBox* pageBox_ = nullptr;
    QLabel* pageCountLabel_ = nullptr;
    QComboBox* zoomBox_ = nullptr;
    bool placed_ = false;
};
