// The class folder in a plain folder: its setting through the XDG configuration
// folders, the roster, the results file's name, the class's lists copied into the
// local cache, and journal rows delivered through the outbox exactly once, across
// failures and the states a crash leaves.
#include "classfolder/ClassFolder.h"
#include "classfolder/ClassLists.h"
#include "classfolder/ClassPublishing.h"
#include "classfolder/ClassResults.h"
#include "classfolder/JournalOutbox.h"
#include "platform/Cp1251.h"
#include "platform/SafeFile.h"
#include "platform/VelmoError.h"
#include "store/JournalCsv.h"
#include "store/ListStore.h"
#include "tests/store/ListFileBuilder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// QVERIFY and QCOMPARE here only return from this helper; the calling test records the failure but
// goes on running its own steps.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A file that cannot be opened reads as empty, so a missing file compares equal to an empty one.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The list's name is stored in Windows-1251, and each question has the answers "верно|неверно". A
// different question count gives different bytes, which lets a test tell two versions of one list
// apart.
QByteArray listBytes(const QByteArray &name, int questions)
{
    ListFileBuilder builder;
    builder.info(encodeCp1251(QString::fromUtf8(name)), "comment");
    for (int q = 0; q < questions; ++q)
        builder.question("Вопрос " + QByteArray::number(q), "верно|неверно");
    return builder.build();
}

// task sets the minute and place the number. For example, row(3, 2) has time "10:03:00", question
// "3 + 2 =\nсколько?", answer "5" and place 2.
JournalRow row(int task, int place)
{
    JournalRow row;
    row.date = QStringLiteral("17.12.2026");
    row.time = QStringLiteral("10:%1:00").arg(task, 2, 10, QLatin1Char('0'));
    row.pupil = QStringLiteral("Петя");
    row.list = QStringLiteral("Сложение");
    row.file = QStringLiteral("1.vqe");
    row.number = place;
    row.question = QStringLiteral("%1 + %2 =\nсколько?").arg(task).arg(place); // a line break inside a field
    row.answer = QString::number(task + place);
    row.verdict = JournalVerdict::Right;
    row.seconds = 3;
    row.outcome = QStringLiteral("победа");
    row.taskTime = QStringLiteral("0:00:09");
    row.rightAnswer = row.answer;
    row.place = place;
    return row;
}

// Where the delivery's fault of outboxAfterCrash points.
struct
{
    // Kept at namespace scope because the hook installed in outboxAfterCrash captures nothing and
    // can reach its state only here.
    QString target, nowhere;
    // The hook clears this with std::exchange on its first call, so the target is broken only once
    // even if more writes follow.
    bool armed = false;
} breakTarget;

// Three rows of one task share one time, so the results view counts them as one task with three
// answers.
QList<JournalRow> task(int number)
{
    return {row(number, 1), row(number, 2), row(number, 3)};
}

} // namespace

class TestClassFolder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void settingUserOverSystem();
    void roster_data();
    void roster();
    void resultsFileName_data();
    void resultsFileName();
    void listsCopiedInOrder();
    void listsFollowChanges();
    void hostileListsRefused();
    void unreachableKeepsCache();
    void publishMoveUnpublish();
    void publishRefusesBadNames_data();
    void publishRefusesBadNames();
    void classResultsIncremental();
    void classResultsSkipHostile();
    void outboxDeliversOnce();
    void outboxWaitsForServer();
    void outboxKeepsEachRowsJournal();
    void outboxAfterCrash_data();
    void outboxAfterCrash();
    void outboxSkipsTornLine();

