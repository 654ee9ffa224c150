// The help and about windows: the help text (what it has always said, word for
// word, and what it says of the newer settings and keys), its blue phrases,
// closing by Esc and by the close button.
#include "pupil/PupilAboutDialog.h"
#include "pupil/PupilHelpDialog.h"
#include "pupil/SettingsDialog.h"
#include "scene/QuestionScene.h"
#include "scene/QuestionSceneInternal.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include "tests/support/HelpLines.h"
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

namespace {
const QColor Blue(0, 0, 255);

// The help text as the window has always shown it.
const QStringList OriginalHelp = helplines::original(QStringLiteral("pupil-original.txt"));
// Where the original key list begins.
constexpr int OriginalKeys = 15;

// The lines the help has beyond the original ones.
QStringList newLines(const QStringList &lines)
{
    return helplines::beyondOriginal(lines, OriginalHelp, OriginalKeys);
}

QColor colorAt(QTextEdit *edit, int position)
{
    QTextCursor cursor(edit->document());
    cursor.setPosition(position + 1); // the format of the character before the cursor
    return cursor.charFormat().foreground().color();
}

// Every character's colour as a string: 'B' for blue, '.' for anything else.
QString colorMap(QTextEdit *edit)
{
    const QString text = edit->toPlainText();
    QString map;
    for (int p = 0; p < text.size(); ++p)
        map += text[p] == u'\n' ? QChar(u'\n') : colorAt(edit, p) == Blue ? QChar(u'B') : QChar(u'.');
    return map;
}
} // namespace

