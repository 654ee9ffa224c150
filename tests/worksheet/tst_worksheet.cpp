// The worksheet: the shuffle and its key, and vqetool print, whose PDF is read
// back as text (pdftotext of poppler-utils) the way a teacher's printer gets it.
#include "PdfText.h"
#include "store/Question.h"
#include "tests/store/BmpBuilder.h"
#include "tests/store/ListFileBuilder.h"
#include "worksheet/Worksheet.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The builder takes the list's texts as bytes, so every text is encoded to windows-1251 before it
// is handed over.
QByteArray cp1251(const QString &text)
{
    QStringEncoder encoder("windows-1251");
    return encoder.encode(text);
}

QString questionText(int n)
{
    // Numbered from 1 with the same number in all three places: n = 0 gives "Вопрос 1: сколько
    // будет 1 + 1? …"; the colon after the number keeps "Вопрос 1:" from matching inside "Вопрос
    // 11:".
    return QStringLiteral("Вопрос %1: сколько будет %1 + %1? Ответь и отметь квадратик.").arg(n + 1);
}

// Every answer of the list is different from every other, so a line of the PDF
// names its question.
QStringList answersOf(int n, int count)
{
    // The first answer is the right one; n = 2 with count 3 gives "верно 3", "неверно 3-1",
    // "неверно 3-2".
    QStringList answers{QStringLiteral("верно %1").arg(n + 1)};
    for (int k = 1; k < count; ++k)
        answers << QStringLiteral("неверно %1-%2").arg(n + 1).arg(k);
    return answers;
}

QByteArray picture(int width, int height, QRgb colour)
{
    // One solid colour, written as a 24-bit BMP.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return BmpBuilder(image).bits(24).build();
}

// A list of count questions with two to five answers; every third of the first
// 45 has a picture of the largest size a list holds.
QByteArray printableList(int count)
{
    // Answer counts cycle 2, 3, 4, 5 with n; pictures go to n = 0, 3, …, 42, fifteen in all;
    // answers are joined with '|' before encoding.
    ListFileBuilder list;
    list.info(cp1251(QStringLiteral("Сложение для 1 «Б» класса")), "");
    for (int n = 0; n < count; ++n) {
        const QByteArray answers = cp1251(answersOf(n, 2 + n % 4).join(QLatin1Char('|')));
        list.question(cp1251(questionText(n)), answers, n % 3 == 0 && n < 45 ? picture(480, 300, qRgb(40, 120, 200)) : QByteArray());
    }
    return list.build();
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
    void choosesTheQuestions_data();
    void choosesTheQuestions();
    void variantsDiffer_data();
    void variantsDiffer();
    void printReadsBack_data();
    void printReadsBack();
    void printIsReproducible();
    void printRefuses_data();
    void printRefuses();
    void printKeepsTheList();
    void printUsage_data();
    void printUsage();
    void printVariantsReadBack();
    void printRefusesTheChoice_data();
    void printRefusesTheChoice();

private:
    // Every test writes into the same temporary folder, so a second write of one name replaces the
    // first.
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
    // Without pdftotext every print test would fail on reading back, so the whole run stops here
    // with the hint from PdfToTextMissing.
    QVERIFY2(havePdfToText(), PdfToTextMissing);
}

void TestWorksheet::shuffleKeepsTheRightAnswer_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::addRow("one answer") << QStringList{"да"};
    QTest::addRow("two answers") << QStringList{"да", "нет"};
    QTest::addRow("five answers") << QStringList{"а", "б", "в", "г", "д"};
    // Two equal wrong answers: the shuffle must keep both copies, which the sorted comparison
    // below catches.
    QTest::addRow("equal wrong answers") << QStringList{"1", "2", "2"};
    // With no answers there is no right place: rightPlace is -1 and the key line says «нет
    // ответа».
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
        // Sorting both lists checks that the shuffled answers are the list's own, duplicates
        // included, in any order.
        QStringList sorted = q.answers, original = answers;
        sorted.sort();
        original.sort();
        QCOMPARE(sorted, original);
        if (answers.isEmpty()) {
            QCOMPARE(q.rightPlace, -1);
            QCOMPARE(answerKeyLine(sheet, n), QStringLiteral("%1 — нет ответа").arg(n + 1));
        } else {
            QCOMPARE(q.answers.at(q.rightPlace), answers.first());
            // The key names the letter of the right place: rightPlace 2 for the third question
            // gives "3 — в)".
            QCOMPARE(answerKeyLine(sheet, n), QStringLiteral("%1 — %2").arg(n + 1).arg(answerLetter(q.rightPlace)));
        }
    }
}

