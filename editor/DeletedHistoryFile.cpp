/*
 * Reads and writes the journal of deleted items: a mark, then records, each a fixed header (type,
 * fields length, blob length, SHA-1 of the fields and of the blob) followed by the fields and the
 * blob. FieldWriter and FieldReader encode little-endian integers and length-prefixed byte
 * strings. itemRecord and noteRecord build records through record(), and scan walks them back,
 * parsing fields with readItem or readNote but leaving every blob unread. append adds records
 * after the last whole one and syncs them, rewrite copies chosen byte ranges of the old file into
 * a replacement, and readBlob fetches one item's blob and checks it against its hash.
 */
#include "editor/DeletedHistoryFile.h"
#include "platform/SafeFile.h"
#include "platform/VelmoError.h"

#include <QCryptographicHash>
#include <QFile>
#include <QtEndian>
#include <optional>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace historyfile {

namespace {

const QByteArray Mark = QByteArrayLiteral("VEdtBin1");
constexpr qint64 ReadChunk = 1024 * 1024;
// The SHA-1 digest length. A header holds two digests, so HeaderSize is 4 + 4 + 8 + 20 + 20 = 56
// bytes.
constexpr int HashSize = 20;
// The most a text field holds: far more than a question's 400 characters.
constexpr quint32 MaxTextBytes = 4096;
// Caps the answers both ways: itemRecord writes at most this many, and readItem rejects a record
// that claims more.
constexpr quint32 MaxAnswers = 16;

// These values are stored in each header. scan rejects any type outside 1..4 and treats types up
// to ListType as items and the rest as notes, so the order of the values matters.
enum RecordType : quint32 { QuestionType = 1, ListType = 2, SettledType = 3, GoneType = 4 };

QByteArray hashOf(QByteArrayView bytes)
{
    // Every record checksum comes from here. Its 20-byte result is what HashSize and the header
    // offsets assume.
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

QString damagedDetail(qint64 at)
{
    // Gives the detail for DamagedFile errors, naming the byte offset where the bad blob starts.
    return QStringLiteral("запись корзины повреждена (байт %1)").arg(at);
}

// Encodes fields in the order the readers expect. Integers are little-endian whatever the host,
// and byte strings are a u32 length followed by the bytes.
class FieldWriter
{
public:
    void u8(quint8 v) { m_bytes.append(char(v)); }
    void u32(quint32 v) { put(v); }
    void u64(quint64 v) { put(v); }
    void bytes(QByteArrayView b)
    {
        u32(quint32(b.size()));
        m_bytes.append(b.data(), b.size());
    }
    // Text is stored as UTF-8, so its limit on reading is counted in bytes, not characters.
    void text(const QString &s) { bytes(s.toUtf8()); }
    const QByteArray &result() const { return m_bytes; }

private:
    template <class T>
    void put(T v)
    {
        char raw[sizeof(T)];
        // Writing through a little-endian buffer keeps the file layout the same on any host byte
        // order.
        qToLittleEndian(v, raw);
        m_bytes.append(raw, sizeof(T));
    }
    QByteArray m_bytes;
};

// Reads fields from bytes, every length checked; ok() turns false at the first
// field that does not fit, and every later read gives zero.
class FieldReader
{
public:
    // Only views the bytes, so the caller's buffer must outlive the reader.
    explicit FieldReader(QByteArrayView bytes) : m_bytes(bytes) {}
    bool ok() const { return m_ok; }
    bool atEnd() const { return m_pos == m_bytes.size(); }
    quint8 u8() { return get<quint8>(); }
    quint32 u32() { return get<quint32>(); }
    quint64 u64() { return get<quint64>(); }
    QByteArray bytes(quint32 max)
    {
        const quint32 size = u32();
        // The length is checked against max and against the bytes left before anything is sliced,
        // so a corrupt length cannot read past the end. For example, a size of 5000 with max 4096
        // fails.
        if (!m_ok || size > max || size > quint64(m_bytes.size() - m_pos)) {
            m_ok = false;
            return QByteArray();
        }
        // toByteArray copies the bytes out of the view, so the result outlives the buffer.
        const QByteArray b = m_bytes.sliced(m_pos, size).toByteArray();
        m_pos += size;
        return b;
    }
    // A text longer than MaxTextBytes UTF-8 bytes marks the reader failed and gives an empty
    // string.
    QString text() { return QString::fromUtf8(bytes(MaxTextBytes)); }

private:
    template <class T>
    T get()
    {
        // Once m_ok is false, every read returns zero without moving. A caller can therefore read
        // a whole record and check ok() once at the end.
        if (!m_ok || qsizetype(sizeof(T)) > m_bytes.size() - m_pos) {
            m_ok = false;
            return T();
        }
        const T v = qFromLittleEndian<T>(m_bytes.data() + m_pos);
        m_pos += sizeof(T);
        return v;
    }
    QByteArrayView m_bytes;
    qsizetype m_pos = 0;
    bool m_ok = true;
};

// Lays out the header as type, fields length and blob length (16 bytes), then the two hashes. scan
// slices those hashes at offsets 16 and 36.
QByteArray record(RecordType type, const QByteArray &fields, QByteArrayView blob)
{
    FieldWriter header;
    header.u32(type);
    header.u32(quint32(fields.size()));
    header.u64(quint64(blob.size()));
    QByteArray bytes = header.result() + hashOf(fields) + hashOf(blob);
    bytes += fields;
    bytes.append(blob.data(), blob.size());
    return bytes;
}

// A list file's bare name in the data folder: nothing that leads out of it.
bool isBareListFileName(const QString &name)
{
    // Needs at least one character before ".vqe" and no separator, NUL or leading dot. So ".vqe"
    // fails on length and "..vqe" fails on its leading dot.
    return name.endsWith(QLatin1String(".vqe")) && name.size() > 4 && !name.contains(u'/') && !name.contains(u'\\')
        && !name.contains(QChar(0)) && !name.startsWith(u'.');
}

std::optional<DeletedItem> readItem(RecordType type, QByteArrayView fields)
{
    FieldReader in(fields);
    DeletedItem item;
    // Any type but ListType becomes a Question. scan calls this only with QuestionType or
    // ListType.
    item.kind = type == ListType ? DeletedItem::List : DeletedItem::Question;
    item.id = in.u64();
    item.act = in.u64();
    item.deletedAt = qint64(in.u64());
    item.number = int(in.u32());
    item.listFile = in.text();
    item.listName = in.text();
    if (type == QuestionType) {
        item.text = in.text();
        const quint32 answers = in.u32();
        // A count above MaxAnswers rejects the record before any answer is read.
        if (answers > MaxAnswers)
            return std::nullopt;
        for (quint32 i = 0; i < answers && in.ok(); ++i)
            item.answers << in.text();
        item.defPicture = in.u8() != 0;
        item.textLen = qint32(in.u32());
        item.answerLen = qint32(in.u32());
        // itemRecord writes a question's hash only when it is non-empty, so its absence shows as
        // the fields ending here.
        if (!in.atEnd()) // older records end here
            item.fileHash = in.bytes(HashSize);
    } else {
        // A list's hash is always written, even when empty as a zero length, and bytes() accepts
        // that.
        item.fileHash = in.bytes(HashSize);
    }
    // A record must use up its fields exactly. Trailing bytes, a count that turns negative as a
    // qint32 (0xFFFFFFFF reads as -1), or a list name that could leave the data folder rejects the
    // record, and scan stops there.
    if (!in.ok() || !in.atEnd() || item.number < 0 || item.textLen < 0 || item.answerLen < 0
        || !isBareListFileName(item.listFile))
        return std::nullopt;
    return item;
}

std::optional<HistoryNote> readNote(RecordType type, QByteArrayView fields)
{
    FieldReader in(fields);
    HistoryNote note;
    // Called only with SettledType or GoneType.
    note.kind = type == SettledType ? HistoryNote::Settled : HistoryNote::Gone;
    note.id = in.u64();
    // The hash may be empty: a Gone note for an item not brought back exactly carries none.
    note.hash = in.bytes(HashSize);
    if (!in.ok() || !in.atEnd())
        return std::nullopt;
    return note;
}

QFile::OpenMode readMode()
{
    return QIODevice::ReadOnly | QIODevice::Unbuffered;
}

} // namespace

// addData(QIODevice*) reads the file in pieces. A failure to open and a failure to read both give
// an empty array.
QByteArray fileHash(const QString &path)
{
    QFile file(path);
    if (!file.open(readMode()))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha1);
    return hash.addData(&file) ? hash.result() : QByteArray();
}

