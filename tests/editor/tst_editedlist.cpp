// The list open in the editor: opened without its pictures, a picture read when
// its question is shown, and every change stored by streaming into exactly the
// bytes that a whole rewrite of the list writes.
#include "editor/DeletedHistory.h"
#include "editor/EditedList.h"
#include "platform/SafeFile.h"
#include "store/BmpImage.h"
#include "store/ListStore.h"
#include "tests/store/BmpBuilder.h"
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

namespace {

const ListInfo Info{QStringLiteral("Список"), QStringLiteral("для проверки")};

QImage filled(QSize size, QImage::Format format, int seed)
{
    QImage picture(size, format);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, qRgb((x * 7 + seed) & 0xFF, (y * 5 + seed) & 0xFF, (x ^ y) & 0xFF));
    return picture;
}

// A list as the programs write it: questions with the standard picture or with
// pictures of the sizes and formats the editor stores (rows with and without padding, 24 and 32 bits).
QByteArray writtenList(const QString &folder, bool pictures)
{
    const QString path = folder + QStringLiteral("/written.vqe");
    ListFileBuilder::writeFile(path, ListFileBuilder().build());
    ListStore store(folder);
    store.addFileInfo(path, Info);
    QList<Question> list;
    const QList<QImage> shapes = {filled({480, 300}, QImage::Format_RGB888, 1), filled({33, 21}, QImage::Format_RGB888, 2),
                                  filled({40, 30}, QImage::Format_RGB32, 3)};
    for (int n = 0; n < 5; ++n) {
        Question &q = list.emplace_back();
        q.text = QStringLiteral("Вопрос %1?").arg(n + 1);
        q.answers = {QStringLiteral("да %1").arg(n), QStringLiteral("нет"), QString(), QStringLiteral("может быть")};
        q.defPicture = !pictures || n == 3;
        if (!q.defPicture)
            q.picture = shapes.at(n % shapes.size());
    }
    store.saveQuestions(0, list);
    return ListFileBuilder::readFile(path);
}

// A list another writer made, in forms the programs do not write: an old version,
// a text byte without a character, answers ending in "|", a picture flag of 2, and
// pictures of 8 bits, of 24 bits with other headers, and of 32 bits without alpha.
QByteArray foreignList()
{
    const QImage picture = filled({7, 5}, QImage::Format_RGB32, 4);
    QList<QRgb> palette;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (!palette.contains(picture.pixel(x, y)))
                palette << picture.pixel(x, y);
    QByteArray file = ListFileBuilder()
                          .version(1)
                          .question("\x98 2+2?", "4|5|", BmpBuilder(picture).bits(8).palette(palette).build())
                          .question("3+3?", "6|7")
                          .question("4+4?", "8|9", BmpBuilder(picture).bits(24).build())
                          .question("5+5?", "10|11", BmpBuilder(picture).bits(32).build())
                          .question("6+6?", "12|13")
                          .build();
    file[ListFileBuilder::recordPos(file, 4) + 4 + 5] = 2; // the flag of the last question
    return file;
}

// One step of editing, done both ways.
struct Step
{
    enum Kind { Change, Delete, Add, MoveUp, MoveDown, Copy } kind = Change;
    int questionNo = 0;
};

void changeQuestion(Question &question, int step)
{
    question.text = QStringLiteral("Изменённый вопрос %1").arg(step);
    question.answers = {QStringLiteral("новый ответ"), QStringLiteral("другой")};
}

void newQuestion(Question &question, int step)
{
    changeQuestion(question, step);
    question.defPicture = step % 2 == 0;
    if (!question.defPicture)
        question.picture = filled({61, 47}, QImage::Format_RGB888, step);
}

// The whole rewrite of today: the list read whole, changed and written again.
void wholeRewrite(const ListStore &store, const Step &step, int number)
{
    QList<Question> list;
    store.loadQuestions(0, list);
    if (step.kind == Step::Add) {
        Question question;
        newQuestion(question, number);
        store.addQuestion(0, question);
        return;
    }
    if (step.kind == Step::Delete)
        list.removeAt(step.questionNo);
    else if (step.kind == Step::MoveUp)
        list.swapItemsAt(step.questionNo, step.questionNo - 1);
    else if (step.kind == Step::MoveDown)
        list.swapItemsAt(step.questionNo, step.questionNo + 1);
    else if (step.kind == Step::Copy)
        list.insert(step.questionNo + 1, list.at(step.questionNo));
    else
        changeQuestion(list[step.questionNo], number);
    store.saveQuestions(0, list);
}

