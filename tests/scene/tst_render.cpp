/*
 * Runs the vqetool program's render command in a child process with no display, and checks its PNG
 * output and its exit codes. initTestCase saves a two-question list into a temporary folder.
 * rendersAsThePreview then draws each expected scene in-process with the same drawing calls that
 * the tool's options select, and compares pixels. refusesBadRequests checks exit codes 2 and 1 and
 * that no image is written, and sameAsBeforeAtOwnSize pins SHA-256 digests of scenes rendered from
 * a fixed list in the test data folder. Every test starts the tool through runVqetool, which
 * reports -1 when the tool does not finish normally.
 */
#include "scene/QuestionScene.h"
#include "store/ListStore.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// vqetool render, run as a program without a display: the PNG it writes equals
// the scene drawn here with the same operations.

namespace {

// Which extra drawing the expected scene gets: none, a highlighted card, the show-answers button
// in place of the cards, or a verdict on one card. The data table stores it as an int.
enum RenderKind { rkPlain, rkHover, rkHidden, rkResult };

// Outcome of one tool run. exitCode keeps -1 when the process times out, crashes or fails to
// start, so any check for 0, 1 or 2 then fails.
struct Run
{
    int exitCode = -1;
    QByteArray errors;
};

// Starts VQETOOL with "render" put before args and waits up to 60 s for it.
Run runVqetool(const QStringList &args)
{
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM")); // the tool must manage without a display by itself
    // The X11 and Wayland variables go too, so the tool cannot fall back on a display server left
    // in the test's own environment.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    tool.setProcessEnvironment(env);
    tool.start(QStringLiteral(VQETOOL), QStringList{QStringLiteral("render")} + args);
    Run run;
    // waitForFinished returns false on a timeout or a failed start. In those cases, and after a
    // crash, the run comes back with no error text.
    if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = tool.exitCode();
    run.errors = tool.readAllStandardError();
    return run;
}

} // namespace

class TestRender : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void rendersAsThePreview_data();
    void rendersAsThePreview();
    void refusesBadRequests_data();
    void refusesBadRequests();
    void sameAsBeforeAtOwnSize_data();
    void sameAsBeforeAtOwnSize();

private:
    // Loaded once in initTestCase and used by every expected drawing.
    SceneArtwork artwork;
    // Holds the list file and every PNG the tool writes, and is removed with the test object.
    QTemporaryDir dir;
    QString listPath;
    // Kept in the order they are saved, so a data row's number indexes both the list file and this
    // list.
    QList<Question> questions;
};

void TestRender::initTestCase()
{
    QVERIFY(dir.isValid());
    artwork.load();
    listPath = dir.filePath(QStringLiteral("render.vqe"));

    // Question 0 keeps the standard picture and three answers. Question 1 gets a 480x300 picture
    // and five answers, so the rows cover both a small and a wide sheet, and three and five cards.
    Question &standard = questions.emplace_back();
    standard.text = QStringLiteral("Какое животное говорит «мяу»?");
    standard.answers = {QStringLiteral("Кошка"), QStringLiteral("Собака"), QStringLiteral("Корова")};
    Question &large = questions.emplace_back();
    large.text = QStringLiteral("Что на картинке — море или небо?");
    large.defPicture = false;
    large.picture = QImage(480, 300, QImage::Format_RGB888);
    large.picture.fill(QColor(90, 160, 220));
    large.answers = {QStringLiteral("Небо"), QStringLiteral("Море"), QStringLiteral("Река"), QStringLiteral("Озеро"),
                     QStringLiteral("Пруд")};
    // The tool reads this file back, so each expected scene below is drawn from the same Question
    // objects that were saved here.
    ListStore store(dir.path());
    store.addFileInfo(listPath, ListInfo{QStringLiteral("Проба"), QString()});
    store.saveQuestions(0, questions);
}

void TestRender::rendersAsThePreview_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("card");
    QTest::addColumn<bool>("right");

    QTest::addRow("standard picture") << 0 << QStringList{} << int(rkPlain) << 0 << false;
    // Hover and result indexes count from 0. Cards 3 and 4 exist only on question 1, which has
    // five answers.
    QTest::addRow("large picture, card 3 highlighted") << 1 << QStringList{"--hover", "3"} << int(rkHover) << 3 << false;
    QTest::addRow("answers hidden") << 0 << QStringList{"--hidden"} << int(rkHidden) << 0 << false;
    QTest::addRow("card 2 wrong") << 0 << QStringList{"--result", "2", "wrong"} << int(rkResult) << 2 << false;
    QTest::addRow("card 4 right") << 1 << QStringList{"--result", "4", "right"} << int(rkResult) << 4 << true;
}

