/*
 * Tests the editor's small windows, each built and shown by makeWindow. They check a fixed size,
 * the caption, that no caption is clipped, and that Esc closes the window without a message. The
 * new-list dialog is driven by typing, pasting and Enter through its name limit of 50 characters,
 * its comment limit of 250 stored characters (where CR LF counts two) and its removal or
 * replacement of characters it cannot keep. The help text is checked against the original text
 * loaded through helplines: the original groups must stay, and the newer tools must be quoted by
 * the captions the windows actually show. A MessageRecorder shared by all tests collects warnings,
 * and each test that reads it clears it first.
 */
#include "PictureFiles.h"
#include "WindowChecks.h"
#include "editor/Modal.h"
#include "editor/EditorAboutDialog.h"
#include "EditorControls.h"
#include "editor/AllQuestionsDialog.h"
#include "editor/EditorWindow.h"
#include "editor/FormUtils.h"
#include "editor/EditorHelpDialog.h"
#include "editor/ListCommentDialog.h"
#include "editor/NewListDialog.h"
#include "editor/PreviewWindow.h"
#include "editor/QuestionDialog.h"
#include "editor/TrashDialog.h"
#include "editor/ResultsWindow.h"
#include "platform/Messages.h"
#include "scene/QuestionScene.h"
#include "store/ListStore.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTemporaryDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include "tests/support/HelpLines.h"
#include <QTest>
#include <QTextEdit>
#include <memory>

// The editor's small windows: the new-list dialog, the comment viewer, the preview
// window, help and about; and the captions of every dialog under this machine's fonts.
class TestEditorDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void captionsShowWhole_data();
    void captionsShowWhole();
    void escCloses_data();
    void escCloses();
    void newListCreateButton();
    void newListLimits();
    void newListNameLimitIsShown();
    void newListEnterKeys();
    void newListRefusesForeignCharacters();
    void newListPastedText_data();
    void newListPastedText();
    void commentViewerIsReadOnly();
    void helpText();
    void helpNamesNewerTools_data();
    void helpNamesNewerTools();
    void helpQuotesCaptionsAsShown();
    void pictureDialogFilterAndPreview();

private:
    // Loaded once in initTestCase and passed to every QuestionDialog and EditorControls made here.
    SceneArtwork m_artwork;
    // Made in initTestCase and kept for the whole run, so messages pile up across tests unless a
    // test calls clear.
    std::unique_ptr<MessageRecorder> m_messages;
};

namespace {

// A window of each kind, shown (as it is when open) and waiting to be looked at.
std::unique_ptr<QDialog> makeWindow(SceneArtwork &artwork, const QString &kind)
{
    std::unique_ptr<QDialog> dialog;
    if (kind == QLatin1String("NewListDialog"))
        dialog = std::make_unique<NewListDialog>();
    else if (kind == QLatin1String("ListCommentDialog"))
        dialog = std::make_unique<ListCommentDialog>();
    else if (kind == QLatin1String("PreviewWindow"))
        dialog = std::make_unique<PreviewWindow>();
    else if (kind == QLatin1String("EditorHelpDialog"))
        dialog = std::make_unique<EditorHelpDialog>();
    else if (kind == QLatin1String("EditorAboutDialog"))
        dialog = std::make_unique<EditorAboutDialog>();
    else if (kind == QLatin1String("QuestionDialog")) {
        // The question dialog is given its default picture and five wrong answers, the first of
        // them empty, so that its answer fields have content when sizes and captions are measured.
        auto form = std::make_unique<QuestionDialog>(artwork);
        form->setDefaultPicture();
        form->setWrongAnswers({QString(), QStringLiteral("один"), QStringLiteral("два"), QStringLiteral("три"),
                               QStringLiteral("четыре")});
        dialog = std::move(form);
    }
    // Shown before it is returned, so geometry and clipping are measured as laid out in an open
    // window.
    dialog->show();
    return dialog;
}

// Where the original key list begins: the heading of group 10.
constexpr qsizetype OriginalKeys = 55;

// The help text as the window has always shown it: eleven groups.
QStringList originalHelp()
{
    return helplines::original(QStringLiteral("editor-original.txt"));
}

// The lines the help has beyond the original ones.
QStringList newHelpLines(const QStringList &lines)
{
    // OriginalKeys marks where the original key list starts. The lines returned are those of the
    // current help that are not part of the original text.
    return helplines::beyondOriginal(lines, originalHelp(), OriginalKeys);
}

} // namespace

