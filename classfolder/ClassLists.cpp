/*
 * Mirrors the published lists folder into a local cache and reads the cached lists back.
 * updateClassLists takes the published names in class order, copies each one through takeList, and
 * writes the names it kept as the cache's own order file. It then deletes cached list files that
 * were not kept and reads each kept copy's title. cachedClassLists reads that same order file
 * without touching the class folder, so both paths give lists in the same order.
 */
#include "classfolder/ClassLists.h"
#include "classfolder/ClassFolder.h"
#include "platform/Cp1251.h"
#include "platform/SafeFile.h"
#include "platform/VelmoError.h"
#include "store/ListStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

// Only the first mebibyte of an order file is read; names past it are ignored.
constexpr qint64 MaxOrderSize = 1024 * 1024;

} // namespace

bool isListFileName(const QString &name)
{
    // fileName equals name only when the name has no forward slash, and the backslash test covers
    // the other separator; the extension test ignores case.
    return !name.isEmpty() && name.size() <= 255 && QFileInfo(name).fileName() == name
           && !name.startsWith(QLatin1Char('.')) && name.endsWith(QLatin1String(ListFileExt), Qt::CaseInsensitive)
           && !name.contains(QLatin1Char('\\'));
}

namespace {

// The names of an order file, valid and distinct, in order.
QStringList orderNames(const QByteArray &bytes)
{
    QStringList names;
    QSet<QString> seen;
    // Splitting on LF and trimming also strips the CR of CRLF lines, so the order files written
    // below parse here; a repeated name keeps its first place.
    for (const QByteArray &line : bytes.split('\n')) {
        const QString name = decodeCp1251(line.trimmed());
        if (isListFileName(name) && !seen.contains(name)) {
            seen.insert(name);
            names.append(name);
        }
    }
    return names;
}

QStringList readOrder(const QString &folder)
{
    QFile file(QDir(folder).filePath(QLatin1String(FileListName)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return orderNames(file.read(MaxOrderSize));
}

QList<ClassList> listsIn(const QString &cacheFolder, const QStringList &names)
{
    QList<ClassList> lists;
    for (const QString &name : names) {
        const QString path = QDir(cacheFolder).filePath(name);
        if (!QFileInfo(path).isFile())
            continue;
        ListInfo info;
        try {
            readListInfo(path, info);
        } catch (const VelmoError &) {
            continue; // a copy spoilt on the local disk is taken again at the next update
        }
        // Without a title of its own, the file name less its last extension is shown:
        // "Algebra.part1.vqe" gives "Algebra.part1".
        lists.append({path, info.name.isEmpty() ? QFileInfo(name).completeBaseName() : info.name});
    }
    return lists;
}

} // namespace

QStringList publishedNames(const QDir &published)
{
    QStringList names = readOrder(published.path());
    const QStringList present =
        published.entryList({QStringLiteral("*") + QLatin1String(ListFileExt)}, QDir::Files, QDir::Name);
    // Example: an order naming b.vqe and x.vqe, over a folder holding a.vqe and b.vqe, gives b.vqe
    // (x.vqe is gone) and then a.vqe.
    names.removeIf([&](const QString &name) { return !present.contains(name); });
    for (const QString &name : present)
        if (!names.contains(name) && isListFileName(name))
            names.append(name);
    return names.mid(0, MaxClassLists);
}

namespace {

// Copies one published list into the cache when it changed; false with a problem
// when it is refused.
bool takeList(const QFileInfo &source, const QString &copyPath, QStringList &problems)
{
    const QFileInfo copy(copyPath);
    // The same size and modification time as the source count as unchanged, without a read; the
    // time copied onto the copy below makes this test hold next time.
    if (copy.isFile() && copy.size() == source.size() && copy.lastModified() == source.lastModified())
        return true;
    const QString shown = QDir::toNativeSeparators(source.filePath());
    try {
        if (source.size() > MaxClassListSize)
            throw VelmoError(QStringLiteral("Список класса %1 слишком велик и пропущен.").arg(shown));
        QByteArray bytes;
        try {
            bytes = readWholeFile(source.filePath(), MaxClassListSize);
        } catch (const VelmoError &) {
            // A read failure keeps an existing copy, but with no copy yet the error refuses the
            // list.
            if (copy.isFile())
                return true; // a server that fails to answer now: the copy stays as it was
            throw;
        }
        const ListFileCheck check = checkListImage(source.filePath(), bytes, 1);
        if (!check.sound())
            throw VelmoError(QStringLiteral("Список класса %1 повреждён и пропущен.\n%2")
                                 .arg(shown, check.problems.isEmpty() ? QString() : check.problems.first().message()));
        // Content is compared so that a file that was only touched is not rewritten.
        const bool same = copy.isFile() && copy.size() == bytes.size() && readWholeFile(copyPath, MaxClassListSize) == bytes;
        if (!same)
            safeReplaceFile(copyPath, bytes);
        QFile written(copyPath);
        // The file is opened only to set its time; if that fails, the next update just reads the
        // source again.
        if (written.open(QIODevice::ReadWrite))
            written.setFileTime(source.lastModified(), QFileDevice::FileModificationTime);
        return true;
    } catch (const VelmoError &error) {
        problems.append(error.message());
        return false;
    }
}

} // namespace

QList<ClassList> cachedClassLists(const QString &cacheFolder)
{
    return listsIn(cacheFolder, readOrder(cacheFolder));
}

ClassListsUpdate updateClassLists(const QString &classFolder, const QString &cacheFolder)
{
    ClassListsUpdate update;
    const QDir published(QDir(classFolder).filePath(QString::fromUtf8(ClassListsFolder)));
    // An empty classFolder would make published a path relative to the working folder, so it is
    // treated as unreachable; the cache is neither changed nor cleaned.
    if (classFolder.isEmpty() || !published.exists() || !published.isReadable()) {
        update.lists = cachedClassLists(cacheFolder);
        return update;
    }
    update.reachable = true;
    QDir().mkpath(cacheFolder);
    QStringList taken;
    for (const QString &name : publishedNames(published))
        if (takeList(QFileInfo(published.filePath(name)), QDir(cacheFolder).filePath(name), update.problems))
            taken.append(name);
    QByteArray order;
    for (const QString &name : std::as_const(taken))
        order += encodeCp1251(name) + "\r\n";
    try {
        safeReplaceFile(QDir(cacheFolder).filePath(QLatin1String(FileListName)), order);
    } catch (const VelmoError &error) {
        update.problems.append(error.message());
    }
    const QStringList cached =
        QDir(cacheFolder).entryList({QStringLiteral("*") + QLatin1String(ListFileExt)}, QDir::Files);
    // Refused lists are not in taken, so their old copies leave the cache here together with lists
    // no longer published.
    for (const QString &name : cached)
        if (!taken.contains(name))
            QFile::remove(QDir(cacheFolder).filePath(name));
    update.lists = listsIn(cacheFolder, taken);
    return update;
}
