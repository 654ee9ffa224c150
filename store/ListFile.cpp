// The list file (".vqe"): header, description, questions and index.
//
//   0    header: length byte 22, "Lorvat Velmo Edit file", version
//   24   description: name (1 + 50 bytes), comment (1 + 250 bytes)
//   326  index position P
//   330  question records: text, joined answers, picture flag, [BMP image]
//   P    index: 12 bytes per question (offset, text length, answers length)
//
// The reads that the pupil program makes for every question (the count and one
// question) read only the fields they need. Every offset and length taken from
// a file is checked against the file's size before it is used, so a damaged
// file fails with VelmoError and is never read outside its bounds.
#include "platform/Cp1251.h"
#include "platform/SafeFile.h"
#include "platform/VelmoError.h"
#include "store/ListRecords.h"
#include "store/StoreInternal.h"
#include "store/ListStore.h"
#include <QFile>
#include <optional>

using namespace store;

namespace {

const QByteArray Signature = QByteArrayLiteral("Lorvat Velmo Edit File");
constexpr int SignedPartSize = 23; // the length byte and the 22 signature characters
constexpr int VersionOffset = 23;
constexpr int UpgradableVersion = 1;

void readQuestionInto(const QString &path, int questionNo, Question &question, BmpInfo *pictureInfo)
{
    ListFileBytes source(path);
    const qint64 indexPos = source.indexPosition();
    const qint64 entryPos = indexPos + qint64(questionNo) * IndexEntrySize;
    if (questionNo < 0 || entryPos >= source.size())
        return;
    ListRecord record = readRecord(source, source.Entry(entryPos, questionNo), questionNo);
    // Assigned only now, so a failed read leaves the question as it was. A question
    // without a picture of its own leaves the one the target holds.
    if (record.question.defPicture)
        record.question.picture = std::move(question.picture);
    question = std::move(record.question);
    if (pictureInfo)
        *pictureInfo = record.pictureInfo;
}

// The first problems of a file and how many there are in all.
class ProblemList
{
public:
    explicit ProblemList(int maxKept) : m_maxKept(std::max(maxKept, 0)) {}

    // Counts a problem; it is made only when it is kept, since a damaged index
    // can hold hundreds of thousands of them.
    template <typename MakeProblem>
    void add(MakeProblem makeProblem)
    {
        if (m_check.problems.size() < m_maxKept)
            m_check.problems.append(makeProblem());
        ++m_check.problemCount;
    }

