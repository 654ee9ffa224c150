// The floor: the least a Qt Widgets program does to show one 776x488 image.
// With the argument "--text" it also writes one line of text on it, which makes
// the toolkit load its font database: the floor of any window with a caption.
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
    QLabel caption(&window);
    if (argc > 1 && QByteArray(argv[1]) == "--text")
        caption.setText(QStringLiteral("Новое задание"));
    new FirstPaint(&window);
    window.show();
    return app.exec();
}
