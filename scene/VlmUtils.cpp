// Artwork of the scene: loading, the key colour, the shared bitmaps.
#include "scene/VlmUtilsInternal.h"
#include "platform/VelmoError.h"
#include "store/BmpImage.h"
#include "ui/Pictures.h"
#include <QFile>
#include <QImageReader>

QImage BmpDesk, BmpRope, BmpDefPicture, BmpAnswerBG, BmpPin, BmpPictureBG, BmpLeftShadow, BmpBottomShadow;

namespace {

const QString ArtworkPrefix = QStringLiteral(":/artwork/");
const QRgb KeyColor = qRgb(35, 113, 115); // "Rope" and "Btn" are drawn on it; it is never painted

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
    BmpRope = WithTransparentColour(LoadArtwork(QStringLiteral("Rope")), KeyColor);
    BmpDefPicture = LoadArtwork(QStringLiteral("DefBmp"));
    BmpAnswerBG = LoadArtwork(QStringLiteral("AwrBG"));
    BmpPin = WithTransparentColour(LoadArtwork(QStringLiteral("Btn")), KeyColor);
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
