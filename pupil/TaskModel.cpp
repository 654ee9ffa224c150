#include "pupil/TaskModel.h"
#include "platform/VelmoError.h"
#include <QDir>
#include <QElapsedTimer>
#include <QTime>
#include <algorithm>

namespace {

constexpr qint64 MsPerSecond = 1000;
constexpr qint64 SecondsPerMinute = 60;
constexpr qint64 SecondsPerHour = 3600;
constexpr qint64 HoursPerDay = 24;

constexpr int NewestAsked = AskedCount - 1;
constexpr int MaxRepeats = 3; // a wrongly answered question opens at most three more tasks

// Moves a question to the newest place of the memory, or adds it there: a question
// asked again counts as just asked, as the newest one does by standing there.
void MakeNewestAsked(int ListIndex, int QuestionIndex, AskedQuestions &Asked)
{
    const auto entry = std::find_if(Asked.begin(), Asked.end(), [&](const AskedQuestion &Entry) {
        return Entry.ListIndex == ListIndex && Entry.QuestionIndex == QuestionIndex;
    });
    if (entry == Asked.end())
        AddAsked(ListIndex, QuestionIndex, Asked);
    else
        std::rotate(entry, entry + 1, Asked.end());
}

qint64 SteadyMilliseconds()
{
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer.elapsed();
}

} // namespace

int CountAsked(const AskedQuestions &Asked, int ListIndex)
{
    return int(std::count_if(Asked.begin(), Asked.end(),
                             [ListIndex](const AskedQuestion &Entry) { return Entry.ListIndex == ListIndex; }));
}

void ForgetOldest(AskedQuestions &Asked, int Keep)
{
    if (Keep > NewestAsked)
        return;
    const int freeCount = AskedCount - std::max(Keep, 0);
    std::fill(Asked.begin(), Asked.begin() + freeCount, AskedQuestion());
}

QString FormatElapsed(qint64 Milliseconds)
{
    const qint64 seconds = std::max<qint64>(Milliseconds, 0) / MsPerSecond;
    const qint64 hours = seconds / SecondsPerHour % HoursPerDay;
    const qint64 minutes = seconds % SecondsPerHour / SecondsPerMinute;
    return QStringLiteral("%1:%2:%3")
        .arg(hours)
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(seconds % SecondsPerMinute, 2, 10, QLatin1Char('0'));
}

TaskModel::TaskModel(PupilSettings &Options)
    : FOptions(Options)
    , FRandom([this](int Range) { return std::uniform_int_distribution<int>(0, Range - 1)(FGenerator); })
    , FClock(SteadyMilliseconds)
    , FWallClock(QDateTime::currentDateTime)
{
}

void TaskModel::Start(int ListIndex, const QString &ListPath, int ListCount, QuestionReader Reader)
{
    FGenerator.seed(std::mt19937::result_type(QTime::currentTime().msecsSinceStartOfDay()));
    FReader = std::move(Reader);
    FListPath = ListPath;
    FPlaying = true;
    FFeedback = false;
    FPressed = PressedNothing;
    FListIndex = ListIndex;
    FListCount = ListCount;
    FQuestionNo = 0;
    FContinueAfterWrong = FContinueSetting;
    FShowingRight = false;
    FRecord.clear();
    FMissed.clear();
    FEnd = TaskEnd::Cancelled;
    FStartedAt = FWallClock();
    // Questions missed in another list, or with the repeat switched off, are not asked again.
    if (FRepeatListIndex != ListIndex || !FOptions.RepeatWrong)
        FRepeats.clear();
    try {
        if (FListCount <= 0) // the list was emptied since start-up: nothing to ask
            throw EVelmoError(QStringLiteral("В файле %1 нет ни одного вопроса.").arg(QDir::toNativeSeparators(FListPath)));
        NextQuestion();
    } catch (...) {
        FPlaying = false;
        FLastRight = true;
        throw;
    }
    FStartTime = FClock();
}

void TaskModel::Stop()
{
    if (FPlaying)
        EndTask(TaskEnd::Cancelled);
}

void TaskModel::Cancel()
{
    Stop();
    FLastRight = true;
    FPressed = PressedNothing;
    FRepeats.clear();
    FMissed.clear();
}

void TaskModel::EndTask(TaskEnd end)
{
    CloseRecord();
    FPlaying = false;
    FFeedback = false;
    FShowingRight = false;
    FEnd = end;
    FFinalElapsed = Elapsed();
    FRepeats.clear();
    for (const Repeat &missed : std::as_const(FMissed)) {
        if (missed.Count < MaxRepeats)
            FRepeats.append(missed);
    }
    FMissed.clear();
    FRepeatListIndex = FListIndex;
}

void TaskModel::CloseRecord()
{
    if (!FRecord.isEmpty() && FRecord.last().result == AskedRecord::Result::NotAnswered
        && FRecord.last().Milliseconds == 0)
        FRecord.last().Milliseconds = std::max<qint64>(FClock() - FQuestionShownAt, 0);
}

int TaskModel::RightCount() const
{
    return int(std::count_if(FRecord.begin(), FRecord.end(), [](const AskedRecord &Asked) {
        return Asked.result == AskedRecord::Result::Right;
    }));
}

