// Every reader of the list file over a file made from the input, then the
// writers on what was read: a list that loads must save and load back the same,
// a question appended to a readable file must read back as its last one, and the
// editor's streamed save must write what the whole rewrite writes.
#include "FuzzCommon.h"
#include "platform/Cp1251.h"
#include "platform/VelmoError.h"
#include "store/ListFileStream.h"
#include "store/QuestionRules.h"
#include "store/VEdUtils.h"

namespace {

// The list as the store writes it: texts in their file encoding, pictures as pixels.
struct TQuestionImage
{
    QByteArray Text;
    QList<QByteArray> Answers;
    bool DefPicture;
    QImage Picture;

    bool operator==(const TQuestionImage &) const = default;
};

QList<TQuestionImage> ImageOf(const QList<TVQuery> &list)
{
    QList<TQuestionImage> result;
    for (const TVQuery &q : list) {
        TQuestionImage image{EncodeCp1251(q.Text), {}, q.DefPicture || q.Picture.isNull(), {}};
        // The answer format drops an empty last answer ("x||" reads as x and an
        // empty one, which save as "x|", which reads as x alone): compare answers
        // as they stand after one more save.
        QString joined;
        TStrLst answers;
        JoinAnswers(q.Answers, joined);
        SplitAnswers(joined, answers);
        for (const QString &a : std::as_const(answers))
            image.Answers.append(EncodeCp1251(a));
        if (!image.DefPicture)
            image.Picture = q.Picture.convertToFormat(QImage::Format_RGB32);
        result.append(image);
    }
    return result;
}

// A store whose only list is the file at path, described by info.
TListStore StoreOf(const QString &path, const TListInfo &info)
{
    TListStore store(fuzz::ScratchFolder());
    store.AddFileInfo(path, info);
    return store;
}

bool FormatPasses(const QString &path)
{
    try {
        CheckFileFormat(path);
        return true;
    } catch (const EVelmoError &) {
        return false;
    }
}

// The question rules on whatever the readers give: every problem names a place of
// the question and has its message, and a text cleaned as the editor cleans a typed
// one keeps the rules on characters.
void CheckRules(const TVQuery &q)
{
    for (const TRuleProblem &p : QuestionProblems(q.Text, q.Answers)) {
        FUZZ_CHECK(!p.Message.isEmpty());
        FUZZ_CHECK(p.Answer >= NoAnswerIndex && p.Answer < std::max<qsizetype>(q.Answers.size(), 1));
    }
    const QString cleaned = StorableText(q.Text, 0, TLineBreaks::ToSpaces).Text;
    const TRuleProblems left = QuestionProblems(cleaned, {QStringLiteral("a"), QStringLiteral("b")});
    FUZZ_CHECK(!Breaks(left, TRule::NoCp1251Form) && !Breaks(left, TRule::ControlCharacter));
}

void CheckRoundTrip(const TListInfo &info, const QList<TVQuery> &loaded)
{
    // Saving is a rewrite of the registered file from memory.
    const TListStore store = StoreOf(fuzz::ScratchFolder() + QStringLiteral("copy.vqe"), info);
    store.SaveQuestions(0, loaded);
    FUZZ_CHECK(FormatPasses(store.ListEntry(0).FileName));
    FUZZ_CHECK(store.GetQuestionCount(0) == loaded.size());
    QList<TVQuery> again;
    store.LoadQuestions(0, again);
    FUZZ_CHECK(ImageOf(again) == ImageOf(loaded));
    // A question that keeps the rules reads back exactly as it was, answers and all.
    for (qsizetype i = 0; i < loaded.size(); ++i) {
        const TVQuery &q = loaded.at(i);
        CheckRules(q);
        if (QuestionProblems(q.Text, q.Answers).isEmpty())
            FUZZ_CHECK(again.at(i).Text == q.Text && again.at(i).Answers == q.Answers);
    }
}

void CheckAppend(const QString &path, const TListInfo &info, int count)
{
    const QString copy = fuzz::ScratchFolder() + QStringLiteral("add.vqe");
    QFile::remove(copy);
    if (!QFile::copy(path, copy))
        return;
    const TListStore store = StoreOf(copy, info);
    TVQuery added;
    added.Text = QStringLiteral("2+2?");
    added.Answers = {QStringLiteral("4"), QStringLiteral("5")};
    added.DefPicture = false;
    added.Picture = QImage(3, 2, QImage::Format_RGB888);
    added.Picture.fill(Qt::red);
    try {
        store.AddQuestion(0, added);
    } catch (const EVelmoError &) {
        return; // a damaged file is left alone
    }
    FUZZ_CHECK(store.GetQuestionCount(0) == count + 1);
    TVQuery last;
    store.ReadQuestion(0, count, last);
    FUZZ_CHECK(last.Text == added.Text && last.Answers == added.Answers && !last.DefPicture);
    FUZZ_CHECK(last.Picture.convertToFormat(QImage::Format_RGB888) == added.Picture);
}

// The editor's way on a copy of the file: the index alone, the texts of every
// other question, then a streamed save of the list as it stands. It may refuse a
// damaged file; of a file that loads whole it writes exactly what the whole
// rewrite at rewritten wrote.
void CheckStreamedSave(const QString &path, const TListInfo &info, const QString &rewritten)
{
    const QString copy = fuzz::ScratchFolder() + QStringLiteral("streamed.vqe");
    QFile::remove(copy);
    if (!QFile::copy(path, copy))
        return;
    try {
        QList<TListQuestion> questions = ReadListIndex(copy);
        for (int n = 0; n < questions.size(); n += 2)
            ReadListHead(copy, questions[n], n);
        StreamSaveQuestions(copy, info, questions);
    } catch (const EVelmoError &) {
        FUZZ_CHECK(rewritten.isEmpty());
        return;
    }
    if (rewritten.isEmpty())
        return;
    QFile a(copy);
    QFile b(rewritten);
    FUZZ_CHECK(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly) && a.readAll() == b.readAll());
}

