// The whole-screen mode of the pupil program: the keys and the maximise button that
// enter and leave it, the layout (the menu strip on top, the scene scaled to fit, the
// frame colour around it), clicks and hover mapped through the scale, and a scene at
// the window's own size that stays pixel for pixel as it is drawn.
#include "PupilFixture.h"
#include "platform/Messages.h"
#include "pupil/PupilSettings.h"
#include "pupil/PlayArea.h"
#include <QFrame>
#include <QTimer>
#include <QToolButton>
#include <QtMath>
#include <random>

using namespace fixture;

namespace {

const QSize OwnSize(778, 531);
const QSize FullHd(1920, 1080);
const QSize UltraHd(3840, 2160);

} // namespace

class TestWholeScreen : public QObject
{
    Q_OBJECT

    TMessageRecorder Unexpected; // a message no test asked for fails the test instead of blocking it
    TListStore Store;
    std::unique_ptr<PupilWindow> Form;
    SettingsFolder Folder; // the program's settings folder, where the windows keep theirs
    SceneArtwork Artwork; // for the scenes a test draws itself
    std::mt19937 Random{2024};

    void Open()
    {
        SeedLists(Store.DataFolder(), {3});
        Form = std::make_unique<PupilWindow>(Store);
        Form->setRandomSource([this](int Range) { return std::uniform_int_distribution<int>(0, Range - 1)(Random); });
        Form->settings().questionCount = 3;
        Form->settings().hideAnswers = 0;
        Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form.get()));
    }

    void NewGame() { Form->newTaskButton->click(); }

    QRect CardRect(int Position) { return CardRectOf(*Form, Position); }

    // The widget point of the play area shown over the centre of scene pixel P.
    QPoint WidgetPoint(const QPoint &P) const { return WidgetPointOf(*Form->playArea, P); }

    // The canvas pixel under scene pixel P.
    QColor CanvasColour(const QPoint &P) const
    {
        const QImage &canvas = Form->playArea->canvas();
        const qreal ratio = canvas.devicePixelRatio();
        return QColor(canvas.pixel(int((P.x() + 0.5) * ratio), int((P.y() + 0.5) * ratio)));
    }

    // The scene as drawn straight on a scene-sized image: the question and its cards.
    QImage PlainScene(quint8 Hot)
    {
        QImage plain(SceneWidth, SceneHeight, QImage::Format_RGB32);
        SceneCanvas canvas(&plain, Artwork);
        DrawScene(canvas, Form->task().question());
        DrawAnswers(canvas, Form->task().question(), Form->task().answers(), Hot);
        return plain;
    }

    void Resize(const QSize &Size)
    {
        Form->resize(Size);
        QCoreApplication::processEvents();
        QCOMPARE(Form->size(), Size);
    }

