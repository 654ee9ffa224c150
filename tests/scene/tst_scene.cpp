#include "scene/VlmUtils.h"
#include "platform/VelmoError.h"
#include "scene/VlmUtilsInternal.h"

#include <QTest>
#include <functional>
#include <memory>

// The scene on a 776x488 canvas: geometry as numbers, wrapping as lines,
// drawing as pixels.

using TQuestionPtr = std::unique_ptr<TVQuery>;

namespace {

const QString FontName = QStringLiteral("Times New Roman");
const QColor QuestionColor(207, 225, 242);
const QColor AnswerColor(0, 128, 0);
const QColor WrongWordColor(255, 128, 128);

// A question with the given picture size (an empty size means the standard picture).
TQuestionPtr MakeQuestion(const QString &Text, const QStringList &Answers, QSize PictureSize = QSize())
{
    auto Question = std::make_unique<TVQuery>();
    Question->Text = Text;
    Question->Answers = Answers;
    Question->DefPicture = PictureSize.isEmpty();
    if (!Question->DefPicture) {
        Question->Picture = QImage(PictureSize, QImage::Format_RGB888);
        Question->Picture.fill(QColor(200, 40, 40));
    }
    return Question;
}

QStringList ShortAnswers(int Count)
{
    QStringList Answers;
    for (int i = 0; i < Count; ++i)
        Answers << QStringLiteral("ответ %1").arg(i + 1);
    return Answers;
}

// Repeats Word until Stop says the text has grown enough; returns the last text Stop rejected.
QString GrowText(const QString &Word, const std::function<bool(const QString &)> &Stop)
{
    QString Text = Word;
    for (int i = 0; i < 400 && !Stop(Text); ++i)
        Text += QLatin1Char(' ') + Word;
    return Text;
}

QImage Region(const QImage &Image, const QRect &R)
{
    return Image.copy(R);
}

bool HasColor(const QImage &Image, const QRect &R, QColor Color)
{
    for (int y = R.top(); y <= R.bottom(); ++y)
        for (int x = R.left(); x <= R.right(); ++x)
            if (Image.pixelColor(x, y) == Color)
                return true;
    return false;
}

} // namespace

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
    TTextParams Params(int Size) const
    {
        TTextParams P;
        SetTextParams(FontName, Size, QuestionColor, P);
        return P;
    }
    int LineHeight(int Size)
    {
        TStrLst Lines;
        SplitText(*Painter, QRect(0, 0, 1, 1), QString(), Lines, Params(Size));
        return Painter->fontMetrics().height();
    }
    int Width(const QString &S, int Size)
    {
        TStrLst Lines;
        SplitText(*Painter, QRect(0, 0, 1, 1), QString(), Lines, Params(Size));
        return Painter->fontMetrics().horizontalAdvance(S);
    }
    QRect Card(const TVQuery &Question, int Index)
    {
        QRect R;
        GetAnswerRect(*Painter, Question, Index, R);
        return R;
    }
    QRect AnswersArea(const TVQuery &Question)
    {
        QRect R;
        GetAnswersRect(*Painter, Question, R);
        return R;
    }
    bool Fits(const QRect &Box, const QString &Text, int Size)
    {
        TStrLst Lines;
        return SplitText(*Painter, Box, Text, Lines, Params(Size));
    }

    const ScenePictures &Art() { return Artwork.pictures(); }

    SceneArtwork Artwork;
    QImage Canvas;
    std::unique_ptr<SceneCanvas> Painter;
};

void TestScene::initTestCase()
{
    RegisterLargerArtwork();
    Artwork.load();
}

void TestScene::init()
{
    Canvas = QImage(SceneWidth, SceneHeight, QImage::Format_RGB32);
    Canvas.fill(Qt::black);
    Painter = std::make_unique<SceneCanvas>(&Canvas, Artwork);
}

void TestScene::cleanup()
{
    Painter.reset();
}

// ---------------------------------------------------------------------------
// Artwork and geometry

