// The list file: header check and upgrade, description, count, reading one and all
// questions, rewriting and appending, and the refusal of damaged files.
#include "BmpBuilder.h"
#include "ListFileBuilder.h"
#include "platform/Cp1251.h"
#include "platform/Messages.h"
#include "platform/SafeFile.h"
#include "store/BmpImage.h"
#include "store/VEdUtils.h"
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using B = TListFileBuilder;

namespace {

QImage SmallPicture(QRgb colour)
{
    QImage img(7, 5, QImage::Format_RGB888);
    img.fill(colour);
    img.setPixel(0, 0, qRgb(1, 2, 3));
    return img;
}

// A list of three questions: standard picture, own 24-bit picture, standard picture.
QByteArray ThreeQuestions(int version = 2)
{
    return B()
        .Version(version)
        .Info("\xD1\xEF\xE8\xF1\xEE\xEA", "\xCA\xEE\xEC\xEC\xE5\xED\xF2\xE0\xF0\xE8\xE9\r\n2") // Список, Комментарий
        .Question("2+2?", "4|5|3")
        .Question("\xD7\xF2\xEE \xFD\xF2\xEE?", "\xEA\xEE\xF2|\xEF\xB8\xF1", EncodeBmp(SmallPicture(qRgb(200, 10, 10))))
        .Question("3+3?", "6||7")
        .Build();
}

QStringList TempFiles(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden);
}

// A question filled with values no read gives, to see what a read leaves alone.
void Mark(TVQuery &q)
{
    q.Text = QStringLiteral("old");
    q.DefPicture = false;
    q.Picture = SmallPicture(qRgb(0, 0, 255));
    q.Answers = {QStringLiteral("a")};
}

} // namespace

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
    QString Write(const QByteArray &bytes, const QString &name = QStringLiteral("0.vqe"))
    {
        const QString path = FDir->path() + QLatin1Char('/') + name;
        B::WriteFile(path, bytes);
        return path;
    }
    // Registers one list file as list index 0 of the store, described as its file says.
    void Register(const QString &path)
    {
        TListInfo info;
        ReadListInfo(path, info);
        RegisterAs(path, info);
    }
    void RegisterAs(const QString &path, const TListInfo &info)
    {
        FStore = std::make_unique<TListStore>(FDir->path());
        FStore->AddFileInfo(path, info);
    }

    std::unique_ptr<QTemporaryDir> FDir;
    std::unique_ptr<TListStore> FStore;
    std::unique_ptr<TMessageRecorder> FMessages;
};

void TestListFile::init()
{
    FDir = std::make_unique<QTemporaryDir>();
    FMessages = std::make_unique<TMessageRecorder>();
    FStore = std::make_unique<TListStore>(FDir->path());
    SafeWriteFaults() = {};
}

void TestListFile::cleanup()
{
    SafeWriteFaults() = {};
    FMessages.reset();
    FStore.reset();
    FDir.reset();
}

void TestListFile::splitAnswers_data()
{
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
    TStrLst got{QStringLiteral("stale")};
    SplitAnswers(joined, got);
    QCOMPARE(got, answers);
}

void TestListFile::joinAnswers()
{
    QString s = QStringLiteral("stale");
    JoinAnswers({"x", "y", "z"}, s);
    QCOMPARE(s, QStringLiteral("x|y|z"));
    JoinAnswers({}, s);
    QCOMPARE(s, QString());
    JoinAnswers({"x", ""}, s);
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
    QTest::addRow("cut to 50 and 250") << QString(60, u'я') << QString(300, u'b') << QString(50, u'я')
                                       << QString(250, u'b');
}

