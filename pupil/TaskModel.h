#pragma once
#include "pupil/PupilSettings.h"
#include "pupil/QuestionScheduler.h"
#include "store/JournalCsv.h"
#include "store/Question.h"
#include <QDateTime>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <functional>
#include <random>

// What the left button went down on, besides a card's display position.
inline constexpr quint8 PressedShowAnswers = 100;
inline constexpr quint8 PressedNothing = 255;

// Answer positions are signed bytes with 100 and 255 reserved, so a question
// may have at most this many answers.
inline constexpr int MaxAnswers = 127;

// The memory of recently asked questions (oldest first):
// how many entries belong to a list, and freeing all but the newest keep entries.
int countAsked(const AskedQuestions &asked, int listIndex);
void forgetOldest(AskedQuestions &asked, int keep);

// The task clock's text "h:nn:ss" for an elapsed time: hours of the day, so
// 25 hours read 1:00:00.
QString formatElapsed(qint64 milliseconds);

// A reading of a steady clock in milliseconds.
using ClockReading = std::function<qint64()>;
// Reads question questionIndex of the task's list into question; throws VelmoError.
using QuestionReader = std::function<void(int questionIndex, Question &question)>;
// The date and time of day, for the start of a task.
using WallClock = std::function<QDateTime()>;

// One question as a task asked it: its place in the list (from 0), its text, the
// text of the card the pupil chose (empty when no answer was given), and the time
// from its showing to the answer or to the end of the task.
struct AskedRecord
{
    using Result = JournalVerdict; // as the results journal records it
    int questionIndex = -1;
    QString text;
    QString answer;
    QString rightAnswer;
    Result result = Result::NotAnswered;
    qint64 milliseconds = 0;
};

// How a task ended, as the results journal records it.
using TaskEnd = JournalOutcome;

// One task of the pupil program, without widgets: the choice of questions against
// the memory of recently asked ones and the repeat rule, the order of the answers,
// answering by press and release, the outcome of each answer, the counter and the
// clock. The window draws what this holds and forwards the pupil's acts to it.
//
//   Idle --start--> Question --Release on the pressed card--> Feedback
//   Feedback --finishFeedback--> Question (right, more to ask) | Idle (won or lost)
//   Question, Feedback, showingRight --cancel--> Idle
//
// In learning mode (setContinueAfterWrong) a wrong answer does not end the task:
//   Feedback (wrong) --finishFeedback--> showingRight --finishShowRight-->
//   Question (more to ask) | Idle (finished)
// and the last answer ends it won when every answer was right, else finished.
// Every question missed in a task is asked again at the start of the next task in
// the same list, as the one missed question of a lost task is.
class TaskModel
{
public:
    // Options: the settings in use; the task reads QCount, hideAnswers and
    // repeatWrong and changes the memory asked. Questions are drawn from a generator
    // reseeded from the time of day at every start, the clock is a steady one; tests
    // replace both.
    explicit TaskModel(PupilSettings &settings);
    TaskModel(const TaskModel &) = delete;
    TaskModel &operator=(const TaskModel &) = delete;

    void setRandomSource(RandomDraw random) { m_random = std::move(random); }
    void setClock(ClockReading clock) { m_clock = std::move(clock); }
    void setWallClock(WallClock clock) { m_wallClock = std::move(clock); }
    // Learning mode for the tasks started from now on.
    void setContinueAfterWrong(bool continueAfterWrong) { m_continueSetting = continueAfterWrong; }
    // The adaptive choice for the tasks started from now on: a task draws from the
    // scheduler's history when one is set, active and of the task's list size, and
    // tells it every answer; otherwise (nullptr, the default) at random.
    void setScheduler(QuestionScheduler *scheduler) { m_schedulerSetting = scheduler; }
    // Whether the running or the last task chose adaptively.
    bool adaptive() const { return m_scheduler != nullptr; }

    // Begins a task in list listIndex, the file listPath of listCount questions, and
    // reads its first question. Throws VelmoError when the list holds no question or
    // cannot be read; the task is then over.
    void start(int listIndex, const QString &listPath, int listCount, QuestionReader reader);
    // Ends the task; a cancel also drops a pending repeat.
    void stop();
    void cancel();