void TestWorksheet::seedGivesTheSameSheet()
{
    QList<Question> questions;
    for (int n = 0; n < 20; ++n)
        questions.append(Question{QString::number(n), true, QImage(), {"1", "2", "3", "4", "5"}});
    // Collects every question's answer order for one seed.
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
    // Twenty questions of five answers each; five distinct places mean the right answer landed in
    // each of places 0 to 4 at least once.
    QCOMPARE(places.size(), 5);
}

void TestWorksheet::letters()
{
    QCOMPARE((QStringList{answerLetter(0), answerLetter(1), answerLetter(2), answerLetter(3), answerLetter(4)}),
             (QStringList{"а)", "б)", "в)", "г)", "д)"}));
}

void TestWorksheet::choosesTheQuestions_data()
{
    QTest::addColumn<QList<int>>("questions");
    QTest::addColumn<int>("randomCount");
    QTest::addColumn<QList<int>>("among"); // the places the sheet's questions are drawn from
    QTest::addColumn<int>("count");
    const QList<int> all{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Places here count from 0; an empty list means all ten questions.
    QTest::addRow("all") << QList<int>{} << 0 << all << 10;
    // 7, 2, 2, 9 keeps 2, 7 and 9 once each, in list order.
    QTest::addRow("chosen, in list order, each once") << QList<int>{7, 2, 2, 9} << 0 << QList<int>{2, 7, 9} << 3;
    // Places 10 and 12 lie past a list of ten and are dropped without complaint.
    QTest::addRow("places past the list left out") << QList<int>{3, 10, 12} << 0 << QList<int>{3} << 1;
    QTest::addRow("drawn at random") << QList<int>{} << 4 << all << 4;
    QTest::addRow("drawn of the chosen") << QList<int>{1, 3, 5, 7, 9} << 2 << QList<int>{1, 3, 5, 7, 9} << 2;
    // Drawing 5 of only 2 chosen gives those 2, the same for every seed.
    QTest::addRow("more drawn than chosen") << QList<int>{1, 3} << 5 << QList<int>{1, 3} << 2;
}

// The sheet holds the questions chosen, in list order, each with its own text and
// answers, and knows where each came from (its picture is asked for by it).
void TestWorksheet::choosesTheQuestions()
{
    QFETCH(QList<int>, questions);
    QFETCH(int, randomCount);
    QFETCH(QList<int>, among);
    QFETCH(int, count);
    QList<Question> list;
    for (int n = 0; n < 10; ++n)
        list.append(Question{questionText(n), n % 2 == 0, QImage(), answersOf(n, 3)});
    WorksheetChoice choice;
    choice.questions = questions;
    choice.randomCount = randomCount;
    QSet<QList<int>> draws;
    // Twenty seeds, each giving one sheet without a variant heading.
    for (quint32 seed = 1; seed <= 20; ++seed) {
        const QList<Worksheet> sheets = makeWorksheets(QStringLiteral("Список"), list, choice, seed);
        QCOMPARE(sheets.size(), 1);
        QCOMPARE(sheets.first().variant, QString());
        QList<int> sources;
        for (const WorksheetQuestion &q : sheets.first().questions) {
            QVERIFY(among.contains(q.source));
            QCOMPARE(q.text, list.at(q.source).text);
            QCOMPARE(q.answers.at(q.rightPlace), list.at(q.source).answers.first());
            QCOMPARE(q.hasPicture, q.source % 2 != 0);
            sources << q.source;
        }
        QCOMPARE(sources.size(), count);
        QList<int> sorted = sources;
        std::sort(sorted.begin(), sorted.end());
        // A sorted copy equal to the original shows the questions keep list order even when drawn
        // at random.
        QCOMPARE(sources, sorted);
        // A set of the same size shows no question appears twice.
        QCOMPARE(QSet<int>(sources.begin(), sources.end()).size(), count);
        draws.insert(sources);
    }
    // Drawn at random: another seed, other questions.
    QCOMPARE(draws.size() > 1, randomCount > 0 && randomCount < among.size());
    // Everything printed alone is the sheet of old.
    if (questions.isEmpty() && randomCount == 0) {
        // With nothing chosen and nothing drawn, makeWorksheets with seed 7 must give the same
        // answer orders as makeWorksheet with seed 7.
        const Worksheet old = makeWorksheet(QStringLiteral("Список"), list, 7);
        const Worksheet sheet = makeWorksheets(QStringLiteral("Список"), list, choice, 7).first();
        for (int n = 0; n < 10; ++n)
            QCOMPARE(sheet.questions[n].answers, old.questions[n].answers);
    }
}

void TestWorksheet::variantsDiffer_data()
{
    QTest::addColumn<int>("variants");
    QTest::addColumn<bool>("shuffleQuestions");
    QTest::addRow("two") << 2 << false;
    QTest::addRow("three, questions shuffled") << 3 << true;
    QTest::addRow("six, questions shuffled") << 6 << true;
    QTest::addRow("as many as allowed") << MaxWorksheetVariants << false;
}

// Each copy is headed with its number and holds the same questions; no two
// copies give a question of four answers in one order, and its right answer moves
// from copy to copy; the questions keep list order unless shuffled, then each copy
// has an order of its own.
void TestWorksheet::variantsDiffer()
{
    QFETCH(int, variants);
    QFETCH(bool, shuffleQuestions);
    QList<Question> list;
    for (int n = 0; n < 8; ++n)
        list.append(Question{questionText(n), true, QImage(), answersOf(n, 4)});
    WorksheetChoice choice;
    choice.variants = variants;
    choice.shuffleQuestions = shuffleQuestions;
    const QList<Worksheet> sheets = makeWorksheets(QStringLiteral("Список"), list, choice, 99);
    QCOMPARE(sheets.size(), variants);
    QHash<int, QList<QStringList>> orders; // of each question, its answers in each copy
    QSet<QList<int>> questionOrders;
    for (int v = 0; v < variants; ++v) {
        const Worksheet &sheet = sheets[v];
        QCOMPARE(sheet.variant, QStringLiteral("Вариант %1").arg(v + 1));
        QCOMPARE(answerKeyTitle(sheet), QStringLiteral("Ответы — Вариант %1").arg(v + 1));
        QList<int> order;
        for (const WorksheetQuestion &q : sheet.questions) {
            QCOMPARE(q.answers.at(q.rightPlace), list.at(q.source).answers.first());
            order << q.source;
            const QList<QStringList> &earlier = orders[q.source];
            // Beyond 24 copies some order must repeat, so uniqueness and the moving right answer
            // are checked only up to 24.
            if (variants <= 24) { // 4! orders of four answers
                QVERIFY2(!earlier.contains(q.answers), qPrintable(q.text));
                if (!earlier.isEmpty())
                    QVERIFY(earlier.last().indexOf(list.at(q.source).answers.first()) != q.rightPlace);
            }
            orders[q.source] << q.answers;
        }
        QList<int> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(sorted, (QList<int>{0, 1, 2, 3, 4, 5, 6, 7}));
        // Unshuffled, this demands list order; shuffled, both sides are equal, and the count of
        // distinct orders below does the checking.
        QCOMPARE(order == sorted, !shuffleQuestions || order == sorted);
        questionOrders.insert(order);
    }
    // Shuffled, every copy has its own order, so there are as many orders as copies; otherwise
    // only one.
    QCOMPARE(questionOrders.size(), shuffleQuestions ? variants : 1);
    // A single sheet without a variant is keyed under the bare «Ответы».
    QCOMPARE(answerKeyTitle(makeWorksheet(QStringLiteral("Список"), list, 1)), QStringLiteral("Ответы"));
}

void TestWorksheet::printReadsBack_data()
{
    QTest::addColumn<int>("count");
    QTest::addRow("one question") << 1;
    QTest::addRow("pages of questions") << 40;
    // Three hundred key lines are enough to fill more than one key page.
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
    // Empty stderr and status 0 together mean the print went through without a warning.
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.status, 0);
    const QStringList pages = pdfPages(pdf);
    // At least one page of questions and one of the key.
    QVERIFY(pages.size() >= 2);
    QVERIFY(pages.first().contains(QStringLiteral("Сложение для 1 «Б» класса")));

    // An answer line is one letter, ')', a space and the answer; a key line is a number, an em
    // dash and such a letter.
    static const QRegularExpression answerLine(QStringLiteral("^(\\S\\)) (.+)$"));
    static const QRegularExpression keyLine(QStringLiteral("^(\\d+) — (\\S\\))$"));
    QHash<QString, QPair<QString, int>> letterOfAnswer; // answer -> its letter and page
    QHash<QString, int> pageOfText;
    QHash<int, QString> key;
    int firstKeyPage = -1;
    for (int p = 0; p < pages.size(); ++p) {
        const QStringList lines = linesOf(pages[p]);
        // A page whose first non-empty line is «Ответы» is a key page.
        const bool keyPage = lines.first() == QStringLiteral("Ответы");
        if (keyPage && firstKeyPage < 0)
            firstKeyPage = p;
        QVERIFY2(!keyPage || firstKeyPage >= 0, "questions after the key");
        for (const QString &line : lines) {
            if (const QRegularExpressionMatch m = keyLine.match(line); m.hasMatch()) {
                // Key lines may stand only on key pages.
                QVERIFY2(keyPage, qPrintable(line));
                key.insert(m.captured(1).toInt(), m.captured(2));
            } else if (const QRegularExpressionMatch a = answerLine.match(line); a.hasMatch()) {
                // Every answer text differs from the others, so it identifies its line; the page
                // is kept to check it shares the page of its question.
                letterOfAnswer.insert(a.captured(2), {a.captured(1), p});
            }
        }
        // A question's text wraps in its column: its lines follow each other.
        const QString joined = lines.join(QLatin1Char(' '));
        for (int n = 0; n < count; ++n)
            if (joined.contains(questionText(n)))
                pageOfText.insert(questionText(n), p);
        // Every page, question or key, carries its own footer "Страница p из N".
        QVERIFY(lines.contains(QStringLiteral("Страница %1 из %2").arg(p + 1).arg(pages.size())));
    }
    // Above 0, so at least one page of questions precedes the key.
    QVERIFY(firstKeyPage > 0);
    QCOMPARE(key.size(), count);
    for (int n = 0; n < count; ++n) {
        const int page = pageOfText.value(questionText(n), -1);
        // A question found on no page gives -1 and fails here, as does one found on a key page.
        QVERIFY2(page >= 0 && page < firstKeyPage, qPrintable(questionText(n)));
        const QStringList answers = answersOf(n, 2 + n % 4);
        QSet<QString> letters;
        for (const QString &answer : answers) {
            QVERIFY2(letterOfAnswer.contains(answer), qPrintable(answer));
            QCOMPARE(letterOfAnswer[answer].second, page); // never split from its question
            letters.insert(letterOfAnswer[answer].first);
        }
        QCOMPARE(letters.size(), answers.size()); // а), б), ... each once
        // The key for question n + 1 must name the letter printed before its first, right answer.
        QCOMPARE(key.value(n + 1), letterOfAnswer[answers.first()].first);
    }
}

