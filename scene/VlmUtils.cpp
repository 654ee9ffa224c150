// Artwork of the scene: loading, the key colour, the shared bitmaps.
#include "scene/VlmUtilsInternal.h"
#include "platform/VelmoError.h"
#include "store/BmpImage.h"
#include <QFile>
#include <QImageReader>

QImage BmpDesk, BmpRope, BmpDefPicture, BmpAnswerBG, BmpPin, BmpPictureBG, BmpLeftShadow, BmpBottomShadow;

namespace {

const QString ArtworkPrefix = QStringLiteral(":/artwork/");
const QRgb KeyColor = qRgb(35, 113, 115); // "Rope" and "Btn" are drawn on it; it is never painted

// The picture with every pixel of the key colour made fully transparent.
QImage WithKeyTransparent(const QImage &Picture)
{
    QImage Result = Picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < Result.height(); ++y) {
        QRgb *Line = reinterpret_cast<QRgb *>(Result.scanLine(y));
        for (int x = 0; x < Result.width(); ++x)
            if ((Line[x] & RGB_MASK) == (KeyColor & RGB_MASK))
                Line[x] = 0;
    }
    return Result;
}

} // namespace

QImage LoadArtwork(const QString &Name)
{
    // Read with a known format: letting Qt guess loads every image plugin, which
    // costs more at start-up than all the pictures together.
    QImage Picture;
    QFile Bmp(ArtworkPrefix + Name + QStringLiteral(".bmp"));
    if (Bmp.open(QIODevice::ReadOnly)) {
        try {
            Picture = DecodeBmp(Bmp.readAll());
        } catch (const EVelmoError &) {
        }
    } else {
        QImageReader Png(ArtworkPrefix + Name + QStringLiteral(".png"), "png");
        Png.setAutoDetectImageFormat(false);
        Picture = Png.read();
    }
    if (Picture.isNull())
        throw EVelmoError(QStringLiteral("Не найден рисунок \"%1\" среди ресурсов программы.").arg(Name));
    return Picture;
}

void LoadSceneBitmaps()
{
    BmpDesk = LoadArtwork(QStringLiteral("Desk"));
    BmpRope = WithKeyTransparent(LoadArtwork(QStringLiteral("Rope")));
    BmpDefPicture = LoadArtwork(QStringLiteral("DefBmp"));
    BmpAnswerBG = LoadArtwork(QStringLiteral("AwrBG"));
    BmpPin = WithKeyTransparent(LoadArtwork(QStringLiteral("Btn")));
    BmpPictureBG = LoadArtwork(QStringLiteral("ImgBG"));
    BmpLeftShadow = LoadArtwork(QStringLiteral("LShdw"));
    BmpBottomShadow = LoadArtwork(QStringLiteral("BShdw"));
}

void FreeSceneBitmaps()
{
    BmpDesk = QImage();
    BmpRope = QImage();
    BmpDefPicture = QImage();
    BmpAnswerBG = QImage();
    BmpPin = QImage();
    BmpPictureBG = QImage();
    BmpLeftShadow = QImage();
    BmpBottomShadow = QImage();
    VlmScene::ClearTextCache();
}

namespace VlmScene {

TCanvasGuard::TCanvasGuard(QPainter &Canvas) : FCanvas(Canvas)
{
    FCanvas.save();
    FCanvas.resetTransform();
    FCanvas.setClipping(false);
    FCanvas.setOpacity(1.0);
    FCanvas.setCompositionMode(QPainter::CompositionMode_SourceOver);
    FCanvas.setRenderHint(QPainter::SmoothPixmapTransform, false); // stretched artwork keeps hard pixels
    FCanvas.setRenderHint(QPainter::Antialiasing, false);
    FCanvas.setRenderHint(QPainter::TextAntialiasing, true);
    FCanvas.setBackgroundMode(Qt::TransparentMode);
    FCanvas.setLayoutDirection(Qt::LeftToRight);
    FCanvas.setBrush(Qt::NoBrush);
}

TCanvasGuard::~TCanvasGuard()
{
    FCanvas.restore();
}

void RestoreBoard(QPainter &Canvas, const QRect &R)
{
    Canvas.drawImage(R.topLeft(), BmpDesk, R);
}

} // namespace VlmScene
