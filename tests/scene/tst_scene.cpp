/*
 * Unit tests of the question scene's layout and drawing functions on a 776x488 RGB32 canvas, which
 * init refills with black and wraps in a fresh SceneCanvas before each test. One SceneArtwork is
 * loaded once for the whole run. The geometry tests compare the rectangles from the get...Rect
 * functions with fixed numbers. The wrapping tests drive getNextWord and splitText. The drawing
 * tests compare pixels either with the artwork bitmaps or with the same scene drawn a second way.
 * The last groups draw on larger canvases from makeSceneCanvas and with further SceneArtwork
 * objects, to check that layout, hit testing and repaints do not depend on the canvas size or on
 * which artwork object draws.
 */
#include "scene/QuestionScene.h"
#include "platform/VelmoError.h"
#include "scene/QuestionSceneInternal.h"

#include <QTest>
#include <functional>
#include <memory>

// The scene on a 776x488 canvas: geometry as numbers, wrapping as lines,
// drawing as pixels.

using QuestionPtr = std::unique_ptr<Question>;

namespace {

// Font of every text style the helpers and the hand-drawn reference images build.
const QString FontName = QStringLiteral("Times New Roman");
// Chalk colour of the question text. A right verdict is also expected to show it.
const QColor QuestionColor(207, 225, 242);
// Colour of the answer text on the cards. Its absence from a result patch shows that the card text
// was covered.
const QColor AnswerColor(0, 128, 0);
const QColor WrongWordColor(255, 128, 128);

// A question with the given picture size (an empty size means the standard picture).
QuestionPtr makeQuestion(const QString &text, const QStringList &answers, QSize pictureSize = QSize())
{
    auto question = std::make_unique<Question>();
    question->text = text;
    question->answers = answers;
    // An empty or invalid size selects the standard picture. Any other size gets a solid red
    // picture of exactly that size.
    question->defPicture = pictureSize.isEmpty();
    if (!question->defPicture) {
        question->picture = QImage(pictureSize, QImage::Format_RGB888);
        question->picture.fill(QColor(200, 40, 40));
    }
    return question;
}

// Answers of the form "ответ N", numbered from 1.
QStringList shortAnswers(int count)
{
    QStringList answers;
    for (int i = 0; i < count; ++i)
        answers << QStringLiteral("ответ %1").arg(i + 1);
    return answers;
}

// Repeats word until stop says the text has grown enough; returns the last text stop rejected.
QString growText(const QString &word, const std::function<bool(const QString &)> &stop)
{
    QString text = word;
    // Returns the first text for which stop is true, or the word repeated 401 times if stop never
    // is. Callers that need the longest fitting text cut off its last word.
    for (int i = 0; i < 400 && !stop(text); ++i)
        text += QLatin1Char(' ') + word;
    return text;
}

QImage region(const QImage &image, const QRect &rect)
{
    return image.copy(rect);
}

// Scans rect inclusively, as QRect reports its right and bottom, and stops at the first exact
// colour match.
bool hasColor(const QImage &image, const QRect &rect, QColor color)
{
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (image.pixelColor(x, y) == color)
                return true;
    return false;
}

} // namespace

// Each test gets a fresh canvas and painter from init. The private helpers read the layout through
// that painter, so they see the scene-sized canvas.
class TestScene : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void artworkIsLoaded();
    void loadArtwork_data();
    void loadArtwork();
    void sheetGeometry_data();
    void sheetGeometry();
    void cardGeometry_data();
    void cardGeometry();
    void questionColumn_data();
    void questionColumn();
    void questionWithoutAnswersHasNoCards();
    void oversizedPictureKeepsTheLowestRow();

    void pointsToPixels_data();
    void pointsToPixels();
    void nextWord_data();
    void nextWord();
    void splitText_data();
    void splitText();
    void drawLinesPlacement_data();
    void drawLinesPlacement();
    void answerFontSteps_data();
    void answerFontSteps();
    void questionFits_data();
    void questionFits();

    void sceneLayers();
    void sceneIgnoresPainterState();
    void rememberedLayoutEqualsFresh();
    void unfittingQuestionWritesNothing();
    void drawAnswersHighlight_data();
    void drawAnswersHighlight();
    void drawAnswerResult_data();
    void drawAnswerResult();
    void showAnswersButton();
    void showAnswersButtonFollowsArea();
    void hitTest_data();
    void hitTest();

    void largerCanvasKeepsSceneCoordinates_data();
    void largerCanvasKeepsSceneCoordinates();
    void largerCanvasDrawsFromLargerSources_data();
    void largerCanvasDrawsFromLargerSources();
    void largerCanvasRepaintsAsFresh_data();
    void largerCanvasRepaintsAsFresh();

    void sceneDrawnBeforeArtworkIsLoaded();
    void artworkObjectsAreIndependent_data();
    void artworkObjectsAreIndependent();

private:
    // Question-coloured style at a size given in points.
    TextStyle params(int size) const
    {
        TextStyle style;
        setTextParams(FontName, size, QuestionColor, style);
        return style;
    }
    // splitText is called with empty text only to set the painter's font from the style. The
    // metrics are then read from the painter.
    int lineHeight(int size)
    {
        QStringList lines;
        ::splitText(*painter, QRect(0, 0, 1, 1), QString(), lines, params(size));
        return painter->fontMetrics().height();
    }
    // Sets the font the same way as lineHeight, then measures the advance of text at that size.
    int width(const QString &text, int size)
    {
        QStringList lines;
        ::splitText(*painter, QRect(0, 0, 1, 1), QString(), lines, params(size));
        return painter->fontMetrics().horizontalAdvance(text);
    }
    // Card index as getAnswerRect lays it out. It is empty for a question with no answers.
    QRect card(const Question &question, int index)
    {
        QRect rect;
        getAnswerRect(*painter, question, index, rect);
        return rect;
    }
    QRect answersArea(const Question &question)
    {
        QRect rect;
        getAnswersRect(*painter, question, rect);
        return rect;
    }
    // True when text wraps into box within its height at size points.
    bool fitsIn(const QRect &box, const QString &text, int size)
    {
        QStringList lines;
        return ::splitText(*painter, box, text, lines, params(size));
    }

    // The scene-sized bitmaps of the shared artwork.
    const ScenePictures &Art() { return artwork.pictures(); }

    SceneArtwork artwork;
    // Refilled with black by init, so any pixel a drawing leaves unpainted stays black and shows
    // up in comparisons.
    QImage canvas;
    // Reset in cleanup, before the next init replaces canvas, so the painter never outlives the
    // image it paints on.
    std::unique_ptr<SceneCanvas> painter;
};

