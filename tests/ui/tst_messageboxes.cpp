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
    void initTestCase() { UseMessageBoxes(); }
    void givenLinesStayWhole_data();
    void givenLinesStayWhole();
    void longLineStaysOnScreen();
};

namespace {

enum class TBox { Warning, Question, Notice };

// What is seen of a box while it is shown.
struct TShownBox
{
    bool Shown = false;
    QString Caption;
    int BoxWidth = 0;
    int TextLines = 0; // lines of the label's text as laid out at its width
    QImage Picture;
};

// Shows text in a real box of the kind, looks at it and closes it.
TShownBox ShowAndLook(TBox kind, const QString &text)
{
    TShownBox seen;
    QTimer::singleShot(0, [&seen] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen.Shown = true;
        seen.Caption = box->windowTitle();
        seen.BoxWidth = box->width();
        if (auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
            const int lineHeight = label->fontMetrics().lineSpacing();
            seen.TextLines = int(std::lround(double(label->heightForWidth(label->width())) / lineHeight));
        }
        seen.Picture = box->grab().toImage();
        box->defaultButton()->click();
    });
    switch (kind) {
    case TBox::Warning:
        ShowWarning(text);
        break;
    case TBox::Question:
        ShowWarning(text, TMsgButtons::YesNo);
        break;
    case TBox::Notice:
        ShowNotice(text);
        break;
    }
    return seen;
}

void SavePicture(const QImage &picture, const QString &name)
{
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
    QTest::addRow("editor refused beside the pupil program")
        << int(TBox::Warning)
        << QStringLiteral("Обнаружено, что в данный момент запущена программа \"Вельмо\",\r\n"
                          "которую необходимо закрыть прежде чем запустить редактор вопросов.")
        << 2 << "MessageBox-editor-refused";
    QTest::addRow("pupil program refused beside the editor")
        << int(TBox::Warning)
        << QStringLiteral("Обнаружено, что в данный момент запущен редактор вопросов, который\n"
                          "необходимо закрыть прежде чем запустить программу \"Вельмо\".")
        << 2 << "MessageBox-pupil-refused";
    QTest::addRow("delete-list question")
        << int(TBox::Question)
        << QStringLiteral("Текущий список будет удалён вместе со всеми имеющимися в нём вопросами.\r\n"
                          "Вы действительно хотите удалить этот список вопросов?")
        << 2 << "MessageBox-delete-list";
    QTest::addRow("second copy") << int(TBox::Warning) << QStringLiteral("Один экземпляр программы уже запущен.") << 1
                                 << "MessageBox-second-copy";
    QTest::addRow("notice") << int(TBox::Notice) << QStringLiteral("Текст не помещается.") << 1
                            << "MessageBox-notice";
}

void TestMessageBoxes::givenLinesStayWhole()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(int, lines);
    QFETCH(QString, picture);
    const TShownBox seen = ShowAndLook(TBox(kind), text);
    QVERIFY(seen.Shown);
    SavePicture(seen.Picture, picture);
    QCOMPARE(seen.Caption, kind == int(TBox::Notice) ? QStringLiteral("Внимание") : QStringLiteral("Предупреждение"));
    QCOMPARE(seen.TextLines, lines);
}

void TestMessageBoxes::longLineStaysOnScreen()
{
    // A line wider than any box wraps, within the screen.
    const QString text = QStringLiteral("Файл ") + QString(60, QLatin1Char('x')).repeated(8) + QStringLiteral(" повреждён.");
    const TShownBox seen = ShowAndLook(TBox::Warning, text);
    QVERIFY(seen.Shown);
    QVERIFY(seen.TextLines > 1);
    QVERIFY(seen.BoxWidth <= QGuiApplication::primaryScreen()->availableGeometry().width());
}

QTEST_MAIN(TestMessageBoxes)
#include "tst_messageboxes.moc"
