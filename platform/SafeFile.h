#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <memory>

class QSaveFile;

// Replaces a whole file so that a reader sees either the old content or the new,
// never a mixture: the data goes to a temporary file in the same folder, every
// write is checked for its full length, the file is flushed and synced, renamed
// over the target, and the folder is synced. On failure the old file is left
// whole, the temporary file is removed, and EVelmoError is thrown.
void SafeReplaceFile(const QString &path, QByteArrayView data);

// The same for data written piece by piece, never whole in memory: each chunk of
// SafeWriteChunk bytes goes out as SafeReplaceFile writes it, numbered the same for
// the test seam. Nothing replaces the file before Commit; a writer given up (a
// failure, or destroyed before Commit) leaves the old file whole and removes its
// temporary file. Every failure throws EVelmoError naming the file.
class TSafeFileWriter
{
public:
    explicit TSafeFileWriter(const QString &path);
    ~TSafeFileWriter();
    TSafeFileWriter(const TSafeFileWriter &) = delete;
    TSafeFileWriter &operator=(const TSafeFileWriter &) = delete;

    void Write(QByteArrayView data);
    // The bytes written so far: the position of the next byte.
    qint64 Pos() const { return FPos; }
    // Writes over bytes already written, at pos: a field known only at the end.
    void Overwrite(qint64 pos, QByteArrayView data);
    void Commit();

private:
    void WriteOut(QByteArrayView chunk);
    [[noreturn]] void Fail();

    QString FPath;
    std::unique_ptr<QSaveFile> FFile;
    QByteArray FPending; // the bytes of the next chunk, fewer than SafeWriteChunk
    qint64 FPos = 0;
    int FWriteNumber = 0;
};

// The same, reporting failure as false instead of throwing.
bool TrySafeReplaceFile(const QString &path, QByteArrayView data) noexcept;

// Copies a file through SafeReplaceFile. With overwrite false an existing target
// is left alone and the copy fails. Gives whether the copy was made.
bool SafeCopyFile(const QString &source, const QString &target, bool overwrite) noexcept;

// Writes bytes over the same range of an existing file, in place: its size, its
// other bytes, its owner and its permissions stay. For a change too small to be
// worth a replacement (one byte of a header). A file too short to hold the range
// is left as it is. Throws EVelmoError when the file cannot be opened for writing
// (read-only, another account's) or the write fails.
void OverwriteFileBytes(const QString &path, qint64 pos, QByteArrayView bytes);

// Reads a whole file; throws EVelmoError when it cannot be opened or read.
// A file larger than maxSize is refused as damaged before anything is allocated.
QByteArray ReadWholeFile(const QString &path, qint64 maxSize = qint64(1) << 30);

// Test seam: makes the next replacements (and overwrites) fail at a chosen step.
// Writes are made in chunks of SafeWriteChunk bytes and counted from 1 within each
// replacement.
inline constexpr qsizetype SafeWriteChunk = 64 * 1024;
struct TSafeWriteFaults
{
    int FailWrite = 0;    // the Nth write of a replacement fails (0: none)
    bool FailFlush = false;
    bool FailRename = false;
    // Called before each write with its number; lets a test stop the process mid-save.
    void (*BeforeWrite)(int writeNumber) = nullptr;
    // OverwriteFileBytes is refused as for a file that cannot be written.
    bool FailOverwrite = false;
};
TSafeWriteFaults &SafeWriteFaults();
