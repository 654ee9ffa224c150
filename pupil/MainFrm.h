#pragma once
#include "platform/NamedMutex.h"
#include "pupil/OptUtils.h"
#include "store/VClasses.h"
#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>
#include <random>

class QComboBox;
class QFrame;
class QLabel;
class QTimer;
class QToolButton;
class TPlayArea;

// The single-instance mutexes of the two programs.
inline const QString PupilMutexName = QStringLiteral("Velmo by Lorvat Software Development");
inline const QString EditorMutexName = QStringLiteral("Velmo QEditor by Lorvat Software Development");

// The pictures of the play area, by kind.
enum TPictureKind : int { pkWin = 0, pkLoss = 1, pkLogo = 2 };

// What the left button went down on, besides a card's display position.
inline constexpr quint8 PressedShowAnswers = 100;
inline constexpr quint8 PressedNothing = 255;

// Answer positions are signed bytes with 100 and 255 reserved, so a question
// may have at most this many answers.
inline constexpr int MaxAnswers = 127;

inline constexpr int ClockInterval = 1000; // ms between two clock updates
inline constexpr int AnimInterval = 200;   // ms between two feedback frames
inline constexpr int AnimFrames = 16;

// The memory of recently asked questions (oldest first):
// how many entries belong to a list, and freeing all but the newest Keep entries.
int CountAsked(const TAskedArr &Asked, int ListIndex);
void ForgetOldest(TAskedArr &Asked, int Keep);

// The task clock's text "h:nn:ss" for an elapsed time: hours of the day, so
// 25 hours read 1:00:00.
QString FormatElapsed(qint64 Milliseconds);

// A uniform draw from 0 ... Range - 1.
using TRandomDraw = std::function<int(int Range)>;
// A reading of a steady clock in milliseconds.
using TClockReading = std::function<qint64()>;

// The main window of the pupil program: the menu strip, the play area and the task.
// Its window frame and keys live in MainFrm.cpp, the task flow in MainFrmTask.cpp.
class TMainForm : public QWidget
{
    Q_OBJECT
public:
    // Builds the window and runs FormCreate; check Terminated() before showing it.
    TMainForm();
    ~TMainForm() override;

    // True when the start was refused (another copy or the editor runs).
    bool Terminated() const { return FTerminated; }

    // Test seams: the random draws, the clock, and faster timers.
    void SetRandomSource(TRandomDraw Draw);
    void SetClock(TClockReading Clock);
    void SetTimerIntervals(int AnimMs, int ClockMs);

    // Controls
    QFrame *PnlMenu;
    QLabel *ImgMenu;
    QToolButton *SBtnNewGame;
    QToolButton *SBtnOpt;
    QLabel *PnlStat;
    QComboBox *CBKind;
    QLabel *PnlGTime;
    QToolButton *SBtnHelp;
    QToolButton *SBtnAbout;
    QFrame *PnlImg;
    TPlayArea *ImgMain;
    QTimer *TmrGmTime;
    QTimer *TmrAnim;

    // Event handlers
    void FormCreate();
    void FormClose();
    void FormDestroy();
    bool FormKeyUp(QKeyEvent *Event); // gives whether the key was acted on
    void SBtnNewGameClick();
    void SBtnOptClick();
    void SBtnHelpClick();
    void SBtnAboutClick();
    void ImgMainMouseDown(Qt::MouseButton Button, int X, int Y);
    void ImgMainMouseMove(int X, int Y);
    void ImgMainMouseUp(Qt::MouseButton Button, int X, int Y);
    void TmrGmTimeTimer();
    void TmrAnimTimer();

    // Task operations
    void StartTask();
    void StopTask(int Kind);
    void ShowPicture(int Kind);
    void NextQuestion();
    void ShowCounter();
    int TaskLength() const;
    void ShuffleAnswers(const TStrLst &Answers, TStrLst &Shuffled, quint8 &RightPos);
    quint8 AnswerAt(int X, int Y);
    void UpdateHover(int X, int Y);

protected:
    void closeEvent(QCloseEvent *Event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    friend class TestMainForm;

    void CreateControls();
    void CenterOnScreen();
    // Ends a task whose list cannot be read, with the logo and a warning.
    void FailTask(const QString &Detail);
    bool PointInShowAnswers(int X, int Y);
    QString ListPath() const; // the file of the list selected in CBKind

    std::unique_ptr<TMutexHandle> FMutex;
    bool FTerminated = false;
    TOptRec FOptions;
    std::unique_ptr<TVQuery> FQuery;
    QImage FLogoBmp, FWinBmp, FLossBmp;

    // Task state
    TStrLst FAnswers;
    quint8 FRightPos = 0;
    bool FPlaying = false;
    quint8 FQuestionNo = 0;
    int FListCount = 0;
    qint64 FStartTime = 0;
    bool FAnswersShown = false;
    quint8 FPressed = PressedNothing;
    bool FLastRight = true;
    qint8 FAnimCount = 0;
    quint8 FRepeatCount = 0;

    std::mt19937 FGenerator;
    TRandomDraw FRandom;
    TClockReading FClock;
};
