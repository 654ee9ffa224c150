#include "pupil/PupilApp.h"
#include "platform/Messages.h"
#include "platform/VelmoError.h"
#include "pupil/MainFrm.h"
#include "pupil/OptUtils.h"
#include "scene/VlmUtils.h"
#include "store/VEdUtils.h"
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <new>

bool TPupilApplication::notify(QObject *Receiver, QEvent *Event)
{
    try {
        return QApplication::notify(Receiver, Event);
    } catch (const EVelmoError &Error) {
        ShowWarning(Error.Message());
    } catch (const std::bad_alloc &) {
        ShowWarning(QStringLiteral("Недостаточно памяти для выполнения операции."));
    }
    return false;
}

int RunPupil(TPupilApplication &App, const std::function<void(TMainForm &)> &OnShown)
{
    // Qt's own texts (the help text's context menu, for one) in Russian.
    QTranslator translator;
    if (translator.load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        App.installTranslator(&translator);

    int result = 0;
    try {
        StartStore();
        LoadSceneBitmaps();
        InitOptFolder();
        QCoreApplication::setApplicationName(QStringLiteral("Вельмо")); // the title on the taskbar
        QGuiApplication::setDesktopFileName(QStringLiteral("ru.kestrovik.Velmo"));
        QApplication::setWindowIcon(QIcon(QPixmap::fromImage(LoadArtwork(QStringLiteral("AppVelmo")))));
        TMainForm MainForm;
        if (!MainForm.Terminated()) {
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
    FinishStore();
    OptFolder.clear();
    return result;
}
