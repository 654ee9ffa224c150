// The worksheet: the shuffle and its key, and vqetool print, whose PDF is read
// back as text (pdftotext of poppler-utils) the way a teacher's printer gets it.
#include "store/VClasses.h"
#include "tests/store/BmpBuilder.h"
#include "tests/store/ListFileBuilder.h"
#include "worksheet/Worksheet.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct TRun
{
    int Status = -1;
    QByteArray Out;
    QByteArray Err;
};

TRun Run(const QString &program, const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM")); // vqetool picks its own
    p.setProcessEnvironment(env);
    p.start(program, args);
    p.waitForFinished(60000);
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

TRun Vqetool(const QStringList &args)
{
    return Run(QStringLiteral(VQETOOL), args);
}

QByteArray Cp1251(const QString &text)
{
    QStringEncoder encoder("windows-1251");
    return encoder.encode(text);
}

QString QuestionText(int n)
{
    return QStringLiteral("Вопрос %1: сколько будет %1 + %1? Ответь и отметь квадратик.").arg(n + 1);
}

// Every answer of the list is different from every other, so a line of the PDF
// names its question.
QStringList AnswersOf(int n, int count)
{
    QStringList answers{QStringLiteral("верно %1").arg(n + 1)};
    for (int k = 1; k < count; ++k)
        answers << QStringLiteral("неверно %1-%2").arg(n + 1).arg(k);
    return answers;
}

QByteArray Picture(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return TBmpBuilder(image).Bits(24).Build();
}

// A list of count questions with two to five answers; every third of the first
// 45 has a picture of the largest size a list holds.
QByteArray PrintableList(int count)
{
    TListFileBuilder list;
    list.Info(Cp1251(QStringLiteral("Сложение для 1 «Б» класса")), "");
    for (int n = 0; n < count; ++n) {
        const QByteArray answers = Cp1251(AnswersOf(n, 2 + n % 4).join(QLatin1Char('|')));
        list.Question(Cp1251(QuestionText(n)), answers, n % 3 == 0 && n < 45 ? Picture(480, 300, qRgb(40, 120, 200)) : QByteArray());
    }
    return list.Build();
}

// The PDF's text, page by page.
QStringList PdfPages(const QString &pdf)
{
    const TRun run = Run(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                                                       QStringLiteral("-")});
    if (run.Status != 0)
        return {};
    QStringList pages = QString::fromUtf8(run.Out).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QStringList LinesOf(const QString &page)
{
    QStringList lines;
    for (const QString &line : page.split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    return lines;
}

} // namespace

class TestWorksheet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void shuffleKeepsTheRightAnswer_data();
    void shuffleKeepsTheRightAnswer();
    void seedGivesTheSameSheet();
    void letters();
    void printReadsBack_data();
    void printReadsBack();
    void printIsReproducible();
    void printRefuses_data();
    void printRefuses();
    void printKeepsTheList();
    void printUsage_data();
    void printUsage();

private:
    QString Write(const QString &name, const QByteArray &bytes)
    {
        const QString path = FDir.path() + QLatin1Char('/') + name;
        TListFileBuilder::WriteFile(path, bytes);
        return path;
    }
    QTemporaryDir FDir;
};

void TestWorksheet::initTestCase()
{
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(),
             "pdftotext is missing: scripts/setup.sh installs poppler-utils");
}

void TestWorksheet::shuffleKeepsTheRightAnswer_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::addRow("one answer") << QStringList{"да"};
    QTest::addRow("two answers") << QStringList{"да", "нет"};
    QTest::addRow("five answers") << QStringList{"а", "б", "в", "г", "д"};
    QTest::addRow("equal wrong answers") << QStringList{"1", "2", "2"};
    QTest::addRow("no answer") << QStringList{};
}

void TestWorksheet::shuffleKeepsTheRightAnswer()
{
    QFETCH(QStringList, answers);
    QList<TVQuery> questions;
    for (int n = 0; n < 50; ++n)
        questions.append(TVQuery{QStringLiteral("q%1").arg(n), n % 2 == 0, QImage(), answers});
    const TWorksheet sheet = MakeWorksheet(QStringLiteral("Список"), questions, 7);
    QCOMPARE(sheet.Title, QStringLiteral("Список"));
    QCOMPARE(sheet.Questions.size(), questions.size());
    for (int n = 0; n < 50; ++n) {
        const TWorksheetQuestion &q = sheet.Questions[n];
        QCOMPARE(q.Text, questions[n].Text);
        QCOMPARE(q.HasPicture, n % 2 != 0);
        QStringList sorted = q.Answers, original = answers;
        sorted.sort();
        original.sort();
        QCOMPARE(sorted, original);
        if (answers.isEmpty()) {
            QCOMPARE(q.RightPlace, -1);
            QCOMPARE(AnswerKeyLine(sheet, n), QStringLiteral("%1 — нет ответа").arg(n + 1));
        } else {
            QCOMPARE(q.Answers.at(q.RightPlace), answers.first());
            QCOMPARE(AnswerKeyLine(sheet, n), QStringLiteral("%1 — %2").arg(n + 1).arg(AnswerLetter(q.RightPlace)));
        }
    }
}

