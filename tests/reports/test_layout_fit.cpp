// Text that does not fit: every shipped template is laid out over records whose texts are as
// long as their columns allow, and every text of a record or a parameter is measured in its
// font as the PDF paints it. It must fit its box on one line, or wrap inside a box grown to
// hold all its lines. Text extraction cannot see a clipped text; this measure can.
#include "core/catalog.h"
#include "core/db.h"
#include "core/globals.h"
#include "reports/engine/engine.h"
#include "support/testdb.h"
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QRegularExpression>
#include <QSqlRecord>
#include <QTextOption>
#include <gtest/gtest.h>

namespace {

// Upper-case words and numbers, as addresses and names are typed, cut to the length given.
QString textOfLength(int n)
{
    static const QString words = QStringLiteral("NO 88 JALAN BUKIT WAWASAN TAMAN KESTREL JAYA 47100 PUCHONG SELANGOR ");
    QString s;
    while (s.size() < n) s += words;
    return s.left(n).trimmed().isEmpty() ? QStringLiteral("X").repeated(n) : s.left(n);
}

QVariant valueFor(const ColumnDef& c)
{
    switch (c.type) {
    case ColType::Text: return textOfLength(c.size);
    case ColType::Memo: return textOfLength(400);
    case ColType::Int:
    case ColType::BigInt: return 7;
    case ColType::Decimal:
    case ColType::Money: return QStringLiteral("1234.56");
    case ColType::Float: return 1.5;
    case ColType::DateTime: return QDate(2024, 3, 15);
    case ColType::Bit: return 1;
    case ColType::Blob: break;
    }
    return QVariant();
}

// A row of the table in every column the database has, texts at their full width.
void fillTable(const TableDef& t, const QString& conn, const QMap<QString, QVariant>& overrides = {})
{
    const QSqlRecord rec = Db::handle(conn).record(t.name);
    if (rec.isEmpty()) return;
    QStringList cols, marks;
    QVariantList binds;
    for (const ColumnDef& c : t.columns) {
        if (c.identity || c.type == ColType::Blob || !rec.contains(c.name)) continue;
        cols << c.name;
        marks << QStringLiteral("?");
        binds << overrides.value(c.name, valueFor(c));
    }
    Exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(t.name, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))), binds, conn);
}

