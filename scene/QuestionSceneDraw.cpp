// Painting the scene: board, cord, pin, sheet, picture, question text, answer
// cards, feedback words and the show-answers button.
#include "scene/QuestionSceneInternal.h"

using namespace VlmScene;

namespace {

// Wraps text into box and paints it; text is cut after the last word that fits.
void paintText(SceneCanvas &canvas, const QRect &box, const QString &text, const SceneFont &font, const QColor &color,
               int placement)
{
    QStringList lines;
    wrapText(canvas, font, box, text, lines);
    paintLines(canvas, box, lines, font, color, placement);
}

QRect shrunk(const QRect &rect, int by)
{
    return rect.adjusted(by, by, -by, -by);
}

// One word or phrase on one line, centred both ways in rect and clipped to it.
void paintCentredLine(QPainter &canvas, const QRect &rect, const QString &text, const SceneFont &font, const QColor &color)
{
    canvas.save();
    canvas.setClipRect(rect);
    canvas.setFont(font.font);
    canvas.setPen(color);
    // Centred by the whole string's advance and the font height, as a single-line,
    // centred text box places it; a text wider than rect loses both ends evenly.
    const int left = rect.left() + (rect.width() - textWidth(font, text)) / 2;
    const int top = rect.top() + (rect.height() - font.lineHeight) / 2;
    canvas.drawText(QPoint(left, top + font.metrics.ascent()), text);
    canvas.restore();
}

// In high contrast a lit card or button has a dark frame inside its edge: white
// paper alone stands out too little from the card paper.
void frameIfLit(SceneCanvas &canvas, const QRect &rect, bool highlighted)
{
    if (!highlighted || !canvas.artwork().highContrast())
        return;
    const int half = LitFrameWidth / 2;
    canvas.setPen(QPen(LitFrameColor, LitFrameWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    canvas.setBrush(Qt::NoBrush);
    canvas.drawRect(QRectF(rect).adjusted(half + 0.5, half + 0.5, -half - 0.5, -half - 0.5));
}

// A card or the button: its shadow, then white paper or the card artwork.
void paintCard(SceneCanvas &canvas, const QRect &rect, bool highlighted)
{
    drawShadow(canvas, rect);
    if (highlighted)
        canvas.fillRect(rect, Qt::white);
    else
        canvas.drawImage(rect, artFor(canvas).answerCard);
    frameIfLit(canvas, rect, highlighted);
}

// The paper and the answer of a card in card, without its shadow.
void paintCardFace(SceneCanvas &canvas, const QRect &card, const QString &answer, bool highlighted)
{
    if (highlighted)
        canvas.fillRect(card, Qt::white);
    else
        canvas.drawImage(card, artFor(canvas).answerCard);
    const QRect box = shrunk(card, TextInset);
    // The largest size at which the answer fits, but never smaller than the smallest.
    int size = AnswerMaxFontSize;
    QStringList lines;
    while (size > AnswerMinFontSize && !wrapText(canvas, sceneFont(canvas, SceneFontName, size), box, answer, lines))
        --size;
    paintText(canvas, box, answer, sceneFont(canvas, SceneFontName, size), textColor(canvas, AnswerColor, StrongAnswerColor),
              plCenter);
    frameIfLit(canvas, card, highlighted);
}

// Cards painted on a larger canvas are kept as device pixels. There the answers are large
// enough that QPainter draws their glyphs as outlines, too slowly to do again on every
// pointer move; a card's face depends only on what the key holds, so a kept face is
// copied instead. A few cards are kept: a row in both looks.
constexpr qsizetype MaxPaintedCards = 16;

void paintCardAndText(SceneCanvas &canvas, const Question &question, const QString &answer, bool highlighted, int index)
{
    QRect card;
    getAnswerRect(canvas, question, index, card);
    if (card.isEmpty())
        return;
    drawShadow(canvas, card);
    const qreal ratio = canvasRatio(canvas);
    if (ratio == 1.0) {
        paintCardFace(canvas, card, answer, highlighted);
        return;
    }
    const QRect device = devicePixels(card, ratio);
    const CardKey key{card, answer, highlighted, ratio};
    auto &cards = canvas.artwork().memory().paintedCards;
    const auto kept = cards.constFind(key);
    if (kept != cards.constEnd()) {
        copyDevicePixels(canvas, *kept, kept->rect(), device.topLeft());
        return;
    }
    paintCardFace(canvas, card, answer, highlighted);
    const QImage face = canvasPixels(canvas, device);
    if (face.isNull())
        return;
    if (cards.size() >= MaxPaintedCards)
        cards.clear();
    cards.insert(key, face);
}

int cardCount(const Question &question, const QStringList &answers)
{
    return qMin(int(answers.size()), int(question.answers.size()));
}

} // namespace

void drawShadow(SceneCanvas &canvas, const QRect &rect)
{
    CanvasGuard guard(canvas);
    const ScenePictures &art = artFor(canvas);
    const ScenePictures &own = canvas.artwork().pictures();
    const int shadowWidth = own.leftShadow.width();
    const int shadowHeight = own.bottomShadow.height();
    canvas.drawImage(winRect(rect.left() - shadowWidth, rect.top(), rect.left(), rectBottom(rect) + shadowHeight), art.leftShadow);
    canvas.drawImage(winRect(rect.left(), rectBottom(rect), rectRight(rect), rectBottom(rect) + shadowHeight), art.bottomShadow);
}

void drawScene(SceneCanvas &canvas, const Question &question)
{
    CanvasGuard guard(canvas);
    const ScenePictures &art = artFor(canvas);
    paintBoard(canvas);

    QRect rope;
    getRopeRect(canvas, question, rope);
    canvas.drawImage(rope, art.rope);
    const int pinWidth = canvas.artwork().pictures().pin.width();
    canvas.drawImage(QPoint(rope.left() + (rope.width() - pinWidth) / 2, PinTop()), art.pin);

    QRect sheet;
    getPictureFrameRect(canvas, question, sheet);
    drawShadow(canvas, sheet);
    canvas.drawImage(sheet, art.sheet);

    // The pupil's own picture has no larger source: on a larger canvas it is smoothed to size.
    QRect pictureRect;
    getPictureRect(canvas, question, pictureRect);
    canvas.drawImage(pictureRect.topLeft(), question.defPicture ? art.defaultPicture : question.picture);

    QRect questionRect;
    getQuestionRect(canvas, question, questionRect);
    paintText(canvas, shrunk(questionRect, TextInset), question.text, sceneFont(canvas, SceneFontName, QuestionFontSize),
              textColor(canvas, QuestionColor, StrongQuestionColor), plUpperThird);
}

void drawAnswers(SceneCanvas &canvas, const Question &question, const QStringList &answers, quint8 hotIndex)
{
    CanvasGuard guard(canvas);
    QRect area;
    getAnswersRect(canvas, question, area);
    restoreBoard(canvas, area);
    const int count = cardCount(question, answers);
    for (int i = 0; i < count; ++i)
        paintCardAndText(canvas, question, answers[i], i == hotIndex, i);
}

bool questionFits(SceneCanvas &canvas, const Question &question)
{
    const SceneFont &answerFont = sceneFont(canvas, SceneFontName, AnswerMinFontSize);
    QStringList lines;
    for (int i = 0; i < question.answers.size(); ++i) {
        QRect card;
        getAnswerRect(canvas, question, i, card);
        if (!wrapText(canvas, answerFont, shrunk(card, TextInset), question.answers[i], lines))
            return false;
    }
    QRect questionRect;
    getQuestionRect(canvas, question, questionRect);
    return wrapText(canvas, sceneFont(canvas, SceneFontName, QuestionFontSize), shrunk(questionRect, TextInset),
                    question.text, lines);
}

void drawAnswerResult(SceneCanvas &canvas, const Question &question, bool isRight, int index)
{
    if (index < 0 || index >= question.answers.size())
        return;
    CanvasGuard guard(canvas);
    QRect card;
    getAnswerRect(canvas, question, index, card);
    // The card, both of its shadow strips and a rim as wide as a shadow.
    const int across = canvas.artwork().pictures().leftShadow.width();
    const int down = canvas.artwork().pictures().bottomShadow.height();
    const QRect patch = card.adjusted(-across, -down, across, down);
    restoreBoard(canvas, patch);
    paintCentredLine(canvas, patch, isRight ? RightWord : WrongWord, sceneFont(canvas, SceneFontName, ResultFontSize),
                     isRight ? textColor(canvas, RightWordColor, StrongRightWordColor)
                             : textColor(canvas, WrongWordColor, StrongWrongWordColor));
}

void setShowAnswersFont(SceneCanvas &canvas)
{
    canvas.setFont(sceneFont(canvas, SceneFontName, ShowAnswersFontSize, true).font);
    canvas.setPen(textColor(canvas, ShowAnswersColor, StrongShowAnswersColor));
}

void getShowAnswersRect(SceneCanvas &canvas, const Question &question, QRect &rect)
{
    QRect area;
    getAnswersRect(canvas, question, area);
    setShowAnswersFont(canvas);
    const SceneFont &font = sceneFont(canvas, SceneFontName, ShowAnswersFontSize, true);
    const int width = textWidth(font, ShowAnswersText) + 2 * ButtonPadding;
    const int height = font.lineHeight + 2 * ButtonPadding;
    const int left = area.left() + (area.width() - width) / 2;
    const int top = area.top() + (area.height() - height) / 2;
    rect = winRect(left, top, left + width, top + height);
}

void drawShowAnswersButton(SceneCanvas &canvas, const Question &question, bool highlighted)
{
    CanvasGuard guard(canvas);
    QRect area;
    getAnswersRect(canvas, question, area);
    restoreBoard(canvas, area);
    QRect button;
    getShowAnswersRect(canvas, question, button);
    paintCard(canvas, button, highlighted);
    paintCentredLine(canvas, shrunk(button, ButtonPadding), ShowAnswersText,
                     sceneFont(canvas, SceneFontName, ShowAnswersFontSize, true),
                     textColor(canvas, ShowAnswersColor, StrongShowAnswersColor));
}