void streamedRewrite(EditedList &list, const Step &step, int number)
{
    Question question;
    if (step.kind == Step::Add) {
        newQuestion(question, number);
        list.add(question);
    } else if (step.kind == Step::Delete) {
        list.remove(step.questionNo, Info);
    } else if (step.kind == Step::MoveUp || step.kind == Step::MoveDown) {
        QList<int> moved{step.questionNo};
        QVERIFY(list.move(moved, step.kind == Step::MoveUp ? -1 : 1, Info));
    } else if (step.kind == Step::Copy) {
        list.duplicate(step.questionNo, Info);
    } else {
        list.readQuestion(step.questionNo, question); // as the question dialog is filled
        changeQuestion(question, number);
        list.change(step.questionNo, question, Info);
    }
}

} // namespace

Q_DECLARE_METATYPE(Step)

class TestEditedList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void sameBytesAsWholeRewrite_data();
    void sameBytesAsWholeRewrite();
    void openReadsNoPicture();
    void openReadsNoText();
    void damageToldWhenNeeded_data();
    void damageToldWhenNeeded();
    void undoGivesTheSameBytes_data();
    void undoGivesTheSameBytes();
    void failedChangeKeepsListAndFile_data();
    void failedChangeKeepsListAndFile();
    void historyPerList();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestEditedList::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestEditedList::cleanup()
{
    m_dir.reset();
}

void TestEditedList::sameBytesAsWholeRewrite_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<Step>>("steps");
    QTemporaryDir dir;
    const QList<std::pair<const char *, QByteArray>> files = {{"standard pictures", writtenList(dir.path(), false)},
                                                              {"own pictures", writtenList(dir.path(), true)},
                                                              {"foreign forms", foreignList()}};
    const QList<std::pair<const char *, QList<Step>>> edits = {
        {"change first", {{Step::Change, 0}}},
        {"change middle", {{Step::Change, 2}}},
        {"change last", {{Step::Change, 4}}},
        {"delete first", {{Step::Delete, 0}}},
        {"delete middle", {{Step::Delete, 2}}},
        {"delete last", {{Step::Delete, 4}}},
        {"add", {{Step::Add, 0}}},
        // Each step works on what the one before stored.
        {"add, change it, delete first, add, change last",
         {{Step::Add, 0}, {Step::Change, 5}, {Step::Delete, 0}, {Step::Add, 0}, {Step::Change, 5}}},
        {"delete every question", {{Step::Delete, 4}, {Step::Delete, 0}, {Step::Delete, 1}, {Step::Delete, 0},
                                   {Step::Delete, 0}}},
        {"move first down", {{Step::MoveDown, 0}}},
        {"move last up", {{Step::MoveUp, 4}}},
        {"copy middle", {{Step::Copy, 2}}},
        {"copy last", {{Step::Copy, 4}}},
        {"add, move it up, copy it, change the copy",
         {{Step::Add, 0}, {Step::MoveUp, 5}, {Step::Copy, 4}, {Step::Change, 5}}},
    };
    for (const auto &[fileName, file] : files)
        for (const auto &[editName, steps] : edits)
            QTest::addRow("%s, %s", fileName, editName) << file << steps;
}

void TestEditedList::sameBytesAsWholeRewrite()
{
    QFETCH(QByteArray, file);
    QFETCH(QList<Step>, steps);
    const QString whole = m_dir->filePath(QStringLiteral("whole.vqe"));
    const QString streamed = m_dir->filePath(QStringLiteral("streamed.vqe"));
    ListFileBuilder::writeFile(whole, file);
    ListFileBuilder::writeFile(streamed, file);
    ListStore store(m_dir->path());
    store.addFileInfo(whole, Info);
    EditedList list;
    list.open(streamed);
    for (int i = 0; i < steps.size(); ++i) {
        wholeRewrite(store, steps.at(i), i);
        streamedRewrite(list, steps.at(i), i);
        const QByteArray expected = ListFileBuilder::readFile(whole);
        QVERIFY2(ListFileBuilder::readFile(streamed) == expected, qPrintable(QStringLiteral("step %1").arg(i + 1)));
    }
    // What the list holds is what the file holds.
    EditedList again;
    again.open(streamed);
    QCOMPARE(again.count(), list.count());
    for (int n = 0; n < list.count(); ++n) {
        Question fromFile;
        Question held;
        again.readQuestion(n, fromFile);
        list.readQuestion(n, held);
        QCOMPARE(held.text, fromFile.text);
        QCOMPARE(held.answers, fromFile.answers);
        QCOMPARE(held.defPicture, fromFile.defPicture);
        if (!held.defPicture)
            QCOMPARE(held.picture, fromFile.picture);
    }
}

