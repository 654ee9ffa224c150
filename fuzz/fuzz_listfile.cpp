// Every reader of the list file over a file made from the input, then the
// writers on what was read: a list that loads must save and load back the same,
// a question appended to a readable file must read back as its last one, and the
// editor's streamed save must write what the whole rewrite writes.
#include "FuzzCommon.h"
#include "platform/Cp1251.h"
#include "platform/VelmoError.h"
#include "store/ListFileStream.h"
#include "store/QuestionRules.h"
#include "store/ListStore.h"

namespace {

// The list as the store writes it: texts in their file encoding, pictures as pixels.
struct QuestionImage
{
    QByteArray text;
    QList<QByteArray> answers;
    bool defPicture;
    QImage picture;

    bool operator==(const QuestionImage &) const = default;
};

QList<QuestionImage> imageOf(const QList<Question> &list)
{
    QList<QuestionImage> result;
    for (const Question &q : list) {
        QuestionImage image{encodeCp1251(q.text), {}, q.defPicture || q.picture.isNull(), {}};
        // The answer format drops an empty last answer ("x||" reads as x and an
        // empty one, which save as "x|", which reads as x alone): compare answers
        // as they stand after one more save.
        QString joined;
        QStringList answers;
        joinAnswers(q.answers, joined);
        splitAnswers(joined, answers);
        for (const QString &a : std::as_const(answers))
            image.answers.append(encodeCp1251(a));
        if (!image.defPicture)
            image.picture = q.picture.convertToFormat(QImage::Format_RGB32);
        result.append(image);
    }
    return result;
}

// A store whose only list is the file at path, described by info.
ListStore storeOf(const QString &path, const ListInfo &info)
{
    ListStore store(fuzz::scratchFolder());
    store.addFileInfo(path, info);
    return store;
}

bool formatPasses(const QString &path)
{
    try {
        checkFileFormat(path);
        return true;
    } catch (const VelmoError &) {
        return false;
    }
}

// The question rules on whatever the readers give: every problem names a place of
// the question and has its message, and a text cleaned as the editor cleans a typed
// one keeps the rules on characters.
void checkRules(const Question &q)
{
    for (const RuleProblem &p : questionProblems(q.text, q.answers)) {
        FUZZ_CHECK(!p.message.isEmpty());
        FUZZ_CHECK(p.answer >= NoAnswerIndex && p.answer < std::max<qsizetype>(q.answers.size(), 1));
    }
    const QString cleaned = storableText(q.text, 0, LineBreaks::ToSpaces).text;
    const RuleProblems left = questionProblems(cleaned, {QStringLiteral("a"), QStringLiteral("b")});
    FUZZ_CHECK(!breaks(left, Rule::NoCp1251Form) && !breaks(left, Rule::ControlCharacter));
}

void checkRoundTrip(const ListInfo &info, const QList<Question> &loaded)
{
    // Saving is a rewrite of the registered file from memory.
    const ListStore store = storeOf(fuzz::scratchFolder() + QStringLiteral("copy.vqe"), info);
    store.saveQuestions(0, loaded);
    FUZZ_CHECK(formatPasses(store.listEntry(0).fileName));
    FUZZ_CHECK(store.getQuestionCount(0) == loaded.size());
    QList<Question> again;
    store.loadQuestions(0, again);
    FUZZ_CHECK(imageOf(again) == imageOf(loaded));
    // A question that keeps the rules reads back exactly as it was, answers and all.
    for (qsizetype i = 0; i < loaded.size(); ++i) {
        const Question &q = loaded.at(i);
        checkRules(q);
        if (questionProblems(q.text, q.answers).isEmpty())
            FUZZ_CHECK(again.at(i).text == q.text && again.at(i).answers == q.answers);
    }
}

void checkAppend(const QString &path, const ListInfo &info, int count)
{
    const QString copy = fuzz::scratchFolder() + QStringLiteral("add.vqe");
    QFile::remove(copy);
    if (!QFile::copy(path, copy))
        return;
    const ListStore store = storeOf(copy, info);
    Question added;
    added.text = QStringLiteral("2+2?");
    added.answers = {QStringLiteral("4"), QStringLiteral("5")};
    added.defPicture = false;
    added.picture = QImage(3, 2, QImage::Format_RGB888);
    added.picture.fill(Qt::red);
    try {
        store.addQuestion(0, added);
    } catch (const VelmoError &) {
        return; // a damaged file is left alone
    }
    FUZZ_CHECK(store.getQuestionCount(0) == count + 1);
    Question last;
    store.readQuestion(0, count, last);
    FUZZ_CHECK(last.text == added.text && last.answers == added.answers && !last.defPicture);
    FUZZ_CHECK(last.picture.convertToFormat(QImage::Format_RGB888) == added.picture);
}

// The editor's way on a copy of the file: the index alone, the texts of every
// other question, then a streamed save of the list as it stands. It may refuse a
// damaged file; of a file that loads whole it writes exactly what the whole
// rewrite at rewritten wrote.
void checkStreamedSave(const QString &path, const ListInfo &info, const QString &rewritten)
{
    const QString copy = fuzz::scratchFolder() + QStringLiteral("streamed.vqe");
    QFile::remove(copy);
    if (!QFile::copy(path, copy))
        return;
    try {
        QList<ListQuestion> questions = readListIndex(copy);
        for (int n = 0; n < questions.size(); n += 2)
            readListHead(copy, questions[n], n);
        streamSaveQuestions(copy, info, questions);
    } catch (const VelmoError &) {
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
void checkWholeFile(const QString &path)
{
    constexpr int maxKept = 3;
    const ListFileCheck check = checkListFile(path, maxKept);
    FUZZ_CHECK(check.problems.size() <= maxKept && check.problems.size() <= check.problemCount);
    if (!check.sound())
        return;
    QList<Question> questions;
    try {
        loadQuestionsFrom(path, questions);
        FUZZ_CHECK(questions.size() == getQuestionCountOf(path));
    } catch (const VelmoError &) {
        FUZZ_CHECK(false);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::init();
    const QString path = fuzz::writeInput(QStringLiteral("list.vqe"), data, size);
    checkWholeFile(path);
    ListInfo info;
    try {
        FUZZ_CHECK(readFileHeader(path).size() == FileHeaderSize);
        checkFileFormat(path);
        readListInfo(path, info);
    } catch (const VelmoError &) {
        return 0;
    }
    const ListStore store = storeOf(path, info);
    int count = 0;
    try {
        count = store.getQuestionCount(0);
    } catch (const VelmoError &) {
    }
    // Every question the count promises, and one on each side of the range.
    for (int n = -1; n <= std::max(count, 0); ++n) {
        Question question;
        try {
            store.readQuestion(0, n, question);
        } catch (const VelmoError &) {
        }
    }
    QList<Question> questions;
    bool loaded = false;
    try {
        store.loadQuestions(0, questions);
        loaded = true;
    } catch (const VelmoError &) {
    }
    if (loaded) {
        FUZZ_CHECK(questions.size() == std::max(count, 0));
        checkRoundTrip(info, questions);
    }
    checkStreamedSave(path, info, loaded ? fuzz::scratchFolder() + QStringLiteral("copy.vqe") : QString());
    checkAppend(path, info, std::max(count, 0));
    return 0;
}
