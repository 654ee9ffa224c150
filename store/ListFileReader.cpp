/*
 * Reads a list file's index and its records on demand, for a list open for editing. readQuestions
 * walks the index once, checks each entry and charges each record's length to a RecordSpace,
 * failing as damaged when the space refuses it. Depending on its arguments, it returns questions
 * with their heads read, questions with only places, or places alone. readHead and the public
 * readListHead and readListHeads later fill heads left unread. readListQuestion adds a picture,
 * read either from the file or from a held record, and readHeldRecord copies a whole record into
 * memory.
 */
#include "store/ListFileReader.h"
#include "store/ListRecords.h"

using namespace store;

namespace {

// Each entry is three signed little-endian 32-bit fields at 0, 4 and 8: the offset, the text
// length and the answer length. The product is taken in qsizetype, so a large n does not overflow
// int; for n = 3, at is 3 * IndexEntrySize.
IndexEntry entryAt(const QByteArray &index, int n)
{
    const qsizetype at = qsizetype(n) * IndexEntrySize;
    return {readSLE32(index, at), readSLE32(index, at + 4), readSLE32(index, at + 8)};
}

// The index of source, every question's place in it; a question's text, answers
// and flag are read only when heads, its whole record's length known only then.
// Places, when given, gets the places alone and the list of questions stays empty.
QList<ListQuestion> readQuestions(ListFileBytes &source, bool heads, QList<RecordPlace> *places = nullptr)
{
    const QString &path = source.path();
    const qint64 indexPos = source.indexPosition();
    const qint64 indexLength = source.size() - indexPos;
    // An index length that is not a whole number of entries means the file ends partway through an
    // entry.
    if (indexLength % IndexEntrySize != 0)
        throwDamaged(path, cutIndexDetail());
    const int count = int(indexLength / IndexEntrySize);
    const QByteArray index = source.read(indexPos, indexLength);
    RecordSpace space(source);
    const auto claim = [&](qint64 bytes) {
        if (!space.claim(bytes))
            throwDamaged(path, RecordSpace::overflowDetail());
    };
    QList<ListQuestion> questions;
    if (places)
        places->reserve(count);
    else
        questions.reserve(count);
    for (int n = 0; n < count; ++n) {
        const IndexEntry h = entryAt(index, n);
        // The head length is claimed for every entry in all three modes; with heads, the picture's
        // length is claimed as well once its headers give it.
        claim(recordHeadLength(h));
        if (places) {
            if (!recordInBounds(source, h))
                throwDamaged(path, recordOutOfBoundsDetail(n));
            places->append(RecordPlace{h.offset, 0, h.textLen, h.answerLen});
            continue;
        }
        ListQuestion &q = questions.emplace_back();
        if (heads) {
            ListRecord record = readRecord(source, h, n, PictureRead::HeadersOnly);
            // A standard picture adds no bytes. For example, with textLen 5, answerLen 10 and an
            // own picture of 100 bytes, the length is 5 + 10 + 1 + 100 = 116.
            const qint64 pictureLength = record.question.defPicture ? 0 : record.pictureInfo.imageLength;
            claim(pictureLength);
            q.question = std::move(record.question);
            q.place = RecordPlace{h.offset, recordHeadLength(h) + pictureLength, h.textLen, h.answerLen};
        } else {
            if (!recordInBounds(source, h))
                throwDamaged(path, recordOutOfBoundsDetail(n));
            q.place = RecordPlace{h.offset, 0, h.textLen, h.answerLen};
            // Its place length stays 0, marking the record's full length as not yet known.
            q.headRead = false;
        }
    }
    return questions;
}

// Reads the text, answers and flag of entry, number questionNo, whose head is unread; its
// picture stays in the file.
void readHead(ListFileBytes &source, ListQuestion &entry, int questionNo)
{
    Q_ASSERT(entry.place && !entry.headRead);
    ListRecord record = readRecord(source, entryOf(*entry.place), questionNo, PictureRead::None);
    entry.question = std::move(record.question);
    entry.headRead = true;
}

} // namespace

QList<ListQuestion> readListQuestions(const QString &path)
{
    ListFileBytes source(path);
    return readQuestions(source, true);
}

QList<ListQuestion> readListQuestions(const QString &path, const QByteArray &image)
{
    ListFileBytes source(path, image);
    return readQuestions(source, true);
}

QList<ListQuestion> readListIndex(const QString &path)
{
    ListFileBytes source(path);
    return readQuestions(source, false);
}

QList<RecordPlace> readListPlaces(const QString &path)
{
    ListFileBytes source(path);
    QList<RecordPlace> places;
    readQuestions(source, false, &places);
    return places;
}

void readListHead(const QString &path, ListQuestion &entry, int questionNo)
{
    // A head already read is left as it is, and the file is not opened.
    if (entry.headRead)
        return;
    ListFileBytes source(path);
    readHead(source, entry, questionNo);
}

void readListHeads(const QString &path, QList<ListQuestion> &questions)
{
    std::optional<ListFileBytes> source; // opened for the first head unread
    for (int n = 0; n < questions.size(); ++n) {
        if (questions.at(n).headRead)
            continue;
        if (!source)
            source.emplace(path);
        // The question's position n serves as its number in any damage message.
        readHead(*source, questions[n], n);
    }
}

void readListQuestion(const QString &path, const ListQuestion &entry, int questionNo, Question &question)
{
    Q_ASSERT(entry.headRead);
    // The work is done on a copy, so an exception thrown while reading the picture leaves question
    // unchanged.
    Question whole = entry.question;
    if (!whole.defPicture && entry.place) {
        ListFileBytes source(path);
        whole.picture = readRecord(source, entryOf(*entry.place), questionNo).question.picture;
    } else if (!whole.defPicture && entry.held) {
        ListFileBytes source(path, entry.held->bytes);
        // The held bytes act as a file whose record starts at offset 0.
        whole.picture = readRecord(source, {0, entry.held->textLen, entry.held->answerLen}, questionNo).question.picture;
    }
    // A question without a picture of its own leaves the one the target holds.
    if (whole.defPicture)
        whole.picture = std::move(question.picture);
    question = std::move(whole);
}

HeldRecord readHeldRecord(const QString &path, const ListQuestion &entry, int questionNo)
{
    Q_ASSERT(entry.place && entry.headRead);
    ListFileBytes source(path);
    // A length already known from reading the head is reused; otherwise recordLength reads the
    // picture headers to find it. The contains check below then covers the picture's bytes as
    // well.
    const qint64 length = entry.place->length > 0
        ? entry.place->length
        : recordLength(source, entryOf(*entry.place), questionNo);
    if (!source.contains(entry.place->offset, length))
        throwDamaged(path, recordOutOfBoundsDetail(questionNo));
    HeldRecord held;
    source.readInto(entry.place->offset, length, held.bytes);
    held.textLen = entry.place->textLen;
    held.answerLen = entry.place->answerLen;
    return held;
}

HeldRecord heldRecordOf(const Question &question)
{
    HeldRecord held;
    // buildRecord fills textLen and answerLen through its reference parameters.
    held.bytes = buildRecord(question, held.textLen, held.answerLen);
    return held;
}
