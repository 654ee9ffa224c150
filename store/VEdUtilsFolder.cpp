// The data folder and its first-run seeding.
#include "platform/Cp1251.h"
#include "platform/Folders.h"
#include "platform/SafeFile.h"
#include "platform/VelmoError.h"
#include "store/StoreInternal.h"
#include "store/VAppDUtl.h"
#include "store/VEdUtils.h"
#include <QDir>
#include <QFileInfo>

TFileList FileList;
QString DataFolder;

namespace {
const QString DataFolderName = QStringLiteral("VEditor Data");

QString &SeedFolderSetting()
{
    static QString folder;
    return folder;
}
} // namespace

QString SeedFolder()
{
    return SeedFolderSetting().isEmpty() ? GetSeedFolder() : SeedFolderSetting();
}

void SetSeedFolder(const QString &Folder)
{
    SeedFolderSetting() = Folder.isEmpty() ? QString() : AddBackslash(Folder);
}

void InitDataFolder()
{
    DataFolder = GetAppDataDir();
    if (!DataFolder.isEmpty())
        DataFolder = DataFolder + DataFolderName + PathDelim;
}

void CheckDataFolder()
{
    if (DataFolder.isEmpty() || QFileInfo(DataFolder).isDir())
        return;
    if (!QDir().mkpath(DataFolder)) {
        DataFolder.clear();
        return;
    }
    CopyDefaultData();
}

void CopyDefaultData()
{
    // Each copy goes through a safe replace, so a seeded file is whole or absent.
    // A seed folder that cannot be read leaves the data folder as it is: the
    // programs then start with whatever it holds, as after a partial seeding.
    const QString seedFolder = SeedFolder();
    const QString seedRegistry = store::RegistryFileOf(seedFolder);
    QByteArray registry;
    try {
        registry = ReadWholeFile(seedRegistry, store::MaxRegistryFileSize);
    } catch (const EVelmoError &) {
        return;
    }
    for (const QByteArray &line : store::RegistryLines(registry)) {
        const QString name = DecodeCp1251(line);
        if (store::IsRegistrableName(name))
            SafeCopyFile(seedFolder + name, DataFolder + name, true /*overwrite*/);
    }
    SafeCopyFile(seedRegistry, store::RegistryFileOf(DataFolder), true /*overwrite*/);
}

void StartStore()
{
    InitDataFolder();
    CheckDataFolder();
}

void FinishStore()
{
    FileList.clear();
    DataFolder.clear();
}
