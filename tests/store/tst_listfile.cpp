// The list file: header check and upgrade, description, count, reading one and all
// questions, rewriting and appending, and the refusal of damaged files.
#include "BmpBuilder.h"
#include "ListFileBuilder.h"
#include "platform/Cp1251.h"
#include "platform/Messages.h"
#include "platform/SafeFile.h"
#include "store/BmpImage.h"
#include "store/ListStore.h"
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using B = ListFileBuilder;

namespace {

// Builds a 7 by 5 picture in one colour with a different pixel at (0, 0), so a picture read back
// flipped or mirrored no longer compares equal; at three bytes per pixel a row holds 21 bytes,
// which is not a multiple of four.
QImage smallPicture(QRgb colour)
{
    QImage img(7, 5, QImage::Format_RGB888);
    img.fill(colour);
    img.setPixel(0, 0, qRgb(1, 2, 3));
    return img;
}

// A list of three questions: standard picture, own 24-bit picture, standard picture.
QByteArray threeQuestions(int version = 2)
{
    // Version defaults to 2, the version a save writes; the middle question carries its own
    // picture from encodeBmp, the outer two use the standard one, and the third keeps an empty
    // answer between "6" and "7".
    return B()
        .version(version)
        .info("\xD1\xEF\xE8\xF1\xEE\xEA", "\xCA\xEE\xEC\xEC\xE5\xED\xF2\xE0\xF0\xE8\xE9\r\n2") // Список, Комментарий
        .question("2+2?", "4|5|3")
        .question("\xD7\xF2\xEE \xFD\xF2\xEE?", "\xEA\xEE\xF2|\xEF\xB8\xF1", encodeBmp(smallPicture(qRgb(200, 10, 10))))
        .question("3+3?", "6||7")
        .build();
}

QStringList tempFiles(const QString &dir)
{
    // Hidden files are listed too, so a temporary file left behind by a failed safe write is
    // caught even if the platform hides it.
    return QDir(dir).entryList(QDir::Files | QDir::Hidden);
}

// A question filled with values no read gives, to see what a read leaves alone.
void mark(Question &q)
{
    // Each value differs from what reading a file yields (defPicture false, a blue picture, one
    // answer "a"), so a later comparison shows whether a read touched the question at all.
    q.text = QStringLiteral("old");
    q.defPicture = false;
    q.picture = smallPicture(qRgb(0, 0, 255));
    q.answers = {QStringLiteral("a")};
}

} // namespace

// Every test gets a fresh temporary folder, store and message recorder from init, and writes its
// list files into that folder.
class TestListFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void splitAnswers_data();
    void splitAnswers();
    void joinAnswers();
    void listInfoBytes_data();
    void listInfoBytes();
    void checkFileFormat_data();
    void checkFileFormat();
    void upgradeFile_data();
    void upgradeFile();
    void emptyList();
    void readsWhatWasBuilt();
    void readQuestionLeavesPictureOfStandardQuestion();
    void readQuestionPastTheEnd_data();
    void readQuestionPastTheEnd();
    void countIgnoresTrailingRemainder();
    void saveLoadRoundTrip();
    void saveWritesCurrentVersion();
    void saveStoresMissingPictureAsStandard();
    void addQuestionAppendsInPlace();
    void damagedFiles_data();
    void damagedFiles();
    void checkCountsEveryProblem_data();
    void checkCountsEveryProblem();
    void failedWritesKeepTheOldFile_data();
    void failedWritesKeepTheOldFile();

private:
    QString write(const QByteArray &bytes, const QString &name = QStringLiteral("0.vqe"))
    {
        // Writes the given bytes as a file in this test's folder and returns its path; the default
        // name makes it "0.vqe".
        const QString path = m_dir->path() + QLatin1Char('/') + name;
        B::writeFile(path, bytes);
        return path;
    }
    // Registers one list file as list index 0 of the store, described as its file says.
    void registerFile(const QString &path)
    {
        // The description is read from the file itself, so the store shows the name and comment
        // stored in its bytes.
        ListInfo info;
        readListInfo(path, info);
        registerAs(path, info);
    }
    void registerAs(const QString &path, const ListInfo &info)
    {
        // The store is rebuilt each time, so the file just added is always list index 0, even when
        // an earlier file was registered in the same test.
        m_store = std::make_unique<ListStore>(m_dir->path());
        m_store->addFileInfo(path, info);
    }

    // Created in init and destroyed in cleanup, so no temporary folder outlives its test.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ListStore> m_store;
    // Collects any message the code would show; tests expect it to stay empty because the store
    // reports errors only by throwing.
    std::unique_ptr<MessageRecorder> m_messages;
};

void TestListFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_messages = std::make_unique<MessageRecorder>();
    m_store = std::make_unique<ListStore>(m_dir->path());
    // Write faults are cleared before each test so a fault set by an earlier test cannot fail this
    // one's writes.
    safeWriteFaults() = {};
}

void TestListFile::cleanup()
{
    // The folder is destroyed last, after the store built on its path.
    safeWriteFaults() = {};
    m_messages.reset();
    m_store.reset();
    m_dir.reset();
}

void TestListFile::splitAnswers_data()
{
    // Empty answers survive in the middle or at the front, but a trailing empty answer is dropped,
    // and an empty string gives no answers at all.
    QTest::addColumn<QString>("joined");
    QTest::addColumn<QStringList>("answers");
    QTest::addRow("three") << "x|y|z" << QStringList{"x", "y", "z"};
    QTest::addRow("empty in the middle survives") << "x||z" << QStringList{"x", "", "z"};
    QTest::addRow("empty last is lost") << "x|" << QStringList{"x"};
    QTest::addRow("only answer empty") << "" << QStringList{};
    QTest::addRow("single separator") << "|" << QStringList{""};
    QTest::addRow("leading empty") << "|y" << QStringList{"", "y"};
    QTest::addRow("one") << "x" << QStringList{"x"};
}

void TestListFile::splitAnswers()
{
    QFETCH(QString, joined);
    QFETCH(QStringList, answers);
    // The list starts with a stale entry to show that splitting replaces the list's contents
    // instead of appending to them.
    QStringList got{QStringLiteral("stale")};
    ::splitAnswers(joined, got);
    QCOMPARE(got, answers);
}

void TestListFile::joinAnswers()
{
    // Starts non-empty, so joining no answers must clear it rather than leave "stale".
    QString s = QStringLiteral("stale");
    ::joinAnswers({"x", "y", "z"}, s);
    QCOMPARE(s, QStringLiteral("x|y|z"));
    ::joinAnswers({}, s);
    QCOMPARE(s, QString());
    ::joinAnswers({"x", ""}, s);
    // {"x", ""} joins to "x|", which splitAnswers reads back as {"x"}: an empty last answer is
    // lost on the way back.
    QCOMPARE(s, QStringLiteral("x|"));
}

void TestListFile::listInfoBytes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QString>("nameBack");
    QTest::addColumn<QString>("commentBack");
    QTest::addRow("cyrillic") << "Сложение" << "до 10\r\nи до 20" << "Сложение" << "до 10\r\nи до 20";
    QTest::addRow("empty") << "" << "" << "" << "";
    // Longer texts are cut to the field sizes: 60 letters become 50 and 300 become 250.
    QTest::addRow("cut to 50 and 250") << QString(60, u'я') << QString(300, u'b') << QString(50, u'я')
                                       << QString(250, u'b');
}

void TestListFile::listInfoBytes()
{
    QFETCH(QString, name);
    QFETCH(QString, comment);
    QFETCH(QString, nameBack);
    QFETCH(QString, commentBack);
    const QByteArray bytes = listInfoToBytes({name, comment});
    // The description is 302 bytes: a length byte at 0, the name in bytes 1 to 50, a length byte
    // at 51, and the comment in bytes 52 to 301, each padded with zero bytes.
    QCOMPARE(bytes.size(), 302);
    // The name is compared in CP1251, one byte per letter: "Сложение" gives a length byte of 8
    // followed by 42 zero bytes.
    const QByteArray nameBytes = encodeCp1251(nameBack);
    QCOMPARE(int(quint8(bytes[0])), nameBytes.size());
    QCOMPARE(bytes.mid(1, nameBytes.size()), nameBytes);
    QCOMPARE(bytes.mid(1 + nameBytes.size(), 50 - nameBytes.size()), QByteArray(50 - nameBytes.size(), '\0'));
    // Uses the comment's length in characters as its byte count, which holds because each of these
    // characters is one CP1251 byte.
    QCOMPARE(bytes.mid(52 + commentBack.size()), QByteArray(250 - commentBack.size(), '\0'));
    const ListInfo back = listInfoFromBytes(bytes);
    QCOMPARE(back.name, nameBack);
    QCOMPARE(back.comment, commentBack);
}