HistoryScan scan(const QString &path, qint64 maxBlob, int maxRecords)
{
    HistoryScan result;
    QFile file(path);
    // A missing journal is an empty, undamaged scan with wholeEnd 0, and the next append starts
    // the file with the mark.
    if (!file.exists())
        return result;
    if (!file.open(readMode()))
        throw VelmoError(ErrorKind::CannotRead, path);
    const qint64 size = file.size();
    // A file too short for the mark, or with another mark, gives no records. It counts as damaged
    // only when it has bytes, so an empty file is not damage. wholeEnd stays 0, so append starts
    // over at byte 0.
    if (size < MarkSize || file.read(MarkSize) != Mark) {
        result.damaged = size > 0;
        return result;
    }
    qint64 pos = MarkSize;
    result.wholeEnd = pos;
    while (pos < size) {
        // Cleared only after a record is accepted. Any break therefore leaves damaged true and
        // wholeEnd at the end of the last whole record.
        result.damaged = true; // until the record proves whole
        if (size - pos < HeaderSize || result.records.size() >= maxRecords || !file.seek(pos))
            break;
        const QByteArray header = file.read(HeaderSize);
        FieldReader in(header);
        const auto type = RecordType(in.u32());
        const quint32 fieldsLength = in.u32();
        const quint64 blobLength = in.u64();
        // The header layout is type 0..3, fields length 4..7, blob length 8..15, fields hash
        // 16..35 and blob hash 36..55.
        const QByteArray fieldsHash = header.sliced(16, HashSize);
        const QByteArray blobHash = header.sliced(16 + HashSize, HashSize);
        const qint64 rest = size - pos - HeaderSize;
        // Every length is checked against the bytes left and the limits before reading, so a
        // corrupt header cannot cause a large allocation. With 100 bytes left and fieldsLength 80,
        // at most 20 remain for the blob. Notes may carry no blob.
        if (!in.ok() || type < QuestionType || type > GoneType || fieldsLength > MaxFieldsSize
            || qint64(fieldsLength) > rest || blobLength > quint64(maxBlob)
            || blobLength > quint64(rest - fieldsLength) || (type >= SettledType && blobLength > 0))
            break;
        const QByteArray fields = file.read(fieldsLength);
        // Only the fields are hashed here. A damaged blob shows only when readBlob fetches it.
        if (fields.size() != qsizetype(fieldsLength) || hashOf(fields) != fieldsHash)
            break;
        HistoryRecord read;
        read.start = pos;
        read.length = HeaderSize + fieldsLength + qint64(blobLength);
        if (type <= ListType) {
            std::optional<DeletedItem> item = readItem(type, fields);
            if (!item)
                break;
            item->blobHash = blobHash;
            // The blob follows the header and fields directly.
            item->blobOffset = pos + HeaderSize + fieldsLength;
            item->blobLength = qint64(blobLength);
            read.item = std::move(*item);
        } else {
            std::optional<HistoryNote> note = readNote(type, fields);
            if (!note)
                break;
            read.isItem = false;
            read.note = std::move(*note);
        }
        result.records.append(std::move(read));
        // Advances by the header, fields and blob.
        pos += result.records.constLast().length;
        result.wholeEnd = pos;
        result.damaged = false;
    }
    return result;
}

