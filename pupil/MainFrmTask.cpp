// The task as the main window shows it: the questions and answers drawn by the
// scene, presses and releases turned into cards, the flashing border, the counter
// and the clock. What the task does with them is TTaskModel's.
#include "platform/Messages.h"
#include "platform/VelmoError.h"
#include "pupil/MainFrm.h"
#include "pupil/PlayArea.h"
#include "scene/VlmUtils.h"
#include "store/VEdUtils.h"
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

namespace {

// The new-game and cancel caption and hint pairs share one button. StartTask puts the cancel pair
// on it and StopTask puts the new-game pair back, so the button's caption always tells which
// branch SBtnNewGameClick will take.
const QString NewGameCaption = QStringLiteral("Новое задание");
const QString NewGameHint = QStringLiteral("Новое задание (F2)");
const QString CancelCaption = QStringLiteral("Отмена задания");
const QString CancelHint = QStringLiteral("Отменить текущее задание (F2)");
const QString CounterHint = QStringLiteral("Текущий вопрос");
// Reset text for the clock label after a start, a cancel or a failure. The clock then stays at it
// until the first TmrGmTime tick while playing.
const QString ClockZero = QStringLiteral("0:00:00");
// FailTask puts this text on the line above the error's own message.
const QString UnreadableList = QStringLiteral("Невозможно прочитать список вопросов.");

const QColor PictureBackground(206, 231, 255);
constexpr int FramePenWidth = 12;
// Each pair alternates on the flashing border. TmrAnimTimer picks a pair by FTask.LastRight() and
// a shade by the parity of the remaining frame count.
const QColor RightBright(128, 255, 128);
const QColor RightPale(215, 255, 215);
const QColor WrongBright(255, 187, 187);
const QColor WrongPale(255, 232, 232);

} // namespace

// One button both starts and cancels. With no task playing it starts one, and a read error goes
// through FailTask so the window returns to its idle look. Otherwise the running task is stopped,
// the logo is shown and the clock is reset.
void TMainForm::SBtnNewGameClick()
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
    PnlGTime->setText(ClockZero);
}

// Does the same teardown as a cancel, then shows a warning built from the fixed text and Detail on
// a line of its own.
void TMainForm::FailTask(const QString &Detail)
{
    StopTask(pkLogo);
    FTask.Cancel();
    PnlGTime->setText(ClockZero);
    ShowWarning(UnreadableList + u'\n' + Detail);
}

// The settings button and the list choice are disabled first, so neither can change while the task
// runs. FTask.Start comes before ShowQuestion because the scene is drawn from FTask.Query().
void TMainForm::StartTask()
{
    SBtnNewGame->setText(CancelCaption);
    SBtnNewGame->setToolTip(CancelHint);
    SBtnOpt->setEnabled(false);
    CBKind->setEnabled(false);

    const int listIndex = CBKind->currentIndex();
    FTask.Start(listIndex, ListPath(), FStore.GetQuestionCount(listIndex),
                [this, listIndex](int Question, TVQuery &Query) { FStore.ReadQuestion(listIndex, Question, Query); });
    ShowQuestion();

    ShowCounter();
    PnlStat->setToolTip(CounterHint);
    PnlGTime->setText(ClockZero);
    TmrGmTime->start();
}

// An index outside the store's list, such as -1 from an empty combo box, gives an empty path.
QString TMainForm::ListPath() const
{
    const int index = CBKind->currentIndex();
    const TFileList &lists = FStore.FileList();
    return index >= 0 && index < lists.size() ? lists[index].FileName : QString();
}

// Both timers stop before the model does, so no clock or flash tick arrives for a stopped task.
// Kind chooses the picture that replaces the question. The controls that StartTask disabled are
// enabled again.
void TMainForm::StopTask(int Kind)
{
    TmrGmTime->stop();
    TmrAnim->stop();
    FTask.Stop();
    PnlStat->clear();
    PnlStat->setToolTip(QString());
    ShowPicture(Kind);
    SBtnOpt->setEnabled(true);
    CBKind->setEnabled(true);
    SBtnNewGame->setText(NewGameCaption);
    SBtnNewGame->setToolTip(NewGameHint);
}

