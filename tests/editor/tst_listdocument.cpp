// The editor's document driven directly, without windows: each act on the open
// list, bringing back what was deleted, the current question after each, what a
// failed write leaves, and the import from text as one step that completes or
// leaves nothing.
#include "editor/ListDocument.h"
#include "platform/SafeFile.h"
#include "platform/VelmoError.h"
#include "store/ListStore.h"
#include "tests/hardening/HardeningLists.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace hardening;

namespace {

QString textOf(int n)
{
    return QStringLiteral("Вопрос номер %1?").arg(n);
}

Question questionOf(int n)
{
    Question q;
    q.text = textOf(n);
    q.answers = {QStringLiteral("верно %1").arg(n), QStringLiteral("неверно %1").arg(n)};
    if (n % 2 == 0) { // every other one with a picture of its own
        q.defPicture = false;
        q.picture = numberedPicture(n, 1, QSize(40, 30));
    }
    return q;
}

// The question numbers (as in textOf) of texts.
QList<int> numbersOf(const QStringList &texts)
{
    QList<int> numbers;
    for (const QString &text : texts) {
        const qsizetype at = text.lastIndexOf(u' ');
        numbers << text.mid(at + 1).chopped(1).toInt();
    }
    return numbers;
}

QStringList textsShown(const ListDocument &document)
{
    QStringList texts;
    for (int n = 0; n < document.count(); ++n)
        texts << document.questions().question(n).text;
    return texts;
}

} // namespace

class TestListDocument : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void acts_data();
    void acts();
    void failedWrites_data();
    void failedWrites();
    void lists();
    void importIsOneStep_data();
    void importIsOneStep();

private:
    // A list of questions 1 .. count in the store, then a document on a fresh
    // store of the folder with that list open, as the editor starts.
    void openListOf(int count);
    QString listPath() const { return m_document->listEntry().fileName; }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ListStore> m_store;
    std::unique_ptr<ListDocument> m_document;
};

void TestListDocument::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_store = std::make_unique<ListStore>(m_dir->path());
}

void TestListDocument::cleanup()
{
    disarmFaults();
    m_document.reset();
    m_store.reset();
    m_dir.reset();
}

void TestListDocument::openListOf(int count)
{
    m_store->createList({QStringLiteral("Список"), QStringLiteral("комментарий")});
    QList<Question> questions;
    for (int n = 1; n <= count; ++n)
        questions << questionOf(n);
    m_store->saveQuestions(int(m_store->fileList().size()) - 1, questions);
    *m_store = ListStore(m_store->dataFolder());
    m_document = std::make_unique<ListDocument>(*m_store);
    m_document->refreshLists();
}

void TestListDocument::acts_data()
{
    QTest::addColumn<QString>("act");
    QTest::addColumn<QList<int>>("numbers"); // the questions acted on (from 0)
    QTest::addColumn<int>("startAt");        // the current question before
    QTest::addColumn<QList<int>>("after");   // the list afterwards, as numbers of textOf
    QTest::addColumn<int>("currentAfter");
    QTest::addColumn<int>("currentAfterUndo"); // -1: nothing to bring back
    const QList<int> whole{1, 2, 3, 4, 5};
    QTest::addRow("go to the third") << "goTo" << QList<int>{2} << 0 << whole << 2 << -1;
    QTest::addRow("go past the end") << "goTo" << QList<int>{7} << 0 << whole << 4 << -1;
    QTest::addRow("add") << "add" << QList<int>{} << 2 << QList<int>{1, 2, 3, 4, 5, 9} << 5 << -1;
    QTest::addRow("change the second") << "change" << QList<int>{1} << 3 << QList<int>{1, 9, 3, 4, 5} << 1 << -1;
    QTest::addRow("delete the middle") << "remove" << QList<int>{2} << 0 << QList<int>{1, 2, 4, 5} << 2 << 2;
    QTest::addRow("delete the last") << "remove" << QList<int>{4} << 4 << QList<int>{1, 2, 3, 4} << 3 << 4;
    // Brought back one at a time, the lowest first, so the last one back is the highest.
    QTest::addRow("delete several") << "remove" << QList<int>{0, 2, 3} << 1 << QList<int>{2, 5} << 0 << 3;
    QTest::addRow("move a block up") << "move up" << QList<int>{2, 3} << 3 << QList<int>{1, 3, 4, 2, 5} << 1 << -1;
    QTest::addRow("move down") << "move down" << QList<int>{0} << 4 << QList<int>{2, 1, 3, 4, 5} << 1 << -1;
    QTest::addRow("move past the end: nothing") << "move down" << QList<int>{4} << 2 << whole << 2 << -1;
    QTest::addRow("copy") << "copy" << QList<int>{1} << 4 << QList<int>{1, 2, 2, 3, 4, 5} << 2 << -1;
}

