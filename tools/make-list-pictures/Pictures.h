#pragma once
#include <QList>
#include <QPainter>
#include <QSize>
#include <QString>
#include <functional>

// One picture of the shipped lists: its file name (without extension), its size
// and the drawing, made on a white canvas of that size.
struct ListPicture
{
    QString name;
    QSize size;
    std::function<void(QPainter &)> draw;
};

QList<ListPicture> listPictures();
