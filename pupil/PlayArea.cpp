#include "pupil/PlayArea.h"
#include "scene/VlmUtils.h"
#include <QMouseEvent>
#include <QPainter>
#include <QtMath>
#include <algorithm>

PlayArea::PlayArea(QWidget *Parent)
    : QWidget(Parent)
    , FCanvas(MakeSceneCanvas(1.0))
{
    RegisterLargerArtwork(); // the scene shown larger is drawn from them
    setMouseTracking(true); // moves without a button pressed update the hover
    setAttribute(Qt::WA_OpaquePaintEvent);
}

qreal PlayArea::FitScale(const QSize &Area)
{
    // A smaller area (a window fitted to a small screen) shows the scene smaller; an
    // empty one, not laid out yet, shows it unscaled.
    if (Area.isEmpty())
        return 1.0;
    return qMin(qreal(Area.width()) / SceneWidth, qreal(Area.height()) / SceneHeight);
}

void PlayArea::FitCanvas()
{
    const QRect Area = contentsRect();
    FScale = FitScale(Area.size());
    const qreal ScreenRatio = devicePixelRatio();
    const qreal Ratio = FScale * ScreenRatio;
    if (FCanvas.devicePixelRatio() != Ratio) {
        FCanvas = MakeSceneCanvas(Ratio);
        QPainter Painter(&FCanvas);
        for (const auto &Kept : FSteps)
            Kept.second(Painter);
    }
    // Centred, and on a whole device pixel, so that the canvas is copied pixel for pixel.
    const QSizeF Shown = QSizeF(FCanvas.size()) / ScreenRatio;
    const auto Snapped = [ScreenRatio](qreal V) { return qFloor(V * ScreenRatio) / ScreenRatio; };
    FOrigin = QPointF(Snapped(Area.left() + (Area.width() - Shown.width()) / 2),
                      Snapped(Area.top() + (Area.height() - Shown.height()) / 2));
    if (FScale == 1.0)
        FOrigin = Area.topLeft(); // unscaled, as the scene has always been shown
}

void PlayArea::Draw(Layer Layer, DrawStep Step, const QRect &Changed)
{
    FitCanvas();
    if (Layer == lyWhole)
        FSteps.clear();
    // A step replaces the one of its layer and goes last, as it was drawn last.
    FSteps.erase(std::remove_if(FSteps.begin(), FSteps.end(), [Layer](const auto &Kept) { return Kept.first == Layer; }),
                 FSteps.end());
    {
        QPainter Painter(&FCanvas);
        Step(Painter);
    }
    FSteps.emplace_back(Layer, std::move(Step));
    if (Changed.isEmpty()) {
        update();
        return;
    }
    // The widget pixels the changed part is shown on, a pixel more on every side for rounding.
    const QRectF Shown(FOrigin + QPointF(Changed.topLeft()) * FScale, QSizeF(Changed.size()) * FScale);
    update(Shown.toAlignedRect().adjusted(-1, -1, 1, 1));
}

void PlayArea::Measure(const DrawStep &Query)
{
    QPainter Painter(&FCanvas);
    Query(Painter);
}

QRect PlayArea::WidgetRect(const QRect &SceneRect)
{
    FitCanvas();
    return QRectF(FOrigin + QPointF(SceneRect.topLeft()) * FScale, QSizeF(SceneRect.size()) * FScale).toAlignedRect();
}

QPoint PlayArea::ScenePoint(const QPointF &P) const
{
    const QPointF Scene = (P - FOrigin) / FScale;
    return QPoint(qFloor(Scene.x()), qFloor(Scene.y()));
}

void PlayArea::paintEvent(QPaintEvent *)
{
    FitCanvas();
    QPainter Painter(this);
    const QRectF Shown(FOrigin, QSizeF(FCanvas.size()) / devicePixelRatio());
    const qreal Width = width();
    const qreal Height = height();
    const QRectF Around[] = {QRectF(0, 0, Width, Shown.top()),
                             QRectF(0, Shown.bottom(), Width, Height - Shown.bottom()),
                             QRectF(0, Shown.top(), Shown.left(), Shown.height()),
                             QRectF(Shown.right(), Shown.top(), Width - Shown.right(), Shown.height())};
    for (const QRectF &R : Around)
        if (!R.isEmpty())
            Painter.fillRect(R, BoardFrameColour());
    Painter.drawImage(Shown, FCanvas);
}

void PlayArea::resizeEvent(QResizeEvent *)
{
    FitCanvas();
}

void PlayArea::mousePressEvent(QMouseEvent *Event)
{
    const QPoint p = ScenePoint(Event->position());
    Q_EMIT MouseDown(Event->button(), p.x(), p.y());
}

void PlayArea::mouseMoveEvent(QMouseEvent *Event)
{
    const QPoint p = ScenePoint(Event->position());
    Q_EMIT MouseMove(p.x(), p.y());
}

void PlayArea::mouseReleaseEvent(QMouseEvent *Event)
{
    const QPoint p = ScenePoint(Event->position());
    Q_EMIT MouseUp(Event->button(), p.x(), p.y());
}

void PlayArea::leaveEvent(QEvent *)
{
    Q_EMIT MouseLeave();
}
