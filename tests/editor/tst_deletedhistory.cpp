// The «Корзина» across the editor's runs, without windows: what was deleted comes
// back after a restart, the list file byte for byte when nothing else changed it;
// a list deleted comes back whole; the journal forgets what is older than 30 days;
// a damaged or hostile journal reads as far as it is whole and never crashes.
#include "editor/DeletedHistoryFile.h"
#include "editor/ListDocument.h"
#include "platform/VelmoError.h"
#include "store/ListStore.h"
#include "tests/hardening/HardeningLists.h"

#include <QCryptographicHash>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <memory>

using namespace hardening;

namespace {

constexpr qint64 Day = 24 * 60 * 60 * 1000;
constexpr qint64 Start = 1'800'000'000'000; // some day in 2027

QString textOf(int n)
{
    return QStringLiteral("Вопрос номер %1?").arg(n);
}

Question questionOf(int n)
{
    Question q;
    q.text = textOf(n);
    q.answers = {QStringLiteral("верно %1").arg(n), QStringLiteral("неверно %1").arg(n)};
    if (n % 2 == 0) {
        q.defPicture = false;
        q.picture = numberedPicture(n, 1, QSize(40, 30));
    }
    return q;
}

QStringList textsOf(std::initializer_list<int> numbers)
{
    QStringList texts;
    for (int n : numbers)
        texts << textOf(n);
    return texts;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

class TestDeletedHistory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void comesBackAfterRestart_data();
    void comesBackAfterRestart();
    void changedSince_data();
    void changedSince();
    void restoredFromTheBin();
    void deletedListComesBack_data();
    void deletedListComesBack();
    void oldItemsForgotten_data();
    void oldItemsForgotten();
    void damagedJournal_data();
    void damagedJournal();
    void journalCannotBeWritten();
    void killedBeforeTheListWasWritten();
    void questionRecordWithoutHashBefore();
    void manyRecords();

private:
    // A list of questions 1 .. count (or a copy of file), then the editor started on the folder.
    void addList(int count, const QString &file = QString());
    // The editor closed and started again on the same folder at the time now.
    void restart(qint64 now = Start);
    QString journal() const { return m_store->dataFolder() + QLatin1String(DeletedHistoryFileName); }
    QString listPath(int index = 0) const { return m_store->listEntry(index).fileName; }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ListStore> m_store;
    std::unique_ptr<ListDocument> m_document;
    std::unique_ptr<QSignalSpy> m_failed;
};

void TestDeletedHistory::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_store = std::make_unique<ListStore>(m_dir->path());
}

void TestDeletedHistory::cleanup()
{
    disarmFaults();
    m_failed.reset();
    m_document.reset();
    m_store.reset();
    m_dir.reset();
}

void TestDeletedHistory::addList(int count, const QString &file)
{
    if (!file.isEmpty()) {
        QVERIFY(QFile::copy(file, m_store->dataFolder() + QFileInfo(file).fileName()));
        QVERIFY(m_store->refreshFileList(false).isEmpty());
    } else {
        m_store->createList({QStringLiteral("Список %1").arg(m_store->fileList().size() + 1), QString()});
        QList<Question> questions;
        for (int n = 1; n <= count; ++n)
            questions << questionOf(n);
        m_store->saveQuestions(int(m_store->fileList().size()) - 1, questions);
    }
    restart();
}

void TestDeletedHistory::restart(qint64 now)
{
    m_failed.reset();
    m_document.reset();
    *m_store = ListStore(m_store->dataFolder());
    m_document = std::make_unique<ListDocument>(*m_store);
    m_document->setClock([now] { return now; });
    m_failed = std::make_unique<QSignalSpy>(m_document.get(), &ListDocument::failed);
    m_document->refreshLists();
}