// After each act the file holds what the document shows, and the current question
// is the one the act leaves; what was deleted comes back, the file byte for byte
// as before; nothing else can be brought back.
void TestListDocument::acts()
{
    QFETCH(QString, act);
    QFETCH(QList<int>, numbers);
    QFETCH(int, startAt);
    QFETCH(QList<int>, after);
    QFETCH(int, currentAfter);
    QFETCH(int, currentAfterUndo);
    openListOf(5);
    ListDocument &document = *m_document;
    document.goTo(startAt);
    QCOMPARE(document.current(), startAt);
    const QByteArray before = readAll(listPath());
    QSignalSpy changed(&document, &ListDocument::changed);
    QSignalSpy failed(&document, &ListDocument::failed);
    QSignalSpy listsChanged(&document, &ListDocument::listsChanged);

    if (act == QLatin1String("goTo")) {
        document.goTo(numbers.first());
    } else if (act == QLatin1String("add")) {
        document.add(questionOf(9));
    } else if (act == QLatin1String("change")) {
        document.change(numbers.first(), questionOf(9));
    } else if (act == QLatin1String("remove")) {
        document.remove(numbers);
    } else if (act.startsWith(QLatin1String("move"))) {
        QList<int> moving = numbers;
        const int step = act.endsWith(QLatin1String("up")) ? -1 : 1;
        const bool moves = after != QList<int>{1, 2, 3, 4, 5};
        QCOMPARE(document.move(moving, step), moves);
    } else if (act == QLatin1String("copy")) {
        QVERIFY(document.copy(numbers.first()));
    }
    QCOMPARE(changed.count(), 1);
    QCOMPARE(failed.count(), 0);
    QCOMPARE(listsChanged.count(), 0);
    QCOMPARE(numbersOf(textsShown(document)), after);
    QCOMPARE(numbersOf(textsInFile(listPath())), after);
    QCOMPARE(document.current(), currentAfter);
    QCOMPARE(document.listIndex(), 0);

    QCOMPARE(document.canUndo(), currentAfterUndo >= 0);
    if (currentAfterUndo < 0) {
        QCOMPARE(document.undo(), -1);
        QCOMPARE(numbersOf(textsInFile(listPath())), after);
        QCOMPARE(document.current(), currentAfter);
        return;
    }
    int broughtBack = -1;
    for (int i = 0; i < numbers.size(); ++i)
        broughtBack = document.undo();
    QCOMPARE(broughtBack, currentAfterUndo);
    QCOMPARE(document.current(), currentAfterUndo);
    QVERIFY(!document.canUndo());
    QCOMPARE(readAll(listPath()), before);
    QCOMPARE(numbersOf(textsShown(document)), (QList<int>{1, 2, 3, 4, 5}));
    // Pictures come back with their questions.
    Question second;
    document.questions().readQuestion(1, second);
    QCOMPARE(second, questionOf(2));
}

