#pragma once
#include <QFont>
#include <QIcon>
#include <QRect>
#include <QSize>
#include <vector>

class QWidget;

// A strip of controls laid out at fixed pixel positions, shown at a scale: every
// control's place, font and icon are set afresh for it, so that its text is drawn at
// the size it is shown at rather than enlarged. At scale 1 the strip is exactly as
// it was laid out.
class ScaledStrip
{
public:
    // Takes the strip's size and its direct controls as they are now as the scale-1 layout.
    void capture(QWidget *strip);
    // Shows the strip and its controls scale times their laid-out size.
    void apply(qreal scale);
    qreal scale() const { return m_scale; }

private:
    struct Control
    {
        QWidget *widget;
        QRect geometry;
        QFont font;
        QSize iconSize; // of a button with an icon; empty otherwise
        QIcon icon;
    };
    QWidget *m_strip = nullptr;
    QSize m_size;
    std::vector<Control> m_controls;
    qreal m_scale = 1.0;
};
