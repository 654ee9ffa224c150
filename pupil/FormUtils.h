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

// Creates a control as a child of Parent with its name and its place and size.
template <class T>
T *MakeControl(QWidget *Parent, const char *Name, const QRect &Geometry)
{
    T *control = new T(Parent);
    control->setObjectName(QString::fromLatin1(Name));
    control->setGeometry(Geometry);
    return control;
}