void TestWorksheet::seedGivesTheSameSheet()
{
    QList<TVQuery> questions;
    for (int n = 0; n < 20; ++n)
        questions.append(TVQuery{QString::number(n), true, QImage(), {"1", "2", "3", "4", "5"}});
    const auto orders = [&](quint32 seed) {
        QList<QStringList> result;
        for (const TWorksheetQuestion &q : MakeWorksheet(QString(), questions, seed).Questions)
            result << q.Answers;
        return result;
    };
    QCOMPARE(orders(42), orders(42));
    QVERIFY(orders(42) != orders(43));
    // The right answer stands in every place somewhere: the shuffle is not a rotation of one.
    QSet<int> places;
    for (const TWorksheetQuestion &q : MakeWorksheet(QString(), questions, 42).Questions)
        places.insert(q.RightPlace);
    QCOMPARE(places.size(), 5);
}

void TestWorksheet::letters()
{
    QCOMPARE((QStringList{AnswerLetter(0), AnswerLetter(1), AnswerLetter(2), AnswerLetter(3), AnswerLetter(4)}),
             (QStringList{"а)", "б)", "в)", "г)", "д)"}));
}

void TestWorksheet::printReadsBack_data()
{
    QTest::addColumn<int>("count");
    QTest::addRow("one question") << 1;
    QTest::addRow("pages of questions") << 40;
    QTest::addRow("key over two pages") << 300;
}

// Every question, all its answers and its key line are in the PDF; a question
// stands whole on one page, the key on pages of its own after the questions, and
// each key line names the letter printed before the right answer.
void TestWorksheet::printReadsBack()
{
    QFETCH(int, count);
    const QString list = Write("list.vqe", PrintableList(count));
    const QString pdf = FDir.path() + "/sheet.pdf";
    const TRun run = Vqetool({"print", list, pdf, "--seed", "12345"});
    QCOMPARE(run.Err, QByteArray());
    QCOMPARE(run.Status, 0);
    const QStringList pages = PdfPages(pdf);
    QVERIFY(pages.size() >= 2);
    QVERIFY(pages.first().contains(QStringLiteral("Сложение для 1 «Б» класса")));

    static const QRegularExpression answerLine(QStringLiteral("^(\\S\\)) (.+)$"));
    // The reader may join the number with the text beside it: "10. Вопрос 10: ...".
    static const QRegularExpression questionLine(QStringLiteral("^(?:\\d+\\.\\s+)?(Вопрос .+)$"));
    static const QRegularExpression keyLine(QStringLiteral("^(\\d+) — (\\S\\))$"));
    QHash<QString, QPair<QString, int>> letterOfAnswer; // answer -> its letter and page
    QHash<QString, int> pageOfText;
    QHash<int, QString> key;
    int firstKeyPage = -1;
    for (int p = 0; p < pages.size(); ++p) {
        const QStringList lines = LinesOf(pages[p]);
        const bool keyPage = lines.first() == QStringLiteral("Ответы");
        if (keyPage && firstKeyPage < 0)
            firstKeyPage = p;
        QVERIFY2(!keyPage || firstKeyPage >= 0, "questions after the key");
        for (const QString &line : lines) {
            if (const QRegularExpressionMatch m = keyLine.match(line); m.hasMatch()) {
                QVERIFY2(keyPage, qPrintable(line));
                key.insert(m.captured(1).toInt(), m.captured(2));
            } else if (const QRegularExpressionMatch a = answerLine.match(line); a.hasMatch()) {
                letterOfAnswer.insert(a.captured(2), {a.captured(1), p});
            } else if (const QRegularExpressionMatch q = questionLine.match(line); q.hasMatch()) {
                pageOfText.insert(q.captured(1), p);
            }
        }
        QVERIFY(lines.contains(QStringLiteral("Страница %1 из %2").arg(p + 1).arg(pages.size())));
    }
    QVERIFY(firstKeyPage > 0);
    QCOMPARE(key.size(), count);
    for (int n = 0; n < count; ++n) {
        const int page = pageOfText.value(QuestionText(n), -1);
        QVERIFY2(page >= 0 && page < firstKeyPage, qPrintable(QuestionText(n)));
        const QStringList answers = AnswersOf(n, 2 + n % 4);
        QSet<QString> letters;
        for (const QString &answer : answers) {
            QVERIFY2(letterOfAnswer.contains(answer), qPrintable(answer));
            QCOMPARE(letterOfAnswer[answer].second, page); // never split from its question
            letters.insert(letterOfAnswer[answer].first);
        }
        QCOMPARE(letters.size(), answers.size()); // а), б), ... each once
        QCOMPARE(key.value(n + 1), letterOfAnswer[answers.first()].first);
    }
}

