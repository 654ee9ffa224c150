// The main window's frame: its controls, start-up, keys, closing, and the
// settings, help and about windows. The task itself is in PupilWindowTask.cpp.
#include "pupil/PupilWindow.h"
#include "platform/Folders.h"
#include "platform/Messages.h"
#include "platform/ShowRequests.h"
#include "platform/VelmoError.h"
#include "pupil/PupilAboutDialog.h"
#include "pupil/MenuButton.h"
#include "pupil/WindowUtils.h"
#include "pupil/PupilHelpDialog.h"
#include "pupil/SettingsDialog.h"
#include "pupil/PlayArea.h"
#include "pupil/Speaker.h"
#include "scene/VlmUtils.h"
#include "store/VAppDUtl.h"
#include "store/VEdUtils.h"
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

namespace {

constexpr QSize ClientSize(778, 531);
constexpr QRect MenuGeometry(0, 0, 778, 41);    // the menu strip at the window's own size
constexpr QRect BoardGeometry(0, 41, 778, 490); // the play area's panel at the window's own size
const QColor BlueText(0, 0, 255);
const QColor GreenText(0, 128, 0);
constexpr int MenuButtonPixels = 15;
constexpr int FormPixels = 13;
constexpr int ListItemHeight = 16; // items of the open list selector
// Room left for the window system's frame when a window is fitted to a screen: its
// real size is known only once the window is shown.
constexpr QSize AssumedFrame(10, 40);

const QString NewGameCaption = QStringLiteral("Новое задание");
const QString NewGameHint = QStringLiteral("Новое задание (F2)");
const QString ClockZero = QStringLiteral("0:00:00");

// A panel's border: a raised outer bevel around a lowered inner one, one pixel
// each, so that the panel's inside starts two pixels in.
constexpr int BevelledPanelFrame = QFrame::Box | QFrame::Raised;
constexpr int BoardPanelFrame = QFrame::Panel | QFrame::Raised; // the play area's panel at the window's own size

MenuButton *MakeSpeedButton(QWidget *Parent, const char *Name, const QRect &Geometry, const QString &Hint)
{
    MenuButton *button = MakeControl<MenuButton>(Parent, Name, Geometry);
    button->setToolTip(Hint);
    return button;
}

// A speed button with a caption in the menu strip's font and the given colour.
MenuButton *MakeCaptionButton(QWidget *Parent, const char *Name, const QRect &Geometry, const QString &Hint,
                                const QString &Caption, const QColor &Color)
{
    MenuButton *button = MakeSpeedButton(Parent, Name, Geometry, Hint);
    button->setText(Caption);
    button->setFont(PixelFont(QStringLiteral("Tahoma"), MenuButtonPixels));
    button->SetCaptionColor(Color);
    return button;
}

void SetTextColor(QWidget *Widget, QPalette::ColorRole Role, const QColor &Color)
{
    QPalette palette = Widget->palette();
    palette.setColor(Role, Color);
    Widget->setPalette(palette);
}

// A sunken white panel that shows a short centred caption.
QLabel *MakeStatusPanel(QWidget *Parent, const char *Name, const QRect &Geometry)
{
    QLabel *panel = MakeControl<QLabel>(Parent, Name, Geometry);
    panel->setFrameStyle(BevelledPanelFrame);
    panel->setAlignment(Qt::AlignCenter);
    panel->setFont(PixelFont(QStringLiteral("Tahoma"), MenuButtonPixels));
    SetFaceColor(panel, Qt::white);
    SetTextColor(panel, QPalette::WindowText, BlueText);
    return panel;
}

QIcon GlyphIcon(const QString &Name)
{
    return QIcon(QPixmap::fromImage(LoadArtwork(Name)));
}

} // namespace

PupilWindow::PupilWindow(TListStore &Store)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                           | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      FLists(&Store)
{
    CreateControls();
    qApp->installEventFilter(this); // the window sees every key before its controls
    startUp();
}

PupilWindow::~PupilWindow()
{
    qApp->removeEventFilter(this);
    releaseResources();
}

