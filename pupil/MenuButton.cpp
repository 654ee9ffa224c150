#include "pupil/MenuButton.h"
#include <QEvent>

MenuButton::MenuButton(QWidget *parent) : QToolButton(parent)
{
    setAutoRaise(true); // flat
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus); // reached by Tab, never by a click
}

void MenuButton::setCaptionColor(const QColor &color)
{
    // The disabled group is left to the style, which greys the caption.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Active, QPalette::ButtonText, color);
    palette.setColor(QPalette::Inactive, QPalette::ButtonText, color);
    setPalette(palette);
}

bool MenuButton::event(QEvent *event)
{
    // Qt shows hints of disabled widgets too; a disabled Windows control shows none.
    if (event->type() == QEvent::ToolTip && !isEnabled()) {
        event->ignore();
        return true;
    }
    return QToolButton::event(event);
}
