// The data folder, its seeding and the list registry, on a real temporary data folder.
#include "ListFileBuilder.h"
#include "platform/Cp1251.h"
#include "platform/Messages.h"
#include "platform/SafeFile.h"
#include "store/BmpImage.h"
#include "store/VAppDUtl.h"
#include "store/VEdUtils.h"
#include <QDir>
#include <functional>
#include <optional>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <unistd.h>
#include <QTest>

using B = TListFileBuilder;

namespace {

QByteArray List(const QByteArray &name, int questions = 1, int version = 2)
{
    B b;
    b.Version(version).Info(name, "comment of " + name);
    for (int i = 0; i < questions; ++i)
        b.Question("q" + QByteArray::number(i), "a|b");
    return b.Build();
}

QByteArray Foreign()
{
    return QByteArray(400, 'z');
}

QStringList Entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// The bare file names of a store's registry in memory.
QStringList RegisteredIn(const TListStore &store)
{
    QStringList names;
    for (const TEdtFileInfo &e : store.FileList())
        names.append(e.FileName.mid(store.DataFolder().size()));
    return names;
}

// The EVelmoError that run throws; none when it throws none.
std::optional<EVelmoError> Caught(const std::function<void()> &run)
{
    try {
        run();
    } catch (const EVelmoError &e) {
        return e;
    }
    return std::nullopt;
}

// The message of the EVelmoError that run throws; empty when it throws none.
QString Thrown(const std::function<void()> &run)
{
    try {
        run();
    } catch (const EVelmoError &e) {
        return e.Message();
    }
    return QString();
}

QByteArray Lines(const QStringList &names)
{
    QByteArray bytes;
    for (const QString &n : names)
        bytes += EncodeCp1251(n) + "\r\n";
    return bytes;
}

// The .vqe files of a folder in the order the file system lists them.
QStringList ListingOrder(const QString &dir, const QStringList &only)
{
    QStringList names;
    for (const QString &n : QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted))
        if (only.contains(n))
            names.append(n);
    return names;
}

} // namespace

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
    QString Put(const QString &name, const QByteArray &bytes)
    {
        B::WriteFile(FStore.DataFolder() + name, bytes);
        return FStore.DataFolder() + name;
    }
    QByteArray RegistryBytes() const { return B::ReadFile(FStore.DataFolder() + FileListName); }
    void SetRegistry(const QByteArray &bytes) { B::WriteFile(FStore.DataFolder() + FileListName, bytes); }
    QString Outside(const QString &name, const QByteArray &bytes)
    {
        const QString path = FOutside->path() + QLatin1Char('/') + name;
        B::WriteFile(path, bytes);
        return path;
    }

    // Refreshes the store, collecting its warnings in FWarnings.
    void Refresh(bool prune) { FWarnings += messagesOf(FStore.RefreshFileList(prune)); }

    TListStore FStore; // on the user's data folder, as the programs have it
    QStringList FWarnings;
    QTemporaryDir FHome;
    std::unique_ptr<QTemporaryDir> FSeed;
    std::unique_ptr<QTemporaryDir> FOutside;
    std::unique_ptr<TMessageRecorder> FMessages;
};

void TestRegistry::initTestCase()
{
    // Run by hand, the test still never touches the user's own folder.
    if (qEnvironmentVariableIsEmpty("XDG_DATA_HOME"))
        qputenv("XDG_DATA_HOME", FHome.path().toUtf8());
}

void TestRegistry::init()
{
    SafeWriteFaults() = {};
    FSeed = std::make_unique<QTemporaryDir>();
    FOutside = std::make_unique<QTemporaryDir>();
    FStore = TListStore();
    FStore.SetSeedFolder(FSeed->path()); // empty: a start seeds nothing
    FStore.InitDataFolder();
    QDir(FStore.DataFolder()).removeRecursively();
    FStore.StartStore();
    QVERIFY(QFileInfo(FStore.DataFolder()).isDir());
    FWarnings.clear();
    FMessages = std::make_unique<TMessageRecorder>();
}

void TestRegistry::cleanup()
{
    SafeWriteFaults() = {};
    QCOMPARE(FMessages->Texts(), QStringList()); // the store reports, it never shows a box
    FMessages.reset();
}

void TestRegistry::dataFolderPaths_data()
{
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
    const QByteArray old = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", xdg.toUtf8());
    FStore.InitDataFolder();
    qputenv("XDG_DATA_HOME", old);
    QCOMPARE(FStore.DataFolder(), QDir::cleanPath(appData) + "/Kestrovik/Velmo/1.1/VEditor Data/");
}

