#include "platform/Cp1251.h"
#include "platform/Folders.h"
#include "platform/Messages.h"
#include "platform/NamedMutex.h"
#include "platform/SafeFile.h"
#include "platform/VelmoError.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <vector>

class TestPlatform : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cp1251RoundTrip_data();
    void cp1251RoundTrip();
    void cp1251AllBytes();
    void cp1251Refuses_data();
    void cp1251Refuses();
    void cp1251LookAlikes_data();
    void cp1251LookAlikes();
    void cp1251StandInsAreStorable();
    void specialFolder_data();
    void specialFolder();
    void safeReplaceWritesAndReplaces();
    void safeReplaceFaults_data();
    void safeReplaceFaults();
    void readWholeFileRefusesHuge();
    void overwriteInPlace_data();
    void overwriteInPlace();
    void messagesAreRecorded();
    void mutexProbeLeavesNothing();
    void mutexAcrossProcesses();
    void mutexStartsAtOnceRunOnce();
    void mutexProbesAtOnce_data();
    void mutexProbesAtOnce();

private:
    // Starts mutex_holder processes, lets them all go at the same instant, and
    // returns once each has said something.
    static void startTogether(std::vector<std::unique_ptr<QProcess>> &processes, const QList<QStringList> &arguments);
    // Hidden files are listed too, so a temporary file left behind by a replacement would show up.
    static QStringList filesIn(const QString &dir) { return QDir(dir).entryList(QDir::Files | QDir::Hidden); }
};

void TestPlatform::cp1251RoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addRow("ascii") << QStringLiteral("2+2=4 |x|") << QByteArray("2+2=4 |x|");
    QTest::addRow("cyrillic") << QStringLiteral("Ёж и ёлка") << QByteArray("\xA8\xE6 \xE8 \xB8\xEB\xEA\xE0");
    QTest::addRow("dashes and quotes") << QStringLiteral("«а» — б – №") << QByteArray("\xAB\xE0\xBB \x97 \xE1 \x96 \xB9");
    QTest::addRow("line break") << QStringLiteral("а\r\nб") << QByteArray("\xE0\r\n\xE1");
    // Empty text gives empty bytes and still counts as encodable.
    QTest::addRow("empty") << QString() << QByteArray();
}

void TestPlatform::cp1251RoundTrip()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    // ok starts false, so only the encoder can set it to true.
    bool ok = false;
    QCOMPARE(encodeCp1251(text, &ok), bytes);
    QVERIFY(ok);
    // Decoding the bytes must give back the same text, so these characters map one to one.
    QCOMPARE(decodeCp1251(bytes), text);
    QVERIFY(hasCp1251Form(text));
}

void TestPlatform::cp1251AllBytes()
{
    // Every byte but 0x98 survives a round trip; 0x98 decodes to a visible mark.
    for (int b = 0; b < 256; ++b) {
        // Every single byte decodes to exactly one character.
        const QByteArray one(1, char(b));
        const QString decoded = decodeCp1251(one);
        QCOMPARE(decoded.size(), 1);
        // 0x98 is the one byte without a character of its own; it decodes to U+FFFD, which itself
        // has no Windows-1251 form.
        if (b == 0x98) {
            QCOMPARE(decoded.at(0), QChar(0xFFFD));
            QVERIFY(!hasCp1251Form(decoded));
            continue;
        }
        // High bytes must not decode to control characters; the byte's hex value is printed on
        // failure.
        if (b >= 0x80)
            QVERIFY2(decoded.at(0).category() != QChar::Other_Control, qPrintable(QString::number(b, 16)));
        bool ok = false;
        // Encoding the decoded character must give back the same byte and report success.
        QCOMPARE(encodeCp1251(decoded, &ok), one);
        QVERIFY(ok);
    }
}

