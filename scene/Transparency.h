#pragma once
#include <QImage>

// A copy of picture, as 32 bits with alpha, whose pixels of the key colour key are
// fully transparent: artwork drawn on a key colour shows only its drawing.
QImage withTransparentColour(const QImage &picture, QRgb key);
