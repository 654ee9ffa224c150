// Reading aloud in the main window, with a recording speaker in place of the
// system's: what is sent for reading and when, when reading stops, the speaker
// button and F5, the button's place on the board, and the button disabled with
// its reason where the speaker cannot read.
#include "PupilFixture.h"
#include "platform/Messages.h"
#include "pupil/PlayArea.h"
#include "pupil/Speaker.h"
#include <QTimer>
#include <QToolButton>

using namespace fixture;

namespace {

// A speaker that writes down what it is asked to do, one line per call.
class SpeechRecorder : public Speaker
{
public:
    QString reason; // what unavailable() gives
    QStringList calls;
    int prepared = 0;

    void prepare() override { ++prepared; }
    QString unavailable() const override { return reason; }
    void say(const QStringList &phrases) override { calls.append(QStringLiteral("say ") + phrases.join(u'|')); }
    void stop() override { calls.append(QStringLiteral("stop")); }
    void becomeAvailable()
    {
        reason.clear();
        Q_EMIT availabilityChanged();
    }
    void becomeUnavailable(const QString &why)
    {
        reason = why;
        Q_EMIT availabilityChanged();
    }
};

const QString SpeakHint = QStringLiteral("Прочитать вопрос вслух (F5)");
const QString NoSoundHint = QStringLiteral("Чтение вслух недоступно: нет вывода звука.");

} // namespace

class TestSpeechForm : public QObject
{
    Q_OBJECT

    MessageRecorder unexpected;
    ListStore store;
    std::unique_ptr<PupilWindow> form;
    SettingsFolder folder; // the program's settings folder, where the windows keep theirs
    SceneArtwork artwork; // for the scenes a test draws itself
    SpeechRecorder *recorder = nullptr; // owned by form

    // Opens the window on one list of size questions with three answers each; the
    // answers are shown at once unless hidden.
    void open(int size, bool readAloud, const QString &unavailable = QString(), bool hidden = false)
    {
        seedLists(store.dataFolder(), {size});
        form = std::make_unique<PupilWindow>(store);
        auto speaker = std::make_unique<SpeechRecorder>();
        speaker->reason = unavailable;
        recorder = speaker.get();
        form->setSpeaker(std::move(speaker));
        form->settings().questionCount = quint8(size);
        form->settings().hideAnswers = hidden ? 1 : 0;
        form->classroom().readAloud = readAloud;
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

    QRect cardRect(int position) { return cardRectOf(*form, position); }
    QRect showAnswersRect()
    {
        QRect r;
        form->playArea->measure([&](SceneCanvas &canvas) { getShowAnswersRect(canvas, form->task().question(), r); });
        return r;
    }
    void click(QPoint point)
    {
        QTest::mousePress(form->playArea, Qt::LeftButton, {}, point);
        QTest::mouseRelease(form->playArea, Qt::LeftButton, {}, point);
    }
    // Answers by a click on the card, or by its number key.
    void answer(bool right, bool byKey = false)
    {
        const int rightCard = form->task().rightPos();
        const int card = right ? rightCard : (rightCard + 1) % int(form->task().answers().size());
        if (byKey)
            QTest::keyClick(form.get(), Qt::Key(Qt::Key_1 + card));
        else
            click(cardRect(card).center());
    }
    void finishFeedback()
    {
        QVERIFY(form->feedbackTimer->isActive());
        for (int tick = 0; tick <= AnimFrames; ++tick)
            form->feedbackTicked();
        QVERIFY(!form->feedbackTimer->isActive());
    }

    // What is read for the question on the board with its answers in display
    // order, each after its place (the lists here have no signs to put into words).
    QString reading(bool withAnswers = true)
    {
        QStringList phrases{form->task().question().text};
        if (withAnswers) {
            static const QStringList Places{"Ответ первый: ", "Ответ второй: ", "Ответ третий: "};
            for (int i = 0; i < form->task().answers().size(); ++i)
                phrases.append(Places[i] + form->task().answers()[i]);
        }
        return QStringLiteral("say ") + phrases.join(u'|');
    }

private Q_SLOTS:
    void initTestCase()
    {
        store.startStore();
        folder = SettingsFolder::ofProgram();
    }
    void init() { QFile::remove(settingsFilePath(folder)); }
    void cleanup()
    {
        recorder = nullptr;
        form.reset();
        QVERIFY2(unexpected.texts().isEmpty(), qPrintable(unexpected.texts().join(u'|')));
    }

    // The button shows only with a question on the board, so the idle window
    // looks as it always did; the speaker starts looking for its voice then.
    void buttonShowsWithTheQuestion()
    {
        open(2, false);
        QVERIFY(form->speakButton->isHidden());
        QCOMPARE(recorder->prepared, 0);
        form->newTaskButton->click();
        QVERIFY(form->speakButton->isVisible());
        QCOMPARE(recorder->prepared, 1);
        QVERIFY(form->speakButton->isEnabled());
        QCOMPARE(form->speakButton->toolTip(), SpeakHint);
        QCOMPARE(form->speakButton->focusPolicy(), Qt::NoFocus);
        form->newTaskButton->click(); // cancel
        QVERIFY(form->speakButton->isHidden());
        form->newTaskButton->click();
        QCOMPARE(recorder->prepared, 1);
        QVERIFY(recorder->calls.size() <= 2); // only the stop of the cancel
    }

    // The button and F5 read the question, then each answer after its place.
    void readsOnRequest_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::addRow("speaker button") << false;
        QTest::addRow("F5") << true;
    }
    void readsOnRequest()
    {
        QFETCH(bool, byKey);
        open(2, false);
        form->newTaskButton->click();
        QVERIFY(recorder->calls.isEmpty());
        if (byKey)
            QTest::keyClick(form.get(), Qt::Key_F5);
        else
            QTest::mouseClick(form->speakButton, Qt::LeftButton);
        const QStringList answers = form->task().answers();
        QCOMPARE(recorder->calls, QStringList{reading()});
        QCOMPARE(recorder->calls.front(),
                 QStringLiteral("say ") + form->task().question().text + QStringLiteral("|Ответ первый: ") + answers[0]
                     + QStringLiteral("|Ответ второй: ") + answers[1] + QStringLiteral("|Ответ третий: ")
                     + answers[2]);
    }

