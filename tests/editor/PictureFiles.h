#pragma once
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

// Picture files for the editor's tests, built in memory.

// A GIF file of an 8-bit palette image (any image is reduced to 256 colours).
QByteArray MakeGif(const QImage &image);
// A JPEG file.
QByteArray MakeJpeg(const QImage &image, int quality = 90);
// A BMP file with 8 bits per pixel and a palette.
QByteArray MakeBmp8(const QImage &image);
// A PNG file (with an alpha channel when the image has one).
QByteArray MakePng(const QImage &image);
// An animated GIF: one picture per image, all with the palette of the first.
QByteArray MakeAnimatedGif(const QList<QImage> &frames);

// The same files with the size in their headers replaced, pixels unchanged.
QByteArray WithGifSize(QByteArray gif, int width, int height);
QByteArray WithJpegSize(QByteArray jpeg, int width, int height);
QByteArray WithBmpSize(QByteArray bmp, int width, int height);
QByteArray WithPngSize(QByteArray png, int width, int height); // its checksum made right again

// A picture of a few plain colour bands, easy to check after scaling.
QImage Bands(int width, int height);

void WriteFile(const QString &path, const QByteArray &data);