void PupilWindow::CreateControls()
{
    setObjectName(QStringLiteral("PupilWindow"));
    setWindowTitle(QStringLiteral("Вельмо"));
    // Not fixed, since window managers offer no maximise button for a fixed-size
    // window; a larger window shows the scene scaled (ArrangeControls).
    setMinimumSize(ClientSize);
    resize(ClientSize);
    setFont(PixelFont(QStringLiteral("Tahoma"), FormPixels));

    menuStrip = MakeControl<QFrame>(this, "menuStrip", MenuGeometry);
    menuStrip->setFrameStyle(BevelledPanelFrame);
    menuBackground = MakeControl<QLabel>(menuStrip, "menuBackground", QRect(2, 2, 774, 37));
    menuBackground->setScaledContents(true);
    menuBackground->setPixmap(QPixmap::fromImage(LoadArtwork(QStringLiteral("ImgMenu"))));

    newTaskButton = MakeCaptionButton(menuStrip, "newTaskButton", QRect(8, 6, 129, 28), NewGameHint, NewGameCaption, BlueText);
    connect(newTaskButton, &QToolButton::clicked, this, &PupilWindow::newTaskClicked);

    settingsButton = MakeCaptionButton(menuStrip, "settingsButton", QRect(144, 6, 89, 28), QStringLiteral("Настройки (F3)"),
                                QStringLiteral("Настройки"), GreenText);
    connect(settingsButton, &QToolButton::clicked, this, &PupilWindow::settingsClicked);

    counterLabel = MakeStatusPanel(menuStrip, "counterLabel", QRect(238, 6, 68, 28));

    listCombo = MakeControl<QComboBox>(menuStrip, "listCombo", QRect(310, 8, 329, 24));
    SetBoxColor(listCombo, Qt::white);
    SetListPopup(listCombo, ListItemHeight);

    clockLabel = MakeStatusPanel(menuStrip, "clockLabel", QRect(644, 6, 68, 28));
    clockLabel->setText(ClockZero);
    clockLabel->setToolTip(QStringLiteral("Время выполнения задания"));

    helpButton = MakeSpeedButton(menuStrip, "helpButton", QRect(716, 6, 25, 28), QStringLiteral("Справка (F1)"));
    helpButton->setIcon(GlyphIcon(QStringLiteral("SBtnHelp")));
    helpButton->setIconSize(QSize(12, 18));
    connect(helpButton, &QToolButton::clicked, this, &PupilWindow::helpClicked);

    aboutButton = MakeSpeedButton(menuStrip, "aboutButton", QRect(744, 6, 25, 28), QStringLiteral("О программе (F12)"));
    aboutButton->setIcon(GlyphIcon(QStringLiteral("SBtnAbout")));
    aboutButton->setIconSize(QSize(11, 18));
    connect(aboutButton, &QToolButton::clicked, this, &PupilWindow::aboutClicked);

    boardPanel = MakeControl<QFrame>(this, "boardPanel", BoardGeometry);
    boardPanel->setFrameStyle(BoardPanelFrame);
    playArea = new PlayArea(boardPanel);
    playArea->setObjectName(QStringLiteral("playArea"));
    playArea->setGeometry(1, 1, SceneWidth, SceneHeight);
    connect(playArea, &PlayArea::MouseDown, this, &PupilWindow::playAreaPressed);
    connect(playArea, &PlayArea::MouseMove, this, &PupilWindow::playAreaMoved);
    // A point outside the scene: no card or button stays lit once the pointer is gone.
    connect(playArea, &PlayArea::MouseLeave, this, [this] { UpdateHover(-1, -1); });
    connect(playArea, &PlayArea::MouseUp, this, &PupilWindow::playAreaReleased);
    CreateSpeakButton();

    FStrip.Capture(menuStrip);

    clockTimer = new QTimer(this);
    clockTimer->setObjectName(QStringLiteral("clockTimer"));
    clockTimer->setInterval(ClockInterval);
    connect(clockTimer, &QTimer::timeout, this, &PupilWindow::clockTicked);

    feedbackTimer = new QTimer(this);
    feedbackTimer->setObjectName(QStringLiteral("feedbackTimer"));
    feedbackTimer->setInterval(AnimInterval);
    connect(feedbackTimer, &QTimer::timeout, this, &PupilWindow::feedbackTicked);

    rightAnswerTimer = new QTimer(this);
    rightAnswerTimer->setObjectName(QStringLiteral("rightAnswerTimer"));
    rightAnswerTimer->setInterval(ShowRightInterval);
    rightAnswerTimer->setSingleShot(true);
    connect(rightAnswerTimer, &QTimer::timeout, this, &PupilWindow::rightAnswerTimedOut);

    CenterOnScreen();
}

qreal PupilWindow::StripScale() const
{
    const bool ownOrLarger = width() >= ClientSize.width() && height() >= ClientSize.height();
    if (ownOrLarger && !isFullScreen())
        return 1.0;
    // The strip and the scene side by side in height take the window's height.
    return qMin(qreal(width()) / ClientSize.width(), qreal(height()) / (MenuGeometry.height() + SceneHeight));
}