void TestEditorDialogs::initTestCase()
{
    m_artwork.load();
    m_messages = std::make_unique<MessageRecorder>();
}

void TestEditorDialogs::captionsShowWhole_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QSize>("clientSize");
    QTest::addColumn<QString>("caption");
    QTest::addRow("new list") << "NewListDialog" << QSize(380, 254) << "Создание нового списка вопросов";
    QTest::addRow("comment") << "ListCommentDialog" << QSize(380, 208) << "Комментарий";
    QTest::addRow("preview") << "PreviewWindow" << QSize(778, 530) << "Предварительный просмотр";
    QTest::addRow("help") << "EditorHelpDialog" << QSize(737, 535) << "Справка";
    QTest::addRow("about") << "EditorAboutDialog" << QSize(450, 234) << "О программе";
    QTest::addRow("question") << "QuestionDialog" << QSize(760, 530) << "Редактор вопросов";
}

void TestEditorDialogs::captionsShowWhole()
{
    QFETCH(QString, kind);
    QFETCH(QSize, clientSize);
    QFETCH(QString, caption);
    const std::unique_ptr<QDialog> window = makeWindow(m_artwork, kind);
    // The question dialog's original client area, and below it the strip with the question's text whole.
    QSize added(0, 0);
    // The question dialog carries an extra strip below its client area. The strip's top must equal
    // the listed client height, and its height is added to the size the window is expected to
    // have.
    if (kind == QLatin1String("QuestionDialog")) {
        const QWidget *strip = window->findChild<QWidget *>(QStringLiteral("wholeTextStrip"));
        QVERIFY(strip);
        QCOMPARE(strip->geometry().top(), clientSize.height());
        added = QSize(0, strip->height());
    }
    QCOMPARE(window->size(), clientSize + added);
    // A minimum equal to the maximum means the window cannot be resized.
    QCOMPARE(window->minimumSize(), window->maximumSize());
    QCOMPARE(window->windowTitle(), caption);
    // Any caption that does not fit is named in the failure message, joined with «; ».
    const QStringList clipped = clippedCaptions(window.get());
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1String("; "))));
    saveScreenshot(window.get(), kind);
}

void TestEditorDialogs::escCloses_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addRow("new list") << "NewListDialog";
    QTest::addRow("comment") << "ListCommentDialog";
    QTest::addRow("preview") << "PreviewWindow";
    QTest::addRow("help") << "EditorHelpDialog";
    QTest::addRow("about") << "EditorAboutDialog";
    QTest::addRow("question") << "QuestionDialog";
}

void TestEditorDialogs::escCloses()
{
    QFETCH(QString, kind);
    const std::unique_ptr<QDialog> window = makeWindow(m_artwork, kind);
    m_messages->clear();
    QTest::keyClick(window.get(), Qt::Key_Escape);
    QVERIFY(!window->isVisible());
    // Esc must not run the checks that pressing OK runs, so no warning may appear.
    QVERIFY(m_messages->texts().isEmpty()); // closing with Esc checks nothing
    // Only these two kinds have their result checked: Esc must leave them rejected.
    if (kind == QLatin1String("NewListDialog") || kind == QLatin1String("QuestionDialog"))
        QCOMPARE(window->result(), int(QDialog::Rejected));
}

void TestEditorDialogs::newListCreateButton()
{
    NewListDialog form;
    form.show();
    QVERIFY(!form.saveButton->isEnabled());
    QTest::keyClick(form.nameEdit, Qt::Key_Space);
    // The create button is enabled as soon as the name is non-empty, even with only a space.
    QVERIFY(form.saveButton->isEnabled()); // a space counts
    QTest::keyClick(form.nameEdit, Qt::Key_Backspace);
    QVERIFY(!form.saveButton->isEnabled());
    // typeText is used for Cyrillic input, which keyClick cannot type as a letter key.
    typeText(form.nameEdit, QStringLiteral("Ж"));
    QVERIFY(form.saveButton->isEnabled());
}