void TestListDocument::failedWrites_data()
{
    QTest::addColumn<QString>("act");
    QTest::addColumn<int>("currentAfter");
    QTest::addRow("change") << "change" << 1;
    QTest::addRow("delete") << "remove" << 1;
    QTest::addRow("move") << "move" << 1;
    QTest::addRow("copy") << "copy" << 1;
    QTest::addRow("bring back") << "undo" << 1;
    // A question whose append failed stays in the list, current, so the author's
    // text is not lost; the file keeps what it held.
    QTest::addRow("add") << "add" << 3;
}

// A write that fails is told once, naming the file; the file keeps its bytes and
// the document shows what the file holds, a deleted question still ready to come back.
void TestListDocument::failedWrites()
{
    QFETCH(QString, act);
    QFETCH(int, currentAfter);
    openListOf(4);
    ListDocument &document = *m_document;
    document.remove({3});
    document.goTo(1);
    const QByteArray before = readAll(listPath());
    QSignalSpy failed(&document, &ListDocument::failed);
    QSignalSpy changed(&document, &ListDocument::changed);

    safeWriteFaults().failWrite = 1;
    QList<int> numbers{1};
    if (act == QLatin1String("change"))
        document.change(1, questionOf(9));
    else if (act == QLatin1String("remove"))
        document.remove(numbers);
    else if (act == QLatin1String("move"))
        QVERIFY(!document.move(numbers, 1));
    else if (act == QLatin1String("copy"))
        QVERIFY(!document.copy(1));
    else if (act == QLatin1String("undo"))
        QCOMPARE(document.undo(), -1);
    else
        document.add(questionOf(9));
    disarmFaults();

    QCOMPARE(failed.count(), 1);
    QVERIFY(failed.first().first().toString().contains(QDir::toNativeSeparators(listPath())));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(readAll(listPath()), before);
    const QList<int> inFile = numbersOf(textsInFile(listPath()));
    QCOMPARE(numbersOf(textsShown(document)), act == QLatin1String("add") ? inFile + QList<int>{9} : inFile);
    QCOMPARE(document.current(), currentAfter);
    QVERIFY(document.canUndo()); // question 4 still comes back
    QCOMPARE(document.undo(), 3);
    // The next rewrite stores the added question as well.
    const QList<int> brought{1, 2, 3, 4};
    QCOMPARE(numbersOf(textsInFile(listPath())), act == QLatin1String("add") ? brought + QList<int>{9} : brought);
}

// Creating a list opens it; deleting one forgets the questions deleted from it, so
// that a new list in the same file brings none of them back; a damaged file is
// told and opens empty.
void TestListDocument::lists()
{
    openListOf(3);
    ListDocument &document = *m_document;
    QSignalSpy listsChanged(&document, &ListDocument::listsChanged);
    QSignalSpy failed(&document, &ListDocument::failed);
    const QString firstFile = listPath();

    document.createList({QStringLiteral("Второй"), QString()});
    QCOMPARE(listsChanged.count(), 1);
    QCOMPARE(document.listIndex(), 1);
    QCOMPARE(document.count(), 0);
    QCOMPARE(document.current(), -1);
    const QString secondFile = listPath();
    document.add(questionOf(7));
    document.remove({0});
    QVERIFY(document.canUndo());
    document.openList(0);
    QVERIFY(!document.canUndo()); // nothing was deleted from this one
    QCOMPARE(document.current(), 0);

    document.openList(1);
    document.deleteList();
    QCOMPARE(document.listIndex(), 0);
    QCOMPARE(listPath(), firstFile);
    document.createList({QStringLiteral("Третий"), QString()});
    QCOMPARE(listPath(), secondFile); // the same file name again
    QVERIFY(!document.canUndo());

    QVERIFY(document.changeListInfo({QStringLiteral("Переименован"), QString()}));
    QCOMPARE(document.listEntry().info.name, QStringLiteral("Переименован"));
    QCOMPARE(failed.count(), 0);

    QByteArray damaged = readAll(firstFile);
    damaged.chop(5);
    QFile file(firstFile);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(damaged) == damaged.size());
    file.close();
    document.openList(0);
    QCOMPARE(failed.count(), 1);
    QVERIFY(failed.first().first().toString().contains(QDir::toNativeSeparators(firstFile)));
    QCOMPARE(document.listIndex(), 0);
    QCOMPARE(document.count(), 0);
    QCOMPARE(document.current(), -1);
}

