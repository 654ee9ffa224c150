// Lists written out as text and built again: every shipped list comes back byte for
// byte through vqetool export and vqetool build; texts that a plain line cannot hold
// come back through the escaped form; export never writes outside its folder nor over
// a teacher's files without --force.
#include "listsource/ListSource.h"
#include "listsource/ListSourceWriter.h"
#include "scene/QuestionScene.h"
#include "store/ListStore.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The tool's path is fixed at compile time from the build folder. Each tool test runs it as a
// separate process and checks only its exit code, stderr and stdout.
const QString VqeTool = QStringLiteral(VELMO_BINARY_DIR "/vqetool");
const QString ListsDir = QStringLiteral(VELMO_LISTS_DIR);
// This is the wait for one tool run, shared by every call to runTool. It includes the single build
// of all shipped lists.
constexpr int ProcessTimeoutMs = 60000;

// This holds the outcome of one tool run. exitCode stays -1 when the process did not end normally,
// so a check against 0, 1 or 2 fails after a crash.
struct Run
{
    int exitCode = -1;
    QString errors;
    QString output;
};

// The tool starts in workingDir, so file names in args that are not absolute are resolved there.
// Both streams are read only after the process has finished and are decoded as UTF-8.
Run runTool(const QStringList &args, const QString &workingDir)
{
    QProcess process;
    process.setWorkingDirectory(workingDir);
    process.start(VqeTool, args);
    process.waitForFinished(ProcessTimeoutMs);
    // A crashed process reports -1 instead of whatever exitCode() would hold.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError()), QString::fromUtf8(process.readAllStandardOutput())};
}

// A file that cannot be opened reads as an empty array. The byte comparisons below rely on both
// files existing.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opening with WriteOnly truncates any existing file. A failed open or a short write marks the
// running test function as failed.
void putFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Hidden entries are included, so any extra file the export leaves behind shows up. The names are
// sorted by code point so that comparisons ignore directory order. For example, "Список-01.bmp"
// sorts before "Список.txt" because '-' comes before '.', and the capital С sorts before the
// lower-case м.
QStringList entries(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

// A list file made through the store, as the editor makes one.
QString makeList(const QString &folder, const ListInfo &info, const QList<Question> &questions)
{
    // The folder is created first. The new list is taken to be the last entry of fileList() after
    // createList, and its questions are saved through that index.
    QDir().mkpath(folder);
    ListStore store(folder);
    store.createList(info);
    // In a fresh folder this index is 0, which gives the file name 0.vqe that
    // exportNamesFilesAfterTheList expects.
    const int index = int(store.fileList().size()) - 1;
    store.saveQuestions(index, questions);
    return store.listEntry(index).fileName;
}

// defPicture is true exactly when no picture is given, so a question without an image keeps the
// default-picture flag.
Question question(const QString &text, const QStringList &answers, const QImage &picture = QImage())
{
    Question q;
    q.text = text;
    q.answers = answers;
    q.defPicture = picture.isNull();
    q.picture = picture;
    return q;
}

// A picture whose every pixel differs from its neighbours.
QImage noise(int width, int height, QImage::Format format)
{
    // The fixed seed gives the same picture on every run, so a failure can be repeated. The caller
    // chooses the format, so both 24-bit and 32-bit images are covered.
    QImage picture(width, height, format);
    quint32 state = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The step wraps modulo 2^32 because the state is a quint32.
            state = state * 1103515245u + 12345u;
            // Shifting by 8 leaves 24 bits for red, green and blue. The 0xFF000000 mask makes
            // every pixel opaque.
            picture.setPixel(x, y, 0xFF000000u | (state >> 8));
        }
    return picture;
}

} // namespace

class TestListExport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void shippedListsComeBack();
    void textsComeBack_data();
    void textsComeBack();
    void anyTextReadsBack_data();
    void anyTextReadsBack();
    void badEscapeIsReported_data();
    void badEscapeIsReported();
    void lookAlikesAreWarned();
    void safeFileNames_data();
    void safeFileNames();
    void exportKeepsTeachersFiles();
    void exportNamesFilesAfterTheList_data();
    void exportNamesFilesAfterTheList();
    void exportWrongCalls_data();
    void exportWrongCalls();

