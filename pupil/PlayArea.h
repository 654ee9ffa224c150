#pragma once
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
// them again when the size or the screen changes.
class PlayArea : public QWidget
{
    Q_OBJECT
public:
    explicit PlayArea(QWidget *Parent);

    // What a drawing step covers. A step replaces the kept step of its own layer;
    // a whole-scene step replaces every kept step.
    enum Layer : int { lyWhole, lyAnswers, lyResult, lyBorder, lyRightAnswer };
    using DrawStep = std::function<void(QPainter &)>;

    // Draws Step on the canvas (in scene coordinates), keeps it and shows the result:
    // the part Changed of the scene, or all of it.
    void Draw(Layer Layer, DrawStep Step, const QRect &Changed = QRect());
    // Runs Query with a painter on the canvas, for the scene's geometry; it must not draw.
    void Measure(const DrawStep &Query);

    const QImage &Canvas() const { return FCanvas; }

    // The scale the scene is shown at (1 at the scene's size) and the widget point
    // where its top left corner is shown.
    qreal Scale() const { return FScale; }
    QPointF Origin() const { return FOrigin; }
    // The scene point under a widget point, rounded down.
    QPoint ScenePoint(const QPointF &P) const;
    // The widget rectangle a scene rectangle is shown on at the present size.
    QRect WidgetRect(const QRect &SceneRect);

    // The largest scale at which the scene fits Area with its proportions kept; 1 when
    // Area is the scene's size or empty.
    static qreal FitScale(const QSize &Area);

Q_SIGNALS:
    void MouseDown(Qt::MouseButton Button, int X, int Y);
    void MouseMove(int X, int Y);
    void MouseUp(Qt::MouseButton Button, int X, int Y);
    // The pointer left the area: nothing in the scene is under it any more.
    void MouseLeave();

protected:
    void paintEvent(QPaintEvent *Event) override;
    void resizeEvent(QResizeEvent *Event) override;
    void mousePressEvent(QMouseEvent *Event) override;
    void mouseMoveEvent(QMouseEvent *Event) override;
    void mouseReleaseEvent(QMouseEvent *Event) override;
    void leaveEvent(QEvent *Event) override;

private:
    // Makes the canvas for the present size and screen, drawing the kept steps again
    // when it changes.
    void FitCanvas();

    QImage FCanvas;
    qreal FScale = 1.0;
    QPointF FOrigin;
    std::vector<std::pair<Layer, DrawStep>> FSteps;
};
