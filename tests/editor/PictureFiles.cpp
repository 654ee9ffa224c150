/*
 * Builds picture files in memory for the editor's tests, plus helpers that rewrite the size fields
 * in their headers. GIFs are written by hand. The image is reduced to an 8-bit palette, and each
 * pixel index goes out as a fixed 9-bit LZW code. A clear code follows often enough that the code
 * width never grows, and the packed bytes are cut into length-prefixed sub-blocks. PNG, JPEG and
 * BMP go through QImageWriter. The with…Size helpers patch width and height at fixed or searched
 * header offsets and leave the pixel data as it is.
 */
#include "PictureFiles.h"
#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QtEndian>

namespace {

constexpr int GifCodeSize = 8;         // 256 colours
constexpr int GifClear = 1 << GifCodeSize;
constexpr int GifEnd = GifClear + 1;
constexpr int GifCodeBits = GifCodeSize + 1;
// After a clear, each pixel code adds one table entry from 258 upward, so 250 codes end below 512,
// the point at which 10 bits would be needed.
constexpr int GifCodesPerClear = 250;  // keeps the code width at 9 bits
constexpr int GifBlockSize = 255;

// Writes value as two bytes, low byte first, over bytes already present at at; the array must
// already reach at + 1.
void putLE16(QByteArray &data, qsizetype at, int value)
{
    data[at] = char(value & 0xFF);
    data[at + 1] = char((value >> 8) & 0xFF);
}

// LZW codes of a constant width, packed least significant bit first.
class BitWriter
{
public:
    // Places the 9-bit code above the bits still pending and flushes whole bytes, low end first.
    // At most 7 bits stay pending, and 7 + 9 = 16 bits fit easily in the 32-bit holder.
    void put(int code)
    {
        m_bits |= quint32(code) << m_count;
        m_count += GifCodeBits;
        while (m_count >= 8) {
            m_bytes += char(m_bits & 0xFF);
            m_bits >>= 8;
            m_count -= 8;
        }
    }
    // Flushes the last partial byte, with its unused high bits set to zero.
    QByteArray finish()
    {
        if (m_count > 0)
            m_bytes += char(m_bits & 0xFF);
        return m_bytes;
    }

private:
    QByteArray m_bytes;
    quint32 m_bits = 0;
    int m_count = 0;
};

// A quality of -1 leaves the format's default quality.
QByteArray write(const QImage &image, const char *format, int quality = -1)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.write(image);
    return data;
}

} // namespace

QByteArray makeGif(const QImage &image)
{
    // ThresholdDither maps pixels to palette colours without dither noise, so flat areas stay
    // uniform.
    const QImage indexed = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    QByteArray gif("GIF89a");
    // Seven zero bytes hold the logical screen descriptor: width at 6, height at 8, flags at 10,
    // with the background and aspect bytes left at zero.
    gif += QByteArray(7, '\0');
    putLE16(gif, 6, indexed.width());
    putLE16(gif, 8, indexed.height());
    gif[10] = char(0xF7); // global colour table of 256 entries
    // The palette is always padded with black to 256 entries, so the first image descriptor always
    // starts at 13 + 768 = 781.
    for (int i = 0; i < 256; ++i) {
        const QRgb c = i < indexed.colorCount() ? indexed.color(i) : 0;
        gif += char(qRed(c));
        gif += char(qGreen(c));
        gif += char(qBlue(c));
    }
    // The image descriptor is the separator, left and top left at zero, width at 5, height at 7,
    // and a zero flags byte (no local table, no interlace).
    QByteArray descriptor(10, '\0');
    descriptor[0] = ',';
    putLE16(descriptor, 5, indexed.width());
    putLE16(descriptor, 7, indexed.height());
    gif += descriptor;
    // The LZW minimum code size; the codes that follow start one bit wider, at 9 bits.
    gif += char(GifCodeSize);
    BitWriter codes;
    codes.put(GifClear);
    int sinceClear = 0;
    for (int y = 0; y < indexed.height(); ++y)
        for (int x = 0; x < indexed.width(); ++x) {
            codes.put(indexed.pixelIndex(x, y));
            if (++sinceClear == GifCodesPerClear) {
                codes.put(GifClear);
                sinceClear = 0;
            }
        }
    codes.put(GifEnd);
    const QByteArray data = codes.finish();
    // Sub-blocks hold at most 255 bytes, each led by its length; 600 bytes become blocks of 255,
    // 255 and 90.
    for (qsizetype at = 0; at < data.size(); at += GifBlockSize) {
        const QByteArray block = data.mid(at, GifBlockSize);
        gif += char(block.size());
        gif += block;
    }
    // A zero-length block ends the image data, and ';' ends the file.
    gif += '\0';
    gif += ';';
    return gif;
}