private:
    // Replaced in init() before every test, so each test starts with an empty class folder, cache
    // and settings folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString &name) const { return m_dir->filePath(name); }
    QString classFolder() const { return path(QStringLiteral("класс")); }
    QString published(const QString &name) const
    {
        return classFolder() + QLatin1Char('/') + QString::fromUtf8(ClassListsFolder) + QLatin1Char('/') + name;
    }
    QString cache() const { return path(QStringLiteral("cache")); }
    QString journalName() const { return QStringLiteral("Петя - pc.csv"); }
    QString resultsFolder() const { return classFolder() + QLatin1Char('/') + QString::fromUtf8(ClassResultsFolder); }
    QString target() const
    {
        return classFolder() + QLatin1Char('/') + QString::fromUtf8(ClassResultsFolder) + QStringLiteral("/Петя - pc.csv");
    }
    // The file's modification time is set minutesAgo minutes in the past, 10 by default. A
    // republish with 1 is therefore newer than the first copy as well as different in bytes.
    void publish(const QString &name, const QByteArray &bytes, int minutesAgo = 10)
    {
        writeFile(published(name), bytes);
        QFile file(published(name));
        QVERIFY(file.open(QIODevice::ReadWrite));
        file.setFileTime(QDateTime::currentDateTime().addSecs(-60 * minutesAgo), QFileDevice::FileModificationTime);
    }
};

// Runs before each test function; a failed temporary folder fails that test at once.
void TestClassFolder::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// XDG_CONFIG_HOME holds the user's file, and XDG_CONFIG_DIRS lists site before etc. With no file
// anywhere, the setting is empty.
void TestClassFolder::settingUserOverSystem()
{
    qputenv("XDG_CONFIG_HOME", path(QStringLiteral("user")).toUtf8());
    qputenv("XDG_CONFIG_DIRS", (path(QStringLiteral("site")) + QLatin1Char(':') + path(QStringLiteral("etc"))).toUtf8());
    QCOMPARE(classFolderSetting(), QString());

    writeFile(path(QStringLiteral("etc/Kestrovik/Velmo.conf")), "[classroom]\nClassFolder=/srv/school/3a\n");
    QCOMPARE(classFolderSetting(), QStringLiteral("/srv/school/3a"));
    writeFile(path(QStringLiteral("site/Kestrovik/Velmo.conf")), "[classroom]\nClassFolder=/srv/site\n");
    QCOMPARE(classFolderSetting(), QStringLiteral("/srv/site")); // the first system folder wins

    // Setting writes only the user's file; the check below shows that the system file under etc
    // still holds its own value.
    setClassFolderSetting(QStringLiteral("/home/teacher/Класс 3Б"));
    QCOMPARE(classFolderSetting(), QStringLiteral("/home/teacher/Класс 3Б"));
    QVERIFY(fileBytes(path(QStringLiteral("etc/Kestrovik/Velmo.conf"))).contains("/srv/school/3a"));
    // An empty value in the user's file sets no folder for this account.
    setClassFolderSetting(QString());
    QCOMPARE(classFolderSetting(), QString());
    // Both variables are removed again so the other tests do not read configuration from this
    // test's folders.
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_CONFIG_DIRS");
}

void TestClassFolder::roster_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("names");
    QTest::addRow("lines") << QByteArray("Петя\nМаша\n") << QStringList{"Петя", "Маша"};
    QTest::addRow("bom and crlf") << QByteArray("\xEF\xBB\xBFПетя Иванов\r\n\r\n  Маша  \r\n")
                                  << QStringList{"Петя Иванов", "Маша"};
    // The control byte becomes a space, "маша" is dropped as a repeat of "Маша" that differs only
    // in case, and a line of only a tab gives no name.
    QTest::addRow("controls and repeats") << QByteArray("Пе\x01тя\nМаша\nмаша\n\t\n")
                                          << QStringList{"Пе тя", "Маша"};
    // Bytes that are not valid UTF-8 give no names at all rather than mangled ones.
    QTest::addRow("not utf-8") << QByteArray("\xcf\xe5\xf2\xff\n") << QStringList();
    // A 200-character line without a line break is still read, cut down to MaxRosterNameLength
    // characters.
    QTest::addRow("a long name") << QByteArray(200, 'x') << QStringList{QString(MaxRosterNameLength, u'x')};
    QByteArray many;
    QStringList first;
    // 500 names are written, but only the first MaxRosterNames are expected back.
    for (int i = 0; i < 500; ++i) {
        many += "Ученик " + QByteArray::number(i) + "\n";
        if (i < MaxRosterNames)
            first << QStringLiteral("Ученик %1").arg(i);
    }
    QTest::addRow("too many") << many << first;
}

