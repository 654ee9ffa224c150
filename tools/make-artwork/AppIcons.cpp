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
constexpr int SmallIcon = 32;  // below this, fine detail would only blur

void DrawBoard(QPainter &p, bool detailed) {
  const QRectF frame(14, 30, 228, 190);
  QLinearGradient wood(0, frame.top(), 0, frame.bottom());
  wood.setColorAt(0.0, QColor(236, 200, 146));
  wood.setColorAt(1.0, QColor(190, 140, 84));
  p.setPen(QPen(QColor(120, 80, 40), 5));
  p.setBrush(wood);
  p.drawRoundedRect(frame, 22, 22);
  const QRectF board = frame.adjusted(20, 20, -20, -20);
  QLinearGradient slate(board.topLeft(), board.bottomRight());
  slate.setColorAt(0.0, QColor(52, 134, 134));
  slate.setColorAt(1.0, QColor(26, 92, 96));
  p.setPen(QPen(QColor(110, 70, 30), 4));
  p.setBrush(slate);
  p.drawRoundedRect(board, 8, 8);
  if (detailed) {
    // Chalk writing: a wavy line and a tick, the look of a lesson on the board.
    p.setPen(QPen(QColor(220, 236, 246, 220), 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath wave;
    wave.moveTo(board.left() + 16, board.top() + 30);
    wave.cubicTo(board.left() + 30, board.top() + 12, board.left() + 42, board.top() + 48, board.left() + 58, board.top() + 30);
    wave.cubicTo(board.left() + 72, board.top() + 12, board.left() + 82, board.top() + 46, board.left() + 96, board.top() + 28);
    p.drawPath(wave);
    QPainterPath tick;
    tick.moveTo(board.left() + 18, board.top() + 70);
    tick.lineTo(board.left() + 30, board.top() + 84);
    tick.lineTo(board.left() + 54, board.top() + 56);
    p.drawPath(tick);
  }
}

void DrawPencil(QPainter &p) {
  p.save();
  p.translate(176, 176);
  p.rotate(-45);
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
  p.drawPolygon(QPolygonF() << QPointF(-97, 0) << QPointF(-83, -7) << QPointF(-83, 7));
  p.setPen(QPen(QColor(110, 70, 0), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(body);
  p.drawRect(QRectF(-62, -Half, 96, 2 * Half));
  p.setBrush(QColor(200, 200, 212));
  p.drawRect(QRectF(34, -Half, 14, 2 * Half));
  p.setBrush(QColor(246, 132, 152));
  p.drawRoundedRect(QRectF(48, -Half, 22, 2 * Half), 8, 8);
  p.restore();
}

}  // namespace

QImage AppIcon(AppIconKind kind, int size) {
  QImage image = TransparentImage(size, size);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / Design, size / Design);
  DrawBoard(p, size >= SmallIcon);
  const bool editor = kind == AppIconKind::Editor;
  const QPointF ballCentre = editor ? QPointF(170, 100) : QPointF(168, 126);
  DrawSphere(p, ballCentre, editor ? 44 : 56, QColor(240, 110, 170));
  if (editor) DrawPencil(p);
  p.end();
  return image;
}

}  // namespace Art
