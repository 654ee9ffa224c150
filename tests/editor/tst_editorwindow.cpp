/*
 * Drives the editor's main window through its buttons, keys and modal dialogs on lists built in a
 * temporary data folder, then checks the widgets, the list files on disk and the recorded
 * messages. A slot first builds its lists in m_store with addList or addPictured and then calls
 * open, which resets the store so the window reads the registry itself. Dialogs are scripted by
 * queuing lambdas in m_actions; each one runs against a modal dialog as it opens, and nested
 * dialogs take the next queued lambda. Replies to message boxes are queued in m_messages->answers
 * or choices before the click that asks. Disk failures are produced with safeWriteFaults switches,
 * a folder in place of the registry file, or a list file cut short.
 */
#include "PictureFiles.h"
#include "WindowChecks.h"
#include "EditorControls.h"
#include "EditorTestBed.h"
#include "editor/AllQuestionsDialog.h"
#include "editor/EditorWindow.h"
#include "editor/QuestionTable.h"
#include "editor/FormUtils.h"
#include "editor/ListCommentDialog.h"
#include "editor/Modal.h"
#include "editor/NewListDialog.h"
#include "editor/PreviewWindow.h"
#include "editor/QuestionDialog.h"
#include "editor/TrashDialog.h"
#include "platform/Messages.h"
#include "platform/NamedMutex.h"
#include "platform/SafeFile.h"
#include "scene/QuestionScene.h"
#include "store/BmpImage.h"
#include "store/ListStore.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QApplication>
#include <QDropEvent>
#include <QLabel>
#include <QLayout>
#include <QMimeData>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QtEndian>
#include <functional>
#include <memory>

// The editor's main window on a temporary data folder: start-up, lists, questions,
// import and export, with the modal windows driven through the modal seam.
class TestEditorWindow : public QObject, private EditorTestBed
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void startWithEmptyRegistry();
    void startWithLists();
    void startRefused_data();
    void startRefused();
    void captionsShowWhole();
    void openListIsWhite();
    void walkingAndSelecting();
    void createList();
    void createListCancelled();
    void deleteList();
    void comment();
    void changeListInfo_data();
    void changeListInfo();
    void changeListInfoFails();
    void addQuestion();
    void addQuestionWithPicture();
    void changeQuestion();
    void backToStandardPicture();
    void cancelStoresNothing();
    void escapeAfterChangesSaves();
    void deleteQuestion_data();
    void deleteQuestion();
    void storeFailures_data();
    void storeFailures();
    void damagedListFile();
    void import_data();
    void import();
    void importNameTwice_data();
    void importNameTwice();
    void exportList_data();
    void exportList();
    void exportSuggestsTheListsName_data();
    void exportSuggestsTheListsName();
    void noDataFolder();
    void registryNotSaved_data();
    void registryNotSaved();
    void startWarnsOfBadLists();
    void previewAnswerOrder();
    void keys_data();
    void keys();
    void undoDelete_data();
    void undoDelete();
    void undoPerList();
    void undoAfterAnotherEdit();
    void allQuestionsShowsTheList();
    void allQuestionsEdits();
    void allQuestionsMovesCopiesDeletes();
    void allQuestionsQuickPresses_data();
    void allQuestionsQuickPresses();
    void allQuestionsReadsShownPictures();
    void allQuestionsSearch_data();
    void allQuestionsSearch();
    void allQuestionsPlaceAndDrop_data();
    void allQuestionsPlaceAndDrop();
    void trashAfterRestart();
    void renameList_data();
    void renameList();
    void commentOfListNamedTwice_data();
    void commentOfListNamedTwice();

private:
    // Registers a new list with questions numbered 1 to questions, built by textOf and answersOf,
    // and returns its index in the file list. Call it before open so that the window finds the
    // list when it reads the registry.
    int addList(const QString &name, int questions, const QString &comment = QString());
    // Appends to the list at index a question with a picture of its own.
    void addPictured(int index, int n, QSize size = QSize(48, 30));
    // Starts the window as a fresh program start would and shows it; the returned controls give
    // the slot the window's buttons, selector, labels and document.
    std::unique_ptr<EditorControls> open();
    // Asserts the whole per-question state of the window in one call: labels, document index,
    // button states and viewer text; current is -1 when no question is selected.
    static void checkCounters(EditorControls &form, int count, int current);
};

namespace {

// Text for question number n. Tests find a question again by this text, so each number must appear
// once per list; n = 3 gives «Вопрос номер 3?».
QString textOf(int n)
{
    return QStringLiteral("Вопрос номер %1?").arg(n);
}

// Two answers for number n, the correct one first, as the stored order keeps it. «верно 7» is a
// substring of «неверно 7», which the search rows take into account.
QStringList answersOf(int n)
{
    return {QStringLiteral("верно %1").arg(n), QStringLiteral("неверно %1").arg(n)};
}

// Whole file contents for byte comparisons. A missing or unreadable file gives an empty array, so
// a file removed before the first read and still absent compares equal to it.
QByteArray bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reference scene for previewAnswerOrder: the question and its answers rendered into a scene-sized
// RGB888 image with no answer highlighted.
QImage sceneOf(SceneArtwork &artwork, const Question &question)
{
    QImage scene(SceneWidth, SceneHeight, QImage::Format_RGB888);
    SceneCanvas canvas(&scene, artwork);
    // Question first, then the answers over it, in exactly the order of question.answers, which is
    // the order the preview is checked against.
    drawScene(canvas, question);
    drawAnswers(canvas, question, question.answers, NoAnswer);
    return scene;
}

// Fills the question dialog and saves.
void saveQuestionAs(QDialog &dialog, const QString &text, const QStringList &answers)
{
    // The cast is unchecked: callers must pass a QuestionDialog. answers.first() goes into the
    // right-answer field and the whole list is handed to setWrongAnswers.
    auto &form = static_cast<QuestionDialog &>(dialog);
    form.questionEdit->setText(text);
    form.rightAnswerEdit->setText(answers.first());
    form.setWrongAnswers(answers);
    QTest::mouseClick(form.saveButton, Qt::LeftButton);
}

} // namespace

void TestEditorWindow::initTestCase()
{
    // Loaded once for all slots; every EditorControls built here and sceneOf draw with this same
    // artwork.
    m_artwork.load();
}

void TestEditorWindow::init()
{
    // QtTest calls init before and cleanup after each slot, including failed ones, so every slot
    // starts from a fresh editor setup and leaves nothing behind.
    setUpEditor();
}

void TestEditorWindow::cleanup()
{
    tearDownEditor();
}

int TestEditorWindow::addList(const QString &name, int questions, const QString &comment)
{
    // createList appends, so the new list is the last entry of fileList and its index is the size
    // minus one; with two lists already present the new one is index 2.
    m_store->createList({name, comment});
    const int index = int(m_store->fileList().size()) - 1;
    // Numbered from 1 so that textOf(n) matches the 1-based number the window's «Текущий вопрос»
    // label shows for index n - 1.
    for (int n = 1; n <= questions; ++n) {
        Question question;
        question.text = textOf(n);
        question.answers = answersOf(n);
        m_store->addQuestion(index, question);
    }
    return index;
}

void TestEditorWindow::addPictured(int index, int n, QSize size)
{
    Question question;
    question.text = textOf(n);
    question.answers = answersOf(n);
    // defPicture false makes the question carry the picture set below; undo and trash tests rely
    // on such pictures to show that a restored question brings its picture back byte for byte.
    question.defPicture = false;
    question.picture = QImage(size, QImage::Format_RGB888);
    // Each number gets its own hue, (n * 37) % 360, so neighbouring questions differ in colour: n
    // = 3 gives hue 111, n = 10 gives 370 % 360 = 10.
    question.picture.fill(QColor::fromHsv((n * 37) % 360, 200, 220));
    m_store->addQuestion(index, question);
}

std::unique_ptr<EditorControls> TestEditorWindow::open()
{
    *m_store = ListStore(m_store->dataFolder()); // as at a start: the window reads the registry itself
    // The window reads the registry while it starts, so lists added to the store after open are
    // not shown, which damagedListFile uses to cut a file after the window listed it.
    auto form = std::make_unique<EditorControls>(*m_store, m_artwork);
    // Shown so that geometry, grabs, focus and window activation in later checks work on a real
    // on-screen window.
    form->window->show();
    return form;
}

void TestEditorWindow::checkCounters(EditorControls &form, int count, int current)
{
    // The current label shows the 1-based number, so current 0 reads «Текущий вопрос: 1»; with
    // current -1 the label must be empty.
    QCOMPARE(form.questionCountLabel->text(), QStringLiteral("Кол-во вопросов: %1").arg(count));
    QCOMPARE(form.currentQuestionLabel->text(), current >= 0 ? QStringLiteral("Текущий вопрос: %1").arg(current + 1) : QString());
    QCOMPARE(form.document().current(), current);
    QCOMPARE(form.previewButton->isEnabled(), current >= 0);
    QCOMPARE(form.editQuestionButton->isEnabled(), current >= 0);
    QCOMPARE(form.deleteQuestionButton->isEnabled(), current >= 0);
    // Previous is enabled from the second question on, Next up to the one before last. With count
    // 3 and current 2 Next is off; with count 0 and current -1, -1 < -1 is false, so Next is off
    // too.
    QCOMPARE(form.previousButton->isEnabled(), current > 0);
    QCOMPARE(form.nextButton->isEnabled(), current < count - 1);
    // The viewer text is compared with the document's current question, not with the file, so this
    // also holds after a failed write.
    QCOMPARE(form.questionView->toPlainText(), current >= 0 ? form.document().questions().question(current).text : QString());
}

void TestEditorWindow::startWithEmptyRegistry()
{
    // With no lists, only list-independent controls may be usable: new list, import, help and
    // about.
    const auto form = open();
    QVERIFY(!form->window->startRefused());
    QCOMPARE(form->listCombo->count(), 0);
    QCOMPARE(form->listCombo->currentIndex(), -1);
    checkCounters(*form, 0, -1);
    QVERIFY(form->newListButton->isEnabled() && form->importButton->isEnabled());
    QVERIFY(form->helpLink->isEnabled() && form->aboutLink->isEnabled());
    QVERIFY(!form->exportButton->isEnabled() && !form->deleteListButton->isEnabled());
    QVERIFY(!form->commentButton->isEnabled() && !form->addQuestionButton->isEnabled());
    // Even with nothing to list, the start leaves a registry file in the data folder.
    QVERIFY(QFile::exists(m_store->dataFolder() + QLatin1String(FileListName)));
    QVERIFY(m_messages->texts().isEmpty());
    // The running editor holds its named mutex; startRefused checks the other side, a start
    // refused because the mutex is held.
    QVERIFY(mutexExists(EditorMutexName));
    saveScreenshot(form->window, QStringLiteral("EditorWindow-empty"));
}

void TestEditorWindow::startWithLists()
{
    addList(QStringLiteral("Сложение"), 3);
    addList(QStringLiteral("Пустой"), 0); // lists without questions stay registered
    // A repeated name is allowed at start: both «Сложение» entries are listed in registry order.
    addList(QStringLiteral("Сложение"), 1);
    const auto form = open();
    QCOMPARE(form->listCombo->count(), 3);
    QCOMPARE(form->listCombo->itemText(0), QStringLiteral("Сложение"));
    QCOMPARE(form->listCombo->itemText(1), QStringLiteral("Пустой"));
    QCOMPARE(form->listCombo->itemText(2), QStringLiteral("Сложение"));
    // The first list is opened and its first question made current, as checkCounters confirms
    // below.
    QCOMPARE(form->listCombo->currentIndex(), 0);
    checkCounters(*form, 3, 0);
    QVERIFY(form->exportButton->isEnabled() && form->deleteListButton->isEnabled());
    QVERIFY(form->commentButton->isEnabled() && form->addQuestionButton->isEnabled());
    saveScreenshot(form->window, QStringLiteral("EditorWindow-list"));
}

void TestEditorWindow::startRefused_data()
{
    // Each row names the mutex another program holds and the single message text the refused start
    // must show, with \r\n line breaks as the window produces them.
    QTest::addColumn<QString>("heldMutex");
    QTest::addColumn<QString>("message");
    QTest::addRow("another editor runs") << EditorMutexName << "Один экземпляр программы уже запущен.";
    QTest::addRow("the pupil program runs")
        << PupilMutexName
        << "Обнаружено, что в данный момент запущена программа \"Вельмо\",\r\n"
           "которую необходимо закрыть прежде чем запустить редактор вопросов.";
}

