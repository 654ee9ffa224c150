/*
 * Turns a picture, converted to 32-bit RGB on construction, into a complete BMP byte array. The
 * chained setters only record choices, and build() reads them all at once, so they can be called
 * in any order before it. build() makes the pixel data first, as padded rows or as run-length
 * codes, because the info header stores its size. It then writes the header, any masks and the
 * palette, and last the 14-byte file header, whose offsets depend on both lengths.
 */
#pragma once
// Builds BMP images of every kind a list may hold, independently of the store's
// writer: the pixels of a source picture in a chosen depth, header and compression.
#include "ListFileBuilder.h"
#include <QImage>
#include <QList>
#include <array>
#include <bit>

class BmpBuilder
{
public:
    // Each value is the header's byte size, written as its first field and used to pad V4 and V5
    // headers to full length.
    enum Header { Core = 12, Info = 40, V4 = 108, V5 = 124 };
    // The values are the compression codes written into the info header.
    enum Compression { Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3 };

    explicit BmpBuilder(QImage picture) : m_picture(std::move(picture).convertToFormat(QImage::Format_RGB32)) {}

    BmpBuilder &bits(int b) { m_bits = b; return *this; }
    BmpBuilder &header(Header h) { m_header = h; return *this; }
    BmpBuilder &compression(Compression c) { m_compression = c; return *this; }
    BmpBuilder &topDown() { m_topDown = true; return *this; }
    // Indexed pictures: the colour table; every pixel of the picture must be in it.
    BmpBuilder &palette(QList<QRgb> colours) { m_palette = std::move(colours); return *this; }
    // Bit masks for 16 and 32 bits with BitFields.
    BmpBuilder &masks(quint32 r, quint32 g, quint32 b) { m_masks = {r, g, b}; return *this; }

    QByteArray build() const
    {
        const int w = m_picture.width();
        const int h = m_picture.height();
        QByteArray pixels = m_compression == Rle8 || m_compression == Rle4 ? rleRows() : rows();
        QByteArray header;
        // The core header stores width and height in 16 bits each and has no compression, size,
        // palette count or mask fields.
        if (m_header == Core) {
            appendLE32(header, 12);
            appendLE16(header, quint16(w));
            appendLE16(header, quint16(h));
            appendLE16(header, 1);
            appendLE16(header, quint16(m_bits));
        } else {
            appendLE32(header, quint32(m_header));
            appendLE32(header, quint32(w));
            // A negative height marks rows stored top to bottom; a 5-row top-down picture writes
            // -5, that is 0xFFFFFFFB.
            appendLE32(header, quint32(m_topDown ? -h : h));
            appendLE16(header, 1);
            appendLE16(header, quint16(m_bits));
            appendLE32(header, quint32(m_compression));
            appendLE32(header, quint32(pixels.size()));
            appendLE32(header, 2835);
            appendLE32(header, 2835);
            // Only indexed depths of 8 bits or fewer report a palette count.
            appendLE32(header, quint32(m_bits <= 8 ? m_palette.size() : 0));
            appendLE32(header, 0);
            if (m_header >= V4) {
                for (quint32 m : effectiveMasks())
                    appendLE32(header, m);
                appendLE32(header, 0); // alpha mask
                // This zero-fills the rest of the header up to its size; after the masks it holds
                // 56 bytes, so V4 adds 52 zeros to reach 108.
                header.append(m_header - header.size(), '\0');
            }
        }
        // An Info header with BitFields is followed by the three masks, while V4 and V5 carry them
        // inside the header.
        if (m_header == Info && m_compression == BitFields)
            for (quint32 m : m_masks)
                appendLE32(header, m);
        if (m_bits <= 8)
            for (QRgb c : m_palette) {
                header.append(char(qBlue(c)));
                header.append(char(qGreen(c)));
                header.append(char(qRed(c)));
                if (m_header != Core)
                    header.append('\0');
            }
        QByteArray bmp("BM");
        // The file size is the 14-byte file header plus header, masks, palette and pixels; a
        // reserved zero follows, then the offset of the pixel data.
        ListFileBuilder::appendLE32(bmp, quint32(14 + header.size() + pixels.size()));
        ListFileBuilder::appendLE32(bmp, 0);
        ListFileBuilder::appendLE32(bmp, quint32(14 + header.size()));
        return bmp + header + pixels;
    }

