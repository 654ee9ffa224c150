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
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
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
    // shortcut works all the same.
    void shortcutsOnTheRussianLayout()
    {
        QCOMPARE(russianLayoutTwin(QKeySequence(Qt::CTRL | Qt::Key_Z)), QKeySequence(Qt::CTRL | Qt::Key(0x42F)));
        QCOMPARE(russianLayoutTwin(QKeySequence(Qt::CTRL | Qt::Key_L)), QKeySequence(Qt::CTRL | Qt::Key(0x414)));
        QCOMPARE(russianLayoutTwin(QKeySequence(Qt::CTRL | Qt::Key_P)), QKeySequence(Qt::CTRL | Qt::Key(0x417)));
        QCOMPARE(russianLayoutTwin(QKeySequence(Qt::CTRL | Qt::Key_D)), QKeySequence(Qt::CTRL | Qt::Key(0x412)));
        QVERIFY(russianLayoutTwin(QKeySequence(Qt::CTRL | Qt::Key_Up)).isEmpty());
        const auto form = open();
        QVERIFY(QTest::qWaitForWindowActive(form->window));
        form->undoButton->setEnabled(true);
        QSignalSpy clicked(form->undoButton, &QPushButton::clicked);
        // With its text, as a Cyrillic key has no Latin one to be made from.
        QTest::sendKeyEvent(QTest::Press, form->window, Qt::Key(0x42F), QStringLiteral("я"), Qt::ControlModifier);
        QTest::sendKeyEvent(QTest::Release, form->window, Qt::Key(0x42F), QStringLiteral("я"), Qt::ControlModifier);
        QTRY_COMPARE(clicked.count(), 1);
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
