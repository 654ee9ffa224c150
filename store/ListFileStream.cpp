// Streaming saves of a list file. A whole rewrite decodes every record and
// encodes it again; a record already in the form the programs write comes out
// of that unchanged, so it is copied as it is, and only a record in another form
// (a foreign picture format, a picture flag other than 0 or 1, an answer list
// ending in "|") goes through decoding and encoding, one record at a time.
#include "store/ListFileStream.h"
#include "platform/SafeFile.h"
#include "store/BmpImage.h"
#include "store/ListRecords.h"
#include <QHash>
#include <optional>

using namespace store;

namespace {

// The old file is read and copied in pieces of at most this many bytes.
constexpr qint64 CopyChunk = qint64(1) << 20;

// True when text encodes back to the same bytes.
bool textRoundTrips(QByteArrayView bytes)
{
    return encodeCp1251(decodeCp1251(bytes)) == bytes;
}

bool answersRoundTrip(QByteArrayView bytes)
{
    QStringList answers;
    splitAnswers(decodeCp1251(bytes), answers);
    QString joined;
    joinAnswers(answers, joined);
    return encodeCp1251(joined) == bytes;
}

// True when record is exactly what buildRecord writes for the question it holds.
bool inWrittenForm(QByteArrayView record, const RecordPlace &place)
{
    const qint64 flagPos = qint64(place.textLen) + place.answerLen;
    if (!textRoundTrips(record.first(place.textLen)) || !answersRoundTrip(record.sliced(place.textLen, place.answerLen)))
        return false;
    switch (record.at(flagPos)) {
    case StandardPictureFlag:
        return record.size() == flagPos + 1;
    case OwnPictureFlag:
        return isEncodedBmp(record.sliced(flagPos + 1));
    default:
        return false;
    }
}

QByteArray recordOf(const ListQuestion &entry, RecordPlace &at)
{
    return buildRecord(entry.question, at.textLen, at.answerLen);
}

// The text and answers a record holds, as a reader of the file gets them.
struct StoredTexts
{
    QString text;
    QStringList answers;
};

StoredTexts storedTexts(QByteArrayView record, const RecordPlace &at)
{
    StoredTexts texts;
    texts.text = decodeCp1251(record.first(at.textLen));
    splitAnswers(decodeCp1251(record.sliced(at.textLen, at.answerLen)), texts.answers);
    return texts;
}

// Puts into record the record of question n for the new file, from the old file
// at place; at gets the lengths of the record written, copied says whether it is
// the old record. record's memory serves from record to record.
void copyRecord(ListFileBytes &old, const RecordPlace &place, int n, QByteArray &record, RecordPlace &at, bool &copied)
{
    if (!old.contains(place.offset, place.length) || place.length <= qint64(place.textLen) + place.answerLen)
        throwDamaged(old.path(), recordOutOfBoundsDetail(n));
    old.readInto(place.offset, place.length, record);
    copied = inWrittenForm(record, place);
    if (copied) {
        at.textLen = place.textLen;
        at.answerLen = place.answerLen;
        return;
    }
    const ListRecord decoded = readRecord(old, entryOf(place), n);
    record = buildRecord(decoded.question, at.textLen, at.answerLen);
}

// The same for a record held in memory, as though it lay in the file at path.
void copyHeldRecord(const QString &path, const HeldRecord &held, int n, QByteArray &record, RecordPlace &at,
                    bool &copied)
{
    ListFileBytes source(path, held.bytes);
    copyRecord(source, {0, held.bytes.size(), held.textLen, held.answerLen}, n, record, at, copied);
    record.detach(); // its own bytes, not a view of the held ones
}

void copyRange(ListFileBytes &old, SafeFileWriter &out, qint64 from, qint64 to)
{
    QByteArray chunk;
    for (qint64 pos = from; pos < to; pos += CopyChunk) {
        old.readInto(pos, std::min(CopyChunk, to - pos), chunk);
        out.write(chunk);
    }
}

QByteArray LE32(qint64 value)
{
    QByteArray bytes;
    appendLE32(bytes, quint32(value));
    return bytes;
}

} // namespace