void TestWorksheet::printIsReproducible()
{
    const QString list = Write("list.vqe", PrintableList(12));
    const QString a = FDir.path() + "/a.pdf", b = FDir.path() + "/b.pdf", c = FDir.path() + "/c.pdf";
    QCOMPARE(Vqetool({"print", list, a, "--seed", "1"}).Status, 0);
    QCOMPARE(Vqetool({"print", "--seed", "1", list, b}).Status, 0);
    QCOMPARE(Vqetool({"print", list, c, "--seed", "2"}).Status, 0);
    QCOMPARE(PdfPages(a), PdfPages(b));
    QVERIFY(PdfPages(a) != PdfPages(c));
}

void TestWorksheet::printRefuses_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");
    QByteArray damaged = PrintableList(3);
    TListFileBuilder::SetLE32(damaged, TListFileBuilder::EntryPos(damaged, 1) + 4, 0x7FFFFFFF);
    QTest::addRow("foreign file") << QByteArray("hello") << "имеет неправильный формат";
    QTest::addRow("newer version") << TListFileBuilder().Version(3).Build() << "не поддерживается";
    QTest::addRow("damaged record") << damaged << "повреждён";
    QTest::addRow("empty list") << TListFileBuilder().Build() << "нет вопросов";
    QTest::addRow("missing file") << QByteArray() << "Невозможно прочитать";
}

// A file that cannot be printed whole writes nothing and leaves an old PDF as it was.
void TestWorksheet::printRefuses()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, message);
    const QString list = file.isEmpty() ? FDir.path() + "/missing.vqe" : Write("bad.vqe", file);
    const QString pdf = Write("old.pdf", "old");
    const TRun run = Vqetool({"print", list, pdf});
    QCOMPARE(run.Status, 1);
    QCOMPARE(run.Out, QByteArray());
    QVERIFY2(QString::fromUtf8(run.Err).contains(message), run.Err.constData());
    QCOMPARE(TListFileBuilder::ReadFile(pdf), QByteArray("old"));
}

void TestWorksheet::printKeepsTheList()
{
    const QByteArray bytes = PrintableList(2);
    const QString list = Write("list.vqe", bytes);
    const TRun run = Vqetool({"print", list, FDir.path() + "/./list.vqe"});
    QCOMPARE(run.Status, 2);
    QVERIFY2(QString::fromUtf8(run.Err).startsWith(QStringLiteral("vqetool print: PDF-файл не может заменить сам список")),
             run.Err.constData());
    QCOMPARE(TListFileBuilder::ReadFile(list), bytes);
}

void TestWorksheet::printUsage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("lead");
    const QString usage = QStringLiteral("Использование: vqetool print ФАЙЛ ВЫХОД.pdf [--seed N]");
    QTest::addRow("--help") << QStringList{"print", "--help"} << 0 << usage;
    QTest::addRow("without an output") << QStringList{"print", "a.vqe"} << 2 << "vqetool print: не хватает параметров";
    QTest::addRow("three files") << QStringList{"print", "a.vqe", "b.pdf", "c.pdf"} << 2
                                 << "vqetool print: нужны файл списка и имя PDF-файла";
    QTest::addRow("bad seed") << QStringList{"print", "a.vqe", "b.pdf", "--seed", "-1"} << 2
                              << "vqetool print: число для --seed задано неверно";
    QTest::addRow("seed twice") << QStringList{"print", "a.vqe", "b.pdf", "--seed", "1", "--seed", "2"} << 2
                                << "vqetool print: повторный или неполный параметр --seed";
    QTest::addRow("seed without a number") << QStringList{"print", "a.vqe", "b.pdf", "--seed"} << 2
                                           << "vqetool print: повторный или неполный параметр --seed";
}

void TestWorksheet::printUsage()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, lead);
    const TRun run = Vqetool(args);
    QCOMPARE(run.Status, status);
    const QString text = QString::fromUtf8(status == 0 ? run.Out : run.Err);
    QVERIFY2(text.startsWith(lead), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Использование: vqetool print ФАЙЛ ВЫХОД.pdf [--seed N]")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("--seed N")), qPrintable(text));
}

QTEST_GUILESS_MAIN(TestWorksheet)
#include "tst_worksheet.moc"