void TestScene::artworkIsLoaded()
{
    const ScenePictures &Loaded = Art();
    QCOMPARE(Loaded.desk.size(), QSize(776, 488));
    QCOMPARE(Loaded.rope.size(), QSize(200, 42));
    QCOMPARE(Loaded.pin.size(), QSize(22, 22));
    QCOMPARE(Loaded.sheet.size(), QSize(200, 250));
    QCOMPARE(Loaded.defaultPicture.size(), QSize(60, 100));
    QCOMPARE(Loaded.answerCard.size(), QSize(200, 141));
    QCOMPARE(Loaded.leftShadow.size(), QSize(4, 1));
    QCOMPARE(Loaded.bottomShadow.size(), QSize(1, 4));

    // The key colour is never painted: those pixels of the cord and the pin are transparent.
    const QRgb Key = qRgb(35, 113, 115);
    for (const QImage *Keyed : {&Loaded.rope, &Loaded.pin}) {
        int Transparent = 0;
        for (int y = 0; y < Keyed->height(); ++y)
            for (int x = 0; x < Keyed->width(); ++x) {
                const QRgb Pixel = Keyed->pixel(x, y);
                QVERIFY(qAlpha(Pixel) == 0 || (Pixel & RGB_MASK) != (Key & RGB_MASK));
                Transparent += qAlpha(Pixel) == 0;
            }
        QVERIFY(Transparent > 0);
        QVERIFY(Transparent < Keyed->width() * Keyed->height());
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
    if (exists)
        QVERIFY(!LoadArtwork(name).isNull());
    else
        QVERIFY_THROWS_EXCEPTION(EVelmoError, LoadArtwork(name));
}

void TestScene::sheetGeometry_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QRect>("sheet");
    QTest::addColumn<QRect>("pictureRect");

    QTest::addRow("standard picture") << QSize() << WinRect(566, 57, 766, 307) << WinRect(636, 132, 696, 232);
    QTest::addRow("480x300") << QSize(480, 300) << WinRect(270, 57, 766, 373) << WinRect(278, 65, 758, 365);
    QTest::addRow("184x234 keeps the artwork sheet")
        << QSize(184, 234) << WinRect(566, 57, 766, 307) << WinRect(574, 65, 758, 299);
    QTest::addRow("185 wide widens the sheet")
        << QSize(185, 100) << WinRect(565, 57, 766, 307) << WinRect(573, 132, 758, 232);
    QTest::addRow("61x101 odd remainder right and down")
        << QSize(61, 101) << WinRect(566, 57, 766, 307) << WinRect(635, 131, 696, 232);
}

void TestScene::sheetGeometry()
{
    QFETCH(QSize, picture);
    QFETCH(QRect, sheet);
    QFETCH(QRect, pictureRect);
    const TQuestionPtr Question = MakeQuestion(QStringLiteral("Вопрос?"), ShortAnswers(3), picture);

    QRect R;
    GetPictureFrameRect(*Painter, *Question, R);
    QCOMPARE(R, sheet);
    GetPictureRect(*Painter, *Question, R);
    QCOMPARE(R, pictureRect);
    GetRopeRect(*Painter, *Question, R);
    QCOMPARE(R, WinRect(sheet.left(), 15, RectRight(sheet), 57));
    QCOMPARE(GetCanvasWidth(*Painter), 776);
    QCOMPARE(GetCanvasHeight(*Painter), 488);
}

