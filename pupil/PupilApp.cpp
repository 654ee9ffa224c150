/*
 * Runs the program once: the list store and scene bitmaps start, the settings folder is prepared,
 * the application's names and icon are set, and the main window is created. Unless that window
 * refuses to start, it is shown and run until it closes. Cleanup runs on every path, and the
 * result is 1 after an error warning.
 */
#include "pupil/PupilApp.h"
#include "platform/Messages.h"
#include "platform/VelmoError.h"
#include "pupil/MainFrm.h"
#include "pupil/OptUtils.h"
#include "pupil/SystemSpeech.h"
#include "scene/VlmUtils.h"
#include "store/VEdUtils.h"
#include <QIcon>

int RunPupil(TPupilApplication &App, const std::function<void(TMainForm &)> &OnShown)
{
    int result = 0;
    // The store is declared outside the try, so it outlives the main window that uses it.
    TListStore Store;
    try {
        Store.StartStore();
        LoadSceneBitmaps();
        InitOptFolder();
        QCoreApplication::setApplicationName(QStringLiteral("Вельмо")); // the title on the taskbar
        QGuiApplication::setDesktopFileName(QStringLiteral("ru.kestrovik.Velmo"));
        QApplication::setWindowIcon(QIcon(QPixmap::fromImage(LoadArtwork(QStringLiteral("AppVelmo")))));
        TMainForm MainForm(Store);
        // A window that refused to start is never shown. The result then stays 0.
        if (!MainForm.Terminated()) {
            MainForm.SetSpeaker(std::make_unique<TSystemSpeaker>());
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
    // This runs after the try, so the bitmaps and settings folder are released whether or not an
    // error was caught. The main window is already destroyed by then.
    FreeSceneBitmaps();
    OptFolder.clear();
    return result;
}
