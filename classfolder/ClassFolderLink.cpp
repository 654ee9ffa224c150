/*
 * Keeps every class-folder job on one worker thread and brings the results back to the owner's
 * thread. The link's public calls queue lambdas onto ClassFolderWork, which lives on m_thread, so
 * jobs run one at a time in the order they were asked. The work's signals reach the link as queued
 * connections because the link is their receiving context. A failed refresh or delivery raises
 * unreachable at most once per link, and while the outbox holds rows a timer keeps asking for
 * delivery.
 */
#include "classfolder/ClassFolderLink.h"
#include "classfolder/ClassFolder.h"
#include "platform/SafeFile.h"
#include "platform/VelmoError.h"

#include <QFile>

#include <QDir>
#include <QThread>
#include <QTimer>

namespace {
// How long closing waits for the class folder's thread before leaving it behind.
constexpr int CloseWaitMs = 3000;
} // namespace

ClassFolderWork::ClassFolderWork(const QString &classFolder, const QString &cacheFolder, const QString &outboxFolder)
    : classFolder(classFolder), cacheFolder(cacheFolder), outbox(outboxFolder)
{
}

void ClassFolderWork::refresh()
{
    const ClassListsUpdate update = updateClassLists(classFolder, cacheFolder);
    // The roster is read only when the lists folder was reachable; otherwise listeners get an
    // empty roster alongside the cached lists.
    Q_EMIT refreshed(update, update.reachable ? readRoster(classFolder) : QStringList());
}

void ClassFolderWork::deliver()
{
    bool delivered = true;
    try {
        // A VelmoError marks the folder unreachable, but waiting() is checked either way, so rows
        // still waiting keep the retry timer running.
        outbox.deliver(QDir(classFolder).filePath(QString::fromUtf8(ClassResultsFolder)));
    } catch (const VelmoError &) {
        delivered = false;
    }
    Q_EMIT deliveryDone(delivered, outbox.waiting());
}

void ClassFolderWork::fetchHistory(const QString &pupil, const QString &computer, const QString &historyFolder)
{
    const QDir results(QDir(classFolder).filePath(QString::fromUtf8(ClassResultsFolder)));
    // Without a results folder it returns at once: historyFolder is left untouched and
    // historyFetched is not emitted.
    if (!results.exists())
        return;
    const QStringList names =
        otherComputersJournals(results.entryList({QStringLiteral("*.csv")}, QDir::Files), pupil, computer);
    QDir().mkpath(historyFolder);
    // Files that are not among names are removed, so historyFolder ends up holding only the other
    // computers' current journals.
    for (const QString &old : QDir(historyFolder).entryList(QDir::Files))
        if (!names.contains(old))
            QFile::remove(QDir(historyFolder).filePath(old));
    for (const QString &name : names) {
        QFile file(results.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // The newest rows only, starting at a line, as the journal's reader takes them.
        const qint64 from = std::max<qint64>(0, file.size() - MaxClassHistoryRead);
        if (!file.seek(from))
            continue;
        QByteArray bytes = file.read(MaxClassHistoryRead);
        if (from > 0)
            bytes.remove(0, bytes.indexOf('\n') + 1);
        try {
            safeReplaceFile(QDir(historyFolder).filePath(name), bytes);
        } catch (const VelmoError &) {
        }
    }
    Q_EMIT historyFetched();
}

ClassFolderLink::ClassFolderLink(const QString &classFolder, const QString &cacheFolder, const QString &outboxFolder,
                                 QObject *parent, int retryMs)
    : QObject(parent), m_thread(new QThread), m_work(new ClassFolderWork(classFolder, cacheFolder, outboxFolder)),
      m_retry(new QTimer(this))
{
    // m_work has no parent, which moveToThread requires; from here on its queued jobs run on
    // m_thread.
    m_work->moveToThread(m_thread);
    m_thread->start();
    m_retry->setInterval(retryMs);
    connect(m_retry, &QTimer::timeout, this, &ClassFolderLink::deliver);
    connect(m_work, &ClassFolderWork::refreshed, this, [this](const ClassListsUpdate &update, const QStringList &roster) {
        if (!update.reachable)
            tellUnreachable();
        Q_EMIT listsUpdated(update);
        Q_EMIT rosterRead(roster);
    });
    connect(m_work, &ClassFolderWork::historyFetched, this, &ClassFolderLink::historyFetched);
    // start() restarts a running timer, so each attempt that leaves rows waiting schedules the
    // next one retryMs later.
    connect(m_work, &ClassFolderWork::deliveryDone, this, [this](bool delivered, bool waiting) {
        if (!delivered)
            tellUnreachable();
        if (waiting)
            m_retry->start();
        else
            m_retry->stop();
    });
}

ClassFolderLink::~ClassFolderLink()
{
    m_thread->quit();
    if (m_thread->wait(CloseWaitMs)) {
        // The work is deleted only after wait confirms that the thread has finished, since the
        // work lives on that thread.
        delete m_work;
        delete m_thread;
    }
    // Otherwise the thread is stuck on a server that hangs: it and its work are left
    // to end with the process, since a running thread cannot be destroyed.
}

void ClassFolderLink::tellUnreachable()
{
    // std::exchange returns the previous flag, so only the first failure in the link's life emits.
    if (!std::exchange(m_toldUnreachable, true))
        Q_EMIT unreachable();
}

void ClassFolderLink::refresh()
{
    // The call returns at once; the job runs on m_work's thread after any jobs queued before it.
    QMetaObject::invokeMethod(m_work, [work = m_work] { work->refresh(); });
}

void ClassFolderLink::deliver()
{
    QMetaObject::invokeMethod(m_work, [work = m_work] { work->deliver(); });
}

void ClassFolderLink::fetchHistory(const QString &pupil, const QString &computer, const QString &historyFolder)
{
    QMetaObject::invokeMethod(m_work, [work = m_work, pupil, computer, historyFolder] {
        work->fetchHistory(pupil, computer, historyFolder);
    });
}
