// vqetool build: every shipped list builds (so a list the editor would refuse can
// never ship), and a bad source is refused with its file name and line number.
#include "store/VEdUtils.h"
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString VqeTool = QStringLiteral(VELMO_BINARY_DIR "/vqetool");
const QString ListsDir = QStringLiteral(VELMO_LISTS_DIR);
constexpr int MinShippedLists = 8;
constexpr int MinQuestionsPerList = 20;
constexpr int MaxQuestionsPerList = 40;
constexpr int ProcessTimeoutMs = 60000;

struct TRun
{
    int ExitCode = -1;
    QString Errors;
};

TRun RunBuild(const QStringList &sources, const QString &outFolder, const QString &workingDir)
{
    QProcess process;
    process.setWorkingDirectory(workingDir);
    process.start(VqeTool, QStringList{QStringLiteral("build")} + sources + QStringList{QStringLiteral("--out"), outFolder});
    process.waitForFinished(ProcessTimeoutMs);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError())};
}

void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QStringList RegistryOf(const QString &folder)
{
    QFile file(QDir(folder).filePath(QLatin1String(FileListName)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    if (!bytes.endsWith("\r\n"))
        return {QStringLiteral("<no CR LF at the end>")};
    QStringList names = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    names.removeLast();
    return names;
}

const QByteArray GoodHeader = "name: Проба\ncomment: Для проверки.\n\n";

} // namespace

class TestListBuild : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shippedListsBuild();
    void goodSourceWritesListFilesInOrder();
    void badSourceIsRefused_data();
    void badSourceIsRefused();
    void wrongArguments();
};

void TestListBuild::shippedListsBuild()
{
    const QStringList sources = QDir(ListsDir).entryList({QStringLiteral("[0-9]*.txt")}, QDir::Files, QDir::Name);
    QVERIFY(sources.size() >= MinShippedLists);
    QTemporaryDir out;
    const TRun run = RunBuild(sources, out.path(), ListsDir);
    QVERIFY2(run.ExitCode == 0, qPrintable(run.Errors));

    const QStringList registry = RegistryOf(out.path());
    QCOMPARE(registry.size(), sources.size());
    int questions = 0;
    int withPicture = 0;
    for (int i = 0; i < registry.size(); ++i) {
        QCOMPARE(registry[i], QStringLiteral("%1.vqe").arg(i));
        const QString path = QDir(out.path()).filePath(registry[i]);
        QVERIFY(CheckFileFormat(path));
        TListInfo info;
        ReadListInfo(path, info);
        QVERIFY2(!info.Name.isEmpty() && !info.Comment.isEmpty(), qPrintable(sources[i]));
        TVQLst list;
        LoadQuestionsFrom(path, list);
        QVERIFY2(list.Count() >= MinQuestionsPerList && list.Count() <= MaxQuestionsPerList, qPrintable(sources[i]));
        for (int q = 0; q < list.Count(); ++q) {
            const TVQuery &question = *list.Items(q);
            QVERIFY(question.Answers.size() >= 2 && question.Answers.size() <= 5);
            if (!question.DefPicture) {
                ++withPicture;
                QVERIFY(question.Picture.width() <= 480 && question.Picture.height() <= 300);
            }
        }
        questions += list.Count();
    }
    QVERIFY2(withPicture * 4 >= questions, "at least a quarter of the questions carry a picture");
}