void TestClassFolder::roster()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, names);
    QCOMPARE(rosterNames(bytes), names);
}

void TestClassFolder::resultsFileName_data()
{
    QTest::addColumn<QString>("pupil");
    QTest::addColumn<QString>("computer");
    QTest::addColumn<QString>("name");
    QTest::addRow("plain") << "Петя Иванов" << "pc12" << "Петя Иванов - pc12.csv";
    // No dot, slash or backslash reaches the file name: the expected result keeps only underscores
    // where the separators stood.
    QTest::addRow("separators") << "../Петя/\\x" << "pc" << "_Петя__x - pc.csv";
    // The trailing line break and tab leave nothing behind in the name.
    QTest::addRow("controls") << "Маша\n\t" << "pc" << "Маша - pc.csv";
}

void TestClassFolder::resultsFileName()
{
    QFETCH(QString, pupil);
    QFETCH(QString, computer);
    QFETCH(QString, name);
    QCOMPARE(classResultsFileName(pupil, computer), name);
    // An empty pupil name still may not give a name that starts with " -".
    QVERIFY(!classResultsFileName(QString(), QStringLiteral("pc")).startsWith(QStringLiteral(" -")));
    // The pupil's journals on the other computers: the same pupil, not a name that
    // begins the same, and not this computer's own.
    const QStringList names{classResultsFileName(pupil, QStringLiteral("pc1")), classResultsFileName(pupil, computer),
                            classResultsFileName(pupil + QStringLiteral("на"), QStringLiteral("pc2")),
                            classResultsFileName(pupil.left(2), QStringLiteral("pc3")), QStringLiteral("notes.txt")};
    QCOMPARE(otherComputersJournals(names, pupil, computer), QStringList{names[0]});
}

void TestClassFolder::listsCopiedInOrder()
{
    publish(QStringLiteral("a.vqe"), listBytes("Сложение", 3));
    publish(QStringLiteral("b.vqe"), listBytes("Вычитание", 2));
    publish(QStringLiteral("c.vqe"), listBytes("Умножение", 1));
    // The teacher's order file names c then a, plus a file that does not exist. The missing name
    // is passed over without a problem, and b, which is not named, comes after.
    writeFile(published(QLatin1String(FileListName)), "c.vqe\r\nmissing.vqe\r\na.vqe\r\n");
    const ClassListsUpdate update = updateClassLists(classFolder(), cache());
    QVERIFY(update.reachable);
    QVERIFY(update.problems.isEmpty());
    QStringList names;
    for (const ClassList &list : update.lists) {
        names << list.name;
        // Each cached copy must be byte for byte the published file of the same name.
        QCOMPARE(fileBytes(list.path), fileBytes(published(QFileInfo(list.path).fileName())));
    }
    // The teacher's order, then the lists it does not name.
    QCOMPARE(names, (QStringList{"Умножение", "Сложение", "Вычитание"}));
    // Reading the cache alone gives the same lists, which is what a computer sees when the server
    // cannot be reached.
    QCOMPARE(cachedClassLists(cache()), update.lists);
}

void TestClassFolder::listsFollowChanges()
{
    publish(QStringLiteral("a.vqe"), listBytes("Сложение", 3));
    publish(QStringLiteral("b.vqe"), listBytes("Вычитание", 2));
    QCOMPARE(updateClassLists(classFolder(), cache()).lists.size(), 2);

    publish(QStringLiteral("a.vqe"), listBytes("Сложение", 5), 1); // changed by the teacher
    QVERIFY(QFile::remove(published(QStringLiteral("b.vqe"))));     // taken out of the class
    const ClassListsUpdate update = updateClassLists(classFolder(), cache());
    QCOMPARE(update.lists.size(), 1);
    QCOMPARE(fileBytes(update.lists[0].path), listBytes("Сложение", 5));
    // A list taken out of the class loses its cached copy too, not only its place in the result.
    QVERIFY(!QFile::exists(QDir(cache()).filePath(QStringLiteral("b.vqe"))));
}