private:
    // This is loaded once in initTestCase and passed to checkListSource, which needs it to apply
    // the rules to a read list.
    SceneArtwork m_artwork;
};

void TestListExport::initTestCase()
{
    // initTestCase runs before the first test function, so m_artwork is ready for all of them.
    m_artwork.load();
}

// build -> export -> build gives the same list file, byte for byte, for every shipped list.
void TestListExport::shippedListsComeBack()
{
    // Only names that start with a digit and end in .txt are taken, in name order. They are
    // relative to ListsDir, so the build below runs there.
    const QStringList sources = QDir(ListsDir).entryList({QStringLiteral("[0-9]*.txt")}, QDir::Files, QDir::Name);
    // Without this check, an empty folder would let the loop pass without testing anything.
    QVERIFY(!sources.isEmpty());
    QTemporaryDir dir;
    const QString built = dir.filePath(QStringLiteral("built"));
    // A single build call takes every source and writes all the lists into the built folder.
    Run run = runTool(QStringList{QStringLiteral("build")} + sources + QStringList{QStringLiteral("--out"), built},
                       ListsDir);
    QVERIFY2(run.exitCode == 0, qPrintable(run.errors));

    for (const QString &source : sources) {
        // For example, a source 05.txt gives built/05.vqe.
        const QString name = QFileInfo(source).completeBaseName();
        const QString list = QDir(built).filePath(name + QStringLiteral(".vqe"));
        ListInfo before, after;
        // before.name is the list's own name. The export names its text after it, not after the
        // source file.
        readListInfo(list, before);
        // The text is named after the list, as its teacher knows it (the shipped names are safe file names).
        const QString text = dir.filePath(QStringLiteral("text/") + name);
        // Each list is exported into a new folder of its own. Reusing one folder would meet the
        // refusal of a non-empty folder tested in exportKeepsTeachersFiles.
        run = runTool({QStringLiteral("export"), list, QStringLiteral("--out"), text}, dir.path());
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
        // The report line begins with the file written, then the list name in guillemets.
        QVERIFY2(run.output.startsWith(before.name + QStringLiteral(".txt: «")), qPrintable(run.output));
        const QString again = dir.filePath(QStringLiteral("again"));
        // The build runs inside the export folder, so the bare text file name is found there.
        run = runTool({QStringLiteral("build"), before.name + QStringLiteral(".txt"), QStringLiteral("--out"), again}, text);
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
        QCOMPARE(run.errors, QString()); // no warning either

        // The rebuilt file is named after the list name, which is also the text's base name.
        const QString rebuilt = QDir(again).filePath(before.name + QStringLiteral(".vqe"));
        readListInfo(rebuilt, after);
        // The name, comment and each question are compared before the bytes, so a failure shows
        // which part differs.
        QCOMPARE(after.name, before.name);
        QCOMPARE(after.comment, before.comment);
        QList<Question> questionsBefore, questionsAfter;
        loadQuestionsFrom(list, questionsBefore);
        loadQuestionsFrom(rebuilt, questionsAfter);
        QCOMPARE(questionsAfter.size(), questionsBefore.size());
        for (qsizetype i = 0; i < questionsBefore.size(); ++i)
            QVERIFY2(questionsAfter[i] == questionsBefore[i], qPrintable(QStringLiteral("%1, question %2").arg(name).arg(i)));
        // The byte comparison also covers anything that the Question comparison and the two info
        // fields do not.
        QVERIFY2(readFile(rebuilt) == readFile(list), qPrintable(name));
    }
}

