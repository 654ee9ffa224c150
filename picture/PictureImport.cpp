#include "picture/PictureImport.h"
#include "picture/JpegCheck.h"
#include "platform/SafeFile.h"
#include "platform/VelmoError.h"
#include "store/BmpImage.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Weights of the resampler are fixed-point numbers with 16 fraction bits.
constexpr int WeightBits = 16;
constexpr qint64 WeightOne = qint64(1) << WeightBits;
constexpr qint64 HalfPixel = WeightOne / 2;
// Two weights multiplied: the sum of the four products is in units of 2^-32.
constexpr int ProductBits = 2 * WeightBits;
constexpr quint64 ProductHalf = quint64(1) << (ProductBits - 1);

// The largest BMP file read: a maximal 32-bit image with its headers and palette.
constexpr qint64 MaxBmpFileSize = MaxDecodePixels * 4 + 64 * 1024;
// The largest JPEG or GIF file read: no bigger than the largest BMP.
constexpr qint64 MaxCompressedFileSize = MaxBmpFileSize;
// Qt's own guard while decoding, in megabytes: a maximal image at 4 bytes a pixel.
constexpr int DecodeAllocationLimitMB = int(MaxDecodePixels * 4 / (1024 * 1024));

// A picture's pixels come from its file's bytes: even a one-colour JPEG or GIF
// needs a byte for every few hundred pixels. A file claiming far more pixels than
// its bytes could describe is damaged or made to harm (a few hundred bytes that
// claim 8192x8192), and the decoders would invent and allocate them all.
constexpr qint64 MaxPixelsPerFileByte = 1024;
// PNG packs up to 8 pixels in a byte and deflate shrinks a run up to 1032 times, so
// a plain drawing in a PNG file may well have a few thousand pixels per byte.
constexpr qint64 MaxPngPixelsPerFileByte = 8 * 1032;
constexpr qint64 FreePixels = 65536; // small pictures are never judged by their file size

// A transparent GIF or PNG pixel shows white, the paper the picture is pinned to
// in the scene and the ground of its thumbnail.
const QColor TransparentBackground = Qt::white;

bool isTrueColour(const QImage &image)
{
    return image.format() == QImage::Format_RGB888 || image.format() == QImage::Format_RGB32;
}

int bytesPerPixel(const QImage &image)
{
    return image.format() == QImage::Format_RGB888 ? 3 : 4;
}

// Brings any decoded image to 24 bits per pixel; transparent parts become white.
// An image no one else shares is converted in its own memory, so a large photo
// never needs a second full-size copy.
QImage toTrueColour(QImage image)
{
    if (image.format() == QImage::Format_RGB888)
        return image;
    if (!image.hasAlphaChannel())
        return std::move(image).convertToFormat(QImage::Format_RGB888);
    QImage result(image.size(), QImage::Format_RGB888);
    result.fill(TransparentBackground);
    QPainter painter(&result);
    painter.drawImage(0, 0, image);
    return result;
}

// Markers of a JPEG file: each is the byte FF followed by one of these.
constexpr uchar JpegMarkerLead = 0xFF;
constexpr uchar JpegStartOfImage = 0xD8;
constexpr uchar JpegEndOfImage = 0xD9;
constexpr uchar JpegStartOfScan = 0xDA;
constexpr uchar JpegStuffedZero = 0x00;  // an FF data byte inside a scan
constexpr uchar JpegTemporary = 0x01;    // stands alone, without a length
constexpr uchar JpegRestartFirst = 0xD0; // restart markers D0..D7 stand alone too
constexpr uchar JpegRestartLast = 0xD7;

