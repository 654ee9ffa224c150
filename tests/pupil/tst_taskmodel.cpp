// The task without a window: questions come from an in-memory list, draws and the
// clock are fixed, so every rule is seen on its own.
#include "platform/VelmoError.h"
#include "pupil/TaskModel.h"
#include <QtTest>
#include <deque>

class TestTaskModel : public QObject
{
    Q_OBJECT

    PupilSettings Options;
    std::unique_ptr<TaskModel> Task;
    std::deque<int> Draws; // fixed draws; when empty, draws come from Fallback
    std::mt19937 Fallback{12345};
    qint64 Now = 0;
    int AnswerCount = 3;

    void Make(quint8 QCount, bool HideAnswers = false, bool RepeatWrong = true)
    {
        Options = PupilSettings();
        Options.questionCount = QCount;
        Options.hideAnswers = HideAnswers ? 1 : 0;
        Options.repeatWrong = RepeatWrong ? 1 : 0;
        Task = std::make_unique<TaskModel>(Options);
        Task->setRandomSource([this](int Range) {
            if (Draws.empty())
                return std::uniform_int_distribution<int>(0, Range - 1)(Fallback);
            const int draw = Draws.front() % Range;
            Draws.pop_front();
            return draw;
        });
        Task->setClock([this] { return Now; });
    }

    // Question N of the list: "QN" with the right answer "RN" and wrong ones "WN.k".
    QuestionReader Reader()
    {
        return [this](int N, TVQuery &Query) {
            Query.Text = QStringLiteral("Q%1").arg(N);
            Query.Answers.clear();
            for (int k = 0; k < AnswerCount; ++k)
                Query.Answers.append(k == 0 ? QStringLiteral("R%1").arg(N) : QStringLiteral("W%1.%2").arg(N).arg(k));
        };
    }

    void Start(int ListCount, int ListIndex = 0)
    {
        Task->start(ListIndex, QStringLiteral("/data/list.vqe"), ListCount, Reader());
    }

    // Presses and releases the right card, or the one after it.
    TaskModel::Release Answer(bool Right)
    {
        const quint8 card = Right ? Task->rightPos() : quint8((Task->rightPos() + 1) % Task->answers().size());
        Task->press(card);
        return Task->release(card);
    }

private Q_SLOTS:
    void init() { Draws.clear(); Now = 0; AnswerCount = 3; }

