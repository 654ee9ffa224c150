// The list open in the editor: opened without its pictures, a picture read when
// its question is shown, and every change stored by streaming into exactly the
// bytes that a whole rewrite of the list writes.
#include "editor/DeletedHistory.h"
#include "editor/EditedList.h"
#include "platform/SafeFile.h"
#include "store/BmpImage.h"
#include "store/VEdUtils.h"
#include "tests/store/BmpBuilder.h"
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

namespace {

const TListInfo Info{QStringLiteral("Список"), QStringLiteral("для проверки")};

QImage Filled(QSize size, QImage::Format format, int seed)
{
    QImage picture(size, format);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, qRgb((x * 7 + seed) & 0xFF, (y * 5 + seed) & 0xFF, (x ^ y) & 0xFF));
    return picture;
}

// A list as the programs write it: questions with the standard picture or with
// pictures of the sizes and formats the editor stores (rows with and without padding, 24 and 32 bits).
QByteArray WrittenList(const QString &folder, bool pictures)
{
    const QString path = folder + QStringLiteral("/written.vqe");
    TListFileBuilder::WriteFile(path, TListFileBuilder().Build());
    TListStore store(folder);
    store.AddFileInfo(path, Info);
    QList<TVQuery> list;
    const QList<QImage> shapes = {Filled({480, 300}, QImage::Format_RGB888, 1), Filled({33, 21}, QImage::Format_RGB888, 2),
                                  Filled({40, 30}, QImage::Format_RGB32, 3)};
    for (int n = 0; n < 5; ++n) {
        TVQuery &q = list.emplace_back();
        q.Text = QStringLiteral("Вопрос %1?").arg(n + 1);
        q.Answers = {QStringLiteral("да %1").arg(n), QStringLiteral("нет"), QString(), QStringLiteral("может быть")};
        q.DefPicture = !pictures || n == 3;
        if (!q.DefPicture)
            q.Picture = shapes.at(n % shapes.size());
    }
    store.SaveQuestions(0, list);
    return TListFileBuilder::ReadFile(path);
}

// A list another writer made, in forms the programs do not write: an old version,
// a text byte without a character, answers ending in "|", a picture flag of 2, and
// pictures of 8 bits, of 24 bits with other headers, and of 32 bits without alpha.
QByteArray ForeignList()
{
    const QImage picture = Filled({7, 5}, QImage::Format_RGB32, 4);
    QList<QRgb> palette;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (!palette.contains(picture.pixel(x, y)))
                palette << picture.pixel(x, y);
    QByteArray file = TListFileBuilder()
                          .Version(1)
                          .Question("\x98 2+2?", "4|5|", TBmpBuilder(picture).Bits(8).Palette(palette).Build())
                          .Question("3+3?", "6|7")
                          .Question("4+4?", "8|9", TBmpBuilder(picture).Bits(24).Build())
                          .Question("5+5?", "10|11", TBmpBuilder(picture).Bits(32).Build())
                          .Question("6+6?", "12|13")
                          .Build();
    file[TListFileBuilder::RecordPos(file, 4) + 4 + 5] = 2; // the flag of the last question
    return file;
}

// One step of editing, done both ways.
struct TStep
{
    enum TKind { Change, Delete, Add, MoveUp, MoveDown, Copy } Kind = Change;
    int N = 0;
};

void ChangeQuestion(TVQuery &Q, int step)
{
    Q.Text = QStringLiteral("Изменённый вопрос %1").arg(step);
    Q.Answers = {QStringLiteral("новый ответ"), QStringLiteral("другой")};
}

void NewQuestion(TVQuery &Q, int step)
{
    ChangeQuestion(Q, step);
    Q.DefPicture = step % 2 == 0;
    if (!Q.DefPicture)
        Q.Picture = Filled({61, 47}, QImage::Format_RGB888, step);
}

