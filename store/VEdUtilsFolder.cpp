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

namespace {
const QString DataFolderName = QStringLiteral("VEditor Data");
} // namespace

QString TListStore::SeedFolder() const
{
    return FSeedFolder.isEmpty() ? GetSeedFolder() : FSeedFolder;
}

void TListStore::SetSeedFolder(const QString &Folder)
{
    FSeedFolder = Folder.isEmpty() ? QString() : AddBackslash(Folder);
}

TListStore::TListStore(const QString &Folder) : FDataFolder(Folder.isEmpty() ? QString() : AddBackslash(Folder)) {}

void TListStore::InitDataFolder()
{
    FDataFolder = GetAppDataDir();
    if (!FDataFolder.isEmpty())
        FDataFolder = FDataFolder + DataFolderName + PathDelim;
}

void TListStore::CheckDataFolder()
{
    if (FDataFolder.isEmpty() || QFileInfo(FDataFolder).isDir())
        return;
    if (!QDir().mkpath(FDataFolder)) {
        FDataFolder.clear();
        return;
    }
    CopyDefaultData();
}

void TListStore::CopyDefaultData()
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
            SafeCopyFile(seedFolder + name, FDataFolder + name, true /*overwrite*/);
    }
    SafeCopyFile(seedRegistry, store::RegistryFileOf(FDataFolder), true /*overwrite*/);
}

void TListStore::StartStore()
{
    InitDataFolder();
    CheckDataFolder();
}
