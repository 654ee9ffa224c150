// vqetool build: every shipped list builds (so a list the editor would refuse can
// never ship), a bad source is refused with its file name and line number, and a
// build replaces no file of its folder but those of the previous build.
#include "store/ListStore.h"
#include "tests/editor/PictureFiles.h"
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The tool under test, run as a separate process by every test here, so only its exit code, its
// standard error and its standard output are checked.
const QString VqeTool = QStringLiteral(VELMO_BINARY_DIR "/vqetool");
const QString ListsDir = QStringLiteral(VELMO_LISTS_DIR);
// Only the lists named with a leading digit count; at least this many must be shipped.
constexpr int MinShippedLists = 8;
// Both bounds are inclusive: a list of 20 or of 40 questions passes, one of 19 or 41 fails.
constexpr int MinQuestionsPerList = 20;
constexpr int MaxQuestionsPerList = 40;
// Each build is given at most this long before its output is read.
constexpr int ProcessTimeoutMs = 60000;
// What the editor lets a question hold: 1 correct and 1 to 4 wrong answers, a
// picture of at most 480 x 300.
constexpr int MinAnswers = 2;
// One correct answer plus four wrong ones; shippedListsBuild checks every question's answer count
// against these two bounds.
constexpr int MaxAnswers = 5;
// A wider picture is fitted to this box: the 600 x 300 picture in goodSourceWritesListFilesInOrder
// comes back as 480 x 240, its width cut to 480 and its height in proportion, 300 * 480 / 600 =
// 240.
constexpr int MaxPictureWidth = 480;
constexpr int MaxPictureHeight = 300;

// exitCode stays -1 when the process did not exit normally. Errors and output are kept apart
// because the tests expect reports only on standard error and one summary line per list on
// standard output.
struct Run
{
    int exitCode = -1;
    QString errors;
    QString output;
};

// Runs the build; dataHome, when given, is the application-data folder it sees.
Run runBuild(const QStringList &sources, const QString &outFolder, const QString &workingDir,
              const QString &dataHome = QString())
{
    // Sources are passed as paths relative to workingDir, which is why the reports the tests look
    // for start with the bare name given, such as "bad.txt:4: ".
    QProcess process;
    process.setWorkingDirectory(workingDir);
    // Without dataHome the build inherits this test's environment unchanged; with it,
    // XDG_DATA_HOME points into the temporary folder, so the program data folder that
    // buildRefusesAndWritesNothing sets up there is the one the build must refuse.
    if (!dataHome.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
        process.setProcessEnvironment(environment);
    }
    // The sources keep the caller's order after "build"; the registry the build writes follows
    // that order, so the tests pass sources in the order they expect back.
    process.start(VqeTool, QStringList{QStringLiteral("build")} + sources + QStringList{QStringLiteral("--out"), outFolder});
    process.waitForFinished(ProcessTimeoutMs);
    // The exit code is trusted only after a normal exit; both channels are read once the process
    // has finished.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError()), QString::fromUtf8(process.readAllStandardOutput())};
}