    // With the answers hidden only the question is read; with «Читать вопросы
    // вслух» the answers are read once the pupil shows them.
    void hiddenAnswersAreNotGivenAway_data()
    {
        QTest::addColumn<bool>("readAloud");
        QTest::addColumn<bool>("byKey");
        QTest::addRow("reading on request") << false << false;
        QTest::addRow("reading every question, shown by click") << true << false;
        QTest::addRow("reading every question, shown by Enter") << true << true;
    }
    void hiddenAnswersAreNotGivenAway()
    {
        QFETCH(bool, readAloud);
        QFETCH(bool, byKey);
        open(2, readAloud, QString(), true);
        form->newTaskButton->click();
        QTest::keyClick(form.get(), Qt::Key_F5);
        QStringList expected{reading(false), reading(false)};
        if (!readAloud)
            expected.removeLast();
        QCOMPARE(recorder->calls, expected);
        if (byKey)
            QTest::keyClick(form.get(), Qt::Key_Return);
        else
            click(showAnswersRect().center());
        QVERIFY(form->task().answersShown());
        if (readAloud) {
            const QStringList answers = reading().section(u'|', 1).split(u'|');
            expected.append(QStringLiteral("say ") + answers.join(u'|'));
        }
        QCOMPARE(recorder->calls, expected);
        QTest::keyClick(form.get(), Qt::Key_F5);
        expected.append(reading());
        QCOMPARE(recorder->calls, expected);
    }

