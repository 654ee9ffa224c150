#pragma once
#include <QColor>
#include <QPainter>
#include <QPointF>
#include <QString>

// Small, clear drawings for children, each placed by its centre and size.
// Every drawing uses the same dark outline, so the pictures of a list look alike.

namespace Colours {
inline const QColor Outline(60, 50, 45);
inline const QColor Red(225, 55, 50);
inline const QColor Green(95, 180, 70);
inline const QColor DarkGreen(40, 120, 60);
inline const QColor Yellow(250, 205, 45);
inline const QColor Orange(245, 145, 40);
inline const QColor Blue(65, 125, 220);
inline const QColor LightBlue(170, 215, 245);
inline const QColor Brown(150, 95, 50);
inline const QColor Purple(150, 90, 200);
inline const QColor Pink(245, 160, 180);
inline const QColor Grey(150, 150, 155);
inline const QColor Cream(250, 235, 200);
inline const QColor White(255, 255, 255);
} // namespace Colours

// The painter set up for drawing with the outline pen and a fill.
void useOutline(QPainter &p, const QColor &fill, qreal width = 2.5);
// A text centred on a point.
void drawCentredText(QPainter &p, QPointF centre, const QString &text, int pixelSize,
                     const QColor &colour = Colours::Outline, bool bold = true);
// A thick grey cross over an object that is taken away.
void drawCrossOut(QPainter &p, QPointF centre, qreal half);

void drawApple(QPainter &p, QPointF c, qreal r, const QColor &fill);
void drawStar(QPainter &p, QPointF c, qreal r, const QColor &fill);
void drawBalloon(QPainter &p, QPointF c, qreal r, const QColor &fill);
void drawPencil(QPainter &p, QPointF top, qreal length, const QColor &fill);
void drawMushroom(QPainter &p, QPointF c, qreal size);
void drawDuck(QPainter &p, QPointF c, qreal size);
void drawLadybug(QPainter &p, QPointF c, qreal r);
void drawCandy(QPainter &p, QPointF c, qreal size, const QColor &fill);
void drawFlower(QPainter &p, QPointF c, qreal r, const QColor &petals);
void drawCat(QPainter &p, QPointF c, qreal size, const QColor &fur);
void drawCoin(QPainter &p, QPointF c, qreal r, int value);
void drawHedgehog(QPainter &p, QPointF c, qreal size);
void drawPineCone(QPainter &p, QPointF c, qreal size);
void drawSnowflake(QPainter &p, QPointF c, qreal r, const QColor &colour);
void drawClock(QPainter &p, QPointF c, qreal r, int hours, int minutes);
void drawFish(QPainter &p, QPointF c, qreal size, const QColor &body);
void drawPike(QPainter &p, QPointF c, qreal size);
void drawCar(QPainter &p, QPointF c, qreal size);
void drawBall(QPainter &p, QPointF c, qreal r, const QColor &fill);
void drawBird(QPainter &p, QPointF c, qreal size);
void drawMouse(QPainter &p, QPointF c, qreal size);
void drawButterfly(QPainter &p, QPointF c, qreal size);
void drawSnail(QPainter &p, QPointF c, qreal size);
void drawFirTree(QPainter &p, QPointF c, qreal size, bool snowy = false);
void drawLeaf(QPainter &p, QPointF c, qreal size, qreal angle, const QColor &fill);
void drawPear(QPainter &p, QPointF c, qreal size);
void drawCloud(QPainter &p, QPointF c, qreal size);
void drawSun(QPainter &p, QPointF c, qreal r);

enum class Shape { Circle, Square, Triangle, Rectangle, Oval, Pentagon, Hexagon };
void drawShape(QPainter &p, Shape shape, QPointF c, qreal r, const QColor &fill);
