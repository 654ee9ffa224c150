/*
 * Drives the question editor's main window through Qt Test against a data folder made fresh in a
 * temporary directory for every test function and data row. init puts in a modal seam that records
 * the class name of each modal dialog and runs the next queued action from FActions on it, and a
 * file dialog seam that returns FChosenFile; cleanup puts the previous handlers back. Tests seed
 * lists through the store with AddList and AddPictured, then call Open, which rebuilds the store
 * so the window reads the registry as at a start. Actions and message answers must be queued
 * before the click that opens the dialog or message. After each step the tests compare the
 * window's controls, the recorded messages and the list files' bytes.
 */
#include "PictureFiles.h"
#include "WindowChecks.h"
#include "EditorControls.h"
#include "editor/AllQuestionsDialog.h"
#include "editor/EditorWindow.h"
#include "editor/QuestionTable.h"
#include "editor/FormUtils.h"
#include "editor/ListCommentDialog.h"
#include "editor/Modal.h"
#include "editor/NewListDialog.h"
#include "editor/PreviewWindow.h"
#include "editor/QuestionDialog.h"
#include "platform/Messages.h"
#include "platform/NamedMutex.h"
#include "platform/SafeFile.h"
#include "scene/VlmUtils.h"
#include "store/BmpImage.h"
#include "store/VEdUtils.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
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
class TestEditorWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before all test functions, so the artwork is loaded a single time and shared by
    // every window the tests open.
    void initTestCase();
    // Qt Test calls this before every test function and before every data row, so no list, queued
    // action or chosen file carries over from one row to the next.
    void init();
    // Runs after every test function and data row, including ones that failed part-way through.
    void cleanup();
    void startWithEmptyRegistry();
    void startWithLists();
    // Each _data function adds the rows; Qt Test runs the test of the same name once per row and
    // fetches the columns with QFETCH.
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
    void allQuestionsShowsTheList();
    void allQuestionsEdits();
    void allQuestionsMovesCopiesDeletes();
    void allQuestionsQuickPresses_data();
    void allQuestionsQuickPresses();
    void allQuestionsReadsShownPictures();

private:
    using TAction = std::function<void(QDialog &)>;

    SceneArtwork FArtwork; // the program's artwork, which the windows draw with
    // A new directory for each test; resetting the pointer removes the directory and everything
    // the window wrote into it.
    std::unique_ptr<QTemporaryDir> FDir;
    std::unique_ptr<TListStore> FStore; // the program's store, which the windows get
    // The tests read the window's messages from it and queue replies for question boxes: Answers
    // holds yes/no replies and Choices holds TMsgChoice replies, used in order.
    std::unique_ptr<TMessageRecorder> FMessages;
    // An action is taken off the front each time a modal dialog runs; nested dialogs, such as the
    // list dialog opened from the comment viewer, take the next action while the outer one is
    // still running.
    QList<TAction> FActions;     // what to do in the next modal dialogs, in order
    QStringList FDialogsShown;   // class names of the modal dialogs run
    // An empty string stands for a cancelled file dialog.
    QString FChosenFile;         // what the file dialogs give
    // The handlers that were in place before init, kept so that cleanup can restore them.
    ModalHandler FOldModal;
    FileDialogHandler FOldFile;

    // Returns the new list's position in the registry; its questions are numbered from 1, so
    // question n has the text TextOf(n).
    int AddList(const QString &name, int questions, const QString &comment = QString());
    // Appends to the list at index a question with a picture of its own.
    void AddPictured(int index, int n, QSize size = QSize(48, 30));
    // Returns the shown window wrapped in its controls; the lists must be added before this call,
    // because the window reads the registry when it is built.
    std::unique_ptr<EditorControls> Open();
    // Checks the labels, the enabled buttons and the shown text against a list of count questions
    // with current as the zero-based current one, or -1 for none.
    static void CheckCounters(EditorControls &form, int count, int current);
};

namespace {

// Texts carry their number, so a question's position can be found later by looking up its text.
QString TextOf(int n)
{
    return QStringLiteral("Вопрос номер %1?").arg(n);
}

// The first answer is the correct one and the second is the wrong one; SaveQuestionAs and the
// preview check rely on that order.
QStringList AnswersOf(int n)
{
    return {QStringLiteral("верно %1").arg(n), QStringLiteral("неверно %1").arg(n)};
}

// A missing or unreadable file gives an empty array, so a file that was removed compares equal to
// an earlier read of the same missing file.
QByteArray Bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Draws the question scene the way the preview should show it, with NoAnswer so that no answer is
// highlighted; previewAnswerOrder compares the preview's picture with this image pixel for pixel.
QImage SceneOf(SceneArtwork &artwork, const TVQuery &Q)
{
    QImage scene(SceneWidth, SceneHeight, QImage::Format_RGB888);
    SceneCanvas canvas(&scene, artwork);
    DrawScene(canvas, Q);
    DrawAnswers(canvas, Q, Q.Answers, NoAnswer);
    return scene;
}

// Fills the question dialog and saves.
void SaveQuestionAs(QDialog &dialog, const QString &text, const QStringList &answers)
{
    // Queue this helper only for a question dialog, because the cast does not check the dialog's
    // type.
    auto &form = static_cast<QuestionDialog &>(dialog);
    form.questionEdit->setText(text);
    form.rightAnswerEdit->setText(answers.first());
    form.setWrongAnswers(answers);
    // The click goes through the real save button, so the dialog's own checks and storing run as
    // they would for a user.
    QTest::mouseClick(form.saveButton, Qt::LeftButton);
}

} // namespace

void TestEditorWindow::initTestCase()
{
    FArtwork.load();
}

void TestEditorWindow::init()
{
    // Every test function and data row gets its own directory, so files from one row never reach
    // the next.
    FDir = std::make_unique<QTemporaryDir>();
    QVERIFY(FDir->isValid());
    // The store points at a data subfolder; the subfolder is created here so that every test
    // starts with an existing, empty data folder.
    FStore = std::make_unique<TListStore>(FDir->filePath(QStringLiteral("data")));
    QVERIFY(QDir().mkpath(FStore->DataFolder()));
    // A new recorder for every test function and data row, so queued answers and recorded texts
    // start out empty.
    FMessages = std::make_unique<TMessageRecorder>();
    FActions.clear();
    FDialogsShown.clear();
    FChosenFile.clear();
    // Every modal dialog gets recorded, even when no action is queued; in that case nothing is
    // done to it, so tests that expect no dialog check FDialogsShown instead.
    FOldModal = setModalHandler([this](QDialog &dialog) {
        FDialogsShown << QLatin1String(dialog.metaObject()->className());
        if (!FActions.isEmpty())
            FActions.takeFirst()(dialog);
    });
    // The request is ignored here; exportSuggestsTheListsName puts in its own handler when it
    // needs to see the request.
    FOldFile = setFileDialogHandler([this](const FileDialogRequest &) { return FChosenFile; });
}

void TestEditorWindow::cleanup()
{
    // The handlers go back first, so that nothing the destructors below do can reach this test's
    // lambdas, which capture this.
    setModalHandler(FOldModal);
    setFileDialogHandler(FOldFile);
    // Write faults are global, so they are cleared here; otherwise a fault set in a failing row
    // would make the next row's writes fail.
    SafeWriteFaults() = TSafeWriteFaults();
    FMessages.reset();
    // The store is reset before the directory, so the directory is removed only after nothing in
    // this test uses its files any more.
    FStore.reset();
    FDir.reset();
}

int TestEditorWindow::AddList(const QString &name, int questions, const QString &comment)
{
    // CreateList appends at the end of the registry, so the new list's index is the registry size
    // minus one, for example 1 after a second list.
    FStore->CreateList({name, comment});
    const int index = int(FStore->FileList().size()) - 1;
    // The loop starts at 1 so that question n sits at position n-1 and has the text TextOf(n).
    for (int n = 1; n <= questions; ++n) {
        TVQuery Q;
        Q.Text = TextOf(n);
        Q.Answers = AnswersOf(n);
        FStore->AddQuestion(index, Q);
    }
    return index;
}

void TestEditorWindow::AddPictured(int index, int n, QSize size)
{
    TVQuery Q;
    Q.Text = TextOf(n);
    Q.Answers = AnswersOf(n);
    // A question with DefPicture false keeps its own picture; the undo and table tests use such
    // questions to check that pictures survive moving and restoring.
    Q.DefPicture = false;
    Q.Picture = QImage(size, QImage::Format_RGB888);
    // The hue changes with n, so neighbouring pictures differ; for example, n = 3 gives hue 111
    // and n = 4 gives hue 148.
    Q.Picture.fill(QColor::fromHsv((n * 37) % 360, 200, 220));
    FStore->AddQuestion(index, Q);
}

std::unique_ptr<EditorControls> TestEditorWindow::Open()
{
    *FStore = TListStore(FStore->DataFolder()); // as at a start: the window reads the registry itself
    // The window works directly on this store, so the test can check the store's files and
    // FileList after each action.
    auto form = std::make_unique<EditorControls>(*FStore, FArtwork);
    // The window is shown so that key presses, popups, grabs and activation work on real, visible
    // widgets.
    form->window->show();
    return form;
}

void TestEditorWindow::CheckCounters(EditorControls &form, int count, int current)
{
    // The question count label shows count even when it is 0.
    QCOMPARE(form.questionCountLabel->text(), QStringLiteral("Кол-во вопросов: %1").arg(count));
    // The label is one-based, so current 2 shows "Текущий вопрос: 3"; with no current question the
    // label is empty.
    QCOMPARE(form.currentQuestionLabel->text(), current >= 0 ? QStringLiteral("Текущий вопрос: %1").arg(current + 1) : QString());
    QCOMPARE(form.document().current(), current);
    QCOMPARE(form.previewButton->isEnabled(), current >= 0);
    QCOMPARE(form.editQuestionButton->isEnabled(), current >= 0);
    QCOMPARE(form.deleteQuestionButton->isEnabled(), current >= 0);
    // Both ends stop: previous is disabled on the first question and next on the last, as in
    // walkingAndSelecting.
    QCOMPARE(form.previousButton->isEnabled(), current > 0);
    // With count 0 and current -1, -1 < -1 is false, so next is disabled on an empty list as well.
    QCOMPARE(form.nextButton->isEnabled(), current < count - 1);
    // The shown text is taken from the window's own document, so this line checks what the window
    // shows against what it holds.
    QCOMPARE(form.questionView->toPlainText(), current >= 0 ? form.document().questions().question(current).Text : QString());
}