// Each later frame is its own GIF with the header, the screen descriptor, the global table and the
// trailer cut off, so it begins at its image descriptor and uses the first file's palette. frames
// must not be empty.
QByteArray makeAnimatedGif(const QList<QImage> &frames)
{
    constexpr qsizetype FirstImageAt = 13 + 3 * 256; // after the screen descriptor and colour table
    QByteArray gif = makeGif(frames.first()).chopped(1); // without its trailer
    for (qsizetype i = 1; i < frames.size(); ++i)
        gif += makeGif(frames[i]).mid(FirstImageAt).chopped(1);
    return gif + ';';
}

QByteArray makePng(const QImage &image)
{
    return write(image, "png");
}

QByteArray withPngSize(QByteArray png, int width, int height)
{
    // The header chunk follows the signature: length, "IHDR", width and height
    // big-endian, five more bytes, then its CRC-32 over type and data.
    constexpr qsizetype TypeAt = 12;
    // The CRC covers the 4 type bytes and the 13 data bytes and is stored right after them, at 12
    // + 4 + 13 = 29.
    constexpr qsizetype HeaderDataSize = 13;
    qToBigEndian<quint32>(quint32(width), png.data() + TypeAt + 4);
    qToBigEndian<quint32>(quint32(height), png.data() + TypeAt + 8);
    // Bitwise CRC-32: it starts at all ones, shifts right and folds in the polynomial when the low
    // bit is set, and the complement is stored at the end.
    quint32 crc = 0xFFFFFFFF;
    for (qsizetype i = TypeAt; i < TypeAt + 4 + HeaderDataSize; ++i) {
        crc ^= uchar(png[i]);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    qToBigEndian<quint32>(~crc, png.data() + TypeAt + 4 + HeaderDataSize);
    return png;
}

QByteArray makeJpeg(const QImage &image, int quality)
{
    return write(image, "jpeg", quality);
}

QByteArray makeBmp8(const QImage &image)
{
    QImage indexed = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    indexed.setColorCount(256); // Qt writes fewer bits for a short palette
    return write(indexed, "bmp");
}

// Patches the screen descriptor and the image descriptor at 781, which is the first image's
// position since makeGif always writes a 256-entry table; in an animated GIF only the first frame
// is changed.
QByteArray withGifSize(QByteArray gif, int width, int height)
{
    putLE16(gif, 6, width);
    putLE16(gif, 8, height);
    const qsizetype descriptor = 13 + 3 * 256;
    putLE16(gif, descriptor + 5, width);
    putLE16(gif, descriptor + 7, height);
    return gif;
}

QByteArray withJpegSize(QByteArray jpeg, int width, int height)
{
    // The frame header: FF C0, length, precision, height and width big-endian.
    const qsizetype sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    // After the marker come the length (2 bytes) and the precision (1), so height sits at sof + 5
    // and width at sof + 7. Without a baseline marker the file comes back unchanged.
    if (sof >= 0) {
        qToBigEndian<quint16>(quint16(height), jpeg.data() + sof + 5);
        qToBigEndian<quint16>(quint16(width), jpeg.data() + sof + 7);
    }
    return jpeg;
}

QByteArray withBmpSize(QByteArray bmp, int width, int height)
{
    // Width and height of the BMP info header, as signed little-endian 32-bit values.
    qToLittleEndian<qint32>(width, bmp.data() + 18);
    qToLittleEndian<qint32>(height, bmp.data() + 22);
    return bmp;
}

// Three vertical bands of equal width, since x * 3 / width gives 0, 1 or 2. With width 9, x 0–2 is
// the first colour, 3–5 the second and 6–8 the third.
QImage bands(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB888);
    const QRgb colours[] = {qRgb(200, 30, 30), qRgb(30, 160, 40), qRgb(20, 40, 190)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, colours[x * 3 / width]);
    return image;
}

void writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    // A file that cannot be opened gets nothing written, and nothing is reported.
    if (file.open(QIODevice::WriteOnly))
        file.write(data);
}
