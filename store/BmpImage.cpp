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

enum BmpCompression : quint32 {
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

[[noreturn]] void bad(const QString &detail)
{
    throw VelmoError(ErrorKind::DamagedPicture, QString(), detail);
}

// One colour channel of a bit-field pixel.
struct Channel
{
    quint32 mask = 0;
    int shift = 0;
    int bits = 0;

    static Channel of(quint32 mask)
    {
        Channel c;
        c.mask = mask;
        if (mask != 0) {
            c.shift = std::countr_zero(mask);
            c.bits = std::popcount(mask);
        }
        return c;
    }
    bool contiguous() const { return mask == 0 || ((mask >> shift) & ((mask >> shift) + 1)) == 0; }

    // The channel's value widened or narrowed to 8 bits.
    quint32 value(quint32 pixel) const
    {
        if (bits == 0)
            return 0;
        const quint32 v = (pixel & mask) >> shift;
        if (bits >= 8)
            return v >> (bits - 8);
        const quint32 max = (1u << bits) - 1;
        return (v * 255 + max / 2) / max;
    }
};

// Everything the decoder needs, checked against the image before any pixel is touched.
struct Layout
{
    BmpInfo info;
    qint64 pixelOffset = 0;
    qint64 pixelBytes = 0; // bytes of rows or codes from pixelOffset
    qint64 stride = 0;     // uncompressed rows
    std::array<quint32, MaxPaletteEntries> palette{}; // QRgb; entries the table lacks are black
    Channel red, green, blue;
};

bool knownHeaderSize(quint32 size)
{
    return size == CoreHeaderSize || size == BmpInfoHeaderSize || size == V2HeaderSize || size == V3HeaderSize
        || size == V4HeaderSize || size == V5HeaderSize;
}

bool knownCompression(int bits, quint32 compression)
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
Layout readLayout(QByteArrayView head, qint64 available)
{
    constexpr qsizetype fixedPart = BmpFileHeaderSize + qsizetype(sizeof(quint32)); // up to the header size
    if (head.size() < fixedPart)
        bad(QStringLiteral("заголовок рисунка обрезан"));
    if (head[0] != 'B' || head[1] != 'M')
        bad(QStringLiteral("рисунок не в формате BMP"));

    Layout l;
    BmpInfo &info = l.info;
    info.imageLength = readLE32(head, ImageLengthOffset);
    if (info.imageLength > available)
        bad(QStringLiteral("рисунок длиннее своих данных"));
    const qint64 length = info.imageLength;
    if (length < fixedPart)
        bad(QStringLiteral("заголовок рисунка обрезан"));
    const QByteArrayView image = head.first(std::min<qint64>(head.size(), length));

    const quint32 headerSize = readLE32(image, BmpFileHeaderSize);
    if (!knownHeaderSize(headerSize))
        bad(QStringLiteral("неизвестный заголовок рисунка (%1 байт)").arg(headerSize));
    if (BmpFileHeaderSize + qint64(headerSize) > image.size())
        bad(QStringLiteral("заголовок рисунка обрезан"));

    const qint64 h = BmpFileHeaderSize;
    qint64 width = 0;
    qint64 height = 0;
    quint32 compression = BI_RGB;
    quint32 coloursUsed = 0;
    qint64 tableOffset = h + headerSize;
    int entrySize = 4;
    if (headerSize == CoreHeaderSize) {
        width = readLE16(image, h + 4);
        height = readLE16(image, h + 6);
        info.bitCount = readLE16(image, h + 10);
        entrySize = 3;
    } else {
        width = readSLE32(image, h + 4);
        height = readSLE32(image, h + 8);
        info.bitCount = readLE16(image, h + 14);
        compression = readLE32(image, h + 16);
        coloursUsed = readLE32(image, h + 32);
    }
    info.compression = int(compression);
    info.topDown = height < 0;
    height = qAbs(height);
    if (width <= 0 || height <= 0 || width > BmpMaxSide || height > BmpMaxSide)
        bad(QStringLiteral("недопустимый размер рисунка %1x%2").arg(width).arg(height));
    info.width = int(width);
    info.height = int(height);

    const int bits = info.bitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        bad(QStringLiteral("недопустимая глубина цвета (%1 бит)").arg(bits));
    if (!knownCompression(bits, compression) || (info.topDown && (compression == BI_RLE8 || compression == BI_RLE4)))
        bad(QStringLiteral("неизвестное сжатие рисунка (%1)").arg(compression));

    // Bit masks: in the header from V2 on, after a 40-byte header otherwise.
    if (bits == 16 || bits == 32) {
        std::array<quint32, 3> masks = bits == 16 ? std::array<quint32, 3>{0x7C00, 0x03E0, 0x001F}
                                                  : std::array<quint32, 3>{0xFF0000, 0x00FF00, 0x0000FF};
        if (compression == BI_BITFIELDS || compression == BI_ALPHABITFIELDS) {
            qint64 maskOffset = h + BmpInfoHeaderSize;
            if (headerSize == BmpInfoHeaderSize) {
                tableOffset += compression == BI_ALPHABITFIELDS ? MaskBytesRgba : MaskBytesRgb;
                if (tableOffset > image.size())
                    bad(QStringLiteral("маски цветов выходят за пределы рисунка"));
            }
            for (int i = 0; i < 3; ++i)
                masks[i] = readLE32(image, maskOffset + 4 * i);
        }
        l.red = Channel::of(masks[0]);
        l.green = Channel::of(masks[1]);
        l.blue = Channel::of(masks[2]);
        if (!l.red.contiguous() || !l.green.contiguous() || !l.blue.contiguous())
            bad(QStringLiteral("неверные маски цветов"));
    }

    l.pixelOffset = readLE32(image, PixelOffsetOffset);
    if (l.pixelOffset < tableOffset || l.pixelOffset > length)
        bad(QStringLiteral("строки рисунка вне рисунка"));
    if (l.pixelOffset > image.size())
        bad(QStringLiteral("заголовок рисунка обрезан"));

    // Colour table: as many entries as declared, but never past the pixel rows.
    if (bits <= 8) {
        qint64 entries = 1 << bits;
        if (coloursUsed != 0 && coloursUsed < entries)
            entries = coloursUsed;
        entries = std::min(entries, (l.pixelOffset - tableOffset) / entrySize);
        for (qint64 i = 0; i < entries; ++i) {
            const qint64 p = tableOffset + i * entrySize;
            l.palette[i] = OpaqueAlpha | quint32(quint8(image[p + 2])) << 16 | quint32(quint8(image[p + 1])) << 8
                | quint8(image[p]);
        }
    }

    l.pixelBytes = length - l.pixelOffset;
    if (compression == BI_RLE8 || compression == BI_RLE4) {
        if (width * height > RleMaxPixelsPerByte * l.pixelBytes + RleFreePixels)
            bad(QStringLiteral("сжатые строки рисунка обрезаны"));
    } else {
        l.stride = (width * bits + 31) / 32 * 4;
        if (l.stride * height > l.pixelBytes)
            bad(QStringLiteral("строки рисунка выходят за пределы рисунка"));
    }
    return l;
}

// ---------------------------------------------------------------------------
// Pixel rows

inline void putRgb(uchar *d, quint32 rgb)
{
    d[0] = uchar(rgb >> 16);
    d[1] = uchar(rgb >> 8);
    d[2] = uchar(rgb);
}

void decodeIndexedRow(const Layout &l, const uchar *s, uchar *d)
{
    const int bits = l.info.bitCount;
    const int perByte = 8 / bits;
    const int mask = (1 << bits) - 1;
    for (int x = 0; x < l.info.width; ++x) {
        const int shift = 8 - bits * (x % perByte + 1);
        putRgb(d + 3 * x, l.palette[(s[x / perByte] >> shift) & mask]);
    }
}

void decodeRow16(const Layout &l, const uchar *s, uchar *d)
{
    for (int x = 0; x < l.info.width; ++x) {
        const quint32 p = quint32(s[2 * x]) | quint32(s[2 * x + 1]) << 8;
        d[3 * x] = uchar(l.red.value(p));
        d[3 * x + 1] = uchar(l.green.value(p));
        d[3 * x + 2] = uchar(l.blue.value(p));
    }
}

// s and d may be the same row.
void swapRow24Plain(int width, const uchar *s, uchar *d)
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
__attribute__((target("ssse3"))) void swapRow24Ssse3(int width, const uchar *s, uchar *d)
{
    const __m128i order = _mm_setr_epi8(2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 12, 13, 14, 15);
    constexpr int pixelsPerStep = 4;
    constexpr int pixelsTouched = 6; // 16 bytes reach into the sixth pixel
    int x = 0;
    for (; x + pixelsTouched <= width; x += pixelsPerStep) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + 3 * x));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(d + 3 * x), _mm_shuffle_epi8(v, order));
    }
    swapRow24Plain(width - x, s + 3 * x, d + 3 * x);
}

