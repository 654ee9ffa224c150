// The data folder, its seeding and the list registry, on a real temporary data folder.
#include "ListFileBuilder.h"
#include "platform/Cp1251.h"
#include "platform/Messages.h"
#include "platform/SafeFile.h"
#include "store/BmpImage.h"
#include "store/AppDataFolders.h"
#include "store/ListStore.h"
#include <QDir>
#include <functional>
#include <optional>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <unistd.h>
#include <QTest>

using B = ListFileBuilder;

namespace {

// Builds the bytes of a well-formed list file, with the given name, the comment "comment of " plus
// that name, and `questions` questions named q0, q1 and so on, each with the answers "a|b".
// version defaults to 2; the tests pass 1 for an old list that the store upgrades and 3 for a list
// newer than the program.
QByteArray list(const QByteArray &name, int questions = 1, int version = 2)
{
    B b;
    b.version(version).info(name, "comment of " + name);
    for (int i = 0; i < questions; ++i)
        b.question("q" + QByteArray::number(i), "a|b");
    return b.build();
}

// Four hundred 'z' bytes carry no list header, and the tests expect the store to report such a
// file as one of the wrong format.
QByteArray foreign()
{
    return QByteArray(400, 'z');
}

// Lists every entry, hidden ones included, without . and .., sorted by name, so a test can compare
// a whole folder exactly and see that no temporary or half-written file was left behind.
QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// The bare file names of a store's registry in memory.
QStringList registeredIn(const ListStore &store)
{
    QStringList names;
    // fileName holds the full path, so cutting off the length of the data folder leaves the bare
    // name; this holds only for entries that lie directly in the data folder.
    for (const ListEntry &e : store.fileList())
        names.append(e.fileName.mid(store.dataFolder().size()));
    return names;
}

// The VelmoError that run throws; none when it throws none.
std::optional<VelmoError> caught(const std::function<void()> &run)
{
    // Only VelmoError is caught; any other exception leaves the lambda and fails the test case.
    try {
        run();
    } catch (const VelmoError &e) {
        return e;
    }
    return std::nullopt;
}

// The message of the VelmoError that run throws; empty when it throws none.
QString thrownBy(const std::function<void()> &run)
{
    // An empty result cannot be told apart from an error with an empty message, so tests that need
    // the error itself use caught.
    try {
        run();
    } catch (const VelmoError &e) {
        return e.message();
    }
    return QString();
}

QByteArray lines(const QStringList &names)
{
    // Registry bytes as the tests expect the store to write them: each name encoded as
    // Windows-1251 and ended by CR LF, with no header and nothing after the last line.
    QByteArray bytes;
    for (const QString &n : names)
        bytes += encodeCp1251(n) + "\r\n";
    return bytes;
}

// The .vqe files of a folder in the order the file system lists them.
QStringList listingOrder(const QString &dir, const QStringList &only)
{
    // QDir::Unsorted keeps the file system's own order, which the tests expect the scan to use
    // when it appends new lists; filtering by `only` drops the registry file and any other file in
    // the folder.
    QStringList names;
    for (const QString &n : QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted))
        if (only.contains(n))
            names.append(n);
    return names;
}

} // namespace

// init gives each case a fresh store on an emptied data folder below the temporary XDG_DATA_HOME,
// with an empty seed folder and no write faults. cleanup resets the faults and fails the case if
// anything was shown to the user.
class TestRegistry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void dataFolderPaths_data();
    void dataFolderPaths();
    void dataFolderCannotBeMade();
    void seeding_data();
    void seeding();
    void seedingOnlyOnce();
    void seedingCopiesWholeOrNothing();
    void freshFolderGetsEmptyRegistry();
    void rescanKeepsOrderAndAppends();
    void invalidListWarnedPerRefresh();
    void damagedListDoesNotStopRefresh();
    void unwritableOldListIsOffered_data();
    void unwritableOldListIsOffered();
    void scanSkipsWhatIsNoFile_data();
    void scanSkipsWhatIsNoFile();
    void capitalsAreNotScannedButImported();
    void freeNumbers_data();
    void freeNumbers();
    void pruneAndReappend();
    void namesAndComments();
    void listsNamedAlike_data();
    void listsNamedAlike();
    void createList();
    void createListFailureChangesNothing();
    void deleteList();
    void deleteListFailure();
    void changeListInfo_data();
    void changeListInfo();
    void changeListInfoFailure_data();
    void changeListInfoFailure();
    void importList();
    void importRefusals_data();
    void importRefusals();
    void exportList_data();
    void exportList();
    void noDataFolder();
    void saveFileListFailure_data();
    void saveFileListFailure();
    void createFileListFailure();
    void registryThatIsAFolder();
    void fileSystemNames();
    void twoStoresAtOnce();
    void errorsCarryKindAndFile_data();
    void errorsCarryKindAndFile();
    void registryWarningIsReturned_data();
    void registryWarningIsReturned();

private:
    // Writes bytes straight into the data folder, without going through the store, and returns the
    // full path in the form the store uses in its entries.
    QString put(const QString &name, const QByteArray &bytes)
    {
        B::writeFile(m_store.dataFolder() + name, bytes);
        return m_store.dataFolder() + name;
    }
    QByteArray registryBytes() const { return B::readFile(m_store.dataFolder() + FileListName); }
    void setRegistry(const QByteArray &bytes) { B::writeFile(m_store.dataFolder() + FileListName, bytes); }
    // Import sources and export targets live in a temporary folder outside the data folder, made
    // anew for each case.
    QString putOutside(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_outside->path() + QLatin1Char('/') + name;
        B::writeFile(path, bytes);
        return path;
    }

    // Refreshes the store, collecting its warnings in m_warnings.
    void refresh(bool prune) { m_warnings += messagesOf(m_store.refreshFileList(prune)); }

    ListStore m_store; // on the user's data folder, as the programs have it
    // Warning texts gathered from refresh and from direct calls to the store; init clears them,
    // and most cases expect them empty or exact.
    QStringList m_warnings;
    // Used as XDG_DATA_HOME when the environment sets none; initTestCase reads only its path.
    QTemporaryDir m_home;
    // Recreated by init, so each case starts with an empty seed folder unless it writes files into
    // it.
    std::unique_ptr<QTemporaryDir> m_seed;
    std::unique_ptr<QTemporaryDir> m_outside;
    // Records anything the program would show in a message box; cleanup requires it empty, and it
    // is made anew by init.
    std::unique_ptr<MessageRecorder> m_messages;
};

void TestRegistry::initTestCase()
{
    // Run by hand, the test still never touches the user's own folder.
    if (qEnvironmentVariableIsEmpty("XDG_DATA_HOME"))
        qputenv("XDG_DATA_HOME", m_home.path().toUtf8());
}