// A failed check here ends only this helper, not the calling test; the failure is still recorded
// and fails that test. Comparing the byte count catches a short write.
void putFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Gives the names in a folder's FileListName file, in file order. An unreadable or missing file
// gives an empty list; a file that does not end in CR LF gives one marker entry, so a comparison
// fails with a readable value.
QStringList registryOf(const QString &folder)
{
    QFile file(QDir(folder).filePath(QLatin1String(FileListName)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    if (!bytes.endsWith("\r\n"))
        return {QStringLiteral("<no CR LF at the end>")};
    // Splitting on CR LF leaves an empty last element after the final terminator, which removeLast
    // drops: "b.vqe\r\na.vqe\r\n" gives "b.vqe", "a.vqe", "" and then "b.vqe", "a.vqe".
    QStringList names = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    names.removeLast();
    return names;
}

const QByteArray GoodHeader = "name: Проба\ncomment: Для проверки.\n\n";

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every entry of a folder, hidden ones too, with the bytes of each file.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    // A QMap keeps names sorted, so two snapshots compare equal only with the same names and the
    // same bytes in each file; the listing is not recursive, so a subfolder's contents are never
    // compared.
    QMap<QString, QByteArray> entries;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        entries.insert(name, readFile(dir.filePath(name)));
    return entries;
}

// A one-question source named after its list.
void writeSource(const QString &path, const QByteArray &name)
{
    // The parent folder is made first so that sources such as "lists/01-slozhenie.txt" can be
    // written. The source holds one question with one correct and one wrong answer, the least the
    // build accepts.
    QDir().mkpath(QFileInfo(path).absolutePath());
    putFile(path, "name: " + name + "\n? Вопрос\n= 1\n- 2\n");
}

// The registry bytes of list files named after these sources.
QByteArray registryBytes(const QStringList &sources)
{
    // completeBaseName drops only the last suffix, so "lists/01-slozhenie.txt" gives
    // "01-slozhenie.vqe\r\n"; the folder part is dropped, as the build writes every list straight
    // into its output folder.
    QByteArray bytes;
    for (const QString &source : sources)
        bytes += QFileInfo(source).completeBaseName().toLatin1() + ".vqe\r\n";
    return bytes;
}

// A list in the output folder that no build made: the tests check that it survives byte for byte,
// and a source named "Мой список.txt" would produce exactly this name, which is the clash
// buildRefusesAndWritesNothing expects to be refused.
const QString ForeignList = QStringLiteral("Мой список.vqe");
const QByteArray ForeignBytes = "a teacher's own list";

} // namespace

class TestListBuild : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shippedListsBuild();
    void goodSourceWritesListFilesInOrder();
    void badSourceIsRefused_data();
    void badSourceIsRefused();
    void pictureWarningsStillBuild_data();
    void pictureWarningsStillBuild();
    void wrongArguments();
    void folderThatCannotBeWrittenFails();
    void buildReplacesOnlyItsOwnFiles_data();
    void buildReplacesOnlyItsOwnFiles();
    void buildRefusesAndWritesNothing_data();
    void buildRefusesAndWritesNothing();
};

void TestListBuild::shippedListsBuild()
{
    // Sorted by name, so the expected registry order is name order; the build runs inside
    // ListsDir, so bare names are enough.
    const QStringList sources = QDir(ListsDir).entryList({QStringLiteral("[0-9]*.txt")}, QDir::Files, QDir::Name);
    QVERIFY(sources.size() >= MinShippedLists);
    QTemporaryDir out;
    const Run run = runBuild(sources, out.path(), ListsDir);
    QVERIFY2(run.exitCode == 0, qPrintable(run.errors));

    // One registry entry and one printed line per source, all three in the same order, so index i
    // ties a source to its list file and its summary line.
    const QStringList registry = registryOf(out.path());
    QCOMPARE(registry.size(), sources.size());
    int questions = 0;
    int withPicture = 0;
    const QStringList printed = run.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(printed.size(), sources.size());
    for (int i = 0; i < registry.size(); ++i) {
        QCOMPARE(registry[i], QFileInfo(sources[i]).completeBaseName() + QStringLiteral(".vqe"));
        const QString path = QDir(out.path()).filePath(registry[i]);
        // The written file must pass the same format check the program's own loading code uses,
        // without throwing.
        QVERIFY_THROWS_NO_EXCEPTION(checkFileFormat(path));
        ListInfo info;
        readListInfo(path, info);
        QVERIFY2(!info.name.isEmpty() && !info.comment.isEmpty(), qPrintable(sources[i]));
        QList<Question> list;
        loadQuestionsFrom(path, list);
        QVERIFY2(list.size() >= MinQuestionsPerList && list.size() <= MaxQuestionsPerList, qPrintable(sources[i]));
        int listPictures = 0;
        for (int q = 0; q < list.size(); ++q) {
            const Question &question = list.at(q);
            QVERIFY(question.answers.size() >= MinAnswers && question.answers.size() <= MaxAnswers);
            // A question counts as carrying a picture when defPicture is false, and only then is
            // its picture held to the editor's size limit.
            if (!question.defPicture) {
                ++listPictures;
                QVERIFY(question.picture.width() <= MaxPictureWidth && question.picture.height() <= MaxPictureHeight);
            }
        }
        // The summary line must name the list file, the list's name and the two counts just
        // gathered.
        QCOMPARE(printed[i], QStringLiteral("%1: «%2», вопросов: %3, с картинкой: %4")
                                 .arg(registry[i], info.name).arg(list.size()).arg(listPictures));
        withPicture += listPictures;
        questions += list.size();
    }
    // Multiplying instead of dividing avoids integer rounding: with 200 questions at least 50 must
    // carry a picture.
    QVERIFY2(withPicture * 4 >= questions, "at least a quarter of the questions carry a picture");
}

