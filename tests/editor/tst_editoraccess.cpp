// The editor as a screen reader and a keyboard meet it: a name of its own for every
// button and answer field, the links «Справка» and «О программе» as buttons that Tab
// reaches and Enter or Space presses, the shortcuts on the Russian layout, and the
// previews read as the question they show.
#include "EditorControls.h"
#include "EditorTestBed.h"
#include "editor/EditorWindow.h"
#include "editor/FormUtils.h"
#include "editor/QuestionDialog.h"
#include "scene/QuestionScene.h"
#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

QString accessibleName(QWidget *widget)
{
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}

// The names of the buttons of window, in the order they were made.
QStringList buttonNames(QWidget *window)
{
    QStringList names;
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>())
        names.append(accessibleName(button));
    for (LinkLabel *link : window->findChildren<LinkLabel *>())
        names.append(accessibleName(link));
    return names;
}

void verifyDistinctAndNamed(const QStringList &names)
{
    for (const QString &name : names) {
        QVERIFY2(!name.trimmed().isEmpty(), qPrintable(names.join(u'|')));
        QVERIFY2(names.count(name) == 1, qPrintable(name));
    }
}

} // namespace

class TestEditorAccess : public QObject, private EditorTestBed
{
    Q_OBJECT

    std::unique_ptr<EditorControls> open()
    {
        auto form = std::make_unique<EditorControls>(*m_store, m_artwork);
        form->window->show();
        form->window->activateWindow();
        return form;
    }

private Q_SLOTS:
    void init() { setUpEditor(); }
    void cleanup() { tearDownEditor(); }

    void mainWindowNames()
    {
        const auto form = open();
        verifyDistinctAndNamed(buttonNames(form->window));
        QCOMPARE(accessibleName(form->newListButton), QStringLiteral("Создать новый список вопросов"));
        QCOMPARE(accessibleName(form->commentButton), QStringLiteral("Комментарий"));
        for (LinkLabel *link : {form->helpLink, form->aboutLink}) {
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(link);
            QCOMPARE(face->role(), QAccessible::Button);
            QVERIFY(face->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        }
        QCOMPARE(accessibleName(form->helpLink), QStringLiteral("Справка"));
    }

    // Tab reaches the links; Enter or Space presses the one with the focus, and a
    // screen reader's press does what a click does.
    void linksByKeyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::addRow("Enter") << int(Qt::Key_Return);
        QTest::addRow("Space") << int(Qt::Key_Space);
    }
    void linksByKeyboard()
    {
        QFETCH(int, key);
        const auto form = open();
        QVERIFY(QTest::qWaitForWindowActive(form->window));
        form->previousButton->setEnabled(true);
        form->previousButton->setFocus();
        bool reached = false;
        for (int i = 0; i < 40 && !reached; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reached = QApplication::focusWidget() == form->helpLink;
        }
        QVERIFY(reached);
        form->window->grab().save(QStringLiteral(VELMO_BINARY_DIR "/editor-link-focused.png"));
        QSignalSpy clicked(form->helpLink, &LinkLabel::clicked);
        // The help window is modal: the press is seen, and the window closed at once.
        m_actions.append([](QDialog &dialog) { dialog.reject(); });
        QTest::keyClick(form->helpLink, Qt::Key(key));
        QCOMPARE(clicked.count(), 1);
        m_actions.append([](QDialog &dialog) { dialog.reject(); });
        QAccessible::queryAccessibleInterface(form->aboutLink)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(m_dialogsShown.size() == 2);
    }

