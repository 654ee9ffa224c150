#pragma once
#include <QGroupBox>

// A group box drawn as Windows draws one: an etched frame whose top line runs through
// the middle of the caption, which stands 8 pixels in and interrupts the line. The line
// lies half a text height down even without a caption, so that boxes with and without
// one line up.
class GroupBox : public QGroupBox
{
public:
    explicit GroupBox(QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The frame's rectangle in the box's own coordinates.
    QRect frameRect() const;
    // Where the caption is drawn, in the box's own coordinates; empty without a caption.
    QRect captionRect() const;
};
