// The board as a screen reader reads it through Qt's accessibility interfaces: the
// question, the picture, the cards and the show-answers button as children of the
// play area, a card's press action answering as a click does, the feedback and the
// result as text, what is said of each change; the keyboard's highlight, the board's
// focus during a task and the list selector's after it.
#include "PupilFixture.h"
#include "platform/Messages.h"
#include <QAccessible>
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include "pupil/SettingsDialog.h"
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using namespace fixture;


class TestAccessibility : public QObject
{
    Q_OBJECT

    MessageRecorder unexpected;
    ListStore store;
    std::unique_ptr<PupilWindow> form;

    void open(bool hidden, int answerCount = 3)
    {
        seedLists(store.dataFolder(), {5}, answerCount);
        form = std::make_unique<PupilWindow>(store);
        form->settings().questionCount = 3;
        form->settings().hideAnswers = hidden ? 1 : 0;
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        form->activateWindow();
    }

    QAccessibleInterface *board() const { return QAccessible::queryAccessibleInterface(form->playArea); }

    // The scene's children of the board: role and name of each, the widgets left out.
    QStringList items() const
    {
        QStringList seen;
        QAccessibleInterface *area = board();
        for (int i = 0; i < area->childCount(); ++i) {
            QAccessibleInterface *child = area->child(i);
            if (child->object())
                continue; // a real widget: the speaker button
            const QString role = child->role() == QAccessible::Button  ? QStringLiteral("button")
                                 : child->role() == QAccessible::Graphic ? QStringLiteral("graphic")
                                                                          : QStringLiteral("text");
            seen.append(role + u' ' + child->text(QAccessible::Name));
        }
        return seen;
    }

    QAccessibleInterface *itemNamed(const QString &name) const
    {
        QAccessibleInterface *area = board();
        for (int i = 0; i < area->childCount(); ++i)
            if (area->child(i)->text(QAccessible::Name) == name)
                return area->child(i);
        return nullptr;
    }

    QStringList cardNames() const
    {
        QStringList names;
        for (int i = 0; i < form->task().answers().size(); ++i)
            names.append(QStringLiteral("button %1: %2").arg(i + 1).arg(form->task().answers()[i]));
        return names;
    }

    // The label a screen reader says before a control.
    static QString labelOf(QWidget *control)
    {
        const auto relations = QAccessible::queryAccessibleInterface(control)->relations(QAccessible::Label);
        return relations.isEmpty() ? QString() : relations.first().first->text(QAccessible::Name);
    }

