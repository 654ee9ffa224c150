#pragma once
#include <QString>
#include <stdexcept>

// The one error type for failures that travel up to a window's handler:
// a file that cannot be read or written, a damaged list file, a picture that
// cannot be decoded. The message is Russian, ready for a message box, and
// names the file when there is one.
class EVelmoError : public std::runtime_error
{
public:
    explicit EVelmoError(const QString &message);
    const QString &Message() const noexcept { return FMessage; }

private:
    QString FMessage;
};

// Common messages, so every reader words the same failure the same way.
QString ReadErrorMessage(const QString &path);
QString DamagedFileMessage(const QString &path, const QString &detail = QString());
QString WriteErrorMessage(const QString &path);
