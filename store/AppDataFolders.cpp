/*
 * Builds the per-user application-data paths, each nested in the one before; an empty base folder
 * makes every deeper result empty too.
 */
#include "store/AppDataFolders.h"

QString getAppDataFolder()
{
    return getSpecialFolder(CSIDL_APPDATA);
}

QString getProductFolder()
{
    const QString folder = getAppDataFolder();
    if (folder.isEmpty())
        return QString();
    return folder + QStringLiteral("Kestrovik") + PathDelim + QStringLiteral("Velmo") + PathDelim;
}

QString getAppDataDir()
{
    const QString folder = getProductFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("1.1") + PathDelim;
}