void TestScene::cardGeometry_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<int>>("lefts");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("bottom");

    QTest::addRow("one card") << 1 << QSize() << 200 << QList<int>{288} << 327 << 468;
    QTest::addRow("two cards") << 2 << QSize() << 200 << QList<int>{183, 393} << 327 << 468;
    QTest::addRow("three cards") << 3 << QSize() << 200 << QList<int>{78, 288, 498} << 327 << 468;
    QTest::addRow("four cards") << 4 << QSize() << 176 << QList<int>{21, 207, 393, 579} << 327 << 468;
    QTest::addRow("five cards end at 755") << 5 << QSize() << 139 << QList<int>{20, 169, 318, 467, 616} << 327 << 468;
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
    const TQuestionPtr Question = MakeQuestion(QStringLiteral("Сколько будет два плюс два?"), ShortAnswers(count), picture);

    for (int i = 0; i < count; ++i)
        QCOMPARE(Card(*Question, i), WinRect(lefts[i], top, lefts[i] + width, bottom));
    QCOMPARE(AnswersArea(*Question), WinRect(10, top - 10, 766, 478));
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
    const QRect TestBox = WinRect(14, 14, 552, 369); // beside the standard sheet, down to 57 + 316 - 4
    const int Lh = LineHeight(22);
    QString Text;
    int ExpectedBottom = 307;
    if (kind == "short") {
        Text = QStringLiteral("Какое животное говорит «мяу»?");
    } else if (kind == "long") {
        // The longest run of words that still fits the test box: more lines than fit beside the sheet.
        const QString TooLong = GrowText(QStringLiteral("слово"), [&](const QString &T) { return !Fits(TestBox, T, 22); });
        Text = TooLong.left(TooLong.lastIndexOf(QLatin1Char(' ')));
        TStrLst Lines;
        QVERIFY(SplitText(*Painter, TestBox, Text, Lines, Params(22)));
        QVERIFY(int(Lines.size()) * Lh > 307 - 18);
        ExpectedBottom = 10 + int(Lines.size()) * Lh + 8;
    } else if (kind == "unfitting") {
        Text = GrowText(QStringLiteral("слово"), [&](const QString &T) { return !Fits(TestBox, T, 22); });
        ExpectedBottom = 373;
    } else if (kind == "wide word") {
        Text = QStringLiteral("Ш").repeated(60);
        QVERIFY(Width(Text, 22) > 600);
        ExpectedBottom = 373;
    }
    const TQuestionPtr Question = MakeQuestion(Text, ShortAnswers(3));
    QRect R;
    GetQuestionRect(*Painter, *Question, R);
    QCOMPARE(R, WinRect(10, 10, 556, ExpectedBottom));
    QCOMPARE(AnswersArea(*Question), WinRect(10, ExpectedBottom + 10, 766, 478));
    QCOMPARE(Card(*Question, 0).top(), ExpectedBottom + 20);
}

void TestScene::questionWithoutAnswersHasNoCards()
{
    const TQuestionPtr Question = MakeQuestion(QStringLiteral("Вопрос из повреждённого списка"), {});
    QVERIFY(Card(*Question, 0).isEmpty());
    QCOMPARE(AnswerAtPoint(*Painter, *Question, 0, QPoint(300, 400)), NoAnswer);
    QVERIFY(QuestionFits(*Painter, *Question));

    DrawScene(*Painter, *Question);
    DrawAnswers(*Painter, *Question, {}, NoAnswer);
    const QRect Area = AnswersArea(*Question);
    QCOMPARE(Region(Canvas, Area), Region(Art().desk.convertToFormat(Canvas.format()), Area));
}

void TestScene::oversizedPictureKeepsTheLowestRow()
{
    // Only a damaged list can hold a picture larger than 480x300: the sheet then
    // leaves no room for the question column, whose text can never fit; the cards
    // keep the lowest row, and nothing may fail.
    const TQuestionPtr Question = MakeQuestion(QStringLiteral("Что это?"), ShortAnswers(3), QSize(900, 700));
    DrawScene(*Painter, *Question);
    DrawAnswers(*Painter, *Question, Question->Answers, 1);
    DrawAnswerResult(*Painter, *Question, true, 0);
    DrawShowAnswersButton(*Painter, *Question, true);
    QCOMPARE(AnswersArea(*Question), WinRect(10, 383, 766, 478));
    QCOMPARE(AnswerAtPoint(*Painter, *Question, 3, Card(*Question, 1).center()), quint8(1));
    QVERIFY(!QuestionFits(*Painter, *Question));
}

// ---------------------------------------------------------------------------
// Words and wrapping

void TestScene::pointsToPixels_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("pixels");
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
    QCOMPARE(PointsToPixels(points), pixels);
}

void TestScene::nextWord_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("word");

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
    QCOMPARE(GetNextWord(text), word);
}

