#pragma once
// The folder a build writes into, and how a build gets there without losing a
// file it did not make. The folder may hold other files of its owner (a teacher's
// own lists beside the built ones); a build replaces or removes only the files of
// the previous build, which are the ones the folder's registry names, and the
// registry itself. The new lists are written first into a fresh staging folder
// beside the target, so a build that fails half way leaves the target as it was.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class BuildFolder
{
public:
    // Prepares path for a build of the list files listFileNames: refuses (with
    // VelmoError and a Russian message) a program's data folder, a path that is
    // not a folder, and a folder that holds a file of one of these names that no
    // previous build made; then creates the folder when missing and the staging
    // folder beside it.
    BuildFolder(const QString &path, const QStringList &listFileNames);
    ~BuildFolder();
    BuildFolder(const BuildFolder &) = delete;
    BuildFolder &operator=(const BuildFolder &) = delete;

    // The empty staging folder that receives the new lists and their registry.
    QString stagingPath() const;

    // Puts the staged lists, then the staged registry, into the folder, and removes
    // the files of the previous build that this build did not make again.
    void install();

private:
    QString m_path;
    QStringList m_listFileNames;
    QStringList m_previousBuild;
    std::unique_ptr<QTemporaryDir> m_staging;
};