void TestListExport::textsComeBack_data()
{
    QTest::addColumn<ListInfo>("info");
    QTest::addColumn<QList<Question>>("questions");

    // These two answers are used wherever the answers do not matter to the case.
    const QStringList plain = {QStringLiteral("да"), QStringLiteral("нет")};
    // This is U+00A0, a space that a trim of plain whitespace would also remove.
    const QString nbsp = QString(QChar(0x00A0));
    // Each row holds texts that a plain line cannot carry unchanged, so the export has to escape
    // them. Here these are spaces at the ends of the name, question and answers, and a CRLF inside
    // the comment.
    QTest::addRow("spaces at the ends of texts")
        << ListInfo{QStringLiteral(" Список "), QStringLiteral("  отступ\r\nконец  ")}
        << QList<Question>{question(QStringLiteral(" Вопрос? "), {QStringLiteral(" 12"), QStringLiteral("13 "), QStringLiteral("14")})};
    QTest::addRow("no-break spaces at the ends")
        << ListInfo{nbsp + QStringLiteral("Список"), QString()}
        << QList<Question>{question(QStringLiteral("Вопрос") + nbsp, {nbsp + QStringLiteral("1"), QStringLiteral("2")})};
    // These texts start with the markers that lines of the source use: '#', '=', '-', '?' and
    // "name:". Written plainly, each would be read as another kind of line.
    QTest::addRow("texts that begin with the marks of a line")
        << ListInfo{QStringLiteral("# не замечание"), QStringLiteral("# и это\r\n? и это")}
        << QList<Question>{question(QStringLiteral("# вопрос"), {QStringLiteral("= 1"), QStringLiteral("- 2"), QStringLiteral("? 3"),
                                                                 QStringLiteral("# 4"), QStringLiteral("name: 5")})};
    // Backslash is the escape character, so a literal backslash, or text that looks like an escape
    // such as "\n", must itself be escaped.
    QTest::addRow("backslashes")
        << ListInfo{QStringLiteral("\\список\\"), QStringLiteral("\\n не перенос")}
        << QList<Question>{question(QStringLiteral("C:\\ или \\\\?"), {QStringLiteral("\\"), QStringLiteral("\\s")})};
    // This comment starts with two blank lines and ends with a line break. Both must survive the
    // line-by-line comment form.
    QTest::addRow("comment of blank lines")
        << ListInfo{QStringLiteral("Список"), QStringLiteral("\r\n\r\nтретья строка\r\n")}
        << QList<Question>{question(QStringLiteral("Вопрос | с чертой"), plain)};
    QTest::addRow("empty comment") << ListInfo{QStringLiteral("Список"), QString()}
                                   << QList<Question>{question(QStringLiteral("Вопрос"), plain)};
    // The 97-pixel width gives 24-bit rows of 291 bytes, which is not a multiple of four, so BMP
    // row padding is exercised. The middle question has no picture, so pictures are numbered
    // around a gap.
    QTest::addRow("24- and 32-bit pictures")
        << ListInfo{QStringLiteral("Картинки"), QStringLiteral("Две картинки")}
        << QList<Question>{question(QStringLiteral("Первый"), plain, noise(97, 61, QImage::Format_RGB888)),
                          question(QStringLiteral("Второй"), plain),
                          question(QStringLiteral("Третий"), plain, noise(480, 300, QImage::Format_RGB32))};
}

