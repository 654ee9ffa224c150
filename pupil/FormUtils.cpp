/*
 * Set colours through a copy of the widget's palette, leaving all other roles as they were.
 */
#include "pupil/FormUtils.h"
#include <QPalette>

void SetFaceColor(QWidget *Widget, const QColor &Color)
{
    QPalette palette = Widget->palette();
    palette.setColor(QPalette::Window, Color);
    Widget->setPalette(palette);
    // Without this, the widget does not fill its background with the Window colour.
    Widget->setAutoFillBackground(true);
}

void SetBoxColor(QWidget *Widget, const QColor &Color)
{
    QPalette palette = Widget->palette();
    palette.setColor(QPalette::Base, Color);
    palette.setColor(QPalette::Button, Color); // a drop-down list draws its face in Button
    Widget->setPalette(palette);
}