void TestClassFolder::hostileListsRefused()
{
    publish(QStringLiteral("good.vqe"), listBytes("Хороший", 2));
    // Dropping the last 30 bytes leaves a list that is damaged.
    QByteArray cut = listBytes("Обрезанный", 4);
    cut.chop(30);
    publish(QStringLiteral("cut.vqe"), cut);
    publish(QStringLiteral("foreign.vqe"), QByteArray("MZ\x90\x00 not a list at all", 22));
    // This list lies outside the lists folder, and the order file tries to reach it with "../".
    // Only good.vqe may end up in the cache; the other files and names stay out.
    writeFile(path(QStringLiteral("secret.vqe")), listBytes("Чужой", 1));
    writeFile(published(QLatin1String(FileListName)),
              "../secret.vqe\r\n/etc/passwd\r\ncut.vqe\r\n" + QByteArray(2000, '\x98') + "\r\ngood.vqe\r\n");
    const ClassListsUpdate update = updateClassLists(classFolder(), cache());
    QCOMPARE(update.lists.size(), 1);
    QCOMPARE(update.lists[0].name, QStringLiteral("Хороший"));
    QCOMPARE(update.problems.size(), 2);
    QVERIFY(update.problems[0].contains(QStringLiteral("повреждён")));
    QCOMPARE(QDir(cache()).entryList({"*.vqe"}, QDir::Files), QStringList{"good.vqe"});
}

void TestClassFolder::unreachableKeepsCache()
{
    publish(QStringLiteral("a.vqe"), listBytes("Сложение", 3));
    const QList<ClassList> before = updateClassLists(classFolder(), cache()).lists;
    QVERIFY(QDir(classFolder()).removeRecursively()); // the server is gone
    const ClassListsUpdate update = updateClassLists(classFolder(), cache());
    QVERIFY(!update.reachable);
    // With the class folder gone, the last cached lists are returned unchanged.
    QCOMPARE(update.lists, before);
    // An empty class folder path, as when none is set, also falls back to the cache.
    QCOMPARE(updateClassLists(QString(), cache()).lists, before);
}

void TestClassFolder::publishMoveUnpublish()
{
    // Publishing copies a local file into the lists folder under the given name, and
    // classListNames keeps the order of publishing.
    writeFile(path(QStringLiteral("a.vqe")), listBytes("Сложение", 2));
    writeFile(path(QStringLiteral("b.vqe")), listBytes("Вычитание", 3));
    publishList(classFolder(), path(QStringLiteral("a.vqe")), QStringLiteral("Сложение.vqe"));
    publishList(classFolder(), path(QStringLiteral("b.vqe")), QStringLiteral("Вычитание.vqe"));
    QCOMPARE(classListNames(classFolder()), (QStringList{"Сложение.vqe", "Вычитание.vqe"}));
    QCOMPARE(fileBytes(published(QStringLiteral("Вычитание.vqe"))), listBytes("Вычитание", 3));

    // A step of -1 moves the list one place earlier. The call answers false when nothing can move,
    // whether the list is already first or does not exist.
    QVERIFY(movePublishedList(classFolder(), QStringLiteral("Вычитание.vqe"), -1));
    QVERIFY(!movePublishedList(classFolder(), QStringLiteral("Вычитание.vqe"), -1)); // already first
    QVERIFY(!movePublishedList(classFolder(), QStringLiteral("Нет.vqe"), 1));
    // Published again after a change: replaced, and its place kept.
    writeFile(path(QStringLiteral("a.vqe")), listBytes("Сложение", 4));
    publishList(classFolder(), path(QStringLiteral("a.vqe")), QStringLiteral("Сложение.vqe"));
    QStringList names;
    for (const ClassList &list : updateClassLists(classFolder(), cache()).lists)
        names << list.name;
    // The order read back shows the republished Сложение stayed second rather than going to the
    // end.
    QCOMPARE(names, (QStringList{"Вычитание", "Сложение"}));

    unpublishList(classFolder(), QStringLiteral("Вычитание.vqe"));
    unpublishList(classFolder(), QStringLiteral("Вычитание.vqe")); // gone already: nothing to do
    QCOMPARE(classListNames(classFolder()), QStringList{"Сложение.vqe"});
    QVERIFY(!QFile::exists(published(QStringLiteral("Вычитание.vqe"))));
    QCOMPARE(updateClassLists(classFolder(), cache()).lists.size(), 1);
}