void TestEditorWindow::startWithEmptyRegistry()
{
    const auto form = Open();
    // An empty registry is not a reason to refuse the start; the window opens with nothing
    // selected.
    QVERIFY(!form->window->startRefused());
    QCOMPARE(form->listCombo->count(), 0);
    QCOMPARE(form->listCombo->currentIndex(), -1);
    CheckCounters(*form, 0, -1);
    QVERIFY(form->newListButton->isEnabled() && form->importButton->isEnabled());
    QVERIFY(form->helpLink->isEnabled() && form->aboutLink->isEnabled());
    QVERIFY(!form->exportButton->isEnabled() && !form->deleteListButton->isEnabled());
    QVERIFY(!form->commentButton->isEnabled() && !form->addQuestionButton->isEnabled());
    // Starting with no lists still creates the registry file in the data folder.
    QVERIFY(QFile::exists(FStore->DataFolder() + QLatin1String(FileListName)));
    QVERIFY(FMessages->Texts().isEmpty());
    // The editor's named mutex exists while the window lives; startRefused checks that it is
    // released again.
    QVERIFY(MutexExists(EditorMutexName));
    SaveScreenshot(form->window, QStringLiteral("EditorWindow-empty"));
}

void TestEditorWindow::startWithLists()
{
    AddList(QStringLiteral("Сложение"), 3);
    // The registry order decides the selector order, duplicate names included.
    AddList(QStringLiteral("Пустой"), 0); // lists without questions stay registered
    AddList(QStringLiteral("Сложение"), 1);
    const auto form = Open();
    QCOMPARE(form->listCombo->count(), 3);
    QCOMPARE(form->listCombo->itemText(0), QStringLiteral("Сложение"));
    QCOMPARE(form->listCombo->itemText(1), QStringLiteral("Пустой"));
    QCOMPARE(form->listCombo->itemText(2), QStringLiteral("Сложение"));
    // At the start the first list is selected and its first question is current.
    QCOMPARE(form->listCombo->currentIndex(), 0);
    CheckCounters(*form, 3, 0);
    QVERIFY(form->exportButton->isEnabled() && form->deleteListButton->isEnabled());
    QVERIFY(form->commentButton->isEnabled() && form->addQuestionButton->isEnabled());
    SaveScreenshot(form->window, QStringLiteral("EditorWindow-list"));
}

void TestEditorWindow::startRefused_data()
{
    QTest::addColumn<QString>("heldMutex");
    QTest::addColumn<QString>("message");
    // Each row holds a mutex that another program would own, and gives the one message the refused
    // start must show.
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
    AddList(QStringLiteral("Список"), 1);
    // The mutex is held before the window is built, so the window's start check finds it.
    auto held = CreateNamedMutex(heldMutex);
    QVERIFY(held);
    {
        // The scope destroys the refused window before the mutex checks below, so they also test
        // what its destructor releases.
        EditorControls form(*FStore, FArtwork);
        QVERIFY(form.window->startRefused());
        QCOMPARE(FMessages->Texts(), QStringList{message});
        // A refused start loads no lists, even though the registry holds one.
        QCOMPARE(form.listCombo->count(), 0);
    }
    // Once the test's own handle is released, the mutex must be gone, which shows the refused
    // window held no handle to it.
    held.reset();
    QVERIFY(!MutexExists(heldMutex));
    QVERIFY(!MutexExists(EditorMutexName)); // the refused editor let its own go

    // A running editor keeps its mutex when a second one is refused.
    FMessages->Clear();
    // A normal start that owns the editor mutex, followed by a second window that meets it.
    const auto first = Open();
    QVERIFY(!first->window->startRefused());
    {
        EditorWindow second(*FStore, FArtwork);
        // The second window is built straight from the class, without EditorControls, and must
        // refuse because the first one is running.
        QVERIFY(second.startRefused());
    }
    // Destroying the refused second window must leave the first window's mutex in place.
    QVERIFY(MutexExists(EditorMutexName));
}

void TestEditorWindow::captionsShowWhole()
{
    // The long list name in the selector has to fit without clipping any caption of the window.
    AddList(QStringLiteral("Очень длинное название списка вопросов для проверки"), 2);
    const auto form = Open();
    // The original 526x410 client area, and below it the strip of the teacher's tools.
    QCOMPARE(form->window->size(), QSize(526, 448));
    // The strip fills the window's full width below the client area: 410 + 38 gives the window
    // height of 448.
    QCOMPARE(form->toolStrip->geometry(), QRect(0, 410, 526, 38));
    // Equal minimum and maximum sizes keep the user from resizing the window.
    QCOMPARE(form->window->minimumSize(), form->window->maximumSize());
    QCOMPARE(form->window->windowTitle(), QStringLiteral("Редактор вопросов"));
    QCOMPARE(form->newListButton->toolTip(), QStringLiteral("Создать новый список вопросов"));
    QCOMPARE(form->deleteListButton->toolTip(), QStringLiteral("Удалить текущий список вопросов"));
    QVERIFY(!form->newListButton->icon().isNull());
    // ClippedCaptions lists every caption that does not fit its widget; the joined list becomes
    // the failure text.
    const QStringList clipped = ClippedCaptions(form->window);
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1String("; "))));
}

// The open list selector is a plain white list with items as high as a line of its font.
void TestEditorWindow::openListIsWhite()
{
    AddList(QStringLiteral("Сложение"), 1);
    AddList(QStringLiteral("Вычитание"), 1);
    const auto form = Open();
    QComboBox *list = form->listCombo;
    // The popup opens asynchronously, so QTRY_VERIFY polls until the view is visible.
    list->showPopup();
    QAbstractItemView *view = list->view();
    QTRY_VERIFY(view->isVisible());
    for (int row = 0; row < list->count(); ++row)
        QCOMPARE(view->visualRect(list->model()->index(row, 0)).height(), list->fontMetrics().height());
    // Beside the text of the second item, which is not the selected one.
    const QRect second = view->visualRect(list->model()->index(1, 0));
    // The point lies 4 pixels inside the right edge of the second row, past its text, and is
    // mapped into the popup window so it can be read from a grab of that window.
    const QPoint blank = view->viewport()->mapTo(view->window(), QPoint(second.right() - 4, second.center().y()));
    // The second row is not the current one, so its background must be plain white rather than a
    // highlight colour.
    QCOMPARE(view->window()->grab().toImage().pixelColor(blank), QColor(Qt::white));
    list->hidePopup();
}

void TestEditorWindow::walkingAndSelecting()
{
    AddList(QStringLiteral("Первый"), 3);
    AddList(QStringLiteral("Второй"), 2);
    const auto form = Open();
    QTest::mouseClick(form->nextButton, Qt::LeftButton);
    CheckCounters(*form, 3, 1);
    QTest::mouseClick(form->nextButton, Qt::LeftButton);
    // A click on the disabled next button changes nothing, so the third question stays current.
    CheckCounters(*form, 3, 2); // "Следующий" now disabled: no wrap-around
    QTest::mouseClick(form->previousButton, Qt::LeftButton);
    QTest::mouseClick(form->previousButton, Qt::LeftButton);
    CheckCounters(*form, 3, 0);

    form->listCombo->setCurrentIndex(1);
    // setCurrentIndex alone does not emit activated, which Qt emits only for user choices; the
    // window reacts to activated, so the test emits it as a user's pick would.
    Q_EMIT form->listCombo->activated(1);
    // Switching lists makes the first question of the newly selected list current.
    CheckCounters(*form, 2, 0);
    QCOMPARE(form->questionView->toPlainText(), TextOf(1));
}

void TestEditorWindow::createList()
{
    AddList(QStringLiteral("Старый"), 2);
    const auto form = Open();
    // 49 letters plus 10 more gives 59 characters, of which only the first 50 may be stored.
    const QString name = QString(49, QChar(0x0416)) + QStringLiteral("ЯЯЯЯЯЯЯЯЯЯ");
    // 240 letters, a CRLF and 20 letters make 262 characters; 250 of them are expected to be kept.
    const QString comment = QString(240, QLatin1Char('c')) + QStringLiteral("\r\n") + QString(20, QLatin1Char('d'));
    // The action captures by reference, so name and comment must stay alive until the click below
    // returns, which they do because the dialog runs inside that click.
    FActions << [&](QDialog &dialog) {
        auto &dlg = static_cast<NewListDialog &>(dialog);
        QTest::keyClicks(dlg.nameEdit, QString()); // focus only
        TypeText(dlg.nameEdit, name);
        dlg.commentEdit->setFocus();
        TypeText(dlg.commentEdit, QString(240, QLatin1Char('c')));
        // Return in the comment box inserts a line break rather than saving, and the break is
        // stored as CRLF, as the expected comment shows.
        QTest::keyClick(dlg.commentEdit, Qt::Key_Return);
        TypeText(dlg.commentEdit, QString(20, QLatin1Char('d')));
        QTest::mouseClick(dlg.saveButton, Qt::LeftButton);
    };
    QTest::mouseClick(form->newListButton, Qt::LeftButton);
    // Exactly one modal dialog was shown: no warning or other box opened after saving.
    QCOMPARE(FDialogsShown, QStringList{"NewListDialog"});
    QCOMPARE(form->listCombo->count(), 2);
    // The new list is appended last and selected, and being empty it has no current question.
    QCOMPARE(form->listCombo->currentIndex(), 1);
    CheckCounters(*form, 0, -1);
    QVERIFY(form->addQuestionButton->isEnabled() && form->deleteListButton->isEnabled());
    const TListInfo stored = FStore->FileList().last().Info;
    QCOMPARE(stored.Name, name.left(50));
    QCOMPARE(stored.Comment, comment.left(250));
    QCOMPARE(form->listCombo->itemText(1), name.left(50));
    TListInfo inFile;
    // The comment is read back from the list file itself, so this checks what was written and not
    // only what is held in memory.
    ReadListInfo(FStore->FileList().last().FileName, inFile);
    QCOMPARE(inFile.Comment, comment.left(250));
    QVERIFY(FMessages->Texts().isEmpty());
}