void TestListFile::checkFileFormat_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("result"); // 0 passes, 1 format warning, 2 version warning
    // The header is 24 bytes: a length byte, a 22-byte signature in bytes 1 to 22, and the version
    // at byte 23. A length byte of 21 or 23 is refused, a changed letter case in the signature is
    // refused, and any version above 2 gets the version error.
    const QByteArray good = B().build();
    QTest::addRow("version 2") << good << 0;
    QTest::addRow("version 1") << B().version(1).build() << 0;
    QTest::addRow("version 0") << B().version(0).build() << 0;
    QTest::addRow("version 3") << B().version(3).build() << 2;
    QTest::addRow("version 255") << B().version(255).build() << 2;
    // A file ending right after the header still passes the format check; one byte fewer fails it.
    QTest::addRow("header only") << good.left(24) << 0;
    QTest::addRow("23 bytes") << good.left(23) << 1;
    QTest::addRow("empty file") << QByteArray() << 1;
    QTest::addRow("length byte 21") << QByteArray(good).replace(0, 1, "\x15") << 1;
    QTest::addRow("length byte 23") << QByteArray(good).replace(0, 1, "\x17") << 1;
    QTest::addRow("letter case") << QByteArray(good).replace(1, 6, "lorvat") << 1;
    QTest::addRow("last signature byte") << QByteArray(good).replace(22, 1, "f") << 1;
}

void TestListFile::checkFileFormat()
{
    QFETCH(QByteArray, file);
    QFETCH(int, result);
    const QString path = write(file);
    // Stays empty when no error is thrown, matching the first entry of expected, the case where
    // the header passes.
    QString thrown;
    try {
        ::checkFileFormat(path);
    } catch (const VelmoError &e) {
        thrown = e.message();
    }
    const QString expected[] = {
        {},
        "Файл " + path + " имеет неправильный формат \r\nи не является файлом редактора.",
        "Формат файла " + path + " не поддерживается.\r\nНеобходимо обновить программу.",
    };
    QCOMPARE(thrown, expected[result]);
    // The error comes back only as a thrown message; nothing reaches the message recorder, and the
    // check leaves the file's bytes as they were.
    QCOMPARE(m_messages->texts(), QStringList()); // the store shows nothing itself
    QCOMPARE(B::readFile(path), file);
}

void TestListFile::upgradeFile_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("after");
    QTest::addRow("0 stays") << 0 << 0;
    // Only version 1 is raised to 2; version 0 is left alone, as is the current version.
    QTest::addRow("1 becomes 2") << 1 << 2;
    QTest::addRow("2 stays") << 2 << 2;
}

void TestListFile::upgradeFile()
{
    QFETCH(int, version);
    QFETCH(int, after);
    const QByteArray before = threeQuestions(version);
    const QString path = write(before);
    ::upgradeFile(path);
    QByteArray expected = before;
    // Only the version byte at 23 may differ after an upgrade; every record and the index stay
    // byte for byte.
    expected[23] = char(after);
    QCOMPARE(B::readFile(path), expected);
    QCOMPARE(int(readFileHeader(path).at(23)), after);
}

void TestListFile::emptyList()
{
    const QString path = write(B().build());
    // An empty list is 24 header bytes, 302 description bytes and a 4-byte index position, 330
    // bytes in all.
    QCOMPARE(QFileInfo(path).size(), 330);
    QCOMPARE(getQuestionCountOf(path), 0);
    // Starts with one element to show that loading clears the list before filling it.
    QList<Question> list(1);
    loadQuestionsFrom(path, list);
    QCOMPARE(list.size(), 0);
    Question q;
    mark(q);
    // Reading question 0 of an empty list throws nothing and leaves the marked question as it was.
    readQuestionFrom(path, 0, q);
    QCOMPARE(q.text, QStringLiteral("old"));
    QVERIFY(!q.defPicture);
}