void TestListFile::listInfoBytes()
{
    QFETCH(QString, name);
    QFETCH(QString, comment);
    QFETCH(QString, nameBack);
    QFETCH(QString, commentBack);
    const QByteArray bytes = ListInfoToBytes({name, comment});
    QCOMPARE(bytes.size(), 302);
    const QByteArray nameBytes = EncodeCp1251(nameBack);
    QCOMPARE(int(quint8(bytes[0])), nameBytes.size());
    QCOMPARE(bytes.mid(1, nameBytes.size()), nameBytes);
    QCOMPARE(bytes.mid(1 + nameBytes.size(), 50 - nameBytes.size()), QByteArray(50 - nameBytes.size(), '\0'));
    QCOMPARE(bytes.mid(52 + commentBack.size()), QByteArray(250 - commentBack.size(), '\0'));
    const TListInfo back = ListInfoFromBytes(bytes);
    QCOMPARE(back.Name, nameBack);
    QCOMPARE(back.Comment, commentBack);
}

void TestListFile::checkFileFormat_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("result"); // 0 passes, 1 format warning, 2 version warning
    const QByteArray good = B().Build();
    QTest::addRow("version 2") << good << 0;
    QTest::addRow("version 1") << B().Version(1).Build() << 0;
    QTest::addRow("version 0") << B().Version(0).Build() << 0;
    QTest::addRow("version 3") << B().Version(3).Build() << 2;
    QTest::addRow("version 255") << B().Version(255).Build() << 2;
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
    const QString path = Write(file);
    QString thrown;
    try {
        CheckFileFormat(path);
    } catch (const EVelmoError &e) {
        thrown = e.Message();
    }
    const QString expected[] = {
        {},
        "Файл " + path + " имеет неправильный формат \r\nи не является файлом редактора.",
        "Формат файла " + path + " не поддерживается.\r\nНеобходимо обновить программу.",
    };
    QCOMPARE(thrown, expected[result]);
    QCOMPARE(FMessages->Texts(), QStringList()); // the store shows nothing itself
    QCOMPARE(B::ReadFile(path), file);
}

void TestListFile::upgradeFile_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("after");
    QTest::addRow("0 stays") << 0 << 0;
    QTest::addRow("1 becomes 2") << 1 << 2;
    QTest::addRow("2 stays") << 2 << 2;
}

void TestListFile::upgradeFile()
{
    QFETCH(int, version);
    QFETCH(int, after);
    const QByteArray before = ThreeQuestions(version);
    const QString path = Write(before);
    UpgradeFile(path);
    QByteArray expected = before;
    expected[23] = char(after);
    QCOMPARE(B::ReadFile(path), expected);
    QCOMPARE(int(ReadFileHeader(path).at(23)), after);
}

void TestListFile::emptyList()
{
    const QString path = Write(B().Build());
    QCOMPARE(QFileInfo(path).size(), 330);
    QCOMPARE(GetQuestionCountOf(path), 0);
    QList<TVQuery> list(1);
    LoadQuestionsFrom(path, list);
    QCOMPARE(list.size(), 0);
    TVQuery q;
    Mark(q);
    ReadQuestionFrom(path, 0, q);
    QCOMPARE(q.Text, QStringLiteral("old"));
    QVERIFY(!q.DefPicture);
}

void TestListFile::readsWhatWasBuilt()
{
    const QString path = Write(ThreeQuestions());
    Register(path);
    QCOMPARE(FStore->FileList()[0].Info.Name, QStringLiteral("Список"));
    QCOMPARE(FStore->FileList()[0].Info.Comment, QStringLiteral("Комментарий\r\n2"));
    QCOMPARE(FStore->GetQuestionCount(0), 3);

    QList<TVQuery> list;
    QList<TBmpInfo> infos;
    LoadQuestionsFrom(path, list, &infos);
    QCOMPARE(list.size(), 3);
    QCOMPARE(list[1].Text, QStringLiteral("Что это?"));
    QCOMPARE(list[1].Answers, (QStringList{"кот", "пёс"}));
    QVERIFY(!list[1].DefPicture);
    QCOMPARE(list[1].Picture.convertToFormat(QImage::Format_RGB32),
             SmallPicture(qRgb(200, 10, 10)).convertToFormat(QImage::Format_RGB32));
    QCOMPARE(infos[1].BitCount, 24);
    QCOMPARE(infos[0].BitCount, 0);
    QCOMPARE(list[2].Answers, (QStringList{"6", "", "7"}));

    // One question at a time reads the same.
    for (int n = 0; n < 3; ++n) {
        TVQuery q;
        FStore->ReadQuestion(0, n, q);
        QVERIFY(q == list[n]);
    }
}

