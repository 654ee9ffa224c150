// The floor: the least a Qt Widgets program does to show one 776x488 image.
#include "FirstPaint.h"
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QImage image(776, 488, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 776, 488);
    gradient.setColorAt(0, QColor(30, 101, 105));
    gradient.setColorAt(1, QColor(206, 231, 255));
    painter.fillRect(image.rect(), gradient);
    painter.end();
    QLabel window;
    window.setPixmap(QPixmap::fromImage(image));
    window.setFixedSize(image.size());
    new TFirstPaint(&window);
    window.show();
    return app.exec();
}