void TestPlatform::cp1251Refuses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("encoded");
    QTest::addColumn<QString>("stripped");
    // The emoji is two UTF-16 units but becomes a single question mark, so encoding works by code
    // point; stripping drops it and keeps the spaces around it.
    QTest::addRow("emoji") << QStringLiteral("да 😀!") << QByteArray("\xE4\xE0 ?!") << QStringLiteral("да !");
    // With nothing encodable, the stripped text is empty.
    QTest::addRow("greek") << QStringLiteral("αβ") << QByteArray("??") << QString();
    QTest::addRow("chinese in text") << QStringLiteral("а中б") << QByteArray("\xE0?\xE1") << QStringLiteral("аб");
}

void TestPlatform::cp1251Refuses()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, encoded);
    QFETCH(QString, stripped);
    // ok starts true, so the encoder must clear it itself.
    bool ok = true;
    QCOMPARE(encodeCp1251(text, &ok), encoded);
    QVERIFY(!ok);
    QVERIFY(!hasCp1251Form(text));
    QCOMPARE(stripNonCp1251(text), stripped);
}

void TestPlatform::cp1251LookAlikes_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    // The row name is passed through "%s" so that it is never read as a format string.
    const auto row = [](const char *name, char16_t from, const QString &to) {
        QTest::addRow("%s", name) << QString(QChar(from)) << to;
    };
    row("minus sign", 0x2212, QStringLiteral("-"));
    row("hyphen", 0x2010, QStringLiteral("-"));
    row("non-breaking hyphen", 0x2011, QStringLiteral("-"));
    row("figure dash", 0x2012, QStringLiteral("-"));
    row("small hyphen-minus", 0xFE63, QStringLiteral("-"));
    row("fullwidth hyphen-minus", 0xFF0D, QStringLiteral("-"));
    row("horizontal bar", 0x2015, QStringLiteral("—"));
    row("multiplication sign", 0x00D7, QStringLiteral("·"));
    row("dot operator", 0x22C5, QStringLiteral("·"));
    row("division sign", 0x00F7, QStringLiteral(":"));
    row("ratio", 0x2236, QStringLiteral(":"));
    row("division slash", 0x2215, QStringLiteral("/"));
    row("double high-reversed-9 quote", 0x201F, QStringLiteral("“"));
    row("single high-reversed-9 quote", 0x201B, QStringLiteral("‘"));
    row("modifier letter apostrophe", 0x02BC, QStringLiteral("’"));
    row("prime", 0x2032, QStringLiteral("'"));
    row("double prime", 0x2033, QStringLiteral("\""));
    row("thin space", 0x2009, QStringLiteral(" "));
    row("narrow no-break space", 0x202F, QStringLiteral("\u00A0"));
    // Several replacements happen in one string, while the spaces and digits pass through
    // unchanged.
    QTest::addRow("a sum") << QStringLiteral("3 × 4 − 2 ÷ 1") << QStringLiteral("3 · 4 - 2 : 1");
    QTest::addRow("Windows-1251 quotes and dashes kept")
        << QStringLiteral("«а» „б“ ‘в’ ‚г‘ “д” — –") << QStringLiteral("«а» „б“ ‘в’ ‚г‘ “д” — –");
    QTest::addRow("no stand-in: left for the caller") << QStringLiteral("2 ≠ 3 😀") << QStringLiteral("2 ≠ 3 😀");
}

void TestPlatform::cp1251LookAlikes()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    const QString replaced = replaceCp1251LookAlikes(typed);
    QCOMPARE(replaced, stored);
    QCOMPARE(replaced.size(), typed.size()); // one for one: positions keep their meaning
}

void TestPlatform::cp1251StandInsAreStorable()
{
    int standIns = 0;
    // A char32_t counter lets the loop reach 0xFFFF and stop, where a char16_t counter would wrap
    // to 0 and never end; each surrogate code unit is also tried as a lone character.
    for (char32_t u = 0; u <= 0xFFFF; ++u) {
        const auto c = char16_t(u);
        const char16_t standIn = cp1251StandIn(c);
        if (standIn == 0)
            continue;
        ++standIns;
        const QString name = QString::number(u, 16);
        QVERIFY2(!hasCp1251Form(QString(QChar(c))), qPrintable(name)); // only what needs one
        QVERIFY2(hasCp1251Form(QString(QChar(standIn))), qPrintable(name));
    }
    // This check guards against an empty table, which would let the loop pass without testing
    // anything.
    QVERIFY(standIns > 0);
}