void TestEditorDialogs::newListLimits()
{
    NewListDialog form;
    form.show();
    QTest::keyClicks(form.nameEdit, QString(60, QLatin1Char('n')));
    // Sixty letters are typed and only the first fifty are kept.
    QCOMPARE(form.nameEdit->text().size(), 50);

    // A line break is stored as CR LF and counts two.
    form.commentEdit->setFocus();
    // For example, 240 letters plus Return make 242 stored characters, since the break is stored
    // as CR LF. Of the twelve letters typed next, only eight fit to reach 250, which gives
    // «abcdefgh».
    QTest::keyClicks(form.commentEdit, QString(240, QLatin1Char('c')));
    QTest::keyClick(form.commentEdit, Qt::Key_Return);
    typeText(form.commentEdit, QStringLiteral("abcdefghijkl"));
    QCOMPARE(form.commentEdit->storedText().size(), 250);
    QCOMPARE(form.commentEdit->storedText(), QString(240, QLatin1Char('c')) + QStringLiteral("\r\nabcdefgh"));

    // A pasted text keeps what fits.
    form.commentEdit->setStoredText(QString());
    QGuiApplication::clipboard()->setText(QString(300, QLatin1Char('p')));
    // A paste of 300 characters is cut to the first 250 instead of being refused.
    form.commentEdit->paste();
    QCOMPARE(form.commentEdit->storedText(), QString(250, QLatin1Char('p')));
}

// The name field takes no more than a list name may hold and says so beside its
// caption, with nothing else moved; short of the limit it says nothing. The same
// field changes an existing list's name.
void TestEditorDialogs::newListNameLimitIsShown()
{
    NewListDialog form;
    form.show();
    // Caption and field geometry are recorded before typing, so the check below can prove that
    // showing the limit label moved neither of them.
    const QRect caption = form.nameLabel->geometry();
    const QRect edit = form.nameEdit->geometry();
    QVERIFY(form.nameLimitLabel->isHidden());
    // At 49 characters the label stays hidden. The next eleven keys reach the cap of 50, and the
    // label then appears.
    QTest::keyClicks(form.nameEdit, QString(49, QLatin1Char('n')));
    QVERIFY(form.nameLimitLabel->isHidden());
    QTest::keyClicks(form.nameEdit, QString(11, QLatin1Char('n')));
    QCOMPARE(form.nameEdit->text().size(), 50);
    QVERIFY(form.nameLimitLabel->isVisible());
    QCOMPARE(form.nameLimitLabel->text(), QStringLiteral("Не больше 50 символов"));
    QCOMPARE(form.nameLabel->geometry(), caption);
    QCOMPARE(form.nameEdit->geometry(), edit);
    QVERIFY(!form.nameLimitLabel->geometry().intersects(caption));
    QVERIFY(!form.nameLimitLabel->geometry().intersects(edit));
    QVERIFY(form.rect().contains(form.nameLimitLabel->geometry()));
    QVERIFY2(clippedCaptions(&form).isEmpty(), qPrintable(clippedCaptions(&form).join(QLatin1String("; "))));
    saveScreenshot(&form, QStringLiteral("NewListDialog-name-limit"));
    // Going back to 49 characters hides the label again.
    QTest::keyClick(form.nameEdit, Qt::Key_Backspace);
    QVERIFY(form.nameLimitLabel->isHidden());

    // A pasted name longer than the limit is cut, and that is said too.
    form.nameEdit->clear();
    QGuiApplication::clipboard()->setText(QString(70, QLatin1Char('p')));
    // A 70-character paste is cut to 50 and shows the label, just as typing past the limit does.
    form.nameEdit->paste();
    QCOMPARE(form.nameEdit->text(), QString(50, QLatin1Char('p')));
    QVERIFY(form.nameLimitLabel->isVisible());

    NewListDialog change;
    // An existing list whose name is already 50 characters long shows the label as soon as the
    // dialog opens, before any typing.
    change.forExistingList({QString(50, u'ж'), QString()});
    change.show();
    QVERIFY(change.nameLimitLabel->isVisible());
}

