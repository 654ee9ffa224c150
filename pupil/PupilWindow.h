#pragma once
#include "platform/NamedMutex.h"
#include "pupil/ClassroomSettings.h"
#include "pupil/PupilSettings.h"
#include "pupil/ScaledStrip.h"
#include "pupil/TaskModel.h"
#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QTimer;
class QToolButton;
class TListStore;
class PlayArea;
class Speaker;

// The single-instance mutexes of the two programs.
inline const QString PupilMutexName = QStringLiteral("Velmo by Lorvat Software Development");
inline const QString EditorMutexName = QStringLiteral("Velmo QEditor by Lorvat Software Development");

// The pictures of the play area, by kind; the result of a learning task is drawn
// from the task's record.
enum PictureKind : int { pkWin = 0, pkLoss = 1, pkLogo = 2, pkResult = 3 };

inline constexpr int ClockInterval = 1000; // ms between two clock updates
inline constexpr int AnimInterval = 200;   // ms between two feedback frames
inline constexpr int AnimFrames = 16;
inline constexpr int ShowRightInterval = 5000; // ms the right card stays unless the pupil goes on

// The main window of the pupil program: the menu strip, the play area and the task.
// Its window frame and keys live in PupilWindow.cpp, the task flow in PupilWindowTask.cpp.
class PupilWindow : public QWidget
{
    Q_OBJECT
public:
    // Builds the window on the program's list store and runs startUp; check
    // Terminated() before showing it.
    explicit PupilWindow(TListStore &Store);
    ~PupilWindow() override;

    // True when the start was refused (another copy or the editor runs).
    bool Terminated() const { return FTerminated; }

    // Test seams: the random draws, the clock, and faster timers.
    void SetRandomSource(RandomDraw Draw);
    void SetClock(ClockReading Clock);
    void SetTimerIntervals(int AnimMs, int ClockMs);
    // The reader of questions aloud; without one the speaker button stays disabled.
    // The program gives the system's speech, tests a recorder.
    void SetSpeaker(std::unique_ptr<Speaker> Speaker);
    void SetWallClock(WallClock Clock);
    // Work left until the play area has first been painted: it then runs once, from
    // the event loop.
    void AfterFirstPaint(std::function<void()> Work);

    // Controls
    QFrame *menuStrip;
    QLabel *menuBackground;
    QToolButton *newTaskButton;
    QToolButton *settingsButton;
    QLabel *counterLabel;
    QComboBox *listCombo;
    QLabel *clockLabel;
    QToolButton *helpButton;
    QToolButton *aboutButton;
    QFrame *boardPanel;
    PlayArea *playArea;
    QToolButton *speakButton = nullptr; // on the board, shown while a question is on it
    QTimer *clockTimer;
    QTimer *feedbackTimer;
    QTimer *rightAnswerTimer; // learning mode: how long the right card stays

    // Event handlers
    void startUp();
    void closeDown();
    void releaseResources();
    bool keyReleased(QKeyEvent *Event); // gives whether the key was acted on
    void newTaskClicked();
    void settingsClicked();
    void helpClicked();
    void aboutClicked();
    void speakClicked();
    void playAreaPressed(Qt::MouseButton Button, int X, int Y);
    void playAreaMoved(int X, int Y);
    void playAreaReleased(Qt::MouseButton Button, int X, int Y);
    void clockTicked();
    void feedbackTicked();
    void rightAnswerTimedOut();

    // Task operations
    void StartTask();
    void StopTask(int Kind);
    void ShowPicture(int Kind);
    void ShowQuestion(); // draws the task's current question
    void ShowCounter();
    quint8 AnswerAt(int X, int Y);
    void UpdateHover(int X, int Y);
    // Reading aloud: what is on the board now, and stopping it.
    void ReadQuestion();
    void ReadAnswers(); // once they are shown
    void StopReading();

    // The running task and the settings it uses.
    const TaskModel &Task() const { return FTask; }
    PupilSettings &Options() { return FOptions; }
    ClassroomSettings &Classroom() { return FClassroom; }
    // The picture of a kind as loaded at start-up.
    const QImage &Picture(int Kind) const;
    // Feedback frames still to draw.
    int FeedbackFramesLeft() const { return FAnimCount; }

