// The task as the main window shows it: the questions and answers drawn by the
// scene, presses and releases turned into cards, the flashing border, the counter
// and the clock. What the task does with them is TaskModel's.
#include "platform/Messages.h"
#include "platform/VelmoError.h"
#include "pupil/PupilWindow.h"
#include "pupil/PlayArea.h"
#include "pupil/ResultsJournal.h"
#include "store/JournalCsv.h"
#include "scene/VlmUtils.h"
#include "store/VEdUtils.h"
#include <QComboBox>
#include <QCursor>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

namespace {

const QString NewGameCaption = QStringLiteral("Новое задание");
const QString NewGameHint = QStringLiteral("Новое задание (F2)");
const QString CancelCaption = QStringLiteral("Отмена задания");
const QString CancelHint = QStringLiteral("Отменить текущее задание (F2)");
const QString CounterHint = QStringLiteral("Текущий вопрос");
const QString ClockZero = QStringLiteral("0:00:00");
const QString UnreadableList = QStringLiteral("Невозможно прочитать список вопросов.");

const QColor PictureBackground(206, 231, 255);
constexpr int FramePenWidth = 12;
const QColor RightBright(128, 255, 128);
const QColor RightPale(215, 255, 215);
const QColor WrongBright(255, 187, 187);
const QColor WrongPale(255, 232, 232);

} // namespace

void PupilWindow::newTaskClicked()
{
    if (!FTask.Playing()) {
        try {
            StartTask();
        } catch (const EVelmoError &Error) {
            FailTask(Error.Message());
        }
        return;
    }
    StopTask(pkLogo);
    FTask.Cancel(); // a cancel drops a pending repeat
    clockLabel->setText(ClockZero);
}

void PupilWindow::FailTask(const QString &Detail)
{
    StopTask(pkLogo);
    FTask.Cancel();
    clockLabel->setText(ClockZero);
    ShowWarning(UnreadableList + u'\n' + Detail);
}

void PupilWindow::StartTask()
{
    newTaskButton->setText(CancelCaption);
    newTaskButton->setToolTip(CancelHint);
    settingsButton->setEnabled(false);
    listCombo->setEnabled(false);

    EnsureSceneBitmaps();
    const int listIndex = listCombo->currentIndex();
    FTask.SetContinueAfterWrong(FClassroom.ContinueAfterWrong);
    FTask.Start(listIndex, ListPath(), FLists->GetQuestionCount(listIndex),
                [this, listIndex](int Question, TVQuery &Query) { FLists->ReadQuestion(listIndex, Question, Query); });
    FJournalPending = true;
    ShowQuestion();
    ShowSpeakButton(true);

    ShowCounter();
    counterLabel->setToolTip(CounterHint);
    clockLabel->setText(ClockZero);
    clockTimer->start();
}

QString PupilWindow::ListPath() const
{
    const int index = listCombo->currentIndex();
    const TFileList &lists = FLists->FileList();
    return index >= 0 && index < lists.size() ? lists[index].FileName : QString();
}

void PupilWindow::StopTask(int Kind)
{
    clockTimer->stop();
    feedbackTimer->stop();
    rightAnswerTimer->stop();
    FTask.Stop();
    StopReading();
    ShowSpeakButton(false);
    WriteJournal();
    counterLabel->clear();
    counterLabel->setToolTip(QString());
    ShowPicture(Kind);
    settingsButton->setEnabled(true);
    listCombo->setEnabled(true);
    newTaskButton->setText(NewGameCaption);
    newTaskButton->setToolTip(NewGameHint);
}

void PupilWindow::ShowPicture(int Kind)
{
    if (Kind == pkResult) {
        QList<bool> answers;
        for (const AskedRecord &asked : FTask.Record())
            answers.append(asked.result == AskedRecord::Result::Right);
        playArea->Draw(PlayArea::lyWhole, [answers, time = FormatElapsed(FTask.FinalElapsed())](QPainter &Canvas) {
            DrawResultScene(Canvas, answers, time);
        });
        return;
    }
    playArea->Draw(PlayArea::lyWhole, [this, Kind](QPainter &Canvas) {
        Canvas.fillRect(QRect(0, 0, SceneWidth, SceneHeight), PictureBackground);
        const QImage &picture = Picture(Kind);
        if (picture.isNull())
            return;
        // Placed by its size at the scene's scale, drawn from the sharpest source for the canvas.
        const qreal ratio = Canvas.device()->devicePixelRatio();
        const QImage source = ratio == 1.0 ? picture : LoadArtworkForRatio(PictureName(Kind), ratio);
        Canvas.drawImage(QRect((SceneWidth - picture.width()) / 2, (SceneHeight - picture.height()) / 2,
                               picture.width(), picture.height()),
                         source);
    });
}