// True when a JPEG file's bytes go on after its first scan to the end marker. A
// file cut short (a half-finished download) lacks it, and the decoder fills what
// is missing with grey, warning only when the cut falls inside a scan, not when it
// falls between the scans of a progressive picture. The walk steps over segments
// by their lengths, so the end marker of a thumbnail inside the header does not count;
// a scan's own bytes never hold FF followed by anything but 00 or a restart marker.
bool jpegReachesEnd(QByteArrayView data)
{
    if (data.size() < 2 || uchar(data[0]) != JpegMarkerLead || uchar(data[1]) != JpegStartOfImage)
        return false;
    bool scanSeen = false;
    qsizetype at = 2;
    while (at + 1 < data.size()) {
        if (uchar(data[at]) != JpegMarkerLead) { // scan data, or stray bytes the decoder skips
            ++at;
            continue;
        }
        const uchar marker = uchar(data[at + 1]);
        if (marker == JpegMarkerLead) { // a fill byte before a marker
            ++at;
            continue;
        }
        if (marker == JpegEndOfImage)
            return scanSeen;
        if (marker == JpegStuffedZero || marker == JpegTemporary
            || (marker >= JpegRestartFirst && marker <= JpegRestartLast)) {
            at += 2;
            continue;
        }
        if (at + 3 >= data.size())
            return false;
        const int length = uchar(data[at + 2]) << 8 | uchar(data[at + 3]); // counts itself, not the marker
        at += 2 + length;
        scanSeen = scanSeen || marker == JpegStartOfScan;
    }
    return false;
}

// The blocks of a GIF file.
constexpr qsizetype GifScreenDescriptorEnd = 13; // signature and logical screen descriptor
constexpr qsizetype GifScreenFlagsAt = 10;
constexpr qsizetype GifImageDescriptorSize = 9;  // after its introducer
constexpr qsizetype GifImageFlagsAt = 8;
constexpr uchar GifExtensionIntroducer = 0x21;
constexpr uchar GifImageIntroducer = 0x2C;
constexpr uchar GifHasColourTable = 0x80;
constexpr uchar GifColourTableBits = 0x07;

qsizetype gifColourTableSize(uchar flags)
{
    return (flags & GifHasColourTable) ? qsizetype(3) << ((flags & GifColourTableBits) + 1) : 0;
}

// Steps over a run of data sub-blocks up to and past its empty terminator; false
// when the bytes end first.
bool skipGifSubBlocks(QByteArrayView data, qsizetype &at)
{
    while (at < data.size()) {
        const int length = uchar(data[at++]);
        if (length == 0)
            return true;
        at += length;
    }
    return false;
}

// True when a GIF file holds its first image whole: the colour tables, the blocks
// before the image and every data block of the image up to its terminator. A file
// cut short ends before that, and the decoder gives the missing rows as background
// without a word. Later frames of an animation are never shown, so they may be cut.
bool gifFirstImageComplete(QByteArrayView data)
{
    if (data.size() < GifScreenDescriptorEnd)
        return false;
    qsizetype at = GifScreenDescriptorEnd + gifColourTableSize(uchar(data[GifScreenFlagsAt]));
    while (at < data.size()) {
        const uchar introducer = uchar(data[at++]);
        if (introducer == GifExtensionIntroducer) {
            ++at; // the extension's label
            if (!skipGifSubBlocks(data, at))
                return false;
        } else if (introducer == GifImageIntroducer) {
            if (at + GifImageDescriptorSize > data.size())
                return false;
            at += GifImageDescriptorSize + gifColourTableSize(uchar(data[at + GifImageFlagsAt]));
            ++at; // the LZW code size
            return skipGifSubBlocks(data, at);
        } else {
            return false; // the trailer, or a foreign byte, before any image
        }
    }
    return false;
}

// The chunks of a PNG file: a length (big-endian, data only), a type, the data and
// a checksum.
const QByteArray PngSignature("\x89PNG\r\n\x1a\n", 8);
constexpr qsizetype PngChunkOverhead = 12;
constexpr quint32 PngMaxChunkLength = 0x7FFFFFFF;

