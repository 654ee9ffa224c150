// The main window of the pupil program driven as a pupil drives it: start-up,
// tasks won and lost by mouse, the feedback, cancel, the repeat rule, the memory
// of asked questions, the counter and clock, keys, the menu buttons' enabled and
// disabled looks, the open drop-down lists, the settings dialog and its group boxes,
// where the settings, help and about windows open, refusals.
#include "PupilFixture.h"
#include "platform/Messages.h"
#include "platform/NamedMutex.h"
#include "ui/WindowLayout.h"
#include "pupil/PupilHelpDialog.h"
#include "pupil/SettingsDialog.h"
#include "pupil/PupilSettings.h"
#include "pupil/PlayArea.h"
#include "store/JournalCsv.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <deque>

using namespace fixture;

namespace {
// The colour at pixel (2, 2) whenever the play area shows a full picture scene (logo, win, loss or
// result).
const QColor PictureBackground(206, 231, 255);
// The message for an unreadable list starts with this text. unreadableList compares only the
// start, since more text may follow it.
const QString Unreadable = QStringLiteral("Невозможно прочитать список вопросов.");
}

// Drives PupilWindow through its play area, buttons, keys and dialogs, with the random draws and
// the task clock supplied by the test. A draw comes from the draws queue while it holds values and
// from a fixed-seed generator after that, so question choices can be scripted. Time only moves
// when a test changes now and calls clockTicked, and feedback frames are stepped with
// feedbackTicked instead of waiting.
class TestPupilWindow : public QObject
{
    Q_OBJECT

    MessageRecorder unexpected; // a message no test asked for fails the test instead of blocking it
    ListStore store;            // the program's store, on the user's data folder
    // A new window is built by makeForm in each test and destroyed in cleanup.
    std::unique_ptr<PupilWindow> form;
    SettingsFolder folder; // the program's settings folder, where the windows keep theirs
    SceneArtwork artwork; // for the scenes a test draws itself
    std::deque<int> draws; // fixed random draws; when empty, draws come from fallback
    std::mt19937 fallback{12345};
    qint64 now = 0; // the task clock's reading

    // Builds the window on the shared store, plugs in the scripted random source and clock, and
    // shows it unless it refused to start.
    void makeForm()
    {
        form = std::make_unique<PupilWindow>(store);
        // range is the number of choices. A scripted draw is returned as it stands, so a test must
        // queue values below the range it expects.
        form->setRandomSource([this](int range) {
            if (draws.empty())
                return std::uniform_int_distribution<int>(0, range - 1)(fallback);
            const int draw = draws.front();
            draws.pop_front();
            return draw;
        });
        // The window reads the member now, so tests move time by assigning to it.
        form->setClock([this] { return now; });
        // A refused window is not shown, so refusal tests can inspect it without waiting for
        // exposure.
        if (!form->startRefused()) {
            form->show();
            QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        }
    }

    // Seeds the lists, opens the window, and switches the hidden answers off.
    void open(const QList<int> &sizes, quint8 qCount = 3, int answerCount = 3)
    {
        // The settings are changed after the window has loaded them. With the default hideAnswers
        // = 1, the cards would first need the show-answers button, as showAnswersButton
        // demonstrates.
        seedLists(store.dataFolder(), sizes, answerCount);
        makeForm();
        form->settings().questionCount = qCount;
        form->settings().hideAnswers = 0;
    }

    // The play-area rectangle of the card at that position, from the fixture's layout of this
    // window.
    QRect cardRect(int position) { return cardRectOf(*form, position); }

    QRect showAnswersRect()
    {
        QRect r;
        // Measures with a SceneCanvas of the play area, so the rectangle matches the layout of the
        // current question's text.
        form->playArea->measure([&](SceneCanvas &canvas) { getShowAnswersRect(canvas, form->task().question(), r); });
        return r;
    }

    // Mouse events go to the play area, where the cards are, not to the window.
    void press(QPoint point, Qt::MouseButton button = Qt::LeftButton) { QTest::mousePress(form->playArea, button, {}, point); }
    void Release(QPoint point, Qt::MouseButton button = Qt::LeftButton) { QTest::mouseRelease(form->playArea, button, {}, point); }
    // A press and a release on one point, the gesture that answers a card.
    void click(QPoint point) { press(point); Release(point); }

    // The card after the right one, wrapping round. With a single answer this is position 0, the
    // right card itself, so one-answer rows answer only right.
    int wrongPos() const { return (form->task().rightPos() + 1) % int(form->task().answers().size()); }
    // Clicks the centre of the right card or of a wrong one.
    void answer(bool right) { click(cardRect(right ? form->task().rightPos() : wrongPos()).center()); }

    // Runs the 17 ticks of a feedback without waiting for them.
    void finishFeedback()
    {
        // Each of the AnimFrames ticks leaves the timer running. Only the tick after them stops it
        // and moves the task on.
        QVERIFY(form->feedbackTimer->isActive());
        for (int tick = 0; tick < AnimFrames; ++tick) {
            form->feedbackTicked();
            QVERIFY(form->feedbackTimer->isActive());
        }
        form->feedbackTicked();
        QVERIFY(!form->feedbackTimer->isActive());
    }

    // One button starts a task and cancels a running one, so a second call in a row cancels.
    void newGame() { form->newTaskButton->click(); }
    // Choosing a question records it in the newest memory slot, so the last entry always names the
    // question on screen.
    int currentQuestion() const { return form->settings().asked[AskedCount - 1].questionIndex; }

    // The play area shows a result picture: the background and the picture's centre.
    void verifyPicture(const QImage &picture)
    {
        // The picture is centred in the scene, with integer halving of the spare width and height.
        const QImage &canvas = form->playArea->canvas();
        QCOMPARE(QColor(canvas.pixel(2, 2)), PictureBackground);
        const QImage expected = canvas.copy((SceneWidth - picture.width()) / 2, (SceneHeight - picture.height()) / 2,
                                            picture.width(), picture.height());
        // Both are converted to RGB32 so that only the colours are compared, not the image
        // formats.
        QCOMPARE(expected.convertToFormat(QImage::Format_RGB32), picture.convertToFormat(QImage::Format_RGB32));
    }

    // The state after a start, a cancel or a finished task: caption and hint back to "new task",
    // settings and list selector enabled, counter blank, both timers stopped.
    void verifyIdle()
    {
        QVERIFY(!form->task().playing());
        QCOMPARE(form->newTaskButton->text(), QStringLiteral("Новое задание"));
        QCOMPARE(form->newTaskButton->toolTip(), QStringLiteral("Новое задание (F2)"));
        QVERIFY(form->settingsButton->isEnabled());
        QVERIFY(form->listCombo->isEnabled());
        QCOMPARE(form->counterLabel->text(), QString());
        QCOMPARE(form->counterLabel->toolTip(), QString());
        QVERIFY(!form->clockTimer->isActive());
        QVERIFY(!form->feedbackTimer->isActive());
    }

