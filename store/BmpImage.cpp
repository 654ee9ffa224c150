// Windows BMP images: a validating reader for every kind a list or a picture file
// may hold, and the writer of the kind the list file stores.
//
//   file header (14)   "BM", image length, 2 x reserved, offset of the pixel rows
//   info header        12 (OS/2 core), 40, 52, 56, 108 (V4) or 124 (V5) bytes
//   [bit masks]        12 or 16 bytes after a 40-byte header with bit fields
//   [colour table]     2^bits (or "colours used") entries, 3 bytes (core) or 4
//   pixel rows         bottom-up unless the height is negative; each row padded
//                      to 4 bytes; or RLE8/RLE4 codes
#include "store/BmpImage.h"
#include "platform/VelmoError.h"
#include "store/StoreInternal.h"
#include <array>
#include <bit>
#include <cstring>

using namespace store;

namespace {

enum TBmpCompression : quint32 {
    BI_RGB = 0,
    BI_RLE8 = 1,
    BI_RLE4 = 2,
    BI_BITFIELDS = 3,
    BI_ALPHABITFIELDS = 6,
};

constexpr int CoreHeaderSize = 12;
constexpr int V2HeaderSize = 52; // 40 + RGB masks
constexpr int V3HeaderSize = 56; // 40 + RGBA masks
constexpr int V4HeaderSize = 108;
constexpr int V5HeaderSize = 124;
constexpr int MaskBytesRgb = 12;
constexpr int MaskBytesRgba = 16;
constexpr int ImageLengthOffset = 2;
constexpr int PixelOffsetOffset = 10;
constexpr int MaxPaletteEntries = 256;
constexpr quint32 OpaqueAlpha = 0xFF000000u;

// A run-length code of two bytes draws at most 255 pixels; a picture that claims
// many more pixels than its codes could draw is refused before it is allocated.
constexpr qint64 RleMaxPixelsPerByte = 128;
constexpr qint64 RleFreePixels = 65536;

[[noreturn]] void Bad(const QString &detail)
{
    throw EVelmoError(detail);
}

// One colour channel of a bit-field pixel.
struct TChannel
{
    quint32 Mask = 0;
    int Shift = 0;
    int Bits = 0;

    static TChannel Of(quint32 mask)
    {
        TChannel c;
        c.Mask = mask;
        if (mask != 0) {
            c.Shift = std::countr_zero(mask);
            c.Bits = std::popcount(mask);
        }
        return c;
    }
    bool Contiguous() const { return Mask == 0 || ((Mask >> Shift) & ((Mask >> Shift) + 1)) == 0; }

