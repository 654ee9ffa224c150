#pragma once
#include <QToolButton>
#include "ui/GroupBox.h"
#include "ui/ListPopup.h"

// Controls of the pupil program's windows that draw and behave as their Windows
// counterparts do where Qt's own differ.

// A flat speed button of the menu strip. Its caption has a colour of its own only
// while it is enabled; disabled, it is greyed as the style greys any disabled button,
// and it shows no hint.
class MenuButton : public QToolButton
{
public:
    explicit MenuButton(QWidget *parent);

    // The caption's colour, and the darker one it takes in high contrast (none: the same).
    void setCaptionColor(const QColor &color, const QColor &strong = QColor());
    // High contrast: the strong caption, a dark grey caption while disabled, and a dark
    // frame while the keys are on the button.
    void setHighContrast(bool on);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void applyColors();

    QColor m_caption;
    QColor m_strongCaption;
    QColor m_disabledCaption; // the style's
    bool m_highContrast = false;
};
