#pragma once
#include "scene/VlmUtils.h"
#include <QFont>
#include <QFontMetrics>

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

// A scene font with its metrics, made once per name, size and slant.
struct TSceneFont
{
    QFont Font;
    QFontMetrics Metrics;
    int LineHeight; // the height of "A": ascent plus descent
};
const TSceneFont &SceneFont(const QString &Name, int Size, bool Italic = false);

// The width of S in F, measured as a whole, trailing spaces included.
int TextWidth(const TSceneFont &F, const QString &S);

// SplitText without touching a canvas; the results are remembered per font, box
// and text, so repaints do not wrap the same texts again.
bool WrapText(const TSceneFont &F, const QRect &R, const QString &Text, TStrLst &Lines);

// Paints Lines in R, each centred across, the block placed as Placement says.
void PaintLines(QPainter &Canvas, const QRect &R, const TStrLst &Lines, const TSceneFont &F, const QColor &Color,
                int Placement);

// Forgets every remembered font and wrap (benchmarks use it to measure fresh layouts).
void ClearTextCache();

// The bitmaps a drawing call paints with. On a canvas of device pixel ratio 1 they
// are the shared bitmaps themselves; on a larger one, their larger sources with
// the device pixel ratio set, so that a picture drawn at a point keeps its size in
// scene coordinates. Sizes used for the layout are always taken from the shared
// bitmaps.
struct TSceneArt
{
    QImage Desk, Rope, DefPicture, AnswerBG, Pin, PictureBG, LeftShadow, BottomShadow;
};
TSceneArt ArtFor(const QPainter &Canvas);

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
void RestoreBoard(QPainter &Canvas, const QRect &R);

// Paints the board over the whole canvas, as RestoreBoard restores it.
void PaintBoard(QPainter &Canvas);

// The device pixels of a canvas of device pixel ratio Ratio whose centres lie in R.
QRect DevicePixels(const QRect &R, qreal Ratio);

// Copies the pixels Source of From to the canvas's device pixels starting at At, one to one.
void CopyDevicePixels(QPainter &Canvas, const QImage &From, const QRect &Source, const QPoint &At);

// The device pixels Device of an image canvas, or a null image for another device.
QImage CanvasPixels(const QPainter &Canvas, const QRect &Device);

// Forgets the cards kept as pixels for larger canvases.
void ForgetPaintedCards();

} // namespace VlmScene
