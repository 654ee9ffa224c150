// The BMP reader and writer that list files and picture import share.
#include "BmpBuilder.h"
#include "platform/VelmoError.h"
#include "store/BmpImage.h"
#include <QBuffer>
#include <QImageReader>
#include <QTemporaryFile>
#include <QTest>

namespace {

constexpr QRgb Black = 0xFF000000, White = 0xFFFFFFFF, Red = 0xFFFF0000, Green = 0xFF00FF00, Blue = 0xFF0000FF,
               Yellow = 0xFFFFFF00;

// A 5 x 3 picture (odd width, so rows need padding) in the given colours.
QImage picture(const QList<QRgb> &colours, QSize size = QSize(5, 3))
{
    // Pixel (x, y) takes colour (x + 2y) mod n. With four colours, (3, 1) gives 5 mod 4 = 1, the
    // second colour. Shifting by two per row makes neighbouring rows differ, so a reader that
    // swaps rows fails.
    QImage img(size, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, colours[(x + 2 * y) % colours.size()]);
    return img;
}

// Readers return different formats, so comparisons convert both sides to one format and then
// compare pixel values only.
QImage rgb32(const QImage &img)
{
    return img.convertToFormat(QImage::Format_RGB32);
}

// This is the intact base that most damaged rows start from. Its 5-pixel rows take 15 bytes each,
// padded to 16.
QByteArray valid24()
{
    return BmpBuilder(picture({Red, Green, Blue, White})).bits(24).build();
}

// This is the base for defects that need a colour table or a paletted depth.
QByteArray valid8()
{
    const QList<QRgb> colours{Black, Red, Green};
    return BmpBuilder(picture(colours)).bits(8).palette(colours).build();
}

// The image is taken by value, so each damaged row starts from an untouched copy of the base.
QByteArray with32(QByteArray bmp, qsizetype pos, quint32 v)
{
    ListFileBuilder::setLE32(bmp, pos, v);
    return bmp;
}

// The low byte is written first, as in the BMP header.
QByteArray with16(QByteArray bmp, qsizetype pos, quint16 v)
{
    bmp[pos] = char(v);
    bmp[pos + 1] = char(v >> 8);
    return bmp;
}

// The image cut to length, its size field telling the truth.
QByteArray cut(QByteArray bmp, qsizetype length)
{
    // Because the size field is updated, the size check passes, and the refusal has to come from
    // the missing rows or masks.
    bmp.truncate(length);
    return with32(bmp, 2, quint32(length));
}

// Offsets of the file and info header fields.
constexpr int SizeField = 2, PixelOffsetField = 10, HeaderSizeField = 14, WidthField = 18, HeightField = 22,
              BitsField = 28, CompressionField = 30;

} // namespace

// QTest runs each slot that has a _data twin once per row of that table, fetching the columns by
// name.
class TestBmp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decodesEveryKind_data();
    void decodesEveryKind();
    void refusesDamaged_data();
    void refusesDamaged();
    void rleCodesAreClipped_data();
    void rleCodesAreClipped();
    void encodeRoundTrip_data();
    void encodeRoundTrip();
    void encodeRefusesNull();
    void pictureFiles_data();
    void pictureFiles();
};