// The whole rewrite of today: the list read whole, changed and written again.
void WholeRewrite(const TListStore &store, const TStep &step, int number)
{
    QList<TVQuery> list;
    store.LoadQuestions(0, list);
    if (step.Kind == TStep::Add) {
        TVQuery Q;
        NewQuestion(Q, number);
        store.AddQuestion(0, Q);
        return;
    }
    if (step.Kind == TStep::Delete)
        list.removeAt(step.N);
    else if (step.Kind == TStep::MoveUp)
        list.swapItemsAt(step.N, step.N - 1);
    else if (step.Kind == TStep::MoveDown)
        list.swapItemsAt(step.N, step.N + 1);
    else if (step.Kind == TStep::Copy)
        list.insert(step.N + 1, list.at(step.N));
    else
        ChangeQuestion(list[step.N], number);
    store.SaveQuestions(0, list);
}

void Streamed(EditedList &list, const TStep &step, int number)
{
    TVQuery Q;
    if (step.Kind == TStep::Add) {
        NewQuestion(Q, number);
        list.add(Q);
    } else if (step.Kind == TStep::Delete) {
        list.remove(step.N, Info);
    } else if (step.Kind == TStep::MoveUp || step.Kind == TStep::MoveDown) {
        QList<int> moved{step.N};
        QVERIFY(list.move(moved, step.Kind == TStep::MoveUp ? -1 : 1, Info));
    } else if (step.Kind == TStep::Copy) {
        list.duplicate(step.N, Info);
    } else {
        list.readQuestion(step.N, Q); // as the question dialog is filled
        ChangeQuestion(Q, number);
        list.change(step.N, Q, Info);
    }
}

} // namespace

Q_DECLARE_METATYPE(TStep)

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
    std::unique_ptr<QTemporaryDir> FDir;
};

void TestEditedList::init()
{
    FDir = std::make_unique<QTemporaryDir>();
    QVERIFY(FDir->isValid());
}

void TestEditedList::cleanup()
{
    FDir.reset();
}

void TestEditedList::sameBytesAsWholeRewrite_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<TStep>>("steps");
    QTemporaryDir dir;
    const QList<std::pair<const char *, QByteArray>> files = {{"standard pictures", WrittenList(dir.path(), false)},
                                                              {"own pictures", WrittenList(dir.path(), true)},
                                                              {"foreign forms", ForeignList()}};
    const QList<std::pair<const char *, QList<TStep>>> edits = {
        {"change first", {{TStep::Change, 0}}},
        {"change middle", {{TStep::Change, 2}}},
        {"change last", {{TStep::Change, 4}}},
        {"delete first", {{TStep::Delete, 0}}},
        {"delete middle", {{TStep::Delete, 2}}},
        {"delete last", {{TStep::Delete, 4}}},
        {"add", {{TStep::Add, 0}}},
        // Each step works on what the one before stored.
        {"add, change it, delete first, add, change last",
         {{TStep::Add, 0}, {TStep::Change, 5}, {TStep::Delete, 0}, {TStep::Add, 0}, {TStep::Change, 5}}},
        {"delete every question", {{TStep::Delete, 4}, {TStep::Delete, 0}, {TStep::Delete, 1}, {TStep::Delete, 0},
                                   {TStep::Delete, 0}}},
        {"move first down", {{TStep::MoveDown, 0}}},
        {"move last up", {{TStep::MoveUp, 4}}},
        {"copy middle", {{TStep::Copy, 2}}},
        {"copy last", {{TStep::Copy, 4}}},
        {"add, move it up, copy it, change the copy",
         {{TStep::Add, 0}, {TStep::MoveUp, 5}, {TStep::Copy, 4}, {TStep::Change, 5}}},
    };
    for (const auto &[fileName, file] : files)
        for (const auto &[editName, steps] : edits)
            QTest::addRow("%s, %s", fileName, editName) << file << steps;
}

