// The adaptive choice of questions without a window: a pupil's history made from a
// journal fixture, tasks drawn from it with a fixed random source, and journals that
// cannot serve, which leave the random draw exactly as it is.
#include "PupilFixture.h"
#include "pupil/QuestionScheduler.h"
#include "pupil/TaskModel.h"
#include "store/JournalCsv.h"
#include <QTemporaryDir>
#include <QTest>
#include <random>

namespace {

constexpr int ListSize = 26;
const QString ListFile = QStringLiteral("0.vqe");
const QString Pupil = QStringLiteral("Петя");
const QDateTime Now(QDate(2026, 12, 17), QTime(10, 0));

QString text(int question)
{
    return fixture::questionText(0, question);
}

QString rightAnswer(int question)
{
    return QStringLiteral("Верно 0.%1").arg(question);
}

QList<QuestionKey> listKeys(int count = ListSize)
{
    QList<QuestionKey> keys;
    for (int q = 0; q < count; ++q)
        keys.append({text(q), rightAnswer(q)});
    return keys;
}

// One answered row of the journal, as the pupil program writes it.
JournalRow answerRow(int question, bool right, const QDateTime &when, const QString &pupil = Pupil,
                     const QString &file = ListFile)
{
    JournalRow row;
    row.date = when.toString(QLatin1String(JournalDateFormat));
    row.time = when.toString(QLatin1String(JournalTimeFormat));
    row.pupil = pupil;
    row.list = QStringLiteral("Тема 0");
    row.file = file;
    row.number = question + 1;
    row.question = text(question);
    row.answer = right ? rightAnswer(question) : QStringLiteral("Ответ 1");
    row.verdict = right ? JournalVerdict::Right : JournalVerdict::Wrong;
    row.outcome = QStringLiteral("завершено");
    row.taskTime = QStringLiteral("0:01:00");
    row.rightAnswer = rightAnswer(question);
    row.place = 1;
    return row;
}

// A journal of rows given as (question, right) an hour apart, ending an hour before Now.
Journal journalOf(const QList<std::pair<int, bool>> &answers)
{
    Journal journal;
    QDateTime when = Now.addSecs(-3600 * answers.size());
    for (const auto &[question, right] : answers) {
        journal.rows.append(answerRow(question, right, when));
        when = when.addSecs(3600);
    }
    return journal;
}

// The pupil has seen the whole list once, right, and then missed `missed` three times.
Journal missedThreeTimes(int missed)
{
    QList<std::pair<int, bool>> answers;
    for (int q = 0; q < ListSize; ++q)
        answers.append({q, true});
    for (int i = 0; i < 3; ++i)
        answers.append({missed, false});
    return journalOf(answers);
}

} // namespace

Q_DECLARE_METATYPE(JournalRow)

class TestScheduler : public QObject
{
    Q_OBJECT

    PupilSettings settings;
    QuestionScheduler scheduler;
    std::unique_ptr<TaskModel> task;
    std::mt19937 generator;

    RandomDraw fixedRandom()
    {
        return [this](int range) { return std::uniform_int_distribution<int>(0, range - 1)(generator); };
    }

    void makeTask(quint8 questionCount, bool learningMode = true, bool repeatWrong = true, unsigned seed = 7)
    {
        settings = PupilSettings();
        settings.questionCount = questionCount;
        settings.hideAnswers = 0;
        settings.repeatWrong = repeatWrong ? 1 : 0;
        generator.seed(seed);
        task = std::make_unique<TaskModel>(settings);
        task->setRandomSource(fixedRandom());
        task->setClock([] { return qint64(0); });
        task->setWallClock([] { return Now; });
        task->setContinueAfterWrong(learningMode);
    }

    QuestionReader reader()
    {
        return [](int question, Question &shown) {
            shown.text = text(question);
            shown.answers = QStringList{rightAnswer(question), QStringLiteral("Ответ 1"), QStringLiteral("Ответ 2")};
        };
    }

