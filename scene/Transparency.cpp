#include "scene/Transparency.h"

QImage withTransparentColour(const QImage &picture, QRgb key)
{
    QImage Result = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < Result.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(Result.scanLine(y));
        for (int x = 0; x < Result.width(); ++x)
            if ((line[x] & RGB_MASK) == (key & RGB_MASK))
                line[x] = 0;
    }
    return Result;
}
