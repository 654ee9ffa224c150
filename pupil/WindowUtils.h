#pragma once
#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>
#include "ui/Fonts.h"

// Small helpers for windows laid out at fixed pixel positions.

// Paints the widget's background in Color.
void SetFaceColor(QWidget *Widget, const QColor &Color);

// The colour of the inside of an edit box or drop-down list.
void SetBoxColor(QWidget *Widget, const QColor &Color);

// Where a window of client size Size goes so that it stands centred on its owner: the
// top-left corner of its frame, as QWidget::move() takes it. The window is taken to be
// framed as the owner is (OwnerFrame around OwnerClient), and is kept inside Screen as far
// as it fits there; an empty Screen does not limit it.
QPoint CentredWindowPos(const QRect &OwnerFrame, const QRect &OwnerClient, QSize Size, const QRect &Screen);

// Places a dialog, before it is shown, centred on the window of its owner. Qt's own
// placement guesses the height of the title bar and can miss it by 20 pixels or more.
void CentreOnOwner(QWidget *Window);

// Creates a control as a child of Parent with its name and its place and size.
template <class T>
T *MakeControl(QWidget *Parent, const char *Name, const QRect &Geometry)
{
    T *control = new T(Parent);
    control->setObjectName(QString::fromLatin1(Name));
    control->setGeometry(Geometry);
    return control;
}