void TestRegistry::init()
{
    // Faults are reset first, so a fault left on by a failing case cannot break the set-up of the
    // next one.
    safeWriteFaults() = {};
    m_seed = std::make_unique<QTemporaryDir>();
    m_outside = std::make_unique<QTemporaryDir>();
    // A default store has no data folder until initDataFolder works out the user's data folder
    // path from the environment.
    m_store = ListStore();
    m_store.setSeedFolder(m_seed->path()); // empty: a start seeds nothing
    m_store.initDataFolder();
    // Removing the folder makes startStore behave as on a first run; with the empty seed folder
    // that start copies nothing, and it leaves the folder existing.
    QDir(m_store.dataFolder()).removeRecursively();
    m_store.startStore();
    QVERIFY(QFileInfo(m_store.dataFolder()).isDir());
    m_warnings.clear();
    // Made after the set-up, so cleanup checks only what the case itself caused to be shown.
    m_messages = std::make_unique<MessageRecorder>();
}

void TestRegistry::cleanup()
{
    safeWriteFaults() = {};
    QCOMPARE(m_messages->texts(), QStringList()); // the store reports, it never shows a box
    m_messages.reset();
}

void TestRegistry::dataFolderPaths_data()
{
    // An absolute XDG_DATA_HOME is used with or without a trailing slash; a relative one is
    // ignored and the default below HOME/.local/share is expected instead.
    QTest::addColumn<QString>("xdg");
    QTest::addColumn<QString>("appData");
    QTest::addRow("without separator") << "/srv/Data" << "/srv/Data/";
    QTest::addRow("with separator") << "/srv/Data/" << "/srv/Data/";
    QTest::addRow("relative is unusable, home used") << "rel/dir" << qEnvironmentVariable("HOME") + "/.local/share/";
}

void TestRegistry::dataFolderPaths()
{
    QFETCH(QString, xdg);
    QFETCH(QString, appData);
    // XDG_DATA_HOME is set only around initDataFolder and then restored, so later cases keep the
    // value chosen in initTestCase.
    const QByteArray old = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", xdg.toUtf8());
    m_store.initDataFolder();
    qputenv("XDG_DATA_HOME", old);
    // cleanPath removes the trailing slash of appData, so the first two rows expect the same path;
    // the data folder always ends with a slash.
    QCOMPARE(m_store.dataFolder(), QDir::cleanPath(appData) + "/Kestrovik/Velmo/1.1/VEditor Data/");
}

void TestRegistry::dataFolderCannotBeMade()
{
    // A regular file as XDG_DATA_HOME leaves no way to make a folder below it.
    const QString blocker = m_outside->path() + "/file";
    B::writeFile(blocker, "x");
    const QByteArray old = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", blocker.toUtf8());
    m_store.startStore();
    qputenv("XDG_DATA_HOME", old);
    // The store is left with an empty data folder path instead of a broken one, and nothing is
    // warned.
    QCOMPARE(m_store.dataFolder(), QString());
    QCOMPARE(m_warnings, QStringList());
}

void TestRegistry::seeding_data()
{
    // registry is the seed's registry file, seedFiles the lists present in the seed folder, copied
    // the files expected in the data folder, and registered the entries expected after a refresh;
    // only names in the seed registry are copied, a name with no file is passed over, a name
    // leading out of the folder is refused, and a last line without CR LF still counts.
    QTest::addColumn<QByteArray>("registry");
    QTest::addColumn<QStringList>("seedFiles");
    QTest::addColumn<QStringList>("copied");
    QTest::addColumn<QStringList>("registered");
    QTest::addRow("two lists") << QByteArray("a.vqe\r\nb.vqe\r\n") << QStringList{"a.vqe", "b.vqe", "other.vqe"}
                               << QStringList{"a.vqe", "b.vqe"} << QStringList{"a.vqe", "b.vqe"};
    QTest::addRow("a missing list") << QByteArray("a.vqe\r\nm.vqe\r\nb.vqe\r\n") << QStringList{"a.vqe", "b.vqe"}
                                    << QStringList{"a.vqe", "b.vqe"} << QStringList{"a.vqe", "b.vqe"};
    QTest::addRow("Windows-1251 name") << QByteArray("\xD1\xEB\xEE\xE6\xE5\xED\xE8\xE5.vqe\r\n")
                                       << QStringList{"Сложение.vqe"} << QStringList{"Сложение.vqe"}
                                       << QStringList{"Сложение.vqe"};
    QTest::addRow("name leading out of the folder") << QByteArray("../a.vqe\r\nb.vqe\r\n")
                                                    << QStringList{"b.vqe"} << QStringList{"b.vqe"}
                                                    << QStringList{"b.vqe"};
    QTest::addRow("last line without line end") << QByteArray("a.vqe\r\nb.vqe") << QStringList{"a.vqe", "b.vqe"}
                                                << QStringList{"a.vqe", "b.vqe"} << QStringList{"a.vqe", "b.vqe"};
}

void TestRegistry::seeding()
{
    QFETCH(QByteArray, registry);
    QFETCH(QStringList, seedFiles);
    QFETCH(QStringList, copied);
    QFETCH(QStringList, registered);
    // The seed folder path gets a trailing slash so that file names can be appended directly.
    const QString seed = m_seed->path() + '/';
    B::writeFile(seed + FileListName, registry);
    for (const QString &f : seedFiles)
        B::writeFile(seed + f, list(f.toUtf8()));
    // Seeding happens only when startStore finds no data folder, so the folder made by init is
    // removed first.
    QDir(m_store.dataFolder()).removeRecursively();
    m_store.startStore();
    QStringList expected = copied + QStringList{FileListName};
    expected.sort();
    QCOMPARE(entries(m_store.dataFolder()), expected);
    for (const QString &f : copied)
        QCOMPARE(B::readFile(m_store.dataFolder() + f), B::readFile(seed + f));
    // The seed registry is copied byte for byte, even the names whose files were not copied, such
    // as m.vqe or ../a.vqe.
    QCOMPARE(registryBytes(), registry);
    // The ../a.vqe name must not write a file next to the data folder.
    QVERIFY(!QFileInfo::exists(QDir::cleanPath(m_store.dataFolder() + "../a.vqe")));
    // Loading drops the names that have no file in the data folder, so only the copied lists are
    // registered.
    refresh(false);
    QCOMPARE(registeredIn(m_store), registered);
}

void TestRegistry::seedingOnlyOnce()
{
    const QString seed = m_seed->path() + '/';
    B::writeFile(seed + FileListName, "a.vqe\r\n");
    B::writeFile(seed + "a.vqe", list("a"));
    m_store.startStore(); // the folder exists, emptied by the user
    QCOMPARE(entries(m_store.dataFolder()), QStringList());
}

void TestRegistry::seedingCopiesWholeOrNothing()
{
    const QString seed = m_seed->path() + '/';
    B::writeFile(seed + FileListName, "a.vqe\r\n");
    B::writeFile(seed + "a.vqe", list("a"));
    QDir(m_store.dataFolder()).removeRecursively();
    // With every rename failing, no copied file can be moved into place.
    safeWriteFaults().failRename = true;
    m_store.startStore();
    safeWriteFaults() = {};
    QVERIFY(QFileInfo(m_store.dataFolder()).isDir());
    QCOMPARE(entries(m_store.dataFolder()), QStringList()); // no half file, no temporary file
    // The first start made the folder even though copying failed, so this start finds it existing
    // and does not seed it again.
    m_store.startStore();                                 // and no second seeding
    QCOMPARE(entries(m_store.dataFolder()), QStringList());
}

