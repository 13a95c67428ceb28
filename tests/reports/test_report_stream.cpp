// A report read forward and painted page by page gives the pages a whole read gives: the same
// items on the same pages, totals of the groups and of the report, and "page N of M".
#include "support/pdftext.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/money.h"
#include "reports/engine/engine.h"
#include "reports/engine/ui/reportengine.h"
#include "reports/engine/ui/reportpreview.h"
#include "support/testdb.h"
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// Groups by company and month; the headers show totals of the records after them, a footer
// item shows by a sum, the detail band keeps a running total and long memos wrap.
const char* kTemplate = R"({
  "report": "StreamCheck.rpt", "title": "Stream check",
  "page": {"size": "A5", "margins": [10, 10, 10, 10]},
  "font": {"family": "DejaVu Sans", "size": 8},
  "data": {
    "from": {"table": "PaymentMast", "alias": "p"},
    "fields": [
      {"name": "PaymentMast.CompCode", "column": "p.CompCode"},
      {"name": "PaymentMast.PayDate", "column": "p.PayDate", "type": "date"},
      {"name": "PaymentMast.PayID", "column": "p.PayID"},
      {"name": "PaymentMast.Memo1", "column": "p.Memo1"},
      {"name": "PaymentMast.PayAmt", "column": "p.PayAmt", "type": "money"},
      {"name": "PaymentMast.IntAmt", "column": "p.IntAmt", "type": "money"},
      {"name": "PaymentMast.DiscAmt", "column": "p.DiscAmt", "type": "money"},
      {"name": "Check.Net", "type": "money", "compute": "PaymentMast.PayAmt + PaymentMast.IntAmt - PaymentMast.DiscAmt"}
    ],
    "order": ["PaymentMast.PayDate", "PaymentMast.PayID"]
  },
  "groups": [
    {"field": "PaymentMast.CompCode",
     "header": {"height": 8, "items": [
       {"type": "field", "field": "PaymentMast.CompCode", "x": 0, "y": 1, "w": 20, "h": 5, "bold": true},
       {"type": "total", "field": "Check.Net", "x": 60, "y": 1, "w": 30, "h": 5, "format": "money"},
       {"type": "total", "func": "count", "field": "PaymentMast.PayID", "x": 100, "y": 1, "w": 20, "h": 5}]},
     "footer": {"height": 8, "items": [
       {"type": "text", "text": "Company total", "x": 0, "y": 1, "w": 40, "h": 5},
       {"type": "total", "field": "Check.Net", "x": 60, "y": 1, "w": 30, "h": 5, "format": "money"},
       {"type": "text", "text": "Over 300,000", "x": 95, "y": 1, "w": 30, "h": 5, "when": "Sum (PaymentMast.PayAmt) > 300000"}]}},
    {"field": "PaymentMast.PayDate", "by": "month",
     "header": {"height": 6, "when": "Sum (PaymentMast.IntAmt) > 0", "items": [
       {"type": "field", "field": "PaymentMast.PayDate", "x": 0, "y": 0.5, "w": 30, "h": 5, "format": "date"},
       {"type": "total", "field": "PaymentMast.IntAmt", "x": 60, "y": 0.5, "w": 30, "h": 5, "format": "money"}]},
     "footer": {"height": 6, "items": [
       {"type": "text", "text": "Month total", "x": 0, "y": 0.5, "w": 40, "h": 5},
       {"type": "total", "field": "PaymentMast.PayAmt", "x": 60, "y": 0.5, "w": 30, "h": 5, "format": "money"},
       {"type": "total", "func": "count", "field": "PaymentMast.Memo1", "x": 100, "y": 0.5, "w": 20, "h": 5}]}}
  ],
  "bands": {
    "reportHeader": {"height": 10, "items": [
      {"type": "text", "text": "All companies", "x": 0, "y": 2, "w": 40, "h": 5},
      {"type": "total", "field": "Check.Net", "x": 60, "y": 2, "w": 30, "h": 5, "format": "money"}]},
    "pageHeader": {"height": 8, "items": [{"type": "special", "value": "reportTitle", "x": 0, "y": 1, "w": 100, "h": 5}]},
    "detail": {"height": 5, "items": [
      {"type": "field", "field": "PaymentMast.PayID", "x": 0, "y": 0, "w": 25, "h": 5},
      {"type": "field", "field": "PaymentMast.Memo1", "x": 26, "y": 0, "w": 40, "h": 5},
      {"type": "field", "field": "Check.Net", "x": 68, "y": 0, "w": 25, "h": 5, "format": "money"},
      {"type": "total", "field": "Check.Net", "running": true, "x": 95, "y": 0, "w": 30, "h": 5, "format": "money"}]},
    "reportFooter": {"height": 10, "items": [
      {"type": "text", "text": "Grand total", "x": 0, "y": 2, "w": 40, "h": 5},
      {"type": "total", "field": "Check.Net", "x": 60, "y": 2, "w": 30, "h": 5, "format": "money"},
      {"type": "total", "func": "count", "field": "PaymentMast.PayID", "x": 100, "y": 2, "w": 20, "h": 5}]},
    "pageFooter": {"height": 6, "items": [
      {"type": "special", "value": "pageOfPages", "text": "Page %1 of %2", "x": 0, "y": 1, "w": 60, "h": 5}]}
  }
})";

