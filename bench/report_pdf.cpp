// A list report of payments to PDF through its template (query, layout, painting), beside the
// floor of reading the same rows and drawing the same lines by hand with QPdfWriter: the same
// texts in the same boxes and fonts, the same rules, the same pages. The rounds alternate the
// two; the summary gives their medians and spread. After them a check lays the report out and
// compares every page with what the floor draws; a difference fails the benchmark.
// Run with QT_QPA_PLATFORM=offscreen: bench_report_pdf [rows] (10,000 when not given);
// KESTREL_BENCH_ROUNDS sets the rounds (7).
#include "bench_source.h"
#include "core/catalog.h"
#include "core/format.h"
#include "core/globals.h"
#include "core/money.h"
#include "reports/engine/engine.h"
#include "reports/engine/ui/reportengine.h"
#include "reports/engine/ui/reportpreview.h"
#include <QDate>
#include <QElapsedTimer>
#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextOption>
#include <sys/resource.h>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

namespace {

// Spans the whole of 2024 and company HQ, which takes in every payment the fixture inserts: dates
// run from 1 January for 360 days, to 25 December. The engine gets it through settings() and the
// floor through BuildReportQuery, so both read the same rows.
const char* kFormula = "{PaymentMast.PayDate} >= DateTime (2024, 1, 1, 00, 00, 00) and {PaymentMast.PayDate} <= DateTime (2024, 12, 31, 23, 59, 59) "
                       "and ( {PaymentMast.CompCode} = 'HQ' ) ";
// Number of payments to insert. main() may replace it from the command line, and must do so before
// the Fixture is built.
int kRows = 10000;

// The most memory the process has held so far, in MB.
double peakMb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // On Linux ru_maxrss is in kilobytes, so one division gives MB. It is a high-water mark and
    // does not fall when memory is freed.
    return u.ru_maxrss / 1024.0;
}

// Opens the benchmark database in a temporary directory and fills it with one company, one
// customer and kRows payments. The PDFs are written to the same directory, so the object has to
// live as long as the runs.
struct Fixture {
    QTemporaryDir dir;
    Fixture()
    {
        OpenBenchDatabase(dir.path(), {QStringLiteral("PaymentMast"), QStringLiteral("CustMast"), QStringLiteral("CompMast"), QStringLiteral("LoanMast")});
        for (const char* t : {"PaymentMast", "CustMast", "CompMast", "LoanMast"}) CreateTableIfMissing(QLatin1String(t), ConnName::Kestrel);
        CompanyName = QStringLiteral("Kestrel Credit Sdn Bhd");
        Exec(QStringLiteral("INSERT INTO CompMast (CompCode, CompDesc) VALUES ('HQ', 'Kestrel Credit HQ')"));
        Exec(QStringLiteral("INSERT INTO CustMast (CustID, CustName, CompCode) VALUES ('C001', 'TAN AH KOW', 'HQ')"));
        // One transaction around the loop spares a commit for each insert, which would make the
        // setup slow with many rows.
        Transaction tx;
        // The values follow from i, so runs with the same row count see the same data. Row 361 (i
        // = 360) is dated 1 January again, and the payment amounts go from 100.25 to 999.25 before
        // they repeat.
        for (int i = 0; i < kRows; ++i)
            Exec(QStringLiteral("INSERT INTO PaymentMast (PayID, LoanID, CustID, CompCode, PayDate, ReceiptNo, CollectInfoID, PayAmt, IntAmt, DiscAmt) "
                                "VALUES (?, 'L0001', 'C001', 'HQ', ?, ?, 'CASH', ?, ?, 0)"),
                 {QStringLiteral("P%1").arg(i, 6, 10, QLatin1Char('0')), QDate(2024, 1, 1).addDays(i % 360), QStringLiteral("R%1").arg(i),
                  QStringLiteral("%1.25").arg(100 + i % 900), QStringLiteral("1.50")});
        tx.commit();
    }
};