void TestListBuild::goodSourceWritesListFilesInOrder()
{
    QTemporaryDir dir;
    // Wider than MaxPictureWidth, so the build must shrink it.
    QImage picture(600, 300, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QVERIFY(picture.save(dir.filePath(QStringLiteral("wide.bmp")), "BMP"));
    // The source exercises a comment line, which is skipped, two comment lines joined with CR LF,
    // a correct answer padded with spaces, which is trimmed, and a correct answer that is not
    // listed first.
    putFile(dir.filePath(QStringLiteral("b.txt")),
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
    // The bar is allowed in a question's text, unlike in an answer (see "separator in an answer").
    putFile(dir.filePath(QStringLiteral("a.txt")), GoodHeader + "? Вопрос | с чертой\n= да\n- нет\n");
    const QString out = dir.filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(out));
    // A stale file that no registry names must be left alone by the build.
    putFile(QDir(out).filePath(QStringLiteral("7.vqe")), "stale");

    // Given b before a, so a registry in alphabetical order would fail the comparison below.
    const Run run = runBuild({QStringLiteral("b.txt"), QStringLiteral("a.txt")}, out, dir.path());
    QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
    QCOMPARE(registryOf(out), (QStringList{QStringLiteral("b.vqe"), QStringLiteral("a.vqe")}));
    QCOMPARE(readFile(QDir(out).filePath(QStringLiteral("7.vqe"))), QByteArray("stale")); // not the build's own
    QCOMPARE(run.output, QStringLiteral("b.vqe: «Второй», вопросов: 1, с картинкой: 1\n"
                                        "a.vqe: «Проба», вопросов: 1, с картинкой: 0\n"));
    // Shrinking a picture to fit draws no warning.
    QCOMPARE(run.errors, QString());

    ListInfo info;
    readListInfo(QDir(out).filePath(QStringLiteral("b.vqe")), info);
    QCOMPARE(info.name, QStringLiteral("Второй"));
    QCOMPARE(info.comment, QStringLiteral("Строка один.\r\nСтрока два."));
    QList<Question> list;
    loadQuestionsFrom(QDir(out).filePath(QStringLiteral("b.vqe")), list);
    QCOMPARE(list.size(), 1);
    QCOMPARE(list[0].text, QStringLiteral("Сколько будет 2 + 2?"));
    // The stored order puts the correct answer first, then the wrong ones in source order.
    QCOMPARE(list[0].answers, (QStringList{QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("3")}));
    QVERIFY(!list[0].defPicture);
    QCOMPARE(list[0].picture.size(), QSize(480, 240)); // fitted as the editor fits it

    QList<Question> second;
    loadQuestionsFrom(QDir(out).filePath(QStringLiteral("a.vqe")), second);
    QCOMPARE(second.size(), 1);
    QCOMPARE(second[0].text, QStringLiteral("Вопрос | с чертой"));
    QVERIFY(second[0].defPicture);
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
    QTest::addRow("answers differ in letter case") << GoodHeader + q + "= Кошка\n- кошка\n" << 6
                                                   << "ответ «кошка» совпадает с «Кошка» в строке 5: большие и маленькие "
                                                      "буквы не различаются";
    QTest::addRow("answers differ in runs of spaces") << GoodHeader + q + "= серый кот\n- серый    кот\n" << 6
                                                      << "ответ «серый    кот» совпадает с «серый кот» в строке 5";
    // An escaped line keeps a space it spells out, and the answer still reads as the other one.
    QTest::addRow("escaped trailing space") << GoodHeader + q + "= 7\n\\- 7\\s\n" << 6
                                            << "ответ «7 » совпадает с «7» в строке 5";
    QTest::addRow("separator in an answer") << GoodHeader + q + "= 1|2\n- 3\n" << 5 << "символ «|» в ответе";
    QTest::addRow("square root without Windows-1251 form") << GoodHeader + "? Сколько будет √4?\n= 2\n- 4\n" << 4 << "Windows-1251: «√»";
    QTest::addRow("emoji in an answer") << GoodHeader + q + "= 3 \xF0\x9F\x8D\x8E\n- 7\n" << 5 << "Windows-1251";
    QTest::addRow("tab in a question") << GoodHeader + "? Сколько\tбудет?\n= 1\n- 2\n" << 4 << "управляющий символ";
    QTest::addRow("question over 400 characters") << GoodHeader + "? " + QByteArray(401, 'a') + "\n= 1\n- 2\n" << 4 << "длиннее 400 символов";
    QTest::addRow("answer over 130 characters") << GoodHeader + q + "= " + QByteArray(131, 'a') + "\n- 2\n" << 5 << "длиннее 130 символов";
    QTest::addRow("name over 50 characters") << "name: " + QByteArray(51, 'n') + "\n" + q + "= 1\n- 2\n" << 1 << "длиннее 50 символов";
    QTest::addRow("comment over 250 characters") << "name: N\ncomment: " + QByteArray(251, 'c') + "\n" + q + "= 1\n- 2\n" << 2 << "длиннее 250 символов";
    QTest::addRow("question does not fit the scene") << GoodHeader + "? " + longWord + "\n= 1\n- 2\n" << 4 << "не помещается";
    QTest::addRow("answer does not fit its card") << GoodHeader + q + "= Превысокомногорассмотрительствующий\n- 2\n- 3\n- 4\n- 5\n" << 4 << "не помещается";
    const QString accepted = QStringLiteral("подходят файлы .bmp, .dib, .jpg, .jpeg, .gif, .png");
    QTest::addRow("missing picture file") << GoodHeader + q + "= 1\n- 2\npicture: nothing.bmp\n" << 7 << "файл картинки не найден: «nothing.bmp»";
    QTest::addRow("svg picture") << GoodHeader + q + "= 1\n- 2\npicture: picture.svg\n" << 7 << "формат .svg не поддерживается; " + accepted;
    QTest::addRow("tiff picture") << GoodHeader + q + "= 1\n- 2\npicture: picture.tiff\n" << 7 << "формат .tiff не поддерживается; " + accepted;
    QTest::addRow("webp picture") << GoodHeader + q + "= 1\n- 2\npicture: picture.webp\n" << 7 << "формат .webp не поддерживается; " + accepted;
    QTest::addRow("picture without extension") << GoodHeader + q + "= 1\n- 2\npicture: picture\n" << 7 << "нет расширения; " + accepted;
    QTest::addRow("damaged picture") << GoodHeader + q + "= 1\n- 2\npicture: damaged.bmp\n" << 7 << "не загружается";
    QTest::addRow("half-downloaded jpeg") << GoodHeader + q + "= 1\n- 2\npicture: half.jpg\n" << 7 << "картинка «half.jpg» не загружается";
    QTest::addRow("half-downloaded gif") << GoodHeader + q + "= 1\n- 2\npicture: half.gif\n" << 7 << "картинка «half.gif» не загружается";
    QTest::addRow("half-downloaded png") << GoodHeader + q + "= 1\n- 2\npicture: half.png\n" << 7 << "картинка «half.png» не загружается";
    QTest::addRow("jpeg with damaged data") << GoodHeader + q + "= 1\n- 2\npicture: marker.jpg\n" << 7 << "картинка «marker.jpg» не загружается";
    // The first picture line is 7, so the second is 8.
    QTest::addRow("second picture") << GoodHeader + q + "= 1\n- 2\npicture: a.bmp\npicture: b.bmp\n" << 8 << "уже есть картинка";
    QTest::addRow("answer before the first question") << GoodHeader + "= 1\n" + q + "= 1\n- 2\n" << 4 << "до первого вопроса";
    QTest::addRow("name after a question") << GoodHeader + q + "= 1\n- 2\nname: B\n" << 7 << "до первого вопроса";
    QTest::addRow("line of unknown kind") << GoodHeader + q + "= 1\n- 2\nответ 3\n" << 7 << "непонятная строка";
    QTest::addRow("line not in UTF-8") << GoodHeader + q + "= \xC4\xE0\n- 2\n" << 5 << "UTF-8";
    QTest::addRow("unknown line states the rule") << GoodHeader + q + "= 1\n- 2\nответ 3\n" << 7
                                                  << "строка должна начинаться с «?», «=», «-», «#», «name:», «comment:» или «picture:»";
    QTest::addRow("no name") << "comment: C\n" + q + "= 1\n- 2\n" << 1 << "нет названия";
    QTest::addRow("no questions") << GoodHeader << 1 << "нет вопросов";
}

void TestListBuild::badSourceIsRefused()
{
    QFETCH(QByteArray, source);
    QFETCH(int, line);
    QFETCH(QString, message);

    QTemporaryDir dir;
    // The files named with an unsupported extension, or none, hold readable JPEG bytes, so a
    // refusal of them can only come from the name.
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(dir.filePath(QStringLiteral("picture.png")), "PNG"));
    for (const char *name : {"picture.svg", "picture.tiff", "picture.webp", "picture"})
        putFile(dir.filePath(QLatin1String(name)), makeJpeg(picture));
    // Starts like a BMP but carries only filler after it.
    putFile(dir.filePath(QStringLiteral("damaged.bmp")), QByteArray("BM") + QByteArray(60, '\x7f'));
    // A photo cut short by a failed download, and one with a marker inside its data.
    const QByteArray jpeg = makeJpeg(bands(200, 150));
    const QByteArray gif = makeGif(bands(200, 150));
    putFile(dir.filePath(QStringLiteral("half.jpg")), jpeg.left(jpeg.size() / 2));
    putFile(dir.filePath(QStringLiteral("half.gif")), gif.left(gif.size() / 2));
    const QByteArray png = makePng(bands(200, 150));
    putFile(dir.filePath(QStringLiteral("half.png")), png.left(png.size() / 2));
    QByteArray marker = jpeg;
    // The midpoint between where the bytes FF DA first occur and the end of the file: found at 600
    // in a 3000-byte file it gives 1800; two bytes there are overwritten.
    const qsizetype middle = (jpeg.indexOf("\xFF\xDA") + jpeg.size()) / 2;
    marker[middle] = '\xFF';
    marker[middle + 1] = '\xD0';
    putFile(dir.filePath(QStringLiteral("marker.jpg")), marker);
    // good.txt comes first and is valid; it must not be reported, and its list must not be written
    // either, since one bad source stops the whole build.
    putFile(dir.filePath(QStringLiteral("good.txt")), GoodHeader + "? Хороший вопрос\n= 1\n- 2\n");
    putFile(dir.filePath(QStringLiteral("bad.txt")), source);
    const QString out = dir.filePath(QStringLiteral("out"));

    const Run run = runBuild({QStringLiteral("good.txt"), QStringLiteral("bad.txt")}, out, dir.path());
    // A refused source gives exit code 1; wrong arguments give 2 (see wrongArguments).
    QCOMPARE(run.exitCode, 1);
    const QString where = QStringLiteral("bad.txt:%1: ").arg(line);
    const QStringList reports = run.errors.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // One matching report is enough; any further reports must still be about bad.txt.
    const bool reported = std::any_of(reports.cbegin(), reports.cend(), [&](const QString &report) {
        return report.startsWith(where) && report.contains(message);
    });
    QVERIFY2(reported, qPrintable(QStringLiteral("expected %1...%2, got: %3").arg(where, message, run.errors)));
    for (const QString &report : reports) // nothing else, such as a decoder's English line
        QVERIFY2(report.startsWith(QStringLiteral("bad.txt:")), qPrintable(report));
    QVERIFY2(!run.errors.contains(QStringLiteral("good.txt")), qPrintable(run.errors));
    // No registry in the output folder means the build wrote nothing there.
    QVERIFY(!QFile::exists(QDir(out).filePath(QLatin1String(FileListName)))); // nothing written
}

