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

qint64 SteadyMilliseconds()
{
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer.elapsed();
}

} // namespace

int CountAsked(const TAskedArr &Asked, int ListIndex)
{
    return int(std::count_if(Asked.begin(), Asked.end(),
                             [ListIndex](const TAskedQuestion &Entry) { return Entry.ListIndex == ListIndex; }));
}

void ForgetOldest(TAskedArr &Asked, int Keep)
{
    if (Keep > NewestAsked)
        return;
    const int freeCount = AskedCount - std::max(Keep, 0);
    std::fill(Asked.begin(), Asked.begin() + freeCount, TAskedQuestion());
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

TTaskModel::TTaskModel(TOptRec &Options)
    : FOptions(Options)
    , FRandom([this](int Range) { return std::uniform_int_distribution<int>(0, Range - 1)(FGenerator); })
    , FClock(SteadyMilliseconds)
{
}

void TTaskModel::Start(int ListIndex, const QString &ListPath, int ListCount, TQuestionReader Reader)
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

void TTaskModel::Cancel()
{
    Stop();
    FLastRight = true;
    FPressed = PressedNothing;
}

void TTaskModel::NextQuestion()
{
    TAskedArr &asked = FOptions.Asked;
    const TAskedQuestion &newest = asked[NewestAsked];
    int question;
    if (!FLastRight && FOptions.RepeatWrong && FListIndex == newest.ListIndex && FRepeatCount < MaxRepeats) {
        question = newest.QuestionIndex;
        ++FRepeatCount;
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
}

void TTaskModel::Press(quint8 Target)
{
    if (!FPlaying || FFeedback)
        return;
    if (FAnswersShown)
        FPressed = Target < FAnswers.size() ? Target : PressedNothing;
    else
        FPressed = Target == PressedShowAnswers ? PressedShowAnswers : PressedNothing;
}

TTaskModel::TRelease TTaskModel::Release(quint8 Target)
{
    if (!FPlaying || FFeedback)
        return TRelease::Nothing;
    TRelease result = TRelease::Nothing;
    if (FAnswersShown && FPressed != PressedNothing && Target == FPressed) {
        FLastRight = FPressed == FRightPos;
        FFeedback = true;
        result = TRelease::Answered;
    } else if (!FAnswersShown && FPressed == PressedShowAnswers && Target == PressedShowAnswers) {
        FAnswersShown = true;
        result = TRelease::Revealed;
    }
    FPressed = PressedNothing;
    return result;
}

TTaskModel::TOutcome TTaskModel::FinishFeedback()
{
    FFeedback = false;
    if (FLastRight && FQuestionNo < TaskLength() - 1) {
        ++FQuestionNo;
        try {
            NextQuestion();
        } catch (...) {
            Cancel();
            throw;
        }
        return TOutcome::NextQuestion;
    }
    FPlaying = false;
    return FLastRight ? TOutcome::Won : TOutcome::Lost;
}

void TTaskModel::ShuffleAnswers(const TStrLst &Answers, TStrLst &Shuffled, quint8 &RightPos)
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

int TTaskModel::TaskLength() const
{
    return std::min(int(FOptions.QCount), FListCount);
}

QString TTaskModel::CounterText() const
{
    return QStringLiteral("%1 из %2").arg(FQuestionNo + 1).arg(TaskLength());
}