// The window title here is also spelled out in Floor::startPage(), and the formula is the one
// main() gives to the floor's query. A change on one side alone makes the final check fail.
ReportSettings settings()
{
    ReportSettings s;
    s.reportFileName = QStringLiteral("PaymentList.rpt");
    s.selectionFormula = QString::fromLatin1(kFormula);
    s.windowTitle = QStringLiteral("Payment Report - 01-01-2024 to 31-12-2024");
    s.templateFolder = QStringLiteral(KESTREL_REPORT_TEMPLATES);
    return s;
}

// The report through the engine; its number of pages.
int engineRun(const QString& file)
{
    // The data is local, so each call starts from the settings again and the reading is timed
    // along with the writing.
    ReportData d;
    QString err;
    int pages = 0;
    if (!ReadReportData(settings(), &d, &err)) qFatal("%s", qPrintable(err));
    if (!WriteReportPdf(d, file, &err, &pages)) qFatal("%s", qPrintable(err));
    return pages;
}

// One drawn item as the check compares them: kind, box (mm), style and text.
struct Drawn {
    int kind;  // 0 text, 1 line
    QRectF rect;
    double size, lineWidth;
    bool bold, wrap;
    int align;
    QString text;
    QString key() const
    {
        // Measures are rounded to two decimals, so noise in the last digits of a double does not
        // count as a difference. The group caption on the first page gives "0 12.00,38.50
        // 16.00x5.00 7.50 0.00 1 0 0 Company". The text is filled in last, so a percent sign
        // followed by a digit in it is not taken for a placeholder.
        return QStringLiteral("%1 %2,%3 %4x%5 %6 %7 %8 %9 %10 %11")
            .arg(kind)
            .arg(rect.x(), 0, 'f', 2)
            .arg(rect.y(), 0, 'f', 2)
            .arg(rect.width(), 0, 'f', 2)
            .arg(rect.height(), 0, 'f', 2)
            .arg(size, 0, 'f', 2)
            .arg(lineWidth, 0, 'f', 2)
            .arg(bold)
            .arg(wrap)
            .arg(align)
            .arg(text);
    }
};
using DrawnPages = std::vector<std::vector<QString>>;

// The floor: the template's query of the columns drawn, its rows read forward as they are drawn, and the page
// layout of PaymentList written out by hand (landscape A4, margins 12/10 mm, 27 mm page
// header, 5 mm lines, the company's group, totals, "Page n of m"). The number of pages comes
// from a count of the rows first. Given check, it records what it draws instead of timing.
class Floor {
public:
    // Keeps references to the template and the query, so both must outlive the Floor.
    Floor(const ReportTemplate& t, const ReportQuery& q) : t_(t), q_(q)
    {
        // The order matters, as run() finds the columns by position: 0 to 4 are the text columns,
        // 5 to 9 the amounts, 10 the company's code and 11 its name.
        for (const char* f : {"PaymentMast.PayDate", "PaymentMast.ReceiptNo", "PaymentMast.PayID", "CustMast.CustName", "PaymentMast.CollectInfoID",
                              "PaymentMast.PayAmt", "PaymentMast.IntAmt", "PaymentMast.ChargeAmt", "PaymentMast.CollectorAmt", "PaymentMast.DiscAmt"})
            fields_ << t.fieldIndex(QLatin1String(f));
        fields_ << t.fieldIndex(QStringLiteral("PaymentMast.CompCode")) << t.fieldIndex(QStringLiteral("CompMast.CompDesc"));
        // The columns drawn, over the template's tables, condition and order.
        QStringList cols;
        for (int f : fields_) cols << t.fields[f].column + QStringLiteral(" AS ") + ReportTemplate::columnAlias(f);
        // Keeps the template's query from its first " FROM " on and changes just the select list,
        // so tables, condition and order stay those of the report.
        sql_ = QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + q.sql.mid(q.sql.indexOf(QStringLiteral(" FROM ")));
        auto font = [](double size, bool bold) {
            QFont f;
            f.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")});
            f.setPointSizeF(size);
            f.setStyleStrategy(QFont::PreferNoShaping);
            f.setBold(bold);
            return f;
        };
        fCompany_ = font(12, true);
        fTitle_ = font(10, true);
        fSmall_ = font(7, false);
        fBold_ = font(7.5, true);
        fBody_ = font(7.5, false);
        fFoot_ = font(6.5, false);
    }