void TestListBuild::pictureWarningsStillBuild_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QSize>("stored");
    QTest::addColumn<QStringList>("warnings");
    const QString thin = QStringLiteral("после уменьшения картинка будет высотой 1 пикс. и почти не будет видна");
    const QString dot = QStringLiteral("картинка размером 2×2 пикс. слишком мала и почти не будет видна");
    const QString animation = QStringLiteral("это GIF-анимация: будет сохранён только первый кадр");
    // 600 x 300 is fitted to 480 x 240 without a warning.
    QTest::addRow("png photo") << "photo.png" << makePng(bands(600, 300)) << QSize(480, 240) << QStringList();
    // Fitted to width 480, the height would be 4 * 480 / 5000, below one pixel; it is stored as 1
    // and warned of.
    QTest::addRow("5000x4 strip") << "strip.png" << makePng(bands(5000, 4)) << QSize(480, 1) << QStringList{thin};
    // Too small to need fitting, so it keeps 2 x 2 and is warned of instead.
    QTest::addRow("2x2 dot") << "dot.bmp" << makeBmp8(bands(2, 2)) << QSize(2, 2) << QStringList{dot};
    // Two frames of 60 x 40: only the first is kept, at its own size, with a warning.
    QTest::addRow("animated gif") << "moving.gif" << makeAnimatedGif({bands(60, 40), bands(60, 40)})
                                  << QSize(60, 40) << QStringList{animation};
}

