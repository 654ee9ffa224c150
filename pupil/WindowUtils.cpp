#include "pupil/WindowUtils.h"
#include <QPalette>
#include <QScreen>
#include <algorithm>

void SetFaceColor(QWidget *Widget, const QColor &Color)
{
    QPalette palette = Widget->palette();
    palette.setColor(QPalette::Window, Color);
    Widget->setPalette(palette);
    Widget->setAutoFillBackground(true);
}

void SetBoxColor(QWidget *Widget, const QColor &Color)
{
    QPalette palette = Widget->palette();
    palette.setColor(QPalette::Base, Color);
    palette.setColor(QPalette::Button, Color); // a drop-down list draws its face in Button
    Widget->setPalette(palette);
}

QPoint CentredWindowPos(const QRect &OwnerFrame, const QRect &OwnerClient, QSize Size, const QRect &Screen)
{
    const QSize frameExtra = OwnerFrame.size() - OwnerClient.size();
    const QSize frame = Size + frameExtra;
    QPoint pos(OwnerFrame.left() + (OwnerFrame.width() - frame.width()) / 2,
               OwnerFrame.top() + (OwnerFrame.height() - frame.height()) / 2);
    if (!Screen.isEmpty()) {
        // Off the right or bottom edge it moves back; off the left or top, it moves on,
        // so that the title bar stays within reach.
        pos.setX(std::max(std::min(pos.x(), Screen.right() + 1 - frame.width()), Screen.left()));
        pos.setY(std::max(std::min(pos.y(), Screen.bottom() + 1 - frame.height()), Screen.top()));
    }
    return pos;
}

void CentreOnOwner(QWidget *Window)
{
    const QWidget *owner = Window->parentWidget() ? Window->parentWidget()->window() : nullptr;
    if (!owner)
        return; // Qt centres a window without an owner on the screen
    const QRect screen = owner->screen() ? owner->screen()->availableGeometry() : QRect();
    Window->move(CentredWindowPos(owner->frameGeometry(), owner->geometry(), Window->size(), screen));
}