    // Where Russian is the only layout, Ctrl and the key of Z gives Ctrl+Я: the
    // shortcut works all the same, once a press.
    void shortcutsOnTheRussianLayout()
    {
        QCOMPARE(latinLayoutTwin(Qt::CTRL | Qt::Key(0x42F)), QKeySequence(Qt::CTRL | Qt::Key_Z));
        QCOMPARE(latinLayoutTwin(Qt::CTRL | Qt::Key(0x414)), QKeySequence(Qt::CTRL | Qt::Key_L));
        QCOMPARE(latinLayoutTwin(Qt::CTRL | Qt::Key(0x417)), QKeySequence(Qt::CTRL | Qt::Key_P));
        QCOMPARE(latinLayoutTwin(Qt::CTRL | Qt::Key(0x412)), QKeySequence(Qt::CTRL | Qt::Key_D));
        QCOMPARE(latinLayoutTwin(Qt::CTRL | Qt::SHIFT | Qt::Key(0x424)), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
        QVERIFY(latinLayoutTwin(Qt::CTRL | Qt::Key(0x416)).isEmpty()); // Ж, on the key of «;»
        QVERIFY(latinLayoutTwin(QKeyCombination(Qt::Key(0x42F))).isEmpty());
        QVERIFY(latinLayoutTwin(Qt::CTRL | Qt::Key_Z).isEmpty());
        const auto form = open();
        QVERIFY(QTest::qWaitForWindowActive(form->window));
        form->undoButton->setEnabled(true);
        QSignalSpy clicked(form->undoButton, &QPushButton::clicked);
        // With its text, as a Cyrillic key has no Latin one to be made from.
        QTest::sendKeyEvent(QTest::Press, form->window, Qt::Key(0x42F), QStringLiteral("я"), Qt::ControlModifier);
        QTest::sendKeyEvent(QTest::Release, form->window, Qt::Key(0x42F), QStringLiteral("я"), Qt::ControlModifier);
        QCoreApplication::processEvents();
        QCOMPARE(clicked.count(), 1);
    }

    // Ctrl and a Russian letter, pressed in a window of tool buttons, acts as Ctrl and
    // the Latin letter of its key, and only where nothing else takes it: a shortcut
    // of its own, a field that claims the Latin keys.
    void russianLetterActsAsItsLatinKey_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("focus"); // "list", "field" or "typed field"
        QTest::addColumn<QString>("pressed"); // the button or action expected, or ""
        QTest::addRow("Ctrl+Я is Ctrl+Z") << 0x42F << QStringLiteral("я") << QStringLiteral("list") << QStringLiteral("zButton");
        QTest::addRow("Ctrl+Д is Ctrl+L") << 0x414 << QStringLiteral("д") << QStringLiteral("list") << QStringLiteral("lButton");
        QTest::addRow("Ctrl+З is the window's Ctrl+P") << 0x417 << QStringLiteral("з") << QStringLiteral("list") << QStringLiteral("pAction");
        QTest::addRow("Ctrl+В in a field") << 0x412 << QStringLiteral("в") << QStringLiteral("field") << QStringLiteral("dButton");
        QTest::addRow("Ctrl+Ч has its own shortcut") << 0x427 << QStringLiteral("ч") << QStringLiteral("list") << QStringLiteral("ownAction");
        QTest::addRow("Ctrl+Я undoes the typing") << 0x42F << QStringLiteral("я") << QStringLiteral("typed field") << QString();
        QTest::addRow("Ctrl+Ы: a disabled button") << 0x42B << QStringLiteral("ы") << QStringLiteral("list") << QString();
        QTest::addRow("Ctrl+Ф: no shortcut") << 0x424 << QStringLiteral("ф") << QStringLiteral("list") << QString();
        QTest::addRow("Ctrl+А: another window's") << 0x410 << QStringLiteral("а") << QStringLiteral("list") << QString();
    }

