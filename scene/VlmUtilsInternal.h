#pragma once
#include "scene/VlmUtils.h"
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <map>
#include <memory>

// Shared by the VlmUtils*.cpp files only: the scene's fixed values, its fonts and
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
inline const QString RightWord = QStringLiteral("Правильно!");
inline const QString WrongWord = QStringLiteral("Ошибка");
inline const QString ShowAnswersText = QStringLiteral("Показать варианты ответа");

// A scene font with its metrics, made once per name, size and slant for each
// artwork object.
struct TSceneFont
{
    QFont Font;
    QFontMetrics Metrics;
    int LineHeight; // the height of "A": ascent plus descent
};
const TSceneFont &SceneFont(const TCanvas &Canvas, const QString &Name, int Size, bool Italic = false);

// The width of S in F, measured as a whole, trailing spaces included.
int TextWidth(const TSceneFont &F, const QString &S);

// SplitText without touching the painter; the results are remembered per font, box
// and text in the canvas's artwork object, so repaints do not wrap the same texts again.
bool WrapText(const TCanvas &Canvas, const TSceneFont &F, const QRect &R, const QString &Text, TStrLst &Lines);

// Paints Lines in R, each centred across, the block placed as Placement says.
void PaintLines(QPainter &Canvas, const QRect &R, const TStrLst &Lines, const TSceneFont &F, const QColor &Color,
                int Placement);

// The pictures a drawing call paints with. On a canvas of device pixel ratio 1 they
// are the artwork's pictures themselves; on a larger one, their larger sources with
// the device pixel ratio set, so that a picture drawn at a point keeps its size in
// scene coordinates. Sizes used for the layout are always taken from the pictures
// at the scene's size.
const ScenePictures &ArtFor(const TCanvas &Canvas);

// The device pixel ratio of the canvas: 1 for a scene-sized image.
qreal CanvasRatio(const QPainter &Canvas);

// Saves the painter, resets everything a drawing call does not set itself
// (transform, clip, opacity, composition, smoothing) and restores it on exit.
class TCanvasGuard
{
public:
    explicit TCanvasGuard(QPainter &Canvas);
    ~TCanvasGuard();
    TCanvasGuard(const TCanvasGuard &) = delete;
    TCanvasGuard &operator=(const TCanvasGuard &) = delete;

private:
    QPainter &FCanvas;
};

// Copies R of the board artwork to the same place on the canvas.
void RestoreBoard(TCanvas &Canvas, const QRect &R);

// Paints the board over the whole canvas, as RestoreBoard restores it.
void PaintBoard(TCanvas &Canvas);

// The device pixels of a canvas of device pixel ratio Ratio whose centres lie in R.
QRect DevicePixels(const QRect &R, qreal Ratio);

// Copies the pixels Source of From to the canvas's device pixels starting at At, one to one.
void CopyDevicePixels(QPainter &Canvas, const QImage &From, const QRect &Source, const QPoint &At);

// The device pixels Device of an image canvas, or a null image for another device.
QImage CanvasPixels(const QPainter &Canvas, const QRect &Device);

// ---------------------------------------------------------------------------
// What an artwork object keeps for the scene's drawing code.

// A card painted on a larger canvas, by what its face depends on.
struct TCardKey
{
    QRect Card;
    QString Answer;
    bool Highlighted;
    qreal Ratio;
    bool operator==(const TCardKey &Other) const = default;
};

inline size_t qHash(const TCardKey &Key, size_t Seed = 0)
{
    return qHashMulti(Seed, Key.Card.x(), Key.Card.y(), Key.Card.width(), Key.Card.height(), Key.Answer,
                      Key.Highlighted, Key.Ratio);
}

// A wrap, by everything its result depends on.
struct TWrapKey
{
    const TSceneFont *Font;
    int Width;
    int LineLimit;
    QString Text;
    bool operator==(const TWrapKey &Other) const = default;
};

inline size_t qHash(const TWrapKey &Key, size_t Seed = 0)
{
    return qHashMulti(Seed, Key.Font, Key.Width, Key.LineLimit, Key.Text);
}

struct TWrapResult
{
    TStrLst Lines;
    bool Fits;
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
    // Cards painted on larger canvases, as device pixels (VlmUtilsDraw.cpp).
    QHash<TCardKey, QImage> paintedCards;
    // Fonts by name, size and slant, and remembered wraps with the characters they hold
    // (VlmUtilsText.cpp).
    QHash<QString, std::shared_ptr<TSceneFont>> fonts;
    QHash<TWrapKey, TWrapResult> wraps;
    qsizetype wrappedChars = 0;
};

} // namespace VlmScene