void TestDeletedHistory::comesBackAfterRestart_data()
{
    QTest::addColumn<QString>("file"); // empty: a list of six questions of our own
    QTest::addColumn<QList<QList<int>>>("acts"); // the questions deleted in each act
    QTest::addRow("one question") << QString() << QList<QList<int>>{{2}};
    QTest::addRow("several at once") << QString() << QList<QList<int>>{{0, 3, 5}};
    QTest::addRow("three acts") << QString() << QList<QList<int>>{{1}, {0, 2}, {0}};
    // Every shipped list, as the teacher has it in her data folder.
    const QFileInfoList shipped = QDir(QStringLiteral(VELMO_SHIPPED_DIR)).entryInfoList({QStringLiteral("*.vqe")}, QDir::Files, QDir::Name);
    QVERIFY(shipped.size() >= 9);
    for (const QFileInfo &file : shipped)
        QTest::addRow("shipped %s", qPrintable(file.fileName())) << file.filePath() << QList<QList<int>>{{4}, {0, 1}};
}

// Deleting, closing, starting again and «Вернуть» until nothing is left give back
// the list file byte for byte; the journal is then empty of items.
void TestDeletedHistory::comesBackAfterRestart()
{
    QFETCH(QString, file);
    QFETCH(QList<QList<int>>, acts);
    addList(6, file);
    const QByteArray before = readAll(listPath());
    int deleted = 0;
    for (const QList<int> &act : acts) {
        m_document->remove(act);
        deleted += int(act.size());
    }
    QCOMPARE(m_store->getQuestionCount(0), textsInFile(listPath()).size());
    restart();
    QCOMPARE(m_document->deleted().count(QFileInfo(listPath()).fileName()), deleted);
    QVERIFY(m_document->canUndo());
    for (int i = 0; i < deleted; ++i) {
        QVERIFY(m_document->undo() >= 0);
        if (i == deleted / 2)
            restart(); // a restart half way changes nothing
    }
    QVERIFY(!m_document->canUndo());
    QCOMPARE(readAll(listPath()), before);
    QCOMPARE(m_failed->count(), 0);
    restart();
    QVERIFY(m_document->deleted().items().isEmpty());
}

void TestDeletedHistory::changedSince_data()
{
    QTest::addColumn<bool>("fromTheBin");
    QTest::addColumn<int>("number");
    QTest::addColumn<QStringList>("texts");
    QTest::addRow("«Вернуть»: at its number") << false << 1 << textsOf({1, 2, 3, 4, 5, 9});
    QTest::addRow("the «Корзина»: at the end") << true << 5 << textsOf({1, 3, 4, 5, 9, 2});
}

// A list changed since the deletion gets the question back with its picture:
// «Вернуть» at its number, the «Корзина» at the list's end.
void TestDeletedHistory::changedSince()
{
    QFETCH(bool, fromTheBin);
    QFETCH(int, number);
    QFETCH(QStringList, texts);
    addList(5);
    m_document->remove({1});
    m_document->add(questionOf(9));
    restart();
    if (fromTheBin)
        QVERIFY(m_document->restore(m_document->deleted().items().constFirst().id));
    else
        QCOMPARE(m_document->undo(), number);
    QCOMPARE(textsInFile(listPath()), texts);
    QCOMPARE(m_document->current(), number);
    Question back;
    m_document->questions().readQuestion(number, back);
    QCOMPARE(back, questionOf(2));
    QVERIFY(!m_document->canUndo());
    QCOMPARE(m_failed->count(), 0);
}

// The «Корзина» brings back a question of a list that is not open, opening it;
// one deleted earlier than the last comes back at the end of its list.
void TestDeletedHistory::restoredFromTheBin()
{
    addList(4);
    addList(3);
    m_document->openList(0);
    m_document->remove({0});
    m_document->remove({1});
    m_document->openList(1);
    restart();
    const QList<DeletedItem> items = m_document->deleted().items();
    QCOMPARE(items.size(), 2);
    QCOMPARE(items.at(0).text, textOf(1));
    QCOMPARE(items.at(0).listName, QStringLiteral("Список 1"));
    QCOMPARE(items.at(0).deletedAt, Start);
    QVERIFY(m_document->restore(items.at(0).id));
    QCOMPARE(m_document->listIndex(), 0);
    QCOMPARE(textsInFile(listPath(0)), textsOf({2, 4, 1}));
    QVERIFY(m_document->restore(items.at(1).id));
    QCOMPARE(textsInFile(listPath(0)), textsOf({2, 4, 1, 3}));
    QVERIFY(!m_document->restore(items.at(1).id)); // gone from the «Корзина»
    QCOMPARE(m_failed->count(), 0);
}

