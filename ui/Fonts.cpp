#include "ui/Fonts.h"
#include "platform/Fonts.h"

QFont PixelFont(const QString &Family, int PixelSize, bool Bold)
{
    QFont Font(InstalledFamily(Family));
    Font.setPixelSize(PixelSize);
    Font.setBold(Bold);
    Font.setStyleHint(QFont::SansSerif);
    return Font;
}
