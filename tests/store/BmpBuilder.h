#pragma once
// Builds BMP images of every kind a list may hold, independently of the store's
// writer: the pixels of a source picture in a chosen depth, header and compression.
#include "ListFileBuilder.h"
#include <QImage>
#include <QList>
#include <array>
#include <bit>

class TBmpBuilder
{
public:
    enum THeader { Core = 12, Info = 40, V4 = 108, V5 = 124 };
    enum TCompression { Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3 };

    explicit TBmpBuilder(QImage picture) : FPicture(std::move(picture).convertToFormat(QImage::Format_RGB32)) {}

    TBmpBuilder &Bits(int b) { FBits = b; return *this; }
    TBmpBuilder &Header(THeader h) { FHeader = h; return *this; }
    TBmpBuilder &Compression(TCompression c) { FCompression = c; return *this; }
    TBmpBuilder &TopDown() { FTopDown = true; return *this; }
    // Indexed pictures: the colour table; every pixel of the picture must be in it.
    TBmpBuilder &Palette(QList<QRgb> colours) { FPalette = std::move(colours); return *this; }
    // Bit masks for 16 and 32 bits with BitFields.
    TBmpBuilder &Masks(quint32 r, quint32 g, quint32 b) { FMasks = {r, g, b}; return *this; }

    QByteArray Build() const
    {
        const int w = FPicture.width();
        const int h = FPicture.height();
        QByteArray pixels = FCompression == Rle8 || FCompression == Rle4 ? RleRows() : Rows();
        QByteArray header;
        if (FHeader == Core) {
            AppendLE32(header, 12);
            AppendLE16(header, quint16(w));
            AppendLE16(header, quint16(h));
            AppendLE16(header, 1);
            AppendLE16(header, quint16(FBits));
        } else {
            AppendLE32(header, quint32(FHeader));
            AppendLE32(header, quint32(w));
            AppendLE32(header, quint32(FTopDown ? -h : h));
            AppendLE16(header, 1);
            AppendLE16(header, quint16(FBits));
            AppendLE32(header, quint32(FCompression));
            AppendLE32(header, quint32(pixels.size()));
            AppendLE32(header, 2835);
            AppendLE32(header, 2835);
            AppendLE32(header, quint32(FBits <= 8 ? FPalette.size() : 0));
            AppendLE32(header, 0);
            if (FHeader >= V4) {
                for (quint32 m : EffectiveMasks())
                    AppendLE32(header, m);
                AppendLE32(header, 0); // alpha mask
                header.append(FHeader - header.size(), '\0');
            }
        }
        if (FHeader == Info && FCompression == BitFields)
            for (quint32 m : FMasks)
                AppendLE32(header, m);
        if (FBits <= 8)
            for (QRgb c : FPalette) {
                header.append(char(qBlue(c)));
                header.append(char(qGreen(c)));
                header.append(char(qRed(c)));
                if (FHeader != Core)
                    header.append('\0');
            }
        QByteArray bmp("BM");
        TListFileBuilder::AppendLE32(bmp, quint32(14 + header.size() + pixels.size()));
        TListFileBuilder::AppendLE32(bmp, 0);
        TListFileBuilder::AppendLE32(bmp, quint32(14 + header.size()));
        return bmp + header + pixels;
    }

    static void AppendLE32(QByteArray &b, quint32 v) { TListFileBuilder::AppendLE32(b, v); }
    static void AppendLE16(QByteArray &b, quint16 v)
    {
        b.append(char(v));
        b.append(char(v >> 8));
    }

private:
    int Index(QRgb c) const { return int(FPalette.indexOf(c | 0xFF000000u)); }
    QRgb Pixel(int x, int y) const { return FPicture.pixel(x, y) | 0xFF000000u; }
    int FileRow(int row) const { return FTopDown ? row : FPicture.height() - 1 - row; }

    static quint32 Pack(quint32 mask, int value)
    {
        const int shift = std::countr_zero(mask);
        const int bits = std::popcount(mask);
        return quint32(value >> (8 - bits)) << shift;
    }

    std::array<quint32, 3> EffectiveMasks() const
    {
        if (FCompression == BitFields)
            return FMasks;
        return FBits == 16 ? std::array<quint32, 3>{0x7C00, 0x03E0, 0x001F}
                           : std::array<quint32, 3>{0xFF0000, 0x00FF00, 0x0000FF};
    }

    QByteArray Rows() const
    {
        const std::array<quint32, 3> masks = EffectiveMasks();
        const int w = FPicture.width();
        const int stride = (w * FBits + 31) / 32 * 4;
        QByteArray rows;
        for (int r = 0; r < FPicture.height(); ++r) {
            QByteArray row(stride, '\0');
            const int y = FileRow(r);
            for (int x = 0; x < w; ++x) {
                const QRgb c = Pixel(x, y);
                switch (FBits) {
                case 1:
                case 4:
                case 8: {
                    const int perByte = 8 / FBits;
                    row[x / perByte] = char(row[x / perByte] | Index(c) << (8 - FBits * (x % perByte + 1)));
                    break;
                }
                case 16: {
                    const quint32 v = Pack(masks[0], qRed(c)) | Pack(masks[1], qGreen(c)) | Pack(masks[2], qBlue(c));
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
                    const quint32 v = Pack(masks[0], qRed(c)) | Pack(masks[1], qGreen(c)) | Pack(masks[2], qBlue(c));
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
    QByteArray RleRows() const
    {
        QByteArray codes;
        const int w = FPicture.width();
        for (int r = 0; r < FPicture.height(); ++r) {
            const int y = FileRow(r);
            int x = 0;
            while (x < w) {
                int run = 1;
                while (x + run < w && run < 255 && Pixel(x + run, y) == Pixel(x, y))
                    ++run;
                const int i = Index(Pixel(x, y));
                codes.append(char(run));
                codes.append(char(FCompression == Rle4 ? (i << 4 | i) : i));
                x += run;
            }
            codes.append('\0');
            codes.append('\0');
        }
        codes.append('\0');
        codes.append('\1');
        return codes;
    }

    QImage FPicture;
    int FBits = 24;
    THeader FHeader = Info;
    TCompression FCompression = Rgb;
    bool FTopDown = false;
    QList<QRgb> FPalette;
    std::array<quint32, 3> FMasks{0x7C00, 0x03E0, 0x001F};
};
