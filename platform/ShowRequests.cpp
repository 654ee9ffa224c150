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
bool SocketAddress(const QString &MutexName, sockaddr_un &Address, QString &Path)
{
    const QString lock = MutexLockPath(MutexName);
    if (lock.isEmpty())
        return false;
    Path = lock.left(lock.lastIndexOf(QLatin1Char('.'))) + QStringLiteral(".show");
    const QByteArray native = QFile::encodeName(Path);
    if (native.size() >= int(sizeof(Address.sun_path)))
        return false;
    std::memset(&Address, 0, sizeof(Address));
    Address.sun_family = AF_UNIX;
    std::memcpy(Address.sun_path, native.constData(), size_t(native.size()));
    return true;
}

} // namespace

TShowRequests::TShowRequests(const QString &MutexName, QObject *Parent)
    : QObject(Parent)
{
    sockaddr_un address;
    if (!SocketAddress(MutexName, address, FPath))
        return;
    FSocket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (FSocket < 0)
        return;
    // Whoever holds the mutex owns the socket: one left by a copy that was killed goes.
    ::unlink(address.sun_path);
    if (::bind(FSocket, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0 || ::listen(FSocket, 4) != 0) {
        ::close(FSocket);
        FSocket = -1;
        return;
    }
    FNotifier = new QSocketNotifier(FSocket, QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, &TShowRequests::Accept);
}

TShowRequests::~TShowRequests()
{
    if (FSocket < 0)
        return;
    delete FNotifier;
    ::close(FSocket);
    ::unlink(QFile::encodeName(FPath).constData());
}

void TShowRequests::Accept()
{
    bool asked = false;
    for (int peer; (peer = ::accept4(FSocket, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
        ::close(peer); // the knock is the whole request
        asked = true;
    }
    if (asked)
        Q_EMIT ShowRequested();
}

bool AskRunningCopyToShow(const QString &MutexName)
{
    sockaddr_un address;
    QString path;
    if (!SocketAddress(MutexName, address, path))
        return false;
    const int peer = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (peer < 0)
        return false;
    int rc;
    do
        rc = ::connect(peer, reinterpret_cast<sockaddr *>(&address), sizeof(address));
    while (rc != 0 && errno == EINTR);
    ::close(peer);
    return rc == 0;
}
