// Reading the artwork, and the canvas: a scene-sized or larger image, the guard of
// a drawing call, the board under everything.
#include "scene/VlmUtilsInternal.h"
#include "platform/VelmoError.h"
#include "store/BmpImage.h"
#include <QFile>
#include <QImageReader>
#include <QtMath>
#include <cstring>

namespace {

const QString ArtworkPrefix = QStringLiteral(":/artwork/");

// The board for a larger canvas, resampled once to the canvas's pixel size, so that
// drawing and restoring it are copies of whole pixels: restored parts meet the rest
// without a seam, and a hover repaint on a whole 4K screen does not resample the board.
// Only the board of the last canvas size is kept.
const QImage &BoardFor(const TCanvas &Canvas)
{
    QImage &Board = Canvas.artwork().memory().boardOfCanvasSize;
    const QSize Pixels(Canvas.device()->width(), Canvas.device()->height());
    if (Board.size() != Pixels)
        Board = VlmScene::ArtFor(Canvas)
                    .desk.scaled(Pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .convertToFormat(QImage::Format_RGB32);
    return Board;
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

QImage MakeSceneCanvas(qreal Scale)
{
    // Rounded to nearest, so that the scene drawn over its whole rectangle covers every pixel.
    QImage Canvas(qRound(SceneWidth * Scale), qRound(SceneHeight * Scale), QImage::Format_RGB32);
    Canvas.setDevicePixelRatio(Scale);
    Canvas.fill(Qt::white);
    return Canvas;
}

namespace VlmScene {

qreal CanvasRatio(const QPainter &Canvas)
{
    return Canvas.device() ? Canvas.device()->devicePixelRatio() : 1.0;
}

TCanvasGuard::TCanvasGuard(QPainter &Canvas) : FCanvas(Canvas)
{
    FCanvas.save();
    FCanvas.resetTransform();
    FCanvas.setClipping(false);
    FCanvas.setOpacity(1.0);
    FCanvas.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Stretched artwork keeps hard pixels at the scene's size; on a larger canvas the
    // sources are resampled to whatever scale it has, which needs smoothing.
    FCanvas.setRenderHint(QPainter::SmoothPixmapTransform, CanvasRatio(Canvas) != 1.0);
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

void RestoreBoard(TCanvas &Canvas, const QRect &R)
{
    const qreal Ratio = CanvasRatio(Canvas);
    if (Ratio == 1.0) {
        Canvas.drawImage(R.topLeft(), Canvas.artwork().pictures().desk, R);
        return;
    }
    const QRect Device = DevicePixels(R, Ratio);
    CopyDevicePixels(Canvas, BoardFor(Canvas), Device, Device.topLeft());
}

QRect DevicePixels(const QRect &R, qreal Ratio)
{
    return QRect(QPoint(qRound(R.left() * Ratio), qRound(R.top() * Ratio)),
                 QPoint(qRound((R.left() + R.width()) * Ratio) - 1, qRound((R.top() + R.height()) * Ratio) - 1));
}

// QPainter has no untransformed copy on a canvas with a device pixel ratio, so an image
// canvas of the same format gets its rows written directly, into the memory its painter
// paints on; another canvas gets the pixels drawn at the matching scene rectangle.
void CopyDevicePixels(QPainter &Canvas, const QImage &From, const QRect &Source, const QPoint &At)
{
    QPaintDevice *Target = Canvas.device();
    if (Target->devType() == QInternal::Image && static_cast<QImage *>(Target)->format() == From.format()) {
        const QImage &Image = *static_cast<QImage *>(Target);
        const QPoint Shift = At - Source.topLeft();
        const QRect R = Source.translated(Shift) & Image.rect() & From.rect().translated(Shift);
        const int PixelBytes = Image.depth() / 8;
        for (int y = R.top(); y <= R.bottom(); ++y)
            std::memcpy(const_cast<uchar *>(Image.constScanLine(y)) + R.left() * PixelBytes,
                        From.constScanLine(y - Shift.y()) + (R.left() - Shift.x()) * PixelBytes,
                        size_t(R.width()) * PixelBytes);
        return;
    }
    const qreal Ratio = Target->devicePixelRatio();
    Canvas.drawImage(QRectF(QPointF(At) / Ratio, QSizeF(Source.size()) / Ratio), From, QRectF(Source));
}

QImage CanvasPixels(const QPainter &Canvas, const QRect &Device)
{
    const QPaintDevice *Target = Canvas.device();
    if (!Target || Target->devType() != QInternal::Image)
        return QImage();
    return static_cast<const QImage *>(Target)->copy(Device);
}

void PaintBoard(TCanvas &Canvas)
{
    if (CanvasRatio(Canvas) == 1.0)
        Canvas.drawImage(QRect(0, 0, GetCanvasWidth(Canvas), GetCanvasHeight(Canvas)), Canvas.artwork().pictures().desk);
    else
        CopyDevicePixels(Canvas, BoardFor(Canvas), QRect(0, 0, Canvas.device()->width(), Canvas.device()->height()),
                         QPoint(0, 0));
}

} // namespace VlmScene