    void press(QAccessibleInterface *item)
    {
        QVERIFY(item);
        QAccessibleActionInterface *action = item->actionInterface();
        QVERIFY(action);
        QCOMPARE(action->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
        action->doAction(QAccessibleActionInterface::pressAction());
    }

    // What a screen reader says of the last change: the board's description.
    QString announced() const { return board()->text(QAccessible::Description); }

    void finishFeedback()
    {
        for (int tick = 0; tick <= AnimFrames; ++tick)
            form->feedbackTicked();
    }

private Q_SLOTS:
    void initTestCase()
    {
        store.startStore();
    }
    void cleanup()
    {
        form.reset();
        QVERIFY2(unexpected.texts().isEmpty(), qPrintable(unexpected.texts().join(u'|')));
    }

    void idleBoardShowsTheLogo()
    {
        open(false);
        QCOMPARE(items(), QStringList{QStringLiteral("text Вельмо")});
        QCOMPARE(board()->text(QAccessible::Name), QStringLiteral("Игровое поле"));
    }

    void questionAndCards_data()
    {
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<int>("answerCount");
        QTest::addRow("cards shown") << false << 3;
        QTest::addRow("five cards") << false << 5;
        QTest::addRow("one card") << false << 1;
        QTest::addRow("answers hidden") << true << 3;
    }
    void questionAndCards()
    {
        QFETCH(bool, hidden);
        QFETCH(int, answerCount);
        open(hidden, answerCount);
        form->newTaskButton->click();
        QStringList expected{QStringLiteral("text ") + form->task().question().text, QStringLiteral("graphic Картинка к вопросу")};
        expected += hidden ? QStringList{QStringLiteral("button Показать варианты ответа")} : cardNames();
        QCOMPARE(items(), expected);
        QCOMPARE(announced(), form->task().question().text);
        // Every item lies on the board where it is drawn.
        const QRect boardRect = board()->rect();
        for (int i = 0; i < expected.size(); ++i)
            QVERIFY(boardRect.contains(board()->child(i)->rect()));
        const QRect first = board()->child(2)->rect();
        const QRect drawn = hidden ? QRect() : cardRectOf(*form, 0);
        if (!hidden)
            QCOMPARE(first, QRect(form->playArea->mapToGlobal(drawn.topLeft()), drawn.size()));
        // Text and picture cannot be pressed.
        QVERIFY(!board()->child(0)->actionInterface());
        QVERIFY(!board()->child(1)->actionInterface());
        if (hidden) {
            press(board()->child(2));
            QVERIFY(form->task().answersShown());
            QCOMPARE(items().mid(2), cardNames());
            QVERIFY(announced().startsWith(QStringLiteral("Варианты ответа: ") + cardNames().first().mid(7)));
        }
    }

    // A card's press action answers as a click does: the feedback, the word in the
    // card's place, the next question.
    void pressAnswers_data()
    {
        QTest::addColumn<bool>("right");
        QTest::addRow("right") << true;
        QTest::addRow("wrong") << false;
    }
    void pressAnswers()
    {
        QFETCH(bool, right);
        open(false);
        form->newTaskButton->click();
        const int card = right ? form->task().rightPos() : (form->task().rightPos() + 1) % 3;
        press(itemNamed(cardName(card, form->task().answers()[card])));
        QVERIFY(form->task().inFeedback());
        QCOMPARE(form->task().lastRight(), right);
        const QString word = right ? QStringLiteral("Правильно!") : QStringLiteral("Ошибка");
        QCOMPARE(items()[2 + card], QStringLiteral("text ") + word);
        QCOMPARE(announced(), word);
        QCOMPARE(board()->focusChild()->text(QAccessible::Name), word);
        // During the feedback another press changes nothing.
        const int other = (card + 1) % 3;
        press(itemNamed(cardName(other, form->task().answers()[other])));
        QCOMPARE(form->task().lastRight(), right);
        finishFeedback();
        if (right) {
            QCOMPARE(items().first(), QStringLiteral("text ") + form->task().question().text);
        } else {
            QVERIFY(!form->task().playing());
            QCOMPARE(items(), QStringList{QStringLiteral("text Поражение")});
            QCOMPARE(announced(), QStringLiteral("Поражение"));
        }
    }

    void learningResultIsText()
    {
        open(false);
        form->classroom().continueAfterWrong = true;
        form->settings().questionCount = 1;
        form->newTaskButton->click();
        const int wrong = (form->task().rightPos() + 1) % 3;
        const int rightPos = form->task().rightPos();
        press(itemNamed(cardName(wrong, form->task().answers()[wrong])));
        finishFeedback();
        QCOMPARE(items()[2 + rightPos], QStringLiteral("text Верный ответ: ") + form->task().answers()[rightPos]);
        QTest::keyClick(form.get(), Qt::Key_Space);
        QVERIFY(!form->task().playing());
        const QStringList result = items();
        QCOMPARE(result.size(), 3);
        QCOMPARE(result[0], QStringLiteral("text Правильно 0 из 1"));
        QCOMPARE(result[1], QStringLiteral("text Ответы по порядку: неверно"));
        QVERIFY(result[2].startsWith(QStringLiteral("text Время: 0:00:")));
    }

    // The board has the keys during a task: the arrows light the cards as the pointer
    // does, Enter or Space chooses; afterwards the keys are the list selector's.
    void keyboard_data()
    {
        QTest::addColumn<int>("chooseKey");
        QTest::addRow("Enter") << int(Qt::Key_Return);
        QTest::addRow("Space") << int(Qt::Key_Space);
    }
    void keyboard()
    {
        QFETCH(int, chooseKey);
        open(true);
        form->settings().questionCount = 1;
        QVERIFY(form->playArea->focusPolicy() == Qt::NoFocus);
        form->newTaskButton->click();
        QVERIFY(form->playArea->hasFocus());
        QTest::keyClick(form->playArea, Qt::Key_Right); // onto the show-answers button
        QTest::keyClick(form->playArea, Qt::Key(chooseKey));
        QVERIFY(form->task().answersShown());
        const int right = form->task().rightPos();
        for (int i = 0; i <= right; ++i)
            QTest::keyClick(form->playArea, Qt::Key_Right);
        // The lit card is drawn as the pointer's card is, white.
        const QRect card = cardRectOf(*form, right);
        QCOMPARE(QColor(form->playArea->canvas().pixel(card.topLeft() + QPoint(3, 3))), QColor(Qt::white));
        QCOMPARE(board()->focusChild()->text(QAccessible::Name), cardName(right, form->task().answers()[right]));
        QVERIFY(board()->focusChild()->state().focused);
        // Left wraps round from the first card to the last.
        QTest::keyClick(form->playArea, Qt::Key_Left);
        QTest::keyClick(form->playArea, Qt::Key_Right);
        QTest::keyClick(form->playArea, Qt::Key(chooseKey));
        QVERIFY(form->task().inFeedback());
        QVERIFY(form->task().lastRight());
        finishFeedback();
        QVERIFY(!form->task().playing());
        QVERIFY(form->listCombo->hasFocus());
        QVERIFY(form->playArea->focusPolicy() == Qt::NoFocus);
    }

    // Every control of the window and of the settings has a name of its own; Tab
    // goes through the menu strip in screen order and through the settings down the
    // left column, the right one, then OK and Cancel.
    void namesAndTabOrder()
    {
        open(false);
        QStringList names;
        for (QAbstractButton *button : form->findChildren<QAbstractButton *>())
            names.append(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name));
        QCOMPARE(names, (QStringList{QStringLiteral("Новое задание"), QStringLiteral("Настройки"), QStringLiteral("Справка"),
                                     QStringLiteral("О программе"), QStringLiteral("Прочитать вопрос вслух")}));
        QCOMPARE(labelOf(form->listCombo), QStringLiteral("Список вопросов"));
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QCOMPARE(QApplication::focusWidget(), form->listCombo); // where the keys have always been at start
        QStringList order;
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order.append(QApplication::focusWidget()->objectName());
        }
        QCOMPARE(order, (QStringList{"helpButton", "aboutButton", "newTaskButton", "settingsButton", "listCombo"}));