// A picture the editor would warn of is reported at its line, and the list is
// built with the picture all the same.
void TestListBuild::pictureWarningsStillBuild()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, data);
    QFETCH(QSize, stored);
    QFETCH(QStringList, warnings);
    QTemporaryDir dir;
    putFile(dir.filePath(file), data);
    putFile(dir.filePath(QStringLiteral("a.txt")), GoodHeader + "? Вопрос\n= 1\n- 2\npicture: " + file.toUtf8() + "\n");
    const QString out = dir.filePath(QStringLiteral("out"));

    const Run run = runBuild({QStringLiteral("a.txt")}, out, dir.path());
    // Warnings do not change the exit code or the summary line; they appear only on standard
    // error.
    QCOMPARE(run.exitCode, 0);
    QStringList expected;
    for (const QString &warning : warnings)
        expected << QStringLiteral("a.txt:7: предупреждение: «%1»: %2").arg(file, warning);
    QCOMPARE(run.errors.split(QLatin1Char('\n'), Qt::SkipEmptyParts), expected);
    QCOMPARE(run.output, QStringLiteral("a.vqe: «Проба», вопросов: 1, с картинкой: 1\n"));
    QList<Question> list;
    loadQuestionsFrom(QDir(out).filePath(QStringLiteral("a.vqe")), list);
    QCOMPARE(list.size(), 1);
    QVERIFY(!list[0].defPicture);
    QCOMPARE(list[0].picture.size(), stored);
}