void TestListFile::readsWhatWasBuilt()
{
    const QString path = write(threeQuestions());
    registerFile(path);
    QCOMPARE(m_store->fileList()[0].info.name, QStringLiteral("Список"));
    QCOMPARE(m_store->fileList()[0].info.comment, QStringLiteral("Комментарий\r\n2"));
    QCOMPARE(m_store->getQuestionCount(0), 3);

    QList<Question> list;
    QList<BmpInfo> infos;
    loadQuestionsFrom(path, list, &infos);
    QCOMPARE(list.size(), 3);
    QCOMPARE(list[1].text, QStringLiteral("Что это?"));
    QCOMPARE(list[1].answers, (QStringList{"кот", "пёс"}));
    QVERIFY(!list[1].defPicture);
    // Both sides are converted to one format before comparing, since the decoded picture's format
    // need not match the one that was encoded.
    QCOMPARE(list[1].picture.convertToFormat(QImage::Format_RGB32),
             smallPicture(qRgb(200, 10, 10)).convertToFormat(QImage::Format_RGB32));
    // bitCount is 0 for a question that uses the standard picture and 24 for the one with its own
    // 24-bit picture.
    QCOMPARE(infos[1].bitCount, 24);
    QCOMPARE(infos[0].bitCount, 0);
    QCOMPARE(list[2].answers, (QStringList{"6", "", "7"}));

    // One question at a time reads the same.
    for (int n = 0; n < 3; ++n) {
        // Reading one question at a time through the store must equal the same question from the
        // whole-list load.
        Question q;
        m_store->readQuestion(0, n, q);
        QVERIFY(q == list[n]);
    }
}

void TestListFile::readQuestionLeavesPictureOfStandardQuestion()
{
    const QString path = write(threeQuestions());
    Question q;
    // Reading question 1 first leaves its own picture in q.
    readQuestionFrom(path, 1, q);
    const QImage own = q.picture;
    // Question 0 uses the standard picture: defPicture becomes true, but the picture left from
    // question 1 stays in q.
    readQuestionFrom(path, 0, q);
    QVERIFY(q.defPicture);
    QCOMPARE(q.text, QStringLiteral("2+2?"));
    QCOMPARE(q.picture, own);
}

void TestListFile::readQuestionPastTheEnd_data()
{
    QTest::addColumn<int>("n");
    // An index equal to the count, a far larger one and a negative one are each out of range; the
    // read throws nothing and leaves the question unchanged.
    QTest::addRow("N = count") << 3;
    QTest::addRow("far past") << 1000000;
    QTest::addRow("negative") << -1;
}

void TestListFile::readQuestionPastTheEnd()
{
    QFETCH(int, n);
    const QString path = write(threeQuestions());
    Question q;
    mark(q);
    readQuestionFrom(path, n, q);
    QCOMPARE(q.text, QStringLiteral("old"));
    QCOMPARE(q.answers, QStringList{"a"});
}

void TestListFile::countIgnoresTrailingRemainder()
{
    // Adds 11 bytes, less than one 12-byte index entry, so the count still finds 3 questions and
    // single reads still work.
    const QString path = write(threeQuestions() + "12345678901");
    QCOMPARE(getQuestionCountOf(path), 3);
    Question q;
    readQuestionFrom(path, 2, q);
    QCOMPARE(q.text, QStringLiteral("3+3?"));
    QList<Question> list;
    // Loading the whole list is stricter than counting: the trailing bytes make it throw, and
    // nothing is kept in the list.
    QVERIFY_THROWS_EXCEPTION(VelmoError, loadQuestionsFrom(path, list));
    QCOMPARE(list.size(), 0);
}

