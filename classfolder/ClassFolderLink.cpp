#include "classfolder/ClassFolderLink.h"
#include "classfolder/ClassFolder.h"
#include "classfolder/JournalOutbox.h"
#include "platform/VelmoError.h"

#include <QDir>
#include <QThread>
#include <QTimer>

namespace {
// How long closing waits for the class folder's thread before leaving it behind.
constexpr int CloseWaitMs = 3000;
} // namespace

ClassFolderLink::ClassFolderLink(const QString &classFolder, const QString &cacheFolder, JournalOutbox &outbox,
                                 QObject *parent, int retryMs)
    : QObject(parent), m_classFolder(classFolder), m_cacheFolder(cacheFolder), m_outbox(outbox),
      m_thread(new QThread), m_worker(new QObject), m_retry(new QTimer(this))
{
    m_worker->moveToThread(m_thread);
    m_thread->start();
    m_retry->setInterval(retryMs);
    connect(m_retry, &QTimer::timeout, this, &ClassFolderLink::runDelivery);
}

ClassFolderLink::~ClassFolderLink()
{
    m_thread->quit();
    if (m_thread->wait(CloseWaitMs)) {
        delete m_worker;
        delete m_thread;
    }
    // Otherwise the thread is stuck on a server that hangs: it is left to end with
    // the process, since a running thread cannot be destroyed.
}

void ClassFolderLink::tellUnreachable()
{
    if (!std::exchange(m_toldUnreachable, true))
        Q_EMIT unreachable();
}

void ClassFolderLink::refresh()
{
    QMetaObject::invokeMethod(m_worker, [this] {
        const ClassListsUpdate update = updateClassLists(m_classFolder, m_cacheFolder);
        const QStringList roster = update.reachable ? readRoster(m_classFolder) : QStringList();
        QMetaObject::invokeMethod(this, [this, update, roster] {
            if (!update.reachable)
                tellUnreachable();
            Q_EMIT listsUpdated(update);
            Q_EMIT rosterRead(roster);
        });
    });
}

void ClassFolderLink::deliver(const QString &fileName)
{
    m_resultsFile = fileName;
    runDelivery();
}

void ClassFolderLink::runDelivery()
{
    if (m_resultsFile.isEmpty())
        return;
    const QString target =
        QDir(QDir(m_classFolder).filePath(QString::fromUtf8(ClassResultsFolder))).filePath(m_resultsFile);
    QMetaObject::invokeMethod(m_worker, [this, target] {
        bool delivered = true;
        try {
            m_outbox.deliver(target);
        } catch (const VelmoError &) {
            delivered = false;
        }
        const bool waiting = m_outbox.waiting();
        QMetaObject::invokeMethod(this, [this, delivered, waiting] {
            if (!delivered)
                tellUnreachable();
            if (waiting)
                m_retry->start();
            else
                m_retry->stop();
        });
    });
}