void PupilWindow::ArrangeControls()
{
    const qreal stripScale = StripScale();
    if (stripScale != FStrip.Scale()) {
        FStrip.Apply(stripScale);
        SetListPopup(listCombo, qRound(ListItemHeight * stripScale));
    }
    if (size() == ClientSize && stripScale == 1.0) {
        menuStrip->move(MenuGeometry.topLeft());
        boardPanel->setFrameStyle(BoardPanelFrame);
        boardPanel->setGeometry(BoardGeometry);
        playArea->setContentsMargins(0, 0, 0, 0);
        playArea->setGeometry(1, 1, SceneWidth, SceneHeight);
        PlaceSpeakButton();
        return;
    }
    // The play area lies under the whole window; its top margin is the strip's row,
    // shown in the frame colour beside the strip.
    boardPanel->setFrameStyle(QFrame::NoFrame);
    boardPanel->setGeometry(rect());
    playArea->setContentsMargins(0, menuStrip->height(), 0, 0);
    playArea->setGeometry(boardPanel->rect());
    menuStrip->move((width() - menuStrip->width()) / 2, 0);
    menuStrip->raise();
    PlaceSpeakButton();
}

void PupilWindow::resizeEvent(QResizeEvent *Event)
{
    QWidget::resizeEvent(Event);
    if (windowState() == Qt::WindowNoState && !FRestoringNormal)
        FNormalGeometry = geometry();
    ArrangeControls();
}

void PupilWindow::changeEvent(QEvent *Event)
{
    QWidget::changeEvent(Event);
    if (Event->type() == QEvent::WindowStateChange)
        ArrangeControls(); // the strip's scale follows the whole screen
    // The maximise button leads to the whole screen, not to a maximised window.
    if (Event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMaximized)
        && !(windowState() & Qt::WindowFullScreen))
        QTimer::singleShot(0, this, [this] { SetWholeScreen(true); });
}

void PupilWindow::SetWholeScreen(bool On)
{
    if (On) {
        showFullScreen();
        return;
    }
    showNormal();
    // Back to the window as it was before it was maximised or filled the screen,
    // whatever size the window system restores; sizes of the whole screen it still
    // delivers after this are taken back once they have come.
    if (!FNormalGeometry.isValid())
        return;
    const QRect normal = FNormalGeometry;
    setGeometry(normal);
    FRestoringNormal = true;
    QTimer::singleShot(0, this, [this, normal] {
        FRestoringNormal = false;
        if (windowState() == Qt::WindowNoState)
            setGeometry(normal);
    });
}

void PupilWindow::CenterOnScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QSize room = available.size() - AssumedFrame;
    if (ClientSize.width() <= room.width() && ClientSize.height() <= room.height()) {
        QRect frame(QPoint(), ClientSize);
        frame.moveCenter(available.center());
        move(frame.topLeft());
        return;
    }
    // A small screen, or a large scale factor: the window opens as large as fits, with
    // its proportions, the strip and the scene drawn at that scale.
    const qreal scale = qMin(qreal(room.width()) / ClientSize.width(), qreal(room.height()) / ClientSize.height());
    const QSize fitted = (QSizeF(ClientSize) * scale).toSize().expandedTo(QSize(1, 1));
    setMinimumSize(fitted);
    resize(fitted);
    QRect frame(QPoint(), fitted + AssumedFrame);
    frame.moveCenter(available.center());
    move(qMax(frame.left(), available.left()), qMax(frame.top(), available.top()));
}