void TestListFile::readQuestionLeavesPictureOfStandardQuestion()
{
    const QString path = Write(ThreeQuestions());
    TVQuery q;
    ReadQuestionFrom(path, 1, q);
    const QImage own = q.Picture;
    ReadQuestionFrom(path, 0, q);
    QVERIFY(q.DefPicture);
    QCOMPARE(q.Text, QStringLiteral("2+2?"));
    QCOMPARE(q.Picture, own);
}

void TestListFile::readQuestionPastTheEnd_data()
{
    QTest::addColumn<int>("n");
    QTest::addRow("N = count") << 3;
    QTest::addRow("far past") << 1000000;
    QTest::addRow("negative") << -1;
}

void TestListFile::readQuestionPastTheEnd()
{
    QFETCH(int, n);
    const QString path = Write(ThreeQuestions());
    TVQuery q;
    Mark(q);
    ReadQuestionFrom(path, n, q);
    QCOMPARE(q.Text, QStringLiteral("old"));
    QCOMPARE(q.Answers, QStringList{"a"});
}

void TestListFile::countIgnoresTrailingRemainder()
{
    const QString path = Write(ThreeQuestions() + "12345678901");
    QCOMPARE(GetQuestionCountOf(path), 3);
    TVQuery q;
    ReadQuestionFrom(path, 2, q);
    QCOMPARE(q.Text, QStringLiteral("3+3?"));
    QList<TVQuery> list;
    QVERIFY_THROWS_EXCEPTION(EVelmoError, LoadQuestionsFrom(path, list));
    QCOMPARE(list.size(), 0);
}

void TestListFile::saveLoadRoundTrip()
{
    const QString path = Write(B().Build());
    RegisterAs(path, {QStringLiteral("Новое имя"), QStringLiteral("и комментарий")});
    TVQuery plain;
    plain.Text = QStringLiteral("Сколько будет 2+2?");
    plain.Answers = {"4", "5", "", "22"};
    TVQuery wide;
    wide.Text = QStringLiteral("Цвет?");
    wide.Answers = {"красный"};
    wide.DefPicture = false;
    QImage rgb32(9, 4, QImage::Format_RGB32);
    rgb32.fill(qRgb(10, 20, 30));
    wide.Picture = rgb32;
    TVQuery narrow;
    narrow.DefPicture = false;
    narrow.Picture = SmallPicture(qRgb(9, 99, 199));
    const QList<TVQuery> list{plain, wide, narrow};
    FStore->SaveQuestions(0, list);

    const QByteArray file = B::ReadFile(path);
    QCOMPARE(file.mid(24, 302), ListInfoToBytes(FStore->FileList()[0].Info));
    QCOMPARE(qsizetype(B::IndexPos(file)) + 36, file.size());
    QCOMPARE(B::RecordPos(file, 0), 330);
    QCOMPARE(file.mid(330, 18), EncodeCp1251(plain.Text));

    QList<TVQuery> back;
    QList<TBmpInfo> infos;
    LoadQuestionsFrom(path, back, &infos);
    QCOMPARE(back.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(back[i].Text, list[i].Text);
        QCOMPARE(back[i].Answers, list[i].Answers);
        QCOMPARE(back[i].DefPicture, list[i].DefPicture);
    }
    QCOMPARE(back[1].Picture, rgb32);
    QCOMPARE(infos[1].BitCount, 32);
    QCOMPARE(back[2].Picture, SmallPicture(qRgb(9, 99, 199)));
    QCOMPARE(infos[2].BitCount, 24);

    // An empty list gives the 330-byte file of a list without questions.
    QList<TVQuery> none;
    FStore->SaveQuestions(0, none);
    QCOMPARE(B::ReadFile(path), FileHeader() + ListInfoToBytes(FStore->FileList()[0].Info) + QByteArray("\x4A\x01\x00\x00", 4));
}

