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

    TMessageRecorder Unexpected;
    TListStore Store;
    std::unique_ptr<PupilWindow> Form;

    QRect CardRect(int Position) { return CardRectOf(*Form, Position); }

    // The widget point of the play area shown over the centre of scene pixel P.
    QPoint WidgetPoint(const QPoint &P) const { return WidgetPointOf(*Form->playArea, P); }

private Q_SLOTS:
    void initTestCase()
    {
        Store.StartStore();
        SeedLists(Store.DataFolder(), {3});
    }

    void init()
    {
        Form = std::make_unique<PupilWindow>(Store);
        Form->setRandomSource([](int) { return 0; });
        Form->settings().questionCount = 3;
        Form->settings().hideAnswers = 0;
        Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form.get()));
    }

    void cleanup()
    {
        Form.reset();
        QVERIFY2(Unexpected.Texts().isEmpty(), qPrintable(Unexpected.Texts().join(u'|')));
    }

    void opensScaledDownToFit()
    {
        const QRect available = Form->screen()->availableGeometry();
        QCOMPARE(available.size(), QSize(960, 540));
        QVERIFY(available.contains(Form->geometry()));
        QVERIFY(Form->width() < 778 && Form->height() < 531);
        QCOMPARE(qRound(Form->width() * 531.0 / 778), Form->height()); // proportions kept, to a pixel

        // The strip lies across the top within the window, its controls scaled with it.
        const qreal scale = qreal(Form->menuStrip->width()) / 778;
        QVERIFY(scale < 1.0);
        QVERIFY(Form->rect().contains(Form->menuStrip->geometry()));
        QVERIFY(Form->menuStrip->geometry().contains(Form->listCombo->geometry()));
        QCOMPARE(Form->newTaskButton->font().pixelSize(), qRound(15 * scale));

        // The scene fills the rest below the strip at about the strip's scale.
        QVERIFY(qAbs(Form->playArea->scale() - scale) < 0.02);
        QVERIFY(Form->playArea->origin().y() >= Form->menuStrip->height());
    }

    void playedThroughTheScale()
    {
        Form->newTaskButton->click();
        QVERIFY(Form->task().playing());
        const QRect card = CardRect(Form->task().rightPos());
        QTest::mouseClick(Form->playArea, Qt::LeftButton, {}, WidgetPoint(card.center()));
        QVERIFY(Form->feedbackTimer->isActive());
        QVERIFY(Form->task().lastRight());
    }

    void wholeScreenScalesTheStrip()
    {
        Form->setWholeScreen(true);
        QTRY_VERIFY(Form->wholeScreen());
        QTRY_COMPARE(Form->size(), Form->screen()->geometry().size());
        const qreal scale = Form->playArea->scale();
        QCOMPARE(Form->menuStrip->height(), qRound(41 * scale));
        QVERIFY(qAbs(Form->menuStrip->geometry().center().x() - Form->width() / 2) <= 1);
        Form->setWholeScreen(false);
        QTRY_VERIFY(!Form->wholeScreen());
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