// True when a PNG file goes on to its end chunk IEND after image data. A file cut
// short lacks it; its checksums are left to the decoder.
bool pngComplete(QByteArrayView data)
{
    if (!data.startsWith(PngSignature))
        return false;
    bool imageDataSeen = false;
    qsizetype at = PngSignature.size();
    while (at + PngChunkOverhead <= data.size()) {
        const quint32 length = quint32(uchar(data[at])) << 24 | quint32(uchar(data[at + 1])) << 16
            | quint32(uchar(data[at + 2])) << 8 | quint32(uchar(data[at + 3]));
        if (length > PngMaxChunkLength)
            return false;
        const QByteArrayView type = data.sliced(at + 4, 4);
        if (type == "IEND")
            return imageDataSeen;
        imageDataSeen = imageDataSeen || type == "IDAT";
        at += PngChunkOverhead + qsizetype(length);
    }
    return false;
}

// Whether the bytes of a file in format hold its (first) picture whole.
bool pictureDataWhole(QByteArrayView data, const char *format)
{
    if (qstrcmp(format, "gif") == 0)
        return gifFirstImageComplete(data);
    if (qstrcmp(format, "png") == 0)
        return pngComplete(data);
    return jpegReachesEnd(data);
}

// Decodes a JPEG, GIF or PNG file with Qt's decoder of that format only, after
// checking the size its header gives against the decoding budget. A file cut short,
// one the decoder cannot read, or a JPEG whose data libjpeg finds damaged is refused
// rather than shown half grey.
// Only the first picture of an animation is decoded; animated tells whether there
// were more.
QImage readWithQt(const QString &fileName, const char *format, bool *animated = nullptr)
{
    QByteArray data = readWholeFile(fileName, MaxCompressedFileSize);
    QBuffer device(&data);
    device.open(QIODevice::ReadOnly);
    QImageReader reader(&device, format);
    reader.setAutoDetectImageFormat(false);
    reader.setAllocationLimit(DecodeAllocationLimitMB);
    if (!reader.canRead())
        throw VelmoError(ErrorKind::PictureNotDecoded, fileName, QStringLiteral("формат файла не распознан"));
    const QSize size = reader.size();
    if (size.isValid()
        && (size.width() > MaxDecodeSide || size.height() > MaxDecodeSide
            || qint64(size.width()) * size.height() > MaxDecodePixels))
        throw VelmoError(ErrorKind::PictureNotDecoded, fileName, QStringLiteral("картинка слишком велика"));
    const qint64 pixelsPerByte = qstrcmp(format, "png") == 0 ? MaxPngPixelsPerFileByte : MaxPixelsPerFileByte;
    if (size.isValid() && qint64(size.width()) * size.height() > pixelsPerByte * data.size() + FreePixels)
        throw VelmoError(ErrorKind::PictureNotDecoded, fileName, QStringLiteral("файл слишком мал для картинки такого размера"));
    if (!pictureDataWhole(data, format))
        throw VelmoError(ErrorKind::PictureNotDecoded, fileName, QStringLiteral("файл обрывается (записан или скачан не полностью)"));
    if (animated)
        *animated = reader.imageCount() > 1;
    // Checked before Qt's decoder reads it, which would log the damage on the terminal.
    if (qstrcmp(format, "jpeg") == 0 && jpegDataDamaged(data))
        throw VelmoError(ErrorKind::PictureNotDecoded, fileName, QStringLiteral("файл повреждён"));
    // Damage is told by the decoder's result and by the size it gave against the
    // header's, never by the text the decoder logs.
    QImage image = reader.read();
    if (image.isNull() || (size.isValid() && image.size() != size))
        throw VelmoError(ErrorKind::PictureNotDecoded, fileName, QStringLiteral("файл повреждён"));
    return toTrueColour(std::move(image));
}

void loadBmpFile(QImage &DIB, const QString &fileName)
{
    const QByteArray data = readWholeFile(fileName, MaxBmpFileSize);
    try {
        DIB = decodeBmpFile(data);
    } catch (const VelmoError &error) {
        throw VelmoError(ErrorKind::PictureNotDecoded, fileName, error.message());
    }
    if (!isTrueColour(DIB))
        DIB = toTrueColour(std::move(DIB));
}

// The source position of each target column (or row) of the resampler: the two
// neighbours and the weight of the second one, in units of 1/65536.
struct SamplePos
{
    int first;
    int second;
    qint64 weight;
};

