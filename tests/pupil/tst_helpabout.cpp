// The help and about windows: the help text and its blue phrases, closing by Esc
// and by the close button.
#include "pupil/AboutFrm.h"
#include "pupil/HelpFrm.h"
#include "scene/VlmUtils.h"
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

namespace {
const QColor Blue(0, 0, 255);

QColor ColorAt(QTextEdit *Edit, int Position)
{
    QTextCursor cursor(Edit->document());
    cursor.setPosition(Position + 1); // the format of the character before the cursor
    return cursor.charFormat().foreground().color();
}

// Every character's colour as a string: 'B' for blue, '.' for anything else.
QString ColorMap(QTextEdit *Edit)
{
    const QString text = Edit->toPlainText();
    QString map;
    for (int p = 0; p < text.size(); ++p)
        map += text[p] == u'\n' ? QChar(u'\n') : ColorAt(Edit, p) == Blue ? QChar(u'B') : QChar(u'.');
    return map;
}
} // namespace

class TestHelpAbout : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void helpText()
    {
        const QStringList lines = THelpForm::HelpLines();
        QCOMPARE(lines.size(), 22);
        QCOMPARE(lines[0], QStringLiteral("Программа \"Вельмо\""));
        QCOMPARE(lines[15], QStringLiteral("Для всех кнопок меню существуют быстрые клавиши: "));
        QCOMPARE(lines.mid(17, 4), (QStringList{QStringLiteral("\"Новое задание / Отмена задания\": F2, "),
                                                QStringLiteral("\"Настройки\": F3, "),
                                                QStringLiteral("\"Справка\": F1, "),
                                                QStringLiteral("\"O программе\": F12. ")}));
        for (int i : {1, 14, 16, 21})
            QVERIFY(lines[i].isEmpty());
        for (int i = 2; i < 14; ++i)
            QVERIFY2(lines[i].endsWith(u' '), qPrintable(lines[i]));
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
        QTest::addRow("running text") << "Выберите в списке" << false;
        QTest::addRow("key name") << "F12." << false;
        QTest::addRow("shortcut line") << "Для всех кнопок меню" << false;
    }
    void quotedPhrasesAreBlue()
    {
        QFETCH(QString, phrase);
        QFETCH(bool, blue);
        THelpForm form(nullptr);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QString text = form.REdt->toPlainText();
        const QString map = ColorMap(form.REdt);
        int from = text.indexOf(phrase);
        QVERIFY(from >= 0);
        // Every occurrence has the same colour throughout.
        for (; from >= 0; from = text.indexOf(phrase, from + 1))
            QCOMPARE(map.mid(from, phrase.size()), QString(phrase.size(), blue ? u'B' : u'.'));
    }

    void quoteCharactersStayBlack()
    {
        THelpForm form(nullptr);
        form.show();
        const QString text = form.REdt->toPlainText();
        const QString map = ColorMap(form.REdt);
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
            dialog = std::make_unique<THelpForm>(nullptr);
        else
            dialog = std::make_unique<TAboutForm>(nullptr);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        if (how == "esc")
            QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog.get(), Qt::Key_Escape);
        else
            static_cast<THelpForm *>(dialog.get())->BtnClose->click();
        QVERIFY(!dialog->isVisible());
    }

    void aboutWindow()
    {
        TAboutForm form(nullptr);
        QCOMPARE(form.windowTitle(), QStringLiteral("О программе"));
        QCOMPARE(form.size(), QSize(490, 260));
        QCOMPARE(form.Label1->text(), QStringLiteral("Вельмо"));
        QCOMPARE(form.Label2->text(), QStringLiteral("Задания для учеников начальных классов"));
        QCOMPARE(form.Label8->text(), QStringLiteral("Версия: 1.1"));
        QCOMPARE(form.Image1->pixmap().size(), QSize(120, 88));
        // Every label fits inside the window.
        for (QLabel *label : form.findChildren<QLabel *>())
            QVERIFY2(form.rect().contains(label->geometry()), qPrintable(label->objectName()));
    }
};

QTEST_MAIN(TestHelpAbout)
#include "tst_helpabout.moc"