QByteArray itemRecord(const DeletedItem &item, QByteArrayView blob)
{
    FieldWriter out;
    out.u64(item.id);
    out.u64(item.act);
    out.u64(quint64(item.deletedAt));
    out.u32(quint32(item.number));
    out.text(item.listFile);
    out.text(item.listName);
    if (item.kind == DeletedItem::Question) {
        // Text and each answer are cut to 1024 characters, whose UTF-8 cannot exceed 4096 bytes,
        // the limit readItem enforces.
        out.text(item.text.left(int(MaxTextBytes / 4)));
        // The count written matches the answers written, since both are capped at MaxAnswers.
        out.u32(quint32(std::min<qsizetype>(item.answers.size(), MaxAnswers)));
        for (qsizetype i = 0; i < item.answers.size() && i < qsizetype(MaxAnswers); ++i)
            out.text(item.answers.at(i).left(int(MaxTextBytes / 4)));
        out.u8(item.defPicture ? 1 : 0);
        out.u32(quint32(item.textLen));
        out.u32(quint32(item.answerLen));
        if (!item.fileHash.isEmpty())
            out.bytes(item.fileHash);
    } else {
        out.bytes(item.fileHash);
    }
    return record(item.kind == DeletedItem::Question ? QuestionType : ListType, out.result(), blob);
}

