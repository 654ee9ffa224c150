// Pictures of learning mode: the right card marked after a wrong answer, and the
// result of a task that ended with some answers wrong.
#include "scene/QuestionSceneInternal.h"
#include "scene/SceneItems.h"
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
const QColor LearnedColor(30, 120, 30);
constexpr int LearnedPixels = 30;
constexpr int LearnedGap = 18; // between the line above and «Выучено N из M»

QFont letteringFont(int pixels)
{
    QFont font(SceneFontName);
    font.setPixelSize(pixels);
    font.setBold(true);
    font.setItalic(true);
    return font;
}

// Text centred across at baseline, drawn as lettering: a soft drop shadow, a dark
// outline, a body shaded from light to dark and a gloss on its upper half.
void paintLettering(SceneCanvas &canvas, const QString &text, int pixels, int baseline, const QColor &fill,
                    const QColor &outline)
{
    const QFont font = letteringFont(pixels);
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF bounds = path.boundingRect();
    path.translate((getCanvasWidth(canvas) - bounds.width()) / 2 - bounds.left(), baseline);
    const QRectF placed = path.boundingRect();

    canvas.setRenderHint(QPainter::Antialiasing, true);
    const double edge = pixels * 0.09;
    canvas.strokePath(path.translated(-pixels * 0.03, pixels * 0.05),
                      QPen(TitleShadow, edge * 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    canvas.strokePath(path, QPen(Qt::white, edge * 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    canvas.strokePath(path, QPen(outline, edge, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QLinearGradient body(0, placed.top(), 0, placed.bottom());
    body.setColorAt(0.0, fill.lighter(135));
    body.setColorAt(0.55, fill);
    body.setColorAt(1.0, fill.darker(125));
    canvas.fillPath(path, body);
    canvas.save();
    canvas.setClipPath(path);
    QLinearGradient gloss(0, placed.top(), 0, placed.center().y());
    gloss.setColorAt(0.0, QColor(255, 255, 255, 160));
    gloss.setColorAt(1.0, QColor(255, 255, 255, 0));
    canvas.fillRect(placed.adjusted(0, 0, 0, -placed.height() / 2), gloss);
    canvas.restore();
}

// A glossy ball for one question: green for a right answer, pale red for a wrong one.
void paintDot(QPainter &canvas, const QRectF &rect, bool right)
{
    const QColor fill = right ? RightDot : WrongDot;
    QRadialGradient ball(rect.center(), rect.width() / 2, rect.center() - QPointF(rect.width() * 0.18, rect.height() * 0.2));
    ball.setColorAt(0.0, Qt::white);
    ball.setColorAt(0.3, fill.lighter(125));
    ball.setColorAt(1.0, fill.darker(115));
    canvas.setPen(QPen(right ? RightDotEdge : WrongDotEdge, 2));
    canvas.setBrush(ball);
    canvas.drawEllipse(rect);
    // A tick or a cross on the ball, so the row reads without its colours.
    canvas.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF c = rect.center();
    const double s = rect.width() * 0.2;
    if (right) {
        const QPointF tick[] = {c + QPointF(-s, 0), c + QPointF(-s * 0.25, s * 0.8), c + QPointF(s * 1.1, -s * 0.8)};
        canvas.drawPolyline(tick, 3);
    } else {
        canvas.drawLine(c + QPointF(-s, -s), c + QPointF(s, s));
        canvas.drawLine(c + QPointF(-s, s), c + QPointF(s, -s));
    }
}

} // namespace

void drawRightAnswerMark(SceneCanvas &canvas, const Question &question, const QString &answer, int index)
{
    if (index < 0 || index >= question.answers.size())
        return;
    CanvasGuard guard(canvas);
    QRect card;
    getAnswerRect(canvas, question, index, card);
    if (card.isEmpty())
        return;
    // The card and its shadow strips, the frame's room around them.
    const int rim = FrameGap + GlowWidth;
    restoreBoard(canvas, card.adjusted(-rim, -rim, rim, rim));
    drawShadow(canvas, card);
    canvas.fillRect(card, RightCardPaper);
    const QRect box = card.adjusted(TextInset, TextInset, -TextInset, -TextInset);
    int size = AnswerMaxFontSize;
    QStringList lines;
    while (size > AnswerMinFontSize && !wrapText(canvas, sceneFont(canvas, SceneFontName, size), box, answer, lines))
        --size;
    wrapText(canvas, sceneFont(canvas, SceneFontName, size), box, answer, lines);
    paintLines(canvas, box, lines, sceneFont(canvas, SceneFontName, size), textColor(canvas, AnswerColor, StrongAnswerColor),
               plCenter);

    canvas.setRenderHint(QPainter::Antialiasing, true);
    const QRectF frame = QRectF(card).adjusted(-FrameGap - FrameWidth / 2.0, -FrameGap - FrameWidth / 2.0,
                                               FrameGap + FrameWidth / 2.0, FrameGap + FrameWidth / 2.0);
    canvas.setPen(QPen(RightCardGlow, GlowWidth));
    canvas.drawRoundedRect(frame, FrameRadius, FrameRadius);
    canvas.setPen(QPen(RightCardFrame, FrameWidth));
    canvas.drawRoundedRect(frame, FrameRadius, FrameRadius);
}

void drawLearnedLine(SceneCanvas &canvas, const QString &learned, int top)
{
    CanvasGuard guard(canvas);
    QFont font = letteringFont(LearnedPixels);
    font.setItalic(false);
    canvas.setFont(font);
    canvas.setPen(LearnedColor);
    canvas.drawText(QRect(0, top, getCanvasWidth(canvas), LearnedPixels * 3 / 2), Qt::AlignHCenter | Qt::AlignTop,
                    learned);
}

void drawResultScene(SceneCanvas &canvas, const QList<bool> &answers, const QString &time, const QString &learned)
{
    CanvasGuard guard(canvas);
    const int width = getCanvasWidth(canvas);
    const int height = getCanvasHeight(canvas);
    canvas.fillRect(QRect(0, 0, width, height), ResultBackground);
    const int right = int(answers.count(true));
    const QString title = QStringLiteral("Правильно %1 из %2").arg(right).arg(answers.size());

    // Title, row of balls and time, as one block centred down the scene.
    const int dotsWidth = int(answers.size()) * DotDiameter + std::max(int(answers.size()) - 1, 0) * DotGap;
    const int learnedHeight = learned.isEmpty() ? 0 : LearnedGap + LearnedPixels;
    const int blockHeight = TitlePixels + 40 + DotDiameter + 40 + TimePixels + learnedHeight;
    const int top = (height - blockHeight) / 2;
    paintLettering(canvas, title, TitlePixels, top + TitlePixels * 3 / 4, TitleFill, TitleOutline);

    const int dotsTop = top + TitlePixels + 40;
    double left = (width - dotsWidth) / 2.0;
    for (bool right : answers) {
        paintDot(canvas, QRectF(left, dotsTop, DotDiameter, DotDiameter), right);
        left += DotDiameter + DotGap;
    }

    QFont timeFont = letteringFont(TimePixels);
    timeFont.setItalic(false);
    timeFont.setBold(false);
    canvas.setFont(timeFont);
    canvas.setPen(TimeColor);
    const int timeTop = dotsTop + DotDiameter + 40;
    canvas.drawText(QRect(0, timeTop, width, TimePixels * 3 / 2), Qt::AlignHCenter | Qt::AlignTop,
                    QStringLiteral("Время: %1").arg(time));
    if (!learned.isEmpty())
        drawLearnedLine(canvas, learned, timeTop + TimePixels + LearnedGap);
}

QList<SceneItem> resultItems(SceneCanvas &canvas, const QList<bool> &answers, const QString &time)
{
    // The places of drawResultScene's block.
    const int width = getCanvasWidth(canvas);
    const int blockHeight = TitlePixels + 40 + DotDiameter + 40 + TimePixels;
    const int top = (getCanvasHeight(canvas) - blockHeight) / 2;
    const int dotsTop = top + TitlePixels + 40;
    const int timeTop = dotsTop + DotDiameter + 40;
    QStringList marks;
    for (bool right : answers)
        marks.append(right ? QStringLiteral("верно") : QStringLiteral("неверно"));
    const int right = int(answers.count(true));
    return {{QAccessible::StaticText, QStringLiteral("Правильно %1 из %2").arg(right).arg(answers.size()),
             QRect(0, top, width, TitlePixels)},
            {QAccessible::StaticText, QStringLiteral("Ответы по порядку: %1").arg(marks.join(QStringLiteral(", "))),
             QRect(0, dotsTop, width, DotDiameter)},
            {QAccessible::StaticText, QStringLiteral("Время: %1").arg(time), QRect(0, timeTop, width, TimePixels * 3 / 2)}};
}