// Draws on the whole layer, so the picture replaces everything drawn before it. The picture is
// centred by its own size: if the scene is 776 wide, a picture 200 wide starts at x = 288.
void TMainForm::ShowPicture(int Kind)
{
    ImgMain->Draw(TPlayArea::lyWhole, [this, Kind](QPainter &Canvas) {
        Canvas.fillRect(QRect(0, 0, SceneWidth, SceneHeight), PictureBackground);
        const QImage &picture = Picture(Kind);
        if (picture.isNull())
            return;
        // Placed by its size at the scene's scale, drawn from the sharpest source for the canvas.
        const qreal ratio = Canvas.device()->devicePixelRatio();
        // A sharper source is drawn into the same target rectangle. Only the pixel density
        // changes, not where the picture sits.
        const QImage source = ratio == 1.0 ? picture : LoadArtworkForRatio(PictureName(Kind), ratio);
        Canvas.drawImage(QRect((SceneWidth - picture.width()) / 2, (SceneHeight - picture.height()) / 2,
                               picture.width(), picture.height()),
                         source);
    });
}

void TMainForm::ShowQuestion()
{
    // The init-capture copies the question into the drawing step, so the step keeps drawing this
    // question whatever the model holds later.
    ImgMain->Draw(TPlayArea::lyWhole, [question = FTask.Query()](QPainter &Canvas) { DrawScene(Canvas, question); });
    // The scene under the pointer has changed without any mouse move. The hover is therefore
    // recomputed at the pointer's current scene position.
    const QPoint pointer = ImgMain->ScenePoint(ImgMain->mapFromGlobal(QCursor::pos()));
    UpdateHover(pointer.x(), pointer.y());
}

void TMainForm::ShowCounter()
{
    PnlStat->setText(FTask.CounterText());
}

// Tests the answer rectangles in order and stops at the first that contains the point. A miss
// returns PressedNothing. The geometry comes from a painter because the rectangles depend on the
// canvas fonts.
quint8 TMainForm::AnswerAt(int X, int Y)
{
    quint8 found = PressedNothing;
    ImgMain->Measure([&](QPainter &canvas) {
        for (int i = 0; i < FTask.Answers().size() && found == PressedNothing; ++i) {
            QRect r;
            GetAnswerRect(canvas, FTask.Query(), i, r);
            if (r.contains(X, Y))
                found = quint8(i);
        }
    });
    return found;
}

bool TMainForm::PointInShowAnswers(int X, int Y)
{
    QRect r;
    ImgMain->Measure([&](QPainter &canvas) { GetShowAnswersRect(canvas, FTask.Query(), r); });
    return r.contains(X, Y);
}

// Does nothing when no task is playing or during feedback, so the drawn result and the flashing
// border are not overwritten.
void TMainForm::UpdateHover(int X, int Y)
{
    if (!FTask.Playing() || FTask.InFeedback())
        return;
    // Only the answers area changes: the screen is updated there alone, which matters
    // when the scene fills a large screen.
    QRect area;
    ImgMain->Measure([this, &area](QPainter &canvas) { GetAnswersRect(canvas, FTask.Query(), area); });
    // With the answers shown, the one under the pointer is drawn hot. With them hidden, only the
    // show-answers button is drawn, highlighted when the pointer is on it.
    if (FTask.AnswersShown()) {
        const quint8 hot = AnswerAt(X, Y);
        ImgMain->Draw(
            TPlayArea::lyAnswers,
            [question = FTask.Query(), answers = FTask.Answers(), hot](QPainter &canvas) {
                DrawAnswers(canvas, question, answers, hot);
            },
            area);
    } else {
        const bool highlighted = PointInShowAnswers(X, Y);
        ImgMain->Draw(
            TPlayArea::lyAnswers,
            [question = FTask.Query(), highlighted](QPainter &canvas) {
                DrawShowAnswersButton(canvas, question, highlighted);
            },
            area);
    }
}