void TestEditorDialogs::newListEnterKeys()
{
    NewListDialog form;
    form.show();
    form.commentEdit->setFocus();
    typeText(form.commentEdit, QStringLiteral("первая"));
    // Return in the comment field inserts a line break and does not close the dialog.
    QTest::keyClick(form.commentEdit, Qt::Key_Return);
    typeText(form.commentEdit, QStringLiteral("вторая"));
    QVERIFY(form.isVisible());
    QCOMPARE(form.commentEdit->storedText(), QStringLiteral("первая\r\nвторая"));

    form.nameEdit->setFocus();
    // Return in the name field accepts only once «Создать» is enabled, so with an empty name
    // nothing happens.
    QTest::keyClick(form.nameEdit, Qt::Key_Return); // "Создать" still disabled
    QVERIFY(form.isVisible());
    typeText(form.nameEdit, QStringLiteral("Список"));
    QTest::keyClick(form.nameEdit, Qt::Key_Return);
    QVERIFY(!form.isVisible());
    QCOMPARE(form.result(), int(QDialog::Accepted));
}

void TestEditorDialogs::newListRefusesForeignCharacters()
{
    NewListDialog form;
    form.show();
    m_messages->clear();
    // The emoji and the CJK characters are dropped on their own, and the spaces around them stay.
    // That is why the result holds two spaces after «Кот» and a trailing one.
    typeText(form.nameEdit, QStringLiteral("Кот 🐱 и 日本"));
    QCOMPARE(form.nameEdit->text(), QStringLiteral("Кот  и "));
    QVERIFY(m_messages->texts().contains(QStringLiteral("Строка содержит недопустимые символы.")));
    // The first message recorded is the warning itself.
    QCOMPARE(m_messages->messages.first().kind, MessageRecorder::Message::Warning);

    m_messages->clear();
    form.commentEdit->setFocus();
    // Pasting into the comment drops the tick and warns exactly once.
    QGuiApplication::clipboard()->setText(QStringLiteral("для 2 класса ✓"));
    form.commentEdit->paste();
    QCOMPARE(form.commentEdit->storedText(), QStringLiteral("для 2 класса "));
    QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("Строка содержит недопустимые символы.")});
}

void TestEditorDialogs::newListPastedText_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<int>("warnings");
    // The one-line name takes each line break as a space.
    QTest::addRow("name: LF") << "name" << "Строка1\nСтрока2" << "Строка1 Строка2" << 0;
    QTest::addRow("name: CR LF") << "name" << "Строка1\r\nСтрока2" << "Строка1 Строка2" << 0;
    QTest::addRow("name: CR") << "name" << "Строка1\rСтрока2" << "Строка1 Строка2" << 0;
    QTest::addRow("name: line separator") << "name" << "Строка1\u2028Строка2" << "Строка1 Строка2" << 0;
    QTest::addRow("name: paragraph separator") << "name" << "Строка1\u2029Строка2" << "Строка1 Строка2" << 0;
    // Look-alikes become their stand-ins; only what has none is removed, with the warning.
    QTest::addRow("name: minus and times") << "name" << "3 × 4 − 2" << "3 · 4 - 2" << 0;
    QTest::addRow("name: look-alike beside an emoji") << "name" << "5 − 🐱" << "5 - " << 1;
    QTest::addRow("comment: look-alikes") << "comment" << "3 × 4 − 2 ÷ 1, ‟да‟" << "3 · 4 - 2 : 1, “да“" << 0;
    QTest::addRow("comment: line breaks kept") << "comment" << "а−\nб" << "а-\r\nб" << 0;
    QTest::addRow("comment: look-alike beside a tick") << "comment" << "−✓" << "-" << 1;
}