// The whole-file check of import and vqetool: it never throws, keeps no more
// problems than asked, and passes only a list that every reader takes.
void CheckWholeFile(const QString &path)
{
    constexpr int maxKept = 3;
    const TListFileCheck check = CheckListFile(path, maxKept);
    FUZZ_CHECK(check.Problems.size() <= maxKept && check.Problems.size() <= check.ProblemCount);
    if (!check.Sound())
        return;
    QList<TVQuery> questions;
    try {
        LoadQuestionsFrom(path, questions);
        FUZZ_CHECK(questions.size() == GetQuestionCountOf(path));
    } catch (const EVelmoError &) {
        FUZZ_CHECK(false);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Init();
    const QString path = fuzz::WriteInput(QStringLiteral("list.vqe"), data, size);
    CheckWholeFile(path);
    TListInfo info;
    try {
        FUZZ_CHECK(ReadFileHeader(path).size() == FileHeaderSize);
        CheckFileFormat(path);
        ReadListInfo(path, info);
    } catch (const EVelmoError &) {
        return 0;
    }
    const TListStore store = StoreOf(path, info);
    int count = 0;
    try {
        count = store.GetQuestionCount(0);
    } catch (const EVelmoError &) {
    }
    // Every question the count promises, and one on each side of the range.
    for (int n = -1; n <= std::max(count, 0); ++n) {
        TVQuery query;
        try {
            store.ReadQuestion(0, n, query);
        } catch (const EVelmoError &) {
        }
    }
    QList<TVQuery> questions;
    bool loaded = false;
    try {
        store.LoadQuestions(0, questions);
        loaded = true;
    } catch (const EVelmoError &) {
    }
    if (loaded) {
        FUZZ_CHECK(questions.size() == std::max(count, 0));
        CheckRoundTrip(info, questions);
    }
    CheckStreamedSave(path, info, loaded ? fuzz::ScratchFolder() + QStringLiteral("copy.vqe") : QString());
    CheckAppend(path, info, std::max(count, 0));
    return 0;
}