    // Draws the report into file; with check, also records every page.
    int run(const QString& file, DrawnPages* check = nullptr, const QDateTime* printedAt = nullptr)
    {
        // The same Floor is run many times, so the state of the previous run is reset here and
        // below.
        check_ = check;
        // The check passes the engine's print time, since the printed date and time would
        // otherwise differ between the two.
        const QDateTime at = printedAt ? *printedAt : ServerNow(q_.connection);
        printDate_ = FormatDate(at);
        printDateTime_ = FormatDateTime(at);
        // The total has to be known before the first footer prints "Page 1 of m", while the rows
        // are still unread. The count drops the ordering, which it does not need.
        const Recordset n = OpenQuery(QStringLiteral("SELECT COUNT(*) FROM (") + sql_.left(sql_.indexOf(QStringLiteral(" ORDER BY "))) + QStringLiteral(") n"), q_.binds, q_.connection);
        pageTotal_ = pagesFor(n.value(0, 0).toInt());
        QPdfWriter pdf(file);
        // With no margins the origin is the corner of the paper, so the millimetre positions below
        // are measured from its edge and already include the margins.
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
        pdf.setResolution(300);
        pdf.setTitle(QStringLiteral("Payment Report - 01-01-2024 to 31-12-2024"));
        pdf.setCreator(QStringLiteral("Kestrel"));
        QPainter p(&pdf);
        pdf_ = &pdf;
        p_ = &p;
        // A landscape A4 page is 297 mm wide; at 300 dpi this comes to about 11.8 device units per
        // mm.
        mm_ = pdf.width() / 297.0;
        page_ = 0;
        // The new painter has none of the fonts set. Without this reset, setFont() could take a
        // font left from the previous run as current and skip it.
        current_ = nullptr;
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(Qt::black);
        startPage();
        QVector<int> cols;
        QString company;
        bool any = false;
        Money sums[6], grand[6];
        int count = 0, grandCount = 0;
        // Handles the rows one at a time and keeps just running sums, so the floor never holds the
        // whole result.
        ForEachRow(
            sql_, q_.binds, q_.connection,
            [&](const QStringList& names) {
                // Finds each column's place in the result by its alias; cols then has the same
                // order as fields_.
                for (int f : fields_) cols << int(names.indexOf(ReportTemplate::columnAlias(f)));
            },
            [&](QVector<QVariant>& row) {
                const QString code = NullToEmpty(row.at(cols[10]));
                // A group ends when the code differs from the row before, so this relies on the
                // query's order to keep a company's rows together. The flag makes the first row
                // open a group even if its code is empty.
                if (!any || code != company) {
                    if (any) groupFooter(count, sums);
                    // 7 mm for the heading and 5 mm for a first row, so a heading is not left
                    // alone at the foot of a page.
                    room(12);
                    setFont(fBold_);
                    text(12, y_ + 1.5, 16, 5, QStringLiteral("Company"));
                    text(28, y_ + 1.5, 22, 5, code);
                    text(50, y_ + 1.5, 120, 5, NullToEmpty(row.at(cols[11])));
                    y_ += 7;
                    company = code;
                    any = true;
                    count = 0;
                    std::fill(sums, sums + 6, Money());
                }
                // Comes before the font is set, because a page break leaves the bold caption font
                // current.
                room(5);
                setFont(fBody_);
                Money m[6];
                for (int c = 0; c < 5; ++c) m[c] = Money::fromVariant(row.at(cols[5 + c]));
                // Received is the instalment, late interest, charges and flexi interest less the
                // discount: 100.25 + 1.50 with the others at zero gives 101.75.
                m[5] = m[0] + m[1] + m[2] + m[3] - m[4];
                text(kX[0], y_, kW[0], 5, FormatDate(row.at(cols[0])));
                for (int c = 1; c < 5; ++c) text(kX[c], y_, kW[c], 5, NullToEmpty(row.at(cols[c])));
                for (int c = 0; c < 6; ++c) {
                    text(kX[5 + c], y_, kW[5 + c], 5, m[c].toDisplay(), Qt::AlignRight);
                    sums[c] += m[c];
                    grand[c] += m[c];
                }
                // Counts payments whose ID is not null, which need not be the number of rows.
                if (!row.at(cols[2]).isNull()) ++count, ++grandCount;
                y_ += 5;
            },
            1000);
        // The last group has no following row to close it. With no rows at all there is no group
        // to close, and the grand total is still printed.
        if (any) groupFooter(count, sums);
        room(15);
        line(y_ + 1.5, 0.4);
        setFont(fBold_);
        text(12, y_ + 2.5, 30, 5, QStringLiteral("Grand total"));
        line(y_ + 12.5, 0.2);
        line(y_ + 13.2, 0.2);
        totals(y_ + 7, grandCount, grand);
        y_ += 15;
        pageFooter();
        // Finishes the PDF while the writer still exists, and inside the time measured for the
        // floor.
        p.end();
        return page_;
    }

private:
    // Left edges and widths in mm of the eleven columns, shared by the captions, the rows and the
    // totals so that they line up.
    static constexpr double kX[11] = {12.8, 29.8, 51.8, 77.8, 127.8, 145.8, 168.8, 190.8, 212.8, 234.8, 256.8};
    static constexpr double kW[11] = {15.4, 20.4, 24.4, 48.4, 16.4, 21.4, 20.4, 20.4, 20.4, 20.4, 24.4};
    // Rows may use 37 to 193 mm, which is 156 mm or 31 lines of 5 mm. The first page holds 29
    // lines, as the company heading takes 7 mm.
    static constexpr double kFooterTop = 193, kBodyTop = 37;

