// vqetool dump and check, run as a separate process as list maintainers run them.
#include "BmpBuilder.h"
#include "ListFileBuilder.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Result of one vqetool process: its exit code and everything it wrote to standard output and
// standard error.
struct Run
{
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Starts the program at the path held in the VQETOOL string macro and waits at most 20 seconds.
// Both streams are read only after the wait, so each test sees the whole output at once.
Run vqetool(const QStringList &args)
{
    QProcess p;
    // Run as a maintainer would, without the test's runtime folder.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    // QT_QPA_PLATFORM is dropped too, so a platform the test runner forces does not reach the
    // tool; the tool must work with a maintainer's plain environment.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VQETOOL), args);
    p.waitForFinished(20000);
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

// A 6×4 picture filled with red, saved as an 8-bit palette BMP whose palette holds red alone; dump
// reports it as width 6, height 4, bits 8.
QByteArray picture8()
{
    QImage img(6, 4, QImage::Format_RGB32);
    img.fill(qRgb(255, 0, 0));
    return BmpBuilder(img).bits(8).palette({qRgb(255, 0, 0)}).build();
}

// A version 1 list that reads whole but breaks two question rules. "2|3||4" holds an empty third
// answer, and the second question has one answer and so no wrong one. Tests use it both as a
// readable file and as one that check must reject.
QByteArray goodList()
{
    return ListFileBuilder()
        .version(1)
        .info("\xD7\xE8\xF1\xEB\xE0", "\xEE\xF2 1\r\n\xE4\xEE 10") // Числа, от 1\r\nдо 10
        .question("1+1?", "2|3||4")
        .question("\xCA\xF2\xEE?", "\xEA\xEE\xF2", picture8()) // Кто?, кот
        .build();
}

// A list that keeps every question rule, as the editor writes one.
QByteArray soundList()
{
    // Same name and comment as goodList, but no empty answer and at least two answers to each
    // question, so check finds nothing in it.
    return ListFileBuilder()
        .info("\xD7\xE8\xF1\xEB\xE0", "\xEE\xF2 1\r\n\xE4\xEE 10") // Числа, от 1\r\nдо 10
        .question("1+1?", "2|3|4")
        .question("\xCA\xF2\xEE?", "\xEA\xEE\xF2|\xEF\xB8\xF1", picture8()) // Кто?, кот|пёс
        .build();
}

// Counts newline bytes, so text whose last line lacks a newline counts one line fewer: "a\nb"
// gives 1.
int lineCount(const QByteArray &text)
{
    return int(text.count('\n'));
}

} // namespace

// Each slot writes files into m_dir and runs vqetool on them as a child process. Only exit codes
// and output text are checked, never in-process calls.
class TestVqetool : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dumpPrintsTheList();
    void dumpFails_data();
    void dumpFails();
    void checkSoundFiles();
    void checkReportsEveryProblem();
    void checkRefusesWhatTheEditorRefuses();
    void checkHoldsTheQuestionRules();
    void checkFindsAnswersThatReadAlike();
    void usage_data();
    void checkLimitsItsReport_data();
    void checkLimitsItsReport();
    void usage();

private:
    // Returns the full path, which tests then look for in the tool's messages, since every report
    // names the file it is about.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.path() + QLatin1Char('/') + name;
        ListFileBuilder::writeFile(path, bytes);
        return path;
    }
    // One folder shared by every test function and removed when the object is destroyed. Tests
    // reuse names such as "good.vqe" and rewrite them each time.
    QTemporaryDir m_dir;
};