    // Schedules operate on the next modal window to appear; gives its objectName via seen.
    void onNextModal(QString *seen, std::function<void(QDialog *)> operate)
    {
        // A zero-delay timer fires once the event loop runs, which includes the loop inside a
        // modal dialog's exec. The dialog is then active and can be closed from here.
        QTimer::singleShot(0, this, [=] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            // If no modal window opened, seen keeps its earlier value, so keys rows that expect no
            // window compare against the empty string.
            if (!dialog)
                return;
            *seen = dialog->objectName();
            // operate must close the dialog, or the exec that opened it never returns.
            operate(dialog);
        });
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The store is started once for the whole run. Every test seeds its lists into the same
        // data folder.
        store.startStore();
        folder = SettingsFolder::ofProgram();
        QVERIFY(!store.dataFolder().isEmpty());
    }
    void init()
    {
        // Both settings files are removed so every window starts from defaults, and leftover
        // scripted draws are dropped.
        QFile::remove(settingsFilePath(folder));
        QFile::remove(classroomFilePath(folder));
        draws.clear();
    }
    void cleanup()
    {
        form.reset(); // destroyed without closing, so nothing is saved unless a test closes it
        // Any message collected by the member recorder fails the test here, with all the texts
        // joined by '|' in the failure.
        QVERIFY2(unexpected.texts().isEmpty(), qPrintable(unexpected.texts().join(u'|')));
    }

    // ---------------------------------------------------------------- start-up

    // Lists that the start leaves out are told of in the order the refresh meets them.
    void startWarnsOfBadLists()
    {
        // One good list, plus a 400-byte file that is not a list at all. The registry names the
        // bad file first, then 0.vqe, one CRLF-ended name per line.
        seedLists(store.dataFolder(), {2});
        const QString bad = store.dataFolder() + QStringLiteral("bad.vqe");
        // Writes the bad file and the registry. Both writes must succeed in full, or the test
        // stops.
        for (const auto &[path, bytes] : {std::pair{bad, QByteArray(400, 'z')},
                                          std::pair{store.dataFolder() + QLatin1String(FileListName),
                                                    QByteArray("bad.vqe\r\n0.vqe\r\n")}}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        }
        MessageRecorder recorder;
        makeForm();
        const QString warning = QStringLiteral("Файл ") + bad
            + QStringLiteral(" имеет неправильный формат \r\nи не является файлом редактора.");
        QCOMPARE(recorder.texts(), (QStringList{warning, warning})); // loading and scanning
        // Only the good list reaches the selector.
        QCOMPARE(form->listCombo->count(), 1);
        QCOMPARE(form->listCombo->itemText(0), QStringLiteral("Тема 0"));
    }
    void startUp_data()
    {
        // registry is the registry file's content after the start: empty lists are dropped from
        // it, and with no list it is empty.
        QTest::addColumn<QList<int>>("sizes");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QByteArray>("registry");

        QTest::addRow("two lists") << QList<int>{2, 3} << QStringList{"Тема 0", "Тема 1"}
                                   << QByteArray("0.vqe\r\n1.vqe\r\n");
        QTest::addRow("empty lists pruned") << QList<int>{0, 2, 0} << QStringList{"Тема 1"}
                                            << QByteArray("1.vqe\r\n");
        QTest::addRow("only empty lists") << QList<int>{0, 0} << QStringList{} << QByteArray();
        QTest::addRow("no lists") << QList<int>{} << QStringList{} << QByteArray();
    }
    void startUp()
    {
        QFETCH(QList<int>, sizes);
        QFETCH(QStringList, names);
        QFETCH(QByteArray, registry);
        MessageRecorder recorder;
        open(sizes);
        QVERIFY(!form->startRefused());
        QCOMPARE(form->windowTitle(), QStringLiteral("Вельмо"));
        // The main window opens at a fixed 778 by 531.
        QCOMPARE(form->size(), QSize(778, 531));
        // The menu strip fills the inside of its bevelled panel; the play area fills its panel.
        QCOMPARE(form->menuStrip->contentsRect(), form->menuBackground->geometry());
        QCOMPARE(form->boardPanel->contentsRect(), form->playArea->geometry());
        QStringList items;
        for (int i = 0; i < form->listCombo->count(); ++i)
            items.append(form->listCombo->itemText(i));
        QCOMPARE(items, names);
        // An empty selector has no current item, which is index -1.
        QCOMPARE(form->listCombo->currentIndex(), names.isEmpty() ? -1 : 0);
        QCOMPARE(form->newTaskButton->isEnabled(), !names.isEmpty());
        // The start rewrites the registry without the pruned lists, for example "1.vqe" alone when
        // lists 0 and 2 are empty.
        QCOMPARE(fileBytes(store.dataFolder() + QLatin1String(FileListName)), registry);
        verifyIdle();
        // The clock shows zero and the logo is drawn before any task.
        QCOMPARE(form->clockLabel->text(), QStringLiteral("0:00:00"));
        verifyPicture(form->pictureOf(LogoPicture));
        QVERIFY(recorder.texts().isEmpty());
        // The defaults were written at once.
        QCOMPARE(fileBytes(settingsFilePath(folder)).size(), SettingsRecordSize);

        // F2 starts a task only when a list exists.
        QTest::keyClick(form.get(), Qt::Key_F2);
        QCOMPARE(form->task().playing(), !names.isEmpty());
    }

    // ---------------------------------------------------------------- tasks

    void task_data()
    {
        // answers gives one letter per question in order. With learning mode off, a W ends the
        // task, so each string ends at its first W.
        QTest::addColumn<int>("listSize");
        QTest::addColumn<int>("qcount");
        QTest::addColumn<QString>("answers"); // R right, W wrong
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("counters");

        // A list of two with a count of 5 gives a task of two questions, so the counter reads "из
        // 2": the count is capped by the list's size.
        QTest::addRow("two of two won") << 2 << 5 << "RR" << int(WinPicture) << QStringList{"1 из 2", "2 из 2"};
        QTest::addRow("one question won") << 4 << 1 << "R" << int(WinPicture) << QStringList{"1 из 1"};
        QTest::addRow("lost at once") << 4 << 3 << "W" << int(LossPicture) << QStringList{"1 из 3"};
        QTest::addRow("lost at the last") << 4 << 3 << "RRW" << int(LossPicture)
                                          << QStringList{"1 из 3", "2 из 3", "3 из 3"};
        // With one answer per question, the single card is the right one at position 0.
        QTest::addRow("one answer only") << 2 << 2 << "RR" << int(WinPicture) << QStringList{"1 из 2", "2 из 2"};
    }
    void task()
    {
        QFETCH(int, listSize);
        QFETCH(int, qcount);
        QFETCH(QString, answers);
        QFETCH(int, result);
        QFETCH(QStringList, counters);
        // The row is recognised by its tag, and only it seeds one answer per question.
        const bool oneAnswer = QByteArray(QTest::currentDataTag()) == "one answer only";
        open({listSize}, quint8(qcount), oneAnswer ? 1 : 3);

        newGame();
        QVERIFY(form->task().playing());
        QCOMPARE(form->newTaskButton->text(), QStringLiteral("Отмена задания"));
        QCOMPARE(form->newTaskButton->toolTip(), QStringLiteral("Отменить текущее задание (F2)"));
        QVERIFY(!form->settingsButton->isEnabled());
        QVERIFY(!form->listCombo->isEnabled());
        QCOMPARE(form->counterLabel->toolTip(), QStringLiteral("Текущий вопрос"));
        // The task clock runs from the first question on.
        QVERIFY(form->clockTimer->isActive());

        QList<int> asked;
        for (int i = 0; i < answers.size(); ++i) {
            QCOMPARE(form->counterLabel->text(), counters[i]);
            // The fixture names each question by list and index, so the text on screen must belong
            // to the question recorded last.
            QCOMPARE(form->task().question().text, questionText(0, currentQuestion()));
            QVERIFY(!asked.contains(currentQuestion())); // no question twice within a task
            asked.append(currentQuestion());
            if (oneAnswer) {
                QCOMPARE(form->task().answers().size(), 1);
                QCOMPARE(form->task().rightPos(), quint8(0));
            }
            answer(answers[i] == u'R');
            // lastRight reflects the card just clicked.
            QCOMPARE(form->task().lastRight(), answers[i] == u'R');
            finishFeedback();
        }
        verifyIdle();
        // A played-out task ends on the win picture only when every answer was right.
        verifyPicture(result == WinPicture ? form->pictureOf(WinPicture) : form->pictureOf(LossPicture));
    }

    void feedbackFrameColours_data()
    {
        QTest::addColumn<bool>("right");
        QTest::addColumn<QColor>("pale");
        QTest::addColumn<QColor>("bright");
        QTest::addRow("right") << true << QColor(215, 255, 215) << QColor(128, 255, 128);
        QTest::addRow("wrong") << false << QColor(255, 232, 232) << QColor(255, 187, 187);
    }
    // While the feedback runs, the frame around the play area alternates between a pale and a
    // bright colour, green for right and red for wrong.
    void feedbackFrameColours()
    {
        QFETCH(bool, right);
        QFETCH(QColor, pale);
        QFETCH(QColor, bright);
        open({3});
        newGame();
        answer(right);
        // The frame count starts at AnimFrames as soon as the card is chosen, before any tick.
        QCOMPARE(form->feedbackFramesLeft(), AnimFrames);
        const QImage &canvas = form->playArea->canvas();
        for (int frame = AnimFrames; frame > 0; --frame) {
            form->feedbackTicked();
            QCOMPARE(form->feedbackFramesLeft(), frame - 1);
            // The colour follows the count before the tick: an odd count gives the bright colour,
            // an even one the pale.
            const QColor expected = frame % 2 ? bright : pale;
            // Half of the 12-pixel pen lies inside the play area, along every edge.
            QCOMPARE(QColor(canvas.pixel(SceneWidth / 2, 0)), expected);
            QCOMPARE(QColor(canvas.pixel(SceneWidth / 2, 5)), expected);
            QCOMPARE(QColor(canvas.pixel(SceneWidth - 1, SceneHeight / 2)), expected);
            QCOMPARE(QColor(canvas.pixel(0, SceneHeight - 1)), expected);
            // Row 7 lies past the six rows 0 to 5 that the half pen covers, so the frame is
            // exactly that wide.
            QVERIFY(QColor(canvas.pixel(SceneWidth / 2, 7)) != expected);
        }
    }

    void realTimersRunTheFeedback()
    {
        open({3}, 2);
        // Very short timer intervals let the real timers run the feedback, without calling
        // feedbackTicked.
        form->setTimerIntervals(1, 1);
        newGame();
        answer(true);
        // The counter only reaches "2 из 2" after the first feedback has ended and the next
        // question is shown, so QTRY waits for it.
        QTRY_COMPARE(form->counterLabel->text(), QStringLiteral("2 из 2"));
        answer(true);
        QTRY_VERIFY(!form->task().playing());
        verifyPicture(form->pictureOf(WinPicture));
    }

    // An answer counts only when a left-button press and its release land on the same card.
    // Leaving the card and coming back before the release still counts.
    void pressAndRelease_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<bool>("answered");
        QTest::addRow("press and release on the right card") << "same" << true;
        QTest::addRow("press on one card, release on another") << "other" << false;
        QTest::addRow("press outside, release on a card") << "outside" << false;
        QTest::addRow("press on a card, out and back, release") << "outAndBack" << true;
        QTest::addRow("right button") << "rightButton" << false;
    }
    void pressAndRelease()
    {
        QFETCH(QString, gesture);
        QFETCH(bool, answered);
        open({3});
        newGame();
        const QPoint right = cardRect(form->task().rightPos()).center();
        const QPoint other = cardRect(wrongPos()).center();
        const QPoint outside(5, 5);
        if (gesture == "same") {
            press(right);
            Release(right);
        } else if (gesture == "other") {
            press(other);
            Release(right);
        } else if (gesture == "outside") {
            press(outside);
            Release(right);
        } else if (gesture == "outAndBack") {
            press(right);
            QTest::mouseMove(form->playArea, outside);
            QTest::mouseMove(form->playArea, right);
            Release(right);
        } else {
            press(right, Qt::RightButton);
            Release(right, Qt::RightButton);
        }
        QCOMPARE(form->feedbackTimer->isActive(), answered);
        // Whatever the gesture, no press is left pending afterwards.
        QCOMPARE(form->task().pressed(), PressedNothing);
        if (!answered) {
            // The next press starts afresh.
            click(right);
            QVERIFY(form->feedbackTimer->isActive());
        }
        // Every row ends with the right card chosen, by the gesture itself or by the extra click.
        QVERIFY(form->task().lastRight());
    }

    // A right-button press and release in between leave the left-button press on the right card
    // pending, so its release still answers.
    void rightButtonKeepsPress()
    {
        open({3});
        newGame();
        const QPoint right = cardRect(form->task().rightPos()).center();
        press(right);
        press(cardRect(wrongPos()).center(), Qt::RightButton);
        Release(cardRect(wrongPos()).center(), Qt::RightButton);
        QCOMPARE(form->task().pressed(), form->task().rightPos());
        Release(right);
        QVERIFY(form->feedbackTimer->isActive());
    }

    void clicksDuringFeedbackChangeNothing()
    {
        open({3});
        newGame();
        answer(false);
        // copy() makes a separate image, so any later painting of the canvas cannot change before.
        const QImage before = form->playArea->canvas().copy();
        const int frames = form->feedbackFramesLeft();
        click(cardRect(form->task().rightPos()).center());
        QTest::mouseMove(form->playArea, cardRect(0).center());
        QTest::mouseMove(form->playArea, QPoint(3, 3));
        // Neither a click nor a move during the feedback repaints anything or moves the frame
        // count.
        QCOMPARE(form->playArea->canvas(), before);
        QCOMPARE(form->feedbackFramesLeft(), frames);
        QVERIFY(!form->task().lastRight());
        QCOMPARE(form->task().pressed(), PressedNothing);
        finishFeedback();
        verifyPicture(form->pictureOf(LossPicture));
    }

    // The card under the pointer is lit white. The point (3, 3) of the play area lies outside
    // every card.
    void hoverHighlightsCard()
    {
        open({3});
        newGame();
        const QRect card = cardRect(0);
        const QPoint inside = card.topLeft() + QPoint(3, 3);
        QTest::mouseMove(form->playArea, inside);
        QCOMPARE(QColor(form->playArea->canvas().pixel(inside)), QColor(Qt::white));
        QTest::mouseMove(form->playArea, QPoint(3, 3));
        QVERIFY(QColor(form->playArea->canvas().pixel(inside)) != QColor(Qt::white));
        // Leaving the window from a lit card drops the light as moving off it does.
        QTest::mouseMove(form->playArea, inside);
        // A Leave event is sent directly, since the test cannot move the pointer out of the
        // window.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(form->playArea, &leave);
        QVERIFY(QColor(form->playArea->canvas().pixel(inside)) != QColor(Qt::white));
    }

    void showAnswersButton()
    {
        open({3});
        form->settings().hideAnswers = 1;
        newGame();
        QVERIFY(!form->task().answersShown());
        const QRect button = showAnswersRect();
        // With the answers hidden the button exists and has a size.
        QVERIFY(!button.isEmpty());
        // A click beside the button does nothing while the answers are hidden.
        click(QPoint(3, 3));
        QVERIFY(!form->task().answersShown());
        // Press on the button and release outside it: still hidden.
        press(button.center());
        // A press on the button is remembered as PressedShowAnswers until the release.
        QCOMPARE(form->task().pressed(), PressedShowAnswers);
        Release(QPoint(3, 3));
        QVERIFY(!form->task().answersShown());
        // Press and release on it: the cards appear.
        click(button.center());
        QVERIFY(form->task().answersShown());
        answer(true);
        QVERIFY(form->feedbackTimer->isActive());
        finishFeedback();
        QVERIFY(!form->task().answersShown()); // the next question starts hidden again
    }

    void pointerRestingOnShowAnswersButton()
    {
        open({3});
        form->settings().hideAnswers = 1;
        newGame();
        // The button's rectangle is measured during one question, then the task is cancelled.
        const QPoint inside = showAnswersRect().topLeft() + QPoint(2, 2);
        newGame(); // cancel; the next question is shown under a resting pointer
        // The real pointer is placed over the button before the next task starts, so no move event
        // reaches the play area when it appears.
        QCursor::setPos(form->playArea->mapToGlobal(inside));
        // Some platforms ignore QCursor::setPos, and the test cannot run there.
        if (form->playArea->mapFromGlobal(QCursor::pos()) != inside)
            QSKIP("this platform cannot place the pointer");
        newGame();
        // The button is drawn lit at once under the resting pointer.
        QCOMPARE(QColor(form->playArea->canvas().pixel(inside)), QColor(Qt::white));
        // The pointer is moved off the play area so that later tests do not start with it resting
        // on a card.
        QCursor::setPos(form->playArea->mapToGlobal(QPoint(3, 3)));
    }

    void cancel_data()
    {
        QTest::addColumn<bool>("duringFeedback");
        QTest::addColumn<bool>("byKey");
        QTest::addRow("in a question, button") << false << false;
        QTest::addRow("during a wrong answer's feedback, F2") << true << true;
        QTest::addRow("during a wrong answer's feedback, button") << true << false;
    }
    void cancel()
    {
        QFETCH(bool, duringFeedback);
        QFETCH(bool, byKey);
        open({5});
        // The first draw picks question 2 of the five.
        draws = {2};
        newGame();
        QCOMPARE(currentQuestion(), 2);
        now += 5000;
        // Five seconds later the clock shows 0:00:05. Cancelling must reset it to 0:00:00.
        form->clockTicked();
        QCOMPARE(form->clockLabel->text(), QStringLiteral("0:00:05"));
        if (duringFeedback)
            answer(false);
        if (byKey)
            QTest::keyClick(form.get(), Qt::Key_F2);
        else
            newGame();
        verifyIdle();
        verifyPicture(form->pictureOf(LogoPicture));
        QCOMPARE(form->clockLabel->text(), QStringLiteral("0:00:00"));
        // A cancel clears lastRight even after a wrong answer, which is why no repeat follows.
        QVERIFY(form->task().lastRight());
        // No repeat is pending: the next task draws at random.
        draws = {4};
        newGame();
        QCOMPARE(currentQuestion(), 4);
    }

    // ---------------------------------------------------------------- question choice

    void repeatRule()
    {
        // Two lists of six, so the selector can switch away and back.
        open({6, 6});
        // Question 1 is drawn once. A repeat draws nothing, so only the task after the repeats
        // uses the next queued value.
        draws = {1};
        newGame();
        QCOMPARE(currentQuestion(), 1);
        // Wrong four times in a row: chosen once and repeated three times.
        for (int showing = 0; showing < 4; ++showing) {
            QCOMPARE(currentQuestion(), 1);
            QCOMPARE(form->task().repeatCount(), showing);
            answer(false);
            finishFeedback();
            // The loop's fourth newGame comes after the question was shown four times, and it
            // draws the queued 3.
            if (showing == 3)
                draws = {3}; // only the fourth following task draws its question
            // Selecting another list and coming back still repeats.
            form->listCombo->setCurrentIndex(1);
            form->listCombo->setCurrentIndex(0);
            newGame();
        }
        QCOMPARE(currentQuestion(), 3); // the fourth following task draws again
        // A freshly drawn question starts with a repeat count of 0.
        QCOMPARE(form->task().repeatCount(), 0);

        // A task in another list meanwhile loses the pending repeat.
        answer(false);
        finishFeedback();
        form->listCombo->setCurrentIndex(1);
        draws = {0};
        newGame();
        // The newest memory entry now belongs to list 1.
        QCOMPARE(form->settings().asked[AskedCount - 1].listIndex, 1);
        answer(false); // lost too, so a repeat is pending, but for the other list
        finishFeedback();
        form->listCombo->setCurrentIndex(0);
        draws = {5};
        newGame();
        // Back in list 0, the question is drawn fresh instead of repeating.
        QCOMPARE(currentQuestion(), 5);
    }

    void noRepeatWhenSwitchedOff()
    {
        open({6});
        // With repeat switched off, a wrong answer leaves nothing pending, and the next task
        // draws.
        form->settings().repeatWrong = 0;
        draws = {1};
        newGame();
        answer(false);
        finishFeedback();
        draws = {4};
        newGame();
        QCOMPARE(currentQuestion(), 4);
    }

    void countAndForget_data()
    {
        QTest::addColumn<int>("keep");
        QTest::addColumn<int>("left"); // entries that stay
        QTest::addRow("keep 0 frees all") << 0 << 0;
        QTest::addRow("keep 4") << 4 << 4;
        QTest::addRow("keep 19") << 19 << 19;
        QTest::addRow("keep 20 does nothing") << 20 << 20;
    }
    // Twenty entries with listIndex k % 3: list 0 holds k = 0, 3, ..., 18, which is 7 entries;
    // list 2 holds k = 2, 5, ..., 17, which is 6 entries; list 5 holds none.
    void countAndForget()
    {
        QFETCH(int, keep);
        QFETCH(int, left);
        AskedQuestions asked{};
        for (int k = 0; k < AskedCount; ++k)
            addAsked(k % 3, k, asked);
        QCOMPARE(countAsked(asked, 0), 7);
        QCOMPARE(countAsked(asked, 2), 6);
        QCOMPARE(countAsked(asked, 5), 0);
        // forgetOldest frees all but the newest keep entries. The kept ones stay in their slots at
        // the end, and keep 20 frees nothing.
        forgetOldest(asked, keep);
        for (int k = 0; k < AskedCount; ++k) {
            const bool kept = k >= AskedCount - left;
            QCOMPARE(asked[k].listIndex, kept ? k % 3 : -1);
            QCOMPARE(asked[k].questionIndex, kept ? k : -1);
        }
        // Freed entries count as list -1, so free plus kept make 20.
        QCOMPARE(countAsked(asked, -1), AskedCount - left);
    }

    void shortListCycles_data()
    {
        QTest::addColumn<int>("listSize");
        QTest::addRow("1 question") << 1;
        QTest::addRow("3 questions") << 3;
        QTest::addRow("21 questions") << 21;
    }
    // A list of one, three or 21 questions, with the memory first filled by another list, shows
    // how choices cycle once a list's questions run short.
    void shortListCycles()
    {
        QFETCH(int, listSize);
        // A task of one question keeps each task to a single choice.
        open({listSize, 2}, 1);
        // Another list's entries fill the memory first.
        for (int k = 0; k < AskedCount; ++k)
            addAsked(1, k % 2, form->settings().asked);
        QList<int> sequence;
        // 3n + 2 tasks, each cancelled at once, give at least three full cycles of the list.
        for (int task = 0; task < 3 * listSize + 2; ++task) {
            newGame();
            sequence.append(currentQuestion());
            newGame(); // cancel
        }
        // From the n-th choice on, each is the one chosen n choices before.
        for (int i = listSize; i < sequence.size(); ++i)
            QCOMPARE(sequence[i], sequence[i - listSize]);
        // Every question of the list is chosen, and no other.
        QCOMPARE(QSet<int>(sequence.begin(), sequence.end()).size(), listSize);
        if (listSize == 1) { // the memory was freed before the question was recorded again
            // With one question the memory holds just that entry, and the other 19 slots are free.
            QCOMPARE(countAsked(form->settings().asked, -1), AskedCount - 1);
            QCOMPARE(countAsked(form->settings().asked, 0), 1);
        }
    }

    // With 25 questions, more than the memory's 20 entries, no question comes back within 20
    // choices.
    void longListNeverRepeatsRecent()
    {
        open({25}, 1);
        QList<int> sequence;
        // Each task is cancelled right after its question is chosen.
        for (int task = 0; task < 60; ++task) {
            newGame();
            sequence.append(currentQuestion());
            newGame();
        }
        // back runs up to AskedCount and never reaches before the first choice.
        for (int i = 0; i < sequence.size(); ++i)
            for (int back = 1; back <= AskedCount && back <= i; ++back)
                QVERIFY2(sequence[i] != sequence[i - back], qPrintable(QString::number(i)));
    }

    // ---------------------------------------------------------------- counter and clock

    void clockText_data()
    {
        // The format is H:MM:SS with seconds cut off, so 999 ms reads 0:00:00.
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("text");
        QTest::addRow("start") << qint64(0) << "0:00:00";
        QTest::addRow("just under a second") << qint64(999) << "0:00:00";
        QTest::addRow("1 min 7 s") << qint64(67000) << "0:01:07";
        QTest::addRow("10 h 5 min 3 s") << qint64((10 * 3600 + 5 * 60 + 3) * 1000) << "10:05:03";
        // 25 hours reads 1:00:00: the hours wrap at 24.
        QTest::addRow("25 hours") << qint64(25LL * 3600 * 1000) << "1:00:00";
    }
    void clockText()
    {
        QFETCH(qint64, ms);
        QFETCH(QString, text);
        QCOMPARE(formatElapsed(ms), text);
    }

    void clockTicks()
    {
        open({3});
        // A local now shadows the member, and the clock captures it by reference.
        qint64 now = 1000000;
        form->setClock([&now] { return now; });
        newGame();
        QCOMPARE(form->clockLabel->text(), QStringLiteral("0:00:00"));
        // 67.5 s reads 0:01:07, the half second dropped.
        now += 67500;
        form->clockTicked();
        QCOMPARE(form->clockLabel->text(), QStringLiteral("0:01:07"));
        answer(false); // the clock goes on during the feedback
        now += 1000;
        form->clockTicked();
        // The feedback counts as task time: 68.5 s reads 0:01:08.
        QCOMPARE(form->clockLabel->text(), QStringLiteral("0:01:08"));
        finishFeedback();
        now += 5000;
        form->clockTicked(); // stopped: the final time stays
        QCOMPARE(form->clockLabel->text(), QStringLiteral("0:01:08"));
        // The clock is replaced before the local it refers to goes out of scope, since the window
        // lives on until cleanup.
        form->setClock({});
    }

    // ---------------------------------------------------------------- keys

    void keys_data()
    {
        // opens holds the objectName of the window expected to open, or "" for none. Settings does
        // not open during a task, and any modifier blocks these keys.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("inTask");
        QTest::addColumn<QString>("opens"); // objectName of the window that opens, or empty
        QTest::addRow("F1") << int(Qt::Key_F1) << 0 << false << "PupilHelpDialog";
        QTest::addRow("F1 in a task") << int(Qt::Key_F1) << 0 << true << "PupilHelpDialog";
        QTest::addRow("F12 in a task") << int(Qt::Key_F12) << 0 << true << "PupilAboutDialog";
        QTest::addRow("F3") << int(Qt::Key_F3) << 0 << false << "SettingsDialog";
        QTest::addRow("F3 in a task") << int(Qt::Key_F3) << 0 << true << "";
        QTest::addRow("Ctrl+F1") << int(Qt::Key_F1) << int(Qt::ControlModifier) << false << "";
        QTest::addRow("Alt+F3") << int(Qt::Key_F3) << int(Qt::AltModifier) << false << "";
        QTest::addRow("Shift+F12") << int(Qt::Key_F12) << int(Qt::ShiftModifier) << false << "";
    }
    void keys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, inTask);
        QFETCH(QString, opens);
        open({3});
        if (inTask)
            newGame();
        QString seen;
        onNextModal(&seen, [](QDialog *dialog) { dialog->reject(); });
        // The key is sent to the list selector, a child widget, so the shortcuts also work when
        // focus is inside the window.
        QTest::keyClick(form->listCombo, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // Runs the zero-delay timer even when no modal window opened.
        QCoreApplication::processEvents();
        QCOMPARE(seen, opens);
        // Opening and closing a help or about window during a task leaves the task running.
        QCOMPARE(form->task().playing(), inTask);
    }

    void shiftF2DoesNothing()
    {
        open({3});
        // F2 acts only without modifiers.
        QTest::keyClick(form.get(), Qt::Key_F2, Qt::ShiftModifier);
        QVERIFY(!form->task().playing());
        QTest::keyClick(form.get(), Qt::Key_F2);
        QVERIFY(form->task().playing());
    }

    // ---------------------------------------------------------------- answer keys

    // Keys 1 to 5 (top row or keypad) choose the cards from left to right and Enter
    // shows hidden answers, on release, without modifiers, never during a feedback.
    void answerKeys_data()
    {
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<QString>("keys"); // "right", "wrong" (the card's number), or a key name
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("effect"); // "right", "wrong", "revealed", "nothing"
        const int keypad = int(Qt::KeypadModifier);
        QTest::addRow("the right card's number") << false << "right" << 0 << "right";
        QTest::addRow("a wrong card's number") << false << "wrong" << 0 << "wrong";
        QTest::addRow("keypad number") << false << "right" << keypad << "right";
        QTest::addRow("Shift with a number") << false << "right" << int(Qt::ShiftModifier) << "nothing";
        QTest::addRow("Ctrl with a number") << false << "right" << int(Qt::ControlModifier) << "nothing";
        QTest::addRow("a number past the last card") << false << "4" << 0 << "nothing";
        QTest::addRow("a number past the cards: 5") << false << "5" << 0 << "nothing";
        QTest::addRow("0 is no card") << false << "0" << 0 << "nothing";
        QTest::addRow("a number while hidden") << true << "right" << 0 << "nothing";
        QTest::addRow("Enter shows hidden answers") << true << "Return" << 0 << "revealed";
        QTest::addRow("keypad Enter shows hidden answers") << true << "Enter" << keypad << "revealed";
        QTest::addRow("Alt+Enter") << true << "Return" << int(Qt::AltModifier) << "nothing";
        QTest::addRow("Enter with the answers shown") << false << "Return" << 0 << "nothing";
    }
    void answerKeys()
    {
        QFETCH(bool, hidden);
        QFETCH(QString, keys);
        QFETCH(int, modifiers);
        QFETCH(QString, effect);
        open({5});
        form->settings().hideAnswers = hidden ? 1 : 0;
        newGame();
        Qt::Key key;
        if (keys == "Return")
            key = Qt::Key_Return;
        else if (keys == "Enter")
            key = Qt::Key_Enter;
        else if (keys == "right")
            key = Qt::Key(Qt::Key_1 + form->task().rightPos());
        else if (keys == "wrong")
            key = Qt::Key(Qt::Key_1 + wrongPos());
        else
            key = Qt::Key(Qt::Key_0 + keys.toInt());
        // The press alone does nothing: keys act on release.
        QTest::keyPress(form.get(), key, Qt::KeyboardModifiers(modifiers));
        QVERIFY(!form->task().inFeedback());
        QCOMPARE(form->task().answersShown(), !hidden);
        QTest::keyRelease(form.get(), key, Qt::KeyboardModifiers(modifiers));
        // Only a number that names one of the cards starts a feedback. With three cards, 4, 5 and
        // 0 do nothing.
        QCOMPARE(form->task().inFeedback(), effect == "right" || effect == "wrong");
        QCOMPARE(form->task().answersShown(), !hidden || effect == "revealed");
        if (form->task().inFeedback()) {
            QCOMPARE(form->task().lastRight(), effect == "right");
            QCOMPARE(form->feedbackFramesLeft(), AnimFrames);
            // During the feedback another number does nothing.
            QTest::keyClick(form.get(), Qt::Key_1);
            // The frame count stays at AnimFrames, so the 1 chose nothing.
            QCOMPARE(form->feedbackFramesLeft(), AnimFrames);
            finishFeedback();
        }
        if (effect == "revealed") {
            // The cards take a number at once.
            QTest::keyClick(form.get(), Qt::Key(Qt::Key_1 + form->task().rightPos()));
            QVERIFY(form->task().inFeedback());
        }
    }

    // The digits chose the cards in the order they are drawn, left to right.
    void numberKeysFollowTheCards()
    {
        // Four answers, so four cards.
        open({5}, 3, 4);
        newGame();
        for (int i = 1; i < 4; ++i)
            QVERIFY(cardRect(i - 1).right() < cardRect(i).left());
        QTest::keyClick(form.get(), Qt::Key(Qt::Key_1 + form->task().rightPos()));
        QVERIFY(form->task().lastRight());
    }

    // ---------------------------------------------------------------- learning mode

    // After a wrong answer's feedback the right card is shown as right until the pupil
    // clicks, presses a key or 5 s pass; then the task goes on. At its end the result
    // scene shows how many were right and the time.
    void learningMode_data()
    {
        QTest::addColumn<QString>("goOn");
        QTest::addRow("click") << "click";
        QTest::addRow("click beside the cards") << "click beside";
        QTest::addRow("a key") << "key";
        QTest::addRow("a number key") << "number";
        QTest::addRow("5 s pass") << "timer";
    }
    void learningMode()
    {
        QFETCH(QString, goOn);
        open({5}, 3);
        // The window's classroom settings are changed in memory only, so nothing reaches the file.
        form->classroom().continueAfterWrong = true;
        now = 0;
        newGame();
        answer(false);
        // rightPos is unchanged after the answer, so this is the card that was clicked wrong.
        const int wrong = wrongPos();
        finishFeedback();
        QVERIFY(form->task().showingRight());
        QVERIFY(form->rightAnswerTimer->isActive());
        // The right card stays shown for at most one 5000 ms single shot.
        QCOMPARE(form->rightAnswerTimer->interval(), 5000);
        QVERIFY(form->rightAnswerTimer->isSingleShot());
        // The counter stays on the question just answered until the task goes on.
        QCOMPARE(form->counterLabel->text(), QStringLiteral("1 из 3"));
        const QImage &canvas = form->playArea->canvas();
        const QRect right = cardRect(form->task().rightPos());
        // The right card's paper is pale green, with a green frame around it.
        QCOMPARE(QColor(canvas.pixel(right.topLeft() + QPoint(3, 3))), QColor(215, 255, 215));
        // Five pixels above the card's top edge lies its green frame.
        QCOMPARE(QColor(canvas.pixel(right.center().x(), right.top() - 5)), QColor(0, 160, 0));
        // The wrong card still says "Ошибка": no card paper is left there.
        QVERIFY(QColor(canvas.pixel(cardRect(wrong).topLeft() + QPoint(3, 3))) != QColor(215, 255, 215));
        // Pointer moves do not repaint the cards meanwhile.
        const QImage shown = canvas.copy();
        QTest::mouseMove(form->playArea, right.center());
        // playAreaMoved is also called directly, in case the synthetic move does not reach it.
        form->playAreaMoved(right.center().x(), right.center().y());
        QCOMPARE(canvas, shown);

        if (goOn == "click")
            click(right.center());
        else if (goOn == "click beside")
            click(QPoint(5, 5));
        else if (goOn == "key")
            QTest::keyClick(form.get(), Qt::Key_Space);
        else if (goOn == "number")
            QTest::keyClick(form.get(), Qt::Key_2);
        else
            form->rightAnswerTimer->setInterval(1); // restarts it, as if the 5 s were nearly over
        // QTRY is needed because in the timer row the task goes on only once the event loop runs
        // the timer.
        QTRY_VERIFY(!form->task().showingRight());
        QVERIFY(!form->task().showingRight());
        QVERIFY(!form->rightAnswerTimer->isActive());
        QVERIFY(!form->task().inFeedback()); // the key that went on chose no card
        QVERIFY(form->task().playing());
        // Going on moves to the second of the three questions.
        QCOMPARE(form->counterLabel->text(), QStringLiteral("2 из 3"));

        answer(true);
        finishFeedback();
        // The task started at 0, so 83000 ms reads 0:01:23 when the last answer ends the task.
        now = 83000;
        answer(true);
        finishFeedback();
        verifyIdle();
        QCOMPARE(form->clockLabel->text(), QStringLiteral("0:01:23"));
        // The result scene: the pictures' background, neither the win nor the loss picture.
        QCOMPARE(QColor(canvas.pixel(2, 2)), PictureBackground);
        QImage expected(SceneWidth, SceneHeight, QImage::Format_RGB32);
        {
            SceneCanvas painter(&expected, artwork);
            // The result scene is drawn with one verdict per question, wrong, right, right, and
            // the final time.
            drawResultScene(painter, {false, true, true}, QStringLiteral("0:01:23"));
        }
        QCOMPARE(canvas.convertToFormat(QImage::Format_RGB32), expected);
    }

    // Every answer right in learning mode: the win picture. F2 while the right card is
    // shown cancels the task, as it does at any time.
    void learningModeEnds_data()
    {
        QTest::addColumn<QString>("answers");
        QTest::addColumn<int>("picture");
        QTest::addRow("all right: win") << "RR" << int(WinPicture);
        // One wrong answer leaves the right card shown. F2 then cancels the task and brings back
        // the logo.
        QTest::addRow("F2 on the right card: cancel") << "W" << int(LogoPicture);
    }
    void learningModeEnds()
    {
        QFETCH(QString, answers);
        QFETCH(int, picture);
        open({5}, 2);
        form->classroom().continueAfterWrong = true;
        newGame();
        for (const QChar a : answers) {
            answer(a == u'R');
            finishFeedback();
        }
        if (picture == LogoPicture) {
            QVERIFY(form->task().showingRight());
            QTest::keyClick(form.get(), Qt::Key_F2);
            // Cancelling also stops the right-card timer.
            QVERIFY(!form->rightAnswerTimer->isActive());
        }
        verifyIdle();
        verifyPicture(form->pictureOf(picture));
    }

    // The setting stays off by default: a wrong answer ends the task as it always did.
    void learningModeOffByDefault()
    {
        open({5}, 3);
        QVERIFY(!form->classroom().continueAfterWrong);
        newGame();
        answer(false);
        finishFeedback();
        QVERIFY(!form->rightAnswerTimer->isActive());
        verifyIdle();
        verifyPicture(form->pictureOf(LossPicture));
    }

    // With the adaptive choice the window reads the pupil's history from the journal:
    // a question the account missed three times opens the next task. A learning task
    // ends with "Выучено N из M" under the result, on the win picture as well.
    void adaptiveChoiceReadsTheJournal_data()
    {
        QTest::addColumn<QString>("answers");
        QTest::addColumn<int>("picture");
        QTest::addRow("a wrong answer: the result scene") << "WRR" << int(ResultPicture);
        QTest::addRow("all right: the win picture") << "RRR" << int(WinPicture);
    }
    void adaptiveChoiceReadsTheJournal()
    {
        QFETCH(QString, answers);
        QFETCH(int, picture);
        // The question that the journal rows mark as missed three times.
        constexpr int Missed = 7;
        open({26}, 3);
        form->classroom().continueAfterWrong = true;
        form->classroom().questionChoice = QuestionChoice::Adaptive;
        const QString journal = journalFilePath();
        // The journal is replaced with rows in which question 7 of list 0 was missed three times.
        const QList<JournalRow> rows = thriceMissedRows(0, Missed);
        QFile::remove(journal);
        appendToJournal(journal, rows);
        newGame();
        QVERIFY(form->task().adaptive());
        // An adaptive task opens with that question, not with a random draw.
        QCOMPARE(form->task().question().text, questionText(0, Missed));
        for (const QChar a : answers) {
            answer(a == u'R');
            finishFeedback();
            if (form->task().showingRight())
                QTest::keyClick(form.get(), Qt::Key_Space);
        }
        verifyIdle();
        const QString learned = QStringLiteral("Выучено 0 из 26"); // right once is not learned yet
        QImage expected(SceneWidth, SceneHeight, QImage::Format_RGB32);
        {
            SceneCanvas painter(&expected, artwork);
            if (picture == ResultPicture) {
                // The wrong answer leads to the result scene, with the task's final time and the
                // learned line.
                drawResultScene(painter, {false, true, true}, formatElapsed(form->task().finalElapsed()), learned);
            } else {
                const QImage win = form->pictureOf(WinPicture);
                painter.fillRect(expected.rect(), PictureBackground);
                const QRect place((SceneWidth - win.width()) / 2, (SceneHeight - win.height()) / 2, win.width(), win.height());
                painter.drawImage(place, win);
                // On the win picture the learned line is drawn 25 pixels below the picture's
                // bottom edge.
                drawLearnedLine(painter, learned, place.bottom() + 25);
            }
        }
        const QImage shown = form->playArea->canvas().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown, expected);
        // Removed so the journal does not reach later tests.
        QFile::remove(journal);
    }

    // ---------------------------------------------------------------- results journal

    // Every way a task ends appends one row per question asked.
    void journal_data()
    {
        // verdicts has one entry per journal row. An extra empty verdict marks a question that was
        // on screen and unanswered when the task ended.
        QTest::addColumn<bool>("learning");
        QTest::addColumn<QString>("answers"); // R right, W wrong, then how it ends
        QTest::addColumn<QString>("ending");  // "" played out, "cancel", "close"
        QTest::addColumn<QString>("result");
        QTest::addColumn<QStringList>("verdicts");
        QTest::addRow("won") << false << "RR" << "" << "победа" << QStringList{"да", "да"};
        QTest::addRow("lost") << false << "RW" << "" << "поражение" << QStringList{"да", "нет"};
        QTest::addRow("finished in learning mode") << true << "WR" << "" << "завершено" << QStringList{"нет", "да"};
        QTest::addRow("won in learning mode") << true << "RR" << "" << "победа" << QStringList{"да", "да"};
        QTest::addRow("cancelled before an answer") << false << "R" << "cancel" << "прервано" << QStringList{"да", ""};
        QTest::addRow("cancelled in the feedback") << false << "W" << "cancel" << "прервано" << QStringList{"нет"};
        QTest::addRow("window closed") << false << "R" << "close" << "прервано" << QStringList{"да", ""};
    }
    void journal()
    {
        QFETCH(bool, learning);
        QFETCH(QString, answers);
        QFETCH(QString, ending);
        QFETCH(QString, result);
        QFETCH(QStringList, verdicts);
        QFile::remove(journalFilePath());
        open({6}, 2);
        form->classroom().continueAfterWrong = learning;
        form->classroom().pupilName = QStringLiteral("Маша Петрова");
        // A fixed wall clock makes the date and time fields of every row known.
        form->setWallClock([] { return QDateTime(QDate(2026, 12, 1), QTime(9, 4, 5)); });
        newGame();
        const qint64 started = now;
        // True for the rows that end with a question still on screen.
        const bool leftUnanswered = verdicts.size() > answers.size();
        QStringList texts, chosen;
        for (int i = 0; i < answers.size(); ++i) {
            texts.append(form->task().question().text);
            const bool right = answers[i] == u'R';
            chosen.append(form->task().answers()[right ? form->task().rightPos() : wrongPos()]);
            // 3.4 s per answer is journalled as "3" seconds, and the unanswered 1.6 s below as
            // "2", so the seconds are rounded to the nearest whole.
            now += 3400;
            answer(right);
            // The feedback is left running only after the last answer of a task that ends by
            // cancel or close, as in the "cancelled in the feedback" row.
            if (i + 1 < answers.size() || ending.isEmpty() || leftUnanswered) {
                finishFeedback();
                if (form->task().showingRight()) {
                    now += 4000; // reading the right card is not the answer's time
                    QTest::keyClick(form.get(), Qt::Key_Space);
                }
            }
        }
        if (leftUnanswered) {
            texts.append(form->task().question().text);
            chosen.append(QString());
            now += 1600;
        }
        if (ending == "cancel")
            newGame();
        else if (ending == "close")
            form->close();
        QVERIFY(!form->task().playing());

        const QByteArray bytes = fileBytes(journalFilePath());
        // The journal is UTF-8 with a byte order mark, and each line ends with CRLF.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        QVERIFY(bytes.endsWith("\r\n"));
        QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
        // The split after the final CRLF leaves one empty string.
        lines.removeLast();
        QCOMPARE(lines.first(), QStringLiteral("Дата;Время;Ученик;Список;Файл;Номер;Вопрос;Ответ;Верно;Секунды;Итог;"
                                               "Время задания;Верный ответ;Место в задании"));
        // The task's time as its clock showed it, the right card's time in learning mode included.
        const QString taskTime = formatElapsed(now - started);
        // A header plus one row per question asked.
        QCOMPARE(lines.size(), 1 + verdicts.size());
        for (int i = 0; i < verdicts.size(); ++i) {
            const QStringList fields = lines[1 + i].split(u';');
            // The number is the question's index after the dot in its text, plus one.
            const int number = texts[i].section(u'.', 1).toInt() + 1; // "Вопрос 0.q"
            const QString seconds = verdicts[i].isEmpty() ? "2" : "3";
            // Fields in order: date, time, pupil, list, file, number, question, chosen answer,
            // verdict, seconds, result, task time, right answer, and the 1-based place in the
            // task.
            QCOMPARE(fields, (QStringList{"01.12.2026", "09:04:05", "Маша Петрова", "Тема 0", "0.vqe",
                                          QString::number(number), texts[i], chosen[i], verdicts[i], seconds,
                                          result, taskTime, "Верно 0." + texts[i].section(u'.', 1),
                                          QString::number(i + 1)}));
        }
    }

    // A journal that cannot be written is told of once while it keeps failing; play
    // goes on. A failure after a write that succeeded is told again.
    void unwritableJournal()
    {
        QFile::remove(journalFilePath());
        // A folder in the journal's place makes every write fail.
        QVERIFY(QDir().mkpath(journalFilePath())); // a folder in the journal's place
        open({6}, 1);
        MessageRecorder recorder;
        const auto playOne = [this] {
            newGame();
            answer(true);
            finishFeedback();
            verifyPicture(form->pictureOf(WinPicture));
        };
        playOne();
        playOne();
        const QString warning = QStringLiteral("Невозможно записать журнал результатов %1.")
                                    .arg(QDir::toNativeSeparators(journalFilePath()));
        // Two failing tasks in a row give a single warning, and the tasks still end on the win
        // picture.
        QCOMPARE(recorder.texts(), QStringList{warning});
        QVERIFY(QDir(journalFilePath()).removeRecursively());
        // This write succeeds, so the next failure is reported again.
        playOne(); // written
        QVERIFY(QFile::remove(journalFilePath()));
        QVERIFY(QDir().mkpath(journalFilePath()));
        playOne();
        QVERIFY(QDir(journalFilePath()).removeRecursively());
        // The second failure, after a successful write, repeats the same warning.
        QCOMPARE(recorder.texts(), (QStringList{warning, warning}));
    }

    // ---------------------------------------------------------------- menu strip

    // A disabled menu button draws its caption greyed, as the style draws any disabled
    // button, and shows no hint; an enabled one keeps its colour and its hint.
    void menuButtonStates_data()
    {
        QTest::addColumn<QList<int>>("sizes");
        QTest::addColumn<bool>("inTask");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("enabled");
        QTest::addRow("Настройки during a task") << QList<int>{3} << true << "settingsButton" << false;
        QTest::addRow("Новое задание with no list") << QList<int>{} << false << "newTaskButton" << false;
        QTest::addRow("Настройки with no task") << QList<int>{3} << false << "settingsButton" << true;
        QTest::addRow("Новое задание with a list") << QList<int>{3} << false << "newTaskButton" << true;
        QTest::addRow("Отмена задания during a task") << QList<int>{3} << true << "newTaskButton" << true;
    }
    // A disabled menu button shows no pixel of its caption colour and some of the palette's
    // disabled text colour, and no hint.
    void menuButtonStates()
    {
        QFETCH(QList<int>, sizes);
        QFETCH(bool, inTask);
        QFETCH(QString, button);
        QFETCH(bool, enabled);
        open(sizes);
        if (inTask)
            newGame();
        auto *control = form->findChild<QToolButton *>(button);
        QVERIFY(control);
        QCOMPARE(control->isEnabled(), enabled);

        // The settings caption is green and the new-task caption blue. Pixels are counted by exact
        // colour.
        const QColor captionColor = button == "settingsButton" ? QColor(0, 128, 0) : QColor(0, 0, 255);
        const QColor greyed = control->palette().color(QPalette::Disabled, QPalette::ButtonText);
        const QImage image = control->grab().toImage();
        int captionPixels = 0, greyPixels = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                captionPixels += image.pixelColor(x, y) == captionColor;
                greyPixels += image.pixelColor(x, y) == greyed;
            }
        if (enabled) {
            QVERIFY(captionPixels > 0);
        } else {
            QCOMPARE(captionPixels, 0);
            QVERIFY(greyPixels > 0);
        }

        QTRY_VERIFY(!QToolTip::isVisible()); // a hint of an earlier row fades out first
        const QPoint centre = control->rect().center();
        // A tooltip request is sent as the style would send it for the button's centre.
        QHelpEvent help(QEvent::ToolTip, centre, control->mapToGlobal(centre));
        QApplication::sendEvent(control, &help);
        QCOMPARE(QToolTip::isVisible(), enabled);
        // The hint shown is the button's own tooltip.
        if (enabled)
            QCOMPARE(QToolTip::text(), control->toolTip());
        QToolTip::hideText();
    }

    // The drop-down lists open as plain white lists: the list selector's items are 16
    // pixels high, the question count's as high as a line of its font.
    void openListLooks_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addRow("list selector") << "listCombo";
        QTest::addRow("question count") << "questionCountCombo";
    }
    void openListLooks()
    {
        QFETCH(QString, box);
        open({3, 2, 4});
        // The dialog is built but not run, so its combo box can be opened directly.
        SettingsDialog options(form.get());
        QComboBox *list = form->listCombo;
        int itemHeight = 16;
        if (box == "questionCountCombo") {
            list = options.questionCountCombo;
            // The question count's items are one font line high.
            itemHeight = list->fontMetrics().height();
            options.show();
            QVERIFY(QTest::qWaitForWindowExposed(&options));
        }
        list->showPopup();
        QAbstractItemView *view = list->view();
        QTRY_VERIFY(view->isVisible());
        for (int row = 0; row < list->count(); ++row)
            QCOMPARE(view->visualRect(list->model()->index(row, 0)).height(), itemHeight);
        // Beside the text of the last item, which is not the selected one.
        const QRect last = view->visualRect(list->model()->index(list->count() - 1, 0));
        // A point 4 pixels in from the right edge of the last item, mapped into the popup window's
        // coordinates.
        const QPoint blank = view->viewport()->mapTo(view->window(), QPoint(last.right() - 4, last.center().y()));
        QCOMPARE(view->window()->grab().toImage().pixelColor(blank), QColor(Qt::white));
        list->hidePopup();
    }

    // ---------------------------------------------------------------- secondary windows' place

    // Where a window goes to stand centred on its owner, framed as the owner is: a frame of
    // 1-pixel borders and a 21-pixel title bar, as a window manager draws it, or none.
    void centredWindowPos_data()
    {
        // Worked row: the owner's client area at (251, 247), 778 by 531, and a 369 by 280 window
        // with no frame give x = 251 + 409 / 2 = 455 and y = 247 + 251 / 2 = 372. A title bar
        // moves the frame by (1, 21), to (454, 351).
        QTest::addColumn<QRect>("ownerClient");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QPoint>("expected");
        const QMargins wm(1, 21, 1, 1);
        const QRect desk(0, 0, 1280, 1024);
        const QRect owner(251, 247, 778, 531);
        QTest::addRow("settings, no frame") << owner << QMargins() << QSize(369, 280) << desk << QPoint(455, 372);
        QTest::addRow("settings, title bar") << owner << wm << QSize(369, 280) << desk << QPoint(454, 351);
        // Taller than the owner: 251 + 41 / 2 - 1 = 270 and 247 - 4 / 2 - 21 = 224.
        QTest::addRow("help, taller than the owner") << owner << wm << QSize(737, 535) << desk << QPoint(270, 224);
        QTest::addRow("no screen limit") << owner << wm << QSize(369, 280) << QRect() << QPoint(454, 351);
        // Centred, it would stand at (1204, 1005). Its 371 by 302 frame is pulled back inside the
        // 1280 by 1024 desk, to (909, 722).
        QTest::addRow("owner past the right and bottom edges")
            << QRect(1001, 901, 778, 531) << wm << QSize(369, 280) << desk << QPoint(909, 722);
        QTest::addRow("owner past the left and top edges")
            << QRect(-599, -499, 778, 531) << wm << QSize(369, 280) << desk << QPoint(0, 0);
        // Larger than the 640 by 480 screen, it is pinned at the top-left corner, so its title bar
        // stays reachable.
        QTest::addRow("larger than the screen: title bar on screen")
            << QRect(1, 21, 778, 531) << wm << QSize(737, 535) << QRect(0, 0, 640, 480) << QPoint(0, 0);
    }
    void centredWindowPos()
    {
        QFETCH(QRect, ownerClient);
        QFETCH(QMargins, frame);
        QFETCH(QSize, size);
        QFETCH(QRect, screen);
        QFETCH(QPoint, expected);
        const QRect ownerFrame = ownerClient.marginsAdded(frame);
        const QPoint pos = ::centredWindowPos(ownerFrame, ownerClient, size, screen);
        QCOMPARE(pos, expected);
        // Centring is checked only when no clamping can apply: no screen limit, or the owner
        // wholly on the screen.
        if (screen.isEmpty() || screen.contains(ownerFrame)) {
            // The window's client area, below its own frame, is centred on the owner's.
            const QRect client(pos + QPoint(frame.left(), frame.top()), size);
            QVERIFY2(qAbs(client.center().x() - ownerClient.center().x()) <= 1
                         && qAbs(client.center().y() - ownerClient.center().y()) <= 1,
                     qPrintable(QStringLiteral("client centre %1,%2")
                                    .arg(client.center().x())
                                    .arg(client.center().y())));
        }
    }

    // The settings, help and about windows open centred on the main window, placed by the
    // program itself: Qt's own placement guesses the height of the title bar, and under a
    // window manager whose frame it cannot measure it puts them 20 pixels too high. (The
    // offscreen platform reports its frames, so there the guess happens to be right.)
    void secondaryWindowsOpenCentred_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("window");
        QTest::addRow("settings") << int(Qt::Key_F3) << "SettingsDialog";
        QTest::addRow("help") << int(Qt::Key_F1) << "PupilHelpDialog";
        QTest::addRow("about") << int(Qt::Key_F12) << "PupilAboutDialog";
    }
    void secondaryWindowsOpenCentred()
    {
        QFETCH(int, key);
        QFETCH(QString, window);
        open({3});
        // The window's position is changed before the dialog opens, so the dialog must follow it.
        form->move(form->pos() - QPoint(7, 20)); // off the screen's centre, but still on the screen
        QString seen;
        QRect shown;
        bool placedByProgram = false;
        onNextModal(&seen, [&](QDialog *dialog) {
            shown = dialog->frameGeometry();
            // WA_Moved is set when the program positioned the dialog itself.
            placedByProgram = dialog->testAttribute(Qt::WA_Moved);
            dialog->reject();
        });
        QTest::keyClick(form->listCombo, Qt::Key(key));
        QCOMPARE(seen, window);
        QVERIFY(placedByProgram);
        // The frame centres of dialog and main window differ by at most one pixel in each
        // direction.
        const QPoint offset = shown.center() - form->frameGeometry().center();
        QVERIFY2(qAbs(offset.x()) <= 1 && qAbs(offset.y()) <= 1,
                 qPrintable(QStringLiteral("%1 px right, %2 px down of the centre").arg(offset.x()).arg(offset.y())));
    }

    // ---------------------------------------------------------------- settings dialog

    void settingsDialog_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("action"); // "accept", "cancel", "choose 8" and how it is closed
        // 3 is shown as index 2 and 5 as index 3. 4 has no item, so none is selected, and the 4 is
        // kept if the pupil accepts.
        QTest::addColumn<int>("shownIndex"); // item selected when the dialog opens
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("written");
        QTest::addRow("accept unchanged rewrites") << 3 << "accept" << 2 << 3 << true;
        QTest::addRow("choose 8") << 3 << "choose 8" << 2 << 8 << true;
        QTest::addRow("cancel writes nothing") << 5 << "cancel" << 3 << 5 << false;
        QTest::addRow("stored 4: none selected, kept") << 4 << "accept" << -1 << 4 << true;
        QTest::addRow("stored 4, choose 8") << 4 << "choose 8" << -1 << 8 << true;
        QTest::addRow("choose 8, Enter in the list accepts") << 3 << "choose 8, Enter" << 2 << 8 << true;
        QTest::addRow("choose 8, Enter on Отмена cancels") << 3 << "choose 8, Enter on cancel" << 2 << 3 << false;
    }
    void settingsDialog()
    {
        QFETCH(int, stored);
        QFETCH(QString, action);
        QFETCH(int, shownIndex);
        QFETCH(int, result);
        QFETCH(bool, written);
        open({3});
        form->settings().questionCount = quint8(stored);
        form->settings().hideAnswers = 1;
        form->settings().repeatWrong = 0;
        // The memory's newest slot gets (7, 9), which must reach bytes 155 to 162 of the saved
        // record.
        addAsked(7, 9, form->settings().asked);
        // With the startup file removed, its existence afterwards shows whether the dialog saved.
        QVERIFY(QFile::remove(settingsFilePath(folder)));

        QString seen;
        // -2 differs from every index the combo box can report, including -1.
        int shown = -2;
        bool hideShown = false, repeatShown = true;
        onNextModal(&seen, [&](QDialog *dialog) {
            auto *form = static_cast<SettingsDialog *>(dialog);
            shown = form->questionCountCombo->currentIndex();
            hideShown = form->hideAnswersCheck->isChecked();
            repeatShown = form->repeatWrongCheck->isChecked();
            if (action == "cancel") {
                form->cancelButton->click();
                return;
            }
            if (action.startsWith("choose 8"))
                form->questionCountCombo->setCurrentIndex(form->questionCountCombo->findText(QStringLiteral("8")));
            // Repeat is ticked in every accepted row, so the saved byte 2 must be 1.
            form->repeatWrongCheck->setChecked(true);
            if (action.endsWith("Enter")) {
                form->questionCountCombo->setFocus();
                // Enter in the focused combo box accepts the dialog.
                QTest::keyClick(form->questionCountCombo, Qt::Key_Return);
            } else if (action.endsWith("Enter on cancel")) {
                form->cancelButton->setFocus();
                // Enter on the focused cancel button cancels, so the chosen 8 is dropped.
                QTest::keyClick(form->cancelButton, Qt::Key_Return);
            } else {
                form->okButton->click();
            }
        });
        form->settingsButton->click();
        QCOMPARE(seen, QStringLiteral("SettingsDialog"));
        QCOMPARE(shown, shownIndex);
        QVERIFY(hideShown);
        QVERIFY(!repeatShown);
        QCOMPARE(int(form->settings().questionCount), result);
        QCOMPARE(QFile::exists(settingsFilePath(folder)), written);
        if (written) {
            const QByteArray bytes = fileBytes(settingsFilePath(folder));
            QCOMPARE(bytes.size(), SettingsRecordSize);
            QCOMPARE(quint8(bytes[0]), quint8(result));
            QCOMPARE(quint8(bytes[2]), quint8(1));
            QCOMPARE(bytes.mid(155, 8), QByteArray("\x07\0\0\0\x09\0\0\0", 8)); // the memory too
        }
    }

    // The classroom column shows the settings in use and keeps what OK accepts; its file
    // is written only when a setting changed, so the defaults never leave a file.
    void classroomSettingsDialog_data()
    {
        QTest::addColumn<bool>("storedContinue");
        QTest::addColumn<QString>("typedName"); // typed into the name box; "-" types nothing
        QTest::addColumn<bool>("chooseContinue");
        QTest::addColumn<bool>("readAloud");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("resultName");
        QTest::addColumn<bool>("written");
        QTest::addRow("defaults accepted: no file") << false << "-" << false << false << true << "" << false;
        QTest::addRow("continue chosen") << false << "-" << true << false << true << "" << true;
        QTest::addRow("stored continue shown, stop chosen") << true << "-" << false << false << true << "" << true;
        QTest::addRow("name typed, ends trimmed") << false << "  Таня Иванова " << false << false << true
                                                  << "Таня Иванова" << true;
        QTest::addRow("reading aloud ticked") << false << "-" << false << true << true << "" << true;
        QTest::addRow("cancel keeps all") << false << "Таня" << true << true << false << "" << false;
    }
    void classroomSettingsDialog()
    {
        QFETCH(bool, storedContinue);
        QFETCH(QString, typedName);
        QFETCH(bool, chooseContinue);
        QFETCH(bool, readAloud);
        QFETCH(bool, accept);
        QFETCH(QString, resultName);
        QFETCH(bool, written);
        open({3});
        form->classroom().continueAfterWrong = storedContinue;
        QVERIFY(QFile::remove(settingsFilePath(folder))); // written with the defaults at the start
        QString seen;
        // The starting values are the opposite of the ones expected, so a dialog that never opens
        // fails the checks.
        bool continueShown = !storedContinue, stopShown = storedContinue;
        onNextModal(&seen, [&](QDialog *dialog) {
            auto *form = static_cast<SettingsDialog *>(dialog);
            continueShown = form->showRightRadio->isChecked();
            stopShown = form->stopTaskRadio->isChecked();
            QVERIFY(form->pupilNameEdit->text().isEmpty());
            QVERIFY(!form->readAloudCheck->isChecked());
            (chooseContinue ? form->showRightRadio : form->stopTaskRadio)->setChecked(true);
            if (typedName != "-")
                form->pupilNameEdit->insert(typedName);
            form->readAloudCheck->setChecked(readAloud);
            (accept ? form->okButton : form->cancelButton)->click();
        });
        form->settingsButton->click();
        QCOMPARE(seen, QStringLiteral("SettingsDialog"));
        QCOMPARE(continueShown, storedContinue);
        QCOMPARE(stopShown, !storedContinue);
        // Cancel keeps the stored choice, and OK keeps the one chosen.
        const bool continueKept = accept ? chooseContinue : storedContinue;
        QCOMPARE(form->classroom().continueAfterWrong, continueKept);
        QCOMPARE(form->classroom().pupilName, resultName);
        QCOMPARE(form->classroom().readAloud, accept && readAloud);
        QCOMPARE(QFile::exists(classroomFilePath(folder)), written);
        if (written) {
            ClassroomSettings saved;
            loadClassroom(folder, saved);
            // The file reads back as exactly the settings in use.
            QCOMPARE(saved, form->classroom());
        }
        QCOMPARE(QFile::exists(settingsFilePath(folder)), accept); // the record keeps its own rule
        if (accept)
            QCOMPARE(fileBytes(settingsFilePath(folder)).size(), SettingsRecordSize);
    }

    // «Выбор вопросов» shows the stored choice and keeps the one accepted.
    void questionChoiceDialog_data()
    {
        QTest::addColumn<bool>("storedAdaptive");
        QTest::addColumn<bool>("chooseAdaptive");
        QTest::addRow("adaptive chosen") << false << true;
        QTest::addRow("random chosen again") << true << false;
    }
    void questionChoiceDialog()
    {
        QFETCH(bool, storedAdaptive);
        QFETCH(bool, chooseAdaptive);
        open({3});
        form->classroom().questionChoice = storedAdaptive ? QuestionChoice::Adaptive : QuestionChoice::Random;
        int shown = -1;
        QStringList items;
        QString seen;
        onNextModal(&seen, [&](QDialog *dialog) {
            auto *options = static_cast<SettingsDialog *>(dialog);
            QCOMPARE(options->questionChoiceBox->title(), QStringLiteral("Выбор вопросов"));
            shown = options->questionChoiceCombo->currentIndex();
            for (int i = 0; i < options->questionChoiceCombo->count(); ++i)
                items << options->questionChoiceCombo->itemText(i);
            // Index 0 is random choice and index 1 the adaptive one.
            options->questionChoiceCombo->setCurrentIndex(chooseAdaptive ? 1 : 0);
            options->okButton->click();
        });
        form->settingsButton->click();
        QCOMPARE(seen, QStringLiteral("SettingsDialog"));
        QCOMPARE(items, (QStringList{QStringLiteral("случайно"), QStringLiteral("чаще те, в которых ошибается ученик")}));
        QCOMPARE(shown, storedAdaptive ? 1 : 0);
        QCOMPARE(form->classroom().questionChoice, chooseAdaptive ? QuestionChoice::Adaptive : QuestionChoice::Random);
        ClassroomSettings saved;
        loadClassroom(folder, saved);
        QCOMPARE(saved, form->classroom());
        // The classroom file holds the text key only for the adaptive choice.
        QCOMPARE(fileBytes(classroomFilePath(folder)).contains("QuestionChoice=adaptive"), chooseAdaptive);
    }

    // The group boxes stand at their places, and each frame's top line runs through the
    // middle of the caption's text (half a text height down, with or without a caption),
    // the caption interrupting it.
    void settingsGroupBoxes_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QRect>("place");
        QTest::addRow("count, with caption") << "questionCountBox" << QRect(8, 16, 353, 65);
        QTest::addRow("hidden answers") << "hideAnswersBox" << QRect(8, 96, 353, 57);
        QTest::addRow("repeat") << "repeatWrongBox" << QRect(8, 160, 353, 57);
        QTest::addRow("after a wrong answer, with caption") << "afterWrongBox" << QRect(369, 16, 353, 73);
        QTest::addRow("pupil's name, with caption") << "pupilNameBox" << QRect(369, 96, 353, 57);
        QTest::addRow("reading aloud") << "readAloudBox" << QRect(369, 160, 353, 57);
        QTest::addRow("question choice, with caption") << "questionChoiceBox" << QRect(369, 224, 353, 49);
    }
    void settingsGroupBoxes()
    {
        QFETCH(QString, box);
        QFETCH(QRect, place);
        // An ownerless dialog that is never shown is enough, since grab renders it.
        SettingsDialog options(nullptr);
        auto *group = options.findChild<QGroupBox *>(box);
        QVERIFY(group);
        QCOMPARE(group->geometry(), place);
        const QImage image = options.grab().toImage();
        // The frame lines are drawn in the palette's Mid colour.
        const QRgb line = group->palette().color(QPalette::Mid).rgb();
        const int textHeight = group->fontMetrics().height();
        // The left side of the frame, followed up to its corner.
        int top = place.bottom() - 4;
        // From 4 pixels above the bottom, walks up the left edge while the pixel above is still
        // line.
        while (top > 0 && image.pixel(place.left(), top - 1) == line)
            --top;
        // The corner lies half a text height below the box's top, less one pixel.
        QCOMPARE(top, place.top() + textHeight / 2 - 1);
        QCOMPARE(image.pixel(place.left() + 4, top), line); // the top line starts there
        QCOMPARE(image.pixel(place.right() - 4, top), line);
        if (group->title().isEmpty())
            return;
        // The caption's text lies across the line, and no line shows through it.
        const int captionLeft = place.left() + 8;
        const int captionRight = captionLeft + group->fontMetrics().horizontalAdvance(group->title());
        int above = 0, below = 0, lineInCaption = 0;
        for (int x = captionLeft; x < captionRight; ++x) {
            lineInCaption += image.pixel(x, top) == line;
            // Dark pixels (grey below 100) of the caption are counted above and below the line.
            for (int y = place.top(); y < place.top() + textHeight; ++y) {
                if (qGray(image.pixel(x, y)) < 100)
                    (y < top ? above : below) += 1;
            }
        }
        QCOMPARE(lineInCaption, 0);
        QVERIFY(above > 0 && below > 0);
    }

    // No caption is clipped: each control's text, in the longest form it takes, fits its control.
    void captionsFit()
    {
        open({3});
        auto fits = [](QWidget *Control, const QString &text, int room) {
            const int width = Control->fontMetrics().horizontalAdvance(text);
            QVERIFY2(width <= room, qPrintable(QStringLiteral("%1: \"%2\" needs %3 px, has %4")
                                                   .arg(Control->objectName(), text).arg(width).arg(room)));
        };
        // Each button loses 4 pixels to its margins.
        constexpr int ButtonMargin = 4;
        fits(form->newTaskButton, QStringLiteral("Отмена задания"), form->newTaskButton->width() - ButtonMargin);
        fits(form->settingsButton, form->settingsButton->text(), form->settingsButton->width() - ButtonMargin);
        // The widest forms: a count is at most 10, and the clock shows at most 23:59:59, since
        // hours wrap at 24.
        fits(form->counterLabel, QStringLiteral("10 из 10"), form->counterLabel->contentsRect().width());
        fits(form->clockLabel, QStringLiteral("23:59:59"), form->clockLabel->contentsRect().width());

        SettingsDialog options(form.get());
        for (int item = 0; item < options.questionChoiceCombo->count(); ++item) {
            const QComboBox *combo = options.questionChoiceCombo;
            QStyleOptionComboBox option;
            option.initFrom(combo);
            // The room for text is the combo box's edit field, as the style lays it out.
            const int room = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo).width();
            fits(options.questionChoiceCombo, combo->itemText(item), room);
        }
        for (QCheckBox *box : {options.hideAnswersCheck, options.repeatWrongCheck, options.readAloudCheck}) {
            QStyleOptionButton option;
            option.initFrom(box);
            // A check box's text starts where the style places its contents, after the indicator.
            const int indicator = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box).left();
            fits(box, box->text(), box->width() - indicator);
        }
    }

    void closingSavesTheMemory()
    {
        open({4});
        draws = {2};
        newGame();
        // Closing during the task saves the record, and the memory holds the question just asked.
        form->close(); // during the task: no picture, the asked question is kept
        QVERIFY(!form->clockTimer->isActive());
        PupilSettings saved;
        QVERIFY(settingsFromBytes(fileBytes(settingsFilePath(folder)), saved));
        QCOMPARE(saved.asked[AskedCount - 1].listIndex, 0);
        QCOMPARE(saved.asked[AskedCount - 1].questionIndex, 2);
        // The saved record keeps the hideAnswers value open set, not the default.
        QCOMPARE(saved.hideAnswers, quint8(0));
    }

    // ---------------------------------------------------------------- unreadable lists

    void unreadableList_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("afterFirstQuestion");
        QTest::addRow("file removed before the task") << "remove" << false;
        QTest::addRow("file cut short before the task") << "truncate" << false;
        QTest::addRow("list emptied before the task") << "empty" << false;
        QTest::addRow("file removed during the task") << "remove" << true;
        QTest::addRow("file cut short during the task") << "truncate" << true;
        QTest::addRow("question without answers") << "noAnswers" << false;
        QTest::addRow("list shortened during the task") << "shorten" << true;
    }
    void unreadableList()
    {
        QFETCH(QString, damage);
        QFETCH(bool, afterFirstQuestion);
        // The noAnswers row seeds questions with no answers.
        open({3}, 3, damage == "noAnswers" ? 0 : 3);
        const QString path = listFile(store.dataFolder(), 0);
        if (afterFirstQuestion) {
            draws = {2, 0, 0, 0, 1}; // question 2, its three answers, then question 1
            newGame();
            answer(true);
        }
        if (damage == "remove") {
            QVERIFY(QFile::remove(path));
        } else if (damage == "truncate") {
            QFile file(path);
            // Cut to ten bytes past an empty list's size.
            QVERIFY(file.resize(EmptyListFileSize + 10));
        } else if (damage == "shorten") { // question 1 is no longer in the file
            Question only;
            only.answers = QStringList{QStringLiteral("Один")};
            // The list is rewritten with a single question, so question 1, the next draw, no
            // longer exists.
            store.saveQuestions(0, {only});
        } else if (damage == "empty") {
            QFile file(path);
            QVERIFY(file.resize(EmptyListFileSize)); // header, description, index position 330
            QVERIFY(file.open(QIODevice::ReadWrite));
            file.seek(IndexPosOffset);
            file.write(QByteArray("\x4a\x01\0\0", 4));
        }
        const QByteArray before = fileBytes(path);
        MessageRecorder recorder;
        // Damage during the task shows when the next question is loaded, after the feedback.
        if (afterFirstQuestion)
            finishFeedback();
        else
            newGame();
        // The failure is reported exactly once, and the task ends as if cancelled.
        QCOMPARE(recorder.texts().size(), 1);
        QVERIFY2(recorder.texts().first().startsWith(Unreadable), qPrintable(recorder.texts().first()));
        verifyIdle();
        verifyPicture(form->pictureOf(LogoPicture));
        QCOMPARE(form->clockLabel->text(), QStringLiteral("0:00:00"));
        QCOMPARE(fileBytes(path), before); // nothing written to the list
        // The program goes on: a press on the picture does no harm.
        click(QPoint(100, 400));
        QVERIFY(!form->task().playing());
    }

    // ---------------------------------------------------------------- refusals

    void refusal_data()
    {
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("warning");
        QTest::addRow("second copy") << PupilMutexName
                                     << QStringLiteral("Один экземпляр программы \"Вельмо\" уже запущен.");
        QTest::addRow("editor running")
            << EditorMutexName
            << QStringLiteral("Обнаружено, что в данный момент запущен редактор вопросов, который\n"
                              "необходимо закрыть прежде чем запустить программу \"Вельмо\".");
    }
    // A helper process holds the named mutex and prints "ready" once it does. The window must then
    // refuse to start, with the matching warning.
    void refusal()
    {
        QFETCH(QString, held);
        QFETCH(QString, warning);
        seedLists(store.dataFolder(), {3});
        QProcess holder;
        holder.start(QStringLiteral(MUTEX_HOLDER), {held});
        QVERIFY(holder.waitForStarted());
        // The helper gets up to ten seconds to take the mutex.
        QVERIFY(holder.waitForReadyRead(10000));
        QCOMPARE(holder.readLine().trimmed(), QByteArray("ready"));

        MessageRecorder recorder;
        makeForm();
        QVERIFY(form->startRefused());
        QCOMPARE(recorder.texts(), QStringList{warning});
        // A refused window loads no list.
        QCOMPARE(form->listCombo->count(), 0);
        QVERIFY(!QFile::exists(settingsFilePath(folder))); // no settings read or written
        holder.kill();
        holder.waitForFinished();
        // Our own mutex is held until the window is destroyed, whichever refusal it was.
        QVERIFY(mutexExists(PupilMutexName));
        form->close();
        // Closing a refused window writes no settings either.
        QVERIFY(!QFile::exists(settingsFilePath(folder)));
        form.reset();
        // The mutex is released only when the window is destroyed.
        QVERIFY(!mutexExists(PupilMutexName));
    }

    // A second start, once its message is read, brings the running window to the front.
    void secondStartShowsTheRunningWindow()
    {
        // Another widget is made active and the window minimised, so the second start has
        // something to restore.
        open({3});
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QWidget other;
        other.show();
        other.activateWindow();
        QTRY_VERIFY(other.isActiveWindow());
        form->showMinimized();
        QTRY_VERIFY(form->isMinimized());

        MessageRecorder recorder;
        // The second window lives on the stack and is destroyed at the end of the test.
        PupilWindow second(store);
        QVERIFY(second.startRefused());
        QCOMPARE(recorder.texts(), QStringList{QStringLiteral("Один экземпляр программы \"Вельмо\" уже запущен.")});
        // The running window comes back from minimised and becomes active.
        QTRY_VERIFY(!form->isMinimized());
        QTRY_VERIFY(form->isActiveWindow());
    }

    void ownMutexHeldWhileRunning()
    {
        open({3});
        QVERIFY(mutexExists(PupilMutexName));
        form.reset();
        // The window holds its own mutex from construction until it is destroyed.
        QVERIFY(!mutexExists(PupilMutexName));
    }
};

// QTEST_MAIN creates the QApplication that the window's widgets need.
QTEST_MAIN(TestPupilWindow)
#include "tst_pupilwindow.moc"
