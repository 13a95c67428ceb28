// Image conversion on real images, read back.
#include "identity/ui/imageconvert.h"
#include "identfixture.h"
#include <QImageReader>

// Each test converts the same 320 by 240 bitmap, written afresh by SetUp, and reads the result
// back from the home folder.
class ConvertTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        source_ = home_ + "/tempimage.bmp";
        QImage img(320, 240, QImage::Format_RGB32);
        // The three channels vary at different rates, e.g. x=10, y=30 gives (10, 300 % 256 = 44,
        // 210). A flat picture would compress so well that quality and compression would hardly
        // show in the file sizes.
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) img.setPixel(x, y, qRgb(x % 256, (x * y) % 256, (y * 7) % 256));
        ASSERT_TRUE(img.save(source_, "BMP"));
    }
    QString out(const char* name) const { return home_ + "/" + name; }
    static qint64 size(const QString& p) { return QFileInfo(p).size(); }
    static QByteArray formatOf(const QString& p)
    {
        QImageReader r(p);
        // The format is taken from the bytes, not from the suffix, so a file with the right name
        // but the wrong content is noticed.
        r.setDecideFormatFromContent(true);
        return r.format();
    }
    QString source_;
};

TEST_F(ConvertTest, FormatsSizeAndQualityReadBack)
{
    const struct { QString id; int quality; const char* target; QByteArray format; } cases[] = {
        {kImageFormatJpeg, 100, "q100.jpg", "jpeg"},
        {kImageFormatJpeg, 10, "q10.jpg", "jpeg"},
        {kImageFormatJpeg.toLower(), 100, "lower.jpg", "jpeg"}, // the quality is set for the exact identifier only
        {kImageFormatBmp, 100, "copy.bmp", "bmp"},
        {kImageFormatPng, 100, "copy.png", "png"},
        {kImageFormatTiff, 100, "lzw.tif", "tiff"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        QString err;
        // The target is a bare name, while the checks look in home_: the converter itself must
        // place the file there.
        ASSERT_TRUE(ConvertImage(source_, QString::fromLatin1(c.target), c.id, c.quality, "LZW", &err)) << err.toStdString();
        EXPECT_EQ(formatOf(out(c.target)), c.format);
        EXPECT_EQ(QImage(out(c.target)).size(), QSize(320, 240));
    }
    EXPECT_GT(size(out("q100.jpg")), size(out("q10.jpg")) * 2);
    // The lower-case identifier still selects JPEG, but the quality of 100 is not applied, hence
    // the smaller file.
    EXPECT_LT(size(out("lower.jpg")), size(out("q100.jpg")));
    // LZW against no compression of the same picture.
    ASSERT_TRUE(ConvertImage(source_, "plain.tif", kImageFormatTiff, 100, "Uncompressed"));
    EXPECT_NE(size(out("lzw.tif")), size(out("plain.tif")));
}

TEST_F(ConvertTest, ReplacesAnOlderTargetInTheProgramFolder)
{
    QFile old(out("D0001.jpg"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    const QString keep = QDir::currentPath();
    // With another working folder, a target resolved against it would land in the temp folder and
    // leave the old three bytes in home_.
    QDir::setCurrent(QDir::tempPath());
    EXPECT_TRUE(ConvertImage(source_, "D0001.jpg", kImageFormatJpeg, 100, "LZW"));
    // Restored before the last check; the conversion is tested with EXPECT, not ASSERT, so a
    // failure there cannot skip this line.
    QDir::setCurrent(keep);
    EXPECT_EQ(formatOf(out("D0001.jpg")), "jpeg");
}

TEST_F(ConvertTest, FailuresSayWhy)
{
    QFile junk(out("junk.bmp"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    junk.close();
    // Two unreadable sources, a target that climbs out of the folder and an unknown identifier;
    // each must give false and a reason.
    const struct { QString source, target, id; const char* why; } cases[] = {
        {out("junk.bmp"), "a.jpg", kImageFormatJpeg, "Cannot read the picture"},
        {out("missing.bmp"), "a.jpg", kImageFormatJpeg, "Cannot read the picture"},
        {source_, "../a.jpg", kImageFormatJpeg, "Invalid file name"},
        {source_, "a.jpg", "{00000000-0000-0000-0000-000000000000}", "Unknown image format"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        QString err;
        EXPECT_FALSE(ConvertImage(c.source, c.target, c.id, 100, "LZW", &err));
        // Only the start is compared, so details may follow the reason.
        EXPECT_TRUE(err.startsWith(QString::fromLatin1(c.why))) << err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(out("a.jpg")));
}
