#pragma once
#include "platform/NamedMutex.h"
#include "scene/SceneArtwork.h"
#include "store/VClasses.h"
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
// scale (MakeSceneCanvas): the drawing calls still work in the 776x488 scene
// coordinates, text is set at the larger size and the artwork is taken from
// sources drawn for it, so nothing is an enlarged bitmap. At ratio 1 every pixel
// is what it has always been. Rectangles are QRects whose right and bottom edges lie outside:
// WinRect(l, t, r, b) has width r - l. Every rectangle is recomputed on every
// call; only the results of wrapping a text are remembered, in the artwork object,
// and they equal a fresh wrap.

using TCanvas = SceneCanvas;

inline constexpr int SceneWidth = 776;
inline constexpr int SceneHeight = 488;
inline constexpr quint8 NoAnswer = 255;

inline QRect WinRect(int Left, int Top, int Right, int Bottom)
{
    return QRect(Left, Top, Right - Left, Bottom - Top);
}
inline int RectRight(const QRect &R) { return R.x() + R.width(); }
inline int RectBottom(const QRect &R) { return R.y() + R.height(); }

// ---------------------------------------------------------------------------
// Artwork

// One of the artwork pictures by its resource name ("Desk", "ILogo", "MenuBG", ...).
QImage LoadArtwork(const QString &Name);

// Makes the larger sources of the artwork available. They are a resource object of
// about 7 MB, linked only into a program that calls this (the pupil program), before it
// first draws larger; without it a larger canvas gets the pictures enlarged.
void RegisterLargerArtwork();

// A white canvas for the scene drawn Scale times larger than the scene coordinates:
// its device pixel ratio is Scale, its pixel size the scene's times Scale, rounded up.
QImage MakeSceneCanvas(qreal Scale);

// ---------------------------------------------------------------------------
// Text styles

struct TTextParams
{
    QString Name;
    int Size = 0; // points
    QColor Color;
};

void SetTextParams(const QString &Name, int Size, const QColor &Color, TTextParams &Params);

// The pixel size of a font of Size points at 96 dots per inch, rounded to nearest.
int PointsToPixels(int Size);

enum TPlacement : int { plTop = 0, plCenter = 1, plUpperThird = 2 };

// ---------------------------------------------------------------------------
// Fixed geometry. The canvas size is in scene coordinates: the image's pixel size
// divided by its device pixel ratio.

int GetCanvasWidth(TCanvas &Canvas);
int GetCanvasHeight(TCanvas &Canvas);
constexpr int PinTop() { return 10; }
void GetPictureFrameRect(TCanvas &Canvas, const TVQuery &Question, QRect &R);
void GetRopeRect(TCanvas &Canvas, const TVQuery &Question, QRect &R);
void GetPictureRect(TCanvas &Canvas, const TVQuery &Question, QRect &R);
void DrawShadow(TCanvas &Canvas, const QRect &R);

// ---------------------------------------------------------------------------
// Wrapping and drawing the question

QString GetNextWord(const QString &Text);
bool SplitText(TCanvas &Canvas, const QRect &R, const QString &Text, TStrLst &Lines, const TTextParams &Params);
void DrawLines(TCanvas &Canvas, const QRect &R, const TStrLst &Lines, int Placement, const TTextParams &Params);

void GetQuestionRect(TCanvas &Canvas, const TVQuery &Question, QRect &R);
void GetAnswersRect(TCanvas &Canvas, const TVQuery &Question, QRect &R);
void GetAnswerRect(TCanvas &Canvas, const TVQuery &Question, int Index, QRect &R);

void DrawScene(TCanvas &Canvas, const TVQuery &Question);
void DrawAnswers(TCanvas &Canvas, const TVQuery &Question, const TStrLst &Answers, quint8 HotIndex);
bool QuestionFits(TCanvas &Canvas, const TVQuery &Question);

// ---------------------------------------------------------------------------
// Hit-testing and feedback

void DrawAnswerResult(TCanvas &Canvas, const TVQuery &Question, bool IsRight, int Index);
void SetShowAnswersFont(TCanvas &Canvas);
void GetShowAnswersRect(TCanvas &Canvas, const TVQuery &Question, QRect &R);
void DrawShowAnswersButton(TCanvas &Canvas, const TVQuery &Question, bool Highlighted);

// Learning mode: after a wrong answer, the card Index holding the right Answer is
// shown as right (pale green paper, its text, a green frame); the other cards stay.
void DrawRightAnswerMark(TCanvas &Canvas, const TVQuery &Question, const QString &Answer, int Index);
// The end of a task with some answers wrong: "Правильно N из M" as lettering, a ball
// per question in the order asked (true for a right answer) and the task's Time, on
// the background of the win and loss pictures, filling the canvas.
void DrawResultScene(TCanvas &Canvas, const QList<bool> &Answers, const QString &Time);

// The card under point P among Count cards, or NoAnswer.
quint8 AnswerAtPoint(TCanvas &Canvas, const TVQuery &Question, int Count, const QPoint &P);