void TestRegistry::dataFolderCannotBeMade()
{
    const QString blocker = FOutside->path() + "/file";
    B::WriteFile(blocker, "x");
    const QByteArray old = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", blocker.toUtf8());
    FStore.StartStore();
    qputenv("XDG_DATA_HOME", old);
    QCOMPARE(FStore.DataFolder(), QString());
    QCOMPARE(FWarnings, QStringList());
}

void TestRegistry::seeding_data()
{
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
    const QString seed = FSeed->path() + '/';
    B::WriteFile(seed + FileListName, registry);
    for (const QString &f : seedFiles)
        B::WriteFile(seed + f, List(f.toUtf8()));
    QDir(FStore.DataFolder()).removeRecursively();
    FStore.StartStore();
    QStringList expected = copied + QStringList{FileListName};
    expected.sort();
    QCOMPARE(Entries(FStore.DataFolder()), expected);
    for (const QString &f : copied)
        QCOMPARE(B::ReadFile(FStore.DataFolder() + f), B::ReadFile(seed + f));
    QCOMPARE(RegistryBytes(), registry);
    QVERIFY(!QFileInfo::exists(QDir::cleanPath(FStore.DataFolder() + "../a.vqe")));
    Refresh(false);
    QCOMPARE(RegisteredIn(FStore), registered);
}

void TestRegistry::seedingOnlyOnce()
{
    const QString seed = FSeed->path() + '/';
    B::WriteFile(seed + FileListName, "a.vqe\r\n");
    B::WriteFile(seed + "a.vqe", List("a"));
    FStore.StartStore(); // the folder exists, emptied by the user
    QCOMPARE(Entries(FStore.DataFolder()), QStringList());
}

void TestRegistry::seedingCopiesWholeOrNothing()
{
    const QString seed = FSeed->path() + '/';
    B::WriteFile(seed + FileListName, "a.vqe\r\n");
    B::WriteFile(seed + "a.vqe", List("a"));
    QDir(FStore.DataFolder()).removeRecursively();
    SafeWriteFaults().FailRename = true;
    FStore.StartStore();
    SafeWriteFaults() = {};
    QVERIFY(QFileInfo(FStore.DataFolder()).isDir());
    QCOMPARE(Entries(FStore.DataFolder()), QStringList()); // no half file, no temporary file
    FStore.StartStore();                                 // and no second seeding
    QCOMPARE(Entries(FStore.DataFolder()), QStringList());
}

void TestRegistry::freshFolderGetsEmptyRegistry()
{
    Refresh(true);
    QVERIFY(QFileInfo::exists(FStore.DataFolder() + FileListName));
    QCOMPARE(RegistryBytes(), QByteArray());
    QStringList names{"stale"};
    FStore.GetListNames(names);
    QCOMPARE(names, QStringList());
}

void TestRegistry::rescanKeepsOrderAndAppends()
{
    SetRegistry("a.vqe\r\nb.vqe\r\n");
    Put("b.vqe", List("B"));
    Put("c.vqe", List("C"));
    Put("d.vqe", List("D"));
    Put("notes.txt", "x");
    Refresh(false);
    const QStringList expected = QStringList{"b.vqe"} + ListingOrder(FStore.DataFolder(), {"c.vqe", "d.vqe"});
    QCOMPARE(RegisteredIn(FStore), expected);
    QCOMPARE(RegistryBytes(), Lines(expected));
    QCOMPARE(FStore.FileList()[0].Info.Name, QStringLiteral("B"));
    QCOMPARE(FWarnings, QStringList());
    // A name on two lines gives two entries.
    SetRegistry("b.vqe\r\nb.vqe\r\n");
    FWarnings += messagesOf(FStore.LoadFileList());
    QCOMPARE(RegisteredIn(FStore), (QStringList{"b.vqe", "b.vqe"}));
}

void TestRegistry::invalidListWarnedPerRefresh()
{
    const QString bad = Put("bad.vqe", Foreign());
    Put("good.vqe", List("G"));
    SetRegistry("bad.vqe\r\ngood.vqe\r\n");
    const QString warning = "Файл " + bad + " имеет неправильный формат \r\nи не является файлом редактора.";
    Refresh(false);
    QCOMPARE(FWarnings, (QStringList{warning, warning})); // loading and scanning
    QCOMPARE(RegistryBytes(), QByteArray("good.vqe\r\n"));
    for (bool prune : {true, false}) {
        FWarnings.clear();
        Refresh(prune);
        QCOMPARE(FWarnings, QStringList{warning});
    }
    QVERIFY(QFileInfo::exists(bad));
}

