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

QToolButton *MakeIconButton(QWidget *parent, const char *name, int left, const QString &hint)
{
    QToolButton *button = Place(new QToolButton(parent), name, left, 18, 28, 25);
    button->setToolTip(hint);
    button->setIcon(GlyphIcon(QLatin1String(name)));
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
    setObjectName(QStringLiteral("EdtMForm"));
    setWindowTitle(QStringLiteral("Редактор вопросов"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(PixelFont(QStringLiteral("Verdana"), FormFontPixels));
    setFixedSize(ClientWidth, ClientHeight + ToolStripHeight);
    CreateControls();
    CreateToolStrip();
    FormCreate();
}

EditorWindow::~EditorWindow()
{
    FormDestroy();
}

void EditorWindow::CreateControls()
{
    GBKind = Place(new TGroupBox(this), "GBKind", 8, 16, 511, 57);
    GBKind->setTitle(QStringLiteral("Список вопросов"));
    CBTKind = Place(new QComboBox(GBKind), "CBTKind", 8, 20, 332, 23);
    CBTKind->setFont(PixelFont(QStringLiteral("Arial"), ListFontPixels));
    QPalette listPalette = CBTKind->palette();
    listPalette.setColor(QPalette::Base, Qt::white);
    listPalette.setColor(QPalette::Text, Qt::black);
    CBTKind->setPalette(listPalette);
    SetListPopup(CBTKind);
    BBtnNewKind = MakeIconButton(GBKind, "BBtnNewKind", 350, QStringLiteral("Создать новый список вопросов"));
    BBtnImport = MakeIconButton(GBKind, "BBtnImport", 381, QStringLiteral("Импорт"));
    BBtnExport = MakeIconButton(GBKind, "BBtnExport", 413, QStringLiteral("Экспорт"));
    BBtnDelKind = MakeIconButton(GBKind, "BBtnDelKind", 444, QStringLiteral("Удалить текущий список вопросов"));
    BBtnCmt = MakeIconButton(GBKind, "BBtnCmt", 475, QStringLiteral("Комментарий"));
    BBtnExport->setEnabled(false);
    BBtnDelKind->setEnabled(false);
    BBtnCmt->setEnabled(false);

    PnlPrev = MakePanel(this, "PnlPrev", 8, 89, 353, 274, PreviewColour, true);
    Label1 = PlaceLabel(new QLabel(QStringLiteral("Текущий вопрос:"), PnlPrev), "Label1", 8, 8);
    MemoTsk = Place(new QPlainTextEdit(PnlPrev), "MemoTsk", 8, 24, 337, 201);
    MemoTsk->setReadOnly(true);
    MemoTsk->setFocusPolicy(Qt::NoFocus);
    MemoTsk->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    MemoTsk->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MemoTsk->setFont(PixelFont(QStringLiteral("Verdana"), MemoFontPixels));
    SetTextColour(MemoTsk, QPalette::Base, MemoColour);
    SetTextColour(MemoTsk, QPalette::Text, Qt::blue);
    BBtnShPrev = MakeButton(PnlPrev, QStringLiteral("Просмотр"), "BBtnShPrev", 8, 234, 89, 25,
                            QStringLiteral("Просмотр текущего вопроса"));
    BBtnEdt = MakeButton(PnlPrev, QStringLiteral("Изменить..."), "BBtnEdt", 136, 234, 97, 25,
                         QStringLiteral("Изменить текущий вопрос"));
    BBtnDel = MakeButton(PnlPrev, QStringLiteral("Удалить"), "BBtnDel", 248, 234, 97, 25,
                         QStringLiteral("Удалить текущий вопрос"));

    PnlBtns = MakePanel(this, "PnlBtns", 368, 89, 150, 274, ButtonsColour, true);
    PnlInfo = MakePanel(PnlBtns, "PnlInfo", 8, 8, 135, 113, InfoColour, false);
    const QFont counterFont = PixelFont(QStringLiteral("Arial"), ListFontPixels);
    LblCount = PlaceLabel(new QLabel(TenSpaces, PnlInfo), "LblCount", 8, 16);
    LblCount->setFont(counterFont);
    LblCount->resize(CounterWidth, LblCount->sizeHint().height());
    LblCurT = PlaceLabel(new QLabel(TenSpaces, PnlInfo), "LblCurT", 8, 42);
    LblCurT->setFont(counterFont);
    LblCurT->resize(CounterWidth, LblCurT->sizeHint().height());
    BBtnAdd = MakeButton(PnlBtns, QStringLiteral("Добавить вопрос..."), "BBtnAdd", 8, 144, 134, 25);
    BBtnNext = MakeButton(PnlBtns, QStringLiteral("Следующий"), "BBtnNext", 8, 198, 134, 25);
    BBtnPrev = MakeButton(PnlBtns, QStringLiteral("Предыдущий"), "BBtnPrev", 8, 234, 134, 25);

    const QFont linkFont = PixelFont(QStringLiteral("Verdana"), LinkFontPixels);
    LblHelp = new LinkLabel(QStringLiteral("Справка"), this);
    LblHelp->setFont(linkFont);
    PlaceLabel(LblHelp, "LblHelp", 352, 378);
    SetTextColour(LblHelp, QPalette::WindowText, Qt::blue);
    LblAbout = new LinkLabel(QStringLiteral("О программе"), this);
    LblAbout->setFont(linkFont);
    PlaceLabel(LblAbout, "LblAbout", 432, 378);
    SetTextColour(LblAbout, QPalette::WindowText, Qt::blue);

    const QString listFilter = QStringLiteral("Файлы редактора (*.vqe)|*.vqe");
    ODlg = {FileDialogRequest::Open, listFilter, QStringLiteral("vqe")};
    SDlg = {FileDialogRequest::Save, listFilter, QStringLiteral("vqe")};

    const QList<QWidget *> tabOrder = {CBTKind, BBtnNewKind, BBtnImport, BBtnExport, BBtnDelKind, BBtnCmt,
                                       BBtnShPrev, BBtnEdt, BBtnDel, BBtnAdd, BBtnNext, BBtnPrev};
    for (qsizetype i = 0; i + 1 < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i], tabOrder[i + 1]);

    connect(CBTKind, &QComboBox::activated, this, &EditorWindow::CBTKindChange);
    connect(BBtnNewKind, &QToolButton::clicked, this, &EditorWindow::BBtnNewKindClick);
    connect(BBtnImport, &QToolButton::clicked, this, &EditorWindow::BBtnImportClick);
    connect(BBtnExport, &QToolButton::clicked, this, &EditorWindow::BBtnExportClick);
    connect(BBtnDelKind, &QToolButton::clicked, this, &EditorWindow::BBtnDelKindClick);
    connect(BBtnCmt, &QToolButton::clicked, this, &EditorWindow::BBtnCmtClick);
    connect(BBtnShPrev, &QPushButton::clicked, this, &EditorWindow::BBtnShPrevClick);
    connect(BBtnEdt, &QPushButton::clicked, this, &EditorWindow::BBtnEdtClick);
    connect(BBtnDel, &QPushButton::clicked, this, &EditorWindow::BBtnDelClick);
    connect(BBtnAdd, &QPushButton::clicked, this, &EditorWindow::BBtnAddClick);
    connect(BBtnNext, &QPushButton::clicked, this, &EditorWindow::BBtnNextClick);
    connect(BBtnPrev, &QPushButton::clicked, this, &EditorWindow::BBtnPrevClick);
    connect(LblHelp, &LinkLabel::Clicked, this, &EditorWindow::LblHelpClick);
    connect(LblAbout, &LinkLabel::Clicked, this, &EditorWindow::LblAboutClick);
}

void EditorWindow::CreateToolStrip()
{
    PnlTools = MakePanel(this, "PnlTools", 0, ClientHeight, ClientWidth, ToolStripHeight, ButtonsColour, false);
    auto *row = new QHBoxLayout(PnlTools);
    row->setContentsMargins(8, 6, 8, 7);
    row->setSpacing(6);
    row->addStretch(1);
    BBtnUndo = AddToolStripButton("BBtnUndo", QStringLiteral("Вернуть"),
                                  QStringLiteral("Вернуть последний удалённый вопрос на его место"),
                                  QKeySequence(Qt::CTRL | Qt::Key_Z));
    BBtnAll = AddToolStripButton("BBtnAll", QStringLiteral("Все вопросы"),
                                 QStringLiteral("Показать все вопросы списка таблицей"), QKeySequence(Qt::CTRL | Qt::Key_L));
    connect(BBtnUndo, &QPushButton::clicked, this, &EditorWindow::BBtnUndoClick);
    connect(BBtnAll, &QPushButton::clicked, this, &EditorWindow::BBtnAllClick);
    CreateTextButton();
    BBtnPrint = AddToolStripButton("BBtnPrint", QStringLiteral("Печать"),
                                   QStringLiteral("Напечатать список как рабочий лист с ключом ответов"),
                                   QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(BBtnPrint, &QPushButton::clicked, this, &EditorWindow::BBtnPrintClick);
    BBtnResults = AddToolStripButton("BBtnResults", QStringLiteral("Результаты"),
                                     QStringLiteral("Результаты учеников из журнала «Вельмо»"));
    BBtnResults->setEnabled(true);
    connect(BBtnResults, &QPushButton::clicked, this, &EditorWindow::BBtnResultsClick);
}

QPushButton *EditorWindow::AddToolStripButton(const char *name, const QString &caption, const QString &hint,
                                           const QKeySequence &shortcut)
{
    auto *row = static_cast<QHBoxLayout *>(PnlTools->layout());
    QPushButton *button = MakeToolButton(PnlTools, name, caption, hint, shortcut);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setEnabled(false);
    row->insertWidget(row->count() - 1, button); // before the closing stretch
    return button;
}

void EditorWindow::FormCreate()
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
    if (CBTKind->count() > 0)
        SelectList(0);
    UpdateListButtons();
}

void EditorWindow::FormDestroy()
{
    FQuestions.reset();
    FMutex.reset();
}

void EditorWindow::FormKeyDown(QKeyEvent *event)
{
    const Qt::KeyboardModifiers held = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (held == Qt::NoModifier && event->key() == Qt::Key_F1 && LblHelp->isEnabled())
        LblHelpClick();
    else if (held == Qt::NoModifier && event->key() == Qt::Key_F12 && LblAbout->isEnabled())
        LblAboutClick();
    else
        QWidget::keyPressEvent(event);
}

// ---------------------------------------------------------------------------
// The selected list and the current question

void EditorWindow::UpdateListButtons()
{
    CBTKindChange();
    const bool selected = CBTKind->currentIndex() >= 0;
    BBtnDelKind->setEnabled(selected);
    BBtnAdd->setEnabled(selected);
    BBtnCmt->setEnabled(selected);
    BBtnExport->setEnabled(selected);
    BBtnAll->setEnabled(selected);
    MniTextExport->setEnabled(selected);
}

void EditorWindow::CBTKindChange()
{
    if (FStartRefused || !FQuestions)
        return;
    if (CBTKind->currentIndex() >= 0)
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
    return FStore.FileList().at(CBTKind->currentIndex());
}

const QString &EditorWindow::SelectedListName() const
{
    return SelectedList().Info.Name;
}

void EditorWindow::ShowCurrentQuestion()
{
    MemoTsk->clear();
    LblCount->setText(QStringLiteral("Кол-во вопросов: %1").arg(FQuestions->Count()));
    LblCurT->setText(FCurIndex >= 0 ? QStringLiteral("Текущий вопрос: %1").arg(FCurIndex + 1) : QString());
    const bool current = FCurIndex >= 0;
    BBtnShPrev->setEnabled(current);
    BBtnEdt->setEnabled(current);
    BBtnDel->setEnabled(current);
    BBtnPrev->setEnabled(FCurIndex > 0);
    BBtnNext->setEnabled(FCurIndex < FQuestions->Count() - 1);
    BBtnUndo->setEnabled(CanUndoDelete());
    BBtnPrint->setEnabled(current);
    if (!current)
        return;
    try {
        MemoTsk->setPlainText(FQuestions->Items(FCurIndex).Text);
    } catch (const EVelmoError &error) {
        ShowWarning(error.Message());
    }
}

void EditorWindow::BBtnPrevClick()
{
    --FCurIndex;
    ShowCurrentQuestion();
}

void EditorWindow::BBtnNextClick()
{
    ++FCurIndex;
    ShowCurrentQuestion();
}

// ---------------------------------------------------------------------------
// Help and about

void EditorWindow::LblHelpClick()
{
    EditorHelpDialog form(this);
    ExecModal(form);
}

void EditorWindow::LblAboutClick()
{
    EditorAboutDialog form(this);
    ExecModal(form);
}