void TestDeletedHistory::deletedListComesBack_data()
{
    QTest::addColumn<bool>("nameTaken"); // a new list took the deleted one's file name meanwhile
    QTest::addRow("under its own file name") << false;
    QTest::addRow("its file name taken") << true;
}

// A deleted list comes back after a restart: its file byte for byte, registered last.
void TestDeletedHistory::deletedListComesBack()
{
    QFETCH(bool, nameTaken);
    addList(3);
    addList(4);
    const QString deletedPath = listPath(0);
    const QByteArray before = readAll(deletedPath);
    m_document->openList(0);
    m_document->remove({2}); // its deleted questions go with it
    const QByteArray atDelete = readAll(deletedPath);
    QVERIFY(m_document->canKeepList());
    m_document->deleteList();
    QVERIFY(!QFileInfo::exists(deletedPath));
    if (nameTaken)
        m_document->createList({QStringLiteral("Новый"), QString()});
    restart();
    const QList<DeletedItem> items = m_document->deleted().items();
    QCOMPARE(items.size(), 1);
    QCOMPARE(items.first().kind, DeletedItem::List);
    QCOMPARE(items.first().listName, QStringLiteral("Список 1"));
    QVERIFY(m_document->restore(items.first().id));
    const int last = int(m_store->fileList().size()) - 1;
    QCOMPARE(m_document->listIndex(), last);
    QCOMPARE(listPath(last) == deletedPath, !nameTaken);
    QCOMPARE(readAll(listPath(last)), atDelete);
    QVERIFY(atDelete != before);
    QCOMPARE(m_document->listEntry().info.name, QStringLiteral("Список 1"));
    QVERIFY(!m_document->canUndo());
    restart();
    QCOMPARE(m_store->fileList().size(), last + 1);
    QVERIFY(m_document->deleted().items().isEmpty());
    QCOMPARE(m_failed->count(), 0);
}

void TestDeletedHistory::oldItemsForgotten_data()
{
    QTest::addColumn<qint64>("later");
    QTest::addColumn<bool>("kept");
    QTest::addRow("29 days later") << 29 * Day << true;
    QTest::addRow("31 days later") << 31 * Day << false;
}

void TestDeletedHistory::oldItemsForgotten()
{
    QFETCH(qint64, later);
    QFETCH(bool, kept);
    addList(3);
    m_document->remove({0});
    restart(Start + later);
    QCOMPARE(m_document->canUndo(), kept);
    if (!kept)
        QVERIFY(historyfile::scan(journal(), DeletedHistory::DefaultMaxBytes, 100).records.isEmpty());
}

void TestDeletedHistory::damagedJournal_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<int>("itemsRead");
    QTest::addRow("empty") << "empty" << 0;
    QTest::addRow("not a journal") << "foreign" << 0;
    QTest::addRow("cut within the mark") << "cut mark" << 0;
    QTest::addRow("cut within the second question's record") << "cut record" << 1;
    QTest::addRow("bytes claiming 16 EiB") << "huge bytes" << 1;
    QTest::addRow("fields claiming 4 GiB") << "huge fields" << 1;
    QTest::addRow("a field changed") << "field changed" << 1;
    QTest::addRow("a text claiming 4 GiB in whole fields") << "huge text" << 2;
    QTest::addRow("a list file outside the folder") << "outside" << 2;
    QTest::addRow("a deleted list that is no list") << "no list" << 3;
    QTest::addRow("garbage after the records") << "garbage" << 2;
    QTest::addRow("the last picture changed") << "picture changed" << 2;
}