    // Press and release of the left button on target: a card's display position,
    // PressedShowAnswers or PressedNothing. Both do nothing while idle, in feedback
    // or while the right answer is shown.
    void press(quint8 target);
    enum class Release { Nothing, Answered, Revealed };
    Release release(quint8 target);

    // After the feedback of an answer: the next question is read (throws VelmoError
    // and ends the task when it cannot be), or the task ends won or lost; in learning
    // mode a wrong answer goes on to the showing of the right card (ShowRight).
    enum class Outcome { NextQuestion, Won, Lost, ShowRight, Finished };
    Outcome finishFeedback();
    // After the right card was shown in learning mode: the next question, or the end
    // of the task (Finished, since an answer was wrong). Throws as finishFeedback.
    Outcome finishShowRight();

    // Display order of answers (the correct one first) and the position of the
    // correct one: each answer in turn takes a drawn slot, or the next free one to
    // its right, wrapping.
    void shuffleAnswers(const QStringList &answers, QStringList &shuffled, quint8 &rightPos);

    bool playing() const { return m_playing; }
    bool inFeedback() const { return m_inFeedback; }
    bool showingRight() const { return m_showingRight; }
    bool learningMode() const { return m_continueAfterWrong; }
    bool answersShown() const { return m_answersShown; }
    bool lastRight() const { return m_lastRight; }
    int listIndex() const { return m_listIndex; }
    int listCount() const { return m_listCount; }
    int taskLength() const; // the smaller of the setting and the list's size
    int repeatCount() const { return m_repeatCount; }
    quint8 pressed() const { return m_pressed; }
    quint8 rightPos() const { return m_rightPos; }
    const Question &question() const { return m_question; }
    const QStringList &answers() const { return m_answers; } // in display order
    QString counterText() const;                          // "2 из 5"
    qint64 elapsed() const { return m_clock() - m_startTime; }
    // The elapsed time at the end of the last task.
    qint64 finalElapsed() const { return m_finalElapsed; }

    // What the last (or the running) task asked, in order, and how it went.
    QDateTime startedAt() const { return m_startedAt; }
    const QList<AskedRecord> &askedRecords() const { return m_record; }
    int rightCount() const;
    // How the last task ended; meaningful once it is over.
    TaskEnd taskEnd() const { return m_end; }

private:
    // A question missed in a task, to be asked again at the start of the next one,
    // and how many times it has been asked again already.
    struct Repeat
    {
        int questionIndex;
        int count;
    };

    void drawNextQuestion();
    int drawAdaptive(); // a question chosen by the scheduler, recorded in the memory
    Outcome advance(); // the next question or the end, after an answer
    void endTask(TaskEnd end);
    void closeRecord(); // stops the clock of the question on the screen

    PupilSettings &m_settings;
    std::mt19937 m_generator;
    RandomDraw m_random;
    QElapsedTimer m_steadyTimer; // the clock unless one is set
    ClockReading m_clock;
    WallClock m_wallClock;
    QuestionReader m_reader;

    Question m_question;
    QStringList m_answers;
    quint8 m_rightPos = 0;
    bool m_playing = false;
    bool m_inFeedback = false;
    int m_listIndex = -1;
    QString m_listPath;
    int m_listCount = 0;
    int m_questionNumber = 0;
    qint64 m_startTime = 0;
    bool m_answersShown = false;
    quint8 m_pressed = PressedNothing;
    bool m_lastRight = true;
    int m_repeatCount = 0;

    QuestionScheduler *m_schedulerSetting = nullptr;
    QuestionScheduler *m_scheduler = nullptr; // the setting as the running task took it
    int m_duePicks = 0; // questions of the running task that were due again (repeats too)

    bool m_continueSetting = false;
    bool m_continueAfterWrong = false; // the setting as the running task took it
    bool m_showingRight = false;
    int m_repeatListIndex = -1;
    QList<Repeat> m_repeats; // for the next task in m_repeatListIndex, in order
    QList<Repeat> m_missed;  // missed in the running task
    QDateTime m_startedAt;
    QList<AskedRecord> m_record;
    qint64 m_questionShownAt = 0;
    qint64 m_finalElapsed = 0;
    TaskEnd m_end = TaskEnd::Cancelled;
};
