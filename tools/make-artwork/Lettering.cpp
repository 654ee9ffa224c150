/*
 * Draws the pupil program's result pictures and its about picture. Each one starts from an opaque
 * canvas, paints spheres, sparkles or confetti in a coordinate system `scale` times larger,
 * renders a word with drawLettering and converts the result to 24-bit. drawLettering builds a
 * hopping glyph outline and fits it inside the box less a margin. It then paints a blurred shadow,
 * white rim, dark edge, gradient body and gloss, in that order. Layer widths are shares of the box
 * height, and the script face is chosen once on first use and reused for the whole run.
 */
#include "Lettering.h"

#include "PaintKit.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <QRawFont>
#include <QStringList>
#include <cmath>

namespace Art {

namespace {

// Fills every canvas, so the opaque pictures keep this colour wherever nothing is drawn.
const QColor PictureBackground(206, 231, 255);

// Every letter the lettering pictures use.
const QString NeededLetters = QStringLiteral("ВельмоПобеда!Поражение");

// Script faces from Debian font packages, best first. Lobster is the liveliest but some
// releases lack Cyrillic; Z003 (fonts-urw-base35) is a chancery script with Cyrillic.
const QStringList ScriptFontFiles = {
    QStringLiteral("/usr/share/fonts/opentype/lobster/lobster.otf"),
    QStringLiteral("/usr/share/fonts/truetype/lobster/Lobster.ttf"),
    QStringLiteral("/usr/share/fonts/opentype/urw-base35/Z003-MediumItalic.otf"),
    QStringLiteral("/usr/share/fonts/opentype/urw-base35/URWBookman-DemiItalic.otf"),
    QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSerif-BoldItalic.ttf"),
};

// A file that fails to load counts as not covering; the probe size only lets the font load, since
// only coverage is asked.
bool coversLetters(const QString &file) {
  constexpr qreal ProbeSize = 20;
  const QRawFont raw(file, ProbeSize);
  if (!raw.isValid()) return false;
  for (const QChar c : NeededLetters)
    if (!raw.supportsCharacter(c)) return false;
  return true;
}

// The face in use and the text reported for it: the file path, or a note on the fallback.
struct ChosenFont {
  QFont font;
  QString description;
};

// Takes the first file, in list order, that exists, covers the letters and registers with at least
// one family, using that family's first style when any is listed. The function-local static is
// initialised once, so scriptFont and scriptFontDescription always describe the same choice.
const ChosenFont &chosen() {
  static const ChosenFont chosen = [] {
    for (const QString &file : ScriptFontFiles) {
      if (!QFileInfo::exists(file) || !coversLetters(file)) continue;
      const int id = QFontDatabase::addApplicationFont(file);
      const QStringList families = QFontDatabase::applicationFontFamilies(id);
      if (families.isEmpty()) continue;
      QFont font(families.first());
      const QStringList styles = QFontDatabase::styles(families.first());
      // The size 10 is overwritten by drawLettering's pixel size; only family and style carry
      // over.
      if (!styles.isEmpty()) font = QFontDatabase::font(families.first(), styles.first(), 10);
      return ChosenFont{font, file};
    }
    // Reached only when no listed file qualifies; Qt's font matching picks the actual serif
    // family.
    QFont fallback(QStringLiteral("serif"));
    fallback.setBold(true);
    fallback.setItalic(true);
    return ChosenFont{fallback, QStringLiteral("(no script face installed: bold italic serif)")};
  }();
  return chosen;
}

// The glyphs of `text`, each letter tilted and lifted a little in turn so the word hops.
QPainterPath bouncyTextPath(const QString &text, const QFont &font, double bounce) {
  const QFontMetricsF metrics(font);
  QPainterPath all;
  // Winding fill keeps overlapping tilted glyphs solid instead of cancelling where they overlap.
  all.setFillRule(Qt::WindingFill);
  constexpr double TiltDegrees = 4.0;
  constexpr double HopShare = 0.045;  // of the font size
  // Letters alternate: even indices move up and odd ones down, tilting in opposite directions. The
  // hashUnit jitter in [0.6, 1] varies the amount per letter but is the same every run. With
  // bounce 1 at pixel size 120, a hop is at most 0.045 * 120 = 5.4 pixels and a tilt at most 4
  // degrees.
  for (int i = 0; i < text.size(); ++i) {
    QPainterPath glyph;
    // Each glyph starts at the advance of the text before it, so spacing is kept before the tilt.
    glyph.addText(metrics.horizontalAdvance(text.left(i)), 0, font, text.mid(i, 1));
    const double sign = i % 2 == 0 ? -1.0 : 1.0;
    const double jitter = 0.6 + 0.4 * hashUnit(i, 3, 5);
    const QPointF centre = glyph.boundingRect().center();
    // Translate to the glyph's centre, rotate, translate back: each letter turns about its own
    // centre, with the hop folded into the first step.
    QTransform t;
    t.translate(centre.x(), centre.y() + sign * bounce * HopShare * font.pixelSize() * jitter);
    t.rotate(-sign * bounce * TiltDegrees * jitter);
    t.translate(-centre.x(), -centre.y());
    all.addPath(t.map(glyph));
  }
  return all;
}

// Uniform scale set by the tighter direction, centred in box. For example, a 600x150 path in a
// 300x100 box scales by min(0.5, 0.667) = 0.5, giving 300x75.
QPainterPath fitted(const QPainterPath &path, const QRectF &box) {
  const QRectF bounds = path.boundingRect();
  const double scale = std::min(box.width() / bounds.width(), box.height() / bounds.height());
  QTransform t;
  t.translate(box.center().x(), box.center().y());
  t.scale(scale, scale);
  t.translate(-bounds.center().x(), -bounds.center().y());
  return t.map(path);
}

QPen roundPen(const QBrush &brush, double width) {
  return QPen(brush, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A four-pointed twinkle.
void drawSparkle(QPainter &p, const QPointF &c, double r, const QColor &colour) {
  // Four quadratic curves with the centre as control point pull the sides inwards, giving a star
  // reaching r along each axis.
  QPainterPath star;
  star.moveTo(c + QPointF(0, -r));
  star.quadTo(c, c + QPointF(r, 0));
  star.quadTo(c, c + QPointF(0, r));
  star.quadTo(c, c + QPointF(-r, 0));
  star.quadTo(c, c + QPointF(0, -r));
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawPath(star);
}

QImage canvas(int width, int height) {
  // Premultiplied ARGB so antialiased drawing composites directly; the fill makes the canvas fully
  // opaque.
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(PictureBackground);
  return image;
}

}  // namespace

QFont scriptFont() { return chosen().font; }
QString scriptFontDescription() { return chosen().description; }

void drawLettering(QPainter &painter, const QString &text, const QRectF &box, const LetteringStyle &style) {
  QFont font = scriptFont();
  // Glyphs are built at a fixed 120 pixels and rescaled by fitted, so the box alone sets the final
  // size.
  constexpr int DesignSize = 120;
  font.setPixelSize(DesignSize);
  // Widths of the layers as shares of the box height, so small and big lettering match.
  constexpr double EdgeShare = 0.045;
  constexpr double RimShare = 0.07;
  constexpr double ShadowSideShare = 0.02;
  constexpr double ShadowDropShare = 0.035;
  constexpr double BlurShare = 0.02;
  // Each layer is wider than the one it covers: body, then edge adds EdgeShare, then rim adds
  // RimShare when whiteRim is set. For a 100-high box with weight 0.035, that gives body 3.5, edge
  // 8 and rim 15.
  const double h = box.height();
  const double body = style.weight * h;
  const double edge = body + EdgeShare * h;
  const double rim = style.whiteRim ? edge + RimShare * h : edge;
  const QPointF shadowOffset(-ShadowSideShare * h, ShadowDropShare * h);  // light from the upper right
  // The shadow is blurred in device pixels: a lettering drawn larger blurs as much, larger.
  const double deviceScale = painter.transform().m11();
  // blur is in logical units and sizes the margin, while deviceBlur is the radius actually
  // applied. For a 100-high box at scale 2, blur is 2 and deviceBlur is 4.
  const int blur = std::max(1, static_cast<int>(std::lround(BlurShare * h)));
  const int deviceBlur = std::max(1, static_cast<int>(std::lround(BlurShare * h * deviceScale)));
  // Half the rim (strokes straddle the outline), the shadow drop (larger than its side shift) and
  // twice the blur. For h = 100 that is 7.5 + 3.5 + 4 = 15 on each side.
  const double margin = rim / 2 + std::abs(shadowOffset.y()) + 2 * blur;
  const QPainterPath path =
      fitted(bouncyTextPath(text, font, style.bounce), box.adjusted(margin, margin, -margin, -margin));

  // Drawn on a device-sized transparent image with the same transform, so it can be blurred in
  // device pixels and drawn back at 0,0 with no transform.
  QImage shadow = transparentImage(painter.device()->width(), painter.device()->height());
  {
    // This painter must end, at the close of the block, before the image is blurred.
    QPainter sp(&shadow);
    sp.setRenderHint(QPainter::Antialiasing);
    sp.setTransform(painter.transform());
    const QPainterPath moved = path.translated(shadowOffset);
    // Stroked at rim width and filled, so the shadow matches the full sticker outline.
    sp.strokePath(moved, roundPen(QColor(20, 40, 70, 110), rim));
    sp.fillPath(moved, QColor(20, 40, 70, 110));
  }
  painter.save();
  painter.resetTransform();
  painter.drawImage(0, 0, blurred(shadow, deviceBlur));
  painter.restore();

  // Widest layer first, so each narrower one leaves a ring of the layer below.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  if (style.whiteRim) painter.strokePath(path, roundPen(Qt::white, rim));
  painter.strokePath(path, roundPen(style.outline, edge));
  const QRectF bounds = path.boundingRect();
  // Vertical gradient: lightened at the top, the fill colour past the middle, darkened at the
  // bottom.
  QLinearGradient bodyGradient(0, bounds.top(), 0, bounds.bottom());
  bodyGradient.setColorAt(0.0, mix(style.fill, Qt::white, 0.45));
  bodyGradient.setColorAt(0.55, style.fill);
  bodyGradient.setColorAt(1.0, shade(style.fill, -30));
  painter.strokePath(path, roundPen(bodyGradient, body));
  painter.fillPath(path, bodyGradient);
  // Gloss on the upper half of the letters.
  QPainterPathStroker stroker;
  stroker.setWidth(body);
  stroker.setJoinStyle(Qt::RoundJoin);
  stroker.setCapStyle(Qt::RoundCap);
  const QPainterPath solid = stroker.createStroke(path).united(path);
  painter.setClipPath(solid);
  QLinearGradient gloss(0, bounds.top(), 0, bounds.center().y());
  gloss.setColorAt(0.0, QColor(255, 255, 255, 150));
  gloss.setColorAt(1.0, QColor(255, 255, 255, 0));
  // Widened by the body width at the sides and top to cover the stroke. The gradient is
  // transparent from the vertical centre down, so the lower half gets no gloss.
  painter.fillRect(bounds.adjusted(-body, -body, body, 0).toAlignedRect(), gloss);
  painter.restore();
}

void drawSphere(QPainter &painter, const QPointF &centre, double radius, const QColor &colour) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  // Soft shadow on the ground.
  QRadialGradient ground(QPointF(0, 0), 1.0);
  ground.setColorAt(0.0, QColor(40, 70, 120, 80));
  ground.setColorAt(1.0, QColor(40, 70, 120, 0));
  painter.save();
  painter.translate(centre.x() + radius * 0.1, centre.y() + radius * 0.92);
  painter.scale(radius * 0.9, radius * 0.18);
  painter.setBrush(ground);
  painter.drawEllipse(QPointF(0, 0), 1.0, 1.0);
  painter.restore();

  // The focal point, up and left of the centre, puts the white highlight there.
  QRadialGradient ball(centre, radius, centre + QPointF(-0.38 * radius, -0.42 * radius));
  ball.setColorAt(0.0, Qt::white);
  ball.setColorAt(0.22, mix(colour, Qt::white, 0.55));
  ball.setColorAt(0.7, colour);
  ball.setColorAt(1.0, shade(colour, -45));
  painter.setBrush(ball);
  painter.drawEllipse(centre, radius, radius);
  // Light thrown back from the ground onto the lower right of the ball.
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(QColor(255, 255, 255, 90), radius * 0.06, Qt::SolidLine, Qt::RoundCap));
  const double inner = radius * 0.88;
  // Angles are sixteenths of a degree: starting 20 degrees below three o'clock, the arc sweeps 70
  // degrees clockwise towards the bottom.
  painter.drawArc(QRectF(centre.x() - inner, centre.y() - inner, 2 * inner, 2 * inner), -20 * 16, -70 * 16);
  painter.restore();
}

// Coordinates are in the 280x206 design space. Scaling both the canvas and the painter also makes
// drawLettering blur the shadow in device pixels.
QImage logo(int scale) {
  QImage image = canvas(280 * scale, 206 * scale);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(scale, scale);
  const QPointF centre(140, 96);
  constexpr double Radius = 78;
  // An orbit ring behind the ball, like a little planet.
  const QPen ring(QColor(255, 255, 255, 220), 4);
  // 248x60 ellipse whose centre lies 10 below the ball's centre.
  const QRectF orbit(centre.x() - 124, centre.y() - 30 + 10, 248, 60);
  p.setPen(ring);
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(orbit);
  drawSphere(p, centre, Radius, QColor(150, 200, 248));
  // The near half of the ring passes in front of the ball.
  constexpr int HalfTurn = 180 * 16;
  p.setPen(ring);
  p.setBrush(Qt::NoBrush);
  // Start at nine o'clock and sweep counter-clockwise through six o'clock: in y-down coordinates
  // that is the lower, near half, redrawn over the ball.
  p.drawArc(orbit, HalfTurn, HalfTurn);
  const QColor sparkle(255, 236, 120);
  drawSparkle(p, QPointF(30, 30), 9, sparkle);
  drawSparkle(p, QPointF(250, 40), 7, Qt::white);
  drawSparkle(p, QPointF(244, 172), 10, sparkle);
  drawSparkle(p, QPointF(40, 176), 6, Qt::white);
  drawSparkle(p, QPointF(214, 18), 5, sparkle);
  LetteringStyle style{QColor(240, 88, 160), QColor(150, 20, 90)};
  drawLettering(p, QStringLiteral("Вельмо"), QRectF(4, 48, 272, 100), style);
  p.end();
  // The canvas was opaque throughout, so dropping alpha loses nothing.
  return toRgb888(image);
}

QImage winPicture(int scale) {
  QImage image = canvas(330 * scale, 120 * scale);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(scale, scale);
  // Confetti around the word.
  const QColor confetti[] = {{255, 120, 150}, {255, 200, 40}, {90, 170, 255}, {140, 220, 90}, {200, 130, 240}};
  // Positions, angles and colours come from fixed hashes, so the confetti never changes between
  // runs; every third piece is round.
  for (int i = 0; i < 26; ++i) {
    const double x = 10 + hashUnit(i, 1, 7) * 310;
    const double y = 8 + hashUnit(i, 2, 7) * 104;
    p.save();
    p.translate(x, y);
    p.rotate(hashUnit(i, 3, 7) * 180);
    p.setPen(Qt::NoPen);
    p.setBrush(confetti[i % 5]);
    if (i % 3 == 0)
      p.drawEllipse(QPointF(0, 0), 3.2, 3.2);
    else
      p.drawRect(QRectF(-4.5, -2.0, 9, 4));
    p.restore();
  }
  drawSparkle(p, QPointF(20, 22), 10, QColor(255, 214, 60));
  drawSparkle(p, QPointF(312, 96), 9, QColor(255, 214, 60));
  LetteringStyle style{QColor(58, 178, 52), QColor(18, 92, 24)};
  drawLettering(p, QStringLiteral("Победа!"), QRectF(22, 6, 286, 108), style);
  p.end();
  return toRgb888(image);
}

QImage lossPicture(int scale) {
  QImage image = canvas(330 * scale, 120 * scale);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(scale, scale);
  LetteringStyle style{QColor(250, 128, 114), QColor(160, 64, 52)};
  // Less hop and tilt than the other words.
  style.bounce = 0.6;
  drawLettering(p, QStringLiteral("Поражение"), QRectF(6, 10, 318, 100), style);
  p.end();
  return toRgb888(image);
}

// No scale parameter: drawn at exactly 120x88.
QImage velmoAbout() {
  QImage image = canvas(120, 88);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  drawSphere(p, QPointF(60, 42), 36, QColor(70, 140, 230));
  LetteringStyle style{QColor(255, 150, 24), QColor(150, 70, 0)};
  // Thinner body than the default, for the small picture.
  style.weight = 0.04;
  drawLettering(p, QStringLiteral("Вельмо"), QRectF(2, 20, 116, 48), style);
  p.end();
  return toRgb888(image);
}

}  // namespace Art
