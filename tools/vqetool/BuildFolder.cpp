#include "BuildFolder.h"
#include "platform/Cp1251.h"
#include "platform/SafeFile.h"
#include "platform/VelmoError.h"
#include "store/ListStore.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

// A registry made by a build is a few hundred bytes; a bigger file is refused.
constexpr qint64 MaxRegistrySize = qint64(1) << 20;

QString quoted(const QString &text)
{
    return QStringLiteral("«%1»").arg(QDir::toNativeSeparators(text));
}

QString cleanAbsolute(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The same folder by its spelling, or through links, "." and "..".
bool sameFolder(const QString &a, const QString &b)
{
    if (cleanAbsolute(a) == cleanAbsolute(b))
        return true;
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    return !canonicalA.isEmpty() && canonicalA == QFileInfo(b).canonicalFilePath();
}

bool isBareListFileName(const QString &name)
{
    if (name == QLatin1String(ListFileExt) || !name.endsWith(QLatin1String(ListFileExt)))
        return false;
    return std::none_of(name.cbegin(), name.cend(), [](QChar c) {
        return c.unicode() < 0x20 || c == QLatin1Char('/') || c == QLatin1Char('\\');
    });
}

bool occupied(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// True when path is the data folder that Velmo and VEditor keep in the user's
// application-data folder, spelled in any way that reaches it.
bool isProgramDataFolder(const QString &path)
{
    // The store works the data folder's path out as both programs do.
    ListStore programs;
    programs.initDataFolder();
    return !programs.dataFolder().isEmpty() && sameFolder(path, programs.dataFolder());
}

// The list files a folder's registry names: bare ".vqe" names only, so that
// nothing outside the folder, and nothing but a list file, is ever taken for one.
QStringList registeredListFiles(const QString &folder)
{
    const QString registry = QDir(folder).filePath(QLatin1String(FileListName));
    if (!QFileInfo::exists(registry))
        return {};
    QStringList names;
    for (QByteArray line : readWholeFile(registry, MaxRegistrySize).split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        const QString name = decodeCp1251(line);
        if (isBareListFileName(name) && !names.contains(name))
            names << name;
    }
    return names;
}

} // namespace

BuildFolder::BuildFolder(const QString &path, const QStringList &listFileNames)
    : m_path(cleanAbsolute(path)), m_listFileNames(listFileNames)
{
    if (isProgramDataFolder(m_path))
        throw VelmoError(QStringLiteral("Папка %1 — папка данных Вельмо и Редактора вопросов, сборка в неё не пишет. "
                                         "Соберите списки в другую папку и добавьте их в редакторе импортом.")
                              .arg(quoted(path)));
    const QFileInfo folder(m_path);
    if (folder.exists() && !folder.isDir())
        throw VelmoError(QStringLiteral("%1 — не папка: списки собираются в папку.").arg(quoted(path)));

    m_previousBuild = registeredListFiles(m_path);
    for (const QString &name : m_listFileNames)
        if (!m_previousBuild.contains(name) && occupied(QDir(m_path).filePath(name)))
            throw VelmoError(QStringLiteral("В папке %1 уже есть файл %2, и его сделала не прежняя сборка "
                                             "(реестр папки его не называет), поэтому он не заменяется. "
                                             "Переименуйте источник или уберите этот файл из папки.")
                                  .arg(quoted(path), quoted(name)));

    if (!QDir().mkpath(m_path))
        throw VelmoError(ErrorKind::CannotWrite, m_path);
    // Beside the target rather than in it: the programs take every ".vqe" file of
    // their folder for a list, and a staging folder left by a crash stays apart.
    m_staging = std::make_unique<QTemporaryDir>(QFileInfo(m_path).dir().filePath(QStringLiteral(".vqetool-XXXXXX")));
    if (!m_staging->isValid())
        throw VelmoError(QStringLiteral("Невозможно создать временную папку сборки рядом с папкой %1.").arg(quoted(path)));
}

BuildFolder::~BuildFolder() = default;

QString BuildFolder::stagingPath() const
{
    return m_staging->path();
}

void BuildFolder::install()
{
    // The lists before the registry: a registry never names a list not yet in place.
    const QDir staging(stagingPath());
    const QDir target(m_path);
    for (const QString &name : m_listFileNames + QStringList{QLatin1String(FileListName)})
        if (!safeCopyFile(staging.filePath(name), target.filePath(name), true /*overwrite*/))
            throw VelmoError(ErrorKind::CannotWrite, target.filePath(name));
    for (const QString &name : std::as_const(m_previousBuild))
        if (!m_listFileNames.contains(name) && occupied(target.filePath(name)) && !QFile::remove(target.filePath(name)))
            throw VelmoError(QStringLiteral("Невозможно удалить файл прежней сборки %1.").arg(quoted(target.filePath(name))));
}