void TestPlatform::specialFolder_data()
{
    QTest::addColumn<QByteArray>("xdg");
    QTest::addColumn<QByteArray>("home");
    QTest::addColumn<QString>("expected");
    // The result ends in a separator whether or not XDG_DATA_HOME has one.
    QTest::addRow("xdg") << QByteArray("/srv/data") << QByteArray("/home/u") << QStringLiteral("/srv/data/");
    QTest::addRow("xdg with separator") << QByteArray("/srv/data/") << QByteArray("/home/u") << QStringLiteral("/srv/data/");
    // A relative XDG_DATA_HOME is ignored and HOME/.local/share/ is used, as when the variable is
    // unset.
    QTest::addRow("relative xdg ignored") << QByteArray("rel/data") << QByteArray("/home/u") << QStringLiteral("/home/u/.local/share/");
    QTest::addRow("home only") << QByteArray() << QByteArray("/home/u") << QStringLiteral("/home/u/.local/share/");
    // With neither variable set, the result is an empty string.
    QTest::addRow("nothing usable") << QByteArray() << QByteArray() << QString();
}

void TestPlatform::specialFolder()
{
    QFETCH(QByteArray, xdg);
    QFETCH(QByteArray, home);
    QFETCH(QString, expected);
    const QByteArray oldXdg = qgetenv("XDG_DATA_HOME");
    const QByteArray oldHome = qgetenv("HOME");
    auto set = [](const char *name, const QByteArray &value) {
        // An empty value unsets the variable, so a variable that was set to an empty string is
        // restored as unset.
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    };
    set("XDG_DATA_HOME", xdg);
    set("HOME", home);
    const QString got = getSpecialFolder(CSIDL_APPDATA);
    set("XDG_DATA_HOME", oldXdg);
    set("HOME", oldHome);
    // The variables are restored before comparing, because a failing QCOMPARE returns at once and
    // would leave them changed for later tests.
    QCOMPARE(got, expected);
    // addBackslash appends a '/' only when the path lacks one.
    QCOMPARE(addBackslash(QStringLiteral("/a")), QStringLiteral("/a/"));
    QCOMPARE(addBackslash(QStringLiteral("/a/")), QStringLiteral("/a/"));
}

void TestPlatform::safeReplaceWritesAndReplaces()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.vqe"));
    // Three full chunks plus 17 bytes means the write takes four pieces, the last one short.
    const QByteArray big(3 * SafeWriteChunk + 17, 'x');
    // The first call creates the file, and the second replaces it with longer contents.
    safeReplaceFile(path, QByteArray("old"));
    safeReplaceFile(path, big);
    QCOMPARE(readWholeFile(path), big);
    // Replacing with nothing leaves an empty file, not a missing one.
    safeReplaceFile(path, QByteArray());
    QCOMPARE(QFileInfo(path).size(), 0);
    // Only the target is left in the folder, so no temporary file survives a replacement.
    QCOMPARE(filesIn(dir.path()), QStringList{QStringLiteral("list.vqe")});
}

void TestPlatform::safeReplaceFaults_data()
{
    QTest::addColumn<int>("failWrite");
    QTest::addColumn<bool>("failFlush");
    QTest::addColumn<bool>("failRename");
    // The data written in safeReplaceFaults is three chunks plus one byte, so it goes out in four
    // writes; these rows fail the first, third and last of them, and 0 fails none.
    QTest::addRow("first write") << 1 << false << false;
    QTest::addRow("third write") << 3 << false << false;
    QTest::addRow("last write") << 4 << false << false;
    QTest::addRow("flush") << 0 << true << false;
    QTest::addRow("rename") << 0 << false << true;
}

