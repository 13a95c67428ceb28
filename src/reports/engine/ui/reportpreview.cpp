/*
 * Shows a laid-out report in a dialog with a tool bar and a page view, and lets the user print it
 * or save it as PDF. The window keeps its own LaidReport and paints from it whenever the view asks
 * for pages, and printing and saving start from the same data. The view draws through a printer
 * owned by the window, so the printer is made before the view and deleted after it. Page changes
 * run both ways between number box and view, with signals blocked on the way back. A shared list
 * of shown previews decides where the next one opens.
 */
#include "reports/engine/ui/reportpreview.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "core/ui/modal.h"
#include "reports/engine/ui/reportengine.h"
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QShowEvent>
#include <QSpinBox>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// The zoom box lists these after its two fit modes, so the step at position n here is item n + 2
// there. zoomChosen() relies on that offset: a new step may go anywhere in this list, but a
// further item ahead of the steps would shift it.
const int kZoomSteps[] = {50, 75, 100, 125, 150, 200};
}

// Builds the whole window and lays out its first preview. The order matters: printer with its
// paper set, then the view on that printer, then the paint connection, and updatePreview() last,
// when everything it calls back into exists.
ReportPreviewWindow::ReportPreviewWindow(const LaidReport& report, QWidget* parent)
    : QDialog(parent), report_(report)
{
    setObjectName(QStringLiteral("ReportPreviewWindow"));
    setWindowTitle(report_.windowTitle.isEmpty() ? report_.title : report_.windowTitle);
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setSizeGripEnabled(true);

    // The view does not take ownership of a printer handed to it, so this one is deleted in the
    // destructor.
    printer_ = new QPrinter(QPrinter::HighResolution);
    SetupPrinterPage(*printer_, report_);

    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("PreviewToolBar"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    view_ = new QPrintPreviewWidget(printer_, this);
    view_->setObjectName(QStringLiteral("PreviewPages"));
    connect(view_, &QPrintPreviewWidget::paintRequested, this, &ReportPreviewWindow::paintPages);

    // Close comes first: a narrow window hides the last buttons of its bar behind the overflow.
    QAction* close = bar->addAction(style()->standardIcon(QStyle::SP_DialogCloseButton), tr("Close"));
    close->setObjectName(QStringLiteral("CloseAction"));
    bar->addSeparator();
    QAction* first = bar->addAction(style()->standardIcon(QStyle::SP_MediaSkipBackward), tr("First"));
    QAction* prev = bar->addAction(style()->standardIcon(QStyle::SP_MediaSeekBackward), tr("Previous"));
    pageBox_ = new QSpinBox(bar);
    pageBox_->setObjectName(QStringLiteral("PageNumber"));
    pageBox_->setMinimum(1);
    // An empty report still gives the box the valid range 1 to 1.
    pageBox_->setMaximum(std::max(1, int(report_.pages.size())));
    bar->addWidget(pageBox_);
    pageCountLabel_ = new QLabel(QStringLiteral(" / %1 ").arg(report_.pages.size()), bar);
    bar->addWidget(pageCountLabel_);
    QAction* next = bar->addAction(style()->standardIcon(QStyle::SP_MediaSeekForward), tr("Next"));
    QAction* last = bar->addAction(style()->standardIcon(QStyle::SP_MediaSkipForward), tr("Last"));
    bar->addSeparator();
    zoomBox_ = new QComboBox(bar);
    zoomBox_->setObjectName(QStringLiteral("Zoom"));
    zoomBox_->addItem(tr("Fit width"));
    zoomBox_->addItem(tr("Whole page"));
    for (int z : kZoomSteps) zoomBox_->addItem(QStringLiteral("%1%").arg(z));
    bar->addWidget(zoomBox_);
    QAction* zoomOut = bar->addAction(tr("Zoom out"));
    QAction* zoomIn = bar->addAction(tr("Zoom in"));
    bar->addSeparator();
    QAction* print = bar->addAction(style()->standardIcon(QStyle::SP_FileIcon), tr("Print..."));
    print->setObjectName(QStringLiteral("PrintAction"));
    QAction* pdf = bar->addAction(style()->standardIcon(QStyle::SP_DialogSaveButton), tr("Save as PDF..."));
    pdf->setObjectName(QStringLiteral("SavePdfAction"));

    connect(first, &QAction::triggered, this, [this] { setCurrentPage(1); });
    // Stepping past either end is harmless: Previous on page 1 asks for 0, which setCurrentPage()
    // turns back into 1.
    connect(prev, &QAction::triggered, this, [this] { setCurrentPage(currentPage() - 1); });
    connect(next, &QAction::triggered, this, [this] { setCurrentPage(currentPage() + 1); });
    connect(last, &QAction::triggered, this, [this] { setCurrentPage(pageCount()); });
    connect(pageBox_, qOverload<int>(&QSpinBox::valueChanged), this, [this](int v) { view_->setCurrentPage(v); });
    connect(view_, &QPrintPreviewWidget::previewChanged, this, &ReportPreviewWindow::pageChanged);
    connect(zoomBox_, qOverload<int>(&QComboBox::activated), this, &ReportPreviewWindow::zoomChosen);
    connect(zoomIn, &QAction::triggered, this, [this] { view_->zoomIn(); });
    connect(zoomOut, &QAction::triggered, this, [this] { view_->zoomOut(); });
    connect(print, &QAction::triggered, this, &ReportPreviewWindow::printReport);
    connect(pdf, &QAction::triggered, this, &ReportPreviewWindow::savePdfAs);
    connect(close, &QAction::triggered, this, &QDialog::close);

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(bar);
    lay->addWidget(view_, 1);
    // Wide enough for the whole bar, as tall as a page allows, within the screen.
    const QRect room = (parent ? parent->screen() : screen())->availableGeometry();
    // For a bar 1040 wide on a free area of 1366 by 728, this gives 1040 by 688; the 40 held back
    // leaves height for the title bar, which resize() does not count.
    resize(std::min(std::max(900, bar->sizeHint().width()), room.width()), std::min(1000, room.height() - 40));
    view_->setZoomMode(QPrintPreviewWidget::FitToWidth);
    // Makes the view emit paintRequested, which runs paintPages() at once.
    view_->updatePreview();
}

ReportPreviewWindow::~ReportPreviewWindow()
{
    // The view goes first because it still refers to the printer. Left to the QWidget destructor,
    // it would be deleted only after the printer was gone.
    delete view_;
    view_ = nullptr;
    delete printer_;
}

// Answers the view's request by painting the whole report onto the preview printer. Starting the
// painter opens the first page, so newPage() comes only before the second and later ones; calling
// it for page 0 too would put a blank sheet in front.
void ReportPreviewWindow::paintPages(QPrinter* printer)
{
    QPainter p(printer);
    for (int i = 0; i < report_.pages.size(); ++i) {
        if (i > 0) printer->newPage();
        PaintReportPage(p, report_, i, printer);
    }
}

void ReportPreviewWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, such as a restore after minimising. Neither
    // those nor a later show may move a window the user has already placed.
    if (placed_ || event->spontaneous()) return;
    placed_ = true;
    // A preview opened while another is shown goes down and to the right of the newest one, so
    // each document shows; back at the top left where the screen ends.
    ReportPreviewWindow* newest = nullptr;
    // The list is in order of first showing, so the last visible entry is the newest; hidden
    // previews are passed over.
    for (const auto& p : openPreviews())
        if (p && p != this && p->isVisible()) newest = p;
    // Added before the early return, so that even the first preview is there for the next one to
    // find.
    openPreviews().append(this);
    if (!newest) return;
    const QRect room = newest->screen()->availableGeometry();
    // With the newest at (100, 80), this one opens at (132, 112).
    QPoint at = newest->frameGeometry().topLeft() + QPoint(kCascadeStep, kCascadeStep);
    if (at.x() + width() > room.right() || at.y() + height() > room.bottom()) at = room.topLeft();
    move(at);
}

