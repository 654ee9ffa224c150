/*
 * Lets a running copy be asked to show its window by a second start, over a Unix stream socket
 * whose path comes from the single-instance mutex's lock file. The constructor binds and listens
 * at that path, and a QSocketNotifier calls accept whenever a connection waits; accept emits
 * ShowRequested. askRunningCopyToShow in the second start only connects and closes. m_socket stays
 * -1 unless bind and listen both succeed, and only then does the destructor close the socket and
 * remove its path.
 */
#include "platform/ShowRequests.h"
#include "platform/NamedMutex.h"
#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The socket's path: the mutex's lock file with another ending. False when it does
// not fit a socket address.
bool socketAddress(const QString &mutexName, sockaddr_un &address, QString &path)
{
    const QString lock = mutexLockPath(mutexName);
    if (lock.isEmpty())
        return false;
    // The lock file's last extension becomes ".show", so ".../x.lock" gives ".../x.show"; with no
    // dot at all, left(-1) keeps the whole path and ".show" is appended.
    path = lock.left(lock.lastIndexOf(QLatin1Char('.'))) + QStringLiteral(".show");
    const QByteArray native = QFile::encodeName(path);
    // sun_path needs room for the bytes plus a terminating zero, hence the refusal at equal size.
    if (native.size() >= int(sizeof(address.sun_path)))
        return false;
    // Zeroing first supplies that terminating zero after the copied bytes.
    std::memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    return true;
}

} // namespace

ShowRequests::ShowRequests(const QString &mutexName, QObject *parent)
    : QObject(parent)
{
    sockaddr_un address;
    if (!socketAddress(mutexName, address, m_path))
        return;
    // Non-blocking, so the accept loop ends when no connection is left instead of waiting.
    m_socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_socket < 0)
        return;
    // Whoever holds the mutex owns the socket: one left by a copy that was killed goes.
    ::unlink(address.sun_path);
    if (::bind(m_socket, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0 || ::listen(m_socket, 4) != 0) {
        ::close(m_socket);
        m_socket = -1;
        return;
    }
    m_notifier = new QSocketNotifier(m_socket, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &ShowRequests::accept);
}

ShowRequests::~ShowRequests()
{
    if (m_socket < 0)
        return;
    delete m_notifier;
    ::close(m_socket);
    ::unlink(QFile::encodeName(m_path).constData());
}

void ShowRequests::accept()
{
    bool asked = false;
    // Drains every pending connection, so several knocks arriving together give a single
    // ShowRequested.
    for (int peer; (peer = ::accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
        ::close(peer); // the knock is the whole request
        asked = true;
    }
    if (asked)
        Q_EMIT ShowRequested();
}

bool askRunningCopyToShow(const QString &mutexName)
{
    sockaddr_un address;
    QString path;
    if (!socketAddress(mutexName, address, path))
        return false;
    const int peer = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (peer < 0)
        return false;
    int rc;
    // Only an interrupted connect is retried; any other failure, such as no copy listening, ends
    // the loop with rc non-zero.
    do
        rc = ::connect(peer, reinterpret_cast<sockaddr *>(&address), sizeof(address));
    while (rc != 0 && errno == EINTR);
    ::close(peer);
    // True once the connection was made, which says nothing about whether the window was shown.
    return rc == 0;
}
