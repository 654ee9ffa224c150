// VEditor, the question editor of Velmo.
#include "editor/EditorWindow.h"
#include "platform/Messages.h"
#include "platform/VelmoError.h"
#include "scene/QuestionScene.h"
#include "store/ListStore.h"
#include "ui/Application.h"

#include <QIcon>
#include <QScreen>

int main(int argc, char *argv[])
{
    // The application object is made first, before the store, the artwork and any window that need
    // it.
    VelmoApplication app(argc, argv);
    ListStore store;
    SceneArtwork artwork;
    // Any VelmoError while the store starts, the artwork loads or the icon is read shows its
    // message and ends the program with code 1, before any window exists.
    try {
        store.startStore();
        artwork.load();
        QApplication::setWindowIcon(QIcon(QPixmap::fromImage(loadArtwork(QStringLiteral("AppEditor")))));
    } catch (const VelmoError &error) {
        showWarning(error.message());
        return 1;
    }
    QApplication::setApplicationName(QStringLiteral("Редактор вопросов"));
    // Stays 0 when the window refuses to start, so a refused start still exits without an error
    // code.
    int result = 0;
    {
        EditorWindow form(store, artwork);
        if (!form.startRefused()) {
            // Centres the window on the primary screen's free area; with no primary screen it
            // keeps its default position.
            if (const QScreen *screen = QGuiApplication::primaryScreen())
                form.move(screen->availableGeometry().center() - form.rect().center());
            form.show();
            result = app.exec();
        }
    }
    return result;
}