void TestListFile::saveLoadRoundTrip()
{
    const QString path = write(B().build());
    // The description comes from registerAs, not from the file, so the save must write this new
    // name and comment into bytes 24 to 325.
    registerAs(path, {QStringLiteral("Новое имя"), QStringLiteral("и комментарий")});
    Question plain;
    plain.text = QStringLiteral("Сколько будет 2+2?");
    plain.answers = {"4", "5", "", "22"};
    Question wide;
    wide.text = QStringLiteral("Цвет?");
    wide.answers = {"красный"};
    wide.defPicture = false;
    QImage rgb32(9, 4, QImage::Format_RGB32);
    rgb32.fill(qRgb(10, 20, 30));
    wide.picture = rgb32;
    Question narrow;
    narrow.defPicture = false;
    narrow.picture = smallPicture(qRgb(9, 99, 199));
    const QList<Question> list{plain, wide, narrow};
    m_store->saveQuestions(0, list);

    const QByteArray file = B::readFile(path);
    QCOMPARE(file.mid(24, 302), listInfoToBytes(m_store->fileList()[0].info));
    // Three index entries of 12 bytes end the file right after the index.
    QCOMPARE(qsizetype(B::indexPos(file)) + 36, file.size());
    QCOMPARE(B::recordPos(file, 0), 330);
    // The first record starts at 330 with the question text: 18 characters give 18 CP1251 bytes.
    QCOMPARE(file.mid(330, 18), encodeCp1251(plain.text));

    QList<Question> back;
    QList<BmpInfo> infos;
    loadQuestionsFrom(path, back, &infos);
    QCOMPARE(back.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(back[i].text, list[i].text);
        QCOMPARE(back[i].answers, list[i].answers);
        QCOMPARE(back[i].defPicture, list[i].defPicture);
    }
    QCOMPARE(back[1].picture, rgb32);
    // The stored depth follows the image's format: the RGB32 picture is saved at 32 bits and the
    // RGB888 picture at 24.
    QCOMPARE(infos[1].bitCount, 32);
    QCOMPARE(back[2].picture, smallPicture(qRgb(9, 99, 199)));
    QCOMPARE(infos[2].bitCount, 24);

    // An empty list gives the 330-byte file of a list without questions.
    QList<Question> none;
    m_store->saveQuestions(0, none);
    // Saving no questions rewrites the file as the header, the description and an index position,
    // the same 330 bytes an empty list has.
    QCOMPARE(B::readFile(path), fileHeader() + listInfoToBytes(m_store->fileList()[0].info) + QByteArray("\x4A\x01\x00\x00", 4));
}

void TestListFile::saveWritesCurrentVersion()
{
    const QString path = write(threeQuestions(1));
    registerFile(path);
    QList<Question> list;
    m_store->loadQuestions(0, list);
    // Saving the questions just loaded writes version 2 over the version 1 file; every byte after
    // the header stays the same.
    m_store->saveQuestions(0, list);
    const QByteArray after = B::readFile(path);
    QCOMPARE(int(after[23]), 2);
    QCOMPARE(after.mid(24), threeQuestions(1).mid(24)); // the same records and index
}

void TestListFile::saveStoresMissingPictureAsStandard()
{
    const QString path = write(B().build());
    registerFile(path);
    Question q;
    q.text = QStringLiteral("x");
    // A question marked as having its own picture but holding none is written as using the
    // standard picture, so it reads back with defPicture true.
    q.defPicture = false; // but no picture
    m_store->saveQuestions(0, {q});
    Question back;
    m_store->readQuestion(0, 0, back);
    QVERIFY(back.defPicture);
}

void TestListFile::addQuestionAppendsInPlace()
{
    const QByteArray before = threeQuestions(1);
    const QString path = write(before);
    registerFile(path);
    Question q;
    q.text = QStringLiteral("Новый");
    q.answers = {"да", "нет"};
    q.defPicture = false;
    q.picture = smallPicture(qRgb(1, 200, 3));
    // Appending keeps version 1, unlike saveQuestions; the new record goes where the old index
    // began, and the index is written again after it.
    m_store->addQuestion(0, q);

    const QByteArray after = B::readFile(path);
    const qsizetype oldIndex = B::indexPos(before);
    // Records from 330 up to the old index start are untouched.
    QCOMPARE(after.left(oldIndex).mid(330), before.left(oldIndex).mid(330)); // old records unchanged
    QCOMPARE(after.left(326), before.left(326));                           // header and version 1 kept
    QCOMPARE(after.mid(B::indexPos(after), 36), before.mid(oldIndex));      // old entries, in order
    QCOMPARE(qsizetype(B::recordPos(after, 3)), oldIndex);                  // the new one points at the old index
    // Four entries of 12 bytes, 48 in all, now end the file.
    QCOMPARE(qsizetype(B::indexPos(after)) + 48, after.size());
    QCOMPARE(m_store->getQuestionCount(0), 4);
    Question back;
    m_store->readQuestion(0, 3, back);
    QCOMPARE(back.text, q.text);
    QCOMPARE(back.answers, q.answers);
    QCOMPARE(back.picture.convertToFormat(QImage::Format_RGB32), q.picture.convertToFormat(QImage::Format_RGB32));

    // Appending to an empty list puts the first record at 330.
    const QString empty = write(B().build(), QStringLiteral("1.vqe"));
    registerFile(empty);
    m_store->addQuestion(0, q);
    QCOMPARE(B::recordPos(B::readFile(empty), 0), 330);
    QCOMPARE(m_store->getQuestionCount(0), 1);
}