void TestRegistry::freshFolderGetsEmptyRegistry()
{
    // A prune on an empty folder still writes a registry, an empty file.
    refresh(true);
    QVERIFY(QFileInfo::exists(m_store.dataFolder() + FileListName));
    QCOMPARE(registryBytes(), QByteArray());
    // getListNames replaces what the list held, so the stale name must vanish.
    QStringList names{"stale"};
    m_store.getListNames(names);
    QCOMPARE(names, QStringList());
}

void TestRegistry::rescanKeepsOrderAndAppends()
{
    // a.vqe is registered but has no file, b.vqe is registered and present, c.vqe and d.vqe are
    // present but unregistered, and notes.txt is not a list.
    setRegistry("a.vqe\r\nb.vqe\r\n");
    put("b.vqe", list("B"));
    put("c.vqe", list("C"));
    put("d.vqe", list("D"));
    put("notes.txt", "x");
    refresh(false);
    // Registered lists come first in registry order, then the lists found by the scan in listing
    // order; a.vqe is dropped and notes.txt ignored.
    const QStringList expected = QStringList{"b.vqe"} + listingOrder(m_store.dataFolder(), {"c.vqe", "d.vqe"});
    QCOMPARE(registeredIn(m_store), expected);
    // The refreshed registry is written back in the same order as memory.
    QCOMPARE(registryBytes(), lines(expected));
    QCOMPARE(m_store.fileList()[0].info.name, QStringLiteral("B"));
    QCOMPARE(m_warnings, QStringList());
    // A name on two lines gives two entries.
    setRegistry("b.vqe\r\nb.vqe\r\n");
    // loadFileList alone does no scan and keeps a doubled name as two entries.
    m_warnings += messagesOf(m_store.loadFileList());
    QCOMPARE(registeredIn(m_store), (QStringList{"b.vqe", "b.vqe"}));
}

void TestRegistry::invalidListWarnedPerRefresh()
{
    // The warning text embeds the full path that put returns.
    const QString bad = put("bad.vqe", foreign());
    put("good.vqe", list("G"));
    setRegistry("bad.vqe\r\ngood.vqe\r\n");
    const QString warning = "Файл " + bad + " имеет неправильный формат \r\nи не является файлом редактора.";
    refresh(false);
    QCOMPARE(m_warnings, (QStringList{warning, warning})); // loading and scanning
    // The foreign file leaves the registry, but it stays on disk.
    QCOMPARE(registryBytes(), QByteArray("good.vqe\r\n"));
    // Once the foreign file is out of the registry, loading no longer meets it, so each later
    // refresh, pruned or not, warns only once.
    for (bool prune : {true, false}) {
        m_warnings.clear();
        refresh(prune);
        QCOMPARE(m_warnings, QStringList{warning});
    }
    QVERIFY(QFileInfo::exists(bad));
}

void TestRegistry::damagedListDoesNotStopRefresh()
{
    // A signature followed by too little for a description, and a description
    // with too little for the index position: both dropped, the good list kept.
    const QByteArray good = list("G");
    // The first 100 bytes of a good list keep its header but cut the description short.
    const QString cut = put("cut.vqe", good.left(100));
    // The file ends one byte past IndexPosOffset, short of a whole index position.
    put("nocount.vqe", good.left(IndexPosOffset + 1));
    put("good.vqe", good);
    setRegistry("cut.vqe\r\ngood.vqe\r\nnocount.vqe\r\n");
    refresh(true);
    QCOMPARE(registeredIn(m_store), QStringList{"good.vqe"});
    QCOMPARE(registryBytes(), QByteArray("good.vqe\r\n"));
    QVERIFY(!m_warnings.isEmpty());
    for (const QString &text : m_warnings)
        QVERIFY2(text.contains(cut), qPrintable(text)); // loading and scanning name the damaged file
    // Dropping a damaged list neither rewrites nor deletes its file.
    QCOMPARE(B::readFile(cut), good.left(100));
}

void TestRegistry::unwritableOldListIsOffered_data()
{
    QTest::addColumn<QString>("how");
    QTest::addRow("write refused through the fault seam") << "seam";
    QTest::addRow("read-only file") << "chmod";
}

void TestRegistry::unwritableOldListIsOffered()
{
    // A version-1 list that cannot be marked upgraded (copied from read-only media,
    // another account's) is offered as it stands, and so is every other list.
    QFETCH(QString, how);
    // The superuser can write a read-only file, so the chmod row could not fail the write and is
    // skipped.
    if (how == "chmod" && ::geteuid() == 0)
        QSKIP("the superuser writes read-only files; the fault seam row covers this case");
    put("a.vqe", list("A"));
    // A version-1 list with two questions; refresh tries to rewrite its version mark, and in this
    // case that write fails through the fault switch or through the file permissions.
    const QByteArray old = list("Old", 2, 1 /*version*/);
    const QString oldPath = put("old.vqe", old);
    put("c.vqe", list("C"));
    if (how == "seam")
        safeWriteFaults().failOverwrite = true;
    else
        QVERIFY(QFile::setPermissions(oldPath, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    refresh(true);
    safeWriteFaults() = {};
    QFile::setPermissions(oldPath, QFile::ReadOwner | QFile::WriteOwner);
    // The old list is expected in listing order among the others, like any newly found list, and
    // with no warning.
    const QStringList expected = listingOrder(m_store.dataFolder(), {"a.vqe", "old.vqe", "c.vqe"});
    QCOMPARE(registeredIn(m_store), expected);
    QCOMPARE(registryBytes(), lines(expected));
    QCOMPARE(m_warnings, QStringList());
    QCOMPARE(B::readFile(oldPath), old); // still version 1, byte for byte
    QStringList names;
    m_store.getListNames(names);
    // The old list's name is offered even though its file could not be upgraded.
    QVERIFY(names.contains("Old"));
}

void TestRegistry::scanSkipsWhatIsNoFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addRow("a pipe") << "pipe";
    QTest::addRow("a dangling link") << "link";
    QTest::addRow("a hidden list") << "hidden";
}

void TestRegistry::scanSkipsWhatIsNoFile()
{
    QFETCH(QString, kind);
    put("good.vqe", list("G"));
    QStringList expected{"good.vqe"};
    // A FIFO named like a list must be skipped without being read, since opening a FIFO for
    // reading can block until a writer comes.
    if (kind == "pipe")
        QCOMPARE(::mkfifo(QFile::encodeName(m_store.dataFolder() + "pipe.vqe").constData(), 0600), 0);
    else if (kind == "link")
        QVERIFY(QFile::link(m_store.dataFolder() + "gone.vqe", m_store.dataFolder() + "link.vqe"));
    else
        expected = listingOrder(m_store.dataFolder(), {put(".hidden.vqe", list("H")).mid(m_store.dataFolder().size()), "good.vqe"});
    refresh(false);
    QCOMPARE(registeredIn(m_store), expected);
    QCOMPARE(m_warnings, QStringList());
}

void TestRegistry::capitalsAreNotScannedButImported()
{
    // The scan matches only the lower-case extension, so X.VQE stays unregistered.
    put("X.VQE", list("X"));
    refresh(false);
    QCOMPARE(registeredIn(m_store), QStringList());
    const QString source = putOutside("Y.VQE", list("Y", 2));
    // importList returns an optional warning and none is expected; the upper-case extension is
    // accepted on import, and the copy takes the first free number.
    QVERIFY(!m_store.importList(source)); // no warning
    QCOMPARE(registeredIn(m_store), QStringList{"0.vqe"});
    QCOMPARE(m_store.fileList()[0].info.name, QStringLiteral("Y"));
    QCOMPARE(B::readFile(m_store.dataFolder() + "0.vqe"), list("Y", 2));
}

void TestRegistry::freeNumbers_data()
{
    // The expected name is the lowest number n for which n.vqe does not exist; a folder with that
    // name takes the number as well.
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("created");
    QTest::addRow("none") << QStringList{} << "0.vqe";
    QTest::addRow("0 and 2") << QStringList{"0.vqe", "2.vqe"} << "1.vqe";
    QTest::addRow("0 and 1") << QStringList{"0.vqe", "1.vqe"} << "2.vqe";
    QTest::addRow("only 1") << QStringList{"1.vqe"} << "0.vqe";
    QTest::addRow("a folder named 0.vqe") << QStringList{"0.vqe/"} << "1.vqe";
}

void TestRegistry::freeNumbers()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, created);
    for (const QString &name : existing)
        name.endsWith('/') ? void(QDir().mkpath(m_store.dataFolder() + name)) : void(put(name, list(name.toUtf8())));
    // getFreeFileNumber gives only the number; the test adds the extension.
    QCOMPARE(QString::number(m_store.getFreeFileNumber()) + ".vqe", created);
    m_store.createList({"new", ""});
    QCOMPARE(m_store.fileList().last().fileName, m_store.dataFolder() + created);
    // Removing the created file and starting a new store on the same folder frees the number
    // again, so the import below must take the same name.
    QFile::remove(m_store.dataFolder() + created);
    m_store = ListStore(m_store.dataFolder());
    QVERIFY(!m_store.importList(putOutside("in.vqe", list("in"))));
    QCOMPARE(m_store.fileList().last().fileName, m_store.dataFolder() + created);
}

