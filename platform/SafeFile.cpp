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

TSafeFileWriter::TSafeFileWriter(const QString &path) : FPath(path), FFile(std::make_unique<QSaveFile>(path))
{
    // Never fall back to writing the target in place: that is what loses files.
    FFile->setDirectWriteFallback(false);
    if (!FFile->open(QIODevice::WriteOnly))
        throw EVelmoError(ErrorKind::CannotWrite, path);
    FPending.reserve(SafeWriteChunk);
}

// Without Commit the temporary file is discarded with the QSaveFile.
TSafeFileWriter::~TSafeFileWriter() = default;

void TSafeFileWriter::Fail()
{
    FFile->cancelWriting();
    throw EVelmoError(ErrorKind::CannotWrite, FPath);
}

void TSafeFileWriter::WriteOut(QByteArrayView chunk)
{
    const TSafeWriteFaults &faults = SafeWriteFaults();
    ++FWriteNumber;
    if (faults.BeforeWrite)
        faults.BeforeWrite(FWriteNumber);
    const qint64 written = faults.FailWrite == FWriteNumber ? -1 : FFile->write(chunk.data(), chunk.size());
    if (written != chunk.size())
        Fail();
}

void TSafeFileWriter::Write(QByteArrayView data)
{
    FPos += data.size();
    // Whole chunks go out straight from data; only a chunk's first part waits in FPending.
    if (!FPending.isEmpty()) {
        const qsizetype take = std::min(SafeWriteChunk - FPending.size(), data.size());
        FPending.append(data.first(take));
        data = data.sliced(take);
        if (FPending.size() < SafeWriteChunk)
            return;
        WriteOut(FPending);
        FPending.clear();
    }
    while (data.size() >= SafeWriteChunk) {
        WriteOut(data.first(SafeWriteChunk));
        data = data.sliced(SafeWriteChunk);
    }
    FPending.append(data);
}

void TSafeFileWriter::Overwrite(qint64 pos, QByteArrayView data)
{
    Q_ASSERT(pos >= 0 && pos + data.size() <= FPos);
    const qint64 pendingStart = FPos - FPending.size();
    if (pos >= pendingStart) {
        FPending.replace(qsizetype(pos - pendingStart), data.size(), data.toByteArray());
        return;
    }
    // The bytes are out already: the last chunk follows them, then they are written again.
    if (!FPending.isEmpty()) {
        WriteOut(FPending);
        FPending.clear();
    }
    if (!FFile->seek(pos))
        Fail();
    WriteOut(data);
    if (!FFile->seek(FPos))
        Fail();
}

void TSafeFileWriter::Commit()
{
    const TSafeWriteFaults &faults = SafeWriteFaults();
    if (!FPending.isEmpty()) {
        WriteOut(FPending);
        FPending.clear();
    }
    // commit() can report success for a file cut short by a full disk, so the
    // buffered bytes are pushed out and checked first.
    if (faults.FailFlush || !FFile->flush())
        Fail();
    if (faults.FailRename) {
        FFile->cancelWriting();
        FFile->commit(); // discards the temporary file
        throw EVelmoError(ErrorKind::CannotWrite, FPath);
    }
    if (!FFile->commit())
        throw EVelmoError(ErrorKind::CannotWrite, FPath);
    SyncFolderOf(FPath);
}

void SafeReplaceFile(const QString &path, QByteArrayView data)
{
    TSafeFileWriter file(path);
    file.Write(data);
    file.Commit();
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
        throw EVelmoError(ErrorKind::CannotWrite, path);
    if (pos < 0 || file.size() - pos < bytes.size())
        return;
    if (!file.seek(pos) || file.write(bytes.data(), bytes.size()) != bytes.size() || !file.flush())
        throw EVelmoError(ErrorKind::CannotWrite, path);
}

QByteArray ReadWholeFile(const QString &path, qint64 maxSize)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EVelmoError(ErrorKind::CannotRead, path);
    const qint64 size = file.size();
    if (size > maxSize)
        throw EVelmoError(ErrorKind::DamagedFile, path, QStringLiteral("файл слишком велик"));
    QByteArray bytes(size, Qt::Uninitialized);
    qint64 got = 0;
    while (got < size) {
        const qint64 n = file.read(bytes.data() + got, size - got);
        if (n <= 0)
            throw EVelmoError(ErrorKind::CannotRead, path);
        got += n;
    }
    return bytes;
}
