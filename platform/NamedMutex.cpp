#include "platform/NamedMutex.h"
#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString RuntimeFolder()
{
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg) && QDir(xdg).exists())
        return xdg;
    // No runtime folder: a private folder of this user under the temporary folder.
    const QString fallback = QDir::tempPath() + QStringLiteral("/velmo-%1").arg(::getuid());
    const QByteArray native = QFile::encodeName(fallback);
    ::mkdir(native.constData(), 0700);
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return QString();
    return fallback;
}

// Mutex names may hold any characters; the file name keeps only harmless ones.
QString LockFileName(const QString &name)
{
    QString safe;
    for (QChar c : name)
        safe += (c.isLetterOrNumber() && c.unicode() < 0x80) || c == QLatin1Char('-') || c == QLatin1Char('.')
                    ? c
                    : QLatin1Char('_');
    return safe + QStringLiteral(".lock");
}

int OpenLockFile(const QString &name)
{
    const QString path = MutexLockPath(name);
    if (path.isEmpty())
        return -1;
    return ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
}

int FlockRetrying(int fd, int operation)
{
    int rc;
    do
        rc = ::flock(fd, operation);
    while (rc != 0 && errno == EINTR);
    return rc;
}

} // namespace

QString MutexLockPath(const QString &name)
{
    const QString folder = RuntimeFolder();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + LockFileName(name);
}

TMutexHandle::~TMutexHandle()
{
    if (FFd >= 0)
        ::close(FFd); // closing the descriptor releases its lock
}

bool MutexExists(const QString &name)
{
    const int fd = OpenLockFile(name);
    if (fd < 0)
        return false;
    const bool free = FlockRetrying(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return !free;
}

std::unique_ptr<TMutexHandle> OpenNamedMutex(const QString &name)
{
    const int fd = OpenLockFile(name);
    if (fd < 0)
        return nullptr;
    if (FlockRetrying(fd, LOCK_EX | LOCK_NB) == 0) {
        ::close(fd); // nobody holds it: there is no such mutex
        return nullptr;
    }
    if (FlockRetrying(fd, LOCK_SH) != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<TMutexHandle>(new TMutexHandle(fd));
}

std::unique_ptr<TMutexHandle> CreateNamedMutex(const QString &name)
{
    const int fd = OpenLockFile(name);
    if (fd < 0)
        return nullptr;
    // A probe holds its exclusive lock only for an instant, so this wait is short.
    if (FlockRetrying(fd, LOCK_SH) != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<TMutexHandle>(new TMutexHandle(fd));
}