void TestEditedList::sameBytesAsWholeRewrite()
{
    QFETCH(QByteArray, file);
    QFETCH(QList<TStep>, steps);
    const QString whole = FDir->filePath(QStringLiteral("whole.vqe"));
    const QString streamed = FDir->filePath(QStringLiteral("streamed.vqe"));
    TListFileBuilder::WriteFile(whole, file);
    TListFileBuilder::WriteFile(streamed, file);
    TListStore store(FDir->path());
    store.AddFileInfo(whole, Info);
    EditedList list;
    list.open(streamed);
    for (int i = 0; i < steps.size(); ++i) {
        WholeRewrite(store, steps.at(i), i);
        Streamed(list, steps.at(i), i);
        const QByteArray expected = TListFileBuilder::ReadFile(whole);
        QVERIFY2(TListFileBuilder::ReadFile(streamed) == expected, qPrintable(QStringLiteral("step %1").arg(i + 1)));
    }
    // What the list holds is what the file holds.
    EditedList again;
    again.open(streamed);
    QCOMPARE(again.count(), list.count());
    for (int n = 0; n < list.count(); ++n) {
        TVQuery fromFile;
        TVQuery held;
        again.readQuestion(n, fromFile);
        list.readQuestion(n, held);
        QCOMPARE(held.Text, fromFile.Text);
        QCOMPARE(held.Answers, fromFile.Answers);
        QCOMPARE(held.DefPicture, fromFile.DefPicture);
        if (!held.DefPicture)
            QCOMPARE(held.Picture, fromFile.Picture);
    }
}

// The picture is taken from the file when the question is shown, not when the
// list is opened; a picture that can no longer be read is told then, naming the file.
void TestEditedList::openReadsNoPicture()
{
    const QString path = FDir->filePath(QStringLiteral("list.vqe"));
    QImage picture(20, 10, QImage::Format_RGB888);
    picture.fill(Qt::red);
    const QByteArray red = EncodeBmp(picture);
    QByteArray file = TListFileBuilder().Question("Colour?", "red|blue", red).Question("Next?", "yes|no").Build();
    TListFileBuilder::WriteFile(path, file);
    EditedList list;
    list.open(path);
    QCOMPARE(list.count(), 2);
    QCOMPARE(list.question(0).Text, QStringLiteral("Colour?"));
    QVERIFY(!list.question(0).DefPicture);
    QVERIFY(list.question(0).Picture.isNull());

    const qsizetype picturePos = file.indexOf(red);
    picture.fill(Qt::blue);
    file.replace(picturePos, red.size(), EncodeBmp(picture));
    TListFileBuilder::WriteFile(path, file);
    TVQuery Q;
    list.readQuestion(0, Q);
    QCOMPARE(Q.Picture.pixel(5, 5), QColor(Qt::blue).rgb());

    file[picturePos] = 'X'; // no longer a BMP image
    TListFileBuilder::WriteFile(path, file);
    TVQuery damaged;
    try {
        list.readQuestion(0, damaged);
        QFAIL("a damaged picture was read");
    } catch (const EVelmoError &e) {
        QVERIFY2(e.Message().contains(QDir::toNativeSeparators(path)), qPrintable(e.Message()));
    }
    QVERIFY(damaged.Text.isEmpty());
}

// Opening reads no question's text: each is read from the file when first asked
// for, and then kept, as it was read, until the file is rewritten.
void TestEditedList::openReadsNoText()
{
    const QString path = FDir->filePath(QStringLiteral("list.vqe"));
    QByteArray file = TListFileBuilder().Question("One?", "1|2").Question("Two?", "2|3").Question("Six?", "6|7").Build();
    TListFileBuilder::WriteFile(path, file);
    EditedList list;
    list.open(path);
    QCOMPARE(list.count(), 3);
    QCOMPARE(list.question(0).Text, QStringLiteral("One?"));
    // The file's texts change under the open list (same lengths, so the index holds).
    file.replace(file.indexOf("One?"), 4, "Uno?");
    file.replace(file.indexOf("Two?"), 4, "Dos?");
    TListFileBuilder::WriteFile(path, file);
    QCOMPARE(list.question(0).Text, QStringLiteral("One?")); // read at first use, and kept
    QCOMPARE(list.question(1).Text, QStringLiteral("Dos?")); // first read now
    const TVQuery &second = list.question(1);
    list.readTexts();
    QCOMPARE(list.question(2).Text, QStringLiteral("Six?"));
    QCOMPARE(second.Text, QStringLiteral("Dos?")); // a question given out stays valid
}