void TestScene::initTestCase()
{
    // Registered before the artwork is loaded. The larger-canvas tests read ratio-specific sources
    // through forRatio.
    registerLargerArtwork();
    artwork.load();
}

void TestScene::init()
{
    canvas = QImage(SceneWidth, SceneHeight, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    painter = std::make_unique<SceneCanvas>(&canvas, artwork);
}

void TestScene::cleanup()
{
    painter.reset();
}

// ---------------------------------------------------------------------------
// Artwork and geometry

void TestScene::artworkIsLoaded()
{
    // Each scene-sized bitmap has a fixed size, and the desk is exactly the 776x488 scene.
    const ScenePictures &loaded = Art();
    QCOMPARE(loaded.desk.size(), QSize(776, 488));
    QCOMPARE(loaded.rope.size(), QSize(200, 42));
    QCOMPARE(loaded.pin.size(), QSize(22, 22));
    QCOMPARE(loaded.sheet.size(), QSize(200, 250));
    QCOMPARE(loaded.defaultPicture.size(), QSize(60, 100));
    QCOMPARE(loaded.answerCard.size(), QSize(200, 141));
    QCOMPARE(loaded.leftShadow.size(), QSize(4, 1));
    QCOMPARE(loaded.bottomShadow.size(), QSize(1, 4));

    // The key colour is never painted: those pixels of the cord and the pin are transparent.
    const QRgb key = qRgb(35, 113, 115);
    // In the cord and the pin, each pixel is either fully transparent or differs from the key
    // colour in RGB. Some but not all pixels must be transparent, which shows that the keying
    // happened and did not erase the picture.
    for (const QImage *keyed : {&loaded.rope, &loaded.pin}) {
        int transparent = 0;
        for (int y = 0; y < keyed->height(); ++y)
            for (int x = 0; x < keyed->width(); ++x) {
                const QRgb pixel = keyed->pixel(x, y);
                QVERIFY(qAlpha(pixel) == 0 || (pixel & RGB_MASK) != (key & RGB_MASK));
                transparent += qAlpha(pixel) == 0;
            }
        QVERIFY(transparent > 0);
        QVERIFY(transparent < keyed->width() * keyed->height());
    }
}

void TestScene::loadArtwork_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exists");
    QTest::addRow("result picture, BMP") << "IWin" << true;
    QTest::addRow("button glyph, PNG") << "SBtnHelp" << true;
    QTest::addRow("missing") << "NoSuchPicture" << false;
}

void TestScene::loadArtwork()
{
    QFETCH(QString, name);
    QFETCH(bool, exists);
    // A known name loads from either file format. An unknown name throws VelmoError instead of
    // returning a null image.
    if (exists)
        QVERIFY(!::loadArtwork(name).isNull());
    else
        QVERIFY_THROWS_EXCEPTION(VelmoError, ::loadArtwork(name));
}

void TestScene::sheetGeometry_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QRect>("sheet");
    QTest::addColumn<QRect>("pictureRect");

    // The standard picture keeps the 200x250 artwork sheet at 566..766 by 57..307, with the 60x100
    // picture centred (200-60)/2 = 70 and (250-100)/2 = 75 pixels in. A given picture gets 8 px of
    // margin on each side: 480x300 gives a 496x316 sheet whose right edge stays at 766.
    QTest::addRow("standard picture") << QSize() << winRect(566, 57, 766, 307) << winRect(636, 132, 696, 232);
    QTest::addRow("480x300") << QSize(480, 300) << winRect(270, 57, 766, 373) << winRect(278, 65, 758, 365);
    // 184+16 = 200 and 234+16 = 250 still fit the artwork sheet. 185+16 = 201 widens it by one
    // pixel to the left, to 565.
    QTest::addRow("184x234 keeps the artwork sheet")
        << QSize(184, 234) << winRect(566, 57, 766, 307) << winRect(574, 65, 758, 299);
    QTest::addRow("185 wide widens the sheet")
        << QSize(185, 100) << winRect(565, 57, 766, 307) << winRect(573, 132, 758, 232);
    // An odd remainder puts the extra pixel after the picture. The 139 spare columns split 69 left
    // and 70 right, so the picture starts at 566+69 = 635. The 149 spare rows split 74 above and
    // 75 below, giving 57+74 = 131.
    QTest::addRow("61x101 odd remainder right and down")
        << QSize(61, 101) << winRect(566, 57, 766, 307) << winRect(635, 131, 696, 232);
}

void TestScene::sheetGeometry()
{
    QFETCH(QSize, picture);
    QFETCH(QRect, sheet);
    QFETCH(QRect, pictureRect);
    const QuestionPtr question = makeQuestion(QStringLiteral("Вопрос?"), shortAnswers(3), picture);

    QRect rect;
    getPictureFrameRect(*painter, *question, rect);
    QCOMPARE(rect, sheet);
    getPictureRect(*painter, *question, rect);
    QCOMPARE(rect, pictureRect);
    getRopeRect(*painter, *question, rect);
    // The cord spans the sheet's width, from row 15 down to the sheet's top at 57.
    QCOMPARE(rect, winRect(sheet.left(), 15, rectRight(sheet), 57));
    // Even a sheet picture reports the canvas in scene units.
    QCOMPARE(getCanvasWidth(*painter), 776);
    QCOMPARE(getCanvasHeight(*painter), 488);
}

