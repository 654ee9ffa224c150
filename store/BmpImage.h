#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QImage>

class QIODevice;

// Windows BMP file images, as list files carry pictures and as ".bmp"/".dib" files hold them.
//
// The reader checks everything before it allocates: the 14-byte file header
// ("BM", the image length), an info header of a known kind, width and height
// positive and at most BmpMaxSide, a known bit depth (1, 4, 8, 16, 24, 32) and
// compression (none, RLE8, RLE4, bit fields), the colour table and the pixel
// rows inside the image, and the image inside the data it was given. It never
// reads outside data. A bad image throws VelmoError of kind DamagedPicture
// whose detail is a short Russian description of what is wrong (callers, who
// know the file, wrap it in an error naming the file).

inline constexpr int BmpMaxSide = 8192;
inline constexpr int BmpFileHeaderSize = 14;
inline constexpr int BmpInfoHeaderSize = 40;

struct BmpInfo
{
    qint64 imageLength = 0; // the size field of the file header: the whole image
    int width = 0;
    int height = 0;         // positive; a top-down image is flagged below
    bool topDown = false;
    int bitCount = 0;
    int compression = 0;
};

// Reads and checks the headers of the BMP image at the start of data.
BmpInfo readBmpInfo(QByteArrayView data);

// Reads and checks the headers of a BMP image of at most available bytes, of which
// head holds the first ones, at least up to the pixel rows (the size of the pixel
// offset field at offset 10, when that is within the image).
BmpInfo readBmpHeaders(QByteArrayView head, qint64 available);

// Decodes the BMP image at the start of data: Format_RGB888 for 1 to 24 bits,
// Format_RGB32 for 32 bits. info, when given, receives the headers.
QImage decodeBmp(QByteArrayView data, BmpInfo *info = nullptr);

// Reads the BMP image at the device's position, of at most available bytes, with
// the same checks as decodeBmp. Uncompressed 24- and 32-bit rows are read
// straight into the picture (the list file's pictures), others through memory;
// a picture read straight keeps the file's byte order (Format_BGR888 for 24 bits).
QImage readBmp(QIODevice &device, qint64 available, BmpInfo *info = nullptr);

// A ".bmp" or ".dib" file, as picture import reads it: like decodeBmp, but a size
// field of 0 or past the end means the whole file, and a packed bitmap without the
// 14-byte file header (some ".dib" files) is read too.
QImage decodeBmpFile(QByteArrayView file, BmpInfo *info = nullptr);

// A complete BMP file image of picture: uncompressed bottom-up rows, 32 bits for a
// picture of a 32-bit format, 24 bits otherwise; the size field gives its length.
QByteArray encodeBmp(const QImage &picture);

// True when data is exactly a BMP image as encodeBmp writes it, so that decoding
// and encoding it again gives the same bytes: its own headers, 24 or 32 bits, zero
// row padding, every fourth byte of 32-bit rows 255.
bool isEncodedBmp(QByteArrayView data);
