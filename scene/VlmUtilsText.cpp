// Scene text: fonts, word wrapping and painting lines.
#include "scene/VlmUtilsInternal.h"
#include "platform/Fonts.h"
#include <memory>

using namespace VlmScene;

namespace {

constexpr int ScreenDpi = 96;  // the resolution the scene is laid out for
constexpr int PointsPerInch = 72;

// Characters that glue a word written after a single space to the word before it.
bool IsDash(QChar C)
{
    return C == QChar(u'-') || C == QChar(u'\u2013') || C == QChar(u'\u2014') || C == QChar(u'\u00AD');
}

// The length of the next word of Text starting at Pos, dash words included.
int NextWordLength(const QString &Text, int Pos)
{
    const int Start = Pos;
    for (;;) {
        const int Space = Text.indexOf(QLatin1Char(' '), Pos);
        if (Space < 0)
            return int(Text.size()) - Start;
        const int After = Space + 1;
        if (After < Text.size() && IsDash(Text[After])) {
            Pos = After; // the dash word is taken by the same rule and appended
            continue;
        }
        return After - Start;
    }
}

// ---------------------------------------------------------------------------
// Remembered wraps. Wrapping is a pure function of the font, the box width, the
// line limit and the text, so a remembered result equals a fresh one. The memory
// is emptied when it grows past a bound, so typing never makes it grow without end.
// Bounds on what is remembered: entries, and characters, since a damaged list can
// hold texts far longer than the editor ever stores.
constexpr qsizetype MaxRememberedWraps = 2048;
constexpr qsizetype MaxRememberedChars = qsizetype(1) << 22;

// The wrapping itself: greedy, first fit, in text order.
bool ComputeWrap(const TSceneFont &F, int Width, int LineLimit, const QString &Text, TStrLst &Lines)
{
    Lines = TStrLst{QString()};
    int Line = 0;
    int Pos = 0;
    for (;;) {
        const int WordLength = NextWordLength(Text, Pos);
        const QString Word = Text.mid(Pos, WordLength);
        if (Line >= Lines.size())
            Lines.append(QString());
        if (TextWidth(F, Lines[Line] + Word) <= Width) {
            Lines[Line] += Word;
            Pos += WordLength;
        } else {
            ++Line; // the word is tried again on the next line
        }
        if (Pos >= Text.size() || WordLength == 0 || Line > LineLimit - 1)
            break;
    }
    return Line <= LineLimit - 1 && Pos >= Text.size();
}

} // namespace

// ---------------------------------------------------------------------------

int PointsToPixels(int Size)
{
    // Rounded to nearest, symmetrically about zero, as the Windows MulDiv does.
    const int Scaled = Size * ScreenDpi;
    return Scaled >= 0 ? (Scaled + PointsPerInch / 2) / PointsPerInch
                       : -((-Scaled + PointsPerInch / 2) / PointsPerInch);
}

void SetTextParams(const QString &Name, int Size, const QColor &Color, TTextParams &Params)
{
    Params.Name = Name;
    Params.Size = Size;
    Params.Color = Color;
}

QString GetNextWord(const QString &Text)
{
    return Text.left(NextWordLength(Text, 0));
}

bool SplitText(TCanvas &Canvas, const QRect &R, const QString &Text, TStrLst &Lines, const TTextParams &Params)
{
    const TSceneFont &F = SceneFont(Canvas, Params.Name, Params.Size);
    Canvas.setFont(F.Font);
    return WrapText(Canvas, F, R, Text, Lines);
}

void DrawLines(TCanvas &Canvas, const QRect &R, const TStrLst &Lines, int Placement, const TTextParams &Params)
{
    TCanvasGuard Guard(Canvas);
    PaintLines(Canvas, R, Lines, SceneFont(Canvas, Params.Name, Params.Size), Params.Color, Placement);
}

// ---------------------------------------------------------------------------

namespace VlmScene {

const TSceneFont &SceneFont(const TCanvas &Canvas, const QString &Name, int Size, bool Italic)
{
    const int Pixels = qMax(1, PointsToPixels(Size));
    const QString Key = Name + QLatin1Char('/') + QString::number(Pixels) + (Italic ? QStringLiteral("/i") : QStringLiteral("/r"));
    auto &Cache = Canvas.artwork().memory().fonts;
    auto Found = Cache.constFind(Key);
    if (Found != Cache.constEnd())
        return **Found;

    QFont Font(InstalledFamily(Name));
    Font.setPixelSize(Pixels);
    Font.setItalic(Italic);
    // A fixed hinting keeps widths the same whatever the desktop's font settings.
    Font.setHintingPreference(QFont::PreferFullHinting);
    QFontMetrics Metrics(Font);
    auto Made = std::make_shared<TSceneFont>(TSceneFont{Font, Metrics, Metrics.height()});
    Cache.insert(Key, Made);
    return *Made;
}

int TextWidth(const TSceneFont &F, const QString &S)
{
    return F.Metrics.horizontalAdvance(S);
}

bool WrapText(const TCanvas &Canvas, const TSceneFont &F, const QRect &R, const QString &Text, TStrLst &Lines)
{
    const int Lh = qMax(1, F.LineHeight);
    TWrapKey Key{&F, R.width(), R.height() / Lh, Text};
    SceneMemory &Memory = Canvas.artwork().memory();
    auto &Cache = Memory.wraps;
    auto Found = Cache.constFind(Key);
    if (Found != Cache.constEnd()) {
        Lines = Found->Lines;
        return Found->Fits;
    }
    const bool Fits = ComputeWrap(F, Key.Width, Key.LineLimit, Text, Lines);
    const qsizetype Chars = 2 * Text.size(); // the key and the lines
    if (Chars > MaxRememberedChars)
        return Fits;
    if (Cache.size() >= MaxRememberedWraps || Memory.wrappedChars + Chars > MaxRememberedChars) {
        Cache.clear();
        Memory.wrappedChars = 0;
    }
    Cache.insert(Key, TWrapResult{Lines, Fits});
    Memory.wrappedChars += Chars;
    return Fits;
}

void PaintLines(QPainter &Canvas, const QRect &R, const TStrLst &Lines, const TSceneFont &F, const QColor &Color,
                int Placement)
{
    Canvas.setFont(F.Font);
    Canvas.setPen(Color);
    Canvas.setBrush(Qt::NoBrush);
    const int Free = R.height() - int(Lines.size()) * F.LineHeight;
    int Top = R.top();
    if (Placement == plCenter)
        Top += Free / 2;
    else if (Placement == plUpperThird)
        Top += Free / 3;
    for (int j = 0; j < Lines.size(); ++j) {
        // Centred by the width as stored, trailing space included; nothing is clipped.
        const int Left = R.left() + (R.width() - TextWidth(F, Lines[j])) / 2;
        Canvas.drawText(QPoint(Left, Top + j * F.LineHeight + F.Metrics.ascent()), Lines[j]);
    }
}

} // namespace VlmScene