        SettingsDialog dialog(form.get());
        QCOMPARE(labelOf(dialog.questionCountCombo), QStringLiteral("Кол-во вопросов в задании"));
        QList<QWidget *> chain{dialog.questionCountCombo};
        for (QWidget *next = dialog.questionCountCombo->nextInFocusChain(); chain.size() < 11; next = next->nextInFocusChain())
            if ((next->focusPolicy() & Qt::TabFocus) && !next->isHidden())
                chain.append(next);
        const QList<QWidget *> expected{dialog.questionCountCombo, dialog.hideAnswersCheck, dialog.repeatWrongCheck,
                                        dialog.stopTaskRadio, dialog.showRightRadio, dialog.pupilNameEdit,
                                        dialog.readAloudCheck, dialog.questionChoiceCombo, dialog.highContrastCheck,
                                        dialog.okButton, dialog.cancelButton};
        QCOMPARE(chain, expected);
    }

    // Keys the board did not take before do nothing while no arrow lit a card.
    void enterAndSpaceWithoutHighlight()
    {
        open(false);
        form->newTaskButton->click();
        QTest::keyClick(form->playArea, Qt::Key_Return);
        QTest::keyClick(form->playArea, Qt::Key_Space);
        QVERIFY(!form->task().inFeedback());
        // The pointer's highlight takes over from the keys'.
        QTest::keyClick(form->playArea, Qt::Key_Right);
        QTest::mouseMove(form->playArea, QPoint(3, 3));
        QTest::keyClick(form->playArea, Qt::Key_Return);
        QVERIFY(!form->task().inFeedback());
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