void TestScene::cardGeometry_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<int>>("lefts");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("bottom");

    // Cards are centred in the 756-px answers area that starts at x 10, with 10-px gaps. Three
    // 200-px cards need 620 px, (756-620)/2 = 68, so the first card is at 78. Four cards shrink to
    // 176 px (4·176+30 = 734, first at 21) and five to 139 px (first at 20, last ending at 616+139
    // = 755).
    QTest::addRow("one card") << 1 << QSize() << 200 << QList<int>{288} << 327 << 468;
    QTest::addRow("two cards") << 2 << QSize() << 200 << QList<int>{183, 393} << 327 << 468;
    QTest::addRow("three cards") << 3 << QSize() << 200 << QList<int>{78, 288, 498} << 327 << 468;
    QTest::addRow("four cards") << 4 << QSize() << 176 << QList<int>{21, 207, 393, 579} << 327 << 468;
    QTest::addRow("five cards end at 755") << 5 << QSize() << 139 << QList<int>{20, 169, 318, 467, 616} << 327 << 468;
    // A 480x300 picture's sheet ends at 373, so the area starts 10 px below it at 383 and the
    // cards 10 px further at 393. The card bottoms stay at 468.
    QTest::addRow("under a 480x300 picture") << 2 << QSize(480, 300) << 200 << QList<int>{183, 393} << 393 << 468;
}

void TestScene::cardGeometry()
{
    QFETCH(int, count);
    QFETCH(QSize, picture);
    QFETCH(int, width);
    QFETCH(QList<int>, lefts);
    QFETCH(int, top);
    QFETCH(int, bottom);
    const QuestionPtr question = makeQuestion(QStringLiteral("Сколько будет два плюс два?"), shortAnswers(count), picture);

    for (int i = 0; i < count; ++i)
        QCOMPARE(card(*question, i), winRect(lefts[i], top, lefts[i] + width, bottom));
    // Whatever the cards, the answers area ends at 766 by 478 and begins 10 px above them.
    QCOMPARE(answersArea(*question), winRect(10, top - 10, 766, 478));
}

void TestScene::questionColumn_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addRow("empty text ends at the sheet") << "empty";
    QTest::addRow("short text ends at the sheet") << "short";
    QTest::addRow("text longer than the sheet pushes the answers down") << "long";
    QTest::addRow("unfitting text takes the tallest column") << "unfitting";
    QTest::addRow("one 600-px word never fits") << "wide word";
}

void TestScene::questionColumn()
{
    QFETCH(QString, kind);
    const QRect testBox = winRect(14, 14, 552, 369); // beside the standard sheet, down to 57 + 316 - 4
    const int lh = lineHeight(22);
    QString text;
    // The column's bottom defaults to the standard sheet's bottom, 307.
    int expectedBottom = 307;
    if (kind == "short") {
        text = QStringLiteral("Какое животное говорит «мяу»?");
    } else if (kind == "long") {
        // The longest run of words that still fits the test box: more lines than fit beside the sheet.
        const QString tooLong = growText(QStringLiteral("слово"), [&](const QString &other) { return !fitsIn(testBox, other, 22); });
        // growText returns the first text that no longer fits, so dropping its last word leaves
        // the longest text that does.
        text = tooLong.left(tooLong.lastIndexOf(QLatin1Char(' ')));
        QStringList lines;
        QVERIFY(::splitText(*painter, testBox, text, lines, params(22)));
        // Ensures that 10 + lines·lh + 8 exceeds 307, so the column really grows past the sheet.
        QVERIFY(int(lines.size()) * lh > 307 - 18);
        expectedBottom = 10 + int(lines.size()) * lh + 8;
    } else if (kind == "unfitting") {
        text = growText(QStringLiteral("слово"), [&](const QString &other) { return !fitsIn(testBox, other, 22); });
        // Text that cannot fit takes the tallest column, ending at 373, where a 480x300 picture's
        // sheet ends.
        expectedBottom = 373;
    } else if (kind == "wide word") {
        text = QStringLiteral("Ш").repeated(60);
        // A single word wider than any line fits on no line.
        QVERIFY(width(text, 22) > 600);
        expectedBottom = 373;
    }
    const QuestionPtr question = makeQuestion(text, shortAnswers(3));
    QRect rect;
    getQuestionRect(*painter, *question, rect);
    // The area begins 10 px below the column and the first card 10 px further. The default bottom
    // of 307 gives 317 and 327.
    QCOMPARE(rect, winRect(10, 10, 556, expectedBottom));
    QCOMPARE(answersArea(*question), winRect(10, expectedBottom + 10, 766, 478));
    QCOMPARE(card(*question, 0).top(), expectedBottom + 20);
}

void TestScene::questionWithoutAnswersHasNoCards()
{
    const QuestionPtr question = makeQuestion(QStringLiteral("Вопрос из повреждённого списка"), {});
    QVERIFY(card(*question, 0).isEmpty());
    // With no answers, the card rect is empty, no point hits a card, and the empty list counts as
    // fitting.
    QCOMPARE(answerAtPoint(*painter, *question, 0, QPoint(300, 400)), NoAnswer);
    QVERIFY(::questionFits(*painter, *question));

    drawScene(*painter, *question);
    drawAnswers(*painter, *question, {}, NoAnswer);
    const QRect area = answersArea(*question);
    // Drawing the scene and an empty answer list leaves the answers area as bare board.
    QCOMPARE(region(canvas, area), region(Art().desk.convertToFormat(canvas.format()), area));
}

void TestScene::oversizedPictureKeepsTheLowestRow()
{
    // Only a damaged list can hold a picture larger than 480x300: the sheet then
    // leaves no room for the question column, whose text can never fit; the cards
    // keep the lowest row, and nothing may fail.
    const QuestionPtr question = makeQuestion(QStringLiteral("Что это?"), shortAnswers(3), QSize(900, 700));
    drawScene(*painter, *question);
    // Each drawing call, including highlight, result and button, must complete on this question.
    drawAnswers(*painter, *question, question->answers, 1);
    ::drawAnswerResult(*painter, *question, true, 0);
    drawShowAnswersButton(*painter, *question, true);
    // The area starts at 383, as under a 480x300 picture, so the cards keep the lowest row.
    QCOMPARE(answersArea(*question), winRect(10, 383, 766, 478));
    QCOMPARE(answerAtPoint(*painter, *question, 3, card(*question, 1).center()), quint8(1));
    QVERIFY(!::questionFits(*painter, *question));
}

// ---------------------------------------------------------------------------
// Words and wrapping

