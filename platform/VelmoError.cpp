#include "platform/VelmoError.h"
#include <QDir>

EVelmoError::EVelmoError(const QString &message)
    : std::runtime_error(message.toStdString()), FMessage(message)
{
}

QString ReadErrorMessage(const QString &path)
{
    return QStringLiteral("Невозможно прочитать файл %1.").arg(QDir::toNativeSeparators(path));
}

QString DamagedFileMessage(const QString &path, const QString &detail)
{
    QString text = QStringLiteral("Файл %1 повреждён").arg(QDir::toNativeSeparators(path));
    if (!detail.isEmpty())
        text += QStringLiteral(": ") + detail;
    return text + QLatin1Char('.');
}

QString WriteErrorMessage(const QString &path)
{
    return QStringLiteral("Невозможно записать файл %1.").arg(QDir::toNativeSeparators(path));
}
