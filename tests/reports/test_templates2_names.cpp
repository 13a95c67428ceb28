// Every report name the system can open has a template: the report window's catalogue and the
// variants its print step turns them into, the menus in both languages, the document sets, the
// screens that print a report of their own, and every report file named in the program's source.
#include "core/globals.h"
#include "core/reportlist.h"
#include "reports/engine/template.h"
#include "reports/window/catalogue.h"
#include "shell/menus.h"
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

QString templates() { return QStringLiteral(KESTREL_REPORT_TEMPLATES); }

bool hasTemplate(const QString& reportFile)
{
    ReportTemplate t;
    QString err;
    return LoadReportTemplate({templates()}, reportFile, &t, &err);
}

// Names the print step never hands to the engine itself: the agreement of a range is printed
// as the agreement of each loan's kind.
const QSet<QString> kNeverRun = {QStringLiteral("Agree1.rpt")};

// Names only the print step, the document sets and the screens open.
const char* const kOpened[] = {
    // print-step variants
    "LejarAkuan60.rpt", "RekodTrans2.rpt", "AgreeJ.rpt", "AgreeK.rpt", "LoanMastList3.rpt", "LoanMastListC3.rpt", "LoanSchList2.rpt",
    "LoanSchListC2.rpt", "LoanMastList2S.rpt", "LoanMastList2CS.rpt", "PaymentList3S.rpt", "PaymentList3CS.rpt", "Outstanding2S.rpt",
    "Outstanding2CS.rpt", "Payment Receipt Old.rpt",
    // document sets
    "filecovercagaran.rpt", "FilecoverJadualBayaranAkaun.rpt", "Reminder.rpt", "Reminder2.rpt", "LateInvoice.rpt", "RefererList2.rpt", "CDD.rpt",
    "CDD2.rpt", "StatementList.rpt",
    // screens
    "ApplicationForm.rpt", "ApplicationForm2.rpt", "LetterOffer.rpt", "SettlementLetter.rpt", "ARInvoice.rpt", "LoanCalcList.rpt", "STR-BNM.rpt",
    "MyKadList.rpt", "NPL Report.rpt", "YearlyLoan.rpt", "NewLampiran.rpt", "RekodTrans.rpt",
};

// Report file names in the program's source, outside comments: whatever screen is added later
// and names a report, its template must come with it.
QStringList namesInSource()
{
    QDir root(templates());
    root.cdUp();
    root.cdUp();
    static const QRegularExpression name(QStringLiteral("\"([^\"\\\\/]+\\.rpt)\""));
    QStringList out;
    QDirIterator it(root.filePath(QStringLiteral("src")), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) continue;
        QTextStream in(&f);
        while (!in.atEnd()) {
            const QString line = in.readLine();
            if (line.trimmed().startsWith(QLatin1String("//"))) continue;
            auto m = name.globalMatch(line);
            while (m.hasNext()) {
                const auto hit = m.next();
                // "C.rpt" is the suffix that makes a Chinese file name, no name of its own.
                const int at = int(hit.capturedStart(0));
                const QString before = line.left(at).trimmed();
                if (hit.captured(1) == QLatin1String("C.rpt") && (before.endsWith(QLatin1Char('+')) || before.endsWith(QLatin1Char('(')))) continue;
                out << hit.captured(1);
            }
        }
    }
    return out;
}

// The report files of the document-set lists shipped with the program (data/ReportList).
QStringList namesInShippedLists()
{
    QDir data(templates());
    data.cdUp();
    const QString saved = ReportPath;
    ReportPath = data.path();
    QStringList out;
    for (const QString& list : QDir(data.filePath(QStringLiteral("ReportList"))).entryList({QStringLiteral("*.ini")}, QDir::Files))
        for (const ReportListRecord& r : ReadReportList(list))
            if (!r.reportFile.trimmed().isEmpty()) out << r.reportFile.trimmed();
    ReportPath = saved;
    return out;
}

TEST(ReportNames, EveryReportNameTheSystemCanOpenHasATemplate)
{
    QStringList names = ReportCatalogueFiles();
    for (const char* n : kOpened) names << QString::fromUtf8(n);
    for (const MenuItemDef& d : MainMenuItems())
        if (!d.reportFile.isEmpty()) names << ReportFileFor(d, false) << ReportFileFor(d, true);
    const QStringList scanned = namesInSource();
    EXPECT_TRUE(scanned.contains(QStringLiteral("MyKadList.rpt"))) << "the source scan finds the screens' names";
    names << scanned << namesInShippedLists();
    names.removeDuplicates();
    for (const QString& n : names) {
        if (kNeverRun.contains(n)) continue;
        EXPECT_TRUE(hasTemplate(n)) << n.toStdString() << " has no template";
    }
}

} // namespace