class TestHelpAbout : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void helpText()
    {
        const QStringList lines = PupilHelpDialog::helpLines();
        QCOMPARE(lines[0], QStringLiteral("Программа \"Вельмо\""));
        // The original text stays word for word: its title and first paragraph begin
        // the help, and its key list follows the paragraphs about the newer settings.
        QCOMPARE(lines.mid(0, OriginalKeys), OriginalHelp.mid(0, OriginalKeys));
        const qsizetype keys = helplines::blockAt(lines, OriginalHelp.mid(OriginalKeys), OriginalKeys);
        QVERIFY(keys > OriginalKeys);
        QCOMPARE(lines.count(QStringLiteral("Для всех кнопок меню существуют быстрые клавиши: ")), 1);
        QCOMPARE(lines.mid(keys + 2, 4), (QStringList{QStringLiteral("\"Новое задание / Отмена задания\": F2, "),
                                                      QStringLiteral("\"Настройки\": F3, "),
                                                      QStringLiteral("\"Справка\": F1, "),
                                                      QStringLiteral("\"O программе\": F12. ")}));
        QVERIFY(lines.last().isEmpty());
        for (int i = 1; i < lines.size(); ++i) {
            // Every line of running text ends with a space, as the original lines do,
            // and holds whole quoted phrases, so that no blue spills onto the next line.
            QVERIFY2(lines[i].isEmpty() || lines[i].endsWith(u' '), qPrintable(lines[i]));
            QVERIFY2(lines[i].count(u'"') % 2 == 0, qPrintable(lines[i]));
        }
    }

    // What the help says of learning mode, the keys, reading aloud, the pupil's name
    // and the journal, beyond the original text.
    void newPartsNameFeatures_data()
    {
        QTest::addColumn<QString>("phrase");
        QTest::addRow("learning mode") << "режим обучения";
        QTest::addRow("after a wrong answer") << "\"После неверного ответа\"";
        QTest::addRow("ending the task") << "\"закончить задание\"";
        QTest::addRow("going on") << "\"показать верный ответ и продолжить\"";
        QTest::addRow("keys 1 to 5") << "выбор ответа, по порядку карточек слева направо: от 1 до 5, ";
        QTest::addRow("Enter") << "\"Показать варианты ответа\": Enter, ";
        QTest::addRow("F5") << "чтение вопроса вслух: F5, ";
        QTest::addRow("speaker button") << "Кнопка с изображением динамика";
        QTest::addRow("reading aloud setting") << "\"Читать вопросы вслух\"";
        QTest::addRow("F11") << ": F11 ";
        QTest::addRow("pupil's name") << "\"Имя ученика\"";
        QTest::addRow("journal") << "журнал";
        QTest::addRow("journal file") << "VlmJournal.csv";
        QTest::addRow("journal folder") << "~/.local/share/Kestrovik/Velmo/1.1/";
        QTest::addRow("results in the editor") << "\"Результаты\"";
    }
    void newPartsNameFeatures()
    {
        QFETCH(QString, phrase);
        const QString added = newLines(PupilHelpDialog::helpLines()).join(u'\n');
        QVERIFY2(added.contains(phrase), qPrintable(phrase));
    }

    // The help quotes the settings as the settings window shows them.
    void settingsQuotedAsShown()
    {
        SettingsDialog options(nullptr);
        const QString text = PupilHelpDialog::helpLines().join(u'\n');
        const QStringList captions = {options.afterWrongBox->title(), options.stopTaskRadio->text(),
                                      options.showRightRadio->text(),   options.pupilNameBox->title(),
                                      options.readAloudCheck->text(),  options.repeatWrongCheck->text(),
                                      options.questionChoiceBox->title(), options.questionChoiceCombo->itemText(1),
                                      VlmScene::ShowAnswersText}; // the board's button for hidden answers
        for (const QString &caption : captions)
            QVERIFY2(text.contains(u'"' + caption + u'"'), qPrintable(caption));
    }

    // The added lines are no wider than the original ones, so the text reads as one
    // piece and fits the box without scrolling sideways.
    void textFitsTheBox()
    {
        PupilHelpDialog form(nullptr);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QFontMetrics metrics(form.helpText->font());
        int widest = 0;
        for (const QString &line : OriginalHelp)
            widest = std::max(widest, metrics.horizontalAdvance(line.trimmed()));
        for (const QString &line : newLines(PupilHelpDialog::helpLines()))
            QVERIFY2(metrics.horizontalAdvance(line.trimmed()) <= widest, qPrintable(line));
        QCOMPARE(form.helpText->horizontalScrollBar()->maximum(), 0);
        QVERIFY(form.helpText->document()->idealWidth() <= form.helpText->viewport()->width());
    }

    void quotedPhrasesAreBlue_data()
    {
        QTest::addColumn<QString>("phrase");
        QTest::addColumn<bool>("blue");
        QTest::addRow("title") << "Программа \"Вельмо\"" << true;
        QTest::addRow("new task") << "Новое задание" << true;
        QTest::addRow("cancel task") << "Отмена задания" << true;
        QTest::addRow("repeat setting") << "Повторить вопрос в случае неправильного ответа" << true;
        QTest::addRow("key list caption") << "Новое задание / Отмена задания" << true;
        QTest::addRow("settings caption") << "Настройки" << true;
        QTest::addRow("about caption") << "O программе" << true;
        QTest::addRow("after a wrong answer") << "После неверного ответа" << true;
        QTest::addRow("learning mode choice") << "показать верный ответ и продолжить" << true;
        QTest::addRow("reading aloud") << "Читать вопросы вслух" << true;
        QTest::addRow("pupil's name") << "Имя ученика" << true;
        QTest::addRow("show answers caption") << "Показать варианты ответа" << true;
        QTest::addRow("journal file") << "VlmJournal.csv" << false;
        QTest::addRow("F11") << "F11" << false;
        QTest::addRow("running text") << "Выберите в списке" << false;
        QTest::addRow("key name") << "F12." << false;
        QTest::addRow("shortcut line") << "Для всех кнопок меню" << false;
    }
    void quotedPhrasesAreBlue()
    {
        QFETCH(QString, phrase);
        QFETCH(bool, blue);
        PupilHelpDialog form(nullptr);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QString text = form.helpText->toPlainText();
        const QString map = colorMap(form.helpText);
        int from = text.indexOf(phrase);
        QVERIFY(from >= 0);
        // Every occurrence has the same colour throughout.
        for (; from >= 0; from = text.indexOf(phrase, from + 1))
            QCOMPARE(map.mid(from, phrase.size()), QString(phrase.size(), blue ? u'B' : u'.'));
    }

    void quoteCharactersStayBlack()
    {
        PupilHelpDialog form(nullptr);
        form.show();
        const QString text = form.helpText->toPlainText();
        const QString map = colorMap(form.helpText);
        const int titleEnd = text.indexOf(u'\n');
        for (int p = titleEnd; p < text.size(); ++p)
            if (text[p] == u'"')
                QCOMPARE(map[p], u'.');
    }

    void closing_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("how");
        QTest::addRow("help, Esc") << "help" << "esc";
        QTest::addRow("help, close button") << "help" << "button";
        QTest::addRow("about, Esc") << "about" << "esc";
    }
    void closing()
    {
        QFETCH(QString, window);
        QFETCH(QString, how);
        std::unique_ptr<QDialog> dialog;
        if (window == "help")
            dialog = std::make_unique<PupilHelpDialog>(nullptr);
        else
            dialog = std::make_unique<PupilAboutDialog>(nullptr);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        if (how == "esc")
            QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog.get(), Qt::Key_Escape);
        else
            static_cast<PupilHelpDialog *>(dialog.get())->closeButton->click();
        QVERIFY(!dialog->isVisible());
    }

    void aboutWindow()
    {
        PupilAboutDialog form(nullptr);
        QCOMPARE(form.windowTitle(), QStringLiteral("О программе"));
        QCOMPARE(form.size(), QSize(490, 260));
        QCOMPARE(form.nameLabel->text(), QStringLiteral("Вельмо"));
        QCOMPARE(form.purposeLabel->text(), QStringLiteral("Задания для учеников начальных классов"));
        QCOMPARE(form.versionLabel->text(), QStringLiteral("Версия: 1.1"));
        QCOMPARE(form.pictureLabel->pixmap().size(), QSize(120, 88));
        // Every label fits inside the window.
        for (QLabel *label : form.findChildren<QLabel *>())
            QVERIFY2(form.rect().contains(label->geometry()), qPrintable(label->objectName()));
    }
};

QTEST_MAIN(TestHelpAbout)
#include "tst_helpabout.moc"
