#pragma once
#include <QImage>
#include <QWidget>

// The play area: a widget that shows its 776x488 canvas unscaled and passes the
// mouse on in its own client coordinates.
class TPlayArea : public QWidget
{
    Q_OBJECT
public:
    explicit TPlayArea(QWidget *Parent);

    QImage &Canvas() { return FCanvas; }
    const QImage &Canvas() const { return FCanvas; }

Q_SIGNALS:
    void MouseDown(Qt::MouseButton Button, int X, int Y);
    void MouseMove(int X, int Y);
    void MouseUp(Qt::MouseButton Button, int X, int Y);

protected:
    void paintEvent(QPaintEvent *Event) override;
    void mousePressEvent(QMouseEvent *Event) override;
    void mouseMoveEvent(QMouseEvent *Event) override;
    void mouseReleaseEvent(QMouseEvent *Event) override;

private:
    QImage FCanvas;
};
