// Pictures of learning mode: the right card marked after a wrong answer, and the
// result of a task that ended with some answers wrong.
#include "scene/VlmUtilsInternal.h"
#include <QLinearGradient>
#include <QPainterPath>

using namespace VlmScene;

namespace {

// The right card: pale green paper, its answer in the cards' green, a green frame.
const QColor RightCardPaper(215, 255, 215);
const QColor RightCardFrame(0, 160, 0);
const QColor RightCardGlow(128, 255, 128);
constexpr int FrameWidth = 4;
constexpr int GlowWidth = 10;
constexpr int FrameGap = 3; // between the card's edge and the frame's inner edge
constexpr int FrameRadius = 8;

// The result scene, on the background of the win and loss pictures.
const QColor ResultBackground(206, 231, 255);
const QColor TitleFill(255, 176, 48);
const QColor TitleOutline(176, 88, 0);
const QColor TitleShadow(20, 40, 70, 90);
const QColor RightDot(90, 200, 70);
const QColor RightDotEdge(30, 120, 30);
const QColor WrongDot(255, 150, 140);
const QColor WrongDotEdge(190, 70, 60);
const QColor TimeColor(40, 70, 130);
constexpr int TitlePixels = 64;
constexpr int TimePixels = 30;
constexpr int DotDiameter = 34;
constexpr int DotGap = 14;

QFont LetteringFont(int Pixels)
{
    QFont font(SceneFontName);
    font.setPixelSize(Pixels);
    font.setBold(true);
    font.setItalic(true);
    return font;
}

// Text centred across at Baseline, drawn as lettering: a soft drop shadow, a dark
// outline, a body shaded from light to dark and a gloss on its upper half.
void PaintLettering(TCanvas &Canvas, const QString &Text, int Pixels, int Baseline, const QColor &Fill,
                    const QColor &Outline)
{
    const QFont font = LetteringFont(Pixels);
    QPainterPath path;
    path.addText(0, 0, font, Text);
    const QRectF bounds = path.boundingRect();
    path.translate((GetCanvasWidth(Canvas) - bounds.width()) / 2 - bounds.left(), Baseline);
    const QRectF placed = path.boundingRect();

    Canvas.setRenderHint(QPainter::Antialiasing, true);
    const double edge = Pixels * 0.09;
    Canvas.strokePath(path.translated(-Pixels * 0.03, Pixels * 0.05),
                      QPen(TitleShadow, edge * 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    Canvas.strokePath(path, QPen(Qt::white, edge * 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    Canvas.strokePath(path, QPen(Outline, edge, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QLinearGradient body(0, placed.top(), 0, placed.bottom());
    body.setColorAt(0.0, Fill.lighter(135));
    body.setColorAt(0.55, Fill);
    body.setColorAt(1.0, Fill.darker(125));
    Canvas.fillPath(path, body);
    Canvas.save();
    Canvas.setClipPath(path);
    QLinearGradient gloss(0, placed.top(), 0, placed.center().y());
    gloss.setColorAt(0.0, QColor(255, 255, 255, 160));
    gloss.setColorAt(1.0, QColor(255, 255, 255, 0));
    Canvas.fillRect(placed.adjusted(0, 0, 0, -placed.height() / 2), gloss);
    Canvas.restore();
}

// A glossy ball for one question: green for a right answer, pale red for a wrong one.
void PaintDot(QPainter &Canvas, const QRectF &R, bool Right)
{
    const QColor fill = Right ? RightDot : WrongDot;
    QRadialGradient ball(R.center(), R.width() / 2, R.center() - QPointF(R.width() * 0.18, R.height() * 0.2));
    ball.setColorAt(0.0, Qt::white);
    ball.setColorAt(0.3, fill.lighter(125));
    ball.setColorAt(1.0, fill.darker(115));
    Canvas.setPen(QPen(Right ? RightDotEdge : WrongDotEdge, 2));
    Canvas.setBrush(ball);
    Canvas.drawEllipse(R);
    // A tick or a cross on the ball, so the row reads without its colours.
    Canvas.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF c = R.center();
    const double s = R.width() * 0.2;
    if (Right) {
        const QPointF tick[] = {c + QPointF(-s, 0), c + QPointF(-s * 0.25, s * 0.8), c + QPointF(s * 1.1, -s * 0.8)};
        Canvas.drawPolyline(tick, 3);
    } else {
        Canvas.drawLine(c + QPointF(-s, -s), c + QPointF(s, s));
        Canvas.drawLine(c + QPointF(-s, s), c + QPointF(s, -s));
    }
}

} // namespace

void DrawRightAnswerMark(TCanvas &Canvas, const TVQuery &Question, const QString &Answer, int Index)
{
    if (Index < 0 || Index >= Question.Answers.size())
        return;
    TCanvasGuard Guard(Canvas);
    QRect Card;
    GetAnswerRect(Canvas, Question, Index, Card);
    if (Card.isEmpty())
        return;
    // The card and its shadow strips, the frame's room around them.
    const int Rim = FrameGap + GlowWidth;
    RestoreBoard(Canvas, Card.adjusted(-Rim, -Rim, Rim, Rim));
    DrawShadow(Canvas, Card);
    Canvas.fillRect(Card, RightCardPaper);
    const QRect Box = Card.adjusted(TextInset, TextInset, -TextInset, -TextInset);
    int Size = AnswerMaxFontSize;
    TStrLst Lines;
    while (Size > AnswerMinFontSize && !WrapText(Canvas, SceneFont(Canvas, SceneFontName, Size), Box, Answer, Lines))
        --Size;
    WrapText(Canvas, SceneFont(Canvas, SceneFontName, Size), Box, Answer, Lines);
    PaintLines(Canvas, Box, Lines, SceneFont(Canvas, SceneFontName, Size), AnswerColor, plCenter);

    Canvas.setRenderHint(QPainter::Antialiasing, true);
    const QRectF Frame = QRectF(Card).adjusted(-FrameGap - FrameWidth / 2.0, -FrameGap - FrameWidth / 2.0,
                                               FrameGap + FrameWidth / 2.0, FrameGap + FrameWidth / 2.0);
    Canvas.setPen(QPen(RightCardGlow, GlowWidth));
    Canvas.drawRoundedRect(Frame, FrameRadius, FrameRadius);
    Canvas.setPen(QPen(RightCardFrame, FrameWidth));
    Canvas.drawRoundedRect(Frame, FrameRadius, FrameRadius);
}

void DrawResultScene(TCanvas &Canvas, const QList<bool> &Answers, const QString &Time)
{
    TCanvasGuard Guard(Canvas);
    const int Width = GetCanvasWidth(Canvas);
    const int Height = GetCanvasHeight(Canvas);
    Canvas.fillRect(QRect(0, 0, Width, Height), ResultBackground);
    const int Right = int(Answers.count(true));
    const QString Title = QStringLiteral("Правильно %1 из %2").arg(Right).arg(Answers.size());

    // Title, row of balls and time, as one block centred down the scene.
    const int DotsWidth = int(Answers.size()) * DotDiameter + std::max(int(Answers.size()) - 1, 0) * DotGap;
    const int BlockHeight = TitlePixels + 40 + DotDiameter + 40 + TimePixels;
    const int Top = (Height - BlockHeight) / 2;
    PaintLettering(Canvas, Title, TitlePixels, Top + TitlePixels * 3 / 4, TitleFill, TitleOutline);

    const int DotsTop = Top + TitlePixels + 40;
    double Left = (Width - DotsWidth) / 2.0;
    for (bool right : Answers) {
        PaintDot(Canvas, QRectF(Left, DotsTop, DotDiameter, DotDiameter), right);
        Left += DotDiameter + DotGap;
    }

    QFont timeFont = LetteringFont(TimePixels);
    timeFont.setItalic(false);
    timeFont.setBold(false);
    Canvas.setFont(timeFont);
    Canvas.setPen(TimeColor);
    const int TimeTop = DotsTop + DotDiameter + 40;
    Canvas.drawText(QRect(0, TimeTop, Width, TimePixels * 3 / 2), Qt::AlignHCenter | Qt::AlignTop,
                    QStringLiteral("Время: %1").arg(Time));
}
