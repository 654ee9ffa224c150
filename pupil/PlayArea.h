#pragma once
#include "scene/SceneArtwork.h"
#include "ui/SceneAccessible.h"
#include <QImage>
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

// The play area: a widget that shows the scene's canvas and passes the mouse on in
// scene coordinates (776x488).
//
// At the scene's size the canvas is shown unscaled, exactly as it is drawn. A larger
// play area shows the scene scaled to fit its contents rectangle with the proportions
// kept, centred, and the rest of the widget in the board's frame colour. The canvas is
// always drawn at the size it is shown at, in device pixels (the scale times the
// screen's device pixel ratio), so text and artwork are drawn crisply rather than
// enlarged. For that, the area keeps the drawing steps that made the canvas and draws
// them again when the size or the screen changes. The scene is drawn with the
// artwork the area is given. Screen readers read what the window says it shows
// (AccessibleScene).
class PlayArea : public QWidget, public AccessibleScene
{
    Q_OBJECT
public:
    PlayArea(SceneArtwork &artwork, QWidget *parent);

    // What a drawing step covers. A step replaces the kept step of its own layer;
    // a whole-scene step replaces every kept step.
    enum Layer : int { WholeLayer, AnswersLayer, ResultLayer, BorderLayer, RightAnswerLayer };
    using DrawStep = std::function<void(SceneCanvas &)>;

    // Draws step on the canvas (in scene coordinates), keeps it and shows the result:
    // the part changed of the scene, or all of it.
    void draw(Layer layer, DrawStep step, const QRect &changed = QRect());
    // Draws the kept steps again, as after a change of the artwork's look.
    void redraw();
    // Runs query with a painter on the canvas, for the scene's geometry; it must not draw.
    void measure(const DrawStep &question);

    const QImage &canvas() const { return m_canvas; }

    // The scale the scene is shown at (1 at the scene's size) and the widget point
    // where its top left corner is shown.
    qreal scale() const { return m_scale; }
    QPointF origin() const { return m_origin; }
    // The scene point under a widget point, rounded down.
    QPoint scenePoint(const QPointF &point) const;
    // The widget rectangle a scene rectangle is shown on at the present size.
    QRect widgetRect(const QRect &sceneRect);

    // The largest scale at which the scene fits area with its proportions kept; 1 when
    // Area is the scene's size or empty.
    static qreal fitScale(const QSize &area);

    QWidget *sceneWidget() override { return this; }
    QRect sceneToWidget(const QRect &sceneRect) override { return widgetRect(sceneRect); }

Q_SIGNALS:
    void mousePressed(Qt::MouseButton button, int x, int y);
    void mouseMoved(int x, int y);
    void mouseReleased(Qt::MouseButton button, int x, int y);
    // The pointer left the area: nothing in the scene is under it any more.
    void mouseLeft();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    // Makes the canvas for the present size and screen, drawing the kept steps again
    // when it changes.
    void fitCanvas();

    SceneArtwork &m_artwork;
    QImage m_canvas;
    qreal m_scale = 1.0;
    QPointF m_origin;
    std::vector<std::pair<Layer, DrawStep>> m_steps;
};
