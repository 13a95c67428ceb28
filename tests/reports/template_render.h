#pragma once
// A shipped template prepared under a selection formula and parameter texts, painted to a
// PDF in the folder, and the PDF's text; empty with the error when it cannot be.
#include "reports/engine/engine.h"
#include "reports/engine/ui/reportengine.h"
#include "support/pdftext.h"
#include <QDir>

inline QString RenderTemplateText(const QDir& folder, const QString& file, const QString& formula, const QStringList& params,
                                  QString* error, int* pages = nullptr)
{
    ReportSettings s;
    s.reportFileName = file;
    s.selectionFormula = formula;
    s.windowTitle = QStringLiteral("Caption of %1").arg(file);
    s.templateFolder = QStringLiteral(KESTREL_REPORT_TEMPLATES);
    s.parameterFields = params;
    const ReportOutcome r = PrepareReport(s);
    if (!r.ok) {
        *error = r.error;
        return QString();
    }
    if (pages) *pages = int(r.report.pages.size());
    const QString pdf = folder.filePath(QString(file).replace(QLatin1Char(' '), QLatin1Char('_')) + QStringLiteral(".pdf"));
    if (!WriteReportPdf(r.report, pdf, error)) return QString();
    return PdfText(pdf);
}
