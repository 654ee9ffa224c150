#include "editor/GrUtils.h"
#include "platform/SafeFile.h"
#include "platform/VelmoError.h"
#include "store/BmpImage.h"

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
// Qt's own guard while decoding, in megabytes: a maximal image at 4 bytes a pixel.
constexpr int DecodeAllocationLimitMB = int(MaxDecodePixels * 4 / (1024 * 1024));

// A picture's pixels come from its file's bytes: even a one-colour JPEG or GIF
// needs a byte for every few hundred pixels. A file claiming far more pixels than
// its bytes could describe is damaged or made to harm (a few hundred bytes that
// claim 8192x8192), and the decoders would invent and allocate them all.
constexpr qint64 MaxPixelsPerFileByte = 1024;
constexpr qint64 FreePixels = 65536; // small pictures are never judged by their file size

// A transparent GIF pixel shows the white of a fresh bitmap.
const QColor TransparentBackground = Qt::white;

QString PictureErrorMessage(const QString &fileName, const QString &detail)
{
    return QStringLiteral("Невозможно открыть картинку %1: %2.")
        .arg(QDir::toNativeSeparators(fileName), detail);
}

bool IsTrueColour(const QImage &image)
{
    return image.format() == QImage::Format_RGB888 || image.format() == QImage::Format_RGB32;
}

int BytesPerPixel(const QImage &image)
{
    return image.format() == QImage::Format_RGB888 ? 3 : 4;
}

// Brings any decoded image to 24 bits per pixel; transparent parts become white.
// An image no one else shares is converted in its own memory, so a large photo
// never needs a second full-size copy.
QImage ToTrueColour(QImage image)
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

// Decodes a JPEG or GIF file with Qt's decoder of that format only, after checking
// the size its header gives against the decoding budget.
QImage ReadWithQt(const QString &fileName, const char *format)
{
    QImageReader reader(fileName, format);
    reader.setAutoDetectImageFormat(false);
    reader.setAllocationLimit(DecodeAllocationLimitMB);
    if (!reader.canRead())
        throw EVelmoError(PictureErrorMessage(fileName, QStringLiteral("формат файла не распознан")));
    const QSize size = reader.size();
    if (size.isValid()
        && (size.width() > MaxDecodeSide || size.height() > MaxDecodeSide
            || qint64(size.width()) * size.height() > MaxDecodePixels))
        throw EVelmoError(PictureErrorMessage(fileName, QStringLiteral("картинка слишком велика")));
    if (size.isValid()
        && qint64(size.width()) * size.height() > MaxPixelsPerFileByte * QFileInfo(fileName).size() + FreePixels)
        throw EVelmoError(PictureErrorMessage(fileName, QStringLiteral("файл слишком мал для картинки такого размера")));
    QImage image = reader.read();
    if (image.isNull())
        throw EVelmoError(PictureErrorMessage(fileName, reader.errorString()));
    return ToTrueColour(std::move(image));
}

void LoadBmpFile(QImage &DIB, const QString &FileName)
{
    const QByteArray data = ReadWholeFile(FileName, MaxBmpFileSize);
    try {
        DIB = DecodeBmpFile(data);
    } catch (const EVelmoError &error) {
        throw EVelmoError(PictureErrorMessage(FileName, error.Message()));
    }
    if (!IsTrueColour(DIB))
        DIB = ToTrueColour(std::move(DIB));
}

// The source position of each target column (or row) of the resampler: the two
// neighbours and the weight of the second one, in units of 1/65536.
struct TSamplePos
{
    int First;
    int Second;
    qint64 Weight;
};