// How the painter sets a report's font (kept here on purpose: the check measures on its own).
QFont paintedFont(const QString& family, const LaidItem& it)
{
    QFont f;
    f.setFamilies({family, QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")});
    f.setPointSizeF(it.fontSize);
    f.setStyleStrategy(QFont::PreferNoShaping);
    f.setBold(it.bold);
    f.setItalic(it.italic);
    return f;
}

// A device of the PDF's 300 dpi that texts are measured on.
QImage& measureDevice()
{
    static QImage device = [] {
        QImage i(1, 1, QImage::Format_ARGB32);
        i.setDotsPerMeterX(11811);
        i.setDotsPerMeterY(11811);
        return i;
    }();
    return device;
}

// Why the text does not fit its box, or empty when it does. Measured at the PDF's 300 dpi.
QString misfit(const LaidReport& r, const LaidItem& it)
{
    const double mm = 300.0 / 25.4;
    QPainter p(&measureDevice());
    p.setFont(paintedFont(r.fontFamily, it));
    const QFontMetricsF fm(p.font(), &measureDevice());
    const double tolerance = 0.05 * mm;
    if (!it.wrap) {
        const double width = fm.horizontalAdvance(it.text);
        if (it.text.contains(QLatin1Char('\n')))
            return QStringLiteral("has %1 lines in a box of one").arg(it.text.count(QLatin1Char('\n')) + 1);
        if (width > it.rect.width() * mm + tolerance)
            return QStringLiteral("is %1 mm wide in a box of %2 mm that does not wrap").arg(width / mm, 0, 'f', 1).arg(it.rect.width(), 0, 'f', 1);
        return QString();
    }
    QTextOption o(Qt::AlignLeft | Qt::AlignTop);
    o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    const QRectF need = p.boundingRect(QRectF(0, 0, it.rect.width() * mm, 1e7), it.text, o);
    if (need.height() > it.rect.height() * mm + tolerance)
        return QStringLiteral("needs %1 mm of height, wrapped, in a box of %2 mm").arg(need.height() / mm, 0, 'f', 1).arg(it.rect.height(), 0, 'f', 1);
    return QString();
}

// A text of a record or of a parameter.
bool isRecordText(const LaidItem& it)
{
    return (it.origin == ItemKind::Field || it.origin == ItemKind::Param) && it.form == DisplayForm::Text;
}

class LayoutFit : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        QString err;
        ASSERT_TRUE(db_->open(ConnName::Sms, Store::Sms, true, &err)) << err.toStdString();
        ASSERT_TRUE(db_->open(ConnName::Photo, Store::Photo, true, &err)) << err.toStdString();
        CompanyName = textOfLength(100);
        try {
            const QPair<Store, QString> stores[] = {{Store::Business, ConnName::Kestrel}, {Store::Audit, ConnName::Audit},
                                                    {Store::Sms, ConnName::Sms}, {Store::Photo, ConnName::Photo}};
            for (const auto& [store, conn] : stores)
                for (const TableDef* t : Catalog::instance().tables(store)) {
                    // The Lampiran B figures are amounts and counts kept as text: the widest amount.
                    QMap<QString, QVariant> figures;
                    if (t->name == QLatin1String("YearlyLoanMast"))
                        for (const ColumnDef& c : t->columns)
                            if (c.name.startsWith(QLatin1String("field"))) figures.insert(c.name, QStringLiteral("999,999,999.99"));
                    // The loan ledger and the name orders are kept by triggers from the rows filled.
                    if (t->name == QLatin1String("LoanLedger") || t->name == QLatin1String("LoanNameOrder")
                        || t->name == QLatin1String("GoldNameOrder")) continue;
                    fillTable(*t, conn, figures);
                }
            // A staging line of a loan: the statement and the summaries find the loan's customer.
            const TableDef* staging = Catalog::instance().table(QStringLiteral("MasterReport"));
            fillTable(*staging, ConnName::Kestrel, {{QStringLiteral("recordid"), textOfLength(50)}, {QStringLiteral("s10"), textOfLength(50)},
                                                         {QStringLiteral("s20"), textOfLength(50)}});
        } catch (const DbError& e) {
            FAIL() << e.text().toStdString();
        }
    }
};

TEST_F(LayoutFit, EveryTextOfARecordFitsItsBoxOrWrapsInABoxThatGrows)
{
    const QDir dir(QStringLiteral(KESTREL_REPORT_TEMPLATES));
    int measured = 0;
    for (const QString& f : dir.entryList({QStringLiteral("*.json")}, QDir::Files)) {
        if (f.endsWith(QLatin1String(".base.json"))) continue;
        QFile file(dir.filePath(f));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString report = QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("report")).toString();
        SCOPED_TRACE(report.toStdString());
        ReportSettings s;
        s.reportFileName = report;
        s.templateFolder = dir.path();
        s.windowTitle = textOfLength(200);
        const ReportOutcome o = PrepareReport(s);
        ASSERT_TRUE(o.ok) << o.error.toStdString();
        EXPECT_GT(o.report.recordCount, 0);
        QStringList faults;
        for (int p = 0; p < o.report.pages.size(); ++p)
            for (const LaidItem& it : o.report.pages[p].items) {
                // Captions and titles are measured too: a heading wider than its column is cut or runs into the next.
                const bool caption = it.origin == ItemKind::Text || it.origin == ItemKind::Special;
                if ((!isRecordText(it) && !caption) || it.kind != ItemKind::Text || it.text.isEmpty()) continue;
                ++measured;
                QString why = misfit(o.report, it);
                // A box that grew pushed what stood below it down: it covers no other text.
                for (const LaidItem& other : o.report.pages[p].items) {
                    if (!isRecordText(it) || &other == &it || other.kind != ItemKind::Text || other.text.isEmpty() || !why.isEmpty()) continue;
                    const QRectF both = it.rect.intersected(other.rect);
                    if (both.width() > 0.2 && both.height() > 0.2)
                        why = QStringLiteral("covers \"%1\"").arg(other.text.left(30));
                }
                if (!why.isEmpty()) faults << QStringLiteral("page %1, at %2 mm: \"%3\" %4").arg(p + 1).arg(it.rect.top(), 0, 'f', 1).arg(it.text.left(40), why);
            }
        EXPECT_TRUE(faults.isEmpty()) << faults.size() << " texts cut:\n" << faults.mid(0, 12).join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_GT(measured, 500);
}

