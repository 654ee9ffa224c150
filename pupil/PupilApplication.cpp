#include "pupil/PupilApplication.h"
#include "platform/Messages.h"
#include "platform/VelmoError.h"
#include "pupil/PupilWindow.h"
#include "pupil/PupilSettings.h"
#include "pupil/SystemSpeaker.h"
#include "scene/VlmUtils.h"
#include "store/VEdUtils.h"
#include <QIcon>

int RunPupil(PupilApplication &App, const std::function<void(PupilWindow &)> &OnShown)
{
    int result = 0;
    TListStore Store;
    try {
        // The scene's artwork is loaded when the first question is drawn: the first
        // window shows the logo alone, and comes sooner for it.
        Store.StartStore();
        InitOptFolder();
        QCoreApplication::setApplicationName(QStringLiteral("Вельмо")); // the title on the taskbar
        QGuiApplication::setDesktopFileName(QStringLiteral("ru.kestrovik.Velmo"));
        PupilWindow MainForm(Store);
        if (!MainForm.Terminated()) {
            MainForm.SetSpeaker(std::make_unique<SystemSpeaker>());
            // The taskbar's icon follows the window's first picture, which comes sooner without it.
            MainForm.AfterFirstPaint([] {
                QApplication::setWindowIcon(QIcon(QPixmap::fromImage(LoadArtwork(QStringLiteral("AppVelmo")))));
            });
            MainForm.show();
            if (OnShown)
                OnShown(MainForm);
            result = App.exec();
        }
    } catch (const EVelmoError &Error) {
        // Missing artwork: the program cannot draw its first window.
        ShowWarning(Error.Message());
        result = 1;
    }
    FreeSceneBitmaps();
    OptFolder.clear();
    return result;
}