void TestScene::pointsToPixels_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("pixels");
    // Pixels are points times 4/3, rounded to nearest: 22 gives 29.33 → 29 and 17 gives 22.67 →
    // 23. Negative sizes mirror this, so -17 gives -23.
    QTest::addRow("question 22") << 22 << 29;
    QTest::addRow("answer 20") << 20 << 27;
    QTest::addRow("19 rounds down") << 19 << 25;
    QTest::addRow("17 rounds up") << 17 << 23;
    QTest::addRow("smallest answer 14") << 14 << 19;
    QTest::addRow("negative sizes round alike") << -17 << -23;
}

void TestScene::pointsToPixels()
{
    QFETCH(int, points);
    QFETCH(int, pixels);
    QCOMPARE(::pointsToPixels(points), pixels);
}

void TestScene::nextWord_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("word");

    // A word ends after the single space that follows it. A following word that starts with an em
    // dash, en dash, hyphen-minus or soft hyphen joins it, and such joins chain. Two spaces stop
    // the chain, and tabs and line breaks count as letters.
    QTest::addRow("empty") << "" << "";
    QTest::addRow("word with its space") << "один два" << "один ";
    QTest::addRow("last word") << "слово" << "слово";
    QTest::addRow("space at the end") << "слово " << "слово ";
    QTest::addRow("lone em dash") << "один — два" << "один — ";
    QTest::addRow("hyphen-minus written onto a word") << "мама -папа сын" << "мама -папа ";
    QTest::addRow("en dash") << "a – b" << "a – ";
    QTest::addRow("soft hyphen") << "a \u00ADb c" << "a \u00ADb ";
    QTest::addRow("chain of dash words") << "аа — – бб вв" << "аа — – ";
    QTest::addRow("dash at the very end") << "аа —" << "аа —";
    QTest::addRow("two spaces break the chain") << "аа  — бб" << "аа ";
    QTest::addRow("tabs and line breaks are letters") << "а\tб\r\nв г" << "а\tб\r\nв ";
}

void TestScene::nextWord()
{
    QFETCH(QString, text);
    QFETCH(QString, word);
    QCOMPARE(getNextWord(text), word);
}

void TestScene::splitText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("widthOf"); // the box is exactly as wide as this string (empty: 300 px)
    QTest::addColumn<int>("lineLimit");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("fits");

    // With a limit of 0 lines even empty text fails, though one empty line is still returned.
    QTest::addRow("empty text fits one line") << "" << "" << 1 << QStringList{""} << true;
    QTest::addRow("empty text needs one line") << "" << "" << 0 << QStringList{""} << false;
    QTest::addRow("line exactly as wide as the box")
        << "один два" << "один два" << 1 << QStringList{"один два"} << true;
    QTest::addRow("greedy first fit") << "один два три" << "один два " << 3 << QStringList{"один два ", "три"} << true;
    QTest::addRow("dash word stays with the word before")
        << "один два — три" << "два — три" << 3 << QStringList{"один ", "два — три"} << true;
    QTest::addRow("hyphen written onto a word stays")
        << "мама -папа сын" << "мама -папа " << 3 << QStringList{"мама -папа ", "сын"} << true;
    QTest::addRow("chain of dashes stays")
        << "аа — – бб вв" << "аа — – бб " << 3 << QStringList{"аа — – бб ", "вв"} << true;
    // Once a word is wider than the box, each remaining line is filled with an empty string and
    // the result is false. Wrapping does not stop early.
    QTest::addRow("word wider than the box leaves empty lines")
        << "аб вввввввввввв г" << "аб вввв" << 3 << QStringList{"аб ", "", ""} << false;
    // A false result at the line limit still yields the lines that fit.
    QTest::addRow("line limit reached") << "аа аа аа" << "аа " << 2 << QStringList{"аа ", "аа "} << false;
    QTest::addRow("exactly the line limit") << "аа аа" << "аа " << 2 << QStringList{"аа ", "аа"} << true;
}

void TestScene::splitText()
{
    QFETCH(QString, text);
    QFETCH(QString, widthOf);
    QFETCH(int, lineLimit);
    QFETCH(QStringList, lines);
    QFETCH(bool, fits);

    const int lh = lineHeight(22);
    const int boxWidth = widthOf.isEmpty() ? 300 : width(widthOf, 22);
    // One pixel short of another line: the line limit truncates.
    const QRect box(20, 30, boxWidth, lineLimit * lh + lh - 1);
    QStringList result;
    QCOMPARE(::splitText(*painter, box, text, result, params(22)), fits);
    QCOMPARE(result, lines);
    // splitText leaves the style's font on the painter, upright and at the pixel size that
    // pointsToPixels gives.
    QCOMPARE(painter->font().pixelSize(), ::pointsToPixels(22));
    QCOMPARE(painter->font().italic(), false);
}

void TestScene::drawLinesPlacement_data()
{
    QTest::addColumn<int>("placement");
    QTest::addColumn<int>("divisor"); // the block sits this fraction of the free space down
    QTest::addRow("top") << int(plTop) << 0;
    QTest::addRow("centre") << int(plCenter) << 2;
    QTest::addRow("upper third") << int(plUpperThird) << 3;
}

void TestScene::drawLinesPlacement()
{
    QFETCH(int, placement);
    QFETCH(int, divisor);

    // The same line drawn in a box and, for reference, at the top of a box that starts
    // where the placement must put it: both must give the same pixels.
    const int lh = lineHeight(20);
    const int free = 120;
    const QRect box = winRect(100, 100, 500, 100 + lh + free);
    const QStringList lines{QStringLiteral("Мишка косолапый ")};
    TextStyle style;
    setTextParams(FontName, 20, AnswerColor, style);
    drawLines(*painter, box, lines, placement, style);
    const QImage placed = canvas.copy();

    canvas.fill(Qt::black);
    const int offset = divisor == 0 ? 0 : free / divisor;
    // The reference box starts offset rows lower and is exactly one line high, so plTop puts the
    // line where the placement should.
    drawLines(*painter, box.adjusted(0, offset, 0, offset - free), lines, plTop, style);
    QCOMPARE(placed, canvas);
    // Guards against both images being free of text.
    QVERIFY(hasColor(canvas, box, AnswerColor));
}

void TestScene::answerFontSteps_data()
{
    QTest::addColumn<int>("size");
    QTest::addRow("fits at 20") << 20;
    QTest::addRow("first fits at 16") << 16;
    QTest::addRow("never fits: drawn at 14, cut") << 13;
}

