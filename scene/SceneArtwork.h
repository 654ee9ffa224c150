#pragma once
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>
#include <memory>

// The pictures the question scene is drawn from, at one size.
struct ScenePictures
{
    QImage desk;           // "Desk": the board in its wooden frame
    QImage rope;           // "Rope": the cord, its key colour transparent
    QImage defaultPicture; // "DefBmp": the picture of a question without its own
    QImage answerCard;     // "AwrBG": the paper of an answer card
    QImage pin;            // "Btn": the pin, its key colour transparent
    QImage sheet;          // "ImgBG": the paper sheet under the picture
    QImage leftShadow;     // "LShdw" and "BShdw": the shadow strips of a card or sheet
    QImage bottomShadow;
};

namespace VlmScene {
struct SceneMemory;
}

// The scene's artwork, and what the scene remembers between drawings: its fonts,
// wrapped texts, the artwork for larger canvases and cards painted on them. A
// program (or a test, a tool, a benchmark) makes one after its application object,
// draws every scene with it and destroys it before the application object, which
// its fonts must not outlive; two objects share nothing.
//
// The pictures are read when a drawing first needs them, so that a program can
// show its first window before reading them; load() reads them at once, to report
// a missing one before anything is drawn.
class SceneArtwork
{
public:
    SceneArtwork();
    ~SceneArtwork();
    SceneArtwork(const SceneArtwork &) = delete;
    SceneArtwork &operator=(const SceneArtwork &) = delete;

    // Reads the pictures unless they are read; throws VelmoError when a resource is missing.
    void load();
    bool loaded() const;

    // The pictures at the scene's own size, read when first asked for.
    const ScenePictures &pictures();

    // The colour of the board's wooden frame, for the space around a scene shown
    // smaller than its surroundings: the mean of the frame's top bar in "Desk".
    QColor frameColour();

    // The picture name for a canvas of device pixel ratio `ratio`: above 1, the stored
    // source drawn at two or four times its size, with that device pixel ratio set,
    // so it is drawn at its usual size in scene coordinates; otherwise, or when there
    // is no larger source, loadArtwork(name). Larger sources are read once, when first asked for.
    QImage forRatio(const QString &name, qreal ratio);

    // High contrast: the board drawn darker, every text of the scene in a colour at
    // least 4.5 times as bright or as dark as what is behind it, and a dark frame
    // round a lit card. Off, every pixel is what it has always been.
    void setHighContrast(bool on);
    bool highContrast() const { return m_highContrast; }

    // Forgets the remembered fonts and wraps (benchmarks measure fresh layouts with it).
    void forgetTextLayouts();

    // What the scene's own drawing code keeps here.
    VlmScene::SceneMemory &memory() { return *m_memory; }

private:
    std::unique_ptr<VlmScene::SceneMemory> m_memory;
    bool m_highContrast = false;
};

// A painter on a scene canvas together with the artwork it draws with: every
// drawing and measuring call of the scene takes one.
class SceneCanvas : public QPainter
{
public:
    SceneCanvas(QPaintDevice *device, SceneArtwork &artwork) : QPainter(device), m_artwork(artwork) {}

    SceneArtwork &artwork() const { return m_artwork; }

private:
    SceneArtwork &m_artwork;
};