void TestListFile::saveWritesCurrentVersion()
{
    const QString path = Write(ThreeQuestions(1));
    Register(path);
    QList<TVQuery> list;
    FStore->LoadQuestions(0, list);
    FStore->SaveQuestions(0, list);
    const QByteArray after = B::ReadFile(path);
    QCOMPARE(int(after[23]), 2);
    QCOMPARE(after.mid(24), ThreeQuestions(1).mid(24)); // the same records and index
}

void TestListFile::saveStoresMissingPictureAsStandard()
{
    const QString path = Write(B().Build());
    Register(path);
    TVQuery q;
    q.Text = QStringLiteral("x");
    q.DefPicture = false; // but no picture
    FStore->SaveQuestions(0, {q});
    TVQuery back;
    FStore->ReadQuestion(0, 0, back);
    QVERIFY(back.DefPicture);
}

void TestListFile::addQuestionAppendsInPlace()
{
    const QByteArray before = ThreeQuestions(1);
    const QString path = Write(before);
    Register(path);
    TVQuery q;
    q.Text = QStringLiteral("Новый");
    q.Answers = {"да", "нет"};
    q.DefPicture = false;
    q.Picture = SmallPicture(qRgb(1, 200, 3));
    FStore->AddQuestion(0, q);

    const QByteArray after = B::ReadFile(path);
    const qsizetype oldIndex = B::IndexPos(before);
    QCOMPARE(after.left(oldIndex).mid(330), before.left(oldIndex).mid(330)); // old records unchanged
    QCOMPARE(after.left(326), before.left(326));                           // header and version 1 kept
    QCOMPARE(after.mid(B::IndexPos(after), 36), before.mid(oldIndex));      // old entries, in order
    QCOMPARE(qsizetype(B::RecordPos(after, 3)), oldIndex);                  // the new one points at the old index
    QCOMPARE(qsizetype(B::IndexPos(after)) + 48, after.size());
    QCOMPARE(FStore->GetQuestionCount(0), 4);
    TVQuery back;
    FStore->ReadQuestion(0, 3, back);
    QCOMPARE(back.Text, q.Text);
    QCOMPARE(back.Answers, q.Answers);
    QCOMPARE(back.Picture.convertToFormat(QImage::Format_RGB32), q.Picture.convertToFormat(QImage::Format_RGB32));

    // Appending to an empty list puts the first record at 330.
    const QString empty = Write(B().Build(), QStringLiteral("1.vqe"));
    Register(empty);
    FStore->AddQuestion(0, q);
    QCOMPARE(B::RecordPos(B::ReadFile(empty), 0), 330);
    QCOMPARE(FStore->GetQuestionCount(0), 1);
}

void TestListFile::damagedFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("question");     // the question whose read fails
    QTest::addColumn<bool>("countFails");  // GetQuestionCount fails too
    QTest::addColumn<bool>("infoFails");   // ReadListInfo fails too

    const QByteArray good = ThreeQuestions();
    auto with = [&](qsizetype pos, quint32 v) {
        QByteArray f = good;
        B::SetLE32(f, pos, v);
        return f;
    };
    const qsizetype index = B::IndexPos(good);
    const qsizetype entry1 = B::EntryPos(good, 1);
    const qsizetype picture = B::RecordPos(good, 1) + 8 + 8 + 1; // after text, answers and flag

    QTest::addRow("shorter than the description") << good.left(300) << 0 << true << true;
    QTest::addRow("cut inside the index position") << good.left(328) << 0 << true << false;
    QTest::addRow("index position negative") << with(326, quint32(-1)) << 0 << true << false;
    QTest::addRow("index position inside the header") << with(326, 100) << 0 << true << false;
    QTest::addRow("index position past the end") << with(326, quint32(good.size() + 12)) << 0 << true << false;
    QTest::addRow("index position 2^31-1") << with(326, 0x7FFFFFFF) << 0 << true << false;
    QTest::addRow("index entry cut short") << good.left(good.size() - 4) << 2 << false << false;
    QTest::addRow("record offset past the end") << with(entry1, quint32(good.size())) << 1 << false << false;
    QTest::addRow("record offset negative") << with(entry1, quint32(-330)) << 1 << false << false;
    QTest::addRow("record offset inside the header") << with(entry1, 10) << 1 << false << false;
    QTest::addRow("text length 2^31-1") << with(entry1 + 4, 0x7FFFFFFF) << 1 << false << false;
    QTest::addRow("text length negative") << with(entry1 + 4, quint32(-2)) << 1 << false << false;
    QTest::addRow("answers length 2^31-1") << with(entry1 + 8, 0x7FFFFFFF) << 1 << false << false;
    QTest::addRow("record runs into the end") << with(B::EntryPos(good, 2) + 8, quint32(good.size() - index + 100))
                                              << 2 << false << false;
    QTest::addRow("picture size field 2^31-1") << with(picture + 2, 0x7FFFFFFF) << 1 << false << false;
    QTest::addRow("picture size field too small") << with(picture + 2, 10) << 1 << false << false;
    QTest::addRow("picture width 0") << with(picture + 18, 0) << 1 << false << false;
    QTest::addRow("picture height 2^31-1") << with(picture + 22, 0x7FFFFFFF) << 1 << false << false;
    QTest::addRow("picture rows past its length") << with(picture + 18, 70) << 1 << false << false;
    QByteArray noBm = good;
    noBm[picture] = 'X';
    QTest::addRow("picture without BM") << noBm << 1 << false << false;
    QByteArray cutInPicture = good.left(picture + 20);
    QTest::addRow("file cut inside a picture") << cutInPicture << 1 << true << false;
}

