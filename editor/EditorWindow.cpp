// The main window's frame: controls, start-up, keys, walking through the
// questions, help and about. Lists are handled in EditorWindowLists.cpp, questions in
// EditorWindowQuestions.cpp.
#include "editor/EditorWindow.h"
#include "editor/EditorAboutDialog.h"
#include "editor/FormUtils.h"
#include "editor/Glyphs.h"
#include "editor/EditorHelpDialog.h"
#include "platform/Messages.h"
#include "store/VEdUtils.h"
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
constexpr int ClientHeight = 410;
// The strip of the teacher's tools below the window's original controls.
constexpr int ToolStripHeight = 38;
constexpr int ListFontPixels = 12;
constexpr int MemoFontPixels = 13;
constexpr int LinkFontPixels = 12;
constexpr int CounterWidth = 127;
const QColor PreviewColour(198, 255, 198);
const QColor ButtonsColour(221, 238, 255);
const QColor InfoColour(255, 255, 232);
const QColor MemoColour(221, 238, 255);
const QString TenSpaces = QString(10, QLatin1Char(' '));

// The button's glyph is the artwork picture glyph.
QToolButton *MakeIconButton(QWidget *parent, const char *name, const char *glyph, int left, const QString &hint)
{
    QToolButton *button = Place(new QToolButton(parent), name, left, 18, 28, 25);
    button->setToolTip(hint);
    button->setIcon(GlyphIcon(QLatin1String(glyph)));
    button->setIconSize(QSize(16, 16));
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

QFrame *MakePanel(QWidget *parent, const char *name, int left, int top, int width, int height,
                  const QColor &colour, bool lowered)
{
    QFrame *panel = Place(new QFrame(parent), name, left, top, width, height);
    if (lowered) {
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setLineWidth(1);
    }
    SetBackground(panel, colour);
    return panel;
}

QPushButton *MakeButton(QWidget *parent, const QString &caption, const char *name, int left, int top, int width,
                        int height, const QString &hint = QString())
{
    QPushButton *button = Place(new QPushButton(caption, parent), name, left, top, width, height);
    button->setToolTip(hint);
    button->setEnabled(false);
    return button;
}

void SetTextColour(QWidget *widget, QPalette::ColorRole role, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

} // namespace

EditorWindow::EditorWindow(TListStore &Store, QWidget *parent) : QWidget(parent), FStore(Store)
{
    setObjectName(QStringLiteral("EditorWindow"));
    setWindowTitle(QStringLiteral("Редактор вопросов"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(PixelFont(QStringLiteral("Verdana"), FormFontPixels));
    setFixedSize(ClientWidth, ClientHeight + ToolStripHeight);
    CreateControls();
    CreateToolStrip();
    startUp();
}

EditorWindow::~EditorWindow()
{
    releaseResources();
}

void EditorWindow::CreateControls()
{
    listGroup = Place(new TGroupBox(this), "listGroup", 8, 16, 511, 57);
    listGroup->setTitle(QStringLiteral("Список вопросов"));
    listCombo = Place(new QComboBox(listGroup), "listCombo", 8, 20, 332, 23);
    listCombo->setFont(PixelFont(QStringLiteral("Arial"), ListFontPixels));
    QPalette listPalette = listCombo->palette();
    listPalette.setColor(QPalette::Base, Qt::white);
    listPalette.setColor(QPalette::Text, Qt::black);
    listCombo->setPalette(listPalette);
    SetListPopup(listCombo);
    newListButton = MakeIconButton(listGroup, "newListButton", "BBtnNewKind", 350, QStringLiteral("Создать новый список вопросов"));
    importButton = MakeIconButton(listGroup, "importButton", "BBtnImport", 381, QStringLiteral("Импорт"));
    exportButton = MakeIconButton(listGroup, "exportButton", "BBtnExport", 413, QStringLiteral("Экспорт"));
    deleteListButton = MakeIconButton(listGroup, "deleteListButton", "BBtnDelKind", 444, QStringLiteral("Удалить текущий список вопросов"));
    commentButton = MakeIconButton(listGroup, "commentButton", "BBtnCmt", 475, QStringLiteral("Комментарий"));
    exportButton->setEnabled(false);
    deleteListButton->setEnabled(false);
    commentButton->setEnabled(false);

    questionPanel = MakePanel(this, "questionPanel", 8, 89, 353, 274, PreviewColour, true);
    questionViewLabel = PlaceLabel(new QLabel(QStringLiteral("Текущий вопрос:"), questionPanel), "questionViewLabel", 8, 8);
    questionView = Place(new QPlainTextEdit(questionPanel), "questionView", 8, 24, 337, 201);
    questionView->setReadOnly(true);
    questionView->setFocusPolicy(Qt::NoFocus);
    questionView->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    questionView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    questionView->setFont(PixelFont(QStringLiteral("Verdana"), MemoFontPixels));
    SetTextColour(questionView, QPalette::Base, MemoColour);
    SetTextColour(questionView, QPalette::Text, Qt::blue);
    previewButton = MakeButton(questionPanel, QStringLiteral("Просмотр"), "previewButton", 8, 234, 89, 25,
                            QStringLiteral("Просмотр текущего вопроса"));
    editQuestionButton = MakeButton(questionPanel, QStringLiteral("Изменить..."), "editQuestionButton", 136, 234, 97, 25,
                         QStringLiteral("Изменить текущий вопрос"));
    deleteQuestionButton = MakeButton(questionPanel, QStringLiteral("Удалить"), "deleteQuestionButton", 248, 234, 97, 25,
                         QStringLiteral("Удалить текущий вопрос"));

    buttonPanel = MakePanel(this, "buttonPanel", 368, 89, 150, 274, ButtonsColour, true);
    counterPanel = MakePanel(buttonPanel, "counterPanel", 8, 8, 135, 113, InfoColour, false);
    const QFont counterFont = PixelFont(QStringLiteral("Arial"), ListFontPixels);
    questionCountLabel = PlaceLabel(new QLabel(TenSpaces, counterPanel), "questionCountLabel", 8, 16);
    questionCountLabel->setFont(counterFont);
    questionCountLabel->resize(CounterWidth, questionCountLabel->sizeHint().height());
    currentQuestionLabel = PlaceLabel(new QLabel(TenSpaces, counterPanel), "currentQuestionLabel", 8, 42);
    currentQuestionLabel->setFont(counterFont);
    currentQuestionLabel->resize(CounterWidth, currentQuestionLabel->sizeHint().height());
    addQuestionButton = MakeButton(buttonPanel, QStringLiteral("Добавить вопрос..."), "addQuestionButton", 8, 144, 134, 25);
    nextButton = MakeButton(buttonPanel, QStringLiteral("Следующий"), "nextButton", 8, 198, 134, 25);
    previousButton = MakeButton(buttonPanel, QStringLiteral("Предыдущий"), "previousButton", 8, 234, 134, 25);

    const QFont linkFont = PixelFont(QStringLiteral("Verdana"), LinkFontPixels);
    helpLink = new LinkLabel(QStringLiteral("Справка"), this);
    helpLink->setFont(linkFont);
    PlaceLabel(helpLink, "helpLink", 352, 378);
    SetTextColour(helpLink, QPalette::WindowText, Qt::blue);
    aboutLink = new LinkLabel(QStringLiteral("О программе"), this);
    aboutLink->setFont(linkFont);
    PlaceLabel(aboutLink, "aboutLink", 432, 378);
    SetTextColour(aboutLink, QPalette::WindowText, Qt::blue);

    const QString listFilter = QStringLiteral("Файлы редактора (*.vqe)|*.vqe");
    importDialog = {FileDialogRequest::Open, listFilter, QStringLiteral("vqe")};
    exportDialog = {FileDialogRequest::Save, listFilter, QStringLiteral("vqe")};

    const QList<QWidget *> tabOrder = {listCombo, newListButton, importButton, exportButton, deleteListButton, commentButton,
                                       previewButton, editQuestionButton, deleteQuestionButton, addQuestionButton, nextButton, previousButton};
    for (qsizetype i = 0; i + 1 < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i], tabOrder[i + 1]);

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
    connect(helpLink, &LinkLabel::Clicked, this, &EditorWindow::showHelp);
    connect(aboutLink, &LinkLabel::Clicked, this, &EditorWindow::showAbout);
}

void EditorWindow::CreateToolStrip()
{
    toolStrip = MakePanel(this, "toolStrip", 0, ClientHeight, ClientWidth, ToolStripHeight, ButtonsColour, false);
    auto *row = new QHBoxLayout(toolStrip);
    row->setContentsMargins(8, 6, 8, 7);
    row->setSpacing(6);
    row->addStretch(1);
    undoButton = AddToolStripButton("undoButton", QStringLiteral("Вернуть"),
                                  QStringLiteral("Вернуть последний удалённый вопрос на его место"),
                                  QKeySequence(Qt::CTRL | Qt::Key_Z));
    allQuestionsButton = AddToolStripButton("allQuestionsButton", QStringLiteral("Все вопросы"),
                                 QStringLiteral("Показать все вопросы списка таблицей"), QKeySequence(Qt::CTRL | Qt::Key_L));
    connect(undoButton, &QPushButton::clicked, this, &EditorWindow::restoreLastDeleted);
    connect(allQuestionsButton, &QPushButton::clicked, this, &EditorWindow::showAllQuestions);
    CreateTextButton();
    printButton = AddToolStripButton("printButton", QStringLiteral("Печать"),
                                   QStringLiteral("Напечатать список как рабочий лист с ключом ответов"),
                                   QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(printButton, &QPushButton::clicked, this, &EditorWindow::printList);
    resultsButton = AddToolStripButton("resultsButton", QStringLiteral("Результаты"),
                                     QStringLiteral("Результаты учеников из журнала «Вельмо»"));
    resultsButton->setEnabled(true);
    connect(resultsButton, &QPushButton::clicked, this, &EditorWindow::showResults);
}

QPushButton *EditorWindow::AddToolStripButton(const char *name, const QString &caption, const QString &hint,
                                           const QKeySequence &shortcut)
{
    auto *row = static_cast<QHBoxLayout *>(toolStrip->layout());
    QPushButton *button = MakeToolButton(toolStrip, name, caption, hint, shortcut);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setEnabled(false);
    row->insertWidget(row->count() - 1, button); // before the closing stretch
    return button;
}

void EditorWindow::startUp()
{
    // One step decides whether another editor runs: of two editors started at
    // the same instant, exactly one goes on.
    bool anotherRuns = false;
    FMutex = CreateNamedMutex(QLatin1String(EditorMutexName), &anotherRuns);
    if (anotherRuns) {
        ShowWarning(QStringLiteral("Один экземпляр программы уже запущен."));
        FStartRefused = true;
        return;
    }
    if (MutexExists(QLatin1String(PupilMutexName))) {
        ShowWarning(QStringLiteral("Обнаружено, что в данный момент запущена программа \"Вельмо\",\r\n"
                                   "которую необходимо закрыть прежде чем запустить редактор вопросов."));
        FStartRefused = true;
        return;
    }
    FQuestions = std::make_unique<EditedList>();
    QStringList warnings;
    try {
        FStore.RefreshFileList(false, warnings);
    } catch (const EVelmoError &error) {
        warnings.append(error.Message()); // the lists read so far are offered
    }
    for (const QString &warning : std::as_const(warnings))
        ShowWarning(warning);
    FillListNames();
    if (listCombo->count() > 0)
        SelectList(0);
    UpdateListButtons();
}

void EditorWindow::releaseResources()
{
    FQuestions.reset();
    FMutex.reset();
}

void EditorWindow::handleKey(QKeyEvent *event)
{
    const Qt::KeyboardModifiers held = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (held == Qt::NoModifier && event->key() == Qt::Key_F1 && helpLink->isEnabled())
        showHelp();
    else if (held == Qt::NoModifier && event->key() == Qt::Key_F12 && aboutLink->isEnabled())
        showAbout();
    else
        QWidget::keyPressEvent(event);
}

// ---------------------------------------------------------------------------
// The selected list and the current question

void EditorWindow::UpdateListButtons()
{
    showSelectedList();
    const bool selected = listCombo->currentIndex() >= 0;
    deleteListButton->setEnabled(selected);
    addQuestionButton->setEnabled(selected);
    commentButton->setEnabled(selected);
    exportButton->setEnabled(selected);
    allQuestionsButton->setEnabled(selected);
    exportTextAction->setEnabled(selected);
}

void EditorWindow::showSelectedList()
{
    if (FStartRefused || !FQuestions)
        return;
    if (listCombo->currentIndex() >= 0)
        LoadSelectedList();
    FCurIndex = FQuestions->Count() > 0 ? 0 : -1;
    ShowCurrentQuestion();
}

void EditorWindow::LoadSelectedList()
{
    try {
        FQuestions->Open(SelectedList().FileName);
    } catch (const EVelmoError &error) {
        FQuestions->Clear();
        ShowWarning(error.Message());
    }
}

const TEdtFileInfo &EditorWindow::SelectedList() const
{
    return FStore.FileList().at(listCombo->currentIndex());
}

const QString &EditorWindow::SelectedListName() const
{
    return SelectedList().Info.Name;
}

void EditorWindow::ShowCurrentQuestion()
{
    questionView->clear();
    questionCountLabel->setText(QStringLiteral("Кол-во вопросов: %1").arg(FQuestions->Count()));
    currentQuestionLabel->setText(FCurIndex >= 0 ? QStringLiteral("Текущий вопрос: %1").arg(FCurIndex + 1) : QString());
    const bool current = FCurIndex >= 0;
    previewButton->setEnabled(current);
    editQuestionButton->setEnabled(current);
    deleteQuestionButton->setEnabled(current);
    previousButton->setEnabled(FCurIndex > 0);
    nextButton->setEnabled(FCurIndex < FQuestions->Count() - 1);
    undoButton->setEnabled(CanUndoDelete());
    printButton->setEnabled(current);
    if (!current)
        return;
    try {
        questionView->setPlainText(FQuestions->Items(FCurIndex).Text);
    } catch (const EVelmoError &error) {
        ShowWarning(error.Message());
    }
}

void EditorWindow::showPreviousQuestion()
{
    --FCurIndex;
    ShowCurrentQuestion();
}

void EditorWindow::showNextQuestion()
{
    ++FCurIndex;
    ShowCurrentQuestion();
}

// ---------------------------------------------------------------------------
// Help and about

void EditorWindow::showHelp()
{
    EditorHelpDialog form(this);
    ExecModal(form);
}

void EditorWindow::showAbout()
{
    EditorAboutDialog form(this);
    ExecModal(form);
}
