// The class folder on a real Samba share, reached through smbnetfs as a pupil's
// computer reaches the school's server: lists read from it into the cache, thirty
// pupils' programs sending 200 tasks each at once while the teacher reads, and a
// server stopped in the middle and started again.
#include "SambaShare.h"
#include "classfolder/ClassFolder.h"
#include "classfolder/ClassLists.h"
#include "classfolder/ClassPublishing.h"
#include "classfolder/ClassResults.h"
#include "classfolder/JournalOutbox.h"
#include "platform/Cp1251.h"
#include "platform/VelmoError.h"
#include "store/JournalCsv.h"
#include "store/ListStore.h"
#include "tests/store/BmpBuilder.h"
#include "tests/store/ListFileBuilder.h"

#include <QTest>
#include <atomic>
#include <thread>

namespace {

// 30 pupils sending 200 tasks of 2 rows each make 12000 rows in all, 400 per journal.
constexpr int Pupils = 30;
constexpr int TasksEach = 200;
constexpr int RowsPerTask = 2;

// Each task has its own minute after 08:00, so task 199 is at 11:19:00 and no two tasks of a pupil
// share a start. Questions repeat every ten tasks: task 13's second row asks "3 · 2 = ?" and
// answers 6.
QList<JournalRow> taskRows(int pupil, int task)
{
    QList<JournalRow> rows;
    for (int place = 1; place <= RowsPerTask; ++place) {
        JournalRow row;
        row.date = QStringLiteral("17.12.2026");
        row.time = QTime(8, 0).addSecs(task * 60).toString(QStringLiteral("HH:mm:ss"));
        row.pupil = QStringLiteral("Ученик %1").arg(pupil);
        row.list = QStringLiteral("Таблица умножения");
        row.file = QStringLiteral("1.vqe");
        row.number = place;
        row.question = QStringLiteral("%1 · %2 = ?").arg(task % 10).arg(place);
        row.answer = QString::number(task % 10 * place);
        row.verdict = JournalVerdict::Right;
        row.seconds = 4;
        row.outcome = QStringLiteral("победа");
        row.taskTime = QStringLiteral("0:00:08");
        row.rightAnswer = row.answer;
        row.place = place;
        rows.append(row);
    }
    return rows;
}

QString resultsFolder(const QString &classFolder)
{
    return classFolder + u'/' + QString::fromUtf8(ClassResultsFolder);
}

} // namespace

class TestClassShare : public QObject
{
    Q_OBJECT

    std::unique_ptr<SambaShare> m_share;
    // Each pupil's outbox lives here, on the local disk, so only delivery crosses the share.
    QTemporaryDir m_local; // the pupils' computers' own folders

private Q_SLOTS:
    // The share is started once for all the tests. Skipping here skips every test, and the results
    // folder is made through the mount as a pupil's computer would see it.
    void initTestCase()
    {
        m_share = std::make_unique<SambaShare>();
        if (!m_share->ready())
            QSKIP(qPrintable(QStringLiteral("no Samba share: ") + m_share->why()));
        QVERIFY(QDir().mkpath(resultsFolder(m_share->mounted())));
    }

    // Unmounts and stops the servers before m_local and the process go away.
    void cleanupTestCase() { m_share.reset(); }

    void listsThroughTheShare()
    {
        // List i gets i + 1 questions, each with a 40×30 24-bit image, and is published through
        // the mount. After "Список 2" moves up one place, the order is 0, 2, 1, so the second list
        // has 3 questions.
        for (int i = 0; i < 3; ++i) {
            ListFileBuilder builder;
            builder.info(encodeCp1251(QStringLiteral("Список %1").arg(i)), "");
            for (int q = 0; q <= i; ++q)
                builder.question("Q" + QByteArray::number(q), "a|b",
                                 BmpBuilder(QImage(40, 30, QImage::Format_RGB888)).bits(24).build());
            const QString local = m_local.filePath(QStringLiteral("%1.vqe").arg(i));
            QFile file(local);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(builder.build());
            file.close();
            publishList(m_share->mounted(), local, QStringLiteral("Список %1.vqe").arg(i)); // as the teacher does
        }
        QVERIFY(movePublishedList(m_share->mounted(), QStringLiteral("Список 2.vqe"), -1));
        const QString cache = m_local.filePath(QStringLiteral("cache"));
        const ClassListsUpdate update = updateClassLists(m_share->mounted(), cache);
        QVERIFY(update.reachable);
        QCOMPARE(update.lists.size(), 3);
        QCOMPARE(update.lists[1].name, QStringLiteral("Список 2"));
        QCOMPARE(getQuestionCountOf(update.lists[1].path), 3);
        // Unpublishing through the mount must also reach the pupils' copies: the next update drops
        // that list.
        unpublishList(m_share->mounted(), QStringLiteral("Список 0.vqe"));
        QCOMPARE(updateClassLists(m_share->mounted(), cache).lists.size(), 2);
    }

