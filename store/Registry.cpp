// The list registry ("VEdtFLst.vdt" and the store's fileList) and the operations on whole lists.
#include "platform/Cp1251.h"
#include "platform/Folders.h"
#include "platform/SafeFile.h"
#include "platform/VelmoError.h"
#include "store/StoreInternal.h"
#include "store/ListStore.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace store;

namespace {

// The description of a list file to register, or the warning that leaves it out.
// One damaged file must not stop the refresh for every other list: it is left out
// of the registry with a warning, as a file of a foreign format is, and so is a
// list file that cannot even be opened.
std::optional<VelmoError> readRegistrable(const QString &path, ListInfo &info)
{
    try {
        checkFileFormat(path);
        readListInfo(path, info);
        return std::nullopt;
    } catch (const VelmoError &e) {
        return e;
    }
}

// A list whose questions cannot be counted has none that could be asked.
int questionCountOrZero(const QString &path)
{
    try {
        return getQuestionCountOf(path);
    } catch (const VelmoError &) {
        return 0;
    }
}

} // namespace

const ListEntry &ListStore::listEntry(int index) const
{
    if (index < 0 || index >= m_fileList.size())
        throw VelmoError::noSuchList(index);
    return m_fileList.at(index);
}

QString ListStore::registryFile() const
{
    return registryFileOf(m_dataFolder);
}

QString ListStore::numberedListPath(int n) const
{
    return m_dataFolder + QString::number(n) + QLatin1String(ListFileExt);
}

// True when path names a file directly in the data folder: spelled with the
// data folder's own path, or reaching it through links, ".", ".." or doubled
// separators. A copy to or from such a path could copy a list onto itself.
bool ListStore::liesInDataFolder(const QString &path) const
{
    if (extractFilePath(path) == m_dataFolder)
        return true;
    const QString dataFolder = QFileInfo(m_dataFolder).canonicalFilePath();
    if (dataFolder.isEmpty())
        return false;
    const QFileInfo file(path);
    if (QFileInfo(file.absolutePath()).canonicalFilePath() == dataFolder)
        return true;
    // An existing file may itself be a link into the data folder.
    const QString target = file.canonicalFilePath();
    return !target.isEmpty() && QFileInfo(target).absolutePath() == dataFolder;
}

bool ListStore::registryHolds(const QByteArray &bytes) const
{
    QFile file(registryFile());
    if (!file.open(QIODevice::ReadOnly) || file.size() != bytes.size())
        return false;
    return file.readAll() == bytes;
}

// Registers one list file found by the scan. Each file succeeds or fails on its
// own: a file that cannot be read is left out with the warning returned, and the
// other lists are registered all the same.
std::optional<VelmoError> ListStore::scanListFile(const QString &path)
{
    // The description is read first, so a damaged file is not marked upgraded.
    ListInfo info;
    if (std::optional<VelmoError> warning = readRegistrable(path, info))
        return warning;
    try {
        upgradeFile(path);
    } catch (const VelmoError &) {
        // A list that cannot be written (copied from read-only media, another
        // account's) keeps its old version mark; the layout is the same, so it
        // is offered as it stands when it still reads.
        if (std::optional<VelmoError> warning = readRegistrable(path, info))
            return warning;
    }
    addFileInfo(path, info);
    return std::nullopt;
}

std::optional<VelmoError> ListStore::saveFileListWarning() const
{
    try {
        saveFileList();
        return std::nullopt;
    } catch (const VelmoError &e) {
        return e;
    }
}

// ---------------------------------------------------------------------------
// The registry file and fileList

QList<VelmoError> ListStore::openFileList()
{
    // Only a file is a registry: a folder of that name cannot be read, and the
    // lists found by the scan must still be offered.
    if (QFileInfo(registryFile()).isFile())
        return loadFileList();
    try {
        createFileList();
    } catch (const VelmoError &e) {
        return {e};
    }
    return {};
}

QList<VelmoError> ListStore::loadFileList()
{
    QList<VelmoError> warnings;
    m_fileList.clear();
    const QByteArray bytes = readWholeFile(registryFile(), MaxRegistryFileSize);
    for (const QByteArray &line : registryLines(bytes)) {
        // A line that is not a bare file name would point outside the data folder.
        const QString name = decodeCp1251(line);
        if (!isRegistrableName(name))
            continue;
        const QString path = m_dataFolder + name;
        if (!QFileInfo(path).isFile())
            continue;
        ListInfo info;
        if (std::optional<VelmoError> warning = readRegistrable(path, info))
            warnings.append(*warning);
        else
            addFileInfo(path, info);
    }
    return warnings;
}

void ListStore::createFileList()
{
    if (m_dataFolder.isEmpty() || !trySafeReplaceFile(registryFile(), QByteArrayView()))
        throw VelmoError(ErrorKind::RegistryNotSaved, registryFile());
}

void ListStore::saveFileList() const
{
    QByteArray bytes;
    for (const ListEntry &entry : m_fileList) {
        bytes.append(encodeCp1251(extractFileName(entry.fileName)));
        bytes.append("\r\n");
    }
    if (m_dataFolder.isEmpty())
        throw VelmoError(ErrorKind::RegistryNotSaved, registryFile());
    // Every start of either program saves the registry; an unchanged one is not
    // rewritten, which spares two syncs of the disk at start-up.
    if (registryHolds(bytes))
        return;
    if (!trySafeReplaceFile(registryFile(), bytes))
        throw VelmoError(ErrorKind::RegistryNotSaved, registryFile());
}