void TestEditorWindow::createListCancelled()
{
    AddList(QStringLiteral("Старый"), 2);
    const auto form = Open();
    // The registry bytes are taken before the attempt, so that a cancelled creation can be shown
    // to leave the registry untouched.
    const QByteArray registry = Bytes(FStore->DataFolder() + QLatin1String(FileListName));
    FActions << [](QDialog &dialog) {
        TypeText(static_cast<NewListDialog &>(dialog).nameEdit, QStringLiteral("Новый"));
        // Escape closes the dialog without saving, even though a name was typed.
        QTest::keyClick(&dialog, Qt::Key_Escape);
    };
    QTest::mouseClick(form->newListButton, Qt::LeftButton);
    QCOMPARE(form->listCombo->count(), 1);
    // Not a single byte of the registry may change when the dialog is cancelled.
    QCOMPARE(Bytes(FStore->DataFolder() + QLatin1String(FileListName)), registry);
    CheckCounters(*form, 2, 0);
}

void TestEditorWindow::deleteList()
{
    AddList(QStringLiteral("Первый"), 1);
    AddList(QStringLiteral("Второй"), 2);
    const auto form = Open();
    form->listCombo->setCurrentIndex(1);
    Q_EMIT form->listCombo->activated(1);
    // The file name is taken while the list is still registered, to check afterwards whether the
    // file was deleted.
    const QString second = FStore->FileList()[1].FileName;
    const QString question = QStringLiteral("Текущий список «Второй» будет удалён вместе со всеми имеющимися в нём "
                                            "вопросами.\r\nВы действительно хотите удалить этот список вопросов?");

    // A false reply answers the confirmation with No, so the list and its file must stay.
    FMessages->Answers << false;
    QTest::mouseClick(form->deleteListButton, Qt::LeftButton);
    QCOMPARE(FMessages->Texts(), QStringList{question});
    // The confirmation is asked as a question, not as a warning.
    QCOMPARE(FMessages->Messages.first().Kind, TMessageRecorder::TMessage::Question);
    QVERIFY(QFile::exists(second));
    QCOMPARE(form->listCombo->count(), 2);
    CheckCounters(*form, 2, 0);

    FMessages->Clear();
    // The next deletion is confirmed with Yes; the recorder was cleared so that only this round's
    // messages count.
    FMessages->Answers << true;
    QTest::mouseClick(form->deleteListButton, Qt::LeftButton);
    QVERIFY(!QFile::exists(second));
    QCOMPARE(form->listCombo->count(), 1);
    // After the second list is removed, the remaining first list becomes selected.
    QCOMPARE(form->listCombo->currentIndex(), 0);
    CheckCounters(*form, 1, 0);

    FMessages->Answers << true;
    QTest::mouseClick(form->deleteListButton, Qt::LeftButton);
    // Deleting the only list leaves nothing selected and disables the buttons that need a list.
    QCOMPARE(form->listCombo->currentIndex(), -1);
    CheckCounters(*form, 0, -1);
    QVERIFY(!form->addQuestionButton->isEnabled() && !form->deleteListButton->isEnabled());
}

void TestEditorWindow::comment()
{
    AddList(QStringLiteral("С комментарием"), 1, QStringLiteral("Для 2 класса.\r\nСоставила М. И."));
    AddList(QStringLiteral("Без комментария"), 1);
    const auto form = Open();
    QStringList shown;
    // The same action is queued twice and reads each viewer's stored text, so shown collects the
    // comments in the order the viewers opened.
    const TAction read = [&shown](QDialog &dialog) { shown << static_cast<ListCommentDialog &>(dialog).commentView->storedText(); };
    FActions << read << read;
    QTest::mouseClick(form->commentButton, Qt::LeftButton);
    form->listCombo->setCurrentIndex(1);
    Q_EMIT form->listCombo->activated(1);
    QTest::mouseClick(form->commentButton, Qt::LeftButton);
    // A list without a comment shows an empty viewer rather than being skipped.
    QCOMPARE(shown, (QStringList{QStringLiteral("Для 2 класса.\r\nСоставила М. И."), QString()}));
}

namespace {
// How the list dialog is closed in each row: saved, cancelled with Escape, or left with an emptied
// name, which cannot be saved.
enum class TInfoEnd { Saved, Escape, NameEmptied };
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
        << int(TInfoEnd::Saved) << QStringLiteral("Сложение до 20") << QStringLiteral("Для 1 класса.\r\nВесна.")
        << QStringLiteral("Сложение до 20") << QStringLiteral("Для 1 класса.\r\nВесна.");
    // 49 letters plus three more gives 52 characters typed; the name keeps the first 50, that is,
    // 49 letters and one Я.
    QTest::addRow("name stops at 50") << int(TInfoEnd::Saved) << QString(49, u'ж') + QStringLiteral("ЯЯЯ")
                                      << oldComment << QString(49, u'ж') + QStringLiteral("Я") << oldComment;
    QTest::addRow("comment emptied") << int(TInfoEnd::Saved) << oldName << QString() << oldName << QString();
    QTest::addRow("Esc changes nothing") << int(TInfoEnd::Escape) << QStringLiteral("Другое") << QStringLiteral("x")
                                         << oldName << oldComment;
    // The name box is emptied, so the save button is disabled and nothing may change.
    QTest::addRow("empty name cannot be saved") << int(TInfoEnd::NameEmptied) << QString() << QStringLiteral("x")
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
    AddList(QStringLiteral("Первый список"), 1, QStringLiteral("Первый."));
    AddList(QStringLiteral("Второй список"), 2, QStringLiteral("Старый комментарий."));
    const auto form = Open();
    form->listCombo->setCurrentIndex(1);
    Q_EMIT form->listCombo->activated(1);
    // Moving to the second question lets CheckCounters below show that the list was not loaded
    // again, which would reset the current question to the first one.
    QTest::mouseClick(form->nextButton, Qt::LeftButton);
    const QByteArray before = Bytes(FStore->FileList()[1].FileName);
    QString viewerAfter;
    // The viewer's action clicks its edit button, which runs the list dialog through the seam
    // inside that click, so the second queued action runs before this one goes on.
    FActions << [&](QDialog &dialog) {
        auto &viewer = static_cast<ListCommentDialog &>(dialog);
        QCOMPARE(viewer.commentView->storedText(), QStringLiteral("Старый комментарий."));
        SaveScreenshot(&viewer, QStringLiteral("ListCommentDialog-with-change-button"));
        QCOMPARE(ClippedCaptions(&viewer), QStringList());
        QTest::mouseClick(viewer.editButton, Qt::LeftButton);
        // Read after the nested dialog has closed, this is the comment the viewer shows once the
        // edit is done.
        viewerAfter = viewer.commentView->storedText();
        QTest::keyClick(&viewer, Qt::Key_Escape);
    };
    FActions << [&](QDialog &dialog) {
        auto &dlg = static_cast<NewListDialog &>(dialog);
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Изменение списка вопросов"));
        QCOMPARE(dlg.saveButton->text(), QStringLiteral("Сохранить"));
        QCOMPARE(dlg.nameEdit->text(), QStringLiteral("Второй список"));
        QCOMPARE(dlg.commentEdit->storedText(), QStringLiteral("Старый комментарий."));
        QVERIFY(dlg.saveButton->isEnabled());
        SaveScreenshot(&dlg, QStringLiteral("NewListDialog-change"));
        QCOMPARE(ClippedCaptions(&dlg), QStringList());
        // The field is cleared first, so the typed text replaces the old name instead of adding to
        // it.
        dlg.nameEdit->clear();
        TypeText(dlg.nameEdit, name);
        dlg.commentEdit->setStoredText(comment);
        // Escape ends the dialog before the save checks, so the row tests that a cancelled edit
        // changes nothing.
        if (TInfoEnd(end) == TInfoEnd::Escape) {
            QTest::keyClick(&dlg, Qt::Key_Escape);
            return;
        }
        // Save stays enabled only while the name is not empty, so it is disabled in the
        // NameEmptied row.
        QCOMPARE(dlg.saveButton->isEnabled(), TInfoEnd(end) == TInfoEnd::Saved);
        QTest::mouseClick(dlg.saveButton, Qt::LeftButton);
        // A saved dialog closes; after a click on the disabled button the dialog is still open,
        // and the action returning without closing it is how that row ends.
        QCOMPARE(dlg.isVisible(), TInfoEnd(end) != TInfoEnd::Saved);
    };
    QTest::mouseClick(form->commentButton, Qt::LeftButton);
    // Both actions must have run, which proves that the edit button really opened the list dialog.
    QVERIFY(FActions.isEmpty());
    QCOMPARE(viewerAfter, kept);
    QCOMPARE(form->listCombo->itemText(1), listed);
    QCOMPARE(form->listCombo->itemText(0), QStringLiteral("Первый список"));
    QCOMPARE(form->listCombo->currentIndex(), 1);
    // The current question stays the second one, as chosen before the edit.
    CheckCounters(*form, 2, 1); // the list was not loaded again
    TListInfo info;
    ReadListInfo(FStore->FileList()[1].FileName, info);
    QCOMPARE(info.Name, listed);
    QCOMPARE(info.Comment, kept);
    const QByteArray after = Bytes(FStore->FileList()[1].FileName);
    // The file keeps its size; the first 24 bytes and everything from byte 326 on are unchanged,
    // so every difference lies between those offsets.
    QCOMPARE(after.size(), before.size());
    QCOMPARE(after.first(24), before.first(24));
    QCOMPARE(after.mid(326), before.mid(326));
    QCOMPARE(FMessages->Texts(), QStringList());
}

// A list file that cannot be replaced keeps its name and comment, and says why.
void TestEditorWindow::changeListInfoFails()
{
    AddList(QStringLiteral("Список"), 1, QStringLiteral("Комментарий."));
    const auto form = Open();
    const QByteArray before = Bytes(FStore->FileList()[0].FileName);
    QString viewerAfter;
    FActions << [&](QDialog &dialog) {
        auto &viewer = static_cast<ListCommentDialog &>(dialog);
        // The rename fault is set only for the edit click and cleared right after, so only the
        // save in the nested list dialog meets it.
        SafeWriteFaults().FailRename = true;
        QTest::mouseClick(viewer.editButton, Qt::LeftButton);
        SafeWriteFaults() = TSafeWriteFaults();
        viewerAfter = viewer.commentView->storedText();
    };
    FActions << [](QDialog &dialog) {
        auto &dlg = static_cast<NewListDialog &>(dialog);
        dlg.nameEdit->setText(QStringLiteral("Новое"));
        QTest::mouseClick(dlg.saveButton, Qt::LeftButton);
    };
    QTest::mouseClick(form->commentButton, Qt::LeftButton);
    // A single warning reports the failed replacement.
    QCOMPARE(FMessages->Texts().size(), 1);
    QCOMPARE(FMessages->Messages.first().Kind, TMessageRecorder::TMessage::Warning);
    QCOMPARE(viewerAfter, QStringLiteral("Комментарий."));
    QCOMPARE(form->listCombo->itemText(0), QStringLiteral("Список"));
    // The list file keeps its old bytes, and both the store and the selector keep the old name.
    QCOMPARE(Bytes(FStore->FileList()[0].FileName), before);
    QCOMPARE(FStore->FileList()[0].Info.Name, QStringLiteral("Список"));
}