void PupilWindow::ShowQuestion()
{
    playArea->Draw(PlayArea::lyWhole, [question = FTask.Query()](QPainter &Canvas) { DrawScene(Canvas, question); });
    const QPoint pointer = playArea->ScenePoint(playArea->mapFromGlobal(QCursor::pos()));
    UpdateHover(pointer.x(), pointer.y());
    if (ReadsQuestionsAloud())
        ReadQuestion();
}

void PupilWindow::ShowCounter()
{
    counterLabel->setText(FTask.CounterText());
}

quint8 PupilWindow::AnswerAt(int X, int Y)
{
    quint8 found = PressedNothing;
    playArea->Measure([&](QPainter &canvas) {
        for (int i = 0; i < FTask.Answers().size() && found == PressedNothing; ++i) {
            QRect r;
            GetAnswerRect(canvas, FTask.Query(), i, r);
            if (r.contains(X, Y))
                found = quint8(i);
        }
    });
    return found;
}

bool PupilWindow::PointInShowAnswers(int X, int Y)
{
    QRect r;
    playArea->Measure([&](QPainter &canvas) { GetShowAnswersRect(canvas, FTask.Query(), r); });
    return r.contains(X, Y);
}

void PupilWindow::UpdateHover(int X, int Y)
{
    if (!FTask.Playing() || FTask.InFeedback() || FTask.ShowingRight())
        return;
    // Only the answers area changes: the screen is updated there alone, which matters
    // when the scene fills a large screen.
    QRect area;
    playArea->Measure([this, &area](QPainter &canvas) { GetAnswersRect(canvas, FTask.Query(), area); });
    if (FTask.AnswersShown()) {
        const quint8 hot = AnswerAt(X, Y);
        playArea->Draw(
            PlayArea::lyAnswers,
            [question = FTask.Query(), answers = FTask.Answers(), hot](QPainter &canvas) {
                DrawAnswers(canvas, question, answers, hot);
            },
            area);
    } else {
        const bool highlighted = PointInShowAnswers(X, Y);
        playArea->Draw(
            PlayArea::lyAnswers,
            [question = FTask.Query(), highlighted](QPainter &canvas) {
                DrawShowAnswersButton(canvas, question, highlighted);
            },
            area);
    }
}

quint8 PupilWindow::TargetAt(int X, int Y)
{
    if (FTask.AnswersShown())
        return AnswerAt(X, Y);
    return PointInShowAnswers(X, Y) ? PressedShowAnswers : PressedNothing;
}

void PupilWindow::playAreaPressed(Qt::MouseButton Button, int X, int Y)
{
    if (Button != Qt::LeftButton || !FTask.Playing() || FTask.InFeedback())
        return;
    FTask.Press(TargetAt(X, Y));
}

void PupilWindow::playAreaMoved(int X, int Y)
{
    UpdateHover(X, Y);
}

void PupilWindow::playAreaReleased(Qt::MouseButton Button, int X, int Y)
{
    if (Button != Qt::LeftButton || !FTask.Playing() || FTask.InFeedback())
        return;
    if (FTask.ShowingRight()) {
        ContinueAfterRight();
        return;
    }
    const quint8 pressed = FTask.Pressed();
    switch (FTask.release(TargetAt(X, Y))) {
    case TaskModel::Release::Answered:
        StartFeedback(pressed);
        break;
    case TaskModel::Release::Revealed:
        UpdateHover(X, Y);
        if (ReadsQuestionsAloud())
            ReadAnswers();
        break;
    case TaskModel::Release::Nothing:
        break;
    }
}

void PupilWindow::clockTicked()
{
    if (FTask.Playing())
        clockLabel->setText(FormatElapsed(FTask.Elapsed()));
}

