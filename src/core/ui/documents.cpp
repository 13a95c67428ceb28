#include "core/ui/documents.h"
#include "core/prompts.h"
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QUrl>

namespace {
const QSet<QString>& openableTypes()
{
    static const QSet<QString> types{
        QStringLiteral("pdf"), QStringLiteral("doc"), QStringLiteral("docx"), QStringLiteral("xls"),
        QStringLiteral("xlsx"), QStringLiteral("csv"), QStringLiteral("ppt"), QStringLiteral("pptx"),
        QStringLiteral("odt"), QStringLiteral("ods"), QStringLiteral("odp"), QStringLiteral("rtf"),
        QStringLiteral("txt"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
        QStringLiteral("bmp"), QStringLiteral("gif"), QStringLiteral("tif"), QStringLiteral("tiff"),
        QStringLiteral("webp")};
    return types;
}
}

QString OpenDocumentRefusal(const QString& path)
{
    const QString p = QDir::fromNativeSeparators(path.trimmed());
    if (p.isEmpty()) return QStringLiteral("File not found");
    const QFileInfo fi(p);
    if (!fi.exists()) return fi.absoluteDir().exists() ? QStringLiteral("File not found") : QStringLiteral("Path not found");
    if (!fi.isReadable()) return QStringLiteral("Access denied");
    if (fi.isDir()) return QString();
    if (!fi.isFile() || !openableTypes().contains(fi.suffix().toLower()))
        return QStringLiteral("No association for file extension");
    return QString();
}

bool OpenDocument(const QString& path)
{
    QString reason = OpenDocumentRefusal(path);
    if (reason.isEmpty()) {
        const QUrl url = QUrl::fromLocalFile(QFileInfo(QDir::fromNativeSeparators(path.trimmed())).absoluteFilePath());
        if (QDesktopServices::openUrl(url)) return true;
        reason = QStringLiteral("No association for file extension");
    }
    MsgBox(reason, MsgCritical, QStringLiteral("Open Documents"));
    return false;
}