const bool HaveSsse3 = __builtin_cpu_supports("ssse3");
#endif

// Blue-green-red to red-green-blue, or back: the same swap. Pictures are
// mostly 24-bit, so this is the reader's and the writer's inner loop.
void decodeRow24(int width, const uchar *s, uchar *d)
{
#if defined(__x86_64__) || defined(__i386__)
    if (HaveSsse3) {
        swapRow24Ssse3(width, s, d);
        return;
    }
#endif
    swapRow24Plain(width, s, d);
}

bool standardMasks32(const Layout &l)
{
    return l.red.mask == 0xFF0000 && l.green.mask == 0x00FF00 && l.blue.mask == 0x0000FF;
}

void decodeRow32(const Layout &l, bool standard, const uchar *s, uchar *d)
{
    auto *out = reinterpret_cast<quint32 *>(d);
    if (standard) {
        // Blue, green, red, reserved: a QRgb in memory, once the reserved byte is made opaque.
        std::memcpy(out, s, size_t(l.info.width) * 4);
        for (int x = 0; x < l.info.width; ++x)
            out[x] |= OpaqueAlpha;
        return;
    }
    for (int x = 0; x < l.info.width; ++x) {
        const quint32 p = readLE32(QByteArrayView(s + 4 * x, 4), 0);
        out[x] = OpaqueAlpha | l.red.value(p) << 16 | l.green.value(p) << 8 | l.blue.value(p);
    }
}

