// The data folder and its first-run seeding.
#include "platform/Cp1251.h"
#include "platform/Folders.h"
#include "platform/SafeFile.h"
#include "platform/VelmoError.h"
#include "store/StoreInternal.h"
#include "store/AppDataFolders.h"
#include "store/ListStore.h"
#include <QDir>
#include <QFileInfo>

namespace {
const QString DataFolderName = QStringLiteral("VEditor Data");
} // namespace

QString ListStore::seedFolder() const
{
    return m_seedFolder.isEmpty() ? getSeedFolder() : m_seedFolder;
}

void ListStore::setSeedFolder(const QString &folder)
{
    m_seedFolder = folder.isEmpty() ? QString() : addBackslash(folder);
}

ListStore::ListStore(const QString &folder) : m_dataFolder(folder.isEmpty() ? QString() : addBackslash(folder)) {}

void ListStore::initDataFolder()
{
    m_dataFolder = getAppDataDir();
    if (!m_dataFolder.isEmpty())
        m_dataFolder = m_dataFolder + DataFolderName + PathDelim;
}

void ListStore::checkDataFolder()
{
    if (m_dataFolder.isEmpty() || QFileInfo(m_dataFolder).isDir())
        return;
    if (!QDir().mkpath(m_dataFolder)) {
        m_dataFolder.clear();
        return;
    }
    copyDefaultData();
}

void ListStore::copyDefaultData()
{
    // Each copy goes through a safe replace, so a seeded file is whole or absent.
    // A seed folder that cannot be read leaves the data folder as it is: the
    // programs then start with whatever it holds, as after a partial seeding.
    const QString seeds = seedFolder();
    const QString seedRegistry = store::registryFileOf(seeds);
    QByteArray registry;
    try {
        registry = readWholeFile(seedRegistry, store::MaxRegistryFileSize);
    } catch (const VelmoError &) {
        return;
    }
    for (const QByteArray &line : store::registryLines(registry)) {
        const QString name = decodeCp1251(line);
        if (store::isRegistrableName(name))
            safeCopyFile(seeds + name, m_dataFolder + name, true /*overwrite*/);
    }
    safeCopyFile(seedRegistry, store::registryFileOf(m_dataFolder), true /*overwrite*/);
}

void ListStore::startStore()
{
    initDataFolder();
    checkDataFolder();
}