// dump must exit 0, write nothing to standard error and print JSON on standard output. The
// single-byte name and comment come out as the Unicode text compared below, with the CRLF inside
// the comment kept.
void TestVqetool::dumpPrintsTheList()
{
    const QString path = write("good.vqe", goodList());
    const Run run = vqetool({"dump", path});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.err, QByteArray());
    QJsonParseError error;
    const QJsonObject dump = QJsonDocument::fromJson(run.out, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(dump["version"].toInt(), 1);
    QCOMPARE(dump["name"].toString(), QStringLiteral("Числа"));
    QCOMPARE(dump["comment"].toString(), QStringLiteral("от 1\r\nдо 10"));
    const QJsonArray questions = dump["questions"].toArray();
    QCOMPARE(questions.size(), 2);
    QCOMPARE(questions[0].toObject()["text"].toString(), QStringLiteral("1+1?"));
    // The answer string splits on every '|', so the empty answer between two bars stays as ""
    // rather than being dropped.
    QCOMPARE(questions[0].toObject()["answers"].toArray(), (QJsonArray{"2", "3", "", "4"}));
    QVERIFY(questions[0].toObject()["picture"].isNull());
    QCOMPARE(questions[1].toObject()["answers"].toArray(), QJsonArray{"кот"});
    QCOMPARE(questions[1].toObject()["picture"].toObject(),
             (QJsonObject{{"width", 6}, {"height", 4}, {"bits", 8}}));
    QCOMPARE(ListFileBuilder::readFile(path), goodList()); // read only, never upgraded
    // The keys stand in the documented order, which a parser does not show.
    const QByteArray keyOrder[] = {"\"version\"", "\"name\"", "\"comment\"", "\"questions\"", "\"text\"",
                                   "\"answers\"", "\"picture\"", "\"text\"", "\"answers\"", "\"picture\"",
                                   "\"width\"", "\"height\"", "\"bits\""};
    // Each key is searched from where the previous one was found, so the keys must appear in this
    // order. Repeated keys such as "text" match their later occurrences; starting at the previous
    // match rather than past it works because no key follows itself.
    qsizetype at = 0;
    for (const QByteArray &key : keyOrder) {
        at = run.out.indexOf(key, at);
        QVERIFY2(at >= 0, key.constData());
    }
}

// Each row gives a file's bytes and a fragment of the one error line dump must print. An empty
// file means no file is written at all.
void TestVqetool::dumpFails_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");
    QByteArray damaged = goodList();
    // Overwrites the little-endian 32-bit value four bytes into index entry 1 with 0x7FFFFFFF; the
    // tool must call the file damaged rather than fail some other way.
    ListFileBuilder::setLE32(damaged, ListFileBuilder::entryPos(damaged, 1) + 4, 0x7FFFFFFF);
    QTest::addRow("foreign file") << QByteArray("hello") << "имеет неправильный формат";
    QTest::addRow("newer version") << ListFileBuilder().version(3).build() << "не поддерживается";
    QTest::addRow("damaged record") << damaged << "повреждён";
    QTest::addRow("missing file") << QByteArray() << "Невозможно прочитать";
}

void TestVqetool::dumpFails()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, message);
    // An empty row names a path in m_dir that was never created, giving the "cannot read" case.
    const QString path = file.isEmpty() ? m_dir.path() + "/missing.vqe" : write("bad.vqe", file);
    const Run run = vqetool({"dump", path});
    // A failed dump exits 1, prints no JSON, and writes exactly one line to standard error that
    // holds both the message and the path.
    QCOMPARE(run.status, 1);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(lineCount(run.err), 1);
    QVERIFY2(QString::fromUtf8(run.err).contains(message), run.err.constData());
    QVERIFY(QString::fromUtf8(run.err).contains(path));
}

void TestVqetool::checkSoundFiles()
{
    // The second file has a name, an empty comment and no questions; check must accept it and
    // print nothing.
    const Run run = vqetool({"check", write("a.vqe", soundList()),
                              write("b.vqe", ListFileBuilder().info("\xCF\xF3\xF1\xF2\xEE", "").build())}); // Пусто
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, QByteArray());
}

void TestVqetool::checkReportsEveryProblem()
{
    // Four separate faults go into one file, so check must keep going after the first instead of
    // stopping at it.
    QByteArray twoBad = ListFileBuilder().question("a", "b").question("c", "d", picture8()).question("e", "f").build();
    using B = ListFileBuilder;
    B::setLE32(twoBad, B::entryPos(twoBad, 0), quint32(twoBad.size() + 5)); // record past the end
    B::setLE32(twoBad, B::recordPos(twoBad, 1) + 3 + 14 + 4, 0);           // picture width 0
    // Three bytes are too few for another 12-byte index entry, leaving a partial entry at the end.
    twoBad.append("xyz");                                                    // index cut short
    twoBad[24] = char(60);                                                   // name longer than 50
    const QString good = write("good.vqe", soundList());
    const QString bad = write("bad.vqe", twoBad);
    const QString foreign = write("foreign.vqe", "nothing");
    // Problems go to standard output, in the order the files are given. The good file first and
    // the foreign file last show that a sound file adds no line and a bad one does not stop the
    // run.
    const Run run = vqetool({"check", good, bad, foreign});
    QCOMPARE(run.status, 1);
    const QStringList lines = QString::fromUtf8(run.out).split('\n', Qt::SkipEmptyParts);
    // Four lines for the bad file and one for the foreign file, which cannot be read at all.
    QCOMPARE(lines.size(), 5);
    for (int i = 0; i < 4; ++i)
        QVERIFY2(lines[i].contains(bad), qPrintable(lines[i]));
    QVERIFY(lines[4].contains(foreign));
    QVERIFY(!run.out.contains(good.toUtf8()));
}

