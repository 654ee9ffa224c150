// The task flow of the main window: choosing questions against the memory of
// recently asked ones, ordering the answers, answering by press and release,
// the flashing border, the counter and the clock.
#include "platform/Messages.h"
#include "platform/VelmoError.h"
#include "pupil/MainFrm.h"
#include "pupil/PlayArea.h"
#include "scene/VlmUtils.h"
#include "store/VEdUtils.h"
#include <QComboBox>
#include <QDir>
#include <QCursor>
#include <QLabel>
#include <QPainter>
#include <QTime>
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

constexpr qint64 MsPerSecond = 1000;
constexpr qint64 SecondsPerMinute = 60;
constexpr qint64 SecondsPerHour = 3600;
constexpr qint64 HoursPerDay = 24;

constexpr int NewestAsked = AskedCount - 1;
constexpr int MaxRepeats = 3; // a wrongly answered question opens at most three more tasks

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

void TMainForm::SBtnNewGameClick()
{
    if (!FPlaying) {
        try {
            StartTask();
        } catch (const EVelmoError &Error) {
            FailTask(Error.Message());
        }
        return;
    }
    StopTask(pkLogo);
    FLastRight = true; // a cancel drops a pending repeat
    PnlGTime->setText(ClockZero);
}

void TMainForm::FailTask(const QString &Detail)
{
    StopTask(pkLogo);
    FLastRight = true;
    PnlGTime->setText(ClockZero);
    FPressed = PressedNothing;
    ShowWarning(UnreadableList + u'\n' + Detail);
}

void TMainForm::StartTask()
{
    SBtnNewGame->setText(CancelCaption);
    SBtnNewGame->setToolTip(CancelHint);
    SBtnOpt->setEnabled(false);
    CBKind->setEnabled(false);

    FGenerator.seed(std::mt19937::result_type(QTime::currentTime().msecsSinceStartOfDay()));

    FPlaying = true;
    FListCount = GetQuestionCount(CBKind->currentIndex());
    FQuestionNo = 0;
    if (FListCount <= 0) // the list was emptied since start-up: nothing to ask
        throw EVelmoError(QStringLiteral("В файле %1 нет ни одного вопроса.").arg(QDir::toNativeSeparators(ListPath())));
    NextQuestion();

    ShowCounter();
    PnlStat->setToolTip(CounterHint);
    PnlGTime->setText(ClockZero);

    FStartTime = FClock();
    TmrGmTime->start();
}

QString TMainForm::ListPath() const
{
    const int index = CBKind->currentIndex();
    return index >= 0 && index < FileList.size() ? FileList[index].FileName : QString();
}

void TMainForm::StopTask(int Kind)
{
    TmrGmTime->stop();
    TmrAnim->stop();
    FPlaying = false;
    PnlStat->clear();
    PnlStat->setToolTip(QString());
    ShowPicture(Kind);
    SBtnOpt->setEnabled(true);
    CBKind->setEnabled(true);
    SBtnNewGame->setText(NewGameCaption);
    SBtnNewGame->setToolTip(NewGameHint);
}

void TMainForm::ShowPicture(int Kind)
{
    QImage &canvas = ImgMain->Canvas();
    canvas.fill(PictureBackground);
    const QImage *picture = Kind == pkWin ? &FWinBmp : Kind == pkLoss ? &FLossBmp : Kind == pkLogo ? &FLogoBmp : nullptr;
    if (picture && !picture->isNull()) {
        QPainter painter(&canvas);
        painter.drawImage((canvas.width() - picture->width()) / 2, (canvas.height() - picture->height()) / 2,
                          *picture);
    }
    ImgMain->update();
}

void TMainForm::NextQuestion()
{
    const int listIndex = CBKind->currentIndex();
    TAskedArr &asked = FOptions.Asked;
    const TAskedQuestion &newest = asked[NewestAsked];
    int question;
    if (!FLastRight && FOptions.RepeatWrong && listIndex == newest.ListIndex && FRepeatCount < MaxRepeats) {
        question = newest.QuestionIndex;
        ++FRepeatCount;
    } else {
        // Fewer than FListCount entries of this list stay, so the drawing below ends.
        if (CountAsked(asked, listIndex) >= FListCount)
            ForgetOldest(asked, FListCount - 1);
        do
            question = FRandom(FListCount);
        while (!IsNotAsked(listIndex, question, asked));
        AddAsked(listIndex, question, asked);
        FRepeatCount = 0;
    }
    FAnswersShown = !FOptions.HideAnswers;

    // Emptied first: a question the file no longer holds then reads as one without answers.
    FQuery->Text.clear();
    FQuery->DefPicture = true;
    FQuery->Picture = QImage();
    FQuery->Answers.clear();
    ReadQuestion(listIndex, question, *FQuery);
    if (FQuery->Answers.isEmpty() || FQuery->Answers.size() > MaxAnswers)
        throw EVelmoError(DamagedFileMessage(ListPath(), QStringLiteral("у вопроса нет вариантов ответа")));
    ShuffleAnswers(FQuery->Answers, FAnswers, FRightPos);
    {
        QPainter canvas(&ImgMain->Canvas());
        DrawScene(canvas, *FQuery);
    }
    ImgMain->update();
    const QPoint pointer = ImgMain->mapFromGlobal(QCursor::pos());
    UpdateHover(pointer.x(), pointer.y());
}