void TestEditedList::damageToldWhenNeeded_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("readFails"); // reading question 2 whole fails
    QTest::addColumn<QString>("message"); // a part of the message told
    QImage picture(100, 100, QImage::Format_RGB888);
    picture.fill(Qt::green);
    const QByteArray bmp = EncodeBmp(picture);
    const QByteArray sound =
        TListFileBuilder().Question("One?", "1|2").Question("Two?", "2|3", bmp).Question("Three?", "3|4").Build();
    QByteArray badPicture = sound;
    badPicture.replace(badPicture.indexOf(bmp), 2, "XX");
    QTest::addRow("damaged picture header") << badPicture << true << "рисунок вопроса 2";
    // Entries that share the pictured record would make the saved file a hundred times this one.
    QByteArray shared = sound;
    for (int i = 0; i < 100; ++i)
        shared.append(sound.mid(TListFileBuilder::EntryPos(sound, 1), 12));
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
    const QString path = FDir->filePath(QStringLiteral("list.vqe"));
    TListFileBuilder::WriteFile(path, file);
    EditedList list;
    list.open(path);
    QCOMPARE(list.question(1).Text, QStringLiteral("Two?"));
    const auto told = [](const std::function<void()> &operation) {
        try {
            operation();
        } catch (const EVelmoError &e) {
            return e.Message();
        }
        return QString();
    };
    const auto toldDamage = [&](const QString &text) {
        return text.contains(QDir::toNativeSeparators(path)) && text.contains(message);
    };
    TVQuery Q;
    const QString reading = told([&] { list.readQuestion(1, Q); });
    QVERIFY2(readFails ? toldDamage(reading) : reading.isEmpty(), qPrintable(reading));
    TVQuery changed;
    list.readQuestion(0, changed);
    changed.Text = QStringLiteral("Один?");
    const QString saving = told([&] { list.change(0, changed, Info); });
    QVERIFY2(toldDamage(saving), qPrintable(saving));
    QCOMPARE(TListFileBuilder::ReadFile(path), file);
}