void TestEditorWindow::addQuestion()
{
    AddList(QStringLiteral("Список"), 2);
    const auto form = Open();
    FActions << [](QDialog &dialog) {
        auto &dlg = static_cast<QuestionDialog &>(dialog);
        // A new question starts with the standard picture, an empty text and no wrong answers.
        QVERIFY(dlg.m_usesDefaultPicture);
        QVERIFY(dlg.questionEdit->text().isEmpty());
        QCOMPARE(dlg.wrongAnswerCount(), 0);
        SaveQuestionAs(dialog, QStringLiteral("Новый | вопрос"), {"да", "нет", "может быть"});
    };
    QTest::mouseClick(form->addQuestionButton, Qt::LeftButton);
    // The new question is appended after the existing two and becomes current: count 3, current 2.
    CheckCounters(*form, 3, 2);
    TVQuery stored;
    ReadQuestionFrom(FStore->FileList()[0].FileName, 2, stored);
    QCOMPARE(stored.Text, QStringLiteral("Новый | вопрос"));
    QCOMPARE(stored.Answers, (QStringList{"да", "нет", "может быть"}));
    // With no picture chosen, the stored question keeps the standard picture.
    QVERIFY(stored.DefPicture);
    QCOMPARE(FStore->GetQuestionCount(0), 3);
}

void TestEditorWindow::addQuestionWithPicture()
{
    AddList(QStringLiteral("Список"), 0);
    const auto form = Open();
    QImage green(800, 500, QImage::Format_RGB888); // fitted to 480x299
    green.fill(qRgb(30, 200, 60));
    // The upper-case extension shows that a picture is accepted whatever the case of its
    // extension.
    FChosenFile = FDir->filePath(QStringLiteral("green.JPEG"));
    WriteFile(FChosenFile, MakeJpeg(green));
    FActions << [](QDialog &dialog) {
        auto &dlg = static_cast<QuestionDialog &>(dialog);
        // The choose button asks the file dialog seam, which returns FChosenFile, so the dialog
        // loads the green picture.
        QTest::mouseClick(dlg.choosePictureButton, Qt::LeftButton);
        SaveQuestionAs(dialog, QStringLiteral("Какого цвета трава?"), {"зелёного", "синего"});
    };
    QTest::mouseClick(form->addQuestionButton, Qt::LeftButton);
    CheckCounters(*form, 1, 0);
    TVQuery stored;
    ReadQuestionFrom(FStore->FileList()[0].FileName, 0, stored);
    QVERIFY(!stored.DefPicture);
    QCOMPARE(stored.Picture.size(), QSize(480, 299));
    const QColor centre = stored.Picture.pixelColor(240, 150);
    // JPEG is lossy, so the centre colour is compared with a tolerance instead of exactly; the
    // colour's name is shown on failure.
    QVERIFY2(qAbs(centre.green() - 200) < 12 && centre.red() < 50, qPrintable(centre.name()));
}

void TestEditorWindow::changeQuestion()
{
    AddList(QStringLiteral("Список"), 3);
    {
        // The second question carries its own picture and three wrong answers.
        QList<TVQuery> questions;
        // The second question is rewritten through the store before the window opens, so the
        // window reads it from the file.
        FStore->LoadQuestions(0, questions);
        TVQuery &Q = questions[1];
        Q.DefPicture = false;
        Q.Picture = QImage(120, 80, QImage::Format_RGB888);
        Q.Picture.fill(qRgb(200, 10, 10));
        Q.Answers = {"a", "b", "c", "d"};
        FStore->SaveQuestions(0, questions);
    }
    const auto form = Open();
    QTest::mouseClick(form->nextButton, Qt::LeftButton);
    FActions << [](QDialog &dialog) {
        auto &dlg = static_cast<QuestionDialog &>(dialog);
        QCOMPARE(dlg.questionEdit->text(), TextOf(2));
        QCOMPARE(dlg.answers(), (QStringList{"a", "b", "c", "d"}));
        QVERIFY(!dlg.m_usesDefaultPicture);
        QVERIFY(dlg.clearPictureButton->isEnabled());
        QCOMPARE(dlg.m_picture.size(), QSize(120, 80));
        QCOMPARE(dlg.thumbnailView->m_picture.pixel(100, 125), qRgb(200, 10, 10));
        dlg.questionEdit->setText(QStringLiteral("Изменённый вопрос"));
        // Removing a wrong answer drops the last one, so a, b, c, d become a, b, c.
        QTest::mouseClick(dlg.removeWrongAnswerButton, Qt::LeftButton);
        QTest::mouseClick(dlg.saveButton, Qt::LeftButton);
    };
    QTest::mouseClick(form->editQuestionButton, Qt::LeftButton);
    CheckCounters(*form, 3, 1);
    QCOMPARE(form->questionView->toPlainText(), QStringLiteral("Изменённый вопрос"));
    TVQuery stored;
    ReadQuestionFrom(FStore->FileList()[0].FileName, 1, stored);
    QCOMPARE(stored.Text, QStringLiteral("Изменённый вопрос"));
    QCOMPARE(stored.Answers, (QStringList{"a", "b", "c"}));
    QVERIFY(!stored.DefPicture);
    QCOMPARE(stored.Picture.size(), QSize(120, 80));
    // The question after the edited one must be untouched.
    ReadQuestionFrom(FStore->FileList()[0].FileName, 2, stored);
    QCOMPARE(stored.Text, TextOf(3));
}

void TestEditorWindow::backToStandardPicture()
{
    AddList(QStringLiteral("Список"), 1);
    {
        QList<TVQuery> questions;
        FStore->LoadQuestions(0, questions);
        questions[0].DefPicture = false;
        questions[0].Picture = QImage(50, 50, QImage::Format_RGB888);
        questions[0].Picture.fill(Qt::red);
        FStore->SaveQuestions(0, questions);
    }
    const auto form = Open();
    FActions << [](QDialog &dialog) {
        auto &dlg = static_cast<QuestionDialog &>(dialog);
        // Clearing the picture switches the question back to the standard picture.
        QTest::mouseClick(dlg.clearPictureButton, Qt::LeftButton);
        QTest::mouseClick(dlg.saveButton, Qt::LeftButton);
    };
    QTest::mouseClick(form->editQuestionButton, Qt::LeftButton);
    TVQuery stored;
    ReadQuestionFrom(FStore->FileList()[0].FileName, 0, stored);
    QVERIFY(stored.DefPicture);
    // The window's own copy of the question is updated too, not only the file.
    QVERIFY(form->document().questions().question(0).DefPicture);
}

void TestEditorWindow::cancelStoresNothing()
{
    AddList(QStringLiteral("Список"), 2);
    const auto form = Open();
    const QByteArray before = Bytes(FStore->FileList()[0].FileName);
    // Changes text, answer and wrong answers, then cancels; the confirmation is answered No below,
    // so nothing may be stored.
    const TAction changeAndCancel = [](QDialog &dialog) {
        auto &dlg = static_cast<QuestionDialog &>(dialog);
        dlg.questionEdit->setText(QStringLiteral("Другой текст"));
        dlg.rightAnswerEdit->setText(QStringLiteral("другой ответ"));
        dlg.addEmptyWrongAnswer();
        QTest::mouseClick(dlg.cancelButton, Qt::LeftButton);
    };
    FActions << changeAndCancel << changeAndCancel;
    // One No for each of the two dialogs, replying to the save-changes question that cancel asks
    // after changes.
    FMessages->Choices << TMsgChoice::No << TMsgChoice::No;
    // The same cancel is tried on an existing question and on a new one.
    QTest::mouseClick(form->editQuestionButton, Qt::LeftButton);
    QTest::mouseClick(form->addQuestionButton, Qt::LeftButton);
    QCOMPARE(FMessages->Texts(), QStringList(2, QStringLiteral("Сохранить изменения?")));
    // No byte of the list file changes after either dialog.
    QCOMPARE(Bytes(FStore->FileList()[0].FileName), before);
    QCOMPARE(form->document().questions().question(0).Text, TextOf(1));
    QCOMPARE(form->document().questions().question(0).Answers, AnswersOf(1));
    CheckCounters(*form, 2, 0);
}

// Esc after a change, answered «Да», stores the question as «Сохранить» does.
void TestEditorWindow::escapeAfterChangesSaves()
{
    AddList(QStringLiteral("Список"), 2);
    const auto form = Open();
    FActions << [](QDialog &dialog) {
        auto &dlg = static_cast<QuestionDialog &>(dialog);
        dlg.questionEdit->setText(QStringLiteral("Другой текст"));
        // Escape after a change asks the same save-changes question as the cancel button does.
        QTest::keyClick(&dlg, Qt::Key_Escape);
    };
    // Yes saves the change, both in the file and in the text the window shows.
    FMessages->Choices << TMsgChoice::Yes;
    QTest::mouseClick(form->editQuestionButton, Qt::LeftButton);
    QCOMPARE(FMessages->Texts(), QStringList{QStringLiteral("Сохранить изменения?")});
    TVQuery stored;
    ReadQuestionFrom(FStore->FileList()[0].FileName, 0, stored);
    QCOMPARE(stored.Text, QStringLiteral("Другой текст"));
    QCOMPARE(form->questionView->toPlainText(), QStringLiteral("Другой текст"));
}

void TestEditorWindow::deleteQuestion_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("after");       // current index afterwards
    QTest::addColumn<int>("textNumber");  // the question shown afterwards, 0 for none
    // Deleting question 2 of 3 makes question 3 move up into place 1, so TextOf(3) is shown.
    QTest::addRow("in the middle: the next one moves up") << 3 << 1 << 1 << 3;
    // Deleting the last one makes the new last one current: of 3, current 2 becomes 1, showing
    // TextOf(2).
    QTest::addRow("the last: the new last one") << 3 << 2 << 1 << 2;
    QTest::addRow("the first") << 3 << 0 << 0 << 2;
    // Deleting the only question leaves no current question and no text.
    QTest::addRow("the only one") << 1 << 0 << -1 << 0;
}