void TestListBuild::wrongArguments()
{
    QTemporaryDir dir;
    // No sources at all is a usage error.
    QCOMPARE(runBuild({}, dir.path(), dir.path()).exitCode, 2);
    QProcess process;
    // Run directly because runBuild always adds --out; sources without an output folder are also a
    // usage error.
    process.start(VqeTool, {QStringLiteral("build"), QStringLiteral("a.txt")});
    QVERIFY(process.waitForFinished(ProcessTimeoutMs));
    QCOMPARE(process.exitCode(), 2);
}

void TestListBuild::folderThatCannotBeWrittenFails()
{
    QTemporaryDir dir;
    putFile(dir.filePath(QStringLiteral("good.txt")), GoodHeader + "? Вопрос\n= 1\n- 2\n");
    // A plain file where the output folder should be, so the folder can be neither used nor
    // created; the report must name it.
    putFile(dir.filePath(QStringLiteral("taken")), "a file where the folder should be");
    const Run run = runBuild({QStringLiteral("good.txt")}, dir.filePath(QStringLiteral("taken")), dir.path());
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.errors.contains(QStringLiteral("taken")), qPrintable(run.errors));
}

void TestListBuild::buildReplacesOnlyItsOwnFiles_data()
{
    // Both setup columns are optional: an earlier build runs first, then a given registry
    // overwrites the one it wrote.
    QTest::addColumn<QStringList>("earlierBuild"); // sources built into the folder first
    QTest::addColumn<QByteArray>("registry");      // then put into the folder, when not empty
    QTest::addColumn<QStringList>("sources");
    QTest::addColumn<QStringList>("files"); // the folder's files afterwards, besides the teacher's

    const QStringList ab = {QStringLiteral("a.txt"), QStringLiteral("b.txt")};
    const QStringList a = {QStringLiteral("a.txt")};
    const QString registry = QLatin1String(FileListName);
    // The expected files never include ForeignList or notes.txt; the test adds both, as they must
    // survive every case.
    QTest::addRow("first build beside a teacher's list") << QStringList() << QByteArray() << ab
                                                         << QStringList{registry, "a.vqe", "b.vqe"};
    // b.vqe goes because the earlier registry named it and this build has no source for it.
    QTest::addRow("rebuild without a source removes its list") << ab << QByteArray() << a
                                                               << QStringList{registry, "a.vqe"};
    QTest::addRow("rebuild in another order") << ab << QByteArray() << QStringList{"b.txt", "a.txt"}
                                              << QStringList{registry, "a.vqe", "b.vqe"};
    // Lists from sources in other folders still land directly in the output folder.
    QTest::addRow("sources in folders of their own") << QStringList() << QByteArray()
                                                     << QStringList{"lists/01-slozhenie.txt", "more/02-more.txt"}
                                                     << QStringList{"01-slozhenie.vqe", "02-more.vqe", registry};
    // The registry names a path above the folder, an absolute path, a file that is not a list and
    // a list with an empty name; the test checks that outside.vqe and notes.txt survive, and the
    // rewritten registry names only a.vqe.
    QTest::addRow("registry naming what no build makes")
        << QStringList() << QByteArray("../outside.vqe\r\nnotes.txt\r\n/tmp/x.vqe\r\n.vqe\r\n") << a
        << QStringList{registry, "a.vqe"};
}

