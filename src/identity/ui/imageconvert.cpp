/*
 * Rewrites a picture file in another format under the program folder. The format, the target name
 * and the source are checked in that order before the disk is touched, so a refused request leaves
 * an older target file as it was.
 */
#include "identity/ui/imageconvert.h"
#include "core/globals.h"
#include "core/photos.h"
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

bool ConvertImage(const QString& source, const QString& target, const QString& formatId, int quality,
                  const QString& compression, QString* error)
{
    const auto fail = [error](const QString& why) {
        if (error) *error = why;
        return false;
    };
    static const struct { const QString* id; const char* format; } formats[] = {
        {&kImageFormatJpeg, "jpeg"}, {&kImageFormatTiff, "tiff"}, {&kImageFormatBmp, "bmp"},
        {&kImageFormatPng, "png"}, {&kImageFormatGif, "gif"}};
    QByteArray format;
    for (const auto& f : formats)
        if (formatId.compare(*f.id, Qt::CaseInsensitive) == 0) format = f.format;
    if (format.isEmpty()) return fail(QStringLiteral("Unknown image format %1").arg(formatId));
    // Support depends on the image plug-ins present. Qt's own GIF plug-in reads but does not
    // write, so GIF normally ends here.
    if (!QImageWriter::supportedImageFormats().contains(format))
        return fail(QStringLiteral("Images cannot be written as %1 on this workstation").arg(QString::fromLatin1(format)));
    if (!IsSafePhotoName(target)) return fail(QStringLiteral("Invalid file name: ") + target);

    QImageReader reader(source);
    const QImage image = reader.read();
    if (image.isNull()) return fail(QStringLiteral("Cannot read the picture %1: %2").arg(QDir::toNativeSeparators(source), reader.errorString()));

    // With no ReportPath set, the current directory takes its place.
    const QString path = QDir(ReportPath.isEmpty() ? QDir::currentPath() : ReportPath).filePath(target);
    QFile::remove(path);
    QImageWriter writer(path, format);
    // Qt's TIFF writer takes 1 as LZW and 0 as uncompressed.
    if (formatId == kImageFormatJpeg) writer.setQuality(quality);
    else if (formatId == kImageFormatTiff) writer.setCompression(compression.compare(QLatin1String("LZW"), Qt::CaseInsensitive) == 0 ? 1 : 0);
    if (!writer.write(image)) {
        const QString why = writer.errorString();
        // A failed write can leave a partial file, which must not pass for a finished picture.
        QFile::remove(path);
        return fail(QStringLiteral("Cannot save the picture %1: %2").arg(QDir::toNativeSeparators(path), why));
    }
    return true;
}