QList<VelmoError> ListStore::scanDataFolder()
{
    QList<VelmoError> warnings;
    // Hidden files count; pipes, sockets, devices and dangling links are no lists
    // (opening a pipe would wait for a writer for ever).
    const QStringList names = QDir(m_dataFolder).entryList(
        {QStringLiteral("*") + QLatin1String(ListFileExt)}, QDir::Files | QDir::Hidden | QDir::CaseSensitive,
        QDir::Unsorted);
    for (const QString &name : names) {
        // A file whose name has no Windows-1251 form could not stand in the registry file.
        if (extractFileExt(name) != QLatin1String(ListFileExt) || !isRegistrableName(name))
            continue;
        const QString path = m_dataFolder + name;
        if (isFileListed(path))
            continue;
        if (std::optional<VelmoError> warning = scanListFile(path))
            warnings.append(*warning);
    }
    return warnings;
}

void ListStore::removeEmptyLists()
{
    ListEntries kept;
    for (const ListEntry &entry : std::as_const(m_fileList))
        if (questionCountOrZero(entry.fileName) > 0)
            kept.append(entry);
    m_fileList = kept;
}

bool ListStore::isFileListed(const QString &path) const
{
    for (const ListEntry &entry : m_fileList)
        if (entry.fileName == path)
            return true;
    return false;
}

void ListStore::addFileInfo(const QString &path, const ListInfo &info)
{
    m_fileList.append({path, info});
}

void ListStore::deleteFileInfo(int index)
{
    listEntry(index);
    m_fileList.removeAt(index);
}

int ListStore::getFreeFileNumber() const
{
    // Any existing entry takes the name, a folder or a link as much as a file.
    int n = 0;
    while (QFileInfo::exists(numberedListPath(n)) || QFileInfo(numberedListPath(n)).isSymLink())
        ++n;
    return n;
}

// ---------------------------------------------------------------------------
// Operations of both programs

QList<VelmoError> ListStore::refreshFileList(bool pruneEmpty)
{
    if (m_dataFolder.isEmpty() || !QFileInfo(m_dataFolder).isDir())
        return {};
    QList<VelmoError> warnings = openFileList();
    warnings.append(scanDataFolder());
    if (pruneEmpty)
        removeEmptyLists();
    if (std::optional<VelmoError> warning = saveFileListWarning())
        warnings.append(*warning);
    return warnings;
}

void ListStore::getListNames(QStringList &strings) const
{
    strings.clear();
    for (const ListEntry &entry : m_fileList)
        strings.append(entry.info.name);
}

QList<int> ListStore::listsNamedAlike(int index) const
{
    return listsNamedAlike(listEntry(index).info.name, index);
}

bool ListStore::namesAlike(const QString &a, const QString &b)
{
    return a.simplified().compare(b.simplified(), Qt::CaseInsensitive) == 0;
}

QList<int> ListStore::listsNamedAlike(const QString &name, int except) const
{
    QList<int> alike;
    for (int i = 0; i < m_fileList.size(); ++i)
        if (i != except && namesAlike(m_fileList[i].info.name, name))
            alike.append(i);
    return alike;
}

QString ListStore::getListComment(int index) const
{
    return listEntry(index).info.comment;
}

// ---------------------------------------------------------------------------
// Operations on whole lists (editor)

std::optional<VelmoError> ListStore::createList(const ListInfo &info)
{
    if (m_dataFolder.isEmpty())
        throw VelmoError(ErrorKind::NoDataFolderToCreate);
    const QString path = numberedListPath(getFreeFileNumber());
    const QByteArray infoBytes = listInfoToBytes(info);
    QByteArray image = fileHeader() + infoBytes;
    appendLE32(image, EmptyListFileSize);
    safeReplaceFile(path, image); // a failure reaches the caller before anything is registered
    // The registry holds the description as the file does (cut and encoded).
    addFileInfo(path, listInfoFromBytes(infoBytes));
    return saveFileListWarning();
}

std::optional<VelmoError> ListStore::deleteList(int index)
{
    const QString path = listEntry(index).fileName;
    if (!QFile::remove(path))
        throw VelmoError(ErrorKind::CannotDeleteList, path);
    deleteFileInfo(index);
    return saveFileListWarning();
}

std::optional<VelmoError> ListStore::importList(const QString &path)
{
    if (m_dataFolder.isEmpty())
        throw VelmoError(ErrorKind::NoDataFolderToImport, path);
    if (extractFileExt(path).toLower() != QLatin1String(ListFileExt))
        throw VelmoError(ErrorKind::WrongListExtension, path);
    if (liesInDataFolder(path))
        throw VelmoError(ErrorKind::ImportFromDataFolder, path, m_dataFolder);
    // The file is read once and checked whole before anything is copied: a damaged
    // list is refused with the problem in the chosen file, and what is checked is
    // what is copied.
    QByteArray image = readWholeFile(path, MaxListFileSize);
    const ListFileCheck check = checkListImage(path, image, 1);
    if (!check.sound())
        throw check.problems.first();
    upgradeListImage(image);
    const QString target = numberedListPath(getFreeFileNumber());
    // Never over an existing file; a failed copy leaves nothing behind.
    if (QFileInfo::exists(target) || !trySafeReplaceFile(target, image))
        throw VelmoError(ErrorKind::ImportFailed, path);
    addFileInfo(target, listInfoFromBytes(QByteArrayView(image).sliced(ListInfoOffset, ListInfoSize)));
    return saveFileListWarning();
}

void ListStore::exportList(int index, const QString &path) const
{
    const QString source = listEntry(index).fileName;
    if (liesInDataFolder(path))
        throw VelmoError(ErrorKind::ExportToDataFolder, path, m_dataFolder);
    if (!safeCopyFile(source, path, true /*overwrite*/))
        throw VelmoError(ErrorKind::ExportFailed, path);
}
