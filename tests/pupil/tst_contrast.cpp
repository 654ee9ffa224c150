// «Высокая контрастность» measured from rendered pixels: every text of the scene and
// of the menu strip at least 4.5:1 against what is behind it, the frame of a lit
// card at least 3:1 against the card, and the setting kept in the classroom file.
// Off, the scene and the window are drawn as they always were.
#include "PupilFixture.h"
#include "platform/Messages.h"
#include "pupil/ClassroomSettings.h"
#include "pupil/MenuButton.h"
#include "pupil/SettingsDialog.h"
#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QTimer>
#include <QToolButton>
#include <cmath>

using namespace fixture;

namespace {

// Relative luminance as defined by WCAG: each sRGB channel is linearised, then weighted. Grey 128
// gives v ≈ 0.502 and a linear channel ≈ 0.216; white gives 1.0 and black 0.
double luminance(QRgb rgb)
{
    const auto channel = [](int value) {
        const double v = value / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}

// The WCAG contrast ratio, independent of argument order and ranging from 1 to 21: white against
// black is 1.05 / 0.05 = 21. The tests hold text to 4.5 and the frame to 3.0, the WCAG thresholds.
double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a), lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// The lowest contrast of a text against what is behind it: over every pixel where
// shown and background (the same picture without the text) differ, the text's own
// colour against the background there. Zero when no pixel of the text is found.
double lowestContrast(const QImage &shown, const QImage &background, QRgb text, const QRect &region)
{
    // Stays 0 when no pixel qualifies, so a text that was never drawn fails every threshold.
    double lowest = 0;
    int textPixels = 0;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x) {
            const QRgb pixel = shown.pixel(x, y);
            // A pixel counts only if it differs from the background and its RGB, alpha masked off,
            // equals the text colour exactly; anti-aliased edge pixels are blends and are skipped.
            if (pixel == background.pixel(x, y) || (pixel & 0xffffff) != (text & 0xffffff))
                continue;
            const double ratio = contrast(text, background.pixel(x, y));
            // The first qualifying pixel sets lowest; later ones can only lower it.
            lowest = textPixels++ == 0 ? ratio : qMin(lowest, ratio);
        }
    return lowest;
}

} // namespace

class TestContrast : public QObject
{
    Q_OBJECT

    MessageRecorder unexpected;
    // Shared by every draw; init switches high contrast on and cleanup switches it off, so a
    // failing test does not leave it on for the next.
    SceneArtwork artwork;

    Question question(const QString &text, const QStringList &answers)
    {
        Question q;
        q.text = text;
        q.answers = answers;
        return q;
    }

    QImage draw(const std::function<void(SceneCanvas &)> &steps)
    {
        // Converted to RGB32 so that pixel() returns opaque values that compare exactly between
        // the shown and background images.
        QImage image = makeSceneCanvas(1.0).convertToFormat(QImage::Format_RGB32);
        // The canvas draws into image through this pointer and ends with this function, before the
        // image is returned.
        SceneCanvas canvas(&image, artwork);
        steps(canvas);
        return image;
    }

    // The PNGs are kept only for looking at; the result of save() is ignored.
    void save(const QImage &image, const QString &name) { image.save(QStringLiteral(VELMO_BINARY_DIR "/contrast-%1.png").arg(name)); }

private Q_SLOTS:
    void init() { artwork.setHighContrast(true); }
    void cleanup() { artwork.setHighContrast(false); }