// Where a text is painted: its box as the painter fills it, in millimetres (a text that does
// not wrap stands centred in its box's height, a wrapped one from its top).
QRectF paintedRect(const LaidReport& r, const LaidItem& it)
{
    const double mm = 300.0 / 25.4;
    QPainter p(&measureDevice());
    p.setFont(paintedFont(r.fontFamily, it));
    const Qt::Alignment h = it.align == ItemAlign::Right ? Qt::AlignRight : it.align == ItemAlign::Center ? Qt::AlignHCenter : Qt::AlignLeft;
    const QRectF box(it.rect.left() * mm, it.rect.top() * mm, it.rect.width() * mm, it.rect.height() * mm);
    QRectF need;
    if (it.wrap) {
        QTextOption o(h | Qt::AlignTop);
        o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        need = p.boundingRect(box, it.text, o);
    } else {
        need = p.boundingRect(box, int(h | Qt::AlignVCenter), it.text);
    }
    return QRectF(need.left() / mm, need.top() / mm, need.width() / mm, need.height() / mm);
}

// How many lines a text is painted on.
int paintedLines(const LaidReport& r, const LaidItem& it)
{
    if (!it.wrap) return int(it.text.count(QLatin1Char('\n'))) + 1;
    const double line = QFontMetricsF(paintedFont(r.fontFamily, it), &measureDevice()).lineSpacing() * 25.4 / 300.0;
    return std::max(1, int(paintedRect(r, it).height() / line + 0.5));
}

bool stands(const LaidItem& it) { return it.kind == ItemKind::Text && !it.text.trimmed().isEmpty(); }
bool overlaps(const QRectF& a, const QRectF& b)
{
    const QRectF both = a.intersected(b);
    return both.width() > 0.3 && both.height() > 0.3;
}

// What stands out of its place on a page: texts painted over one another, a text above the
// company name or the title at the head of the page, a caption broken inside a word, a value
// of a list with no caption over it on its page.
QStringList misplaced(const LaidReport& r, const LaidPage& page)
{
    QStringList out;
    QVector<const LaidItem*> texts;
    for (const LaidItem& it : page.items)
        if (stands(it)) texts << &it;
    QVector<QRectF> painted;
    for (const LaidItem* it : texts) painted << paintedRect(r, *it);
    auto name = [](const LaidItem* it) { return QStringLiteral("\"%1\"").arg(it->text.left(30).replace(QLatin1Char('\n'), QLatin1Char(' '))); };
    for (int i = 0; i < texts.size(); ++i)
        for (int k = i + 1; k < texts.size(); ++k)
            if (overlaps(painted[i], painted[k])) out << name(texts[i]) + QStringLiteral(" and ") + name(texts[k]) + QStringLiteral(" are painted over one another");
    // The head of the page: the company name first, then the title; only what stands beside
    // the company name's line may start above the title.
    const LaidItem *company = nullptr, *title = nullptr;
    for (const LaidItem* it : texts) {
        if (it->origin != ItemKind::Special) continue;
        if (!company && it->text == CompanyName) company = it;
        if (!title && it->text == r.title) title = it;
    }
    for (const LaidItem* it : texts) {
        if (it == company || it == title) continue;
        const double top = it->rect.top();
        if (company && top < company->rect.top() - 0.3) out << name(it) + QStringLiteral(" stands above the company name");
        else if (company && title && top < title->rect.top() - 0.3 && top > company->rect.bottom() - 0.3)
            out << name(it) + QStringLiteral(" stands above the title");
    }
    // Captions keep their words whole.
    for (const LaidItem* it : texts)
        if (it->origin == ItemKind::Text && !it->text.contains(QRegularExpression(QStringLiteral("\\s"))) && paintedLines(r, *it) > 1)
            out << name(it) + QStringLiteral(" is broken over %1 lines").arg(paintedLines(r, *it));
    // A list's values stand under its captions: every value of a record has a caption of the
    // page header over its column.
    QVector<const LaidItem*> captions;
    for (const LaidItem* it : texts)
        if (it->band == BandKind::PageHeader && it->origin == ItemKind::Text) captions << it;
    if (captions.size() >= 3)
        for (const LaidItem* it : texts) {
            if (it->band != BandKind::Detail || it->origin == ItemKind::Text) continue;
            bool under = false;
            for (const LaidItem* c : captions)
                under = under || (std::min(c->rect.right(), it->rect.right()) - std::max(c->rect.left(), it->rect.left()) > 0.3);
            if (!under) out << name(it) + QStringLiteral(" has no caption over its column");
        }
    return out;
}

