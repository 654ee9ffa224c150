// The main window's frame: controls, start-up, keys, walking through the
// questions, help and about. Lists are handled in EditorWindowLists.cpp, questions in
// EditorWindowQuestions.cpp.
#include "editor/EditorWindow.h"
#include "editor/EditorAboutDialog.h"
#include "editor/FormUtils.h"
#include "editor/Glyphs.h"
#include "editor/EditorHelpDialog.h"
#include "platform/Messages.h"
#include "store/ListStore.h"
#include "ui/GroupBox.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

constexpr int ClientWidth = 526;
// The window's real height adds two tool strips under this area: 410 + 2 × 38 = 486 pixels.
constexpr int ClientHeight = 410;
// The strip of the teacher's tools below the window's original controls.
constexpr int ToolStripHeight = 38;
constexpr int ListFontPixels = 12;
constexpr int QuestionViewFontPixels = 13;
constexpr int LinkFontPixels = 12;
constexpr int CounterWidth = 127;
const QColor PreviewColour(198, 255, 198);
const QColor ButtonsColour(221, 238, 255);
const QColor InfoColour(255, 255, 232);
const QColor QuestionViewColour(221, 238, 255);
// The counter labels start with this blank text until showCurrentQuestion puts the counts in.
const QString TenSpaces = QString(10, QLatin1Char(' '));

// The button's glyph is the artwork picture glyph.
QToolButton *makeIconButton(QWidget *parent, const char *name, const char *glyph, int left, const QString &hint)
{
    // Every icon button sits at the same height inside the list group, 28×25 pixels, so only its
    // left edge differs.
    QToolButton *button = place(new QToolButton(parent), name, left, 18, 28, 25);
    button->setToolTip(hint);
    button->setIcon(glyphIcon(QLatin1String(glyph)));
    button->setIconSize(QSize(16, 16));
    button->setFocusPolicy(Qt::StrongFocus);
    button->setAccessibleName(hint); // an icon alone says nothing to a screen reader
    return button;
}

// A lowered panel gets a one-pixel sunken frame; otherwise the panel is flat, and only its
// background colour marks it out.
QFrame *makePanel(QWidget *parent, const char *name, int left, int top, int width, int height,
                  const QColor &colour, bool lowered)
{
    QFrame *panel = place(new QFrame(parent), name, left, top, width, height);
    if (lowered) {
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setLineWidth(1);
    }
    setBackground(panel, colour);
    return panel;
}

// Buttons start disabled; updateListButtons and showCurrentQuestion turn them on once there is a
// list or a current question.
QPushButton *makeButton(QWidget *parent, const QString &caption, const char *name, int left, int top, int width,
                        int height, const QString &hint = QString())
{
    QPushButton *button = place(new QPushButton(caption, parent), name, left, top, width, height);
    button->setToolTip(hint);
    button->setEnabled(false);
    return button;
}

// Copies the widget's palette, changes the one role and sets it back, so the other roles keep
// their values.
void setTextColour(QWidget *widget, QPalette::ColorRole role, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

} // namespace