void TestPlatform::safeReplaceFaults()
{
    QFETCH(int, failWrite);
    QFETCH(bool, failFlush);
    QFETCH(bool, failRename);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("VEdtFLst.vdt"));
    const QByteArray old("0.vqe\r\n1.vqe\r\n");
    safeReplaceFile(path, old);

    // The faults stay set until they are reset, so they also apply to the trySafeReplaceFile call
    // below.
    safeWriteFaults() = {failWrite, failFlush, failRename, nullptr};
    bool threw = false;
    try {
        safeReplaceFile(path, QByteArray(3 * SafeWriteChunk + 1, 'n'));
    } catch (const VelmoError &e) {
        threw = true;
        // The error message names the file being replaced.
        QVERIFY(e.message().contains(QStringLiteral("VEdtFLst.vdt")));
    }
    // trySafeReplaceFile reports the same failure by returning false instead of throwing.
    QVERIFY(!trySafeReplaceFile(path, QByteArray(3 * SafeWriteChunk + 1, 'n')));
    // The faults are cleared before the checks, because a failed check returns at once and would
    // leave them active for later tests.
    safeWriteFaults() = {};
    QVERIFY(threw);
    // Whichever step fails, the old contents survive intact and no temporary file remains.
    QCOMPARE(readWholeFile(path), old);
    QCOMPARE(filesIn(dir.path()), QStringList{QStringLiteral("VEdtFLst.vdt")});
}

void TestPlatform::readWholeFileRefusesHuge()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big"));
    safeReplaceFile(path, QByteArray(100, 'a'));
    QCOMPARE(readWholeFile(path).size(), 100);
    // A limit of 99 bytes on a 100-byte file is refused with VelmoError, and so is a missing file.
    QVERIFY_THROWS_EXCEPTION(VelmoError, readWholeFile(path, 99));
    QVERIFY_THROWS_EXCEPTION(VelmoError, readWholeFile(dir.filePath(QStringLiteral("missing"))));
    // With false as the last argument, copying onto an existing path, here the source itself,
    // returns false.
    QVERIFY(!safeCopyFile(path, dir.filePath(QStringLiteral("big")), false));
    QVERIFY(safeCopyFile(path, dir.filePath(QStringLiteral("copy")), false));
    QCOMPARE(readWholeFile(dir.filePath(QStringLiteral("copy"))).size(), 100);
}

void TestPlatform::overwriteInPlace_data()
{
    QTest::addColumn<QByteArray>("before"); // empty: no file
    QTest::addColumn<bool>("refused");      // through the fault seam
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<bool>("threw");
    // overwriteFileBytes(path, 3, "X") puts X at offset 3, so abcdef becomes abcXef.
    QTest::addRow("one byte inside") << QByteArray("abcdef") << false << QByteArray("abcXef") << false;
    // Offset 3 lies beyond a two-byte file, which is left unchanged with no error raised.
    QTest::addRow("file too short: left alone") << QByteArray("ab") << false << QByteArray("ab") << false;
    // A missing file makes the call throw CannotWrite, and no file is created.
    QTest::addRow("missing file: not created") << QByteArray() << false << QByteArray() << true;
    QTest::addRow("refused: left alone") << QByteArray("abcdef") << true << QByteArray("abcdef") << true;
}

void TestPlatform::overwriteInPlace()
{
    QFETCH(QByteArray, before);
    QFETCH(bool, refused);
    QFETCH(QByteArray, after);
    QFETCH(bool, threw);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("0.vqe"));
    if (!before.isEmpty())
        safeReplaceFile(path, before);
    safeWriteFaults().failOverwrite = refused;
    bool thrown = false;
    try {
        overwriteFileBytes(path, 3, "X");
    } catch (const VelmoError &e) {
        thrown = true;
        QCOMPARE(e.kind(), ErrorKind::CannotWrite);
        QCOMPARE(e.file(), path);
    }
    safeWriteFaults() = {};
    QCOMPARE(thrown, threw);
    // The file exists afterwards only if the row created it, so the missing-file row checks that
    // the failed overwrite created nothing.
    QCOMPARE(QFile::exists(path), !before.isEmpty());
    if (!before.isEmpty())
        QCOMPARE(readWholeFile(path), after);
}

