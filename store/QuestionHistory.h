#pragma once
// What the results journal remembers of one pupil and one list: for each question
// of the list, when it was answered and whether right. Both programs read it: the
// pupil program to choose questions, the editor to tell what a pupil has learned.
#include "store/JournalCsv.h"
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

// A question as the journal knows it: its text and its right answer. An edited
// question is another one; a question moved within its list is the same.
struct QuestionKey
{
    QString text;
    QString rightAnswer;

    bool operator==(const QuestionKey &) const = default;
};

// A question of a list file, as its key; throws VelmoError naming the file when the
// list cannot be read. Reads texts and answers only, never a picture.
QList<QuestionKey> listQuestionKeys(const QString &listPath);

struct AnswerEvent
{
    QDateTime when; // the start of the task it was given in
    bool right = false;
};

// One question's answers, oldest first, and where the last one stands among all
// the answers the pupil gave in the list (from 1; 0 when never answered).
struct QuestionHistory
{
    QList<AnswerEvent> answers;
    qint64 lastOrdinal = 0;

    // Right answers, or wrong ones, in a row at the end.
    int rightStreak() const;
    int wrongStreak() const;
    // Wrong ones among the last count answers.
    int recentWrong(int count) const;
    bool lastWrong() const { return !answers.isEmpty() && !answers.last().right; }
};

// A question is learned when the pupil answered it right this many times in a row,
// the last time included.
inline constexpr int LearnedStreak = 3;
bool isLearned(const QuestionHistory &history);

// The history of each question of a list for one pupil, in the order of questions.
// The rows counted are the answered ones of the list file listFile (a name without a
// folder) whose pupil is pupil (rows without a name are the account's own, pupil
// empty); a row matches a question by its text and right answer, a row of an older
// journal, which has no right answer, by its text alone. Other rows are ignored.
struct ListHistory
{
    QList<QuestionHistory> questions;
    qint64 answerCount = 0; // the pupil's answers in the list, matched or not

    int learnedCount() const;
};
ListHistory listHistory(const Journal &journal, const QString &pupil, const QString &listFile,
                        const QList<QuestionKey> &questions);

// A question's text as the journal keeps it: line breaks as LF alone.
QString journalText(const QString &text);

// What one pupil has learned of one list, by the rule of isLearned.
struct LearnedCount
{
    QString pupil; // trimmed; empty for the account's own rows
    QString file;  // the list file's name
    QString list;  // the list's name in its latest row
    int learned = 0;
    int total = 0;
};

// The questions of a list file named file (no folder) as they are now; empty when
// the list is not known.
using ListQuestionsLookup = std::function<QList<QuestionKey>(const QString &file)>;

// For each pupil and list of the journal, in the order they first appear, how many
// of the list's questions the pupil has learned, out of all of them. A list that
// lookup does not know counts the questions its rows name.
QList<LearnedCount> learnedCounts(const Journal &journal, const ListQuestionsLookup &lookup);
