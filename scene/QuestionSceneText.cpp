// Scene text: fonts, word wrapping and painting lines.
#include "scene/QuestionSceneInternal.h"
#include "platform/Fonts.h"
#include <memory>

using namespace VlmScene;

namespace {

constexpr int ScreenDpi = 96;  // the resolution the scene is laid out for
constexpr int PointsPerInch = 72;

// Characters that glue a word written after a single space to the word before it.
bool isDash(QChar ch)
{
    return ch == QChar(u'-') || ch == QChar(u'\u2013') || ch == QChar(u'\u2014') || ch == QChar(u'\u00AD');
}

// The length of the next word of text starting at pos, dash words included.
int nextWordLength(const QString &text, int pos)
{
    const int start = pos;
    for (;;) {
        const int space = text.indexOf(QLatin1Char(' '), pos);
        if (space < 0)
            return int(text.size()) - start;
        const int after = space + 1;
        if (after < text.size() && isDash(text[after])) {
            pos = after; // the dash word is taken by the same rule and appended
            continue;
        }
        return after - start;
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
bool computeWrap(const SceneFont &font, int width, int lineLimit, const QString &text, QStringList &lines)
{
    lines = QStringList{QString()};
    int line = 0;
    int pos = 0;
    for (;;) {
        const int wordLength = nextWordLength(text, pos);
        const QString word = text.mid(pos, wordLength);
        if (line >= lines.size())
            lines.append(QString());
        if (textWidth(font, lines[line] + word) <= width) {
            lines[line] += word;
            pos += wordLength;
        } else {
            ++line; // the word is tried again on the next line
        }
        if (pos >= text.size() || wordLength == 0 || line > lineLimit - 1)
            break;
    }
    return line <= lineLimit - 1 && pos >= text.size();
}

} // namespace

// ---------------------------------------------------------------------------

int pointsToPixels(int size)
{
    // Rounded to nearest, symmetrically about zero, as the Windows MulDiv does.
    const int scaled = size * ScreenDpi;
    return scaled >= 0 ? (scaled + PointsPerInch / 2) / PointsPerInch
                       : -((-scaled + PointsPerInch / 2) / PointsPerInch);
}

void setTextParams(const QString &name, int size, const QColor &color, TextStyle &params)
{
    params.name = name;
    params.size = size;
    params.color = color;
}

QString getNextWord(const QString &text)
{
    return text.left(nextWordLength(text, 0));
}

bool splitText(SceneCanvas &canvas, const QRect &rect, const QString &text, QStringList &lines, const TextStyle &params)
{
    const SceneFont &font = sceneFont(canvas, params.name, params.size);
    canvas.setFont(font.font);
    return wrapText(canvas, font, rect, text, lines);
}

void drawLines(SceneCanvas &canvas, const QRect &rect, const QStringList &lines, int placement, const TextStyle &params)
{
    CanvasGuard guard(canvas);
    paintLines(canvas, rect, lines, sceneFont(canvas, params.name, params.size), params.color, placement);
}

// ---------------------------------------------------------------------------

namespace VlmScene {

const SceneFont &sceneFont(const SceneCanvas &canvas, const QString &name, int size, bool italic)
{
    const int pixels = qMax(1, pointsToPixels(size));
    const QString key = name + QLatin1Char('/') + QString::number(pixels) + (italic ? QStringLiteral("/i") : QStringLiteral("/r"));
    auto &cache = canvas.artwork().memory().fonts;
    auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return **found;

    QFont font(installedFamily(name));
    font.setPixelSize(pixels);
    font.setItalic(italic);
    // A fixed hinting keeps widths the same whatever the desktop's font settings.
    font.setHintingPreference(QFont::PreferFullHinting);
    QFontMetrics metrics(font);
    auto made = std::make_shared<SceneFont>(SceneFont{font, metrics, metrics.height()});
    cache.insert(key, made);
    return *made;
}

int textWidth(const SceneFont &font, const QString &text)
{
    return font.metrics.horizontalAdvance(text);
}

bool wrapText(const SceneCanvas &canvas, const SceneFont &font, const QRect &rect, const QString &text, QStringList &lines)
{
    const int lh = qMax(1, font.lineHeight);
    WrapKey key{&font, rect.width(), rect.height() / lh, text};
    SceneMemory &memory = canvas.artwork().memory();
    auto &cache = memory.wraps;
    auto found = cache.constFind(key);
    if (found != cache.constEnd()) {
        lines = found->lines;
        return found->fits;
    }
    const bool fits = computeWrap(font, key.width, key.lineLimit, text, lines);
    const qsizetype chars = 2 * text.size(); // the key and the lines
    if (chars > MaxRememberedChars)
        return fits;
    if (cache.size() >= MaxRememberedWraps || memory.wrappedChars + chars > MaxRememberedChars) {
        cache.clear();
        memory.wrappedChars = 0;
    }
    cache.insert(key, WrapResult{lines, fits});
    memory.wrappedChars += chars;
    return fits;
}

void paintLines(QPainter &canvas, const QRect &rect, const QStringList &lines, const SceneFont &font, const QColor &color,
                int placement)
{
    canvas.setFont(font.font);
    canvas.setPen(color);
    canvas.setBrush(Qt::NoBrush);
    const int free = rect.height() - int(lines.size()) * font.lineHeight;
    int top = rect.top();
    if (placement == plCenter)
        top += free / 2;
    else if (placement == plUpperThird)
        top += free / 3;
    for (int j = 0; j < lines.size(); ++j) {
        // Centred by the width as stored, trailing space included; nothing is clipped.
        const int left = rect.left() + (rect.width() - textWidth(font, lines[j])) / 2;
        canvas.drawText(QPoint(left, top + j * font.lineHeight + font.metrics.ascent()), lines[j]);
    }
}

} // namespace VlmScene