    // The channel's value widened or narrowed to 8 bits.
    quint32 Value(quint32 pixel) const
    {
        if (Bits == 0)
            return 0;
        const quint32 v = (pixel & Mask) >> Shift;
        if (Bits >= 8)
            return v >> (Bits - 8);
        const quint32 max = (1u << Bits) - 1;
        return (v * 255 + max / 2) / max;
    }
};

// Everything the decoder needs, checked against the image before any pixel is touched.
struct TLayout
{
    TBmpInfo Info;
    qint64 PixelOffset = 0;
    qint64 PixelBytes = 0; // bytes of rows or codes from PixelOffset
    qint64 Stride = 0;     // uncompressed rows
    std::array<quint32, MaxPaletteEntries> Palette{}; // QRgb; entries the table lacks are black
    TChannel Red, Green, Blue;
};

bool KnownHeaderSize(quint32 size)
{
    return size == CoreHeaderSize || size == BmpInfoHeaderSize || size == V2HeaderSize || size == V3HeaderSize
        || size == V4HeaderSize || size == V5HeaderSize;
}

bool KnownCompression(int bits, quint32 compression)
{
    switch (compression) {
    case BI_RGB:
        return true;
    case BI_RLE8:
        return bits == 8;
    case BI_RLE4:
        return bits == 4;
    case BI_BITFIELDS:
    case BI_ALPHABITFIELDS:
        return bits == 16 || bits == 32;
    default:
        return false;
    }
}

TLayout ReadLayout(QByteArrayView data)
{
    if (data.size() < BmpFileHeaderSize + qsizetype(sizeof(quint32)))
        Bad(QStringLiteral("заголовок рисунка обрезан"));
    if (data[0] != 'B' || data[1] != 'M')
        Bad(QStringLiteral("рисунок не в формате BMP"));

    TLayout l;
    TBmpInfo &info = l.Info;
    info.ImageLength = ReadLE32(data, ImageLengthOffset);
    if (info.ImageLength > data.size())
        Bad(QStringLiteral("рисунок длиннее своих данных"));
    const QByteArrayView image = data.first(info.ImageLength);

    if (image.size() < BmpFileHeaderSize + qsizetype(sizeof(quint32)))
        Bad(QStringLiteral("заголовок рисунка обрезан"));
    const quint32 headerSize = ReadLE32(image, BmpFileHeaderSize);
    if (!KnownHeaderSize(headerSize))
        Bad(QStringLiteral("неизвестный заголовок рисунка (%1 байт)").arg(headerSize));
    if (BmpFileHeaderSize + qint64(headerSize) > image.size())
        Bad(QStringLiteral("заголовок рисунка обрезан"));

    const qint64 h = BmpFileHeaderSize;
    qint64 width = 0;
    qint64 height = 0;
    quint32 compression = BI_RGB;
    quint32 coloursUsed = 0;
    qint64 tableOffset = h + headerSize;
    int entrySize = 4;
    if (headerSize == CoreHeaderSize) {
        width = ReadLE16(image, h + 4);
        height = ReadLE16(image, h + 6);
        info.BitCount = ReadLE16(image, h + 10);
        entrySize = 3;
    } else {
        width = ReadSLE32(image, h + 4);
        height = ReadSLE32(image, h + 8);
        info.BitCount = ReadLE16(image, h + 14);
        compression = ReadLE32(image, h + 16);
        coloursUsed = ReadLE32(image, h + 32);
    }
    info.Compression = int(compression);
    info.TopDown = height < 0;
    height = qAbs(height);
    if (width <= 0 || height <= 0 || width > BmpMaxSide || height > BmpMaxSide)
        Bad(QStringLiteral("недопустимый размер рисунка %1x%2").arg(width).arg(height));
    info.Width = int(width);
    info.Height = int(height);

    const int bits = info.BitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        Bad(QStringLiteral("недопустимая глубина цвета (%1 бит)").arg(bits));
    if (!KnownCompression(bits, compression) || (info.TopDown && (compression == BI_RLE8 || compression == BI_RLE4)))
        Bad(QStringLiteral("неизвестное сжатие рисунка (%1)").arg(compression));

    // Bit masks: in the header from V2 on, after a 40-byte header otherwise.
    if (bits == 16 || bits == 32) {
        std::array<quint32, 3> masks = bits == 16 ? std::array<quint32, 3>{0x7C00, 0x03E0, 0x001F}
                                                  : std::array<quint32, 3>{0xFF0000, 0x00FF00, 0x0000FF};
        if (compression == BI_BITFIELDS || compression == BI_ALPHABITFIELDS) {
            qint64 maskOffset = h + BmpInfoHeaderSize;
            if (headerSize == BmpInfoHeaderSize) {
                tableOffset += compression == BI_ALPHABITFIELDS ? MaskBytesRgba : MaskBytesRgb;
                if (tableOffset > image.size())
                    Bad(QStringLiteral("маски цветов выходят за пределы рисунка"));
            }
            for (int i = 0; i < 3; ++i)
                masks[i] = ReadLE32(image, maskOffset + 4 * i);
        }
        l.Red = TChannel::Of(masks[0]);
        l.Green = TChannel::Of(masks[1]);
        l.Blue = TChannel::Of(masks[2]);
        if (!l.Red.Contiguous() || !l.Green.Contiguous() || !l.Blue.Contiguous())
            Bad(QStringLiteral("неверные маски цветов"));
    }

    l.PixelOffset = ReadLE32(image, PixelOffsetOffset);
    if (l.PixelOffset < tableOffset || l.PixelOffset > image.size())
        Bad(QStringLiteral("строки рисунка вне рисунка"));

    // Colour table: as many entries as declared, but never past the pixel rows.
    if (bits <= 8) {
        qint64 entries = 1 << bits;
        if (coloursUsed != 0 && coloursUsed < entries)
            entries = coloursUsed;
        entries = std::min(entries, (l.PixelOffset - tableOffset) / entrySize);
        for (qint64 i = 0; i < entries; ++i) {
            const qint64 p = tableOffset + i * entrySize;
            l.Palette[i] = OpaqueAlpha | quint32(quint8(image[p + 2])) << 16 | quint32(quint8(image[p + 1])) << 8
                | quint8(image[p]);
        }
    }

    l.PixelBytes = image.size() - l.PixelOffset;
    if (compression == BI_RLE8 || compression == BI_RLE4) {
        if (width * height > RleMaxPixelsPerByte * l.PixelBytes + RleFreePixels)
            Bad(QStringLiteral("сжатые строки рисунка обрезаны"));
    } else {
        l.Stride = (width * bits + 31) / 32 * 4;
        if (l.Stride * height > l.PixelBytes)
            Bad(QStringLiteral("строки рисунка выходят за пределы рисунка"));
    }
    return l;
}

// ---------------------------------------------------------------------------
// Pixel rows

inline void PutRgb(uchar *d, quint32 rgb)
{
    d[0] = uchar(rgb >> 16);
    d[1] = uchar(rgb >> 8);
    d[2] = uchar(rgb);
}

void DecodeIndexedRow(const TLayout &l, const uchar *s, uchar *d)
{
    const int bits = l.Info.BitCount;
    const int perByte = 8 / bits;
    const int mask = (1 << bits) - 1;
    for (int x = 0; x < l.Info.Width; ++x) {
        const int shift = 8 - bits * (x % perByte + 1);
        PutRgb(d + 3 * x, l.Palette[(s[x / perByte] >> shift) & mask]);
    }
}

void DecodeRow16(const TLayout &l, const uchar *s, uchar *d)
{
    for (int x = 0; x < l.Info.Width; ++x) {
        const quint32 p = quint32(s[2 * x]) | quint32(s[2 * x + 1]) << 8;
        d[3 * x] = uchar(l.Red.Value(p));
        d[3 * x + 1] = uchar(l.Green.Value(p));
        d[3 * x + 2] = uchar(l.Blue.Value(p));
    }
}

void DecodeRow24(int width, const uchar *s, uchar *d)
{
    for (int x = 0; x < width; ++x, s += 3, d += 3) {
        d[0] = s[2];
        d[1] = s[1];
        d[2] = s[0];
    }
}

bool StandardMasks32(const TLayout &l)
{
    return l.Red.Mask == 0xFF0000 && l.Green.Mask == 0x00FF00 && l.Blue.Mask == 0x0000FF;
}

void DecodeRow32(const TLayout &l, bool standard, const uchar *s, uchar *d)
{
    auto *out = reinterpret_cast<quint32 *>(d);
    if (standard) {
        // Blue, green, red, reserved: a QRgb in memory, once the reserved byte is made opaque.
        std::memcpy(out, s, size_t(l.Info.Width) * 4);
        for (int x = 0; x < l.Info.Width; ++x)
            out[x] |= OpaqueAlpha;
        return;
    }
    for (int x = 0; x < l.Info.Width; ++x) {
        const quint32 p = ReadLE32(QByteArrayView(s + 4 * x, 4), 0);
        out[x] = OpaqueAlpha | l.Red.Value(p) << 16 | l.Green.Value(p) << 8 | l.Blue.Value(p);
    }
}

void DecodeUncompressed(const TLayout &l, QByteArrayView data, QImage &img)
{
    const auto *pixels = reinterpret_cast<const uchar *>(data.data()) + l.PixelOffset;
    const bool standard = StandardMasks32(l);
    for (int y = 0; y < l.Info.Height; ++y) {
        const int row = l.Info.TopDown ? y : l.Info.Height - 1 - y;
        const uchar *s = pixels + row * l.Stride;
        uchar *d = img.scanLine(y);
        switch (l.Info.BitCount) {
        case 16:
            DecodeRow16(l, s, d);
            break;
        case 24:
            DecodeRow24(l.Info.Width, s, d);
            break;
        case 32:
            DecodeRow32(l, standard, s, d);
            break;
        default:
            DecodeIndexedRow(l, s, d);
        }
    }
}

// RLE8 and RLE4 codes, bottom-up. Pixels the codes skip keep colour 0; codes
// that draw beyond the picture are clipped.
void DecodeRle(const TLayout &l, QByteArrayView data, QImage &img)
{
    const auto *c = reinterpret_cast<const uchar *>(data.data()) + l.PixelOffset;
    const qint64 end = l.PixelBytes;
    const bool four = l.Info.Compression == BI_RLE4;
    const qint64 width = l.Info.Width;
    const qint64 height = l.Info.Height;

    for (int y = 0; y < height; ++y) {
        uchar *d = img.scanLine(y);
        for (qint64 x = 0; x < width; ++x)
            PutRgb(d + 3 * x, l.Palette[0]);
    }
    qint64 x = 0;
    qint64 y = 0;
    auto put = [&](int index) {
        if (x < width && y < height)
            PutRgb(img.scanLine(int(height - 1 - y)) + 3 * x, l.Palette[index]);
        ++x;
    };
    qint64 pos = 0;
    while (pos + 1 < end && y < height) {
        const int count = c[pos];
        const int value = c[pos + 1];
        pos += 2;
        if (count > 0) {
            for (int i = 0; i < count && x < width; ++i)
                put(four ? (i % 2 == 0 ? value >> 4 : value & 0x0F) : value);
            continue;
        }
        if (value == 0) { // end of line
            x = 0;
            ++y;
        } else if (value == 1) { // end of picture
            break;
        } else if (value == 2) { // move right and up
            if (pos + 1 >= end)
                break;
            x += c[pos];
            y += c[pos + 1];
            pos += 2;
        } else { // a literal run of `value` pixels, padded to a 2-byte boundary
            const qint64 bytes = four ? (value + 1) / 2 : value;
            if (pos + bytes > end)
                break;
            for (int i = 0; i < value; ++i)
                put(four ? (i % 2 == 0 ? c[pos + i / 2] >> 4 : c[pos + i / 2] & 0x0F) : c[pos + i]);
            pos += bytes + (bytes & 1);
        }
    }
}

// The pixel rows of a packed bitmap (a ".dib" file without file header) start
// after the info header, its bit masks and its colour table.
qint64 PackedPixelOffset(QByteArrayView dib)
{
    const quint32 headerSize = ReadLE32(dib, 0);
    if (dib.size() < qsizetype(CoreHeaderSize))
        return headerSize; // too short for any header: the decoder refuses it
    if (headerSize == CoreHeaderSize) {
        const int bits = ReadLE16(dib, 10);
        return headerSize + (bits <= 8 ? 3 * (qint64(1) << std::min(bits, 8)) : 0);
    }
    if (dib.size() < BmpInfoHeaderSize)
        return headerSize;
    const int bits = ReadLE16(dib, 14);
    const quint32 compression = ReadLE32(dib, 16);
    const quint32 used = ReadLE32(dib, 32);
    qint64 offset = headerSize;
    if (headerSize == BmpInfoHeaderSize && compression == BI_BITFIELDS)
        offset += MaskBytesRgb;
    if (headerSize == BmpInfoHeaderSize && compression == BI_ALPHABITFIELDS)
        offset += MaskBytesRgba;
    if (bits <= 8)
        offset += 4 * qint64(used != 0 && used < (1u << std::min(bits, 8)) ? used : (1u << std::min(bits, 8)));
    return offset;
}

} // namespace

