// The list registry ("VEdtFLst.vdt" and the store's FileList) and the operations on whole lists.
#include "platform/Cp1251.h"
#include "platform/Folders.h"
#include "platform/SafeFile.h"
#include "platform/VelmoError.h"
#include "store/StoreInternal.h"
#include "store/VEdUtils.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace store;

namespace {

// The description of a list file to register, or the warning that leaves it out.
// One damaged file must not stop the refresh for every other list: it is left out
// of the registry with a warning, as a file of a foreign format is, and so is a
// list file that cannot even be opened.
std::optional<EVelmoError> ReadRegistrable(const QString &path, TListInfo &info)
{
    try {
        CheckFileFormat(path);
        ReadListInfo(path, info);
        return std::nullopt;
    } catch (const EVelmoError &e) {
        return e;
    }
}

// A list whose questions cannot be counted has none that could be asked.
int QuestionCountOrZero(const QString &path)
{
    try {
        return GetQuestionCountOf(path);
    } catch (const EVelmoError &) {
        return 0;
    }
}

} // namespace

const TEdtFileInfo &TListStore::ListEntry(int Index) const
{
    if (Index < 0 || Index >= FFileList.size())
        throw EVelmoError::noSuchList(Index);
    return FFileList.at(Index);
}

QString TListStore::RegistryFile() const
{
    return RegistryFileOf(FDataFolder);
}

QString TListStore::NumberedListPath(int n) const
{
    return FDataFolder + QString::number(n) + QLatin1String(ListFileExt);
}

// True when Path names a file directly in the data folder: spelled with the
// data folder's own path, or reaching it through links, ".", ".." or doubled
// separators. A copy to or from such a path could copy a list onto itself.
bool TListStore::LiesInDataFolder(const QString &Path) const
{
    if (ExtractFilePath(Path) == FDataFolder)
        return true;
    const QString dataFolder = QFileInfo(FDataFolder).canonicalFilePath();
    if (dataFolder.isEmpty())
        return false;
    const QFileInfo file(Path);
    if (QFileInfo(file.absolutePath()).canonicalFilePath() == dataFolder)
        return true;
    // An existing file may itself be a link into the data folder.
    const QString target = file.canonicalFilePath();
    return !target.isEmpty() && QFileInfo(target).absolutePath() == dataFolder;
}

bool TListStore::RegistryHolds(const QByteArray &Bytes) const
{
    QFile file(RegistryFile());
    if (!file.open(QIODevice::ReadOnly) || file.size() != Bytes.size())
        return false;
    return file.readAll() == Bytes;
}

// Registers one list file found by the scan. Each file succeeds or fails on its
// own: a file that cannot be read is left out with the warning returned, and the
// other lists are registered all the same.
std::optional<EVelmoError> TListStore::ScanListFile(const QString &Path)
{
    // The description is read first, so a damaged file is not marked upgraded.
    TListInfo info;
    if (std::optional<EVelmoError> warning = ReadRegistrable(Path, info))
        return warning;
    try {
        UpgradeFile(Path);
    } catch (const EVelmoError &) {
        // A list that cannot be written (copied from read-only media, another
        // account's) keeps its old version mark; the layout is the same, so it
        // is offered as it stands when it still reads.
        if (std::optional<EVelmoError> warning = ReadRegistrable(Path, info))
            return warning;
    }
    AddFileInfo(Path, info);
    return std::nullopt;
}

std::optional<EVelmoError> TListStore::saveFileListWarning() const
{
    try {
        SaveFileList();
        return std::nullopt;
    } catch (const EVelmoError &e) {
        return e;
    }
}

// ---------------------------------------------------------------------------
// The registry file and FileList

QList<EVelmoError> TListStore::OpenFileList()
{
    // Only a file is a registry: a folder of that name cannot be read, and the
    // lists found by the scan must still be offered.
    if (QFileInfo(RegistryFile()).isFile())
        return LoadFileList();
    try {
        CreateFileList();
    } catch (const EVelmoError &e) {
        return {e};
    }
    return {};
}