// Each name must throw VelmoError and leave the lists folder empty.
void TestClassFolder::publishRefusesBadNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addRow("a folder above") << "../a.vqe";
    QTest::addRow("a path") << "x/a.vqe";
    QTest::addRow("hidden") << ".a.vqe";
    QTest::addRow("not a list") << "a.txt";
    QTest::addRow("no Windows-1251 form") << "日本.vqe";
}

void TestClassFolder::publishRefusesBadNames()
{
    QFETCH(QString, name);
    writeFile(path(QStringLiteral("a.vqe")), listBytes("Сложение", 2));
    QVERIFY_THROWS_EXCEPTION(VelmoError, publishList(classFolder(), path(QStringLiteral("a.vqe")), name));
    QCOMPARE(classListNames(classFolder()), QStringList());
}

// Петя's file holds the three rows of task 1 and one wrong row with task 1's time; Маша's holds
// one row, five rows in all. Петя then has 1 task, 4 answers and 3 right. At 0.75 he is below 0.8,
// while Маша's 1 of 1 is not.
void TestClassFolder::classResultsIncremental()
{
    const QString results = classFolder() + u'/' + QString::fromUtf8(ClassResultsFolder);
    QVERIFY(QDir().mkpath(results));
    JournalRow wrong = row(1, 1);
    wrong.verdict = JournalVerdict::Wrong;
    wrong.answer = QStringLiteral("54");
    wrong.question = QStringLiteral("7 · 8 = ?");
    wrong.rightAnswer = QStringLiteral("56");
    JournalRow masha = row(2, 1);
    // Маша's name is still listed, taken from "Маша - pc2.csv".
    masha.pupil = QString(); // a row without a name: the file names the pupil
    appendToJournal(results + QStringLiteral("/Петя - pc1.csv"), task(1) + QList<JournalRow>{wrong});
    appendToJournal(results + QStringLiteral("/Маша - pc2.csv"), {masha});

    ClassResults view(classFolder());
    QCOMPARE(view.refresh(), 5);
    QCOMPARE(view.pupils(), (QStringList{"Маша", "Петя"}));
    const QList<PupilListFigures> figures = view.pupilsByLists();
    QCOMPARE(figures.size(), 2);
    QCOMPARE(figures[1].pupil, QStringLiteral("Петя"));
    QCOMPARE(figures[1].tasks, 1); // the wrong row shares the task's start
    QCOMPARE(figures[1].answered, 4);
    QCOMPARE(figures[1].right, 3);
    QCOMPARE(view.pupilsBelow(0.8), QStringList{"Петя"});
    const QList<MissedQuestion> missed = view.mostMissed(5);
    QCOMPARE(missed.size(), 1);
    QCOMPARE(missed[0].question, QStringLiteral("7 · 8 = ?"));
    QCOMPARE(missed[0].wrongAnswers.value(QStringLiteral("54")), 1);
    QCOMPARE(missed[0].rightAnswer, QStringLiteral("56"));
    QCOMPARE(view.daysOf(QStringLiteral("Петя"), QStringLiteral("Сложение")).size(), 1);

    QCOMPARE(view.refresh(), 0); // nothing new: nothing read again
    // Three whole rows are added, then an unterminated line. Only the 3 whole rows count, bringing
    // rowsRead to 5 + 3 = 8.
    appendToJournal(results + QStringLiteral("/Маша - pc2.csv"), task(3));
    QFile torn(results + QStringLiteral("/Маша - pc2.csv"));
    QVERIFY(torn.open(QIODevice::Append));
    torn.write("17.12.2026;10:04:00;Маша;Сложение"); // being appended right now
    torn.close();
    QCOMPARE(view.refresh(), 3);
    QCOMPARE(view.rowsRead(), 8);
}