void TestScene::answerFontSteps()
{
    QFETCH(int, size);
    const QuestionPtr question = makeQuestion(QStringLiteral("Вопрос?"), shortAnswers(5));
    // The text box is card 2 inset by 4 px on each side.
    const QRect box = card(*question, 2).adjusted(4, 4, -4, -4);

    // The shortest answer that does not fit one size up but fits at this size.
    const QString answer =
        size == 20 ? QStringLiteral("кот")
                   : growText(QStringLiteral("лес"), [&](const QString &other) { return !fitsIn(box, other, size + 1); });
    // The answer must fail at every size above, so the drawing steps down exactly to size.
    for (int larger = 20; larger > size; --larger)
        QVERIFY(!fitsIn(box, answer, larger));
    if (size >= 14)
        QVERIFY(fitsIn(box, answer, size));
    // No size below 14 is tried, so an answer that fails at 14 is still drawn at 14 and cut off.
    const int drawn = qMax(size, 14);

    QStringList answers = question->answers;
    answers[2] = answer;
    drawAnswers(*painter, *question, answers, NoAnswer);
    const QImage drawn1 = canvas.copy(card(*question, 2));

    // The same card by hand: the artwork, then the text wrapped at the expected size.
    canvas.fill(Qt::black);
    const QRect rect = card(*question, 2);
    // Shadow first, then the card artwork, then centred text, the order drawAnswers is expected to
    // follow.
    drawShadow(*painter, rect);
    painter->drawImage(rect, Art().answerCard);
    QStringList lines;
    TextStyle style;
    setTextParams(FontName, drawn, AnswerColor, style);
    ::splitText(*painter, box, answer, lines, style);
    drawLines(*painter, box, lines, plCenter, style);
    QCOMPARE(drawn1, canvas.copy(rect));
}

void TestScene::questionFits_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("fits");
    QTest::addRow("short texts") << "short" << true;
    QTest::addRow("answer too long even at 14") << "long answer" << false;
    QTest::addRow("answer fits beside a short question") << "answer for a short question" << true;
    QTest::addRow("long question lowers the cards under that answer") << "long question" << false;
    QTest::addRow("question too long") << "long question text" << false;
}

void TestScene::questionFits()
{
    QFETCH(QString, kind);
    QFETCH(bool, fits);
    const QRect testBox = winRect(14, 14, 552, 369);
    QString text = QStringLiteral("Кто живёт в лесу?");
    QStringList answers = shortAnswers(5);

    // The longest run of words that fits the question test box, as in questionColumn.
    const QString longQuestion = [&] {
        const QString tooLong = growText(QStringLiteral("слово"), [&](const QString &other) { return !fitsIn(testBox, other, 22); });
        return tooLong.left(tooLong.lastIndexOf(QLatin1Char(' ')));
    }();
    // An answer that fits the tall cards beside a short question but not the low ones.
    const QuestionPtr longAsked = makeQuestion(longQuestion, answers);
    // The cards under that long question sit lower. middleAnswer is the first text that fails to
    // fit them even at 14.
    const QRect lowBox = card(*longAsked, 0).adjusted(4, 4, -4, -4);
    const QString middleAnswer = growText(QStringLiteral("лес"), [&](const QString &other) { return !fitsIn(lowBox, other, 14); });

    if (kind == "long answer")
        answers[4] = QStringLiteral("очень ").repeated(40);
    else if (kind == "answer for a short question")
        answers[1] = middleAnswer;
    else if (kind == "long question") {
        text = longQuestion;
        answers[1] = middleAnswer;
    } else if (kind == "long question text")
        text = longQuestion + QStringLiteral(" слово слово слово");

    const QuestionPtr question = makeQuestion(text, answers);
    QCOMPARE(::questionFits(*painter, *question), fits);
}

// ---------------------------------------------------------------------------
// Drawing as pixels

void TestScene::sceneLayers()
{
    const QuestionPtr question = makeQuestion(QStringLiteral("Что это?"), shortAnswers(3));
    drawScene(*painter, *question);
    const QImage desk = Art().desk.convertToFormat(canvas.format());

    // The pin at (655,10), drawn at its natural size over the cord.
    QCOMPARE(canvas.pixel(655 + 11, 10 + 11), Art().pin.pixel(11, 11));
    // The sheet, its shadows, the standard picture.
    QCOMPARE(canvas.pixel(566, 57), Art().sheet.pixel(0, 0));
    QCOMPARE(canvas.pixel(765, 306), Art().sheet.pixel(199, 249));
    QCOMPARE(canvas.pixel(562, 200), Art().leftShadow.pixel(0, 0));
    // The left shadow runs down to row 310 beside the bottom shadow, so that corner shows the left
    // shadow's last column.
    QCOMPARE(canvas.pixel(565, 310), Art().leftShadow.pixel(3, 0));
    QCOMPARE(canvas.pixel(600, 307), Art().bottomShadow.pixel(0, 0));
    QCOMPARE(canvas.pixel(600, 310), Art().bottomShadow.pixel(0, 3));
    // The standard picture is copied unscaled into its 60x100 rectangle.
    QCOMPARE(region(canvas, winRect(636, 132, 696, 232)), Art().defaultPicture.convertToFormat(canvas.format()));
    // The board under the answers area and right of the sheet stays bare.
    QCOMPARE(region(canvas, answersArea(*question)), region(desk, answersArea(*question)));
    QCOMPARE(canvas.pixel(770, 300), desk.pixel(770, 300));
    // The question is written in chalk in its column.
    QVERIFY(hasColor(canvas, winRect(14, 14, 552, 303), QuestionColor));
}

void TestScene::sceneIgnoresPainterState()
{
    const QuestionPtr question = makeQuestion(QStringLiteral("Сколько лап у кошки?"), shortAnswers(4));
    drawScene(*painter, *question);
    drawAnswers(*painter, *question, question->answers, 1);
    const QImage fresh = canvas.copy();

    canvas.fill(Qt::black);
    // Each setting below would change the output if the drawing honoured it, so the result must
    // still equal the fresh drawing.
    painter->translate(13, 7);
    painter->setClipRect(0, 0, 50, 50);
    painter->setOpacity(0.3);
    painter->setCompositionMode(QPainter::CompositionMode_Xor);
    painter->setBrush(Qt::red);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter->setLayoutDirection(Qt::RightToLeft);
    drawScene(*painter, *question);
    drawAnswers(*painter, *question, question->answers, 1);
    QCOMPARE(canvas, fresh);
}