// Every shipped template, each page: nothing stands out of its place or over another text.
TEST_F(LayoutFit, NoTextStandsOverAnotherOrOutOfItsPlace)
{
    const QDir dir(QStringLiteral(KESTREL_REPORT_TEMPLATES));
    int pages = 0;
    for (const QString& f : dir.entryList({QStringLiteral("*.json")}, QDir::Files)) {
        if (f.endsWith(QLatin1String(".base.json"))) continue;
        QFile file(dir.filePath(f));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString report = QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("report")).toString();
        SCOPED_TRACE(report.toStdString());
        ReportSettings s;
        s.reportFileName = report;
        s.templateFolder = dir.path();
        s.windowTitle = textOfLength(200);
        const ReportOutcome o = PrepareReport(s);
        ASSERT_TRUE(o.ok) << o.error.toStdString();
        QStringList faults;
        for (int p = 0; p < o.report.pages.size(); ++p, ++pages)
            for (const QString& why : misplaced(o.report, o.report.pages[p])) faults << QStringLiteral("page %1: %2").arg(p + 1).arg(why);
        EXPECT_TRUE(faults.isEmpty()) << faults.size() << " out of place:\n" << faults.mid(0, 12).join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_GT(pages, 100);
}

} // namespace

namespace {

// The texts of a report that do not fit, each with why.
QStringList misfits(const LaidReport& r)
{
    QStringList out;
    for (const LaidPage& page : r.pages)
        for (const LaidItem& it : page.items)
            if (it.kind == ItemKind::Text && !it.text.isEmpty())
                if (const QString why = misfit(r, it); !why.isEmpty()) out << QStringLiteral("\"%1\" %2").arg(it.text, why);
    return out;
}

ReportOutcome prepare(const QString& file, const QString& formula, const QStringList& params = {})
{
    ReportSettings s;
    s.reportFileName = file;
    s.templateFolder = QStringLiteral(KESTREL_REPORT_TEMPLATES);
    s.selectionFormula = formula;
    s.parameterFields = params;
    s.windowTitle = QStringLiteral(" (Company Code - HQ) ");
    return PrepareReport(s);
}

void put(const QString& table, const QList<QPair<QString, QVariant>>& values)
{
    QStringList cols, marks;
    QVariantList binds;
    for (const auto& v : values) {
        cols << v.first;
        marks << QStringLiteral("?");
        binds << v.second;
    }
    Exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))), binds);
}

class EverydayTexts : public DbTest {};

// The suspicious transaction report keeps the whole address block the STR screen stores, and
// the statement its cheque details and descriptions.
TEST_F(EverydayTexts, TheStrAddressAndTheStatementDetailsArePrintedWhole)
{
    put(QStringLiteral("CompMast"), {{"CompCode", "HQ"}, {"CompDesc", "Kestrel Credit HQ"}});
    const QString address = QStringLiteral("NO 12 JALAN MAWAR 3/2\r\nTAMAN BUNGA RAYA\r\nSEKSYEN 7\r\n47100 PUCHONG\r\nSELANGOR");
    put(QStringLiteral("AMLATrans"), {{"TrxID", "STR0001"}, {"CompCode", "HQ"}, {"Name1", "ALI BIN ABU"}, {"Add1", address},
                                      {"Add4", "LOT 5 KAMPUNG BARU\r\n50300 KUALA LUMPUR"}, {"CrimeDesc", "Cash in many small sums"}});
    ReportOutcome o = prepare(QStringLiteral("STR-BNM.rpt"), QStringLiteral("{AMLATrans.TrxID} = 'STR0001'"), {QStringLiteral("RptID;OFFICER ONE;True")});
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    EXPECT_TRUE(misfits(o.report).isEmpty()) << misfits(o.report).join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(o.report.pageTexts(0).contains(QStringLiteral("NO 12 JALAN MAWAR 3/2\nTAMAN BUNGA RAYA\nSEKSYEN 7\n47100 PUCHONG\nSELANGOR")));
    EXPECT_EQ(o.report.pages.size(), 1);

    put(QStringLiteral("CustMast"), {{"CustID", "C001"}, {"CompCode", "HQ"}, {"CustName", "ALI BIN ABU"}});
    put(QStringLiteral("LoanMast"), {{"LoanID", "L0001"}, {"CompCode", "HQ"}, {"CustID", "C001"}});
    auto stage = [](const char* id, const char* s1, const char* s2, const char* c1, const char* c2) {
        put(QStringLiteral("MasterReport"), {{"pcname", "PC"}, {"reportname", "StatementList.rpt"}, {"recordid", id}, {"s1", s1}, {"s2", s2},
                                             {"c1", c1}, {"c2", c2}, {"d1", QDate(2024, 9, 10)}, {"s10", "L0001"}});
    };
    stage("L0001-12", "Interest for September 2024", "", "100", "0");
    stage("P0000123", "Payment", "Cheque MBB 000123", "0", "1100");
    stage("P0000123*", "Payment Discount", "", "0", "25.50");
    o = prepare(QStringLiteral("StatementList.rpt"), QStringLiteral("{MasterReport.pcname}='PC' And {MasterReport.ReportName} = 'StatementList.rpt'"));
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    EXPECT_TRUE(misfits(o.report).isEmpty()) << misfits(o.report).join(QLatin1Char('\n')).toStdString();
    for (const char* s : {"Cheque MBB 000123", "Interest for September 2024", "Payment Discount"})
        EXPECT_TRUE(o.report.pageTexts(0).contains(QString::fromUtf8(s))) << s;
}

