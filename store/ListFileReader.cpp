#include "store/ListFileReader.h"
#include "store/ListRecords.h"

using namespace store;

namespace {

QList<TListQuestion> ReadQuestions(TListSource &source)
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
    questions.reserve(count);
    for (int n = 0; n < count; ++n) {
        const qsizetype at = qsizetype(n) * IndexEntrySize;
        const THdr h{ReadSLE32(index, at), ReadSLE32(index, at + 4), ReadSLE32(index, at + 8)};
        claim(RecordHeadLength(h));
        TRecord record = ReadRecord(source, h, n, TPictureRead::HeadersOnly);
        const qint64 pictureLength = record.Query.DefPicture ? 0 : record.PictureInfo.ImageLength;
        claim(pictureLength);
        TListQuestion &q = questions.emplace_back();
        q.Query = std::move(record.Query);
        q.Place = TRecordPlace{h.Offset, RecordHeadLength(h) + pictureLength, h.TextLen, h.AwrLen};
    }
    return questions;
}

} // namespace

QList<TListQuestion> ReadListQuestions(const QString &Path)
{
    TListSource source(Path);
    return ReadQuestions(source);
}

QList<TListQuestion> ReadListQuestions(const QString &Path, const QByteArray &Image)
{
    TListSource source(Path, Image);
    return ReadQuestions(source);
}

void ReadListQuestion(const QString &Path, const TListQuestion &Q, int N, TVQuery &Query)
{
    TVQuery whole = Q.Query;
    if (!whole.DefPicture && Q.Place) {
        TListSource source(Path);
        whole.Picture = ReadRecord(source, {qint32(Q.Place->Offset), Q.Place->TextLen, Q.Place->AwrLen}, N).Query.Picture;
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
    Q_ASSERT(Q.Place);
    TListSource source(Path);
    if (!source.Contains(Q.Place->Offset, Q.Place->Length))
        ThrowDamaged(Path, RecordOutOfBoundsDetail(N));
    THeldRecord held;
    source.ReadInto(Q.Place->Offset, Q.Place->Length, held.Bytes);
    held.TextLen = Q.Place->TextLen;
    held.AwrLen = Q.Place->AwrLen;
    return held;
}