void TestEditorWindow::startRefused()
{
    QFETCH(QString, heldMutex);
    QFETCH(QString, message);
    addList(QStringLiteral("Список"), 1);
    // Taken before the window is built, so the start finds the mutex already held.
    auto held = createNamedMutex(heldMutex);
    QVERIFY(held);
    {
        // The refused window lives only in this block, so its destruction has run before the mutex
        // checks below.
        EditorControls form(*m_store, m_artwork);
        QVERIFY(form.window->startRefused());
        QCOMPARE(m_messages->texts(), QStringList{message});
        // A refused start loads no lists even though one is registered.
        QCOMPARE(form.listCombo->count(), 0);
    }
    held.reset();
    // After the test releases its handle no holder may remain, so the refused editor must not have
    // kept the mutex open.
    QVERIFY(!mutexExists(heldMutex));
    QVERIFY(!mutexExists(EditorMutexName)); // the refused editor let its own go

    // A running editor keeps its mutex when a second one is refused.
    m_messages->clear();
    // Second half: a normal start followed by a refused second window on the same store.
    const auto first = open();
    QVERIFY(!first->window->startRefused());
    {
        // Built directly as EditorWindow without controls; its destruction at the end of the block
        // must leave the first window's mutex in place.
        EditorWindow second(*m_store, m_artwork);
        QVERIFY(second.startRefused());
    }
    QVERIFY(mutexExists(EditorMutexName));
}

void TestEditorWindow::captionsShowWhole()
{
    // A long list name puts the selector's caption under strain.
    addList(QStringLiteral("Очень длинное название списка вопросов для проверки"), 2);
    const auto form = open();
    // The original 526x410 client area, and below it the strips of the teacher's tools.
    QCOMPARE(form->window->size(), QSize(526, 486));
    // Each strip is 38 pixels high, stacked from y 410: 410 + 38 = 448 and 448 + 38 = 486, the
    // window's full height.
    QCOMPARE(form->toolStrip->geometry(), QRect(0, 410, 526, 38));
    QCOMPARE(form->listStrip->geometry(), QRect(0, 448, 526, 38));
    // Equal minimum and maximum sizes mean the window cannot be resized.
    QCOMPARE(form->window->minimumSize(), form->window->maximumSize());
    QCOMPARE(form->window->windowTitle(), QStringLiteral("Редактор вопросов"));
    QCOMPARE(form->newListButton->toolTip(), QStringLiteral("Создать новый список вопросов"));
    QCOMPARE(form->deleteListButton->toolTip(), QStringLiteral("Удалить текущий список вопросов"));
    QVERIFY(!form->newListButton->icon().isNull());
    // Any caption reported as clipped fails the check, and the list is printed joined by
    // semicolons.
    const QStringList clipped = clippedCaptions(form->window);
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1String("; "))));
}

// The open list selector is a plain white list with items as high as a line of its font.
void TestEditorWindow::openListIsWhite()
{
    addList(QStringLiteral("Сложение"), 1);
    addList(QStringLiteral("Вычитание"), 1);
    const auto form = open();
    QComboBox *list = form->listCombo;
    list->showPopup();
    QAbstractItemView *view = list->view();
    // The popup opens asynchronously, so QTRY_VERIFY waits until its view is visible.
    QTRY_VERIFY(view->isVisible());
    for (int row = 0; row < list->count(); ++row)
        QCOMPARE(view->visualRect(list->model()->index(row, 0)).height(), list->fontMetrics().height());
    // Beside the text of the second item, which is not the selected one.
    const QRect second = view->visualRect(list->model()->index(1, 0));
    // A point 4 pixels inside the right edge of the second row, away from its text, mapped into
    // the popup window's coordinates because grab() captures that whole window.
    const QPoint blank = view->viewport()->mapTo(view->window(), QPoint(second.right() - 4, second.center().y()));
    QCOMPARE(view->window()->grab().toImage().pixelColor(blank), QColor(Qt::white));
    list->hidePopup();
}

void TestEditorWindow::walkingAndSelecting()
{
    addList(QStringLiteral("Первый"), 3);
    addList(QStringLiteral("Второй"), 2);
    const auto form = open();
    QTest::mouseClick(form->nextButton, Qt::LeftButton);
    checkCounters(*form, 3, 1);
    QTest::mouseClick(form->nextButton, Qt::LeftButton);
    checkCounters(*form, 3, 2); // "Следующий" now disabled: no wrap-around
    QTest::mouseClick(form->previousButton, Qt::LeftButton);
    // Two steps back from index 2 reach 0, where Previous turns off.
    QTest::mouseClick(form->previousButton, Qt::LeftButton);
    checkCounters(*form, 3, 0);

    form->listCombo->setCurrentIndex(1);
    // setCurrentIndex alone does not emit activated, which the window reacts to, so the slot emits
    // it by hand as a user's choice would.
    Q_EMIT form->listCombo->activated(1);
    checkCounters(*form, 2, 0);
    QCOMPARE(form->questionView->toPlainText(), textOf(1));
}

void TestEditorWindow::createList()
{
    addList(QStringLiteral("Старый"), 2);
    const auto form = open();
    // 49 Ж plus 10 Я is 59 characters; the window keeps the first 50, that is 49 Ж and one Я.
    const QString name = QString(49, QChar(0x0416)) + QStringLiteral("ЯЯЯЯЯЯЯЯЯЯ");
    // 240 c, \r\n and 20 d make 262 characters; left(250) keeps the 240 c, the line break and 8 d.
    const QString comment = QString(240, QLatin1Char('c')) + QStringLiteral("\r\n") + QString(20, QLatin1Char('d'));
    m_actions << [&](QDialog &dialog) {
        auto &dlg = static_cast<NewListDialog &>(dialog);
        QTest::keyClicks(dlg.nameEdit, QString()); // focus only
        typeText(dlg.nameEdit, name);
        dlg.commentEdit->setFocus();
        typeText(dlg.commentEdit, QString(240, QLatin1Char('c')));
        // Return inside the comment field adds a line break rather than closing the dialog, giving
        // the \r\n of the expected comment.
        QTest::keyClick(dlg.commentEdit, Qt::Key_Return);
        typeText(dlg.commentEdit, QString(20, QLatin1Char('d')));
        QTest::mouseClick(dlg.saveButton, Qt::LeftButton);
    };
    QTest::mouseClick(form->newListButton, Qt::LeftButton);
    // Exactly one modal dialog was shown, the one for the new list.
    QCOMPARE(m_dialogsShown, QStringList{"NewListDialog"});
    QCOMPARE(form->listCombo->count(), 2);
    // The new list is selected and, having no questions, shows no current question.
    QCOMPARE(form->listCombo->currentIndex(), 1);
    checkCounters(*form, 0, -1);
    QVERIFY(form->addQuestionButton->isEnabled() && form->deleteListButton->isEnabled());
    const ListInfo stored = m_store->fileList().last().info;
    QCOMPARE(stored.name, name.left(50));
    QCOMPARE(stored.comment, comment.left(250));
    QCOMPARE(form->listCombo->itemText(1), name.left(50));
    ListInfo inFile;
    // Reading the file back confirms the shortened comment reached the disk, not only the store's
    // memory.
    readListInfo(m_store->fileList().last().fileName, inFile);
    QCOMPARE(inFile.comment, comment.left(250));
    QVERIFY(m_messages->texts().isEmpty());
}

void TestEditorWindow::createListCancelled()
{
    addList(QStringLiteral("Старый"), 2);
    const auto form = open();
    // Registry bytes before the dialog; a cancelled creation must leave them identical.
    const QByteArray registry = bytes(m_store->dataFolder() + QLatin1String(FileListName));
    m_actions << [](QDialog &dialog) {
        typeText(static_cast<NewListDialog &>(dialog).nameEdit, QStringLiteral("Новый"));
        QTest::keyClick(&dialog, Qt::Key_Escape);
    };
    QTest::mouseClick(form->newListButton, Qt::LeftButton);
    QCOMPARE(form->listCombo->count(), 1);
    QCOMPARE(bytes(m_store->dataFolder() + QLatin1String(FileListName)), registry);
    checkCounters(*form, 2, 0);
}

void TestEditorWindow::deleteList()
{
    addList(QStringLiteral("Первый"), 1);
    addList(QStringLiteral("Второй"), 2);
    const auto form = open();
    form->listCombo->setCurrentIndex(1);
    Q_EMIT form->listCombo->activated(1);
    // Taken before deletion, since fileList no longer has the entry afterwards.
    const QString second = m_store->fileList()[1].fileName;
    const QString question = QStringLiteral("Текущий список «Второй» будет удалён вместе со всеми имеющимися в нём "
                                            "вопросами.\r\nВы действительно хотите удалить этот список вопросов?");

    // A queued false answers the delete confirmation with No.
    m_messages->answers << false;
    QTest::mouseClick(form->deleteListButton, Qt::LeftButton);
    QCOMPARE(m_messages->texts(), QStringList{question});
    // The confirmation is a question message, and No leaves the file, the selector and the current
    // question untouched.
    QCOMPARE(m_messages->messages.first().kind, MessageRecorder::Message::Question);
    QVERIFY(QFile::exists(second));
    QCOMPARE(form->listCombo->count(), 2);
    checkCounters(*form, 2, 0);

    m_messages->clear();
    // With Yes the second list's file is removed and the selector falls back to the first list at
    // index 0.
    m_messages->answers << true;
    QTest::mouseClick(form->deleteListButton, Qt::LeftButton);
    QVERIFY(!QFile::exists(second));
    QCOMPARE(form->listCombo->count(), 1);
    QCOMPARE(form->listCombo->currentIndex(), 0);
    checkCounters(*form, 1, 0);

    // Deleting the last remaining list leaves the selector with no current entry and disables the
    // list-bound buttons.
    m_messages->answers << true;
    QTest::mouseClick(form->deleteListButton, Qt::LeftButton);
    QCOMPARE(form->listCombo->currentIndex(), -1);
    checkCounters(*form, 0, -1);
    QVERIFY(!form->addQuestionButton->isEnabled() && !form->deleteListButton->isEnabled());
}

void TestEditorWindow::comment()
{
    addList(QStringLiteral("С комментарием"), 1, QStringLiteral("Для 2 класса.\r\nСоставила М. И."));
    addList(QStringLiteral("Без комментария"), 1);
    const auto form = open();
    QStringList shown;
    // Each opening of the comment dialog records the text it shows; two actions are queued for the
    // two openings.
    const Action read = [&shown](QDialog &dialog) { shown << static_cast<ListCommentDialog &>(dialog).commentView->storedText(); };
    m_actions << read << read;
    QTest::mouseClick(form->commentButton, Qt::LeftButton);
    form->listCombo->setCurrentIndex(1);
    Q_EMIT form->listCombo->activated(1);
    QTest::mouseClick(form->commentButton, Qt::LeftButton);
    // A list without a comment shows an empty text.
    QCOMPARE(shown, (QStringList{QStringLiteral("Для 2 класса.\r\nСоставила М. И."), QString()}));
}

namespace {
// How the change dialog ends: Saved clicks save, Escape cancels, NameEmptied types an empty name
// so that save stays disabled.
enum class InfoEnd { Saved, Escape, NameEmptied };
} // namespace

void TestEditorWindow::changeListInfo_data()
{
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("name");    // typed over the old one
    QTest::addColumn<QString>("comment"); // typed over the old one
    QTest::addColumn<QString>("listed");  // the name the selector shows afterwards
    QTest::addColumn<QString>("kept");    // the comment the list has afterwards
    const QString oldName = QStringLiteral("Второй список");
    const QString oldComment = QStringLiteral("Старый комментарий.");
    QTest::addRow("new name and comment")
        << int(InfoEnd::Saved) << QStringLiteral("Сложение до 20") << QStringLiteral("Для 1 класса.\r\nВесна.")
        << QStringLiteral("Сложение до 20") << QStringLiteral("Для 1 класса.\r\nВесна.");
    // 52 characters typed, 49 ж and ЯЯЯ; the selector keeps 50, 49 ж and one Я.
    QTest::addRow("name stops at 50") << int(InfoEnd::Saved) << QString(49, u'ж') + QStringLiteral("ЯЯЯ")
                                      << oldComment << QString(49, u'ж') + QStringLiteral("Я") << oldComment;
    QTest::addRow("comment emptied") << int(InfoEnd::Saved) << oldName << QString() << oldName << QString();
    QTest::addRow("Esc changes nothing") << int(InfoEnd::Escape) << QStringLiteral("Другое") << QStringLiteral("x")
                                         << oldName << oldComment;
    // An empty name disables save, so neither name nor comment changes.
    QTest::addRow("empty name cannot be saved") << int(InfoEnd::NameEmptied) << QString() << QStringLiteral("x")
                                                << oldName << oldComment;
}