    // The pages n rows take: the same breaks as run() makes.
    static int pagesFor(int n)
    {
        int pages = 1;
        double y = kBodyTop;
        auto room = [&](double h) {
            if (y + h > kFooterTop + 0.001 && y > kBodyTop + 0.001) {
                ++pages;
                y = kBodyTop;
            }
        };
        if (n > 0) {
            room(12);
            y += 7;
            for (int i = 0; i < n; ++i) {
                room(5);
                y += 5;
            }
            room(11);
            y += 11;
        }
        room(15);
        return pages;
    }

    // Starts a new page if h mm no longer fit. The 0.001 absorbs rounding in the summed heights,
    // so a line ending at exactly 193 stays. At the top of a page it never breaks, as a block too
    // tall for any page would only leave an empty one behind. Callers set their font afterwards.
    void room(double h)
    {
        if (y_ + h > kFooterTop + 0.001 && y_ > kBodyTop + 0.001) {
            pageFooter();
            pdf_->newPage();
            startPage();
        }
    }

    // Counts the page and opens its list for the check before anything is drawn, since record()
    // appends to the last list.
    void startPage()
    {
        ++page_;
        if (check_) check_->emplace_back();
        setFont(fCompany_);
        text(52, 10, 193, 6, CompanyName, Qt::AlignHCenter);
        setFont(fTitle_);
        text(12, 16.5, 273, 5.5, QStringLiteral("Payment Report"), Qt::AlignHCenter);
        setFont(fSmall_);
        const QRectF box = px(12, 22.5, 273, 6);
        const QString title = QStringLiteral("Payment Report - 01-01-2024 to 31-12-2024");
        // The title is the one text that may wrap, so it goes past text(), which records its items
        // as not wrapped.
        QTextOption wrap(Qt::AlignHCenter | Qt::AlignTop);
        wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        p_->drawText(box, title, wrap);
        record(0, QRectF(12, 22.5, 273, 6), 0, true, Qt::AlignHCenter, title);
        text(247, 10.5, 14, 4.5, QStringLiteral("Printed"));
        text(261, 10.5, 24, 4.5, printDate_, Qt::AlignRight);
        line(29, 0.4);
        line(36.2, 0.2);
        setFont(fBold_);
        static const char* captions[11] = {"Date", "Receipt No", "Payment ID", "Customer", "Collection", "Instalment",
                                           "Late Int.", "Charges", "Flexi Int.", "Discount", "Received"};
        for (int c = 0; c < 11; ++c) text(kX[c], 29.5, kW[c], 6, QLatin1String(captions[c]), c >= 5 ? Qt::AlignRight : Qt::AlignLeft);
        y_ = kBodyTop;
    }