void TestListFile::damagedFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    // Columns give the index of the first question whose read fails, and whether counting
    // questions and reading the description fail as well.
    QTest::addColumn<int>("question");     // the question whose read fails
    QTest::addColumn<bool>("countFails");  // getQuestionCount fails too
    QTest::addColumn<bool>("infoFails");   // readListInfo fails too

    const QByteArray good = threeQuestions();
    // Copies the sound file and writes one little-endian 32-bit value at pos, so each case damages
    // a single field.
    auto with = [&](qsizetype pos, quint32 v) {
        QByteArray f = good;
        B::setLE32(f, pos, v);
        return f;
    };
    const qsizetype index = B::indexPos(good);
    const qsizetype entry1 = B::entryPos(good, 1);
    // Each index entry holds the record offset at +0, the text length at +4 and the answers length
    // at +8; the picture of question 1 starts after 8 text bytes, 8 answer bytes and the one-byte
    // picture flag.
    const qsizetype picture = B::recordPos(good, 1) + 8 + 8 + 1; // after text, answers and flag

    // Cutting the file within the description makes even reading the description fail; every other
    // case leaves the description readable.
    QTest::addRow("shorter than the description") << good.left(300) << 0 << true << true;
    QTest::addRow("cut inside the index position") << good.left(328) << 0 << true << false;
    // Cases at 326 damage the index position itself, so counting fails and the first question
    // read, number 0, fails too.
    QTest::addRow("index position negative") << with(326, quint32(-1)) << 0 << true << false;
    QTest::addRow("index position inside the header") << with(326, 100) << 0 << true << false;
    QTest::addRow("index position past the end") << with(326, quint32(good.size() + 12)) << 0 << true << false;
    QTest::addRow("index position 2^31-1") << with(326, 0x7FFFFFFF) << 0 << true << false;
    // Dropping the last 4 bytes cuts off the end of entry 2; only question 2 fails, and the count
    // still succeeds, as the trailing-remainder test shows.
    QTest::addRow("index entry cut short") << good.left(good.size() - 4) << 2 << false << false;
    QTest::addRow("record offset past the end") << with(entry1, quint32(good.size())) << 1 << false << false;
    QTest::addRow("record offset negative") << with(entry1, quint32(-330)) << 1 << false << false;
    QTest::addRow("record offset inside the header") << with(entry1, 10) << 1 << false << false;
    QTest::addRow("text length 2^31-1") << with(entry1 + 4, 0x7FFFFFFF) << 1 << false << false;
    QTest::addRow("text length negative") << with(entry1 + 4, quint32(-2)) << 1 << false << false;
    QTest::addRow("answers length 2^31-1") << with(entry1 + 8, 0x7FFFFFFF) << 1 << false << false;
    // Gives question 2 an answers length that carries its record 100 bytes past the end of the
    // file.
    QTest::addRow("record runs into the end") << with(B::entryPos(good, 2) + 8, quint32(good.size() - index + 100))
                                              << 2 << false << false;
    // Offsets 2, 18 and 22 within the picture are the file size, width and height fields of the
    // BMP header.
    QTest::addRow("picture size field 2^31-1") << with(picture + 2, 0x7FFFFFFF) << 1 << false << false;
    QTest::addRow("picture size field too small") << with(picture + 2, 10) << 1 << false << false;
    QTest::addRow("picture width 0") << with(picture + 18, 0) << 1 << false << false;
    QTest::addRow("picture height 2^31-1") << with(picture + 22, 0x7FFFFFFF) << 1 << false << false;
    QTest::addRow("picture rows past its length") << with(picture + 18, 70) << 1 << false << false;
    // Replaces the first byte of the picture, where a BMP file begins with "BM".
    QByteArray noBm = good;
    noBm[picture] = 'X';
    QTest::addRow("picture without BM") << noBm << 1 << false << false;
    // Cutting the file inside the picture also removes the index, so the count fails and appending
    // must fail as well.
    QByteArray cutInPicture = good.left(picture + 20);
    QTest::addRow("file cut inside a picture") << cutInPicture << 1 << true << false;
}