void TestScene::splitText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("widthOf"); // the box is exactly as wide as this string (empty: 300 px)
    QTest::addColumn<int>("lineLimit");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("fits");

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
    QTest::addRow("word wider than the box leaves empty lines")
        << "аб вввввввввввв г" << "аб вввв" << 3 << QStringList{"аб ", "", ""} << false;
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

    const int Lh = LineHeight(22);
    const int BoxWidth = widthOf.isEmpty() ? 300 : Width(widthOf, 22);
    // One pixel short of another line: the line limit truncates.
    const QRect Box(20, 30, BoxWidth, lineLimit * Lh + Lh - 1);
    TStrLst Result;
    QCOMPARE(SplitText(*Painter, Box, text, Result, Params(22)), fits);
    QCOMPARE(Result, lines);
    QCOMPARE(Painter->font().pixelSize(), PointsToPixels(22));
    QCOMPARE(Painter->font().italic(), false);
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
    const int Lh = LineHeight(20);
    const int Free = 120;
    const QRect Box = WinRect(100, 100, 500, 100 + Lh + Free);
    const TStrLst Lines{QStringLiteral("Мишка косолапый ")};
    TTextParams P;
    SetTextParams(FontName, 20, AnswerColor, P);
    DrawLines(*Painter, Box, Lines, placement, P);
    const QImage Placed = Canvas.copy();

    Canvas.fill(Qt::black);
    const int Offset = divisor == 0 ? 0 : Free / divisor;
    DrawLines(*Painter, Box.adjusted(0, Offset, 0, Offset - Free), Lines, plTop, P);
    QCOMPARE(Placed, Canvas);
    QVERIFY(HasColor(Canvas, Box, AnswerColor));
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
    const TQuestionPtr Question = MakeQuestion(QStringLiteral("Вопрос?"), ShortAnswers(5));
    const QRect Box = Card(*Question, 2).adjusted(4, 4, -4, -4);

    // The shortest answer that does not fit one size up but fits at this size.
    const QString Answer =
        size == 20 ? QStringLiteral("кот")
                   : GrowText(QStringLiteral("лес"), [&](const QString &T) { return !Fits(Box, T, size + 1); });
    for (int Larger = 20; Larger > size; --Larger)
        QVERIFY(!Fits(Box, Answer, Larger));
    if (size >= 14)
        QVERIFY(Fits(Box, Answer, size));
    const int Drawn = qMax(size, 14);

    QStringList Answers = Question->Answers;
    Answers[2] = Answer;
    DrawAnswers(*Painter, *Question, Answers, NoAnswer);
    const QImage Drawn1 = Canvas.copy(Card(*Question, 2));

    // The same card by hand: the artwork, then the text wrapped at the expected size.
    Canvas.fill(Qt::black);
    const QRect R = Card(*Question, 2);
    DrawShadow(*Painter, R);
    Painter->drawImage(R, Art().answerCard);
    TStrLst Lines;
    TTextParams P;
    SetTextParams(FontName, Drawn, AnswerColor, P);
    SplitText(*Painter, Box, Answer, Lines, P);
    DrawLines(*Painter, Box, Lines, plCenter, P);
    QCOMPARE(Drawn1, Canvas.copy(R));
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
    const QRect TestBox = WinRect(14, 14, 552, 369);
    QString Text = QStringLiteral("Кто живёт в лесу?");
    QStringList Answers = ShortAnswers(5);

    const QString LongQuestion = [&] {
        const QString TooLong = GrowText(QStringLiteral("слово"), [&](const QString &T) { return !Fits(TestBox, T, 22); });
        return TooLong.left(TooLong.lastIndexOf(QLatin1Char(' ')));
    }();
    // An answer that fits the tall cards beside a short question but not the low ones.
    const TQuestionPtr LongAsked = MakeQuestion(LongQuestion, Answers);
    const QRect LowBox = Card(*LongAsked, 0).adjusted(4, 4, -4, -4);
    const QString MiddleAnswer = GrowText(QStringLiteral("лес"), [&](const QString &T) { return !Fits(LowBox, T, 14); });

    if (kind == "long answer")
        Answers[4] = QStringLiteral("очень ").repeated(40);
    else if (kind == "answer for a short question")
        Answers[1] = MiddleAnswer;
    else if (kind == "long question") {
        Text = LongQuestion;
        Answers[1] = MiddleAnswer;
    } else if (kind == "long question text")
        Text = LongQuestion + QStringLiteral(" слово слово слово");

    const TQuestionPtr Question = MakeQuestion(Text, Answers);
    QCOMPARE(QuestionFits(*Painter, *Question), fits);
}

// ---------------------------------------------------------------------------
// Drawing as pixels

