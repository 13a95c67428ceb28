#pragma once
// The text of a PDF as pdftotext lays it out; a marker text when the tool fails.
#include <QProcess>
#include <QString>

inline QString PdfText(const QString& file, const QString& mode = QStringLiteral("-layout"))
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {mode, file, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return QStringLiteral("(pdftotext failed)");
    return QString::fromUtf8(p.readAllStandardOutput());
}
