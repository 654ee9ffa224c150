#include "ScenePictures.h"

#include "PaintKit.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace Art {

namespace {

constexpr int DeskWidth = 776;
constexpr int DeskHeight = 488;
constexpr int FrameNear = 6;  // left and top frame bars
constexpr int FrameFar = 4;   // right and bottom frame bars

double smoothStep(double edge0, double edge1, double x) {
  const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
  return t * t * (3.0 - 2.0 * t);
}

// Where the centre of pixel i of a picture drawn `scale` times larger lies, in the units of
// the picture at its own size; at scale 1 it is i itself, so those pixels stay as they were.
double unit(int i, int scale) { return (i + 0.5) / scale - 0.5; }

QColor addNoise(const QColor &c, double amount) {
  const int d = static_cast<int>(std::lround(amount));
  return shade(c, d);
}

// The board surface: dull teal slate with lighter clouds where chalk was wiped off,
// a few long eraser sweeps and fine grain. The grain is per pixel (gx, gy) of the picture
// as drawn, so a larger picture has finer grain, not bigger grains.
QColor boardPixel(double x, double y, int gx, int gy) {
  const QColor lightChalk(58, 132, 132);
  const double clouds = fractalNoise(x / 170.0, y / 120.0, 5, 11);
  const double patch = smoothStep(0.45, 0.78, clouds);
  // Eraser sweeps: noise stretched along the board, so the light runs in wide strokes.
  const double sweep = smoothStep(0.58, 0.85, fractalNoise(x / 240.0 + 3.0, y / 22.0, 4, 23));
  const double dust = fractalNoise(x / 12.0, y / 12.0, 2, 31) - 0.5;
  const double grain = hashUnit(gx, gy, 41) - 0.5;
  QColor c = mix(BoardColour, lightChalk, 0.75 * patch + 0.30 * sweep);
  return addNoise(c, dust * 5.0 + grain * 4.0);
}

// Light wood with grain running along the bar; `along` is the coordinate along the bar,
// `across` the one across it; (gAlong, gAcross) is the pixel of the grain.
QColor woodPixel(double along, double across, int gAlong, int gAcross, std::uint32_t seed) {
  const QColor light(226, 190, 138);
  const QColor dark(184, 138, 86);
  const double warp = fractalNoise(along / 70.0, across / 2.5, 3, seed) * 5.0;
  const double rings = 0.5 + 0.5 * std::sin((across * 1.3 + warp) * 2.2);
  const double streak = fractalNoise(along / 9.0, across * 1.7, 2, seed + 7);
  const double grain = hashUnit(gAlong, gAcross, seed + 13) - 0.5;
  QColor c = mix(light, dark, 0.55 * std::pow(rings, 3.0) + 0.3 * streak);
  return addNoise(c, grain * 6.0);
}

enum class Bar { Top, Left, Right, Bottom, None };

// Which frame bar a pixel of the desk belongs to; corners are mitred along the diagonal
// from the outer to the inner corner.
Bar frameBarAt(int x, int y) {
  const int right = DeskWidth - 1 - x;
  const int bottom = DeskHeight - 1 - y;
  const bool inTop = y < FrameNear;
  const bool inLeft = x < FrameNear;
  const bool inRight = right < FrameFar;
  const bool inBottom = bottom < FrameFar;
  if (inTop && inLeft) return y <= x ? Bar::Top : Bar::Left;
  if (inTop && inRight) return y * FrameFar <= right * FrameNear ? Bar::Top : Bar::Right;
  if (inBottom && inLeft) return x * FrameFar <= bottom * FrameNear ? Bar::Left : Bar::Bottom;
  if (inBottom && inRight) return bottom <= right ? Bar::Bottom : Bar::Right;
  if (inTop) return Bar::Top;
  if (inLeft) return Bar::Left;
  if (inRight) return Bar::Right;
  if (inBottom) return Bar::Bottom;
  return Bar::None;
}

// Rounded bar profile: light on the outer edge, darker towards the board.
int bevelDelta(int depth, int width) {
  if (depth == 0) return 22;
  if (depth == width - 1) return -38;
  if (depth == width - 2) return -12;
  return 6 - depth * 2;
}

// Traces of earlier lessons (eraser sweeps here, smeared writing and loose chalk below),
// faint enough that the question's chalk letters stay clear on top of them.
QImage eraserSweeps() {
  QImage layer = transparentImage(DeskWidth, DeskHeight);
  QPainter p(&layer);
  p.setRenderHint(QPainter::Antialiasing);
  constexpr int SweepCount = 9;
  for (int i = 0; i < SweepCount; ++i) {
    const double x = 40 + hashUnit(i, 1, 501) * 620;
    const double y = 30 + hashUnit(i, 2, 501) * 420;
    const double length = 120 + hashUnit(i, 3, 501) * 220;
    QPainterPath sweep;
    sweep.moveTo(x, y);
    sweep.cubicTo(x + length * 0.3, y - 18, x + length * 0.6, y + 22, x + length, y + hashUnit(i, 4, 501) * 30 - 15);
    const int alpha = 8 + static_cast<int>(hashUnit(i, 5, 501) * 7);
    p.setPen(QPen(QColor(255, 255, 255, alpha), 18 + hashUnit(i, 6, 501) * 20, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(sweep);
  }
  p.end();
  return blurred(layer, 6);
}

// Where a line of writing was rubbed out: a band of chalk that the eraser smeared along
// the line. The board stands behind every question, so a band never comes from a font and
// never keeps a shape that could be read: it is a scribble of irregular waves, broken up
// where the eraser pressed hardest and blurred until only the smear is left.
struct GhostLine {
  QPointF at;     // left end of the line
  double length;  // along the line
  double angle;   // degrees
  std::uint32_t seed;
};

QPainterPath scribble(const GhostLine &line) {
  QPainterPath path;
  double phase = 0.0;
  constexpr double Step = 0.5;
  for (double s = 0.0; s <= line.length; s += Step) {
    // Neither the wave length nor the height repeats, so no run of waves looks like letters.
    const double waveLength = 7.0 + 8.0 * fractalNoise(s / 23.0, 0.5, 2, line.seed);
    const double height = 2.0 + 7.0 * fractalNoise(s / 17.0, 1.5, 2, line.seed + 1);
    const double drift = 6.0 * (fractalNoise(s / 41.0, 2.5, 2, line.seed + 2) - 0.5);
    phase += 2.0 * std::numbers::pi * Step / waveLength;
    const QPointF point(s, drift + height * std::sin(phase));
    if (s == 0.0)
      path.moveTo(point);
    else
      path.lineTo(point);
  }
  return path;
}

QImage ghostLines() {
  const GhostLine lines[] = {{{40, 162}, 230, -2.0, 601},
                             {{330, 244}, 140, 1.5, 613},
                             {{90, 292}, 240, -1.0, 627},
                             {{380, 122}, 150, 2.0, 641},
                             {{470, 372}, 190, -1.5, 653}};
  QImage layer = transparentImage(DeskWidth, DeskHeight);
  {
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 255, 255, 60), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const GhostLine &line : lines) {
      p.save();
      p.translate(line.at);
      p.rotate(line.angle);
      p.drawPath(scribble(line));
      p.restore();
    }
  }
  // The eraser took most of the chalk away: keep it only where the noise is high.
  for (int y = 0; y < DeskHeight; ++y) {
    for (int x = 0; x < DeskWidth; ++x) {
      const QRgb c = layer.pixel(x, y);
      if (qAlpha(c) == 0) continue;
      const double keep = smoothStep(0.35, 0.7, fractalNoise(x / 16.0, y / 7.0, 3, 509));
      layer.setPixel(x, y, qRgba(static_cast<int>(qRed(c) * keep), static_cast<int>(qGreen(c) * keep),
                                 static_cast<int>(qBlue(c) * keep), static_cast<int>(qAlpha(c) * keep)));
    }
  }
  return blurred(layer, 3);
}

// Loose chalk: long shallow strokes where something was underlined or crossed out, and
// rubbed smudges where a finger wiped a word. Each is far longer or softer than a sign.
QImage chalkSmudges() {
  QImage layer = transparentImage(DeskWidth, DeskHeight);
  QPainter p(&layer);
  p.setRenderHint(QPainter::Antialiasing);
  constexpr int StrokeCount = 4;
  for (int i = 0; i < StrokeCount; ++i) {
    const double x = 60 + hashUnit(i, 1, 701) * 560;
    const double y = 60 + hashUnit(i, 2, 701) * 360;
    const double length = 110 + hashUnit(i, 3, 701) * 120;
    const double bow = 10 + hashUnit(i, 4, 701) * 16;
    QPainterPath stroke;
    stroke.moveTo(x, y);
    stroke.quadTo(x + length / 2, y - bow, x + length, y + hashUnit(i, 5, 701) * 24 - 12);
    p.setPen(QPen(QColor(255, 255, 255, 26), 3.0 + hashUnit(i, 6, 701) * 2, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(stroke);
  }
  constexpr int SmudgeCount = 6;
  for (int i = 0; i < SmudgeCount; ++i) {
    const QPointF centre(50 + hashUnit(i, 1, 733) * 660, 40 + hashUnit(i, 2, 733) * 400);
    const double width = 40 + hashUnit(i, 3, 733) * 50;
    const double height = 10 + hashUnit(i, 4, 733) * 12;
    p.save();
    p.translate(centre);
    p.rotate(hashUnit(i, 5, 733) * 30 - 15);
    p.scale(1.0, height / width);
    QRadialGradient smudge(QPointF(0, 0), width / 2);
    smudge.setColorAt(0.0, QColor(255, 255, 255, 30));
    smudge.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(smudge);
    p.drawEllipse(QPointF(0, 0), width / 2, width / 2);
    p.restore();
  }
  p.end();
  return blurred(layer, 2);
}

// Pixels of a glyph drawn with alpha, blended over a board-like colour onto the key.
QImage keyedPicture(const QImage &drawing) { return composeOnKey(drawing, SceneKeyColour, BoardColour); }

}  // namespace

QImage desk(int scale) {
  const int width = DeskWidth * scale;
  const int height = DeskHeight * scale;
  QImage image(width, height, QImage::Format_RGB888);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The frame's bars and bevel steps follow the pixels of the board at its own size.
      const int bx = x / scale;
      const int by = y / scale;
      const double u = unit(x, scale);
      const double v = unit(y, scale);
      const int gRight = width - 1 - x;
      const int gBottom = height - 1 - y;
      QColor c;
      switch (frameBarAt(bx, by)) {
        case Bar::Top: c = shade(woodPixel(u, v, x, y, 101), bevelDelta(by, FrameNear)); break;
        case Bar::Left: c = shade(woodPixel(v, u, y, x, 202), bevelDelta(bx, FrameNear)); break;
        case Bar::Right:
          c = shade(woodPixel(v, DeskWidth - 1 - u, y, gRight, 303), bevelDelta(DeskWidth - 1 - bx, FrameFar) - 10);
          break;
        case Bar::Bottom:
          c = shade(woodPixel(u, DeskHeight - 1 - v, x, gBottom, 404), bevelDelta(DeskHeight - 1 - by, FrameFar) - 10);
          break;
        case Bar::None: {
          c = boardPixel(u, v, x, y);
          // The frame stands above the board and shades its upper and left margin.
          const int fromTop = by - FrameNear;
          const int fromLeft = bx - FrameNear;
          const int edge = std::min(fromTop, fromLeft);
          if (edge < 4) c = shade(c, -(4 - edge) * 4);
          break;
        }
      }
      image.setPixelColor(x, y, c);
    }
  }
  // Chalk traces only on the board, never on the frame. They are soft smears, so a larger
  // board takes them smoothly enlarged.
  QImage traced = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  {
    QPainter p(&traced);
    p.scale(scale, scale);
    p.setRenderHint(QPainter::SmoothPixmapTransform, scale > 1);
    p.setClipRect(QRect(FrameNear, FrameNear, DeskWidth - FrameNear - FrameFar, DeskHeight - FrameNear - FrameFar));
    p.drawImage(0, 0, eraserSweeps());
    p.drawImage(0, 0, ghostLines());
    p.drawImage(0, 0, chalkSmudges());
  }
  return toRgb888(traced);
}