    static void appendLE32(QByteArray &b, quint32 v) { ListFileBuilder::appendLE32(b, v); }
    static void appendLE16(QByteArray &b, quint16 v)
    {
        b.append(char(v));
        b.append(char(v >> 8));
    }

private:
    // Full alpha is forced on the looked-up colour, so palette entries must carry alpha 0xFF to
    // match, and a colour not in the palette gives -1.
    int index(QRgb c) const { return int(m_palette.indexOf(c | 0xFF000000u)); }
    QRgb pixel(int x, int y) const { return m_picture.pixel(x, y) | 0xFF000000u; }
    // Bottom-up files store the last picture row first, so file row 0 of a 10-row picture is
    // picture row 9.
    int fileRow(int row) const { return m_topDown ? row : m_picture.height() - 1 - row; }

    // Keeps as many top bits of an 8-bit channel as the mask has and moves them to the mask's
    // lowest bit; for 0x03E0 (5 bits, shift 5), 200 becomes 25 << 5 = 0x320.
    static quint32 pack(quint32 mask, int value)
    {
        const int shift = std::countr_zero(mask);
        const int bits = std::popcount(mask);
        return quint32(value >> (8 - bits)) << shift;
    }

    std::array<quint32, 3> effectiveMasks() const
    {
        if (m_compression == BitFields)
            return m_masks;
        // Without BitFields, 16 bits uses 5-5-5 masks and the other depths use 8-8-8.
        return m_bits == 16 ? std::array<quint32, 3>{0x7C00, 0x03E0, 0x001F}
                           : std::array<quint32, 3>{0xFF0000, 0x00FF00, 0x0000FF};
    }

    QByteArray rows() const
    {
        const std::array<quint32, 3> masks = effectiveMasks();
        const int w = m_picture.width();
        // Each row is padded to a multiple of 4 bytes; 3 pixels at 24 bits need 9 bytes, padded to
        // 12.
        const int stride = (w * m_bits + 31) / 32 * 4;
        QByteArray rows;
        for (int r = 0; r < m_picture.height(); ++r) {
            QByteArray row(stride, '\0');
            const int y = fileRow(r);
            for (int x = 0; x < w; ++x) {
                const QRgb c = pixel(x, y);
                switch (m_bits) {
                case 1:
                case 4:
                case 8: {
                    const int perByte = 8 / m_bits;
                    // Indices fill each byte from its high bits; at 4 bits, pixel 0 goes in the
                    // top nibble (shift 4) and pixel 1 in the low nibble (shift 0).
                    row[x / perByte] = char(row[x / perByte] | index(c) << (8 - m_bits * (x % perByte + 1)));
                    break;
                }
                case 16: {
                    const quint32 v = pack(masks[0], qRed(c)) | pack(masks[1], qGreen(c)) | pack(masks[2], qBlue(c));
                    row[2 * x] = char(v);
                    row[2 * x + 1] = char(v >> 8);
                    break;
                }
                case 24:
                    row[3 * x] = char(qBlue(c));
                    row[3 * x + 1] = char(qGreen(c));
                    row[3 * x + 2] = char(qRed(c));
                    break;
                case 32: {
                    const quint32 v = pack(masks[0], qRed(c)) | pack(masks[1], qGreen(c)) | pack(masks[2], qBlue(c));
                    for (int i = 0; i < 4; ++i)
                        row[4 * x + i] = char(v >> (8 * i));
                    break;
                }
                }
            }
            rows.append(row);
        }
        return rows;
    }

    // Runs of equal pixels, an end-of-line after every row and an end-of-picture.
    QByteArray rleRows() const
    {
        QByteArray codes;
        const int w = m_picture.width();
        for (int r = 0; r < m_picture.height(); ++r) {
            const int y = fileRow(r);
            int x = 0;
            while (x < w) {
                int run = 1;
                // A run ends at a colour change, at the end of the row, or at 255 pixels, the
                // largest count one byte holds.
                while (x + run < w && run < 255 && pixel(x + run, y) == pixel(x, y))
                    ++run;
                const int i = index(pixel(x, y));
                codes.append(char(run));
                // In Rle4 the byte holds two indices that are used in turn, so repeating the index
                // paints the whole run in one colour.
                codes.append(char(m_compression == Rle4 ? (i << 4 | i) : i));
                x += run;
            }
            // The pair 0,0 ends each line, and the pair 0,1 after the last row ends the picture.
            codes.append('\0');
            codes.append('\0');
        }
        codes.append('\0');
        codes.append('\1');
        return codes;
    }

    QImage m_picture;
    // By default the builder writes 24-bit, uncompressed, bottom-up rows with an Info header.
    int m_bits = 24;
    Header m_header = Info;
    Compression m_compression = Rgb;
    bool m_topDown = false;
    QList<QRgb> m_palette;
    std::array<quint32, 3> m_masks{0x7C00, 0x03E0, 0x001F};
};
