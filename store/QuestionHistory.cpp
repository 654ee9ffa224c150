/*
 * Turns the results journal into answer histories per question and counts what each pupil has
 * learned of each list. listQuestionKeys reads a list's texts and right answers; listHistory
 * matches journal rows to those keys by text, made comparable with journalText, and by right
 * answer. learnedCounts groups the rows by trimmed pupil and file, takes each list's keys from the
 * lookup or else from the rows, and runs listHistory on each group. Streaks and recent wrong
 * counts are read backwards from the end of each question's answers.
 */
#include "store/QuestionHistory.h"
#include "store/ListFileReader.h"
#include <QHash>
#include <algorithm>
#include <map>

namespace {

// dd.MM.yyyy and HH:mm:ss, as the journal reader has checked them.
QDateTime taskStart(const JournalRow &row)
{
    // Fixed places, not parsing: day at 0–1, month at 3–4, year at 6–9, and hours, minutes,
    // seconds at 0–1, 3–4, 6–7. Nothing is validated here.
    const QDate date(row.date.mid(6, 4).toInt(), row.date.mid(3, 2).toInt(), row.date.left(2).toInt());
    const QTime time(row.time.left(2).toInt(), row.time.mid(3, 2).toInt(), row.time.mid(6, 2).toInt());
    return QDateTime(date, time);
}

} // namespace

QList<QuestionKey> listQuestionKeys(const QString &listPath)
{
    QList<ListQuestion> questions = readListIndex(listPath);
    readListHeads(listPath, questions);
    QList<QuestionKey> keys;
    keys.reserve(questions.size());
    for (const ListQuestion &entry : std::as_const(questions)) {
        const QStringList &answers = entry.question.answers;
        // A question without answers gets an empty right answer in its key.
        keys.append({entry.question.text, answers.isEmpty() ? QString() : answers.first()});
    }
    return keys;
}

QString journalText(const QString &text)
{
    QString plain = text;
    // CRLF goes first, so each pair becomes one LF rather than two; any CR left alone then also
    // becomes LF: "a\r\nb\rc" gives "a\nb\nc".
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return plain;
}

int QuestionHistory::rightStreak() const
{
    // The distance from the end to the latest wrong answer is the number of right answers that end
    // the list: right, wrong, right, right gives 2; all right gives the size; none gives 0.
    const auto wrong = std::find_if(answers.crbegin(), answers.crend(), [](const AnswerEvent &a) { return !a.right; });
    return int(wrong - answers.crbegin());
}

int QuestionHistory::wrongStreak() const
{
    const auto right = std::find_if(answers.crbegin(), answers.crend(), [](const AnswerEvent &a) { return a.right; });
    return int(right - answers.crbegin());
}

int QuestionHistory::recentWrong(int count) const
{
    // from is clamped at 0, so a count above the number of answers counts them all.
    const qsizetype from = std::max<qsizetype>(answers.size() - count, 0);
    return int(std::count_if(answers.cbegin() + from, answers.cend(), [](const AnswerEvent &a) { return !a.right; }));
}

bool isLearned(const QuestionHistory &history)
{
    return history.rightStreak() >= LearnedStreak;
}

int ListHistory::learnedCount() const
{
    return int(std::count_if(questions.cbegin(), questions.cend(), isLearned));
}

ListHistory listHistory(const Journal &journal, const QString &pupil, const QString &listFile,
                        const QList<QuestionKey> &questions)
{
    ListHistory history;
    history.questions.resize(questions.size());
    // Questions by text, each text with the places of the questions that have it.
    QHash<QString, QList<qsizetype>> byText;
    for (qsizetype i = 0; i < questions.size(); ++i)
        byText[journalText(questions[i].text)].append(i);
    const QString name = pupil.trimmed();
    for (const JournalRow &row : journal.rows) {
        // Rows that were not answered are neither counted nor matched; all other rows of this
        // pupil and file raise answerCount even when no question matches, so lastOrdinal is a
        // place among all of the pupil's answers.
        if (row.verdict == JournalVerdict::NotAnswered || row.file != listFile || row.pupil.trimmed() != name)
            continue;
        ++history.answerCount;
        const auto found = byText.constFind(row.question);
        if (found == byText.constEnd())
            continue;
        const AnswerEvent event{taskStart(row), row.verdict == JournalVerdict::Right};
        for (const qsizetype i : *found) {
            // An empty right answer comes from an older journal and matches by text alone.
            if (!row.rightAnswer.isEmpty() && row.rightAnswer != questions[i].rightAnswer)
                continue; // the same text with another right answer: an edited question
            history.questions[i].answers.append(event);
            // Rows come in journal order, so a later matching row overwrites this and it ends as
            // the last answer's place.
            history.questions[i].lastOrdinal = history.answerCount;
        }
    }
    return history;
}

namespace {

// The questions that the rows of a list file name, each once, with its latest right
// answer (none from an older journal).
QList<QuestionKey> journalQuestionKeys(const Journal &journal, const QString &file)
{
    QList<QuestionKey> keys;
    QHash<QString, qsizetype> index;
    for (const JournalRow &row : journal.rows) {
        if (row.file != file)
            continue;
        // The first row of a question fixes its place in keys; later rows that carry a right
        // answer replace it, so the latest wins, while rows without one keep the earlier value.
        const auto found = index.constFind(row.question);
        if (found == index.constEnd()) {
            index.insert(row.question, keys.size());
            keys.append({row.question, row.rightAnswer});
        } else if (!row.rightAnswer.isEmpty()) {
            keys[*found].rightAnswer = row.rightAnswer;
        }
    }
    return keys;
}

} // namespace

QList<LearnedCount> learnedCounts(const Journal &journal, const ListQuestionsLookup &lookup)
{
    QList<LearnedCount> counts;
    QList<Journal> rowsOf; // each count's rows: each history is made from its own
    QHash<QString, QList<QuestionKey>> lists; // by file, looked up once
    std::map<std::pair<QString, QString>, qsizetype> index; // (pupil, file) -> place in counts
    for (const JournalRow &row : journal.rows) {
        // try_emplace adds only a new (pupil, file) pair, and counts.size() is then the place the
        // appended count takes.
        const auto [found, added] = index.try_emplace({row.pupil.trimmed(), row.file}, counts.size());
        if (added) {
            counts.append({row.pupil.trimmed(), row.file, QString(), 0, 0});
            rowsOf.append(Journal());
        }
        // Overwritten on every row, so the list's name ends as the one in the pair's latest row.
        counts[found->second].list = row.list;
        rowsOf[found->second].rows.append(row);
        if (!lists.contains(row.file)) {
            // An empty lookup function, an unknown list and a list with no questions all give
            // empty keys, and the questions the journal's rows name stand in for them.
            QList<QuestionKey> keys = lookup ? lookup(row.file) : QList<QuestionKey>();
            lists.insert(row.file, keys.isEmpty() ? journalQuestionKeys(journal, row.file) : keys);
        }
    }
    for (qsizetype i = 0; i < counts.size(); ++i) {
        LearnedCount &count = counts[i];
        const QList<QuestionKey> &keys = lists[count.file];
        // Each pair's history is built from its own rows only, so no pass over the whole journal
        // is needed per pair.
        count.learned = listHistory(rowsOf[i], count.pupil, count.file, keys).learnedCount();
        count.total = int(keys.size());
    }
    return counts;
}