void TestWorksheet::printIsReproducible()
{
    const QString list = write("list.vqe", printableList(12));
    const QString a = m_dir.path() + "/a.pdf", b = m_dir.path() + "/b.pdf", c = m_dir.path() + "/c.pdf";
    QCOMPARE(vqetool({"print", list, a, "--seed", "1"}).status, 0);
    // The same seed with the options in another order must give the same text; a different seed
    // must not.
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
    // Overwrites four bytes at offset 4 of the second entry so that this record cannot be read.
    ListFileBuilder::setLE32(damaged, ListFileBuilder::entryPos(damaged, 1) + 4, 0x7FFFFFFF);
    QTest::addRow("foreign file") << QByteArray("hello") << "имеет неправильный формат";
    QTest::addRow("newer version") << ListFileBuilder().version(3).build() << "не поддерживается";
    QTest::addRow("damaged record") << damaged << "повреждён";
    QTest::addRow("empty list") << ListFileBuilder().build() << "нет вопросов";
    // An empty file marks the missing-file row: printRefuses then names a path it never writes.
    QTest::addRow("missing file") << QByteArray() << "Невозможно прочитать";
}

// A file that cannot be printed whole writes nothing and leaves an old PDF as it was.
void TestWorksheet::printRefuses()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, message);
    const QString list = file.isEmpty() ? m_dir.path() + "/missing.vqe" : write("bad.vqe", file);
    // An old PDF holding "old" shows afterwards whether the refusal touched the output.
    const QString pdf = write("old.pdf", "old");
    const Run run = vqetool({"print", list, pdf});
    // Status 1 is a file that cannot be printed, with nothing on stdout.
    QCOMPARE(run.status, 1);
    QCOMPARE(run.out, QByteArray());
    QVERIFY2(QString::fromUtf8(run.err).contains(message), run.err.constData());
    QCOMPARE(ListFileBuilder::readFile(pdf), QByteArray("old"));
}