void TestListBuild::buildReplacesOnlyItsOwnFiles()
{
    QFETCH(QStringList, earlierBuild);
    QFETCH(QByteArray, registry);
    QFETCH(QStringList, sources);
    QFETCH(QStringList, files);

    QTemporaryDir dir;
    // Every source is written each time, named after its own base name, so a list file can be
    // traced back to the source that made it.
    for (const char *source : {"a.txt", "b.txt", "lists/01-slozhenie.txt", "more/02-more.txt"})
        writeSource(dir.filePath(QString::fromUtf8(source)), QFileInfo(QString::fromUtf8(source)).baseName().toUtf8());
    const QString out = dir.filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(out));
    // The teacher's own files, and a list outside the folder.
    putFile(QDir(out).filePath(ForeignList), ForeignBytes);
    putFile(QDir(out).filePath(QStringLiteral("notes.txt")), "notes");
    putFile(dir.filePath(QStringLiteral("outside.vqe")), "outside");
    // The earlier build must itself succeed, or the case tests nothing.
    if (!earlierBuild.isEmpty())
        QCOMPARE(runBuild(earlierBuild, out, dir.path()).exitCode, 0);
    if (!registry.isEmpty())
        putFile(QDir(out).filePath(QLatin1String(FileListName)), registry);

    const Run run = runBuild(sources, out, dir.path());
    QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
    // The teacher's two files are added to the expected names before both lists are sorted and
    // compared.
    files << ForeignList << QStringLiteral("notes.txt");
    files.sort();
    QStringList present = snapshot(out).keys();
    present.sort();
    QCOMPARE(present, files);
    QCOMPARE(readFile(QDir(out).filePath(ForeignList)), ForeignBytes);
    QCOMPARE(readFile(QDir(out).filePath(QStringLiteral("notes.txt"))), QByteArray("notes"));
    QCOMPARE(readFile(dir.filePath(QStringLiteral("outside.vqe"))), QByteArray("outside"));
    // The registry is rewritten to name exactly this build's lists in source order, dropping
    // whatever the earlier build or the planted registry named.
    QCOMPARE(readFile(QDir(out).filePath(QLatin1String(FileListName))), registryBytes(sources));
    for (const QString &source : sources) {
        ListInfo info;
        readListInfo(QDir(out).filePath(QFileInfo(source).completeBaseName() + QStringLiteral(".vqe")), info);
        // Each list file carries the name of the source it came from.
        QCOMPARE(info.name, QFileInfo(source).baseName());
    }
    // The staging folder beside the target is gone.
    QStringList beside = snapshot(dir.path()).keys();
    beside.sort();
    // Only the sources, the output folder and the file outside it; nothing new beside the target.
    QCOMPARE(beside, (QStringList{"a.txt", "b.txt", "lists", "more", "out", "outside.vqe"}));
}