// The columns are the image bytes, the picture expected, the bit depth the reader must report and
// the format it must return. In these rows 32-bit images come back as RGB32 and every other depth
// as RGB888.
void TestBmp::decodesEveryKind_data()
{
    QTest::addColumn<QByteArray>("bmp");
    QTest::addColumn<QImage>("expected");
    QTest::addColumn<int>("bits");
    QTest::addColumn<QImage::Format>("format");

    const QList<QRgb> two{Black, White};
    const QList<QRgb> four{Red, Green, Blue, Yellow};
    const QList<QRgb> six{Black, White, Red, Green, Blue, Yellow};
    const QImage twoPic = picture(two), fourPic = picture(four), sixPic = picture(six);
    using B = BmpBuilder;
    const auto rgb888 = QImage::Format_RGB888;
    QTest::addRow("1 bit") << B(twoPic).bits(1).palette(two).build() << twoPic << 1 << rgb888;
    QTest::addRow("4 bits") << B(sixPic).bits(4).palette(six).build() << sixPic << 4 << rgb888;
    QTest::addRow("8 bits") << B(sixPic).bits(8).palette(six).build() << sixPic << 8 << rgb888;
    QTest::addRow("4 bits RLE") << B(fourPic).bits(4).palette(four).compression(B::Rle4).build() << fourPic << 4 << rgb888;
    QTest::addRow("8 bits RLE") << B(sixPic).bits(8).palette(six).compression(B::Rle8).build() << sixPic << 8 << rgb888;
    QTest::addRow("16 bits 555") << B(sixPic).bits(16).build() << sixPic << 16 << rgb888;
    QTest::addRow("16 bits 565 bit fields")
        << B(sixPic).bits(16).compression(B::BitFields).masks(0xF800, 0x07E0, 0x001F).build() << sixPic << 16 << rgb888;
    QTest::addRow("24 bits") << B(sixPic).bits(24).build() << sixPic << 24 << rgb888;
    QTest::addRow("24 bits top-down") << B(sixPic).bits(24).topDown().build() << sixPic << 24 << rgb888;
    QTest::addRow("32 bits") << B(sixPic).bits(32).build() << sixPic << 32 << QImage::Format_RGB32;
    QTest::addRow("32 bits bit fields")
        << B(sixPic).bits(32).compression(B::BitFields).masks(0x0000FF, 0x00FF00, 0xFF0000).build() << sixPic << 32
        << QImage::Format_RGB32;
    QTest::addRow("8 bits core header") << B(sixPic).bits(8).header(B::Core).palette(six).build() << sixPic << 8 << rgb888;
    QTest::addRow("24 bits core header") << B(sixPic).bits(24).header(B::Core).build() << sixPic << 24 << rgb888;
    QTest::addRow("24 bits V4 header") << B(sixPic).bits(24).header(B::V4).build() << sixPic << 24 << rgb888;
    QTest::addRow("32 bits V5 header bit fields")
        << B(sixPic).bits(32).header(B::V5).compression(B::BitFields).masks(0xFF0000, 0x00FF00, 0x0000FF).build()
        << sixPic << 32 << QImage::Format_RGB32;
    // Wide enough for the reader's fast paths and their row ends.
    for (int width : {16, 17, 18, 37, 64}) {
        const QImage wide = picture(six, QSize(width, 3));
        QTest::addRow("24 bits, %d wide", width) << B(wide).bits(24).build() << wide << 24 << rgb888;
        QTest::addRow("24 bits top-down, %d wide", width) << B(wide).bits(24).topDown().build() << wide << 24 << rgb888;
        QTest::addRow("32 bits, %d wide", width) << B(wide).bits(32).build() << wide << 32 << QImage::Format_RGB32;
    }
    // The eight-bit image carries only four palette entries, far fewer than 256.
    QTest::addRow("8 bits with a short colour table")
        << B(fourPic).bits(8).palette(four).build() << fourPic << 8 << rgb888;
}

void TestBmp::decodesEveryKind()
{
    QFETCH(QByteArray, bmp);
    QFETCH(QImage, expected);
    QFETCH(int, bits);
    QFETCH(QImage::Format, format);
    BmpInfo info;
    const QImage img = decodeBmp(bmp, &info);
    QCOMPARE(img.format(), format);
    QCOMPARE(rgb32(img), rgb32(expected));
    QCOMPARE(info.bitCount, bits);
    // The reported length must equal the whole input, so the reader has measured the image itself.
    QCOMPARE(info.imageLength, bmp.size());
    QCOMPARE(readBmpInfo(bmp).bitCount, bits);

    // Read from a device the same, from a file (rows straight into the picture)
    // and from memory, with bytes after the image left unread.
    QTemporaryFile file;
    QVERIFY(file.open());
    // Three bytes before and four after frame the image. Seeking to 3 and then checking the
    // position proves the reader consumed exactly the image's bytes, no more and no less.
    file.write("xyz" + bmp + "tail");
    QVERIFY(file.seek(3));
    BmpInfo fromFile;
    QCOMPARE(rgb32(readBmp(file, bmp.size(), &fromFile)), rgb32(img));
    QCOMPARE(fromFile.bitCount, bits);
    QCOMPARE(file.pos(), 3 + bmp.size());
    QBuffer buffer;
    buffer.setData(bmp + "tail");
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    // The length given includes the four tail bytes, and the picture must still come out the same.
    QCOMPARE(rgb32(readBmp(buffer, bmp.size() + 4)), rgb32(img));
}