void TestListBuild::goodSourceWritesListFilesInOrder()
{
    QTemporaryDir dir;
    QImage picture(600, 300, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QVERIFY(picture.save(dir.filePath(QStringLiteral("wide.bmp")), "BMP"));
    WriteFile(dir.filePath(QStringLiteral("b.txt")),
              "# a comment line\n"
              "name: Второй\n"
              "comment: Строка один.\n"
              "comment: Строка два.\n"
              "\n"
              "? Сколько будет 2 + 2?\n"
              "- 5\n"
              "=  4 \n"
              "- 3\n"
              "picture: wide.bmp\n");
    WriteFile(dir.filePath(QStringLiteral("a.txt")), GoodHeader + "? Вопрос | с чертой\n= да\n- нет\n");
    const QString out = dir.filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(out));
    WriteFile(QDir(out).filePath(QStringLiteral("7.vqe")), "stale");

    const TRun run = RunBuild({QStringLiteral("b.txt"), QStringLiteral("a.txt")}, out, dir.path());
    QVERIFY2(run.ExitCode == 0, qPrintable(run.Errors));
    QCOMPARE(RegistryOf(out), (QStringList{QStringLiteral("0.vqe"), QStringLiteral("1.vqe")}));
    QVERIFY(!QFile::exists(QDir(out).filePath(QStringLiteral("7.vqe"))));

    TListInfo info;
    ReadListInfo(QDir(out).filePath(QStringLiteral("0.vqe")), info);
    QCOMPARE(info.Name, QStringLiteral("Второй"));
    QCOMPARE(info.Comment, QStringLiteral("Строка один.\r\nСтрока два."));
    TVQLst list;
    LoadQuestionsFrom(QDir(out).filePath(QStringLiteral("0.vqe")), list);
    QCOMPARE(list.Count(), 1);
    QCOMPARE(list.Items(0)->Text, QStringLiteral("Сколько будет 2 + 2?"));
    QCOMPARE(list.Items(0)->Answers, (QStringList{QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("3")}));
    QVERIFY(!list.Items(0)->DefPicture);
    QCOMPARE(list.Items(0)->Picture.size(), QSize(480, 240)); // fitted as the editor fits it

    TVQLst second;
    LoadQuestionsFrom(QDir(out).filePath(QStringLiteral("1.vqe")), second);
    QCOMPARE(second.Count(), 1);
    QCOMPARE(second.Items(0)->Text, QStringLiteral("Вопрос | с чертой"));
    QVERIFY(second.Items(0)->DefPicture);
}

void TestListBuild::badSourceIsRefused_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("message");

    const QByteArray longWord(60 * 2, 'x'); // one word wider than the question column
    const QByteArray q = "? Вопрос\n";
    QTest::addRow("empty question text") << GoodHeader + "?\n= 1\n- 2\n" << 4 << "пустой текст вопроса";
    QTest::addRow("no correct answer") << GoodHeader + q + "- 1\n- 2\n" << 4 << "нет правильного ответа";
    QTest::addRow("two correct answers") << GoodHeader + q + "= 1\n- 2\n= 3\n" << 7 << "второй правильный ответ";
    QTest::addRow("no wrong answer") << GoodHeader + q + "= 1\n" << 4 << "нет неправильного ответа";
    QTest::addRow("five wrong answers") << GoodHeader + q + "= 1\n- 2\n- 3\n- 4\n- 5\n- 6\n" << 10 << "больше 4 неправильных";
    QTest::addRow("empty answer") << GoodHeader + q + "= 1\n-\n" << 6 << "пустой ответ";
    QTest::addRow("equal answers") << GoodHeader + q + "= 12\n- 11\n- 12\n" << 7 << "ответ «12» уже есть в строке 5";
    QTest::addRow("separator in an answer") << GoodHeader + q + "= 1|2\n- 3\n" << 5 << "символ «|» в ответе";
    QTest::addRow("minus sign without Windows-1251 form") << GoodHeader + "? Сколько будет 5 − 2?\n= 3\n- 7\n" << 4 << "Windows-1251: «−»";
    QTest::addRow("emoji in an answer") << GoodHeader + q + "= 3 \xF0\x9F\x8D\x8E\n- 7\n" << 5 << "Windows-1251";
    QTest::addRow("question over 400 characters") << GoodHeader + "? " + QByteArray(401, 'a') + "\n= 1\n- 2\n" << 4 << "длиннее 400 символов";
    QTest::addRow("answer over 130 characters") << GoodHeader + q + "= " + QByteArray(131, 'a') + "\n- 2\n" << 5 << "длиннее 130 символов";
    QTest::addRow("name over 50 characters") << "name: " + QByteArray(51, 'n') + "\n" + q + "= 1\n- 2\n" << 1 << "длиннее 50 символов";
    QTest::addRow("comment over 250 characters") << "name: N\ncomment: " + QByteArray(251, 'c') + "\n" + q + "= 1\n- 2\n" << 2 << "длиннее 250 символов";
    QTest::addRow("question does not fit the scene") << GoodHeader + "? " + longWord + "\n= 1\n- 2\n" << 4 << "не помещается";
    QTest::addRow("answer does not fit its card") << GoodHeader + q + "= Превысокомногорассмотрительствующий\n- 2\n- 3\n- 4\n- 5\n" << 4 << "не помещается";
    QTest::addRow("missing picture file") << GoodHeader + q + "= 1\n- 2\npicture: nothing.bmp\n" << 7 << "картинка «nothing.bmp» не загружается";
    QTest::addRow("picture of a format the editor refuses") << GoodHeader + q + "= 1\n- 2\npicture: picture.png\n" << 7 << "не загружается";
    QTest::addRow("damaged picture") << GoodHeader + q + "= 1\n- 2\npicture: damaged.bmp\n" << 7 << "не загружается";
    QTest::addRow("second picture") << GoodHeader + q + "= 1\n- 2\npicture: a.bmp\npicture: b.bmp\n" << 8 << "уже есть картинка";
    QTest::addRow("answer before the first question") << GoodHeader + "= 1\n" + q + "= 1\n- 2\n" << 4 << "до первого вопроса";
    QTest::addRow("name after a question") << GoodHeader + q + "= 1\n- 2\nname: B\n" << 7 << "до первого вопроса";
    QTest::addRow("line of unknown kind") << GoodHeader + q + "= 1\n- 2\nответ 3\n" << 7 << "непонятная строка";
    QTest::addRow("line not in UTF-8") << GoodHeader + q + "= \xC4\xE0\n- 2\n" << 5 << "UTF-8";
    QTest::addRow("no name") << "comment: C\n" + q + "= 1\n- 2\n" << 1 << "нет названия";
    QTest::addRow("no questions") << GoodHeader << 1 << "нет вопросов";
}