    // Draws at fixed positions below the body and leaves y_ alone. It must run before startPage()
    // raises the page number.
    void pageFooter()
    {
        line(kFooterTop + 1, 0.2);
        setFont(fFoot_);
        text(12, kFooterTop + 2, 50, 4.5, printDateTime_);
        text(225, kFooterTop + 2, 60, 4.5, QStringLiteral("Page %1 of %2").arg(page_).arg(pageTotal_), Qt::AlignRight);
    }

    // Asks for its full 11 mm first, so the rule, the caption and the totals stay on one page.
    void groupFooter(int count, const Money* sums)
    {
        room(11);
        line(y_ + 0.8, 0.2);
        setFont(fBold_);
        text(12, y_ + 1.5, 30, 5, QStringLiteral("Total for company"));
        totals(y_ + 5.5, count, sums);
        y_ += 11;
    }

    // Puts the count under the Payment ID column and the six sums under their amounts, for the
    // group and the grand total alike.
    void totals(double y, int count, const Money* sums)
    {
        text(kX[2], y, kW[2], 5, QString::number(count));
        for (int c = 0; c < 6; ++c) text(kX[5 + c], y, kW[5 + c], 5, sums[c].toDisplay(), Qt::AlignRight);
    }

    QRectF px(double x, double y, double w, double h) const { return QRectF(x * mm_, y * mm_, w * mm_, h * mm_); }

    // Compares addresses, not contents, so it must be given the font members and not temporaries.
    // Skipping a font already set saves work on the many cells of a row.
    void setFont(const QFont& f)
    {
        if (current_ == &f) return;
        current_ = &f;
        p_->setFont(f);
    }

    // An empty text is neither drawn nor recorded; enginePages() leaves such items out too.
    void text(double x, double y, double w, double h, const QString& s, Qt::Alignment a = Qt::AlignLeft)
    {
        if (s.isEmpty()) return;
        p_->drawText(px(x, y, w, h), int(a | Qt::AlignVCenter), s);
        record(0, QRectF(x, y, w, h), 0, false, a, s);
    }

    void line(double y, double width)
    {
        QPen pen(Qt::black);
        // The lower bound keeps a thin rule visible at a coarse resolution. At 300 dpi a 0.2 mm
        // rule is about 2.4 units wide, so it does not apply. The check records the width in mm,
        // before this bound.
        pen.setWidthF(std::max(0.5, width * mm_));
        p_->setPen(pen);
        p_->drawLine(QPointF(12 * mm_, y * mm_), QPointF(285 * mm_, y * mm_));
        record(1, QRectF(12, y, 273, 0), width, false, Qt::AlignLeft, QString());
    }

