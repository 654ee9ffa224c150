// An editor killed while it deletes questions loses none of them: each is in the
// list file or in the «Корзина», never in both, and «Вернуть» brings it back.
// Killed between two deletions, «Вернуть» gives back the list file byte for byte. The child deletes
// from a list of 500 pictured questions and is killed with SIGKILL at chosen
// points and after random delays.
#include "HardeningLists.h"
#include "editor/ListDocument.h"
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace hardening;

namespace {

const QString ChildProgram = QStringLiteral(DELETE_CHILD);
constexpr int Deletes = 4;

} // namespace

class TestKilledDelete : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void killedDeleteLosesNothing_data();
    void killedDeleteLosesNothing();

private:
    QTemporaryDir m_dir;
    QByteArray m_list;
    QStringList m_texts;
    int m_runMs = 0;
};

void TestKilledDelete::initTestCase()
{
    QVERIFY(m_dir.isValid());
    ListStore store(m_dir.path() + QStringLiteral("/old/"));
    QVERIFY(QDir().mkpath(store.dataFolder()));
    store.createList({QStringLiteral("Большой список"), QString()});
    QList<Question> list;
    fillList(list, LargeListQuestions, 1, LargeListPicture);
    store.saveQuestions(0, list);
    m_list = readAll(store.dataFolder() + QStringLiteral("0.vqe"));
    m_texts = textsInFile(store.dataFolder() + QStringLiteral("0.vqe"));

    // How long the child's deletions take when it is left alone.
    const QString folder = m_dir.path() + QStringLiteral("/clean/");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QFile::copy(store.dataFolder() + QStringLiteral("0.vqe"), folder + QStringLiteral("0.vqe")));
    QElapsedTimer clock;
    clock.start();
    QProcess child;
    child.start(ChildProgram, {folder, QString::number(Deletes), QStringLiteral("none"), QStringLiteral("0")});
    QVERIFY(child.waitForFinished(60000));
    m_runMs = int(clock.elapsed());
    QCOMPARE(child.readAllStandardOutput(), QByteArray("done\n"));
    QCOMPARE(textsInFile(folder + QStringLiteral("0.vqe")).size(), LargeListQuestions - Deletes);
}

void TestKilledDelete::killedDeleteLosesNothing_data()
{
    QTest::addColumn<QString>("pause");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("delayMs");
    QTest::addRow("after the first deletion") << "after" << 1 << -1;
    QTest::addRow("after the third deletion") << "after" << 3 << -1;
    QTest::addRow("before the first write of a deletion") << "write" << 1 << -1;
    QTest::addRow("before the tenth write of a deletion") << "write" << 10 << -1;
    QRandomGenerator random(QRandomGenerator::global()->generate());
    for (int i = 1; i <= 6; ++i) {
        const int delay = int(random.bounded(m_runMs + 1));
        QTest::addRow("random kill %d after %d ms", i, delay) << "none" << 0 << delay;
    }
}

void TestKilledDelete::killedDeleteLosesNothing()
{
    QFETCH(QString, pause);
    QFETCH(int, n);
    QFETCH(int, delayMs);
    const QString folder = m_dir.path() + QStringLiteral("/%1-%2-%3/").arg(pause).arg(n).arg(delayMs);
    QDir(folder).removeRecursively();
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QFile::copy(m_dir.path() + QStringLiteral("/old/0.vqe"), folder + QStringLiteral("0.vqe")));

    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(ChildProgram, {folder, QString::number(Deletes), pause, QString::number(n)});
    QVERIFY(child.waitForStarted());
    if (delayMs < 0) {
        while (!child.canReadLine() && child.state() == QProcess::Running)
            child.waitForReadyRead(60000);
        QCOMPARE(child.readLine(), QByteArray("paused\n"));
    } else {
        QThread::msleep(delayMs);
    }
    child.kill();
    child.waitForFinished(60000);

    ListStore store(folder);
    ListDocument document(store);
    QStringList told;
    connect(&document, &ListDocument::failed, this, [&told](const QString &message) { told << message; });
    document.refreshLists();
    const QString path = folder + QStringLiteral("0.vqe");
    const QStringList inFile = textsInFile(path);
    QStringList inBin;
    for (const DeletedItem &item : document.deleted().items())
        inBin << item.text;
    for (const QString &text : std::as_const(m_texts))
        QVERIFY2(inFile.contains(text) || inBin.contains(text), qPrintable(text));
    while (document.canUndo())
        QVERIFY(document.undo() >= 0);
    QCOMPARE(told, QStringList());
    const QStringList back = textsInFile(path);
    for (const QString &text : std::as_const(m_texts))
        QVERIFY2(back.contains(text), qPrintable(text));
    // None comes back twice: a deletion killed before the list lost it is forgotten.
    QCOMPARE(back.size(), m_texts.size());
    // Killed between two deletions, or before the list file was replaced, the file
    // comes back as it was.
    if (pause != QLatin1String("none"))
        QCOMPARE(readAll(path), m_list);
}

QTEST_MAIN(TestKilledDelete)
#include "tst_killeddelete.moc"
