/*
 * Draws the small bitmaps of the program windows: a paper-like colour strip for the menu, a set of
 * antialiased glyphs for buttons, and an 80x80 still life of a cube, a cone and a ball on white.
 * Each public function makes its own QImage and QPainter, so they share only the colour constants
 * and the helpers in the anonymous namespace. The glyph functions paint onto canvases from
 * glyph(), and the sheet, arrow and thick-stroke shapes come from drawSheet, drawArrow and
 * strokeWithEdge. menuStrip and editorAbout return RGB888 images, while the glyphs are returned
 * exactly as painted onto transparentImage.
 */
#include "WindowPictures.h"

#include "PaintKit.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <cmath>

namespace Art {

namespace {

// Default canvas edge for glyph(), giving the 16x16 tool-button glyphs.
constexpr int GlyphSize = 16;
const QColor ArrowRed(214, 40, 30);
const QColor SheetEdge(110, 110, 120);

// Round caps and joins keep stroke ends rounded, so the wider edge pen in strokeWithEdge forms an
// even rim around the ends too.
QPen roundPen(const QColor &c, double width) {
  return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Without arguments this gives a 16x16 canvas; the help and about glyphs pass 12x18 and 11x18.
QImage glyph(int width = GlyphSize, int height = GlyphSize) { return transparentImage(width, height); }

// A sheet of paper with its upper right corner folded down.
void drawSheet(QPainter &p, const QRectF &r) {
  // The outline has five points, so the upper right corner is cut diagonally by Fold units on each
  // side.
  constexpr double Fold = 3.5;
  QPolygonF outline;
  outline << r.topLeft() << QPointF(r.right() - Fold, r.top()) << QPointF(r.right(), r.top() + Fold)
          << r.bottomRight() << r.bottomLeft();
  p.setPen(QPen(SheetEdge, 1.0));
  p.setBrush(Qt::white);
  p.drawPolygon(outline);
  // The flap triangle is drawn with the same edge pen and has its right angle at (right - Fold,
  // top + Fold), inside the cut corner.
  QPolygonF fold;
  fold << QPointF(r.right() - Fold, r.top()) << QPointF(r.right() - Fold, r.top() + Fold)
       << QPointF(r.right(), r.top() + Fold);
  p.setBrush(QColor(210, 210, 220));
  p.drawPolygon(fold);
  p.setPen(QPen(QColor(170, 180, 200), 1.0));
  // Ruled lines start 5.5 below the top, repeat every 2.5 and stay 2.5 in from each side. For the
  // 9x13 sheet at top 1.5 (bottom 14.5), they fall at 7.0, 9.5 and 12.0, and 14.5 stops the loop.
  for (double y = r.top() + 5.5; y < r.bottom() - 1; y += 2.5) p.drawLine(QPointF(r.left() + 2.5, y), QPointF(r.right() - 2.5, y));
}

// A fat red arrow pointing right, tail at x0, head ending at x1, on the line y.
void drawArrow(QPainter &p, double x0, double x1, double y) {
  // The shaft is 3.2 thick and the head 8.4 tall and 4.5 long. The seven points run along the top
  // of the shaft, out to the head, to the tip at (x1, y) and back, so x1 - x0 must exceed
  // HeadLength. Example: 0.8 to 11.5 puts the head base at 7.0.
  constexpr double HalfShaft = 1.6;
  constexpr double HalfHead = 4.2;
  constexpr double HeadLength = 4.5;
  QPolygonF arrow;
  arrow << QPointF(x0, y - HalfShaft) << QPointF(x1 - HeadLength, y - HalfShaft) << QPointF(x1 - HeadLength, y - HalfHead)
        << QPointF(x1, y) << QPointF(x1 - HeadLength, y + HalfHead) << QPointF(x1 - HeadLength, y + HalfShaft)
        << QPointF(x0, y + HalfShaft);
  p.setPen(QPen(QColor(130, 10, 10), 0.9, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  // The gradient spans the head height vertically, so the arrow is lighter at the top.
  QLinearGradient g(0, y - HalfHead, 0, y + HalfHead);
  g.setColorAt(0.0, QColor(255, 120, 100));
  g.setColorAt(1.0, ArrowRed);
  p.setBrush(g);
  p.drawPolygon(arrow);
}

// A glyph mark drawn as a thick stroke with a darker edge.
void strokeWithEdge(QPainter &p, const QPainterPath &path, const QColor &fill, const QColor &edge, double width) {
  // The edge is stroked first and 1.6 wider, and the fill then covers its middle, leaving a 0.8
  // rim on each side. With width 2.8 the edge pen is 4.4.
  p.strokePath(path, roundPen(edge, width + 1.6));
  p.strokePath(path, roundPen(fill, width));
}

}  // namespace

QImage menuStrip() {
  constexpr int Width = 774;
  constexpr int Height = 37;
  const QColor stops[] = {{190, 236, 176}, {250, 242, 168}, {253, 212, 160}, {250, 190, 208}, {216, 196, 244}, {184, 220, 250}};
  constexpr int StopCount = 6;
  QImage image(Width, Height, QImage::Format_RGB888);
  for (int x = 0; x < Width; ++x) {
    // t maps x onto 0..5 across the six stops. i is capped at 4, so the last column (x 773, t 5)
    // mixes stops 4 and 5 fully towards 5 and never reads stops[6]. At x 386, t is about 2.50, so
    // it mixes stops 2 and 3 about halfway.
    const double t = static_cast<double>(x) / (Width - 1) * (StopCount - 1);
    const int i = std::min(static_cast<int>(t), StopCount - 2);
    const QColor base = mix(stops[i], stops[i + 1], t - i);
    for (int y = 0; y < Height; ++y) {
      const double mottle = fractalNoise(x / 18.0, y / 18.0, 4, 211) - 0.5;
      // Divided by 1.5 across and 9 down, this noise changes fast along x and slowly along y,
      // giving thin upright fibres.
      const double fibre = fractalNoise(x / 1.5, y / 9.0, 2, 223) - 0.5;
      const double grain = hashUnit(x, y, 227) - 0.5;
      // Soft light along the top edge and a little shade at the bottom, like a paper strip.
      const double light = y < 3 ? (3 - y) * 5.0 : 0.0;
      // Rows 0 to 2 get +15, +10 and +5. Rows 34 to 36 get -5, -10 and -15.
      const double bottomShade = y > Height - 4 ? (y - (Height - 4)) * -5.0 : 0.0;
      // All the offsets are added and rounded once, so shade gets a single whole-number step.
      image.setPixelColor(x, y, shade(base, static_cast<int>(std::lround(mottle * 10 + fibre * 6 + grain * 4 + light + bottomShade))));
    }
  }
  return image;
}

// The hook is three cubics ending at (6, 10.6). The dot below reaches y 16.5, within the 18-pixel
// height.
QImage helpGlyph() {
  QImage image = glyph(12, 18);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath hook;
  hook.moveTo(2.6, 5.4);
  hook.cubicTo(2.6, 2.8, 4.4, 2.0, 6.0, 2.0);
  hook.cubicTo(8.0, 2.0, 9.4, 3.2, 9.4, 5.0);
  hook.cubicTo(9.4, 7.2, 6.0, 7.8, 6.0, 10.6);
  strokeWithEdge(p, hook, QColor(255, 214, 20), QColor(170, 110, 0), 2.6);
  p.setPen(QPen(QColor(170, 110, 0), 0.9));
  p.setBrush(QColor(255, 214, 20));
  p.drawEllipse(QPointF(6.0, 14.6), 1.9, 1.9);
  return image;
}

// A bar 3.8 wide at the top narrows to 1.6 at y 11. The dot under it reuses the same pen and
// brush.
QImage aboutGlyph() {
  QImage image = glyph(11, 18);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QPolygonF bar;
  bar << QPointF(3.6, 1.6) << QPointF(7.4, 1.6) << QPointF(6.3, 11.0) << QPointF(4.7, 11.0);
  p.setPen(QPen(QColor(170, 110, 0), 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(QColor(255, 214, 20));
  p.drawPolygon(bar);
  p.drawEllipse(QPointF(5.5, 14.6), 1.9, 1.9);
  return image;
}

// After the translate and rotate below, the pencil is built along the x axis with its centre at
// the origin: tip from -9.5, body to 5.0, ferrule to 6.6 and eraser to 9.2.
QImage pencilGlyph() {
  QImage image = glyph();
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // The pencil lies from lower left (tip) to upper right (eraser).
  p.translate(8, 8);
  p.rotate(-45);
  const double half = 2.6;
  QPolygonF tip;
  tip << QPointF(-9.5, 0) << QPointF(-5.5, -half) << QPointF(-5.5, half);
  p.setPen(QPen(QColor(90, 60, 30), 0.8));
  p.setBrush(QColor(240, 206, 150));
  p.drawPolygon(tip);
  p.setBrush(QColor(50, 50, 60));
  p.setPen(Qt::NoPen);
  // The dark point is drawn without a pen over the end of the wooden tip.
  p.drawPolygon(QPolygonF() << QPointF(-9.6, 0) << QPointF(-8.0, -1.0) << QPointF(-8.0, 1.0));
  QLinearGradient body(0, -half, 0, half);
  body.setColorAt(0.0, QColor(255, 226, 90));
  body.setColorAt(0.5, QColor(250, 190, 20));
  body.setColorAt(1.0, QColor(200, 130, 0));
  p.setPen(QPen(QColor(120, 80, 0), 0.8));
  p.setBrush(body);
  p.drawRect(QRectF(-5.5, -half, 10.5, 2 * half));
  // The pen set for the body stays in force, so the ferrule and the eraser get the same outline.
  p.setBrush(QColor(190, 190, 200));
  p.drawRect(QRectF(5.0, -half, 1.6, 2 * half));
  p.setBrush(QColor(245, 130, 150));
  p.drawRoundedRect(QRectF(6.6, -half, 2.6, 2 * half), 1.0, 1.0);
  return image;
}

QImage importGlyph() {
  QImage image = glyph();
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // The sheet sits on the right, and the arrow starts at the left edge and ends at 11.5, inside
  // the sheet. It is drawn second, so it lies on top.
  drawSheet(p, QRectF(5.5, 1.5, 9.0, 13.0));
  drawArrow(p, 0.8, 11.5, 9.0);
  return image;
}

QImage exportGlyph() {
  QImage image = glyph();
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // The mirror of importGlyph: the sheet is on the left and the arrow runs from inside it out to
  // 15.4.
  drawSheet(p, QRectF(1.5, 1.5, 9.0, 13.0));
  drawArrow(p, 5.0, 15.4, 9.0);
  return image;
}

QImage binGlyph() {
  QImage image = glyph();
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // A horizontal gradient with its light band at 40% makes the tapered body look rounded.
  QLinearGradient metal(3, 0, 13, 0);
  metal.setColorAt(0.0, QColor(150, 160, 175));
  metal.setColorAt(0.4, QColor(225, 230, 238));
  metal.setColorAt(1.0, QColor(120, 130, 148));
  QPolygonF body;
  body << QPointF(3.2, 4.8) << QPointF(12.8, 4.8) << QPointF(11.8, 15.0) << QPointF(4.2, 15.0);
  p.setPen(QPen(QColor(70, 78, 92), 0.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(metal);
  p.drawPolygon(body);
  p.setPen(QPen(QColor(100, 110, 126), 0.8));
  for (double x : {6.0, 8.0, 10.0}) p.drawLine(QPointF(x, 6.5), QPointF(x, 13.5));
  p.setPen(QPen(QColor(70, 78, 92), 0.9));
  p.setBrush(metal);
  // The lid spans y 2.6 to 4.8 and so meets the body's top edge. The handle sits on the lid.
  p.drawRoundedRect(QRectF(2.0, 2.6, 12.0, 2.2), 0.8, 0.8);
  p.drawRoundedRect(QRectF(6.2, 0.8, 3.6, 1.8), 0.6, 0.6);
  return image;
}

QImage noteGlyph() {
  QImage image = glyph();
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(150, 130, 70), 1.0));
  p.setBrush(QColor(255, 250, 200));
  p.drawRect(QRectF(2.5, 1.5, 11.0, 13.0));
  p.setPen(QPen(QColor(90, 130, 210), 0.9));
  // Blue rules fall at 4.5, 7.0, 9.5 and 12.0. The red margin line is drawn after them, so it
  // crosses them.
  for (double y = 4.5; y < 14; y += 2.5) p.drawLine(QPointF(3.8, y), QPointF(12.2, y));
  p.setPen(QPen(QColor(225, 70, 60), 0.9));
  p.drawLine(QPointF(5.0, 2.2), QPointF(5.0, 13.8));
  return image;
}

QImage plusGlyph() {
  QImage image = glyph();
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath plus;
  // Both bars are one path, so each stroke pass covers both. The fill pass therefore hides the
  // edge where the bars cross.
  plus.moveTo(8, 3);
  plus.lineTo(8, 13);
  plus.moveTo(3, 8);
  plus.lineTo(13, 8);
  strokeWithEdge(p, plus, QColor(60, 120, 230), QColor(20, 50, 130), 2.8);
  return image;
}

QImage minusGlyph() {
  QImage image = glyph();
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath minus;
  minus.moveTo(3, 8);
  minus.lineTo(13, 8);
  strokeWithEdge(p, minus, QColor(60, 120, 230), QColor(20, 50, 130), 2.8);
  return image;
}

// The painting order sets the overlaps: floor shadows first, then the cube, then the cone, and the
// ball last and in front.
QImage editorAbout() {
  constexpr int Size = 80;
  QImage image(Size, Size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // Ground shadows first, so all three things stand on the same floor.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 28));
  p.drawEllipse(QPointF(24, 58), 18, 4);
  p.drawEllipse(QPointF(58, 52), 14, 3.5);
  p.drawEllipse(QPointF(44, 72), 12, 3);

  // Yellow cube, seen from above and the front left.
  const QPointF top[] = {{8, 30}, {24, 23}, {40, 30}, {24, 37}};
  const QPointF left[] = {{8, 30}, {24, 37}, {24, 58}, {8, 51}};
  const QPointF right[] = {{24, 37}, {40, 30}, {40, 51}, {24, 58}};
  p.setPen(QPen(QColor(150, 110, 0), 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(QColor(255, 236, 110));
  p.drawPolygon(top, 4);
  p.setBrush(QColor(250, 204, 30));
  p.drawPolygon(left, 4);
  p.setBrush(QColor(220, 166, 0));
  p.drawPolygon(right, 4);

  // Light-blue cone.
  QPainterPath cone;
  cone.moveTo(58, 14);
  cone.lineTo(71, 51);
  // The rectangle centres the ellipse at (58, 51). Starting at 0 degrees, at (71, 51) where the
  // side line ends, and sweeping -180 traces the lower half, so the base bulges towards the
  // viewer. closeSubpath then returns to the apex.
  cone.arcTo(QRectF(45, 47, 26, 8), 0, -180);
  cone.closeSubpath();
  QLinearGradient coneShade(45, 0, 71, 0);
  coneShade.setColorAt(0.0, QColor(200, 232, 255));
  coneShade.setColorAt(0.45, QColor(150, 206, 250));
  coneShade.setColorAt(1.0, QColor(84, 150, 214));
  p.setPen(QPen(QColor(60, 110, 170), 0.8));
  p.setBrush(coneShade);
  p.drawPath(cone);

  // Pink ball in front.
  const QPointF ball(44, 62);
  constexpr double BallRadius = 11;
  // The focal point sits 4 up and 4 left of the centre, so the white highlight lies towards the
  // upper left.
  QRadialGradient pink(ball, BallRadius, ball + QPointF(-4, -4));
  pink.setColorAt(0.0, Qt::white);
  pink.setColorAt(0.25, QColor(255, 190, 215));
  pink.setColorAt(0.8, QColor(240, 110, 160));
  pink.setColorAt(1.0, QColor(190, 60, 110));
  p.setPen(Qt::NoPen);
  p.setBrush(pink);
  p.drawEllipse(ball, BallRadius, BallRadius);
  p.end();
  // The image was filled with opaque white before painting, so dropping to RGB888 keeps every
  // colour.
  return toRgb888(image);
}

}  // namespace Art