void TestRegistry::pruneAndReappend()
{
    put("0.vqe", list("A"));
    // The second argument of list is the question count: this list has no questions, and the prune
    // drops it from the registry while keeping its file.
    put("1.vqe", list("B", 0));
    put("2.vqe", list("C"));
    setRegistry("0.vqe\r\n1.vqe\r\n2.vqe\r\n");
    refresh(true);
    QCOMPARE(registeredIn(m_store), (QStringList{"0.vqe", "2.vqe"}));
    QCOMPARE(registryBytes(), QByteArray("0.vqe\r\n2.vqe\r\n"));
    QVERIFY(QFileInfo::exists(m_store.dataFolder() + "1.vqe"));
    // A refresh without pruning finds the empty list again as unregistered and appends it at the
    // end.
    refresh(false);
    QCOMPARE(registeredIn(m_store), (QStringList{"0.vqe", "2.vqe", "1.vqe"}));
    QCOMPARE(registryBytes(), QByteArray("0.vqe\r\n2.vqe\r\n1.vqe\r\n"));
}

void TestRegistry::namesAndComments()
{
    put("0.vqe", list("\xC0\xE7\xE1\xF3\xEA\xE0")); // Азбука
    put("1.vqe", list("Two"));
    setRegistry("0.vqe\r\n1.vqe\r\n");
    refresh(false);
    QStringList names;
    m_store.getListNames(names);
    // Names come back decoded from Windows-1251, in registry order.
    QCOMPARE(names, (QStringList{"Азбука", "Two"}));
    QCOMPARE(m_store.getListComment(1), QStringLiteral("comment of Two"));
    // Index 2 is past the two lists, so getListComment throws.
    QVERIFY_THROWS_EXCEPTION(VelmoError, m_store.getListComment(2));
}

void TestRegistry::listsNamedAlike_data()
{
    // Names are alike when they differ only in letter case, leading spaces or runs of spaces
    // inside; the list at index itself is left out, the rest come in ascending order, and a name
    // that extends another is not alike.
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("index");
    QTest::addColumn<QList<int>>("alike");
    QTest::addRow("one alone") << QStringList{"Сложение", "Вычитание"} << 1 << QList<int>();
    QTest::addRow("the same name") << QStringList{"Сложение", "Вычитание", "Сложение"} << 2 << QList<int>{0};
    QTest::addRow("letter case and spaces") << QStringList{"сложение  до 20", "Вычитание", " Сложение до 20"} << 2
                                            << QList<int>{0};
    QTest::addRow("three alike") << QStringList{"А", "а", "Б", "А"} << 0 << QList<int>{1, 3};
    QTest::addRow("a longer name differs") << QStringList{"Сложение", "Сложение 2"} << 1 << QList<int>();
}

void TestRegistry::listsNamedAlike()
{
    QFETCH(QStringList, names);
    QFETCH(int, index);
    QFETCH(QList<int>, alike);
    for (const QString &name : names)
        m_store.createList({name, ""});
    QCOMPARE(m_store.listsNamedAlike(index), alike);
}

void TestRegistry::createList()
{
    put("0.vqe", list("A"));
    refresh(false);
    // A 60-character name; the registry entry is expected to keep 50 of them.
    const ListInfo info{QString(60, u'ж'), "Комментарий"};
    m_store.createList(info);
    const QByteArray file = B::readFile(m_store.dataFolder() + "1.vqe");
    // A 24-byte header and a 302-byte description fill 326 bytes; the file has 330, and its index
    // position is 330, so the empty index begins at the end of the file.
    QCOMPARE(file.size(), 330);
    QCOMPARE(file.left(24), fileHeader());
    QCOMPARE(file.mid(24, 302), listInfoToBytes(info));
    QCOMPARE(B::indexPos(file), 330);
    QCOMPARE(registeredIn(m_store), (QStringList{"0.vqe", "1.vqe"}));
    QCOMPARE(m_store.fileList()[1].info.name, QString(50, u'ж'));
    QCOMPARE(registryBytes(), QByteArray("0.vqe\r\n1.vqe\r\n"));
}

void TestRegistry::createListFailureChangesNothing()
{
    put("0.vqe", list("A"));
    refresh(false);
    const QByteArray registry = registryBytes();
    // A failing flush stops the new list file from being written.
    safeWriteFaults().failFlush = true;
    QVERIFY_THROWS_EXCEPTION(VelmoError, m_store.createList({"new", ""}));
    safeWriteFaults() = {};
    QCOMPARE(registeredIn(m_store), QStringList{"0.vqe"});
    QCOMPARE(registryBytes(), registry);
    // Neither a half-written list nor a temporary file may remain.
    QCOMPARE(entries(m_store.dataFolder()), (QStringList{"0.vqe", FileListName}));
}