void TestRender::rendersAsThePreview()
{
    QFETCH(int, number);
    QFETCH(QStringList, options);
    QFETCH(int, kind);
    QFETCH(int, card);
    QFETCH(bool, right);

    const QString out = dir.filePath(QStringLiteral("scene.png"));
    const Run run = runVqetool(QStringList{listPath, QString::number(number), out} + options);
    // The tool's standard error becomes the failure message, so a refusal shows the tool's own
    // reason.
    QVERIFY2(run.exitCode == 0, run.errors.constData());

    const Question &question = questions.at(number);
    QImage expected(SceneWidth, SceneHeight, QImage::Format_RGB888);
    SceneCanvas painter(&expected, artwork);
    drawScene(painter, question);
    // Hidden answers replace the cards with an unhighlighted show-answers button. Every other kind
    // draws the cards, highlighted only for rkHover, and rkResult then draws its verdict over
    // them.
    if (kind == rkHidden)
        drawShowAnswersButton(painter, question, false);
    else
        drawAnswers(painter, question, question.answers, kind == rkHover ? quint8(card) : NoAnswer);
    if (kind == rkResult)
        drawAnswerResult(painter, question, right, card);
    // The painter is ended before the image is compared.
    painter.end();

    // The PNG is converted to RGB888, the expected image's format, before the pixels are compared.
    QCOMPARE(QImage(out).convertToFormat(QImage::Format_RGB888), expected);
}

void TestRender::refusesBadRequests_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");

    // Exit code 2 marks a malformed command line and 1 a well-formed request the data cannot meet.
    // The last three rows ask for question 2 of a two-question list, hover index 3 on question 0's
    // three cards, and a list file that does not exist.
    QTest::addRow("too few arguments") << QStringList{"render.vqe", "0"} << 2;
    QTest::addRow("number is not a number") << QStringList{"render.vqe", "x", "out.png"} << 2;
    QTest::addRow("unknown option") << QStringList{"render.vqe", "0", "out.png", "--bold"} << 2;
    QTest::addRow("hidden with a highlight") << QStringList{"render.vqe", "0", "out.png", "--hidden", "--hover", "1"} << 2;
    QTest::addRow("result without a verdict") << QStringList{"render.vqe", "0", "out.png", "--result", "1", "maybe"} << 2;
    QTest::addRow("question past the end") << QStringList{"render.vqe", "2", "out.png"} << 1;
    QTest::addRow("card past the answers") << QStringList{"render.vqe", "0", "out.png", "--hover", "3"} << 1;
    QTest::addRow("missing list file") << QStringList{"missing.vqe", "0", "out.png"} << 1;
}

void TestRender::refusesBadRequests()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    // The list name is moved into the temporary folder. The output, when one is given, is always
    // refused.png, so its absence can be checked after the run.
    args[0] = dir.filePath(args[0]);
    if (args.size() > 2)
        args[2] = dir.filePath(QStringLiteral("refused.png"));

    const Run run = runVqetool(args);
    QCOMPARE(run.exitCode, exitCode);
    // Every refusal must also write a reason to standard error.
    QVERIFY(!run.errors.isEmpty());
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("refused.png"))));
}

void TestRender::sameAsBeforeAtOwnSize_data()
{
    // SHA-256 of the RGB32 pixels, row by row, of the scenes this program drew before it
    // could draw them larger; the list holds a standard-picture question with three answers
    // and a question with a 300x180 picture and five.
    QTest::addColumn<int>("number");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("sha256");
    QTest::addRow("standard picture")
        << 0 << QStringList{} << QByteArray("17f8a58e524c144e7c97103cbaaca8ece9dd1e1a9492516081424893a3d28170");
    QTest::addRow("wide sheet, card 3 highlighted")
        << 1 << QStringList{"--hover", "3"} << QByteArray("d20867c2e276b5540844b4606f07a8c7f8e6cec89478c5a70abf5f3e65b07fde");
    QTest::addRow("answers hidden")
        << 0 << QStringList{"--hidden"} << QByteArray("1dd85ef2ea415f0f6654e0684cf241cb689eb86e425f346f1ec9f49c6f4459d0");
    QTest::addRow("card 2 wrong")
        << 0 << QStringList{"--result", "2", "wrong"}
        << QByteArray("f7e7167f5822a91cf1bd3f09a0907c0688b6de1d67af11f532d5b6da042315b6");
    QTest::addRow("card 4 right")
        << 1 << QStringList{"--result", "4", "right"}
        << QByteArray("0a255ea7507e18cdeb3c193b8849407b986b9323a2eed4560a7ed2f6242036f0");
}

// At the scene's own size every pixel is what it was before scaled drawing existed.
void TestRender::sameAsBeforeAtOwnSize()
{
    QFETCH(int, number);
    QFETCH(QStringList, options);
    QFETCH(QByteArray, sha256);

    // Uses a list kept in the test data folder, not the one saved in initTestCase, so the digests
    // stay tied to fixed questions.
    const QString list = QStringLiteral(VELMO_TEST_DATA_DIR "/scene/at-own-size.vqe");
    const QString out = dir.filePath(QStringLiteral("own-size.png"));
    const Run run = runVqetool(QStringList{list, QString::number(number), out} + options);
    QVERIFY2(run.exitCode == 0, run.errors.constData());

    const QImage scene = QImage(out).convertToFormat(QImage::Format_RGB32);
    // The size is checked first, so a wrong size fails here rather than as an unexplained digest
    // mismatch.
    QCOMPARE(scene.size(), QSize(SceneWidth, SceneHeight));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (int y = 0; y < scene.height(); ++y)
        hash.addData(QByteArrayView(reinterpret_cast<const char *>(scene.constScanLine(y)), scene.width() * 4));
    QCOMPARE(hash.result().toHex(), sha256);
}

QTEST_MAIN(TestRender)
#include "tst_render.moc"
