// The scene's artwork: its pictures at the scene's size and for larger canvases,
// read when first needed, and what the scene remembers between drawings.
#include "scene/SceneArtwork.h"
#include "platform/VelmoError.h"
#include "scene/Transparency.h"
#include "scene/QuestionSceneInternal.h"

namespace {

const QRgb KeyColor = qRgb(35, 113, 115); // "Rope" and "Btn" are drawn on it; it is never painted
constexpr int FrameTopBar = 6;            // the height of the top bar of the board's frame in "Desk"

// The factor of the larger sources used at a device pixel ratio: sources are stored
// at two and four times the size, and each is drawn at most slightly enlarged
// on the screens that matter (a whole 1920x1080 or 3840x2160 screen, a ratio of 2).
int sourceFactor(qreal ratio)
{
    return ratio <= 2 ? 2 : 4;
}

QImage keyed(const QImage &picture)
{
    QImage result = withTransparentColour(picture, KeyColor).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    result.setDevicePixelRatio(picture.devicePixelRatio());
    return result;
}

QColor meanOfTopBar(const QImage &desk)
{
    qint64 red = 0, green = 0, blue = 0, count = 0;
    for (int y = 0; y < qMin(FrameTopBar, desk.height()); ++y)
        for (int x = FrameTopBar; x < desk.width() - FrameTopBar; ++x) {
            const QRgb pixel = desk.pixel(x, y);
            red += qRed(pixel);
            green += qGreen(pixel);
            blue += qBlue(pixel);
            ++count;
        }
    if (count == 0)
        return QColor(Qt::black);
    return QColor(int(red / count), int(green / count), int(blue / count));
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
    read.desk = loadArtwork(QStringLiteral("Desk"));
    read.rope = withTransparentColour(loadArtwork(QStringLiteral("Rope")), KeyColor);
    read.defaultPicture = loadArtwork(QStringLiteral("DefBmp"));
    read.answerCard = loadArtwork(QStringLiteral("AwrBG"));
    read.pin = withTransparentColour(loadArtwork(QStringLiteral("Btn")), KeyColor);
    read.sheet = loadArtwork(QStringLiteral("ImgBG"));
    read.leftShadow = loadArtwork(QStringLiteral("LShdw"));
    read.bottomShadow = loadArtwork(QStringLiteral("BShdw"));
    // Kept only whole: a picture missing leaves the artwork unread, to be tried again.
    m_memory->frameColour = meanOfTopBar(read.desk);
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
        return loadArtwork(name);
    const int factor = sourceFactor(ratio);
    const QString larger = name + QStringLiteral("@%1x").arg(factor);
    auto &sources = m_memory->largerSources;
    auto found = sources.constFind(larger);
    if (found != sources.constEnd())
        return *found;
    QImage picture;
    try {
        picture = loadArtwork(larger);
        picture.setDevicePixelRatio(factor);
    } catch (const VelmoError &) {
        picture = loadArtwork(name); // an artist's picture without larger sources is drawn enlarged
    }
    sources.insert(larger, picture);
    return picture;
}

void SceneArtwork::setHighContrast(bool on)
{
    if (on != m_highContrast)
        m_memory->paintedCards.clear(); // faces of the other look
    m_highContrast = on;
}

void SceneArtwork::forgetTextLayouts()
{
    m_memory->wraps.clear();
    m_memory->wrappedChars = 0;
    m_memory->fonts.clear();
}

namespace VlmScene {

const ScenePictures &artFor(const SceneCanvas &canvas)
{
    SceneArtwork &artwork = canvas.artwork();
    const qreal ratio = canvasRatio(canvas);
    if (ratio == 1.0)
        return artwork.pictures();
    auto &sets = artwork.memory().largerSets;
    auto found = sets.find(sourceFactor(ratio));
    if (found == sets.end()) {
        const auto opaque = [&artwork, ratio](const char *name) {
            const QImage picture = artwork.forRatio(QLatin1String(name), ratio);
            QImage result = picture.convertToFormat(QImage::Format_RGB32);
            result.setDevicePixelRatio(picture.devicePixelRatio());
            return result;
        };
        const ScenePictures art{opaque("Desk"),   keyed(artwork.forRatio(QStringLiteral("Rope"), ratio)),
                                opaque("DefBmp"), opaque("AwrBG"),
                                keyed(artwork.forRatio(QStringLiteral("Btn"), ratio)),
                                opaque("ImgBG"),  opaque("LShdw"),
                                opaque("BShdw")};
        found = sets.emplace(sourceFactor(ratio), art).first;
    }
    return found->second;
}

} // namespace VlmScene
