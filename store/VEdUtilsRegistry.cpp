// The list registry ("VEdtFLst.vdt" and FileList) and the operations on whole lists.
#include "platform/Cp1251.h"
#include "platform/Folders.h"
#include "platform/Messages.h"
#include "platform/SafeFile.h"
#include "platform/VelmoError.h"
#include "store/StoreInternal.h"
#include "store/VEdUtils.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace store;

namespace {

const QString SaveRegistryWarning = QStringLiteral("Невозможно сохранить список файлов редактора.");
const QString DeleteListWarning = QStringLiteral("Невозможно удалить текущий список вопросов.");
const QString WrongExtensionWarning = QStringLiteral("Выбранный файл имеет неправильное расширение.");
const QString ImportFromDataFolder = QStringLiteral("Нельзя импортировать выбранный файл, т.к. он уже находится в");
const QString ExportToDataFolder = QStringLiteral("Нельзя экспортировать выбранный файл, т.к. он уже находится в");
const QString NoDataFolderCreate = QStringLiteral("Папка данных программы недоступна, поэтому список создать нельзя.");
const QString NoDataFolderImport =
    QStringLiteral("Папка данных программы недоступна, поэтому список импортировать нельзя.");

QString RegistryFile()
{
    return RegistryFileOf(DataFolder);
}

QString NumberedListPath(int n)
{
    return DataFolder + QString::number(n) + QLatin1String(ListFileExt);
}

QString CanonicalDataFolder()
{
    return QFileInfo(DataFolder).canonicalFilePath();
}

// True when Path names a file directly in the data folder: spelled with the
// data folder's own path, or reaching it through links, ".", ".." or doubled
// separators. A copy to or from such a path could copy a list onto itself.
bool LiesInDataFolder(const QString &Path)
{
    if (ExtractFilePath(Path) == DataFolder)
        return true;
    const QString dataFolder = CanonicalDataFolder();
    if (dataFolder.isEmpty())
        return false;
    const QFileInfo file(Path);
    if (QFileInfo(file.absolutePath()).canonicalFilePath() == dataFolder)
        return true;
    // An existing file may itself be a link into the data folder.
    const QString target = file.canonicalFilePath();
    return !target.isEmpty() && QFileInfo(target).absolutePath() == dataFolder;
}

QString InDataFolderWarning(const QString &lead)
{
    return lead + QStringLiteral("\r\n") + DataFolder + QLatin1Char('.');
}

bool RegistryHolds(const QByteArray &bytes)
{
    QFile file(RegistryFile());
    if (!file.open(QIODevice::ReadOnly) || file.size() != bytes.size())
        return false;
    return file.readAll() == bytes;
}

// A list file that cannot even be opened is left out like a foreign one.
bool CheckFileFormatOrWarn(const QString &path)
{
    try {
        return CheckFileFormat(path);
    } catch (const EVelmoError &e) {
        ShowWarning(e.Message());
        return false;
    }
}

// One damaged file must not stop the refresh for every other list: it is left
// out of the registry with a warning, as a file of a foreign format is.
bool ReadListInfoOrWarn(const QString &path, TListInfo &info)
{
    try {
        ReadListInfo(path, info);
        return true;
    } catch (const EVelmoError &e) {
        ShowWarning(e.Message());
        return false;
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

// Registers one list file found by the scan. Each file succeeds or fails on its
// own: a file that cannot be read is left out with a warning, and the other lists
// are registered all the same.
void ScanListFile(const QString &path)
{
    if (!CheckFileFormatOrWarn(path))
        return;
    // The description is read first, so a damaged file is not marked upgraded.
    TListInfo info;
    if (!ReadListInfoOrWarn(path, info))
        return;
    try {
        UpgradeFile(path);
    } catch (const EVelmoError &) {
        // A list that cannot be written (copied from read-only media, another
        // account's) keeps its old version mark; the layout is the same, so it
        // is offered as it stands when it still reads.
        if (!CheckFileFormatOrWarn(path) || !ReadListInfoOrWarn(path, info))
            return;
    }
    AddFileInfo(path, info);
}

} // namespace

// ---------------------------------------------------------------------------
// The registry file and FileList

void OpenFileList()
{
    // Only a file is a registry: a folder of that name cannot be read, and the
    // lists found by the scan must still be offered.
    if (QFileInfo(RegistryFile()).isFile())
        LoadFileList();
    else
        CreateFileList();
}

void LoadFileList()
{
    FileList.clear();
    const QByteArray bytes = ReadWholeFile(RegistryFile(), MaxRegistryFileSize);
    for (const QByteArray &line : RegistryLines(bytes)) {
        // A line that is not a bare file name would point outside the data folder.
        const QString name = DecodeCp1251(line);
        if (!IsRegistrableName(name))
            continue;
        const QString path = DataFolder + name;
        if (!QFileInfo(path).isFile() || !CheckFileFormatOrWarn(path))
            continue;
        TListInfo info;
        if (ReadListInfoOrWarn(path, info))
            AddFileInfo(path, info);
    }
}

void CreateFileList()
{
    if (DataFolder.isEmpty() || !TrySafeReplaceFile(RegistryFile(), QByteArrayView()))
        ShowWarning(SaveRegistryWarning);
}

void SaveFileList()
{
    QByteArray bytes;
    for (const TEdtFileInfo &entry : std::as_const(FileList)) {
        bytes.append(EncodeCp1251(ExtractFileName(entry.FileName)));
        bytes.append("\r\n");
    }
    if (DataFolder.isEmpty()) {
        ShowWarning(SaveRegistryWarning);
        return;
    }
    // Every start of either program saves the registry; an unchanged one is not
    // rewritten, which spares two syncs of the disk at start-up.
    if (RegistryHolds(bytes))
        return;
    if (!TrySafeReplaceFile(RegistryFile(), bytes))
        ShowWarning(SaveRegistryWarning);
}

void ScanDataFolder()
{
    // Hidden files count; pipes, sockets, devices and dangling links are no lists
    // (opening a pipe would wait for a writer for ever).
    const QStringList names = QDir(DataFolder).entryList(
        {QStringLiteral("*") + QLatin1String(ListFileExt)}, QDir::Files | QDir::Hidden | QDir::CaseSensitive,
        QDir::Unsorted);
    for (const QString &name : names) {
        // A file whose name has no Windows-1251 form could not stand in the registry file.
        if (ExtractFileExt(name) != QLatin1String(ListFileExt) || !IsRegistrableName(name))
            continue;
        const QString path = DataFolder + name;
        if (!IsFileListed(path))
            ScanListFile(path);
    }
}

void RemoveEmptyLists()
{
    TFileList kept;
    for (const TEdtFileInfo &entry : std::as_const(FileList))
        if (QuestionCountOrZero(entry.FileName) > 0)
            kept.append(entry);
    FileList = kept;
}

bool IsFileListed(const QString &Path)
{
    for (const TEdtFileInfo &entry : std::as_const(FileList))
        if (entry.FileName == Path)
            return true;
    return false;
}

void AddFileInfo(const QString &Path, const TListInfo &Info)
{
    FileList.append({Path, Info});
}

void DeleteFileInfo(int Index)
{
    ListEntry(Index);
    FileList.removeAt(Index);
}

int GetFreeFileNumber()
{
    // Any existing entry takes the name, a folder or a link as much as a file.
    int n = 0;
    while (QFileInfo::exists(NumberedListPath(n)) || QFileInfo(NumberedListPath(n)).isSymLink())
        ++n;
    return n;
}

// ---------------------------------------------------------------------------
// Operations of both programs

void RefreshFileList(bool PruneEmpty)
{
    if (DataFolder.isEmpty() || !QFileInfo(DataFolder).isDir())
        return;
    OpenFileList();
    ScanDataFolder();
    if (PruneEmpty)
        RemoveEmptyLists();
    SaveFileList();
}

void GetListNames(QStringList &Strings)
{
    Strings.clear();
    for (const TEdtFileInfo &entry : std::as_const(FileList))
        Strings.append(entry.Info.Name);
}

QString GetListComment(int Index)
{
    return ListEntry(Index).Info.Comment;
}

// ---------------------------------------------------------------------------
// Operations on whole lists (editor)

void CreateList(const TListInfo &Info)
{
    if (DataFolder.isEmpty()) {
        ShowWarning(NoDataFolderCreate);
        return;
    }
    const QString path = NumberedListPath(GetFreeFileNumber());
    const QByteArray info = ListInfoToBytes(Info);
    QByteArray image = FileHeader() + info;
    AppendLE32(image, EmptyListFileSize);
    SafeReplaceFile(path, image); // a failure reaches the caller before anything is registered
    // The registry holds the description as the file does (cut and encoded).
    AddFileInfo(path, ListInfoFromBytes(info));
    SaveFileList();
}

void DeleteList(int Index)
{
    if (!QFile::remove(ListEntry(Index).FileName)) {
        ShowWarning(DeleteListWarning);
        return;
    }
    DeleteFileInfo(Index);
    SaveFileList();
}

bool ImportList(const QString &Path)
{
    if (DataFolder.isEmpty()) {
        ShowWarning(NoDataFolderImport);
        return false;
    }
    if (ExtractFileExt(Path).toLower() != QLatin1String(ListFileExt)) {
        ShowWarning(WrongExtensionWarning);
        return false;
    }
    if (LiesInDataFolder(Path)) {
        ShowWarning(InDataFolderWarning(ImportFromDataFolder));
        return false;
    }
    // The file is read once and checked whole before anything is copied: a damaged
    // list is refused with the problem in the chosen file, and what is checked is
    // what is copied.
    QByteArray image = ReadWholeFile(Path, MaxListFileSize);
    const TListFileCheck check = CheckListImage(Path, image, 1);
    if (!check.Sound()) {
        ShowWarning(check.Problems.first());
        return false;
    }
    UpgradeListImage(image);
    const QString target = NumberedListPath(GetFreeFileNumber());
    // Never over an existing file; a failed copy leaves nothing behind and says nothing.
    if (QFileInfo::exists(target) || !TrySafeReplaceFile(target, image))
        return false;
    AddFileInfo(target, ListInfoFromBytes(QByteArrayView(image).sliced(ListInfoOffset, ListInfoSize)));
    SaveFileList();
    return true;
}

bool ExportList(int Index, const QString &Path)
{
    const QString source = ListEntry(Index).FileName;
    if (LiesInDataFolder(Path)) {
        ShowWarning(InDataFolderWarning(ExportToDataFolder));
        return false;
    }
    return SafeCopyFile(source, Path, true /*overwrite*/);
}