// A list whose texts the plain lines would change comes back the same, through
// the library's export and build.
void TestListExport::textsComeBack()
{
    QFETCH(ListInfo, info);
    QFETCH(QList<Question>, questions);

    QTemporaryDir dir;
    const QString list = makeList(dir.filePath(QStringLiteral("data")), info, questions);
    // The base name is given here as "список", whatever the list's name is, so every row expects
    // список.txt.
    const ListSourceExport exported(list, QStringLiteral("список"));
    const QString source = exported.write(dir.filePath(QStringLiteral("text")));
    QCOMPARE(QFileInfo(source).fileName(), QStringLiteral("список.txt"));

    // Reading and then checking against the artwork must give no message at all, neither error nor
    // warning. On failure, the report and the whole text are printed.
    SourceReport report;
    SourceList read = readListSource(source, report);
    checkListSource(read, report, m_artwork);
    QVERIFY2(report.messages().isEmpty(), qPrintable(report.lines().join(u'\n') + u'\n' + QString::fromUtf8(readFile(source))));
    QCOMPARE(read.info.name, info.name);
    QCOMPARE(read.info.comment, info.comment);
    // sourceQuestions turns the read source into the same Question form that the store saves.
    const QList<Question> back = sourceQuestions(read);
    QCOMPARE(back.size(), questions.size());
    for (qsizetype i = 0; i < questions.size(); ++i) {
        QCOMPARE(back[i].text, questions[i].text);
        QCOMPARE(back[i].answers, questions[i].answers);
        QCOMPARE(back[i].defPicture, questions[i].defPicture);
        QCOMPARE(back[i].picture, questions[i].picture); // format and every pixel
    }
    // And the list built from it is the same file.
    const QString again = makeList(dir.filePath(QStringLiteral("again")), read.info, back);
    QCOMPARE(readFile(again), readFile(list));
}

void TestListExport::anyTextReadsBack_data()
{
    QTest::addColumn<QString>("text");
    QTest::addRow("line feed") << QStringLiteral("одна\nдругая");
    QTest::addRow("carriage return and line feed") << QStringLiteral("одна\r\nдругая");
    QTest::addRow("tab") << QStringLiteral("a\tb");
    QTest::addRow("control character") << QStringLiteral("a") + QChar(0x0001) + QStringLiteral("b");
    QTest::addRow("tab at the end") << QStringLiteral("конец\t");
    // Escape sequences that are part of the text must be escaped again, not decoded when read
    // back.
    QTest::addRow("escapes written out") << QStringLiteral("\\n \\u0041 \\\\ \\s ");
    // The build replaces this minus sign with '-' (see lookAlikesAreWarned). The parser alone must
    // keep it.
    QTest::addRow("look-alike kept as it is") << QStringLiteral("5 − 3");
    QTest::addRow("only spaces") << QStringLiteral("   ");
    // U+2028 is not a line feed, yet it breaks a line for Unicode-aware readers, so it must be
    // escaped too.
    QTest::addRow("line separator") << QStringLiteral("a") + QChar(QChar::LineSeparator) + QStringLiteral("b");
}

// Whatever a list file may hold, the source line of it reads back the same (the
// rules may refuse it afterwards; reading never changes it).
void TestListExport::anyTextReadsBack()
{
    QFETCH(QString, text);
    // Each key gets a fresh source. Fields other than the name need a named list, and answers also
    // need a question line before them. For Wrong, for example, the source is "name: N\n?
    // Q\n<line>\n".
    for (const SourceKey key : {SourceKey::Name, SourceKey::Question, SourceKey::Correct, SourceKey::Wrong}) {
        QByteArray source;
        if (key != SourceKey::Name)
            source += "name: N\n";
        if (key == SourceKey::Correct || key == SourceKey::Wrong)
            source += "? Q\n";
        source += sourceLine(key, text).toUtf8() + "\n";
        // sourceLine must keep the text on one line. With at most three lines built here, any
        // newline left in the text would give a fourth line or a blank one.
        QVERIFY2(!source.contains("\n\n") && source.count('\n') <= 3, source.constData());
        SourceReport report;
        const SourceList list = parseListSource(QStringLiteral("s.txt"), source, report);
        QVERIFY2(report.messages().isEmpty(), qPrintable(report.lines().join(u'\n')));
        if (key == SourceKey::Name)
            QCOMPARE(list.info.name, text);
        else if (key == SourceKey::Question)
            QCOMPARE(list.questions.value(0).text, text);
        else
            QCOMPARE((key == SourceKey::Correct ? list.questions.value(0).correct : list.questions.value(0).wrong)
                         .value(0).text, text);
    }
    QByteArray source;
    // A comment may take several source lines. Joining two copies of the text with CRLF checks
    // that a line break in a comment comes back as CRLF.
    for (const QString &line : sourceCommentLines(text + QStringLiteral("\r\n") + text))
        source += line.toUtf8() + "\n";
    SourceReport report;
    QCOMPARE(parseListSource(QStringLiteral("s.txt"), source, report).info.comment, text + QStringLiteral("\r\n") + text);
}

