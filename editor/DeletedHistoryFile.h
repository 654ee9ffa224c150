#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

// The file of what the teacher deleted, "VEdtBin.dat" in the data folder, so that
// «Вернуть» and «Корзина» outlive the editor. It is a journal: after an 8-byte
// mark come records, each a header (type, the lengths of its fields and of its
// bytes, the SHA-1 of each), its fields and its bytes (a question's record, a
// list's file). Every act appends its records and syncs them, so a killed editor
// loses at most the record it was writing, which reads as a torn end and is
// dropped. Reading checks every length against the file and the limits before
// anything is allocated, and reads only headers and fields: the bytes are read,
// and checked against their hash, when they are brought back. A file that is not
// ours, or damaged, reads as far as its records are whole.

inline constexpr char DeletedHistoryFileName[] = "VEdtBin.dat";

// One deleted question or list as the file keeps it; blobOffset and blobLength
// tell where its bytes lie in the file (a question's record, a list's file).
struct DeletedItem
{
    enum Kind { Question, List };
    Kind kind = Question;
    quint64 id = 0;
    quint64 act = 0;       // the questions deleted together share it
    qint64 deletedAt = 0;  // milliseconds since the epoch, UTC
    int number = 0;        // a question's number in its list when it went
    QString listFile;      // the bare name of the list's file
    QString listName;
    QString text;          // a question's text
    QStringList answers;
    bool defPicture = true;
    qint32 textLen = 0;    // of the question's record
    qint32 answerLen = 0;
    QByteArray fileHash;   // a list's file as it was; a question's list file before it went
    QByteArray blobHash;
    qint64 blobOffset = 0;
    qint64 blobLength = 0;
};

// What follows a deleted item later in the journal.
struct HistoryNote
{
    enum Kind { Settled, Gone };
    Kind kind = Settled;
    quint64 id = 0;
    // Settled: the hash of the list's file right after the deletion. Gone (the item
    // was brought back or forgotten): when brought back exactly, the hash of the
    // file it made, else empty.
    QByteArray hash;
};

// One record of the journal, in the order read.
struct HistoryRecord
{
    bool isItem = true;
    DeletedItem item;
    HistoryNote note;
    qint64 start = 0;   // of its header in the file
    qint64 length = 0;  // header and payload
};

struct HistoryScan
{
    QList<HistoryRecord> records;
    qint64 wholeEnd = 0;  // where the whole records end
    bool damaged = false; // something past wholeEnd, or not our mark
};

namespace historyfile {

inline constexpr qint64 MarkSize = 8;
inline constexpr qint64 HeaderSize = 56;
// A record's fields never take more than this.
inline constexpr qint64 MaxFieldsSize = 16 * 1024;

// The hash of a whole file, read in pieces; empty when it cannot be read.
QByteArray fileHash(const QString &path);

// Reads the journal at path; a missing file is an empty journal. Bytes longer
// than maxBlob, and records past maxRecords, count as damage.
HistoryScan scan(const QString &path, qint64 maxBlob, int maxRecords);

// The records as bytes, ready to be appended: an item with its bytes, a note.
QByteArray itemRecord(const DeletedItem &item, QByteArrayView blob);
QByteArray noteRecord(const HistoryNote &note);

// Appends records at the end of the whole records (cutting a torn end away),
// synced; starting a new file with the mark. Throws VelmoError naming the file.
void append(const QString &path, qint64 wholeEnd, QByteArrayView records);

// Writes the file anew, safely replaced: the mark, the byte ranges of the old file
// (whole records) in order, then more records. Throws VelmoError naming the file.
void rewrite(const QString &path, const QList<std::pair<qint64, qint64>> &ranges, QByteArrayView more);

// An item's bytes, checked against their hash; throws VelmoError naming the file.
QByteArray readBlob(const QString &path, const DeletedItem &item);

} // namespace historyfile
