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

// One index entry (IndexEntry).
struct IndexEntry
{
    qint32 offset = 0;
    qint32 textLen = 0;
    qint32 answerLen = 0;
};

// What one record holds, parsed completely before anything is handed out.
struct ListRecord
{
    Question question;
    BmpInfo pictureInfo;
};

[[noreturn]] void throwDamaged(const QString &path, const QString &detail);

// The bytes of a list file, read on demand with every range checked: from the
// open file (one question) or from a whole image in memory (all questions).
class ListFileBytes
{
public:
    // Reads the file from disk range by range.
    explicit ListFileBytes(const QString &path) : m_path(path), m_file(path)
    {
        // Unbuffered: each read asks for exactly its own bytes.
        if (!m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            throw VelmoError(ErrorKind::CannotRead, path);
        m_size = m_file.size();
    }

    // Works on a whole image of the file.
    ListFileBytes(const QString &path, QByteArray image) : m_path(path), m_image(std::move(image)), m_inMemory(true)
    {
        m_size = m_image.size();
    }

    const QString &path() const { return m_path; }
    qint64 size() const { return m_size; }

    bool contains(qint64 pos, qint64 length) const
    {
        return pos >= 0 && length >= 0 && pos <= m_size && length <= m_size - pos;
    }

    // The bytes at [pos, pos + length); the caller has checked the range with contains.
    QByteArray read(qint64 pos, qint64 length)
    {
        Q_ASSERT(contains(pos, length));
        if (m_inMemory)
            return QByteArray::fromRawData(m_image.constData() + pos, qsizetype(length));
        QByteArray bytes;
        readInto(pos, length, bytes);
        return bytes;
    }

    // The same into buffer, whose memory serves read after read: a copy of many
    // records touches no new memory for each.
    void readInto(qint64 pos, qint64 length, QByteArray &buffer)
    {
        Q_ASSERT(contains(pos, length));
        if (m_inMemory) {
            buffer = read(pos, length);
            return;
        }
        buffer.resize(qsizetype(length));
        qint64 got = 0;
#ifdef Q_OS_UNIX
        // One system call per read, where seeking first would take two.
        while (got < length) {
            const ssize_t n = ::pread(m_file.handle(), buffer.data() + got, size_t(length - got), pos + got);
            if (n <= 0)
                throw VelmoError(ErrorKind::CannotRead, m_path);
            got += n;
        }
#else
        if (!m_file.seek(pos))
            throw VelmoError(ErrorKind::CannotRead, m_path);
        while (got < length) {
            const qint64 n = m_file.read(buffer.data() + got, length - got);
            if (n <= 0)
                throw VelmoError(ErrorKind::CannotRead, m_path);
            got += n;
        }
#endif
    }

    // The BMP image at [pos, pos + length), decoded; the caller has checked the range.
    QImage readPicture(qint64 pos, qint64 length, BmpInfo *info)
    {
        Q_ASSERT(contains(pos, length));
        if (m_inMemory)
            return decodeBmp(QByteArrayView(m_image.constData() + pos, qsizetype(length)), info);
        if (!m_file.seek(pos))
            throw VelmoError(ErrorKind::CannotRead, m_path);
        return readBmp(m_file, length, info);
    }

    // The index position P, checked: the index starts after the fixed part and inside the file.
    qint64 indexPosition()
    {
        if (m_size < EmptyListFileSize)
            throwDamaged(m_path, QStringLiteral("файл короче заголовка списка"));
        const qint32 pos = readSLE32(read(IndexPosOffset, sizeof(qint32)), 0);
        if (pos < EmptyListFileSize || pos > m_size)
            throwDamaged(m_path, QStringLiteral("неверное положение оглавления (%1)").arg(pos));
        return pos;
    }

    IndexEntry Entry(qint64 pos, int n)
    {
        if (!contains(pos, IndexEntrySize))
            throwDamaged(m_path, QStringLiteral("оглавление обрывается на вопросе %1").arg(n + 1));
        const QByteArray bytes = read(pos, IndexEntrySize);
        return {readSLE32(bytes, 0), readSLE32(bytes, 4), readSLE32(bytes, 8)};
    }

private:
    QString m_path;
    QFile m_file;
    QByteArray m_image;
    bool m_inMemory = false;
    qint64 m_size = 0;
};

// The index entry of a record at place.
inline IndexEntry entryOf(const RecordPlace &place)
{
    return {qint32(place.offset), place.textLen, place.answerLen};
}

// The bytes of the text, the answers and the flag of the record that entry h points at.
qint64 recordHeadLength(const IndexEntry &h);

// True when the text, the answers and the flag of the record lie inside the file.
bool recordInBounds(const ListFileBytes &source, const IndexEntry &h);

QString recordOutOfBoundsDetail(int n);

// What readRecord reads of a record's picture: all of it, only its headers,
// checked as the whole picture's would be, giving its length in pictureInfo, or
// nothing (the text, the answers and the flag alone).
enum class PictureRead { Whole, HeadersOnly, None };

// Reads the record of question n (counted from 0) that entry h points at.
ListRecord readRecord(ListFileBytes &source, const IndexEntry &h, int n, PictureRead picture = PictureRead::Whole);

// The length of the whole record that entry h points at, its picture's headers checked.
qint64 recordLength(ListFileBytes &source, const IndexEntry &h, int n);

// Records lie side by side in the file, so together they fit into it. Index
// entries that share one record would make a list in memory many times the file,
// and a check of it read the same bytes over and over; both stop at the first
// claim that does not fit.
class RecordSpace
{
public:
    explicit RecordSpace(const ListFileBytes &source) : m_left(source.size() - EmptyListFileSize) {}

    // Takes bytes of the space; false once the records claimed exceed the file.
    bool claim(qint64 bytes)
    {
        m_left -= std::max<qint64>(bytes, 0);
        return m_left >= 0;
    }

    static QString overflowDetail() { return QStringLiteral("записи вопросов не помещаются в файл"); }

private:
    qint64 m_left;
};

QString cutIndexDetail();

// The record of a question as the list file stores it; the caller places it and
// notes the lengths in the question's index entry.
QByteArray buildRecord(const Question &question, qint32 &textLen, qint32 &answerLen);

void appendEntry(QByteArray &image, qint64 offset, qint32 textLen, qint32 answerLen);

// Refuses a list file that would grow past what its 32-bit offsets and the readers take.
void checkWritableSize(const QString &path, qint64 size);

} // namespace store
