// The scene's artwork: its pictures at the scene's size and for larger canvases,
// read when first needed, and what the scene remembers between drawings.
#include "scene/SceneArtwork.h"
#include "platform/VelmoError.h"
#include "scene/Transparency.h"
#include "scene/VlmUtilsInternal.h"

namespace {

const QRgb KeyColor = qRgb(35, 113, 115); // "Rope" and "Btn" are drawn on it; it is never painted
constexpr int FrameTopBar = 6;            // the height of the top bar of the board's frame in "Desk"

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

SceneArtwork::SceneArtwork() : m_memory(std::make_unique<VlmScene::SceneMemory>()) {}

SceneArtwork::~SceneArtwork() = default;

bool SceneArtwork::loaded() const
{
    return !m_memory->pictures.desk.isNull();
}

void SceneArtwork::load()
{
    if (loaded())
        return;
    ScenePictures read;
    read.desk = LoadArtwork(QStringLiteral("Desk"));
    read.rope = WithTransparentColour(LoadArtwork(QStringLiteral("Rope")), KeyColor);
    read.defaultPicture = LoadArtwork(QStringLiteral("DefBmp"));
    read.answerCard = LoadArtwork(QStringLiteral("AwrBG"));
    read.pin = WithTransparentColour(LoadArtwork(QStringLiteral("Btn")), KeyColor);
    read.sheet = LoadArtwork(QStringLiteral("ImgBG"));
    read.leftShadow = LoadArtwork(QStringLiteral("LShdw"));
    read.bottomShadow = LoadArtwork(QStringLiteral("BShdw"));
    // Kept only whole: a picture missing leaves the artwork unread, to be tried again.
    m_memory->frameColour = MeanOfTopBar(read.desk);
    m_memory->pictures = std::move(read);
}

const ScenePictures &SceneArtwork::pictures()
{
    load();
    return m_memory->pictures;
}

QColor SceneArtwork::frameColour()
{
    load();
    return m_memory->frameColour;
}

QImage SceneArtwork::forRatio(const QString &name, qreal ratio)
{
    if (ratio <= 1)
        return LoadArtwork(name);
    const int factor = SourceFactor(ratio);
    const QString larger = name + QStringLiteral("@%1x").arg(factor);
    auto &sources = m_memory->largerSources;
    auto found = sources.constFind(larger);
    if (found != sources.constEnd())
        return *found;
    QImage picture;
    try {
        picture = LoadArtwork(larger);
        picture.setDevicePixelRatio(factor);
    } catch (const EVelmoError &) {
        picture = LoadArtwork(name); // an artist's picture without larger sources is drawn enlarged
    }
    sources.insert(larger, picture);
    return picture;
}

void SceneArtwork::forgetTextLayouts()
{
    m_memory->wraps.clear();
    m_memory->wrappedChars = 0;
    m_memory->fonts.clear();
}

namespace VlmScene {

const ScenePictures &ArtFor(const TCanvas &Canvas)
{
    SceneArtwork &Artwork = Canvas.artwork();
    const qreal Ratio = CanvasRatio(Canvas);
    if (Ratio == 1.0)
        return Artwork.pictures();
    auto &Sets = Artwork.memory().largerSets;
    auto Found = Sets.find(SourceFactor(Ratio));
    if (Found == Sets.end()) {
        const auto Opaque = [&Artwork, Ratio](const char *Name) {
            const QImage Picture = Artwork.forRatio(QLatin1String(Name), Ratio);
            QImage Result = Picture.convertToFormat(QImage::Format_RGB32);
            Result.setDevicePixelRatio(Picture.devicePixelRatio());
            return Result;
        };
        const ScenePictures Art{Opaque("Desk"),   Keyed(Artwork.forRatio(QStringLiteral("Rope"), Ratio)),
                                Opaque("DefBmp"), Opaque("AwrBG"),
                                Keyed(Artwork.forRatio(QStringLiteral("Btn"), Ratio)),
                                Opaque("ImgBG"),  Opaque("LShdw"),
                                Opaque("BShdw")};
        Found = Sets.emplace(SourceFactor(Ratio), Art).first;
    }
    return Found->second;
}

} // namespace VlmScene
