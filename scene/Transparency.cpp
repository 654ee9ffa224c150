/*
 * Turns a key colour fully transparent in a 32-bit copy of a picture.
 */
#include "scene/Transparency.h"

QImage withTransparentColour(const QImage &picture, QRgb key)
{
    QImage result = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < result.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x)
            if ((line[x] & RGB_MASK) == (key & RGB_MASK))
                line[x] = 0;
    }
    return result;
}