void TestPlatform::messagesAreRecorded()
{
    // The recorder collects every message shown while it lives; answers holds the replies to
    // yes-no questions, used in order.
    MessageRecorder recorder;
    recorder.answers = {false};
    // A plain warning asks nothing and takes no answer, which is why the first question below
    // still gets false.
    showWarning(QStringLiteral("одно"));
    // The first question takes the only answer, false.
    QVERIFY(!showWarning(QStringLiteral("вопрос?"), MsgButtons::YesNo));
    // With the answers used up, the next question gets true.
    QVERIFY(showWarning(QStringLiteral("ещё?"), MsgButtons::YesNo));
    showNotice(QStringLiteral("внимание"));
    QCOMPARE(recorder.texts(), (QStringList{QStringLiteral("одно"), QStringLiteral("вопрос?"),
                                            QStringLiteral("ещё?"), QStringLiteral("внимание")}));
    // The message from showNotice is recorded as a Notice, separately from the warnings.
    QCOMPARE(recorder.messages.at(3).kind, MessageRecorder::Message::Notice);
}

void TestPlatform::mutexProbeLeavesNothing()
{
    const QString name = QStringLiteral("Velmo test mutex by probe");
    // The name must be free at the start, so a leftover mutex from an earlier run fails here.
    QVERIFY(!mutexExists(name));
    // Opening a mutex that does not exist fails and, like probing, does not create it.
    QVERIFY(!openNamedMutex(name));
    QVERIFY(!mutexExists(name));
    {
        auto held = createNamedMutex(name);
        QVERIFY(held);
        auto second = createNamedMutex(name); // creating an existing mutex gives another handle
        QVERIFY(second);
        QVERIFY(mutexExists(name));
        auto opened = openNamedMutex(name);
        QVERIFY(opened);
        held.reset();
        QVERIFY(mutexExists(name)); // the other handles keep it alive
    }
    // Leaving the block destroys second and opened; with no handle left, the mutex is gone.
    QVERIFY(!mutexExists(name));
}

void TestPlatform::mutexAcrossProcesses()
{
    const QString name = QStringLiteral("Velmo QEditor by Lorvat Software Development");
    QVERIFY(!mutexExists(name));
    QProcess child;
    // The child creates the mutex and holds it in its own process until it is killed.
    child.start(QStringLiteral(MUTEX_HOLDER), {name});
    QVERIFY(child.waitForStarted());
    // The child prints ready only after creating the mutex, so the probes below can rely on it
    // existing.
    QVERIFY(child.waitForReadyRead(10000));
    QCOMPARE(child.readLine().trimmed(), QByteArray("ready"));
    QVERIFY(mutexExists(name));
    QVERIFY(mutexExists(name)); // probing twice changes nothing
    child.kill();               // SIGKILL: no clean-up code runs in the child
    QVERIFY(child.waitForFinished(10000));
    // Even though no clean-up code ran, the mutex disappears with the process that held it.
    QVERIFY(!mutexExists(name));
}

void TestPlatform::startTogether(std::vector<std::unique_ptr<QProcess>> &processes, const QList<QStringList> &arguments)
{
    // The go file lives in its own temporary folder, which is removed when this function returns.
    QTemporaryDir dir;
    const QString go = dir.filePath(QStringLiteral("go"));
    for (const QStringList &args : arguments) {
        processes.push_back(std::make_unique<QProcess>());
        QStringList withGo = args;
        withGo.insert(args.size() - 1, go); // before the mutex name
        processes.back()->start(QStringLiteral(MUTEX_HOLDER), withGo);
    }
    for (auto &p : processes) {
        // QVERIFY and QCOMPARE here return only from startTogether, so callers must check
        // QTest::currentTestFailed afterwards.
        QVERIFY(p->waitForStarted());
        QVERIFY(p->waitForReadyRead(10000));
        QCOMPARE(p->readLine().trimmed(), QByteArray("ready"));
    }
    QFile goFile(go);
    QVERIFY(goFile.open(QIODevice::WriteOnly)); // every process spins until it sees this file
    goFile.close();
    // The processes have seen the file once they answer; the folder may then go.
    for (auto &p : processes)
        QVERIFY(p->waitForReadyRead(60000));
}