QList<EVelmoError> TListStore::LoadFileList()
{
    QList<EVelmoError> warnings;
    FFileList.clear();
    const QByteArray bytes = ReadWholeFile(RegistryFile(), MaxRegistryFileSize);
    for (const QByteArray &line : RegistryLines(bytes)) {
        // A line that is not a bare file name would point outside the data folder.
        const QString name = DecodeCp1251(line);
        if (!IsRegistrableName(name))
            continue;
        const QString path = FDataFolder + name;
        if (!QFileInfo(path).isFile())
            continue;
        TListInfo info;
        if (std::optional<EVelmoError> warning = ReadRegistrable(path, info))
            warnings.append(*warning);
        else
            AddFileInfo(path, info);
    }
    return warnings;
}

void TListStore::CreateFileList()
{
    if (FDataFolder.isEmpty() || !TrySafeReplaceFile(RegistryFile(), QByteArrayView()))
        throw EVelmoError(ErrorKind::RegistryNotSaved, RegistryFile());
}

void TListStore::SaveFileList() const
{
    QByteArray bytes;
    for (const TEdtFileInfo &entry : FFileList) {
        bytes.append(EncodeCp1251(ExtractFileName(entry.FileName)));
        bytes.append("\r\n");
    }
    if (FDataFolder.isEmpty())
        throw EVelmoError(ErrorKind::RegistryNotSaved, RegistryFile());
    // Every start of either program saves the registry; an unchanged one is not
    // rewritten, which spares two syncs of the disk at start-up.
    if (RegistryHolds(bytes))
        return;
    if (!TrySafeReplaceFile(RegistryFile(), bytes))
        throw EVelmoError(ErrorKind::RegistryNotSaved, RegistryFile());
}

QList<EVelmoError> TListStore::ScanDataFolder()
{
    QList<EVelmoError> warnings;
    // Hidden files count; pipes, sockets, devices and dangling links are no lists
    // (opening a pipe would wait for a writer for ever).
    const QStringList names = QDir(FDataFolder).entryList(
        {QStringLiteral("*") + QLatin1String(ListFileExt)}, QDir::Files | QDir::Hidden | QDir::CaseSensitive,
        QDir::Unsorted);
    for (const QString &name : names) {
        // A file whose name has no Windows-1251 form could not stand in the registry file.
        if (ExtractFileExt(name) != QLatin1String(ListFileExt) || !IsRegistrableName(name))
            continue;
        const QString path = FDataFolder + name;
        if (IsFileListed(path))
            continue;
        if (std::optional<EVelmoError> warning = ScanListFile(path))
            warnings.append(*warning);
    }
    return warnings;
}

void TListStore::RemoveEmptyLists()
{
    TFileList kept;
    for (const TEdtFileInfo &entry : std::as_const(FFileList))
        if (QuestionCountOrZero(entry.FileName) > 0)
            kept.append(entry);
    FFileList = kept;
}

bool TListStore::IsFileListed(const QString &Path) const
{
    for (const TEdtFileInfo &entry : FFileList)
        if (entry.FileName == Path)
            return true;
    return false;
}

void TListStore::AddFileInfo(const QString &Path, const TListInfo &Info)
{
    FFileList.append({Path, Info});
}

void TListStore::DeleteFileInfo(int Index)
{
    ListEntry(Index);
    FFileList.removeAt(Index);
}

int TListStore::GetFreeFileNumber() const
{
    // Any existing entry takes the name, a folder or a link as much as a file.
    int n = 0;
    while (QFileInfo::exists(NumberedListPath(n)) || QFileInfo(NumberedListPath(n)).isSymLink())
        ++n;
    return n;
}

// ---------------------------------------------------------------------------
// Operations of both programs