// Each row carries one defect in otherwise valid bytes, and every entry point must refuse it.
void TestBmp::refusesDamaged_data()
{
    QTest::addColumn<QByteArray>("bmp");
    const QByteArray v24 = valid24();
    const QByteArray v8 = valid8();
    const QImage pic = picture({Red, Green});
    QTest::addRow("empty") << QByteArray();
    QTest::addRow("file header only") << v24.left(14);
    QTest::addRow("no BM signature") << QByteArray(v24).replace(0, 2, "BX");
    QTest::addRow("size field past the data") << with32(v24, SizeField, quint32(v24.size() + 1));
    // 2^31-1 is far past the data and near the top of the signed range, so a size check that adds
    // to it could overflow.
    QTest::addRow("size field 2^31-1") << with32(v24, SizeField, 0x7FFFFFFF);
    // 30 is less than the 14 + 40 bytes of the two headers.
    QTest::addRow("size field inside the info header") << with32(v24, SizeField, 30);
    QTest::addRow("unknown info header size") << with32(v24, HeaderSizeField, 20);
    QTest::addRow("info header size 2^31-1") << with32(v24, HeaderSizeField, 0x7FFFFFFF);
    QTest::addRow("width zero") << with32(v24, WidthField, 0);
    QTest::addRow("width negative") << with32(v24, WidthField, quint32(-5));
    // The limit is 8192 pixels, and the huge RLE row below uses exactly 8192 so its headers pass.
    QTest::addRow("width 8193") << with32(v24, WidthField, 8193);
    QTest::addRow("height zero") << with32(v24, HeightField, 0);
    QTest::addRow("height 8193") << with32(v24, HeightField, 8193);
    // 0x80000000 read as a signed value is -2^31, which has no positive int32 counterpart.
    QTest::addRow("height -2^31") << with32(v24, HeightField, 0x80000000u);
    QTest::addRow("bit depth 7") << with16(v24, BitsField, 7);
    QTest::addRow("bit depth 0") << with16(v24, BitsField, 0);
    QTest::addRow("JPEG compression") << with32(v24, CompressionField, 4);
    QTest::addRow("RLE8 with 24 bits") << with32(v24, CompressionField, 1);
    QTest::addRow("bit fields with 8 bits") << with32(v8, CompressionField, 3);
    QTest::addRow("pixel offset past the image") << with32(v24, PixelOffsetField, quint32(v24.size() + 1));
    QTest::addRow("pixel offset inside the header") << with32(v24, PixelOffsetField, 20);
    // 40 is less than the 14 + 40 header bytes, so this offset falls before the colour table even
    // begins.
    QTest::addRow("pixel offset over the colour table") << with32(v8, PixelOffsetField, 40);
    // At width 6, each row is 18 bytes padded to 20, so 3 rows need 60 bytes. The data holds only
    // the 48 bytes of 5-wide rows.
    QTest::addRow("rows past the image") << with32(v24, WidthField, 6);
    QTest::addRow("rows cut short") << cut(v24, v24.size() - 1);
    QTest::addRow("bit-field masks cut off")
        << cut(BmpBuilder(pic).bits(16).compression(BmpBuilder::BitFields).masks(0xF800, 0x07E0, 0x1F).build(), 14 + 40 + 4);
    QTest::addRow("non-contiguous mask")
        << BmpBuilder(pic).bits(16).compression(BmpBuilder::BitFields).masks(0xF801, 0x07E0, 0x1E).build();
    QByteArray hugeRle = BmpBuilder(pic).bits(8).palette({Red, Green}).compression(BmpBuilder::Rle8).build();
    // The headers now claim 8192 x 8192 pixels, but the codes were written for a 5 x 3 picture.
    hugeRle = with32(with32(hugeRle, WidthField, 8192), HeightField, 8192);
    QTest::addRow("RLE codes far too few for the size") << hugeRle;
    QByteArray topDownRle = BmpBuilder(pic).bits(8).palette({Red, Green}).compression(BmpBuilder::Rle8).build();
    // A negative height marks a top-down image, and with RLE compression that must be refused.
    QTest::addRow("top-down RLE") << with32(topDownRle, HeightField, quint32(-3));
}

