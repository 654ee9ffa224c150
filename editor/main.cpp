// VEditor, the question editor of Velmo.
#include "editor/EdtMFrm.h"
#include "platform/Messages.h"
#include "platform/VelmoError.h"
#include "scene/VlmUtils.h"
#include "store/VEdUtils.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTranslator>
#include <new>

namespace {

// The application-wide error report: a failure that no window handler caught is
// shown in a message box, and the program goes on.
class TEditorApplication : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const EVelmoError &error) {
            ShowWarning(error.Message());
        } catch (const std::bad_alloc &) {
            ShowWarning(QStringLiteral("Недостаточно памяти для выполнения операции."));
        }
        return false;
    }
};

// The texts of Qt's own dialogs (file dialogs, standard buttons) in Russian.
void InstallRussianTexts(QApplication &app, QTranslator &translator)
{
    if (translator.load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&translator);
}

} // namespace

int main(int argc, char *argv[])
{
    TEditorApplication app(argc, argv);
    QTranslator translator;
    InstallRussianTexts(app, translator);
    try {
        StartStore();
        LoadSceneBitmaps();
        QApplication::setWindowIcon(QIcon(QPixmap::fromImage(LoadArtwork(QStringLiteral("AppEditor")))));
    } catch (const EVelmoError &error) {
        ShowWarning(error.Message());
        return 1;
    }
    QApplication::setApplicationName(QStringLiteral("Редактор вопросов"));
    int result = 0;
    {
        TEdtMForm form;
        if (!form.StartRefused()) {
            if (const QScreen *screen = QGuiApplication::primaryScreen())
                form.move(screen->availableGeometry().center() - form.rect().center());
            form.show();
            result = app.exec();
        }
    }
    FreeSceneBitmaps();
    FinishStore();
    return result;
}
