/*
 * Checks a path before handing it to the desktop, and turns a refusal or a failed launch into one
 * message box. OpenDocument repeats the trimming and separator conversion of OpenDocumentRefusal,
 * so both work on the same path.
 */
#include "core/ui/documents.h"
#include "core/outside.h"
#include "core/prompts.h"
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QUrl>

QString OpenDocumentRefusal(const QString& path)
{
    const QString p = QDir::fromNativeSeparators(path.trimmed());
    if (p.isEmpty()) return QStringLiteral("File not found");
    const QFileInfo fi(p);
    // A missing file in an existing folder gives the first text, a missing folder the second.
    if (!fi.exists()) return fi.absoluteDir().exists() ? QStringLiteral("File not found") : QStringLiteral("Path not found");
    if (!fi.isReadable()) return QStringLiteral("Access denied");
    // Folders pass here because the suffix test below would judge them by their name.
    if (fi.isDir()) return QString();
    if (!fi.isFile() || !IsDocumentType(fi.suffix()))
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
