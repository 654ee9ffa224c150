// The main window's frame: its controls, start-up, keys, closing, and the
// settings, help and about windows. The task itself is in PupilWindowTask.cpp.
#include "pupil/PupilWindow.h"
#include "classfolder/ClassFolderLink.h"
#include "platform/Folders.h"
#include "platform/Messages.h"
#include "platform/ShowRequests.h"
#include "platform/VelmoError.h"
#include "pupil/PupilAboutDialog.h"
#include "pupil/MenuButton.h"
#include "ui/WindowLayout.h"
#include "pupil/PupilHelpDialog.h"
#include "pupil/SettingsDialog.h"
#include "pupil/PlayArea.h"
#include "pupil/Speaker.h"
#include "scene/QuestionScene.h"
#include "store/AppDataFolders.h"
#include "store/ListStore.h"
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
const QColor StrongGreenText(0, 90, 0); // in high contrast, on the strip's lightest colours
const QColor StrongDisabledText(80, 80, 80);
constexpr int MenuButtonPixels = 15;
constexpr int FormPixels = 13;
constexpr int ListItemHeight = 16; // items of the open list selector
// Room left for the window system's frame when a window is fitted to a screen: its
// real size is known only once the window is shown.
constexpr QSize AssumedFrame(10, 40);

const QString NewTaskCaption = QStringLiteral("Новое задание");
const QString NewTaskHint = QStringLiteral("Новое задание (F2)");
const QString ClockZero = QStringLiteral("0:00:00");

// A panel's border: a raised outer bevel around a lowered inner one, one pixel
// each, so that the panel's inside starts two pixels in.
constexpr int BevelledPanelFrame = QFrame::Box | QFrame::Raised;
constexpr int BoardPanelFrame = QFrame::Panel | QFrame::Raised; // the play area's panel at the window's own size

MenuButton *makeMenuButton(QWidget *parent, const char *name, const QRect &geometry, const QString &hint)
{
    MenuButton *button = makeControl<MenuButton>(parent, name, geometry);
    button->setToolTip(hint);
    return button;
}

// A speed button with a caption in the menu strip's font and the given colour.
MenuButton *makeCaptionButton(QWidget *parent, const char *name, const QRect &geometry, const QString &hint,
                                const QString &caption, const QColor &color, const QColor &strong = QColor())
{
    MenuButton *button = makeMenuButton(parent, name, geometry, hint);
    button->setText(caption);
    button->setFont(pixelFont(QStringLiteral("Tahoma"), MenuButtonPixels));
    button->setCaptionColor(color, strong);
    return button;
}

void setTextColor(QWidget *widget, QPalette::ColorRole role, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(role, color);
    widget->setPalette(palette);
}

// A sunken white panel that shows a short centred caption.
QLabel *makeStatusPanel(QWidget *parent, const char *name, const QRect &geometry)
{
    QLabel *panel = makeControl<QLabel>(parent, name, geometry);
    panel->setFrameStyle(BevelledPanelFrame);
    panel->setAlignment(Qt::AlignCenter);
    panel->setFont(pixelFont(QStringLiteral("Tahoma"), MenuButtonPixels));
    setBackground(panel, Qt::white);
    setTextColor(panel, QPalette::WindowText, BlueText);
    return panel;
}

QIcon glyphIcon(const QString &name)
{
    return QIcon(QPixmap::fromImage(loadArtwork(name)));
}

} // namespace

PupilWindow::PupilWindow(ListStore &store, SettingsFolder settingsFolder)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                           | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      m_lists(&store),
      m_settingsFolder(std::move(settingsFolder))
{
    createControls();
    qApp->installEventFilter(this); // the window sees every key before its controls
    startUp();
}

PupilWindow::~PupilWindow()
{
    qApp->removeEventFilter(this);
    releaseResources();
}