void TestVqetool::checkRefusesWhatTheEditorRefuses()
{
    // Three index entries share one record: each question reads, the list does not load.
    QByteArray shared = ListFileBuilder().question(QByteArray(40, 'q'), "a").build();
    // The index sits at the end of this one-question file as a single 12-byte entry; appending two
    // copies gives three entries pointing to one record.
    const QByteArray entry = shared.right(12);
    shared.append(entry).append(entry);
    const QString path = write("shared.vqe", shared);
    const Run dump = vqetool({"dump", path});
    QCOMPARE(dump.status, 1);
    const Run run = vqetool({"check", path});
    QCOMPARE(run.status, 1);
    // Check reports this as one problem with the file, not one line per shared entry.
    QCOMPARE(lineCount(run.out), 1);
    QVERIFY(QString::fromUtf8(run.out).contains(path));
}

// A file the programs read whole may still hold what the editor would refuse to save.
void TestVqetool::checkHoldsTheQuestionRules()
{
    const QString path = write("rules.vqe", goodList()); // an empty answer; a question without a wrong one
    const Run run = vqetool({"check", path});
    QCOMPARE(run.status, 1);
    QCOMPARE(run.err, QByteArray());
    const QStringList lines = QString::fromUtf8(run.out).split('\n', Qt::SkipEmptyParts);
    // Exactly these two lines, with 1-based question numbers, and nothing on standard error. Both
    // problems come from the same file even though dump reads it without complaint.
    QCOMPARE(lines, (QStringList{QStringLiteral("Файл %1, вопрос 1: пустой ответ.").arg(path),
                                 QStringLiteral("Файл %1, вопрос 2: нет неправильного ответа.").arg(path)}));
}

// A list written before answers were compared as a pupil reads them: two cards
// reading "7", two reading "кот". Reading it stays as it was; check names them.
void TestVqetool::checkFindsAnswersThatReadAlike()
{
    const QByteArray file = ListFileBuilder()
                                .info("\xD7\xE8\xF1\xEB\xE0", "") // Числа
                                .question("3+4?", "7|7 |8")
                                .question("\xCA\xF2\xEE?", "\xCA\xEE\xF2|\xEA\xEE\xF2|\xEF\xB8\xF1") // Кто?, Кот|кот|пёс
                                .build();
    const QString path = write("alike.vqe", file);
    const Run dump = vqetool({"dump", path});
    // Answers that read alike must not stop the list from loading.
    QCOMPARE(dump.status, 0);
    const Run run = vqetool({"check", path});
    QCOMPARE(run.status, 1);
    QCOMPARE(run.err, QByteArray());
    const QString rule = QStringLiteral(": большие и маленькие буквы не различаются, пробелы по краям не в счёт, "
                                        "несколько пробелов подряд — как один.");
    const QStringList lines = QString::fromUtf8(run.out).split('\n', Qt::SkipEmptyParts);
    // The later answer is named first and the earlier one it matches second: "7 " matches "7" once
    // the edge space is dropped, "кот" matches "Кот" once case is ignored. "пёс" and "8" match
    // nothing and add no line.
    QCOMPARE(lines, (QStringList{QStringLiteral("Файл %1, вопрос 1: ответ «7 » совпадает с «7»").arg(path) + rule,
                                 QStringLiteral("Файл %1, вопрос 2: ответ «кот» совпадает с «Кот»").arg(path) + rule}));
    // Check only reads; the file keeps its bytes.
    QCOMPARE(ListFileBuilder::readFile(path), file);
}