// The comment viewer's "Изменить..." changes the selected list's name and comment:
// in its file, in the selector and in the viewer; the other list and the
// questions stay as they were.
void TestEditorWindow::changeListInfo()
{
    QFETCH(int, end);
    QFETCH(QString, name);
    QFETCH(QString, comment);
    QFETCH(QString, listed);
    QFETCH(QString, kept);
    addList(QStringLiteral("Первый список"), 1, QStringLiteral("Первый."));
    addList(QStringLiteral("Второй список"), 2, QStringLiteral("Старый комментарий."));
    const auto form = open();
    form->listCombo->setCurrentIndex(1);
    Q_EMIT form->listCombo->activated(1);
    // Question index 1 is made current so that a reload of the list, which opens at index 0, would
    // show in the final checks.
    QTest::mouseClick(form->nextButton, Qt::LeftButton);
    // File bytes before the change, compared piece by piece at the end.
    const QByteArray before = bytes(m_store->fileList()[1].fileName);
    QString viewerAfter;
    // First dialog: the comment viewer. Its edit button opens the change dialog, which runs the
    // next queued action while this one waits in mouseClick.
    m_actions << [&](QDialog &dialog) {
        auto &viewer = static_cast<ListCommentDialog &>(dialog);
        QCOMPARE(viewer.commentView->storedText(), QStringLiteral("Старый комментарий."));
        saveScreenshot(&viewer, QStringLiteral("ListCommentDialog-with-change-button"));
        QCOMPARE(clippedCaptions(&viewer), QStringList());
        QTest::mouseClick(viewer.editButton, Qt::LeftButton);
        // Read after the nested dialog has closed, so it shows whether the viewer took over the
        // new comment.
        viewerAfter = viewer.commentView->storedText();
        QTest::keyClick(&viewer, Qt::Key_Escape);
    };
    m_actions << [&](QDialog &dialog) {
        auto &dlg = static_cast<NewListDialog &>(dialog);
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Изменение списка вопросов"));
        QCOMPARE(dlg.saveButton->text(), QStringLiteral("Сохранить"));
        QCOMPARE(dlg.nameEdit->text(), QStringLiteral("Второй список"));
        QCOMPARE(dlg.commentEdit->storedText(), QStringLiteral("Старый комментарий."));
        QVERIFY(dlg.saveButton->isEnabled());
        saveScreenshot(&dlg, QStringLiteral("NewListDialog-change"));
        QCOMPARE(clippedCaptions(&dlg), QStringList());
        // Cleared first, so the typed name replaces the old one instead of extending it.
        dlg.nameEdit->clear();
        typeText(dlg.nameEdit, name);
        dlg.commentEdit->setStoredText(comment);
        if (InfoEnd(end) == InfoEnd::Escape) {
            QTest::keyClick(&dlg, Qt::Key_Escape);
            return;
        }
        // Save is enabled unless the name is empty; a successful save closes the dialog, while a
        // disabled save leaves it open.
        QCOMPARE(dlg.saveButton->isEnabled(), InfoEnd(end) == InfoEnd::Saved);
        QTest::mouseClick(dlg.saveButton, Qt::LeftButton);
        QCOMPARE(dlg.isVisible(), InfoEnd(end) != InfoEnd::Saved);
    };
    QTest::mouseClick(form->commentButton, Qt::LeftButton);
    QVERIFY(m_actions.isEmpty());
    QCOMPARE(viewerAfter, kept);
    QCOMPARE(form->listCombo->itemText(1), listed);
    QCOMPARE(form->listCombo->itemText(0), QStringLiteral("Первый список"));
    QCOMPARE(form->listCombo->currentIndex(), 1);
    checkCounters(*form, 2, 1); // the list was not loaded again
    ListInfo info;
    readListInfo(m_store->fileList()[1].fileName, info);
    QCOMPARE(info.name, listed);
    QCOMPARE(info.comment, kept);
    const QByteArray after = bytes(m_store->fileList()[1].fileName);
    // Same size, same first 24 bytes and same bytes from offset 326 on: only the bytes in between
    // may differ, so the questions stay as they were.
    QCOMPARE(after.size(), before.size());
    QCOMPARE(after.first(24), before.first(24));
    QCOMPARE(after.mid(326), before.mid(326));
    QCOMPARE(m_messages->texts(), QStringList());
}

// A list file that cannot be replaced keeps its name and comment, and says why.
void TestEditorWindow::changeListInfoFails()
{
    addList(QStringLiteral("Список"), 1, QStringLiteral("Комментарий."));
    const auto form = open();
    const QByteArray before = bytes(m_store->fileList()[0].fileName);
    QString viewerAfter;
    m_actions << [&](QDialog &dialog) {
        auto &viewer = static_cast<ListCommentDialog &>(dialog);
        // The fault is on only while the nested change dialog runs and is reset to a default
        // SafeWriteFaults right after, so later writes in the slot are not affected.
        safeWriteFaults().failRename = true;
        QTest::mouseClick(viewer.editButton, Qt::LeftButton);
        safeWriteFaults() = SafeWriteFaults();
        viewerAfter = viewer.commentView->storedText();
    };
    m_actions << [](QDialog &dialog) {
        auto &dlg = static_cast<NewListDialog &>(dialog);
        dlg.nameEdit->setText(QStringLiteral("Новое"));
        QTest::mouseClick(dlg.saveButton, Qt::LeftButton);
    };
    QTest::mouseClick(form->commentButton, Qt::LeftButton);
    // One warning, and the selector, the viewer, the file and the store's file list still hold the
    // old name and comment.
    QCOMPARE(m_messages->texts().size(), 1);
    QCOMPARE(m_messages->messages.first().kind, MessageRecorder::Message::Warning);
    QCOMPARE(viewerAfter, QStringLiteral("Комментарий."));
    QCOMPARE(form->listCombo->itemText(0), QStringLiteral("Список"));
    QCOMPARE(bytes(m_store->fileList()[0].fileName), before);
    QCOMPARE(m_store->fileList()[0].info.name, QStringLiteral("Список"));
}

void TestEditorWindow::addQuestion()
{
    addList(QStringLiteral("Список"), 2);
    const auto form = open();
    m_actions << [](QDialog &dialog) {
        auto &dlg = static_cast<QuestionDialog &>(dialog);
        // A new question starts with the standard picture, an empty text and no wrong answers.
        QVERIFY(dlg.m_usesDefaultPicture);
        QVERIFY(dlg.questionEdit->text().isEmpty());
        QCOMPARE(dlg.wrongAnswerCount(), 0);
        // The | in the text must come back from the file unchanged.
        saveQuestionAs(dialog, QStringLiteral("Новый | вопрос"), {"да", "нет", "может быть"});
    };
    QTest::mouseClick(form->addQuestionButton, Qt::LeftButton);
    // The new question is appended and becomes current: index 2 of 3.
    checkCounters(*form, 3, 2);
    Question stored;
    readQuestionFrom(m_store->fileList()[0].fileName, 2, stored);
    QCOMPARE(stored.text, QStringLiteral("Новый | вопрос"));
    QCOMPARE(stored.answers, (QStringList{"да", "нет", "может быть"}));
    QVERIFY(stored.defPicture);
    QCOMPARE(m_store->getQuestionCount(0), 3);
}

void TestEditorWindow::addQuestionWithPicture()
{
    addList(QStringLiteral("Список"), 0);
    const auto form = open();
    QImage green(800, 500, QImage::Format_RGB888); // fitted to 480x299
    green.fill(qRgb(30, 200, 60));
    // The chosen file is what a file dialog returns during the slot; the upper-case JPEG extension
    // must be accepted.
    m_chosenFile = m_dir->filePath(QStringLiteral("green.JPEG"));
    writeFile(m_chosenFile, makeJpeg(green));
    m_actions << [](QDialog &dialog) {
        auto &dlg = static_cast<QuestionDialog &>(dialog);
        QTest::mouseClick(dlg.choosePictureButton, Qt::LeftButton);
        saveQuestionAs(dialog, QStringLiteral("Какого цвета трава?"), {"зелёного", "синего"});
    };
    QTest::mouseClick(form->addQuestionButton, Qt::LeftButton);
    checkCounters(*form, 1, 0);
    Question stored;
    readQuestionFrom(m_store->fileList()[0].fileName, 0, stored);
    QVERIFY(!stored.defPicture);
    // The fitted picture is 480x299; its centre pixel (240, 150) must stay near the fill colour,
    // allowing for JPEG loss: green within 12 of 200 and red under 50.
    QCOMPARE(stored.picture.size(), QSize(480, 299));
    const QColor centre = stored.picture.pixelColor(240, 150);
    QVERIFY2(qAbs(centre.green() - 200) < 12 && centre.red() < 50, qPrintable(centre.name()));
}

void TestEditorWindow::changeQuestion()
{
    addList(QStringLiteral("Список"), 3);
    {
        // The second question carries its own picture and three wrong answers.
        QList<Question> questions;
        m_store->loadQuestions(0, questions);
        Question &question = questions[1];
        question.defPicture = false;
        question.picture = QImage(120, 80, QImage::Format_RGB888);
        question.picture.fill(qRgb(200, 10, 10));
        question.answers = {"a", "b", "c", "d"};
        m_store->saveQuestions(0, questions);
    }
    const auto form = open();
    // Question index 1, the one just given a picture and four answers, is made current.
    QTest::mouseClick(form->nextButton, Qt::LeftButton);
    m_actions << [](QDialog &dialog) {
        auto &dlg = static_cast<QuestionDialog &>(dialog);
        QCOMPARE(dlg.questionEdit->text(), textOf(2));
        QCOMPARE(dlg.answers(), (QStringList{"a", "b", "c", "d"}));
        QVERIFY(!dlg.m_usesDefaultPicture);
        QVERIFY(dlg.clearPictureButton->isEnabled());
        QCOMPARE(dlg.m_picture.size(), QSize(120, 80));
        // The thumbnail shows the stored picture: a pixel inside it carries the red fill.
        QCOMPARE(dlg.thumbnailView->m_picture.pixel(100, 125), qRgb(200, 10, 10));
        dlg.questionEdit->setText(QStringLiteral("Изменённый вопрос"));
        // Removes one wrong answer, so the stored answers end without «d».
        QTest::mouseClick(dlg.removeWrongAnswerButton, Qt::LeftButton);
        QTest::mouseClick(dlg.saveButton, Qt::LeftButton);
    };
    QTest::mouseClick(form->editQuestionButton, Qt::LeftButton);
    checkCounters(*form, 3, 1);
    QCOMPARE(form->questionView->toPlainText(), QStringLiteral("Изменённый вопрос"));
    Question stored;
    readQuestionFrom(m_store->fileList()[0].fileName, 1, stored);
    QCOMPARE(stored.text, QStringLiteral("Изменённый вопрос"));
    QCOMPARE(stored.answers, (QStringList{"a", "b", "c"}));
    QVERIFY(!stored.defPicture);
    QCOMPARE(stored.picture.size(), QSize(120, 80));
    // The question after the edited one is untouched.
    readQuestionFrom(m_store->fileList()[0].fileName, 2, stored);
    QCOMPARE(stored.text, textOf(3));
}

void TestEditorWindow::backToStandardPicture()
{
    addList(QStringLiteral("Список"), 1);
    {
        QList<Question> questions;
        m_store->loadQuestions(0, questions);
        questions[0].defPicture = false;
        questions[0].picture = QImage(50, 50, QImage::Format_RGB888);
        questions[0].picture.fill(Qt::red);
        m_store->saveQuestions(0, questions);
    }
    const auto form = open();
    m_actions << [](QDialog &dialog) {
        auto &dlg = static_cast<QuestionDialog &>(dialog);
        // Clearing the picture returns the question to the standard one, in the file and in the
        // document.
        QTest::mouseClick(dlg.clearPictureButton, Qt::LeftButton);
        QTest::mouseClick(dlg.saveButton, Qt::LeftButton);
    };
    QTest::mouseClick(form->editQuestionButton, Qt::LeftButton);
    Question stored;
    readQuestionFrom(m_store->fileList()[0].fileName, 0, stored);
    QVERIFY(stored.defPicture);
    QVERIFY(form->document().questions().question(0).defPicture);
}