private Q_SLOTS:
    void initTestCase()
    {
        Store.StartStore();
        Folder = SettingsFolder::ofProgram();
    }
    void init() { QFile::remove(settingsFilePath(Folder)); }
    void cleanup()
    {
        Form.reset();
        QVERIFY2(Unexpected.Texts().isEmpty(), qPrintable(Unexpected.Texts().join(u'|')));
    }

    void hitTestingThroughTheScale_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<qreal>("scale");
        QTest::addRow("window's own size") << OwnSize << 1.0;
        QTest::addRow("1920x1080") << FullHd << (1080.0 - 41) / SceneHeight;
        QTest::addRow("3840x2160") << UltraHd << (2160.0 - 41) / SceneHeight;
    }

    void hitTestingThroughTheScale()
    {
        QFETCH(QSize, size);
        QFETCH(qreal, scale);
        Open();
        Resize(size);
        QCOMPARE(Form->playArea->scale(), scale);
        NewGame();

        // The corners of every card map back to themselves; a pixel beside a card does not hit it.
        const int right = Form->task().rightPos();
        const QRect card = CardRect(right);
        for (const QPoint &corner : {card.topLeft(), card.bottomRight()})
            QCOMPARE(Form->playArea->scenePoint(WidgetPoint(corner)), corner);
        QTest::mouseMove(Form->playArea, WidgetPoint(card.topLeft() - QPoint(1, 0)));
        QVERIFY(CanvasColour(card.topLeft() + QPoint(2, 2)) != QColor(Qt::white));

        // Hover paints the card under the pointer white, at the scale it is shown at.
        QTest::mouseMove(Form->playArea, WidgetPoint(card.topLeft()));
        QCOMPARE(CanvasColour(card.topLeft() + QPoint(2, 2)), QColor(Qt::white));
        QCOMPARE(CanvasColour(card.bottomRight() - QPoint(2, 2)), QColor(Qt::white));

        // A click on the card's last pixel answers with it.
        QTest::mouseClick(Form->playArea, Qt::LeftButton, {}, WidgetPoint(card.bottomRight()));
        QVERIFY(Form->feedbackTimer->isActive());
        QVERIFY(Form->task().lastRight());
    }

    void clickBesideTheSceneDoesNothing()
    {
        Open();
        Resize(FullHd);
        NewGame();
        const QPoint besideLeft(int(Form->playArea->origin().x()) / 2, Form->playArea->height() / 2);
        QVERIFY(besideLeft.x() > 0);
        QVERIFY(Form->playArea->scenePoint(besideLeft).x() < 0);
        QTest::mouseClick(Form->playArea, Qt::LeftButton, {}, besideLeft);
        QVERIFY(!Form->feedbackTimer->isActive());
        QCOMPARE(Form->task().pressed(), PressedNothing);
    }

    void ownSizeIsPixelIdentical_data()
    {
        QTest::addColumn<QSize>("visited");
        QTest::addRow("never scaled") << OwnSize;
        QTest::addRow("back from 1920x1080") << FullHd;
        QTest::addRow("back from 3840x2160") << UltraHd;
    }

    // At the window's own size the play area shows exactly the scene drawn on a plain
    // 776x488 image, also after the scene was shown larger and drawn again for it.
    void ownSizeIsPixelIdentical()
    {
        QFETCH(QSize, visited);
        Open();
        NewGame();
        const quint8 hot = quint8(Form->task().rightPos());
        QTest::mouseMove(Form->playArea, CardRect(hot).center());
        Resize(visited);
        Resize(OwnSize);

        QCOMPARE(Form->playArea->geometry(), QRect(1, 1, SceneWidth, SceneHeight));
        QCOMPARE(Form->playArea->scale(), 1.0);
        const QImage plain = PlainScene(hot);
        const QImage &canvas = Form->playArea->canvas();
        QCOMPARE(canvas.devicePixelRatio(), 1.0);
        QCOMPARE(canvas.size(), QSize(SceneWidth, SceneHeight));
        QCOMPARE(canvas, plain);
        Form->speakButton->hide(); // a control of its own over the scene, not part of it
        QCOMPARE(Form->playArea->grab().toImage().convertToFormat(QImage::Format_RGB32), plain);
    }

    // The speaker button keeps its corner of the board, and its size in the scene, at every scale.
    void speakButtonFollowsTheScene_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addRow("own size") << OwnSize;
        QTest::addRow("1920x1080") << FullHd;
        QTest::addRow("3840x2160") << UltraHd;
    }

    void speakButtonFollowsTheScene()
    {
        QFETCH(QSize, size);
        Open();
        Resize(size);
        NewGame();
        const QRect button = Form->speakButton->geometry();
        const qreal scale = Form->playArea->scale();
        // The scene's corner 736..764 x 12..40, to within a widget pixel of rounding.
        const QPoint centre = Form->playArea->scenePoint(QRectF(button).center());
        QVERIFY2((centre - QPoint(SceneWidth - 26, 26)).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("%1,%2").arg(centre.x()).arg(centre.y())));
        QVERIFY(qAbs(button.width() - 28 * scale) <= 2);
        QVERIFY(qAbs(button.height() - 28 * scale) <= 2);
        QCOMPARE(Form->speakButton->iconSize().width(), qRound(20 * Form->playArea->scale()));
    }

    void wholeScreenLayout()
    {
        Open();
        Resize(FullHd);
        QCOMPARE(Form->menuStrip->geometry(), QRect((1920 - 778) / 2, 0, 778, 41));
        QCOMPARE(Form->playArea->mapTo(Form.get(), QPoint(0, 0)), QPoint(0, 0));
        QCOMPARE(Form->playArea->size(), FullHd);

        // The scene fills the height below the strip, centred across; the frame colour is beside it.
        const QImage shown = Form->grab().toImage();
        const QPointF origin = Form->playArea->origin();
        QCOMPARE(origin.y(), 41.0);
        QCOMPARE(origin.x(), qreal(qFloor((1920 - Form->playArea->canvas().width()) / 2.0)));
        for (const QPoint &beside : {QPoint(5, 5), QPoint(5, 600), QPoint(1914, 1000)})
            QCOMPARE(QColor(shown.pixel(beside)), Artwork.frameColour());
        QVERIFY(QColor(shown.pixel(int(origin.x()) + 100, 600)) != Artwork.frameColour());
    }

    void keysEnterAndLeave_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<bool>("wholeScreen");
        QTest::addRow("F11 enters") << QList<int>{Qt::Key_F11} << true;
        QTest::addRow("F11 twice returns") << QList<int>{Qt::Key_F11, Qt::Key_F11} << false;
        QTest::addRow("Esc returns") << QList<int>{Qt::Key_F11, Qt::Key_Escape} << false;
        QTest::addRow("Esc alone changes nothing") << QList<int>{Qt::Key_Escape} << false;
    }

    void keysEnterAndLeave()
    {
        QFETCH(QList<int>, keys);
        QFETCH(bool, wholeScreen);
        Open();
        for (const int key : keys) {
            QTest::keyClick(Form.get(), Qt::Key(key));
            QCoreApplication::processEvents();
        }
        QCOMPARE(Form->wholeScreen(), wholeScreen);
        if (!wholeScreen) {
            QTRY_COMPARE(Form->size(), OwnSize);
            QCOMPARE(Form->playArea->scale(), 1.0);
        }
    }

    void maximiseLeadsToWholeScreen()
    {
        Open();
        QVERIFY(Form->windowFlags() & Qt::WindowMaximizeButtonHint);
        Form->setWindowState(Qt::WindowMaximized);
        QTRY_VERIFY(Form->wholeScreen());
        QTest::keyClick(Form.get(), Qt::Key_Escape);
        QTRY_VERIFY(!Form->wholeScreen());
        QTRY_COMPARE(Form->size(), OwnSize);
    }
};

QTEST_MAIN(TestWholeScreen)
#include "tst_wholescreen.moc"
