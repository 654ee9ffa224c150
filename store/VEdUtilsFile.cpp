// The list file (".vqe"): header, description, questions and index.
//
//   0    header: length byte 22, "Lorvat Velmo Edit File", version
//   24   description: name (1 + 50 bytes), comment (1 + 250 bytes)
//   326  index position P
//   330  question records: text, joined answers, picture flag, [BMP image]
//   P    index: 12 bytes per question (offset, text length, answers length)
//
// The reads that the pupil program makes for every question (the count and one
// question) read only the fields they need. Every offset and length taken from
// a file is checked against the file's size before it is used, so a damaged
// file fails with EVelmoError and is never read outside its bounds.
#include "platform/Cp1251.h"
#include "platform/SafeFile.h"
#include "platform/VelmoError.h"
#include "store/ListRecords.h"
#include "store/StoreInternal.h"
#include "store/VEdUtils.h"
#include <QFile>
#include <optional>

using namespace store;

namespace {

const QByteArray Signature = QByteArrayLiteral("Lorvat Velmo Edit File");
constexpr int SignedPartSize = 23; // the length byte and the 22 signature characters
constexpr int VersionOffset = 23;
constexpr int UpgradableVersion = 1;

void ReadQuestionInto(const QString &Path, int N, TVQuery &Query, TBmpInfo *PictureInfo)
{
    TListSource source(Path);
    const qint64 indexPos = source.IndexPosition();
    const qint64 entryPos = indexPos + qint64(N) * IndexEntrySize;
    if (N < 0 || entryPos >= source.Size())
        return;
    TRecord record = ReadRecord(source, source.Entry(entryPos, N), N);
    // Assigned only now, so a failed read leaves the question as it was. A question
    // without a picture of its own leaves the one the target holds.
    if (record.Query.DefPicture)
        record.Query.Picture = std::move(Query.Picture);
    Query = std::move(record.Query);
    if (PictureInfo)
        *PictureInfo = record.PictureInfo;
}

// The first problems of a file and how many there are in all.
class TProblemList
{
public:
    explicit TProblemList(int maxKept) : FMaxKept(std::max(maxKept, 0)) {}

    // Counts a problem; it is made only when it is kept, since a damaged index
    // can hold hundreds of thousands of them.
    template <typename MakeProblem>
    void Add(MakeProblem makeProblem)
    {
        if (FCheck.Problems.size() < FMaxKept)
            FCheck.Problems.append(makeProblem());
        ++FCheck.ProblemCount;
    }