void TestEditorWindow::cancelStoresNothing()
{
    addList(QStringLiteral("Список"), 2);
    const auto form = open();
    const QByteArray before = bytes(m_store->fileList()[0].fileName);
    // The same cancel script serves both the change and the add dialog.
    const Action changeAndCancel = [](QDialog &dialog) {
        auto &dlg = static_cast<QuestionDialog &>(dialog);
        dlg.questionEdit->setText(QStringLiteral("Другой текст"));
        dlg.rightAnswerEdit->setText(QStringLiteral("другой ответ"));
        dlg.addEmptyWrongAnswer();
        QTest::mouseClick(dlg.cancelButton, Qt::LeftButton);
    };
    m_actions << changeAndCancel << changeAndCancel;
    // Each cancel after changes asks whether to save; No is answered twice.
    m_messages->choices << MsgChoice::No << MsgChoice::No;
    QTest::mouseClick(form->editQuestionButton, Qt::LeftButton);
    QTest::mouseClick(form->addQuestionButton, Qt::LeftButton);
    QCOMPARE(m_messages->texts(), QStringList(2, QStringLiteral("Сохранить изменения?")));
    // Neither the file nor the document changes, and 2 questions with current 0 show that the
    // cancelled add left nothing behind.
    QCOMPARE(bytes(m_store->fileList()[0].fileName), before);
    QCOMPARE(form->document().questions().question(0).text, textOf(1));
    QCOMPARE(form->document().questions().question(0).answers, answersOf(1));
    checkCounters(*form, 2, 0);
}

// Esc after a change, answered «Да», stores the question as «Сохранить» does.
void TestEditorWindow::escapeAfterChangesSaves()
{
    addList(QStringLiteral("Список"), 2);
    const auto form = open();
    m_actions << [](QDialog &dialog) {
        auto &dlg = static_cast<QuestionDialog &>(dialog);
        dlg.questionEdit->setText(QStringLiteral("Другой текст"));
        QTest::keyClick(&dlg, Qt::Key_Escape);
    };
    // Yes to the save question that Escape raises.
    m_messages->choices << MsgChoice::Yes;
    QTest::mouseClick(form->editQuestionButton, Qt::LeftButton);
    QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("Сохранить изменения?")});
    Question stored;
    readQuestionFrom(m_store->fileList()[0].fileName, 0, stored);
    QCOMPARE(stored.text, QStringLiteral("Другой текст"));
    QCOMPARE(form->questionView->toPlainText(), QStringLiteral("Другой текст"));
}

void TestEditorWindow::deleteQuestion_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("after");       // current index afterwards
    QTest::addColumn<int>("textNumber");  // the question shown afterwards, 0 for none
    // Rows read count, current, index after, number shown. Deleting index 1 of 3 keeps current 1,
    // now question 3; deleting index 2 moves current to 1, question 2; deleting the only question
    // leaves -1 and no text.
    QTest::addRow("in the middle: the next one moves up") << 3 << 1 << 1 << 3;
    QTest::addRow("the last: the new last one") << 3 << 2 << 1 << 2;
    QTest::addRow("the first") << 3 << 0 << 0 << 2;
    QTest::addRow("the only one") << 1 << 0 << -1 << 0;
}

void TestEditorWindow::deleteQuestion()
{
    QFETCH(int, count);
    QFETCH(int, current);
    QFETCH(int, after);
    QFETCH(int, textNumber);
    addList(QStringLiteral("Список"), count);
    const auto form = open();
    // Steps from index 0 to the question to delete.
    for (int i = 0; i < current; ++i)
        QTest::mouseClick(form->nextButton, Qt::LeftButton);
    QTest::mouseClick(form->deleteQuestionButton, Qt::LeftButton);
    QVERIFY(m_messages->texts().isEmpty()); // no question asked
    checkCounters(*form, count - 1, after);
    QCOMPARE(form->questionView->toPlainText(), textNumber > 0 ? textOf(textNumber) : QString());
    // The store's count confirms the deletion reached the file.
    QCOMPARE(m_store->getQuestionCount(0), count - 1);
}

void TestEditorWindow::storeFailures_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("fileRemoved");
    QTest::addColumn<bool>("writeFails");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("currentText");
    QTest::addColumn<QStringList>("currentAnswers");
    const QStringList added = {QStringLiteral("да"), QStringLiteral("нет")};
    // A question whose append failed stays in the open list, current; a failed
    // rewrite shows what the file holds, or, when the file cannot be read either,
    // what the window showed.
    QTest::addRow("adding, write fails") << "add" << false << true << 3 << QStringLiteral("Третий?") << added;
    QTest::addRow("adding, list file removed") << "add" << true << false << 3 << QStringLiteral("Третий?") << added;
    // The in-memory question is compared with the text and answers each row expects: the file's
    // content when it can be read, otherwise the edited one.
    QTest::addRow("changing, write fails") << "change" << false << true << 2 << textOf(2) << answersOf(2);
    QTest::addRow("changing, file removed and write fails")
        << "change" << true << true << 2 << QStringLiteral("Другой?") << added;
    QTest::addRow("deleting, write fails") << "delete" << false << true << 2 << textOf(2) << answersOf(2);
    QTest::addRow("deleting, file removed and write fails")
        << "delete" << true << true << 1 << textOf(1) << answersOf(1);
}

void TestEditorWindow::storeFailures()
{
    QFETCH(QString, operation);
    QFETCH(bool, fileRemoved);
    QFETCH(bool, writeFails);
    QFETCH(int, count);
    QFETCH(QString, currentText);
    QFETCH(QStringList, currentAnswers);
    addList(QStringLiteral("Список"), 2);
    const auto form = open();
    // Question index 1 is current for every operation; add appends at index 2.
    QTest::mouseClick(form->nextButton, Qt::LeftButton);
    const QString path = m_store->fileList()[0].fileName;
    if (fileRemoved)
        QVERIFY(QFile::remove(path));
    if (writeFails)
        safeWriteFaults().failWrite = 1;
    // For a removed file this is empty, and the check below requires it to stay absent.
    const QByteArray before = bytes(path);
    if (operation == QLatin1String("add")) {
        m_actions << [](QDialog &dialog) { saveQuestionAs(dialog, QStringLiteral("Третий?"), {"да", "нет"}); };
        QTest::mouseClick(form->addQuestionButton, Qt::LeftButton);
    } else if (operation == QLatin1String("change")) {
        m_actions << [](QDialog &dialog) { saveQuestionAs(dialog, QStringLiteral("Другой?"), {"да", "нет"}); };
        QTest::mouseClick(form->editQuestionButton, Qt::LeftButton);
    } else {
        QTest::mouseClick(form->deleteQuestionButton, Qt::LeftButton);
    }
    // The failure is told once, and the file is as it was.
    QCOMPARE(m_messages->messages.size(), 1);
    QCOMPARE(m_messages->messages.first().kind, MessageRecorder::Message::Warning);
    // The warning names the file in native separators, as the system shows paths.
    QVERIFY(m_messages->texts().first().contains(QDir::toNativeSeparators(path)));
    QCOMPARE(QFile::exists(path), !fileRemoved);
    QCOMPARE(bytes(path), before);
    // The last question is current after each failure: index count - 1, for example 2 after a
    // failed add to three questions.
    checkCounters(*form, count, count - 1);
    QCOMPARE(form->document().questions().question(count - 1).text, currentText);
    QCOMPARE(form->document().questions().question(count - 1).answers, currentAnswers);
}

void TestEditorWindow::damagedListFile()
{
    addList(QStringLiteral("Целый"), 1);
    addList(QStringLiteral("Повреждённый"), 2);
    const auto form = open();
    // Cut the second list inside its questions, after the window read the registry.
    const QString path = m_store->fileList()[1].fileName;
    const QByteArray whole = bytes(path);
    // Drops the last 30 bytes, so the question data is incomplete.
    writeFile(path, whole.left(whole.size() - 30));
    form->listCombo->setCurrentIndex(1);
    Q_EMIT form->listCombo->activated(1);
    // Opening the damaged list gives one message naming the file and an empty list that can still
    // be edited.
    QCOMPARE(m_messages->messages.size(), 1);
    QVERIFY(m_messages->texts().first().contains(QDir::toNativeSeparators(path)));
    checkCounters(*form, 0, -1);
    QVERIFY(form->addQuestionButton->isEnabled()); // the window goes on
    form->listCombo->setCurrentIndex(0);
    Q_EMIT form->listCombo->activated(0);
    // Switching back loads the intact list normally.
    checkCounters(*form, 1, 0);
}

void TestEditorWindow::import_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("cutBytes"); // cut off the end of the received file
    QTest::addColumn<QStringList>("messages"); // "~" stands for the received file, "@" for its index position
    QTest::addColumn<bool>("imported");
    const QString failed = QStringLiteral("Не удалось импортировать файл.");
    QTest::addRow("list file") << "Передан.vqe" << 0 << QStringList{} << true;
    QTest::addRow("capital extension") << "ПЕРЕДАН.VQE" << 0 << QStringList{} << true;
    QTest::addRow("wrong extension")
        << "Передан.txt" << 0 << QStringList{QStringLiteral("Выбранный файл имеет неправильное расширение."), failed}
        << false;
    // An empty name means the file dialog returns nothing, as on cancel.
    QTest::addRow("cancelled") << "" << 0 << QStringList{} << false;
    // A half-received list is refused whole, naming the file the author chose.
    QTest::addRow("list cut short")
        << "Передан.vqe" << 30
        << QStringList{QStringLiteral("Файл ~ повреждён: неверное положение оглавления (@)."), failed} << false;
}

void TestEditorWindow::import()
{
    QFETCH(QString, name);
    QFETCH(int, cutBytes);
    QFETCH(QStringList, messages);
    QFETCH(bool, imported);
    addList(QStringLiteral("Свой"), 1);
    addList(QStringLiteral("Чужой"), 2);
    // The second list is copied outside the data folder, optionally shortened, and its file
    // removed, so the window starts with one list and the import brings the other back.
    const QString outside = m_dir->filePath(QStringLiteral("outside"));
    QDir().mkpath(outside);
    const QString received = outside + QLatin1Char('/') + (name.isEmpty() ? QStringLiteral("x.vqe") : name);
    const QByteArray whole = bytes(m_store->fileList()[1].fileName);
    // chopped(0) copies the whole file.
    writeFile(received, whole.chopped(cutBytes));
    QFile::remove(m_store->fileList()[1].fileName);
    const auto form = open();
    QCOMPARE(form->listCombo->count(), 1);
    // Data-folder files before the import, to show a refused import leaves no file behind.
    const QStringList dataFolderBefore = QDir(m_store->dataFolder()).entryList(QDir::Files);
    m_chosenFile = name.isEmpty() ? QString() : received;
    QTest::mouseClick(form->importButton, Qt::LeftButton);
    // Read from the uncut file as a little-endian 32-bit value at IndexPosOffset; cutting only the
    // end leaves that value in the received file, which the message reports.
    const qint32 indexPos = qFromLittleEndian<qint32>(whole.constData() + IndexPosOffset);
    // Placeholders filled: ~ with the received path in native separators, @ with that number.
    messages.replaceInStrings(QStringLiteral("~"), QDir::toNativeSeparators(received))
        .replaceInStrings(QStringLiteral("@"), QString::number(indexPos));
    QCOMPARE(m_messages->texts(), messages);
    QCOMPARE(form->listCombo->count(), imported ? 2 : 1);
    if (!imported) // nothing copied, nothing registered
        QCOMPARE(QDir(m_store->dataFolder()).entryList(QDir::Files), dataFolderBefore);
    if (imported) {
        // An imported list becomes the last one and is selected, with its two questions and the
        // first current.
        QCOMPARE(form->listCombo->currentIndex(), 1);
        QCOMPARE(form->listCombo->itemText(1), QStringLiteral("Чужой"));
        checkCounters(*form, 2, 0);
        QVERIFY(QFile::exists(received)); // the received file stays as it was
    }
}

void TestEditorWindow::importNameTwice_data()
{
    QTest::addColumn<QString>("received"); // the name of the list in the received file
    QTest::addColumn<QString>("message");  // "" for none
    // The warning names the existing list by its 1-based position and the imported one by its
    // number, 3, the last.
    const QString twice = QStringLiteral(
        "Список «Сложение» уже есть (№ 1 по порядку).\r\n"
        "Список «%1» из файла «От коллеги.vqe» добавлен последним (№ 3).\r\n"
        "Чтобы не путать их, переименуйте один из них: кнопка «Комментарий», затем «Изменить...».");
    QTest::addRow("same name") << "Сложение" << twice.arg(QStringLiteral("Сложение"));
    // Case and surrounding spaces are ignored when names are compared, but the imported name is
    // shown as received.
    QTest::addRow("same but for letter case and spaces")
        << " сложение " << twice.arg(QStringLiteral(" сложение "));
    QTest::addRow("another name") << "Сложение до 20" << "";
}