void TestScene::sceneLayers()
{
    const TQuestionPtr Question = MakeQuestion(QStringLiteral("Что это?"), ShortAnswers(3));
    DrawScene(*Painter, *Question);
    const QImage Desk = Art().desk.convertToFormat(Canvas.format());

    // The pin at (655,10), drawn at its natural size over the cord.
    QCOMPARE(Canvas.pixel(655 + 11, 10 + 11), Art().pin.pixel(11, 11));
    // The sheet, its shadows, the standard picture.
    QCOMPARE(Canvas.pixel(566, 57), Art().sheet.pixel(0, 0));
    QCOMPARE(Canvas.pixel(765, 306), Art().sheet.pixel(199, 249));
    QCOMPARE(Canvas.pixel(562, 200), Art().leftShadow.pixel(0, 0));
    QCOMPARE(Canvas.pixel(565, 310), Art().leftShadow.pixel(3, 0));
    QCOMPARE(Canvas.pixel(600, 307), Art().bottomShadow.pixel(0, 0));
    QCOMPARE(Canvas.pixel(600, 310), Art().bottomShadow.pixel(0, 3));
    QCOMPARE(Region(Canvas, WinRect(636, 132, 696, 232)), Art().defaultPicture.convertToFormat(Canvas.format()));
    // The board under the answers area and right of the sheet stays bare.
    QCOMPARE(Region(Canvas, AnswersArea(*Question)), Region(Desk, AnswersArea(*Question)));
    QCOMPARE(Canvas.pixel(770, 300), Desk.pixel(770, 300));
    // The question is written in chalk in its column.
    QVERIFY(HasColor(Canvas, WinRect(14, 14, 552, 303), QuestionColor));
}

void TestScene::sceneIgnoresPainterState()
{
    const TQuestionPtr Question = MakeQuestion(QStringLiteral("Сколько лап у кошки?"), ShortAnswers(4));
    DrawScene(*Painter, *Question);
    DrawAnswers(*Painter, *Question, Question->Answers, 1);
    const QImage Fresh = Canvas.copy();

    Canvas.fill(Qt::black);
    Painter->translate(13, 7);
    Painter->setClipRect(0, 0, 50, 50);
    Painter->setOpacity(0.3);
    Painter->setCompositionMode(QPainter::CompositionMode_Xor);
    Painter->setBrush(Qt::red);
    Painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    Painter->setLayoutDirection(Qt::RightToLeft);
    DrawScene(*Painter, *Question);
    DrawAnswers(*Painter, *Question, Question->Answers, 1);
    QCOMPARE(Canvas, Fresh);
}

void TestScene::rememberedLayoutEqualsFresh()
{
    const QString Long = QStringLiteral("Маленький ёжик шёл по лесной тропинке и нёс на спине красное яблоко — ").repeated(3);
    const TQuestionPtr Question =
        MakeQuestion(Long, {Long.left(130), Long.mid(5, 90), QStringLiteral("ёжик"), Long.mid(9, 120)}, QSize(300, 200));
    Artwork.forgetTextLayouts();
    DrawScene(*Painter, *Question);
    DrawAnswers(*Painter, *Question, Question->Answers, 2);
    const QImage Fresh = Canvas.copy();
    const bool FitsFresh = QuestionFits(*Painter, *Question);

    Canvas.fill(Qt::black);
    DrawScene(*Painter, *Question);
    DrawAnswers(*Painter, *Question, Question->Answers, 2);
    QCOMPARE(Canvas, Fresh);
    QCOMPARE(QuestionFits(*Painter, *Question), FitsFresh);
}

void TestScene::unfittingQuestionWritesNothing()
{
    const TQuestionPtr Question = MakeQuestion(QStringLiteral("Ш").repeated(60), ShortAnswers(2));
    DrawScene(*Painter, *Question);
    const QImage Desk = Art().desk.convertToFormat(Canvas.format());
    const QRect Column = WinRect(10, 10, 556, 373);
    QCOMPARE(Region(Canvas, Column), Region(Desk, Column));
}

void TestScene::drawAnswersHighlight_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("hot");
    QTest::addRow("none highlighted") << 4 << int(NoAnswer);
    QTest::addRow("third card white") << 4 << 2;
    QTest::addRow("index past the cards highlights nothing") << 4 << 4;
    QTest::addRow("five cards, last white") << 5 << 4;
}