void TestEditorWindow::deleteQuestion()
{
    QFETCH(int, count);
    QFETCH(int, current);
    QFETCH(int, after);
    QFETCH(int, textNumber);
    AddList(QStringLiteral("Список"), count);
    const auto form = Open();
    // next is clicked current times to reach the question to delete.
    for (int i = 0; i < current; ++i)
        QTest::mouseClick(form->nextButton, Qt::LeftButton);
    QTest::mouseClick(form->deleteQuestionButton, Qt::LeftButton);
    // Deleting a question asks nothing; it can be brought back with undo, as undoDelete shows.
    QVERIFY(FMessages->Texts().isEmpty()); // no question asked
    CheckCounters(*form, count - 1, after);
    QCOMPARE(form->questionView->toPlainText(), textNumber > 0 ? TextOf(textNumber) : QString());
    // The store sees the deletion at once.
    QCOMPARE(FStore->GetQuestionCount(0), count - 1);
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
    QTest::addRow("changing, write fails") << "change" << false << true << 2 << TextOf(2) << AnswersOf(2);
    QTest::addRow("changing, file removed and write fails")
        << "change" << true << true << 2 << QStringLiteral("Другой?") << added;
    // A failed rewrite on deletion leaves both questions, showing what the file still holds.
    QTest::addRow("deleting, write fails") << "delete" << false << true << 2 << TextOf(2) << AnswersOf(2);
    // With the file removed and the write failing, only what the window showed remains: the one
    // question left after the deletion.
    QTest::addRow("deleting, file removed and write fails")
        << "delete" << true << true << 1 << TextOf(1) << AnswersOf(1);
}

void TestEditorWindow::storeFailures()
{
    QFETCH(QString, operation);
    QFETCH(bool, fileRemoved);
    QFETCH(bool, writeFails);
    QFETCH(int, count);
    QFETCH(QString, currentText);
    QFETCH(QStringList, currentAnswers);
    AddList(QStringLiteral("Список"), 2);
    const auto form = Open();
    // The second question is made current before each operation.
    QTest::mouseClick(form->nextButton, Qt::LeftButton);
    const QString path = FStore->FileList()[0].FileName;
    // The file is removed and the fault set before the bytes are read, so for a removed file
    // before is the empty array and must stay empty.
    if (fileRemoved)
        QVERIFY(QFile::remove(path));
    if (writeFails)
        SafeWriteFaults().FailWrite = 1;
    const QByteArray before = Bytes(path);
    if (operation == QLatin1String("add")) {
        FActions << [](QDialog &dialog) { SaveQuestionAs(dialog, QStringLiteral("Третий?"), {"да", "нет"}); };
        QTest::mouseClick(form->addQuestionButton, Qt::LeftButton);
    } else if (operation == QLatin1String("change")) {
        FActions << [](QDialog &dialog) { SaveQuestionAs(dialog, QStringLiteral("Другой?"), {"да", "нет"}); };
        QTest::mouseClick(form->editQuestionButton, Qt::LeftButton);
    } else {
        // The delete row needs no dialog, so no action is queued.
        QTest::mouseClick(form->deleteQuestionButton, Qt::LeftButton);
    }
    // The failure is told once, and the file is as it was.
    QCOMPARE(FMessages->Messages.size(), 1);
    QCOMPARE(FMessages->Messages.first().Kind, TMessageRecorder::TMessage::Warning);
    // The warning names the file with native separators, the way the platform shows paths.
    QVERIFY(FMessages->Texts().first().contains(QDir::toNativeSeparators(path)));
    QCOMPARE(QFile::exists(path), !fileRemoved);
    QCOMPARE(Bytes(path), before);
    // The current question is always the last one, at count - 1, in every row.
    CheckCounters(*form, count, count - 1);
    QCOMPARE(form->document().questions().question(count - 1).Text, currentText);
    QCOMPARE(form->document().questions().question(count - 1).Answers, currentAnswers);
}

void TestEditorWindow::damagedListFile()
{
    AddList(QStringLiteral("Целый"), 1);
    AddList(QStringLiteral("Повреждённый"), 2);
    const auto form = Open();
    // Cut the second list inside its questions, after the window read the registry.
    const QString path = FStore->FileList()[1].FileName;
    const QByteArray whole = Bytes(path);
    // 30 bytes are cut from the end, after the window has read the registry, so the damage is only
    // found when the list is loaded.
    WriteFile(path, whole.left(whole.size() - 30));
    form->listCombo->setCurrentIndex(1);
    Q_EMIT form->listCombo->activated(1);
    // Exactly one message, naming the damaged file.
    QCOMPARE(FMessages->Messages.size(), 1);
    QVERIFY(FMessages->Texts().first().contains(QDir::toNativeSeparators(path)));
    // The damaged list shows as empty, with no current question.
    CheckCounters(*form, 0, -1);
    QVERIFY(form->addQuestionButton->isEnabled()); // the window goes on
    // Switching back to the whole list loads it normally.
    form->listCombo->setCurrentIndex(0);
    Q_EMIT form->listCombo->activated(0);
    CheckCounters(*form, 1, 0);
}

void TestEditorWindow::import_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("cutBytes"); // cut off the end of the received file
    QTest::addColumn<QStringList>("messages"); // "~" stands for the received file, "@" for its index position
    QTest::addColumn<bool>("imported");
    const QString failed = QStringLiteral("Не удалось импортировать файл.");
    // A list file is imported without any message.
    QTest::addRow("list file") << "Передан.vqe" << 0 << QStringList{} << true;
    QTest::addRow("capital extension") << "ПЕРЕДАН.VQE" << 0 << QStringList{} << true;
    QTest::addRow("wrong extension")
        << "Передан.txt" << 0 << QStringList{QStringLiteral("Выбранный файл имеет неправильное расширение."), failed}
        << false;
    // An empty name stands for a cancelled dialog: the file seam returns an empty string.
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
    AddList(QStringLiteral("Свой"), 1);
    AddList(QStringLiteral("Чужой"), 2);
    const QString outside = FDir->filePath(QStringLiteral("outside"));
    QDir().mkpath(outside);
    // A cancelled row still needs a file to write, so it uses x.vqe, which is never offered.
    const QString received = outside + QLatin1Char('/') + (name.isEmpty() ? QStringLiteral("x.vqe") : name);
    // The second list's file is copied outside, cut short when the row asks for that, and removed
    // from the data folder, so the window starts with only the first list and imports the second.
    const QByteArray whole = Bytes(FStore->FileList()[1].FileName);
    WriteFile(received, whole.chopped(cutBytes));
    QFile::remove(FStore->FileList()[1].FileName);
    const auto form = Open();
    // The removed file's list is left out at the start; the message comparison below shows that no
    // message was given for it.
    QCOMPARE(form->listCombo->count(), 1);
    // The folder listing is taken before the import, to show that a refused import copies nothing
    // into the data folder.
    const QStringList dataFolderBefore = QDir(FStore->DataFolder()).entryList(QDir::Files);
    FChosenFile = name.isEmpty() ? QString() : received;
    QTest::mouseClick(form->importButton, Qt::LeftButton);
    // The offset stored in the whole file's header is read as a little-endian 32-bit number; a
    // file cut short still carries this offset, which the damage message quotes.
    const qint32 indexPos = qFromLittleEndian<qint32>(whole.constData() + IndexPosOffset);
    // The placeholders are replaced so that the expected texts name the received file and the
    // offset the import met.
    messages.replaceInStrings(QStringLiteral("~"), QDir::toNativeSeparators(received))
        .replaceInStrings(QStringLiteral("@"), QString::number(indexPos));
    QCOMPARE(FMessages->Texts(), messages);
    QCOMPARE(form->listCombo->count(), imported ? 2 : 1);
    // A refused or cancelled import leaves the data folder listing unchanged and registers
    // nothing.
    if (!imported) // nothing copied, nothing registered
        QCOMPARE(QDir(FStore->DataFolder()).entryList(QDir::Files), dataFolderBefore);
    if (imported) {
        QCOMPARE(form->listCombo->currentIndex(), 1);
        QCOMPARE(form->listCombo->itemText(1), QStringLiteral("Чужой"));
        // The imported list is selected with its first question current.
        CheckCounters(*form, 2, 0);
        // Importing copies the file; the received file remains.
        QVERIFY(QFile::exists(received)); // the received file stays as it was
    }
}

void TestEditorWindow::importNameTwice_data()
{
    QTest::addColumn<QString>("received"); // the name of the list in the received file
    QTest::addColumn<QString>("message");  // "" for none
    // The message names the existing list by its position counting from 1 and the imported one as
    // the last (№ 3), with the file name it came from.
    const QString twice = QStringLiteral(
        "Список «Сложение» уже есть (№ 1 по порядку).\r\n"
        "Список «%1» из файла «От коллеги.vqe» добавлен последним (№ 3).\r\n"
        "Чтобы не путать их, переименуйте один из них: кнопка «Комментарий», затем «Изменить...».");
    QTest::addRow("same name") << "Сложение" << twice.arg(QStringLiteral("Сложение"));
    // Names are compared ignoring letter case and surrounding spaces, yet the message quotes the
    // imported name as stored.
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
    AddList(QStringLiteral("Сложение"), 1);
    AddList(QStringLiteral("Вычитание"), 1);
    // The list is made through the store only to get a real list file, which is copied outside and
    // then deleted from the store, so only the outside copy remains.
    const int sent = AddList(received, 2);
    const QString file = FDir->filePath(QStringLiteral("От коллеги.vqe"));
    WriteFile(file, Bytes(FStore->FileList()[sent].FileName));
    FStore->DeleteList(sent);
    const auto form = Open();
    FChosenFile = file;
    QTest::mouseClick(form->importButton, Qt::LeftButton);
    // A name of its own gives no message at all.
    QCOMPARE(FMessages->Texts(), message.isEmpty() ? QStringList() : QStringList{message});
    if (!message.isEmpty())
        QCOMPARE(FMessages->Messages.first().Kind, TMessageRecorder::TMessage::Warning);
    // A name that is taken never blocks the import: the list is added third either way.
    QCOMPARE(form->listCombo->count(), 3);
    QCOMPARE(form->listCombo->itemText(0), QStringLiteral("Сложение"));
    QCOMPARE(form->listCombo->itemText(2), received);
    QCOMPARE(form->listCombo->currentIndex(), 2);
    CheckCounters(*form, 2, 0);
}