void TestClassFolder::classResultsSkipHostile()
{
    const QString results = classFolder() + u'/' + QString::fromUtf8(ClassResultsFolder);
    QVERIFY(QDir().mkpath(results));
    // The view skips a file of 100000 quote characters and NUL bytes, an empty file, and a folder
    // whose name ends in .csv. Only Петя's 3 rows are read.
    writeFile(results + QStringLiteral("/мусор - pc.csv"), QByteArray(100000, '"') + "\r\n" + QByteArray(5000, '\0'));
    writeFile(results + QStringLiteral("/пусто - pc.csv"), QByteArray());
    QVERIFY(QDir().mkpath(results + QStringLiteral("/папка.csv")));
    appendToJournal(results + QStringLiteral("/Петя - pc.csv"), task(1));
    ClassResults view(classFolder());
    QCOMPARE(view.refresh(), 3);
    QCOMPARE(view.pupils(), QStringList{"Петя"});
    // A class folder that does not exist reads no rows and does not throw.
    QCOMPARE(ClassResults(path(QStringLiteral("нет такой папки"))).refresh(), 0);

    // A journal of ever new questions keeps the view bounded: its rows still count.
    QList<JournalRow> made;
    // Each of MaxClassKeys + 500 rows has a question of its own. Every row is counted by
    // refresh(), but mostMissed returns at most MaxClassKeys entries even when asked for twice as
    // many.
    for (int i = 0; i < MaxClassKeys + 500; ++i) {
        JournalRow fake = row(1, 1);
        fake.question = QString::number(i);
        fake.verdict = JournalVerdict::Wrong;
        made.append(fake);
    }
    appendToJournal(results + QStringLiteral("/Вася - pc.csv"), made);
    ClassResults bounded(classFolder());
    QCOMPARE(bounded.refresh(), 3 + made.size());
    QCOMPARE(bounded.mostMissed(MaxClassKeys * 2).size(), MaxClassKeys);
}

void TestClassFolder::outboxDeliversOnce()
{
    QVERIFY(QDir().mkpath(QFileInfo(target()).absolutePath()));
    // The outbox is made before its settings folder exists; the folder is in place before the
    // first add().
    JournalOutbox outbox(path(QStringLiteral("settings")));
    QVERIFY(QDir().mkpath(path(QStringLiteral("settings"))));
    outbox.add(task(1), journalName());
    outbox.add(task(2), journalName());
    QVERIFY(outbox.waiting());
    outbox.deliver(resultsFolder());
    QVERIFY(!outbox.waiting());
    outbox.deliver(resultsFolder()); // nothing waits: nothing more is written
    outbox.add(task(3), journalName());
    outbox.deliver(resultsFolder());
    // All three tasks appear once, in the order added, so the second delivery wrote nothing again.
    QCOMPARE(readJournalFile(target()).rows, task(1) + task(2) + task(3));
    // The journal starts with exactly the header row that csvTable makes from journalHeader().
    QVERIFY(fileBytes(target()).startsWith(csvTable({journalHeader()})));
}

