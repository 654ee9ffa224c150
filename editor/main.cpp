// VEditor, the question editor of Velmo.
#include "editor/EditorWindow.h"
#include "platform/Messages.h"
#include "platform/VelmoError.h"
#include "scene/VlmUtils.h"
#include "store/VEdUtils.h"
#include "ui/Application.h"

#include <QIcon>
#include <QScreen>

int main(int argc, char *argv[])
{
    TVelmoApplication app(argc, argv);
    TListStore store;
    SceneArtwork artwork;
    try {
        store.StartStore();
        artwork.load();
        QApplication::setWindowIcon(QIcon(QPixmap::fromImage(LoadArtwork(QStringLiteral("AppEditor")))));
    } catch (const EVelmoError &error) {
        ShowWarning(error.Message());
        return 1;
    }
    QApplication::setApplicationName(QStringLiteral("Редактор вопросов"));
    int result = 0;
    {
        EditorWindow form(store, artwork);
        if (!form.startRefused()) {
            if (const QScreen *screen = QGuiApplication::primaryScreen())
                form.move(screen->availableGeometry().center() - form.rect().center());
            form.show();
            result = app.exec();
        }
    }
    return result;
}
