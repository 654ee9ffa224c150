#pragma once
#include "classfolder/ClassLists.h"
#include "platform/NamedMutex.h"
#include "pupil/ClassroomSettings.h"
#include "pupil/PupilSettings.h"
#include "pupil/ScaledStrip.h"
#include "pupil/TaskModel.h"
#include "scene/SceneArtwork.h"
#include "scene/SceneItems.h"
#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QFrame;
class QLabel;
class QTimer;
class QToolButton;
class ClassFolderLink;
class ListStore;
struct JournalRow;
class PlayArea;
class Speaker;

// The pictures of the play area, by kind; the result of a learning task is drawn
// from the task's record.
enum PictureKind : int { WinPicture = 0, LossPicture = 1, LogoPicture = 2, ResultPicture = 3 };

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
    // Builds the window on the program's list store and its settings folder and runs
    // startUp; check startRefused() before showing it.
    explicit PupilWindow(ListStore &store, SettingsFolder settingsFolder = SettingsFolder::ofProgram());
    ~PupilWindow() override;

    // True when the start was refused (another copy or the editor runs).
    bool startRefused() const { return m_startRefused; }

    // Test seams: the random draws, the clock, and faster timers.
    void setRandomSource(RandomDraw draw);
    void setClock(ClockReading clock);
    void setTimerIntervals(int animMs, int clockMs);
    // The reader of questions aloud; without one the speaker button stays disabled.
    // The program gives the system's speech, tests a recorder.
    void setSpeaker(std::unique_ptr<Speaker> speaker);
    void setWallClock(WallClock clock);
    // Work left until the play area has first been painted: it then runs once, from
    // the event loop.
    void afterFirstPaint(std::function<void()> work);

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
    bool keyReleased(QKeyEvent *event); // gives whether the key was acted on
    void newTaskClicked();
    void settingsClicked();
    void helpClicked();
    void aboutClicked();
    void speakClicked();
    void playAreaPressed(Qt::MouseButton button, int x, int y);
    void playAreaMoved(int x, int y);
    void playAreaReleased(Qt::MouseButton button, int x, int y);
    void clockTicked();
    void feedbackTicked();
    void rightAnswerTimedOut();

    // Task operations
    void startTask();
    void stopTask(int kind);
    void showPicture(int kind);
    void showQuestion(); // draws the task's current question
    void showCounter();
    quint8 answerAt(int x, int y);
    void updateHover(int x, int y);
    // Reading aloud: what is on the board now, and stopping it.
    void readQuestion();
    void readAnswers(); // once they are shown
    void stopReading();

    // The running task and the settings it uses.
    const TaskModel &task() const { return m_task; }
    PupilSettings &settings() { return m_settings; }
    ClassroomSettings &classroom() { return m_classroom; }
    // The picture of a kind as loaded at start-up.
    const QImage &pictureOf(int kind) const;
    // Feedback frames still to draw.
    int feedbackFramesLeft() const { return m_feedbackFramesLeft; }

    // The class folder (ClassFolder.h): the class's lists after the local ones in
    // listCombo, the roster's «Кто играет?» at start, and every journal row also
    // delivered to the pupil's journal there. Null without a class folder.
    ClassFolderLink *classFolderLink() const { return m_classLink.get(); }
    // The pupil of the journal: the name chosen in «Кто играет?», else the setting's.
    QString pupilName() const;

    // The whole-screen mode: the menu strip on top and the scene scaled to fit the
    // rest of the screen. The maximise button and F11 enter it; F11 or Esc leave it.
    void setWholeScreen(bool on);
    bool wholeScreen() const { return isFullScreen(); }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void createControls();
    void createSpeakButton();
    // Puts the speaker button on its corner of the board as the scene is shown now.
    void placeSpeakButton();
    // Places the menu strip and the play area: as they have always been at the
    // window's own size, the strip centred on top and the play area over the rest
    // at any larger size.
    void arrangeControls();
    // The scale of the menu strip: that of the scene below it in the whole screen and
    // in a window smaller than its own size, 1 otherwise.
    qreal menuStripScale() const;
    // The resource name of a picture kind ("ILogo", ...).
    static QString pictureName(int kind);
    // Centres the window on the screen, first scaling it down to fit the screen
    // where the window at its own size would not.
    void centerOnScreen();
    // Shows the window above the others: a second start of the program asks for it.
    void comeToFront();
    // Ends a task whose list cannot be read, with the logo and a warning.
    void failTask(const QString &detail);
    bool pointInShowAnswers(int x, int y);
    // What a press or release at (X, Y) lands on, as the task takes it.
    quint8 targetAt(int x, int y);
    // The keys of the task: a card by its number, Enter for the hidden answers, and
    // any key to go on from the right card. Each gives whether it acted.
    bool chooseCardByKey(int card);
    bool showAnswersByKey();
    // The board's keys while it has the focus: the arrows move a highlight across the
    // cards (or onto the show-answers button), drawn as the pointer's; Enter and
    // Space choose what is highlighted.
    bool moveHighlight(int step);
    bool chooseHighlighted();
    // A press through a screen reader: a card or the show-answers button.
    void pressedByReader(int target);
    // What the board shows, for screen readers: the items of the question as it is
    // drawn now, what to say of the change, and the item the keyboard is on.
    void describeQuestion(const QString &announcement);
    void describeAnswersShown();
    void describeScene(const QList<SceneItem> &items, const QString &announcement, int focusItem);
    // The feedback of the card just answered, and what follows the feedback.
    void startFeedback(quint8 card);
    void takeOutcome(TaskModel::Outcome outcome);
    void showRightAnswer();
    void continueAfterRight();
    // Appends the task that just ended to the results journal, once.
    void writeJournal();
    // With the adaptive choice, the scheduler holding the pupil's history of the
    // selected list, read from the journal when the pupil or the list changed;
    // nullptr for the random draw.
    QuestionScheduler *schedulerFor();
    // "Выучено N из M" at the end of a learning task with the adaptive choice; else empty.
    QString learnedText() const;
    QString listPath() const; // the file of the list selected in listCombo
    // The lists of listCombo: the local ones first, then the class's.
    int localListCount() const;
    int listQuestionCount(int index) const;
    void readListQuestion(int index, int number, Question &question) const;

    // The class folder's part of the window (PupilWindowClass.cpp).
    void startClassFolder();
    void showClassLists(const QList<ClassList> &lists);
    void classListsUpdated(const ClassListsUpdate &update);
    void askWhoPlays(const QStringList &names);
    void tellClassFolderUnreachable();
    void sendToClassFolder(const QList<JournalRow> &rows);
    // The pupil's history from the class's other computers, copied for the adaptive
    // choice: asked for once the pupil is known, read at the next task's start.
    void fetchClassHistory();
    QStringList classHistoryJournals() const;
    // Keeps the class list a task plays under a name of its own, so that the class
    // folder's thread may replace or remove the cached copy under the task.
    void holdClassList(int index);
    void updateSpeakButton();
    void showSpeakButton(bool show);
    void speakerAvailabilityChanged();
    bool readsQuestionsAloud() const; // the classroom setting «Читать вопросы вслух»
    bool questionAwaitsAnswer() const;

    // Whether settings and results are kept: not when the data folder cannot be
    // written (a read-only home, a full disk), which is told once at start.
    bool keepsNothing() const { return !m_unwritableFolder.isEmpty(); }
    // Tells once that nothing is kept, naming the folder; the window then plays the
    // lists it has, or the shipped lists when it has none.
    void warnUnwritableFolder(bool shippedLists);
    void saveSettingsIfKept(); // the settings file, where it is kept
    // The classroom setting «Высокая контрастность» on the menu strip and the board.
    void applyContrast();

    ListStore *m_lists; // the program's lists, or the shipped ones read in place
    std::unique_ptr<ListStore> m_shippedLists;
    QString m_unwritableFolder; // the data folder that cannot be written; empty when it can
    std::unique_ptr<MutexHandle> m_mutex;
    bool m_startRefused = false;
    SettingsFolder m_settingsFolder;
    PupilSettings m_settings;
    ClassroomSettings m_classroom;
    ScaledStrip m_scaledMenu; // the menu strip, shown at menuStripScale()
    QRect m_normalGeometry; // the window's last place and size in its normal state
    bool m_restoringNormal = false; // while the window comes back from the whole screen
    TaskModel m_task{m_settings};
    // The pupil's history for the adaptive choice, of the pupil and list file in
    // m_historyOf; kept up to date by the task's answers.
    QuestionScheduler m_scheduler;
    QStringList m_historyOf;
    // The scene's artwork, read when the first question is drawn: the first window
    // shows the logo alone, and comes sooner for it.
    SceneArtwork m_artwork;
    QImage m_logoPicture;
    mutable QImage m_winPicture, m_lossPicture; // loaded when first shown
    int m_feedbackFramesLeft = 0;
    int m_keyHighlight = -1; // the card (or 0: the show-answers button) the arrows lit; -1 none
    std::unique_ptr<Speaker> m_speaker;
    bool m_speakerPrepared = false;
    std::function<void()> m_afterFirstPaint;
    bool m_journalPending = false; // the running or just ended task is not yet journalled
    bool m_journalWarned = false;  // a failed journal write is told of once until a write succeeds
    QList<ClassList> m_classLists; // after the local lists in listCombo
    QString m_heldClassList;       // the class list the task plays, held; empty for a local one
    std::optional<ClassListsUpdate> m_pendingClassLists; // arrived during a task
    QString m_chosenPupil; // chosen in «Кто играет?» for this run
    bool m_askedWhoPlays = false;
    bool m_classHistoryFetched = false; // asked for the pupil's history from the class's other computers
    bool m_outboxWarned = false;
    std::unique_ptr<ClassFolderLink> m_classLink;
};
