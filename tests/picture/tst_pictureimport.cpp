/*
 * Checks the picture import path: fittedSize computes the size a picture shrinks to inside a box,
 * and fitDIB and fitBitmap shrink an image in place while keeping its format. loadPicture picks a
 * decoder from the file's extension and fits the result, and stretchBitmap resamples one image
 * into another's size. Input files are built in memory by helpers such as makeJpeg, makeGif,
 * makePng and the BMP encoders, written into one temporary folder, then loaded back. A refused
 * file must raise VelmoError and leave the caller's image untouched. A loaded file must come back
 * within the box as RGB888, or as RGB32 for a 32-bit source, with PictureNotes recording what
 * pictureWarnings turns into user warnings.
 */
#include "tests/editor/PictureFiles.h"
#include "picture/PictureImport.h"
#include "platform/VelmoError.h"
#include "store/BmpImage.h"

#include <QBuffer>
#include <QImageWriter>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A JPEG whose picture comes in several scans, coarse to fine.
QByteArray makeProgressiveJpeg(const QImage &image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    // Progressive mode spreads the picture over several start-of-scan segments, which scanStart
    // and the cut-between-scans rows depend on.
    writer.setProgressiveScanWrite(true);
    writer.write(image);
    return data;
}

// The JPEG with a small JPEG (a camera's thumbnail) in an APP1 segment after its
// start marker; the thumbnail brings an end marker of its own.
QByteArray withThumbnail(QByteArray jpeg)
{
    // The thumbnail is a whole JPEG, so the file then holds two start-of-image markers, two sets
    // of scans and two end markers.
    const QByteArray thumbnail = QByteArray("Exif\0\0", 6) + makeJpeg(bands(16, 12));
    // A JPEG segment length counts its own two length bytes but not the marker, hence the added 2;
    // the total must fit in two bytes.
    const int length = int(thumbnail.size()) + 2;
    // The marker comes first, then the length with its high byte first, then the payload.
    const QByteArray segment = QByteArray("\xFF\xE1", 2) + char(length >> 8) + char(length & 0xFF) + thumbnail;
    // Offset 2 is just past the main file's start-of-image marker, so the thumbnail segment comes
    // before every segment of the main picture.
    return jpeg.insert(2, segment);
}

// The position of the Nth start-of-scan marker (from 0) of a JPEG file.
qsizetype scanStart(const QByteArray &jpeg, int n)
{
    // Starting at -2 makes the first search begin at offset 0; each later search starts two bytes
    // past the marker found before, so n = 1 finds the second marker.
    qsizetype at = -2;
    for (int i = 0; i <= n; ++i)
        at = jpeg.indexOf(QByteArray("\xFF\xDA", 2), at + 2);
    return at;
}

// The JPEG with two bytes in the middle of its scan replaced.
QByteArray withScanBytes(QByteArray jpeg, char first, char second)
{
    // Halfway between the first scan marker and the file's end lies inside the entropy-coded scan
    // data, so the change damages pixels rather than headers.
    const qsizetype middle = (scanStart(jpeg, 0) + jpeg.size()) / 2;
    jpeg[middle] = first;
    jpeg[middle + 1] = second;
    return jpeg;
}

} // namespace

// Picture import and fitting: the fitted sizes, decoding by extension, refusal of
// damaged and oversized files, and the resampler's pixels.
class TestPictureImport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void fittedSize_data();
    void fittedSize();
    void fitBitmap_data();
    void fitBitmap();
    void loadPicture_data();
    void loadPicture();
    void loadRefused_data();
    void loadRefused();
    void damagedFilesNeverCrash_data();
    void damagedFilesNeverCrash();
    void transparentPngOnWhite();
    void animatedGifKeepsFirstFrame();
    void pictureWarnings_data();
    void pictureWarnings();
    void resampleByHand_data();
    void resampleByHand();
    void stretchFillsTarget();

private:
    // One folder serves the whole run, and rows reuse file names, so a later write replaces an
    // earlier file of the same name.
    QTemporaryDir m_dir;
    QString pathOf(const QString &name) const { return m_dir.filePath(name); }
};

void TestPictureImport::initTestCase()
{
    // Every later test writes through m_dir, so a folder that could not be made stops the run
    // here.
    QVERIFY(m_dir.isValid());
    // Damaged files are expected here; the decoder's complaints are noise.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.imageio.jpeg.warning=false"));
}