QList<QPointer<ReportPreviewWindow>>& ReportPreviewWindow::openPreviews()
{
    static QList<QPointer<ReportPreviewWindow>> previews;
    // A QPointer turns null when its window is deleted; clearing those here, on each access, means
    // windows need not remove themselves.
    previews.removeAll(nullptr);
    return previews;
}

int ReportPreviewWindow::currentPage() const { return view_->currentPage(); }
int ReportPreviewWindow::pageCount() const { return view_->pageCount(); }

void ReportPreviewWindow::setCurrentPage(int page)
{
    // The inner max keeps the upper bound from falling below 1, since std::clamp is undefined when
    // its bounds are reversed.
    page = std::clamp(page, 1, std::max(1, pageCount()));
    view_->setCurrentPage(page);
    pageChanged();
}

void ReportPreviewWindow::pageChanged()
{
    // Without the block, setting the number would fire valueChanged and send the page back to the
    // view that just reported it.
    const QSignalBlocker block(pageBox_);
    pageBox_->setValue(view_->currentPage());
}

// Zooms to a percentage, 150 becoming the factor 1.5, and selects the matching entry in the box. A
// percentage that is not among the steps still zooms, but the box keeps its former entry.
void ReportPreviewWindow::setZoomPercent(int percent)
{
    view_->setZoomMode(QPrintPreviewWidget::CustomZoom);
    view_->setZoomFactor(percent / 100.0);
    const int i = zoomBox_->findText(QStringLiteral("%1%").arg(percent));
    const QSignalBlocker block(zoomBox_);
    if (i >= 0) zoomBox_->setCurrentIndex(i);
}