void PupilWindow::createControls()
{
    setObjectName(QStringLiteral("PupilWindow"));
    setWindowTitle(QStringLiteral("Вельмо"));
    // Not fixed, since window managers offer no maximise button for a fixed-size
    // window; a larger window shows the scene scaled (arrangeControls).
    setMinimumSize(ClientSize);
    resize(ClientSize);
    setFont(pixelFont(QStringLiteral("Tahoma"), FormPixels));

    menuStrip = makeControl<QFrame>(this, "menuStrip", MenuGeometry);
    menuStrip->setFrameStyle(BevelledPanelFrame);
    menuBackground = makeControl<QLabel>(menuStrip, "menuBackground", QRect(2, 2, 774, 37));
    menuBackground->setScaledContents(true);
    menuBackground->setPixmap(QPixmap::fromImage(loadArtwork(QStringLiteral("ImgMenu"))));

    newTaskButton = makeCaptionButton(menuStrip, "newTaskButton", QRect(8, 6, 129, 28), NewTaskHint, NewTaskCaption, BlueText);
    connect(newTaskButton, &QToolButton::clicked, this, &PupilWindow::newTaskClicked);

    settingsButton = makeCaptionButton(menuStrip, "settingsButton", QRect(144, 6, 89, 28), QStringLiteral("Настройки (F3)"),
                                QStringLiteral("Настройки"), GreenText, StrongGreenText);
    connect(settingsButton, &QToolButton::clicked, this, &PupilWindow::settingsClicked);

    counterLabel = makeStatusPanel(menuStrip, "counterLabel", QRect(238, 6, 68, 28));

    listCombo = makeControl<QComboBox>(menuStrip, "listCombo", QRect(310, 8, 329, 24));
    setBoxColor(listCombo, Qt::white);
    setListPopup(listCombo, ListItemHeight);
    labelForScreenReaders(listCombo, QStringLiteral("Список вопросов"));

    clockLabel = makeStatusPanel(menuStrip, "clockLabel", QRect(644, 6, 68, 28));
    clockLabel->setText(ClockZero);
    clockLabel->setToolTip(QStringLiteral("Время выполнения задания"));

    helpButton = makeMenuButton(menuStrip, "helpButton", QRect(716, 6, 25, 28), QStringLiteral("Справка (F1)"));
    helpButton->setIcon(glyphIcon(QStringLiteral("SBtnHelp")));
    helpButton->setIconSize(QSize(12, 18));
    helpButton->setAccessibleName(QStringLiteral("Справка"));
    connect(helpButton, &QToolButton::clicked, this, &PupilWindow::helpClicked);

    aboutButton = makeMenuButton(menuStrip, "aboutButton", QRect(744, 6, 25, 28), QStringLiteral("О программе (F12)"));
    aboutButton->setIcon(glyphIcon(QStringLiteral("SBtnAbout")));
    aboutButton->setIconSize(QSize(11, 18));
    aboutButton->setAccessibleName(QStringLiteral("О программе"));
    connect(aboutButton, &QToolButton::clicked, this, &PupilWindow::aboutClicked);

    boardPanel = makeControl<QFrame>(this, "boardPanel", BoardGeometry);
    boardPanel->setFrameStyle(BoardPanelFrame);
    playArea = new PlayArea(m_artwork, boardPanel);
    playArea->setObjectName(QStringLiteral("playArea"));
    playArea->setGeometry(1, 1, SceneWidth, SceneHeight);
    connect(playArea, &PlayArea::mousePressed, this, &PupilWindow::playAreaPressed);
    connect(playArea, &PlayArea::mouseMoved, this, &PupilWindow::playAreaMoved);
    // A point outside the scene: no card or button stays lit once the pointer is gone.
    connect(playArea, &PlayArea::mouseLeft, this, [this] { updateHover(-1, -1); });
    connect(playArea, &PlayArea::mouseReleased, this, &PupilWindow::playAreaReleased);
    playArea->setPressHandler([this](int target) { pressedByReader(target); });
    createSpeakButton();

    m_scaledMenu.capture(menuStrip);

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

    centerOnScreen();
}

qreal PupilWindow::menuStripScale() const
{
    const bool ownOrLarger = width() >= ClientSize.width() && height() >= ClientSize.height();
    if (ownOrLarger && !isFullScreen())
        return 1.0;
    // The strip and the scene side by side in height take the window's height.
    return qMin(qreal(width()) / ClientSize.width(), qreal(height()) / (MenuGeometry.height() + SceneHeight));
}