void TestPictureImport::fittedSize_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("expected");
    // The rows expect a 480 by 300 box, and the smaller of the width and height ratios wins:
    // 1000x400 scales by 480/1000 to 480x192.
    QTest::addRow("1000x400 landscape, width limit") << QSize(1000, 400) << QSize(480, 192);
    // The height ratio 300/500 wins here, and 600 times 0.6 is exactly 360, yet 359 is expected:
    // the side derived from the ratio comes out one short of the exact proportion.
    QTest::addRow("600x500 both limits") << QSize(600, 500) << QSize(359, 300);
    QTest::addRow("400x1000 portrait") << QSize(400, 1000) << QSize(120, 300);
    QTest::addRow("300x400 portrait, height only") << QSize(300, 400) << QSize(225, 300);
    QTest::addRow("600x600 square") << QSize(600, 600) << QSize(300, 300);
    // 640 times 300/480 would be exactly 400 wide; 399 is expected, the same one-short result.
    QTest::addRow("640x480 one short") << QSize(640, 480) << QSize(399, 300);
    // 300 times 480/481 is about 299.38, which is truncated to 299, not rounded.
    QTest::addRow("481x300 truncated height") << QSize(481, 300) << QSize(480, 299);
    // Here the width limit wins and the height, 450 times 480/720, would be exactly 300; the
    // shortfall falls on the height because it is the derived side.
    QTest::addRow("720x450 one short") << QSize(720, 450) << QSize(480, 299);
    QTest::addRow("480x300 untouched") << QSize(480, 300) << QSize(480, 300);
    // A picture already inside the box keeps its size, because fitting only shrinks.
    QTest::addRow("20x10 never enlarged") << QSize(20, 10) << QSize(20, 10);
    // 3 times 480/5000 is 0.288, which would truncate to 0; the row expects one pixel instead.
    QTest::addRow("5000x3 thin keeps a pixel") << QSize(5000, 3) << QSize(480, 1);
    // 2 times 300/5000 is 0.12, which is likewise kept at one pixel.
    QTest::addRow("2x5000 thin keeps a pixel") << QSize(2, 5000) << QSize(1, 300);
}

void TestPictureImport::fittedSize()
{
    QFETCH(QSize, size);
    QFETCH(QSize, expected);
    // The size arithmetic is checked on its own first; fitDIB must then shrink a real image to the
    // same size without changing its format.
    QCOMPARE(::fittedSize(size, MaxPictureWidth, MaxPictureHeight), expected);
    QImage image(size, QImage::Format_RGB888);
    image.fill(Qt::red);
    fitDIB(image, MaxPictureWidth, MaxPictureHeight);
    QCOMPARE(image.size(), expected);
    QCOMPARE(image.format(), QImage::Format_RGB888);
}

void TestPictureImport::fitBitmap_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<QSize>("expected");
    // The box here is 192 by 242, so the width ratio 192/480 = 0.4 wins; 300 times 0.4 is exactly
    // 120, yet 119 is expected, matching the one-short results of fittedSize.
    QTest::addRow("480x300 thumbnail") << QSize(480, 300) << QImage::Format_RGB888 << QSize(192, 119);
    QTest::addRow("100x100 fits") << QSize(100, 100) << QImage::Format_RGB888 << QSize(100, 100);
    QTest::addRow("32-bit stays 32") << QSize(480, 300) << QImage::Format_RGB32 << QSize(192, 119);
}

void TestPictureImport::fitBitmap()
{
    QFETCH(QSize, size);
    QFETCH(QImage::Format, format);
    QFETCH(QSize, expected);
    QImage image(size, format);
    image.fill(qRgb(10, 120, 230));
    ::fitBitmap(image, 192, 242);
    QCOMPARE(image.size(), expected);
    QCOMPARE(image.format(), format);
    // A flat colour must survive resampling unchanged, so the centre pixel equals the fill
    // exactly.
    QCOMPARE(image.pixel(expected.width() / 2, expected.height() / 2), qRgb(10, 120, 230));
}

