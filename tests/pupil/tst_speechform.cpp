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
class TSpeechRecorder : public Speaker
{
public:
    QString Reason; // what unavailable() gives
    QStringList Calls;
    int Prepared = 0;

    void prepare() override { ++Prepared; }
    QString unavailable() const override { return Reason; }
    void say(const QStringList &Phrases) override { Calls.append(QStringLiteral("say ") + Phrases.join(u'|')); }
    void stop() override { Calls.append(QStringLiteral("stop")); }
    void BecomeAvailable()
    {
        Reason.clear();
        Q_EMIT availabilityChanged();
    }
    void BecomeUnavailable(const QString &Why)
    {
        Reason = Why;
        Q_EMIT availabilityChanged();
    }
};

const QString SpeakHint = QStringLiteral("Прочитать вопрос вслух (F5)");
const QString NoSoundHint = QStringLiteral("Чтение вслух недоступно: нет вывода звука.");

} // namespace

class TestSpeechForm : public QObject
{
    Q_OBJECT

    TMessageRecorder Unexpected;
    TListStore Store;
    std::unique_ptr<PupilWindow> Form;
    SettingsFolder Folder; // the program's settings folder, where the windows keep theirs
    SceneArtwork Artwork; // for the scenes a test draws itself
    TSpeechRecorder *Speaker = nullptr; // owned by Form

    // Opens the window on one list of Size questions with three answers each; the
    // answers are shown at once unless Hidden.
    void Open(int Size, bool ReadAloud, const QString &Unavailable = QString(), bool Hidden = false)
    {
        SeedLists(Store.DataFolder(), {Size});
        Form = std::make_unique<PupilWindow>(Store);
        auto speaker = std::make_unique<TSpeechRecorder>();
        speaker->Reason = Unavailable;
        Speaker = speaker.get();
        Form->setSpeaker(std::move(speaker));
        Form->settings().questionCount = quint8(Size);
        Form->settings().hideAnswers = Hidden ? 1 : 0;
        Form->classroom().readAloud = ReadAloud;
        Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form.get()));
    }

    QRect CardRect(int Position) { return CardRectOf(*Form, Position); }
    QRect ShowAnswersRect()
    {
        QRect r;
        Form->playArea->measure([&](SceneCanvas &canvas) { GetShowAnswersRect(canvas, Form->task().question(), r); });
        return r;
    }
    void Click(QPoint P)
    {
        QTest::mousePress(Form->playArea, Qt::LeftButton, {}, P);
        QTest::mouseRelease(Form->playArea, Qt::LeftButton, {}, P);
    }
    // Answers by a click on the card, or by its number key.
    void Answer(bool Right, bool ByKey = false)
    {
        const int right = Form->task().rightPos();
        const int card = Right ? right : (right + 1) % int(Form->task().answers().size());
        if (ByKey)
            QTest::keyClick(Form.get(), Qt::Key(Qt::Key_1 + card));
        else
            Click(CardRect(card).center());
    }
    void FinishFeedback()
    {
        QVERIFY(Form->feedbackTimer->isActive());
        for (int tick = 0; tick <= AnimFrames; ++tick)
            Form->feedbackTicked();
        QVERIFY(!Form->feedbackTimer->isActive());
    }

    // What is read for the question on the board with its answers in display
    // order, each after its place (the lists here have no signs to put into words).
    QString Reading(bool WithAnswers = true)
    {
        QStringList phrases{Form->task().question().Text};
        if (WithAnswers) {
            static const QStringList Places{"Ответ первый: ", "Ответ второй: ", "Ответ третий: "};
            for (int i = 0; i < Form->task().answers().size(); ++i)
                phrases.append(Places[i] + Form->task().answers()[i]);
        }
        return QStringLiteral("say ") + phrases.join(u'|');
    }

