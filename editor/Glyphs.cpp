#include "editor/Glyphs.h"
#include "scene/VlmUtils.h"
#include "platform/VelmoError.h"

#include <QPixmap>

namespace {
const QString DisabledSuffix = QStringLiteral("Disabled");
} // namespace

QIcon glyphIcon(const QString &name)
{
    QIcon icon;
    try {
        icon.addPixmap(QPixmap::fromImage(LoadArtwork(name)), QIcon::Normal);
        icon.addPixmap(QPixmap::fromImage(LoadArtwork(name + DisabledSuffix)), QIcon::Disabled);
    } catch (const EVelmoError &) {
        // A button without its glyph still works by its hint and caption.
    }
    return icon;
}
