// Saves the X display as a PNG, cropped to what is drawn on its black background:
// the window of the one program started on that display. Used by screenshots.sh;
// it grabs the real program's window, so what the README shows is what runs.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "Usage: grab-screen OUT.png\n";
        return 2;
    }
    const QImage screen = app.primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    QRect drawn;
    for (int y = 0; y < screen.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(screen.constScanLine(y));
        for (int x = 0; x < screen.width(); ++x)
            if (qRed(line[x]) | qGreen(line[x]) | qBlue(line[x]))
                drawn |= QRect(x, y, 1, 1);
    }
    if (drawn.isEmpty() || !screen.copy(drawn).save(QString::fromLocal8Bit(argv[1]))) {
        QTextStream(stderr) << "grab-screen: nothing to save\n";
        return 1;
    }
    return 0;
}