void TestPlatform::mutexStartsAtOnceRunOnce()
{
    // Two copies of a program started at the same instant: exactly one runs, every time.
    const QString name = QStringLiteral("Velmo by Lorvat Software Development");
    // Forty rounds give the race many chances to go wrong, where a single round could pass by
    // luck.
    constexpr int rounds = 40;
    for (int round = 0; round < rounds; ++round) {
        std::vector<std::unique_ptr<QProcess>> copies;
        // Each copy gets --start and the name; startTogether inserts the go path between them.
        startTogether(copies, {{"--start", name}, {"--start", name}});
        if (QTest::currentTestFailed())
            return;
        QStringList said;
        for (auto &p : copies)
            said.append(QString::fromLatin1(p->readLine().trimmed()));
        // Sorting makes the check independent of which process won.
        said.sort();
        QCOMPARE(said, (QStringList{"first", "second"}));
        for (auto &p : copies) {
            p->kill();
            QVERIFY(p->waitForFinished(10000));
        }
        // Both holders have been killed, so the mutex must be gone before the next round reuses
        // the name.
        QVERIFY(!mutexExists(name));
    }
}

void TestPlatform::mutexProbesAtOnce_data()
{
    // Each process runs its loop at the same instant as the others and says how many
    // of its probes (or starts) found the mutex; -1 where any count is right.
    QTest::addColumn<bool>("programRuns");
    QTest::addColumn<QList<QStringList>>("loops");
    QTest::addColumn<QList<int>>("found");
    // Each probing process makes 20000 probes, and each restarting process creates and closes the
    // mutex 5000 times.
    const QStringList probes{"--probe", "20000"};
    const QStringList restarts{"--restart", "5000"};
    // Probes alone must never create the mutex, so neither process ever finds it.
    QTest::addRow("two probes, no program") << false << QList<QStringList>{probes, probes} << QList<int>{0, 0};
    // The probe may catch the restarting process while it holds the mutex, so any count is right;
    // the restarter must find none, because probing leaves nothing behind.
    QTest::addRow("a probe beside starts") << false << QList<QStringList>{probes, restarts} << QList<int>{-1, 0};
    // While this test process holds the mutex, every probe of both processes finds it.
    QTest::addRow("two probes, the program runs")
        << true << QList<QStringList>{probes, probes} << QList<int>{20000, 20000};
}

void TestPlatform::mutexProbesAtOnce()
{
    QFETCH(bool, programRuns);
    QFETCH(QList<QStringList>, loops);
    QFETCH(QList<int>, found);
    const QString name = QStringLiteral("Velmo QEditor by Lorvat Software Development");
    // program is this test process's own handle, and it is null when the row has no running
    // program.
    std::unique_ptr<MutexHandle> program = programRuns ? createNamedMutex(name) : nullptr;
    // The mutex name goes last; startTogether inserts the go path just before it.
    for (QStringList &args : loops)
        args.append(name);
    std::vector<std::unique_ptr<QProcess>> processes;
    startTogether(processes, loops);
    // A failed check inside startTogether only leaves that function, so the failure is caught
    // here.
    if (QTest::currentTestFailed())
        return;
    for (int i = 0; i < int(processes.size()); ++i) {
        QVERIFY(processes[i]->waitForFinished(60000));
        // Exit code 0 means every loop ran, since mutex_holder returns 1 when a create fails.
        QCOMPARE(processes[i]->exitCode(), 0);
        // startTogether already read the ready line, so what remains on output is the single
        // count.
        const int count = processes[i]->readAllStandardOutput().trimmed().toInt();
        if (found[i] >= 0)
            QCOMPARE(count, found[i]);
    }
    // Dropping the last handle must remove the mutex, leaving nothing for the next row.
    program.reset();
    QVERIFY(!mutexExists(name));
}

QTEST_GUILESS_MAIN(TestPlatform)
#include "tst_platform.moc"