// Every item of a page as one line: what is drawn and where.
QStringList pageLines(const LaidPage& page)
{
    QStringList out;
    for (const LaidItem& it : page.items)
        out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                   .arg(int(it.kind))
                   .arg(it.rect.x(), 0, 'f', 3)
                   .arg(it.rect.y(), 0, 'f', 3)
                   .arg(it.rect.width(), 0, 'f', 3)
                   .arg(it.rect.height(), 0, 'f', 3)
                   .arg(it.wrap)
                   .arg(it.text);
    return out;
}

// True when want appears in have in its order, other texts between.
bool inOrder(const QStringList& have, const QStringList& want, QString* missing)
{
    int at = 0;
    for (const QString& w : want) {
        while (at < have.size() && have[at] != w) ++at;
        if (at == have.size()) {
            *missing = w;
            return false;
        }
        ++at;
    }
    return true;
}

class ReportStreamTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        QFile f(QDir(home_).filePath(S("StreamCheck.json")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kTemplate);
        f.close();
        CompanyName = S("Kestrel Credit Sdn Bhd");
    }

    void TearDown() override
    {
        SetReportReadLimitsForTesting(0, 0);
        DbTest::TearDown();
    }

    struct Company {
        Money net, pay;
        int count = 0;
    };

    // n payments over three companies (BR with half as many as the others) and the months of
    // 2024: some without interest, some without a memo, some with a memo that wraps.
    void addPayments(int n)
    {
        Transaction tx;
        const char* comps[] = {"BR", "HQ", "HQ", "KL", "KL"};
        for (int i = 0; i < n; ++i) {
            const QString comp = S(comps[i % 5]);
            const qint64 pay = 10000 + (i * 7919) % 90000, interest = i % 7 == 0 ? -1 : (i * 31) % 2500, disc = i % 13 == 0 ? 550 : 0;
            QString memo = i % 11 == 0 ? S("Paid at the counter by the borrower's brother, who brought the card and a letter") : S("Counter");
            const QVariant memoValue = i % 5 == 0 ? QVariant(QMetaType::fromType<QString>()) : QVariant(memo);
            const QVariant intValue = interest < 0 ? QVariant(QMetaType::fromType<QString>()) : QVariant(Money::fromRaw(interest * 100).toPlain(2));
            Exec(S("INSERT INTO PaymentMast (PayID, LoanID, CustID, CompCode, PayDate, PayAmt, IntAmt, DiscAmt, Memo1) "
                   "VALUES (?, 'L1', 'C1', ?, ?, ?, ?, ?, ?)"),
                 {S("P%1").arg(i, 5, 10, QLatin1Char('0')), comp, QDate(2024, 1, 1).addDays((i * 37) % 366),
                  Money::fromRaw(pay * 100).toPlain(2), intValue, Money::fromRaw(disc * 100).toPlain(2), memoValue});
            Company& c = companies_[comp];
            const Money net = Money::fromRaw((pay + std::max<qint64>(interest, 0) - disc) * 100);
            c.net += net;
            c.pay += Money::fromRaw(pay * 100);
            ++c.count;
            all_ += net;
        }
        tx.commit();
    }

    ReportSettings settings() const
    {
        ReportSettings s;
        s.reportFileName = S("StreamCheck.rpt");
        s.templateFolder = home_;
        s.windowTitle = S("Stream check");
        return s;
    }

    QMap<QString, Company> companies_;
    Money all_;
};

