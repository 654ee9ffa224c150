// The task without a window: questions come from an in-memory list, draws and the
// clock are fixed, so every rule is seen on its own.
#include "platform/VelmoError.h"
#include "pupil/TaskModel.h"
#include <QtTest>
#include <deque>

class TestTaskModel : public QObject
{
    Q_OBJECT

    PupilSettings options;
    std::unique_ptr<TaskModel> task;
    std::deque<int> queuedDraws; // fixed draws; when empty, draws come from fallback
    std::mt19937 fallback{12345};
    qint64 now = 0;
    int answersPerQuestion = 3;

    void make(quint8 qCount, bool hideAnswers = false, bool repeatWrong = true)
    {
        options = PupilSettings();
        options.questionCount = qCount;
        options.hideAnswers = hideAnswers ? 1 : 0;
        options.repeatWrong = repeatWrong ? 1 : 0;
        task = std::make_unique<TaskModel>(options);
        task->setRandomSource([this](int range) {
            if (queuedDraws.empty())
                return std::uniform_int_distribution<int>(0, range - 1)(fallback);
            const int draw = queuedDraws.front() % range;
            queuedDraws.pop_front();
            return draw;
        });
        task->setClock([this] { return now; });
    }

    // Question questionNo of the list: "QN" with the right answer "RN" and wrong ones "WN.k".
    QuestionReader reader()
    {
        return [this](int questionNo, Question &question) {
            question.text = QStringLiteral("Q%1").arg(questionNo);
            question.answers.clear();
            for (int k = 0; k < answersPerQuestion; ++k)
                question.answers.append(k == 0 ? QStringLiteral("R%1").arg(questionNo) : QStringLiteral("W%1.%2").arg(questionNo).arg(k));
        };
    }

    void start(int listCount, int listIndex = 0)
    {
        task->start(listIndex, QStringLiteral("/data/list.vqe"), listCount, reader());
    }