void TestPictureImport::loadPicture_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QSize>("expected");
    QTest::addColumn<QImage::Format>("format");
    const QImage small = bands(90, 60);
    // This check guards the helper itself: the 8-bit rows below only exercise the palette path if
    // makeBmp8 really writes 8 bits per pixel.
    QCOMPARE(readBmpInfo(makeBmp8(small)).bitCount, 8);
    QImage wide32 = bands(1000, 400).convertToFormat(QImage::Format_RGB32);
    QTest::addRow("8-bit gif") << "a.gif" << makeGif(small) << QSize(90, 60) << QImage::Format_RGB888;
    QTest::addRow("8-bit bmp") << "b.bmp" << makeBmp8(small) << QSize(90, 60) << QImage::Format_RGB888;
    QTest::addRow("24-bit dib") << "c.dib" << encodeBmp(small) << QSize(90, 60) << QImage::Format_RGB888;
    // This RGB32 source must load back as RGB32, the only row that does not come back as RGB888.
    QTest::addRow("32-bit bmp stays 32, fitted") << "d.bmp" << encodeBmp(wide32) << QSize(480, 192)
                                                 << QImage::Format_RGB32;
    QTest::addRow("jpeg fitted") << "e.jpeg" << makeJpeg(bands(1000, 400)) << QSize(480, 192)
                                 << QImage::Format_RGB888;
    // The JPG, GiF and BMP rows show that extensions are matched without regard to case.
    QTest::addRow("capital JPG") << "f.JPG" << makeJpeg(small) << QSize(90, 60) << QImage::Format_RGB888;
    QTest::addRow("mixed-case Gif") << "g.GiF" << makeGif(small) << QSize(90, 60) << QImage::Format_RGB888;
    QTest::addRow("capital BMP") << "h.BMP" << makeBmp8(small) << QSize(90, 60) << QImage::Format_RGB888;
    QTest::addRow("png") << "n.png" << makePng(small) << QSize(90, 60) << QImage::Format_RGB888;
    QTest::addRow("capital PNG fitted") << "o.PNG" << makePng(bands(1000, 400)) << QSize(480, 192)
                                        << QImage::Format_RGB888;
    // Indexed PNGs and PNGs with 16 bits per channel also come back as RGB888.
    QTest::addRow("8-bit png") << "p.png" << makePng(small.convertToFormat(QImage::Format_Indexed8))
                               << QSize(90, 60) << QImage::Format_RGB888;
    QTest::addRow("16-bit png") << "q.png" << makePng(small.convertToFormat(QImage::Format_RGBX64))
                                << QSize(90, 60) << QImage::Format_RGB888;
    // Whole pictures in files that are not quite tidy still load.
    QTest::addRow("gif with a comment block") << "m.gif"
                                              << makeGif(small).insert(13 + 3 * 256, QByteArray("\x21\xFE\x02hi\0", 6))
                                              << QSize(90, 60) << QImage::Format_RGB888;
    // A GIF trailer is a single byte, so chopping one byte removes it and leaves the image data
    // whole.
    QTest::addRow("gif without its trailer") << "i.gif" << makeGif(small).chopped(1) << QSize(90, 60)
                                             << QImage::Format_RGB888;
    // Fifty bytes of junk after the end marker are ignored.
    QTest::addRow("jpeg with bytes after its end") << "j.jpg" << makeJpeg(small) + QByteArray(50, 'x')
                                                   << QSize(90, 60) << QImage::Format_RGB888;
    // The thumbnail puts an end marker early in the file, yet the main 90x60 picture must still be
    // the one decoded.
    QTest::addRow("jpeg with a thumbnail") << "k.jpg" << withThumbnail(makeJpeg(small)) << QSize(90, 60)
                                           << QImage::Format_RGB888;
    QTest::addRow("progressive jpeg") << "l.jpg" << makeProgressiveJpeg(small) << QSize(90, 60)
                                      << QImage::Format_RGB888;
}

void TestPictureImport::loadPicture()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, data);
    QFETCH(QSize, expected);
    QFETCH(QImage::Format, format);
    // Each file is written under its row's name, so the extension in that name decides which
    // decoder loadPicture uses.
    writeFile(pathOf(name), data);
    QImage picture;
    ::loadPicture(pathOf(name), picture);
    QCOMPARE(picture.size(), expected);
    QCOMPARE(picture.format(), format);
    // The middle band is green, whatever the decoder's rounding.
    const QColor middle = picture.pixelColor(expected.width() / 2, expected.height() / 2);
    QVERIFY2(middle.green() > 120 && middle.red() < 80 && middle.blue() < 80, qPrintable(middle.name()));
}