void TestVqetool::usage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    // Compared with startsWith, so several rows give only the start of a longer message, such as
    // "vqetool render: номер вопроса".
    QTest::addColumn<QString>("lead"); // the first line of what is written, empty: none

    // Help on standard output, exit 0; a wrong call says what is wrong, then gives the usage.
    const QString general = QStringLiteral("Использование: vqetool КОМАНДА ПАРАМЕТРЫ...");
    const QString build = QStringLiteral("Использование: vqetool build ИСТОЧНИК... --out ПАПКА");
    QTest::addRow("--help") << QStringList{"--help"} << 0 << general;
    QTest::addRow("-h") << QStringList{"-h"} << 0 << general;
    QTest::addRow("dump --help") << QStringList{"dump", "--help"} << 0 << "Использование: vqetool dump ФАЙЛ";
    QTest::addRow("check -h") << QStringList{"check", "-h"} << 0 << "Использование: vqetool check ФАЙЛ...";
    QTest::addRow("build --help") << QStringList{"build", "--help"} << 0 << build;
    // --help wins even after source files, and even after an unknown option, as the row further
    // down shows.
    QTest::addRow("build with sources --help") << QStringList{"build", "a.txt", "--help"} << 0 << build;
    QTest::addRow("render --help") << QStringList{"render", "--help"} << 0 << "Использование: vqetool render ФАЙЛ N";
    QTest::addRow("export --help") << QStringList{"export", "--help"} << 0
                                   << "Использование: vqetool export ФАЙЛ --out ПАПКА [--force]";
    QTest::addRow("export without a folder") << QStringList{"export", "a.vqe"} << 2 << "vqetool export: не указана папка";
    QTest::addRow("no command") << QStringList{} << 2 << general;
    QTest::addRow("unknown command") << QStringList{"frobnicate"} << 2 << "vqetool: неизвестная команда «frobnicate»";
    QTest::addRow("dump without a file") << QStringList{"dump"} << 2 << "vqetool dump: не хватает параметров";
    QTest::addRow("dump with two files") << QStringList{"dump", "a.vqe", "b.vqe"} << 2 << "vqetool dump: лишний параметр «b.vqe»";
    QTest::addRow("check without a file") << QStringList{"check"} << 2 << "vqetool check: не хватает параметров";
    QTest::addRow("build without a folder") << QStringList{"build", "a.txt", "b.txt"} << 2 << "vqetool build: не указана папка";
    QTest::addRow("build with an unknown option") << QStringList{"build", "a.txt", "--in", "x"} << 2
                                                  << "vqetool build: неизвестный параметр «--in»";
    QTest::addRow("build with two folders") << QStringList{"build", "a.txt", "--out", "x", "--out", "y"} << 2
                                            << "vqetool build: после --out нужна одна папка";
    QTest::addRow("render without a question") << QStringList{"render", "a.vqe"} << 2 << "vqetool render: нужны файл списка, номер вопроса и имя PNG-файла";
    QTest::addRow("render with a bad number") << QStringList{"render", "a.vqe", "x", "o.png"} << 2
                                              << "vqetool render: номер вопроса";
    // Options the command does not know, and options left without their values.
    QTest::addRow("unknown option before a command") << QStringList{"--frob"} << 2
                                                     << "vqetool: неизвестный параметр «--frob»";
    QTest::addRow("dump with an unknown option") << QStringList{"dump", "a.vqe", "--all"} << 2
                                                 << "vqetool dump: неизвестный параметр «--all»";
    QTest::addRow("check with an unknown short option") << QStringList{"check", "a.vqe", "-x"} << 2
                                                        << "vqetool check: неизвестный параметр «-x»";
    QTest::addRow("render with an unknown option") << QStringList{"render", "a.vqe", "0", "o.png", "--bold"} << 2
                                                   << "vqetool render: неизвестный параметр «--bold»";
    QTest::addRow("help despite an unknown option") << QStringList{"build", "--in", "--help"} << 0 << build;
    QTest::addRow("build with --out at the end") << QStringList{"build", "a.txt", "--out"} << 2
                                                 << "vqetool build: после --out нужна одна папка";
    QTest::addRow("export with --out at the end") << QStringList{"export", "a.vqe", "--out"} << 2
                                                  << "vqetool export: после --out нужна одна папка";
    QTest::addRow("render with --hover at the end") << QStringList{"render", "a.vqe", "0", "o.png", "--hover"} << 2
                                                    << "vqetool render: лишний, повторный или неполный параметр \"--hover\"";
    QTest::addRow("render with --result without a verdict")
        << QStringList{"render", "a.vqe", "0", "o.png", "--result", "1"} << 2
        << "vqetool render: лишний, повторный или неполный параметр \"--result\"";
    QTest::addRow("render with a bad verdict") << QStringList{"render", "a.vqe", "0", "o.png", "--result", "1", "maybe"}
                                               << 2 << "vqetool render: после номера карточки нужно right или wrong";
    QTest::addRow("render with --hidden twice") << QStringList{"render", "a.vqe", "0", "o.png", "--hidden", "--hidden"}
                                                << 2 << "vqetool render: лишний, повторный или неполный параметр \"--hidden\"";
    QTest::addRow("render with a word too many") << QStringList{"render", "a.vqe", "0", "o.png", "x"} << 2
                                                 << "vqetool render: лишний, повторный или неполный параметр \"x\"";
}