void TestEditorDialogs::newListPastedText()
{
    QFETCH(QString, field);
    QFETCH(QString, pasted);
    QFETCH(QString, kept);
    QFETCH(int, warnings);
    NewListDialog form;
    form.show();
    m_messages->clear();
    QWidget *target = field == QLatin1String("name") ? static_cast<QWidget *>(form.nameEdit) : form.commentEdit;
    target->setFocus();
    QGuiApplication::clipboard()->setText(pasted);
    // The paste goes through Ctrl+V as a key, so the dialog's handling of the shortcut is tested
    // here, not a direct call to paste().
    QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
    // The name is compared as shown. The comment is compared as stored, where a line break becomes
    // CR LF.
    QCOMPARE(field == QLatin1String("name") ? form.nameEdit->text() : form.commentEdit->storedText(), kept);
    // QStringList(n, text) holds n copies of the warning, so when warnings is 0 the expected list
    // is empty.
    QCOMPARE(m_messages->texts(), QStringList(warnings, QStringLiteral("Строка содержит недопустимые символы.")));
}

void TestEditorDialogs::commentViewerIsReadOnly()
{
    ListCommentDialog form;
    // Stored CR LF is shown as a single line break. Since the view is read-only and takes no
    // focus, typing leaves the stored text unchanged.
    form.commentView->setStoredText(QStringLiteral("строка 1\r\nстрока 2"));
    form.show();
    QVERIFY(form.commentView->isReadOnly());
    QCOMPARE(form.commentView->focusPolicy(), Qt::NoFocus);
    QCOMPARE(form.commentView->toPlainText(), QStringLiteral("строка 1\nстрока 2"));
    typeText(form.commentView, QStringLiteral("xyz"));
    QCOMPARE(form.commentView->storedText(), QStringLiteral("строка 1\r\nстрока 2"));
}

void TestEditorDialogs::helpText()
{
    const QStringList lines = EditorHelpDialog::helpLines();
    const QStringList original = originalHelp();
    // Fifty-nine original lines, ten of them empty, make eleven groups separated by single empty
    // lines.
    QCOMPARE(original.size(), 59);
    QCOMPARE(original.count(QString()), 10); // eleven groups
    QVERIFY(lines.first().startsWith(
        QStringLiteral("Редактор позволяет составлять вопросы для заданий, которые впоследствии можно будет ")));
    // The original groups stay word for word: the first nine begin the help, and the
    // key list follows the groups about the newer tools.
    QCOMPARE(lines.mid(0, OriginalKeys), original.mid(0, OriginalKeys));
    // blockAt searches for the rest of the original, its key list, from line OriginalKeys onward.
    // A position past OriginalKeys means new groups were put between the first nine groups and the
    // key list.
    const qsizetype keys = helplines::blockAt(lines, original.mid(OriginalKeys), OriginalKeys);
    QVERIFY(keys > OriginalKeys);
    QCOMPARE(lines.count(QStringLiteral("Для некоторых кнопок существуют быстрые клавиши: ")), 1);
    // keys + 2 and keys + 3 are the original F1 and F12 lines, kept word for word.
    QCOMPARE(lines.at(keys + 2), QStringLiteral("\"Справка\": F1, "));
    QCOMPARE(lines.at(keys + 3), QStringLiteral("\"O программе\": F12. "));
    QCOMPARE(lines.at(keys + 3).at(1), QLatin1Char('O')); // Latin, as it always was
    // The keys of the tool strips end the text, in the style of the key list above them.
    const QStringList stripKeys = {QString(),
                                   QStringLiteral("Для кнопок нижних полос тоже существуют быстрые клавиши: "),
                                   QString(),
                                   QStringLiteral("\"Вернуть\": Ctrl+Z, "),
                                   QStringLiteral("\"Все вопросы\": Ctrl+L, "),
                                   QStringLiteral("\"Печать\": Ctrl+P, "),
                                   QStringLiteral("\"Переименовать…\": F2. ")};
    // The strip key lines must be exactly the last lines of the help, right after the original key
    // list.
    QCOMPARE(lines.mid(keys + 4), stripKeys);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QVERIFY2(!(lines[i].isEmpty() && lines[i - 1].isEmpty()), "one empty line between groups");
        // An odd number of double quotes on a line would mean a quoted caption was split across a
        // line break.
        QVERIFY2(lines[i].count(u'"') % 2 == 0, qPrintable(lines[i])); // whole quoted captions
    }

    EditorHelpDialog form;
    form.show();
    QVERIFY(form.helpText->isReadOnly());
    // The box shows the help lines joined with single line breaks, with nothing added or left out.
    QCOMPARE(form.helpText->toPlainText(), lines.join(QLatin1Char('\n')));
    // The lines wrap inside the box; nothing needs scrolling sideways.
    QCOMPARE(form.helpText->horizontalScrollBar()->maximum(), 0);
    QVERIFY(form.helpText->document()->idealWidth() <= form.helpText->viewport()->width());
    saveScreenshot(&form, QStringLiteral("EditorHelpDialogNewerTools"));
    QTest::mouseClick(form.closeButton, Qt::LeftButton);
    QVERIFY(!form.isVisible());
}

