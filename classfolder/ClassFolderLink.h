#pragma once
// The pupil program's link to the class folder, kept off the window's thread: a
// server that hangs (a stopped server can make its mount block for many seconds)
// never freezes the window, the clock or a task. Every read and write of the class
// folder runs on a thread of its own, one after another; what it finds comes back
// as signals on the window's thread.
#include "classfolder/ClassLists.h"
#include "classfolder/JournalOutbox.h"
#include <QObject>
#include <QStringList>

class QThread;
class QTimer;

// What runs on the link's thread; it outlives a link whose thread is stuck on a
// hanging server when the program closes.
class ClassFolderWork : public QObject
{
    Q_OBJECT
public:
    ClassFolderWork(const QString &classFolder, const QString &cacheFolder, const QString &outboxFolder);

    const QString classFolder;
    const QString cacheFolder;
    JournalOutbox outbox; // safe to add to from any thread

    void refresh();
    void deliver();
    void fetchHistory(const QString &pupil, const QString &computer, const QString &historyFolder);

Q_SIGNALS:
    void refreshed(const ClassListsUpdate &update, const QStringList &roster);
    void historyFetched();
    void deliveryDone(bool delivered, bool waiting);
};

class ClassFolderLink : public QObject
{
    Q_OBJECT
public:
    // A link to classFolder, with its lists cached in cacheFolder and the journal
    // rows waiting in outboxFolder; retryMs between delivery attempts while rows wait.
    ClassFolderLink(const QString &classFolder, const QString &cacheFolder, const QString &outboxFolder,
                    QObject *parent = nullptr, int retryMs = 60000);
    ~ClassFolderLink() override;

    const QString &classFolder() const { return m_work->classFolder; }
    // Whether journal rows wait for delivery (local files only).
    bool rowsWaiting() const { return m_work->outbox.waiting(); }
    // Adds a task's rows to the outbox for the pupil's journal named journal (local
    // files only); throws VelmoError when the outbox cannot be written.
    void addRows(const QList<JournalRow> &rows, const QString &journal) { m_work->outbox.add(rows, journal); }
    // Brings the cached lists up to date (listsUpdated) and reads the roster (rosterRead).
    void refresh();
    // Delivers the waiting journal rows, each to its pupil's journal in Результаты/;
    // while rows wait it tries again every retryMs.
    void deliver();
    // Copies the newest part of the pupil's journals from the class's other computers
    // into historyFolder (historyFetched), for the adaptive choice of questions;
    // what historyFolder held before goes.
    void fetchHistory(const QString &pupil, const QString &computer, const QString &historyFolder);

Q_SIGNALS:
    void historyFetched();
    void listsUpdated(const ClassListsUpdate &update);
    void rosterRead(const QStringList &names);
    // The class folder could not be read or written; said once a run.
    void unreachable();

private:
    void tellUnreachable();

    QThread *m_thread;
    ClassFolderWork *m_work; // lives on m_thread: work queued to it runs there, in order
    QTimer *m_retry;
    bool m_toldUnreachable = false;
};
