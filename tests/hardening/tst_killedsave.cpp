// Interrupted saves: a child process saving a large list (500 pictured
// questions, some 30 writes; rewritten whole, appended to, or changed by the
// editor's streaming saves) is killed with SIGKILL before chosen writes and
// after random delays. Afterwards the list file is byte for byte the old or the
// new list, never anything else, both programs' readers read it whole, and what
// the killed save left behind is never taken for a list.
#include "HardeningLists.h"
#include "platform/Messages.h"
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace hardening;

namespace {

const QString ChildProgram = QStringLiteral(SAVE_CHILD);
const QString ListName = QStringLiteral("0.vqe");

// The saves of the child: the whole rewrite and the append of the store, and the
// editor's streaming change, delete and append.
QStringList modes()
{
    return {QStringLiteral("save"), QStringLiteral("add"), QStringLiteral("change"), QStringLiteral("delete"),
            QStringLiteral("append")};
}

// Where the child is killed: before its write number stop, or after delayMs.
struct KillPoint
{
    int stop = 0;
    int delayMs = -1;
};

} // namespace

class TestKilledSave : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void killedSaveLosesNothing_data();
    void killedSaveLosesNothing();

private:
    QByteArray runChild(const QString &folder, const QString &mode, const KillPoint &kill);
    void checkReadable(const QString &folder, int questions);

    QTemporaryDir m_dir;
    QByteArray m_old;
    QHash<QString, QByteArray> m_new; // by mode
    QHash<QString, int> m_writes;     // writes of each mode's save
    int m_saveMs = 0;
};

void TestKilledSave::initTestCase()
{
    QVERIFY(m_dir.isValid());
    ListStore old(m_dir.path() + QStringLiteral("/old/"));
    QVERIFY(QDir().mkpath(old.dataFolder()));
    old.createList({QStringLiteral("Большой список"), QString()});
    QList<Question> list;
    fillList(list, LargeListQuestions, 1, LargeListPicture);
    old.saveQuestions(0, list);
    m_old = readAll(old.dataFolder() + ListName);

    // What each save writes when it is left alone, in how many writes, and how long it takes.
    for (const QString &mode : modes()) {
        const QString folder = m_dir.path() + QStringLiteral("/clean-") + mode;
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::copy(m_dir.path() + QStringLiteral("/old/") + ListName, folder + QLatin1Char('/') + ListName));
        QElapsedTimer clock;
        clock.start();
        const QByteArray said = runChild(folder, mode, {});
        QVERIFY2(said.startsWith("done ") && said.endsWith('\n'), said.constData());
        m_saveMs = std::max(m_saveMs, int(clock.elapsed()));
        m_new[mode] = readAll(folder + QLatin1Char('/') + ListName);
        QVERIFY(m_new[mode] != m_old);
        m_writes[mode] = said.mid(5).trimmed().toInt();
        // At least one write per chunk of the new file.
        QVERIFY(m_writes[mode] >= (m_new[mode].size() + SafeWriteChunk - 1) / SafeWriteChunk);
        QVERIFY2(m_writes[mode] >= 10, qPrintable(QString::number(m_writes[mode])));
    }
}

QByteArray TestKilledSave::runChild(const QString &folder, const QString &mode, const KillPoint &kill)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(ChildProgram, {folder, mode, QString::number(kill.stop)});
    if (!child.waitForStarted())
        return "not started";
    constexpr int ChildTimeoutMs = 60000;
    if (kill.stop > 0) {
        // The child waits before that write until it is killed.
        while (!child.canReadLine() && child.state() == QProcess::Running)
            child.waitForReadyRead(ChildTimeoutMs);
        const QByteArray line = child.readLine();
        child.kill(); // SIGKILL
        child.waitForFinished(ChildTimeoutMs);
        return line;
    }
    if (kill.delayMs >= 0) {
        QThread::msleep(kill.delayMs);
        child.kill();
        child.waitForFinished(ChildTimeoutMs);
        return "killed";
    }
    child.waitForFinished(ChildTimeoutMs);
    return child.readAllStandardOutput();
}

// The pupil program counts and reads one question at a time; the editor loads them all.
void TestKilledSave::checkReadable(const QString &folder, int questions)
{
    ListStore store(folder);
    QCOMPARE(messagesOf(store.refreshFileList(false)), QStringList());
    // Only the list itself is registered: a temporary file of the killed save is not.
    QCOMPARE(store.fileList().size(), 1);
    QCOMPARE(store.fileList().at(0).fileName, store.dataFolder() + ListName);
    QCOMPARE(store.getQuestionCount(0), questions);
    for (int n = 0; n < questions; ++n) {
        Question question;
        store.readQuestion(0, n, question);
        QVERIFY(!question.defPicture && question.picture.size() == LargeListPicture && question.answers.size() >= 2);
    }
    QList<Question> all;
    store.loadQuestions(0, all);
    QCOMPARE(all.size(), questions);
}

void TestKilledSave::killedSaveLosesNothing_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("stop");
    QTest::addColumn<int>("delayMs");
    // Before the first, the second, a middle and the last write of each save.
    for (const QString &mode : modes()) {
        const int writes = m_writes.value(mode);
        for (int stop : {1, 2, writes / 2, writes})
            QTest::addRow("%s, before write %d of %d", qPrintable(mode), stop, writes) << mode << stop << -1;
    }
    // At random moments of a save, the whole save included.
    QRandomGenerator random(QRandomGenerator::global()->generate());
    constexpr int RandomKills = 4;
    for (const QString &mode : modes())
        for (int i = 1; i <= RandomKills; ++i) {
            const int delay = int(random.bounded(m_saveMs + 1));
            QTest::addRow("%s, random kill %d after %d ms", qPrintable(mode), i, delay) << mode << 0 << delay;
        }
}

void TestKilledSave::killedSaveLosesNothing()
{
    QFETCH(QString, mode);
    QFETCH(int, stop);
    QFETCH(int, delayMs);
    const QString folder = m_dir.path() + QStringLiteral("/%1-%2-%3").arg(mode).arg(stop).arg(delayMs);
    QDir(folder).removeRecursively();
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QFile::copy(m_dir.path() + QStringLiteral("/old/") + ListName, folder + QLatin1Char('/') + ListName));

    const QByteArray said = runChild(folder, mode, {stop, delayMs});
    if (stop > 0)
        QCOMPARE(said, QStringLiteral("stopped %1\n").arg(stop).toLatin1());

    const QByteArray after = readAll(folder + QLatin1Char('/') + ListName);
    const bool isOld = after == m_old;
    const bool isNew = after == m_new.value(mode);
    QVERIFY2(isOld || isNew, qPrintable(QStringLiteral("%1 bytes, neither old nor new").arg(after.size())));
    // A save stopped before one of its writes has not replaced the file yet.
    if (stop > 0)
        QVERIFY(isOld);
    qInfo("the file holds the %s list", isOld ? "old" : "new");
    const int gained = mode == QLatin1String("add") || mode == QLatin1String("append") ? 1
        : mode == QLatin1String("delete")                                        ? -1
                                                                                 : 0;
    checkReadable(folder, isOld ? LargeListQuestions : LargeListQuestions + gained);
}

QTEST_MAIN(TestKilledSave)
#include "tst_killedsave.moc"
