/*
 * Wraps all event delivery in a catch, so a VelmoError or an allocation failure escaping any
 * handler is shown through showWarning and the event is reported unhandled. The constructor
 * installs Qt's Russian base translations only when they load, then routes messages to boxes.
 */
#include "ui/Application.h"
#include "platform/Messages.h"
#include "platform/VelmoError.h"
#include "ui/MessageBoxes.h"
#include <QLibraryInfo>
#include <QLocale>
#include <new>

VelmoApplication::VelmoApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    if (m_qtTexts.load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(&m_qtTexts);
    useMessageBoxes();
}

bool VelmoApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const VelmoError &error) {
        showWarning(error.message());
    } catch (const std::bad_alloc &) {
        showWarning(QStringLiteral("Недостаточно памяти для выполнения операции."));
    }
    return false;
}
