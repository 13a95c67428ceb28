// A report's PDF holds the text that was printed: what a reader copies or searches for is
// the characters of the report, Chinese ones included.
#include "support/pdftext.h"
#include "reports/engine/engine.h"
#include "reports/engine/ui/reportengine.h"
#include "reports/engine/ui/reportpreview.h"
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// pdftotext's text in the order it was drawn, as it comes.
QString rawPdfText(const QString& file) { return PdfText(file, QStringLiteral("-raw")); }

TEST(ReportPdf, ChineseTextCopiesAsTheCharactersPrinted)
{
    // One text a line, far enough apart to be read as lines of their own; plain and bold
    // (the templates print names in bold).
    const QStringList lines = {QStringLiteral("陈大文"), QStringLiteral("黄小明"), QStringLiteral("第 1 页"), QStringLiteral("陈大文"),
                               QStringLiteral("黄小明"), QStringLiteral("收据号码 R0003 付款报告")};
    LaidReport r;
    r.reportName = QStringLiteral("T.rpt");
    r.title = QStringLiteral("T");
    r.fontFamily = QStringLiteral("DejaVu Sans");
    r.pages.resize(1);
    for (int i = 0; i < lines.size(); ++i) {
        LaidItem it;
        it.text = lines[i];
        it.rect = QRectF(20, 20 + 15 * i, 150, 8);
        it.fontSize = 10;
        it.bold = i >= 3;
        r.pages[0].items << it;
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("zh.pdf"));
    QString err;
    ASSERT_TRUE(WriteReportPdf(r, file, &err)) << err.toStdString();
    EXPECT_EQ(rawPdfText(file).toStdString(), (lines.join(QLatin1Char('\n')) + QStringLiteral("\n\f")).toStdString());
}

} // namespace