void TestRegistry::deleteList()
{
    for (const char *n : {"0.vqe", "1.vqe", "2.vqe"})
        put(n, list(n));
    setRegistry("0.vqe\r\n1.vqe\r\n2.vqe\r\n");
    refresh(false);
    // The entry goes, the registry is rewritten without it, the file is removed, and the later
    // entries move up by one.
    m_store.deleteList(1);
    QCOMPARE(registeredIn(m_store), (QStringList{"0.vqe", "2.vqe"}));
    QCOMPARE(registryBytes(), QByteArray("0.vqe\r\n2.vqe\r\n"));
    QVERIFY(!QFileInfo::exists(m_store.dataFolder() + "1.vqe"));
}

void TestRegistry::deleteListFailure()
{
    put("0.vqe", list("A"));
    refresh(false);
    // The file is removed without the store knowing, so the delete has nothing to remove.
    QFile::remove(m_store.dataFolder() + "0.vqe");
    // A failed delete keeps the entry in memory and in the registry.
    QCOMPARE(thrownBy([&] { m_store.deleteList(0); }), QStringLiteral("Невозможно удалить текущий список вопросов."));
    QCOMPARE(registeredIn(m_store), QStringList{"0.vqe"});
    QCOMPARE(registryBytes(), QByteArray("0.vqe\r\n"));
}

void TestRegistry::changeListInfo_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QString>("storedName"); // as the file and the registry hold it
    QTest::addRow("new name") << list("Old", 2) << "Новое название" << "comment of Old" << "Новое название";
    QTest::addRow("new comment of two lines") << list("Old", 2) << "Old" << "Строка один.\r\nСтрока два." << "Old";
    // A 60-character name is expected stored cut to 50.
    QTest::addRow("name cut to 50") << list("Old", 1) << QString(60, u'ж') << "" << QString(50, u'ж');
    QTest::addRow("empty list") << list("Old", 0) << "Пустой" << "без вопросов" << "Пустой";
    // Only the description is rewritten, so a version-1 list keeps its header, version included.
    QTest::addRow("version-1 list keeps its version") << list("Old", 3, 1) << "Старый" << "" << "Старый";
    // A question holding a BMP picture puts more varied bytes after the description, all of which
    // must survive the change.
    QTest::addRow("list with a picture")
        << B().info("Old", "c").question("q", "a|b", encodeBmp(QImage(30, 20, QImage::Format_RGB888))).build()
        << "С картинкой" << "c" << "С картинкой";
}

// Only the description block changes; every other byte of the file, and the
// registry file, stay; the registry in memory and a later refresh tell the new name.
void TestRegistry::changeListInfo()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, name);
    QFETCH(QString, comment);
    QFETCH(QString, storedName);
    put("0.vqe", list("A"));
    const QString path = put("1.vqe", file);
    setRegistry("0.vqe\r\n1.vqe\r\n");
    refresh(false);
    const QByteArray registry = registryBytes();
    // The change must touch only the 302 description bytes that begin at byte 24.
    m_store.changeListInfo(1, {name, comment});
    const QByteArray changed = B::readFile(path);
    QCOMPARE(changed.size(), file.size());
    QCOMPARE(changed.first(24), file.first(24));
    QCOMPARE(changed.mid(24, 302), listInfoToBytes({name, comment}));
    // Everything from byte 326 on must be unchanged, and so must the file size.
    QCOMPARE(changed.mid(326), file.mid(326));
    QCOMPARE(m_store.fileList()[1].info.name, storedName);
    QCOMPARE(m_store.getListComment(1), comment);
    QCOMPARE(m_store.fileList()[0].info.name, QStringLiteral("A"));
    // The registry holds only file names, so changing a name does not rewrite it.
    QCOMPARE(registryBytes(), registry);
    // A new store on the same folder reads the file again, which shows the change reached the disk
    // and not just memory.
    ListStore later(m_store.dataFolder());
    m_warnings += messagesOf(later.refreshFileList(false));
    QCOMPARE(later.fileList()[1].info.name, storedName);
    QCOMPARE(later.getListComment(1), comment);
    QCOMPARE(m_warnings, QStringList());
}

void TestRegistry::changeListInfoFailure_data()
{
    QTest::addColumn<int>("fault"); // 0: the file is gone; 1: the write fails; 2: the rename fails; 3: foreign file
    QTest::addRow("file gone") << 0;
    QTest::addRow("write fails") << 1;
    QTest::addRow("rename fails") << 2;
    QTest::addRow("file replaced by a foreign one") << 3;
}

// A failed change leaves the old file whole and the registry as it was.
void TestRegistry::changeListInfoFailure()
{
    QFETCH(int, fault);
    const QByteArray original = list("Old", 2);
    const QString path = put("0.vqe", original);
    refresh(false);
    const QByteArray registry = registryBytes();
    QByteArray expected = original;
    if (fault == 0) {
        QFile::remove(path);
        // With the file gone, the test expects no list file to come back.
        expected.clear();
    } else if (fault == 1) {
        safeWriteFaults().failWrite = 1;
    } else if (fault == 2) {
        safeWriteFaults().failRename = true;
    } else {
        expected = foreign();
        // The foreign bytes must survive the refused change.
        put("0.vqe", expected);
    }
    QVERIFY(!thrownBy([&] { m_store.changeListInfo(0, {"Новое", "новый"}); }).isEmpty());
    safeWriteFaults() = {};
    QCOMPARE(B::readFile(path), expected);
    // Memory keeps the old name and comment after every kind of failure.
    QCOMPARE(m_store.fileList()[0].info.name, QStringLiteral("Old"));
    QCOMPARE(m_store.getListComment(0), QStringLiteral("comment of Old"));
    QCOMPARE(registryBytes(), registry);
    // Only the file-gone row leaves no list file; no temporary file remains in any row.
    QCOMPARE(entries(m_store.dataFolder()), fault == 0 ? QStringList{FileListName} : (QStringList{"0.vqe", FileListName}));
}

void TestRegistry::importList()
{
    put("0.vqe", list("A"));
    refresh(false);
    // A version-1 list with three questions.
    const QByteArray original = list("Old", 3, 1);
    const QString source = putOutside("old.vqe", original);
    QVERIFY(!m_store.importList(source)); // no warning
    QCOMPARE(B::readFile(source), original); // the chosen file is not changed
    QByteArray upgraded = original;
    // The imported copy differs only in byte 23, the last byte of the 24-byte header, which must
    // read 2.
    upgraded[23] = 2;
    QCOMPARE(B::readFile(m_store.dataFolder() + "1.vqe"), upgraded);
    QCOMPARE(registeredIn(m_store), (QStringList{"0.vqe", "1.vqe"}));
    QCOMPARE(m_store.fileList()[1].info.name, QStringLiteral("Old"));
    QCOMPARE(registryBytes(), QByteArray("0.vqe\r\n1.vqe\r\n"));
    QCOMPARE(m_warnings, QStringList());
}