std::vector<TSamplePos> SamplePositions(int sourceSize, int targetSize)
{
    std::vector<TSamplePos> positions(static_cast<size_t>(targetSize));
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

void ResampleBilinear(const QImage &Source, QImage &Target)
{
    if (Source.isNull() || Target.isNull() || Source.width() == 0 || Source.height() == 0)
        return;
    if (!IsTrueColour(Target) || Source.format() != Target.format())
        throw EVelmoError(QStringLiteral("Картинки разной глубины цвета не масштабируются."));
    const int bpp = BytesPerPixel(Source);
    const std::vector<TSamplePos> xs = SamplePositions(Source.width(), Target.width());
    const std::vector<TSamplePos> ys = SamplePositions(Source.height(), Target.height());
    for (int y = 0; y < Target.height(); ++y) {
        const TSamplePos &sy = ys[size_t(y)];
        const uchar *row0 = Source.constScanLine(sy.First);
        const uchar *row1 = Source.constScanLine(sy.Second);
        const quint64 wy1 = quint64(sy.Weight);
        const quint64 wy0 = quint64(WeightOne) - wy1;
        uchar *out = Target.scanLine(y);
        for (int x = 0; x < Target.width(); ++x) {
            const TSamplePos &sx = xs[size_t(x)];
            const quint64 wx1 = quint64(sx.Weight);
            const quint64 wx0 = quint64(WeightOne) - wx1;
            const uchar *p00 = row0 + sx.First * bpp;
            const uchar *p01 = row0 + sx.Second * bpp;
            const uchar *p10 = row1 + sx.First * bpp;
            const uchar *p11 = row1 + sx.Second * bpp;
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

QSize FittedSize(QSize Size, int MaxWidth, int MaxHeight)
{
    // The proportion is held in double precision; the quotients and products with
    // it are taken in extended precision and cut toward zero, so 640x480 becomes
    // 399x300 as it always has.
    long double w = Size.width();
    long double h = Size.height();
    if (Size.height() < Size.width()) {
        const double r = double(Size.width()) / double(Size.height());
        if (w > MaxWidth) {
            w = MaxWidth;
            h = std::trunc(MaxWidth / static_cast<long double>(r));
        }
        if (h > MaxHeight) {
            h = MaxHeight;
            w = std::trunc(MaxHeight * static_cast<long double>(r));
        }
    } else {
        const double r = double(Size.height()) / double(Size.width());
        if (h > MaxHeight) {
            h = MaxHeight;
            w = std::trunc(MaxHeight / static_cast<long double>(r));
        }
        if (w > MaxWidth) {
            w = MaxWidth;
            h = std::trunc(MaxWidth * static_cast<long double>(r));
        }
    }
    // A picture thinner than the box's proportion keeps at least one pixel.
    return QSize(std::max(1, int(w)), std::max(1, int(h)));
}

void FitDIB(QImage &DIB, int MaxWidth, int MaxHeight)
{
    if (DIB.isNull())
        return;
    const QSize size = FittedSize(DIB.size(), MaxWidth, MaxHeight);
    if (size == DIB.size())
        return;
    QImage fitted(size, DIB.format());
    ResampleBilinear(DIB, fitted);
    DIB = fitted;
}

void LoadJpegFile(QImage &DIB, const QString &FileName)
{
    DIB = ReadWithQt(FileName, "jpeg");
}

void LoadGifFile(QImage &DIB, const QString &FileName)
{
    DIB = ReadWithQt(FileName, "gif");
}

void LoadPictureFile(const QString &FileName, QImage &DIB)
{
    const QString ext = QStringLiteral(".") + QFileInfo(FileName).suffix().toLower();
    if (ext == QLatin1String(".jpg") || ext == QLatin1String(".jpeg"))
        LoadJpegFile(DIB, FileName);
    else if (ext == QLatin1String(".bmp") || ext == QLatin1String(".dib"))
        LoadBmpFile(DIB, FileName);
    else if (ext == QLatin1String(".gif"))
        LoadGifFile(DIB, FileName);
}

void LoadPicture(const QString &FileName, QImage &Bitmap)
{
    QImage dib;
    LoadPictureFile(FileName, dib);
    if (dib.isNull())
        throw EVelmoError(PictureErrorMessage(FileName, QStringLiteral("неизвестный тип файла")));
    if (dib.width() > MaxPictureWidth || dib.height() > MaxPictureHeight)
        FitDIB(dib, MaxPictureWidth, MaxPictureHeight);
    Bitmap = dib;
}

void FitBitmap(QImage &Bitmap, int MaxWidth, int MaxHeight)
{
    if (Bitmap.isNull())
        return;
    if (!IsTrueColour(Bitmap) && FittedSize(Bitmap.size(), MaxWidth, MaxHeight) != Bitmap.size())
        Bitmap = ToTrueColour(std::move(Bitmap));
    FitDIB(Bitmap, MaxWidth, MaxHeight);
}

void StretchBitmap(const QImage &Source, QImage &Target)
{
    if (Source.isNull() || Target.isNull())
        return;
    if (!IsTrueColour(Target))
        Target = ToTrueColour(std::move(Target));
    if (Source.format() == Target.format())
        ResampleBilinear(Source, Target);
    else
        ResampleBilinear(Source.convertToFormat(Target.format()), Target);
}