// A damaged or hostile journal never crashes the editor nor makes it allocate what
// the file claims: the whole records before the damage are read, the journal is
// written anew without the rest, and later deletions are kept as ever.
void TestDeletedHistory::damagedJournal()
{
    QFETCH(QString, damage);
    QFETCH(int, itemsRead);
    addList(5);
    m_document->remove({1});
    m_document->remove({2});
    const QByteArray whole = readAll(journal());
    const QList<HistoryRecord> records = historyfile::scan(journal(), DeletedHistory::DefaultMaxBytes, 100).records;
    QCOMPARE(records.size(), 4); // question, settled, question, settled
    const qint64 second = records.at(2).start;
    QByteArray bytes = whole;
    if (damage == QLatin1String("empty")) {
        bytes.clear();
    } else if (damage == QLatin1String("foreign")) {
        bytes = QByteArray("Lorvat Velmo Edit File, not ours at all", 40);
    } else if (damage == QLatin1String("cut mark")) {
        bytes.truncate(4);
    } else if (damage == QLatin1String("cut record")) {
        bytes.truncate(second + historyfile::HeaderSize + 30);
    } else if (damage == QLatin1String("huge bytes")) {
        qToLittleEndian<quint64>(~quint64(0), bytes.data() + second + 8);
    } else if (damage == QLatin1String("huge fields")) {
        qToLittleEndian<quint32>(0xFFFFFFF0u, bytes.data() + second + 4);
    } else if (damage == QLatin1String("field changed")) {
        bytes[second + historyfile::HeaderSize + 3] = char(bytes[second + historyfile::HeaderSize + 3] ^ 0x55);
    } else if (damage == QLatin1String("huge text")) {
        DeletedItem item;
        item.id = 99;
        item.listFile = QStringLiteral("0.vqe");
        QByteArray crafted = historyfile::itemRecord(item, QByteArray("x"));
        // The list file's name claims 4 GiB; the fields' hash is made to match.
        const qsizetype at = historyfile::HeaderSize + 8 + 8 + 8 + 4;
        qToLittleEndian<quint32>(0xFFFFFFF0u, crafted.data() + at);
        const QByteArray fields = crafted.mid(historyfile::HeaderSize, qToLittleEndian(qFromLittleEndian<quint32>(crafted.constData() + 4)));
        crafted.replace(16, 20, QCryptographicHash::hash(fields, QCryptographicHash::Sha1));
        bytes += crafted;
    } else if (damage == QLatin1String("outside") || damage == QLatin1String("no list")) {
        DeletedItem item;
        item.kind = DeletedItem::List;
        item.id = 99;
        item.deletedAt = Start;
        item.listFile = damage == QLatin1String("outside") ? QStringLiteral("../../outside.vqe") : QStringLiteral("7.vqe");
        item.listName = QStringLiteral("Чужой");
        bytes += historyfile::itemRecord(item, QByteArray(400, 'x'));
    } else if (damage == QLatin1String("garbage")) {
        bytes += QByteArray(300, '\x5a');
    } else if (damage == QLatin1String("picture changed")) {
        bytes[records.at(2).start + records.at(2).length - 5] ^= 0x01;
    }
    writeFile(journal(), bytes);
    const QByteArray list = readAll(listPath());

    restart();
    QCOMPARE(m_document->deleted().items().size(), itemsRead);
    QVERIFY(!historyfile::scan(journal(), DeletedHistory::DefaultMaxBytes, 100).damaged);
    if (damage == QLatin1String("picture changed")) {
        QCOMPARE(m_document->undo(), -1); // told, naming the journal; the list stays as it was
        QCOMPARE(m_failed->count(), 1);
        QVERIFY(m_failed->first().first().toString().contains(QDir::toNativeSeparators(journal())));
        QCOMPARE(readAll(listPath()), list);
        return;
    }
    if (damage == QLatin1String("no list")) {
        // Told, and nothing of it left in the folder or the registry.
        const QStringList files = folderEntries(m_store->dataFolder());
        QVERIFY(!m_document->restore(99));
        QCOMPARE(m_failed->count(), 1);
        QCOMPARE(folderEntries(m_store->dataFolder()), files);
        QCOMPARE(m_store->fileList().size(), 1);
        m_failed->clear();
    }
    QCOMPARE(m_failed->count(), 0);
    // Later deletions are kept and come back.
    m_document->remove({0});
    restart();
    QCOMPARE(m_document->deleted().items().size(), itemsRead + 1);
    QCOMPARE(m_document->undo(), 0);
    QCOMPARE(textsInFile(listPath()).first(), textOf(1));
}

