#include "pupil/QuestionScheduler.h"
#include "platform/VelmoError.h"
#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace {

// Of late: the answers a question is learned by.
constexpr int RecentAnswers = LearnedStreak;
constexpr int LongestStreak = 5;
constexpr int LongestPassInterval = 3; // passes through the list, so that nothing waits for long
constexpr double UnknownMiss = 0.5;   // the miss chance of a question never answered
constexpr double PriorAnswers = 1;    // what is not known of a question, as answers
constexpr double OlderShare = 0.7;    // how much an answer counts beside the one after it
constexpr double MinShare = 0.01;     // older answers count for nothing

// One of the candidates, each as likely as its weight.
int drawWeighted(const QList<int> &candidates, const QList<int> &weights, const RandomDraw &random)
{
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

double QuestionScheduler::forgotten(int question, const QDateTime &now) const
{
    // The interval that the right streak s has earned: 2^(s-1) days, or 2^s passes
    // through the list (s at most 3, so that nothing waits for long). A question
    // never missed has shown that it is known: it counts one right answer more.
    const QuestionHistory &history = m_history.questions[question];
    if (history.answers.isEmpty())
        return 1;
    const bool neverMissed = history.rightStreak() == history.answers.size();
    const int streak = std::max(history.rightStreak(), 1) + (neverMissed ? 1 : 0);
    const double days = double(qint64(1) << std::min(streak - 1, LongestStreak));
    const double passes = double(qint64(1) << std::min(streak, LongestPassInterval));
    const double sinceDays = double(history.answers.last().when.secsTo(now)) / SecondsPerDay;
    const double sincePasses = double(m_history.answerCount - history.lastOrdinal) / std::max(questionCount(), 1);
    return std::clamp(std::max(sinceDays / days, sincePasses / passes), 0.0, 1.0);
}

bool QuestionScheduler::isMissed(int question) const
{
    const QuestionHistory &history = m_history.questions[question];
    return history.lastWrong() && history.wrongStreak() < MissedInARow;
}

bool QuestionScheduler::isDueAgain(int question, const QDateTime &now) const
{
    const QuestionHistory &history = m_history.questions[question];
    return isMissed(question) || (!history.lastWrong() && forgotten(question, now) >= 1);
}

double QuestionScheduler::missChance(int question, const QDateTime &now) const
{
    const QuestionHistory &history = m_history.questions[question];
    if (history.answers.isEmpty())
        return UnknownMiss;
    // The share of wrong answers, the newest counting most, with half an answer of
    // each kind for what is not known yet.
    double wrong = PriorAnswers / 2, all = PriorAnswers, share = 1;
    for (auto answer = history.answers.crbegin(); answer != history.answers.crend() && share > MinShare; ++answer) {
        wrong += answer->right ? 0 : share;
        all += share;
        share *= OlderShare;
    }
    const double miss = wrong / all;
    // What is not met is forgotten: the guess goes back towards the unknown.
    return miss + (std::max(miss, UnknownMiss) - miss) * forgotten(question, now);
}

int QuestionScheduler::weight(int question, const QDateTime &now) const
{
    if (m_wrongEndsTask && m_history.questions[question].wrongStreak() >= MissedInARow)
        return StuckWeight;
    // Twice the miss chance, cubed: an unknown question weighs UnseenWeight, one
    // most likely right a small part of it. One most likely missed weighs no more
    // than an unknown one, so that a few questions the pupil cannot answer yet do
    // not crowd out the rest.
    const double scaled = 2 * std::min(missChance(question, now), UnknownMiss);
    return std::max(int(std::lround(UnseenWeight * scaled * scaled * scaled)), LeastWeight);
}

int QuestionScheduler::choose(const std::function<bool(int)> &allowed, bool dueFirst, const RandomDraw &random,
                              const QDateTime &now) const
{
    // Missed lately, then due (new or overdue), then the rest by their weights.
    enum { Missed, Due, Rest, Groups };
    QList<int> candidates[Groups], weights[Groups];
    for (int q = 0; q < questionCount(); ++q) {
        if (!allowed(q))
            continue;
        const QuestionHistory &history = m_history.questions[q];
        int group = Rest;
        if (dueFirst && isMissed(q))
            group = Missed;
        else if (dueFirst && isDueAgain(q, now))
            group = Due;
        candidates[group].append(q);
        // Among the missed, the more often missed of late the likelier.
        weights[group].append(group == Missed ? history.recentWrong(RecentAnswers) : group == Due ? 1 : weight(q, now));
    }
    for (int group = Missed; group < Groups; ++group) {
        if (!candidates[group].isEmpty())
            return drawWeighted(candidates[group], weights[group], random);
    }
    return -1;
}

void QuestionScheduler::recordAnswer(int question, bool right, const QDateTime &when)
{
    if (!m_active || question < 0 || question >= questionCount())
        return;
    QuestionHistory &history = m_history.questions[question];
    history.answers.append({when, right});
    history.lastOrdinal = ++m_history.answerCount;
}

bool QuestionScheduler::load(const QString &journalPath, const QString &pupil, const QString &listPath, qint64 maxRead,
                             const QStringList &otherJournals)
{
    clear();
    try {
        const QList<QuestionKey> questions = listQuestionKeys(listPath);
        Journal journal;
        if (!journalPath.isEmpty() && QFileInfo::exists(journalPath))
            journal = readJournalFile(journalPath, maxRead);
        if (journal.rows.isEmpty() && journal.skippedRows > 0)
            return false; // not a journal: nothing in it can be trusted
        if (!otherJournals.isEmpty()) {
            for (const QString &other : otherJournals) {
                try {
                    journal.rows += readJournalFile(other, maxRead).rows;
                } catch (const VelmoError &) {
                }
            }
            // The tasks in the order they were played, each task's rows as written.
            const auto startOf = [](const JournalRow &row) {
                return std::pair(QDate::fromString(row.date, QLatin1String(JournalDateFormat)),
                                 QTime::fromString(row.time, QLatin1String(JournalTimeFormat)));
            };
            std::stable_sort(journal.rows.begin(), journal.rows.end(),
                             [&](const JournalRow &a, const JournalRow &b) { return startOf(a) < startOf(b); });
        }
        setHistory(listHistory(journal, pupil, QFileInfo(listPath).fileName(), questions));
    } catch (const VelmoError &) {
        clear(); // the random draw needs neither
    }
    return m_active;
}
