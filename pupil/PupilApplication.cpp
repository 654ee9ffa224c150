#include "pupil/PupilApplication.h"
#include "platform/Messages.h"
#include "platform/VelmoError.h"
#include "pupil/PupilWindow.h"
#include "pupil/PupilSettings.h"
#include "pupil/SystemSpeaker.h"
#include "scene/QuestionScene.h"
#include "store/ListStore.h"
#include <QIcon>

int runPupil(PupilApplication &app, const std::function<void(PupilWindow &)> &onShown)
{
    int result = 0;
    ListStore store;
    try {
        // The scene's artwork is loaded when the first question is drawn (PupilWindow).
        store.startStore();
        const SettingsFolder settingsFolder = SettingsFolder::ofProgram();
        QCoreApplication::setApplicationName(QStringLiteral("Вельмо")); // the title on the taskbar
        QGuiApplication::setDesktopFileName(QStringLiteral("ru.kestrovik.Velmo"));
        PupilWindow window(store, settingsFolder);
        if (!window.startRefused()) {
            window.setSpeaker(std::make_unique<SystemSpeaker>());
            // The taskbar's icon follows the window's first picture, which comes sooner without it.
            window.afterFirstPaint([] {
                QApplication::setWindowIcon(QIcon(QPixmap::fromImage(loadArtwork(QStringLiteral("AppVelmo")))));
            });
            window.show();
            if (onShown)
                onShown(window);
            result = app.exec();
        }
    } catch (const VelmoError &error) {
        // Missing artwork: the program cannot draw its first window.
        showWarning(error.message());
        result = 1;
    }
    return result;
}