QByteArray noteRecord(const HistoryNote &note)
{
    FieldWriter out;
    out.u64(note.id);
    out.bytes(note.hash);
    // A note never carries a blob; scan rejects a note that has one.
    return record(note.kind == HistoryNote::Settled ? SettledType : GoneType, out.result(), QByteArrayView());
}

void append(const QString &path, qint64 wholeEnd, QByteArrayView records)
{
    QFile file(path);
    // Opening without Truncate keeps the existing records.
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        throw VelmoError(ErrorKind::CannotWrite, path);
    QByteArray bytes;
    // A journal with no valid mark (wholeEnd below 8) is started over. The mark goes at byte 0 and
    // resize cuts away whatever was there.
    if (wholeEnd < MarkSize) {
        bytes = Mark;
        wholeEnd = 0;
    }
    bytes.append(records.data(), records.size());
    // A torn record at the end is cut away, so that the new ones follow whole ones.
    if (!file.resize(wholeEnd) || !file.seek(wholeEnd) || file.write(bytes) != bytes.size() || !file.flush())
        throw VelmoError(ErrorKind::CannotWrite, path);
#ifdef Q_OS_UNIX
    // flush only hands the bytes to the system. fdatasync puts them on disk before returning on
    // Unix; elsewhere only flush is done.
    if (::fdatasync(file.handle()) != 0)
        throw VelmoError(ErrorKind::CannotWrite, path);
#endif
}

// Copies ranges from the file still at path while the replacement is being written, so the old
// file must stay readable until commit() finishes the replacement.
void rewrite(const QString &path, const QList<std::pair<qint64, qint64>> &ranges, QByteArrayView more)
{
    SafeFileWriter out(path);
    out.write(Mark);
    // With no ranges the old file is never opened, so a journal that cannot be read can still be
    // replaced.
    if (!ranges.isEmpty()) {
        QFile old(path);
        if (!old.open(readMode()))
            throw VelmoError(ErrorKind::CannotRead, path);
        for (const auto &[start, length] : ranges) {
            if (!old.seek(start))
                throw VelmoError(ErrorKind::CannotRead, path);
            for (qint64 done = 0; done < length;) {
                // Copies in pieces of at most 1 MiB, so a kept list file is never read whole into
                // memory. A 2.5 MiB range reads as 1, 1 and 0.5 MiB.
                const QByteArray chunk = old.read(std::min(ReadChunk, length - done));
                // An empty read before the range is done means the old file is shorter than the
                // range, or the read failed.
                if (chunk.isEmpty())
                    throw VelmoError(ErrorKind::CannotRead, path);
                out.write(chunk);
                done += chunk.size();
            }
        }
    }
    out.write(more);
    out.commit();
}

QByteArray readBlob(const QString &path, const DeletedItem &item)
{
    QFile file(path);
    if (!file.open(readMode()) || !file.seek(item.blobOffset))
        throw VelmoError(ErrorKind::CannotRead, path);
    // Checked before reading, so a journal cut short reports damage rather than a short read.
    if (item.blobOffset + item.blobLength > file.size())
        throw VelmoError(ErrorKind::DamagedFile, path, damagedDetail(item.blobOffset));
    QByteArray blob = file.read(item.blobLength);
    if (blob.size() != item.blobLength)
        throw VelmoError(ErrorKind::CannotRead, path);
    // blobHash comes from the header that scan read.
    if (hashOf(blob) != item.blobHash)
        throw VelmoError(ErrorKind::DamagedFile, path, damagedDetail(item.blobOffset));
    return blob;
}

} // namespace historyfile