void TestScene::drawAnswersHighlight()
{
    QFETCH(int, count);
    QFETCH(int, hot);
    const TQuestionPtr Question = MakeQuestion(QStringLiteral("Выбери ответ"), ShortAnswers(count));
    DrawScene(*Painter, *Question);
    // Leftovers of an earlier state must be erased: a show-answers button and a white card.
    DrawShowAnswersButton(*Painter, *Question, true);
    DrawAnswers(*Painter, *Question, Question->Answers, 0);
    DrawAnswers(*Painter, *Question, Question->Answers, quint8(hot));

    const QImage Desk = Art().desk.convertToFormat(Canvas.format());
    for (int i = 0; i < count; ++i) {
        const QRect R = Card(*Question, i);
        const QColor Corner = Canvas.pixelColor(R.topLeft() + QPoint(1, 1));
        QCOMPARE(Corner == QColor(Qt::white), i == hot);
        QCOMPARE(Canvas.pixel(R.left() - 1, R.top() + 10), Art().leftShadow.pixel(3, 0));
        QVERIFY(HasColor(Canvas, R.adjusted(4, 4, -4, -4), AnswerColor));
        if (i + 1 < count) // the gap between two cards is bare board
            QCOMPARE(Canvas.pixel(RectRight(R) + 2, R.top() + 20), Desk.pixel(RectRight(R) + 2, R.top() + 20));
    }
    // Repainting with another highlight leaves no trace of the first.
    const QImage Highlighted = Canvas.copy();
    DrawAnswers(*Painter, *Question, Question->Answers, NoAnswer);
    DrawAnswers(*Painter, *Question, Question->Answers, quint8(hot));
    QCOMPARE(Canvas, Highlighted);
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
    const TQuestionPtr Question = MakeQuestion(QStringLiteral("Выбери ответ"), ShortAnswers(count));
    DrawScene(*Painter, *Question);
    const int Hot = index == 0 ? 1 : 0; // another card is white at that moment
    DrawAnswers(*Painter, *Question, Question->Answers, quint8(Hot));
    const QImage Before = Canvas.copy();

    DrawAnswerResult(*Painter, *Question, right, index);

    const QRect Patch = Card(*Question, index).adjusted(-4, -4, 4, 4);
    const QImage Desk = Art().desk.convertToFormat(Canvas.format());
    QCOMPARE(Canvas.pixel(Patch.topLeft()), Desk.pixel(Patch.topLeft()));
    QCOMPARE(Canvas.pixel(Patch.bottomRight()), Desk.pixel(Patch.bottomRight()));
    QVERIFY(HasColor(Canvas, Patch, right ? QuestionColor : WrongWordColor));
    QVERIFY(!HasColor(Canvas, Patch, AnswerColor));

    // Everything outside the patch is as it was, the other cards included.
    QImage Outside = Canvas.copy();
    QImage OutsideBefore = Before.copy();
    QPainter(&Outside).fillRect(Patch, Qt::black);
    QPainter(&OutsideBefore).fillRect(Patch, Qt::black);
    QCOMPARE(Outside, OutsideBefore);
}

void TestScene::showAnswersButton()
{
    const TQuestionPtr Question = MakeQuestion(QStringLiteral("Угадай"), ShortAnswers(3));
    DrawScene(*Painter, *Question);
    DrawAnswers(*Painter, *Question, Question->Answers, 1); // the cards are erased by the button
    DrawShowAnswersButton(*Painter, *Question, false);
    const QImage Plain = Canvas.copy();
    DrawShowAnswersButton(*Painter, *Question, true);
    const QImage White = Canvas.copy();
    DrawShowAnswersButton(*Painter, *Question, false);
    QCOMPARE(Canvas, Plain);
    DrawShowAnswersButton(*Painter, *Question, true);
    QCOMPARE(Canvas, White);

    QRect Button;
    GetShowAnswersRect(*Painter, *Question, Button);
    QCOMPARE(White.pixelColor(Button.topLeft() + QPoint(2, 2)), QColor(Qt::white));
    QVERIFY(Plain.pixelColor(Button.topLeft() + QPoint(2, 2)) != QColor(Qt::white));
    QVERIFY(HasColor(White, Button, QColor(183, 108, 72)));
    QCOMPARE(Painter->font().italic(), true);
    // Outside the button and its shadow the area is bare board.
    const QImage Desk = Art().desk.convertToFormat(Canvas.format());
    const QRect Area = AnswersArea(*Question);
    QCOMPARE(Region(White, WinRect(Area.left(), Area.top(), Button.left() - 4, RectBottom(Area))),
             Region(Desk, WinRect(Area.left(), Area.top(), Button.left() - 4, RectBottom(Area))));
}

