/*
 * Draws small vector pictures (fruit, animals, toys, a coin, a clock and plain geometric shapes)
 * onto a QPainter, each placed by an anchor point and scaled by a single size value. Every
 * coordinate is a multiple of that size added to the anchor, so one figure can be drawn at any
 * scale without changing its proportions. The functions set pen, brush and font on the caller's
 * painter and leave them changed; only drawPineCone and drawLeaf save and restore painter state.
 * Within each function later shapes paint over earlier ones, so the order of the calls decides the
 * layering. useOutline is the shared pen-and-fill helper, and the file-local polar, regularPolygon
 * and eye helpers supply the angle maths and the eyes.
 */
#include "Drawings.h"
#include <QFont>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <QtMath>

using namespace Colours;

namespace {

// Returns the point at distance r from c in the given direction. Because screen y grows downward,
// angles run clockwise on screen: 0 points right and -90 points up, so polar((0,0), 10, -90) gives
// (0, -10), straight above the centre.
QPointF polar(QPointF c, qreal r, qreal degrees)
{
    // Qt's trigonometric functions take radians, while every caller in this file passes degrees.
    const qreal a = qDegreesToRadians(degrees);
    return {c.x() + r * qCos(a), c.y() + r * qSin(a)};
}

// Builds a polygon whose corners are spaced evenly on a circle of radius r, starting at
// firstDegrees. For example, corners 5 and firstDegrees -90 give angles -90, -18, 54, 126 and 198,
// so one point faces up. A corners value of zero or less yields an empty polygon.
QPolygonF regularPolygon(QPointF c, qreal r, int corners, qreal firstDegrees)
{
    QPolygonF polygon;
    for (int i = 0; i < corners; ++i)
        polygon << polar(c, r, firstDegrees + 360.0 * i / corners);
    return polygon;
}

// Draws an eye as a solid Outline-coloured disc with a white highlight a third of its size, offset
// up and left by r/3. It leaves the painter with no pen and a White brush, so callers set a new
// pen before stroking anything afterwards.
void eye(QPainter &p, QPointF c, qreal r)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Outline);
    p.drawEllipse(c, r, r);
    p.setBrush(White);
    p.drawEllipse(c + QPointF(-r / 3, -r / 3), r / 3, r / 3);
}

} // namespace

