// The pupil window on a screen too small for its own size (a 1920x1080 screen at
// scale factor 2): it opens scaled down to fit, with the menu strip and the scene
// drawn at the window's scale, and it is played as at its own size. In the whole
// screen the strip takes the scene's scale too.
#include "PupilFixture.h"
#include "platform/Messages.h"
#include "pupil/PupilSettings.h"
#include "pupil/PlayArea.h"
#include <QComboBox>
#include <QFrame>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtMath>

using namespace fixture;

class TestSmallScreen : public QObject
{
    Q_OBJECT

    MessageRecorder unexpected;
    ListStore store;
    std::unique_ptr<PupilWindow> form;

    QRect cardRect(int position) { return cardRectOf(*form, position); }

    // The widget point of the play area shown over the centre of scene pixel point.
    QPoint widgetPoint(const QPoint &point) const { return widgetPointOf(*form->playArea, point); }

private Q_SLOTS:
    void initTestCase()
    {
        store.startStore();
        seedLists(store.dataFolder(), {3});
    }

    void init()
    {
        form = std::make_unique<PupilWindow>(store);
        form->setRandomSource([](int) { return 0; });
        form->settings().questionCount = 3;
        form->settings().hideAnswers = 0;
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

    void cleanup()
    {
        form.reset();
        QVERIFY2(unexpected.texts().isEmpty(), qPrintable(unexpected.texts().join(u'|')));
    }

    void opensScaledDownToFit()
    {
        const QRect available = form->screen()->availableGeometry();
        QCOMPARE(available.size(), QSize(960, 540));
        QVERIFY(available.contains(form->geometry()));
        QVERIFY(form->width() < 778 && form->height() < 531);
        QCOMPARE(qRound(form->width() * 531.0 / 778), form->height()); // proportions kept, to a pixel

        // The strip lies across the top within the window, its controls scaled with it.
        const qreal scale = qreal(form->menuStrip->width()) / 778;
        QVERIFY(scale < 1.0);
        QVERIFY(form->rect().contains(form->menuStrip->geometry()));
        QVERIFY(form->menuStrip->geometry().contains(form->listCombo->geometry()));
        QCOMPARE(form->newTaskButton->font().pixelSize(), qRound(15 * scale));

        // The scene fills the rest below the strip at about the strip's scale.
        QVERIFY(qAbs(form->playArea->scale() - scale) < 0.02);
        QVERIFY(form->playArea->origin().y() >= form->menuStrip->height());
    }

    void playedThroughTheScale()
    {
        form->newTaskButton->click();
        QVERIFY(form->task().playing());
        const QRect card = cardRect(form->task().rightPos());
        QTest::mouseClick(form->playArea, Qt::LeftButton, {}, widgetPoint(card.center()));
        QVERIFY(form->feedbackTimer->isActive());
        QVERIFY(form->task().lastRight());
    }

    void wholeScreenScalesTheStrip()
    {
        form->setWholeScreen(true);
        QTRY_VERIFY(form->wholeScreen());
        QTRY_COMPARE(form->size(), form->screen()->geometry().size());
        const qreal scale = form->playArea->scale();
        QCOMPARE(form->menuStrip->height(), qRound(41 * scale));
        QVERIFY(qAbs(form->menuStrip->geometry().center().x() - form->width() / 2) <= 1);
        form->setWholeScreen(false);
        QTRY_VERIFY(!form->wholeScreen());
    }
};

int main(int argc, char **argv)
{
    // A 1920x1080 screen at scale 2: 960x540 for the window, which at its own size
    // and with its frame does not fit.
    QTemporaryDir config;
    QFile screens(config.filePath(QStringLiteral("screens.json")));
    if (!screens.open(QIODevice::WriteOnly)
        || screens.write(R"({"screens": [{"name": "FullHd", "x": 0, "y": 0, "width": 1920, "height": 1080,
                                          "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
               < 0)
        return 1;
    screens.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screens.fileName()));
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestSmallScreen test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_smallscreen.moc"