void TestBmp::refusesDamaged()
{
    QFETCH(QByteArray, bmp);
    try {
        decodeBmp(bmp);
        QFAIL("a damaged image was decoded");
    } catch (const VelmoError &e) {
        QVERIFY(!e.message().isEmpty());
        // The image's own fault: its reader does not know the file, its caller does.
        QCOMPARE(e.kind(), ErrorKind::DamagedPicture);
        QCOMPARE(e.file(), QString());
        QCOMPARE(e.message(), e.detail());
    }
    // The info reader and the device reader must refuse the same bytes. The device reader is tried
    // on a buffer and on a file, since reading from a file takes its own route.
    QVERIFY_THROWS_EXCEPTION(VelmoError, readBmpInfo(bmp));
    QBuffer buffer;
    buffer.setData(bmp);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QVERIFY_THROWS_EXCEPTION(VelmoError, readBmp(buffer, bmp.size()));
    QTemporaryFile file;
    QVERIFY(file.open());
    file.write(bmp);
    QVERIFY(file.seek(0));
    QVERIFY_THROWS_EXCEPTION(VelmoError, readBmp(file, bmp.size()));
}

// Compression 1 is RLE8 and 2 is RLE4. Rows are listed bottom first because RLE codes fill a
// bottom-up picture. As a trace of the first row: 02 01 paints two red. The literal 00 03 02 02 02
// (padded by 00) fits two greens into columns 2 and 3 and drops the third. 00 00 ends the line,
// the delta 00 02 01 00 moves to x = 1, 01 01 paints one red and 00 01 ends the picture.
void TestBmp::rleCodesAreClipped_data()
{
    QTest::addColumn<int>("compression");
    QTest::addColumn<QByteArray>("codes");
    QTest::addColumn<QList<QRgb>>("bottomRow");
    QTest::addColumn<QList<QRgb>>("topRow");
    // Palette: 0 black, 1 red, 2 green; a 4 x 2 picture.
    QTest::addRow("run, literal past the row end, delta")
        << 1 << QByteArray("\x02\x01" "\x00\x03\x02\x02\x02\x00" "\x00\x00" "\x00\x02\x01\x00" "\x01\x01" "\x00\x01", 18)
        << QList<QRgb>{Red, Red, Green, Green} << QList<QRgb>{Black, Red, Black, Black};
    // A run of nine greens fills only the four columns. Then 00 01 ends the picture and leaves the
    // top row black.
    QTest::addRow("run longer than the row")
        << 1 << QByteArray("\x09\x02" "\x00\x01", 4) << QList<QRgb>{Green, Green, Green, Green}
        << QList<QRgb>{Black, Black, Black, Black};
    // The delta jumps 255 right and 255 up, out of the picture, so the green run after it paints
    // nothing.
    QTest::addRow("delta far out of the picture")
        << 1 << QByteArray("\x01\x01" "\x00\x02\xFF\xFF" "\x01\x02", 8) << QList<QRgb>{Red, Black, Black, Black}
        << QList<QRgb>{Black, Black, Black, Black};
    // The literal claims nine pixels but only one byte remains. The expected rows show that
    // nothing of it is drawn.
    QTest::addRow("literal run past the codes")
        << 1 << QByteArray("\x01\x02" "\x00\x09\x01", 5) << QList<QRgb>{Green, Black, Black, Black}
        << QList<QRgb>{Black, Black, Black, Black};
    // The codes simply stop without 00 01, and the picture is still decoded.
    QTest::addRow("no end of picture")
        << 1 << QByteArray("\x04\x01" "\x00\x00" "\x02\x02", 6) << QList<QRgb>{Red, Red, Red, Red}
        << QList<QRgb>{Green, Green, Black, Black};
    QTest::addRow("RLE4 runs and literal")
        << 2 << QByteArray("\x03\x12" "\x00\x00" "\x00\x03\x21\x20" "\x00\x01", 10)
        << QList<QRgb>{Red, Green, Red, Black} << QList<QRgb>{Green, Red, Green, Black};
}