    void record(int kind, const QRectF& r, double lineWidth, bool wrap, Qt::Alignment a, const QString& s)
    {
        // Timed runs stop here, so they do not pay for building keys.
        if (!check_) return;
        // Tells the size from which font member is current; the final 7.5 covers both the bold and
        // the body font.
        const double size = current_ == &fCompany_ ? 12 : current_ == &fTitle_ ? 10 : current_ == &fSmall_ ? 7 : current_ == &fFoot_ ? 6.5 : 7.5;
        // The codes 0, 1 and 2 are compared with the engine's alignment values converted to int,
        // so they must match them.
        const int align = a & Qt::AlignRight ? 2 : a & Qt::AlignHCenter ? 1 : 0;
        check_->back().push_back(Drawn{kind, r, kind ? 0 : size, lineWidth, kind == 0 && current_->bold(), wrap, kind ? 0 : align, s}.key());
    }

    const ReportTemplate& t_;
    const ReportQuery& q_;
    QVector<int> fields_;
    QString sql_;
    QFont fCompany_, fTitle_, fSmall_, fBold_, fBody_, fFoot_;
    const QFont* current_ = nullptr;
    // This and the painter point to locals of run(), so they are valid only while it runs.
    QPdfWriter* pdf_ = nullptr;
    QPainter* p_ = nullptr;
    // Null in timed runs; during the check it points to the caller's pages.
    DrawnPages* check_ = nullptr;
    QString printDate_, printDateTime_;
    double mm_ = 1, y_ = 0;
    int page_ = 0, pageTotal_ = 0;
};

// The engine's pages as laid out, in the check's terms.
DrawnPages enginePages(QDateTime* printedAt)
{
    ReportData d;
    QString err;
    if (!ReadReportData(settings(), &d, &err)) qFatal("%s", qPrintable(err));
    *printedAt = d.in.printedAt;
    DrawnPages out;
    LayoutReportPages(d.t, *d.rows, d.in, [&out](const LaidPage& page, int) {
        out.emplace_back();
        for (const LaidItem& it : page.items) {
            if (it.kind == ItemKind::Text && it.text.isEmpty()) continue;
            const bool text = it.kind == ItemKind::Text;
            // Fields that do not apply to the kind are set to zero, as in Floor::record();
            // otherwise equal items would get different keys.
            out.back().push_back(Drawn{text ? 0 : 1, it.rect, text ? it.fontSize : 0, text ? 0 : it.lineWidth, text && it.bold, text && it.wrap,
                                       text ? int(it.align) : 0, it.text}
                                     .key());
        }
        return true;
    });
    return out;
}

// The engine goes first because its print time is handed to the floor. The page counts are
// compared before the loop, which indexes both lists with the same number.
void checkSameLines(Floor& floor, const QString& file)
{
    QDateTime at;
    DrawnPages engine = enginePages(&at), drawn;
    floor.run(file, &drawn, &at);
    if (engine.size() != drawn.size()) qFatal("the floor draws %d pages, the engine %d", int(drawn.size()), int(engine.size()));
    size_t items = 0;
    for (size_t p = 0; p < engine.size(); ++p) {
        // Sorting makes the order of painting irrelevant while repeated items still count, and the
        // binary searches below depend on it.
        std::sort(engine[p].begin(), engine[p].end());
        std::sort(drawn[p].begin(), drawn[p].end());
        if (engine[p] != drawn[p]) {
            for (const QString& s : engine[p])
                if (!std::binary_search(drawn[p].begin(), drawn[p].end(), s)) fprintf(stderr, "engine only: %s\n", qPrintable(s));
            for (const QString& s : drawn[p])
                if (!std::binary_search(engine[p].begin(), engine[p].end(), s)) fprintf(stderr, "floor only: %s\n", qPrintable(s));
            qFatal("page %d differs between the engine and the floor", int(p + 1));
        }
        items += engine[p].size();
    }
    printf("check: the floor draws the engine's %d pages, %zu items\n", int(engine.size()), items);
}