// The picture is taken from the file when the question is shown, not when the
// list is opened; a picture that can no longer be read is told then, naming the file.
void TestEditedList::openReadsNoPicture()
{
    const QString path = m_dir->filePath(QStringLiteral("list.vqe"));
    QImage picture(20, 10, QImage::Format_RGB888);
    picture.fill(Qt::red);
    const QByteArray red = encodeBmp(picture);
    QByteArray file = ListFileBuilder().question("Colour?", "red|blue", red).question("Next?", "yes|no").build();
    ListFileBuilder::writeFile(path, file);
    EditedList list;
    list.open(path);
    QCOMPARE(list.count(), 2);
    QCOMPARE(list.question(0).text, QStringLiteral("Colour?"));
    QVERIFY(!list.question(0).defPicture);
    QVERIFY(list.question(0).picture.isNull());

    const qsizetype picturePos = file.indexOf(red);
    picture.fill(Qt::blue);
    file.replace(picturePos, red.size(), encodeBmp(picture));
    ListFileBuilder::writeFile(path, file);
    Question question;
    list.readQuestion(0, question);
    QCOMPARE(question.picture.pixel(5, 5), QColor(Qt::blue).rgb());

    file[picturePos] = 'X'; // no longer a BMP image
    ListFileBuilder::writeFile(path, file);
    Question damaged;
    try {
        list.readQuestion(0, damaged);
        QFAIL("a damaged picture was read");
    } catch (const VelmoError &e) {
        QVERIFY2(e.message().contains(QDir::toNativeSeparators(path)), qPrintable(e.message()));
    }
    QVERIFY(damaged.text.isEmpty());
}

// Opening reads no question's text: each is read from the file when first asked
// for, and then kept, as it was read, until the file is rewritten.
void TestEditedList::openReadsNoText()
{
    const QString path = m_dir->filePath(QStringLiteral("list.vqe"));
    QByteArray file = ListFileBuilder().question("One?", "1|2").question("Two?", "2|3").question("Six?", "6|7").build();
    ListFileBuilder::writeFile(path, file);
    EditedList list;
    list.open(path);
    QCOMPARE(list.count(), 3);
    QCOMPARE(list.question(0).text, QStringLiteral("One?"));
    // The file's texts change under the open list (same lengths, so the index holds).
    file.replace(file.indexOf("One?"), 4, "Uno?");
    file.replace(file.indexOf("Two?"), 4, "Dos?");
    ListFileBuilder::writeFile(path, file);
    QCOMPARE(list.question(0).text, QStringLiteral("One?")); // read at first use, and kept
    QCOMPARE(list.question(1).text, QStringLiteral("Dos?")); // first read now
    const Question &second = list.question(1);
    list.readTexts();
    QCOMPARE(list.question(2).text, QStringLiteral("Six?"));
    QCOMPARE(second.text, QStringLiteral("Dos?")); // a question given out stays valid
}

void TestEditedList::damageToldWhenNeeded_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("readFails"); // reading question 2 whole fails
    QTest::addColumn<QString>("message"); // a part of the message told
    QImage picture(100, 100, QImage::Format_RGB888);
    picture.fill(Qt::green);
    const QByteArray bmp = encodeBmp(picture);
    const QByteArray sound =
        ListFileBuilder().question("One?", "1|2").question("Two?", "2|3", bmp).question("Three?", "3|4").build();
    QByteArray badPicture = sound;
    badPicture.replace(badPicture.indexOf(bmp), 2, "XX");
    QTest::addRow("damaged picture header") << badPicture << true << "рисунок вопроса 2";
    // Entries that share the pictured record would make the saved file a hundred times this one.
    QByteArray shared = sound;
    for (int i = 0; i < 100; ++i)
        shared.append(sound.mid(ListFileBuilder::entryPos(sound, 1), 12));
    QTest::addRow("entries sharing a record") << shared << false << "не помещаются в файл";
}

