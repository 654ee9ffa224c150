#pragma once
#include <QString>
#include <memory>

// The single-instance mutexes of the two programs: each holds its own and refuses
// to start while the other's exists.
inline const QString PupilMutexName = QStringLiteral("Velmo by Lorvat Software Development");
inline const QString EditorMutexName = QStringLiteral("Velmo QEditor by Lorvat Software Development");

// A named system mutex as the two programs use it: only its existence counts.
// A mutex exists while some process holds a handle to it, and the system closes
// a process's handles when it ends, however it ends.
//
// Here a mutex is a per-user lock file in $XDG_RUNTIME_DIR with an open-file-
// description lock (fcntl F_OFD_SETLK) on it: every handle holds a shared lock,
// which the kernel drops when the handle's descriptor closes or its process dies.
// Creating takes an exclusive lock without waiting, so whether the mutex existed
// is decided in one step that two simultaneous starts cannot both win, and then
// turns it into a shared one. A probe only asks the kernel whether a lock is held
// (F_OFD_GETLK) and takes none, so probes never disturb a start or each other.
class MutexHandle
{
public:
    ~MutexHandle(); // closes the handle
    MutexHandle(const MutexHandle &) = delete;
    MutexHandle &operator=(const MutexHandle &) = delete;

private:
    friend std::unique_ptr<MutexHandle> openNamedMutex(const QString &);
    friend std::unique_ptr<MutexHandle> createNamedMutex(const QString &, bool *);
    explicit MutexHandle(int fd) : m_fd(fd) {}
    int m_fd;
};

// True when a mutex of that name exists. Takes no lock and leaves no handle open.
bool mutexExists(const QString &name);

// A handle to an existing mutex, or null when none of that name exists. Joining
// takes a shared lock before it knows the mutex is still there, so a program's
// start uses createNamedMutex instead.
std::unique_ptr<MutexHandle> openNamedMutex(const QString &name);

// A handle to the mutex of that name, created when it does not exist yet. With
// alreadyExists given, says whether it existed before this call (held by another
// handle), decided atomically: of several processes creating it at once, exactly
// one is told it did not exist. This is a program's single-instance test.
// Null only when the system refuses (no usable runtime folder, no locks); then
// alreadyExists is true only when another handle was seen all the same.
std::unique_ptr<MutexHandle> createNamedMutex(const QString &name, bool *alreadyExists = nullptr);

// The lock file that stands for a mutex name (for tests and diagnostics).
QString mutexLockPath(const QString &name);
