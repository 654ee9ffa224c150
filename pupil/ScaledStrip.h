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
    void Capture(QWidget *Strip);
    // Shows the strip and its controls Scale times their laid-out size.
    void Apply(qreal Scale);
    qreal Scale() const { return FScale; }

private:
    struct Control
    {
        QWidget *Widget;
        QRect Geometry;
        QFont Font;
        QSize IconSize; // of a button with an icon; empty otherwise
        QIcon Icon;
    };
    QWidget *FStrip = nullptr;
    QSize FSize;
    std::vector<Control> FControls;
    qreal FScale = 1.0;
};