    // Each pupil's program writes only its own file, so no lock across the network
    // is needed; the teacher reads them all meanwhile and never meets a torn row.
    void thirtyPupilsAtOnce()
    {
        std::atomic<bool> writing = true;
        std::atomic<int> tornSeen = 0;
        ClassResults view(m_share->mounted()); // the teacher's view, refreshed as she would
        // Counts every moment when some pupil's answers are not exactly twice their tasks, which
        // would mean a half-delivered task was read.
        std::thread teacher([&] {
            while (writing) {
                view.refresh();
                for (const PupilListFigures &figures : view.pupilsByLists())
                    if (figures.answered != figures.tasks * RowsPerTask)
                        ++tornSeen; // a task's rows go out in one write, never half of them
            }
        });
        std::vector<std::thread> pupils;
        std::atomic<int> failures = 0;
        for (int pupil = 0; pupil < Pupils; ++pupil)
            pupils.emplace_back([&, pupil] {
                const QString folder = m_local.filePath(QStringLiteral("pupil%1").arg(pupil));
                QDir().mkpath(folder);
                JournalOutbox outbox(folder);
                const QString target = resultsFolder(m_share->mounted());
                const QString journal = QStringLiteral("Ученик %1 - pc.csv").arg(pupil);
                for (int task = 0; task < TasksEach; ++task) {
                    outbox.add(taskRows(pupil, task), journal);
                    try {
                        outbox.deliver(target);
                    } catch (const VelmoError &) {
                        ++failures; // the rows wait for the next delivery
                    }
                }
                // Up to five more tries empty what the last failures left waiting.
                for (int retry = 0; retry < 5 && outbox.waiting(); ++retry) {
                    try {
                        outbox.deliver(target);
                    } catch (const VelmoError &) {
                    }
                }
            });
        for (std::thread &pupil : pupils)
            pupil.join();
        // The teacher stops only after every pupil has finished, so its reads overlap all the
        // writing.
        writing = false;
        teacher.join();
        QCOMPARE(tornSeen.load(), 0);
        view.refresh();
        QCOMPARE(view.pupilsByLists().size(), Pupils);
        for (const PupilListFigures &figures : view.pupilsByLists())
            QCOMPARE(figures.tasks, TasksEach);
        // Read from the server's own disk rather than through the mount, each journal must hold
        // the pupil's 400 rows once, in task order.
        for (int pupil = 0; pupil < Pupils; ++pupil) {
            const Journal journal =
                readJournalFile(resultsFolder(m_share->onServer()) + QStringLiteral("/Ученик %1 - pc.csv").arg(pupil));
            QList<JournalRow> expected;
            for (int task = 0; task < TasksEach; ++task)
                expected += taskRows(pupil, task);
            QCOMPARE(journal.rows.size(), expected.size());
            QCOMPARE(journal.rows, expected);
        }
        // Failures are only reported; losing no rows is what the comparisons above require.
        qInfo("deliveries that failed and waited: %d", failures.load());
    }

    // Task 1 is delivered and the server is stopped while the mount stays. Task 2's delivery must
    // then throw and keep the rows waiting. After the restart, a new outbox on the same folder
    // retries for up to 30 seconds until the share answers again.
    void serverStoppedMidTask()
    {
        const QString folder = m_local.filePath(QStringLiteral("stopped"));
        QVERIFY(QDir().mkpath(folder));
        const QString target = resultsFolder(m_share->mounted());
        const QString journalName = QStringLiteral("Петя - pc.csv");
        JournalOutbox outbox(folder);
        outbox.add(taskRows(100, 1), journalName);
        outbox.deliver(target);
        m_share->stopServer();
        outbox.add(taskRows(100, 2), journalName);
        QVERIFY_THROWS_EXCEPTION(VelmoError, outbox.deliver(target));
        QVERIFY(outbox.waiting());
        QVERIFY(m_share->startServer());
        JournalOutbox restarted(folder); // the pupil's program started again meanwhile
        QVERIFY(SambaShare::waitFor([&] {
            try {
                restarted.deliver(target);
                return true;
            } catch (const VelmoError &) {
                return false;
            }
        }, 30000));
        QVERIFY(!restarted.waiting());
        const Journal journal = readJournalFile(resultsFolder(m_share->onServer()) + QStringLiteral("/Петя - pc.csv"));
        // Both tasks arrive once and in order: the failed delivery left no partial rows behind.
        QCOMPARE(journal.rows, taskRows(100, 1) + taskRows(100, 2));
    }
};

QTEST_GUILESS_MAIN(TestClassShare)
#include "tst_classshare.moc"