void TestScene::rememberedLayoutEqualsFresh()
{
    const QString longText = QStringLiteral("Маленький ёжик шёл по лесной тропинке и нёс на спине красное яблоко — ").repeated(3);
    const QuestionPtr question =
        makeQuestion(longText, {longText.left(130), longText.mid(5, 90), QStringLiteral("ёжик"), longText.mid(9, 120)}, QSize(300, 200));
    // Clears the kept text layouts, so the first drawing computes them and the second one reuses
    // them.
    artwork.forgetTextLayouts();
    drawScene(*painter, *question);
    drawAnswers(*painter, *question, question->answers, 2);
    const QImage fresh = canvas.copy();
    const bool fitsFresh = ::questionFits(*painter, *question);

    canvas.fill(Qt::black);
    drawScene(*painter, *question);
    drawAnswers(*painter, *question, question->answers, 2);
    QCOMPARE(canvas, fresh);
    QCOMPARE(::questionFits(*painter, *question), fitsFresh);
}

void TestScene::unfittingQuestionWritesNothing()
{
    const QuestionPtr question = makeQuestion(QStringLiteral("Ш").repeated(60), shortAnswers(2));
    drawScene(*painter, *question);
    const QImage desk = Art().desk.convertToFormat(canvas.format());
    // The tallest column, 10..556 by 10..373, because the text cannot fit.
    const QRect column = winRect(10, 10, 556, 373);
    QCOMPARE(region(canvas, column), region(desk, column));
}

void TestScene::drawAnswersHighlight_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("hot");
    // NoAnswer and an index equal to the card count both highlight no card.
    QTest::addRow("none highlighted") << 4 << int(NoAnswer);
    QTest::addRow("third card white") << 4 << 2;
    QTest::addRow("index past the cards highlights nothing") << 4 << 4;
    QTest::addRow("five cards, last white") << 5 << 4;
}

void TestScene::drawAnswersHighlight()
{
    QFETCH(int, count);
    QFETCH(int, hot);
    const QuestionPtr question = makeQuestion(QStringLiteral("Выбери ответ"), shortAnswers(count));
    drawScene(*painter, *question);
    // Leftovers of an earlier state must be erased: a show-answers button and a white card.
    drawShowAnswersButton(*painter, *question, true);
    // Card 0 is highlighted first, so the checks below show that it was painted back.
    drawAnswers(*painter, *question, question->answers, 0);
    drawAnswers(*painter, *question, question->answers, quint8(hot));

    const QImage desk = Art().desk.convertToFormat(canvas.format());
    for (int i = 0; i < count; ++i) {
        const QRect rect = card(*question, i);
        const QColor corner = canvas.pixelColor(rect.topLeft() + QPoint(1, 1));
        // Only the hot card has a white inner corner. Every card keeps its left shadow and its
        // green text.
        QCOMPARE(corner == QColor(Qt::white), i == hot);
        QCOMPARE(canvas.pixel(rect.left() - 1, rect.top() + 10), Art().leftShadow.pixel(3, 0));
        QVERIFY(hasColor(canvas, rect.adjusted(4, 4, -4, -4), AnswerColor));
        if (i + 1 < count) // the gap between two cards is bare board
            QCOMPARE(canvas.pixel(rectRight(rect) + 2, rect.top() + 20), desk.pixel(rectRight(rect) + 2, rect.top() + 20));
    }
    // Repainting with another highlight leaves no trace of the first.
    const QImage highlighted = canvas.copy();
    // Going through no highlight and back must give identical pixels.
    drawAnswers(*painter, *question, question->answers, NoAnswer);
    drawAnswers(*painter, *question, question->answers, quint8(hot));
    QCOMPARE(canvas, highlighted);
}

void TestScene::drawAnswerResult_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("right");
    QTest::addRow("right on the last of three") << 3 << 2 << true;
    QTest::addRow("wrong on the first of three") << 3 << 0 << false;
    QTest::addRow("right on the last of five, clipped to 147 px") << 5 << 4 << true;
}

void TestScene::drawAnswerResult()
{
    QFETCH(int, count);
    QFETCH(int, index);
    QFETCH(bool, right);
    const QuestionPtr question = makeQuestion(QStringLiteral("Выбери ответ"), shortAnswers(count));
    drawScene(*painter, *question);
    const int hot = index == 0 ? 1 : 0; // another card is white at that moment
    drawAnswers(*painter, *question, question->answers, quint8(hot));
    const QImage before = canvas.copy();

    ::drawAnswerResult(*painter, *question, right, index);

    // The result covers the card plus 4 px all round, so a 139-px card of five gives a 147-px
    // patch.
    const QRect patch = card(*question, index).adjusted(-4, -4, 4, 4);
    const QImage desk = Art().desk.convertToFormat(canvas.format());
    // The patch corners still show bare board.
    QCOMPARE(canvas.pixel(patch.topLeft()), desk.pixel(patch.topLeft()));
    QCOMPARE(canvas.pixel(patch.bottomRight()), desk.pixel(patch.bottomRight()));
    QVERIFY(hasColor(canvas, patch, right ? QuestionColor : WrongWordColor));
    // No answer text remains inside the patch.
    QVERIFY(!hasColor(canvas, patch, AnswerColor));

    // Everything outside the patch is as it was, the other cards included.
    QImage outside = canvas.copy();
    QImage outsideBefore = before.copy();
    // Blacking out the patch in both images leaves everything else to compare.
    QPainter(&outside).fillRect(patch, Qt::black);
    QPainter(&outsideBefore).fillRect(patch, Qt::black);
    QCOMPARE(outside, outsideBefore);
}

