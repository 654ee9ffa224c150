#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <memory>

class QFile;
class QSaveFile;

// Replaces a whole file so that a reader sees either the old content or the new,
// never a mixture: the data goes to a temporary file in the same folder, every
// write is checked for its full length, the file is flushed and synced, renamed
// over the target, and the folder is synced. On failure the old file is left
// whole, the temporary file is removed, and VelmoError is thrown.
void safeReplaceFile(const QString &path, QByteArrayView data);

// The same for data written piece by piece, never whole in memory: each chunk of
// SafeWriteChunk bytes goes out as safeReplaceFile writes it, numbered the same for
// the test seam. Nothing replaces the file before commit; a writer given up (a
// failure, or destroyed before commit) leaves the old file whole and removes its
// temporary file. Every failure throws VelmoError naming the file.
class SafeFileWriter
{
public:
    explicit SafeFileWriter(const QString &path);
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter &) = delete;
    SafeFileWriter &operator=(const SafeFileWriter &) = delete;

    void write(QByteArrayView data);
    // The bytes written so far: the position of the next byte.
    qint64 pos() const { return m_pos; }
    // Writes over bytes already written, at pos: a field known only at the end.
    void overwrite(qint64 pos, QByteArrayView data);
    void commit();

private:
    void writeOut(QByteArrayView chunk);
    [[noreturn]] void fail();

    QString m_path;
    std::unique_ptr<QSaveFile> m_file;
    QByteArray m_pending; // the bytes of the next chunk, fewer than SafeWriteChunk
    qint64 m_pos = 0;
    int m_writeNumber = 0;
};

// The same, reporting failure as false instead of throwing.
bool trySafeReplaceFile(const QString &path, QByteArrayView data) noexcept;

// Copies a file through safeReplaceFile. With overwrite false an existing target
// is left alone and the copy fails. Gives whether the copy was made.
bool safeCopyFile(const QString &source, const QString &target, bool overwrite) noexcept;

// Writes bytes over the same range of an existing file, in place: its size, its
// other bytes, its owner and its permissions stay. For a change too small to be
// worth a replacement (one byte of a header). A file too short to hold the range
// is left as it is. Throws VelmoError when the file cannot be opened for writing
// (read-only, another account's) or the write fails.
void overwriteFileBytes(const QString &path, qint64 pos, QByteArrayView bytes);

// Makes link a second name of the existing file (a hard link): the file's content
// stays under link while the first name is replaced or removed. False where the
// system or the file system cannot.
bool linkFileTo(const QString &existing, const QString &link);

// Sends what was written to an open file on to the disk or the server it lies on.
// False when that fails; a file system that cannot sync at all counts as done.
bool syncFileToDisk(QFile &file);

// Reads a whole file; throws VelmoError when it cannot be opened or read.
// A file larger than maxSize is refused as damaged before anything is allocated.
QByteArray readWholeFile(const QString &path, qint64 maxSize = qint64(1) << 30);

// Test seam: makes the next replacements (and overwrites) fail at a chosen step.
// Writes are made in chunks of SafeWriteChunk bytes and counted from 1 within each
// replacement.
inline constexpr qsizetype SafeWriteChunk = 64 * 1024;
struct SafeWriteFaults
{
    int failWrite = 0;    // the Nth write of a replacement fails (0: none)
    bool failFlush = false;
    bool failRename = false;
    // Called before each write with its number; lets a test stop the process mid-save.
    void (*beforeWrite)(int writeNumber) = nullptr;
    // overwriteFileBytes is refused as for a file that cannot be written.
    bool failOverwrite = false;
};
SafeWriteFaults &safeWriteFaults();
