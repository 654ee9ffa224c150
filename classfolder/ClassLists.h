#pragma once
// The class's lists as the pupil program offers them: copies of the files in the
// class folder's Списки/ kept in a local cache, so that questions are read from
// the cache and a server that goes away mid-task does not stop the task.
#include <QList>
#include <QString>
#include <QStringList>

class QDir;

// The largest published list copied into the cache.
inline constexpr qint64 MaxClassListSize = qint64(512) << 20;
// The most published lists taken, in their order.
inline constexpr int MaxClassLists = 200;

struct ClassList
{
    QString path; // the copy in the cache
    QString name; // the list's own name, as the selector shows it
    bool operator==(const ClassList &) const = default;
};

// Whether name can be a published list's file name: a plain name ending in ".vqe",
// naming a file directly in Списки/ (no folder, no "..", no hidden file).
bool isListFileName(const QString &name);
// The list files of a Списки/ folder in the class's order: those its order file
// ("VEdtFLst.vdt") names that are there, then the others by name; at most
// MaxClassLists. Blocks while a server hangs.
QStringList publishedNames(const QDir &published);

// The lists last copied into cacheFolder, in the class's order. Reads only the
// local cache.
QList<ClassList> cachedClassLists(const QString &cacheFolder);

struct ClassListsUpdate
{
    bool reachable = false; // the class folder's Списки/ could be read
    QList<ClassList> lists; // the cache's lists afterwards, in the class's order
    QStringList problems;   // what was wrong with published files, which are left out
};

// Brings the cache up to date with classFolder's Списки/: a list whose size or time
// differs from its copy is read, checked whole and, when its content differs,
// copied in (replacing the copy safely); lists no longer published leave the cache.
// A damaged or hostile file is refused with a message and never copied. When the
// folder cannot be read the cache stays as it was. Blocks while a server hangs:
// call it off the window's thread.
ClassListsUpdate updateClassLists(const QString &classFolder, const QString &cacheFolder);