// A journal that cannot take a deletion stops it: the question stays in the list.
void TestDeletedHistory::journalCannotBeWritten()
{
    addList(3);
    QVERIFY(QDir().mkpath(journal())); // a folder where the journal should be
    restart();
    m_failed->clear(); // that the journal cannot be read is told at the start
    const QByteArray before = readAll(listPath());
    m_document->remove({1});
    QCOMPARE(m_failed->count(), 1);
    QVERIFY(m_failed->first().first().toString().startsWith(QStringLiteral("Вопрос не удалён")));
    QCOMPARE(readAll(listPath()), before);
    QCOMPARE(m_document->count(), 3);
    QVERIFY(!m_document->canUndo());
}

// A deletion kept in the journal whose list file was never written (the editor was
// killed in between) did not happen: after a restart it is not offered, so the
// question is not in the list twice; the deletions before it come back exactly.
void TestDeletedHistory::killedBeforeTheListWasWritten()
{
    addList(5);
    const QByteArray before = readAll(listPath());
    m_document->remove({3});
    const QByteArray afterFirst = readAll(listPath());
    m_document->remove({1});
    // As the killed editor left them: the list file unwritten, and so the hash of
    // the file the deletion made never noted.
    writeFile(listPath(), afterFirst);
    const QList<HistoryRecord> records = historyfile::scan(journal(), DeletedHistory::DefaultMaxBytes, 100).records;
    QCOMPARE(records.size(), 4); // question, settled, question, settled
    QVERIFY(!records.last().isItem);
    QVERIFY(QFile::resize(journal(), records.last().start));
    restart();
    const QList<DeletedItem> items = m_document->deleted().items();
    QCOMPARE(items.size(), 1);
    QCOMPARE(items.first().text, textOf(4));
    QCOMPARE(m_document->undo(), 3);
    QVERIFY(!m_document->canUndo());
    QCOMPARE(readAll(listPath()), before);
    QCOMPARE(m_failed->count(), 0);
}

// A question's record keeps the hash of its list file from before the deletion; a
// record without it, as older journals hold, reads as ever.
void TestDeletedHistory::questionRecordWithoutHashBefore()
{
    DeletedItem item;
    item.id = 1;
    item.act = 1;
    item.listFile = QStringLiteral("0.vqe");
    item.text = textOf(1);
    item.answers = {QStringLiteral("да"), QStringLiteral("нет")};
    const QByteArray blob("record");
    const QByteArray hash = QCryptographicHash::hash("list", QCryptographicHash::Sha1);
    DeletedItem withHash = item;
    withHash.id = 2;
    withHash.fileHash = hash;
    const QString path = m_dir->filePath(QStringLiteral("journal"));
    historyfile::append(path, 0, historyfile::itemRecord(item, blob) + historyfile::itemRecord(withHash, blob));
    const HistoryScan scan = historyfile::scan(path, DeletedHistory::DefaultMaxBytes, 100);
    QVERIFY(!scan.damaged);
    QCOMPARE(scan.records.size(), 2);
    QCOMPARE(scan.records.at(0).item.text, textOf(1));
    QCOMPARE(scan.records.at(0).item.fileHash, QByteArray());
    QCOMPARE(scan.records.at(1).item.answers, item.answers);
    QCOMPARE(scan.records.at(1).item.fileHash, hash);
}

// A journal of many records (a hostile one, or years of deleting) opens in one
// pass: the items that are brought back or forgotten are dropped as they are read.
void TestDeletedHistory::manyRecords()
{
    addList(1);
    constexpr int Items = 30000;
    QByteArray bytes("VEdtBin1");
    for (int i = 1; i <= Items; ++i) {
        DeletedItem item;
        item.id = quint64(i);
        item.act = quint64(i);
        item.deletedAt = Start;
        item.listFile = QStringLiteral("0.vqe");
        item.text = textOf(i);
        bytes += historyfile::itemRecord(item, QByteArray("x"));
    }
    for (int i = 1; i < Items; ++i) // all but the last brought back
        bytes += historyfile::noteRecord({HistoryNote::Gone, quint64(i), QByteArray()});
    writeFile(journal(), bytes);
    restart();
    QCOMPARE(m_document->deleted().items().size(), 1);
    QCOMPARE(m_document->deleted().items().first().text, textOf(Items));
    QVERIFY(QFileInfo(journal()).size() < 1024); // written anew without the dead records
}

QTEST_MAIN(TestDeletedHistory)
#include "tst_deletedhistory.moc"
