#pragma once
#include <QToolButton>

class QComboBox;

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

// Makes a drop-down list open as a plain white list (the box's own Base colour) whose
// items are ItemHeight pixels high; 0 gives items as high as a line of the box's font.
void SetListPopup(QComboBox *Box, int ItemHeight = 0);