void TestRegistry::damagedListDoesNotStopRefresh()
{
    // A signature followed by too little for a description, and a description
    // with too little for the index position: both dropped, the good list kept.
    const QByteArray good = List("G");
    const QString cut = Put("cut.vqe", good.left(100));
    Put("nocount.vqe", good.left(IndexPosOffset + 1));
    Put("good.vqe", good);
    SetRegistry("cut.vqe\r\ngood.vqe\r\nnocount.vqe\r\n");
    Refresh(true);
    QCOMPARE(RegisteredIn(FStore), QStringList{"good.vqe"});
    QCOMPARE(RegistryBytes(), QByteArray("good.vqe\r\n"));
    QVERIFY(!FWarnings.isEmpty());
    for (const QString &text : FWarnings)
        QVERIFY2(text.contains(cut), qPrintable(text)); // loading and scanning name the damaged file
    QCOMPARE(B::ReadFile(cut), good.left(100));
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
    if (how == "chmod" && ::geteuid() == 0)
        QSKIP("the superuser writes read-only files; the fault seam row covers this case");
    Put("a.vqe", List("A"));
    const QByteArray old = List("Old", 2, 1 /*version*/);
    const QString oldPath = Put("old.vqe", old);
    Put("c.vqe", List("C"));
    if (how == "seam")
        SafeWriteFaults().FailOverwrite = true;
    else
        QVERIFY(QFile::setPermissions(oldPath, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    Refresh(true);
    SafeWriteFaults() = {};
    QFile::setPermissions(oldPath, QFile::ReadOwner | QFile::WriteOwner);
    const QStringList expected = ListingOrder(FStore.DataFolder(), {"a.vqe", "old.vqe", "c.vqe"});
    QCOMPARE(RegisteredIn(FStore), expected);
    QCOMPARE(RegistryBytes(), Lines(expected));
    QCOMPARE(FWarnings, QStringList());
    QCOMPARE(B::ReadFile(oldPath), old); // still version 1, byte for byte
    QStringList names;
    FStore.GetListNames(names);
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
    Put("good.vqe", List("G"));
    QStringList expected{"good.vqe"};
    if (kind == "pipe")
        QCOMPARE(::mkfifo(QFile::encodeName(FStore.DataFolder() + "pipe.vqe").constData(), 0600), 0);
    else if (kind == "link")
        QVERIFY(QFile::link(FStore.DataFolder() + "gone.vqe", FStore.DataFolder() + "link.vqe"));
    else
        expected = ListingOrder(FStore.DataFolder(), {Put(".hidden.vqe", List("H")).mid(FStore.DataFolder().size()), "good.vqe"});
    Refresh(false);
    QCOMPARE(RegisteredIn(FStore), expected);
    QCOMPARE(FWarnings, QStringList());
}

void TestRegistry::capitalsAreNotScannedButImported()
{
    Put("X.VQE", List("X"));
    Refresh(false);
    QCOMPARE(RegisteredIn(FStore), QStringList());
    const QString source = Outside("Y.VQE", List("Y", 2));
    QVERIFY(!FStore.ImportList(source)); // no warning
    QCOMPARE(RegisteredIn(FStore), QStringList{"0.vqe"});
    QCOMPARE(FStore.FileList()[0].Info.Name, QStringLiteral("Y"));
    QCOMPARE(B::ReadFile(FStore.DataFolder() + "0.vqe"), List("Y", 2));
}

void TestRegistry::freeNumbers_data()
{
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
        name.endsWith('/') ? void(QDir().mkpath(FStore.DataFolder() + name)) : void(Put(name, List(name.toUtf8())));
    QCOMPARE(QString::number(FStore.GetFreeFileNumber()) + ".vqe", created);
    FStore.CreateList({"new", ""});
    QCOMPARE(FStore.FileList().last().FileName, FStore.DataFolder() + created);
    QFile::remove(FStore.DataFolder() + created);
    FStore = TListStore(FStore.DataFolder());
    QVERIFY(!FStore.ImportList(Outside("in.vqe", List("in"))));
    QCOMPARE(FStore.FileList().last().FileName, FStore.DataFolder() + created);
}

void TestRegistry::pruneAndReappend()
{
    Put("0.vqe", List("A"));
    Put("1.vqe", List("B", 0));
    Put("2.vqe", List("C"));
    SetRegistry("0.vqe\r\n1.vqe\r\n2.vqe\r\n");
    Refresh(true);
    QCOMPARE(RegisteredIn(FStore), (QStringList{"0.vqe", "2.vqe"}));
    QCOMPARE(RegistryBytes(), QByteArray("0.vqe\r\n2.vqe\r\n"));
    QVERIFY(QFileInfo::exists(FStore.DataFolder() + "1.vqe"));
    Refresh(false);
    QCOMPARE(RegisteredIn(FStore), (QStringList{"0.vqe", "2.vqe", "1.vqe"}));
    QCOMPARE(RegistryBytes(), QByteArray("0.vqe\r\n2.vqe\r\n1.vqe\r\n"));
}

void TestRegistry::namesAndComments()
{
    Put("0.vqe", List("\xC0\xE7\xE1\xF3\xEA\xE0")); // Азбука
    Put("1.vqe", List("Two"));
    SetRegistry("0.vqe\r\n1.vqe\r\n");
    Refresh(false);
    QStringList names;
    FStore.GetListNames(names);
    QCOMPARE(names, (QStringList{"Азбука", "Two"}));
    QCOMPARE(FStore.GetListComment(1), QStringLiteral("comment of Two"));
    QVERIFY_THROWS_EXCEPTION(EVelmoError, FStore.GetListComment(2));
}

void TestRegistry::listsNamedAlike_data()
{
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
        FStore.CreateList({name, ""});
    QCOMPARE(FStore.ListsNamedAlike(index), alike);
}

void TestRegistry::createList()
{
    Put("0.vqe", List("A"));
    Refresh(false);
    const TListInfo info{QString(60, u'ж'), "Комментарий"};
    FStore.CreateList(info);
    const QByteArray file = B::ReadFile(FStore.DataFolder() + "1.vqe");
    QCOMPARE(file.size(), 330);
    QCOMPARE(file.left(24), FileHeader());
    QCOMPARE(file.mid(24, 302), ListInfoToBytes(info));
    QCOMPARE(B::IndexPos(file), 330);
    QCOMPARE(RegisteredIn(FStore), (QStringList{"0.vqe", "1.vqe"}));
    QCOMPARE(FStore.FileList()[1].Info.Name, QString(50, u'ж'));
    QCOMPARE(RegistryBytes(), QByteArray("0.vqe\r\n1.vqe\r\n"));
}

void TestRegistry::createListFailureChangesNothing()
{
    Put("0.vqe", List("A"));
    Refresh(false);
    const QByteArray registry = RegistryBytes();
    SafeWriteFaults().FailFlush = true;
    QVERIFY_THROWS_EXCEPTION(EVelmoError, FStore.CreateList({"new", ""}));
    SafeWriteFaults() = {};
    QCOMPARE(RegisteredIn(FStore), QStringList{"0.vqe"});
    QCOMPARE(RegistryBytes(), registry);
    QCOMPARE(Entries(FStore.DataFolder()), (QStringList{"0.vqe", FileListName}));
}

void TestRegistry::deleteList()
{
    for (const char *n : {"0.vqe", "1.vqe", "2.vqe"})
        Put(n, List(n));
    SetRegistry("0.vqe\r\n1.vqe\r\n2.vqe\r\n");
    Refresh(false);
    FStore.DeleteList(1);
    QCOMPARE(RegisteredIn(FStore), (QStringList{"0.vqe", "2.vqe"}));
    QCOMPARE(RegistryBytes(), QByteArray("0.vqe\r\n2.vqe\r\n"));
    QVERIFY(!QFileInfo::exists(FStore.DataFolder() + "1.vqe"));
}

void TestRegistry::deleteListFailure()
{
    Put("0.vqe", List("A"));
    Refresh(false);
    QFile::remove(FStore.DataFolder() + "0.vqe");
    QCOMPARE(Thrown([&] { FStore.DeleteList(0); }), QStringLiteral("Невозможно удалить текущий список вопросов."));
    QCOMPARE(RegisteredIn(FStore), QStringList{"0.vqe"});
    QCOMPARE(RegistryBytes(), QByteArray("0.vqe\r\n"));
}

void TestRegistry::changeListInfo_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QString>("storedName"); // as the file and the registry hold it
    QTest::addRow("new name") << List("Old", 2) << "Новое название" << "comment of Old" << "Новое название";
    QTest::addRow("new comment of two lines") << List("Old", 2) << "Old" << "Строка один.\r\nСтрока два." << "Old";
    QTest::addRow("name cut to 50") << List("Old", 1) << QString(60, u'ж') << "" << QString(50, u'ж');
    QTest::addRow("empty list") << List("Old", 0) << "Пустой" << "без вопросов" << "Пустой";
    QTest::addRow("version-1 list keeps its version") << List("Old", 3, 1) << "Старый" << "" << "Старый";
    QTest::addRow("list with a picture")
        << B().Info("Old", "c").Question("q", "a|b", EncodeBmp(QImage(30, 20, QImage::Format_RGB888))).Build()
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
    Put("0.vqe", List("A"));
    const QString path = Put("1.vqe", file);
    SetRegistry("0.vqe\r\n1.vqe\r\n");
    Refresh(false);
    const QByteArray registry = RegistryBytes();
    FStore.ChangeListInfo(1, {name, comment});
    const QByteArray changed = B::ReadFile(path);
    QCOMPARE(changed.size(), file.size());
    QCOMPARE(changed.first(24), file.first(24));
    QCOMPARE(changed.mid(24, 302), ListInfoToBytes({name, comment}));
    QCOMPARE(changed.mid(326), file.mid(326));
    QCOMPARE(FStore.FileList()[1].Info.Name, storedName);
    QCOMPARE(FStore.GetListComment(1), comment);
    QCOMPARE(FStore.FileList()[0].Info.Name, QStringLiteral("A"));
    QCOMPARE(RegistryBytes(), registry);
    TListStore later(FStore.DataFolder());
    FWarnings += messagesOf(later.RefreshFileList(false));
    QCOMPARE(later.FileList()[1].Info.Name, storedName);
    QCOMPARE(later.GetListComment(1), comment);
    QCOMPARE(FWarnings, QStringList());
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
    const QByteArray original = List("Old", 2);
    const QString path = Put("0.vqe", original);
    Refresh(false);
    const QByteArray registry = RegistryBytes();
    QByteArray expected = original;
    if (fault == 0) {
        QFile::remove(path);
        expected.clear();
    } else if (fault == 1) {
        SafeWriteFaults().FailWrite = 1;
    } else if (fault == 2) {
        SafeWriteFaults().FailRename = true;
    } else {
        expected = Foreign();
        Put("0.vqe", expected);
    }
    QVERIFY(!Thrown([&] { FStore.ChangeListInfo(0, {"Новое", "новый"}); }).isEmpty());
    SafeWriteFaults() = {};
    QCOMPARE(B::ReadFile(path), expected);
    QCOMPARE(FStore.FileList()[0].Info.Name, QStringLiteral("Old"));
    QCOMPARE(FStore.GetListComment(0), QStringLiteral("comment of Old"));
    QCOMPARE(RegistryBytes(), registry);
    QCOMPARE(Entries(FStore.DataFolder()), fault == 0 ? QStringList{FileListName} : (QStringList{"0.vqe", FileListName}));
}

void TestRegistry::importList()
{
    Put("0.vqe", List("A"));
    Refresh(false);
    const QByteArray original = List("Old", 3, 1);
    const QString source = Outside("old.vqe", original);
    QVERIFY(!FStore.ImportList(source)); // no warning
    QCOMPARE(B::ReadFile(source), original); // the chosen file is not changed
    QByteArray upgraded = original;
    upgraded[23] = 2;
    QCOMPARE(B::ReadFile(FStore.DataFolder() + "1.vqe"), upgraded);
    QCOMPARE(RegisteredIn(FStore), (QStringList{"0.vqe", "1.vqe"}));
    QCOMPARE(FStore.FileList()[1].Info.Name, QStringLiteral("Old"));
    QCOMPARE(RegistryBytes(), QByteArray("0.vqe\r\n1.vqe\r\n"));
    QCOMPARE(FWarnings, QStringList());
}

void TestRegistry::importRefusals_data()
{
    QTest::addColumn<QString>("path"); // "@" stands for the data folder, "~" for a folder outside it
    QTest::addColumn<QString>("warning");
    const QString inFolder = "Нельзя импортировать выбранный файл, т.к. он уже находится в\r\n@.";
    QTest::addRow("wrong extension") << "~/list.txt" << "Выбранный файл имеет неправильное расширение.";
    QTest::addRow("extension only in the folder name") << "~/dir.vqe/list" << "Выбранный файл имеет неправильное расширение.";
    QTest::addRow("directly in the data folder") << "@0.vqe" << inFolder;
    QTest::addRow("doubled separator") << "@/0.vqe" << inFolder;
    QTest::addRow("dot") << "@./0.vqe" << inFolder;
    QTest::addRow("dot dot") << "@../VEditor Data/0.vqe" << inFolder;
    QTest::addRow("link to the data folder") << "~/link/0.vqe" << inFolder;
    QTest::addRow("link to a list of the data folder") << "~/linked.vqe" << inFolder;
    QTest::addRow("foreign file") << "~/foreign.vqe" << "Файл ~/foreign.vqe имеет неправильный формат \r\nи не является файлом редактора.";
    // A damaged list is refused whole, naming the chosen file (the damaged files of DamagedLists).
    QTest::addRow("cut inside its questions")
        << "~/cut.vqe" << QStringLiteral("Файл ~/cut.vqe повреждён: неверное положение оглавления (%1).")
                              .arg(B::IndexPos(List("Cut", 40)));
    QTest::addRow("index cut short") << "~/cutindex.vqe" << "Файл ~/cutindex.vqe повреждён: оглавление обрывается посреди записи.";
    QTest::addRow("zeroed index") << "~/zeroed.vqe" << "Файл ~/zeroed.vqe повреждён: вопрос 2 выходит за пределы файла.";
    QTest::addRow("name longer than 50") << "~/long.vqe" << "Файл ~/long.vqe повреждён: длина имени списка больше 50.";
    QTest::addRow("shorter than its description") << "~/short.vqe" << "Файл ~/short.vqe повреждён: файл короче описания списка.";
}

void TestRegistry::importRefusals()
{
    QFETCH(QString, path);
    QFETCH(QString, warning);
    Put("0.vqe", List("A"));
    Refresh(false);
    const QString outside = FOutside->path();
    QFile::link(FStore.DataFolder(), outside + "/link");
    QFile::link(FStore.DataFolder() + "0.vqe", outside + "/linked.vqe");
    Outside("foreign.vqe", Foreign());
    Outside("cut.vqe", List("Cut", 40).left(500)); // the index lies past the cut
    Outside("cutindex.vqe", List("Cut", 2).chopped(4));
    Outside("zeroed.vqe", List("Zeroed", 1) + QByteArray(12 * 1000, '\0'));
    QByteArray longName = List("Long");
    longName[24] = char(60);
    Outside("long.vqe", longName);
    Outside("short.vqe", List("Short").left(300));
    QDir().mkpath(outside + "/dir.vqe");
    Outside("dir.vqe/list", List("L"));
    path.replace('@', FStore.DataFolder()).replace('~', outside);
    warning.replace('@', FStore.DataFolder()).replace('~', outside);
    QCOMPARE(Thrown([&] { FStore.ImportList(path); }), warning);
    QCOMPARE(RegisteredIn(FStore), QStringList{"0.vqe"});
    QCOMPARE(Entries(FStore.DataFolder()), (QStringList{"0.vqe", FileListName}));
}

void TestRegistry::exportList_data()
{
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
    Put("0.vqe", List("A"));
    Put("1.vqe", List("B"));
    SetRegistry("0.vqe\r\n1.vqe\r\n");
    Refresh(false);
    const QString outside = FOutside->path();
    QDir().mkpath(FStore.DataFolder() + "sub");
    QFile::link(FStore.DataFolder(), outside + "/link");
    QFile::link(FStore.DataFolder() + "1.vqe", outside + "/linked.vqe");
    Outside("existing.vqe", "old");
    path.replace('@', FStore.DataFolder()).replace('~', outside);
    const QByteArray registry = RegistryBytes();
    bool copied = false;
    const QString thrown = Thrown([&] {
        FStore.ExportList(0, path);
        copied = true;
    });
    QCOMPARE(copied, exported);
    if (exported) {
        QCOMPARE(B::ReadFile(path), List("A"));
        QCOMPARE(thrown, QString());
    } else {
        QCOMPARE(thrown, "Нельзя экспортировать выбранный файл, т.к. он уже находится в\r\n" + FStore.DataFolder() + ".");
        QCOMPARE(B::ReadFile(FStore.DataFolder() + "0.vqe"), List("A"));
        QCOMPARE(B::ReadFile(FStore.DataFolder() + "1.vqe"), List("B"));
    }
    QCOMPARE(RegistryBytes(), registry);
    QCOMPARE(RegisteredIn(FStore), (QStringList{"0.vqe", "1.vqe"}));
}

void TestRegistry::noDataFolder()
{
    const QString source = Outside("in.vqe", List("in"));
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(FOutside->path());
    FStore = TListStore();
    FStore.AddFileInfo("/elsewhere/0.vqe", {"kept", ""});
    Refresh(false);
    QCOMPARE(FStore.FileList().size(), 1);
    const QStringList thrown{Thrown([&] { FStore.CreateList({"new", ""}); }),
                             Thrown([&] { FStore.ImportList(source); })};
    QDir::setCurrent(cwd);
    QCOMPARE(thrown, (QStringList{"Папка данных программы недоступна, поэтому список создать нельзя.",
                                  "Папка данных программы недоступна, поэтому список импортировать нельзя."}));
    QCOMPARE(FWarnings, QStringList());
    QCOMPARE(Entries(FOutside->path()), QStringList{"in.vqe"});
    QCOMPARE(FStore.FileList().size(), 1);
}

void TestRegistry::saveFileListFailure_data()
{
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
    Put("0.vqe", List("A"));
    Put("1.vqe", List("B"));
    SetRegistry("0.vqe\r\n");
    FWarnings += messagesOf(FStore.LoadFileList());
    SafeWriteFaults().FailWrite = failWrite;
    SafeWriteFaults().FailFlush = failFlush;
    SafeWriteFaults().FailRename = failRename;
    FWarnings += messagesOf(FStore.ScanDataFolder());
    const QString thrown = Thrown([&] { FStore.SaveFileList(); });
    SafeWriteFaults() = {};
    QCOMPARE(thrown, QStringLiteral("Невозможно сохранить список файлов редактора."));
    QCOMPARE(FWarnings, QStringList());
    QCOMPARE(RegistryBytes(), QByteArray("0.vqe\r\n"));
    QCOMPARE(RegisteredIn(FStore), (QStringList{"0.vqe", "1.vqe"}));
    QCOMPARE(Entries(FStore.DataFolder()), (QStringList{"0.vqe", "1.vqe", FileListName}));
}

void TestRegistry::createFileListFailure()
{
    SafeWriteFaults().FailRename = true;
    Refresh(false); // creating the registry fails, and so does saving it
    SafeWriteFaults() = {};
    QCOMPARE(FWarnings, (QStringList{"Невозможно сохранить список файлов редактора.",
                                              "Невозможно сохранить список файлов редактора."}));
    QCOMPARE(Entries(FStore.DataFolder()), QStringList());
}

void TestRegistry::registryThatIsAFolder()
{
    QVERIFY(QDir().mkpath(FStore.DataFolder() + FileListName));
    Put("a.vqe", List("A"));
    Refresh(false); // the folder is no registry: it cannot be created, nor saved
    QCOMPARE(FWarnings, (QStringList{"Невозможно сохранить список файлов редактора.",
                                              "Невозможно сохранить список файлов редактора."}));
    QCOMPARE(RegisteredIn(FStore), QStringList{"a.vqe"});
}

void TestRegistry::fileSystemNames()
{
    Put("Сложение.vqe", List("S"));
    Put("日本.vqe", List("J"));
    Put("two\nlines.vqe", List("N"));
    B::WriteFile(FOutside->path() + "/outside.vqe", List("O"));
    SetRegistry("../" + FOutside->path().section('/', -1).toUtf8() + "/outside.vqe\r\n");
    Refresh(false);
    QCOMPARE(RegisteredIn(FStore), QStringList{"Сложение.vqe"});
    QCOMPARE(RegistryBytes(), QByteArray("\xD1\xEB\xEE\xE6\xE5\xED\xE8\xE5.vqe\r\n"));
    FWarnings += messagesOf(FStore.LoadFileList());
    QCOMPARE(RegisteredIn(FStore), QStringList{"Сложение.vqe"});
    QCOMPARE(FWarnings, QStringList());
}

// Two stores on two folders at once: each keeps its own registry and lists, and
// neither touches the user's data folder.
void TestRegistry::twoStoresAtOnce()
{
    QTemporaryDir firstDir;
    QTemporaryDir secondDir;
    TListStore first(firstDir.path());
    TListStore second(secondDir.path());
    QList<EVelmoError> warnings = first.RefreshFileList(false);
    warnings += second.RefreshFileList(false);
    first.CreateList({"Первый", "один"});
    second.CreateList({"Второй", "два"});
    second.CreateList({"Третий", ""});
    TVQuery q;
    q.Text = "2+2?";
    q.Answers = {"4", "5"};
    first.AddQuestion(0, q);

    QCOMPARE(RegisteredIn(first), QStringList{"0.vqe"});
    QCOMPARE(RegisteredIn(second), (QStringList{"0.vqe", "1.vqe"}));
    QCOMPARE(first.GetQuestionCount(0), 1);
    QCOMPARE(second.GetQuestionCount(0), 0);
    TVQuery back;
    first.ReadQuestion(0, 0, back);
    QVERIFY(back == q);
    QCOMPARE(B::ReadFile(first.DataFolder() + FileListName), QByteArray("0.vqe\r\n"));
    QCOMPARE(B::ReadFile(second.DataFolder() + FileListName), QByteArray("0.vqe\r\n1.vqe\r\n"));

    second.DeleteList(0);
    QCOMPARE(RegisteredIn(second), QStringList{"1.vqe"});
    QCOMPARE(first.GetListComment(0), QStringLiteral("один"));
    // A store made later on the first folder finds only that folder's lists.
    TListStore again(firstDir.path());
    warnings += again.RefreshFileList(true);
    QStringList names;
    again.GetListNames(names);
    QCOMPARE(names, QStringList{"Первый"});
    QCOMPARE(messagesOf(warnings), QStringList());
    QCOMPARE(Entries(FStore.DataFolder()), QStringList());
}

// Each failure carries its kind and the file it concerns; callers decide by these,
// and the message is made from them.
void TestRegistry::errorsCarryKindAndFile_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("file"); // "@" stands for the data folder, "~" for a folder outside it
    QTest::addColumn<ErrorKind>("kind");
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
    QTest::addRow("import that cannot copy") << "import, no room" << "~/in.vqe" << ErrorKind::ImportFailed << ""
                                             << "Не удалось импортировать файл.";
    QTest::addRow("export into the data folder") << "export" << "@1.vqe" << ErrorKind::ExportToDataFolder << "@"
                                                 << "Нельзя экспортировать выбранный файл, т.к. он уже находится в\r\n@.";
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
    Put("0.vqe", List("A"));
    Refresh(false);
    Outside("foreign.vqe", Foreign());
    Outside("newer.vqe", List("N", 1, 3));
    Outside("short.vqe", List("Short").left(300));
    Outside("list.txt", List("T"));
    Outside("in.vqe", List("In"));
    for (QString *text : {&file, &detail, &message})
        text->replace('@', FStore.DataFolder()).replace('~', FOutside->path());
    TListInfo info;
    const std::optional<EVelmoError> error = Caught([&] {
        if (operation == "read")
            ReadListInfo(file, info);
        else if (operation == "check")
            CheckFileFormat(file);
        else if (operation == "import")
            (void)FStore.ImportList(file);
        else if (operation == "import, no room") {
            SafeWriteFaults().FailFlush = true; // the copy into the data folder fails
            (void)FStore.ImportList(file);
        } else if (operation == "export")
            FStore.ExportList(0, file);
        else if (operation == "delete") {
            QFile::remove(file);
            (void)FStore.DeleteList(0);
        }
    });
    QVERIFY(error);
    QCOMPARE(error->kind(), kind);
    QCOMPARE(error->file(), file);
    QCOMPARE(error->detail(), detail);
    QCOMPARE(error->Message(), message);
    QCOMPARE(FMessages->Texts(), QStringList()); // the store shows nothing itself
}