void TestEditedList::undoGivesTheSameBytes_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<QList<int>>>("deletes"); // each a deletion of some questions at once
    QTemporaryDir dir;
    const QList<std::pair<const char *, QByteArray>> files = {{"standard pictures", WrittenList(dir.path(), false)},
                                                              {"own pictures", WrittenList(dir.path(), true)}};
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
    const QString path = FDir->filePath(QStringLiteral("list.vqe"));
    TListFileBuilder::WriteFile(path, file);
    EditedList list;
    list.open(path);
    QList<TVQuery> before(list.count());
    for (int n = 0; n < list.count(); ++n)
        list.readQuestion(n, before[n]);

    QList<DeletedQuestion> history;
    QList<QByteArray> files{file};
    for (const QList<int> &numbers : deletes) {
        history << list.remove(numbers, Info);
        files << TListFileBuilder::ReadFile(path);
    }
    files.removeLast(); // the file after the last deletion
    // One question back at a time: after the questions of a deletion, the file before it.
    for (int d = int(deletes.size()) - 1; d >= 0; --d) {
        for (qsizetype k = 0; k < deletes.at(d).size(); ++k) {
            const DeletedQuestion back = history.takeLast();
            QCOMPARE(list.insert(back, Info), back.number);
        }
        QVERIFY2(TListFileBuilder::ReadFile(path) == files.takeLast(), qPrintable(QStringLiteral("deletion %1").arg(d + 1)));
    }
    QCOMPARE(TListFileBuilder::ReadFile(path), file);
    QCOMPARE(list.count(), before.size());
    for (int n = 0; n < list.count(); ++n) {
        TVQuery Q;
        list.readQuestion(n, Q);
        QCOMPARE(Q.Text, before.at(n).Text);
        QCOMPARE(Q.Answers, before.at(n).Answers);
        QCOMPARE(Q.DefPicture, before.at(n).DefPicture);
        QCOMPARE(Q.Picture, before.at(n).Picture);
        QVERIFY(list.question(n).Picture.isNull()); // no picture stays in memory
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
    const QString path = FDir->filePath(QStringLiteral("list.vqe"));
    TListFileBuilder::WriteFile(path, WrittenList(FDir->path(), true));
    EditedList list;
    list.open(path);
    const DeletedQuestion deleted = list.remove(1, Info);
    const QByteArray before = TListFileBuilder::ReadFile(path);
    QStringList texts;
    for (int n = 0; n < list.count(); ++n)
        texts << list.question(n).Text;

    SafeWriteFaults().FailRename = failRename;
    SafeWriteFaults().FailWrite = failRename ? 0 : 1;
    const auto disarm = qScopeGuard([] { SafeWriteFaults() = TSafeWriteFaults(); });
    QList<int> moved{operation == QLatin1String("move up") ? 3 : 0};
    try {
        if (operation == QLatin1String("bring back"))
            list.insert(deleted, Info);
        else if (operation.startsWith(QLatin1String("move")))
            list.move(moved, operation == QLatin1String("move up") ? -1 : 1, Info);
        else
            list.duplicate(0, Info);
        QFAIL("the failed save was not told");
    } catch (const EVelmoError &e) {
        QVERIFY2(e.Message().contains(QDir::toNativeSeparators(path)), qPrintable(e.Message()));
    }
    QCOMPARE(TListFileBuilder::ReadFile(path), before);
    QStringList after;
    for (int n = 0; n < list.count(); ++n)
        after << list.question(n).Text;
    QCOMPARE(after, texts);
    QCOMPARE(moved.first(), operation == QLatin1String("move up") ? 3 : 0);

    // Once the file takes it, the question comes back whole.
    SafeWriteFaults() = TSafeWriteFaults();
    if (operation == QLatin1String("bring back")) {
        list.insert(deleted, Info);
        QCOMPARE(TListFileBuilder::ReadFile(path), WrittenList(FDir->path(), true));
    }
}

// Each list keeps its own deleted questions; the oldest are forgotten past the limit.
void TestEditedList::historyPerList()
{
    const QString path = FDir->filePath(QStringLiteral("list.vqe"));
    TListFileBuilder::WriteFile(path, WrittenList(FDir->path(), true));
    EditedList list;
    list.open(path);
    const DeletedQuestion first = list.remove(0, Info);
    const DeletedQuestion second = list.remove(0, Info);
    const DeletedQuestion third = list.remove(0, Info);
    QVERIFY(first.heldBytes() > 480 * 300 * 3);

    DeletedHistory history(first.heldBytes() + second.heldBytes() + third.heldBytes());
    const QString a = QStringLiteral("a.vqe");
    const QString b = QStringLiteral("b.vqe");
    history.push(a, {first});
    history.push(b, {second});
    QVERIFY(history.canUndo(a) && history.canUndo(b));
    QCOMPARE(history.last(a).question.Query.Text, first.question.Query.Text);
    QCOMPARE(history.last(b).question.Query.Text, second.question.Query.Text);
    history.dropLast(b);
    QVERIFY(!history.canUndo(b) && history.canUndo(a));
    history.push(b, {second, third});
    QCOMPARE(history.last(b).question.Query.Text, third.question.Query.Text);
    QCOMPARE(history.heldBytes(), first.heldBytes() + second.heldBytes() + third.heldBytes());
    history.push(b, {first}); // past the limit: the oldest, in list a, goes
    QVERIFY(!history.canUndo(a));
    QCOMPARE(history.count(b), 3);
    history.forget(b);
    QVERIFY(!history.canUndo(b));
    QCOMPARE(history.heldBytes(), 0);
}

QTEST_MAIN(TestEditedList)
#include "tst_editedlist.moc"