void TestListBuild::badSourceIsRefused()
{
    QFETCH(QByteArray, source);
    QFETCH(int, line);
    QFETCH(QString, message);

    QTemporaryDir dir;
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(dir.filePath(QStringLiteral("picture.png")), "PNG"));
    WriteFile(dir.filePath(QStringLiteral("damaged.bmp")), QByteArray("BM") + QByteArray(60, '\x7f'));
    WriteFile(dir.filePath(QStringLiteral("good.txt")), GoodHeader + "? Хороший вопрос\n= 1\n- 2\n");
    WriteFile(dir.filePath(QStringLiteral("bad.txt")), source);
    const QString out = dir.filePath(QStringLiteral("out"));

    const TRun run = RunBuild({QStringLiteral("good.txt"), QStringLiteral("bad.txt")}, out, dir.path());
    QCOMPARE(run.ExitCode, 1);
    const QString where = QStringLiteral("bad.txt:%1: ").arg(line);
    const QStringList reports = run.Errors.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const bool reported = std::any_of(reports.cbegin(), reports.cend(), [&](const QString &report) {
        return report.startsWith(where) && report.contains(message);
    });
    QVERIFY2(reported, qPrintable(QStringLiteral("expected %1...%2, got: %3").arg(where, message, run.Errors)));
    QVERIFY2(!run.Errors.contains(QStringLiteral("good.txt")), qPrintable(run.Errors));
    QVERIFY(!QFile::exists(QDir(out).filePath(QLatin1String(FileListName)))); // nothing written
}

void TestListBuild::wrongArguments()
{
    QTemporaryDir dir;
    QCOMPARE(RunBuild({}, dir.path(), dir.path()).ExitCode, 2);
    QProcess process;
    process.start(VqeTool, {QStringLiteral("build"), QStringLiteral("a.txt")});
    QVERIFY(process.waitForFinished(ProcessTimeoutMs));
    QCOMPARE(process.exitCode(), 2);
}

QTEST_GUILESS_MAIN(TestListBuild)
#include "tst_listbuild.moc"
