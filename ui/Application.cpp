#include "ui/Application.h"
#include "platform/Messages.h"
#include "platform/VelmoError.h"
#include "ui/MessageBoxes.h"
#include <QLibraryInfo>
#include <QLocale>
#include <new>

TVelmoApplication::TVelmoApplication(int &Argc, char **Argv)
    : QApplication(Argc, Argv)
{
    if (FQtTexts.load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(&FQtTexts);
    UseMessageBoxes();
}

bool TVelmoApplication::notify(QObject *Receiver, QEvent *Event)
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