// Every outlined shape goes through here. The round cap and join keep thick outlines from showing
// sharp spikes at path corners. The pen and brush stay on the painter until something else
// replaces them.
void useOutline(QPainter &p, const QColor &fill, qreal width)
{
    p.setPen(QPen(Outline, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
}

// Centres the text both ways in a box 400 px wide and twice pixelSize tall around the given point.
// For example, centre (100, 50) with pixelSize 20 gives a box from x = -100 to 300 and from y = 30
// to 70. The font, pen colour and boldness are left set on the painter.
void drawCentredText(QPainter &p, QPointF centre, const QString &text, int pixelSize,
                     const QColor &colour, bool bold)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    p.setFont(font);
    p.setPen(colour);
    const QRectF box(centre.x() - 200, centre.y() - pixelSize, 400, 2 * pixelSize);
    p.drawText(box, Qt::AlignCenter, text);
}

void drawCrossOut(QPainter &p, QPointF c, qreal half)
{
    // Two diagonal strokes through c make an X, each reaching half units out along both axes. Only
    // the pen is set, because lines are never filled.
    p.setPen(QPen(QColor(70, 70, 70), 3.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(-half, -half), c + QPointF(half, half));
    p.drawLine(c + QPointF(-half, half), c + QPointF(half, -half));
}

// The stem is drawn first so that the body, drawn next, covers its lower end. The brush set here
// plays no part, since only a line is drawn with it.
void drawApple(QPainter &p, QPointF c, qreal r, const QColor &fill)
{
    useOutline(p, Brown, 2.5);
    p.drawLine(c + QPointF(0, -r * 0.7), c + QPointF(r * 0.15, -r * 1.2));
    // Three cubic curves start and end at the notch (0, -0.7r), so the outline closes on itself
    // with a dip at the top.
    QPainterPath body;
    body.moveTo(c + QPointF(0, -r * 0.7));
    body.cubicTo(c + QPointF(r * 0.9, -r * 1.2), c + QPointF(r * 1.3, r * 0.3), c + QPointF(r * 0.45, r * 0.95));
    body.cubicTo(c + QPointF(r * 0.2, r * 1.05), c + QPointF(-r * 0.2, r * 1.05), c + QPointF(-r * 0.45, r * 0.95));
    body.cubicTo(c + QPointF(-r * 1.3, r * 0.3), c + QPointF(-r * 0.9, -r * 1.2), c + QPointF(0, -r * 0.7));
    useOutline(p, fill, 2);
    p.drawPath(body);
    p.setPen(Qt::NoPen);
    // A translucent white ellipse over the upper-left of the body acts as a highlight.
    p.setBrush(QColor(255, 255, 255, 150));
    p.drawEllipse(c + QPointF(-r * 0.4, -r * 0.2), r * 0.15, r * 0.28);
    useOutline(p, Green, 1.5);
    QPainterPath leaf;
    // The leaf sits just above the notch. Its two quadratic curves meet at the far tip and then
    // return to the base.
    const QPointF base = c + QPointF(r * 0.12, -r * 1.0);
    leaf.moveTo(base);
    leaf.quadTo(base + QPointF(r * 0.3, -r * 0.5), base + QPointF(r * 0.75, -r * 0.35));
    leaf.quadTo(base + QPointF(r * 0.4, r * 0.1), base);
    p.drawPath(leaf);
}

void drawStar(QPainter &p, QPointF c, qreal r, const QColor &fill)
{
    // Ten points alternate between the outer radius (even i) and 0.45r (odd i), spaced 36 degrees
    // apart. So i = 0 is the top point at -90 and i = 1 is an inner corner at -54.
    QPolygonF star;
    for (int i = 0; i < 10; ++i)
        star << polar(c, i % 2 == 0 ? r : r * 0.45, -90 + 36 * i);
    useOutline(p, fill, 2);
    p.drawPolygon(star);
}

void drawBalloon(QPainter &p, QPointF c, qreal r, const QColor &fill)
{
    // The string comes first and has no brush; an open QPainterPath drawn with a brush would be
    // filled as if it were closed.
    p.setPen(QPen(Outline, 1.5));
    QPainterPath string;
    string.moveTo(c + QPointF(0, r * 1.3));
    string.cubicTo(c + QPointF(-r * 0.4, r * 1.8), c + QPointF(r * 0.4, r * 2.1), c + QPointF(0, r * 2.6));
    p.setBrush(Qt::NoBrush);
    p.drawPath(string);
    useOutline(p, fill, 2);
    // The knot spans y from 1.15r to 1.38r. The body ellipse below reaches 1.2r, so it covers the
    // knot's top, and the string begins at 1.3r, inside the knot.
    p.drawPolygon(QPolygonF({c + QPointF(0, r * 1.15), c + QPointF(-r * 0.2, r * 1.38), c + QPointF(r * 0.2, r * 1.38)}));
    p.drawEllipse(c, r, r * 1.2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 150));
    p.drawEllipse(c + QPointF(-r * 0.4, -r * 0.45), r * 0.18, r * 0.3);
}

// Here top is the point of the tip and the pencil extends downward by length. For example, length
// 100 gives width w = 16 and tip height 22. The wood cone is drawn, then a dark graphite cone a
// third its size, then the body from y = 22 to 100, and last a pink eraser band 9.6 tall over the
// body's end.
void drawPencil(QPainter &p, QPointF top, qreal length, const QColor &fill)
{
    const qreal w = length * 0.16;
    const qreal tip = length * 0.22;
    useOutline(p, Cream, 2);
    p.drawPolygon(QPolygonF({top, top + QPointF(-w / 2, tip), top + QPointF(w / 2, tip)}));
    p.setPen(Qt::NoPen);
    p.setBrush(Outline);
    p.drawPolygon(QPolygonF({top, top + QPointF(-w / 6, tip / 3), top + QPointF(w / 6, tip / 3)}));
    useOutline(p, fill, 2);
    p.drawRect(QRectF(top + QPointF(-w / 2, tip), QSizeF(w, length - tip)));
    useOutline(p, Pink, 2);
    p.drawRect(QRectF(top + QPointF(-w / 2, length - w * 0.6), QSizeF(w, w * 0.6)));
}

void drawMushroom(QPainter &p, QPointF c, qreal s)
{
    // The stem is drawn before the cap, so the cap's flat underside hides the stem's top edge at y
    // = -0.05s.
    useOutline(p, Cream, 2);
    QPainterPath stem;
    stem.moveTo(c + QPointF(-s * 0.18, -s * 0.05));
    stem.lineTo(c + QPointF(s * 0.18, -s * 0.05));
    stem.quadTo(c + QPointF(s * 0.28, s * 0.4), c + QPointF(s * 0.22, s * 0.5));
    stem.lineTo(c + QPointF(-s * 0.22, s * 0.5));
    stem.quadTo(c + QPointF(-s * 0.28, s * 0.4), c + QPointF(-s * 0.18, -s * 0.05));
    p.drawPath(stem);
    QPainterPath cap;
    cap.moveTo(c + QPointF(-s * 0.5, 0));
    // The cap is a dome from -0.5s to 0.5s. It closes with a shallow quadratic that bulges up to
    // -0.04s, which gives the underside a slight arch.
    cap.cubicTo(c + QPointF(-s * 0.5, -s * 0.65), c + QPointF(s * 0.5, -s * 0.65), c + QPointF(s * 0.5, 0));
    cap.quadTo(c + QPointF(0, -s * 0.08), c + QPointF(-s * 0.5, 0));
    useOutline(p, QColor(175, 95, 45), 2);
    p.drawPath(cap);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 110));
    p.drawEllipse(c + QPointF(-s * 0.2, -s * 0.3), s * 0.1, s * 0.06);
}

void drawDuck(QPainter &p, QPointF c, qreal s)
{
    // The body goes first and the head circle second, so the head overlaps the body at the
    // front-right. The beak and eye are then layered on top.
    useOutline(p, Yellow, 2);
    QPainterPath body;
    body.moveTo(c + QPointF(-s * 0.5, -s * 0.1));
    body.quadTo(c + QPointF(-s * 0.55, s * 0.35), c + QPointF(0, s * 0.35));
    body.quadTo(c + QPointF(s * 0.45, s * 0.35), c + QPointF(s * 0.4, -s * 0.05));
    body.quadTo(c + QPointF(0, s * 0.05), c + QPointF(-s * 0.5, -s * 0.1));
    p.drawPath(body);
    p.drawEllipse(c + QPointF(s * 0.3, -s * 0.3), s * 0.2, s * 0.2);
    useOutline(p, Orange, 2);
    p.drawPolygon(QPolygonF({c + QPointF(s * 0.46, -s * 0.34), c + QPointF(s * 0.68, -s * 0.26), c + QPointF(s * 0.46, -s * 0.2)}));
    eye(p, c + QPointF(s * 0.34, -s * 0.36), s * 0.045);
    useOutline(p, QColor(235, 180, 30), 1.5);
    // Chord angles are in sixteenths of a degree. A start of 0 (three o'clock) with a negative
    // span runs clockwise through six o'clock, so the wing is the lower half of its rectangle.
    p.drawChord(QRectF(c + QPointF(-s * 0.25, -s * 0.05), QSizeF(s * 0.45, s * 0.3)), 0, -180 * 16);
}

