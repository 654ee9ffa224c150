#include "pupil/PlayArea.h"
#include "scene/VlmUtils.h"
#include <QMouseEvent>
#include <QPainter>

TPlayArea::TPlayArea(QWidget *Parent)
    : QWidget(Parent)
    , FCanvas(SceneWidth, SceneHeight, QImage::Format_RGB32)
{
    FCanvas.fill(Qt::white);
    setMouseTracking(true); // moves without a button pressed update the hover
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPlayArea::paintEvent(QPaintEvent *Event)
{
    QPainter painter(this);
    painter.drawImage(Event->rect().topLeft(), FCanvas, Event->rect());
}

void TPlayArea::mousePressEvent(QMouseEvent *Event)
{
    const QPoint p = Event->position().toPoint();
    Q_EMIT MouseDown(Event->button(), p.x(), p.y());
}

void TPlayArea::mouseMoveEvent(QMouseEvent *Event)
{
    const QPoint p = Event->position().toPoint();
    Q_EMIT MouseMove(p.x(), p.y());
}

void TPlayArea::mouseReleaseEvent(QMouseEvent *Event)
{
    const QPoint p = Event->position().toPoint();
    Q_EMIT MouseUp(Event->button(), p.x(), p.y());
}