// The summary statements: headings that fit their columns and do not run into one another,
// per-loan lines, and a note that says they are per loan.
TEST_F(EverydayTexts, TheSummaryHeadingsFitAndSayTheLinesArePerLoan)
{
    put(QStringLiteral("CompMast"), {{"CompCode", "HQ"}, {"CompDesc", "Kestrel Credit HQ"}});
    put(QStringLiteral("CustMast"), {{"CustID", "C001"}, {"CompCode", "HQ"}, {"CustName", "ALI BIN ABU"}});
    put(QStringLiteral("LoanMast"), {{"LoanID", "L0001"}, {"CompCode", "HQ"}, {"CustID", "C001"}});
    for (const char* file : {"SummaryPnL.rpt", "SummaryBS.rpt"}) {
        SCOPED_TRACE(file);
        put(QStringLiteral("MasterReport"), {{"pcname", "PC"}, {"reportname", QString::fromUtf8(file)}, {"recordid", "L0001"}, {"s2", "RET"},
                                             {"c1", "12000"}, {"c2", "600"}, {"c3", "1200"}, {"c4", "30.25"}, {"c5", "45.50"}, {"c6", "10000"}, {"c7", "3000"}});
        const ReportOutcome o = prepare(QString::fromUtf8(file),
                                        QStringLiteral("{MasterReport.pcname}='PC' And {MasterReport.ReportName} = '%1'").arg(QString::fromUtf8(file)),
                                        {QStringLiteral("Todate;31-03-2025;True"), QStringLiteral("YearEnd;31-12-2025;True")});
        ASSERT_TRUE(o.ok) << o.error.toStdString();
        EXPECT_TRUE(misfits(o.report).isEmpty()) << misfits(o.report).join(QLatin1Char('\n')).toStdString();
        // The headings: every caption above the first loan's line stands clear of the others.
        QVector<LaidItem> headings;
        double firstLine = 1e9;
        for (const LaidItem& it : o.report.pages[0].items)
            if (it.text == QLatin1String("L0001")) firstLine = std::min(firstLine, it.rect.top());
        for (const LaidItem& it : o.report.pages[0].items)
            if (it.kind == ItemKind::Text && it.origin == ItemKind::Text && !it.text.isEmpty() && it.rect.bottom() <= firstLine) headings << it;
        for (int i = 0; i < headings.size(); ++i)
            for (int k = i + 1; k < headings.size(); ++k) {
                const QRectF both = headings[i].rect.intersected(headings[k].rect);
                EXPECT_FALSE(both.width() > 0.2 && both.height() > 0.2) << headings[i].text.toStdString() << " / " << headings[k].text.toStdString();
            }
        const QString all = o.report.pageTexts(0).join(QLatin1Char('\n'));
        EXPECT_TRUE(all.contains(QStringLiteral("Figures by loan. No line items are defined for this statement"))) << all.toStdString();
        EXPECT_TRUE(all.contains(QStringLiteral("ALI BIN ABU")));
    }
}

} // namespace
