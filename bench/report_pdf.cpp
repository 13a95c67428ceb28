// A list report of payments to PDF through its template (query, layout, painting), beside the
// floor of reading the same rows and drawing the same lines with QPdfWriter by hand; each with
// the process's peak memory after it.
// Run with QT_QPA_PLATFORM=offscreen: bench_report_pdf [rows] (10,000 when not given).
#include "bench_source.h"
#include "core/catalog.h"
#include "core/format.h"
#include "core/globals.h"
#include "reports/engine/engine.h"
#include "reports/engine/ui/reportengine.h"
#include "reports/engine/ui/reportpreview.h"
#include <QDate>
#include <QFont>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <cstring>
#include <memory>

namespace {

const char* kFormula = "{PaymentMast.PayDate} >= DateTime (2024, 1, 1, 00, 00, 00) and {PaymentMast.PayDate} <= DateTime (2024, 12, 31, 23, 59, 59) "
                       "and ( {PaymentMast.CompCode} = 'HQ' ) ";
int kRows = 10000;

// The most memory the process has held so far, in MB.
double peakMb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;
}

struct Fixture {
    QTemporaryDir dir;
    Fixture()
    {
        OpenBenchDatabase(dir.path(), {QStringLiteral("PaymentMast"), QStringLiteral("CustMast"), QStringLiteral("CompMast"), QStringLiteral("LoanMast")});
        for (const char* t : {"PaymentMast", "CustMast", "CompMast", "LoanMast"}) CreateTableIfMissing(QLatin1String(t), ConnName::Kestrel);
        CompanyName = QStringLiteral("Kestrel Credit Sdn Bhd");
        Exec(QStringLiteral("INSERT INTO CompMast (CompCode, CompDesc) VALUES ('HQ', 'Kestrel Credit HQ')"));
        Exec(QStringLiteral("INSERT INTO CustMast (CustID, CustName, CompCode) VALUES ('C001', 'TAN AH KOW', 'HQ')"));
        Transaction tx;
        for (int i = 0; i < kRows; ++i)
            Exec(QStringLiteral("INSERT INTO PaymentMast (PayID, LoanID, CustID, CompCode, PayDate, ReceiptNo, CollectInfoID, PayAmt, IntAmt, DiscAmt) "
                                "VALUES (?, 'L0001', 'C001', 'HQ', ?, ?, 'CASH', ?, ?, 0)"),
                 {QStringLiteral("P%1").arg(i, 6, 10, QLatin1Char('0')), QDate(2024, 1, 1).addDays(i % 360), QStringLiteral("R%1").arg(i),
                  QStringLiteral("%1.25").arg(100 + i % 900), QStringLiteral("1.50")});
        tx.commit();
    }
};

Fixture& fixture()
{
    static std::unique_ptr<Fixture> f(new Fixture);
    return *f;
}

void BM_TemplateToPdf(benchmark::State& state)
{
    Fixture& f = fixture();
    ReportSettings s;
    s.reportFileName = QStringLiteral("PaymentList.rpt");
    s.selectionFormula = QString::fromLatin1(kFormula);
    s.windowTitle = QStringLiteral("Payment Report - 01-01-2024 to 31-12-2024");
    s.templateFolder = QStringLiteral(KESTREL_REPORT_TEMPLATES);
    const QString file = f.dir.filePath(QStringLiteral("t.pdf"));
    int pages = 0;
    for (auto _ : state) {
        ReportData d;
        QString err;
        if (!ReadReportData(s, &d, &err)) qFatal("%s", qPrintable(err));
        if (!WriteReportPdf(d, file, &err, &pages)) qFatal("%s", qPrintable(err));
    }
    state.counters["rows"] = kRows;
    state.counters["pages"] = pages;
    state.counters["peak_MB"] = peakMb();
}

// The same query, the same eight columns per line, 47 lines a page, a heading and a page number.
void BM_QPdfWriterFloor(benchmark::State& state)
{
    Fixture& f = fixture();
    ReportTemplate t;
    QString err;
    if (!LoadReportTemplate({QStringLiteral(KESTREL_REPORT_TEMPLATES)}, QStringLiteral("PaymentList.rpt"), &t, &err)) qFatal("%s", qPrintable(err));
    ReportQuery q;
    if (!BuildReportQuery(t, QString::fromLatin1(kFormula), ConnName::Kestrel, &q, &err)) qFatal("%s", qPrintable(err));
    const int cDate = t.fieldIndex(QStringLiteral("PaymentMast.PayDate")), cRec = t.fieldIndex(QStringLiteral("PaymentMast.ReceiptNo")),
              cId = t.fieldIndex(QStringLiteral("PaymentMast.PayID")), cName = t.fieldIndex(QStringLiteral("CustMast.CustName")),
              cColl = t.fieldIndex(QStringLiteral("PaymentMast.CollectInfoID")), cPay = t.fieldIndex(QStringLiteral("PaymentMast.PayAmt")),
              cInt = t.fieldIndex(QStringLiteral("PaymentMast.IntAmt")), cDisc = t.fieldIndex(QStringLiteral("PaymentMast.DiscAmt"));
    for (auto _ : state) {
        QPdfWriter pdf(f.dir.filePath(QStringLiteral("f.pdf")));
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setResolution(1200);
        QPainter p(&pdf);
        const double mm = 1200 / 25.4;
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSizeF(7.5);
        p.setFont(font);
        auto text = [&](double x, double y, double w, const QString& s, bool right = false) {
            p.drawText(QRectF(x * mm, y * mm, w * mm, 5 * mm), (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, s);
        };
        const QVector<int> fields = {cDate, cRec, cId, cName, cColl, cPay, cInt, cDisc};
        const double xs[] = {12, 29, 49, 75, 113, 129, 152, 175}, ws[] = {17, 20, 26, 38, 16, 23, 23, 23};
        QVector<int> cols;
        int line = 0, page = 1;
        // The rows read forward as they are drawn, as the engine reads them.
        ForEachRow(
            q.sql, q.binds, q.connection,
            [&](const QStringList& names) {
                for (int c : fields) cols << int(names.indexOf(ReportTemplate::columnAlias(c)));
            },
            [&](QVector<QVariant>& row) {
                if (line == 0) {
                    text(12, 10, 186, CompanyName);
                    text(12, 16, 186, QStringLiteral("Payment Report"));
                    text(150, 287, 48, QStringLiteral("Page %1").arg(page), true);
                }
                for (int c = 0; c < 8; ++c) {
                    const QVariant& v = row.at(cols[c]);
                    const QString s = c == 0 ? FormatDate(v) : c >= 5 ? FormatMoney(v) : NullToEmpty(v);
                    text(xs[c], 40 + line * 5, ws[c], s, c >= 5);
                }
                if (++line == 47) {
                    line = 0;
                    ++page;
                    pdf.newPage();
                }
            });
        p.end();
    }
    state.counters["peak_MB"] = peakMb();
}

} // namespace

BENCHMARK(BM_TemplateToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_QPdfWriterFloor)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    // A first argument that is a number is the row count; the rest are the benchmark's flags.
    if (argc > 1 && argv[1][0] != '-') {
        kRows = std::max(1, atoi(argv[1]));
        std::memmove(argv + 1, argv + 2, sizeof(char*) * (argc - 1));
        --argc;
    }
    QGuiApplication app(argc, argv);
    fprintf(stderr, "rows: %d\n", kRows);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
