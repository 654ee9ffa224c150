/*
 * Resolves the family through installedFamily, then fixes pixel size, weight and a sans-serif
 * hint.
 */
#include "ui/Fonts.h"
#include "platform/Fonts.h"

QFont pixelFont(const QString &family, int pixelSize, bool bold)
{
    QFont font(installedFamily(family));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setStyleHint(QFont::SansSerif);
    return font;
}