void TestScene::showAnswersButtonFollowsArea()
{
    const TQuestionPtr Short = MakeQuestion(QStringLiteral("Угадай"), ShortAnswers(3));
    const TQuestionPtr Tall = MakeQuestion(QStringLiteral("Ш").repeated(60), ShortAnswers(3));
    QList<int> Tops;
    for (const TVQuery *Question : {Short.get(), Tall.get()}) {
        QRect Button;
        GetShowAnswersRect(*Painter, *Question, Button);
        const QRect Area = AnswersArea(*Question);
        QCOMPARE(Button.left() - Area.left(), (Area.width() - Button.width()) / 2);
        QCOMPARE(Button.top() - Area.top(), (Area.height() - Button.height()) / 2);
        QVERIFY(Button.width() > 2 * 20 && Button.height() > 2 * 20);
        Tops << Button.top();
    }
    QCOMPARE(Tops[1] - Tops[0], (373 - 307) / 2); // the area is 66 px lower and 66 px shorter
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
    QTest::addRow("right edge misses") << 3 << QPoint(488, 400) << int(NoAnswer);
    QTest::addRow("bottom edge misses") << 3 << QPoint(300, 468) << int(NoAnswer);
    QTest::addRow("gap misses") << 3 << QPoint(493, 400) << int(NoAnswer);
    QTest::addRow("left shadow misses") << 3 << QPoint(496, 400) << int(NoAnswer);
    QTest::addRow("bottom shadow misses") << 3 << QPoint(520, 470) << int(NoAnswer);
    QTest::addRow("first card") << 3 << QPoint(78, 327) << 0;
    QTest::addRow("last card") << 3 << QPoint(697, 467) << 2;
    QTest::addRow("fewer answers shown than cards laid out") << 2 << QPoint(600, 400) << int(NoAnswer);
    QTest::addRow("no answers") << 0 << QPoint(300, 400) << int(NoAnswer);
}

void TestScene::hitTest()
{
    QFETCH(int, count);
    QFETCH(QPoint, point);
    QFETCH(int, card);
    const TQuestionPtr Question = MakeQuestion(QStringLiteral("Где?"), ShortAnswers(3));
    QCOMPARE(int(AnswerAtPoint(*Painter, *Question, count, point)), card);
}

// ---------------------------------------------------------------------------
// A canvas larger than the scene (whole screen, high-density screens)

void TestScene::largerCanvasKeepsSceneCoordinates_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::addRow("1920x1080 screen") << 1039.0 / 488;
    QTest::addRow("device pixel ratio 2") << 2.0;
    QTest::addRow("3840x2160 screen") << 2119.0 / 488;
}