void TestWorksheet::printKeepsTheList()
{
    const QByteArray bytes = printableList(2);
    const QString list = write("list.vqe", bytes);
    // "/./list.vqe" is the list itself under a different path string; the tool must still refuse
    // with status 2 and leave the list's bytes unchanged.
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
    // Help exits with 0 and prints the usage; every wrong call exits with 2 and a leading message.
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
    // Help goes to stdout, the messages of a wrong call to stderr.
    const QString text = QString::fromUtf8(status == 0 ? run.out : run.err);
    QVERIFY2(text.startsWith(lead), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Использование: vqetool print ФАЙЛ ВЫХОД.pdf [--questions 1-5,9] [--count N] [--variants N] "
                                                 "[--shuffle-questions] [--seed N]")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("--seed N")), qPrintable(text));
}

// Three copies of five questions chosen, their questions shuffled: each copy
// holds those questions and no other, and the key that names it gives, for each
// number, the letter printed before that copy's right answer.
void TestWorksheet::printVariantsReadBack()
{
    const QString list = write("list.vqe", printableList(12));
    const QString pdf = m_dir.path() + "/variants.pdf";
    // Questions count from 1 here: 2-4, 3, 7, 10 and 10-10 give 2, 3, 4, 7 and 10 once each, which
    // are places 1, 2, 3, 6 and 9 below.
    const Run run = vqetool({"print", list, pdf, "--questions", "2-4,3,7,10,10-10", "--variants", "3", "--shuffle-questions",
                             "--seed", "5"});
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.status, 0);
    const QList<int> chosen{1, 2, 3, 6, 9};
    static const QRegularExpression variantLine(QStringLiteral("^Вариант (\\d)$"));
    static const QRegularExpression keyTitle(QStringLiteral("^Ответы — Вариант (\\d)$"));
    static const QRegularExpression answerLine(QStringLiteral("^(\\S\\)) (.+)$"));
    static const QRegularExpression keyLine(QStringLiteral("^(\\d+) — (\\S\\))$"));
    QHash<int, QString> sheetText;                  // of each copy, its pages' text
    QHash<int, QHash<QString, QString>> letterOf;   // of each copy, the letter of each answer
    QHash<int, QHash<int, QString>> key;            // of each copy, its key
    QHash<int, QHash<int, int>> questionOf;         // of each copy, the question printed under each number
    const QStringList pages = pdfPages(pdf);
    const QList<PdfPage> words = pdfWords(pdf);
    // Both readings of the PDF must agree on the page count so the same index p names the same
    // page.
    QCOMPARE(words.size(), pages.size());
    int variant = 0;
    bool inKeys = false;
    for (int p = 0; p < pages.size(); ++p) {
        for (const QString &line : linesOf(pages[p])) {
            // A key title ends the question pages; from here on lines belong to the key of the
            // variant it names.
            if (const QRegularExpressionMatch m = keyTitle.match(line); m.hasMatch()) {
                inKeys = true;
                variant = m.captured(1).toInt();
            } else if (const QRegularExpressionMatch v = variantLine.match(line); v.hasMatch() && !inKeys) {
                variant = v.captured(1).toInt();
            } else if (const QRegularExpressionMatch k = keyLine.match(line); k.hasMatch()) {
                QVERIFY(inKeys);
                key[variant].insert(k.captured(1).toInt(), k.captured(2));
            } else if (const QRegularExpressionMatch a = answerLine.match(line); a.hasMatch()) {
                letterOf[variant].insert(a.captured(2), a.captured(1));
            }
        }
        // Key pages add neither sheet text nor numbered questions.
        if (inKeys)
            continue;
        sheetText[variant] += linesOf(pages[p]).join(QLatin1Char(' ')) + QLatin1Char(' ');
        // "3." stands on the line of "Вопрос 8: ...", just left of it.
        const QList<PdfWord> &all = words[p].words;
        for (qsizetype i = 0; i + 1 < all.size(); ++i) {
            if (all[i].text != QStringLiteral("Вопрос"))
                continue;
            // The word after «Вопрос» is "N:", so dropping the colon and subtracting 1 gives the
            // place: "8:" gives 7.
            const int n = all[i + 1].text.chopped(1).toInt() - 1;
            int number = -1;
            qreal nearest = 1e9;
            for (const PdfWord &word : all) {
                // The number is the nearest word ending in '.' that lies to the left (positive
                // gap) on the same top within 2 points: "3." ending 4 points before «Вопрос» gives
                // 3.
                const qreal gap = all[i].box.left() - word.box.right();
                if (word.text.endsWith(QLatin1Char('.')) && qAbs(word.box.top() - all[i].box.top()) < 2 && gap > 0
                    && gap < nearest) {
                    nearest = gap;
                    number = word.text.chopped(1).toInt();
                }
            }
            // A question printed with no number beside it fails here by its text.
            QVERIFY2(number > 0, qPrintable(questionText(n)));
            questionOf[variant].insert(number, n);
        }
    }
    QCOMPARE(sheetText.keys().size(), 3);
    QSet<QString> keys;
    for (int v = 1; v <= 3; ++v) {
        // Each copy's first page heads itself with its variant and page.
        QVERIFY(sheetText[v].contains(QStringLiteral("Вариант %1, страница 1 из").arg(v)));
        for (int n = 0; n < 12; ++n)
            QCOMPARE(sheetText[v].contains(questionText(n)), chosen.contains(n));
        QCOMPARE(key[v].size(), chosen.size());
        QCOMPARE(questionOf[v].size(), chosen.size());
        QString keyText;
        for (int number = 1; number <= chosen.size(); ++number) {
            const int n = questionOf[v].value(number, -1);
            QVERIFY(chosen.contains(n));
            // The key's letter under a number must be the letter printed in that copy before the
            // right answer of the question shown under it.
            QCOMPARE(key[v].value(number), letterOf[v].value(answersOf(n, 2 + n % 4).first()));
            // Letter and question for every number, in number order, make one string per copy;
            // three distinct strings show that no two copies share both order and key.
            keyText += key[v].value(number) + QString::number(n);
        }
        keys.insert(keyText);
    }
    QCOMPARE(keys.size(), 3);
}

