#include "platform/Folders.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#ifdef Q_OS_WIN
#include <shlobj.h>
#include <windows.h>
#endif

namespace {
const QString SeedFolderName = QStringLiteral("VEditor Data");

bool usableFolderPath(const QString &path)
{
    return !path.isEmpty() && QDir::isAbsolutePath(path);
}
} // namespace

QString addBackslash(const QString &path)
{
    if (path.endsWith(PathDelim))
        return path;
    return path + PathDelim;
}

QString getSpecialFolder(int csidl)
{
    if (csidl != CSIDL_APPDATA)
        return QString();
#ifdef Q_OS_WIN
    wchar_t buffer[MAX_PATH] = {};
    if (!SHGetSpecialFolderPathW(nullptr, buffer, CSIDL_APPDATA, FALSE))
        return QString();
    const QString path = QString::fromWCharArray(buffer);
    return path.isEmpty() ? QString() : addBackslash(path);
#else
    // The XDG rule: a relative XDG_DATA_HOME is ignored.
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    if (usableFolderPath(xdg))
        return addBackslash(QDir::cleanPath(xdg));
    const QString home = qEnvironmentVariable("HOME");
    if (usableFolderPath(home))
        return addBackslash(QDir::cleanPath(home + QStringLiteral("/.local/share")));
    return QString();
#endif
}

QString getProgramFolder()
{
    QString dir = QCoreApplication::applicationDirPath();
#ifdef Q_OS_WIN
    dir = QDir::toNativeSeparators(dir);
#endif
    return dir.isEmpty() ? QString() : addBackslash(dir);
}

QString getSeedFolder()
{
    // Beside the program (a build tree), then <prefix>/share/velmo of an installed
    // copy, found from the program's own folder so the copy may be moved, then the
    // prefix the program was built for.
    const QString beside = getProgramFolder() + SeedFolderName;
    if (QFileInfo(beside).isDir())
        return addBackslash(beside);
    const QString installed =
        QDir::cleanPath(getProgramFolder() + QStringLiteral("../share/velmo/") + SeedFolderName);
    if (QFileInfo(installed).isDir())
        return addBackslash(installed);
#ifdef VELMO_INSTALL_DATADIR
    return addBackslash(QStringLiteral(VELMO_INSTALL_DATADIR "/velmo/") + SeedFolderName);
#else
    return addBackslash(beside);
#endif
}

bool folderTakesFiles(const QString &folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    QTemporaryFile probe(addBackslash(folder) + QStringLiteral(".probe-XXXXXX"));
    // A few kilobytes, so that a disk with no block left refuses them.
    const QByteArray bytes(4096, '\0');
    return probe.open() && probe.write(bytes) == bytes.size() && probe.flush();
}