void PupilWindow::feedbackTicked()
{
    if (FAnimCount > 0) {
        const bool odd = FAnimCount % 2 != 0;
        const QColor color = FTask.LastRight() ? (odd ? RightBright : RightPale) : (odd ? WrongBright : WrongPale);
        playArea->Draw(PlayArea::lyBorder, [color](QPainter &canvas) {
            canvas.setPen(QPen(color, FramePenWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            const QPoint border[] = {{0, 0}, {SceneWidth, 0}, {SceneWidth, SceneHeight}, {0, SceneHeight}, {0, 0}};
            canvas.drawPolyline(border, std::size(border));
        });
        --FAnimCount;
        return;
    }
    feedbackTimer->stop();
    TaskModel::Outcome outcome;
    try {
        outcome = FTask.FinishFeedback();
    } catch (const EVelmoError &Error) {
        FailTask(Error.Message());
        return;
    }
    TakeOutcome(outcome);
}

void PupilWindow::StartFeedback(quint8 Card)
{
    StopReading(); // the pupil has answered
    playArea->Draw(PlayArea::lyResult, [question = FTask.Query(), right = FTask.LastRight(), Card](QPainter &canvas) {
        DrawAnswerResult(canvas, question, right, Card);
    });
    FAnimCount = AnimFrames;
    feedbackTimer->start();
}

void PupilWindow::TakeOutcome(TaskModel::Outcome Outcome)
{
    switch (Outcome) {
    case TaskModel::Outcome::NextQuestion:
        ShowQuestion();
        ShowCounter();
        break;
    case TaskModel::Outcome::Won:
        StopTask(pkWin);
        break;
    case TaskModel::Outcome::Lost:
        StopTask(pkLoss);
        break;
    case TaskModel::Outcome::ShowRight:
        ShowRightAnswer();
        break;
    case TaskModel::Outcome::Finished:
        StopTask(pkResult);
        clockLabel->setText(FormatElapsed(FTask.FinalElapsed())); // the time the result shows
        break;
    }
}

void PupilWindow::ShowRightAnswer()
{
    const quint8 right = FTask.RightPos();
    playArea->Draw(PlayArea::lyRightAnswer,
                  [question = FTask.Query(), answer = FTask.Answers()[right], right](QPainter &canvas) {
                      DrawRightAnswerMark(canvas, question, answer, right);
                  });
    rightAnswerTimer->start();
}

void PupilWindow::rightAnswerTimedOut()
{
    if (FTask.ShowingRight())
        ContinueAfterRight();
}

void PupilWindow::ContinueAfterRight()
{
    rightAnswerTimer->stop();
    TaskModel::Outcome outcome;
    try {
        outcome = FTask.FinishShowRight();
    } catch (const EVelmoError &Error) {
        FailTask(Error.Message());
        return;
    }
    TakeOutcome(outcome);
}

bool PupilWindow::ChooseCardByKey(int Card)
{
    if (!FTask.Playing() || FTask.InFeedback() || FTask.ShowingRight() || !FTask.AnswersShown()
        || Card >= FTask.Answers().size())
        return false;
    FTask.Press(quint8(Card));
    if (FTask.release(quint8(Card)) != TaskModel::Release::Answered)
        return false;
    StartFeedback(quint8(Card));
    return true;
}

bool PupilWindow::ShowAnswersByKey()
{
    if (!FTask.Playing() || FTask.InFeedback() || FTask.ShowingRight() || FTask.AnswersShown())
        return false;
    FTask.Press(PressedShowAnswers);
    if (FTask.release(PressedShowAnswers) != TaskModel::Release::Revealed)
        return false;
    const QPoint pointer = playArea->ScenePoint(playArea->mapFromGlobal(QCursor::pos()));
    UpdateHover(pointer.x(), pointer.y());
    if (ReadsQuestionsAloud())
        ReadAnswers();
    return true;
}

void PupilWindow::WriteJournal()
{
    if (!FJournalPending || FTask.Playing())
        return;
    if (KeepsNothing()) {
        FJournalPending = false; // told once at start
        return;
    }
    FJournalPending = false;
    PlayedTask task;
    task.Started = FTask.StartedAt();
    task.Pupil = FClassroom.PupilName;
    task.ListName = listCombo->itemText(FTask.ListIndex());
    task.FileName = QFileInfo(ListPath()).fileName();
    switch (FTask.taskEnd()) {
    case TaskEnd::Won:
        task.end = PlayedTask::End::Won;
        break;
    case TaskEnd::Lost:
        task.end = PlayedTask::End::Lost;
        break;
    case TaskEnd::Finished:
        task.end = PlayedTask::End::Finished;
        break;
    case TaskEnd::Cancelled:
        task.end = PlayedTask::End::Cancelled;
        break;
    }
    task.Time = FormatElapsed(FTask.FinalElapsed()); // what the clock and the result scene show
    for (const AskedRecord &asked : FTask.Record()) {
        PlayedQuestion row;
        row.Place = int(task.Rows.size()) + 1;
        row.RightAnswer = asked.RightAnswer;
        row.Number = asked.QuestionIndex + 1;
        row.Question = asked.Text;
        row.Answer = asked.Answer;
        row.result = asked.result == AskedRecord::Result::Right   ? PlayedQuestion::Result::Right
                     : asked.result == AskedRecord::Result::Wrong ? PlayedQuestion::Result::Wrong
                                                                    : PlayedQuestion::Result::NotAnswered;
        row.Seconds = int((asked.Milliseconds + 500) / 1000);
        task.Rows.append(row);
    }
    // Play goes on without the journal; a journal that cannot be written is told of once.
    try {
        const QString path = JournalFilePath();
        if (path.isEmpty())
            throw EVelmoError(QStringLiteral("Невозможно записать журнал результатов."));
        AppendToJournal(path, task);
        FJournalWarned = false; // a later failure is news again
    } catch (const EVelmoError &Error) {
        if (!std::exchange(FJournalWarned, true))
            ShowWarning(Error.Message());
    }
}