void drawLadybug(QPainter &p, QPointF c, qreal r)
{
    // The head and antennae come before the shell, so the red body covers the lower part of the
    // head.
    useOutline(p, Outline, 2);
    p.drawEllipse(c + QPointF(0, -r * 0.85), r * 0.45, r * 0.38);
    p.setPen(QPen(Outline, 1.5));
    p.drawLine(c + QPointF(-r * 0.2, -r * 1.15), c + QPointF(-r * 0.4, -r * 1.45));
    p.drawLine(c + QPointF(r * 0.2, -r * 1.15), c + QPointF(r * 0.4, -r * 1.45));
    useOutline(p, Red, 2);
    p.drawEllipse(c, r * 0.85, r);
    p.setPen(QPen(Outline, 2));
    p.drawLine(c + QPointF(0, -r), c + QPointF(0, r));
    p.setPen(Qt::NoPen);
    p.setBrush(Outline);
    // Six spots of radius 0.16r are placed by offsets scaled with r. For example, r = 50 puts the
    // first spot 22.5 left and 20 above the centre, with radius 8.
    const qreal d = r * 0.16;
    for (const QPointF off : {QPointF(-0.45, -0.4), QPointF(0.45, -0.4), QPointF(-0.5, 0.2),
                              QPointF(0.5, 0.2), QPointF(-0.3, 0.65), QPointF(0.3, 0.65)})
        p.drawEllipse(c + off * r, d, d);
    eye(p, c + QPointF(-r * 0.18, -r * 0.95), r * 0.07);
    eye(p, c + QPointF(r * 0.18, -r * 0.95), r * 0.07);
    // White discs of radius 0.08r cover the eye drawn just before. Pupils of half that radius are
    // then set 0.02r lower in each disc.
    p.setPen(Qt::NoPen);
    p.setBrush(White);
    p.drawEllipse(c + QPointF(-r * 0.18, -r * 0.95), r * 0.08, r * 0.08);
    p.drawEllipse(c + QPointF(r * 0.18, -r * 0.95), r * 0.08, r * 0.08);
    p.setBrush(Outline);
    p.drawEllipse(c + QPointF(-r * 0.18, -r * 0.93), r * 0.04, r * 0.04);
    p.drawEllipse(c + QPointF(r * 0.18, -r * 0.93), r * 0.04, r * 0.04);
}