std::vector<SamplePos> samplePositions(int sourceSize, int targetSize)
{
    std::vector<SamplePos> positions(static_cast<size_t>(targetSize));
    for (int t = 0; t < targetSize; ++t) {
        // (t + 0.5) * source / target - 0.5, in fixed point, cut toward zero.
        qint64 pos = (qint64(2 * t + 1) * sourceSize * WeightOne) / (qint64(2) * targetSize) - HalfPixel;
        pos = std::max<qint64>(pos, 0);
        const int first = int(pos >> WeightBits);
        positions[size_t(t)] = {first, std::min(first + 1, sourceSize - 1), pos & (WeightOne - 1)};
    }
    return positions;
}

} // namespace

void resampleBilinear(const QImage &source, QImage &target)
{
    if (source.isNull() || target.isNull() || source.width() == 0 || source.height() == 0)
        return;
    if (!isTrueColour(target) || source.format() != target.format())
        throw VelmoError(ErrorKind::MixedColourDepth);
    const int bpp = bytesPerPixel(source);
    const std::vector<SamplePos> xs = samplePositions(source.width(), target.width());
    const std::vector<SamplePos> ys = samplePositions(source.height(), target.height());
    for (int y = 0; y < target.height(); ++y) {
        const SamplePos &sy = ys[size_t(y)];
        const uchar *row0 = source.constScanLine(sy.first);
        const uchar *row1 = source.constScanLine(sy.second);
        const quint64 wy1 = quint64(sy.weight);
        const quint64 wy0 = quint64(WeightOne) - wy1;
        uchar *out = target.scanLine(y);
        for (int x = 0; x < target.width(); ++x) {
            const SamplePos &sx = xs[size_t(x)];
            const quint64 wx1 = quint64(sx.weight);
            const quint64 wx0 = quint64(WeightOne) - wx1;
            const uchar *p00 = row0 + sx.first * bpp;
            const uchar *p01 = row0 + sx.second * bpp;
            const uchar *p10 = row1 + sx.first * bpp;
            const uchar *p11 = row1 + sx.second * bpp;
            for (int c = 0; c < bpp; ++c) {
                // The four weighted neighbours, summed row by row: exactly the
                // products of both weights, in units of 2^-32.
                const quint64 top = p00[c] * wx0 + p01[c] * wx1;
                const quint64 bottom = p10[c] * wx0 + p11[c] * wx1;
                out[x * bpp + c] = uchar((top * wy0 + bottom * wy1 + ProductHalf) >> ProductBits);
            }
        }
    }
}

QSize fittedSize(QSize size, int maxWidth, int maxHeight)
{
    // The proportion is held in double precision; the quotients and products with
    // it are taken in extended precision and cut toward zero, so 640x480 becomes
    // 399x300 as it always has.
    long double w = size.width();
    long double h = size.height();
    if (size.height() < size.width()) {
        const double r = double(size.width()) / double(size.height());
        if (w > maxWidth) {
            w = maxWidth;
            h = std::trunc(maxWidth / static_cast<long double>(r));
        }
        if (h > maxHeight) {
            h = maxHeight;
            w = std::trunc(maxHeight * static_cast<long double>(r));
        }
    } else {
        const double r = double(size.height()) / double(size.width());
        if (h > maxHeight) {
            h = maxHeight;
            w = std::trunc(maxHeight / static_cast<long double>(r));
        }
        if (w > maxWidth) {
            w = maxWidth;
            h = std::trunc(maxWidth * static_cast<long double>(r));
        }
    }
    // A picture thinner than the box's proportion keeps at least one pixel.
    return QSize(std::max(1, int(w)), std::max(1, int(h)));
}

void fitDIB(QImage &DIB, int maxWidth, int maxHeight)
{
    if (DIB.isNull())
        return;
    const QSize size = fittedSize(DIB.size(), maxWidth, maxHeight);
    if (size == DIB.size())
        return;
    QImage fitted(size, DIB.format());
    resampleBilinear(DIB, fitted);
    DIB = fitted;
}

void loadJpegFile(QImage &DIB, const QString &fileName)
{
    DIB = readWithQt(fileName, "jpeg");
}

