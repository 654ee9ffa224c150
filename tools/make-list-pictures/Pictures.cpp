/*
 * Builds the complete set of named pictures: each entry is built from a name, a canvas size and a
 * lambda that paints onto a QPainter when it is called. Four helpers in the anonymous namespace
 * each fill one group (counting, single subjects, geometry and logic), and listPictures joins them
 * in that fixed order. Backgrounds such as sky, ground, water, ruler and calendar come from local
 * helpers, while the objects come from the Drawings functions. Inside each lambda the order of
 * calls is the paint order: later shapes cover earlier ones, so backgrounds are always painted
 * first.
 */
#include "Pictures.h"
#include "Drawings.h"
#include <QLinearGradient>
#include <QPainterPath>
#include <QtMath>

using namespace Colours;

namespace {

// Shared canvas sizes. Lambdas that hard-code coordinates such as 110 or 150 as a centre depend on
// these exact widths and heights.
const QSize Small(220, 180);
const QSize Wide(300, 200);

// Positions of count objects laid out in rows, centred in an area.
QList<QPointF> grid(int rows, int columns, QRectF area)
{
    QList<QPointF> points;
    // Each cell is area / count wide and high, and every point sits in the middle of its cell. For
    // grid(3, 4, QRectF(0, 5, 300, 195)), dx = 75 and dy = 65, so the first point is (37.5, 37.5)
    // and the last is (262.5, 167.5).
    const qreal dx = area.width() / columns;
    const qreal dy = area.height() / rows;
    // Points are added row by row, left to right, so a running index i in the callers counts
    // across a row before moving down. With zero rows or columns the loops add nothing and the
    // list is empty.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            points << QPointF(area.left() + dx * (c + 0.5), area.top() + dy * (r + 0.5));
    return points;
}

void water(QPainter &p, QRectF area)
{
    // Plain fill first, then the wave marks are painted on top of it with no brush, so the arcs
    // stay open strokes.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(185, 225, 250));
    p.drawRect(area);
    p.setPen(QPen(QColor(120, 180, 230), 2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // The small arcs run from 0 over 180 * 16, because Qt gives angles in sixteenths of a degree;
    // that draws the upper half of a 20 by 8 ellipse. For a 300 wide area, x takes 10, 55, … 235,
    // and stops because 280 is not below 280.
    for (qreal y = area.top() + 15; y < area.bottom(); y += 22)
        for (qreal x = area.left() + 10; x < area.right() - 20; x += 45)
            p.drawArc(QRectF(x, y, 20, 8), 0, 180 * 16);
}

void sky(QPainter &p, QSize size, const QColor &top, const QColor &bottom)
{
    // The gradient runs from y = 0 to the canvas height, so `top` is the colour at the upper edge
    // and `bottom` the colour at the lower edge. It fills the whole canvas.
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, top);
    sky.setColorAt(1, bottom);
    p.fillRect(QRect(QPoint(0, 0), size), sky);
}

void ground(QPainter &p, QSize size, qreal top, const QColor &colour)
{
    // The hill edge wavers around `top`: from top + 10 at the left, over a curve pulled up to top
    // - 8, down to top + 4 at 60% of the width, and ending at `top` on the right. The path is then
    // closed along the bottom of the canvas, so everything below the edge is filled.
    QPainterPath hill;
    hill.moveTo(0, top + 10);
    hill.quadTo(size.width() * 0.3, top - 8, size.width() * 0.6, top + 4);
    hill.quadTo(size.width() * 0.85, top + 12, size.width(), top);
    hill.lineTo(size.width(), size.height());
    hill.lineTo(0, size.height());
    hill.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(hill);
}

void label(QPainter &p, QPointF c, const QString &text)
{
    // Fixed 17 px bold outline text, used for the length labels in the geometry pictures.
    drawCentredText(p, c, text, 17, Outline, true);
}

void winterScene(QPainter &p, QSize size)
{
    // Painted back to front: sky, then snowy ground from y = 140, then the tree, then the snowman,
    // then the snowflakes over everything.
    sky(p, size, QColor(150, 190, 230), QColor(215, 235, 250));
    ground(p, size, 140, White);
    drawFirTree(p, QPointF(60, 110), 110, true);
    // snowman
    useOutline(p, White, 2);
    // Three stacked circles with shrinking radii, from the bottom up. The nose, hat, eyes, buttons
    // and twig arms that follow are all placed relative to the centre x of 190.
    p.drawEllipse(QPointF(190, 158), 30, 26);
    p.drawEllipse(QPointF(190, 114), 22, 20);
    p.drawEllipse(QPointF(190, 80), 16, 15);
    useOutline(p, Orange, 1.5);
    p.drawPolygon(QPolygonF({QPointF(192, 80), QPointF(214, 84), QPointF(192, 86)}));
    useOutline(p, Red, 2);
    p.drawRect(QRectF(176, 52, 28, 16));
    // The eyes and buttons are filled dots with no outline: two at head height, then one on each
    // body circle.
    p.setPen(Qt::NoPen);
    p.setBrush(Outline);
    for (QPointF pt : {QPointF(185, 75), QPointF(196, 75), QPointF(190, 106), QPointF(190, 118), QPointF(190, 148)})
        p.drawEllipse(pt, 2.5, 2.5);
    p.setPen(QPen(Brown, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(170, 110), QPointF(140, 95));
    p.drawLine(QPointF(210, 110), QPointF(240, 92));
    for (QPointF pt : {QPointF(120, 25), QPointF(250, 30), QPointF(150, 60), QPointF(270, 80), QPointF(25, 30), QPointF(110, 90)})
        drawSnowflake(p, pt, 8, White);
}

void autumnScene(QPainter &p, QSize size)
{
    sky(p, size, QColor(165, 195, 225), QColor(230, 235, 240));
    ground(p, size, 150, QColor(175, 150, 80));
    useOutline(p, Brown, 2.5);
    p.drawPolygon(QPolygonF({QPointF(140, 175), QPointF(160, 175), QPointF(156, 95), QPointF(144, 95)}));
    // Colours are reused by index modulo 4. The six crown blobs and the eight falling leaves
    // therefore cycle through the same four shades.
    const QColor crown[] = {Orange, Yellow, Red, QColor(230, 170, 40)};
    const QPointF blobs[] = {QPointF(150, 60), QPointF(115, 80), QPointF(185, 80), QPointF(130, 45),
                             QPointF(172, 45), QPointF(150, 92)};
    int i = 0;
    for (QPointF b : blobs) {
        // Each blob is outlined separately, so overlapping blobs show their edges where a later
        // blob covers an earlier one.
        useOutline(p, crown[i % 4], 2);
        p.drawEllipse(b, 32, 26);
        ++i;
    }
    const QPointF falling[] = {QPointF(60, 70), QPointF(240, 110), QPointF(90, 130), QPointF(225, 40),
                               QPointF(40, 165), QPointF(255, 170), QPointF(200, 168), QPointF(95, 172)};
    i = 0;
    for (QPointF f : falling) {
        // Each leaf is turned 30 degrees more than the one before. The eighth leaf (i = 7) is
        // turned 210 degrees and gets crown[3].
        drawLeaf(p, f, 22, 30 * i, crown[i % 4]);
        ++i;
    }
}

void ruler(QPainter &p, QPointF origin, qreal cm, int length)
{
    useOutline(p, QColor(250, 225, 140), 2);
    // The board reaches 12 px past the 0 mark and past the last mark. With cm = 25 and length = 10
    // it starts at origin.x - 12 and is 274 px wide.
    p.drawRect(QRectF(origin + QPointF(-12, 0), QSizeF(cm * length + 24, 48)));
    // One tick per millimetre, at cm / 10 px apart. Whole centimetres get a 16 px tick with a
    // thicker pen, half centimetres 11 px, and all others 6 px. A length of 10 gives 101 ticks.
    for (int mm = 0; mm <= length * 10; ++mm) {
        const qreal x = origin.x() + mm * cm / 10;
        const qreal tick = mm % 10 == 0 ? 16 : (mm % 5 == 0 ? 11 : 6);
        p.setPen(QPen(Outline, mm % 10 == 0 ? 1.8 : 1));
        p.drawLine(QPointF(x, origin.y()), QPointF(x, origin.y() + tick));
    }
    // Numbers 0 to `length` are printed under the centimetre ticks, 29 px below the ruler's top
    // edge.
    for (int n = 0; n <= length; ++n)
        drawCentredText(p, QPointF(origin.x() + n * cm, origin.y() + 29), QString::number(n), 13, Outline, false);
}

void segment(QPainter &p, QPointF a, QPointF b)
{
    // The thick red line is drawn first, then the two end dots on top of it, so the dots cover the
    // rounded caps.
    p.setPen(QPen(Red, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, b);
    p.setPen(QPen(Outline, 2));
    p.setBrush(Red);
    p.drawEllipse(a, 4, 4);
    p.drawEllipse(b, 4, 4);
}

void angle(QPainter &p, QSize size, qreal degrees)
{
    // An obtuse angle opens to the left, so its vertex moves right to keep both rays inside.
    constexpr qreal Margin = 20;
    // The vertex sits 40 px above the bottom. For Small that is y = 140, with x = 135 when obtuse
    // and x = 40 otherwise.
    const QPointF vertex(degrees > 90 ? 135 : 40, size.height() - 40.0);
    const qreal ray = 125;
    // The angle is negated because y grows downwards in Qt, so a positive angle must go up the
    // screen. For 40 degrees the second ray ends near (135.8, 59.7); for 135 degrees it ends near
    // (46.6, 51.6), which is still inside the 220 wide canvas.
    const qreal a = qDegreesToRadians(-degrees);
    const QPointF second = vertex + QPointF(ray * qCos(a), ray * qSin(a));
    p.setPen(QPen(Blue, 3));
    p.setBrush(QColor(255, 230, 150));
    // A right angle gets the square corner mark (28 px, above and right of the vertex). Any other
    // angle gets a pie from 0 over degrees * 16 sixteenths, which opens counter-clockwise, the
    // same way as the second ray.
    if (degrees == 90)
        p.drawRect(QRectF(vertex + QPointF(0, -28), QSizeF(28, 28)));
    else
        p.drawPie(QRectF(vertex - QPointF(32, 32), QSizeF(64, 64)), 0, int(degrees * 16));
    // The rays are drawn after the marker so they cover its edges. The first ray is always
    // horizontal and runs to Margin px short of the right border.
    p.setPen(QPen(Outline, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(vertex, QPointF(size.width() - Margin, vertex.y()));
    p.drawLine(vertex, second);
    p.setBrush(Outline);
    p.drawEllipse(vertex, 4, 4);
}

void cube(QPainter &p, QPointF c, qreal s)
{
    // The front face is an s by s square whose top-left is offset from c. `depth` shifts points up
    // and to the right to make the receding edges. For s = 110 at (110, 95), the front spans x 44
    // to 154, and the top reaches y = 23.5.
    const QPointF front = c + QPointF(-s * 0.6, -s * 0.35);
    const QPointF depth(s * 0.35, -s * 0.3);
    const QRectF face(front, QSizeF(s, s));
    useOutline(p, QColor(120, 170, 235), 2.5);
    // The top face and the right side face are drawn before the front square, so the front's
    // outline lies over their shared edges. Each of the three faces gets its own shade of blue.
    p.drawPolygon(QPolygonF({face.topLeft(), face.topLeft() + depth, face.topRight() + depth, face.topRight()}));
    useOutline(p, QColor(70, 120, 200), 2.5);
    p.drawPolygon(QPolygonF({face.topRight(), face.topRight() + depth, face.bottomRight() + depth, face.bottomRight()}));
    useOutline(p, QColor(95, 150, 225), 2.5);
    p.drawRect(face);
}

void cylinder(QPainter &p, QPointF c, qreal s)
{
    // The ellipse radii and the rim heights all scale with s. For s = 150 at y = 90: rx = 60, ry =
    // 19.5, the top rim is at y = 22.5 and the bottom rim is at y = 157.5.
    const qreal rx = s * 0.4;
    const qreal ry = s * 0.13;
    const qreal top = c.y() - s * 0.45;
    const qreal bottom = c.y() + s * 0.45;
    // The horizontal gradient is lightest a third of the way across and darker at both sides,
    // which shades the body as a curved surface.
    QLinearGradient side(c.x() - rx, 0, c.x() + rx, 0);
    side.setColorAt(0, QColor(235, 140, 70));
    side.setColorAt(0.35, QColor(255, 200, 140));
    side.setColorAt(1, QColor(200, 100, 40));
    QPainterPath body;
    body.moveTo(c.x() - rx, top);
    body.lineTo(c.x() - rx, bottom);
    // From the left edge of the bottom ellipse, a sweep of 180 degrees passes through its lowest
    // point to the right edge. This draws only the front half of the bottom rim, as seen on a
    // solid cylinder.
    body.arcTo(QRectF(c.x() - rx, bottom - ry, 2 * rx, 2 * ry), 180, 180);
    body.lineTo(c.x() + rx, top);
    body.closeSubpath();
    p.setPen(QPen(Outline, 2.5));
    p.setBrush(side);
    p.drawPath(body);
    // The top ellipse is drawn last, so it covers the straight line that closes the body path
    // across the top.
    useOutline(p, QColor(250, 185, 120), 2.5);
    p.drawEllipse(QPointF(c.x(), top), rx, ry);
}

void calendar(QPainter &p, QSize size)
{
    const QStringList days = {QStringLiteral("Пн"), QStringLiteral("Вт"), QStringLiteral("Ср"), QStringLiteral("Чт"),
                              QStringLiteral("Пт"), QStringLiteral("Сб"), QStringLiteral("Вс")};
    const qreal cell = 38;
    // Seven 38 px columns are 266 px wide. On the 280 px canvas that leaves left = 7.
    const qreal left = (size.width() - 7 * cell) / 2;
    const qreal top = 44;
    useOutline(p, Red, 2);
    p.drawRect(QRectF(left, 8, 7 * cell, 32));
    drawCentredText(p, QPointF(size.width() / 2.0, 24), QStringLiteral("МАЙ"), 20, White);
    constexpr int FirstWeekday = 2; // the month begins on a Wednesday
    constexpr int DaysInMonth = 31;
    for (int d = 0; d < 7; ++d)
        drawCentredText(p, QPointF(left + cell * (d + 0.5), top + 12), days[d], 15, d >= 5 ? Red : Outline);
    p.setPen(QPen(Grey, 1));
    for (int day = 1; day <= DaysInMonth; ++day) {
        // The day number is shifted by FirstWeekday into a running cell index. Day 1 gives index
        // 2, so column 2 and row 0. Day 31 gives index 32, so column 4 and row 4. That means five
        // rows, ending at y = 220 on the 240 px canvas.
        const int index = FirstWeekday + day - 1;
        const int column = index % 7;
        const int row = index / 7;
        const QRectF box(left + column * cell, top + 26 + row * 30, cell, 30);
        p.setPen(QPen(QColor(200, 200, 200), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(box);
        drawCentredText(p, box.center(), QString::number(day), 16, column >= 5 ? Red : Outline, false);
    }
}

QList<ListPicture> countingPictures()
{
    QList<ListPicture> pictures;
    pictures.append({QStringLiteral("apples-8-4"), Wide, [](QPainter &p) {
                         // The 12 grid points are numbered row by row. The first 8 apples are red
                         // and the last 4 are green.
                         int i = 0;
                         for (QPointF pt : grid(3, 4, QRectF(0, 5, 300, 195)))
                             drawApple(p, pt, 22, i++ < 8 ? Red : Green);
                     }});
    pictures.append({QStringLiteral("stars-3x5"), Wide, [](QPainter &p) {
                         for (QPointF pt : grid(3, 5, QRectF(5, 5, 290, 190)))
                             drawStar(p, pt, 24, Yellow);
                     }});
    pictures.append({QStringLiteral("stars-6x6"), QSize(240, 240), [](QPainter &p) {
                         for (QPointF pt : grid(6, 6, QRectF(5, 5, 230, 230)))
                             drawStar(p, pt, 17, Orange);
                     }});
    pictures.append({QStringLiteral("balloons-12-3"), QSize(300, 240), [](QPainter &p) {
                         const QColor colours[] = {Red, Blue, Yellow, Green, Purple, Orange};
                         int i = 0;
                         // The grid puts 50 by 110 cells starting above the canvas (top = -10).
                         // Point rows are at y = 45 and y = 155; after the 20 px lift, the
                         // balloons are centred at y = 25 and y = 135, which leaves room below for
                         // their strings.
                         for (QPointF pt : grid(2, 6, QRectF(0, -10, 300, 220))) {
                             drawBalloon(p, pt - QPointF(0, 20), 17, colours[i % 6]);
                             // Exactly three of the twelve balloons are crossed out: indices 2 and
                             // 7 on different rows, and index 10.
                             if (i == 2 || i == 7 || i == 10)
                                 drawCrossOut(p, pt - QPointF(0, 20), 20);
                             ++i;
                         }
                     }});
    pictures.append({QStringLiteral("pencils-7"), Wide, [](QPainter &p) {
                         const QColor colours[] = {Red, Blue, Green, Yellow, Purple, Orange, Pink};
                         for (int i = 0; i < 7; ++i)
                             drawPencil(p, QPointF(30 + i * 40, 20), 160, colours[i]);
                     }});
    pictures.append({QStringLiteral("mushrooms-11"), Wide, [](QPainter &p) {
                         p.fillRect(QRectF(0, 0, 300, 200), QColor(225, 240, 205));
                         int i = 0;
                         // the bottom row's stems end above the picture's edge
                         for (QPointF pt : grid(3, 4, QRectF(0, 0, 300, 190)))
                             if (i++ != 11)
                                 drawMushroom(p, pt + QPointF(0, 3), 50);
                     }});
    pictures.append({QStringLiteral("ducks-8"), Wide, [](QPainter &p) {
                         water(p, QRectF(0, 0, 300, 200));
                         for (QPointF pt : grid(2, 4, QRectF(0, 5, 300, 190)))
                             drawDuck(p, pt - QPointF(4, 0), 56); // tails and beaks stay inside
                     }});
    pictures.append({QStringLiteral("dots-4x6"), Wide, [](QPainter &p) {
                         for (QPointF pt : grid(4, 6, QRectF(15, 10, 270, 180))) {
                             useOutline(p, Blue, 2);
                             p.drawEllipse(pt, 15, 15);
                         }
                     }});
    pictures.append({QStringLiteral("ladybugs-3x7"), QSize(320, 180), [](QPainter &p) {
                         p.fillRect(QRectF(0, 0, 320, 180), QColor(225, 240, 205));
                         for (QPointF pt : grid(3, 7, QRectF(0, 5, 320, 175)))
                             drawLadybug(p, pt + QPointF(0, 4), 16);
                     }});
    pictures.append({QStringLiteral("pencil-boxes-3x6"), Wide, [](QPainter &p) {
                         const QColor colours[] = {Red, Blue, Green, Yellow, Purple, Orange};
                         for (int box = 0; box < 3; ++box) {
                             const qreal x0 = 15 + box * 95;
                             for (int i = 0; i < 6; ++i)
                                 drawPencil(p, QPointF(x0 + 10 + i * 12, 25 + (i % 2) * 8), 100, colours[i]); // all inside the box
                             useOutline(p, QColor(120, 170, 90), 2.5);
                             p.drawRect(QRectF(x0, 95, 80, 90));
                         }
                     }});
    pictures.append({QStringLiteral("vases-5x3"), Wide, [](QPainter &p) {
                         const QColor petals[] = {Red, Purple, Pink};
                         for (int v = 0; v < 5; ++v) {
                             // Five vases sit 59 px apart, from x = 32 to x = 268.
                             const qreal x = 32 + v * 59;
                             p.setPen(QPen(DarkGreen, 2.5));
                             for (int f = 0; f < 3; ++f)
                                 p.drawLine(QPointF(x, 130), QPointF(x - 13 + f * 13, 65 + (f == 1 ? -18 : 0)));
                             for (int f = 0; f < 3; ++f)
                                 drawFlower(p, QPointF(x - 13 + f * 13, 62 + (f == 1 ? -18 : 0)), 9, petals[f]);
                             useOutline(p, Blue, 2.5);
                             QPainterPath vase;
                             vase.moveTo(x - 12, 118);
                             vase.lineTo(x + 12, 118);
                             vase.quadTo(x + 28, 160, x + 16, 185);
                             vase.lineTo(x - 16, 185);
                             vase.quadTo(x - 28, 160, x - 12, 118);
                             p.drawPath(vase);
                         }
                     }});
    pictures.append({QStringLiteral("candies-12"), Wide, [](QPainter &p) {
                         const QColor colours[] = {Red, Blue, Green, Orange};
                         int i = 0;
                         for (QPointF pt : grid(3, 4, QRectF(5, 5, 290, 190)))
                             drawCandy(p, pt, 62, colours[i++ % 4]);
                     }});
    pictures.append({QStringLiteral("candies-15-6"), Wide, [](QPainter &p) {
                         const QColor colours[] = {Red, Blue, Green, Orange, Purple};
                         int i = 0;
                         for (QPointF pt : grid(3, 5, QRectF(0, 5, 300, 190))) {
                             drawCandy(p, pt, 46, colours[i % 5]);
                             // Indices 9 to 14 are the last six of fifteen, so six candies are
                             // crossed out.
                             if (i >= 9)
                                 drawCrossOut(p, pt, 20);
                             ++i;
                         }
                     }});
    pictures.append({QStringLiteral("egg-boxes-5x6"), QSize(320, 200), [](QPainter &p) {
                         for (int b = 0; b < 5; ++b) {
                             // b % 3 and b / 3 place three boxes on the top row and two on the
                             // second row. The boxes start at x = 8, 112 and 216 and are 96 px
                             // wide, so the last one ends at x = 312.
                             const QRectF box(8 + (b % 3) * 104, 12 + (b / 3) * 95, 96, 72);
                             useOutline(p, QColor(200, 185, 160), 2.5);
                             p.drawRoundedRect(box, 6, 6);
                             // Each box holds a 2 by 3 grid of eggs inside its 4 px inset, so five
                             // boxes show 30 eggs.
                             for (QPointF pt : grid(2, 3, box.adjusted(4, 4, -4, -4))) {
                                 useOutline(p, QColor(255, 248, 235), 1.5);
                                 p.drawEllipse(pt, 12, 14);
                             }
                         }
                     }});
    pictures.append({QStringLiteral("bookshelves-3x9"), Wide, [](QPainter &p) {
                         const QColor colours[] = {Red, Blue, Green, Orange, Purple, Yellow, QColor(70, 170, 170)};
                         useOutline(p, QColor(190, 140, 90), 2.5);
                         p.drawRect(QRectF(40, 5, 220, 190));
                         for (int shelf = 0; shelf < 3; ++shelf) {
                             const qreal bottom = 65 + shelf * 62;
                             for (int b = 0; b < 9; ++b) {
                                 // Book heights vary between 40 and 50 px, from a formula that
                                 // differs on each shelf. For example, book 2 on shelf 1 is 40 +
                                 // 17 % 11 = 46 px tall. Its colour index (b + 2 * shelf) % 7
                                 // shifts the palette by two on each shelf.
                                 const qreal h = 40 + (b * 7 + shelf * 3) % 11;
                                 useOutline(p, colours[(b + shelf * 2) % 7], 1.8);
                                 p.drawRect(QRectF(52 + b * 22, bottom - h, 19, h));
                             }
                             // The shelf board is drawn after the books, across their bottoms. The
                             // boards sit at y = 65, 127 and 189.
                             useOutline(p, QColor(150, 100, 60), 2.5);
                             p.drawRect(QRectF(40, bottom, 220, 6));
                         }
                     }});
    pictures.append({QStringLiteral("coins-28"), Wide, [](QPainter &p) {
                         // The values passed add up to 10 + 10 + 5 + 2 + 1 = 28, the number in the
                         // picture's name.
                         drawCoin(p, QPointF(60, 60), 40, 10);
                         drawCoin(p, QPointF(155, 60), 40, 10);
                         drawCoin(p, QPointF(245, 65), 34, 5);
                         drawCoin(p, QPointF(100, 150), 30, 2);
                         drawCoin(p, QPointF(190, 150), 27, 1);
                     }});
    pictures.append({QStringLiteral("cats-3"), Wide, [](QPainter &p) {
                         const QColor furs[] = {Orange, Grey, QColor(110, 90, 80)};
                         for (int i = 0; i < 3; ++i)
                             drawCat(p, QPointF(48 + i * 92, 108), 112, furs[i]);
                     }});
    return pictures;
}

QList<ListPicture> subjectPictures()
{
    QList<ListPicture> pictures;
    pictures.append({QStringLiteral("mushroom"), Small, [](QPainter &p) {
                         p.fillRect(QRect(0, 130, 220, 50), QColor(200, 230, 170));
                         drawMushroom(p, QPointF(110, 95), 150);
                     }});
    pictures.append({QStringLiteral("star"), Small, [](QPainter &p) {
                         p.fillRect(QRect(0, 0, 220, 180), QColor(40, 50, 100));
                         drawStar(p, QPointF(110, 95), 80, Yellow);
                     }});
    pictures.append({QStringLiteral("hedgehog"), Small, [](QPainter &p) {
                         p.fillRect(QRect(0, 140, 220, 40), QColor(200, 230, 170));
                         drawHedgehog(p, QPointF(105, 105), 190);
                     }});
    pictures.append({QStringLiteral("pine-cone"), Small, [](QPainter &p) { drawPineCone(p, QPointF(110, 96), 138); }});
    pictures.append({QStringLiteral("snowflake"), Small, [](QPainter &p) {
                         p.fillRect(QRect(0, 0, 220, 180), QColor(215, 235, 250));
                         drawSnowflake(p, QPointF(110, 90), 75, QColor(60, 130, 210));
                     }});
    pictures.append({QStringLiteral("car"), Wide, [](QPainter &p) {
                         p.fillRect(QRect(0, 150, 300, 50), QColor(190, 190, 190));
                         drawCar(p, QPointF(150, 100), 250);
                     }});
    pictures.append({QStringLiteral("pike"), Wide, [](QPainter &p) {
                         water(p, QRectF(0, 0, 300, 200));
                         drawPike(p, QPointF(148, 100), 230);
                     }});
    pictures.append({QStringLiteral("fish"), Small, [](QPainter &p) {
                         water(p, QRectF(0, 0, 220, 180));
                         drawFish(p, QPointF(110, 95), 170, Orange);
                         useOutline(p, White, 1.5);
                         p.drawEllipse(QPointF(185, 55), 6, 6);
                         p.drawEllipse(QPointF(195, 35), 4, 4);
                     }});
    pictures.append({QStringLiteral("bird"), Small, [](QPainter &p) {
                         sky(p, QSize(220, 180), QColor(140, 195, 240), QColor(215, 235, 250));
                         drawCloud(p, QPointF(50, 140), 70);
                         drawBird(p, QPointF(115, 100), 170);
                     }});
    pictures.append({QStringLiteral("mouse"), Small, [](QPainter &p) {
                         p.fillRect(QRect(0, 125, 220, 55), QColor(235, 220, 190));
                         drawMouse(p, QPointF(112, 100), 150);
                     }});
    pictures.append({QStringLiteral("red-ball"), Small, [](QPainter &p) { drawBall(p, QPointF(110, 90), 70, Red); }});
    pictures.append({QStringLiteral("butterfly"), Small, [](QPainter &p) {
                         p.fillRect(QRect(0, 0, 220, 180), QColor(225, 240, 205));
                         drawButterfly(p, QPointF(110, 95), 200);
                     }});
    pictures.append({QStringLiteral("ladybug"), Small, [](QPainter &p) {
                         drawLeaf(p, QPointF(110, 95), 200, -20, Green);
                         drawLadybug(p, QPointF(110, 100), 50);
                     }});
    pictures.append({QStringLiteral("snail"), Small, [](QPainter &p) {
                         p.fillRect(QRect(0, 130, 220, 50), QColor(200, 230, 170));
                         drawSnail(p, QPointF(110, 100), 190);
                     }});
    pictures.append({QStringLiteral("fir-tree"), Small, [](QPainter &p) {
                         p.fillRect(QRect(0, 150, 220, 30), QColor(200, 230, 170));
                         drawFirTree(p, QPointF(110, 85), 165);
                     }});
    pictures.append({QStringLiteral("winter"), Wide, [](QPainter &p) { winterScene(p, Wide); }});
    pictures.append({QStringLiteral("autumn"), Wide, [](QPainter &p) { autumnScene(p, Wide); }});
    for (const auto &[h, m] : {std::pair(3, 0), std::pair(7, 30), std::pair(9, 15), std::pair(6, 0),
                               std::pair(10, 45), std::pair(2, 20), std::pair(12, 0)}) {
        // The minutes are padded to two digits. (7, 30) is named "clock-7-30" and (3, 0) is named
        // "clock-3-00".
        const QString name = QStringLiteral("clock-%1-%2").arg(h).arg(m, 2, 10, QLatin1Char('0'));
        // The lambda captures h and m by value, so each clock picture keeps its own time after the
        // loop moves on.
        pictures.append({name, QSize(200, 200), [h, m](QPainter &p) { drawClock(p, QPointF(100, 100), 92, h, m); }});
    }
    pictures.append({QStringLiteral("calendar"), QSize(280, 240), [](QPainter &p) { calendar(p, QSize(280, 240)); }});
    return pictures;
}

QList<ListPicture> geometryPictures()
{
    QList<ListPicture> pictures;
    const struct
    {
        const char *name;
        Shape shape;
        QColor fill;
    } singles[] = {{"shape-triangle", Shape::Triangle, Yellow}, {"shape-circle", Shape::Circle, Red},
                   {"shape-square", Shape::Square, Blue},       {"shape-rectangle", Shape::Rectangle, Green},
                   {"shape-oval", Shape::Oval, Purple},         {"shape-pentagon", Shape::Pentagon, Orange},
                   {"shape-hexagon", Shape::Hexagon, QColor(70, 170, 170)}};
    for (const auto &single : singles) {
        // The shape and fill are copied into locals and captured by value. `singles` is a local
        // array and is gone once this function returns, but the lambdas are called later.
        const Shape shape = single.shape;
        const QColor fill = single.fill;
        pictures.append({QString::fromLatin1(single.name), Small,
                         [shape, fill](QPainter &p) { drawShape(p, shape, QPointF(110, 90), 65, fill); }});
    }
    pictures.append({QStringLiteral("shapes-mixed"), Wide, [](QPainter &p) {
                         // 5 triangles, 3 circles, 4 squares
                         const Shape order[] = {Shape::Triangle, Shape::Circle, Shape::Square, Shape::Triangle,
                                                Shape::Square, Shape::Triangle, Shape::Circle, Shape::Square,
                                                Shape::Triangle, Shape::Circle, Shape::Square, Shape::Triangle};
                         const QColor colours[] = {Red, Blue, Yellow, Green, Purple, Orange};
                         int i = 0;
                         for (QPointF pt : grid(3, 4, QRectF(0, 0, 300, 200))) {
                             // (i * 5) % 6 steps backwards through the palette: Red, Orange,
                             // Purple, Green, Yellow, Blue, then the cycle repeats for the last
                             // six shapes.
                             drawShape(p, order[i], pt, 22, colours[(i * 5) % 6]);
                             ++i;
                         }
                     }});
    pictures.append({QStringLiteral("ruler-7"), Wide, [](QPainter &p) {
                         const qreal cm = 25;
                         ruler(p, QPointF(25, 110), cm, 10);
                         // With 25 px per centimetre, the red segment runs from the 0 mark to the
                         // 7 mark, 25 px above the ruler.
                         segment(p, QPointF(25, 85), QPointF(25 + 7 * cm, 85));
                         p.setPen(QPen(Grey, 1, Qt::DashLine));
                         // The dashed guides drop from each end of the segment to the ruler's top
                         // edge. They show that the segment lines up with 0 and 7.
                         p.drawLine(QPointF(25, 85), QPointF(25, 110));
                         p.drawLine(QPointF(25 + 7 * cm, 85), QPointF(25 + 7 * cm, 110));
                     }});
    pictures.append({QStringLiteral("square-5"), Small, [](QPainter &p) {
                         useOutline(p, LightBlue, 3);
                         p.drawRect(QRectF(55, 25, 110, 110));
                         label(p, QPointF(110, 155), QStringLiteral("5 см"));
                     }});
    pictures.append({QStringLiteral("rectangle-5x3"), Wide, [](QPainter &p) {
                         useOutline(p, QColor(255, 215, 150), 3);
                         // The sides are 175 by 105 px, a 5 to 3 ratio that matches the two labels
                         // placed below and to the right.
                         p.drawRect(QRectF(40, 30, 175, 105));
                         label(p, QPointF(127, 155), QStringLiteral("5 см"));
                         label(p, QPointF(255, 82), QStringLiteral("3 см"));
                     }});
    pictures.append({QStringLiteral("angle-right"), Small, [](QPainter &p) { angle(p, Small, 90); }});
    pictures.append({QStringLiteral("angle-acute"), Small, [](QPainter &p) { angle(p, Small, 40); }});
    pictures.append({QStringLiteral("angle-obtuse"), Small, [](QPainter &p) { angle(p, Small, 135); }});
    pictures.append({QStringLiteral("body-cube"), Small, [](QPainter &p) { cube(p, QPointF(110, 95), 110); }});
    pictures.append({QStringLiteral("body-sphere"), Small,
                     [](QPainter &p) { drawBall(p, QPointF(110, 90), 72, QColor(80, 170, 110)); }});
    pictures.append({QStringLiteral("body-cylinder"), Small, [](QPainter &p) { cylinder(p, QPointF(110, 90), 150); }});
    pictures.append({QStringLiteral("broken-line-4"), Wide, [](QPainter &p) {
                         const QPolygonF line({QPointF(25, 150), QPointF(85, 45), QPointF(150, 140), QPointF(215, 55),
                                               QPointF(275, 130)});
                         p.setPen(QPen(Blue, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                         p.drawPolyline(line);
                         p.setPen(QPen(Outline, 2));
                         p.setBrush(Red);
                         for (QPointF pt : line)
                             p.drawEllipse(pt, 5, 5);
                     }});
    return pictures;
}

QList<ListPicture> logicPictures()
{
    QList<ListPicture> pictures;
    pictures.append({QStringLiteral("sequence-shapes"), QSize(320, 120), [](QPainter &p) {
                         const Shape order[] = {Shape::Circle, Shape::Square, Shape::Triangle, Shape::Circle, Shape::Square};
                         const QColor colours[] = {Red, Blue, Yellow, Red, Blue};
                         for (int i = 0; i < 5; ++i)
                             drawShape(p, order[i], QPointF(30 + i * 52, 60), 20, colours[i]);
                         drawCentredText(p, QPointF(290, 60), QStringLiteral("?"), 44, Red);
                     }});
    pictures.append({QStringLiteral("odd-shape"), QSize(320, 140), [](QPainter &p) {
                         const Shape order[] = {Shape::Triangle, Shape::Triangle, Shape::Circle, Shape::Triangle};
                         for (int i = 0; i < 4; ++i) {
                             drawShape(p, order[i], QPointF(45 + i * 77, 58), 30, Green);
                             drawCentredText(p, QPointF(45 + i * 77, 118), QString::number(i + 1), 22);
                         }
                     }});
    pictures.append({QStringLiteral("pattern-circles"), QSize(320, 90), [](QPainter &p) {
                         for (int i = 0; i < 7; ++i) {
                             useOutline(p, i % 3 == 0 ? Red : Blue, 2.5);
                             p.drawEllipse(QPointF(22 + i * 38, 45), 15, 15);
                         }
                         useOutline(p, White, 2.5);
                         // The fill from useOutline is kept and only the pen is replaced with a
                         // dashed one. This marks the eighth place, at i = 7, as an empty slot to
                         // be filled.
                         p.setPen(QPen(Outline, 2.5, Qt::DashLine));
                         p.drawEllipse(QPointF(22 + 7 * 38, 45), 15, 15);
                         drawCentredText(p, QPointF(22 + 7 * 38, 45), QStringLiteral("?"), 20, Red);
                     }});
    pictures.append({QStringLiteral("squares-2x2"), Small, [](QPainter &p) {
                         useOutline(p, LightBlue, 3.5);
                         p.drawRect(QRectF(45, 25, 130, 130));
                         // The two lines cross at the square's centre (110, 90) and split it into
                         // four 65 px squares.
                         p.drawLine(QPointF(110, 25), QPointF(110, 155));
                         p.drawLine(QPointF(45, 90), QPointF(175, 90));
                     }});
    pictures.append({QStringLiteral("triangle-split"), Small, [](QPainter &p) {
                         useOutline(p, QColor(255, 220, 140), 3.5);
                         p.drawPolygon(QPolygonF({QPointF(95, 20), QPointF(20, 160), QPointF(200, 160)}));
                         // The line from the top corner to (135, 160) on the base splits the
                         // triangle into two triangles.
                         p.drawLine(QPointF(95, 20), QPointF(135, 160));
                     }});
    pictures.append({QStringLiteral("scales"), Wide, [](QPainter &p) {
                         const QPointF pivot(150, 60);
                         const qreal tilt = qDegreesToRadians(12.0);
                         // The beam is tilted 12 degrees about the pivot: the left end drops to
                         // about (47.3, 81.8) and the right end rises to about (252.7, 38.2). The
                         // heavier side, with the pear, therefore hangs lower.
                         const QPointF left = pivot + QPointF(-105 * qCos(tilt), 105 * qSin(tilt));
                         const QPointF right = pivot + QPointF(105 * qCos(tilt), -105 * qSin(tilt));
                         useOutline(p, Brown, 2.5);
                         p.drawPolygon(QPolygonF({QPointF(120, 190), QPointF(180, 190), QPointF(158, 170),
                                                  QPointF(154, 62), QPointF(146, 62), QPointF(142, 170)}));
                         p.setPen(QPen(Outline, 5, Qt::SolidLine, Qt::RoundCap));
                         p.drawLine(left, right);
                         for (QPointF end : {left, right}) {
                             p.setPen(QPen(Outline, 1.5));
                             p.drawLine(end, end + QPointF(-30, 45));
                             p.drawLine(end, end + QPointF(30, 45));
                             useOutline(p, QColor(220, 200, 120), 2);
                             // A negative span sweeps clockwise from the right edge through the
                             // bottom, so each pan is the lower half of an 80 by 30 ellipse,
                             // closed by a straight rim.
                             p.drawChord(QRectF(end + QPointF(-40, 30), QSizeF(80, 30)), 0, -180 * 16);
                         }
                         drawPear(p, left + QPointF(0, 18), 58);
                         drawApple(p, right + QPointF(0, 29), 16, Red);
                         // The pivot knob is drawn last, so it sits on top of both the beam and
                         // the stand.
                         useOutline(p, Yellow, 2);
                         p.drawEllipse(pivot, 6, 6);
                     }});
    return pictures;
}

} // namespace

QList<ListPicture> listPictures()
{
    // The groups are joined in a fixed order: counting, subjects, geometry, logic. Within each
    // group, pictures keep the order in which they were appended.
    QList<ListPicture> all = countingPictures();
    all += subjectPictures();
    all += geometryPictures();
    all += logicPictures();
    return all;
}