// This process's processor time, in ms: steadier than the wall clock on a shared machine,
// but without the server's share.
double cpuMs()
{
    timespec ts{};
    // Covers all threads of the process. The value has meaning only as a difference between two
    // calls.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Takes a copy, so the caller's list keeps the order of the rounds. It must not be empty; with an
// even count the middle two are averaged, so 1, 2, 4, 8 gives 3.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    // An argument starting with a dash leaves the default. Text that is not a number reads as 0
    // and is raised to 1.
    if (argc > 1 && argv[1][0] != '-') kRows = std::max(1, atoi(argv[1]));
    // Has to exist before fonts and painting are used.
    QGuiApplication app(argc, argv);
    // At least one round is run, as the medians and spreads need a value; a setting that is not a
    // number also gives 1.
    const int rounds = qEnvironmentVariableIsSet("KESTREL_BENCH_ROUNDS") ? std::max(1, qEnvironmentVariableIntValue("KESTREL_BENCH_ROUNDS")) : 7;
    Fixture f;
    printf("rows: %d, rounds: %d\n", kRows, rounds);

    ReportTemplate t;
    QString err;
    // The floor's template and query are prepared once, outside the timed rounds.
    if (!LoadReportTemplate({QStringLiteral(KESTREL_REPORT_TEMPLATES)}, QStringLiteral("PaymentList.rpt"), &t, &err)) qFatal("%s", qPrintable(err));
    ReportQuery q;
    if (!BuildReportQuery(t, QString::fromLatin1(kFormula), ConnName::Kestrel, &q, &err)) qFatal("%s", qPrintable(err));
    Floor floor(t, q);
    const QString engineFile = f.dir.filePath(QStringLiteral("t.pdf")), floorFile = f.dir.filePath(QStringLiteral("f.pdf"));
    // A first run of each warms the fonts and the caches; then the rounds, alternating.
    int pages = engineRun(engineFile);
    floor.run(floorFile);
    std::vector<double> engineMs, floorMs, ratios, cpuRatios;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer timer;
        timer.start();
        double cpu = cpuMs();
        pages = engineRun(engineFile);
        // The wall clock is read before the processor time, and both before the floor starts.
        const double e = timer.nsecsElapsed() / 1e6, ec = cpuMs() - cpu;
        timer.restart();
        cpu = cpuMs();
        floor.run(floorFile);
        const double fl = timer.nsecsElapsed() / 1e6, fc = cpuMs() - cpu;
        engineMs.push_back(e);
        floorMs.push_back(fl);
        // Pairs two runs made right after each other, so a slow spell of the machine tends to
        // affect both sides of the ratio.
        ratios.push_back(e / fl);
        cpuRatios.push_back(ec / fc);
        printf("round %d: engine %.1f ms, floor %.1f ms, %.2fx (processor time %.1f / %.1f ms, %.2fx)\n", r + 1, e, fl, e / fl, ec, fc, ec / fc);
    }
    auto spread = [](const std::vector<double>& v) { return std::make_pair(*std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end())); };
    const auto [e0, e1] = spread(engineMs);
    const auto [f0, f1] = spread(floorMs);
    const auto [r0, r1] = spread(ratios);
    printf("engine: median %.1f ms (%.1f-%.1f), %d pages\n", median(engineMs), e0, e1, pages);
    printf("floor:  median %.1f ms (%.1f-%.1f)\n", median(floorMs), f0, f1);
    // The two figures can differ. With engine times 10, 20, 30 and floor times 10, 10, 20 the
    // ratios are 1, 2 and 1.5, with median 1.5, while the medians 20 and 10 give 2.
    printf("engine / floor: median of the rounds %.2fx (%.2f-%.2f), of the medians %.2fx\n", median(ratios), r0, r1, median(engineMs) / median(floorMs));
    const auto [c0, c1] = spread(cpuRatios);
    printf("processor time of this process, engine / floor: median %.2fx (%.2f-%.2f)\n", median(cpuRatios), c0, c1);
    // Read before the check, whose page lists would raise the peak. It covers the setup and both
    // contenders together, not the engine alone.
    printf("peak memory: %.1f MB\n", peakMb());
    // Last, as it holds every page of both in memory.
    checkSameLines(floor, floorFile);
    return 0;
}