    const TListFileCheck &Result() const { return FCheck; }

private:
    qsizetype FMaxKept;
    TListFileCheck FCheck;
};

// The format and version warnings of CheckFileFormat for a file's header; none
// for a list file of a supported version.
std::optional<EVelmoError> HeaderProblem(const QString &path, QByteArrayView header)
{
    if (header.first(SignedPartSize) != FileHeader().first(SignedPartSize))
        return EVelmoError(ErrorKind::ForeignListFile, path);
    if (quint8(header.at(VersionOffset)) > CurrentFileVersion)
        return EVelmoError(ErrorKind::NewerListFile, path);
    return std::nullopt;
}

// The header of a file's bytes in memory: zeros for a file too short to hold one,
// as ReadFileHeader gives them.
QByteArray HeaderOf(const QByteArray &image)
{
    return image.size() < FileHeaderSize ? QByteArray(FileHeaderSize, '\0') : image.first(FileHeaderSize);
}

// Every problem after the header: the description, the index, each question with
// its picture, and the room the records take. Damage that leaves nothing further
// to read ends the check by throwing.
void CheckListBody(TListSource &source, TProblemList &problems)
{
    const QString &path = source.Path();
    if (!source.Contains(ListInfoOffset, ListInfoSize))
        ThrowDamaged(path, QStringLiteral("файл короче описания списка"));
    const auto damaged = [&path](const QString &detail) {
        return [&path, detail] { return EVelmoError(ErrorKind::DamagedFile, path, detail); };
    };
    constexpr int commentLengthOffset = ListInfoOffset + 1 + MaxListNameLength;
    if (quint8(source.Read(ListInfoOffset, 1).at(0)) > MaxListNameLength)
        problems.Add(damaged(QStringLiteral("длина имени списка больше %1").arg(MaxListNameLength)));
    if (quint8(source.Read(commentLengthOffset, 1).at(0)) > MaxListCommentLength)
        problems.Add(damaged(QStringLiteral("длина комментария больше %1").arg(MaxListCommentLength)));

    const qint64 indexPos = source.IndexPosition();
    if ((source.Size() - indexPos) % IndexEntrySize != 0)
        problems.Add(damaged(CutIndexDetail()));
    const int count = int((source.Size() - indexPos) / IndexEntrySize);
    TRecordSpace space(source);
    // Each question on its own, so that one bad record does not hide the next.
    for (int n = 0; n < count; ++n) {
        const THdr h = source.Entry(indexPos + qint64(n) * IndexEntrySize, n);
        if (!RecordInBounds(source, h)) {
            problems.Add([&] { return EVelmoError(ErrorKind::DamagedFile, path, RecordOutOfBoundsDetail(n)); });
            continue;
        }
        try {
            // Claimed before the record is decoded, so that entries sharing one record
            // cannot make the check decode it over and over.
            bool fits = space.Claim(RecordHeadLength(h));
            if (fits) {
                const TRecord record = ReadRecord(source, h, n);
                fits = space.Claim(record.Query.DefPicture ? 0 : record.PictureInfo.ImageLength);
            }
            if (!fits) {
                problems.Add(damaged(TRecordSpace::OverflowDetail()));
                return;
            }
        } catch (const EVelmoError &e) {
            problems.Add([&e] { return e; });
        }
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Description block

QByteArray ListInfoToBytes(const TListInfo &Info)
{
    QByteArray bytes(ListInfoSize, '\0');
    const QByteArray name = EncodeCp1251(Info.Name).left(MaxListNameLength);
    const QByteArray comment = EncodeCp1251(Info.Comment).left(MaxListCommentLength);
    constexpr int commentOffset = 1 + MaxListNameLength;
    bytes[0] = char(name.size());
    bytes.replace(1, name.size(), name);
    bytes[commentOffset] = char(comment.size());
    bytes.replace(commentOffset + 1, comment.size(), comment);
    return bytes;
}

TListInfo ListInfoFromBytes(QByteArrayView Bytes302)
{
    QByteArray bytes = Bytes302.first(std::min<qsizetype>(Bytes302.size(), ListInfoSize)).toByteArray();
    bytes.append(ListInfoSize - bytes.size(), '\0');
    constexpr int commentOffset = 1 + MaxListNameLength;
    const int nameLength = std::min<int>(quint8(bytes[0]), MaxListNameLength);
    const int commentLength = std::min<int>(quint8(bytes[commentOffset]), MaxListCommentLength);
    return {DecodeCp1251(QByteArrayView(bytes).sliced(1, nameLength)),
            DecodeCp1251(QByteArrayView(bytes).sliced(commentOffset + 1, commentLength))};
}

// ---------------------------------------------------------------------------
// Header and version

QByteArray FileHeader()
{
    QByteArray header;
    header.append(char(Signature.size()));
    header.append(Signature);
    header.append(char(CurrentFileVersion));
    return header;
}

QByteArray ReadFileHeader(const QString &Path)
{
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly))
        throw EVelmoError(ErrorKind::CannotRead, Path);
    if (file.size() < FileHeaderSize)
        return QByteArray(FileHeaderSize, '\0');
    const QByteArray header = file.read(FileHeaderSize);
    if (header.size() != FileHeaderSize)
        throw EVelmoError(ErrorKind::CannotRead, Path);
    return header;
}

void CheckFileFormat(const QString &Path)
{
    if (const std::optional<EVelmoError> problem = HeaderProblem(Path, ReadFileHeader(Path)))
        throw *problem;
}

void WriteFileVersion(const QString &Path)
{
    // One byte changes in place; a list file is never rewritten for it, and a
    // file too short for a header has none to mark.
    OverwriteFileBytes(Path, VersionOffset, QByteArray(1, char(CurrentFileVersion)));
}

void UpgradeFile(const QString &Path)
{
    const int version = quint8(ReadFileHeader(Path).at(VersionOffset));
    if (version < CurrentFileVersion && version == UpgradableVersion)
        WriteFileVersion(Path);
}

void store::UpgradeListImage(QByteArray &Image)
{
    if (Image.size() >= FileHeaderSize && quint8(Image.at(VersionOffset)) == UpgradableVersion)
        Image[VersionOffset] = char(CurrentFileVersion);
}

void ReadListInfo(const QString &Path, TListInfo &Info)
{
    TListSource source(Path);
    if (!source.Contains(ListInfoOffset, ListInfoSize))
        ThrowDamaged(Path, QStringLiteral("файл короче описания списка"));
    Info = ListInfoFromBytes(source.Read(ListInfoOffset, ListInfoSize));
}

// ---------------------------------------------------------------------------
// Questions

int GetQuestionCountOf(const QString &Path)
{
    TListSource source(Path);
    return int((source.Size() - source.IndexPosition()) / IndexEntrySize);
}

void ReadQuestionFrom(const QString &Path, int N, TVQuery &Query)
{
    ReadQuestionInto(Path, N, Query, nullptr);
}

void ReadQuestionFrom(const QString &Path, int N, TVQuery &Query, TBmpInfo *PictureInfo)
{
    ReadQuestionInto(Path, N, Query, PictureInfo);
}

void LoadQuestionsFrom(const QString &Path, QList<TVQuery> &Queries, QList<TBmpInfo> *PictureInfos)
{
    Queries.clear();
    if (PictureInfos)
        PictureInfos->clear();
    TListSource source(Path, ReadWholeFile(Path, MaxListFileSize));
    const qint64 indexPos = source.IndexPosition();
    if ((source.Size() - indexPos) % IndexEntrySize != 0)
        ThrowDamaged(Path, CutIndexDetail());
    const int count = int((source.Size() - indexPos) / IndexEntrySize);
    QList<THdr> entries;
    entries.reserve(count);
    for (int n = 0; n < count; ++n)
        entries.append(source.Entry(indexPos + qint64(n) * IndexEntrySize, n));
    TRecordSpace space(source);
    const auto claim = [&](qint64 bytes) {
        if (!space.Claim(bytes))
            ThrowDamaged(Path, TRecordSpace::OverflowDetail());
    };
    // The questions read before a failure stay in the list.
    for (int n = 0; n < count; ++n) {
        claim(RecordHeadLength(entries.at(n)));
        TRecord record = ReadRecord(source, entries.at(n), n);
        claim(record.Query.DefPicture ? 0 : record.PictureInfo.ImageLength);
        Queries.append(std::move(record.Query));
        if (PictureInfos)
            PictureInfos->append(record.PictureInfo);
    }
}

void LoadQuestionsFrom(const QString &Path, QList<TVQuery> &Queries)
{
    LoadQuestionsFrom(Path, Queries, nullptr);
}

int TListStore::GetQuestionCount(int Index) const
{
    return GetQuestionCountOf(ListEntry(Index).FileName);
}

void TListStore::ReadQuestion(int Index, int N, TVQuery &Query) const
{
    ReadQuestionFrom(ListEntry(Index).FileName, N, Query);
}

void TListStore::LoadQuestions(int Index, QList<TVQuery> &Queries) const
{
    LoadQuestionsFrom(ListEntry(Index).FileName, Queries);
}

void TListStore::SaveQuestions(int Index, const QList<TVQuery> &Queries) const
{
    const TEdtFileInfo &entry = ListEntry(Index);
    QByteArray image = FileHeader() + ListInfoToBytes(entry.Info);
    AppendLE32(image, 0); // the index position, known at the end
    QByteArray index;
    for (const TVQuery &query : Queries) {
        qint32 textLen = 0;
        qint32 awrLen = 0;
        const qint64 offset = image.size();
        image.append(BuildRecord(query, textLen, awrLen));
        CheckWritableSize(entry.FileName, image.size());
        AppendEntry(index, offset, textLen, awrLen);
    }
    WriteLE32(image, IndexPosOffset, quint32(image.size()));
    image.append(index);
    CheckWritableSize(entry.FileName, image.size());
    SafeReplaceFile(entry.FileName, image);
}

void TListStore::AddQuestion(int Index, const TVQuery &Query) const
{
    const QString path = ListEntry(Index).FileName;
    QByteArray image = ReadWholeFile(path, MaxListFileSize);
    qint64 indexPos = 0;
    {
        TListSource source(path, image);
        indexPos = source.IndexPosition();
        // A new entry after a broken index would be misread; such a file is left alone.
        if ((source.Size() - indexPos) % IndexEntrySize != 0)
            ThrowDamaged(path, CutIndexDetail());
    }
    const QByteArray oldIndex = image.sliced(indexPos);
    image.truncate(indexPos);
    qint32 textLen = 0;
    qint32 awrLen = 0;
    image.append(BuildRecord(Query, textLen, awrLen));
    const qint64 newIndexPos = image.size();
    image.append(oldIndex);
    AppendEntry(image, indexPos, textLen, awrLen);
    CheckWritableSize(path, image.size());
    WriteLE32(image, IndexPosOffset, quint32(newIndexPos));
    SafeReplaceFile(path, image);
}

void TListStore::ChangeListInfo(int Index, const TListInfo &Info)
{
    const QString path = ListEntry(Index).FileName;
    QByteArray image = ReadWholeFile(path, MaxListFileSize);
    if (const std::optional<EVelmoError> headerProblem = HeaderProblem(path, HeaderOf(image)))
        throw *headerProblem;
    if (image.size() < ListInfoOffset + ListInfoSize)
        ThrowDamaged(path, QStringLiteral("файл короче описания списка"));
    const QByteArray info = ListInfoToBytes(Info);
    image.replace(ListInfoOffset, ListInfoSize, info);
    SafeReplaceFile(path, image);
    // The registry holds the description as the file does (cut and encoded).
    FFileList[Index].Info = ListInfoFromBytes(info);
}

// ---------------------------------------------------------------------------
// Checking a whole file

TListFileCheck CheckListImage(const QString &Path, const QByteArray &Image, int MaxKept)
{
    TProblemList problems(MaxKept);
    if (const std::optional<EVelmoError> headerProblem = HeaderProblem(Path, HeaderOf(Image))) {
        problems.Add([&] { return *headerProblem; }); // nothing after a foreign or newer header means anything
        return problems.Result();
    }
    try {
        TListSource source(Path, Image);
        CheckListBody(source, problems);
    } catch (const EVelmoError &e) {
        problems.Add([&e] { return e; });
    }
    return problems.Result();
}

TListFileCheck CheckListFile(const QString &Path, int MaxKept, QByteArray *Image)
{
    QByteArray image;
    try {
        image = ReadWholeFile(Path, MaxListFileSize);
    } catch (const EVelmoError &e) {
        TProblemList problems(MaxKept);
        problems.Add([&e] { return e; });
        return problems.Result();
    }
    TListFileCheck check = CheckListImage(Path, image, MaxKept);
    if (Image)
        *Image = std::move(image);
    return check;
}

// ---------------------------------------------------------------------------
// Answers

void SplitAnswers(const QString &S, TStrLst &Answers)
{
    // Every "|" ends an answer, possibly an empty one; the rest after the last
    // "|" is an answer only when it is not empty.
    Answers = S.split(AnswerSeparator);
    if (Answers.last().isEmpty())
        Answers.removeLast();
}

void JoinAnswers(const TStrLst &Answers, QString &S)
{
    S = Answers.join(AnswerSeparator);
}