void TMainForm::ShowCounter()
{
    PnlStat->setText(QStringLiteral("%1 из %2").arg(FQuestionNo + 1).arg(TaskLength()));
}

int TMainForm::TaskLength() const
{
    return std::min(int(FOptions.QCount), FListCount);
}

void TMainForm::ShuffleAnswers(const TStrLst &Answers, TStrLst &Shuffled, quint8 &RightPos)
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

quint8 TMainForm::AnswerAt(int X, int Y)
{
    QPainter canvas(&ImgMain->Canvas());
    for (int i = 0; i < FAnswers.size(); ++i) {
        QRect r;
        GetAnswerRect(canvas, *FQuery, i, r);
        if (r.contains(X, Y))
            return quint8(i);
    }
    return PressedNothing;
}

bool TMainForm::PointInShowAnswers(int X, int Y)
{
    QPainter canvas(&ImgMain->Canvas());
    QRect r;
    GetShowAnswersRect(canvas, *FQuery, r);
    return r.contains(X, Y);
}

void TMainForm::UpdateHover(int X, int Y)
{
    if (!FPlaying || TmrAnim->isActive())
        return;
    if (FAnswersShown) {
        const quint8 hot = AnswerAt(X, Y);
        QPainter canvas(&ImgMain->Canvas());
        DrawAnswers(canvas, *FQuery, FAnswers, hot);
    } else {
        const bool highlighted = PointInShowAnswers(X, Y);
        QPainter canvas(&ImgMain->Canvas());
        DrawShowAnswersButton(canvas, *FQuery, highlighted);
    }
    ImgMain->update();
}

void TMainForm::ImgMainMouseDown(Qt::MouseButton Button, int X, int Y)
{
    if (Button != Qt::LeftButton || !FPlaying || TmrAnim->isActive())
        return;
    if (FAnswersShown)
        FPressed = AnswerAt(X, Y);
    else
        FPressed = PointInShowAnswers(X, Y) ? PressedShowAnswers : PressedNothing;
}

void TMainForm::ImgMainMouseMove(int X, int Y)
{
    UpdateHover(X, Y);
}

void TMainForm::ImgMainMouseUp(Qt::MouseButton Button, int X, int Y)
{
    if (Button != Qt::LeftButton || !FPlaying || TmrAnim->isActive())
        return;
    if (FAnswersShown && FPressed != PressedNothing && AnswerAt(X, Y) == FPressed) {
        FLastRight = FPressed == FRightPos;
        {
            QPainter canvas(&ImgMain->Canvas());
            DrawAnswerResult(canvas, *FQuery, FLastRight, FPressed);
        }
        ImgMain->update();
        FAnimCount = AnimFrames;
        TmrAnim->start();
    } else if (!FAnswersShown && FPressed == PressedShowAnswers && PointInShowAnswers(X, Y)) {
        FAnswersShown = true;
        UpdateHover(X, Y);
    }
    FPressed = PressedNothing;
}

void TMainForm::TmrGmTimeTimer()
{
    if (FPlaying)
        PnlGTime->setText(FormatElapsed(FClock() - FStartTime));
}

void TMainForm::TmrAnimTimer()
{
    if (FAnimCount > 0) {
        const bool odd = FAnimCount % 2 != 0;
        const QColor color = FLastRight ? (odd ? RightBright : RightPale) : (odd ? WrongBright : WrongPale);
        QImage &image = ImgMain->Canvas();
        const int w = image.width();
        const int h = image.height();
        {
            QPainter canvas(&image);
            canvas.setPen(QPen(color, FramePenWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            const QPoint border[] = {{0, 0}, {w, 0}, {w, h}, {0, h}, {0, 0}};
            canvas.drawPolyline(border, std::size(border));
        }
        ImgMain->update();
        --FAnimCount;
        return;
    }
    TmrAnim->stop();
    if (FLastRight && FQuestionNo < TaskLength() - 1) {
        ++FQuestionNo;
        try {
            NextQuestion();
        } catch (const EVelmoError &Error) {
            FailTask(Error.Message());
            return;
        }
        ShowCounter();
    } else {
        StopTask(FLastRight ? pkWin : pkLoss);
    }
}
