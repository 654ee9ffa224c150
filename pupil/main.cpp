// Velmo: a quiz game for primary-school pupils.
#include "platform/Messages.h"
#include "platform/VelmoError.h"
#include "pupil/MainFrm.h"
#include "pupil/OptUtils.h"
#include "scene/VlmUtils.h"
#include "store/VEdUtils.h"
#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    int result = 0;
    try {
        // The units start before any window exists: data folder, artwork, settings folder.
        StartStore();
        LoadSceneBitmaps();
        InitOptFolder();
        QCoreApplication::setApplicationName(QStringLiteral("Вельмо")); // the title on the taskbar
        {
            TMainForm MainForm;
            if (!MainForm.Terminated()) {
                MainForm.show();
                result = app.exec();
            }
        }
    } catch (const EVelmoError &Error) {
        ShowWarning(Error.Message());
        result = 1;
    }
    FreeSceneBitmaps();
    FinishStore();
    OptFolder.clear();
    return result;
}