void TestListFile::damagedFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(int, question);
    QFETCH(bool, countFails);
    QFETCH(bool, infoFails);
    const QString path = write(file);
    registerAs(path, {});
    // Runs op; true when it failed with an error that names the file.
    auto failsNamingFile = [&](auto op) {
        try {
            op();
        } catch (const VelmoError &e) {
            return e.message().contains(path);
        }
        return false;
    };

    // Each operation either succeeds or fails with a message naming the file; failsNamingFile
    // returns false for an error that does not name it.
    ListInfo info;
    QCOMPARE(failsNamingFile([&] { readListInfo(path, info); }), infoFails);
    QCOMPARE(failsNamingFile([&] { m_store->getQuestionCount(0); }), countFails);

    Question q;
    mark(q);
    const QImage before = q.picture;
    // A failed read must leave every field of the marked question as it was, its picture included.
    QVERIFY(failsNamingFile([&] { m_store->readQuestion(0, question, q); }));
    QCOMPARE(q.text, QStringLiteral("old")); // untouched
    QCOMPARE(q.answers, QStringList{"a"});
    QVERIFY(!q.defPicture);
    QCOMPARE(q.picture, before);

    QList<Question> list;
    QVERIFY(failsNamingFile([&] { m_store->loadQuestions(0, list); }));
    // Questions read before the failing one may stay in the list, but no more than the number of
    // questions before it.
    QVERIFY(list.size() <= question); // what was read before the failure stays

    Question add;
    // Appending needs the count, so it fails on exactly the files whose count fails.
    if (countFails)
        QVERIFY(failsNamingFile([&] { m_store->addQuestion(0, add); }));

    // The whole-file check finds every one of these, naming the file, without a box.
    const ListFileCheck check = checkListFile(path, 20);
    QVERIFY(!check.sound());
    QCOMPARE(check.problemCount, check.problems.size());
    for (const VelmoError &problem : check.problems)
        QVERIFY2(problem.file() == path && problem.message().contains(path), qPrintable(problem.message()));
    QCOMPARE(m_messages->texts(), QStringList());
    // Files are only read here, so the bytes on disk must equal the damaged bytes written at the
    // start.
    QCOMPARE(B::readFile(path), file); // no read changes a file
}

void TestListFile::checkCountsEveryProblem_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("maxKept");
    QTest::addColumn<qsizetype>("problems");
    QTest::addColumn<QString>("first"); // a part of the first problem's text
    // The kind is checked only for the first problem; the foreign and newer-version cases have
    // kinds of their own, every other case is a damaged file.
    QTest::addColumn<ErrorKind>("kind"); // of the first problem
    const QByteArray good = threeQuestions();
    // Zeroed index entries point into the header: one problem each.
    auto zeroed = [&](int entries) { return good + QByteArray(entries * 12, '\0'); };
    const ErrorKind damaged = ErrorKind::DamagedFile;
    QTest::addRow("sound list") << good << 20 << qsizetype(0) << QString() << damaged;
    QTest::addRow("sound empty list") << B().build() << 20 << qsizetype(0) << QString() << damaged;
    QTest::addRow("foreign file") << QByteArray("nothing") << 20 << qsizetype(1) << "имеет неправильный формат"
                                  << ErrorKind::ForeignListFile;
    QTest::addRow("newer version") << B().version(3).build() << 20 << qsizetype(1) << "не поддерживается"
                                   << ErrorKind::NewerListFile;
    QTest::addRow("one zeroed entry") << zeroed(1) << 20 << qsizetype(1) << "вопрос 4 выходит за пределы файла" << damaged;
    QTest::addRow("20 zeroed entries, 20 kept") << zeroed(20) << 20 << qsizetype(20) << "вопрос 4 выходит" << damaged;
    QTest::addRow("21 zeroed entries, 20 kept") << zeroed(21) << 20 << qsizetype(21) << "вопрос 4 выходит" << damaged;
    // 200000 entries of 12 bytes each make 2.4 MB; all are counted, but only maxKept problems are
    // kept.
    QTest::addRow("2.4 MB zeroed index, 20 kept") << zeroed(200000) << 20 << qsizetype(200000) << "вопрос 4 выходит"
                                                  << damaged;
    QTest::addRow("21 zeroed entries, 1 kept") << zeroed(21) << 1 << qsizetype(21) << "вопрос 4 выходит" << damaged;
    // With nothing kept, the list of problems is empty and there is no first problem to check.
    QTest::addRow("nothing kept") << zeroed(2) << 0 << qsizetype(2) << QString() << damaged;
    QByteArray shared = good;
    // A thousand copies of entry 1 all point at the pictured record; the check reports them as a
    // single problem, not a thousand.
    for (int i = 0; i < 1000; ++i)
        shared.append(good.mid(B::entryPos(good, 1), 12)); // a thousand entries share the pictured record
    QTest::addRow("entries sharing a record") << shared << 20 << qsizetype(1) << "не помещаются в файл" << damaged;
}