// The layout and the hit-testing of a larger canvas are those of the scene's own size.
void TestScene::largerCanvasKeepsSceneCoordinates()
{
    QFETCH(qreal, scale);
    const TQuestionPtr Question = MakeQuestion(QStringLiteral("Вопрос?"), ShortAnswers(4), QSize(300, 120));
    QImage Larger = MakeSceneCanvas(scale);
    QCOMPARE(Larger.size(), QSize(qRound(776 * scale), qRound(488 * scale)));
    SceneCanvas Scaled(&Larger, Artwork);
    QCOMPARE(GetCanvasWidth(Scaled), 776);
    QCOMPARE(GetCanvasHeight(Scaled), 488);
    for (int i = 0; i < 4; ++i) {
        QRect Own, Shown;
        GetAnswerRect(*Painter, *Question, i, Own);
        GetAnswerRect(Scaled, *Question, i, Shown);
        QCOMPARE(Shown, Own);
        QCOMPARE(int(AnswerAtPoint(Scaled, *Question, 4, Own.center())), i);
    }
    QRect Own, Shown;
    GetShowAnswersRect(*Painter, *Question, Own);
    GetShowAnswersRect(Scaled, *Question, Shown);
    QCOMPARE(Shown, Own);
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
    const TQuestionPtr Question = MakeQuestion(QStringLiteral("Вопрос?"), ShortAnswers(3));
    QImage Larger = MakeSceneCanvas(ratio);
    {
        SceneCanvas Scaled(&Larger, Artwork);
        DrawScene(Scaled, *Question);
    }
    const auto Device = [ratio](const QRect &R) { return QRect(R.topLeft() * ratio, R.size() * ratio); };
    const auto Source = [this, ratio](const char *Name) {
        return Artwork.forRatio(QLatin1String(Name), ratio).convertToFormat(QImage::Format_RGB32);
    };
    const QImage Desk = Source("Desk");
    QCOMPARE(Desk.size(), QSize(776, 488) * ratio);
    const QRect BareBoard(20, 400, 300, 60); // below the question, where no card is drawn yet
    QCOMPARE(Region(Larger, Device(BareBoard)), Region(Desk, Device(BareBoard)));
    const QImage Enlarged = Art().desk.convertToFormat(QImage::Format_RGB32).scaled(Desk.size());
    QVERIFY(Region(Enlarged, Device(BareBoard)) != Region(Desk, Device(BareBoard)));

    QRect Sheet;
    GetPictureFrameRect(*Painter, *Question, Sheet);
    const QImage SheetSource = Source("ImgBG");
    QCOMPARE(SheetSource.size(), Sheet.size() * ratio); // the standard sheet is not stretched
    const QRect AbovePicture(QPoint(0, 0), QSize(Sheet.width(), 60)); // the standard picture lies lower
    QCOMPARE(Region(Larger, Device(AbovePicture.translated(Sheet.topLeft()))), Region(SheetSource, Device(AbovePicture)));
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
    const TQuestionPtr Question = MakeQuestion(QStringLiteral("Какой город — столица?"), ShortAnswers(4), QSize(220, 140));
    QImage Repainted = MakeSceneCanvas(scale);
    {
        SceneCanvas Canvas(&Repainted, Artwork);
        DrawScene(Canvas, *Question);
        for (const int Hot : {0, 1, 2, 3, int(NoAnswer), 2})
            DrawAnswers(Canvas, *Question, Question->Answers, quint8(Hot));
        DrawAnswerResult(Canvas, *Question, false, 1);
    }
    SceneArtwork FreshArtwork; // keeps no cards yet
    QImage Fresh = MakeSceneCanvas(scale);
    {
        SceneCanvas Canvas(&Fresh, FreshArtwork);
        DrawScene(Canvas, *Question);
        DrawAnswers(Canvas, *Question, Question->Answers, 2);
        DrawAnswerResult(Canvas, *Question, false, 1);
    }
    QCOMPARE(Repainted, Fresh);
}

// ---------------------------------------------------------------------------
// The artwork object

// A program draws its first question with artwork it has not read yet: the layout
// and the pixels are those of read artwork.
void TestScene::sceneDrawnBeforeArtworkIsLoaded()
{
    const TQuestionPtr Question = MakeQuestion(QStringLiteral("Что это?"), ShortAnswers(3));
    SceneArtwork Unread;
    QVERIFY(!Unread.loaded());
    QImage Drawn(SceneWidth, SceneHeight, QImage::Format_RGB32);
    Drawn.fill(Qt::black);
    {
        SceneCanvas Canvas(&Drawn, Unread);
        QRect Sheet;
        GetPictureFrameRect(Canvas, *Question, Sheet);
        QCOMPARE(Sheet, WinRect(566, 57, 766, 307));
        DrawScene(Canvas, *Question);
        DrawAnswers(Canvas, *Question, Question->Answers, 1);
    }
    QVERIFY(Unread.loaded());
    DrawScene(*Painter, *Question);
    DrawAnswers(*Painter, *Question, Question->Answers, 1);
    QCOMPARE(Drawn, Canvas);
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
    const TQuestionPtr Question = MakeQuestion(QStringLiteral("Какой город — столица?"), ShortAnswers(4), QSize(220, 140));
    const auto Draw = [&](SceneArtwork &With) {
        QImage Drawn = MakeSceneCanvas(scale);
        SceneCanvas Canvas(&Drawn, With);
        DrawScene(Canvas, *Question);
        DrawAnswers(Canvas, *Question, Question->Answers, 2);
        Canvas.end();
        return Drawn;
    };
    SceneArtwork Staying;
    const QImage Before = Draw(Staying);
    {
        SceneArtwork Other;
        QCOMPARE(Draw(Other), Before);
        Other.forgetTextLayouts();
    }
    QCOMPARE(Draw(Staying), Before);
}

QTEST_MAIN(TestScene)
#include "tst_scene.moc"