    // Plays one task to its end; wrong(q) tells which questions the pupil misses.
    // Gives the questions asked.
    QList<int> playTask(const std::function<bool(int)> &wrong)
    {
        task->start(0, QStringLiteral("/data/0.vqe"), ListSize, reader());
        QList<int> asked;
        while (task->playing()) {
            const int question = task->askedRecords().last().questionIndex;
            asked.append(question);
            const bool right = !wrong(question);
            const quint8 card = right ? task->rightPos() : quint8((task->rightPos() + 1) % task->answers().size());
            task->press(card);
            task->release(card);
            if (task->finishFeedback() == TaskModel::Outcome::ShowRight)
                task->finishShowRight();
        }
        return asked;
    }

private Q_SLOTS:
    // A question missed three times comes in the next task, at once, whatever the
    // draws; with the repeat rule off too, and in a task of one question.
    void missedComesNext_data()
    {
        QTest::addColumn<int>("questionCount");
        QTest::addColumn<bool>("repeatWrong");
        QTest::addColumn<unsigned>("seed");
        QTest::addRow("five questions") << 5 << true << 1u;
        QTest::addRow("five questions, other draws") << 5 << true << 99u;
        QTest::addRow("repeat rule off") << 5 << false << 3u;
        QTest::addRow("one question") << 1 << true << 5u;
    }
    void missedComesNext()
    {
        QFETCH(int, questionCount);
        QFETCH(bool, repeatWrong);
        QFETCH(unsigned, seed);
        makeTask(quint8(questionCount), true, repeatWrong, seed);
        scheduler.setHistory(listHistory(missedThreeTimes(17), Pupil, ListFile, listKeys()));
        task->setScheduler(&scheduler);
        task->start(0, QStringLiteral("/data/0.vqe"), ListSize, reader());
        QVERIFY(task->adaptive());
        QCOMPARE(task->askedRecords().first().questionIndex, 17);
    }

    // A question answered right five times in a row, lately, comes far less often than
    // one never seen; left for longer than its interval, it is due as an unseen one.
    void rightFiveTimesComesRarely_data()
    {
        QTest::addColumn<int>("daysAgo");
        QTest::addColumn<bool>("rarer");
        QTest::addRow("answered today") << 0 << true;
        QTest::addRow("answered six weeks ago") << 42 << false;
    }
    void rightFiveTimesComesRarely()
    {
        QFETCH(int, daysAgo);
        QFETCH(bool, rarer);
        Journal journal;
        for (int i = 0; i < 5; ++i)
            journal.rows.append(answerRow(0, true, Now.addDays(-daysAgo).addSecs(-600 + 60 * i)));
        scheduler.setHistory(listHistory(journal, Pupil, ListFile, listKeys()));
        QCOMPARE(scheduler.history().questions[0].rightStreak(), 5);
        generator.seed(11);
        QList<int> chosen(ListSize, 0);
        for (int i = 0; i < 20000; ++i)
            ++chosen[scheduler.choose([](int) { return true; }, false, fixedRandom(), Now)];
        const int unseen = chosen[1];
        QVERIFY(unseen > 500);
        QCOMPARE(scheduler.isDueAgain(0, Now), !rarer);
        if (rarer)
            QVERIFY2(chosen[0] * 8 < unseen, qPrintable(QStringLiteral("%1 against %2").arg(chosen[0]).arg(unseen)));
        else
            QVERIFY2(chosen[0] * 2 > unseen, qPrintable(QStringLiteral("%1 against %2").arg(chosen[0]).arg(unseen)));
        QCOMPARE(scheduler.weight(0, Now), rarer ? LeastWeight : UnseenWeight);
    }

    // Over 100 tasks no question starves: a pupil who always misses a few questions
    // still meets every other one again and again, with no time passing at all.
    void noQuestionStarves_data()
    {
        QTest::addColumn<bool>("learningMode");
        QTest::addColumn<int>("questionCount");
        QTest::addRow("learning mode, five questions") << true << 5;
        QTest::addRow("task ends at a wrong answer") << false << 5;
        QTest::addRow("learning mode, three questions") << true << 3;
    }
    void noQuestionStarves()
    {
        QFETCH(bool, learningMode);
        QFETCH(int, questionCount);
        makeTask(quint8(questionCount), learningMode);
        scheduler.setHistory(listHistory(Journal(), Pupil, ListFile, listKeys()));
        task->setScheduler(&scheduler);
        const auto hard = [](int question) { return question % 5 == 0; }; // 0, 5, ..., 25
        // Each question is asked, comes back, and is asked in the last 70 tasks.
        QList<int> all(ListSize, 0), late(ListSize, 0);
        for (int t = 0; t < 100; ++t) {
            for (const int question : playTask(hard)) {
                ++all[question];
                late[question] += t >= 30 ? 1 : 0;
            }
        }
        for (int q = 0; q < ListSize; ++q)
            QVERIFY2(all[q] >= 2 && late[q] > 0, qPrintable(QStringLiteral("question %1: %2, %3").arg(q).arg(all[q]).arg(late[q])));
        // What the pupil misses comes oftener than what the pupil knows.
        QVERIFY(all[5] > all[6]);
        if (learningMode) // every answer is given: all but the hard ones are learned
            QVERIFY(scheduler.learnedCount() >= ListSize - 6);
    }