    // Presses and releases the right card, or the one after it.
    TaskModel::Release answer(bool right)
    {
        const quint8 card = right ? task->rightPos() : quint8((task->rightPos() + 1) % task->answers().size());
        task->press(card);
        return task->release(card);
    }

private Q_SLOTS:
    void init() { queuedDraws.clear(); now = 0; answersPerQuestion = 3; }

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
        make(3);
        QStringList answers;
        for (int i = 0; i < count; ++i)
            answers.append(QStringLiteral("A%1").arg(i));
        queuedDraws.assign(draws.begin(), draws.end());
        QStringList shuffled;
        quint8 right = 99;
        task->shuffleAnswers(answers, shuffled, right);
        QVERIFY(queuedDraws.empty());
        QCOMPARE(int(right), rightPos);
        QStringList expected;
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
        make(quint8(qCount));
        start(listCount);
        QSet<QString> asked;
        for (int i = 0; i < answers.size(); ++i) {
            QVERIFY(task->playing());
            QCOMPARE(task->counterText(), counters[i]);
            QVERIFY2(!asked.contains(task->question().text), "no question comes twice within a task");
            asked.insert(task->question().text);
            QCOMPARE(task->answers()[task->rightPos()], task->question().answers[0]);
            QCOMPARE(answer(answers[i] == u'R'), TaskModel::Release::Answered);
            QVERIFY(task->inFeedback());
            QCOMPARE(task->lastRight(), answers[i] == u'R');
            const TaskModel::Outcome outcome = task->finishFeedback();
            if (i + 1 < answers.size())
                QCOMPARE(outcome, TaskModel::Outcome::NextQuestion);
            else
                QCOMPARE(outcome, won ? TaskModel::Outcome::Won : TaskModel::Outcome::Lost);
        }
        QVERIFY(!task->playing());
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
        make(3, hidden);
        start(5);
        QCOMPARE(task->answersShown(), !hidden);
        task->press(quint8(press));
        QCOMPARE(int(task->release(quint8(release))), result);
        QCOMPARE(task->pressed(), PressedNothing);
        QCOMPARE(task->inFeedback(), result == int(TaskModel::Release::Answered));
        QCOMPARE(task->answersShown(), !hidden || result == int(TaskModel::Release::Revealed));
        if (task->inFeedback()) {
            task->press(0);
            QCOMPARE(task->pressed(), PressedNothing);
            QCOMPARE(task->release(0), TaskModel::Release::Nothing);
        }
    }

    // A wrong answer opens at most three more tasks with the same question, in the same
    // list only, and a cancel or the setting switched off drops the repeat.
    void repeatRule()
    {
        make(3);
        queuedDraws = {4};
        start(8);
        QCOMPARE(task->question().text, QStringLiteral("Q4"));
        for (int showing = 1; showing <= 3; ++showing) {
            answer(false);
            QCOMPARE(task->finishFeedback(), TaskModel::Outcome::Lost);
            start(8);
            QCOMPARE(task->question().text, QStringLiteral("Q4"));
            QCOMPARE(task->repeatCount(), showing);
        }
        answer(false);
        task->finishFeedback();
        start(8);
        QVERIFY(task->question().text != QStringLiteral("Q4"));
        QCOMPARE(task->repeatCount(), 0);

        answer(false);
        task->finishFeedback();
        start(8, 1); // a task in another list chooses at random, and the repeat is lost
        QCOMPARE(task->repeatCount(), 0);
        task->cancel();
        start(8);
        QCOMPARE(task->repeatCount(), 0);

        answer(false);
        task->finishFeedback();
        options.repeatWrong = 0;
        queuedDraws = {1, 1, 1, 1, 1}; // keeps off the missed question where the memory allows
        start(8);
        QCOMPARE(task->repeatCount(), 0);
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
        make(quint8(qCount));
        task->setContinueAfterWrong(true);
        start(8);
        QVERIFY(task->learningMode());
        QSet<QString> asked;
        for (int i = 0; i < answers.size(); ++i) {
            const bool right = answers[i] == u'R';
            const bool last = i + 1 == answers.size();
            QVERIFY(!asked.contains(task->question().text));
            asked.insert(task->question().text);
            QCOMPARE(task->counterText(), QStringLiteral("%1 из %2").arg(i + 1).arg(qCount));
            QCOMPARE(answer(right), TaskModel::Release::Answered);
            QCOMPARE(task->lastRight(), right);
            TaskModel::Outcome outcome = task->finishFeedback();
            if (!right) {
                QCOMPARE(outcome, TaskModel::Outcome::ShowRight);
                QVERIFY(task->showingRight());
                QVERIFY(task->playing());
                // The cards take no answer while the right one is shown.
                task->press(task->rightPos());
                QCOMPARE(task->release(task->rightPos()), TaskModel::Release::Nothing);
                outcome = task->finishShowRight();
                QVERIFY(!task->showingRight());
            }
            if (!last)
                QCOMPARE(outcome, TaskModel::Outcome::NextQuestion);
            else
                QCOMPARE(outcome, end == int(TaskEnd::Won) ? TaskModel::Outcome::Won : TaskModel::Outcome::Finished);
        }
        QVERIFY(!task->playing());
        QCOMPARE(int(task->taskEnd()), end);
        QCOMPARE(task->rightCount(), rightCount);
        QCOMPARE(task->askedRecords().size(), answers.size());
    }

    // The setting is taken at the start: changed during a task, it acts from the next one.
    void learningModeTakenAtStart()
    {
        make(3);
        start(8);
        task->setContinueAfterWrong(true);
        answer(false);
        QCOMPARE(task->finishFeedback(), TaskModel::Outcome::Lost);
        QCOMPARE(task->taskEnd(), TaskEnd::Lost);
        start(8);
        QVERIFY(task->learningMode());
    }

    // Every question missed in a learning task is asked again at the start of the next
    // task in the list, in the order they were missed, each at most three more times,
    // and each counts in the memory as just asked.
    void learningRepeatsEveryMissedQuestion()
    {
        make(4);
        task->setContinueAfterWrong(true);
        queuedDraws = {1, 0, 0, 0, 2, 0, 0, 0, 5, 0, 0, 0, 6}; // questions 1, 2, 5, 6 with their shuffles
        start(10);
        const QString answers = QStringLiteral("WRWR");
        QStringList missed;
        for (const QChar a : answers) {
            if (a == u'W')
                missed.append(task->question().text);
            answer(a == u'R');
            if (task->finishFeedback() == TaskModel::Outcome::ShowRight)
                task->finishShowRight();
        }
        QCOMPARE(missed, (QStringList{"Q1", "Q5"}));
        QCOMPARE(task->taskEnd(), TaskEnd::Finished);

        for (int showing = 1; showing <= 3; ++showing) {
            start(10);
            QCOMPARE(task->question().text, QStringLiteral("Q1"));
            QCOMPARE(task->repeatCount(), showing);
            QCOMPARE(options.asked[AskedCount - 1].questionIndex, 1);
            answer(false);
            task->finishFeedback();
            task->finishShowRight();
            QCOMPARE(task->question().text, QStringLiteral("Q5"));
            QCOMPARE(task->repeatCount(), showing);
            QCOMPARE(options.asked[AskedCount - 1].questionIndex, 5);
            QCOMPARE(options.asked[AskedCount - 2].questionIndex, 1);
            answer(false);
            task->finishFeedback();
            task->finishShowRight();
            // The rest of the task is drawn at random, never a question asked in it.
            for (int i = 0; i < 2; ++i) {
                QVERIFY(task->question().text != QStringLiteral("Q1") && task->question().text != QStringLiteral("Q5"));
                QCOMPARE(task->repeatCount(), 0);
                answer(true);
                task->finishFeedback();
            }
            QCOMPARE(task->taskEnd(), TaskEnd::Finished);
        }
        // Missed at their third repeat, both are done with.
        start(10);
        QVERIFY(task->question().text != QStringLiteral("Q1") && task->question().text != QStringLiteral("Q5"));
        QCOMPARE(task->repeatCount(), 0);
    }

    // What a task asked: each question with the chosen card, whether it was right and
    // its time; a cancel leaves the question on the screen unanswered, timed to the cancel.
    void recordOfATask()
    {
        make(3);
        task->setContinueAfterWrong(true);
        task->setWallClock([] { return QDateTime(QDate(2026, 3, 9), QTime(10, 5, 7)); });
        queuedDraws = {3, 0, 0, 0};
        start(8);
        QCOMPARE(task->startedAt(), QDateTime(QDate(2026, 3, 9), QTime(10, 5, 7)));
        now = 4200;
        answer(false);
        const QString wrongCard = task->answers()[(task->rightPos() + 1) % 3];
        now = 9000; // the right card shown
        task->finishFeedback();
        now = 12000;
        task->finishShowRight();
        now = 15500;
        answer(true);
        task->finishFeedback();
        now = 16000;
        task->stop();
        QCOMPARE(task->taskEnd(), TaskEnd::Cancelled);
        QCOMPARE(task->finalElapsed(), qint64(16000));
        const QList<AskedRecord> &record = task->askedRecords();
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
        QCOMPARE(task->rightCount(), 1);
    }

    void clockCountsFromTheStart()
    {
        make(3);
        now = 1000;
        start(3);
        now = 68000;
        QCOMPARE(task->elapsed(), qint64(67000));
        QCOMPARE(formatElapsed(task->elapsed()), QStringLiteral("0:01:07"));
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
        make(3);
        answersPerQuestion = answerCount;
        try {
            start(listCount);
            QFAIL("the start was not refused");
        } catch (const VelmoError &error) {
            QVERIFY2(error.message().contains(message), qPrintable(error.message()));
        }
        QVERIFY(!task->playing());
        QVERIFY(task->lastRight());
    }
};

QTEST_GUILESS_MAIN(TestTaskModel)
#include "tst_taskmodel.moc"
