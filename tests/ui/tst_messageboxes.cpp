/*
 * Drives the real message box calls offscreen and checks what each box shows. Each check arms a
 * zero-delay timer and then makes a blocking call; the timer fires inside the box's own modal
 * loop, finds the active modal QMessageBox, records its caption, width, laid-out text lines,
 * button texts and a grab, and then presses a button so the call returns. Data rows give texts
 * with `\r\n` or `\n` breaks and the line count each box must show. choiceAnswers uses the same
 * timer to press a named button or Esc and compares the MsgChoice returned.
 */
#include "platform/Messages.h"
#include "ui/MessageBoxes.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cmath>

// The real message boxes, shown offscreen: every line the caller gives stays one
// line in the box.
class TestMessageBoxes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once, before any row calls showWarning, showNotice or askYesNoCancel.
    void initTestCase() { useMessageBoxes(); }
    void givenLinesStayWhole_data();
    void givenLinesStayWhole();
    void longLineStaysOnScreen();
    void choiceAnswers_data();
    void choiceAnswers();
};

namespace {

// Picks which blocking call showAndLook makes; data rows carry it as an int and `Box(kind)` turns
// it back.
enum class Box { Warning, Question, Notice, Choice };

// What is seen of a box while it is shown.
struct ShownBox
{
    // Stays false when the timer found no QMessageBox as the active modal widget, so each test
    // checks it before anything else.
    bool shown = false;
    QString caption;
    int boxWidth = 0;
    int textLines = 0; // lines of the label's text as laid out at its width
    QStringList buttons;
    QImage picture;
};

// Shows text in a real box of the kind, looks at it and closes it.
ShownBox showAndLook(Box kind, const QString &text)
{
    ShownBox seen;
    // A zero-delay single shot runs only once the event loop spins, which first happens inside the
    // modal loop of the call below, so the box is already up; `seen` can be captured by reference
    // because that call returns only after the lambda has pressed a button.
    QTimer::singleShot(0, [&seen] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen.shown = true;
        seen.caption = box->windowTitle();
        seen.boxWidth = box->width();
        // QMessageBox gives its text label this object name; when it is not found textLines stays
        // 0 and the line comparison fails.
        if (auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
            const int lineHeight = label->fontMetrics().lineSpacing();
            // Height needed at the label's width divided by one line's spacing, rounded: a label
            // 34 px high with 17 px spacing counts as 2, and a pixel of margin either way does not
            // change the count.
            seen.textLines = int(std::lround(double(label->heightForWidth(label->width())) / lineHeight));
        }
        for (QAbstractButton *button : box->buttons())
            seen.buttons.append(button->text());
        // Grabbed before the click, while the box is still on screen.
        seen.picture = box->grab().toImage();
        // Pressing the default button ends the modal loop, so the call in the switch below
        // returns.
        box->defaultButton()->click();
    });
    switch (kind) {
    case Box::Warning:
        showWarning(text);
        break;
    case Box::Question:
        // A question is showWarning with Yes and No buttons, so it carries the warning's caption,
        // as the caption check below expects.
        showWarning(text, MsgButtons::YesNo);
        break;
    case Box::Notice:
        showNotice(text);
        break;
    case Box::Choice:
        askYesNoCancel(text);
        break;
    }
    return seen;
}

