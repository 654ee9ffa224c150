// The worksheet: the shuffle and its key, and vqetool print, whose PDF is read
// back as text (pdftotext of poppler-utils) the way a teacher's printer gets it.
#include "store/Question.h"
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

struct Run
{
    int status = -1;
    QByteArray out;
    QByteArray err;
};

Run runTool(const QString &program, const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM")); // vqetool picks its own
    p.setProcessEnvironment(env);
    p.start(program, args);
    p.waitForFinished(60000);
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

Run vqetool(const QStringList &args)
{
    return runTool(QStringLiteral(VQETOOL), args);
}

QByteArray cp1251(const QString &text)
{
    QStringEncoder encoder("windows-1251");
    return encoder.encode(text);
}

QString questionText(int n)
{
    return QStringLiteral("Вопрос %1: сколько будет %1 + %1? Ответь и отметь квадратик.").arg(n + 1);
}

// Every answer of the list is different from every other, so a line of the PDF
// names its question.
QStringList answersOf(int n, int count)
{
    QStringList answers{QStringLiteral("верно %1").arg(n + 1)};
    for (int k = 1; k < count; ++k)
        answers << QStringLiteral("неверно %1-%2").arg(n + 1).arg(k);
    return answers;
}

QByteArray picture(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return BmpBuilder(image).bits(24).build();
}

// A list of count questions with two to five answers; every third of the first
// 45 has a picture of the largest size a list holds.
QByteArray printableList(int count)
{
    ListFileBuilder list;
    list.info(cp1251(QStringLiteral("Сложение для 1 «Б» класса")), "");
    for (int n = 0; n < count; ++n) {
        const QByteArray answers = cp1251(answersOf(n, 2 + n % 4).join(QLatin1Char('|')));
        list.question(cp1251(questionText(n)), answers, n % 3 == 0 && n < 45 ? picture(480, 300, qRgb(40, 120, 200)) : QByteArray());
    }
    return list.build();
}

// The PDF's text, page by page.
QStringList pdfPages(const QString &pdf)
{
    const Run run = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                                                       QStringLiteral("-")});
    if (run.status != 0)
        return {};
    QStringList pages = QString::fromUtf8(run.out).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QStringList linesOf(const QString &page)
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
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.path() + QLatin1Char('/') + name;
        ListFileBuilder::writeFile(path, bytes);
        return path;
    }
    QTemporaryDir m_dir;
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
    QList<Question> questions;
    for (int n = 0; n < 50; ++n)
        questions.append(Question{QStringLiteral("q%1").arg(n), n % 2 == 0, QImage(), answers});
    const Worksheet sheet = makeWorksheet(QStringLiteral("Список"), questions, 7);
    QCOMPARE(sheet.title, QStringLiteral("Список"));
    QCOMPARE(sheet.questions.size(), questions.size());
    for (int n = 0; n < 50; ++n) {
        const WorksheetQuestion &q = sheet.questions[n];
        QCOMPARE(q.text, questions[n].text);
        QCOMPARE(q.hasPicture, n % 2 != 0);
        QStringList sorted = q.answers, original = answers;
        sorted.sort();
        original.sort();
        QCOMPARE(sorted, original);
        if (answers.isEmpty()) {
            QCOMPARE(q.rightPlace, -1);
            QCOMPARE(answerKeyLine(sheet, n), QStringLiteral("%1 — нет ответа").arg(n + 1));
        } else {
            QCOMPARE(q.answers.at(q.rightPlace), answers.first());
            QCOMPARE(answerKeyLine(sheet, n), QStringLiteral("%1 — %2").arg(n + 1).arg(answerLetter(q.rightPlace)));
        }
    }
}

void TestWorksheet::seedGivesTheSameSheet()
{
    QList<Question> questions;
    for (int n = 0; n < 20; ++n)
        questions.append(Question{QString::number(n), true, QImage(), {"1", "2", "3", "4", "5"}});
    const auto orders = [&](quint32 seed) {
        QList<QStringList> result;
        for (const WorksheetQuestion &q : makeWorksheet(QString(), questions, seed).questions)
            result << q.answers;
        return result;
    };
    QCOMPARE(orders(42), orders(42));
    QVERIFY(orders(42) != orders(43));
    // The right answer stands in every place somewhere: the shuffle is not a rotation of one.
    QSet<int> places;
    for (const WorksheetQuestion &q : makeWorksheet(QString(), questions, 42).questions)
        places.insert(q.rightPlace);
    QCOMPARE(places.size(), 5);
}