TEST_F(ReportStreamTest, ReadInChunksAndPaintedPageByPageItGivesThePagesOfAWholeRead)
{
    constexpr int kRows = 2400;
    addPayments(kRows);
    // Seven rows a fetch, and a spool that goes to its file after a few kilobytes.
    SetReportReadLimitsForTesting(7, 4096);
    ReportData d;
    QString err;
    ASSERT_TRUE(ReadReportData(settings(), &d, &err)) << err.toStdString();
    ASSERT_EQ(d.rows->count(), kRows);
    EXPECT_TRUE(d.rows->onDisk());

    // The whole result read into memory and laid out at once.
    ReportQuery q;
    ASSERT_TRUE(BuildReportQuery(d.t, QString(), ConnName::Kestrel, &q, &err, d.in.params)) << err.toStdString();
    const LaidReport whole = LayoutReport(d.t, OpenQuery(q.sql, q.binds, q.connection), d.in);
    ASSERT_GT(whole.pages.size(), 40);
    EXPECT_EQ(whole.recordCount, kRows);

    // Page by page from the spool.
    QVector<LaidPage> handed;
    ASSERT_TRUE(LayoutReportPages(d.t, *d.rows, d.in, [&handed](const LaidPage& p, int index) {
        EXPECT_EQ(index, handed.size());
        handed << p;
        return true;
    }));
    ASSERT_EQ(handed.size(), whole.pages.size());
    for (int p = 0; p < handed.size(); ++p) {
        ASSERT_EQ(pageLines(handed[p]), pageLines(whole.pages[p])) << "page " << p + 1;
        EXPECT_EQ(handed[p].items.last().text, S("Page %1 of %2").arg(p + 1).arg(handed.size()));
    }
    // The spool read again lays out the same.
    const LaidReport again = LayoutReport(d.t, *d.rows, d.in);
    ASSERT_EQ(again.pages.size(), whole.pages.size());
    for (int p = 0; p < again.pages.size(); ++p) ASSERT_EQ(pageLines(again.pages[p]), pageLines(whole.pages[p])) << "page " << p + 1;

    // The totals are the records' own: the report's before its first record and after its
    // last, each company's before its records and after them.
    QStringList texts;
    for (int p = 0; p < whole.pages.size(); ++p) texts << whole.pageTexts(p);
    QStringList want = {S("All companies"), all_.toDisplay()};
    for (auto it = companies_.cbegin(); it != companies_.cend(); ++it) {
        want << it.key() << it->net.toDisplay() << QString::number(it->count) << S("Company total") << it->net.toDisplay();
        if (it->pay > Money::fromWhole(300000)) want << S("Over 300,000");
    }
    want << S("Grand total") << all_.toDisplay() << QString::number(kRows);
    QString missing;
    EXPECT_TRUE(inOrder(texts, want, &missing)) << missing.toStdString();
    // Shown by the sum of its company's records: HQ and KL are over, BR is not.
    EXPECT_EQ(texts.count(S("Over 300,000")), 2);
    EXPECT_LT(companies_[S("BR")].pay, Money::fromWhole(300000));

    // Rows of equal sort keys come in the order a whole read gives them.
    const QString ties = S("SELECT PayID FROM PaymentMast WHERE PayDate >= ? ORDER BY PayDate");
    QStringList forward;
    ForEachRow(
        ties, {QDate(2024, 3, 1)}, ConnName::Kestrel, [](const QStringList&) {},
        [&forward](QVector<QVariant>& r) { forward << r[0].toString(); }, 7);
    const Recordset read = OpenQuery(ties, {QDate(2024, 3, 1)});
    QStringList wholeOrder;
    for (int r = 0; r < read.rowCount(); ++r) wholeOrder << read.text(r, 0);
    EXPECT_EQ(forward, wholeOrder);

    // Painted to a PDF page by page, it reads as the whole report painted at once.
    const QString streamed = QDir(home_).filePath(S("streamed.pdf")), painted = QDir(home_).filePath(S("whole.pdf"));
    int pages = 0;
    ASSERT_TRUE(WriteReportPdf(d, streamed, &err, &pages)) << err.toStdString();
    EXPECT_EQ(pages, whole.pages.size());
    ASSERT_TRUE(WriteReportPdf(whole, painted, &err)) << err.toStdString();
    const QString text = PdfText(streamed);
    EXPECT_TRUE(text.contains(S("Page %1 of %1").arg(pages)));
    EXPECT_EQ(text.toStdString(), PdfText(painted).toStdString());
}