void TestListDocument::importIsOneStep_data()
{
    QTest::addColumn<int>("step"); // FaultPlan::Step, -1 for none
    QTest::addColumn<int>("writeNumber");
    QTest::addColumn<int>("replacement"); // 1: the list file, 2: the registry
    QTest::addColumn<bool>("stands");
    QTest::addRow("no failure") << -1 << 0 << 1 << true;
    QTest::addRow("first write of the list") << int(FaultPlan::Write) << 1 << 1 << false;
    QTest::addRow("a later write of the list") << int(FaultPlan::Write) << 3 << 1 << false;
    QTest::addRow("flush of the list") << int(FaultPlan::Flush) << 0 << 1 << false;
    QTest::addRow("rename of the list") << int(FaultPlan::Rename) << 0 << 1 << false;
    // The list file is whole: the list stands, and the next start finds it.
    QTest::addRow("the registry") << int(FaultPlan::Write) << 1 << 2 << true;
}

// The import from text either leaves the new list whole, registered and open, or
// leaves nothing: no new file, the registry as it was, the list that was open open.
void TestListDocument::importIsOneStep()
{
    QFETCH(int, step);
    QFETCH(int, writeNumber);
    QFETCH(int, replacement);
    QFETCH(bool, stands);
    openListOf(2);
    ListDocument &document = *m_document;
    const QString registry = m_store->dataFolder() + QLatin1String(FileListName);
    const QStringList filesBefore = folderEntries(m_store->dataFolder());
    const QByteArray registryBefore = readAll(registry);
    QList<Question> imported;
    fillList(imported, 40, 3, QSize(120, 90)); // a file of several writes
    QSignalSpy failed(&document, &ListDocument::failed);

    if (step >= 0)
        armFault({FaultPlan::Step(step), writeNumber, replacement});
    const bool done = document.importList({QStringLiteral("Из текста"), QStringLiteral("новый")}, imported);
    disarmFaults();

    QCOMPARE(done, stands);
    QCOMPARE(failed.count(), step >= 0 ? 1 : 0);
    if (!stands) {
        QCOMPARE(failed.first().first().toString(),
                 errorMessage(ErrorKind::CannotWrite, m_store->dataFolder() + QStringLiteral("1.vqe")));
        QCOMPARE(folderEntries(m_store->dataFolder()), filesBefore);
        QCOMPARE(readAll(registry), registryBefore);
        QCOMPARE(m_store->fileList().size(), 1);
        QCOMPARE(document.listIndex(), 0);
        QCOMPARE(document.count(), 2);
        return;
    }
    QCOMPARE(m_store->fileList().size(), 2);
    QCOMPARE(document.listIndex(), 1);
    QCOMPARE(document.current(), 0);
    QCOMPARE(document.listEntry().info.name, QStringLiteral("Из текста"));
    QList<Question> stored;
    loadQuestionsFrom(listPath(), stored);
    QCOMPARE(stored, imported);
    if (replacement == 2)
        QCOMPARE(failed.first().first().toString(), errorMessage(ErrorKind::RegistryNotSaved, registry));
    // A fresh start finds the new list whole, whether or not its registry was saved.
    ListStore fresh(m_store->dataFolder());
    QCOMPARE(messagesOf(fresh.refreshFileList(false)), QStringList());
    QCOMPARE(fresh.fileList().size(), 2);
    QCOMPARE(fresh.listEntry(1).info.name, QStringLiteral("Из текста"));
    QCOMPARE(fresh.getQuestionCount(1), imported.size());
}

QTEST_MAIN(TestListDocument)
#include "tst_listdocument.moc"
