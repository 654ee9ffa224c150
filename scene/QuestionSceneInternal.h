#pragma once
#include "scene/QuestionScene.h"
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <map>
#include <memory>

// Shared by the QuestionScene*.cpp files only: the scene's fixed values, its fonts and
// a guard that makes every drawing call independent of what the caller left on
// the painter.

namespace VlmScene {

// Board layout
inline constexpr int BoardMargin = 10;     // free board around the question column, answers area, cards
inline constexpr int TextInset = 4;        // text boxes lie this far inside their rectangles
inline constexpr int SheetPadding = 8;     // paper around the picture on every side
inline constexpr int SheetMinWidth = 200;  // the sheet artwork's size
inline constexpr int SheetMinHeight = 250;
inline constexpr int MaxPictureHeight = 300; // the editor never keeps a taller picture
inline constexpr int TallestSheetHeight = MaxPictureHeight + 2 * SheetPadding;
inline constexpr int CardGap = 10;
inline constexpr int CardMaxWidth = 200;   // the card artwork's width
inline constexpr int ButtonPadding = 20;   // paper around the show-answers text

// Text styles
inline const QString SceneFontName = QStringLiteral("Times New Roman");
inline constexpr int QuestionFontSize = 22;
inline constexpr int AnswerMaxFontSize = 20;
inline constexpr int AnswerMinFontSize = 14;
inline constexpr int ResultFontSize = 20;
inline constexpr int ShowAnswersFontSize = 20;
inline const QColor QuestionColor(207, 225, 242);
inline const QColor AnswerColor(0, 128, 0);
inline const QColor RightWordColor(207, 225, 242);
inline const QColor WrongWordColor(255, 128, 128);
inline const QColor ShowAnswersColor(183, 108, 72);

// The same texts in high contrast (SceneArtwork::setHighContrast), on the darkened
// board or on the paper.
inline const QColor StrongQuestionColor(255, 255, 255);
inline const QColor StrongAnswerColor(0, 90, 0);
inline const QColor StrongRightWordColor(255, 255, 255);
inline const QColor StrongWrongWordColor(255, 175, 175);
inline const QColor StrongShowAnswersColor(110, 50, 20);
// How much black lies over the board in high contrast, and the frame round a lit card.
inline constexpr int BoardShade = 130;
inline const QColor LitFrameColor(0, 0, 0);
inline constexpr int LitFrameWidth = 3;

// A text colour as the canvas's look wants it: normal, or strong in high contrast.
QColor textColor(SceneCanvas &canvas, const QColor &normal, const QColor &strong);
inline const QString RightWord = QStringLiteral("Правильно!");
inline const QString WrongWord = QStringLiteral("Ошибка");
inline const QString ShowAnswersText = QStringLiteral("Показать варианты ответа");

// A scene font with its metrics, made once per name, size and slant for each
// artwork object.
struct SceneFont
{
    QFont font;
    QFontMetrics metrics;
    int lineHeight; // the height of "A": ascent plus descent
};
const SceneFont &sceneFont(const SceneCanvas &canvas, const QString &name, int size, bool italic = false);

// The width of text in font, measured as a whole, trailing spaces included.
int textWidth(const SceneFont &font, const QString &text);

// splitText without touching the painter; the results are remembered per font, box
// and text in the canvas's artwork object, so repaints do not wrap the same texts again.
bool wrapText(const SceneCanvas &canvas, const SceneFont &font, const QRect &rect, const QString &text, QStringList &lines);

// Paints lines in rect, each centred across, the block placed as placement says.
void paintLines(QPainter &canvas, const QRect &rect, const QStringList &lines, const SceneFont &font, const QColor &color,
                int placement);

// The pictures a drawing call paints with. On a canvas of device pixel ratio 1 they
// are the artwork's pictures themselves; on a larger one, their larger sources with
// the device pixel ratio set, so that a picture drawn at a point keeps its size in
// scene coordinates. Sizes used for the layout are always taken from the pictures
// at the scene's size.
const ScenePictures &artFor(const SceneCanvas &canvas);

// The device pixel ratio of the canvas: 1 for a scene-sized image.
qreal canvasRatio(const QPainter &canvas);

// Saves the painter, resets everything a drawing call does not set itself
// (transform, clip, opacity, composition, smoothing) and restores it on exit.
class CanvasGuard
{
public:
    explicit CanvasGuard(QPainter &canvas);
    ~CanvasGuard();
    CanvasGuard(const CanvasGuard &) = delete;
    CanvasGuard &operator=(const CanvasGuard &) = delete;

private:
    QPainter &m_canvas;
};

// Copies rect of the board artwork to the same place on the canvas.
void restoreBoard(SceneCanvas &canvas, const QRect &rect);

// Paints the board over the whole canvas, as restoreBoard restores it.
void paintBoard(SceneCanvas &canvas);

// The device pixels of a canvas of device pixel ratio `ratio` whose centres lie in rect.
QRect devicePixels(const QRect &rect, qreal ratio);

// Copies the pixels source of from to the canvas's device pixels starting at `at`, one to one.
void copyDevicePixels(QPainter &canvas, const QImage &from, const QRect &source, const QPoint &at);

// The device pixels device of an image canvas, or a null image for another device.
QImage canvasPixels(const QPainter &canvas, const QRect &device);

// ---------------------------------------------------------------------------
// What an artwork object keeps for the scene's drawing code.

// A card painted on a larger canvas, by what its face depends on.
struct CardKey
{
    QRect card;
    QString answer;
    bool highlighted;
    qreal ratio;
    bool operator==(const CardKey &other) const = default;
};

inline size_t qHash(const CardKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.card.x(), key.card.y(), key.card.width(), key.card.height(), key.answer,
                      key.highlighted, key.ratio);
}

// A wrap, by everything its result depends on.
struct WrapKey
{
    const SceneFont *font;
    int width;
    int lineLimit;
    QString text;
    bool operator==(const WrapKey &other) const = default;
};

inline size_t qHash(const WrapKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.font, key.width, key.lineLimit, key.text);
}

struct WrapResult
{
    QStringList lines;
    bool fits;
};

struct SceneMemory
{
    // The pictures at the scene's size, empty until read, and the frame's colour.
    ScenePictures pictures;
    QColor frameColour;
    // Larger sources by resource name ("Desk@2x"), and the scene's sets of them by factor.
    QHash<QString, QImage> largerSources;
    std::map<int, ScenePictures> largerSets;
    // The board resampled to the pixel size of the last larger canvas drawn on.
    QImage boardOfCanvasSize;
    // Cards painted on larger canvases, as device pixels (QuestionSceneDraw.cpp).
    QHash<CardKey, QImage> paintedCards;
    // Fonts by name, size and slant, and remembered wraps with the characters they hold
    // (QuestionSceneText.cpp).
    QHash<QString, std::shared_ptr<SceneFont>> fonts;
    QHash<WrapKey, WrapResult> wraps;
    qsizetype wrappedChars = 0;
};

} // namespace VlmScene