// An imported list whose name is taken is kept beside the other, and the teacher
// is told of both, so that one of them can be renamed.
void TestEditorWindow::importNameTwice()
{
    QFETCH(QString, received);
    QFETCH(QString, message);
    addList(QStringLiteral("Сложение"), 1);
    addList(QStringLiteral("Вычитание"), 1);
    // The list to send is built in the store, copied out as «От коллеги.vqe» and deleted, so the
    // data folder holds two lists and the file holds the third.
    const int sent = addList(received, 2);
    const QString file = m_dir->filePath(QStringLiteral("От коллеги.vqe"));
    writeFile(file, bytes(m_store->fileList()[sent].fileName));
    m_store->deleteList(sent);
    const auto form = open();
    m_chosenFile = file;
    QTest::mouseClick(form->importButton, Qt::LeftButton);
    QCOMPARE(m_messages->texts(), message.isEmpty() ? QStringList() : QStringList{message});
    if (!message.isEmpty())
        QCOMPARE(m_messages->messages.first().kind, MessageRecorder::Message::Warning);
    QCOMPARE(form->listCombo->count(), 3);
    QCOMPARE(form->listCombo->itemText(0), QStringLiteral("Сложение"));
    QCOMPARE(form->listCombo->itemText(2), received);
    // The imported list is selected as number 3, index 2.
    QCOMPARE(form->listCombo->currentIndex(), 2);
    checkCounters(*form, 2, 0);
}

void TestEditorWindow::exportList_data()
{
    QTest::addColumn<QString>("chosen");   // relative to the outside folder; "*" for the data folder
    QTest::addColumn<QString>("written");  // the file that must hold the list afterwards, "" for none
    QTest::addColumn<bool>("existsBefore");
    QTest::addColumn<bool>("replace");
    QTest::addColumn<int>("messages");
    QTest::addRow("plain name") << "Мой.vqe" << "Мой.vqe" << false << false << 0;
    QTest::addRow("other extension becomes vqe") << "Мой.txt" << "Мой.vqe" << false << false << 0;
    QTest::addRow("no extension gets vqe") << "Мой" << "Мой.vqe" << false << false << 0;
    // One message: the replace question.
    QTest::addRow("existing file replaced on yes") << "Мой.vqe" << "Мой.vqe" << true << true << 1;
    QTest::addRow("existing file kept on no") << "Мой.vqe" << "" << true << false << 1;
    // The data folder is refused with two messages, the last being the failure.
    QTest::addRow("into the data folder") << "*" << "" << false << false << 2;
    QTest::addRow("cancelled") << "" << "" << false << false << 0;
}

void TestEditorWindow::exportList()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QFETCH(bool, existsBefore);
    QFETCH(bool, replace);
    QFETCH(int, messages);
    addList(QStringLiteral("Список"), 2);
    const auto form = open();
    const QString outside = m_dir->filePath(QStringLiteral("outside")) + QLatin1Char('/');
    QDir().mkpath(outside);
    if (existsBefore)
        writeFile(outside + QStringLiteral("Мой.vqe"), "old");
    // "*" points the dialog into the data folder, an empty value cancels, anything else lands in
    // the outside folder.
    m_chosenFile = chosen == QLatin1String("*") ? m_store->dataFolder() + QStringLiteral("copy.vqe")
                  : chosen.isEmpty()           ? QString()
                                               : outside + chosen;
    // Queued for every row; rows without a replace question leave it unused.
    m_messages->answers << replace;
    QTest::mouseClick(form->exportButton, Qt::LeftButton);
    QCOMPARE(m_messages->messages.size(), messages);
    // The replace question names the existing file with its native path.
    if (existsBefore)
        QCOMPARE(m_messages->texts().first(), QStringLiteral("Файл ") + QDir::toNativeSeparators(outside)
                                                 + QStringLiteral("Мой.vqe уже существует.\r\nЗаменить?"));
    if (chosen == QLatin1String("*"))
        QCOMPARE(m_messages->texts().last(), QStringLiteral("Не удалось экспортировать файл."));
    // An exported file is a byte copy of the list file.
    if (!written.isEmpty())
        QCOMPARE(bytes(outside + written), bytes(m_store->fileList()[0].fileName));
    else if (existsBefore)
        QCOMPARE(bytes(outside + QStringLiteral("Мой.vqe")), QByteArray("old"));
    // No row may leave Мой.txt outside or copy.vqe in the data folder.
    QVERIFY(!QFile::exists(outside + QStringLiteral("Мой.txt")));
    QVERIFY(!QFile::exists(m_store->dataFolder() + QStringLiteral("copy.vqe")));
}

void TestEditorWindow::exportSuggestsTheListsName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("suggested");
    QTest::addRow("plain name") << "Сложение до 20" << "Сложение до 20.vqe";
    // /, : and ? each become _.
    QTest::addRow("signs a file name cannot hold") << "Дроби 1/2: что больше?" << "Дроби 1_2_ что больше_.vqe";
    // A name of dots only leaves nothing usable, so the stored file name 0.vqe is offered.
    QTest::addRow("nothing left: the stored name") << "..." << "0.vqe";
}

// The export dialog offers the list's name as the file name, as a file may be named.
void TestEditorWindow::exportSuggestsTheListsName()
{
    QFETCH(QString, name);
    QFETCH(QString, suggested);
    addList(name, 1);
    // The first list's file is 0.vqe, the fallback expected by the last row.
    QCOMPARE(QFileInfo(m_store->fileList()[0].fileName).fileName(), QStringLiteral("0.vqe"));
    const auto form = open();
    FileDialogRequest asked;
    // The handler records the request and returns an empty path, as a cancelled dialog would; the
    // previous handler is kept to put back.
    const FileDialogHandler old = setFileDialogHandler([&asked](const FileDialogRequest &request) {
        asked = request;
        return QString(); // cancelled
    });
    // Puts the old handler back even when a check fails and leaves the slot early.
    const auto restore = qScopeGuard([&old] { setFileDialogHandler(old); });
    QTest::mouseClick(form->exportButton, Qt::LeftButton);
    QCOMPARE(asked.fileName, suggested);
    QVERIFY(m_messages->texts().isEmpty());
    // A real QFileDialog built from the same request must preselect the suggested name.
    const std::unique_ptr<QFileDialog> dialog = makeFileDialog(form->window, asked);
    QCOMPARE(QFileInfo(dialog->selectedFiles().value(0)).fileName(), suggested);
}

void TestEditorWindow::noDataFolder()
{
    // The window opens on the real folder first; the store beneath it is then replaced by one
    // without a data folder.
    const auto form = open();
    *m_store = ListStore(); // no data folder
    // Without a data folder a path would be relative to the current folder: an
    // empty one of the test's own shows that nothing lands there, wherever the
    // test is run from.
    const QString currentFolder = m_dir->filePath(QStringLiteral("current"));
    QVERIFY(QDir().mkpath(currentFolder));
    const QString oldCurrent = QDir::currentPath();
    QVERIFY(QDir::setCurrent(currentFolder));
    // Restores the process's current folder even when a check fails.
    const auto restoreCurrent = qScopeGuard([&] { QDir::setCurrent(oldCurrent); });
    // A chosen file is ready in case the import asked for one; the expected messages show both
    // operations stop before that.
    m_chosenFile = m_dir->filePath(QStringLiteral("any.vqe"));
    QTest::mouseClick(form->newListButton, Qt::LeftButton);
    QTest::mouseClick(form->importButton, Qt::LeftButton);
    QVERIFY(m_dialogsShown.isEmpty());
    QCOMPARE(m_messages->texts(),
             (QStringList{QStringLiteral("Папка данных программы недоступна, поэтому список создать нельзя."),
                          QStringLiteral("Папка данных программы недоступна, поэтому список импортировать нельзя.")}));
    QCOMPARE(form->listCombo->count(), 0);
    // Hidden entries are listed too, to catch any file written relative to the current folder.
    QCOMPARE(QDir(currentFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

void TestEditorWindow::registryNotSaved_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("lists"); // in the combo box afterwards
    QTest::addRow("create") << "create" << 3;
    QTest::addRow("import") << "import" << 3;
    QTest::addRow("delete") << "delete" << 1;
}

// The operation takes place and the registry file alone is not written: the
// author is told that, and nothing more, and the window shows the lists as they are.
void TestEditorWindow::registryNotSaved()
{
    QFETCH(QString, operation);
    QFETCH(int, lists);
    addList(QStringLiteral("Первый"), 1);
    addList(QStringLiteral("Второй"), 2);
    const int sent = addList(QStringLiteral("Переданный"), 1); // a name of its own: no word about names
    const QString received = m_dir->filePath(QStringLiteral("Передан.vqe"));
    writeFile(received, bytes(m_store->fileList()[sent].fileName));
    m_store->deleteList(sent);
    const auto form = open();
    // A folder where the registry file stood cannot be replaced by a file.
    const QString registry = m_store->dataFolder() + QLatin1String(FileListName);
    QVERIFY(QFile::remove(registry));
    QVERIFY(QDir().mkpath(registry));
    QStringList expected;
    if (operation == "create") {
        m_actions << [](QDialog &dialog) {
            auto &dlg = static_cast<NewListDialog &>(dialog);
            typeText(dlg.nameEdit, QStringLiteral("Новый"));
            QTest::mouseClick(dlg.saveButton, Qt::LeftButton);
        };
        QTest::mouseClick(form->newListButton, Qt::LeftButton);
    } else if (operation == "import") {
        m_chosenFile = received;
        QTest::mouseClick(form->importButton, Qt::LeftButton);
    } else {
        // Delete asks first, answered Yes, so its expected messages start with that question.
        m_messages->answers << true;
        expected << QStringLiteral("Текущий список «Первый» будет удалён вместе со всеми имеющимися в нём вопросами.\r\n"
                                   "Вы действительно хотите удалить этот список вопросов?");
        QTest::mouseClick(form->deleteListButton, Qt::LeftButton);
    }
    // Each operation ends with this single registry message.
    expected << QStringLiteral("Невозможно сохранить список файлов редактора.");
    QCOMPARE(m_messages->texts(), expected);
    QCOMPARE(form->listCombo->count(), lists);
    // After a delete the remaining first list is current; after create or import the new last one
    // is, index lists - 1 = 2.
    QCOMPARE(form->listCombo->currentIndex(), operation == "delete" ? 0 : lists - 1);
}

// Lists that the start leaves out are told of in the order the refresh meets them.
void TestEditorWindow::startWarnsOfBadLists()
{
    addList(QStringLiteral("Хороший"), 1);
    const QString bad = m_store->dataFolder() + QStringLiteral("bad.vqe");
    // bad.vqe holds 400 'z' bytes, not a list file, and the registry names it before the good
    // 0.vqe, one name per CRLF line.
    writeFile(bad, QByteArray(400, 'z'));
    writeFile(m_store->dataFolder() + QLatin1String(FileListName), "bad.vqe\r\n0.vqe\r\n");
    const auto form = open();
    // The path is used as built, without toNativeSeparators.
    const QString warning = QStringLiteral("Файл ") + bad
        + QStringLiteral(" имеет неправильный формат \r\nи не является файлом редактора.");
    QCOMPARE(m_messages->texts(), (QStringList{warning, warning})); // loading and scanning
    QCOMPARE(form->listCombo->count(), 1);
    QCOMPARE(form->listCombo->itemText(0), QStringLiteral("Хороший"));
}

void TestEditorWindow::previewAnswerOrder()
{
    addList(QStringLiteral("Список"), 2);
    const auto form = open();
    // Question index 1 is previewed, so the reference scene is built from question 2.
    QTest::mouseClick(form->nextButton, Qt::LeftButton);
    QImage shown;
    // The preview's picture is copied while the dialog is still open.
    m_actions << [&shown](QDialog &dialog) { shown = static_cast<PreviewWindow &>(dialog).sceneView->m_picture; };
    QTest::mouseClick(form->previewButton, Qt::LeftButton);
    QCOMPARE(m_dialogsShown, QStringList{"PreviewWindow"});
    Question question;
    question.text = textOf(2);
    question.answers = answersOf(2);
    QCOMPARE(shown, sceneOf(m_artwork, question)); // stored order: the correct answer first, none highlighted
    // With the answers swapped the scene differs, so the comparison above depends on the answer
    // order.
    std::swap(question.answers[0], question.answers[1]);
    QVERIFY(shown != sceneOf(m_artwork, question));
}

void TestEditorWindow::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("opened");
    // Only F1 and F12 without modifiers open a window; with Ctrl, Shift or Alt no dialog is
    // expected.
    QTest::addRow("F1") << int(Qt::Key_F1) << int(Qt::NoModifier) << "EditorHelpDialog";
    QTest::addRow("F12") << int(Qt::Key_F12) << int(Qt::NoModifier) << "EditorAboutDialog";
    QTest::addRow("Ctrl+F1") << int(Qt::Key_F1) << int(Qt::ControlModifier) << "";
    QTest::addRow("Shift+F12") << int(Qt::Key_F12) << int(Qt::ShiftModifier) << "";
    QTest::addRow("Alt+F1") << int(Qt::Key_F1) << int(Qt::AltModifier) << "";
}

void TestEditorWindow::keys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, opened);
    addList(QStringLiteral("Список"), 2);
    const auto form = open();
    // Focus in the selector shows the keys work from a child widget.
    form->listCombo->setFocus();
    QTest::keyClick(form->listCombo, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(m_dialogsShown, opened.isEmpty() ? QStringList() : QStringList{opened});
    // Cleared so the link's dialog is counted alone.
    m_dialogsShown.clear();
    if (!opened.isEmpty()) { // the links open the same windows
        QTest::mouseClick(opened == QLatin1String("EditorHelpDialog") ? form->helpLink : form->aboutLink, Qt::LeftButton);
        QCOMPARE(m_dialogsShown, QStringList{opened});
    }
}

