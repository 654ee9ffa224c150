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
bool TextRoundTrips(QByteArrayView bytes)
{
    return EncodeCp1251(DecodeCp1251(bytes)) == bytes;
}

bool AnswersRoundTrip(QByteArrayView bytes)
{
    TStrLst answers;
    SplitAnswers(DecodeCp1251(bytes), answers);
    QString joined;
    JoinAnswers(answers, joined);
    return EncodeCp1251(joined) == bytes;
}

// True when record is exactly what BuildRecord writes for the question it holds.
bool InWrittenForm(QByteArrayView record, const TRecordPlace &place)
{
    const qint64 flagPos = qint64(place.TextLen) + place.AwrLen;
    if (!TextRoundTrips(record.first(place.TextLen)) || !AnswersRoundTrip(record.sliced(place.TextLen, place.AwrLen)))
        return false;
    switch (record.at(flagPos)) {
    case StandardPictureFlag:
        return record.size() == flagPos + 1;
    case OwnPictureFlag:
        return IsEncodedBmp(record.sliced(flagPos + 1));
    default:
        return false;
    }
}

QByteArray RecordOf(const TListQuestion &Q, TRecordPlace &at)
{
    return BuildRecord(Q.Query, at.TextLen, at.AwrLen);
}

// The text and answers a record holds, as a reader of the file gets them.
struct TStoredTexts
{
    QString Text;
    TStrLst Answers;
};

TStoredTexts StoredTexts(QByteArrayView record, const TRecordPlace &at)
{
    TStoredTexts texts;
    texts.Text = DecodeCp1251(record.first(at.TextLen));
    SplitAnswers(DecodeCp1251(record.sliced(at.TextLen, at.AwrLen)), texts.Answers);
    return texts;
}

// Puts into record the record of question n for the new file, from the old file
// at place; at gets the lengths of the record written, copied says whether it is
// the old record. record's memory serves from record to record.
void CopyRecord(TListSource &old, const TRecordPlace &place, int n, QByteArray &record, TRecordPlace &at, bool &copied)
{
    if (!old.Contains(place.Offset, place.Length) || place.Length <= qint64(place.TextLen) + place.AwrLen)
        ThrowDamaged(old.Path(), RecordOutOfBoundsDetail(n));
    old.ReadInto(place.Offset, place.Length, record);
    copied = InWrittenForm(record, place);
    if (copied) {
        at.TextLen = place.TextLen;
        at.AwrLen = place.AwrLen;
        return;
    }
    const TRecord decoded = ReadRecord(old, EntryOf(place), n);
    record = BuildRecord(decoded.Query, at.TextLen, at.AwrLen);
}

// The same for a record held in memory, as though it lay in the file at Path.
void CopyHeldRecord(const QString &Path, const THeldRecord &held, int n, QByteArray &record, TRecordPlace &at,
                    bool &copied)
{
    TListSource source(Path, held.Bytes);
    CopyRecord(source, {0, held.Bytes.size(), held.TextLen, held.AwrLen}, n, record, at, copied);
    record.detach(); // its own bytes, not a view of the held ones
}

void CopyRange(TListSource &old, TSafeFileWriter &out, qint64 from, qint64 to)
{
    QByteArray chunk;
    for (qint64 pos = from; pos < to; pos += CopyChunk) {
        old.ReadInto(pos, std::min(CopyChunk, to - pos), chunk);
        out.Write(chunk);
    }
}

QByteArray LE32(qint64 value)
{
    QByteArray bytes;
    AppendLE32(bytes, quint32(value));
    return bytes;
}

} // namespace

void StreamSaveQuestions(const QString &Path, const TListInfo &Info, QList<TListQuestion> &Questions)
{
    TSafeFileWriter out(Path);
    std::optional<TListSource> old; // opened for the first question still in it
    out.Write(FileHeader() + ListInfoToBytes(Info) + LE32(0)); // the index position is known at the end
    QList<TRecordPlace> places;
    places.reserve(Questions.size());
    QHash<int, TStoredTexts> changedTexts; // of records not copied as they were
    // Records of the old file lie side by side, so together they fit into it;
    // only a question just copied holds its record twice. An index whose entries
    // share records would make a file many times the old one.
    qint64 bytesCopied = 0;
    qint64 largestCopied = 0;
    QByteArray index;
    QByteArray record;
    for (int n = 0; n < Questions.size(); ++n) {
        const TListQuestion &q = Questions.at(n);
        TRecordPlace place;
        place.Offset = out.Pos();
        bool copied = false;
        if (q.Place) {
            if (!old)
                old.emplace(Path);
            TRecordPlace from = *q.Place;
            if (from.Length == 0) // not known yet
                from.Length = RecordLength(*old, EntryOf(from), n);
            bytesCopied += from.Length;
            largestCopied = std::max(largestCopied, from.Length);
            if (bytesCopied > old->Size() - EmptyListFileSize + largestCopied)
                ThrowDamaged(Path, TRecordSpace::OverflowDetail());
            CopyRecord(*old, from, n, record, place, copied);
        } else if (q.Held) {
            CopyHeldRecord(Path, *q.Held, n, record, place, copied);
        } else {
            record = RecordOf(q, place);
        }
        if (!copied)
            changedTexts.insert(n, StoredTexts(record, place));
        place.Length = record.size();
        CheckWritableSize(Path, place.Offset + place.Length);
        out.Write(record);
        AppendEntry(index, place.Offset, place.TextLen, place.AwrLen);
        places.append(place);
    }
    const qint64 indexPos = out.Pos();
    CheckWritableSize(Path, indexPos + index.size());
    out.Write(index);
    out.Overwrite(IndexPosOffset, LE32(indexPos));
    old.reset();
    out.Commit();
    // The questions are now what the file holds.
    for (int n = 0; n < Questions.size(); ++n) {
        TListQuestion &q = Questions[n];
        q.Place = places.at(n);
        q.Held.reset();
        q.Query.Picture = QImage();
        // A question whose head was not read keeps it in the file, to be read from there.
        if (changedTexts.contains(n) && q.HeadRead) {
            q.Query.Text = changedTexts.value(n).Text;
            q.Query.Answers = changedTexts.value(n).Answers;
        }
    }
}

void StreamAddQuestion(const QString &Path, TListQuestion &Q)
{
    TListSource old(Path);
    const qint64 indexPos = old.IndexPosition();
    // A new entry after a broken index would be misread; such a file is left alone.
    if ((old.Size() - indexPos) % IndexEntrySize != 0)
        ThrowDamaged(Path, CutIndexDetail());
    TRecordPlace place;
    place.Offset = indexPos;
    const QByteArray record = RecordOf(Q, place);
    place.Length = record.size();
    CheckWritableSize(Path, old.Size() + record.size() + IndexEntrySize);

    // The header and the description stay as they were, the version byte included.
    TSafeFileWriter out(Path);
    CopyRange(old, out, 0, indexPos);
    out.Write(record);
    CopyRange(old, out, indexPos, old.Size());
    QByteArray entry;
    AppendEntry(entry, place.Offset, place.TextLen, place.AwrLen);
    out.Write(entry);
    out.Overwrite(IndexPosOffset, LE32(indexPos + record.size()));
    out.Commit();
    const TStoredTexts stored = StoredTexts(record, place);
    Q.Query.Text = stored.Text;
    Q.Query.Answers = stored.Answers;
    Q.Place = place;
    Q.Query.Picture = QImage();
}