void TestEditorWindow::exportList_data()
{
    QTest::addColumn<QString>("chosen");   // relative to the outside folder; "*" for the data folder
    QTest::addColumn<QString>("written");  // the file that must hold the list afterwards, "" for none
    QTest::addColumn<bool>("existsBefore");
    QTest::addColumn<bool>("replace");
    QTest::addColumn<int>("messages");
    // A chosen name is kept as it stands when it already ends in .vqe.
    QTest::addRow("plain name") << "Мой.vqe" << "Мой.vqe" << false << false << 0;
    // Another extension is replaced by .vqe, so no .txt file is written.
    QTest::addRow("other extension becomes vqe") << "Мой.txt" << "Мой.vqe" << false << false << 0;
    QTest::addRow("no extension gets vqe") << "Мой" << "Мой.vqe" << false << false << 0;
    QTest::addRow("existing file replaced on yes") << "Мой.vqe" << "Мой.vqe" << true << true << 1;
    // Answering No to the replace question keeps the old file's contents.
    QTest::addRow("existing file kept on no") << "Мой.vqe" << "" << true << false << 1;
    // Exporting into the data folder is refused with two messages, and no copy is written there.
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
    AddList(QStringLiteral("Список"), 2);
    const auto form = Open();
    const QString outside = FDir->filePath(QStringLiteral("outside")) + QLatin1Char('/');
    QDir().mkpath(outside);
    if (existsBefore)
        WriteFile(outside + QStringLiteral("Мой.vqe"), "old");
    // An asterisk stands for a file inside the data folder, and an empty chosen name for a
    // cancelled dialog.
    FChosenFile = chosen == QLatin1String("*") ? FStore->DataFolder() + QStringLiteral("copy.vqe")
                  : chosen.isEmpty()           ? QString()
                                               : outside + chosen;
    // The reply is queued in every row but used only where the replace question is asked.
    FMessages->Answers << replace;
    QTest::mouseClick(form->exportButton, Qt::LeftButton);
    // 0 messages for plain exports, 1 for the replace question and 2 when exporting into the data
    // folder.
    QCOMPARE(FMessages->Messages.size(), messages);
    if (existsBefore)
        QCOMPARE(FMessages->Texts().first(), QStringLiteral("Файл ") + QDir::toNativeSeparators(outside)
                                                 + QStringLiteral("Мой.vqe уже существует.\r\nЗаменить?"));
    if (chosen == QLatin1String("*"))
        QCOMPARE(FMessages->Texts().last(), QStringLiteral("Не удалось экспортировать файл."));
    if (!written.isEmpty())
        QCOMPARE(Bytes(outside + written), Bytes(FStore->FileList()[0].FileName));
    else if (existsBefore)
        QCOMPARE(Bytes(outside + QStringLiteral("Мой.vqe")), QByteArray("old"));
    // No row may leave a .txt file or a copy in the data folder.
    QVERIFY(!QFile::exists(outside + QStringLiteral("Мой.txt")));
    QVERIFY(!QFile::exists(FStore->DataFolder() + QStringLiteral("copy.vqe")));
}

void TestEditorWindow::exportSuggestsTheListsName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("suggested");
    QTest::addRow("plain name") << "Сложение до 20" << "Сложение до 20.vqe";
    // Slash, colon and question mark cannot be part of a file name, so each becomes an underscore.
    QTest::addRow("signs a file name cannot hold") << "Дроби 1/2: что больше?" << "Дроби 1_2_ что больше_.vqe";
    // A name of dots only leaves no usable file name, so the list's stored file name, 0.vqe, is
    // offered.
    QTest::addRow("nothing left: the stored name") << "..." << "0.vqe";
}

// The export dialog offers the list's name as the file name, as a file may be named.
void TestEditorWindow::exportSuggestsTheListsName()
{
    QFETCH(QString, name);
    QFETCH(QString, suggested);
    AddList(name, 1);
    // The only list in a new data folder is stored as 0.vqe, which the last row relies on.
    QCOMPARE(QFileInfo(FStore->FileList()[0].FileName).fileName(), QStringLiteral("0.vqe"));
    const auto form = Open();
    FileDialogRequest asked;
    // The request is captured and the dialog treated as cancelled, so nothing is written.
    const FileDialogHandler old = setFileDialogHandler([&asked](const FileDialogRequest &request) {
        asked = request;
        return QString(); // cancelled
    });
    // The guard puts the file seam back even when a QCOMPARE below fails and returns early.
    const auto restore = qScopeGuard([&old] { setFileDialogHandler(old); });
    QTest::mouseClick(form->exportButton, Qt::LeftButton);
    QCOMPARE(asked.fileName, suggested);
    QVERIFY(FMessages->Texts().isEmpty());
    // A real file dialog is built from the same request, to check that it preselects the suggested
    // name.
    const std::unique_ptr<QFileDialog> dialog = makeFileDialog(form->window, asked);
    QCOMPARE(QFileInfo(dialog->selectedFiles().value(0)).fileName(), suggested);
}

void TestEditorWindow::noDataFolder()
{
    // The window opens normally, and only afterwards the store is replaced by one without a data
    // folder.
    const auto form = Open();
    *FStore = TListStore(); // no data folder
    // Without a data folder a path would be relative to the current folder: an
    // empty one of the test's own shows that nothing lands there, wherever the
    // test is run from.
    const QString currentFolder = FDir->filePath(QStringLiteral("current"));
    QVERIFY(QDir().mkpath(currentFolder));
    const QString oldCurrent = QDir::currentPath();
    QVERIFY(QDir::setCurrent(currentFolder));
    // The guard restores the current folder even when a check below fails and returns early.
    const auto restoreCurrent = qScopeGuard([&] { QDir::setCurrent(oldCurrent); });
    FChosenFile = FDir->filePath(QStringLiteral("any.vqe"));
    // Neither click may open a dialog: both are refused with a message before any dialog appears.
    QTest::mouseClick(form->newListButton, Qt::LeftButton);
    QTest::mouseClick(form->importButton, Qt::LeftButton);
    QVERIFY(FDialogsShown.isEmpty());
    QCOMPARE(FMessages->Texts(),
             (QStringList{QStringLiteral("Папка данных программы недоступна, поэтому список создать нельзя."),
                          QStringLiteral("Папка данных программы недоступна, поэтому список импортировать нельзя.")}));
    QCOMPARE(form->listCombo->count(), 0);
    // The current folder stays empty, including hidden entries, so no relative path was written.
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
    AddList(QStringLiteral("Первый"), 1);
    AddList(QStringLiteral("Второй"), 2);
    // The received list gets a name of its own so that the import adds no message about a name
    // that is taken.
    const int sent = AddList(QStringLiteral("Переданный"), 1); // a name of its own: no word about names
    const QString received = FDir->filePath(QStringLiteral("Передан.vqe"));
    WriteFile(received, Bytes(FStore->FileList()[sent].FileName));
    FStore->DeleteList(sent);
    const auto form = Open();
    // A folder where the registry file stood cannot be replaced by a file.
    const QString registry = FStore->DataFolder() + QLatin1String(FileListName);
    // The registry file is replaced by a folder of the same name, so each attempt to write the
    // registry fails.
    QVERIFY(QFile::remove(registry));
    QVERIFY(QDir().mkpath(registry));
    QStringList expected;
    if (operation == "create") {
        FActions << [](QDialog &dialog) {
            auto &dlg = static_cast<NewListDialog &>(dialog);
            TypeText(dlg.nameEdit, QStringLiteral("Новый"));
            QTest::mouseClick(dlg.saveButton, Qt::LeftButton);
        };
        QTest::mouseClick(form->newListButton, Qt::LeftButton);
    } else if (operation == "import") {
        FChosenFile = received;
        QTest::mouseClick(form->importButton, Qt::LeftButton);
    } else {
        FMessages->Answers << true;
        expected << QStringLiteral("Текущий список «Первый» будет удалён вместе со всеми имеющимися в нём вопросами.\r\n"
                                   "Вы действительно хотите удалить этот список вопросов?");
        QTest::mouseClick(form->deleteListButton, Qt::LeftButton);
    }
    // Every row ends with the single registry message; deleting also shows its confirmation first.
    expected << QStringLiteral("Невозможно сохранить список файлов редактора.");
    QCOMPARE(FMessages->Texts(), expected);
    // The operation still takes place in the window: create and import show three lists, delete
    // leaves one.
    QCOMPARE(form->listCombo->count(), lists);
    // After a deletion the first remaining list is selected; after create or import the new last
    // one is.
    QCOMPARE(form->listCombo->currentIndex(), operation == "delete" ? 0 : lists - 1);
}

// Lists that the start leaves out are told of in the order the refresh meets them.
void TestEditorWindow::startWarnsOfBadLists()
{
    AddList(QStringLiteral("Хороший"), 1);
    // 400 bytes of one repeated letter are no list file.
    const QString bad = FStore->DataFolder() + QStringLiteral("bad.vqe");
    WriteFile(bad, QByteArray(400, 'z'));
    // The registry names the bad file first and the good one, 0.vqe, second.
    WriteFile(FStore->DataFolder() + QLatin1String(FileListName), "bad.vqe\r\n0.vqe\r\n");
    const auto form = Open();
    const QString warning = QStringLiteral("Файл ") + bad
        + QStringLiteral(" имеет неправильный формат \r\nи не является файлом редактора.");
    QCOMPARE(FMessages->Texts(), (QStringList{warning, warning})); // loading and scanning
    QCOMPARE(form->listCombo->count(), 1);
    // Only the good list is shown.
    QCOMPARE(form->listCombo->itemText(0), QStringLiteral("Хороший"));
}