// What a point targets depends on whether answers are shown: an answer index, or else the
// show-answers button or nothing.
quint8 TMainForm::TargetAt(int X, int Y)
{
    if (FTask.AnswersShown())
        return AnswerAt(X, Y);
    return PointInShowAnswers(X, Y) ? PressedShowAnswers : PressedNothing;
}

void TMainForm::ImgMainMouseDown(Qt::MouseButton Button, int X, int Y)
{
    // Only a left press during play, outside feedback, reaches the model. Release checks the same
    // conditions, so both halves of a click are filtered alike.
    if (Button != Qt::LeftButton || !FTask.Playing() || FTask.InFeedback())
        return;
    FTask.Press(TargetAt(X, Y));
}

void TMainForm::ImgMainMouseMove(int X, int Y)
{
    UpdateHover(X, Y);
}

void TMainForm::ImgMainMouseUp(Qt::MouseButton Button, int X, int Y)
{
    if (Button != Qt::LeftButton || !FTask.Playing() || FTask.InFeedback())
        return;
    // The press is read before Release, so the result is drawn for the answer that was pressed,
    // whatever Release changes in the model.
    const quint8 pressed = FTask.Pressed();
    switch (FTask.Release(TargetAt(X, Y))) {
    case TTaskModel::TRelease::Answered: {
        ImgMain->Draw(TPlayArea::lyResult, [question = FTask.Query(), right = FTask.LastRight(), pressed](QPainter &canvas) {
            DrawAnswerResult(canvas, question, right, pressed);
        });
        // Starts the flash. TmrAnimTimer counts FAnimCount down to zero, and only after that does
        // the task move on.
        FAnimCount = AnimFrames;
        TmrAnim->start();
        break;
    }
    case TTaskModel::TRelease::Revealed:
        // The answers have just been revealed, so the hover is redrawn to show them in place of
        // the button.
        UpdateHover(X, Y);
        break;
    case TTaskModel::TRelease::Nothing:
        break;
    }
}

void TMainForm::TmrGmTimeTimer()
{
    if (FTask.Playing())
        PnlGTime->setText(FormatElapsed(FTask.Elapsed()));
}

// Each tick with frames left draws one border and counts down. If AnimFrames were 4, the counts 4,
// 3, 2, 1 would give pale, bright, pale, bright, and the fifth tick would stop the timer and
// finish the feedback.
void TMainForm::TmrAnimTimer()
{
    if (FAnimCount > 0) {
        const bool odd = FAnimCount % 2 != 0;
        const QColor color = FTask.LastRight() ? (odd ? RightBright : RightPale) : (odd ? WrongBright : WrongPale);
        ImgMain->Draw(TPlayArea::lyBorder, [color](QPainter &canvas) {
            canvas.setPen(QPen(color, FramePenWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            // The path closes back on its first corner. The pen is centred on the scene's edges,
            // so only the inner half of its width is visible on the canvas.
            const QPoint border[] = {{0, 0}, {SceneWidth, 0}, {SceneWidth, SceneHeight}, {0, SceneHeight}, {0, 0}};
            canvas.drawPolyline(border, std::size(border));
        });
        --FAnimCount;
        return;
    }
    TmrAnim->stop();
    TTaskModel::TOutcome outcome;
    // Finishing the feedback can read the next question. A read failure ends the task the same way
    // a failed start does.
    try {
        outcome = FTask.FinishFeedback();
    } catch (const EVelmoError &Error) {
        FailTask(Error.Message());
        return;
    }
    // The next question is drawn together with its counter. A win or a loss ends the task on the
    // matching picture.
    switch (outcome) {
    case TTaskModel::TOutcome::NextQuestion:
        ShowQuestion();
        ShowCounter();
        break;
    case TTaskModel::TOutcome::Won:
        StopTask(pkWin);
        break;
    case TTaskModel::TOutcome::Lost:
        StopTask(pkLoss);
        break;
    }
}
