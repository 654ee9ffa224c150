// vqetool publish and vqetool results: the class folder from a terminal, with the
// usual exit statuses (0 done, 1 a problem in the files, 2 a wrong call).
#include "classfolder/ClassPublishing.h"
#include "platform/Cp1251.h"
#include "store/JournalCsv.h"
#include "tests/store/ListFileBuilder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The outcome of one run of the tool: its exit status and what it wrote to standard output and
// standard error, each read as UTF-8.
struct Run
{
    int status;
    QString out;
    QString err;
};

// Starts the program whose path the VQETOOL macro gives, with the arguments passed as they are and
// no shell in between, waits up to 20 seconds for it to end, then collects its status and both
// streams.
Run vqetool(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(VQETOOL), args);
    p.waitForFinished(20000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// If the open fails, QVERIFY records the failure and returns from this helper only, not from the
// calling test slot.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestClassTool : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Every file the tests make lives in one temporary folder, which is removed together with the
    // test object.
    QString path(const char *name) const { return m_dir.filePath(QString::fromUtf8(name)); }

private Q_SLOTS:
    // Publishes a whole list and a damaged one in a single call. Status 1 comes with the damaged
    // file named on standard error. The sound list is still written to the class folder, named
    // after its title: the CP1251-stored "Счёт до 10" becomes "Счёт до 10.vqe".
    void publishChecksAndNames()
    {
        writeFile(path("a.vqe"), ListFileBuilder().info(encodeCp1251(QStringLiteral("Счёт до 10")), "").question("1+1?", "2|3").build());
        QByteArray cut = ListFileBuilder().info("Cut", "").question("1+1?", "2|3").build();
        // Dropping the last 20 bytes leaves the list incomplete, which the tool must report.
        cut.chop(20);
        writeFile(path("cut.vqe"), cut);
        const Run run = vqetool({"publish", path("a.vqe"), path("cut.vqe"), "--class", path("класс")});
        QCOMPARE(run.status, 1); // the sound one is published all the same
        QVERIFY2(run.out.contains(QStringLiteral("Счёт до 10.vqe")), qPrintable(run.out));
        QVERIFY(run.err.contains(QStringLiteral("cut.vqe")));
        QCOMPARE(classListNames(path("класс")), QStringList{QStringLiteral("Счёт до 10.vqe")});
    }

    void results()
    {
        // The results folder has to exist before the journal is appended to it. Each journal is
        // named after its pupil, here "Петя - pc.csv".
        QVERIFY(QDir().mkpath(path("класс2/Результаты")));
        JournalRow row;
        row.date = QStringLiteral("17.12.2026");
        row.time = QStringLiteral("10:00:00");
        row.pupil = QStringLiteral("Петя");
        row.list = QStringLiteral("Сложение");
        row.question = QStringLiteral("2 + 2?");
        row.answer = row.rightAnswer = QStringLiteral("4");
        row.verdict = JournalVerdict::Right;
        row.taskTime = QStringLiteral("0:00:03");
        row.place = 1;
        // A second row that differs only in place and verdict. The summary counts both rows as one
        // task, and one right answer out of two gives 50 %.
        JournalRow wrong = row;
        wrong.place = 2;
        wrong.verdict = JournalVerdict::Wrong;
        appendToJournal(path("класс2/Результаты/Петя - pc.csv"), {row, wrong});
        // Without --csv the summary is one line per pupil on standard output. With --csv it goes
        // to the named file as a table with a header row, which csvTable builds here for the
        // comparison.
        const Run run = vqetool({"results", "--class", path("класс2")});
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out, QStringLiteral("Петя: заданий 1, верных ответов 50 %, последнее задание 17.12.2026 10:00\n"));
        QCOMPARE(vqetool({"results", "--class", path("класс2"), "--csv", path("out.csv")}).status, 0);
        QFile csv(path("out.csv"));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        QCOMPARE(csv.readAll(), csvTable({{"Ученик", "Заданий", "Верных ответов, %", "Последнее задание"},
                                          {"Петя", "1", "50", "17.12.2026 10:00"}}));
    }

    // Each row is a call the tool must refuse. Status 2 is for a missing or stray argument; status
    // 1 is for a class folder that has no results to read.
    void wrongCalls_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addRow("publish without a class") << QStringList{"publish", "a.vqe"} << 2;
        QTest::addRow("publish without a list") << QStringList{"publish", "--class", "x"} << 2;
        QTest::addRow("results without a class") << QStringList{"results"} << 2;
        QTest::addRow("results with a stray word") << QStringList{"results", "x", "--class", "y"} << 2;
        QTest::addRow("results of a folder without results") << QStringList{"results", "--class", "/nonexistent"} << 1;
    }

    void wrongCalls()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QCOMPARE(vqetool(args).status, status);
    }
};

QTEST_GUILESS_MAIN(TestClassTool)
#include "tst_classtool.moc"
