#include "pupil/QuestionScheduler.h"
#include "platform/VelmoError.h"
#include <QFileInfo>
#include <algorithm>

namespace {

// Of late: the answers a question is learned by.
constexpr int RecentAnswers = LearnedStreak;
constexpr int LongestStreak = 5; // the weight stops halving here: 32 >> 5 is LeastWeight

// One of the candidates, each as likely as its weight.
int drawWeighted(const QList<int> &candidates, const QList<int> &weights, const RandomDraw &random)
{
    if (candidates.isEmpty())
        return -1;
    int total = 0;
    for (const int w : weights)
        total += w;
    int r = random(total);
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        if (r < weights[i])
            return candidates[i];
        r -= weights[i];
    }
    return candidates.last();
}

} // namespace

bool QuestionScheduler::isDueAgain(int question) const
{
    const QuestionHistory &history = m_history.questions[question];
    return history.lastWrong() && history.wrongStreak() < MissedInARow;
}

int QuestionScheduler::weight(int question, const QDateTime &now) const
{
    const QuestionHistory &history = m_history.questions[question];
    const int streak = std::min(history.rightStreak(), LongestStreak);
    if (history.answers.isEmpty() || streak == 0)
        return UnseenWeight;
    // Due again once its interval has passed, in days or in answers given in the list.
    const qint64 days = qint64(1) << (streak - 1);
    const qint64 seconds = history.answers.last().when.secsTo(now);
    const qint64 answersSince = m_history.answerCount - history.lastOrdinal;
    if (seconds >= days * SecondsPerDay || answersSince >= qint64(questionCount()) * streak)
        return UnseenWeight;
    return std::max(UnseenWeight >> streak, LeastWeight);
}

int QuestionScheduler::choose(const std::function<bool(int)> &allowed, bool wrongFirst, const RandomDraw &random,
                              const QDateTime &now) const
{
    QList<int> candidates, weights, missed, missedWeights;
    for (int q = 0; q < questionCount(); ++q) {
        if (!allowed(q))
            continue;
        if (wrongFirst && isDueAgain(q)) {
            missed.append(q);
            missedWeights.append(m_history.questions[q].recentWrong(RecentAnswers));
        } else {
            candidates.append(q);
            weights.append(weight(q, now));
        }
    }
    if (!missed.isEmpty())
        return drawWeighted(missed, missedWeights, random);
    return drawWeighted(candidates, weights, random);
}

void QuestionScheduler::recordAnswer(int question, bool right, const QDateTime &when)
{
    if (!m_active || question < 0 || question >= questionCount())
        return;
    QuestionHistory &history = m_history.questions[question];
    history.answers.append({when, right});
    history.lastOrdinal = ++m_history.answerCount;
}

bool QuestionScheduler::load(const QString &journalPath, const QString &pupil, const QString &listPath, qint64 maxRead)
{
    clear();
    try {
        const QList<QuestionKey> questions = listQuestionKeys(listPath);
        Journal journal;
        if (!journalPath.isEmpty() && QFileInfo::exists(journalPath))
            journal = readJournalFile(journalPath, maxRead);
        if (journal.rows.isEmpty() && journal.skippedRows > 0)
            return false; // not a journal: nothing in it can be trusted
        setHistory(listHistory(journal, pupil, QFileInfo(listPath).fileName(), questions));
    } catch (const VelmoError &) {
        clear(); // the random draw needs neither
    }
    return m_active;
}