    // The question's chalk over the board's lightest streaks, the answers on their
    // paper, the feedback words and the show-answers button.
    void sceneTexts_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<QRgb>("color");
        QTest::addRow("question") << "question" << qRgb(255, 255, 255);
        QTest::addRow("answers") << "answers" << qRgb(0, 90, 0);
        QTest::addRow("Правильно!") << "right" << qRgb(255, 255, 255);
        QTest::addRow("Ошибка") << "wrong" << qRgb(255, 175, 175);
        QTest::addRow("Показать варианты ответа") << "show" << qRgb(110, 50, 20);
    }
    void sceneTexts()
    {
        QFETCH(QString, part);
        QFETCH(QRgb, color);
        const QString longText = QStringLiteral("На ветке сидели воробьи и синицы, а под деревом гуляли голуби. "
                                                "Сколько всего птиц было у дерева, если воробьёв 5, синиц 3, а голубей 7?");
        const QStringList answers{QStringLiteral("15 птиц"), QStringLiteral("Четырнадцать"), QStringLiteral("16"),
                                  QStringLiteral("12"), QStringLiteral("10")};
        const Question q = question(longText, answers);
        QImage shown, background;
        QRect region;
        // This draw only fills region with the answers rectangle; its image is thrown away. For
        // the question part the rectangle is replaced below.
        draw([&](SceneCanvas &canvas) { getAnswersRect(canvas, q, region); });
        if (part == "question") {
            shown = draw([&](SceneCanvas &canvas) { drawScene(canvas, q); });
            // The same scene with an empty question, so the chalk of the question is the only
            // difference from shown.
            background = draw([&](SceneCanvas &canvas) { drawScene(canvas, question(QString(), answers)); });
            draw([&](SceneCanvas &canvas) { getQuestionRect(canvas, q, region); });
        } else if (part == "answers") {
            shown = draw([&](SceneCanvas &canvas) { drawScene(canvas, q); drawAnswers(canvas, q, answers, NoAnswer); });
            background = draw([&](SceneCanvas &canvas) {
                drawScene(canvas, q);
                // The cards are drawn with as many empty strings as there are answers, so only
                // their words differ from shown.
                drawAnswers(canvas, q, QStringList(answers.size(), QString()), NoAnswer);
            });
        } else if (part == "right" || part == "wrong") {
            shown = draw([&](SceneCanvas &canvas) {
                drawScene(canvas, q);
                drawAnswers(canvas, q, answers, NoAnswer);
                for (int i = 0; i < answers.size(); ++i)
                    drawAnswerResult(canvas, q, part == "right", i);
            });
            // The background has neither the cards nor the results; only pixels exactly of the
            // feedback colour inside the answers rectangle are measured.
            background = draw([&](SceneCanvas &canvas) { drawScene(canvas, q); });
        } else {
            shown = draw([&](SceneCanvas &canvas) { drawScene(canvas, q); drawShowAnswersButton(canvas, q, false); });
            background = draw([&](SceneCanvas &canvas) {
                drawScene(canvas, q);
                drawShowAnswersButton(canvas, q, false);
                QRect button;
                getShowAnswersRect(canvas, q, button);
                canvas.drawImage(button, loadArtwork(QStringLiteral("AwrBG"))); // the paper without its words
            });
        }
        save(shown, part);
        // A result of zero, when no text pixel is found, fails the 4.5 check as well.
        const double lowest = lowestContrast(shown, background, color, region);
        qInfo("%s: %.2f:1", qPrintable(part), lowest);
        QVERIFY2(lowest >= 4.5, qPrintable(QString::number(lowest)));
    }

    // A card lit by the arrows has a frame that stands out from the card paper.
    void litCardFrame()
    {
        const Question q = question(QStringLiteral("Сколько будет 7 + 5?"), {QStringLiteral("12"), QStringLiteral("11")});
        const QImage lit = draw([&](SceneCanvas &canvas) { drawScene(canvas, q); drawAnswers(canvas, q, q.answers, 0); });
        save(lit, QStringLiteral("lit"));
        QRect card;
        draw([&](SceneCanvas &canvas) { getAnswerRect(canvas, q, 0, card); });
        // The frame is sampled one pixel inside the card's left edge at its vertical middle; the
        // paper is sampled at the card's horizontal middle, six pixels below its top.
        const QRgb frame = lit.pixel(card.left() + 1, card.center().y());
        QVERIFY(contrast(frame, qRgb(255, 255, 255)) >= 3.0);
        QVERIFY(contrast(frame, lit.pixel(card.center().x(), card.top() + 6)) >= 3.0);
    }

    // Off, the scene is what it always was: the same pixels as an artwork never switched.
    void offDrawsAsAlways()
    {
        const Question q = question(QStringLiteral("Сколько будет 7 + 5?"), {QStringLiteral("12"), QStringLiteral("11")});
        const auto scene = [&](SceneCanvas &canvas) { drawScene(canvas, q); drawAnswers(canvas, q, q.answers, 1); };
        artwork.setHighContrast(false);
        // Drawn with the artwork switched on in init and then off, then compared with a
        // SceneArtwork never switched, so switching off must restore every pixel.
        const QImage off = draw(scene);
        SceneArtwork fresh;
        QImage never = makeSceneCanvas(1.0).convertToFormat(QImage::Format_RGB32);
        {
            // The canvas exists only inside this block, as in draw, and has ended before the image
            // is compared.
            SceneCanvas canvas(&never, fresh);
            scene(canvas);
        }
        QCOMPARE(off, never);
        artwork.setHighContrast(true);
        // Switched on, the scene must differ, or the equality above would prove nothing.
        QVERIFY(draw(scene) != never);
    }

    // The menu strip's captions, enabled and disabled, against the strip; the setting
    // read from and written to the classroom file, only when it is on.
    void menuStrip()
    {
        ListStore store;
        store.startStore();
        seedLists(store.dataFolder(), {3});
        const SettingsFolder folder = SettingsFolder::ofProgram();
        ClassroomSettings classroom;
        classroom.highContrast = true;
        // HighContrast is written only when it is on; the default settings write no such key.
        QVERIFY(classroomToBytes(classroom).contains("HighContrast=1\r\n"));
        QVERIFY(!classroomToBytes(ClassroomSettings()).contains("HighContrast"));
        // Saved to the real settings folder so that the window reads it when it is built; the file
        // is removed at the end of the test.
        QVERIFY(saveClassroom(folder, classroom));
        PupilWindow form(store);
        QVERIFY(form.classroom().highContrast);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.newTaskButton->click(); // «Настройки» disabled during the task
        // The first pass runs during the task with the button disabled; the second click ends the
        // task and the second pass checks it enabled.
        for (const bool enabled : {false, true}) {
            if (enabled)
                form.newTaskButton->click();
            auto *button = static_cast<MenuButton *>(form.settingsButton);
            QCOMPARE(button->isEnabled(), enabled);
            const QImage shown = form.menuStrip->grab().toImage().convertToFormat(QImage::Format_RGB32);
            const QString caption = button->text();
            // The caption is emptied so the second grab is the strip without it, then restored.
            button->setText(QString());
            const QImage background = form.menuStrip->grab().toImage().convertToFormat(QImage::Format_RGB32);
            button->setText(caption);
            save(shown, enabled ? "menu" : "menu-disabled");
            // The text colour comes from the palette group matching the button's state.
            const QRgb color = button->palette().color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText).rgb();
            const double lowest = lowestContrast(shown, background, color, button->geometry());
            qInfo("«Настройки» %s: %.2f:1", enabled ? "enabled" : "disabled", lowest);
            QVERIFY2(lowest >= 4.5, qPrintable(QString::number(lowest)));
        }
        // The list selector's name, greyed during a task, as well.
        form.newTaskButton->click();
        QVERIFY(!form.listCombo->isEnabled());
        const QImage shown = form.menuStrip->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QString name = form.listCombo->itemText(0);
        form.listCombo->setItemText(0, QString());
        const QImage background = form.menuStrip->grab().toImage().convertToFormat(QImage::Format_RGB32);
        form.listCombo->setItemText(0, name);
        const double lowest = lowestContrast(shown, background, form.listCombo->palette().color(QPalette::Disabled, QPalette::ButtonText).rgb(),
                                             form.listCombo->geometry());
        qInfo("the list selector disabled: %.2f:1", lowest);
        QVERIFY2(lowest >= 4.5, qPrintable(QString::number(lowest)));
        // Removed so later tests start without the file; it is not reached if a check above fails.
        QFile::remove(classroomFilePath(folder));
    }

    // Switched on in the settings dialog and off again, the window looks as before.
    void switchedOnAndOff()
    {
        ListStore store;
        store.startStore();
        seedLists(store.dataFolder(), {3});
        const SettingsFolder folder = SettingsFolder::ofProgram();
        QFile::remove(classroomFilePath(folder));
        PupilWindow form(store);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.newTaskButton->click();
        form.newTaskButton->click(); // the logo again, after a task
        const QImage before = form.grab().toImage();
        // singleShot(0) queues the lambda to run from the modal dialog's event loop inside
        // settingsClicked; it sets the box and accepts, which lets settingsClicked return. A
        // failing QVERIFY inside it leaves only the lambda.
        const auto setContrast = [&form](bool on) {
            QTimer::singleShot(0, [on] {
                auto *dialog = qobject_cast<SettingsDialog *>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                dialog->highContrastCheck->setChecked(on);
                dialog->accept();
            });
            form.settingsClicked();
        };
        setContrast(true);
        QVERIFY(form.classroom().highContrast);
        // Reading the file directly shows that accepting the dialog saved the setting.
        QVERIFY(readClassroomFile(classroomFilePath(folder)).highContrast);
        form.newTaskButton->click();
        // A copy of the board during a task with high contrast on, compared below with the board
        // after it is off.
        const QImage board = form.playArea->canvas().copy();
        form.newTaskButton->click();
        setContrast(false);
        QVERIFY(!readClassroomFile(classroomFilePath(folder)).highContrast);
        // After switching off, the window at the logo must match the grab taken before, pixel for
        // pixel.
        QCOMPARE(form.grab().toImage(), before);
        form.newTaskButton->click();
        // The board is drawn as always again: lighter than in its shade.
        const auto meanLuminance = [](const QImage &image) {
            // Sums every fourth pixel in each direction; both images have the same size, so the
            // sums compare as means would. The board off must be over 1.3 times that of the board
            // on.
            double sum = 0;
            for (int y = 0; y < image.height(); y += 4)
                for (int x = 0; x < image.width(); x += 4)
                    sum += luminance(image.pixel(x, y));
            return sum;
        };
        QVERIFY(meanLuminance(form.playArea->canvas()) > meanLuminance(board) * 1.3);
        QFile::remove(classroomFilePath(folder));
    }

    void settingsDialogOffersIt()
    {
        // Built without a parent: the box starts unchecked, and its group lies inside the dialog
        // without overlapping the reading-aloud group.
        SettingsDialog dialog(nullptr);
        QCOMPARE(dialog.highContrastCheck->text(), QStringLiteral("Высокая контрастность"));
        QVERIFY(!dialog.highContrastCheck->isChecked());
        const QRect box = dialog.contrastBox->geometry();
        QVERIFY(dialog.rect().contains(box));
        QVERIFY(!box.intersects(dialog.readAloudBox->geometry()));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.grab().save(QStringLiteral(VELMO_BINARY_DIR "/contrast-settings.png"));
    }
};

QTEST_MAIN(TestContrast)
#include "tst_contrast.moc"