void TestListFile::damagedFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(int, question);
    QFETCH(bool, countFails);
    QFETCH(bool, infoFails);
    const QString path = Write(file);
    RegisterAs(path, {});
    // Runs op; true when it failed with an error that names the file.
    auto failsNamingFile = [&](auto op) {
        try {
            op();
        } catch (const EVelmoError &e) {
            return e.Message().contains(path);
        }
        return false;
    };

    TListInfo info;
    QCOMPARE(failsNamingFile([&] { ReadListInfo(path, info); }), infoFails);
    QCOMPARE(failsNamingFile([&] { FStore->GetQuestionCount(0); }), countFails);

    TVQuery q;
    Mark(q);
    const QImage before = q.Picture;
    QVERIFY(failsNamingFile([&] { FStore->ReadQuestion(0, question, q); }));
    QCOMPARE(q.Text, QStringLiteral("old")); // untouched
    QCOMPARE(q.Answers, QStringList{"a"});
    QVERIFY(!q.DefPicture);
    QCOMPARE(q.Picture, before);

    QList<TVQuery> list;
    QVERIFY(failsNamingFile([&] { FStore->LoadQuestions(0, list); }));
    QVERIFY(list.size() <= question); // what was read before the failure stays

    TVQuery add;
    if (countFails)
        QVERIFY(failsNamingFile([&] { FStore->AddQuestion(0, add); }));

    // The whole-file check finds every one of these, naming the file, without a box.
    const TListFileCheck check = CheckListFile(path, 20);
    QVERIFY(!check.Sound());
    QCOMPARE(check.ProblemCount, check.Problems.size());
    for (const EVelmoError &problem : check.Problems)
        QVERIFY2(problem.file() == path && problem.Message().contains(path), qPrintable(problem.Message()));
    QCOMPARE(FMessages->Texts(), QStringList());
    QCOMPARE(B::ReadFile(path), file); // no read changes a file
}