    // «Читать вопросы вслух» reads each new question as it appears; answering
    // stops the reading, and so does the end of the task.
    void readsEachQuestionAndStopsOnAnswer_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::addRow("answered by click") << false;
        QTest::addRow("answered by number key") << true;
    }
    void readsEachQuestionAndStopsOnAnswer()
    {
        QFETCH(bool, byKey);
        open(2, true);
        form->newTaskButton->click();
        QStringList expected{reading()};
        QCOMPARE(recorder->calls, expected);
        const QString first = form->task().question().text;
        answer(true, byKey);
        expected.append(QStringLiteral("stop"));
        QCOMPARE(recorder->calls, expected);
        // Nothing is read while the answer is being shown.
        QTest::keyClick(form.get(), Qt::Key_F5);
        QTest::mouseClick(form->speakButton, Qt::LeftButton);
        QCOMPARE(recorder->calls, expected);
        finishFeedback();
        expected.append(reading());
        QCOMPARE(recorder->calls, expected);
        QVERIFY(form->task().question().text != first);
        answer(true, byKey);
        finishFeedback(); // won
        QVERIFY(!form->task().playing());
        expected.append({QStringLiteral("stop"), QStringLiteral("stop")});
        QCOMPARE(recorder->calls, expected);
        QVERIFY(form->speakButton->isHidden());
        QTest::keyClick(form.get(), Qt::Key_F5);
        QCOMPARE(recorder->calls, expected);
    }

    // In learning mode the right card shown after a wrong answer is not read; the
    // next question is, when the pupil goes on.
    void learningModeReadsTheNextQuestion()
    {
        open(2, true);
        form->classroom().continueAfterWrong = true;
        form->newTaskButton->click();
        QStringList expected{reading()};
        const QString first = form->task().question().text;
        answer(false);
        expected.append(QStringLiteral("stop"));
        finishFeedback();
        QVERIFY(form->task().showingRight());
        QTest::mouseClick(form->speakButton, Qt::LeftButton);
        QCOMPARE(recorder->calls, expected);
        click(QPoint(5, 5)); // goes on
        QVERIFY(!form->task().showingRight());
        QVERIFY(form->task().question().text != first);
        expected.append(reading());
        QCOMPARE(recorder->calls, expected);
    }

    void stopsWhenTheTaskEnds_data()
    {
        QTest::addColumn<QString>("end");
        QTest::addRow("cancel by button") << "button";
        QTest::addRow("cancel by F2") << "F2";
        QTest::addRow("lost") << "wrong";
        QTest::addRow("window closed") << "close";
    }
    void stopsWhenTheTaskEnds()
    {
        QFETCH(QString, end);
        open(3, false);
        form->newTaskButton->click();
        QTest::keyClick(form.get(), Qt::Key_F5);
        QCOMPARE(recorder->calls, QStringList{reading()});
        if (end == u"button") {
            form->newTaskButton->click();
        } else if (end == u"F2") {
            QTest::keyClick(form.get(), Qt::Key_F2);
        } else if (end == u"wrong") {
            answer(false);
            finishFeedback();
        } else {
            form->close();
        }
        QVERIFY(!form->task().playing());
        QCOMPARE(recorder->calls.mid(1).first(), QStringLiteral("stop"));
        QVERIFY(!recorder->calls.mid(1).contains(reading()));
    }

    // Where the speaker cannot read, the button is disabled and says why; F5 and
    // the setting send nothing.
    void cannotRead_data()
    {
        QTest::addColumn<QString>("reason");
        QTest::addRow("no engine") << "Чтение вслух недоступно: не установлена программа синтеза речи.";
        QTest::addRow("no Russian voice") << "Чтение вслух недоступно: не установлен русский голос.";
        QTest::addRow("no sound output") << "Чтение вслух недоступно: нет вывода звука.";
    }
    void cannotRead()
    {
        QFETCH(QString, reason);
        open(2, true, reason);
        form->newTaskButton->click();
        QVERIFY(form->speakButton->isVisible());
        QVERIFY(!form->speakButton->isEnabled());
        QCOMPARE(form->speakButton->toolTip(), reason);
        QTest::keyClick(form.get(), Qt::Key_F5);
        QTest::mouseClick(form->speakButton, Qt::LeftButton);
        QVERIFY(!recorder->calls.contains(reading()));
        // F5 is left alone: the task goes on as before.
        QVERIFY(form->task().playing());
    }

    void noSpeakerAtAll()
    {
        seedLists(store.dataFolder(), {2});
        form = std::make_unique<PupilWindow>(store);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        form->newTaskButton->click();
        QVERIFY(!form->speakButton->isEnabled());
        QCOMPARE(form->speakButton->toolTip(), QStringLiteral("Чтение вслух недоступно."));
        QTest::keyClick(form.get(), Qt::Key_F5);
        QVERIFY(form->task().playing());
    }

    // A voice found while a question is on the board enables the button, and with
    // «Читать вопросы вслух» the question is read then.
    void voiceFoundDuringTheQuestion_data()
    {
        QTest::addColumn<bool>("readAloud");
        QTest::addRow("reading on request") << false;
        QTest::addRow("reading every question") << true;
    }
    void voiceFoundDuringTheQuestion()
    {
        QFETCH(bool, readAloud);
        open(2, readAloud, QStringLiteral("Поиск голоса для чтения вслух…"));
        form->newTaskButton->click();
        QVERIFY(!form->speakButton->isEnabled());
        QVERIFY(recorder->calls.isEmpty());
        recorder->becomeAvailable();
        QVERIFY(form->speakButton->isEnabled());
        QCOMPARE(form->speakButton->toolTip(), SpeakHint);
        QCOMPARE(recorder->calls, readAloud ? QStringList{reading()} : QStringList{});
    }

    // A speaker that finds out while reading that it cannot play (no sound
    // output) disables the button with its reason; nothing more is sent.
    void soundFailsDuringTheQuestion()
    {
        open(2, true);
        form->newTaskButton->click();
        QCOMPARE(recorder->calls, QStringList{reading()});
        recorder->becomeUnavailable(NoSoundHint);
        QVERIFY(form->speakButton->isVisible());
        QVERIFY(!form->speakButton->isEnabled());
        QCOMPARE(form->speakButton->toolTip(), NoSoundHint);
        QTest::keyClick(form.get(), Qt::Key_F5);
        QCOMPARE(recorder->calls, QStringList{reading()});
        answer(true);
        finishFeedback();
        QVERIFY(form->task().playing());
        // The next question is not sent either.
        for (const QString &call : recorder->calls.mid(1))
            QVERIFY2(!call.startsWith(QStringLiteral("say ")), qPrintable(call));
        QVERIFY(!form->speakButton->isEnabled());
        QCOMPARE(form->speakButton->toolTip(), NoSoundHint);
    }

    // The button stands on bare chalkboard whatever the question: nothing the
    // scene draws lies under it.
    void buttonOnFreeBoard_data()
    {
        QTest::addColumn<QSize>("picture"); // empty: the default picture
        QTest::addColumn<int>("textLength");
        QTest::addColumn<bool>("hidden");
        QTest::addRow("default picture") << QSize() << 20 << false;
        QTest::addRow("narrowest sheet") << QSize(40, 40) << 20 << false;
        QTest::addRow("widest tallest picture") << QSize(480, 300) << 20 << false;
        QTest::addRow("long question") << QSize() << 400 << false;
        QTest::addRow("long question, wide picture") << QSize(480, 120) << 400 << false;
        QTest::addRow("answers hidden") << QSize(480, 300) << 20 << true;
    }
    void buttonOnFreeBoard()
    {
        QFETCH(QSize, picture);
        QFETCH(int, textLength);
        QFETCH(bool, hidden);
        open(1, false);
        form->newTaskButton->click(); // the button is placed when it first shows
        const QRect button = form->speakButton->geometry();
        QCOMPARE(form->speakButton->parentWidget(), form->playArea);
        QVERIFY(form->playArea->rect().contains(button));

        Question question;
        question.text = QStringLiteral("Слово ").repeated(textLength / 6);
        question.answers = QStringList{"один", "два", "три", "четыре", "пять"};
        if (picture.isValid()) {
            question.defPicture = false;
            question.picture = QImage(picture, QImage::Format_RGB32);
            question.picture.fill(Qt::red);
        }
        QImage board(SceneWidth, SceneHeight, QImage::Format_RGB32);
        QImage drawn(SceneWidth, SceneHeight, QImage::Format_RGB32);
        {
            QPainter canvas(&board);
            canvas.drawImage(board.rect(), artwork.pictures().desk);
        }
        {
            SceneCanvas canvas(&drawn, artwork);
            drawScene(canvas, question);
            if (hidden)
                drawShowAnswersButton(canvas, question, true);
            else
                drawAnswers(canvas, question, question.answers, 0);
        }
        QCOMPARE(drawn.copy(button), board.copy(button));
    }
};

QTEST_MAIN(TestSpeechForm)
#include "tst_speechform.moc"