void TestScene::showAnswersButton()
{
    const QuestionPtr question = makeQuestion(QStringLiteral("Угадай"), shortAnswers(3));
    drawScene(*painter, *question);
    drawAnswers(*painter, *question, question->answers, 1); // the cards are erased by the button
    drawShowAnswersButton(*painter, *question, false);
    const QImage plain = canvas.copy();
    drawShowAnswersButton(*painter, *question, true);
    const QImage white = canvas.copy();
    // Toggling the highlight back and forth reproduces each state exactly.
    drawShowAnswersButton(*painter, *question, false);
    QCOMPARE(canvas, plain);
    drawShowAnswersButton(*painter, *question, true);
    QCOMPARE(canvas, white);

    QRect button;
    getShowAnswersRect(*painter, *question, button);
    QCOMPARE(white.pixelColor(button.topLeft() + QPoint(2, 2)), QColor(Qt::white));
    QVERIFY(plain.pixelColor(button.topLeft() + QPoint(2, 2)) != QColor(Qt::white));
    QVERIFY(hasColor(white, button, QColor(183, 108, 72)));
    // Drawing the button's label leaves an italic font on the painter.
    QCOMPARE(painter->font().italic(), true);
    // Outside the button and its shadow the area is bare board.
    const QImage desk = Art().desk.convertToFormat(canvas.format());
    const QRect area = answersArea(*question);
    // Left of the button's 4-px shadow, the area is untouched board.
    QCOMPARE(region(white, winRect(area.left(), area.top(), button.left() - 4, rectBottom(area))),
             region(desk, winRect(area.left(), area.top(), button.left() - 4, rectBottom(area))));
}

void TestScene::showAnswersButtonFollowsArea()
{
    const QuestionPtr shortText = makeQuestion(QStringLiteral("Угадай"), shortAnswers(3));
    // Text that cannot fit takes the tallest column, and so the lowest answers area.
    const QuestionPtr tall = makeQuestion(QStringLiteral("Ш").repeated(60), shortAnswers(3));
    QList<int> tops;
    for (const Question *question : {shortText.get(), tall.get()}) {
        QRect button;
        getShowAnswersRect(*painter, *question, button);
        const QRect area = answersArea(*question);
        // The button is centred in the answers area, with integer division rounding down.
        QCOMPARE(button.left() - area.left(), (area.width() - button.width()) / 2);
        QCOMPARE(button.top() - area.top(), (area.height() - button.height()) / 2);
        QVERIFY(button.width() > 2 * 20 && button.height() > 2 * 20);
        // The areas are 317..478 and 383..478, so the top moves down 66 px and the height shrinks
        // by 66 px. The centred button therefore moves 66 - 66/2 = 33 px.
        tops << button.top();
    }
    QCOMPARE(tops[1] - tops[0], (373 - 307) / 2); // the area is 66 px lower and 66 px shorter
}

void TestScene::hitTest_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("card");

    // Three cards: (78..278), (288..488), (498..698), rows 327..468.
    QTest::addRow("left edge hits") << 3 << QPoint(288, 400) << 1;
    QTest::addRow("top edge hits") << 3 << QPoint(300, 327) << 1;
    QTest::addRow("last column inside") << 3 << QPoint(487, 467) << 1;
    // Cards include their left and top edges and exclude the right and bottom ones, so shadows and
    // gaps miss.
    QTest::addRow("right edge misses") << 3 << QPoint(488, 400) << int(NoAnswer);
    QTest::addRow("bottom edge misses") << 3 << QPoint(300, 468) << int(NoAnswer);
    QTest::addRow("gap misses") << 3 << QPoint(493, 400) << int(NoAnswer);
    QTest::addRow("left shadow misses") << 3 << QPoint(496, 400) << int(NoAnswer);
    QTest::addRow("bottom shadow misses") << 3 << QPoint(520, 470) << int(NoAnswer);
    QTest::addRow("first card") << 3 << QPoint(78, 327) << 0;
    QTest::addRow("last card") << 3 << QPoint(697, 467) << 2;
    // Only the first count cards take hits, so a point in the third card misses when count is 2.
    QTest::addRow("fewer answers shown than cards laid out") << 2 << QPoint(600, 400) << int(NoAnswer);
    QTest::addRow("no answers") << 0 << QPoint(300, 400) << int(NoAnswer);
}

void TestScene::hitTest()
{
    QFETCH(int, count);
    QFETCH(QPoint, point);
    QFETCH(int, card);
    const QuestionPtr question = makeQuestion(QStringLiteral("Где?"), shortAnswers(3));
    QCOMPARE(int(answerAtPoint(*painter, *question, count, point)), card);
}

// ---------------------------------------------------------------------------
// A canvas larger than the scene (whole screen, high-density screens)

void TestScene::largerCanvasKeepsSceneCoordinates_data()
{
    QTest::addColumn<qreal>("scale");
    // Two fractional scales, as the whole-screen tests compute for those screens, and one whole
    // ratio.
    QTest::addRow("1920x1080 screen") << 1039.0 / 488;
    QTest::addRow("device pixel ratio 2") << 2.0;
    QTest::addRow("3840x2160 screen") << 2119.0 / 488;
}

// The layout and the hit-testing of a larger canvas are those of the scene's own size.
void TestScene::largerCanvasKeepsSceneCoordinates()
{
    QFETCH(qreal, scale);
    const QuestionPtr question = makeQuestion(QStringLiteral("Вопрос?"), shortAnswers(4), QSize(300, 120));
    QImage larger = makeSceneCanvas(scale);
    // The device size is rounded: 776 · 1039/488 ≈ 1652.2 gives 1652.
    QCOMPARE(larger.size(), QSize(qRound(776 * scale), qRound(488 * scale)));
    SceneCanvas scaled(&larger, artwork);
    // The larger canvas still reports 776x488, so the layout stays in scene units.
    QCOMPARE(getCanvasWidth(scaled), 776);
    QCOMPARE(getCanvasHeight(scaled), 488);
    for (int i = 0; i < 4; ++i) {
        QRect own, shown;
        getAnswerRect(*painter, *question, i, own);
        getAnswerRect(scaled, *question, i, shown);
        QCOMPARE(shown, own);
        // The centre of each card, in scene units, hits that card on the larger canvas.
        QCOMPARE(int(answerAtPoint(scaled, *question, 4, own.center())), i);
    }
    QRect own, shown;
    getShowAnswersRect(*painter, *question, own);
    getShowAnswersRect(scaled, *question, shown);
    QCOMPARE(shown, own);
}

void TestScene::largerCanvasDrawsFromLargerSources_data()
{
    QTest::addColumn<int>("ratio");
    QTest::addRow("twice") << 2;
    QTest::addRow("four times") << 4;
}

