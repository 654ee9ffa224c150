#include "store/ListRecords.h"
#include "store/BmpImage.h"

namespace store {

namespace {

// The headers of the BMP image at [pos, pos + length), checked; its pixel rows
// are not read. have holds the image's first bytes as far as they were read
// already. The caller has checked the range.
TBmpInfo ReadPictureHeaders(TListSource &source, qint64 pos, qint64 length, QByteArrayView have)
{
    constexpr qint64 pixelOffsetField = 10;
    constexpr qint64 fieldsUpToHeaderSize = BmpFileHeaderSize + 4;
    have = have.first(std::min<qint64>(have.size(), length));
    const QByteArray fixed = have.size() >= fieldsUpToHeaderSize ? QByteArray()
                                                                 : source.Read(pos, std::min(length, fieldsUpToHeaderSize));
    const QByteArrayView start = fixed.isNull() ? have : QByteArrayView(fixed);
    qint64 headLength = start.size();
    if (start.size() >= fieldsUpToHeaderSize)
        headLength = std::clamp<qint64>(ReadLE32(start, pixelOffsetField), fieldsUpToHeaderSize, length);
    if (headLength <= have.size())
        return ReadBmpHeaders(have.first(headLength), length);
    return ReadBmpHeaders(source.Read(pos, headLength), length);
}

} // namespace

void ThrowDamaged(const QString &path, const QString &detail)
{
    throw EVelmoError(ErrorKind::DamagedFile, path, detail);
}

qint64 RecordHeadLength(const THdr &h)
{
    return qint64(std::max(h.TextLen, 0)) + std::max(h.AwrLen, 0) + 1;
}

bool RecordInBounds(const TListSource &source, const THdr &h)
{
    return h.Offset >= EmptyListFileSize && h.TextLen >= 0 && h.AwrLen >= 0
        && source.Contains(h.Offset, RecordHeadLength(h));
}

QString RecordOutOfBoundsDetail(int n)
{
    return QStringLiteral("вопрос %1 выходит за пределы файла").arg(n + 1);
}

TRecord ReadRecord(TListSource &source, const THdr &h, int n, TPictureRead picture)
{
    const QString &path = source.Path();
    if (!RecordInBounds(source, h))
        ThrowDamaged(path, RecordOutOfBoundsDetail(n));
    const qint64 textAndAnswers = qint64(h.TextLen) + h.AwrLen;

    // Text, answers and flag, and with them the picture's file header when there is
    // one; its info header too when only the headers are wanted, so one read does.
    const qint64 picturePos = h.Offset + textAndAnswers + 1;
    const qint64 pictureHead = picture == TPictureRead::None  ? 0
                               : picture == TPictureRead::Whole ? BmpFileHeaderSize
                                                                : BmpFileHeaderSize + BmpInfoHeaderSize;
    const qint64 headLength = textAndAnswers + 1 + std::min<qint64>(pictureHead, source.Size() - picturePos);
    const QByteArray head = source.Read(h.Offset, headLength);

    TRecord record;
    record.Query.Text = DecodeCp1251(QByteArrayView(head).first(h.TextLen));
    SplitAnswers(DecodeCp1251(QByteArrayView(head).sliced(h.TextLen, h.AwrLen)), record.Query.Answers);
    record.Query.DefPicture = head.at(textAndAnswers) != OwnPictureFlag;
    if (record.Query.DefPicture || picture == TPictureRead::None)
        return record;

    // The picture's length is written only in its own header.
    constexpr qint64 sizeFieldOffset = 2;
    if (!source.Contains(picturePos, BmpFileHeaderSize))
        ThrowDamaged(path, QStringLiteral("рисунок вопроса %1 выходит за пределы файла").arg(n + 1));
    const qint64 imageLength = ReadLE32(head, textAndAnswers + 1 + sizeFieldOffset);
    if (!source.Contains(picturePos, imageLength))
        ThrowDamaged(path, QStringLiteral("рисунок вопроса %1 выходит за пределы файла").arg(n + 1));
    try {
        if (picture == TPictureRead::Whole)
            record.Query.Picture = source.ReadPicture(picturePos, imageLength, &record.PictureInfo);
        else
            record.PictureInfo =
                ReadPictureHeaders(source, picturePos, imageLength, QByteArrayView(head).sliced(textAndAnswers + 1));
    } catch (const EVelmoError &e) {
        ThrowDamaged(path, QStringLiteral("рисунок вопроса %1: %2").arg(n + 1).arg(e.Message()));
    }
    return record;
}

qint64 RecordLength(TListSource &source, const THdr &h, int n)
{
    const TRecord head = ReadRecord(source, h, n, TPictureRead::HeadersOnly);
    return RecordHeadLength(h) + (head.Query.DefPicture ? 0 : head.PictureInfo.ImageLength);
}

QString CutIndexDetail()
{
    return QStringLiteral("оглавление обрывается посреди записи");
}

QByteArray BuildRecord(const TVQuery &Query, qint32 &TextLen, qint32 &AwrLen)
{
    const QByteArray text = EncodeCp1251(Query.Text);
    QString joined;
    JoinAnswers(Query.Answers, joined);
    const QByteArray answers = EncodeCp1251(joined);
    // A question marked as having its own picture but holding none is stored
    // with the standard picture, so that the file stays readable.
    const bool ownPicture = !Query.DefPicture && !Query.Picture.isNull();
    QByteArray record = text + answers;
    record.append(ownPicture ? OwnPictureFlag : StandardPictureFlag);
    if (ownPicture)
        record.append(EncodeBmp(Query.Picture));
    TextLen = qint32(text.size());
    AwrLen = qint32(answers.size());
    return record;
}

void AppendEntry(QByteArray &image, qint64 offset, qint32 textLen, qint32 awrLen)
{
    AppendLE32(image, quint32(offset));
    AppendLE32(image, quint32(textLen));
    AppendLE32(image, quint32(awrLen));
}

void CheckWritableSize(const QString &path, qint64 size)
{
    if (size > MaxListFileSize)
        throw EVelmoError(ErrorKind::CannotWrite, path);
}

} // namespace store