void TestRegistry::importRefusals_data()
{
    QTest::addColumn<QString>("path"); // "@" stands for the data folder, "~" for a folder outside it
    QTest::addColumn<QString>("warning");
    // The path in the message is the data folder itself, with its trailing slash, followed by a
    // period.
    const QString inFolder = "Нельзя импортировать выбранный файл, т.к. он уже находится в\r\n@.";
    QTest::addRow("wrong extension") << "~/list.txt" << "Выбранный файл имеет неправильное расширение.";
    QTest::addRow("extension only in the folder name") << "~/dir.vqe/list" << "Выбранный файл имеет неправильное расширение.";
    QTest::addRow("directly in the data folder") << "@0.vqe" << inFolder;
    // A doubled slash, a dot, a dot-dot, a link to the folder and a link to one of its lists all
    // name a place inside the data folder and are refused in the same way.
    QTest::addRow("doubled separator") << "@/0.vqe" << inFolder;
    QTest::addRow("dot") << "@./0.vqe" << inFolder;
    QTest::addRow("dot dot") << "@../VEditor Data/0.vqe" << inFolder;
    QTest::addRow("link to the data folder") << "~/link/0.vqe" << inFolder;
    QTest::addRow("link to a list of the data folder") << "~/linked.vqe" << inFolder;
    QTest::addRow("foreign file") << "~/foreign.vqe" << "Файл ~/foreign.vqe имеет неправильный формат \r\nи не является файлом редактора.";
    // A damaged list is refused whole, naming the chosen file (the damaged files of DamagedLists).
    QTest::addRow("cut inside its questions")
        << "~/cut.vqe" << QStringLiteral("Файл ~/cut.vqe повреждён: неверное положение оглавления (%1).")
                              .arg(B::indexPos(list("Cut", 40)));
    QTest::addRow("index cut short") << "~/cutindex.vqe" << "Файл ~/cutindex.vqe повреждён: оглавление обрывается посреди записи.";
    QTest::addRow("zeroed index") << "~/zeroed.vqe" << "Файл ~/zeroed.vqe повреждён: вопрос 2 выходит за пределы файла.";
    QTest::addRow("name longer than 50") << "~/long.vqe" << "Файл ~/long.vqe повреждён: длина имени списка больше 50.";
    QTest::addRow("shorter than its description") << "~/short.vqe" << "Файл ~/short.vqe повреждён: файл короче описания списка.";
}

void TestRegistry::importRefusals()
{
    QFETCH(QString, path);
    QFETCH(QString, warning);
    put("0.vqe", list("A"));
    refresh(false);
    const QString outside = m_outside->path();
    // The links are made for each case, and their targets lie inside the data folder.
    QFile::link(m_store.dataFolder(), outside + "/link");
    QFile::link(m_store.dataFolder() + "0.vqe", outside + "/linked.vqe");
    putOutside("foreign.vqe", foreign());
    putOutside("cut.vqe", list("Cut", 40).left(500)); // the index lies past the cut
    // chopped(4) removes the last four bytes, so the last index record ends early.
    putOutside("cutindex.vqe", list("Cut", 2).chopped(4));
    putOutside("zeroed.vqe", list("Zeroed", 1) + QByteArray(12 * 1000, '\0'));
    QByteArray longName = list("Long");
    // Byte 24, the first byte of the description, is set to 60, which the test expects to be read
    // as a name length over 50.
    longName[24] = char(60);
    putOutside("long.vqe", longName);
    // 300 bytes are fewer than the 24-byte header and the 302-byte description together.
    putOutside("short.vqe", list("Short").left(300));
    QDir().mkpath(outside + "/dir.vqe");
    putOutside("dir.vqe/list", list("L"));
    // Path and warning get the same replacements, so the message names the path exactly as given.
    path.replace('@', m_store.dataFolder()).replace('~', outside);
    warning.replace('@', m_store.dataFolder()).replace('~', outside);
    QCOMPARE(thrownBy([&] { m_store.importList(path); }), warning);
    QCOMPARE(registeredIn(m_store), QStringList{"0.vqe"});
    // No refused import may leave a file or an entry behind.
    QCOMPARE(entries(m_store.dataFolder()), (QStringList{"0.vqe", FileListName}));
}

void TestRegistry::exportList_data()
{
    // Exporting into a subfolder is allowed, and so is overwriting a file outside; any path that
    // reaches a file directly in the data folder, however it is spelled, is refused, the list's
    // own file included.
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("exported");
    QTest::addRow("folder outside") << "~/out.vqe" << true;
    QTest::addRow("over an existing file") << "~/existing.vqe" << true;
    QTest::addRow("subfolder of the data folder") << "@sub/out.vqe" << true;
    QTest::addRow("directly in the data folder") << "@1.vqe" << false;
    QTest::addRow("onto itself") << "@0.vqe" << false;
    QTest::addRow("doubled separator") << "@/0.vqe" << false;
    QTest::addRow("dot") << "@./1.vqe" << false;
    QTest::addRow("dot dot") << "@sub/../1.vqe" << false;
    QTest::addRow("link to the data folder") << "~/link/1.vqe" << false;
    QTest::addRow("link to a list of the data folder") << "~/linked.vqe" << false;
}

void TestRegistry::exportList()
{
    QFETCH(QString, path);
    QFETCH(bool, exported);
    put("0.vqe", list("A"));
    put("1.vqe", list("B"));
    setRegistry("0.vqe\r\n1.vqe\r\n");
    refresh(false);
    const QString outside = m_outside->path();
    QDir().mkpath(m_store.dataFolder() + "sub");
    QFile::link(m_store.dataFolder(), outside + "/link");
    QFile::link(m_store.dataFolder() + "1.vqe", outside + "/linked.vqe");
    putOutside("existing.vqe", "old");
    path.replace('@', m_store.dataFolder()).replace('~', outside);
    const QByteArray registry = registryBytes();
    // copied becomes true only when exportList returns without throwing.
    bool copied = false;
    const QString thrown = thrownBy([&] {
        m_store.exportList(0, path);
        copied = true;
    });
    QCOMPARE(copied, exported);
    if (exported) {
        QCOMPARE(B::readFile(path), list("A"));
        QCOMPARE(thrown, QString());
    } else {
        QCOMPARE(thrown, "Нельзя экспортировать выбранный файл, т.к. он уже находится в\r\n" + m_store.dataFolder() + ".");
        // A refused export must leave both lists untouched.
        QCOMPARE(B::readFile(m_store.dataFolder() + "0.vqe"), list("A"));
        QCOMPARE(B::readFile(m_store.dataFolder() + "1.vqe"), list("B"));
    }
    // Exporting never changes the registry, whether it succeeds or not.
    QCOMPARE(registryBytes(), registry);
    QCOMPARE(registeredIn(m_store), (QStringList{"0.vqe", "1.vqe"}));
}