EditorWindow::EditorWindow(ListStore &store, SceneArtwork &artwork, QWidget *parent)
    : QWidget(parent), m_store(store), m_artwork(artwork), m_document(std::make_unique<ListDocument>(store))
{
    setObjectName(QStringLiteral("EditorWindow"));
    setWindowTitle(QStringLiteral("Редактор вопросов"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(pixelFont(QStringLiteral("Verdana"), FormFontPixels));
    setFixedSize(ClientWidth, ClientHeight + 2 * ToolStripHeight);
    // The order matters: updateListButtons and showCurrentQuestion touch buttons from all three
    // builders (undo, print, rename, trash, the text action), so all of them must exist before
    // startUp can make the document emit its signals.
    createControls();
    createToolStrip();
    createListStrip();
    // The document's errors are shown as warnings and nothing else happens; the window stays as it
    // was.
    connect(m_document.get(), &ListDocument::failed, this, [](const QString &message) { showWarning(message); });
    connect(m_document.get(), &ListDocument::listsChanged, this, &EditorWindow::showLists);
    // Each document change runs updateListButtons, which ends in showCurrentQuestion, so one
    // signal refreshes both the list-level and the question-level controls.
    connect(m_document.get(), &ListDocument::changed, this, &EditorWindow::updateListButtons);
    startUp();
}

EditorWindow::~EditorWindow()
{
    // The document goes first and the single-instance mutex second, so the mutex is held for as
    // long as the document exists.
    releaseResources();
}

void EditorWindow::createControls()
{
    listGroup = place(new GroupBox(this), "listGroup", 8, 16, 511, 57);
    listGroup->setTitle(QStringLiteral("Список вопросов"));
    listCombo = place(new QComboBox(listGroup), "listCombo", 8, 20, 332, 23);
    listCombo->setFont(pixelFont(QStringLiteral("Arial"), ListFontPixels));
    QPalette listPalette = listCombo->palette();
    listPalette.setColor(QPalette::Base, Qt::white);
    listPalette.setColor(QPalette::Text, Qt::black);
    listCombo->setPalette(listPalette);
    setListPopup(listCombo);
    newListButton = makeIconButton(listGroup, "newListButton", "BBtnNewKind", 350, QStringLiteral("Создать новый список вопросов"));
    importButton = makeIconButton(listGroup, "importButton", "BBtnImport", 381, QStringLiteral("Импорт"));
    exportButton = makeIconButton(listGroup, "exportButton", "BBtnExport", 413, QStringLiteral("Экспорт"));
    deleteListButton = makeIconButton(listGroup, "deleteListButton", "BBtnDelKind", 444, QStringLiteral("Удалить текущий список вопросов"));
    commentButton = makeIconButton(listGroup, "commentButton", "BBtnCmt", 475, QStringLiteral("Комментарий"));
    // newListButton and importButton stay enabled, because they need no open list; the other three
    // wait for updateListButtons.
    exportButton->setEnabled(false);
    deleteListButton->setEnabled(false);
    commentButton->setEnabled(false);

    questionPanel = makePanel(this, "questionPanel", 8, 89, 353, 274, PreviewColour, true);
    questionViewLabel = placeLabel(new QLabel(QStringLiteral("Текущий вопрос:"), questionPanel), "questionViewLabel", 8, 8);
    // The question view only shows text. It is read-only, takes no focus and stays out of the tab
    // order, so keyboard focus moves between the buttons only.
    questionView = place(new QPlainTextEdit(questionPanel), "questionView", 8, 24, 337, 201);
    questionView->setReadOnly(true);
    questionView->setFocusPolicy(Qt::NoFocus);
    // Lines wrap at the view's width, which is why the horizontal scroll bar is switched off.
    questionView->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    questionView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    questionView->setFont(pixelFont(QStringLiteral("Verdana"), QuestionViewFontPixels));
    setTextColour(questionView, QPalette::Base, QuestionViewColour);
    setTextColour(questionView, QPalette::Text, Qt::blue);
    previewButton = makeButton(questionPanel, QStringLiteral("Просмотр"), "previewButton", 8, 234, 89, 25,
                            QStringLiteral("Просмотр текущего вопроса"));
    editQuestionButton = makeButton(questionPanel, QStringLiteral("Изменить..."), "editQuestionButton", 136, 234, 97, 25,
                         QStringLiteral("Изменить текущий вопрос"));
    deleteQuestionButton = makeButton(questionPanel, QStringLiteral("Удалить"), "deleteQuestionButton", 248, 234, 97, 25,
                         QStringLiteral("Удалить текущий вопрос"));

    buttonPanel = makePanel(this, "buttonPanel", 368, 89, 150, 274, ButtonsColour, true);
    counterPanel = makePanel(buttonPanel, "counterPanel", 8, 8, 135, 113, InfoColour, false);
    const QFont counterFont = pixelFont(QStringLiteral("Arial"), ListFontPixels);
    questionCountLabel = placeLabel(new QLabel(TenSpaces, counterPanel), "questionCountLabel", 8, 16);
    questionCountLabel->setFont(counterFont);
    // The label keeps its height from the blank text but gets the fixed counter width, so longer
    // counts such as "Кол-во вопросов: 120" are not cut off.
    questionCountLabel->resize(CounterWidth, questionCountLabel->sizeHint().height());
    currentQuestionLabel = placeLabel(new QLabel(TenSpaces, counterPanel), "currentQuestionLabel", 8, 42);
    currentQuestionLabel->setFont(counterFont);
    currentQuestionLabel->resize(CounterWidth, currentQuestionLabel->sizeHint().height());
    addQuestionButton = makeButton(buttonPanel, QStringLiteral("Добавить вопрос..."), "addQuestionButton", 8, 144, 134, 25);
    nextButton = makeButton(buttonPanel, QStringLiteral("Следующий"), "nextButton", 8, 198, 134, 25);
    previousButton = makeButton(buttonPanel, QStringLiteral("Предыдущий"), "previousButton", 8, 234, 134, 25);

    const QFont linkFont = pixelFont(QStringLiteral("Verdana"), LinkFontPixels);
    helpLink = new LinkLabel(QStringLiteral("Справка"), this);
    helpLink->setFont(linkFont);
    placeLabel(helpLink, "helpLink", 352, 378);
    setTextColour(helpLink, QPalette::WindowText, Qt::blue);
    aboutLink = new LinkLabel(QStringLiteral("О программе"), this);
    aboutLink->setFont(linkFont);
    placeLabel(aboutLink, "aboutLink", 432, 378);
    setTextColour(aboutLink, QPalette::WindowText, Qt::blue);

    const QString listFilter = QStringLiteral("Файлы редактора (*.vqe)|*.vqe");
    // Import and export use the same filter and default suffix; only the open/save kind differs.
    importDialog = {FileDialogRequest::Open, listFilter, QStringLiteral("vqe")};
    exportDialog = {FileDialogRequest::Save, listFilter, QStringLiteral("vqe")};

    const QList<QWidget *> tabOrder = {listCombo, newListButton, importButton, exportButton, deleteListButton, commentButton,
                                       previewButton, editQuestionButton, deleteQuestionButton, addQuestionButton, nextButton, previousButton};
    // Chains each widget to the next one: 12 widgets give 11 setTabOrder calls, and i + 1 < size
    // stops before the last pair would read past the end.
    for (qsizetype i = 0; i + 1 < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i], tabOrder[i + 1]);

    // activated fires only when the user picks an item, so the setCurrentIndex in showLists does
    // not open the list a second time.
    connect(listCombo, &QComboBox::activated, this, &EditorWindow::showSelectedList);
    connect(newListButton, &QToolButton::clicked, this, &EditorWindow::createList);
    connect(importButton, &QToolButton::clicked, this, &EditorWindow::importList);
    connect(exportButton, &QToolButton::clicked, this, &EditorWindow::exportList);
    connect(deleteListButton, &QToolButton::clicked, this, &EditorWindow::deleteList);
    connect(commentButton, &QToolButton::clicked, this, &EditorWindow::showListComment);
    connect(previewButton, &QPushButton::clicked, this, &EditorWindow::previewQuestion);
    connect(editQuestionButton, &QPushButton::clicked, this, &EditorWindow::editCurrentQuestion);
    connect(deleteQuestionButton, &QPushButton::clicked, this, &EditorWindow::deleteCurrentQuestion);
    connect(addQuestionButton, &QPushButton::clicked, this, &EditorWindow::addQuestion);
    connect(nextButton, &QPushButton::clicked, this, &EditorWindow::showNextQuestion);
    connect(previousButton, &QPushButton::clicked, this, &EditorWindow::showPreviousQuestion);
    connect(helpLink, &LinkLabel::clicked, this, &EditorWindow::showHelp);
    connect(aboutLink, &LinkLabel::clicked, this, &EditorWindow::showAbout);
}

// The tool strip sits right under the original client area, at y = 410, across the window's full
// width.
void EditorWindow::createToolStrip()
{
    toolStrip = makePanel(this, "toolStrip", 0, ClientHeight, ClientWidth, ToolStripHeight, ButtonsColour, false);
    auto *row = new QHBoxLayout(toolStrip);
    row->setContentsMargins(8, 6, 8, 7);
    row->setSpacing(6);
    // The stretch is added first; addToolStripButton then inserts each button just before the
    // layout's last item, so buttons keep the order they are added in and the stretch stays last.
    row->addStretch(1);
    undoButton = addToolStripButton("undoButton", QStringLiteral("Вернуть"),
                                  QStringLiteral("Вернуть последний удалённый вопрос на его место"),
                                  QKeySequence(Qt::CTRL | Qt::Key_Z));
    allQuestionsButton = addToolStripButton("allQuestionsButton", QStringLiteral("Все вопросы"),
                                 QStringLiteral("Показать все вопросы списка таблицей"), QKeySequence(Qt::CTRL | Qt::Key_L));
    connect(undoButton, &QPushButton::clicked, this, &EditorWindow::restoreLastDeleted);
    connect(allQuestionsButton, &QPushButton::clicked, this, &EditorWindow::showAllQuestions);
    createTextButton();
    printButton = addToolStripButton("printButton", QStringLiteral("Печать"),
                                   QStringLiteral("Напечатать список как рабочий лист с ключом ответов"),
                                   QKeySequence(Qt::CTRL | Qt::Key_P));
    // A lambda is used because clicked passes a checked flag, which would otherwise land in
    // printList's selectedOnly; here the default is always used.
    connect(printButton, &QPushButton::clicked, this, [this] { printList(); });
    resultsButton = addToolStripButton("resultsButton", QStringLiteral("Результаты"),
                                     QStringLiteral("Результаты учеников из журнала «Вельмо»"));
    // Results need no open list, so this button is turned on at once, unlike the strip's other
    // buttons.
    resultsButton->setEnabled(true);
    connect(resultsButton, &QPushButton::clicked, this, &EditorWindow::showResults);
    // The class button is added last, so it comes after all the other tool buttons in the row.
    createClassButton();
}

void EditorWindow::createListStrip()
{
    // The list strip sits below the tool strip, at y = 410 + 38 = 448.
    listStrip = makePanel(this, "listStrip", 0, ClientHeight + ToolStripHeight, ClientWidth, ToolStripHeight, ButtonsColour,
                          false);
    auto *row = new QHBoxLayout(listStrip);
    row->setContentsMargins(8, 0, 8, 7);
    row->setSpacing(6);
    // Here the stretch comes before widgets that are appended, so rename and trash end up at the
    // strip's right end.
    row->addStretch(1);
    renameButton = makeToolButton(listStrip, "renameButton", QStringLiteral("Переименовать…"),
                                  QStringLiteral("Переименовать текущий список вопросов"), QKeySequence(Qt::Key_F2));
    trashButton = makeToolButton(listStrip, "trashButton", QStringLiteral("Корзина"),
                                 QStringLiteral("Удалённые вопросы и списки: вернуть их"), QKeySequence());
    for (QPushButton *button : {renameButton, trashButton}) {
        button->setFocusPolicy(Qt::StrongFocus);
        button->setEnabled(false);
        row->addWidget(button);
    }
    connect(renameButton, &QPushButton::clicked, this, &EditorWindow::renameList);
    connect(trashButton, &QPushButton::clicked, this, &EditorWindow::showTrash);
}

QPushButton *EditorWindow::addToolStripButton(const char *name, const QString &caption, const QString &hint,
                                           const QKeySequence &shortcut)
{
    // This relies on createToolStrip having given toolStrip its QHBoxLayout before any button is
    // added; on any other widget or layout type the cast is invalid.
    auto *row = static_cast<QHBoxLayout *>(toolStrip->layout());
    QPushButton *button = makeToolButton(toolStrip, name, caption, hint, shortcut);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setEnabled(false);
    // With only the stretch in the row, count() - 1 is 0, so the first button goes in front of it
    // and each later one right after the one before.
    row->insertWidget(row->count() - 1, button); // before the closing stretch
    return button;
}

void EditorWindow::startUp()
{
    // One step decides whether another editor runs: of two editors started at
    // the same instant, exactly one goes on.
    bool anotherRuns = false;
    // The handle is kept in m_mutex for the window's lifetime; releasing it is what lets a later
    // editor start.
    m_mutex = createNamedMutex(EditorMutexName, &anotherRuns);
    if (anotherRuns) {
        showWarning(QStringLiteral("Один экземпляр программы уже запущен."));
        // m_startRefused also blocks showSelectedList, so a refused window never opens a list.
        m_startRefused = true;
        return;
    }
    // The pupil program is only checked for here, by whether its mutex exists; this window does
    // not hold that mutex.
    if (mutexExists(PupilMutexName)) {
        showWarning(QStringLiteral("Обнаружено, что в данный момент запущена программа \"Вельмо\",\r\n"
                                   "которую необходимо закрыть прежде чем запустить редактор вопросов."));
        m_startRefused = true;
        return;
    }
    // Lists are loaded only after both checks pass; the window's controls are filled by the
    // signals this call sets off.
    m_document->refreshLists();
}

void EditorWindow::releaseResources()
{
    m_document.reset();
    m_mutex.reset();
}

void EditorWindow::handleKey(QKeyEvent *event)
{
    // Only Shift, Ctrl and Alt count, so other modifier flags such as the keypad flag do not stop
    // F1 or F12; Shift+F1, for example, goes on to QWidget.
    const Qt::KeyboardModifiers held = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    // The link's enabled state decides whether its key works, so turning a link off also turns off
    // its shortcut.
    if (held == Qt::NoModifier && event->key() == Qt::Key_F1 && helpLink->isEnabled())
        showHelp();
    else if (held == Qt::NoModifier && event->key() == Qt::Key_F12 && aboutLink->isEnabled())
        showAbout();
    else
        QWidget::keyPressEvent(event);
}

// ---------------------------------------------------------------------------
// The selected list and the current question

void EditorWindow::showLists()
{
    QStringList names;
    m_store.getListNames(names);
    // The combo box is rebuilt from the store each time, then given the document's list index; an
    // index of -1 leaves nothing selected.
    listCombo->clear();
    listCombo->addItems(names);
    listCombo->setCurrentIndex(m_document->listIndex());
}

void EditorWindow::updateListButtons()
{
    // Every list-level control follows whether a list is open. The trash alone follows whether the
    // document holds any deleted items, so it can be on with no list open.
    const bool selected = m_document->hasList();
    deleteListButton->setEnabled(selected);
    addQuestionButton->setEnabled(selected);
    commentButton->setEnabled(selected);
    exportButton->setEnabled(selected);
    allQuestionsButton->setEnabled(selected);
    exportTextAction->setEnabled(selected);
    renameButton->setEnabled(selected);
    trashButton->setEnabled(!m_document->deleted().items().isEmpty());
    // The class menu actions depend on the open list too, so they are refreshed along with the
    // buttons.
    updateClassActions();
    // Called last, so the question-level buttons are worked out after the list-level ones.
    showCurrentQuestion();
}

void EditorWindow::showSelectedList()
{
    if (m_startRefused || !m_document)
        return;
    m_document->openList(listCombo->currentIndex());
}

void EditorWindow::showCurrentQuestion()
{
    const int current = m_document->current();
    const int count = m_document->count();
    questionView->clear();
    questionCountLabel->setText(QStringLiteral("Кол-во вопросов: %1").arg(count));
    // The number shown starts at 1: current 0 is shown as "Текущий вопрос: 1", and with no current
    // question (-1) the label is empty.
    currentQuestionLabel->setText(current >= 0 ? QStringLiteral("Текущий вопрос: %1").arg(current + 1) : QString());
    previewButton->setEnabled(current >= 0);
    editQuestionButton->setEnabled(current >= 0);
    deleteQuestionButton->setEnabled(current >= 0);
    // Example with 3 questions: at current 0 only next is on, at 2 only previous is on. An empty
    // list (current -1, count 0) turns both off, since -1 < -1 is false.
    previousButton->setEnabled(current > 0);
    nextButton->setEnabled(current < count - 1);
    undoButton->setEnabled(m_document->canUndo());
    printButton->setEnabled(current >= 0);
    // With no current question the view stays empty and nothing is read from the document.
    if (current < 0)
        return;
    try {
        // Reading the question can throw VelmoError. The buttons have already been enabled by
        // then, so after a failure they stay on while the view stays empty.
        questionView->setPlainText(m_document->questions().question(current).text);
    } catch (const VelmoError &error) {
        showWarning(error.message());
    }
}

void EditorWindow::showPreviousQuestion()
{
    // The previous button is off at question 0, so this normally moves from a question that has
    // one before it.
    m_document->goTo(m_document->current() - 1);
}

void EditorWindow::showNextQuestion()
{
    m_document->goTo(m_document->current() + 1);
}

// ---------------------------------------------------------------------------
// Help and about

void EditorWindow::showHelp()
{
    // The dialog lives on the stack and is destroyed when execModal returns, so each F1 or click
    // builds a fresh one.
    EditorHelpDialog form(this);
    execModal(form);
}

void EditorWindow::showAbout()
{
    EditorAboutDialog form(this);
    execModal(form);
}
