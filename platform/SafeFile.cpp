#include "platform/SafeFile.h"
#include "platform/VelmoError.h"
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// Makes the rename itself durable: the folder's entry must reach the disk too.
void SyncFolderOf(const QString &path)
{
#ifdef Q_OS_UNIX
    const QByteArray dir = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(path);
#endif
}

} // namespace

TSafeWriteFaults &SafeWriteFaults()
{
    static TSafeWriteFaults faults;
    return faults;
}

void SafeReplaceFile(const QString &path, QByteArrayView data)
{
    const TSafeWriteFaults &faults = SafeWriteFaults();
    QSaveFile file(path);
    // Never fall back to writing the target in place: that is what loses files.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        throw EVelmoError(WriteErrorMessage(path));

    int writeNumber = 0;
    for (qsizetype pos = 0; pos < data.size(); pos += SafeWriteChunk) {
        ++writeNumber;
        if (faults.BeforeWrite)
            faults.BeforeWrite(writeNumber);
        const QByteArrayView chunk = data.sliced(pos, std::min(SafeWriteChunk, data.size() - pos));
        const qint64 written = faults.FailWrite == writeNumber ? -1 : file.write(chunk.data(), chunk.size());
        if (written != chunk.size()) {
            file.cancelWriting();
            throw EVelmoError(WriteErrorMessage(path));
        }
    }
    // commit() can report success for a file cut short by a full disk, so the
    // buffered bytes are pushed out and checked first.
    if (faults.FailFlush || !file.flush()) {
        file.cancelWriting();
        throw EVelmoError(WriteErrorMessage(path));
    }
    if (faults.FailRename) {
        file.cancelWriting();
        file.commit(); // discards the temporary file
        throw EVelmoError(WriteErrorMessage(path));
    }
    if (!file.commit())
        throw EVelmoError(WriteErrorMessage(path));
    SyncFolderOf(path);
}

bool TrySafeReplaceFile(const QString &path, QByteArrayView data) noexcept
{
    try {
        SafeReplaceFile(path, data);
        return true;
    } catch (const EVelmoError &) {
        return false;
    }
}

bool SafeCopyFile(const QString &source, const QString &target, bool overwrite) noexcept
{
    try {
        if (!overwrite && QFileInfo::exists(target))
            return false;
        SafeReplaceFile(target, ReadWholeFile(source));
        return true;
    } catch (const EVelmoError &) {
        return false;
    }
}

void OverwriteFileBytes(const QString &path, qint64 pos, QByteArrayView bytes)
{
    QFile file(path);
    // Not WriteOnly, which truncates; ExistingOnly: a missing file is an error, never a new one.
    if (SafeWriteFaults().FailOverwrite || !file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        throw EVelmoError(WriteErrorMessage(path));
    if (pos < 0 || file.size() - pos < bytes.size())
        return;
    if (!file.seek(pos) || file.write(bytes.data(), bytes.size()) != bytes.size() || !file.flush())
        throw EVelmoError(WriteErrorMessage(path));
}

QByteArray ReadWholeFile(const QString &path, qint64 maxSize)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EVelmoError(ReadErrorMessage(path));
    const qint64 size = file.size();
    if (size > maxSize)
        throw EVelmoError(DamagedFileMessage(path, QStringLiteral("файл слишком велик")));
    QByteArray bytes(size, Qt::Uninitialized);
    qint64 got = 0;
    while (got < size) {
        const qint64 n = file.read(bytes.data() + got, size - got);
        if (n <= 0)
            throw EVelmoError(ReadErrorMessage(path));
        got += n;
    }
    return bytes;
}