void TestListExport::badEscapeIsReported_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("message");
    // Each bad line becomes the fourth line of the source. The message must quote an unknown
    // escape, as with «\q» here.
    QTest::addRow("unknown escape") << QByteArray("\\= a\\qb") << "неизвестная последовательность «\\q»";
    QTest::addRow("backslash at the end") << QByteArray("\\= ab\\") << "неизвестная последовательность";
    QTest::addRow("short code") << QByteArray("\\= \\u12") << "четыре шестнадцатеричные цифры";
    QTest::addRow("code not hexadecimal") << QByteArray("\\= \\u12G4") << "четыре шестнадцатеричные цифры";
    QTest::addRow("code with a sign") << QByteArray("\\= \\u+123") << "четыре шестнадцатеричные цифры";
    QTest::addRow("code with a prefix") << QByteArray("\\= \\u0x41") << "четыре шестнадцатеричные цифры";
    // A backslash that is not followed by a line marker leaves a line that cannot be understood.
    QTest::addRow("backslash before no marker") << QByteArray("\\ответ") << "непонятная строка";
}

void TestListExport::badEscapeIsReported()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, message);
    SourceReport report;
    parseListSource(QStringLiteral("s.txt"), "name: N\n? Q\n- 1\n" + line + "\n", report);
    // There must be exactly one error, so one bad escape does not cascade into more errors.
    QCOMPARE(report.errorCount(), 1);
    QVERIFY2(report.lines().constFirst().startsWith(QStringLiteral("s.txt:4: ")), qPrintable(report.lines().constFirst()));
    QVERIFY2(report.lines().constFirst().contains(message), qPrintable(report.lines().constFirst()));
}

// A look-alike is replaced as the editor replaces it while it is typed, and the
// build says so at its line without refusing the list.
void TestListExport::lookAlikesAreWarned()
{
    QTemporaryDir dir;
    putFile(dir.filePath(QStringLiteral("a.txt")), "name: Проба\n? Сколько будет 5 − 3 × 1?\n= 2\n- 8\n");
    const Run run = runTool({QStringLiteral("build"), QStringLiteral("a.txt"), QStringLiteral("--out"), QStringLiteral("out")},
                             dir.path());
    // The warning does not change the exit code, so the list is still built.
    QCOMPARE(run.exitCode, 0);
    // The whole of stderr is compared, so there is no extra line. The message gives the file and
    // line, then each replaced sign with its replacement.
    QCOMPARE(run.errors, QStringLiteral("a.txt:2: предупреждение: заменены знаки без кодировки Windows-1251: "
                                        "«−» на «-», «×» на «·»\n"));
    QList<Question> list;
    loadQuestionsFrom(dir.filePath(QStringLiteral("out/a.vqe")), list);
    // The stored text shows the replacements: − became - and × became ·.
    QCOMPARE(list.value(0).text, QStringLiteral("Сколько будет 5 - 3 · 1?"));
}