void streamSaveQuestions(const QString &path, const ListInfo &info, QList<ListQuestion> &questions)
{
    SafeFileWriter out(path);
    std::optional<ListFileBytes> old; // opened for the first question still in it
    out.write(fileHeader() + listInfoToBytes(info) + LE32(0)); // the index position is known at the end
    QList<RecordPlace> places;
    places.reserve(questions.size());
    QHash<int, StoredTexts> changedTexts; // of records not copied as they were
    // Records of the old file lie side by side, so together they fit into it;
    // only a question just copied holds its record twice. An index whose entries
    // share records would make a file many times the old one.
    qint64 bytesCopied = 0;
    qint64 largestCopied = 0;
    QByteArray index;
    QByteArray record;
    for (int n = 0; n < questions.size(); ++n) {
        const ListQuestion &q = questions.at(n);
        RecordPlace place;
        place.offset = out.pos();
        bool copied = false;
        if (q.place) {
            if (!old)
                old.emplace(path);
            RecordPlace from = *q.place;
            if (from.length == 0) // not known yet
                from.length = recordLength(*old, entryOf(from), n);
            bytesCopied += from.length;
            largestCopied = std::max(largestCopied, from.length);
            if (bytesCopied > old->size() - EmptyListFileSize + largestCopied)
                throwDamaged(path, RecordSpace::overflowDetail());
            copyRecord(*old, from, n, record, place, copied);
        } else if (q.held) {
            copyHeldRecord(path, *q.held, n, record, place, copied);
        } else {
            record = recordOf(q, place);
        }
        if (!copied)
            changedTexts.insert(n, storedTexts(record, place));
        place.length = record.size();
        checkWritableSize(path, place.offset + place.length);
        out.write(record);
        appendEntry(index, place.offset, place.textLen, place.answerLen);
        places.append(place);
    }
    const qint64 indexPos = out.pos();
    checkWritableSize(path, indexPos + index.size());
    out.write(index);
    out.overwrite(IndexPosOffset, LE32(indexPos));
    old.reset();
    out.commit();
    // The questions are now what the file holds.
    for (int n = 0; n < questions.size(); ++n) {
        ListQuestion &q = questions[n];
        q.place = places.at(n);
        q.held.reset();
        q.question.picture = QImage();
        // A question whose head was not read keeps it in the file, to be read from there.
        if (changedTexts.contains(n) && q.headRead) {
            q.question.text = changedTexts.value(n).text;
            q.question.answers = changedTexts.value(n).answers;
        }
    }
}

void streamAddQuestion(const QString &path, ListQuestion &entry)
{
    ListFileBytes old(path);
    const qint64 indexPos = old.indexPosition();
    // A new entry after a broken index would be misread; such a file is left alone.
    if ((old.size() - indexPos) % IndexEntrySize != 0)
        throwDamaged(path, cutIndexDetail());
    RecordPlace place;
    place.offset = indexPos;
    const QByteArray record = recordOf(entry, place);
    place.length = record.size();
    checkWritableSize(path, old.size() + record.size() + IndexEntrySize);

    // The header and the description stay as they were, the version byte included.
    SafeFileWriter out(path);
    copyRange(old, out, 0, indexPos);
    out.write(record);
    copyRange(old, out, indexPos, old.size());
    QByteArray indexEntry;
    appendEntry(indexEntry, place.offset, place.textLen, place.answerLen);
    out.write(indexEntry);
    out.overwrite(IndexPosOffset, LE32(indexPos + record.size()));
    out.commit();
    const StoredTexts stored = storedTexts(record, place);
    entry.question.text = stored.text;
    entry.question.answers = stored.answers;
    entry.place = place;
    entry.question.picture = QImage();
}
