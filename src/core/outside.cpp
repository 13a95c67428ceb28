/*
 * Starts outside programs and waits for them, and puts the picture for the document templates in
 * its fixed place. The command-line overloads split the text and hand the parts to the overloads
 * taking a program and a list. RunAndWait waits without limit, while RunAndWaitWithin kills the
 * program at its limit and also fails on a crash. Neither looks at the exit code, so a caller that
 * needs it must get it another way.
 */
#include "core/outside.h"
#include <QSet>
#include "core/globals.h"
#include "core/logs.h"
#include "core/prompts.h"
#include <QCoreApplication>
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
    // The child writes straight to this process's own output and reads its input, so nothing piles
    // up in QProcess buffers during the endless wait.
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
    // The first item is the program and the rest are its arguments: "my tool" -a "b c" in a
    // command line gives the program my tool with the arguments -a and b c.
    const QString program = parts.takeFirst();
    return RunAndWait(program, parts, error);
}

bool CopyDocumentPicture(const QString& sourcePicture)
{
    const QString home = ReportPath.isEmpty() ? QDir::currentPath() : ReportPath;
    const QString defaultSource = QDir(home).filePath(QStringLiteral("b1.bmp"));
    const QString source = sourcePicture.trimmed().isEmpty() ? defaultSource : QDir::fromNativeSeparators(sourcePicture.trimmed());
    const QString target = QDir(home).filePath(QStringLiteral("Image/b1.bmp"));
    const auto put = [&target](const QString& from) {
        if (!QFileInfo(from).isFile()) return false;
        // This test must come before the removal below: when the source is the target itself,
        // removing the target would destroy the only copy.
        if (QFileInfo(from).canonicalFilePath() == QFileInfo(target).canonicalFilePath()) return true;
        QDir().mkpath(QFileInfo(target).absolutePath());
        // QFile::copy does not overwrite an existing file, so the old picture has to go first.
        QFile::remove(target);
        return QFile::copy(from, target);
    };
    // Only this first copy decides the result. When the default picture steps in below, the caller
    // still gets false.
    const bool ok = put(source);
    if (!ok) {
        WriteDayLogLine(QStringLiteral("picture not copied: ") + source);
        // Never leave the previous document's picture (another customer's photo) in place.
        if (source == defaultSource || !put(defaultSource)) QFile::remove(target);
    }
    MsgBox(QCoreApplication::translate("OutsidePrograms", "Press OK when ready"), MsgInformation, ActionTitle);
    return ok;
}

bool CopyDefaultDocumentPicture()
{
    return CopyDocumentPicture(QString());
}

bool IsDocumentType(const QString& extension)
{
    static const QSet<QString> types{
        QStringLiteral("pdf"), QStringLiteral("doc"), QStringLiteral("docx"), QStringLiteral("xls"),
        QStringLiteral("xlsx"), QStringLiteral("csv"), QStringLiteral("ppt"), QStringLiteral("pptx"),
        QStringLiteral("odt"), QStringLiteral("ods"), QStringLiteral("odp"), QStringLiteral("rtf"),
        QStringLiteral("txt"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
        QStringLiteral("bmp"), QStringLiteral("gif"), QStringLiteral("tif"), QStringLiteral("tiff"),
        QStringLiteral("webp")};
    // Case does not matter, so "PDF" matches, but ".pdf" with its dot does not.
    return types.contains(extension.toLower());
}

bool RunAndWaitWithin(const QString& program, const QStringList& arguments, int timeLimitMs, QString* error)
{
    if (program.trimmed().isEmpty()) {
        if (error) *error = QStringLiteral("No program to run");
        return false;
    }
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(program, arguments);
    if (!p.waitForStarted(-1)) {
        if (error) *error = QStringLiteral("The program %1 could not be started: %2").arg(program, p.errorString());
        return false;
    }
    if (!p.waitForFinished(timeLimitMs)) {
        // The kill gets up to five seconds to take effect before the failure is reported.
        p.kill();
        p.waitForFinished(5000);
        if (error)
            *error = QStringLiteral("The program %1 did not end within %2 seconds and was stopped")
                         .arg(program).arg(timeLimitMs / 1000);
        return false;
    }
    // A crash counts as a failure here, while a normal end with a non-zero exit code still returns
    // true.
    if (p.exitStatus() != QProcess::NormalExit) {
        if (error) *error = QStringLiteral("The program %1 stopped abnormally").arg(program);
        return false;
    }
    return true;
}

bool RunAndWaitWithin(const QString& commandLine, int timeLimitMs, QString* error)
{
    QStringList parts = QProcess::splitCommand(commandLine);
    if (parts.isEmpty()) {
        if (error) *error = QStringLiteral("No program to run");
        return false;
    }
    const QString program = parts.takeFirst();
    return RunAndWaitWithin(program, parts, timeLimitMs, error);
}