void TestRegistry::noDataFolder()
{
    const QString source = putOutside("in.vqe", list("in"));
    const QString cwd = QDir::currentPath();
    // Moving the working folder into m_outside means a store with no data folder that wrote to a
    // relative path would leave a file there, and the entries check below would catch it.
    QDir::setCurrent(m_outside->path());
    // A default store on which initDataFolder is never called has no data folder.
    m_store = ListStore();
    // addFileInfo adds an entry directly; the refresh that follows must keep it and warn nothing.
    m_store.addFileInfo("/elsewhere/0.vqe", {"kept", ""});
    refresh(false);
    QCOMPARE(m_store.fileList().size(), 1);
    const QStringList thrown{thrownBy([&] { m_store.createList({"new", ""}); }),
                             thrownBy([&] { m_store.importList(source); })};
    QDir::setCurrent(cwd);
    QCOMPARE(thrown, (QStringList{"Папка данных программы недоступна, поэтому список создать нельзя.",
                                  "Папка данных программы недоступна, поэтому список импортировать нельзя."}));
    QCOMPARE(m_warnings, QStringList());
    QCOMPARE(entries(m_outside->path()), QStringList{"in.vqe"});
    QCOMPARE(m_store.fileList().size(), 1);
}

void TestRegistry::saveFileListFailure_data()
{
    // Each row makes one stage of the safe write fail: writing, flushing, or renaming the
    // temporary file into place.
    QTest::addColumn<int>("failWrite");
    QTest::addColumn<bool>("failFlush");
    QTest::addColumn<bool>("failRename");
    QTest::addRow("write") << 1 << false << false;
    QTest::addRow("flush") << 0 << true << false;
    QTest::addRow("rename") << 0 << false << true;
}

void TestRegistry::saveFileListFailure()
{
    QFETCH(int, failWrite);
    QFETCH(bool, failFlush);
    QFETCH(bool, failRename);
    put("0.vqe", list("A"));
    put("1.vqe", list("B"));
    setRegistry("0.vqe\r\n");
    // Loading alone registers just 0.vqe.
    m_warnings += messagesOf(m_store.loadFileList());
    safeWriteFaults().failWrite = failWrite;
    safeWriteFaults().failFlush = failFlush;
    safeWriteFaults().failRename = failRename;
    // The faults are already on during the scan and no warning is expected, so the scan itself
    // saves nothing; it adds 1.vqe in memory only.
    m_warnings += messagesOf(m_store.scanDataFolder());
    const QString thrown = thrownBy([&] { m_store.saveFileList(); });
    safeWriteFaults() = {};
    QCOMPARE(thrown, QStringLiteral("Невозможно сохранить список файлов редактора."));
    QCOMPARE(m_warnings, QStringList());
    // The old registry survives whole while memory keeps both entries.
    QCOMPARE(registryBytes(), QByteArray("0.vqe\r\n"));
    QCOMPARE(registeredIn(m_store), (QStringList{"0.vqe", "1.vqe"}));
    // No temporary file may remain.
    QCOMPARE(entries(m_store.dataFolder()), (QStringList{"0.vqe", "1.vqe", FileListName}));
}

void TestRegistry::createFileListFailure()
{
    safeWriteFaults().failRename = true;
    refresh(false); // creating the registry fails, and so does saving it
    safeWriteFaults() = {};
    QCOMPARE(m_warnings, (QStringList{"Невозможно сохранить список файлов редактора.",
                                              "Невозможно сохранить список файлов редактора."}));
    // With every rename failing, the registry file is never created and no temporary file remains.
    QCOMPARE(entries(m_store.dataFolder()), QStringList());
}

void TestRegistry::registryThatIsAFolder()
{
    // A folder named like the registry can neither be replaced nor written.
    QVERIFY(QDir().mkpath(m_store.dataFolder() + FileListName));
    put("a.vqe", list("A"));
    refresh(false); // the folder is no registry: it cannot be created, nor saved
    QCOMPARE(m_warnings, (QStringList{"Невозможно сохранить список файлов редактора.",
                                              "Невозможно сохранить список файлов редактора."}));
    // The lists in the folder are still offered from memory.
    QCOMPARE(registeredIn(m_store), QStringList{"a.vqe"});
}

void TestRegistry::fileSystemNames()
{
    put("Сложение.vqe", list("S"));
    put("日本.vqe", list("J"));
    // The test expects neither a name with no Windows-1251 form nor a name with a line break in it
    // to be registered.
    put("two\nlines.vqe", list("N"));
    B::writeFile(m_outside->path() + "/outside.vqe", list("O"));
    // A registry line using ../ to reach a list in the sibling outside folder must be dropped.
    setRegistry("../" + m_outside->path().section('/', -1).toUtf8() + "/outside.vqe\r\n");
    refresh(false);
    QCOMPARE(registeredIn(m_store), QStringList{"Сложение.vqe"});
    // The registry holds the Windows-1251 bytes of the only name kept.
    QCOMPARE(registryBytes(), QByteArray("\xD1\xEB\xEE\xE6\xE5\xED\xE8\xE5.vqe\r\n"));
    // Loading the rewritten registry again gives the same single entry and no warning.
    m_warnings += messagesOf(m_store.loadFileList());
    QCOMPARE(registeredIn(m_store), QStringList{"Сложение.vqe"});
    QCOMPARE(m_warnings, QStringList());
}

// Two stores on two folders at once: each keeps its own registry and lists, and
// neither touches the user's data folder.
void TestRegistry::twoStoresAtOnce()
{
    QTemporaryDir firstDir;
    QTemporaryDir secondDir;
    // A store made with a folder uses that folder rather than the user's data folder.
    ListStore first(firstDir.path());
    ListStore second(secondDir.path());
    QList<VelmoError> warnings = first.refreshFileList(false);
    warnings += second.refreshFileList(false);
    first.createList({"Первый", "один"});
    second.createList({"Второй", "два"});
    second.createList({"Третий", ""});
    Question q;
    q.text = "2+2?";
    q.answers = {"4", "5"};
    // The question goes only into the first list of the first store.
    first.addQuestion(0, q);

    QCOMPARE(registeredIn(first), QStringList{"0.vqe"});
    QCOMPARE(registeredIn(second), (QStringList{"0.vqe", "1.vqe"}));
    QCOMPARE(first.getQuestionCount(0), 1);
    QCOMPARE(second.getQuestionCount(0), 0);
    Question back;
    first.readQuestion(0, 0, back);
    QVERIFY(back == q);
    QCOMPARE(B::readFile(first.dataFolder() + FileListName), QByteArray("0.vqe\r\n"));
    QCOMPARE(B::readFile(second.dataFolder() + FileListName), QByteArray("0.vqe\r\n1.vqe\r\n"));

    // Deleting the second store's 0.vqe leaves its 1.vqe, and the first store's lists are
    // untouched.
    second.deleteList(0);
    QCOMPARE(registeredIn(second), QStringList{"1.vqe"});
    QCOMPARE(first.getListComment(0), QStringLiteral("один"));
    // A store made later on the first folder finds only that folder's lists.
    ListStore again(firstDir.path());
    // A prune on the first folder must find only that folder's list.
    warnings += again.refreshFileList(true);
    QStringList names;
    again.getListNames(names);
    QCOMPARE(names, QStringList{"Первый"});
    QCOMPARE(messagesOf(warnings), QStringList());
    // m_store's folder, emptied by init, stays empty.
    QCOMPARE(entries(m_store.dataFolder()), QStringList());
}

