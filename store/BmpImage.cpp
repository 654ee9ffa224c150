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
#include <QFileDevice>
#include <QIODevice>
#include <algorithm>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif
#ifdef Q_OS_UNIX
#include <sys/uio.h>
#include <unistd.h>
#endif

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
    throw EVelmoError(ErrorKind::DamagedPicture, QString(), detail);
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

// Reads and checks the headers. head holds the image's first bytes, at least up
// to its pixel rows; available is how many bytes the image may take in all (the
// data it came in, or the rest of its record).
TLayout ReadLayout(QByteArrayView head, qint64 available)
{
    constexpr qsizetype fixedPart = BmpFileHeaderSize + qsizetype(sizeof(quint32)); // up to the header size
    if (head.size() < fixedPart)
        Bad(QStringLiteral("заголовок рисунка обрезан"));
    if (head[0] != 'B' || head[1] != 'M')
        Bad(QStringLiteral("рисунок не в формате BMP"));

    TLayout l;
    TBmpInfo &info = l.Info;
    info.ImageLength = ReadLE32(head, ImageLengthOffset);
    if (info.ImageLength > available)
        Bad(QStringLiteral("рисунок длиннее своих данных"));
    const qint64 length = info.ImageLength;
    if (length < fixedPart)
        Bad(QStringLiteral("заголовок рисунка обрезан"));
    const QByteArrayView image = head.first(std::min<qint64>(head.size(), length));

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
    if (l.PixelOffset < tableOffset || l.PixelOffset > length)
        Bad(QStringLiteral("строки рисунка вне рисунка"));
    if (l.PixelOffset > image.size())
        Bad(QStringLiteral("заголовок рисунка обрезан"));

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

    l.PixelBytes = length - l.PixelOffset;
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

// s and d may be the same row.
void SwapRow24Plain(int width, const uchar *s, uchar *d)
{
    for (int x = 0; x < width; ++x, s += 3, d += 3) {
        const uchar first = s[0];
        d[0] = s[2];
        d[1] = s[1];
        d[2] = first;
    }
}

#if defined(__x86_64__) || defined(__i386__)
// Four pixels per step with one byte shuffle. Each step loads and stores 16
// bytes of which 12 are its own; the 4 beyond are rewritten by the next step or
// by the plain loop at the row's end, and never lie past the row.
__attribute__((target("ssse3"))) void SwapRow24Ssse3(int width, const uchar *s, uchar *d)
{
    const __m128i order = _mm_setr_epi8(2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 12, 13, 14, 15);
    constexpr int pixelsPerStep = 4;
    constexpr int pixelsTouched = 6; // 16 bytes reach into the sixth pixel
    int x = 0;
    for (; x + pixelsTouched <= width; x += pixelsPerStep) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + 3 * x));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(d + 3 * x), _mm_shuffle_epi8(v, order));
    }
    SwapRow24Plain(width - x, s + 3 * x, d + 3 * x);
}

const bool HaveSsse3 = __builtin_cpu_supports("ssse3");
#endif

