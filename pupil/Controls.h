#pragma once
#include <QGroupBox>
#include <QToolButton>
#include "ui/ListPopup.h"

// Controls of the pupil program's windows that draw and behave as their Windows
// counterparts do where Qt's own differ.

// A flat speed button of the menu strip. Its caption has a colour of its own only
// while it is enabled; disabled, it is greyed as the style greys any disabled button,
// and it shows no hint.
class TSpeedButton : public QToolButton
{
public:
    explicit TSpeedButton(QWidget *Parent);

    void SetCaptionColor(const QColor &Color);

protected:
    bool event(QEvent *Event) override;
};

// A group box drawn as Windows draws one: an etched frame whose top line runs through
// the middle of the caption, which stands 8 pixels in and interrupts the line. The line
// lies half a text height down even without a caption, so that boxes with and without
// one line up.
class TGroupBox : public QGroupBox
{
public:
    explicit TGroupBox(QWidget *Parent);

protected:
    void paintEvent(QPaintEvent *Event) override;

private:
    // The frame's rectangle in the box's own coordinates.
    QRect FrameRect() const;
    // Where the caption is drawn, in the box's own coordinates; empty without a caption.
    QRect CaptionRect() const;
};