TBmpInfo ReadBmpInfo(QByteArrayView data)
{
    return ReadLayout(data).Info;
}

QImage DecodeBmp(QByteArrayView data, TBmpInfo *info)
{
    const TLayout l = ReadLayout(data);
    QImage img(l.Info.Width, l.Info.Height, l.Info.BitCount == 32 ? QImage::Format_RGB32 : QImage::Format_RGB888);
    if (img.isNull())
        Bad(QStringLiteral("недостаточно памяти для рисунка"));
    if (l.Info.Compression == BI_RLE8 || l.Info.Compression == BI_RLE4)
        DecodeRle(l, data, img);
    else
        DecodeUncompressed(l, data, img);
    if (info)
        *info = l.Info;
    return img;
}

QImage DecodeBmpFile(QByteArrayView file, TBmpInfo *info)
{
    if (file.size() >= BmpFileHeaderSize + 4 && file[0] == 'B' && file[1] == 'M') {
        const quint32 length = ReadLE32(file, ImageLengthOffset);
        if (length != 0 && length <= file.size())
            return DecodeBmp(file, info);
        // Some writers leave the size field 0 or wrong; the file's own size stands in.
        QByteArray fixed = file.toByteArray();
        WriteLE32(fixed, ImageLengthOffset, quint32(std::min<qint64>(fixed.size(), UINT32_MAX)));
        return DecodeBmp(fixed, info);
    }
    // A packed bitmap: the same with a file header put in front.
    if (file.size() < qsizetype(sizeof(quint32)) || !KnownHeaderSize(ReadLE32(file, 0)))
        Bad(QStringLiteral("рисунок не в формате BMP"));
    QByteArray whole("BM");
    AppendLE32(whole, quint32(BmpFileHeaderSize + file.size()));
    AppendLE32(whole, 0);
    AppendLE32(whole, quint32(BmpFileHeaderSize + PackedPixelOffset(file)));
    whole.append(file.data(), file.size());
    return DecodeBmp(whole, info);
}