void drawCandy(QPainter &p, QPointF c, qreal s, const QColor &fill)
{
    // The wrapper ends are drawn first; the sweet's ellipse, 0.32s wide, overlaps their inner
    // points at ±0.3s. Two white strokes then give the stripes.
    useOutline(p, fill, 2);
    p.drawPolygon(QPolygonF({c + QPointF(-s * 0.3, 0), c + QPointF(-s * 0.55, -s * 0.22), c + QPointF(-s * 0.55, s * 0.22)}));
    p.drawPolygon(QPolygonF({c + QPointF(s * 0.3, 0), c + QPointF(s * 0.55, -s * 0.22), c + QPointF(s * 0.55, s * 0.22)}));
    p.drawEllipse(c, s * 0.32, s * 0.22);
    p.setPen(QPen(White, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(-s * 0.1, -s * 0.17), c + QPointF(-s * 0.18, s * 0.15));
    p.drawLine(c + QPointF(s * 0.08, -s * 0.19), c + QPointF(0, s * 0.19));
}

void drawFlower(QPainter &p, QPointF c, qreal r, const QColor &petals)
{
    // Five petals of radius 0.45r sit 0.6r from the centre, 72 degrees apart and starting straight
    // up. The yellow centre is drawn last so it covers where they meet.
    useOutline(p, petals, 1.5);
    for (int i = 0; i < 5; ++i)
        p.drawEllipse(polar(c, r * 0.6, -90 + 72 * i), r * 0.45, r * 0.45);
    useOutline(p, Yellow, 1.5);
    p.drawEllipse(c, r * 0.38, r * 0.38);
}

void drawCat(QPainter &p, QPointF c, qreal s, const QColor &fur)
{
    // The tail is stroked twice along the same path: first a wide Outline pen of s*0.1 + 2, then
    // the fur colour 3.5 narrower. That leaves a dark rim about 1.75 px wide on each side, and the
    // inner width is positive only when s exceeds 15. The tail comes before the body so the body
    // hides its root.
    useOutline(p, fur, 2.5);
    QPainterPath tail;
    tail.moveTo(c + QPointF(s * 0.25, s * 0.45));
    tail.cubicTo(c + QPointF(s * 0.6, s * 0.5), c + QPointF(s * 0.58, s * 0.1), c + QPointF(s * 0.45, -s * 0.02));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Outline, s * 0.1 + 2, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(tail);
    p.setPen(QPen(fur, s * 0.1 - 1.5, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(tail);
    useOutline(p, fur, 2.5);
    // Layering order here is the body, then both ears, then the head, so the head covers the ears'
    // lower corners.
    p.drawEllipse(c + QPointF(0, s * 0.2), s * 0.32, s * 0.3);
    p.drawPolygon(QPolygonF({c + QPointF(-s * 0.28, -s * 0.3), c + QPointF(-s * 0.25, -s * 0.62), c + QPointF(-s * 0.05, -s * 0.42)}));
    p.drawPolygon(QPolygonF({c + QPointF(s * 0.28, -s * 0.3), c + QPointF(s * 0.25, -s * 0.62), c + QPointF(s * 0.05, -s * 0.42)}));
    p.drawEllipse(c + QPointF(0, -s * 0.25), s * 0.3, s * 0.24);
    useOutline(p, fur.lighter(120), 2);
    p.drawEllipse(c + QPointF(-s * 0.15, s * 0.46), s * 0.1, s * 0.06);
    p.drawEllipse(c + QPointF(s * 0.15, s * 0.46), s * 0.1, s * 0.06);
    eye(p, c + QPointF(-s * 0.11, -s * 0.29), s * 0.045);
    eye(p, c + QPointF(s * 0.11, -s * 0.29), s * 0.045);
    p.setPen(Qt::NoPen);
    p.setBrush(Pink);
    p.drawPolygon(QPolygonF({c + QPointF(-s * 0.04, -s * 0.2), c + QPointF(s * 0.04, -s * 0.2), c + QPointF(0, -s * 0.15)}));
    p.setPen(QPen(Outline, 1.2));
    // The side value mirrors the two whiskers per side, -1 to the left and 1 to the right, about
    // the nose.
    for (int side : {-1, 1}) {
        p.drawLine(c + QPointF(side * s * 0.08, -s * 0.16), c + QPointF(side * s * 0.38, -s * 0.2));
        p.drawLine(c + QPointF(side * s * 0.08, -s * 0.14), c + QPointF(side * s * 0.38, -s * 0.1));
    }
}

void drawCoin(QPainter &p, QPointF c, qreal r, int value)
{
    // The boundary is inclusive, so a value of 10 or more gives a gold face and anything lower,
    // including zero or negative values, a silver one. The inner ring uses the face colour
    // darkened.
    const bool golden = value >= 10;
    const QColor face = golden ? QColor(235, 190, 80) : QColor(205, 210, 215);
    useOutline(p, face, 2);
    p.drawEllipse(c, r, r);
    p.setPen(QPen(face.darker(125), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r * 0.85, r * 0.85);
    // The number is lifted 0.12r above centre and its font size is int(r * 0.8). For example, r =
    // 30 gives a 24 px number with a 9 px label 14.4 below the centre.
    drawCentredText(p, c + QPointF(0, -r * 0.12), QString::number(value), int(r * 0.8));
    drawCentredText(p, c + QPointF(0, r * 0.48), QStringLiteral("руб."), int(r * 0.32), Outline, false);
}

void drawHedgehog(QPainter &p, QPointF c, qreal s)
{
    QPolygonF spikes;
    // The spikes circle a point slightly left of and below c. The i loop runs 0 to 22, giving 23
    // points from 180 degrees (left) over the top to 350 degrees (just above right), with even i
    // at 0.36s and odd i at 0.5s. Because both ends are even, the zigzag starts and ends on short
    // spikes.
    const QPointF back = c + QPointF(-s * 0.08, s * 0.1);
    for (int i = 0; i <= 22; ++i) {
        const qreal angle = 180 + 170.0 * i / 22;
        spikes << polar(back, (i % 2 == 0 ? s * 0.36 : s * 0.5), angle);
    }
    // Two points below the arc close the polygon into a flat belly.
    spikes << back + QPointF(s * 0.3, s * 0.12) << back + QPointF(-s * 0.36, s * 0.12);
    useOutline(p, QColor(110, 75, 50), 2);
    p.drawPolygon(spikes);
    useOutline(p, QColor(225, 185, 140), 2);
    QPainterPath face;
    face.moveTo(c + QPointF(s * 0.12, -s * 0.15));
    face.quadTo(c + QPointF(s * 0.35, -s * 0.12), c + QPointF(s * 0.55, s * 0.12));
    face.quadTo(c + QPointF(s * 0.35, s * 0.25), c + QPointF(s * 0.15, s * 0.22));
    // closeSubpath adds the straight edge back to the forehead point, so the face fills as a
    // closed wedge.
    face.closeSubpath();
    p.drawPath(face);
    eye(p, c + QPointF(s * 0.3, -s * 0.02), s * 0.035);
    p.setPen(Qt::NoPen);
    p.setBrush(Outline);
    // A solid nose is placed at the snout tip, the point the face path reaches at (0.55s, 0.12s).
    p.drawEllipse(c + QPointF(s * 0.55, s * 0.11), s * 0.045, s * 0.045);
    useOutline(p, QColor(225, 185, 140), 2);
    // The feet are drawn last so they show over the lower edge of the body.
    p.drawEllipse(c + QPointF(-s * 0.25, s * 0.25), s * 0.07, s * 0.05);
    p.drawEllipse(c + QPointF(s * 0.1, s * 0.25), s * 0.07, s * 0.05);
}

void drawPineCone(QPainter &p, QPointF c, qreal s)
{
    const QColor body(120, 75, 40);
    const QColor scale(185, 125, 65);
    useOutline(p, Brown, 3);
    p.drawLine(c + QPointF(0, -s * 0.48), c + QPointF(s * 0.04, -s * 0.6));
    QPainterPath cone;
    cone.moveTo(c + QPointF(0, -s * 0.5));
    cone.cubicTo(c + QPointF(s * 0.42, -s * 0.45), c + QPointF(s * 0.35, s * 0.35), c + QPointF(0, s * 0.55));
    cone.cubicTo(c + QPointF(-s * 0.35, s * 0.35), c + QPointF(-s * 0.42, -s * 0.45), c + QPointF(0, -s * 0.5));
    useOutline(p, body, 2.5);
    p.drawPath(cone);
    // Scales in staggered rows, each a rounded tip pointing down, clipped to the cone.
    p.save();
    p.setClipPath(cone);
    const qreal w = s * 0.17;
    const qreal h = s * 0.13;
    // Nine rows, each 0.13s tall, start at y = -0.5s and reach past the cone's bottom at 0.55s.
    // Each later row paints over the row above, and odd rows shift by half a scale width. For
    // example, with s = 1 an even row has tips at x = -0.5, -0.33, -0.16, 0.01, 0.18 and 0.35,
    // stopping when x reaches 0.52.
    for (int row = 0; row < 9; ++row) {
        const qreal y = -s * 0.5 + row * h;
        const qreal shift = (row % 2) * w / 2;
        for (qreal x = -s * 0.5 + shift; x < s * 0.5; x += w) {
            QPainterPath tip;
            tip.moveTo(c + QPointF(x - w / 2, y));
            tip.quadTo(c + QPointF(x - w / 2, y + h * 1.1), c + QPointF(x, y + h * 1.25));
            tip.quadTo(c + QPointF(x + w / 2, y + h * 1.1), c + QPointF(x + w / 2, y));
            // The pen and brush are set again for each tip because restore later resets them;
            // setting them once before the loop would work as well.
            useOutline(p, scale, 1.5);
            p.drawPath(tip);
        }
    }
    p.restore();
    // The scales drew over the cone's own outline, so the outline is stroked again, without fill,
    // once the clip has been removed.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Outline, 2.5));
    p.drawPath(cone);
}

void drawSnowflake(QPainter &p, QPointF c, qreal r, const QColor &colour)
{
    // The pen width scales with r, so thin strokes stay in proportion as the flake grows.
    p.setPen(QPen(colour, r * 0.07, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 6; ++i) {
        const qreal a = -90 + 60 * i;
        p.drawLine(c, polar(c, r, a));
        // Each of the six arms gets two pairs of side branches at ±45 degrees. At 0.45r along the
        // arm they are 0.3r long, and at 0.72r they are 0.2r long; the check along < 0.5 chooses
        // the longer branches for the inner pair.
        for (qreal along : {0.45, 0.72}) {
            const QPointF base = polar(c, r * along, a);
            const qreal branch = r * (along < 0.5 ? 0.3 : 0.2);
            p.drawLine(base, polar(base, branch, a - 45));
            p.drawLine(base, polar(base, branch, a + 45));
        }
    }
    p.setBrush(colour);
    p.drawEllipse(c, r * 0.1, r * 0.1);
}

void drawClock(QPainter &p, QPointF c, qreal r, int hours, int minutes)
{
    // A red rim of radius r is drawn, with a white face of radius 0.88r over it.
    useOutline(p, QColor(230, 80, 70), 3);
    p.drawEllipse(c, r, r);
    useOutline(p, White, 2);
    p.drawEllipse(c, r * 0.88, r * 0.88);
    p.setPen(QPen(Outline, 1.5));
    // There are 60 ticks, 6 degrees apart, starting at the top. Every fifth is an hour mark,
    // thicker and starting further in (0.76r rather than 0.81r); all of them end at 0.85r.
    for (int i = 0; i < 60; ++i) {
        const qreal a = -90 + 6 * i;
        const bool hourMark = i % 5 == 0;
        p.setPen(QPen(Outline, hourMark ? 2.5 : 1.2));
        p.drawLine(polar(c, r * (hourMark ? 0.76 : 0.81), a), polar(c, r * 0.85, a));
    }
    // The numerals sit at 0.6r, 30 degrees apart. For h = 12 the angle is 270, which points
    // straight up.
    for (int h = 1; h <= 12; ++h)
        drawCentredText(p, polar(c, r * 0.6, -90 + 30 * h), QString::number(h), int(r * 0.2));
    // The hours are reduced modulo 12, and the hour hand moves forward by the fraction of the
    // hour. For example, hours 15 with minutes 30 gives -90 + 30 * 3.5 = 15 degrees, just below
    // three o'clock, while the minute hand is at -90 + 180 = 90, straight down.
    const qreal hourAngle = -90 + 30 * ((hours % 12) + minutes / 60.0);
    const qreal minuteAngle = -90 + 6 * minutes;
    p.setPen(QPen(Outline, r * 0.08, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c, polar(c, r * 0.4, hourAngle));
    p.setPen(QPen(Blue.darker(130), r * 0.045, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c, polar(c, r * 0.7, minuteAngle));
    // The centre cap is drawn last so it covers where the two hands meet.
    p.setPen(Qt::NoPen);
    p.setBrush(Outline);
    p.drawEllipse(c, r * 0.07, r * 0.07);
}

void drawFish(QPainter &p, QPointF c, qreal s, const QColor &body)
{
    // The tail and dorsal fin use the body colour darkened and are drawn first, so the body
    // overlaps their inner edges.
    useOutline(p, body.darker(115), 2);
    p.drawPolygon(QPolygonF({c + QPointF(-s * 0.35, 0), c + QPointF(-s * 0.6, -s * 0.25), c + QPointF(-s * 0.55, 0), c + QPointF(-s * 0.6, s * 0.25)}));
    p.drawPolygon(QPolygonF({c + QPointF(-s * 0.05, -s * 0.2), c + QPointF(s * 0.05, -s * 0.38), c + QPointF(s * 0.2, -s * 0.2)}));
    useOutline(p, body, 2);
    QPainterPath fish;
    fish.moveTo(c + QPointF(s * 0.45, 0));
    fish.cubicTo(c + QPointF(s * 0.25, -s * 0.35), c + QPointF(-s * 0.25, -s * 0.3), c + QPointF(-s * 0.4, 0));
    fish.cubicTo(c + QPointF(-s * 0.25, s * 0.3), c + QPointF(s * 0.25, s * 0.35), c + QPointF(s * 0.45, 0));
    p.drawPath(fish);
    p.setPen(QPen(body.darker(130), 1.5));
    p.setBrush(Qt::NoBrush);
    // Starting at 90*16 (twelve o'clock) with a positive span of 180 degrees runs
    // counter-clockwise through nine o'clock, so the gill line is the left half of its ellipse.
    p.drawArc(QRectF(c + QPointF(s * 0.05, -s * 0.18), QSizeF(s * 0.2, s * 0.36)), 90 * 16, 180 * 16);
    eye(p, c + QPointF(s * 0.28, -s * 0.06), s * 0.045);
}

void drawPike(QPainter &p, QPointF c, qreal s)
{
    const QColor body(125, 150, 80);
    useOutline(p, body.darker(115), 2);
    p.drawPolygon(QPolygonF({c + QPointF(-s * 0.42, 0), c + QPointF(-s * 0.62, -s * 0.16), c + QPointF(-s * 0.56, 0), c + QPointF(-s * 0.62, s * 0.16)}));
    p.drawPolygon(QPolygonF({c + QPointF(-s * 0.3, -s * 0.07), c + QPointF(-s * 0.22, -s * 0.2), c + QPointF(-s * 0.12, -s * 0.08)}));
    useOutline(p, body, 2);
    QPainterPath fish;
    fish.moveTo(c + QPointF(s * 0.6, s * 0.02));
    fish.cubicTo(c + QPointF(s * 0.4, -s * 0.12), c + QPointF(-s * 0.3, -s * 0.12), c + QPointF(-s * 0.45, 0));
    fish.cubicTo(c + QPointF(-s * 0.3, s * 0.12), c + QPointF(s * 0.4, s * 0.12), c + QPointF(s * 0.6, s * 0.02));
    p.drawPath(fish);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 215, 120));
    // Seven spots sit 0.08s apart, from x = -0.3s to 0.18s, and alternate vertically. Even i
    // places a spot 0.03s below the centre line and odd i places it 0.03s above.
    for (int i = 0; i < 7; ++i)
        p.drawEllipse(c + QPointF(-s * 0.3 + i * s * 0.08, (i % 2 ? -1 : 1) * s * 0.03), s * 0.025, s * 0.015);
    p.setPen(QPen(Outline, 1.5));
    // The mouth line runs from below the eye to the snout tip at (0.6s, 0.02s), where the body
    // path begins and ends.
    p.drawLine(c + QPointF(s * 0.45, s * 0.03), c + QPointF(s * 0.6, s * 0.02));
    eye(p, c + QPointF(s * 0.4, -s * 0.03), s * 0.025);
}

void drawCar(QPainter &p, QPointF c, qreal s)
{
    useOutline(p, Blue, 2.5);
    // The body is one closed outline: the rear bottom, up the back, the roof pillars, the roof,
    // down to the bonnet and the front bottom. closeSubpath joins the last point back to the
    // first.
    QPainterPath body;
    body.moveTo(c + QPointF(-s * 0.5, s * 0.15));
    body.lineTo(c + QPointF(-s * 0.5, -s * 0.05));
    body.lineTo(c + QPointF(-s * 0.3, -s * 0.08));
    body.lineTo(c + QPointF(-s * 0.18, -s * 0.3));
    body.lineTo(c + QPointF(s * 0.2, -s * 0.3));
    body.lineTo(c + QPointF(s * 0.32, -s * 0.08));
    body.lineTo(c + QPointF(s * 0.5, -s * 0.04));
    body.lineTo(c + QPointF(s * 0.5, s * 0.15));
    body.closeSubpath();
    p.drawPath(body);
    useOutline(p, LightBlue, 2);
    p.drawPolygon(QPolygonF({c + QPointF(-s * 0.24, -s * 0.09), c + QPointF(-s * 0.15, -s * 0.25), c + QPointF(-s * 0.02, -s * 0.25), c + QPointF(-s * 0.02, -s * 0.09)}));
    p.drawPolygon(QPolygonF({c + QPointF(s * 0.03, -s * 0.09), c + QPointF(s * 0.03, -s * 0.25), c + QPointF(s * 0.17, -s * 0.25), c + QPointF(s * 0.26, -s * 0.09)}));
    useOutline(p, Yellow, 1.5);
    p.drawEllipse(c + QPointF(s * 0.46, 0), s * 0.03, s * 0.03);
    // useOutline is called again on each pass because the hub changes the pen and brush before the
    // next tyre.
    for (qreal x : {-0.28, 0.28}) {
        useOutline(p, QColor(50, 50, 55), 2);
        p.drawEllipse(c + QPointF(s * x, s * 0.15), s * 0.11, s * 0.11);
        useOutline(p, Grey, 1.5);
        p.drawEllipse(c + QPointF(s * x, s * 0.15), s * 0.05, s * 0.05);
    }
}

void drawBall(QPainter &p, QPointF c, qreal r, const QColor &fill)
{
    // The gradient centre is offset up and left, and its radius 1.3r reaches past the ball. It
    // fades from the fill lightened by 50% to the fill darkened slightly, and the small
    // translucent ellipse adds a highlight.
    QRadialGradient shade(c + QPointF(-r * 0.35, -r * 0.35), r * 1.3);
    shade.setColorAt(0, fill.lighter(150));
    shade.setColorAt(1, fill.darker(115));
    p.setPen(QPen(Outline, 2.5));
    p.setBrush(shade);
    p.drawEllipse(c, r, r);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 170));
    p.drawEllipse(c + QPointF(-r * 0.4, -r * 0.42), r * 0.16, r * 0.1);
}

void drawBird(QPainter &p, QPointF c, qreal s)
{
    const QColor feathers(70, 140, 210);
    useOutline(p, feathers.darker(115), 2);
    // The tail comes first, then the body and head, and the wing last, so the wing lies over
    // everything else.
    p.drawPolygon(QPolygonF({c + QPointF(-s * 0.3, 0), c + QPointF(-s * 0.6, -s * 0.12), c + QPointF(-s * 0.55, s * 0.12)}));
    useOutline(p, feathers, 2);
    p.drawEllipse(c, s * 0.35, s * 0.2);
    p.drawEllipse(c + QPointF(s * 0.33, -s * 0.12), s * 0.15, s * 0.14);
    useOutline(p, QColor(250, 230, 200), 1.5);
    // Starting at 180*16 (nine o'clock) and sweeping counter-clockwise by 180 degrees passes
    // through six o'clock, so the light belly is the lower half of its rectangle.
    p.drawChord(QRectF(c + QPointF(-s * 0.2, -s * 0.05), QSizeF(s * 0.45, s * 0.25)), 180 * 16, 180 * 16);
    useOutline(p, Orange, 2);
    p.drawPolygon(QPolygonF({c + QPointF(s * 0.46, -s * 0.15), c + QPointF(s * 0.62, -s * 0.1), c + QPointF(s * 0.46, -s * 0.06)}));
    eye(p, c + QPointF(s * 0.37, -s * 0.16), s * 0.03);
    useOutline(p, feathers.darker(120), 2);
    QPainterPath wing;
    wing.moveTo(c + QPointF(-s * 0.15, -s * 0.05));
    wing.cubicTo(c + QPointF(-s * 0.2, -s * 0.45), c + QPointF(s * 0.05, -s * 0.55), c + QPointF(s * 0.2, -s * 0.5));
    wing.cubicTo(c + QPointF(s * 0.15, -s * 0.3), c + QPointF(s * 0.1, -s * 0.1), c + QPointF(-s * 0.15, -s * 0.05));
    p.drawPath(wing);
}

void drawMouse(QPainter &p, QPointF c, qreal s)
{
    const QColor fur(165, 165, 170);
    // The tail is an open path, so the brush is cleared before it is stroked; the body drawn next
    // covers where the tail meets it.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Outline, 2.5, Qt::SolidLine, Qt::RoundCap));
    QPainterPath tail;
    tail.moveTo(c + QPointF(-s * 0.35, s * 0.15));
    tail.cubicTo(c + QPointF(-s * 0.65, s * 0.3), c + QPointF(-s * 0.55, -s * 0.15), c + QPointF(-s * 0.7, -s * 0.1));
    p.drawPath(tail);
    useOutline(p, fur, 2);
    QPainterPath body;
    body.moveTo(c + QPointF(-s * 0.4, s * 0.22));
    body.cubicTo(c + QPointF(-s * 0.45, -s * 0.3), c + QPointF(s * 0.25, -s * 0.3), c + QPointF(s * 0.5, s * 0.15));
    body.quadTo(c + QPointF(s * 0.52, s * 0.22), c + QPointF(s * 0.4, s * 0.22));
    // closeSubpath runs a straight line from the chin at (0.4s, 0.22s) back to the rump at (-0.4s,
    // 0.22s), forming the flat belly.
    body.closeSubpath();
    p.drawPath(body);
    useOutline(p, fur, 2);
    // The ear is drawn after the body so it stands in front, with a pink inner ear half its size.
    p.drawEllipse(c + QPointF(s * 0.12, -s * 0.14), s * 0.13, s * 0.13);
    useOutline(p, Pink, 1.5);
    p.drawEllipse(c + QPointF(s * 0.12, -s * 0.14), s * 0.07, s * 0.07);
    eye(p, c + QPointF(s * 0.32, 0), s * 0.035);
    p.setPen(Qt::NoPen);
    p.setBrush(Pink.darker(120));
    p.drawEllipse(c + QPointF(s * 0.5, s * 0.14), s * 0.035, s * 0.035);
    p.setPen(QPen(Outline, 1));
    p.drawLine(c + QPointF(s * 0.45, s * 0.12), c + QPointF(s * 0.58, s * 0.04));
    p.drawLine(c + QPointF(s * 0.45, s * 0.14), c + QPointF(s * 0.6, s * 0.14));
}

void drawButterfly(QPainter &p, QPointF c, qreal s)
{
    // The side value mirrors the wing pair: an upper wing, a lower wing and a plain spot on each,
    // drawn before the body so the body covers where the wings meet.
    for (int side : {-1, 1}) {
        useOutline(p, Orange, 2);
        p.drawEllipse(c + QPointF(side * s * 0.24, -s * 0.15), s * 0.24, s * 0.2);
        useOutline(p, Purple, 2);
        p.drawEllipse(c + QPointF(side * s * 0.18, s * 0.17), s * 0.16, s * 0.14);
        p.setPen(Qt::NoPen);
        p.setBrush(Yellow);
        p.drawEllipse(c + QPointF(side * s * 0.27, -s * 0.17), s * 0.08, s * 0.08);
        p.setBrush(White);
        p.drawEllipse(c + QPointF(side * s * 0.2, s * 0.18), s * 0.05, s * 0.05);
    }
    useOutline(p, Outline, 1.5);
    p.drawEllipse(c + QPointF(0, s * 0.02), s * 0.045, s * 0.3);
    p.drawEllipse(c + QPointF(0, -s * 0.3), s * 0.06, s * 0.06);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Outline, 1.5, Qt::SolidLine, Qt::RoundCap));
    // The knob needs a brush but the antenna line only needs a pen, so setting the brush inside
    // the loop has no effect on the lines.
    for (int side : {-1, 1}) {
        p.drawLine(c + QPointF(side * s * 0.02, -s * 0.35), c + QPointF(side * s * 0.12, -s * 0.5));
        p.setBrush(Outline);
        p.drawEllipse(c + QPointF(side * s * 0.12, -s * 0.5), s * 0.02, s * 0.02);
    }
}

void drawSnail(QPainter &p, QPointF c, qreal s)
{
    useOutline(p, QColor(200, 220, 150), 2);
    QPainterPath body;
    body.moveTo(c + QPointF(-s * 0.5, s * 0.25));
    body.lineTo(c + QPointF(s * 0.3, s * 0.25));
    // The body runs along the ground and rises into a neck at the right, ending at (0.42s,
    // -0.08s), where the two eye stalks begin.
    body.quadTo(c + QPointF(s * 0.45, s * 0.2), c + QPointF(s * 0.42, -s * 0.08));
    body.quadTo(c + QPointF(s * 0.32, -s * 0.15), c + QPointF(s * 0.25, s * 0.1));
    body.quadTo(c + QPointF(-s * 0.2, s * 0.15), c + QPointF(-s * 0.5, s * 0.25));
    p.drawPath(body);
    p.setPen(QPen(Outline, 1.5));
    p.drawLine(c + QPointF(s * 0.36, -s * 0.08), c + QPointF(s * 0.32, -s * 0.25));
    p.drawLine(c + QPointF(s * 0.41, -s * 0.07), c + QPointF(s * 0.47, -s * 0.24));
    p.setBrush(Outline);
    p.drawEllipse(c + QPointF(s * 0.32, -s * 0.25), s * 0.025, s * 0.025);
    p.drawEllipse(c + QPointF(s * 0.47, -s * 0.24), s * 0.025, s * 0.025);
    useOutline(p, QColor(215, 150, 80), 2.5);
    // The shell circle is drawn after the body so it covers the body's middle.
    const QPointF shell = c + QPointF(-s * 0.08, -s * 0.05);
    p.drawEllipse(shell, s * 0.3, s * 0.3);
    QPainterPath spiral;
    spiral.moveTo(shell);
    // A spiral of 61 points grows in radius linearly with t, from 0 to 0.27s, over 720 degrees, so
    // it makes two clockwise turns and ends just inside the shell rim at 0.3s.
    for (int i = 0; i <= 60; ++i) {
        const qreal t = i / 60.0;
        spiral.lineTo(polar(shell, s * 0.27 * t, 720 * t));
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(140, 85, 40), 2.5));
    p.drawPath(spiral);
}

