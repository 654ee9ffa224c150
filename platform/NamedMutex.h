#pragma once
#include <QString>
#include <memory>

// A named system mutex as the two programs use it: only its existence counts.
// A mutex exists while some process holds a handle to it, and the system closes
// a process's handles when it ends, however it ends.
//
// Here a mutex is a per-user lock file in $XDG_RUNTIME_DIR held with flock():
// every handle holds a shared lock; a probe asks for an exclusive lock without
// waiting and gives it back at once, so probing never leaves a lock taken.
class TMutexHandle
{
public:
    ~TMutexHandle(); // closes the handle
    TMutexHandle(const TMutexHandle &) = delete;
    TMutexHandle &operator=(const TMutexHandle &) = delete;

private:
    friend std::unique_ptr<TMutexHandle> OpenNamedMutex(const QString &);
    friend std::unique_ptr<TMutexHandle> CreateNamedMutex(const QString &);
    explicit TMutexHandle(int fd) : FFd(fd) {}
    int FFd;
};

// True when a mutex of that name exists. Leaves no handle open.
bool MutexExists(const QString &name);

// A handle to an existing mutex, or null when none of that name exists.
std::unique_ptr<TMutexHandle> OpenNamedMutex(const QString &name);

// A handle to the mutex of that name, created when it does not exist yet.
// Null only when the system refuses (no usable runtime folder).
std::unique_ptr<TMutexHandle> CreateNamedMutex(const QString &name);

// The lock file that stands for a mutex name (for tests and diagnostics).
QString MutexLockPath(const QString &name);