    // The whole-screen mode: the menu strip on top and the scene scaled to fit the
    // rest of the screen. The maximise button and F11 enter it; F11 or Esc leave it.
    void SetWholeScreen(bool On);
    bool WholeScreen() const { return isFullScreen(); }

protected:
    void closeEvent(QCloseEvent *Event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    void changeEvent(QEvent *Event) override;
    void resizeEvent(QResizeEvent *Event) override;

private:
    void CreateControls();
    void CreateSpeakButton();
    // Puts the speaker button on its corner of the board as the scene is shown now.
    void PlaceSpeakButton();
    // Places the menu strip and the play area: as they have always been at the
    // window's own size, the strip centred on top and the play area over the rest
    // at any larger size.
    void ArrangeControls();
    // The scale of the menu strip: that of the scene below it in the whole screen and
    // in a window smaller than its own size, 1 otherwise.
    qreal StripScale() const;
    // The resource name of a picture kind ("ILogo", ...).
    static QString PictureName(int Kind);
    // Centres the window on the screen, first scaling it down to fit the screen
    // where the window at its own size would not.
    void CenterOnScreen();
    // Shows the window above the others: a second start of the program asks for it.
    void ComeToFront();
    // Ends a task whose list cannot be read, with the logo and a warning.
    void FailTask(const QString &Detail);
    bool PointInShowAnswers(int X, int Y);
    // What a press or release at (X, Y) lands on, as the task takes it.
    quint8 TargetAt(int X, int Y);
    // The keys of the task: a card by its number, Enter for the hidden answers, and
    // any key to go on from the right card. Each gives whether it acted.
    bool ChooseCardByKey(int Card);
    bool ShowAnswersByKey();
    // The feedback of the card just answered, and what follows the feedback.
    void StartFeedback(quint8 Card);
    void TakeOutcome(TaskModel::Outcome Outcome);
    void ShowRightAnswer();
    void ContinueAfterRight();
    // Appends the task that just ended to the results journal, once.
    void WriteJournal();
    QString ListPath() const; // the file of the list selected in listCombo
    void UpdateSpeakButton();
    void ShowSpeakButton(bool Show);
    void SpeakerAvailabilityChanged();
    bool ReadsQuestionsAloud() const; // the classroom setting «Читать вопросы вслух»
    bool QuestionAwaitsAnswer() const;

    // Whether settings and results are kept: not when the data folder cannot be
    // written (a read-only home, a full disk), which is told once at start.
    bool KeepsNothing() const { return !FUnwritableFolder.isEmpty(); }
    // Tells once that nothing is kept, naming the folder; the window then plays the
    // lists it has, or the shipped lists when it has none.
    void WarnUnwritableFolder(bool ShippedLists);
    void SaveSettings(); // the settings file, where it is kept

    TListStore *FLists; // the program's lists, or the shipped ones read in place
    std::unique_ptr<TListStore> FShippedLists;
    QString FUnwritableFolder; // the data folder that cannot be written; empty when it can
    std::unique_ptr<TMutexHandle> FMutex;
    bool FTerminated = false;
    PupilSettings FOptions;
    ClassroomSettings FClassroom;
    ScaledStrip FStrip; // the menu strip, shown at StripScale()
    QRect FNormalGeometry; // the window's last place and size in its normal state
    bool FRestoringNormal = false; // while the window comes back from the whole screen
    TaskModel FTask{FOptions};
    QImage FLogoBmp;
    mutable QImage FWinBmp, FLossBmp; // loaded when first shown
    int FAnimCount = 0;
    std::unique_ptr<Speaker> FSpeaker;
    bool FSpeakerPrepared = false;
    std::function<void()> FAfterFirstPaint;
    bool FJournalPending = false; // the running or just ended task is not yet journalled
    bool FJournalWarned = false;  // a failed journal write is told of once until a write succeeds
};
