#pragma once
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

// Picture files for the editor's tests, built in memory.

// A GIF file of an 8-bit palette image (any image is reduced to 256 colours).
QByteArray makeGif(const QImage &image);
// A JPEG file.
QByteArray makeJpeg(const QImage &image, int quality = 90);
// A BMP file with 8 bits per pixel and a palette.
QByteArray makeBmp8(const QImage &image);
// A PNG file (with an alpha channel when the image has one).
QByteArray makePng(const QImage &image);
// An animated GIF: one picture per image, all with the palette of the first.
QByteArray makeAnimatedGif(const QList<QImage> &frames);

// The same files with the size in their headers replaced, pixels unchanged.
QByteArray withGifSize(QByteArray gif, int width, int height);
QByteArray withJpegSize(QByteArray jpeg, int width, int height);
QByteArray withBmpSize(QByteArray bmp, int width, int height);
QByteArray withPngSize(QByteArray png, int width, int height); // its checksum made right again

// A picture of a few plain colour bands, easy to check after scaling.
QImage bands(int width, int height);

void writeFile(const QString &path, const QByteArray &data);