void PupilWindow::arrangeControls()
{
    const qreal stripScale = menuStripScale();
    if (stripScale != m_scaledMenu.scale()) {
        m_scaledMenu.apply(stripScale);
        setListPopup(listCombo, qRound(ListItemHeight * stripScale));
    }
    if (size() == ClientSize && stripScale == 1.0) {
        menuStrip->move(MenuGeometry.topLeft());
        boardPanel->setFrameStyle(BoardPanelFrame);
        boardPanel->setGeometry(BoardGeometry);
        playArea->setContentsMargins(0, 0, 0, 0);
        playArea->setGeometry(1, 1, SceneWidth, SceneHeight);
        placeSpeakButton();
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
    placeSpeakButton();
}

void PupilWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (windowState() == Qt::WindowNoState && !m_restoringNormal)
        m_normalGeometry = geometry();
    arrangeControls();
}

void PupilWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        arrangeControls(); // the strip's scale follows the whole screen
    // The maximise button leads to the whole screen, not to a maximised window.
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMaximized)
        && !(windowState() & Qt::WindowFullScreen))
        QTimer::singleShot(0, this, [this] { setWholeScreen(true); });
}

void PupilWindow::setWholeScreen(bool on)
{
    if (on) {
        showFullScreen();
        return;
    }
    showNormal();
    // Back to the window as it was before it was maximised or filled the screen,
    // whatever size the window system restores; sizes of the whole screen it still
    // delivers after this are taken back once they have come.
    if (!m_normalGeometry.isValid())
        return;
    const QRect normal = m_normalGeometry;
    setGeometry(normal);
    m_restoringNormal = true;
    QTimer::singleShot(0, this, [this, normal] {
        m_restoringNormal = false;
        if (windowState() == Qt::WindowNoState)
            setGeometry(normal);
    });
}

void PupilWindow::centerOnScreen()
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