void drawFirTree(QPainter &p, QPointF c, qreal s, bool snowy)
{
    useOutline(p, Brown, 2);
    // The trunk is drawn first so the lowest tier covers its top.
    p.drawRect(QRectF(c + QPointF(-s * 0.06, s * 0.35), QSizeF(s * 0.12, s * 0.15)));
    // Tiers are drawn from the bottom (tier 2) up, so each higher, narrower triangle overlaps the
    // one below. Tier 2 starts at y = -0.06s with half-width 0.38s, and tier 0 starts at -0.5s
    // with half-width 0.18s; each is 0.4s tall.
    for (int tier = 2; tier >= 0; --tier) {
        const qreal top = -s * 0.5 + tier * s * 0.22;
        const qreal half = s * (0.18 + 0.1 * tier);
        const QPolygonF triangle({c + QPointF(0, top), c + QPointF(-half, top + s * 0.4), c + QPointF(half, top + s * 0.4)});
        useOutline(p, DarkGreen, 2);
        p.drawPolygon(triangle);
        // Snow is a white trapezoid along the base of each tier, narrowing from 0.95 to 0.6 of the
        // half-width. It is drawn before the next tier up, so that tier covers its inner part.
        if (snowy) {
            p.setPen(Qt::NoPen);
            p.setBrush(White);
            p.drawPolygon(QPolygonF({c + QPointF(-half * 0.95, top + s * 0.39), c + QPointF(half * 0.95, top + s * 0.39),
                                     c + QPointF(half * 0.6, top + s * 0.33), c + QPointF(-half * 0.6, top + s * 0.33)}));
        }
    }
}

