#include "pupil/MenuButton.h"
#include <QEvent>

MenuButton::MenuButton(QWidget *Parent) : QToolButton(Parent)
{
    setAutoRaise(true); // flat
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

void MenuButton::SetCaptionColor(const QColor &Color)
{
    // The disabled group is left to the style, which greys the caption.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Active, QPalette::ButtonText, Color);
    palette.setColor(QPalette::Inactive, QPalette::ButtonText, Color);
    setPalette(palette);
}

bool MenuButton::event(QEvent *Event)
{
    // Qt shows hints of disabled widgets too; a disabled Windows control shows none.
    if (Event->type() == QEvent::ToolTip && !isEnabled()) {
        Event->ignore();
        return true;
    }
    return QToolButton::event(Event);
}