void PupilWindow::ComeToFront()
{
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void PupilWindow::SetRandomSource(RandomDraw Draw)
{
    FTask.SetRandomSource(std::move(Draw));
}

void PupilWindow::SetClock(ClockReading Clock)
{
    FTask.SetClock(std::move(Clock));
}

void PupilWindow::SetWallClock(WallClock Clock)
{
    FTask.SetWallClock(std::move(Clock));
}

void PupilWindow::SetTimerIntervals(int AnimMs, int ClockMs)
{
    feedbackTimer->setInterval(AnimMs);
    clockTimer->setInterval(ClockMs);
}

void PupilWindow::startUp()
{
    // One step decides whether another copy runs: of two copies started at the
    // same instant, exactly one goes on.
    bool anotherRuns = false;
    FMutex = CreateNamedMutex(PupilMutexName, &anotherRuns);
    if (anotherRuns) {
        ShowWarning(QStringLiteral("Один экземпляр программы \"Вельмо\" уже запущен."));
        // The pupil who started it twice is looking for the running window.
        AskRunningCopyToShow(PupilMutexName);
        FTerminated = true;
        return;
    }
    if (MutexExists(EditorMutexName)) {
        ShowWarning(QStringLiteral("Обнаружено, что в данный момент запущен редактор вопросов, который\n"
                                   "необходимо закрыть прежде чем запустить программу \"Вельмо\"."));
        FTerminated = true;
        return;
    }
    connect(new TShowRequests(PupilMutexName, this), &TShowRequests::ShowRequested, this, &PupilWindow::ComeToFront);
    // Qt paints every widget double-buffered, so the panels repainted on every
    // pointer move and clock tick never flicker.
    // A data folder that takes no file keeps no settings and no results this run; the
    // window says so once instead of at every save.
    if (!FolderTakesFiles(OptFolder)) {
        const QString folder = GetAppDataDir();
        FUnwritableFolder = folder.isEmpty() ? QStringLiteral("(папка не найдена)") : folder;
    }
    if (KeepsNothing())
        PeekOptions(FOptions);
    else
        LoadOptions(FOptions);
    LoadClassroom(FClassroom);
    FLogoBmp = LoadArtwork(PictureName(pkLogo)); // the result pictures when first shown

    QStringList names;
    QStringList warnings;
    try {
        FLists->RefreshFileList(true, warnings);
        FLists->GetListNames(names);
    } catch (const EVelmoError &Error) {
        warnings.append(Error.Message());
        names.clear();
    }
    // Without a data folder to keep lists in, pupils play the shipped lists where they lie.
    const bool shipped = KeepsNothing() && names.isEmpty();
    if (shipped) {
        warnings.clear(); // of the data folder, now told as a whole
        FShippedLists = std::make_unique<TListStore>(SeedFolder());
        QStringList shippedWarnings; // of the program's own files, which a teacher cannot mend
        FShippedLists->RefreshFileList(false, shippedWarnings);
        FShippedLists->GetListNames(names);
        FLists = FShippedLists.get();
    }
    if (KeepsNothing()) {
        warnings.removeAll(ERegistryNotSaved().Message()); // part of what is told here
        WarnUnwritableFolder(shipped && !names.isEmpty());
    }
    for (const QString &warning : std::as_const(warnings))
        ShowWarning(warning);
    listCombo->addItems(names);
    if (listCombo->count() > 0)
        listCombo->setCurrentIndex(0);
    newTaskButton->setEnabled(listCombo->count() > 0);
    ShowPicture(pkLogo);
}

void PupilWindow::WarnUnwritableFolder(bool ShippedLists)
{
    QString text = QStringLiteral("Невозможно записать в папку данных программы:\n%1\n"
                                  "Настройки и результаты заданий не будут сохранены.")
                       .arg(QDir::toNativeSeparators(FUnwritableFolder));
    if (ShippedLists)
        text += QStringLiteral("\nЗадания составляются из списков вопросов, поставляемых с программой.");
    ShowWarning(text);
}

void PupilWindow::SaveSettings()
{
    if (!KeepsNothing())
        SaveOptions(FOptions);
}

void PupilWindow::closeEvent(QCloseEvent *Event)
{
    if (!FTerminated)
        closeDown();
    Event->accept();
}

void PupilWindow::closeDown()
{
    // A running task is dropped without a result; its questions stay in the memory,
    // and the journal keeps it as cancelled.
    feedbackTimer->stop();
    clockTimer->stop();
    rightAnswerTimer->stop();
    FTask.Stop();
    StopReading();
    WriteJournal();
    SaveSettings();
}

void PupilWindow::releaseResources()
{
    FLogoBmp = QImage();
    FWinBmp = QImage();
    FLossBmp = QImage();
    FMutex.reset();
}

void PupilWindow::AfterFirstPaint(std::function<void()> Work)
{
    FAfterFirstPaint = std::move(Work);
}

bool PupilWindow::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == playArea && Event->type() == QEvent::Paint && FAfterFirstPaint)
        QTimer::singleShot(0, this, [work = std::exchange(FAfterFirstPaint, {})] { work(); });
    const bool ours = Watched->isWidgetType() && static_cast<QWidget *>(Watched)->window() == this;
    if (Event->type() == QEvent::KeyRelease && ours) {
        auto *key = static_cast<QKeyEvent *>(Event);
        if (!key->isAutoRepeat() && keyReleased(key))
            return true;
    }
    // Esc leaves the whole screen on its press: an Esc that closes the list
    // selector's popup is pressed there, and only its release reaches the window.
    if (Event->type() == QEvent::KeyPress && ours && WholeScreen()) {
        auto *key = static_cast<QKeyEvent *>(Event);
        if (key->key() == Qt::Key_Escape && !(key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
            SetWholeScreen(false);
            return true;
        }
    }
    return QWidget::eventFilter(Watched, Event);
}

