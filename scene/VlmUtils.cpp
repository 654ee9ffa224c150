// Artwork of the scene: loading, the key colour, the shared bitmaps.
#include "scene/VlmUtilsInternal.h"
#include "platform/VelmoError.h"
#include "store/BmpImage.h"
#include "scene/Transparency.h"
#include <QFile>
#include <QHash>
#include <QImageReader>
#include <QtMath>
#include <cstring>
#include <map>

QImage BmpDesk, BmpRope, BmpDefPicture, BmpAnswerBG, BmpPin, BmpPictureBG, BmpLeftShadow, BmpBottomShadow;

namespace {

const QString ArtworkPrefix = QStringLiteral(":/artwork/");
const QRgb KeyColor = qRgb(35, 113, 115); // "Rope" and "Btn" are drawn on it; it is never painted
constexpr int FrameTopBar = 6;            // the height of the top bar of the board's frame in "Desk"

QColor FrameColour;

// Larger sources by resource name ("Desk@2x"), and the scene's sets of them by factor.
QHash<QString, QImage> &LargerSources()
{
    static QHash<QString, QImage> Sources;
    return Sources;
}

std::map<int, VlmScene::TSceneArt> &LargerArtSets()
{
    static std::map<int, VlmScene::TSceneArt> Sets;
    return Sets;
}

// The factor of the larger sources used at a device pixel ratio: sources are stored
// at two and four times the size, and each is drawn at most slightly enlarged
// on the screens that matter (a whole 1920x1080 or 3840x2160 screen, a ratio of 2).
int SourceFactor(qreal Ratio)
{
    return Ratio <= 2 ? 2 : 4;
}

QImage Keyed(const QImage &Picture)
{
    QImage Result = WithTransparentColour(Picture, KeyColor).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    Result.setDevicePixelRatio(Picture.devicePixelRatio());
    return Result;
}

// The board for a larger canvas, resampled once to the canvas's pixel size, so that
// drawing and restoring it are copies of whole pixels: restored parts meet the rest
// without a seam, and a hover repaint on a whole 4K screen does not resample the board.
// Only the board of the last canvas size is kept.
QImage &BoardOfCanvasSize()
{
    static QImage Board;
    return Board;
}

const QImage &BoardFor(const QPainter &Canvas)
{
    QImage &Board = BoardOfCanvasSize();
    const QSize Pixels(Canvas.device()->width(), Canvas.device()->height());
    if (Board.size() != Pixels)
        Board = VlmScene::ArtFor(Canvas)
                    .Desk.scaled(Pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .convertToFormat(QImage::Format_RGB32);
    return Board;
}

QColor MeanOfTopBar(const QImage &Desk)
{
    qint64 Red = 0, Green = 0, Blue = 0, Count = 0;
    for (int y = 0; y < qMin(FrameTopBar, Desk.height()); ++y)
        for (int x = FrameTopBar; x < Desk.width() - FrameTopBar; ++x) {
            const QRgb C = Desk.pixel(x, y);
            Red += qRed(C);
            Green += qGreen(C);
            Blue += qBlue(C);
            ++Count;
        }
    if (Count == 0)
        return QColor(Qt::black);
    return QColor(int(Red / Count), int(Green / Count), int(Blue / Count));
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

QImage LoadArtworkForRatio(const QString &Name, qreal Ratio)
{
    if (Ratio <= 1)
        return LoadArtwork(Name);
    const int Factor = SourceFactor(Ratio);
    const QString Larger = Name + QStringLiteral("@%1x").arg(Factor);
    auto &Sources = LargerSources();
    auto Found = Sources.constFind(Larger);
    if (Found != Sources.constEnd())
        return *Found;
    QImage Picture;
    try {
        Picture = LoadArtwork(Larger);
        Picture.setDevicePixelRatio(Factor);
    } catch (const EVelmoError &) {
        Picture = LoadArtwork(Name); // an artist's picture without larger sources is drawn enlarged
    }
    Sources.insert(Larger, Picture);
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

QColor BoardFrameColour()
{
    EnsureSceneBitmaps();
    return FrameColour;
}

void EnsureSceneBitmaps()
{
    if (BmpDesk.isNull())
        LoadSceneBitmaps();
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
    FrameColour = MeanOfTopBar(BmpDesk);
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
    LargerArtSets().clear();
    LargerSources().clear();
    BoardOfCanvasSize() = QImage();
    VlmScene::ForgetPaintedCards();
    VlmScene::ClearTextCache();
}

namespace VlmScene {

qreal CanvasRatio(const QPainter &Canvas)
{
    return Canvas.device() ? Canvas.device()->devicePixelRatio() : 1.0;
}

TSceneArt ArtFor(const QPainter &Canvas)
{
    const qreal Ratio = CanvasRatio(Canvas);
    if (Ratio == 1.0)
        return TSceneArt{BmpDesk, BmpRope, BmpDefPicture, BmpAnswerBG, BmpPin, BmpPictureBG, BmpLeftShadow, BmpBottomShadow};
    auto &Sets = LargerArtSets();
    auto Found = Sets.find(SourceFactor(Ratio));
    if (Found == Sets.end()) {
        const auto Opaque = [Ratio](const char *Name) {
            const QImage Picture = LoadArtworkForRatio(QLatin1String(Name), Ratio);
            QImage Result = Picture.convertToFormat(QImage::Format_RGB32);
            Result.setDevicePixelRatio(Picture.devicePixelRatio());
            return Result;
        };
        const TSceneArt Art{Opaque("Desk"),   Keyed(LoadArtworkForRatio(QStringLiteral("Rope"), Ratio)),
                            Opaque("DefBmp"), Opaque("AwrBG"),
                            Keyed(LoadArtworkForRatio(QStringLiteral("Btn"), Ratio)),
                            Opaque("ImgBG"),  Opaque("LShdw"),
                            Opaque("BShdw")};
        Found = Sets.emplace(SourceFactor(Ratio), Art).first;
    }
    return Found->second;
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

void RestoreBoard(QPainter &Canvas, const QRect &R)
{
    const qreal Ratio = CanvasRatio(Canvas);
    if (Ratio == 1.0) {
        Canvas.drawImage(R.topLeft(), BmpDesk, R);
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

void PaintBoard(QPainter &Canvas)
{
    if (CanvasRatio(Canvas) == 1.0)
        Canvas.drawImage(QRect(0, 0, GetCanvasWidth(Canvas), GetCanvasHeight(Canvas)), BmpDesk);
    else
        CopyDevicePixels(Canvas, BoardFor(Canvas), QRect(0, 0, Canvas.device()->width(), Canvas.device()->height()),
                         QPoint(0, 0));
}

} // namespace VlmScene
