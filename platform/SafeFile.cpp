#include "platform/SafeFile.h"
#include "platform/VelmoError.h"
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// Makes the rename itself durable: the folder's entry must reach the disk too.
void syncFolderOf(const QString &path)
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

SafeWriteFaults &safeWriteFaults()
{
    static SafeWriteFaults faults;
    return faults;
}

SafeFileWriter::SafeFileWriter(const QString &path) : m_path(path), m_file(std::make_unique<QSaveFile>(path))
{
    // Never fall back to writing the target in place: that is what loses files.
    m_file->setDirectWriteFallback(false);
    if (!m_file->open(QIODevice::WriteOnly))
        throw VelmoError(ErrorKind::CannotWrite, path);
    m_pending.reserve(SafeWriteChunk);
}

// Without commit the temporary file is discarded with the QSaveFile.
SafeFileWriter::~SafeFileWriter() = default;

void SafeFileWriter::fail()
{
    m_file->cancelWriting();
    throw VelmoError(ErrorKind::CannotWrite, m_path);
}

void SafeFileWriter::writeOut(QByteArrayView chunk)
{
    const SafeWriteFaults &faults = safeWriteFaults();
    ++m_writeNumber;
    if (faults.beforeWrite)
        faults.beforeWrite(m_writeNumber);
    const qint64 written = faults.failWrite == m_writeNumber ? -1 : m_file->write(chunk.data(), chunk.size());
    if (written != chunk.size())
        fail();
}

void SafeFileWriter::write(QByteArrayView data)
{
    m_pos += data.size();
    // Whole chunks go out straight from data; only a chunk's first part waits in m_pending.
    if (!m_pending.isEmpty()) {
        const qsizetype take = std::min(SafeWriteChunk - m_pending.size(), data.size());
        m_pending.append(data.first(take));
        data = data.sliced(take);
        if (m_pending.size() < SafeWriteChunk)
            return;
        writeOut(m_pending);
        m_pending.clear();
    }
    while (data.size() >= SafeWriteChunk) {
        writeOut(data.first(SafeWriteChunk));
        data = data.sliced(SafeWriteChunk);
    }
    m_pending.append(data);
}

void SafeFileWriter::overwrite(qint64 pos, QByteArrayView data)
{
    Q_ASSERT(pos >= 0 && pos + data.size() <= m_pos);
    const qint64 pendingStart = m_pos - m_pending.size();
    if (pos >= pendingStart) {
        m_pending.replace(qsizetype(pos - pendingStart), data.size(), data.toByteArray());
        return;
    }
    // The bytes are out already: the last chunk follows them, then they are written again.
    if (!m_pending.isEmpty()) {
        writeOut(m_pending);
        m_pending.clear();
    }
    if (!m_file->seek(pos))
        fail();
    writeOut(data);
    if (!m_file->seek(m_pos))
        fail();
}

void SafeFileWriter::commit()
{
    const SafeWriteFaults &faults = safeWriteFaults();
    if (!m_pending.isEmpty()) {
        writeOut(m_pending);
        m_pending.clear();
    }
    // commit() can report success for a file cut short by a full disk, so the
    // buffered bytes are pushed out and checked first.
    if (faults.failFlush || !m_file->flush())
        fail();
    if (faults.failRename) {
        m_file->cancelWriting();
        m_file->commit(); // discards the temporary file
        throw VelmoError(ErrorKind::CannotWrite, m_path);
    }
    if (!m_file->commit())
        throw VelmoError(ErrorKind::CannotWrite, m_path);
    syncFolderOf(m_path);
}

void safeReplaceFile(const QString &path, QByteArrayView data)
{
    SafeFileWriter file(path);
    file.write(data);
    file.commit();
}

bool trySafeReplaceFile(const QString &path, QByteArrayView data) noexcept
{
    try {
        safeReplaceFile(path, data);
        return true;
    } catch (const VelmoError &) {
        return false;
    }
}

bool safeCopyFile(const QString &source, const QString &target, bool overwrite) noexcept
{
    try {
        if (!overwrite && QFileInfo::exists(target))
            return false;
        safeReplaceFile(target, readWholeFile(source));
        return true;
    } catch (const VelmoError &) {
        return false;
    }
}

void overwriteFileBytes(const QString &path, qint64 pos, QByteArrayView bytes)
{
    QFile file(path);
    // Not WriteOnly, which truncates; ExistingOnly: a missing file is an error, never a new one.
    if (safeWriteFaults().failOverwrite || !file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        throw VelmoError(ErrorKind::CannotWrite, path);
    if (pos < 0 || file.size() - pos < bytes.size())
        return;
    if (!file.seek(pos) || file.write(bytes.data(), bytes.size()) != bytes.size() || !file.flush())
        throw VelmoError(ErrorKind::CannotWrite, path);
}

QByteArray readWholeFile(const QString &path, qint64 maxSize)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw VelmoError(ErrorKind::CannotRead, path);
    const qint64 size = file.size();
    if (size > maxSize)
        throw VelmoError(ErrorKind::DamagedFile, path, QStringLiteral("файл слишком велик"));
    QByteArray bytes(size, Qt::Uninitialized);
    qint64 got = 0;
    while (got < size) {
        const qint64 n = file.read(bytes.data() + got, size - got);
        if (n <= 0)
            throw VelmoError(ErrorKind::CannotRead, path);
        got += n;
    }
    return bytes;
}

bool syncFileToDisk(QFile &file)
{
    if (!file.flush())
        return false;
#ifdef Q_OS_UNIX
    if (::fsync(file.handle()) != 0)
        return errno == EINVAL || errno == ENOSYS || errno == ENOTSUP;
#endif
    return true;
}

bool linkFileTo(const QString &existing, const QString &link)
{
#ifdef Q_OS_UNIX
    return ::link(QFile::encodeName(existing).constData(), QFile::encodeName(link).constData()) == 0;
#else
    Q_UNUSED(existing);
    Q_UNUSED(link);
    return false;
#endif
}