// Opening reads the index alone, so damage that the index does not show is told
// when the damaged record is needed: when its question is read, or when a save
// copies it. The file stays as it was.
void TestEditedList::damageToldWhenNeeded()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, readFails);
    QFETCH(QString, message);
    const QString path = m_dir->filePath(QStringLiteral("list.vqe"));
    ListFileBuilder::writeFile(path, file);
    EditedList list;
    list.open(path);
    QCOMPARE(list.question(1).text, QStringLiteral("Two?"));
    const auto told = [](const std::function<void()> &operation) {
        try {
            operation();
        } catch (const VelmoError &e) {
            return e.message();
        }
        return QString();
    };
    const auto toldDamage = [&](const QString &text) {
        return text.contains(QDir::toNativeSeparators(path)) && text.contains(message);
    };
    Question question;
    const QString reading = told([&] { list.readQuestion(1, question); });
    QVERIFY2(readFails ? toldDamage(reading) : reading.isEmpty(), qPrintable(reading));
    Question changed;
    list.readQuestion(0, changed);
    changed.text = QStringLiteral("Один?");
    const QString saving = told([&] { list.change(0, changed, Info); });
    QVERIFY2(toldDamage(saving), qPrintable(saving));
    QCOMPARE(ListFileBuilder::readFile(path), file);
}

void TestEditedList::undoGivesTheSameBytes_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<QList<int>>>("deletes"); // each a deletion of some questions at once
    QTemporaryDir dir;
    const QList<std::pair<const char *, QByteArray>> files = {{"standard pictures", writtenList(dir.path(), false)},
                                                              {"own pictures", writtenList(dir.path(), true)}};
    const QList<std::pair<const char *, QList<QList<int>>>> deletes = {
        {"first", {{0}}},
        {"middle", {{2}}},
        {"last", {{4}}},
        {"middle, then first, then the new last", {{2}, {0}, {2}}},
        {"first and last at once", {{0, 4}}},
        {"every question at once", {{3, 1, 0, 4, 2}}},
    };
    for (const auto &[fileName, file] : files)
        for (const auto &[deleteName, numbers] : deletes)
            QTest::addRow("%s, %s", fileName, deleteName) << file << numbers;
}

// Questions deleted come back one at a time, last deleted first, each at its
// place with its picture, and then the file is byte for byte what it was.
void TestEditedList::undoGivesTheSameBytes()
{
    QFETCH(QByteArray, file);
    QFETCH(QList<QList<int>>, deletes);
    const QString path = m_dir->filePath(QStringLiteral("list.vqe"));
    ListFileBuilder::writeFile(path, file);
    EditedList list;
    list.open(path);
    QList<Question> before(list.count());
    for (int n = 0; n < list.count(); ++n)
        list.readQuestion(n, before[n]);

    QList<DeletedQuestion> history;
    QList<QByteArray> files{file};
    for (const QList<int> &numbers : deletes) {
        history << list.remove(numbers, Info);
        files << ListFileBuilder::readFile(path);
    }
    files.removeLast(); // the file after the last deletion
    // One question back at a time: after the questions of a deletion, the file before it.
    for (int d = int(deletes.size()) - 1; d >= 0; --d) {
        for (qsizetype k = 0; k < deletes.at(d).size(); ++k) {
            const DeletedQuestion back = history.takeLast();
            QCOMPARE(list.insert(back, Info), back.number);
        }
        QVERIFY2(ListFileBuilder::readFile(path) == files.takeLast(), qPrintable(QStringLiteral("deletion %1").arg(d + 1)));
    }
    QCOMPARE(ListFileBuilder::readFile(path), file);
    QCOMPARE(list.count(), before.size());
    for (int n = 0; n < list.count(); ++n) {
        Question question;
        list.readQuestion(n, question);
        QCOMPARE(question.text, before.at(n).text);
        QCOMPARE(question.answers, before.at(n).answers);
        QCOMPARE(question.defPicture, before.at(n).defPicture);
        QCOMPARE(question.picture, before.at(n).picture);
        QVERIFY(list.question(n).picture.isNull()); // no picture stays in memory
    }
}

void TestEditedList::failedChangeKeepsListAndFile_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("failRename"); // else the first write fails
    for (const char *operation : {"bring back", "move up", "move down", "copy"}) {
        QTest::addRow("%s, write fails", operation) << QString::fromLatin1(operation) << false;
        QTest::addRow("%s, rename fails", operation) << QString::fromLatin1(operation) << true;
    }
}