void TestBmp::rleCodesAreClipped()
{
    QFETCH(int, compression);
    QFETCH(QByteArray, codes);
    QFETCH(QList<QRgb>, bottomRow);
    QFETCH(QList<QRgb>, topRow);
    QImage pic(4, 2, QImage::Format_RGB32);
    pic.fill(Black);
    // The 4 x 2 black picture is used only to get headers and a palette of the right shape. Its
    // pixel data is replaced by the row's codes below.
    QByteArray bmp = BmpBuilder(pic)
                         .bits(compression == 1 ? 8 : 4)
                         .palette({Black, Red, Green})
                         .compression(compression == 1 ? BmpBuilder::Rle8 : BmpBuilder::Rle4)
                         .build();
    const qsizetype pixelOffset = ListFileBuilder::LE32(bmp, PixelOffsetField);
    // Everything from the pixel offset on is replaced, and the size field is then updated to the
    // new length.
    bmp = bmp.left(pixelOffset) + codes;
    bmp = with32(bmp, SizeField, quint32(bmp.size()));
    const QImage img = rgb32(decodeBmp(bmp));
    for (int x = 0; x < 4; ++x) {
        // Image row 1 is the bottom row, the first one the codes fill.
        QCOMPARE(img.pixel(x, 1), bottomRow[x]);
        QCOMPARE(img.pixel(x, 0), topRow[x]);
    }
}

// The bits column is the depth the encoder must choose: 32 for RGB32 and ARGB32, and 24 for the
// others, the indexed picture included.
void TestBmp::encodeRoundTrip_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<int>("bits");
    const QImage pic = picture({Black, White, Red, Green, Blue, Yellow});
    QTest::addRow("RGB888") << pic.convertToFormat(QImage::Format_RGB888) << 24;
    QTest::addRow("RGB32") << pic << 32;
    QTest::addRow("ARGB32") << pic.convertToFormat(QImage::Format_ARGB32) << 32;
    QTest::addRow("indexed 8 bits") << pic.convertToFormat(QImage::Format_Indexed8) << 24;
    QTest::addRow("one pixel") << pic.copy(0, 0, 1, 1).convertToFormat(QImage::Format_RGB888) << 24;
    QTest::addRow("480 x 300") << pic.scaled(480, 300).convertToFormat(QImage::Format_RGB888) << 24;
}

void TestBmp::encodeRoundTrip()
{
    QFETCH(QImage, picture);
    QFETCH(int, bits);
    const QByteArray bmp = encodeBmp(picture);
    QVERIFY(bmp.startsWith("BM"));
    QCOMPARE(qsizetype(ListFileBuilder::LE32(bmp, SizeField)), bmp.size());
    QCOMPARE(ListFileBuilder::LE32(bmp, HeaderSizeField), 40u);
    // A positive height marks bottom-up rows, written with a 40-byte info header and no
    // compression.
    QCOMPARE(qint32(ListFileBuilder::LE32(bmp, HeightField)), picture.height()); // bottom-up
    QCOMPARE(ListFileBuilder::LE32(bmp, CompressionField), 0u);
    BmpInfo info;
    const QImage back = decodeBmp(bmp, &info);
    QCOMPARE(info.bitCount, bits);
    QCOMPARE(rgb32(back), rgb32(picture));
    // Any BMP reader takes it: Qt's own as a witness.
    QCOMPARE(rgb32(QImage::fromData(bmp, "BMP")), rgb32(picture));
}

void TestBmp::encodeRefusesNull()
{
    QVERIFY_THROWS_EXCEPTION(VelmoError, encodeBmp(QImage()));
}

// decodeBmpFile must accept a size field of zero or past the end, and data with no 14-byte file
// header, decoding each to the same picture as the intact image.
void TestBmp::pictureFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("sameAs");
    const QByteArray v24 = valid24();
    const QByteArray v8 = valid8();
    QTest::addRow("ordinary file") << v24 << v24;
    QTest::addRow("size field zero") << with32(v24, SizeField, 0) << v24;
    QTest::addRow("size field past the end") << with32(v24, SizeField, quint32(v24.size() + 100)) << v24;
    QTest::addRow("packed 24 bits") << v24.mid(14) << v24;
    QTest::addRow("packed 8 bits") << v8.mid(14) << v8;
}

void TestBmp::pictureFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, sameAs);
    QCOMPARE(rgb32(decodeBmpFile(file)), rgb32(decodeBmp(sameAs)));
}

QTEST_GUILESS_MAIN(TestBmp)
#include "tst_bmp.moc"
