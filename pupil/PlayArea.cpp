#include "pupil/PlayArea.h"
#include "scene/QuestionScene.h"
#include <QMouseEvent>
#include <QPainter>
#include <QtMath>
#include <algorithm>

PlayArea::PlayArea(SceneArtwork &artwork, QWidget *parent)
    : QWidget(parent)
    , m_artwork(artwork)
    , m_canvas(makeSceneCanvas(1.0))
{
    registerLargerArtwork(); // the scene shown larger is drawn from them
    setMouseTracking(true); // moves without a button pressed update the hover
    setAttribute(Qt::WA_OpaquePaintEvent);
    installSceneAccessibility(this);
    setAccessibleName(QStringLiteral("Игровое поле"));
}

qreal PlayArea::fitScale(const QSize &area)
{
    // A smaller area (a window fitted to a small screen) shows the scene smaller; an
    // empty one, not laid out yet, shows it unscaled.
    if (area.isEmpty())
        return 1.0;
    return qMin(qreal(area.width()) / SceneWidth, qreal(area.height()) / SceneHeight);
}

void PlayArea::fitCanvas()
{
    const QRect area = contentsRect();
    m_scale = fitScale(area.size());
    const qreal screenRatio = devicePixelRatio();
    const qreal ratio = m_scale * screenRatio;
    if (m_canvas.devicePixelRatio() != ratio) {
        m_canvas = makeSceneCanvas(ratio);
        SceneCanvas painter(&m_canvas, m_artwork);
        for (const auto &kept : m_steps)
            kept.second(painter);
    }
    // Centred, and on a whole device pixel, so that the canvas is copied pixel for pixel.
    const QSizeF shown = QSizeF(m_canvas.size()) / screenRatio;
    const auto snapped = [screenRatio](qreal v) { return qFloor(v * screenRatio) / screenRatio; };
    m_origin = QPointF(snapped(area.left() + (area.width() - shown.width()) / 2),
                      snapped(area.top() + (area.height() - shown.height()) / 2));
    if (m_scale == 1.0)
        m_origin = area.topLeft(); // unscaled, as the scene has always been shown
}

void PlayArea::draw(Layer layer, DrawStep step, const QRect &changed)
{
    fitCanvas();
    if (layer == WholeLayer)
        m_steps.clear();
    // A step replaces the one of its layer and goes last, as it was drawn last.
    m_steps.erase(std::remove_if(m_steps.begin(), m_steps.end(), [layer](const auto &kept) { return kept.first == layer; }),
                 m_steps.end());
    {
        SceneCanvas painter(&m_canvas, m_artwork);
        step(painter);
    }
    m_steps.emplace_back(layer, std::move(step));
    if (changed.isEmpty()) {
        update();
        return;
    }
    // The widget pixels the changed part is shown on, a pixel more on every side for rounding.
    const QRectF shown(m_origin + QPointF(changed.topLeft()) * m_scale, QSizeF(changed.size()) * m_scale);
    update(shown.toAlignedRect().adjusted(-1, -1, 1, 1));
}

void PlayArea::redraw()
{
    fitCanvas();
    {
        SceneCanvas painter(&m_canvas, m_artwork);
        for (const auto &kept : m_steps)
            kept.second(painter);
    }
    update();
}

void PlayArea::measure(const DrawStep &question)
{
    SceneCanvas painter(&m_canvas, m_artwork);
    question(painter);
}

QRect PlayArea::widgetRect(const QRect &sceneRect)
{
    fitCanvas();
    return QRectF(m_origin + QPointF(sceneRect.topLeft()) * m_scale, QSizeF(sceneRect.size()) * m_scale).toAlignedRect();
}

QPoint PlayArea::scenePoint(const QPointF &point) const
{
    const QPointF scene = (point - m_origin) / m_scale;
    return QPoint(qFloor(scene.x()), qFloor(scene.y()));
}

void PlayArea::paintEvent(QPaintEvent *)
{
    fitCanvas();
    QPainter painter(this);
    const QRectF shown(m_origin, QSizeF(m_canvas.size()) / devicePixelRatio());
    const qreal areaWidth = width();
    const qreal areaHeight = height();
    const QRectF around[] = {QRectF(0, 0, areaWidth, shown.top()),
                             QRectF(0, shown.bottom(), areaWidth, areaHeight - shown.bottom()),
                             QRectF(0, shown.top(), shown.left(), shown.height()),
                             QRectF(shown.right(), shown.top(), areaWidth - shown.right(), shown.height())};
    for (const QRectF &r : around)
        if (!r.isEmpty())
            painter.fillRect(r, m_artwork.frameColour());
    painter.drawImage(shown, m_canvas);
}

void PlayArea::resizeEvent(QResizeEvent *)
{
    fitCanvas();
}

void PlayArea::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = scenePoint(event->position());
    Q_EMIT mousePressed(event->button(), p.x(), p.y());
}

void PlayArea::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = scenePoint(event->position());
    Q_EMIT mouseMoved(p.x(), p.y());
}

void PlayArea::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint p = scenePoint(event->position());
    Q_EMIT mouseReleased(event->button(), p.x(), p.y());
}

void PlayArea::leaveEvent(QEvent *)
{
    Q_EMIT mouseLeft();
}

void PlayArea::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    sendFocusItem(); // the item the keyboard is on, not the area as a whole
}