void TestWorksheet::printRefusesTheChoice_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    // Status 2 is a malformed option, answered with the usage; status 1 is a choice the
    // six-question list cannot meet.
    QTest::addRow("numbers from 1") << QStringList{"--questions", "0-2"} << 2 << "номера вопросов (от 1, например 1-5,9) заданы неверно: \"0-2\"";
    QTest::addRow("a range backwards") << QStringList{"--questions", "5-3"} << 2 << "номера вопросов";
    QTest::addRow("not a number") << QStringList{"--questions", "1,a"} << 2 << "номера вопросов";
    QTest::addRow("an empty part") << QStringList{"--questions", "1,,2"} << 2 << "номера вопросов";
    QTest::addRow("no questions") << QStringList{"--count", "0"} << 2 << "число вопросов для --count задано неверно: \"0\"";
    QTest::addRow("too many variants") << QStringList{"--variants", "31"} << 2 << "число вариантов (от 1 до 30) для --variants задано неверно";
    QTest::addRow("no variant") << QStringList{"--variants", "0"} << 2 << "для --variants задано неверно";
    QTest::addRow("variants twice") << QStringList{"--variants", "2", "--variants", "3"} << 2 << "повторный или неполный параметр --variants";
    // The list has 6 questions, so number 7 does not exist.
    QTest::addRow("a number past the list") << QStringList{"--questions", "2,7"} << 1 << "вопросов: 6; вопроса с номером 7 нет.";
    QTest::addRow("more drawn than there are") << QStringList{"--count", "7"} << 1 << "для печати вопросов: 6; выбрать из них 7 нельзя.";
    QTest::addRow("more drawn than chosen") << QStringList{"--questions", "1-3", "--count", "4"} << 1 << "для печати вопросов: 3; выбрать из них 4 нельзя.";
}

// A choice that cannot be printed writes nothing and leaves an old PDF as it was;
// a wrong call is followed by the usage.
void TestWorksheet::printRefusesTheChoice()
{
    QFETCH(QStringList, options);
    QFETCH(int, status);
    QFETCH(QString, message);
    const QString list = write("six.vqe", printableList(6));
    const QString pdf = write("old.pdf", "old");
    const Run run = vqetool(QStringList{"print", list, pdf} + options);
    QCOMPARE(run.status, status);
    const QString err = QString::fromUtf8(run.err);
    QVERIFY2(err.contains(message), qPrintable(err));
    // The usage follows only a wrong call, not a choice the list cannot meet.
    QCOMPARE(err.contains(QStringLiteral("Использование: vqetool print")), status == 2);
    // Whatever the refusal, the old PDF keeps its bytes.
    QCOMPARE(ListFileBuilder::readFile(pdf), QByteArray("old"));
}

QTEST_GUILESS_MAIN(TestWorksheet)
#include "tst_worksheet.moc"
