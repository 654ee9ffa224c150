// Painting the scene: board, cord, pin, sheet, picture, question text, answer
// cards, feedback words and the show-answers button.
#include "scene/VlmUtilsInternal.h"

using namespace VlmScene;

namespace {

// Wraps Text into Box and paints it; Text is cut after the last word that fits.
void PaintText(TCanvas &Canvas, const QRect &Box, const QString &Text, const TSceneFont &F, const QColor &Color,
               int Placement)
{
    TStrLst Lines;
    WrapText(Canvas, F, Box, Text, Lines);
    PaintLines(Canvas, Box, Lines, F, Color, Placement);
}

QRect Shrunk(const QRect &R, int By)
{
    return R.adjusted(By, By, -By, -By);
}

// One word or phrase on one line, centred both ways in R and clipped to it.
void PaintCentredLine(QPainter &Canvas, const QRect &R, const QString &Text, const TSceneFont &F, const QColor &Color)
{
    Canvas.save();
    Canvas.setClipRect(R);
    Canvas.setFont(F.Font);
    Canvas.setPen(Color);
    // Centred by the whole string's advance and the font height, as a single-line,
    // centred text box places it; a text wider than R loses both ends evenly.
    const int Left = R.left() + (R.width() - TextWidth(F, Text)) / 2;
    const int Top = R.top() + (R.height() - F.LineHeight) / 2;
    Canvas.drawText(QPoint(Left, Top + F.Metrics.ascent()), Text);
    Canvas.restore();
}

// A card or the button: its shadow, then white paper or the card artwork.
void PaintCard(TCanvas &Canvas, const QRect &R, bool Highlighted)
{
    DrawShadow(Canvas, R);
    if (Highlighted)
        Canvas.fillRect(R, Qt::white);
    else
        Canvas.drawImage(R, ArtFor(Canvas).answerCard);
}

// The paper and the answer of a card in Card, without its shadow.
void PaintCardFace(TCanvas &Canvas, const QRect &Card, const QString &Answer, bool Highlighted)
{
    if (Highlighted)
        Canvas.fillRect(Card, Qt::white);
    else
        Canvas.drawImage(Card, ArtFor(Canvas).answerCard);
    const QRect Box = Shrunk(Card, TextInset);
    // The largest size at which the answer fits, but never smaller than the smallest.
    int Size = AnswerMaxFontSize;
    TStrLst Lines;
    while (Size > AnswerMinFontSize && !WrapText(Canvas, SceneFont(Canvas, SceneFontName, Size), Box, Answer, Lines))
        --Size;
    PaintText(Canvas, Box, Answer, SceneFont(Canvas, SceneFontName, Size), AnswerColor, plCenter);
}

// Cards painted on a larger canvas are kept as device pixels. There the answers are large
// enough that QPainter draws their glyphs as outlines, too slowly to do again on every
// pointer move; a card's face depends only on what the key holds, so a kept face is
// copied instead. A few cards are kept: a row in both looks.
constexpr qsizetype MaxPaintedCards = 16;

void PaintCardAndText(TCanvas &Canvas, const TVQuery &Question, const QString &Answer, bool Highlighted, int Index)
{
    QRect Card;
    GetAnswerRect(Canvas, Question, Index, Card);
    if (Card.isEmpty())
        return;
    DrawShadow(Canvas, Card);
    const qreal Ratio = CanvasRatio(Canvas);
    if (Ratio == 1.0) {
        PaintCardFace(Canvas, Card, Answer, Highlighted);
        return;
    }
    const QRect Device = DevicePixels(Card, Ratio);
    const TCardKey Key{Card, Answer, Highlighted, Ratio};
    auto &Cards = Canvas.artwork().memory().paintedCards;
    const auto Kept = Cards.constFind(Key);
    if (Kept != Cards.constEnd()) {
        CopyDevicePixels(Canvas, *Kept, Kept->rect(), Device.topLeft());
        return;
    }
    PaintCardFace(Canvas, Card, Answer, Highlighted);
    const QImage Face = CanvasPixels(Canvas, Device);
    if (Face.isNull())
        return;
    if (Cards.size() >= MaxPaintedCards)
        Cards.clear();
    Cards.insert(Key, Face);
}

int CardCount(const TVQuery &Question, const TStrLst &Answers)
{
    return qMin(int(Answers.size()), int(Question.Answers.size()));
}

} // namespace

void DrawShadow(TCanvas &Canvas, const QRect &R)
{
    TCanvasGuard Guard(Canvas);
    const ScenePictures &Art = ArtFor(Canvas);
    const ScenePictures &Own = Canvas.artwork().pictures();
    const int ShadowWidth = Own.leftShadow.width();
    const int ShadowHeight = Own.bottomShadow.height();
    Canvas.drawImage(WinRect(R.left() - ShadowWidth, R.top(), R.left(), RectBottom(R) + ShadowHeight), Art.leftShadow);
    Canvas.drawImage(WinRect(R.left(), RectBottom(R), RectRight(R), RectBottom(R) + ShadowHeight), Art.bottomShadow);
}