bool PupilWindow::keyReleased(QKeyEvent *Event)
{
    if (Event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
        return false;
    const int key = Event->key();
    // While the right card is shown any key but the menu's goes on (the keys that
    // make a modifier alone do not).
    const bool menuKey = key == Qt::Key_F1 || key == Qt::Key_F2 || key == Qt::Key_F3 || key == Qt::Key_F12;
    const bool modifierKey = key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt
                             || key == Qt::Key_Meta || key == Qt::Key_AltGr;
    if (FTask.ShowingRight() && !menuKey && !modifierKey) {
        ContinueAfterRight();
        return true;
    }
    switch (key) {
    case Qt::Key_1:
    case Qt::Key_2:
    case Qt::Key_3:
    case Qt::Key_4:
    case Qt::Key_5: // the keypad's digits come as the same keys
        return ChooseCardByKey(key - Qt::Key_1);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return ShowAnswersByKey();
    case Qt::Key_F1:
        if (!helpButton->isEnabled())
            return false;
        helpClicked();
        return true;
    case Qt::Key_F2:
        if (!newTaskButton->isEnabled())
            return false;
        newTaskClicked();
        return true;
    case Qt::Key_F3:
        if (!settingsButton->isEnabled())
            return false;
        settingsClicked();
        return true;
    case Qt::Key_F5:
        if (!FTask.Playing() || !speakButton->isEnabled())
            return false;
        speakClicked();
        return true;
    case Qt::Key_F12:
        if (!aboutButton->isEnabled())
            return false;
        aboutClicked();
        return true;
    case Qt::Key_F11:
        SetWholeScreen(!WholeScreen());
        return true;
    default:
        return false;
    }
}

void PupilWindow::helpClicked()
{
    PupilHelpDialog form(this);
    form.exec();
}

void PupilWindow::aboutClicked()
{
    try {
        PupilAboutDialog form(this);
        form.exec();
    } catch (const EVelmoError &Error) {
        ShowWarning(Error.Message());
    }
}

void PupilWindow::settingsClicked()
{
    SettingsDialog form(this);
    form.questionCountCombo->setCurrentIndex(form.questionCountCombo->findText(QString::number(FOptions.QCount)));
    form.hideAnswersCheck->setChecked(FOptions.HideAnswers != 0);
    form.repeatWrongCheck->setChecked(FOptions.RepeatWrong != 0);
    (FClassroom.ContinueAfterWrong ? form.showRightRadio : form.stopTaskRadio)->setChecked(true);
    form.pupilNameEdit->setText(FClassroom.PupilName);
    form.readAloudCheck->setChecked(FClassroom.ReadAloud);
    if (form.exec() != QDialog::Accepted)
        return;
    // A stored count the dialog does not offer leaves no item selected; it is kept.
    if (form.questionCountCombo->currentIndex() >= 0)
        FOptions.QCount = quint8(form.questionCountCombo->currentText().toInt());
    FOptions.HideAnswers = form.hideAnswersCheck->isChecked() ? 1 : 0;
    FOptions.RepeatWrong = form.repeatWrongCheck->isChecked() ? 1 : 0;
    SaveSettings();

    ClassroomSettings classroom;
    classroom.ContinueAfterWrong = form.showRightRadio->isChecked();
    classroom.PupilName = CleanPupilName(form.pupilNameEdit->text());
    classroom.ReadAloud = form.readAloudCheck->isChecked();
    // The file is written only for a change, so that a program never given these
    // settings leaves no file of them.
    if (!(classroom == FClassroom)) {
        FClassroom = classroom;
        if (!KeepsNothing())
            SaveClassroom(FClassroom);
    }
}

QString PupilWindow::PictureName(int Kind)
{
    return Kind == pkWin ? QStringLiteral("IWin") : Kind == pkLoss ? QStringLiteral("ILoss") : QStringLiteral("ILogo");
}

const QImage &PupilWindow::Picture(int Kind) const
{
    static const QImage None;
    if (Kind == pkWin || Kind == pkLoss) {
        QImage &picture = Kind == pkWin ? FWinBmp : FLossBmp;
        if (picture.isNull())
            picture = LoadArtwork(PictureName(Kind));
        return picture;
    }
    return Kind == pkLogo ? FLogoBmp : None;
}
