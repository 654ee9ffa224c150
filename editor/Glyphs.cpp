#include "editor/Glyphs.h"
#include "scene/QuestionScene.h"
#include "platform/VelmoError.h"

#include <QPixmap>

namespace {
const QString DisabledSuffix = QStringLiteral("Disabled");
} // namespace

QIcon glyphIcon(const QString &name)
{
    QIcon icon;
    try {
        icon.addPixmap(QPixmap::fromImage(loadArtwork(name)), QIcon::Normal);
        icon.addPixmap(QPixmap::fromImage(loadArtwork(name + DisabledSuffix)), QIcon::Disabled);
    } catch (const VelmoError &) {
        // A button without its glyph still works by its hint and caption.
    }
    return icon;
}