void TestWorksheet::letters()
{
    QCOMPARE((QStringList{answerLetter(0), answerLetter(1), answerLetter(2), answerLetter(3), answerLetter(4)}),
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
    const QString list = write("list.vqe", printableList(count));
    const QString pdf = m_dir.path() + "/sheet.pdf";
    const Run run = vqetool({"print", list, pdf, "--seed", "12345"});
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.status, 0);
    const QStringList pages = pdfPages(pdf);
    QVERIFY(pages.size() >= 2);
    QVERIFY(pages.first().contains(QStringLiteral("Сложение для 1 «Б» класса")));

    static const QRegularExpression answerLine(QStringLiteral("^(\\S\\)) (.+)$"));
    static const QRegularExpression keyLine(QStringLiteral("^(\\d+) — (\\S\\))$"));
    QHash<QString, QPair<QString, int>> letterOfAnswer; // answer -> its letter and page
    QHash<QString, int> pageOfText;
    QHash<int, QString> key;
    int firstKeyPage = -1;
    for (int p = 0; p < pages.size(); ++p) {
        const QStringList lines = linesOf(pages[p]);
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
            }
        }
        // A question's text wraps in its column: its lines follow each other.
        const QString joined = lines.join(QLatin1Char(' '));
        for (int n = 0; n < count; ++n)
            if (joined.contains(questionText(n)))
                pageOfText.insert(questionText(n), p);
        QVERIFY(lines.contains(QStringLiteral("Страница %1 из %2").arg(p + 1).arg(pages.size())));
    }
    QVERIFY(firstKeyPage > 0);
    QCOMPARE(key.size(), count);
    for (int n = 0; n < count; ++n) {
        const int page = pageOfText.value(questionText(n), -1);
        QVERIFY2(page >= 0 && page < firstKeyPage, qPrintable(questionText(n)));
        const QStringList answers = answersOf(n, 2 + n % 4);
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
    const QString list = write("list.vqe", printableList(12));
    const QString a = m_dir.path() + "/a.pdf", b = m_dir.path() + "/b.pdf", c = m_dir.path() + "/c.pdf";
    QCOMPARE(vqetool({"print", list, a, "--seed", "1"}).status, 0);
    QCOMPARE(vqetool({"print", "--seed", "1", list, b}).status, 0);
    QCOMPARE(vqetool({"print", list, c, "--seed", "2"}).status, 0);
    QCOMPARE(pdfPages(a), pdfPages(b));
    QVERIFY(pdfPages(a) != pdfPages(c));
}

void TestWorksheet::printRefuses_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");
    QByteArray damaged = printableList(3);
    ListFileBuilder::setLE32(damaged, ListFileBuilder::entryPos(damaged, 1) + 4, 0x7FFFFFFF);
    QTest::addRow("foreign file") << QByteArray("hello") << "имеет неправильный формат";
    QTest::addRow("newer version") << ListFileBuilder().version(3).build() << "не поддерживается";
    QTest::addRow("damaged record") << damaged << "повреждён";
    QTest::addRow("empty list") << ListFileBuilder().build() << "нет вопросов";
    QTest::addRow("missing file") << QByteArray() << "Невозможно прочитать";
}

// A file that cannot be printed whole writes nothing and leaves an old PDF as it was.
void TestWorksheet::printRefuses()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, message);
    const QString list = file.isEmpty() ? m_dir.path() + "/missing.vqe" : write("bad.vqe", file);
    const QString pdf = write("old.pdf", "old");
    const Run run = vqetool({"print", list, pdf});
    QCOMPARE(run.status, 1);
    QCOMPARE(run.out, QByteArray());
    QVERIFY2(QString::fromUtf8(run.err).contains(message), run.err.constData());
    QCOMPARE(ListFileBuilder::readFile(pdf), QByteArray("old"));
}

void TestWorksheet::printKeepsTheList()
{
    const QByteArray bytes = printableList(2);
    const QString list = write("list.vqe", bytes);
    const Run run = vqetool({"print", list, m_dir.path() + "/./list.vqe"});
    QCOMPARE(run.status, 2);
    QVERIFY2(QString::fromUtf8(run.err).startsWith(QStringLiteral("vqetool print: PDF-файл не может заменить сам список")),
             run.err.constData());
    QCOMPARE(ListFileBuilder::readFile(list), bytes);
}

void TestWorksheet::printUsage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("lead");
    const QString usage = QStringLiteral("Использование: vqetool print ФАЙЛ ВЫХОД.pdf [--questions 1-5,9] [--count N] [--variants N] "
                                                 "[--shuffle-questions] [--seed N]");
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
    const Run run = vqetool(args);
    QCOMPARE(run.status, status);
    const QString text = QString::fromUtf8(status == 0 ? run.out : run.err);
    QVERIFY2(text.startsWith(lead), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Использование: vqetool print ФАЙЛ ВЫХОД.pdf [--questions 1-5,9] [--count N] [--variants N] "
                                                 "[--shuffle-questions] [--seed N]")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("--seed N")), qPrintable(text));
}

QTEST_GUILESS_MAIN(TestWorksheet)
#include "tst_worksheet.moc"
