#include "BuildFolder.h"
#include "platform/Cp1251.h"
#include "platform/SafeFile.h"
#include "platform/VelmoError.h"
#include "store/VEdUtils.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

// A registry made by a build is a few hundred bytes; a bigger file is refused.
constexpr qint64 MaxRegistrySize = qint64(1) << 20;

QString Quoted(const QString &text)
{
    return QStringLiteral("«%1»").arg(QDir::toNativeSeparators(text));
}

QString CleanAbsolute(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The same folder by its spelling, or through links, "." and "..".
bool SameFolder(const QString &a, const QString &b)
{
    if (CleanAbsolute(a) == CleanAbsolute(b))
        return true;
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    return !canonicalA.isEmpty() && canonicalA == QFileInfo(b).canonicalFilePath();
}

bool IsBareListFileName(const QString &name)
{
    if (name == QLatin1String(ListFileExt) || !name.endsWith(QLatin1String(ListFileExt)))
        return false;
    return std::none_of(name.cbegin(), name.cend(), [](QChar c) {
        return c.unicode() < 0x20 || c == QLatin1Char('/') || c == QLatin1Char('\\');
    });
}

bool Occupied(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// True when Path is the data folder that Velmo and VEditor keep in the user's
// application-data folder, spelled in any way that reaches it.
bool IsProgramDataFolder(const QString &Path)
{
    // The store works the data folder's path out as both programs do.
    TListStore programs;
    programs.InitDataFolder();
    return !programs.DataFolder().isEmpty() && SameFolder(Path, programs.DataFolder());
}

// The list files a folder's registry names: bare ".vqe" names only, so that
// nothing outside the folder, and nothing but a list file, is ever taken for one.
QStringList RegisteredListFiles(const QString &Folder)
{
    const QString registry = QDir(Folder).filePath(QLatin1String(FileListName));
    if (!QFileInfo::exists(registry))
        return {};
    QStringList names;
    for (QByteArray line : ReadWholeFile(registry, MaxRegistrySize).split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        const QString name = DecodeCp1251(line);
        if (IsBareListFileName(name) && !names.contains(name))
            names << name;
    }
    return names;
}

} // namespace

TBuildFolder::TBuildFolder(const QString &Path, const QStringList &ListFileNames)
    : FPath(CleanAbsolute(Path)), FListFileNames(ListFileNames)
{
    if (IsProgramDataFolder(FPath))
        throw EVelmoError(QStringLiteral("Папка %1 — папка данных Вельмо и Редактора вопросов, сборка в неё не пишет. "
                                         "Соберите списки в другую папку и добавьте их в редакторе импортом.")
                              .arg(Quoted(Path)));
    const QFileInfo folder(FPath);
    if (folder.exists() && !folder.isDir())
        throw EVelmoError(QStringLiteral("%1 — не папка: списки собираются в папку.").arg(Quoted(Path)));

    FPreviousBuild = RegisteredListFiles(FPath);
    for (const QString &name : FListFileNames)
        if (!FPreviousBuild.contains(name) && Occupied(QDir(FPath).filePath(name)))
            throw EVelmoError(QStringLiteral("В папке %1 уже есть файл %2, и его сделала не прежняя сборка "
                                             "(реестр папки его не называет), поэтому он не заменяется. "
                                             "Переименуйте источник или уберите этот файл из папки.")
                                  .arg(Quoted(Path), Quoted(name)));

    if (!QDir().mkpath(FPath))
        throw EVelmoError(ErrorKind::CannotWrite, FPath);
    // Beside the target rather than in it: the programs take every ".vqe" file of
    // their folder for a list, and a staging folder left by a crash stays apart.
    FStaging = std::make_unique<QTemporaryDir>(QFileInfo(FPath).dir().filePath(QStringLiteral(".vqetool-XXXXXX")));
    if (!FStaging->isValid())
        throw EVelmoError(QStringLiteral("Невозможно создать временную папку сборки рядом с папкой %1.").arg(Quoted(Path)));
}

TBuildFolder::~TBuildFolder() = default;

QString TBuildFolder::StagingPath() const
{
    return FStaging->path();
}

void TBuildFolder::Install()
{
    // The lists before the registry: a registry never names a list not yet in place.
    const QDir staging(StagingPath());
    const QDir target(FPath);
    for (const QString &name : FListFileNames + QStringList{QLatin1String(FileListName)})
        if (!SafeCopyFile(staging.filePath(name), target.filePath(name), true /*overwrite*/))
            throw EVelmoError(ErrorKind::CannotWrite, target.filePath(name));
    for (const QString &name : std::as_const(FPreviousBuild))
        if (!FListFileNames.contains(name) && Occupied(target.filePath(name)) && !QFile::remove(target.filePath(name)))
            throw EVelmoError(QStringLiteral("Невозможно удалить файл прежней сборки %1.").arg(Quoted(target.filePath(name))));
}
