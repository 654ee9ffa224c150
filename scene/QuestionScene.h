#pragma once
#include "platform/NamedMutex.h"
#include "scene/SceneArtwork.h"
#include "store/Question.h"
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>

// The question scene: a chalkboard with the question text, a paper sheet with
// the picture hanging from a pin, and a row of paper answer cards.
//
//   +--------------------------------------------------------------+
//   | question text (chalk)                     (pin)              |
//   |                                            /\  cord          |
//   |                                        +--------+            |
//   |                                        | picture|  sheet     |
//   |                                        +--------+            |
//   |   +------+  +------+  +------+                               |
//   |   | card |  | card |  | card |          answers area         |
//   |   +------+  +------+  +------+                               |
//   +--------------------------------------------------------------+
//
// A canvas is a SceneCanvas: a QPainter on a 776x488 QImage, with the SceneArtwork it
// draws with; its clip rectangle is the image rectangle. A canvas may also be a larger
// image whose device pixel ratio is the
// scale (makeSceneCanvas): the drawing calls still work in the 776x488 scene
// coordinates, text is set at the larger size and the artwork is taken from
// sources drawn for it, so nothing is an enlarged bitmap. At ratio 1 every pixel
// is what it has always been. Rectangles are QRects whose right and bottom edges lie outside:
// winRect(l, t, r, b) has width r - l. Every rectangle is recomputed on every
// call; only the results of wrapping a text are remembered, in the artwork object,
// and they equal a fresh wrap.

inline constexpr int SceneWidth = 776;
inline constexpr int SceneHeight = 488;
inline constexpr quint8 NoAnswer = 255;

inline QRect winRect(int left, int top, int right, int bottom)
{
    return QRect(left, top, right - left, bottom - top);
}
inline int rectRight(const QRect &rect) { return rect.x() + rect.width(); }
inline int rectBottom(const QRect &rect) { return rect.y() + rect.height(); }

// ---------------------------------------------------------------------------
// Artwork

// One of the artwork pictures by its resource name ("Desk", "ILogo", "MenuBG", ...).
QImage loadArtwork(const QString &name);

// Makes the larger sources of the artwork available. They are a resource object of
// about 7 MB, linked only into a program that calls this (the pupil program), before it
// first draws larger; without it a larger canvas gets the pictures enlarged.
void registerLargerArtwork();

// A white canvas for the scene drawn scale times larger than the scene coordinates:
// its device pixel ratio is scale, its pixel size the scene's times scale, rounded up.
QImage makeSceneCanvas(qreal scale);

// ---------------------------------------------------------------------------
// Text styles

struct TextStyle
{
    QString name;
    int size = 0; // points
    QColor color;
};

void setTextParams(const QString &name, int size, const QColor &color, TextStyle &params);

// The pixel size of a font of size points at 96 dots per inch, rounded to nearest.
int pointsToPixels(int size);

enum TextPlacement : int { plTop = 0, plCenter = 1, plUpperThird = 2 };

// ---------------------------------------------------------------------------
// Fixed geometry. The canvas size is in scene coordinates: the image's pixel size
// divided by its device pixel ratio.

int getCanvasWidth(SceneCanvas &canvas);
int getCanvasHeight(SceneCanvas &canvas);
constexpr int PinTop() { return 10; }
void getPictureFrameRect(SceneCanvas &canvas, const Question &question, QRect &rect);
void getRopeRect(SceneCanvas &canvas, const Question &question, QRect &rect);
void getPictureRect(SceneCanvas &canvas, const Question &question, QRect &rect);
void drawShadow(SceneCanvas &canvas, const QRect &rect);

// ---------------------------------------------------------------------------
// Wrapping and drawing the question

QString getNextWord(const QString &text);
bool splitText(SceneCanvas &canvas, const QRect &rect, const QString &text, QStringList &lines, const TextStyle &params);
void drawLines(SceneCanvas &canvas, const QRect &rect, const QStringList &lines, int placement, const TextStyle &params);

void getQuestionRect(SceneCanvas &canvas, const Question &question, QRect &rect);
void getAnswersRect(SceneCanvas &canvas, const Question &question, QRect &rect);
void getAnswerRect(SceneCanvas &canvas, const Question &question, int index, QRect &rect);

void drawScene(SceneCanvas &canvas, const Question &question);
void drawAnswers(SceneCanvas &canvas, const Question &question, const QStringList &answers, quint8 hotIndex);
bool questionFits(SceneCanvas &canvas, const Question &question);

// ---------------------------------------------------------------------------
// Hit-testing and feedback

void drawAnswerResult(SceneCanvas &canvas, const Question &question, bool isRight, int index);
void setShowAnswersFont(SceneCanvas &canvas);
void getShowAnswersRect(SceneCanvas &canvas, const Question &question, QRect &rect);
void drawShowAnswersButton(SceneCanvas &canvas, const Question &question, bool highlighted);

// Learning mode: after a wrong answer, the card index holding the right answer is
// shown as right (pale green paper, its text, a green frame); the other cards stay.
void drawRightAnswerMark(SceneCanvas &canvas, const Question &question, const QString &answer, int index);
// The end of a task with some answers wrong: "Правильно N из M" as lettering, a ball
// per question in the order asked (true for a right answer) and the task's time, on
// the background of the win and loss pictures, filling the canvas. With the
// adaptive choice of questions, learned ("Выучено N из M") follows on a line of its
// own, the whole block still centred; without it the scene is as it always was.
void drawResultScene(SceneCanvas &canvas, const QList<bool> &answers, const QString &time,
                     const QString &learned = QString());
// That line alone, centred across from top down, in bold green: for the win
// picture too.
void drawLearnedLine(SceneCanvas &canvas, const QString &learned, int top);

// The card under point `point` among count cards, or NoAnswer.
quint8 answerAtPoint(SceneCanvas &canvas, const Question &question, int count, const QPoint &point);