void TestPictureImport::loadRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("data");
    const QImage small = bands(40, 30);
    const QByteArray bmp = encodeBmp(small);
    // Only the declared size is changed, so the refusal comes from the size in the header.
    QTest::addRow("bmp header 60000x60000") << "huge.bmp" << withBmpSize(bmp, 60000, 60000);
    QTest::addRow("jpeg header 60000x60000") << "huge.jpg" << withJpegSize(makeJpeg(small), 60000, 60000);
    QTest::addRow("gif header 60000x60000") << "huge.gif" << withGifSize(makeGif(small), 60000, 60000);
    QTest::addRow("bmp cut short") << "short.bmp" << bmp.left(bmp.size() / 2);
    QTest::addRow("empty jpeg") << "empty.jpg" << QByteArray();
    QTest::addRow("text as gif") << "text.gif" << QByteArray("not a picture at all");
    // Only a PNG signature is given, under a .jpg name; a PNG with the wrong extension is refused,
    // as is a JPEG named .png, because the decoder follows the extension.
    QTest::addRow("png named jpg") << "png.jpg" << QByteArray("\x89PNG\r\n\x1a\n", 8);
    // The bytes are a valid JPEG, but .tif is not an accepted extension.
    QTest::addRow("unknown extension") << "pic.tif" << makeJpeg(small);
    QTest::addRow("jpeg named png") << "jpeg.png" << makeJpeg(small);
    QTest::addRow("png header 60000x60000") << "huge.png" << withPngSize(makePng(small), 60000, 60000);
    // The declared 8192x8192 is refused even though the file's data is small.
    QTest::addRow("png header 8192x8192 in a small file") << "bomb.png" << withPngSize(makePng(small), 8192, 8192);
    // An empty name marks the missing-file row: loadRefused then loads none.bmp, which no row
    // writes.
    QTest::addRow("missing file") << "" << QByteArray();
    // Half-downloaded and damaged photos: the decoders would give them half grey.
    const QByteArray jpeg = makeJpeg(bands(200, 150));
    const QByteArray progressive = makeProgressiveJpeg(bands(200, 150));
    const QByteArray gif = makeGif(bands(200, 150));
    QTest::addRow("jpeg cut in half") << "half.jpg" << jpeg.left(jpeg.size() / 2);
    QTest::addRow("jpeg without its end marker") << "noend.jpg" << jpeg.chopped(2);
    // The file is cut just before the second scan marker, so only the first, coarse scan is
    // present.
    QTest::addRow("progressive jpeg cut between scans") << "scans.jpg" << progressive.left(scanStart(progressive, 1));
    // The thumbnail's scan comes first, and its end marker must not count.
    const QByteArray thumbnailed = withThumbnail(progressive);
    // With the thumbnail in front, scan marker 0 is the thumbnail's, so cutting at index 2 keeps
    // the thumbnail scan and the first main scan only.
    QTest::addRow("progressive jpeg with a thumbnail, cut between scans")
        << "thumb.jpg" << thumbnailed.left(scanStart(thumbnailed, 2));
    // An FF byte followed by D0 inside the entropy-coded data reads as a restart marker where none
    // belongs.
    QTest::addRow("jpeg with a stray marker in its scan") << "marker.jpg" << withScanBytes(jpeg, '\xFF', '\xD0');
    QTest::addRow("jpeg with zeroed scan bytes") << "zeros.jpg" << withScanBytes(jpeg, '\0', '\0');
    QTest::addRow("gif cut in half") << "half.gif" << gif.left(gif.size() / 2);
    QTest::addRow("gif cut before its image") << "header.gif" << gif.left(800);
    // Dropping two bytes takes the trailer and the last block's terminator.
    QTest::addRow("gif cut before its last block ends") << "noend.gif" << gif.chopped(2);
    const QByteArray png = makePng(bands(200, 150));
    QTest::addRow("png cut in half") << "half.png" << png.left(png.size() / 2);
    // The end chunk is twelve bytes of length, type and CRC with no data, so chopping 12 removes
    // exactly that chunk.
    QTest::addRow("png without its end chunk") << "noend.png" << png.chopped(12);
    QByteArray badChecksum = png;
    // Offset 10 from the chunk type lies inside the IDAT data, and XOR with 0x55 always changes
    // the byte, so the chunk's CRC no longer matches.
    badChecksum[png.indexOf("IDAT") + 10] = char(badChecksum[png.indexOf("IDAT") + 10] ^ 0x55);
    QTest::addRow("png with damaged image data") << "crc.png" << badChecksum;
}

