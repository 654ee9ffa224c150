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

struct TRun
{
    int Status = -1;
    QByteArray Out;
    QByteArray Err;
};

TRun Vqetool(const QStringList &args)
{
    QProcess p;
    // Run as a maintainer would, without the test's runtime folder.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VQETOOL), args);
    p.waitForFinished(20000);
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

QByteArray Picture8()
{
    QImage img(6, 4, QImage::Format_RGB32);
    img.fill(qRgb(255, 0, 0));
    return TBmpBuilder(img).Bits(8).Palette({qRgb(255, 0, 0)}).Build();
}

QByteArray GoodList()
{
    return TListFileBuilder()
        .Version(1)
        .Info("\xD7\xE8\xF1\xEB\xE0", "\xEE\xF2 1\r\n\xE4\xEE 10") // Числа, от 1\r\nдо 10
        .Question("1+1?", "2|3||4")
        .Question("\xCA\xF2\xEE?", "\xEA\xEE\xF2", Picture8()) // Кто?, кот
        .Build();
}

int LineCount(const QByteArray &text)
{
    return int(text.count('\n'));
}

} // namespace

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
    void checkLimitsItsReport_data();
    void checkLimitsItsReport();
    void usage();

private:
    QString Write(const QString &name, const QByteArray &bytes)
    {
        const QString path = FDir.path() + QLatin1Char('/') + name;
        TListFileBuilder::WriteFile(path, bytes);
        return path;
    }
    QTemporaryDir FDir;
};

void TestVqetool::dumpPrintsTheList()
{
    const QString path = Write("good.vqe", GoodList());
    const TRun run = Vqetool({"dump", path});
    QCOMPARE(run.Status, 0);
    QCOMPARE(run.Err, QByteArray());
    QJsonParseError error;
    const QJsonObject dump = QJsonDocument::fromJson(run.Out, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(dump["version"].toInt(), 1);
    QCOMPARE(dump["name"].toString(), QStringLiteral("Числа"));
    QCOMPARE(dump["comment"].toString(), QStringLiteral("от 1\r\nдо 10"));
    const QJsonArray questions = dump["questions"].toArray();
    QCOMPARE(questions.size(), 2);
    QCOMPARE(questions[0].toObject()["text"].toString(), QStringLiteral("1+1?"));
    QCOMPARE(questions[0].toObject()["answers"].toArray(), (QJsonArray{"2", "3", "", "4"}));
    QVERIFY(questions[0].toObject()["picture"].isNull());
    QCOMPARE(questions[1].toObject()["answers"].toArray(), QJsonArray{"кот"});
    QCOMPARE(questions[1].toObject()["picture"].toObject(),
             (QJsonObject{{"width", 6}, {"height", 4}, {"bits", 8}}));
    QCOMPARE(TListFileBuilder::ReadFile(path), GoodList()); // read only, never upgraded
    // The keys stand in the documented order, which a parser does not show.
    const QByteArray keyOrder[] = {"\"version\"", "\"name\"", "\"comment\"", "\"questions\"", "\"text\"",
                                   "\"answers\"", "\"picture\"", "\"text\"", "\"answers\"", "\"picture\"",
                                   "\"width\"", "\"height\"", "\"bits\""};
    qsizetype at = 0;
    for (const QByteArray &key : keyOrder) {
        at = run.Out.indexOf(key, at);
        QVERIFY2(at >= 0, key.constData());
    }
}

void TestVqetool::dumpFails_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");
    QByteArray damaged = GoodList();
    TListFileBuilder::SetLE32(damaged, TListFileBuilder::EntryPos(damaged, 1) + 4, 0x7FFFFFFF);
    QTest::addRow("foreign file") << QByteArray("hello") << "имеет неправильный формат";
    QTest::addRow("newer version") << TListFileBuilder().Version(3).Build() << "не поддерживается";
    QTest::addRow("damaged record") << damaged << "повреждён";
    QTest::addRow("missing file") << QByteArray() << "Невозможно прочитать";
}

void TestVqetool::dumpFails()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, message);
    const QString path = file.isEmpty() ? FDir.path() + "/missing.vqe" : Write("bad.vqe", file);
    const TRun run = Vqetool({"dump", path});
    QCOMPARE(run.Status, 1);
    QCOMPARE(run.Out, QByteArray());
    QCOMPARE(LineCount(run.Err), 1);
    QVERIFY2(QString::fromUtf8(run.Err).contains(message), run.Err.constData());
    QVERIFY(QString::fromUtf8(run.Err).contains(path));
}