// What the help says of the tools added since the original text.
void TestEditorDialogs::helpNamesNewerTools_data()
{
    QTest::addColumn<QString>("phrase");
    QTest::addRow("tool strip") << "Внизу главного окна находится полоса кнопок";
    QTest::addRow("undo") << "Кнопка \"Вернуть\" возвращает последний удалённый вопрос";
    QTest::addRow("all questions") << "Кнопка \"Все вопросы\" показывает все вопросы";
    QTest::addRow("moving questions") << "\"Выше\" и \"Ниже\"";
    QTest::addRow("text menu") << "Кнопка \"Текст\"";
    QTest::addRow("text export") << "\"Экспорт в текст…\"";
    QTest::addRow("text import") << "\"Импорт из текста…\"";
    QTest::addRow("print") << "Кнопка \"Печать\"";
    QTest::addRow("print to PDF") << "PDF";
    QTest::addRow("results") << "Кнопка \"Результаты\"";
    QTest::addRow("journal file") << "VlmJournal.csv";
    QTest::addRow("PNG pictures") << "файл PNG";
    QTest::addRow("renaming a list") << "\"Изменение списка вопросов\"";
    QTest::addRow("deleted lists") << "вопросы и целые списки";
    QTest::addRow("after a restart") << "после того как редактор закрыт и открыт снова";
    QTest::addRow("back from the bin") << "Вопрос из корзины возвращается в конец своего списка";
    QTest::addRow("rename key") << "\"Переименовать…\": F2";
    QTest::addRow("search") << "Поле \"Найти:\"";
}

void TestEditorDialogs::helpNamesNewerTools()
{
    QFETCH(QString, phrase);
    // The phrase is searched for only in the lines added to the help, so a match in the original
    // text does not count.
    const QString added = newHelpLines(EditorHelpDialog::helpLines()).join(QLatin1Char('\n'));
    QVERIFY2(added.contains(phrase), qPrintable(phrase));
}