void TestClassFolder::outboxWaitsForServer()
{
    QVERIFY(QDir().mkpath(path(QStringLiteral("settings"))));
    JournalOutbox outbox(path(QStringLiteral("settings")));
    outbox.add(task(1), journalName());
    QVERIFY_THROWS_EXCEPTION(VelmoError, outbox.deliver(resultsFolder())); // no Результаты/ yet: the server is down
    outbox.add(task(2), journalName());
    // A second failed delivery loses nothing: tasks 1 and 2 both still wait.
    QVERIFY_THROWS_EXCEPTION(VelmoError, outbox.deliver(resultsFolder()));
    QVERIFY(outbox.waiting());
    QVERIFY(QDir().mkpath(QFileInfo(target()).absolutePath()));
    // A new outbox on the same settings folder finds the rows the first one left, and delivers
    // them before task 3.
    JournalOutbox restarted(path(QStringLiteral("settings"))); // the program started again
    restarted.add(task(3), journalName());
    restarted.deliver(resultsFolder());
    QCOMPARE(readJournalFile(target()).rows, task(1) + task(2) + task(3));
    QVERIFY(!restarted.waiting());
}

// Rows wait for the journal they were added for, whoever plays when they go out.
void TestClassFolder::outboxKeepsEachRowsJournal()
{
    QVERIFY(QDir().mkpath(path(QStringLiteral("settings"))));
    JournalOutbox outbox(path(QStringLiteral("settings")));
    outbox.add(task(1), QStringLiteral("Маша - pc.csv"));
    outbox.add(task(2), journalName());
    outbox.add(task(3), QStringLiteral("Маша - pc.csv"));
    // A journal name that leads out of the results folder is refused when the rows are added,
    // before anything waits.
    QVERIFY_THROWS_EXCEPTION(VelmoError, outbox.add(task(4), QStringLiteral("../x.csv")));
    QVERIFY(QDir().mkpath(resultsFolder()));
    outbox.deliver(resultsFolder());
    // Each journal gets only its own rows, in the order they were added, even though task 2 for
    // another journal came between them.
    QCOMPARE(readJournalFile(resultsFolder() + QStringLiteral("/Маша - pc.csv")).rows, task(1) + task(3));
    QCOMPARE(readJournalFile(target()).rows, task(2));
    QVERIFY(!outbox.waiting());
}

// The files a crash can leave: the rows moved into the sending file but still in the
// outbox; the rows appended but the sending file still there; an append torn halfway.
void TestClassFolder::outboxAfterCrash_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("firstDelivery"); // the pupil's journal does not exist yet
    // Each state is tried twice: once onto a journal that already holds task 1, and once where
    // task 2 creates the journal.
    for (const bool first : {false, true}) {
        const char *which = first ? ", to a new journal" : "";
        QTest::addRow("sending written, outbox not yet trimmed%s", which) << "untrimmed" << first;
        QTest::addRow("appended, sending not yet removed%s", which) << "appended" << first;
        QTest::addRow("append torn%s", which) << "torn" << first;
        QTest::addRow("sending file damaged%s", which) << "damaged" << first;
    }
}