private Q_SLOTS:
    void initTestCase()
    {
        Store.StartStore();
        Folder = SettingsFolder::ofProgram();
    }
    void init() { QFile::remove(settingsFilePath(Folder)); }
    void cleanup()
    {
        Speaker = nullptr;
        Form.reset();
        QVERIFY2(Unexpected.Texts().isEmpty(), qPrintable(Unexpected.Texts().join(u'|')));
    }

    // The button shows only with a question on the board, so the idle window
    // looks as it always did; the speaker starts looking for its voice then.
    void buttonShowsWithTheQuestion()
    {
        Open(2, false);
        QVERIFY(Form->speakButton->isHidden());
        QCOMPARE(Speaker->Prepared, 0);
        Form->newTaskButton->click();
        QVERIFY(Form->speakButton->isVisible());
        QCOMPARE(Speaker->Prepared, 1);
        QVERIFY(Form->speakButton->isEnabled());
        QCOMPARE(Form->speakButton->toolTip(), SpeakHint);
        QCOMPARE(Form->speakButton->focusPolicy(), Qt::NoFocus);
        Form->newTaskButton->click(); // cancel
        QVERIFY(Form->speakButton->isHidden());
        Form->newTaskButton->click();
        QCOMPARE(Speaker->Prepared, 1);
        QVERIFY(Speaker->Calls.size() <= 2); // only the stop of the cancel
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
        Open(2, false);
        Form->newTaskButton->click();
        QVERIFY(Speaker->Calls.isEmpty());
        if (byKey)
            QTest::keyClick(Form.get(), Qt::Key_F5);
        else
            QTest::mouseClick(Form->speakButton, Qt::LeftButton);
        const TStrLst answers = Form->task().answers();
        QCOMPARE(Speaker->Calls, QStringList{Reading()});
        QCOMPARE(Speaker->Calls.front(),
                 QStringLiteral("say ") + Form->task().question().Text + QStringLiteral("|Ответ первый: ") + answers[0]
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
        Open(2, readAloud, QString(), true);
        Form->newTaskButton->click();
        QTest::keyClick(Form.get(), Qt::Key_F5);
        QStringList expected{Reading(false), Reading(false)};
        if (!readAloud)
            expected.removeLast();
        QCOMPARE(Speaker->Calls, expected);
        if (byKey)
            QTest::keyClick(Form.get(), Qt::Key_Return);
        else
            Click(ShowAnswersRect().center());
        QVERIFY(Form->task().answersShown());
        if (readAloud) {
            const QStringList answers = Reading().section(u'|', 1).split(u'|');
            expected.append(QStringLiteral("say ") + answers.join(u'|'));
        }
        QCOMPARE(Speaker->Calls, expected);
        QTest::keyClick(Form.get(), Qt::Key_F5);
        expected.append(Reading());
        QCOMPARE(Speaker->Calls, expected);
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
        Open(2, true);
        Form->newTaskButton->click();
        QStringList expected{Reading()};
        QCOMPARE(Speaker->Calls, expected);
        const QString first = Form->task().question().Text;
        Answer(true, byKey);
        expected.append(QStringLiteral("stop"));
        QCOMPARE(Speaker->Calls, expected);
        // Nothing is read while the answer is being shown.
        QTest::keyClick(Form.get(), Qt::Key_F5);
        QTest::mouseClick(Form->speakButton, Qt::LeftButton);
        QCOMPARE(Speaker->Calls, expected);
        FinishFeedback();
        expected.append(Reading());
        QCOMPARE(Speaker->Calls, expected);
        QVERIFY(Form->task().question().Text != first);
        Answer(true, byKey);
        FinishFeedback(); // won
        QVERIFY(!Form->task().playing());
        expected.append({QStringLiteral("stop"), QStringLiteral("stop")});
        QCOMPARE(Speaker->Calls, expected);
        QVERIFY(Form->speakButton->isHidden());
        QTest::keyClick(Form.get(), Qt::Key_F5);
        QCOMPARE(Speaker->Calls, expected);
    }

    // In learning mode the right card shown after a wrong answer is not read; the
    // next question is, when the pupil goes on.
    void learningModeReadsTheNextQuestion()
    {
        Open(2, true);
        Form->classroom().continueAfterWrong = true;
        Form->newTaskButton->click();
        QStringList expected{Reading()};
        const QString first = Form->task().question().Text;
        Answer(false);
        expected.append(QStringLiteral("stop"));
        FinishFeedback();
        QVERIFY(Form->task().showingRight());
        QTest::mouseClick(Form->speakButton, Qt::LeftButton);
        QCOMPARE(Speaker->Calls, expected);
        Click(QPoint(5, 5)); // goes on
        QVERIFY(!Form->task().showingRight());
        QVERIFY(Form->task().question().Text != first);
        expected.append(Reading());
        QCOMPARE(Speaker->Calls, expected);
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
        Open(3, false);
        Form->newTaskButton->click();
        QTest::keyClick(Form.get(), Qt::Key_F5);
        QCOMPARE(Speaker->Calls, QStringList{Reading()});
        if (end == u"button") {
            Form->newTaskButton->click();
        } else if (end == u"F2") {
            QTest::keyClick(Form.get(), Qt::Key_F2);
        } else if (end == u"wrong") {
            Answer(false);
            FinishFeedback();
        } else {
            Form->close();
        }
        QVERIFY(!Form->task().playing());
        QCOMPARE(Speaker->Calls.mid(1).first(), QStringLiteral("stop"));
        QVERIFY(!Speaker->Calls.mid(1).contains(Reading()));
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
        Open(2, true, reason);
        Form->newTaskButton->click();
        QVERIFY(Form->speakButton->isVisible());
        QVERIFY(!Form->speakButton->isEnabled());
        QCOMPARE(Form->speakButton->toolTip(), reason);
        QTest::keyClick(Form.get(), Qt::Key_F5);
        QTest::mouseClick(Form->speakButton, Qt::LeftButton);
        QVERIFY(!Speaker->Calls.contains(Reading()));
        // F5 is left alone: the task goes on as before.
        QVERIFY(Form->task().playing());
    }

    void noSpeakerAtAll()
    {
        SeedLists(Store.DataFolder(), {2});
        Form = std::make_unique<PupilWindow>(Store);
        Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form.get()));
        Form->newTaskButton->click();
        QVERIFY(!Form->speakButton->isEnabled());
        QCOMPARE(Form->speakButton->toolTip(), QStringLiteral("Чтение вслух недоступно."));
        QTest::keyClick(Form.get(), Qt::Key_F5);
        QVERIFY(Form->task().playing());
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
        Open(2, readAloud, QStringLiteral("Поиск голоса для чтения вслух…"));
        Form->newTaskButton->click();
        QVERIFY(!Form->speakButton->isEnabled());
        QVERIFY(Speaker->Calls.isEmpty());
        Speaker->BecomeAvailable();
        QVERIFY(Form->speakButton->isEnabled());
        QCOMPARE(Form->speakButton->toolTip(), SpeakHint);
        QCOMPARE(Speaker->Calls, readAloud ? QStringList{Reading()} : QStringList{});
    }

    // A speaker that finds out while reading that it cannot play (no sound
    // output) disables the button with its reason; nothing more is sent.
    void soundFailsDuringTheQuestion()
    {
        Open(2, true);
        Form->newTaskButton->click();
        QCOMPARE(Speaker->Calls, QStringList{Reading()});
        Speaker->BecomeUnavailable(NoSoundHint);
        QVERIFY(Form->speakButton->isVisible());
        QVERIFY(!Form->speakButton->isEnabled());
        QCOMPARE(Form->speakButton->toolTip(), NoSoundHint);
        QTest::keyClick(Form.get(), Qt::Key_F5);
        QCOMPARE(Speaker->Calls, QStringList{Reading()});
        Answer(true);
        FinishFeedback();
        QVERIFY(Form->task().playing());
        // The next question is not sent either.
        for (const QString &call : Speaker->Calls.mid(1))
            QVERIFY2(!call.startsWith(QStringLiteral("say ")), qPrintable(call));
        QVERIFY(!Form->speakButton->isEnabled());
        QCOMPARE(Form->speakButton->toolTip(), NoSoundHint);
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
        Open(1, false);
        Form->newTaskButton->click(); // the button is placed when it first shows
        const QRect button = Form->speakButton->geometry();
        QCOMPARE(Form->speakButton->parentWidget(), Form->playArea);
        QVERIFY(Form->playArea->rect().contains(button));

        TVQuery query;
        query.Text = QStringLiteral("Слово ").repeated(textLength / 6);
        query.Answers = QStringList{"один", "два", "три", "четыре", "пять"};
        if (picture.isValid()) {
            query.DefPicture = false;
            query.Picture = QImage(picture, QImage::Format_RGB32);
            query.Picture.fill(Qt::red);
        }
        QImage board(SceneWidth, SceneHeight, QImage::Format_RGB32);
        QImage drawn(SceneWidth, SceneHeight, QImage::Format_RGB32);
        {
            QPainter canvas(&board);
            canvas.drawImage(board.rect(), Artwork.pictures().desk);
        }
        {
            SceneCanvas canvas(&drawn, Artwork);
            DrawScene(canvas, query);
            if (hidden)
                DrawShowAnswersButton(canvas, query, true);
            else
                DrawAnswers(canvas, query, query.Answers, 0);
        }
        QCOMPARE(drawn.copy(button), board.copy(button));
    }
};

QTEST_MAIN(TestSpeechForm)
#include "tst_speechform.moc"
