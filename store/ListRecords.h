#pragma once
// The records of a list file, read with every range checked and built for
// writing: shared by the whole-file operations and by the editor's question by
// question reading and streaming save. Not part of the store's public interface.
#include "platform/Cp1251.h"
#include "platform/Messages.h"
#include "platform/VelmoError.h"
#include "store/ListFileReader.h"
#include "store/StoreInternal.h"
#include <QFile>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace store {

constexpr char OwnPictureFlag = 0;
constexpr char StandardPictureFlag = 1;

// One index entry (THdr).
struct THdr
{
    qint32 Offset = 0;
    qint32 TextLen = 0;
    qint32 AwrLen = 0;
};

// What one record holds, parsed completely before anything is handed out.
struct TRecord
{
    TVQuery Query;
    TBmpInfo PictureInfo;
};

[[noreturn]] void ThrowDamaged(const QString &path, const QString &detail);

// The bytes of a list file, read on demand with every range checked: from the
// open file (one question) or from a whole image in memory (all questions).
class TListSource
{
public:
    // Reads the file from disk range by range.
    explicit TListSource(const QString &path) : FPath(path), FFile(path)
    {
        // Unbuffered: each read asks for exactly its own bytes.
        if (!FFile.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            throw EVelmoError(ErrorKind::CannotRead, path);
        FSize = FFile.size();
    }

    // Works on a whole image of the file.
    TListSource(const QString &path, QByteArray image) : FPath(path), FImage(std::move(image)), FInMemory(true)
    {
        FSize = FImage.size();
    }

    const QString &Path() const { return FPath; }
    qint64 Size() const { return FSize; }

    bool Contains(qint64 pos, qint64 length) const
    {
        return pos >= 0 && length >= 0 && pos <= FSize && length <= FSize - pos;
    }

    // The bytes at [pos, pos + length); the caller has checked the range with Contains.
    QByteArray Read(qint64 pos, qint64 length)
    {
        Q_ASSERT(Contains(pos, length));
        if (FInMemory)
            return QByteArray::fromRawData(FImage.constData() + pos, qsizetype(length));
        QByteArray bytes;
        ReadInto(pos, length, bytes);
        return bytes;
    }

    // The same into buffer, whose memory serves read after read: a copy of many
    // records touches no new memory for each.
    void ReadInto(qint64 pos, qint64 length, QByteArray &buffer)
    {
        Q_ASSERT(Contains(pos, length));
        if (FInMemory) {
            buffer = Read(pos, length);
            return;
        }
        buffer.resize(qsizetype(length));
        qint64 got = 0;
#ifdef Q_OS_UNIX
        // One system call per read, where seeking first would take two.
        while (got < length) {
            const ssize_t n = ::pread(FFile.handle(), buffer.data() + got, size_t(length - got), pos + got);
            if (n <= 0)
                throw EVelmoError(ErrorKind::CannotRead, FPath);
            got += n;
        }
#else
        if (!FFile.seek(pos))
            throw EVelmoError(ErrorKind::CannotRead, FPath);
        while (got < length) {
            const qint64 n = FFile.read(buffer.data() + got, length - got);
            if (n <= 0)
                throw EVelmoError(ErrorKind::CannotRead, FPath);
            got += n;
        }
#endif
    }

    // The BMP image at [pos, pos + length), decoded; the caller has checked the range.
    QImage ReadPicture(qint64 pos, qint64 length, TBmpInfo *info)
    {
        Q_ASSERT(Contains(pos, length));
        if (FInMemory)
            return DecodeBmp(QByteArrayView(FImage.constData() + pos, qsizetype(length)), info);
        if (!FFile.seek(pos))
            throw EVelmoError(ErrorKind::CannotRead, FPath);
        return ReadBmp(FFile, length, info);
    }

    // The index position P, checked: the index starts after the fixed part and inside the file.
    qint64 IndexPosition()
    {
        if (FSize < EmptyListFileSize)
            ThrowDamaged(FPath, QStringLiteral("файл короче заголовка списка"));
        const qint32 pos = ReadSLE32(Read(IndexPosOffset, sizeof(qint32)), 0);
        if (pos < EmptyListFileSize || pos > FSize)
            ThrowDamaged(FPath, QStringLiteral("неверное положение оглавления (%1)").arg(pos));
        return pos;
    }

    THdr Entry(qint64 pos, int n)
    {
        if (!Contains(pos, IndexEntrySize))
            ThrowDamaged(FPath, QStringLiteral("оглавление обрывается на вопросе %1").arg(n + 1));
        const QByteArray bytes = Read(pos, IndexEntrySize);
        return {ReadSLE32(bytes, 0), ReadSLE32(bytes, 4), ReadSLE32(bytes, 8)};
    }

private:
    QString FPath;
    QFile FFile;
    QByteArray FImage;
    bool FInMemory = false;
    qint64 FSize = 0;
};

// The index entry of a record at place.
inline THdr EntryOf(const TRecordPlace &place)
{
    return {qint32(place.Offset), place.TextLen, place.AwrLen};
}

// The bytes of the text, the answers and the flag of the record that entry h points at.
qint64 RecordHeadLength(const THdr &h);

// True when the text, the answers and the flag of the record lie inside the file.
bool RecordInBounds(const TListSource &source, const THdr &h);

QString RecordOutOfBoundsDetail(int n);

// What ReadRecord reads of a record's picture: all of it, only its headers,
// checked as the whole picture's would be, giving its length in PictureInfo, or
// nothing (the text, the answers and the flag alone).
enum class TPictureRead { Whole, HeadersOnly, None };

// Reads the record of question n (counted from 0) that entry h points at.
TRecord ReadRecord(TListSource &source, const THdr &h, int n, TPictureRead picture = TPictureRead::Whole);

// The length of the whole record that entry h points at, its picture's headers checked.
qint64 RecordLength(TListSource &source, const THdr &h, int n);

// Records lie side by side in the file, so together they fit into it. Index
// entries that share one record would make a list in memory many times the file,
// and a check of it read the same bytes over and over; both stop at the first
// claim that does not fit.
class TRecordSpace
{
public:
    explicit TRecordSpace(const TListSource &source) : FLeft(source.Size() - EmptyListFileSize) {}

    // Takes bytes of the space; false once the records claimed exceed the file.
    bool Claim(qint64 bytes)
    {
        FLeft -= std::max<qint64>(bytes, 0);
        return FLeft >= 0;
    }

    static QString OverflowDetail() { return QStringLiteral("записи вопросов не помещаются в файл"); }

private:
    qint64 FLeft;
};

QString CutIndexDetail();

// The record of a question as the list file stores it; the caller places it and
// notes the lengths in the question's index entry.
QByteArray BuildRecord(const TVQuery &Query, qint32 &TextLen, qint32 &AwrLen);

void AppendEntry(QByteArray &image, qint64 offset, qint32 textLen, qint32 awrLen);

// Refuses a list file that would grow past what its 32-bit offsets and the readers take.
void CheckWritableSize(const QString &path, qint64 size);

} // namespace store