namespace {

// Texts of a list's questions, loaded through the store, so they show what the file holds at the
// moment of the call, in order.
QStringList textsOf(const ListStore &store, int index)
{
    QList<Question> list;
    store.loadQuestions(index, list);
    QStringList texts;
    for (const Question &question : list)
        texts << question.text;
    return texts;
}

void activate(QWidget *window)
{
    // Shortcuts reach only the active window, so slots that send shortcuts activate it first and
    // wait until the system reports it active.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
}

AllQuestionsControls allOf(QDialog &dialog)
{
    return AllQuestionsControls(dialog);
}

// Presses a shortcut in the table and waits until its button has been clicked.
void pressIn(const AllQuestionsControls &all, QPushButton *button, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    bool clicked = false;
    // The flag is set from the clicked signal, because a shortcut clicks its button after keyClick
    // has returned.
    const QMetaObject::Connection c = QObject::connect(button, &QPushButton::clicked, [&clicked] { clicked = true; });
    QTest::keyClick(all.questionGrid, key, modifiers);
    QTRY_VERIFY(clicked);
    // Disconnected before returning, since the lambda refers to the local flag.
    QObject::disconnect(c);
}

} // namespace

void TestEditorWindow::undoDelete_data()
{
    QTest::addColumn<int>("current");
    // Index of the first deletion among the 5 questions: the first, the middle or the last.
    QTest::addRow("the first") << 0;
    QTest::addRow("a middle one") << 2;
    QTest::addRow("the last") << 4;
}

// Ctrl+Z brings back the deleted questions one at a time, each at its place with
// its picture; the list file is then byte for byte what it was.
void TestEditorWindow::undoDelete()
{
    QFETCH(int, current);
    const int index = addList(QStringLiteral("Список"), 2);
    // Questions 3 to 5 carry their own pictures, question 3 of another size, so a restored
    // question must bring its picture back for the bytes to match.
    addPictured(index, 3, QSize(120, 75));
    addPictured(index, 4);
    addPictured(index, 5);
    const QString path = m_store->fileList()[index].fileName;
    // Bytes before any deletion, the target after both undos.
    const QByteArray before = bytes(path);
    const auto form = open();
    // Nothing to undo at start.
    QVERIFY(!form->undoButton->isEnabled());
    QCOMPARE(form->undoButton->text(), QStringLiteral("Вернуть"));
    QCOMPARE(form->undoButton->toolTip(), QStringLiteral("Вернуть последний удалённый вопрос на его место (Ctrl+Z)"));
    for (int i = 0; i < current; ++i)
        QTest::mouseClick(form->nextButton, Qt::LeftButton);
    QTest::mouseClick(form->deleteQuestionButton, Qt::LeftButton);
    QVERIFY(form->undoButton->isEnabled());
    // Next, then Previous where possible: for current 0 the list is 2, 3, 4, 5, Next goes to 1,
    // Previous back to 0, and question 2 is deleted second.
    QTest::mouseClick(form->nextButton, Qt::LeftButton); // another question current: the deleted one still comes back to its place
    if (form->document().current() > 0)
        QTest::mouseClick(form->previousButton, Qt::LeftButton);
    QTest::mouseClick(form->deleteQuestionButton, Qt::LeftButton); // and a second one
    QCOMPARE(m_store->getQuestionCount(index), 3);

    activate(form->window);
    // One undo by Ctrl+Z, the second by the button; both together give the exact bytes back and
    // turn the button off.
    QTest::keyClick(form->window, Qt::Key_Z, Qt::ControlModifier);
    QTRY_COMPARE(m_store->getQuestionCount(index), 4); // a shortcut clicks its button a moment later
    QVERIFY(form->undoButton->isEnabled());
    QTest::mouseClick(form->undoButton, Qt::LeftButton);
    QCOMPARE(bytes(path), before);
    QVERIFY(!form->undoButton->isEnabled());
    // The first deleted question is current again at its old index.
    checkCounters(*form, 5, current);
    QCOMPARE(form->questionView->toPlainText(), textOf(current + 1));
    Question question;
    form->document().questions().readQuestion(current, question);
    // Questions 1 and 2 use the standard picture, the others their own.
    QCOMPARE(question.defPicture, current < 2);
    QVERIFY(m_messages->texts().isEmpty());
}

// Each list keeps its deleted questions: «Вернуть» brings back into the list shown
// what was deleted from it, whatever was deleted from others in between.
void TestEditorWindow::undoPerList()
{
    addList(QStringLiteral("Первый"), 3);
    addList(QStringLiteral("Второй"), 3);
    const QString first = m_store->fileList()[0].fileName;
    const QString second = m_store->fileList()[1].fileName;
    const QByteArray firstBefore = bytes(first);
    const QByteArray secondBefore = bytes(second);
    const auto form = open();
    QTest::mouseClick(form->nextButton, Qt::LeftButton);
    // Question 2 of the first list deleted.
    QTest::mouseClick(form->deleteQuestionButton, Qt::LeftButton);
    form->listCombo->setCurrentIndex(1);
    Q_EMIT form->listCombo->activated(1);
    QVERIFY(!form->undoButton->isEnabled()); // nothing was deleted from this one
    // Two questions deleted from the second list.
    QTest::mouseClick(form->deleteQuestionButton, Qt::LeftButton);
    QTest::mouseClick(form->deleteQuestionButton, Qt::LeftButton);
    form->listCombo->setCurrentIndex(0);
    Q_EMIT form->listCombo->activated(0);
    // One undo on the first list brings back its only deletion and leaves the second list's two
    // waiting.
    QTest::mouseClick(form->undoButton, Qt::LeftButton);
    QCOMPARE(bytes(first), firstBefore);
    checkCounters(*form, 3, 1);
    QVERIFY(!form->undoButton->isEnabled());
    QCOMPARE(m_store->getQuestionCount(1), 1);
    form->listCombo->setCurrentIndex(1);
    Q_EMIT form->listCombo->activated(1);
    QTest::mouseClick(form->undoButton, Qt::LeftButton);
    QTest::mouseClick(form->undoButton, Qt::LeftButton);
    QCOMPARE(bytes(second), secondBefore);

    // A deleted list takes its deleted questions with it: a new list in its file starts with none.
    QTest::mouseClick(form->deleteQuestionButton, Qt::LeftButton);
    m_messages->answers << true;
    QTest::mouseClick(form->deleteListButton, Qt::LeftButton);
    QCOMPARE(m_messages->texts().last(),
             QStringLiteral("Текущий список «Второй» будет удалён вместе со всеми имеющимися в нём вопросами.\r\n"
                            "Вы действительно хотите удалить этот список вопросов?"));
    m_actions << [](QDialog &dialog) {
        auto &dlg = static_cast<NewListDialog &>(dialog);
        typeText(dlg.nameEdit, QStringLiteral("Новый"));
        QTest::mouseClick(dlg.saveButton, Qt::LeftButton);
    };
    QTest::mouseClick(form->newListButton, Qt::LeftButton);
    // The new list reuses the deleted list's file name, yet its undo starts empty.
    QCOMPARE(m_store->fileList()[1].fileName, second);
    QVERIFY(!form->undoButton->isEnabled());
}

// A question changed after a deletion: Ctrl+Z still puts the deleted one back at its number.
void TestEditorWindow::undoAfterAnotherEdit()
{
    const int index = addList(QStringLiteral("Список"), 6);
    const auto form = open();
    for (int i = 0; i < 4; ++i)
        QTest::mouseClick(form->nextButton, Qt::LeftButton);
    // Deletes index 4, question 5; question 6 moves up.
    QTest::mouseClick(form->deleteQuestionButton, Qt::LeftButton);
    // Back to index 1, question 2, which is then edited.
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(form->previousButton, Qt::LeftButton);
    checkCounters(*form, 5, 1);
    m_actions << [](QDialog &dialog) {
        auto &dlg = static_cast<QuestionDialog &>(dialog);
        dlg.questionEdit->setText(QStringLiteral("Изменённый вопрос"));
        QTest::mouseClick(dlg.saveButton, Qt::LeftButton);
    };
    QTest::mouseClick(form->editQuestionButton, Qt::LeftButton);
    activate(form->window);
    QTest::keyClick(form->window, Qt::Key_Z, Qt::ControlModifier);
    QTRY_COMPARE(m_store->getQuestionCount(index), 6);
    // Question 5 is back at index 4 and current, though the last change was elsewhere.
    checkCounters(*form, 6, 4);
    QCOMPARE(form->questionView->toPlainText(), textOf(5));
    QList<Question> stored;
    m_store->loadQuestions(index, stored);
    QStringList texts;
    for (const Question &question : std::as_const(stored))
        texts << question.text;
    QCOMPARE(texts, (QStringList{textOf(1), QStringLiteral("Изменённый вопрос"), textOf(3), textOf(4), textOf(5), textOf(6)}));
    QVERIFY(m_messages->texts().isEmpty());
}

void TestEditorWindow::allQuestionsShowsTheList()
{
    const int index = addList(QStringLiteral("Сложение"), 2);
    // Questions 1 and 2 are standard and 3 pictured, so row 2 gets a thumbnail.
    addPictured(index, 3);
    const auto form = open();
    QVERIFY(form->allQuestionsButton->isEnabled());
    QCOMPARE(form->allQuestionsButton->toolTip(), QStringLiteral("Показать все вопросы списка таблицей (Ctrl+L)"));
    QTest::mouseClick(form->nextButton, Qt::LeftButton);
    bool checked = false;
    m_actions << [&](QDialog &dialog) {
        const AllQuestionsControls all = allOf(dialog);
        QCOMPARE(all.dialog->windowTitle(), QStringLiteral("Все вопросы — Сложение"));
        QAbstractItemModel *model = all.questionGrid->model();
        QCOMPARE(model->rowCount(), 3);
        QStringList headers;
        for (int c = 0; c < model->columnCount(); ++c)
            headers << model->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(headers, (QStringList{"№", "Вопрос", "Верный ответ", "Неверные ответы", "Рисунок"}));
        // Row 2 shows number 3, its text, the correct answer and the only wrong one.
        QCOMPARE(model->index(2, 0).data().toInt(), 3);
        QCOMPARE(model->index(2, 1).data().toString(), textOf(3));
        QCOMPARE(model->index(2, 2).data().toString(), answersOf(3).first());
        QCOMPARE(model->index(2, 3).data().toString(), answersOf(3).last());
        QCOMPARE(all.selectedRows(), QList<int>{1}); // the main window's current question
        for (QPushButton *button : all.dialog->findChildren<QPushButton *>())
            QVERIFY2(!button->toolTip().isEmpty(), qPrintable(button->objectName()));
        // Thumbnails arrive later; wait for row 2's.
        QTRY_VERIFY(all.questionModel->hasThumbnail(2));
        const QStringList clipped = clippedCaptions(all.dialog);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1String("; "))));
        saveScreenshot(all.dialog, QStringLiteral("AllQuestionsDialog"));
        // Row 2 selected in the table; the main window takes it over as its current question.
        all.selectRows({2}, 2);
        checked = true;
    };
    activate(form->window);
    // Ctrl+L opens the table.
    QTest::keyClick(form->window, Qt::Key_L, Qt::ControlModifier);
    QTRY_VERIFY(checked);
    QCOMPARE(m_dialogsShown, QStringList{"AllQuestionsDialog"});
    checkCounters(*form, 3, 2); // the main window goes on at the table's question
    saveScreenshot(form->window, QStringLiteral("EditorWindow-strip"));
}

