#include "platform/NamedMutex.h"
#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString runtimeFolder()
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
QString lockFileName(const QString &name)
{
    QString safe;
    for (QChar c : name)
        safe += (c.isLetterOrNumber() && c.unicode() < 0x80) || c == QLatin1Char('-') || c == QLatin1Char('.')
                    ? c
                    : QLatin1Char('_');
    return safe + QStringLiteral(".lock");
}

int openLockFile(const QString &name, int flags)
{
    const QString path = mutexLockPath(name);
    if (path.isEmpty())
        return -1;
    return ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC | O_NOFOLLOW, 0600);
}

// The whole lock file, as a lock request of the given type.
struct flock wholeFile(short type)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET; // start 0, length 0: the whole file; l_pid stays 0 for OFD locks
    return lock;
}

enum class LockResult { Taken, HeldByOther, Failed };

// Places a lock on the open file description; waits for it only when asked.
LockResult lock(int fd, short type, bool wait)
{
    struct flock lock = wholeFile(type);
    int rc;
    do
        rc = ::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock);
    while (rc != 0 && errno == EINTR);
    if (rc == 0)
        return LockResult::Taken;
    return errno == EAGAIN || errno == EACCES ? LockResult::HeldByOther : LockResult::Failed;
}

// True when a descriptor other than fd's own holds a lock on the file.
bool heldElsewhere(int fd)
{
    struct flock lock = wholeFile(F_WRLCK); // an exclusive lock conflicts with any other
    return ::fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

} // namespace

QString mutexLockPath(const QString &name)
{
    const QString folder = runtimeFolder();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + lockFileName(name);
}

MutexHandle::~MutexHandle()
{
    if (m_fd >= 0)
        ::close(m_fd); // closing the descriptor releases its lock
}

bool mutexExists(const QString &name)
{
    const int fd = openLockFile(name, O_RDONLY); // no file: no mutex, and none is made
    if (fd < 0)
        return false;
    const bool exists = heldElsewhere(fd);
    ::close(fd);
    return exists;
}

std::unique_ptr<MutexHandle> openNamedMutex(const QString &name)
{
    const int fd = openLockFile(name, O_RDWR);
    if (fd < 0)
        return nullptr;
    // A shared lock joins the holders; it is kept only when another holder is
    // still there once it is taken, so a mutex that went away is not revived.
    if (!heldElsewhere(fd) || lock(fd, F_RDLCK, true /*wait*/) != LockResult::Taken || !heldElsewhere(fd)) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<MutexHandle>(new MutexHandle(fd));
}

std::unique_ptr<MutexHandle> createNamedMutex(const QString &name, bool *alreadyExists)
{
    if (alreadyExists)
        *alreadyExists = false;
    const int fd = openLockFile(name, O_RDWR | O_CREAT);
    if (fd < 0)
        return nullptr;
    // The exclusive lock is granted to exactly one of any number of simultaneous
    // callers, and only when no handle exists; it is then turned into a shared one
    // in place, so no other caller can come between.
    const LockResult exclusive = lock(fd, F_WRLCK, false /*no wait*/);
    if (alreadyExists)
        *alreadyExists = exclusive == LockResult::HeldByOther;
    // Another caller holds an exclusive lock only for the instant of its own
    // creation, so waiting for the shared lock is short.
    if (exclusive == LockResult::Failed
        || lock(fd, F_RDLCK, exclusive == LockResult::HeldByOther /*wait*/) != LockResult::Taken) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<MutexHandle>(new MutexHandle(fd));
}