void TestEditorWindow::previewAnswerOrder()
{
    AddList(QStringLiteral("Список"), 2);
    const auto form = Open();
    // The second question is previewed, so the picture must be drawn from that question's data.
    QTest::mouseClick(form->nextButton, Qt::LeftButton);
    QImage shown;
    // The action copies the picture the preview window shows.
    FActions << [&shown](QDialog &dialog) { shown = static_cast<PreviewWindow &>(dialog).sceneView->m_picture; };
    QTest::mouseClick(form->previewButton, Qt::LeftButton);
    QCOMPARE(FDialogsShown, QStringList{"PreviewWindow"});
    TVQuery Q;
    Q.Text = TextOf(2);
    Q.Answers = AnswersOf(2);
    QCOMPARE(shown, SceneOf(FArtwork, Q)); // stored order: the correct answer first, none highlighted
    std::swap(Q.Answers[0], Q.Answers[1]);
    // Swapping the answers gives another picture, so the comparison above really depends on the
    // answer order.
    QVERIFY(shown != SceneOf(FArtwork, Q));
}

void TestEditorWindow::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("opened");
    // Only the plain key opens a window; with Ctrl, Shift or Alt nothing opens.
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
    AddList(QStringLiteral("Список"), 2);
    const auto form = Open();
    // The keys are sent to the list selector, so they have to work while a child widget has the
    // focus.
    form->listCombo->setFocus();
    QTest::keyClick(form->listCombo, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(FDialogsShown, opened.isEmpty() ? QStringList() : QStringList{opened});
    FDialogsShown.clear();
    // Each link opens the same dialog class as its key.
    if (!opened.isEmpty()) { // the links open the same windows
        QTest::mouseClick(opened == QLatin1String("EditorHelpDialog") ? form->helpLink : form->aboutLink, Qt::LeftButton);
        QCOMPARE(FDialogsShown, QStringList{opened});
    }
}

namespace {

// Reads the questions from the store, so the result shows what the list file holds at that moment.
QStringList TextsOf(const TListStore &store, int index)
{
    QList<TVQuery> list;
    store.LoadQuestions(index, list);
    QStringList texts;
    for (const TVQuery &Q : list)
        texts << Q.Text;
    return texts;
}

// Shortcuts fire only in the active window, so the window is activated and waited for before any
// shortcut is pressed.
void Activate(QWidget *window)
{
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
}

// Gives access to the table dialog's controls.
AllQuestionsControls AllOf(QDialog &dialog)
{
    return AllQuestionsControls(dialog);
}

// Presses a shortcut in the table and waits until its button has been clicked.
void PressIn(const AllQuestionsControls &all, QPushButton *button, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // A shortcut clicks its button a moment after the key press, so the function waits for the
    // click instead of checking right after the key.
    bool clicked = false;
    const QMetaObject::Connection c = QObject::connect(button, &QPushButton::clicked, [&clicked] { clicked = true; });
    QTest::keyClick(all.questionGrid, key, modifiers);
    QTRY_VERIFY(clicked);
    // The connection is removed because its lambda refers to a local variable that ends when the
    // function returns.
    QObject::disconnect(c);
}

} // namespace

void TestEditorWindow::undoDelete_data()
{
    QTest::addColumn<int>("current");
    // The first, a middle and the last position are deleted, so undo has to restore each at its
    // own place.
    QTest::addRow("the first") << 0;
    QTest::addRow("a middle one") << 2;
    QTest::addRow("the last") << 4;
}

// Ctrl+Z brings back the deleted questions one at a time, each at its place with
// its picture; the list file is then byte for byte what it was.
void TestEditorWindow::undoDelete()
{
    QFETCH(int, current);
    const int index = AddList(QStringLiteral("Список"), 2);
    // Questions 3, 4 and 5 have pictures of their own; the first one is a different size.
    AddPictured(index, 3, QSize(120, 75));
    AddPictured(index, 4);
    AddPictured(index, 5);
    const QString path = FStore->FileList()[index].FileName;
    const QByteArray before = Bytes(path);
    const auto form = Open();
    // Nothing has been deleted yet, so undo starts disabled.
    QVERIFY(!form->undoButton->isEnabled());
    QCOMPARE(form->undoButton->text(), QStringLiteral("Вернуть"));
    QCOMPARE(form->undoButton->toolTip(), QStringLiteral("Вернуть последний удалённый вопрос на его место (Ctrl+Z)"));
    for (int i = 0; i < current; ++i)
        QTest::mouseClick(form->nextButton, Qt::LeftButton);
    QTest::mouseClick(form->deleteQuestionButton, Qt::LeftButton);
    QVERIFY(form->undoButton->isEnabled());
    QTest::mouseClick(form->nextButton, Qt::LeftButton); // another question current: the deleted one still comes back to its place
    // The step back keeps the second deletion on another question: for current 0, next goes to 1
    // and back to 0; for current 4, next is disabled at 3 and previous moves to 2.
    if (form->document().current() > 0)
        QTest::mouseClick(form->previousButton, Qt::LeftButton);
    QTest::mouseClick(form->deleteQuestionButton, Qt::LeftButton); // and a second one
    QCOMPARE(FStore->GetQuestionCount(index), 3);

    Activate(form->window);
    // Ctrl+Z brings back the most recent deletion first.
    QTest::keyClick(form->window, Qt::Key_Z, Qt::ControlModifier);
    QTRY_COMPARE(FStore->GetQuestionCount(index), 4); // a shortcut clicks its button a moment later
    QVERIFY(form->undoButton->isEnabled());
    // The button brings back the earlier deletion, and then there is nothing left to undo.
    QTest::mouseClick(form->undoButton, Qt::LeftButton);
    // After both restorations the file is byte for byte as before.
    QCOMPARE(Bytes(path), before);
    QVERIFY(!form->undoButton->isEnabled());
    CheckCounters(*form, 5, current);
    QCOMPARE(form->questionView->toPlainText(), TextOf(current + 1));
    TVQuery Q;
    form->document().questions().readQuestion(current, Q);
    // Only questions 0 and 1 use the standard picture, so the restored question's picture flag
    // must match its position.
    QCOMPARE(Q.DefPicture, current < 2);
    QVERIFY(FMessages->Texts().isEmpty());
}

// Each list keeps its deleted questions: «Вернуть» brings back into the list shown
// what was deleted from it, whatever was deleted from others in between.
void TestEditorWindow::undoPerList()
{
    AddList(QStringLiteral("Первый"), 3);
    AddList(QStringLiteral("Второй"), 3);
    const QString first = FStore->FileList()[0].FileName;
    const QString second = FStore->FileList()[1].FileName;
    const QByteArray firstBefore = Bytes(first);
    const QByteArray secondBefore = Bytes(second);
    const auto form = Open();
    QTest::mouseClick(form->nextButton, Qt::LeftButton);
    // The second question of the first list is deleted.
    QTest::mouseClick(form->deleteQuestionButton, Qt::LeftButton);
    form->listCombo->setCurrentIndex(1);
    Q_EMIT form->listCombo->activated(1);
    // The undo button follows the selected list: the second list has nothing to bring back yet.
    QVERIFY(!form->undoButton->isEnabled()); // nothing was deleted from this one
    QTest::mouseClick(form->deleteQuestionButton, Qt::LeftButton);
    QTest::mouseClick(form->deleteQuestionButton, Qt::LeftButton);
    form->listCombo->setCurrentIndex(0);
    Q_EMIT form->listCombo->activated(0);
    // Undo in the first list brings back only that list's deletion, not the two later ones from
    // the second list.
    QTest::mouseClick(form->undoButton, Qt::LeftButton);
    QCOMPARE(Bytes(first), firstBefore);
    CheckCounters(*form, 3, 1);
    QVERIFY(!form->undoButton->isEnabled());
    // The second list still has one question until its own undos are done.
    QCOMPARE(FStore->GetQuestionCount(1), 1);
    form->listCombo->setCurrentIndex(1);
    Q_EMIT form->listCombo->activated(1);
    QTest::mouseClick(form->undoButton, Qt::LeftButton);
    // Two undos restore both deletions of the second list, so its file is byte for byte as before.
    QTest::mouseClick(form->undoButton, Qt::LeftButton);
    QCOMPARE(Bytes(second), secondBefore);

    // A deleted list takes its deleted questions with it: a new list in its file starts with none.
    QTest::mouseClick(form->deleteQuestionButton, Qt::LeftButton);
    FMessages->Answers << true;
    QTest::mouseClick(form->deleteListButton, Qt::LeftButton);
    QCOMPARE(FMessages->Texts().last(),
             QStringLiteral("Текущий список «Второй» будет удалён вместе со всеми имеющимися в нём вопросами.\r\n"
                            "Вы действительно хотите удалить этот список вопросов?"));
    FActions << [](QDialog &dialog) {
        auto &dlg = static_cast<NewListDialog &>(dialog);
        TypeText(dlg.nameEdit, QStringLiteral("Новый"));
        QTest::mouseClick(dlg.saveButton, Qt::LeftButton);
    };
    QTest::mouseClick(form->newListButton, Qt::LeftButton);
    // The new list is stored in the same file name that the deleted list had.
    QCOMPARE(FStore->FileList()[1].FileName, second);
    // Although the file name is the same, the new list does not inherit the deleted list's undo
    // entries.
    QVERIFY(!form->undoButton->isEnabled());
}

void TestEditorWindow::allQuestionsShowsTheList()
{
    const int index = AddList(QStringLiteral("Сложение"), 2);
    AddPictured(index, 3);
    const auto form = Open();
    QVERIFY(form->allQuestionsButton->isEnabled());
    QCOMPARE(form->allQuestionsButton->toolTip(), QStringLiteral("Показать все вопросы списка таблицей (Ctrl+L)"));
    // The second question is made current, so the table must open with row 1 selected.
    QTest::mouseClick(form->nextButton, Qt::LeftButton);
    bool checked = false;
    FActions << [&](QDialog &dialog) {
        const AllQuestionsControls all = AllOf(dialog);
        QCOMPARE(all.dialog->windowTitle(), QStringLiteral("Все вопросы — Сложение"));
        QAbstractItemModel *model = all.questionGrid->model();
        QCOMPARE(model->rowCount(), 3);
        QStringList headers;
        for (int c = 0; c < model->columnCount(); ++c)
            headers << model->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(headers, (QStringList{"№", "Вопрос", "Верный ответ", "Неверные ответы", "Рисунок"}));
        // Row 2 is the third question: its number column is one-based, and its right and wrong
        // answers are in the next columns.
        QCOMPARE(model->index(2, 0).data().toInt(), 3);
        QCOMPARE(model->index(2, 1).data().toString(), TextOf(3));
        QCOMPARE(model->index(2, 2).data().toString(), AnswersOf(3).first());
        QCOMPARE(model->index(2, 3).data().toString(), AnswersOf(3).last());
        QCOMPARE(all.selectedRows(), QList<int>{1}); // the main window's current question
        for (QPushButton *button : all.dialog->findChildren<QPushButton *>())
            QVERIFY2(!button->toolTip().isEmpty(), qPrintable(button->objectName()));
        // Thumbnails are read after the table is shown, so the check waits until row 2 has one.
        QTRY_VERIFY(all.questionModel->hasThumbnail(2));
        const QStringList clipped = ClippedCaptions(all.dialog);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1String("; "))));
        SaveScreenshot(all.dialog, QStringLiteral("AllQuestionsDialog"));
        // Selecting row 2 in the table makes it the main window's current question once the dialog
        // closes.
        all.selectRows({2}, 2);
        checked = true;
    };
    Activate(form->window);
    // Ctrl+L opens the dialog a moment later, which is why checked is awaited instead of checked
    // at once.
    QTest::keyClick(form->window, Qt::Key_L, Qt::ControlModifier);
    QTRY_VERIFY(checked);
    QCOMPARE(FDialogsShown, QStringList{"AllQuestionsDialog"});
    CheckCounters(*form, 3, 2); // the main window goes on at the table's question
    SaveScreenshot(form->window, QStringLiteral("EditorWindow-strip"));
}

