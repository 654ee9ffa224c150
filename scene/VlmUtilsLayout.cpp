// Scene geometry: sheet, cord, picture, question column, answers area, cards,
// and which card lies under a point.
#include "scene/VlmUtilsInternal.h"
#include <QPaintDevice>

using namespace VlmScene;

namespace {

// When DefPicture is set, the artwork's default picture takes the place of the question's own, so
// every rectangle below is sized by the picture that is actually painted.
const QImage &PictureInUse(TCanvas &Canvas, const TVQuery &Question)
{
    return Question.DefPicture ? Canvas.artwork().pictures().defaultPicture : Question.Picture;
}

} // namespace

int GetCanvasWidth(TCanvas &Canvas)
{
    // Device pixels divided by the device pixel ratio give scene coordinates: a 1600-pixel-wide
    // device at ratio 2 gives 800. Without a device the result is 0.
    return Canvas.device() ? qRound(Canvas.device()->width() / CanvasRatio(Canvas)) : 0;
}

int GetCanvasHeight(TCanvas &Canvas)
{
    return Canvas.device() ? qRound(Canvas.device()->height() / CanvasRatio(Canvas)) : 0;
}

void GetPictureFrameRect(TCanvas &Canvas, const TVQuery &Question, QRect &R)
{
    const QImage &Picture = PictureInUse(Canvas, Question);
    // The picture plus padding on each side, but never smaller than the sheet artwork: a 100x120
    // picture gives 116x136, which is raised to 200x250.
    const int Width = qMax(Picture.width() + 2 * SheetPadding, SheetMinWidth);
    const int Height = qMax(Picture.height() + 2 * SheetPadding, SheetMinHeight);
    // The sheet hangs from the lower quarter of the pin by the full height of the cord.
    const ScenePictures &Art = Canvas.artwork().pictures();
    const int Top = Art.pin.height() / 4 + PinTop() + Art.rope.height();
    // The sheet sits against the right margin of the canvas.
    const int Right = GetCanvasWidth(Canvas) - BoardMargin;
    R = WinRect(Right - Width, Top, Right, Top + Height);
}

void GetRopeRect(TCanvas &Canvas, const TVQuery &Question, QRect &R)
{
    QRect Sheet;
    GetPictureFrameRect(Canvas, Question, Sheet);
    // The cord fills the strip directly above the sheet, as wide as the sheet.
    R = WinRect(Sheet.left(), Sheet.top() - Canvas.artwork().pictures().rope.height(), RectRight(Sheet), Sheet.top());
}

void GetPictureRect(TCanvas &Canvas, const TVQuery &Question, QRect &R)
{
    QRect Sheet;
    GetPictureFrameRect(Canvas, Question, Sheet);
    const QImage &Picture = PictureInUse(Canvas, Question);
    // Integer halving puts an odd leftover pixel on the right and bottom side of the picture.
    const int Left = Sheet.left() + (Sheet.width() - Picture.width()) / 2;
    const int Top = Sheet.top() + (Sheet.height() - Picture.height()) / 2;
    R = WinRect(Left, Top, Left + Picture.width(), Top + Picture.height());
}

void GetQuestionRect(TCanvas &Canvas, const TVQuery &Question, QRect &R)
{
    QRect Sheet;
    GetPictureFrameRect(Canvas, Question, Sheet);
    const int Right = Sheet.left() - BoardMargin;
    R = WinRect(BoardMargin, BoardMargin, Right, RectBottom(Sheet));
    // The text is tested against the column beside the tallest possible sheet.
    const int LowestBottom = Sheet.top() + TallestSheetHeight;
    const QRect TestBox = WinRect(BoardMargin, BoardMargin, Right, LowestBottom)
                              .adjusted(TextInset, TextInset, -TextInset, -TextInset);
    const TSceneFont &F = SceneFont(Canvas, SceneFontName, QuestionFontSize);
    TStrLst Lines;
    // Text that overflows even the box beside the tallest sheet keeps that full-height column;
    // nothing shrinks the font here.
    if (!WrapText(Canvas, F, TestBox, Question.Text, Lines)) {
        R = WinRect(BoardMargin, BoardMargin, Right, LowestBottom);
        return;
    }
    const int TextHeight = int(Lines.size()) * F.LineHeight;
    // The height the text box has when the column ends at the sheet's bottom.
    const int FreeBesideSheet = RectBottom(Sheet) - BoardMargin - 2 * TextInset;
    if (TextHeight > FreeBesideSheet) // the column grows so that its text box is exactly the text's height
        R = WinRect(BoardMargin, BoardMargin, Right, BoardMargin + TextHeight + 2 * TextInset);
}

void GetAnswersRect(TCanvas &Canvas, const TVQuery &Question, QRect &R)
{
    QRect QuestionRect;
    GetQuestionRect(Canvas, Question, QuestionRect);
    // Fills the board below the question column, with margins on every side.
    R = WinRect(BoardMargin, RectBottom(QuestionRect) + BoardMargin, GetCanvasWidth(Canvas) - BoardMargin,
                GetCanvasHeight(Canvas) - BoardMargin);
}

void GetAnswerRect(TCanvas &Canvas, const TVQuery &Question, int Index, QRect &R)
{
    const int Count = int(Question.Answers.size());
    if (Count == 0) { // only a damaged list holds such a question: there are no cards
        R = QRect();
        return;
    }
    QRect Area;
    GetAnswersRect(Canvas, Question, Area);
    const int AreaWidth = Area.width();
    // Example: an area 780 wide with 3 answers gives (780 - 40) / 3 = 246, capped at 200. The row
    // is then 3 * 200 + 2 * 10 = 620 wide, so RowLeft is 80 in from the area's left.
    const int Width = qMin((AreaWidth - CardGap * (Count + 1)) / Count, CardMaxWidth);
    const int RowLeft = Area.left() + (AreaWidth - Count * (Width + CardGap) + CardGap) / 2;
    const int Left = RowLeft + Index * (Width + CardGap);
    R = WinRect(Left, Area.top() + CardGap, Left + Width, RectBottom(Area) - CardGap);
}

quint8 AnswerAtPoint(TCanvas &Canvas, const TVQuery &Question, int Count, const QPoint &P)
{
    const int Cards = qMin(Count, int(Question.Answers.size()));
    // Only the first Count cards are tested, and only indices below NoAnswer, so a hit never
    // returns NoAnswer itself.
    for (int i = 0; i < Cards && i < NoAnswer; ++i) {
        QRect Card;
        GetAnswerRect(Canvas, Question, i, Card);
        // The left and top edges count as inside the card; RectRight and RectBottom do not.
        if (P.x() >= Card.left() && P.x() < RectRight(Card) && P.y() >= Card.top() && P.y() < RectBottom(Card))
            return quint8(i);
    }
    return NoAnswer;
}