// Each case makes task 2's delivery fail, then shapes the settings and journal files as a crash
// would leave them. A restarted outbox must then leave every row in the journal exactly once.
void TestClassFolder::outboxAfterCrash()
{
    QFETCH(QString, state);
    QFETCH(bool, firstDelivery);
    const QString settings = path(QStringLiteral("settings"));
    QVERIFY(QDir().mkpath(settings));
    QVERIFY(QDir().mkpath(QFileInfo(target()).absolutePath()));
    const QString sendingPath = QDir(settings).filePath(QLatin1String(SendingFileName));
    const QString outboxPath = QDir(settings).filePath(QLatin1String(OutboxFileName));
    {
        JournalOutbox outbox(settings);
        if (!firstDelivery) {
            outbox.add(task(1), journalName());
            outbox.deliver(resultsFolder());
        }
        // When the journal does not exist yet, this size is 0, and the torn case cuts the journal
        // back from there.
        const qint64 sizeAfterFirst = QFileInfo(target()).size();
        outbox.add(task(2), journalName());
        // The outbox file as it was with task 2 waiting, kept so the untrimmed case can put it
        // back.
        const QByteArray waiting = fileBytes(outboxPath);
        // The target turns into a link to nowhere while the rows move into the
        // sending file, as a server may vanish between two steps: the append fails.
        breakTarget.target = target();
        breakTarget.nowhere = path(QStringLiteral("nowhere/journal.csv"));
        breakTarget.armed = true;
        // Called before the safe write. On its first call it moves the journal aside and puts a
        // link to a missing file in its place, so the rows have reached the sending file when the
        // append fails.
        safeWriteFaults().beforeWrite = [](int) {
            if (!std::exchange(breakTarget.armed, false))
                return;
            QFile::rename(breakTarget.target, breakTarget.target + QStringLiteral(".aside"));
            QFile::link(breakTarget.nowhere, breakTarget.target);
        };
        QVERIFY_THROWS_EXCEPTION(VelmoError, outbox.deliver(resultsFolder()));
        // The hooks are cleared before any further delivery, so later writes run unhindered.
        safeWriteFaults() = SafeWriteFaults();
        QVERIFY(QFile::exists(sendingPath));
        const QByteArray sending = fileBytes(sendingPath);
        // The dangling link goes, and the real journal, if there was one, returns to its place.
        QVERIFY(QFile::remove(target()));
        if (!firstDelivery)
            QVERIFY(QFile::rename(target() + QStringLiteral(".aside"), target()));

        if (state == QLatin1String("untrimmed")) {
            // Task 2 is now both in the sending file and back in the outbox; the restart must
            // still write it only once.
            writeFile(outboxPath, waiting);
        } else {
            // This delivery succeeds and removes the sending file. Writing that file back
            // afterwards leaves the state of a crash just after the append.
            outbox.deliver(resultsFolder());
            QVERIFY(!QFile::exists(sendingPath));
            QByteArray back = sending;
            // One byte near the end is changed, so the sending file's contents are damaged.
            if (state == QLatin1String("damaged"))
                back[back.size() - 3] = '#';
            writeFile(sendingPath, back);
            if (state == QLatin1String("torn")) {
                QFile file(target());
                QVERIFY(file.open(QIODevice::ReadWrite));
                // The journal is cut to the middle of what task 2 appended. If it grew from 400 to
                // 700 bytes, it is cut back to 550.
                QVERIFY(file.resize(sizeAfterFirst + (file.size() - sizeAfterFirst) / 2));
            }
        }
    }
    JournalOutbox restarted(settings); // the program started again
    restarted.deliver(resultsFolder());
    QCOMPARE(readJournalFile(target()).rows, firstDelivery ? task(2) : task(1) + task(2));
    QVERIFY(!restarted.waiting());
    // The journal must end on a whole line, with no torn remainder left at its end.
    QVERIFY(fileBytes(target()).endsWith("\r\n"));
    QCOMPARE(fileBytes(target()).count(csvTable({journalHeader()})), 1); // one header, at the start
    QVERIFY(fileBytes(target()).startsWith(csvTable({journalHeader()})));
}

void TestClassFolder::outboxSkipsTornLine()
{
    const QString settings = path(QStringLiteral("settings"));
    QVERIFY(QDir().mkpath(settings));
    QVERIFY(QDir().mkpath(QFileInfo(target()).absolutePath()));
    JournalOutbox outbox(settings);
    outbox.add(task(1), journalName());
    QFile file(QDir(settings).filePath(QLatin1String(OutboxFileName)));
    QVERIFY(file.open(QIODevice::Append));
    // An unterminated line, as a crash while appending to the outbox leaves it. The next add must
    // not join task 2 to it, and only tasks 1 and 2 may be delivered.
    file.write("4\t0123456789abcdef0123456789abcdef\t17.12.2026;10:0"); // a crash mid-line
    file.close();
    outbox.add(task(2), journalName());
    outbox.deliver(resultsFolder());
    QCOMPARE(readJournalFile(target()).rows, task(1) + task(2));
}

// Builds a main() that runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestClassFolder)
#include "tst_classfolder.moc"