void TestListExport::safeFileNames_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::addRow("plain") << QStringLiteral("Сложение до 20") << QStringLiteral("Сложение до 20");
    // Slashes become '_' and leading dots are stripped. For example, "../../etc/passwd" becomes
    // ".._.._etc_passwd" and then "_.._etc_passwd", so no path can reach upward.
    QTest::addRow("path upwards") << QStringLiteral("../../etc/passwd") << QStringLiteral("_.._etc_passwd");
    QTest::addRow("absolute path") << QStringLiteral("/tmp/x") << QStringLiteral("_tmp_x");
    QTest::addRow("backslashes") << QStringLiteral("..\\..\\x") << QStringLiteral("_.._x");
    // A text that leaves nothing after stripping gets the fallback that the caller passes in, here
    // "список".
    QTest::addRow("only dots") << QStringLiteral("..") << QStringLiteral("список");
    QTest::addRow("empty") << QString() << QStringLiteral("список");
    QTest::addRow("characters of no file system") << QStringLiteral("a<b>c:d\"e|f?g*h") << QStringLiteral("a_b_c_d_e_f_g_h");
    // CR and LF each become '_'. The emoji takes two UTF-16 units and so gives two underscores.
    QTest::addRow("line break and emoji") << QStringLiteral("a\r\nb \U0001F34E") << QStringLiteral("a__b __");
    // Windows reserves device names such as "con", so an underscore is appended.
    QTest::addRow("reserved name") << QStringLiteral("con") << QStringLiteral("con_");
    QTest::addRow("spaces and dots at the ends") << QStringLiteral(" .скрытый. ") << QStringLiteral("скрытый");
    // Names are cut to 100 characters.
    QTest::addRow("very long") << QString(300, u'ж') << QString(100, u'ж');
}

void TestListExport::safeFileNames()
{
    QFETCH(QString, text);
    QFETCH(QString, name);
    QCOMPARE(safeFileBaseName(text, QStringLiteral("список")), name);
}

// A folder that holds anything is left alone without --force; with it only the
// export's own files are replaced.
void TestListExport::exportKeepsTeachersFiles()
{
    QTemporaryDir dir;
    // The list has one question with a picture, so the export writes both a text and a BMP.
    const QString list = makeList(dir.filePath(QStringLiteral("data")), {QStringLiteral("Список"), QString()},
                                  {question(QStringLiteral("Вопрос"), {QStringLiteral("1"), QStringLiteral("2")},
                                            noise(8, 8, QImage::Format_RGB888))});
    const QString out = dir.filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(out));
    // The folder already holds a teacher's note and an older export of the same list.
    putFile(QDir(out).filePath(QStringLiteral("мои заметки.txt")), "notes");
    putFile(QDir(out).filePath(QStringLiteral("Список.txt")), "old source");

    Run run = runTool({QStringLiteral("export"), list, QStringLiteral("--out"), out}, dir.path());
    // Without --force the tool exits with 1. The message contains "не пуста" and "--force", and
    // neither file is touched.
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.errors.contains(QStringLiteral("не пуста")) && run.errors.contains(QStringLiteral("--force")),
             qPrintable(run.errors));
    QCOMPARE(entries(out), (QStringList{QStringLiteral("Список.txt"), QStringLiteral("мои заметки.txt")}));
    QCOMPARE(readFile(QDir(out).filePath(QStringLiteral("Список.txt"))), QByteArray("old source"));

    // With --force, only the export's own text is replaced and its picture is added. The note
    // keeps its bytes.
    run = runTool({QStringLiteral("export"), list, QStringLiteral("--out"), out, QStringLiteral("--force")}, dir.path());
    QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
    // The report gives the text file, the list name, the number of questions and the number with a
    // picture.
    QCOMPARE(run.output, QStringLiteral("Список.txt: «Список», вопросов: 1, с картинкой: 1\n"));
    QCOMPARE(entries(out), (QStringList{QStringLiteral("Список-01.bmp"), QStringLiteral("Список.txt"),
                                        QStringLiteral("мои заметки.txt")}));
    QCOMPARE(readFile(QDir(out).filePath(QStringLiteral("мои заметки.txt"))), QByteArray("notes"));
    // Pictures are named <base>-<two-digit number>.bmp, starting at 01, and the text refers to
    // each by a "picture:" line.
    QVERIFY(readFile(QDir(out).filePath(QStringLiteral("Список.txt"))).contains("picture: Список-01.bmp\n"));
}