void TaskModel::NextQuestion()
{
    AskedQuestions &asked = FOptions.Asked;
    int question;
    // A question missed in the last task of this list comes first; the list may
    // have been shortened since.
    while (!FRepeats.isEmpty() && FRepeats.first().QuestionIndex >= FListCount)
        FRepeats.removeFirst();
    if (FOptions.RepeatWrong && !FRepeats.isEmpty()) {
        const Repeat repeat = FRepeats.takeFirst();
        question = repeat.QuestionIndex;
        FRepeatCount = repeat.Count + 1;
        MakeNewestAsked(FListIndex, question, asked);
    } else {
        // Fewer than FListCount entries of this list stay, so the drawing below ends.
        if (CountAsked(asked, FListIndex) >= FListCount)
            ForgetOldest(asked, FListCount - 1);
        do
            question = FRandom(FListCount);
        while (!IsNotAsked(FListIndex, question, asked));
        AddAsked(FListIndex, question, asked);
        FRepeatCount = 0;
    }
    FAnswersShown = !FOptions.HideAnswers;

    // Emptied first: a question the file no longer holds then reads as one without answers.
    FQuery.Text.clear();
    FQuery.DefPicture = true;
    FQuery.Picture = QImage();
    FQuery.Answers.clear();
    FReader(question, FQuery);
    if (FQuery.Answers.isEmpty() || FQuery.Answers.size() > MaxAnswers)
        throw EVelmoError(DamagedFileMessage(FListPath, QStringLiteral("у вопроса нет вариантов ответа")));
    ShuffleAnswers(FQuery.Answers, FAnswers, FRightPos);
    AskedRecord record;
    record.QuestionIndex = question;
    record.Text = FQuery.Text;
    record.RightAnswer = FQuery.Answers.front(); // the right answer is stored first
    FRecord.append(record);
    FQuestionShownAt = FClock();
}

void TaskModel::Press(quint8 Target)
{
    if (!FPlaying || FFeedback || FShowingRight)
        return;
    if (FAnswersShown)
        FPressed = Target < FAnswers.size() ? Target : PressedNothing;
    else
        FPressed = Target == PressedShowAnswers ? PressedShowAnswers : PressedNothing;
}

TaskModel::Release TaskModel::release(quint8 Target)
{
    if (!FPlaying || FFeedback || FShowingRight)
        return Release::Nothing;
    Release result = Release::Nothing;
    if (FAnswersShown && FPressed != PressedNothing && Target == FPressed) {
        FLastRight = FPressed == FRightPos;
        FFeedback = true;
        AskedRecord &record = FRecord.last();
        record.Answer = FAnswers[FPressed];
        record.result = FLastRight ? AskedRecord::Result::Right : AskedRecord::Result::Wrong;
        record.Milliseconds = std::max<qint64>(FClock() - FQuestionShownAt, 0);
        if (!FLastRight)
            FMissed.append(Repeat{record.QuestionIndex, FRepeatCount});
        result = Release::Answered;
    } else if (!FAnswersShown && FPressed == PressedShowAnswers && Target == PressedShowAnswers) {
        FAnswersShown = true;
        result = Release::Revealed;
    }
    FPressed = PressedNothing;
    return result;
}

TaskModel::Outcome TaskModel::FinishFeedback()
{
    FFeedback = false;
    if (!FLastRight && FContinueAfterWrong) {
        FShowingRight = true;
        return Outcome::ShowRight;
    }
    return Advance();
}

TaskModel::Outcome TaskModel::FinishShowRight()
{
    FShowingRight = false;
    return Advance();
}

TaskModel::Outcome TaskModel::Advance()
{
    if ((FLastRight || FContinueAfterWrong) && FQuestionNo < TaskLength() - 1) {
        ++FQuestionNo;
        try {
            NextQuestion();
        } catch (...) {
            Cancel();
            throw;
        }
        return Outcome::NextQuestion;
    }
    if (FMissed.isEmpty()) {
        EndTask(TaskEnd::Won);
        return Outcome::Won;
    }
    const bool finished = FContinueAfterWrong;
    EndTask(finished ? TaskEnd::Finished : TaskEnd::Lost);
    return finished ? Outcome::Finished : Outcome::Lost;
}

void TaskModel::ShuffleAnswers(const TStrLst &Answers, TStrLst &Shuffled, quint8 &RightPos)
{
    const int n = int(Answers.size());
    QList<quint8> slots(n, PressedNothing); // slot -> index of the answer placed there
    for (int i = 0; i < n; ++i) {
        int c = FRandom(n);
        // A taken slot passes the answer on to the next free slot on the right, wrapping.
        while (slots[c] != PressedNothing)
            c = (c + 1) % n;
        slots[c] = quint8(i);
        if (i == 0)
            RightPos = quint8(c);
    }
    Shuffled.clear();
    for (int j = 0; j < n; ++j)
        Shuffled.append(Answers[slots[j]]);
}

int TaskModel::TaskLength() const
{
    return std::min(int(FOptions.QCount), FListCount);
}

QString TaskModel::CounterText() const
{
    return QStringLiteral("%1 из %2").arg(FQuestionNo + 1).arg(TaskLength());
}