// An operation that did its job but could not save the registry returns that
// warning; its change stands in memory, and the next refresh finds its file.
void TestRegistry::registryWarningIsReturned_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QStringList>("registered"); // in memory, after the operation
    QTest::addColumn<int>("warned");              // times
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
    Put("0.vqe", List("A"));
    Refresh(false);
    QCOMPARE(FWarnings, QStringList());
    // A folder in the registry's place: every save of it fails.
    const QString registry = FStore.DataFolder() + FileListName;
    QVERIFY(QFile::remove(registry) && QDir().mkpath(registry));
    QList<EVelmoError> warnings;
    const QString thrown = Thrown([&] {
        std::optional<EVelmoError> warning;
        if (operation == "create")
            warning = FStore.CreateList({"Новый", ""});
        else if (operation == "delete")
            warning = FStore.DeleteList(0);
        else if (operation == "import")
            warning = FStore.ImportList(Outside("in.vqe", List("In")));
        else
            warnings = FStore.RefreshFileList(false);
        if (warning)
            warnings.append(*warning);
    });
    QCOMPARE(thrown, QString());
    QCOMPARE(warnings.size(), warned);
    for (const EVelmoError &warning : std::as_const(warnings)) {
        QCOMPARE(warning.kind(), ErrorKind::RegistryNotSaved);
        QCOMPARE(warning.file(), registry);
        QCOMPARE(warning.Message(), QStringLiteral("Невозможно сохранить список файлов редактора."));
    }
    QCOMPARE(RegisteredIn(FStore), registered);
    QCOMPARE(FMessages->Texts(), QStringList());
}

QTEST_GUILESS_MAIN(TestRegistry)
#include "tst_registry.moc"
