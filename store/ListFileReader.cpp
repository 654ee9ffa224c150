#include "store/ListFileReader.h"
#include "store/ListRecords.h"

using namespace store;

namespace {

THdr EntryAt(const QByteArray &index, int n)
{
    const qsizetype at = qsizetype(n) * IndexEntrySize;
    return {ReadSLE32(index, at), ReadSLE32(index, at + 4), ReadSLE32(index, at + 8)};
}

// The index of source, every question's place in it; a question's text, answers
// and flag are read only when Heads, its whole record's length known only then.
// Places, when given, gets the places alone and the list of questions stays empty.
QList<TListQuestion> ReadQuestions(TListSource &source, bool Heads, QList<TRecordPlace> *Places = nullptr)
{
    const QString &Path = source.Path();
    const qint64 indexPos = source.IndexPosition();
    const qint64 indexLength = source.Size() - indexPos;
    if (indexLength % IndexEntrySize != 0)
        ThrowDamaged(Path, CutIndexDetail());
    const int count = int(indexLength / IndexEntrySize);
    const QByteArray index = source.Read(indexPos, indexLength);
    TRecordSpace space(source);
    const auto claim = [&](qint64 bytes) {
        if (!space.Claim(bytes))
            ThrowDamaged(Path, TRecordSpace::OverflowDetail());
    };
    QList<TListQuestion> questions;
    if (Places)
        Places->reserve(count);
    else
        questions.reserve(count);
    for (int n = 0; n < count; ++n) {
        const THdr h = EntryAt(index, n);
        claim(RecordHeadLength(h));
        if (Places) {
            if (!RecordInBounds(source, h))
                ThrowDamaged(Path, RecordOutOfBoundsDetail(n));
            Places->append(TRecordPlace{h.Offset, 0, h.TextLen, h.AwrLen});
            continue;
        }
        TListQuestion &q = questions.emplace_back();
        if (Heads) {
            TRecord record = ReadRecord(source, h, n, TPictureRead::HeadersOnly);
            const qint64 pictureLength = record.Query.DefPicture ? 0 : record.PictureInfo.ImageLength;
            claim(pictureLength);
            q.Query = std::move(record.Query);
            q.Place = TRecordPlace{h.Offset, RecordHeadLength(h) + pictureLength, h.TextLen, h.AwrLen};
        } else {
            if (!RecordInBounds(source, h))
                ThrowDamaged(Path, RecordOutOfBoundsDetail(n));
            q.Place = TRecordPlace{h.Offset, 0, h.TextLen, h.AwrLen};
            q.HeadRead = false;
        }
    }
    return questions;
}

// Reads the text, answers and flag of Q, number N, whose head is unread; its
// picture stays in the file.
void ReadHead(TListSource &source, TListQuestion &Q, int N)
{
    Q_ASSERT(Q.Place && !Q.HeadRead);
    TRecord record = ReadRecord(source, EntryOf(*Q.Place), N, TPictureRead::None);
    Q.Query = std::move(record.Query);
    Q.HeadRead = true;
}

} // namespace

QList<TListQuestion> ReadListQuestions(const QString &Path)
{
    TListSource source(Path);
    return ReadQuestions(source, true);
}

QList<TListQuestion> ReadListQuestions(const QString &Path, const QByteArray &Image)
{
    TListSource source(Path, Image);
    return ReadQuestions(source, true);
}

QList<TListQuestion> ReadListIndex(const QString &Path)
{
    TListSource source(Path);
    return ReadQuestions(source, false);
}

QList<TRecordPlace> ReadListPlaces(const QString &Path)
{
    TListSource source(Path);
    QList<TRecordPlace> places;
    ReadQuestions(source, false, &places);
    return places;
}

void ReadListHead(const QString &Path, TListQuestion &Q, int N)
{
    if (Q.HeadRead)
        return;
    TListSource source(Path);
    ReadHead(source, Q, N);
}

void ReadListHeads(const QString &Path, QList<TListQuestion> &Questions)
{
    std::optional<TListSource> source; // opened for the first head unread
    for (int n = 0; n < Questions.size(); ++n) {
        if (Questions.at(n).HeadRead)
            continue;
        if (!source)
            source.emplace(Path);
        ReadHead(*source, Questions[n], n);
    }
}

void ReadListQuestion(const QString &Path, const TListQuestion &Q, int N, TVQuery &Query)
{
    Q_ASSERT(Q.HeadRead);
    TVQuery whole = Q.Query;
    if (!whole.DefPicture && Q.Place) {
        TListSource source(Path);
        whole.Picture = ReadRecord(source, EntryOf(*Q.Place), N).Query.Picture;
    } else if (!whole.DefPicture && Q.Held) {
        TListSource source(Path, Q.Held->Bytes);
        whole.Picture = ReadRecord(source, {0, Q.Held->TextLen, Q.Held->AwrLen}, N).Query.Picture;
    }
    // A question without a picture of its own leaves the one the target holds.
    if (whole.DefPicture)
        whole.Picture = std::move(Query.Picture);
    Query = std::move(whole);
}

THeldRecord ReadHeldRecord(const QString &Path, const TListQuestion &Q, int N)
{
    Q_ASSERT(Q.Place && Q.HeadRead);
    TListSource source(Path);
    const qint64 length = Q.Place->Length > 0
        ? Q.Place->Length
        : RecordLength(source, EntryOf(*Q.Place), N);
    if (!source.Contains(Q.Place->Offset, length))
        ThrowDamaged(Path, RecordOutOfBoundsDetail(N));
    THeldRecord held;
    source.ReadInto(Q.Place->Offset, length, held.Bytes);
    held.TextLen = Q.Place->TextLen;
    held.AwrLen = Q.Place->AwrLen;
    return held;
}