// The help quotes the captions of the newer tools as the windows show them, and
// names the tool strip's keys as the buttons take them.
void TestEditorDialogs::helpQuotesCaptionsAsShown()
{
    // A temporary store holding one list is enough to build the main window and every dialog whose
    // captions the help quotes.
    QTemporaryDir dir;
    ListStore store(dir.filePath(QStringLiteral("data")));
    QVERIFY(QDir().mkpath(store.dataFolder()));
    store.createList({QStringLiteral("Список"), QString()});
    EditorControls main(store, m_artwork);
    QVERIFY(!main.window->startRefused());
    AllQuestionsDialog allDialog(main.document(), m_artwork, main.window);
    const AllQuestionsControls all(allDialog);
    ResultsWindow results(dir.filePath(QStringLiteral("VlmJournal.csv")), QString());
    ListCommentDialog comment;
    NewListDialog change;
    change.forExistingList({QStringLiteral("Список"), QString()});

    const QList<QPushButton *> strip = main.toolStrip->findChildren<QPushButton *>();
    // The strip is expected to hold six push buttons, and each of their captions must be quoted in
    // the help.
    QCOMPARE(strip.size(), 6);
    QStringList captions;
    for (const QPushButton *button : strip)
        captions << button->text();
    // Menu separators have no caption and are skipped.
    for (QMenu *menu : {main.textMenu, main.classMenu})
        for (const QAction *item : menu->actions())
            if (!item->isSeparator())
                captions << item->text();
    for (const QPushButton *button : {all.editButton, all.moveUpButton, all.moveDownButton, all.copyButton, all.deleteButton, all.undoButton})
        captions << button->text();
    captions << main.renameButton->text() << main.trashButton->text()
             << controlOf<QPushButton>(&allDialog, "placeButton")->text() << controlOf<QLabel>(&allDialog, "searchLabel")->text();
    TrashDialog trash(main.document());
    captions << trash.restoreButton->text();
    captions << results.resultTabs->tabText(0) << results.resultTabs->tabText(1) << results.saveButton->text()
             << main.commentButton->toolTip() << comment.editButton->text() << change.windowTitle() << change.saveButton->text();
    const QStringList lines = EditorHelpDialog::helpLines();
    const QString text = lines.join(QLatin1Char('\n'));
    for (const QString &caption : std::as_const(captions))
        QVERIFY2(text.contains(u'"' + caption + u'"'), qPrintable(caption));

    // Strip buttons without a shortcut are skipped. For the others the line is built from the
    // caption and the key in portable text. For example, a button captioned «Вернуть» with Ctrl+Z
    // needs a help line beginning «"Вернуть": Ctrl+Z».
    for (const QPushButton *button : strip) {
        if (button->shortcut().isEmpty())
            continue;
        const QString keyLine =
            u'"' + button->text() + QStringLiteral("\": ") + button->shortcut().toString(QKeySequence::PortableText);
        QVERIFY2(std::any_of(lines.begin(), lines.end(), [&](const QString &line) { return line.startsWith(keyLine); }),
                 qPrintable(keyLine));
    }
}

void TestEditorDialogs::pictureDialogFilterAndPreview()
{
    m_messages->clear();
    QuestionDialog form(m_artwork);
    // The dialog's filter string must split into these five Qt name filters, in this order.
    QCOMPARE(qtNameFilters(form.pictureDialog.filter),
             (QStringList{QStringLiteral("All (*.bmp *.dib *.jpg *.jpeg *.gif *.png)"), QStringLiteral("Bitmaps (*.bmp *.dib)"),
                          QStringLiteral("JPEG Image File (*.jpg *.jpeg)"), QStringLiteral("GIF Image File (*.gif)"),
                          QStringLiteral("PNG Image File (*.png)")}));

    QTemporaryDir dir;
    QImage photo(900, 300, QImage::Format_RGB888);
    photo.fill(qRgb(250, 200, 0));
    // One readable JPEG of 900x300 and one GIF whose contents are only a header followed by junk.
    writeFile(dir.filePath(QStringLiteral("sun.jpg")), makeJpeg(photo));
    writeFile(dir.filePath(QStringLiteral("broken.gif")), QByteArray("GIF89a broken"));
    // The file dialog is built from the question dialog's picture settings, and its preview label
    // is found by PicturePreviewName.
    const std::unique_ptr<QFileDialog> dialog = makeFileDialog(nullptr, form.pictureDialog);
    dialog->setDirectory(dir.path());
    dialog->show();
    auto *preview = dialog->findChild<QLabel *>(QLatin1String(PicturePreviewName));
    QVERIFY(preview);
    // Emitting currentChanged directly acts as selecting the file in the dialog.
    Q_EMIT dialog->currentChanged(dir.filePath(QStringLiteral("sun.jpg")));
    // Fitted inside the frame, not over it: 900x300 into 198x248.
    QCOMPARE(preview->pixmap().size(), QSize(198, 66));
    // Expanding the contents size by the pixmap's size changes nothing, so the pixmap is no larger
    // than the frame in either direction.
    QVERIFY(preview->contentsRect().size().expandedTo(preview->pixmap().size()) == preview->contentsRect().size());
    saveScreenshot(dialog.get(), QStringLiteral("pictureDialog"));
    // An unreadable picture clears the preview and shows no message.
    Q_EMIT dialog->currentChanged(dir.filePath(QStringLiteral("broken.gif")));
    QVERIFY(preview->pixmap().isNull());
    QVERIFY(m_messages->texts().isEmpty());
}

QTEST_MAIN(TestEditorDialogs)
#include "tst_editordialogs.moc"