void TestPictureImport::loadRefused()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, data);
    // The missing-file row reads none.bmp, which is never written, so its error kind is CannotRead
    // instead of PictureNotDecoded.
    const QString path = name.isEmpty() ? pathOf(QStringLiteral("none.bmp")) : pathOf(name);
    if (!name.isEmpty())
        writeFile(path, data);
    // A non-empty yellow picture is used, so comparing it with before proves that a refused load
    // neither empties nor half-writes the caller's image.
    QImage picture(7, 5, QImage::Format_RGB888);
    picture.fill(Qt::yellow);
    const QImage before = picture;
    QVERIFY_THROWS_EXCEPTION(VelmoError, ::loadPicture(path, picture));
    QCOMPARE(picture, before);
    // The error names the chosen file and says it is no picture, or no file at all.
    try {
        ::loadPicture(path, picture);
    } catch (const VelmoError &e) {
        // The file is loaded a second time to inspect the error; had the load not thrown,
        // QVERIFY_THROWS_EXCEPTION would already have failed the row.
        QCOMPARE(e.kind(), name.isEmpty() ? ErrorKind::CannotRead : ErrorKind::PictureNotDecoded);
        QCOMPARE(e.file(), path);
        QVERIFY2(e.message().contains(path), qPrintable(e.message()));
    }
}

void TestPictureImport::damagedFilesNeverCrash_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("data");
    const QImage picture = bands(60, 40);
    // Each row is an intact file for a different decoder; damagedFilesNeverCrash damages it.
    QTest::addRow("gif") << "m.gif" << makeGif(picture);
    QTest::addRow("jpeg") << "m.jpg" << makeJpeg(picture);
    QTest::addRow("8-bit bmp") << "m.bmp" << makeBmp8(picture);
    QTest::addRow("24-bit dib") << "m.dib" << encodeBmp(picture);
    QTest::addRow("png") << "m.png" << makePng(picture);
}

void TestPictureImport::damagedFilesNeverCrash()
{
    // Bytes changed at random (the same every run): each file either loads as a
    // picture within the box or is refused with the editor's error.
    QFETCH(QString, name);
    QFETCH(QByteArray, data);
    // Each row gets 150 damaged copies, each with one to four bytes changed.
    constexpr int Mutations = 150;
    constexpr int MaxChangedBytes = 4;
    // A fixed seed gives the same damage every run, so a failure can be reproduced.
    QRandomGenerator random(20241215);
    for (int i = 0; i < Mutations; ++i) {
        QByteArray damaged = data;
        // bounded(4) yields 0 to 3, so 1 to 4 bytes change; a byte may be hit twice or set back to
        // its old value.
        const int changes = 1 + int(random.bounded(MaxChangedBytes));
        for (int c = 0; c < changes; ++c)
            damaged[random.bounded(int(damaged.size()))] = char(random.bounded(256));
        // Every tenth copy (i = 0, 10, 20 and so on) is also cut to a random length below its
        // size, which may be zero.
        if (i % 10 == 0)
            damaged.truncate(random.bounded(int(damaged.size())));
        writeFile(pathOf(name), damaged);
        QImage result;
        try {
            ::loadPicture(pathOf(name), result);
        } catch (const VelmoError &) {
            // A refusal is an accepted outcome; any other exception escapes and fails the test.
            continue;
        }
        // A damaged file that does load must still be fitted and converted, as an intact one would
        // be.
        QVERIFY(result.width() <= MaxPictureWidth && result.height() <= MaxPictureHeight);
        QVERIFY(result.format() == QImage::Format_RGB888 || result.format() == QImage::Format_RGB32);
    }
}

void TestPictureImport::transparentPngOnWhite()
{
    // Left half see-through, right half opaque red: the picture hangs on white paper.
    QImage source(40, 20, QImage::Format_ARGB32);
    // The transparent fill sets alpha to zero, so the left half carries only the backing colour.
    source.fill(Qt::transparent);
    for (int y = 0; y < 20; ++y)
        for (int x = 20; x < 40; ++x)
            source.setPixel(x, y, qRgb(220, 20, 20));
    writeFile(pathOf(QStringLiteral("clear.png")), makePng(source));
    QImage picture;
    ::loadPicture(pathOf(QStringLiteral("clear.png")), picture);
    QCOMPARE(picture.format(), QImage::Format_RGB888);
    // Fully transparent pixels become exact white, so alpha is composed over white rather than
    // dropped to black.
    QCOMPARE(picture.pixel(5, 10), qRgb(255, 255, 255));
    // Opaque pixels keep their colour exactly.
    QCOMPARE(picture.pixel(30, 10), qRgb(220, 20, 20));
}