void PupilWindow::comeToFront()
{
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void PupilWindow::setRandomSource(RandomDraw draw)
{
    m_task.setRandomSource(std::move(draw));
}

void PupilWindow::setClock(ClockReading clock)
{
    m_task.setClock(std::move(clock));
}

void PupilWindow::setWallClock(WallClock clock)
{
    m_task.setWallClock(std::move(clock));
}

void PupilWindow::setTimerIntervals(int animMs, int clockMs)
{
    feedbackTimer->setInterval(animMs);
    clockTimer->setInterval(clockMs);
}

void PupilWindow::startUp()
{
    // One step decides whether another copy runs: of two copies started at the
    // same instant, exactly one goes on.
    bool anotherRuns = false;
    m_mutex = createNamedMutex(PupilMutexName, &anotherRuns);
    if (anotherRuns) {
        showWarning(QStringLiteral("Один экземпляр программы \"Вельмо\" уже запущен."));
        // The pupil who started it twice is looking for the running window.
        askRunningCopyToShow(PupilMutexName);
        m_startRefused = true;
        return;
    }
    if (mutexExists(EditorMutexName)) {
        showWarning(QStringLiteral("Обнаружено, что в данный момент запущен редактор вопросов, который\n"
                                   "необходимо закрыть прежде чем запустить программу \"Вельмо\"."));
        m_startRefused = true;
        return;
    }
    // A second start asks this window to come to the front.
    connect(new ShowRequests(PupilMutexName, this), &ShowRequests::ShowRequested, this, &PupilWindow::comeToFront);
    // Qt paints every widget double-buffered, so the panels repainted on every
    // pointer move and clock tick never flicker.

    // A data folder that takes no file keeps no settings and no results this run; the
    // window says so once instead of at every save.
    if (!folderTakesFiles(m_settingsFolder.path)) {
        const QString folder = getAppDataDir();
        m_unwritableFolder = folder.isEmpty() ? QStringLiteral("(папка не найдена)") : folder;
    }
    if (keepsNothing())
        peekSettings(m_settingsFolder, m_settings);
    else
        loadSettings(m_settingsFolder, m_settings);
    loadClassroom(m_settingsFolder, m_classroom);
    applyContrast();
    m_logoPicture = loadArtwork(pictureName(LogoPicture)); // the result pictures when first shown

    QStringList names;
    QList<VelmoError> warnings;
    try {
        warnings = m_lists->refreshFileList(true);
        m_lists->getListNames(names);
    } catch (const VelmoError &error) {
        warnings.append(error);
        names.clear();
    }
    // Without a data folder to keep lists in, pupils play the shipped lists where they lie.
    const bool shipped = keepsNothing() && names.isEmpty();
    if (shipped) {
        warnings.clear(); // of the data folder, now told as a whole
        m_shippedLists = std::make_unique<ListStore>(m_lists->seedFolder());
        // Not shown: they are of the program's own files, which a teacher cannot mend.
        (void)m_shippedLists->refreshFileList(false);
        m_shippedLists->getListNames(names);
        m_lists = m_shippedLists.get();
    }
    if (keepsNothing()) {
        warnings.removeIf([](const VelmoError &warning) { // part of what is told here
            return warning.kind() == ErrorKind::RegistryNotSaved;
        });
        warnUnwritableFolder(shipped && !names.isEmpty());
    }
    for (const VelmoError &warning : std::as_const(warnings))
        showWarning(warning.message());
    listCombo->addItems(names);
    if (listCombo->count() > 0)
        listCombo->setCurrentIndex(0);
    newTaskButton->setEnabled(listCombo->count() > 0);
    startClassFolder();
    listCombo->setFocus(Qt::OtherFocusReason); // the window opens with the keys there, as it always has
    showPicture(LogoPicture);
}

void PupilWindow::applyContrast()
{
    const bool on = m_classroom.highContrast;
    if (on == m_artwork.highContrast())
        return; // the default look is left as it was made
    for (MenuButton *button : menuStrip->findChildren<MenuButton *>())
        button->setHighContrast(on);
    // The list selector's name while a task runs, greyed by the style, darker.
    QPalette palette = listCombo->palette();
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
        palette.setColor(QPalette::Disabled, role, on ? StrongDisabledText : QApplication::palette().color(QPalette::Disabled, role));
    listCombo->setPalette(palette);
    m_artwork.setHighContrast(on);
    playArea->redraw();
}

void PupilWindow::warnUnwritableFolder(bool shippedLists)
{
    QString text = QStringLiteral("Невозможно записать в папку данных программы:\n%1\n"
                                  "Настройки и результаты заданий не будут сохранены.")
                       .arg(QDir::toNativeSeparators(m_unwritableFolder));
    if (shippedLists)
        text += QStringLiteral("\nЗадания составляются из списков вопросов, поставляемых с программой.");
    showWarning(text);
}

void PupilWindow::saveSettingsIfKept()
{
    if (!keepsNothing())
        saveSettings(m_settingsFolder, m_settings);
}

void PupilWindow::closeEvent(QCloseEvent *event)
{
    if (!m_startRefused)
        closeDown();
    event->accept();
}

void PupilWindow::closeDown()
{
    // A running task is dropped without a result; its questions stay in the memory,
    // and the journal keeps it as cancelled.
    feedbackTimer->stop();
    clockTimer->stop();
    rightAnswerTimer->stop();
    m_task.stop();
    stopReading();
    writeJournal();
    saveSettingsIfKept();
}

void PupilWindow::releaseResources()
{
    m_logoPicture = QImage();
    m_winPicture = QImage();
    m_lossPicture = QImage();
    m_mutex.reset();
}

void PupilWindow::afterFirstPaint(std::function<void()> work)
{
    m_afterFirstPaint = std::move(work);
}

bool PupilWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == playArea && event->type() == QEvent::Paint && m_afterFirstPaint)
        QTimer::singleShot(0, this, [work = std::exchange(m_afterFirstPaint, {})] { work(); });
    const bool ours = watched->isWidgetType() && static_cast<QWidget *>(watched)->window() == this;
    if (event->type() == QEvent::KeyRelease && ours) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (!key->isAutoRepeat() && keyReleased(key))
            return true;
    }
    // The arrows act on their press, so that a held key goes on moving.
    if (event->type() == QEvent::KeyPress && watched == playArea) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool plain = !(key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
        const int step = key->key() == Qt::Key_Right || key->key() == Qt::Key_Down ? 1
                         : key->key() == Qt::Key_Left || key->key() == Qt::Key_Up  ? -1
                                                                                    : 0;
        if (plain && step != 0 && moveHighlight(step))
            return true;
    }
    // Esc leaves the whole screen on its press: an Esc that closes the list
    // selector's popup is pressed there, and only its release reaches the window.
    if (event->type() == QEvent::KeyPress && ours && wholeScreen()) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape && !(key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
            setWholeScreen(false);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool PupilWindow::keyReleased(QKeyEvent *event)
{
    if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
        return false;
    const int key = event->key();
    // While the right card is shown any key but the menu's goes on (the keys that
    // make a modifier alone do not).
    const bool menuKey = key == Qt::Key_F1 || key == Qt::Key_F2 || key == Qt::Key_F3 || key == Qt::Key_F12;
    const bool modifierKey = key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt
                             || key == Qt::Key_Meta || key == Qt::Key_AltGr;
    if (m_task.showingRight() && !menuKey && !modifierKey) {
        continueAfterRight();
        return true;
    }
    switch (key) {
    case Qt::Key_1:
    case Qt::Key_2:
    case Qt::Key_3:
    case Qt::Key_4:
    case Qt::Key_5: // the keypad's digits come as the same keys
        return chooseCardByKey(key - Qt::Key_1);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return chooseHighlighted() || showAnswersByKey();
    case Qt::Key_Space: // on the board only: elsewhere it presses the focused control
        return playArea->hasFocus() && chooseHighlighted();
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
        if (!m_task.playing() || !speakButton->isEnabled())
            return false;
        speakClicked();
        return true;
    case Qt::Key_F12:
        if (!aboutButton->isEnabled())
            return false;
        aboutClicked();
        return true;
    case Qt::Key_F11:
        setWholeScreen(!wholeScreen());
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
    } catch (const VelmoError &error) {
        showWarning(error.message());
    }
}

void PupilWindow::settingsClicked()
{
    SettingsDialog form(this);
    form.questionCountCombo->setCurrentIndex(form.questionCountCombo->findText(QString::number(m_settings.questionCount)));
    form.hideAnswersCheck->setChecked(m_settings.hideAnswers != 0);
    form.repeatWrongCheck->setChecked(m_settings.repeatWrong != 0);
    (m_classroom.continueAfterWrong ? form.showRightRadio : form.stopTaskRadio)->setChecked(true);
    form.pupilNameEdit->setText(m_classroom.pupilName);
    form.readAloudCheck->setChecked(m_classroom.readAloud);
    form.highContrastCheck->setChecked(m_classroom.highContrast);
    form.questionChoiceCombo->setCurrentIndex(m_classroom.questionChoice == QuestionChoice::Adaptive ? 1 : 0);
    if (form.exec() != QDialog::Accepted)
        return;
    // A stored count the dialog does not offer leaves no item selected; it is kept.
    if (form.questionCountCombo->currentIndex() >= 0)
        m_settings.questionCount = quint8(form.questionCountCombo->currentText().toInt());
    m_settings.hideAnswers = form.hideAnswersCheck->isChecked() ? 1 : 0;
    m_settings.repeatWrong = form.repeatWrongCheck->isChecked() ? 1 : 0;
    saveSettingsIfKept();

    ClassroomSettings classroom;
    classroom.continueAfterWrong = form.showRightRadio->isChecked();
    classroom.pupilName = cleanPupilName(form.pupilNameEdit->text());
    classroom.readAloud = form.readAloudCheck->isChecked();
    classroom.highContrast = form.highContrastCheck->isChecked();
    classroom.questionChoice = form.questionChoiceCombo->currentIndex() == 1 ? QuestionChoice::Adaptive : QuestionChoice::Random;
    // The file is written only for a change, so that a program never given these
    // settings leaves no file of them.
    if (!(classroom == m_classroom)) {
        m_classroom = classroom;
        if (!keepsNothing())
            saveClassroom(m_settingsFolder, m_classroom);
        applyContrast();
    }
}

QString PupilWindow::pictureName(int kind)
{
    return kind == WinPicture ? QStringLiteral("IWin") : kind == LossPicture ? QStringLiteral("ILoss") : QStringLiteral("ILogo");
}

const QImage &PupilWindow::pictureOf(int kind) const
{
    static const QImage noPicture;
    if (kind == WinPicture || kind == LossPicture) {
        QImage &picture = kind == WinPicture ? m_winPicture : m_lossPicture;
        if (picture.isNull())
            picture = loadArtwork(pictureName(kind));
        return picture;
    }
    return kind == LogoPicture ? m_logoPicture : noPicture;
}
