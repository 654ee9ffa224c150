// Scene geometry: sheet, cord, picture, question column, answers area, cards,
// and which card lies under a point.
#include "scene/QuestionSceneInternal.h"
#include <QPaintDevice>

using namespace VlmScene;

namespace {

// The question's own picture, or the artwork's default picture when defPicture is set; every
// sheet, rope and picture rectangle below is sized from this one image.
const QImage &pictureInUse(SceneCanvas &canvas, const Question &question)
{
    return question.defPicture ? canvas.artwork().pictures().defaultPicture : question.picture;
}

} // namespace

// Device pixels divided by the device pixel ratio and rounded, so a 1600-pixel device at ratio 2
// gives a scene width of 800; without a device the width is 0.
int getCanvasWidth(SceneCanvas &canvas)
{
    return canvas.device() ? qRound(canvas.device()->width() / canvasRatio(canvas)) : 0;
}

int getCanvasHeight(SceneCanvas &canvas)
{
    return canvas.device() ? qRound(canvas.device()->height() / canvasRatio(canvas)) : 0;
}

// The sheet is never smaller than SheetMinWidth by SheetMinHeight: a 100x80 picture gives 116 and
// 96 with padding, raised to 200 by 250. The sheet sits BoardMargin from the canvas's right edge.
void getPictureFrameRect(SceneCanvas &canvas, const Question &question, QRect &rect)
{
    const QImage &picture = pictureInUse(canvas, question);
    const int width = qMax(picture.width() + 2 * SheetPadding, SheetMinWidth);
    const int height = qMax(picture.height() + 2 * SheetPadding, SheetMinHeight);
    // The sheet hangs from the lower quarter of the pin by the full height of the cord.
    const ScenePictures &art = canvas.artwork().pictures();
    const int top = art.pin.height() / 4 + PinTop() + art.rope.height();
    const int right = getCanvasWidth(canvas) - BoardMargin;
    rect = winRect(right - width, top, right, top + height);
}

void getRopeRect(SceneCanvas &canvas, const Question &question, QRect &rect)
{
    QRect sheet;
    getPictureFrameRect(canvas, question, sheet);
    // The rope spans the sheet's width and ends exactly at the sheet's top.
    rect = winRect(sheet.left(), sheet.top() - canvas.artwork().pictures().rope.height(), rectRight(sheet), sheet.top());
}

void getPictureRect(SceneCanvas &canvas, const Question &question, QRect &rect)
{
    QRect sheet;
    getPictureFrameRect(canvas, question, sheet);
    const QImage &picture = pictureInUse(canvas, question);
    // Centred in the sheet: a 100-pixel picture in a 200-pixel sheet starts 50 pixels in.
    const int left = sheet.left() + (sheet.width() - picture.width()) / 2;
    const int top = sheet.top() + (sheet.height() - picture.height()) / 2;
    rect = winRect(left, top, left + picture.width(), top + picture.height());
}

// Results from getPictureFrameRect and getQuestionRect feed getAnswersRect and then getAnswerRect,
// so any change to the sheet moves the whole layout.
void getQuestionRect(SceneCanvas &canvas, const Question &question, QRect &rect)
{
    QRect sheet;
    getPictureFrameRect(canvas, question, sheet);
    const int right = sheet.left() - BoardMargin;
    rect = winRect(BoardMargin, BoardMargin, right, rectBottom(sheet));
    // The text is tested against the column beside the tallest possible sheet.
    const int lowestBottom = sheet.top() + TallestSheetHeight;
    const QRect testBox = winRect(BoardMargin, BoardMargin, right, lowestBottom)
                              .adjusted(TextInset, TextInset, -TextInset, -TextInset);
    const SceneFont &font = sceneFont(canvas, SceneFontName, QuestionFontSize);
    QStringList lines;
    // If the text does not fit even beside the tallest sheet, the column takes that tallest height
    // and the text is left to overflow.
    if (!wrapText(canvas, font, testBox, question.text, lines)) {
        rect = winRect(BoardMargin, BoardMargin, right, lowestBottom);
        return;
    }
    const int textHeight = int(lines.size()) * font.lineHeight;
    // The height of the text box inside the default column, which ends at the sheet's bottom.
    const int freeBesideSheet = rectBottom(sheet) - BoardMargin - 2 * TextInset;
    if (textHeight > freeBesideSheet) // the column grows so that its text box is exactly the text's height
        rect = winRect(BoardMargin, BoardMargin, right, BoardMargin + textHeight + 2 * TextInset);
}

void getAnswersRect(SceneCanvas &canvas, const Question &question, QRect &rect)
{
    QRect questionRect;
    getQuestionRect(canvas, question, questionRect);
    // The answers area fills the rest of the canvas below the question column, inside the margins.
    rect = winRect(BoardMargin, rectBottom(questionRect) + BoardMargin, getCanvasWidth(canvas) - BoardMargin,
                getCanvasHeight(canvas) - BoardMargin);
}

void getAnswerRect(SceneCanvas &canvas, const Question &question, int index, QRect &rect)
{
    const int count = int(question.answers.size());
    if (count == 0) { // only a damaged list holds such a question: there are no cards
        rect = QRect();
        return;
    }
    QRect area;
    getAnswersRect(canvas, question, area);
    const int areaWidth = area.width();
    // Each card gets an equal share after count+1 gaps, capped at CardMaxWidth, and the row is
    // centred. With an area 780 wide and 3 cards: (780-40)/3 = 246 is capped at 200, and the row
    // starts (780-630+10)/2 = 80 in.
    const int width = qMin((areaWidth - CardGap * (count + 1)) / count, CardMaxWidth);
    const int rowLeft = area.left() + (areaWidth - count * (width + CardGap) + CardGap) / 2;
    const int left = rowLeft + index * (width + CardGap);
    rect = winRect(left, area.top() + CardGap, left + width, rectBottom(area) - CardGap);
}

quint8 answerAtPoint(SceneCanvas &canvas, const Question &question, int count, const QPoint &point)
{
    const int cards = qMin(count, int(question.answers.size()));
    // Only the first min(count, answers) cards are tested, and the loop stops before index
    // NoAnswer, so a found index is never NoAnswer.
    for (int i = 0; i < cards && i < NoAnswer; ++i) {
        QRect card;
        getAnswerRect(canvas, question, i, card);
        // The bounds are half-open, so a point on a shared edge belongs to only one card.
        if (point.x() >= card.left() && point.x() < rectRight(card) && point.y() >= card.top() && point.y() < rectBottom(card))
            return quint8(i);
    }
    return NoAnswer;
}
