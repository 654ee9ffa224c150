/*
 * Changes the published lists folder for the teacher: writing or removing list files and rewriting
 * the order file through writeOrder, which replaces it whole. Each change first reads the current
 * order through publishedNames. Files the folder holds but the order file lacks are therefore
 * written into the new order too.
 */
#include "classfolder/ClassPublishing.h"
#include "classfolder/ClassFolder.h"
#include "classfolder/ClassLists.h"
#include "platform/Cp1251.h"
#include "platform/SafeFile.h"
#include "platform/VelmoError.h"
#include "store/ListStore.h"

#include <QDir>
#include <QFile>

namespace {

QString listsFolder(const QString &classFolder)
{
    return QDir(classFolder).filePath(QString::fromUtf8(ClassListsFolder));
}

void writeOrder(const QString &classFolder, const QStringList &names)
{
    QByteArray order;
    for (const QString &name : names)
        order += encodeCp1251(name) + "\r\n";
    safeReplaceFile(QDir(listsFolder(classFolder)).filePath(QLatin1String(FileListName)), order);
}

void checkName(const QString &publishedName)
{
    // The CP1251 test matters because writeOrder stores names in that encoding.
    if (!isListFileName(publishedName) || !hasCp1251Form(publishedName))
        throw VelmoError(QStringLiteral("Недопустимое имя файла списка для класса: %1.").arg(publishedName));
}

} // namespace

QStringList classListNames(const QString &classFolder)
{
    const QDir folder(listsFolder(classFolder));
    if (!folder.exists())
        return {};
    return publishedNames(folder);
}

void publishList(const QString &classFolder, const QString &listPath, const QString &publishedName)
{
    checkName(publishedName);
    const QString folder = listsFolder(classFolder);
    if (!QDir().mkpath(folder))
        throw VelmoError(QStringLiteral("Невозможно создать папку %1.").arg(QDir::toNativeSeparators(folder)));
    safeReplaceFile(QDir(folder).filePath(publishedName), readWholeFile(listPath, MaxClassListSize));
    // The file already exists here, so publishedNames normally lists it already; the append covers
    // a name dropped by the MaxClassLists cut.
    QStringList names = classListNames(classFolder);
    if (!names.contains(publishedName))
        names.append(publishedName);
    writeOrder(classFolder, names);
}

void unpublishList(const QString &classFolder, const QString &publishedName)
{
    checkName(publishedName);
    const QString path = QDir(listsFolder(classFolder)).filePath(publishedName);
    QStringList names = classListNames(classFolder);
    // A file on disk is normally in names already, so the early return needs both the name and the
    // file to be absent.
    if (!names.removeAll(publishedName) && !QFile::exists(path))
        return;
    // The order first: a pupil's program that reads between the two steps finds the
    // file unnamed, and takes it at the end, rather than named and missing.
    writeOrder(classFolder, names);
    if (QFile::exists(path) && !QFile::remove(path))
        throw VelmoError(QStringLiteral("Невозможно удалить файл %1.").arg(QDir::toNativeSeparators(path)));
}

bool movePublishedList(const QString &classFolder, const QString &publishedName, int step)
{
    QStringList names = classListNames(classFolder);
    const qsizetype at = names.indexOf(publishedName);
    const qsizetype to = at + step;
    // Example: names a, b, c with b moved by -1 give at 1, to 0 and the order b, a, c; a step past
    // either end, or an unknown name, returns false and writes nothing.
    if (at < 0 || to < 0 || to >= names.size())
        return false;
    names.move(at, to);
    writeOrder(classFolder, names);
    return true;
}