void TestListExport::exportNamesFilesAfterTheList_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("files"); // the base of the files written
    QTest::addRow("a plain name") << "Счёт до 10" << "Счёт до 10";
    QTest::addRow("signs a file name cannot hold") << "Дроби 1/2, 3\\4: что <больше>? \"да\" | *нет*"
                                                   << "Дроби 1_2, 3_4_ что _больше__ _да_ _ _нет_";
    QTest::addRow("leading dots and spaces") << " ..скрытый. " << "скрытый";
    // Nothing is left of "...", so the export falls back to the list file's base name, which is
    // "0" for 0.vqe.
    QTest::addRow("nothing left: the list file's name") << "..." << "0";
}

// The text and the pictures are named after the list, as a file may be named; a
// name that leaves nothing gives the list file's own name. The build takes the name back.
void TestListExport::exportNamesFilesAfterTheList()
{
    QFETCH(QString, name);
    QFETCH(QString, files);
    QTemporaryDir dir;
    const QString list = makeList(dir.filePath(QStringLiteral("data")), {name, QString()},
                                  {question(QStringLiteral("Вопрос"), {QStringLiteral("1"), QStringLiteral("2")},
                                            noise(8, 8, QImage::Format_RGB888))});
    // A fresh folder holds only this list, so the store names it 0.vqe, which is the fallback in
    // the last row.
    QCOMPARE(QFileInfo(list).fileName(), QStringLiteral("0.vqe"));
    const QString out = dir.filePath(QStringLiteral("out"));
    Run run = runTool({QStringLiteral("export"), list, QStringLiteral("--out"), out}, dir.path());
    QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
    QCOMPARE(run.output, QStringLiteral("%1.txt: «%2», вопросов: 1, с картинкой: 1\n").arg(files, name));
    // Exactly two files are written, the picture and the text, both with the same base.
    QCOMPARE(entries(out), (QStringList{files + QStringLiteral("-01.bmp"), files + QStringLiteral(".txt")}));

    const QString again = dir.filePath(QStringLiteral("again"));
    run = runTool({QStringLiteral("build"), files + QStringLiteral(".txt"), QStringLiteral("--out"), again}, out);
    QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
    ListInfo info;
    readListInfo(QDir(again).filePath(files + QStringLiteral(".vqe")), info);
    // The name comes back whole even when the file base was changed, because the text carries the
    // name itself.
    QCOMPARE(info.name, name);
}

void TestListExport::exportWrongCalls_data()
{
    QTest::addColumn<QStringList>("args");
    // A wrong call, such as a missing or extra argument or an unknown option, exits with 2. A list
    // or folder that cannot be used exits with 1.
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::addRow("no folder") << QStringList{"export", "a.vqe"} << 2 << "--out";
    QTest::addRow("no list") << QStringList{"export", "--out", "out"} << 2 << "не указан файл списка";
    QTest::addRow("two lists") << QStringList{"export", "a.vqe", "b.vqe", "--out", "out"} << 2 << "один";
    QTest::addRow("unknown option") << QStringList{"export", "a.vqe", "--out", "out", "--all"} << 2 << "«--all»";
    QTest::addRow("missing list") << QStringList{"export", "none.vqe", "--out", "out"} << 1 << "не найден";
    // a.vqe holds "not a list", and the error must name that file.
    QTest::addRow("damaged list") << QStringList{"export", "a.vqe", "--out", "out"} << 1 << "a.vqe";
    // --out names the existing file a.vqe, which cannot be used as a folder.
    QTest::addRow("folder is a file") << QStringList{"export", "a.vqe", "--out", "a.vqe"} << 1 << "не папка";
}

void TestListExport::exportWrongCalls()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QTemporaryDir dir;
    // a.vqe is created for every row. Rows that name it test the call, not a missing file.
    putFile(dir.filePath(QStringLiteral("a.vqe")), "not a list");
    const Run run = runTool(args, dir.path());
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.errors.contains(message), qPrintable(run.errors));
    // No row may leave an out folder behind. The tool fails before it creates one.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("out"))));
}

// QTEST_MAIN provides main(). The moc file is included because the Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(TestListExport)
#include "tst_listexport.moc"