void TestListFile::checkCountsEveryProblem()
{
    QFETCH(QByteArray, file);
    QFETCH(int, maxKept);
    QFETCH(qsizetype, problems);
    QFETCH(QString, first);
    QFETCH(ErrorKind, kind);
    const QString path = write(file);
    const ListFileCheck check = checkListFile(path, maxKept);
    QCOMPARE(check.problemCount, problems);
    QCOMPARE(check.sound(), problems == 0);
    // problemCount counts every problem found, while the kept list stops at maxKept.
    QCOMPARE(check.problems.size(), std::min<qsizetype>(problems, maxKept));
    if (!first.isEmpty()) {
        const VelmoError &problem = check.problems.first();
        QVERIFY2(problem.message().contains(first) && problem.message().contains(path), qPrintable(problem.message()));
        QCOMPARE(problem.kind(), kind);
        QCOMPARE(problem.file(), path);
    }
    // The bytes already read give the same answer.
    const ListFileCheck inMemory = checkListImage(path, file, maxKept);
    QCOMPARE(messagesOf(inMemory.problems), messagesOf(check.problems));
    QVERIFY(inMemory.problems == check.problems);
    QCOMPARE(inMemory.problemCount, check.problemCount);
    QCOMPARE(m_messages->texts(), QStringList());
}

void TestListFile::failedWritesKeepTheOldFile_data()
{
    // failWrite picks which write fails, counting from 1, with 0 meaning none fails; the flush and
    // rename faults are separate switches.
    QTest::addColumn<int>("failWrite");
    QTest::addColumn<bool>("failFlush");
    QTest::addColumn<bool>("failRename");
    QTest::addColumn<bool>("append");
    // Each of the four faults is tried with both a full save and an append.
    for (bool append : {false, true}) {
        const char *op = append ? "AddQuestion" : "SaveQuestions";
        QTest::addRow("%s, first write", op) << 1 << false << false << append;
        QTest::addRow("%s, second write", op) << 2 << false << false << append;
        QTest::addRow("%s, flush", op) << 0 << true << false << append;
        QTest::addRow("%s, rename", op) << 0 << false << true << append;
    }
}

void TestListFile::failedWritesKeepTheOldFile()
{
    QFETCH(int, failWrite);
    QFETCH(bool, failFlush);
    QFETCH(bool, failRename);
    QFETCH(bool, append);
    const QByteArray before = threeQuestions();
    const QString path = write(before);
    registerFile(path);
    QList<Question> list;
    m_store->loadQuestions(0, list);
    // A picture big enough for several writes.
    Question &big = list.emplace_back();
    big.defPicture = false;
    big.picture = QImage(480, 300, QImage::Format_RGB888);
    big.picture.fill(Qt::gray);

    // The faults are set only after the list has been loaded, so only the write under test can hit
    // them.
    safeWriteFaults().failWrite = failWrite;
    safeWriteFaults().failFlush = failFlush;
    safeWriteFaults().failRename = failRename;
    if (append)
        QVERIFY_THROWS_EXCEPTION(VelmoError, m_store->addQuestion(0, big));
    else
        QVERIFY_THROWS_EXCEPTION(VelmoError, m_store->saveQuestions(0, list));
    // A failed write leaves the old file byte for byte, and no temporary file remains beside it.
    QCOMPARE(B::readFile(path), before);
    QCOMPARE(tempFiles(m_dir->path()), QStringList{"0.vqe"});
}

QTEST_GUILESS_MAIN(TestListFile)
#include "tst_listfile.moc"
