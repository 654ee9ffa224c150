#pragma once
#include "pupil/PupilSettings.h"
#include "store/VClasses.h"
#include <QDateTime>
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
// how many entries belong to a list, and freeing all but the newest Keep entries.
int CountAsked(const AskedQuestions &Asked, int ListIndex);
void ForgetOldest(AskedQuestions &Asked, int Keep);

// The task clock's text "h:nn:ss" for an elapsed time: hours of the day, so
// 25 hours read 1:00:00.
QString FormatElapsed(qint64 Milliseconds);

// A uniform draw from 0 ... Range - 1.
using RandomDraw = std::function<int(int Range)>;
// A reading of a steady clock in milliseconds.
using ClockReading = std::function<qint64()>;
// Reads question QuestionIndex of the task's list into Query; throws EVelmoError.
using QuestionReader = std::function<void(int QuestionIndex, TVQuery &Query)>;
// The date and time of day, for the start of a task.
using WallClock = std::function<QDateTime()>;

// One question as a task asked it: its place in the list (from 0), its text, the
// text of the card the pupil chose (empty when no answer was given), and the time
// from its showing to the answer or to the end of the task.
struct AskedRecord
{
    enum class Result { NotAnswered, Right, Wrong };
    int QuestionIndex = -1;
    QString Text;
    QString Answer;
    QString RightAnswer;
    Result result = Result::NotAnswered;
    qint64 Milliseconds = 0;
};

// How a task ended.
enum class TaskEnd { Won, Lost, Finished, Cancelled };

// One task of the pupil program, without widgets: the choice of questions against
// the memory of recently asked ones and the repeat rule, the order of the answers,
// answering by press and release, the outcome of each answer, the counter and the
// clock. The window draws what this holds and forwards the pupil's acts to it.
//
//   Idle --Start--> Question --Release on the pressed card--> Feedback
//   Feedback --FinishFeedback--> Question (right, more to ask) | Idle (won or lost)
//   Question, Feedback, ShowingRight --Cancel--> Idle
//
// In learning mode (SetContinueAfterWrong) a wrong answer does not end the task:
//   Feedback (wrong) --FinishFeedback--> ShowingRight --FinishShowRight-->
//   Question (more to ask) | Idle (finished)
// and the last answer ends it won when every answer was right, else finished.
// Every question missed in a task is asked again at the start of the next task in
// the same list, as the one missed question of a lost task is.
class TaskModel
{
public:
    // Options: the settings in use; the task reads QCount, HideAnswers and
    // RepeatWrong and changes the memory Asked. Questions are drawn from a generator
    // reseeded from the time of day at every start, the clock is a steady one; tests
    // replace both.
    explicit TaskModel(PupilSettings &Options);
    TaskModel(const TaskModel &) = delete;
    TaskModel &operator=(const TaskModel &) = delete;

    void SetRandomSource(RandomDraw Random) { FRandom = std::move(Random); }
    void SetClock(ClockReading Clock) { FClock = std::move(Clock); }
    void SetWallClock(WallClock Clock) { FWallClock = std::move(Clock); }
    // Learning mode for the tasks started from now on.
    void SetContinueAfterWrong(bool Continue) { FContinueSetting = Continue; }

    // Begins a task in list ListIndex, the file ListPath of ListCount questions, and
    // reads its first question. Throws EVelmoError when the list holds no question or
    // cannot be read; the task is then over.
    void Start(int ListIndex, const QString &ListPath, int ListCount, QuestionReader Reader);
    // Ends the task; a cancel also drops a pending repeat.
    void Stop();
    void Cancel();

    // Press and release of the left button on Target: a card's display position,
    // PressedShowAnswers or PressedNothing. Both do nothing while idle, in feedback
    // or while the right answer is shown.
    void Press(quint8 Target);
    enum class Release { Nothing, Answered, Revealed };
    Release release(quint8 Target);

    // After the feedback of an answer: the next question is read (throws EVelmoError
    // and ends the task when it cannot be), or the task ends won or lost; in learning
    // mode a wrong answer goes on to the showing of the right card (ShowRight).
    enum class Outcome { NextQuestion, Won, Lost, ShowRight, Finished };
    Outcome FinishFeedback();
    // After the right card was shown in learning mode: the next question, or the end
    // of the task (Finished, since an answer was wrong). Throws as FinishFeedback.
    Outcome FinishShowRight();

    // Display order of Answers (the correct one first) and the position of the
    // correct one: each answer in turn takes a drawn slot, or the next free one to
    // its right, wrapping.
    void ShuffleAnswers(const TStrLst &Answers, TStrLst &Shuffled, quint8 &RightPos);

    bool Playing() const { return FPlaying; }
    bool InFeedback() const { return FFeedback; }
    bool ShowingRight() const { return FShowingRight; }
    bool LearningMode() const { return FContinueAfterWrong; }
    bool AnswersShown() const { return FAnswersShown; }
    bool LastRight() const { return FLastRight; }
    int ListIndex() const { return FListIndex; }
    int ListCount() const { return FListCount; }
    int TaskLength() const; // the smaller of the setting and the list's size
    int RepeatCount() const { return FRepeatCount; }
    quint8 Pressed() const { return FPressed; }
    quint8 RightPos() const { return FRightPos; }
    const TVQuery &Query() const { return FQuery; }
    const TStrLst &Answers() const { return FAnswers; } // in display order
    QString CounterText() const;                          // "2 из 5"
    qint64 Elapsed() const { return FClock() - FStartTime; }
    // The elapsed time at the end of the last task.
    qint64 FinalElapsed() const { return FFinalElapsed; }

    // What the last (or the running) task asked, in order, and how it went.
    QDateTime StartedAt() const { return FStartedAt; }
    const QList<AskedRecord> &Record() const { return FRecord; }
    int RightCount() const;
    // How the last task ended; meaningful once it is over.
    TaskEnd taskEnd() const { return FEnd; }

private:
    // A question missed in a task, to be asked again at the start of the next one,
    // and how many times it has been asked again already.
    struct Repeat
    {
        int QuestionIndex;
        int Count;
    };

    void NextQuestion();
    Outcome Advance(); // the next question or the end, after an answer
    void EndTask(TaskEnd end);
    void CloseRecord(); // stops the clock of the question on the screen

    PupilSettings &FOptions;
    std::mt19937 FGenerator;
    RandomDraw FRandom;
    ClockReading FClock;
    WallClock FWallClock;
    QuestionReader FReader;

    TVQuery FQuery;
    TStrLst FAnswers;
    quint8 FRightPos = 0;
    bool FPlaying = false;
    bool FFeedback = false;
    int FListIndex = -1;
    QString FListPath;
    int FListCount = 0;
    int FQuestionNo = 0;
    qint64 FStartTime = 0;
    bool FAnswersShown = false;
    quint8 FPressed = PressedNothing;
    bool FLastRight = true;
    int FRepeatCount = 0;

    bool FContinueSetting = false;
    bool FContinueAfterWrong = false; // the setting as the running task took it
    bool FShowingRight = false;
    int FRepeatListIndex = -1;
    QList<Repeat> FRepeats; // for the next task in FRepeatListIndex, in order
    QList<Repeat> FMissed;  // missed in the running task
    QDateTime FStartedAt;
    QList<AskedRecord> FRecord;
    qint64 FQuestionShownAt = 0;
    qint64 FFinalElapsed = 0;
    TaskEnd FEnd = TaskEnd::Cancelled;
};