// A double click opens the question dialog for that question; the change is stored
// and shown in the table.
void TestEditorWindow::allQuestionsEdits()
{
    AddList(QStringLiteral("Список"), 3);
    const auto form = Open();
    QString shownText;
    FActions << [&](QDialog &dialog) {
        const AllQuestionsControls all = AllOf(dialog);
        QTableView *grid = all.questionGrid;
        // The cell in the question column of row 2 is used for the double click.
        const QRect cell = grid->visualRect(grid->model()->index(2, 1));
        // A double click as the system gives it: a click, then the second press.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        // The double click runs the question dialog through the seam inside this call, so the
        // changed text is in the table when it returns.
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QCOMPARE(grid->model()->index(2, 1).data().toString(), QStringLiteral("Другой?"));
        QCOMPARE(all.selectedRows(), QList<int>{2});
        all.selectRows({0}, 0);
        // Enter opens the current row's question; the third action only reads the text and saves
        // nothing.
        QTest::keyClick(grid, Qt::Key_Return); // Enter opens the question too
    };
    FActions << [&](QDialog &dialog) {
        shownText = static_cast<QuestionDialog &>(dialog).questionEdit->text();
        SaveQuestionAs(dialog, QStringLiteral("Другой?"), {"да", "нет"});
    };
    FActions << [&](QDialog &dialog) { shownText += static_cast<QuestionDialog &>(dialog).questionEdit->text(); };
    QTest::mouseClick(form->allQuestionsButton, Qt::LeftButton);
    QCOMPARE(FDialogsShown, (QStringList{"AllQuestionsDialog", "QuestionDialog", "QuestionDialog"}));
    // The first dialog showed question 3 and the second question 1, in that order.
    QCOMPARE(shownText, TextOf(3) + TextOf(1));
    QCOMPARE(TextsOf(*FStore, 0), (QStringList{TextOf(1), TextOf(2), QStringLiteral("Другой?")}));
}

// The keys of the table move, copy, delete and bring back; each change is in the file at once.
void TestEditorWindow::allQuestionsMovesCopiesDeletes()
{
    // Two questions with the standard picture and two with pictures of their own, so moves and
    // copies must also carry pictures.
    const int index = AddList(QStringLiteral("Список"), 2);
    AddPictured(index, 3);
    AddPictured(index, 4);
    const QString path = FStore->FileList()[index].FileName;
    const QByteArray before = Bytes(path);
    const auto form = Open();
    FActions << [&](QDialog &dialog) {
        const AllQuestionsControls all = AllOf(dialog);
        Activate(all.dialog);
        all.selectRows({0, 1}, 1);
        // With rows 0 and 1 selected, moving up and copying are both disabled; moving up because
        // row 0 is the first.
        QVERIFY(!all.moveUpButton->isEnabled() && all.moveDownButton->isEnabled() && !all.copyButton->isEnabled());
        // Ctrl+Down moves both selected rows down one place as a block, so question 3 ends up at
        // the top.
        PressIn(all, all.moveDownButton, Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(TextsOf(*FStore, 0), (QStringList{TextOf(3), TextOf(1), TextOf(2), TextOf(4)}));
        QCOMPARE(all.selectedRows(), (QList<int>{1, 2}));
        QCOMPARE(all.currentRow(), 2);
        PressIn(all, all.moveUpButton, Qt::Key_Up, Qt::ControlModifier);
        // Moving the block back up restores the file exactly.
        QCOMPARE(Bytes(path), before);

        all.selectRows({2}, 2);
        // Ctrl+D puts the copy right after the original and selects the copy.
        PressIn(all, all.copyButton, Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(TextsOf(*FStore, 0), (QStringList{TextOf(1), TextOf(2), TextOf(3), TextOf(3), TextOf(4)}));
        QCOMPARE(all.selectedRows(), QList<int>{3});
        // Deleting the copy restores the file exactly.
        PressIn(all, all.deleteButton, Qt::Key_Delete);
        QCOMPARE(Bytes(path), before);

        all.selectRows({0, 2, 3}, 0);
        // Three rows at a time are deleted, leaving only question 2.
        PressIn(all, all.deleteButton, Qt::Key_Delete);
        QCOMPARE(TextsOf(*FStore, 0), QStringList{TextOf(2)});
        QCOMPARE(all.questionGrid->model()->rowCount(), 1);
        QVERIFY(all.undoButton->isEnabled());
        for (int i = 0; i < 3; ++i)
            PressIn(all, all.undoButton, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Bytes(path), before);
        QCOMPARE(all.questionGrid->model()->rowCount(), 4);
        QCOMPARE(all.selectedRows(), QList<int>{3}); // the last one brought back
        // A fourth undo brings back the copy that was deleted earlier, so undo goes back past the
        // group deletion to the earlier one.
        PressIn(all, all.undoButton, Qt::Key_Z, Qt::ControlModifier); // the copy deleted before
        QCOMPARE(TextsOf(*FStore, 0), (QStringList{TextOf(1), TextOf(2), TextOf(3), TextOf(3), TextOf(4)}));
        QVERIFY(!all.undoButton->isEnabled());
    };
    QTest::mouseClick(form->allQuestionsButton, Qt::LeftButton);
    QCOMPARE(FDialogsShown, QStringList{"AllQuestionsDialog"});
    QVERIFY(FMessages->Texts().isEmpty());
    // The main window ends with five questions, and the last row that was brought back, row 3, is
    // current.
    CheckCounters(*form, 5, 3);
}

void TestEditorWindow::allQuestionsQuickPresses_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("to");
    // From the first place 29 presses down reach place 29 of 31.
    QTest::addRow("29 places down") << 0 << 1 << 29;
    // From the last place, 30, 29 presses up reach place 1.
    QTest::addRow("29 places up") << 30 << -1 << 1;
    // From place 20, the last 19 of the 29 presses find nothing below place 30 and leave the
    // question there.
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
    const int index = AddList(QStringLiteral("Длинный"), Count);
    const auto form = Open();
    FActions << [&](QDialog &dialog) {
        const AllQuestionsControls all = AllOf(dialog);
        Activate(all.dialog);
        all.selectRows({from}, from);
        // The presses follow each other with no wait, so none of them may be lost while an earlier
        // one is still being handled.
        for (int i = 0; i < Presses; ++i)
            QTest::keyClick(all.questionGrid, step > 0 ? Qt::Key_Down : Qt::Key_Up, Qt::ControlModifier);
        // The loop polls the file until the moved question sits at the expected place.
        QTRY_COMPARE(TextsOf(*FStore, index).indexOf(TextOf(from + 1)), to);
        QCOMPARE(all.selectedRows(), QList<int>{to});
        QCOMPARE(all.currentRow(), to);
    };
    QTest::mouseClick(form->allQuestionsButton, Qt::LeftButton);
    QCOMPARE(FDialogsShown, QStringList{"AllQuestionsDialog"});
    // Moves never add or lose a question: the list still has 31.
    QCOMPARE(TextsOf(*FStore, index).size(), Count);
    QVERIFY(FMessages->Texts().isEmpty());
}

// Pictures are read only for the rows shown, after the table has painted.
void TestEditorWindow::allQuestionsReadsShownPictures()
{
    const int index = AddList(QStringLiteral("Картинки"), 0);
    constexpr int Count = 80;
    // 80 questions, each with a picture of its own, far more than fit in the table.
    for (int n = 1; n <= Count; ++n)
        AddPictured(index, n);
    const auto form = Open();
    FActions << [&](QDialog &dialog) {
        const AllQuestionsControls all = AllOf(dialog);
        QTableView *grid = all.questionGrid;
        // The table reads the first rows' pictures after it has painted, so the check waits for
        // row 0's thumbnail.
        QTRY_VERIFY(all.questionModel->hasThumbnail(0));
        // The row at the bottom edge of the viewport plus one gives the number of rows visible.
        const int shown = grid->rowAt(grid->viewport()->height() - 1) + 1;
        // More than 3 and fewer than 40 rows must be visible, otherwise the checks below would
        // prove nothing.
        QVERIFY(shown > 3 && shown < Count / 2);
        QTRY_COMPARE(all.questionModel->thumbnailsWaiting(), 0);
        // At most one picture beyond the visible rows has been read.
        QVERIFY2(all.questionModel->picturesRead() <= shown + 1, qPrintable(QString::number(all.questionModel->picturesRead())));
        QVERIFY(!all.questionModel->hasThumbnail(Count - 1));
        // Scrolling to the end makes the last rows visible, so their pictures must now be read.
        grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
        QTRY_VERIFY(all.questionModel->hasThumbnail(Count - 1));
        QTRY_COMPARE(all.questionModel->thumbnailsWaiting(), 0);
        // The middle row was never visible, so its picture is never read.
        QVERIFY(!all.questionModel->hasThumbnail(Count / 2));
        SaveScreenshot(all.dialog, QStringLiteral("AllQuestionsDialog-pictures"));
    };
    QTest::mouseClick(form->allQuestionsButton, Qt::LeftButton);
    QCOMPARE(FDialogsShown, QStringList{"AllQuestionsDialog"});
}

// QTEST_MAIN creates the application object and runs every test slot; the moc file is included
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestEditorWindow)
#include "tst_edtmfrm.moc"