// Each failure carries its kind and the file it concerns; callers decide by these,
// and the message is made from them.
void TestRegistry::errorsCarryKindAndFile_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("file"); // "@" stands for the data folder, "~" for a folder outside it
    QTest::addColumn<ErrorKind>("kind");
    // detail holds the reason for a damaged file, or the data folder for the two data-folder
    // refusals, and is empty otherwise.
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("message");
    QTest::addRow("missing list file") << "read" << "~/missing.vqe" << ErrorKind::CannotRead << ""
                                       << "Невозможно прочитать файл ~/missing.vqe.";
    QTest::addRow("foreign list file") << "check" << "~/foreign.vqe" << ErrorKind::ForeignListFile << ""
                                       << "Файл ~/foreign.vqe имеет неправильный формат \r\nи не является файлом редактора.";
    QTest::addRow("newer list file") << "check" << "~/newer.vqe" << ErrorKind::NewerListFile << ""
                                     << "Формат файла ~/newer.vqe не поддерживается.\r\nНеобходимо обновить программу.";
    QTest::addRow("damaged list file") << "read" << "~/short.vqe" << ErrorKind::DamagedFile << "файл короче описания списка"
                                       << "Файл ~/short.vqe повреждён: файл короче описания списка.";
    QTest::addRow("import of a damaged file") << "import" << "~/short.vqe" << ErrorKind::DamagedFile
                                              << "файл короче описания списка"
                                              << "Файл ~/short.vqe повреждён: файл короче описания списка.";
    QTest::addRow("import of a wrong extension") << "import" << "~/list.txt" << ErrorKind::WrongListExtension << ""
                                                 << "Выбранный файл имеет неправильное расширение.";
    QTest::addRow("import from the data folder") << "import" << "@0.vqe" << ErrorKind::ImportFromDataFolder << "@"
                                                 << "Нельзя импортировать выбранный файл, т.к. он уже находится в\r\n@.";
    // The import copies the file into the data folder, and a failing flush makes that copy fail.
    QTest::addRow("import that cannot copy") << "import, no room" << "~/in.vqe" << ErrorKind::ImportFailed << ""
                                             << "Не удалось импортировать файл.";
    QTest::addRow("export into the data folder") << "export" << "@1.vqe" << ErrorKind::ExportToDataFolder << "@"
                                                 << "Нельзя экспортировать выбранный файл, т.к. он уже находится в\r\n@.";
    // A target in a folder that does not exist cannot be written.
    QTest::addRow("export that cannot copy") << "export" << "~/no folder/out.vqe" << ErrorKind::ExportFailed << ""
                                             << "Не удалось экспортировать файл.";
    QTest::addRow("delete of a list gone") << "delete" << "@0.vqe" << ErrorKind::CannotDeleteList << ""
                                           << "Невозможно удалить текущий список вопросов.";
}

void TestRegistry::errorsCarryKindAndFile()
{
    QFETCH(QString, operation);
    QFETCH(QString, file);
    QFETCH(ErrorKind, kind);
    QFETCH(QString, detail);
    QFETCH(QString, message);
    put("0.vqe", list("A"));
    refresh(false);
    putOutside("foreign.vqe", foreign());
    // Version 3 is expected to be refused as newer than the program can read.
    putOutside("newer.vqe", list("N", 1, 3));
    putOutside("short.vqe", list("Short").left(300));
    putOutside("list.txt", list("T"));
    putOutside("in.vqe", list("In"));
    // The placeholders are replaced in file, detail and message alike.
    for (QString *text : {&file, &detail, &message})
        text->replace('@', m_store.dataFolder()).replace('~', m_outside->path());
    ListInfo info;
    const std::optional<VelmoError> error = caught([&] {
        // The operations that return an optional warning have it discarded; only the thrown error
        // is checked.
        if (operation == "read")
            readListInfo(file, info);
        else if (operation == "check")
            checkFileFormat(file);
        else if (operation == "import")
            (void)m_store.importList(file);
        else if (operation == "import, no room") {
            safeWriteFaults().failFlush = true; // the copy into the data folder fails
            (void)m_store.importList(file);
        } else if (operation == "export")
            m_store.exportList(0, file);
        else if (operation == "delete") {
            QFile::remove(file);
            (void)m_store.deleteList(0);
        }
    });
    QVERIFY(error);
    QCOMPARE(error->kind(), kind);
    // file() must be the path exactly as passed, not a resolved form of it.
    QCOMPARE(error->file(), file);
    QCOMPARE(error->detail(), detail);
    QCOMPARE(error->message(), message);
    QCOMPARE(m_messages->texts(), QStringList()); // the store shows nothing itself
}

// An operation that did its job but could not save the registry returns that
// warning; its change stands in memory, and the next refresh finds its file.
void TestRegistry::registryWarningIsReturned_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QStringList>("registered"); // in memory, after the operation
    QTest::addColumn<int>("warned");              // times
    // Only 0.vqe was registered, so the delete leaves nothing in memory.
    QTest::addRow("create") << "create" << QStringList{"0.vqe", "1.vqe"} << 1;
    QTest::addRow("delete") << "delete" << QStringList{} << 1;
    QTest::addRow("import") << "import" << QStringList{"0.vqe", "1.vqe"} << 1;
    // Creating the registry fails, and so does saving it; the lists are offered.
    QTest::addRow("refresh") << "refresh" << QStringList{"0.vqe"} << 2;
}

void TestRegistry::registryWarningIsReturned()
{
    QFETCH(QString, operation);
    QFETCH(QStringList, registered);
    QFETCH(int, warned);
    put("0.vqe", list("A"));
    refresh(false);
    QCOMPARE(m_warnings, QStringList());
    // A folder in the registry's place: every save of it fails.
    const QString registry = m_store.dataFolder() + FileListName;
    // The remove must succeed: the earlier refresh wrote the registry as a file, and only once it
    // is gone can mkpath make the folder in its place.
    QVERIFY(QFile::remove(registry) && QDir().mkpath(registry));
    QList<VelmoError> warnings;
    // Nothing may be thrown: a registry that cannot be saved is returned as a warning, while the
    // operation's own change stands.
    const QString thrown = thrownBy([&] {
        std::optional<VelmoError> warning;
        if (operation == "create")
            warning = m_store.createList({"Новый", ""});
        else if (operation == "delete")
            warning = m_store.deleteList(0);
        else if (operation == "import")
            warning = m_store.importList(putOutside("in.vqe", list("In")));
        else
            warnings = m_store.refreshFileList(false);
        if (warning)
            warnings.append(*warning);
    });
    QCOMPARE(thrown, QString());
    QCOMPARE(warnings.size(), warned);
    // Every returned warning must be of the same kind, name the registry file and carry the fixed
    // message.
    for (const VelmoError &warning : std::as_const(warnings)) {
        QCOMPARE(warning.kind(), ErrorKind::RegistryNotSaved);
        QCOMPARE(warning.file(), registry);
        QCOMPARE(warning.message(), QStringLiteral("Невозможно сохранить список файлов редактора."));
    }
    QCOMPARE(registeredIn(m_store), registered);
    QCOMPARE(m_messages->texts(), QStringList());
}

QTEST_GUILESS_MAIN(TestRegistry)
#include "tst_registry.moc"