void drawLeaf(QPainter &p, QPointF c, qreal s, qreal angle, const QColor &fill)
{
    // The path is built around the origin in local coordinates. The translate and rotate place it
    // at c, tilted by angle degrees clockwise on screen, and restore undoes both for the caller.
    p.save();
    p.translate(c);
    p.rotate(angle);
    QPainterPath leaf;
    leaf.moveTo(-s * 0.5, 0);
    leaf.quadTo(0, -s * 0.35, s * 0.5, 0);
    leaf.quadTo(0, s * 0.35, -s * 0.5, 0);
    useOutline(p, fill, 1.5);
    p.drawPath(leaf);
    p.setPen(QPen(fill.darker(140), 1.2));
    p.drawLine(QPointF(-s * 0.45, 0), QPointF(s * 0.4, 0));
    p.restore();
}

void drawPear(QPainter &p, QPointF c, qreal s)
{
    // The stem is drawn first and the body starts at the stem's base, so the body covers the
    // stem's lower end.
    useOutline(p, Brown, 2.5);
    p.drawLine(c + QPointF(0, -s * 0.45), c + QPointF(s * 0.05, -s * 0.58));
    useOutline(p, QColor(200, 215, 70), 2);
    QPainterPath pear;
    pear.moveTo(c + QPointF(0, -s * 0.45));
    // Four cubics trace the right side down and then the left side up, mirror images about x = 0.
    // The narrow neck widens into the rounded bottom at y = 0.5s.
    pear.cubicTo(c + QPointF(s * 0.18, -s * 0.45), c + QPointF(s * 0.12, -s * 0.15), c + QPointF(s * 0.3, s * 0.1));
    pear.cubicTo(c + QPointF(s * 0.45, s * 0.35), c + QPointF(s * 0.2, s * 0.5), c + QPointF(0, s * 0.5));
    pear.cubicTo(c + QPointF(-s * 0.2, s * 0.5), c + QPointF(-s * 0.45, s * 0.35), c + QPointF(-s * 0.3, s * 0.1));
    pear.cubicTo(c + QPointF(-s * 0.12, -s * 0.15), c + QPointF(-s * 0.18, -s * 0.45), c + QPointF(0, -s * 0.45));
    p.drawPath(pear);
}

