/*
 * Builds the user's folder paths under the application data folder; each step is empty whenever
 * the one before it is.
 */
#include "store/VAppDUtl.h"

QString GetAppDataFolder()
{
    return GetSpecialFolder(CSIDL_APPDATA);
}

QString GetProductFolder()
{
    const QString folder = GetAppDataFolder();
    if (folder.isEmpty())
        return QString();
    return folder + QStringLiteral("Kestrovik") + PathDelim + QStringLiteral("Velmo") + PathDelim;
}

QString GetAppDataDir()
{
    const QString folder = GetProductFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("1.1") + PathDelim;
}
