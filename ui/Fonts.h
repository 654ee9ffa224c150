#pragma once
#include <QFont>
#include <QString>

// A font of the given family whose height is set in pixels, so that the layout of the
// fixed windows does not depend on the screen's resolution. The family is one of the
// Windows faces the windows are drawn with; it resolves to its fixed stand-in.
QFont pixelFont(const QString &family, int pixelSize, bool bold = false);