void savePicture(const QImage &picture, const QString &name)
{
    // Pictures are written only when VELMO_SCREENSHOTS names a folder; mkpath creates it and any
    // missing parents.
    const QString folder = qEnvironmentVariable("VELMO_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    picture.save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

} // namespace

void TestMessageBoxes::givenLinesStayWhole_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("picture");
    // This row breaks with `\r\n`, the next with a bare `\n`; both expect 2 lines, so either break
    // must make exactly one.
    QTest::addRow("editor refused beside the pupil program")
        << int(Box::Warning)
        << QStringLiteral("Обнаружено, что в данный момент запущена программа \"Вельмо\",\r\n"
                          "которую необходимо закрыть прежде чем запустить редактор вопросов.")
        << 2 << "MessageBox-editor-refused";
    QTest::addRow("pupil program refused beside the editor")
        << int(Box::Warning)
        << QStringLiteral("Обнаружено, что в данный момент запущен редактор вопросов, который\n"
                          "необходимо закрыть прежде чем запустить программу \"Вельмо\".")
        << 2 << "MessageBox-pupil-refused";
    QTest::addRow("delete-list question")
        << int(Box::Question)
        << QStringLiteral("Текущий список будет удалён вместе со всеми имеющимися в нём вопросами.\r\n"
                          "Вы действительно хотите удалить этот список вопросов?")
        << 2 << "MessageBox-delete-list";
    QTest::addRow("second copy") << int(Box::Warning) << QStringLiteral("Один экземпляр программы уже запущен.") << 1
                                 << "MessageBox-second-copy";
    QTest::addRow("notice") << int(Box::Notice) << QStringLiteral("Текст не помещается.") << 1
                            << "MessageBox-notice";
    QTest::addRow("save-changes question") << int(Box::Choice) << QStringLiteral("Сохранить изменения?") << 1
                                           << "MessageBox-save-changes";
    // Three lines joined by `\r\n` must come out as 3: none of them may wrap at the box's width.
    QTest::addRow("picture warning question")
        << int(Box::Question)
        << QStringLiteral("После уменьшения картинка будет высотой 1 пикс. и почти не будет видна.\r\n"
                          "Это GIF-анимация: будет сохранён только первый кадр.\r\n"
                          "Оставить эту картинку?")
        << 3 << "MessageBox-picture-warning";
    QTest::addRow("imported name twice")
        << int(Box::Warning)
        << QStringLiteral("Список «Сложение до 20» уже есть (№ 1 по порядку).\r\n"
                          "Список «Сложение до 20» из файла «От коллеги.vqe» добавлен последним (№ 7).\r\n"
                          "Чтобы не путать их, переименуйте один из них: кнопка «Комментарий», затем «Изменить...».")
        << 3 << "MessageBox-imported-name-twice";
}

void TestMessageBoxes::givenLinesStayWhole()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(int, lines);
    QFETCH(QString, picture);
    const ShownBox seen = showAndLook(Box(kind), text);
    QVERIFY(seen.shown);
    savePicture(seen.picture, picture);
    // A notice is captioned «Внимание»; warnings, questions and the yes/no/cancel choice are all
    // «Предупреждение».
    QCOMPARE(seen.caption, kind == int(Box::Notice) ? QStringLiteral("Внимание") : QStringLiteral("Предупреждение"));
    QCOMPARE(seen.textLines, lines);
    // The one button of a warning and of a notice is the Cyrillic «ОК» alike.
    if (kind == int(Box::Warning) || kind == int(Box::Notice))
        QCOMPARE(seen.buttons, QStringList{QStringLiteral("ОК")});
}

void TestMessageBoxes::longLineStaysOnScreen()
{
    // A line wider than any box wraps, within the screen.
    const QString text = QStringLiteral("Файл ") + QString(60, QLatin1Char('x')).repeated(8) + QStringLiteral(" повреждён.");
    const ShownBox seen = showAndLook(Box::Warning, text);
    QVERIFY(seen.shown);
    QVERIFY(seen.textLines > 1);
    // The box may grow with its text, but never past the width the primary screen has free.
    QVERIFY(seen.boxWidth <= QGuiApplication::primaryScreen()->availableGeometry().width());
}

void TestMessageBoxes::choiceAnswers_data()
{
    QTest::addColumn<QString>("button"); // its text, or empty for the Esc key
    QTest::addColumn<int>("answer");
    // The `&` marks the mnemonic and is part of the button's text, so the lookup must include it;
    // «Отмена» has none.
    QTest::addRow("Да") << "&Да" << int(MsgChoice::Yes);
    QTest::addRow("Нет") << "&Нет" << int(MsgChoice::No);
    QTest::addRow("Отмена") << "Отмена" << int(MsgChoice::Cancel);
    QTest::addRow("Esc") << "" << int(MsgChoice::Cancel);
}

void TestMessageBoxes::choiceAnswers()
{
    QFETCH(QString, button);
    QFETCH(int, answer);
    // `button` is captured by value because the lambda runs later, inside askYesNoCancel's modal
    // loop.
    QTimer::singleShot(0, [button] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        // An empty text stands for the Esc row: Escape sent to the box must answer Cancel, like
        // the «Отмена» button.
        if (button.isEmpty()) {
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        for (QAbstractButton *b : box->buttons())
            if (b->text() == button)
                b->click();
    });
    QCOMPARE(int(askYesNoCancel(QStringLiteral("Сохранить изменения?"))), answer);
}

QTEST_MAIN(TestMessageBoxes)
#include "tst_messageboxes.moc"