    // Only the pupil's rows of the list count, matched by text and right answer; an
    // older row, without its right answer, by its text alone. A reordered list keeps
    // its history.
    void rowsMatched_data()
    {
        QTest::addColumn<JournalRow>("row");
        QTest::addColumn<int>("matched"); // the question it counts for, -1 none
        const QDateTime when = Now.addSecs(-60);
        QTest::addRow("the pupil's row") << answerRow(3, false, when) << 3;
        QTest::addRow("another pupil") << answerRow(3, false, when, QStringLiteral("Маша")) << -1;
        QTest::addRow("the account's row") << answerRow(3, false, when, QString()) << -1;
        QTest::addRow("the pupil's name with spaces") << answerRow(3, false, when, QStringLiteral(" Петя ")) << 3;
        QTest::addRow("another list") << answerRow(3, false, when, Pupil, QStringLiteral("1.vqe")) << -1;
        JournalRow unknown = answerRow(3, false, when);
        unknown.question = QStringLiteral("Вопрос, которого нет в списке");
        QTest::addRow("an unknown question") << unknown << -1;
        JournalRow edited = answerRow(3, false, when);
        edited.rightAnswer = QStringLiteral("Другой ответ");
        QTest::addRow("an edited right answer") << edited << -1;
        JournalRow old = answerRow(3, false, when);
        old.rightAnswer.clear();
        old.place = 0;
        old.taskTime.clear();
        QTest::addRow("an older row, text alone") << old << 3;
        JournalRow moved = answerRow(3, false, when);
        moved.number = 20; // asked where it stood before the list was reordered
        QTest::addRow("a question moved in its list") << moved << 3;
        JournalRow unanswered = answerRow(3, false, when);
        unanswered.verdict = JournalVerdict::NotAnswered;
        unanswered.answer.clear();
        QTest::addRow("shown but not answered") << unanswered << -1;
    }
    void rowsMatched()
    {
        QFETCH(JournalRow, row);
        QFETCH(int, matched);
        // Through the journal's own text, as the pupil program reads it.
        const Journal journal = parseJournal(journalRows({row}));
        QCOMPARE(journal.rows.size(), 1);
        const ListHistory history = listHistory(journal, Pupil, ListFile, listKeys());
        for (int q = 0; q < ListSize; ++q)
            QCOMPARE(history.questions[q].answers.size(), q == matched ? 1 : 0);
        if (matched >= 0) {
            QCOMPARE(history.questions[matched].answers.first().when, QDateTime(Now.addSecs(-60)));
            QVERIFY(history.questions[matched].lastWrong());
        }
    }

    // Learned: right the last three times.
    void learned_data()
    {
        QTest::addColumn<QString>("answers"); // R right, W wrong, oldest first
        QTest::addColumn<bool>("learned");
        QTest::addRow("never asked") << "" << false;
        QTest::addRow("right twice") << "RR" << false;
        QTest::addRow("right three times") << "RRR" << true;
        QTest::addRow("wrong, then right three times") << "WRRR" << true;
        QTest::addRow("right three times, then wrong") << "RRRW" << false;
        QTest::addRow("right, wrong, right twice") << "RWRR" << false;
    }
    void learned()
    {
        QFETCH(QString, answers);
        QFETCH(bool, learned);
        QList<std::pair<int, bool>> rows;
        for (const QChar a : answers)
            rows.append({4, a == u'R'});
        const ListHistory history = listHistory(journalOf(rows), Pupil, ListFile, listKeys());
        QCOMPARE(isLearned(history.questions[4]), learned);
        QCOMPARE(history.learnedCount(), learned ? 1 : 0);
    }