QImage rope(int scale) {
  constexpr int Width = 200;
  constexpr int Height = 42;
  QImage drawing = transparentImage(Width * scale, Height * scale);
  const QPointF apex(Width / 2.0, 0.5);
  // Run the two halves a little past the corners so the cord fills the corner pixels.
  const QPointF leftEnd(-1.5, Height + 0.8);
  const QPointF rightEnd(Width + 1.5, Height + 0.8);
  QPainterPath cord;
  cord.moveTo(leftEnd);
  cord.lineTo(apex);
  cord.lineTo(rightEnd);
  {
    QPainter p(&drawing);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    // Shadow on the board, down and to the left as every shadow of the scene.
    p.setPen(QPen(QColor(14, 60, 62, 150), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(cord.translated(-1.6, 2.2));
    p.setPen(QPen(QColor(214, 200, 168), 2.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(cord);
    p.setPen(QPen(QColor(246, 240, 222), 1.1, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(cord.translated(0.3, -0.5));
    // Twist of the cord: short darker ticks across it at even steps.
    p.setPen(QPen(QColor(160, 142, 110), 0.9, Qt::SolidLine, Qt::FlatCap));
    for (const QPointF &end : {leftEnd, rightEnd}) {
      const QPointF dir = end - apex;
      const double length = std::hypot(dir.x(), dir.y());
      const QPointF unit = dir / length;
      const QPointF normal(-unit.y(), unit.x());
      constexpr double TwistStep = 3.2;
      for (double s = 4.0; s < length; s += TwistStep) {
        const QPointF c = apex + unit * s;
        p.drawLine(c - normal * 1.2 - unit * 0.8, c + normal * 1.2 + unit * 0.8);
      }
    }
  }
  return keyedPicture(drawing);
}

QImage pin(int scale) {
  constexpr int Size = 22;
  const QPointF centre(12.0, 10.0);
  constexpr double Radius = 8.8;
  QImage shadow = transparentImage(Size * scale, Size * scale);
  {
    QPainter p(&shadow);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(8, 45, 48, 200));
    p.drawEllipse(centre + QPointF(-1.8, 2.2), Radius, Radius);
  }
  QImage drawing = blurred(shadow, scale, 2);
  {
    QPainter p(&drawing);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    QRadialGradient head(centre, Radius, centre + QPointF(3.0, -3.5));
    head.setColorAt(0.0, QColor(255, 248, 190));
    head.setColorAt(0.3, QColor(253, 208, 10));
    head.setColorAt(0.8, QColor(228, 166, 0));
    head.setColorAt(1.0, QColor(176, 112, 0));
    p.setPen(QPen(QColor(150, 96, 0), 0.8));
    p.setBrush(head);
    p.drawEllipse(centre, Radius, Radius);
    // The rounded top of the head catches the light from the upper right.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 220));
    p.drawEllipse(centre + QPointF(3.0, -3.6), 2.3, 1.7);
    p.setPen(QPen(QColor(255, 240, 150, 160), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(centre.x() - Radius + 1.8, centre.y() - Radius + 1.8, 2 * Radius - 3.6, 2 * Radius - 3.6),
              -60 * 16, -120 * 16);
  }
  return keyedPicture(drawing);
}

QImage pictureSheet(int scale) {
  constexpr int Width = 200;
  constexpr int Height = 250;
  constexpr int Border = 2;
  constexpr int AgedMargin = 40;  // the centre stays plain cream, like the standard picture
  const QColor border(118, 161, 250);
  const QColor aged(234, 212, 160);
  QImage image(Width * scale, Height * scale, QImage::Format_RGB888);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // The border follows the pixels of the sheet at its own size; the ageing is smooth.
      const int bx = x / scale;
      const int by = y / scale;
      if (std::min({bx, by, Width - 1 - bx, Height - 1 - by}) < Border) {
        image.setPixelColor(x, y, border);
        continue;
      }
      const double u = unit(x, scale);
      const double v = unit(y, scale);
      const double edge = std::min({u, v, Width - 1 - u, Height - 1 - v});
      const double nearEdge = 1.0 - smoothStep(0.0, AgedMargin, edge - Border);
      const double blotch = fractalNoise(u / 30.0, v / 30.0, 4, 61);
      const double fibre = hashUnit(x, y, 67) - 0.5;
      QColor c = mix(CreamColour, aged, nearEdge * (0.25 + 0.6 * blotch));
      image.setPixelColor(x, y, nearEdge > 0.02 ? addNoise(c, fibre * 3.0 * nearEdge) : CreamColour);
    }
  }
  return image;
}

QImage defaultPicture(int scale) {
  constexpr int Width = 60;
  constexpr int Height = 100;
  const QColor mark(180, 217, 250);
  const QColor outline(112, 160, 222);
  QImage image(Width * scale, Height * scale, QImage::Format_ARGB32_Premultiplied);
  image.fill(CreamColour);
  // A friendly rounded question mark: a hook stroke and a round dot.
  QPainterPath hook;
  hook.moveTo(14.5, 31.0);
  hook.cubicTo(14.0, 17.0, 24.0, 10.0, 31.5, 10.0);
  hook.cubicTo(41.0, 10.0, 47.5, 17.0, 47.5, 26.5);
  hook.cubicTo(47.5, 36.0, 40.0, 40.5, 35.0, 44.5);
  hook.cubicTo(31.0, 48.0, 30.0, 52.0, 30.0, 58.0);
  hook.lineTo(30.0, 63.0);
  QPainterPathStroker stroker;
  stroker.setWidth(12.0);
  stroker.setCapStyle(Qt::RoundCap);
  stroker.setJoinStyle(Qt::RoundJoin);
  QPainterPath shape = stroker.createStroke(hook).simplified();
  shape.addEllipse(QPointF(30.0, 82.0), 7.5, 7.5);
  {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(226, 206, 158));
    p.drawPath(shape.translated(-1.5, 2.0));
    p.setPen(QPen(outline, 1.6));
    p.setBrush(mark);
    p.drawPath(shape);
    p.setPen(QPen(QColor(236, 246, 255), 2.2, Qt::SolidLine, Qt::RoundCap));
    QPainterPath shine;
    shine.moveTo(19.0, 22.0);
    shine.cubicTo(21.5, 17.0, 25.5, 15.0, 29.0, 14.8);
    p.drawPath(shine);
  }
  return toRgb888(image);
}

QImage answerCard(int scale) {
  constexpr int Width = 200;
  constexpr int Height = 141;
  const QColor paper(242, 223, 183);
  const QColor stain(190, 146, 92);
  QImage image(Width * scale, Height * scale, QImage::Format_RGB888);
  for (int py = 0; py < image.height(); ++py) {
    for (int px = 0; px < image.width(); ++px) {
      const double x = unit(px, scale);
      const double y = unit(py, scale);
      const double edge = std::min({x, y, Width - 1 - x, Height - 1 - y});
      // Ragged darkening along the edges, stronger in the corners.
      const double ragged = fractalNoise(x / 9.0, y / 9.0, 3, 71);
      const double edgeDark = std::exp(-(edge + 1.0) / (3.5 + 6.0 * ragged));
      const double corner = std::exp(-std::hypot(std::min(x, Width - 1 - x), std::min(y, Height - 1 - y)) / 28.0);
      // Water stains: blotches with slightly darker rims, kept away from the middle.
      const double blot = fractalNoise(x / 28.0 + 5.0, y / 28.0, 4, 83);
      const double middle = std::hypot((x - Width / 2.0) / (Width / 2.0), (y - Height / 2.0) / (Height / 2.0));
      const double stainAmount = smoothStep(0.58, 0.72, blot) * smoothStep(0.45, 1.1, middle) * 0.35;
      const double rim = smoothStep(0.56, 0.59, blot) * (1.0 - smoothStep(0.59, 0.63, blot)) * 0.12;
      const double mottle = fractalNoise(x / 14.0, y / 14.0, 4, 97) - 0.5;
      const double fibre = hashUnit(px, py, 89) - 0.5;
      const double amount = 0.85 * edgeDark + 0.45 * corner + stainAmount + rim;
      QColor c = mix(paper, stain, amount);
      image.setPixelColor(px, py, addNoise(c, mottle * 9.0 + fibre * 5.0));
    }
  }
  return image;
}

// The shadows are four steps of colour; a larger shadow keeps the steps, each wider.
QImage leftShadow(int scale) {
  QImage image(4, 1, QImage::Format_RGB888);
  const QColor colours[] = {{32, 103, 103}, {30, 97, 97}, {29, 93, 93}, {40, 99, 98}};
  for (int x = 0; x < 4; ++x) image.setPixelColor(x, 0, colours[x]);
  return image.scaled(image.size() * scale);
}

QImage bottomShadow(int scale) {
  QImage image(1, 4, QImage::Format_RGB888);
  const QColor colours[] = {{28, 90, 89}, {29, 93, 93}, {30, 97, 97}, {32, 103, 103}};
  for (int y = 0; y < 4; ++y) image.setPixelColor(0, y, colours[y]);
  return image.scaled(image.size() * scale);
}

}  // namespace Art