    const ListFileCheck &Result() const { return m_check; }

private:
    qsizetype m_maxKept;
    ListFileCheck m_check;
};

// The format and version warnings of checkFileFormat for a file's header; none
// for a list file of a supported version.
std::optional<VelmoError> headerProblem(const QString &path, QByteArrayView header)
{
    if (header.first(SignedPartSize) != fileHeader().first(SignedPartSize))
        return VelmoError(ErrorKind::ForeignListFile, path);
    if (quint8(header.at(VersionOffset)) > CurrentFileVersion)
        return VelmoError(ErrorKind::NewerListFile, path);
    return std::nullopt;
}

// The header of a file's bytes in memory: zeros for a file too short to hold one,
// as readFileHeader gives them.
QByteArray headerOf(const QByteArray &image)
{
    return image.size() < FileHeaderSize ? QByteArray(FileHeaderSize, '\0') : image.first(FileHeaderSize);
}

// Every problem after the header: the description, the index, each question with
// its picture, and the room the records take. Damage that leaves nothing further
// to read ends the check by throwing.
void checkListBody(ListFileBytes &source, ProblemList &problems)
{
    const QString &path = source.path();
    if (!source.contains(ListInfoOffset, ListInfoSize))
        throwDamaged(path, QStringLiteral("файл короче описания списка"));
    const auto damaged = [&path](const QString &detail) {
        return [&path, detail] { return VelmoError(ErrorKind::DamagedFile, path, detail); };
    };
    constexpr int commentLengthOffset = ListInfoOffset + 1 + MaxListNameLength;
    if (quint8(source.read(ListInfoOffset, 1).at(0)) > MaxListNameLength)
        problems.add(damaged(QStringLiteral("длина имени списка больше %1").arg(MaxListNameLength)));
    if (quint8(source.read(commentLengthOffset, 1).at(0)) > MaxListCommentLength)
        problems.add(damaged(QStringLiteral("длина комментария больше %1").arg(MaxListCommentLength)));

    const qint64 indexPos = source.indexPosition();
    if ((source.size() - indexPos) % IndexEntrySize != 0)
        problems.add(damaged(cutIndexDetail()));
    const int count = int((source.size() - indexPos) / IndexEntrySize);
    RecordSpace space(source);
    // Each question on its own, so that one bad record does not hide the next.
    for (int n = 0; n < count; ++n) {
        const IndexEntry h = source.Entry(indexPos + qint64(n) * IndexEntrySize, n);
        if (!recordInBounds(source, h)) {
            problems.add([&] { return VelmoError(ErrorKind::DamagedFile, path, recordOutOfBoundsDetail(n)); });
            continue;
        }
        try {
            // Claimed before the record is decoded, so that entries sharing one record
            // cannot make the check decode it over and over.
            bool fits = space.claim(recordHeadLength(h));
            if (fits) {
                const ListRecord record = readRecord(source, h, n);
                fits = space.claim(record.question.defPicture ? 0 : record.pictureInfo.imageLength);
            }
            if (!fits) {
                problems.add(damaged(RecordSpace::overflowDetail()));
                return;
            }
        } catch (const VelmoError &e) {
            problems.add([&e] { return e; });
        }
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Description block

QByteArray listInfoToBytes(const ListInfo &info)
{
    QByteArray bytes(ListInfoSize, '\0');
    const QByteArray name = encodeCp1251(info.name).left(MaxListNameLength);
    const QByteArray comment = encodeCp1251(info.comment).left(MaxListCommentLength);
    constexpr int commentOffset = 1 + MaxListNameLength;
    bytes[0] = char(name.size());
    bytes.replace(1, name.size(), name);
    bytes[commentOffset] = char(comment.size());
    bytes.replace(commentOffset + 1, comment.size(), comment);
    return bytes;
}

ListInfo listInfoFromBytes(QByteArrayView bytes302)
{
    QByteArray bytes = bytes302.first(std::min<qsizetype>(bytes302.size(), ListInfoSize)).toByteArray();
    bytes.append(ListInfoSize - bytes.size(), '\0');
    constexpr int commentOffset = 1 + MaxListNameLength;
    const int nameLength = std::min<int>(quint8(bytes[0]), MaxListNameLength);
    const int commentLength = std::min<int>(quint8(bytes[commentOffset]), MaxListCommentLength);
    return {decodeCp1251(QByteArrayView(bytes).sliced(1, nameLength)),
            decodeCp1251(QByteArrayView(bytes).sliced(commentOffset + 1, commentLength))};
}

// ---------------------------------------------------------------------------
// Header and version

QByteArray fileHeader()
{
    QByteArray header;
    header.append(char(Signature.size()));
    header.append(Signature);
    header.append(char(CurrentFileVersion));
    return header;
}

QByteArray readFileHeader(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw VelmoError(ErrorKind::CannotRead, path);
    if (file.size() < FileHeaderSize)
        return QByteArray(FileHeaderSize, '\0');
    const QByteArray header = file.read(FileHeaderSize);
    if (header.size() != FileHeaderSize)
        throw VelmoError(ErrorKind::CannotRead, path);
    return header;
}

void checkFileFormat(const QString &path)
{
    if (const std::optional<VelmoError> problem = headerProblem(path, readFileHeader(path)))
        throw *problem;
}

void writeFileVersion(const QString &path)
{
    // One byte changes in place; a list file is never rewritten for it, and a
    // file too short for a header has none to mark.
    overwriteFileBytes(path, VersionOffset, QByteArray(1, char(CurrentFileVersion)));
}

void upgradeFile(const QString &path)
{
    const int version = quint8(readFileHeader(path).at(VersionOffset));
    if (version < CurrentFileVersion && version == UpgradableVersion)
        writeFileVersion(path);
}

void store::upgradeListImage(QByteArray &image)
{
    if (image.size() >= FileHeaderSize && quint8(image.at(VersionOffset)) == UpgradableVersion)
        image[VersionOffset] = char(CurrentFileVersion);
}

void readListInfo(const QString &path, ListInfo &info)
{
    ListFileBytes source(path);
    if (!source.contains(ListInfoOffset, ListInfoSize))
        throwDamaged(path, QStringLiteral("файл короче описания списка"));
    info = listInfoFromBytes(source.read(ListInfoOffset, ListInfoSize));
}

// ---------------------------------------------------------------------------
// Questions

int getQuestionCountOf(const QString &path)
{
    ListFileBytes source(path);
    return int((source.size() - source.indexPosition()) / IndexEntrySize);
}

void readQuestionFrom(const QString &path, int questionNo, Question &question)
{
    readQuestionInto(path, questionNo, question, nullptr);
}

void readQuestionFrom(const QString &path, int questionNo, Question &question, BmpInfo *pictureInfo)
{
    readQuestionInto(path, questionNo, question, pictureInfo);
}

void loadQuestionsFrom(const QString &path, QList<Question> &questions, QList<BmpInfo> *pictureInfos)
{
    questions.clear();
    if (pictureInfos)
        pictureInfos->clear();
    ListFileBytes source(path, readWholeFile(path, MaxListFileSize));
    const qint64 indexPos = source.indexPosition();
    if ((source.size() - indexPos) % IndexEntrySize != 0)
        throwDamaged(path, cutIndexDetail());
    const int count = int((source.size() - indexPos) / IndexEntrySize);
    QList<IndexEntry> entries;
    entries.reserve(count);
    for (int n = 0; n < count; ++n)
        entries.append(source.Entry(indexPos + qint64(n) * IndexEntrySize, n));
    RecordSpace space(source);
    const auto claim = [&](qint64 bytes) {
        if (!space.claim(bytes))
            throwDamaged(path, RecordSpace::overflowDetail());
    };
    // The questions read before a failure stay in the list.
    for (int n = 0; n < count; ++n) {
        claim(recordHeadLength(entries.at(n)));
        ListRecord record = readRecord(source, entries.at(n), n);
        claim(record.question.defPicture ? 0 : record.pictureInfo.imageLength);
        questions.append(std::move(record.question));
        if (pictureInfos)
            pictureInfos->append(record.pictureInfo);
    }
}

void loadQuestionsFrom(const QString &path, QList<Question> &questions)
{
    loadQuestionsFrom(path, questions, nullptr);
}

int ListStore::getQuestionCount(int index) const
{
    return getQuestionCountOf(listEntry(index).fileName);
}

void ListStore::readQuestion(int index, int questionNo, Question &question) const
{
    readQuestionFrom(listEntry(index).fileName, questionNo, question);
}

void ListStore::loadQuestions(int index, QList<Question> &questions) const
{
    loadQuestionsFrom(listEntry(index).fileName, questions);
}

void ListStore::saveQuestions(int index, const QList<Question> &questions) const
{
    const ListEntry &entry = listEntry(index);
    QByteArray image = fileHeader() + listInfoToBytes(entry.info);
    appendLE32(image, 0); // the index position, known at the end
    QByteArray indexBytes;
    for (const Question &question : questions) {
        qint32 textLen = 0;
        qint32 answerLen = 0;
        const qint64 offset = image.size();
        image.append(buildRecord(question, textLen, answerLen));
        checkWritableSize(entry.fileName, image.size());
        appendEntry(indexBytes, offset, textLen, answerLen);
    }
    writeLE32(image, IndexPosOffset, quint32(image.size()));
    image.append(indexBytes);
    checkWritableSize(entry.fileName, image.size());
    safeReplaceFile(entry.fileName, image);
}

void ListStore::addQuestion(int index, const Question &question) const
{
    const QString path = listEntry(index).fileName;
    QByteArray image = readWholeFile(path, MaxListFileSize);
    qint64 indexPos = 0;
    {
        ListFileBytes source(path, image);
        indexPos = source.indexPosition();
        // A new entry after a broken index would be misread; such a file is left alone.
        if ((source.size() - indexPos) % IndexEntrySize != 0)
            throwDamaged(path, cutIndexDetail());
    }
    const QByteArray oldIndex = image.sliced(indexPos);
    image.truncate(indexPos);
    qint32 textLen = 0;
    qint32 answerLen = 0;
    image.append(buildRecord(question, textLen, answerLen));
    const qint64 newIndexPos = image.size();
    image.append(oldIndex);
    appendEntry(image, indexPos, textLen, answerLen);
    checkWritableSize(path, image.size());
    writeLE32(image, IndexPosOffset, quint32(newIndexPos));
    safeReplaceFile(path, image);
}

void ListStore::changeListInfo(int index, const ListInfo &info)
{
    const QString path = listEntry(index).fileName;
    QByteArray image = readWholeFile(path, MaxListFileSize);
    if (const std::optional<VelmoError> problem = headerProblem(path, headerOf(image)))
        throw *problem;
    if (image.size() < ListInfoOffset + ListInfoSize)
        throwDamaged(path, QStringLiteral("файл короче описания списка"));
    const QByteArray infoBytes = listInfoToBytes(info);
    image.replace(ListInfoOffset, ListInfoSize, infoBytes);
    safeReplaceFile(path, image);
    // The registry holds the description as the file does (cut and encoded).
    m_fileList[index].info = listInfoFromBytes(infoBytes);
}

// ---------------------------------------------------------------------------
// Checking a whole file

ListFileCheck checkListImage(const QString &path, const QByteArray &image, int maxKept)
{
    ProblemList problems(maxKept);
    if (const std::optional<VelmoError> problem = headerProblem(path, headerOf(image))) {
        problems.add([&] { return *problem; }); // nothing after a foreign or newer header means anything
        return problems.Result();
    }
    try {
        ListFileBytes source(path, image);
        checkListBody(source, problems);
    } catch (const VelmoError &e) {
        problems.add([&e] { return e; });
    }
    return problems.Result();
}

ListFileCheck checkListFile(const QString &path, int maxKept, QByteArray *image)
{
    QByteArray bytes;
    try {
        bytes = readWholeFile(path, MaxListFileSize);
    } catch (const VelmoError &e) {
        ProblemList problems(maxKept);
        problems.add([&e] { return e; });
        return problems.Result();
    }
    ListFileCheck check = checkListImage(path, bytes, maxKept);
    if (image)
        *image = std::move(bytes);
    return check;
}

// ---------------------------------------------------------------------------
// Answers

void splitAnswers(const QString &joined, QStringList &answers)
{
    // Every "|" ends an answer, possibly an empty one; the rest after the last
    // "|" is an answer only when it is not empty.
    answers = joined.split(AnswerSeparator);
    if (answers.last().isEmpty())
        answers.removeLast();
}

void joinAnswers(const QStringList &answers, QString &joined)
{
    joined = answers.join(AnswerSeparator);
}