    // A journal that cannot serve leaves the draw random, question for question the
    // draw of the random choice; a damaged or enormous one is no crash.
    void unusableJournalDrawsAtRandom_data()
    {
        QTest::addColumn<QByteArray>("journal");
        QTest::addColumn<qint64>("size"); // grown to this size with zeros, 0 for none
        QTest::addRow("binary bytes") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe;;\"\n", 22) << qint64(0);
        QTest::addRow("an unclosed quote") << (QByteArray("\"") + QByteArray(100000, 'x')) << qint64(0);
        QTest::addRow("enormous, all zeros") << QByteArray() << (qint64(1) << 30);
        QTest::addRow("enormous, rows at its start only")
            << journalRows(missedThreeTimes(2).rows) << (qint64(64) << 20);
    }
    void unusableJournalDrawsAtRandom()
    {
        QFETCH(QByteArray, journal);
        QFETCH(qint64, size);
        QTemporaryDir dir;
        const QString lists = dir.filePath(QStringLiteral("lists/"));
        fixture::seedLists(lists, {ListSize});
        const QString journalPath = dir.filePath(QStringLiteral("VlmJournal.csv"));
        fixture::writeFile(journalPath, journal);
        if (size > 0)
            QVERIFY(QFile::resize(journalPath, size)); // sparse: made at once
        QVERIFY(!scheduler.load(journalPath, Pupil, fixture::listFile(lists, 0), MaxHistoryRead));
        QVERIFY(!scheduler.active());

        // The same draws with and without the scheduler give the same questions.
        QList<QList<int>> withScheduler, without;
        for (QList<QList<int>> *tasks : {&withScheduler, &without}) {
            makeTask(5, true);
            task->setScheduler(tasks == &withScheduler ? &scheduler : nullptr);
            for (int t = 0; t < 10; ++t)
                tasks->append(playTask([](int question) { return question % 3 == 0; }));
            QVERIFY(!task->adaptive());
        }
        QCOMPARE(withScheduler, without);
    }

    // The history comes from the journal's newest part only: rows before the bound
    // are not read. A missing journal is an empty history; a list that cannot be read
    // leaves the draw random.
    void boundedReading()
    {
        QTemporaryDir dir;
        const QString lists = dir.filePath(QStringLiteral("lists/"));
        fixture::seedLists(lists, {ListSize});
        const QString listPath = fixture::listFile(lists, 0);
        const QString journalPath = dir.filePath(QStringLiteral("VlmJournal.csv"));

        QVERIFY(scheduler.load(journalPath, Pupil, listPath, MaxHistoryRead));
        QCOMPARE(scheduler.questionCount(), ListSize);
        QCOMPARE(scheduler.history().answerCount, 0);

        // Petya's misses of question 2, then rows of another pupil filling 64 KiB.
        appendToJournal(journalPath, missedThreeTimes(2).rows);
        QList<JournalRow> others;
        for (int i = 0; i < 1000; ++i)
            others.append(answerRow(i % ListSize, true, Now.addSecs(-60), QStringLiteral("Маша")));
        appendToJournal(journalPath, others);
        const qint64 bound = 64 * 1024;
        QVERIFY(QFileInfo(journalPath).size() > 2 * bound);
        QVERIFY(scheduler.load(journalPath, Pupil, listPath, MaxHistoryRead));
        QCOMPARE(scheduler.history().questions[2].recentWrong(3), 3);
        QVERIFY(scheduler.load(journalPath, Pupil, listPath, bound));
        QCOMPARE(scheduler.history().answerCount, 0); // Petya's rows lie before the newest 64 KiB

        QVERIFY(!scheduler.load(journalPath, Pupil, lists + QStringLiteral("missing.vqe"), MaxHistoryRead));
    }

    // The pupil's answers in a task are in the history at once, for the next task.
    void answersKeepTheHistory()
    {
        makeTask(5, true, false);
        scheduler.setHistory(listHistory(Journal(), Pupil, ListFile, listKeys()));
        task->setScheduler(&scheduler);
        const QList<int> first = playTask([](int) { return true; }); // every answer wrong
        QCOMPARE(scheduler.history().answerCount, qint64(first.size()));
        for (const int question : first)
            QVERIFY(scheduler.isMissed(question));
        // The repeat rule is off: the misses come back by the history alone, first.
        const QList<int> second = playTask([](int) { return false; });
        for (const int question : second.mid(0, 3))
            QVERIFY(first.contains(question));
        QCOMPARE(scheduler.learnedCount(), 0);
    }
};

QTEST_MAIN(TestScheduler)
#include "tst_scheduler.moc"
