// The task without a window: questions come from an in-memory list, draws and the
// clock are fixed, so every rule is seen on its own.
#include "platform/VelmoError.h"
#include "pupil/TaskModel.h"
#include <QtTest>
#include <deque>

class TestTaskModel : public QObject
{
    Q_OBJECT

    TOptRec Options;
    std::unique_ptr<TTaskModel> Task;
    std::deque<int> Draws; // fixed draws; when empty, draws come from Fallback
    std::mt19937 Fallback{12345};
    qint64 Now = 0;
    int AnswerCount = 3;

    void Make(quint8 QCount, bool HideAnswers = false, bool RepeatWrong = true)
    {
        Options = TOptRec();
        Options.QCount = QCount;
        Options.HideAnswers = HideAnswers ? 1 : 0;
        Options.RepeatWrong = RepeatWrong ? 1 : 0;
        Task = std::make_unique<TTaskModel>(Options);
        Task->SetRandomSource([this](int Range) {
            if (Draws.empty())
                return std::uniform_int_distribution<int>(0, Range - 1)(Fallback);
            const int draw = Draws.front() % Range;
            Draws.pop_front();
            return draw;
        });
        Task->SetClock([this] { return Now; });
    }

    // Question N of the list: "QN" with the right answer "RN" and wrong ones "WN.k".
    TQuestionReader Reader()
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
        Task->Start(ListIndex, QStringLiteral("/data/list.vqe"), ListCount, Reader());
    }

    // Presses and releases the right card, or the one after it.
    TTaskModel::TRelease Answer(bool Right)
    {
        const quint8 card = Right ? Task->RightPos() : quint8((Task->RightPos() + 1) % Task->Answers().size());
        Task->Press(card);
        return Task->Release(card);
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
        Task->ShuffleAnswers(answers, shuffled, right);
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
            QVERIFY(Task->Playing());
            QCOMPARE(Task->CounterText(), counters[i]);
            QVERIFY2(!asked.contains(Task->Query().Text), "no question comes twice within a task");
            asked.insert(Task->Query().Text);
            QCOMPARE(Task->Answers()[Task->RightPos()], Task->Query().Answers[0]);
            QCOMPARE(Answer(answers[i] == u'R'), TTaskModel::TRelease::Answered);
            QVERIFY(Task->InFeedback());
            QCOMPARE(Task->LastRight(), answers[i] == u'R');
            const TTaskModel::TOutcome outcome = Task->FinishFeedback();
            if (i + 1 < answers.size())
                QCOMPARE(outcome, TTaskModel::TOutcome::NextQuestion);
            else
                QCOMPARE(outcome, won ? TTaskModel::TOutcome::Won : TTaskModel::TOutcome::Lost);
        }
        QVERIFY(!Task->Playing());
    }

    // Press and release: only the same card, or the show-answers button while the
    // answers are hidden, does anything; nothing acts during a feedback.
    void pressAndRelease_data()
    {
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<int>("press");
        QTest::addColumn<int>("release");
        QTest::addColumn<int>("result"); // TRelease
        const int answered = int(TTaskModel::TRelease::Answered);
        const int revealed = int(TTaskModel::TRelease::Revealed);
        const int nothing = int(TTaskModel::TRelease::Nothing);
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
        QCOMPARE(Task->AnswersShown(), !hidden);
        Task->Press(quint8(press));
        QCOMPARE(int(Task->Release(quint8(release))), result);
        QCOMPARE(Task->Pressed(), PressedNothing);
        QCOMPARE(Task->InFeedback(), result == int(TTaskModel::TRelease::Answered));
        QCOMPARE(Task->AnswersShown(), !hidden || result == int(TTaskModel::TRelease::Revealed));
        if (Task->InFeedback()) {
            Task->Press(0);
            QCOMPARE(Task->Pressed(), PressedNothing);
            QCOMPARE(Task->Release(0), TTaskModel::TRelease::Nothing);
        }
    }

    // A wrong answer opens at most three more tasks with the same question, in the same
    // list only, and a cancel or the setting switched off drops the repeat.
    void repeatRule()
    {
        Make(3);
        Draws = {4};
        Start(8);
        QCOMPARE(Task->Query().Text, QStringLiteral("Q4"));
        for (int showing = 1; showing <= 3; ++showing) {
            Answer(false);
            QCOMPARE(Task->FinishFeedback(), TTaskModel::TOutcome::Lost);
            Start(8);
            QCOMPARE(Task->Query().Text, QStringLiteral("Q4"));
            QCOMPARE(Task->RepeatCount(), showing);
        }
        Answer(false);
        Task->FinishFeedback();
        Start(8);
        QVERIFY(Task->Query().Text != QStringLiteral("Q4"));
        QCOMPARE(Task->RepeatCount(), 0);

        Answer(false);
        Task->FinishFeedback();
        Start(8, 1); // a task in another list chooses at random, and the repeat is lost
        QCOMPARE(Task->RepeatCount(), 0);
        Task->Cancel();
        Start(8);
        QCOMPARE(Task->RepeatCount(), 0);

        Answer(false);
        Task->FinishFeedback();
        Options.RepeatWrong = 0;
        Draws = {1, 1, 1, 1, 1}; // keeps off the missed question where the memory allows
        Start(8);
        QCOMPARE(Task->RepeatCount(), 0);
    }

    void clockCountsFromTheStart()
    {
        Make(3);
        Now = 1000;
        Start(3);
        Now = 68000;
        QCOMPARE(Task->Elapsed(), qint64(67000));
        QCOMPARE(FormatElapsed(Task->Elapsed()), QStringLiteral("0:01:07"));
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
        QVERIFY(!Task->Playing());
        QVERIFY(Task->LastRight());
    }
};

QTEST_GUILESS_MAIN(TestTaskModel)
#include "tst_taskmodel.moc"
