#pragma once
#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>
#include "ui/Fonts.h"

// Small helpers for the windows of both programs, laid out at fixed pixel positions.

// Paints the widget's background in color.
void setBackground(QWidget *widget, const QColor &color);

// The colour of the inside of an edit box or drop-down list.
void setBoxColor(QWidget *widget, const QColor &color);

// Where a window of client size `size` goes so that it stands centred on its owner: the
// top-left corner of its frame, as QWidget::move() takes it. The window is taken to be
// framed as the owner is (ownerFrame around ownerClient), and is kept inside screen as far
// as it fits there; an empty screen does not limit it.
QPoint centredWindowPos(const QRect &ownerFrame, const QRect &ownerClient, QSize size, const QRect &screen);

// Places a dialog, before it is shown, centred on the window of its owner. Qt's own
// placement guesses the height of the title bar and can miss it by 20 pixels or more.
void centreOnOwner(QWidget *window);

// Names a control after its member and puts it at an exact place in its parent.
template <typename T>
T *place(T *control, const char *name, int left, int top, int width, int height)
{
    control->setObjectName(QLatin1String(name));
    control->setGeometry(left, top, width, height);
    return control;
}

// Creates a control as a child of parent with its name and its place and size.
template <class T>
T *makeControl(QWidget *parent, const char *name, const QRect &geometry)
{
    T *control = new T(parent);
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(geometry);
    return control;
}
