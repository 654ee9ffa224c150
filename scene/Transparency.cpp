#include "scene/Transparency.h"

QImage WithTransparentColour(const QImage &Picture, QRgb Key)
{
    QImage Result = Picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < Result.height(); ++y) {
        auto *Line = reinterpret_cast<QRgb *>(Result.scanLine(y));
        for (int x = 0; x < Result.width(); ++x)
            if ((Line[x] & RGB_MASK) == (Key & RGB_MASK))
                Line[x] = 0;
    }
    return Result;
}
