#include "core/outside.h"
#include "core/globals.h"
#include "core/logs.h"
#include "core/prompts.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

bool RunAndWait(const QString& program, const QStringList& arguments, QString* error)
{
    if (program.trimmed().isEmpty()) {
        if (error) *error = QStringLiteral("No program to run");
        return false;
    }
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.setInputChannelMode(QProcess::ForwardedInputChannel);
    p.start(program, arguments);
    if (!p.waitForStarted(-1)) {
        if (error) *error = p.errorString();
        return false;
    }
    p.waitForFinished(-1);
    return true;
}

bool RunAndWait(const QString& commandLine, QString* error)
{
    QStringList parts = QProcess::splitCommand(commandLine);
    if (parts.isEmpty()) {
        if (error) *error = QStringLiteral("No program to run");
        return false;
    }
    const QString program = parts.takeFirst();
    return RunAndWait(program, parts, error);
}

bool CopyDocumentPicture(const QString& sourcePicture)
{
    const QString home = ReportPath.isEmpty() ? QDir::currentPath() : ReportPath;
    const QString source = sourcePicture.trimmed().isEmpty() ? QDir(home).filePath(QStringLiteral("b1.bmp"))
                                                             : QDir::fromNativeSeparators(sourcePicture.trimmed());
    const QString target = QDir(home).filePath(QStringLiteral("Image/b1.bmp"));
    bool ok = false;
    if (QFileInfo(source).isFile()) {
        if (QFileInfo(source).canonicalFilePath() == QFileInfo(target).canonicalFilePath()) {
            ok = true;
        } else {
            QDir().mkpath(QFileInfo(target).absolutePath());
            QFile::remove(target);
            ok = QFile::copy(source, target);
        }
    }
    if (!ok) WriteDayLogLine(QStringLiteral("picture not copied: ") + source);
    MsgBox(ChineseLanguage ? QStringLiteral("Sila Tekan OK") : QStringLiteral("Press OK when ready"), MsgInformation,
           ActionTitle);
    return ok;
}

bool CopyDefaultDocumentPicture()
{
    return CopyDocumentPicture(QString());
}