    void shuffleAnswers_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("draws");
        QTest::addColumn<QList<int>>("order"); // original index shown at each position
        QTest::addColumn<int>("rightPos");
        QTest::addRow("no collisions") << 3 << QList<int>{2, 0, 1} << QList<int>{1, 2, 0} << 2;
        QTest::addRow("all draw 1") << 3 << QList<int>{1, 1, 1} << QList<int>{2, 0, 1} << 1;
        QTest::addRow("collision wraps to 0") << 4 << QList<int>{3, 3, 0, 0} << QList<int>{1, 2, 3, 0} << 3;
        QTest::addRow("all draw 0 keep the order") << 5 << QList<int>{0, 0, 0, 0, 0} << QList<int>{0, 1, 2, 3, 4} << 0;
        QTest::addRow("one answer") << 1 << QList<int>{0} << QList<int>{0} << 0;
    }
    void shuffleAnswers()
    {
        QFETCH(int, count);
        QFETCH(QList<int>, draws);
        QFETCH(QList<int>, order);
        QFETCH(int, rightPos);
        Make(3);
        TStrLst answers;
        for (int i = 0; i < count; ++i)
            answers.append(QStringLiteral("A%1").arg(i));
        Draws.assign(draws.begin(), draws.end());
        TStrLst shuffled;
        quint8 right = 99;
        Task->shuffleAnswers(answers, shuffled, right);
        QVERIFY(Draws.empty());
        QCOMPARE(int(right), rightPos);
        TStrLst expected;
        for (int i : order)
            expected.append(answers[i]);
        QCOMPARE(shuffled, expected);
    }

    // A task played to its end: the counter before each answer and the outcome.
    void playedTask_data()
    {
        QTest::addColumn<int>("qCount");
        QTest::addColumn<int>("listCount");
        QTest::addColumn<QString>("answers"); // R right, W wrong
        QTest::addColumn<QStringList>("counters");
        QTest::addColumn<bool>("won");
        QTest::addRow("a list shorter than the setting") << 5 << 2 << "RR" << QStringList{"1 из 2", "2 из 2"} << true;
        QTest::addRow("one question wins at once") << 1 << 4 << "R" << QStringList{"1 из 1"} << true;
        QTest::addRow("a wrong answer ends the task") << 3 << 5 << "RW" << QStringList{"1 из 3", "2 из 3"} << false;
        QTest::addRow("the first answer wrong") << 3 << 5 << "W" << QStringList{"1 из 3"} << false;
    }
    void playedTask()
    {
        QFETCH(int, qCount);
        QFETCH(int, listCount);
        QFETCH(QString, answers);
        QFETCH(QStringList, counters);
        QFETCH(bool, won);
        Make(quint8(qCount));
        Start(listCount);
        QSet<QString> asked;
        for (int i = 0; i < answers.size(); ++i) {
            QVERIFY(Task->playing());
            QCOMPARE(Task->counterText(), counters[i]);
            QVERIFY2(!asked.contains(Task->question().Text), "no question comes twice within a task");
            asked.insert(Task->question().Text);
            QCOMPARE(Task->answers()[Task->rightPos()], Task->question().Answers[0]);
            QCOMPARE(Answer(answers[i] == u'R'), TaskModel::Release::Answered);
            QVERIFY(Task->inFeedback());
            QCOMPARE(Task->lastRight(), answers[i] == u'R');
            const TaskModel::Outcome outcome = Task->finishFeedback();
            if (i + 1 < answers.size())
                QCOMPARE(outcome, TaskModel::Outcome::NextQuestion);
            else
                QCOMPARE(outcome, won ? TaskModel::Outcome::Won : TaskModel::Outcome::Lost);
        }
        QVERIFY(!Task->playing());
    }

    // Press and release: only the same card, or the show-answers button while the
    // answers are hidden, does anything; nothing acts during a feedback.
    void pressAndRelease_data()
    {
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<int>("press");
        QTest::addColumn<int>("release");
        QTest::addColumn<int>("result"); // TRelease
        const int answered = int(TaskModel::Release::Answered);
        const int revealed = int(TaskModel::Release::Revealed);
        const int nothing = int(TaskModel::Release::Nothing);
        QTest::addRow("same card") << false << 1 << 1 << answered;
        QTest::addRow("another card") << false << 0 << 2 << nothing;
        QTest::addRow("pressed beside the cards") << false << int(PressedNothing) << 1 << nothing;
        QTest::addRow("a card past the last one") << false << 7 << 7 << nothing;
        QTest::addRow("show-answers button") << true << int(PressedShowAnswers) << int(PressedShowAnswers) << revealed;
        QTest::addRow("released beside the button") << true << int(PressedShowAnswers) << int(PressedNothing) << nothing;
        QTest::addRow("a card while hidden") << true << 0 << 0 << nothing;
    }
    void pressAndRelease()
    {
        QFETCH(bool, hidden);
        QFETCH(int, press);
        QFETCH(int, release);
        QFETCH(int, result);
        Make(3, hidden);
        Start(5);
        QCOMPARE(Task->answersShown(), !hidden);
        Task->press(quint8(press));
        QCOMPARE(int(Task->release(quint8(release))), result);
        QCOMPARE(Task->pressed(), PressedNothing);
        QCOMPARE(Task->inFeedback(), result == int(TaskModel::Release::Answered));
        QCOMPARE(Task->answersShown(), !hidden || result == int(TaskModel::Release::Revealed));
        if (Task->inFeedback()) {
            Task->press(0);
            QCOMPARE(Task->pressed(), PressedNothing);
            QCOMPARE(Task->release(0), TaskModel::Release::Nothing);
        }
    }

    // A wrong answer opens at most three more tasks with the same question, in the same
    // list only, and a cancel or the setting switched off drops the repeat.
    void repeatRule()
    {
        Make(3);
        Draws = {4};
        Start(8);
        QCOMPARE(Task->question().Text, QStringLiteral("Q4"));
        for (int showing = 1; showing <= 3; ++showing) {
            Answer(false);
            QCOMPARE(Task->finishFeedback(), TaskModel::Outcome::Lost);
            Start(8);
            QCOMPARE(Task->question().Text, QStringLiteral("Q4"));
            QCOMPARE(Task->repeatCount(), showing);
        }
        Answer(false);
        Task->finishFeedback();
        Start(8);
        QVERIFY(Task->question().Text != QStringLiteral("Q4"));
        QCOMPARE(Task->repeatCount(), 0);

        Answer(false);
        Task->finishFeedback();
        Start(8, 1); // a task in another list chooses at random, and the repeat is lost
        QCOMPARE(Task->repeatCount(), 0);
        Task->cancel();
        Start(8);
        QCOMPARE(Task->repeatCount(), 0);

        Answer(false);
        Task->finishFeedback();
        Options.repeatWrong = 0;
        Draws = {1, 1, 1, 1, 1}; // keeps off the missed question where the memory allows
        Start(8);
        QCOMPARE(Task->repeatCount(), 0);
    }

    // Learning mode: a wrong answer's feedback is followed by the showing of the right
    // card, then the task goes on; its end is a win only when every answer was right.
    void learningTask_data()
    {
        QTest::addColumn<int>("qCount");
        QTest::addColumn<QString>("answers"); // R right, W wrong
        QTest::addColumn<int>("end");         // TaskEnd
        QTest::addColumn<int>("rightCount");
        QTest::addRow("all right: won") << 3 << "RRR" << int(TaskEnd::Won) << 3;
        QTest::addRow("a wrong answer in the middle") << 3 << "RWR" << int(TaskEnd::Finished) << 2;
        QTest::addRow("the last answer wrong") << 3 << "RRW" << int(TaskEnd::Finished) << 2;
        QTest::addRow("all wrong") << 4 << "WWWW" << int(TaskEnd::Finished) << 0;
        QTest::addRow("one question, wrong") << 1 << "W" << int(TaskEnd::Finished) << 0;
    }
    void learningTask()
    {
        QFETCH(int, qCount);
        QFETCH(QString, answers);
        QFETCH(int, end);
        QFETCH(int, rightCount);
        Make(quint8(qCount));
        Task->setContinueAfterWrong(true);
        Start(8);
        QVERIFY(Task->learningMode());
        QSet<QString> asked;
        for (int i = 0; i < answers.size(); ++i) {
            const bool right = answers[i] == u'R';
            const bool last = i + 1 == answers.size();
            QVERIFY(!asked.contains(Task->question().Text));
            asked.insert(Task->question().Text);
            QCOMPARE(Task->counterText(), QStringLiteral("%1 из %2").arg(i + 1).arg(qCount));
            QCOMPARE(Answer(right), TaskModel::Release::Answered);
            QCOMPARE(Task->lastRight(), right);
            TaskModel::Outcome outcome = Task->finishFeedback();
            if (!right) {
                QCOMPARE(outcome, TaskModel::Outcome::ShowRight);
                QVERIFY(Task->showingRight());
                QVERIFY(Task->playing());
                // The cards take no answer while the right one is shown.
                Task->press(Task->rightPos());
                QCOMPARE(Task->release(Task->rightPos()), TaskModel::Release::Nothing);
                outcome = Task->finishShowRight();
                QVERIFY(!Task->showingRight());
            }
            if (!last)
                QCOMPARE(outcome, TaskModel::Outcome::NextQuestion);
            else
                QCOMPARE(outcome, end == int(TaskEnd::Won) ? TaskModel::Outcome::Won : TaskModel::Outcome::Finished);
        }
        QVERIFY(!Task->playing());
        QCOMPARE(int(Task->taskEnd()), end);
        QCOMPARE(Task->rightCount(), rightCount);
        QCOMPARE(Task->askedRecords().size(), answers.size());
    }

    // The setting is taken at the start: changed during a task, it acts from the next one.
    void learningModeTakenAtStart()
    {
        Make(3);
        Start(8);
        Task->setContinueAfterWrong(true);
        Answer(false);
        QCOMPARE(Task->finishFeedback(), TaskModel::Outcome::Lost);
        QCOMPARE(Task->taskEnd(), TaskEnd::Lost);
        Start(8);
        QVERIFY(Task->learningMode());
    }

    // Every question missed in a learning task is asked again at the start of the next
    // task in the list, in the order they were missed, each at most three more times,
    // and each counts in the memory as just asked.
    void learningRepeatsEveryMissedQuestion()
    {
        Make(4);
        Task->setContinueAfterWrong(true);
        Draws = {1, 0, 0, 0, 2, 0, 0, 0, 5, 0, 0, 0, 6}; // questions 1, 2, 5, 6 with their shuffles
        Start(10);
        const QString answers = QStringLiteral("WRWR");
        QStringList missed;
        for (const QChar a : answers) {
            if (a == u'W')
                missed.append(Task->question().Text);
            Answer(a == u'R');
            if (Task->finishFeedback() == TaskModel::Outcome::ShowRight)
                Task->finishShowRight();
        }
        QCOMPARE(missed, (QStringList{"Q1", "Q5"}));
        QCOMPARE(Task->taskEnd(), TaskEnd::Finished);

        for (int showing = 1; showing <= 3; ++showing) {
            Start(10);
            QCOMPARE(Task->question().Text, QStringLiteral("Q1"));
            QCOMPARE(Task->repeatCount(), showing);
            QCOMPARE(Options.asked[AskedCount - 1].questionIndex, 1);
            Answer(false);
            Task->finishFeedback();
            Task->finishShowRight();
            QCOMPARE(Task->question().Text, QStringLiteral("Q5"));
            QCOMPARE(Task->repeatCount(), showing);
            QCOMPARE(Options.asked[AskedCount - 1].questionIndex, 5);
            QCOMPARE(Options.asked[AskedCount - 2].questionIndex, 1);
            Answer(false);
            Task->finishFeedback();
            Task->finishShowRight();
            // The rest of the task is drawn at random, never a question asked in it.
            for (int i = 0; i < 2; ++i) {
                QVERIFY(Task->question().Text != QStringLiteral("Q1") && Task->question().Text != QStringLiteral("Q5"));
                QCOMPARE(Task->repeatCount(), 0);
                Answer(true);
                Task->finishFeedback();
            }
            QCOMPARE(Task->taskEnd(), TaskEnd::Finished);
        }
        // Missed at their third repeat, both are done with.
        Start(10);
        QVERIFY(Task->question().Text != QStringLiteral("Q1") && Task->question().Text != QStringLiteral("Q5"));
        QCOMPARE(Task->repeatCount(), 0);
    }

    // What a task asked: each question with the chosen card, whether it was right and
    // its time; a cancel leaves the question on the screen unanswered, timed to the cancel.
    void recordOfATask()
    {
        Make(3);
        Task->setContinueAfterWrong(true);
        Task->setWallClock([] { return QDateTime(QDate(2026, 3, 9), QTime(10, 5, 7)); });
        Draws = {3, 0, 0, 0};
        Start(8);
        QCOMPARE(Task->startedAt(), QDateTime(QDate(2026, 3, 9), QTime(10, 5, 7)));
        Now = 4200;
        Answer(false);
        const QString wrongCard = Task->answers()[(Task->rightPos() + 1) % 3];
        Now = 9000; // the right card shown
        Task->finishFeedback();
        Now = 12000;
        Task->finishShowRight();
        Now = 15500;
        Answer(true);
        Task->finishFeedback();
        Now = 16000;
        Task->stop();
        QCOMPARE(Task->taskEnd(), TaskEnd::Cancelled);
        QCOMPARE(Task->finalElapsed(), qint64(16000));
        const QList<AskedRecord> &record = Task->askedRecords();
        QCOMPARE(record.size(), 3);
        QCOMPARE(record[0].questionIndex, 3);
        QCOMPARE(record[0].text, QStringLiteral("Q3"));
        QCOMPARE(record[0].answer, wrongCard);
        QCOMPARE(record[0].result, AskedRecord::Result::Wrong);
        QCOMPARE(record[0].milliseconds, qint64(4200));
        QCOMPARE(record[1].answer, QString(record[1].text).replace(u'Q', u'R'));
        QCOMPARE(record[1].result, AskedRecord::Result::Right);
        QCOMPARE(record[1].milliseconds, qint64(3500));
        QCOMPARE(record[2].answer, QString());
        QCOMPARE(record[2].result, AskedRecord::Result::NotAnswered);
        QCOMPARE(record[2].milliseconds, qint64(500));
        QCOMPARE(Task->rightCount(), 1);
    }

    void clockCountsFromTheStart()
    {
        Make(3);
        Now = 1000;
        Start(3);
        Now = 68000;
        QCOMPARE(Task->elapsed(), qint64(67000));
        QCOMPARE(formatElapsed(Task->elapsed()), QStringLiteral("0:01:07"));
    }

    // A list that cannot give a question ends the task with a message naming the file.
    void unreadable_data()
    {
        QTest::addColumn<int>("listCount");
        QTest::addColumn<int>("answerCount");
        QTest::addColumn<QString>("message");
        QTest::addRow("no question") << 0 << 3 << "В файле /data/list.vqe нет ни одного вопроса.";
        QTest::addRow("no answer") << 4 << 0 << "у вопроса нет вариантов ответа";
    }
    void unreadable()
    {
        QFETCH(int, listCount);
        QFETCH(int, answerCount);
        QFETCH(QString, message);
        Make(3);
        AnswerCount = answerCount;
        try {
            Start(listCount);
            QFAIL("the start was not refused");
        } catch (const EVelmoError &Error) {
            QVERIFY2(Error.Message().contains(message), qPrintable(Error.Message()));
        }
        QVERIFY(!Task->playing());
        QVERIFY(Task->lastRight());
    }
};

QTEST_GUILESS_MAIN(TestTaskModel)
#include "tst_taskmodel.moc"