TEST_F(ReportStreamTest, TheEngineWritesThePdfOfItsSettingsPageByPage)
{
    addPayments(300);
    SetReportReadLimitsForTesting(16, 2048);
    const ReportOutcome whole = PrepareReport(settings());
    ASSERT_TRUE(whole.ok) << whole.error.toStdString();
    const QString painted = QDir(home_).filePath(S("whole.pdf")), streamed = QDir(home_).filePath(S("engine.pdf"));
    QString err;
    ASSERT_TRUE(WriteReportPdf(whole.report, painted, &err)) << err.toStdString();
    ReportEngine e;
    e.setShowErrors(false);
    e.setTemplateFolder(home_);
    e.setReportFileName(S("StreamCheck.rpt"));
    e.setWindowTitle(S("Stream check"));
    e.setDestination(ReportDestination::File);
    e.setPrintFileName(streamed);
    ASSERT_TRUE(e.run()) << e.lastError().toStdString();
    EXPECT_EQ(PdfText(streamed).toStdString(), PdfText(painted).toStdString());
}

TEST_F(ReportStreamTest, NoRecordsStillGiveOnePageWithItsTotals)
{
    SetReportReadLimitsForTesting(7, 4096);
    ReportData d;
    QString err;
    ASSERT_TRUE(ReadReportData(settings(), &d, &err)) << err.toStdString();
    QVector<LaidPage> handed;
    ASSERT_TRUE(LayoutReportPages(d.t, *d.rows, d.in, [&handed](const LaidPage& p, int) {
        handed << p;
        return true;
    }));
    ASSERT_EQ(handed.size(), 1);
    LaidReport r = d.head();
    r.pages = handed;
    EXPECT_EQ(r.pageTexts(0), (QStringList{S("All companies"), S("0.00"), S("Stream check"), S("Grand total"), S("0.00"), S("0"),
                                           S("Page 1 of 1")}));
}

TEST_F(ReportStreamTest, ASinkThatGivesUpStopsTheLayout)
{
    addPayments(600);
    ReportData d;
    QString err;
    ASSERT_TRUE(ReadReportData(settings(), &d, &err)) << err.toStdString();
    int handed = 0;
    EXPECT_FALSE(LayoutReportPages(d.t, *d.rows, d.in, [&handed](const LaidPage&, int index) {
        ++handed;
        return index < 2;
    }));
    EXPECT_EQ(handed, 3);
}