// At a whole ratio the board, the sheet and the card are copies of their larger sources,
// pixel for pixel, not the scene-sized bitmaps enlarged.
void TestScene::largerCanvasDrawsFromLargerSources()
{
    QFETCH(int, ratio);
    const QuestionPtr question = makeQuestion(QStringLiteral("Вопрос?"), shortAnswers(3));
    QImage larger = makeSceneCanvas(ratio);
    {
        SceneCanvas scaled(&larger, artwork);
        drawScene(scaled, *question);
    }
    // device maps a scene rectangle to canvas pixels at the whole ratio.
    const auto device = [ratio](const QRect &rect) { return QRect(rect.topLeft() * ratio, rect.size() * ratio); };
    const auto source = [this, ratio](const char *name) {
        return artwork.forRatio(QLatin1String(name), ratio).convertToFormat(QImage::Format_RGB32);
    };
    const QImage desk = source("Desk");
    QCOMPARE(desk.size(), QSize(776, 488) * ratio);
    const QRect bareBoard(20, 400, 300, 60); // below the question, where no card is drawn yet
    QCOMPARE(region(larger, device(bareBoard)), region(desk, device(bareBoard)));
    const QImage enlarged = Art().desk.convertToFormat(QImage::Format_RGB32).scaled(desk.size());
    // The scene-sized board enlarged to the same size differs there, so the check above tells the
    // two sources apart.
    QVERIFY(region(enlarged, device(bareBoard)) != region(desk, device(bareBoard)));

    QRect sheet;
    getPictureFrameRect(*painter, *question, sheet);
    const QImage sheetSource = source("ImgBG");
    QCOMPARE(sheetSource.size(), sheet.size() * ratio); // the standard sheet is not stretched
    const QRect abovePicture(QPoint(0, 0), QSize(sheet.width(), 60)); // the standard picture lies lower
    // The sheet's top 60 rows, above the standard picture that starts 75 rows down, match the
    // sheet source.
    QCOMPARE(region(larger, device(abovePicture.translated(sheet.topLeft()))), region(sheetSource, device(abovePicture)));
}

void TestScene::largerCanvasRepaintsAsFresh_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::addRow("1920x1080 screen") << 1039.0 / 488;
    QTest::addRow("3840x2160 screen") << 2119.0 / 488;
}

// Hover repaints on a larger canvas restore the board and copy kept cards: after moving
// over the row and back, and after a result word, the canvas is what a fresh drawing gives.
void TestScene::largerCanvasRepaintsAsFresh()
{
    QFETCH(qreal, scale);
    const QuestionPtr question = makeQuestion(QStringLiteral("Какой город — столица?"), shortAnswers(4), QSize(220, 140));
    QImage repainted = makeSceneCanvas(scale);
    {
        SceneCanvas canvas(&repainted, artwork);
        drawScene(canvas, *question);
        // Hovers over each card, off the row and back to card 2, then draws a wrong verdict on
        // card 1. The result must equal a single drawing at card 2 with the same verdict.
        for (const int hot : {0, 1, 2, 3, int(NoAnswer), 2})
            drawAnswers(canvas, *question, question->answers, quint8(hot));
        ::drawAnswerResult(canvas, *question, false, 1);
    }
    SceneArtwork freshArtwork; // keeps no cards yet
    QImage fresh = makeSceneCanvas(scale);
    {
        SceneCanvas canvas(&fresh, freshArtwork);
        drawScene(canvas, *question);
        drawAnswers(canvas, *question, question->answers, 2);
        ::drawAnswerResult(canvas, *question, false, 1);
    }
    // Because freshArtwork keeps no cards yet, an equal result shows that the first object's kept
    // cards left no trace.
    QCOMPARE(repainted, fresh);
}

// ---------------------------------------------------------------------------
// The artwork object

// A program draws its first question with artwork it has not read yet: the layout
// and the pixels are those of read artwork.
void TestScene::sceneDrawnBeforeArtworkIsLoaded()
{
    const QuestionPtr question = makeQuestion(QStringLiteral("Что это?"), shortAnswers(3));
    SceneArtwork unread;
    // A new object starts unread and is read on first use by a drawing. Even before that, the
    // sheet geometry is already right.
    QVERIFY(!unread.loaded());
    QImage drawn(SceneWidth, SceneHeight, QImage::Format_RGB32);
    drawn.fill(Qt::black);
    {
        SceneCanvas canvas(&drawn, unread);
        QRect sheet;
        getPictureFrameRect(canvas, *question, sheet);
        QCOMPARE(sheet, winRect(566, 57, 766, 307));
        drawScene(canvas, *question);
        drawAnswers(canvas, *question, question->answers, 1);
    }
    QVERIFY(unread.loaded());
    drawScene(*painter, *question);
    drawAnswers(*painter, *question, question->answers, 1);
    // The pixels match those drawn with the shared, preloaded artwork.
    QCOMPARE(drawn, canvas);
}

void TestScene::artworkObjectsAreIndependent_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::addRow("scene's size") << 1.0;
    QTest::addRow("3840x2160 screen") << 2119.0 / 488; // kept cards and the resampled board
}

// Two objects drawing side by side, one of them gone: the other keeps drawing what it drew.
void TestScene::artworkObjectsAreIndependent()
{
    QFETCH(qreal, scale);
    const QuestionPtr question = makeQuestion(QStringLiteral("Какой город — столица?"), shortAnswers(4), QSize(220, 140));
    // Draws into its own canvas and ends the painter before returning the image.
    const auto draw = [&](SceneArtwork &with) {
        QImage drawn = makeSceneCanvas(scale);
        SceneCanvas canvas(&drawn, with);
        drawScene(canvas, *question);
        drawAnswers(canvas, *question, question->answers, 2);
        canvas.end();
        return drawn;
    };
    SceneArtwork staying;
    const QImage before = draw(staying);
    {
        SceneArtwork other;
        QCOMPARE(draw(other), before);
        // Clearing the departing object's layouts and then destroying it must leave the staying
        // object's drawing unchanged.
        other.forgetTextLayouts();
    }
    QCOMPARE(draw(staying), before);
}

QTEST_MAIN(TestScene)
#include "tst_scene.moc"
