#include "ui/WindowLayout.h"
#include <QPalette>
#include <QScreen>
#include <algorithm>

void setBackground(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void setBoxColor(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, color);
    palette.setColor(QPalette::Button, color); // a drop-down list draws its face in Button
    widget->setPalette(palette);
}

QPoint centredWindowPos(const QRect &ownerFrame, const QRect &ownerClient, QSize size, const QRect &screen)
{
    const QSize frameExtra = ownerFrame.size() - ownerClient.size();
    const QSize frame = size + frameExtra;
    QPoint pos(ownerFrame.left() + (ownerFrame.width() - frame.width()) / 2,
               ownerFrame.top() + (ownerFrame.height() - frame.height()) / 2);
    if (!screen.isEmpty()) {
        // Off the right or bottom edge it moves back; off the left or top, it moves on,
        // so that the title bar stays within reach.
        pos.setX(std::max(std::min(pos.x(), screen.right() + 1 - frame.width()), screen.left()));
        pos.setY(std::max(std::min(pos.y(), screen.bottom() + 1 - frame.height()), screen.top()));
    }
    return pos;
}

void centreOnOwner(QWidget *window)
{
    const QWidget *owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (!owner)
        return; // Qt centres a window without an owner on the screen
    const QRect screen = owner->screen() ? owner->screen()->availableGeometry() : QRect();
    window->move(centredWindowPos(owner->frameGeometry(), owner->geometry(), window->size(), screen));
}