void drawCloud(QPainter &p, QPointF c, qreal s)
{
    // Three overlapping white ellipses with no outline merge into one cloud shape.
    p.setPen(Qt::NoPen);
    p.setBrush(White);
    p.drawEllipse(c + QPointF(-s * 0.25, 0), s * 0.25, s * 0.18);
    p.drawEllipse(c + QPointF(s * 0.25, 0), s * 0.25, s * 0.18);
    p.drawEllipse(c + QPointF(0, -s * 0.1), s * 0.28, s * 0.25);
}

void drawSun(QPainter &p, QPointF c, qreal r)
{
    p.setPen(QPen(Orange, 3, Qt::SolidLine, Qt::RoundCap));
    // Twelve rays 30 degrees apart, starting at the right, run from 1.25r to 1.6r. That leaves a
    // gap around the disc of radius r, which is drawn after them.
    for (int i = 0; i < 12; ++i)
        p.drawLine(polar(c, r * 1.25, 30 * i), polar(c, r * 1.6, 30 * i));
    p.setPen(QPen(Orange, 2));
    p.setBrush(Yellow);
    p.drawEllipse(c, r, r);
}

void drawShape(QPainter &p, Shape shape, QPointF c, qreal r, const QColor &fill)
{
    // All the shapes share one outline width and the same fill. Each case sizes its shape from r:
    // the square's side is 1.7r, and the rectangle is 2.8r by 1.5r.
    useOutline(p, fill, 3);
    switch (shape) {
    case Shape::Circle:
        p.drawEllipse(c, r, r);
        break;
    case Shape::Square:
        p.drawRect(QRectF(c - QPointF(r * 0.85, r * 0.85), QSizeF(r * 1.7, r * 1.7)));
        break;
    case Shape::Rectangle:
        p.drawRect(QRectF(c - QPointF(r * 1.4, r * 0.75), QSizeF(r * 2.8, r * 1.5)));
        break;
    case Shape::Oval:
        p.drawEllipse(c, r * 1.45, r * 0.8);
        break;
    case Shape::Triangle:
        // The triangle uses a 1.05r circle moved down by 0.15r, with its first corner pointing up.
        p.drawPolygon(regularPolygon(c + QPointF(0, r * 0.15), r * 1.05, 3, -90));
        break;
    case Shape::Pentagon:
        p.drawPolygon(regularPolygon(c + QPointF(0, r * 0.05), r, 5, -90));
        break;
    case Shape::Hexagon:
        // With the first corner at 0 degrees the hexagon has corners pointing left and right and
        // flat edges on top and bottom.
        p.drawPolygon(regularPolygon(c, r, 6, 0));
        break;
    }
}