// Bringing back, moving and copying change the list only together with its file.
void TestEditedList::failedChangeKeepsListAndFile()
{
    QFETCH(QString, operation);
    QFETCH(bool, failRename);
    const QString path = m_dir->filePath(QStringLiteral("list.vqe"));
    ListFileBuilder::writeFile(path, writtenList(m_dir->path(), true));
    EditedList list;
    list.open(path);
    const DeletedQuestion deleted = list.remove(1, Info);
    const QByteArray before = ListFileBuilder::readFile(path);
    QStringList texts;
    for (int n = 0; n < list.count(); ++n)
        texts << list.question(n).text;

    safeWriteFaults().failRename = failRename;
    safeWriteFaults().failWrite = failRename ? 0 : 1;
    const auto disarm = qScopeGuard([] { safeWriteFaults() = SafeWriteFaults(); });
    QList<int> moved{operation == QLatin1String("move up") ? 3 : 0};
    try {
        if (operation == QLatin1String("bring back"))
            list.insert(deleted, Info);
        else if (operation.startsWith(QLatin1String("move")))
            list.move(moved, operation == QLatin1String("move up") ? -1 : 1, Info);
        else
            list.duplicate(0, Info);
        QFAIL("the failed save was not told");
    } catch (const VelmoError &e) {
        QVERIFY2(e.message().contains(QDir::toNativeSeparators(path)), qPrintable(e.message()));
    }
    QCOMPARE(ListFileBuilder::readFile(path), before);
    QStringList after;
    for (int n = 0; n < list.count(); ++n)
        after << list.question(n).text;
    QCOMPARE(after, texts);
    QCOMPARE(moved.first(), operation == QLatin1String("move up") ? 3 : 0);

    // Once the file takes it, the question comes back whole.
    safeWriteFaults() = SafeWriteFaults();
    if (operation == QLatin1String("bring back")) {
        list.insert(deleted, Info);
        QCOMPARE(ListFileBuilder::readFile(path), writtenList(m_dir->path(), true));
    }
}

// Each list keeps its own deleted questions; the oldest are forgotten past the limit.
void TestEditedList::historyPerList()
{
    const QString path = m_dir->filePath(QStringLiteral("list.vqe"));
    ListFileBuilder::writeFile(path, writtenList(m_dir->path(), true));
    EditedList list;
    list.open(path);
    const DeletedQuestion first = list.remove(0, Info);
    const DeletedQuestion second = list.remove(0, Info);
    const DeletedQuestion third = list.remove(0, Info);
    QVERIFY(first.heldBytes() > 480 * 300 * 3);

    const qint64 limit = first.heldBytes() + second.heldBytes() + third.heldBytes() + 4096;
    DeletedHistory history(limit);
    QVERIFY(!history.open(m_dir->filePath(QStringLiteral("VEdtBin.dat")), 0));
    const QString a = QStringLiteral("a.vqe");
    const QString b = QStringLiteral("b.vqe");
    history.pushQuestions(a, QStringLiteral("A"), {first}, 1);
    history.pushQuestions(b, QStringLiteral("B"), {second}, 2);
    QVERIFY(history.canUndo(a) && history.canUndo(b));
    QCOMPARE(history.last(a)->text, first.question.question.text);
    QCOMPARE(history.last(b)->text, second.question.question.text);
    QCOMPARE(history.question(*history.last(a)).question.held->bytes, first.question.held->bytes);
    history.drop(history.last(b)->id);
    QVERIFY(!history.canUndo(b) && history.canUndo(a));
    history.pushQuestions(b, QStringLiteral("B"), {second, third}, 3);
    QCOMPARE(history.last(b)->text, third.question.question.text);
    QCOMPARE(history.count(b), 2);
    history.pushQuestions(b, QStringLiteral("B"), {first}, 4); // past the limit: the oldest, in list a, goes
    QVERIFY(!history.canUndo(a));
    QCOMPARE(history.last(b)->text, first.question.question.text);
    QVERIFY(history.journalBytes() <= limit);
    QCOMPARE(history.question(*history.last(b)).question.held->bytes, first.question.held->bytes);
    history.forget(b);
    QVERIFY(!history.canUndo(b));
    QVERIFY(history.items().isEmpty());
}

QTEST_MAIN(TestEditedList)
#include "tst_editedlist.moc"