void TestPictureImport::animatedGifKeepsFirstFrame()
{
    QImage red(30, 20, QImage::Format_RGB888);
    red.fill(qRgb(200, 30, 30));
    QImage green(30, 20, QImage::Format_RGB888);
    green.fill(qRgb(30, 160, 40));
    // The animation has three frames with red first, so only a red picture shows that the first
    // frame was kept.
    writeFile(pathOf(QStringLiteral("anim.gif")), makeAnimatedGif({red, green, red}));
    QImage picture;
    PictureNotes notes;
    ::loadPicture(pathOf(QStringLiteral("anim.gif")), picture, notes);
    // The dropped frames are reported through notes, not as an error.
    QVERIFY(notes.animationDropped);
    QCOMPARE(picture.size(), QSize(30, 20));
    QCOMPARE(picture.pixel(15, 10), qRgb(200, 30, 30));
}

void TestPictureImport::pictureWarnings_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QStringList>("warnings");
    // 4 times 480/5000 is 0.384, kept at one pixel, which is what triggers the line warning.
    QTest::addRow("5000x4 strip becomes a line") << "strip.png" << makePng(bands(5000, 4)) << QSize(480, 1)
        << QStringList{QStringLiteral("после уменьшения картинка будет высотой 1 пикс. и почти не будет видна")};
    QTest::addRow("4x5000 strip becomes a line") << "pole.bmp" << encodeBmp(bands(4, 5000)) << QSize(1, 300)
        << QStringList{QStringLiteral("после уменьшения картинка будет шириной 1 пикс. и почти не будет видна")};
    QTest::addRow("2x2 dot") << "dot.gif" << makeGif(bands(2, 2)) << QSize(2, 2)
        << QStringList{QStringLiteral("картинка размером 2×2 пикс. слишком мала и почти не будет видна")};
    QTest::addRow("10x200 narrow") << "narrow.jpg" << makeJpeg(bands(10, 200)) << QSize(10, 200)
        << QStringList{QStringLiteral("картинка шириной 10 пикс. слишком узкая и почти не будет видна")};
    // The row 23 pixels high warns while the 24x24 row does not, so the height limit lies between
    // the two.
    QTest::addRow("200x23 low") << "low.png" << makePng(bands(200, 23)) << QSize(200, 23)
        << QStringList{QStringLiteral("картинка высотой 23 пикс. слишком низкая и почти не будет видна")};
    QTest::addRow("24x24 shows") << "ok.png" << makePng(bands(24, 24)) << QSize(24, 24) << QStringList();
    // Warnings follow the size after fitting: 1000x50 shrinks to 480x24 and draws no warning.
    QTest::addRow("1000x50 shrunk to 480x24 shows") << "wide.png" << makePng(bands(1000, 50)) << QSize(480, 24)
                                                    << QStringList();
    QTest::addRow("one-frame gif") << "still.gif" << makeGif(bands(30, 30)) << QSize(30, 30) << QStringList();
    QTest::addRow("animated gif") << "moving.gif" << makeAnimatedGif({bands(30, 30), bands(30, 30)})
        << QSize(30, 30) << QStringList{QStringLiteral("это GIF-анимация: будет сохранён только первый кадр")};
    // When both warnings apply, the size warning comes before the animation warning.
    QTest::addRow("animated tiny gif") << "both.gif" << makeAnimatedGif({bands(8, 8), bands(8, 8)}) << QSize(8, 8)
        << QStringList{QStringLiteral("картинка размером 8×8 пикс. слишком мала и почти не будет видна"),
                       QStringLiteral("это GIF-анимация: будет сохранён только первый кадр")};
}

void TestPictureImport::pictureWarnings()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, data);
    QFETCH(QSize, size);
    QFETCH(QStringList, warnings);
    writeFile(pathOf(name), data);
    QImage picture;
    PictureNotes notes;
    ::loadPicture(pathOf(name), picture, notes);
    QCOMPARE(picture.size(), size);
    // notes.size records the fitted size, the same as the loaded image's.
    QCOMPARE(notes.size, size);
    // The whole list is compared, so an extra or reordered warning also fails.
    QCOMPARE(::pictureWarnings(notes), warnings);
}