    void russianLetterActsAsItsLatinKey()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(QString, focus);
        QFETCH(QString, pressed);
        QWidget window;
        auto *row = new QHBoxLayout(&window);
        auto *list = new QComboBox(&window);
        list->addItems({QStringLiteral("Сложение"), QStringLiteral("Алфавит"), QStringLiteral("Я и мир"), QStringLiteral("Дроби"),
                        QStringLiteral("Звуки"), QStringLiteral("Времена года"), QStringLiteral("Числа"),
                        QStringLiteral("Ы"), QStringLiteral("Фигуры")});
        auto *field = new QLineEdit(&window);
        row->addWidget(list);
        row->addWidget(field);
        QMap<QString, int> presses;
        const auto count = [&presses](const QString &name) { return [&presses, name] { ++presses[name]; }; };
        for (const auto &[name, letter] : {std::pair{"zButton", Qt::Key_Z}, {"lButton", Qt::Key_L}, {"dButton", Qt::Key_D},
                                           {"sButton", Qt::Key_S}}) {
            QPushButton *button = makeToolButton(&window, name, QString::fromLatin1(name), QStringLiteral("Кнопка"),
                                                 QKeySequence(Qt::CTRL | letter));
            row->addWidget(button);
            connect(button, &QPushButton::clicked, this, count(QString::fromLatin1(name)));
        }
        window.findChild<QPushButton *>(QStringLiteral("sButton"))->setEnabled(false);
        // Ctrl+F's button in a window of its own.
        QWidget other(&window, Qt::Window);
        QPushButton *otherButton = makeToolButton(&other, "otherButton", QStringLiteral("Другая"), QStringLiteral("Кнопка"),
                                                  QKeySequence(Qt::CTRL | Qt::Key_F));
        connect(otherButton, &QPushButton::clicked, this, count(QStringLiteral("otherButton")));
        for (const auto &[name, keys] : {std::pair{"pAction", QKeySequence(Qt::CTRL | Qt::Key_P)},
                                         {"ownAction", QKeySequence(Qt::CTRL | Qt::Key(0x427))}}) {
            auto *action = new QAction(&window);
            action->setShortcut(keys);
            window.addAction(action);
            connect(action, &QAction::triggered, this, count(QString::fromLatin1(name)));
        }
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QWidget *target = focus == QLatin1String("list") ? static_cast<QWidget *>(list) : field;
        target->setFocus();
        if (focus == QLatin1String("typed field"))
            QTest::keyClicks(field, QStringLiteral("ok"));
        QTest::sendKeyEvent(QTest::Press, target, Qt::Key(key), text, Qt::ControlModifier);
        QTest::sendKeyEvent(QTest::Release, target, Qt::Key(key), text, Qt::ControlModifier);
        QCoreApplication::processEvents();
        QMap<QString, int> expected;
        if (!pressed.isEmpty())
            expected[pressed] = 1;
        QCOMPARE(presses, expected);
        // A press taken was not searched for in the list; the field's typing was undone.
        if (!pressed.isEmpty())
            QCOMPARE(list->currentIndex(), 0);
        QCOMPARE(field->text(), QString());
    }

    void questionDialogNames()
    {
        QuestionDialog dialog(m_artwork);
        dialog.setWrongAnswers({QStringLiteral("5"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
        QStringList fields;
        for (QLineEdit *edit : dialog.wrongAnswersBox->findChildren<QLineEdit *>())
            fields.append(accessibleName(edit));
        QCOMPARE(fields, (QStringList{QStringLiteral("Неправильный ответ 1"), QStringLiteral("Неправильный ответ 2"),
                                      QStringLiteral("Неправильный ответ 3"), QStringLiteral("Неправильный ответ 4")}));
        verifyDistinctAndNamed(buttonNames(&dialog));
        // The caption is the main window's; the name tells them apart.
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Редактор вопросов"));
        const auto form = open();
        QVERIFY(accessibleName(&dialog) != accessibleName(form->window));
    }

    // The in-dialog preview reads as the question it shows, its cards in stored order,
    // placed where they are drawn at the preview's size; nothing in it can be pressed.
    void previewReadsTheQuestion()
    {
        QuestionDialog dialog(m_artwork);
        dialog.questionEdit->setText(QStringLiteral("Сколько будет 2 + 2?"));
        dialog.rightAnswerEdit->setText(QStringLiteral("4"));
        dialog.setWrongAnswers({QString(), QStringLiteral("5")});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QAccessibleInterface *view = QAccessible::queryAccessibleInterface(dialog.sceneView);
        QCOMPARE(view->childCount(), 4);
        QCOMPARE(view->child(0)->text(QAccessible::Name), QStringLiteral("Сколько будет 2 + 2?"));
        QCOMPARE(view->child(1)->role(), QAccessible::Graphic);
        QCOMPARE(view->child(2)->text(QAccessible::Name), QStringLiteral("1: 4"));
        QCOMPARE(view->child(3)->text(QAccessible::Name), QStringLiteral("2: 5"));
        QCOMPARE(view->child(2)->role(), QAccessible::Button);
        QVERIFY(!view->child(2)->actionInterface());
        QVERIFY(view->rect().contains(view->child(3)->rect()));
        QVERIFY(view->child(3)->rect().width() < view->rect().width() / 2);
        dialog.questionEdit->setText(QStringLiteral("Сколько будет 3 + 3?"));
        QCOMPARE(view->child(0)->text(QAccessible::Name), QStringLiteral("Сколько будет 3 + 3?"));
    }
};

QTEST_MAIN(TestEditorAccess)
#include "tst_editoraccess.moc"
