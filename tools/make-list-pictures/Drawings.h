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
void UseOutline(QPainter &p, const QColor &fill, qreal width = 2.5);
// A text centred on a point.
void DrawCentredText(QPainter &p, QPointF centre, const QString &text, int pixelSize,
                     const QColor &colour = Colours::Outline, bool bold = true);
// A thick grey cross over an object that is taken away.
void DrawCrossOut(QPainter &p, QPointF centre, qreal half);

void DrawApple(QPainter &p, QPointF c, qreal r, const QColor &fill);
void DrawStar(QPainter &p, QPointF c, qreal r, const QColor &fill);
void DrawBalloon(QPainter &p, QPointF c, qreal r, const QColor &fill);
void DrawPencil(QPainter &p, QPointF top, qreal length, const QColor &fill);
void DrawMushroom(QPainter &p, QPointF c, qreal size);
void DrawDuck(QPainter &p, QPointF c, qreal size);
void DrawLadybug(QPainter &p, QPointF c, qreal r);
void DrawCandy(QPainter &p, QPointF c, qreal size, const QColor &fill);
void DrawFlower(QPainter &p, QPointF c, qreal r, const QColor &petals);
void DrawCat(QPainter &p, QPointF c, qreal size, const QColor &fur);
void DrawCoin(QPainter &p, QPointF c, qreal r, int value);
void DrawHedgehog(QPainter &p, QPointF c, qreal size);
void DrawPineCone(QPainter &p, QPointF c, qreal size);
void DrawSnowflake(QPainter &p, QPointF c, qreal r, const QColor &colour);
void DrawClock(QPainter &p, QPointF c, qreal r, int hours, int minutes);
void DrawFish(QPainter &p, QPointF c, qreal size, const QColor &body);
void DrawPike(QPainter &p, QPointF c, qreal size);
void DrawCar(QPainter &p, QPointF c, qreal size);
void DrawBall(QPainter &p, QPointF c, qreal r, const QColor &fill);
void DrawBird(QPainter &p, QPointF c, qreal size);
void DrawMouse(QPainter &p, QPointF c, qreal size);
void DrawButterfly(QPainter &p, QPointF c, qreal size);
void DrawSnail(QPainter &p, QPointF c, qreal size);
void DrawFirTree(QPainter &p, QPointF c, qreal size, bool snowy = false);
void DrawLeaf(QPainter &p, QPointF c, qreal size, qreal angle, const QColor &fill);
void DrawPear(QPainter &p, QPointF c, qreal size);
void DrawCloud(QPainter &p, QPointF c, qreal size);
void DrawSun(QPainter &p, QPointF c, qreal r);

enum class Shape { Circle, Square, Triangle, Rectangle, Oval, Pentagon, Hexagon };
void DrawShape(QPainter &p, Shape shape, QPointF c, qreal r, const QColor &fill);