// Rows read forward: in order, a chunk at a time on a server, in the caller's transaction or
// one of their own, and a reader that stops leaves the caller's transaction whole.
TEST_F(ReportStreamTest, RowsAreReadForwardInOrderAChunkAtATime)
{
    addPayments(50);
    const QString sql = S("SELECT PayID, PayAmt, Memo1 FROM PaymentMast WHERE CompCode = ? ORDER BY PayID");
    const Recordset all = OpenQuery(sql, {S("HQ")});
    ASSERT_EQ(all.rowCount(), 20);
    for (int chunk : {1, 7, 20, 500}) {
        SCOPED_TRACE(chunk);
        QStringList cols;
        QVector<QVector<QVariant>> rows;
        ForEachRow(sql, {S("HQ")}, ConnName::Kestrel, [&cols](const QStringList& c) { cols = c; },
                   [&rows](QVector<QVariant>& r) { rows << r; }, chunk);
        EXPECT_EQ(cols, all.columns());
        ASSERT_EQ(rows.size(), all.rowCount());
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < all.columnCount(); ++c) {
                EXPECT_EQ(rows[r][c], all.value(r, c)) << r << "," << c;
                EXPECT_EQ(rows[r][c].isNull(), all.value(r, c).isNull()) << r << "," << c;
            }
        EXPECT_FALSE(InTransaction());
    }

    // Stopped by the reader inside a save: the save goes on and commits.
    {
        Transaction tx;
        Exec(S("INSERT INTO PaymentMast (PayID, CompCode) VALUES ('ZZ1', 'HQ')"));
        struct Enough {};
        int seen = 0;
        EXPECT_THROW(ForEachRow(sql, {S("HQ")}, ConnName::Kestrel, [](const QStringList&) {},
                                [&seen](QVector<QVariant>&) {
                                    if (++seen == 3) throw Enough{};
                                }, 2),
                     Enough);
        EXPECT_TRUE(InTransaction());
        Exec(S("INSERT INTO PaymentMast (PayID, CompCode) VALUES ('ZZ2', 'HQ')"));
        EXPECT_NO_THROW(tx.commit());
    }
    EXPECT_EQ(QueryValue(S("SELECT COUNT(*) FROM PaymentMast WHERE PayID IN ('ZZ1', 'ZZ2')")), S("2"));

    // A query the database refuses is the database's failure, and no transaction stays open.
    EXPECT_THROW(ForEachRow(S("SELECT NoSuchColumn FROM PaymentMast"), {}, ConnName::Kestrel, [](const QStringList&) {},
                            [](QVector<QVariant>&) {}, 5),
                 DbError);
    EXPECT_FALSE(InTransaction());
    EXPECT_EQ(QueryValue(S("SELECT COUNT(*) FROM PaymentMast")), S("52"));
}

// The spool gives back each value as it was given, null ones with their type, from memory and
// from its file alike.
TEST(ReportRowSpool, ValuesComeBackAsTheyWereWritten)
{
    const QVector<QVariant> row = {QVariant(S("陈大文")), QVariant(QString()), QVariant(QMetaType::fromType<QString>()),
                                   QVariant(QMetaType::fromType<QDate>()), QVariant(QDate(2024, 2, 29)),
                                   QVariant(QDateTime(QDate(2024, 1, 31), QTime(15, 30))), QVariant(qlonglong(-42)), QVariant(1234.5),
                                   QVariant(S("12345.6789")), QVariant(QByteArray("\x89PNG\0\x01", 6)), QVariant()};
    for (qint64 budget : {qint64(1) << 30, qint64(64)}) {
        SCOPED_TRACE(budget);
        ReportRowSpool spool(budget);
        QStringList cols;
        for (int c = 0; c < row.size(); ++c) cols << S("f%1").arg(c);
        spool.setColumns(cols);
        for (int i = 0; i < 50; ++i) spool.append(row);
        EXPECT_EQ(spool.onDisk(), budget < 1000);
        for (int pass = 0; pass < 2; ++pass) {
            spool.rewind();
            QVector<QVariant> back;
            int n = 0;
            while (spool.next(back)) {
                ASSERT_EQ(back.size(), row.size());
                for (int c = 0; c < row.size(); ++c) {
                    EXPECT_EQ(back[c].metaType(), row[c].metaType()) << c;
                    EXPECT_EQ(back[c].isNull(), row[c].isNull()) << c;
                    EXPECT_EQ(back[c], row[c]) << c;
                }
                ++n;
            }
            EXPECT_EQ(n, 50);
        }
    }
}

} // namespace
