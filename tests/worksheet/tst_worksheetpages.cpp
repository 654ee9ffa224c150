// The worksheets of the shipped lists as vqetool prints them: each on at most
// three pages with its key on one, every question and key line there, and no
// word of any page over another or off the printed area.
#include "PdfText.h"
#include "store/ListFileReader.h"
#include "store/ListStore.h"
#include "tests/store/BmpBuilder.h"
#include "tests/store/ListFileBuilder.h"

#include <QDir>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int MaxSheetPages = 3;
constexpr qreal PointsPerMm = 72 / 25.4;
constexpr qreal MarginMm = 15;

// Text as pdftotext gives it back: spaces of any kind and line ends as single spaces.
QString simplified(const QString &text)
{
    QString s = text;
    s.replace(QChar::Nbsp, QLatin1Char(' '));
    return s.simplified();
}

bool isKeyPage(const QString &page)
{
    const QStringList lines = linesOf(page);
    return !lines.isEmpty() && lines.first().startsWith(QStringLiteral("Ответы"));
}

// Words that stand over one another, or outside the page's margins; empty when none.
QStringList misplacedWords(const PdfPage &page)
{
    QStringList faults;
    const QRectF printable(QPointF(MarginMm - 1, MarginMm - 1) * PointsPerMm,
                           page.size - QSizeF(2 * MarginMm - 2, 2 * MarginMm - 2) * PointsPerMm);
    for (qsizetype i = 0; i < page.words.size(); ++i) {
        const PdfWord &word = page.words.at(i);
        if (!printable.contains(word.box))
            faults << QStringLiteral("«%1» off the printed area").arg(word.text);
        // A hair of the boxes may touch: the reader's boxes are those of the font, not the ink.
        const QRectF inner = word.box.adjusted(0.5, 0.5, -0.5, -0.5);
        for (qsizetype j = i + 1; j < page.words.size(); ++j)
            if (inner.intersects(page.words.at(j).box.adjusted(0.5, 0.5, -0.5, -0.5)))
                faults << QStringLiteral("«%1» over «%2»").arg(word.text, page.words.at(j).text);
    }
    return faults;
}

QByteArray cp1251(const QString &text)
{
    QStringEncoder encoder("windows-1251");
    return encoder.encode(text);
}

} // namespace

class TestWorksheetPages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void shippedListsFit_data();
    void shippedListsFit();
    void widePictureTakesTheWholeWidth();

private:
    QTemporaryDir m_dir;
};

void TestWorksheetPages::initTestCase()
{
    QVERIFY2(havePdfToText(), PdfToTextMissing);
}

void TestWorksheetPages::shippedListsFit_data()
{
    QTest::addColumn<QString>("list");
    const QDir seed(QStringLiteral(VELMO_BINARY_DIR "/VEditor Data"));
    const QStringList files = seed.entryList({QStringLiteral("*.vqe")}, QDir::Files, QDir::Name);
    QCOMPARE(files.size(), 9);
    for (const QString &file : files)
        QTest::addRow("%s", qPrintable(file)) << seed.filePath(file);
}

void TestWorksheetPages::shippedListsFit()
{
    QFETCH(QString, list);
    const QList<ListQuestion> questions = readListQuestions(list);
    const QString pdf = m_dir.filePath(QStringLiteral("sheet.pdf"));
    const Run run = vqetool({"print", list, pdf, "--seed", "1"});
    QCOMPARE(run.status, 0);
    const QStringList pages = pdfPages(pdf);
    QStringList sheetPages, keyLines;
    int keyPages = 0;
    static const QRegularExpression keyLine(QStringLiteral("^\\d+ — \\S\\)$"));
    for (const QString &page : pages) {
        if (!isKeyPage(page)) {
            QCOMPARE(keyPages, 0); // the key comes after the sheet
            sheetPages << simplified(linesOf(page).join(QLatin1Char(' ')));
            continue;
        }
        ++keyPages;
        for (const QString &line : linesOf(page))
            if (keyLine.match(line).hasMatch())
                keyLines << line;
    }
    qInfo("%s: %d worksheet pages, %d key pages", qPrintable(QFileInfo(list).fileName()), int(sheetPages.size()),
          keyPages);
    QVERIFY2(sheetPages.size() <= MaxSheetPages, qPrintable(QString::number(sheetPages.size())));
    QCOMPARE(keyPages, 1);
    QCOMPARE(keyLines.size(), questions.size());
    const QString sheet = sheetPages.join(QLatin1Char(' '));
    for (const ListQuestion &question : questions) {
        const QString text = simplified(question.question.text);
        QVERIFY2(sheet.contains(text), qPrintable(text));
        for (const QString &answer : question.question.answers)
            QVERIFY2(sheet.contains(simplified(answer)), qPrintable(answer));
    }
    const QList<PdfPage> words = pdfWords(pdf);
    QCOMPARE(words.size(), pages.size());
    for (const PdfPage &page : words) {
        QVERIFY(page.words.size() > 10);
        const QStringList faults = misplacedWords(page);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
}

// A picture much wider than high would be shrunk small in a column: its question
// takes the whole width, its text running on past the middle of the page; the
// column questions go on below it.
void TestWorksheetPages::widePictureTakesTheWholeWidth()
{
    QImage wide(480, 120, QImage::Format_RGB32);
    wide.fill(qRgb(30, 140, 60));
    const QByteArray picture = BmpBuilder(wide).bits(24).build();
    ListFileBuilder builder;
    builder.info(cp1251(QStringLiteral("Широкие картинки")), "");
    const QString longText = QStringLiteral("Широкая картинка: сколько вагонов у поезда, который едет по мосту через реку?");
    builder.question(cp1251(QStringLiteral("Первый вопрос?")), "1|2|3", QByteArray());
    builder.question(cp1251(longText), "один|два|три", picture);
    builder.question(cp1251(QStringLiteral("Последний вопрос?")), "4|5|6", QByteArray());
    const QString list = m_dir.filePath(QStringLiteral("wide.vqe"));
    ListFileBuilder::writeFile(list, builder.build());
    const QString pdf = m_dir.filePath(QStringLiteral("wide.pdf"));
    QCOMPARE(vqetool({"print", list, pdf, "--seed", "1"}).status, 0);
    const QList<PdfPage> pages = pdfWords(pdf);
    QVERIFY(!pages.isEmpty());
    const PdfPage &page = pages.first();
    const auto find = [&](const QString &text) {
        for (const PdfWord &word : page.words)
            if (word.text == text)
                return word.box;
        return QRectF();
    };
    const QRectF first = find(QStringLiteral("Широкая")), last = find(QStringLiteral("Последний"));
    QVERIFY(!first.isNull() && !last.isNull());
    bool pastTheMiddle = false;
    for (const PdfWord &word : page.words)
        pastTheMiddle |= qAbs(word.box.top() - first.top()) < 1 && word.box.left() > page.size.width() / 2;
    QVERIFY(pastTheMiddle);
    QVERIFY(last.top() > first.bottom());
    QVERIFY(misplacedWords(page).isEmpty());
}

QTEST_GUILESS_MAIN(TestWorksheetPages)
#include "tst_worksheetpages.moc"