QByteArray EncodeBmp(const QImage &picture)
{
    if (picture.isNull())
        Bad(QStringLiteral("пустой рисунок"));
    const bool wide = picture.depth() == 32;
    const QImage img = picture.convertToFormat(wide ? QImage::Format_RGB32 : QImage::Format_RGB888);
    const int bits = wide ? 32 : 24;
    const qint64 stride = (qint64(img.width()) * bits + 31) / 32 * 4;
    const qint64 pixelBytes = stride * img.height();
    const qint64 offset = BmpFileHeaderSize + BmpInfoHeaderSize;

    QByteArray bmp;
    bmp.reserve(offset + pixelBytes);
    bmp.append("BM", 2);
    AppendLE32(bmp, quint32(offset + pixelBytes));
    AppendLE32(bmp, 0); // reserved
    AppendLE32(bmp, quint32(offset));
    AppendLE32(bmp, BmpInfoHeaderSize);
    AppendLE32(bmp, quint32(img.width()));
    AppendLE32(bmp, quint32(img.height())); // positive: bottom-up rows
    AppendLE16(bmp, 1);                     // planes
    AppendLE16(bmp, quint16(bits));
    AppendLE32(bmp, BI_RGB);
    AppendLE32(bmp, quint32(pixelBytes));
    AppendLE32(bmp, 0); // pixels per metre, horizontal
    AppendLE32(bmp, 0); // and vertical
    AppendLE32(bmp, 0); // colours used
    AppendLE32(bmp, 0); // colours important

    const qsizetype rowsStart = bmp.size();
    bmp.resize(rowsStart + pixelBytes, '\0');
    for (int y = 0; y < img.height(); ++y) {
        const uchar *s = img.constScanLine(img.height() - 1 - y);
        auto *d = reinterpret_cast<uchar *>(bmp.data()) + rowsStart + y * stride;
        if (wide)
            std::memcpy(d, s, size_t(img.width()) * 4);
        else
            DecodeRow24(img.width(), s, d); // the same byte swap, RGB to BGR
    }
    return bmp;
}