double ReportPreviewWindow::zoomFactor() const { return view_->zoomFactor(); }

void ReportPreviewWindow::zoomChosen(int index)
{
    // Item 5, for example, is kZoomSteps[3], which is 125%.
    if (index == 0) view_->setZoomMode(QPrintPreviewWidget::FitToWidth);
    else if (index == 1) view_->setZoomMode(QPrintPreviewWidget::FitInView);
    else setZoomPercent(kZoomSteps[index - 2]);
}

void ReportPreviewWindow::printReport()
{
    // A separate printer, so what the user picks in the dialog does not alter the one the preview
    // draws on.
    QPrinter printer(QPrinter::HighResolution);
    SetupPrinterPage(printer, report_);
    QPrintDialog dlg(&printer, this);
    dlg.setMinMax(1, int(report_.pages.size()));
    if (ShowModal(dlg) != QDialog::Accepted) return;
    QString err;
    if (!PaintReport(report_, &printer, &err)) MsgBox(err, MsgCritical, windowTitle());
}

bool ReportPreviewWindow::saveAsPdf(const QString& fileName)
{
    QString err;
    if (WriteReportPdf(report_, fileName, &err)) return true;
    MsgBox(err, MsgCritical, windowTitle());
    return false;
}

void ReportPreviewWindow::savePdfAs()
{
    QString base = report_.reportName;
    // "LoanMastList.rpt" is offered as "LoanMastList.pdf" in the home folder; the 4 is the length
    // of ".rpt".
    if (base.endsWith(QLatin1String(".rpt"), Qt::CaseInsensitive)) base.chop(4);
    const QString f = QFileDialog::getSaveFileName(this, tr("Save as PDF"), QDir::home().filePath(base + QStringLiteral(".pdf")),
                                                   tr("PDF files (*.pdf)"));
    // An empty name means the dialog was cancelled.
    if (f.isEmpty()) return;
    saveAsPdf(f.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) ? f : f + QStringLiteral(".pdf"));
}