void TestListBuild::buildRefusesAndWritesNothing_data()
{
    QTest::addColumn<QString>("out"); // relative to the test's folder
    QTest::addColumn<QStringList>("sources");
    QTest::addColumn<QString>("message");

    // A path under the "home" folder that buildRefusesAndWritesNothing passes as the data home;
    // the next rows reach the same folder with a trailing slash, through ".." and through a link,
    // and each must be refused as that folder.
    const QString dataFolder = QStringLiteral("home/Kestrovik/Velmo/1.1/VEditor Data");
    const QStringList a = {QStringLiteral("a.txt")};
    QTest::addRow("program's data folder") << dataFolder << a << "папка данных Вельмо и Редактора вопросов";
    QTest::addRow("program's data folder with a slash") << dataFolder + "/" << a << "папка данных";
    QTest::addRow("program's data folder through ..") << "home/Kestrovik/Velmo/../Velmo/1.1/VEditor Data" << a
                                                       << "папка данных";
    QTest::addRow("program's data folder through a link") << "link" << a << "папка данных";
    // The output folder already holds ForeignList, which no registry names.
    QTest::addRow("someone else's file of a list's name") << "out" << QStringList{"Мой список.txt"}
                                                          << "уже есть файл «Мой список.vqe»";
    QTest::addRow("two sources of one name") << "out" << QStringList{"a.txt", "lists/a.txt"}
                                             << "lists/a.txt:1: файл списка «a.vqe» уже получается из источника «a.txt»";
    // Names that differ only in letter case clash too.
    QTest::addRow("names that differ in letter case") << "out" << QStringList{"a.txt", "A.txt"}
                                                      << "A.txt:1: файл списка «A.vqe» уже получается";
    QTest::addRow("name without a Windows-1251 form") << "out" << QStringList{"задача✓.txt"}
                                                      << "задача✓.txt:1: имя источника не годится для файла списка";
    QTest::addRow("name a file system refuses") << "out" << QStringList{"a:b.txt"} << "a:b.txt:1: имя источника не годится";
    QTest::addRow("empty name") << "out" << QStringList{".txt"} << ".txt:1: имя источника не годится";
}

void TestListBuild::buildRefusesAndWritesNothing()
{
    QFETCH(QString, out);
    QFETCH(QStringList, sources);
    QFETCH(QString, message);

    QTemporaryDir dir;
    // All sources carry the same list name; each case builds only some of them.
    for (const char *source : {"a.txt", "A.txt", "lists/a.txt", "Мой список.txt", "задача✓.txt", "a:b.txt", ".txt"})
        writeSource(dir.filePath(QString::fromUtf8(source)), "Список");
    // The data folder of the programs, with a list in it, and a folder with a teacher's list.
    const QString dataFolder = dir.filePath(QStringLiteral("home/Kestrovik/Velmo/1.1/VEditor Data"));
    // Both the data folder and the ordinary output folder hold a teacher's list.
    for (const QString &folder : {dataFolder, dir.filePath(QStringLiteral("out"))}) {
        QVERIFY(QDir().mkpath(folder));
        putFile(QDir(folder).filePath(ForeignList), ForeignBytes);
    }
    // The data folder also holds a registry and a list file, as if made by the editor, so a build
    // there would have something to replace.
    putFile(QDir(dataFolder).filePath(QLatin1String(FileListName)), registryBytes({"0.txt"}));
    putFile(QDir(dataFolder).filePath(QStringLiteral("0.vqe")), "a list made in the editor");
    // A link to the data folder, for the "through a link" case.
    QVERIFY(QFile::link(dataFolder, dir.filePath(QStringLiteral("link"))));
    const auto before = snapshot(dataFolder);
    const auto outBefore = snapshot(dir.filePath(QStringLiteral("out")));
    const auto rootBefore = snapshot(dir.path());

    // The data home is the test's "home" folder, so the data folder planted above is the one the
    // build treats as the programs' own.
    const Run run = runBuild(sources, out, dir.path(), dir.filePath(QStringLiteral("home")));
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.errors.contains(message), qPrintable(run.errors));
    // A refused build prints no summary line.
    QCOMPARE(run.output, QString());
    // The data folder and the output folder must be unchanged byte for byte.
    QCOMPARE(snapshot(dataFolder), before);
    QCOMPARE(snapshot(dir.filePath(QStringLiteral("out"))), outBefore);
    QCOMPARE(snapshot(dir.path()).keys(), rootBefore.keys()); // no staging folder left behind
}

QTEST_GUILESS_MAIN(TestListBuild)
#include "tst_listbuild.moc"