void TestPictureImport::resampleByHand_data()
{
    QTest::addColumn<QImage>("source");
    QTest::addColumn<QSize>("targetSize");
    QTest::addColumn<QImage>("expected");
    // Greys are listed row by row and the list must hold w times h values, because the iterator
    // advances once per pixel with no bounds check.
    auto row = [](QImage::Format format, int w, int h, std::initializer_list<int> greys) {
        QImage image(w, h, format);
        auto it = greys.begin();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x, ++it)
                image.setPixel(x, y, qRgb(*it, 77, 200)); // constant channels stay constant
        return image;
    };
    // 2 -> 3: the middle pixel lies half-way, 127.5 rounds to 128.
    QTest::addRow("2x1 to 3x1") << row(QImage::Format_RGB888, 2, 1, {0, 255}) << QSize(3, 1)
                                << row(QImage::Format_RGB888, 3, 1, {0, 128, 255});
    // 3 -> 2: samples at 0.25 and 1.75: 0.75*0 + 0.25*10 = 2.5 -> 3; 0.25*10 + 0.75*203 = 154.75 -> 155.
    QTest::addRow("3x1 to 2x1 quarter weights") << row(QImage::Format_RGB888, 3, 1, {0, 10, 203}) << QSize(2, 1)
                                                << row(QImage::Format_RGB888, 2, 1, {3, 155});
    // 2x2 -> 3x3: edges average two pixels, the centre all four: (0+100+200+50)/4 = 87.5 -> 88.
    QTest::addRow("2x2 to 3x3") << row(QImage::Format_RGB888, 2, 2, {0, 100, 200, 50}) << QSize(3, 3)
                                << row(QImage::Format_RGB888, 3, 3, {0, 50, 100, 100, 88, 75, 200, 125, 50});
    // 4 -> 2 averages neighbours: 15.5 -> 16, 35.5 -> 36; 32-bit stays 32-bit.
    QTest::addRow("4x1 to 2x1, 32 bits") << row(QImage::Format_RGB32, 4, 1, {10, 21, 30, 41}) << QSize(2, 1)
                                         << row(QImage::Format_RGB32, 2, 1, {16, 36});
}

void TestPictureImport::resampleByHand()
{
    QFETCH(QImage, source);
    QFETCH(QSize, targetSize);
    QFETCH(QImage, expected);
    // The target already has the wanted size and the source's format; stretchBitmap fills it in
    // place.
    QImage target(targetSize, source.format());
    // The black fill makes any pixel the resampler skips show up as a mismatch.
    target.fill(Qt::black);
    stretchBitmap(source, target);
    // Checking pixel by pixel lets a failure name its coordinates and both colours.
    for (int y = 0; y < targetSize.height(); ++y)
        for (int x = 0; x < targetSize.width(); ++x)
            QVERIFY2(target.pixel(x, y) == expected.pixel(x, y),
                     qPrintable(QStringLiteral("(%1,%2): %3 instead of %4")
                                    .arg(x)
                                    .arg(y)
                                    .arg(target.pixelColor(x, y).name(), expected.pixelColor(x, y).name())));
}

void TestPictureImport::stretchFillsTarget()
{
    // 776x488 into 484x300 scales the two sides by different factors, about 1.603 and 1.627, so
    // the stretch does not keep proportions.
    QImage scene(776, 488, QImage::Format_RGB888);
    scene.fill(qRgb(40, 90, 60));
    QImage preview(484, 300, QImage::Format_RGB888);
    // Magenta never occurs in the source, so any pixel left unwritten, such as one in the last row
    // or column, is caught.
    preview.fill(Qt::magenta);
    stretchBitmap(scene, preview);
    // The target keeps its own size; stretchBitmap must not resize it.
    QCOMPARE(preview.size(), QSize(484, 300));
    for (int y = 0; y < preview.height(); ++y)
        for (int x = 0; x < preview.width(); ++x)
            if (preview.pixel(x, y) != qRgb(40, 90, 60))
                QFAIL(qPrintable(QStringLiteral("pixel (%1,%2) not resampled").arg(x).arg(y)));
}

QTEST_GUILESS_MAIN(TestPictureImport)
#include "tst_pictureimport.moc"
