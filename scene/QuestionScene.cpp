// Reading the artwork, and the canvas: a scene-sized or larger image, the guard of
// a drawing call, the board under everything.
#include "scene/QuestionSceneInternal.h"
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
const QImage &boardFor(const SceneCanvas &canvas)
{
    QImage &board = canvas.artwork().memory().boardOfCanvasSize;
    const QSize pixels(canvas.device()->width(), canvas.device()->height());
    if (board.size() != pixels)
        board = VlmScene::artFor(canvas)
                    .desk.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .convertToFormat(QImage::Format_RGB32);
    return board;
}

} // namespace

QImage loadArtwork(const QString &name)
{
    // Read with a known format: letting Qt guess loads every image plugin, which
    // costs more at start-up than all the pictures together.
    QImage picture;
    QFile bmp(ArtworkPrefix + name + QStringLiteral(".bmp"));
    if (bmp.open(QIODevice::ReadOnly)) {
        try {
            picture = decodeBmp(bmp.readAll());
        } catch (const VelmoError &) {
        }
    } else {
        QImageReader png(ArtworkPrefix + name + QStringLiteral(".png"), "png");
        png.setAutoDetectImageFormat(false);
        picture = png.read();
    }
    if (picture.isNull())
        throw VelmoError(QStringLiteral("Не найден рисунок \"%1\" среди ресурсов программы.").arg(name));
    return picture;
}

QImage makeSceneCanvas(qreal scale)
{
    // Rounded to nearest, so that the scene drawn over its whole rectangle covers every pixel.
    QImage canvas(qRound(SceneWidth * scale), qRound(SceneHeight * scale), QImage::Format_RGB32);
    canvas.setDevicePixelRatio(scale);
    canvas.fill(Qt::white);
    return canvas;
}

namespace VlmScene {

qreal canvasRatio(const QPainter &canvas)
{
    return canvas.device() ? canvas.device()->devicePixelRatio() : 1.0;
}

CanvasGuard::CanvasGuard(QPainter &canvas) : m_canvas(canvas)
{
    m_canvas.save();
    m_canvas.resetTransform();
    m_canvas.setClipping(false);
    m_canvas.setOpacity(1.0);
    m_canvas.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Stretched artwork keeps hard pixels at the scene's size; on a larger canvas the
    // sources are resampled to whatever scale it has, which needs smoothing.
    m_canvas.setRenderHint(QPainter::SmoothPixmapTransform, canvasRatio(canvas) != 1.0);
    m_canvas.setRenderHint(QPainter::Antialiasing, false);
    m_canvas.setRenderHint(QPainter::TextAntialiasing, true);
    m_canvas.setBackgroundMode(Qt::TransparentMode);
    m_canvas.setLayoutDirection(Qt::LeftToRight);
    m_canvas.setBrush(Qt::NoBrush);
}

CanvasGuard::~CanvasGuard()
{
    m_canvas.restore();
}

QColor textColor(SceneCanvas &canvas, const QColor &normal, const QColor &strong)
{
    return canvas.artwork().highContrast() ? strong : normal;
}

namespace {

// In high contrast the board lies in shade, so that light text stands out on every streak.
void shadeBoard(SceneCanvas &canvas, const QRect &rect)
{
    if (canvas.artwork().highContrast())
        canvas.fillRect(rect, QColor(0, 0, 0, BoardShade));
}

} // namespace

void restoreBoard(SceneCanvas &canvas, const QRect &rect)
{
    const qreal ratio = canvasRatio(canvas);
    if (ratio == 1.0) {
        canvas.drawImage(rect.topLeft(), canvas.artwork().pictures().desk, rect);
    } else {
        const QRect device = devicePixels(rect, ratio);
        copyDevicePixels(canvas, boardFor(canvas), device, device.topLeft());
    }
    shadeBoard(canvas, rect);
}

QRect devicePixels(const QRect &rect, qreal ratio)
{
    return QRect(QPoint(qRound(rect.left() * ratio), qRound(rect.top() * ratio)),
                 QPoint(qRound((rect.left() + rect.width()) * ratio) - 1, qRound((rect.top() + rect.height()) * ratio) - 1));
}

// QPainter has no untransformed copy on a canvas with a device pixel ratio, so an image
// canvas of the same format gets its rows written directly, into the memory its painter
// paints on; another canvas gets the pixels drawn at the matching scene rectangle.
void copyDevicePixels(QPainter &canvas, const QImage &from, const QRect &source, const QPoint &at)
{
    QPaintDevice *target = canvas.device();
    if (target->devType() == QInternal::Image && static_cast<QImage *>(target)->format() == from.format()) {
        const QImage &image = *static_cast<QImage *>(target);
        const QPoint shift = at - source.topLeft();
        const QRect rect = source.translated(shift) & image.rect() & from.rect().translated(shift);
        const int pixelBytes = image.depth() / 8;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            std::memcpy(const_cast<uchar *>(image.constScanLine(y)) + rect.left() * pixelBytes,
                        from.constScanLine(y - shift.y()) + (rect.left() - shift.x()) * pixelBytes,
                        size_t(rect.width()) * pixelBytes);
        return;
    }
    const qreal ratio = target->devicePixelRatio();
    canvas.drawImage(QRectF(QPointF(at) / ratio, QSizeF(source.size()) / ratio), from, QRectF(source));
}

QImage canvasPixels(const QPainter &canvas, const QRect &device)
{
    const QPaintDevice *target = canvas.device();
    if (!target || target->devType() != QInternal::Image)
        return QImage();
    return static_cast<const QImage *>(target)->copy(device);
}

void paintBoard(SceneCanvas &canvas)
{
    if (canvasRatio(canvas) == 1.0)
        canvas.drawImage(QRect(0, 0, getCanvasWidth(canvas), getCanvasHeight(canvas)), canvas.artwork().pictures().desk);
    else
        copyDevicePixels(canvas, boardFor(canvas), QRect(0, 0, canvas.device()->width(), canvas.device()->height()),
                         QPoint(0, 0));
    shadeBoard(canvas, QRect(0, 0, getCanvasWidth(canvas), getCanvasHeight(canvas)));
}

} // namespace VlmScene
