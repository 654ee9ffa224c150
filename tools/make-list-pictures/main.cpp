// Draws the pictures of the shipped question lists into lists/pictures/ as 8-bit
// BMP files, the format the editor imports. Run it again after changing a drawing
// and commit its output:  make-list-pictures <folder>
#include "Pictures.h"
#include "Quantize.h"
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        QTextStream(stderr) << "Usage: make-list-pictures FOLDER\n";
        return 2;
    }
    const QDir folder(args[1]);
    if (!folder.mkpath(QStringLiteral("."))) {
        QTextStream(stderr) << "Cannot create " << args[1] << "\n";
        return 1;
    }
    for (const ListPicture &picture : listPictures()) {
        QImage image(picture.size, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            picture.draw(painter);
        }
        const QString path = folder.filePath(picture.name + QStringLiteral(".bmp"));
        if (!toPalette8(image).save(path, "BMP")) {
            QTextStream(stderr) << "Cannot write " << path << "\n";
            return 1;
        }
    }
    return 0;
}
