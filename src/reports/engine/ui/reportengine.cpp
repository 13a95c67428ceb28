#include "reports/engine/ui/reportengine.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "reports/engine/ui/reportpreview.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextOption>
#include <QTransform>
#include <deque>

namespace {
// Chinese texts. The PDF writer names each glyph by the first character the font maps to
// it; in Noto Sans CJK a radical and its ideograph share one glyph, so the PDF's text
// would read 陈⼤⽂ for 陈大文. This font gives every ideograph a glyph of its own.
constexpr const char* kCjkFontFamily = "WenQuanYi Micro Hei";

// The font of a report's text, as painted and as measured.
QFont reportFont(const QString& family, double size, bool bold, bool italic)
{
    QFont f;
    f.setFamilies({family, QString::fromLatin1(kCjkFontFamily), QStringLiteral("Noto Sans CJK SC")});
    f.setPointSizeF(size);
    // No ligatures: the PDF's text then reads as it was written ("Official", not a ffi glyph).
    f.setStyleStrategy(QFont::PreferNoShaping);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

// Wrapped texts break at word boundaries, or inside a word longer than the line.
QTextOption wrapOption(Qt::Alignment a)
{
    QTextOption o(a);
    o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return o;
}

// Texts are measured at the resolution the PDF is written in, by a painter as they are painted.
constexpr double kMeasureDpi = 300;
struct MeasureDevice {
    QImage image;
    QPainter painter;
    MeasureDevice() : image(1, 1, QImage::Format_ARGB32)
    {
        image.setDotsPerMeterX(int(kMeasureDpi / 0.0254 + 0.5));
        image.setDotsPerMeterY(int(kMeasureDpi / 0.0254 + 0.5));
        painter.begin(&image);
    }
};
QPainter* measurePainter()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return nullptr;
    static MeasureDevice d;
    return &d.painter;
}

// The fonts of a report's styles, each made once: a report paints and measures the same few
// fonts over and over, and a font kept keeps what it has loaded.
class StyleFonts {
public:
    // The font of a style; pixelDpi > 0 sizes it for a device of that resolution painting at
    // kMeasureDpi (as painted), 0 gives the style's own size (as measured).
    const QFont& font(const QString& family, double size, bool bold, bool italic, int pixelDpi = 0)
    {
        for (const Kept& k : kept_)
            if (k.size == size && k.bold == bold && k.italic == italic && k.dpi == pixelDpi && k.family == family) return k.font;
        QFont f = reportFont(family, size, bold, italic);
        if (pixelDpi > 0) f.setPointSizeF(size * kMeasureDpi / pixelDpi);
        kept_.push_back(Kept{family, size, bold, italic, pixelDpi, f});
        return kept_.back().font;
    }

private:
    struct Kept {
        QString family;
        double size;
        bool bold, italic;
        int dpi;
        QFont font;
    };
    std::deque<Kept> kept_;
};

// The metrics of a style, kept.
const QFontMetricsF& metricsOf(const ReportTextStyle& s, const QPaintDevice* device)
{
    struct Kept {
        ReportTextStyle style;
        QFontMetricsF metrics;
    };
    static std::deque<Kept> kept;
    for (const Kept& k : kept)
        if (k.style.size == s.size && k.style.bold == s.bold && k.style.italic == s.italic && k.style.family == s.family) return k.metrics;
    kept.push_back(Kept{s, QFontMetricsF(reportFont(s.family, s.size, s.bold, s.italic), device)});
    return kept.back().metrics;
}

ReportTextMeasure fontMeasure()
{
    ReportTextMeasure m;
    m.width = [](const QString& text, const ReportTextStyle& s) {
        QPainter* p = measurePainter();
        if (!p) return 0.0;
        const QFontMetricsF& fm = metricsOf(s, p->device());
        if (!text.contains(QLatin1Char('\n'))) return fm.horizontalAdvance(text) * 25.4 / kMeasureDpi;
        double widest = 0;
        for (const QString& line : text.split(QLatin1Char('\n'))) widest = std::max(widest, fm.horizontalAdvance(line));
        return widest * 25.4 / kMeasureDpi;
    };
    m.height = [](const QString& text, const ReportTextStyle& s, double widthMm) {
        QPainter* p = measurePainter();
        if (!p) return 0.0;
        static StyleFonts fonts;
        p->setFont(fonts.font(s.family, s.size, s.bold, s.italic));
        const QRectF box(0, 0, widthMm * kMeasureDpi / 25.4, 1e7);
        return p->boundingRect(box, text, wrapOption(Qt::AlignLeft | Qt::AlignTop)).height() * 25.4 / kMeasureDpi;
    };
    return m;
}
// The layout measures with the fonts painted, wherever painting is linked in.
const bool kMeasureSet = (SetReportTextMeasure(fontMeasure()), true);

QPageSize pageSizeOf(const LaidReport& r)
{
    if (r.pageSize == QLatin1String("A5")) return QPageSize(QPageSize::A5);
    if (r.pageSize == QLatin1String("Letter")) return QPageSize(QPageSize::Letter);
    return QPageSize(QPageSize::A4);
}

QPageLayout pageLayoutOf(const LaidReport& r)
{
    return QPageLayout(pageSizeOf(r), r.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

Qt::Alignment alignOf(const LaidItem& it)
{
    Qt::Alignment a = it.align == ItemAlign::Right ? Qt::AlignRight : it.align == ItemAlign::Center ? Qt::AlignHCenter : Qt::AlignLeft;
    return a | (it.wrap ? Qt::AlignTop : Qt::AlignVCenter);
}

// The window a preview stands over: the modal window the user works in (the active window may
// still be a message box just closed, or none), else the active window. A preview already open
// is no owner: the new one stands over the same window, so closing one closes no other.
QWidget* previewOwner()
{
    auto beyondPreviews = [](QWidget* w) {
        while (qobject_cast<ReportPreviewWindow*>(w)) w = w->parentWidget() ? w->parentWidget()->window() : nullptr;
        return w;
    };
    if (QWidget* modal = beyondPreviews(QApplication::activeModalWidget())) return modal;
    return beyondPreviews(QApplication::activeWindow());
}
}

void SetupPrinterPage(QPrinter& printer, const LaidReport& r)
{
    printer.setFullPage(true);
    printer.setPageLayout(pageLayoutOf(r));
    printer.setDocName(r.windowTitle.isEmpty() ? r.title : r.windowTitle);
}

namespace {
void paintPage(QPainter& p, const LaidReport& r, const LaidPage& page, QPagedPaintDevice* device, StyleFonts& fonts)
{
    const double sx = device->width() / r.pageSizeMm.width();
    const double sy = device->height() / r.pageSizeMm.height();
    auto px = [&](const QRectF& mm) { return QRectF(mm.x() * sx, mm.y() * sy, mm.width() * sx, mm.height() * sy); };
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Texts are painted at the resolution they were measured in, scaled to the device: glyph
    // widths then do not change with the device's resolution, and a text breaks into the lines
    // the layout made room for. The painter changes frame, font and pen only where an item
    // needs another.
    const double unit = kMeasureDpi / 25.4;
    const QTransform deviceFrame = p.worldTransform();
    const QTransform textFrame = QTransform::fromScale(sx / unit, sy / unit) * deviceFrame;
    const int dpi = device->logicalDpiY() > 0 ? device->logicalDpiY() : int(kMeasureDpi);
    bool inTextFrame = false, blackPen = false;
    const QFont* font = nullptr;
    auto leaveTextFrame = [&] {
        if (inTextFrame) p.setWorldTransform(deviceFrame);
        inTextFrame = false;
    };
    for (const LaidItem& it : page.items) {
        switch (it.kind) {
        case ItemKind::Text: {
            if (it.text.isEmpty()) break;
            if (!inTextFrame) p.setWorldTransform(textFrame);
            inTextFrame = true;
            const QFont& f = fonts.font(r.fontFamily, it.fontSize, it.bold, it.italic, dpi);
            if (font != &f) p.setFont(f);
            font = &f;
            if (!blackPen) p.setPen(Qt::black);
            blackPen = true;
            const QRectF box(it.rect.x() * unit, it.rect.y() * unit, it.rect.width() * unit, it.rect.height() * unit);
            if (it.wrap) p.drawText(box, it.text, wrapOption(alignOf(it)));
            else p.drawText(box, int(alignOf(it)), it.text);
            break;
        }
        case ItemKind::Line: {
            leaveTextFrame();
            blackPen = false;
            const QRectF rect = px(it.rect);
            QPen pen(Qt::black);
            pen.setWidthF(std::max(0.5, it.lineWidth * sx));
            p.setPen(pen);
            p.drawLine(rect.topLeft(), rect.bottomRight());
            break;
        }
        case ItemKind::Box: {
            leaveTextFrame();
            blackPen = false;
            const QRectF rect = px(it.rect);
            QPen pen(Qt::black);
            pen.setWidthF(std::max(0.5, it.lineWidth * sx));
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawRect(rect);
            break;
        }
        case ItemKind::Picture: {
            if (it.imagePath.isEmpty() && it.imageData.isEmpty()) break;
            const QImage img = it.imageData.isEmpty() ? QImage(it.imagePath) : QImage::fromData(it.imageData);
            if (img.isNull()) break;
            leaveTextFrame();
            const QRectF rect = px(it.rect);
            QSizeF s = QSizeF(img.size()).scaled(rect.size(), Qt::KeepAspectRatio);
            const QRectF target(rect.x() + (rect.width() - s.width()) / 2, rect.y() + (rect.height() - s.height()) / 2, s.width(), s.height());
            p.drawImage(target, img);
            break;
        }
        default:
            break;
        }
    }
    p.restore();
}

// Paints pages one after another on a device, a new device page between them.
class PagePainter {
public:
    PagePainter(const LaidReport& head, QPagedPaintDevice* device) : head_(head), device_(device) {}
    bool begin(QString* error)
    {
        if (p_.begin(device_)) return true;
        if (error) *error = QStringLiteral("The report cannot be started on its output.");
        return false;
    }
    bool page(const LaidPage& page, QString* error)
    {
        if (count_ > 0 && !device_->newPage()) {
            if (error) *error = QStringLiteral("The report could not start page %1.").arg(count_ + 1);
            return false;
        }
        paintPage(p_, head_, page, device_, fonts_);
        ++count_;
        return true;
    }
    bool end() { return p_.end(); }
    int count() const { return count_; }

private:
    const LaidReport& head_;
    QPagedPaintDevice* device_;
    QPainter p_;
    StyleFonts fonts_;
    int count_ = 0;
};

void setupPdf(QPdfWriter& w, const LaidReport& r)
{
    w.setPageLayout(pageLayoutOf(r));
    w.setResolution(300);
    w.setTitle(r.windowTitle.isEmpty() ? r.title : r.windowTitle);
    w.setCreator(QStringLiteral("Kestrel"));
}

bool pdfFolderExists(const QString& fileName, QString* error)
{
    const QFileInfo info(fileName);
    if (!fileName.isEmpty() && info.absoluteDir().exists()) return true;
    if (error) *error = QStringLiteral("The report cannot be saved as %1: the folder does not exist.").arg(fileName);
    return false;
}

// The printer of a name; the default one (or else the first) for none.
bool findPrinter(const QString& printerName, QPrinterInfo* out, QString* error)
{
    QPrinterInfo info;
    if (printerName.isEmpty()) {
        info = QPrinterInfo::defaultPrinter();
        if (info.isNull()) {
            const auto all = QPrinterInfo::availablePrinters();
            if (!all.isEmpty()) info = all.first();
        }
        if (info.isNull()) {
            if (error) *error = QStringLiteral("No printer is installed on this computer.");
            return false;
        }
    } else {
        info = QPrinterInfo::printerInfo(printerName);
        if (info.isNull()) {
            if (error) *error = QStringLiteral("The printer %1 is not installed on this computer.").arg(printerName);
            return false;
        }
    }
    *out = info;
    return true;
}

// Lays the report's data out onto the painter, page by page. False with *error (what stopped
// the painting, or why the rows could not be read back).
bool paintData(const ReportData& d, PagePainter& painter, QString* error, bool* dataFailed)
{
    QString err;
    try {
        if (LayoutReportPages(d.t, *d.rows, d.in, [&painter, &err](const LaidPage& page, int) { return painter.page(page, &err); }))
            return true;
    } catch (const DbError& e) {
        *dataFailed = true;
        err = QStringLiteral("The data of %1 cannot be read: %2").arg(d.t.reportName, e.text());
    }
    if (error) *error = err;
    return false;
}
}

void PaintReportPage(QPainter& p, const LaidReport& r, int page, QPagedPaintDevice* device)
{
    if (page < 0 || page >= r.pages.size()) return;
    StyleFonts fonts;
    paintPage(p, r, r.pages[page], device, fonts);
}

bool PaintReport(const LaidReport& r, QPagedPaintDevice* device, QString* error)
{
    PagePainter painter(r, device);
    if (!painter.begin(error)) return false;
    for (const LaidPage& page : r.pages)
        if (!painter.page(page, error)) {
            painter.end();
            return false;
        }
    return painter.end();
}

bool WriteReportPdf(const LaidReport& r, const QString& fileName, QString* error)
{
    if (!pdfFolderExists(fileName, error)) return false;
    QPdfWriter w(fileName);
    setupPdf(w, r);
    QString err;
    if (!PaintReport(r, &w, &err)) {
        if (error) *error = QStringLiteral("The report cannot be saved as %1.").arg(fileName);
        return false;
    }
    return true;
}

bool WriteReportPdf(const ReportData& d, const QString& fileName, QString* error, int* pages)
{
    if (!pdfFolderExists(fileName, error)) return false;
    const LaidReport head = d.head();
    QString err;
    bool dataFailed = false, begun = false, ok = false;
    {
        QPdfWriter w(fileName);
        setupPdf(w, head);
        PagePainter painter(head, &w);
        begun = painter.begin(&err);
        if (begun) {
            ok = paintData(d, painter, &err, &dataFailed);
            ok = painter.end() && ok;
        }
        if (pages) *pages = painter.count();
    }
    if (ok) return true;
    // A report cut short leaves no file that looks whole.
    if (begun) QFile::remove(fileName);
    if (error) *error = dataFailed ? err : QStringLiteral("The report cannot be saved as %1.").arg(fileName);
    return false;
}

bool PrintReport(const LaidReport& r, const QString& printerName, QString* error)
{
    QPrinterInfo info;
    if (!findPrinter(printerName, &info, error)) return false;
    QPrinter printer(info, QPrinter::HighResolution);
    SetupPrinterPage(printer, r);
    if (!PaintReport(r, &printer, error)) {
        if (error && error->isEmpty()) *error = QStringLiteral("The report could not be sent to %1.").arg(info.printerName());
        return false;
    }
    return true;
}

bool PrintReport(const ReportData& d, const QString& printerName, QString* error)
{
    QPrinterInfo info;
    if (!findPrinter(printerName, &info, error)) return false;
    const LaidReport head = d.head();
    QPrinter printer(info, QPrinter::HighResolution);
    SetupPrinterPage(printer, head);
    PagePainter painter(head, &printer);
    QString err;
    bool dataFailed = false;
    if (!painter.begin(&err)) {
        if (error) *error = err;
        return false;
    }
    if (!paintData(d, painter, &err, &dataFailed)) {
        printer.abort();
        painter.end();
        if (error) *error = err.isEmpty() ? QStringLiteral("The report could not be sent to %1.").arg(info.printerName()) : err;
        return false;
    }
    if (!painter.end()) {
        if (error) *error = QStringLiteral("The report could not be sent to %1.").arg(info.printerName());
        return false;
    }
    return true;
}

ReportEngine::ReportEngine(QObject* parent) : QObject(parent) {}
ReportEngine::~ReportEngine() = default;

bool ReportEngine::fail(const QString& text)
{
    lastError_ = text;
    if (showErrors_) MsgBox(text, MsgCritical, ActionTitle.isEmpty() ? QStringLiteral("Report") : ActionTitle);
    return false;
}

bool ReportEngine::run()
{
    lastError_.clear();
    QString err;
    if (s_.destination == ReportDestination::Window) {
        // The preview shows any page at any time: it keeps them all.
        const ReportOutcome o = PrepareReport(s_);
        if (!o.ok) return fail(o.error);
        QWidget* owner = previewOwner();
        auto* w = new ReportPreviewWindow(o.report, owner);
        w->setAttribute(Qt::WA_DeleteOnClose);
        // Over a modal window the preview is modal to it: in front, and the window waits.
        if (owner && owner->isModal()) w->setWindowModality(Qt::WindowModal);
        w->show();
        w->raise();
        w->activateWindow();
        lastPreview_ = w;
        return true;
    }
    ReportData d;
    if (!ReadReportData(s_, &d, &err)) return fail(err);
    if (s_.destination == ReportDestination::Printer) {
        if (!PrintReport(d, s_.printerName, &err)) return fail(err);
        return true;
    }
    if (s_.printFileName.isEmpty()) return fail(QStringLiteral("No file is set for the report %1.").arg(d.t.reportName));
    if (!WriteReportPdf(d, s_.printFileName, &err)) return fail(err);
    return true;
}