void DrawScene(TCanvas &Canvas, const TVQuery &Question)
{
    TCanvasGuard Guard(Canvas);
    const ScenePictures &Art = ArtFor(Canvas);
    PaintBoard(Canvas);

    QRect Rope;
    GetRopeRect(Canvas, Question, Rope);
    Canvas.drawImage(Rope, Art.rope);
    const int PinWidth = Canvas.artwork().pictures().pin.width();
    Canvas.drawImage(QPoint(Rope.left() + (Rope.width() - PinWidth) / 2, PinTop()), Art.pin);

    QRect Sheet;
    GetPictureFrameRect(Canvas, Question, Sheet);
    DrawShadow(Canvas, Sheet);
    Canvas.drawImage(Sheet, Art.sheet);

    // The pupil's own picture has no larger source: on a larger canvas it is smoothed to size.
    QRect PictureRect;
    GetPictureRect(Canvas, Question, PictureRect);
    Canvas.drawImage(PictureRect.topLeft(), Question.DefPicture ? Art.defaultPicture : Question.Picture);

    QRect QuestionRect;
    GetQuestionRect(Canvas, Question, QuestionRect);
    PaintText(Canvas, Shrunk(QuestionRect, TextInset), Question.Text, SceneFont(Canvas, SceneFontName, QuestionFontSize),
              QuestionColor, plUpperThird);
}

void DrawAnswers(TCanvas &Canvas, const TVQuery &Question, const TStrLst &Answers, quint8 HotIndex)
{
    TCanvasGuard Guard(Canvas);
    QRect Area;
    GetAnswersRect(Canvas, Question, Area);
    RestoreBoard(Canvas, Area);
    const int Count = CardCount(Question, Answers);
    for (int i = 0; i < Count; ++i)
        PaintCardAndText(Canvas, Question, Answers[i], i == HotIndex, i);
}

bool QuestionFits(TCanvas &Canvas, const TVQuery &Question)
{
    const TSceneFont &AnswerFont = SceneFont(Canvas, SceneFontName, AnswerMinFontSize);
    TStrLst Lines;
    for (int i = 0; i < Question.Answers.size(); ++i) {
        QRect Card;
        GetAnswerRect(Canvas, Question, i, Card);
        if (!WrapText(Canvas, AnswerFont, Shrunk(Card, TextInset), Question.Answers[i], Lines))
            return false;
    }
    QRect QuestionRect;
    GetQuestionRect(Canvas, Question, QuestionRect);
    return WrapText(Canvas, SceneFont(Canvas, SceneFontName, QuestionFontSize), Shrunk(QuestionRect, TextInset),
                    Question.Text, Lines);
}

void DrawAnswerResult(TCanvas &Canvas, const TVQuery &Question, bool IsRight, int Index)
{
    if (Index < 0 || Index >= Question.Answers.size())
        return;
    TCanvasGuard Guard(Canvas);
    QRect Card;
    GetAnswerRect(Canvas, Question, Index, Card);
    // The card, both of its shadow strips and a rim as wide as a shadow.
    const int Across = Canvas.artwork().pictures().leftShadow.width();
    const int Down = Canvas.artwork().pictures().bottomShadow.height();
    const QRect Patch = Card.adjusted(-Across, -Down, Across, Down);
    RestoreBoard(Canvas, Patch);
    PaintCentredLine(Canvas, Patch, IsRight ? RightWord : WrongWord, SceneFont(Canvas, SceneFontName, ResultFontSize),
                     IsRight ? RightWordColor : WrongWordColor);
}

void SetShowAnswersFont(TCanvas &Canvas)
{
    Canvas.setFont(SceneFont(Canvas, SceneFontName, ShowAnswersFontSize, true).Font);
    Canvas.setPen(ShowAnswersColor);
}

void GetShowAnswersRect(TCanvas &Canvas, const TVQuery &Question, QRect &R)
{
    QRect Area;
    GetAnswersRect(Canvas, Question, Area);
    SetShowAnswersFont(Canvas);
    const TSceneFont &F = SceneFont(Canvas, SceneFontName, ShowAnswersFontSize, true);
    const int Width = TextWidth(F, ShowAnswersText) + 2 * ButtonPadding;
    const int Height = F.LineHeight + 2 * ButtonPadding;
    const int Left = Area.left() + (Area.width() - Width) / 2;
    const int Top = Area.top() + (Area.height() - Height) / 2;
    R = WinRect(Left, Top, Left + Width, Top + Height);
}

void DrawShowAnswersButton(TCanvas &Canvas, const TVQuery &Question, bool Highlighted)
{
    TCanvasGuard Guard(Canvas);
    QRect Area;
    GetAnswersRect(Canvas, Question, Area);
    RestoreBoard(Canvas, Area);
    QRect Button;
    GetShowAnswersRect(Canvas, Question, Button);
    PaintCard(Canvas, Button, Highlighted);
    PaintCentredLine(Canvas, Shrunk(Button, ButtonPadding), ShowAnswersText,
                     SceneFont(Canvas, SceneFontName, ShowAnswersFontSize, true), ShowAnswersColor);
}
