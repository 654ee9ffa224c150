/*
 * Renders an application icon into a square image of the requested size. Sizes under 32 scale a
 * 16-unit grid and draw a pixel-level board, ball and, for the editor, pencil. Larger sizes scale
 * a 256-unit design and draw a framed slate board, a shaded ball with a face and, for the editor,
 * a pencil. Each helper draws in the coordinates appIcon sets up, and later drawings cover earlier
 * ones, so the call order decides what lies on top.
 */
#include "AppIcons.h"

#include "Lettering.h"
#include "PaintKit.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace Art {

namespace {

// Everything is drawn on a 256-unit square and scaled to the icon size.
constexpr double Design = 256.0;
constexpr int SmallIcon = 32;  // below this, the tiny pixel-grid icon is drawn

// The wooden frame spans x 14–242 and y 30–220 in design units.
void drawBoard(QPainter &p) {
  const QRectF frame(14, 30, 228, 190);
  QLinearGradient wood(0, frame.top(), 0, frame.bottom());
  wood.setColorAt(0.0, QColor(236, 200, 146));
  wood.setColorAt(1.0, QColor(190, 140, 84));
  p.setPen(QPen(QColor(120, 80, 40), 5));
  p.setBrush(wood);
  p.drawRoundedRect(frame, 22, 22);
  // Inset by 20 on every side, the slate runs from (34,50) to (222,200), 188 by 150 units.
  const QRectF board = frame.adjusted(20, 20, -20, -20);
  QLinearGradient slate(board.topLeft(), board.bottomRight());
  slate.setColorAt(0.0, QColor(52, 134, 134));
  slate.setColorAt(1.0, QColor(26, 92, 96));
  p.setPen(QPen(QColor(110, 70, 30), 4));
  p.setBrush(slate);
  p.drawRoundedRect(board, 8, 8);
  {
    // Chalk writing: a wavy line and a tick, the look of a lesson on the board.
    p.setPen(QPen(QColor(220, 236, 246, 220), 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath wave;
    wave.moveTo(board.left() + 16, board.top() + 30);
    wave.cubicTo(board.left() + 26, board.top() + 14, board.left() + 34, board.top() + 46, board.left() + 44, board.top() + 30);
    wave.cubicTo(board.left() + 54, board.top() + 14, board.left() + 62, board.top() + 46, board.left() + 70, board.top() + 28);
    p.drawPath(wave);
    QPainterPath tick;
    tick.moveTo(board.left() + 18, board.top() + 70);
    tick.lineTo(board.left() + 30, board.top() + 84);
    tick.lineTo(board.left() + 54, board.top() + 56);
    p.drawPath(tick);
  }
}

// Translating to (176,176) and rotating by -45 lays the pencil along local x. The tip end at
// negative x points down and to the left on the icon; save and restore keep this transform out of
// later drawing.
void drawPencil(QPainter &p) {
  p.save();
  p.translate(176, 176);
  p.rotate(-45);
  // The body is 2 * 17 = 34 units thick, and every part of the pencil shares that height.
  constexpr double Half = 17;
  QLinearGradient body(0, -Half, 0, Half);
  body.setColorAt(0.0, QColor(255, 228, 100));
  body.setColorAt(0.5, QColor(250, 186, 20));
  body.setColorAt(1.0, QColor(196, 126, 0));
  p.setPen(QPen(QColor(110, 70, 0), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  QPolygonF tip;
  tip << QPointF(-96, 0) << QPointF(-62, -Half) << QPointF(-62, Half);
  p.setBrush(QColor(242, 208, 156));
  p.drawPolygon(tip);
  p.setBrush(QColor(60, 60, 70));
  p.setPen(Qt::NoPen);
  // The lead triangle, from x -97 to -83, is drawn with no pen after the wooden tip, so it covers
  // the tip's point.
  p.drawPolygon(QPolygonF() << QPointF(-97, 0) << QPointF(-83, -7) << QPointF(-83, 7));
  p.setPen(QPen(QColor(110, 70, 0), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(body);
  // The parts butt end to end: body from -62 to 34, metal band from 34 to 48, rubber from 48 to
  // 70.
  p.drawRect(QRectF(-62, -Half, 96, 2 * Half));
  p.setBrush(QColor(200, 200, 212));
  p.drawRect(QRectF(34, -Half, 14, 2 * Half));
  p.setBrush(QColor(246, 132, 152));
  p.drawRoundedRect(QRectF(48, -Half, 22, 2 * Half), 8, 8);
  p.restore();
}

// Eyes and a smile, so the ball greets the child.
void drawFace(QPainter &p, const QPointF &c, double r) {
  // Every offset is a fraction of r, so the same face fits either ball. For r = 52 the eyes sit
  // 15.6 units either side of the centre and 6.24 above it.
  p.save();
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(70, 30, 50));
  for (const double side : {-1.0, 1.0}) {
    const QPointF eye = c + QPointF(side * r * 0.3, -r * 0.12);
    p.drawEllipse(eye, r * 0.1, r * 0.15);
  }
  p.setBrush(Qt::white);
  // The white highlights sit 0.03r right of and 0.07r above each eye's centre, drawn over the dark
  // eyes.
  for (const double side : {-1.0, 1.0}) p.drawEllipse(c + QPointF(side * r * 0.3 + r * 0.03, -r * 0.19), r * 0.04, r * 0.05);
  p.setPen(QPen(QColor(70, 30, 50), r * 0.08, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  const QRectF mouth(c.x() - r * 0.36, c.y() - r * 0.12, r * 0.72, r * 0.56);
  // Angles are in sixteenths of a degree: the arc runs from 200° to 340°, the lower part of the
  // ellipse, which gives the smile.
  p.drawArc(mouth, 200 * 16, 140 * 16);
  p.restore();
}

// The 16-pixel icon is drawn on its own pixel grid: scaled down, the big one would be a blur.
constexpr double TinyGrid = 16.0;

// Antialiasing is off so each rectangle fills whole pixels; the three rectangles each step in by
// one pixel, giving frame, wood and slate.
void drawTinyIcon(QPainter &p, bool editor) {
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(120, 80, 40));
  p.drawRect(QRect(0, 2, 16, 12));
  p.setBrush(QColor(222, 182, 128));
  p.drawRect(QRect(1, 3, 14, 10));
  p.setBrush(QColor(36, 110, 112));
  p.drawRect(QRect(2, 4, 12, 8));
  p.setBrush(QColor(220, 236, 246));
  p.drawRect(QRect(3, 6, 3, 1));  // a chalk line
  // Antialiasing goes back on so the ball keeps a round edge.
  p.setRenderHint(QPainter::Antialiasing);
  QRadialGradient ball(QPointF(10, 8), 3.6, QPointF(9, 7));
  ball.setColorAt(0.0, QColor(255, 220, 236));
  ball.setColorAt(0.5, QColor(240, 110, 170));
  ball.setColorAt(1.0, QColor(190, 60, 120));
  p.setBrush(ball);
  p.drawEllipse(QPointF(10, 8), 3.4, 3.4);
  if (editor) {
    p.setRenderHint(QPainter::Antialiasing, false);
    // The pencil is a diagonal of single pixels from (9,15) to (14,10), each with a darker pixel
    // to its right, plus a rubber pixel at (15,9) and a lead pixel at (8,15).
    const QPoint body[] = {{9, 15}, {10, 14}, {11, 13}, {12, 12}, {13, 11}, {14, 10}};
    p.setPen(QColor(250, 190, 20));
    for (const QPoint &pt : body) p.drawPoint(pt);
    p.setPen(QColor(150, 96, 0));
    for (const QPoint &pt : body) p.drawPoint(pt + QPoint(1, 0));
    p.setPen(QColor(246, 132, 152));
    p.drawPoint(15, 9);
    p.setPen(QColor(60, 60, 70));
    p.drawPoint(8, 15);
  }
}

}  // namespace

QImage appIcon(AppIconKind kind, int size) {
  QImage image = transparentImage(size, size);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const bool editor = kind == AppIconKind::Editor;
  // For example, size 24 scales the 16-unit grid by 1.5.
  if (size < SmallIcon) {
    p.scale(size / TinyGrid, size / TinyGrid);
    drawTinyIcon(p, editor);
    p.end();
    return image;
  }
  // For example, size 128 scales the 256-unit design by 0.5.
  p.scale(size / Design, size / Design);
  drawBoard(p);
  // For the editor the ball is smaller and set higher and further left; the pencil drawn after it
  // is centred at (176,176).
  const QPointF ballCentre = editor ? QPointF(156, 112) : QPointF(160, 122);
  const double ballRadius = editor ? 44 : 52;
  drawSphere(p, ballCentre, ballRadius, QColor(240, 110, 170));
  drawFace(p, ballCentre, ballRadius);
  if (editor) drawPencil(p);
  p.end();
  return image;
}

}  // namespace Art