void TestListFile::checkCountsEveryProblem_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("maxKept");
    QTest::addColumn<qsizetype>("problems");
    QTest::addColumn<QString>("first"); // a part of the first problem's text
    QTest::addColumn<ErrorKind>("kind"); // of the first problem
    const QByteArray good = ThreeQuestions();
    // Zeroed index entries point into the header: one problem each.
    auto zeroed = [&](int entries) { return good + QByteArray(entries * 12, '\0'); };
    const ErrorKind damaged = ErrorKind::DamagedFile;
    QTest::addRow("sound list") << good << 20 << qsizetype(0) << QString() << damaged;
    QTest::addRow("sound empty list") << B().Build() << 20 << qsizetype(0) << QString() << damaged;
    QTest::addRow("foreign file") << QByteArray("nothing") << 20 << qsizetype(1) << "имеет неправильный формат"
                                  << ErrorKind::ForeignListFile;
    QTest::addRow("newer version") << B().Version(3).Build() << 20 << qsizetype(1) << "не поддерживается"
                                   << ErrorKind::NewerListFile;
    QTest::addRow("one zeroed entry") << zeroed(1) << 20 << qsizetype(1) << "вопрос 4 выходит за пределы файла" << damaged;
    QTest::addRow("20 zeroed entries, 20 kept") << zeroed(20) << 20 << qsizetype(20) << "вопрос 4 выходит" << damaged;
    QTest::addRow("21 zeroed entries, 20 kept") << zeroed(21) << 20 << qsizetype(21) << "вопрос 4 выходит" << damaged;
    QTest::addRow("2.4 MB zeroed index, 20 kept") << zeroed(200000) << 20 << qsizetype(200000) << "вопрос 4 выходит"
                                                  << damaged;
    QTest::addRow("21 zeroed entries, 1 kept") << zeroed(21) << 1 << qsizetype(21) << "вопрос 4 выходит" << damaged;
    QTest::addRow("nothing kept") << zeroed(2) << 0 << qsizetype(2) << QString() << damaged;
    QByteArray shared = good;
    for (int i = 0; i < 1000; ++i)
        shared.append(good.mid(B::EntryPos(good, 1), 12)); // a thousand entries share the pictured record
    QTest::addRow("entries sharing a record") << shared << 20 << qsizetype(1) << "не помещаются в файл" << damaged;
}

void TestListFile::checkCountsEveryProblem()
{
    QFETCH(QByteArray, file);
    QFETCH(int, maxKept);
    QFETCH(qsizetype, problems);
    QFETCH(QString, first);
    QFETCH(ErrorKind, kind);
    const QString path = Write(file);
    const TListFileCheck check = CheckListFile(path, maxKept);
    QCOMPARE(check.ProblemCount, problems);
    QCOMPARE(check.Sound(), problems == 0);
    QCOMPARE(check.Problems.size(), std::min<qsizetype>(problems, maxKept));
    if (!first.isEmpty()) {
        const EVelmoError &problem = check.Problems.first();
        QVERIFY2(problem.Message().contains(first) && problem.Message().contains(path), qPrintable(problem.Message()));
        QCOMPARE(problem.kind(), kind);
        QCOMPARE(problem.file(), path);
    }
    // The bytes already read give the same answer.
    const TListFileCheck inMemory = CheckListImage(path, file, maxKept);
    QCOMPARE(messagesOf(inMemory.Problems), messagesOf(check.Problems));
    QVERIFY(inMemory.Problems == check.Problems);
    QCOMPARE(inMemory.ProblemCount, check.ProblemCount);
    QCOMPARE(FMessages->Texts(), QStringList());
}

void TestListFile::failedWritesKeepTheOldFile_data()
{
    QTest::addColumn<int>("failWrite");
    QTest::addColumn<bool>("failFlush");
    QTest::addColumn<bool>("failRename");
    QTest::addColumn<bool>("append");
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
    const QByteArray before = ThreeQuestions();
    const QString path = Write(before);
    Register(path);
    QList<TVQuery> list;
    FStore->LoadQuestions(0, list);
    // A picture big enough for several writes.
    TVQuery &big = list.emplace_back();
    big.DefPicture = false;
    big.Picture = QImage(480, 300, QImage::Format_RGB888);
    big.Picture.fill(Qt::gray);

    SafeWriteFaults().FailWrite = failWrite;
    SafeWriteFaults().FailFlush = failFlush;
    SafeWriteFaults().FailRename = failRename;
    if (append)
        QVERIFY_THROWS_EXCEPTION(EVelmoError, FStore->AddQuestion(0, big));
    else
        QVERIFY_THROWS_EXCEPTION(EVelmoError, FStore->SaveQuestions(0, list));
    QCOMPARE(B::ReadFile(path), before);
    QCOMPARE(TempFiles(FDir->path()), QStringList{"0.vqe"});
}

QTEST_GUILESS_MAIN(TestListFile)
#include "tst_listfile.moc"