// Blue-green-red to red-green-blue, or back: the same swap. Pictures are
// mostly 24-bit, so this is the reader's and the writer's inner loop.
void DecodeRow24(int width, const uchar *s, uchar *d)
{
#if defined(__x86_64__) || defined(__i386__)
    if (HaveSsse3) {
        SwapRow24Ssse3(width, s, d);
        return;
    }
#endif
    SwapRow24Plain(width, s, d);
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

TBmpInfo ReadBmpHeaders(QByteArrayView head, qint64 available)
{
    return ReadLayout(head, available).Info;
}

TBmpInfo ReadBmpInfo(QByteArrayView data)
{
    return ReadLayout(data, data.size()).Info;
}

QImage DecodeBmp(QByteArrayView data, TBmpInfo *info)
{
    const TLayout l = ReadLayout(data, data.size());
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

namespace {

// Reads the pixel rows at the device's position straight into the picture's rows,
// the first file row into the last picture row when bottomUp, with one system call
// per batch of rows. False when the device is no file this can be done with.
bool ReadRowsInPlace(QIODevice &device, qint64 stride, int height, bool bottomUp, QImage &img)
{
#ifdef Q_OS_UNIX
    auto *file = qobject_cast<QFileDevice *>(&device);
    if (!file || file->handle() < 0)
        return false;
    const int fd = file->handle();
    qint64 offset = file->pos();
    uchar *bitsStart = img.bits();
    constexpr int batchRows = 1024; // at most IOV_MAX pieces per call
    std::array<iovec, batchRows> pieces{};
    for (int first = 0; first < height; first += batchRows) {
        const int rows = std::min(batchRows, height - first);
        for (int i = 0; i < rows; ++i) {
            const int y = bottomUp ? height - 1 - (first + i) : first + i;
            pieces[i] = {bitsStart + y * stride, size_t(stride)};
        }
        // A short read (a signal, say) is finished piece by piece.
        qint64 got = ::preadv(fd, pieces.data(), rows, offset);
        if (got < 0)
            Bad(QStringLiteral("рисунок не читается"));
        for (int i = 0; i < rows; ++i) {
            qint64 have = std::min<qint64>(std::max<qint64>(got - i * stride, 0), stride);
            while (have < stride) {
                const ssize_t n = ::pread(fd, static_cast<char *>(pieces[i].iov_base) + have, size_t(stride - have),
                                          offset + i * stride + have);
                if (n <= 0)
                    Bad(QStringLiteral("рисунок не читается"));
                have += n;
            }
        }
        offset += qint64(rows) * stride;
    }
    return file->seek(offset);
#else
    Q_UNUSED(device);
    Q_UNUSED(stride);
    Q_UNUSED(height);
    Q_UNUSED(bottomUp);
    Q_UNUSED(img);
    return false;
#endif
}

} // namespace

QImage ReadBmp(QIODevice &device, qint64 available, TBmpInfo *info)
{
    auto readExactly = [&](char *to, qint64 length) {
        qint64 got = 0;
        while (got < length) {
            const qint64 n = device.read(to + got, length - got);
            if (n <= 0)
                Bad(QStringLiteral("рисунок не читается"));
            got += n;
        }
    };
    // The headers and colour table: everything up to the pixel rows.
    constexpr qint64 fixedPart = BmpFileHeaderSize + sizeof(quint32);
    if (available < fixedPart)
        Bad(QStringLiteral("заголовок рисунка обрезан"));
    QByteArray head(fixedPart, Qt::Uninitialized);
    readExactly(head.data(), fixedPart);
    const qint64 length = std::min<qint64>(ReadLE32(head, ImageLengthOffset), available);
    const qint64 headLength =
        std::clamp<qint64>(ReadLE32(head, PixelOffsetOffset), fixedPart, std::max(fixedPart, length));
    head.resize(headLength);
    readExactly(head.data() + fixedPart, headLength - fixedPart);
    const TLayout l = ReadLayout(head, available);

    const int bits = l.Info.BitCount;
    const bool direct = l.PixelOffset == headLength && (bits == 24 || (bits == 32 && StandardMasks32(l)))
        && (l.Info.Compression == BI_RGB || l.Info.Compression == BI_BITFIELDS);
    if (!direct) {
        QByteArray image = head;
        image.resize(l.Info.ImageLength);
        readExactly(image.data() + headLength, l.Info.ImageLength - headLength);
        return DecodeBmp(image, info);
    }

    // Uncompressed rows go straight into the picture, whose rows are laid out
    // as the file's; then they are put into the picture's byte order.
    // 24-bit rows stay in the file's own blue-green-red order, which Qt reads as it
    // stands, so the picture needs no second pass to turn them.
    QImage img(l.Info.Width, l.Info.Height, bits == 32 ? QImage::Format_RGB32 : QImage::Format_BGR888);
    if (img.isNull() || img.bytesPerLine() != l.Stride)
        Bad(QStringLiteral("недостаточно памяти для рисунка"));
    const int h = l.Info.Height;
    if (!ReadRowsInPlace(device, l.Stride, h, !l.Info.TopDown, img)) {
        // Without a file to read rows from, the rows go through memory and are turned there.
        readExactly(reinterpret_cast<char *>(img.bits()), l.Stride * h);
        if (!l.Info.TopDown) {
            QByteArray spare(l.Stride, Qt::Uninitialized);
            for (int y = 0, z = h - 1; y < z; ++y, --z) {
                std::memcpy(spare.data(), img.constScanLine(y), l.Stride);
                std::memcpy(img.scanLine(y), img.constScanLine(z), l.Stride);
                std::memcpy(img.scanLine(z), spare.constData(), l.Stride);
            }
        }
    }
    if (bits == 32) {
        uchar *bitsStart = img.bits();
        for (int y = 0; y < h; ++y) {
            auto *pixels = reinterpret_cast<quint32 *>(bitsStart + y * l.Stride);
            for (int x = 0; x < l.Info.Width; ++x)
                pixels[x] |= OpaqueAlpha;
        }
    }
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

namespace {

constexpr qint64 EncodedPixelOffset = BmpFileHeaderSize + BmpInfoHeaderSize;

qint64 EncodedStride(int width, int bits)
{
    return (qint64(width) * bits + 31) / 32 * 4;
}

// The headers EncodeBmp writes: uncompressed bottom-up rows right after them.
QByteArray EncodedHeaders(int width, int height, int bits)
{
    const qint64 pixelBytes = EncodedStride(width, bits) * height;
    QByteArray bmp;
    bmp.reserve(EncodedPixelOffset + pixelBytes);
    bmp.append("BM", 2);
    AppendLE32(bmp, quint32(EncodedPixelOffset + pixelBytes));
    AppendLE32(bmp, 0); // reserved
    AppendLE32(bmp, quint32(EncodedPixelOffset));
    AppendLE32(bmp, BmpInfoHeaderSize);
    AppendLE32(bmp, quint32(width));
    AppendLE32(bmp, quint32(height)); // positive: bottom-up rows
    AppendLE16(bmp, 1);               // planes
    AppendLE16(bmp, quint16(bits));
    AppendLE32(bmp, BI_RGB);
    AppendLE32(bmp, quint32(pixelBytes));
    AppendLE32(bmp, 0); // pixels per metre, horizontal
    AppendLE32(bmp, 0); // and vertical
    AppendLE32(bmp, 0); // colours used
    AppendLE32(bmp, 0); // colours important
    return bmp;
}

} // namespace

QByteArray EncodeBmp(const QImage &picture)
{
    if (picture.isNull())
        Bad(QStringLiteral("пустой рисунок"));
    const bool wide = picture.depth() == 32;
    const QImage img = picture.convertToFormat(wide ? QImage::Format_RGB32 : QImage::Format_RGB888);
    const int bits = wide ? 32 : 24;
    const qint64 stride = EncodedStride(img.width(), bits);

    QByteArray bmp = EncodedHeaders(img.width(), img.height(), bits);
    const qsizetype rowsStart = bmp.size();
    bmp.resize(rowsStart + stride * img.height(), '\0');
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

bool IsEncodedBmp(QByteArrayView data)
{
    if (data.size() < EncodedPixelOffset)
        return false;
    const qint32 width = ReadSLE32(data, BmpFileHeaderSize + 4);
    const qint32 height = ReadSLE32(data, BmpFileHeaderSize + 8);
    const int bits = ReadLE16(data, BmpFileHeaderSize + 14);
    if (width <= 0 || height <= 0 || width > BmpMaxSide || height > BmpMaxSide || (bits != 24 && bits != 32))
        return false;
    const qint64 stride = EncodedStride(width, bits);
    if (data.size() != EncodedPixelOffset + stride * height
        || data.first(EncodedPixelOffset) != EncodedHeaders(width, height, bits))
        return false;
    const auto *rows = reinterpret_cast<const uchar *>(data.data()) + EncodedPixelOffset;
    for (qint32 y = 0; y < height; ++y) {
        const uchar *row = rows + y * stride;
        if (bits == 24) {
            for (qint64 i = qint64(width) * 3; i < stride; ++i)
                if (row[i] != 0)
                    return false;
        } else {
            for (qint32 x = 0; x < width; ++x)
                if (row[4 * x + 3] != 0xFF)
                    return false;
        }
    }
    return true;
}