void TestVqetool::checkSoundFiles()
{
    const TRun run = Vqetool({"check", Write("a.vqe", GoodList()), Write("b.vqe", TListFileBuilder().Build())});
    QCOMPARE(run.Status, 0);
    QCOMPARE(run.Out, QByteArray());
}

void TestVqetool::checkReportsEveryProblem()
{
    QByteArray twoBad = TListFileBuilder().Question("a", "b").Question("c", "d", Picture8()).Question("e", "f").Build();
    using B = TListFileBuilder;
    B::SetLE32(twoBad, B::EntryPos(twoBad, 0), quint32(twoBad.size() + 5)); // record past the end
    B::SetLE32(twoBad, B::RecordPos(twoBad, 1) + 3 + 14 + 4, 0);           // picture width 0
    twoBad.append("xyz");                                                    // index cut short
    twoBad[24] = char(60);                                                   // name longer than 50
    const QString good = Write("good.vqe", GoodList());
    const QString bad = Write("bad.vqe", twoBad);
    const QString foreign = Write("foreign.vqe", "nothing");
    const TRun run = Vqetool({"check", good, bad, foreign});
    QCOMPARE(run.Status, 1);
    const QStringList lines = QString::fromUtf8(run.Out).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 5);
    for (int i = 0; i < 4; ++i)
        QVERIFY2(lines[i].contains(bad), qPrintable(lines[i]));
    QVERIFY(lines[4].contains(foreign));
    QVERIFY(!run.Out.contains(good.toUtf8()));
}

void TestVqetool::checkRefusesWhatTheEditorRefuses()
{
    // Three index entries share one record: each question reads, the list does not load.
    QByteArray shared = TListFileBuilder().Question(QByteArray(40, 'q'), "a").Build();
    const QByteArray entry = shared.right(12);
    shared.append(entry).append(entry);
    const QString path = Write("shared.vqe", shared);
    const TRun dump = Vqetool({"dump", path});
    QCOMPARE(dump.Status, 1);
    const TRun run = Vqetool({"check", path});
    QCOMPARE(run.Status, 1);
    QCOMPARE(LineCount(run.Out), 1);
    QVERIFY(QString::fromUtf8(run.Out).contains(path));
}

void TestVqetool::checkLimitsItsReport_data()
{
    QTest::addColumn<int>("zeroedEntries"); // each points into the header: one problem apiece
    QTest::addColumn<QString>("lastLine");  // "" when every problem has a line of its own
    QTest::addRow("20 problems, all shown") << 20 << "";
    QTest::addRow("21 problems") << 21 << "И ещё 1 ошибка в файле ~.";
    QTest::addRow("23 problems") << 23 << "И ещё 3 ошибки в файле ~.";
    QTest::addRow("31 problems") << 31 << "И ещё 11 ошибок в файле ~.";
    QTest::addRow("2.4 MB zeroed index") << 200000 << "И ещё 199980 ошибок в файле ~.";
}

void TestVqetool::checkLimitsItsReport()
{
    QFETCH(int, zeroedEntries);
    QFETCH(QString, lastLine);
    const QString path = Write("zeroed.vqe", GoodList() + QByteArray(zeroedEntries * 12, '\0'));
    const TRun run = Vqetool({"check", path, Write("good.vqe", GoodList())});
    QCOMPARE(run.Status, 1);
    QCOMPARE(run.Err, QByteArray());
    const QStringList lines = QString::fromUtf8(run.Out).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), lastLine.isEmpty() ? 20 : 21);
    for (int i = 0; i < 20; ++i)
        QCOMPARE(lines[i], QStringLiteral("Файл %1 повреждён: вопрос %2 выходит за пределы файла.").arg(path).arg(i + 3));
    if (!lastLine.isEmpty())
        QCOMPARE(lines.last(), lastLine.replace('~', path));
}

void TestVqetool::usage()
{
    QCOMPARE(Vqetool({}).Status, 2);
    QCOMPARE(Vqetool({"frobnicate"}).Status, 2);
    QCOMPARE(Vqetool({"dump"}).Status, 2);
    QCOMPARE(Vqetool({"check"}).Status, 2);
}

QTEST_GUILESS_MAIN(TestVqetool)
#include "tst_vqetool.moc"