// A double click opens the question dialog for that question; the change is stored
// and shown in the table.
void TestEditorWindow::allQuestionsEdits()
{
    addList(QStringLiteral("Список"), 3);
    const auto form = open();
    QString shownText;
    m_actions << [&](QDialog &dialog) {
        const AllQuestionsControls all = allOf(dialog);
        QTableView *grid = all.questionGrid;
        const QRect cell = grid->visualRect(grid->model()->index(2, 1));
        // A double click as the system gives it: a click, then the second press.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        // The question dialog is modal, so the second action has saved «Другой?» by the time the
        // double click returns.
        QCOMPARE(grid->model()->index(2, 1).data().toString(), QStringLiteral("Другой?"));
        QCOMPARE(all.selectedRows(), QList<int>{2});
        all.selectRows({0}, 0);
        // Row 0 selected, and Enter opens the third action's dialog, which only records its text.
        QTest::keyClick(grid, Qt::Key_Return); // Enter opens the question too
    };
    m_actions << [&](QDialog &dialog) {
        shownText = static_cast<QuestionDialog &>(dialog).questionEdit->text();
        saveQuestionAs(dialog, QStringLiteral("Другой?"), {"да", "нет"});
    };
    m_actions << [&](QDialog &dialog) { shownText += static_cast<QuestionDialog &>(dialog).questionEdit->text(); };
    QTest::mouseClick(form->allQuestionsButton, Qt::LeftButton);
    QCOMPARE(m_dialogsShown, (QStringList{"AllQuestionsDialog", "QuestionDialog", "QuestionDialog"}));
    // Texts seen: question 3 from the double click, then question 1 from Enter.
    QCOMPARE(shownText, textOf(3) + textOf(1));
    QCOMPARE(textsOf(*m_store, 0), (QStringList{textOf(1), textOf(2), QStringLiteral("Другой?")}));
}

// The keys of the table move, copy, delete and bring back; each change is in the file at once.
void TestEditorWindow::allQuestionsMovesCopiesDeletes()
{
    const int index = addList(QStringLiteral("Список"), 2);
    addPictured(index, 3);
    addPictured(index, 4);
    const QString path = m_store->fileList()[index].fileName;
    const QByteArray before = bytes(path);
    const auto form = open();
    m_actions << [&](QDialog &dialog) {
        const AllQuestionsControls all = allOf(dialog);
        activate(all.dialog);
        all.selectRows({0, 1}, 1);
        // Several selected questions are copied together too.
        QVERIFY(!all.moveUpButton->isEnabled() && all.moveDownButton->isEnabled() && all.copyButton->isEnabled());
        // Rows 0 and 1 down one place: 1, 2, 3, 4 becomes 3, 1, 2, 4, and the pair stays selected
        // as rows 1 and 2.
        pressIn(all, all.moveDownButton, Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(textsOf(*m_store, 0), (QStringList{textOf(3), textOf(1), textOf(2), textOf(4)}));
        QCOMPARE(all.selectedRows(), (QList<int>{1, 2}));
        QCOMPARE(all.currentRow(), 2);
        // Moving back up restores the original bytes.
        pressIn(all, all.moveUpButton, Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(bytes(path), before);

        all.selectRows({2}, 2);
        // Ctrl+D puts a copy of row 2 right below it, and the copy is selected.
        pressIn(all, all.copyButton, Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(textsOf(*m_store, 0), (QStringList{textOf(1), textOf(2), textOf(3), textOf(3), textOf(4)}));
        QCOMPARE(all.selectedRows(), QList<int>{3});
        pressIn(all, all.deleteButton, Qt::Key_Delete);
        QCOMPARE(bytes(path), before);

        all.selectRows({0, 2, 3}, 0);
        // Deleting rows 0, 2 and 3 leaves only question 2.
        pressIn(all, all.deleteButton, Qt::Key_Delete);
        QCOMPARE(textsOf(*m_store, 0), QStringList{textOf(2)});
        QCOMPARE(all.questionGrid->model()->rowCount(), 1);
        QVERIFY(all.undoButton->isEnabled());
        // Three undos bring back questions 1, 3 and 4 in their places.
        for (int i = 0; i < 3; ++i)
            pressIn(all, all.undoButton, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(bytes(path), before);
        QCOMPARE(all.questionGrid->model()->rowCount(), 4);
        QCOMPARE(all.selectedRows(), QList<int>{3}); // the last one brought back
        // A fourth undo restores the copy deleted earlier, giving five questions.
        pressIn(all, all.undoButton, Qt::Key_Z, Qt::ControlModifier); // the copy deleted before
        QCOMPARE(textsOf(*m_store, 0), (QStringList{textOf(1), textOf(2), textOf(3), textOf(3), textOf(4)}));
        QVERIFY(!all.undoButton->isEnabled());
    };
    QTest::mouseClick(form->allQuestionsButton, Qt::LeftButton);
    QCOMPARE(m_dialogsShown, QStringList{"AllQuestionsDialog"});
    QVERIFY(m_messages->texts().isEmpty());
    // The main window shows the five questions; current 3 follows the table's selection at
    // closing.
    checkCounters(*form, 5, 3);
}

void TestEditorWindow::allQuestionsQuickPresses_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("to");
    // With 31 questions: from 0, 29 presses down reach 29; from 30, 29 presses up reach 1; from 20
    // the question stops at the last index, 30, after 10 presses, and the other 19 do nothing.
    QTest::addRow("29 places down") << 0 << 1 << 29;
    QTest::addRow("29 places up") << 30 << -1 << 1;
    QTest::addRow("down past the end") << 20 << 1 << 30;
}

// Ctrl+Down or Ctrl+Up pressed 29 times in a row, without a pause between the
// presses: every press moves the question one place, until it reaches an end.
void TestEditorWindow::allQuestionsQuickPresses()
{
    QFETCH(int, from);
    QFETCH(int, step);
    QFETCH(int, to);
    constexpr int Count = 31;
    constexpr int Presses = 29;
    const int index = addList(QStringLiteral("Длинный"), Count);
    const auto form = open();
    m_actions << [&](QDialog &dialog) {
        const AllQuestionsControls all = allOf(dialog);
        activate(all.dialog);
        all.selectRows({from}, from);
        // Presses are sent back to back, with no wait for the previous move.
        for (int i = 0; i < Presses; ++i)
            QTest::keyClick(all.questionGrid, step > 0 ? Qt::Key_Down : Qt::Key_Up, Qt::ControlModifier);
        // textOf(from + 1) is the moved question; QTRY waits until the file shows it at the
        // target.
        QTRY_COMPARE(textsOf(*m_store, index).indexOf(textOf(from + 1)), to);
        QCOMPARE(all.selectedRows(), QList<int>{to});
        QCOMPARE(all.currentRow(), to);
    };
    QTest::mouseClick(form->allQuestionsButton, Qt::LeftButton);
    QCOMPARE(m_dialogsShown, QStringList{"AllQuestionsDialog"});
    QCOMPARE(textsOf(*m_store, index).size(), Count);
    QVERIFY(m_messages->texts().isEmpty());
}

// Pictures are read only for the rows shown, after the table has painted.
void TestEditorWindow::allQuestionsReadsShownPictures()
{
    const int index = addList(QStringLiteral("Картинки"), 0);
    constexpr int Count = 80;
    // 80 pictured questions, far more than the table shows at once.
    for (int n = 1; n <= Count; ++n)
        addPictured(index, n);
    const auto form = open();
    m_actions << [&](QDialog &dialog) {
        const AllQuestionsControls all = allOf(dialog);
        QTableView *grid = all.questionGrid;
        QTRY_VERIFY(all.questionModel->hasThumbnail(0));
        // Rows visible: the row at the viewport's last pixel, plus one.
        const int shown = grid->rowAt(grid->viewport()->height() - 1) + 1;
        // More than 3 and fewer than 40 rows must be visible for the checks below to mean
        // anything.
        QVERIFY(shown > 3 && shown < Count / 2);
        QTRY_COMPARE(all.questionModel->thumbnailsWaiting(), 0);
        // One read beyond the visible rows is tolerated.
        QVERIFY2(all.questionModel->picturesRead() <= shown + 1, qPrintable(QString::number(all.questionModel->picturesRead())));
        QVERIFY(!all.questionModel->hasThumbnail(Count - 1));
        // Scrolled to the end, the last rows get thumbnails while middle row 40 stays unread.
        grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
        QTRY_VERIFY(all.questionModel->hasThumbnail(Count - 1));
        QTRY_COMPARE(all.questionModel->thumbnailsWaiting(), 0);
        QVERIFY(!all.questionModel->hasThumbnail(Count / 2));
        saveScreenshot(all.dialog, QStringLiteral("AllQuestionsDialog-pictures"));
    };
    QTest::mouseClick(form->allQuestionsButton, Qt::LeftButton);
    QCOMPARE(m_dialogsShown, QStringList{"AllQuestionsDialog"});
}

void TestEditorWindow::allQuestionsSearch_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<int>>("shown"); // the rows left, from 0
    QTest::addRow("nothing typed") << "" << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    // Case is ignored: «ВОПРОС НОМЕР 1» matches questions 1, 10, 11 and 12, rows 0, 9, 10 and 11.
    QTest::addRow("in the question, letter case aside") << "ВОПРОС НОМЕР 1" << QList<int>{0, 9, 10, 11};
    // «неверно 7» appears only in row 6's wrong answer.
    QTest::addRow("in a wrong answer") << "неверно 7" << QList<int>{6};
    // Surrounding spaces are trimmed: «верно 12» matches only row 11, in both its answers.
    QTest::addRow("in the correct answer, spaces around") << "  верно 12 " << QList<int>{11};
    QTest::addRow("nowhere") << "кот" << QList<int>{};
}

// The search field shows only the questions whose text or answers hold what is
// typed; what is done then (deleting) touches only the rows shown.
void TestEditorWindow::allQuestionsSearch()
{
    QFETCH(QString, typed);
    QFETCH(QList<int>, shown);
    addList(QStringLiteral("Список"), 12);
    const auto form = open();
    m_actions << [&](QDialog &dialog) {
        const AllQuestionsControls all = allOf(dialog);
        auto *search = controlOf<QLineEdit>(all.dialog, "searchEdit");
        auto *found = controlOf<QLabel>(all.dialog, "foundLabel");
        typeText(search, typed);
        QList<int> visible;
        for (int row = 0; row < all.questionModel->rowCount(); ++row)
            if (!all.questionGrid->isRowHidden(row))
                visible << row;
        QCOMPARE(visible, shown);
        // The count label is empty with no search, otherwise «Найдено: n из 12».
        QCOMPARE(found->text(), typed.isEmpty() ? QString() : QStringLiteral("Найдено: %1 из 12").arg(shown.size()));
        // The layout is activated so the label's new text is laid out before the caption check.
        all.dialog->layout()->activate();
        QCOMPARE(clippedCaptions(all.dialog), QStringList());
        if (typed == QStringLiteral("ВОПРОС НОМЕР 1"))
            saveScreenshot(all.dialog, QStringLiteral("AllQuestionsDialog-search"));
        // Select all and delete: the hidden rows stay out of it.
        all.questionGrid->selectAll();
        // With nothing shown the delete button is not pressed.
        if (!shown.isEmpty()) {
            QVERIFY(all.deleteButton->isEnabled());
            QTest::mouseClick(all.deleteButton, Qt::LeftButton);
        }
    };
    QTest::mouseClick(form->allQuestionsButton, Qt::LeftButton);
    QStringList left;
    // Expected remainder: every question whose row was not shown.
    for (int n = 1; n <= 12; ++n)
        if (!shown.contains(n - 1))
            left << textOf(n);
    QCOMPARE(textsOf(*m_store, 0), left);
}

void TestEditorWindow::allQuestionsPlaceAndDrop_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<int>("target"); // the place typed (from 1), or the row dropped before (from 0)
    QTest::addColumn<QList<int>>("after");
    // Rows start as questions 1 to 6. Question 1 to place 4 gives 2, 3, 4, 1, 5, 6; rows 0 and 1
    // dropped before row 4 give 3, 4, 1, 2, 5, 6; copying rows 1 and 3 puts copies of 2 and 4
    // after question 4.
    QTest::addRow("one to place 4") << "place" << QList<int>{0} << 4 << QList<int>{2, 3, 4, 1, 5, 6};
    QTest::addRow("two to place 1") << "place" << QList<int>{3, 5} << 1 << QList<int>{4, 6, 1, 2, 3, 5};
    QTest::addRow("two to the last places") << "place" << QList<int>{0, 1} << 5 << QList<int>{3, 4, 5, 6, 1, 2};
    QTest::addRow("dropped below") << "drop" << QList<int>{0, 1} << 4 << QList<int>{3, 4, 1, 2, 5, 6};
    QTest::addRow("dropped above") << "drop" << QList<int>{4} << 1 << QList<int>{1, 5, 2, 3, 4, 6};
    QTest::addRow("dropped at the end") << "drop" << QList<int>{2} << 6 << QList<int>{1, 2, 4, 5, 6, 3};
    QTest::addRow("dropped on the view") << "drop on the view" << QList<int>{0} << 3 << QList<int>{2, 3, 1, 4, 5, 6};
    QTest::addRow("several copied") << "copy" << QList<int>{1, 3} << 0 << QList<int>{1, 2, 3, 4, 2, 4, 5, 6};
}

// «На место №…», a drop of dragged rows and «Копировать» act on all the selected
// questions together; the file follows at once and the moved ones stay selected.
void TestEditorWindow::allQuestionsPlaceAndDrop()
{
    QFETCH(QString, how);
    QFETCH(QList<int>, selected);
    QFETCH(int, target);
    QFETCH(QList<int>, after);
    addList(QStringLiteral("Список"), 6);
    const auto form = open();
    QStringList expected;
    for (int n : std::as_const(after))
        expected << textOf(n);
    m_actions << [&](QDialog &dialog) {
        const AllQuestionsControls all = allOf(dialog);
        auto *place = controlOf<QPushButton>(all.dialog, "placeButton");
        all.selectRows(selected, selected.first());
        if (how == QLatin1String("place")) {
            // A nested action answers the place input dialog that the place button opens.
            m_actions << [&](QDialog &asked) {
                auto &input = static_cast<QInputDialog &>(asked);
                // The highest place is 6 minus the selected count plus 1: one selected gives 6,
                // two give 5.
                QCOMPARE(input.intMaximum(), 6 - int(selected.size()) + 1);
                input.setIntValue(target);
                input.accept();
            };
            QTest::mouseClick(place, Qt::LeftButton);
        } else if (how == QLatin1String("drop on the view")) {
            // A drop as the view gets it from the system, on the upper edge of a row.
            QModelIndexList cells;
            for (int row : std::as_const(selected))
                cells << all.questionModel->index(row, 1);
            std::unique_ptr<QMimeData> data(all.questionModel->mimeData(cells));
            QWidget *viewport = all.questionGrid->viewport();
            const QRect cell = all.questionGrid->visualRect(all.questionModel->index(target, 1));
            // 2 pixels below the row's top edge, a drop before that row.
            const QPoint at(cell.center().x(), cell.top() + 2);
            QDragEnterEvent enter(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &enter);
            QDragMoveEvent move(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &move);
            QVERIFY(move.isAccepted());
            QDropEvent drop(QPointF(at), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &drop);
            QTRY_COMPARE(textsOf(*m_store, 0), expected);
            QCOMPARE(all.questionModel->rowCount(), 6); // the view removed nothing itself
        } else if (how == QLatin1String("drop")) {
            QModelIndexList cells;
            for (int row : std::as_const(selected))
                cells << all.questionModel->index(row, 1);
            std::unique_ptr<QMimeData> data(all.questionModel->mimeData(cells));
            // dropMimeData must return false here; the move itself is checked afterwards, as QTRY
            // waits for the file.
            QVERIFY(!all.questionModel->dropMimeData(data.get(), Qt::MoveAction, target, 0, QModelIndex()));
            QTRY_COMPARE(textsOf(*m_store, 0), expected);
        } else {
            QTest::mouseClick(all.copyButton, Qt::LeftButton);
        }
        QCOMPARE(textsOf(*m_store, 0), expected);
        QCOMPARE(all.selectedRows().size(), selected.size());
        // Each selected row afterwards holds one of the originally selected questions:
        // after.at(row) - 1 is its original row.
        for (int row : all.selectedRows())
            QVERIFY(selected.contains(after.at(row) - 1));
    };
    QTest::mouseClick(form->allQuestionsButton, Qt::LeftButton);
    QVERIFY(m_actions.isEmpty());
    QVERIFY(m_messages->texts().isEmpty());
}

// What was deleted, a question and a whole list, is listed in the «Корзина» after
// the editor was closed and opened again, the newest first, and «Восстановить»
// brings it back: the question's list file byte for byte, the list as the last one.
void TestEditorWindow::trashAfterRestart()
{
    const int index = addList(QStringLiteral("Сложение"), 2);
    // First list: two standard questions and a pictured third.
    addPictured(index, 3);
    addList(QStringLiteral("Вычитание"), 1);
    const QString first = m_store->fileList()[0].fileName;
    const QString second = m_store->fileList()[1].fileName;
    const QByteArray firstBefore = bytes(first);
    const QByteArray secondBefore = bytes(second);
    {
        // The first editor session, closed at the end of the block.
        const auto form = open();
        QVERIFY(!form->trashButton->isEnabled());
        QTest::mouseClick(form->nextButton, Qt::LeftButton);
        QTest::mouseClick(form->deleteQuestionButton, Qt::LeftButton);
        QVERIFY(form->trashButton->isEnabled());
        form->chooseList(1);
        m_messages->answers << true;
        QTest::mouseClick(form->deleteListButton, Qt::LeftButton);
        QCOMPARE(form->listCombo->count(), 1);
    }
    // A second session on the same folder.
    const auto form = open();
    QVERIFY(form->trashButton->isEnabled());
    // Undo is available after the restart, since the deleted question is still kept.
    QVERIFY(form->undoButton->isEnabled());
    bool checked = false;
    m_actions << [&](QDialog &dialog) {
        auto &trash = static_cast<TrashDialog &>(dialog);
        QCOMPARE(trash.windowTitle(), QStringLiteral("Корзина"));
        QTableWidget *grid = trash.itemGrid;
        QCOMPARE(grid->rowCount(), 2);
        // Newest first: the deleted list, then question 2.
        QCOMPARE(grid->item(0, TrashDialog::ListColumn)->text(), QStringLiteral("Вычитание"));
        QCOMPARE(grid->item(0, TrashDialog::WhatColumn)->text(), QStringLiteral("весь список"));
        QCOMPARE(grid->item(1, TrashDialog::ListColumn)->text(), QStringLiteral("Сложение"));
        QCOMPARE(grid->item(1, TrashDialog::WhatColumn)->text(), textOf(2));
        // The first ten characters of the date cell are today's date as dd.MM.yyyy; the rest is
        // compared with itself, so it is not checked.
        QCOMPARE(grid->item(1, TrashDialog::DateColumn)->text(), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))
                                                                     + grid->item(1, TrashDialog::DateColumn)->text().mid(10));
        QCOMPARE(clippedCaptions(&trash), QStringList());
        saveScreenshot(&trash, QStringLiteral("TrashDialog"));
        grid->selectRow(1);
        QTest::mouseClick(trash.restoreButton, Qt::LeftButton);
        // Restoring the question gives the first list's file back byte for byte.
        QCOMPARE(bytes(first), firstBefore);
        QCOMPARE(grid->rowCount(), 1);
        grid->selectRow(0);
        QTest::mouseClick(trash.restoreButton, Qt::LeftButton);
        QCOMPARE(grid->rowCount(), 0);
        QVERIFY(!trash.restoreButton->isEnabled());
        checked = true;
    };
    QTest::mouseClick(form->trashButton, Qt::LeftButton);
    QVERIFY(checked);
    // The restored list comes back as the last list, selected, with its original bytes.
    QCOMPARE(form->listCombo->count(), 2);
    QCOMPARE(form->listCombo->itemText(1), QStringLiteral("Вычитание"));
    QCOMPARE(form->listCombo->currentIndex(), 1);
    QCOMPARE(bytes(m_store->fileList()[1].fileName), secondBefore);
    QVERIFY(!form->trashButton->isEnabled());
    QCOMPARE(m_messages->texts().size(), 1); // the question before the list was deleted
    saveScreenshot(form->window, QStringLiteral("EditorWindow-strips"));
}

