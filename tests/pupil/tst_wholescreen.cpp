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

    MessageRecorder unexpected; // a message no test asked for fails the test instead of blocking it
    ListStore store;
    std::unique_ptr<PupilWindow> form;
    SettingsFolder folder; // the program's settings folder, where the windows keep theirs
    SceneArtwork artwork; // for the scenes a test draws itself
    std::mt19937 random{2024};

    void open()
    {
        seedLists(store.dataFolder(), {3});
        form = std::make_unique<PupilWindow>(store);
        form->setRandomSource([this](int range) { return std::uniform_int_distribution<int>(0, range - 1)(random); });
        form->settings().questionCount = 3;
        form->settings().hideAnswers = 0;
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

    void newGame() { form->newTaskButton->click(); }

    QRect cardRect(int position) { return cardRectOf(*form, position); }

    // The widget point of the play area shown over the centre of scene pixel point.
    QPoint widgetPoint(const QPoint &point) const { return widgetPointOf(*form->playArea, point); }

    // The canvas pixel under scene pixel point.
    QColor canvasColour(const QPoint &point) const
    {
        const QImage &canvas = form->playArea->canvas();
        const qreal ratio = canvas.devicePixelRatio();
        return QColor(canvas.pixel(int((point.x() + 0.5) * ratio), int((point.y() + 0.5) * ratio)));
    }

    // The scene as drawn straight on a scene-sized image: the question and its cards.
    QImage plainScene(quint8 hot)
    {
        QImage plain(SceneWidth, SceneHeight, QImage::Format_RGB32);
        SceneCanvas canvas(&plain, artwork);
        drawScene(canvas, form->task().question());
        drawAnswers(canvas, form->task().question(), form->task().answers(), hot);
        return plain;
    }

    void resize(const QSize &size)
    {
        form->resize(size);
        QCoreApplication::processEvents();
        QCOMPARE(form->size(), size);
    }

private Q_SLOTS:
    void initTestCase()
    {
        store.startStore();
        folder = SettingsFolder::ofProgram();
    }
    void init() { QFile::remove(settingsFilePath(folder)); }
    void cleanup()
    {
        form.reset();
        QVERIFY2(unexpected.texts().isEmpty(), qPrintable(unexpected.texts().join(u'|')));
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
        open();
        resize(size);
        QCOMPARE(form->playArea->scale(), scale);
        newGame();

        // The corners of every card map back to themselves; a pixel beside a card does not hit it.
        const int right = form->task().rightPos();
        const QRect card = cardRect(right);
        for (const QPoint &corner : {card.topLeft(), card.bottomRight()})
            QCOMPARE(form->playArea->scenePoint(widgetPoint(corner)), corner);
        QTest::mouseMove(form->playArea, widgetPoint(card.topLeft() - QPoint(1, 0)));
        QVERIFY(canvasColour(card.topLeft() + QPoint(2, 2)) != QColor(Qt::white));

        // Hover paints the card under the pointer white, at the scale it is shown at.
        QTest::mouseMove(form->playArea, widgetPoint(card.topLeft()));
        QCOMPARE(canvasColour(card.topLeft() + QPoint(2, 2)), QColor(Qt::white));
        QCOMPARE(canvasColour(card.bottomRight() - QPoint(2, 2)), QColor(Qt::white));

        // A click on the card's last pixel answers with it.
        QTest::mouseClick(form->playArea, Qt::LeftButton, {}, widgetPoint(card.bottomRight()));
        QVERIFY(form->feedbackTimer->isActive());
        QVERIFY(form->task().lastRight());
    }

    void clickBesideTheSceneDoesNothing()
    {
        open();
        resize(FullHd);
        newGame();
        const QPoint besideLeft(int(form->playArea->origin().x()) / 2, form->playArea->height() / 2);
        QVERIFY(besideLeft.x() > 0);
        QVERIFY(form->playArea->scenePoint(besideLeft).x() < 0);
        QTest::mouseClick(form->playArea, Qt::LeftButton, {}, besideLeft);
        QVERIFY(!form->feedbackTimer->isActive());
        QCOMPARE(form->task().pressed(), PressedNothing);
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
        open();
        newGame();
        const quint8 hot = quint8(form->task().rightPos());
        QTest::mouseMove(form->playArea, cardRect(hot).center());
        resize(visited);
        resize(OwnSize);

        QCOMPARE(form->playArea->geometry(), QRect(1, 1, SceneWidth, SceneHeight));
        QCOMPARE(form->playArea->scale(), 1.0);
        const QImage plain = plainScene(hot);
        const QImage &canvas = form->playArea->canvas();
        QCOMPARE(canvas.devicePixelRatio(), 1.0);
        QCOMPARE(canvas.size(), QSize(SceneWidth, SceneHeight));
        QCOMPARE(canvas, plain);
        form->speakButton->hide(); // a control of its own over the scene, not part of it
        QCOMPARE(form->playArea->grab().toImage().convertToFormat(QImage::Format_RGB32), plain);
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
        open();
        resize(size);
        newGame();
        const QRect button = form->speakButton->geometry();
        const qreal scale = form->playArea->scale();
        // The scene's corner 736..764 x 12..40, to within a widget pixel of rounding.
        const QPoint centre = form->playArea->scenePoint(QRectF(button).center());
        QVERIFY2((centre - QPoint(SceneWidth - 26, 26)).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("%1,%2").arg(centre.x()).arg(centre.y())));
        QVERIFY(qAbs(button.width() - 28 * scale) <= 2);
        QVERIFY(qAbs(button.height() - 28 * scale) <= 2);
        QCOMPARE(form->speakButton->iconSize().width(), qRound(20 * form->playArea->scale()));
    }

    void wholeScreenLayout()
    {
        open();
        resize(FullHd);
        QCOMPARE(form->menuStrip->geometry(), QRect((1920 - 778) / 2, 0, 778, 41));
        QCOMPARE(form->playArea->mapTo(form.get(), QPoint(0, 0)), QPoint(0, 0));
        QCOMPARE(form->playArea->size(), FullHd);

        // The scene fills the height below the strip, centred across; the frame colour is beside it.
        const QImage shown = form->grab().toImage();
        const QPointF origin = form->playArea->origin();
        QCOMPARE(origin.y(), 41.0);
        QCOMPARE(origin.x(), qreal(qFloor((1920 - form->playArea->canvas().width()) / 2.0)));
        for (const QPoint &beside : {QPoint(5, 5), QPoint(5, 600), QPoint(1914, 1000)})
            QCOMPARE(QColor(shown.pixel(beside)), artwork.frameColour());
        QVERIFY(QColor(shown.pixel(int(origin.x()) + 100, 600)) != artwork.frameColour());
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
        open();
        for (const int key : keys) {
            QTest::keyClick(form.get(), Qt::Key(key));
            QCoreApplication::processEvents();
        }
        QCOMPARE(form->wholeScreen(), wholeScreen);
        if (!wholeScreen) {
            QTRY_COMPARE(form->size(), OwnSize);
            QCOMPARE(form->playArea->scale(), 1.0);
        }
    }

    void maximiseLeadsToWholeScreen()
    {
        open();
        QVERIFY(form->windowFlags() & Qt::WindowMaximizeButtonHint);
        form->setWindowState(Qt::WindowMaximized);
        QTRY_VERIFY(form->wholeScreen());
        QTest::keyClick(form.get(), Qt::Key_Escape);
        QTRY_VERIFY(!form->wholeScreen());
        QTRY_COMPARE(form->size(), OwnSize);
    }
};

QTEST_MAIN(TestWholeScreen)
#include "tst_wholescreen.moc"
