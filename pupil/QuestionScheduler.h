#pragma once
// The adaptive choice of questions, without widgets: what a pupil got wrong comes
// first, what the pupil has not seen or not seen for long comes often, and what was
// answered right several times in a row comes rarely but still comes back.
#include "store/QuestionHistory.h"
#include <QDateTime>
#include <functional>

// A uniform draw from 0 ... range - 1.
using RandomDraw = std::function<int(int range)>;

// The classroom setting «Выбор вопросов».
enum class QuestionChoice { Random, Adaptive };

// The weights of a draw, in whole units: a question drawn is one of the allowed
// ones with a chance proportional to its weight.
inline constexpr int UnseenWeight = 32;  // never answered, or not for longer than its interval
inline constexpr int LeastWeight = 1;    // right many times in a row, and asked lately
// Missed four times in a row while a wrong answer ends the task: asked often it
// would end task after task at once, and without the right card shown it teaches
// nothing.
inline constexpr int StuckWeight = 2;
inline constexpr qint64 SecondsPerDay = 24 * 3600; // the unit of the intervals
// Wrong answers in a row after which a question is not asked first any more: the
// showings of a missed question that the repeat rule allows.
inline constexpr int MissedInARow = 4;

// The most of the results journal read for a history: its newest rows, those of
// many weeks of a class.
inline constexpr qint64 MaxHistoryRead = qint64(4) << 20;

// The history of one pupil in one list, and the draws made from it. The task model
// asks it for each question it does not repeat, and tells it every answer.
class QuestionScheduler
{
public:
    // The history to choose from, for a list of history.questions.size() questions.
    void setHistory(ListHistory history) { m_history = std::move(history); m_active = true; }
    // No history: the tasks draw at random.
    void clear() { m_history = ListHistory(); m_active = false; }
    bool active() const { return m_active; }
    int questionCount() const { return int(m_history.questions.size()); }
    const ListHistory &history() const { return m_history; }

    // A question answered wrong the last time it was asked, but not four times in a
    // row: as with the repeat of a missed question, a pupil is not held on a question
    // that the pupil cannot answer yet (it then comes as often as an unseen one).
    bool isMissed(int question) const;
    // A question to ask before the others: one missed, one never answered, or one
    // answered right whose interval has passed, so that every question comes back.
    bool isDueAgain(int question, const QDateTime &now) const;
    // The chance that the pupil misses a question at now, as its history tells it:
    // 0.5 for one never answered, lower for each right answer, higher for each wrong
    // one, the newest counting most, and back towards 0.5 with time unmet.
    double missChance(int question, const QDateTime &now) const;
    // The weight of a question in a draw at now.
    int weight(int question, const QDateTime &now) const;
    // Whether a wrong answer ends the task (no learning mode): questions missed four
    // times in a row then weigh StuckWeight. The task model sets it for each task.
    void setWrongEndsTask(bool wrongEndsTask) { m_wrongEndsTask = wrongEndsTask; }

    // Draws one of the questions for which allowed holds; -1 when none is. While
    // dueFirst, the questions due again come before every other: those missed, the
    // one missed more often of late the likelier, then the new and the overdue ones,
    // each as likely; otherwise and after them, the weights decide.
    int choose(const std::function<bool(int)> &allowed, bool dueFirst, const RandomDraw &random,
               const QDateTime &now) const;

    // An answer given now to a question of the list.
    void recordAnswer(int question, bool right, const QDateTime &when);
    int learnedCount() const { return m_history.learnedCount(); }

    // Takes the history of pupil in the list file at listPath from the journal at
    // journalPath, reading at most maxRead bytes of its end. A journal that cannot be
    // read or holds no row at all that reads as one (not a journal), and a list that
    // cannot be read, leave the scheduler cleared, so that the tasks draw at random;
    // a missing journal is an empty history. The pupil's journals from other
    // computers (otherJournals, read as far as maxRead each; one that cannot be read
    // is passed over) add their rows, all taken in the order the tasks were played.
    // Gives whether it is active.
    bool load(const QString &journalPath, const QString &pupil, const QString &listPath, qint64 maxRead,
              const QStringList &otherJournals = {});

private:
    // How far a question's interval has passed since it was last answered, 0 to 1.
    double forgotten(int question, const QDateTime &now) const;

    ListHistory m_history;
    bool m_active = false;
    bool m_wrongEndsTask = false;
};