QList<EVelmoError> TListStore::RefreshFileList(bool PruneEmpty)
{
    if (FDataFolder.isEmpty() || !QFileInfo(FDataFolder).isDir())
        return {};
    QList<EVelmoError> warnings = OpenFileList();
    warnings.append(ScanDataFolder());
    if (PruneEmpty)
        RemoveEmptyLists();
    if (std::optional<EVelmoError> warning = saveFileListWarning())
        warnings.append(*warning);
    return warnings;
}

void TListStore::GetListNames(QStringList &Strings) const
{
    Strings.clear();
    for (const TEdtFileInfo &entry : FFileList)
        Strings.append(entry.Info.Name);
}

QList<int> TListStore::ListsNamedAlike(int Index) const
{
    const QString name = ListEntry(Index).Info.Name.simplified();
    QList<int> alike;
    for (int i = 0; i < FFileList.size(); ++i)
        if (i != Index && FFileList[i].Info.Name.simplified().compare(name, Qt::CaseInsensitive) == 0)
            alike.append(i);
    return alike;
}

QString TListStore::GetListComment(int Index) const
{
    return ListEntry(Index).Info.Comment;
}

// ---------------------------------------------------------------------------
// Operations on whole lists (editor)

std::optional<EVelmoError> TListStore::CreateList(const TListInfo &Info)
{
    if (FDataFolder.isEmpty())
        throw EVelmoError(ErrorKind::NoDataFolderToCreate);
    const QString path = NumberedListPath(GetFreeFileNumber());
    const QByteArray info = ListInfoToBytes(Info);
    QByteArray image = FileHeader() + info;
    AppendLE32(image, EmptyListFileSize);
    SafeReplaceFile(path, image); // a failure reaches the caller before anything is registered
    // The registry holds the description as the file does (cut and encoded).
    AddFileInfo(path, ListInfoFromBytes(info));
    return saveFileListWarning();
}

std::optional<EVelmoError> TListStore::DeleteList(int Index)
{
    const QString path = ListEntry(Index).FileName;
    if (!QFile::remove(path))
        throw EVelmoError(ErrorKind::CannotDeleteList, path);
    DeleteFileInfo(Index);
    return saveFileListWarning();
}

std::optional<EVelmoError> TListStore::ImportList(const QString &Path)
{
    if (FDataFolder.isEmpty())
        throw EVelmoError(ErrorKind::NoDataFolderToImport, Path);
    if (ExtractFileExt(Path).toLower() != QLatin1String(ListFileExt))
        throw EVelmoError(ErrorKind::WrongListExtension, Path);
    if (LiesInDataFolder(Path))
        throw EVelmoError(ErrorKind::ImportFromDataFolder, Path, FDataFolder);
    // The file is read once and checked whole before anything is copied: a damaged
    // list is refused with the problem in the chosen file, and what is checked is
    // what is copied.
    QByteArray image = ReadWholeFile(Path, MaxListFileSize);
    const TListFileCheck check = CheckListImage(Path, image, 1);
    if (!check.Sound())
        throw check.Problems.first();
    UpgradeListImage(image);
    const QString target = NumberedListPath(GetFreeFileNumber());
    // Never over an existing file; a failed copy leaves nothing behind.
    if (QFileInfo::exists(target) || !TrySafeReplaceFile(target, image))
        throw EVelmoError(ErrorKind::ImportFailed, Path);
    AddFileInfo(target, ListInfoFromBytes(QByteArrayView(image).sliced(ListInfoOffset, ListInfoSize)));
    return saveFileListWarning();
}

void TListStore::ExportList(int Index, const QString &Path) const
{
    const QString source = ListEntry(Index).FileName;
    if (LiesInDataFolder(Path))
        throw EVelmoError(ErrorKind::ExportToDataFolder, Path, FDataFolder);
    if (!SafeCopyFile(source, Path, true /*overwrite*/))
        throw EVelmoError(ErrorKind::ExportFailed, Path);
}