void loadGifFile(QImage &DIB, const QString &fileName, bool *animated)
{
    DIB = readWithQt(fileName, "gif", animated);
}

void loadPngFile(QImage &DIB, const QString &fileName)
{
    DIB = readWithQt(fileName, "png");
}

QStringList pictureFileExtensions()
{
    return {QStringLiteral(".bmp"), QStringLiteral(".dib"), QStringLiteral(".jpg"), QStringLiteral(".jpeg"),
            QStringLiteral(".gif"), QStringLiteral(".png")};
}

void loadPictureFile(const QString &fileName, QImage &DIB, bool *animated)
{
    if (animated)
        *animated = false;
    const QString ext = QStringLiteral(".") + QFileInfo(fileName).suffix().toLower();
    if (ext == QLatin1String(".jpg") || ext == QLatin1String(".jpeg"))
        loadJpegFile(DIB, fileName);
    else if (ext == QLatin1String(".bmp") || ext == QLatin1String(".dib"))
        loadBmpFile(DIB, fileName);
    else if (ext == QLatin1String(".gif"))
        loadGifFile(DIB, fileName, animated);
    else if (ext == QLatin1String(".png"))
        loadPngFile(DIB, fileName);
}

void loadPicture(const QString &fileName, QImage &bitmap)
{
    PictureNotes notes;
    loadPicture(fileName, bitmap, notes);
}

void loadPicture(const QString &fileName, QImage &bitmap, PictureNotes &notes)
{
    QImage dib;
    bool animated = false;
    loadPictureFile(fileName, dib, &animated);
    if (dib.isNull())
        throw VelmoError(ErrorKind::PictureNotDecoded, fileName, QStringLiteral("неизвестный тип файла"));
    const QSize sourceSize = dib.size();
    if (dib.width() > MaxPictureWidth || dib.height() > MaxPictureHeight)
        fitDIB(dib, MaxPictureWidth, MaxPictureHeight);
    bitmap = dib;
    notes = {sourceSize, dib.size(), animated};
}

QStringList pictureWarnings(const PictureNotes &notes)
{
    QStringList warnings;
    const bool narrow = notes.size.width() < MinVisiblePictureSide;
    const bool low = notes.size.height() < MinVisiblePictureSide;
    if (narrow || low) {
        const QString size = narrow && low
            ? QStringLiteral("размером %1×%2 пикс.").arg(notes.size.width()).arg(notes.size.height())
            : narrow ? QStringLiteral("шириной %1 пикс.").arg(notes.size.width())
                     : QStringLiteral("высотой %1 пикс.").arg(notes.size.height());
        const QString small = narrow && low ? QStringLiteral("мала") : narrow ? QStringLiteral("узкая")
                                                                           : QStringLiteral("низкая");
        warnings << (notes.size != notes.sourceSize
                         ? QStringLiteral("после уменьшения картинка будет %1 и почти не будет видна").arg(size)
                         : QStringLiteral("картинка %1 слишком %2 и почти не будет видна").arg(size, small));
    }
    if (notes.animationDropped)
        warnings << QStringLiteral("это GIF-анимация: будет сохранён только первый кадр");
    return warnings;
}

QString asSentence(const QString &phrase)
{
    if (phrase.isEmpty())
        return phrase;
    return phrase.front().toUpper() + phrase.mid(1) + QLatin1Char('.');
}

void fitBitmap(QImage &bitmap, int maxWidth, int maxHeight)
{
    if (bitmap.isNull())
        return;
    if (!isTrueColour(bitmap) && fittedSize(bitmap.size(), maxWidth, maxHeight) != bitmap.size())
        bitmap = toTrueColour(std::move(bitmap));
    fitDIB(bitmap, maxWidth, maxHeight);
}

void stretchBitmap(const QImage &source, QImage &target)
{
    if (source.isNull() || target.isNull())
        return;
    if (!isTrueColour(target))
        target = toTrueColour(std::move(target));
    if (source.format() == target.format())
        resampleBilinear(source, target);
    else
        resampleBilinear(source.convertToFormat(target.format()), target);
}
