#include "store/ListRecords.h"
#include "store/BmpImage.h"

namespace store {

namespace {

// The headers of the BMP image at [pos, pos + length), checked; its pixel rows
// are not read. have holds the image's first bytes as far as they were read
// already. The caller has checked the range.
BmpInfo readPictureHeaders(ListFileBytes &source, qint64 pos, qint64 length, QByteArrayView have)
{
    constexpr qint64 pixelOffsetField = 10;
    constexpr qint64 fieldsUpToHeaderSize = BmpFileHeaderSize + 4;
    have = have.first(std::min<qint64>(have.size(), length));
    const QByteArray fixed = have.size() >= fieldsUpToHeaderSize ? QByteArray()
                                                                 : source.read(pos, std::min(length, fieldsUpToHeaderSize));
    const QByteArrayView start = fixed.isNull() ? have : QByteArrayView(fixed);
    qint64 headLength = start.size();
    if (start.size() >= fieldsUpToHeaderSize)
        headLength = std::clamp<qint64>(readLE32(start, pixelOffsetField), fieldsUpToHeaderSize, length);
    if (headLength <= have.size())
        return readBmpHeaders(have.first(headLength), length);
    return readBmpHeaders(source.read(pos, headLength), length);
}

} // namespace

void throwDamaged(const QString &path, const QString &detail)
{
    throw VelmoError(ErrorKind::DamagedFile, path, detail);
}

qint64 recordHeadLength(const IndexEntry &h)
{
    return qint64(std::max(h.textLen, 0)) + std::max(h.answerLen, 0) + 1;
}

bool recordInBounds(const ListFileBytes &source, const IndexEntry &h)
{
    return h.offset >= EmptyListFileSize && h.textLen >= 0 && h.answerLen >= 0
        && source.contains(h.offset, recordHeadLength(h));
}

QString recordOutOfBoundsDetail(int n)
{
    return QStringLiteral("вопрос %1 выходит за пределы файла").arg(n + 1);
}

ListRecord readRecord(ListFileBytes &source, const IndexEntry &h, int n, PictureRead picture)
{
    const QString &path = source.path();
    if (!recordInBounds(source, h))
        throwDamaged(path, recordOutOfBoundsDetail(n));
    const qint64 textAndAnswers = qint64(h.textLen) + h.answerLen;

    // Text, answers and flag, and with them the picture's file header when there is
    // one; its info header too when only the headers are wanted, so one read does.
    const qint64 picturePos = h.offset + textAndAnswers + 1;
    const qint64 pictureHead = picture == PictureRead::None  ? 0
                               : picture == PictureRead::Whole ? BmpFileHeaderSize
                                                                : BmpFileHeaderSize + BmpInfoHeaderSize;
    const qint64 headLength = textAndAnswers + 1 + std::min<qint64>(pictureHead, source.size() - picturePos);
    const QByteArray head = source.read(h.offset, headLength);

    ListRecord record;
    record.question.text = decodeCp1251(QByteArrayView(head).first(h.textLen));
    splitAnswers(decodeCp1251(QByteArrayView(head).sliced(h.textLen, h.answerLen)), record.question.answers);
    record.question.defPicture = head.at(textAndAnswers) != OwnPictureFlag;
    if (record.question.defPicture || picture == PictureRead::None)
        return record;

    // The picture's length is written only in its own header.
    constexpr qint64 sizeFieldOffset = 2;
    if (!source.contains(picturePos, BmpFileHeaderSize))
        throwDamaged(path, QStringLiteral("рисунок вопроса %1 выходит за пределы файла").arg(n + 1));
    const qint64 imageLength = readLE32(head, textAndAnswers + 1 + sizeFieldOffset);
    if (!source.contains(picturePos, imageLength))
        throwDamaged(path, QStringLiteral("рисунок вопроса %1 выходит за пределы файла").arg(n + 1));
    try {
        if (picture == PictureRead::Whole)
            record.question.picture = source.readPicture(picturePos, imageLength, &record.pictureInfo);
        else
            record.pictureInfo =
                readPictureHeaders(source, picturePos, imageLength, QByteArrayView(head).sliced(textAndAnswers + 1));
    } catch (const VelmoError &e) {
        throwDamaged(path, QStringLiteral("рисунок вопроса %1: %2").arg(n + 1).arg(e.message()));
    }
    return record;
}

qint64 recordLength(ListFileBytes &source, const IndexEntry &h, int n)
{
    const ListRecord head = readRecord(source, h, n, PictureRead::HeadersOnly);
    return recordHeadLength(h) + (head.question.defPicture ? 0 : head.pictureInfo.imageLength);
}

QString cutIndexDetail()
{
    return QStringLiteral("оглавление обрывается посреди записи");
}

QByteArray buildRecord(const Question &question, qint32 &textLen, qint32 &answerLen)
{
    const QByteArray text = encodeCp1251(question.text);
    QString joined;
    joinAnswers(question.answers, joined);
    const QByteArray answers = encodeCp1251(joined);
    // A question marked as having its own picture but holding none is stored
    // with the standard picture, so that the file stays readable.
    const bool ownPicture = !question.defPicture && !question.picture.isNull();
    QByteArray record = text + answers;
    record.append(ownPicture ? OwnPictureFlag : StandardPictureFlag);
    if (ownPicture)
        record.append(encodeBmp(question.picture));
    textLen = qint32(text.size());
    answerLen = qint32(answers.size());
    return record;
}

void appendEntry(QByteArray &image, qint64 offset, qint32 textLen, qint32 answerLen)
{
    appendLE32(image, quint32(offset));
    appendLE32(image, quint32(textLen));
    appendLE32(image, quint32(answerLen));
}

void checkWritableSize(const QString &path, qint64 size)
{
    if (size > MaxListFileSize)
        throw VelmoError(ErrorKind::CannotWrite, path);
}

} // namespace store