void TestEditorWindow::renameList_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("answer"); // to the warning of a name another list has: -1 none, 0 No, 1 Yes
    QTest::addColumn<QString>("listed");
    QTest::addRow("a new name") << "Умножение" << -1 << "Умножение";
    // The same name but for case and a trailing space counts as taken; Yes keeps it as typed.
    QTest::addRow("another list's name, kept") << "сложение " << 1 << "сложение ";
    // No keeps the old name.
    QTest::addRow("another list's name, refused") << "Сложение" << 0 << "Вычитание";
}

// «Переименовать…» (F2) renames the open list; a name that another list has is
// warned of first.
void TestEditorWindow::renameList()
{
    QFETCH(QString, name);
    QFETCH(int, answer);
    QFETCH(QString, listed);
    addList(QStringLiteral("Сложение"), 1);
    addList(QStringLiteral("Вычитание"), 1);
    const auto form = open();
    form->chooseList(1);
    QVERIFY(form->renameButton->isEnabled());
    QCOMPARE(form->renameButton->toolTip(), QStringLiteral("Переименовать текущий список вопросов (F2)"));
    m_actions << [&](QDialog &dialog) {
        auto &dlg = static_cast<NewListDialog &>(dialog);
        QCOMPARE(dlg.nameEdit->text(), QStringLiteral("Вычитание"));
        dlg.nameEdit->setText(name);
        QTest::mouseClick(dlg.saveButton, Qt::LeftButton);
    };
    // An answer is queued only for rows expecting the warning.
    if (answer >= 0)
        m_messages->answers << (answer == 1);
    activate(form->window);
    form->listCombo->setFocus();
    QTest::keyClick(form->listCombo, Qt::Key_F2);
    // Shortcuts click their button a moment later, so QTRY waits for the dialog and the new name.
    QTRY_COMPARE(m_dialogsShown, QStringList{"NewListDialog"});
    QTRY_COMPARE(form->listCombo->itemText(1), listed);
    QCOMPARE(m_store->fileList()[1].info.name, listed);
    QCOMPARE(form->listCombo->currentIndex(), 1);
    if (answer < 0) {
        QVERIFY(m_messages->texts().isEmpty());
        return;
    }
    QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("Список «Сложение» уже есть (№ 1 по порядку).\r\n"
                                                             "Всё равно дать этому списку такое же название?")});
}

void TestEditorWindow::commentOfListNamedTwice_data()
{
    QTest::addColumn<QString>("name");
    QTest::addRow("the name as it was") << "Сложение";
    // A leading space and capitals still compare equal to «Сложение».
    QTest::addRow("the name in other letters") << " СЛОЖЕНИЕ";
}

// Two lists already share a name: a change of the comment alone (the name kept, or
// only its letters or spaces changed) is saved without the question of the name.
void TestEditorWindow::commentOfListNamedTwice()
{
    QFETCH(QString, name);
    addList(QStringLiteral("Сложение"), 1, QStringLiteral("Первый."));
    addList(QStringLiteral("Сложение"), 1, QStringLiteral("Старый комментарий."));
    const auto form = open();
    form->chooseList(1);
    QString viewerAfter;
    m_actions << [&](QDialog &dialog) {
        auto &viewer = static_cast<ListCommentDialog &>(dialog);
        QTest::mouseClick(viewer.editButton, Qt::LeftButton);
        viewerAfter = viewer.commentView->storedText();
        QTest::keyClick(&viewer, Qt::Key_Escape);
    };
    m_actions << [&](QDialog &dialog) {
        auto &dlg = static_cast<NewListDialog &>(dialog);
        dlg.nameEdit->setText(name);
        dlg.commentEdit->setStoredText(QStringLiteral("Новый комментарий."));
        QTest::mouseClick(dlg.saveButton, Qt::LeftButton);
    };
    QTest::mouseClick(form->commentButton, Qt::LeftButton);
    QVERIFY(m_actions.isEmpty());
    QCOMPARE(m_messages->texts(), QStringList());
    QCOMPARE(viewerAfter, QStringLiteral("Новый комментарий."));
    // The name is stored as typed, even when only its letters or spaces changed.
    QCOMPARE(m_store->fileList()[1].info.name, name);
    QCOMPARE(m_store->getListComment(1), QStringLiteral("Новый комментарий."));
}

// Creates the QApplication the widget tests need and runs every slot in declaration order.
QTEST_MAIN(TestEditorWindow)
#include "tst_editorwindow.moc"