void TestVqetool::checkLimitsItsReport_data()
{
    // Each appended all-zero 12-byte entry counts as one problem.
    QTest::addColumn<int>("zeroedEntries"); // each points into the header: one problem apiece
    QTest::addColumn<QString>("lastLine");  // "" when every problem has a line of its own
    QTest::addRow("20 problems, all shown") << 20 << "";
    // After 20 lines the rest are counted in one line, and the noun agrees with the number: 1
    // ошибка, 3 ошибки, 11 ошибок. 11 takes the last form despite ending in 1.
    QTest::addRow("21 problems") << 21 << "И ещё 1 ошибка в файле ~.";
    QTest::addRow("23 problems") << 23 << "И ещё 3 ошибки в файле ~.";
    QTest::addRow("31 problems") << 31 << "И ещё 11 ошибок в файле ~.";
    // 200000 entries × 12 bytes is 2,400,000 bytes; 200000 − 20 shown leaves 199980.
    QTest::addRow("2.4 MB zeroed index") << 200000 << "И ещё 199980 ошибок в файле ~.";
}

void TestVqetool::checkLimitsItsReport()
{
    QFETCH(int, zeroedEntries);
    QFETCH(QString, lastLine);
    // soundList already holds two questions, so the zeroed entries become questions 3 onward, and
    // the first reported line names question 3. The second, sound file must add no line, keeping
    // the count at 20 or 21.
    const QString path = write("zeroed.vqe", soundList() + QByteArray(zeroedEntries * 12, '\0'));
    const Run run = vqetool({"check", path, write("good.vqe", soundList())});
    QCOMPARE(run.status, 1);
    QCOMPARE(run.err, QByteArray());
    const QStringList lines = QString::fromUtf8(run.out).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), lastLine.isEmpty() ? 20 : 21);
    for (int i = 0; i < 20; ++i)
        QCOMPARE(lines[i], QStringLiteral("Файл %1 повреждён: вопрос %2 выходит за пределы файла.").arg(path).arg(i + 3));
    if (!lastLine.isEmpty())
        QCOMPARE(lines.last(), lastLine.replace('~', path));
}

void TestVqetool::usage()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, lead);
    const Run run = vqetool(args);
    QCOMPARE(run.status, status);
    // A zero exit puts all text on standard output and nothing on standard error; any other exit
    // is the reverse.
    const QByteArray &text = status == 0 ? run.out : run.err;
    QCOMPARE(status == 0 ? run.err : run.out, QByteArray());
    QVERIFY2(QString::fromUtf8(text).startsWith(lead), text.constData());
    // The usage of the command, or of all commands, in Russian and nothing in English.
    const QString command = args.isEmpty() || !QStringList({"dump", "check", "build", "export", "render"}).contains(args.first())
        ? QString()
        : args.first();
    QVERIFY2(QString::fromUtf8(text).contains(QStringLiteral("Использование: vqetool %1").arg(command)), text.constData());
    // Matching "sage" catches both "Usage" and "usage" in any English text that slipped in.
    QVERIFY2(!text.contains("sage"), text.constData());
    // Without a known command, as with no arguments, "--frob" or "frobnicate", the text must list
    // the usage of all five commands.
    if (command.isEmpty())
        for (const char *name : {"dump ФАЙЛ", "check ФАЙЛ...", "build ИСТОЧНИК... --out ПАПКА",
                                 "export ФАЙЛ --out ПАПКА [--force]", "render ФАЙЛ N"})
            QVERIFY2(QString::fromUtf8(text).contains(QStringLiteral("vqetool ") + QString::fromUtf8(name)), name);
}

// Runs under a core application without a window system.
QTEST_GUILESS_MAIN(TestVqetool)
#include "tst_vqetool.moc"