void decodeUncompressed(const Layout &l, QByteArrayView data, QImage &img)
{
    const auto *pixels = reinterpret_cast<const uchar *>(data.data()) + l.pixelOffset;
    const bool standard = standardMasks32(l);
    for (int y = 0; y < l.info.height; ++y) {
        const int row = l.info.topDown ? y : l.info.height - 1 - y;
        const uchar *s = pixels + row * l.stride;
        uchar *d = img.scanLine(y);
        switch (l.info.bitCount) {
        case 16:
            decodeRow16(l, s, d);
            break;
        case 24:
            decodeRow24(l.info.width, s, d);
            break;
        case 32:
            decodeRow32(l, standard, s, d);
            break;
        default:
            decodeIndexedRow(l, s, d);
        }
    }
}

// RLE8 and RLE4 codes, bottom-up. Pixels the codes skip keep colour 0; codes
// that draw beyond the picture are clipped.
void decodeRle(const Layout &l, QByteArrayView data, QImage &img)
{
    const auto *c = reinterpret_cast<const uchar *>(data.data()) + l.pixelOffset;
    const qint64 end = l.pixelBytes;
    const bool four = l.info.compression == BI_RLE4;
    const qint64 width = l.info.width;
    const qint64 height = l.info.height;

    for (int y = 0; y < height; ++y) {
        uchar *d = img.scanLine(y);
        for (qint64 x = 0; x < width; ++x)
            putRgb(d + 3 * x, l.palette[0]);
    }
    qint64 x = 0;
    qint64 y = 0;
    auto put = [&](int index) {
        if (x < width && y < height)
            putRgb(img.scanLine(int(height - 1 - y)) + 3 * x, l.palette[index]);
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
qint64 packedPixelOffset(QByteArrayView dib)
{
    const quint32 headerSize = readLE32(dib, 0);
    if (dib.size() < qsizetype(CoreHeaderSize))
        return headerSize; // too short for any header: the decoder refuses it
    if (headerSize == CoreHeaderSize) {
        const int bits = readLE16(dib, 10);
        return headerSize + (bits <= 8 ? 3 * (qint64(1) << std::min(bits, 8)) : 0);
    }
    if (dib.size() < BmpInfoHeaderSize)
        return headerSize;
    const int bits = readLE16(dib, 14);
    const quint32 compression = readLE32(dib, 16);
    const quint32 used = readLE32(dib, 32);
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

BmpInfo readBmpHeaders(QByteArrayView head, qint64 available)
{
    return readLayout(head, available).info;
}

BmpInfo readBmpInfo(QByteArrayView data)
{
    return readLayout(data, data.size()).info;
}

QImage decodeBmp(QByteArrayView data, BmpInfo *info)
{
    const Layout l = readLayout(data, data.size());
    QImage img(l.info.width, l.info.height, l.info.bitCount == 32 ? QImage::Format_RGB32 : QImage::Format_RGB888);
    if (img.isNull())
        bad(QStringLiteral("недостаточно памяти для рисунка"));
    if (l.info.compression == BI_RLE8 || l.info.compression == BI_RLE4)
        decodeRle(l, data, img);
    else
        decodeUncompressed(l, data, img);
    if (info)
        *info = l.info;
    return img;
}

namespace {

// Reads the pixel rows at the device's position straight into the picture's rows,
// the first file row into the last picture row when bottomUp, with one system call
// per batch of rows. False when the device is no file this can be done with.
bool readRowsInPlace(QIODevice &device, qint64 stride, int height, bool bottomUp, QImage &img)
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
            bad(QStringLiteral("рисунок не читается"));
        for (int i = 0; i < rows; ++i) {
            qint64 have = std::min<qint64>(std::max<qint64>(got - i * stride, 0), stride);
            while (have < stride) {
                const ssize_t n = ::pread(fd, static_cast<char *>(pieces[i].iov_base) + have, size_t(stride - have),
                                          offset + i * stride + have);
                if (n <= 0)
                    bad(QStringLiteral("рисунок не читается"));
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

QImage readBmp(QIODevice &device, qint64 available, BmpInfo *info)
{
    auto readExactly = [&](char *to, qint64 length) {
        qint64 got = 0;
        while (got < length) {
            const qint64 n = device.read(to + got, length - got);
            if (n <= 0)
                bad(QStringLiteral("рисунок не читается"));
            got += n;
        }
    };
    // The headers and colour table: everything up to the pixel rows.
    constexpr qint64 fixedPart = BmpFileHeaderSize + sizeof(quint32);
    if (available < fixedPart)
        bad(QStringLiteral("заголовок рисунка обрезан"));
    QByteArray head(fixedPart, Qt::Uninitialized);
    readExactly(head.data(), fixedPart);
    const qint64 length = std::min<qint64>(readLE32(head, ImageLengthOffset), available);
    const qint64 headLength =
        std::clamp<qint64>(readLE32(head, PixelOffsetOffset), fixedPart, std::max(fixedPart, length));
    head.resize(headLength);
    readExactly(head.data() + fixedPart, headLength - fixedPart);
    const Layout l = readLayout(head, available);

    const int bits = l.info.bitCount;
    const bool direct = l.pixelOffset == headLength && (bits == 24 || (bits == 32 && standardMasks32(l)))
        && (l.info.compression == BI_RGB || l.info.compression == BI_BITFIELDS);
    if (!direct) {
        QByteArray image = head;
        image.resize(l.info.imageLength);
        readExactly(image.data() + headLength, l.info.imageLength - headLength);
        return decodeBmp(image, info);
    }

    // Uncompressed rows go straight into the picture, whose rows are laid out
    // as the file's; then they are put into the picture's byte order.
    // 24-bit rows stay in the file's own blue-green-red order, which Qt reads as it
    // stands, so the picture needs no second pass to turn them.
    QImage img(l.info.width, l.info.height, bits == 32 ? QImage::Format_RGB32 : QImage::Format_BGR888);
    if (img.isNull() || img.bytesPerLine() != l.stride)
        bad(QStringLiteral("недостаточно памяти для рисунка"));
    const int h = l.info.height;
    if (!readRowsInPlace(device, l.stride, h, !l.info.topDown, img)) {
        // Without a file to read rows from, the rows go through memory and are turned there.
        readExactly(reinterpret_cast<char *>(img.bits()), l.stride * h);
        if (!l.info.topDown) {
            QByteArray spare(l.stride, Qt::Uninitialized);
            for (int y = 0, z = h - 1; y < z; ++y, --z) {
                std::memcpy(spare.data(), img.constScanLine(y), l.stride);
                std::memcpy(img.scanLine(y), img.constScanLine(z), l.stride);
                std::memcpy(img.scanLine(z), spare.constData(), l.stride);
            }
        }
    }
    if (bits == 32) {
        uchar *bitsStart = img.bits();
        for (int y = 0; y < h; ++y) {
            auto *pixels = reinterpret_cast<quint32 *>(bitsStart + y * l.stride);
            for (int x = 0; x < l.info.width; ++x)
                pixels[x] |= OpaqueAlpha;
        }
    }
    if (info)
        *info = l.info;
    return img;
}

QImage decodeBmpFile(QByteArrayView file, BmpInfo *info)
{
    if (file.size() >= BmpFileHeaderSize + 4 && file[0] == 'B' && file[1] == 'M') {
        const quint32 length = readLE32(file, ImageLengthOffset);
        if (length != 0 && length <= file.size())
            return decodeBmp(file, info);
        // Some writers leave the size field 0 or wrong; the file's own size stands in.
        QByteArray fixed = file.toByteArray();
        writeLE32(fixed, ImageLengthOffset, quint32(std::min<qint64>(fixed.size(), UINT32_MAX)));
        return decodeBmp(fixed, info);
    }
    // A packed bitmap: the same with a file header put in front.
    if (file.size() < qsizetype(sizeof(quint32)) || !knownHeaderSize(readLE32(file, 0)))
        bad(QStringLiteral("рисунок не в формате BMP"));
    QByteArray whole("BM");
    appendLE32(whole, quint32(BmpFileHeaderSize + file.size()));
    appendLE32(whole, 0);
    appendLE32(whole, quint32(BmpFileHeaderSize + packedPixelOffset(file)));
    whole.append(file.data(), file.size());
    return decodeBmp(whole, info);
}

namespace {

constexpr qint64 EncodedPixelOffset = BmpFileHeaderSize + BmpInfoHeaderSize;

qint64 encodedStride(int width, int bits)
{
    return (qint64(width) * bits + 31) / 32 * 4;
}

// The headers encodeBmp writes: uncompressed bottom-up rows right after them.
QByteArray encodedHeaders(int width, int height, int bits)
{
    const qint64 pixelBytes = encodedStride(width, bits) * height;
    QByteArray bmp;
    bmp.reserve(EncodedPixelOffset + pixelBytes);
    bmp.append("BM", 2);
    appendLE32(bmp, quint32(EncodedPixelOffset + pixelBytes));
    appendLE32(bmp, 0); // reserved
    appendLE32(bmp, quint32(EncodedPixelOffset));
    appendLE32(bmp, BmpInfoHeaderSize);
    appendLE32(bmp, quint32(width));
    appendLE32(bmp, quint32(height)); // positive: bottom-up rows
    appendLE16(bmp, 1);               // planes
    appendLE16(bmp, quint16(bits));
    appendLE32(bmp, BI_RGB);
    appendLE32(bmp, quint32(pixelBytes));
    appendLE32(bmp, 0); // pixels per metre, horizontal
    appendLE32(bmp, 0); // and vertical
    appendLE32(bmp, 0); // colours used
    appendLE32(bmp, 0); // colours important
    return bmp;
}

} // namespace

QByteArray encodeBmp(const QImage &picture)
{
    if (picture.isNull())
        bad(QStringLiteral("пустой рисунок"));
    const bool wide = picture.depth() == 32;
    const QImage img = picture.convertToFormat(wide ? QImage::Format_RGB32 : QImage::Format_RGB888);
    const int bits = wide ? 32 : 24;
    const qint64 stride = encodedStride(img.width(), bits);

    QByteArray bmp = encodedHeaders(img.width(), img.height(), bits);
    const qsizetype rowsStart = bmp.size();
    bmp.resize(rowsStart + stride * img.height(), '\0');
    for (int y = 0; y < img.height(); ++y) {
        const uchar *s = img.constScanLine(img.height() - 1 - y);
        auto *d = reinterpret_cast<uchar *>(bmp.data()) + rowsStart + y * stride;
        if (wide)
            std::memcpy(d, s, size_t(img.width()) * 4);
        else
            decodeRow24(img.width(), s, d); // the same byte swap, RGB to BGR
    }
    return bmp;
}

bool isEncodedBmp(QByteArrayView data)
{
    if (data.size() < EncodedPixelOffset)
        return false;
    const qint32 width = readSLE32(data, BmpFileHeaderSize + 4);
    const qint32 height = readSLE32(data, BmpFileHeaderSize + 8);
    const int bits = readLE16(data, BmpFileHeaderSize + 14);
    if (width <= 0 || height <= 0 || width > BmpMaxSide || height > BmpMaxSide || (bits != 24 && bits != 32))
        return false;
    const qint64 stride = encodedStride(width, bits);
    if (data.size() != EncodedPixelOffset + stride * height
        || data.first(EncodedPixelOffset) != encodedHeaders(width, height, bits))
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
